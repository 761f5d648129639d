#pragma once

// The interface of one device reader of mail or calendar interactions, and what it answers
// when asked for access.

#include "api/core/Cancellation.h"
#include "api/inbox/InteractionRecords.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

struct DateInterval {
    QDateTime start;
    QDateTime end;
    qint64 durationSeconds() const { return start.secsTo(end); }
    friend bool operator==(const DateInterval&, const DateInterval&) = default;
};

enum class InteractionSourceAccess { granted, denied, restricted, notDetermined };

inline bool isGranted(InteractionSourceAccess access) {
    return access == InteractionSourceAccess::granted;
}

// Why a source cannot be read, worded for this computer; nothing for granted.
std::optional<QString> accessMessage(InteractionSourceAccess access, RecordedInteractionSource source);

// The name shown for a source. The two sources this computer reads are its own mail folders
// and calendars, so they are called "Mail" and "Calendar" here; others keep their names.
QString recordingSourceName(RecordedInteractionSource source);

class InteractionDeviceSource {
public:
    virtual ~InteractionDeviceSource() = default;

    virtual RecordedInteractionSource source() const = 0;
    // Never fails; asks for permission first where it has not been decided.
    virtual QCoro::Task<InteractionSourceAccess> requestAccess() = 0;
    // The person's own addresses as the source knows them.
    virtual QCoro::Task<QList<QString>> ownAddresses() = 0;
    // The items that fall in the window, in the reader's order. `progress` may be called from
    // any thread with the number of items read so far.
    virtual QCoro::Task<QList<RecordedInteractionItem>>
    items(DateInterval window, std::function<void(qint64)> progress, CancellationToken cancel) = 0;
};

} // namespace orvane
