#pragma once

// The application's own composition restored for a signed-in person against a loopback service,
// behind a relay that can lose its answers: the set-up the road tests of the record pages share.

#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/app/clients/CrmServiceAnswers.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/RestoredServices.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace orvane::test {

// A test answers every request but those of Ada's session, workspaces and directory (`answer`),
// holds the answers it wants late (`hold`), tells the relay which answers to lose, and then
// starts the app (`restore`).
class LoopbackRoadTest : public ::testing::Test {
protected:
    LoopbackRoadTest() {
        server.setHandler([this](const RecordedRequest& request) {
            if (std::optional<ScriptedResponse> signedIn = crm::signedInAnswer(request.path()))
                return *signedIn;
            return answer(request);
        });
    }
    // Every hold is let go, so that no answer waits past the test.
    void TearDown() override {
        for (const std::shared_ptr<AnswerHold>& held : m_holds)
            held->release();
    }

    virtual ScriptedResponse answer(const RecordedRequest& request) = 0;

    // An answer that waits until the test releases it.
    std::shared_ptr<AnswerHold> hold() { return m_holds.emplace_back(std::make_shared<AnswerHold>()); }
    // Starts the app's services against the relay, with settings named after `suite`, and waits
    // for the workspace's stores.
    void restore(const QString& suite) {
        made = restoredServices(relay.baseUrl(), suite, dir.path());
        ASSERT_TRUE(QTest::qWaitFor([&] { return made.services->stores() != nullptr; }, 5000));
    }
    std::shared_ptr<WorkspaceStores> stores() const { return made.services->stores(); }

    TestHttpServer server;
    LosingRelay relay{server.baseUrl()};
    QTemporaryDir dir;
    RestoredServices made;

private:
    QList<std::shared_ptr<AnswerHold>> m_holds;
};

} // namespace orvane::test
