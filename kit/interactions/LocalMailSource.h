#pragma once

// The device source of the person's mail on this computer: the mail reader over the local
// mail folders, run on a worker thread so the window never waits for the disk.

#include "kit/interactions/InteractionDeviceSource.h"
#include "kit/interactions/MailReader.h"

#include <memory>
#include <QObject>

namespace orvane {

class LocalMailSource : public InteractionDeviceSource {
public:
    // `sandboxed` tells whether the process runs where the mail folders cannot be reached.
    LocalMailSource(std::shared_ptr<MailStoreRunning> runner, QTimeZone zone,
                    std::function<bool()> sandboxed);
    // Over LocalMailStore at the usual places, in the system's time zone.
    static std::shared_ptr<LocalMailSource> makeDefault();

    RecordedInteractionSource source() const override { return RecordedInteractionSource::appleMail; }
    QCoro::Task<InteractionSourceAccess> requestAccess() override;
    // The own addresses of the last read that succeeded; none before it.
    QCoro::Task<QList<QString>> ownAddresses() override;
    QCoro::Task<QList<RecordedInteractionItem>>
    items(DateInterval window, std::function<void(qint64)> progress, CancellationToken cancel) override;

private:
    std::shared_ptr<MailStoreRunning> m_runner;
    QTimeZone m_zone;
    std::function<bool()> m_sandboxed;
    QList<QString> m_lastOwnAddresses;
    std::unique_ptr<QObject> m_context; // receives cancellations on the main thread
};

} // namespace orvane
