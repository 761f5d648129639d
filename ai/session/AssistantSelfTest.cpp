#include "ai/session/AssistantSelfTest.h"

#include "ai/dispatch/ToolJSON.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "ai/providers/FoundationModelProvider.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "ai/session/AssistantDiagnostics.h"
#include "kit/app/Settings.h"
#include "kit/speech/Timeout.h"

#include <cstdio>
#include <QLoggingCategory>
#include <QSaveFile>

namespace orvane::AssistantSelfTest {

namespace {

Q_LOGGING_CATEGORY(assistantSelfTestLog, "orvane.app.self-test")

const QString replyInstructions = QStringLiteral("You are a concise project assistant.");
const QString replyPrompt =
    QStringLiteral("In one sentence, what is a good first step when a project has stalled for two weeks?");

QString kindName(ProviderError::Kind kind) {
    switch (kind) {
    case ProviderError::Kind::unavailable:
        return QStringLiteral("unavailable");
    case ProviderError::Kind::generation:
        return QStringLiteral("generation");
    case ProviderError::Kind::busy:
        return QStringLiteral("busy");
    case ProviderError::Kind::guardrail:
        return QStringLiteral("guardrail");
    case ProviderError::Kind::contextWindowExceeded:
        return QStringLiteral("contextWindowExceeded");
    case ProviderError::Kind::toolHoldTimedOut:
        return QStringLiteral("toolHoldTimedOut");
    case ProviderError::Kind::toolBudgetExhausted:
        return QStringLiteral("toolBudgetExhausted");
    case ProviderError::Kind::cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("unknown");
}

// Names the kind of error and carries its text.
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProviderError& e) {
        return QStringLiteral("ProviderError.") + kindName(e.kind()) + QStringLiteral(": ") + e.summary();
    } catch (const Timeout::Expired&) {
        return QStringLiteral("Timeout.Expired");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString elapsedSeconds(const SpeechClock& clock, SpeechClock::Instant start) {
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(clock.now() - start).count());
}

// One reply under its limit: the reply's length, or the failure's description.
struct Reply {
    std::optional<QString> text;
    QString failure;
    QString seconds;
};

QCoro::Task<Reply> ask(std::shared_ptr<LanguageModelProvider> provider, std::shared_ptr<SpeechClock> clock,
                       std::chrono::milliseconds limit) {
    const SpeechClock::Instant start = clock->now();
    Reply reply;
    try {
        const GenerationSettings settings{0.0, std::nullopt};
        CancellationSource stop;
        reply.text = co_await Timeout::run<QString>(
            clock, limit, provider->respond(replyInstructions, replyPrompt, settings, stop.token()), stop);
    } catch (...) {
        reply.failure = describe(std::current_exception());
    }
    reply.seconds = elapsedSeconds(*clock, start);
    co_return reply;
}

QString replyLine(const QString& head, const Reply& reply) {
    return head + QString::number(characterCount(*reply.text)) + QStringLiteral(" characters in ") +
           reply.seconds + QStringLiteral(" s");
}

} // namespace

Backends backends(const Settings& settings) {
    Backends backends;
    backends.ollama = AssistantProviderFactory::ollamaConfiguration(settings);
    backends.localServer.host = settings.localServerHost();
    backends.localServer.model = settings.localServerModel();
    backends.localServer.requestTimeout = 300;
    backends.localServer.apiKey = std::nullopt;
    backends.localServer.contextTokens = std::nullopt;
    return backends;
}

void record(QStringList& report, const QString& line) {
    report.append(line);
    qCInfo(assistantSelfTestLog).noquote() << line;
    std::fputs((QStringLiteral("[self-test] ") + line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QCoro::Task<QString> run(Backends backends, std::optional<QString> output, Environment environment) {
    auto transport =
        environment.transport ? environment.transport : std::make_shared<NetworkOllamaTransport>();
    auto clock = environment.clock ? environment.clock : SpeechClock::system();
    QStringList report;

    // On-device model.
    auto onDevice =
        backends.onDevice
            ? backends.onDevice
            : std::make_shared<FoundationModelProvider>(std::make_shared<UnavailableOnDeviceModel>());
    const ModelAvailability availability = co_await onDevice->checkAvailability();
    record(report, QStringLiteral("apple-intelligence availability: ") +
                       (availability.isAvailable() ? QStringLiteral("available")
                                                   : availability.reason->message(AssistantPlatform::macOS)));
    if (availability.isAvailable()) {
        const Reply reply = co_await ask(onDevice, clock, environment.onDeviceLimit);
        record(report, reply.text ? replyLine(QStringLiteral("foundation-models reply: "), reply)
                                  : QStringLiteral("foundation-models failed: ") + reply.failure);
    }
    onDevice.reset();

    // Ollama server.
    {
        const auto listing =
            co_await AssistantDiagnostics(transport, clock).listOllamaModels(backends.ollama);
        if (!listing.ok()) {
            record(report, QStringLiteral("ollama unreachable: ") + listing.error().summary());
        } else {
            record(report, QStringLiteral("ollama ") + listing.value().version.value_or(QStringLiteral("?")) +
                               QStringLiteral(" models: ") +
                               listing.value().models.join(QStringLiteral(", ")));
            auto provider = std::make_shared<OllamaProvider>(backends.ollama, transport);
            const Reply reply = co_await ask(provider, clock, environment.ollamaLimit);
            if (reply.text) {
                std::optional<QString> model;
                try {
                    model = co_await provider->resolvedModelName();
                } catch (...) {
                    model.reset();
                }
                record(report, replyLine(QStringLiteral("ollama reply (") +
                                             model.value_or(backends.ollama.model) + QStringLiteral("): "),
                                         reply));
            } else {
                record(report, QStringLiteral("ollama chat failed: ") + reply.failure);
            }
        }
    }

    // OpenAI-compatible local server.
    {
        const auto listing =
            co_await AssistantDiagnostics(transport, clock).listServerModels(backends.localServer);
        if (!listing.ok()) {
            record(report, QStringLiteral("local server unreachable: ") + listing.error().summary());
        } else {
            const QStringList& models = listing.value().models;
            record(report, QStringLiteral("local server ") + backends.localServer.host.toString() +
                               QStringLiteral(" models: ") + models.join(QStringLiteral(", ")));
            auto provider = std::make_shared<OpenAICompatibleProvider>(backends.localServer, transport);
            const Reply reply = co_await ask(provider, clock, environment.localServerLimit);
            QString model = backends.localServer.model;
            if (model.isEmpty())
                model = models.isEmpty() ? QStringLiteral("?") : models.first();
            record(report, reply.text ? replyLine(QStringLiteral("local server reply (") + model +
                                                      QStringLiteral("): "),
                                                  reply)
                                      : QStringLiteral("local server chat failed: ") + reply.failure);
        }
    }

    const QString text = report.join(QLatin1Char('\n'));
    if (output && !output->isEmpty()) {
        QSaveFile file(*output);
        // A report that cannot be written is still in the log and on standard output.
        if (file.open(QIODevice::WriteOnly) && file.write((text + QLatin1Char('\n')).toUtf8()) >= 0)
            file.commit();
    }
    co_return text;
}

} // namespace orvane::AssistantSelfTest
