#pragma once

#include "ai/providers/AssistantEvent.h"

#include <optional>
#include <QString>

namespace orvane {

// The token arithmetic over a ContextUsage that the session's memory and conversation set-up
// share: whole tokens, every division truncating toward zero.
namespace ContextBudget {

// Normalised: a limit of 0 or less becomes 4096 (and the measurement estimated), a negative
// input 0.
ContextUsage usage(qint64 limit, qint64 inputTokens, ContextUsage::Measurement measurement);
// Room kept for the reply: 128 below a 2560 window, else a twentieth.
inline qint64 safetyMargin(const ContextUsage& usage) {
    return usage.limit < 2560 ? 128 : usage.limit / 20;
}
// Negative for small windows.
qint64 inputBudget(const ContextUsage& usage);
bool shouldCompact(const ContextUsage& usage);
// The room for a summary, 1 to 768.
qint64 responseTokens(const ContextUsage& usage);
// (UTF-8 bytes + 2) / 3.
inline qint64 estimate(const QString& text) {
    return estimatedTokens(text);
}
// The longest prefix of whole characters within `tokens`; no marker.
QString prefix(const QString& text, qint64 tokens);

} // namespace ContextBudget

QString toWire(ContextUsage::Measurement measurement);
QString toWire(AssistantContextPolicy policy);
// "legacy" or "rolling" exactly; anything else gives none.
std::optional<AssistantContextPolicy> contextPolicyFromWire(const QString& text);
// The exact raw value gives its case; other letter case or blanks give none.
std::optional<AssistantEvent::ErrorKind> errorKindFromWire(const QString& text);

} // namespace orvane
