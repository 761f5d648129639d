/*
 * Runs the whole workflow against a fake service, a scripted model and a real journal in a
 * temporary folder. A run plans for the newest buyer message, saves the plan, captures the lead
 * and says how the reply should go on; settling later carries out or closes what the plan left
 * open. Both change the caller's record in place, so the tests compare that record with the
 * journal's copy. A plan is made once per message, which is why tests that plan again for the same
 * one start from a fresh record.
 */
#include "agent/actions/AgenticWorkflow.h"
#include "agent/core/ModelHostPolicy.h"
#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponderTypes.h"
#include "agent/store/AgentStoreFiles.h"
#include "tests/agent/actions/AgenticTestSupport.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Kind = ActionAttempt::Kind;
using State = ActionAttempt::State;
using Condition = ActionAttempt::Condition;
using Decision = ResponderActionPlan::Decision;
using Outcome = AgenticWorkflow::Outcome;
using Settling = AgenticWorkflow::Settling;

// A model that answers its plan in one structured answer.
class PlanModel : public ScriptedModel {
public:
    PlanModel()
        : ScriptedModel(LanguageModelProviderID::ollama) {}
    // Without tool support the planner asks for one structured answer, which the tests queue in
    // structuredAnswers.
    QCoro::Task<std::optional<bool>> supportsTools() override { co_return false; }
    QCoro::Task<std::optional<QString>> resolvedModelName() override { co_return QString("llama3"); }
};

// The tools a run may use. An action whose tool is not in the set is not planned.
const QSet<QString> allTools{
    "capture_discovery_request", "create_issue",           "create_invoice_draft", "get_invoice",
    "update_invoice_draft",      "attach_discovery_quote", "append_memory"};

// Holds one conversation and its record across several calls, so a test can run, add a message and
// run again. The members depend on their order: the workflow takes the bench's actions, and the
// record is built from the conversation.
class WorkflowTest : public ::testing::Test {
protected:
    AgenticBench bench;
    std::shared_ptr<ManualSpeechClock> plannerClock = std::make_shared<ManualSpeechClock>();
    // The environment grants no scopes, and an empty grant checks nothing, so scopes hold back no
    // action in these tests.
    AgenticWorkflow workflow{
        bench.actions,
        [] {
            return AgenticEnvironment{std::nullopt, {}, "Orvane agent"};
        },
        AgentClock::driven(plannerClock, QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC))};
    InboxConversation conversation = sampleConversation();
    ResponderPlaybook playbook;
    ConversationRecord record = recordWith(conversation, {});
    std::shared_ptr<PlanModel> model = std::make_shared<PlanModel>();

    WorkflowTest() {
        // No agentic part yet, so the first run has to make a plan.
        record.agentic.reset();
        bench.actions->members = {{"u-1", QString("Me"), std::nullopt, true}};
    }

    // Every call takes a new context but keeps the same record, so a second call sees what the
    // first one stored.
    Outcome run(std::shared_ptr<LanguageModelProvider> provider, bool firstPass = true,
                QSet<QString> tools = allTools) {
        return await(
            workflow.run(conversation, record, playbook, provider, firstPass, tools, bench.context()));
    }
    void settle(Settling outcome) {
        await(workflow.settle(conversation, outcome, record, playbook, bench.context()));
    }
    // Needs an agentic record with at least one plan: the size check reports a mismatch but does
    // not stop the access after it.
    ResponderActionPlan onlyPlan() const {
        EXPECT_EQ(record.agentic->plans.size(), 1);
        return record.agentic->plans.first();
    }
    QString key(Kind kind, QString discriminator = "1") const {
        return keyOf(conversation, kind, discriminator);
    }
    // Copies the first message, so the new one is also a visible buyer message. With a higher
    // sequence than the others it becomes the anchor of the next run.
    void addBuyerMessage(QString id, qint64 sequence) {
        InboxMessage message = conversation.messages.first();
        message.id = id;
        message.sequence = sequence;
        conversation.messages.append(message);
    }
};

TEST_F(WorkflowTest, WithoutAModelPlansACaptureAndAFollowUpForTheOwnerAndCapturesAtOnce) {
    // The reply still goes ahead, only without a model to write it.
    EXPECT_EQ(run(nullptr), Outcome::reply(nullptr));

    const ResponderActionPlan plan = onlyPlan();
    EXPECT_EQ(plan.id, "m-1");
    EXPECT_EQ(plan.note, "No local model is set up.");
    EXPECT_EQ(plan.source, ResponderActionPlan::Source::deterministic);
    EXPECT_EQ(plan.decision, Decision::reply);
    EXPECT_EQ(plan.actionKeys, (QList<QString>{key(Kind::capture), key(Kind::followUp, "m-1")}));
    // Left for the owner means that the run plans the follow-up but does not send it; settling
    // decides about it later.
    EXPECT_EQ(record.agentic->attempt(key(Kind::followUp, "m-1"))->condition, Condition::leftForOwner);
    EXPECT_EQ(record.agentic->attempt(key(Kind::capture))->state, State::done);
    EXPECT_EQ(bench.actions->writtenTools(), QList<QString>{"capture_discovery_request"});
    // The caller's record and the saved one must agree, or a later run would start from another
    // state.
    EXPECT_EQ(bench.journal->conversationRecord(conversation.id), record);

    // The same anchor again: no new plan, the capture is not repeated.
    EXPECT_EQ(run(nullptr), Outcome::reply(nullptr));
    EXPECT_EQ(onlyPlan(), plan);
    EXPECT_EQ(bench.actions->writes.size(), 1);

    // A new buyer message on a second pass stores nothing; on a first pass it gets its own
    // follow-up, while the capture key stays the conversation's one.
    addBuyerMessage("m-2", 2);
    const ConversationRecord before = record;
    EXPECT_EQ(run(nullptr, false), Outcome::reply(nullptr));
    // The second pass neither adds a plan for m-2 nor touches the old one.
    EXPECT_EQ(record, before);
    EXPECT_EQ(run(nullptr), Outcome::reply(nullptr));
    ASSERT_EQ(record.agentic->plans.size(), 2);
    EXPECT_EQ(record.agentic->plans[1].actionKeys,
              (QList<QString>{key(Kind::capture), key(Kind::followUp, "m-2")}));
    // Two plans of two keys each make three attempts, because both name the same capture: one
    // capture and the follow-ups for m-1 and m-2.
    EXPECT_EQ(record.agentic->actions.size(), 3);
}

TEST_F(WorkflowTest, AModelServerOutsideTheNetworkIsNeverAsked) {
    // A host outside the local network, which the policy refuses.
    model->host = QUrl("http://203.0.113.9:11434");
    // The expected texts are built from the policy's own refusal, so its wording is not repeated
    // here.
    const std::optional<QString> refusal = ModelHostPolicy::refusal(model.get());
    ASSERT_TRUE(refusal);

    EXPECT_EQ(run(model),
              Outcome::leaveForOwner(*refusal + " Generic replies need the model, so this one is yours."));
    EXPECT_EQ(onlyPlan().note, refusal);
    // The refusal comes before any request, so nothing of the inquiry reaches that server.
    EXPECT_TRUE(model->structuredRequests.isEmpty());
    ASSERT_EQ(bench.activity.size(), 2); // the notice, then the capture
    EXPECT_EQ(bench.activity[0].kind, AgentActivityEntry::Kind::attention);
    EXPECT_EQ(bench.activity[0].summary, "Planned without the model: " + *refusal);

    addBuyerMessage("m-2", 2);
    // A second pass gives the bare refusal, without the sentence that the first pass adds.
    EXPECT_EQ(run(model, false), Outcome::leaveForOwner(*refusal));
    // A flooring inquiry is still answered by the rules, without the model.
    conversation.submission.hasCapabilityRequest = true;
    // The capability request makes this a flooring inquiry. The outcome carries no model, so the
    // refused one is not used for the reply either.
    EXPECT_EQ(run(model, false), Outcome::reply(nullptr));
}

TEST_F(WorkflowTest, ASpamVerdictActsOnlyOnAnUnknownSender) {
    // Each queued answer serves one planning turn.
    model->structuredAnswers.push_back(R"({"decision":"spam","reason":"Sells SEO."})");
    EXPECT_EQ(run(model),
              Outcome::leaveForOwner("The local model judged this inquiry to be spam, so it was not "
                                     "captured or answered. Check it in Orvane."));
    // The plan is kept as a record of the verdict, but it has no actions: not even the lead is
    // captured.
    EXPECT_TRUE(onlyPlan().actionKeys.isEmpty());
    EXPECT_TRUE(record.agentic->actions.isEmpty());
    EXPECT_TRUE(bench.actions->writes.isEmpty());

    // A known contact's inquiry is left for the owner, with the lead captured as usual.
    record = recordWith(conversation, {});
    // With the old plan in place the same message would not be planned again, and the second
    // answer would stay unused.
    record.agentic.reset();
    // Found by the buyer's email address, which makes the sender a known contact.
    bench.actions->contacts["jordan@example.com"] = {{"ct-1", std::nullopt}};
    model->structuredAnswers.push_back(R"({"decision":"spam","reason":"Sells SEO."})");
    const QString reason =
        "The model called this spam, but the sender is a known contact (or could not be checked).";
    EXPECT_EQ(run(model), Outcome::leaveForOwner("The local agent left this for you: " + reason));
    // The plan stores the changed decision, not the model's verdict of spam.
    EXPECT_EQ(onlyPlan().decision, Decision::leaveForOwner);
    EXPECT_EQ(onlyPlan().reason, reason);
    EXPECT_EQ(onlyPlan().actionKeys, (QList<QString>{key(Kind::capture), key(Kind::followUp, "m-1")}));
    // The follow-up is planned as well, but only the capture is written during the run.
    EXPECT_EQ(bench.actions->writtenTools(), QList<QString>{"capture_discovery_request"});
}

TEST_F(WorkflowTest, GatesFollowTheToolsTheLimitsAndTheModelsProposals) {
    // No tools: a plan is still kept, with nothing to do.
    EXPECT_EQ(run(nullptr, true, {}), Outcome::reply(nullptr));
    // Each action needs its tool, so an empty set leaves the plan without keys.
    EXPECT_TRUE(onlyPlan().actionKeys.isEmpty());

    // No follow-up once the limit is reached; a model memory proposal for an unknown sender.
    record.agentic.reset();
    // A limit of zero rules out even the first follow-up, so only the capture and the memory note
    // remain below.
    playbook.autonomy.maxFollowUpsPerConversation = 0;
    model->structuredAnswers.push_back(
        R"({"decision":"reply","reason":"Fine.","remember":"Prefers oak floors."})");
    EXPECT_EQ(run(model), Outcome::reply(model));
    EXPECT_EQ(onlyPlan().actionKeys, (QList<QString>{key(Kind::capture), key(Kind::memory)}));
    EXPECT_EQ(onlyPlan().memoryEntry, "Prefers oak floors.");
    EXPECT_EQ(onlyPlan().source, ResponderActionPlan::Source::structured);
    // A run sends only the capture. The memory note waits until the plan is settled.
    EXPECT_EQ(record.agentic->attempt(key(Kind::memory))->state, State::planned);
}

TEST_F(WorkflowTest, AQuoteIsPlannedFromTheRulesEstimateOnlyForAQuoteRequestOfAnUnknownBuyer) {
    *bench.now = SampleInquiries::now();
    // The sample inquiry brings its own present time, set on the bench's clock above, so the
    // estimate and the run work from the same moment.
    conversation = SampleInquiries::flooringConversation();
    playbook = ResponderPlaybook::sampleFlooringContractor();
    EXPECT_EQ(AgenticWorkflow::rulesAnswer(conversation, playbook, *bench.now), "a nonbinding price range");
    // The model asks for a quote in both rounds, so only the service's handling can make the
    // difference.
    const QString answer = R"({"decision":"reply","reason":"Estimate.","draftQuote":true})";

    for (const char* handling : {"inspection", "quote"}) {
        record = recordWith(conversation, {});
        record.agentic.reset();
        // Handling is the first field; the rest stay empty or false in both rounds.
        bench.actions->discovery = ResponderDiscoveryState{
            QString(handling), std::nullopt, std::nullopt, false, std::nullopt, false, std::nullopt};
        model->structuredAnswers.push_back(answer);
        EXPECT_EQ(run(model), Outcome::reply(model)) << handling;
        const ResponderActionPlan plan = onlyPlan();
        const QString anchor = AgenticWorkflow::latestBuyerMessage(conversation).id;
        QList<QString> expected{key(Kind::capture), key(Kind::followUp, anchor)};
        // A quote takes three steps in this order: the draft, its lines and the link. With
        // "inspection" none of them is planned.
        if (QString(handling) == "quote")
            expected.append({key(Kind::quoteDraft), key(Kind::quoteLines), key(Kind::quoteLink)});
        EXPECT_EQ(plan.actionKeys, expected) << handling;
        EXPECT_EQ(plan.quote.has_value(), QString(handling) == "quote") << handling;
        if (plan.quote) {
            // The estimate is a range, and the draft's lines must add up to its upper end exactly,
            // in cents.
            EXPECT_EQ(FlooringQuoteDraft::total(FlooringQuoteDraft::lines(*plan.quote)),
                      plan.quote->highCents);
            // The run only plans the quote; its draft has not been started.
            EXPECT_EQ(record.agentic->attempt(key(Kind::quoteDraft))->state, State::planned);
        }
    }
}

TEST_F(WorkflowTest, ADeferredCaptureEndsTheRunAndAFailedPlanSaveKeepsNothing) {
    // One transport error for the capture. Whether the service received the write is unknown, so
    // the attempt stays pending, neither done nor failed.
    bench.actions->answers["capture_discovery_request"] = {MCPClientError::transport(-1001)};
    const Outcome deferred = run(nullptr);
    EXPECT_EQ(deferred.kind, Outcome::Kind::deferred);
    EXPECT_EQ(record.agentic->attempt(key(Kind::capture))->state, State::pending);

    AgenticBench broken;
    // Broken before its context is taken, so the run gets the journal that cannot save.
    broken.breakJournal();
    record = recordWith(conversation, {});
    record.agentic.reset();
    const ConversationRecord before = record;
    EXPECT_THROW(
        await(workflow.run(conversation, record, playbook, nullptr, true, allTools, broken.context())),
        AgentStoreError);
    // The plan must reach the disk before the caller's record changes. Otherwise the caller would
    // hold a plan that is lost at the next start.
    EXPECT_EQ(record, before);
    EXPECT_FALSE(broken.journal->conversationRecord(conversation.id));
}

TEST(AgenticWorkflowWithoutActions, StillKeepsInquiriesFromARemoteModel) {
    AgenticBench bench;
    // Without actions there is nothing to plan or capture, but the check of the model's host still
    // applies.
    AgenticWorkflow workflow(nullptr, [] { return AgenticEnvironment{}; });
    auto model = std::make_shared<PlanModel>();
    model->host = QUrl("http://203.0.113.9:11434");
    InboxConversation conversation = sampleConversation();
    ConversationRecord record;
    const Outcome outcome = await(
        workflow.run(conversation, record, ResponderPlaybook(), model, true, allTools, bench.context()));
    EXPECT_EQ(outcome.kind, Outcome::Kind::leaveForOwner);
    EXPECT_TRUE(model->structuredRequests.isEmpty());
    // The same model with its default host passes the check and is handed back for the reply.
    auto local = std::make_shared<PlanModel>();
    EXPECT_EQ(await(workflow.run(conversation, record, ResponderPlaybook(), local, true, allTools,
                                 bench.context())),
              Outcome::reply(local));
    // Neither run created an agentic record.
    EXPECT_FALSE(record.agentic);
}

// ---- settling ------------------------------------------------------------------------------------

class SettleTest : public WorkflowTest {
protected:
    // A plan for m-1 with a done capture and a follow-up left for the owner.
    void planWithOpenFollowUp(State captureState = State::done) {
        // The record is not put into the journal, so finding it there later shows that settling
        // saved it. The minute added at the end sets the time of settling apart from the plan's
        // creation.
        ResponderActionPlan plan = samplePlan(*bench.now, {key(Kind::capture), key(Kind::followUp, "m-1")});
        ActionAttempt capture = plannedAttempt(conversation, Kind::capture);
        capture.state = captureState;
        record = recordWith(
            conversation,
            {capture, plannedAttempt(conversation, Kind::followUp, "m-1", Condition::leftForOwner)}, {plan});
        bench.advance(60);
    }
    // Needs the m-1 follow-up in the record; each test here sets it up first.
    ActionAttempt followUp() const { return *record.agentic->attempt(key(Kind::followUp, "m-1")); }
    bool settled() const { return record.agentic->plans.first().settledAt.has_value(); }
};

TEST_F(SettleTest, AReplyClosesTheOwnersFollowUpOnceTheLeadIsCaptured) {
    // While the capture is still open a reply settles nothing: the record stays equal and is not
    // even saved.
    planWithOpenFollowUp(State::planned);
    const ConversationRecord before = record;
    settle(Settling::replied());
    EXPECT_EQ(record, before);
    EXPECT_FALSE(bench.journal->conversationRecord(conversation.id));

    planWithOpenFollowUp();
    settle(Settling::replied());
    // Skipped, not done: no issue is created, because the reply made it unnecessary.
    EXPECT_EQ(followUp().state, State::skipped);
    EXPECT_EQ(followUp().note, "Not needed: the agent answered.");
    EXPECT_TRUE(settled());
    EXPECT_EQ(record.updatedAt, *bench.now);
    EXPECT_EQ(bench.journal->conversationRecord(conversation.id), record);
    EXPECT_TRUE(bench.actions->writes.isEmpty());

    // Settled and final: nothing is written again.
    bench.journal->removeRecord(conversation.id);
    // A person's turn would normally run the follow-up, but a settled plan is not opened again.
    settle(Settling::needsHuman());
    EXPECT_FALSE(bench.journal->conversationRecord(conversation.id));
}

TEST_F(SettleTest, APersonsTurnRunsTheFollowUp) {
    planWithOpenFollowUp();
    settle(Settling::needsHuman());
    EXPECT_EQ(followUp().state, State::done);
    // The capture was already done, so the follow-up is the only write.
    EXPECT_EQ(bench.actions->writtenTools(), QList<QString>{"create_issue"});
    EXPECT_TRUE(settled());
}

TEST_F(SettleTest, ANewerMessageEndsTheOlderPlansWait) {
    planWithOpenFollowUp();
    // The newest message is now m-2, while the plan still belongs to m-1.
    addBuyerMessage("m-2", 2);
    settle(Settling::modelUnavailable()); // would otherwise leave the follow-up open
    EXPECT_EQ(followUp().state, State::skipped);
    EXPECT_EQ(followUp().note, "A newer message came in before this one was settled.");
    EXPECT_TRUE(settled());
    EXPECT_TRUE(bench.actions->writes.isEmpty());
}

TEST_F(SettleTest, AnUnsettledOutcomeStillRunsWhatAlwaysRuns) {
    planWithOpenFollowUp();
    // The attempt alone is not enough: settling goes through the plan's keys, so the key and the
    // note's text are added to the plan as well.
    record.agentic->actions.append(plannedAttempt(conversation, Kind::memory));
    record.agentic->plans.first().actionKeys.append(key(Kind::memory));
    record.agentic->plans.first().memoryEntry = "Prefers oak.";
    record.agentic->plans.first().actionKeys.prepend("missing|key|1"); // passed over
    // This outcome leaves the owner's follow-up waiting, and one open action keeps the whole plan
    // unsettled.
    settle(Settling::failed(true));
    EXPECT_TRUE(followUp().isOpen());
    EXPECT_FALSE(settled());
    // The memory note waits on no one: it ran (and skipped: the capture had no receipt).
    EXPECT_EQ(record.agentic->attempt(key(Kind::memory))->state, State::skipped);
    // The plan is still open, but the memory note changed, so the record is saved with a new time.
    EXPECT_EQ(record.updatedAt, *bench.now);
    EXPECT_EQ(bench.journal->conversationRecord(conversation.id), record);
}

TEST_F(SettleTest, ADeferralStopsSettlingAndAGuardSkipRunsTheOpenCapture) {
    planWithOpenFollowUp(State::planned);
    // Only one error is queued, so the first settling is deferred and the second gets through.
    bench.actions->answers["capture_discovery_request"] = {MCPClientError::transport(-1001)};
    settle(Settling::skippedByGuard());
    EXPECT_EQ(record.agentic->attempt(key(Kind::capture))->state, State::pending);
    // The deferral ends the settling before the follow-up is reached, so it is not closed while
    // the capture is uncertain.
    EXPECT_TRUE(followUp().isOpen());
    EXPECT_FALSE(settled());
    EXPECT_EQ(bench.journal->conversationRecord(conversation.id), record);

    // The pending capture is tried again first. Once it is done the follow-up can be closed and
    // the plan settled.
    settle(Settling::skippedByGuard());
    EXPECT_EQ(record.agentic->attempt(key(Kind::capture))->state, State::done);
    EXPECT_EQ(followUp().state, State::skipped);
    EXPECT_TRUE(settled());
}

// A default Settling settles nothing. It stands for outcomes that may still change: no model
// available, or a failure marked true. A failure marked false is final, so it sets two of the
// flags.
TEST(AgenticSettling, FromTheHandlersOutcome) {
    using SkipReason = ConversationGuards::SkipReason;
    EXPECT_EQ(AgenticWorkflow::settlingOf(HandleOutcome::replied("a")), Settling::replied());
    EXPECT_EQ(AgenticWorkflow::settlingOf(HandleOutcome::skipped(SkipReason::rateLimited)),
              Settling::skippedByGuard());
    EXPECT_EQ(AgenticWorkflow::settlingOf(HandleOutcome::needsHuman("x")), Settling::needsHuman());
    EXPECT_EQ(AgenticWorkflow::settlingOf(HandleOutcome::modelUnavailable("x")), Settling{});
    EXPECT_EQ(AgenticWorkflow::settlingOf(HandleOutcome::failed("x", true)), Settling{});
    EXPECT_EQ(AgenticWorkflow::settlingOf(HandleOutcome::failed("x", false)), (Settling{false, true, true}));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
