#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <algorithm>
#include <QSet>
#include <tuple>

// The issue reads: the filtered, sorted and paged list, one issue's detail page and its
// activity feed.

namespace orvane {

using namespace DemoRules;

namespace {

// The detail page carries at most this many activity events.
constexpr qsizetype detailActivityLimit = 50;

bool passesFilters(const IssueListItem& row, const IssueListQuery& query, const WorkspaceLookup& lookup,
                   const std::optional<QString>& text) {
    const Issue& issue = row.issue;
    if (query.teamKey) {
        const auto team = lookup.teamsById().constFind(issue.teamId);
        if (team == lookup.teamsById().cend() || team->key != *query.teamKey)
            return false;
    }
    if (text && !matches(issue.title, *text) && !matches(issue.identifier, *text))
        return false;
    if (query.statusId && issue.statusId != *query.statusId)
        return false;
    if (!query.statusTypes.isEmpty()) {
        // A status outside the directory has no type, so it matches none of the named ones.
        const auto status = lookup.statusesById().constFind(issue.statusId);
        const WorkflowStatusType type = status == lookup.statusesById().cend()
                                            ? WorkflowStatusType::withUnknown(QString())
                                            : status->type;
        if (!query.statusTypes.contains(type))
            return false;
    }
    if (query.priority && !(issue.priority == *query.priority))
        return false;
    if (!linkMatches(issue.assigneeId, query.assigneeId) || !linkMatches(issue.projectId, query.projectId) ||
        !linkMatches(issue.cycleId, query.cycleId))
        return false;
    if (query.archivedOnly)
        return issue.isArchived();
    return query.includeArchived || !issue.isArchived();
}

// The page of `issues` that `query` asks for.
QList<IssueListItem> listPage(const QList<IssueListItem>& issues, const IssueListQuery& query,
                              const WorkspaceLookup& lookup) {
    std::optional<QString> text;
    if (query.q && !query.q->toLower().isEmpty())
        text = query.q->toLower();

    // Only the page is ordered and copied: the rows are found by reference with their sort
    // keys, and only as many as the page reaches are sorted (a listing of 10,000 issues
    // otherwise moves every one of them several times to sort it). Identifiers are unique, so
    // the order is total and the page the same as a sort of the whole list would give.
    struct Ranked {
        bool valid;
        qint64 msecs;
        const IssueListItem* row;
    };
    const std::optional<IssueListQuery::KeysetCursor> cursor = query.before;
    QList<Ranked> rows;
    for (const IssueListItem& row : issues) {
        if (!passesFilters(row, query, lookup, text))
            continue;
        if (cursor) {
            const Issue& issue = row.issue;
            if (!(issue.updatedAt < cursor->updatedAt ||
                  (issue.updatedAt == cursor->updatedAt && issue.id < cursor->id)))
                continue;
        }
        const QDateTime& updated = row.issue.updatedAt;
        rows.append(Ranked{updated.isValid(), updated.isValid() ? updated.toMSecsSinceEpoch() : 0, &row});
    }
    // Newest update first (an invalid time is older than any), equal times by identifier,
    // descending.
    const auto before = [](const Ranked& a, const Ranked& b) {
        if (a.valid != b.valid)
            return a.valid;
        if (a.msecs != b.msecs)
            return a.msecs > b.msecs;
        return a.row->issue.id > b.row->issue.id;
    };
    const qint64 skip = !cursor && query.offset ? std::max<qint64>(0, *query.offset) : 0;
    const qint64 reach = std::min<qint64>(rows.size(), skip + std::max<qint64>(0, query.limit));
    std::partial_sort(rows.begin(), rows.begin() + reach, rows.end(), before);
    QList<IssueListItem> page;
    page.reserve(std::max<qint64>(0, reach - skip));
    for (qint64 i = skip; i < reach; ++i)
        page.append(*rows[i].row);
    return page;
}

// The events about the issue, newest first.
QList<ActivityEvent> eventsOf(const QList<ActivityEvent>& activity, const QString& issueId) {
    QList<ActivityEvent> events;
    for (const ActivityEvent& event : activity) {
        if (event.entityId == issueId)
            events.append(event);
    }
    sortNewestFirst(events, [](const ActivityEvent& event) { return event.createdAt; });
    return events;
}

} // namespace

std::pair<qsizetype, IssueListItem> DemoBackend::issueIndex(const QString& id) const {
    for (qsizetype i = 0; i < issues.size(); ++i) {
        if (issues.at(i).issue.id == id)
            return {i, issues.at(i)};
    }
    throw notFound(QStringLiteral("Issue"));
}

QCoro::Task<QList<IssueListItem>> DemoBackend::listIssues(IssueListQuery query, CancellationToken cancel) {
    // The only wait of the demo back end, and it comes before anything is read.
    co_await waitListLatency(cancel);

    // The scan runs on a worker, as the service answers off this thread, over a copy of the
    // list that shares its issues: with tens of thousands of issues it held the main thread
    // for tens of milliseconds a search or a filter.
    struct Held {
        IssueListQuery query;
        QList<IssueListItem> issues;
        WorkspaceLookup lookup;
    };
    Held held{std::move(query), issues, DemoData::lookup()};
    const auto scan = [](const Held& held) { return listPage(held.issues, held.query, held.lookup); };
    QList<IssueListItem> page = co_await scanOnWorker(std::move(held), scan);
    co_return page;
}

QCoro::Task<IssueDetail> DemoBackend::fetchIssue(QString issueId, CancellationToken) {
    seedFiles();
    // Every relation, issue, event, comment and attachment is walked: on a worker, over
    // copies of the collections, as the list is.
    struct Held {
        QString issueId;
        QList<IssueListItem> issues;
        QList<IssueRelation> relations;
        QList<ActivityEvent> activity;
        QList<IssueComment> comments;
        QList<IssueAttachment> attachments;
    };
    Held held{std::move(issueId), issues, relations, activity, comments, attachments};
    const auto scan = [](const Held& held) -> std::optional<IssueDetail> {
        const QString& id = held.issueId;
        const auto row = std::find_if(held.issues.cbegin(), held.issues.cend(),
                                      [&id](const IssueListItem& item) { return item.issue.id == id; });
        if (row == held.issues.cend())
            return std::nullopt;
        IssueDetail detail;
        detail.issue = row->issue;
        detail.labels = row->labels;

        QSet<QString> relatedIds;
        for (const IssueRelation& relation : held.relations) {
            if (relation.sourceIssueId != id && relation.targetIssueId != id)
                continue;
            detail.relations.append(relation);
            relatedIds.insert(relation.sourceIssueId);
            relatedIds.insert(relation.targetIssueId);
        }
        relatedIds.remove(id);
        if (!relatedIds.isEmpty()) {
            for (const IssueListItem& other : held.issues) {
                if (relatedIds.contains(other.issue.id))
                    detail.relatedIssues.append(other.issue);
            }
        }

        std::tie(detail.activity, detail.activityHasMore) =
            firstRows(eventsOf(held.activity, id), detailActivityLimit);

        for (const IssueComment& comment : held.comments) {
            if (comment.issueId == id)
                detail.comments.append(comment);
        }
        std::stable_sort(
            detail.comments.begin(), detail.comments.end(),
            [](const IssueComment& a, const IssueComment& b) { return a.createdAt < b.createdAt; });

        for (const IssueAttachment& attachment : held.attachments) {
            if (attachment.issueId == id)
                detail.attachments.append(attachment);
        }
        return detail;
    };
    std::optional<IssueDetail> detail = co_await scanOnWorker(std::move(held), scan);
    if (!detail)
        throw notFound(QStringLiteral("Issue"));
    co_return std::move(*detail);
}

// The issue itself is not looked up: an identifier that names none gives an empty page.
QCoro::Task<ActivityPage> DemoBackend::listIssueActivity(QString issueId, std::optional<HistoryCursor> cursor,
                                                         qint64 limit, CancellationToken) {
    struct Held {
        QString issueId;
        std::optional<HistoryCursor> cursor;
        qint64 limit;
        QList<ActivityEvent> activity;
    };
    Held held{std::move(issueId), std::move(cursor), limit, activity};
    const auto scan = [](const Held& held) {
        QList<ActivityEvent> events = eventsOf(held.activity, held.issueId);
        if (held.cursor) {
            const HistoryCursor& cursor = *held.cursor;
            events.removeIf([&cursor](const ActivityEvent& event) {
                return !isAfterCursor(event.createdAt, event.id, cursor);
            });
        }
        ActivityPage page;
        std::tie(page.activity, page.hasMore) = firstRows(events, held.limit);
        return page;
    };
    ActivityPage page = co_await scanOnWorker(std::move(held), scan);
    co_return page;
}

} // namespace orvane
