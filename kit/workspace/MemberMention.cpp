/*
 * Writes member mentions as Markdown links and finds them again in text. `markdown` cleans and
 * escapes a label and joins it to a normalized identifier; `matches` scans for the same shape,
 * reads the target through `memberId` and undoes the escaping. Both directions share `linkPrefix`,
 * `opening` and `normalizedId`, so a change to the written form must be matched on the reading
 * side.
 */
#include "kit/workspace/MemberMention.h"

#include <array>
#include <QSet>

namespace orvane::MemberMention {

namespace {

constexpr QLatin1StringView linkPrefix("orvane://member/");
constexpr QLatin1StringView opening("[@");

// Upper case is refused, so the text must be lowered first, as `normalizedId` does.
bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
}

// Characters that Markdown would otherwise read as markup inside a link text.
bool needsBackslash(QChar c) {
    switch (c.unicode()) {
    case u'\\':
    case u'[':
    case u']':
    case u'`':
    case u'*':
    case u'_':
    case u'<':
    case u'>':
    case u'~':
    case u'|':
        return true;
    default:
        return false;
    }
}

// Leading and trailing white space goes, and every run of it inside becomes one blank.
QString collapseWhiteSpace(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // A blank is only remembered here and written before the next visible character, so
            // trailing space never gets out; while `result` is empty nothing is remembered, which
            // drops leading space.
            pendingBlank = !result.isEmpty();
            continue;
        }
        if (pendingBlank)
            result.append(u' ');
        pendingBlank = false;
        result.append(c);
    }
    return result;
}

// The backslash itself is escaped too, so `unescapeLabel` can tell an added one from one in the
// name: `A_b` becomes `A\_b`, and `A\b` becomes `A\\b`.
QString escapeLabel(const QString& label) {
    QString result;
    result.reserve(label.size() + 8);
    for (const QChar c : label) {
        if (c == u'&') {
            result.append(QLatin1StringView("&amp;"));
            continue;
        }
        if (needsBackslash(c))
            result.append(u'\\');
        result.append(c);
    }
    return result;
}

QString unescapeLabel(QStringView label) {
    QString result;
    result.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        if (label[i] == u'\\' && i + 1 < label.size())
            ++i;
        result.append(label[i]);
    }
    // The replacement does not rescan its own output, so a label that held the entity as plain
    // text loses only the level `escapeLabel` added.
    result.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    return result;
}

// The index of the "]" that ends a label starting at `from`, or -1 when an unescaped "["
// or the end of the text comes first.
qsizetype labelEnd(const QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        // The character after a backslash is stepped over, so an escaped bracket neither ends the
        // label nor stops the scan.
        if (c == u'\\')
            ++i;
        else if (c == u']')
            return i;
        else if (c == u'[')
            return -1;
    }
    return -1;
}

} // namespace

std::optional<QString> normalizedId(const QString& text) {
    const QString lowered = text.toLower();
    static constexpr std::array<qsizetype, 5> groupLengths{8, 4, 4, 4, 12};
    // Splitting keeps empty groups, so a doubled or trailing hyphen changes the count and the text
    // is refused.
    const QList<QStringView> groups = QStringView(lowered).split(u'-');
    if (groups.size() != qsizetype(groupLengths.size()))
        return std::nullopt;
    for (size_t i = 0; i < groupLengths.size(); ++i) {
        const QStringView group = groups[qsizetype(i)];
        if (group.size() != groupLengths[i])
            return std::nullopt;
        for (const QChar c : group) {
            if (!isHexDigit(c))
                return std::nullopt;
        }
    }
    return lowered;
}

std::optional<QString> memberId(const QString& target) {
    if (!target.startsWith(linkPrefix, Qt::CaseInsensitive))
        return std::nullopt;
    return normalizedId(target.mid(linkPrefix.size()));
}

std::optional<QString> markdown(const QString& memberId, const QString& label) {
    const auto id = normalizedId(memberId);
    if (!id)
        return std::nullopt;
    const QString cleaned = collapseWhiteSpace(label);
    if (cleaned.isEmpty())
        return std::nullopt;
    return opening + escapeLabel(cleaned) + QLatin1StringView("](") + linkPrefix + *id + u')';
}

QList<Match> matches(const QString& text) {
    QList<Match> found;
    qsizetype cursor = 0;
    while (cursor < text.size()) {
        if (found.size() >= maxMatches)
            break;
        const qsizetype start = text.indexOf(opening, cursor);
        if (start < 0)
            break;
        const qsizetype labelStart = start + opening.size();
        const qsizetype close = labelEnd(text, labelStart);
        if (close < 0 || close + 1 >= text.size() || text[close + 1] != u'(') {
            // Only the opening is skipped, so a mention that begins inside the broken one is still
            // found: in `[@a [@Bob](...)` the second start is tried next.
            cursor = labelStart;
            continue;
        }
        const qsizetype targetStart = close + 2;
        const qsizetype targetEnd = text.indexOf(u')', targetStart);
        if (targetEnd < 0) {
            cursor = labelStart;
            continue;
        }
        // Moved on before the target is judged, because the `continue` lines below rely on it; a
        // link that leads elsewhere is passed over whole.
        cursor = targetEnd + 1;
        const auto id = memberId(text.mid(targetStart, targetEnd - targetStart));
        if (!id)
            continue;
        QString label = unescapeLabel(QStringView(text).mid(labelStart, close - labelStart));
        if (label.isEmpty())
            continue;
        found.append(Match{*id, std::move(label), Match::Range{start, targetEnd + 1}});
    }
    return found;
}

// `maxMatches` applies before repeats are dropped, so the result covers the first 30 mentions, not
// the first 30 members.
QList<QString> memberIds(const QString& text) {
    QList<QString> ids;
    QSet<QString> seen;
    for (const Match& match : matches(text)) {
        if (!seen.contains(match.id)) {
            seen.insert(match.id);
            ids.append(match.id);
        }
    }
    return ids;
}

} // namespace orvane::MemberMention
