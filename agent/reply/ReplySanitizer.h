#pragma once

#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/InquiryReplyDraft.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// Frames customer text for a prompt so that it cannot end the data block, and keeps the entry
// points through which callers reach the reply gate (agent/reply/ReplyGate.h): judging a draft,
// cleaning a text, finding and permitting links. Pure functions.
namespace ReplySanitizer {

// The cleaned reply that may be sent, or a request for a person with the reason.
struct Outcome {
    enum class Kind { reply, needsHuman };
    Kind kind = Kind::reply;
    QString text;

    static Outcome reply(QString text) { return {Kind::reply, std::move(text)}; }
    static Outcome needsHuman(QString reason) { return {Kind::needsHuman, std::move(reason)}; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};
size_t qHash(const Outcome& outcome, size_t seed = 0);

// The model's own request for a person, or the reply gate's verdict on the draft's message
// against the conversation: the reply as the model wrote it, minus model remnants and surplus
// spacing, or the gate's reason for a person. The messages among `own` are the agent's earlier
// answers, which ground nothing.
Outcome sanitize(const InquiryReplyDraft& draft, const ResponderPlaybook& playbook,
                 const QList<InboxMessage>& conversation = {}, const QList<InboxMessage>& own = {});

// Reasoning and tool-call remnants, code fences, JSON lines and links the list does not allow
// are removed, surplus spacing is removed and the text is cut to `limit` UTF-16 units (4000 at
// most), again until nothing changes; the rest stays as written. May be empty.
QString clean(const QString& text, const QList<QString>& allowedURLs, qsizetype limit);

// Compatibility forms folded (NFKC, the ellipsis kept), format characters (Unicode Cf) dropped
// and every line end a line feed.
QString folded(const QString& text);
// Every link, in order, without its trailing punctuation, as the folded text has it.
QList<QString> links(const QString& text);
// The first non-empty entry of the playbook's forbidden promises that the text contains,
// ignoring case, both folded and lookalike letters read as Latin ones; the entry as stored.
std::optional<QString> forbiddenMention(const QString& text, const ResponderPlaybook& playbook);
bool isAllowedLink(const QString& link, const QList<QString>& allowedURLs);
bool looksLikeStructuredData(const QString& line);

// At most `limit` UTF-16 units: cut after a sentence's end when one lies past half the limit,
// else after the last whole word with "…".
QString truncatedWithEllipsis(const QString& text, qsizetype limit);
// Every whitespace run (line ends included) becomes one space; the ends are trimmed.
QString collapsingWhitespace(const QString& text);
// "END DATA" in any letter case, with spaces, underscores or hyphens between, becomes
// "END_DATA"; the ends are trimmed of whitespace and newlines.
QString neutralizingDataMarkers(const QString& text);
// "- customer: …" / "- business: …" lines, oldest first, newest taken first within `budget`
// characters: the newest is cut to fit, older ones are taken only whole.
QList<QString> transcriptLines(const QList<InboxMessage>& messages, qsizetype budget);

} // namespace ReplySanitizer

} // namespace orvane
