#include "kit/stores/PreferencesStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

PreferencesStore::PreferencesStore(ServiceAPI api, std::shared_ptr<DiskCache> cache,
                                   WorkspaceStore* workspace, SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

OrvaneTheme PreferencesStore::appearance() const {
    if (!m_preferences || !m_preferences->appearance)
        return OrvaneTheme::system;
    if (*m_preferences->appearance == QLatin1String("light"))
        return OrvaneTheme::light;
    if (*m_preferences->appearance == QLatin1String("dark"))
        return OrvaneTheme::dark;
    return OrvaneTheme::system;
}

std::optional<CacheKey> PreferencesStore::cacheKey() const {
    if (!m_session || !m_cache)
        return std::nullopt;
    const std::optional<Session> session = m_session->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return CacheKey::preferences(session->user->id);
}

QCoro::Task<void> PreferencesStore::restoreAndRefresh() {
    QPointer<PreferencesStore> self(this);
    if (!m_preferences) {
        if (const auto key = cacheKey()) {
            std::shared_ptr<DiskCache> cache = m_cache;
            const std::optional<AccountPreferences> cached = co_await cache->read<AccountPreferences>(*key);
            if (!self)
                co_return;
            if (cached && !m_preferences) {
                setPreferences(*cached);
                publishShowInitiatives();
                updateLoad([](LoadState& load) { load.markRestored(); });
            }
        }
    }
    co_await refresh();
}

QCoro::Task<void> PreferencesStore::refresh() {
    QPointer<PreferencesStore> self(this);
    if (!m_api)
        co_return; // no service to ask
    ServiceAPI api = m_api;
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    std::optional<AccountPreferencesResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api.workspace().getPreferences();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!answer) {
        updateLoad([failure](LoadState& load) { load.fail(failure); });
        co_return;
    }
    setPreferences(answer->preferences);
    publishShowInitiatives();
    setMobileChannel(answer->mobileNotificationCapability());
    const QDateTime at = now();
    updateLoad([at](LoadState& load) { load.succeed(at); });
    if (const auto key = cacheKey()) {
        std::shared_ptr<DiskCache> cache = m_cache;
        co_await cache->write(answer->preferences, *key);
    }
}

QCoro::Task<void> PreferencesStore::setShowInitiatives(bool value) {
    UpdateAccountPreferencesInput input;
    input.showInitiatives = value;
    Edit edit = [value](AccountPreferences& p) { p.showInitiatives = value; };
    Revert revert = [](AccountPreferences& current, const AccountPreferences& base) {
        current.showInitiatives = base.showInitiatives;
    };
    SameField sameField = [](const AccountPreferences& a, const AccountPreferences& b) {
        return a.showInitiatives == b.showInitiatives;
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

QCoro::Task<void> PreferencesStore::setFirstDayOfWeek(qint64 value) {
    UpdateAccountPreferencesInput input;
    input.firstDayOfWeek = value;
    Edit edit = [value](AccountPreferences& p) { p.firstDayOfWeek = value; };
    Revert revert = [](AccountPreferences& current, const AccountPreferences& base) {
        current.firstDayOfWeek = base.firstDayOfWeek;
    };
    SameField sameField = [](const AccountPreferences& a, const AccountPreferences& b) {
        return a.firstDayOfWeek == b.firstDayOfWeek;
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

QCoro::Task<void> PreferencesStore::setAppearance(OrvaneTheme theme) {
    const QString text = toWire(theme);
    UpdateAccountPreferencesInput input;
    input.appearance = text;
    Edit edit = [text](AccountPreferences& p) { p.appearance = text; };
    Revert revert = [](AccountPreferences& current, const AccountPreferences& base) {
        current.appearance = base.appearance;
    };
    SameField sameField = [](const AccountPreferences& a, const AccountPreferences& b) {
        return a.appearance == b.appearance;
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

QCoro::Task<void> PreferencesStore::setMobileNotificationsEnabled(bool enabled) {
    MobileNotificationsPatch patch;
    patch.enabled = enabled;
    UpdateAccountPreferencesInput input;
    input.mobileNotifications = patch;
    Edit edit = [enabled](AccountPreferences& p) {
        NotificationChannelPreferences mobile =
            p.mobileNotifications.value_or(NotificationChannelPreferences{});
        mobile.enabled = enabled;
        p.mobileNotifications = mobile;
    };
    Revert revert = [](AccountPreferences& current, const AccountPreferences& base) {
        if (!current.mobileNotifications)
            return;
        if (base.mobileNotifications)
            current.mobileNotifications->enabled = base.mobileNotifications->enabled;
        else if (current.mobileNotifications->categories.isEmpty())
            current.mobileNotifications.reset();
        else
            current.mobileNotifications->enabled = NotificationChannelPreferences{}.enabled;
    };
    SameField sameField = [](const AccountPreferences& a, const AccountPreferences& b) {
        return a.mobileNotifications.has_value() == b.mobileNotifications.has_value() &&
               (!a.mobileNotifications || a.mobileNotifications->enabled == b.mobileNotifications->enabled);
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

QCoro::Task<void> PreferencesStore::setMobileCategory(NotificationCategory category, bool enabled) {
    MobileNotificationsPatch patch;
    patch.categories.insert(category, enabled);
    UpdateAccountPreferencesInput input;
    input.mobileNotifications = patch;
    Edit edit = [category, enabled](AccountPreferences& p) {
        NotificationChannelPreferences mobile;
        if (p.mobileNotifications)
            mobile = *p.mobileNotifications;
        else
            mobile.enabled = true;
        mobile.categories.insert(category, enabled);
        p.mobileNotifications = mobile;
    };
    Revert revert = [category](AccountPreferences& current, const AccountPreferences& base) {
        if (!current.mobileNotifications)
            return;
        if (base.mobileNotifications && base.mobileNotifications->categories.contains(category)) {
            current.mobileNotifications->categories.insert(
                category, base.mobileNotifications->categories.value(category));
            return;
        }
        current.mobileNotifications->categories.remove(category);
        // The channel this setter brought in goes with it.
        if (!base.mobileNotifications && current.mobileNotifications->enabled &&
            current.mobileNotifications->categories.isEmpty())
            current.mobileNotifications.reset();
    };
    SameField sameField = [category](const AccountPreferences& a, const AccountPreferences& b) {
        const auto entry = [category](const AccountPreferences& p) -> std::optional<bool> {
            if (!p.mobileNotifications || !p.mobileNotifications->categories.contains(category))
                return std::nullopt;
            return p.mobileNotifications->categories.value(category);
        };
        return entry(a) == entry(b);
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

QCoro::Task<void> PreferencesStore::change(UpdateAccountPreferencesInput input, Edit edit, Revert revert,
                                           SameField sameField) {
    QPointer<PreferencesStore> self(this);
    ServiceAPI api = m_api;
    const std::optional<AccountPreferences> previous = m_preferences;
    const AccountPreferences base = previous.value_or(AccountPreferences{});
    AccountPreferences optimistic = base;
    edit(optimistic);
    setPreferences(optimistic);
    publishShowInitiatives();

    std::optional<AccountPreferencesResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api.workspace().updatePreferences(std::move(input));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (answer) {
        setPreferences(answer->preferences);
        publishShowInitiatives();
        if (auto channel = answer->mobileNotificationCapability())
            setMobileChannel(std::move(channel));
        if (const auto key = cacheKey()) {
            std::shared_ptr<DiskCache> cache = m_cache;
            co_await cache->write(answer->preferences, *key);
        }
        co_return;
    }
    // Take back this change only. While nothing else changed the preferences since, that is the
    // whole earlier value, none included; otherwise just this setter's field, and only while it
    // still shows this change (a refresh meanwhile has the service's word on it).
    if (m_preferences == optimistic) {
        setPreferences(previous);
    } else if (m_preferences && sameField(*m_preferences, optimistic)) {
        AccountPreferences current = *m_preferences;
        revert(current, base);
        setPreferences(std::move(current));
    }
    publishShowInitiatives();
    std::rethrow_exception(failure);
}

void PreferencesStore::setPreferences(std::optional<AccountPreferences> value) {
    if (m_preferences == value)
        return;
    m_preferences = std::move(value);
    Q_EMIT changed();
}

void PreferencesStore::setMobileChannel(std::optional<NotificationChannelCapability> value) {
    if (m_mobileChannel == value)
        return;
    m_mobileChannel = std::move(value);
    Q_EMIT changed();
}

void PreferencesStore::publishShowInitiatives() {
    if (m_workspace)
        m_workspace->setShowInitiatives(showInitiatives());
}

void PreferencesStore::updateLoad(const std::function<void(LoadState&)>& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
