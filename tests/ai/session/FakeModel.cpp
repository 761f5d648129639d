/*
 * Stands in for a language model by playing back queued answers and failures, and by recording
 * what it was asked. The model creates conversations and keeps a shared pointer to each, so a test
 * can inspect them and push events into the caller's sink. Sending only records the text and marks
 * a turn as running; replies come when the test emits them. Queues are consumed from the front,
 * one entry per call.
 */
#include "tests/ai/session/FakeModel.h"

#include "ai/providers/ProviderError.h"
#include "ai/session/ContextBudget.h"

#include <QCoreApplication>

namespace orvane::test {

QCoro::Task<void> ScriptedConversation::send(QString text) {
    // Checked before recording, so a text refused after the end does not appear in sent.
    if (ended)
        throw ProviderError::conversationEnded();
    sent.append(text);
    if (!sendFailures.empty()) {
        std::exception_ptr failure = sendFailures.front();
        sendFailures.pop_front();
        // A null entry still uses up its slot: with {nullptr, e} the first send passes and the
        // second throws e. A throwing send leaves its text in sent but does not set turnRunning.
        if (failure)
            std::rethrow_exception(failure);
    }
    turnRunning = true;
    co_return;
}

QCoro::Task<void> ScriptedConversation::cancelTurn() {
    ++cancelCount;
    // With reportsStopLate the turn stays running and no event goes out until the test emits one.
    if (turnRunning && !reportsStopLate)
        error(AssistantEvent::ErrorKind::cancelled, QStringLiteral("cancelled"));
    co_return;
}

QCoro::Task<void> ScriptedConversation::end() {
    ended = true;
    turnRunning = false;
    co_return;
}

QCoro::Task<ContextUsage> ScriptedConversation::contextUsage(QString pending) {
    if (usage)
        co_return usage(pending);
    co_return ContextBudget::usage(4096, estimatedTokens(pending), ContextUsage::Measurement::estimated);
}

void ScriptedConversation::emitEvent(const AssistantEvent& event) {
    // Cleared before the sink runs, so a sink that starts a new send from its callback keeps the
    // flag that send sets.
    if (event.isTerminal())
        turnRunning = false;
    if (sink)
        sink(event);
}

void ScriptedConversation::callTool(const QString& callId, const QString& name, const QString& arguments) {
    emitEvent(AssistantEvent::makeToolCall(callId, name, arguments));
    const AssistantToolDescriptor* tool = firstTool(tools, name);
    if (!tool)
        return;
    auto invoke = tool->invoke;
    // The lambda captures nothing because its object dies at the end of this statement, while
    // parameters are copied into the coroutine frame and survive suspension. The task is not
    // awaited, so callTool can return before the result is stored; self is a raw pointer, so the
    // conversation must outlive the call.
    [](ScriptedConversation* self, std::function<QCoro::Task<QString>(QString, QString)> invoke,
       QString callId, QString arguments) -> QCoro::Task<void> {
        try {
            const QString result = co_await invoke(callId, arguments);
            self->toolResults.insert(callId, result);
        } catch (const std::exception& error) {
            self->toolFailures.insert(callId, QString::fromUtf8(error.what()));
        } catch (...) {
            self->toolFailures.insert(callId, QStringLiteral("unknown"));
        }
    }(this, invoke, callId, arguments);
}

namespace {
// The held answer, or a cancellation once the request is stopped.
QCoro::Task<QString> awaitHeld(SpeechOutcome<QString> held, CancellationToken cancel) {
    // A separate outcome that either the held answer or the cancellation can settle, so stopping
    // one request leaves the test's held outcome untouched.
    SpeechOutcome<QString> mine;
    auto context = std::make_unique<QObject>();
    cancel.onCancelled(context.get(), [mine]() mutable {
        mine.setError(std::make_exception_ptr(ProviderError::cancelled()));
    });
    // Relays the held answer in its own coroutine, so a cancellation can wake the wait below while
    // held is still pending.
    [](SpeechOutcome<QString> held, SpeechOutcome<QString> mine) -> QCoro::Task<void> {
        try {
            QString value = co_await held;
            mine.setValue(std::move(value));
        } catch (...) {
            mine.setError(std::current_exception());
        }
    }(held, mine);
    QString answer = co_await mine;
    co_return answer;
}
} // namespace

QCoro::Task<QString> ScriptedModel::respond(QString instructions, QString prompt, GenerationSettings settings,
                                            CancellationToken cancel) {
    requests.append({instructions, prompt, settings, cancel});
    // Takes precedence over answers, which stay queued while a held answer is set.
    if (heldAnswer) {
        SpeechOutcome<QString> held = *heldAnswer;
        co_return co_await awaitHeld(held, cancel);
    }
    if (answers.empty())
        throw ProviderError::generation(QStringLiteral("no answer scripted"));
    const QString answer = answers.front();
    answers.pop_front();
    co_return answer;
}

QCoro::Task<std::shared_ptr<ConversationHandle>>
ScriptedModel::startConversation(QString instructions, QList<AssistantToolDescriptor> tools,
                                 AssistantEventSink events) {
    ConversationOptions options;
    co_return co_await startConversationWithOptions(instructions, tools, options, events);
}

QCoro::Task<std::shared_ptr<ConversationHandle>>
ScriptedModel::startConversationWithOptions(QString instructions, QList<AssistantToolDescriptor> tools,
                                            ConversationOptions options, AssistantEventSink events) {
    if (!startFailures.empty()) {
        std::exception_ptr failure = startFailures.front();
        startFailures.pop_front();
        if (failure)
            std::rethrow_exception(failure);
    }
    auto conversation = std::make_shared<ScriptedConversation>();
    conversation->instructions = instructions;
    conversation->tools = tools;
    conversation->options = options;
    conversation->sink = events;
    // Copied at start, so changing the model's usage later does not affect this conversation.
    conversation->usage = usage;
    conversations.append(conversation);
    co_return conversation;
}

QCoro::Task<QString> ScriptedModel::generateJSON(StructuredOutputSchema, QString instructions, QString prompt,
                                                 GenerationSettings settings, CancellationToken cancel) {
    structuredRequests.append({instructions, prompt, settings, cancel});
    // Queued answers come first here, the reverse of respond.
    if (!structuredAnswers.empty()) {
        const QString answer = structuredAnswers.front();
        structuredAnswers.pop_front();
        co_return answer;
    }
    if (heldAnswer) {
        SpeechOutcome<QString> held = *heldAnswer;
        co_return co_await awaitHeld(held, cancel);
    }
    throw ProviderError::generation(QStringLiteral("no structured answers here"));
}

void settle() {
    // A fixed number of rounds, so it returns even if handlers keep posting work; it does not wait
    // for timers that are not yet due.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace orvane::test
