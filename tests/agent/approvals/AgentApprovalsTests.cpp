/*
 * Checks the rules behind a review without a server or a model: which draft is picked, what the
 * reviewer is shown, and whether a decision still holds against a newer read of the conversation.
 * The inputs are built by hand and follow the real path: selectDraft() picks a message,
 * makeReview() turns it into a review with a digest, and check() compares that review with the
 * conversation as it is now. The rest covers how errors become failures with their texts, and
 * which conversations in the activity list still wait for approval.
 */
#include "agent/approvals/AgentApprovals.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>

namespace orvane::ORVANE_TEST_FILE {

using namespace AgentApprovals;

// A fixed locale, so that the results do not depend on the settings of the machine.
const QLocale us(QLocale::English, QLocale::UnitedStates);

// A message with the two marks of a waiting draft, sender "business" and state "draft". The values
// are given by position, so a change in the order of the struct's members must be followed here.
AgentDraftMessage draft(const QString& id, const QString& clientId, const QString& text = "Reply",
                        std::optional<JSONValue> structured = std::nullopt) {
    return {id, clientId, "business", "draft", text, std::move(structured), std::nullopt, std::nullopt};
}

// The sequence 4 is what the tests below expect back as the one to approve. The state keeps its
// default, which counts as open.
AgentDraftConversation conversationWith(QList<AgentDraftMessage> messages) {
    AgentDraftConversation conversation;
    conversation.id = "c1";
    conversation.requestId = "r1";
    conversation.profileName = "Quotes";
    conversation.sequence = 4;
    conversation.messages = std::move(messages);
    return conversation;
}

JSONValue json(const QByteArray& text) {
    return OrvaneCoding::decode<JSONValue>(text);
}

// Only waiting drafts can be picked. Among them those with a known id go first, and the last one
// wins within the group that is used.
TEST(AgentApprovalsTest, SelectsTheDraftThisComputerKnowsElseTheLast) {
    AgentDraftMessage buyer{"b1", "x", "buyer", "visible", "Hi", std::nullopt, std::nullopt, std::nullopt};
    AgentDraftMessage sent{"s1",   "y",          "business",   "visible",
                           "Sent", std::nullopt, std::nullopt, std::nullopt};
    const auto conversation = conversationWith({buyer, draft("d1", "k1"), sent, draft("d2", "k2")});
    // "d1" is known, so it wins although "d2" comes later.
    EXPECT_EQ(selectDraft(conversation, {"d1"})->id, "d1");
    EXPECT_EQ(selectDraft(conversation, {})->id, "d2");
    // Both are known, so the later one is taken.
    EXPECT_EQ(selectDraft(conversation, {"d1", "d2"})->id, "d2");
    EXPECT_FALSE(selectDraft(conversationWith({buyer, sent}), {}));

    // Closing the conversation outweighs a known id: nothing is picked.
    auto closed = conversation;
    closed.state = "closed";
    EXPECT_FALSE(selectDraft(closed, {"d1"}));
}

// A flooring conversation can be decided here only if the draft carries an outcome that is
// understood, such as "estimate". A missing outcome, one that is not text (5) or an unknown one
// ("refund") sends the reviewer to the web. Without flooring, a draft with no structured part is
// fine.
TEST(AgentApprovalsTest, ReviewTellsWhenTheWebMustDecide) {
    const struct {
        // Empty means that the message has no structured part at all, unlike "{}", which is
        // present but names no outcome.
        std::optional<QByteArray> structured;
        bool isFlooring;
        bool mustUseWeb;
    } cases[] = {
        {std::nullopt, false, false},
        {std::nullopt, true, true},
        {R"({"outcome":"estimate"})", true, false},
        {R"({"outcome":"declined"})", false, false},
        {R"({"outcome":5})", true, true},
        {R"({})", true, true},
        {R"({"outcome":"refund"})", true, true},
    };
    for (const auto& c : cases) {
        auto message =
            draft("d1", "k1", "Text", c.structured ? std::optional(json(*c.structured)) : std::nullopt);
        auto conversation = conversationWith({message});
        conversation.isFlooring = c.isFlooring;
        const AgentDraftReview review = makeReview(conversation, message, us, true);
        EXPECT_EQ(review.mustUseWeb, c.mustUseWeb) << c.structured.value_or("none").constData();
    }
    const auto message = draft("d1", "k1");
    const auto review = makeReview(conversationWith({message}), message, us, std::nullopt);
    EXPECT_EQ(review.identity(), "c1|d1");
    EXPECT_EQ(review.expectedSequence, 4);
    EXPECT_EQ(review.formName, "Quotes");
    // Tests that the optional is empty, not that it holds false: a stored false, meaning an edited
    // draft, would fail here.
    EXPECT_FALSE(review.matchesJournal);
}

// The digest stands for all that the reviewer saw, so a change in a line must alter it as much as
// a change in the text.
TEST(AgentApprovalsTest, DigestCoversTextAndEachLine) {
    const auto sha = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    // The accented letter shows that the hash is taken over the UTF-8 bytes of the text.
    EXPECT_EQ(digest("Héllo", {}), sha("Héllo"));
    // Each line adds a newline and "label: value", in the order given. With no lines nothing is
    // added, not even a newline, as the case above shows.
    EXPECT_EQ(digest("Hi", {{"For", "850 sq ft"}, {"A", "b"}}), sha("Hi\nFor: 850 sq ft\nA: b"));
    EXPECT_NE(digest("Hi", {{"For", "850 sq ft"}}), digest("Hi", {}));
    // SHA-256 gives 32 bytes, written as 64 hex digits.
    EXPECT_EQ(digest("x", {}).size(), 64);
}

TEST(AgentApprovalsTest, CheckDecidesAgainstTheConversationAsItIsNow) {
    const auto message = draft("d1", "k1", "Text");
    const auto shown = conversationWith({message});
    const AgentDraftReview review = makeReview(shown, message, us, true);

    // Changes only the states in a copy of what was shown; text and sequence stay equal, so the
    // result can come from the states alone.
    const auto withState = [&](const QString& state, const QString& conversationState = "open") {
        auto now = shown;
        now.messages[0].state = state;
        now.state = conversationState;
        return check(review, now, us);
    };
    EXPECT_EQ(check(review, shown, us), Check::approve(4));
    EXPECT_EQ(withState("visible"), Check::settled("Already approved: the buyer has this reply."));
    EXPECT_EQ(withState("rejected"), Check::settled("This draft was rejected."));
    EXPECT_EQ(withState("withdrawn"), Check::settled("This draft is no longer waiting for approval."));
    // The message itself still waits, so this result comes from the conversation.
    EXPECT_EQ(withState("draft", "closed"), Check::settled("This conversation is closed."));

    // Both reasons apply, a closed conversation and a missing draft; the missing draft is
    // reported.
    auto gone = conversationWith({});
    gone.state = "closed";
    EXPECT_EQ(check(review, gone, us), Check::settled("That draft is no longer in the conversation."));

    auto moved = shown;
    // Text and state are as shown and only the sequence went from 4 to 5, which makes the approval
    // stale.
    moved.sequence = 5;
    EXPECT_EQ(check(review, moved, us), Check::stale());

    // The sequence stays 4, so the edit is found by what the draft says. The result brings a new
    // review for the reviewer to decide on.
    auto edited = shown;
    edited.messages[0].message = "Edited";
    const Check changed = check(review, edited, us);
    ASSERT_EQ(changed.kind, Check::Kind::changed);
    EXPECT_EQ(changed.review->text, "Edited");
    // The first review was made with true, but the new one has no value: the earlier match with
    // the journal does not carry over to changed text.
    EXPECT_FALSE(changed.review->matchesJournal);

    // Same text and sequence, but this computer may no longer approve it.
    auto flooring = shown;
    // The draft has no structured part, which is fine until the conversation counts as flooring.
    // The digest stays equal, so comparing digests alone would miss this.
    flooring.isFlooring = true;
    const Check web = check(review, flooring, us);
    ASSERT_EQ(web.kind, Check::Kind::changed);
    EXPECT_TRUE(web.review->mustUseWeb);
    EXPECT_EQ(web.review->digest, review.digest);
}

// The status is looked at first, and the code matters only with a 409: the same stale code with a
// 500 is a plain failure. Within a 409, either the stale code or the words "conversation changed"
// in the message, in upper or lower case, mean a changed conversation; otherwise the draft is no
// longer available.
TEST(AgentApprovalsTest, ServiceAnswersMapToFailures) {
    const struct {
        std::optional<qint64> status;
        std::optional<QString> code;
        const char* message;
        Failure failure;
    } cases[] = {
        {std::nullopt, std::nullopt, "offline", Failure::failed("offline")},
        {401, std::nullopt, "x", Failure::signIn()},
        {403, std::nullopt, "x", Failure::openOnWeb("Orvane did not let this computer review that draft.")},
        {404, std::nullopt, "x", Failure::openOnWeb("Orvane could not find that draft from this computer.")},
        {409, QString("INBOX_STALE_SEQUENCE"), "anything", Failure::conversationChanged()},
        {409, std::nullopt, "The CONVERSATION CHANGED meanwhile", Failure::conversationChanged()},
        {409, QString("OTHER"), "Conversation changed.", Failure::conversationChanged()},
        {409, QString("OTHER"), "Already decided.", Failure::noLongerAvailable("Already decided.")},
        {409, std::nullopt, "", Failure::noLongerAvailable("")},
        {400, std::nullopt, "bad", Failure::failed("bad")},
        {402, std::nullopt, "pay", Failure::failed("pay")},
        {405, std::nullopt, "m", Failure::failed("m")},
        {408, std::nullopt, "t", Failure::failed("t")},
        {500, QString("INBOX_STALE_SEQUENCE"), "boom", Failure::failed("boom")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.status, c.code, c.message), c.failure)
            << c.status.value_or(0) << " " << c.message;

    const struct {
        Failure failure;
        const char* message;
    } texts[] = {
        {Failure::conversationChanged(), "Conversation changed: the buyer wrote again after this draft. "
                                         "Reject it and reply to the buyer yourself."},
        {Failure::noLongerAvailable("Gone."), "This draft is no longer waiting for approval. Gone."},
        {Failure::signIn(), "Sign in to Orvane on this computer to review here, or review it on the web."},
        {Failure::openOnWeb("Nope."), "Nope. Review it on the web."},
        {Failure::failed("pay"), "Not sent: pay"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(t.failure.message(), t.message);
}

// What a failed call throws goes through the same mapping. A server error brings its status and
// code along, here 409 with the stale code, so its message "Stale" plays no part.
TEST(AgentApprovalsTest, ErrorsOfTheClientBecomeFailures) {
    ServerFailure stale;
    stale.status = 409;
    stale.message = "Stale";
    stale.code = APIErrorCode::fromWire("INBOX_STALE_SEQUENCE");
    EXPECT_EQ(failure(std::make_exception_ptr(APIError::server(stale))), Failure::conversationChanged());
    // No answer came, so there is no status to go by and the error's own message is kept.
    const APIError offline = APIError::transport(URLError{URLError::notConnectedToInternet});
    EXPECT_EQ(failure(std::make_exception_ptr(offline)), Failure::failed(offline.message()));
    // An exception that is not an API error still becomes a failure, with the text of what().
    EXPECT_EQ(failure(std::make_exception_ptr(std::runtime_error("odd"))), Failure::failed("odd"));
}

TEST(AgentApprovalsTest, WorkspaceMismatchNamesTheWorkspaceWhenKnown) {
    // The name is quoted as it is, with its outer spaces; they matter only in deciding whether
    // there is a name at all.
    EXPECT_EQ(workspaceMismatch(QString(" Acme ")).message(),
              "This draft belongs to “ Acme ”. Switch to it to review here. Review it on the web.");
    // A name of nothing but whitespace is treated like a missing one.
    for (const auto& name : {std::optional<QString>(), std::optional<QString>(" \t ")}) {
        EXPECT_EQ(workspaceMismatch(name).message(), "This draft belongs to the agent’s workspace. Switch to "
                                                     "it to review here. Review it on the web.");
    }
}

TEST(AgentApprovalsTest, PendingConversationsFollowTheirNewestReplyState) {
    using Entry = std::pair<QString, std::optional<QString>>;
    // Newest first. "a" waits although a later try failed, and "b" waits although a lead was
    // captured since; neither entry settles a reply. "c" is out because its newest reply state is
    // "replied". Entries with a missing or empty id are skipped, and the second draft entry of "a"
    // adds nothing.
    const QList<Entry> activity{
        {"failed", QString("a")},
        {"draftAwaitingApproval", QString("a")},
        {"leadCaptured", QString("b")},
        {"replied", QString("c")},
        {"draftAwaitingApproval", QString("c")},
        {"draftAwaitingApproval", std::nullopt},
        {"draftAwaitingApproval", QString("")},
        {"draftAwaitingApproval", QString("b")},
        {"draftAwaitingApproval", QString("d")},
        {"draftAwaitingApproval", QString("a")},
    };
    EXPECT_EQ(pendingConversationIds(activity, 5), (QList<QString>{"a", "b", "d"}));
    // The limit counts the conversations found, not the entries read: "b" is still reached
    // although its draft entry comes eighth.
    EXPECT_EQ(pendingConversationIds(activity, 2), (QList<QString>{"a", "b"}));
}

} // namespace orvane::ORVANE_TEST_FILE
