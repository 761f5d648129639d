/*
 * Picks the size profile for a provider: Apple Intelligence gets the fixed on-device one, while
 * others use their reported context window, or 8192 or Ollama's default when none is reported.
 */
#include "ai/session/ChatModelProfile.h"

#include "ai/providers/OllamaConfiguration.h"

namespace orvane {

ChatModelProfile ChatModelProfile::resolve(const LanguageModelProvider& provider) {
    switch (provider.id()) {
    case LanguageModelProviderID::appleIntelligence:
        return appleIntelligence();
    case LanguageModelProviderID::openAICompatible:
        return localServer(provider.serverContextTokens().value_or(8192));
    case LanguageModelProviderID::ollama:
    case LanguageModelProviderID::fake:
        break;
    }
    return localServer(provider.serverContextTokens().value_or(OllamaConfiguration{}.contextTokens));
}

} // namespace orvane
