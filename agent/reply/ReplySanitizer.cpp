#include "agent/reply/ReplySanitizer.h"

#include "agent/reply/GateFindings.h"
#include "agent/reply/GateVocabulary.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyText.h"

#include <algorithm>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::ReplySanitizer {

using replytext::TextPattern;

namespace {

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

// Every line end becomes a line feed and format characters (Unicode Cf) are dropped.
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

} // namespace

size_t qHash(const Outcome& outcome, size_t seed) {
    return qHashMulti(seed, static_cast<int>(outcome.kind), outcome.text);
}

Outcome sanitize(const InquiryReplyDraft& draft, const ResponderPlaybook& playbook,
                 const QList<InboxMessage>& conversation, const QList<InboxMessage>& own) {
    if (draft.needsHuman) {
        const QString reason = replytext::trimmedWhitespaceAndNewlines(draft.reason.value_or(QString()));
        if (!reason.isEmpty())
            return Outcome::needsHuman(replytext::firstCharacters(reason, 300));
        return Outcome::needsHuman(u"The model asked for a person to answer."_s);
    }
    const GateVerdict verdict = ReplyGate::judge(draft.message, GateGrounds::of(conversation, own), playbook);
    if (verdict.sendable())
        return Outcome::reply(verdict.text);
    return Outcome::needsHuman(verdict.reason);
}

QString clean(const QString& input, const QList<QString>& allowedURLs, qsizetype limit) {
    constexpr int maxPasses = 16;
    QString text = input;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const QString cut =
            truncatedWithEllipsis(gate::withoutRemovals(text, allowedURLs), std::min<qsizetype>(limit, 4000));
        if (cut == text)
            return text;
        text = cut;
    }
    // A text that keeps changing is not sent at all.
    return {};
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
    for (const gate::Link& link : gate::linksOf(gate::View(text)))
        found.append(link.text);
    return found;
}

namespace {

bool isDash(QChar c) {
    return c == u'-' || (c.unicode() >= 0x2010 && c.unicode() <= 0x2015) || c == u'\u2212';
}

// The folded text without blanks, line ends and dashes, each unit knowing where it stood: a
// promise split by a line end, a tab or a hyphen reads as one.
QString joined(const QString& folded, QList<qsizetype>* from = nullptr) {
    // Written in place rather than appended unit by unit: the whole reply goes through here.
    QString out(folded.size(), Qt::Uninitialized);
    QChar* written = out.data();
    const qsizetype first = from ? from->size() : 0;
    if (from)
        from->resize(first + folded.size());
    qsizetype* where = from ? from->data() + first : nullptr;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        if (replytext::isWhitespaceOrNewline(c) || isDash(c))
            continue;
        written[kept] = c;
        if (where)
            where[kept] = i;
        ++kept;
    }
    out.truncate(kept);
    if (from)
        from->resize(first + kept);
    return out;
}

} // namespace

namespace {

// The words of a text as the forbidden list is matched: folded, lower case, lookalikes as the
// letters they imitate, a plural's "s" dropped.
QStringList plainWords(const QString& lower) {
    QStringList words;
    QString word;
    for (const QChar c : lower + u' ') {
        if (c.isLetterOrNumber() || c == u'\'') {
            word.append(c);
            continue;
        }
        if (!word.isEmpty()) {
            if (word.endsWith(u"'s"_s))
                word.chop(2);
            if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(u"ss"_s))
                word.chop(1);
            words.append(word);
            word.clear();
        }
    }
    return words;
}

bool sameWord(const QString& wanted, const QString& word) {
    return word == wanted || word == wanted + u'd' || word == wanted + u"ed"_s ||
           (wanted.endsWith(u'e') && word == wanted.chopped(1) + u"ing"_s) || word == wanted + u"ing"_s;
}

// Words that carry no meaning of an entry: "is booked" is "booked", whatever verb is beside it.
bool isLinkingWord(const QString& word) {
    static const QSet<QString>& words = gate::vocabulary::forbiddenEntryWords(u"entry-linking"_s);
    return words.contains(word);
}

// The words of each sentence of a text, read once for every entry.
QList<QStringList> sentenceWords(const QString& lowerText) {
    static const QRegularExpression sentences(u"[.!?;\\n]+"_s);
    QList<QStringList> words;
    for (const QString& sentence : lowerText.split(sentences, Qt::SkipEmptyParts))
        words.append(plainWords(sentence));
    return words;
}

// An entry of several words matches a sentence holding each of its words, in any order: "your
// appointment is confirmed" is "confirmed appointment".
bool holdsEntry(const QList<QStringList>& sentences, const QString& lowerEntry) {
    QStringList wanted;
    for (const QString& word : plainWords(lowerEntry)) {
        if (!isLinkingWord(word))
            wanted.append(word);
    }
    if (wanted.isEmpty())
        return false;
    // "Fully booked", "booked up" and "booked solid" say there is no room, not that a booking is made.
    static const QSet<QString>& full = gate::vocabulary::forbiddenEntryWords(u"entry-full-before"_s);
    static const QSet<QString>& after = gate::vocabulary::forbiddenEntryWords(u"entry-full-after"_s);
    for (const QStringList& words : sentences) {
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) {
            for (qsizetype i = 0; i < words.size(); ++i) {
                if (!words[i].startsWith(w) || !sameWord(w, words[i]))
                    continue;
                if ((i > 0 && full.contains(words[i - 1])) ||
                    (i + 1 < words.size() && after.contains(words[i + 1])))
                    continue;
                return true;
            }
            return false;
        });
        if (all)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> forbiddenMention(const QString& text, const ResponderPlaybook& playbook) {
    const QString lower = gate::withoutLookalikes(gate::View(text).text());
    std::optional<QList<QStringList>> sentences;
    QList<qsizetype> from;
    const QString lowerJoined = joined(lower, &from);
    for (const QString& entry : playbook.forbiddenPromises) {
        const QString wanted = gate::withoutLookalikes(gate::View(entry).text());
        if (wanted.isEmpty())
            continue;
        if (lower.contains(wanted))
            return entry;
        // Read by words only when each of the entry's words stands somewhere in the text.
        const QStringList entryWords = plainWords(wanted);
        const bool every = std::all_of(entryWords.begin(), entryWords.end(), [&](const QString& word) {
            return isLinkingWord(word) || lower.contains(word);
        });
        if (every) {
            if (!sentences)
                sentences = sentenceWords(lower);
            if (holdsEntry(*sentences, wanted))
                return entry;
        }
        const QString wantedJoined = joined(wanted);
        if (wantedJoined.isEmpty())
            continue;
        // Joined, a promise of several words must start a word: "this booked" is not "is booked".
        const bool severalWords = wantedJoined.size() != replytext::trimmedWhitespace(wanted).size();
        for (qsizetype at = lowerJoined.indexOf(wantedJoined); at >= 0;
             at = lowerJoined.indexOf(wantedJoined, at + 1)) {
            const qsizetype start = from[at];
            if (!severalWords || start == 0 || !lower[start - 1].isLetterOrNumber())
                return entry;
        }
    }
    return std::nullopt;
}

bool isAllowedLink(const QString& link, const QList<QString>& allowedURLs) {
    return gate::isAllowedLink(link, allowedURLs);
}

bool looksLikeStructuredData(const QString& line) {
    const QString trimmed = replytext::trimmedWhitespace(line);
    if (trimmed.isEmpty())
        return false;
    if (trimmed.startsWith(u'{') || trimmed.startsWith(u'}'))
        return true;
    // A markdown link by reference ("[Get a quote][1]") is prose: no array holds "][" or "](".
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && !trimmed.contains(u"]["_s) &&
        !trimmed.contains(u"]("_s))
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
