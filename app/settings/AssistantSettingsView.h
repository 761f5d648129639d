#pragma once

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

#include "ai/providers/ModelAvailability.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace orvane {

class AppModel;
class ModelServerSection;
class RecommendedModelsSection;
class ServerAddressSection;

// Settings › AI: AI on or off, what understands the person's requests, whether that model is
// ready, where conversations go, and with a model server chosen the server's own sections.
class AssistantSettingsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("aiEnabled");

    explicit AssistantSettingsView(AppModel* app, QWidget* parent = nullptr);
    ~AssistantSettingsView() override;

    // Reads whether the chosen model can be used; tests replace it.
    std::function<QCoro::Task<ModelAvailability>()> checkAvailability;

    bool aiEnabled() const;
    void setAiEnabled(bool enabled);
    bool usesModelServer() const;
    void setUsesModelServer(bool value);
    const std::optional<ModelAvailability>& availability() const { return m_availability; }

    ModelServerSection* modelServerSection() const { return m_serverSection; }
    RecommendedModelsSection* recommendedModels() const { return m_recommended; }
    ServerAddressSection* serverAddress() const { return m_address; }

    QCoro::Task<void> refreshAvailability();

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void ensureServerSections();
    void reconfigureAssistant();
    void followServerSection();

    QPointer<AppModel> m_app;
    std::optional<ModelAvailability> m_availability;
    int m_generation = 0;
    bool m_shownOnce = false;

    QCheckBox* m_enabled = nullptr;
    QLabel* m_enabledNote = nullptr;
    QGroupBox* m_assistantBox = nullptr;
    QComboBox* m_provider = nullptr;
    QWidget* m_spinner = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_privacy = nullptr;
    QWidget* m_serverSections = nullptr;
    ModelServerSection* m_serverSection = nullptr;
    RecommendedModelsSection* m_recommended = nullptr;
    ServerAddressSection* m_address = nullptr;
};

} // namespace orvane
