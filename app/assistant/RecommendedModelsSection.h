#pragma once

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QGroupBox>
#include <QPointer>
#include <QStringList>

#include "ai/models/ModelServerDetector.h"
#include "ai/providers/LocalModelCatalog.h"

class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class OllamaTransport;

// "Models that fit this computer": the recommended local models with their size, memory in use
// and fit; for Ollama, which are on the server, a download with progress and "Use"; for an
// OpenAI-compatible server, how to get each model with the chosen server application.
class RecommendedModelsSection : public QGroupBox {
    Q_OBJECT
public:
    explicit RecommendedModelsSection(AppModel* app, QWidget* parent = nullptr);
    ~RecommendedModelsSection() override;

    // This computer's memory in bytes; tests set it.
    quint64 physicalMemory = LocalModelCatalog::physicalMemory();
    std::shared_ptr<OllamaTransport> transport;

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Opens the group when it turns true; never closes it.
    void setExpandWhen(bool expand);
    const std::optional<QStringList>& serverModels() const { return m_serverModels; }

    static QString fitText(LocalModelCatalog::Fit fit);
    // The command that gets a model with the given server application (or Ollama).
    static QString command(const LocalModel& model, ModelServerKind kind,
                           LocalServerConfiguration::Preset preset);

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ModelServerKind kind() const;
    QUrl host() const;
    LocalServerConfiguration::Preset preset() const;
    QCoro::Task<void> listServerModels();
    void render();
    QWidget* makeRow(const LocalModel& model);
    QWidget* actionArea(const LocalModel& model, QWidget* parent);
    void copy(const QString& text);

    QPointer<AppModel> m_app;
    bool m_expanded = false;
    bool m_shownOnce = false;
    std::optional<LocalServerConfiguration::Preset> m_chosenPreset;
    std::optional<QStringList> m_serverModels;
    int m_generation = 0;

    QToolButton* m_toggle = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_presetLabel = nullptr;
    QComboBox* m_presetPicker = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_memory = nullptr;
};

} // namespace orvane
