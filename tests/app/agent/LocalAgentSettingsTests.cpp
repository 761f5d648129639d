/*
 * Pins down how LocalAgentSettings reads and writes a DefaultsSuite: four Boolean flags and a map
 * of owners kept as JSON bytes under one key. The tests put raw values into a suite, build the
 * settings on it, then check both the getters and the raw contents, so the stored format is fixed
 * as well as the behaviour. Loading happens during construction, so a stored value has to be in
 * place before the settings are made. Settings built on the same shared suite see what earlier
 * ones wrote.
 */
#include "app/agent/LocalAgentSettings.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using Owner = LocalAgentSettings::Owner;

namespace {

// Each test gets a suite of its own, so nothing leaks between them.
std::shared_ptr<DefaultsSuite> freshSuite() {
    // Id128 gives the UUID as 32 hex digits without braces or dashes. The shared pointer lets a
    // test keep its own handle on the suite that the settings use.
    return std::make_shared<DefaultsSuite>("orvane.test.a" + QUuid::createUuid().toString(QUuid::Id128));
}

// Reads the raw bytes instead of going through owners(), so the member names on disk are checked
// too. A missing key or unparsable bytes give an empty object, not a failure.
QJsonObject storedConnections(const DefaultsSuite& suite) {
    return QJsonDocument::fromJson(suite.data(LocalAgentSettings::connectionsKey).value_or(QByteArray()))
        .object();
}

} // namespace

TEST(LocalAgentSettings, FreshSuiteGivesTheDefaults) {
    LocalAgentSettings settings(freshSuite());
    EXPECT_TRUE(settings.keepListeningWhenClosed());
    EXPECT_TRUE(settings.showMenuBar());
    EXPECT_TRUE(settings.notify());
    EXPECT_FALSE(settings.notificationsAsked());
    EXPECT_TRUE(settings.owners().isEmpty());
}

// Only a stored Boolean counts; anything else reads as the key's default.
TEST(LocalAgentSettings, ABooleanKeyOfAnotherKindReadsAsItsDefault) {
    struct Case {
        QString key;
        QVariant stored;
        bool expected;
    };
    // Any key not named here falls through to notificationsAsked(), so a case for a new key needs
    // a branch of its own.
    const auto read = [](const LocalAgentSettings& s, const QString& key) {
        if (key == LocalAgentSettings::keepListeningWhenClosedKey)
            return s.keepListeningWhenClosed();
        if (key == LocalAgentSettings::showMenuBarKey)
            return s.showMenuBar();
        if (key == LocalAgentSettings::notifyKey)
            return s.notify();
        return s.notificationsAsked();
    };
    // The kind is checked before the value. The text "false" under localAgentNotify would convert
    // to false through QVariant::toBool, yet true is expected; likewise the number 1 under
    // localAgentNotificationsAsked would convert to true, yet false is expected.
    const std::vector<Case> cases = {
        {"localAgentNotify", QString("false"), true},
        {"localAgentNotify", false, false},
        {"localAgentNotify", 0, true},
        {"localAgentKeepListeningWhenClosed", QString("no"), true},
        {"localAgentKeepListeningWhenClosed", false, false},
        {"localAgentShowMenuBar", QByteArray("false"), true},
        {"localAgentShowMenuBar", false, false},
        {"localAgentNotificationsAsked", QString("true"), false},
        {"localAgentNotificationsAsked", 1, false},
        {"localAgentNotificationsAsked", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " = " + c.stored.toString().toStdString());
        auto suite = freshSuite();
        suite->set(c.key, c.stored);
        LocalAgentSettings settings(suite);
        EXPECT_EQ(read(settings, c.key), c.expected);
        EXPECT_EQ(suite->object(c.key), c.stored); // nothing is written back
    }
}

TEST(LocalAgentSettings, LoadingRemovesTheLegacyKeysAndNothingElse) {
    auto suite = freshSuite();
    suite->set("localAgentEnabled", true);
    suite->set("localAgentMonitoredProfiles", QByteArray(R"(["p1"])"));
    suite->set("localAgentNotify", false);
    suite->set("demoMode", true);
    LocalAgentSettings settings(suite);
    // No getter or setter has run yet, so the removal must come from the constructor.
    EXPECT_FALSE(suite->contains("localAgentEnabled"));
    EXPECT_FALSE(suite->contains("localAgentMonitoredProfiles"));
    EXPECT_EQ(suite->object("localAgentNotify"), false);
    EXPECT_EQ(suite->object("demoMode"), true);
}

TEST(LocalAgentSettings, WritesAtOnceAndNotifiesOnlyOnChange) {
    auto suite = freshSuite();
    LocalAgentSettings settings(suite);
    // Attached before the first setter, because a spy counts only what is emitted after it is
    // made.
    QSignalSpy spy(&settings, &LocalAgentSettings::changed);

    settings.setNotify(true); // the current value: written, nobody told
    EXPECT_EQ(spy.count(), 0);
    // The fresh suite had no such key, so finding true here proves that an unchanged value is
    // still written.
    EXPECT_EQ(suite->object("localAgentNotify"), true);
    settings.setNotify(false);
    settings.setKeepListeningWhenClosed(false);
    settings.setShowMenuBar(false);
    settings.setNotificationsAsked(true);
    // One signal for each of the four setters that changed a value; the earlier setNotify(true)
    // adds none.
    EXPECT_EQ(spy.count(), 4);

    const Owner ann{"u1", "w1", "Acme"};
    settings.setOwner(ann, "production");
    EXPECT_EQ(spy.count(), 5);
    settings.setOwners(settings.owners()); // the same map
    EXPECT_EQ(spy.count(), 5);

    // Built while the first settings object is still alive, so the values must already be in the
    // suite without waiting for its destruction.
    LocalAgentSettings reopened(suite);
    EXPECT_FALSE(reopened.notify());
    EXPECT_FALSE(reopened.keepListeningWhenClosed());
    EXPECT_FALSE(reopened.showMenuBar());
    EXPECT_TRUE(reopened.notificationsAsked());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(reopened.owners(), (QMap<QString, Owner>{{"production", ann}}));
}

TEST(LocalAgentSettings, RemovingAnAbsentOwnerStillRewritesTheMap) {
    auto suite = freshSuite();
    suite->set("localAgentConnections", QByteArray("not json")); // unreadable: empty map, bytes kept
    LocalAgentSettings settings(suite);
    EXPECT_TRUE(settings.owners().isEmpty());
    EXPECT_EQ(suite->data("localAgentConnections"), QByteArray("not json"));
    QSignalSpy spy(&settings, &LocalAgentSettings::changed);

    // nullopt means remove. The map is empty before and after, so nothing is signalled, but the
    // write still replaces the unreadable bytes with "{}".
    settings.setOwner(std::nullopt, "staging");
    EXPECT_TRUE(settings.owners().isEmpty());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(suite->data("localAgentConnections"), QByteArray("{}"));
}

TEST(LocalAgentSettings, OwnersAreStoredAsJsonData) {
    auto suite = freshSuite();
    LocalAgentSettings settings(suite);
    settings.setOwner(Owner{"u1", std::nullopt, std::nullopt}, "production");
    // The key holds colons and dots and must come back whole as a single member name.
    settings.setOwner(Owner{"u2", "w2", "Beta"}, "custom:orvane.example:443");
    // The kind matters for reading back: the same JSON stored as a QString loads as an empty map,
    // as ReadingStoredOwners shows.
    EXPECT_EQ(suite->object("localAgentConnections").typeId(), QMetaType::QByteArray);
    const QJsonObject stored = storedConnections(*suite);
    // An owner without workspace has the single member "userId".
    EXPECT_EQ(stored.value("production").toObject(), (QJsonObject{{"userId", "u1"}}));
    EXPECT_EQ(stored.value("custom:orvane.example:443").toObject(),
              (QJsonObject{{"userId", "u2"}, {"workspaceId", "w2"}, {"workspaceName", "Beta"}}));
    settings.setOwner(std::nullopt, "production");
    EXPECT_FALSE(storedConnections(*suite).contains("production"));
}

TEST(LocalAgentSettings, ReadingStoredOwners) {
    struct Case {
        const char* name;
        QVariant stored;
        QMap<QString, Owner> expected;
    };
    // Reading is all or nothing: in the third case "production" is valid with "u1", but "staging"
    // lacks its userId, so both are dropped. A null or absent workspace member costs only itself:
    // the first case keeps the name "Acme" with no workspace id.
    const std::vector<Case> cases = {
        {"null workspace",
         QByteArray(R"({"production":{"userId":"u1","workspaceId":null,"workspaceName":"Acme"}})"),
         {{"production", Owner{"u1", std::nullopt, "Acme"}}}},
        {"members in any order",
         QByteArray(
             R"({"staging":{"workspaceName":"B","workspaceId":"w","userId":"u"},"production":{"userId":"p"}})"),
         {{"staging", Owner{"u", "w", "B"}}, {"production", Owner{"p", std::nullopt, std::nullopt}}}},
        {"one owner without userId loses the map",
         QByteArray(R"({"production":{"userId":"u1"},"staging":{"workspaceId":"w"}})"),
         {}},
        {"a text, not data", QString(R"({"production":{"userId":"u1"}})"), {}},
        {"not an object", QByteArray(R"([{"userId":"u1"}])"), {}},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ does not stop the loop, so the trace is what ties a failure to its case.
        SCOPED_TRACE(c.name);
        auto suite = freshSuite();
        suite->set("localAgentConnections", c.stored);
        LocalAgentSettings settings(suite);
        EXPECT_EQ(settings.owners(), c.expected);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
