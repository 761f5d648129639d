/*
 * Runs a whole responder until its planner waits on a model answer, stops it in one of five ways,
 * and checks that the model turn is cancelled and that the late answer leads to no write and no
 * send. The first poll brings one event, and handling it ends in a structured request that the
 * model holds. Control then returns to the test, which has to stop the responder before it
 * releases the answer.
 */
#include "agent/actions/AgenticWorkflow.h"
#include "agent/responder/AgentResponder.h"
#include "tests/agent/actions/FakeResponderActions.h"
#include "tests/agent/responder/ResponderFixture.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

// A model that plans in one structured answer, held until the test gives it.
class HeldPlanModel : public ScriptedModel {
public:
    HeldPlanModel()
        : ScriptedModel(LanguageModelProviderID::ollama) {
        // An outcome without a value: the structured request waits on it until the test calls
        // setValue.
        heldAnswer = SpeechOutcome<QString>();
    }
    // With no tool calling, the plan is asked for as one structured answer and shows up in
    // structuredRequests, the list the test waits on.
    QCoro::Task<std::optional<bool>> supportsTools() override { co_return false; }
    QCoro::Task<std::optional<QString>> resolvedModelName() override { co_return u"llama3"_s; }
};

// The responder with its agentic workflow, one inquiry event, and a model that takes its time.
struct AgenticResponder {
    // Declared first and so destroyed last, because the responder works with the clock, transport
    // and journal that come from it.
    ResponderFixture f;
    std::shared_ptr<FakeResponderActions> actions = std::make_shared<FakeResponderActions>();
    std::shared_ptr<HeldPlanModel> model = std::make_shared<HeldPlanModel>();
    std::shared_ptr<AgentResponder> responder;
    int polls = 0;

    // The transport callbacks capture this, so the object has to stay where it was built and must
    // not be copied or moved.
    AgenticResponder() {
        f.configuration->setMonitoredProfiles({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
        f.transport->onHandshake = [] {
            AgentHandshake h;
            h.protocolVersion = u"2025-06-18"_s;
            // A handshake that lacks a needed tool can stop the run before it polls, so the set is
            // given in full.
            h.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s,
                       u"send_inquiry_message"_s,      u"reply_discovery_request"_s,
                       u"capture_discovery_request"_s, u"create_issue"_s};
            h.supportsEvents = true;
            return h;
        };
        f.transport->onSubscribe = [this](const MCPSubscribeRequest&) {
            MCPSubscription s;
            // Numbered by the subscribe calls so far, which keeps the ids of the two event kinds
            // apart.
            s.id = u"sub-"_s + QString::number(f.transport->subscribes.size());
            s.refreshBefore = f.clock->current.addSecs(3600);
            return s;
        };
        f.transport->onList = [](const ListInquiryConversationsArguments&) {
            return InboxConversationPage{};
        };
        f.transport->onRead = [](const QString& id) { return buyerConversation(id); };
        f.transport->onSend = [](const SendInquiryMessageArguments& a) {
            InboxConversation c = buyerConversation(a.conversationId);
            c.messages.append(
                businessMessage(a.clientMessageId, InboxMessage::State::visible, c.sequence + 1));
            return c;
        };
        // A little real time for each poll, so that the empty answers after the first do not come
        // back to back.
        f.transport->pollDelayMs = 5;
        f.transport->onPoll = [this](const MCPPollRequest&) {
            MCPPollResult r;
            // The event comes once, so no second conversation starts while the first is held.
            if (++polls == 1) {
                AgentInboxEvent e;
                e.eventId = u"e1"_s;
                e.name = AgentInboxEventName::messageReceived;
                e.data.conversationId = u"conv-1"_s;
                e.data.profileId = u"form-1"_s;
                e.data.sequence = 1;
                r.events = {e};
            }
            r.refreshBefore = f.clock->current.addSecs(3600);
            return r;
        };
        actions->members = {{u"u-1"_s, u"Me"_s, std::nullopt, true}};
        AgentResponderDependencies deps = f.deps();
        // Captures a copy of the pointer and not this, so the provider keeps the model alive by
        // itself.
        deps.provider = [model = model]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> {
            co_return model;
        };
        deps.agentic = std::make_shared<AgenticWorkflow>(actions, [] { return AgenticEnvironment{}; });
        responder = std::make_shared<AgentResponder>(std::move(deps));
    }
    // The stop comes first, and then the event loop runs for a moment so that cancelled work can
    // unwind while the members still exist.
    ~AgenticResponder() {
        responder->stop();
        QTest::qWait(5);
    }
};

// Every way the person or the system stops the agent ends the agentic work in flight.
TEST(AgentResponderStopTest, EveryStopAbortsThePlannersModelTurnAndNothingIsWrittenAfter) {
    struct Case {
        const char* name;
        std::function<void(AgentResponder&)> stop;
    };
    const QList<Case> cases{
        {"pause", [](AgentResponder& r) { r.pause(AgentPauseReason::user); }},
        {"offline", [](AgentResponder& r) { r.pause(AgentPauseReason::offline); }},
        {"sign-out", [](AgentResponder& r) { r.pause(AgentPauseReason::signedOut); }},
        {"sleep", [](AgentResponder& r) { r.pause(AgentPauseReason::systemSleep); }},
        {"stop or disconnect", [](AgentResponder& r) { r.stop(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AgenticResponder agent;
        agent.responder->start();
        // The stop must land while the planner waits. Without this request there is no turn to
        // abort, and first() below would read an empty list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !agent.model->structuredRequests.isEmpty(); }, 5000));

        row.stop(*agent.responder);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return agent.model->structuredRequests.first().cancel.isCancelled(); }, 500));
        // The answer comes late: no capture, no reply.
        agent.model->heldAnswer->setValue(R"({"decision":"reply","reason":"Fine."})");
        // quiet: time for what must not happen
        QTest::qWait(30);
        EXPECT_TRUE(agent.actions->writes.isEmpty());
        EXPECT_TRUE(agent.f.transport->sends.isEmpty());
        // A pause ends the loop just as a stop does; it does not leave it resting.
        EXPECT_FALSE(agent.responder->hasLoop());
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
