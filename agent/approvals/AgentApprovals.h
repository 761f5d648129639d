#pragma once

#include "agent/approvals/AgentDraftConversation.h"
#include "agent/approvals/FlooringDraftLines.h"

#include <exception>
#include <optional>
#include <QSet>

namespace orvane {

class APIError;

// A draft as shown to the person for approval.
struct AgentDraftReview {
    QString conversationId;
    QString messageId;
    QString requestId;
    QString formName;
    std::optional<QString> buyerName;
    QString text;
    QList<FlooringDraftLines::Line> structuredLines;
    bool mustUseWeb = false; // this computer may not approve it: decide on the web
    qint64 expectedSequence = 0;
    QString digest; // of the text and lines shown
    std::optional<QDateTime> createdAt;
    // None when the journal has no text for the draft; false when the draft was edited on the
    // service after the agent wrote it.
    std::optional<bool> matchesJournal;

    // conversationId + "|" + messageId
    QString identity() const;

    friend bool operator==(const AgentDraftReview&, const AgentDraftReview&) = default;
};

// The stateless rules of draft approval: which draft to review, the check just before
// approving, and the failures shown to the person.
namespace AgentApprovals {

// The outcome of checking a review against the conversation as it is now.
struct Check {
    enum class Kind { approve, changed, settled, stale };
    Kind kind = Kind::stale;
    qint64 expectedSequence = 0;            // approve
    std::optional<AgentDraftReview> review; // changed
    QString text;                           // settled

    static Check approve(qint64 sequence) { return {Kind::approve, sequence, std::nullopt, {}}; }
    static Check changed(AgentDraftReview review) { return {Kind::changed, 0, std::move(review), {}}; }
    static Check settled(QString text) { return {Kind::settled, 0, std::nullopt, std::move(text)}; }
    static Check stale() { return {}; }

    friend bool operator==(const Check&, const Check&) = default;
};

// Why a review or decision failed, with the sentence shown.
struct Failure {
    enum class Kind {
        conversationChanged,
        noLongerAvailable,
        signIn,
        openOnWeb,
        failed,
        unconfirmed,
        dropped
    };
    Kind kind = Kind::failed;
    QString detail;         // noLongerAvailable, openOnWeb (the reason), failed, dropped (the whole sentence)
    bool approving = false; // unconfirmed: an approval rather than a rejection

    static Failure conversationChanged() { return {Kind::conversationChanged, {}}; }
    static Failure noLongerAvailable(QString detail) { return {Kind::noLongerAvailable, std::move(detail)}; }
    static Failure signIn() { return {Kind::signIn, {}}; }
    static Failure openOnWeb(QString reason) { return {Kind::openOnWeb, std::move(reason)}; }
    static Failure failed(QString detail) { return {Kind::failed, std::move(detail)}; }
    // The decision's answer was lost and reading the conversation again failed too: the service
    // may have acted on it.
    static Failure unconfirmed(bool approving) { return {Kind::unconfirmed, {}, approving}; }
    // Never sent: the workspace it was made in is no longer the current one.
    static Failure dropped(QString sentence) { return {Kind::dropped, std::move(sentence)}; }

    QString message() const;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// The outcomes this computer can approve.
bool isApprovableOutcome(const QString& outcome);

// The draft to review: none in a closed conversation; the last draft this computer's journal
// knows (`preferring` holds their message ids), else the last draft.
std::optional<AgentDraftMessage> selectDraft(const AgentDraftConversation& conversation,
                                             const QSet<QString>& preferring);
AgentDraftReview makeReview(const AgentDraftConversation& conversation, const AgentDraftMessage& draft,
                            const QLocale& locale, std::optional<bool> matchesJournal);
// SHA-256 of the text and the "label: value" lines, one per line, as lowercase hex.
QString digest(const QString& text, const QList<FlooringDraftLines::Line>& lines);
QString hexString(const QByteArray& digest);
Check check(const AgentDraftReview& review, const AgentDraftConversation& conversation,
            const QLocale& locale);

Failure failure(std::optional<qint64> status, const std::optional<QString>& code, const QString& message);
Failure failure(const APIError& error);
Failure failure(std::exception_ptr error);
Failure workspaceMismatch(const std::optional<QString>& workspaceName);

// Over the agent's activity (kind, conversation id), newest first: the conversations whose
// latest reply-state entry is a draft awaiting approval, at most `limit`.
QList<QString> pendingConversationIds(const QList<std::pair<QString, std::optional<QString>>>& activity,
                                      qsizetype limit);

} // namespace AgentApprovals

} // namespace orvane
