#pragma once

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QGroupBox>
#include <QPointer>
#include <QStringList>

#include "ai/models/ModelServerDetector.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace orvane {

class AppModel;
class OllamaTransport;

// The "Model server" section of Settings › AI: which server the assistant uses, which of its
// models, and for an OpenAI-compatible server the context it was loaded with. It finds a server
// on the usual ports by itself, but never replaces an address the person typed in: when that
// one is silent it says so and offers the server it found instead.
class ModelServerSection : public QGroupBox {
    Q_OBJECT
public:
    explicit ModelServerSection(AppModel* app, QWidget* parent = nullptr);
    ~ModelServerSection() override;

    // The addresses searched besides the configured one; tests point them at loopback fakes.
    std::optional<QList<ModelServerDetector::Candidate>> usualServers;
    std::shared_ptr<OllamaTransport> transport;

    const std::optional<QStringList>& models() const { return m_models; }
    bool looking() const { return m_looking; }
    bool notFound() const { return m_notFound; }
    const std::optional<ModelServerDetector::Found>& offered() const { return m_offered; }

    // Checks the configured server, and searches when it is silent.
    QCoro::Task<void> checkConfiguredServer();
    QCoro::Task<void> lookForServers();
    // Takes a found server into the settings.
    void adoptServer(ModelServerDetector::Found found);

Q_SIGNALS:
    // True when no server was found or the server has no model.
    void needsModelChanged(bool needsModel);
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool usesLocalServer() const;
    // Any server choice stored: the provider, or the address of the kind in use.
    bool serverChosen() const;
    ModelServerDetector::Resolution keepingAChosenServer(ModelServerDetector::Resolution resolution) const;
    ModelServerKind kind() const;
    QUrl serverHost() const;
    void render();
    void rebuildModelPicker();
    void updateNeedsModel();
    void scheduleCheck();

    QPointer<AppModel> m_app;
    std::optional<QStringList> m_models;
    bool m_looking = false;
    bool m_notFound = false;
    std::optional<ModelServerDetector::Found> m_offered;
    int m_generation = 0;
    bool m_shownOnce = false;
    bool m_filling = false;

    QWidget* m_spinner = nullptr;
    QLabel* m_serverText = nullptr;
    QPushButton* m_lookAgain = nullptr;
    QLabel* m_modelLabel = nullptr;
    QComboBox* m_modelPicker = nullptr;
    QWidget* m_offerBlock = nullptr;
    QLabel* m_offerText = nullptr;
    QPushButton* m_offerButton = nullptr;
    QWidget* m_helpBlock = nullptr;
    QLabel* m_contextLabel = nullptr;
    QComboBox* m_contextPicker = nullptr;
    QLabel* m_contextNote = nullptr;
    QLabel* m_activeModelNote = nullptr;
};

} // namespace orvane
