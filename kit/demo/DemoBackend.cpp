/*
 * Keeps a demo workspace's records in memory, filled from DemoData. Construction runs reset(),
 * which can be called again later to return to the starting data. Attachments and uploaded bodies
 * are seeded either during reset or on the first call of seedFiles(), depending on the mode chosen
 * at construction. The helpers build the errors, identifiers and list delays that operations on
 * these records need.
 */
#include "kit/demo/DemoBackend.h"

#include "api/core/TimerAwait.h"
#include "kit/demo/DemoData.h"

#include <QObject>
#include <QTimer>
#include <QUuid>

namespace orvane {

size_t qHash(const RecordedRow& row, size_t seed) {
    return qHashMulti(seed, static_cast<int>(row.source), row.key, row.contactId, static_cast<int>(row.kind),
                      row.occurredAt, row.recordedAt, row.recordedBy);
}

QDateTime DemoBackend::systemNow() {
    return QDateTime::currentDateTimeUtc();
}

// Both members must be set before reset() runs, since it reads m_seedFiles to decide when the
// files are loaded.
DemoBackend::DemoBackend(Clock clock, SeedFiles files)
    : now(std::move(clock))
    , m_seedFiles(files) {
    reset();
}

std::shared_ptr<DemoBackend> DemoBackend::create(Clock clock, SeedFiles files) {
    return std::make_shared<DemoBackend>(std::move(clock), files);
}

// Replaces or empties the record collections, so changes made since the last reset are lost. The
// clock, the seeding mode and listLatency are left as they are.
void DemoBackend::reset() {
    issues = DemoData::issues();
    issues.append(DemoData::triageIssue());
    comments = DemoData::comments();
    relations = DemoData::relations();
    attachments.clear();
    recordAttachments = DemoData::recordAttachments();
    uploads.clear();
    // Must be set before the call below, because seedFiles() returns at once when nothing is
    // pending. The file collections are emptied first for the same reason of order: clearing them
    // afterwards would drop the seed.
    m_filesPending = true;
    if (m_seedFiles == SeedFiles::atOnce)
        seedFiles();
    activity = seedActivity();
    projects = DemoData::projects();
    milestones = DemoData::milestones();
    projectUpdates = DemoData::projectUpdates();
    cycles = DemoData::cycles();
    initiatives = DemoData::initiatives();
    initiativeUpdates = DemoData::initiativeUpdates();
    companies = DemoData::companies();
    contacts = DemoData::contacts();
    deals = DemoData::deals();
    notes = DemoData::notes();
    activities = DemoData::crmActivities();
    notifications = DemoData::notifications();
    snoozed.clear();
    resolved.clear();
    invoices = DemoData::invoices();
    preferences = DemoData::preferences();
    account = DemoData::account();
    follows.clear();
    recordedRows.clear();
    nextIssueNumber = 16;
}

APIError DemoBackend::failure(qint64 status, const QString& message, std::optional<APIErrorCode> code) {
    ServerFailure failure;
    failure.status = status;
    failure.message = message;
    failure.code = std::move(code);
    return APIError::server(std::move(failure));
}

APIError DemoBackend::notFound(const QString& thing) {
    return failure(404, thing + QStringLiteral(" not found."));
}

// Does its work once per reset; further calls return at the flag, so an operation can call it
// without knowing whether the files are loaded.
void DemoBackend::seedFiles() {
    if (!m_filesPending)
        return;
    m_filesPending = false;
    // Every operation on files seeds them first, so nothing was added before them; the seed
    // goes first all the same, and a body stored under a seeded name is kept.
    attachments = DemoData::attachments() + attachments;
    const QMap<QString, QByteArray>& seeded = DemoData::uploads();
    for (auto it = seeded.cbegin(); it != seeded.cend(); ++it) {
        if (!uploads.contains(it.key()))
            uploads.insert(it.key(), it.value());
    }
}

// Reads DemoData afresh rather than the current members, so edits made to the issues or comments
// do not show up in the result.
QList<ActivityEvent> DemoBackend::seedActivity() {
    QList<IssueListItem> seeded = DemoData::issues();
    seeded.append(DemoData::triageIssue());
    return seedActivity(seeded, DemoData::comments());
}

// Gives one event per issue, then one per comment, each dated from its record. The list is in that
// order, not sorted by time.
QList<ActivityEvent> DemoBackend::seedActivity(const QList<IssueListItem>& issues,
                                               const QList<IssueComment>& comments) {
    QList<ActivityEvent> events;
    events.reserve(issues.size() + comments.size());
    for (const IssueListItem& item : issues) {
        const Issue& issue = item.issue;
        ActivityEvent event;
        event.id = QStringLiteral("activity-created-") + issue.id;
        event.actorId = issue.creatorId;
        event.entityType = ActivityEntityType::issue;
        event.entityId = issue.id;
        event.eventType = QStringLiteral("issue.created");
        event.summary = QStringLiteral("Rowan Tessaly created ") + issue.identifier;
        event.createdAt = issue.createdAt;
        events.append(std::move(event));
    }
    for (const IssueComment& comment : comments) {
        ActivityEvent event;
        event.id = QStringLiteral("activity-") + comment.id;
        event.actorId = comment.authorId;
        event.entityType = ActivityEntityType::comment;
        // Points at the issue the comment belongs to; the comment's own id goes into the metadata
        // below.
        event.entityId = comment.issueId;
        event.eventType = QStringLiteral("comment.added");
        event.summary = QStringLiteral("commented");
        event.metadata.insert(QStringLiteral("commentId"), JSONValue(comment.id));
        event.createdAt = comment.createdAt;
        events.append(std::move(event));
    }
    return events;
}

QString DemoBackend::newUUIDText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// Takes the first eight hex digits, which is the UUID's first group, so "note" gives something
// like "note-1a2b3c4d".
QString DemoBackend::newIdentifier(const QString& prefix) {
    return prefix + u'-' + newUUIDText().left(8);
}

QCoro::Task<void> DemoBackend::waitListLatency(CancellationToken cancel) {
    cancel.throwIfCancelled();
    // Copied before the wait, so changing listLatency affects later calls and not one already
    // under way. Zero or less returns without starting a timer.
    const std::chrono::milliseconds latency = listLatency;
    if (latency <= std::chrono::milliseconds::zero()) {
        co_return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject context;
    // Cancelling cuts the wait short; the check after it turns that into the cancelled error.
    const auto connection = cancel.onCancelled(&context, [&timer] { timer.start(0); });
    timer.start(latency);
    co_await timedOut(timer);
    // The callback holds a reference to the local timer, so it is detached once the wait is over.
    // The last check then throws if the wait ended through cancelling, and returns normally if the
    // time simply ran out.
    QObject::disconnect(connection);
    cancel.throwIfCancelled();
}

} // namespace orvane
