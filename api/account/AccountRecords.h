/*
 * Plain value records carry the account's JSON between the service and the client's account calls.
 * An ORVANE_CODING line under most of them ties members to JSON keys, so a new member must be
 * listed there as well as declared. The push device record has separately declared codecs instead.
 * Replies come in as an envelope or a session list; the caller fills the input records and they go
 * out as request bodies. Equality is memberwise throughout, so two records match when all their
 * members do.
 */
#pragma once

// The signed-in person's own account: profile, signed-in sessions and the inputs that
// change the account.

#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// Only `userId` and `email` are required; every other field falls back to a fixed value,
// so an older or newer service never locks the person out of their own settings.
struct AccountProfile {
    std::optional<QString> title;
    std::optional<QString> username;
    QString userId;
    QString email;
    std::optional<QString> name;
    std::optional<WorkspaceRole> role;
    std::optional<QString> workspaceId;
    bool hasPassword = false;
    // The fallback is true, so a reply without this key counts the address as verified. The
    // password flag falls back the other way, to false.
    bool emailVerified = true;
    bool sessionsAvailable = true;

    friend bool operator==(const AccountProfile&, const AccountProfile&) = default;
};
// The fallbacks written here repeat the member initialisers above. Change both together, or a
// default-built profile and one decoded from a reply without the key would differ.
ORVANE_CODING(AccountProfile, tolerant("title", &AccountProfile::title),
              tolerant("username", &AccountProfile::username), field("userId", &AccountProfile::userId),
              field("email", &AccountProfile::email), tolerant("name", &AccountProfile::name),
              tolerant("role", &AccountProfile::role), tolerant("workspaceId", &AccountProfile::workspaceId),
              tolerant("hasPassword", &AccountProfile::hasPassword, false),
              tolerant("emailVerified", &AccountProfile::emailVerified, true),
              tolerant("sessionsAvailable", &AccountProfile::sessionsAvailable, true))

struct AccountEnvelope {
    // getAccount and updateProfile both receive the profile nested under this key and hand their
    // callers the inner record alone.
    AccountProfile account;

    friend bool operator==(const AccountEnvelope&, const AccountEnvelope&) = default;
};
ORVANE_CODING(AccountEnvelope, field("account", &AccountEnvelope::account))

struct AccountSession {
    QString id;
    QDateTime createdAt;
    std::optional<QDateTime> lastSeenAt;
    std::optional<QDateTime> expiresAt;
    std::optional<QString> ipAddress;
    std::optional<QString> userAgent;
    bool current = false;

    friend bool operator==(const AccountSession&, const AccountSession&) = default;
};
ORVANE_CODING(AccountSession, field("id", &AccountSession::id),
              field("createdAt", &AccountSession::createdAt),
              field("lastSeenAt", &AccountSession::lastSeenAt),
              field("expiresAt", &AccountSession::expiresAt), field("ipAddress", &AccountSession::ipAddress),
              field("userAgent", &AccountSession::userAgent), field("current", &AccountSession::current))

struct AccountSessionsResponse {
    QList<AccountSession> sessions;
    std::optional<QString> currentSessionId;
    std::optional<QString> unavailableReason;

    friend bool operator==(const AccountSessionsResponse&, const AccountSessionsResponse&) = default;
};
ORVANE_CODING(AccountSessionsResponse, field("sessions", &AccountSessionsResponse::sessions),
              field("currentSessionId", &AccountSessionsResponse::currentSessionId),
              field("unavailableReason", &AccountSessionsResponse::unavailableReason))

// A left-out key keeps the stored value, null clears it; the name cannot be cleared.
struct UpdateProfileInput {
    // A plain optional has two states, a name or none, so this type has no way to ask for
    // clearing. The two Patch members below have a third state for that.
    std::optional<QString> name;
    Patch<QString> title;
    Patch<QString> username;

    // A member that clears its value still counts as a change. With no name, a title set to null
    // and an absent username, title.isAbsent() is false, so the input is not empty.
    bool isEmpty() const { return !name && title.isAbsent() && username.isAbsent(); }
    friend bool operator==(const UpdateProfileInput&, const UpdateProfileInput&) = default;
};
ORVANE_CODING(UpdateProfileInput, field("name", &UpdateProfileInput::name),
              field("title", &UpdateProfileInput::title), field("username", &UpdateProfileInput::username))

struct DeleteAccountInput {
    // Stays unset when deletion is confirmed by a proof: deleteAccountEndpoint fills in the
    // address alone and puts the proof in a header.
    std::optional<QString> password;
    QString confirmEmail;

    friend bool operator==(const DeleteAccountInput&, const DeleteAccountInput&) = default;
};
ORVANE_CODING(DeleteAccountInput, field("password", &DeleteAccountInput::password),
              field("confirmEmail", &DeleteAccountInput::confirmEmail))

struct PushDeviceInput {
    enum class Environment { sandbox, production };

    // The constructor below replaces the default one, so a token and an environment must be given
    // before a record can exist.
    QString token;
    QString platform = QStringLiteral("ios");
    Environment environment = Environment::production;
    std::optional<QString> appVersion;

    // The service registers push devices of one platform only, so that is the one set here.
    PushDeviceInput(QString token, Environment environment, std::optional<QString> appVersion = std::nullopt)
        : token(std::move(token))
        , environment(environment)
        , appVersion(std::move(appVersion)) {}

    static QString rawValue(Environment environment);
    friend bool operator==(const PushDeviceInput&, const PushDeviceInput&) = default;
};

// Encoding goes through rawValue, which keeps the spelling of an environment in one place. No
// decode is declared, because this value is sent and not read back.
template <>
struct JsonCodec<PushDeviceInput::Environment> {
    static QJsonValue encode(PushDeviceInput::Environment value) { return PushDeviceInput::rawValue(value); }
};

template <>
struct JsonCodec<PushDeviceInput> {
    static QJsonValue encode(const PushDeviceInput& input);
    static QList<FieldDescription> describedFields();
};

} // namespace orvane
