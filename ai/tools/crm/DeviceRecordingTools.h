#pragma once

// Recording whom the person met or e-mailed, read from this computer's calendar or mail: the
// plan that checks the source and tells the window, and the scan's answer for the model.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/dispatch/DeviceRecordingKind.h"
#include "ai/tools/arguments/ArgumentEnums.h"

#include <optional>
#include <QDateTime>

namespace orvane::DeviceRecordingTools {

InteractionScanRange range(RecordingWindowArgument window);

// Never throws: a kind this computer cannot read is answered with a question.
QCoro::Task<ToolPlan> plan(DeviceRecordingKind kind, RecordingWindowArgument window,
                           const AssistantToolContext& context);
QCoro::Task<ToolResult> apply(DeviceRecordingKind kind, InteractionScanRange range,
                              std::shared_ptr<AssistantAPI> api);

// "The last 90 days", "Since 2026-12-06", "The last 12 months"; the calendar's label adds
// " and the next 90 days".
QString windowLabel(DeviceRecordingKind kind, const InteractionScanRange& range, const DateInterval& interval,
                    const std::optional<QDateTime>& lastRecording, const QDateTime& now);
QString resultJSON(const InteractionScanReport& report, const QList<AddressSuggestion>& suggestions);
QString failureJSON(const InteractionScanError& error);

} // namespace orvane::DeviceRecordingTools
