#pragma once

#include "ai/providers/AssistantEvent.h"
#include "ai/providers/ModelAvailability.h"
#include "ai/providers/ProviderError.h"
#include "ai/tools/ToolGroup.h"
#include "api/core/Cancellation.h"
#include "api/core/OrvaneCoding.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

struct OnDeviceTool;
struct ToolBinding;

// Which back end a provider is.
enum class LanguageModelProviderID { appleIntelligence, ollama, openAICompatible, fake };
QString toWire(LanguageModelProviderID id);
// Unknown texts give none.
std::optional<LanguageModelProviderID> languageModelProviderIDFromWire(const QString& text);
bool usesModelServer(LanguageModelProviderID id);

// Options of one one-shot request.
struct GenerationSettings {
    std::optional<double> temperature;
    std::optional<qint64> maximumResponseTokens;
    friend bool operator==(const GenerationSettings&, const GenerationSettings&) = default;
};

// Options of one conversation, fixed when it is opened.
struct ConversationOptions {
    bool followsUpPromisedChanges = false;
    AssistantContextPolicy contextPolicy = AssistantContextPolicy::legacy;
    friend bool operator==(const ConversationOptions&, const ConversationOptions&) = default;
};

// How the assistant offers tools to a back end.
enum class ToolLoading { grouped, everything };
QString toWire(ToolLoading loading);

// A tool as it is handed to a provider when a conversation opens.
struct AssistantToolDescriptor {
    QString name;
    ToolGroup group = ToolGroup::work;
    QString description;
    QString jsonSchema;
    bool isWrite = false;
    // Runs the tool: call identifier and arguments JSON in, result text out. May throw.
    std::function<QCoro::Task<QString>(QString callId, QString argumentsJSON)> invoke;
    // Turns a binding into an on-device tool; empty when the tool has none.
    std::function<OnDeviceTool(const ToolBinding&)> makeFoundationTool;
};

// The first descriptor with exactly this name.
const AssistantToolDescriptor* firstTool(const QList<AssistantToolDescriptor>& tools, const QString& name);

// A new call identifier: an upper-case UUID with hyphens, 36 characters.
QString newCallId();

// One running chat with a model. Each turn's results arrive as events on the sink the
// conversation was opened with; failures inside a turn end it with one error event.
class ConversationHandle {
public:
    virtual ~ConversationHandle() = default;
    // Starts one turn and returns once it has started. Throws ProviderError: busy while a
    // turn runs, unavailable ("conversation ended") after `end`.
    virtual QCoro::Task<void> send(QString text) = 0;
    virtual QCoro::Task<void> cancelTurn() = 0;
    virtual QCoro::Task<void> end() = 0;
    // Limit 4096 and the estimate of the pending text unless a conversation knows better.
    virtual QCoro::Task<ContextUsage> contextUsage(QString pending);
};

// The JSON Schema of a record a model fills, with the record's name.
struct StructuredOutputSchema {
    QString name;
    QString jsonSchema;
};

// A record a model can fill: its name, its JSON Schema and its JSON decoding.
template <class T>
concept StructuredOutput = requires {
    { T::structuredOutputName } -> std::convertible_to<const char*>;
    { T::jsonSchema() } -> std::convertible_to<QString>;
};

// Every use of a language model goes through this interface. Providers are held by
// shared pointers; an operation keeps its provider alive until it ends.
class LanguageModelProvider : public std::enable_shared_from_this<LanguageModelProvider> {
public:
    virtual ~LanguageModelProvider() = default;

    virtual LanguageModelProviderID id() const = 0;
    virtual ToolLoading toolLoading() const { return ToolLoading::grouped; }
    virtual std::optional<QUrl> modelServerHost() const { return std::nullopt; }
    virtual std::optional<qint64> serverContextTokens() const { return std::nullopt; }

    // None: unknown.
    virtual QCoro::Task<std::optional<bool>> supportsTools();
    virtual QCoro::Task<qint64> tokenCount(QString text);
    // Never throws.
    virtual QCoro::Task<ModelAvailability> checkAvailability() = 0;
    virtual QCoro::Task<std::optional<QString>> resolvedModelName();
    // Best effort; never throws.
    virtual QCoro::Task<void> prewarm() = 0;
    virtual QCoro::Task<void> prewarmWithInstructions(QString instructions);

    // One answer without tools. Cancelling `cancel` aborts the request; it then fails as
    // `cancelled`.
    virtual QCoro::Task<QString> respond(QString instructions, QString prompt, GenerationSettings settings,
                                         CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversation(QString instructions, QList<AssistantToolDescriptor> tools,
                      AssistantEventSink events) = 0;
    virtual QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversationWithOptions(QString instructions, QList<AssistantToolDescriptor> tools,
                                 ConversationOptions options, AssistantEventSink events);

    // The JSON text of a structured answer, before it is decoded into the record.
    virtual QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString instructions,
                                              QString prompt, GenerationSettings settings,
                                              CancellationToken cancel = {}) = 0;

    // A structured answer. Throws ProviderError; a reply that does not decode into T fails
    // as generation with "The model's JSON did not match the schema: " and the reason.
    template <StructuredOutput T>
    QCoro::Task<T> generate(QString instructions, QString prompt, GenerationSettings settings,
                            CancellationToken cancel = {}) {
        auto self = shared_from_this();
        StructuredOutputSchema schema{QString::fromLatin1(T::structuredOutputName), T::jsonSchema()};
        const QString text = co_await self->generateJSON(std::move(schema), std::move(instructions),
                                                         std::move(prompt), settings, std::move(cancel));
        co_return decodeStructured<T>(text);
    }

    template <class T>
    static T decodeStructured(const QString& text) {
        try {
            return OrvaneCoding::decode<T>(text.toUtf8());
        } catch (const DecodingError& error) {
            throw schemaMismatch(error);
        }
    }
    static ProviderError schemaMismatch(const DecodingError& error);
};

} // namespace orvane
