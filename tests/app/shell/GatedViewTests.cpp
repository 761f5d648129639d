/*
 * Puts a signed-in session behind one gate after another and checks what the gate view says and
 * that its sign-out button ends the session. Each test signs in through the shell fixture, sets a
 * gate, and only then builds the view on the same application model, which it follows from there.
 */
#include "app/shell/GatedView.h"
#include "kit/session/SessionStore.h"
#include "tests/app/shell/ShellFixture.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class GatedViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    // Needs signIn first: the session is taken out of the current state without a check. A gated
    // state still carries its session, so gates can follow one another.
    void gate(Gate gate) {
        SessionStore* session = app->services()->session();
        session->setState(SessionState::gated(gate, *session->state().session()));
    }
};

} // namespace

TEST_F(GatedViewTest, EachGateShowsItsOwnSentenceAndBothWaysOn) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    gate(Gate::onboardingRequired);
    GatedView view(app.get());
    const std::pair<Gate, QString> cases[] = {
        {Gate::onboardingRequired, "Finish setting up your account on the web to continue."},
        {Gate::emailUnverified, "Verify your email address by signing in again."},
        {Gate::noWorkspace, "You are not in a workspace yet. Create or join one on the web to continue."},
        {Gate::stagingAccessDenied, "This account cannot use the staging server."},
    };
    // One view lives through all four gates, so its text has to follow the session state.
    for (const auto& [which, sentence] : cases) {
        gate(which);
        EXPECT_EQ(view.gate(), which);
        EXPECT_EQ(view.message(), sentence);
    }
    EXPECT_EQ(view.continueButton()->text(), "Continue on the web");
    EXPECT_EQ(view.signOutButton()->text(), "Sign out");
}

TEST_F(GatedViewTest, SignOutEndsTheSession) {
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"));
    gate(Gate::noWorkspace);
    GatedView view(app.get());
    QTest::mouseClick(view.signOutButton(), Qt::LeftButton);
    const SessionStore* session = app->services()->session();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->state().is<SessionState::SignedOut>(); }, 2000));
    // Signed out, the view reports no gate at all.
    EXPECT_FALSE(view.gate());
}

} // namespace orvane::ORVANE_TEST_FILE
