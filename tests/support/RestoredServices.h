#pragma once

#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/StoredSessionRecords.h"
#include "tests/support/Await.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace orvane::test {

// The app's services as the program builds them, for a person whose session was kept: a stored
// token for the service at `base`, settings of their own (named after `suite`), and a cache in
// `cacheDir`. Started; the caller waits for what its test needs (the stores, the workspace).
struct RestoredServices {
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
};

inline RestoredServices
restoredServices(const QUrl& base, const QString& suite, const QString& cacheDir,
                 const QDateTime& expiry = QDateTime::currentDateTimeUtc().addDays(30)) {
    const ServerEnvironment environment = ServerEnvironment::custom(base);
    RestoredServices made;
    made.settings = std::make_shared<Settings>(
        std::make_shared<DefaultsSuite>(suite + QUuid::createUuid().toString(QUuid::Id128)));
    made.settings->setEnvironment(environment);
    auto storage = std::make_shared<InMemorySessionStorage>();
    await(storage->save(StoredSession{"tok", expiry, environment.baseURL}, environment.id));
    made.services = std::make_unique<AppServices>(
        ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, made.settings,
        std::make_shared<DiskCache>(environment.id, cacheDir), storage, nullptr,
        std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>());
    await(made.services->start());
    return made;
}

} // namespace orvane::test
