/*
 * Checks that offline recognition works by transcribing a recording and looking for known phrases
 * in the text. run calls transcribe, which settles the locale, checks the decoder module and the
 * model assets, and only then reads the file and decodes it on a worker thread. transcribe reports
 * trouble by throwing; run turns the outcome into one line that says passed, failed or
 * unavailable.
 */
#include "kit/speech/SpeechSelfTest.h"

#include "api/core/WorkerPool.h"
#include "kit/speech/AudioFileInput.h"
#include "kit/speech/PocketSphinxBackend.h"
#include "kit/speech/SpeechTypes.h"
#include "platform/PocketSphinxModule.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace orvane {

QStringList SpeechSelfTest::expectedPhrases() {
    // What the shipped synthetic sample says and the offline recogniser reliably hears.
    return {QStringLiteral("hello world"), QStringLiteral("three four five")};
}

QString SpeechSelfTest::samplePath() {
    return QStringLiteral(":/orvane/speech/self-test.wav");
}

// Both phrases must occur, in either order and with other words around them. "Hello world three
// four five" passes; "hello world" alone or an empty transcript does not. The phrases must stay in
// lower case, as only the transcript is lowered.
bool SpeechSelfTest::passes(const QString& transcript) {
    const QString lower = transcript.toLower();
    for (const QString& phrase : expectedPhrases())
        if (!lower.contains(phrase))
            return false;
    return true;
}

QCoro::Task<QString> SpeechSelfTest::transcribe(QString filePath, QString locale) {
    PocketSphinxBackend backend;
    const QString resolved = backend.supportedLocale(locale).value_or(QStringLiteral("en-US"));
    // A check of the installation says which part of it is missing.
    QString moduleError;
    // The module's message is made into a sentence: "not found" is added as "Not found.".
    if (!PocketSphinxDecoder::loadModule(&moduleError))
        throw SpeechError(SpeechError::unavailable() + QLatin1Char(' ') + moduleError.left(1).toUpper() +
                          moduleError.mid(1) + QLatin1Char('.'));
    if (!backend.isAvailable() || co_await backend.assetStatus(resolved) != SpeechAssetStatus::installed)
        throw SpeechError(SpeechError::unavailable());
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const std::optional<AudioFileInput::Wave> wave = AudioFileInput::readWave(file.readAll());
    if (!wave)
        throw std::runtime_error("The sample is not PCM audio.");
    // Decoding a whole recording takes a while: off the main thread.
    const PocketSphinxOptions options;
    // The closure owns its copies of the recording and the folder, so the worker reads nothing
    // from the coroutine's frame. The decoder is made and used inside it, on that one thread.
    QFuture<QString> decoding =
        QtConcurrent::run(WorkerPool::instance(), [wave = *wave, folder = options.modelFolder]() -> QString {
            std::shared_ptr<PocketSphinxDecoder> decoder =
                PocketSphinxDecoder::create(PocketSphinxDecoder::Files::in(folder));
            if (!decoder)
                throw SpeechError(SpeechError::unavailable());
            AudioConverter converter(wave.format, PocketSphinxBackend::sampleRate);
            // The order matters, and the first step that fails skips the rest. The whole recording
            // goes in as one block.
            if (!decoder->startUtterance() || !decoder->process(converter.convert(wave.data)) ||
                !decoder->endUtterance())
                throw std::runtime_error("The recording could not be transcribed.");
            return decoder->hypothesis().trimmed();
        });
    QString transcript = co_await decoding;
    co_return transcript;
}

QCoro::Task<QString> SpeechSelfTest::run(QString filePath) {
    const QString prefix = QStringLiteral("speech self-test ");
    QString transcript;
    try {
        transcript = co_await transcribe(filePath, QStringLiteral("en-US"));
    } catch (const SpeechError& error) {
        // This handler comes first so that a SpeechError is told as unavailable even if it is also
        // a std::exception.
        co_return prefix + QStringLiteral("unavailable: ") + error.message();
    } catch (const std::exception& error) {
        co_return prefix + QStringLiteral("failed: ") + QString::fromUtf8(error.what());
    } catch (...) {
        co_return prefix + QStringLiteral("failed: unknown error");
    }
    co_return prefix + (passes(transcript) ? QStringLiteral("passed: ") : QStringLiteral("failed: ")) +
        QLatin1Char('"') + transcript + QLatin1Char('"');
}

} // namespace orvane
