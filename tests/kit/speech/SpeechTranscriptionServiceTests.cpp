/*
 * Drives a speech transcription service through starts, captures, finishes and cancels against a
 * scripted backend and a clock moved by hand, so limits measured in seconds are checked to the
 * millisecond without real waiting. The fixture gathers emitted events in one list, which the
 * tests compare along with the engine's counters and the messages of thrown errors. Recognition
 * results are pushed straight into the engine's result stream, while audio levels and failures
 * need a turn of the event loop before the service sees them. A capture holds the service until
 * finish or cancel releases it, so tests that start a second one must end the first.
 */
#include "kit/speech/SpeechTranscriptionService.h"

#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using namespace std::chrono_literals;
using test::ManualSpeechClock;
using test::ScriptedCaptureEngine;
using test::ScriptedSpeechBackend;

// The backend and the service share one clock, so a single advance moves both. The members are
// initialised in declaration order: the clock must come before the backend, and both before the
// service that is built from them.
class SpeechServiceTest : public ::testing::Test {
public:
    std::shared_ptr<ManualSpeechClock> clock = std::make_shared<ManualSpeechClock>();
    std::shared_ptr<ScriptedSpeechBackend> backend = std::make_shared<ScriptedSpeechBackend>(clock);
    SpeechTranscriptionService service{backend, {}, clock};
    QList<SpeechEvent> events;

    // The handler holds a pointer to the fixture and appends, so events from successive captures
    // run together unless the list is cleared in between.
    SpeechTranscriptionService::EventHandler sink() {
        return [this](const SpeechEvent& event) { events << event; };
    }
    // Gives the engine of the latest start that got as far as making one, and needs at least one
    // in the list. After another start it refers to a different engine, so a test that needs the
    // earlier one must take its reference first.
    ScriptedCaptureEngine& engine() { return *backend->engines.last(); }
    // Clears the events once the capture is running, so the lists that tests compare leave out the
    // opening recording state.
    void startCapture() {
        test::await(service.start(sink()));
        ASSERT_TRUE(service.hasCapture());
        events.clear();
    }
    // Level and failure reports of the audio hop onto the service through the event loop.
    static void settle() { QCoreApplication::processEvents(); }
    // Time passes with audio arriving, so only the rule under test can fire.
    void advanceWithAudio(SpeechClock::Duration total) {
        // The buffer comes before each step so that the audio gap never grows past 250 ms. Totals
        // round up to whole steps: 1 s makes four steps, while 300 ms would make two and move the
        // clock by 500 ms.
        for (auto passed = SpeechClock::Duration(0); passed < total; passed += 250ms) {
            engine().buffer();
            clock->advance(250ms);
        }
    }
    // Expects finish to throw a SpeechError and gives its message.
    QString finishError() { return test::awaitError<SpeechError>(service.finish()).message(); }
    // The argument serves only to name a type; its value is ignored. Every event holding that
    // alternative is dropped and the order of the rest is kept.
    QList<SpeechEvent> eventsWithout(auto kind) const {
        QList<SpeechEvent> kept;
        for (const SpeechEvent& event : events)
            if (!std::holds_alternative<decltype(kind)>(event.value))
                kept << event;
        return kept;
    }
};

TEST_F(SpeechServiceTest, StartRefusesWithTheSentenceOfEachCheckAndLeavesTheGenerationAlone) {
    struct Case {
        std::function<void(ScriptedSpeechBackend&)> arrange;
        QString message;
    };
    // One condition is broken per case while the rest of the backend keeps its defaults, so the
    // message shows which check refused.
    const QList<Case> cases{
        {[](ScriptedSpeechBackend& b) { b.available = false; }, SpeechError::unavailable()},
        {[](ScriptedSpeechBackend& b) { b.microphone = MicrophoneAccess::Status::denied; },
         SpeechError::microphoneAccess()},
        {[](ScriptedSpeechBackend& b) { b.assets = SpeechAssetStatus::unsupported; },
         SpeechError::unavailable()},
    };
    // A new backend and service per case keep one broken condition from reaching the next, and
    // leave the fixture's own service unused for the busy check below.
    for (const Case& c : cases) {
        auto fresh = std::make_shared<ScriptedSpeechBackend>(clock);
        c.arrange(*fresh);
        SpeechTranscriptionService other(fresh, {}, clock);
        EXPECT_EQ(test::awaitError<SpeechError>(other.start(sink())).message(), c.message);
        EXPECT_FALSE(other.hasCapture());
        // The refusal comes before an engine is made, so there is nothing to cancel afterwards.
        EXPECT_TRUE(fresh->engines.isEmpty());
    }

    startCapture();
    // A running capture is not replaced by a second start; the caller gets the busy error instead.
    EXPECT_EQ(test::awaitError<SpeechError>(service.start(sink())).message(), SpeechError::busy());
}

TEST_F(SpeechServiceTest, AMissingModelIsInstalledWithProgressBeforeTheCaptureRuns) {
    backend->assets = SpeechAssetStatus::supported;
    EXPECT_EQ(test::await(service.availability()), SpeechAvailability::needsDownload);
    test::await(service.start(sink()));
    EXPECT_EQ(events, (QList<SpeechEvent>{SpeechEvent::preparingAssets(0), SpeechEvent::preparingAssets(0.5),
                                          SpeechEvent::preparingAssets(1),
                                          SpeechEvent::state(SpeechStatus::recording, 0)}));
    EXPECT_EQ(test::await(service.availability()), SpeechAvailability::ready);

    backend->available = false;
    // The count is taken after the backend turns unavailable, to show that availability then
    // answers without asking about the model at all.
    const int checks = backend->assetChecks;
    EXPECT_EQ(test::await(service.availability()), SpeechAvailability::unsupported);
    EXPECT_EQ(backend->assetChecks, checks);
}

TEST_F(SpeechServiceTest, AnAudioStartFailureCancelsTheRecogniserAndNamesTheMicrophone) {
    backend->audioStartFailure = std::make_exception_ptr(std::runtime_error("No input device."));
    EXPECT_EQ(test::awaitError<SpeechError>(service.start(sink())).message(),
              "The microphone could not start: No input device.");
    // The engine already exists when the audio fails to start, so start has to cancel it before
    // passing the error on. That also frees the service: the second start below is not refused as
    // busy.
    EXPECT_EQ(engine().cancelCount, 1);
    EXPECT_FALSE(service.hasCapture());

    // A failure that already carries a sentence keeps it.
    backend->audioStartFailure = std::make_exception_ptr(SpeechError(SpeechError::conversionFailed()));
    EXPECT_EQ(test::awaitError<SpeechError>(service.start(sink())).message(),
              SpeechError::conversionFailed());
}

// A final result is trimmed, joined to the committed text with one space, and reported as
// committed and then partial. A result that is not final reports a partial alone, made of the
// committed text plus the trimmed tail.
TEST_F(SpeechServiceTest, RecognitionsBuildTheTranscriptFromCommittedSegmentsAndTheVolatileTail) {
    startCapture();
    engine().results().yield({" hello ", true});
    engine().results().yield({"   ", true});
    engine().results().yield({"there", true});
    engine().results().yield({"  general kenobi \n", false});
    EXPECT_EQ(events, (QList<SpeechEvent>{
                          SpeechEvent::committed("hello"),
                          SpeechEvent::partial("hello"),
                          // A final of only spaces adds nothing yet still reports both.
                          SpeechEvent::committed("hello"),
                          SpeechEvent::partial("hello"),
                          SpeechEvent::committed("hello there"),
                          SpeechEvent::partial("hello there"),
                          SpeechEvent::partial("hello there general kenobi"),
                      }));
    // The tail was never marked final, yet finish includes it, so the last words are not lost.
    EXPECT_EQ(test::await(service.finish()), "hello there general kenobi");
    EXPECT_FALSE(service.hasCapture());
}

// Both limits are exclusive: a gap of 3 s and a backlog of 8.0 pass, while 3250 ms and 8.01 fail.
// The gap cases advance the clock without buffers, and the backlog cases feed audio so that the
// gap rule stays quiet.
TEST_F(SpeechServiceTest, TheTickerFailsAStalledOrOverloadedCaptureOnlyPastItsLimit) {
    struct Case {
        const char* name;
        std::function<void(SpeechServiceTest&)> run;
        std::optional<QString> error;
    };
    const QList<Case> cases{
        {"gap of exactly 3 s", [](SpeechServiceTest& t) { t.clock->advance(3s); }, std::nullopt},
        {"gap past 3 s", [](SpeechServiceTest& t) { t.clock->advance(3250ms); }, SpeechError::audioStalled()},
        {"backlog of exactly 8 s",
         [](SpeechServiceTest& t) {
             t.engine().backlog = 8.0;
             t.advanceWithAudio(1s);
         },
         std::nullopt},
        {"backlog past 8 s",
         [](SpeechServiceTest& t) {
             t.engine().backlog = 8.01;
             t.advanceWithAudio(1s);
         },
         SpeechError::cannotKeepUp()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without an error leaves its capture running, and the next start would be refused
        // as busy. On the first pass there is nothing to cancel and the call does no harm.
        test::await(service.cancel());
        startCapture();
        c.run(*this);
        // The ticker adds recording states as time passes, so they are filtered out and only the
        // failure reports remain.
        const QList<SpeechEvent> errors = eventsWithout(SpeechEvent::State{});
        if (c.error) {
            EXPECT_EQ(errors, QList<SpeechEvent>{SpeechEvent::error(*c.error)});
            EXPECT_EQ(engine().cancelCount, 1);
            // The failed capture is held until finish, which raises its sentence.
            EXPECT_EQ(test::awaitError<SpeechError>(service.start(sink())).message(), SpeechError::busy());
            // Raising the stored error also releases the capture.
            EXPECT_EQ(finishError(), *c.error);
        } else {
            EXPECT_TRUE(errors.isEmpty());
        }
    }
}

// One second is four steps of 250 ms and gives four reports. Quarters are exact in binary floating
// point, so comparing the elapsed values for equality is sound.
TEST_F(SpeechServiceTest, TickerReportsElapsedTimeEveryQuarterSecond) {
    startCapture();
    advanceWithAudio(1s);
    EXPECT_EQ(events, (QList<SpeechEvent>{SpeechEvent::state(SpeechStatus::recording, 0.25),
                                          SpeechEvent::state(SpeechStatus::recording, 0.5),
                                          SpeechEvent::state(SpeechStatus::recording, 0.75),
                                          SpeechEvent::state(SpeechStatus::recording, 1.0)}));
}

// The silence restarts at 5 s, when the level equals the floor of 0.02. After 9750 ms more the
// clock stands at 14.75 s and nothing has stopped. The level of 0.019 is below the floor and does
// not restart it, so the next 250 ms complete ten seconds and the stop comes at 15.0.
TEST_F(SpeechServiceTest, TenSecondsOfSilenceStopsTheCaptureAndFinishReturnsWithoutRunningTheWorkAgain) {
    startCapture();
    // A level exactly at the floor is speech and restarts the silence.
    advanceWithAudio(5s);
    engine().level(0.02f);
    settle();
    advanceWithAudio(9750ms);
    EXPECT_FALSE(events.contains(SpeechEvent::autoStopped()));
    engine().level(0.019f);
    settle();
    advanceWithAudio(250ms);
    ASSERT_TRUE(events.contains(SpeechEvent::autoStopped()));
    // The order matters: the transcribing state is reported first, and autoStopped closes the list
    // once the automatic finish is through.
    const QList<SpeechEvent> tail = events.mid(events.size() - 2);
    EXPECT_EQ(tail, (QList<SpeechEvent>{SpeechEvent::state(SpeechStatus::transcribing, 15.0),
                                        SpeechEvent::autoStopped()}));
    EXPECT_EQ(engine().stopAudioCount, 1);
    EXPECT_EQ(engine().finalizeCount, 1);
    // Nothing was heard.
    EXPECT_EQ(finishError(), SpeechError::noSpeech());
    // Still one: finish hands over the outcome of the automatic stop and does not finalise a
    // second time.
    EXPECT_EQ(engine().finalizeCount, 1);
}

TEST_F(SpeechServiceTest, FinishAfterAnAutomaticStopReturnsTheSameTranscript) {
    startCapture();
    engine().results().yield({"remember the milk", true});
    // The test reports no level, so the silence runs from the start of the capture and ten seconds
    // are enough.
    advanceWithAudio(10s);
    ASSERT_TRUE(events.contains(SpeechEvent::autoStopped()));
    EXPECT_EQ(test::await(service.finish()), "remember the milk");
    EXPECT_EQ(engine().finalizeCount, 1);
}

// This limit is inclusive, unlike the audio gap: finishing is still pending at 19999 ms and fails
// at exactly 20 s. The partial text already heard does not turn the failure into a result.
TEST_F(SpeechServiceTest, FinishingThatRunsPastTwentySecondsFails) {
    startCapture();
    engine().results().yield({"almost", false});
    engine().holdFinalize = true;
    auto finishing = service.finish();
    clock->advance(19999ms);
    // held: the engine's finishing is held and the clock is the test's
    EXPECT_FALSE(finishing.isReady());
    clock->advance(1ms);
    EXPECT_EQ(test::awaitError<SpeechError>(std::move(finishing)).message(),
              SpeechError::finalSectionFailed());
    EXPECT_FALSE(service.hasCapture());
    // Neither the ticker nor the time limit may leave a wake-up scheduled after the failure.
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(SpeechServiceTest, FinishWaitsForTheLastResultsAndTheTimeLimitLeavesNoWakeUpBehind) {
    startCapture();
    engine().holdFinalize = true;
    auto finishing = service.finish();
    // The state is already in the list although the event loop has not turned, so finish reports
    // it before it first suspends.
    EXPECT_EQ(events.last(), SpeechEvent::state(SpeechStatus::transcribing, 0));
    // The last result arrives together with the end of finalising, and finish must take it in
    // before it builds the transcript.
    engine().completeFinalize({{"last words", true}});
    EXPECT_EQ(test::await(std::move(finishing)), "last words");
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(SpeechServiceTest, ARecognitionFailureWhileFinishingRaisesItsOwnSentence) {
    startCapture();
    engine().holdFinalize = true;
    auto finishing = service.finish();
    // The text of a foreign exception is not shown to the user; it is replaced by the general
    // sentence, both in the event and in the error that finish raises.
    engine().results().fail(std::make_exception_ptr(std::runtime_error("decoder broke")));
    EXPECT_EQ(test::awaitError<SpeechError>(std::move(finishing)).message(),
              SpeechError::transcriptionFailed());
    EXPECT_TRUE(events.contains(SpeechEvent::error(SpeechError::transcriptionFailed())));
}

TEST_F(SpeechServiceTest, AudioFailureReportsAreDroppedOnceTheirCaptureIsCancelled) {
    startCapture();
    // Taken before the cancel, because engine() returns the new engine after the next start.
    ScriptedCaptureEngine& old = engine();
    const qint64 before = service.generation();
    test::await(service.cancel());
    EXPECT_EQ(service.generation(), before + 1);
    EXPECT_EQ(old.cancelCount, 1);
    startCapture();
    old.level(0.9f);
    old.audioFailure(SpeechError::microphoneChanged());
    old.results().yield({"stale", true});
    // Without this turn the old engine's audio reports could still be waiting in the queue, and an
    // empty event list would prove nothing.
    settle();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(service.hasCapture());

    // With no capture, cancel leaves the generation alone and finish returns nothing.
    test::await(service.cancel());
    // The generation rises by one when a capture is cancelled, as above, but stays put when none
    // is running.
    const qint64 idle = service.generation();
    test::await(service.cancel());
    EXPECT_EQ(service.generation(), idle);
    EXPECT_EQ(test::await(service.finish()), "");
}

TEST_F(SpeechServiceTest, AudioFailureDuringACaptureEndsItWithTheSentence) {
    startCapture();
    engine().audioFailure(SpeechError::microphoneChanged());
    settle();
    EXPECT_EQ(events, QList<SpeechEvent>{SpeechEvent::error(SpeechError::microphoneChanged())});
    // The event alone does not end the matter: the failure is kept, and finish raises it once more
    // and releases the capture.
    EXPECT_EQ(finishError(), SpeechError::microphoneChanged());
    EXPECT_FALSE(service.hasCapture());
}

// The person cancels while the model check is still running: the microphone must never open.
TEST_F(SpeechServiceTest, CancelWhileAStartIsPreparingStopsThatStart) {
    backend->holdAssets = true;
    auto starting = service.start(sink());
    // The start is suspended in the model check here. It sees the cancel only once the check is
    // released, and must then return without making an engine.
    test::await(service.cancel());
    backend->releaseAssets();
    // The cancelled start completes normally; it does not throw.
    test::await(std::move(starting));
    EXPECT_TRUE(backend->engines.isEmpty());
    EXPECT_FALSE(service.hasCapture());
    EXPECT_TRUE(events.isEmpty());
    // Moving the clock shows that no ticker was left running to report events later.
    clock->advance(20s);
    EXPECT_TRUE(events.isEmpty());
}

// Both starts wait in the model check. On release the older one finds itself superseded and
// returns without an error, an engine or a single event for its handler.
TEST_F(SpeechServiceTest, OfTwoOverlappingStartsOnlyTheNewerOneCaptures) {
    backend->holdAssets = true;
    QList<SpeechEvent> first;
    auto older = service.start([&](const SpeechEvent& e) { first << e; });
    auto newer = service.start(sink());
    backend->releaseAssets();
    test::await(std::move(older));
    test::await(std::move(newer));
    EXPECT_EQ(backend->engines.size(), 1);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(events, QList<SpeechEvent>{SpeechEvent::state(SpeechStatus::recording, 0)});
}

// A dictation is cancelled while finishing and a new one starts: the old finish must yield
// nothing and leave the new capture alone.
TEST_F(SpeechServiceTest, ALateFinishOfACancelledCaptureLeavesTheNewOneAlone) {
    startCapture();
    engine().results().yield({"old words", true});
    engine().holdFinalize = true;
    // This finish is parked on the first engine. The cancel below has to end it, since nothing in
    // the test releases the hold.
    auto lateFinish = service.finish();
    test::await(service.cancel());
    startCapture();
    ScriptedCaptureEngine& current = engine();
    EXPECT_EQ(test::await(std::move(lateFinish)), "");
    EXPECT_TRUE(service.hasCapture());
    // The late finish must not clean up whatever capture is current: the new engine is neither
    // cancelled nor released.
    EXPECT_EQ(current.cancelCount, 0);
    current.results().yield({"new words", true});
    EXPECT_EQ(test::await(service.finish()), "new words");
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
