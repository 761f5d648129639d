/*
 * Pins down the agent's core helpers: retry delays, the injectable clock, time limits, canonical
 * JSON, the network session and log categories. Timing tests mostly run on a clock moved by hand:
 * a coroutine starts, parks on a wake-up, and each advance or cancellation resumes it before the
 * next check, so no real time passes. Coroutine results land in variables or shared state that the
 * test inspects between steps. Only the live clock test waits on real timers and therefore uses
 * loose bounds.
 */
#include "agent/core/AgentClock.h"
#include "agent/core/AgentLog.h"
#include "agent/core/AgentNetwork.h"
#include "agent/core/Backoff.h"
#include "agent/core/CanonicalJSON.h"
#include "agent/core/TimeLimit.h"
#include "api/core/APIError.h"

#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <cmath>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace std::chrono_literals;

// Coroutines take what they use as parameters: a capturing lambda would be gone before the
// coroutine resumes.
QCoro::Task<void> sleepInto(AgentClock clock, AgentClock::Duration duration, CancellationToken cancel,
                            std::optional<bool>& cancelled) {
    // The result stays unset while the sleep is pending, so a test can tell "still waiting" from
    // "ran out" (false) and "cancelled" (true). The caller's optional is held by reference and
    // must outlive the task.
    try {
        co_await clock.sleep(duration, cancel);
        cancelled = false;
    } catch (const APIError& error) {
        cancelled = error.isCancelled();
    }
}

TEST(Backoff, DoublesUpToTheCapAndHonoursRetryAfterUpToAnHour) {
    const Backoff backoff{2, 300};
    struct Case {
        int attempt;
        std::optional<double> retryAfter;
        double expected;
    };
    // Attempt 8 gives 2 * 2^7 = 256; attempt 9 would give 512 and is held at 300. Attempts below 1
    // count as the first. The larger of the server's wait and the computed one wins, so 0.5 still
    // yields 2, and 7200 is cut to 3600 although that is above the 300 cap.
    const Case cases[] = {
        {1, {}, 2},  {2, {}, 4},    {8, {}, 256}, {9, {}, 300},      {100, {}, 300},     {0, {}, 2},
        {-3, {}, 2}, {1, 30.0, 30}, {1, 0.5, 2},  {5, 7200.0, 3600}, {12, 7200.0, 3600},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(backoff.delay(c.attempt, c.retryAfter), c.expected) << "attempt " << c.attempt;
}

TEST(AgentClock, DurationsFromSecondsRoundHalvesAwayFromZero) {
    // Negative and NaN inputs become zero rather than a negative or undefined wait. 0.0625 s is
    // exactly 62.5 ms in binary, a true half, so 63 rules out rounding to even.
    EXPECT_EQ(durationFromSeconds(-5), 0ms);
    EXPECT_EQ(durationFromSeconds(0.5), 500ms);
    EXPECT_EQ(durationFromSeconds(2.0004), 2000ms);
    EXPECT_EQ(durationFromSeconds(0.0625), 63ms);
    EXPECT_EQ(durationFromSeconds(std::nan("")), 0ms);
}

TEST(AgentClock, BusinessZoneIsDenverWithFixedOffsetFallback) {
    EXPECT_EQ(AgentClock::timeZone().id(), QByteArray("America/Denver"));
    const QTimeZone fallback = AgentClock::makeTimeZone("Nowhere/Imaginary");
    ASSERT_TRUE(fallback.isValid());
    // A July date is used on purpose: Denver is then at -21600, so -25200 shows that the fallback
    // keeps seven hours all year.
    EXPECT_EQ(fallback.offsetFromUtc(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc())), -25200);
    EXPECT_EQ(AgentClock::calendar().timeZone, AgentClock::timeZone());
    EXPECT_EQ(AgentClock::calendar().locale, QLocale::c());
}

TEST(AgentClock, DrivenSleepEndsAtTheHandClocksWakeUpOrOnCancellation) {
    auto hand = std::make_shared<ManualSpeechClock>();
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    const AgentClock clock = AgentClock::driven(hand, start);

    std::optional<bool> slept;
    auto sleeper = sleepInto(clock, 90s, {}, slept);
    // The task has already run up to its wait, so the wake-up is registered before the clock
    // moves. One second short of 90 must not fire it.
    hand->advance(89s);
    EXPECT_FALSE(slept);
    hand->advance(1s);
    EXPECT_EQ(slept, false);
    EXPECT_EQ(clock.now(), start.addSecs(90));

    CancellationSource source;
    std::optional<bool> cancelled;
    auto cancelledSleeper = sleepInto(clock, 60s, source.token(), cancelled);
    source.cancel();
    EXPECT_EQ(cancelled, true);
    EXPECT_EQ(hand->pendingCount(), 0); // the wake-up was withdrawn

    // A token cancelled before the wait ends it at once.
    EXPECT_THROW(await(clock.sleep(1s, source.token())), APIError);
}

// How a limited call ended: its value (none at the limit), or cancelled.
struct Limited {
    bool done = false;
    std::optional<int> value;
    bool cancelled = false;
};

QCoro::Task<void> limitInto(AgentClock clock, LimitedWork<int> work, CancellationToken cancel,
                            std::shared_ptr<Limited> into) {
    // The limit is 30 s on the given clock. Done is set last on both paths, so a reader that sees
    // it also sees the final value or cancellation.
    try {
        into->value = co_await withinLimit<int>(clock, 30s, std::move(work), cancel);
    } catch (const APIError& error) {
        into->cancelled = error.isCancelled();
    }
    into->done = true;
}

QCoro::Task<int> heldAnswer(SharedOutcome<int> answer) {
    const int value = co_await answer;
    co_return value;
}

TEST(TimeLimit, TheCallersCancellationEndsTheWaitAtOnceAndStopsTheWork) {
    auto hand = std::make_shared<ManualSpeechClock>();
    const AgentClock clock =
        AgentClock::driven(hand, QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()));
    // Work that ignores its token, as a slow server does.
    SharedOutcome<int> answer;
    // Stays empty until the work is started, then holds the token the work received, which need
    // not be the caller's own.
    auto given = std::make_shared<std::optional<CancellationToken>>();
    LimitedWork<int> work = [answer, given](CancellationToken token) {
        *given = token;
        return heldAnswer(answer);
    };
    CancellationSource caller;
    auto ended = std::make_shared<Limited>();
    auto running = limitInto(clock, work, caller.token(), ended);
    // 10 s is well inside the 30 s limit, so what ends the call next can only be the cancellation.
    hand->advance(10s);
    ASSERT_FALSE(ended->done);
    caller.cancel();
    ASSERT_TRUE(ended->done);
    EXPECT_TRUE(ended->cancelled);
    ASSERT_TRUE(*given);
    EXPECT_TRUE((*given)->isCancelled());
    EXPECT_EQ(hand->pendingCount(), 0); // the timer is gone with it
    answer.setValue(7);
    EXPECT_FALSE(ended->value); // the late answer is dropped

    // A caller that has cancelled already starts no work.
    given->reset();
    // The reset before this clears the optional, not the shared pointer, so a token found
    // afterwards would prove that the work had run again.
    auto early = std::make_shared<Limited>();
    auto never = limitInto(clock, work, caller.token(), early);
    EXPECT_TRUE(early->done && early->cancelled);
    EXPECT_FALSE(*given);
}

TEST(AgentClock, LiveSleepWaitsAndStopsOnCancellation) {
    const AgentClock clock = AgentClock::live();
    QElapsedTimer elapsed;
    elapsed.start();
    await(clock.sleep(30ms, {}));
    // The bound sits 5 ms below the requested 30 to tolerate timer granularity and the truncation
    // to whole milliseconds.
    EXPECT_GE(elapsed.elapsed(), 25);

    CancellationSource source;
    QTimer::singleShot(20, [&] { source.cancel(); });
    elapsed.restart();
    const APIError error = awaitError<APIError>(clock.sleep(10s, source.token()));
    EXPECT_TRUE(error.isCancelled());
    // Far below the 10 s asked for, so the sleep was cut short, yet roomy enough for a slow
    // machine.
    EXPECT_LT(elapsed.elapsed(), 5000);
}

// The fields are declared in non-alphabetical order, so sorted output cannot come from declaration
// order.
struct Stamped {
    QString path;
    QDateTime at;
    std::optional<double> amount;
};

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE

namespace orvane {
// The coding is declared in namespace orvane, which is why the test namespace is closed above and
// reopened below.
ORVANE_CODING(test::ORVANE_TEST_FILE::Stamped, field("path", &test::ORVANE_TEST_FILE::Stamped::path),
              field("at", &test::ORVANE_TEST_FILE::Stamped::at),
              field("amount", &test::ORVANE_TEST_FILE::Stamped::amount))
} // namespace orvane

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

TEST(CanonicalJSON, WritesSortedCompactTextWithBusinessZoneDates) {
    // Midnight UTC on 1 January is 17:00 the day before in Denver. The 900 ms are cut off, not
    // rounded up, and the slash stays unescaped.
    const Stamped value{"a/b", QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0, 900), QTimeZone::utc()), 1.5};
    EXPECT_EQ(CanonicalJSON::string(value),
              QString(R"({"amount":1.5,"at":"2025-12-31T17:00:00-07:00","path":"a/b"})"));
    // Summer time in the business zone, whatever zone the computer is in.
    const Stamped summer{"x", QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc()), {}};
    EXPECT_EQ(CanonicalJSON::string(summer), QString(R"({"at":"2026-07-01T06:00:00-06:00","path":"x"})"));
    // The app's own encoder is untouched by the canonical one.
    EXPECT_EQ(OrvaneCoding::encode(value),
              QByteArray(R"({"amount":1.5,"at":"2026-01-01T00:00:00.900Z","path":"a/b"})"));

    const QString digest = CanonicalJSON::digest(value);
    // Seven characters of "sha256:" plus 64 hex digits.
    EXPECT_EQ(digest.size(), 71);
    EXPECT_TRUE(digest.startsWith("sha256:"));
    EXPECT_EQ(digest, CanonicalJSON::digestOf(CanonicalJSON::data(value)));
    EXPECT_EQ(CanonicalJSON::digest(JSONValue(QString())),
              QString("sha256:12ae32cb1ec02d01eda3581b127c1fee3b0dc53572ed6baf239721a03d82e126")); // of ""

    // JSON has no NaN, so encoding must throw rather than write a substitute.
    const Stamped broken{"x", QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()), std::nan("")};
    EXPECT_THROW(CanonicalJSON::data(broken), EncodingError);
}

TEST(AgentNetwork, TheAgentsSessionKeepsNoCookies) {
    QNetworkAccessManager* session = agentURLSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session, agentURLSession());
    EXPECT_EQ(session->cache(), nullptr);
    const QUrl url("https://example.test/");
    // The cookie goes straight into the jar, so its absence afterwards shows that the jar itself
    // refuses to store.
    session->cookieJar()->setCookiesFromUrl({QNetworkCookie("a", "b")}, url);
    EXPECT_TRUE(session->cookieJar()->cookiesForUrl(url).isEmpty());
    EXPECT_EQ(agentRequest(url).timeout, 45.0);
}

TEST(AgentLog, CategoriesSitUnderTheAppsSubsystem) {
    EXPECT_STREQ(AgentLog::mcp().categoryName(), "orvane.app.agent.mcp");
    EXPECT_STREQ(AgentLog::oauth().categoryName(), "orvane.app.agent.oauth");
    EXPECT_STREQ(AgentLog::responder().categoryName(), "orvane.app.agent.responder");
    EXPECT_STREQ(AgentLog::storage().categoryName(), "orvane.app.agent.storage");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
