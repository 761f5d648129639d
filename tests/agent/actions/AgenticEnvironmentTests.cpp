/*
 * Checks the parts of the agent's workflow that need no full run: choosing the message a plan
 * belongs to, looking up the sender, comparing scopes, limiting pause notices and the rules'
 * answer. The workflow helpers are called as static functions, so no journal or model is set up.
 * Only the sender test talks to a fake service, and the read errors it adds stay set for its later
 * steps.
 */
#include "agent/actions/AgenticEnvironment.h"
#include "agent/actions/AgenticWorkflow.h"
#include "tests/agent/actions/FakeResponderActions.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Kind = ActionAttempt::Kind;

// The defaults give a visible message, so a test spells out the state only where it matters.
InboxMessage message(QString id, InboxMessage::SenderRole role, qint64 sequence, QString text = "text",
                     InboxMessage::State state = InboxMessage::State::visible) {
    InboxMessage m;
    m.id = id;
    m.senderRole = role;
    m.sequence = sequence;
    m.message = text;
    m.state = state;
    return m;
}

TEST(AgenticWorkflowAnchor, LatestVisibleBuyerMessageOrTheSubmission) {
    InboxConversation conversation;
    // A business message is no anchor. With no buyer message left, the id falls back to
    // "submission" and there is no text.
    conversation.messages = {message("b1", InboxMessage::SenderRole::business, 1)};
    EXPECT_EQ(AgenticWorkflow::latestBuyerMessage(conversation),
              (AgenticWorkflow::Anchor{"submission", std::nullopt}));

    // Taken by sequence, not list order; a buyer's draft does not count.
    conversation.messages = {
        message("m3", InboxMessage::SenderRole::buyer, 3, "third"),
        message("m2", InboxMessage::SenderRole::buyer, 2, "second"),
        message("b4", InboxMessage::SenderRole::business, 4),
        message("m5", InboxMessage::SenderRole::buyer, 5, "draft", InboxMessage::State::draft)};
    // Draft m5 and business message b4 drop out although their sequences are higher. Of m3 and m2
    // the higher sequence wins, while taking the last buyer message in the list would give m2.
    EXPECT_EQ(AgenticWorkflow::latestBuyerMessage(conversation), (AgenticWorkflow::Anchor{"m3", "third"}));
}

TEST(AgenticWorkflowSender, ChecksAtMostTwoContactsAndCountsDistinctOpenDeals) {
    FakeResponderActions actions;
    // A blank or missing address answers false, not nullopt: the sender counts as checked and
    // unknown, and the service is not read at all.
    EXPECT_EQ(await(AgenticWorkflow::checkSender(QString("  \n "), actions)),
              (AgenticWorkflow::SenderCheck{false, 0}));
    EXPECT_EQ(await(AgenticWorkflow::checkSender(std::nullopt, actions)),
              (AgenticWorkflow::SenderCheck{false, 0}));
    EXPECT_TRUE(actions.reads.isEmpty());

    EXPECT_EQ(await(AgenticWorkflow::checkSender(QString("nobody@example.com"), actions)),
              (AgenticWorkflow::SenderCheck{false, 0}));

    // Three contacts match, but only c1 and c2 are opened. Their deals d1, d2 and d2 make two
    // distinct ones, and d9 of c3 is not counted.
    actions.contacts["a@example.com"] = {{"c1", std::nullopt}, {"c2", std::nullopt}, {"c3", std::nullopt}};
    actions.contactDetails["c1"] = {"c1", std::nullopt, {"d1", "d2"}};
    actions.contactDetails["c2"] = {"c2", std::nullopt, {"d2"}};
    actions.contactDetails["c3"] = {"c3", std::nullopt, {"d9"}};
    // Forget the earlier search, so the list below holds the reads of one call.
    actions.reads.clear();
    EXPECT_EQ(await(AgenticWorkflow::checkSender(QString("a@example.com"), actions)),
              (AgenticWorkflow::SenderCheck{true, 2}));
    EXPECT_EQ(actions.reads, (QList<QString>{"listContacts", "getContact:c1", "getContact:c2"}));

    // A failed read ends the count; a failed search leaves the sender unchecked.
    actions.readErrors.insert("getContact:c2", MCPClientError::transport(-1001));
    // c1 was read before c2 failed, so its d1 and d2 still count.
    EXPECT_EQ(await(AgenticWorkflow::checkSender(QString("a@example.com"), actions)),
              (AgenticWorkflow::SenderCheck{true, 2}));
    // Now the first contact fails, so no deal is counted. The sender stays known, because the
    // search itself found a match.
    actions.readErrors.insert("getContact:c1", MCPClientError::transport(-1001));
    EXPECT_EQ(await(AgenticWorkflow::checkSender(QString("a@example.com"), actions)),
              (AgenticWorkflow::SenderCheck{true, 0}));
    actions.readErrors.insert("listContacts", MCPClientError::forbidden("no"));
    // Unchecked is nullopt, which a caller can tell apart from false, a sender known to be no
    // contact.
    EXPECT_EQ(await(AgenticWorkflow::checkSender(QString("a@example.com"), actions)),
              (AgenticWorkflow::SenderCheck{std::nullopt, 0}));
}

TEST(AgenticScopes, EmptyGrantChecksNothingAndMissingOnesKeepTheirOrder) {
    // An empty grant means the scopes are not known, so nothing is reported as missing.
    EXPECT_TRUE(missingScopes(Kind::memory, {}).isEmpty());
    EXPECT_EQ(missingScopes(Kind::memory, {"memory:write"}), QList<QString>{"companies:write"});
    EXPECT_EQ(missingScopes(Kind::capture, {"issues:write"}),
              (QList<QString>{"contacts:write", "notes:write"}));

    AgenticEnvironment environment;
    // A default environment has an empty grant, so both kinds pass.
    EXPECT_TRUE(AgenticWorkflow::scopesGranted({Kind::memory, Kind::quoteDraft}, environment));
    environment.grantedScopes = {"memory:write", "invoices:write"};
    // Once one scope is listed the check is strict: memory also needs companies:write.
    EXPECT_FALSE(AgenticWorkflow::scopesGranted({Kind::memory}, environment));
    // The three quote steps are judged together. invoices:write alone is not enough, and adding
    // invoices:read below completes them.
    EXPECT_FALSE(
        AgenticWorkflow::scopesGranted({Kind::quoteDraft, Kind::quoteLines, Kind::quoteLink}, environment));
    environment.grantedScopes.append("invoices:read");
    EXPECT_TRUE(
        AgenticWorkflow::scopesGranted({Kind::quoteDraft, Kind::quoteLines, Kind::quoteLink}, environment));
    EXPECT_TRUE(AgenticWorkflow::scopesGranted({}, environment));
}

TEST(AgenticNotices, AnnouncesAPauseAtMostOncePerHour) {
    AgenticNotices notices;
    const QDateTime nine(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    EXPECT_TRUE(notices.shouldAnnouncePause(nine));
    // The hour ends at exactly 3600 seconds: 3599 is still refused, 3600 is announced.
    EXPECT_FALSE(notices.shouldAnnouncePause(nine.addSecs(3599)));
    EXPECT_FALSE(notices.shouldAnnouncePause(nine.addSecs(-60))); // the clock went back
    // A refused announcement leaves the stored time alone, so repeated asking cannot push the next
    // notice further away.
    EXPECT_EQ(notices.lastPause(), nine);
    EXPECT_TRUE(notices.shouldAnnouncePause(nine.addSecs(3600)));
    // An announced pause starts the next hour from its own time.
    EXPECT_EQ(notices.lastPause(), nine.addSecs(3600));
}

TEST(AgenticWorkflowRules, NoInquiryMeansAPersonMustAnswer) {
    InboxConversation conversation;
    // The conversation carries no inquiry, so the answer does not depend on the time and the real
    // clock will do.
    EXPECT_EQ(
        AgenticWorkflow::rulesAnswer(conversation, ResponderPlaybook(), QDateTime::currentDateTimeUtc()),
        "nothing (a person must answer)");
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
