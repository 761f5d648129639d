/*
 * Tests the sheet that creates a follow-up for a person, company or deal, from the seed it opens
 * with to the input that reaches the back end. A back end that logs each creation replaces the
 * fixture's usual one, so the tests can compare what was sent, hold the call or make it fail.
 * Clients are refreshed before a sheet is built, because its lists and seeds come from that store.
 * The default due date is tested apart, with fixed clocks and a time zone.
 */
#include "app/work/FollowUpFormSheet.h"
#include "design/page/FormSheetChrome.h"
#include "design/views/TokenLabel.h"
#include "kit/stores/ClientsStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class FollowUpBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;

    QCoro::Task<CrmActivity> createActivity(ActivityInput input, CancellationToken cancel) override {
        // Logged before the gate, so a creation that is held or refused is in the list as well.
        created.append(input);
        co_await enter(QStringLiteral("createActivity"));
        CrmActivity activity = co_await DemoBackend::createActivity(input, cancel);
        co_return activity;
    }

    QList<ActivityInput> created;
};

class FollowUpFormSheetTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        // Swapped in before the base SetUp, which builds the service API from `backend`; a later
        // swap would leave the stores on the old one.
        followUps = std::make_shared<FollowUpBackend>([this] { return clock; });
        backend = followUps;
        WorkViewsFixture::SetUp();
    }

    void choose(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, so setCurrentIndex() alone
        // would not look like one to the sheet.
        Q_EMIT box->activated(index);
    }

    static QStringList rows(QComboBox* box) {
        QStringList texts;
        for (int index = 0; index < box->count(); ++index)
            texts.append(box->itemText(index));
        return texts;
    }

    std::shared_ptr<FollowUpBackend> followUps;
};

TEST_F(FollowUpFormSheetTest, ADealSeedIsSavedWithTheOwnerAndTheTrimmedTitle) {
    signIn();
    await(stores->clients()->refresh());
    const Deal deal = stores->clients()->deals().first();
    // The last three arguments seed the deal, the person and the company, in that order.
    FollowUpFormSheet sheet(stores, app.get(), deal.id, std::nullopt, std::nullopt);
    EXPECT_EQ(sheet.dealField()->currentData().toString(), deal.id);
    EXPECT_EQ(sheet.personField()->currentText(), "No person");
    EXPECT_EQ(sheet.ownerField()->currentData().toString(), DemoData::currentUserID);
    EXPECT_EQ(rows(sheet.statusField()), (QStringList{"Open", "Waiting", "Completed"}));
    EXPECT_EQ(sheet.kindField()->itemText(3), "Site visit");
    EXPECT_EQ(sheet.relationFooter()->text(), "A follow-up needs at least a person, a company or a deal.");
    EXPECT_EQ(sheet.chrome()->saveButton()->text(), "Create follow-up");

    // Spaces and a tab alone do not count as a title.
    sheet.titleField()->setText("  \t ");
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    sheet.titleField()->setText("  Call about the quote");
    ASSERT_TRUE(sheet.chrome()->saveButton()->isEnabled());
    choose(sheet.kindField(), "Call");
    choose(sheet.statusField(), "Waiting");

    // Holding the call keeps the first save running while the second is tried.
    followUps->gate.hold("createActivity");
    sheet.chrome()->saveButton()->click();
    sheet.save(); // a second press while the first runs
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    followUps->gate.release("createActivity");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    // One entry shows that the second save() was dropped, since even a held call would have been
    // logged.
    ASSERT_EQ(followUps->created.size(), 1);
    const ActivityInput& sent = followUps->created.first();
    EXPECT_EQ(sent.title, "Call about the quote");
    EXPECT_EQ(sent.ownerId, DemoData::currentUserID);
    EXPECT_EQ(sent.dealId, deal.id);
    // The "No person" row is sent as an unset id.
    EXPECT_FALSE(sent.contactId);
    EXPECT_EQ(sent.kind, ActivityKind::call);
    EXPECT_EQ(sent.status, ActivityStatus::waiting);
    EXPECT_FALSE(sent.clearingUnset);
    EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
    EXPECT_TRUE(toastTitles().isEmpty());
}

TEST_F(FollowUpFormSheetTest, WithoutARelationOrAnOwnerItCannotBeSaved) {
    signIn();
    await(stores->clients()->refresh());
    FollowUpFormSheet sheet(stores, app.get(), std::nullopt, std::nullopt, std::nullopt);
    sheet.titleField()->setText("Send the samples");
    choose(sheet.ownerField(), "Choose an owner");
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    // A relation is now set but the owner is missing; saving needs both, as well as a title.
    choose(sheet.personField(), stores->clients()->contacts().first().name);
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled()); // still no owner
    // Picked by position: row 1 holds a real owner, whatever the name.
    sheet.ownerField()->setCurrentIndex(1);
    Q_EMIT sheet.ownerField()->activated(1);
    EXPECT_TRUE(sheet.chrome()->saveButton()->isEnabled());
    // Taking the only relation away turns saving off again, so the check runs on every choice, not
    // just until it first passes.
    choose(sheet.personField(), "No person");
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
}

TEST_F(FollowUpFormSheetTest, AnArchivedSeedStaysListedUntilAnotherIsChosen) {
    signIn();
    await(stores->clients()->refresh());
    // This is a copy, so the archived contact has to be put back with setContacts() before the
    // sheet is built.
    QList<Contact> contacts = stores->clients()->contacts();
    ASSERT_GE(contacts.size(), 2);
    contacts.first().archivedAt = clock;
    stores->clients()->setContacts(contacts);
    FollowUpFormSheet sheet(stores, app.get(), std::nullopt, contacts.first().id, std::nullopt);
    EXPECT_EQ(sheet.personField()->currentText(), contacts.first().name);
    choose(sheet.personField(), contacts[1].name);
    // The archived person was listed only for being the seed and leaves the list once someone else
    // is chosen.
    EXPECT_EQ(sheet.personField()->findText(contacts.first().name), -1);
}

TEST_F(FollowUpFormSheetTest, AFailedCreationKeepsTheFormAndShowsTheMessage) {
    signIn();
    await(stores->clients()->refresh());
    const Company company = stores->clients()->companies().first();
    FollowUpFormSheet sheet(stores, app.get(), std::nullopt, std::nullopt, company.id);
    sheet.titleField()->setText("Walk the site");
    followUps->failures.insert("createActivity", serverRefusal("Owner unknown."));
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_EQ(sheet.chrome()->errorLabel()->text(), "Owner unknown.");
    EXPECT_EQ(sheet.titleField()->text(), "Walk the site");
    // The result stays 0, the value of QDialog::Rejected, so the sheet was not accepted.
    EXPECT_EQ(sheet.result(), 0);
    EXPECT_TRUE(sheet.chrome()->saveButton()->isEnabled());
}

TEST(FollowUpDueTest, TheDefaultIsTomorrowAtEightLocalTime) {
    const QTimeZone berlin("Europe/Berlin");
    // Fails here when the system has no data for this zone, rather than in the date checks below.
    ASSERT_TRUE(berlin.isValid());
    // Late in the evening UTC is already the next day in Berlin.
    const QDateTime now(QDate(2026, 3, 28), QTime(23, 30), QTimeZone::utc());
    const QDateTime due = FollowUpFormSheet::defaultDueDate(now, berlin);
    // 23:30 UTC on the 28th is 00:30 on the 29th in Berlin, so tomorrow is the 30th. Counting from
    // the UTC date would give the 29th.
    EXPECT_EQ(due.date(), QDate(2026, 3, 30));
    EXPECT_EQ(due.time(), QTime(8, 0));
    // The clocks change on the 29th; 08:00 still exists and is two hours ahead of UTC.
    const QDateTime across =
        FollowUpFormSheet::defaultDueDate(QDateTime(QDate(2026, 3, 28), QTime(12, 0), berlin), berlin);
    // Adding a fixed 20 hours to noon would land on 09:00 local time, or 07:00 UTC, because an
    // hour is skipped that night.
    EXPECT_EQ(across.toUTC().time(), QTime(6, 0));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
