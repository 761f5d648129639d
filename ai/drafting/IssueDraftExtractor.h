#pragma once

#include "ai/drafting/DraftResolver.h"
#include "ai/providers/LanguageModelProvider.h"
#include "kit/composer/IssueDraftResolution.h"
#include "kit/speech/SpeechClock.h"
#include "kit/speech/SpeechOutcome.h"

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

// Turns one transcript into a resolved issue draft: one model call for an `IssueDraft` under
// a time limit, then grounding, validation and resolution. One extraction at a time: a second
// call while one runs fails at once with `ProviderError::busy`.
class IssueDraftExtractor : public DraftExtractor, public std::enable_shared_from_this<IssueDraftExtractor> {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{15'000};

    explicit IssueDraftExtractor(std::shared_ptr<LanguageModelProvider> provider,
                                 std::chrono::milliseconds timeout = defaultTimeout,
                                 std::shared_ptr<SpeechClock> clock = SpeechClock::system());

    // Throws ProviderError (busy; generation "Understanding timed out" at the limit; cancelled),
    // the provider's own failure, or IssueDraft::ValidationError, unchanged.
    QCoro::Task<ResolvedIssueDraft> extract(QString transcript, ResolveContext context) override;
    // Gets the model ready for the extraction instructions; never throws.
    QCoro::Task<void> prewarm();
    // Ends the running extraction as cancelled; nothing while idle.
    void cancel();
    bool isExtracting() const { return m_inFlight.has_value(); }

    // The instructions of the model call, built once.
    static const QString& instructions();
    static inline const QString timedOutMessage = QStringLiteral("Understanding timed out");

private:
    std::shared_ptr<LanguageModelProvider> m_provider;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<SpeechClock> m_clock;
    std::optional<SpeechOutcome<IssueDraft>> m_inFlight;
    std::optional<CancellationSource> m_stop; // the running extraction's model request
};

} // namespace orvane
