// The local agent's sign-in on the application's own composition (the AppModel, AppServices and
// LocalAgentModel a launch makes), from Connect in Settings › Local agent against the real peer's
// authorization server: another user's program that asks for the sign-in link first, a second
// tab's redirect that comes after the sign-in ended, and both across a restart. The other user is
// a child process running as nobody, so these need root; they fail, never skip, without it.

#include "agent/oauth/NWLoopbackListener.h"
#include "app/agent/LocalAgentSettingsView.h"
#include "app/shell/MacRouter.h"
#include "tests/agent/oauth/OtherUserFixture.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QPushButton>
#include <unistd.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;
using test::KernelShape;

// Whether this program listens on the loopback `port`: a listening socket of the kernel's table
// that is one of this program's descriptors.
bool listensHere(int port) {
    QFile table(u"/proc/net/tcp"_s);
    if (!table.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the kernel's connection table could not be read";
        return true;
    }
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QSet<QByteArray> sockets;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields[1] == local && fields[3] == "0A")
            sockets.insert("socket:[" + fields[9] + "]");
    }
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = QFile::encodeName(descriptors.filePath(fd));
        if (::readlink(path.constData(), target, sizeof target - 1) > 0 && sockets.contains(target))
            return true;
    }
    return false;
}

// Which road the sign-in takes.
enum class Road {
    otherUserAsks, // another user's program asks for the sign-in link before the person's browser
    lateTabs,      // tabs of the person's browser bring their redirects after the sign-in ended
};
// The peer's answer that does not come as it should: the token answer late, or the first consent
// refused.
enum class Answer { late, fails };

struct SignInRoad {
    const char* name;
    Road road;
    Answer answer;
    // Between the road's first sign-in and the person's next one, the application goes and starts
    // again on the same folders and keyring.
    bool restart = false;
    KernelShape asker{};
};

void PrintTo(const SignInRoad& road, std::ostream* out) {
    *out << road.name;
}

const KernelShape boundToLoopback{"bound to lo", KernelShape::User::other, true, 0, false};
const KernelShape ipv6BoundToLoopback{"IPv6 bound to lo", KernelShape::User::other, true, 0, true};
const KernelShape fromAnotherLoopbackAddress{"from 127.0.0.2 bound to lo", KernelShape::User::other, true,
                                             0x7f000002, false};

const SignInRoad roads[] = {
    {"OtherUserBoundToLoopbackTokenLate", Road::otherUserAsks, Answer::late, false, boundToLoopback},
    {"OtherUserIPv6BoundToLoopbackConsentRefused", Road::otherUserAsks, Answer::fails, false,
     ipv6BoundToLoopback},
    {"OtherUserFrom127002TokenLate", Road::otherUserAsks, Answer::late, false, fromAnotherLoopbackAddress},
    {"OtherUserIPv6BoundToLoopbackTokenLateThenRestart", Road::otherUserAsks, Answer::late, true,
     ipv6BoundToLoopback},
    {"OtherUserFrom127002ConsentRefusedThenRestart", Road::otherUserAsks, Answer::fails, true,
     fromAnotherLoopbackAddress},
    {"LateTabsTokenLate", Road::lateTabs, Answer::late},
    {"LateTabsConsentRefused", Road::lateTabs, Answer::fails},
    {"LateTabsTokenLateAcrossARestart", Road::lateTabs, Answer::late, true},
    {"LateTabsConsentRefusedAcrossARestart", Road::lateTabs, Answer::fails, true},
};

class RealMcpPeerLocalAgentSignIn : public test::LocalAgentRoad,
                                    public ::testing::WithParamInterface<SignInRoad> {
protected:
    void TearDown() override {
        page.reset();
        test::LocalAgentRoad::TearDown();
    }

    // A launch, the person signed in, and Settings › Local agent open.
    void start(bool signedInAlready) {
        launch();
        if (signedInAlready) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return agent->signedIn() && agent->currentUserId() == service.person.id; }, 10000))
                << "the person's session was not kept";
        } else {
            signIn();
        }
        await(agent->reconciled());
        page = std::make_unique<LocalAgentSettingsView>(app.get(), &router);
        page->show();
    }

    void stop() {
        page.reset();
        quit();
    }

    // Connect pressed; the page the application opens is kept for the test's own tabs when
    // `holdPage`, else the browser goes through the consent at once.
    void pressConnect(bool holdPage) {
        held.clear();
        desktop->take = holdPage ? std::function<void(const QUrl&)>([this](const QUrl& url) { held << url; })
                                 : std::function<void(const QUrl&)>();
        auto* connect = page->findChild<QPushButton*>(u"connect"_s);
        ASSERT_TRUE(connect && connect->isVisibleTo(page.get()) && connect->isEnabled());
        connect->click();
        ASSERT_TRUE(agent->connecting());
        if (holdPage) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !held.isEmpty(); }, 20000)) << "no page was opened";
        }
    }

    // Until Connect has ended, one way or the other.
    void waitForConnectEnd() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !agent->connecting(); }, 30000)) << "Connect never ended";
    }

    bool keepsTokens() {
        const std::optional<MCPAgentCredentials> stored = agentSignIn();
        return stored && stored->tokens;
    }

    // The agent as a Connect that did not connect leaves it: its error shown on the page, no
    // tokens kept.
    void expectNotConnected(const QString& error) {
        EXPECT_EQ(agent->connectError(), error);
        auto* shown = page->findChild<QWidget*>(u"connectError"_s);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisibleTo(page.get()));
        EXPECT_FALSE(agent->store() && agent->store()->isConnected());
        EXPECT_EQ(agent->state(), LocalAgentState::disconnected());
        EXPECT_FALSE(keepsTokens());
    }

    // The person's own Connect, through the browser, until the agent listens; a consent the peer
    // still means to refuse is refused first, and Connect pressed again.
    void personConnects(bool refusedFirst) {
        if (refusedFirst) {
            pressConnect(false);
            waitForConnectEnd();
            expectNotConnected(denied.message());
        }
        pressConnect(false);
        waitForConnectEnd();
        ASSERT_EQ(agent->connectError(), std::nullopt);
        ASSERT_TRUE(agent->store() && agent->store()->isConnected());
        ASSERT_TRUE(waitForState(LocalAgentState::listening()));
        EXPECT_TRUE(keepsTokens());
    }

    // A tab of the person's browser from `url` through the consent: the addresses it went to,
    // the last being the redirect to the listener at `port`, which it keeps rather than sends.
    QList<QUrl> consentTab(QUrl url, int port) {
        QList<QUrl> visited{url};
        for (int hop = 0; hop < 20; ++hop) {
            QNetworkRequest request(url);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            const std::unique_ptr<QNetworkReply> reply(tabs.get(request));
            if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
                break;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (status < 300 || status > 399 || !location.isValid())
                break;
            url = url.resolved(location);
            visited << url;
            if (url.host() == u"127.0.0.1"_s && url.port() == port &&
                !url.path().startsWith(NWLoopbackListener::startPathPrefix))
                return visited;
        }
        ADD_FAILURE() << "the consent did not end in a redirect to the listener: "
                      << url.toString().toStdString();
        return {};
    }

    // Sends a kept redirect (or any page) in a tab of its own, and waits for its answer.
    test::StandInBrowser& openTab(const QUrl& url) {
        test::StandInBrowser& tab = *opened.emplace_back(std::make_unique<test::StandInBrowser>());
        (void)tab.open(url);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tab.finished > 0; }, 10000)) << url.toString().toStdString();
        return tab;
    }
    test::StandInBrowser& sendTab(const QUrl& url) {
        test::StandInBrowser& tab = *opened.emplace_back(std::make_unique<test::StandInBrowser>());
        (void)tab.open(url);
        return tab;
    }

    MacRouter router;
    std::unique_ptr<LocalAgentSettingsView> page;
    QList<QUrl> held;
    QNetworkAccessManager tabs;
    std::vector<std::unique_ptr<test::StandInBrowser>> opened;
    const MCPOAuthError denied =
        MCPOAuthError::authorizationDenied(u"access_denied"_s, u"The person said no."_s);
};

TEST_P(RealMcpPeerLocalAgentSignIn, OnlyThePersonsBrowserConnectsTheAgentAndLateTabsLearnHowItEnded) {
    if (::geteuid() != 0)
        GTEST_FAIL() << "these tests make connections as another user, which needs root: run them as root";
    const SignInRoad& road = GetParam();
    start(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(agent->state(), LocalAgentState::disconnected());
    if (road.answer == Answer::late)
        peer.control(u"/peer/token-delay"_s, QJsonObject{{u"ms"_s, 800}});
    else
        peer.control(u"/peer/deny"_s, QJsonObject{{u"error"_s, u"access_denied"_s},
                                                  {u"description"_s, *denied.description()}});
    const QByteArray expired = loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired());

    if (road.road == Road::otherUserAsks) {
        // The other user's program reads the sign-in link off the browser's command line and asks
        // for it first: it gets no consent page, and the sign-in ends.
        pressConnect(true);
        ASSERT_FALSE(HasFatalFailure());
        const QUrl link = held.first();
        test::AsNobody asking(road.asker, quint16(link.port()),
                              "GET " + link.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                              true);
        ASSERT_TRUE(asking.connected()) << "the other user's program could not connect";
        EXPECT_EQ(asking.answer(), expired);
        // The person's browser, a moment later, learns that this sign-in is over.
        const test::StandInBrowser& person = openTab(link);
        EXPECT_EQ(person.lastStatus, 400);
        EXPECT_EQ(person.lastPage, LoopbackPages::expired());
        waitForConnectEnd();
        expectNotConnected(NWLoopbackListener::startAddressForeign().message());
        EXPECT_EQ(peerCounter(u"tokenRequests"_s), 0);
        if (road.restart) {
            stop();
            start(true);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !listensHere(link.port()); }, 5000))
                << "the sign-in of the application that went still listens";
            EXPECT_EQ(agent->state(), LocalAgentState::disconnected());
            EXPECT_FALSE(keepsTokens());
        }
        // The person's own Connect still connects (after the refused consent, when the peer
        // refuses one).
        personConnects(road.answer == Answer::fails);
        EXPECT_EQ(peerCounter(u"registrations"_s), 1);
        return;
    }

    // The person's first tab consents; across a restart its redirect is left behind by the
    // application that went, and comes to the next one's sign-in instead.
    pressConnect(true);
    ASSERT_FALSE(HasFatalFailure());
    QUrl link = held.first();
    QList<QUrl> first = consentTab(link, link.port());
    ASSERT_GE(first.size(), 3);
    if (road.restart) {
        stop();
        start(true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(agent->state(), LocalAgentState::disconnected());
        EXPECT_FALSE(keepsTokens());
        // Nothing of the application that went listens any more.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !listensHere(link.port()); }, 5000))
            << "the sign-in of the application that went still listens";
        pressConnect(true);
        ASSERT_FALSE(HasFatalFailure());
        link = held.first();
        // The redirect of the sign-in before the restart, to the port the next start's listener
        // takes where nothing else holds it, neither finishes this sign-in nor ends it.
        QUrl left = first.last();
        left.setPort(link.port());
        const test::StandInBrowser& stale = openTab(left);
        EXPECT_EQ(stale.lastStatus, 400);
        EXPECT_EQ(stale.lastPage, LoopbackPages::expired());
        EXPECT_TRUE(agent->connecting());
        first = consentTab(link, link.port());
        ASSERT_GE(first.size(), 3);
    }
    // More tabs of the same consent page, consented too; their redirects wait.
    const bool refused = road.answer == Answer::fails && !road.restart;
    const int tokenRequestsBefore = peerCounter(u"tokenRequests"_s);
    QList<QUrl> later;
    for (int tab = 0; tab < 4; ++tab) {
        const QList<QUrl> visited = consentTab(first.at(1), link.port());
        ASSERT_FALSE(visited.isEmpty());
        later << visited.last();
    }
    // The first tab's redirect is answered at once, before its code is exchanged.
    const test::StandInBrowser& firstTab = openTab(first.last());
    EXPECT_EQ(firstTab.lastStatus, 200);
    EXPECT_EQ(firstTab.lastPage, refused ? LoopbackPages::notConnected() : LoopbackPages::connected());
    // While the late token answer is awaited, a second tab's redirect waits for the sign-in's end.
    test::StandInBrowser* during = nullptr;
    if (road.answer == Answer::late)
        during = &sendTab(later.takeLast());
    // The sign-in ends where the store has its outcome; Connect goes on to start the agent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const AgentResponderStore* store = agent->store();
            return store && (store->isConnected() || store->lastError());
        },
        30000));
    QElapsedTimer sinceEnd;
    sinceEnd.start();

    // Tabs 30 ms to a second after the sign-in ended (while Connect goes on to start the agent):
    // a page that says how it ended, never a refused connection.
    const QByteArray& endedPage = refused ? LoopbackPages::expired() : LoopbackPages::alreadyConnected();
    const int endedStatus = refused ? 400 : 200;
    const int after[] = {30, 300, 1000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(after[i]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sinceEnd.elapsed() >= after[i]; }, 5000));
        const test::StandInBrowser& tab = openTab(later.at(i));
        EXPECT_EQ(tab.lastStatus, endedStatus);
        EXPECT_EQ(tab.lastPage, endedPage);
    }
    if (during) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return during->finished > 0; }, 10000));
        EXPECT_EQ(during->lastStatus, endedStatus);
        EXPECT_EQ(during->lastPage, endedPage);
    }

    // The first tab's code alone was exchanged; none of the others connected the agent again or
    // ended its connection.
    waitForConnectEnd();
    EXPECT_EQ(peerCounter(u"tokenRequests"_s), tokenRequestsBefore + (refused ? 0 : 1));
    if (refused) {
        expectNotConnected(denied.message());
        personConnects(false);
    } else {
        ASSERT_EQ(agent->connectError(), std::nullopt);
        ASSERT_TRUE(agent->store() && agent->store()->isConnected());
        ASSERT_TRUE(waitForState(LocalAgentState::listening()));
        const std::optional<MCPAgentCredentials> connected = agentSignIn();
        ASSERT_TRUE(connected && connected->tokens);
    }
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(RealMcpPeer, RealMcpPeerLocalAgentSignIn, ::testing::ValuesIn(roads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

// The sign-in's end on the real keyring made slow or refusing: what the agent runs on, what the
// keyring keeps and what every tab is told agree.
class RealMcpPeerLocalAgentSignInKept : public RealMcpPeerLocalAgentSignIn {
protected:
    void TearDown() override {
        test::PrivateKeyring::resume();
        EXPECT_EQ(test::PrivateKeyring::refuseWrites(false), QString());
        RealMcpPeerLocalAgentSignIn::TearDown();
    }

    // A sign-in whose start address is asked for again, by the person's browser or by another
    // user's program, while the checked tokens are written to a keyring that holds the write;
    // another tab's redirect comes meanwhile too.
    void askedAgainDuringTheWrite(bool byAnotherUser) {
        if (byAnotherUser && ::geteuid() != 0)
            GTEST_FAIL() << "this test makes a connection as another user, which needs root: run it as root";
        start(false);
        ASSERT_FALSE(HasFatalFailure());
        pressConnect(true);
        ASSERT_FALSE(HasFatalFailure());
        const QUrl link = held.first();
        const QList<QUrl> first = consentTab(link, link.port());
        ASSERT_GE(first.size(), 3);
        const QList<QUrl> second = consentTab(first.at(1), link.port());
        const QList<QUrl> late = consentTab(first.at(1), link.port());
        ASSERT_FALSE(second.isEmpty() || late.isEmpty());

        test::KeyringWrites writes;
        ASSERT_TRUE(writes.watching()) << "the keyring's writes cannot be watched";
        test::PrivateKeyring::pause();
        const test::StandInBrowser& firstTab = openTab(first.last());
        EXPECT_EQ(firstTab.lastStatus, 200);
        ASSERT_TRUE(QTest::qWaitFor([&] { return writes.count() > 0; }, 20000))
            << "the tokens' write never reached the keyring";
        auto* listener = dynamic_cast<NWLoopbackListener*>(agent->store()->oauth()->listener().get());
        ASSERT_TRUE(listener);

        // While the keyring holds the write: another tab's redirect, and the start address again.
        const test::StandInBrowser& redirect = sendTab(second.last());
        std::optional<test::AsNobody> nobody;
        const test::StandInBrowser* reload = nullptr;
        if (byAnotherUser) {
            nobody.emplace(0x7f000001, quint16(link.port()),
                           "GET " + link.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                               " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                           true);
            ASSERT_TRUE(nobody->connected()) << "the other user's program could not connect";
        } else {
            reload = &sendTab(link);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return listener->heldTabCount() == 2 || redirect.finished || (reload && reload->finished);
            },
            10000));
        EXPECT_EQ(listener->heldTabCount(), 2) << "a tab was answered before the sign-in ended";
        EXPECT_TRUE(agent->connecting());
        test::PrivateKeyring::resume();

        // The sign-in connects, and every tab, held or late, is told so.
        waitForConnectEnd();
        EXPECT_EQ(agent->connectError(),
                  byAnotherUser ? std::optional(NWLoopbackListener::startAddressForeignAfterCheck())
                                : std::nullopt);
        ASSERT_TRUE(agent->store() && agent->store()->isConnected());
        ASSERT_TRUE(waitForState(LocalAgentState::listening()));
        EXPECT_TRUE(keepsTokens());
        const QByteArray connected = loopbackHTTPResponse("200 OK", LoopbackPages::alreadyConnected());
        ASSERT_TRUE(QTest::qWaitFor([&] { return redirect.finished > 0; }, 10000));
        EXPECT_EQ(redirect.lastPage, LoopbackPages::alreadyConnected());
        if (reload) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return reload->finished > 0; }, 10000));
            EXPECT_EQ(reload->lastStatus, 200);
            EXPECT_EQ(reload->lastPage, LoopbackPages::alreadyConnected());
        } else {
            EXPECT_EQ(nobody->answer(), connected);
        }
        const test::StandInBrowser& lateTab = openTab(late.last());
        EXPECT_EQ(lateTab.lastStatus, 200);
        EXPECT_EQ(lateTab.lastPage, LoopbackPages::alreadyConnected());
        EXPECT_EQ(peerCounter(u"tokenRequests"_s), 1);
    }
};

TEST_F(RealMcpPeerLocalAgentSignInKept, AReloadDuringTheTokensWriteEndsNothingAndLearnsTheSignInConnected) {
    askedAgainDuringTheWrite(false);
}

TEST_F(RealMcpPeerLocalAgentSignInKept, AnotherUserAskingDuringTheTokensWriteIsToldAndEndsNothing) {
    askedAgainDuringTheWrite(true);
}

// A Connect of an agent that is connected already, whose tokens the keyring refuses: the agent
// goes on with the grant the keyring keeps, and the person is told it was not kept.
TEST_F(RealMcpPeerLocalAgentSignInKept, AReconnectTheKeyringRefusesLeavesTheAgentOnTheGrantItKept) {
    start(false);
    ASSERT_FALSE(HasFatalFailure());
    connectAgent();
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<MCPAgentCredentials> kept = agentSignIn();
    ASSERT_TRUE(kept && kept->tokens);
    const std::shared_ptr<MCPOAuthClient> oauth = agent->store()->oauth();
    ASSERT_EQ(await(oauth->accessToken()), kept->tokens->accessToken);

    ASSERT_EQ(test::PrivateKeyring::refuseWrites(true), QString());
    const int tokenRequests = peerCounter(u"tokenRequests"_s);
    await(agent->connect());
    EXPECT_EQ(peerCounter(u"tokenRequests"_s), tokenRequests + 1) << "no new grant was issued";
    ASSERT_TRUE(agent->connectError().has_value());
    EXPECT_TRUE(agent->connectError()->contains(u"keyring"_s)) << agent->connectError()->toStdString();
    EXPECT_EQ(await(oauth->accessToken()), kept->tokens->accessToken);
    EXPECT_EQ(await(oauth->credentials()).tokens, kept->tokens);
    ASSERT_EQ(test::PrivateKeyring::refuseWrites(false), QString());
    EXPECT_EQ(agentSignIn()->tokens, kept->tokens);
    EXPECT_EQ(await(oauth->accessToken()), kept->tokens->accessToken);
}

} // namespace orvane::ORVANE_TEST_FILE
