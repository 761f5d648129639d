#pragma once

// What the model back ends share: the model servers' (Ollama, OpenAI-compatible) requests,
// how their failures read and how their conversations run a turn, and every conversation's
// bookkeeping of its turns.

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/ProviderError.h"
#include "ai/providers/TextEmitter.h"

#include <exception>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace orvane {

// A JSON request to a model server with the server's timeout and, where it may travel, its key.
HTTPRequest modelServerRequest(QUrl url, QByteArray method, double timeout, const QByteArray& accept,
                               const std::optional<QString>& apiKey, std::optional<QByteArray> body);

// Any failure talking to a model server, apart from the back end's own unreadable stream
// lines, as a ProviderError: a stop (the transport's or APIError's cancelled case) is a
// cancellation, a missing answer `unreachable`, an undecodable reply a generation failure
// saying `unreadable`.
ProviderError modelServerFailure(std::exception_ptr error, const ProviderError& unreachable,
                                 const QString& unreadable);

// A streamed answer whose body ended cleanly before the server's own end of the answer: the
// server is there, so the person is told to try again rather than to start it.
ProviderError cutOffAnswer(const QString& server);

// A failure reading the body of an answer whose head has come, as `cutOffAnswer`: the server
// was there and had begun to answer, so a broken connection cuts the answer rather than saying
// no server is running. A stop stays a stop.
[[noreturn]] void rethrowAsCutOff(std::exception_ptr error, const QString& server);

// The rest of a failed answer's body, joined.
QCoro::Task<QByteArray> remainingBody(LineStream& lines);

// One turn at a time, which can be stopped, until the conversation ends.
class ConversationTurns {
public:
    // Starts a turn and returns its token; throws when the conversation has ended or a turn
    // is still running.
    CancellationToken begin();
    // Stops the running turn, if any.
    void cancel();
    // Ends the conversation and stops the running turn.
    void end();
    // The running turn is over.
    void finish();
    bool isRunning() const { return m_running; }

private:
    bool m_running = false;
    bool m_ended = false;
    std::shared_ptr<CancellationSource> m_cancel;
};

// The reserve a rolling conversation keeps free: 128 below a 2560-token limit, else 5 %.
qint64 contextReserve(qint64 limit);
// A rolling conversation stops before its history passes its budget (throws
// contextWindowExceeded) ...
void checkRollingBudget(const ContextUsage& usage);
// ... and caps each reply to what is left, between 1 and 768 tokens.
qint64 rollingReplyTokens(const ContextUsage& usage);

// The bytes the tools' names, descriptions and schemas add to a request.
qint64 toolTextBytes(const QList<AssistantToolDescriptor>& tools);

// Shows reply text as it streams: after `separator` (the gap a follow-up round opens with,
// then cleared) and appended to `content`. Empty text changes nothing.
void appendVisible(const QString& text, QString& content, QString& separator, TextEmitter& emitter);

// Runs a tool call of the model's: announces it, then gives the tool's output, or the
// unknown-tool answer when no tool has the name.
QCoro::Task<QString> runToolCall(const QList<AssistantToolDescriptor>& tools,
                                 const AssistantEventSink& events, TextEmitter& emitter, QString name,
                                 QString arguments);

} // namespace orvane
