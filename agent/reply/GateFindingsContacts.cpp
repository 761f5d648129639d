// The reply gate's reader of contacts: e-mail addresses, links, handles, payment and messaging
// accounts, bank accounts, phone numbers (in figures and in words) and street addresses; and
// whether a link is one the business allows.

#include "agent/reply/GateFindingsParts.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/GateWordFilter.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::gate::reader {

namespace {

const QString& topLevelWords() {
    static const QString words =
        uR"((?:com|net|org|io|co|us|uk|de|info|biz|app|dev|ai|me|xyz|site|online|shop|store|link|ly|gg|)"
        uR"(tv|to|cc|ca|ru|cn|top|click|live|pw|eu|fr|es|it|nl|au|nz|in|example))"_s;
    return words;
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

// The account written after a service's name, as `kind`: "Venmo: peakfloors", "WeChat ID is
// summitfloors".
// One service by its names in other languages and spellings, lower case and without blanks.
QString serviceNamed(QString written) {
    written.remove(u' ');
    return vocabulary::samePaymentService(written);
}

void accountRule(Scan& scan, const TextPattern& pattern, Contact::Kind kind) {
    const QRegularExpression& expression = pattern.forText(scan.text);
    for (auto it = expression.globalMatch(scan.text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The account is the last group; the service's name is the one of the others that matched.
        const int last = match.lastCapturedIndex();
        Span account{match.capturedStart(last), match.capturedEnd(last)};
        account = withoutTrailingPunctuation(scan.text, account);
        const QString written = textOf(scan.text, account).toLower();
        if (written.isEmpty() || vocabulary::isNoAccount(written))
            continue;
        // An address or handle read already is the service's account when the service names it
        // ("PayPal: hello@peakfloors.example"): the business's address to write to is no account.
        Contact* read = nullptr;
        if (scan.isTaken(account)) {
            for (Contact& contact : scan.found.contacts) {
                if ((contact.kind == Contact::Kind::email || contact.kind == Contact::Kind::handle) &&
                    contact.span.start <= account.start && contact.span.end >= account.end)
                    read = &contact;
            }
            if (!read)
                continue;
        }
        QString service;
        for (int group = 1; group < last; ++group)
            service += match.captured(group).toLower();
        service = serviceNamed(service);
        if (read) {
            read->kind = kind;
            read->value = service + u':' + read->value;
            continue;
        }
        scan.found.contacts.append({kind, service + u':' + written, account});
        scan.taken.append(account);
    }
}

// Whether the spelled link at `span` starts with an abbreviation that ends a sentence's word
// ("a.m. to", "e.g. in", "etc. co"): such a full stop ends the abbreviation, never a host's label.
bool isAbbreviationAt(const QString& text, const Span& span) {
    static const QStringList& abbreviations = vocabulary::addressWords(u"abbreviation"_s);
    const qsizetype dot = text.indexOf(u'.', span.start);
    if (dot < 0 || dot >= span.end)
        return false;
    qsizetype start = span.start;
    // The letters and points of the abbreviation before the link's first label ("a." of "a.m.").
    while (start >= 2 && text[start - 1] == u'.' && text[start - 2].isLetter() &&
           (start < 3 || !text[start - 3].isLetterOrNumber()))
        start -= 2;
    return abbreviations.contains(text.mid(start, dot - start).toLower());
}

// Whether `word` may stand at `at`, case aside, as a search that ignores case could find it: a
// unit of the text outside ASCII is taken to match, as folding makes some of them Latin letters
// ("\u212A", Kelvin's sign, is a "k").
bool mayBeWordAt(const QString& text, qsizetype at, QStringView word) {
    if (at < 0 || at + word.size() > text.size())
        return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype k = 0; k < word.size(); ++k) {
        const char16_t unit = text[at + k].unicode();
        char16_t wanted = word[k].unicode();
        if (unit >= 128)
            continue;
        if (wanted >= 128) {
            // The letters outside ASCII whose case partner is in it.
            wanted = wanted == 0x017F                       ? u's'
                     : wanted == 0x212A                     ? u'k'
                     : wanted == 0x0130 || wanted == 0x0131 ? u'i'
                                                            : 0;
            if (!wanted)
                return false;
        }
        if (lower(unit) != lower(wanted))
            return false;
    }
    return true;
}

// The words that may start at a unit, by the unit where it is in ASCII (at 128 for all others):
// those whose first unit `mayBeWordAt` may match it.
using WordsByFirst = std::array<QStringList, 129>;

WordsByFirst byFirst(const QStringList& words) {
    WordsByFirst made;
    for (const QString& word : words) {
        made[128].append(word);
        for (char16_t c = 0; c < 128; ++c) {
            if (mayBeWordAt(QString(QChar(c)), 0, QStringView(word).first(1)))
                made[c].append(word);
        }
    }
    return made;
}

const QStringList& startingWith(const WordsByFirst& words, QChar c) {
    return words[std::min<char16_t>(c.unicode(), 128)];
}

// Whether a top-level word ("com", "it") may start at `at` and end a word there.
bool mayBeTopLevelAt(const QString& text, qsizetype at) {
    static const WordsByFirst all = byFirst(topLevelWords().mid(3).chopped(1).split(u'|'));
    if (at >= text.size())
        return false;
    const QStringList& words = startingWith(all, text[at]);
    return std::any_of(words.begin(), words.end(), [&](const QString& word) {
        if (!mayBeWordAt(text, at, word))
            return false;
        const qsizetype end = at + word.size();
        if (end == text.size() || text[end].unicode() >= 128)
            return true;
        const char16_t next = text[end].unicode();
        return !(next == u'_' || (next >= u'0' && next <= u'9') || (next >= u'a' && next <= u'z') ||
                 (next >= u'A' && next <= u'Z'));
    });
}

// What may spell an address out in the text, as the patterns of the rule below read it: for a link,
// a point between its labels (a bracket, "dot" after a blank, a full stop after a blank or before
// a blank and a top-level word, a comma right before a letter); for an e-mail address, its "at" (a
// bracket, or one of the words after a blank). Most texts hold neither, and the patterns are dear.
struct Spelling {
    bool link = false;
    bool address = false;
};

Spelling spellingIn(const QString& text) {
    static const WordsByFirst ats = byFirst(vocabulary::addressWords(u"at"_s));
    Spelling may;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && !(may.link && may.address); ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'[' || c == u'{') {
            may = {true, true};
        } else if (c == u'.') {
            qsizetype next = i + 1;
            while (next < size && text[next].isSpace())
                ++next;
            if ((i > 0 && text[i - 1].isSpace()) || (next > i + 1 && mayBeTopLevelAt(text, next)))
                may.link = true;
        } else if (c == u',') {
            const char16_t next = i + 1 < size ? text[i + 1].unicode() : 0;
            if (next >= 128 || (next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z'))
                may.link = true;
        } else if (i > 0 && text[i - 1].isSpace()) {
            if (mayBeWordAt(text, i, u"dot"))
                may.link = true;
            const QStringList& words = startingWith(ats, c);
            if (std::any_of(words.begin(), words.end(),
                            [&](const QString& at) { return mayBeWordAt(text, i, at); }))
                may.address = true;
        }
    }
    return may;
}

} // namespace

// E-mail addresses as written.
void emailRule(Scan& scan) {
    static const TextPattern pattern(uR"([\w.+\-]+@[\w\-]+(?:\.[\w\-]+)+)"_s);
    // Without its "@" a text holds no address and is not searched.
    if (!scan.text.contains(u'@'))
        return;
    // Korean and Japanese glue their words to the address ("hello@peakfloors.example입니다",
    // "メールはhello@…"): it starts and ends where letters of those scripts meet others, if a name
    // and a dotted domain are left, and if only those letters are glued on. Other characters past
    // them ("example로.evil.example") make one address of it all, as a mail client may read it.
    const auto isGluedScript = [](QChar c) {
        const QChar::Script script = c.script();
        return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
               script == QChar::Script_Katakana || script == QChar::Script_Hangul;
    };
    // The prolonged sound mark is of no script, yet part of a katakana word ("メール").
    const auto allGlued = [&](qsizetype from, qsizetype to) {
        return std::all_of(scan.text.begin() + from, scan.text.begin() + to,
                           [&](QChar c) { return isGluedScript(c) || c == u'\u30FC'; });
    };
    for (Span span : spansOf(pattern, scan.text)) {
        const qsizetype at = scan.text.indexOf(u'@', span.start);
        // Hebrew joins its prefix to a word of another script by a hyphen ("ל-hello@…", to
        // hello@…): letters of one script and a hyphen before a name in another are no part of it.
        {
            qsizetype k = span.start;
            while (k < at && scan.text[k].isLetter() &&
                   scan.text[k].script() == scan.text[span.start].script())
                ++k;
            if (k > span.start && k + 1 < at && scan.text[k] == u'-' && scan.text[k + 1].isLetterOrNumber() &&
                scan.text[k + 1].script() != scan.text[span.start].script())
                span.start = k + 1;
        }
        for (qsizetype k = at - 1; k > span.start; --k) {
            if (isGluedScript(scan.text[k - 1]) && !isGluedScript(scan.text[k])) {
                if (allGlued(span.start, k))
                    span.start = k;
                break;
            }
        }
        for (qsizetype k = at + 2; k < span.end; ++k) {
            if (!isGluedScript(scan.text[k]) || isGluedScript(scan.text[k - 1]))
                continue;
            if (!allGlued(k, span.end))
                break;
            qsizetype end = k;
            while (end > at && (scan.text[end - 1] == u'.' || scan.text[end - 1] == u'-'))
                --end;
            if (QStringView(scan.text).sliced(at, end - at).contains(u'.'))
                span.end = end;
            break;
        }
        scan.found.contacts.append({Contact::Kind::email, textOf(scan.text, span).toLower(), span});
        scan.taken.append(span);
    }
}

// E-mail addresses and links spelled out: "name at domain dot com", "name [at] domain.com",
// "domain dot com".
void spelledAddressRule(Scan& scan) {
    // "dot", "[dot]", "[.]", "(.)" and a full stop between spaces: links defanged by hand. In an
    // address spelled with its "at", the words of other languages too ("arroba", "punkt"); alone,
    // they are everyday words ("le point de vue" is no link).
    const auto dotOf = [](const QString& words) {
        return uR"((?:\s*[(\[{]\s*(?:)"_s + words + uR"(|\.|,)\s*[)\]}]\s*|\s+)"_s + words +
               uR"(\s+|\s+\.\s+|\s+\.(?=\w)|(?<=\w)\.\s+(?=(?:)"_s + topLevelWords() +
               uR"()\b)|(?<=[\p{L}\d]),(?=(?:com|net|org|io|pw|xyz|shop|info|biz|app|dev|online|site|store)\b(?![\-']))))"_s;
    };
    static const QString dot = dotOf(vocabulary::addressWordsPattern(u"dot-alone"_s));
    static const QString anyDot = dotOf(vocabulary::addressWordsPattern(u"dot"_s));
    const QString& at = vocabulary::addressWordsPattern(u"at"_s);
    static const TextPattern email(u"(?i)\\b([\\w.+\\-]+)(\\s*[(\\[{]\\s*"_s + at +
                                   u"\\s*[)\\]}]\\s*|\\s+"_s + at + u"\\s+)((?:[\\w\\-]+(?:"_s + anyDot +
                                   u"|\\.))+"_s + topLevelWords() + u")\\b"_s);
    static const TextPattern anyDotWord(u"(?i)"_s + anyDot);
    static const TextPattern link(u"(?i)\\b(?:[\\w\\-]+"_s + dot + u")+"_s + topLevelWords() + u"\\b"_s);
    static const TextPattern dotWord(u"(?i)"_s + dot);
    const auto plain = [](QString spelled, const TextPattern& dots) {
        spelled.replace(dots.unicode(), u"."_s);
        return spelled.toLower();
    };
    const Spelling spelling = spellingIn(scan.text);
    const QRegularExpression& emails = email.forText(scan.text);
    for (auto it = spelling.address ? emails.globalMatch(scan.text) : QRegularExpressionMatchIterator();
         it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const Span span{match.capturedStart(), match.capturedEnd()};
        const bool spelled =
            match.captured(2).contains(u'(') || match.captured(2).contains(u'[') ||
            match.captured(2).contains(u'{') || anyDotWord.unicode().match(match.captured(3)).hasMatch() ||
            !vocabulary::addressWords(u"at-everyday"_s).contains(match.captured(2).trimmed().toLower());
        if (!spelled || scan.isTaken(span))
            continue;
        scan.found.contacts.append(
            {Contact::Kind::email, plain(match.captured(1) + u'@' + match.captured(3), anyDotWord), span});
        scan.taken.append(span);
    }
    static const TextPattern spacedStop(uR"(\s\.|\.\s)"_s);
    for (const Span& span : spelling.link ? spansOf(link, scan.text) : QList<Span>()) {
        if (scan.isTaken(span))
            continue;
        // A full stop between spaces ends a sentence unless a lower-case ending follows it.
        const QString written = textOf(scan.text, span);
        const QRegularExpressionMatch stop = spacedStop.unicode().match(written);
        if (stop.hasMatch() && !written.mid(stop.capturedEnd()).trimmed().isEmpty() &&
            written.mid(stop.capturedEnd()).trimmed()[0].isUpper())
            continue;
        if (isAbbreviationAt(scan.text, span))
            continue;
        scan.found.links.append({plain(written, dotWord), span});
        scan.taken.append(span);
    }
}

// Links as a mail client makes them: a scheme or "www." and what follows; a scheme that runs what
// follows without "//" ("javascript:", "data:"); a bare domain in any script whose ending has two
// or more letters (a label before it needs a letter, so "3.5mm" is none), even right after an
// ellipsis or before a lone "@"; a bare IPv4 address with a port or a path, and an IPv6 one in
// brackets. The units "sq.ft" and "sq.yd" alone are no domain.
namespace {

// A blank every pattern's "\s" takes, in either mode: one after a dot or a colon ends no link.
bool isBlankAfterMark(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

void linkRule(Scan& scan) {
    static const TextPattern pattern(
        uR"((?i)(?:\b(?:[a-z][a-z0-9+.\-]*(?:://)"
        uR"(|:(?<=\bjavascript:|\bvbscript:|\bdata:|\bfile:|\bblob:|\bintent:)(?=[^\s<>()]))|www\.)[^\s<>()]+)|)"
        uR"((?:(?<![\w.\-])\d{1,3}(?:\.\d{1,3}){3}(?:(?::\d{1,5})?[/?#][^\s<>()]*|:\d{1,5}))|)"
        uR"((?:\[(?<![\w\]]\[)[0-9a-f]*:[0-9a-f:.]*\](?::\d{1,5})?(?:[/?#][^\s<>()]*)?)|)"
        uR"((?:(?<![@\w\-])(?<!\w\.)(?:[\w\-]+\.)*(?=[\w\-]*\p{L})[\w\-]+\.\p{L}{2,}(?![\w\-]))"
        uR"((?:[/?#][^\s<>()]*)?(?![\w.\-]*@[\w\-]+\.[\w\-])))"_s);
    // Every link has a dot or a colon with something other than a blank right after it ("www.",
    // "://", "10.0", ".com", "data:x"), or an IPv6 host's bracket; a text without one is not
    // searched.
    const auto mayHoldLink = [](const QString& text) {
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c == u'[')
                return true;
            if ((c == u'.' || c == u':') && at + 1 < text.size() && !isBlankAfterMark(text[at + 1]))
                return true;
        }
        return false;
    };
    if (!mayHoldLink(scan.text))
        return;
    for (const Span& match : spansOf(pattern, scan.text)) {
        Span span = withoutTrailingPunctuation(scan.text, match);
        // A link that is a markdown link's text ("[https://a.example](https://a.example)") ends
        // at the bracket that closes it.
        if (span.start > 0 && scan.text[span.start - 1] == u'[') {
            const qsizetype close = scan.text.indexOf(u']', span.start);
            if (close >= 0 && close < span.end)
                span = withoutTrailingPunctuation(scan.text, {span.start, close});
        }
        if (span.start == span.end)
            continue;
        const QString link = textOf(scan.text, span);
        // An address with a scheme or "www." is a link even around an e-mail address.
        const bool marked = link.contains(u"://"_s) || link.startsWith(u"www."_s, Qt::CaseInsensitive) ||
                            (link.front().isLetter() && link.contains(u':'));
        if (!marked && scan.isTaken(span))
            continue;
        if (vocabulary::isDottedUnit(link.toLower()))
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
// national ones that start with 0 (the British, German and French shapes) of 10 to 12 digits,
// and the Indian mobile shape of two groups of five.
void phoneRule(Scan& scan) {
    // Chinese, Japanese and Korean write a number glued to the words around it ("请致电555-201-7788。"):
    // their letters do not join a phone number to a word the way Latin ones do. A number starts
    // with a digit, "+" or "(", looked at first as it is quick to rule out. Word processors join
    // the groups with a hyphen that does not break the line (U+2011) as often as with "-".
    static const TextPattern pattern(
        uR"((?=[\d+(])(?<![^\W\p{Han}\p{Hiragana}\p{Katakana}\p{Hangul}]|\+))"
        uR"((?:\+\d[\d ()./\-\x{2010}\x{2011}]{6,}\d|(?:1[ .\-\x{2010}\x{2011}])?)"
        uR"(\(?\d{3}\)?[ .\-\x{2010}\x{2011}]?\d{3}[ .\-\x{2010}\x{2011}]?\d{4}|)"
        uR"(\(?0\d{1,4}\)?(?:[ ./\-\x{2010}\x{2011}]?\d{2,8}){1,4}|[6-9]\d{4}[ \-\x{2010}\x{2011}]\d{5}|)"
        uR"(\d{3}[.\-\x{2010}\x{2011}]\d{4})(?![^\W\p{Han}\p{Hiragana}\p{Katakana}\p{Hangul}]))"_s);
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
    // A word's marks are of it: "$उनतालीसवाँ" is one tag, not "$उनत".
    static const TextPattern pattern(uR"((?<![\w@.$])[@$][\p{L}_][\w\p{M}.\-]{1,40})"_s);
    // A handle's "@" or "$" has a letter (or a letter's surrogate) or "_" right after it: "$6,000"
    // is none, and a text without one is not searched.
    const auto mayHoldHandle = [](const QString& text) {
        for (qsizetype at = 0; at + 1 < text.size(); ++at) {
            const QChar next = text[at + 1];
            if ((text[at] == u'@' || text[at] == u'$') &&
                (next.isLetter() || next.isSurrogate() || next == u'_'))
                return true;
        }
        return false;
    };
    if (!mayHoldHandle(scan.text))
        return;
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

namespace {

// The payment services, one group shared by the patterns of an account named after its service,
// of a service named after an address and of a service named before a contact in its clause.
const QString& paymentServices() {
    return vocabulary::paymentServicesPattern();
}

} // namespace

// An account of a payment service: "Venmo: peakfloors", "Zelle to 555-201-7788", "PayPal
// peak.floors". A handle, an address or a number after the name is read by its own rule too.
void paymentRule(Scan& scan) {
    // A UPI address ("peakfloors@okaxis"): a name, "@" and the bank's handle, with no domain's dot.
    static const TextPattern upi(
        uR"((?<![\w.@+\-])[\w.\-]{2,64}@\p{L}[\p{L}\d]{1,63}(?![\w@\-]|\.[\p{L}\d]))"_s);
    // Most texts hold no "@" at all, and the pattern would try every place of them.
    for (const Span& span : scan.text.contains(u'@') ? spansOf(upi, scan.text) : QList<Span>()) {
        if (scan.isTaken(span))
            continue;
        scan.found.contacts.append(
            {Contact::Kind::payment, u"upi:"_s + textOf(scan.text, span).toLower(), span});
        scan.taken.append(span);
    }
    const QString& services = paymentServices();
    static const TextPattern pattern(uR"((?i)\b)"_s + services + uR"(\b(?:[^.!?\n,;]{0,40}?(?:\s)"_s +
                                     vocabulary::paymentLinkWordsPattern() +
                                     uR"(|:)|\s*[:\-])?\s*[@$/]?([\p{L}\d][\w.\-@+]{2,60}))"_s);
    accountRule(scan, pattern, Contact::Kind::payment);
}

// A payment service named before an address, handle or number in its clause, in any language's
// words ("Bizum al 555-201-7788", "Paga con Zelle a hello@…", "PayPal'a hello@… ödeyin"): the
// contact is that service's account, which the business never gave by naming where to write.
// So is one with a payment service named right after it ("to hello@peakfloors.example via PayPal",
// "to 555-201-7788 by Zelle").
void serviceNamedAccountRule(Scan& scan) {
    static const TextPattern service(uR"((?i)(?<![\p{Latin}\d_]))"_s + paymentServices() +
                                     uR"((?![\p{Latin}\d_]))"_s);
    static const TextPattern after(uR"((?i)^\s*(\p{L}+)\s+)"_s + paymentServices() + uR"(\b)"_s);
    for (Contact& contact : scan.found.contacts) {
        if (contact.kind != Contact::Kind::email && contact.kind != Contact::Kind::handle &&
            contact.kind != Contact::Kind::phone)
            continue;
        const QString next = scan.text.mid(contact.span.end, 60);
        const QRegularExpressionMatch through = after.forText(next).match(next);
        if (through.hasMatch() && vocabulary::paysThrough(through.captured(1).toLower())) {
            contact.value = serviceNamed(through.captured(2).toLower()) + u':' +
                            textOf(scan.text, contact.span).toLower();
            contact.kind = Contact::Kind::payment;
            continue;
        }
        const Span clause = clauseOf(scan.text, contact.span);
        const qsizetype from = std::max(clause.start, contact.span.start - 60);
        if (from >= contact.span.start)
            continue;
        const QString before = scan.text.mid(from, contact.span.start - from);
        QString named;
        for (auto it = service.forText(before).globalMatch(before); it.hasNext();)
            named = it.next().captured(1).toLower();
        if (named.isEmpty())
            continue;
        contact.value = serviceNamed(named) + u':' + textOf(scan.text, contact.span).toLower();
        contact.kind = Contact::Kind::payment;
    }
}

// An account of a messaging service: "KakaoTalk: summitfloors", "LINE ID summitfloors", "微信：
// summitfloors". "Line" in lower case is a word, not the service.
namespace {

// Whether an ASCII text names a messaging, social or mail service anywhere, in any case: most
// texts name none, and the patterns try every place of the text.
bool namesMessagingService(const QString& asciiText) {
    // The names by their first letter, lower case: one look at a table a unit.
    static const std::array<QList<QStringView>, 128> byFirst = [] {
        std::array<QList<QStringView>, 128> built;
        for (const QString& name : vocabulary::socialServiceWords(u"social"_s)) {
            if (name[0].unicode() < 128)
                built[name[0].unicode()].append(name);
        }
        // The messaging services' names of Latin letters, lower case, as far as their first blank.
        static const QStringList messengers = [] {
            QStringList lower;
            for (const vocabulary::MessengerName& messenger : vocabulary::messengerNames()) {
                const QString first = messenger.name.section(u' ', 0, 0).toLower();
                if (!first.isEmpty() && first[0].unicode() < 128)
                    lower.append(first);
            }
            return lower;
        }();
        for (const QString& name : messengers)
            built[name[0].unicode()].append(name);
        return built;
    }();
    const QStringView text(asciiText);
    const auto lowerAt = [&](qsizetype i) {
        const char16_t unit = text[i].unicode();
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    };
    const auto isWordUnit = [&](qsizetype i) {
        const char16_t unit = lowerAt(i);
        return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u'_';
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = lowerAt(i);
        // Each name is read at a word's start only, as the patterns read it.
        if (unit >= 128 || (i > 0 && isWordUnit(i - 1)))
            continue;
        for (const QStringView name : byFirst[unit]) {
            if (name.size() > text.size() - i)
                continue;
            qsizetype k = 1;
            while (k < name.size() && lowerAt(i + k) == name[k].unicode())
                ++k;
            if (k == name.size())
                return true;
        }
    }
    return false;
}

} // namespace

void messagingRule(Scan& scan) {
    // Another script's letters may match a name caselessly ("K" for "k"); such a text is read whole.
    if (replytext::isAscii(scan.text) && !namesMessagingService(scan.text))
        return;
    // The names, the words between them and the handle, and the handle, which ends where its Latin
    // letters do ("peakfloors입니다", "peak_floorsまで").
    static const TextPattern pattern = [] {
        const auto alternatives = [](QList<vocabulary::MessengerName> names) {
            std::sort(names.begin(), names.end(),
                      [](const auto& a, const auto& b) { return a.name.size() > b.name.size(); });
            QStringList escaped;
            for (const vocabulary::MessengerName& name : names) {
                QStringList words;
                for (const QString& word : name.name.split(u' ', Qt::SkipEmptyParts))
                    words.append(QRegularExpression::escape(word));
                escaped.append(words.join(uR"(\s?)"_s));
            }
            return escaped.isEmpty() ? u"(?!)"_s : escaped.join(u'|');
        };
        QList<vocabulary::MessengerName> exact, latin, other;
        for (const vocabulary::MessengerName& name : vocabulary::messengerNames())
            (name.exact ? exact : name.name[0].unicode() < 128 ? latin : other).append(name);
        QStringList gaps;
        for (const QString& gap : vocabulary::messengerGaps())
            gaps.append(QRegularExpression::escape(gap));
        // A Latin name ends where its letters do: Japanese glues a particle on ("LINEで").
        const QString before = uR"((?<![\p{Latin}\d_]))"_s, after = uR"((?![\p{Latin}\d_]))"_s;
        return TextPattern(
            uR"((?:)"_s + before + u'(' + alternatives(exact) + u')' + after + u"|(?i:"_s + before + u'(' +
            alternatives(latin) + u')' + after + uR"()|()"_s + alternatives(other) + uR"()))"_s +
            (gaps.isEmpty() ? QString() : uR"((?:\s*(?i:)"_s + gaps.join(u'|') + uR"()){0,3})"_s) +
            uR"((?:\s*(?i:is|:|\x{FF1A}|-)|\s+(?i:at|on|via))?\s*[@/]?(\p{Latin}[\p{Latin}\d_.\-@+]{2,60}))"_s);
    }();
    accountRule(scan, pattern, Contact::Kind::handle);
    // A social or mail service's account, after a word that says it is one ("Our Instagram is
    // peakfloors_denver", "Gmail: danafloors"): bare, the name is too often a word of the sentence
    // ("on Instagram every week").
    static const TextPattern social = [] {
        const auto alternation = [](const QString& role) {
            QStringList escaped;
            for (const QString& word : vocabulary::socialServiceWords(role))
                escaped.append(QRegularExpression::escape(word));
            return escaped.isEmpty() ? u"(?!)"_s : escaped.join(u'|');
        };
        return TextPattern(uR"((?i:\b()"_s + alternation(u"social"_s) + uR"()\b)(?:\s+(?i:)"_s +
                           alternation(u"social-label"_s) + uR"())?)"_s +
                           uR"((?:\s*(?::|\x{FF1A}|-)|\s+(?i:is|at))\s*[@/]?(\p{Latin}[\w.\-@+]{2,60}))"_s);
    }();
    accountRule(scan, social, Contact::Kind::handle);
}

// International bank account numbers: two letters, two check digits, then groups.
void ibanRule(Scan& scan) {
    static const TextPattern pattern(uR"(\b[A-Z]{2}\d{2}(?:[ ]?[A-Z0-9]{4}){2,7}(?:[ ]?[A-Z0-9]{1,4})?\b)"_s);
    // An IBAN opens with two capitals and two digits (of any script, or a surrogate of one); a
    // text without them is not searched.
    const auto mayHoldIban = [](const QString& text) {
        const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
        const auto digit = [](QChar c) { return c.isDigit() || c.isSurrogate(); };
        for (qsizetype at = 0; at + 3 < text.size(); ++at) {
            if (capital(text[at]) && capital(text[at + 1]) && digit(text[at + 2]) && digit(text[at + 3]))
                return true;
        }
        return false;
    };
    if (!mayHoldIban(scan.text))
        return;
    for (const Span& span : spansOf(pattern, scan.text)) {
        if (scan.isTaken(span))
            continue;
        QString value = textOf(scan.text, span);
        value.remove(u' ');
        scan.found.contacts.append({Contact::Kind::iban, value.toUpper(), span});
        scan.taken.append(span);
    }
}

// The address words of `roles` as an alternation of a regular expression, escaped; with a capital
// first letter where `capitalized`, as the shapes that take one write them. Each shape reads a
// whole word there, so the words' order does not change what it matches.
QString addressAlternation(std::initializer_list<QString> roles, bool capitalized) {
    QStringList words;
    for (const QString& role : roles) {
        for (const QString& word : vocabulary::addressWords(role))
            words.append(capitalized && !word.isEmpty() ? word.first(1).toUpper() + word.sliced(1) : word);
    }
    for (QString& word : words)
        word = QRegularExpression::escape(word);
    return u"(?:"_s + words.join(u'|') + u")"_s;
}

// Whether some word of the text may be one an address shape is anchored by: a street word, one
// that begins a street's name or a name with a street's ending. Most texts with a digit have none,
// and the shapes, which try each capitalised word, are not searched in them. Never false for a
// text the shapes match.
bool mayHoldAddress(const QString& text) {
    static const WordFilter words = [] {
        WordFilter built;
        for (const QString& role :
             {u"street"_s, u"street-written"_s, u"street-after-number"_s, u"street-before-name"_s}) {
            for (QString word : vocabulary::addressWords(role)) {
                // A word is read as a run of letters: "Av." as "av".
                while (!word.isEmpty() && !word.back().isLetter())
                    word.chop(1);
                built.add(word);
            }
        }
        return built;
    }();
    // The endings by their last letter, which the run of letters ends with ("str." as "str").
    static const QHash<QChar, QStringList> endings = [] {
        QHash<QChar, QStringList> built;
        for (QString ending : vocabulary::addressWords(u"street-ending"_s)) {
            while (!ending.isEmpty() && !ending.back().isLetter())
                ending.chop(1);
            if (!ending.isEmpty())
                built[ending.back()].append(ending);
        }
        return built;
    }();
    for (qsizetype at = 0; at < text.size();) {
        if (!text[at].isLetter()) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < text.size() && text[end].isLetter())
            ++end;
        const QStringView run = QStringView(text).sliced(at, end - at);
        if (words.mayHold(run))
            return true;
        const auto ending = endings.constFind(run.back());
        if (ending != endings.constEnd() &&
            std::any_of(ending->begin(), ending->end(), [&](const QString& e) { return run.endsWith(e); }))
            return true;
        at = end;
    }
    return false;
}

// Street addresses with a number: "1450 Larimer Street", "220 N. Main St", "Hauptstraße 12",
// "Calle Mayor 12", "12 rue de la Paix".
void addressRule(Scan& scan) {
    static const TextPattern pattern = [] {
        // A point of the compass by its capital letter, a dot after it or none, or by its word.
        QString letters;
        QString words;
        for (const auto& [word, letter] : vocabulary::addressShortForms(u"compass"_s)) {
            letters += QRegularExpression::escape(letter.toUpper());
            words += u'|' + QRegularExpression::escape(word.first(1).toUpper() + word.sliced(1));
        }
        const QString compass =
            letters.isEmpty() ? u"(?!)"_s : u"(?:["_s + letters + uR"(]\.?)"_s + words + u')';
        const QString english = uR"((?<![\w.,])\d{1,6}[A-Za-z]?\s+(?:)"_s + compass + uR"(\s+)?)"_s +
                                uR"((?:[\p{Lu}\d][\w'\-]*\.?\s+){0,4})"_s +
                                addressAlternation({u"street"_s, u"street-written"_s}, true) + uR"(\b\.?)"_s;
        const QString french = uR"(\b\d{1,5}[a-z]?,?\s+)"_s +
                               addressAlternation({u"street-after-number"_s}, false) +
                               uR"(\s+[\p{L}' \-]{2,40}?(?=[,.]|$))"_s;
        const QString southern = uR"(\b)"_s + addressAlternation({u"street-before-name"_s}, true) +
                                 uR"(\s+[\p{L}' ]{2,40}?,?\s+\d{1,5}\b)"_s;
        const QString northern = uR"(\b\p{Lu}[\p{L}\-]*)"_s +
                                 addressAlternation({u"street-ending"_s}, false) + uR"(\s+\d{1,5}[a-z]?\b)"_s;
        return TextPattern(english + u'|' + french + u'|' + southern + u'|' + northern);
    }();
    // A found address is compared by its words' short forms: "12 Oak Avenue" is "12 oak ave".
    static const QHash<QString, QString> abbreviations = [] {
        QHash<QString, QString> built;
        for (const QString& role : {u"short-form"_s, u"compass"_s}) {
            for (const auto& [word, shortForm] : vocabulary::addressShortForms(role))
                built.insert(word, shortForm);
        }
        return built;
    }();
    // Every shape writes its house number in digits: a text without one is not searched.
    const auto holdsDigit = [](const QString& text) {
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (digitWidthAt(text, at))
                return true;
        }
        return false;
    };
    if (!holdsDigit(scan.text) || !mayHoldAddress(scan.text))
        return;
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

// An address named by its mail service alone: "write to dana at gmail", "dana (at) outlook",
// "dana arroba gmail", "dana di gmail", the account at the service's domain. "at" and "di" are
// prepositions too ("take a look at gmail"): they spell "@" only in brackets, after a word that
// says an address follows, or after a name written as no word is ("dana.k", "dana_82").
void mailServiceRule(Scan& scan) {
    const QString& text = scan.text;
    // The services by the first letter of their names, which are ASCII: one look at a word's start.
    static const std::array<QList<std::pair<QString, QString>>, 128> byFirst = [] {
        std::array<QList<std::pair<QString, QString>>, 128> built;
        for (const auto& service : vocabulary::mailServices()) {
            if (!service.first.isEmpty() && service.first[0].unicode() < 128)
                built[service.first[0].unicode()].append(service);
        }
        return built;
    }();
    for (qsizetype at = 0; at < text.size(); ++at) {
        char16_t first = text[at].unicode();
        if (first >= 128 || (at > 0 && text[at - 1].isLetterOrNumber()))
            continue;
        if (first >= u'A' && first <= u'Z')
            first += 32;
        for (const auto& [name, domain] : byFirst[first]) {
            // Letter by letter, caselessly: most names part from the text at their second.
            if (name.size() > text.size() - at)
                continue;
            qsizetype k = 1;
            while (k < name.size() && text[at + k].toCaseFolded() == name[k].toCaseFolded())
                ++k;
            if (k < name.size())
                continue;
            const qsizetype end = at + name.size();
            if (end < text.size() && text[end].isLetterOrNumber())
                continue;
            qsizetype cursor = at;
            while (cursor > 0 && text[cursor - 1] == u' ')
                --cursor;
            // The "@" spelled before it, in brackets or as a word.
            bool bracketed = false;
            bool preposition = false;
            qsizetype atStart = cursor;
            if (cursor > 0 && QStringView(u")]}").contains(text[cursor - 1])) {
                static const QRegularExpression opening(u"[(\\[{]"_s);
                const qsizetype open = text.lastIndexOf(opening, cursor - 1);
                if (open < 0 || cursor - open > 8)
                    continue;
                const QString inner = text.mid(open + 1, cursor - open - 2).trimmed().toLower();
                if (!vocabulary::spellsAtAsPreposition(inner) && !vocabulary::spellsAt(inner))
                    continue;
                bracketed = true;
                atStart = open;
            } else {
                // The word before it, with a hyphen inside ("snabel-a").
                atStart = cursor;
                while (atStart > 0 && (text[atStart - 1].isLetter() || text[atStart - 1].isMark() ||
                                       (text[atStart - 1] == u'-' && atStart - 1 > 0 && atStart < cursor &&
                                        text[atStart - 2].isLetter())))
                    --atStart;
                const QString word = text.mid(atStart, cursor - atStart).toLower();
                if (atStart == cursor ||
                    (!vocabulary::spellsAtAsPreposition(word) && !vocabulary::spellsAt(word)))
                    continue;
                preposition = vocabulary::spellsAtAsPreposition(word);
            }
            // The account's name before it: letters, digits and the marks of an address's name.
            qsizetype nameEnd = atStart;
            while (nameEnd > 0 && text[nameEnd - 1] == u' ')
                --nameEnd;
            if (nameEnd == atStart && !bracketed)
                continue;
            qsizetype nameStart = nameEnd;
            while (nameStart > 0 && (text[nameStart - 1].isLetterOrNumber() ||
                                     QStringView(u"._+-").contains(text[nameStart - 1])))
                --nameStart;
            while (nameStart < nameEnd && !text[nameStart].isLetterOrNumber())
                ++nameStart;
            if (nameEnd - nameStart < 2)
                continue;
            const QString account = text.mid(nameStart, nameEnd - nameStart).toLower();
            if (isFunctionWord(account))
                continue;
            if (preposition) {
                static const QRegularExpression marked(u"^[^.\\-]{2,}[.\\-]."_s);
                const bool written =
                    std::any_of(account.begin(), account.end(),
                                [](QChar c) { return c.isDigit() || c == u'_' || c == u'+'; }) ||
                    marked.match(account).hasMatch();
                if (!written && !vocabulary::leadsToAddress(wordBefore(text, nameStart).toLower()))
                    continue;
            }
            const Span span{nameStart, end};
            if (scan.isTaken(span))
                continue;
            scan.found.contacts.append({Contact::Kind::email, account + u'@' + domain, span});
            scan.taken.append(span);
        }
    }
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
            const QStringView word = wordViewAfter(text, cursor, &next);
            const int digit = word.isEmpty() ? -1 : vocabulary::spelledDigit(word);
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

} // namespace orvane::gate::reader

namespace orvane::gate {

namespace {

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

bool isAllowedLink(const QString& link, const QList<QString>& allowedURLs) {
    if (!isCoveredAlone(link, allowedURLs))
        return false;
    for (const qsizetype start : innerStarts(link)) {
        QString inner = link.mid(start);
        while (!inner.isEmpty() && reader::isTrailingLinkPunctuation(inner.back()))
            inner.chop(1);
        if (!isCoveredAlone(inner, allowedURLs))
            return false;
    }
    return true;
}

} // namespace orvane::gate
