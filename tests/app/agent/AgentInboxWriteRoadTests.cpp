// The local agent inbox's writes on the application's one write road: approving and rejecting a
// draft, and choosing who answers a lead form. Each row drives its write through the model its
// sheet or section uses, on the application as app/main.cpp makes it, against a fake service
// behind a relay that can lose an answer after the service acted.

#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/approvals/LeadFormsModel.h"
#include "agent/store/AgentJournalStore.h"
#include "api/core/WriteEndpoints.h"
#include "app/agent/LocalAgentReviewSheet.h"
#include "kit/writes/RecordWrites.h"
#include "tests/app/agent/LocalAgentApp.h"
#include "tests/kit/app/WritesAboveTheKit.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/WatchedWrites.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;
using Phase = AgentApprovalsModel::Phase;

// The service's inbox as the rows change it. Its records are in workspace "ws1" only: a write
// addressed to another workspace finds nothing.
struct Inbox {
    QString draft = QStringLiteral("draft"); // the state of the draft d-c1 in conversation c1
    std::optional<QString> responder;        // of the lead form f1
    std::shared_ptr<test::AnswerHold> hold;  // holds the first write's answer while set
    bool refuse = false;
    int writes = 0;
    bool hideIds = false;                       // the draft listed without its client message id
    QString text = QStringLiteral("Our reply"); // the draft's text as the service holds it

    // Builds the conversation as JSON from the current fields, so a read after a write shows its
    // effect: after an approval the state of d-c1 reads "visible". The three values go in through
    // one arg call, %1 being the state, %2 the client message id and %3 the text. They are pasted
    // in without JSON escaping, so a row's text must hold no quotes or backslashes.
    QByteArray conversation() const {
        return QStringLiteral(
                   R"({"id":"c1","sequence":3,"state":"open","profileName":"Floors","requestId":"r/c1",
            "submission":{"buyer":{"name":"Dana"}},"messages":[{"id":"b-c1","senderRole":"buyer","state":"visible","message":"Hi","sequence":1},
            {"id":"d-c1","clientMessageId":"%2","senderRole":"business","state":"%1","message":"%3","sequence":2}]})")
            .arg(draft, hideIds ? QString() : QStringLiteral("k-c1"), text)
            .toUtf8();
    }
    QJsonObject form() const {
        QJsonObject form{{"id", "f1"}, {"slug", "floors"}, {"name", "Floors"}, {"published", true}};
        // With no responder the key is left out altogether, which the page's side of a row reads
        // back as "none".
        if (responder)
            form.insert("primaryConnectionId", *responder);
        return form;
    }

    // Answers the inbox's own requests and returns nullopt for the rest, which the fixture then
    // passes on. The order of the checks matters: the reads are settled first, so whatever gets
    // past them is counted as a write.
    std::optional<ScriptedResponse> answer(const RecordedRequest& request) {
        const QString path = request.path();
        const bool ours = path.startsWith(QStringLiteral("/api/agent-inbox/")) ||
                          path.startsWith(QStringLiteral("/api/agent-discovery/"));
        if (!ours || path == QStringLiteral("/api/agent-inbox/connections"))
            return std::nullopt;
        const bool inOne = request.header("x-workspace-id") == QByteArray("ws1");
        // The list comes before the 404 below because another workspace gets an empty list, not an
        // error: listing works there, it just has no forms.
        if (path == QStringLiteral("/api/agent-discovery/profiles"))
            return ScriptedResponse::json(200, inOne ? QJsonDocument(QJsonArray{form()}).toJson() : "[]");
        if (!inOne)
            return ScriptedResponse::json(404, R"({"error":{"code":"NOT_FOUND","message":"Not found"}})");
        if (request.method == "GET" && path == QStringLiteral("/api/agent-inbox/conversations/c1"))
            return ScriptedResponse::json(200, conversation());
        if (request.method == "GET" && path == QStringLiteral("/api/agent-discovery/profiles/f1"))
            return ScriptedResponse::json(200, QJsonDocument(form()).toJson());
        // A read not modelled here goes to the application's own answers. Without this line it
        // would be counted as a write and could take the hold meant for the first one.
        if (request.method == "GET")
            return std::nullopt;
        ++writes;
        // A refusal returns before any field changes, so the service still holds what it held when
        // the row was loaded.
        if (refuse)
            return ScriptedResponse::json(422, R"({"error":{"message":"Not allowed"}})");
        ScriptedResponse response = ScriptedResponse::json(200, "{}");
        // A decision acts only on a draft still waiting. A repeated approve finds "visible",
        // changes nothing and still gets a 200, so sending it twice does not alter the outcome.
        if (path.endsWith(QStringLiteral("/approve")) && draft == QStringLiteral("draft"))
            draft = QStringLiteral("visible");
        else if (path.endsWith(QStringLiteral("/reject")) && draft == QStringLiteral("draft"))
            draft = QStringLiteral("rejected");
        else if (path == QStringLiteral("/api/agent-inbox/profiles/f1/responder")) {
            const QJsonValue id = QJsonDocument::fromJson(request.body)["connectionId"];
            // Any connectionId that is not a string, null or missing included, clears the
            // responder.
            responder = id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
            response = ScriptedResponse::json(
                200, QJsonDocument(QJsonObject{{"profileId", "f1"}, {"connectionId", id}}).toJson());
        }
        // The change above is already made when the answer is held, so the service has acted and
        // only the word of it is late. Just the first write waits; a second one that arrives is
        // answered at once.
        if (writes == 1 && hold)
            response.hold = hold;
        return response;
    }
};

// The application talks to the relay, which passes requests on to the fake service. A request
// whose answer the relay drops has therefore still reached the service, and its record there shows
// what was really sent.
class AgentInboxWriteRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The address is set before the application starts and signs in, so its requests go
        // through the relay.
        app.settings->setEnvironment(ServerEnvironment::custom(relay.baseUrl()));
        // The inbox is asked first, then the workspace list, then the application's standard
        // answers. An inbox path must be claimed here before the general answers see it.
        app.service.setHandler([this](const RecordedRequest& request) {
            if (std::optional<ScriptedResponse> answered = inbox.answer(request))
                return *answered;
            // Two workspaces are listed so that the switched case has ws2 to go to and ws1 to come
            // back to. The inbox holds nothing for ws2.
            if (request.path() == QStringLiteral("/api/workspaces"))
                return ScriptedResponse::json(200, OrvaneCoding::encode(WorkspacesResponse{
                                                       "ws1",
                                                       {{"ws1", "One", "one", WorkspaceRole::owner},
                                                        {"ws2", "Two", "two", WorkspaceRole::owner}}}));
            return app.answer(request);
        });
        app.start();
        app.signIn(test::LocalAgentApp::user(QStringLiteral("u1")));
        services = app.app->services();
        watched = std::make_unique<test::WatchedWrites>(services->client());
        approvals = app.agent->approvals();
        forms = app.agent->leadForms();
        // This check comes last on purpose. When it fails, the test body is skipped but TearDown
        // still runs and uses `watched`, which must exist by then.
        ASSERT_NE(approvals->source(), nullptr);
    }
    void TearDown() override { watched->expectNoneUnrouted(); }

    test::LocalAgentApp app;
    // Declared after `app`, whose service address it takes when constructed; members are built in
    // the order they are declared.
    test::LosingRelay relay{app.service.baseUrl()};
    Inbox inbox;
    AppServices* services = nullptr;
    std::unique_ptr<test::WatchedWrites> watched;
    AgentApprovalsModel* approvals = nullptr;
    LeadFormsModel* forms = nullptr;
};

// One write of the inbox: what it writes, what the service and the page hold, and what the person
// is told. `values` are the record as loaded, after the first write and after the second.
struct InboxRow {
    QString call;
    QByteArray method;
    QString path;
    QString named; // the change as the person is told it was dropped
    QStringList values;
    std::function<void()> load;
    std::function<QCoro::Task<void>(int which)> write; // the first or the second write
    // All three are read at the moment of the check, not when the row is made: `held` from the
    // service, `shown` from the page's model, `told` from the message meant for the person.
    std::function<QString()> held, shown, told;
    // Why a second write of the record cannot follow the first while its answer is held.
    const char* oneAtATime = nullptr;
};

// In late and switched the first answer is held while a second write is asked for. In refused the
// service says no. In lost only the write's answer disappears, and in readBackLost the reads that
// follow it disappear too.
enum class Case { late, switched, refused, lost, readBackLost };

// Runs each row through each case that applies to it on one running application. Only the inbox is
// made afresh between cases, so each case loads its record again and must leave the application in
// ws1 with no loss rule set.
TEST_F(AgentInboxWriteRoad, EachWriteHoldsLateSwitchedRefusedAndWithItsAnswerOrItsReadBackLost) {
    // Lists c1 as pending, opens its sheet and loads it, as a decision needs a loaded review. A
    // failed assertion in here leaves only this lambda; the check of `shown` right after the load
    // is what then ends the test.
    const auto drafted = [this] {
        await(approvals->refreshPending({"c1"}));
        ASSERT_EQ(approvals->pending().size(), 1);
        approvals->setSheet(AgentApprovalsModel::Sheet{"c1", std::nullopt});
        await(approvals->loadSheet("c1"));
        ASSERT_EQ(approvals->sheetPhase().kind, Phase::Kind::ready);
    };
    const auto review = [this] { return approvals->sheetPhase().review.value_or(AgentDraftReview{}); };
    // The review sheet: its draft while it waits, else the sentence it shows.
    const auto sheet = [this] {
        // A failure's message goes before the phase's own text. The draft rows use this one
        // sentence both as what is shown and as what the person is told.
        const Phase& phase = approvals->sheetPhase();
        if (phase.kind == Phase::Kind::ready)
            return QStringLiteral("draft");
        return phase.failure ? phase.failure->message() : phase.text;
    };
    const auto formShown = [this] {
        // "-" for an empty list keeps a form that vanished apart from a form without a responder,
        // which gives "none".
        const QList<LeadFormSummary>& listed = forms->forms();
        return listed.isEmpty() ? QStringLiteral("-") : listed.first().primaryConnectionId.value_or("none");
    };
    const QString conversation = QStringLiteral("/api/agent-inbox/conversations/c1");
    // The draft rows repeat their second value as the third, because a second press changes
    // nothing. The responder row has three different values, none, k1 and k2, so each check can
    // tell which of the two writes won.
    const QList<InboxRow> rows = {
        {"approveDraft",
         "POST",
         conversation + "/messages/d-c1/approve",
         "the draft reply in \u201cFloors\u201d",
         {"draft", "visible", "visible"},
         drafted,
         [&](int) { return approvals->approve(review()); },
         [&] { return inbox.draft; },
         sheet,
         [&] { return sheet(); },
         "one decision per conversation at a time: a second press sends nothing"},
        {"rejectDraft",
         "POST",
         conversation + "/messages/d-c1/reject",
         "the draft reply in \u201cFloors\u201d",
         {"draft", "rejected", "rejected"},
         drafted,
         [&](int) { return approvals->reject(review()); },
         [&] { return inbox.draft; },
         sheet,
         [&] { return sheet(); },
         "one decision per conversation at a time: a second press sends nothing"},
        {"assignLeadFormResponder",
         "PUT",
         "/api/agent-inbox/profiles/f1/responder",
         "the responder of \u201cFloors\u201d",
         {"none", "k1", "k2"},
         [&] {
             await(forms->reload());
             ASSERT_EQ(forms->forms().size(), 1);
         },
         [&](int which) { return forms->assignResponder(forms->forms().first(), which == 0 ? "k1" : "k2"); },
         [&] { return inbox.responder.value_or("none"); },
         formShown,
         [&] { return forms->errors().value("f1"); }},
    };
    // Every write sent from above the kit has its row here.
    QStringList missing;
    for (const QString& call : test::writesSentAboveTheKit()) {
        const bool rowed =
            std::any_of(rows.cbegin(), rows.cend(), [&](const InboxRow& r) { return r.call == call; });
        if (!rowed)
            missing.append(call);
    }
    // Comparing lists, not counts, makes a failure print the names that lack a row. It does not
    // end the test, so the rows that do exist still run.
    EXPECT_EQ(missing, QStringList()) << "writes sent from above the kit with no row here";

    const QList<std::pair<Case, const char*>> cases = {{Case::late, "late"},
                                                       {Case::switched, "switched with one queued"},
                                                       {Case::refused, "refused"},
                                                       {Case::lost, "answer lost"},
                                                       {Case::readBackLost, "answer and read-back lost"}};
    for (const InboxRow& row : rows) {
        // A row must name a declared write. A misspelt name ends the test here with the name in
        // the message.
        ASSERT_NE(declaredWrite(row.call), nullptr) << row.call.toStdString();
        for (const auto& [which, name] : cases) {
            SCOPED_TRACE(row.call.toStdString() + ", " + name);
            if (which == Case::switched && row.oneAtATime)
                continue; // nothing of the record can wait behind it
            // This also sets the write count back to 0 and drops the old hold and refusal. The
            // hold goes to write number 1 only, so with a stale count the late cases would hold
            // nothing.
            inbox = Inbox{};
            row.load();
            ASSERT_EQ(row.shown(), row.values[0]);
            // Cleared after the load, so the requests counted below are those of this case alone.
            app.service.clear();
            // Counts the row's write as it reached the service, by method and path, and checks on
            // the way that each was addressed to ws1. A write sent under the new workspace after a
            // switch would fail here.
            const auto sent = [&] {
                int n = 0;
                for (const RecordedRequest& request : app.service.requests()) {
                    if (request.method == row.method && request.path() == row.path) {
                        ++n;
                        EXPECT_EQ(request.header("x-workspace-id"), QByteArray("ws1"));
                    }
                }
                return n;
            };
            // A write that may be repeated can reach the service more than once when its answer is
            // lost, so one or more is accepted. Any other write must arrive exactly once, since a
            // blind resend could act twice.
            const auto once = [&] {
                if (watched->mayRepeat(row.method, row.path))
                    EXPECT_GE(sent(), 1);
                else
                    EXPECT_EQ(sent(), 1);
            };
            if (which == Case::late || which == Case::switched) {
                // The hold must be in place before the write is sent, as the service attaches it
                // while making the answer.
                inbox.hold = std::make_shared<test::AnswerHold>();
                QStringList dropped;
                // Collects the messages about writes given up before they were sent. The listener
                // refers to a list that lives only in this block, which is why it is disconnected
                // before the block ends.
                const QMetaObject::Connection hearing = QObject::connect(
                    &RecordWrites::of(services->workspace(), services), &RecordWrites::writeDropped,
                    [&](const QString& message) { dropped.append(message); });
                QCoro::Task<void> first = row.write(0);
                // A QCoro task starts running when it is called, so the request goes out while
                // this waits. The second write is asked for only once the first is at the service,
                // which fixes their order.
                ASSERT_TRUE(QTest::qWaitFor([&] { return sent() == 1; }, 5000));
                QCoro::Task<void> second = row.write(1);
                // Nothing more of the record goes out while the first answer is held.
                EXPECT_FALSE(QTest::qWaitFor([&] { return sent() > 1; }, 50));
                // The switch falls while the first write is at the service and the second is still
                // queued behind it, the one moment when the two must be treated differently.
                if (which == Case::switched)
                    await(services->workspace()->switchTo("ws2"));
                // Released before either task is awaited: the first cannot finish while its answer
                // is held, and the second waits for the first.
                inbox.hold->release();
                await(std::move(first));
                await(std::move(second));
                QObject::disconnect(hearing);
                if (row.oneAtATime) {
                    EXPECT_EQ(sent(), 1) << row.oneAtATime;
                    EXPECT_EQ(row.held(), row.values[1]);
                    EXPECT_EQ(row.shown(), row.call == "approveDraft" ? AgentApprovalsModel::approvedText
                                                                      : AgentApprovalsModel::rejectedText);
                } else if (which == Case::late) {
                    // For the form, the service goes from none to k1 while that answer is held,
                    // then to k2 once it is released. Both writes arrive, and both sides must end
                    // on k2.
                    EXPECT_EQ(sent(), 2);
                    EXPECT_TRUE(dropped.isEmpty());
                    EXPECT_EQ(row.held(), row.values[2]);
                    EXPECT_EQ(row.shown(), row.values[2]); // the late, older answer undid nothing
                    EXPECT_EQ(row.told(), QString());
                } else {
                    // Only k1 reached the service, so it stays the responder. The queued k2
                    // belonged to the workspace that was left and must be dropped, not sent to
                    // ws2.
                    EXPECT_EQ(sent(), 1);
                    EXPECT_EQ(row.held(), row.values[1]);
                    // One dropped write gives one message. It names the change and the reason, and
                    // the form's own error must be that same text.
                    ASSERT_EQ(dropped.size(), 1);
                    EXPECT_TRUE(dropped.first().contains(row.named)) << dropped.first().toStdString();
                    EXPECT_TRUE(dropped.first().contains("switched workspaces"))
                        << dropped.first().toStdString();
                    EXPECT_EQ(row.told(), dropped.first());
                    // Back to ws1 for the cases that follow, as their records load only there.
                    await(services->workspace()->switchTo("ws1"));
                }
                continue;
            }
            inbox.refuse = which == Case::refused;
            bool writeSeen = false;
            if (which == Case::lost || which == Case::readBackLost) {
                // The rule returns true for an answer to be lost. `writeSeen` is set as the write
                // passes, so only reads after it count as read-backs. With a limit of 1 the
                // read-back gets through; with 10 there is room to lose repeated reads as well.
                relay.loseAnswers(
                    [&, which](const RecordedRequest& request) {
                        if (request.method == row.method && request.path() == row.path)
                            return writeSeen = true;
                        // After the write, the reads that would tell whether it landed.
                        return which == Case::readBackLost && writeSeen && request.method == "GET" &&
                               (request.path() == conversation ||
                                request.path() == QStringLiteral("/api/agent-discovery/profiles/f1"));
                    },
                    which == Case::lost ? 1 : 10);
            }
            // The relay's count runs on across cases, so only the difference belongs to this one.
            const int lostBefore = relay.lost();
            await(row.write(0));
            // The rule is taken off before the next case loads. It refers to this pass's
            // `writeSeen` and would also go on swallowing answers.
            relay.loseAnswers({}, 0);
            once();
            // Proves the loss really happened: the write's answer for lost, that and at least one
            // read for readBackLost. Without it, a case in which nothing was lost could pass
            // unnoticed.
            EXPECT_GE(relay.lost() - lostBefore, which == Case::lost           ? 1
                                                 : which == Case::readBackLost ? 2
                                                                               : 0);
            switch (which) {
            case Case::refused:
                // Nothing changed at the service, and its own words must reach the person.
                EXPECT_EQ(row.held(), row.values[0]);
                EXPECT_TRUE(row.told().contains("Not allowed")) << row.told().toStdString();
                break;
            case Case::lost: // read back: it landed, and the page says so
                EXPECT_EQ(row.held(), row.values[1]);
                if (row.oneAtATime) {
                    EXPECT_EQ(row.shown(), row.call == "approveDraft" ? AgentApprovalsModel::approvedText
                                                                      : AgentApprovalsModel::rejectedText);
                } else {
                    EXPECT_EQ(row.shown(), row.values[1]);
                }
                break;
            // Only readBackLost gets here. The service did act, so `held` has the new value, but
            // the application cannot know that and must not claim either outcome.
            default: { // nothing tells whether it landed: never "try again", never "not sent"
                EXPECT_EQ(row.held(), row.values[1]);
                const QString told = row.told();
                EXPECT_TRUE(told.contains("Not confirmed") || told.contains("Change not confirmed"))
                    << told.toStdString();
                EXPECT_TRUE(told.contains("may have")) << told.toStdString();
                EXPECT_FALSE(told.contains("try again", Qt::CaseInsensitive)) << told.toStdString();
                EXPECT_FALSE(told.contains("Not sent")) << told.toStdString();
                if (!row.oneAtATime) {
                    EXPECT_EQ(row.shown(), row.values[0]); // no word from the service: as it was
                } else {
                    // Neither the sheet nor the menu offers the decision again.
                    EXPECT_EQ(approvals->sheetPhase().kind, Phase::Kind::failed);
                    EXPECT_TRUE(approvals->pending().isEmpty());
                    EXPECT_EQ(approvals->menuNotice(), std::optional<QString>(told));
                }
                break;
            }
            // Both cases were finished by the `continue` above.
            case Case::late:
            case Case::switched:
                break;
            }
        }
    }
}

// The review sheet on the application's agent knows the draft the agent here wrote from the
// agent's journal, whether the service lists it with its client message id or without, and warns
// only when the text was changed since.
TEST_F(AgentInboxWriteRoad, TheSheetKnowsTheAgentsDraftWithTheIdShownOrHidden) {
    AgentResponderStore* store = app.agent->store();
    ASSERT_NE(store, nullptr);
    // Hides the enum of the same name within this test. An empty `matches` means that the sheet
    // cannot tell, which is not the same as false.
    struct Case {
        const char* name;
        bool hideIds;
        QString text;
        std::optional<QString> serviceId; // what the journal learnt of the draft's message id
        std::optional<bool> matches;
    };
    // A shown id finds the journal's attempt even when the text differs. With the id hidden, equal
    // text is enough to know the draft. Once it is edited too, only the journaled message id d-c1
    // can still link them; without that the result is empty.
    const QList<Case> cases = {
        {"id shown", false, "Our reply", std::nullopt, true},
        {"id shown, edited", false, "Our reply, edited", std::nullopt, false},
        {"id hidden", true, "Our reply", std::nullopt, true},
        {"id hidden, edited, its message id journaled", true, "Our reply, edited", QString("d-c1"), false},
        {"id hidden, edited, nothing to know it by", true, "Our reply, edited", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConversationRecord record;
        record.conversationId = "c1";
        record.requestId = "r/c1";
        record.state = ReplyState::draftAwaitingApproval;
        record.updatedAt = QDateTime::currentDateTimeUtc();
        ReplyAttempt attempt;
        // The same id that the service lists as the draft's client message id, with the text the
        // draft had before any edit. Changing either here or in the inbox breaks the match.
        attempt.id = "k-c1";
        attempt.expectedSequence = 1;
        attempt.storedBody.message = "Our reply";
        attempt.outcome = ReplyAttempt::Outcome::draftAwaitingApproval;
        attempt.tries = 1;
        attempt.startedAt = record.updatedAt;
        attempt.serviceMessageId = c.serviceId;
        record.attempts = {ReplyAttempt::make(attempt)};
        // The journal and the service's side are both set before the sheet is loaded, because the
        // load is what compares them.
        store->journal()->putRecord(record);
        inbox.hideIds = c.hideIds;
        inbox.text = c.text;

        // Each case opens an equal sheet for c1. Closing it first makes the next call a real
        // change, so no phase of the previous case is carried over.
        approvals->setSheet(std::nullopt);
        approvals->setSheet(AgentApprovalsModel::Sheet{"c1", std::nullopt});
        LocalAgentReviewSheet sheet(approvals, *approvals->sheet());
        sheet.show();
        await(approvals->loadSheet("c1"));
        ASSERT_EQ(approvals->sheetPhase().kind, Phase::Kind::ready);
        EXPECT_EQ(approvals->sheetPhase().review->matchesJournal, c.matches);
        // The model is ready before the widget has necessarily drawn it, so the label is looked
        // for only once the sheet shows the ready phase.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.shownPhase().kind == Phase::Kind::ready; }, 3000));
        // An empty optional is not equal to false, so the warning is expected only for a known
        // change. An edited draft with its id shown gets the label; one that nothing identifies
        // gets none.
        EXPECT_EQ(sheet.findChild<QLabel*>("draftChanged") != nullptr, c.matches == false);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
