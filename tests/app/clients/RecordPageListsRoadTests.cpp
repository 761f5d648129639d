// A contact's and a company's page, on the application's own composition against a loopback
// service: the deals and contacts it lists are those of the record's own detail, shown as coming
// while that detail is on its way, never the Clients page's lists meanwhile.
#include "app/clients/CompanyDetailView.h"
#include "app/clients/ContactDetailView.h"
#include "design/page/PageViewPicker.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "tests/app/clients/CrmServiceAnswers.h"
#include "tests/support/LoopbackRoad.h"
#include "tests/support/ShownTexts.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

using namespace test::crm;

QJsonObject companyNote(const QString& id, const QString& title) {
    QJsonObject note = noteRecord(id, title);
    note.insert("companyId", "k1");
    return note;
}

// Whether the company page shows the tab it was last set to.
bool rendered(const CompanyDetailView& page) {
    return page.tabBar() && page.tabBar()->selection().toInt() == int(page.tab());
}

} // namespace

// The service. The Clients page's lists hold a deal, a contact and a note of the record that its
// own detail no longer links (Pier refit, Ines Holm, Quay minutes); the detail, answered late,
// links Tide study, Mara Quill and the note Berth plan; the company's also links two contacts the
// app cannot decode whole (Rhea Vance without her workspace or dates, c8 with its id alone). While
// `failing`, each detail read fails.
class RecordPageListsRoadTest : public test::LoopbackRoadTest {
protected:
    ScriptedResponse answer(const RecordedRequest& request) override {
        const QString path = request.path();
        QJsonObject listedDeal = dealRecord("d3", "Pier refit");
        listedDeal.insert("companyId", "k1");
        listedDeal.insert("contactIds", QJsonArray{"c1"});
        QJsonObject linkedDeal = dealRecord("d1", "Tide study");
        linkedDeal.insert("companyId", "k1");
        linkedDeal.insert("contactIds", QJsonArray{"c1"});
        QJsonObject listedContact = contactRecord("c5", "Ines Holm");
        listedContact.insert("companyId", "k1");
        if (request.method != "GET")
            return notFound();
        if (path == "/api/deals")
            return ok({{"deals", QJsonArray{listedDeal}}});
        if (path == "/api/deal-stages")
            return ok({{"stages", QJsonArray()}});
        if (path == "/api/notes")
            return ok({{"notes", QJsonArray{companyNote("n2", "Quay minutes")}}});
        if (path == "/api/contacts")
            return ok({{"contacts", QJsonArray{contactRecord("c1", "Mara Quill"), listedContact}}});
        if (path == "/api/companies")
            return ok({{"companies", QJsonArray{companyRecord("k1", "Harbour Board")}}});
        const bool detail = path == "/api/contacts/c1" || path == "/api/companies/k1";
        if (detail && failing)
            return ScriptedResponse::json(
                500, R"({"error":{"code":"internal_error","message":"The records are resting."}})");
        if (path == "/api/contacts/c1") {
            ScriptedResponse response =
                ok({{"contact", contactRecord("c1", "Mara Quill")}, {"deals", QJsonArray{linkedDeal}}});
            response.hold = contactHold;
            return response;
        }
        if (path == "/api/companies/k1") {
            ScriptedResponse response =
                ok({{"company", companyRecord("k1", "Harbour Board")},
                    {"contacts", QJsonArray{contactRecord("c1", "Mara Quill"),
                                            QJsonObject{{"id", "c7"}, {"name", "Rhea Vance"}},
                                            QJsonObject{{"id", "c8"}}}},
                    {"deals", QJsonArray{linkedDeal}},
                    {"notes", QJsonArray{companyNote("n1", "Berth plan")}},
                    {"projects", QJsonArray()}});
            response.hold = companyHold;
            return response;
        }
        return notFound();
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(restore("orvane.test.pagelists"));
        test::await(stores()->clients()->refresh());
        ASSERT_EQ(stores()->clients()->deals().size(), 1);
        ASSERT_EQ(stores()->clients()->notes().size(), 1);
    }

    std::unique_ptr<ClientRecordPage> open(bool company) {
        if (company)
            return std::make_unique<CompanyDetailView>("k1", stores(), nullptr, nullptr);
        return std::make_unique<ContactDetailView>("c1", stores(), nullptr, nullptr);
    }

    std::shared_ptr<test::AnswerHold> contactHold = hold();
    std::shared_ptr<test::AnswerHold> companyHold = hold();
    bool failing = false;
};

TEST_F(RecordPageListsRoadTest, ARecordPageListsItsOwnDealsAndContactsOnceItsDetailAnswers) {
    struct Case {
        const char* name;
        bool company;
        QStringList coming; // what shows while the detail is held
        QStringList linked; // what shows once it has answered, on the page's first view
    };
    const QList<Case> cases{
        {"contact", false, {"Deals", u"\u2026"_s}, {"Tide study"}},
        {"company", true, {"Open deals", u"\u2026"_s}, {"1 open", "Mara Quill", "Rhea Vance", "c8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<test::AnswerHold>& held = c.company ? companyHold : contactHold;
        std::unique_ptr<ClientRecordPage> page = open(c.company);
        const auto shows = [&](const QString& text) { return test::shownTexts(page.get()).contains(text); };
        // Held: the record's own detail has not answered yet.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return std::all_of(c.coming.begin(), c.coming.end(), shows); }, 10000))
            << test::shownTexts(page.get()).join(" | ").toStdString();
        EXPECT_FALSE(shows("Pier refit"));
        EXPECT_FALSE(shows("Ines Holm"));
        auto* company = dynamic_cast<CompanyDetailView*>(page.get());
        if (company) {
            company->setTab(CompanyDetailView::Tab::notes);
            EXPECT_TRUE(QTest::qWaitFor([&] { return rendered(*company) && shows(u"\u2026"_s); }, 10000));
            EXPECT_FALSE(shows("Quay minutes"));
            company->setTab(CompanyDetailView::Tab::overview);
        }
        held->release();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return std::all_of(c.linked.begin(), c.linked.end(), shows); }, 10000))
            << test::shownTexts(page.get()).join(" | ").toStdString();
        EXPECT_FALSE(shows("Ines Holm"));
        if (company) {
            // The contacts that did not decode whole are counted and listed with the others.
            const auto buttons = [&] {
                QStringList texts;
                for (const QPushButton* button : page->findChildren<QPushButton*>())
                    texts.append(button->text());
                return texts;
            };
            EXPECT_TRUE(buttons().contains(u"Contacts  3"_s)) << buttons().join(" | ").toStdString();
            company->setTab(CompanyDetailView::Tab::contacts);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return rendered(*company) && shows("Mara Quill") && shows("Rhea Vance") && shows("c8");
                },
                10000))
                << test::shownTexts(page.get()).join(" | ").toStdString();
            company->setTab(CompanyDetailView::Tab::deals);
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows("Tide study"); }, 10000))
                << test::shownTexts(page.get()).join(" | ").toStdString();
            company->setTab(CompanyDetailView::Tab::notes);
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows("Berth plan"); }, 10000))
                << test::shownTexts(page.get()).join(" | ").toStdString();
            EXPECT_FALSE(shows("Quay minutes"));
        }
        EXPECT_FALSE(shows("Pier refit"));
    }
}

// The record's own detail fails to read while the Clients page's lists still hold the record: the
// lists of that detail say they could not be loaded, with the page's error and its "Try again", never
// as coming for good nor from the Clients page's lists; trying again lists them.
TEST_F(RecordPageListsRoadTest, ARecordPageWhoseDetailFailsSaysItsListsCouldNotBeLoadedUntilRetried) {
    struct Case {
        const char* name;
        bool company;
        QList<CompanyDetailView::Tab> tabs; // each shows the failure in its list
        QStringList failed;                 // shown beside it on the first view
        QStringList linked;                 // shown once tried again
    };
    const QList<Case> cases{
        {"contact", false, {}, {"Deals"}, {"Tide study"}},
        {"company",
         true,
         {CompanyDetailView::Tab::contacts, CompanyDetailView::Tab::deals, CompanyDetailView::Tab::notes},
         {"Open deals", u"Couldn\u2019t load"_s, "Contacts", "Notes"},
         {"1 open", "Mara Quill"}},
    };
    contactHold->release();
    companyHold->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failing = true;
        std::unique_ptr<ClientRecordPage> page = open(c.company);
        // The labels, and the buttons' words (the tabs, the Contacts header).
        const auto texts = [&] {
            QStringList shown = test::shownTexts(page.get());
            for (const QPushButton* button : page->findChildren<QPushButton*>())
                shown.append(button->text());
            return shown;
        };
        const auto shows = [&](const QString& text) { return texts().contains(text); };
        const auto coming = [&] {
            const QStringList shown = texts();
            return std::any_of(shown.begin(), shown.end(), [](const QString& text) {
                return text == u"\u2026"_s || text.endsWith(u" \u2026"_s);
            });
        };
        const auto retries = [&] {
            QList<QPushButton*> found;
            for (QWidget* rows : page->findChildren<QWidget*>("DetailFailureRows"))
                for (QPushButton* button : rows->findChildren<QPushButton*>())
                    if (button->text() == "Try again")
                        found.append(button);
            return found;
        };
        const auto failedView = [&] {
            return std::all_of(c.failed.begin(), c.failed.end(), shows) &&
                   shows("The records are resting.") && !retries().isEmpty() && !coming();
        };
        ASSERT_TRUE(QTest::qWaitFor(failedView, 10000)) << texts().join(" | ").toStdString();
        EXPECT_EQ(page->shown(), ClientRecordPage::Shown::content);
        auto* company = dynamic_cast<CompanyDetailView*>(page.get());
        for (CompanyDetailView::Tab tab : c.tabs) {
            company->setTab(tab);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return rendered(*company) && retries().size() == 1 && !coming(); }, 10000))
                << int(tab) << ": " << texts().join(" | ").toStdString();
        }
        for (const char* listed : {"Pier refit", "Ines Holm", "Quay minutes"})
            EXPECT_FALSE(shows(listed)) << listed;

        if (company)
            company->setTab(CompanyDetailView::Tab::overview);
        failing = false;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !retries().isEmpty(); }, 10000));
        retries().first()->click();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return std::all_of(c.linked.begin(), c.linked.end(), shows); }, 10000))
            << texts().join(" | ").toStdString();
        EXPECT_TRUE(retries().isEmpty());
        EXPECT_FALSE(shows("The records are resting."));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
