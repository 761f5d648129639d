/*
 * Checks the plain speech types on their own: how a stream of events folds into a capture state,
 * how that state's transcript is split for display, and how statuses map to wire names. The
 * timeout helper is raced against small coroutines on a manual clock, so which side wins depends
 * on the scheduled times and not on the machine.
 */
#include "kit/speech/SpeechTypes.h"
#include "kit/speech/Timeout.h"

#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using namespace std::chrono_literals;

TEST(SpeechCaptureStateTest, EventsChangeOnlyTheirFields) {
    SpeechCaptureState state;
    EXPECT_EQ(state, SpeechCaptureState::idle);
    // These three statuses are ignored as a whole, so the elapsed time of 4 is not taken over
    // either.
    for (SpeechStatus ignored : {SpeechStatus::idle, SpeechStatus::starting, SpeechStatus::error})
        state.apply(SpeechEvent::state(ignored, 4));
    EXPECT_EQ(state, SpeechCaptureState::idle);

    state.apply(SpeechEvent::state(SpeechStatus::recording, 2.5));
    state.apply(SpeechEvent::partial("hello there world"));
    // Committed text replaces the partial text as well: the tail "world" is gone until the next
    // partial brings it back.
    state.apply(SpeechEvent::committed("hello there"));
    EXPECT_EQ(state.status, SpeechStatus::recording);
    EXPECT_EQ(state.elapsedSeconds, 2.5);
    EXPECT_EQ(state.partialTranscript, "hello there");
    EXPECT_EQ(state.committedTranscript, "hello there");

    state.apply(SpeechEvent::error("Broken."));
    // A later recording state sets the status but leaves the error text standing.
    state.apply(SpeechEvent::state(SpeechStatus::recording, 3));
    EXPECT_EQ(state.status, SpeechStatus::recording);
    EXPECT_EQ(state.error, "Broken.");
    EXPECT_EQ(state.partialTranscript, "hello there");

    state.apply(SpeechEvent::preparingAssets(0.5));
    state.apply(SpeechEvent::autoStopped());
    state.apply(SpeechEvent::level(0.3f));
    EXPECT_EQ(state.assetProgress, 0.5);
    EXPECT_TRUE(state.autoStopped);
    EXPECT_EQ(state.level, 0.3f);
}

// When the partial text begins with the trimmed committed text, the rest becomes the tail: "hello"
// and "world". When it does not, as with "bye" and "hello", the partial text counts as settled and
// no tail remains.
TEST(SpeechCaptureStateTest, TranscriptPartsSplitTheSettledTextFromTheTail) {
    struct Case {
        QString committed, partial, settled, tail;
    };
    const QList<Case> cases{
        {" hello ", "hello world", "hello", "world"},
        {"", "hello world", "", "hello world"},
        {"bye", "hello", "hello", ""},
    };
    for (const Case& c : cases) {
        SpeechCaptureState state;
        state.committedTranscript = c.committed;
        state.partialTranscript = c.partial;
        EXPECT_EQ(state.transcriptParts(), std::pair(c.settled, c.tail)) << c.committed.toStdString();
    }
}

TEST(SpeechStatusTest, RawValuesAreCaseSensitive) {
    EXPECT_EQ(speechStatusFromWire("transcribing"), SpeechStatus::transcribing);
    EXPECT_EQ(speechStatusFromWire("Recording"), std::nullopt);
    EXPECT_EQ(toWire(SpeechStatus::error), "error");
}

// The lambda sets its own copy of the outcome and still wakes the coroutine, so the copies share
// one state. The clock is taken by value to keep it alive across the wait.
QCoro::Task<int> valueAfter(std::shared_ptr<SpeechClock> clock, SpeechClock::Duration wait, int value) {
    SpeechOutcome<void> woke;
    clock->schedule(clock->now() + wait, [woke]() mutable { woke.setValue(); });
    co_await woke;
    co_return value;
}

QCoro::Task<int> immediately(int value) {
    co_return value;
}

// The co_return is never reached, but it makes the function a coroutine, so the exception is
// stored in the task and surfaces when that is awaited.
QCoro::Task<int> failing() {
    throw std::runtime_error("own failure");
    co_return 0;
}

TEST(TimeoutTest, GivesTheValueTheFailureOrExpiredWhicheverComesFirst) {
    auto clock = std::make_shared<test::ManualSpeechClock>();
    // At once: the value, and no wake-up left behind.
    EXPECT_EQ(test::await(Timeout::run<int>(clock, 1s, immediately(7))), 7);
    EXPECT_EQ(clock->pendingCount(), 0);

    auto late = Timeout::run<int>(clock, 1s, valueAfter(clock, 2s, 7));
    clock->advance(1s);
    test::awaitError<Timeout::Expired>(std::move(late));
    // The work outlives its timeout: its own wake-up is still scheduled for 2 s, and it has to
    // fire before the count can reach zero.
    clock->advance(1s);
    EXPECT_EQ(clock->pendingCount(), 0);

    auto early = Timeout::run<int>(clock, 1s, valueAfter(clock, 999ms, 8));
    // The work ends 1 ms before the limit, and the unused limit must be withdrawn.
    clock->advance(999ms);
    EXPECT_EQ(test::await(std::move(early)), 8);
    EXPECT_EQ(clock->pendingCount(), 0);

    try {
        test::await(Timeout::run<int>(clock, 1s, failing()));
        ADD_FAILURE() << "expected the operation's failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "own failure");
    }
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
