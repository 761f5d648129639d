#pragma once

#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringResultBody.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "api/core/Cancellation.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane {

class LanguageModelProvider;

// How the agent answers one conversation: a structured flooring answer with the rule that
// produced it, a text reply, a request for a person with the reason, or why no model can answer.
class ReplyPlan {
public:
    enum class Kind { flooring, text, needsHuman, modelUnavailable };

    static ReplyPlan flooring(FlooringResultBody body, QString rule);
    static ReplyPlan text(QString text);
    static ReplyPlan needsHuman(QString reason);
    static ReplyPlan modelUnavailable(QString reason);

    Kind kind() const { return m_kind; }
    // The flooring answer and its rule's wire name; only for `flooring`.
    const FlooringResultBody& body() const { return m_body; }
    const QString& rule() const { return m_rule; }
    // The reply, or the sentence for the person; empty for `flooring`.
    const QString& message() const { return m_text; }

    friend bool operator==(const ReplyPlan&, const ReplyPlan&) = default;

private:
    ReplyPlan(Kind kind, FlooringResultBody body, QString rule, QString text)
        : m_kind(kind)
        , m_body(std::move(body))
        , m_rule(std::move(rule))
        , m_text(std::move(text)) {}

    Kind m_kind;
    FlooringResultBody m_body;
    QString m_rule;
    QString m_text;
};

size_t qHash(const ReplyPlan& plan, size_t seed = 0);

// What the run loop asks for the answer to one conversation. Writes and sends nothing.
class ReplyStrategy {
public:
    virtual ~ReplyStrategy() = default;
    // Never throws. Cancelling stops a model call that is running. The messages among `own` are
    // the agent's earlier answers in the conversation: they ground nothing in the answer.
    virtual QCoro::Task<ReplyPlan> plan(InboxConversation conversation, ResponderPlaybook playbook,
                                        std::shared_ptr<LanguageModelProvider> provider, QDateTime now,
                                        CancellationToken cancel = {}, QList<InboxMessage> own = {}) = 0;
};

// Rules first, then the model: a flooring conversation is decided by the flooring rules alone
// (the model may only reword the estimate's assumptions); every other one goes to the composer,
// and so do the buyer's messages after a flooring answer, or to a person without a model. No
// inquiry text goes to a model host outside this computer's network.
class RulesThenModelStrategy : public ReplyStrategy {
public:
    explicit RulesThenModelStrategy(AgentClock clock = AgentClock::live());

    QCoro::Task<ReplyPlan> plan(InboxConversation conversation, ResponderPlaybook playbook,
                                std::shared_ptr<LanguageModelProvider> provider, QDateTime now,
                                CancellationToken cancel = {}, QList<InboxMessage> own = {}) override;

private:
    AgentClock m_clock;
};

} // namespace orvane
