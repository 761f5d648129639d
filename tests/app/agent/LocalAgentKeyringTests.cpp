// The person's session and the local agent's sign-in on one real keyring (gnome-keyring on a
// private bus), kept as the application keeps them: each under a name of its own, so neither
// overwrites the other, and both are found again after a restart.

#include "tests/app/agent/LocalAgentApp.h"
#include "tests/kit/keyring/PrivateKeyringFixture.h"

#include "kit/session/Keychain.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;

class LocalAgentKeyring : public test::RealKeyringTest {};

TEST_F(LocalAgentKeyring, TheAgentsSignInLeavesThePersonsSessionAndBothOutliveARestart) {
    test::LocalAgentApp app;
    const QString unique = QUuid::createUuid().toString(QUuid::Id128);
    const QString markers = u"orvane.test.agentkeyring.markers."_s + unique;
    const auto sessionStorage = [&] {
        return std::make_shared<KeychainSessionStorage>(std::make_shared<Keychain>(), markers);
    };
    app.storage = sessionStorage();
    app.agentOnKeyring = true;
    app.agentSuite = std::make_shared<DefaultsSuite>(u"orvane.test.agentkeyring.agent."_s + unique);
    app.start();
    app.signIn(test::LocalAgentApp::user(u"u1"_s));
    const QString environment = app.environment().id;
    const SessionRestoreOutcome session = await(app.storage->restore(environment));
    ASSERT_EQ(session.kind, SessionRestoreOutcome::Kind::session);

    // The agent connects: its sign-in is saved through its own storage.
    app.saveConnection(app.workspaceId, app.workspaceName);
    app.agent->settings()->setOwner(LocalAgentSettings::Owner{u"u1"_s, app.workspaceId, app.workspaceName},
                                    environment);
    const std::optional<MCPAgentCredentials> agent = await(app.agentCredentials()->load(environment));
    ASSERT_TRUE(agent && agent->tokens);
    EXPECT_EQ(await(app.storage->restore(environment)), session) << "the person's session is untouched";
    EXPECT_TRUE(await(Keychain(Keychain::agentService).read(environment)).has_value())
        << "the agent keeps its sign-in under its own name";

    // A restart: new application objects on the same keyring and settings.
    app.app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.storage = sessionStorage();
    app.make();
    app.start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app.agent->signedIn() && app.agent->currentUserId() == u"u1"_s; }, 5000))
        << "the person is still signed in";
    await(app.agent->reconciled());
    EXPECT_EQ(await(app.agentCredentials()->load(environment)), agent) << "the agent is still signed in";
    EXPECT_EQ(await(app.storage->restore(environment)), session);
}

} // namespace orvane::ORVANE_TEST_FILE
