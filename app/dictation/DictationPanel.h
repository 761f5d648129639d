#pragma once

#include <QPointer>
#include <QWidget>

#include "app/dictation/DictationModel.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

namespace orvane {

class RecordingOrb;

// What the person sees while a dictation is open: a near-opaque layer over the view that carries
// the dictation's host, with the one-time explainer, the refusal screen, or the live capture with
// the growing transcript and the stop button. Holds no dictation state of its own.
class DictationPanel : public QWidget {
    Q_OBJECT
public:
    // Covers `carrier` whenever the model's dictation is open on `host`. When the carrier goes
    // away while the dictation is open on its host, the dictation is cancelled.
    DictationPanel(DictationModel* model, DictationHost host, QWidget* carrier);
    ~DictationPanel() override;

    // The width of the panel that carries the explainer's and the refusal's message.
    static constexpr int messageWidth = 440;
    RecordingOrb* orb() const { return m_orb; }

    // The panel over `carrier` for `host`, made on first use.
    static DictationPanel* over(DictationModel* model, DictationHost host, QWidget* carrier);

    // "m:ss" of whole seconds, minutes not capped.
    static QString elapsedText(double seconds);
    static QString stopTitle(DictationModel::Stage stage, DictationModel::Mode mode);
    static QString explainerTitle(DictationModel::Mode mode);
    // `remoteHost`: the model server a spoken request is sent to, when not this computer.
    static QString explainerMessage(DictationModel::Mode mode,
                                    const std::optional<QString>& remoteHost = std::nullopt);

    QPushButton* primaryButton() const;
    QPushButton* cancelButton() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    QWidget* buildMessageScreen(QLabel*& symbol, QLabel*& title, QLabel*& message, QPushButton*& cancel,
                                QPushButton*& primary);
    QWidget* buildCaptureScreen();

    QPointer<DictationModel> m_model;
    DictationHost m_host;
    QStackedLayout* m_screens = nullptr;
    QWidget* m_explainer = nullptr;
    QLabel* m_explainerTitle = nullptr;
    QLabel* m_explainerMessage = nullptr;
    QPushButton* m_explainerCancel = nullptr;
    QPushButton* m_allow = nullptr;
    QWidget* m_denied = nullptr;
    QPushButton* m_ok = nullptr;
    QWidget* m_captureScreen = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_older = nullptr;
    QLabel* m_middle = nullptr;
    QLabel* m_latest = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_autoStopped = nullptr;
    QLabel* m_error = nullptr;
    RecordingOrb* m_orb = nullptr;
    QPushButton* m_captureCancel = nullptr;
    QPushButton* m_stop = nullptr;
};

} // namespace orvane
