#pragma once

#include <optional>
#include <QString>

namespace orvane {

// The short user message that nudges a model whose answer stopped short: it wrote nothing,
// announced a tool call instead of making it, or asked permission for a change the person
// already asked for. None when the answer stands.
std::optional<QString> followUpPrompt(const QString& answer, bool usedTools,
                                      const std::optional<QString>& request);

namespace FollowUp {
// The tests behind it, for their own tests.
bool asksForChange(const QString& request);
bool asksPermission(const QString& answer);
bool announcesToolCall(const QString& answer);
} // namespace FollowUp

} // namespace orvane
