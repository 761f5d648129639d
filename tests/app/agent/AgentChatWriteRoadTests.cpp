// The agent chat's confirmed writes on the application's one write road, as `AppModel` composes
// it: the agent connected to the real MCP peer (tests/peers/mcp), whose contact tools are carried
// out on the loopback service the app's pages write to, so that a page and the agent write one
// contact. Fails, never skips, when the peer is missing.

#include "agent/service/AgentResponderStore.h"
#include "api/crm/ContactRecords.h"
#include "app/assistant/AssistantHistoryModel.h"
#include "app/assistant/AssistantModel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/writes/RecordWrites.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/app/agent/LocalAgentApp.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"
#include "tests/app/clients/CrmServiceAnswers.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

const QString contactId = u"3f2b6c1e-8d4a-4e2f-9b1c-5a6d7e8f9012"_s;

// The service's one contact, as its writes change it.
struct Contacts {
    QJsonObject record = [] {
        QJsonObject contact = test::crm::contactRecord(contactId, u"Mara Quill"_s);
        contact.insert("workspaceId", "ws-peer");
        contact.insert("emails", QJsonArray{"mara@quill.test"});
        return contact;
    }();
    // The next change of the page: its answer held until released, then lost when `losePage`.
    // The service's deals; none unless a test gives some.
    QJsonArray deals;
    std::shared_ptr<test::AnswerHold> pageHold;
    bool losePage = false;
    int pageWrites = 0;
    int agentWrites = 0;

    QStringList emails() const {
        QStringList out;
        for (const QJsonValue& email : record.value("emails").toArray())
            out.append(email.toString());
        return out;
    }

    std::optional<ScriptedResponse> answer(const RecordedRequest& request) {
        using test::crm::ok;
        const QString path = request.path();
        const QString one = u"/api/contacts/"_s + contactId;
        if (request.method == "GET" && path == "/api/contacts")
            return ok({{"contacts", QJsonArray{record}}});
        if (request.method == "GET" && path == one)
            return ok({{"contact", record}, {"deals", QJsonArray()}});
        if (request.method == "GET" && path == "/api/companies")
            return ok({{"companies", QJsonArray()}});
        if (request.method == "GET" && path == "/api/deals")
            return ok({{"deals", deals}});
        if (request.method == "GET" && path == "/api/deal-stages")
            return ok({{"stages", QJsonArray()}});
        if (request.method == "GET" && path == "/api/notes")
            return ok({{"notes", QJsonArray()}});
        if (request.method != "PATCH" || path != one)
            return std::nullopt;
        const QJsonObject body = test::crm::object(request.body);
        for (const char* key : {"name", "jobTitle", "emails", "phones"}) {
            if (body.contains(key))
                record.insert(key, body.value(key));
        }
        ScriptedResponse answered = ok({{"contact", record}});
        if (request.hasHeader("x-peer-tool")) {
            ++agentWrites;
            return answered;
        }
        ++pageWrites;
        answered.hold = std::exchange(pageHold, nullptr);
        answered.dropConnection = std::exchange(losePage, false);
        return answered;
    }
};

// The agent's chat tools as the model calls them, over the peer.
struct ChatTools {
    test::RealMcpPeer* peer = nullptr;
    AssistantToolSource source;

    const BridgedTool& tool(const QString& name) const {
        const auto found = std::find_if(source.tools.begin(), source.tools.end(),
                                        [&](const BridgedTool& one) { return one.name == name; });
        EXPECT_NE(found, source.tools.end()) << name.toStdString();
        return *found;
    }
    // The model reads the contact: its result names it, so the card may name it after.
    void readContact() { await(tool(u"search_work"_s).runJSON(R"({"query":"mara"})", nullptr)); }
    // The model's change as it proposes it: a card, or a question back.
    ToolPlan proposal(const QJsonObject& change) {
        QJsonObject arguments = change;
        arguments.insert("contactId", contactId);
        const QString text = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
        return await(tool(u"update_contact"_s).planJSON(text, nullptr));
    }
    // The card of the model's change, as the person sees it before applying it.
    ToolPlan card(const QJsonObject& change) {
        ToolPlan plan = proposal(change);
        EXPECT_TRUE(plan.isConfirm())
            << (plan.clarification() ? plan.clarification()->json.toStdString() : "");
        return plan;
    }
    int agentCalls(const QString& name) {
        int n = 0;
        for (const QJsonValue& call : peer->control(u"/peer/calls"_s).value("calls").toArray())
            n += call.toObject().value("name") == name ? 1 : 0;
        return n;
    }
};

ClientsStore* clientsOf(AppModel& app) {
    return app.services()->stores()->clients();
}
RecordWrites& roadOf(AppModel& app) {
    return RecordWrites::of(app.services()->workspace(), app.services());
}

// The application with the agent connected to the peer for the app's own workspace, and the
// contact on the Clients page.
struct ChatOverPeer {
    test::RealMcpPeer peer;
    std::shared_ptr<test::StandInBrowser> browser = std::make_shared<test::StandInBrowser>();
    test::LocalAgentApp app;
    Contacts contacts;
    ChatTools tools;

    bool start() {
        if (!peer.failure().isEmpty())
            return false;
        app.workspaceId = u"ws-peer"_s;
        app.workspaceName = u"Peer Flooring"_s;
        app.service.setHandler([this](const RecordedRequest& request) {
            if (std::optional<ScriptedResponse> answer = contacts.answer(request))
                return *answer;
            return app.answer(request);
        });
        app.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                               std::shared_ptr<LanguageModelProvider> provider, const QString& folder) {
            return std::make_unique<AgentResponderStore>(ServerEnvironment{environment.id, peer.base()},
                                                         clientInfo, std::move(provider), app.credentials,
                                                         folder, browser, AgentClock::live(), &app.network);
        };
        app.start();
        app.signIn(test::LocalAgentApp::user(u"u1"_s));
        await(app.agent->connect());
        if (app.agent->connectError() ||
            !QTest::qWaitFor([&] { return app.agent->state() == LocalAgentState::listening(); }, 20000))
            return false;
        peer.control(u"/peer/service"_s, QJsonObject{{"base", app.service.baseUrl().toString()}});
        await(clients()->refresh());
        std::optional<AssistantToolSource> source =
            app.agent->chatLink().toolSource(ChatModelProfile::localServer(32768));
        if (!source)
            return false;
        tools = ChatTools{&peer, std::move(*source)};
        return clients()->contact(contactId).has_value();
    }

    ClientsStore* clients() { return clientsOf(*app.app); }
    RecordWrites& road() { return roadOf(*app.app); }
    QCoro::Task<Contact> pageChange(UpdateContactInput input) {
        return clients()->updateContact(contactId, std::move(input));
    }
};

QString statusOf(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object().value("status").toString();
}
QString statusOf(const ToolResult& result) {
    return statusOf(result.json);
}

// The person applies the agent's card while the page's change of the same contact is on its way:
// the card goes after it, both changes are at the service, and the page shows the agent's.
TEST(AgentChatWriteRoad, ACardOfARecordGoesBehindThePagesWriteAndThePageReadsItBack) {
    const struct {
        const char* name;
        bool losePage;        // the page's answer, held, is then lost after the service acted
        bool loseAgentAnswer; // the agent's answer is lost after the service acted
    } rows[] = {
        {"the page's answer late", false, false},
        {"the page's answer lost, and the agent's", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChatOverPeer chat;
        ASSERT_TRUE(chat.start()) << chat.peer.failure().toStdString();
        chat.tools.readContact();
        auto hold = std::make_shared<test::AnswerHold>();
        chat.contacts.pageHold = hold;
        chat.contacts.losePage = row.losePage;
        UpdateContactInput retitle;
        retitle.jobTitle = u"Surveyor"_s;
        QCoro::Task<Contact> page = chat.pageChange(retitle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chat.contacts.pageWrites == 1; }, 5000));

        if (row.loseAgentAnswer)
            chat.peer.control(u"/peer/drop-answer"_s,
                              QJsonObject{{"tool", "update_contact"}, {"when", "after"}});
        ToolPlan plan = chat.tools.card({{"name", "Mara Quill-Ross"}});
        ASSERT_TRUE(plan.confirmation());
        QCoro::Task<ToolResult> applied = plan.confirmation()->execute();
        const QString record = u"contact/"_s + contactId;
        // In the contact's line behind the page's change, whose answer the test still holds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chat.road().writesOf(record) == 2; }, 5000));
        EXPECT_EQ(chat.tools.agentCalls(u"update_contact"_s), 0);
        EXPECT_EQ(chat.contacts.agentWrites, 0);

        hold->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.isReady() && applied.isReady(); }, 15000));
        EXPECT_EQ(statusOf(await(std::move(applied))) == u"outcome_unknown"_s, row.loseAgentAnswer);
        EXPECT_EQ(chat.contacts.agentWrites, 1);
        EXPECT_EQ(chat.contacts.record.value("jobTitle"), QJsonValue("Surveyor"));
        EXPECT_EQ(chat.contacts.record.value("name"), QJsonValue("Mara Quill-Ross"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<Contact> shown = chat.clients()->contact(contactId);
                return shown && shown->name == u"Mara Quill-Ross"_s && !chat.road().isWriting(record);
            },
            10000))
            << "the page shows the agent's change";
    }
}

// A card carrying the contact's whole list of e-mail addresses, built on a read older than a page
// change of them: nothing is sent, the model is told to read again, and the page's address stays
// at the service. Read again, the same change goes.
TEST(AgentChatWriteRoad, AWholeListReadBeforeAPageChangeIsNotSentOverIt) {
    for (const bool losePage : {false, true}) {
        SCOPED_TRACE(losePage ? "the page's answer lost, read back" : "the page's answer in");
        ChatOverPeer chat;
        ASSERT_TRUE(chat.start()) << chat.peer.failure().toStdString();
        chat.tools.readContact();
        chat.contacts.losePage = losePage;
        UpdateContactInput addressed;
        addressed.emails = QStringList{u"mara@quill.test"_s, u"office@quill.test"_s};
        await(chat.pageChange(addressed));
        ASSERT_EQ(chat.contacts.emails(), QStringList({"mara@quill.test", "office@quill.test"}));

        const QJsonObject stale{{"emails", QJsonArray{"mara@quill.test", "mara@home.test"}}};
        ToolPlan plan = chat.tools.card(stale);
        ASSERT_TRUE(plan.confirmation());
        const ToolResult refused = await(plan.confirmation()->execute());
        EXPECT_EQ(statusOf(refused), u"revision_conflict"_s) << refused.json.toStdString();
        EXPECT_TRUE(refused.json.contains(u"read it again"_s)) << refused.json.toStdString();
        EXPECT_EQ(chat.tools.agentCalls(u"update_contact"_s), 0);
        EXPECT_EQ(chat.contacts.emails(), QStringList({"mara@quill.test", "office@quill.test"}));

        chat.tools.readContact();
        ToolPlan again = chat.tools.card(
            {{"emails", QJsonArray{"mara@quill.test", "office@quill.test", "mara@home.test"}}});
        ASSERT_TRUE(again.confirmation());
        const ToolResult sent = await(again.confirmation()->execute());
        EXPECT_NE(statusOf(sent), u"revision_conflict"_s) << sent.json.toStdString();
        EXPECT_EQ(chat.contacts.emails(),
                  QStringList({"mara@quill.test", "office@quill.test", "mara@home.test"}));
        // What the card sent is what the model knows now: its next change of the list goes.
        ToolPlan next = chat.tools.card({{"emails", QJsonArray{"mara@quill.test", "office@quill.test"}}});
        ASSERT_TRUE(next.confirmation());
        const ToolResult followed = await(next.confirmation()->execute());
        EXPECT_NE(statusOf(followed), u"revision_conflict"_s) << followed.json.toStdString();
        EXPECT_EQ(chat.contacts.emails(), QStringList({"mara@quill.test", "office@quill.test"}));
    }
}

// The same road on the application as a person runs it (the session and the agent's sign-in on
// the real keyring, the agent connected through the browser), quit and started again between a
// page's change of the contact's e-mail addresses and the model's change of them. What the
// model read before the quit is no ground for a card after it, nor is a deal of this run that
// names the contact: the same card proposed again is sent back for a read, and after one it goes
// and the page shows it.
enum class PageAnswer { late, failed };

class RealMcpPeerAgentChatRestart : public test::LocalAgentRoad,
                                    public ::testing::WithParamInterface<PageAnswer> {
protected:
    void SetUp() override {
        LocalAgentRoad::SetUp();
        if (HasFatalFailure())
            return;
        service.service.setHandler([this](const RecordedRequest& request) {
            if (std::optional<ScriptedResponse> answer = contacts.answer(request))
                return *answer;
            return service.answer(request);
        });
    }

    // The tools of the chat the person has open: the assistant's chat as the agent, once the app
    // has settled on it (a chat put away empties the table of records the agent's chats share).
    ChatTools openChat() {
        AssistantModel* assistant = app->assistant();
        const bool settled = QTest::qWaitFor(
            [&] {
                AssistantSession* session = assistant->session();
                return session && session->toolSource().kind.isAgent && assistant->history()->ready() &&
                       assistant->history()->session() == session &&
                       assistant->configuredKey() ==
                           assistant->configurationKey(app->services(), agent->chatLink());
            },
            10000);
        EXPECT_TRUE(settled) << "no chat as the agent";
        return ChatTools{&peer, settled ? assistant->session()->toolSource() : AssistantToolSource{}};
    }
    bool pageShows(const QStringList& emails) {
        const std::optional<Contact> shown = clientsOf(*app)->contact(contactId);
        return shown && shown->emails == emails && !roadOf(*app).isWriting(record);
    }

    Contacts contacts;
    const QString record = u"contact/"_s + contactId;
};

TEST_P(RealMcpPeerAgentChatRestart, AListReadBeforeAPageChangeAndARestartIsSentOnlyAfterAFreshRead) {
    const bool late = GetParam() == PageAnswer::late;
    const QStringList paged{u"mara@quill.test"_s, u"office@quill.test"_s};
    const QJsonObject stale{{"emails", QJsonArray{"mara@quill.test", "mara@home.test"}}};
    QJsonObject hallway =
        test::crm::dealRecord(u"9a1b2c3d-4e5f-4a6b-8c7d-0e1f2a3b4c5d"_s, u"Hallway floor"_s);
    hallway.insert("workspaceId", "ws-peer");
    hallway.insert("contactIds", QJsonArray{contactId});
    contacts.deals = {hallway};
    launch();
    signIn();
    connectAgent();
    ASSERT_FALSE(HasFatalFailure());
    await(clientsOf(*app)->refresh());
    ASSERT_TRUE(clientsOf(*app)->contact(contactId).has_value());

    {
        ChatTools chat = openChat();
        chat.readContact();
        // The page's change: its answer held while the person applies the card, or failing
        // after the service carried it out.
        auto hold = std::make_shared<test::AnswerHold>();
        if (late)
            contacts.pageHold = hold;
        else
            contacts.losePage = true;
        UpdateContactInput addressed;
        addressed.emails = paged;
        QCoro::Task<Contact> page = clientsOf(*app)->updateContact(contactId, addressed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return contacts.pageWrites == 1; }, 10000));
        if (!late) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return page.isReady(); }, 10000));
        }

        ToolPlan plan = chat.card(stale);
        ASSERT_TRUE(plan.confirmation());
        QCoro::Task<ToolResult> applied = plan.confirmation()->execute();
        if (late) {
            // In the contact's line behind the page's change, whose answer the test still holds.
            ASSERT_TRUE(QTest::qWaitFor([&] { return roadOf(*app).writesOf(record) == 2; }, 10000));
            hold->release();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.isReady() && applied.isReady(); }, 15000));
        const ToolResult refused = await(std::move(applied));
        EXPECT_EQ(statusOf(refused), u"revision_conflict"_s) << refused.json.toStdString();
        EXPECT_TRUE(refused.json.contains(u"read it again"_s)) << refused.json.toStdString();
        EXPECT_EQ(chat.agentCalls(u"update_contact"_s), 0);
        EXPECT_EQ(contacts.emails(), paged);
    }

    // The person quits and starts again on the same folders and keyring.
    quit();
    launch();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return agent->signedIn() && agent->currentUserId() == service.person.id; }, 10000))
        << "the person's session was not kept";
    ASSERT_TRUE(waitForState(LocalAgentState::listening())) << "the agent's sign-in was not kept";
    await(clientsOf(*app)->refresh());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageShows(paged); }, 10000)) << "the page shows its change";

    // The model proposes its change again from what it read before the quit, and the person
    // applies whatever card comes: what it says back. Nothing is sent either time: first nothing
    // of this run showed the contact, then a deal names it but this run has not read it.
    ChatTools chat = openChat();
    const auto proposedAgain = [&] {
        QString said;
        try {
            ToolPlan again = chat.proposal(stale);
            if (again.confirmation())
                said = await(again.confirmation()->execute()).json;
            else if (again.clarification())
                said = again.clarification()->json;
        } catch (const ToolCallFailure& failure) {
            said = failure.json;
        }
        return said;
    };
    const QString unknown = proposedAgain();
    EXPECT_TRUE(unknown.contains(u"unknown_reference"_s)) << unknown.toStdString();
    await(chat.tool(u"search_work"_s).runJSON(R"({"query":"hallway"})", nullptr));
    const QString unread = proposedAgain();
    EXPECT_EQ(statusOf(unread), u"revision_conflict"_s) << unread.toStdString();
    EXPECT_TRUE(unread.contains(u"read it first"_s)) << unread.toStdString();
    EXPECT_EQ(chat.agentCalls(u"update_contact"_s), 0);
    EXPECT_EQ(contacts.emails(), paged);

    // Read again, its change keeps the page's address; with its answer lost the record is read
    // back all the same.
    chat.readContact();
    if (!late)
        peer.control(u"/peer/drop-answer"_s, QJsonObject{{"tool", "update_contact"}, {"when", "after"}});
    const QStringList merged{u"mara@quill.test"_s, u"office@quill.test"_s, u"mara@home.test"_s};
    ToolPlan card = chat.card({{"emails", QJsonArray::fromStringList(merged)}});
    ASSERT_TRUE(card.confirmation());
    const ToolResult sent = await(card.confirmation()->execute());
    EXPECT_NE(statusOf(sent), u"revision_conflict"_s) << sent.json.toStdString();
    EXPECT_EQ(statusOf(sent) == u"outcome_unknown"_s, !late) << sent.json.toStdString();
    EXPECT_EQ(contacts.agentWrites, 1);
    EXPECT_EQ(contacts.emails(), merged);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageShows(merged); }, 10000))
        << "the page shows the agent's change";
}

INSTANTIATE_TEST_SUITE_P(RealMcpPeer, RealMcpPeerAgentChatRestart,
                         ::testing::Values(PageAnswer::late, PageAnswer::failed), [](const auto& info) {
                             return info.param == PageAnswer::late ? "PageAnswerLate" : "PageAnswerFailed";
                         });

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
