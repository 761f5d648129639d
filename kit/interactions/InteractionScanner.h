#pragma once

// Records whom the person e-mailed or met: asks one device source for the items of a window
// of dates, sends them to the service in batches, folds the answers into a report and
// remembers per source and scope when it last read.

#include "api/core/Cancellation.h"
#include "api/crm/ClientsAPI.h"
#include "kit/errors/PresentableError.h"
#include "kit/interactions/InteractionDeviceSource.h"
#include "kit/interactions/InteractionScanScope.h"

#include <exception>
#include <functional>
#include <memory>
#include <QHash>
#include <QPointer>
#include <QSet>

namespace orvane {

class RecordWrites;
class Settings;

struct InteractionScanRange {
    enum class Kind { automatic, pastDays, custom };
    Kind kind = Kind::automatic;
    int days = 0;          // pastDays
    DateInterval interval; // custom

    static InteractionScanRange automatic() { return {}; }
    static InteractionScanRange pastDays(int n) { return {Kind::pastDays, n, {}}; }
    static InteractionScanRange custom(DateInterval interval) {
        return {Kind::custom, 0, std::move(interval)};
    }
    friend bool operator==(const InteractionScanRange&, const InteractionScanRange&) = default;
};

struct InteractionScanProgress {
    enum class Stage { requestingAccess, reading, sending };
    Stage stage = Stage::requestingAccess;
    qint64 itemsRead = 0;
    qint64 batchesSent = 0;
    qint64 batchesTotal = 0;

    // Of the batches, while sending.
    std::optional<double> fraction() const {
        if (stage != Stage::sending || batchesTotal <= 0)
            return std::nullopt;
        return double(batchesSent) / double(batchesTotal);
    }
    friend bool operator==(const InteractionScanProgress&, const InteractionScanProgress&) = default;
};

struct InteractionScanReport {
    static constexpr qsizetype maxUnmatchedParticipants = 500;

    RecordedInteractionSource source = RecordedInteractionSource::appleMail;
    DateInterval window;
    QDateTime startedAt;
    double duration = 0;
    qint64 itemsRead = 0;
    qint64 batchesSent = 0;
    QHash<RecordedInteractionOutcome, qint64> counts;
    QList<RecordedContact> contacts;
    QList<QString> unmatchedParticipants;
    std::optional<QDateTime> latestOccurredAt;

    qint64 count(const RecordedInteractionOutcome& outcome) const { return counts.value(outcome, 0); }
    qint64 recorded() const { return count(RecordedInteractionOutcome::recorded); }
    QList<QString> contactNames() const;
    friend bool operator==(const InteractionScanReport&, const InteractionScanReport&) = default;
};

class InteractionScanError : public std::exception {
public:
    enum class Kind { accessNotGranted, alreadyRunning };

    static InteractionScanError accessNotGranted(RecordedInteractionSource source,
                                                 InteractionSourceAccess access);
    static InteractionScanError alreadyRunning(RecordedInteractionSource source);

    Kind kind() const { return m_kind; }
    RecordedInteractionSource source() const { return m_source; }
    InteractionSourceAccess access() const { return m_access; }
    QString message() const;
    PresentableError presentable() const;
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const InteractionScanError& a, const InteractionScanError& b) {
        return a.m_kind == b.m_kind && a.m_source == b.m_source && a.m_access == b.m_access;
    }

private:
    InteractionScanError(Kind kind, RecordedInteractionSource source, InteractionSourceAccess access);

    Kind m_kind;
    RecordedInteractionSource m_source;
    InteractionSourceAccess m_access;
    QByteArray m_what;
};

// One per scope (server, account, workspace). Lives on the main thread, like the settings it
// keeps its dates in. Made with std::make_shared: a running scan keeps its scanner alive.
class InteractionScanner : public std::enable_shared_from_this<InteractionScanner> {
public:
    static constexpr int firstScanDays = 90;
    static constexpr int overlapDays = 1;
    static constexpr int calendarLookaheadDays = 90;
    static constexpr int maxLookbackDays = 365;
    static constexpr qint64 daySeconds = 86'400;

    using Progress = std::function<void(const InteractionScanProgress&)>;

    // The batches and forgetting go on `writes`, the road of the workspace scanned for; without
    // one, on a road of the scanner's own, bound to no workspace.
    InteractionScanner(std::shared_ptr<ClientsAPI> api, RecordingClient client, Settings* settings,
                       InteractionScanScope scope, std::function<QDateTime()> now,
                       RecordWrites* writes = nullptr);
    ~InteractionScanner();

    const InteractionScanScope& scope() const { return m_scope; }
    std::optional<QDateTime> lastScanDate(RecordedInteractionSource source) const;
    bool isRunning(RecordedInteractionSource source) const { return m_running.contains(source); }

    // The dates a scan of that source over that range would read.
    static DateInterval window(RecordedInteractionSource source, const InteractionScanRange& range,
                               const std::optional<QDateTime>& lastScan, const QDateTime& now);

    // Fails with InteractionScanError, APIError (its cancelled case also when `cancel` fires)
    // or the reader's own errors.
    QCoro::Task<InteractionScanReport> scan(std::shared_ptr<InteractionDeviceSource> reader,
                                            InteractionScanRange range, Progress progress = {},
                                            CancellationToken cancel = {});
    QCoro::Task<QList<InteractionSourceStatus>> sources();
    // Forgets at the service, then the source's last-scan date here.
    QCoro::Task<ForgetInteractionSourceResult> forget(RecordedInteractionSource source);

private:
    RecordWrites& writes() const;

    std::shared_ptr<ClientsAPI> m_api;
    QPointer<RecordWrites> m_writes;
    mutable std::unique_ptr<RecordWrites> m_ownWrites;
    RecordingClient m_client;
    QPointer<Settings> m_settings;
    InteractionScanScope m_scope;
    std::function<QDateTime()> m_now;
    QSet<RecordedInteractionSource> m_running;
};

} // namespace orvane
