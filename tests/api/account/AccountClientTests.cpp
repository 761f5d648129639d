/*
 * Checks the account calls of the client against a scripted server, from the request sent to the
 * result or error the caller gets. Most calls are rows of one table, each pairing a call with its
 * method, path, body and, where needed, its answer. The remaining tests queue an answer first,
 * make the call, and look at the decoded value, the error or the events. The server, client and
 * events come from the fixture.
 */
#include "tests/api/account/ClientFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::CallCase;
using test::ScriptedResponse;

namespace {

using Client = std::shared_ptr<OrvaneClient>;

class AccountCallsTest : public test::ClientFixture {};

} // namespace

TEST_F(AccountCallsTest, EachCallSendsItsRequest) {
    UpdateProfileInput profile;
    // An explicit null is sent as {"title":null}, which differs from a patch left unset, whose key
    // is not sent.
    profile.title = Patch<QString>::null();
    const QByteArray account = R"({"account":{"userId":"u1","email":"a@b.c"}})";
    // Session ids must fill exactly one path segment: "a/b c" becomes a%2Fb%20c, so its slash
    // cannot start a new segment, while letters, digits and - . _ ~ stay as they are.
    const QList<CallCase> cases{
        {"getAccount", [](Client c) -> QCoro::Task<void> { co_await c->getAccount(CancellationToken()); },
         "GET", "/api/account", std::nullopt, true, true, ScriptedResponse::json(200, account)},
        {"updateProfile",
         [profile](Client c) -> QCoro::Task<void> {
             // A coroutine lambda reads its captures from the closure object, not from its own
             // frame. The closure lives in cases, so it is there for the whole test.
             co_await c->updateProfile(profile, CancellationToken());
         },
         "PATCH", "/api/account/profile", R"({"title":null})", true, true,
         ScriptedResponse::json(200, account)},
        {"updateProfile sends an empty change",
         [](Client c) -> QCoro::Task<void> {
             // An update without changes is still sent, as a PATCH with an empty object; the
             // client does not skip it.
             UpdateProfileInput nothing;
             co_await c->updateProfile(nothing, CancellationToken());
         },
         "PATCH", "/api/account/profile", "{}", true, true, ScriptedResponse::json(200, account)},
        {"listSessions", [](Client c) -> QCoro::Task<void> { co_await c->listSessions(CancellationToken()); },
         "GET", "/api/account/sessions", std::nullopt},
        {"revokeSession encodes one segment",
         [](Client c) -> QCoro::Task<void> { co_await c->revokeSession("a/b c", CancellationToken()); },
         "DELETE", "/api/account/sessions/a%2Fb%20c", "{}", true, true, ScriptedResponse::json(204, "")},
        {"revokeSession encodes UTF-8",
         [](Client c) -> QCoro::Task<void> {
             // The character is two bytes in UTF-8, C3 A9, and each byte is escaped by itself,
             // giving %C3%A9.
             co_await c->revokeSession(QStringLiteral("\u00e9"), CancellationToken());
         },
         "DELETE", "/api/account/sessions/%C3%A9", "{}"},
        {"revokeSession keeps unreserved characters",
         [](Client c) -> QCoro::Task<void> { co_await c->revokeSession("abc-1.2_3~", CancellationToken()); },
         "DELETE", "/api/account/sessions/abc-1.2_3~", "{}"},
        {"revokeOtherSessions",
         [](Client c) -> QCoro::Task<void> { co_await c->revokeOtherSessions(CancellationToken()); }, "POST",
         "/api/account/sessions/revoke-others", "{}", true, true, ScriptedResponse::json(204, "")},
        {"deleteAccount reads no body",
         [](Client c) -> QCoro::Task<void> {
             // No password is given, so the body has only confirmEmail. The 202 answer is not JSON
             // and would cause a decoding error if the client tried to read it.
             DeleteAccountInput input{std::nullopt, "a@b.c"};
             co_await c->deleteAccount(input, CancellationToken());
         },
         "POST", "/api/account/delete", R"({"confirmEmail":"a@b.c"})", true, true,
         ScriptedResponse::json(202, "not json")},
        {"registerPushDevice",
         [](Client c) -> QCoro::Task<void> {
             // The platform is not passed in, yet the body must contain "ios".
             PushDeviceInput input("t1", PushDeviceInput::Environment::sandbox);
             co_await c->registerPushDevice(input, CancellationToken());
         },
         "PUT", "/api/account/push-devices", R"({"environment":"sandbox","platform":"ios","token":"t1"})"},
        {"unregisterPushDevice",
         [](Client c) -> QCoro::Task<void> { co_await c->unregisterPushDevice(CancellationToken()); },
         "DELETE", "/api/account/push-devices/current", "{}", true, true, ScriptedResponse::json(204, "")},
    };
    expectRequests(cases);
}

TEST_F(AccountCallsTest, EmptySessionIdIsRefusedBeforeSending) {
    // An empty id would leave the path without its last segment, so the call has to fail before a
    // request goes out. The empty request list proves that it did.
    const APIError error = awaitError<APIError>(client->revokeSession(QString(), {}));
    ASSERT_TRUE(error.urlError().has_value());
    EXPECT_EQ(error.urlError()->code, URLError::badURL);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AccountCallsTest, ProfileCallsUnwrapTheEnvelope) {
    // The unknown key "extra" must do no harm, and emailVerified, absent here, must read as true.
    server.enqueue(ScriptedResponse::json(200, R"({"account":{"userId":"u1","email":"a@b.c"},"extra":1})"));
    const AccountProfile profile = await(client->getAccount(CancellationToken()));
    EXPECT_EQ(profile.userId, "u1");
    EXPECT_TRUE(profile.emailVerified);

    // A 200 answer without a usable account is a decoding error, whether the key is missing or
    // null; it must not turn into an empty profile.
    for (const char* body : {"{}", R"({"account":null})"}) {
        server.enqueue(ScriptedResponse::json(200, body));
        const APIError error =
            awaitError<APIError>(client->updateProfile(UpdateProfileInput(), CancellationToken()));
        EXPECT_EQ(error.kind(), APIError::Kind::decoding) << body;
    }
}

TEST_F(AccountCallsTest, ServerFailureReachesTheCallerAndLosesTheSession) {
    server.enqueue(ScriptedResponse::json(401, R"({"error":"Unauthorized"})"));
    const APIError error = awaitError<APIError>(client->listSessions({}));
    EXPECT_EQ(error.status(), 401);
    // Only the number of events is checked: one 401 must give exactly one event.
    ASSERT_EQ(events.size(), 1); // the account calls are in the api scope
}

} // namespace orvane::ORVANE_TEST_FILE
