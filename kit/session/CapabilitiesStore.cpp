/*
 * Keeps the sign-in capabilities of one server environment and works out which methods can be
 * offered by joining the server's flags with the entitlements passed at construction. The state
 * starts from the cached record, is replaced by refresh() and starts over in rebind(), which moves
 * the store to another environment. A fetch suspends, so a generation number ties it to the
 * binding it began under. After construction, capabilities, availability, error and refresh flag
 * change through setters that emit changed() only when the value differs.
 */
#include "kit/session/CapabilitiesStore.h"

#include "api/core/APIError.h"

#include <QPointer>

namespace orvane {

CapabilitiesStore::CapabilitiesStore(std::shared_ptr<CapabilitiesCache> cache,
                                     const ServerEnvironment& environment, std::shared_ptr<NativeAuthAPI> api,
                                     bool hasAppleEntitlement, bool hasAssociatedDomains, Caching caching,
                                     QObject* parent)
    : QObject(parent)
    , m_cache(std::move(cache))
    , m_api(std::move(api))
    , m_environmentId(environment.id)
    , m_caching(caching)
    , m_hasAppleEntitlement(hasAppleEntitlement)
    , m_hasAssociatedDomains(hasAssociatedDomains) {
    // Fields are assigned directly here, so construction emits no changed(). A cached record
    // counts as proof of native onboarding until a refresh says otherwise; without one the answer
    // stays unknown, which offersNativeOnboarding() still treats as offered.
    m_capabilities = cachedRecord();
    m_nativeOnboarding =
        m_capabilities ? NativeOnboardingAvailability::available : NativeOnboardingAvailability::unknown;
}

std::optional<OnboardingCapabilities> CapabilitiesStore::cachedRecord() const {
    if (!m_cache)
        return std::nullopt;
    const auto records = m_cache->loadCachedCapabilities();
    const auto found = records.constFind(m_environmentId);
    if (found == records.constEnd())
        return std::nullopt;
    return *found;
}

void CapabilitiesStore::setWebProvidersNeedApple(bool value) {
    if (m_webProvidersNeedApple == value)
        return;
    m_webProvidersNeedApple = value;
    Q_EMIT changed();
}

void CapabilitiesStore::rebind(std::shared_ptr<NativeAuthAPI> api, const ServerEnvironment& environment,
                               Caching caching) {
    // The new binding is stored before any setter runs, so a listener woken by changed() already
    // reads the new environment id.
    m_api = std::move(api);
    m_environmentId = environment.id;
    m_caching = caching;
    // Disowns a fetch in flight: one begun at generation 0 resumes to find 1 and drops its result,
    // so one server's answer never lands under another's id.
    ++m_generation;
    // The disowned refresh returns without clearing this flag, and while it stayed set every later
    // refresh() would return at once.
    setRefreshing(false);
    loadFromCache();
    setLastError(std::nullopt);
}

void CapabilitiesStore::loadFromCache() {
    auto record = cachedRecord();
    // Taken before the record is moved away on the next line.
    const bool found = record.has_value();
    setCapabilities(std::move(record));
    setNativeOnboarding(found ? NativeOnboardingAvailability::available
                              : NativeOnboardingAvailability::unknown);
}

void CapabilitiesStore::showPreviewCapabilities(const OnboardingCapabilities& capabilities) {
    setCapabilities(capabilities);
    setNativeOnboarding(NativeOnboardingAvailability::available);
}

QCoro::Task<void> CapabilitiesStore::refresh() {
    if (!m_api || m_isRefreshing)
        co_return;
    // The store may be destroyed while the fetch is suspended; the guarded pointer reveals that
    // before any member is touched.
    QPointer<CapabilitiesStore> self(this);
    setRefreshing(true);
    const quint64 generation = m_generation;
    const QString environmentId = m_environmentId;
    const bool persist = m_caching == Caching::persist;
    auto api = m_api; // keeps the back end alive across a rebind
    std::optional<OnboardingCapabilities> answer;
    // Holds the exception beyond its handler, because it is needed twice below: for the error text
    // and to classify the failure.
    std::exception_ptr failure;
    try {
        answer = co_await api->fetchCapabilities();
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: m_generation may be read only once the store is known to exist. The
    // refresh flag is left alone, since rebind() cleared it and a newer refresh may have set it
    // again.
    if (!self || m_generation != generation)
        co_return;
    if (answer) {
        setCapabilities(answer);
        if (persist && m_cache) {
            // Saving replaces the whole map, so it is loaded first to keep the records of other
            // environments.
            auto records = m_cache->loadCachedCapabilities();
            records.insert(environmentId, *answer);
            m_cache->saveCachedCapabilities(records);
        }
        setNativeOnboarding(NativeOnboardingAvailability::available);
        setLastError(std::nullopt);
    } else {
        QString text;
        try {
            std::rethrow_exception(failure);
        } catch (const APIError& error) {
            text = error.message();
        } catch (const std::exception& error) {
            text = QString::fromUtf8(error.what());
        } catch (...) {
            text = QStringLiteral("Unknown error");
        }
        setLastError(text);
        // Other failures, such as a 500 without the not-available code, change only the error, so
        // cached methods stay on offer.
        if (isNativeOnboardingUnavailable(failure)) {
            setNativeOnboarding(NativeOnboardingAvailability::unavailable);
            setCapabilities(std::nullopt);
            if (persist && m_cache) {
                auto records = m_cache->loadCachedCapabilities();
                if (records.remove(environmentId) > 0)
                    m_cache->saveCachedCapabilities(records);
            }
        }
    }
    // Comes last, so a listener that sees the refresh end also finds its result or error in place.
    setRefreshing(false);
}

bool CapabilitiesStore::isNativeOnboardingUnavailable(std::exception_ptr error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        // An answer that cannot be decoded counts as a server without native onboarding. Otherwise
        // a 404 is enough whatever its code, and any other status needs the not-available code.
        if (apiError.kind() == APIError::Kind::decoding)
            return true;
        if (const auto* server = apiError.serverFailure())
            return server->status == 404 || (server->code && *server->code == APIErrorCode::notAvailable);
        return false;
    } catch (...) {
        return false;
    }
}

bool CapabilitiesStore::appleSignInAvailable() const {
    return m_capabilities && m_capabilities->appleSignIn && m_hasAppleEntitlement;
}

bool CapabilitiesStore::passkeysAvailable() const {
    return m_capabilities && m_capabilities->passkeys && m_hasAssociatedDomains;
}

bool CapabilitiesStore::isAvailable(WebSignInProvider provider) const {
    if (!m_capabilities)
        return false;
    const bool offered = provider == WebSignInProvider::google ? m_capabilities->googleSignIn
                                                               : m_capabilities->microsoftSignIn;
    // With the Apple requirement on, a web provider the server offers is still withheld if the
    // server lacks Apple sign-in or this build lacks the entitlement.
    return offered && (!m_webProvidersNeedApple || appleSignInAvailable());
}

QList<WebSignInProvider> CapabilitiesStore::availableProviders() const {
    QList<WebSignInProvider> providers;
    for (auto provider : {WebSignInProvider::google, WebSignInProvider::microsoft}) {
        if (isAvailable(provider))
            providers.append(provider);
    }
    return providers;
}

std::optional<QString> CapabilitiesStore::legalNotice() const {
    if (!m_capabilities || m_capabilities->legalNotice.isEmpty())
        return std::nullopt;
    return m_capabilities->legalNotice;
}

void CapabilitiesStore::setCapabilities(std::optional<OnboardingCapabilities> value) {
    if (m_capabilities == value)
        return;
    m_capabilities = std::move(value);
    Q_EMIT changed();
}

void CapabilitiesStore::setRefreshing(bool value) {
    if (m_isRefreshing == value)
        return;
    m_isRefreshing = value;
    Q_EMIT changed();
}

void CapabilitiesStore::setLastError(std::optional<QString> value) {
    if (m_lastError == value)
        return;
    m_lastError = std::move(value);
    Q_EMIT changed();
}

void CapabilitiesStore::setNativeOnboarding(NativeOnboardingAvailability value) {
    if (m_nativeOnboarding == value)
        return;
    m_nativeOnboarding = value;
    Q_EMIT changed();
}

} // namespace orvane
