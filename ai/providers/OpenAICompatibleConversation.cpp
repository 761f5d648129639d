/*
 * Holds a conversation with a server that streams chat completions as event lines. send() records
 * the user's message and starts runTurn(), which drives turn() and reports any failure as an
 * event. A turn is a loop of rounds, each posting the whole message history and reading one
 * streamed answer through OpenAIRoundReader. Tool calls are run and their output added to the
 * history before the next round; an answer without calls ends the turn or leads to a follow-up
 * message. The rounds share the history, the emitter and the separator.
 */
#include "ai/providers/OpenAICompatibleConversation.h"

#include "ai/drafting/FollowUpNudge.h"
#include "ai/providers/OllamaConversation.h"
#include "ai/providers/OpenAICompatibleProvider.h"

#include <algorithm>

namespace orvane {

void OpenAIRoundReader::addVisible(const QString& visible) {
    appendVisible(visible, m_round.content, m_separator, m_emitter);
}

// Returns false only at the end mark, telling the caller to stop reading. A line that holds no
// event returns true and changes nothing.
bool OpenAIRoundReader::feed(QByteArrayView line) {
    const std::optional<OpenAIWire::Event> event = OpenAIWire::parseEventLine(line);
    if (!event)
        return true;
    if (event->kind == OpenAIWire::Event::Kind::done) {
        m_done = true;
        return false;
    }
    const OpenAIWire::ChatChunk& chunk = event->chunk;
    // An error can arrive inside a stream that already began with a success status, so 200 is
    // passed along with the server's message.
    if (chunk.error)
        throw OpenAICompatibleProvider::classifyServerError(200, chunk.error->message, m_configuration);
    for (const auto& choice : chunk.choices) {
        if (choice.delta) {
            if (choice.delta->content)
                addVisible(m_filter.feed(*choice.delta->content));
            // A call can be spread over several chunks, so the pieces are gathered here and read
            // as whole calls only in finish().
            if (choice.delta->tool_calls)
                m_accumulator.ingest(*choice.delta->tool_calls);
        }
        if (choice.finish_reason)
            m_round.finishReason = choice.finish_reason;
    }
    return true;
}

// Call once, after the last line: it takes the text the filter still holds and then moves the
// round out of the reader. Calls without a name are dropped, so a round with only such calls
// counts as a plain answer.
OpenAIRoundReader::Round OpenAIRoundReader::finish() {
    addVisible(m_filter.finish());
    for (auto& call : m_accumulator.toolCalls()) {
        if (!call.function.name.isEmpty())
            m_round.toolCalls.append(std::move(call));
    }
    return std::move(m_round);
}

OpenAICompatibleConversation::OpenAICompatibleConversation(
    LocalServerConfiguration configuration, QString model, std::shared_ptr<OllamaTransport> transport,
    QList<AssistantToolDescriptor> tools, ConversationOptions options, AssistantEventSink events,
    QString instructions, TextEmitter::Clock clock)
    : m_configuration(std::move(configuration))
    , m_model(std::move(model))
    , m_transport(std::move(transport))
    , m_tools(std::move(tools))
    , m_events(std::move(events))
    , m_emitter(m_events, std::move(clock))
    , m_options(options) {
    m_messages.append(OpenAIWire::Message::system(std::move(instructions)));
}

QCoro::Task<void> OpenAICompatibleConversation::send(QString text) {
    const CancellationToken cancel = m_turns.begin();
    m_messages.append(OpenAIWire::Message::user(text));
    m_request = text;
    // Not awaited, so send() does not wait for the answer. The shared pointer keeps the
    // conversation alive while the turn runs, which means the object must itself be owned by a
    // shared_ptr.
    runTurn(shared_from_this(), cancel);
    co_return;
}

QCoro::Task<void> OpenAICompatibleConversation::cancelTurn() {
    m_turns.cancel();
    co_return;
}

QCoro::Task<void> OpenAICompatibleConversation::end() {
    m_turns.end();
    co_return;
}

// An estimate from the byte size of the pending text, tools and history, plus 8 tokens per
// message: 3 messages add 24. A context size that is unset or below 1 is replaced by 4096.
ContextUsage OpenAICompatibleConversation::usage(const QString& pending) const {
    qint64 bytes = pending.toUtf8().size() + toolTextBytes(m_tools);
    try {
        bytes += OrvaneCoding::serialize(encodeValue(m_messages)).size();
    } catch (const std::exception&) {
        // an unwritable history counts as empty
    }
    const qint64 input = std::max<qint64>(0, 8 * m_messages.size() + estimatedTokens(bytes));
    const qint64 limit = m_configuration.contextTokens && *m_configuration.contextTokens >= 1
                             ? *m_configuration.contextTokens
                             : 4096;
    return ContextUsage{limit, input, ContextUsage::Measurement::estimated};
}

QCoro::Task<ContextUsage> OpenAICompatibleConversation::contextUsage(QString pending) {
    co_return usage(pending);
}

void OpenAICompatibleConversation::finishTurn(const AssistantEvent& terminal) {
    // Comes before the event, so a handler that calls send() at once finds the previous turn
    // already finished.
    m_turns.finish();
    if (m_events)
        m_events(terminal);
}

QCoro::Task<void> OpenAICompatibleConversation::runTurn(std::shared_ptr<OpenAICompatibleConversation> self,
                                                        CancellationToken cancel) {
    // The one place a turn ends: whatever happens inside, exactly one terminal event.
    AssistantEvent terminal;
    try {
        co_await self->turn(cancel);
        // On success turn() has already sent the done event, so only failures go on to
        // finishTurn() below.
        co_return;
    } catch (...) {
        terminal =
            OpenAICompatibleProvider::providerError(std::current_exception(), self->m_configuration).event();
    }
    self->finishTurn(terminal);
}

QCoro::Task<void> OpenAICompatibleConversation::turn(CancellationToken cancel) {
    const auto checkCancelled = [&] {
        if (cancel.isCancelled())
            throw ProviderError::cancelled();
    };
    m_emitter.reset();
    const QString& turnText = m_emitter.latest(); // the turn's text, across rounds
    m_separator.clear();
    checkCancelled();
    int toolRounds = 0;
    int followUps = 0;
    bool usedTools = false;
    const int followUpLimit = m_options.contextPolicy == AssistantContextPolicy::rolling ? 2 : 1;
    for (;;) {
        // Repeated before every round because tool output and follow-ups lengthen the history.
        // Nothing is pending, as the user's text is already in it.
        if (m_options.contextPolicy == AssistantContextPolicy::rolling)
            checkRollingBudget(usage(QString()));
        const Round result = co_await round(cancel);
        if (!result.toolCalls.isEmpty()) {
            // Tested before the calls are recorded or run. With a limit of 3, three rounds of
            // calls are carried out and a fourth throws, leaving no unanswered calls from that
            // round in the history.
            if (toolRounds == maximumToolRounds)
                throw ProviderError::toolBudgetExhausted();
            // Must come before the tool messages, whose identifiers refer to the calls listed
            // here.
            m_messages.append(OpenAIWire::Message::assistant(result.content, result.toolCalls));
            m_separator.clear();
            for (const auto& call : result.toolCalls) {
                checkCancelled();
                QString output = co_await runToolCall(m_tools, m_events, m_emitter, call.function.name,
                                                      call.canonicalArguments());
                m_messages.append(OpenAIWire::Message::tool(call.id, std::move(output)));
            }
            checkCancelled();
            ++toolRounds;
            usedTools = true;
            continue;
        }
        m_messages.append(OpenAIWire::Message::assistant(result.content));
        // Fails only when the whole turn has shown no text. If this round or an earlier one
        // produced some, the shortened answer is kept.
        if (result.finishReason == u"length" && turnText.isEmpty())
            throw ProviderError::generation(QStringLiteral("The model stopped early (length)."));
        std::optional<QString> prompt;
        // After tools have run, a follow-up is considered only if the options ask for it. With a
        // limit of 2, counts 0 and 1 allow another and 2 ends the turn.
        if (followUps < followUpLimit && (!usedTools || m_options.followsUpPromisedChanges))
            prompt = followUpNudge(result.content, usedTools, m_request);
        if (!prompt) {
            finishTurn(AssistantEvent::makeDone(turnText));
            co_return;
        }
        // Sets the follow-up's text apart from what is already shown, with no leading blank lines
        // when nothing is.
        m_separator = turnText.isEmpty() ? QString() : QStringLiteral("\n\n");
        m_messages.append(OpenAIWire::Message::user(*prompt));
        checkCancelled();
        ++followUps;
    }
}

QCoro::Task<OpenAICompatibleConversation::Round>
OpenAICompatibleConversation::round(CancellationToken cancel) {
    OpenAIWire::ChatRequest chat;
    chat.model = m_model;
    chat.messages = m_messages;
    chat.stream = true;
    if (!m_tools.isEmpty())
        chat.tools = OpenAIWire::toolDefinitions(m_tools);
    if (m_options.contextPolicy == AssistantContextPolicy::rolling)
        chat.max_tokens = rollingReplyTokens(usage(QString()));
    HTTPRequest request = OpenAICompatibleProvider::request(
        m_configuration, QStringLiteral("chat/completions"), "POST", OpenAIWire::encode(chat));
    ModelServerLines answer = co_await m_transport->lines(std::move(request), cancel);
    // Any 2xx status counts as success. Otherwise the body is read to its end first, so the check
    // has the server's own words.
    if (answer.status < 200 || answer.status > 299) {
        const QByteArray body = co_await remainingBody(*answer.lines);
        OpenAICompatibleProvider::checkHTTPStatus(answer.status, body, m_configuration);
    }
    OpenAIRoundReader reader(m_separator, m_emitter, m_configuration);
    try {
        while (const auto line = co_await answer.lines->next()) {
            if (!reader.feed(*line))
                break; // after "[DONE]" nothing more is read; dropping the stream ends the request
        }
    } catch (...) {
        rethrowAsCutOff(std::current_exception(), QStringLiteral("The model server"));
    }
    // A connection can close quietly in the middle of an answer, so leaving the loop does not
    // prove the answer is whole. Throwing before finish() means held text and half-gathered calls
    // are not used.
    if (!reader.complete())
        throw cutOffAnswer(QStringLiteral("The model server"));
    Round result = reader.finish();
    co_return result;
}

} // namespace orvane
