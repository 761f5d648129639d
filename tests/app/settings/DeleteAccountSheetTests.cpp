/*
 * Exercises the sheet that deletes an account, with a fake account service handed in through
 * serviceClient and a session put straight into the session store. Showing the sheet loads the
 * security status, which decides whether it asks for a password, for a code as well, or sends the
 * person to the web. deleteAccount() then obtains a proof and passes it on with the address. The
 * tests on the fake call signIn() before makeSheet(), and set the status or its failure before
 * show().
 */
#include "app/settings/DeleteAccountSheet.h"
#include "app/shell/AppModel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "tests/app/settings/FakeAccountAPI.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::FakeAccountAPI;

namespace {

class DeleteAccountSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.deletion" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        fake = std::make_shared<FakeAccountAPI>();
    }

    void signIn(WorkspaceRole role = WorkspaceRole(WorkspaceRole::member)) {
        SessionUser user{QStringLiteral("u1"), QStringLiteral("ada@example.com"), QStringLiteral("Ada"), role,
                         std::nullopt};
        // Ends 30 days from now, so the session does not run out during a test.
        Session s{QStringLiteral("tok"), QDateTime::currentDateTimeUtc().addDays(30), user,
                  QStringLiteral("ws1"), app->services()->environment()};
        // Puts the state in place without a request. The gated state carries the session, so the
        // sheet has a user whose address must be typed.
        app->services()->session()->setState(SessionState::gated(Gate::noWorkspace, s));
    }

    std::unique_ptr<DeleteAccountSheet> makeSheet(std::optional<AccountProfile> profile = std::nullopt) {
        // The callback needs the sheet, but is itself an argument of the sheet's constructor, so
        // it reads this holder, which is filled in afterwards. QPointer turns null when the sheet
        // is destroyed, and the callback then notes false.
        auto holder = std::make_shared<QPointer<DeleteAccountSheet>>();
        auto sheet = std::make_unique<DeleteAccountSheet>(app.get(), std::move(profile), [this, holder] {
            deletedWhileVisible.append(*holder && (*holder)->isVisible());
        });
        *holder = sheet.get();
        auto client = fake;
        // Hands out the same shared fake each time, so flags that a test changes later still reach
        // the sheet.
        sheet->serviceClient = [client] { return client; };
        return sheet;
    }

    template <class W>
    static W* find(QWidget* root, const char* name) {
        // Gives null unless a descendant has both this name and this type, so a renamed widget
        // shows up as a null pointer in the test.
        return root->findChild<W*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    std::unique_ptr<AppModel> app;
    std::shared_ptr<FakeAccountAPI> fake;
    // Gets one entry for each run of the callback, so an empty list means that it never ran.
    QList<bool> deletedWhileVisible;
};

} // namespace

TEST_F(DeleteAccountSheetTest, TheButtonWaitsForAMatchingAddressAPasswordAndACode) {
    signIn();
    // The first flag says that the account has a password, the second that it has a second factor.
    fake->status = AccountSecurityStatus{true, false};
    auto sheet = makeSheet();
    sheet->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->security().has_value(); }, 2000));
    auto* email = find<QLineEdit>(sheet.get(), "emailField");
    auto* password = find<QLineEdit>(sheet.get(), "passwordField");
    auto* remove = find<QPushButton>(sheet.get(), "deleteButton");
    EXPECT_EQ(find<QLabel>(sheet.get(), "confirmFooter")->text(), "Type ada@example.com to confirm.");
    EXPECT_FALSE(find<QLineEdit>(sheet.get(), "codeField")->isVisible());
    EXPECT_EQ(sheet->height(), 420);

    const struct {
        const char* email;
        const char* password;
        bool enabled;
    } cases[] = {
        {"  ADA@example.COM ", "secret", true},
        {"ada@example.org", "secret", false},
        {"   ", "secret", false},
        {"ada@example.com", "", false},
        {"ada@example.com", "   ", true}, // a password of spaces is a password
    };
    // The last case stays in the fields: the matching address and the password of three spaces,
    // which the request further down must carry.
    for (const auto& c : cases) {
        email->setText(QString::fromLatin1(c.email));
        password->setText(QString::fromLatin1(c.password));
        EXPECT_EQ(remove->isEnabled(), c.enabled) << c.email << "/" << c.password;
    }

    // A second factor: a blank code keeps the button off; the recovery switch renames the field
    // and marks the code.
    fake->status = AccountSecurityStatus{true, true};
    // The sheet took the first status when it was shown, so the changed one has to be loaded
    // explicitly.
    await(sheet->loadStatus());
    // Asking for a code makes the sheet 90 taller, from 420 to 510.
    EXPECT_EQ(sheet->height(), 510);
    auto* code = find<QLineEdit>(sheet.get(), "codeField");
    EXPECT_TRUE(code->isVisible());
    code->setText(QStringLiteral("  "));
    EXPECT_FALSE(remove->isEnabled());
    find<QCheckBox>(sheet.get(), "useRecoveryCode")->setChecked(true);
    code->setText(QStringLiteral(" abcd-efgh "));
    EXPECT_TRUE(remove->isEnabled());

    await(sheet->deleteAccount());
    ASSERT_EQ(fake->proofRequests.size(), 1);
    // Password and code leave as typed, outer spaces included, although a code of nothing but
    // spaces kept the button off.
    EXPECT_EQ(fake->proofRequests[0].password, "   ");
    EXPECT_EQ(fake->proofRequests[0].code, " abcd-efgh ");
    EXPECT_TRUE(fake->proofRequests[0].backup);
    // The deletion carries proof-1, which ties it to the proof requested just before.
    EXPECT_EQ(fake->calls.last(), "deleteAccountWithProof ada@example.com proof-1");
    EXPECT_EQ(deletedWhileVisible, QList<bool>{false}); // closed before the follow-up ran
}

TEST_F(DeleteAccountSheetTest, ARefusedProofKeepsTheFormAndSendsNoDeletion) {
    signIn(WorkspaceRole(WorkspaceRole::owner));
    fake->failStatus = true; // unknown status: the profile decides, no code is asked
    AccountProfile profile;
    profile.email = QStringLiteral("ada@example.com");
    profile.hasPassword = true;
    auto sheet = makeSheet(profile);
    sheet->show();
    // The status fails, so there is no value to wait for; the event loop is run once instead.
    QCoreApplication::processEvents();
    // For an owner the sheet is 470 high, 50 more than the 420 for a member, both without a code.
    EXPECT_EQ(sheet->height(), 470);
    EXPECT_TRUE(find<QLabel>(sheet.get(), "ownerNote")->isVisible());

    fake->failProof = true;
    find<QLineEdit>(sheet.get(), "emailField")->setText(QStringLiteral("ada@example.com"));
    find<QLineEdit>(sheet.get(), "passwordField")->setText(QStringLiteral("wrong"));
    await(sheet->deleteAccount());
    EXPECT_EQ(find<QLabel>(sheet.get(), "errorText")->text(), "The password is not right.");
    // The proof comes first, and without it the deletion must not be sent at all.
    EXPECT_FALSE(fake->calls.contains("deleteAccountWithProof ada@example.com proof-1"));
    EXPECT_EQ(find<QLineEdit>(sheet.get(), "passwordField")->text(), "wrong");
    // The fields are still filled in, so the person can correct the password and try again, or
    // cancel.
    EXPECT_TRUE(find<QPushButton>(sheet.get(), "deleteButton")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(sheet.get(), "cancelButton")->isEnabled());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(deletedWhileVisible.isEmpty());
}

TEST_F(DeleteAccountSheetTest, AnAccountWithoutAPasswordIsDeletedOnTheWeb) {
    signIn();
    fake->status = AccountSecurityStatus{false, false};
    QList<QUrl> opened;
    app->openExternalURL = [&](const QUrl& url) { opened.append(url); };
    auto sheet = makeSheet();
    sheet->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->security().has_value(); }, 2000));
    // The section exists but is hidden, so it is found by name and then checked for visibility.
    EXPECT_FALSE(find<QWidget>(sheet.get(), "confirmSection")->isVisible());
    EXPECT_FALSE(find<QPushButton>(sheet.get(), "deleteButton")->isVisible());
    QTest::mouseClick(find<QPushButton>(sheet.get(), "deleteOnWebButton"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path(), "/settings/profile");
    // Compared with the host of the app's own environment, so the test does not spell out an
    // address.
    EXPECT_EQ(opened[0].host(), app->services()->environment().baseURL.host());
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(DeleteAccountSheetTest, DemoModeNeverDeletes) {
    await(app->services()->enterDemo(ServiceAPI(DemoBackend::create())));
    // Built without makeSheet(), so neither the fake service nor the recording callback is
    // involved.
    auto sheet = std::make_unique<DeleteAccountSheet>(app.get(), std::nullopt, [] {});
    sheet->show();
    QCoreApplication::processEvents();
    // The expected address and a password are what enables the button in an ordinary session
    // without a second factor, so only demo mode can be keeping it off.
    find<QLineEdit>(sheet.get(), "emailField")->setText(sheet->expectedEmail());
    find<QLineEdit>(sheet.get(), "passwordField")->setText(QStringLiteral("pw"));
    EXPECT_FALSE(find<QPushButton>(sheet.get(), "deleteButton")->isEnabled());
    // Showing the sheet in demo mode leaves the security status empty.
    EXPECT_FALSE(sheet->security().has_value());
}

} // namespace orvane::ORVANE_TEST_FILE
