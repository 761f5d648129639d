#include "app/shell/AppModel.h"

#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

TEST(AppModel, OnlyABuildNamingStagingStartsOnStagingAndAChosenServerWins) {
    struct Case {
        const char* name;
        QVariantMap information;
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
        auto suite =
            std::make_shared<DefaultsSuite>("orvane.test.model" + QUuid::createUuid().toString(QUuid::Id128));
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

} // namespace orvane::ORVANE_TEST_FILE
