#pragma once

// What lets a session outlive the application: the token record kept in the keyring, and
// the description of the signed-in person kept in the disk cache. One of each per server.

#include "api/core/Coding.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QUrl>

namespace orvane {

struct StoredSession {
    QString token;
    QDateTime expiresAt;
    QUrl baseURL; // the server the token was issued for

    friend bool operator==(const StoredSession&, const StoredSession&) = default;
};
ORVANE_CODING(StoredSession, field("token", &StoredSession::token),
              field("expiresAt", &StoredSession::expiresAt), field("baseURL", &StoredSession::baseURL))

// Role and invoicing access stay raw texts, so values this client does not know survive.
struct CachedSessionSnapshot {
    QString userId;
    QString email;
    std::optional<QString> name;
    QString role;
    std::optional<QString> invoicingAccess;
    std::optional<QString> workspaceId;
    QDateTime savedAt;

    friend bool operator==(const CachedSessionSnapshot&, const CachedSessionSnapshot&) = default;
};
ORVANE_CODING(CachedSessionSnapshot, field("userId", &CachedSessionSnapshot::userId),
              field("email", &CachedSessionSnapshot::email), field("name", &CachedSessionSnapshot::name),
              field("role", &CachedSessionSnapshot::role),
              field("invoicingAccess", &CachedSessionSnapshot::invoicingAccess),
              field("workspaceId", &CachedSessionSnapshot::workspaceId),
              field("savedAt", &CachedSessionSnapshot::savedAt))

} // namespace orvane
