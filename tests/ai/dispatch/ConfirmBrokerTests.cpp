/*
 * Checks how ConfirmBroker ends a hold on a call identifier by decision, cancel, timeout or reset,
 * whichever side comes first, and how AssistantTurn limits, deduplicates and keys tool calls.
 * Holds that have to wait run in helper coroutines that write their outcome into the test's
 * locals. The test then drives the broker and spins the event loop with qWaitFor until a local
 * changes. Where timeouts matter, a hand-fired timer factory replaces the real one.
 */
#include "ai/dispatch/AssistantTurn.h"
#include "ai/dispatch/ConfirmBroker.h"
#include "ai/providers/ProviderError.h"
#include "api/core/APIError.h"

#include "tests/support/Await.h"

#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Timers the test fires by hand: the hold cap passes when the test says so.
struct ManualTimers {
    // A QObject, so the broker can own it through unique_ptr<QObject> while a QPointer watches for
    // its destruction.
    struct Timer : QObject {
        std::function<void()> fire;
    };
    // Weak entries: one turns null when the broker drops its timer, which is how a test sees the
    // cleanup. The list runs parallel to durations.
    QList<QPointer<Timer>> made;
    QList<std::chrono::milliseconds> durations;
    // The factory captures this, so the ManualTimers has to outlive the broker using it; the tests
    // declare it first.
    ConfirmBroker::TimerFactory factory() {
        return [this](std::chrono::milliseconds after, std::function<void()> fire) {
            auto timer = std::make_unique<Timer>();
            timer->fire = std::move(fire);
            made.append(timer.get());
            durations.append(after);
            // The raw pointer was recorded before this move, because afterwards the local timer is
            // empty.
            return std::unique_ptr<QObject>(std::move(timer));
        };
    }
};

// Coroutines take what they use as parameters: a capturing lambda would be gone before
// the coroutine resumes.
QCoro::Task<void> holdInto(ConfirmBroker& broker, QString id, std::optional<QString>& into) {
    // Written only on success: if the hold throws, into stays empty.
    into = co_await broker.hold(id);
}
// Sorts the ways a hold can fail: a ProviderError is copied out, and an APIError counts only when
// it is a cancellation. Both references must stay alive until the coroutine ends.
QCoro::Task<void> holdFailure(ConfirmBroker& broker, QString id, std::optional<ProviderError>& providerError,
                              int& cancelled) {
    try {
        co_await broker.hold(id);
    } catch (const ProviderError& e) {
        providerError = e;
    } catch (const APIError& e) {
        cancelled += e.isCancelled() ? 1 : 0;
    }
}

// False covers both a task that returned a value and one that threw some other type.
template <class E>
bool failsWith(QCoro::Task<QString>&& task) {
    try {
        await(std::move(task));
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

// Before the hold arrives, a later decision replaces an earlier one ("two" wins), but a cancel
// beats a decision in either order, as b and c show.
TEST(ConfirmBroker, EarlyDecisionsAndTheFirstEarlyFailure) {
    ConfirmBroker broker;
    broker.decide("a", "one");
    broker.decide("a", "two");
    EXPECT_EQ(await(broker.hold("a")), "two");
    broker.decide("a", "late"); // released: ignored
    broker.cancel("b");
    broker.decide("b", "after");
    EXPECT_TRUE(failsWith<APIError>(broker.hold("b")));
    broker.decide("c", "first");
    broker.cancel("c");
    EXPECT_TRUE(failsWith<APIError>(broker.hold("c")));
    EXPECT_TRUE(broker.pendingCallIds().isEmpty());
}

TEST(ConfirmBroker, HoldsWaitForTheirOwnIdentifierOnly) {
    ManualTimers timers;
    ConfirmBroker broker(ConfirmBroker::defaultHoldCap, false, timers.factory());
    std::optional<QString> first, second;
    auto a = holdInto(broker, "a", first);
    auto b = holdInto(broker, "b", second);
    // Nothing has run the event loop yet, so each hold must arm its own 600-second timer before it
    // first suspends.
    EXPECT_EQ(timers.durations,
              (QList<std::chrono::milliseconds>{std::chrono::seconds(600), std::chrono::seconds(600)}));
    broker.decide("b", "B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, 5000));
    EXPECT_FALSE(first);
    EXPECT_EQ(broker.pendingCallIds(), QStringList{"a"});
    broker.decide("a", "A");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 5000));
    EXPECT_EQ(*first, "A");
    // The settled holds' timers are gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timers.made[0].isNull() && timers.made[1].isNull(); }, 5000));
}

TEST(ConfirmBroker, TheHoldCapTimesOutAndALaterDecisionIsIgnored) {
    ManualTimers timers;
    ConfirmBroker broker(ConfirmBroker::defaultHoldCap, false, timers.factory());
    std::optional<ProviderError> error;
    int cancelled = 0;
    auto waiting = holdFailure(broker, "a", error, cancelled);
    // Stands in for the cap running out. The hold has already armed its timer, so the list is not
    // empty here.
    timers.made.first()->fire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 5000));
    EXPECT_EQ(error->kind(), ProviderError::Kind::toolHoldTimedOut);
    broker.decide("a", "too late");
    EXPECT_TRUE(broker.pendingCallIds().isEmpty());
}

TEST(ConfirmBroker, ResetCancelsPendingHoldsAndForgetsEarlyDecisions) {
    ConfirmBroker broker;
    int cancelled = 0;
    std::optional<ProviderError> unexpected;
    auto a = holdFailure(broker, "a", unexpected, cancelled);
    auto b = holdFailure(broker, "b", unexpected, cancelled);
    broker.decide("c", "early");
    broker.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled == 2; }, 5000));
    EXPECT_TRUE(broker.pendingCallIds().isEmpty());
    std::optional<QString> c;
    // Holding the same identifier again proves the point: a decision that survived the reset would
    // settle this hold at once.
    auto later = holdInto(broker, "c", c);
    // quiet: time for what must not happen
    QTest::qWait(10);
    EXPECT_FALSE(c); // the early decision went with the reset
    broker.decide("c", "now");
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.has_value(); }, 5000));
}

// The second constructor argument makes the broker refuse; the stored decision, which would
// otherwise settle the hold, does not help.
TEST(ConfirmBroker, ARefusingBrokerRefusesEvenWithAnEarlyDecision) {
    ConfirmBroker broker(ConfirmBroker::defaultHoldCap, true);
    broker.decide("a", "early");
    EXPECT_TRUE(failsWith<ConfirmBroker::HoldRefused>(broker.hold("a")));
}

// The six calls share the key "k" yet all count as fresh, since none was recorded. The seventh
// exceeds the turn's total.
TEST(AssistantTurn, AdmitsSixCallsAndTwoOfATool) {
    AssistantTurn turn;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(turn.admitToolCall(QString("t%1").arg(i), "k"),
                  AssistantTurn::Admission(AssistantTurn::Fresh{}));
    EXPECT_EQ(turn.admitToolCall("t9", "k"), AssistantTurn::Admission(AssistantTurn::Exhausted{}));
    AssistantTurn other;
    other.admitToolCall("a", "a|1");
    other.record("c1", "a", "a|1", std::nullopt, "{}");
    // The repeated key returns the recorded call id and answer, and uses up the second call of
    // this tool. The next key for it is therefore refused, and after that so is a tool not called
    // before.
    EXPECT_EQ(other.admitToolCall("a", "a|1"),
              AssistantTurn::Admission(AssistantTurn::Duplicate{"c1", "{}"}));
    EXPECT_EQ(other.admitToolCall("a", "a|2"), AssistantTurn::Admission(AssistantTurn::Exhausted{}));
    EXPECT_EQ(other.admitToolCall("b", "b|1"), AssistantTurn::Admission(AssistantTurn::Exhausted{}));
    EXPECT_EQ(other.markClarification("x"), std::nullopt);
    EXPECT_EQ(other.markClarification("x"), std::nullopt);
    // Only a different identifier gets the earlier one back; marking the same one twice returns
    // nothing.
    EXPECT_EQ(other.markClarification("y"), "x");
}

TEST(AssistantTurn, CallKeysIgnoreOrderCaseSpacesAndEmptyValues) {
    const QString key = AssistantTurn::toolCallKey("t", R"({"b":"X","a":1})");
    for (const char* same : {R"({"a":1,"b":" x "})", R"({"a":1,"b":"x","c":"","d":null,"e":[],"f":{}})"})
        EXPECT_EQ(AssistantTurn::toolCallKey("t", same), key) << same;
    // The canonical form is the tool name, a bar, then sorted members with trimmed, lowercased
    // values and empty ones dropped.
    EXPECT_EQ(key, R"(t|{"a":1,"b":"x"})");
    // Member names keep their case, so "A" and "a" give different keys.
    EXPECT_NE(AssistantTurn::toolCallKey("t", R"({"A":1,"b":"x"})"), key);
    EXPECT_EQ(AssistantTurn::toolCallKey("t", "  Not JSON \n"), "t|not json");
    EXPECT_EQ(AssistantTurn::toolCallKey("t", R"({"a":"","b":null})"), "t|{}");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
