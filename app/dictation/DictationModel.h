#pragma once

#include <QObject>
#include <QPointer>

#include "kit/speech/MicrophoneAccess.h"
#include "kit/speech/SpeechTranscriptionService.h"
#include "kit/speech/SpeechTypes.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AppModel;
class Settings;

// Where the dictated text is meant to go.
struct DictationTarget {
    enum class Kind { composerTitle, composerDescription, comment, assistant };
    Kind kind = Kind::assistant;
    QString issueId; // comment only

    static DictationTarget composerTitle() { return {Kind::composerTitle, {}}; }
    static DictationTarget composerDescription() { return {Kind::composerDescription, {}}; }
    static DictationTarget comment(QString issueId) { return {Kind::comment, std::move(issueId)}; }
    static DictationTarget assistant() { return {Kind::assistant, {}}; }
    bool operator==(const DictationTarget&) const = default;
};

// Where the dictation panel is shown.
enum class DictationHost { main, sheet };

// How the dictation reads and asks for microphone access; the system's unless replaced.
struct DictationMicrophone {
    std::function<MicrophoneAccess::Status()> status = [] { return MicrophoneAccess::status(); };
    std::function<QCoro::Task<bool>()> request = [] { return MicrophoneAccess::request(); };
};

// The application's one dictation: decides whether the microphone may be used, drives one run of
// the transcription service, keeps the live capture state the panel shows, and hands the final
// transcript to the caller. Main thread only.
//
// Each opened dictation has a session number; a finish, a failure or an event that arrives for
// an earlier session is dropped, so a late result of a cancelled dictation never reaches the
// next one.
class DictationModel : public QObject {
    Q_OBJECT
public:
    enum class Mode { dictate, command };
    enum class Stage { explainer, denied, capturing, finishing };
    using ResultHandler = std::function<void(const QString&)>;

    using Microphone = DictationMicrophone;

    // Without a service, one over the offline recogniser with the default limits.
    explicit DictationModel(std::shared_ptr<SpeechTranscriptionService> service = nullptr,
                            Microphone microphone = Microphone(), QObject* parent = nullptr);
    ~DictationModel() override;

    const std::optional<DictationHost>& host() const { return m_host; }
    const std::optional<DictationTarget>& target() const { return m_target; }
    Mode mode() const { return m_mode; }
    Stage stage() const { return m_stage; }
    const SpeechCaptureState& capture() const { return m_capture; }
    bool isOpen() const { return m_host.has_value(); }
    SpeechTranscriptionService& service() const { return *m_service; }
    void setSettings(Settings* settings) { m_settings = settings; }

    // The application's one dictation, kept by the application model and made on first use.
    static DictationModel* of(AppModel* app);

    // Opens a dictation unless one is open.
    void start(DictationTarget target, DictationHost host, Mode mode, ResultHandler onResult);
    // Where a spoken request (command mode) goes to be understood when that is not this
    // computer: the model server's host, else none.
    std::function<std::optional<QString>()> commandServerHost;
    // The explainer's "Allow microphone".
    void allowMicrophone();
    // The panel's "Try again": abandons a failed capture and starts a new one.
    void retry();
    // The stop button: only while capturing without an error.
    void stop();
    // Cancel, Escape, "OK" on the refusal screen, or the host going away: the service is
    // cancelled and the dictation closes at once; nothing is delivered.
    void cancel();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> beginCapture();
    QCoro::Task<void> requestAccessAndBegin();
    QCoro::Task<void> finish();
    void close();
    void receive(const SpeechEvent& event);
    void setStage(Stage stage);
    void setCapture(const SpeechCaptureState& capture);

    std::shared_ptr<SpeechTranscriptionService> m_service;
    Microphone m_microphone;
    Settings* m_settings = nullptr;
    std::optional<DictationHost> m_host;
    std::optional<DictationTarget> m_target;
    Mode m_mode = Mode::dictate;
    Stage m_stage = Stage::capturing;
    SpeechCaptureState m_capture;
    ResultHandler m_onResult;
    quint64 m_session = 0;
};

} // namespace orvane
