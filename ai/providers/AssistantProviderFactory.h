#pragma once

#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelServerTransport.h"
#include "ai/providers/OllamaConfiguration.h"

#include <memory>

namespace orvane {

class Settings;

// Turns the person's AI settings into a ready provider: the only place where the settings
// choose a back end.
namespace AssistantProviderFactory {

std::shared_ptr<LanguageModelProvider> makeProvider(const Settings& settings,
                                                    std::shared_ptr<OllamaTransport> transport = nullptr);
// The configuration an Ollama provider gets; `physicalMemory` in bytes chooses the fallbacks.
OllamaConfiguration ollamaConfiguration(const Settings& settings);
OllamaConfiguration ollamaConfiguration(const Settings& settings, quint64 physicalMemory);
LocalServerConfiguration localServerConfiguration(const Settings& settings);

} // namespace AssistantProviderFactory

} // namespace orvane
