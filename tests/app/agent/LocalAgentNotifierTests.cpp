#include "app/agent/LocalAgentNotifier.h"
#include "app/agent/LocalAgentSettings.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LocalAgentNotificationTap.h"
#include "kit/platform/DesktopNotifications.h"
#include "tests/kit/platform/FakeNotificationServer.h"
#include "tests/kit/platform/PrivateBusFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// A fresh UUID in the name keeps each call's settings apart, so an "asked" flag left by an earlier
// run cannot satisfy the permission test.
std::shared_ptr<DefaultsSuite> freshSuite() {
    return std::make_shared<DefaultsSuite>("orvane.test.n" + QUuid::createUuid().toString(QUuid::Id128));
}

// Keeps the notifier's warnings while it lives.
class CapturedWarnings {
public:
    CapturedWarnings() {
        // The handler is a plain function pointer and its lambda cannot capture, so the lines live
        // in a static list. Clearing it here drops what an earlier instance kept; two instances
        // alive together would share one list.
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context,
                                               const QString& text) {
            // Messages of other categories are swallowed rather than passed on to the previous
            // handler.
            if (QLatin1StringView(context.category) == QLatin1StringView("orvane.app.agent.notifications"))
                s_lines << text;
        });
    }
    ~CapturedWarnings() { qInstallMessageHandler(m_previous); }
    static inline QStringList s_lines;

private:
    QtMessageHandler m_previous;
};

// Keeps what is posted, without a bus.
class RecordingNotifications : public DesktopNotifications {
public:
    QList<DesktopNotification> posted;
    // The failure callback is dropped, so a post through this class never reports an error.
    void post(const DesktopNotification& notification, OnFailure) override { posted << notification; }
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

} // namespace

TEST(LocalAgentNotifier, ThreadIdentifiers) {
    EXPECT_EQ(LocalAgentNotifier::threadIdentifier(std::nullopt), "orvane.local-agent.agent");
    // A null string is still a present optional, so a check for nullopt alone would not send it to
    // the shared "agent" thread.
    EXPECT_EQ(LocalAgentNotifier::threadIdentifier(QString()), "orvane.local-agent.agent");
    EXPECT_EQ(LocalAgentNotifier::threadIdentifier(QString("form-7")), "orvane.local-agent.form-7");
}

// One draft notification on a stand-in notification service: a new one with the draft's buttons,
// and a click on its body reaches the application's tap handler as a draft tap.
TEST(LocalAgentNotifier, ADraftIsShownAndItsClickReachesTheTapHandler) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    test::FakeNotificationServer server(bus.connect());
    ASSERT_TRUE(server.isRegistered());
    FreedesktopNotifications desktop(bus.connect());
    AppDelegate delegate(&desktop);
    QList<LocalAgentNotificationTap> taps;
    delegate.setOnNotificationTap([&](const LocalAgentNotificationTap& tap) { taps << tap; });
    LocalAgentNotifier notifier(&desktop);

    // Registration is lazy: construction leaves it off and the first post turns it on before
    // returning, which is why the check after the post needs no wait.
    EXPECT_FALSE(notifier.registered());
    notifier.post("Draft awaiting your approval", "The local agent drafted a reply on “Kitchen”.",
                  QString("form-1"), LocalAgentNotifier::draftCategory,
                  {{"environmentId", "production"}, {"requestId", "req-1"}, {"conversationId", "conv-1"}});
    EXPECT_TRUE(notifier.registered());
    // The post crosses the bus and arrives through the event loop. Asserting the count also guards
    // the at(0) that follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown().size() == 1; }, 5000));
    const auto& shown = server.shown().at(0);
    EXPECT_EQ(shown.summary, "Draft awaiting your approval");
    EXPECT_EQ(shown.body, "The local agent drafted a reply on “Kitchen”.");
    EXPECT_EQ(shown.replacesId, 0u); // never replaces an earlier one
    // Keys and labels alternate in one flat list: "default" with an empty label stands for the
    // body, then come two buttons.
    EXPECT_EQ(shown.actions, (QStringList{"default", "", "orvane.local-agent.review", "Review…",
                                          "orvane.local-agent.open-web", "Open on the web"}));

    server.click(shown.id, "default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return taps.size() == 1; }, 5000));
    // The click supplies only "default"; the category and the three ids come from the post, so
    // they must survive the round trip.
    EXPECT_EQ(taps[0],
              (LocalAgentNotificationTap{"default", QString("orvane.local-agent.draft"), QString("req-1"),
                                         QString("conv-1"), QString("production")}));
    const auto route = LocalAgentTapRoute::choose(taps[0], ServerEnvironment::production(), false);
    EXPECT_EQ(route.kind, LocalAgentTapRoute::Kind::draftReview);
    EXPECT_EQ(route.conversationId, "conv-1");
}

TEST(LocalAgentNotifier, EveryPostIsANewRequestOfItsCategory) {
    RecordingNotifications desktop;
    LocalAgentNotifier notifier(&desktop);
    notifier.post("Reply sent", "b", QString("form-1"), LocalAgentNotifier::replyCategory,
                  {{"environmentId", "staging"}});
    notifier.post("The local agent needs you", "b", std::nullopt, LocalAgentNotifier::attentionCategory,
                  {{"environmentId", "staging"}});
    ASSERT_EQ(notifier.posted().size(), 2);
    // The anchors allow nothing beyond the prefix and a lowercase, hyphenated UUID without braces.
    const QRegularExpression identifier(
        "^orvane\\.local-agent\\.[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
        "[0-9a-f]{12}$");
    for (const QString& id : notifier.posted())
        EXPECT_TRUE(identifier.match(id).hasMatch()) << id.toStdString();
    EXPECT_NE(notifier.posted()[0], notifier.posted()[1]);
    ASSERT_EQ(desktop.posted.size(), 2);
    EXPECT_TRUE(desktop.posted[0].actions.isEmpty());
    EXPECT_EQ(desktop.posted[0].category, "orvane.local-agent.reply");
    // Equality with the whole map shows that the notifier adds no keys of its own.
    EXPECT_EQ(desktop.posted[0].payload, (QVariantMap{{"environmentId", "staging"}}));
    EXPECT_EQ(desktop.posted[1].actions,
              (QList<DesktopNotification::Action>{{"orvane.local-agent.open-settings", "Open settings"}}));
}

// No prompt exists here: the request is recorded as asked, and a service that answers allows.
TEST(LocalAgentNotifier, PermissionFollowsTheNotificationService) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    FreedesktopNotifications desktop(bus.connect());
    LocalAgentNotifier notifier(&desktop);
    LocalAgentSettings settings(freshSuite());

    // No notification service is on the bus yet, which reads as denied.
    EXPECT_EQ(await(notifier.authorizationStatus()), LocalAgentNotifier::AuthorizationStatus::denied);
    // The answer is no, yet the settings must still record that the question was asked.
    EXPECT_FALSE(await(notifier.requestPermission(settings)));
    EXPECT_TRUE(settings.notificationsAsked());
    EXPECT_TRUE(notifier.registered());
    {
        CapturedWarnings warnings;
        // The post returns before its failure is known; the warning comes later, hence the wait.
        // The block's end restores the previous message handler.
        notifier.post("Reply sent", "b", std::nullopt, LocalAgentNotifier::replyCategory, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !CapturedWarnings::s_lines.isEmpty(); }, 5000));
        EXPECT_TRUE(CapturedWarnings::s_lines[0].startsWith("Local agent notification not posted: "))
            << CapturedWarnings::s_lines[0].toStdString();
    }

    test::FakeNotificationServer server(bus.connect());
    ASSERT_TRUE(server.isRegistered());
    // The same notifier now gives the other answer, so the earlier denial must not be cached.
    EXPECT_EQ(await(notifier.authorizationStatus()), LocalAgentNotifier::AuthorizationStatus::authorized);
    EXPECT_TRUE(await(notifier.requestPermission(settings)));
}

} // namespace orvane::ORVANE_TEST_FILE
