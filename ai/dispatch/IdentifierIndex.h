#pragma once

#include <optional>
#include <QHash>
#include <QString>

namespace orvane {

// The handles under which tool answers showed records (an issue's key, "invoice:…",
// "waiting:…"), each with the record's identifier, for one conversation.
class IdentifierIndex {
public:
    // Trimmed, then upper-cased with the full Unicode mapping ("ß" becomes "SS").
    static QString normalize(const QString& handle);

    std::optional<QString> resolve(const QString& handle) const;
    void registerHandle(const QString& handle, const QString& id);
    void registerAll(const QHash<QString, QString>& pairs);
    QHash<QString, QString> entries() const { return m_entries; }
    void reset() { m_entries.clear(); }

private:
    QHash<QString, QString> m_entries;
};

} // namespace orvane
