/*
 * Runs the composer on a fake model and a hand-moved clock, so that timeouts and late answers fall
 * at exact moments without a server or real waiting. A test scripts the model's answers, awaits
 * the outcome, then reads the recorded requests to see what was asked and how often. Answers held
 * in a SharedOutcome let a test act while the model is still busy. The later tests cover the
 * rewording of an estimate's assumptions, where a failed or refused attempt must leave the rules'
 * decision exactly as it was.
 */
#include "agent/reply/FlooringProseDraft.h"
#include "agent/reply/InquiryReplyDraft.h"
#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyPrompt.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/agent/responder/OwnAnswerFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

using namespace std::chrono_literals;
using Outcome = ReplyComposer::GenericOutcome;
using Answer = test::FakeReplyModel::Answer;

// A conversation whose transcript is longer than the first attempt's budget.
InboxConversation longConversation() {
    InboxConversation conversation = SampleInquiries::genericConversation();
    // A copy, not a reference, since the list it comes from is cleared on the next line.
    InboxMessage older = conversation.messages.first();
    conversation.messages.clear();
    // Thirty texts of 101 or 102 characters make 3,050, more than the 2,500 of the first attempt
    // and far more than the 1,250 of the second, so both prompts are cut and differ in length.
    for (int i = 0; i < 30; ++i) {
        older.sequence = i + 1;
        older.message = QString("Message %1: ").arg(i) + QString(90, 'w');
        conversation.messages.append(older);
    }
    return conversation;
}

// composer() builds a new composer from the members as they are at the call, so a test has to
// change the playbook or the model before it composes.
class ReplyComposerTest : public ::testing::Test {
protected:
    ReplyComposer composer(AgentClock::Duration limit = ReplyComposer::defaultTimeout) const {
        return ReplyComposer(model, playbook, limit, time.clock);
    }
    Outcome compose(const InboxConversation& conversation = SampleInquiries::genericConversation()) {
        return test::await(composer().composeGeneric(conversation));
    }

    test::HandClock time;
    std::shared_ptr<test::FakeReplyModel> model = std::make_shared<test::FakeReplyModel>();
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
};

TEST_F(ReplyComposerTest, OneModelAnswerBecomesOneOutcome) {
    // Longer than the 200 characters of a failure message that are kept in the outcome, so the
    // "long failure" case shows the cut.
    const QString longMessage(500, 'g');
    struct Case {
        const char* name;
        Answer answer;
        Outcome expected;
        // Set where the expected text ends in a colon and the decoder's own detail follows, which
        // is not pinned here.
        bool textIsPrefix = false;
    };
    // The cases differ in where the answer is stopped: by the provider, the decoder, the clean-up
    // or the gate. In the unclosed think block everything after the tag is dropped, so the reason
    // is an empty reply and the $500 in it is not reported as a price.
    const std::vector<Case> cases{
        {"reply", Answer::text(test::replyJSON("Measurements are free. When may we visit?")),
         Outcome::reply("Measurements are free. When may we visit?")},
        {"asks for a person", Answer::text(test::needsHumanJSON("They want a firm date.")),
         Outcome::needsHuman("They want a firm date.")},
        {"guardrail", Answer::fails(ProviderError::guardrail()),
         Outcome::needsHuman("The model declined to answer this message.")},
        {"busy", Answer::fails(ProviderError::busy()), Outcome::needsHuman("The model failed: busy")},
        {"long failure", Answer::fails(ProviderError::generation(longMessage)),
         Outcome::needsHuman("The model failed: " + QString(200, 'g'))},
        {"cancelled", Answer::fails(ProviderError::cancelled()),
         Outcome::needsHuman("The reply was cancelled.")},
        {"unavailable mid-call",
         Answer::fails(
             ProviderError::unavailable(ModelAvailability::UnavailableReason::serverModelMissing("m"))),
         Outcome::modelUnavailable(ModelAvailability::UnavailableReason::serverModelMissing("m").message())},
        {"schema mismatch", Answer::text(R"({"message":"Hi","needsHuman":"no"})"),
         Outcome::needsHuman("The model failed: The model's JSON did not match the schema: "), true},
        {"unclosed think block", Answer::text(test::replyJSON("<think>I could say $500")),
         Outcome::needsHuman("The model's reply was empty.")},
        {"empty reply", Answer::text(test::replyJSON("")),
         Outcome::needsHuman("The model's reply was empty.")},
        {"amount not in the instructions", Answer::text(test::replyJSON("A kitchen floor is about $2,400.")),
         Outcome::needsHuman(
             "The reply states \u201C$2,400\u201D, which neither the business instructions nor the "
             "conversation give. Add it to the instructions if the agent may say it.")},
        {"forbidden promise", Answer::text(test::replyJSON("Your visit is booked for Monday.")),
         Outcome::needsHuman("The reply mentions \u201Cis booked\u201D, which the playbook forbids.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps its requests from one case to the next, so they are cleared to make the
        // count below apply to this case alone.
        model->requests.clear();
        model->answers = {c.answer};
        const Outcome outcome = compose();
        EXPECT_EQ(outcome.kind, c.expected.kind);
        if (c.textIsPrefix)
            EXPECT_TRUE(outcome.text.startsWith(c.expected.text)) << outcome.text.toStdString();
        else
            EXPECT_EQ(outcome.text, c.expected.text);
        // One request even when the model fails: being busy, a generation error or a bad schema
        // does not lead to a second attempt.
        ASSERT_EQ(model->requests.size(), 1);
        EXPECT_EQ(model->requests[0].schema.name, "InquiryReplyDraft");
        EXPECT_EQ(model->requests[0].settings, (GenerationSettings{0.0, 600}));
    }
    // Read after the loop, this is the request of the last case. The prompt does not depend on the
    // scripted answer, so one comparison is enough.
    EXPECT_EQ(model->requests[0].instructions, ReplyPrompt::instructionsFor(playbook));
    EXPECT_EQ(model->requests[0].prompt, ReplyPrompt::promptFor(SampleInquiries::genericConversation(),
                                                                ReplyPrompt::conversationBudget));
}

TEST_F(ReplyComposerTest, AnUnavailableModelIsNotAsked) {
    // The reason given to the customer's side of the outcome is the availability's own message, so
    // the expected text is built from the same object and not typed out.
    model->availability = ModelAvailability::unavailable(
        ModelAvailability::UnavailableReason::ollamaUnreachable("http://localhost:11434"));
    EXPECT_EQ(compose(),
              Outcome::modelUnavailable(model->availability.message(AssistantPlatform::macOS).value()));
    // The model's state is asked for once, and the missing server is reported without trying a
    // chat call.
    EXPECT_EQ(model->availabilityChecks, 1);
    EXPECT_TRUE(model->requests.isEmpty());
}

TEST_F(ReplyComposerTest, ARemoteHostGetsNoRequestAtAll) {
    model->host = QUrl("http://models.example.com:11434");
    model->answers = {Answer::text(test::replyJSON("Hello"))};
    const Outcome outcome = compose();
    EXPECT_EQ(outcome.kind, Outcome::Kind::modelUnavailable);
    EXPECT_TRUE(outcome.text.contains("models.example.com")) << outcome.text.toStdString();
    // The host is judged before anything is sent. Even the availability check would be a request
    // to the remote machine, so it must not run either.
    EXPECT_EQ(model->availabilityChecks, 0);
    EXPECT_TRUE(model->requests.isEmpty());

    // A model server on this computer's network is asked as usual.
    model->host = QUrl("http://192.168.1.20:11434");
    // No new answer is scripted: the refused call took none, so "Hello" is still there for this
    // one.
    EXPECT_EQ(compose(), Outcome::reply("Hello"));
}

// The composer's own judgement takes the agent's earlier answers as its words, not the
// business's: a figure only such an answer stated is held, one the playbook states goes out, and
// the same message written by a person of the business grounds it.
TEST_F(ReplyComposerTest, TheAgentsEarlierAnswerGroundsNothing) {
    // The $4 price now stands in the instructions, while $2.95 will appear only in the earlier
    // message.
    playbook.instructions += u" Oak plank is $4 per sq ft."_s;
    InboxConversation conversation = SampleInquiries::genericConversation();
    const InboxMessage earlier =
        test::ownAnswer(u"Laminate runs $2.95 per sq ft, oak plank $4 per sq ft."_s, SampleInquiries::now())
            .message;
    // The message is part of the conversation in each case. What changes is whether it is also
    // passed as one of the agent's own answers.
    conversation.messages.append(earlier);
    struct Case {
        QString reply;
        bool ownAnswer;
        bool sent;
    };
    // $2.95 has the earlier message as its sole source, so it is held when the agent wrote that
    // message and goes out when a person did. $4 is in the instructions too, so it goes out
    // although the agent said it before.
    const Case cases[] = {
        {u"As we said, laminate is $2.95 per sq ft."_s, true, false},
        {u"As we said, laminate is $2.95 per sq ft."_s, false, true},
        {u"Oak plank is $4 per sq ft."_s, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString() +
                     (c.ownAnswer ? " after the agent's answer" : " after a person's"));
        model->answers = {Answer::text(test::replyJSON(c.reply))};
        const Outcome outcome = test::await(composer().composeGeneric(
            conversation, {}, c.ownAnswer ? QList<InboxMessage>{earlier} : QList<InboxMessage>{}));
        EXPECT_EQ(outcome.kind, c.sent ? Outcome::Kind::reply : Outcome::Kind::needsHuman)
            << outcome.text.toStdString();
        // The reason must quote the figure, which shows that the reply was held for its price and
        // not for something else.
        if (!c.sent) {
            EXPECT_TRUE(outcome.text.contains(u"2.95"_s)) << outcome.text.toStdString();
        }
    }
}

TEST_F(ReplyComposerTest, AContextOverflowIsRetriedOnceWithHalfTheTranscript) {
    const InboxConversation conversation = longConversation();
    struct Case {
        const char* name;
        Answer second;
        Outcome expected;
    };
    const std::vector<Case> cases{
        {"then a draft", Answer::text(test::replyJSON("Thanks, we will call.")),
         Outcome::reply("Thanks, we will call.")},
        {"twice", Answer::fails(ProviderError::contextWindowExceeded()),
         Outcome::needsHuman("The conversation is too long for the model.")},
        {"then a guardrail", Answer::fails(ProviderError::guardrail()),
         Outcome::needsHuman("The model declined to answer this message.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->requests.clear();
        model->availabilityChecks = 0;
        // The third answer is bait: a second retry would turn the outcome into the reply "never
        // asked" and the request count into three.
        model->answers = {Answer::fails(ProviderError::contextWindowExceeded()), c.second,
                          Answer::text(test::replyJSON("never asked"))};
        EXPECT_EQ(compose(conversation), c.expected);
        ASSERT_EQ(model->requests.size(), 2);
        // The retry goes straight to the model; availability is checked once for the whole reply,
        // not for each attempt.
        EXPECT_EQ(model->availabilityChecks, 1);
        EXPECT_EQ(model->requests[1].instructions, model->requests[0].instructions);
        // The transcript budget is halved from 2,500 to 1,250 while the instructions stay the
        // same, so the business's rules are not what gets shortened.
        EXPECT_EQ(model->requests[0].prompt, ReplyPrompt::promptFor(conversation, 2500));
        EXPECT_EQ(model->requests[1].prompt, ReplyPrompt::promptFor(conversation, 1250));
        EXPECT_LT(model->requests[1].prompt.size(), model->requests[0].prompt.size());
    }
}

TEST_F(ReplyComposerTest, AModelThatNeverAnswersIsCutOffAtTheLimit) {
    SharedOutcome<QString> late;
    model->answers = {Answer::heldBy(late)};
    auto pending = test::watch(composer().composeGeneric(SampleInquiries::genericConversation()));
    // Starting the reply is enough for the request to reach the fake, with no event loop in
    // between, so its token can be taken right away.
    ASSERT_EQ(model->requests.size(), 1);
    const CancellationToken request = model->requests[0].cancel;

    // One millisecond short of 90 s nothing may have happened yet; the next millisecond reaches
    // the limit exactly and must end the reply.
    time.advance(89'999ms);
    // held: the model's answer is kept back by the test and the clock is the test's
    EXPECT_FALSE(pending.done());
    EXPECT_FALSE(request.isCancelled());
    time.advance(1ms);
    // The provider ignores its token, yet the outcome comes at the limit and the request is stopped.
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(pending.value(), Outcome::needsHuman("The model did not answer within 90 seconds."));
    EXPECT_TRUE(request.isCancelled());
    // A timer left armed after the outcome would still be counted here.
    EXPECT_EQ(time.hand->pendingCount(), 0);

    // A late answer is dropped.
    late.setValue(test::replyJSON("Too late."));
    // The outcome was settled at the limit, so a well-formed reply that comes afterwards must not
    // overwrite it.
    EXPECT_EQ(pending.value(), Outcome::needsHuman("The model did not answer within 90 seconds."));
}

TEST_F(ReplyComposerTest, TheLimitIsStatedInWholeSecondsAndDisarmedByAnAnswer) {
    SharedOutcome<QString> held;
    model->answers = {Answer::heldBy(held)};
    // The limit is 2.9 s and the message says 2 seconds: the fraction is cut off, not rounded up
    // to 3.
    auto cut = test::watch(composer(2900ms).composeGeneric(SampleInquiries::genericConversation()));
    time.advance(2900ms);
    ASSERT_TRUE(cut.done());
    EXPECT_EQ(cut.value(), Outcome::needsHuman("The model did not answer within 2 seconds."));

    // The first request is still held at this point, so this also shows that an abandoned call
    // does not disturb the next one.
    SharedOutcome<QString> answered;
    model->answers = {Answer::heldBy(answered)};
    auto pending = test::watch(composer().composeGeneric(SampleInquiries::genericConversation()));
    time.advance(30s);
    answered.setValue(test::replyJSON("Happy to help."));
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(pending.value(), Outcome::reply("Happy to help."));
    // The answer came at 30 s of 90, so the timer was still armed and had to be removed by the
    // answer itself.
    EXPECT_EQ(time.hand->pendingCount(), 0);
    // The abandoned request ends, so nothing of it is left behind.
    held.setValue(test::replyJSON("Too late."));
}

TEST_F(ReplyComposerTest, CancellingEndsTheReplyAtOnce) {
    SharedOutcome<QString> never;
    model->answers = {Answer::heldBy(never)};
    CancellationSource stop;
    auto pending =
        test::watch(composer().composeGeneric(SampleInquiries::genericConversation(), stop.token()));
    // held: the model's answer is kept back by the test
    ASSERT_FALSE(pending.done());
    // Cancelling settles the outcome inside this call; the clock is not moved and the model has
    // still not answered.
    stop.cancel();
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(pending.value(), Outcome::needsHuman("The reply was cancelled."));
    // The caller's cancellation has to travel on to the token the provider was given, or the model
    // would go on working for nobody.
    EXPECT_TRUE(model->requests[0].cancel.isCancelled());
    EXPECT_EQ(time.hand->pendingCount(), 0);
    // Settles the held answer, so the abandoned request can finish before the test ends.
    never.setError(std::make_exception_ptr(ProviderError::cancelled()));
}

// Starts from a real decision of the rules engine, so the rewording is tested on assumptions the
// rules actually write. The switch in the playbook must be on, as the composer asks no model
// without it.
class RewordingTest : public ReplyComposerTest {
protected:
    RewordingTest() {
        playbook.flooring.letModelPhraseAssumptions = true;
        const QDateTime now = SampleInquiries::now();
        decision = *FlooringRulesEngine::evaluate(SampleInquiries::estimateLVP(), playbook, now, true,
                                                  AgentClock::calendar());
    }
    // The date can be set apart from the one the decision was made on, which lets a test reword an
    // estimate that has expired since.
    FlooringDecision phrase(const FlooringDecision& given, QDateTime now = SampleInquiries::now()) {
        return test::await(composer().phraseFlooringProse(given, SampleInquiries::estimateLVP(), now));
    }
    // Encodes through the draft type itself, so the fake's answer has the shape the composer
    // decodes.
    QString prose(const QStringList& sentences) {
        return QString::fromUtf8(OrvaneCoding::encode(FlooringProseDraft{sentences}));
    }

    FlooringDecision decision;
};

TEST_F(RewordingTest, AnAcceptedRewordingReplacesOnlyTheAssumptions) {
    // Pins the rules' sentences first. The scripted rewording below has to repeat their figures
    // (450, none, then 9 and 14) in the same places, and would be refused if they changed.
    ASSERT_EQ(decision.body.estimate()->assumptions,
              QList<QString>({"450 square feet supplied by customer", "Level and dry subfloor",
                              "Fictional demo rates of USD 9 to 14 per square foot"}));
    // The second sentence has leading spaces and a line break on purpose; it is expected back
    // trimmed and on one line.
    model->answers = {Answer::text(
        prose({"You told us the area is 450 square feet.", "  We assume the subfloor is\nlevel and dry.",
               "These are made-up demo rates of USD 9 to 14 for each square foot."}))};
    const FlooringDecision reworded = phrase(decision);
    ASSERT_EQ(model->requests.size(), 1);
    EXPECT_EQ(model->requests[0].schema.name, "FlooringProseDraft");
    EXPECT_EQ(model->requests[0].prompt,
              "Assumptions:\n- 450 square feet supplied by customer\n- Level and dry "
              "subfloor\n- Fictional demo rates of USD 9 to 14 per square foot");
    EXPECT_TRUE(model->requests[0].instructions.startsWith("Reword each assumption of a flooring estimate"));

    // Built as a copy of the original with new assumptions, so comparing whole bodies also catches
    // a change to a price, a date or another field.
    FlooringEstimate expected = *decision.body.estimate();
    expected.assumptions = {"You told us the area is 450 square feet.",
                            "We assume the subfloor is level and dry.",
                            "These are made-up demo rates of USD 9 to 14 for each square foot."};
    EXPECT_EQ(reworded.body, FlooringResultBody(expected));
    EXPECT_EQ(reworded.rule, decision.rule);
    EXPECT_EQ(reworded.downgraded, decision.downgraded);
}

TEST_F(RewordingTest, TheDecisionStaysAsItWasWhenTheModelCannotHelp) {
    // One sentence for each of the three assumptions, with the figures kept, so the cases using it
    // fail for another reason than the wording.
    const QString good = prose(
        {"Area of 450 sq ft.", "Subfloor is level and dry.", "Demo rates: USD 9 to 14 per square foot."});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QDateTime now;
        // Zero means the composer gave up before asking the model, one that it asked and then
        // discarded the answer.
        int requests;
    };
    const QDateTime now = SampleInquiries::now();
    const std::vector<Case> cases{
        {"rewording not allowed", [&] { playbook.flooring.letModelPhraseAssumptions = false; }, now, 0},
        {"unavailable",
         [&] {
             model->availability =
                 ModelAvailability::unavailable(ModelAvailability::UnavailableReason::modelNotReady());
         },
         now, 0},
        {"remote host", [&] { model->host = QUrl("https://api.models.example"); }, now, 0},
        {"model fails", [&] { model->answers = {Answer::fails(ProviderError::busy())}; }, now, 1},
        {"one sentence short",
         [&] { model->answers = {Answer::text(prose({"Subfloor is level and dry."}))}; }, now, 1},
        {"figures changed",
         [&] {
             model->answers = {Answer::text(prose({"Subfloor is level.", "Demo rates of USD 9 to 15."}))};
         },
         now, 1},
        // Passes every check of its own, but the validator refuses an estimate that expired.
        {"validator refuses", [&] { model->answers = {Answer::text(good)}; },
         decision.body.estimate()->validUntil, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a case may have changed is put back before arrange() runs; without this the
        // first case would leave rewording switched off for the rest.
        playbook.flooring.letModelPhraseAssumptions = true;
        model->availability = ModelAvailability::available();
        model->host.reset();
        model->answers.clear();
        model->requests.clear();
        c.arrange();
        // The whole decision is compared, as a failed rewording gives no error: the caller simply
        // gets the rules' own words back.
        EXPECT_EQ(phrase(decision, c.now), decision);
        EXPECT_EQ(model->requests.size(), c.requests);
    }

    // Bodies other than an estimate are never reworded.
    model->requests.clear();
    model->answers = {Answer::text(good)};
    // A decline has no assumptions to reword. A usable answer is scripted all the same, so the
    // untouched result comes from not asking the model.
    const FlooringDecision declined{FlooringDecline{FlooringDecline::Code::outsideServiceArea, "Not here."},
                                    FlooringDecision::Rule::outsideServiceArea, false};
    EXPECT_EQ(phrase(declined), declined);
    EXPECT_TRUE(model->requests.isEmpty());
}

TEST_F(RewordingTest, RewordingRules) {
    struct Case {
        const char* name;
        QStringList given;
        QStringList reworded;
        bool accepted;
    };
    // The opening text is 24 characters long, so 216 more make exactly 240, the longest sentence
    // accepted; one further "x" makes 241 and is refused.
    const QString at240 = "Price assumes 120 sq ft " + QString(240 - 24, 'x');
    // Sentences are compared pair by pair, so swapping two of them moves 120 to the wrong place
    // and fails. Whitespace is evened out first, which makes "A floor." and "A  floor." the same
    // sentence twice. One refused sentence refuses the whole list.
    const std::vector<Case> cases{
        {"wording changes", {"Price assumes 120 sq ft"}, {"We assumed about 120 square feet"}, true},
        {"number in words",
         {"Price assumes 120 sq ft"},
         {"We assumed one hundred twenty square feet"},
         false},
        {"number moved", {"Price assumes 120 sq ft", "Two rooms"}, {"Two rooms", "120 sq ft priced"}, false},
        {"numbers reordered", {"From 9 to 14 dollars"}, {"From 9 to 14 dollars, no more"}, true},
        // The gate reads a lone "from 9" beside a price as a price the rules never gave.
        {"price split from its range", {"From 9 to 14 dollars"}, {"14 dollars at most, from 9"}, false},
        // The amount is now 9 dollars, where the rules said 14.
        {"currency moved to another number", {"From 9 to 14 dollars"}, {"14 down to 9 dollars"}, false},
        {"area made money", {"450 square feet supplied"}, {"450 dollars supplied"}, false},
        {"one more", {"Level floor"}, {"Level floor.", "Extra."}, false},
        {"one fewer", {"Level floor", "Dry floor"}, {"Level floor."}, false},
        {"identical sentences", {"Level floor", "Dry floor"}, {"A floor.", "A  floor."}, false},
        {"dollar added", {"Rates of 9 to 14 per sq ft"}, {"Rates of $9 to $14 per sq ft"}, false},
        {"dollar kept", {"Rates of $9 to $14"}, {"From $9 up to $14"}, true},
        {"at 240 code units", {"Price assumes 120 sq ft"}, {at240}, true},
        {"241 code units", {"Price assumes 120 sq ft"}, {at240 + "x"}, false},
        {"link added", {"See the guide"}, {"See https://guide.example.com"}, false},
        {"forbidden promise", {"Level floor"}, {"We guarantee a level floor"}, false},
        {"blank sentence", {"Level floor"}, {" \t "}, false},
        {"markdown fence", {"Level floor"}, {"```"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls the check directly, with no model or clock involved. An empty result means
        // refused, and the composer then keeps the rules' sentences.
        const auto accepted = ReplyComposer::acceptedRewording(c.given, c.reworded, playbook);
        EXPECT_EQ(accepted.has_value(), c.accepted);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
