// The sheets that send a record's list whole, on the application's own composition against a
// loopback service: what they send is built from the record as the service gave it, never from a
// page's list, and what the app cannot place goes back as it came.
#include "api/auth/SessionRecords.h"
#include "api/core/OrvaneCoding.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/planning/InitiativeRecords.h"
#include "api/workspace/WorkspaceAPI.h"
#include "app/clients/ClientFormSheets.h"
#include "app/clients/CompanyDetailView.h"
#include "app/clients/ContactDetailView.h"
#include "app/planning/InitiativeFormSheet.h"
#include "design/fields/CrmFields.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/StoredSessionRecords.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "tests/app/clients/CrmServiceAnswers.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/RestoredServices.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

using namespace test::crm;

// Thirty days ahead of the run, so the restored session has not expired while the tests use it.
const QDateTime kExpiry = QDateTime::currentDateTimeUtc().addDays(30);

// Hides the two-argument function of the same name in test::crm, so the call inside has to be
// qualified to reach it.
QJsonObject contactRecord() {
    return test::crm::contactRecord("c1", "Mara Quill");
}

// The company whose own page is read: a size the app has no name for.
QJsonObject harbourBoard() {
    QJsonObject company = companyRecord("k1", "Harbour Board");
    // Put into the JSON after encoding, as a service would send it. The company's page is expected
    // to show it raw, as "12k_plus people".
    company.insert("employeeRange", "12k_plus");
    return company;
}

// The service: contacts, companies, deals and an initiative, and the links between them, as JSON
// it changes as a real one would.
struct Service {
    // The handler captures this, so a Service must stay where it was built and not be copied or
    // moved.
    Service() {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    // Session paths are answered first, whatever the method. The rest are matched by method and
    // path, and anything else is a 404. Reads are built from the fields at the time of the
    // request, so a PATCH shows in the next read.
    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (auto signedIn = signedInAnswer(path))
            return *signedIn;
        // Served from listedDeals, which no PATCH touches, so the list can lag behind the deals
        // that the record pages read.
        if (request.method == "GET" && path == "/api/deals")
            return ok({{"deals", listedDeals}}); // the Clients page's list, as it was read
        if (request.method == "GET" && path == "/api/deal-stages")
            return ok({{"stages", QJsonArray()}});
        if (request.method == "GET" && path == "/api/notes")
            return ok({{"notes", QJsonArray()}});
        if (request.method == "GET" && path == "/api/contacts")
            return ok({{"contacts", QJsonArray{contactRecord()}}});
        if (request.method == "GET" && path == "/api/companies")
            return ok({{"companies", QJsonArray{harbourBoard()}}});
        // Filtered from the live deals on each read, so this page sees links that the list lacks.
        if (request.method == "GET" && path == "/api/contacts/c1")
            return ok({{"contact", contactRecord()}, {"deals", dealsWhere(linkedToContact)}});
        if (request.method == "GET" && path == "/api/companies/k1")
            return ok({{"company", harbourBoard()},
                       {"contacts", QJsonArray()},
                       {"deals", dealsWhere(ofCompany)},
                       {"notes", QJsonArray()},
                       {"projects", QJsonArray()}});
        if (request.method == "PATCH" && path == "/api/contacts/c1") {
            const QJsonObject body = object(request.body);
            // A body without dealIds leaves the links alone, while an empty dealIds unlinks every
            // deal. The other fields of the body are not applied.
            if (body.contains("dealIds"))
                relink("contactIds", body.value("dealIds").toArray());
            return ok({{"contact", contactRecord()}});
        }
        if (request.method == "PATCH" && path == "/api/companies/k1") {
            const QJsonObject body = object(request.body);
            if (body.contains("dealIds"))
                relink("companyId", body.value("dealIds").toArray());
            return ok({{"company", companyRecord("k1", "Harbour Board")}});
        }
        if (request.method == "GET" && path == "/api/initiatives/i1")
            return ok({{"initiative", initiative},
                       {"projects", QJsonArray()},
                       {"deals", QJsonArray()},
                       {"targetCompanies", targetCompanies},
                       {"derivedCompanies", QJsonArray()},
                       {"updates", QJsonArray()},
                       {"deletedUpdates", QJsonArray()}});
        if (request.method == "PATCH" && path == "/api/initiatives/i1") {
            const QJsonObject body = object(request.body);
            // Recorded before it is applied, so a test can check exactly which fields a sheet
            // sent.
            initiativeBodies.append(body);
            for (auto it = body.begin(); it != body.end(); ++it) {
                // The companies are links and not a field of the initiative. They are served
                // beside it as whole records, so their ids must not end up inside it.
                if (it.key() != "companyIds")
                    initiative.insert(it.key(), it.value());
            }
            // Targets still named stay as the very records they were, in their old order, and new
            // ids follow. With k1 and k7 held, sending k1, k7 and k9 keeps the first two and
            // appends a made-up k9. Sending k1 alone would drop k7.
            if (body.contains("companyIds")) {
                QJsonArray kept;
                for (const QJsonValue& company : targetCompanies) {
                    if (body.value("companyIds").toArray().contains(company.toObject().value("id")))
                        kept.append(company);
                }
                for (const QJsonValue& id : body.value("companyIds").toArray()) {
                    // Checked against the list as it grows, so a new id that is sent twice is
                    // added once. The record made for it uses the id as its name too.
                    if (!idsOf(kept).contains(id.toString()))
                        kept.append(companyRecord(id.toString(), id.toString()));
                }
                // Replaced at the end, because the first loop walks the old list and takes its
                // records from there.
                targetCompanies = kept;
            }
            return ok({{"initiative", initiative}});
        }
        return ScriptedResponse::json(404, R"({"error":{"code":"not_found","message":"Not found"}})");
    }

    // A deal without contactIds reads as an empty array and so is not linked.
    static bool linkedToContact(const QJsonObject& deal) {
        return deal.value("contactIds").toArray().contains(QJsonValue("c1"));
    }
    static bool ofCompany(const QJsonObject& deal) { return deal.value("companyId") == QJsonValue("k1"); }
    // Takes a plain function pointer, which the two static tests above fit. The result keeps the
    // order of deals, which is the order the sheet's summary is expected to show.
    QJsonArray dealsWhere(bool (*holds)(const QJsonObject&)) const {
        QJsonArray found;
        for (const QJsonObject& deal : deals) {
            if (holds(deal))
                found.append(deal);
        }
        return found;
    }
    // Links exactly `ids` to the contact (`key` "contactIds") or the company ("companyId").
    void relink(const QString& key, const QJsonArray& ids) {
        // Goes through all the deals and not just the named ones, since a deal left out of ids
        // must lose its link. This is what reveals a sheet that sends an incomplete list.
        for (QJsonObject& deal : deals) {
            const bool member = ids.contains(deal.value("id"));
            // A deal has one company, so a named deal is moved to k1 even from another company. A
            // deal that is not named loses its company only when that was k1.
            if (key == "companyId") {
                if (member)
                    deal.insert(key, "k1");
                else if (deal.value(key) == QJsonValue("k1"))
                    deal.remove(key);
                continue;
            }
            QJsonArray contacts = deal.value(key).toArray();
            // Other contacts of the deal stay, and c1 is not added a second time.
            if (member && !contacts.contains(QJsonValue("c1")))
                contacts.append("c1");
            if (!member) {
                // Walks backwards, so that removing an entry does not shift the ones still to be
                // looked at. A deal with c1 and c5 that is no longer named keeps c5.
                for (qsizetype at = contacts.size() - 1; at >= 0; --at) {
                    if (contacts.at(at) == QJsonValue("c1"))
                        contacts.removeAt(at);
                }
            }
            // toArray() gave a copy, so the changed array has to be written back into the deal.
            deal.insert(key, contacts);
        }
    }
    static QStringList idsOf(const QJsonArray& records) {
        QStringList ids;
        for (const QJsonValue& record : records)
            ids.append(record.toObject().value("id").toString());
        return ids;
    }
    // Sorted, so a test compares which deals are linked and not the order they are held in.
    QStringList linked(bool (*holds)(const QJsonObject&)) const {
        QStringList ids = idsOf(dealsWhere(holds));
        ids.sort();
        return ids;
    }

    test::TestHttpServer server;
    // The deals as the service really holds them, the source for the record pages and the target
    // of relink().
    QList<QJsonObject> deals;
    // What the Clients page gets. Each test sets it apart from deals, to stand for a list that is
    // filtered and out of date.
    QJsonArray listedDeals;
    QJsonObject initiative;
    // Kept as JSON and not as decoded companies, so that it can hold a record with fields missing
    // and serve it unchanged.
    QJsonArray targetCompanies;
    QList<QJsonObject> initiativeBodies;
};

} // namespace

class RecordListsRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RestoredServices made =
            test::restoredServices(service.server.baseUrl(), "orvane.test.lists", dir.path(), kExpiry);
        settings = made.settings;
        services = std::move(made.services);
        // The stores appear only once the session has been restored, which takes requests to the
        // service, so the event loop must run until then.
        ASSERT_TRUE(QTest::qWaitFor([&] { return services->stores() != nullptr; }, 5000));
    }

    // Members are destroyed in reverse order, so the app's services go first, while the server and
    // the folder they use still exist.
    Service service;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
};

// A contact's or company's deals are those its own page read: the Clients page's list, searched
// and read before a colleague linked one, lacks some and holds a deal sent without its stage
// nowhere. Adding one deal keeps every other linked deal at the service, each shown by its name.
TEST_F(RecordListsRoadTest, AddingADealFromARecordsSheetKeepsEveryDealItsPageRead) {
    struct Case {
        const char* name;
        bool company;
    };
    // Both rounds run against the same service and stores, so each sets deals and listedDeals anew
    // and leaves nothing of the links made by the round before.
    for (const Case c : {Case{"contact", false}, Case{"company", true}}) {
        SCOPED_TRACE(c.name);
        const QString link = c.company ? "companyId" : "contactIds";
        // A deal already linked to the record under test, by whichever key this round uses.
        const auto linkedDeal = [&](const QString& id, const QString& name) {
            QJsonObject deal = dealRecord(id, name);
            if (c.company)
                deal.insert(link, "k1");
            else
                deal.insert(link, QJsonArray{"c1"});
            return deal;
        };
        QJsonObject stageless = linkedDeal("d2", "Harbour survey");
        // dealRecord() always gives a stage, so it is taken out here. The deal must still be named
        // and kept although it came without one.
        stageless.remove("stageId");
        const QJsonObject colleagues = linkedDeal("d4", "Breakwater audit");
        service.deals = {linkedDeal("d1", "Tide study"), stageless, dealRecord("d3", "Pier refit"),
                         colleagues};
        // Searched for "refit", and read before the colleague linked d4.
        service.listedDeals = {dealRecord("d3", "Pier refit"), dealRecord("d4", "Breakwater audit")};
        ClientsStore* clients = services->stores()->clients();
        await(clients->refresh());
        // Makes sure of the starting point: the list holds d3 and d4 and knows nothing of d1 and
        // d2, which are linked.
        ASSERT_EQ(clients->deals().size(), 2);

        std::unique_ptr<CrmRecordSheet> sheet;
        if (c.company) {
            // The record's own detail is read before the sheet is built, as it is when a person
            // opens the sheet from the record's page.
            await(clients->companyDetail("k1"));
            sheet = std::make_unique<CompanyFormSheet>(
                services->stores(), nullptr, nullptr,
                decodeValue<Company>(companyRecord("k1", "Harbour Board")));
        } else {
            await(clients->contactDetail("c1"));
            sheet = std::make_unique<ContactFormSheet>(services->stores(), nullptr, nullptr,
                                                       decodeValue<Contact>(contactRecord()), std::nullopt);
        }
        // The choice of deals is not open to change at once, so the test waits for the field
        // before it reads or toggles it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->dealsField()->isEnabled(); }, 5000));
        // d1, d2 and d4, in the service's order. d1 and d2 are in no list, so their names can only
        // come from the detail.
        EXPECT_EQ(sheet->dealsField()->summary(), "Tide study, Harbour survey, Breakwater audit");
        // The record's page lists them too, the stageless one by the name the service gave.
        std::unique_ptr<ClientRecordPage> page;
        if (c.company) {
            // Held by its own type first, because the tab is set through CompanyDetailView, and
            // then handed to page, which owns it from there on.
            auto* company = new CompanyDetailView("k1", services->stores(), nullptr, nullptr);
            company->setTab(CompanyDetailView::Tab::deals);
            page.reset(company);
        } else {
            page = std::make_unique<ContactDetailView>("c1", services->stores(), nullptr, nullptr);
        }
        // Each name must be the whole of a shown text, as a list's contains() compares entire
        // strings and not parts of them.
        const auto pageShows = [&](const QStringList& names) {
            const QStringList texts = test::shownTexts(page.get());
            return std::all_of(names.begin(), names.end(),
                               [&](const QString& name) { return texts.contains(name); });
        };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return pageShows({"Tide study", "Harbour survey", "Breakwater audit"});
            },
            5000))
            << test::shownTexts(page.get()).join(" | ").toStdString();
        if (c.company) {
            EXPECT_TRUE(test::shownTexts(page.get()).contains("12k_plus people"));
        }
        // The one deal that is not linked yet. The sheet sends its whole choice, so the three
        // already linked must go along with it.
        sheet->dealsField()->toggle("d3");
        sheet->save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isSaving(); }, 5000));
        // Had the sheet left out the stageless d2, relink() would have unlinked it and the result
        // would be d1, d3 and d4.
        EXPECT_EQ(service.linked(c.company ? Service::ofCompany : Service::linkedToContact),
                  QStringList({"d1", "d2", "d3", "d4"}));
    }
}

// An initiative whose priority the app does not know and one of whose target companies does not
// decode whole: a rename sends the name alone, the sheet shows both as they came, and a change of
// its companies keeps the one it could not decode.
TEST_F(RecordListsRoadTest, AnInitiativeKeepsAnUnknownPriorityAndATargetItCannotDecode) {
    Initiative initiative;
    initiative.id = "i1";
    initiative.workspaceId = "ws1";
    initiative.name = "Harbour works";
    // Values outside the app's own set, which it has to carry through decoding and encoding as the
    // service wrote them.
    initiative.priority = IssuePriority::withUnknown("critical");
    initiative.status = InitiativeStatus::withUnknown("paused_by_board");
    initiative.createdAt = initiative.updatedAt = kThen;
    service.initiative = encodeValue(initiative).toObject();
    // Checks the setup itself: if encoding changed the unknown word, the later comparisons would
    // prove nothing.
    ASSERT_EQ(service.initiative.value("priority"), QJsonValue("critical"));
    QJsonObject undated = companyRecord("k7", "Quay works");
    // Takes away the creation date and the workspace, so this target does not decode whole while
    // its id and name are still there.
    undated.remove("createdAt");
    undated.remove("workspaceId");
    service.targetCompanies = {companyRecord("k1", "Harbour Board"), undated};
    // The targets come with the detail and not with the initiative record, so it is read before a
    // sheet opens.
    await(services->stores()->initiatives()->loadDetail("i1"));

    // Opens a sheet on the initiative as the service holds it at that moment, so the second one
    // starts from the new name. The wait is an EXPECT because ASSERT returns without a value,
    // which a lambda that returns the sheet cannot do.
    const auto opened = [&] {
        auto sheet = std::make_unique<InitiativeFormSheet>(nullptr, nullptr, services->stores(),
                                                           decodeValue<Initiative>(service.initiative));
        EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->offersCompanies(); }, 5000));
        return sheet;
    };
    auto renamed = opened();
    // The raw word is read from the item's data, so the check does not depend on how the sheet
    // labels a value it does not know.
    EXPECT_EQ(renamed->priorityField()->currentData().toString(), "critical");
    EXPECT_EQ(renamed->statusField()->currentData().toString(), "paused_by_board");
    // k7 counts among the existing companies although its record could not be decoded. Its id is
    // all that is needed to send it back.
    EXPECT_EQ(renamed->existingCompanyIds(), QStringList({"k1", "k7"}));
    renamed->nameField()->setText("Harbour works 2027");
    renamed->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !renamed->isSaving(); }, 5000));
    ASSERT_EQ(service.initiativeBodies.size(), 1);
    // An exact match, so it also shows that neither the priority, the status nor the companies
    // were sent along with the name.
    EXPECT_EQ(service.initiativeBodies.last(), QJsonObject({{"name", "Harbour works 2027"}}));
    EXPECT_EQ(service.initiative.value("priority"), QJsonValue("critical"));

    // Read again after the rename, so the second sheet works from the detail as it now stands.
    await(services->stores()->initiatives()->loadDetail("i1"));
    auto companies = opened();
    companies->setCompanyIds({"k1", "k7", "k9"});
    companies->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !companies->isSaving(); }, 5000));
    // The service drops any target it is not sent, so k7 is still here only because the sheet sent
    // its id. Without it the list would be k1 and k9.
    EXPECT_EQ(Service::idsOf(service.targetCompanies), QStringList({"k1", "k7", "k9"}));
}

} // namespace orvane::ORVANE_TEST_FILE
