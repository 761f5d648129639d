/*
 * Keeps a table from handles to record ids, normalising on both storing and lookup, so " diag-2 "
 * finds what was registered as "DIAG-2"; registering a handle again replaces its id.
 */
#include "ai/dispatch/IdentifierIndex.h"

namespace orvane {

QString IdentifierIndex::normalize(const QString& handle) {
    // QString::toUpper applies the full mapping, so one letter may become two.
    return handle.trimmed().toUpper();
}

std::optional<QString> IdentifierIndex::resolve(const QString& handle) const {
    if (m_entries.isEmpty())
        return std::nullopt;
    const auto it = m_entries.constFind(normalize(handle));
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

void IdentifierIndex::registerHandle(const QString& handle, const QString& id) {
    m_entries.insert(normalize(handle), id);
}

void IdentifierIndex::registerAll(const QHash<QString, QString>& pairs) {
    // Keys that differ in case alone end as one entry, and the hash's iteration order decides
    // which id stays.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        registerHandle(it.key(), it.value());
}

} // namespace orvane
