#include "kit/interactions/InteractionScanner.h"

#include "api/core/APIError.h"
#include "kit/app/Settings.h"
#include "kit/interactions/InteractionScanAggregate.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace orvane {

QList<QString> InteractionScanReport::contactNames() const {
    QList<QString> names;
    for (const RecordedContact& contact : contacts)
        names.append(contact.name);
    return names;
}

InteractionScanError::InteractionScanError(Kind kind, RecordedInteractionSource source,
                                           InteractionSourceAccess access)
    : m_kind(kind)
    , m_source(source)
    , m_access(access)
    , m_what(message().toUtf8()) {}

InteractionScanError InteractionScanError::accessNotGranted(RecordedInteractionSource source,
                                                            InteractionSourceAccess access) {
    return InteractionScanError(Kind::accessNotGranted, source, access);
}

InteractionScanError InteractionScanError::alreadyRunning(RecordedInteractionSource source) {
    return InteractionScanError(Kind::alreadyRunning, source, InteractionSourceAccess::granted);
}

QString InteractionScanError::message() const {
    if (m_kind == Kind::alreadyRunning)
        return recordingSourceName(m_source) + u" is already being scanned."_s;
    return accessMessage(m_access, m_source)
        .value_or(u"Orvane cannot read "_s + recordingSourceName(m_source) + u'.');
}

PresentableError InteractionScanError::presentable() const {
    const QString title =
        m_kind == Kind::alreadyRunning ? u"Already scanning"_s : recordingSourceName(m_source) + u" is off"_s;
    return PresentableError(title, message(), std::nullopt, false, std::nullopt);
}

namespace {

// Takes a source out of the running set on every way out of a scan.
class RunningGuard {
public:
    RunningGuard(QSet<RecordedInteractionSource>& running, RecordedInteractionSource source)
        : m_running(running)
        , m_source(source) {}
    ~RunningGuard() { m_running.remove(m_source); }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    QSet<RecordedInteractionSource>& m_running;
    RecordedInteractionSource m_source;
};

} // namespace

InteractionScanner::InteractionScanner(std::shared_ptr<ClientsAPI> api, RecordingClient client,
                                       Settings* settings, InteractionScanScope scope,
                                       std::function<QDateTime()> now, RecordWrites* writes)
    : m_api(std::move(api))
    , m_writes(writes)
    , m_client(client)
    , m_settings(settings)
    , m_scope(std::move(scope))
    , m_now(std::move(now)) {}

InteractionScanner::~InteractionScanner() = default;

RecordWrites& InteractionScanner::writes() const {
    // The workspace's road outlives its scanner but for the end of the application; a batch that
    // comes later still goes, on the scanner's own.
    if (m_writes)
        return *m_writes;
    if (!m_ownWrites)
        m_ownWrites = std::make_unique<RecordWrites>();
    return *m_ownWrites;
}

namespace {

// The line of one source's batches and its forgetting: one at a time, in the order asked.
QString sourceRecord(RecordedInteractionSource source) {
    return RecordKey::interactions(toWire(source));
}

// A batch sent again after its answer was lost: what the second copy finds already recorded,
// the first copy of this very batch may have recorded, and the batch is recorded either way.
RecordedInteractionsResult recordedByACopy(RecordedInteractionsResult answer) {
    for (RecordedItemOutcome& item : answer.items) {
        if (item.outcome == RecordedInteractionOutcome::duplicate)
            item.outcome = RecordedInteractionOutcome::recorded;
    }
    if (answer.counts.contains(RecordedInteractionOutcome::duplicate))
        answer.counts[RecordedInteractionOutcome::recorded] +=
            answer.counts.take(RecordedInteractionOutcome::duplicate);
    return answer;
}

// A forgetting sent again: the second copy removes what the first left, so its counts are not
// what was removed.
ForgetInteractionSourceResult forgottenByACopy(ForgetInteractionSourceResult answer) {
    answer.countedByACopy = true;
    return answer;
}

} // namespace

std::optional<QDateTime> InteractionScanner::lastScanDate(RecordedInteractionSource source) const {
    if (!m_settings)
        return std::nullopt;
    return m_settings->lastInteractionScan(source, m_scope);
}

DateInterval InteractionScanner::window(RecordedInteractionSource source, const InteractionScanRange& range,
                                        const std::optional<QDateTime>& lastScan, const QDateTime& now) {
    const QDateTime floor = now.addSecs(-maxLookbackDays * daySeconds);
    QDateTime end = isMail(source) ? now : now.addSecs(calendarLookaheadDays * daySeconds);
    QDateTime start;
    switch (range.kind) {
    case InteractionScanRange::Kind::automatic:
        start = lastScan ? lastScan->addSecs(-overlapDays * daySeconds)
                         : now.addSecs(-firstScanDays * daySeconds);
        break;
    case InteractionScanRange::Kind::pastDays:
        start = now.addSecs(-qint64(std::max(range.days, 1)) * daySeconds);
        break;
    case InteractionScanRange::Kind::custom:
        start = range.interval.start;
        end = range.interval.end;
        break;
    }
    start = std::max(start, floor);
    end = std::max(end, start);
    return {start, end};
}

QCoro::Task<InteractionScanReport> InteractionScanner::scan(std::shared_ptr<InteractionDeviceSource> reader,
                                                            InteractionScanRange range, Progress progress,
                                                            CancellationToken cancel) {
    const auto self = shared_from_this();
    const RecordedInteractionSource source = reader->source();
    if (m_running.contains(source))
        throw InteractionScanError::alreadyRunning(source);
    m_running.insert(source);
    const RunningGuard guard(m_running, source);

    QElapsedTimer clock;
    clock.start();
    const QDateTime startedAt = m_now();
    const auto report = [&progress](InteractionScanProgress::Stage stage, qint64 read, qint64 sent,
                                    qint64 total) {
        if (progress)
            progress(InteractionScanProgress{stage, read, sent, total});
    };
    using Stage = InteractionScanProgress::Stage;

    report(Stage::requestingAccess, 0, 0, 0);
    const InteractionSourceAccess access = co_await reader->requestAccess();
    if (!isGranted(access))
        throw InteractionScanError::accessNotGranted(source, access);
    cancel.throwIfCancelled();

    const DateInterval window = InteractionScanner::window(source, range, lastScanDate(source), startedAt);
    report(Stage::reading, 0, 0, 0);
    std::function<void(qint64)> readProgress = [progress](qint64 read) {
        if (progress)
            progress(InteractionScanProgress{Stage::reading, read, 0, 0});
    };
    const QList<RecordedInteractionItem> items = co_await reader->items(window, readProgress, cancel);
    cancel.throwIfCancelled();

    QList<QString> own = co_await reader->ownAddresses();
    if (own.size() > RecordInteractionsInput::maxMailboxAddresses)
        own.resize(RecordInteractionsInput::maxMailboxAddresses);
    const QList<RecordInteractionsInput> batches = RecordInteractionsInput::batches(
        m_client, items, own.isEmpty() ? std::nullopt : std::optional<QList<QString>>(own));
    InteractionScanAggregate aggregate(source, own);

    const qint64 total = batches.size();
    if (batches.isEmpty())
        report(Stage::sending, items.size(), 0, 0);
    for (qint64 k = 0; k < total; ++k) {
        cancel.throwIfCancelled();
        report(Stage::sending, items.size(), k, total);
        const RecordInteractionsInput& batch = batches[k];
        const std::shared_ptr<ClientsAPI> api = m_api;
        const std::function<QCoro::Task<RecordedInteractionsResult>()> send = [api, batch, cancel] {
            return api->recordInteractions(batch, cancel);
        };
        RecordWrite<RecordedInteractionsResult> write{
            sourceRecord(source),
            u"the interactions recorded from "_s + recordingSourceName(source),
            resentOnceAfterLoss(
                send, std::function<RecordedInteractionsResult(RecordedInteractionsResult)>(recordedByACopy)),
            {},
            {},
            {}};
        const RecordedInteractionsResult answer = co_await writes().write(std::move(write));
        aggregate.absorb(answer, batch.items);
    }
    if (total > 0)
        report(Stage::sending, items.size(), total, total);

    if (m_settings)
        m_settings->setLastInteractionScan(startedAt, source, m_scope);

    InteractionScanReport result;
    result.source = source;
    result.window = window;
    result.startedAt = startedAt;
    result.duration = double(clock.nsecsElapsed()) / 1e9;
    result.itemsRead = items.size();
    result.batchesSent = total;
    result.counts = aggregate.counts;
    result.contacts = aggregate.contacts;
    result.unmatchedParticipants = aggregate.unmatchedParticipants();
    result.latestOccurredAt = aggregate.latestOccurredAt;
    co_return result;
}

QCoro::Task<QList<InteractionSourceStatus>> InteractionScanner::sources() {
    const auto self = shared_from_this();
    co_return co_await m_api->listInteractionSources();
}

QCoro::Task<ForgetInteractionSourceResult> InteractionScanner::forget(RecordedInteractionSource source) {
    const auto self = shared_from_this();
    const std::shared_ptr<ClientsAPI> api = m_api;
    const std::function<QCoro::Task<ForgetInteractionSourceResult>()> send = [api, source] {
        return api->forgetInteractionSource(source);
    };
    RecordWrite<ForgetInteractionSourceResult> write{
        sourceRecord(source),
        u"the interactions recorded from "_s + recordingSourceName(source),
        resentOnceAfterLoss(send, std::function<ForgetInteractionSourceResult(ForgetInteractionSourceResult)>(
                                      forgottenByACopy)),
        {},
        {},
        {}};
    const ForgetInteractionSourceResult result = co_await writes().write(std::move(write));
    if (m_settings)
        m_settings->clearLastInteractionScan(source, m_scope);
    co_return result;
}

} // namespace orvane
