/*
 * Carries the shared steps of a conversation turn with a model server. A turn is begun and yields
 * a stop token, a request is built, streamed text goes to both the transcript and the emitter, and
 * tool calls are announced and run. Failures on the way become provider errors, with stops kept
 * apart from real faults. Token budgets limit the history and the reply, and a turn must be
 * finished before the next can begin.
 */
#include "ai/providers/ModelServerChat.h"

#include "ai/providers/LocalServerConfiguration.h"

#include <algorithm>

namespace orvane {

HTTPRequest modelServerRequest(QUrl url, QByteArray method, double timeout, const QByteArray& accept,
                               const std::optional<QString>& apiKey, std::optional<QByteArray> body) {
    HTTPRequest request;
    request.url = std::move(url);
    request.method = std::move(method);
    request.timeout = timeout;
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Accept", accept);
    // Comes after the URL is set, because the key is added only if that URL may receive it;
    // otherwise the request goes out without one and no error is raised.
    ModelServerKey::apply(request, apiKey);
    request.body = std::move(body);
    return request;
}

ProviderError modelServerFailure(std::exception_ptr error, const ProviderError& unreachable,
                                 const QString& unreadable) {
    try {
        // Rethrown so the catch clauses can sort it by type. The first clause that fits wins, so
        // the general ones must stay last.
        std::rethrow_exception(error);
    } catch (const ProviderError& e) {
        return e;
    } catch (const ModelServerTransportError& e) {
        if (e.isCancelled())
            return ProviderError::cancelled();
        return unreachable;
    } catch (const DecodingError&) {
        return ProviderError::generation(unreadable);
    } catch (const APIError& e) {
        // A stopped request or tool call of the turn ("Cancelled.") is a stop, not a failure.
        if (e.isCancelled())
            return ProviderError::cancelled();
        return ProviderError::generation(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        const QString description = QString::fromUtf8(e.what());
        // Recognises a stop by its text alone, for exceptions that have no cancelled case to ask.
        if (description.contains(QStringLiteral("CancellationError")))
            return ProviderError::cancelled();
        return ProviderError::generation(description);
    } catch (...) {
        return ProviderError::generation(QStringLiteral("Unknown error"));
    }
}

ProviderError cutOffAnswer(const QString& server) {
    return ProviderError::cutOff(server +
                                 QStringLiteral(" stopped before its answer was complete. Try again."));
}

void rethrowAsCutOff(std::exception_ptr error, const QString& server) {
    try {
        // Only transport errors are caught here; anything else leaves this function unchanged.
        std::rethrow_exception(error);
    } catch (const ModelServerTransportError& e) {
        if (e.isCancelled())
            throw;
        throw cutOffAnswer(server);
    }
}

QCoro::Task<QByteArray> remainingBody(LineStream& lines) {
    QByteArray body;
    // Reads until the stream reports its end, adding nothing between the pieces.
    while (const auto line = co_await lines.next())
        body += *line;
    co_return body;
}

// The ended check comes first, so a conversation that ended with a turn still running reports the
// end rather than busy. Each turn gets a fresh source, so an earlier stop does not carry over.
CancellationToken ConversationTurns::begin() {
    if (m_ended)
        throw ProviderError::conversationEnded();
    if (m_running)
        throw ProviderError::busy();
    m_running = true;
    m_cancel = std::make_shared<CancellationSource>();
    return m_cancel->token();
}

// Only signals the stop. The turn still counts as running, and begin keeps throwing busy, until
// finish is called.
void ConversationTurns::cancel() {
    if (m_running && m_cancel)
        m_cancel->cancel();
}

void ConversationTurns::end() {
    m_ended = true;
    cancel();
}

void ConversationTurns::finish() {
    m_running = false;
    m_cancel.reset();
}

// The two branches meet at 2560, where a twentieth is 128. A limit of 4096 reserves 204.
qint64 contextReserve(qint64 limit) {
    return limit < 2560 ? 128 : limit / 20;
}

void checkRollingBudget(const ContextUsage& usage) {
    // The smaller of two bounds applies. A limit of 8192 gives min(6759, 5734) = 5734, while 2048
    // gives min(896, 1433) = 896. At 1024 the first bound is negative, so the budget becomes 0 and
    // any input throws.
    const qint64 budget = std::min(usage.limit - contextReserve(usage.limit) - 1024, (usage.limit * 7) / 10);
    if (usage.inputTokens > std::max<qint64>(budget, 0))
        throw ProviderError::contextWindowExceeded();
}

qint64 rollingReplyTokens(const ContextUsage& usage) {
    // With a limit of 4096, 2867 input tokens leave 513 for the reply, and 1000 would leave 2380,
    // capped to 768.
    return std::clamp<qint64>(usage.limit - usage.inputTokens - contextReserve(usage.limit) - 512, 1, 768);
}

qint64 toolTextBytes(const QList<AssistantToolDescriptor>& tools) {
    qint64 bytes = 0;
    for (const auto& tool : tools)
        bytes +=
            tool.name.toUtf8().size() + tool.description.toUtf8().size() + tool.jsonSchema.toUtf8().size();
    return bytes;
}

void appendVisible(const QString& text, QString& content, QString& separator, TextEmitter& emitter) {
    if (text.isEmpty())
        return;
    // Only the text is added to content; the separator goes to the emitter alone.
    content += text;
    if (!separator.isEmpty()) {
        emitter.append(separator + text);
        separator.clear();
    } else {
        emitter.append(text);
    }
}

// The list, sink and emitter are references, so they must outlive the task while it is suspended;
// name and arguments are taken by value.
QCoro::Task<QString> runToolCall(const QList<AssistantToolDescriptor>& tools,
                                 const AssistantEventSink& events, TextEmitter& emitter, QString name,
                                 QString arguments) {
    const QString callId = newCallId();
    // Flushed before the event so that text already streamed is not held back behind the
    // announcement.
    emitter.flush();
    if (events)
        events(AssistantEvent::makeToolCall(callId, name, arguments));
    if (const AssistantToolDescriptor* tool = firstTool(tools, name)) {
        // Copied into this coroutine so the callable stays alive through the await, even if the
        // list entry changes.
        const auto invoke = tool->invoke;
        QString output = co_await invoke(callId, arguments);
        co_return output;
    }
    // An unknown name is answered with a result rather than an exception, so the turn can go on.
    co_return QStringLiteral("{\"status\":\"unknown_tool\"}");
}

} // namespace orvane
