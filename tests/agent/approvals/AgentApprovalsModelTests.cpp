/*
 * Drives the approvals model against a scripted HTTP server on the loopback and checks what the
 * sheet, the pending list, the busy marks and the notices show afterwards. A test queues answers
 * by method and path, starts a load, refresh or decision, awaits it and then looks at the model
 * and at the requests the server recorded. An approval takes two calls, a fresh read of the
 * conversation and then the POST, so its read has to be queued anew even when the sheet was loaded
 * just before. Where calls must overlap, an answer is held back until the test releases it.
 */
#include "agent/approvals/AgentApprovalsModel.h"

#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::AnswerHold;
using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;
using Phase = AgentApprovalsModel::Phase;
using Failure = AgentApprovals::Failure;

const QString alreadyApproved = "Already approved: the buyer has this reply.";

// A conversation "c<n>" with one buyer message and the agent's draft "d<n>".
QByteArray conversation(const QString& id, qint64 sequence, const QString& draftState = "draft",
                        const QString& text = "Our reply", const QString& state = "open") {
    // The first two calls fill the lowest marker left, so the id lands in each %1 and the sequence
    // in %2; the last call fills %3, %4 and %5 in one pass, so a marker inside the text is not
    // replaced again. Nothing is escaped for JSON: a quote or backslash in the text must arrive
    // already escaped.
    return QStringLiteral(R"({"id":"%1","sequence":%2,"state":"%5","profileName":"Quotes","requestId":"r-%1",
        "messages":[{"id":"b-%1","senderRole":"buyer","state":"visible","message":"Hi"},
                    {"id":"d-%1","clientMessageId":"k-%1","senderRole":"business","state":"%3","message":"%4"}]})")
        .arg(id)
        .arg(sequence)
        .arg(draftState, text, state)
        .toUtf8();
}

// Builds the service's error answer, with code and message nested under "error". Both go in
// unescaped, so they must not hold quotes or backslashes.
ScriptedResponse error(int status, const char* code, const char* message) {
    return ScriptedResponse::json(
        status, QStringLiteral(R"({"error":{"code":"%1","message":"%2"}})").arg(code, message).toUtf8());
}

// Answers each "METHOD path" from its own queue, in order; 404 once a queue runs dry.
class ApprovalsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is looked up when a request arrives, not when the handler is set, so a test
        // may go on queueing answers between calls.
        server.setHandler([this](const RecordedRequest& request) {
            // operator[] adds an empty queue for a key not seen before, so an unexpected request
            // takes the 404 branch like one whose queue ran dry. The emptiness check has to come
            // first, as takeFirst() needs an element.
            auto& queue = answers[QString::fromLatin1(request.method) + " " + request.path()];
            return queue.isEmpty() ? error(404, "NOT_FOUND", "Not found") : queue.takeFirst();
        });
        model.setSource(client);
    }

    // Queues one answer for conversation `id`, or for a decision on its draft when an action is
    // given. The draft's id is built as in conversation(): "c1" with "approve" gives the key "POST
    // /api/agent-inbox/conversations/c1/messages/d-c1/approve".
    void answer(const QString& method, const QString& id, ScriptedResponse response,
                const QString& action = {}) {
        QString path = "/api/agent-inbox/conversations/" + id;
        if (!action.isEmpty())
            path += "/messages/d-" + id + "/" + action;
        answers[method + " " + path].append(std::move(response));
    }
    void answerRead(const QString& id, const QByteArray& body) {
        answer("GET", id, ScriptedResponse::json(200, body));
    }
    // Counts recorded requests by method and end of path. An empty `pathEnd` matches any path, so
    // count("POST") == 0 says that no decision of either kind went out.
    int count(const QByteArray& method, const QString& pathEnd = {}) const {
        int n = 0;
        for (const auto& request : server.requests())
            n += request.method == method && request.path().endsWith(pathEnd);
        return n;
    }
    // Shows conversation `id` in the sheet and loads its draft.
    AgentDraftReview openSheet(const QString& id, qint64 sequence = 3) {
        // The sheet is set before the load because a load's result is applied only to the
        // conversation the sheet shows.
        model.setSheet(AgentApprovalsModel::Sheet{id, std::nullopt});
        answerRead(id, conversation(id, sequence));
        await(model.loadSheet(id));
        EXPECT_EQ(model.sheetPhase().kind, Phase::Kind::ready);
        // The check above is an EXPECT, since a fatal assertion cannot be used in a function that
        // returns a value. If the load failed there may be no review, so an empty one is returned
        // instead of reading an absent value.
        return model.sheetPhase().review.value_or(AgentDraftReview{});
    }

    TestHttpServer server;
    // Built from the server, so it must stay declared after it: members are initialised in the
    // order of their declaration and destroyed in reverse.
    std::shared_ptr<OrvaneClient> client = test::loopbackClient(server);
    AgentApprovalsModel model;
    QHash<QString, QList<ScriptedResponse>> answers;
};

TEST_F(ApprovalsModelTest, ApprovingSendsTheSequenceAndEndsDone) {
    const AgentDraftReview review = openSheet("c1");
    EXPECT_EQ(review.identity(), "c1|d-c1");
    EXPECT_EQ(review.text, "Our reply");
    // openSheet() used up the first read; this one is for the check that the approval makes before
    // it sends.
    answerRead("c1", conversation("c1", 3));
    answer("POST", "c1", ScriptedResponse::json(200, "{}"), "approve");
    await(model.approve(review));
    EXPECT_EQ(server.lastRequest().body, R"({"expectedSequence":3})");
    EXPECT_EQ(model.sheetPhase(), Phase::done("Approved. The buyer’s agent has the reply now."));
    EXPECT_TRUE(model.busy().isEmpty());
    EXPECT_TRUE(model.rowNotices().isEmpty());
}

TEST_F(ApprovalsModelTest, ApprovedOnTheWebMeanwhileSettlesWithoutSending) {
    // Fills the pending list first, so that there is a row for the settled approval to take away.
    answerRead("c1", conversation("c1", 3));
    await(model.refreshPending({"c1"}));
    ASSERT_EQ(model.pending().size(), 1);
    const AgentDraftReview review = openSheet("c1");
    // The draft is already "visible" in the fresh read, so the approval ends there: the sheet is
    // settled, the row goes and no POST is sent.
    answerRead("c1", conversation("c1", 4, "visible"));
    await(model.approve(review));
    EXPECT_EQ(model.sheetPhase(), Phase::nothing(alreadyApproved));
    EXPECT_TRUE(model.pending().isEmpty());
    EXPECT_EQ(count("POST"), 0);
}

// A stale approval can be found out in two ways, by the service's 409 or by the fresh read. Both
// leave the sheet ready with the same draft and put the same notice on sheet and row, so that the
// draft can still be rejected.
TEST_F(ApprovalsModelTest, StaleSequenceKeepsTheDraftForRejection) {
    const AgentDraftReview review = openSheet("c1");
    const QString changed = Failure::conversationChanged().message();

    // The service refuses the approval.
    answerRead("c1", conversation("c1", 3));
    answer("POST", "c1", error(409, "INBOX_STALE_SEQUENCE", "Sequence moved"), "approve");
    await(model.approve(review));
    EXPECT_EQ(model.sheetPhase(), Phase::ready(review, changed));
    EXPECT_EQ(model.rowNotices().value("c1"), changed);

    // The sequence moved before sending: nothing is sent.
    answerRead("c1", conversation("c1", 5));
    await(model.approve(review));
    EXPECT_EQ(model.sheetPhase(), Phase::ready(review, changed));
    // The one POST is the refused approval from above; the second attempt added none.
    EXPECT_EQ(count("POST", "/approve"), 1);

    // Only the POST is queued: a rejection must work without a fresh conversation. Its body
    // carries no sequence, so a conversation that moved on does not block it.
    answer("POST", "c1", ScriptedResponse::json(200, "{}"), "reject");
    await(model.reject(review));
    EXPECT_EQ(server.lastRequest().body, "{}");
    EXPECT_EQ(model.sheetPhase(), Phase::done("Rejected. The buyer did not see it."));
    EXPECT_FALSE(model.rowNotices().contains("c1"));
}

TEST_F(ApprovalsModelTest, EditedOnTheWebShowsTheNewTextFirst) {
    const AgentDraftReview review = openSheet("c1");
    // The sequence is still 3, so the changed text alone has to stop the approval.
    answerRead("c1", conversation("c1", 3, "draft", "Edited reply"));
    await(model.approve(review));
    ASSERT_EQ(model.sheetPhase().kind, Phase::Kind::ready);
    EXPECT_EQ(model.sheetPhase().notice, AgentApprovalsModel::changedDraftNotice);
    // Copied out because the next decision replaces the phase. The approval must be given with
    // this review: the old one would differ from the conversation again.
    const AgentDraftReview fresh = *model.sheetPhase().review;
    EXPECT_EQ(fresh.text, "Edited reply");
    EXPECT_EQ(count("POST"), 0);

    answerRead("c1", conversation("c1", 3, "draft", "Edited reply"));
    // A 204 with an empty body counts as success just like a 200 with "{}".
    answer("POST", "c1", ScriptedResponse::json(204, ""), "approve");
    await(model.approve(fresh));
    EXPECT_EQ(count("POST", "/approve"), 1);
    EXPECT_EQ(model.sheetPhase().kind, Phase::Kind::done);
}

TEST_F(ApprovalsModelTest, FailuresOfADecisionReachSheetAndRow) {
    const AgentDraftReview review = openSheet("c1");
    // Failures of the read that comes before sending. They end the decision, so the test expects
    // no POST at all.
    const struct {
        ScriptedResponse read;
        Failure failure;
    } cases[] = {
        {error(401, "UNAUTHORIZED", "Sign in"), Failure::signIn()},
        {error(403, "FORBIDDEN", "No"),
         Failure::openOnWeb("Orvane did not let this computer review that draft.")},
        {error(500, "INTERNAL", "Boom"), Failure::failed("Boom")},
    };
    // The same review is used throughout: a failed decision must clear the busy mark, or the next
    // attempt on this conversation would be ignored, and its notice must replace the one before.
    for (const auto& c : cases) {
        answer("GET", "c1", c.read);
        await(model.approve(review));
        EXPECT_EQ(model.sheetPhase(), Phase::failed(c.failure));
        EXPECT_EQ(model.rowNotices().value("c1"), c.failure.message());
        EXPECT_TRUE(model.busy().isEmpty());
    }
    // No answer at all (the client may try a dropped request once more).
    ScriptedResponse dropped;
    dropped.dropConnection = true;
    // Queued twice because a retry would otherwise meet the 404 of an empty queue, which maps to a
    // different failure from a lost connection.
    answer("GET", "c1", dropped);
    answer("GET", "c1", dropped);
    await(model.approve(review));
    EXPECT_EQ(model.sheetPhase().kind, Phase::Kind::failed);
    // Only the prefix is compared, since the rest is the transport's own wording.
    EXPECT_TRUE(model.rowNotices().value("c1").startsWith("Not sent: "));
    EXPECT_EQ(count("POST"), 0);
}

// While one decision on a conversation runs, another approval or rejection of it returns without
// doing anything; it is not queued for later.
TEST_F(ApprovalsModelTest, SecondDecisionOnAConversationWaitsForNothing) {
    const AgentDraftReview review = openSheet("c1");
    const auto hold = std::make_shared<AnswerHold>();
    ScriptedResponse held = ScriptedResponse::json(200, conversation("c1", 3));
    held.hold = hold;
    answer("GET", "c1", held);
    answer("POST", "c1", ScriptedResponse::json(200, "{}"), "approve");

    // Started but not awaited: the held read keeps it in flight. The busy mark must be there as
    // soon as approve() returns, which is what turns the next two calls away.
    auto first = model.approve(review);
    EXPECT_TRUE(model.busy().contains("c1"));
    await(model.approve(review)); // returns at once
    await(model.reject(review));
    // Must come before the await below, as the first approval cannot finish while its read is
    // held.
    hold->release();
    await(std::move(first));
    EXPECT_EQ(count("POST", "/approve"), 1);
    EXPECT_EQ(count("POST", "/reject"), 0);
    EXPECT_TRUE(model.busy().isEmpty());
}

// A refresh reads at most five conversations, in the order given. A server error or a settled
// draft only leaves that one out, while a demand to sign in ends the refresh, keeps the drafts
// read so far and sets the menu notice.
TEST_F(ApprovalsModelTest, RefreshReadsFiveAndStopsOnlyForSignInOrWeb) {
    for (int i = 1; i <= 7; ++i)
        answerRead(QString("c%1").arg(i), conversation(QString("c%1").arg(i), i));
    await(model.refreshPending({"c1", "c2", "c3", "c4", "c5", "c6", "c7"}));
    EXPECT_EQ(model.pending().size(), 5);
    EXPECT_EQ(count("GET"), 5);

    // Forgets the recorded requests, so that later counts start from zero. The queues belong to
    // the fixture and are not touched by it.
    server.clear();
    answerRead("a", conversation("a", 1));
    answer("GET", "b", error(500, "INTERNAL", "Boom"));
    answerRead("c", conversation("c", 1, "visible"));
    answerRead("d", conversation("d", 1));
    await(model.refreshPending({"a", "b", "c", "d"}));
    ASSERT_EQ(model.pending().size(), 2) << "a failing read and a settled draft are left out";
    EXPECT_EQ(model.pending()[1].conversationId, "d");
    EXPECT_FALSE(model.menuNotice());

    server.clear();
    answerRead("a", conversation("a", 1));
    answer("GET", "b", error(401, "UNAUTHORIZED", "Sign in"));
    // Queued but expected to stay unread: two GETs, for "a" and "b", show that the refresh stopped
    // at the 401.
    answerRead("c", conversation("c", 1));
    await(model.refreshPending({"a", "b", "c"}));
    ASSERT_EQ(model.pending().size(), 1);
    EXPECT_EQ(model.pending()[0].conversationId, "a");
    EXPECT_EQ(model.menuNotice(), Failure::signIn().message());
    EXPECT_EQ(count("GET"), 2);
}

TEST_F(ApprovalsModelTest, RowNoticesLiveUntilTheirConversationLeaves) {
    answerRead("a", conversation("a", 1));
    answerRead("b", conversation("b", 1));
    await(model.refreshPending({"a", "b"}));
    // Both reviews are copied before the first decision, because decisions change the pending list
    // and so the positions in it.
    const AgentDraftReview a = model.pending()[0];
    const AgentDraftReview b = model.pending()[1];
    // The sequence went from 1 to 2 since the refresh, so this approval is stale: the row stays
    // and gets a notice.
    answerRead("a", conversation("a", 2));
    await(model.approve(a)); // stale: a notice
    answerRead("b", conversation("b", 1, "visible"));
    await(model.approve(b)); // settled: no notice of its own
    EXPECT_EQ(model.pending().size(), 1);
    EXPECT_TRUE(model.rowNotices().contains("a"));

    // With no conversation left, the notice of "a" goes along with its row.
    await(model.refreshPending({}));
    EXPECT_TRUE(model.pending().isEmpty());
    EXPECT_TRUE(model.rowNotices().isEmpty());
}

// With the wrong workspace a load, a refresh and a decision all fail before any request, each
// showing the mismatch in its own place: the sheet, the menu and the row.
TEST_F(ApprovalsModelTest, WorkspaceMismatchStopsEveryCall) {
    model.setWorkspaceMismatch([] { return true; });
    model.setGrantWorkspaceName([] { return std::optional<QString>("Acme"); });
    const Failure mismatch = AgentApprovals::workspaceMismatch(QString("Acme"));
    model.setSheet(AgentApprovalsModel::Sheet{"c1", std::nullopt});
    await(model.loadSheet("c1"));
    EXPECT_EQ(model.sheetPhase(), Phase::failed(mismatch));
    await(model.refreshPending({"c1"}));
    EXPECT_EQ(model.menuNotice(), mismatch.message());
    // An empty refresh has nothing to read, so it clears the menu notice although the mismatch
    // still holds.
    await(model.refreshPending({}));
    EXPECT_FALSE(model.menuNotice());
    // The conversation's id is enough here, since the mismatch is found before anything about the
    // draft is needed.
    AgentDraftReview review;
    review.conversationId = "c1";
    await(model.reject(review));
    EXPECT_EQ(model.rowNotices().value("c1"), mismatch.message());
    EXPECT_TRUE(server.requests().isEmpty());
}

// The journal's draft is to be picked over a later one by its client id, by the service's message
// id or, when the client id is hidden, by its text. If none of these fits, the last draft, "d2",
// is taken and nothing is said about a match.
TEST_F(ApprovalsModelTest, TheJournalKnowsItsDraftWithOrWithoutTheIdAndTellsWhetherItWasEdited) {
    // The agent here drafted "Written here" in answer to sequence 1; a person's draft follows.
    struct Case {
        const char* name;
        QString clientId;                 // the agent's draft as listed: its client message id
        QString text;                     // and its text
        std::optional<QString> serviceId; // what the journal learnt of its message id
        bool journaled;
        QString picked;
        // True when the text is still what the journal stored, false when it was edited, and empty
        // when the picked draft is not the journal's.
        std::optional<bool> matches;
    };
    // In the fourth case the double space and the trailing newline do not count as an edit. The
    // "\\n" is a backslash and an n in the string, which become a newline only when the JSON is
    // decoded.
    const QList<Case> cases = {
        {"id shown", "a1", "Written here", std::nullopt, true, "d1", true},
        {"id shown, edited", "a1", "Written here, then edited", std::nullopt, true, "d1", false},
        {"id hidden, known by the service's id, edited", "", "Edited", QString("d1"), true, "d1", false},
        {"id hidden, known by its record", "", "Written  here\\n", std::nullopt, true, "d1", true},
        {"id hidden and edited: nothing to know it by", "", "Edited", std::nullopt, true, "d2", std::nullopt},
        {"another writer's id, the same text", "k-other", "Written here", std::nullopt, true, "d2",
         std::nullopt},
        {"nothing journaled", "a1", "Written here", std::nullopt, false, "d2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationRecord record;
        record.conversationId = "c1";
        record.state = ReplyState::draftAwaitingApproval;
        ReplyAttempt attempt;
        attempt.id = "a1";
        attempt.expectedSequence = 1;
        attempt.storedBody.message = "Written here";
        attempt.outcome = ReplyAttempt::Outcome::draftAwaitingApproval;
        attempt.tries = 1;
        attempt.serviceMessageId = c.serviceId;
        record.attempts = {attempt};
        const std::optional<ConversationRecord> held = c.journaled ? std::optional(record) : std::nullopt;
        // Captures `held` by value because the model keeps the function after this pass of the
        // loop has ended.
        model.setJournalRecord([held](const QString& id) { return id == "c1" ? held : std::nullopt; });
        // A sheet set again to the same conversation keeps its phase, so it is closed first;
        // otherwise a case could pass on the result of the one before.
        model.setSheet(std::nullopt);
        model.setSheet(AgentApprovalsModel::Sheet{"c1", std::nullopt});
        answerRead("c1", QStringLiteral(R"({"id":"c1","sequence":3,"messages":[
            {"id":"b1","senderRole":"buyer","state":"visible","message":"Hi","sequence":1},
            {"id":"d1","clientMessageId":"%1","senderRole":"business","state":"draft","message":"%2","sequence":2},
            {"id":"d2","senderRole":"business","state":"draft","message":"By a person","sequence":3}]})")
                             .arg(c.clientId, c.text)
                             .toUtf8());
        await(model.loadSheet("c1"));
        ASSERT_EQ(model.sheetPhase().kind, Phase::Kind::ready);
        EXPECT_EQ(model.sheetPhase().review->messageId, c.picked);
        EXPECT_EQ(model.sheetPhase().review->matchesJournal, c.matches);
    }

    // The draft is still waiting here, but the closed conversation decides.
    answerRead("c1", conversation("c1", 3, "draft", "x", "closed"));
    await(model.loadSheet("c1"));
    EXPECT_EQ(model.sheetPhase(), Phase::nothing("This conversation is closed."));
    answerRead("c1", conversation("c1", 3, "visible"));
    await(model.loadSheet("c1"));
    EXPECT_EQ(
        model.sheetPhase(),
        Phase::nothing("No draft is waiting in this conversation: it was approved or rejected already."));
}

TEST_F(ApprovalsModelTest, SheetAppliesOnlyTheConversationItShows) {
    model.setSheet(AgentApprovalsModel::Sheet{"c2", QString("r1")});
    const auto late = std::make_shared<AnswerHold>();
    ScriptedResponse lateAnswer = ScriptedResponse::json(200, conversation("c1", 1));
    lateAnswer.hold = late;
    // This answer for "c1", which the sheet does not show, is held until "c2" has loaded. If it
    // were applied on arrival, it would replace the right draft.
    answer("GET", "c1", lateAnswer);
    answerRead("c2", conversation("c2", 1));
    auto first = model.loadSheet("c1");
    await(model.loadSheet("c2"));
    late->release();
    await(std::move(first));
    EXPECT_EQ(model.sheetPhase().review->conversationId, "c2");

    model.setSheet(AgentApprovalsModel::Sheet{"c2", QString("r2")});
    EXPECT_EQ(model.sheetPhase().kind, Phase::Kind::ready) << "same conversation keeps its phase";
    model.setSheet(AgentApprovalsModel::Sheet{"c3", std::nullopt});
    EXPECT_EQ(model.sheetPhase(), Phase::loading());
}

// Setting a new source cuts off all that runs on the old one: late answers must change neither the
// sheet nor the list, and a half-done approval must not go on to send. The three calls use
// different conversations, c1, c2 and c3, so that none blocks another.
TEST_F(ApprovalsModelTest, AnswersThatArriveAfterARebindAreDropped) {
    answerRead("c3", conversation("c3", 3));
    await(model.refreshPending({"c3"}));
    const AgentDraftReview review = model.pending().value(0);
    const AgentDraftReview shown = openSheet("c1");
    const quint64 version = model.sourceVersion();
    auto hold = std::make_shared<AnswerHold>();
    // The answers made here share one hold, so a single release lets all the old ones go at the
    // same time.
    const auto held = [&](const QByteArray& body) {
        ScriptedResponse response = ScriptedResponse::json(200, body);
        response.hold = hold;
        return response;
    };

    // A sheet load, a refresh and an approval all start on the old client.
    answer("GET", "c1", held(conversation("c1", 3, "visible")));
    auto load = model.loadSheet("c1");
    answer("GET", "c2", held(conversation("c2", 3)));
    auto refresh = model.refreshPending({"c2"});
    answer("GET", "c3", held(conversation("c3", 3)));
    // The only approval answer in the test. The old approval must leave it alone, and the new one
    // takes it at the end.
    answer("POST", "c3", ScriptedResponse::json(200, "{}"), "approve");
    auto approving = model.approve(review);
    // The first read of c3 came from the refresh, the second is the approval's. Waiting for it
    // makes sure that the approval has reached the server through the old client before the source
    // changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("GET", "/c3") == 2; }, 5000));

    // Another client to the same server, so the recorded requests and counts cover both.
    model.setSource(test::loopbackClient(server));
    EXPECT_EQ(model.sourceVersion(), version + 1);
    EXPECT_TRUE(model.busy().isEmpty());
    // A new decision on the new client is in flight when the old answers come.
    auto hold2 = std::make_shared<AnswerHold>();
    ScriptedResponse newRead = ScriptedResponse::json(200, conversation("c3", 3));
    newRead.hold = hold2;
    answer("GET", "c3", newRead);
    // Accepted at once, since the rebind cleared the busy mark, though its read has to wait for
    // the old approval to end.
    auto again = model.approve(review);

    // Decisions on one conversation go one at a time: the new one reads once the old one ended.
    hold->release();
    await(std::move(load));
    await(std::move(refresh));
    await(std::move(approving));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("GET", "/c3") == 3; }, 5000));
    EXPECT_EQ(model.sheetPhase(), Phase::ready(shown)) << "the late load must not settle the sheet";
    EXPECT_TRUE(model.pending().isEmpty()) << "the late refresh must not fill the list";
    EXPECT_TRUE(model.busy().contains("c3")) << "the old approval must not clear the new one's mark";
    EXPECT_EQ(count("POST", "/approve"), 0) << "the old approval must not go on after the rebind";

    hold2->release();
    await(std::move(again));
    EXPECT_EQ(count("POST", "/approve"), 1);
    EXPECT_TRUE(model.busy().isEmpty());
}

TEST_F(ApprovalsModelTest, WithoutASourceNothingIsLoaded) {
    // The fixture's model already has a client, so this takes a fresh one.
    AgentApprovalsModel idle;
    await(idle.loadSheet("c1"));
    await(idle.refreshPending({"c1"}));
    await(idle.approve(AgentDraftReview{}));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(idle.sheetPhase(), Phase::loading());
    // Each call raises the version, even with no client and with the same value twice: 0, 1, 2.
    idle.setSource(nullptr);
    idle.setSource(nullptr);
    EXPECT_EQ(idle.sourceVersion(), 2u);
}

} // namespace orvane::ORVANE_TEST_FILE
