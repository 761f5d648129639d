/*
 * Tests how an inquiry is routed: flooring inquiries go to the rules engine, other conversations
 * to a language model, and what neither can answer becomes a plan that says so. The fixture runs
 * the strategy's coroutine to its end against a scripted model, whose records show whether it was
 * asked at all. Expected flooring plans are built from a direct call to the rules engine, so these
 * tests pin the routing and not the wording of an estimate. The last test covers equality and
 * hashing of plans.
 */
#include "agent/reply/FlooringProseDraft.h"
#include "agent/reply/ReplyStrategy.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <QSet>

namespace orvane::ORVANE_TEST_FILE {

using Answer = test::FakeReplyModel::Answer;

// The parsed value is dereferenced unchecked, so `iso` must be a date the parser accepts.
QDateTime at(const char* iso) {
    return *FlooringDate::parse(QString::fromLatin1(iso));
}

// googletest builds a new fixture for each test, so changes to the playbook or the model do not
// carry over.
class ReplyStrategyTest : public ::testing::Test {
protected:
    // Waits for the coroutine to end, so the references passed in stay valid while it runs. The
    // playbook is read anew on each call, which lets a test change it between two plans.
    ReplyPlan plan(const InboxConversation& conversation, std::shared_ptr<LanguageModelProvider> provider) {
        return test::await(
            strategy.plan(conversation, playbook, std::move(provider), SampleInquiries::now()));
    }
    // Uses the same playbook and the same moment as plan(). If either differed, the expected body
    // could differ from the planned one for reasons that have nothing to do with routing.
    FlooringDecision rulesDecision(const FlooringInquiry& inquiry = SampleInquiries::estimateLVP()) const {
        return *FlooringRulesEngine::evaluate(inquiry, playbook, SampleInquiries::now(), true,
                                              AgentClock::calendar());
    }
    // Neither an availability check nor a request may have happened. The records are not reset
    // between calls, so use this before the first call in a test that is meant to reach the model.
    void expectModelUntouched() const {
        EXPECT_EQ(model->availabilityChecks, 0);
        EXPECT_TRUE(model->requests.isEmpty());
    }

    // Must stay above `strategy`, which is built from its clock: members are initialised in the
    // order they are declared.
    test::HandClock time;
    RulesThenModelStrategy strategy{time.clock};
    std::shared_ptr<test::FakeReplyModel> model = std::make_shared<test::FakeReplyModel>();
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
};

TEST_F(ReplyStrategyTest, AFlooringInquiryIsDecidedByTheRulesWithOrWithoutAModel) {
    const FlooringDecision decision = rulesDecision();
    ASSERT_EQ(decision.rule, FlooringDecision::Rule::estimate);
    const ReplyPlan expected = ReplyPlan::flooring(decision.body, "estimate");
    const InboxConversation conversation = SampleInquiries::flooringConversation();

    EXPECT_EQ(plan(conversation, nullptr), expected);
    EXPECT_EQ(plan(conversation, model), expected);
    expectModelUntouched();

    // Allowed to reword, but the model server is outside the local network: nothing is sent.
    playbook.flooring.letModelPhraseAssumptions = true;
    model->host = QUrl("https://models.example.net");
    // One answer is queued for two calls. The call to the outside host must not take it, or the
    // call after the reset would have nothing to return.
    model->answers = {Answer::text(
        R"({"assumptions":["Area: 450 sq ft.","Subfloor is level and dry.","Demo rates: USD 9 to 14 per sq ft."]})")};
    EXPECT_EQ(plan(conversation, model), expected);
    expectModelUntouched();

    // With no host set the model may be asked, so the queued rewording now arrives. It replaces
    // the assumptions, while the rule's name stays "estimate".
    model->host.reset();
    const ReplyPlan reworded = plan(conversation, model);
    ASSERT_EQ(reworded.kind(), ReplyPlan::Kind::flooring);
    EXPECT_EQ(reworded.rule(), "estimate");
    EXPECT_EQ(reworded.body().estimate()->assumptions,
              QList<QString>(
                  {"Area: 450 sq ft.", "Subfloor is level and dry.", "Demo rates: USD 9 to 14 per sq ft."}));
    // Of the three calls that were given the model, just the last one sent a request.
    EXPECT_EQ(model->requests.size(), 1);
}

TEST_F(ReplyStrategyTest, FlooringInquiriesTheRulesCannotAnswer) {
    InboxConversation unreadable = SampleInquiries::flooringConversation();
    // The conversation still counts as flooring, so it must go to a person and not fall through to
    // the model as a general inquiry.
    unreadable.submission.capabilityRequest.reset();
    ASSERT_TRUE(unreadable.isFlooring());
    const ReplyPlan cannotRead = ReplyPlan::needsHuman(
        "This flooring inquiry uses a version of the contract this computer cannot read.");
    EXPECT_EQ(plan(unreadable, nullptr), cannotRead);
    EXPECT_EQ(plan(unreadable, model), cannotRead);
    expectModelUntouched();

    // Uses a readable inquiry, so the reason given is the switch and not the contract version.
    playbook.flooring.enabled = false;
    EXPECT_EQ(plan(SampleInquiries::flooringConversation(), model),
              ReplyPlan::needsHuman("Flooring answers are turned off in the playbook."));
    expectModelUntouched();
}

TEST_F(ReplyStrategyTest, TheRuleNameTravelsWithTheBody) {
    // A preferred window on a Saturday, when the business offers no visits.
    FlooringInquiry inquiry = SampleInquiries::inspection();
    inquiry.preferredWindows = QList<FlooringInquiry::PreferredWindow>{
        {at("2026-10-17T09:00:00-06:00"), at("2026-10-17T12:00:00-06:00"), "America/Denver"}};
    const FlooringDecision decision = rulesDecision(inquiry);
    ASSERT_EQ(decision.rule, FlooringDecision::Rule::noAvailability);
    EXPECT_EQ(
        plan(SampleInquiries::flooringConversation(inquiry, "c-1", false, SampleInquiries::now()), model),
        ReplyPlan::flooring(decision.body, "no_availability"));
}

TEST_F(ReplyStrategyTest, OtherConversationsGoToTheModel) {
    const InboxConversation conversation = SampleInquiries::genericConversation();
    EXPECT_EQ(plan(conversation, nullptr),
              ReplyPlan::modelUnavailable("No local model is set up for replies."));

    // Answers are used up in this order: the first plan takes the reply, the second the request
    // for a person.
    model->answers = {Answer::text(test::replyJSON("Yes, we take small kitchens. When may we call?")),
                      Answer::text(test::needsHumanJSON("They ask about a kitchen, not floors."))};
    EXPECT_EQ(plan(conversation, model), ReplyPlan::text("Yes, we take small kitchens. When may we call?"));
    EXPECT_EQ(plan(conversation, model), ReplyPlan::needsHuman("They ask about a kitchen, not floors."));

    // The plan passes on the model's own explanation, in its macOS wording, instead of the fixed
    // sentence used when there is no provider.
    model->availability = ModelAvailability::unavailable(
        ModelAvailability::UnavailableReason::serverHasNoModels("http://127.0.0.1:1234"));
    EXPECT_EQ(plan(conversation, model),
              ReplyPlan::modelUnavailable(*model->availability.message(AssistantPlatform::macOS)));
}

// The refusal names the host, so the user can see which setting is meant, and it comes before even
// the availability check.
TEST_F(ReplyStrategyTest, InquiryTextNeverGoesToARemoteModelHost) {
    model->host = QUrl("http://203.0.113.9:11434");
    model->answers = {Answer::text(test::replyJSON("Hello"))};
    const ReplyPlan refused = plan(SampleInquiries::genericConversation(), model);
    ASSERT_EQ(refused.kind(), ReplyPlan::Kind::modelUnavailable);
    EXPECT_TRUE(refused.message().contains("203.0.113.9")) << refused.message().toStdString();
    expectModelUntouched();
}

TEST(ReplyPlanTest, EqualPlansHashAlike) {
    // Answers compare canonically equivalent texts as equal; a set of plans must hold them once.
    const auto declined = [](const QString& reason) {
        return ReplyPlan::flooring(
            FlooringResultBody(FlooringDecline{FlooringDecline::Code::outsideServiceArea, reason}),
            QStringLiteral("outside_service_area"));
    };
    // The same visible text spelled in two ways: é as one code point, and as e followed by a
    // combining accent. A hash over the raw code units would differ, and the set below would then
    // hold both plans.
    const ReplyPlan composed = declined(QStringLiteral("No caf\u00E9 floors here."));
    const ReplyPlan decomposed = declined(QStringLiteral("No cafe\u0301 floors here."));
    ASSERT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed, 7), qHash(decomposed, 7));
    EXPECT_EQ(QSet<ReplyPlan>({composed, decomposed}).size(), 1);
    EXPECT_NE(composed, declined(QStringLiteral("Elsewhere.")));
}

} // namespace orvane::ORVANE_TEST_FILE
