/*
 * Holds a chat with an Ollama server by sending the whole message list again with each round. A
 * sent message starts a turn that runs on its own; the turn repeats rounds, running requested
 * tools and appending their outputs, until an answer asks for no tools and needs no follow-up. A
 * round streams its lines through the reader, which passes text to the shared emitter and collects
 * tool calls and token counts. The turn appends the results to the history, and the token counts
 * feed the context estimate.
 */
#include "ai/providers/OllamaConversation.h"

#include "ai/drafting/FollowUpNudge.h"
#include "ai/providers/OllamaProvider.h"

#include <algorithm>

namespace orvane {

void OllamaRoundReader::feed(QByteArrayView line) {
    const std::optional<OllamaWire::ChatChunk> chunk = OllamaWire::parseLine(line);
    if (!chunk)
        return;
    // An error is raised before any text of the same chunk reaches the emitter.
    if (chunk->error)
        throw ProviderError::generation(*chunk->error);
    if (chunk->message) {
        const auto& message = *chunk->message;
        appendVisible(message.content, m_round.content, m_separator, m_emitter);
        if (message.tool_calls)
            m_round.toolCalls.append(*message.tool_calls);
    }
    if (chunk->done) {
        m_finished = true;
        m_round.doneReason = chunk->done_reason;
        m_round.promptTokens = chunk->prompt_eval_count;
        m_round.outputTokens = chunk->eval_count;
    }
}

// The emitter is built from the m_events member, not the moved-from parameter, so m_events must
// stay declared before m_emitter. The system message added here is the first entry of the history.
OllamaConversation::OllamaConversation(OllamaConfiguration configuration,
                                       std::shared_ptr<OllamaTransport> transport,
                                       QList<AssistantToolDescriptor> tools, ConversationOptions options,
                                       AssistantEventSink events, QString instructions,
                                       TextEmitter::Clock clock)
    : m_configuration(std::move(configuration))
    , m_transport(std::move(transport))
    , m_tools(std::move(tools))
    , m_events(std::move(events))
    , m_emitter(m_events, std::move(clock))
    , m_options(options) {
    m_messages.append(OllamaWire::Message::system(std::move(instructions)));
}

// Starts the turn without awaiting it, so this task can complete while the answer is still
// streaming. The conversation must be owned by a shared_ptr, or shared_from_this throws. The text
// is also kept in m_request, which the follow-up check reads after nudges have been added to the
// history.
QCoro::Task<void> OllamaConversation::send(QString text) {
    const CancellationToken cancel = m_turns.begin();
    m_messages.append(OllamaWire::Message::user(text));
    m_request = text;
    runTurn(shared_from_this(), cancel);
    co_return;
}

QCoro::Task<void> OllamaConversation::cancelTurn() {
    m_turns.cancel();
    co_return;
}

QCoro::Task<void> OllamaConversation::end() {
    m_turns.end();
    co_return;
}

// A configured size of zero or less is reported as 4096 tokens.
qint64 OllamaConversation::limit() const {
    return m_configuration.contextTokens >= 1 ? m_configuration.contextTokens : 4096;
}

// Estimates from the last count the server gave, when there is one, and adds only what came later;
// otherwise it estimates everything from byte sizes. Messages that cannot be serialized count as
// zero bytes instead of failing the estimate.
ContextUsage OllamaConversation::usage(const QString& pending) const {
    const auto encodeMessages = [](const QList<OllamaWire::Message>& messages) -> QByteArray {
        try {
            return OrvaneCoding::serialize(encodeValue(messages));
        } catch (const std::exception&) {
            return {};
        }
    };
    qint64 input = 0;
    if (m_measuredTokens >= 1) {
        // With a measured count of 4 and five messages, only the fifth is estimated. The list can
        // still be shorter than the count while the measured answer has not been appended.
        const QList<OllamaWire::Message> later = m_messages.size() > m_measuredMessageCount
                                                     ? m_messages.mid(m_measuredMessageCount)
                                                     : QList<OllamaWire::Message>{};
        const qint64 bytes = encodeMessages(later).size() + pending.toUtf8().size();
        input = m_measuredTokens + estimatedTokens(bytes) + 16;
    } else {
        qint64 bytes = encodeMessages(m_messages).size() + pending.toUtf8().size();
        // Tool definitions are added only here, since no measured prompt covers them yet.
        bytes += toolTextBytes(m_tools);
        input = estimatedTokens(bytes) + 8 * m_messages.size();
    }
    return ContextUsage{limit(), std::max<qint64>(input, 0), ContextUsage::Measurement::estimated};
}

QCoro::Task<ContextUsage> OllamaConversation::contextUsage(QString pending) {
    co_return usage(pending);
}

// Static, with the owner passed as a shared_ptr: the coroutine frame keeps the conversation alive
// even if its user drops it mid-turn. A successful turn has already sent its terminal events, so
// only failures reach the end of this method.
QCoro::Task<void> OllamaConversation::runTurn(std::shared_ptr<OllamaConversation> self,
                                              CancellationToken cancel) {
    // The one place a turn ends: whatever happens inside, exactly one terminal event.
    QList<AssistantEvent> terminal;
    try {
        co_await self->turn(cancel);
        co_return;
    } catch (...) {
        const ProviderError error =
            OllamaProvider::providerError(std::current_exception(), self->m_configuration);
        terminal.append(error.event());
    }
    self->finishTurn(terminal);
}

void OllamaConversation::finishTurn(const QList<AssistantEvent>& terminal) {
    // The turn is closed before the events go out, so a sink that reacts to them finds it already
    // finished.
    m_turns.finish();
    for (const auto& event : terminal) {
        if (m_events)
            m_events(event);
    }
}

// Each pass of the loop is one round. It ends in tool calls, a follow-up prompt or the final
// answer; the first two extend the history and go round again. Failures and cancellation leave by
// exception and are turned into an event by runTurn.
QCoro::Task<void> OllamaConversation::turn(CancellationToken cancel) {
    const auto checkCancelled = [&] {
        if (cancel.isCancelled())
            throw ProviderError::cancelled();
    };
    m_emitter.reset();
    const QString& turnText = m_emitter.latest(); // the turn's text, across rounds
    m_separator.clear();
    int toolRounds = 0;
    int followUps = 0;
    bool toolsUsed = false;
    const int followUpLimit = m_options.contextPolicy == AssistantContextPolicy::rolling ? 2 : 1;
    checkCancelled();
    for (;;) {
        // Repeated before every round, because tool outputs and follow-up prompts have lengthened
        // the history since the last one.
        if (m_options.contextPolicy == AssistantContextPolicy::rolling)
            checkRollingBudget(usage(QString()));
        const Round result = co_await round(cancel);
        if (result.promptTokens) {
            m_measuredTokens =
                *result.promptTokens + result.outputTokens.value_or(estimatedTokens(result.content));
            // The extra one stands for the assistant message appended below. With three messages
            // sent, 1000 prompt tokens and 50 output tokens, this records 1050 tokens for four
            // messages.
            m_measuredMessageCount = m_messages.size() + 1;
        }
        if (!result.toolCalls.isEmpty()) {
            // Eight tool rounds may run; a ninth request for tools fails here, before its calls
            // enter the history.
            if (toolRounds == maximumToolRounds)
                throw ProviderError::toolBudgetExhausted();
            m_messages.append(OllamaWire::Message::assistant(result.content, result.toolCalls));
            m_separator.clear();
            // Calls run one after another, and their outputs follow the assistant message in the
            // order it asked for them.
            for (const auto& call : result.toolCalls) {
                checkCancelled();
                QString output = co_await runToolCall(m_tools, m_events, m_emitter, call.function.name,
                                                      OllamaWire::argumentsText(call.function.arguments));
                m_messages.append(OllamaWire::Message::tool(call.function.name, std::move(output)));
            }
            checkCancelled();
            ++toolRounds;
            toolsUsed = true;
            continue;
        }
        m_messages.append(OllamaWire::Message::assistant(result.content));
        // An early stop is an error only if the whole turn has produced no text. With some text,
        // even from an earlier round, the turn goes on with what it has.
        if (result.doneReason && *result.doneReason != u"stop" && turnText.isEmpty())
            throw ProviderError::generation(QStringLiteral("The model stopped early (") + *result.doneReason +
                                            QStringLiteral(")."));
        std::optional<QString> prompt;
        // Once tools have run, a nudge is considered only if the options ask for it; before that,
        // only the limit applies.
        if (followUps < followUpLimit && (!toolsUsed || m_options.followsUpPromisedChanges))
            prompt = followUpNudge(result.content, toolsUsed, m_request);
        if (!prompt) {
            QList<AssistantEvent> terminal{AssistantEvent::makeDone(turnText)};
            // For a context of 16384 tokens the threshold is 13926.4, so a last prompt of 13927
            // tokens adds the warning after the done event.
            if (result.promptTokens && static_cast<double>(*result.promptTokens) >=
                                           OllamaConfiguration::contextWarningRatio *
                                               static_cast<double>(m_configuration.contextTokens)) {
                terminal.append(AssistantEvent::makeError(AssistantEvent::ErrorKind::context,
                                                          QStringLiteral("prompt used %1 of %2 tokens")
                                                              .arg(*result.promptTokens)
                                                              .arg(m_configuration.contextTokens)));
            }
            finishTurn(terminal);
            co_return;
        }
        // Sets the text of the next round apart from what was already shown; with nothing shown
        // there is nothing to separate.
        m_separator = turnText.isEmpty() ? QString() : QStringLiteral("\n\n");
        m_messages.append(OllamaWire::Message::user(*prompt));
        checkCancelled();
        ++followUps;
    }
}

// Sends the current history and reads one streamed answer. It leaves m_messages unchanged;
// appending the result is up to the turn.
QCoro::Task<OllamaConversation::Round> OllamaConversation::round(CancellationToken cancel) {
    OllamaWire::ChatRequest chat;
    chat.model = m_configuration.model;
    chat.stream = true;
    chat.keep_alive = m_configuration.keepAlive;
    chat.options.num_ctx = m_configuration.contextTokens;
    // Only the rolling policy caps the reply length, using the current usage estimate.
    if (m_options.contextPolicy == AssistantContextPolicy::rolling)
        chat.options.num_predict = rollingReplyTokens(usage(QString()));
    chat.messages = m_messages;
    chat.tools = OllamaWire::toolDefinitions(m_tools);
    chat.think = m_configuration.think;
    HTTPRequest request = OllamaProvider::request(m_configuration, QStringLiteral("api/chat"), "POST",
                                                  OllamaWire::encode(chat));
    ModelServerLines answer = co_await m_transport->lines(std::move(request), cancel);
    if (answer.status != 200) {
        // The rest of the body is read because it may carry the server's error text. checkStatus
        // throws for any status but 200, so the code below sees only a 200 answer.
        const QByteArray body = co_await remainingBody(*answer.lines);
        OllamaProvider::checkStatus(answer.status, body, m_configuration);
    }
    OllamaRoundReader reader(m_separator, m_emitter);
    // Covers failures of the connection as well as unreadable lines and server errors thrown by
    // the reader.
    try {
        while (const auto line = co_await answer.lines->next())
            reader.feed(*line);
    } catch (...) {
        rethrowAsCutOff(std::current_exception(), QStringLiteral("Ollama"));
    }
    // A body that ends before its last chunk was cut off: what came is not the answer.
    if (!reader.finished())
        throw cutOffAnswer(QStringLiteral("Ollama"));
    Round result = std::move(reader.round());
    co_return result;
}

} // namespace orvane
