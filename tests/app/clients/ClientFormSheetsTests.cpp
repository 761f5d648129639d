#include "app/clients/ClientFormSheets.h"
#include "app/clients/ContactsTableView.h"
#include "design/fields/CrmFields.h"
#include "design/page/FormSheetChrome.h"
#include "design/views/TokenLabel.h"
#include "kit/stores/ClientsStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test {
namespace {

// Client writes held at their gates and recorded.
class ClientFormsBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;

    QCoro::Task<Contact> createContact(CreateContactInput input, CancellationToken cancel) override {
        contactCreates.append(input);
        co_await enter(QStringLiteral("createContact"));
        Contact contact = co_await DemoBackend::createContact(input, cancel);
        co_return contact;
    }
    QCoro::Task<Contact> updateContact(QString id, UpdateContactInput input,
                                       CancellationToken cancel) override {
        contactUpdates.append(input);
        co_await enter(QStringLiteral("updateContact"));
        Contact contact = co_await DemoBackend::updateContact(id, input, cancel);
        co_return contact;
    }
    QCoro::Task<Company> createCompany(CreateCompanyInput input, CancellationToken cancel) override {
        co_await enter(QStringLiteral("createCompany"));
        Company company = co_await DemoBackend::createCompany(input, cancel);
        co_return company;
    }
    QCoro::Task<Company> updateCompany(QString id, UpdateCompanyInput input,
                                       CancellationToken cancel) override {
        companyUpdates.append(input);
        co_await enter(QStringLiteral("updateCompany"));
        Company company = co_await DemoBackend::updateCompany(id, input, cancel);
        co_return company;
    }

    QList<CreateContactInput> contactCreates;
    QList<UpdateContactInput> contactUpdates;
    QList<UpdateCompanyInput> companyUpdates;
};

class ClientFormSheetsTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        forms = std::make_shared<ClientFormsBackend>([this] { return clock; });
        backend = forms;
        WorkViewsFixture::SetUp();
        signIn();
        await(stores->clients()->refresh());
    }

    std::shared_ptr<ClientFormsBackend> forms;
};

TEST_F(ClientFormSheetsTest, SaveCannotCreateTwiceWhileItsWriteRuns) {
    ContactFormSheet sheet(stores, app.get(), router.get(), std::nullopt);
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled()); // no name yet
    sheet.nameField()->setText("Ines Varga");
    ASSERT_TRUE(sheet.chrome()->saveButton()->isEnabled());

    backend->gate.hold("createContact");
    sheet.chrome()->saveButton()->click();
    EXPECT_TRUE(sheet.isSaving());
    EXPECT_FALSE(sheet.chrome()->saveButton()->isEnabled());
    sheet.save(); // Command-Return while the write runs
    sheet.chrome()->saveButton()->click();
    backend->gate.release("createContact");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_EQ(forms->contactCreates.size(), 1);
    EXPECT_EQ(toastTitles(), QStringList{"Created Ines Varga"});
    ASSERT_FALSE(router->path().isEmpty());
    EXPECT_EQ(router->path().last().kind, ContentSelection::Kind::contact);
    EXPECT_EQ(stores->clients()->contacts().first().name, "Ines Varga");
}

TEST_F(ClientFormSheetsTest, AnEditSendsOnlyWhatThePersonChanged) {
    // A stored contact the service never gave a connection strength.
    Contact stored = stores->clients()->contacts().first();
    stored.connectionStrength.reset();
    ContactFormSheet sheet(stores, app.get(), router.get(), stored);
    EXPECT_EQ(sheet.activityField()->currentText(), "No activity");

    // Nothing changed: nothing is sent and it counts as saved.
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_TRUE(forms->contactUpdates.isEmpty());
    ASSERT_TRUE(sheet.lastUpdate());
    EXPECT_TRUE(sheet.lastUpdate()->isEmpty());

    ContactFormSheet renamed(stores, app.get(), router.get(), stored);
    renamed.nameField()->setText(stored.name + " Jr");
    renamed.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renamed.isSaving(); }, 5000));
    ASSERT_EQ(forms->contactUpdates.size(), 1);
    const UpdateContactInput& sent = forms->contactUpdates.first();
    EXPECT_EQ(sent.name, stored.name + " Jr");
    EXPECT_FALSE(sent.connectionStrength);
    EXPECT_FALSE(sent.emails);
    EXPECT_TRUE(sent.jobTitle.isAbsent());

    // Picking a strength sends it; clearing the title sends an explicit null.
    ContactFormSheet picked(stores, app.get(), router.get(), stored);
    picked.activityField()->setCurrentIndex(3);
    Q_EMIT picked.activityField()->activated(3);
    picked.draft().jobTitle.clear();
    picked.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picked.isSaving(); }, 5000));
    ASSERT_EQ(forms->contactUpdates.size(), 2);
    EXPECT_TRUE(forms->contactUpdates.last().connectionStrength);
    if (stored.jobTitle) {
        EXPECT_TRUE(forms->contactUpdates.last().jobTitle.isNull());
    }
}

TEST_F(ClientFormSheetsTest, AFailedWriteKeepsTheSheetOpenWithTheMessage) {
    const Company stored = stores->clients()->companies().first();
    CompanyFormSheet sheet(stores, app.get(), router.get(), stored);
    sheet.nameField()->setText("Renamed Cafe");
    backend->failures.insert("updateCompany", serverRefusal("Name taken."));
    sheet.save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isSaving(); }, 5000));
    EXPECT_EQ(sheet.chrome()->errorLabel()->text(), "Name taken.");
    EXPECT_TRUE(toastTitles().isEmpty());
    EXPECT_EQ(sheet.nameField()->text(), "Renamed Cafe");
    EXPECT_EQ(sheet.result(), 0);
}

TEST(OptionalDayPickerTest, CheckingSetsTheShownDayAndAPickedDayComesBack) {
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    OptionalDayPicker picker(std::nullopt, now);
    EXPECT_FALSE(picker.toggle()->isChecked());
    EXPECT_FALSE(picker.picker()->isEnabled());
    picker.toggle()->setChecked(true);
    ASSERT_TRUE(picker.day());
    EXPECT_EQ(picker.day()->isoString(), "2026-03-10");
    picker.picker()->setDate(QDate(2026, 4, 2));
    Q_EMIT picker.picker()->userDateChanged(QDate(2026, 4, 2));
    EXPECT_EQ(picker.day()->isoString(), "2026-04-02");
    picker.toggle()->setChecked(false);
    EXPECT_FALSE(picker.day());
    picker.toggle()->setChecked(true);
    EXPECT_EQ(picker.day()->isoString(), "2026-04-02");
}

} // namespace
} // namespace orvane::test
