#pragma once

#include "kit/speech/MicrophoneAccess.h"
#include "kit/speech/SpeechTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace orvane {

class AppModel;
class MacRouter;

// The advanced tab of the settings: clearing the on-disk cache, whether on-device dictation
// is ready, and the application's version with links to the service's help and support pages.
class AdvancedSettingsView : public QWidget {
    Q_OBJECT
public:
    // What the dictation engine says about itself.
    using SpeechAvailability = ::orvane::SpeechAvailability;
    static QString speechStatusText(SpeechAvailability availability);
    // Dictation needs a microphone as well as a recogniser: without one it is not ready.
    static QString speechStatusText(SpeechAvailability availability, MicrophoneAccess::Status microphone);

    explicit AdvancedSettingsView(AppModel* app, MacRouter* router = nullptr, QWidget* parent = nullptr);
    ~AdvancedSettingsView() override;

    // Asks the dictation engine; by default the offline recogniser that dictation uses.
    std::function<QCoro::Task<SpeechAvailability>()> speechAvailability;
    // Whether the system offers a microphone; by default the system's audio inputs.
    std::function<MicrophoneAccess::Status()> microphoneStatus;

    bool purged() const { return m_purged; }
    const std::optional<QString>& speechStatus() const { return m_speechStatus; }

    QCoro::Task<void> clearCache();
    void openHelpCenter();
    void reportProblem();

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> readSpeechStatus();
    void openPage(bool help);
    void render();

    QPointer<AppModel> m_app;
    bool m_purged = false;
    std::optional<QString> m_speechStatus;
    bool m_speechAsked = false;

    QPushButton* m_clearButton = nullptr;
    QLabel* m_speechValue = nullptr;
};

} // namespace orvane
