#include "app/clients/ClientDetailViews.h"
#include "app/clients/ClientsFilterBar.h"
#include "app/clients/CompaniesTableView.h"
#include "app/clients/ContactsTableView.h"
#include "app/clients/ListEmptyTexts.h"
#include "design/page/PageTable.h"
#include "kit/demo/DemoData.h"
#include "kit/stores/ClientsStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test {
namespace {

TEST(ListEmptyTexts, BuildTheTitleAndMessageOfEachListKind) {
    struct Case {
        EmptyTexts texts;
        QString title;
        QString message;
    };
    const QList<Case> cases{
        {companiesEmptyTexts(CompanyView::all, "Inquiries"), "No companies yet",
         "Companies are the accounts your contacts, inquiries and notes hang off. Add the first one to start "
         "a "
         "client record."},
        {companiesEmptyTexts(CompanyView::openDeals, "Deals"), "No open deals",
         "Companies matching the open deals view will appear here."},
        {contactsEmptyTexts(ContactView::noRecentContact, true), "No no recent contact",
         "Contacts matching the no recent contact view will appear here."},
        {contactsEmptyTexts(ContactView::all, false), "No contacts yet",
         "Contacts are the people you work with. Add one and record how strong the connection is."},
        {notesEmptyTexts(NoteView::all, false), "No notes yet",
         "Notes keep meeting outcomes and context next to the person they belong to. Write the first one."},
        {initiativesEmptyTexts(InitiativeView::planned), "No planned initiatives",
         "Choose another view or create a new initiative."},
        {projectsEmptyTexts(ProjectView::unassigned), "No unassigned projects",
         "Projects matching the unassigned view will appear here."},
        {noMatchTexts("contacts", "  Pennick "), "No matching contacts",
         "Nothing matches \u201CPennick\u201D."},
        {noMatchTexts("contacts", "\t  "), "No matching contacts", "Nothing matches \u201C\u201D."},
        {noMatchTexts("notes", "a b\n"), "No matching notes", "Nothing matches \u201Ca b\n\u201D."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.texts.first, c.title);
        EXPECT_EQ(c.texts.second, c.message);
    }
}

Contact contactNamed(const QString& id, const QString& name,
                     std::optional<QString> companyId = std::nullopt) {
    Contact contact;
    contact.id = id;
    contact.name = name;
    contact.companyId = std::move(companyId);
    return contact;
}

TEST(ContactsTableRows, NamesSortAsAPersonExpectsAndTheFirstCompanyOfAnIdWins) {
    Company first;
    first.id = "c1";
    first.name = "First";
    Company twin = first;
    twin.name = "Twin";
    const QList<Contact> contacts{contactNamed("1", "Plot 10", "c1"), contactNamed("2", "Bob"),
                                  contactNamed("3", "Plot 9"), contactNamed("4", "alice", "gone")};
    const auto rows = ContactsTableView::makeRows(contacts, {first, twin}, false);
    QStringList names;
    for (const auto& row : rows)
        names.append(row.name);
    EXPECT_EQ(names, (QStringList{"alice", "Bob", "Plot 9", "Plot 10"}));
    EXPECT_EQ(rows[3].companyName, "First");
    EXPECT_EQ(rows[0].companyName, "");
    // The most active view keeps the store's order.
    EXPECT_EQ(ContactsTableView::makeRows(contacts, {}, true).first().name, "Plot 10");
}

TEST(CompaniesTableRows, CountDealsNeitherClosedNorArchived) {
    Company company;
    company.id = "c1";
    company.name = "Acme";
    const auto deal = [](std::optional<QString> companyId, bool closed, bool archived) {
        Deal d;
        d.companyId = std::move(companyId);
        if (closed)
            d.closedAt = QDateTime::currentDateTimeUtc();
        if (archived)
            d.archivedAt = QDateTime::currentDateTimeUtc();
        return d;
    };
    const auto rows =
        CompaniesTableView::makeRows({company}, {deal("c1", true, false), deal("c1", false, true),
                                                 deal("c1", false, false), deal({}, false, false)});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].openDeals, 1);
}

TEST(ClientsFilterBarTest, ReportsEveryChangeOfTheTextOnceAndStacksWhenNarrow) {
    QStringList heard;
    ClientsFilterBar bar({{0, "All"}, {1, "Most active"}, {2, "No recent contact"}, {3, "Archived"}}, 0, {},
                         [&](const QString& text) { heard.append(text); });
    bar.resize(900, 40);
    bar.show();
    QTest::keyClicks(bar.searchField(), "oak");
    bar.setQuery("oak");
    bar.setQuery("");
    EXPECT_EQ(heard, (QStringList{"o", "oa", "oak", ""}));
    EXPECT_FALSE(bar.isStacked());
    EXPECT_LE(bar.searchField()->width(), ClientsFilterBar::searchMaxWidth);
    bar.resize(200, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isStacked(); }, 1000));
    EXPECT_GT(bar.searchField()->y(), bar.picker()->y());
}

class ClientsPagesTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        WorkViewsFixture::SetUp();
        signIn();
    }
};

TEST_F(ClientsPagesTest, TheContactsPageListsTheSeedAndSearchingEmptyShowsTheNoMatchState) {
    ContactsTableView page(app.get(), router.get(), stores);
    page.resize(960, 600);
    page.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stores->clients()->load().hasData && !page.rows().isEmpty(); }, 5000));
    EXPECT_EQ(page.countText(), QString::number(page.rows().size()) + " contacts");
    EXPECT_EQ(page.table()->columns().size(), 6);
    EXPECT_EQ(page.table()->columns().at(1).title, "Company");

    stores->clients()->setContacts({});
    ASSERT_TRUE(page.rows().isEmpty());
    EXPECT_EQ(page.countText(), "0 contacts");
    page.setQuery(" ");
    EXPECT_EQ(stores->clients()->query(), " ");
    ASSERT_TRUE(page.emptyState());
    bool noMatch = false;
    for (QLabel* label : page.emptyState()->findChildren<QLabel*>())
        noMatch |= label->text() == "No matching contacts";
    EXPECT_TRUE(noMatch);
}

TEST_F(ClientsPagesTest, ARecordPageShowsTheListedRecordAtOnceAndAnUnknownOneEndsNotFound) {
    await(stores->clients()->refresh());
    const Contact known = stores->clients()->contacts().first();
    ContactDetailView page(known.id, stores, app.get(), router.get());
    EXPECT_EQ(page.shown(), ClientRecordPage::Shown::content);

    ContactDetailView missing("no-such-contact", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.isLoaded(); }, 5000));
    EXPECT_EQ(missing.shown(), ClientRecordPage::Shown::notFound);

    const Company company = stores->clients()->companies().first();
    CompanyDetailView companyPage(company.id, stores, app.get(), router.get());
    EXPECT_EQ(companyPage.shown(), ClientRecordPage::Shown::content);
    companyPage.setTab(CompanyDetailView::Tab::contacts);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return companyPage.tabBar() &&
                   companyPage.tabBar()->selection().toInt() == int(CompanyDetailView::Tab::contacts);
        },
        2000));
}

TEST_F(ClientsPagesTest, ADealPageMovesItsDealToAnotherStage) {
    await(stores->clients()->refresh());
    const Deal deal = stores->clients()->deals().first();
    QString target;
    for (const DealStage& stage : stores->clients()->stages()) {
        if (stage.id != deal.stageId && !stage.archivedAt)
            target = stage.id;
    }
    ASSERT_FALSE(target.isEmpty());
    DealDetailView page(deal.id, stores, app.get(), router.get());
    ASSERT_EQ(page.shown(), ClientRecordPage::Shown::content);
    page.moveToStage(target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.deal() && page.deal()->stageId == target; }, 5000));
    EXPECT_TRUE(toastTitles().isEmpty());
}

// A contact fetch that fails as scripted.
class FailingContactBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;
    QCoro::Task<ContactDetail> getContact(QString id, CancellationToken cancel) override {
        if (failNext) {
            APIError error = *failNext;
            failNext.reset();
            throw error;
        }
        ContactDetail detail = co_await DemoBackend::getContact(id, cancel);
        co_return detail;
    }
    std::optional<APIError> failNext;
};

class ContactFailureTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        failing = std::make_shared<FailingContactBackend>([this] { return clock; });
        backend = failing;
        WorkViewsFixture::SetUp();
        signIn();
    }
    std::shared_ptr<FailingContactBackend> failing;
};

TEST_F(ContactFailureTest, ANetworkFailureOffersRetryAndOnlyANotFoundSaysGone) {
    // A contact no list holds: the page depends on the detail fetch alone.
    failing->failNext = APIError::transport(URLError{URLError::notConnectedToInternet});
    ContactDetailView page("contact-elsewhere", stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isLoaded(); }, 5000));
    EXPECT_EQ(page.shown(), ClientRecordPage::Shown::failed);
    QPushButton* retry = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == "Try again")
            retry = button;
    }
    ASSERT_TRUE(retry);
    // The retry reaches the service again, which says the contact does not exist.
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown() == ClientRecordPage::Shown::notFound; }, 5000));
}

TEST(CompanyInteractionSummary, NamesTheModeAndCountsInteractions) {
    Company company;
    EXPECT_EQ(CompanyDetailView::interactionSummary(company),
              "Automatic \u00B7 No interactions in the last 90 days");
    company.signalMode = SignalMode(SignalMode::manual);
    company.recentInteractionCount = 1;
    EXPECT_EQ(CompanyDetailView::interactionSummary(company),
              "Manual \u00B7 1 interaction in the last 90 days");
}

} // namespace
} // namespace orvane::test
