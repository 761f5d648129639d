#pragma once

#include "agent/flooring/FlooringResultBody.h"
#include "agent/flooring/WireEnum.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/store/ActionPlan.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// The state of a conversation in the journal.
enum class ReplyState { idle, replied, draftAwaitingApproval, needsHuman, skipped, failed, closed };

// One try to deliver a reply in a conversation.
struct ReplyAttempt {
    // Which inbox write carries the reply; the raw values are the inbox tools' names.
    enum class Kind { discoveryReply, inquiryMessage };
    enum class Outcome { pending, replied, draftAwaitingApproval, stale, conflict, failed, rejected };

    struct StoredBody {
        QString message;
        std::optional<FlooringResultBody> structuredResponse;
        friend bool operator==(const StoredBody&, const StoredBody&) = default;
    };

    QString id;
    Kind kind = Kind::inquiryMessage;
    std::optional<qint64> expectedSequence;
    StoredBody storedBody;
    QString bodyDigest;
    Outcome outcome = Outcome::pending;
    QDateTime startedAt;
    std::optional<QDateTime> finishedAt;
    std::optional<QString> providerID;
    std::optional<QString> model;
    std::optional<QString> rule;
    std::optional<QString> failure;
    qint64 tries = 0;
    // The id the service gave the message carrying this reply, once an answer of the service
    // showed it: the message is found by it even where the service lists it without the client
    // message id.
    std::optional<QString> serviceMessageId;

    // The attempt with every field as given and `bodyDigest` computed from `storedBody` (the
    // empty text when the body cannot be encoded).
    static ReplyAttempt make(ReplyAttempt fields);
    // "sha256:" and the SHA-256 of the body's canonical JSON; throws EncodingError.
    static QString digest(const StoredBody& body);
    // The outcome the state of the message carrying the reply stands for; a state of an
    // unknown name counts as a draft, never as replied.
    static Outcome outcomeFor(InboxMessage::State messageState);

    // When the attempt counts: its finish, or its start while unfinished.
    QDateTime time() const { return finishedAt.value_or(startedAt); }

    friend bool operator==(const ReplyAttempt&, const ReplyAttempt&) = default;
};

// What the journal knows of one conversation.
struct ConversationRecord {
    QString conversationId;
    QString requestId;
    QString profileId;
    std::optional<QString> profileName;
    qint64 lastSeenSequence = 0;
    ReplyState state = ReplyState::idle;
    QList<ReplyAttempt> attempts;
    QDateTime updatedAt;
    std::optional<QString> note;
    std::optional<AgenticRecord> agentic; // the plans and actions of the agent's follow-up

    // A new record, idle and without attempts, for a conversation first handled at `now`.
    static ConversationRecord make(const InboxConversation& conversation, const QDateTime& now);

    const QString& id() const { return conversationId; }
    // The latest attempt still waiting for its outcome.
    const ReplyAttempt* pendingAttempt() const;
    // Replies sent or drafted at or after `since`.
    qint64 repliesSince(const QDateTime& since) const;

    friend bool operator==(const ConversationRecord&, const ConversationRecord&) = default;
};

struct AgentActivityLink {
    QString title;
    QString path; // a path of the service's web application
    friend bool operator==(const AgentActivityLink&, const AgentActivityLink&) = default;
};

// One line of the agent's activity list.
struct AgentActivityEntry {
    enum class Kind {
        received,
        replied,
        draftAwaitingApproval,
        needsHuman,
        skipped,
        failed,
        closed,
        modelUnavailable,
        attention,
        leadCaptured,
        followUpCreated,
        quoteDrafted,
        memoryAdded,
        actionsPaused,
    };

    QString id;
    QDateTime at;
    Kind kind = Kind::received;
    std::optional<QString> conversationId;
    std::optional<QString> requestId;
    std::optional<QString> profileId;
    std::optional<QString> profileName;
    QString summary;
    std::optional<QString> rule;
    std::optional<QString> attemptId;
    std::optional<QList<AgentActivityLink>> links;

    friend bool operator==(const AgentActivityEntry&, const AgentActivityEntry&) = default;
};

template <>
struct WireCases<ReplyState> {
    static constexpr const char* name = "ReplyState";
    static constexpr std::array values{QLatin1StringView("idle"),
                                       QLatin1StringView("replied"),
                                       QLatin1StringView("draftAwaitingApproval"),
                                       QLatin1StringView("needsHuman"),
                                       QLatin1StringView("skipped"),
                                       QLatin1StringView("failed"),
                                       QLatin1StringView("closed")};
};

template <>
struct WireCases<ReplyAttempt::Kind> {
    static constexpr const char* name = "Kind";
    static constexpr std::array values{QLatin1StringView("reply_discovery_request"),
                                       QLatin1StringView("send_inquiry_message")};
};

template <>
struct WireCases<ReplyAttempt::Outcome> {
    static constexpr const char* name = "Outcome";
    static constexpr std::array values{QLatin1StringView("pending"),
                                       QLatin1StringView("replied"),
                                       QLatin1StringView("draftAwaitingApproval"),
                                       QLatin1StringView("stale"),
                                       QLatin1StringView("conflict"),
                                       QLatin1StringView("failed"),
                                       QLatin1StringView("rejected")};
};

template <>
struct WireCases<AgentActivityEntry::Kind> {
    static constexpr const char* name = "Kind";
    static constexpr std::array values{QLatin1StringView("received"),
                                       QLatin1StringView("replied"),
                                       QLatin1StringView("draftAwaitingApproval"),
                                       QLatin1StringView("needsHuman"),
                                       QLatin1StringView("skipped"),
                                       QLatin1StringView("failed"),
                                       QLatin1StringView("closed"),
                                       QLatin1StringView("modelUnavailable"),
                                       QLatin1StringView("attention"),
                                       QLatin1StringView("leadCaptured"),
                                       QLatin1StringView("followUpCreated"),
                                       QLatin1StringView("quoteDrafted"),
                                       QLatin1StringView("memoryAdded"),
                                       QLatin1StringView("actionsPaused")};
};

ORVANE_FLOORING_CODEC(ReplyAttempt::StoredBody)
ORVANE_FLOORING_CODEC(ReplyAttempt)
ORVANE_FLOORING_CODEC(ConversationRecord)
ORVANE_FLOORING_CODEC(AgentActivityLink)
ORVANE_FLOORING_CODEC(AgentActivityEntry)

} // namespace orvane
