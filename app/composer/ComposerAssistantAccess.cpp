#include "app/composer/ComposerAssistantAccess.h"

#include "ai/providers/AssistantAvailability.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "app/shell/AppModel.h"

#include <QPointer>

namespace orvane {

namespace {

struct Readiness {
    std::shared_ptr<LanguageModelProvider> provider;
    bool ready = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> watchers;
};

QCoro::Task<void> check(std::shared_ptr<Readiness> state) {
    const ModelAvailability availability = co_await AssistantAvailability::check(state->provider);
    state->ready = availability.isAvailable();
    for (const auto& [receiver, changed] : std::as_const(state->watchers)) {
        if (receiver)
            changed();
    }
}

} // namespace

ComposerAssistant composerAssistant(AppModel* app) {
    ComposerAssistant assistant;
    if (!app || !app->settings())
        return assistant;
    auto state = std::make_shared<Readiness>();
    state->provider = AssistantProviderFactory::makeProvider(*app->settings());
    if (!state->provider)
        return assistant;
    assistant.isModelReady = [state] { return state->ready; };
    assistant.provider = [state] { return state->provider; };
    assistant.watch = [state](QObject* receiver, std::function<void()> changed) {
        state->watchers.append({QPointer<QObject>(receiver), std::move(changed)});
    };
    check(state);
    return assistant;
}

} // namespace orvane
