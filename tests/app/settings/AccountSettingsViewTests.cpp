/*
 * Exercises the account settings page against a fake account service that logs its calls and hands
 * out prepared session listings. The fixture builds a whole application model with throwaway
 * storage, sets the session state directly, and gives each view its service, clock and
 * confirmation through replaceable functions. A usual test signs in, fills the fake's listings,
 * shows the view, lets events settle, and then finds widgets by object name. The call log serves
 * to check the order of requests as well as their absence. The last two tests go beyond the fake
 * service: one enters the demo, the other places the page in the main window and follows an
 * account deletion to the sign-in screen.
 */
#include "app/settings/AccountSettingsView.h"
#include "app/shell/AppModel.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/ToastCenter.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "tests/app/settings/FakeAccountAPI.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::FakeAccountAPI;

namespace {

// Builds one listed session. Leaving out the agent or the last-seen time is allowed and leads to
// the page's fallback texts.
AccountSession session(const char* id, std::optional<QString> agent, std::optional<QDateTime> seen,
                       bool current) {
    AccountSession s;
    s.id = QString::fromLatin1(id);
    s.userAgent = std::move(agent);
    s.lastSeenAt = std::move(seen);
    s.current = current;
    return s;
}

// Supplies a signed-out application, the fake service, and helpers to sign in, make a view and
// find its widgets.
class AccountSettingsViewTest : public ::testing::Test {
protected:
    // The settings get a random suite name, the cache a temporary folder and the session storage
    // stays in memory, so no test sees what another one stored.
    void SetUp() override {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.account" + QUuid::createUuid().toString(QUuid::Id128)));
        // Anything the services send in the background lands on the loopback server.
        settings->setEnvironment(ServerEnvironment::custom(server.baseUrl()));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        fake = std::make_shared<FakeAccountAPI>();
        AccountProfile profile;
        profile.userId = QStringLiteral("u1");
        profile.email = QStringLiteral("ada@example.com");
        // Differs on purpose from the session's "Ada": the text shown tells whether a widget took
        // its name from the loaded profile or from the session.
        profile.name = QStringLiteral("Ada Quill");
        fake->profile = profile;
    }

    // Puts the application straight into a signed-in state, with no request made. The default user
    // is an owner; the session lasts 30 days from the fixture's fixed clock and names the
    // environment already in use.
    void signIn(std::optional<SessionUser> user = SessionUser{
                    QStringLiteral("u1"), QStringLiteral("ada@example.com"), QStringLiteral("Ada"),
                    WorkspaceRole(WorkspaceRole::owner), std::nullopt}) {
        Session s{QStringLiteral("tok"), now.addDays(30), std::move(user), QStringLiteral("ws1"),
                  app->services()->environment()};
        // Gated keeps the services from binding a workspace; the account page is the same.
        app->services()->session()->setState(SessionState::gated(Gate::noWorkspace, s));
    }

    // Makes a view that is not yet shown. The functions are replaced after construction and before
    // the caller shows it, so that its loading already goes through the fake.
    std::unique_ptr<AccountSettingsView> makeView() {
        auto view = std::make_unique<AccountSettingsView>(app.get());
        ServiceAPI::Parts parts;
        // The account part is a bare pointer to the fake, so the shared pointer goes along as the
        // owner.
        parts.owner = fake;
        parts.account = fake.get();
        const ServiceAPI api(parts);
        // The api is captured by value, so the function stays usable after this method returns,
        // and even after the view it was made for is gone.
        view->currentAPI = [api] { return api; };
        view->now = [this] { return now; };
        // Reads the field at the time of asking, so a test can change the answer between two
        // clicks. It refers to the fixture, which has to outlive the view.
        view->confirmRevokeOthers = [this](QWidget*) { return confirm; };
        return view;
    }

    template <class W>
    static QList<W*> all(QWidget* root, const char* name) {
        return root->findChildren<W*>(QString::fromLatin1(name));
    }
    // Gives null both for no match and for several. A non-null result thus proves there is exactly
    // one, while a null alone does not prove there is none.
    template <class W>
    static W* one(QWidget* root, const char* name) {
        const auto found = all<W>(root, name);
        return found.size() == 1 ? found.front() : nullptr;
    }
    static QStringList texts(QWidget* root, const char* name) {
        QStringList out;
        for (QLabel* label : all<QLabel>(root, name))
            out << label->text();
        return out;
    }
    // processEvents() by itself does not carry out deleteLater() deletions, so these are delivered
    // explicitly. Without that, rows the page has already replaced would still be found by name
    // and counted.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList toastTitles() const {
        QStringList out;
        for (const auto& toast : app->toasts()->toasts())
            out << toast.title;
        return out;
    }

    // The folder and the server are declared before the application, so they are destroyed after
    // it and remain available while it shuts down.
    QTemporaryDir dir;
    test::TestHttpServer server;
    std::unique_ptr<AppModel> app;
    std::shared_ptr<FakeAccountAPI> fake;
    // A fixed noon in UTC, given to the views as their clock, so that "last seen" texts come out
    // the same on each run.
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
    bool confirm = true;
};

} // namespace

TEST_F(AccountSettingsViewTest, ShowsTheProfileAndTheSessions) {
    signIn();
    AccountSessionsResponse listing;
    // The three sessions try the age texts: 90 seconds is shown as whole minutes, "1m"; 8 days as
    // whole weeks, "1w"; and no time at all as a dash.
    listing.sessions = {session("s1", QStringLiteral("Firefox on Linux"), now.addSecs(-90), true),
                        session("s2", std::nullopt, std::nullopt, false),
                        session("s3", QStringLiteral("Safari"), now.addDays(-8), false)};
    listing.unavailableReason = QStringLiteral("Some sessions are hidden.");
    // One entry answers one listing request, in turn; an entry without a value makes that request
    // fail.
    fake->listings = {listing};
    auto view = makeView();
    view->show();
    settle();

    // The full log is compared, so a repeated load or a different order would fail here.
    EXPECT_EQ(fake->calls, (QStringList{"getAccount", "listSessions"}));
    EXPECT_EQ(one<QLineEdit>(view.get(), "nameField")->text(), "Ada Quill");
    EXPECT_EQ(one<QLabel>(view.get(), "userName")->text(), "Ada"); // the header stays the session's
    EXPECT_EQ(one<QLabel>(view.get(), "role")->text(), "Owner");
    EXPECT_EQ(texts(view.get(), "sessionDevice"),
              (QStringList{"Firefox on Linux", "Unknown device", "Safari"}));
    EXPECT_EQ(texts(view.get(), "sessionLastSeen"),
              (QStringList{"Last seen 1m", QStringLiteral("Last seen \u2014"), "Last seen 1w"}));
    EXPECT_EQ(all<QWidget>(view.get(), "currentSessionTag").size(), 1);
    // Three sessions but two buttons: the current one carries the tag and is ended by signing out.
    EXPECT_EQ(all<QPushButton>(view.get(), "revokeSessionButton").size(), 2);
    EXPECT_NE(one<QPushButton>(view.get(), "revokeOthersButton"), nullptr);
    EXPECT_EQ(texts(view.get(), "sessionsUnavailable"), QStringList{"Some sessions are hidden."});
    EXPECT_EQ(one<QPushButton>(view.get(), "signOutButton")->text(), "Sign out");
}

// Walks one view down through ever less data: a lone session, then a failing service, then no
// session at all.
TEST_F(AccountSettingsViewTest, FewOrNoSessionsAndFailures) {
    signIn();
    AccountSessionsResponse single;
    single.sessions = {session("s1", QStringLiteral("Firefox"), now, true)};
    fake->listings = {single};
    auto view = makeView();
    view->show();
    settle();
    EXPECT_EQ(all<QWidget>(view.get(), "sessionRow").size(), 1);
    // With only the current session listed there is nobody else to sign out, so the button is not
    // made.
    EXPECT_EQ(one<QPushButton>(view.get(), "revokeOthersButton"), nullptr);
    EXPECT_EQ(texts(view.get(), "sessionLastSeen"), QStringList{"Last seen now"});

    // A profile that cannot be read and a listing that fails: the session's name, and the
    // sessions keep loading.
    fake->profile.reset();
    fake->listings = {std::nullopt};
    // Loading again on the same view also checks that the old row is removed when the new listing
    // fails, and not left standing as if it were current.
    await(view->load());
    settle();
    EXPECT_EQ(one<QLineEdit>(view.get(), "nameField")->text(), "Ada");
    EXPECT_NE(one<QLabel>(view.get(), "sessionsLoading"), nullptr);
    EXPECT_TRUE(all<QWidget>(view.get(), "sessionRow").isEmpty());

    // Nobody signed in: dashes and an empty name.
    app->services()->session()->setState(SessionState::signedOut());
    await(view->load());
    settle();
    EXPECT_EQ(one<QLabel>(view.get(), "userName")->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(one<QLabel>(view.get(), "userEmail")->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(one<QLabel>(view.get(), "role")->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(one<QLineEdit>(view.get(), "nameField")->text(), "");
}

TEST_F(AccountSettingsViewTest, SavingTheNameSendsItAsTyped) {
    signIn();
    fake->listings = {AccountSessionsResponse{}};
    auto view = makeView();
    view->show();
    settle();
    auto* field = one<QLineEdit>(view.get(), "nameField");
    auto* save = one<QPushButton>(view.get(), "saveButton");
    // The field starts with the loaded "Ada Quill", and saving is offered only for a text that
    // differs from it.
    EXPECT_FALSE(save->isEnabled()); // equal to the current name
    field->setText(QStringLiteral(" Ada Quill "));
    EXPECT_TRUE(save->isEnabled()); // surrounding spaces are a change

    // The failing save comes first and the good one second, on the same text, which shows that an
    // error neither loses the typing nor blocks another try.
    fake->failSave = true;
    await(view->saveProfile());
    EXPECT_EQ(one<QLabel>(view.get(), "saveError")->text(), "That name is too long.");
    EXPECT_TRUE(toastTitles().isEmpty());
    EXPECT_EQ(field->text(), " Ada Quill "); // the typed name stays

    fake->failSave = false;
    await(view->saveProfile());
    // Both attempts reached the service, the refused one included.
    ASSERT_EQ(fake->saves.size(), 2);
    EXPECT_EQ(fake->saves.last().name, " Ada Quill ");
    // Title and username are absent, so saving a name cannot clear them.
    EXPECT_TRUE(fake->saves.last().title.isAbsent());
    EXPECT_TRUE(fake->saves.last().username.isAbsent());
    EXPECT_EQ(toastTitles(), QStringList{"Saved"});
    // A successful save also has to take away the error of the attempt before it.
    EXPECT_FALSE(view->error().has_value());
    EXPECT_FALSE(save->isEnabled()); // the saved name is the current one now
    EXPECT_EQ(save->text(), "Save changes");
}

TEST_F(AccountSettingsViewTest, EndingSessions) {
    signIn();
    AccountSessionsResponse two;
    two.sessions = {session("s1", QStringLiteral("This one"), now, true),
                    session("s2", QStringLiteral("Other"), now, false)};
    AccountSessionsResponse one_;
    one_.sessions = {two.sessions.front()};
    // The first listing serves the page's load, the second the reload that follows the revocation.
    fake->listings = {two, one_};
    auto view = makeView();
    view->show();
    settle();

    // Only "s2" has a button, the other session being the current one, so looking for exactly one
    // finds it.
    QTest::mouseClick(one<QPushButton>(view.get(), "revokeSessionButton"), Qt::LeftButton);
    // Two calls come from loading the page and two from the click: the revocation and the listing
    // after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->calls.size() == 4; }, 2000));
    EXPECT_EQ(fake->calls.mid(2), (QStringList{"revokeSession s2", "listSessions"}));
    settle();
    EXPECT_EQ(all<QWidget>(view.get(), "sessionRow").size(), 1);
    EXPECT_TRUE(toastTitles().isEmpty()); // ending one session is quiet

    // A refused revocation is an error toast and leaves the list alone.
    fake->failRevocation = true;
    // This id is not in the list shown; the fake refuses it anyway. The revocation being the last
    // call in the log proves that no reload followed the refusal.
    await(view->revoke(session("s9", std::nullopt, std::nullopt, false)));
    EXPECT_EQ(fake->calls.last(), "revokeSession s9");
    ASSERT_EQ(app->toasts()->toasts().size(), 1);
    EXPECT_EQ(app->toasts()->toasts().front().tone, OrvaneTone::bad);
    EXPECT_EQ(app->toasts()->toasts().front().body, "Not allowed.");
    EXPECT_EQ(all<QWidget>(view.get(), "sessionRow").size(), 1);
}

TEST_F(AccountSettingsViewTest, SigningOutEverywhereElse) {
    signIn();
    AccountSessionsResponse two;
    two.sessions = {session("s1", QStringLiteral("This one"), now, true),
                    session("s2", QStringLiteral("Other"), now, false)};
    // The second listing fails, to show that the outcome of the sign-out is told apart from that
    // of the reload.
    fake->listings = {two, std::nullopt};
    auto view = makeView();
    view->show();
    settle();

    confirm = false; // cancelling the confirmation changes nothing
    QTest::mouseClick(one<QPushButton>(view.get(), "revokeOthersButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(fake->calls, (QStringList{"getAccount", "listSessions"}));

    confirm = true;
    QTest::mouseClick(one<QPushButton>(view.get(), "revokeOthersButton"), Qt::LeftButton);
    // The toast is what is waited for; the call log is read after that, when the reload must also
    // have been asked for.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return toastTitles() == QStringList{"Signed out everywhere else"}; }, 2000));
    EXPECT_EQ(fake->calls.mid(2), (QStringList{"revokeOtherSessions", "listSessions"}));
    settle();
    // The listing after it failed: the toast still came, and the section is loading again.
    EXPECT_NE(one<QLabel>(view.get(), "sessionsLoading"), nullptr);
}

TEST_F(AccountSettingsViewTest, DemoModeShowsTheDemoAccountWithoutTheService) {
    // The demo is entered in place of signing in. The view still gets the fake as its service, so
    // an empty call log proves that the page does not use it in this state.
    await(app->services()->enterDemo(ServiceAPI(DemoBackend::create())));
    auto view = makeView();
    view->show();
    settle();
    EXPECT_TRUE(fake->calls.isEmpty());
    EXPECT_EQ(view->profile(), DemoData::account());
    EXPECT_EQ(view->sessions(), DemoData::sessions());
    // "This computer" names this computer, with the version the About page shows.
    QStringList tagged;
    for (QWidget* row : view->findChildren<QWidget*>("sessionRow")) {
        if (row->findChild<QWidget*>("currentSessionTag"))
            tagged.append(row->findChild<QLabel*>("sessionDevice")->text());
    }
    // Comparing with a list of one text also checks that just one row is tagged as current.
    EXPECT_EQ(tagged, QStringList{app->services()->clientInfo().userAgent()});
    // value(0) yields an empty string when the list is empty, so a failure above shows as failed
    // checks and not as an index out of range.
    EXPECT_TRUE(tagged.value(0).contains(app->services()->clientInfo().version));
    EXPECT_FALSE(tagged.value(0).contains("iPhone"));
    EXPECT_EQ(one<QPushButton>(view.get(), "signOutButton")->text(), "Leave the demo");
    EXPECT_FALSE(one<QPushButton>(view.get(), "deleteAccountButton")->isEnabled());
    // A changed name would enable saving for a signed-in account, so the button staying off here
    // is due to the demo.
    one<QLineEdit>(view.get(), "nameField")->setText(QStringLiteral("Someone else"));
    EXPECT_FALSE(one<QPushButton>(view.get(), "saveButton")->isEnabled());
    // What the demo cannot do says why: every session's way out is off and tells the reason,
    // which also stands beside the sessions.
    QList<QPushButton*> sessionButtons = view->findChildren<QPushButton*>("revokeSessionButton");
    // Both assertions guard the loop: an empty list would pass it without checking anything, and a
    // null button would be dereferenced in it.
    ASSERT_FALSE(sessionButtons.isEmpty());
    ASSERT_NE(one<QPushButton>(view.get(), "revokeOthersButton"), nullptr);
    sessionButtons.append(one<QPushButton>(view.get(), "revokeOthersButton"));
    for (QPushButton* button : sessionButtons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), AccountSettingsView::demoSessionsText);
    }
    auto* note = one<QLabel>(view.get(), "demoSessionsNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), AccountSettingsView::demoSessionsText);

    // In the demo the same sign-out path only has to leave the demo.
    await(view->signOut());
    EXPECT_FALSE(app->services()->isDemo());
}

// Joins the page, the window and the application: the delete sheet reports success, and from there
// sign-out, toast and change of screen must follow by themselves.
TEST_F(AccountSettingsViewTest, FinishingADeletionSignsOutAndKeepsTheWindow) {
    signIn();
    fake->listings = {AccountSessionsResponse{}};
    MainWindowView window(app.get(), ShellParts{});
    window.show();
    // signIn() sets a gated state, so the window starts on the gate and the later change to the
    // sign-in screen is a real one.
    ASSERT_EQ(window.currentScreen(), MainWindowView::Screen::gate);
    QStringList order;
    // Notes whether a session is still held when the hook runs. The single entry "prepare:1"
    // expected at the end means it ran once and before the session was dropped.
    app->prepareForSignOut = [&]() -> QCoro::Task<void> {
        order << QStringLiteral("prepare:") +
                     QString::number(app->services()->session()->state().session().has_value());
        co_return;
    };
    // Parented to the window's current screen, which then owns it, so the test does not delete it
    // and leaves it alone once the screen has changed.
    auto* view = new AccountSettingsView(app.get(), window.router(), window.screenWidget());
    // Only the function is wanted from this temporary view. It can be copied out because it holds
    // its own copy of the api.
    view->currentAPI = makeView()->currentAPI;
    view->show();
    settle();

    bool deletedCalled = false;
    // Stands in for the real deletion sheet: it asks for nothing and soon reports that the account
    // was deleted.
    view->setDeleteSheetFactory([&](const std::optional<AccountProfile>&, std::function<void()> onDeleted,
                                    QWidget* parent) -> QDialog* {
        deletedCalled = true;
        auto* sheet = new QDialog(parent);
        // The zero timer puts the report off until the event loop runs, after the factory has
        // returned its sheet. With the sheet as context, the call is dropped if the sheet is
        // destroyed first.
        QTimer::singleShot(0, sheet, [sheet, onDeleted] {
            // The report is made while the sheet is still open, and only then is it closed.
            onDeleted();
            sheet->close();
        });
        return sheet;
    });
    // Looked up from the window and not from the view, so the button is also shown to be part of
    // the window's contents.
    auto* deleteButton = one<QPushButton>(&window, "deleteAccountButton");
    ASSERT_NE(deleteButton, nullptr);
    ASSERT_TRUE(deleteButton->isEnabled());
    deleteButton->click();
    EXPECT_TRUE(deletedCalled);
    // The signed-out state is awaited first and the toast separately, as the click only sets these
    // steps going.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app->services()->session()->state().is<SessionState::SignedOut>(); }, 5000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return toastTitles() == QStringList{"Your account was deleted"}; }, 2000));
    EXPECT_EQ(order, QStringList{"prepare:1"});
    // Losing the account must not close the window; it stays up and offers signing in again.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentScreen(), MainWindowView::Screen::signIn);
}

} // namespace orvane::ORVANE_TEST_FILE
