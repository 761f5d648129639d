// A write as the write road hands it to the client: bound, as its call starts, to the workspace it
// was made in and to the write it is declared as, however long the call then waits before its
// request leaves; and a write sent past the road is told, by its declared name.
#include "api/core/OrvaneClient.h"
#include "api/core/WorkspacePin.h"
#include "api/core/WriteEndpoints.h"
#include "tests/support/RoadTurnForTests.h"
#include "tests/support/UndeclaredWrites.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QSet>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Hands out its token only once let go, so that a call waits for it before its request leaves.
class HeldToken : public TokenProvider {
public:
    HeldToken() { m_gate.start(); }
    QCoro::Task<std::optional<QString>> accessToken() override {
        const QFuture<void> gate = m_gate.future();
        co_await gate;
        std::optional<QString> token = QStringLiteral("tok");
        co_return token;
    }
    void release() { m_gate.finish(); }

private:
    QPromise<void> m_gate;
};

std::shared_ptr<OrvaneClient> makeClient(const TestHttpServer& server,
                                         std::shared_ptr<TokenProvider> tokens) {
    return OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                ClientInfo{ClientInfo::Platform::macos, "1.4.0", "57", "Linux; Test"},
                                std::move(tokens));
}

bool repeats(Resend resend, HTTPMethod method) {
    return resend == Resend::safe ||
           (resend == Resend::byMethod && (method == HTTPMethod::put || method == HTTPMethod::del));
}

QStringList roadLines;
void captureRoadLines(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QLatin1StringView(context.category) == QLatin1StringView("orvane.app.api.road"))
        roadLines.append(message);
}

// Builds a removal of a session under a name of its own, as a helper shared by several calls
// would.
Endpoint sessionRemoval(const QString& id, HTTPMethod method = HTTPMethod::del) {
    return Endpoint::emptyObject(WriteKind::revokeSession, method, "/account/sessions/" + pathComponent(id));
}

// Sends whatever it is handed, as a shared sending helper does: it knows nothing of the write.
QCoro::Task<void> sendOnBehalf(std::shared_ptr<OrvaneClient> client, Endpoint endpoint) {
    co_await client->sendDiscardingBody(std::move(endpoint));
}

} // namespace

// A write is what its endpoint was built as, whichever function builds or sends it: made by a
// helper of another name and sent through a shared one, it goes on the road in its own turn,
// resent as declared, and is told by its declared name past the road. Built with no declaration,
// or by a method its declaration does not name, it is off the road in any turn, and the
// application's client refuses it before anything leaves.
TEST(WriteRoad, AWriteBuiltAndSentByHelpersOfOtherNamesKeepsItsDeclaration) {
    struct Row {
        const char* name;
        std::function<Endpoint()> build;
        std::optional<QString> turnCall; // empty: a write's turn the request names

        QString told; // the name the observer is given
        bool onRoad;
    };
    const Row rows[] = {
        {"in its turn", [] { return sessionRemoval("s2"); }, QStringLiteral("revokeSession"), "revokeSession",
         true},
        {"past the road", [] { return sessionRemoval("s2"); }, std::nullopt, "revokeSession", false},
        {"in another write's turn", [] { return sessionRemoval("s2"); },
         QStringLiteral("revokeOtherSessions"), "revokeSession", false},
        {"by a method not declared", [] { return sessionRemoval("s2", HTTPMethod::post); },
         QStringLiteral("revokeSession"), QString(), false},
        {"undeclared", [] { return test::undeclaredEmptyObject(HTTPMethod::del, "/account/sessions/s2"); },
         QStringLiteral("revokeSession"), QString(), false},
        {"named by its request", [] { return sessionRemoval("s2"); }, QString(), "revokeSession", true},
        {"after another write's request in its turn",
         [] {
             Endpoint::emptyObject(WriteKind::revokeOtherSessions, HTTPMethod::post,
                                   QStringLiteral("/account/sessions/revoke-others"));
             return sessionRemoval("s2");
         },
         QString(), "revokeSession", false},
    };
    for (const Row& row : rows) {
        for (const bool refuses : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (refuses ? ", refused off the road" : ""));
            TestHttpServer server;
            server.setHandler([](const RecordedRequest&) { return ScriptedResponse::json(204, ""); });
            const auto tokens = std::make_shared<HeldToken>();
            tokens->release();
            const auto client = makeClient(server, tokens);
            client->setRefusesWritesOffTheRoad(refuses);
            QList<SentWrite> sent;
            client->setWriteObserver([&](const SentWrite& write) { sent.append(write); });
            QCoro::Task<void> call = [&] {
                std::optional<WorkspacePin> turn;
                if (row.turnCall && row.turnCall->isEmpty())
                    turn.emplace(RoadTurnForTests::writing(QStringLiteral("ws1")));
                else if (row.turnCall)
                    turn.emplace(RoadTurnForTests::make(QStringLiteral("ws1"), *row.turnCall));
                return sendOnBehalf(client, row.build());
            }();
            const bool refused = refuses && !row.onRoad;
            if (refused) {
                const APIError error = awaitError<APIError>(std::move(call));
                EXPECT_EQ(error.urlError(), URLError{URLError::badURL});
            } else {
                await(std::move(call));
            }
            EXPECT_EQ(server.requests().size(), refused ? 0 : 1);
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first().call, row.told);
            EXPECT_EQ(sent.first().onRoad, row.onRoad);
            // A declared write is resent as declared, any other by its method.
            const Resend expected = row.told.isEmpty()
                                        ? OrvaneClient::resendByMethod(sent.first().method, false)
                                        : OrvaneClient::resendDeclared(*declaredWrite(row.told));
            EXPECT_EQ(sent.first().resend, expected);
        }
    }
}

// The call is made in a turn of the road for "ws1", then waits for its token while the person
// switches workspaces. Its request still goes to "ws1"; and as the write it was declared as
// (revoking the other sessions, harmless to repeat, though a POST without a key), it is sent
// again when its connection closes before the answer. Resend is decided by the declaration alone:
// sent past the road, or in a turn declared for another call, it is resent alike, but goes to the
// client's workspace and counts as off the road.
TEST(WriteRoad, AWriteKeepsItsTurnsWorkspaceAndDeclarationWhileItWaitsForItsToken) {
    struct Row {
        const char* name;
        std::optional<QString> turnCall; // none: no turn stands
        bool sentAgain;
        bool onRoad;
    };
    const Row rows[] = {
        {"in its turn", QStringLiteral("revokeOtherSessions"), true, true},
        {"past the road", std::nullopt, true, false},
        {"in a turn declared for another call", QStringLiteral("createNote"), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestHttpServer server;
        ScriptedResponse dropped;
        dropped.dropConnection = true;
        server.enqueue(dropped);
        server.enqueue(ScriptedResponse::json(204, ""));
        const auto tokens = std::make_shared<HeldToken>();
        const auto client = makeClient(server, tokens);
        QList<SentWrite> sent;
        client->setWriteObserver([&](const SentWrite& write) { sent.append(write); });
        client->setWorkspaceId("ws1");

        QCoro::Task<void> call = [&] {
            std::optional<WorkspacePin> turn;
            if (row.turnCall)
                turn.emplace(RoadTurnForTests::make(QStringLiteral("ws1"), *row.turnCall));
            return client->revokeOtherSessions({});
        }();
        client->setWorkspaceId("ws2"); // while the call waits for its token
        tokens->release();

        if (row.sentAgain) {
            await(std::move(call));
            ASSERT_EQ(server.requests().size(), 2);
        } else {
            const APIError error = awaitError<APIError>(std::move(call));
            EXPECT_TRUE(error.isLostInTransit());
            ASSERT_EQ(server.requests().size(), 1);
        }
        if (row.onRoad) {
            for (const RecordedRequest& request : server.requests())
                EXPECT_EQ(request.header("x-workspace-id"), QByteArray("ws1"));
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().call, "revokeOtherSessions");
        EXPECT_EQ(sent.first().onRoad, row.onRoad);
        EXPECT_EQ(client->unroutedWrites(), row.onRoad ? 0 : 1);
    }
}

// A write sent past the road is counted, told to the observer and logged by the interface call
// that sent it, also when a helper of the client builds and sends it; reads are not writes, and a
// write in its turn is on the road.
TEST(WriteRoad, AWriteSentPastTheRoadIsToldByItsCallsName) {
    TestHttpServer server;
    server.setHandler([](const RecordedRequest&) { return ScriptedResponse::json(503, "{}"); });
    const auto tokens = std::make_shared<HeldToken>();
    tokens->release();
    const auto answered = makeClient(server, tokens);
    QStringList told;
    answered->setWriteObserver([&](const SentWrite& write) {
        if (!write.onRoad)
            told.append(write.call + QLatin1Char(' ') + wireText(write.method) + QLatin1Char(' ') +
                        write.path);
    });
    roadLines.clear();
    const auto previous = qInstallMessageHandler(captureRoadLines);
    awaitError<APIError>(answered->revokeSession("s2", {}));
    awaitError<APIError>(answered->uploadAttachment("a", "bytes", "a.txt", QUuid::createUuid(), {}));
    awaitError<APIError>(answered->listSessions({}));
    awaitError<APIError>([&] {
        WorkspacePin turn(RoadTurnForTests::make(std::nullopt, QStringLiteral("revokeSession")));
        return answered->revokeSession("s3", {});
    }());
    qInstallMessageHandler(previous);

    EXPECT_EQ(told, (QStringList{"revokeSession DELETE /api/account/sessions/s2",
                                 "uploadAttachment POST /api/issues/a/attachments/uploads"}));
    EXPECT_EQ(answered->unroutedWrites(), 2);
    ASSERT_EQ(roadLines.size(), 2);
    EXPECT_TRUE(roadLines.first().contains("revokeSession")) << roadLines.first().toStdString();
    EXPECT_TRUE(roadLines.last().contains("uploadAttachment")) << roadLines.last().toStdString();
}

// The road resends each write as its declaration says. That agrees with the method's rule the
// client keeps for the writes sent past the road, except where the declaration knows a POST
// without a key to be harmless when repeated, and where it knows a PUT to carry the revision it
// was built on (a second copy would be refused as a conflict of its own making), and where its
// caller resends it knowingly, since a second copy's answer tells of the first's work.
TEST(WriteRoad, DeclaredResendsAgreeWithTheMethodsRuleSaveForHarmlessPosts) {
    // The creations the client sends with an idempotency key.
    const QSet<QString> keyed = {"createIssue", "uploadAttachment", "uploadRecordAttachment"};
    QStringList widened, narrowed;
    for (const WriteEndpoint& write : writeEndpoints()) {
        const QString name = write.name.toString();
        for (HTTPMethod method : write.methods) {
            SCOPED_TRACE(name.toStdString() + " " + wireText(method).toStdString());
            const bool declared = repeats(OrvaneClient::resendDeclared(write), method);
            const bool byMethod = repeats(OrvaneClient::resendByMethod(method, keyed.contains(name)), method);
            EXPECT_EQ(declared, write.repeat == WriteRepeat::safe && !write.resentByCaller);
            if (declared == byMethod)
                continue;
            (declared ? widened : narrowed).append(name);
        }
    }
    EXPECT_EQ(widened, (QStringList{"createDownloadTicket", "createRecordDownloadTicket", "setNoteFavorite",
                                    "markAllNotificationsRead", "revokeOtherSessions", "signOut",
                                    "passkeyRegistrationOptions", "passkeyAuthenticationOptions"}));
    EXPECT_EQ(narrowed, (QStringList{"forgetInteractionSource", "updateActivity"}));
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// The application's client refuses a write outside the road before anything leaves, and still
// sends it in its turn; reads go as ever.
TEST(WriteRoad, TheApplicationsClientRefusesAWriteOffTheRoad) {
    TestHttpServer server;
    server.setHandler([](const RecordedRequest&) { return ScriptedResponse::json(204, ""); });
    const auto tokens = std::make_shared<HeldToken>();
    tokens->release();
    const auto client = makeClient(server, tokens);
    client->setRefusesWritesOffTheRoad(true);
    const APIError refused = awaitError<APIError>(client->revokeSession("s2", {}));
    EXPECT_EQ(refused.urlError(), URLError{URLError::badURL});
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_EQ(client->unroutedWrites(), 1);
    await([&] {
        WorkspacePin turn(RoadTurnForTests::make(std::nullopt, QStringLiteral("revokeSession")));
        return client->revokeSession("s2", {});
    }());
    await(client->sendDiscardingBody(Endpoint::get("/session")));
    EXPECT_EQ(server.requests().size(), 2);
}

} // namespace orvane::ORVANE_TEST_FILE
