#include "agent/reply/ReplyComposer.h"

#include "agent/core/ModelHostPolicy.h"
#include "agent/core/TimeLimit.h"
#include "agent/reply/FlooringProseDraft.h"
#include "agent/reply/GateFindings.h"
#include "agent/reply/GateShown.h"
#include "agent/reply/InquiryReplyDraft.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyPrompt.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/ReplyText.h"
#include "ai/providers/LanguageModelProvider.h"

#include <algorithm>
#include <QHashFunctions>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

using GenericOutcome = ReplyComposer::GenericOutcome;

namespace {

// One model call raced against the time limit. At the limit, or when the caller cancels, the
// result comes at once and the request is stopped through its token; an answer that comes
// later is dropped, even from a provider that ignores the token.
template <class T>
QCoro::Task<T> generateWithinTimeout(ReplyComposer composer, QString instructions, QString prompt,
                                     CancellationToken cancel) {
    if (cancel.isCancelled())
        throw ProviderError::cancelled();
    std::shared_ptr<LanguageModelProvider> provider = composer.provider;
    LimitedWork<T> request = [provider, instructions, prompt](CancellationToken stop) {
        return provider->template generate<T>(instructions, prompt, ReplyComposer::settings(),
                                              std::move(stop));
    };
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value = co_await withinLimit<T>(composer.clock, composer.timeout, std::move(request), cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever ended the wait, a cancelled reply reads as the provider's cancellation.
    if (failure && cancel.isCancelled())
        throw ProviderError::cancelled();
    if (failure)
        std::rethrow_exception(failure);
    if (!value)
        throw ComposerTimeout();
    T result = std::move(*value);
    co_return result;
}

bool isContextOverflow(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderError& error) {
        return error.kind() == ProviderError::Kind::contextWindowExceeded;
    } catch (...) {
        return false;
    }
}

QString unavailableText(const ModelAvailability::UnavailableReason& reason) {
    return reason.message(AssistantPlatform::macOS);
}

QCoro::Task<GenericOutcome> composeGenericWith(ReplyComposer composer, InboxConversation conversation,
                                               CancellationToken cancel, QList<InboxMessage> own) {
    if (!composer.provider)
        co_return GenericOutcome::modelUnavailable(u"No local model is set up for replies."_s);
    // Customer text goes only to a model on this computer or its network.
    if (std::optional<QString> refusal = ModelHostPolicy::refusal(composer.provider.get()))
        co_return GenericOutcome::modelUnavailable(*refusal);
    std::shared_ptr<LanguageModelProvider> provider = composer.provider;
    const ModelAvailability availability = co_await provider->checkAvailability();
    if (!availability.isAvailable())
        co_return GenericOutcome::modelUnavailable(unavailableText(*availability.reason));

    // The gate reads the grounds of the reply while the model writes it.
    ReplyGate::prepareAhead(GateGrounds::of(conversation.visibleMessages(), own), composer.playbook);
    const QString instructions = ReplyPrompt::instructionsFor(composer.playbook);
    QString prompt = ReplyPrompt::promptFor(conversation, ReplyPrompt::conversationBudget);
    std::optional<InquiryReplyDraft> draft;
    std::exception_ptr failure;
    try {
        draft = co_await generateWithinTimeout<InquiryReplyDraft>(composer, instructions, prompt, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isContextOverflow(failure)) {
        // Once more with half the transcript; the instructions stay as they were.
        failure = nullptr;
        prompt = ReplyPrompt::promptFor(conversation, ReplyPrompt::conversationBudget / 2);
        try {
            draft = co_await generateWithinTimeout<InquiryReplyDraft>(composer, instructions, prompt, cancel);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        co_return composer.failureOutcome(failure);
    const ReplySanitizer::Outcome judged =
        ReplySanitizer::sanitize(*draft, composer.playbook, conversation.visibleMessages(), own);
    if (judged.kind == ReplySanitizer::Outcome::Kind::reply)
        co_return GenericOutcome::reply(judged.text);
    co_return GenericOutcome::needsHuman(judged.text);
}

QCoro::Task<FlooringDecision> phraseWith(ReplyComposer composer, FlooringDecision decision,
                                         FlooringInquiry inquiry, QDateTime now, CancellationToken cancel) {
    const FlooringDecision given = decision;
    const FlooringEstimate* found = given.body.estimate();
    if (!composer.playbook.flooring.letModelPhraseAssumptions || !found || !composer.provider)
        co_return given;
    if (ModelHostPolicy::refusal(composer.provider.get()))
        co_return given;
    const FlooringEstimate estimate = *found;
    std::shared_ptr<LanguageModelProvider> provider = composer.provider;
    const ModelAvailability availability = co_await provider->checkAvailability();
    if (!availability.isAvailable())
        co_return given;

    const QString instructions =
        u"Reword each assumption of a flooring estimate for a homeowner. Keep every number exactly as "
        u"written, "
        u"add no numbers, prices, dates or promises, and return one sentence per assumption in the same order."_s;
    QStringList lines;
    for (const QString& assumption : estimate.assumptions)
        lines.append(u"- "_s + assumption);
    const QString prompt = u"Assumptions:\n"_s + lines.join(u'\n');
    std::optional<FlooringProseDraft> draft;
    try {
        draft = co_await generateWithinTimeout<FlooringProseDraft>(composer, instructions, prompt, cancel);
    } catch (...) {
        draft.reset();
    }
    if (!draft)
        co_return given;
    const std::optional<QList<QString>> accepted =
        ReplyComposer::acceptedRewording(estimate.assumptions, draft->assumptions, composer.playbook);
    if (!accepted)
        co_return given;
    FlooringEstimate reworded = estimate;
    reworded.assumptions = *accepted;
    FlooringDecision updated = given;
    updated.body = FlooringResultBody(std::move(reworded));
    if (!FlooringResultValidator::violations(updated.body, inquiry, now).isEmpty())
        co_return given;
    co_return updated;
}

} // namespace

ReplyComposer::ReplyComposer(std::shared_ptr<LanguageModelProvider> provider, ResponderPlaybook playbook,
                             AgentClock::Duration timeout, AgentClock clock)
    : provider(std::move(provider))
    , playbook(std::move(playbook))
    , timeout(timeout)
    , clock(std::move(clock)) {}

GenerationSettings ReplyComposer::settings() {
    return GenerationSettings{0.0, 600};
}

QCoro::Task<GenericOutcome> ReplyComposer::composeGeneric(InboxConversation conversation,
                                                          CancellationToken cancel,
                                                          QList<InboxMessage> own) const {
    return composeGenericWith(*this, std::move(conversation), std::move(cancel), std::move(own));
}

QCoro::Task<FlooringDecision> ReplyComposer::phraseFlooringProse(FlooringDecision decision,
                                                                 FlooringInquiry inquiry, QDateTime now,
                                                                 CancellationToken cancel) const {
    return phraseWith(*this, std::move(decision), std::move(inquiry), std::move(now), std::move(cancel));
}

GenericOutcome ReplyComposer::failureOutcome(std::exception_ptr failure) const {
    const auto failed = [](const QString& message) {
        return GenericOutcome::needsHuman(u"The model failed: "_s + replytext::firstCharacters(message, 200));
    };
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderError& error) {
        switch (error.kind()) {
        case ProviderError::Kind::unavailable:
            return GenericOutcome::modelUnavailable(unavailableText(error.reason()));
        case ProviderError::Kind::guardrail:
            return GenericOutcome::needsHuman(u"The model declined to answer this message."_s);
        case ProviderError::Kind::contextWindowExceeded:
            return GenericOutcome::needsHuman(u"The conversation is too long for the model."_s);
        case ProviderError::Kind::cancelled:
            return GenericOutcome::needsHuman(u"The reply was cancelled."_s);
        default:
            return failed(error.summary());
        }
    } catch (const ComposerTimeout&) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
        return GenericOutcome::needsHuman(u"The model did not answer within "_s + QString::number(seconds) +
                                          u" seconds."_s);
    } catch (const std::exception& error) {
        return failed(QString::fromUtf8(error.what()));
    } catch (...) {
        return failed(u"unknown error"_s);
    }
}

std::optional<QList<QString>> ReplyComposer::acceptedRewording(const QList<QString>& given,
                                                               const QList<QString>& reworded,
                                                               const ResponderPlaybook& playbook) {
    static const replytext::TextPattern runs(u"\\s+"_s);
    QList<QString> cleaned;
    cleaned.reserve(reworded.size());
    for (QString sentence : reworded) {
        sentence.replace(runs.forText(sentence), u" "_s);
        cleaned.append(replytext::trimmedBy(sentence, [](QChar c) { return c == u' ' || c == u'\t'; }));
    }
    if (cleaned.size() != given.size() ||
        QSet<QString>(cleaned.begin(), cleaned.end()).size() != cleaned.size())
        return std::nullopt;
    for (const QString& sentence : cleaned) {
        if (sentence.isEmpty() || ReplySanitizer::clean(sentence, playbook.allowedURLs, 240) != sentence ||
            ReplySanitizer::forbiddenMention(sentence, playbook))
            return std::nullopt;
    }
    const auto linkSet = [](const QList<QString>& sentences) {
        const QList<QString> found = ReplySanitizer::links(QStringList(sentences).join(u' '));
        return QSet<QString>(found.begin(), found.end());
    };
    if (linkSet(cleaned) != linkSet(given))
        return std::nullopt;
    for (qsizetype i = 0; i < cleaned.size(); ++i) {
        if (!keepsFigures(given[i], cleaned[i]))
            return std::nullopt;
        // And the gate's own judgement, as every text that reaches the customer has it: the
        // assumption it rewords is its one ground beside the playbook's.
        GateGrounds grounds;
        grounds.add(given[i], GateGrounds::Side::business);
        if (!ReplyGate::judge(cleaned[i], grounds, playbook, ReplyGate::Use::note).sendable())
            return std::nullopt;
    }
    return cleaned;
}

bool ReplyComposer::keepsFigures(const QString& given, const QString& reworded) {
    if (replytext::trimmedWhitespace(reworded).isEmpty() || reworded.size() > 240)
        return false;
    const gate::Findings before = gate::findingsOf(gate::View(given), {});
    const gate::Findings after = gate::findingsOf(gate::View(reworded), {});
    // Every finding alike: figures with their units, links, contacts and commitments.
    const auto contacts = [](const gate::Findings& found) {
        QSet<QString> values;
        for (const gate::Contact& contact : found.contacts)
            values.insert(QString::number(int(contact.kind)) + u':' + contact.value);
        for (const gate::Link& link : found.links)
            values.insert(u"link:"_s + link.text.toLower());
        return values;
    };
    return gate::valuesOf(before) == gate::valuesOf(after) && gate::keepsMoney(before, after) &&
           contacts(after).subtract(contacts(before)).isEmpty() &&
           !gate::figureTurnedByDirection(gate::View(reworded), after) &&
           !ReplyGate::addsCommitment(given, reworded);
}

size_t qHash(const GenericOutcome& outcome, size_t seed) {
    return qHashMulti(seed, static_cast<int>(outcome.kind), outcome.text);
}

} // namespace orvane
