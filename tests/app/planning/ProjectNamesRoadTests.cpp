// An issue's project and a cycle's breakdown by project, on the application's own composition
// against a loopback service behind a relay that loses answers: each project is named from its own
// record as the service gives it, never from the Projects page's list.
#include "api/issues/IssueDetailRecords.h"
#include "api/planning/CycleRecords.h"
#include "api/planning/ProjectRecords.h"
#include "app/issues/IssueInspector.h"
#include "app/planning/CycleDetailView.h"
#include "app/planning/CycleProgress.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/ProjectStore.h"
#include "tests/support/LoopbackRoad.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

using namespace test::crm;

Project project(const QString& id, const QString& name) {
    Project made;
    made.id = id;
    made.workspaceId = "ws1";
    made.name = name;
    made.slug = id;
    made.createdAt = made.updatedAt = kThen;
    return made;
}

Issue issue(const QString& id, const QString& projectId) {
    Issue made;
    made.id = id;
    made.workspaceId = "ws1";
    made.teamId = "t1";
    made.identifier = id.toUpper();
    made.title = id;
    made.statusId = "s1";
    made.projectId = projectId;
    made.cycleId = "cy1";
    made.createdAt = made.updatedAt = kThen;
    return made;
}

} // namespace

// The service. The Projects page lists only Tide study (p9). Harbour works (p1) answers late,
// every answer to a read of p2 is lost, and p3 is gone. The issue is1 is in Harbour works; the
// cycle cy1 holds one issue of each of p1, p2 and p3.
class ProjectNamesRoadTest : public test::LoopbackRoadTest {
protected:
    ScriptedResponse answer(const RecordedRequest& request) override {
        const QString path = request.path();
        if (request.method != "GET")
            return notFound();
        if (path == "/api/projects")
            return ok(encodeValue(ProjectsEnvelope{{project("p9", "Tide study")}}).toObject());
        if (path == "/api/projects/p1") {
            ScriptedResponse response =
                ok(encodeValue(ProjectDetail{project("p1", "Harbour works"), {}, {}, false, {}}).toObject());
            response.hold = harbourHold;
            return response;
        }
        if (path == "/api/projects/p2")
            return ok(encodeValue(ProjectDetail{project("p2", "Pier refit"), {}, {}, false, {}}).toObject());
        if (path == "/api/issues/is1") {
            IssueDetail detail;
            detail.issue = issue("is1", "p1");
            return ok(encodeValue(detail).toObject());
        }
        if (path == "/api/issues")
            return ok(encodeValue(IssuesEnvelope{{IssueListItem{issue("i1", "p1"), {}},
                                                  IssueListItem{issue("i2", "p2"), {}},
                                                  IssueListItem{issue("i3", "p3"), {}}}})
                          .toObject());
        if (path == "/api/cycles")
            return ok(encodeValue(CyclesEnvelope{{cycle()}}).toObject());
        if (path == "/api/cycles/cy1")
            return ok(encodeValue(CycleEnvelope{cycle()}).toObject());
        return notFound();
    }

    static Cycle cycle() {
        Cycle made;
        made.id = "cy1";
        made.workspaceId = "ws1";
        made.teamId = "t1";
        made.number = 4;
        made.startsAt = kThen;
        made.endsAt = kThen.addDays(14);
        made.createdAt = made.updatedAt = kThen;
        return made;
    }

    void SetUp() override {
        relay.loseAnswers([](const RecordedRequest& request) { return request.path() == "/api/projects/p2"; },
                          1000);
        ASSERT_NO_FATAL_FAILURE(restore("orvane.test.projectnames"));
    }

    std::shared_ptr<test::AnswerHold> harbourHold = hold();
};

// The inspector names the issue's project as coming ("…") while its record is on its way, never by
// its id or from the list, then by its own name; its menu offers it first, then the list's others.
TEST_F(ProjectNamesRoadTest, TheIssueInspectorNamesTheIssuesProjectFromItsOwnRecord) {
    std::shared_ptr<WorkspaceStores> stores = this->stores();
    std::shared_ptr<IssueDetailStore> store = stores->issues()->detailStore("is1");
    IssueInspector inspector(nullptr, store, stores);
    test::await(store->refresh());
    ASSERT_TRUE(store->issue());
    QToolButton* button = inspector.projectButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->accessibleName() == u"\u2026"_s; }, 10000))
        << button->accessibleName().toStdString();
    harbourHold->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->accessibleName() == "Harbour works"; }, 10000))
        << button->accessibleName().toStdString();

    test::await(stores->projects()->refresh());
    ASSERT_EQ(stores->projects()->projects().size(), 1);
    Q_EMIT button->menu()->aboutToShow();
    QStringList choices;
    for (QAction* action : button->menu()->actions())
        if (!action->isSeparator())
            choices.append(action->text());
    EXPECT_EQ(choices, QStringList({"No project", "Harbour works", "Tide study"}));
}

// The cycle's breakdown by project names each project by its own record: one answered late as
// coming until it lands, one whose read fails by its id once it has failed, one gone as such.
TEST_F(ProjectNamesRoadTest, TheCycleBreakdownNamesEachProjectFromItsOwnRecord) {
    CycleDetailView page(nullptr, nullptr, stores(), "cy1");
    const auto rows = [&] {
        CycleBreakdownView* breakdown = page.findChild<CycleBreakdownView*>();
        if (!breakdown)
            return QStringList();
        if (breakdown->kind() != CycleBreakdown::Kind::projects)
            breakdown->setKind(CycleBreakdown::Kind::projects);
        QStringList names = breakdown->rowTexts();
        std::sort(names.begin(), names.end());
        return names;
    };
    // Held: Harbour works has not come back (the lost read of p2 may still be trying).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString first = rows().value(0);
            return first.startsWith("Unknown project") || rows().contains(u"\u2026 0/1"_s);
        },
        10000))
        << rows().join(" | ").toStdString();
    for (const QString& row : rows())
        EXPECT_FALSE(row.startsWith("p1")) << "an id shown while its record was being read";
    harbourHold->release();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return rows() == QStringList({"Harbour works 0/1", "Unknown project 0/1", "p2 0/1"});
        },
        30000))
        << rows().join(" | ").toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
