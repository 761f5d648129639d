/*
 * Turns what a person types or pastes into the canonical text that is stored, or refuses it. The
 * functions keep no state between calls apart from constant compiled patterns. Amounts, follower
 * counts and social links are parsed in one step that either gives a value or a refusal, so an
 * ambiguous text is never guessed at. Lists work in two steps: split() cuts and normalises the
 * pieces, then issue() judges each normalised value, which lets a caller keep an invalid one and
 * mark it.
 */
#include "design/fields/FieldRules.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

#include "design/helpers/DecimalAmount.h"
#include "design/helpers/PageHelpers.h"

using namespace Qt::StringLiterals;

namespace orvane::FieldRules {

namespace {

// Commas only as thousands separators of the whole part: a first group of one to three
// digits, then groups of exactly three.
bool commasAreGrouping(QStringView whole) {
    if (!whole.contains(u',')) {
        return true;
    }
    // "1,200" gives groups of 1 and 3 and passes; "12,50" fails on its second group, and ",200" on
    // its empty first one.
    const auto groups = whole.split(u',');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype size = groups[i].size();
        if (i == 0 ? (size < 1 || size > 3) : size != 3) {
            return false;
        }
    }
    return true;
}

// Length limits count what a person sees as one character (a grapheme cluster), so an
// accented letter or an emoji counts once whatever its encoding.
qsizetype visibleLength(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and returns -1 past the end, so each cluster is counted by its
    // closing boundary and an empty text counts 0.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

// Decimal digits and other numerals of any script, also outside the basic plane.
bool isNumber(char32_t codePoint) {
    return QChar::isNumber(codePoint);
}

} // namespace

// Symbols and spaces are dropped, letters refuse the text, and commas must be thousands
// separators. "$1,234.5" is kept as "1,234.5", passes the grouping check, and is parsed as
// "1234.5" before rounding to the currency's fraction digits.
std::optional<QString> normalizeAmount(const QString& text, const QString& currency) {
    QString kept;
    for (QChar c : text) {
        if (c.isLetter()) {
            // A unit or suffix (12.5K) would change the amount silently.
            return std::nullopt;
        }
        // Digits of any script become ASCII ones. The minus is kept so that "-5" is refused
        // further down instead of quietly turning into 5.
        if (c.isDigit() || c == u'.' || c == u',' || c == u'-') {
            kept.append(c.isDigit() ? QChar(u'0' + c.digitValue()) : c);
        }
    }
    const qsizetype point = kept.indexOf(u'.');
    const QStringView whole = point < 0 ? QStringView(kept) : QStringView(kept).left(point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(kept).mid(point + 1);
    if (fraction.contains(u',')) {
        return std::nullopt; // decimal-comma style: 1.200,50
    }
    // Without this the minus would count as a character of the first group, and "-123,456" would
    // fail for its grouping rather than its sign.
    QStringView unsignedWhole = whole.startsWith(u'-') ? whole.mid(1) : whole;
    if (!commasAreGrouping(unsignedWhole)) {
        return std::nullopt; // 12,50 or 1,20,000: the comma's meaning is not clear
    }
    // `whole` and `fraction` are views into `kept`, so the comma checks have to be finished before
    // this changes it.
    kept.remove(u',');
    if (kept.isEmpty() || kept == u"-"_s || kept == u"."_s) {
        return std::nullopt;
    }
    const auto amount = DecimalAmount::parse(kept);
    if (!amount || amount->isNegative()) {
        return std::nullopt;
    }
    return amount->rounded(currencyFractionDigits(currency)).plainText();
}

FollowerCount parseFollowerCount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // Groups may be parted by commas or spaces, so "12,500" and "12 500" both give 12500, while
    // "12.5K" and "1250,0" match neither pattern.
    static const QRegularExpression grouped(u"^\\d{1,3}(?:[, ]\\d{3})+$"_s);
    static const QRegularExpression plain(u"^\\d+$"_s);
    if (!plain.match(trimmed).hasMatch() && !grouped.match(trimmed).hasMatch()) {
        return {FollowerCount::Kind::refused, 0};
    }
    QString digits = trimmed;
    digits.remove(u',');
    digits.remove(u' ');
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // Digits alone can still exceed 64 bits; such a count is refused rather than cut.
    if (!ok) {
        return {FollowerCount::Kind::refused, 0};
    }
    return {FollowerCount::Kind::count, value};
}

QString normalizeValue(const QString& text, MultiValueKind kind) {
    QString value = text.trimmed();
    switch (kind) {
    case MultiValueKind::email:
        return value.toLower();
    case MultiValueKind::phone: {
        QString kept;
        // Walks whole code points, so numerals outside the basic plane survive. The 0x80 test
        // comes before the narrowing cast, which could otherwise turn a high code point into one
        // of the allowed signs. Runs of spaces shrink to one: "tel: 555  0100" becomes "555 0100".
        for (char32_t c : value.toUcs4()) {
            if (isNumber(c) || (c < 0x80 && QStringView(u"+()-. ").contains(QChar(char16_t(c))))) {
                if (c == u' ' && kept.endsWith(u' ')) {
                    continue;
                }
                kept.append(QString::fromUcs4(&c, 1));
            }
        }
        return kept.trimmed();
    }
    case MultiValueKind::domain: {
        value = value.toLower();
        static const QRegularExpression scheme(u"^[a-z][a-z0-9+.-]*://"_s);
        value.remove(scheme);
        if (value.startsWith(u"www."_s)) {
            value.remove(0, 4);
        }
        const qsizetype cut = value.indexOf(QRegularExpression(u"[/?#]"_s));
        if (cut >= 0) {
            value.truncate(cut);
        }
        static const QRegularExpression port(u":\\d+$"_s);
        value.remove(port);
        return value;
    }
    }
    return value;
}

QStringList split(const QString& text, MultiValueKind kind) {
    static const QRegularExpression phoneSeparators(u"[,;\\n\\r]"_s);
    static const QRegularExpression otherSeparators(u"[,;\\s]"_s);
    const QStringList pieces =
        text.split(kind == MultiValueKind::phone ? phoneSeparators : otherSeparators, Qt::SkipEmptyParts);
    QStringList values;
    for (const QString& piece : pieces) {
        const QString value = normalizeValue(piece, kind);
        if (!value.isEmpty() && !values.contains(value)) {
            values.append(value);
        }
    }
    return values;
}

// Returns the message to show, or nothing for a valid value. It expects text from
// normalizeValue(): a domain with capitals, for instance, fails the pattern.
std::optional<QString> issue(const QString& value, MultiValueKind kind) {
    switch (kind) {
    case MultiValueKind::email: {
        static const QRegularExpression email(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
        if (visibleLength(value) <= 320 && email.match(value).hasMatch()) {
            return std::nullopt;
        }
        return u"Enter a valid email address"_s;
    }
    case MultiValueKind::phone: {
        qsizetype numbers = 0;
        for (char32_t c : value.toUcs4()) {
            numbers += isNumber(c) ? 1 : 0;
        }
        const qsizetype length = visibleLength(value);
        if (length >= 3 && length <= 40 && numbers >= 3) {
            return std::nullopt;
        }
        return u"Enter a phone number"_s;
    }
    case MultiValueKind::domain: {
        // Each label has 1 to 63 characters (1 + 61 + 1) with no hyphen at either end, and at
        // least one dot must come before a last label made of letters.
        static const QRegularExpression domain(
            u"^(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,63}$"_s);
        if (visibleLength(value) <= 253 && domain.match(value).hasMatch()) {
            return std::nullopt;
        }
        return u"Enter a domain like example.com"_s;
    }
    }
    return std::nullopt;
}

std::optional<QString> firstIssue(const QStringList& values, MultiValueKind kind) {
    for (const QString& value : values) {
        if (auto message = issue(value, kind)) {
            return message;
        }
    }
    return std::nullopt;
}

QString socialNetworkName(SocialNetwork network) {
    switch (network) {
    case SocialNetwork::angellist:
        return u"AngelList"_s;
    case SocialNetwork::facebook:
        return u"Facebook"_s;
    case SocialNetwork::instagram:
        return u"Instagram"_s;
    case SocialNetwork::linkedin:
        return u"LinkedIn"_s;
    case SocialNetwork::x:
        return u"X"_s;
    }
    return {};
}

QStringList socialHosts(SocialNetwork network) {
    switch (network) {
    case SocialNetwork::angellist:
        return {u"wellfound.com"_s, u"angel.co"_s};
    case SocialNetwork::facebook:
        return {u"facebook.com"_s, u"fb.com"_s};
    case SocialNetwork::instagram:
        return {u"instagram.com"_s};
    case SocialNetwork::linkedin:
        return {u"linkedin.com"_s};
    case SocialNetwork::x:
        return {u"x.com"_s, u"twitter.com"_s};
    }
    return {};
}

std::optional<QString> normalizeSocial(const QString& text, SocialNetwork network) {
    QString value = text.trimmed();
    if (value.startsWith(u'@')) {
        value.remove(0, 1);
    }
    if (value.isEmpty()) {
        return std::nullopt;
    }
    QString link;
    // Recognises a link pasted without its scheme, such as "x.com/name", so that it is parsed as a
    // link and not stored as a handle.
    static const QRegularExpression hostLike(u"^(?:www\\.)?[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}(?:/|$)"_s);
    if (value.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
        value.startsWith(u"https://"_s, Qt::CaseInsensitive)) {
        link = value;
    } else if (hostLike.match(value).hasMatch()) {
        link = u"https://"_s + value;
    } else {
        return value;
    }
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    QString host = url.host().toLower();
    if (host.startsWith(u"www."_s)) {
        host.remove(0, 4);
    }
    // The host must match exactly, so a link to another network, or to another subdomain, is
    // refused instead of yielding a wrong handle.
    if (!socialHosts(network).contains(host)) {
        return std::nullopt;
    }
    QString path = url.path(QUrl::FullyEncoded);
    while (path.startsWith(u'/')) {
        path.remove(0, 1);
    }
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace orvane::FieldRules
