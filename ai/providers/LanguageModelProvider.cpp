/*
 * Holds the wire names of back ends, the lookup of tools by name, and the default behaviour a
 * provider or conversation gets when it does not override a method. The defaults need no server:
 * they estimate, answer "unknown", or pass the call on to a simpler method that each provider must
 * supply.
 */
#include "ai/providers/LanguageModelProvider.h"

#include <QUuid>

namespace orvane {

QString toWire(LanguageModelProviderID id) {
    switch (id) {
    case LanguageModelProviderID::appleIntelligence:
        return QStringLiteral("appleIntelligence");
    case LanguageModelProviderID::ollama:
        return QStringLiteral("ollama");
    case LanguageModelProviderID::openAICompatible:
        return QStringLiteral("openAICompatible");
    case LanguageModelProviderID::fake:
        return QStringLiteral("fake");
    }
    // Only a value outside the enum gets here; it gives a null string.
    return {};
}

std::optional<LanguageModelProviderID> languageModelProviderIDFromWire(const QString& text) {
    // Reading goes through `toWire`, so both directions use the same names. A new back end must be
    // added to this list too, or its name will not be read back.
    for (const auto id : {LanguageModelProviderID::appleIntelligence, LanguageModelProviderID::ollama,
                          LanguageModelProviderID::openAICompatible, LanguageModelProviderID::fake}) {
        if (toWire(id) == text)
            return id;
    }
    return std::nullopt;
}

bool usesModelServer(LanguageModelProviderID id) {
    return id == LanguageModelProviderID::ollama || id == LanguageModelProviderID::openAICompatible;
}

QString toWire(ToolLoading loading) {
    return loading == ToolLoading::grouped ? QStringLiteral("grouped") : QStringLiteral("everything");
}

// The pointer leads into the caller's list and is valid only while that list lives unchanged. Null
// means no tool has the name.
const AssistantToolDescriptor* firstTool(const QList<AssistantToolDescriptor>& tools, const QString& name) {
    for (const auto& tool : tools) {
        if (tool.name == name)
            return &tool;
    }
    return nullptr;
}

QString newCallId() {
    // QUuid writes its digits in lower case, hence the conversion.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QCoro::Task<ContextUsage> ConversationHandle::contextUsage(QString pending) {
    // Counts the pending text alone, not earlier turns: 300 ASCII characters give 100 tokens.
    co_return ContextUsage{4096, estimatedTokens(pending), ContextUsage::Measurement::estimated};
}

QCoro::Task<std::optional<bool>> LanguageModelProvider::supportsTools() {
    co_return std::nullopt;
}

QCoro::Task<qint64> LanguageModelProvider::tokenCount(QString text) {
    co_return estimatedTokens(text);
}

QCoro::Task<std::optional<QString>> LanguageModelProvider::resolvedModelName() {
    co_return std::nullopt;
}

// The instructions are dropped here; a provider that can prepare for them overrides this.
QCoro::Task<void> LanguageModelProvider::prewarmWithInstructions(QString) {
    auto self = shared_from_this();
    co_await self->prewarm();
}

// The options are ignored, so a provider without an override opens the same conversation whatever
// the context policy.
QCoro::Task<std::shared_ptr<ConversationHandle>>
LanguageModelProvider::startConversationWithOptions(QString instructions,
                                                    QList<AssistantToolDescriptor> tools, ConversationOptions,
                                                    AssistantEventSink events) {
    auto self = shared_from_this();
    co_return co_await self->startConversation(std::move(instructions), std::move(tools), std::move(events));
}

ProviderError LanguageModelProvider::schemaMismatch(const DecodingError& error) {
    return ProviderError::generation(QStringLiteral("The model's JSON did not match the schema: ") +
                                     QString::fromUtf8(error.what()));
}

} // namespace orvane
