#include "agent/approvals/AgentApprovalsModel.h"
#include "app/agent/AgentDraftText.h"
#include "app/agent/LocalAgentActivityRow.h"
#include "app/agent/LocalAgentMenuBar.h"
#include "app/agent/LocalAgentMenuView.h"
#include "app/agent/LocalAgentReviewPresenter.h"
#include "app/agent/LocalAgentReviewSheet.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/app/agent/LocalAgentFixture.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using State = LocalAgentState;
using Pause = LocalAgentState::Pause;
using Menu = LocalAgentMenuView;
using Entry = AgentActivityEntry;
using test::AgentApp;

namespace {

QList<QWidget*> shownNamed(const QWidget& panel, const QString& name) {
    QCoreApplication::processEvents();
    QList<QWidget*> found;
    for (QWidget* widget : panel.findChildren<QWidget*>(name)) {
        if (widget->isVisibleTo(&panel))
            found << widget;
    }
    return found;
}

QString shown(const QWidget& panel, const QString& name) {
    const QList<QWidget*> found = shownNamed(panel, name);
    const auto* label = found.isEmpty() ? nullptr : qobject_cast<QLabel*>(found.first());
    return label ? label->text() : QString();
}

QPushButton* button(const QWidget& panel, const QString& name, int index = 0) {
    const QList<QWidget*> found = shownNamed(panel, name);
    return found.size() > index ? qobject_cast<QPushButton*>(found[index]) : nullptr;
}

QStringList rowIds(const QWidget& panel) {
    QStringList ids;
    for (QWidget* widget : shownNamed(panel, u"activityRow"_s))
        ids << static_cast<LocalAgentActivityRow*>(widget)->entry().id;
    return ids;
}

QList<Entry> entries(int count, Entry::Kind kind = Entry::Kind::received) {
    QList<Entry> made;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
    for (int i = 1; i <= count; ++i)
        made << test::activityEntry(QString::number(i), kind, start.addSecs(i));
    return made;
}

QByteArray conversation(const QString& id, const char* structured = nullptr) {
    return QStringLiteral(
               R"({"id":"%1","sequence":3,"state":"open","profileName":"Quotes","requestId":"r-%1",
        "submission":{"buyer":{"name":"Dana"}},"messages":[{"id":"b-%1","senderRole":"buyer","state":"visible","message":"Hi"},
        {"id":"d-%1","clientMessageId":"k-%1","senderRole":"business","state":"draft","message":"Our reply"%2}]})")
        .arg(id, structured ? QString::fromUtf8(structured) : QString())
        .toUtf8();
}

} // namespace

TEST(LocalAgentMenuView, StateCommandsSubtitlesAndPlacement) {
    struct Case {
        State state;
        std::optional<QString> command;
    };
    const std::optional<QString> none;
    const std::vector<Case> cases{
        {State::paused(Pause::signedOut), u"Sign in to Orvane…"_s},
        {State::paused(Pause::offline), u"Resume"_s},
        {State::paused(Pause::user), u"Resume"_s},
        {State::idle(), u"Resume"_s},
        {State::connecting(), u"Pause"_s},
        {State::listening(), u"Pause"_s},
        {State::handling(), u"Pause"_s},
        {State::needsAttention(u"x"_s), none},
        {State::authorizing(), none},
        {State::disconnected(), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Menu::stateCommand(c.state), c.command) << c.state.title().toStdString();

    const QUrl server(u"https://app.orvane.example/"_s);
    EXPECT_EQ(Menu::subtitle(true, server, u"Acme"_s), u"Demo workspace · nothing leaves this computer"_s);
    EXPECT_EQ(Menu::subtitle(false, server, u"Acme"_s), u"Acme on app.orvane.example"_s);
    EXPECT_EQ(Menu::subtitle(false, server, std::nullopt), u"app.orvane.example"_s);
    EXPECT_EQ(Menu::subtitle(false, QUrl(u"unix:/run/orvane.sock"_s), std::nullopt),
              u"unix:/run/orvane.sock"_s);

    // Kept on screen: a click near the bottom right corner opens the panel above and left of it.
    const QRect screen(0, 0, 1280, 800);
    EXPECT_EQ(Menu::placement({100, 30}, {380, 500}, screen), QPoint(100, 30));
    EXPECT_EQ(Menu::placement({1270, 790}, {380, 500}, screen), QPoint(890, 290));
    EXPECT_EQ(Menu::placement({1270, 10}, {380, 900}, screen), QPoint(890, 0));
}

TEST(LocalAgentMenuView, TheFiveNewestEntriesNewestFirst) {
    AgentApp rig;
    rig.connect();
    Menu panel(*rig.app);
    panel.show();
    EXPECT_EQ(shown(panel, u"noActivity"_s),
              u"Nothing yet. New inquiries on the forms this computer monitors appear here."_s);
    EXPECT_EQ(shownNamed(panel, u"divider"_s).size(), 2);
    EXPECT_TRUE(shownNamed(panel, u"draftsSection"_s).isEmpty());

    rig.addActivity(entries(5));
    EXPECT_EQ(rowIds(panel), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    rig.addActivity(entries(7).mid(5));
    EXPECT_EQ(rowIds(panel), (QStringList{u"7"_s, u"6"_s, u"5"_s, u"4"_s, u"3"_s}));
    EXPECT_TRUE(shown(panel, u"noActivity"_s).isEmpty());
    EXPECT_EQ(Menu::recentActivity(nullptr), QList<Entry>{});

    // Paused actions add their line to the header; other attentions do not.
    rig.apply(AgentResponderEvent::notice(AgentAttention::inboxDisabled()));
    EXPECT_TRUE(shown(panel, u"actionsPaused"_s).isEmpty());
    const AgentAttention paused = AgentAttention::actionsPaused(u"Three writes failed in a row."_s);
    rig.apply(AgentResponderEvent::notice(paused));
    EXPECT_EQ(shown(panel, u"actionsPaused"_s), paused.message());

    // AI is off: the state needs attention and offers no command; the two others stay.
    EXPECT_EQ(shown(panel, u"attentionMessage"_s), rig.agent->state().text());
    EXPECT_EQ(button(panel, u"stateCommand"_s), nullptr);
    EXPECT_EQ(shown(panel, u"subtitle"_s), u"Acme on 127.0.0.1"_s);
    button(panel, u"agentSettings"_s)->click();
    EXPECT_EQ(rig.app->pendingShellAction(), ShellAction::settingsPage(SettingsTab::agent));
    EXPECT_EQ(rig.mainWindowOpened, 1);
    EXPECT_FALSE(panel.isVisible());
}

TEST(LocalAgentMenuView, LinksOpenTheWebOutsideDemoModeOnly) {
    for (const bool demo : {false, true}) {
        AgentApp rig;
        AgentApp::Snapshot snapshot = AgentApp::signedIn();
        snapshot.isDemo = demo;
        rig.connect(snapshot);
        Entry entry = test::activityEntry(u"l"_s, Entry::Kind::leadCaptured);
        entry.links = QList<AgentActivityLink>{{u"Deal"_s, u"/deals/7"_s}};
        rig.addActivity({entry});
        Menu panel(*rig.app);
        panel.show();
        QPushButton* link = button(panel, u"activityLink"_s);
        if (demo) {
            EXPECT_EQ(link, nullptr);
            EXPECT_EQ(shown(panel, u"subtitle"_s), u"Demo workspace · nothing leaves this computer"_s);
            continue;
        }
        ASSERT_NE(link, nullptr);
        link->click();
        ASSERT_EQ(rig.opened.size(), 1);
        EXPECT_EQ(rig.opened.first().path(), u"/deals/7"_s);
        EXPECT_FALSE(panel.isVisible());
    }
}

// Each showing reads the drafts waiting; a busy draft can only be reviewed, and one that must
// be decided on the web cannot be approved here.
TEST(LocalAgentMenuView, DraftsWaitingForApproval) {
    test::TestHttpServer server;
    auto hold = std::make_shared<test::AnswerHold>();
    int approveReads = 0;
    server.setHandler([&](const test::RecordedRequest& request) {
        if (request.path() == u"/api/agent-inbox/conversations/c-1"_s) {
            test::ScriptedResponse response = test::ScriptedResponse::json(200, conversation(u"c-1"_s));
            // The second read is the approval's own check: it waits.
            if (++approveReads > 1)
                response.hold = hold;
            return response;
        }
        if (request.path() == u"/api/agent-inbox/conversations/c-2"_s)
            return test::ScriptedResponse::json(
                200, conversation(u"c-2"_s, R"(,"structuredResponse":{"outcome":"handoff"})"));
        return test::ScriptedResponse::json(404, R"({"error":{"code":"NOT_FOUND","message":"Not found"}})");
    });
    AgentApp rig;
    rig.connect();
    rig.agent->approvals()->setSource(test::loopbackClient(server));
    rig.addActivity({test::activityEntry(u"1"_s, Entry::Kind::draftAwaitingApproval),
                     test::activityEntry(u"2"_s, Entry::Kind::draftAwaitingApproval)});
    Menu panel(*rig.app);
    panel.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownNamed(panel, u"draftBlock"_s).size() == 2; }, 3000));
    EXPECT_EQ(shown(panel, u"draftsTitle"_s), u"Waiting for your approval"_s);
    EXPECT_EQ(shownNamed(panel, u"divider"_s).size(), 3);
    const auto drafts = panel.findChildren<AgentDraftText*>();
    ASSERT_FALSE(drafts.isEmpty());
    EXPECT_LE(drafts.first()->textArea()->maximumHeight(), Menu::draftTextHeight);

    // Pending keeps the newest first: c-2, then c-1.
    ASSERT_EQ(rig.agent->approvals()->pending().size(), 2);
    ASSERT_EQ(rig.agent->approvals()->pending()[0].conversationId, u"c-2"_s);
    EXPECT_FALSE(button(panel, u"approve"_s, 0)->isEnabled());
    EXPECT_TRUE(button(panel, u"reject"_s, 0)->isEnabled());
    EXPECT_TRUE(button(panel, u"review"_s, 0)->isEnabled());

    button(panel, u"approve"_s, 1)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.agent->approvals()->busy().contains(u"c-1"_s); }, 2000));
    EXPECT_FALSE(button(panel, u"approve"_s, 1)->isEnabled());
    EXPECT_FALSE(button(panel, u"reject"_s, 1)->isEnabled());
    EXPECT_TRUE(button(panel, u"review"_s, 1)->isEnabled());
    EXPECT_TRUE(panel.isVisible());

    button(panel, u"review"_s, 1)->click();
    EXPECT_EQ(rig.agent->approvals()->sheet(), (AgentApprovalsModel::Sheet{u"c-1"_s, u"r-c-1"_s}));
    EXPECT_EQ(rig.mainWindowOpened, 1);
    EXPECT_FALSE(panel.isVisible());
    hold->release();
}

// A refresh that cannot go on shows its notice under the section's title, with no drafts.
TEST(LocalAgentMenuView, AMenuNoticeWithoutDrafts) {
    test::TestHttpServer server;
    server.setHandler([&](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(
            401, R"({"error":{"code":"UNAUTHORIZED","message":"Sign in again."}})");
    });
    AgentApp rig;
    rig.connect();
    rig.agent->approvals()->setSource(test::loopbackClient(server));
    rig.addActivity({test::activityEntry(u"1"_s, Entry::Kind::draftAwaitingApproval)});
    Menu panel(*rig.app);
    panel.show();
    // The panel redraws on the turn after the model changes, and the refreshes may change it more
    // than once: a redraw's new rows show a turn later still. So all of it is looked at at once.
    const auto noticeAlone = [&] {
        const std::optional<QString> notice = rig.agent->approvals()->menuNotice();
        return notice && shown(panel, u"draftsTitle"_s) == u"Waiting for your approval"_s &&
               shown(panel, u"menuNotice"_s) == *notice && shownNamed(panel, u"draftBlock"_s).isEmpty();
    };
    EXPECT_TRUE(QTest::qWaitFor(noticeAlone, 3000))
        << "title \"" << shown(panel, u"draftsTitle"_s).toStdString() << "\", notice \""
        << shown(panel, u"menuNotice"_s).toStdString() << "\"";
}

// After a sign-out the parked agent keeps its state line and its way back in, but shows
// nothing of its owner's activity or drafts until the owner signs in again.
TEST(LocalAgentMenuView, AParkedAgentShowsNoActivityOrDraftsOfThePersonWhoLeft) {
    test::TestHttpServer server;
    server.setHandler([&](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(200, conversation(u"c-1"_s));
    });
    AgentApp rig;
    rig.connect();
    rig.agent->approvals()->setSource(test::loopbackClient(server));
    rig.addActivity({test::activityEntry(u"1"_s, Entry::Kind::draftAwaitingApproval)});
    Menu panel(*rig.app);
    panel.show();
    // The drafts and the activity rows are laid out by one redraw, but the refreshes may redraw
    // the panel again, and new rows show a turn after they are added: both are looked at at once.
    const auto draftAndRowShown = [&] {
        return !shownNamed(panel, u"draftBlock"_s).isEmpty() && rowIds(panel) == QStringList{u"1"_s};
    };
    ASSERT_TRUE(QTest::qWaitFor(draftAndRowShown, 3000)) << rowIds(panel).join(u',').toStdString();

    rig.bind(AgentApp::signedOut(LocalAgentOwnership::SessionEnd::revoked));
    ASSERT_EQ(rig.agent->state(), State::paused(Pause::signedOut));
    ASSERT_FALSE(rig.store()->activity().isEmpty());
    EXPECT_EQ(shown(panel, u"stateTitle"_s), u"Paused: signed out of Orvane"_s);
    EXPECT_EQ(
        shown(panel, u"signedOutNotice"_s),
        u"Signed out of Orvane: the agent is paused. Inquiries wait in Orvane for up to 7 days. Sign in to "
        u"resume."_s);
    EXPECT_TRUE(rowIds(panel).isEmpty());
    EXPECT_TRUE(shownNamed(panel, u"draftsSection"_s).isEmpty());
    EXPECT_TRUE(shown(panel, u"noActivity"_s).isEmpty());
    ASSERT_NE(button(panel, u"stateCommand"_s), nullptr);
    EXPECT_EQ(button(panel, u"stateCommand"_s)->text(), u"Sign in to Orvane…"_s);

    // The owner is back: the activity shows again.
    rig.bind(AgentApp::signedIn());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowIds(panel) == QStringList{u"1"_s}; }, 3000))
        << rowIds(panel).join(u',').toStdString();

    button(panel, u"openOrvane"_s)->click();
    EXPECT_EQ(rig.mainWindowOpened, 1);
    EXPECT_FALSE(panel.isVisible());
}

// Drawn again after Pause or Resume (any change of the models), the panel keeps the height of
// what it shows instead of shrinking to a strip; it ends with the application's Quit.
TEST(LocalAgentMenuView, KeepsItsHeightWhenDrawnAgainAndEndsWithQuit) {
    AgentApp rig;
    rig.connect(AgentApp::signedIn());
    rig.addActivity(entries(3));
    int quits = 0;
    rig.app->quit = [&quits] { ++quits; };
    Menu panel(*rig.app);
    panel.popUp(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    const int height = panel.height();
    EXPECT_GT(height, 200);
    for (int round = 0; round < 2; ++round) {
        panel.render();
        QCoreApplication::processEvents();
        EXPECT_EQ(panel.height(), height) << round;
    }
    QPushButton* quit = button(panel, u"quitOrvane"_s);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), u"Quit Orvane"_s);
    quit->click();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(panel.isVisible());
}

// The panel's separators are hairlines and a hairline frames the panel, in both appearances.
TEST(LocalAgentMenuView, HairlineSeparatorsAndFrame) {
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    AgentApp rig;
    rig.connect(AgentApp::signedIn());
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        const std::string name = toWire(theme).toStdString();
        Menu panel(*rig.app);
        panel.popUp(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QCoreApplication::processEvents();
        const QImage image = panel.grab().toImage();
        // A light rule on the panel's background, never a heavy dark one.
        const auto hairline = [](QColor pixel) {
            const QColor window = OrvaneColor::windowBackground();
            const int away =
                std::max({std::abs(pixel.red() - window.red()), std::abs(pixel.green() - window.green()),
                          std::abs(pixel.blue() - window.blue())});
            return away >= 4 && away <= 60;
        };
        const QList<QWidget*> dividers = shownNamed(panel, u"divider"_s);
        ASSERT_FALSE(dividers.isEmpty());
        for (QWidget* divider : dividers) {
            const QPoint middle = divider->mapTo(&panel, divider->rect().center());
            EXPECT_TRUE(hairline(image.pixelColor(middle)))
                << name << " " << image.pixelColor(middle).name().toStdString();
        }
        for (const QPoint edge :
             {QPoint(0, image.height() / 2), QPoint(image.width() - 1, image.height() / 2),
              QPoint(image.width() / 2, 0), QPoint(image.width() / 2, image.height() - 1)})
            EXPECT_TRUE(hairline(image.pixelColor(edge)))
                << name << " " << image.pixelColor(edge).name().toStdString();
    }
}

TEST(LocalAgentMenuBar, TheIconIsThereOnlyWhenWantedConnectedAndTheDesktopHasATray) {
    AgentApp rig;
    LocalAgentMenuBar absent(*rig.app);
    rig.connect();
    // Offscreen there is no tray host: nothing is added.
    absent.update();
    EXPECT_FALSE(absent.isPresent());

    LocalAgentMenuBar tray(*rig.app);
    QList<bool> presence;
    QObject::connect(&tray, &LocalAgentMenuBar::presenceChanged, [&](bool present) { presence << present; });
    tray.trayAvailable = [] { return true; };
    tray.update();
    ASSERT_TRUE(tray.isPresent());
    EXPECT_EQ(tray.trayIcon()->toolTip(), u"Orvane local agent: Needs your attention"_s);
    EXPECT_EQ(LocalAgentMenuBar::label(State::listening()), u"Orvane local agent: Listening for inquiries"_s);

    rig.agent->settings()->setShowMenuBar(false);
    EXPECT_FALSE(tray.isPresent());
    rig.agent->settings()->setShowMenuBar(true);
    EXPECT_TRUE(tray.isPresent());

    // Parked after a sign-out it stays; another person signing in removes it.
    rig.bind(AgentApp::signedOut(LocalAgentOwnership::SessionEnd::revoked));
    EXPECT_TRUE(tray.isPresent());
    EXPECT_EQ(tray.trayIcon()->toolTip(), u"Orvane local agent: Paused: signed out of Orvane"_s);
    tray.openPanel(QPoint(20, 20));
    ASSERT_NE(tray.panel(), nullptr);
    EXPECT_TRUE(tray.panel()->isVisible());
    rig.bind(AgentApp::signedIn(u"someone-else"_s));
    EXPECT_FALSE(tray.isPresent());
    EXPECT_FALSE(tray.panel()->isVisible());
    // Each coming and going is told once, so the application knows when it may run windowless.
    ASSERT_GE(presence.size(), 4);
    EXPECT_TRUE(presence.first());
    EXPECT_FALSE(presence.last());
    for (qsizetype i = 1; i < presence.size(); ++i)
        EXPECT_NE(presence[i], presence[i - 1]);
}

// Whether closing the last window leaves the application running: always while the icon leads
// back; without one (GNOME's default), exactly while the agent is asked to keep listening and is
// connected.
TEST(LocalAgentMenuBar, ClosingTheWindowQuitsOnlyWhenNothingIsLeftListening) {
    const struct {
        bool tray, keepListening, connected, keeps;
    } cases[] = {
        {true, true, true, true},    {true, false, true, true},    {true, true, false, true},
        {true, false, false, true},  {false, true, true, true},    {false, false, true, false},
        {false, true, false, false}, {false, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalAgentMenuBar::keepsRunningWithoutWindows(c.tray, c.keepListening, c.connected),
                  c.keeps)
            << c.tray << c.keepListening << c.connected;

    // The same decision on the application, where the desktop has no tray.
    AgentApp rig;
    LocalAgentMenuBar bar(*rig.app);
    bar.trayAvailable = [] { return false; };
    QList<bool> told;
    QObject::connect(&bar, &LocalAgentMenuBar::keepsRunningChanged, [&](bool keeps) { told << keeps; });
    rig.agent->settings()->setKeepListeningWhenClosed(true);
    bar.update();
    EXPECT_FALSE(bar.keepsRunningWithoutWindows()) << "not connected";
    rig.connect();
    ASSERT_TRUE(rig.store()->isConnected());
    EXPECT_FALSE(bar.isPresent());
    EXPECT_TRUE(bar.keepsRunningWithoutWindows());
    rig.agent->settings()->setKeepListeningWhenClosed(false);
    EXPECT_FALSE(bar.keepsRunningWithoutWindows());
    EXPECT_EQ(told, (QList<bool>{true, false}));
}

// "Review…" and a tapped notification lead to the review sheet over the main window.
TEST(LocalAgentReviewPresenter, ATargetShowsItsSheetAndAnotherTargetReplacesIt) {
    AgentApp rig;
    rig.connect();
    QWidget window;
    window.show();
    auto* presenter = new LocalAgentReviewPresenter(*rig.app, &window);
    EXPECT_EQ(presenter->sheet(), nullptr);
    AgentApprovalsModel* approvals = rig.agent->approvals();
    approvals->setSheet(AgentApprovalsModel::Sheet{u"c-1"_s, u"r-1"_s});
    ASSERT_NE(presenter->sheet(), nullptr);
    QPointer<LocalAgentReviewSheet> first = presenter->sheet();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->sheet().conversationId, u"c-1"_s);
    EXPECT_EQ(first->parentWidget(), &window);

    approvals->setSheet(AgentApprovalsModel::Sheet{u"c-2"_s, std::nullopt});
    ASSERT_NE(presenter->sheet(), nullptr);
    EXPECT_EQ(presenter->sheet()->sheet().conversationId, u"c-2"_s);
    EXPECT_TRUE(presenter->sheet()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }, 1000));
    EXPECT_EQ(approvals->sheet(), (AgentApprovalsModel::Sheet{u"c-2"_s, std::nullopt}));

    // Closing the sheet clears the target.
    presenter->sheet()->reject();
    EXPECT_FALSE(approvals->sheet());
}

} // namespace orvane::ORVANE_TEST_FILE
