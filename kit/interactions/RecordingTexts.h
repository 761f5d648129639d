#pragma once

// The sentences that tell the person how a recording of mail or calendar interactions is
// going, what it recorded, what the service holds for a source, and what forgetting does.
// Numbers and dates follow the current locale.

#include "api/inbox/InteractionRecords.h"
#include "kit/interactions/InteractionScanner.h"

#include <optional>
#include <QString>

namespace orvane::RecordingTexts {

// What the settings section promises about what leaves this computer. Items carry display
// names and message and event identifiers besides addresses and dates, so it says so.
QString privacyFooter();
inline const QString stopped = QStringLiteral("Stopped. What was already sent stays recorded.");

QString progress(const InteractionScanProgress& progress, RecordedInteractionSource source);
QString summary(const InteractionScanReport& report);
std::optional<QString> status(const std::optional<InteractionSourceStatus>& status,
                              RecordedInteractionSource source);
QString forgetTitle(RecordedInteractionSource source);
QString forgetMessage(const std::optional<InteractionSourceStatus>& status, RecordedInteractionSource source);
QString forgotten(qint64 removed, qint64 contacts, RecordedInteractionSource source);
// What a forgetting tells: its counts, or, when they are not known, that it is done.
QString forgotten(const ForgetInteractionSourceResult& result, RecordedInteractionSource source);

} // namespace orvane::RecordingTexts
