// A contact's and a company's page, on the application's own composition against a loopback
// service: the deals and contacts it lists are those of the record's own detail, shown as coming
// while that detail is on its way, never the Clients page's lists meanwhile.
#include "app/clients/CompanyDetailView.h"
#include "app/clients/ContactDetailView.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "tests/app/clients/CrmServiceAnswers.h"
#include "tests/support/RestoredServices.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

using namespace test::crm;

// The service. The Clients page's lists hold a deal and a contact of the record that its own
// detail no longer links (Pier refit, Ines Holm); the detail, answered late, links Tide study and
// Mara Quill.
struct Service {
    Service() {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (auto signedIn = signedInAnswer(path))
            return *signedIn;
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
            return ok({{"notes", QJsonArray()}});
        if (path == "/api/contacts")
            return ok({{"contacts", QJsonArray{contactRecord("c1", "Mara Quill"), listedContact}}});
        if (path == "/api/companies")
            return ok({{"companies", QJsonArray{companyRecord("k1", "Harbour Board")}}});
        if (path == "/api/contacts/c1") {
            ScriptedResponse response =
                ok({{"contact", contactRecord("c1", "Mara Quill")}, {"deals", QJsonArray{linkedDeal}}});
            response.hold = contactHold;
            return response;
        }
        if (path == "/api/companies/k1") {
            ScriptedResponse response = ok({{"company", companyRecord("k1", "Harbour Board")},
                                            {"contacts", QJsonArray{contactRecord("c1", "Mara Quill")}},
                                            {"deals", QJsonArray{linkedDeal}},
                                            {"notes", QJsonArray()},
                                            {"projects", QJsonArray()}});
            response.hold = companyHold;
            return response;
        }
        return notFound();
    }

    test::TestHttpServer server;
    std::shared_ptr<test::AnswerHold> contactHold = std::make_shared<test::AnswerHold>();
    std::shared_ptr<test::AnswerHold> companyHold = std::make_shared<test::AnswerHold>();
};

} // namespace

class RecordPageListsRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        made = test::restoredServices(service.server.baseUrl(), "orvane.test.pagelists", dir.path());
        ASSERT_TRUE(QTest::qWaitFor([&] { return made.services->stores() != nullptr; }, 5000));
        test::await(made.services->stores()->clients()->refresh());
        ASSERT_EQ(made.services->stores()->clients()->deals().size(), 1);
    }
    void TearDown() override {
        service.contactHold->release();
        service.companyHold->release();
    }

    Service service;
    QTemporaryDir dir;
    test::RestoredServices made;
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
        {"company", true, {"Open deals", u"\u2026"_s}, {"1 open", "Mara Quill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<test::AnswerHold>& hold = c.company ? service.companyHold : service.contactHold;
        std::unique_ptr<ClientRecordPage> page;
        if (c.company)
            page = std::make_unique<CompanyDetailView>("k1", made.services->stores(), nullptr, nullptr);
        else
            page = std::make_unique<ContactDetailView>("c1", made.services->stores(), nullptr, nullptr);
        const auto shows = [&](const QString& text) { return test::shownTexts(page.get()).contains(text); };
        // Held: the record's own detail has not answered yet.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return std::all_of(c.coming.begin(), c.coming.end(), shows); }, 10000))
            << test::shownTexts(page.get()).join(" | ").toStdString();
        EXPECT_FALSE(shows("Pier refit"));
        EXPECT_FALSE(shows("Ines Holm"));
        hold->release();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return std::all_of(c.linked.begin(), c.linked.end(), shows); }, 10000))
            << test::shownTexts(page.get()).join(" | ").toStdString();
        EXPECT_FALSE(shows("Ines Holm"));
        if (c.company) {
            static_cast<CompanyDetailView*>(page.get())->setTab(CompanyDetailView::Tab::deals);
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows("Tide study"); }, 10000))
                << test::shownTexts(page.get()).join(" | ").toStdString();
        }
        EXPECT_FALSE(shows("Pier refit"));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
