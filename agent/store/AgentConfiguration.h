#pragma once

#include "agent/flooring/WireEnum.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace orvane {

// One watched lead form.
struct MonitoredProfile {
    QString profileId;
    QString name;
    QDateTime addedAt;
    friend bool operator==(const MonitoredProfile&, const MonitoredProfile&) = default;
};

// One event subscription the service granted for a watched lead form.
struct StoredSubscription {
    // Without a renewal time from the service, a subscription lives one day.
    static constexpr qint64 defaultLifetimeSeconds = 86400;

    QString name;
    QString id;
    std::optional<QDateTime> refreshBefore;
    QDateTime subscribedAt;
    std::optional<QString> connectionId;
    std::optional<QString> cursor;

    // Whether to renew it at `now`: within a tenth of its lifetime (at least 60 s) of expiry.
    bool needsRenewal(const QDateTime& now) const;

    friend bool operator==(const StoredSubscription&, const StoredSubscription&) = default;
};

// The whole of configuration.json.
struct AgentConfiguration {
    QList<MonitoredProfile> monitoredProfiles;
    QMap<QString, QList<StoredSubscription>> subscriptions; // by the form's profileId
    std::optional<QString> cursor;
    std::optional<QString> connectionId;
    std::optional<QDateTime> lastPollAt;
    std::optional<QString> workspaceId;
    std::optional<QString> workspaceName;

    // Every stored subscription's id, sorted ascending: what a poll asks for.
    QList<QString> subscriptionIds() const;
    QSet<QString> monitoredProfileIds() const;

    friend bool operator==(const AgentConfiguration&, const AgentConfiguration&) = default;
};

ORVANE_FLOORING_CODEC(MonitoredProfile)
ORVANE_FLOORING_CODEC(StoredSubscription)

namespace agentfile {

// Reads configuration.json element by element: a watched form, a subscription or an optional
// value that does not read is left out alone and described in `dropped`. Throws DecodingError
// only when the document is not a JSON object.
AgentConfiguration decodeConfiguration(const QByteArray& bytes, QStringList& dropped);
QByteArray encodeConfiguration(const AgentConfiguration& configuration);

} // namespace agentfile

} // namespace orvane
