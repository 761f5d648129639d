#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace orvane {

// The status of one capture.
enum class SpeechStatus { idle, starting, recording, transcribing, error };
QString toWire(SpeechStatus status);
// Case-sensitive; an unlisted text gives none.
std::optional<SpeechStatus> speechStatusFromWire(const QString& text);

// What a running capture streams to the callback it was started with.
struct SpeechEvent {
    struct State {
        SpeechStatus status = SpeechStatus::idle;
        double elapsedSeconds = 0;
        bool operator==(const State&) const = default;
    };
    struct Partial {
        QString text;
        bool operator==(const Partial&) const = default;
    };
    struct Committed {
        QString text;
        bool operator==(const Committed&) const = default;
    };
    struct Level {
        float value = 0;
        bool operator==(const Level&) const = default;
    };
    struct Error {
        QString message;
        bool operator==(const Error&) const = default;
    };
    struct PreparingAssets {
        double fractionCompleted = 0;
        bool operator==(const PreparingAssets&) const = default;
    };
    struct AutoStopped {
        bool operator==(const AutoStopped&) const = default;
    };
    using Value = std::variant<State, Partial, Committed, Level, Error, PreparingAssets, AutoStopped>;

    Value value;

    static SpeechEvent state(SpeechStatus status, double elapsedSeconds) {
        return {State{status, elapsedSeconds}};
    }
    static SpeechEvent partial(QString text) { return {Partial{std::move(text)}}; }
    static SpeechEvent committed(QString text) { return {Committed{std::move(text)}}; }
    static SpeechEvent level(float value) { return {Level{value}}; }
    static SpeechEvent error(QString message) { return {Error{std::move(message)}}; }
    static SpeechEvent preparingAssets(double fraction) { return {PreparingAssets{fraction}}; }
    static SpeechEvent autoStopped() { return {AutoStopped{}}; }

    bool operator==(const SpeechEvent&) const = default;
};

// The events of one capture folded into what a view shows.
struct SpeechCaptureState {
    SpeechStatus status = SpeechStatus::idle;
    QString partialTranscript;
    QString committedTranscript;
    double elapsedSeconds = 0;
    float level = 0;
    std::optional<QString> error;
    bool autoStopped = false;
    std::optional<double> assetProgress;

    static const SpeechCaptureState idle;

    void apply(const SpeechEvent& event);
    // The shown transcript split into the settled part and the volatile tail.
    std::pair<QString, QString> transcriptParts() const;

    bool operator==(const SpeechCaptureState&) const = default;
};

enum class SpeechAvailability { unsupported, needsDownload, downloading, ready };

// The single error of the speech layer; its message is the sentence shown to the person.
class SpeechError : public std::exception {
public:
    explicit SpeechError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    bool operator==(const SpeechError& other) const { return m_message == other.m_message; }

    // The sentences of the speech layer.
    static QString conversionFailed();
    static QString microphoneChanged();
    static QString microphoneCouldNotStart();
    static QString unavailable();
    static QString busy();
    static QString microphoneAccess();
    static QString transcriptionFailed();
    static QString noSpeech();
    static QString finalSectionFailed();
    static QString audioStalled();
    static QString cannotKeepUp();

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace orvane
