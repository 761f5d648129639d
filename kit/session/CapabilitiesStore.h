#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>

#include "api/auth/HandoffRecords.h"
#include "api/auth/NativeAuthAPI.h"
#include "api/auth/SignUpRecords.h"
#include "api/core/ServerEnvironment.h"

#include <exception>
#include <memory>
#include <optional>
#include <QMap>
#include <QObject>
#include <QString>

namespace orvane {

// Where the last known sign-in methods of each server are kept between launches, keyed by
// environment id. The settings store implements it over its "cachedCapabilities" key.
class CapabilitiesCache {
public:
    virtual ~CapabilitiesCache() = default;
    virtual QMap<QString, OnboardingCapabilities> loadCachedCapabilities() const = 0;
    virtual void saveCachedCapabilities(const QMap<QString, OnboardingCapabilities>& records) = 0;
};

class InMemoryCapabilitiesCache : public CapabilitiesCache {
public:
    QMap<QString, OnboardingCapabilities> records;
    int saves = 0;

    QMap<QString, OnboardingCapabilities> loadCachedCapabilities() const override { return records; }
    void saveCachedCapabilities(const QMap<QString, OnboardingCapabilities>& next) override {
        records = next;
        ++saves;
    }
};

enum class NativeOnboardingAvailability { unknown, available, unavailable };

// The sign-in methods that both the server and this build offer. Main thread only.
class CapabilitiesStore : public QObject {
    Q_OBJECT
public:
    // Whether fetched answers are remembered for the environment. Offline preview stubs
    // answer for no real server, so their answers are shown but never written to the cache.
    enum class Caching { persist, previewOnly };

    CapabilitiesStore(std::shared_ptr<CapabilitiesCache> cache, const ServerEnvironment& environment,
                      std::shared_ptr<NativeAuthAPI> api, bool hasAppleEntitlement, bool hasAssociatedDomains,
                      Caching caching = Caching::persist, QObject* parent = nullptr);

    const std::optional<OnboardingCapabilities>& capabilities() const { return m_capabilities; }
    bool isRefreshing() const { return m_isRefreshing; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    NativeOnboardingAvailability nativeOnboarding() const { return m_nativeOnboarding; }
    const QString& environmentId() const { return m_environmentId; }
    bool webProvidersNeedApple() const { return m_webProvidersNeedApple; }
    void setWebProvidersNeedApple(bool value);

    void rebind(std::shared_ptr<NativeAuthAPI> api, const ServerEnvironment& environment,
                Caching caching = Caching::persist);
    // Never throws: a failure lands in lastError().
    QCoro::Task<void> refresh();

    // Shows a preview's capabilities without remembering them for the environment.
    void showPreviewCapabilities(const OnboardingCapabilities& capabilities);

    bool appleSignInAvailable() const;
    bool passkeysAvailable() const;
    bool isAvailable(WebSignInProvider provider) const;
    QList<WebSignInProvider> availableProviders() const;
    bool offersNativeOnboarding() const {
        return m_nativeOnboarding != NativeOnboardingAvailability::unavailable;
    }
    std::optional<QString> legalNotice() const;

    // A failed fetch that shows the server has no native onboarding at all.
    static bool isNativeOnboardingUnavailable(std::exception_ptr error);

Q_SIGNALS:
    void changed();

private:
    std::optional<OnboardingCapabilities> cachedRecord() const;
    void loadFromCache();
    void setCapabilities(std::optional<OnboardingCapabilities> value);
    void setRefreshing(bool value);
    void setLastError(std::optional<QString> value);
    void setNativeOnboarding(NativeOnboardingAvailability value);

    std::shared_ptr<CapabilitiesCache> m_cache;
    std::shared_ptr<NativeAuthAPI> m_api;
    QString m_environmentId;
    Caching m_caching;
    quint64 m_generation = 0;
    bool m_hasAppleEntitlement;
    bool m_hasAssociatedDomains;
    bool m_webProvidersNeedApple = false;
    std::optional<OnboardingCapabilities> m_capabilities;
    bool m_isRefreshing = false;
    std::optional<QString> m_lastError;
    NativeOnboardingAvailability m_nativeOnboarding = NativeOnboardingAvailability::unknown;
};

} // namespace orvane
