/*
 * Runs the turns of one chat on an on-device session. `send` claims the turn and starts a detached
 * coroutine, which streams snapshots through the emitter and closes with a single done or error
 * event to the sink. The session holds the transcript, which is also what the context figures are
 * computed from; these in turn size the answer when the policy is rolling.
 */
#include "ai/providers/FoundationModelConversation.h"

#include "ai/providers/FoundationModelProvider.h"
#include "ai/providers/ModelServerChat.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>

namespace orvane {

FoundationModelConversation::FoundationModelConversation(std::shared_ptr<OnDeviceSession> session,
                                                         std::shared_ptr<TextEmitter> emitter,
                                                         AssistantEventSink events,
                                                         std::shared_ptr<OnDeviceModel> model,
                                                         QString instructions, QList<OnDeviceTool> tools,
                                                         ConversationOptions options)
    : m_session(std::move(session))
    , m_emitter(std::move(emitter))
    , m_events(std::move(events))
    , m_model(std::move(model))
    , m_instructions(std::move(instructions))
    , m_tools(std::move(tools))
    , m_options(options) {}

QCoro::Task<void> FoundationModelConversation::send(QString text) {
    // Claimed before the coroutine starts, so a throw from here leaves no turn begun.
    const CancellationToken cancel = m_turns.begin();
    // Not awaited: a QCoro task starts at once and runs on after its handle is dropped. The shared
    // pointer in its frame keeps the conversation alive until the turn ends.
    runTurn(shared_from_this(), std::move(text), cancel);
    co_return;
}

QCoro::Task<void> FoundationModelConversation::cancelTurn() {
    m_turns.cancel();
    co_return;
}

QCoro::Task<void> FoundationModelConversation::end() {
    m_turns.end();
    co_return;
}

ContextUsage FoundationModelConversation::estimate(const QString& pending, qint64 limit) const {
    QString joined = m_instructions;
    for (const auto& tool : m_tools) {
        joined += tool.name + tool.description;
        try {
            joined += QString::fromUtf8(OrvaneCoding::serialize(tool.parameters.toQJsonValue()));
        } catch (const std::exception&) {
            // Parameters that cannot be serialized are stood in for by counting the description a
            // second time.
            joined += tool.description;
        }
    }
    for (const auto& entry : m_session->transcript()) {
        // The instructions already open `joined`, so their transcript entry would count twice.
        if (!entry.isInstructions)
            joined += entry.description;
    }
    joined += pending;
    // 300 ASCII characters give 302 / 3 = 100 tokens, plus 32 on top: 132.
    return ContextUsage{limit, std::max<qint64>(0, estimatedTokens(joined) + 32),
                        ContextUsage::Measurement::estimated};
}

QCoro::Task<ContextUsage> FoundationModelConversation::contextUsage(QString pending) {
    auto self = shared_from_this();
    if (!m_model->offersTokenCounting())
        co_return estimate(pending, 4096);
    const qint64 limit = m_model->contextSize().value_or(4096);
    if (limit < 1)
        co_return estimate(pending, 4096);
    try {
        const qint64 transcript = co_await m_model->tokenCount(m_session->transcript());
        const qint64 prompt = co_await m_model->tokenCount(pending);
        co_return ContextUsage{limit, std::max<qint64>(0, transcript + prompt + 16),
                               ContextUsage::Measurement::exact};
    } catch (...) {
        // counting failed: the estimate stands in
    }
    co_return estimate(pending, limit);
}

QCoro::Task<OnDeviceGenerationOptions> FoundationModelConversation::turnOptions(QString text) {
    auto self = shared_from_this();
    OnDeviceGenerationOptions options{true, std::nullopt, 400};
    if (m_options.contextPolicy == AssistantContextPolicy::rolling) {
        const ContextUsage u = co_await contextUsage(text);
        // With a limit of 4096 and 1000 tokens used, 2584 less the reserve remains, and the clamp
        // holds it to 768. A full context gives a budget below zero, which becomes 1.
        const qint64 budget = u.limit - u.inputTokens - 512 - contextReserve(u.limit);
        options.maximumResponseTokens = std::clamp<qint64>(budget, 1, 768);
    }
    co_return options;
}

QCoro::Task<void> FoundationModelConversation::runTurn(std::shared_ptr<FoundationModelConversation> self,
                                                       QString text, CancellationToken cancel) {
    AssistantEvent terminal;
    try {
        self->m_emitter->reset();
        // Awaited inside the try, so a failure here also ends the turn with an error event.
        const OnDeviceGenerationOptions options = co_await self->turnOptions(text);
        QString last;
        auto emitter = self->m_emitter;
        std::function<void(const QString&)> onSnapshot = [&last, emitter](const QString& snapshot) {
            // Each snapshot replaces the one before, so the last one is the whole answer.
            // Capturing `last` by reference works because it lives in this coroutine's frame while
            // the stream is awaited.
            last = snapshot;
            emitter->push(snapshot);
        };
        co_await self->m_session->streamResponse(text, options, std::move(onSnapshot), cancel);
        terminal = AssistantEvent::makeDone(last);
    } catch (...) {
        terminal = FoundationModelProvider::providerError(std::current_exception()).event();
    }
    // The turn is closed before the sink hears of it, so a listener may call `send` from the
    // terminal event without finding this turn still running.
    self->m_turns.finish();
    if (self->m_events)
        self->m_events(terminal);
}

} // namespace orvane
