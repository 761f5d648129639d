#pragma once

#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "api/core/Cancellation.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

class LanguageModelProvider;
struct GenerationSettings;

// The time limit of a model call passed before the model answered.
class ComposerTimeout : public std::exception {
public:
    const char* what() const noexcept override { return "The model did not answer in time."; }
    bool operator==(const ComposerTimeout&) const { return true; }
};

// Asks the model for words under a time limit and never lets a model failure escape: a
// generic reply to a customer conversation, or a rewording of an estimate's assumptions that
// is kept only when it changes no number, link or promise.
class ReplyComposer {
public:
    static constexpr std::chrono::seconds defaultTimeout{90};

    // The reply to send, a request for a person with the reason, or why no model can answer.
    struct GenericOutcome {
        enum class Kind { reply, needsHuman, modelUnavailable };
        Kind kind = Kind::reply;
        QString text;

        static GenericOutcome reply(QString text) { return {Kind::reply, std::move(text)}; }
        static GenericOutcome needsHuman(QString reason) { return {Kind::needsHuman, std::move(reason)}; }
        static GenericOutcome modelUnavailable(QString reason) {
            return {Kind::modelUnavailable, std::move(reason)};
        }
        friend bool operator==(const GenericOutcome&, const GenericOutcome&) = default;
    };

    ReplyComposer(std::shared_ptr<LanguageModelProvider> provider, ResponderPlaybook playbook,
                  AgentClock::Duration timeout = defaultTimeout, AgentClock clock = AgentClock::live());

    std::shared_ptr<LanguageModelProvider> provider;
    ResponderPlaybook playbook;
    AgentClock::Duration timeout;
    // Every time limit runs on it.
    AgentClock clock;

    // Temperature 0 and at most 600 response tokens, for every call of the composer.
    static GenerationSettings settings();

    // Never throws. Cancelling ends it as a request for a person at once. The messages among
    // `own` are the agent's earlier answers: they ground nothing in the reply.
    QCoro::Task<GenericOutcome> composeGeneric(InboxConversation conversation, CancellationToken cancel = {},
                                               QList<InboxMessage> own = {}) const;
    // The decision with reworded assumptions, or exactly the given one. Never throws.
    QCoro::Task<FlooringDecision> phraseFlooringProse(FlooringDecision decision, FlooringInquiry inquiry,
                                                      QDateTime now, CancellationToken cancel = {}) const;

    // What a failed model call becomes.
    GenericOutcome failureOutcome(std::exception_ptr failure) const;

    // The cleaned rewording when every sentence keeps its given sentence's figures, links and
    // promises; none otherwise.
    static std::optional<QList<QString>> acceptedRewording(const QList<QString>& given,
                                                           const QList<QString>& reworded,
                                                           const ResponderPlaybook& playbook);
    // The rewording holds the same numbers as the given sentence, each read by the gate's reader,
    // and no amount, percentage or untyped number that the given one does not hold as such.
    static bool keepsFigures(const QString& given, const QString& reworded);
};

size_t qHash(const ReplyComposer::GenericOutcome& outcome, size_t seed = 0);

} // namespace orvane
