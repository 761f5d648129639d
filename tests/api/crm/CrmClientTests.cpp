/*
 * Runs an OrvaneClient against a local TestHttpServer and checks both what the client sends and
 * what it makes of the answer. The large table queues one prepared answer per row, makes the row's
 * call, then compares the method, target and body the server last received. The remaining tests
 * cover how lists and single records decode, how failures arrive as APIError, and which activity
 * fields are written back after a read. An answer must be queued before the call that uses it, and
 * lastRequest() is read only after await has returned.
 */
#include "api/core/OrvaneClient.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Gives the client a constant token without suspending, so no test here depends on a sign-in step.
class CrmTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return std::optional<QString>(u"tok"_s); }
};

class CrmClientTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture, so queued answers and recorded requests do not
    // carry over from one test to the next. The server member is already constructed here, which
    // is why its baseUrl() can be used.
    void SetUp() override {
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<CrmTokens>());
        client->setLogSink([](const RequestLogEntry&) {});
    }
    // Declared before client because members are destroyed in reverse order: the fixture lets go
    // of its client while the server still exists.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
};

// Calls run outside coroutines: g++ 12 destroys class temporaries passed to a coroutine
// twice when the call is the operand of co_await.
using Call = std::function<void(std::shared_ptr<OrvaneClient>)>;

// One row of the request table. In body, a braced {} is an empty QByteArray and expects no request
// body, while the string "{}" expects the two bytes of an empty JSON object; the favourite rows
// depend on that difference.
struct CallCase {
    const char* name;
    Call call;
    const char* method;
    const char* target;
    QByteArray body;
    QByteArray answer;
};

const QByteArray company =
    R"({"id":"co1","workspaceId":"w","name":"Acme","createdAt":"2026-01-01","updatedAt":"2026-01-01"})";
const QByteArray contact =
    R"({"id":"ct1","workspaceId":"w","name":"Ann","createdAt":"2026-01-01","updatedAt":"2026-01-01"})";
const QByteArray deal =
    R"({"id":"d1","workspaceId":"w","stageId":"s","name":"D","createdAt":"2026-01-01","updatedAt":"2026-01-01"})";
const QByteArray note =
    R"({"id":"n1","workspaceId":"w","title":"N","createdAt":"2026-01-01","updatedAt":"2026-01-01"})";
// Has no kind, status, bodyMd or ownerId. The write-back test further down relies on their
// absence, so adding one here changes the body it expects.
const QByteArray activity =
    R"({"id":"a1","revision":3,"title":"Call","dueAt":"2026-02-01T10:00:00Z","createdAt":"2026-01-01","updatedAt":"2026-01-01"})";

// Builds the envelope around a single record: wrap("note", note) gives {"note":{"id":"n1",...}}.
// Both parts are pasted in unescaped, so record must already be valid JSON.
QByteArray wrap(const char* key, const QByteArray& record) {
    return "{\"" + QByteArray(key) + "\":" + record + "}";
}

} // namespace

TEST_F(CrmClientTest, EachCallSendsItsRequest) {
    // The lambdas discard their results, but each answer must still decode: an exception leaving a
    // row would end the test and skip the rows after it.
    const QList<CallCase> cases{
        {"companies, nothing set",
         [](auto c) { await(c->listCompanies(std::nullopt, false, OffsetPage{}, {})); },
         "GET",
         "/api/companies?limit=50&offset=0",
         {},
         R"({"companies":null})"},
        {"companies, search and archived",
         [](auto c) {
             // OffsetPage takes the limit first and the offset second, so {10, 20} becomes
             // limit=10&offset=20, where a default page gives limit=50&offset=0. The space in the
             // search text has to travel as %20.
             await(c->listCompanies(QString("a b"), true, OffsetPage{10, 20}, {}));
         },
         "GET",
         "/api/companies?q=a%20b&includeArchived=true&limit=10&offset=20",
         {},
         "{}"},
        {"company",
         [](auto c) { await(c->getCompany("x/y", {})); },
         "GET",
         "/api/companies/x%2Fy",
         {},
         wrap("company", company)},
        {"company activity, first page",
         [](auto c) { await(c->listCompanyActivity("co1", std::nullopt, 20, {})); },
         "GET",
         "/api/companies/co1/activity?limit=20",
         {},
         R"({"activity":[],"hasMore":false})"},
        {"company activity, older entries",
         [](auto c) {
             // Both halves of the cursor are sent. The time keeps its milliseconds and zero
             // padding, so 9:05:03 and 250 ms becomes 09:05:03.250Z, with each colon escaped as
             // %3A.
             const HistoryCursor cursor{QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3, 250), QTimeZone::utc()),
                                        "e1"};
             await(c->listCompanyActivity("co1", cursor, 20, {}));
         },
         "GET",
         "/api/companies/co1/activity?limit=20&beforeCreatedAt=2025-03-07T09%3A05%3A03.250Z&beforeId=e1",
         {},
         R"({"activity":[],"hasMore":true})"},
        {"contacts",
         [](auto c) { await(c->listContacts(QString(), QString("co1"), false, OffsetPage{}, {})); },
         "GET",
         "/api/contacts?companyId=co1&limit=50&offset=0",
         {},
         "{}"},
        {"contact",
         [](auto c) { await(c->getContact("ct1", {})); },
         "GET",
         "/api/contacts/ct1",
         {},
         wrap("contact", contact)},
        {"create company", [](auto c) { await(c->createCompany(CreateCompanyInput{.name = "Acme"}, {})); },
         "POST", "/api/companies", R"({"categories":[],"domains":[],"name":"Acme"})",
         wrap("company", company)},
        {"update company",
         [](auto c) {
             // A Patch tells "leave alone" from "clear": null() writes "teamId":null, while the
             // untouched fields are missing from the body altogether.
             await(c->updateCompany("co1", UpdateCompanyInput{.teamId = Patch<QString>::null()}, {}));
         },
         "PATCH", "/api/companies/co1", R"({"teamId":null})", wrap("company", company)},
        {"create contact", [](auto c) { await(c->createContact(CreateContactInput{.name = "Ann"}, {})); },
         "POST", "/api/contacts", R"({"emails":[],"name":"Ann","phones":[]})", wrap("contact", contact)},
        {"update contact",
         [](auto c) { await(c->updateContact("ct1", UpdateContactInput{.archived = false}, {})); }, "PATCH",
         "/api/contacts/ct1", R"({"archived":false})", wrap("contact", contact)},
        {"stages", [](auto c) { await(c->listDealStages({})); }, "GET", "/api/deal-stages", {}, "{}"},
        {"deals",
         [](auto c) {
             // The third filter is unset and leaves no trace in the target, while the set ones
             // appear in argument order. Targets are compared as text, so reordering the query
             // parameters would fail the row.
             await(c->listDeals(QString("q"), QString("s1"), std::nullopt, QString("u1"), true, OffsetPage{},
                                {}));
         },
         "GET",
         "/api/deals?q=q&stageId=s1&ownerId=u1&includeArchived=true&limit=50&offset=0",
         {},
         "{}"},
        {"deal", [](auto c) { await(c->getDeal("d1", {})); }, "GET", "/api/deals/d1", {}, wrap("deal", deal)},
        {"move deal",
         [](auto c) {
             // The rank is cleared explicitly and so is written as null; an unset rank would be
             // left out. Expected bodies list their keys alphabetically, which is why sortRank
             // precedes stageId although the input names the stage first.
             await(c->moveDeal("d1", MoveDealInput{"s2", Patch<QString>::null()}, {}));
         },
         "POST", "/api/deals/d1/move", R"({"sortRank":null,"stageId":"s2"})", wrap("deal", deal)},
        {"create deal", [](auto c) { await(c->createDeal(CreateDealInput{.name = "D"}, {})); }, "POST",
         "/api/deals", R"({"name":"D"})", wrap("deal", deal)},
        {"update deal",
         [](auto c) { await(c->updateDeal("d1", UpdateDealInput{.valueAmount = QString("1200.50")}, {})); },
         "PATCH", "/api/deals/d1", R"({"valueAmount":"1200.50"})", wrap("deal", deal)},
        {"notes",
         [](auto c) {
             // Both leading nullopt filters disappear, yet offset=0 is still written: a zero
             // offset counts as a value, not as unset.
             await(c->listNotes(std::nullopt, std::nullopt, QString("ct1"), QString("d1"), QString("p1"),
                                true, OffsetPage{5, 0}, {}));
         },
         "GET",
         "/api/notes?contactId=ct1&dealId=d1&projectId=p1&favoritesOnly=true&limit=5&offset=0",
         {},
         "{}"},
        {"note", [](auto c) { await(c->getNote("n1", {})); }, "GET", "/api/notes/n1", {}, wrap("note", note)},
        {"create note", [](auto c) { await(c->createNote(CreateNoteInput{.title = "N", .bodyMd = ""}, {})); },
         "POST", "/api/notes", R"({"bodyMd":"","title":"N"})", wrap("note", note)},
        {"update note",
         [](auto c) { await(c->updateNote("n1", UpdateNoteInput{.dealId = Patch<QString>::null()}, {})); },
         "PATCH", "/api/notes/n1", R"({"dealId":null})", wrap("note", note)},
        {"favourite", [](auto c) { await(c->setNoteFavorite("n1", true, {})); }, "POST",
         "/api/notes/n1/favorite", "{}", wrap("note", note)},
        {"unfavourite", [](auto c) { await(c->setNoteFavorite("n1", false, {})); }, "DELETE",
         "/api/notes/n1/favorite", "{}", wrap("note", note)},
        {"record interactions",
         [](auto c) {
             // An empty item list is still sent as [], and the empty third member adds nothing to
             // the body.
             await(c->recordInteractions(RecordInteractionsInput{RecordingClient::mac, {}, {}}, {}));
         },
         "POST", "/api/contact-interactions", R"({"client":"mac","items":[]})", R"({"batchId":"b"})"},
        {"sources",
         [](auto c) { await(c->listInteractionSources({})); },
         "GET",
         "/api/contact-interactions/sources",
         {},
         R"({"sources":[{"source":"gmail"}]})"},
        {"forget source",
         [](auto c) { await(c->forgetInteractionSource(RecordedInteractionSource::googleCalendar, {})); },
         "DELETE", "/api/contact-interactions/sources/google_calendar", "{}",
         R"({"removed":3,"contacts":1})"},
        {"activity",
         [](auto c) { await(c->getActivity("a 1", {})); },
         "GET",
         "/api/crm/activities/a%201",
         {},
         wrap("activity", activity)},
    };
    // All rows share one client and one server, so each row must finish its checks before the next
    // call replaces the last request. The trace puts the row's name into any failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(ScriptedResponse::json(200, c.answer));
        c.call(client);
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
    }
}

TEST_F(CrmClientTest, ListsKeepWhatDecodesAndSingleAnswersMustBeWhole) {
    // The middle entry has only an id and is dropped. The same valid company stands on both sides
    // of it, so a size of 2 shows that reading continues past the bad entry and that duplicates
    // are kept.
    server.enqueue(
        ScriptedResponse::json(200, R"({"companies":[)" + company + R"(,{"id":"bad"},)" + company + "]}"));
    EXPECT_EQ(await(client->listCompanies(std::nullopt, false, OffsetPage{}, {})).size(), 2);

    // A single record has nothing to fall back on: a missing key, a null record and an array in
    // place of the envelope each have to fail as decoding, even though the status is 200.
    for (const QByteArray& answer : {QByteArray("{}"), QByteArray(R"({"note":null})"), QByteArray("[]")}) {
        server.enqueue(ScriptedResponse::json(200, answer));
        try {
            await(client->setNoteFavorite("n1", true, {}));
            // Reached only when the call did not throw; it prints the answer that was wrongly
            // accepted.
            ADD_FAILURE() << answer.constData();
        } catch (const APIError& error) {
            EXPECT_EQ(error.kind(), APIError::Kind::decoding);
        }
    }

    server.enqueue(ScriptedResponse::json(409, R"({"error":{"message":"Stale version."}})"));
    try {
        ActivityInput input;
        input.dueAt = QDateTime::fromString("2026-02-01T10:00:00Z", Qt::ISODate);
        await(client->updateActivity("a1", input, 2, {}));
        ADD_FAILURE();
    } catch (const APIError& error) {
        // A refused version is not a decoding error: the status of the answer reaches the caller
        // through serverFailure().
        EXPECT_EQ(error.serverFailure()->status, 409);
    }
}

TEST_F(CrmClientTest, ActivityChangesSendTheWholeInputAndTheExpectedVersion) {
    server.enqueue(ScriptedResponse::json(200, wrap("activity", activity)));
    const CrmActivity read = await(client->getActivity("a1", {}));
    // The answer held neither field, so kind falls back to followUp and ownerId to an empty
    // string.
    EXPECT_EQ(read.kind, ActivityKind::followUp);
    EXPECT_EQ(read.ownerId, "");

    // Completing it writes back only what the service sent: the owner, kind and body it
    // never sent are left out rather than invented.
    server.enqueue(ScriptedResponse::json(200, wrap("activity", activity)));
    // The status is written although the record never held one, because it is passed explicitly.
    // The expected version is the revision just read, 3, and is sent beside the input rather than
    // inside it.
    await(client->updateActivity("a1", ActivityInput::from(read, ActivityStatus::completed), read.revision,
                                 {}));
    EXPECT_EQ(server.lastRequest().method, "PUT");
    EXPECT_EQ(
        server.lastRequest().body,
        R"({"expectedVersion":3,"input":{"dueAt":"2026-02-01T10:00:00.000Z","mentionIds":[],"status":"completed","title":"Call"}})");

    ActivityInput input;
    input.title = "T";
    input.dueAt = QDateTime::fromString("2026-02-01T10:00:00Z", Qt::ISODate);
    input.ownerId = "u1";
    // With this flag, unset links are written as null and the unset body as "", whereas the update
    // above left them out. Kind and status go out as follow_up and open without being set here.
    input.clearingUnset = true;
    // A 201 has to be accepted as success just like a 200. Unlike the update, a create sends the
    // input's fields at the top level, with no expectedVersion.
    server.enqueue(ScriptedResponse::json(201, wrap("activity", activity)));
    await(client->createActivity(input, {}));
    EXPECT_EQ(
        server.lastRequest().body,
        R"({"bodyMd":"","companyId":null,"contactId":null,"dealId":null,"dueAt":"2026-02-01T10:00:00.000Z","kind":"follow_up","mentionIds":[],"ownerId":"u1","status":"open","title":"T"})");
}

} // namespace orvane::ORVANE_TEST_FILE
