#pragma once

// A language model whose conversations the test drives by hand: what each send does, which
// events arrive and when, and what one-shot answers come back.

#include "ai/providers/LanguageModelProvider.h"
#include "kit/speech/SpeechOutcome.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <QHash>
#include <QList>
#include <QStringList>

namespace orvane::test {

class ScriptedConversation : public ConversationHandle {
public:
    QString instructions;
    QList<AssistantToolDescriptor> tools;
    ConversationOptions options;
    AssistantEventSink sink;

    QStringList sent;
    // Taken one per send; a null entry lets the send through.
    std::deque<std::exception_ptr> sendFailures;
    int cancelCount = 0;
    // A stop is reported later, by the test (as a server back end does once its request ends).
    bool reportsStopLate = false;
    bool ended = false;
    bool turnRunning = false;
    // The usage reported for a pending text; the estimate in a 4096 window when empty.
    std::function<ContextUsage(const QString& pending)> usage;
    QHash<QString, QString> toolResults;
    QHash<QString, QString> toolFailures;

    QCoro::Task<void> send(QString text) override;
    QCoro::Task<void> cancelTurn() override;
    QCoro::Task<void> end() override;
    QCoro::Task<ContextUsage> contextUsage(QString pending) override;

    void emitEvent(const AssistantEvent& event);
    void text(const QString& snapshot) { emitEvent(AssistantEvent::makeText(snapshot)); }
    void done(const QString& text) { emitEvent(AssistantEvent::makeDone(text)); }
    void error(AssistantEvent::ErrorKind kind, const QString& message = QStringLiteral("failed")) {
        emitEvent(AssistantEvent::makeError(kind, message));
    }
    // The model calls a tool: its event first, then the tool's invoke, as a back end does.
    // The result (or failure message) lands in toolResults (toolFailures) when it ends.
    void callTool(const QString& callId, const QString& name, const QString& arguments);
};

class ScriptedModel : public LanguageModelProvider {
public:
    explicit ScriptedModel(LanguageModelProviderID id = LanguageModelProviderID::fake)
        : m_id(id) {}

    LanguageModelProviderID id() const override { return m_id; }
    ToolLoading toolLoading() const override { return loading; }
    std::optional<QUrl> modelServerHost() const override { return host; }
    QCoro::Task<ModelAvailability> checkAvailability() override { co_return ModelAvailability::available(); }
    QCoro::Task<void> prewarm() override {
        ++prewarmCount;
        co_return;
    }
    QCoro::Task<QString> respond(QString instructions, QString prompt, GenerationSettings settings,
                                 CancellationToken cancel = {}) override;
    QCoro::Task<std::shared_ptr<ConversationHandle>> startConversation(QString instructions,
                                                                       QList<AssistantToolDescriptor> tools,
                                                                       AssistantEventSink events) override;
    QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversationWithOptions(QString instructions, QList<AssistantToolDescriptor> tools,
                                 ConversationOptions options, AssistantEventSink events) override;
    QCoro::Task<QString> generateJSON(StructuredOutputSchema, QString, QString, GenerationSettings,
                                      CancellationToken cancel = {}) override;

    ToolLoading loading = ToolLoading::grouped;
    std::optional<QUrl> host;
    int prewarmCount = 0;
    QList<std::shared_ptr<ScriptedConversation>> conversations;
    std::deque<std::exception_ptr> startFailures;
    // Set before a conversation starts, to script its usage.
    std::function<ContextUsage(const QString&)> usage;

    struct Request {
        QString instructions;
        QString prompt;
        GenerationSettings settings;
        CancellationToken cancel;
    };
    QList<Request> requests;
    // One-shot answers in order; a held answer waits until the test settles it (or the
    // request is stopped: it then fails as cancelled).
    std::deque<QString> answers;
    std::optional<SpeechOutcome<QString>> heldAnswer;
    // Structured answers (JSON text) in order; when none is left, a held structured request
    // waits for `heldAnswer` like a one-shot one, else it fails.
    std::deque<QString> structuredAnswers;
    QList<Request> structuredRequests;

    std::shared_ptr<ScriptedConversation> last() const { return conversations.last(); }

private:
    LanguageModelProviderID m_id;
};

// Runs the posted work of the event loop (event pumps, queued decisions) until it is quiet.
void settle();

} // namespace orvane::test
