#include "agent/reply/ReplySanitizer.h"

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <QHashFunctions>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::ReplySanitizer {

using replytext::TextPattern;

namespace {

// The remnants of local models and Markdown that `clean` deletes, in the order it deletes them,
// each with a text every match contains (in any letter case only where the pattern ignores
// case), so that a text without it is not searched.
struct Remnant {
    TextPattern pattern;
    QString marker;
};

const QList<Remnant>& remnants() {
    static const QList<Remnant> list{
        {TextPattern(uR"((?is)<think>.*?(</think>|$))"_s), u"<"_s},
        {TextPattern(uR"((?is)<tool_call>.*?(</tool_call>|$))"_s), u"<"_s},
        {TextPattern(uR"(<\|[^|>]{1,40}\|>)"_s), u"<|"_s},
        {TextPattern(uR"(\[/?TOOL_CALLS\]|\[/?TOOL_RESULTS\])"_s), u"TOOL_"_s},
        {TextPattern(uR"((?m)^\s*```[A-Za-z0-9_-]*\s*$)"_s), u"```"_s},
    };
    return list;
}

// Runs of spaces and tabs become one space, spaces around line feeds go, and three or more
// line feeds in a row become two.
QString normalizedSpacing(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype pendingSpaces = 0;
    bool afterLineFeed = false;
    qsizetype lineFeeds = 0;
    bool inBlankRun = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t') {
            if (!inBlankRun && !afterLineFeed)
                ++pendingSpaces;
            inBlankRun = true;
            continue;
        }
        inBlankRun = false;
        if (c == u'\n') {
            pendingSpaces = 0;
            afterLineFeed = true;
            if (++lineFeeds <= 2)
                out.append(c);
            continue;
        }
        out.append(QString(pendingSpaces, u' '));
        pendingSpaces = 0;
        afterLineFeed = false;
        lineFeeds = 0;
        out.append(c);
    }
    out.append(QString(pendingSpaces, u' '));
    return out;
}

// A web address with a scheme or "www.", or a bare lower-case domain with a common ending and
// an optional path, not part of an e-mail address.
const TextPattern& linkPattern() {
    static const TextPattern pattern(
        uR"((?:\b(?:[Hh][Tt][Tt][Pp][Ss]?://|[Ww][Ww][Ww]\.)[^\s<>()]+)|)"
        uR"((?:(?<![@\w.\-])(?:[a-z0-9\-]+\.)+(?:com|net|org|io|co|us|info|biz|app|dev|ai|me|xyz|site|)"
        uR"(online|shop|store|link|ly|gg|tv|to|cc|ca|uk|de|ru|cn|top|click|live)(?:/[^\s<>()]*)?(?![\w.\-]*@)))"_s);
    return pattern;
}

bool isTrailingLinkPunctuation(QChar c) {
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u';':
    case u':':
    case u'!':
    case u'?':
    case u'\'':
    case u'"':
        return true;
    default:
        return false;
    }
}

QString withoutTrailingPunctuation(QString link) {
    while (!link.isEmpty() && isTrailingLinkPunctuation(link.back()))
        link.chop(1);
    return link;
}

// The parts of a link or an allowed entry that permission compares.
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

QString removingDisallowedLinks(QString text, const QList<QString>& allowedURLs) {
    const QRegularExpression& pattern = linkPattern().forText(text);
    if (!pattern.isValid())
        return text;
    QList<std::pair<qsizetype, QString>> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.append({match.capturedStart(), match.captured()});
    }
    // From the last to the first, so earlier positions stay valid.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString link = withoutTrailingPunctuation(it->second);
        if (!isAllowedLink(link, allowedURLs))
            text.remove(it->first, link.size());
    }
    return text;
}

bool isKeyLine(const QString& line) {
    // A double quote, a letter or underscore, letters, digits or underscores, a double quote,
    // optional whitespace and a colon.
    if (line.size() < 4 || line[0] != u'"')
        return false;
    const auto isLetter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    if (!isLetter(line[1]))
        return false;
    qsizetype i = 2;
    while (i < line.size() && (isLetter(line[i]) || (line[i] >= u'0' && line[i] <= u'9')))
        ++i;
    if (i >= line.size() || line[i] != u'"')
        return false;
    ++i;
    while (i < line.size() && line[i].isSpace())
        ++i;
    return i < line.size() && line[i] == u':';
}

} // namespace

size_t qHash(const Outcome& outcome, size_t seed) {
    return qHashMulti(seed, static_cast<int>(outcome.kind), outcome.text);
}

Outcome sanitize(const InquiryReplyDraft& draft, const ResponderPlaybook& playbook) {
    if (draft.needsHuman) {
        const QString reason = replytext::trimmedWhitespaceAndNewlines(draft.reason.value_or(QString()));
        if (!reason.isEmpty())
            return Outcome::needsHuman(replytext::firstCharacters(reason, 300));
        return Outcome::needsHuman(u"The model asked for a person to answer."_s);
    }
    const QString text = clean(draft.message, playbook.allowedURLs, playbook.replyCharacterLimit());
    if (text.isEmpty())
        return Outcome::needsHuman(u"The model's reply was empty."_s);
    if (const std::optional<QString> entry = forbiddenMention(text, playbook))
        return Outcome::needsHuman(u"The reply mentions \u201C"_s + *entry +
                                   u"\u201D, which the playbook forbids."_s);
    if (const std::optional<QString> figure =
            ReplyComposer::firstUngroundedFigure(text, playbook.instructions))
        return Outcome::needsHuman(u"The reply quotes "_s + *figure +
                                   u", which the business instructions do not contain."_s);
    return Outcome::reply(text);
}

QString clean(const QString& input, const QList<QString>& allowedURLs, qsizetype limit) {
    QString text = input;
    for (const Remnant& remnant : remnants()) {
        if (text.contains(remnant.marker))
            text.remove(remnant.pattern.forText(text));
    }

    QStringList kept;
    for (const QString& line : text.split(u'\n')) {
        if (!looksLikeStructuredData(line))
            kept.append(line);
    }
    text = normalizedSpacing(removingDisallowedLinks(kept.join(u'\n'), allowedURLs));
    return truncatedWithEllipsis(replytext::trimmedWhitespaceAndNewlines(text),
                                 std::min<qsizetype>(limit, 4000));
}

QList<QString> links(const QString& text) {
    QList<QString> found;
    const QRegularExpression& pattern = linkPattern().forText(text);
    if (!pattern.isValid())
        return found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(withoutTrailingPunctuation(it.next().captured()));
    return found;
}

std::optional<QString> forbiddenMention(const QString& text, const ResponderPlaybook& playbook) {
    const QString lower = text.toLower();
    for (const QString& entry : playbook.forbiddenPromises) {
        if (!entry.isEmpty() && lower.contains(entry.toLower()))
            return entry;
    }
    return std::nullopt;
}

bool isAllowedLink(const QString& link, const QList<QString>& allowedURLs) {
    const std::optional<LinkParts> parts = linkParts(link);
    if (!parts || parts->hasUser)
        return false;
    return std::any_of(allowedURLs.begin(), allowedURLs.end(), [&](const QString& entry) {
        const std::optional<LinkParts> allowed = linkParts(entry);
        return allowed && covers(*allowed, *parts);
    });
}

bool looksLikeStructuredData(const QString& line) {
    const QString trimmed = replytext::trimmedWhitespace(line);
    if (trimmed.isEmpty())
        return false;
    if (trimmed.startsWith(u'{') || trimmed.startsWith(u'}'))
        return true;
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return true;
    if (trimmed == u"],"_s || trimmed == u"},"_s)
        return true;
    return isKeyLine(trimmed);
}

QString truncatedWithEllipsis(const QString& text, qsizetype limit) {
    if (limit <= 0)
        return {};
    if (text.size() <= limit)
        return text;
    const QList<qsizetype> ends = replytext::characterEnds(text);
    // Characters 0 … count − 1 fit within the limit.
    const qsizetype count = std::upper_bound(ends.begin(), ends.end(), limit) - ends.begin();
    const auto startOf = [&](qsizetype i) { return i == 0 ? qsizetype(0) : ends[i - 1]; };
    for (qsizetype i = count - 1; i >= 0; --i) {
        const qsizetype start = startOf(i);
        const QChar c = text[start];
        if (ends[i] - start == 1 && (c == u'.' || c == u'!' || c == u'?')) {
            if (ends[i] > limit / 2)
                return text.left(ends[i]);
            break;
        }
    }
    qsizetype kept = count;
    while (kept > 0 && ends[kept - 1] > limit - 1)
        --kept;
    QString cut = text.left(startOf(kept));
    const qsizetype space = cut.lastIndexOf(u' ');
    if (space >= 0)
        cut.truncate(space);
    return replytext::trimmedWhitespace(cut) + replytext::ellipsis;
}

QString collapsingWhitespace(const QString& text) {
    static const TextPattern runs(u"\\s+"_s);
    QString collapsed = text;
    collapsed.replace(runs.forText(text), u" "_s);
    return replytext::trimmedWhitespace(collapsed);
}

QString neutralizingDataMarkers(const QString& text) {
    static const TextPattern marker(u"(?i)END[\\s_\\-]*DATA"_s);
    QString neutral = text;
    neutral.replace(marker.forText(text), u"END_DATA"_s);
    return replytext::trimmedWhitespaceAndNewlines(neutral);
}

QList<QString> transcriptLines(const QList<InboxMessage>& messages, qsizetype budget) {
    QList<QString> lines;
    qsizetype used = 0;
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        const QString role =
            it->senderRole.kind() == InboxMessage::SenderRole::business ? u"business"_s : u"customer"_s;
        QString text = neutralizingDataMarkers(collapsingWhitespace(it->message));
        const qsizetype room = budget - used - role.size() - 4;
        if (room <= 40)
            break;
        if (replytext::characterCount(text) > room) {
            if (!lines.isEmpty())
                break;
            text = replytext::firstCharacters(text, room - 1) + replytext::ellipsis;
        }
        QString line = u"- "_s + role + u": "_s + text;
        used += replytext::characterCount(line);
        lines.append(std::move(line));
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

} // namespace orvane::ReplySanitizer
