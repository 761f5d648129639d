/*
 * Checks how ResponderActionExecutor::prepareArguments turns a planned write into ready arguments,
 * or into a skip, a wait or a failure with its reason. The tests change the fixture's plan,
 * playbook, conversation or the actions held by the bench, hand in earlier attempts as the record,
 * and compare the Prep that comes back. Changes last until the end of a test, so a later
 * expectation often depends on the lines before it.
 */
#include "agent/actions/ResponderActionExecutor.h"
#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "tests/agent/actions/AgenticTestSupport.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Kind = ActionAttempt::Kind;
using State = ActionAttempt::State;
using Prep = ArgumentsPreparation;

class WriteActionsTest : public ::testing::Test {
protected:
    AgenticBench bench;
    InboxConversation conversation = sampleConversation();
    ResponderPlaybook playbook;
    ResponderActionPlan plan = samplePlan(QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::UTC));

    // Prepares one attempt of `kind` and waits for the result. The executor is made anew for each
    // call, while the bench, plan, playbook and conversation carry over. The attempt itself goes
    // last into `others`, so the record holds it beside the earlier ones.
    Prep prepare(Kind kind, QList<ActionAttempt> others = {}, QString discriminator = "1") {
        ResponderActionExecutor executor(bench.actions, AgenticEnvironment{std::nullopt, {}, "Orvane agent"},
                                         bench.context(), std::make_shared<AgenticNotices>());
        const ActionAttempt attempt = plannedAttempt(conversation, kind, discriminator);
        others.append(attempt);
        return await(executor.prepareArguments(attempt, plan, conversation, recordWith(conversation, others),
                                               playbook));
    }
    // A capture attempt as an earlier step of the record. Only a done one gets a receipt, so
    // `details` has no effect in any other state.
    ActionAttempt capture(QMap<QString, QString> details, State state = State::done) {
        ActionAttempt attempt = plannedAttempt(conversation, Kind::capture);
        attempt.state = state;
        if (state == State::done)
            attempt.receipt =
                ActionReceipt{"inquiry", "inq-1", std::nullopt, std::nullopt, std::nullopt, details};
        return attempt;
    }
    // An earlier step that succeeded. Its receipt's id is where the quote steps take their invoice
    // from, so it has to match a key in bench.actions->invoices where the invoice is read.
    ActionAttempt done(Kind kind, QString id = "inv-1") {
        ActionAttempt attempt = plannedAttempt(conversation, kind);
        attempt.state = State::done;
        attempt.receipt = ActionReceipt{"invoice", id, std::nullopt, std::nullopt, std::nullopt, {}};
        return attempt;
    }
    // The receipt of a capture that created both the deal and the contact, which lets the
    // dependent writes go ahead. The two ids are expected back in the arguments of the quote
    // draft.
    const QMap<QString, QString> newDeal{{"captureStatus", "saved"},
                                         {"dealCreated", "true"},
                                         {"contactCreated", "true"},
                                         {"dealId", "deal-1"},
                                         {"contactId", "ct-1"}};
};

TEST_F(WriteActionsTest, FollowUpTitleTeamAndDescription) {
    // Two lines on purpose: each has to get its own "> " in the description, so that no part of
    // the unverified text stands outside the quotation.
    plan.followUpSuggestion = "Call back\nBring samples";
    // A single team is taken without being chosen in the playbook, and it is named by its key
    // "FLR", not by its id "t1".
    bench.actions->teams = {{"t1", "FLR", "Floors"}};
    Prep prep = prepare(Kind::followUp, {}, "m-1");
    ASSERT_EQ(prep.kind, Prep::Kind::ready);
    EXPECT_EQ(prep.arguments.value("title"), JSONValue("Reply to Jordan Sample — Estimate form"));
    EXPECT_EQ(prep.arguments.value("team"), JSONValue("FLR"));
    EXPECT_EQ(prep.arguments.value("assignee"), JSONValue("me"));
    // The due date is 86400 seconds, one day, after the plan was made: from 2 March 2026, 16:00
    // UTC, to 3 March. left(10) keeps the date and drops the time.
    EXPECT_EQ(prep.arguments.value("dueDate"),
              JSONValue(ResponderActionExecutor::isoText(plan.createdAt.addSecs(86400)).left(10)));
    EXPECT_EQ(
        prep.arguments.value("descriptionMd"),
        JSONValue(
            "Created automatically by Orvane agent from an inquiry on “Estimate form”: [open the inquiry]"
            "(/settings/discovery?inquiry=req-12345678-abcd).\n\n"
            "Suggested by the local model (unverified):\n> Call back\n> Bring samples\n\n"
            "Buyer's words (unverified):\n> Can you come Tuesday ? Thanks"));

    // With two teams the executor does not guess: the follow-up is skipped until the playbook
    // names one by its key.
    bench.actions->teams.append(ResponderTeam{"t2", "OPS", "Office"});
    EXPECT_EQ(
        prepare(Kind::followUp, {}, "m-1"),
        Prep::skip("Several teams and none chosen for follow-ups (Settings › Local agent › Playbook)."));
    playbook.autonomy.followUpTeamKey = QString("OPS");
    EXPECT_EQ(prepare(Kind::followUp, {}, "m-1").arguments.value("team"), JSONValue("OPS"));

    // No team at all: no "team" member. A second follow-up after a done one follows up; a
    // nameless buyer and a form without letters get the fallbacks.
    playbook.autonomy.followUpTeamKey.reset();
    bench.actions->teams.clear();
    conversation.submission.buyer.name.reset();
    conversation.profileName = "### **";
    // The discriminator "submission" sets this earlier follow-up apart from the "m-1" being
    // prepared.
    ActionAttempt first = plannedAttempt(conversation, Kind::followUp, "submission");
    first.state = State::done;
    prep = prepare(Kind::followUp, {first}, "m-1");
    EXPECT_FALSE(prep.arguments.value("team"));
    EXPECT_EQ(prep.arguments.value("title"), JSONValue("Follow up with the customer — the lead form"));
}

TEST_F(WriteActionsTest, DependentWritesWaitForTheCaptureAndLeaveKnownCustomersToAPerson) {
    plan.memoryEntry = "Prefers oak";
    // Each row gives the earlier attempts, then the result expected for the quote draft and the
    // one for the memory entry. A capture still planned makes both wait; an absent or failed one,
    // or one that matched a known customer, ends in a skip, each with its own wording.
    const std::vector<std::tuple<const char*, QList<ActionAttempt>, Prep, Prep>> cases = {
        {"no capture",
         {},
         Prep::skip("The lead was not captured, so no quote was prepared."),
         Prep::skip("The lead was not captured.")},
        {"capture planned",
         {capture({}, State::planned)},
         Prep::wait("Waiting for the capture."),
         Prep::wait("Waiting for the capture.")},
        {"capture failed",
         {capture({}, State::failed)},
         Prep::skip("The lead was not captured, so no quote was prepared."),
         Prep::skip("The lead was not captured.")},
        {"known customer",
         {capture({{"captureStatus", "saved"},
                   {"dealCreated", "false"},
                   {"contactCreated", "false"},
                   {"contactId", "c"}})},
         Prep::skip(
             "The capture did not start a new deal, so no quote was prepared (a known customer's deals are a "
             "person's)."),
         Prep::skip("The buyer matched a contact Orvane already had, so nothing was written to a client's "
                    "memory from "
                    "this form.")},
    };
    for (const auto& [name, others, quote, memory] : cases) {
        EXPECT_EQ(prepare(Kind::quoteDraft, others), quote) << name;
        EXPECT_EQ(prepare(Kind::memory, others), memory) << name;
    }

    const Prep draft = prepare(Kind::quoteDraft, {capture(newDeal)});
    ASSERT_EQ(draft.kind, Prep::Kind::ready);
    EXPECT_EQ(draft.arguments.value("sourceId"), JSONValue("deal-1"));
    EXPECT_EQ(draft.arguments.value("contactId"), JSONValue("ct-1"));

    // The contact exists but its company is empty. Client memory belongs to a company, so the
    // entry has nowhere to go until the contact gets "co-1" below.
    bench.actions->contactDetails["ct-1"] = {"ct-1", std::nullopt, {}};
    EXPECT_EQ(
        prepare(Kind::memory, {capture(newDeal)}),
        Prep::skip("The new contact has no company in Orvane, so there is no client memory to add to."));
    bench.actions->contactDetails["ct-1"] = {"ct-1", QString("co-1"), {}};
    bench.advance(5 * 86400); // the entry carries the plan's date, not today's
    const Prep memory = prepare(Kind::memory, {capture(newDeal)});
    EXPECT_EQ(memory.arguments.value("entry"),
              JSONValue("From inquiry " + ResponderActionExecutor::isoText(plan.createdAt).left(10) +
                        " (buyer-provided, unverified): Prefers oak"));
    // The reference keeps the first eight characters of the inquiry's id: "req-12345678-abcd"
    // becomes "req-1234".
    EXPECT_EQ(memory.arguments.value("sourceRef"), JSONValue("Inquiry req-1234"));
    EXPECT_EQ(memory.arguments.value("companyId"), JSONValue("co-1"));
}

TEST_F(WriteActionsTest, QuoteLinesCarryTheRevisionAndLinesThatTotalTheEstimate) {
    // The numbers agree with each other, 100 times 800 being 80000, so the lines can total the
    // estimate until highCents is changed below.
    plan.quote =
        FlooringQuoteDraft::Basis{FlooringInquiry::Material::tile, 100, 800, 0, 80000, plan.createdAt};
    EXPECT_EQ(prepare(Kind::quoteLines, {}), Prep::skip("No quote draft was prepared."));
    // The 4 is the invoice's current revision. It must come back as expectedRevision, which ties
    // the write to the state that was read.
    bench.actions->invoices["inv-1"] = {"inv-1", "quote", 4, JSONValue::makeObject({{"title", "Q"}}), true};
    const Prep lines = prepare(Kind::quoteLines, {done(Kind::quoteDraft)});
    ASSERT_EQ(lines.kind, Prep::Kind::ready);
    EXPECT_EQ(lines.arguments.value("invoiceId"), JSONValue("inv-1"));
    EXPECT_EQ(lines.arguments.value("expectedRevision"), JSONValue(4));
    EXPECT_EQ(lines.arguments.value("document")->value("lineItems"),
              JSONValue(FlooringQuoteDraft::lines(*plan.quote)));

    // A quote that has left the draft state is not overwritten, even though its lines would still
    // be right.
    bench.actions->invoices["inv-1"].isDraft = false;
    EXPECT_EQ(prepare(Kind::quoteLines, {done(Kind::quoteDraft)}),
              Prep::skip("The quote is no longer a draft; it was left as it is."));
    // Back to a draft, so that the next refusal comes from the total alone.
    bench.actions->invoices["inv-1"].isDraft = true;
    // One cent is enough: lines that do not add up to the estimate are not written at all.
    plan.quote->highCents += 1;
    EXPECT_EQ(prepare(Kind::quoteLines, {done(Kind::quoteDraft)}),
              Prep::skip("The quote's lines would not total the estimate, so they were not written."));
    plan.quote.reset();
    EXPECT_EQ(prepare(Kind::quoteLines, {done(Kind::quoteDraft)}),
              Prep::skip("The estimate's numbers were not kept."));

    // Linking needs both earlier steps done. With the draft alone it is skipped; with the lines
    // done as well, it links the invoice that their receipts name.
    EXPECT_EQ(prepare(Kind::quoteLink, {done(Kind::quoteDraft)}),
              Prep::skip("The quote draft was not finished, so it was not linked."));
    EXPECT_EQ(
        prepare(Kind::quoteLink, {done(Kind::quoteDraft), done(Kind::quoteLines)}).arguments.value("quoteId"),
        JSONValue("inv-1"));
}

TEST_F(WriteActionsTest, ReadFailuresWaitWhenTransientAndFailOtherwise) {
    // The same read fails in two ways. A transport error may pass, so the step waits to be tried
    // again; a refusal of access would not, so the step fails.
    bench.actions->readErrors.insert("listMembers", MCPClientError::transport(-1001));
    const Prep waiting = prepare(Kind::capture);
    EXPECT_EQ(waiting.kind, Prep::Kind::wait);
    // Only the start is compared, since the rest is the transport error's own text.
    EXPECT_TRUE(waiting.reason.startsWith("The workspace's members could not be read: "));
    bench.actions->readErrors.insert("listMembers", MCPClientError::forbidden("No access"));
    EXPECT_EQ(prepare(Kind::capture), Prep::fail("The workspace's members could not be read: No access"));
    // Now the read succeeds but finds no members. That is an answer, not an error, so the capture
    // is skipped rather than failed or left waiting.
    bench.actions->readErrors.clear();
    EXPECT_EQ(prepare(Kind::capture), Prep::skip("No workspace member to own the lead."));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
