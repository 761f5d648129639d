/*
 * Drives the lead forms model against a local HTTP server with scripted answers and checks the
 * state it shows afterwards. A reload fetches the forms and then the connections, and the two
 * lists together tell who responds to a form. Tests queue their answers before calling the model,
 * then await the returned task before reading results. Where the moment in between matters, an
 * answer is held back until the test releases it.
 */
#include "agent/approvals/LeadFormsModel.h"

#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QHash>

namespace orvane::ORVANE_TEST_FILE {

using test::AnswerHold;
using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;
using Load = LeadFormsModel::Load;
using Responder = LeadFormsModel::Responder;

const QString formsPath = "GET /api/agent-discovery/profiles";
const QString connectionsPath = "GET /api/agent-inbox/connections";

// The message goes into the JSON as it stands, so it must contain no quotes or backslashes. Tests
// look for this text again in the model's load state and errors.
ScriptedResponse error(int status, const char* message) {
    return ScriptedResponse::json(
        status, QStringLiteral(R"({"error":{"code":"X","message":"%1"}})").arg(message).toUtf8());
}

// Answers each "METHOD path" from its own queue, in order; 404 once a queue runs dry.
class LeadFormsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setHandler([this](const RecordedRequest& request) {
            // Looking up an unknown key creates an empty queue, so a request that no test scripted
            // gets the 404 as well.
            auto& queue = answers[QString::fromLatin1(request.method) + " " + request.path()];
            return queue.isEmpty() ? error(404, "Not found") : queue.takeFirst();
        });
        model.bind(client);
    }
    void answer(const QString& key, ScriptedResponse response) { answers[key].append(std::move(response)); }
    void answer(const QString& key, const QByteArray& body) {
        answer(key, ScriptedResponse::json(200, body));
    }

    // Has to be declared before the client, whose initializer takes the server.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client = test::loopbackClient(server);
    LeadFormsModel model;
    QHash<QString, QList<ScriptedResponse>> answers;
};

// The second form has no "published" key, which the model reads the same way as in the refreshed
// form further down: not published.
const QByteArray twoForms =
    R"([{"id":"f1","slug":"floors","name":"Floors","published":true,"primaryConnectionId":"me"},
    {"id":"f2","slug":"kitchens","name":"Kitchens","primaryConnectionId":"other"}])";
// The connection "me" has no name and "other" is not live; the checks on names and lapsed
// responders rest on these two gaps.
const QByteArray twoConnections = R"([{"id":"me","kind":"mcp","monitoredProfileIds":["f1"]},
    {"id":"other","name":"Front desk","kind":"mcp","deliveryMode":"poll","live":false}])";

TEST_F(LeadFormsModelTest, ReloadReadsFormsThenConnectionsAndAnswersWhoResponds) {
    answer(formsPath, twoForms);
    answer(connectionsPath, twoConnections);
    await(model.reload());
    EXPECT_EQ(model.load(), Load::loaded());
    ASSERT_EQ(model.forms().size(), 2);
    ASSERT_EQ(model.connections().size(), 2);

    const LeadFormSummary& floors = model.forms()[0];
    const LeadFormSummary& kitchens = model.forms()[1];
    const std::optional<QString> me = QString("me");
    EXPECT_EQ(model.responderName(floors, me).kind, Responder::Kind::thisComputer);
    // Without an id of its own the model cannot recognise "me" as this computer, so it looks up
    // the connection, finds no name and uses the unnamed wording.
    EXPECT_EQ(model.responderName(floors, std::nullopt),
              (Responder{Responder::Kind::otherAgent, "An unnamed agent"}));
    EXPECT_EQ(model.responderName(kitchens, me), (Responder{Responder::Kind::otherAgent, "Front desk"}));
    EXPECT_TRUE(model.responderLapsed(kitchens, me));
    EXPECT_FALSE(model.responderLapsed(floors, me));
    // Subscription is read from the monitored ids of the computer's own connection. That list
    // holds f1 alone, and without an own id there is no list to look in.
    EXPECT_TRUE(model.isSubscribed("f1", me));
    EXPECT_FALSE(model.isSubscribed("f2", me));
    EXPECT_FALSE(model.isSubscribed("f1", std::nullopt));

    // The connections failing leaves the forms loaded and nobody known by name.
    answer(formsPath, twoForms);
    answer(connectionsPath, error(500, "Down"));
    await(model.reload());
    EXPECT_EQ(model.load(), Load::loaded());
    EXPECT_TRUE(model.connections().isEmpty());
    // With no connections the id "other" matches nothing, so the wording differs from that for a
    // known connection without a name.
    EXPECT_EQ(model.responderName(kitchens, me), (Responder{Responder::Kind::otherAgent, "another agent"}));
    EXPECT_FALSE(model.isSubscribed("f1", me));
}

TEST_F(LeadFormsModelTest, FailedListLoadsKeepWhatIsShown) {
    // The status picks the state: 403 and 404 have their own, and 500 becomes a failure carrying
    // the server's message.
    const std::pair<int, Load> cases[] = {
        {403, Load::notOwner()}, {404, Load::unavailable()}, {500, Load::failed("Server broke")}};
    for (const auto& [status, expected] : cases) {
        // A new model for each status, so that no state from the case before can satisfy the
        // checks.
        LeadFormsModel fresh;
        fresh.bind(client);
        answer(formsPath, error(status, "Server broke"));
        await(fresh.reload());
        EXPECT_EQ(fresh.load(), expected) << status;
        EXPECT_TRUE(fresh.forms().isEmpty());
    }

    answer(formsPath, twoForms);
    answer(connectionsPath, twoConnections);
    await(model.reload());
    const auto hold = std::make_shared<AnswerHold>();
    ScriptedResponse held = error(403, "Owners only");
    held.hold = hold;
    answer(formsPath, held);
    // The task starts running at the call and stops at the held answer, which lets the next line
    // see the state in mid-request.
    auto again = model.reload();
    EXPECT_EQ(model.load(), Load::loaded()) << "a reload over shown forms never passes through loading";
    // Must come before the await, which would otherwise wait for an answer that is still held.
    hold->release();
    await(std::move(again));
    EXPECT_EQ(model.load(), Load::notOwner());
    // The refusal changes the load state but leaves the two forms from the earlier reload in
    // place.
    EXPECT_EQ(model.forms().size(), 2);
}

TEST_F(LeadFormsModelTest, AnswersArrivingAfterARebindAreDropped) {
    const auto formsHold = std::make_shared<AnswerHold>();
    ScriptedResponse lateForms = ScriptedResponse::json(200, twoForms);
    lateForms.hold = formsHold;
    answer(formsPath, lateForms);
    auto reloading = model.reload();
    EXPECT_EQ(model.load(), Load::loading());

    const auto connectionsHold = std::make_shared<AnswerHold>();
    ScriptedResponse lateConnections = ScriptedResponse::json(200, twoConnections);
    lateConnections.hold = connectionsHold;
    answer(connectionsPath, lateConnections);
    auto refreshing = model.reloadConnections();

    // Signing in again as someone else binds another client before the answers come.
    TestHttpServer otherServer;
    // The rebind has to happen while both requests are open. It puts the model back to idle, and
    // the late answers, though valid, must not fill the lists.
    model.bind(test::loopbackClient(otherServer));
    formsHold->release();
    connectionsHold->release();
    // Both old tasks are run to their end first; checking earlier would pass simply because the
    // answers had not been handled yet.
    await(std::move(reloading));
    await(std::move(refreshing));
    EXPECT_EQ(model.load(), Load::idle());
    EXPECT_TRUE(model.forms().isEmpty());
    EXPECT_TRUE(model.connections().isEmpty());
}

TEST_F(LeadFormsModelTest, AssigningTheResponderRefreshesTheForm) {
    answer(formsPath, twoForms);
    answer(connectionsPath, twoConnections);
    await(model.reload());
    // Set beforehand to show that a successful assignment clears the form's notice.
    model.setNotice(QString("Waiting"), "f1");

    // The published form comes back unpublished: its recipients changed.
    answer("PUT /api/agent-inbox/profiles/f1/responder", R"({"profileId":"f1","connectionId":"me"})");
    answer("GET /api/agent-discovery/profiles/f1",
           R"({"id":"f1","slug":"floors","primaryConnectionId":"me"})");
    await(model.assignResponder(model.forms()[0], QString("me")));
    // The assignment is a PUT followed by a GET of that one form, so the refresh is the last
    // request seen.
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_TRUE(model.needsRepublish().contains("f1"));
    EXPECT_FALSE(model.forms()[0].published);
    EXPECT_FALSE(model.notices().contains("f1"));
    EXPECT_TRUE(model.busy().isEmpty());

    // Handing the form back to people sends an explicit null; a failed refresh keeps the form.
    answer("PUT /api/agent-inbox/profiles/f1/responder", R"({"profileId":"f1","connectionId":null})");
    answer("GET /api/agent-discovery/profiles/f1", error(500, "Try later"));
    // A copy, since the assignment may replace the entry in the model and the comparison below
    // needs the earlier values.
    const LeadFormSummary before = model.forms()[0];
    await(model.assignResponder(before, std::nullopt));
    const auto puts = server.requests();
    const auto put =
        std::find_if(puts.rbegin(), puts.rend(), [](const RecordedRequest& r) { return r.method == "PUT"; });
    ASSERT_NE(put, puts.rend());
    EXPECT_EQ(put->body, R"({"connectionId":null})");
    // The PUT succeeded, so this message comes from the failed refresh; the form keeps its earlier
    // responder "me".
    EXPECT_EQ(model.errors().value("f1"), "Try later");
    EXPECT_EQ(model.forms()[0], before);
    EXPECT_TRUE(model.busy().isEmpty());

    // The next reload lists it published again: the notice goes.
    answer(formsPath, twoForms);
    answer(connectionsPath, twoConnections);
    await(model.reload());
    EXPECT_TRUE(model.needsRepublish().isEmpty());
}

// Uses no fixture because the model must stay unbound. Each call has to finish by itself and leave
// no form marked busy.
TEST(LeadFormsModelSourceTest, WithoutASourceNothingHappens) {
    LeadFormsModel model;
    await(model.reload());
    await(model.reloadConnections());
    await(model.assignResponder(LeadFormSummary{"f1", "s", "n"}, QString("me")));
    EXPECT_EQ(model.load(), Load::idle());
    EXPECT_TRUE(model.busy().isEmpty());
    EXPECT_TRUE(model.forms().isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
