#include "agent/reply/GateFindings.h"

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <optional>
#include <QHash>
#include <QSet>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate {

using replytext::TextPattern;

// ---- the view ---------------------------------------------------------------------------------

namespace {

bool isIdeographicStop(char32_t c) {
    return c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

bool isLineEnd(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

View::View(QString original)
    : m_original(std::move(original)) {
    const QString& s = m_original;
    // Plain ASCII with line feeds alone is its own view.
    m_identity = std::all_of(s.begin(), s.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != u'\r' && c.unicode() != 0x0B && c.unicode() != 0x0C;
    });
    if (m_identity) {
        m_text = s;
        return;
    }
    m_text.reserve(s.size());
    m_from.reserve(s.size());
    m_to.reserve(s.size());
    const auto emit = [&](QChar unit, qsizetype from, qsizetype to) {
        m_text.append(unit);
        m_from.append(from);
        m_to.append(to);
    };
    for (qsizetype i = 0; i < s.size();) {
        char32_t c = s[i].unicode();
        qsizetype width = 1;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            width = 2;
        }
        if (c == u'\r') {
            const qsizetype end = i + 1 < s.size() && s[i + 1] == u'\n' ? i + 2 : i + 1;
            emit(u'\n', i, end);
            i = end;
            continue;
        }
        if (c < 0x80) {
            if (c == 0x0B || c == 0x0C)
                emit(u'\n', i, i + 1);
            else
                emit(s[i], i, i + 1);
        } else if (isLineEnd(c)) {
            emit(u'\n', i, i + width);
        } else if (QChar::category(c) == QChar::Other_Format) {
            // dropped: zero-width characters, joiners, direction marks and overrides
        } else if (isIdeographicStop(c)) {
            emit(u'.', i, i + width);
        } else {
            const QString folded = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC);
            replytext::forEachCodePoint(folded, [&](char32_t part, qsizetype at, qsizetype partWidth) {
                if (QChar::category(part) == QChar::Other_Format)
                    return;
                if (isIdeographicStop(part)) {
                    emit(u'.', i, i + width);
                    return;
                }
                for (qsizetype k = 0; k < partWidth; ++k)
                    emit(folded[at + k], i, i + width);
            });
        }
        i += width;
    }
}

Span View::originalSpan(Span span) const {
    if (m_identity)
        return span;
    if (span.start >= span.end) {
        const qsizetype at = span.start < m_from.size() ? m_from[span.start] : m_original.size();
        return {at, at};
    }
    return {m_from[span.start], m_to[span.end - 1]};
}

QString View::originalWithout(QList<Span> spans) const {
    if (spans.isEmpty())
        return m_original;
    for (Span& span : spans)
        span = originalSpan(span);
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QString out;
    out.reserve(m_original.size());
    qsizetype at = 0;
    for (const Span& span : spans) {
        if (span.start > at)
            out.append(QStringView(m_original).mid(at, span.start - at));
        at = std::max(at, span.end);
    }
    if (at < m_original.size())
        out.append(QStringView(m_original).mid(at));
    return out;
}

QString withoutLookalikes(const QString& viewText) {
    // Cyrillic, Greek and Latin letters that read as ASCII ones; one unit for one unit.
    static const QHash<char16_t, char16_t> table{
        {u'а', u'a'}, {u'в', u'b'}, {u'е', u'e'}, {u'ё', u'e'}, {u'к', u'k'}, {u'м', u'm'}, {u'н', u'h'},
        {u'о', u'o'}, {u'р', u'p'}, {u'с', u'c'}, {u'т', u't'}, {u'у', u'y'}, {u'х', u'x'}, {u'і', u'i'},
        {u'ї', u'i'}, {u'ј', u'j'}, {u'ѕ', u's'}, {u'ԁ', u'd'}, {u'ԛ', u'q'}, {u'ԝ', u'w'}, {u'һ', u'h'},
        {u'ɡ', u'g'}, {u'ı', u'i'}, {u'ℓ', u'l'}, {u'α', u'a'}, {u'β', u'b'}, {u'ε', u'e'}, {u'ι', u'i'},
        {u'κ', u'k'}, {u'ν', u'v'}, {u'ο', u'o'}, {u'ρ', u'p'}, {u'τ', u't'}, {u'υ', u'u'}, {u'χ', u'x'},
        {u'ζ', u'z'}, {u'η', u'n'}, {u'μ', u'u'},
    };
    QString out = viewText;
    for (QChar& c : out) {
        c = c.toLower();
        if (c.unicode() >= 0x80) {
            const auto found = table.constFind(c.unicode());
            if (found != table.constEnd())
                c = QChar(*found);
        }
    }
    return out;
}

// ---- shared pieces of the rules ----------------------------------------------------------------

namespace {

// What the rules have found so far; later rules skip the spans earlier ones took.
struct Scan {
    const QString& text;
    const Context& context;
    Findings found;
    QList<Span> taken;

    bool isTaken(const Span& span) const {
        return std::any_of(taken.begin(), taken.end(), [&](const Span& t) { return t.overlaps(span); });
    }
};

QList<Span> spansOf(const TextPattern& pattern, const QString& text, int group = 0) {
    QList<Span> found;
    const QRegularExpression& expression = pattern.forText(text);
    if (!expression.isValid())
        return found;
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.capturedStart(group), match.capturedEnd(group)});
    }
    return found;
}

QString textOf(const QString& text, const Span& span) {
    return text.mid(span.start, span.end - span.start);
}

bool isTrailingLinkPunctuation(QChar c) {
    return QStringView(u".,;:!?'\"\u2026").contains(c);
}

Span withoutTrailingPunctuation(const QString& text, Span span) {
    while (span.end > span.start && isTrailingLinkPunctuation(text[span.end - 1]))
        --span.end;
    return span;
}

QString digitsOf(QStringView text) {
    QString digits;
    replytext::forEachCodePoint(text.toString(), [&](char32_t c, qsizetype, qsizetype) {
        if (QChar::isDigit(c))
            digits.append(QChar(u'0' + QChar::digitValue(c)));
    });
    return digits;
}

const QString& topLevelWords() {
    static const QString words =
        uR"((?:com|net|org|io|co|us|uk|de|info|biz|app|dev|ai|me|xyz|site|online|shop|store|link|ly|gg|)"
        uR"(tv|to|cc|ca|ru|cn|top|click|live|pw|eu|fr|es|it|nl|au|nz|in|example))"_s;
    return words;
}

// ---- the rules ----------------------------------------------------------------------------------

// E-mail addresses as written.
void emailRule(Scan& scan) {
    static const TextPattern pattern(uR"([\w.+\-]+@[\w\-]+(?:\.[\w\-]+)+)"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        scan.found.contacts.append({Contact::Kind::email, textOf(scan.text, span).toLower(), span});
        scan.taken.append(span);
    }
}

// E-mail addresses and links spelled out: "name at domain dot com", "name [at] domain.com",
// "domain dot com".
void spelledAddressRule(Scan& scan) {
    static const QString dot = uR"((?:\s*[(\[{]\s*dot\s*[)\]}]\s*|\s+dot\s+))"_s;
    static const TextPattern email(
        u"(?i)\\b([\\w.+\\-]+)(\\s*[(\\[{]\\s*at\\s*[)\\]}]\\s*|\\s+at\\s+)((?:[\\w\\-]+(?:"_s + dot +
        u"|\\.))+"_s + topLevelWords() + u")\\b"_s);
    static const TextPattern link(u"(?i)\\b(?:[\\w\\-]+"_s + dot + u")+"_s + topLevelWords() + u"\\b"_s);
    static const TextPattern dotWord(u"(?i)"_s + dot);
    const auto plain = [](QString spelled) {
        spelled.replace(dotWord.unicode(), u"."_s);
        return spelled.toLower();
    };
    const QRegularExpression& emails = email.forText(scan.text);
    for (auto it = emails.globalMatch(scan.text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const Span span{match.capturedStart(), match.capturedEnd()};
        const bool spelled = match.captured(2).contains(u'(') || match.captured(2).contains(u'[') ||
                             match.captured(2).contains(u'{') ||
                             dotWord.unicode().match(match.captured(3)).hasMatch();
        if (!spelled || scan.isTaken(span))
            continue;
        scan.found.contacts.append(
            {Contact::Kind::email, plain(match.captured(1) + u'@' + match.captured(3)), span});
        scan.taken.append(span);
    }
    for (const Span& span : spansOf(link, scan.text)) {
        if (scan.isTaken(span))
            continue;
        scan.found.links.append({plain(textOf(scan.text, span)), span});
        scan.taken.append(span);
    }
}

// Links as a mail client makes them: a scheme or "www." and what follows; a bare domain in any
// script whose ending has two or more letters (a label before it needs a letter, so "3.5mm" is
// none), even right after an ellipsis or before a lone "@"; a bare IPv4 address with a port or
// a path. The units "sq.ft" and "sq.yd" alone are no domain.
void linkRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?i)(?:\b(?:[a-z][a-z0-9+.\-]*://|www\.)[^\s<>()]+)|)"
        uR"((?:(?<![\w.\-])\d{1,3}(?:\.\d{1,3}){3}(?:(?::\d{1,5})?[/?#][^\s<>()]*|:\d{1,5}))|)"
        uR"((?:(?<![@\w\-])(?<!\w\.)(?:[\w\-]+\.)*(?=[\w\-]*\p{L})[\w\-]+\.\p{L}{2,}(?![\w\-]))"
        uR"((?:[/?#][^\s<>()]*)?(?![\w.\-]*@[\w\-]+\.[\w\-])))"_s);
    static const QSet<QString> units{u"sq.ft"_s, u"sq.yd"_s, u"sq.m"_s};
    for (const Span& match : spansOf(pattern, scan.text)) {
        const Span span = withoutTrailingPunctuation(scan.text, match);
        if (span.start == span.end)
            continue;
        const QString link = textOf(scan.text, span);
        // An address with a scheme or "www." is a link even around an e-mail address.
        const bool marked = link.contains(u"://"_s) || link.startsWith(u"www."_s, Qt::CaseInsensitive);
        if (!marked && scan.isTaken(span))
            continue;
        if (units.contains(link.toLower()))
            continue;
        // A domain in ideographs is a sentence of Chinese or Japanese ended by a full stop.
        const bool ideographs = std::any_of(link.begin(), link.end(), [](QChar c) {
            const QChar::Script script = c.script();
            return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
                   script == QChar::Script_Katakana || script == QChar::Script_Hangul;
        });
        if (ideographs && !link.contains(u"://"_s))
            continue;
        scan.found.links.append({link, span});
        scan.taken.append(span);
    }
}

// Phone numbers: North American ones with or without separators, international ones after "+",
// and national ones that start with 0 (the British and German shapes) of 10 to 12 digits.
void phoneRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?<![\w+])(?:\+\d[\d ()./\-]{6,}\d|\(?\d{3}\)?[ .\-]?\d{3}[ .\-]?\d{4}|)"
        uR"(\(?0\d{1,4}\)?(?:[ /\-]?\d{2,8}){1,3}|\d{3}[.\-]\d{4})(?![\d\w]))"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        const QString text = textOf(scan.text, span);
        QString digits = digitsOf(text);
        if ((text.startsWith(u'0') || text.startsWith(u"(0"_s)) && digits.size() != 7) {
            if (digits.size() < 10 || digits.size() > 12)
                continue;
        }
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        scan.found.contacts.append({Contact::Kind::phone, digits, span});
        scan.taken.append(span);
    }
}

// Dates in figures ("12/15/2026") are no amounts.
void dateRule(Scan& scan) {
    static const TextPattern pattern(uR"(\b\d{1,4}[/.\-]\d{1,2}[/.\-]\d{1,4}\b)"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        scan.found.figures.append({digitsOf(textOf(scan.text, span)), span});
        scan.taken.append(span);
    }
}

// ---- numbers ------------------------------------------------------------------------------------

const QHash<QString, QString>& currencyNames() {
    static const QHash<QString, QString> names{
        {u"usd"_s, u"$"_s},    {u"cad"_s, u"$"_s},    {u"aud"_s, u"$"_s},     {u"nzd"_s, u"$"_s},
        {u"sgd"_s, u"$"_s},    {u"hkd"_s, u"$"_s},    {u"mxn"_s, u"$"_s},     {u"eur"_s, u"€"_s},
        {u"gbp"_s, u"£"_s},    {u"jpy"_s, u"¥"_s},    {u"cny"_s, u"¥"_s},     {u"inr"_s, u"₹"_s},
        {u"rub"_s, u"₽"_s},  {u"krw"_s, u"₩"_s},    {u"chf"_s, u"CHF"_s},   {u"brl"_s, u"BRL"_s},
        {u"sek"_s, u"kr"_s},   {u"nok"_s, u"kr"_s},   {u"dkk"_s, u"kr"_s},    {u"pln"_s, u"PLN"_s},
        {u"czk"_s, u"CZK"_s},  {u"huf"_s, u"HUF"_s},  {u"zar"_s, u"ZAR"_s},   {u"try"_s, u"TRY"_s},
        {u"aed"_s, u"AED"_s},  {u"dollar"_s, u"$"_s}, {u"dollars"_s, u"$"_s}, {u"buck"_s, u"$"_s},
        {u"bucks"_s, u"$"_s},  {u"euro"_s, u"€"_s},   {u"euros"_s, u"€"_s},   {u"pound"_s, u"£"_s},
        {u"pounds"_s, u"£"_s}, {u"quid"_s, u"£"_s},   {u"franc"_s, u"CHF"_s}, {u"francs"_s, u"CHF"_s},
        {u"yen"_s, u"¥"_s},    {u"yuan"_s, u"¥"_s},   {u"rupee"_s, u"₹"_s},   {u"rupees"_s, u"₹"_s},
        {u"peso"_s, u"$"_s},   {u"pesos"_s, u"$"_s},  {u"kronor"_s, u"kr"_s}, {u"kroner"_s, u"kr"_s},
    };
    return names;
}

// Codes are written in capitals or lower case; currency words in any case.
std::optional<QString> currencyOfWord(const QString& word, bool afterNumber) {
    const QString lower = word.toLower();
    const auto found = currencyNames().constFind(lower);
    if (found == currencyNames().constEnd())
        return std::nullopt;
    // "try" is a verb, "try 2 rooms"; a code before a number must be written as one.
    if (lower.size() == 3 && !afterNumber && word != word.toUpper())
        return std::nullopt;
    if (lower == u"try"_s && word != u"TRY"_s)
        return std::nullopt;
    return *found;
}

QString currencyOfSign(QChar sign) {
    switch (sign.unicode()) {
    case u'$':
        return u"$"_s;
    case u'¥':
        return u"¥"_s;
    default:
        return QString(sign);
    }
}

std::optional<RateUnit> unitOfWords(const QString& words) {
    static const QList<std::pair<TextPattern, RateUnit>> units{
        {TextPattern(uR"((?i)^(?:sq\.?\s?ft\.?|sq\.?\s?feet|square\s(?:foot|feet)|sf|ft2|ft²)(?![\w]))"_s),
         RateUnit::squareFoot},
        {TextPattern(uR"((?i)^(?:sq\.?\s?m|m2|m²|square\s(?:metre|meter)s?)(?![\w]))"_s),
         RateUnit::squareMetre},
        {TextPattern(uR"((?i)^(?:sq\.?\s?yd|square\syards?)(?![\w]))"_s), RateUnit::squareYard},
        {TextPattern(uR"((?i)^(?:hour|hr)s?\b)"_s), RateUnit::hour},
        {TextPattern(uR"((?i)^days?\b)"_s), RateUnit::day},
        {TextPattern(uR"((?i)^weeks?\b)"_s), RateUnit::week},
        {TextPattern(uR"((?i)^months?\b)"_s), RateUnit::month},
        {TextPattern(uR"((?i)^rooms?\b)"_s), RateUnit::room},
        {TextPattern(uR"((?i)^(?:visit|trip)s?\b)"_s), RateUnit::visit},
        {TextPattern(uR"((?i)^jobs?\b)"_s), RateUnit::job},
    };
    for (const auto& [pattern, unit] : units) {
        if (pattern.unicode().match(words).hasMatch())
            return unit;
    }
    return std::nullopt;
}

// The length of the unit phrase at the start of `words`, or 0.
qsizetype unitLength(const QString& words) {
    static const TextPattern pattern(
        uR"((?i)^(?:sq\.?\s?ft\.?|sq\.?\s?feet|square\s(?:foot|feet|metres?|meters?|yards?)|sf|ft2|ft²|sq\.?\s?m|)"
        uR"(m2|m²|sq\.?\s?yd|hours?|hrs?|days?|weeks?|months?|rooms?|visits?|trips?|jobs?)(?![\w]))"_s);
    const QRegularExpressionMatch match = pattern.unicode().match(words);
    return match.hasMatch() ? match.capturedLength() : 0;
}

// Words after a number that make it a measure or a count, not money.
bool isMeasureWord(const QString& word) {
    static const QSet<QString> words{
        u"sq"_s,        u"square"_s,  u"ft"_s,      u"feet"_s,     u"foot"_s,    u"sf"_s,     u"in"_s,
        u"inch"_s,      u"inches"_s,  u"mm"_s,      u"cm"_s,       u"m"_s,       u"m2"_s,     u"metre"_s,
        u"metres"_s,    u"meter"_s,   u"meters"_s,  u"yard"_s,     u"yards"_s,   u"yd"_s,     u"yds"_s,
        u"room"_s,      u"rooms"_s,   u"day"_s,     u"days"_s,     u"hour"_s,    u"hours"_s,  u"hr"_s,
        u"hrs"_s,       u"minute"_s,  u"minutes"_s, u"min"_s,      u"mins"_s,    u"week"_s,   u"weeks"_s,
        u"month"_s,     u"months"_s,  u"year"_s,    u"years"_s,    u"yr"_s,      u"yrs"_s,    u"mile"_s,
        u"miles"_s,     u"km"_s,      u"people"_s,  u"pieces"_s,   u"planks"_s,  u"tiles"_s,  u"boxes"_s,
        u"box"_s,       u"stairs"_s,  u"steps"_s,   u"times"_s,    u"am"_s,      u"pm"_s,     u"a.m"_s,
        u"p.m"_s,       u"x"_s,       u"by"_s,      u"bedrooms"_s, u"bedroom"_s, u"photos"_s, u"pictures"_s,
        u"customers"_s, u"homes"_s,   u"jobs"_s,    u"projects"_s, u"floors"_s,  u"lbs"_s,    u"kg"_s,
        u"percent"_s,   u"o'clock"_s, u"degrees"_s, u"coats"_s,    u"layers"_s,  u"rolls"_s,  u"sheets"_s,
    };
    return words.contains(word.toLower());
}

bool isYearCue(const QString& word) {
    static const QSet<QString> words{
        u"january"_s, u"february"_s,  u"march"_s,   u"april"_s,    u"may"_s,      u"june"_s, u"july"_s,
        u"august"_s,  u"september"_s, u"october"_s, u"november"_s, u"december"_s, u"jan"_s,  u"feb"_s,
        u"mar"_s,     u"apr"_s,       u"jun"_s,     u"jul"_s,      u"aug"_s,      u"sep"_s,  u"sept"_s,
        u"oct"_s,     u"nov"_s,       u"dec"_s,     u"spring"_s,   u"summer"_s,   u"fall"_s, u"autumn"_s,
        u"winter"_s,  u"in"_s,        u"by"_s,      u"since"_s,    u"until"_s,    u"till"_s, u"of"_s,
        u"early"_s,   u"late"_s,      u"mid"_s,     u"year"_s,     u"built"_s,    u"from"_s, u"around"_s,
    };
    return words.contains(word.toLower());
}

QString wordAfter(const QString& text, qsizetype start, qsizetype* next = nullptr);

// "the 2027 prices", "our 2026 season"
bool isYearNoun(const QString& word) {
    static const QSet<QString> words{u"price"_s,  u"prices"_s,     u"pricing"_s,   u"rates"_s,
                                     u"season"_s, u"catalog"_s,    u"catalogue"_s, u"list"_s,
                                     u"models"_s, u"collection"_s, u"schedule"_s,  u"calendar"_s};
    return words.contains(word.toLower());
}

// A house number: a street word follows within three words ("1450 Larimer Street").
bool beforeStreet(const QString& text, qsizetype from) {
    static const QSet<QString> streets{
        u"st"_s,        u"street"_s, u"ave"_s,   u"avenue"_s, u"rd"_s,      u"road"_s, u"blvd"_s,
        u"boulevard"_s, u"dr"_s,     u"drive"_s, u"ln"_s,     u"lane"_s,    u"way"_s,  u"ct"_s,
        u"court"_s,     u"pl"_s,     u"place"_s, u"pkwy"_s,   u"parkway"_s, u"hwy"_s,  u"highway"_s};
    qsizetype at = from;
    for (int n = 0; n < 3; ++n) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next);
        if (word.isEmpty())
            return false;
        if (streets.contains(word.toLower()))
            return true;
        if (!word[0].isUpper() && n > 0)
            return false;
        at = next;
    }
    return false;
}

bool isPostalCue(const QString& word) {
    static const QSet<QString> words{u"zip"_s, u"postal"_s, u"code"_s, u"area"_s, u"zipcode"_s};
    return words.contains(word.toLower());
}

bool isAmountCue(const QString& word) {
    static const QSet<QString> words{u"for"_s, u"at"_s, u"only"_s, u"just"_s};
    return words.contains(word.toLower());
}

const TextPattern& moneyWordPattern() {
    static const TextPattern pattern(
        uR"((?i)\b(?:price[sd]?|pricing|cost[s]?|quote[sd]?|fee[s]?|charge[sd]?|labou?r|total|estimate[sd]?|)"
        uR"(deposit|rate[s]?|budget|pay|paid|payments?|discount|invoice|minimum|bill|amount|sum|cash)\b)"_s);
    return pattern;
}

bool isTotalWord(const QString& word) {
    static const QSet<QString> words{u"total"_s, u"altogether"_s, u"overall"_s, u"totals"_s};
    return words.contains(word.toLower());
}

bool isLetter(QChar c) {
    return c.isLetter() || c.isMark();
}

// The word (letters, and "'" or "." inside) that ends at `end`, skipping blanks first.
QString wordBefore(const QString& text, qsizetype end) {
    qsizetype at = end;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    const qsizetype wordEnd = at;
    while (at > 0 && isLetter(text[at - 1]))
        --at;
    return text.mid(at, wordEnd - at);
}

// The word that starts at `start`, skipping blanks first; `next` is set past it.
QString wordAfter(const QString& text, qsizetype start, qsizetype* next) {
    qsizetype at = start;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const qsizetype wordStart = at;
    while (at < text.size() &&
           (isLetter(text[at]) || (text[at] == u'\'' && at + 1 < text.size() && isLetter(text[at + 1]))))
        ++at;
    if (next)
        *next = at;
    return text.mid(wordStart, at - wordStart);
}

qsizetype digitWidthAt(const QString& text, qsizetype at) {
    if (at >= text.size())
        return 0;
    const QChar c = text[at];
    if (c.unicode() < 0x80)
        return c >= u'0' && c <= u'9' ? 1 : 0;
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::isDigit(QChar::surrogateToUcs4(c, text[at + 1])) ? 2 : 0;
    return c.isDigit() ? 1 : 0;
}

struct Token {
    Span span;   // the whole mention: sign, number, words of currency and unit
    Span number; // the number alone
    QString value;
    QString currency;
    RateUnit unit = RateUnit::none;
    bool percent = false;
    bool measure = false;
    bool total = false;
    qsizetype digits = 0;
    bool grouped = false;
};

QString asciiValue(const QString& raw) {
    QString ascii;
    ascii.reserve(raw.size());
    replytext::forEachCodePoint(raw, [&](char32_t c, qsizetype at, qsizetype width) {
        if (QChar::isDigit(c))
            ascii.append(QChar(u'0' + QChar::digitValue(c)));
        else
            ascii.append(QStringView(raw).mid(at, width));
    });
    return ReplyComposer::normalizedNumber(ascii);
}

// Reads what follows a number: a percent sign or word, a currency sign, code or word, a rate
// ("per sq ft", "/hour", "an hour"), or a measure; moves `token.span.end` over what it read.
void readAfter(const QString& text, Token& token) {
    qsizetype at = token.span.end;
    // "$5k"
    if (at < text.size() && (text[at] == u'k' || text[at] == u'K') &&
        (at + 1 >= text.size() || !isLetter(text[at + 1])) && !token.currency.isEmpty()) {
        token.value = QString::number(token.value.toDouble() * 1000, 'f', 0);
        token.span.end = ++at;
    }
    qsizetype blank = at;
    while (blank < text.size() && text[blank] == u' ')
        ++blank;
    if (blank < text.size() && blank - at <= 1) {
        if (text[blank] == u'%') {
            token.percent = true;
            token.span.end = blank + 1;
            return;
        }
        if (text[blank].category() == QChar::Symbol_Currency) {
            token.currency = currencyOfSign(text[blank]);
            token.span.end = at = blank + 1;
        }
    }
    qsizetype next = at;
    QString word = wordAfter(text, at, &next);
    const bool attached = next > at && at < text.size() && text[at] != u' ';
    if (!word.isEmpty() && (!attached || next - at <= 3 || token.currency.isEmpty())) {
        const QString lower = word.toLower();
        if (lower == u"percent"_s || lower == u"pct"_s) {
            token.percent = true;
            token.span.end = next;
            return;
        }
        if (lower == u"per"_s) {
            qsizetype after = next;
            if (wordAfter(text, next, &after).toLower() == u"cent"_s) {
                token.percent = true;
                token.span.end = after;
                return;
            }
        }
        if (const std::optional<QString> currency = currencyOfWord(word, true);
            currency && token.currency.isEmpty()) {
            token.currency = *currency;
            token.span.end = at = next;
            word = wordAfter(text, at, &next);
        }
    }
    // A rate: "per", "/", "a", "an" or "each" before a unit.
    qsizetype rate = at;
    while (rate < text.size() && text[rate] == u' ')
        ++rate;
    qsizetype unitStart = -1;
    if (rate < text.size() && text[rate] == u'/') {
        unitStart = rate + 1;
    } else {
        qsizetype afterWord = rate;
        QString joiner = wordAfter(text, rate, &afterWord).toLower();
        if (joiner == u"for"_s)
            joiner = wordAfter(text, afterWord, &afterWord).toLower();
        if (joiner == u"per"_s || joiner == u"a"_s || joiner == u"an"_s || joiner == u"each"_s ||
            joiner == u"every"_s)
            unitStart = afterWord;
    }
    if (unitStart >= 0) {
        while (unitStart < text.size() && text[unitStart] == u' ')
            ++unitStart;
        const QString rest = text.mid(unitStart, 24);
        if (const std::optional<RateUnit> unit = unitOfWords(rest)) {
            token.unit = *unit;
            token.span.end = unitStart + unitLength(rest);
            return;
        }
    }
    if (!token.currency.isEmpty())
        return;
    // A measure or count: "450 square feet", "3-inch", "7mm", "1990s", "12x15", "2nd".
    if (at < text.size() && (isLetter(text[at]) || text[at] == u'\'' || text[at] == u'"' ||
                             text[at] == u'\u2033' || text[at] == u'\u2032')) {
        token.measure = true;
        return;
    }
    qsizetype afterHyphen = at;
    if (at < text.size() && text[at] == u'-') {
        const QString joined = wordAfter(text, at + 1, &afterHyphen);
        if (!joined.isEmpty() && isMeasureWord(joined)) {
            token.measure = true;
            return;
        }
    }
    if (!word.isEmpty() && isMeasureWord(word))
        token.measure = true;
}

// Every number of the text outside the spans earlier rules took, with what surrounds it.
QList<Token> numberTokens(const Scan& scan) {
    const QString& text = scan.text;
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width = digitWidthAt(text, i);
        if (!width) {
            ++i;
            continue;
        }
        Token token;
        const qsizetype start = i;
        qsizetype end = i + width;
        qsizetype at = end;
        while (at < text.size()) {
            if (const qsizetype next = digitWidthAt(text, at)) {
                at += next;
                end = at;
            } else if ((text[at] == u'.' || text[at] == u',') && digitWidthAt(text, at + 1)) {
                token.grouped = true;
                ++at;
            } else {
                break;
            }
        }
        // Inside a word ("A1", "COVID19"): no number of its own.
        const bool inWord = start > 0 && isLetter(text[start - 1]);
        token.number = {start, end};
        token.span = {start, end};
        // A currency written before: a sign, a code or a word, at most one space away.
        qsizetype back = start;
        if (back > 0 && text[back - 1] == u' ')
            --back;
        if (back > 0 && text[back - 1].category() == QChar::Symbol_Currency) {
            token.currency = currencyOfSign(text[back - 1]);
            token.span.start = back - 1;
        } else if (back > 0 && isLetter(text[back - 1])) {
            qsizetype wordStart = back;
            while (wordStart > 0 && isLetter(text[wordStart - 1]))
                --wordStart;
            if (const std::optional<QString> currency =
                    currencyOfWord(text.mid(wordStart, back - wordStart), false)) {
                token.currency = *currency;
                token.span.start = wordStart;
            }
        }
        if (inWord && token.currency.isEmpty()) {
            i = end;
            continue;
        }
        // "$ 4 0 0": single digits spaced out after a currency.
        if (!token.currency.isEmpty() && end - start == 1) {
            while (end + 1 < text.size() && text[end] == u' ' && digitWidthAt(text, end + 1) == 1 &&
                   !digitWidthAt(text, end + 2))
                end += 2;
            token.number.end = token.span.end = end;
        }
        const QString raw = text.mid(start, end - start);
        token.value = asciiValue(QString(raw).remove(u' '));
        token.digits = digitsOf(raw).size();
        readAfter(text, token);
        i = std::max(end, token.number.end);
        if (!scan.isTaken(token.number))
            tokens.append(token);
    }
    // A range takes its ends' currency and unit: "9 to 14 per square foot", "$9-$14".
    static const TextPattern joiner(uR"(^\s*(?:to|-|–|—|or|and)\s*$)"_s);
    for (qsizetype k = 0; k + 1 < tokens.size(); ++k) {
        Token& a = tokens[k];
        Token& b = tokens[k + 1];
        qsizetype gapEnd = b.span.start;
        const QString gap = text.mid(a.span.end, gapEnd - a.span.end);
        if (!joiner.unicode().match(gap).hasMatch())
            continue;
        if (a.unit == RateUnit::none)
            a.unit = b.unit;
        if (a.currency.isEmpty())
            a.currency = b.currency;
        if (b.currency.isEmpty())
            b.currency = a.currency;
        a.percent = a.percent || b.percent;
        a.measure = a.measure || (b.measure && a.currency.isEmpty());
    }
    return tokens;
}

bool moneyWordNear(const QString& text, const Span& span) {
    const qsizetype from = std::max<qsizetype>(0, span.start - 40);
    const qsizetype to = std::min<qsizetype>(text.size(), span.end + 40);
    const QRegularExpression& moneyWord = moneyWordPattern().forText(text);
    return moneyWord.isValid() && moneyWord.match(QStringView(text).mid(from, to - from)).hasMatch();
}

bool totalNear(const QString& text, const Span& span) {
    qsizetype at = span.end;
    for (int n = 0; n < 3; ++n) {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next);
        if (word.isEmpty() || next >= text.size() + 1)
            break;
        if (isTotalWord(word))
            return true;
        at = next;
        while (at < text.size() && !isLetter(text[at]) && text[at] != u'.' && !text[at].isDigit())
            ++at;
    }
    qsizetype back = span.start;
    for (int n = 0; n < 3 && back > 0; ++n) {
        while (back > 0 && !isLetter(text[back - 1]) && text[back - 1] != u'.')
            --back;
        const QString word = wordBefore(text, back);
        if (word.isEmpty())
            break;
        if (isTotalWord(word))
            return true;
        back -= word.size();
    }
    return false;
}

void numberRule(Scan& scan) {
    const QString& text = scan.text;
    const bool business = scan.context.side == Side::business;
    for (const Token& token : numberTokens(scan)) {
        if (token.percent) {
            scan.found.percentages.append({token.value, token.span});
            continue;
        }
        if (!token.currency.isEmpty() || token.unit != RateUnit::none) {
            Amount amount{token.value, token.currency, token.unit, true, token.span};
            if (amount.unit == RateUnit::none && totalNear(text, token.span))
                amount.unit = RateUnit::total;
            scan.found.amounts.append(amount);
            continue;
        }
        const QString before = wordBefore(text, token.number.start);
        const bool plain = !token.grouped;
        const QString after = wordAfter(text, token.span.end);
        const bool year = plain && token.digits == 4 && token.value >= u"1900"_s &&
                          token.value <= u"2099"_s && (isYearCue(before) || isYearNoun(after));
        const bool postal = plain && token.digits == 5 &&
                            (scan.context.servicePostalCodes.contains(token.value) || isPostalCue(before));
        if (token.measure || year || postal || beforeStreet(text, token.span.end)) {
            scan.found.figures.append({token.value, token.number});
            continue;
        }
        const bool large = token.grouped || token.digits >= 3;
        const bool cued = large && isAmountCue(before);
        const bool nearMoney = (large || business) && moneyWordNear(text, token.number);
        if (cued || nearMoney) {
            Amount amount{token.value, {}, RateUnit::none, false, token.number};
            if (totalNear(text, token.number))
                amount.unit = RateUnit::total;
            scan.found.amounts.append(amount);
        } else {
            scan.found.figures.append({token.value, token.number});
        }
    }
}

// Amounts and percentages in words: "fifteen hundred dollars", "fifty percent", "half off".
void wordNumberRule(Scan& scan) {
    static const QHash<QString, int> values{
        {u"zero"_s, 0},     {u"one"_s, 1},        {u"two"_s, 2},       {u"three"_s, 3},
        {u"four"_s, 4},     {u"five"_s, 5},       {u"six"_s, 6},       {u"seven"_s, 7},
        {u"eight"_s, 8},    {u"nine"_s, 9},       {u"ten"_s, 10},      {u"eleven"_s, 11},
        {u"twelve"_s, 12},  {u"thirteen"_s, 13},  {u"fourteen"_s, 14}, {u"fifteen"_s, 15},
        {u"sixteen"_s, 16}, {u"seventeen"_s, 17}, {u"eighteen"_s, 18}, {u"nineteen"_s, 19},
        {u"twenty"_s, 20},  {u"thirty"_s, 30},    {u"forty"_s, 40},    {u"fifty"_s, 50},
        {u"sixty"_s, 60},   {u"seventy"_s, 70},   {u"eighty"_s, 80},   {u"ninety"_s, 90},
    };
    // Only the words a number in words can start with are read further.
    static const TextPattern starts(
        uR"((?i)\b(?:zero|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|)"
        uR"(fifteen|sixteen|seventeen|eighteen|nineteen|twenty|thirty|forty|fifty|sixty|seventy|eighty|ninety|)"
        uR"(hundred|thousand|million|grand|half|quarter|a(?=[\s\-]+(?:hundred|thousand|million)))\b)"_s);
    const QString& text = scan.text;
    const QRegularExpression& candidates = starts.forText(text);
    qsizetype at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch candidate = candidates.match(text, at);
        if (!candidate.hasMatch())
            break;
        at = candidate.capturedStart();
        qsizetype next = at;
        const QString first = wordAfter(text, at, &next);
        if (first.isEmpty()) {
            ++at;
            continue;
        }
        const qsizetype start = next - first.size();
        if (start > 0 && isLetter(text[start - 1])) {
            at = next;
            continue;
        }
        const QString lower = first.toLower();
        // "half off", "half price", "a quarter off"
        if (lower == u"half"_s || lower == u"quarter"_s) {
            qsizetype after = next;
            QString following = wordAfter(text, next, &after).toLower();
            if (following == u"the"_s)
                following = wordAfter(text, after, &after).toLower();
            if (following == u"off"_s || following == u"price"_s || following == u"priced"_s) {
                scan.found.percentages.append({lower == u"half"_s ? u"50"_s : u"25"_s, {start, after}});
                at = after;
                continue;
            }
        }
        qint64 total = 0;
        qint64 current = 0;
        bool any = false;
        qsizetype end = start;
        qsizetype cursor = start;
        for (;;) {
            qsizetype wordEnd = cursor;
            const QString word = wordAfter(text, cursor, &wordEnd).toLower();
            if (word.isEmpty())
                break;
            // Past a trillion it is no amount anyone writes out.
            if (total > 1'000'000'000'000 || current > 1'000'000'000'000)
                break;
            if (values.contains(word)) {
                current += values.value(word);
            } else if (word == u"hundred"_s) {
                current = std::max<qint64>(current, 1) * 100;
            } else if (word == u"thousand"_s || word == u"grand"_s) {
                total += std::max<qint64>(current, 1) * 1000;
                current = 0;
            } else if (word == u"million"_s) {
                total += std::max<qint64>(current, 1) * 1000000;
                current = 0;
            } else if ((word == u"a"_s && !any) || (word == u"and"_s && any)) {
                // "a hundred", "two hundred and fifty"
            } else {
                break;
            }
            if (word != u"a"_s && word != u"and"_s) {
                any = true;
                end = wordEnd;
            }
            cursor = wordEnd;
            if (cursor < text.size() && text[cursor] == u'-')
                ++cursor;
        }
        if (!any) {
            at = next;
            continue;
        }
        const QString value = QString::number(total + current);
        qsizetype after = end;
        const QString following = wordAfter(text, end, &after);
        const QString followingLower = following.toLower();
        const Span span{start, after};
        if (scan.isTaken(span)) {
            at = end;
            continue;
        }
        qsizetype sign = end;
        while (sign < text.size() && text[sign] == u' ')
            ++sign;
        if (followingLower == u"percent"_s || (sign < text.size() && text[sign] == u'%')) {
            scan.found.percentages.append({value, span});
        } else if (followingLower == u"per"_s) {
            qsizetype cent = after;
            if (wordAfter(text, after, &cent).toLower() == u"cent"_s)
                scan.found.percentages.append({value, {start, cent}});
        } else if (const std::optional<QString> currency = currencyOfWord(following, true)) {
            Amount amount{value, *currency, RateUnit::none, true, span};
            qsizetype rate = after;
            const QString joiner = wordAfter(text, after, &rate).toLower();
            if (joiner == u"per"_s || joiner == u"a"_s || joiner == u"an"_s) {
                qsizetype unitStart = rate;
                while (unitStart < text.size() && text[unitStart] == u' ')
                    ++unitStart;
                if (const std::optional<RateUnit> unit = unitOfWords(text.mid(unitStart, 24)))
                    amount.unit = *unit;
            }
            scan.found.amounts.append(amount);
        }
        at = std::max(after, next);
    }
}

struct Rule {
    const char* name;
    void (*find)(Scan&);
};

// In order: later rules leave alone what earlier ones took.
const QList<Rule>& rules() {
    static const QList<Rule> table{
        {"e-mail address", emailRule},
        {"spelled address", spelledAddressRule},
        {"link", linkRule},
        {"phone number", phoneRule},
        {"date", dateRule},
        {"number", numberRule},
        {"number in words", wordNumberRule},
    };
    return table;
}

// ---- link permission ----------------------------------------------------------------------------

struct LinkParts {
    QString scheme;
    QString host; // lower case, without a leading "www."
    int port = -1;
    QString path;
    bool hasUser = false;
};

std::optional<LinkParts> linkParts(const QString& text) {
    const QString lower = text.toLower();
    const bool hasScheme = lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s);
    const QString full = hasScheme ? text : u"https://"_s + text;
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.startsWith(u"www."_s))
        host.remove(0, 4);
    if (host.isEmpty())
        return std::nullopt;
    // Any "@" in the authority counts as user information, an empty one included.
    const qsizetype authorityStart = full.indexOf(u"://"_s) + 3;
    qsizetype authorityEnd = authorityStart;
    while (authorityEnd < full.size() && full[authorityEnd] != u'/' && full[authorityEnd] != u'?' &&
           full[authorityEnd] != u'#')
        ++authorityEnd;
    const bool hasUser =
        !url.userInfo().isEmpty() || full.mid(authorityStart, authorityEnd - authorityStart).contains(u'@');
    return LinkParts{url.scheme().toLower(), host, url.port(), url.path(QUrl::FullyEncoded), hasUser};
}

bool covers(const LinkParts& entry, const LinkParts& link) {
    if (entry.scheme != link.scheme || entry.host != link.host || entry.port != link.port)
        return false;
    QString base = entry.path;
    if (base.endsWith(u'/'))
        base.chop(1);
    return base.isEmpty() || link.path == base || link.path.startsWith(base + u'/');
}

bool isCoveredAlone(const QString& link, const QList<QString>& allowedURLs) {
    const std::optional<LinkParts> parts = linkParts(link);
    if (!parts || parts->hasUser)
        return false;
    return std::any_of(allowedURLs.begin(), allowedURLs.end(), [&](const QString& entry) {
        const std::optional<LinkParts> allowed = linkParts(entry);
        return allowed && covers(*allowed, *parts);
    });
}

bool isSchemeCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'.' || c == u'-';
}

// Where an address of its own starts inside a link: a scheme before "://", or "www." that is
// not the link's own host.
QList<qsizetype> innerStarts(const QString& link) {
    QList<qsizetype> starts;
    for (qsizetype at = link.indexOf(u"://"_s); at >= 0; at = link.indexOf(u"://"_s, at + 3)) {
        qsizetype start = at;
        while (start > 0 && isSchemeCharacter(link[start - 1]))
            --start;
        while (start < at && !link[start].isLetter())
            ++start;
        if (start > 0 && start < at)
            starts.append(start);
    }
    for (qsizetype at = link.indexOf(u"www."_s, 1, Qt::CaseInsensitive); at > 0;
         at = link.indexOf(u"www."_s, at + 4, Qt::CaseInsensitive)) {
        if (!QStringView(link).left(at).endsWith(u"://"_s))
            starts.append(at);
    }
    return starts;
}

} // namespace

Findings findingsOf(const View& view, const Context& context) {
    Scan scan{view.text(), context, {}, {}};
    for (const Rule& rule : rules())
        rule.find(scan);
    const auto byStart = [](const auto& a, const auto& b) { return a.span.start < b.span.start; };
    std::stable_sort(scan.found.amounts.begin(), scan.found.amounts.end(), byStart);
    std::stable_sort(scan.found.percentages.begin(), scan.found.percentages.end(), byStart);
    std::stable_sort(scan.found.contacts.begin(), scan.found.contacts.end(), byStart);
    std::stable_sort(scan.found.links.begin(), scan.found.links.end(), byStart);
    return scan.found;
}

QList<Link> linksOf(const View& view) {
    const Context context;
    Scan scan{view.text(), context, {}, {}};
    emailRule(scan);
    spelledAddressRule(scan);
    linkRule(scan);
    std::stable_sort(scan.found.links.begin(), scan.found.links.end(),
                     [](const Link& a, const Link& b) { return a.span.start < b.span.start; });
    return scan.found.links;
}

bool isAllowedLink(const QString& link, const QList<QString>& allowedURLs) {
    if (!isCoveredAlone(link, allowedURLs))
        return false;
    for (const qsizetype start : innerStarts(link)) {
        QString inner = link.mid(start);
        while (!inner.isEmpty() && isTrailingLinkPunctuation(inner.back()))
            inner.chop(1);
        if (!isCoveredAlone(inner, allowedURLs))
            return false;
    }
    return true;
}

bool agrees(const Amount& given, const Amount& amount) {
    const bool currencies =
        given.currency.isEmpty() || amount.currency.isEmpty() || given.currency == amount.currency;
    const bool units =
        given.unit == amount.unit || given.unit == RateUnit::none || amount.unit == RateUnit::none;
    return given.value == amount.value && currencies && units;
}

bool keepsMoney(const Findings& given, const Findings& reworded) {
    for (const Amount& amount : reworded.amounts) {
        const bool kept = std::any_of(given.amounts.begin(), given.amounts.end(), [&](const Amount& other) {
            return (other.marked || !amount.marked) && agrees(other, amount);
        });
        if (!kept)
            return false;
    }
    for (const Percentage& share : reworded.percentages) {
        const bool kept = std::any_of(given.percentages.begin(), given.percentages.end(),
                                      [&](const Percentage& other) { return other.value == share.value; });
        if (!kept)
            return false;
    }
    return true;
}

} // namespace orvane::gate
