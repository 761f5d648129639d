#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelServerChat.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OpenAIWire.h"
#include "ai/providers/TextEmitter.h"
#include "ai/providers/ThinkFilter.h"

#include <memory>

namespace orvane {

// One streamed round of an OpenAI-compatible answer, read line by line: visible text
// (think spans removed) goes to the emitter, which holds the turn's text, and tool-call
// fragments to the accumulator.
class OpenAIRoundReader {
public:
    struct Round {
        QString content;
        QList<OpenAIWire::ToolCall> toolCalls;
        std::optional<QString> finishReason;
    };

    OpenAIRoundReader(QString& separator, TextEmitter& emitter, const LocalServerConfiguration& configuration)
        : m_separator(separator)
        , m_emitter(emitter)
        , m_configuration(configuration) {}

    // False once "[DONE]" has arrived: later lines are not to be read. Throws
    // OpenAIWire::ParseError, and ProviderError for an error the server sends in the stream.
    bool feed(QByteArrayView line);
    // Releases what the think filter holds and collects the named tool calls.
    Round finish();
    // Whether the server ended the answer: "[DONE]", or a choice's finish reason for servers
    // that leave the marker out. A stream that simply stops was cut off.
    bool complete() const { return m_done || m_round.finishReason.has_value(); }

private:
    void addVisible(const QString& visible);
    QString& m_separator;
    TextEmitter& m_emitter;
    const LocalServerConfiguration& m_configuration;
    ThinkFilter m_filter;
    OpenAIWire::ToolCallAccumulator m_accumulator;
    Round m_round;
    bool m_done = false;
};

// A chat with an OpenAI-compatible local server. The whole history goes with every round.
class OpenAICompatibleConversation final : public ConversationHandle,
                                           public std::enable_shared_from_this<OpenAICompatibleConversation> {
public:
    static constexpr int maximumToolRounds = 8;

    OpenAICompatibleConversation(LocalServerConfiguration configuration, QString model,
                                 std::shared_ptr<OllamaTransport> transport,
                                 QList<AssistantToolDescriptor> tools, ConversationOptions options,
                                 AssistantEventSink events, QString instructions,
                                 TextEmitter::Clock clock = {});

    QCoro::Task<void> send(QString text) override;
    QCoro::Task<void> cancelTurn() override;
    QCoro::Task<void> end() override;
    QCoro::Task<ContextUsage> contextUsage(QString pending) override;

    const QList<OpenAIWire::Message>& messages() const { return m_messages; }

private:
    using Round = OpenAIRoundReader::Round;
    static QCoro::Task<void> runTurn(std::shared_ptr<OpenAICompatibleConversation> self,
                                     CancellationToken cancel);
    QCoro::Task<void> turn(CancellationToken cancel);
    QCoro::Task<Round> round(CancellationToken cancel);
    ContextUsage usage(const QString& pending) const;
    void finishTurn(const AssistantEvent& terminal);

    LocalServerConfiguration m_configuration;
    QString m_model;
    std::shared_ptr<OllamaTransport> m_transport;
    QList<AssistantToolDescriptor> m_tools;
    AssistantEventSink m_events;
    TextEmitter m_emitter;
    QList<OpenAIWire::Message> m_messages;
    ConversationTurns m_turns;
    QString m_separator;
    std::optional<QString> m_request;
    ConversationOptions m_options;
};

} // namespace orvane
