// A deal's people and company on its page and sheet, on the application's own composition against
// a loopback service behind a relay that loses answers: each is named from its own record as the
// service gives it, never from the Clients page's list, and every one is kept in what the sheet
// sends.
#include "api/planning/InitiativeRecords.h"
#include "app/clients/DealDetailView.h"
#include "app/clients/DealFormSheet.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/fields/CrmFields.h"
#include "kit/stores/ClientsStore.h"
#include "tests/support/LoopbackRoad.h"
#include "tests/support/ShownTexts.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::RecordedRequest;
using test::ScriptedResponse;

using namespace test::crm;

// The service. The deal links Mara Quill (c1), a contact whose reads never come back (c3), one
// removed since (c4), one whose record comes without its dates (Odile Brun, c6), Harbour Board (k1)
// and the initiative Harbour works, which no list holds: the Clients page, searched for "refit",
// lists neither contacts nor company of the deal.
class DealNamesRoadTest : public test::LoopbackRoadTest {
protected:
    DealNamesRoadTest() {
        deal = dealRecord("d1", "Quay refit");
        deal.insert("companyId", "k1");
        deal.insert("contactIds", QJsonArray{"c1", "c3", "c4", "c6"});
        deal.insert("initiativeId", "i1");
    }

    ScriptedResponse answer(const RecordedRequest& request) override {
        const QString path = request.path();
        const bool get = request.method == "GET";
        if (get && path == "/api/deals")
            return ok({{"deals", QJsonArray()}});
        if (get && path == "/api/deal-stages")
            return ok({{"stages", QJsonArray()}});
        if (get && path == "/api/notes")
            return ok({{"notes", QJsonArray()}});
        if (get && path == "/api/contacts")
            return ok({{"contacts", QJsonArray{contactRecord("c2", "Pia Refit")}}});
        if (get && path == "/api/companies")
            return ok({{"companies", QJsonArray{companyRecord("k2", "Refit Yard")}}});
        if (get && path == "/api/deals/d1")
            return ok({{"deal", deal}, {"projects", QJsonArray()}});
        if (get && path == "/api/contacts/c1") {
            ScriptedResponse response =
                ok({{"contact", contactRecord("c1", "Mara Quill")}, {"deals", QJsonArray()}});
            response.hold = maraHold;
            return response;
        }
        if (get && path == "/api/contacts/c3")
            return ok({{"contact", contactRecord("c3", "Ines Holm")}, {"deals", QJsonArray()}});
        if (get && path == "/api/contacts/c6") {
            QJsonObject undated = contactRecord("c6", "Odile Brun");
            undated.remove("createdAt");
            undated.remove("updatedAt");
            return ok({{"contact", undated}, {"deals", QJsonArray()}});
        }
        if (get && path == "/api/companies/k1")
            return ok({{"company", companyRecord("k1", "Harbour Board")},
                       {"contacts", QJsonArray()},
                       {"deals", QJsonArray()},
                       {"notes", QJsonArray()},
                       {"projects", QJsonArray()}});
        if (get && path == "/api/initiatives/i1") {
            Initiative initiative;
            initiative.id = "i1";
            initiative.workspaceId = "ws1";
            initiative.name = "Harbour works";
            initiative.createdAt = initiative.updatedAt = kThen;
            return ok({{"initiative", encodeValue(initiative)},
                       {"projects", QJsonArray()},
                       {"deals", QJsonArray()},
                       {"targetCompanies", QJsonArray()},
                       {"derivedCompanies", QJsonArray()},
                       {"updates", QJsonArray()},
                       {"deletedUpdates", QJsonArray()}});
        }
        if (request.method == "PATCH" && path == "/api/deals/d1") {
            const QJsonObject body = object(request.body);
            bodies.append(body);
            for (auto it = body.begin(); it != body.end(); ++it)
                deal.insert(it.key(), it.value());
            return ok({{"deal", deal}});
        }
        return notFound();
    }

    void SetUp() override {
        // Every answer to a read of c3 is lost on the way back.
        relay.loseAnswers([](const RecordedRequest& request) { return request.path() == "/api/contacts/c3"; },
                          1000);
        ASSERT_NO_FATAL_FAILURE(restore("orvane.test.dealnames"));
        ClientsStore* clients = stores()->clients();
        clients->setQuery("refit");
        test::await(clients->refresh());
        ASSERT_FALSE(clients->contact(QString("c1")));
        ASSERT_FALSE(clients->company(QString("k1")));
    }

    QJsonObject deal;
    QList<QJsonObject> bodies;
    std::shared_ptr<test::AnswerHold> maraHold = hold();
};

// The page names each of the deal's people and its company by its own record: one answered late
// shows as coming ("…") until it lands, one whose read fails by its id once it has failed, one the
// service says is gone as such, one whose record does not decode whole by the name it came with. The sheet
// then shows every one as chosen, first and by the same names, and sends them all back when the person
// renames the deal and adds a contact from the Clients page's list.
TEST_F(DealNamesRoadTest, APageAndItsSheetNameTheDealsOwnPeopleAndSendThemBack) {
    DealDetailView page("d1", stores(), nullptr, nullptr);
    const auto shows = [&](const QString& text) { return test::shownTexts(&page).contains(text); };
    // Held: Mara Quill's record has not come back yet (the failing read of c3 may still be trying).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList shown = test::shownTexts(&page);
            return shows("Harbour Board") && std::any_of(shown.begin(), shown.end(), [](const QString& text) {
                       return text.startsWith(u"\u2026, \u2026, Unknown contact, "_s) ||
                              text.startsWith(u"\u2026, c3, Unknown contact, "_s);
                   });
        },
        10000))
        << test::shownTexts(&page).join(" | ").toStdString();
    for (const QString& text : test::shownTexts(&page))
        EXPECT_FALSE(text.startsWith("c1")) << "an id shown while its record was being read";
    maraHold->release();
    ClientsStore* clients = stores()->clients();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients->detailFailure("c3").has_value(); }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows("Mara Quill, c3, Unknown contact, Odile Brun"); }, 10000))
        << test::shownTexts(&page).join(" | ").toStdString();

    page.startEditing();
    // Closed once saved, and then deleted.
    QPointer<DealFormSheet> sheet = qobject_cast<DealFormSheet*>(page.sheet());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sheet->peopleField()->summary() == "Mara Quill, c3, Unknown contact, Odile Brun"; },
        10000))
        << sheet->peopleField()->summary().toStdString();
    ASSERT_NE(sheet->companyField(), nullptr);
    EXPECT_EQ(sheet->companyField()->currentText(), "Harbour Board");
    QStringList companies;
    for (int at = 0; at < sheet->companyField()->count(); ++at)
        companies.append(sheet->companyField()->itemText(at));
    EXPECT_EQ(companies, QStringList({"None", "Harbour Board", "Refit Yard"}));
    ASSERT_NE(sheet->initiativeField(), nullptr);
    EXPECT_EQ(sheet->initiativeField()->currentText(), "Harbour works");

    sheet->nameField()->setText("Quay refit, phase two");
    sheet->peopleField()->toggle("c2");
    EXPECT_EQ(sheet->peopleField()->summary(), "Mara Quill, c3, Unknown contact, Odile Brun, Pia Refit");
    sheet->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bodies.isEmpty() && (!sheet || !sheet->isSaving()); }, 10000));
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies.first(), QJsonObject({{"name", "Quay refit, phase two"},
                                           {"contactIds", QJsonArray{"c1", "c3", "c4", "c6", "c2"}}}));
    EXPECT_EQ(deal.value("companyId"), QJsonValue("k1"));

    // A follow-up started from the page names the deal, its first person and its company the same way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.sheet(); }, 10000));
    page.startFollowUp();
    QPointer<FollowUpFormSheet> followUp = qobject_cast<FollowUpFormSheet*>(page.sheet());
    ASSERT_TRUE(followUp);
    EXPECT_EQ(followUp->personField()->currentText(), "Mara Quill");
    EXPECT_EQ(followUp->companyField()->currentText(), "Harbour Board");
    EXPECT_EQ(followUp->dealField()->currentText(), "Quay refit, phase two");
}

} // namespace orvane::ORVANE_TEST_FILE
