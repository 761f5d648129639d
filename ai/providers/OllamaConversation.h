#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/ModelServerChat.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConfiguration.h"
#include "ai/providers/OllamaWire.h"
#include "ai/providers/TextEmitter.h"

#include <memory>

namespace orvane {

// One round's answer as it is read from an Ollama stream, line by line. Text goes to the
// emitter, which holds the turn's text (after any separator).
class OllamaRoundReader {
public:
    struct Round {
        QString content;
        QList<OllamaWire::ToolCall> toolCalls;
        std::optional<QString> doneReason;
        std::optional<qint64> promptTokens;
        std::optional<qint64> outputTokens;
    };

    OllamaRoundReader(QString& separator, TextEmitter& emitter)
        : m_separator(separator)
        , m_emitter(emitter) {}

    // Throws OllamaWire::ParseError for a line that is not a chunk, and ProviderError for
    // a chunk that carries the server's error.
    void feed(QByteArrayView line);
    Round& round() { return m_round; }
    // Whether the chunk with "done": true has come; a stream that ends without it was cut off.
    bool finished() const { return m_finished; }

private:
    QString& m_separator;
    TextEmitter& m_emitter;
    Round m_round;
    bool m_finished = false;
};

// A chat with a model on an Ollama server. The conversation keeps the whole history and
// sends it with every round.
class OllamaConversation final : public ConversationHandle,
                                 public std::enable_shared_from_this<OllamaConversation> {
public:
    static constexpr int maximumToolRounds = 8;

    OllamaConversation(OllamaConfiguration configuration, std::shared_ptr<OllamaTransport> transport,
                       QList<AssistantToolDescriptor> tools, ConversationOptions options,
                       AssistantEventSink events, QString instructions, TextEmitter::Clock clock = {});

    QCoro::Task<void> send(QString text) override;
    QCoro::Task<void> cancelTurn() override;
    QCoro::Task<void> end() override;
    QCoro::Task<ContextUsage> contextUsage(QString pending) override;

    const QList<OllamaWire::Message>& messages() const { return m_messages; }
    bool isRunning() const { return m_turns.isRunning(); }

private:
    using Round = OllamaRoundReader::Round;
    static QCoro::Task<void> runTurn(std::shared_ptr<OllamaConversation> self, CancellationToken cancel);
    QCoro::Task<void> turn(CancellationToken cancel);
    QCoro::Task<Round> round(CancellationToken cancel);
    ContextUsage usage(const QString& pending) const;
    qint64 limit() const;
    void finishTurn(const QList<AssistantEvent>& terminal);

    OllamaConfiguration m_configuration;
    std::shared_ptr<OllamaTransport> m_transport;
    QList<AssistantToolDescriptor> m_tools;
    AssistantEventSink m_events;
    TextEmitter m_emitter;
    ConversationOptions m_options;
    QList<OllamaWire::Message> m_messages;
    ConversationTurns m_turns;
    QString m_separator;
    std::optional<QString> m_request;
    qint64 m_measuredTokens = 0;
    qsizetype m_measuredMessageCount = 0;
};

} // namespace orvane
