/*
 * Translates capture statuses to and from their wire names, folds a stream of SpeechEvents into
 * one SpeechCaptureState, and supplies the sentences that SpeechError carries. Events have to be
 * applied in the order they arose, because each one overwrites the fields it concerns and leaves
 * the others as they were. The two transcript fields filled that way are what transcriptParts()
 * later compares to tell settled words from volatile ones.
 */
#include "kit/speech/SpeechTypes.h"

#include "api/core/TextTrim.h"

#include <array>

namespace orvane {

namespace {

// Read in both directions, so a status added to the enum needs a row here; without one it becomes
// an empty string on the wire and its name is not recognised coming back.
constexpr std::array kStatuses{
    std::pair{SpeechStatus::idle, "idle"},           std::pair{SpeechStatus::starting, "starting"},
    std::pair{SpeechStatus::recording, "recording"}, std::pair{SpeechStatus::transcribing, "transcribing"},
    std::pair{SpeechStatus::error, "error"},
};

// White space other than line breaks, the way the transcript's two parts are trimmed.
bool isSpaceNotBreak(QChar c) {
    // QChar::isSpace() also accepts line breaks, so they are excluded one by one.
    return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028) && c != QChar(0x2029) &&
           c != QChar(0x0B) && c != QChar(0x0C) && c != QChar(0x85);
}

QString trimSpaces(const QString& text) {
    return trimmedWhere(text, isSpaceNotBreak);
}

} // namespace

QString toWire(SpeechStatus status) {
    for (const auto& [value, raw] : kStatuses)
        if (value == status)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<SpeechStatus> speechStatusFromWire(const QString& text) {
    for (const auto& [value, raw] : kStatuses)
        if (text == QLatin1String(raw))
            return value;
    return std::nullopt;
}

const SpeechCaptureState SpeechCaptureState::idle{};

void SpeechCaptureState::apply(const SpeechEvent& event) {
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, SpeechEvent::State>) {
                // Other statuses are ignored together with their elapsed time; the error status is
                // set by an Error event instead.
                if (e.status == SpeechStatus::recording || e.status == SpeechStatus::transcribing) {
                    status = e.status;
                    elapsedSeconds = e.elapsedSeconds;
                }
            } else if constexpr (std::is_same_v<E, SpeechEvent::Partial>) {
                partialTranscript = e.text;
            } else if constexpr (std::is_same_v<E, SpeechEvent::Committed>) {
                committedTranscript = e.text;
                // The volatile text is replaced too, so the tail is empty until the next Partial
                // arrives.
                partialTranscript = e.text;
            } else if constexpr (std::is_same_v<E, SpeechEvent::Level>) {
                level = e.value;
            } else if constexpr (std::is_same_v<E, SpeechEvent::Error>) {
                // The transcripts are left alone, so the words heard before the failure can still
                // be shown.
                status = SpeechStatus::error;
                error = e.message;
            } else if constexpr (std::is_same_v<E, SpeechEvent::PreparingAssets>) {
                assetProgress = e.fractionCompleted;
            } else {
                // AutoStopped is the one alternative left; a new event type without its own branch
                // would end up here and set this flag.
                autoStopped = true;
            }
        },
        event.value);
}

std::pair<QString, QString> SpeechCaptureState::transcriptParts() const {
    const QString committed = trimSpaces(committedTranscript);
    if (committed.isEmpty())
        return {QString(), partialTranscript};
    // Committed "hello world " with partial "hello world again" gives "hello world" and "again".
    if (partialTranscript.startsWith(committed))
        return {committed, trimSpaces(partialTranscript.mid(committed.size()))};
    // The recogniser has reworded the settled text, so the newer wording is shown whole: committed
    // "hello word" with partial "hello world" gives "hello world" and no tail.
    return {partialTranscript, QString()};
}

QString SpeechError::conversionFailed() {
    return QStringLiteral("Microphone audio could not be converted. Please record again.");
}
QString SpeechError::microphoneChanged() {
    return QStringLiteral("The microphone changed. Please record again.");
}
QString SpeechError::microphoneCouldNotStart() {
    // Ends in a colon and a space so that the cause can be appended.
    return QStringLiteral("The microphone could not start: ");
}
QString SpeechError::unavailable() {
    return QStringLiteral("On-device dictation isn’t available on this device.");
}
QString SpeechError::busy() {
    return QStringLiteral("Speech recognition is already busy.");
}
QString SpeechError::microphoneAccess() {
    // There is no per-application microphone switch on Linux: this is said when the system offers
    // no audio input device. A device that is there but fails to start says why on its own.
    return QStringLiteral("Orvane found no microphone on this computer. Connect one, then try again.");
}
QString SpeechError::transcriptionFailed() {
    return QStringLiteral("Could not transcribe this section. Please record again.");
}
QString SpeechError::noSpeech() {
    return QStringLiteral("No speech was recognized. Try again or type instead.");
}
QString SpeechError::finalSectionFailed() {
    return QStringLiteral("The final section could not be transcribed. Please try again.");
}
QString SpeechError::audioStalled() {
    return QStringLiteral("Microphone audio stopped arriving. Please try again.");
}
QString SpeechError::cannotKeepUp() {
    return QStringLiteral(
        "This device could not keep up with recording. Please try again in shorter sections.");
}

} // namespace orvane
