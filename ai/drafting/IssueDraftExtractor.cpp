/*
 * Runs one model request against a timer and turns the winner into a resolved draft or an error.
 * The request, the timer and cancel() all report to the same outcome, and the first to settle it
 * decides what extract() sees. The two optional members mark a running extraction: they are set
 * before the request starts and cleared as soon as the wait ends. A successful answer is then
 * grounded, validated and resolved, in that order.
 */
#include "ai/drafting/IssueDraftExtractor.h"

#include "api/core/APIError.h"
#include "kit/speech/Timeout.h"

#include <QStringList>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Parameters are taken by value because this coroutine can still be running after extract() has
// given up at the time limit. Whatever is thrown ends up in the outcome, where the waiting
// extraction picks it up.
QCoro::Task<void> askModel(std::shared_ptr<LanguageModelProvider> provider, QString transcript,
                           SpeechOutcome<IssueDraft> outcome, CancellationToken cancel) {
    try {
        const GenerationSettings settings{0.0, std::nullopt};
        IssueDraft draft = co_await provider->generate<IssueDraft>(IssueDraftExtractor::instructions(),
                                                                   std::move(transcript), settings, cancel);
        outcome.setValue(std::move(draft));
    } catch (...) {
        // Dropped when the limit or a cancel settled the outcome first.
        outcome.setError(std::current_exception());
    }
}

// Rethrowing is how the type behind an exception_ptr is found. Provider and API errors each have
// their own way of saying cancelled, and extract() folds both into one.
bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProviderError& error) {
        return error.kind() == ProviderError::Kind::cancelled;
    } catch (const APIError& error) {
        return error.isCancelled();
    } catch (...) {
        return false;
    }
}

} // namespace

IssueDraftExtractor::IssueDraftExtractor(std::shared_ptr<LanguageModelProvider> provider,
                                         std::chrono::milliseconds timeout,
                                         std::shared_ptr<SpeechClock> clock)
    : m_provider(std::move(provider))
    , m_timeout(timeout)
    , m_clock(std::move(clock)) {}

const QString& IssueDraftExtractor::instructions() {
    static const QString text =
        QStringList{
            u"You convert one spoken request into JSON for creating a work-tracker issue."_s,
            u"Rules:"_s,
            u"- Fill only fields the speaker actually said; omit all others."_s,
            u"- title: a short imperative summary of the task itself (never the words \"create an issue\")."_s,
            u"- assigneeName, projectName, labelNames: copy names verbatim as spoken."_s,
            u"- dueDatePhrase: the spoken date words verbatim (for example \"September 21st\" or \"next "
            u"Friday\"). "
            u"Never compute a date."_s,
            u"- commentBody: a comment the speaker asked to post, in their words."_s,
            u"- priority only if explicitly stated."_s,
            u"Output: one JSON object, nothing else."_s}
            .join(u'\n');
    return text;
}

QCoro::Task<ResolvedIssueDraft> IssueDraftExtractor::extract(QString transcript, ResolveContext context) {
    if (m_inFlight)
        throw ProviderError::busy();
    // Holds the extractor alive across the suspension below, even if its owner lets go meanwhile.
    // The object must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    const SpeechClock::Instant start = m_clock->now();
    SpeechOutcome<IssueDraft> outcome;
    m_inFlight = outcome;
    // The limit and a cancel abort the model's request too, so the server does not go on
    // generating a draft nobody waits for.
    CancellationSource stop;
    m_stop = stop;
    // The transcript is copied, not moved, since grounding and resolving read it again after the
    // answer.
    auto model = askModel(m_provider, transcript, outcome, stop.token());
    int expiry = 0;
    // The request may have finished before its first suspension, in which case no timer is needed
    // and expiry stays 0, the mark for nothing to unschedule.
    if (!outcome.isSettled()) {
        expiry = m_clock->schedule(start + m_timeout, [outcome, stop]() mutable {
            // The timeout is recorded before the request is aborted. The other way round, the
            // request's own cancellation error could settle the outcome first and the caller would
            // see a cancel instead of a timeout.
            outcome.setError(std::make_exception_ptr(Timeout::Expired()));
            stop.cancel();
        });
    }

    std::optional<IssueDraft> answered;
    std::exception_ptr failure;
    try {
        answered = co_await outcome;
    } catch (...) {
        failure = std::current_exception();
    }
    if (expiry)
        m_clock->unschedule(expiry);
    // Cleared before anything below can throw, so a failed extraction does not leave the next one
    // refused as busy.
    m_inFlight.reset();
    m_stop.reset();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Timeout::Expired&) {
            // The late answer, if one comes, is dropped with the outcome.
            throw ProviderError::generation(timedOutMessage);
        } catch (...) {
            if (isCancellation(failure))
                throw ProviderError::cancelled();
            throw;
        }
    }

    // Validation comes after grounding, so the limits apply to the text that is really kept. Its
    // ValidationError goes to the caller as it is.
    const IssueDraft grounded = DraftGrounding::ground(*answered, transcript).validate();
    DraftResolution resolution = DraftResolver::resolve(grounded, transcript, context);
    // Covers the model call, grounding and resolving, measured on the same clock as the limit.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock->now() - start);
    co_return ResolvedIssueDraft{std::move(resolution.draft), std::move(resolution.assignee),
                                 std::move(resolution.project), qint64(elapsed.count())};
}

QCoro::Task<void> IssueDraftExtractor::prewarm() {
    auto self = shared_from_this();
    co_await m_provider->prewarmWithInstructions(instructions());
}

void IssueDraftExtractor::cancel() {
    // The request first: settling the outcome resumes the extraction, which lets go of both.
    if (m_stop)
        m_stop->cancel();
    // Tested separately, because aborting the request may already have ended the extraction and
    // cleared this member.
    if (m_inFlight)
        m_inFlight->setError(std::make_exception_ptr(ProviderError::cancelled()));
}

} // namespace orvane
