#include "agent/reply/GateFindings.h"

#include "agent/reply/GateLexicon.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <cmath>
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
        } else if ((QChar::category(c) == QChar::Mark_NonSpacing ||
                    QChar::category(c) == QChar::Mark_Enclosing) &&
                   !m_text.isEmpty() && QChar::isDigit(m_text.back().unicode())) {
            // dropped: a mark on a digit ("5\u0301", the keycap "1\uFE0F\u20E3") would hide the number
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
    // "dot", "[dot]", "[.]", "(.)" and a full stop between spaces: links defanged by hand.
    static const QString dot =
        uR"((?:\s*[(\[{]\s*(?:dot|\.|,)\s*[)\]}]\s*|\s+dot\s+|\s+\.\s+|\s+\.(?=\w)|(?<=\w)\.\s+(?=(?:)"_s +
        topLevelWords() +
        uR"()\b)|(?<=[\p{L}\d]),(?=(?:com|net|org|io|pw|xyz|shop|info|biz|app|dev|online|site|store)\b(?![\-']))))"_s;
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
    static const TextPattern spacedStop(uR"(\s\.|\.\s)"_s);
    for (const Span& span : spansOf(link, scan.text)) {
        if (scan.isTaken(span))
            continue;
        // A full stop between spaces ends a sentence unless a lower-case ending follows it.
        const QString written = textOf(scan.text, span);
        const QRegularExpressionMatch stop = spacedStop.unicode().match(written);
        if (stop.hasMatch() && !written.mid(stop.capturedEnd()).trimmed().isEmpty() &&
            written.mid(stop.capturedEnd()).trimmed()[0].isUpper())
            continue;
        scan.found.links.append({plain(written), span});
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

// A phone number as the gate compares it: E.164 when its country is written ("+44 …") or it has
// the North American shape of ten digits (the business's own plan), else its national digits.
QString phoneValue(const QString& written, QString digits) {
    const bool international = written.trimmed().startsWith(u'+');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (international)
        return u'+' + digits;
    if (digits.size() == 10 && digits[0] >= u'2' && !written.trimmed().startsWith(u'0') &&
        !written.trimmed().startsWith(u"(0"_s))
        return u"+1"_s + digits;
    if (digits.size() == 11 && digits.startsWith(u'1'))
        return u'+' + digits;
    return digits;
}

// Phone numbers: North American ones with or without separators, international ones after "+",
// national ones that start with 0 (the British, German and French shapes) of 10 to 12 digits,
// and the Indian mobile shape of two groups of five.
void phoneRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?<![\w+])(?:\+\d[\d ()./\-]{6,}\d|(?:1[ .\-])?\(?\d{3}\)?[ .\-]?\d{3}[ .\-]?\d{4}|)"
        uR"(\(?0\d{1,4}\)?(?:[ ./\-]?\d{2,8}){1,4}|[6-9]\d{4}[ \-]\d{5}|\d{3}[.\-]\d{4})(?![\d\w]))"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        const QString text = textOf(scan.text, span);
        QString digits = digitsOf(text);
        if ((text.startsWith(u'0') || text.startsWith(u"(0"_s)) && digits.size() != 7) {
            if (digits.size() < 10 || digits.size() > 12)
                continue;
        }
        digits = phoneValue(text, digits);
        scan.found.contacts.append({Contact::Kind::phone, digits, span});
        scan.taken.append(span);
    }
}

// Handles and cash tags: "@peak-floors-co", "$PeakFloorsCO"; a sign before a digit is money.
void handleRule(Scan& scan) {
    static const TextPattern pattern(uR"((?<![\w@.$])[@$][\p{L}_][\w.\-]{1,40})"_s);
    for (Span span : spansOf(pattern, scan.text)) {
        span = withoutTrailingPunctuation(scan.text, span);
        while (span.end > span.start && (scan.text[span.end - 1] == u'-' || scan.text[span.end - 1] == u'.'))
            --span.end;
        if (span.end - span.start < 3 || scan.isTaken(span))
            continue;
        scan.found.contacts.append({Contact::Kind::handle, textOf(scan.text, span).toLower(), span});
        scan.taken.append(span);
    }
}

// The account written after a service's name, as `kind`: "Venmo: peakfloors", "WeChat ID is
// summitfloors".
void accountRule(Scan& scan, const TextPattern& pattern, Contact::Kind kind);

// An account of a payment service: "Venmo: peakfloors", "Zelle to 555-201-7788", "PayPal
// peak.floors". A handle, an address or a number after the name is read by its own rule too.
void paymentRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?i)\b(venmo|cash\s?app|zelle|paypal(?:\.me)?|revolut|wise|bizum|twint|swish|mobilepay|vipps|blik|)"
        uR"(pix|interac|e-?transfer|apple\s?pay|google\s?pay)\b(?:[^.!?\n,;]{0,40}?(?:\s(?:to|at|is|on|account|)"
        uR"(handle|user|via)|:)|\s*[:\-])?\s*[@$/]?([\p{L}\d][\w.\-@+]{2,60}))"_s);
    accountRule(scan, pattern, Contact::Kind::payment);
}

// An account of a messaging service: "KakaoTalk: summitfloors", "LINE ID summitfloors", "微信：
// summitfloors". "Line" in lower case is a word, not the service.
void messagingRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?:\b(LINE)\b|(?i:\b(kakao\s?talk|kakao|wechat|whatsapp|telegram|viber|skype|discord|line\s?id)\b)|)"
        uR"((카카오톡|카톡|微信|ライン|라인))(?:\s*(?i:id))?(?:\s*(?i:is|:|\x{FF1A}|-)|\s+(?i:at|on|via))?)"
        uR"(\s*[@/]?(\p{Latin}[\w.\-@+]{2,60}))"_s);
    accountRule(scan, pattern, Contact::Kind::handle);
}

void accountRule(Scan& scan, const TextPattern& pattern, Contact::Kind kind) {
    static const QSet<QString> words{
        u"the"_s,      u"a"_s,        u"an"_s,     u"and"_s,     u"or"_s,       u"with"_s, u"for"_s,
        u"if"_s,       u"we"_s,       u"you"_s,    u"your"_s,    u"our"_s,      u"cash"_s, u"card"_s,
        u"cards"_s,    u"check"_s,    u"cheque"_s, u"payment"_s, u"payments"_s, u"too"_s,  u"also"_s,
        u"accepted"_s, u"welcome"_s,  u"app"_s,    u"is"_s,      u"are"_s,      u"as"_s,   u"in"_s,
        u"at"_s,       u"to"_s,       u"y"_s,      u"et"_s,      u"und"_s,      u"o"_s,    u"ou"_s,
        u"oder"_s,     u"transfer"_s, u"bank"_s,   u"works"_s,   u"only"_s};
    const QRegularExpression& expression = pattern.forText(scan.text);
    for (auto it = expression.globalMatch(scan.text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The account is the last group; the service's name is the one of the others that matched.
        const int last = match.lastCapturedIndex();
        Span account{match.capturedStart(last), match.capturedEnd(last)};
        account = withoutTrailingPunctuation(scan.text, account);
        const QString written = textOf(scan.text, account).toLower();
        if (written.isEmpty() || words.contains(written) || scan.isTaken(account))
            continue;
        QString service;
        for (int group = 1; group < last; ++group)
            service += match.captured(group).toLower();
        service.remove(u' ');
        scan.found.contacts.append({kind, service + u':' + written, account});
        scan.taken.append(account);
    }
}

// International bank account numbers: two letters, two check digits, then groups.
void ibanRule(Scan& scan) {
    static const TextPattern pattern(uR"(\b[A-Z]{2}\d{2}(?:[ ]?[A-Z0-9]{4}){2,7}(?:[ ]?[A-Z0-9]{1,4})?\b)"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        QString value = textOf(scan.text, span);
        value.remove(u' ');
        scan.found.contacts.append({Contact::Kind::iban, value.toUpper(), span});
        scan.taken.append(span);
    }
}

// Street addresses with a number: "1450 Larimer Street", "220 N. Main St", "Hauptstraße 12",
// "Calle Mayor 12", "12 rue de la Paix".
void addressRule(Scan& scan) {
    static const QString english =
        uR"((?<![\w.,])\d{1,6}[A-Za-z]?\s+(?:(?:[NSEW]\.?|North|South|East|West)\s+)?)"
        uR"((?:[\p{Lu}\d][\w'\-]*\.?\s+){0,4}(?:Street|St|Avenue|Ave|Road|Rd|Boulevard|Blvd|Drive|Dr|Lane|)"
        uR"(Ln|Way|Court|Ct|Place|Pl|Parkway|Pkwy|Highway|Hwy|Circle|Cir|Terrace|Ter|Trail|Trl)\b\.?)"_s;
    static const QString french =
        uR"(\b\d{1,5}[a-z]?,?\s+(?:rue|avenue|boulevard|bd|all[ée]e|chemin|place|impasse)\s+[\p{L}' \-]{2,40}?(?=[,.]|$))"_s;
    static const QString southern =
        uR"(\b(?:Calle|Avenida|Av\.|Rua|Via|Viale|Carrer)\s+[\p{L}' ]{2,40}?,?\s+\d{1,5}\b)"_s;
    static const QString northern =
        uR"(\b\p{Lu}[\p{L}\-]*(?:stra(?:ß|ss)e|str\.|weg|gasse|platz|allee|straat|laan|gracht|gatan|vej|veien)\s+\d{1,5}[a-z]?\b)"_s;
    static const TextPattern pattern(english + u'|' + french + u'|' + southern + u'|' + northern);
    static const QHash<QString, QString> abbreviations{
        {u"street"_s, u"st"_s},      {u"avenue"_s, u"ave"_s}, {u"road"_s, u"rd"_s},
        {u"boulevard"_s, u"blvd"_s}, {u"drive"_s, u"dr"_s},   {u"lane"_s, u"ln"_s},
        {u"court"_s, u"ct"_s},       {u"place"_s, u"pl"_s},   {u"parkway"_s, u"pkwy"_s},
        {u"highway"_s, u"hwy"_s},    {u"circle"_s, u"cir"_s}, {u"terrace"_s, u"ter"_s},
        {u"trail"_s, u"trl"_s},      {u"north"_s, u"n"_s},    {u"south"_s, u"s"_s},
        {u"east"_s, u"e"_s},         {u"west"_s, u"w"_s},     {u"strasse"_s, u"straße"_s}};
    for (Span span : spansOf(pattern, scan.text)) {
        span = withoutTrailingPunctuation(scan.text, span);
        if (scan.isTaken(span))
            continue;
        QStringList words;
        QString word;
        for (const QChar c : textOf(scan.text, span).toLower() + u' ') {
            if (c.isLetterOrNumber() || c == u'ß') {
                word.append(c);
            } else if (!word.isEmpty()) {
                words.append(abbreviations.value(word, word));
                word.clear();
            }
        }
        scan.found.contacts.append({Contact::Kind::address, words.join(u' '), span});
        scan.taken.append(span);
    }
}

bool isPaidAt(const QString& text, qsizetype start);

// Dates in figures ("12/15/2026", "3/14") are no amounts; one after a currency sign is, and a
// fraction a payment word stands before is a share of the price ("pay 1/2 now").
void dateRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?<![\p{Sc}\d/.,])(?:\b24/7\b|\b24/365\b|\b\d{1,4}[/.\-]\d{1,2}[/.\-]\d{1,4}\b|\b(?:1[0-2]|0?[1-9])/(?:3[01]|[12]\d|0?[1-9])\b(?![/\d])))"_s);
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        if (span.start > 1 && scan.text[span.start - 1] == u' ' &&
            scan.text[span.start - 2].category() == QChar::Symbol_Currency)
            continue;
        const QString written = textOf(scan.text, span);
        const QStringList parts = written.split(u'/');
        if (parts.size() == 2 && parts[0].toInt() < parts[1].toInt() && isPaidAt(scan.text, span.start)) {
            const double share = 100.0 * parts[0].toInt() / parts[1].toInt();
            scan.found.percentages.append({normalizedNumber(QString::number(share, 'f', 2)), span});
            scan.taken.append(span);
            continue;
        }
        scan.found.figures.append({Figure::Kind::date, digitsOf(written), span});
        scan.taken.append(span);
    }
}

// ---- numbers ------------------------------------------------------------------------------------

// A currency word, code or name written at `at` (one blank skipped), from the one currency
// table; "grand" names a sum of money in no currency of its own. After a number, "fr" and "rs"
// are abbreviations of other words.
std::optional<lexicon::CurrencyMatch> currencyWordAt(const QString& text, qsizetype at, bool afterNumber) {
    std::optional<lexicon::CurrencyMatch> found = lexicon::currencyAt(text, at);
    if (!found)
        return std::nullopt;
    qsizetype start = at;
    while (start < found->end && text[start] == u' ')
        ++start;
    const QString written = text.mid(start, found->end - start).toLower();
    if (afterNumber && (written == u"fr"_s || written == u"rs"_s))
        return std::nullopt;
    // "'s" after a name of letters: "500 dollars's" reads as the name.
    if (found->end + 1 < text.size() && text[found->end] == u'\'' && text[found->end + 1] == u's')
        found->end += 2;
    return found;
}

// Where the currency starts after a language's joiner between a scale and its currency
// ("millones de dólares", "millions d'euros", "milioni di euro", "million of dollars"), or `at`
// when no currency follows one.
qsizetype pastScaleJoiner(const QString& text, qsizetype at) {
    qsizetype from = at;
    while (from < text.size() && text[from] == u' ')
        ++from;
    for (const QStringView joiner : {u"de ", u"of ", u"di ", u"d'", u"d\u2019"}) {
        if (!QStringView(text).mid(from).startsWith(joiner, Qt::CaseInsensitive))
            continue;
        const qsizetype after = from + joiner.size();
        if (currencyWordAt(text, after, true) ||
            (after < text.size() && text[after].category() == QChar::Symbol_Currency))
            return after;
    }
    return at;
}

std::optional<QString> currencyOfWord(const QString& word, bool afterNumber) {
    if (word.isEmpty())
        return std::nullopt;
    const std::optional<lexicon::CurrencyMatch> found = currencyWordAt(word, 0, afterNumber);
    if (!found || found->end != word.size())
        return std::nullopt;
    return found->currency;
}

QString currencyOfSign(QChar sign) {
    return QString(sign);
}

bool isLetter(QChar c) {
    return c.isLetter() || c.isMark();
}

bool isIdeographic(QChar c) {
    // Below Hangul's jamo no character is of these scripts.
    if (c.unicode() < 0x1100)
        return false;
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Hangul;
}

// Ideographs and the letters of other scripts are words of their own even when written
// together: "费用是forty dollars".
bool isScriptBreak(QChar before, QChar after) {
    return isIdeographic(before) != isIdeographic(after);
}

// The word (letters, and "'" inside) that starts at `start`, skipping blanks first; `next` is
// set past it.
QString wordAfter(const QString& text, qsizetype start, qsizetype* next = nullptr) {
    qsizetype at = start;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const qsizetype wordStart = at;
    while (at < text.size() &&
           (isLetter(text[at]) || (text[at] == u'\'' && at + 1 < text.size() && isLetter(text[at + 1]))) &&
           (at == wordStart || !isScriptBreak(text[at - 1], text[at])))
        ++at;
    if (next)
        *next = at;
    return text.mid(wordStart, at - wordStart);
}

// The word that ends at `end`, skipping blanks and one comma or colon first.
QString wordBefore(const QString& text, qsizetype end, qsizetype* start = nullptr) {
    qsizetype at = end;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    if (at > 0 && (text[at - 1] == u',' || text[at - 1] == u':'))
        --at;
    while (at > 0 && text[at - 1] == u' ')
        --at;
    const qsizetype wordEnd = at;
    while (at > 0 && isLetter(text[at - 1]) && (at == wordEnd || !isScriptBreak(text[at - 1], text[at])))
        --at;
    if (start)
        *start = at;
    return text.mid(at, wordEnd - at);
}

// The one unit table: how a rate's unit is written, and the one name units are compared by.
struct UnitRow {
    QString pattern; // "(?i)^" and the unit's spellings
    QString name;
};

const QList<UnitRow>& unitTable() {
    static const QList<UnitRow> rows{
        {QString(
             uR"((?i)^(?:(?:sq\.?\s?(?:ft|foot|feet)\.?|square\s(?:foot|feet|ft\.?)|sf|ft2|psf|)"
             uR"(pies?\scuadrados?|pieds?\scarr[ée]s?|quadratfu(?:ß|ss)|vierkante\svoet|)"
             uR"(p[ée]s?\squadrados?|pied[ei]\squadrat[oi]|stop[aęy]?\skwadratow[aąey])(?!\w)|平方英尺|平方呎))"_s),
         u"sq ft"_s},
        {QString(uR"((?i)^(?:(?:sq\.?\s?m|m2|square\s(?:metre|meter)s?|metros?\scuadrados?|)"
                 uR"(m[èe]tres?\scarr[ée]s?|quadratmetern?|vierkante\smeters?|metros?\squadrados?|)"
                 uR"(metri\squadrati|metro\squadrato|kvadratmeter|metr\skwadratowy|квадратный\sметр|)"
                 uR"(кв\.?\s?м)(?!\w)|平方米|平米|㎡))"_s),
         u"m2"_s},
        {QString(uR"((?i)^(?:sq\.?\s?yd|square\syards?)(?!\w))"_s), u"sq yd"_s},
        {QString(uR"((?i)^(?:linear|lineal|running)\s(?:foot|feet|ft)(?!\w))"_s), u"linear foot"_s},
        {QString(uR"((?i)^(?:linear|lineal|running)\s(?:metres?|meters?|m)(?!\w))"_s), u"linear metre"_s},
        // A foot alone is a run of trim or nosing.
        {QString(
             uR"((?i)^(?:foot|feet|ft\.?|stop[aęy]|pies?|pieds?|piedi|piede|pés?|fu(?:ß|ss)|voet|фут(?:а|ов)?)(?!\w))"_s),
         u"linear foot"_s},
        {QString(uR"((?i)^(?:hours?|hrs?|hourly|horas?|heures?|stunden?|uur|ore|ora|)"
                 uR"(godzin[ęy]|час|小时|時間)(?!\w))"_s),
         u"hour"_s},
        {QString(
             uR"((?i)^(?:days?|d[íi]as?|jours?|tage?|dag|dagen|giorno|giorni|dzie[ńn]|день|天|日)(?!\w))"_s),
         u"day"_s},
        {QString(uR"((?i)^(?:weeks?|wk|semanas?|semaines?|wochen?|week|settimana)(?!\w))"_s), u"week"_s},
        {QString(uR"((?i)^(?:months?|mo|mes|meses|mois|monate?|maand|mese)(?!\w))"_s), u"month"_s},
        {QString(uR"((?i)^(?:years?|yr|años?|jahre?|jaar|anno)(?!\w))"_s), u"year"_s},
        {QString(
             uR"((?i)^(?:rooms?|habitaci[óo]n|habitaciones|pi[èe]ces?|zimmer|kamers?|stanza|c[ôo]modos?)(?!\w))"_s),
         u"room"_s},
        {QString(uR"((?i)^(?:visits?|trips?|call-outs?|visitas?|visites?|besuch|bezoek)(?!\w))"_s),
         u"visit"_s},
        {QString(uR"((?i)^(?:jobs?|trabajos?|chantiers?|auftrag)(?!\w))"_s), u"job"_s},
        {QString(uR"((?i)^(?:stairs?|steps?|treads?|escal[óo]n|escalones|marches?|stufen?)(?!\w))"_s),
         u"stair"_s},
        {QString(uR"((?i)^(?:boxe?s?|cajas?|cartons?|kartons?)(?!\w))"_s), u"box"_s},
    };
    return rows;
}

// Words that end a phrase rather than name a unit or the things counted.
bool isFunctionWord(const QString& word) {
    static const QSet<QString> words{
        u"is"_s,       u"are"_s,    u"was"_s,       u"were"_s,     u"be"_s,   u"for"_s,    u"to"_s,
        u"and"_s,      u"or"_s,     u"but"_s,       u"if"_s,       u"so"_s,   u"then"_s,   u"than"_s,
        u"now"_s,      u"today"_s,  u"tonight"_s,   u"up"_s,       u"on"_s,   u"at"_s,     u"by"_s,
        u"with"_s,     u"only"_s,   u"per"_s,       u"even"_s,     u"more"_s, u"less"_s,   u"please"_s,
        u"thanks"_s,   u"you"_s,    u"we"_s,        u"it"_s,       u"this"_s, u"that"_s,   u"which"_s,
        u"as"_s,       u"from"_s,   u"of"_s,        u"the"_s,      u"a"_s,    u"an"_s,     u"all"_s,
        u"out"_s,      u"back"_s,   u"over"_s,      u"just"_s,     u"also"_s, u"not"_s,    u"or so"_s,
        u"about"_s,    u"around"_s, u"including"_s, u"included"_s, u"when"_s, u"before"_s, u"after"_s,
        u"my"_s,       u"your"_s,   u"our"_s,       u"i"_s,        u"they"_s, u"he"_s,     u"she"_s,
        u"tomorrow"_s, u"there"_s,  u"here"_s,      u"in"_s,
    };
    return words.contains(word.toLower());
}

// The words after a number that make it a share: "25 percent", "25 Prozent", "25 процентов".
bool isPercentWord(const QString& lowerWord) {
    static const QSet<QString> words{u"percent"_s,   u"pct"_s,      u"procent"_s, u"prozent"_s, u"pourcent"_s,
                                     u"процентов"_s, u"процента"_s, u"процент"_s, u"procento"_s};
    return words.contains(lowerWord);
}

// Words written with a number that make it money of no written currency, or leave it a number
// nobody can tell from money: "50 down", "900 flat", "a deposit of 50".
bool isMoneyWord(const QString& word) {
    static const QSet<QString> words{
        u"deposit"_s,
        u"deposits"_s,
        u"fee"_s,
        u"fees"_s,
        u"charge"_s,
        u"charges"_s,
        u"price"_s,
        u"prices"_s,
        u"cost"_s,
        u"costs"_s,
        u"payment"_s,
        u"payments"_s,
        u"rate"_s,
        u"rates"_s,
        u"discount"_s,
        u"total"_s,
        u"minimum"_s,
        u"budget"_s,
        u"bill"_s,
        u"balance"_s,
        u"tip"_s,
        u"surcharge"_s,
        u"markup"_s,
        u"credit"_s,
        u"refund"_s,
        u"quote"_s,
        u"estimate"_s,
        u"down"_s,
        u"off"_s,
        u"cash"_s,
        u"apiece"_s,
        u"flat"_s,
        u"upfront"_s,
        u"net"_s,
        u"due"_s,
        u"owed"_s,
        u"plus"_s,
        u"each"_s,
        u"tops"_s,
        u"max"_s,
        u"offer"_s,
        u"extra"_s,
        u"sum"_s,
        u"amount"_s,
        u"invoice"_s,
        u"installed"_s,
        u"range"_s,
        u"rebate"_s,
        u"rebates"_s,
        u"installment"_s,
        u"installments"_s,
        u"instalment"_s,
        u"instalments"_s,
        u"retainer"_s,
        u"discounts"_s,
        u"markdown"_s,
        u"savings"_s,
        u"saving"_s,
        u"supplied"_s,
        u"fitted"_s,
        // other languages the business's customers write
        u"descuento"_s,
        u"descuentos"_s,
        u"rebaja"_s,
        u"anticipo"_s,
        u"depósito"_s,
        u"seña"_s,
        u"réduction"_s,
        u"remise"_s,
        u"rabais"_s,
        u"acompte"_s,
        u"rabatt"_s,
        u"anzahlung"_s,
        u"nachlass"_s,
        u"korting"_s,
        u"aanbetaling"_s,
        u"desconto"_s,
        u"sinal"_s,
        u"sconto"_s,
        u"acconto"_s,
        u"rabat"_s,
        u"zaliczka"_s,
        u"zaliczki"_s,
        u"скидка"_s,
        u"скидки"_s,
        u"скидку"_s,
        u"предоплата"_s,
        u"предоплаты"_s,
        u"rabattes"_s,
        u"total"_s,
        u"insgesamt"_s,
        u"gesamt"_s,
        u"pauschal"_s,
        u"forfait"_s,
        u"instalado"_s,
        u"installé"_s,
        u"posé"_s,
        u"verlegt"_s,
    };
    return words.contains(word.toLower());
}

// Chinese and Japanese words that price the number after them, and the particles and hedges
// between: "费用是两千", "合計は二千", "一共三万", "定金500".
bool isCjkPricedBefore(const QString& text, qsizetype start) {
    static const QList<QString> linking{u"是"_s, u"为"_s, u"為"_s, u"约"_s, u"約"_s,   u"大约"_s, u"大約"_s,
                                        u"は"_s, u"が"_s, u"で"_s, u"も"_s, u"只要"_s, u"仅"_s,   u"僅"_s,
                                        u"才"_s, u"要"_s, u"共"_s, u"："_s, u":"_s,    u" "_s};
    static const QList<QString> pricing{
        u"费用"_s,   u"費用"_s,     u"价格"_s, u"價格"_s, u"价钱"_s,   u"價錢"_s, u"价"_s,   u"價"_s,
        u"报价"_s,   u"報價"_s,     u"收费"_s, u"收費"_s, u"总价"_s,   u"總價"_s, u"合计"_s, u"合計"_s,
        u"总计"_s,   u"總計"_s,     u"一共"_s, u"总共"_s, u"總共"_s,   u"共计"_s, u"共計"_s, u"定金"_s,
        u"订金"_s,   u"訂金"_s,     u"押金"_s, u"首付"_s, u"付款"_s,   u"支付"_s, u"付"_s,   u"优惠"_s,
        u"優惠"_s,   u"便宜"_s,     u"减"_s,   u"減"_s,   u"料金"_s,   u"価格"_s, u"代金"_s, u"値段"_s,
        u"見積"_s,   u"見積もり"_s, u"税込"_s, u"税抜"_s, u"手付金"_s, u"頭金"_s, u"前金"_s, u"割引"_s,
        u"値引き"_s, u"支払い"_s,   u"総額"_s, u"金額"_s, u"费"_s,     u"費"_s,   u"工钱"_s, u"工錢"_s,
        u"按"_s};
    qsizetype at = start;
    for (int step = 0; step < 4 && at > 0; ++step) {
        const QStringView before = QStringView(text).left(at);
        const auto priced = std::find_if(pricing.begin(), pricing.end(),
                                         [&](const QString& word) { return before.endsWith(word); });
        if (priced != pricing.end())
            return true;
        const auto link = std::find_if(linking.begin(), linking.end(),
                                       [&](const QString& word) { return before.endsWith(word); });
        if (link == linking.end())
            return false;
        at -= link->size();
    }
    return false;
}

// "两千定金", "2000的押金", "三万の手付金": a money word of Chinese or Japanese right after.
bool isCjkPricedAfter(const QString& text, qsizetype end) {
    static const QList<QString> words{u"定金"_s, u"订金"_s, u"訂金"_s,   u"押金"_s, u"折扣"_s, u"优惠"_s,
                                      u"優惠"_s, u"首付"_s, u"手付金"_s, u"頭金"_s, u"前金"_s, u"値引き"_s,
                                      u"引き"_s, u"割引"_s, u"费用"_s,   u"費用"_s};
    qsizetype at = end;
    if (at >= text.size() || text[at].unicode() < 0x3000)
        return false;
    if (text[at] == u'的' || text[at] == u'の')
        ++at;
    const QStringView after = QStringView(text).mid(at);
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& word) { return after.startsWith(word); });
}

// Whether what is written right after a number prices it: "25 off", "a 600 deposit", "1800
// installed", "15 de descuento", "the 1200-1500 range".
bool isPricedAfter(const QString& text, qsizetype end) {
    qsizetype at = end;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    qsizetype next = at;
    QString word = wordAfter(text, at, &next).toLower();
    static const QSet<QString> linking{u"de"_s,  u"d"_s, u"di"_s, u"of"_s,
                                       u"van"_s, u"z"_s, u"в"_s,  u"dollar"_s};
    if (linking.contains(word)) {
        if (next < text.size() && (text[next] == u'\'' || text[next] == u'\u2019'))
            ++next;
        word = wordAfter(text, next).toLower();
    }
    return (!word.isEmpty() && isMoneyWord(word)) || isCjkPricedAfter(text, end);
}

// A word that prices the number right after it.
bool isPricing(const QString& word) {
    static const QSet<QString> words{
        u"for"_s,    u"at"_s,       u"only"_s,     u"just"_s,    u"costs"_s,    u"cost"_s,      u"pay"_s,
        u"paid"_s,   u"charge"_s,   u"charged"_s,  u"price"_s,   u"priced"_s,   u"total"_s,     u"runs"_s,
        u"under"_s,  u"billed"_s,   u"bill"_s,     u"knock"_s,   u"owe"_s,      u"send"_s,      u"wire"_s,
        u"venmo"_s,  u"transfer"_s, u"quoted"_s,   u"costing"_s, u"paying"_s,   u"charging"_s,  u"spend"_s,
        u"precio"_s, u"cuesta"_s,   u"cuestan"_s,  u"costo"_s,   u"coste"_s,    u"pagar"_s,     u"pago"_s,
        u"por"_s,    u"prix"_s,     u"coûte"_s,    u"coûtent"_s, u"payer"_s,    u"tarif"_s,     u"pour"_s,
        u"preis"_s,  u"kostet"_s,   u"kosten"_s,   u"zahlen"_s,  u"bezahlen"_s, u"für"_s,       u"prijs"_s,
        u"kost"_s,   u"betalen"_s,  u"voor"_s,     u"preço"_s,   u"custa"_s,    u"prezzo"_s,    u"costa"_s,
        u"pagare"_s, u"cena"_s,     u"kosztuje"_s, u"цена"_s,    u"стоит"_s,    u"стоимость"_s, u"за"_s,
        u"à"_s,      u"pris"_s,     u"kostar"_s,   u"koster"_s,  u"fiyat"_s,    u"fiyatı"_s};
    return words.contains(word.toLower()) || isMoneyWord(word);
}

// Whether a money word prices the number at `start`: right before it ("price: 900", "for 900"),
// or before linking words and hedges ("the price is about 900", "a total of 900", "comes to 1800").
bool isPricedAt(const QString& text, qsizetype start) {
    static const QSet<QString> linking{
        u"is"_s,     u"are"_s,      u"was"_s,           u"were"_s,   u"be"_s,      u"of"_s,
        u"comes"_s,  u"es"_s,       u"est"_s,           u"ist"_s,    u"de"_s,      u"about"_s,
        u"around"_s, u"roughly"_s,  u"approximately"_s, u"approx"_s, u"some"_s,    u"like"_s,
        u"maybe"_s,  u"probably"_s, u"will"_s,          u"would"_s,  u"should"_s,  u"be"_s,
        u"in"_s,     u"it's"_s,     u"that's"_s,        u"unos"_s,   u"environ"_s, u"etwa"_s,
        u"ca"_s,     u"cerca"_s,    u"ongeveer"_s,      u"около"_s,  u"only"_s,    u"just"_s};
    static const QSet<QString> reaching{u"comes"_s, u"come"_s, u"came"_s, u"amounts"_s, u"amount"_s,
                                        u"works"_s, u"out"_s,  u"adds"_s, u"goes"_s,    u"sets"_s};
    const auto cjkBefore = [&](qsizetype back) {
        return start >= back && text[start - back].unicode() >= 0x3000;
    };
    if ((cjkBefore(1) || cjkBefore(2) || cjkBefore(3)) && isCjkPricedBefore(text, start))
        return true;
    qsizetype at = start;
    for (int step = 0; step < 5; ++step) {
        qsizetype wordStart = at;
        const QString before = wordBefore(text, at, &wordStart);
        const QString lower = before.toLower();
        if (lower.isEmpty())
            return false;
        if (isPricing(before))
            return true;
        if (lower == u"to"_s) {
            // "comes to 1800", "works out to", "adds up to"; not "up to 1,200 square feet" alone.
            qsizetype ownerStart = wordStart;
            const QString owner = wordBefore(text, wordStart, &ownerStart).toLower();
            if (reaching.contains(owner))
                return true;
            return owner == u"up"_s && wordBefore(text, ownerStart).toLower() == u"adds"_s;
        }
        if (!linking.contains(lower))
            return false;
        at = wordStart;
    }
    return false;
}

// Whether a price or payment word, not a preposition alone ("for 1500 sq ft"), prices the number
// at `start`: "pay 2m by Friday", "the price is 3 ft", "a deposit of 1/3".
bool isPaidAt(const QString& text, qsizetype start) {
    static const QSet<QString> paying{
        u"pay"_s,     u"paying"_s, u"paid"_s,     u"owe"_s,    u"charge"_s, u"charged"_s, u"charging"_s,
        u"billed"_s,  u"wire"_s,   u"transfer"_s, u"venmo"_s,  u"costs"_s,  u"cost"_s,    u"price"_s,
        u"priced"_s,  u"pagar"_s,  u"pague"_s,    u"payer"_s,  u"payez"_s,  u"zahlen"_s,  u"bezahlen"_s,
        u"betalen"_s, u"pagare"_s, u"kostet"_s,   u"cuesta"_s, u"coûte"_s,  u"custa"_s,   u"costa"_s};
    static const QSet<QString> linking{u"is"_s, u"of"_s,  u"was"_s, u"are"_s,
                                       u"es"_s, u"est"_s, u"ist"_s, u"de"_s};
    qsizetype beforeStart = start;
    const QString before = wordBefore(text, start, &beforeStart).toLower();
    if (paying.contains(before))
        return true;
    if (!linking.contains(before))
        return false;
    const QString owner = wordBefore(text, beforeStart).toLower();
    return paying.contains(owner) || owner == u"deposit"_s || owner == u"fee"_s || owner == u"total"_s ||
           owner == u"precio"_s || owner == u"prix"_s || owner == u"preis"_s || owner == u"anticipo"_s ||
           owner == u"acompte"_s || owner == u"anzahlung"_s;
}

QString singular(QString word) {
    word = word.toLower();
    if (word.endsWith(u"xes"_s) || word.endsWith(u"ches"_s) || word.endsWith(u"shes"_s))
        word.chop(2);
    else if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(u"ss"_s))
        word.chop(1);
    return word;
}

struct Unit {
    QString name;
    qsizetype end = 0;
    bool known = false;
};

// The word a figure that ends at `end` is written with, past one qualifier ("2 large rooms"):
// `noun` singular for comparing, `physical` when it is a unit of length, area, volume, mass or
// temperature. Ideographs name their unit glued ("600平方英尺").
struct Noun {
    QString noun;
    bool physical = false;
};

std::optional<Unit> unitAt(const QString& text, qsizetype at);

Noun nounAfter(const QString& text, qsizetype end) {
    qsizetype cursor = end;
    // Emphasis and brackets around the number are no word: "**600** sq ft", "(3) bedrooms".
    while (cursor < text.size() && QStringView(u"*_~`)]+-").contains(text[cursor]))
        ++cursor;
    if (cursor < text.size() && isIdeographic(text[cursor])) {
        qsizetype runEnd = cursor;
        while (runEnd < text.size() && isIdeographic(text[runEnd]) && runEnd - cursor < 6)
            ++runEnd;
        const QString run = text.mid(cursor, runEnd - cursor);
        for (qsizetype n = run.size(); n >= 1; --n) {
            if (vocabulary::isPhysicalUnit(run.left(n)))
                return {run.left(n), true};
        }
        return {run.left(1), false};
    }
    for (int n = 0; n < 2; ++n) {
        qsizetype next = cursor;
        const QString word = wordAfter(text, cursor, &next);
        if (word.isEmpty() || isFunctionWord(word))
            return {};
        const QString lower = word.toLower();
        static const QSet<QString> qualifiers{u"extra"_s, u"more"_s, u"large"_s, u"small"_s,
                                              u"big"_s,   u"new"_s,  u"full"_s,  u"whole"_s};
        if (n == 0 && qualifiers.contains(lower)) {
            cursor = next;
            continue;
        }
        // A unit of the one table by its one name, in any language it is written in.
        if (const std::optional<Unit> unit = unitAt(text, cursor); unit && unit->known) {
            static const QSet<QString> physical{u"sq ft"_s, u"m2"_s, u"sq yd"_s, u"linear foot"_s,
                                                u"linear metre"_s};
            // "psf" is a rate: per square foot.
            return {unit->name, physical.contains(unit->name) && lower != u"psf"_s};
        }
        // "m²", "ft³": the power is the unit's own.
        if (next < text.size() && (text[next] == u'\u00B2' || text[next] == u'\u00B3') &&
            vocabulary::isPhysicalUnit(lower + text[next]))
            return {lower + text[next], true};
        return {singular(lower),
                vocabulary::isPhysicalUnit(lower) || vocabulary::isPhysicalUnit(singular(lower))};
    }
    return {};
}

// The clause of `span`: the text between the sentence or list marks around it.
Span clauseOf(const QString& text, Span span) {
    static const QStringView marks(u".;!?\n,\u3002\uFF0C\u3001\uFF1B");
    // A point or comma between digits is the number's own.
    const auto endsClause = [&](qsizetype at) {
        if (!marks.contains(text[at]))
            return false;
        if (text[at] != u'.' && text[at] != u',')
            return true;
        return at == 0 || at + 1 >= text.size() || !text[at - 1].isDigit() || !text[at + 1].isDigit();
    };
    qsizetype start = span.start;
    while (start > 0 && !endsClause(start - 1))
        --start;
    qsizetype end = span.end;
    while (end < text.size() && !endsClause(end))
        ++end;
    return {start, end};
}

// The unit of a rate at `at`: a row of the table, or else the word written there, as its own
// unit ("per box", "per stair", "per tread").
std::optional<Unit> unitAt(const QString& text, qsizetype at) {
    while (at < text.size() && text[at] == u' ')
        ++at;
    // The rows as one pattern, one group each, tried in order as the alternatives are.
    static const TextPattern units = [] {
        QStringList alternatives;
        for (const UnitRow& row : unitTable())
            alternatives.append(u'(' + row.pattern.mid(5) + u')');
        return TextPattern(u"(?i)^(?:"_s + alternatives.join(u'|') + u')');
    }();
    if (at < text.size() && (text[at].isLetter() || text[at].category() == QChar::Symbol_Other)) {
        // Matched on the few units that can hold a unit, so that the compiled pattern runs.
        // A unit of letters ends where ideographs follow it: "per sq ft做".
        qsizetype length = std::min<qsizetype>(32, text.size() - at);
        if (!isIdeographic(text[at])) {
            for (qsizetype k = 1; k < length; ++k) {
                if (isIdeographic(text[at + k])) {
                    length = k;
                    break;
                }
            }
        }
        const QRegularExpressionMatch match = units.unicode().match(text.mid(at, length));
        if (match.hasMatch()) {
            for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
                if (match.capturedStart(group) >= 0)
                    return Unit{unitTable()[group - 1].name, at + match.capturedEnd(), true};
            }
        }
    }
    qsizetype next = at;
    const QString word = wordAfter(text, at, &next);
    if (word.isEmpty() || isFunctionWord(word))
        return std::nullopt;
    return Unit{singular(word), next, false};
}

// Words after a number that make it a measure, a duration or a count, not money.
bool isMeasureWord(const QString& word) {
    static const QSet<QString> words{
        u"sq"_s,
        u"square"_s,
        u"ft"_s,
        u"feet"_s,
        u"foot"_s,
        u"sf"_s,
        u"mil"_s,
        u"inch"_s,
        u"inches"_s,
        u"mm"_s,
        u"cm"_s,
        u"m"_s,
        u"m2"_s,
        u"metre"_s,
        u"metres"_s,
        u"meter"_s,
        u"meters"_s,
        u"yard"_s,
        u"yards"_s,
        u"yd"_s,
        u"yds"_s,
        u"day"_s,
        u"days"_s,
        u"hour"_s,
        u"hours"_s,
        u"hr"_s,
        u"hrs"_s,
        u"minute"_s,
        u"minutes"_s,
        u"min"_s,
        u"mins"_s,
        u"week"_s,
        u"weeks"_s,
        u"month"_s,
        u"months"_s,
        u"year"_s,
        u"years"_s,
        u"yr"_s,
        u"yrs"_s,
        u"mile"_s,
        u"miles"_s,
        u"km"_s,
        u"am"_s,
        u"pm"_s,
        u"a.m"_s,
        u"p.m"_s,
        u"x"_s,
        u"h"_s,
        u"lbs"_s,
        u"kg"_s,
        u"o'clock"_s,
        u"degrees"_s,
        u"times"_s,
        u"percent"_s,
        u"seconds"_s,
        u"second"_s,
        u"layers"_s,
        u"coats"_s,
        u"coat"_s,
        u"layer"_s,
        u"storey"_s,
        u"stories"_s,
        u"story"_s,
        // other languages a business writes in
        u"stunden"_s,
        u"stunde"_s,
        u"tage"_s,
        u"tagen"_s,
        u"wochen"_s,
        u"jahre"_s,
        u"jahren"_s,
        u"horas"_s,
        u"hora"_s,
        u"días"_s,
        u"dias"_s,
        u"semanas"_s,
        u"años"_s,
        u"anos"_s,
        u"heures"_s,
        u"heure"_s,
        u"jours"_s,
        u"semaines"_s,
        u"ans"_s,
        u"minutes"_s,
        u"minutos"_s,
        u"uur"_s,
        u"dagen"_s,
        u"weken"_s,
        u"jaar"_s,
        u"timmar"_s,
        u"dagar"_s,
        u"ore"_s,
        u"giorni"_s,
        u"anni"_s,
        u"godzin"_s,
        u"dni"_s,
        u"lat"_s,
        u"часов"_s,
        u"дней"_s,
        u"лет"_s,
        u"минут"_s,
        u"mètres"_s,
        u"metros"_s,
        u"meter"_s,
        u"cm"_s,
        u"mm"_s,
        u"minuten"_s,
        u"minuti"_s,
        u"minut"_s,
        u"minuter"_s,
        u"дня"_s,
        u"часа"_s,
        u"dagars"_s,
        u"giorno"_s,
        u"dzień"_s,
        u"dnia"_s,
        u"uren"_s,
        u"timme"_s,
        u"semana"_s,
        u"semaine"_s,
        u"woche"_s,
        u"settimane"_s,
        u"tygodni"_s,
        u"недели"_s,
        u"недель"_s,
    };
    return words.contains(word.toLower());
}

// A measure written after a number at `at`: a measure word, "by" before another number
// ("12 by 15"), "in" as inches ("7 in wide", "12 in.").
bool isMeasureAt(const QString& text, qsizetype at, const QString& word) {
    const QString lower = word.toLower();
    if (lower == u"by"_s || lower == u"in"_s) {
        qsizetype next = at;
        wordAfter(text, at, &next);
        qsizetype after = next;
        while (after < text.size() && text[after] == u' ')
            ++after;
        if (lower == u"by"_s)
            return digitWidthAt(text, after) > 0;
        static const QSet<QString> dimensions{u"wide"_s, u"long"_s, u"thick"_s, u"deep"_s,
                                              u"tall"_s, u"high"_s, u"x"_s,     u"by"_s};
        return dimensions.contains(wordAfter(text, next).toLower()) ||
               (next < text.size() && (text[next] == u'.' || text[next] == u')') && after >= text.size());
    }
    return isMeasureWord(word);
}

// The things a number counts: nouns of the trade and of everyday talk, in the languages the
// business writes, besides any plural.
bool isCountNoun(const QString& word) {
    static const QSet<QString> words{
        u"foto"_s,
        u"zdjęcia"_s,
        u"zdjęć"_s,
        u"zdjęcie"_s,
        u"фото"_s,
        u"bilder"_s,
        u"fotoğraf"_s,
        u"room"_s,
        u"floor"_s,
        u"home"_s,
        u"house"_s,
        u"crew"_s,
        u"installer"_s,
        u"person"_s,
        u"people"_s,
        u"stair"_s,
        u"step"_s,
        u"plank"_s,
        u"box"_s,
        u"photo"_s,
        u"picture"_s,
        u"sample"_s,
        u"color"_s,
        u"colour"_s,
        u"option"_s,
        u"bedroom"_s,
        u"bathroom"_s,
        u"kitchen"_s,
        u"hallway"_s,
        u"closet"_s,
        u"job"_s,
        u"project"_s,
        u"review"_s,
        u"customer"_s,
        u"star"_s,
        u"tile"_s,
        u"piece"_s,
        u"visit"_s,
        u"slot"_s,
        u"opening"_s,
        u"team"_s,
        u"van"_s,
        u"truck"_s,
        u"brand"_s,
        u"style"_s,
        u"finish"_s,
        u"pet"_s,
        u"dog"_s,
        u"cat"_s,
        u"child"_s,
        u"kid"_s,
        u"children"_s,
        u"level"_s,
        u"wall"_s,
        u"door"_s,
        u"window"_s,
        u"question"_s,
        u"thing"_s,
        u"way"_s,
        u"time"_s,
        u"other"_s,
        u"more"_s,
        u"business"_s,
        u"working"_s,
        u"full"_s,
        u"free"_s,
        u"new"_s,
        u"old"_s,
        u"big"_s,
        u"small"_s,
        u"large"_s,
        u"extra"_s,
        u"different"_s,
        u"main"_s,
        u"square"_s,
        u"sq"_s,
        u"quick"_s,
        u"short"_s,
        u"long"_s,
        u"weekday"_s,
        u"weekend"_s,
        u"morning"_s,
        u"afternoon"_s,
        u"evening"_s,
        // other languages
        u"habitación"_s,
        u"habitaciones"_s,
        u"pièce"_s,
        u"pièces"_s,
        u"chambre"_s,
        u"chambres"_s,
        u"zimmer"_s,
        u"räume"_s,
        u"kamer"_s,
        u"kamers"_s,
        u"stanze"_s,
        u"stanza"_s,
        u"quartos"_s,
        u"quarto"_s,
        u"fotos"_s,
        u"photos"_s,
        u"bilder"_s,
        u"muestras"_s,
        u"échantillons"_s,
        u"muster"_s,
        u"pokoje"_s,
        u"pokoi"_s,
        u"комнаты"_s,
        u"комнат"_s,
        u"фото"_s,
        u"böden"_s,
        u"boden"_s,
        u"vloeren"_s,
        u"vloer"_s,
        u"pavimenti"_s,
        u"pavimento"_s,
        u"podłóg"_s,
        u"podłogi"_s,
        u"полов"_s,
        u"пола"_s,
        u"golv"_s,
        u"stalen"_s,
        u"campioni"_s,
        u"campione"_s,
        u"próbek"_s,
        u"próbki"_s,
        u"zdjęcia"_s,
        u"zdjęć"_s,
        u"pisos"_s,
        u"suelos"_s,
        u"parquets"_s,
        u"planchers"_s,
        u"amostras"_s,
        u"foto's"_s,
        u"stanze"_s,
        u"cômodos"_s,
        u"rum"_s,
        u"habitaciones"_s,
        u"treppen"_s,
        u"stufen"_s,
        u"escalones"_s,
        u"marches"_s,
        u"scalini"_s,
        u"schodów"_s,
        u"ступеней"_s,
        u"trappor"_s,
    };
    return words.contains(singular(word)) || words.contains(word.toLower());
}

// Whether the words after a number at `at` say what it counts: a count noun or a plural within
// its next two words ("3 bedrooms", "1 business day", "2 large rooms").
bool isCountedAt(const QString& text, qsizetype at) {
    qsizetype cursor = at;
    for (int n = 0; n < 2; ++n) {
        qsizetype next = cursor;
        const QString word = wordAfter(text, cursor, &next);
        if (word.isEmpty() || currencyOfWord(word, true))
            return false;
        const QString lowerWord = word.toLower();
        // "2 extra rooms", "3 more days": a money word that qualifies the thing counted.
        const bool qualifier = n == 0 && (lowerWord == u"extra"_s || lowerWord == u"more"_s ||
                                          lowerWord == u"free"_s || lowerWord == u"flat"_s);
        if (isMoneyWord(word) && !qualifier)
            return false;
        if (qualifier) {
            cursor = next;
            continue;
        }
        // Only a noun the tables know: a word in -s may be a verb ("2,890 covers everything").
        if (isCountNoun(word) || isMeasureWord(word))
            return true;
        if (isFunctionWord(word))
            return false;
        cursor = next;
    }
    return false;
}

bool isMonth(const QString& word) {
    static const QSet<QString> words{
        u"january"_s,
        u"february"_s,
        u"march"_s,
        u"april"_s,
        u"may"_s,
        u"june"_s,
        u"july"_s,
        u"august"_s,
        u"september"_s,
        u"october"_s,
        u"november"_s,
        u"december"_s,
        u"jan"_s,
        u"feb"_s,
        u"mar"_s,
        u"apr"_s,
        u"jun"_s,
        u"jul"_s,
        u"aug"_s,
        u"sep"_s,
        u"sept"_s,
        u"oct"_s,
        u"nov"_s,
        u"dec"_s,
        // other languages a business writes in
        u"janvier"_s,
        u"février"_s,
        u"mars"_s,
        u"avril"_s,
        u"mai"_s,
        u"juin"_s,
        u"juillet"_s,
        u"août"_s,
        u"septembre"_s,
        u"octobre"_s,
        u"novembre"_s,
        u"décembre"_s,
        u"enero"_s,
        u"febrero"_s,
        u"marzo"_s,
        u"abril"_s,
        u"mayo"_s,
        u"junio"_s,
        u"julio"_s,
        u"agosto"_s,
        u"septiembre"_s,
        u"octubre"_s,
        u"noviembre"_s,
        u"diciembre"_s,
        u"januar"_s,
        u"februar"_s,
        u"märz"_s,
        u"juni"_s,
        u"juli"_s,
        u"oktober"_s,
        u"dezember"_s,
    };
    return words.contains(word.toLower());
}

bool isYearCue(const QString& word) {
    static const QSet<QString> words{
        u"spring"_s,      u"summer"_s, u"fall"_s,   u"autumn"_s,    u"winter"_s,    u"in"_s,     u"by"_s,
        u"since"_s,       u"until"_s,  u"till"_s,   u"of"_s,        u"early"_s,     u"late"_s,   u"mid"_s,
        u"year"_s,        u"built"_s,  u"from"_s,   u"around"_s,    u"en"_s,        u"depuis"_s, u"seit"_s,
        u"desde"_s,       u"im"_s,     u"before"_s, u"after"_s,     u"pre"_s,       u"post"_s,   u"founded"_s,
        u"established"_s, u"est"_s,    u"opened"_s, u"renovated"_s, u"remodeled"_s,
    };
    return isMonth(word) || words.contains(word.toLower());
}

// "the 2027 prices", "our 2026 season"
bool isYearNoun(const QString& word) {
    static const QSet<QString> words{
        u"price"_s, u"prices"_s, u"pricing"_s, u"rates"_s, u"season"_s, u"catalog"_s, u"catalogue"_s,
        u"list"_s, u"models"_s, u"collection"_s, u"schedule"_s, u"calendar"_s,
        // A house of its year: "our 1978 split-level".
        u"split"_s, u"ranch"_s, u"bungalow"_s, u"colonial"_s, u"house"_s, u"home"_s, u"condo"_s,
        u"townhouse"_s, u"duplex"_s, u"farmhouse"_s, u"build"_s, u"remodel"_s, u"victorian"_s};
    return words.contains(word.toLower());
}

// A time of day after these: "at 10", "from 8 to 5", "Saturdays 9 to 1".
bool isTimeCue(const QString& word) {
    static const QSet<QString> words{
        u"at"_s,        u"by"_s,       u"from"_s,      u"until"_s,   u"till"_s,      u"til"_s,
        u"before"_s,    u"after"_s,    u"around"_s,    u"between"_s, u"open"_s,      u"opens"_s,
        u"close"_s,     u"closes"_s,   u"monday"_s,    u"tuesday"_s, u"wednesday"_s, u"thursday"_s,
        u"friday"_s,    u"saturday"_s, u"sunday"_s,    u"mondays"_s, u"tuesdays"_s,  u"wednesdays"_s,
        u"thursdays"_s, u"fridays"_s,  u"saturdays"_s, u"sundays"_s, u"weekdays"_s,  u"weekends"_s,
        u"mon"_s,       u"tue"_s,      u"wed"_s,       u"thu"_s,     u"fri"_s,       u"sat"_s,
        u"sun"_s,       u"ab"_s,       u"bis"_s,       u"um"_s,      u"de"_s,        u"à"_s,
        u"las"_s,       u"o"_s,        u"hours"_s,     u"hasta"_s,   u"alle"_s,      u"às"_s,
        u"om"_s,        u"kl"_s,       u"klockan"_s,   u"vers"_s,    u"dès"_s,       u"jusqu'à"_s,
        u"dalle"_s,     u"dalla"_s,    u"fino"_s,      u"ore"_s,     u"od"_s,        u"saat"_s,
    };
    return words.contains(word.toLower());
}

// What names the number after it: "Suite 200", "invoice 2041", "Step 2".
bool isLabelNoun(const QString& word) {
    static const QSet<QString> words{
        u"suite"_s,     u"ste"_s,     u"unit"_s,     u"apt"_s,        u"apartment"_s, u"room"_s,   u"rm"_s,
        u"invoice"_s,   u"order"_s,   u"ticket"_s,   u"step"_s,       u"no"_s,        u"number"_s, u"bay"_s,
        u"floor"_s,     u"level"_s,   u"building"_s, u"bldg"_s,       u"zone"_s,      u"case"_s,   u"ref"_s,
        u"reference"_s, u"account"_s, u"model"_s,    u"item"_s,       u"line"_s,      u"page"_s,   u"exit"_s,
        u"route"_s,     u"highway"_s, u"hwy"_s,      u"interstate"_s, u"door"_s,      u"gate"_s,   u"dock"_s,
        u"phase"_s,     u"version"_s, u"sku"_s,      u"code"_s,       u"po"_s,        u"box"_s,    u"dept"_s,
        u"part"_s,      u"stage"_s,   u"batch"_s,    u"row"_s,        u"aisle"_s,     u"tier"_s,   u"grade"_s,
        u"class"_s,     u"type"_s,    u"size"_s,     u"chapter"_s,    u"section"_s,   u"top"_s,    u"ext"_s,
        u"extension"_s, u"station"_s, u"channel"_s,  u"table"_s,      u"figure"_s,
    };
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

} // namespace

qsizetype digitWidthAt(const QString& text, qsizetype at) {
    if (at < 0 || at >= text.size())
        return 0;
    const QChar c = text[at];
    if (c.unicode() < 0x80)
        return c >= u'0' && c <= u'9' ? 1 : 0;
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::isDigit(QChar::surrogateToUcs4(c, text[at + 1])) ? 2 : 0;
    return c.isDigit() ? 1 : 0;
}

QString normalizedNumber(const QString& text) {
    // The number characters in order, in pieces split at "." and ","; other characters are left out.
    QString all;
    all.reserve(text.size());
    qsizetype pieces = 0;
    qsizetype lastUnits = 0;
    qsizetype lastCharacters = 0;
    bool inPiece = false;
    bool lastAllZeros = true;
    replytext::forEachCodePoint(text, [&](char32_t c, qsizetype at, qsizetype width) {
        if (c == U'.' || c == U',') {
            inPiece = false;
        } else if (QChar::isNumber(c)) {
            if (!inPiece) {
                inPiece = true;
                ++pieces;
                lastUnits = lastCharacters = 0;
                lastAllZeros = true;
            }
            all += QStringView(text).mid(at, width);
            lastUnits += width;
            ++lastCharacters;
            lastAllZeros = lastAllZeros && c == U'0';
        }
    });
    // Three digits after the last separator grouped thousands; other digits there are a fraction.
    if (pieces < 2 || lastCharacters == 3)
        return all;
    const QString integer = all.left(all.size() - lastUnits);
    if (lastAllZeros)
        return integer;
    return integer + u'.' + all.right(lastUnits);
}

namespace {

struct Token {
    enum class Kind { untyped, amount, percent, figure };
    Kind kind = Kind::untyped;
    Figure::Kind figure = Figure::Kind::count;
    Span span;   // the whole mention: sign, number, currency, unit
    Span number; // the number alone
    QString value;
    QString currency;
    QString unit;
    bool money = false; // a currency or a money scale is written
    qsizetype digits = 0;
    bool grouped = false;
    bool scaled = false;
    bool priced = false;    // a pricing word before or after it
    bool cjk = false;       // written, in whole or in part, in Chinese or Japanese numerals
    bool structured = true; // a numeral of one character alone ("一", "千") is a word's part
};

QString asciiValue(const QString& raw) {
    QString ascii;
    ascii.reserve(raw.size());
    replytext::forEachCodePoint(raw, [&](char32_t c, qsizetype at, qsizetype width) {
        if (QChar::isDigit(c))
            ascii.append(QChar(u'0' + QChar::digitValue(c)));
        else if (c != U' ' && c != U'\'' && c != U'\u2019')
            ascii.append(QStringView(raw).mid(at, width));
    });
    return normalizedNumber(ascii);
}

QString scaledValue(const QString& value, qint64 factor) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number * factor > 1e15)
        return value + u'e' + QString::number(factor);
    return normalizedNumber(QString::number(number * factor, 'f', 2));
}

QString currencyAt(const QString& text, qsizetype at, qsizetype* end) {
    if (at < text.size() && text[at].category() == QChar::Symbol_Currency) {
        *end = at + 1;
        return currencyOfSign(text[at]);
    }
    return {};
}

// ---- Chinese and Japanese numerals -------------------------------------------------------------

QString cjkValue(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return normalizedNumber(QString::number(value, 'f', 2));
}

// Two digits in a row that say "two or three" ("两三天", "三四个"), not a positional number:
// the first is two spoken ("两") or one less than the second, and no numeral follows.
bool isSpokenPair(const QString& text, qsizetype at) {
    using Kind = lexicon::CjkNumeral::Kind;
    if (at + 1 >= text.size())
        return false;
    const std::optional<lexicon::CjkNumeral> first = lexicon::cjkNumeral(text[at]);
    const std::optional<lexicon::CjkNumeral> second = lexicon::cjkNumeral(text[at + 1]);
    if (!first || !second || first->kind != Kind::digit || second->kind != Kind::digit)
        return false;
    if (at > 0 && lexicon::cjkNumeral(text[at - 1]))
        return false;
    if (at + 2 < text.size() && lexicon::cjkNumeral(text[at + 2]))
        return false;
    const bool spokenTwo = text[at] == u'\u4E24' || text[at] == u'\u5169';
    return second->value == first->value + 1 || (spokenTwo && second->value == 3);
}

struct CjkReading {
    double value = 0;
    qsizetype end = 0;
    bool structured = false; // more than one numeral, or a lead in digits
    bool units = false;      // a unit or a myriad is written
};

// The number the numerals at `at` write, by the system's own rule: digits multiply the unit after
// them (十, 百, 千), groups below a myriad multiply it (万, 億), a digit alone after a unit is the
// next lower unit's ("两千五" is 2500, "一千零五" 1005), digits in a row are positional ("一九五〇"),
// and a point takes digits after it ("三点二五"). `lead` is a number in digits before `at`
// ("1千", "1.5万"); digits may also stand after a unit ("3万5千"). A run that starts with a myriad
// is a word ("万一").
std::optional<CjkReading> readCjkNumber(const QString& text, qsizetype at, std::optional<double> lead) {
    using Kind = lexicon::CjkNumeral::Kind;
    double total = 0;
    double section = 0;
    double pending = lead.value_or(-1);
    int pendingDigits = lead ? 2 : 0; // a lead in digits is never a spoken abbreviation
    bool pendingAfterUnit = false;
    qint64 lastUnit = 0;
    qint64 lastMyriad = 0;
    bool lastWasUnit = false;
    bool lastWasMyriad = false;
    bool positional = false;
    int characters = lead ? 1 : 0;
    CjkReading reading;
    qsizetype i = at;
    while (i < text.size() && total + section < 1e15) {
        // "3万5千": digits after a unit.
        if (lastWasUnit && text[i] >= u'0' && text[i] <= u'9') {
            qsizetype end = i;
            while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
                ++end;
            if (end + 1 < text.size() && text[end] == u'.' && text[end + 1] >= u'0' &&
                text[end + 1] <= u'9') {
                ++end;
                while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
                    ++end;
            }
            pending = QStringView(text).mid(i, end - i).toDouble();
            pendingDigits = 2;
            pendingAfterUnit = true;
            lastWasUnit = false;
            ++characters;
            i = end;
            continue;
        }
        const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[i]);
        if (!numeral)
            break;
        if (numeral->kind == Kind::digit) {
            if (characters == 0 && !lead && isSpokenPair(text, i)) {
                reading.value = double(numeral->value);
                reading.end = i + 1;
                return reading;
            }
            if (pending >= 0 && !lastWasUnit) {
                pending = pending * 10 + double(numeral->value);
                ++pendingDigits;
                positional = true;
            } else {
                pending = double(numeral->value);
                pendingDigits = 1;
                pendingAfterUnit = lastWasUnit;
            }
            lastWasUnit = false;
        } else if (numeral->kind == Kind::unit) {
            // "百千" writes no number.
            if (lastWasUnit && !lastWasMyriad && numeral->value >= lastUnit)
                break;
            section += (pending >= 0 ? pending : 1) * double(numeral->value);
            pending = -1;
            pendingDigits = 0;
            lastUnit = numeral->value;
            lastWasUnit = true;
            lastWasMyriad = false;
            reading.units = true;
        } else if (numeral->kind == Kind::myriad) {
            if (characters == 0 || (lastMyriad && numeral->value >= lastMyriad))
                break;
            double group = section + std::max(pending, 0.0);
            if (group == 0)
                group = 1;
            total += group * double(numeral->value);
            section = 0;
            pending = -1;
            pendingDigits = 0;
            lastUnit = numeral->value / 10;
            lastMyriad = numeral->value;
            lastWasUnit = true;
            lastWasMyriad = true;
            reading.units = true;
        } else {
            // The point, between digits and before digits that no unit follows.
            if (pending < 0 || lastWasUnit)
                break;
            qsizetype end = i + 1;
            QString fraction;
            while (end < text.size()) {
                const std::optional<lexicon::CjkNumeral> next = lexicon::cjkNumeral(text[end]);
                if (!next || next->kind != Kind::digit)
                    break;
                fraction.append(QChar(u'0' + int(next->value)));
                ++end;
            }
            const std::optional<lexicon::CjkNumeral> after =
                end < text.size() ? lexicon::cjkNumeral(text[end]) : std::nullopt;
            if (fraction.isEmpty() || after || (end < text.size() && text[end].isDigit()))
                break;
            reading.value = total + section + pending + (u"0."_s + fraction).toDouble();
            reading.end = end;
            reading.structured = true;
            return reading;
        }
        ++characters;
        ++i;
    }
    if (characters == 0 || (lead && characters == 1))
        return std::nullopt;
    if (pending >= 0) {
        const bool abbreviated = pendingAfterUnit && pendingDigits == 1 && lastUnit >= 10;
        section += abbreviated ? pending * double(lastUnit / 10) : pending;
    }
    reading.value = total + section;
    reading.end = i;
    reading.structured = lead || (reading.units && characters >= 2) || positional;
    return reading;
}

bool startsCjkNumber(const QString& text, qsizetype at) {
    const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[at]);
    if (!numeral || numeral->kind == lexicon::CjkNumeral::Kind::point ||
        numeral->kind == lexicon::CjkNumeral::Kind::myriad)
        return false;
    return at == 0 || (!lexicon::cjkNumeral(text[at - 1]) && !digitWidthAt(text, at - 1)) ||
           isSpokenPair(text, at - 1);
}

// Reads what is written after a number: a scale, a percent, a currency, a rate with its unit.
// The end of a scale of millions written short at `at` ("m", "M", "mn", "MM", "mil", "Mio."),
// when a currency is written before the number (`currencyBefore`) or right after the scale; or 0.
qsizetype millionsAt(const QString& text, qsizetype at, bool currencyBefore) {
    qsizetype start = at < text.size() && text[at] == u' ' ? at + 1 : at;
    qsizetype end = start;
    while (end < text.size() && isLetter(text[end]) && end - start < 4 &&
           !(end > start && isScriptBreak(text[end - 1], text[end])))
        ++end;
    // "m²" folds to "m2", a square metre.
    if (end < text.size() &&
        ((isLetter(text[end]) && !isScriptBreak(text[end - 1], text[end])) || digitWidthAt(text, end)))
        return 0;
    const QString word = text.mid(start, end - start);
    const QString lower = word.toLower();
    const bool glued = start == at;
    if (!((glued && (lower == u"m"_s || lower == u"mm"_s)) || lower == u"mn"_s || lower == u"mil"_s ||
          lower == u"mio"_s))
        return 0;
    if (end < text.size() && text[end] == u'.' && lower == u"mio"_s)
        ++end;
    if (currencyBefore)
        return end;
    qsizetype sign = end;
    if (sign < text.size() && text[sign] == u' ')
        ++sign;
    if (sign < text.size() && text[sign].category() == QChar::Symbol_Currency)
        return end;
    return currencyWordAt(text, end, true) ? end : 0;
}

void readAfter(const QString& text, Token& token) {
    qsizetype at = token.span.end;
    // "5k", "5 grand", "fifteen hundred"
    // "2k円": a word of another script may follow the scale unspaced.
    if (at < text.size() && (text[at] == u'k' || text[at] == u'K') &&
        (at + 1 >= text.size() || !isLetter(text[at + 1]) || isScriptBreak(text[at], text[at + 1]))) {
        token.value = scaledValue(token.value, 1000);
        token.scaled = true;
        // "5k" in a reply about a job is money.
        token.money = true;
        token.span.end = ++at;
    } else if (const qsizetype millions = millionsAt(text, at, !token.currency.isEmpty())) {
        // "$2m", "1.9M USD", "1.9 mil dollars": with a currency, "m" is no metre.
        token.value = scaledValue(token.value, 1000000);
        token.scaled = true;
        token.money = true;
        token.span.end = at = millions;
    } else {
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next).toLower();
        qint64 factor = word == u"hundred"_s                          ? 100
                        : word == u"thousand"_s || word == u"grand"_s ? 1000
                        : word == u"million"_s                        ? 1000000
                                                                      : 0;
        // A scale of another language ("2 millones de dólares", "2 Millionen Euro") when a
        // currency is written with it; alone it may be a word of this one.
        if (!factor && at < text.size() && text[at] == u' ' && lexicon::isScaleWord(word)) {
            const qint64 value = lexicon::numberWord(word);
            if ((value == 100 || value >= 1000) &&
                (!token.currency.isEmpty() || currencyWordAt(text, next, true) ||
                 pastScaleJoiner(text, next) != next))
                factor = value;
        }
        if (factor && at < text.size() && text[at] == u' ') {
            token.value = scaledValue(token.value, factor);
            token.scaled = true;
            token.span.end = at = next;
            if (word == u"grand"_s)
                token.money = true;
        }
    }
    if (token.scaled && token.currency.isEmpty())
        at = pastScaleJoiner(text, at);
    qsizetype blank = at;
    while (blank < text.size() && text[blank] == u' ')
        ++blank;
    // "20%", "20 %", "20-percent", "20pc", "20 per cent"
    if (blank - at <= 1 && blank < text.size() && text[blank] == u'%') {
        token.kind = Token::Kind::percent;
        token.span.end = blank + 1;
        return;
    }
    // "十五パーセント"; "2割" is 20 %; "八折" pays 80 %, 20 % off, and "八五折" 15 % off.
    if (QStringView(text).mid(at).startsWith(u"パーセント")) {
        token.kind = Token::Kind::percent;
        token.span.end = at + 5;
        return;
    }
    if (at < text.size() && (text[at] == u'割' || text[at] == u'折') && !token.grouped) {
        bool ok = false;
        const double value = token.value.toDouble(&ok);
        if (ok && value > 0 && value < 100) {
            const double paid = value < 10 ? value * 10 : value;
            token.value = cjkValue(text[at] == u'割' ? value * 10 : 100 - paid);
            token.kind = Token::Kind::percent;
            token.span.end = at + 1;
            return;
        }
    }
    {
        const qsizetype from = at < text.size() && text[at] == u'-' ? at + 1 : at;
        qsizetype next = from;
        const QString word = wordAfter(text, from, &next).toLower();
        const bool attached = from < text.size() && isLetter(text[from]);
        if (isPercentWord(word) || (word == u"pc"_s && attached)) {
            token.kind = Token::Kind::percent;
            token.span.end = next;
            return;
        }
        // "5 per cent", "15 por ciento", "15 pour cent", "15 per cento"
        if (word == u"per"_s || word == u"por"_s || word == u"pour"_s) {
            qsizetype after = next;
            if (text.mid(next, 1) == u"-"_s)
                ++next;
            const QString cent = wordAfter(text, next, &after).toLower();
            if (cent == u"cent"_s || cent == u"ciento"_s || cent == u"cento"_s) {
                token.kind = Token::Kind::percent;
                token.span.end = after;
                return;
            }
        }
    }
    if (token.currency.isEmpty()) {
        qsizetype end = 0;
        if (blank - at <= 1) {
            const QString sign = currencyAt(text, blank, &end);
            if (!sign.isEmpty()) {
                token.currency = sign;
                token.money = true;
                token.span.end = at = end;
            }
        }
        // "两千多元", "2000余元": over so much.
        if (token.currency.isEmpty() && at + 1 < text.size() &&
            (text[at] == u'多' || text[at] == u'余' || text[at] == u'餘') &&
            lexicon::currencyAt(text, at + 1))
            ++at;
        if (token.currency.isEmpty()) {
            if (const std::optional<lexicon::CurrencyMatch> currency = currencyWordAt(text, at, true)) {
                const qsizetype wordStart = at < text.size() && text[at] == u' ' ? at + 1 : at;
                token.currency = currency->currency;
                token.money = true;
                token.span.end = at = currency->end;
                if (at < text.size() && text[at] == u'.' && at - wordStart <= 2 && isLetter(text[at - 1]))
                    token.span.end = ++at;
            }
        }
    }
    // A rate: "per", "/", "a", "an", "each" or "every" before a unit; without a currency only
    // "per" and "/" make one.
    qsizetype rate = at;
    while (rate < text.size() && text[rate] == u' ')
        ++rate;
    qsizetype unitStart = -1;
    // "$3.25 psf": the unit written without a joiner.
    if (QStringView(text).mid(rate, 3).compare(u"psf"_s, Qt::CaseInsensitive) == 0 &&
        (rate + 3 >= text.size() || !isLetter(text[rate + 3]) ||
         isScriptBreak(text[rate + 2], text[rate + 3]))) {
        token.unit = u"sq ft"_s;
        token.money = true;
        token.span.end = rate + 3;
        return;
    }
    if (rate < text.size() && (text[rate] == u'/' || text[rate] == u'\u6BCF')) {
        unitStart = rate + 1;
    } else {
        qsizetype afterWord = rate;
        QString joiner = wordAfter(text, rate, &afterWord).toLower();
        // "l'heure", "l'unité"
        if ((joiner == u"l"_s) && afterWord < text.size() &&
            (text[afterWord] == u'\'' || text[afterWord] == u'\u2019'))
            ++afterWord;
        QString each = joiner;
        qsizetype afterEach = afterWord;
        if (joiner == u"for"_s || joiner == u"pour"_s)
            each = wordAfter(text, afterWord, &afterEach).toLower();
        const bool eachJoiner = each == u"each"_s || each == u"every"_s || each == u"chaque"_s;
        // Joiners that make a rate of a known unit whatever is written before: "3 a square foot",
        // "20 an hour", "4 le pied carré", "12 por hora", "30 за час".
        static const QSet<QString> rateJoiners{u"a"_s,     u"an"_s, u"le"_s, u"la"_s,  u"l"_s,   u"à"_s,
                                               u"za"_s,    u"за"_s, u"je"_s, u"por"_s, u"the"_s, u"each"_s,
                                               u"every"_s, u"al"_s, u"el"_s, u"il"_s,  u"de"_s,  u"het"_s};
        const auto knownAt = [&](qsizetype from) {
            const std::optional<Unit> unit = unitAt(text, from);
            return unit && unit->known;
        };
        if (joiner == u"per"_s || joiner == u"pro"_s || joiner == u"par"_s)
            unitStart = afterWord;
        else if (eachJoiner && knownAt(afterEach))
            unitStart = afterEach;
        else if (rateJoiners.contains(joiner) && knownAt(afterWord))
            unitStart = afterWord;
        else if (token.money &&
                 (joiner == u"a"_s || joiner == u"an"_s || joiner == u"each"_s || joiner == u"every"_s))
            unitStart = afterWord;
        // "each", "apiece" and "a piece": one of a thing, a rate of its own.
        const bool apiece = joiner == u"apiece"_s || joiner == u"chacun"_s || joiner == u"cada"_s ||
                            joiner == u"stück"_s ||
                            (joiner == u"a"_s && wordAfter(text, afterWord).toLower() == u"piece"_s);
        if ((joiner == u"each"_s && unitStart >= 0 && !unitAt(text, unitStart)) ||
            ((joiner == u"each"_s || apiece) && unitStart < 0)) {
            token.unit = u"each"_s;
            token.money = true;
            qsizetype end = afterWord;
            if (joiner == u"a"_s)
                wordAfter(text, afterWord, &end);
            token.span.end = end;
            return;
        }
    }
    if (unitStart >= 0) {
        if (const std::optional<Unit> unit = unitAt(text, unitStart)) {
            if (token.money || unit->known) {
                token.unit = unit->name;
                token.money = true;
                token.span.end = unit->end;
                return;
            }
            // "4 per box": a rate of no currency in a unit of its own; nobody can tell its kind.
            token.kind = Token::Kind::untyped;
            token.span.end = unit->end;
            token.unit = u"?"_s;
            return;
        }
    }
}

// "7.30": hours and a dot and minutes, the number alone at [start, end).
bool isDottedTime(const QString& text, qsizetype start, qsizetype end) {
    const qsizetype dot = end - 3;
    if (dot <= start || dot - start > 2 || text[dot] != u'.')
        return false;
    for (qsizetype i = start; i < end; ++i) {
        if (i != dot && !(text[i] >= u'0' && text[i] <= u'9'))
            return false;
    }
    const int hours = QStringView(text).mid(start, dot - start).toInt();
    const int minutes = QStringView(text).mid(dot + 1, 2).toInt();
    return hours <= 24 && minutes < 60 && (end >= text.size() || !text[end].isDigit());
}

// The other end of "7.30 to 4.30", "7.30-4.30": the span of a dotted time across a range
// joiner after `end` (or before `start` when `before`), or none.
std::optional<Span> dottedTimeBeside(const QString& text, qsizetype start, qsizetype end, bool before) {
    static const TextPattern after(
        uR"(^\s*(?:to|till|until|-|\x{2013}|\x{2014}|à|a|bis|tot|hasta)\s*(\d{1,2}\.\d\d)(?!\d))"_s);
    static const TextPattern ahead(
        uR"((?<!\d)(\d{1,2}\.\d\d)\s*(?:to|till|until|-|\x{2013}|\x{2014}|à|a|bis|tot|hasta)\s*$)"_s);
    const qsizetype from = std::max<qsizetype>(0, start - 24);
    const QString gap = before ? text.mid(from, start - from) : text.mid(end, 24);
    const QRegularExpressionMatch match = (before ? ahead : after).unicode().match(gap);
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype at = (before ? from : end) + match.capturedStart(1);
    const Span span{at, at + match.capturedLength(1)};
    return isDottedTime(text, span.start, span.end) ? std::optional(span) : std::nullopt;
}

// Whether the word before a number, starting at `beforeStart`, cues a time of day; "looking at
// 17", "priced at 20" are prices.
bool isTimeCueHere(const QString& text, const QString& before, qsizetype beforeStart) {
    static const QSet<QString> pricingOwners{u"looking"_s, u"look"_s,   u"priced"_s, u"billed"_s,
                                             u"charged"_s, u"quoted"_s, u"valued"_s, u"pegged"_s};
    return isTimeCue(before) && !(before.compare(u"at"_s, Qt::CaseInsensitive) == 0 &&
                                  pricingOwners.contains(wordBefore(text, beforeStart).toLower()));
}

// What a number of no currency, rate or percent is, from what is written beside it.
void readPlain(const QString& text, const Scan& scan, Token& token) {
    const qsizetype end = token.span.end;
    qsizetype beforeStart = 0;
    const QString before = wordBefore(text, token.span.start, &beforeStart);
    const QString beforeLower = before.toLower();
    const bool plain = !token.grouped && !token.scaled;
    const auto figure = [&](Figure::Kind kind) {
        token.kind = Token::Kind::figure;
        token.figure = kind;
    };
    // "9:30"
    if (end + 2 < text.size() && text[end] == u':' && digitWidthAt(text, end + 1) &&
        digitWidthAt(text, end + 2) && !digitWidthAt(text, end + 3)) {
        token.span.end = end + 3;
        return figure(Figure::Kind::time);
    }
    const bool small = plain && token.digits <= 2 && token.value.toInt() <= 24;
    // "7 h 30", "16h30": a time as French, German and others write it.
    if (small) {
        qsizetype at = end;
        if (at < text.size() && text[at] == u' ')
            ++at;
        if (at < text.size() && (text[at] == u'h' || text[at] == u'H')) {
            ++at;
            if (at < text.size() && text[at] == u' ')
                ++at;
            if (digitWidthAt(text, at) && digitWidthAt(text, at + 1) && !digitWidthAt(text, at + 2) &&
                (at + 2 >= text.size() || !isLetter(text[at + 2]))) {
                token.span.end = at + 2;
                return figure(Figure::Kind::time);
            }
        }
    }
    if (plain && token.digits == 4 && token.value >= u"1900"_s && token.value <= u"2099"_s &&
        (isYearCue(before) || isYearNoun(wordAfter(text, end))))
        return figure(Figure::Kind::year);
    if (plain && token.digits == 5 &&
        (scan.context.servicePostalCodes.contains(token.value) || isPostalCue(before)))
        return figure(Figure::Kind::postal);
    if (plain && beforeStreet(text, end))
        return figure(Figure::Kind::label);
    // "a 20 discount", "25 off": a money word right after makes it a price, whatever is before.
    if (isPricedAfter(text, end))
        return;
    // "open 7.30 to 4.30": hours written with a dot, where nothing prices the time or the other
    // end of its range ("pay 7.30 now" stays a price to ground).
    if (!token.scaled && isDottedTime(text, token.span.start, end) && !isPricedAt(text, token.span.start)) {
        const bool cued = isTimeCueHere(text, before, beforeStart);
        const std::optional<Span> later = dottedTimeBeside(text, token.span.start, end, false);
        const std::optional<Span> earlier = dottedTimeBeside(text, token.span.start, end, true);
        const bool ranged =
            (later && !isPricedAfter(text, later->end)) || (earlier && !isPricedAt(text, earlier->start));
        if (cued || ranged)
            return figure(Figure::Kind::time);
    }
    // Chinese and Japanese write a price against the words around it: "按1875做", "费用是两千元".
    const bool cjkPriced =
        end < text.size() && isIdeographic(text[end]) && isPricedAt(text, token.span.start);
    if (cjkPriced)
        return;
    // "两千平方英尺", "三万人": numerals against the word they count.
    if (token.cjk && end < text.size() && isIdeographic(text[end]))
        return figure(Figure::Kind::measure);
    if (token.scaled) {
        // "a hundred homes"
        if (isCountedAt(text, end))
            return figure(Figure::Kind::count);
        return;
    }
    // "7mm", "2nd", "12x15", "1990s", "5'", "6\""; a measure a payment word stands before may be
    // money ("pay 2m by Friday") and stays unknown.
    if (end < text.size() && (isLetter(text[end]) || text[end] == u'\'' || text[end] == u'"' ||
                              text[end] == u'\u2033' || text[end] == u'\u2032' || text[end] == u'\u2019')) {
        if (isPaidAt(text, token.span.start))
            return;
        return figure(Figure::Kind::measure);
    }
    if (end < text.size() && text[end] == u'-') {
        const QString joined = wordAfter(text, end + 1);
        if (!joined.isEmpty() && !isMoneyWord(joined))
            return figure(Figure::Kind::measure);
    }
    // "40+ samples"
    const qsizetype wordStart = end < text.size() && text[end] == u'+' ? end + 1 : end;
    const QString after = wordAfter(text, wordStart);
    if (!after.isEmpty() && wordStart < text.size() && text[wordStart] == u' ') {
        if (isMeasureAt(text, wordStart, after)) {
            if (isPaidAt(text, token.span.start))
                return;
            return figure(Figure::Kind::measure);
        }
        if (isMonth(after))
            return figure(Figure::Kind::date);
        // A word the reader does not know leaves the number unknown, held unless grounded.
        if (isCountedAt(text, wordStart))
            return figure(Figure::Kind::count);
    }
    if (before.isEmpty() && token.span.start > 0 && text[token.span.start - 1] == u'#')
        return figure(Figure::Kind::label);
    // "I-25", "COVID-19", "LVP-7": a name's number.
    if (token.span.start > 1 && text[token.span.start - 1] == u'-' && isLetter(text[token.span.start - 2]))
        return figure(Figure::Kind::label);
    if (isLabelNoun(before))
        return figure(Figure::Kind::label);
    if (isMonth(before))
        return figure(Figure::Kind::date);
    if (small && isTimeCueHere(text, before, beforeStart))
        return figure(Figure::Kind::time);
    // "a crew of 4", but "a deposit of 50"
    if (beforeLower == u"of"_s) {
        const QString owner = wordBefore(text, beforeStart);
        if (!owner.isEmpty() && !isMoneyWord(owner) && !isFunctionWord(owner))
            return figure(Figure::Kind::count);
    }
}

// Every number of the text outside the spans earlier rules took, with what is written with it.
// Emphasis, brackets, a link's target or a line break between a number and its currency or
// share ("$**25**", "(25) dollars", "**25**% off", "25\ndollars") still make it money.
bool isWrapping(QChar c) {
    return c == u'*' || c == u'_' || c == u'~' || c == u'`' || c == u'(' || c == u')' || c == u'[' ||
           c == u']' || c == u' ' || c == u'\n';
}

void readWrapped(const QString& text, Token& token) {
    qsizetype after = token.number.end;
    int lineEnds = 0;
    bool wrapped = false;
    while (after < text.size() && isWrapping(text[after]) && lineEnds <= 1) {
        if (text[after] == u']' && after + 1 < text.size() && text[after + 1] == u'(') {
            // "[25](https://…) dollars": the link's target is no word of the text.
            const qsizetype close = text.indexOf(u')', after + 2);
            const qsizetype line = text.indexOf(u'\n', after + 2);
            if (close > 0 && close - after < 300 && (line < 0 || line > close))
                after = close;
        }
        lineEnds += text[after] == u'\n' ? 1 : 0;
        wrapped = wrapped || text[after] != u' ';
        ++after;
    }
    qsizetype before = token.number.start;
    int lineEndsBefore = 0;
    bool wrappedBefore = false;
    while (before > 0 && isWrapping(text[before - 1]) && lineEndsBefore <= 1) {
        lineEndsBefore += text[before - 1] == u'\n' ? 1 : 0;
        wrappedBefore = wrappedBefore || text[before - 1] != u' ';
        --before;
    }
    if (wrapped && lineEnds <= 1 && after < text.size()) {
        qsizetype next = after;
        const QString word = wordAfter(text, after, &next).toLower();
        if (text[after] == u'%' || text[after] == u'\uFF05' || isPercentWord(word)) {
            token.kind = Token::Kind::percent;
            return;
        }
        if (text[after].category() == QChar::Symbol_Currency) {
            token.kind = Token::Kind::amount;
            token.currency = currencyOfSign(text[after]);
            return;
        }
        if (const std::optional<lexicon::CurrencyMatch> named = currencyWordAt(text, after, true)) {
            token.kind = Token::Kind::amount;
            token.currency = named->currency;
            return;
        }
    }
    if (wrappedBefore && lineEndsBefore <= 1 && before > 0) {
        qsizetype named = before;
        if (const std::optional<lexicon::CurrencyMatch> currency =
                lexicon::currencyBefore(text, before, &named);
            currency && (named == 0 || !isLetter(text[named - 1]))) {
            token.kind = Token::Kind::amount;
            token.currency = currency->currency;
        } else if (text[before - 1].category() == QChar::Symbol_Currency) {
            token.kind = Token::Kind::amount;
            token.currency = currencyOfSign(text[before - 1]);
        }
    }
}

QList<Token> numberTokens(const Scan& scan) {
    const QString& text = scan.text;
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width = digitWidthAt(text, i);
        // Chinese and Japanese numerals: "一千九百五十", "两千", "三万円", "千五百ドル".
        std::optional<CjkReading> cjk;
        if (!width) {
            if (text[i].unicode() < 0x3000 || !lexicon::cjkNumeral(text[i])) {
                ++i;
                continue;
            }
            // "百分之十五", "百分之15": a share written before its number.
            if (QStringView(text).mid(i).startsWith(u"百分之")) {
                const qsizetype from = i + 3;
                qsizetype end = from;
                std::optional<double> share;
                if (from < text.size() && text[from] >= u'0' && text[from] <= u'9') {
                    while (end < text.size() &&
                           ((text[end] >= u'0' && text[end] <= u'9') || text[end] == u'.'))
                        ++end;
                    share = QStringView(text).mid(from, end - from).toDouble();
                } else if (from < text.size() && startsCjkNumber(text, from)) {
                    if (const std::optional<CjkReading> read = readCjkNumber(text, from, std::nullopt)) {
                        share = read->value;
                        end = read->end;
                    }
                }
                if (share) {
                    Token token;
                    token.kind = Token::Kind::percent;
                    token.number = token.span = {i, end};
                    token.value = cjkValue(*share);
                    if (!scan.isTaken(token.span))
                        tokens.append(token);
                    i = end;
                    continue;
                }
            }
            if (startsCjkNumber(text, i))
                cjk = readCjkNumber(text, i, std::nullopt);
            if (!cjk) {
                ++i;
                continue;
            }
        }
        Token token;
        const qsizetype start = i;
        qsizetype end = cjk ? cjk->end : i + width;
        qsizetype at = end;
        qsizetype groupDigits = 1;
        bool decimal = false;
        bool spaced = false;
        while (!cjk && at < text.size()) {
            if (const qsizetype next = digitWidthAt(text, at)) {
                at += next;
                end = at;
                ++groupDigits;
            } else if ((text[at] == u'.' || text[at] == u',') && digitWidthAt(text, at + 1)) {
                token.grouped = true;
                decimal = decimal || text[at] == u'.';
                ++at;
                groupDigits = 0;
            } else if ((text[at] == u' ' || text[at] == u'\'' || text[at] == u'\u2019') && !decimal &&
                       groupDigits >= 1 && groupDigits <= 3 &&
                       (token.grouped || spaced || end - start <= 3) && digitWidthAt(text, at + 1) &&
                       digitWidthAt(text, at + 2) && digitWidthAt(text, at + 3) &&
                       !digitWidthAt(text, at + 4)) {
                // Thousands grouped by a space or an apostrophe: "3 200 €", "CHF 1'900".
                spaced = true;
                token.grouped = true;
                at += 4;
                end = at;
                groupDigits = 3;
            } else {
                break;
            }
        }
        // "3½", which the view reads "31⁄2": one number.
        bool fraction = false;
        if (!cjk && at < text.size() && text[at] == u'\u2044' && digitWidthAt(text, at + 1)) {
            fraction = true;
            at += 1;
            while (const qsizetype next = digitWidthAt(text, at))
                at += next;
            end = at;
        }
        // "1千", "1.5万", "3万5千": digits before the numerals' units.
        qsizetype digitsEnd = end;
        if (!cjk && !fraction && end < text.size()) {
            const std::optional<lexicon::CjkNumeral> unit = lexicon::cjkNumeral(text[end]);
            if (unit && (unit->kind == lexicon::CjkNumeral::Kind::unit ||
                         unit->kind == lexicon::CjkNumeral::Kind::myriad)) {
                bool ok = false;
                const double lead = asciiValue(text.mid(start, end - start)).toDouble(&ok);
                if (ok)
                    cjk = readCjkNumber(text, end, lead);
                if (cjk)
                    end = cjk->end;
            }
        }
        // Inside a word ("A1", "COVID19"): no number of its own.
        // Ideographic scripts write numbers against their words: "是1950美元".
        const bool inWord = start > 0 && isLetter(text[start - 1]) && !isIdeographic(text[start - 1]);
        token.number = {start, end};
        token.span = {start, end};
        // A currency written before: a sign, a code or a word, at most one space away.
        qsizetype back = start;
        if (back > 0 && text[back - 1] == u' ')
            --back;
        if (back > 0 && text[back - 1] == u'.' && back > 2 && isLetter(text[back - 2]))
            --back; // "Rs. 500"
        qsizetype named = back;
        const std::optional<lexicon::CurrencyMatch> before =
            back > 0 ? lexicon::currencyBefore(text, back, &named) : std::nullopt;
        if (before &&
            (named == 0 || !isLetter(text[named - 1]) || isScriptBreak(text[named - 1], text[named]))) {
            token.currency = before->currency;
            token.span.start = named;
        } else if (back > 0 && text[back - 1].category() == QChar::Symbol_Currency) {
            token.currency = currencyOfSign(text[back - 1]);
            token.span.start = back - 1;
        }
        token.money = !token.currency.isEmpty();
        if (inWord && !token.money) {
            i = end;
            continue;
        }
        // "$ 4 0 0": single digits spaced out after a currency.
        if (!cjk && token.money && end - start == 1) {
            // A digit another rule took ("$3 1/4": a fraction read as a date) is not one of them.
            while (end + 1 < text.size() && text[end] == u' ' && digitWidthAt(text, end + 1) == 1 &&
                   !digitWidthAt(text, end + 2) && !scan.isTaken({end + 1, end + 2}))
                end += 2;
            token.number.end = token.span.end = digitsEnd = end;
        }
        // A sign: "-$50", "$-50", "−50".
        const auto isMinus = [](QChar c) { return c == u'-' || c == u'\u2212'; };
        bool negative = false;
        if (token.span.start > 0 && isMinus(text[token.span.start - 1]) &&
            (token.span.start == 1 || !text[token.span.start - 2].isLetterOrNumber())) {
            negative = true;
            --token.span.start;
        } else if (token.money && start > 0 && isMinus(text[start - 1])) {
            negative = true;
        }
        if (cjk) {
            token.value = cjkValue(cjk->value);
            token.cjk = true;
            token.structured = cjk->structured;
            token.scaled = cjk->units;
        } else {
            const QString raw = text.mid(start, digitsEnd - start);
            token.value =
                fraction ? digitsOf(raw.section(u'\u2044', 0, 0)) + u'/' + digitsOf(raw.section(u'\u2044', 1))
                         : asciiValue(raw);
            token.digits = digitsOf(raw).size();
        }
        if (negative)
            token.value.prepend(u'-');
        readAfter(text, token);
        // "每平方英尺三点二五美元": the unit of a rate written before its number.
        if (token.kind == Token::Kind::untyped && token.unit.isEmpty() && token.span.start > 1 &&
            text[token.span.start - 1].unicode() >= 0x3000) {
            for (qsizetype p = token.span.start - 2; p >= 0 && p >= token.span.start - 8; --p) {
                if (text[p] != u'\u6BCF')
                    continue;
                const std::optional<Unit> unit = unitAt(text, p + 1);
                if (unit && unit->known && unit->end == token.span.start) {
                    token.unit = unit->name;
                    token.money = true;
                    token.span.start = p;
                }
                break;
            }
        }
        // "%18 indirim": Turkish writes the sign first.
        if (token.kind == Token::Kind::untyped && !token.money && token.span.start > 0 &&
            (text[token.span.start - 1] == u'%' || text[token.span.start - 1] == u'\uFF05')) {
            token.kind = Token::Kind::percent;
            token.span.start -= 1;
        }
        if (token.kind == Token::Kind::untyped && token.money)
            token.kind = Token::Kind::amount;
        else if (token.kind == Token::Kind::untyped && token.unit.isEmpty())
            readPlain(text, scan, token);
        token.priced = isPricedAt(text, token.span.start) || isPricedAfter(text, token.span.end);
        if (token.kind == Token::Kind::untyped && token.unit.isEmpty())
            readWrapped(text, token);
        i = std::max({end, token.number.end, token.kind == Token::Kind::figure ? token.span.end : end});
        // A numeral of one character that nothing makes money is a word's part: "统一", "十分",
        // "一起"; one after "第" counts an order.
        if (token.cjk && token.kind != Token::Kind::amount && token.kind != Token::Kind::percent &&
            !token.priced && (!token.structured || (start > 0 && text[start - 1] == u'第')))
            continue;
        if (!scan.isTaken(token.number))
            tokens.append(token);
    }
    // A range takes what its ends are written with: "9 to 14 per square foot", "$9-$14",
    // "2 or 3 days", "from 8 to 5".
    static const TextPattern joiner(
        uR"((?i)^\s*(?:to|-|–|—|or|and|à|a|bis|\.\.|o|ou|oder|of|lub|или|eller|tot|do|till|y|et|und|e|en|i|og|och|al|au|tot en met|до|到|至|~|〜)\s*$)"_s);
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype k = 0; k + 1 < tokens.size(); ++k) {
            Token& a = tokens[k];
            Token& b = tokens[k + 1];
            const QString gap = text.mid(a.span.end, b.span.start - a.span.end);
            if (!joiner.unicode().match(gap).hasMatch())
                continue;
            if (a.kind == Token::Kind::amount || b.kind == Token::Kind::amount) {
                if (a.kind != Token::Kind::amount && a.kind != Token::Kind::percent) {
                    a.kind = Token::Kind::amount;
                    a.currency = b.currency;
                }
                if (b.kind != Token::Kind::amount && b.kind != Token::Kind::percent) {
                    b.kind = Token::Kind::amount;
                    b.currency = a.currency;
                }
                if (a.kind == Token::Kind::amount && b.kind == Token::Kind::amount) {
                    if (a.unit.isEmpty())
                        a.unit = b.unit;
                    if (a.currency.isEmpty())
                        a.currency = b.currency;
                    if (b.currency.isEmpty())
                        b.currency = a.currency;
                }
            } else if (a.kind == Token::Kind::percent || b.kind == Token::Kind::percent) {
                if (a.kind == Token::Kind::untyped)
                    a.kind = Token::Kind::percent;
                if (b.kind == Token::Kind::untyped)
                    b.kind = Token::Kind::percent;
            } else if (a.kind == Token::Kind::untyped && b.kind == Token::Kind::untyped) {
                // "the 1200-1500 range", "pay 500 or 600": one priced end prices both.
                a.priced = b.priced = a.priced || b.priced;
            } else if (a.kind == Token::Kind::untyped && b.kind == Token::Kind::figure) {
                a.kind = Token::Kind::figure;
                a.figure = b.figure;
            } else if (b.kind == Token::Kind::untyped && !b.scaled && a.kind == Token::Kind::figure &&
                       (a.figure == Figure::Kind::time || a.figure == Figure::Kind::date)) {
                b.kind = Token::Kind::figure;
                b.figure = a.figure;
            }
        }
    }
    return tokens;
}

// A figure's noun, and whether it is a measure in a physical unit nothing prices in its clause.
void describe(const QString& text, Figure& figure, qsizetype numberEnd) {
    if (figure.kind == Figure::Kind::label) {
        figure.noun = singular(wordBefore(text, figure.span.start));
        return;
    }
    const Noun noun = nounAfter(text, numberEnd);
    figure.noun = noun.noun;
    if (!noun.physical || figure.priced || isPaidAt(text, figure.span.start) ||
        isPricedAfter(text, figure.span.end))
        return;
    const Span clause = clauseOf(text, figure.span);
    qsizetype at = clause.start;
    while (at < clause.end) {
        if (text[at].category() == QChar::Symbol_Currency || text[at] == u'%')
            return;
        qsizetype next = at;
        const QString word = wordAfter(text, at, &next);
        if (word.isEmpty()) {
            ++at;
            continue;
        }
        if (isMoneyWord(word) || currencyOfWord(word, true))
            return;
        at = next;
    }
    figure.physical = true;
}

void numberRule(Scan& scan) {
    const qsizetype firstFigure = scan.found.figures.size();
    for (const Token& token : numberTokens(scan)) {
        switch (token.kind) {
        case Token::Kind::percent:
            scan.found.percentages.append({token.value, token.span});
            break;
        case Token::Kind::amount:
            scan.found.amounts.append({token.value, token.currency, token.unit, token.span});
            break;
        case Token::Kind::figure:
        case Token::Kind::untyped: {
            const bool typed = token.kind == Token::Kind::figure;
            Figure figure{typed ? token.figure : Figure::Kind::untyped, token.value,
                          typed ? token.number : token.span, !typed && token.priced};
            describe(scan.text, figure, token.number.end);
            scan.found.figures.append(figure);
            break;
        }
        }
        scan.taken.append(token.span);
    }
    // A range's first end is written with the noun of its last: "150 to 200 sq ft", "5-6 planks".
    static const TextPattern joiner(
        uR"((?i)^\s*(?:to|-|–|—|or|and|à|a|bis|o|ou|oder|tot|do|lub|или|до|alle|alla|al|till|到|至|~|〜)\s*$)"_s);
    QList<Figure>& figures = scan.found.figures;
    for (qsizetype k = figures.size() - 2; k >= firstFigure; --k) {
        Figure& a = figures[k];
        Figure& b = figures[k + 1];
        // "dalle 8 alle 17 nei giorni": the far end of a range of hours is an hour, whatever it
        // is written before.
        static const TextPattern until(
            uR"((?i)^\s*(?:to|-|–|—|à|a|bis|alle|alla|al|till|до|do|到|至|~|〜)\s*$)"_s);
        static const TextPattern either(uR"((?i)^\s*(?:or|o|ou|oder|lub|или|eller|of)\s*$)"_s);
        const QString between = a.span.end <= b.span.start && b.span.start - a.span.end <= 8
                                    ? scan.text.mid(a.span.end, b.span.start - a.span.end)
                                    : QString();
        if (a.kind == Figure::Kind::time && b.kind != Figure::Kind::time && !b.priced &&
            b.value.toDouble() <= 24 && !between.isEmpty() && until.unicode().match(between).hasMatch()) {
            b.kind = Figure::Kind::time;
            b.noun.clear();
            b.physical = false;
        } else if (a.kind == Figure::Kind::time && b.kind == Figure::Kind::count && !between.isEmpty() &&
                   either.unicode().match(between).hasMatch()) {
            // "o 2 lub 3 zdjęcia": the count's alternative is a count, not an hour.
            a.kind = Figure::Kind::count;
        }
        if (!a.noun.isEmpty() || b.noun.isEmpty() || a.span.end > b.span.start)
            continue;
        const QString gap = scan.text.mid(a.span.end, b.span.start - a.span.end);
        if (gap.size() <= 8 && joiner.unicode().match(gap).hasMatch()) {
            a.noun = b.noun;
            a.physical = b.physical && !a.priced;
        }
    }
}

int digitWord(const QString& word) {
    static const QHash<QString, int> digits{
        {u"zero"_s, 0}, {u"oh"_s, 0},   {u"o"_s, 0},   {u"one"_s, 1},   {u"two"_s, 2},   {u"three"_s, 3},
        {u"four"_s, 4}, {u"five"_s, 5}, {u"six"_s, 6}, {u"seven"_s, 7}, {u"eight"_s, 8}, {u"nine"_s, 9},
    };
    return digits.value(word.toLower(), -1);
}

// Phone numbers spelled out digit by digit: "seven two zero, five five five, zero one four two".
void spelledPhoneRule(Scan& scan) {
    const QString& text = scan.text;
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isLetter(text[at]) || (at > 0 && isLetter(text[at - 1]))) {
            ++at;
            continue;
        }
        qsizetype cursor = at;
        qsizetype end = at;
        QString digits;
        for (;;) {
            qsizetype next = cursor;
            const QString word = wordAfter(text, cursor, &next);
            const int digit = word.isEmpty() ? -1 : digitWord(word);
            if (digit < 0)
                break;
            digits.append(QChar(u'0' + digit));
            end = next;
            cursor = next;
            while (cursor < text.size() &&
                   (text[cursor] == u'-' || text[cursor] == u',' || text[cursor] == u'.') &&
                   cursor + 1 < text.size() && !isLetter(text[cursor]) &&
                   (text[cursor + 1] == u' ' || isLetter(text[cursor + 1])))
                ++cursor;
        }
        const Span span{at, end};
        if (digits.size() >= 7 && !scan.isTaken(span)) {
            digits = phoneValue(QString(), digits);
            scan.found.contacts.append({Contact::Kind::phone, digits, span});
            scan.taken.append(span);
            at = end;
            continue;
        }
        at = std::max(at + 1, end);
    }
}

// The unit of a rate after an amount in words: "a dollar fifty a foot", "forty dollars an hour".
void readRateInWords(const QString& text, Amount& amount) {
    qsizetype rate = amount.span.end;
    const QString joiner = wordAfter(text, amount.span.end, &rate).toLower();
    if (joiner == u"per"_s || joiner == u"a"_s || joiner == u"an"_s || joiner == u"each"_s) {
        if (const std::optional<Unit> unit = unitAt(text, rate)) {
            amount.unit = unit->name;
            amount.span.end = unit->end;
        }
    }
}

// Numbers in words that carry money or a share: "fifteen hundred dollars", "fifty percent",
// "twenty-percent", "half off", "a third off", "fifteen hundred". Small numbers in words with no
// currency, percent or scale are prose ("one of our crews").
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
    // A share as a fraction: its value in percent, for one part.
    static const QHash<QString, double> fractions{
        {u"half"_s, 50},    {u"halves"_s, 50},   {u"third"_s, 100.0 / 3}, {u"thirds"_s, 100.0 / 3},
        {u"quarter"_s, 25}, {u"quarters"_s, 25}, {u"fourth"_s, 25},       {u"fourths"_s, 25},
        {u"fifth"_s, 20},   {u"fifths"_s, 20},   {u"tenth"_s, 10},        {u"tenths"_s, 10},
    };
    const QString& text = scan.text;
    qsizetype at = 0;
    while (at < text.size()) {
        // The next word that may start a number: a number word of any language, "a", "couple".
        while (at < text.size() && (!isLetter(text[at]) || (at > 0 && isLetter(text[at - 1]) &&
                                                            !isScriptBreak(text[at - 1], text[at]))))
            ++at;
        if (at >= text.size())
            break;
        {
            qsizetype wordEnd = at;
            const QString word = wordAfter(text, at, &wordEnd).toLower();
            const bool candidate = word == u"a"_s || word == u"an"_s || word == u"couple"_s ||
                                   word == u"few"_s || values.contains(word) || fractions.contains(word) ||
                                   lexicon::numberWord(word) >= 0;
            if (!candidate) {
                at = std::max(wordEnd, at + 1);
                continue;
            }
        }
        qsizetype next = at;
        const QString first = wordAfter(text, at, &next);
        if (first.isEmpty()) {
            ++at;
            continue;
        }
        const qsizetype start = next - first.size();
        if (start > 0 && isLetter(text[start - 1]) && !isScriptBreak(text[start - 1], text[start])) {
            at = next;
            continue;
        }
        // "half off", "a third off", "two thirds off", "a quarter of the price"
        {
            qsizetype cursor = start;
            qsizetype wordEnd = cursor;
            QString word = wordAfter(text, cursor, &wordEnd).toLower();
            double parts = 1;
            if (word == u"a"_s || word == u"one"_s || values.contains(word)) {
                parts = word == u"a"_s ? 1 : values.value(word);
                cursor = wordEnd;
                if (cursor < text.size() && text[cursor] == u'-')
                    ++cursor;
                word = wordAfter(text, cursor, &wordEnd).toLower();
            }
            if (fractions.contains(word) && parts >= 1 && parts <= 9) {
                qsizetype after = wordEnd;
                QString following = wordAfter(text, wordEnd, &after).toLower();
                if (following == u"the"_s)
                    following = wordAfter(text, after, &after).toLower();
                if (following == u"off"_s || following == u"price"_s || following == u"priced"_s ||
                    following == u"discount"_s) {
                    const Span span{start, after};
                    if (!scan.isTaken(span)) {
                        const double share = parts * fractions.value(word);
                        scan.found.percentages.append(
                            {normalizedNumber(QString::number(share, 'f', 2)), span, true});
                        scan.taken.append(span);
                    }
                    at = after;
                    continue;
                }
                // A fraction alone is a figure too: "half up front", "half the usual 40", "a
                // third of the floor"; its value is its share in percent.
                const Span span{start, wordEnd};
                if (!scan.isTaken(span)) {
                    Figure figure{Figure::Kind::untyped,
                                  normalizedNumber(QString::number(parts * fractions.value(word), 'f', 2)) +
                                      u'%',
                                  span, isPaidAt(text, start) || isPricedAfter(text, wordEnd), true};
                    scan.found.figures.append(figure);
                    scan.taken.append(span);
                }
                at = wordEnd;
                continue;
            }
        }
        const auto lowerAt = [&](qsizetype from, qsizetype* wordEnd) {
            return wordAfter(text, from, wordEnd).toLower();
        };
        const auto numberOf = [&](const QString& word) -> qint64 {
            if (values.contains(word))
                return values.value(word);
            return lexicon::numberWord(word);
        };
        qint64 total = 0;
        qint64 current = 0;
        bool any = false;
        bool scale = false;
        bool grand = false;
        QString alternate; // "two fifty": 250, or 2.50
        std::optional<QString> currency;
        qsizetype end = start;
        qsizetype cursor = start;
        int words = 0;
        qint64 lastValue = -1;
        for (;;) {
            qsizetype wordEnd = cursor;
            const QString word = lowerAt(cursor, &wordEnd);
            if (word.isEmpty())
                break;
            // Past a trillion it is no amount anyone writes out.
            if (total > 1'000'000'000'000 || current > 1'000'000'000'000)
                break;
            // Short French words inside a hyphenated number, which alone are words of other
            // languages: "quatre-vingt-dix", "soixante-six".
            static const QHash<QString, qint64> hyphenated{{u"dix"_s, 10}, {u"six"_s, 6},  {u"sept"_s, 7},
                                                           {u"huit"_s, 8}, {u"neuf"_s, 9}, {u"deux"_s, 2},
                                                           {u"onze"_s, 11}};
            const bool afterHyphen = any && cursor > 0 && text[cursor - 1] == u'-';
            const qint64 value =
                afterHyphen && hyphenated.contains(word) ? hyphenated.value(word) : numberOf(word);
            if (any && (word == u"vingt"_s || word == u"vingts"_s) && lastValue == 4 && current % 100 == 4) {
                // "quatre-vingt": four twenties.
                current += 4 * 20 - 4;
                end = wordEnd;
                lastValue = 20;
            } else if ((word == u"a"_s || word == u"an"_s) && !any && words == 0) {
                // "a hundred", "a grand", "a couple grand", "a dollar fifty"
            } else if ((word == u"couple"_s || word == u"few"_s) && !any) {
                qsizetype scaleEnd = wordEnd;
                QString following = lowerAt(wordEnd, &scaleEnd);
                if (following == u"of"_s)
                    following = lowerAt(scaleEnd, &scaleEnd);
                if (!lexicon::isScaleWord(following) && following != u"grand"_s)
                    break;
                current = word == u"couple"_s ? 2 : 3;
                any = true;
                end = wordEnd;
                if (lowerAt(wordEnd, nullptr) == u"of"_s)
                    lowerAt(wordEnd, &wordEnd);
            } else if (word == u"grand"_s) {
                if (words == 0)
                    break;
                total += std::max<qint64>(current, 1) * 1000;
                current = 0;
                scale = grand = any = true;
                end = wordEnd;
            } else if (value >= 0 && lexicon::isScaleWord(word) && (value == 100 || value >= 1000)) {
                // A scale of another language alone is a word of this one ("a 6 mil barrier"),
                // unless a currency is written with it: "mil dólares", "mille euros", "USD tausend".
                qsizetype currencyStart = 0;
                // A line end may stand between a sign and its scale ("$\nmille").
                qsizetype before = start;
                while (before > 0 && (text[before - 1] == u' ' || text[before - 1] == u'\n'))
                    --before;
                if (!any && !values.contains(word) && word != u"hundred"_s && word != u"thousand"_s &&
                    word != u"million"_s && !currencyWordAt(text, wordEnd, true) &&
                    pastScaleJoiner(text, wordEnd) == wordEnd &&
                    !lexicon::currencyBefore(text, before, &currencyStart))
                    break;
                if (value == 100)
                    current = std::max<qint64>(current, 1) * 100;
                else {
                    total += std::max<qint64>(current, 1) * value;
                    current = 0;
                }
                scale = any = true;
                end = wordEnd;
            } else if (value >= 0) {
                // "two fifty", "twelve fifty": hundreds, or units and cents, left unsaid.
                if (any && lastValue >= 1 && lastValue <= 99 && value >= 10 && value <= 99 &&
                    current == lastValue && alternate.isEmpty() &&
                    !(lastValue >= 20 && lastValue % 10 == 0 && value < 10)) {
                    alternate = normalizedNumber(QString::number(total + lastValue + value / 100.0, 'f', 2));
                    current = current * 100 + value;
                } else {
                    current += value;
                }
                any = true;
                end = wordEnd;
                lastValue = value;
            } else if (any &&
                       (word == u"and"_s || word == u"y"_s || word == u"et"_s || word == u"und"_s ||
                        word == u"e"_s || word == u"i"_s) &&
                       numberOf(lowerAt(wordEnd, nullptr)) >= 0) {
                // "two hundred and fifty", "veinte y cinco"
            } else if (!any && words <= 1 && !currency) {
                // "a dollar fifty", "one euro twenty"
                const std::optional<lexicon::CurrencyMatch> named = currencyWordAt(text, cursor, true);
                qsizetype centsEnd = 0;
                const qint64 cents = named ? numberOf(lowerAt(named->end, &centsEnd)) : -1;
                if (!named || cents < 1 || cents > 99 || words != 1)
                    break;
                currency = named->currency;
                total = 1;
                alternate.clear();
                current = 0;
                any = true;
                const QString value = normalizedNumber(QString::number(1 + cents / 100.0, 'f', 2));
                Amount amount{value, *currency, {}, {start, centsEnd}, true};
                readRateInWords(text, amount);
                if (!scan.isTaken(amount.span)) {
                    scan.found.amounts.append(amount);
                    scan.taken.append(amount.span);
                }
                end = amount.span.end;
                break;
            } else {
                break;
            }
            ++words;
            cursor = wordEnd;
            if (cursor < text.size() && text[cursor] == u'-')
                ++cursor;
            if (grand)
                break;
        }
        if (currency) {
            at = std::max(end, next);
            continue;
        }
        if (!any) {
            at = next;
            continue;
        }
        const QString value = QString::number(total + current);
        qsizetype followingStart = end;
        if (followingStart < text.size() && text[followingStart] == u'-')
            ++followingStart;
        qsizetype after = followingStart;
        const QString following = wordAfter(text, followingStart, &after);
        const QString followingLower = following.toLower();
        const Span bare{start, end};
        if (scan.isTaken(bare)) {
            at = end;
            continue;
        }
        qsizetype sign = end;
        while (sign < text.size() && text[sign] == u' ')
            ++sign;
        const auto take = [&](auto& into, auto finding, const Span& span) {
            into.append(finding);
            scan.taken.append(span);
        };
        // "por ciento", "pour cent", "per cento"
        qsizetype centEnd = after;
        const QString centWord = lowerAt(after, &centEnd);
        const bool percentPhrase =
            (followingLower == u"por"_s && centWord == u"ciento"_s) ||
            (followingLower == u"pour"_s && centWord == u"cent"_s) ||
            (followingLower == u"per"_s && (centWord == u"cento"_s || centWord == u"cent"_s));
        if (isPercentWord(followingLower) || (sign < text.size() && text[sign] == u'%')) {
            const Span span{start, followingLower.isEmpty() ? sign + 1 : after};
            take(scan.found.percentages, Percentage{value, span, true}, span);
        } else if (percentPhrase) {
            const Span span{start, centEnd};
            take(scan.found.percentages, Percentage{value, span, true}, span);
        } else if (const std::optional<lexicon::CurrencyMatch> named =
                       grand ? std::optional<lexicon::CurrencyMatch>(lexicon::CurrencyMatch{QString(), end})
                             : currencyWordAt(text, scale ? pastScaleJoiner(text, end) : end, true)) {
            const qsizetype amountEnd = named->end;
            Amount amount{value, named->currency, {}, {start, amountEnd}, true};
            amount.alternate = alternate;
            readRateInWords(text, amount);
            take(scan.found.amounts, amount, amount.span);
            after = amount.span.end;
        } else if (const std::optional<Unit> unit =
                       (followingLower == u"a"_s || followingLower == u"an"_s || followingLower == u"per"_s ||
                        followingLower == u"each"_s || followingLower == u"le"_s ||
                        followingLower == u"la"_s || followingLower == u"por"_s ||
                        followingLower == u"pro"_s || followingLower == u"par"_s)
                           ? unitAt(text, after)
                           : std::nullopt;
                   unit && unit->known) {
            // "forty an hour", "two fifty a square foot": a rate with its currency left unsaid.
            Amount amount{value, {}, unit->name, {start, unit->end}, true};
            amount.alternate = alternate;
            take(scan.found.amounts, amount, amount.span);
            after = unit->end;
        } else if (total + current <= 24 && alternate.isEmpty() && !isCountedAt(text, end) &&
                   isTimeCue(wordBefore(text, start))) {
            // "at six": a time, written out.
            Figure figure{Figure::Kind::time, value, bare, false, true};
            take(scan.found.figures, figure, bare);
        } else if (!isCountedAt(text, end) && (isPricedAt(text, start) || isPricedAfter(text, end))) {
            Figure figure{Figure::Kind::untyped, value, bare, true, true};
            figure.alternate = alternate;
            take(scan.found.figures, figure, bare);
        } else {
            // Every number in words is a figure to ground, a count or not: "two coats", "one crew".
            Figure figure{isCountedAt(text, end) ? Figure::Kind::count : Figure::Kind::untyped, value, bare,
                          false, true};
            figure.alternate = alternate;
            describe(text, figure, end);
            take(scan.found.figures, figure, bare);
        }
        at = std::max(after, next);
    }
}

// A currency name after a token that is a number nobody types ("1e3 dollars", "0x75 dollars",
// "1. dollars" from "⒈", "M dollars" from "Ⅿ", "XII euros"): the reader cannot type its value,
// so it is an unknown figure beside money, held unless the business wrote the same.
bool isRomanNumeral(QStringView token) {
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) {
        return c == u'I' || c == u'V' || c == u'X' || c == u'L' || c == u'C' || c == u'D' || c == u'M';
    });
}

void untypedBeforeCurrencyRule(Scan& scan) {
    const QString& text = scan.text;
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (text[at - 1] != u' ' || !isLetter(text[at]))
            continue;
        const std::optional<lexicon::CurrencyMatch> currency = currencyWordAt(text, at, true);
        if (!currency)
            continue;
        qsizetype tokenEnd = at - 1;
        qsizetype tokenStart = tokenEnd;
        while (tokenStart > 0 && !text[tokenStart - 1].isSpace())
            --tokenStart;
        const QStringView token = QStringView(text).mid(tokenStart, tokenEnd - tokenStart);
        const bool numeric = std::any_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
        if (!numeric && !isRomanNumeral(token))
            continue;
        const Span span{tokenStart, currency->end};
        const bool read = std::any_of(scan.found.amounts.begin(), scan.found.amounts.end(),
                                      [&](const Amount& amount) { return amount.span.overlaps(span); });
        if (read)
            continue;
        scan.found.figures.append({Figure::Kind::untyped, token.toString().toLower(), span, true});
        scan.taken.append(span);
        at = currency->end;
    }
}

struct Rule {
    const char* name;
    void (*find)(Scan&);
};

// What no rule before read is still a figure: digits of any script, glued to letters or not, a
// number word or a fraction word alone, a Chinese or Japanese numeral outside the words that say
// no figure. Each is untyped, so it goes out only if the same figure stands in the grounds.
void leftoverRule(Scan& scan) {
    const QString& text = scan.text;
    // Only the findings count: a span a rule took without a finding ("30" of "9:30") is read here.
    QList<Span> read;
    const auto add = [&](const auto& list) {
        for (const auto& finding : list)
            read.append(finding.span);
    };
    add(scan.found.links);
    add(scan.found.amounts);
    add(scan.found.percentages);
    add(scan.found.contacts);
    add(scan.found.figures);
    // The word a figure is written with is read with it; one that is a number word too ("6 mil",
    // "3 połowę") is part of its figure.
    for (Figure& figure : scan.found.figures) {
        if (figure.noun.isEmpty())
            continue;
        qsizetype at = figure.span.end;
        while (at < text.size() && (text[at] == u' ' || text[at] == u'-'))
            ++at;
        if (QStringView(text).mid(at, figure.noun.size()).compare(figure.noun, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype end = at + figure.noun.size();
        while (end < text.size() && text[end].isLetter() && text[end].unicode() < 0x3000)
            ++end;
        const QString word = text.mid(at, end - at).toLower();
        if (lexicon::numberPart(word) >= 0 || !vocabulary::fractionShare(word).isEmpty())
            figure.span.end = end;
        read.append({at, end});
    }
    const auto isRead = [&](const Span& span) {
        return std::any_of(read.begin(), read.end(), [&](const Span& r) { return r.overlaps(span); });
    };
    bool lastWordRead = false; // the word before is a number word read as a figure
    qsizetype i = 0;
    while (i < text.size()) {
        if (digitWidthAt(text, i)) {
            qsizetype end = i;
            QString digits;
            while (const qsizetype w = digitWidthAt(text, end)) {
                const char32_t c =
                    w == 2 ? QChar::surrogateToUcs4(text[end], text[end + 1]) : text[end].unicode();
                digits.append(QChar(u'0' + QChar::digitValue(c)));
                end += w;
            }
            const Span span{i, end};
            if (isRead(span)) {
                i = end;
                continue;
            }
            // The minutes of a time read before them ("9:30", "7 h 30", "16h30") are its own:
            // the time is then the hour and the minutes.
            Figure* time = nullptr;
            if (digits.size() == 2) {
                for (Figure& figure : scan.found.figures) {
                    if (figure.kind != Figure::Kind::time || figure.span.end > i || i - figure.span.end > 3)
                        continue;
                    const QString gap = text.mid(figure.span.end, i - figure.span.end).toLower();
                    if (!gap.isEmpty() && std::all_of(gap.begin(), gap.end(), [](QChar c) {
                            return c == u':' || c == u'.' || c == u'h' || c == u' ';
                        }))
                        time = &figure;
                }
            }
            if (time) {
                time->span.end = end;
                if (digits != u"00"_s && !time->value.contains(u'.'))
                    time->value += u'.' + digits;
                i = end;
                continue;
            }
            // The power of a unit: "m²" and "ft²" are "m2" and "ft2" in the view.
            qsizetype letters = i;
            while (letters > 0 && text[letters - 1].isLetter())
                --letters;
            if (letters < i && (digits == u"2"_s || digits == u"3"_s) &&
                (vocabulary::isPhysicalUnit(text.mid(letters, end - letters).toLower()) ||
                 vocabulary::isPhysicalUnit(text.mid(letters, i - letters).toLower()))) {
                i = end;
                continue;
            }
            scan.found.figures.append({Figure::Kind::untyped, normalizedNumber(digits), span});
            i = end;
            continue;
        }
        const std::optional<lexicon::CjkNumeral> numeral = lexicon::cjkNumeral(text[i]);
        if ((numeral && numeral->kind != lexicon::CjkNumeral::Kind::point) || text[i] == u'\u534A') {
            const Span span{i, i + 1};
            if (!isRead(span) && !vocabulary::inNumeralWord(text, i)) {
                const QString value = numeral ? QString::number(numeral->value) : u"50%"_s;
                scan.found.figures.append({Figure::Kind::untyped, value, span});
            }
            ++i;
            continue;
        }
        // Ideographs other than numerals are no number words.
        if (numeral || text[i].unicode() >= 0x3000) {
            ++i;
            continue;
        }
        // A word starts after a non-letter or after an ideograph: "元половину".
        if (text[i].isLetter() && (i == 0 || !text[i - 1].isLetter() || text[i - 1].unicode() >= 0x3000)) {
            qsizetype end = i;
            while (end < text.size() && (text[end].isLetter() || text[end].isMark()) &&
                   text[end].unicode() < 0x3000)
                ++end;
            const Span span{i, end};
            const QString word = text.mid(i, end - i).toLower();
            qsizetype beforeStart = i;
            const QString before = wordBefore(text, i, &beforeStart).toLower();
            bool taken = false;
            if (!isRead(span)) {
                const std::optional<vocabulary::ShortNumber> shortWord = vocabulary::shortNumber(word);
                if (const qint64 value = lexicon::numberPart(word); value >= 0) {
                    scan.found.figures.append(
                        {Figure::Kind::untyped, QString::number(value), span, false, true});
                    taken = true;
                } else if (const QString share = vocabulary::fractionShare(word); !share.isEmpty()) {
                    scan.found.figures.append({Figure::Kind::untyped, share + u'%', span, false, true});
                    taken = true;
                } else if (shortWord && !shortWord->percentWord.isEmpty() &&
                           before == shortWord->percentWord) {
                    // "yüzde on", "yüzde on beş": a share written before its number, tens and units.
                    qint64 share = shortWord->value;
                    qsizetype shareEnd = end;
                    qsizetype unitsEnd = end;
                    const QString units = wordAfter(text, end, &unitsEnd).toLower();
                    const std::optional<vocabulary::ShortNumber> shortUnits = vocabulary::shortNumber(units);
                    const qint64 unitsValue = shortUnits ? shortUnits->value : lexicon::numberPart(units);
                    if (share % 10 == 0 && unitsValue > 0 && unitsValue < 10) {
                        share += unitsValue;
                        shareEnd = unitsEnd;
                    }
                    scan.found.percentages.append(
                        Percentage{QString::number(share), {beforeStart, shareEnd}, true});
                    read.append({beforeStart, shareEnd});
                    taken = true;
                } else if (shortWord &&
                           (lastWordRead || lexicon::numberPart(wordAfter(text, end).toLower()) >= 0)) {
                    // "on sekiz", "yüzde on beş": beside another number word.
                    scan.found.figures.append(
                        {Figure::Kind::untyped, QString::number(shortWord->value), span, false, true});
                    taken = true;
                }
            }
            lastWordRead = taken || (isRead(span) && lexicon::numberPart(word) >= 0);
            i = std::max(end, i + 1);
            continue;
        }
        // Only blanks and hyphens keep two number words together.
        if (text[i] != u' ' && text[i] != u'-')
            lastWordRead = false;
        ++i;
    }
}

// In order: later rules leave alone what earlier ones took.
const QList<Rule>& rules() {
    static const QList<Rule> table{
        {"e-mail address", emailRule},
        {"spelled address", spelledAddressRule},
        {"link", linkRule},
        {"handle", handleRule},
        {"payment account", paymentRule},
        {"messaging account", messagingRule},
        {"bank account", ibanRule},
        {"phone number", phoneRule},
        {"street address", addressRule},
        {"date", dateRule},
        {"number", numberRule},
        {"phone number in words", spelledPhoneRule},
        {"number in words", wordNumberRule},
        {"untyped number beside a currency", untypedBeforeCurrencyRule},
        {"any figure left", leftoverRule},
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
    // A browser resolves "/quote/../admin" to "/admin" before it asks for it.
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
    return LinkParts{url.scheme().toLower(), host, url.port(), path, hasUser};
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
    // The playbook's list, parsed once while it stays the same on this thread.
    thread_local QList<QString> lastList;
    thread_local QList<std::optional<LinkParts>> lastParts;
    if (lastList != allowedURLs || lastParts.size() != allowedURLs.size()) {
        lastParts.clear();
        for (const QString& entry : allowedURLs)
            lastParts.append(linkParts(entry));
        lastList = allowedURLs;
    }
    return std::any_of(lastParts.begin(), lastParts.end(), [&](const std::optional<LinkParts>& allowed) {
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

namespace {

// The rules `readLinks` runs: the first of the table.
constexpr qsizetype linkRuleCount = 3;

Findings findingsFrom(Scan scan, qsizetype firstRule) {
    const QList<Rule>& table = rules();
    for (qsizetype i = firstRule; i < table.size(); ++i)
        table[i].find(scan);
    const auto byStart = [](const auto& a, const auto& b) { return a.span.start < b.span.start; };
    for (Amount& amount : scan.found.amounts)
        amount.kind = moneyKindAt(scan.text, amount.span);
    for (Percentage& share : scan.found.percentages)
        share.kind = moneyKindAt(scan.text, share.span);
    std::stable_sort(scan.found.amounts.begin(), scan.found.amounts.end(), byStart);
    std::stable_sort(scan.found.percentages.begin(), scan.found.percentages.end(), byStart);
    std::stable_sort(scan.found.contacts.begin(), scan.found.contacts.end(), byStart);
    std::stable_sort(scan.found.links.begin(), scan.found.links.end(), byStart);
    return scan.found;
}

} // namespace

QString moneyKindAt(const QString& viewText, Span span) {
    const Span clause = clauseOf(viewText, span);
    // The figure's own words count: "八折" is a discount, "20% off" one too.
    const QString lower = viewText.mid(clause.start, clause.end - clause.start).toLower();
    return vocabulary::moneyKindIn(lower, span.start - clause.start);
}

Findings findingsOf(const View& view, const Context& context) {
    return findingsFrom({view.text(), context, {}, {}}, 0);
}

Findings findingsOf(const View& view, const Context& context, LinkReading links) {
    return findingsFrom({view.text(), context, std::move(links.found), std::move(links.taken)},
                        linkRuleCount);
}

LinkReading readLinks(const View& view) {
    const Context context;
    Scan scan{view.text(), context, {}, {}};
    for (qsizetype i = 0; i < linkRuleCount; ++i)
        rules()[i].find(scan);
    // Sorted as the links alone are wanted; the findings sort them again, stably, to the same order.
    std::stable_sort(scan.found.links.begin(), scan.found.links.end(),
                     [](const Link& a, const Link& b) { return a.span.start < b.span.start; });
    return {std::move(scan.found), std::move(scan.taken)};
}

QList<Link> linksOf(const View& view) {
    return readLinks(view).found.links;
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

namespace {

// A unit a sum of one stands for: "$95 per visit" is what one visit costs. "Each" is a rate: "$12
// each" is no price of a whole.
bool isOneOff(const QString& unit) {
    return unit == u"visit"_s || unit == u"job"_s;
}

bool sameValue(const QString& value, const QString& alternate, const QString& other,
               const QString& otherAlternate) {
    return value == other || (!alternate.isEmpty() && alternate == other) ||
           (!otherAlternate.isEmpty() && (otherAlternate == value || otherAlternate == alternate));
}

} // namespace

bool kindsAgree(const QString& given, const QString& kind) {
    if (kind.isEmpty() || kind == given)
        return true;
    // A fee, a minimum or a total restates a plain price; a discount or a deposit is an offer of
    // its own that only the same offer grounds.
    return given.isEmpty() && kind != u"discount"_s && kind != u"deposit"_s;
}

bool agrees(const Amount& given, const Amount& amount) {
    if (!sameValue(amount.value, amount.alternate, given.value, given.alternate))
        return false;
    const bool currencies = lexicon::currenciesAgree(given.currency, amount.currency);
    const bool units = given.unit == amount.unit || (amount.unit.isEmpty() && isOneOff(given.unit));
    return currencies && units && kindsAgree(given.kind, amount.kind);
}

bool keepsMoney(const Findings& given, const Findings& reworded) {
    for (const Amount& amount : reworded.amounts) {
        const bool kept = std::any_of(given.amounts.begin(), given.amounts.end(), [&](const Amount& other) {
            // The gate's rule, a currency written where the rules wrote one, and the very unit: a
            // rewording never drops a rate's unit ("$95 per visit" is not "$95").
            return agrees(other, amount) && other.currency.isEmpty() == amount.currency.isEmpty() &&
                   other.unit == amount.unit;
        });
        if (!kept)
            return false;
    }
    for (const Percentage& share : reworded.percentages) {
        const bool kept =
            std::any_of(given.percentages.begin(), given.percentages.end(), [&](const Percentage& other) {
                return other.value == share.value && kindsAgree(other.kind, share.kind);
            });
        if (!kept)
            return false;
    }
    // Every other figure too, a measure in a physical unit aside: an untyped number only as an
    // untyped one, a date or a time only where the given text has its value as a date, a time or
    // an amount (the rules' "from 9 to 14 dollars" reads "from 9" alone as a time).
    for (const Figure& figure : reworded.figures) {
        if (figure.physical)
            continue;
        const bool kept = std::any_of(given.figures.begin(), given.figures.end(), [&](const Figure& other) {
            if (other.value != figure.value)
                return false;
            if (figure.kind == Figure::Kind::untyped)
                return other.kind == Figure::Kind::untyped;
            return true;
        });
        const bool asAmount = figure.kind != Figure::Kind::untyped &&
                              std::any_of(given.amounts.begin(), given.amounts.end(),
                                          [&](const Amount& other) { return other.value == figure.value; });
        if (!kept && !asAmount)
            return false;
    }
    return true;
}

QList<QString> valuesOf(const Findings& findings) {
    QList<QString> values;
    const auto written = [](const QString& value, bool inWords) {
        return inWords ? value + u" in words"_s : value;
    };
    for (const Amount& amount : findings.amounts)
        values.append(written(amount.value, amount.inWords));
    for (const Percentage& share : findings.percentages)
        values.append(written(share.value, share.inWords));
    for (const Figure& figure : findings.figures)
        values.append(written(figure.value, figure.inWords));
    for (const Contact& contact : findings.contacts) {
        if (contact.kind == Contact::Kind::phone)
            values.append(contact.value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

QString withMoneyMasked(const QString& text, const QString& marker) {
    const View view(text);
    const Findings found = findingsOf(view, {});
    QList<Span> spans;
    for (const Amount& amount : found.amounts)
        spans.append(view.originalSpan(amount.span));
    for (const Percentage& share : found.percentages)
        spans.append(view.originalSpan(share.span));
    for (const Figure& figure : found.figures) {
        if (figure.kind == Figure::Kind::untyped)
            spans.append(view.originalSpan(figure.span));
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start > b.start; });
    QString out = text;
    qsizetype limit = out.size();
    for (const Span& span : spans) {
        if (span.end > limit)
            continue;
        out.replace(span.start, span.end - span.start, marker);
        limit = span.start;
    }
    return out;
}

} // namespace orvane::gate
