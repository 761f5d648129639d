#include "app/composer/ComposerAssistantAccess.h"

#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"

#include <QPointer>

namespace orvane {

ComposerAssistant composerAssistant(AppModel* app) {
    ComposerAssistant assistant;
    if (!app || !app->assistant())
        return assistant;
    // The application's assistant, never a provider of the composer's own: with "Use AI" off it
    // has no model ready, so the voice draft is not offered and nothing reaches a model server.
    QPointer<AssistantModel> model(app->assistant());
    assistant.isModelReady = [model] { return model && model->isReady(); };
    assistant.provider = [model]() -> std::shared_ptr<LanguageModelProvider> {
        if (!model || !model->isReady())
            return nullptr;
        return model->provider();
    };
    assistant.remoteHost = [model]() -> std::optional<QString> {
        return model ? model->remoteServerHost() : std::nullopt;
    };
    assistant.watch = [model](QObject* receiver, std::function<void()> changed) {
        if (!model)
            return;
        for (auto signal : {&AssistantModel::enabledChanged, &AssistantModel::availabilityChanged,
                            &AssistantModel::providerChanged})
            QObject::connect(model, signal, receiver, changed);
    };
    return assistant;
}

} // namespace orvane
