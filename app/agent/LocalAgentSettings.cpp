/*
 * Holds the agent's settings in memory and mirrors them to the defaults suite. The constructor
 * reads them once; after that the getters answer from the fields, and the setters go through
 * assignBool() or setOwners(), which update the field, write it and then signal a difference.
 */
#include "app/agent/LocalAgentSettings.h"

#include <QHashFunctions>

namespace orvane {

namespace {

// Nothing is converted: a stored number 1 or text "true" gives the fallback, as a missing value
// does.
bool storedBool(const DefaultsSuite& suite, const QString& key, bool fallback) {
    const QVariant value = suite.object(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

} // namespace

size_t qHash(const LocalAgentSettings::Owner& owner, size_t seed) {
    // has_value() is hashed too, because an absent workspace and an empty one compare as different
    // owners but would both give an empty string.
    return qHashMulti(seed, owner.userId, owner.workspaceId.value_or(QString()),
                      owner.workspaceId.has_value(), owner.workspaceName.value_or(QString()),
                      owner.workspaceName.has_value());
}

LocalAgentSettings::LocalAgentSettings(std::shared_ptr<DefaultsSuite> defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(std::move(defaults)) {
    DefaultsSuite& suite = *m_defaults;
    m_keepListeningWhenClosed = storedBool(suite, keepListeningWhenClosedKey, true);
    m_showMenuBar = storedBool(suite, showMenuBarKey, true);
    m_notify = storedBool(suite, notifyKey, true);
    m_notificationsAsked = storedBool(suite, notificationsAskedKey, false);
    // All or nothing: one entry that does not decode loses the map. The stored bytes stay until
    // the next write replaces them.
    if (const auto bytes = suite.data(connectionsKey)) {
        try {
            m_owners = OrvaneCoding::decode<QMap<QString, Owner>>(*bytes);
        } catch (const DecodingError&) {
            m_owners.clear();
        }
    }
    suite.remove(legacyEnabledKey);
    suite.remove(legacyMonitoredProfilesKey);
}

void LocalAgentSettings::assignBool(bool& field, bool value, const QString& key) {
    const bool differs = field != value;
    field = value;
    // Written even when equal: setNotify(true) on a fresh suite stores the default without a
    // signal. Listeners of changed() find the field and the suite already updated.
    m_defaults->set(key, value);
    if (differs)
        Q_EMIT changed();
}

void LocalAgentSettings::setKeepListeningWhenClosed(bool value) {
    assignBool(m_keepListeningWhenClosed, value, keepListeningWhenClosedKey);
}

void LocalAgentSettings::setShowMenuBar(bool value) {
    assignBool(m_showMenuBar, value, showMenuBarKey);
}

void LocalAgentSettings::setNotify(bool value) {
    assignBool(m_notify, value, notifyKey);
}

void LocalAgentSettings::setNotificationsAsked(bool value) {
    assignBool(m_notificationsAsked, value, notificationsAskedKey);
}

void LocalAgentSettings::setOwners(QMap<QString, Owner> value) {
    const bool differs = m_owners != value;
    m_owners = std::move(value);
    writeOwners();
    if (differs)
        Q_EMIT changed();
}

// With owners for "a" and "b", passing none for "b" leaves "a"; removing a key that is absent
// writes the map again but signals nothing.
void LocalAgentSettings::setOwner(const std::optional<Owner>& owner, const QString& environmentKey) {
    QMap<QString, Owner> next = m_owners;
    if (owner)
        next.insert(environmentKey, *owner);
    else
        next.remove(environmentKey);
    setOwners(std::move(next));
}

void LocalAgentSettings::writeOwners() {
    try {
        m_defaults->set(connectionsKey, OrvaneCoding::encode(m_owners));
    } catch (const EncodingError&) {
        // Drops the old entry, so that the next start does not load owners that no longer hold;
        // the map in memory stays as set.
        m_defaults->remove(connectionsKey);
    }
}

} // namespace orvane
