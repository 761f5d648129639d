/*
 * Reads the settings once and builds the matching provider with its configuration copied in, so a
 * provider made earlier does not follow later changes of the settings read here. The two server
 * back ends share one kind of transport, while the on-device provider gets a model instead.
 */
#include "ai/providers/AssistantProviderFactory.h"

#include "ai/providers/FoundationModelProvider.h"
#include "ai/providers/LocalModelCatalog.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "kit/app/Settings.h"

namespace orvane::AssistantProviderFactory {

OllamaConfiguration ollamaConfiguration(const Settings& settings) {
    return ollamaConfiguration(settings, LocalModelCatalog::physicalMemory());
}

// Taking the memory size as an argument lets a caller get the same fallbacks on any machine.
OllamaConfiguration ollamaConfiguration(const Settings& settings, quint64 physicalMemory) {
    OllamaConfiguration configuration;
    configuration.host = settings.ollamaHost();
    configuration.model = settings.ollamaModel();
    configuration.keepAlive = QStringLiteral("10m");
    configuration.contextTokens = 16384;
    // Derived from the model name, so `model` must be set before this line.
    configuration.think = LocalModelCatalog::thinkSetting(configuration.model);
    configuration.requestTimeout = 300;
    // Only the default model gets fallbacks; a model the person chose is not replaced by another
    // one from this list.
    if (settings.usesDefaultOllamaModel())
        configuration.fallbackModels = LocalModelCatalog::fallbackTags(physicalMemory);
    configuration.apiKey = std::nullopt;
    return configuration;
}

LocalServerConfiguration localServerConfiguration(const Settings& settings) {
    LocalServerConfiguration configuration;
    configuration.host = settings.localServerHost();
    configuration.model = settings.localServerModel();
    configuration.requestTimeout = 300;
    configuration.apiKey = std::nullopt;
    configuration.contextTokens = settings.localServerContextTokens();
    return configuration;
}

std::shared_ptr<LanguageModelProvider> makeProvider(const Settings& settings,
                                                    std::shared_ptr<OllamaTransport> transport) {
    // A caller may pass its own transport; null means the network one.
    if (!transport)
        transport = std::make_shared<NetworkOllamaTransport>();
    switch (settings.aiProvider()) {
    case AIProviderChoice::appleIntelligence:
        return std::make_shared<FoundationModelProvider>(std::make_shared<UnavailableOnDeviceModel>());
    case AIProviderChoice::ollama:
        return std::make_shared<OllamaProvider>(ollamaConfiguration(settings), std::move(transport));
    case AIProviderChoice::openAICompatible:
        return std::make_shared<OpenAICompatibleProvider>(localServerConfiguration(settings),
                                                          std::move(transport));
    }
    // Reached only when the stored choice is outside the enum; Ollama is then the back end.
    return std::make_shared<OllamaProvider>(ollamaConfiguration(settings), std::move(transport));
}

} // namespace orvane::AssistantProviderFactory
