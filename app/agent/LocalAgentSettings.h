#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>

#include "api/core/OrvaneCoding.h"
#include "kit/platform/DefaultsSuite.h"

#include <memory>
#include <optional>
#include <QMap>
#include <QString>

namespace orvane {

// The person's choices about the local agent, and for each server which account connected this
// computer's agent. Kept in the application's settings suite; every assignment is written at
// once, and `changed` is told only when a value really changes.
class LocalAgentSettings : public QObject {
    Q_OBJECT
public:
    // The account that connected the agent in one server environment.
    struct Owner {
        QString userId;
        std::optional<QString> workspaceId;
        std::optional<QString> workspaceName;

        friend bool operator==(const Owner&, const Owner&) = default;
    };

    static inline const QString keepListeningWhenClosedKey =
        QStringLiteral("localAgentKeepListeningWhenClosed");
    static inline const QString showMenuBarKey = QStringLiteral("localAgentShowMenuBar");
    static inline const QString notifyKey = QStringLiteral("localAgentNotify");
    static inline const QString notificationsAskedKey = QStringLiteral("localAgentNotificationsAsked");
    static inline const QString connectionsKey = QStringLiteral("localAgentConnections");
    // Keys of earlier versions, removed at every load.
    static inline const QString legacyEnabledKey = QStringLiteral("localAgentEnabled");
    static inline const QString legacyMonitoredProfilesKey = QStringLiteral("localAgentMonitoredProfiles");

    // Loads every value (a value of the wrong kind reads as the key's default) and removes the
    // legacy keys.
    explicit LocalAgentSettings(std::shared_ptr<DefaultsSuite> defaults, QObject* parent = nullptr);

    DefaultsSuite& defaults() const { return *m_defaults; }

    bool keepListeningWhenClosed() const { return m_keepListeningWhenClosed; }
    void setKeepListeningWhenClosed(bool value);
    bool showMenuBar() const { return m_showMenuBar; }
    void setShowMenuBar(bool value);
    bool notify() const { return m_notify; }
    void setNotify(bool value);
    bool notificationsAsked() const { return m_notificationsAsked; }
    void setNotificationsAsked(bool value);

    // Keyed by the server environment's id.
    const QMap<QString, Owner>& owners() const { return m_owners; }
    void setOwners(QMap<QString, Owner> value);
    // Sets one environment's owner, or removes its entry for none; writes the whole map.
    void setOwner(const std::optional<Owner>& owner, const QString& environmentKey);

Q_SIGNALS:
    void changed();

private:
    void assignBool(bool& field, bool value, const QString& key);
    void writeOwners();

    std::shared_ptr<DefaultsSuite> m_defaults;
    bool m_keepListeningWhenClosed = true;
    bool m_showMenuBar = true;
    bool m_notify = true;
    bool m_notificationsAsked = false;
    QMap<QString, Owner> m_owners;
};

ORVANE_CODING(LocalAgentSettings::Owner, field("userId", &LocalAgentSettings::Owner::userId),
              field("workspaceId", &LocalAgentSettings::Owner::workspaceId),
              field("workspaceName", &LocalAgentSettings::Owner::workspaceName))

size_t qHash(const LocalAgentSettings::Owner& owner, size_t seed = 0);

} // namespace orvane
