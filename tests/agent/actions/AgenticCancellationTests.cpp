#include "agent/actions/AgenticWorkflow.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/responder/AgentResponderTypes.h"
#include "tests/agent/actions/AgenticTestSupport.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QTest>
#include <stdexcept>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Kind = ActionAttempt::Kind;
using State = ActionAttempt::State;
using Condition = ActionAttempt::Condition;

// A model that plans in one structured answer, held until the test gives it.
class HeldPlanModel : public ScriptedModel {
public:
    HeldPlanModel()
        : ScriptedModel(LanguageModelProviderID::ollama) {
        heldAnswer = SpeechOutcome<QString>();
    }
    QCoro::Task<std::optional<bool>> supportsTools() override { co_return false; }
    QCoro::Task<std::optional<QString>> resolvedModelName() override { co_return QString("llama3"); }
};

const QSet<QString> allTools{
    "capture_discovery_request", "create_issue",           "create_invoice_draft", "get_invoice",
    "update_invoice_draft",      "attach_discovery_quote", "append_memory"};

// A run going on by itself, so the test can pause it midway.
struct Running {
    bool done = false;
    std::exception_ptr error;

    bool endedCancelled() const { return done && error && isCancellation(error); }
};

template <class T>
QCoro::Task<void> runInto(QCoro::Task<T> task, std::shared_ptr<Running> running) {
    try {
        co_await std::move(task);
    } catch (...) {
        running->error = std::current_exception();
    }
    running->done = true;
}

// Only a hang outlasts it: every write of a run waits for its save to reach the disk, which a
// loaded machine may hold for seconds.
constexpr int patience = 30000;

class CancellationTest : public ::testing::Test {
protected:
    AgenticBench bench;
    std::shared_ptr<ManualSpeechClock> plannerClock = std::make_shared<ManualSpeechClock>();
    AgenticWorkflow workflow{
        bench.actions,
        [] {
            return AgenticEnvironment{std::nullopt, {}, "Orvane agent"};
        },
        AgentClock::driven(plannerClock, QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC))};
    InboxConversation conversation = sampleConversation();
    ResponderPlaybook playbook;
    ConversationRecord record = recordWith(conversation, {});

    CancellationTest() {
        record.agentic.reset();
        bench.actions->members = {{"u-1", QString("Me"), std::nullopt, true}};
        bench.actions->idempotent = true;
    }
    ~CancellationTest() override {
        // Nothing of a run may outlive the fixture, whatever the test saw.
        bench.actions->held.clear();
        QTest::qWait(5);
    }

    std::shared_ptr<Running> startRun(std::shared_ptr<LanguageModelProvider> provider) {
        auto running = std::make_shared<Running>();
        runInto(workflow.run(conversation, record, playbook, provider, true, allTools, bench.context()),
                running);
        return running;
    }
    std::shared_ptr<Running> startSettle() {
        auto running = std::make_shared<Running>();
        runInto(workflow.settle(conversation, AgenticWorkflow::Settling::replied(), record, playbook,
                                bench.context()),
                running);
        return running;
    }
    static bool waitEnd(const std::shared_ptr<Running>& running) {
        return QTest::qWaitFor([&] { return running->done; }, patience);
    }
    QString key(Kind kind, QString discriminator = "1") const {
        return keyOf(conversation, kind, discriminator);
    }
    std::optional<ActionAttempt> saved(Kind kind, QString discriminator = "1") const {
        const auto stored = bench.journal->conversationRecord(conversation.id);
        if (!stored || !stored->agentic)
            return std::nullopt;
        return stored->agentic->attempt(key(kind, discriminator));
    }
    int sent(const QString& tool) const { return bench.actions->writtenTools().count(tool); }
};

TEST_F(CancellationTest, APauseDuringThePlannersModelTurnAbortsItAndNothingIsWritten) {
    auto model = std::make_shared<HeldPlanModel>();
    const auto running = startRun(model);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->structuredRequests.isEmpty(); }, patience));

    bench.stopping.cancel();
    // The model's request is aborted at once, without waiting for its answer or its limit.
    ASSERT_TRUE(waitEnd(running));
    EXPECT_TRUE(running->endedCancelled());
    EXPECT_TRUE(model->structuredRequests.first().cancel.isCancelled());
    // A late answer changes nothing.
    model->heldAnswer->setValue(R"({"decision":"reply","reason":"Fine."})");
    // quiet: time for what must not happen
    QTest::qWait(10);
    EXPECT_TRUE(bench.actions->writes.isEmpty());
    EXPECT_FALSE(saved(Kind::capture));

    // The next run plans again and captures once.
    bench.resume();
    record = recordWith(conversation, {});
    record.agentic.reset();
    model->heldAnswer.reset();
    model->structuredAnswers.push_back(R"({"decision":"reply","reason":"Fine."})");
    const auto resumed = startRun(model);
    ASSERT_TRUE(waitEnd(resumed));
    EXPECT_FALSE(resumed->error);
    EXPECT_EQ(bench.actions->writtenTools(), QList<QString>{"capture_discovery_request"});
}

// Two writes of one settling, the first answered late; the pause comes before or as its answer.
TEST_F(CancellationTest, APauseBetweenTwoWritesLeavesTheSecondForTheNextRunAndNeitherIsRepeated) {
    struct Case {
        const char* name;
        bool pauseBeforeTheAnswer;
    };
    for (const Case& row :
         {Case{"pause while the answer is late", true}, Case{"pause as the late answer arrives", false}}) {
        SCOPED_TRACE(row.name);
        bench.resume();
        for (const QString& id : bench.journal->file().records.keys())
            bench.journal->removeRecord(id);
        bench.actions->writes.clear();
        bench.actions->applied.clear();
        bench.actions->aborted.clear();
        bench.actions->answering = nullptr;
        bench.actions->contactDetails["ct-1"] = {"ct-1", QString("co-1"), {}};

        ResponderActionPlan plan = samplePlan(*bench.now, {key(Kind::followUp, "m-1"), key(Kind::memory)});
        plan.memoryEntry = "Prefers oak.";
        ActionAttempt capture = plannedAttempt(conversation, Kind::capture);
        capture.state = State::done;
        capture.receipt = ActionReceipt{
            "inquiry",    conversation.requestId,
            std::nullopt, std::nullopt,
            std::nullopt, {{"captureStatus", "saved"}, {"contactCreated", "true"}, {"contactId", "ct-1"}}};
        record = recordWith(conversation,
                            {capture, plannedAttempt(conversation, Kind::followUp, "m-1", Condition::always),
                             plannedAttempt(conversation, Kind::memory)},
                            {plan});
        bench.advance(60);

        bench.actions->held = {"create_issue"};
        if (!row.pauseBeforeTheAnswer) {
            bench.actions->answering = [this](const QString& name) {
                if (name == "create_issue")
                    bench.stopping.cancel();
            };
        }
        const auto running = startSettle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent("create_issue") == 1; }, patience));
        if (row.pauseBeforeTheAnswer)
            bench.stopping.cancel();
        else
            bench.actions->held.clear();
        ASSERT_TRUE(waitEnd(running));
        EXPECT_TRUE(running->endedCancelled());
        EXPECT_EQ(sent("append_memory"), 0);
        EXPECT_EQ(bench.actions->aborted.size(), row.pauseBeforeTheAnswer ? 1 : 0);
        // A write whose answer came is kept as done; one cut off stays pending for its retry.
        ASSERT_TRUE(saved(Kind::followUp, "m-1"));
        EXPECT_EQ(saved(Kind::followUp, "m-1")->state,
                  row.pauseBeforeTheAnswer ? State::pending : State::done);
        ASSERT_TRUE(saved(Kind::memory));
        EXPECT_EQ(saved(Kind::memory)->state, State::planned);

        // The next run carries out what is left, once; the service applied each write once.
        bench.actions->held.clear();
        bench.actions->answering = nullptr;
        bench.resume();
        record = *bench.journal->conversationRecord(conversation.id);
        const auto resumed = startSettle();
        ASSERT_TRUE(waitEnd(resumed));
        EXPECT_FALSE(resumed->error);
        EXPECT_EQ(sent("append_memory"), 1);
        EXPECT_EQ(sent("create_issue"), row.pauseBeforeTheAnswer ? 2 : 1);
        EXPECT_EQ(bench.actions->applied.size(), 2);
        EXPECT_EQ(QSet<QString>(bench.actions->applied.cbegin(), bench.actions->applied.cend()).size(), 2);
        EXPECT_EQ(saved(Kind::followUp, "m-1")->state, State::done);
        EXPECT_EQ(saved(Kind::memory)->state, State::done);
    }
}

// The pause lands while the arguments are read, just before the attempt would be saved as pending.
TEST_F(CancellationTest, APauseJustBeforeTheWriteAheadSaveSavesAndSendsNothing) {
    bench.actions->answering = [this](const QString& name) {
        if (name == "listMembers")
            bench.stopping.cancel();
    };
    const auto running = startRun(nullptr);
    ASSERT_TRUE(waitEnd(running));
    EXPECT_TRUE(running->endedCancelled());
    EXPECT_TRUE(bench.actions->writes.isEmpty());
    // The plan stays, its capture not yet begun.
    ASSERT_TRUE(saved(Kind::capture));
    EXPECT_EQ(saved(Kind::capture)->state, State::planned);
    EXPECT_EQ(saved(Kind::capture)->tries, 0);

    bench.actions->answering = nullptr;
    bench.resume();
    record = *bench.journal->conversationRecord(conversation.id);
    const auto resumed = startRun(nullptr);
    ASSERT_TRUE(waitEnd(resumed));
    EXPECT_FALSE(resumed->error);
    EXPECT_EQ(bench.actions->writtenTools(), QList<QString>{"capture_discovery_request"});
    EXPECT_EQ(saved(Kind::capture)->state, State::done);
}

// The planner on its own: a cancellation ends its model request at once, in either mode.
TEST(PlannerCancellationTest, ACancelledRunAbortsTheModelsRequestAtOnce) {
    class Model : public HeldPlanModel {
    public:
        bool tools = false;
        QCoro::Task<std::optional<bool>> supportsTools() override { co_return tools; }
    };
    for (const bool tools : {true, false}) {
        SCOPED_TRACE(tools ? "tool turn" : "structured answer");
        auto clock = std::make_shared<ManualSpeechClock>();
        ResponderPlanner planner(
            std::make_shared<PlannerToolSupport>(),
            AgentClock::driven(clock, QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC)));
        auto model = std::make_shared<Model>();
        model->tools = tools;
        ResponderPlannerPrompt::Facts facts;
        facts.businessName = "Oak & Co";
        facts.offer = {true, true, false, false};
        CancellationSource stopping;
        auto running = std::make_shared<Running>();
        runInto(planner.plan(sampleConversation(), facts, false, 0, model, stopping.token()), running);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !model->conversations.isEmpty() || !model->structuredRequests.isEmpty(); },
            patience));
        EXPECT_FALSE(running->done);

        stopping.cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return running->done; }, 500));
        EXPECT_TRUE(running->endedCancelled());
        if (tools) {
            EXPECT_GE(model->last()->cancelCount, 1);
            EXPECT_TRUE(model->structuredRequests.isEmpty()); // no second turn after the stop
        } else {
            EXPECT_TRUE(model->structuredRequests.first().cancel.isCancelled());
        }
        // The model's held request ends too, so nothing of it outlives the case.
        model->heldAnswer->setError(std::make_exception_ptr(std::runtime_error("ended")));
        QTest::qWait(1);
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
