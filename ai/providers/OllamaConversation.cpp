#include "ai/providers/OllamaConversation.h"

#include "ai/drafting/FollowUpNudge.h"
#include "ai/providers/OllamaProvider.h"

#include <algorithm>

namespace orvane {

qint64 contextReserve(qint64 limit) {
    return limit < 2560 ? 128 : limit / 20;
}

void OllamaRoundReader::feed(QByteArrayView line) {
    const std::optional<OllamaWire::ChatChunk> chunk = OllamaWire::parseLine(line);
    if (!chunk)
        return;
    if (chunk->error)
        throw ProviderError::generation(*chunk->error);
    if (chunk->message) {
        const auto& message = *chunk->message;
        if (!message.content.isEmpty()) {
            m_round.content += message.content;
            if (!m_separator.isEmpty()) {
                m_emitter.append(m_separator + message.content);
                m_separator.clear();
            } else {
                m_emitter.append(message.content);
            }
        }
        if (message.tool_calls)
            m_round.toolCalls.append(*message.tool_calls);
    }
    if (chunk->done) {
        m_round.doneReason = chunk->done_reason;
        m_round.promptTokens = chunk->prompt_eval_count;
        m_round.outputTokens = chunk->eval_count;
    }
}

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

QCoro::Task<void> OllamaConversation::send(QString text) {
    if (m_ended)
        throw ProviderError::conversationEnded();
    if (m_running)
        throw ProviderError::busy();
    m_messages.append(OllamaWire::Message::user(text));
    m_request = text;
    m_running = true;
    m_cancel = std::make_shared<CancellationSource>();
    runTurn(shared_from_this(), m_cancel->token());
    co_return;
}

QCoro::Task<void> OllamaConversation::cancelTurn() {
    if (m_running && m_cancel)
        m_cancel->cancel();
    co_return;
}

QCoro::Task<void> OllamaConversation::end() {
    m_ended = true;
    if (m_running && m_cancel)
        m_cancel->cancel();
    co_return;
}

qint64 OllamaConversation::limit() const {
    return m_configuration.contextTokens >= 1 ? m_configuration.contextTokens : 4096;
}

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
        const QList<OllamaWire::Message> later = m_messages.size() > m_measuredMessageCount
                                                     ? m_messages.mid(m_measuredMessageCount)
                                                     : QList<OllamaWire::Message>{};
        const qint64 bytes = encodeMessages(later).size() + pending.toUtf8().size();
        input = m_measuredTokens + estimatedTokens(bytes) + 16;
    } else {
        qint64 bytes = encodeMessages(m_messages).size() + pending.toUtf8().size();
        for (const auto& tool : m_tools)
            bytes += tool.name.toUtf8().size() + tool.description.toUtf8().size() +
                     tool.jsonSchema.toUtf8().size();
        input = estimatedTokens(bytes) + 8 * m_messages.size();
    }
    return ContextUsage{limit(), std::max<qint64>(input, 0), ContextUsage::Measurement::estimated};
}

QCoro::Task<ContextUsage> OllamaConversation::contextUsage(QString pending) {
    co_return usage(pending);
}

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
    m_running = false;
    m_cancel.reset();
    for (const auto& event : terminal) {
        if (m_events)
            m_events(event);
    }
}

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
        if (m_options.contextPolicy == AssistantContextPolicy::rolling) {
            const ContextUsage u = usage(QString());
            const qint64 budget = std::min(u.limit - contextReserve(u.limit) - 1024, (u.limit * 7) / 10);
            if (u.inputTokens > std::max<qint64>(budget, 0))
                throw ProviderError::contextWindowExceeded();
        }
        const Round result = co_await round(cancel);
        if (result.promptTokens) {
            m_measuredTokens =
                *result.promptTokens + result.outputTokens.value_or(estimatedTokens(result.content));
            m_measuredMessageCount = m_messages.size() + 1;
        }
        if (!result.toolCalls.isEmpty()) {
            if (toolRounds == maximumToolRounds)
                throw ProviderError::toolBudgetExhausted();
            m_messages.append(OllamaWire::Message::assistant(result.content, result.toolCalls));
            m_separator.clear();
            for (const auto& call : result.toolCalls) {
                checkCancelled();
                const QString arguments = OllamaWire::argumentsText(call.function.arguments);
                const QString callId = newCallId();
                m_emitter.flush();
                if (m_events)
                    m_events(AssistantEvent::makeToolCall(callId, call.function.name, arguments));
                if (const AssistantToolDescriptor* tool = firstTool(m_tools, call.function.name)) {
                    const auto invoke = tool->invoke;
                    QString output = co_await invoke(callId, arguments);
                    m_messages.append(OllamaWire::Message::tool(call.function.name, std::move(output)));
                } else {
                    m_messages.append(OllamaWire::Message::tool(
                        call.function.name, QStringLiteral("{\"status\":\"unknown_tool\"}")));
                }
            }
            checkCancelled();
            ++toolRounds;
            toolsUsed = true;
            continue;
        }
        m_messages.append(OllamaWire::Message::assistant(result.content));
        if (result.doneReason && *result.doneReason != u"stop" && turnText.isEmpty())
            throw ProviderError::generation(QStringLiteral("The model stopped early (") + *result.doneReason +
                                            QStringLiteral(")."));
        std::optional<QString> prompt;
        if (followUps < followUpLimit && (!toolsUsed || m_options.followsUpPromisedChanges))
            prompt = followUpNudge(result.content, toolsUsed, m_request);
        if (!prompt) {
            QList<AssistantEvent> terminal{AssistantEvent::makeDone(turnText)};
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
        m_separator = turnText.isEmpty() ? QString() : QStringLiteral("\n\n");
        m_messages.append(OllamaWire::Message::user(*prompt));
        checkCancelled();
        ++followUps;
    }
}

QCoro::Task<OllamaConversation::Round> OllamaConversation::round(CancellationToken cancel) {
    OllamaWire::ChatRequest chat;
    chat.model = m_configuration.model;
    chat.stream = true;
    chat.keep_alive = m_configuration.keepAlive;
    chat.options.num_ctx = m_configuration.contextTokens;
    if (m_options.contextPolicy == AssistantContextPolicy::rolling) {
        const ContextUsage u = usage(QString());
        chat.options.num_predict =
            std::clamp<qint64>(u.limit - u.inputTokens - contextReserve(u.limit) - 512, 1, 768);
    }
    chat.messages = m_messages;
    chat.tools = OllamaWire::toolDefinitions(m_tools);
    chat.think = m_configuration.think;
    HTTPRequest request = OllamaProvider::request(m_configuration, QStringLiteral("api/chat"), "POST",
                                                  OllamaWire::encode(chat));
    ModelServerLines answer = co_await m_transport->lines(std::move(request), cancel);
    if (answer.status != 200) {
        QByteArray body;
        while (const auto line = co_await answer.lines->next())
            body += *line;
        OllamaProvider::checkStatus(answer.status, body, m_configuration);
    }
    OllamaRoundReader reader(m_separator, m_emitter);
    while (const auto line = co_await answer.lines->next())
        reader.feed(*line);
    Round result = std::move(reader.round());
    co_return result;
}

} // namespace orvane
