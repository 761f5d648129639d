#pragma once

#include "agent/approvals/AgentInboxRecords.h"
#include "api/core/Endpoint.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane {

class OrvaneClient;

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

// The inbox's writes, each sent by a call of its own name, as the write endpoints declare it.
QCoro::Task<void> approveDraft(std::shared_ptr<OrvaneClient> client, QString conversationId,
                               QString messageId, qint64 expectedSequence);
QCoro::Task<void> rejectDraft(std::shared_ptr<OrvaneClient> client, QString conversationId,
                              QString messageId);
QCoro::Task<AssignResponderResult> assignLeadFormResponder(std::shared_ptr<OrvaneClient> client,
                                                           QString profileId,
                                                           std::optional<QString> connectionId);

} // namespace AgentInboxEndpoints

} // namespace orvane
