/*
 * Probes model servers and puts a model through two trials, one draft extraction and one chat turn
 * that must use a tool. The probes hand a provider error back inside their result, while the
 * trials throw. In the chat turn, events pass through a sink into a shared reading; the reading,
 * the end of the event stream or a timer settles the outcome that the coroutine awaits. After that
 * wait the timer is stopped, the reading is closed and the conversation is ended, in that order.
 */
#include "ai/session/AssistantDiagnostics.h"

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/dispatch/ConfirmBroker.h"
#include "ai/dispatch/DiagnosticsAssistantAPI.h"
#include "ai/dispatch/ToolDescriptors.h"
#include "ai/drafting/DraftResolver.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "ai/session/AssistantPrompts.h"
#include "ai/tools/AssistantToolCatalogue.h"
#include "kit/speech/SpeechOutcome.h"
#include "kit/speech/Timeout.h"

#include <algorithm>
#include <QCoreApplication>
#include <QStringList>

namespace orvane {

namespace {

// The chat-loop test passes when the model calls at least one tool and every call has this name.
constexpr const char* expectedTool = "list_my_work";

// Settles from the event loop, never inside the provider's own call.
template <class T>
void settleLater(SpeechOutcome<T> outcome, std::exception_ptr failure) {
    // Without an application object there is no event loop to post to, so the outcome stays
    // unsettled.
    if (!QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [outcome, failure]() mutable { outcome.setError(failure); },
        Qt::QueuedConnection);
}

// The reading side of one chat-loop turn, shared with the conversation's event sink.
struct ChatLoopReading {
    SpeechOutcome<AssistantDiagnostics::ChatLoopReport> outcome;
    // Tool names in call order, repeats included; the length of this list becomes the report's
    // roundTrips.
    QStringList names;
    // Set by the done or error event, or by testChatLoop once its wait is over. From then on
    // events are ignored and StreamEnd posts nothing.
    bool finished = false;

    void take(const AssistantEvent& event) {
        if (finished)
            return;
        switch (event.kind) {
        case AssistantEvent::Kind::text:
            return;
        case AssistantEvent::Kind::toolCall:
            names.append(event.name);
            return;
        case AssistantEvent::Kind::done: {
            finished = true;
            // The emptiness check matters because all_of is true for an empty list, which would
            // pass a model that answered without a tool. Two list_my_work calls pass with a count
            // of 2; list_my_work followed by a tool named other fails, and the message lists both
            // names.
            const bool onlyExpected =
                !names.isEmpty() && std::all_of(names.cbegin(), names.cend(), [](const QString& name) {
                    return name == QLatin1String(expectedTool);
                });
            if (!onlyExpected) {
                QStringList quoted;
                for (const QString& name : names)
                    quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
                settleLater(outcome, std::make_exception_ptr(AssistantDiagnostics::Failure(
                                         QStringLiteral("Expected only \"") + QLatin1String(expectedTool) +
                                         QStringLiteral("\" calls, got [") +
                                         quoted.join(QStringLiteral(", ")) + QLatin1Char(']'))));
                return;
            }
            AssistantDiagnostics::ChatLoopReport report{QLatin1String(expectedTool), int(names.size()),
                                                        event.text};
            // A pass is queued just like a failure, so the waiting coroutine does not resume
            // inside the sink call.
            if (QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [outcome = outcome, report]() mutable { outcome.setValue(report); },
                    Qt::QueuedConnection);
            }
            return;
        }
        case AssistantEvent::Kind::error:
            finished = true;
            settleLater(outcome, std::make_exception_ptr(AssistantDiagnostics::Failure(
                                     toWire(event.errorKind) + QStringLiteral(": ") + event.text)));
            return;
        }
    }
};

// Dropped with the last copy of the conversation's sink: the events have stopped.
struct StreamEnd {
    explicit StreamEnd(std::shared_ptr<ChatLoopReading> reading)
        : reading(std::move(reading)) {}
    // A copy would run the destructor as well, and could report the end while another sink copy is
    // still delivering events.
    StreamEnd(const StreamEnd&) = delete;
    StreamEnd& operator=(const StreamEnd&) = delete;
    ~StreamEnd() {
        if (!reading->finished)
            settleLater(reading->outcome, std::make_exception_ptr(AssistantDiagnostics::Failure(
                                              QStringLiteral("The conversation ended without a reply"))));
    }
    std::shared_ptr<ChatLoopReading> reading;
};

// Ends the conversation on its own; nobody waits for it.
void endDetached(std::shared_ptr<ConversationHandle> conversation) {
    // The lambda captures nothing and takes the handle as a parameter: a coroutine keeps its
    // parameters in its own frame, while captures would die with this temporary lambda. The
    // frame's reference keeps the conversation alive until end() has finished.
    [](std::shared_ptr<ConversationHandle> conversation) -> QCoro::Task<void> {
        try {
            co_await conversation->end();
        } catch (...) {
            // the test's outcome is already decided
        }
    }(std::move(conversation));
}

} // namespace

// Used both as the model's input and as the text the draft is grounded against, so the two stay
// the same.
const QString AssistantDiagnostics::extractionTranscript =
    QStringLiteral("Create an urgent issue to replace the broken gutter at the Dunmores' by next Friday and "
                   "assign it to me");
const QString AssistantDiagnostics::chatLoopPrompt = QStringLiteral("What's on my plate?");

// what() returns a raw pointer, so the UTF-8 bytes live in a member. They are built from message,
// which is declared first and already holds the text, because the parameter has been moved from by
// then.
AssistantDiagnostics::Failure::Failure(QString text)
    : message(std::move(text))
    , m_what(message.toUtf8()) {}

AssistantDiagnostics::AssistantDiagnostics(std::shared_ptr<OllamaTransport> transport,
                                           std::shared_ptr<SpeechClock> clock)
    : m_transport(transport ? std::move(transport) : std::make_shared<NetworkOllamaTransport>())
    , m_clock(clock ? std::move(clock) : SpeechClock::system()) {}

QCoro::Task<ProbeResult<OllamaHealth>> AssistantDiagnostics::checkOllama(OllamaConfiguration config) {
    // The coroutine's own reference keeps the transport alive across the suspension, even if this
    // object is destroyed meanwhile.
    auto transport = m_transport;
    try {
        OllamaHealth health = co_await OllamaProvider::health(std::move(config), transport);
        co_return ProbeResult<OllamaHealth>{std::move(health)};
    } catch (const ProviderError& error) {
        co_return ProbeResult<OllamaHealth>{error};
    }
}

QCoro::Task<ProbeResult<LocalServerHealth>>
AssistantDiagnostics::checkLocalServer(LocalServerConfiguration config) {
    auto transport = m_transport;
    try {
        QStringList models = co_await OpenAICompatibleProvider::listModels(std::move(config), transport);
        co_return ProbeResult<LocalServerHealth>{LocalServerHealth{std::move(models)}};
    } catch (const ProviderError& error) {
        co_return ProbeResult<LocalServerHealth>{error};
    }
}

QCoro::Task<IssueDraft>
AssistantDiagnostics::testExtraction(std::shared_ptr<LanguageModelProvider> provider) {
    const GenerationSettings settings{0.0, std::nullopt};
    IssueDraft draft = co_await provider->generate<IssueDraft>(AssistantPrompts::voiceCreateIssue(),
                                                               extractionTranscript, settings);
    // Grounding comes first, so validation judges the draft that the caller will receive.
    co_return DraftGrounding::ground(std::move(draft), extractionTranscript).validate();
}

QCoro::Task<AssistantDiagnostics::ChatLoopReport>
AssistantDiagnostics::testChatLoop(std::shared_ptr<LanguageModelProvider> provider) {
    // Taken before the first suspension; nothing below reads a member of this object again.
    auto clock = m_clock;
    auto workspace = []() -> QCoro::Task<std::optional<AssistantWorkspaceContext>> {
        co_return DiagnosticsAssistantAPI::workspace();
    };
    auto dispatcher = AssistantToolDispatcher::create(
        std::make_shared<DiagnosticsAssistantAPI>(), workspace, AssistantToolCatalogue::all(),
        std::make_shared<ConfirmBroker>(std::chrono::seconds(600), false),
        [] { return QDateTime::currentDateTimeUtc(); }, false);
    // The same group set selects the tools and shapes the chat prompt further down, so the prompt
    // matches the tools the model is given.
    const ToolGroupSet& groups = provider->toolLoading() == ToolLoading::everything
                                     ? ToolGroupSet::assistant()
                                     : ToolGroupSet::workOnly();
    QList<AssistantToolDescriptor> tools =
        bindAll(AssistantToolCatalogue::tools(groups, AssistantToolCapabilities::baseline()), dispatcher);

    auto reading = std::make_shared<ChatLoopReading>();
    auto streamEnd = std::make_shared<StreamEnd>(reading);
    AssistantEventSink sink = [reading, streamEnd](const AssistantEvent& event) { reading->take(event); };
    // Leaves the sink's copies as the owners of StreamEnd. If this reference stayed, the
    // destructor could not run during the wait, and a stream that stopped without a reply would be
    // noticed only at the 180-second limit.
    streamEnd.reset();
    std::shared_ptr<ConversationHandle> conversation = co_await provider->startConversation(
        AssistantPrompts::chat(groups, QStringLiteral("deal")), std::move(tools), std::move(sink));

    std::exception_ptr sendFailure;
    try {
        co_await conversation->send(chatLoopPrompt);
    } catch (...) {
        sendFailure = std::current_exception();
    }
    // No timer exists yet on this path, so ending the conversation is the only cleanup before the
    // provider's error goes on to the caller.
    if (sendFailure) {
        endDetached(conversation);
        std::rethrow_exception(sendFailure);
    }

    // Copies of an outcome share one pending result, which is why the timer's copy can end the
    // wait below.
    SpeechOutcome<ChatLoopReport> outcome = reading->outcome;
    const int timer = clock->schedule(clock->now() + chatLoopTimeout, [outcome]() mutable {
        outcome.setError(std::make_exception_ptr(Timeout::Expired()));
    });
    std::optional<ChatLoopReport> report;
    std::exception_ptr failure;
    try {
        report = co_await outcome;
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after success and failure alike. The reading must be closed before the conversation
    // ends, because ending it can release the sink, and StreamEnd would then post a failure after
    // a timeout.
    clock->unschedule(timer);
    reading->finished = true;
    endDetached(conversation);
    if (failure)
        std::rethrow_exception(failure);
    // Holds a value here, since the wait either filled it or left a failure that was rethrown
    // above.
    co_return *report;
}

} // namespace orvane
