#pragma once

// The person's account-level preferences: display choices and the switches of the mobile
// notification channel, one per category.

#include "api/core/Coding.h"

#include <array>
#include <optional>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

enum class NotificationCategory {
    assignments,
    statusChanges,
    commentsAndReplies,
    remindersAndDeadlines,
    billing,
    invoicing
};

const std::array<NotificationCategory, 6>& allNotificationCategories();
QString toWire(NotificationCategory category);
std::optional<NotificationCategory> notificationCategoryFromWire(const QString& text);

template <>
struct JsonCodec<NotificationCategory> {
    static constexpr const char* name = "NotificationCategory";
    static NotificationCategory decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(NotificationCategory value) { return toWire(value); }
};

// One channel: a master switch and one switch per category, in one flat JSON object.
struct NotificationChannelPreferences {
    bool enabled = false;
    QMap<NotificationCategory, bool> categories;

    // The category's own switch; the master switch is not consulted.
    bool categorySwitch(NotificationCategory category) const { return categories.value(category, false); }
    void setCategorySwitch(NotificationCategory category, bool on) { categories.insert(category, on); }

    friend bool operator==(const NotificationChannelPreferences&,
                           const NotificationChannelPreferences&) = default;
};

template <>
struct JsonCodec<NotificationChannelPreferences> {
    static constexpr const char* name = "NotificationChannelPreferences";
    static NotificationChannelPreferences decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const NotificationChannelPreferences& value);
};

struct NotificationChannelCapability {
    bool available = false;
    QList<NotificationCategory> categories; // in the service's order, repeats kept

    friend bool operator==(const NotificationChannelCapability&,
                           const NotificationChannelCapability&) = default;
};

struct AccountPreferences {
    bool showInitiatives = true;
    qint64 firstDayOfWeek = 0;
    std::optional<QString> appearance;
    std::optional<QString> notificationTimezone;
    std::optional<NotificationChannelPreferences> mobileNotifications; // "notifications"."mobile"

    friend bool operator==(const AccountPreferences&, const AccountPreferences&) = default;
};

template <>
struct JsonCodec<AccountPreferences> {
    static constexpr const char* name = "AccountPreferences";
    static AccountPreferences decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const AccountPreferences& value);
};

struct AccountPreferencesResponse {
    AccountPreferences preferences;
    std::optional<JSONValue> capabilities;

    // Read from "notificationChannels"."mobile" of the capabilities, on every call.
    std::optional<NotificationChannelCapability> mobileNotificationCapability() const;

    friend bool operator==(const AccountPreferencesResponse&, const AccountPreferencesResponse&) = default;
};
ORVANE_CODING(AccountPreferencesResponse, field("preferences", &AccountPreferencesResponse::preferences),
              field("capabilities", &AccountPreferencesResponse::capabilities))

// The change of the mobile channel: only the switches that change.
struct MobileNotificationsPatch {
    std::optional<bool> enabled;
    QMap<NotificationCategory, bool> categories;

    bool isEmpty() const { return !enabled && categories.isEmpty(); }
    friend bool operator==(const MobileNotificationsPatch&, const MobileNotificationsPatch&) = default;
};

template <>
struct JsonCodec<MobileNotificationsPatch> {
    static QJsonValue encode(const MobileNotificationsPatch& value);
};

struct UpdateAccountPreferencesInput {
    std::optional<bool> showInitiatives;
    std::optional<qint64> firstDayOfWeek;
    std::optional<QString> appearance;
    Patch<QString> notificationTimezone;
    std::optional<MobileNotificationsPatch> mobileNotifications;

    bool isEmpty() const {
        return !showInitiatives && !firstDayOfWeek && !appearance && notificationTimezone.isAbsent() &&
               (!mobileNotifications || mobileNotifications->isEmpty());
    }
    friend bool operator==(const UpdateAccountPreferencesInput&,
                           const UpdateAccountPreferencesInput&) = default;
};

template <>
struct JsonCodec<UpdateAccountPreferencesInput> {
    static QJsonValue encode(const UpdateAccountPreferencesInput& value);
    // The channel's switches are sent only as they change, keyed by category: no whole list.
    static QList<FieldDescription> describedFields();
};

} // namespace orvane
