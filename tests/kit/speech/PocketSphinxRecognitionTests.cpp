#include "kit/speech/AudioFileInput.h"
#include "kit/speech/PocketSphinxBackend.h"
#include "kit/speech/SpeechSelfTest.h"
#include "kit/speech/SpeechTranscriptionService.h"
#include "platform/PocketSphinxModule.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The model's files alone: without the speech module the tests fail rather than skip.
bool modelInstalled() {
    return PocketSphinxDecoder::Files::in(PocketSphinxOptions().modelFolder).exist();
}

// Speaks `sentence` into a WAV file with espeak-ng; empty when the synthesiser is missing.
QString spokenFile(const QTemporaryDir& dir, const QString& sentence) {
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    if (espeak.isEmpty())
        return {};
    const QString path = dir.filePath("spoken.wav");
    QProcess process;
    // The American voice: the model is US English.
    process.start(espeak, {"-v", "en-us", "-w", path, sentence});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return path;
}

// The real recogniser path with a file in place of the microphone: the service, the capture
// engine, the converter from the file's 22 kHz to 16 kHz, the queue and PocketSphinx.
TEST(PocketSphinxRecognitionTest, ASpokenSentenceComesBackAsItsWords) {
    QTemporaryDir dir;
    const QString wav = spokenFile(dir, "hello world");
    // espeak-ng and the model come with the machine's setup: missing, the test fails.
    ASSERT_FALSE(wav.isEmpty()) << "espeak-ng is not installed";
    bool ended = false;
    PocketSphinxOptions options;
    options.microphoneStatus = [] { return MicrophoneAccess::Status::granted; };
    options.makeInput = [&](std::shared_ptr<SpeechClock> clock, std::shared_ptr<AudioQueue> queue) {
        auto input = std::make_unique<AudioFileInput>(wav, std::move(clock), std::move(queue));
        input->setOnEnd([&ended] { ended = true; });
        return std::unique_ptr<AudioInput>(std::move(input));
    };
    auto backend = std::make_shared<PocketSphinxBackend>(options);
    ASSERT_TRUE(modelInstalled()) << "the pocketsphinx-en-us model is not installed";

    SpeechTranscriptionService service(backend);
    EXPECT_EQ(test::await(service.availability()), SpeechAvailability::ready);
    QList<SpeechEvent> events;
    test::await(service.start([&](const SpeechEvent& event) { events << event; }));
    ASSERT_TRUE(service.hasCapture());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
    const QString transcript = test::await(service.finish()).toLower();
    EXPECT_TRUE(transcript.contains("hello")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("world")) << transcript.toStdString();
    // The file's audio was level-metered on the way.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const SpeechEvent& e) {
        return std::holds_alternative<SpeechEvent::Level>(e.value);
    }));
}

TEST(SpeechSelfTestTest, TranscribesAFileAndChecksBothPhrases) {
    EXPECT_TRUE(SpeechSelfTest::passes("HELLO WORLD  ONE TWO THREE FOUR FIVE"));
    EXPECT_FALSE(SpeechSelfTest::passes("three four five"));
    QTemporaryDir dir;
    const QString wav = spokenFile(dir, "hello world");
    ASSERT_FALSE(wav.isEmpty()) << "espeak-ng is not installed";
    ASSERT_TRUE(modelInstalled()) << "the pocketsphinx-en-us model is not installed";
    // A language without a model of its own falls back to US English.
    const QString transcript = test::await(SpeechSelfTest::transcribe(wav, "fr-FR"));
    EXPECT_TRUE(transcript.contains("hello")) << transcript.toStdString();
    EXPECT_FALSE(SpeechSelfTest::passes(transcript)); // the numbers are missing
}

// The sample that travels with the application, through the real recogniser.
TEST(SpeechSelfTestTest, TheShippedSamplePasses) {
    EXPECT_TRUE(QFile::exists(SpeechSelfTest::samplePath()));
    ASSERT_TRUE(modelInstalled()) << "the pocketsphinx-en-us model is not installed";
    const QString transcript = test::await(SpeechSelfTest::transcribe(SpeechSelfTest::samplePath(), "en-US"));
    EXPECT_TRUE(SpeechSelfTest::passes(transcript)) << transcript.toStdString();
    EXPECT_EQ(test::await(SpeechSelfTest::run()), "speech self-test passed: \"" + transcript + "\"");
    // A sample that cannot be read is a failure with its reason, never an exception.
    EXPECT_TRUE(
        test::await(SpeechSelfTest::run("/nonexistent/sample.wav")).startsWith("speech self-test failed: "));
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
