/*
 * Builds whole AppModel objects from hand-made parts and checks two things from outside: which
 * server a fresh start picks, and which toast a late write answer raises. The first test puts a
 * defaults suite and the build's information in and reads the environment id back. The second
 * emits the write signals itself, one after another, and reads the toast list straight afterwards.
 * Sessions are kept in memory, the disk cache sits in a temporary directory, and each suite has a
 * random name.
 */
#include "app/shell/AppModel.h"

#include "app/shell/ToastCenter.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

TEST(AppModel, OnlyABuildNamingStagingStartsOnStagingAndAChosenServerWins) {
    struct Case {
        const char* name;
        QVariantMap information;
        // nullopt stands for a start where nobody has picked a server; the build's information
        // decides only then.
        std::optional<QString> chosen;
        QString expected;
    };
    const QString staging = ServerEnvironment::staging().id;
    const QString production = ServerEnvironment::production().id;
    const QString local = ServerEnvironment::local().id;
    const QString key = "OrvaneDefaultServer";
    const Case cases[] = {
        {"a staging build", {{key, staging}}, std::nullopt, staging},
        {"a staging build with a server chosen", {{key, staging}}, local, local},
        {"production named", {{key, production}}, std::nullopt, production},
        {"an unknown word", {{key, "beta"}}, std::nullopt, production},
        {"not text", {{key, 1}}, std::nullopt, production},
        {"no such key", {}, std::nullopt, production},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The random name gives each row a suite of its own, so the local id stored by the second
        // row cannot turn up in the third.
        auto suite =
            std::make_shared<DefaultsSuite>("orvane.test.model" + QUuid::createUuid().toString(QUuid::Id128));
        // Stored before the app is built, because the id is read back right after construction,
        // with nothing in between to pick up a later change.
        if (c.chosen)
            suite->set("environmentId", *c.chosen);
        AppModel app(LaunchOptions{},
                     AppModel::Parts{nullptr, std::make_shared<DiskCache>(production, dir.path()),
                                     std::make_shared<InMemorySessionStorage>(), suite, c.information});
        EXPECT_EQ(app.settings()->environmentId(), c.expected);
        EXPECT_EQ(suite->contains("environmentId"), c.chosen.has_value()); // a default is never written
        DefaultsSuite::clearRegisteredDefaults(suite->name());
    }
}

// What the write roads tell of a write answered after its turn (the workspace's and the
// account's) is a toast whose tone says what became of it.
TEST(AppModel, AWriteAnsweredAfterItsTurnIsAToastOfItsOutcome) {
    QTemporaryDir dir;
    auto suite =
        std::make_shared<DefaultsSuite>("orvane.test.model" + QUuid::createUuid().toString(QUuid::Id128));
    AppModel app(LaunchOptions{},
                 AppModel::Parts{nullptr,
                                 std::make_shared<DiskCache>(ServerEnvironment::production().id, dir.path()),
                                 std::make_shared<InMemorySessionStorage>(), suite, std::nullopt});
    using Late = RecordWrites::LateOutcome;
    ASSERT_NE(app.services()->workspace(), nullptr);
    RecordWrites& workspace = RecordWrites::of(app.services()->workspace(), app.services());
    RecordWrites& account = app.services()->session()->writes();
    // No event loop runs between these emits and the reads below, so the toasts have to be added
    // inside the emit; a queued connection would leave the list empty.
    Q_EMIT workspace.answeredAfterItsTurn(Late::landed, "Change saved", "Saved in One.");
    Q_EMIT workspace.answeredAfterItsTurn(Late::failed, "Change not saved", "Not saved in One.");
    Q_EMIT account.answeredAfterItsTurn(Late::unconfirmed, "Change not confirmed", "Maybe.");
    const QList<ToastModel>& shown = app.toasts()->toasts();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0).tone, OrvaneTone::ok);
    EXPECT_EQ(shown.at(0).title, "Change saved");
    EXPECT_EQ(shown.at(0).body, QString("Saved in One."));
    EXPECT_EQ(shown.at(1).tone, OrvaneTone::bad);
    EXPECT_EQ(shown.at(2).tone, OrvaneTone::warn);
    EXPECT_EQ(shown.at(2).title, "Change not confirmed");
    DefaultsSuite::clearRegisteredDefaults(suite->name());
}

} // namespace orvane::ORVANE_TEST_FILE
