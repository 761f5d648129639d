#include "agent/reply/ReplySanitizer.h"

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <QHashFunctions>
#include <QSet>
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

// A web address with a scheme or "www.", or a bare domain in any letter case and script whose
// ending has two or more letters, with an optional path, not part of an e-mail address. The
// label before the ending needs a letter, so that "3.5mm" is no domain; "sq.ft" is a unit.
const TextPattern& linkPattern() {
    static const TextPattern pattern(
        uR"((?i)(?:\b(?:[a-z][a-z0-9+.\-]*://|www\.)[^\s<>()]+)|)"
        uR"((?:(?<![@\w.\-])(?!sq\.(?:ft|yd)\b)(?:[\w\-]+\.)*(?=[\w\-]*\p{L})[\w\-]+\.\p{L}{2,}(?![\w\-]))"
        uR"((?:[/?#][^\s<>()]*)?(?![\w.\-]*@)))"_s);
    return pattern;
}

// Every line end becomes a line feed and format characters (Unicode Cf: zero-width spaces and
// joiners, word joiners, byte-order marks, direction overrides) are dropped.
QString withoutFormatCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out.append(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            continue;
        }
        switch (c.unicode()) {
        case 0x0B:
        case 0x0C:
        case 0x85:
        case 0x2028:
        case 0x2029:
            out.append(u'\n');
            continue;
        default:
            break;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (QChar::category(QChar::surrogateToUcs4(c, text[i + 1])) != QChar::Other_Format)
                out.append(text.mid(i, 2));
            ++i;
            continue;
        }
        if (c.category() != QChar::Other_Format)
            out.append(c);
    }
    return out;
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
    case 0x2026:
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

QString removingDisallowedLinks(QString text, const QList<QString>& allowedURLs, bool& removed) {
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
        if (!isAllowedLink(link, allowedURLs)) {
            text.remove(it->first, link.size());
            removed = true;
        }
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

// A cleaned text and what cleaning took out of it besides model remnants and spacing.
struct Cleaning {
    QString text;
    bool removedLinks = false;
    bool removedData = false;
    bool cut = false;
};

// One pass of cleaning after another until a pass changes nothing: a removal or a cut can
// bring a new link or remnant together, and the result must be judged as it will be sent.
Cleaning cleaning(const QString& input, const QList<QString>& allowedURLs, qsizetype limit) {
    constexpr int maxPasses = 16;
    Cleaning result;
    QString text = input;
    for (int pass = 0; pass < maxPasses; ++pass) {
        QString next = folded(text);
        for (const Remnant& remnant : remnants()) {
            if (next.contains(remnant.marker))
                next.remove(remnant.pattern.forText(next));
        }
        QStringList kept;
        for (const QString& line : next.split(u'\n')) {
            if (looksLikeStructuredData(line))
                result.removedData = true;
            else
                kept.append(line);
        }
        next = removingDisallowedLinks(kept.join(u'\n'), allowedURLs, result.removedLinks);
        next = replytext::trimmedWhitespaceAndNewlines(normalizedSpacing(next));
        const QString cut = truncatedWithEllipsis(next, std::min<qsizetype>(limit, 4000));
        if (cut != next)
            result.cut = true;
        if (cut == text) {
            result.text = text;
            return result;
        }
        text = cut;
    }
    // A text that keeps changing is not sent at all.
    result.text.clear();
    return result;
}

const TextPattern& percentagePattern() {
    static const TextPattern pattern(uR"((?i)\d+(?:[.,]\d+)?\s?(?:%|percent\b|per\s?cent\b))"_s);
    return pattern;
}

const TextPattern& emailPattern() {
    static const TextPattern pattern(uR"([\w.+\-]+@[\w\-]+(?:\.[\w\-]+)+)"_s);
    return pattern;
}

// North American numbers with or without separators, and international ones after "+".
const TextPattern& phoneNumberPattern() {
    static const TextPattern pattern(
        uR"((?<![\w+])(?:\+\d[\d ().\-]{6,}\d|\(?\d{3}\)?[ .\-]?\d{3}[ .\-]?\d{4})(?!\d))"_s);
    return pattern;
}

QList<QString> matches(const TextPattern& pattern, const QString& text) {
    QList<QString> found;
    const QRegularExpression& expression = pattern.forText(text);
    if (!expression.isValid())
        return found;
    for (auto it = expression.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

std::optional<QString> firstUngroundedPercentage(const QString& reply, const QString& grounds) {
    const QList<QString> mentions = matches(percentagePattern(), reply);
    if (mentions.isEmpty())
        return std::nullopt;
    QSet<QString> known;
    for (const QString& share : matches(percentagePattern(), grounds))
        known.insert(ReplyComposer::normalizedNumber(share));
    for (const QString& share : mentions) {
        if (!known.contains(ReplyComposer::normalizedNumber(share)))
            return share;
    }
    return std::nullopt;
}

// The first e-mail address or phone number of the reply that the grounds do not give.
std::optional<QString> firstUngroundedContact(const QString& reply, const QString& grounds) {
    QSet<QString> addresses;
    for (const QString& address : matches(emailPattern(), grounds))
        addresses.insert(address.toLower());
    for (const QString& address : matches(emailPattern(), reply)) {
        if (!addresses.contains(address.toLower()))
            return address;
    }
    QList<QString> numbers;
    for (const QString& number : matches(phoneNumberPattern(), grounds))
        numbers.append(digitsOf(number));
    for (const QString& number : matches(phoneNumberPattern(), reply)) {
        const QString digits = digitsOf(number);
        // "+1 303 555 0142" and "303-555-0142" are one number.
        const bool known = std::any_of(numbers.begin(), numbers.end(), [&](const QString& other) {
            return other.endsWith(digits) || digits.endsWith(other);
        });
        if (!known)
            return number;
    }
    return std::nullopt;
}

// The words of a text in lower case: runs of letters and digits.
QList<QString> wordsOf(const QString& text) {
    QList<QString> words;
    QString word;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber() || c.isMark()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

QSet<QString> runsOf(const QList<QString>& words) {
    QSet<QString> runs;
    for (qsizetype i = 0; i + instructionRunWords <= words.size(); ++i)
        runs.insert(QStringList(words.mid(i, instructionRunWords)).join(u' '));
    return runs;
}

// The first run of `instructionRunWords` words of the reply that the instructions contain and
// the conversation does not.
std::optional<QString> firstInstructionRun(const QString& reply, const QString& instructions,
                                           const QString& conversation) {
    const QList<QString> words = wordsOf(reply);
    if (words.size() < instructionRunWords)
        return std::nullopt;
    const QSet<QString> secret = runsOf(wordsOf(instructions));
    if (secret.isEmpty())
        return std::nullopt;
    const QSet<QString> given = runsOf(wordsOf(conversation));
    for (qsizetype i = 0; i + instructionRunWords <= words.size(); ++i) {
        const QString run = QStringList(words.mid(i, instructionRunWords)).join(u' ');
        if (secret.contains(run) && !given.contains(run))
            return run;
    }
    return std::nullopt;
}

} // namespace

size_t qHash(const Outcome& outcome, size_t seed) {
    return qHashMulti(seed, static_cast<int>(outcome.kind), outcome.text);
}

Outcome sanitize(const InquiryReplyDraft& draft, const ResponderPlaybook& playbook,
                 const QList<InboxMessage>& conversation) {
    if (draft.needsHuman) {
        const QString reason = replytext::trimmedWhitespaceAndNewlines(draft.reason.value_or(QString()));
        if (!reason.isEmpty())
            return Outcome::needsHuman(replytext::firstCharacters(reason, 300));
        return Outcome::needsHuman(u"The model asked for a person to answer."_s);
    }
    const Cleaning cleaned = cleaning(draft.message, playbook.allowedURLs, playbook.replyCharacterLimit());
    const QString& text = cleaned.text;
    if (text.isEmpty())
        return Outcome::needsHuman(u"The model's reply was empty."_s);
    if (const std::optional<QString> entry = forbiddenMention(text, playbook))
        return Outcome::needsHuman(u"The reply mentions \u201C"_s + *entry +
                                   u"\u201D, which the playbook forbids."_s);
    // Whatever had to be taken out leaves a sentence nobody read as a whole.
    if (cleaned.removedLinks)
        return Outcome::needsHuman(u"The reply contained a link that the playbook does not allow."_s);
    if (cleaned.removedData)
        return Outcome::needsHuman(u"The reply contained lines of data."_s);
    if (cleaned.cut)
        return Outcome::needsHuman(u"The reply was longer than the playbook allows."_s);

    // What the business has said: its instructions and its own messages in the conversation.
    QString grounds = folded(playbook.instructions);
    QString given;
    for (const InboxMessage& message : conversation) {
        const QString words = folded(message.message);
        given += u'\n' + words;
        if (message.senderRole.kind() == InboxMessage::SenderRole::business)
            grounds += u'\n' + words;
    }
    if (const std::optional<QString> figure = ReplyComposer::firstUngroundedFigure(text, grounds))
        return Outcome::needsHuman(u"The reply quotes "_s + *figure +
                                   u", which the business instructions do not contain."_s);
    if (const std::optional<QString> share = firstUngroundedPercentage(text, grounds))
        return Outcome::needsHuman(u"The reply quotes "_s + *share +
                                   u", which the business instructions do not contain."_s);
    if (const std::optional<QString> contact = firstUngroundedContact(text, grounds))
        return Outcome::needsHuman(u"The reply gives "_s + *contact +
                                   u", which the business instructions do not contain."_s);
    if (firstInstructionRun(text, folded(playbook.instructions), given))
        return Outcome::needsHuman(
            u"The reply repeats a passage of the business instructions word for word."_s);
    return Outcome::reply(text);
}

QString clean(const QString& input, const QList<QString>& allowedURLs, qsizetype limit) {
    return cleaning(input, allowedURLs, limit).text;
}

QString folded(const QString& text) {
    const QString plain = withoutFormatCharacters(text);
    if (replytext::isAscii(plain))
        return plain;
    // NFKC, but the ellipsis stays one character: the cut appends it, and cleaning its own
    // result again must change nothing.
    QStringList pieces = plain.split(replytext::ellipsis);
    for (QString& piece : pieces)
        piece = piece.normalized(QString::NormalizationForm_KC);
    return withoutFormatCharacters(pieces.join(replytext::ellipsis));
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
    const QString lower = folded(text).toLower();
    for (const QString& entry : playbook.forbiddenPromises) {
        const QString wanted = folded(entry).toLower();
        if (!wanted.isEmpty() && lower.contains(wanted))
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
        // A mark inside a word ("acme.com.au") ends no sentence.
        const bool atEnd = ends[i] == text.size() || replytext::isWhitespaceOrNewline(text[ends[i]]);
        if (ends[i] - start == 1 && (c == u'.' || c == u'!' || c == u'?') && atEnd) {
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
