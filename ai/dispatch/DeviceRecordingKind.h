#pragma once

#include <optional>
#include <QHash>
#include <QString>

namespace orvane {

// The sources of meetings and e-mail this computer can record from.
enum class DeviceRecordingKind { calendar, mail };
inline size_t qHash(DeviceRecordingKind kind, size_t seed = 0) {
    return ::qHash(static_cast<int>(kind), seed);
}
inline QString toWire(DeviceRecordingKind kind) {
    return kind == DeviceRecordingKind::calendar ? QStringLiteral("calendar") : QStringLiteral("mail");
}
inline std::optional<DeviceRecordingKind> deviceRecordingKindFromWire(const QString& text) {
    if (text == QLatin1StringView("calendar"))
        return DeviceRecordingKind::calendar;
    if (text == QLatin1StringView("mail"))
        return DeviceRecordingKind::mail;
    return std::nullopt;
}
// The tool that records this kind: "record_calendar_activity" or "record_mail_activity".
inline QString recordingToolName(DeviceRecordingKind kind) {
    return kind == DeviceRecordingKind::calendar ? QStringLiteral("record_calendar_activity")
                                                 : QStringLiteral("record_mail_activity");
}

} // namespace orvane
