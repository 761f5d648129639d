/*
 * Does the token arithmetic that decides when a chat is compacted and how long a reply may be, and
 * converts related enums to and from their text form.
 */
#include "ai/session/ContextBudget.h"

#include "ai/dispatch/ToolJSON.h"

#include <algorithm>
#include <limits>

namespace orvane {

// A negative count becomes 0. An unknown limit, 0 or less, becomes 4096 and marks the usage as
// estimated, even if the count was exact.
ContextUsage ContextBudget::usage(qint64 limit, qint64 inputTokens, ContextUsage::Measurement measurement) {
    ContextUsage out{limit, std::max<qint64>(inputTokens, 0), measurement};
    if (limit <= 0) {
        out.limit = 4096;
        out.measurement = ContextUsage::Measurement::estimated;
    }
    return out;
}

// The smaller of two bounds: for a limit of 8192 they are 7168 less the safety margin, and 5734.
qint64 ContextBudget::inputBudget(const ContextUsage& usage) {
    return std::min(usage.limit - safetyMargin(usage) - 1024, 7 * usage.limit / 10);
}

bool ContextBudget::shouldCompact(const ContextUsage& usage) {
    const qint64 budget = inputBudget(usage);
    // A small window gives a negative budget, and 0 tokens would exceed it; the first branch
    // avoids compacting an empty chat.
    return budget < 0 ? usage.inputTokens > 0 : usage.inputTokens > budget;
}

qint64 ContextBudget::responseTokens(const ContextUsage& usage) {
    // Never below 1: limit 4096 with 4000 used leaves 96 - 512, which is negative.
    return std::clamp<qint64>((usage.limit - usage.inputTokens) - 512 - safetyMargin(usage), 1, 768);
}

QString ContextBudget::prefix(const QString& text, qint64 tokens) {
    // Capped before the cast, since a larger count would not fit an int.
    return truncateToTokens(text, int(std::min<qint64>(tokens, std::numeric_limits<int>::max())));
}

QString toWire(ContextUsage::Measurement measurement) {
    return measurement == ContextUsage::Measurement::exact ? QStringLiteral("exact")
                                                           : QStringLiteral("estimated");
}

QString toWire(AssistantContextPolicy policy) {
    return policy == AssistantContextPolicy::rolling ? QStringLiteral("rolling") : QStringLiteral("legacy");
}

std::optional<AssistantContextPolicy> contextPolicyFromWire(const QString& text) {
    if (text == QLatin1String("legacy"))
        return AssistantContextPolicy::legacy;
    if (text == QLatin1String("rolling"))
        return AssistantContextPolicy::rolling;
    return std::nullopt;
}

std::optional<AssistantEvent::ErrorKind> errorKindFromWire(const QString& text) {
    using E = AssistantEvent::ErrorKind;
    // Compares against toWire, so the spellings are not repeated here; a kind missing from this
    // list would not be recognised.
    for (E kind : {E::guardrail, E::context, E::cancelled, E::unavailable, E::generation, E::budget}) {
        if (toWire(kind) == text)
            return kind;
    }
    return std::nullopt;
}

} // namespace orvane
