/*
 * Exercises the sign-in view: its layout in the main window, the server picker and custom
 * addresses, the notices, a web sign-in in progress and the sign-up flow drawn over it. Many tests
 * put a state straight into the session store and check how the view's texts and buttons follow.
 * Server changes go through the application's services and finish later, so the tests await them
 * or poll with a time limit. The last test answers the sign-up requests from a local HTTP server
 * and follows the flow's model from the view to the application.
 */
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ServerPickerMenu.h"
#include "app/shell/SignedInOnboarding.h"
#include "app/shell/SignInView.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/session/SessionStore.h"
#include "onboarding/views/FloatingCircleButton.h"
#include "onboarding/views/PrimaryActionButton.h"
#include "onboarding/views/StepTopBar.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class SignInViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    AppServices* services() { return app->services(); }
    // Returns the text of every ticked entry, so a one-element result also shows that the former
    // choice lost its tick.
    QStringList checkedChoices(ServerPickerMenu* picker) {
        QStringList checked;
        for (QAction* action : picker->choices()->actions()) {
            if (action->isChecked())
                checked.append(action->text());
        }
        return checked;
    }
};

} // namespace

// In the first window of a 1280 × 800 screen (under a top bar) and of the smallest window, in
// both appearances, the sign-in block shows whole and stays in the middle.
TEST_F(SignInViewTest, TheSignInBlockStaysWholeAndCentredInTheFirstWindow) {
    test::await(app->start()); // nobody signed in: the window shows the sign-in
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        // The first size is what the window picks for the area left on a 1280 × 800 screen by a
        // bar 32 high: 800 - 32 = 768.
        for (const QSize size :
             {MainWindowView::initialGeometry(QRect(0, 32, 1280, 768)).size(), QSize(960, 600)}) {
            // A new window for each theme and size, so no layout or colour carries over from the
            // pass before.
            MainWindowView window(app.get(), defaultShellParts());
            window.resize(size);
            window.show();
            auto* view = window.findChild<SignInView*>();
            ASSERT_TRUE(view);
            // Positions are read and pixels grabbed below, so the window has to be laid out and on
            // screen first.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            auto* email = view->findChild<QPushButton*>("ContinueWithEmail");
            auto* create = view->findChild<QPushButton*>("CreateWorkspace");
            ASSERT_TRUE(email && create);
            const QRect area = view->rect();
            // The buttons may sit inside nested widgets; mapping their corners to the view puts
            // them in the same coordinates as its own rectangle.
            const QRect top(email->mapTo(view, QPoint(0, 0)), email->size());
            const QRect bottom(create->mapTo(view, QPoint(0, 0)), create->size());
            // Theme and width name the failing pass, as the loops share these lines.
            const std::string name = toWire(theme).toStdString() + " " + std::to_string(size.width());
            EXPECT_TRUE(area.contains(top) && area.contains(bottom)) << name;
            // Whole-pixel centres are rounded, so an even and an odd width can differ slightly;
            // two pixels are allowed.
            EXPECT_LE(std::abs(top.center().x() - area.center().x()), 2) << name;
            EXPECT_LE(std::abs(bottom.center().x() - area.center().x()), 2) << name;
            // As much room above the block as under it, give or take the server line's height.
            QWidget* icon = nullptr;
            // The icon is recognised by its size of 64 × 64 among the labels, so a change of that
            // size has to be made here too.
            for (QLabel* label : view->findChildren<QLabel*>())
                if (label->size() == QSize(64, 64))
                    icon = label;
            ASSERT_TRUE(icon) << name;
            const int above = icon->mapTo(view, QPoint(0, 0)).y();
            // The bottom of a QRect is its last row, so in a view 600 high a button ending at row
            // 499 gives 101. The extra pixel is lost in the allowance of 80.
            const int below = area.height() - bottom.bottom();
            EXPECT_LE(std::abs(above - below), 80) << name << " " << above << " " << below;
            // "New to Orvane? Create a workspace" reads as a link, without a button's frame.
            const QImage link = view->grab(bottom).toImage();
            // A button's frame would be drawn at the outer edge, so the pixel at the left end,
            // halfway down, is compared with the window's background.
            const QColor edge = link.pixelColor(0, link.height() / 2);
            const QColor background = OrvaneColor::windowBackground();
            // The differences of the three channels are added up: 4 in each makes 12 and still
            // passes, which leaves room for slight rounding of colours.
            EXPECT_LE(std::abs(edge.red() - background.red()) + std::abs(edge.green() - background.green()) +
                          std::abs(edge.blue() - background.blue()),
                      12)
                << name;
        }
    }
    // The appearance outlives the test, so the light theme is set again for those that follow.
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

TEST_F(SignInViewTest, ThePickerShowsOffProductionAndSwitchesToAPreset) {
    SignInView view(app.get());
    ServerPickerMenu* picker = view.serverPicker();
    // On the production server the picker stays out of sight, and it hides again when the last
    // step returns there.
    EXPECT_TRUE(picker->isHidden());

    test::await(services()->switchEnvironment(ServerEnvironment::staging()));
    EXPECT_FALSE(picker->isHidden());
    EXPECT_EQ(picker->text(), "Server: Staging");
    EXPECT_EQ(checkedChoices(picker), QStringList{"Staging"});

    // The entries are chosen by position: 0 is production and 2 is local development, so a new
    // order in the menu has to be followed here.
    picker->choices()->actions()[2]->trigger(); // Local development
    // Triggering a menu entry returns nothing to await, so the environment is polled until the
    // switch is through.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return services()->environment() == ServerEnvironment::local(); }, 2000));
    // The button gives the short name, while the ticked entry in the menu adds the address in
    // brackets.
    EXPECT_EQ(picker->text(), "Server: Local development");
    EXPECT_EQ(checkedChoices(picker), QStringList{"Local development (localhost:8787)"});

    picker->choices()->actions()[0]->trigger();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return services()->environment() == ServerEnvironment::production(); }, 2000));
    EXPECT_TRUE(picker->isHidden());
}

TEST_F(SignInViewTest, CustomAddressesAreAcceptedOnlyWhenTheyKeepTheSessionSafe) {
    // The name is the host alone; the port 9000 is left out.
    EXPECT_EQ(ServerPickerMenu::serverName(ServerEnvironment::custom(QUrl("https://srv.example.org:9000"))),
              "srv.example.org");
    // An address without a host has nothing to show, so a general word takes its place.
    EXPECT_EQ(ServerPickerMenu::serverName(ServerEnvironment{"custom:", QUrl("https:")}), "Custom");

    SignInView view(app.get());
    struct Case {
        QString typed;
        bool accepted;
    };
    const Case cases[] = {
        {"", false},
        {"orvane.example.com", false}, // no scheme: plain http to another host
        {"http://192.168.1.5:8787", false},
        {"http://localhost:9000", true},
        {"https://srv.example.org", true},
    };
    for (const Case& c : cases) {
        view.setCustomURL(c.typed);
        const ServerEnvironment before = services()->environment();
        // An empty result means the address was accepted; otherwise it holds the text to show to
        // the person.
        const std::optional<QString> refusal = view.useCustomServer();
        EXPECT_EQ(!refusal, c.accepted) << c.typed.toStdString();
        if (refusal) {
            EXPECT_FALSE(refusal->isEmpty());
            // The event loop runs for a moment, so that a switch started in spite of the refusal
            // would have a chance to show.
            test::spinEventLoop(std::chrono::milliseconds(10));
            EXPECT_EQ(services()->environment(), before) << c.typed.toStdString();
        } else {
            // An accepted address takes effect later. Waiting here also gives the next case a
            // settled environment to compare with.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return services()->environment().baseURL.host() == QUrl(c.typed).host(); }, 2000))
                << c.typed.toStdString();
        }
        // The typed text stays as it was, whether the address was accepted or refused.
        EXPECT_EQ(view.customURL(), c.typed);
    }
    EXPECT_EQ(view.serverPicker()->text(), "Server: srv.example.org");
}

TEST_F(SignInViewTest, ThePromptShowsTheRefusalAndKeepsTheTypedText) {
    SignInView view(app.get());
    // The prompt is drawn inside the window that asks.
    view.show();
    view.showCustomServerPrompt();
    QDialog* prompt = view.customServerPrompt();
    ASSERT_TRUE(prompt);
    // The prompt is a child of the view and not a window of its own, so it can be visible only
    // while the view is shown.
    EXPECT_FALSE(prompt->isWindow());
    auto* field = prompt->findChild<QLineEdit*>("CustomServerField");
    QTest::keyClicks(field, "http://files.example.net");
    // Plain http to another host is refused, which must leave the prompt open with the reason in
    // it and the server unchanged.
    QTest::mouseClick(prompt->findChild<QPushButton*>("UseServer"), Qt::LeftButton);
    EXPECT_TRUE(prompt->isVisible());
    auto* refusal = prompt->findChild<QLabel*>("CustomServerRefusal");
    EXPECT_FALSE(refusal->isHidden());
    EXPECT_TRUE(refusal->text().contains("https")) << refusal->text().toStdString();
    EXPECT_EQ(services()->environment(), ServerEnvironment::production());

    prompt->reject();
    // Closing the prompt does not discard the text: the view keeps it for the next time.
    EXPECT_EQ(view.customURL(), "http://files.example.net");
    // The prompt goes away through the event loop. Waiting for that makes sure the next call
    // builds a new prompt, whose field must be filled from the kept text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.customServerPrompt(); }, 1000));
    view.showCustomServerPrompt();
    EXPECT_EQ(view.customServerPrompt()->findChild<QLineEdit*>("CustomServerField")->text(),
              "http://files.example.net");
    view.customServerPrompt()->reject();
}

TEST_F(SignInViewTest, TheNoticeFollowsWhyNobodyIsSignedIn) {
    SignInView view(app.get());
    auto* notice = view.findChild<QLabel*>("SignInNotice");
    // Pairs each reason with the whole notice expected for it. A detail given with the unreadable
    // session goes between the two fixed sentences, while a failure or a suspension shows its own
    // message alone. Signing out on purpose, or no reason at all, needs no notice.
    const std::pair<std::optional<SignOutReason>, std::optional<QString>> cases[] = {
        {SignOutReason::sessionRevoked(), "Signed out. Sign in again to continue."},
        {SignOutReason::keychainUnavailable(),
         "Orvane could not read its saved session. Sign in again to continue."},
        {SignOutReason::keychainUnavailable(
             "The keyring could not be reached: the module "
             "/opt/orvane/backends/keyring.so is missing from this installation."),
         "Orvane could not read its saved session. The keyring could not be reached: the module "
         "/opt/orvane/backends/keyring.so is missing from this installation. Sign in again to continue."},
        {SignOutReason::failed("Sign-in did not complete. Try again."),
         "Sign-in did not complete. Try again."},
        {SignOutReason::accountSuspended("This account is suspended."), "This account is suspended."},
        {SignOutReason::userRequested(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // One view goes through all the cases in turn, so the two without a notice also prove that an
    // earlier text is cleared.
    for (const auto& [reason, expected] : cases) {
        services()->session()->setState(SessionState::signedOut(reason));
        EXPECT_EQ(view.notice(), expected);
        // The label must be hidden as well as emptied, so both are checked.
        EXPECT_EQ(notice->isHidden(), !expected);
        EXPECT_EQ(notice->text(), expected.value_or(""));
    }
}

// When no browser opened for "Continue with email", the notice says why and a Retry shows;
// any other notice goes without it.
TEST_F(SignInViewTest, ABrowserThatDidNotOpenIsExplainedWithARetry) {
    SignInView view(app.get());
    auto* notice = view.findChild<QLabel*>("SignInNotice");
    auto* retry = view.findChild<QPushButton*>("RetrySignIn");
    ASSERT_NE(retry, nullptr);
    // Both states in this test are failures that differ in their message alone, so it is the text
    // of browserFailure that brings up the Retry button. Rewording it at one end would lose the
    // button.
    services()->session()->setState(
        SessionState::signedOut(SignOutReason::failed(SignInView::browserFailure)));
    // Only the beginning is compared, as the notice may go on after the failure's own words.
    EXPECT_TRUE(notice->text().startsWith(SignInView::browserFailure));
    EXPECT_TRUE(notice->text().contains("No web browser opened"));
    EXPECT_FALSE(retry->isHidden());
    // The same view gets another failure, so the button has to be taken away again and not just
    // left out at the start.
    services()->session()->setState(
        SessionState::signedOut(SignOutReason::failed("Sign-in did not complete.")));
    EXPECT_TRUE(retry->isHidden());
}

TEST_F(SignInViewTest, AWebSignInInProgressDisablesTheDoorsAndOffersCancel) {
    SignInView view(app.get());
    // The session has not settled on a state yet, and until it does the person cannot begin a
    // second sign-in.
    EXPECT_FALSE(view.emailButton()->isEnabled()); // restoring the saved session
    services()->session()->setState(SessionState::signedOut());
    EXPECT_TRUE(view.cancelButton()->isHidden());
    EXPECT_TRUE(view.emailButton()->isEnabled());
    EXPECT_EQ(view.createButton()->toolTip(), ""); // it opens the sign-up flow here

    // The pending sign-in is put into the session directly, so the view sees one in progress
    // without a browser being opened.
    services()->session()->setState(SessionState::signingIn(
        PendingSignIn::start(services()->environment(), QDateTime::currentDateTimeUtc())));
    EXPECT_FALSE(view.emailButton()->isEnabled());
    EXPECT_FALSE(view.createButton()->isEnabled());
    EXPECT_FALSE(view.cancelButton()->isHidden());

    QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
    // Cancelling is handled through the event loop, so the button's disappearance is awaited
    // before the rest is read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.cancelButton()->isHidden(); }, 2000));
    EXPECT_TRUE(view.emailButton()->isEnabled());
    // Giving up is the person's own choice, so it leaves no notice behind.
    EXPECT_EQ(view.notice(), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::ORVANE_TEST_FILE {

TEST_F(SignInViewTest, CreatingAWorkspaceOpensTheSignUpFlowOverTheView) {
    services()->session()->setState(SessionState::signedOut());
    SignInView view(app.get());
    // A known size for the view, since the flow is expected to cover exactly its rectangle.
    view.resize(960, 600);
    view.show();
    QTest::mouseClick(view.createButton(), Qt::LeftButton);
    ASSERT_TRUE(view.onboardingFlow());
    EXPECT_TRUE(view.onboardingFlow()->isVisible());
    EXPECT_EQ(view.onboardingFlow()->geometry(), view.rect());
    EXPECT_FALSE(services()->session()->state().is<SessionState::SigningIn>()); // not the browser
    // The first screen's close button takes the flow away again.
    view.onboardingFlow()->currentScreen()->topBar()->button()->click();
    // The flow is removed later and not within the click, so its pointer is polled until it is
    // empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.onboardingFlow(); }, 2000));
}

TEST_F(SignInViewTest, ASignUpInTheFlowHandsItsModelToTheSignedInApplication) {
    test::TestHttpServer server;
    // Each path gets a fixed answer, and anything else a 404. The capabilities report no passkeys,
    // which is why the flow has nothing more to offer after the code and its model can go at the
    // end.
    server.setHandler([](const test::RecordedRequest& request) {
        const QString path = request.path();
        if (path == "/mobile-connect/capabilities")
            return test::ScriptedResponse::json(200, R"({"appleSignIn":false,"passkeys":false})");
        if (path == "/mobile-connect/sign-up")
            return test::ScriptedResponse::json(200, R"({"proof":"proof-1","sent":true})");
        if (path == "/mobile-connect/sign-up/verify")
            return test::ScriptedResponse::json(
                200, R"({"token":"session-token","expiresAt":"2030-01-01T00:00:00Z"})");
        return test::ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    });
    test::await(services()->switchEnvironment(ServerEnvironment::custom(server.baseUrl())));
    // Changing the server makes the session settle anew; the view is created once it is signed
    // out, so that its create button can be used.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return services()->session()->state().is<SessionState::SignedOut>(); }, 5000));

    // Held by pointer because the view is destroyed in the middle of the test, to show that the
    // model outlives it.
    auto view = std::make_unique<SignInView>(app.get());
    view->resize(960, 600);
    view->show();
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_TRUE(view->onboardingFlow());
    // A QPointer turns null when the model is deleted. The last wait relies on that, where a plain
    // pointer would be left dangling.
    QPointer<OnboardingModel> model = view->onboardingModel();
    ASSERT_TRUE(model);

    // Every question answered: the account step creates the account from the flow's button.
    OnboardingDraft draft = OnboardingDraft::fresh(QDateTime::currentDateTimeUtc());
    draft.name = "Ada Lovelace";
    draft.role = SignupRole::founder;
    draft.workspaceName = "Granite Hill";
    draft.companySize = SignupCompanySize::upTo15;
    draft.industryChoice = SignupIndustry::construction;
    draft.clientType = SignupClientType::businesses;
    draft.useCase = SignupGoal::jobs;
    draft.work = {SignupWork::projects};
    draft.people = {SignupPeople::team};
    draft.tools = {SignupTool::spreadsheets};
    draft.email = "ada@example.com";
    model->setDraft(draft);
    // Jumps straight to the account step in place of walking through the questions, which the
    // draft has already answered.
    model->setPath(OnboardingModel::pathTo(OnboardingStep::account()));
    model->setPassword("correct horse battery");
    // The same text as the password, as the account step asks for it twice.
    model->setConfirmPassword("correct horse battery");
    // The screen follows the model's path with a delay, and the button pressed next must belong to
    // the account step.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->onboardingFlow()->currentScreen()->step() == OnboardingStep::account(); }, 2000));
    view->onboardingFlow()->currentScreen()->primaryButton()->click();
    // The step for the code comes up once the server has answered the sign-up request, hence the
    // longer limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->currentStep() == OnboardingStep::otp(); }, 5000));

    // The code signs the person in: the view lets go of the flow and its model, which the
    // application keeps beyond the sign-in view.
    SignedInOnboarding* signedIn = SignedInOnboarding::of(app.get());
    ASSERT_EQ(signedIn->model(), nullptr);
    int handOvers = 0;
    QObject::connect(signedIn, &SignedInOnboarding::modelChanged, [&] {
        // Counts the changes that bring this very model. When it is released the signal has to
        // come while the QPointer is still set, or null would equal null and count as a second
        // hand-over.
        if (signedIn->model() == model)
            ++handOvers;
    });
    // Setting the six digits is enough to send them; no button is pressed for this step.
    model->setOtp("123456");
    ASSERT_TRUE(QTest::qWaitFor([&] { return handOvers == 1; }, 5000));
    // By the time the application holds the model the view must have let go of it, so that there
    // is one keeper at a time.
    EXPECT_EQ(view->onboardingModel(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->onboardingFlow(); }, 2000));
    view.reset();
    // The view is gone and the model still lives, so its lifetime no longer hangs on the view.
    ASSERT_TRUE(model);

    // With no passkey to offer the finished flow's model goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signedIn->model() && !model; }, 5000));
    EXPECT_EQ(handOvers, 1);
}

} // namespace orvane::ORVANE_TEST_FILE
