#pragma once

#include "agent/approvals/AgentInboxRecords.h"
#include "api/core/Endpoint.h"

namespace orvane {

// The requests of the agent inbox and the lead forms over the person's own session. Every
// identifier goes into the path as one percent-encoded segment.
namespace AgentInboxEndpoints {

// Answer: AgentDraftConversation.
Endpoint conversation(const QString& id);
// Answer ignored. Throws EncodingError only.
Endpoint approve(const QString& conversationId, const QString& messageId, qint64 expectedSequence);
// Answer ignored; the body is "{}".
Endpoint reject(const QString& conversationId, const QString& messageId);
// Answer: InboxConnectionList.
Endpoint connections();
// Answer: LeadFormList.
Endpoint leadForms();
// Answer: LeadFormSummary.
Endpoint leadForm(const QString& id);
// Answer: AssignResponderResult. Throws EncodingError only.
Endpoint assignResponder(const QString& profileId, const std::optional<QString>& connectionId);

} // namespace AgentInboxEndpoints

} // namespace orvane
