/*
 * Keeps the signed-in person's account preferences: shows the cached copy first, replaces it with
 * the service's answer, and applies each change at once before the service confirms it. Every
 * setter describes its change as a request plus three functions (apply it, take it back, tell
 * whether it still shows) and hands them to one shared routine. That routine sends the write and
 * either caches the answer or undoes just that change. Work that spans a suspension holds a
 * guarded pointer to the store and the cache key of the person who began it.
 */
#include "kit/stores/PreferencesStore.h"

#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

PreferencesStore::PreferencesStore(ServiceAPI api, std::shared_ptr<DiskCache> cache,
                                   WorkspaceStore* workspace, SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

// Preferences not loaded yet, no stored choice and any unknown text all fall back to the system
// theme.
OrvaneTheme PreferencesStore::appearance() const {
    if (!m_preferences || !m_preferences->appearance)
        return OrvaneTheme::system;
    if (*m_preferences->appearance == QLatin1String("light"))
        return OrvaneTheme::light;
    if (*m_preferences->appearance == QLatin1String("dark"))
        return OrvaneTheme::dark;
    return OrvaneTheme::system;
}

// The key carries the user's id, so two people on one device have separate entries. None is
// returned without a session, a cache or a known user. Callers also compare keys to see whether
// the same person is still signed in.
std::optional<CacheKey> PreferencesStore::cacheKey() const {
    if (!m_session || !m_cache)
        return std::nullopt;
    const std::optional<Session> session = m_session->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return CacheKey::preferences(session->user->id);
}

QCoro::Task<void> PreferencesStore::restoreAndRefresh() {
    // The condition lets the cached copy in only while no preferences are held, so it cannot
    // replace newer ones. A false result ends here without a request.
    const bool kept = co_await restoreCached<AccountPreferences>(
        cacheKey(), [this] { return !m_preferences; },
        [this](AccountPreferences cached) {
            setPreferences(std::move(cached));
            publishShowInitiatives();
        });
    if (kept)
        co_await refresh();
}

QCoro::Task<void> PreferencesStore::refresh() {
    // The store may be destroyed while the request is suspended; the guarded pointer becomes null
    // then and is tested before any member is used again.
    QPointer<PreferencesStore> self(this);
    if (!m_api)
        co_return; // no service to ask
    // A copy in the coroutine's frame: the request function refers to it, not to a member of the
    // store.
    ServiceAPI api = m_api;
    // The person's entry as asked: an answer is theirs, whoever is signed in when it comes.
    const std::optional<CacheKey> key = cacheKey();
    const std::function<bool()> always;
    const std::optional<AccountPreferencesResponse> shown =
        co_await refreshContent([&] { return api.workspace().getPreferences(); },
                                [this](const AccountPreferencesResponse& answer) {
                                    setPreferences(answer.preferences);
                                    publishShowInitiatives();
                                    setMobileChannel(answer.mobileNotificationCapability());
                                },
                                always, shownBy(u"PreferencesStore"));
    // The test of self comes first because writeCached belongs to the store. The key is the one
    // taken before the request, so the answer is not filed under a later person's id.
    if (self && shown)
        co_await writeCached(key, shown->preferences);
}

// Takes one member pointer into the request and one into the stored preferences, so a plain field
// needs no functions of its own. For setFirstDayOfWeek(1), only firstDayOfWeek is set in the
// request, and the edit, the undo and the comparison all touch that same field. The functions
// capture by value, as they are used after later suspensions.
template <class Sent, class Field, class Value>
QCoro::Task<void> PreferencesStore::changeField(Sent UpdateAccountPreferencesInput::*sent,
                                                Field AccountPreferences::*field, Value value) {
    UpdateAccountPreferencesInput input;
    input.*sent = value;
    Edit edit = [field, value](AccountPreferences& p) { p.*field = value; };
    Revert revert = [field](AccountPreferences& current, const AccountPreferences& base) {
        current.*field = base.*field;
    };
    SameField sameField = [field](const AccountPreferences& a, const AccountPreferences& b) {
        return a.*field == b.*field;
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

QCoro::Task<void> PreferencesStore::setShowInitiatives(bool value) {
    co_await changeField(&UpdateAccountPreferencesInput::showInitiatives,
                         &AccountPreferences::showInitiatives, value);
}

QCoro::Task<void> PreferencesStore::setFirstDayOfWeek(qint64 value) {
    co_await changeField(&UpdateAccountPreferencesInput::firstDayOfWeek, &AccountPreferences::firstDayOfWeek,
                         value);
}

// The wire text is stored, not the enumeration value, because appearance() compares text.
QCoro::Task<void> PreferencesStore::setAppearance(OrvaneTheme theme) {
    co_await changeField(&UpdateAccountPreferencesInput::appearance, &AccountPreferences::appearance,
                         toWire(theme));
}

QCoro::Task<void> PreferencesStore::setMobileNotificationsEnabled(bool enabled) {
    MobileNotificationsPatch patch;
    patch.enabled = enabled;
    UpdateAccountPreferencesInput input;
    input.mobileNotifications = patch;
    Edit edit = [enabled](AccountPreferences& p) {
        // An existing channel is copied so that its categories survive the switch; without one, a
        // default channel is started.
        NotificationChannelPreferences mobile =
            p.mobileNotifications.value_or(NotificationChannelPreferences{});
        mobile.enabled = enabled;
        p.mobileNotifications = mobile;
    };
    // Three cases: a channel that existed before gets its old switch back; one this change created
    // is removed if it has no categories; if categories were added meanwhile, the channel stays
    // for them and its switch returns to the default.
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
    // Two absent channels count as the same, and an absent one differs from a present one whatever
    // its switch says. Categories are left out, as this setter does not change them.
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
        // A channel created here starts switched on. The undo below relies on that: it drops the
        // channel only while it is still on and has no categories left.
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
        // A category that had an entry before gets its old value back; one that had none loses its
        // entry instead of being set to false.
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
        // An absent entry gives none, which is distinct from false, so a category never set is not
        // mistaken for one switched off.
        const auto entry = [category](const AccountPreferences& p) -> std::optional<bool> {
            if (!p.mobileNotifications || !p.mobileNotifications->categories.contains(category))
                return std::nullopt;
            return p.mobileNotifications->categories.value(category);
        };
        return entry(a) == entry(b);
    };
    co_await change(std::move(input), std::move(edit), std::move(revert), std::move(sameField));
}

// Shows the edited preferences first, then awaits the write. With an answer, that answer is
// cached; without one, the change is taken back. A failure is rethrown to the caller in both
// cases, so callers must expect an exception.
QCoro::Task<void> PreferencesStore::change(UpdateAccountPreferencesInput input, Edit edit, Revert revert,
                                           SameField sameField) {
    QPointer<PreferencesStore> self(this);
    ServiceAPI api = m_api;
    // The entry of the person who made the change: its answer is kept as theirs alone, and not at
    // all once they signed out (`writeCached`), even when someone else signed in meanwhile. The
    // workspace store serves whoever is signed in now: what the change leaves there is told only
    // while the person who made it is the one signed in.
    const std::optional<CacheKey> key = cacheKey();
    // previous keeps the difference between no preferences and default ones, which base loses. The
    // full undo needs the former, the field-by-field undo the latter.
    const std::optional<AccountPreferences> previous = m_preferences;
    const AccountPreferences base = previous.value_or(AccountPreferences{});
    AccountPreferences optimistic = base;
    edit(optimistic);
    setPreferences(optimistic);
    publishShowInitiatives();

    // After a lost answer the preferences read again say whether the service holds the change.
    RecordWrite<AccountPreferencesResponse> write{
        RecordKey::preferences(),
        QStringLiteral("your preferences"),
        [&] { return api.workspace().updatePreferences(input); },
        [&] { return api.workspace().getPreferences(); },
        [input](const AccountPreferencesResponse& held) { return holdsChanges(held.preferences, input); },
        [self, key](const AccountPreferencesResponse& held) {
            // The write can report after the store is gone, so the guarded pointer is tested
            // before anything is shown.
            if (!self)
                return;
            self->setPreferences(held.preferences);
            if (self->cacheKey() == key)
                self->publishShowInitiatives();
            if (auto channel = held.mobileNotificationCapability())
                self->setMobileChannel(std::move(channel));
        }};
    // The request functions refer to api and input in this frame, so the write has to be awaited
    // here, before the frame ends.
    const WriteOutcome<AccountPreferencesResponse> outcome = co_await writes().outcomeOf(std::move(write));
    const std::exception_ptr failure = outcome.failure;
    const std::optional<AccountPreferencesResponse>& answer = outcome.held;
    // Without the store there is nothing to undo or cache, but the caller still learns of the
    // failure.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // Answer and failure are tested separately: when both are present, the answer is cached and
    // the change is not undone, yet the failure is still raised.
    if (answer) {
        co_await writeCached(key, answer->preferences);
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // Take back this change only. While nothing else changed the preferences since, that is the
    // whole earlier value, none included; otherwise just this setter's field, and only while it
    // still shows this change (a refresh meanwhile has the service's word on it).
    if (m_preferences == optimistic) {
        // If nothing had been loaded before the change, this puts back none, not a default-filled
        // value.
        setPreferences(previous);
    } else if (m_preferences && sameField(*m_preferences, optimistic)) {
        // Suppose the first day of the week changes while a theme write is pending and then fails:
        // the whole value no longer matches, but the theme does, so only the theme goes back and
        // the new first day stays.
        AccountPreferences current = *m_preferences;
        revert(current, base);
        setPreferences(std::move(current));
    }
    if (cacheKey() == key)
        publishShowInitiatives();
    // Reached only without an answer. It relies on the outcome then carrying a failure, since
    // rethrow_exception requires a non-null pointer.
    std::rethrow_exception(failure);
}

// The signal goes out only when assignChanged reports a change, so an answer that confirms what is
// already shown causes no redraw.
void PreferencesStore::setPreferences(std::optional<AccountPreferences> value) {
    if (assignChanged(m_preferences, std::move(value)))
        Q_EMIT changed();
}

void PreferencesStore::setMobileChannel(std::optional<NotificationChannelCapability> value) {
    if (assignChanged(m_mobileChannel, std::move(value)))
        Q_EMIT changed();
}

void PreferencesStore::publishShowInitiatives() {
    if (m_workspace)
        m_workspace->setShowInitiatives(showInitiatives());
}

// Emits after every transition, without comparing, unlike the two setters above.
void PreferencesStore::updateLoad(const LoadTransition& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
