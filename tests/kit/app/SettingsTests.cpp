/*
 * Drives the settings over throwaway suites and looks at the results from several sides: the
 * getters, the raw suite, the file on disk and a second settings object on the same suite. The
 * early tests cover defaults, stored values that cannot be used, change signals and how the server
 * environment is resolved. The later ones cover the maps kept per workspace, account or server,
 * mainly that removing one entry leaves its near namesakes alone. A test keeps its own handle on
 * the suite when it has to plant a value or look beneath the settings.
 */
#include "kit/app/Settings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Each test gets a suite of its own, so nothing leaks between them.
std::shared_ptr<DefaultsSuite> freshSuite() {
    // Id128 gives bare hex digits without braces or hyphens, so the random part adds no
    // punctuation to the suite name.
    return std::make_shared<DefaultsSuite>("orvane.test.s" + QUuid::createUuid().toString(QUuid::Id128));
}

// The time is the same for each visit made here, so the order the recent list is expected to have
// must come from the order of recording, not from the timestamps.
RecentItem visit(const QString& issueId, const QString& title = "Title") {
    return RecentItem{OrvaneRoute::issue(issueId), title, std::nullopt,
                      QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc())};
}

// Opens the suite's storage again by name and parses the file itself, so a test sees the JSON
// kinds on disk and which keys are there at all. It uses EXPECT because ASSERT cannot return from
// a function that has a result; if the file does not open, the failure is recorded and the object
// comes back empty.
QJsonObject storedFile(const DefaultsSuite& suite) {
    auto settings = DefaultsSuite::open(suite.name());
    QFile file(settings->fileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST(Settings, FreshSuiteGivesTheDefaults) {
    Settings settings(freshSuite());
    EXPECT_EQ(settings.environment(), ServerEnvironment::production());
    EXPECT_EQ(settings.environmentId(), "production");
    EXPECT_EQ(settings.customServerURL(), std::nullopt);
    EXPECT_FALSE(settings.demoMode());
    EXPECT_FALSE(settings.coachMarkSeen());
    EXPECT_FALSE(settings.micExplainerSeen());
    EXPECT_EQ(settings.aiProvider(), AIProviderChoice::ollama); // no on-device model here
    EXPECT_EQ(settings.ollamaHost(), QUrl("http://localhost:11434"));
    EXPECT_EQ(settings.ollamaModel(), "qwen3:4b-instruct-2507-q4_K_M");
    EXPECT_EQ(settings.localServerHost(), QUrl("http://localhost:1234"));
    EXPECT_EQ(settings.localServerModel(), "");
    EXPECT_EQ(settings.localServerContextTokens(), std::nullopt);
    EXPECT_EQ(settings.appearance(), OrvaneTheme::system);
    EXPECT_TRUE(settings.selectedWorkspace().isEmpty());
    EXPECT_TRUE(settings.collapsedIssueGroups().isEmpty());
    EXPECT_TRUE(settings.recentItems().isEmpty());
    EXPECT_EQ(settings.onboardingDraft(), std::nullopt);
    // True because no model has been stored; choosing the same name explicitly turns it false, as
    // the write-through test shows.
    EXPECT_TRUE(settings.usesDefaultOllamaModel());
}

// What a stored value of the wrong kind or spelling reads as.
TEST(Settings, StoredValuesKeepTheirKindsAndBadOnesGiveDefaults) {
    // A raw value to plant under a key, and what the matching getter must then make of it.
    struct Case {
        const char* key;
        QVariant stored;
        std::function<void(const Settings&)> check;
    };
    // Enum names match by exact case, so "Dark" falls back to system while "dark" is taken. A
    // context size must be a positive number: 0, -1 and the string "4096" all read as absent, and
    // the number 4096 is kept. An unclosed bracket makes the address invalid, and recent items
    // must be bytes that decode to known routes.
    const std::vector<Case> cases = {
        {"aiProvider", "OpenAICompatible",
         [](const Settings& s) { EXPECT_EQ(s.aiProvider(), AIProviderChoice::ollama); }},
        {"aiProvider", "openAICompatible",
         [](const Settings& s) { EXPECT_EQ(s.aiProvider(), AIProviderChoice::openAICompatible); }},
        {"appearance", "Dark", [](const Settings& s) { EXPECT_EQ(s.appearance(), OrvaneTheme::system); }},
        {"appearance", "dark", [](const Settings& s) { EXPECT_EQ(s.appearance(), OrvaneTheme::dark); }},
        {"localServerContextTokens", 0,
         [](const Settings& s) { EXPECT_EQ(s.localServerContextTokens(), std::nullopt); }},
        {"localServerContextTokens", -1,
         [](const Settings& s) { EXPECT_EQ(s.localServerContextTokens(), std::nullopt); }},
        {"localServerContextTokens", "4096",
         [](const Settings& s) { EXPECT_EQ(s.localServerContextTokens(), std::nullopt); }},
        {"localServerContextTokens", 4096,
         [](const Settings& s) { EXPECT_EQ(s.localServerContextTokens(), 4096); }},
        {"ollamaHost", "",
         [](const Settings& s) { EXPECT_EQ(s.ollamaHost(), QUrl("http://localhost:11434")); }},
        {"customServerURL", "http://[bad",
         [](const Settings& s) { EXPECT_EQ(s.customServerURL(), std::nullopt); }},
        {"recentItems",
         QByteArray(R"({"w1":[{"route":{"nowhere":{}},"title":"x","visitedAt":"2026-01-01T00:00:00Z"}]})"),
         [](const Settings& s) { EXPECT_TRUE(s.recentItems().isEmpty()); }},
        {"recentItems", QString("not data"),
         [](const Settings& s) { EXPECT_TRUE(s.recentItems().isEmpty()); }},
        {"collapsedIssueGroups", QByteArray(R"(["b","a","b"])"),
         [](const Settings& s) {
             // The stored array names "b" twice; reading it into a set drops the repeat instead of
             // refusing the value.
             EXPECT_EQ(s.collapsedIssueGroups(), (QSet<QString>{"a", "b"}));
         }},
        {"demoMode", true, [](const Settings& s) { EXPECT_TRUE(s.demoMode()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto suite = freshSuite();
        // Planted before the settings object exists, as a value left by an earlier run would be.
        suite->set(c.key, c.stored);
        Settings settings(suite);
        c.check(settings);
    }
}

TEST(Settings, WritesThroughAndNotifiesOnlyOnChange) {
    auto suite = freshSuite();
    Settings settings(suite);
    QSignalSpy spy(&settings, &Settings::changed);

    settings.setLocalServerContextTokens(4096);
    settings.setLocalServerContextTokens(4096);
    // The second call stores the same number, so it sends no signal.
    EXPECT_EQ(spy.count(), 1);
    // Stored as a 64-bit integer whatever width the caller passed, so the kind stays the same from
    // one write to the next.
    EXPECT_EQ(suite->object("localServerContextTokens").typeId(), QMetaType::LongLong);

    // What counts is whether a value is stored, not whether it equals the default.
    settings.setOllamaModel(Settings::defaultOllamaModel); // the default, but now chosen
    EXPECT_FALSE(settings.usesDefaultOllamaModel());

    // A set has no dependable order, so the names are sorted on writing: z, a, m becomes
    // ["a","m","z"], and equal sets give equal bytes.
    settings.setCollapsedIssueGroups({"z", "a", "m"});
    settings.setCustomServerURL(QUrl("https://orvane.example"));
    settings.setCustomServerURL(std::nullopt);

    // A later launch reads the same values with the same kinds.
    const QJsonObject file = storedFile(*suite);
    EXPECT_TRUE(file.value("localServerContextTokens").isDouble());
    EXPECT_TRUE(file.value("ollamaModel").isString());
    // Setting the address to nothing removes its key; no null or empty string stays behind.
    EXPECT_FALSE(file.contains("customServerURL"));
    const QByteArray groups = *suite->data("collapsedIssueGroups");
    EXPECT_EQ(groups, R"(["a","m","z"])");
    Settings reopened(suite);
    EXPECT_EQ(reopened.localServerContextTokens(), 4096);
    EXPECT_EQ(reopened.collapsedIssueGroups(), (QSet<QString>{"a", "m", "z"}));
}

TEST(Settings, ZeroContextSizeIsWrittenButReadsBackAsAbsent) {
    auto suite = freshSuite();
    Settings settings(suite);
    // The setter does not filter: 0 reaches the suite as it is, and the getter is what turns a
    // size that is not positive into no value.
    settings.setLocalServerContextTokens(0);
    EXPECT_EQ(suite->object("localServerContextTokens"), QVariant(qint64(0)));
    EXPECT_EQ(Settings(suite).localServerContextTokens(), std::nullopt);
}

TEST(Settings, EnvironmentResolution) {
    auto suite = freshSuite();
    Settings settings(suite);
    settings.setEnvironmentId("custom:orvane.example:443");
    EXPECT_EQ(settings.environment(), ServerEnvironment::production()); // no custom address yet

    const auto custom = ServerEnvironment::custom(QUrl("https://work.example:8443"));
    // Choosing a custom environment stores its address along with its identifier, which is why the
    // address can still be read after the switch to staging below.
    settings.setEnvironment(custom);
    EXPECT_EQ(settings.environment(), custom);

    settings.setEnvironment(ServerEnvironment::staging());
    EXPECT_EQ(settings.environment(), ServerEnvironment::staging());
    EXPECT_EQ(settings.customServerURL(), QUrl("https://work.example:8443")); // kept for later

    // A custom identifier naming another host still resolves to the stored address.
    settings.setEnvironmentId("custom:other.example:443");
    // The identifier says other.example:443, yet the result is work.example:8443: the identifier
    // only selects the custom kind, and the host comes from the stored address.
    EXPECT_EQ(settings.environment(), custom);

    DefaultsSuite::registerDefault(suite->name(), "environmentId", "staging");
    auto fresh = freshSuite();
    // A registered default stands in for a key that was never stored, so this new suite resolves
    // to staging instead of the built-in production.
    DefaultsSuite::registerDefault(fresh->name(), "environmentId", "staging");
    EXPECT_EQ(Settings(fresh).environment(), ServerEnvironment::staging());
    // Registered defaults are held by suite name, apart from the suite object, so they are cleared
    // by name once the test is done with them.
    DefaultsSuite::clearRegisteredDefaults(fresh->name());
    DefaultsSuite::clearRegisteredDefaults(suite->name());
}

TEST(Settings, RecentPlacesAreCappedDeduplicatedAndPerWorkspace) {
    Settings settings(freshSuite());
    // 25 visits against a limit of 20: the newest comes first, so i24 leads, i5 is last, and i0 to
    // i4 have dropped off.
    for (int i = 0; i < 25; ++i)
        settings.recordVisit(visit(QString("i%1").arg(i)), "w1");
    settings.recordVisit(visit("other"), "w2");
    const auto list = settings.recentItems().value("w1");
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.first().route, OrvaneRoute::issue("i24"));
    EXPECT_EQ(list.last().route, OrvaneRoute::issue("i5"));

    // i10 is still in the list, so this visit replaces it: the old entry goes, the new title moves
    // to the front and the size stays 20.
    settings.recordVisit(visit("i10", "Renamed"), "w1");
    const auto after = settings.recentItems().value("w1");
    EXPECT_EQ(after.size(), 20);
    EXPECT_EQ(after.first().title, "Renamed");
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const RecentItem& item) { return item.route == OrvaneRoute::issue("i10"); }),
              1);
    EXPECT_EQ(settings.recentItems().value("w2").size(), 1);

    settings.clearRecentItems("w1");
    // Clearing removes the workspace's key from the map and does not leave an empty list under it.
    EXPECT_FALSE(settings.recentItems().contains("w1"));
}

TEST(Settings, ForgettingAnAccountKeepsOtherAccountsAndServers) {
    Settings settings(freshSuite());
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    // Mixed case on purpose: the account is forgotten below by its lower-case address, and this
    // scan time has to go with it.
    const InteractionScanScope ada{"production", "Ada@Example.com", "w1"};
    const InteractionScanScope adam{"production", "ada@example.com.au",
                                    "w1"}; // the prefix of another address
    const InteractionScanScope adaStaging{"staging", "ada@example.com", "w1"};
    for (const auto& scope : {ada, adam, adaStaging})
        settings.setLastInteractionScan(when, RecordedInteractionSource::gmail, scope);
    // The same address under two servers, the first in capitals, to show that the address folds
    // case while the server still separates the entries.
    settings.setSelectedWorkspace(QString("w1"), "production", "ADA@example.com");
    settings.setSelectedWorkspace(QString("w9"), "staging", "ada@example.com");
    settings.setAppleUserID("production", QString("apple-1"));
    settings.setAppleUserID("staging", QString("apple-2"));

    EXPECT_EQ(settings.selectedWorkspace("production", "ada@example.com"), "w1"); // e-mail case folds
    settings.forgetAccount("production", "ada@example.com");

    EXPECT_EQ(settings.selectedWorkspace("production", "ada@example.com"), std::nullopt);
    EXPECT_EQ(settings.selectedWorkspace("staging", "ada@example.com"), "w9");
    EXPECT_EQ(settings.lastInteractionScan(RecordedInteractionSource::gmail, ada), std::nullopt);
    EXPECT_EQ(settings.lastInteractionScan(RecordedInteractionSource::gmail, adam), when);
    EXPECT_EQ(settings.lastInteractionScan(RecordedInteractionSource::gmail, adaStaging), when);
    // Apple identifiers are kept per server without an address, so forgetting the account drops
    // the one for its server and leaves staging's.
    EXPECT_FALSE(settings.appleUserIDs().contains("production"));
    EXPECT_EQ(settings.appleUserIDs().value("staging"), "apple-2");
}

TEST(Settings, ForgettingAServerStopsAtTheSeparator) {
    Settings settings(freshSuite());
    // "custom:host:80" is also how "custom:host:8080" begins, so the match has to run up to the
    // separator after the identifier or the second server would lose its workspace.
    settings.setSelectedWorkspace(QString("w1"), "custom:host:80", "a@x.com");
    settings.setSelectedWorkspace(QString("w2"), "custom:host:8080", "a@x.com");
    settings.setCustomServerURL(QUrl("http://host"));
    settings.setTeamScopeEntry("w1", QString("t1"));
    settings.setOnboardingDraft(QByteArray("{}"));

    settings.forgetEnvironment("custom:host:80");
    EXPECT_EQ(settings.selectedWorkspace("custom:host:80", "a@x.com"), std::nullopt);
    EXPECT_EQ(settings.selectedWorkspace("custom:host:8080", "a@x.com"), "w2");
    // The custom address, the team scope and the onboarding draft were set without naming a
    // server, and they go with the forgotten one all the same.
    EXPECT_EQ(settings.customServerURL(), std::nullopt);
    EXPECT_TRUE(settings.teamScope().isEmpty());
    EXPECT_EQ(settings.onboardingDraft(), std::nullopt);
}

TEST(Settings, BlankComposerDraftsAreNeverKept) {
    Settings settings(freshSuite());
    ComposerDraft draft;
    draft.title = "   \n";
    draft.priority = IssuePriority::high;
    // The whitespace title and the priority leave the draft blank, so no entry is made for w1; the
    // label added next is enough to have it kept.
    settings.setComposerDraft("w1", draft);
    EXPECT_FALSE(settings.composerDrafts().contains("w1"));
    draft.labelNames = {"Permit"};
    settings.setComposerDraft("w1", draft);
    EXPECT_TRUE(settings.composerDrafts().contains("w1"));
}

// Unlike the context size setter, which stays silent when nothing changes, removing an absent map
// entry still signals, and the signal carries the name of the setting.
TEST(Settings, MapOperationsAlwaysNotify) {
    Settings settings(freshSuite());
    QSignalSpy spy(&settings, &Settings::changed);
    settings.setSelectedWorkspace(std::nullopt, "production", "a@x.com"); // nothing to remove
    // ASSERT, because the next line reads the first signal and needs one to be there.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "selectedWorkspace");
}

} // namespace orvane::ORVANE_TEST_FILE
