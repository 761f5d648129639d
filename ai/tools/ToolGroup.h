#pragma once

#include "api/core/Coding.h"

#include <initializer_list>
#include <optional>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The areas the assistant's tools fall into, in their sort order. The first six are the
// assistant's own; the other four serve the local agent's finer-cut areas.
enum class ToolGroup {
    work,
    planning,
    clients,
    waiting,
    invoices,
    lookups,
    initiatives,
    people,
    knowledge,
    inbox
};

// The raw value (the case name) and back; any other text gives none.
QString toWire(ToolGroup group);
inline size_t qHash(ToolGroup group, size_t seed = 0) {
    return ::qHash(static_cast<int>(group), seed);
}
std::optional<ToolGroup> toolGroupFromWire(const QString& text);

const QList<ToolGroup>& allToolGroups();
// work, planning, clients, waiting, invoices, lookups.
const QList<ToolGroup>& assistantToolGroups();

// The area as the standard classification prompt describes it.
QString areaDescription(ToolGroup group);
// The area as a prompt over a router's own groups describes it.
QString agentAreaDescription(ToolGroup group);
// The router's built-in vocabulary of the group, lower case, in its stored order.
const QStringList& toolGroupKeywords(ToolGroup group);

template <>
struct JsonCodec<ToolGroup> {
    static constexpr const char* name = "ToolGroup";
    static ToolGroup decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(ToolGroup group) { return toWire(group); }
};

// A sorted set of groups without duplicates; the key of one live model conversation.
class ToolGroupSet {
public:
    ToolGroupSet() = default;
    ToolGroupSet(std::initializer_list<ToolGroup> groups);
    explicit ToolGroupSet(const QList<ToolGroup>& groups);

    const QList<ToolGroup>& groups() const { return m_groups; }
    bool contains(ToolGroup group) const { return m_groups.contains(group); }
    bool isEmpty() const { return m_groups.isEmpty(); }
    // Raw values joined by "+": "work+invoices".
    QString description() const;

    // The six standard groups.
    static const ToolGroupSet& assistant();
    static const ToolGroupSet& workOnly();

    friend bool operator==(const ToolGroupSet&, const ToolGroupSet&) = default;
    friend size_t qHash(const ToolGroupSet& set, size_t seed = 0) {
        return qHashRange(set.m_groups.begin(), set.m_groups.end(), seed);
    }

private:
    QList<ToolGroup> m_groups;
};

} // namespace orvane
