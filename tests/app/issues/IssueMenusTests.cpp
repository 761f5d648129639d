/*
 * Tests the issue menus end to end against a scripted in-memory service instead of a real one. A
 * test fills the fixture's two lists, signs in so that the stores load them, builds a menu from
 * those stores, triggers an entry, then checks the request body the service received and what the
 * stores show afterwards. Updates are written back into the same two lists, so later reads agree
 * with earlier answers. The lists have to be filled before sign-in, because sign-in is what loads
 * them.
 */
#include "app/issues/IssueMenus.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ToastCenter.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/views/Glyphs.h"
#include "kit/app/WorkspaceStores.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <tuple>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Belongs to team t1 unless told otherwise; std::nullopt as the team makes a status that all teams
// share.
WorkflowStatus status(QString id, QString name, const char* type, qint64 position,
                      std::optional<QString> team = QString("t1")) {
    WorkflowStatus s = test::makeStatus(std::move(id), std::move(name), type, position);
    s.teamId = std::move(team);
    return s;
}

// The name is optional so that a test can have a member who is known only by e-mail address.
User member(QString id, std::optional<QString> name, QString email) {
    User u;
    u.id = std::move(id);
    u.name = std::move(name);
    u.email = std::move(email);
    return u;
}

// Team t1's statuses at equal positions differ only by name case; one is shared by all teams,
// one archived, one of another team, one of a type this client does not know.
WorkspaceMeta menuDirectory() {
    WorkspaceMeta meta = test::directory("w1", {test::team("t1"), test::team("t2")});
    // Position 0 and the name "Old" would sort this ahead of "Shared", so a menu that let archived
    // statuses through would show it first.
    WorkflowStatus archived = status("s-archived", "Old", "unstarted", 0);
    archived.archivedAt = test::kNow;
    // Deliberately out of menu order: "Zebra" comes before "apple" here, and a case-sensitive sort
    // would keep it there, since capitals sort before small letters. The glyph test relies on
    // Zebra being at index 0.
    meta.statuses = {status("s-zebra", "Zebra", "started", 1),
                     status("s-apple", "apple", "unstarted", 1),
                     status("s-shared", "Shared", "backlog", 0, std::nullopt),
                     archived,
                     status("s-other", "Elsewhere", "unstarted", 0, QString("t2")),
                     status("s-odd", "Odd", "review", 2),
                     status("s-done", "Done", "completed", 3)};
    // Unsorted as well, so the expected order abel, Casey, rowan can only come from sorting.
    meta.users = {member("u1", QString("rowan"), "rowan@example.com"),
                  member("u2", std::nullopt, "abel@example.com"),
                  member("u3", QString("Casey"), "c@example.com")};
    return meta;
}

// Separators appear as "--", so one list comparison covers the order, the grouping and any extra
// entry.
QStringList texts(const QMenu& menu) {
    QStringList result;
    for (QAction* action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    return result;
}

// Matches the whole text and returns the first hit, or null when there is none; check the result
// before using it where the entry may be absent.
QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// "<missing>" keeps an absent entry apart from one that carries no symbol, which gives an empty
// string.
QString symbolOf(const QMenu& menu, const QString& text) {
    QAction* action = entry(menu, text);
    return action ? action->property(IssueMenus::symbolProperty).toString() : QStringLiteral("<missing>");
}

// An entry counts as current by either mark: Qt's own checked state or the "checkmark" symbol
// property. Returning a list rather than one name also exposes a menu that marks two entries.
QStringList checked(const QMenu& menu) {
    QStringList result;
    for (QAction* action : menu.actions()) {
        if (action->isChecked() ||
            action->property(IssueMenus::symbolProperty).toString() == QStringLiteral("checkmark"))
            result.append(action->text());
    }
    return result;
}

// Comparing the whole compact body catches an extra field as well as a wrong value.
QByteArray json(const UpdateIssueInput& input) {
    return QJsonDocument(encodeValue(input).toObject()).toJson(QJsonDocument::Compact);
}

// Sets up the scripted issues service and the sign-in that the tests share. The callbacks read the
// lists when they are called, so a test may fill them after SetUp as long as it does so before
// signInToMenus.
class IssueMenusTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        // A query for assignee u1 gets workItems and any other query gets listItems, so the two
        // can hold different values for one issue.
        api->onList = [this](const IssueListQuery& query) {
            return query.assigneeId == QStringLiteral("u1") ? workItems : listItems;
        };
        // The service keeps its issues and answers with the issue as the input leaves it.
        api->onUpdate = [this](const QString& id, const UpdateIssueInput& input) {
            // The answer for an id that is in neither list; otherwise it is replaced by the edited
            // item below.
            Issue issue = test::makeIssue(id, "s-apple");
            // Pointers, so that the edits land in the fixture's own lists. An issue held by both
            // is changed in both, and the answer is the copy from workItems, the last one visited.
            for (auto* list : {&listItems, &workItems}) {
                for (IssueListItem& item : *list) {
                    if (item.issue.id != id)
                        continue;
                    // Only the fields present in the input change; the others keep their values
                    // from earlier updates.
                    if (input.statusId)
                        item.issue.statusId = *input.statusId;
                    if (input.priority)
                        item.issue.priority = *input.priority;
                    // The assignee has three states: absent leaves it alone, an explicit null
                    // clears it and a value sets it. With {"assigneeId":null} the field is not
                    // absent but has no value, so the issue ends up unassigned.
                    if (!input.assigneeId.isAbsent())
                        item.issue.assigneeId = input.assigneeId.hasValue()
                                                    ? std::optional<QString>(input.assigneeId.value())
                                                    : std::nullopt;
                    // Only stamps the time; the item stays in the list.
                    if (input.archived && *input.archived)
                        item.issue.archivedAt = test::kNow;
                    issue = item.issue;
                }
            }
            return issue;
        };
    }
    // GoogleTest runs this after a failed ASSERT too, so a test that ended while a gate still held
    // a call does not leave it waiting.
    void TearDown() override { api->releaseAll(); }

    // Signs in to "w1" with the menu directory, the scripted issues service behind the lists.
    void signInToMenus(WorkspaceMeta directory = menuDirectory()) {
        fake->workspaces = WorkspacesResponse{"w1", {workspace("w1", "Alder")}};
        fake->metas["w1"] = std::move(directory);
        fake->addressed = "w1";
        fake->session = SessionResponse{person(), "w1"};
        // Starts from the demo backend's parts and then swaps in the fakes for session, workspace
        // and issues; the rest stays with the demo backend.
        ServiceAPI::Parts parts = ServiceAPI(demo).parts();
        // The parts below are raw pointers, which keep nothing alive. The owner holds a share in
        // all three objects behind them, including the demo backend that serves the remaining
        // parts.
        parts.owner =
            std::make_shared<std::tuple<std::shared_ptr<test::FakeDirectory>, std::shared_ptr<DemoBackend>,
                                        std::shared_ptr<test::FakeIssues>>>(fake, demo, api);
        parts.session = fake.get();
        parts.workspace = fake.get();
        parts.issues = api.get();
        test::await(app->services()->enterDemo(ServiceAPI(parts)));
        stores = app->services()->stores();
        ASSERT_TRUE(stores);
        // The work store loads on its own, so wait until it is done; otherwise a test could see it
        // half filled or have a late answer arrive in the middle of its checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stores->work()->load().isRefreshing; }, 5000));
        // Loads listItems into the issue store, which is what listed() reads.
        test::await(stores->issues()->reload());
    }

    IssueListItem item(const QString& id, const QString& statusId, OrvanePriority priority,
                       std::optional<QString> assignee) {
        IssueListItem it = test::makeItem(id, statusId);
        // The two priority types meet only in their wire form, so the value goes through it.
        it.issue.priority = IssuePriority::fromWire(toWire(priority));
        it.issue.assigneeId = std::move(assignee);
        return it;
    }

    // Looks in the issue store, not in My Work. The result is a copy, so it keeps the old values
    // when the store changes afterwards.
    std::optional<IssueListItem> listed(const QString& id) const {
        for (const IssueListItem& it : stores->issues()->items()) {
            if (it.issue.id == id)
                return it;
        }
        return std::nullopt;
    }

    // Counts only toasts of the bad tone, so other messages do not disturb the checks.
    int badToasts() const {
        int count = 0;
        for (const ToastModel& toast : app->toasts()->toasts())
            count += toast.tone == OrvaneTone::bad ? 1 : 0;
        return count;
    }

    std::shared_ptr<test::FakeIssues> api = std::make_shared<test::FakeIssues>();
    // These two are the service's data, not the stores': changing them after sign-in shows in a
    // store only once it loads again or receives an answer.
    QList<IssueListItem> listItems;
    QList<IssueListItem> workItems;
    // Null until signInToMenus has run.
    std::shared_ptr<WorkspaceStores> stores;
};

} // namespace

TEST_F(IssueMenusTest, EntriesFollowTheDirectoryOrderWithTheCurrentValueChecked) {
    signInToMenus();

    QMenu statuses;
    IssueMenus::addStatusEntries(&statuses, app.get(), stores, "i1", "t1", "s-zebra");
    // Shared first by position; equal positions by name ignoring case; archived and other teams absent.
    EXPECT_EQ(texts(statuses), QStringList({"Shared", "apple", "Zebra", "Odd", "Done"}));
    // Compared as a whole list, so a second checked entry would fail.
    EXPECT_EQ(checked(statuses), QStringList({"Zebra"}));
    EXPECT_TRUE(entry(statuses, "Zebra")->font().bold());

    // Another team sees the shared status and its own; an archived current status is not listed.
    QMenu other;
    IssueMenus::addStatusEntries(&other, app.get(), stores, "i1", "t2", "s-archived");
    EXPECT_EQ(texts(other), QStringList({"Elsewhere", "Shared"})); // equal positions: by name
    EXPECT_TRUE(checked(other).isEmpty());
    QMenu none;
    // A team that the directory does not know still gets the shared statuses.
    IssueMenus::addStatusEntries(&none, app.get(), stores, "i1", "t-empty", "s-shared");
    EXPECT_EQ(texts(none), QStringList({"Shared"}));

    QMenu priorities;
    IssueMenus::addPriorityEntries(&priorities, app.get(), stores, "i1", OrvanePriority::high);
    EXPECT_EQ(texts(priorities), QStringList({"No priority", "Urgent", "High", "Medium", "Low"}));
    EXPECT_EQ(checked(priorities), QStringList({"High"}));
    // Empty rather than "<missing>": the entry is there and has no symbol because it is not the
    // current one.
    EXPECT_EQ(symbolOf(priorities, "Low"), "");

    // A member without a name is listed, and sorted, by e-mail address.
    QMenu assignees;
    IssueMenus::addAssigneeEntries(&assignees, app.get(), stores, "i1", std::nullopt);
    // "abel" comes before "Casey" only when case is ignored. "Unassigned" stays first, outside the
    // sorting.
    EXPECT_EQ(texts(assignees), QStringList({"Unassigned", "--", "abel@example.com", "Casey", "rowan"}));
    EXPECT_EQ(checked(assignees), QStringList({"Unassigned"}));
    QMenu assigned;
    IssueMenus::addAssigneeEntries(&assigned, app.get(), stores, "i1", QString("u3"));
    EXPECT_EQ(checked(assigned), QStringList({"Casey"}));
}

TEST_F(IssueMenusTest, EachChoiceSendsItsOneFieldAndTheListsFollowTheAnswer) {
    listItems = {item("i1", "s-apple", OrvanePriority::high, QString("u3"))};
    // The same issue in both lists, so each update changes both copies and both stores can be
    // checked for it.
    workItems = listItems;
    signInToMenus();
    ASSERT_TRUE(listed("i1"));

    // The menu word picks which builder the loop calls; the body is the exact compact JSON
    // expected.
    struct Case {
        const char* menu;
        QString entry;
        QByteArray body;
    };
    // The cases run in order on one issue, each starting from what the one before left behind.
    // That is why the second Zebra is a choice of the current value, and why the last case of each
    // kind decides the final values checked after the loop.
    const QList<Case> cases = {
        {"status", "Zebra", R"({"statusId":"s-zebra"})"},
        {"status", "Zebra", R"({"statusId":"s-zebra"})"}, // already current: sent all the same
        {"priority", "No priority", R"({"priority":"none"})"},
        {"priority", "Urgent", R"({"priority":"urgent"})"},
        {"assignee", "Unassigned", R"({"assigneeId":null})"},
        {"assignee", "abel@example.com", R"({"assigneeId":"u2"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        // Read anew in each round, so the menu is built with the values the previous round saved.
        const IssueListItem current = *listed("i1");
        QMenu menu;
        const QString kind = QString::fromLatin1(c.menu);
        if (kind == "status")
            IssueMenus::addStatusEntries(&menu, app.get(), stores, "i1", "t1", current.issue.statusId);
        else if (kind == "priority")
            IssueMenus::addPriorityEntries(&menu, app.get(), stores, "i1",
                                           orvanePriorityFromWire(current.issue.priority.wireValue()));
        else
            IssueMenus::addAssigneeEntries(&menu, app.get(), stores, "i1", current.issue.assigneeId);
        // Counted just before the trigger and compared right after it, with no event loop in
        // between: the call has to reach the service inside trigger().
        const qsizetype before = api->updates.size();
        ASSERT_TRUE(entry(menu, c.entry));
        entry(menu, c.entry)->trigger();
        ASSERT_EQ(api->updates.size(), before + 1); // started at once
        EXPECT_EQ(api->updates.last().first, "i1");
        EXPECT_EQ(json(api->updates.last().second), c.body);
        // The service's answer reaches both lists.
        const Issue saved = listItems.first().issue;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // value(0) gives a default item while the list is empty, so polling during a
                // refresh is harmless and simply does not match yet.
                return stores->work()->recentlyTouched().value(0).issue == saved &&
                       listed("i1")->issue == saved;
            },
            5000));
    }
    EXPECT_EQ(listed("i1")->issue.assigneeId, QString("u2"));
    EXPECT_EQ(listed("i1")->issue.priority, IssuePriority(IssuePriority::urgent));
    EXPECT_EQ(listed("i1")->issue.statusId, "s-zebra");
    EXPECT_EQ(badToasts(), 0);
}

TEST_F(IssueMenusTest, AFailedWritePutsTheListBackAndShowsOneToast) {
    listItems = {item("i1", "s-apple", OrvanePriority::high, QString("u3"))};
    signInToMenus();
    // Replaced only after sign-in. It never touches listItems, so the service's own value stays
    // high throughout.
    api->onUpdate = [](const QString&, const UpdateIssueInput&) -> Issue {
        throw test::serverError(500, "Boom");
    };
    // Set before the trigger, so the answer cannot arrive before the provisional value has been
    // checked.
    api->updateGate.hold = true;

    QMenu menu;
    IssueMenus::addPriorityEntries(&menu, app.get(), stores, "i1", OrvanePriority::high);
    entry(menu, "Low")->trigger();
    // Shown at once, before the service answers.
    EXPECT_EQ(listed("i1")->issue.priority, IssuePriority(IssuePriority::low));
    // Release only once the call is waiting at the gate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->updateGate.parked() == 1; }, 5000));
    api->updateGate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return badToasts() > 0; }, 5000));
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(badToasts(), 1);
    // The provisional low has been undone and the row is back at the value it had before the
    // choice.
    EXPECT_EQ(listed("i1")->issue.priority, IssuePriority(IssuePriority::high));
}

// The menu draws each status as the page does: the same glyph, in the status's own colour, so
// two started statuses differ and a Todo in a dark appearance is as visible as on the page.
TEST_F(IssueMenusTest, StatusEntriesShowThePagesGlyphInTheStatusColour) {
    WorkspaceMeta meta = menuDirectory();
    meta.statuses[0].color = QString("#d97706"); // Zebra, started
    // Same type and position as Zebra, so the colour is all that can tell their glyphs apart.
    WorkflowStatus review = status("s-review", "Review", "started", 1);
    review.color = QString("#22c55e");
    meta.statuses.append(review);
    signInToMenus(meta);

    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        // Comes before the menu is built and before statusTypeColor is asked, so both sides of
        // each comparison are drawn under the same theme.
        OrvaneAppearance::instance().setTheme(theme);
        QMenu menu;
        IssueMenus::addStatusEntries(&menu, app.get(), stores, "i1", "t1", "s-zebra");
        const int size = IssueMenus::statusGlyphSize();
        // Converted to the format that drawn() uses, so the images compare pixel by pixel. A
        // missing entry gives a null image, which matches no drawn glyph.
        const auto shown = [&](const QString& name) {
            QAction* action = entry(menu, name);
            return action ? action->icon()
                                .pixmap(QSize(size, size))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          : QImage();
        };
        const auto drawn = [&](OrvaneStatusType type, const QColor& color) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels; without the fill the comparison would depend on
            // leftover memory.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            StatusGlyph::paint(painter, QRectF(0, 0, size, size), type, color);
            return image;
        };
        EXPECT_EQ(shown("Zebra"), drawn(OrvaneStatusType::started, QColor("#d97706")));
        EXPECT_EQ(shown("Review"), drawn(OrvaneStatusType::started, QColor("#22c55e")));
        EXPECT_NE(shown("Zebra"), shown("Review"));
        // Without a colour of its own, a status takes its type's.
        EXPECT_EQ(shown("apple"),
                  drawn(OrvaneStatusType::unstarted, statusTypeColor(OrvaneStatusType::unstarted)));
        EXPECT_EQ(shown("Done"),
                  drawn(OrvaneStatusType::completed, statusTypeColor(OrvaneStatusType::completed)));
    }
    // The appearance is one shared instance, so a dark theme left here would carry over into later
    // tests. The checks above are EXPECTs, which go on after a failure, so this line is still
    // reached.
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

TEST_F(IssueMenusTest, StatusMenuShowsTheNameAndOffersTheTeamsStatuses) {
    signInToMenus();
    StatusMenu control(app.get(), stores,
                       StatusMenu::Fields{"i1", "t1", "s-apple", OrvaneStatusType::unstarted, "R&D review",
                                          QString("#ff0000"), true});
    // Assistive text has no mnemonics, so the ampersand stays single here while the button doubles
    // it.
    EXPECT_EQ(control.accessibleName(), "Status: R&D review");
    EXPECT_EQ(control.button()->text(), "R&&D review"); // shown as is, not as a mnemonic
    // Follows from the last field, true; the setFields call below passes false and the button is
    // enabled again.
    EXPECT_FALSE(control.button()->isEnabled());
    EXPECT_TRUE(control.menu()->actions().isEmpty()); // made when it opens
    // popup() returns at once, unlike exec(), and showing the menu is what fills it.
    control.menu()->popup(QPoint(0, 0));
    // Five entries need more than 40 pixels, so the menu has to be sized for the entries added
    // while it was opening and not for the empty menu it was before.
    EXPECT_GT(control.menu()->height(), control.menu()->actions().size() * 8);
    control.menu()->hide();
    EXPECT_EQ(texts(*control.menu()), QStringList({"Shared", "apple", "Zebra", "Odd", "Done"}));
    EXPECT_EQ(checked(*control.menu()), QStringList({"apple"}));

    // Another status shown by the same control: its name, its state and the menu's check follow.
    control.setFields(
        StatusMenu::Fields{"i1", "t1", "s-done", OrvaneStatusType::completed, "Done", std::nullopt, false});
    EXPECT_EQ(control.accessibleName(), "Status: Done");
    EXPECT_EQ(control.button()->text(), "Done");
    EXPECT_TRUE(control.button()->isEnabled());
    // Opening again has to renew the entries; leftovers from the first opening would still have
    // "apple" checked.
    control.menu()->popup(QPoint(0, 0));
    control.menu()->hide();
    EXPECT_EQ(checked(*control.menu()), QStringList({"Done"}));

    StatusLabel label(OrvaneStatusType::completed, "Done", std::nullopt);
    EXPECT_EQ(label.accessibleName(), "Status: Done");
    // Both the accessible name and the visible text have to follow the change.
    label.setStatus(OrvaneStatusType::started, "Zebra", QString("#d97706"));
    EXPECT_EQ(label.accessibleName(), "Status: Zebra");
    EXPECT_EQ(label.findChild<QLabel*>()->text(), "Zebra");
}

TEST_F(IssueMenusTest, ContextMenuTakesTheIssueListsValuesThenMyWork) {
    // i1 has different values in the two lists, so the checked entries reveal which list was used;
    // i2 is only in My Work.
    listItems = {item("i1", "s-zebra", OrvanePriority::urgent, std::nullopt)};
    workItems = {item("i1", "s-apple", OrvanePriority::low, QString("u1")),
                 item("i2", "s-done", OrvanePriority::medium, QString("u3"))};
    signInToMenus();
    MacRouter router;

    QMenu unknown;
    // An id in neither list has no values to check or change, so only "Open" is offered.
    IssueMenus::addContextActions(&unknown, app.get(), &router, stores, "i-missing");
    EXPECT_EQ(texts(unknown), QStringList({"Open"}));
    entry(unknown, "Open")->trigger();
    const QList<ContentSelection> opened{ContentSelection::of(ContentSelection::Kind::issue, "i-missing")};
    EXPECT_EQ(router.path(), opened);
    entry(unknown, "Open")->trigger(); // already on top: nothing changes
    EXPECT_EQ(router.path(), opened);

    const auto submenu = [](const QMenu& menu, const QString& title) -> const QMenu& {
        QAction* action = entry(menu, title);
        EXPECT_TRUE(action && action->menu());
        return *action->menu();
    };
    QMenu both;
    IssueMenus::addContextActions(&both, app.get(), &router, stores, "i1");
    EXPECT_EQ(texts(both), QStringList({"Open", "--", "Status", "Priority", "Assignee", "--",
                                        "Copy Identifier", "Archive"}));
    // The issue list wins for i1. My Work's copy would have given apple, Low and rowan.
    EXPECT_EQ(checked(submenu(both, "Status")), QStringList({"Zebra"}));
    EXPECT_EQ(checked(submenu(both, "Priority")), QStringList({"Urgent"}));
    EXPECT_EQ(checked(submenu(both, "Assignee")), QStringList({"Unassigned"}));

    QMenu workOnly;
    IssueMenus::addContextActions(&workOnly, app.get(), &router, stores, "i2");
    // i2 is not in the issue list, so its values come from My Work.
    EXPECT_EQ(checked(submenu(workOnly, "Status")), QStringList({"Done"}));
    EXPECT_EQ(checked(submenu(workOnly, "Priority")), QStringList({"Medium"}));
    EXPECT_EQ(checked(submenu(workOnly, "Assignee")), QStringList({"Casey"}));
    // Choices work for an issue known only from My Work, and the request carries that issue's id.
    entry(submenu(workOnly, "Priority"), "High")->trigger();
    ASSERT_FALSE(api->updates.isEmpty());
    EXPECT_EQ(api->updates.last().first, "i2");
    EXPECT_EQ(json(api->updates.last().second), R"({"priority":"high"})");
}

TEST_F(IssueMenusTest, CopyIdentifierReplacesTheClipboardAndArchiveRemovesTheRow) {
    // The second row shows that archiving takes away only the issue it was chosen for.
    listItems = {item("i1", "s-apple", OrvanePriority::high, std::nullopt),
                 item("i2", "s-apple", OrvanePriority::high, std::nullopt)};
    signInToMenus();
    MacRouter router;
    QMenu menu;
    IssueMenus::addContextActions(&menu, app.get(), &router, stores, "i1");

    // Puts an image and HTML on the clipboard first, so the checks below show that copying
    // replaces everything and does not just add text. The clipboard takes ownership in
    // setMimeData, so this is not deleted here.
    auto* previous = new QMimeData;
    previous->setImageData(QImage(4, 4, QImage::Format_RGB32));
    previous->setHtml("<b>old</b>");
    QGuiApplication::clipboard()->setMimeData(previous);
    entry(menu, "Copy Identifier")->trigger();
    // Fetched after the copy, because the clipboard owns this object and replaces it when its
    // content changes.
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->text(), "ORVN-i1");
    EXPECT_FALSE(now->hasImage());
    EXPECT_FALSE(now->hasHtml());

    entry(menu, "Archive")->trigger();
    ASSERT_FALSE(api->updates.isEmpty());
    EXPECT_EQ(json(api->updates.last().second), R"({"archived":true})");
    // The row has to leave the store even though listItems still holds the issue, now with its
    // archive time set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listed("i1"); }, 5000));
    EXPECT_TRUE(listed("i2"));
    EXPECT_EQ(badToasts(), 0);
}

} // namespace orvane::ORVANE_TEST_FILE
