/*
 * Runs one unattended model turn to its outcome against a scripted model and a hand-moved clock.
 * Each test starts the turn, takes the conversation the model has just opened, feeds it events in
 * a chosen order and only then awaits the outcome. The endings covered are an answer, a model
 * error, the time limit and a stream that stops short.
 */
#include "ai/session/HeadlessTurn.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace std::chrono_literals;

class HeadlessTurnTest : public ::testing::Test {
protected:
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    std::shared_ptr<test::ScriptedModel> model = std::make_shared<test::ScriptedModel>();

    QList<BridgedTool> tools() {
        RuntimeToolSpec read;
        read.name = "lookup";
        read.description = "Looks up.";
        read.jsonSchema = R"({"type":"object"})";
        // Captures nothing: a coroutine lambda's captures live in the lambda object, not in the
        // coroutine frame, so a captured value could be gone by the time the task resumes.
        read.run = [](QString) -> QCoro::Task<ToolResult> {
            co_return ToolResult{R"({"id":"1"})", {}, std::nullopt};
        };
        RuntimeToolSpec write;
        write.name = "save";
        write.description = "Saves.";
        write.isWrite = true;
        write.jsonSchema = R"({"type":"object"})";
        write.plan = [](QString) -> QCoro::Task<ToolPlan> {
            co_return ToolPlan::confirm({}, []() -> QCoro::Task<ToolResult> {
                co_return ToolResult{"{}", {}, {}};
            });
        };
        return {BridgedTool::fromRuntimeSpec(read), BridgedTool::fromRuntimeSpec(write)};
    }

    // Returns with the turn already under way, since a QCoro task runs eagerly up to its first
    // suspension. The tests rely on this when they call model->last() straight afterwards.
    QCoro::Task<HeadlessTurn::Outcome> start() {
        return HeadlessTurn::run(model, "Plan.", "Do it", tools(), 120s, clock);
    }
};

TEST_F(HeadlessTurnTest, FinalTextWithTheCallsItMade) {
    auto running = start();
    auto conversation = model->last();
    EXPECT_EQ(conversation->sent, QStringList{"Do it"});
    conversation->callTool("a", "lookup", R"({"q":1})");
    conversation->callTool("b", "lookup", R"({"q":2})");
    conversation->text("Done");
    conversation->done("Done it");
    const HeadlessTurn::Outcome outcome = test::await(std::move(running));
    // The text comes from the final event, "Done it", not from the streamed "Done". Both calls to
    // the same tool count, giving 2.
    EXPECT_EQ(outcome, (HeadlessTurn::Outcome{"Done it", std::nullopt, std::nullopt, 2, false}));
    EXPECT_TRUE(conversation->ended);
}

TEST_F(HeadlessTurnTest, WriteIsRefusedAndAnErrorEndsTheTurn) {
    auto running = start();
    auto conversation = model->last();
    conversation->callTool("w", "save", "{}");
    test::settle();
    // The write did not wait for a person.
    EXPECT_TRUE(conversation->toolResults.contains("w") || conversation->toolFailures.contains("w"));
    conversation->error(AssistantEvent::ErrorKind::guardrail, "declined");
    const HeadlessTurn::Outcome outcome = test::await(std::move(running));
    EXPECT_EQ(outcome.error, AssistantEvent::ErrorKind::guardrail);
    EXPECT_EQ(outcome.errorMessage, "declined");
    EXPECT_TRUE(outcome.text.isEmpty());
    EXPECT_FALSE(outcome.timedOut);
}

TEST_F(HeadlessTurnTest, TimeLimitCancelsTheRunningTurn) {
    auto running = start();
    auto conversation = model->last();
    conversation->text("thinking");
    // Reaches the limit passed in start() exactly, which is enough to time out. The outcome
    // carries an error kind as well as timedOut.
    clock->advance(120s);
    const HeadlessTurn::Outcome outcome = test::await(std::move(running));
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.error, AssistantEvent::ErrorKind::generation);
    EXPECT_EQ(outcome.errorMessage, "The model did not finish within 120.0 seconds.");
    EXPECT_EQ(conversation->cancelCount, 1);
    EXPECT_TRUE(conversation->ended);
    EXPECT_EQ(HeadlessTurn::defaultTimeout(*model), 120s);
}

TEST_F(HeadlessTurnTest, EventsThatStopWithoutAnAnswerEndAsCancelled) {
    auto running = start();
    auto conversation = model->last();
    conversation->text("half a thought");
    // The conversation lets go of its sink: no more events will come.
    conversation->sink = nullptr;
    // Gives the turn a chance to notice the lost sink before the clock moves. Passing the limit
    // afterwards must not turn the outcome into a time-out, and the half-streamed text is not
    // returned as an answer.
    test::settle();
    clock->advance(120s);
    const HeadlessTurn::Outcome outcome = test::await(std::move(running));
    EXPECT_EQ(outcome, (HeadlessTurn::Outcome{QString(), AssistantEvent::ErrorKind::cancelled,
                                              QStringLiteral("cancelled"), 0, false}));
    EXPECT_EQ(conversation->cancelCount, 0);
    EXPECT_TRUE(conversation->ended);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
