#pragma once

#include <optional>
#include <QString>

namespace orvane {

// The groups the assistant's tools fall into, in their sort order.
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

QString toWire(ToolGroup group);
std::optional<ToolGroup> toolGroupFromWire(const QString& text);

} // namespace orvane
