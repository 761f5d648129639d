/*
 * Drives a MacRouter directly, with no window, and checks the state it keeps: the chosen sidebar
 * section, the path of opened content, and the palette, composer, assistant and inspector. Calls
 * such as select, push and open change that state, and the expectations read it back through
 * getters or count signals with QSignalSpy. Steps within a test build on one another, so their
 * order matters wherever a router is reused.
 */
#include "app/shell/MacRouter.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

const ServerEnvironment kServer = ServerEnvironment::custom(QUrl("https://work.example"));

ContentSelection issue(const QString& id) {
    return ContentSelection::of(C::issue, id);
}

} // namespace

TEST(MacRouter, PushPopAndReplaceTop) {
    MacRouter router;
    // A push equal to the top is dropped, so A twice gives one entry. Only the top is compared:
    // after project B, A is added again, making three.
    router.push(issue("A"));
    router.push(issue("A"));
    EXPECT_EQ(router.path().size(), 1);
    router.push(ContentSelection::of(C::project, "B"));
    router.push(issue("A"));
    EXPECT_EQ(router.path().size(), 3);

    MacRouter empty;
    QSignalSpy spy(&empty, &MacRouter::pathChanged);
    // With nothing on the path, neither call may announce a change. The real replacement that
    // follows acts as a push.
    empty.pop();
    empty.replaceTop(std::nullopt);
    EXPECT_EQ(spy.count(), 0);
    empty.replaceTop(issue("B"));
    EXPECT_EQ(empty.path(), (QList<ContentSelection>{issue("B")}));

    MacRouter two;
    two.push(issue("A"));
    two.push(issue("B"));
    two.replaceTop(issue("B"));
    EXPECT_EQ(two.path(), (QList<ContentSelection>{issue("A"), issue("B")}));
}

TEST(MacRouter, OpeningRecordsFollowsTheHomeSectionRule) {
    struct Case {
        SidebarItem start;
        OrvaneRoute route;
        SidebarItem expectedSidebar;
        int expectedPathSize;
    };
    const std::vector<Case> cases = {
        {SidebarItem::of(S::projects, QString("T")), OrvaneRoute::issue("I"),
         SidebarItem::of(S::projects, QString("T")), 2},
        {SidebarItem::of(S::initiatives), OrvaneRoute::issue("I"), SidebarItem::of(S::issues), 1},
        {SidebarItem::of(S::inbox), OrvaneRoute::issue("I"), SidebarItem::of(S::inbox), 2},
        {SidebarItem::of(S::companies), OrvaneRoute::contact("C"), SidebarItem::of(S::contacts), 1},
        {SidebarItem::of(S::pipeline), OrvaneRoute::deal("D"), SidebarItem::of(S::pipeline), 2},
    };
    for (const Case& c : cases) {
        MacRouter router;
        router.select(c.start);
        // Without this entry both outcomes would end with one item and the size could not tell
        // them apart.
        router.push(ContentSelection::of(C::project, "P")); // something already open
        router.open(c.route, kServer);
        EXPECT_EQ(router.sidebar(), c.expectedSidebar);
        EXPECT_EQ(router.path().size(), c.expectedPathSize);
        EXPECT_EQ(router.path().last(), *ContentSelection::fromRoute(c.route));
    }
}

TEST(MacRouter, AccountSearchAndWebRoutes) {
    MacRouter router;
    router.select(SidebarItem::of(S::pipeline));
    router.open(OrvaneRoute::account(), kServer);
    EXPECT_EQ(router.sidebar().kind, S::settings);
    EXPECT_EQ(router.settingsTab(), SettingsTab::account);
    // Opening settings leaves the section the person came from on record.
    EXPECT_EQ(router.lastSection().kind, S::pipeline);

    router.open(OrvaneRoute::search(), kServer);
    EXPECT_TRUE(router.paletteShown());
    EXPECT_EQ(router.paletteQuery(), "");
    router.open(OrvaneRoute::search(QString("roof")), kServer);
    EXPECT_EQ(router.paletteQuery(), "roof");

    QList<QUrl> opened;
    // Collects the addresses in a list, so the test can count what the router hands out. QUrl
    // lowercases scheme and host, so the capitalised address has the same host as kServer.
    router.openExternal = [&](const QUrl& url) { opened.append(url); };
    for (const char* address :
         {"https://work.example/settings", "HTTPS://WORK.example/x", "mailto:a@b.example",
          "https://evil.example/", "file:///etc/passwd", "javascript:alert(1)"})
        router.open(OrvaneRoute::web(QUrl(address)), kServer);
    EXPECT_EQ(opened.size(), 3);
}

TEST(MacRouter, PageKeysComposerAndInspector) {
    MacRouter router;
    QSignalSpy spy(&router, &MacRouter::pageKeyChanged);
    router.sendPageKey(PageKey::next);
    router.sendPageKey(PageKey::next);
    EXPECT_EQ(spy.count(), 2);
    // The serial rises with each send, so the same key pressed twice still counts as two changes.
    EXPECT_EQ(router.pageKey()->serial, 2u);
    EXPECT_EQ(pageKeyFromKey("T"), std::nullopt);
    EXPECT_EQ(pageKeyFromKey("k"), PageKey::previous);
    EXPECT_EQ(settingsTabFromWire("General"), std::nullopt);
    // Passing false leaves out the account tab; the list comparison also fixes the order.
    EXPECT_EQ(availableSettingsTabs(false),
              (QList<SettingsTab>{SettingsTab::general, SettingsTab::ai, SettingsTab::advanced}));

    router.openComposer(QString("Fix roof"));
    router.openComposer(); // shown: the seed stays
    EXPECT_EQ(router.composerSeedTitle(), "Fix roof");
    router.setComposerShown(false);
    router.openComposer(); // hidden: an old seed is dropped
    EXPECT_EQ(router.composerSeedTitle(), std::nullopt);

    router.push(issue("A"));
    EXPECT_TRUE(router.showsInspector());
    // The assistant takes the inspector's place. Toggling the inspector then closes the assistant
    // and brings the inspector back, rather than switching it off.
    router.setAssistantShown(true);
    EXPECT_FALSE(router.showsInspector());
    router.toggleInspector();
    EXPECT_FALSE(router.assistantShown());
    EXPECT_TRUE(router.inspectorShown());
    // Whether the inspector shows also depends on the top of the path: an issue has one, a cycle
    // does not.
    router.push(ContentSelection::of(C::cycle, "Y"));
    EXPECT_FALSE(router.showsInspector());

    router.select(SidebarItem::of(S::inbox));
    router.push(ContentSelection::of(C::triage, "I1"));
    EXPECT_EQ(router.triageIssueId(), "I1");
    // The triage id is read from the top entry, so an ordinary issue pushed over it clears the
    // answer.
    router.push(issue("I2"));
    EXPECT_EQ(router.triageIssueId(), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE
