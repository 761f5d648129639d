#pragma once

#include "api/core/Coding.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// One message of an agent-inbox conversation as the approvals read it. Only the id and the
// text are required; the service's open sets stay plain text.
struct AgentDraftMessage {
    QString id;
    QString clientMessageId;
    QString senderRole = QStringLiteral("unknown");
    QString state = QStringLiteral("unknown");
    QString message;
    std::optional<JSONValue> structuredResponse;
    std::optional<QDateTime> createdAt;
    // Where the service put the message; it tells this computer's answers from a person's where
    // the service lists them without their client message id.
    std::optional<qint64> sequence;

    // A business message waiting for approval.
    bool isDraft() const;

    friend bool operator==(const AgentDraftMessage&, const AgentDraftMessage&) = default;
};

// A conversation whose reply the agent left as a draft. Messages that cannot be read are
// dropped; only the id, the sequence and the message array are required.
struct AgentDraftConversation {
    QString id;
    QString profileName = QStringLiteral("a lead form");
    QString requestId;
    QString state = QStringLiteral("open");
    qint64 sequence = 0;
    bool requiresHumanApproval = true;
    std::optional<QString> buyerName;
    std::optional<QString> requestedOutcomeLabel;
    bool isFlooring = false; // the submission carried a capability request
    QList<AgentDraftMessage> messages;

    bool isOpen() const { return state == QLatin1StringView("open"); }

    friend bool operator==(const AgentDraftConversation&, const AgentDraftConversation&) = default;
};

template <>
struct JsonCodec<AgentDraftMessage> {
    static constexpr const char* name = "AgentDraftMessage";
    static AgentDraftMessage decode(JsonRef value, const CodingPath& path);
};
template <>
struct JsonCodec<AgentDraftConversation> {
    static constexpr const char* name = "AgentDraftConversation";
    static AgentDraftConversation decode(JsonRef value, const CodingPath& path);
};

} // namespace orvane
