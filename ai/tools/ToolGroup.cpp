#include "ai/tools/ToolGroup.h"

#include <array>

namespace orvane {

namespace {
constexpr std::array<const char*, 10> wires = {"work",    "planning",    "clients", "waiting",   "invoices",
                                               "lookups", "initiatives", "people",  "knowledge", "inbox"};
}

QString toWire(ToolGroup group) {
    return QString::fromLatin1(wires[static_cast<size_t>(group)]);
}

std::optional<ToolGroup> toolGroupFromWire(const QString& text) {
    for (size_t i = 0; i < wires.size(); ++i) {
        if (text == QLatin1StringView(wires[i]))
            return static_cast<ToolGroup>(i);
    }
    return std::nullopt;
}

} // namespace orvane
