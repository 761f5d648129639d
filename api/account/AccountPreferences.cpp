/*
 * Turns account preferences into the service's JSON and back, and turns changes to them into JSON
 * that names only what changes. Category words go through toWire and its inverse, so the channel
 * codecs, the change and the capability lookup share one spelling. Reading a channel is lenient,
 * with odd switches ignored, while a category decoded by itself throws when its word is unknown.
 * The mobile channel sits inside a "notifications" object, which the encoders add and the
 * preferences decoder opens.
 */
#include "api/account/AccountPreferences.h"

namespace orvane {

namespace {

// Used by the codecs on both the reading and the writing side. The capability lookup spells
// "mobile" in its own literal, so a change here does not reach it.
const QLatin1StringView notificationsKey("notifications");
const QLatin1StringView mobileKey("mobile");
const QLatin1StringView enabledKey("enabled");

// Puts each category beside "enabled" in the caller's object. Only categories held in the map are
// written, so an absent switch stays distinct from one that is off.
void insertCategories(QJsonObject& object, const QMap<NotificationCategory, bool>& categories) {
    for (auto it = categories.cbegin(); it != categories.cend(); ++it)
        object.insert(toWire(it.key()), it.value());
}

} // namespace

// Reverse lookup and channel decoding both walk this list: a category left out would still be
// written by toWire but not read back. The count is part of the type, so a new category changes it
// here and in the header.
const std::array<NotificationCategory, 6>& allNotificationCategories() {
    static constexpr std::array<NotificationCategory, 6> all{NotificationCategory::assignments,
                                                             NotificationCategory::statusChanges,
                                                             NotificationCategory::commentsAndReplies,
                                                             NotificationCategory::remindersAndDeadlines,
                                                             NotificationCategory::billing,
                                                             NotificationCategory::invoicing};
    return all;
}

QString toWire(NotificationCategory category) {
    switch (category) {
    case NotificationCategory::assignments:
        return QStringLiteral("assignments");
    case NotificationCategory::statusChanges:
        return QStringLiteral("statusChanges");
    case NotificationCategory::commentsAndReplies:
        return QStringLiteral("commentsAndReplies");
    case NotificationCategory::remindersAndDeadlines:
        return QStringLiteral("remindersAndDeadlines");
    case NotificationCategory::billing:
        return QStringLiteral("billing");
    case NotificationCategory::invoicing:
        return QStringLiteral("invoicing");
    }
    // Reached only by a value outside the enumerators; the result is a null string.
    return {};
}

// Inverts toWire by trying each category, so there is no second table to keep in step. The match
// is exact, including case: "statusChanges" is found, "StatusChanges" is not.
std::optional<NotificationCategory> notificationCategoryFromWire(const QString& text) {
    for (NotificationCategory category : allNotificationCategories()) {
        if (toWire(category) == text)
            return category;
    }
    return std::nullopt;
}

// Separates two failures: a value that is not text is a type mismatch, text that names no category
// is corrupted data.
NotificationCategory JsonCodec<NotificationCategory>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    const auto category = notificationCategoryFromWire(value.toString());
    if (!category)
        throw DecodingError::dataCorrupted(
            path, QStringLiteral("Unknown notification category \"%1\".").arg(value.toString()));
    return *category;
}

NotificationChannelPreferences JsonCodec<NotificationChannelPreferences>::decode(JsonRef value,
                                                                                 const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    NotificationChannelPreferences preferences;
    // Only known keys are looked up, and a switch that is missing or not a boolean gets no entry.
    // For example, {"enabled": true, "billing": false, "assignments": 1} gives a single entry,
    // billing off.
    for (NotificationCategory category : allNotificationCategories()) {
        // The view passed to member only points at these bytes, so they need a named variable that
        // outlives the lookup.
        const QByteArray key = toWire(category).toLatin1();
        const auto found = object.member(QLatin1StringView(key));
        if (found && found->isBool())
            preferences.categories.insert(category, found->toBool());
    }
    // Only a literal true switches the channel on; a missing key or another type reads as off.
    const auto enabled = object.member(enabledKey);
    preferences.enabled = enabled && enabled->isBool() && enabled->toBool();
    return preferences;
}

QJsonValue JsonCodec<NotificationChannelPreferences>::encode(const NotificationChannelPreferences& value) {
    QJsonObject object;
    object.insert(enabledKey, value.enabled);
    insertCategories(object, value.categories);
    return object;
}

AccountPreferences JsonCodec<AccountPreferences>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    AccountPreferences preferences;
    // The fallbacks here, true and 0, repeat the initialisers in the struct, so both places have
    // to change together.
    preferences.showInitiatives =
        decodeLossyIfPresent<bool>(object, QLatin1StringView("showInitiatives"), path).value_or(true);
    preferences.firstDayOfWeek =
        decodeLossyIfPresent<qint64>(object, QLatin1StringView("firstDayOfWeek"), path).value_or(0);
    preferences.appearance = decodeLossyIfPresent<QString>(object, QLatin1StringView("appearance"), path);
    preferences.notificationTimezone =
        decodeLossyIfPresent<QString>(object, QLatin1StringView("notificationTimezone"), path);
    // Without a "notifications" object the channel stays unset, which differs from a channel that
    // is switched off.
    if (const auto notifications = object.member(notificationsKey);
        notifications && notifications->isObject()) {
        preferences.mobileNotifications = decodeLossyIfPresent<NotificationChannelPreferences>(
            *notifications, mobileKey, path.key(notificationsKey));
    }
    return preferences;
}

// Unset optional fields are left out instead of being written as null.
QJsonValue JsonCodec<AccountPreferences>::encode(const AccountPreferences& value) {
    QJsonObject object;
    object.insert(QLatin1StringView("showInitiatives"), value.showInitiatives);
    object.insert(QLatin1StringView("firstDayOfWeek"), value.firstDayOfWeek);
    if (value.appearance)
        object.insert(QLatin1StringView("appearance"), *value.appearance);
    if (value.notificationTimezone)
        object.insert(QLatin1StringView("notificationTimezone"), *value.notificationTimezone);
    if (value.mobileNotifications) {
        QJsonObject notifications;
        notifications.insert(mobileKey, encodeValue(*value.mobileNotifications));
        object.insert(notificationsKey, notifications);
    }
    return object;
}

// Steps down through the capabilities and returns nothing at the first level that is missing or of
// the wrong kind. An "available" of false still gives a capability, so callers can tell a channel
// reported as unavailable from one not reported.
std::optional<NotificationChannelCapability>
AccountPreferencesResponse::mobileNotificationCapability() const {
    if (!capabilities)
        return std::nullopt;
    const auto channels = capabilities->value(QStringLiteral("notificationChannels"));
    if (!channels || channels->kind() != JSONValue::Kind::object)
        return std::nullopt;
    const auto mobile = channels->value(QStringLiteral("mobile"));
    if (!mobile || mobile->kind() != JSONValue::Kind::object)
        return std::nullopt;
    const auto available = mobile->value(QStringLiteral("available"));
    if (!available || !available->boolValue())
        return std::nullopt;
    NotificationChannelCapability capability;
    capability.available = *available->boolValue();
    // A missing list leaves the categories empty but keeps the capability. Unusable elements are
    // skipped singly: ["billing", 3, "other"] gives billing alone.
    if (const auto list = mobile->value(QStringLiteral("categories"))) {
        for (const JSONValue& element : list->arrayValue().value_or(QList<JSONValue>())) {
            const auto text = element.stringValue();
            if (!text)
                continue;
            if (const auto category = notificationCategoryFromWire(*text))
                capability.categories.append(*category);
        }
    }
    return capability;
}

// A switch being turned off is written as false, and an empty change gives {}.
QJsonValue JsonCodec<MobileNotificationsPatch>::encode(const MobileNotificationsPatch& value) {
    QJsonObject object;
    if (value.enabled)
        object.insert(enabledKey, *value.enabled);
    insertCategories(object, value.categories);
    return object;
}

// These keys are kept by hand and must match the ones encode writes below.
QList<FieldDescription> JsonCodec<UpdateAccountPreferencesInput>::describedFields() {
    return {fieldOfType<std::optional<bool>>(QLatin1StringView("showInitiatives")),
            fieldOfType<std::optional<qint64>>(QLatin1StringView("firstDayOfWeek")),
            fieldOfType<std::optional<QString>>(QLatin1StringView("appearance")),
            fieldOfType<Patch<QString>>(QLatin1StringView("notificationTimezone")),
            fieldOfType<std::optional<MobileNotificationsPatch>>(notificationsKey)};
}

QJsonValue JsonCodec<UpdateAccountPreferencesInput>::encode(const UpdateAccountPreferencesInput& value) {
    QJsonObject object;
    if (value.showInitiatives)
        object.insert(QLatin1StringView("showInitiatives"), *value.showInitiatives);
    if (value.firstDayOfWeek)
        object.insert(QLatin1StringView("firstDayOfWeek"), *value.firstDayOfWeek);
    if (value.appearance)
        object.insert(QLatin1StringView("appearance"), *value.appearance);
    // Three states: null writes a JSON null, a value writes its text, and an absent patch writes
    // no key at all.
    if (value.notificationTimezone.isNull())
        object.insert(QLatin1StringView("notificationTimezone"), QJsonValue(QJsonValue::Null));
    else if (value.notificationTimezone.hasValue())
        object.insert(QLatin1StringView("notificationTimezone"), value.notificationTimezone.value());
    // An empty change of the channel is never sent: the whole key is left out.
    if (value.mobileNotifications && !value.mobileNotifications->isEmpty()) {
        QJsonObject notifications;
        notifications.insert(mobileKey, encodeValue(*value.mobileNotifications));
        object.insert(notificationsKey, notifications);
    }
    return object;
}

} // namespace orvane
