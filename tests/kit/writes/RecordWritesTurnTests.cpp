// A write's turn on the road holds for its request however long the client waits before sending
// it: the request goes to the workspace the write was made in and is sent as the write declared.
#include "api/core/OrvaneClient.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <qcoro/qcorofuture.h>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Hands out its token only once let go: the client waits for it before its request leaves.
class HeldToken : public TokenProvider {
public:
    HeldToken() { m_gate.start(); }
    QCoro::Task<std::optional<QString>> accessToken() override {
        ++asked;
        const QFuture<void> gate = m_gate.future();
        co_await gate;
        std::optional<QString> token = QStringLiteral("tok");
        co_return token;
    }
    void release() { m_gate.finish(); }
    int asked = 0;

private:
    QPromise<void> m_gate;
};

// Ada, signed in, in the workspace "w1".
struct SignedInToW1 {
    SignedInToW1() {
        session.setState(SessionState::signedIn(
            Session{QStringLiteral("t"), QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()),
                    SessionUser{QStringLiteral("u1"), QStringLiteral("ada@example.com"),
                                QStringLiteral("Ada"), WorkspaceRole::member, std::nullopt},
                    std::nullopt, server}));
        await(workspace.switchTo(QStringLiteral("w1")));
    }

    const ServerEnvironment server = ServerEnvironment::production();
    QTemporaryDir dir;
    const std::shared_ptr<DiskCache> cache = std::make_shared<DiskCache>(server.id, dir.path());
    SessionStore session{server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                         std::make_shared<InMemorySessionStorage>(), cache, nullptr};
    const std::shared_ptr<test::FakeDirectory> directory = std::make_shared<test::FakeDirectory>();
    WorkspaceStore workspace{
        ServiceAPI(
            ServiceAPI::Parts{.owner = directory, .session = directory.get(), .workspace = directory.get()}),
        cache, &session, nullptr};
};

} // namespace

// The person revokes their other sessions in "w1"; the client waits for its token while they
// switch to "w2". The request still goes to "w1", and as the write it was declared as (harmless
// to repeat, though a POST without a key) it is sent again when its connection closes before the
// answer, and answered.
TEST(RecordWritesTurn, AWriteGoesToItsWorkspaceAsDeclaredWhileItsCallWaitsForItsToken) {
    SignedInToW1 signedIn;
    WorkspaceStore& workspace = signedIn.workspace;

    TestHttpServer service;
    ScriptedResponse dropped;
    dropped.dropConnection = true;
    service.enqueue(dropped);
    service.enqueue(ScriptedResponse::json(204, ""));
    const auto tokens = std::make_shared<HeldToken>();
    const auto client =
        OrvaneClient::create(ServerEnvironment::custom(service.baseUrl()),
                             ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, tokens);
    client->setWorkspaceId(QStringLiteral("w1"));
    QList<SentWrite> sent;
    client->setWriteObserver([&](const SentWrite& write) { sent.append(write); });

    QObject owner;
    QCoro::Task<void> removal =
        RecordWrites::of(&workspace, &owner)
            .remove(RecordRemoval{QStringLiteral("sessions"),
                                  QStringLiteral("your other sessions"),
                                  [client] { return client->revokeOtherSessions({}); },
                                  {},
                                  {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens->asked == 1; }, 5000));
    await(workspace.switchTo(QStringLiteral("w2")));
    client->setWorkspaceId(QStringLiteral("w2"));
    tokens->release();
    await(std::move(removal));

    ASSERT_EQ(service.requests().size(), 2);
    for (const RecordedRequest& request : service.requests())
        EXPECT_EQ(request.header("x-workspace-id"), QByteArray("w1"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().onRoad);
    EXPECT_EQ(client->unroutedWrites(), 0);
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

namespace {

class FixedToken : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return QStringLiteral("tok"); }
};

} // namespace

// A session ended in "w1" whose answer is lost while the person switches to "w2": the sessions
// read back to learn whether it is gone are "w1"'s too, not the workspace current by then.
TEST(RecordWritesTurn, AReadBackAfterALostAnswerAsksTheWritesWorkspace) {
    SignedInToW1 signedIn;
    WorkspaceStore& workspace = signedIn.workspace;

    TestHttpServer service;
    std::shared_ptr<OrvaneClient> client;
    bool switched = false;
    service.setHandler([&](const RecordedRequest& request) {
        if (request.method != "DELETE")
            return ScriptedResponse::json(200, R"({"sessions":[]})");
        // The answer is lost, and the person moves on to another workspace meanwhile.
        if (!switched) {
            switched = true;
            client->setWorkspaceId(QStringLiteral("w2"));
            workspace.switchTo(QStringLiteral("w2"));
        }
        ScriptedResponse dropped;
        dropped.dropConnection = true;
        return dropped;
    });
    client = OrvaneClient::create(ServerEnvironment::custom(service.baseUrl()),
                                  ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                  std::make_shared<FixedToken>());
    client->setWorkspaceId(QStringLiteral("w1"));

    QObject owner;
    await(RecordWrites::of(&workspace, &owner)
              .remove(RecordRemoval{QStringLiteral("session/s1"),
                                    QStringLiteral("the session on Linux"),
                                    [client] { return client->revokeSession(QStringLiteral("s1"), {}); },
                                    [client]() -> QCoro::Task<bool> {
                                        const CancellationToken never;
                                        const AccountSessionsResponse listed =
                                            co_await client->listSessions(never);
                                        co_return !listed.sessions.isEmpty();
                                    },
                                    {}}));
    ASSERT_TRUE(switched);
    int reads = 0;
    for (const RecordedRequest& request : service.requests()) {
        EXPECT_EQ(request.header("x-workspace-id"), QByteArray("w1")) << request.method.toStdString();
        reads += request.method == "GET" ? 1 : 0;
    }
    EXPECT_EQ(reads, 1);
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// A write of "w1" waits behind one whose answer is slow when its scope moves: another workspace is
// chosen, or another person signs in on this computer to the same workspace. The waiting write is
// dropped then, while the first still waits, and never sent.
TEST(RecordWritesTurn, AWriteWaitingWhenItsScopeMovesIsDroppedAtOnce) {
    const std::function<void(SignedInToW1&)> moves[] = {
        [](SignedInToW1& signedIn) { await(signedIn.workspace.switchTo(QStringLiteral("w2"))); },
        [](SignedInToW1& signedIn) {
            signedIn.session.setState(SessionState::signedIn(
                Session{QStringLiteral("t2"), QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()),
                        SessionUser{QStringLiteral("u2"), QStringLiteral("grace@example.com"),
                                    QStringLiteral("Grace"), WorkspaceRole::member, std::nullopt},
                        std::nullopt, signedIn.server}));
        },
    };
    for (const auto& move : moves) {
        SignedInToW1 signedIn;
        QObject owner;
        RecordWrites& road = RecordWrites::of(&signedIn.workspace, &owner);
        const auto write = [](std::function<QCoro::Task<int>()> send) {
            return RecordWrite<int>{QStringLiteral("cycle/c1"),
                                    QStringLiteral("the cycle “Q3”"),
                                    std::move(send),
                                    nullptr,
                                    nullptr,
                                    nullptr};
        };
        QPromise<int> firstAnswer;
        firstAnswer.start();
        const QFuture<int> first = firstAnswer.future();
        auto running = road.write(write([first]() -> QCoro::Task<int> { co_return co_await first; }));
        bool secondSent = false;
        bool secondEnded = false;
        Attempt<int> second;
        const auto waitSecond = [&]() -> QCoro::Task<void> {
            second = co_await attempt([&] {
                return road.write(write([&secondSent]() -> QCoro::Task<int> {
                    secondSent = true;
                    co_return 2;
                }));
            });
            secondEnded = true;
        };
        auto waiting = waitSecond();
        move(signedIn);
        EXPECT_TRUE(QTest::qWaitFor([&] { return secondEnded; }));
        EXPECT_TRUE(isDroppedWriteFailure(second.failure));
        EXPECT_FALSE(secondSent);
        firstAnswer.addResult(1);
        firstAnswer.finish();
        EXPECT_EQ(await(std::move(running)), 1);
        if (!secondEnded)
            await(std::move(waiting));
    }
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// A turn asked in "w1" is over once the person leaves, even when they come back to "w1" or sign
// in again as themselves: a write that follows from its answer is dropped and told.
TEST(RecordWritesTurn, ATurnEndsWithASwitchThereAndBackAndWithASignInAgain) {
    const std::function<void(SignedInToW1&)> moves[] = {
        [](SignedInToW1& signedIn) {
            await(signedIn.workspace.switchTo(QStringLiteral("w2")));
            await(signedIn.workspace.switchTo(QStringLiteral("w1")));
        },
        [](SignedInToW1& signedIn) {
            const Session again = *signedIn.session.state().session();
            signedIn.session.setState(SessionState::signedOut());
            signedIn.session.setState(SessionState::signedIn(again));
        },
    };
    for (const auto& move : moves) {
        SignedInToW1 signedIn;
        QObject owner;
        RecordWrites& road = RecordWrites::of(&signedIn.workspace, &owner);
        const RecordWrites::Asked asked = road.asked();
        EXPECT_TRUE(road.isCurrent(asked));
        QStringList told;
        QObject::connect(&road, &RecordWrites::writeDropped,
                         [&](const QString& message) { told.append(message); });
        move(signedIn);
        ASSERT_EQ(signedIn.workspace.workspaceScope(), asked.scope());
        EXPECT_FALSE(road.isCurrent(asked));
        EXPECT_TRUE(isDroppedWriteFailure(road.followUpDropped(asked, QStringLiteral("your comment"))));
        EXPECT_EQ(told.size(), 1);
        EXPECT_TRUE(road.isCurrent(road.asked()));
    }
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// A write answered after its turn ended (a switch, a switch there and back, a sign-out, a sign-in
// again) is told once by what became of it, naming the workspace it went to; one answered in its
// own turn tells nothing.
TEST(RecordWritesTurn, AWriteAnsweredAfterItsTurnEndedIsToldOnceWithItsWorkspace) {
    const std::function<void(SignedInToW1&)> moves[] = {
        [](SignedInToW1&) {},
        [](SignedInToW1& signedIn) { await(signedIn.workspace.switchTo(QStringLiteral("w2"))); },
        [](SignedInToW1& signedIn) {
            await(signedIn.workspace.switchTo(QStringLiteral("w2")));
            await(signedIn.workspace.switchTo(QStringLiteral("w1")));
        },
        [](SignedInToW1& signedIn) { signedIn.session.setState(SessionState::signedOut()); },
        [](SignedInToW1& signedIn) {
            const Session again = *signedIn.session.state().session();
            signedIn.session.setState(SessionState::signedOut());
            signedIn.session.setState(SessionState::signedIn(again));
        },
    };
    bool ownTurn = true;
    for (const auto& move : moves) {
        SCOPED_TRACE(ownTurn ? "its own turn" : "a later turn");
        SignedInToW1 signedIn;
        QObject owner;
        RecordWrites& road = RecordWrites::of(&signedIn.workspace, &owner);
        QStringList late, dropped;
        QObject::connect(
            &road, &RecordWrites::answeredAfterItsTurn,
            [&](RecordWrites::LateOutcome outcome, const QString& title, const QString& message) {
                EXPECT_EQ(outcome, RecordWrites::LateOutcome::landed);
                late.append(title + ": " + message);
            });
        QObject::connect(&road, &RecordWrites::writeDropped,
                         [&](const QString& message) { dropped.append(message); });
        QPromise<int> answer;
        answer.start();
        const QFuture<int> answered = answer.future();
        auto running =
            road.write(RecordWrite<int>{QStringLiteral("cycle/c1"), QStringLiteral("the cycle “Q3”"),
                                        [answered]() -> QCoro::Task<int> {
                                            Endpoint::emptyObject(WriteKind::updateCycle, HTTPMethod::patch,
                                                                  QStringLiteral("/cycles/c1"));
                                            const int value = co_await answered;
                                            co_return value;
                                        },
                                        nullptr, nullptr, nullptr});
        QString place;
        for (const AccessibleWorkspace& one : signedIn.workspace.workspaces()) {
            if (one.id == QStringLiteral("w1"))
                place = QStringLiteral(" in ") + one.name;
        }
        move(signedIn);
        answer.addResult(1);
        answer.finish();
        EXPECT_EQ(await(std::move(running)), 1);
        EXPECT_EQ(dropped, QStringList());
        if (ownTurn)
            EXPECT_EQ(late, QStringList());
        else
            EXPECT_EQ(
                late,
                QStringList{
                    QStringLiteral("Change saved: Your change to the cycle “Q3” was saved%1.").arg(place)});
        ownTurn = false;
    }
}

} // namespace orvane::ORVANE_TEST_FILE
namespace orvane::ORVANE_TEST_FILE {

// A creation whose answer is lost reads its list again to show what the service holds, but only
// in its own turn: after a switch that list would be asked of the workspace current by then.
TEST(RecordWritesTurn, ACreationsListIsReadAgainAfterALostAnswerOnlyInItsOwnTurn) {
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "answered after a switch" : "answered in its own turn");
        SignedInToW1 signedIn;
        QObject owner;
        RecordWrites& road = RecordWrites::of(&signedIn.workspace, &owner);
        QPromise<void> answer;
        answer.start();
        const QFuture<void> answered = answer.future();
        int listReads = 0;
        auto running = road.outcomeOf(RecordWrite<int>{
            QStringLiteral("cycle/new"), QStringLiteral("the cycle “Q4”"),
            [answered]() -> QCoro::Task<int> {
                // The request it would send names it a creation, read back from its list.
                Endpoint::emptyObject(WriteKind::createCycle, HTTPMethod::post, QStringLiteral("/cycles"));
                co_await answered;
                throw APIError::transport(URLError{URLError::networkConnectionLost});
            },
            listedThenUnconfirmed<int>([&listReads]() -> QCoro::Task<void> {
                ++listReads;
                co_return;
            }),
            nullptr, nullptr, nullptr});
        if (switched)
            await(signedIn.workspace.switchTo(QStringLiteral("w2")));
        answer.finish();
        const WriteOutcome<int> outcome = await(std::move(running));
        EXPECT_TRUE(isUnconfirmedWriteFailure(outcome.failure));
        EXPECT_EQ(listReads, switched ? 0 : 1);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
