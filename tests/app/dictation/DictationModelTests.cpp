#include "app/dictation/DictationModel.h"

#include "kit/app/Settings.h"
#include "tests/kit/speech/FakeSpeech.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using namespace std::chrono_literals;
using Stage = DictationModel::Stage;
using Mode = DictationModel::Mode;

class DictationModelTest : public ::testing::Test {
public:
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    std::shared_ptr<test::ScriptedSpeechBackend> backend =
        std::make_shared<test::ScriptedSpeechBackend>(clock);
    std::shared_ptr<SpeechTranscriptionService> service =
        std::make_shared<SpeechTranscriptionService>(backend, SpeechTranscriptionConfiguration(), clock);
    MicrophoneAccess::Status permission = MicrophoneAccess::Status::granted;
    bool answer = true;
    int prompts = 0;
    std::unique_ptr<DictationModel> model = makeModel();
    QStringList delivered;

    std::unique_ptr<DictationModel> makeModel() {
        DictationModel::Microphone microphone;
        microphone.status = [this] { return permission; };
        microphone.request = [this]() -> QCoro::Task<bool> {
            ++prompts;
            co_return answer;
        };
        return std::make_unique<DictationModel>(service, microphone);
    }
    DictationModel::ResultHandler collect() {
        return [this](const QString& text) { delivered << text; };
    }
    test::ScriptedCaptureEngine& engine() { return *backend->engines.last(); }
    void startComment(Mode mode = Mode::dictate) {
        model->start(DictationTarget::comment("ISS-1"), DictationHost::main, mode, collect());
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(DictationModelTest, DictatingDeliversTheTranscriptOnceAfterThePanelCloses) {
    std::optional<bool> openInCallback;
    model->start(DictationTarget::comment("ISS-1"), DictationHost::main, Mode::dictate,
                 [&](const QString& text) {
                     openInCallback = model->isOpen();
                     delivered << text;
                 });
    EXPECT_EQ(model->stage(), Stage::capturing);
    ASSERT_TRUE(service->hasCapture());
    engine().results().yield({"ship it", true});
    settle();
    EXPECT_EQ(model->capture().partialTranscript, "ship it");
    EXPECT_EQ(model->capture().status, SpeechStatus::recording);

    // A second start while one is open changes nothing.
    model->start(DictationTarget::assistant(), DictationHost::sheet, Mode::command, [](const QString&) {});
    EXPECT_EQ(model->target(), DictationTarget::comment("ISS-1"));
    model->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isOpen(); }, 1000));
    EXPECT_EQ(delivered, QStringList{"ship it"});
    // The callback saw the dictation closed, so it could start another at once.
    EXPECT_EQ(openInCallback, false);
    EXPECT_EQ(model->capture(), SpeechCaptureState::idle);
    EXPECT_FALSE(model->target());
}

TEST_F(DictationModelTest, PermissionDecidesBetweenExplainerRefusalAndCapture) {
    permission = MicrophoneAccess::Status::denied;
    startComment();
    EXPECT_EQ(model->stage(), Stage::denied);
    EXPECT_TRUE(backend->engines.isEmpty());
    model->cancel();

    // Undecided and never explained (no settings counts as not seen): the explainer.
    permission = MicrophoneAccess::Status::undetermined;
    startComment();
    EXPECT_EQ(model->stage(), Stage::explainer);
    EXPECT_EQ(prompts, 0);
    model->cancel();

    Settings settings(
        std::make_shared<DefaultsSuite>("orvane.test.d" + QUuid::createUuid().toString(QUuid::Id128)));
    model->setSettings(&settings);
    startComment();
    EXPECT_EQ(model->stage(), Stage::explainer);
    model->allowMicrophone();
    EXPECT_TRUE(settings.micExplainerSeen());
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(model->stage(), Stage::capturing);
    EXPECT_TRUE(service->hasCapture());
    model->cancel();

    // Seen before: straight to the prompt; a refusal there shows the refusal screen.
    answer = false;
    startComment();
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(model->stage(), Stage::denied);
}

TEST_F(DictationModelTest, FailuresStayInThePanelAndStopIsIgnoredUntilTryAgain) {
    backend->available = false;
    startComment();
    EXPECT_EQ(model->capture().error, SpeechError::unavailable());
    EXPECT_EQ(model->stage(), Stage::capturing);
    model->stop();
    EXPECT_EQ(model->stage(), Stage::capturing);

    backend->available = true;
    model->retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->hasCapture(); }, 1000));
    EXPECT_EQ(model->capture().error, std::nullopt);

    // Nothing heard: finishing fails and the panel offers to try again.
    model->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->capture().error.has_value(); }, 1000));
    EXPECT_EQ(model->stage(), Stage::capturing);
    EXPECT_EQ(model->capture().error, SpeechError::noSpeech());
    EXPECT_TRUE(delivered.isEmpty());
}

// The person cancels while the recogniser is still being prepared: no microphone afterwards.
TEST_F(DictationModelTest, CancelWhilePreparingNeverOpensTheMicrophone) {
    backend->holdAssets = true;
    startComment();
    model->cancel();
    backend->releaseAssets();
    settle();
    EXPECT_TRUE(backend->engines.isEmpty());
    EXPECT_FALSE(service->hasCapture());
    EXPECT_FALSE(model->isOpen());
}

// A dictation is cancelled while finishing and a new one opens before the old finish ends: the
// old outcome must neither close the new dictation nor reach its callback or its capture.
TEST_F(DictationModelTest, ALateFinishOfACancelledDictationNeverReachesTheNextOne) {
    startComment();
    test::ScriptedCaptureEngine& first = engine();
    first.results().yield({"old words", true});
    first.holdFinalize = true;
    model->stop();
    EXPECT_EQ(model->stage(), Stage::finishing);
    // The events of the first dictation are still on their way when the second one opens.
    model->cancel();

    QStringList second;
    model->start(DictationTarget::assistant(), DictationHost::main, Mode::dictate,
                 [&](const QString& text) { second << text; });
    settle();
    ASSERT_TRUE(model->isOpen());
    first.results().yield({"stale event", false});
    first.completeFinalize();
    settle();
    EXPECT_TRUE(model->isOpen());
    EXPECT_EQ(model->target(), DictationTarget::assistant());
    EXPECT_EQ(model->stage(), Stage::capturing);
    EXPECT_EQ(model->capture().error, std::nullopt);
    EXPECT_EQ(model->capture().partialTranscript, "");
    EXPECT_TRUE(second.isEmpty());
    EXPECT_TRUE(delivered.isEmpty());
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
