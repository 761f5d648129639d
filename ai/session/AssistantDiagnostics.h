#pragma once

#include "ai/drafting/IssueDraft.h"
#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConfiguration.h"
#include "ai/providers/ProviderError.h"
#include "kit/speech/SpeechClock.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>
#include <variant>

namespace orvane {

// What a probe of a model server found, or why it failed. Probes never throw.
template <class Health>
struct ProbeResult {
    std::variant<Health, ProviderError> outcome;

    bool ok() const { return std::holds_alternative<Health>(outcome); }
    const Health& value() const { return std::get<Health>(outcome); }
    const ProviderError& error() const { return std::get<ProviderError>(outcome); }
};

// Answers two questions about the assistant's model back ends: does a local model server
// answer, and with which models; and can a model do the assistant's two demanding jobs
// (turning a spoken request into an issue draft, and fetching work through a tool before
// answering). Keeps nothing between calls; make one per use.
class AssistantDiagnostics {
public:
    static const QString extractionTranscript;
    static const QString chatLoopPrompt;
    static constexpr std::chrono::seconds chatLoopTimeout{180};

    // A passed chat-loop test.
    struct ChatLoopReport {
        QString toolCalled;
        int roundTrips = 0;
        QString finalText;
        friend bool operator==(const ChatLoopReport&, const ChatLoopReport&) = default;
    };

    // Why a chat-loop turn did not pass.
    class Failure : public std::exception {
    public:
        explicit Failure(QString message);
        QString message;
        const char* what() const noexcept override { return m_what.constData(); }

    private:
        QByteArray m_what;
    };

    // The probes use `transport` (the process's network access when none is given); the
    // chat-loop time limit runs on `clock` (the system clock when none is given).
    explicit AssistantDiagnostics(std::shared_ptr<OllamaTransport> transport = {},
                                  std::shared_ptr<SpeechClock> clock = {});

    QCoro::Task<ProbeResult<OllamaHealth>> checkOllama(OllamaConfiguration config);
    QCoro::Task<ProbeResult<LocalServerHealth>> checkLocalServer(LocalServerConfiguration config);
    // The names the launch check and the settings use for the same probes.
    QCoro::Task<ProbeResult<OllamaHealth>> listOllamaModels(OllamaConfiguration config) {
        return checkOllama(std::move(config));
    }
    QCoro::Task<ProbeResult<LocalServerHealth>> listServerModels(LocalServerConfiguration config) {
        return checkLocalServer(std::move(config));
    }

    // Throws the provider's error or IssueDraft::ValidationError unchanged.
    QCoro::Task<IssueDraft> testExtraction(std::shared_ptr<LanguageModelProvider> provider);
    // Throws Failure, Timeout::Expired, or the provider's error when the conversation cannot
    // start or the prompt cannot be sent.
    QCoro::Task<ChatLoopReport> testChatLoop(std::shared_ptr<LanguageModelProvider> provider);

private:
    std::shared_ptr<OllamaTransport> m_transport;
    std::shared_ptr<SpeechClock> m_clock;
};

} // namespace orvane
