#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/account/AccountPreferences.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/cache/CacheKey.h"
#include "kit/stores/AbstractStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The signed-in account's preferences as the service keeps them, cached per account. Each setter
// shows its change at once and takes it back when the service refuses it.
class PreferencesStore : public AbstractStore {
    Q_OBJECT
public:
    PreferencesStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                     SessionStore* session, QObject* parent = nullptr);

    const std::optional<AccountPreferences>& preferences() const { return m_preferences; }
    const LoadState& load() const { return m_load; }
    const std::optional<NotificationChannelCapability>& mobileChannel() const { return m_mobileChannel; }

    bool showInitiatives() const { return m_preferences ? m_preferences->showInitiatives : true; }
    qint64 firstDayOfWeek() const { return m_preferences ? m_preferences->firstDayOfWeek : 0; }
    OrvaneTheme appearance() const;
    std::optional<NotificationChannelPreferences> mobileNotifications() const {
        return m_preferences ? m_preferences->mobileNotifications : std::nullopt;
    }

    // Never throw: failures land in load().
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;

    // Throw the service's error after taking their change back.
    QCoro::Task<void> setShowInitiatives(bool value);
    QCoro::Task<void> setFirstDayOfWeek(qint64 value);
    QCoro::Task<void> setAppearance(OrvaneTheme theme);
    QCoro::Task<void> setMobileNotificationsEnabled(bool enabled);
    QCoro::Task<void> setMobileCategory(NotificationCategory category, bool enabled);

Q_SIGNALS:
    void changed();

private:
    using Edit = std::function<void(AccountPreferences&)>;
    // Undoes one setter's change in `current`, taking the old values from `base`.
    using Revert = std::function<void(AccountPreferences& current, const AccountPreferences& base)>;
    // Whether two values agree on what one setter changes.
    using SameField = std::function<bool(const AccountPreferences&, const AccountPreferences&)>;

    std::optional<CacheKey> cacheKey() const;
    QCoro::Task<void> change(UpdateAccountPreferencesInput input, Edit edit, Revert revert,
                             SameField sameField);
    // A setter of one plain field: the input's `sent` and the preferences' `field` take `value`.
    template <class Sent, class Field, class Value>
    QCoro::Task<void> changeField(Sent UpdateAccountPreferencesInput::*sent, Field AccountPreferences::*field,
                                  Value value);
    void setPreferences(std::optional<AccountPreferences> value);
    void setMobileChannel(std::optional<NotificationChannelCapability> value);
    void publishShowInitiatives();
    void updateLoad(const LoadTransition& transition) override;

    std::optional<AccountPreferences> m_preferences;
    LoadState m_load;
    std::optional<NotificationChannelCapability> m_mobileChannel;
};

} // namespace orvane
