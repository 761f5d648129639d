/*
 * Keeps one issue as its page shows it and carries the person's changes to the service. Details
 * read from the cache or the service pass through landed(), which notes what the service holds and
 * lays the writes still running on top, and then through setDetail(), which signals the change.
 * Field changes go through update(): shown at once, queued, then confirmed or taken back.
 * Comments, links and relations go through written() and show once answered. The store can be
 * destroyed during a wait, so coroutines keep a QPointer to it and their own copies of the api and
 * the id.
 */
#include "kit/stores/IssueDetailStore.h"

#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/IssueRollback.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/workspace/LocalIssueUpdates.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QUuid>

namespace orvane {

// activityFilterFromRaw() finds a filter by comparing with these texts, so changing one makes a
// text kept from before unreadable.
QString rawValue(ActivityFilter filter) {
    switch (filter) {
    case ActivityFilter::all:
        return QStringLiteral("all");
    case ActivityFilter::comments:
        return QStringLiteral("comments");
    case ActivityFilter::changes:
        return QStringLiteral("changes");
    }
    // Reached for a value outside the named cases, which gets a null string. The switch has no
    // default, so a compiler that warns about unhandled cases can point at a filter added later.
    return {};
}

// Reads a text by comparing it with rawValue() of the listed filters, so writing and reading
// cannot drift apart. The comparison is case-sensitive: "comments" is found, "Comments" gives
// none.
std::optional<ActivityFilter> activityFilterFromRaw(const QString& raw) {
    for (ActivityFilter filter : allActivityFilters()) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return std::nullopt;
}

// A filter missing from this list cannot be read back by activityFilterFromRaw(), even if
// rawValue() names it. The list is built on the first call and lives as long as the program, so
// the reference stays valid.
const QList<ActivityFilter>& allActivityFilters() {
    static const QList<ActivityFilter> all{ActivityFilter::all, ActivityFilter::comments,
                                           ActivityFilter::changes};
    return all;
}

namespace {

// Works for records with a QString `id`. The add methods take such a set before they send, to tell
// a new record from those already there, and test with it again before inserting, so that a record
// is not shown twice.
template <class T>
QSet<QString> idsOf(const QList<T>& records) {
    QSet<QString> ids;
    for (const T& record : records)
        ids.insert(record.id);
    return ids;
}

} // namespace

// Loads nothing by itself: the page stays without a detail until restoreAndRefresh() or refresh()
// is called.
IssueDetailStore::IssueDetailStore(QString issueId, ServiceAPI api, std::shared_ptr<DiskCache> cache,
                                   WorkspaceStore* workspace, SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent)
    , m_issueId(std::move(issueId)) {
    // attachmentItems() is computed from other state and has no setter of its own to signal from.
    // It is therefore announced with each change of the detail, even one that leaves the
    // attachments as they were.
    connect(this, &IssueDetailStore::detailChanged, this, &IssueDetailStore::attachmentItemsChanged);
    connect(this, &IssueDetailStore::canUploadFilesChanged, this, &IssueDetailStore::attachmentItemsChanged);
}

// ---- state ---------------------------------------------------------------------------------

std::optional<Issue> IssueDetailStore::issue() const {
    if (!m_detail)
        return std::nullopt;
    return m_detail->issue;
}

// The events in thread order, narrowed by the filter. "Changes" means whatever is not about a
// comment: of a comment, a status change and another comment, it shows the one status change, and
// "comments" shows the other two.
QList<ActivityEvent> IssueDetailStore::visibleActivity() const {
    if (!m_detail)
        return {};
    if (m_activityFilter == ActivityFilter::all)
        return m_detail->activity;
    const bool comments = m_activityFilter == ActivityFilter::comments;
    QList<ActivityEvent> shown;
    for (const ActivityEvent& event : m_detail->activity) {
        // Both sides are booleans: a comment event passes when comments are wanted, any other
        // event when they are not.
        if ((event.entityType == ActivityEntityType::comment) == comments)
            shown.append(event);
    }
    return shown;
}

void IssueDetailStore::setActivityFilter(ActivityFilter filter) {
    if (m_activityFilter == filter)
        return;
    m_activityFilter = filter;
    Q_EMIT activityFilterChanged();
}

QList<AttachmentItem> IssueDetailStore::attachmentItems() const {
    QList<AttachmentItem> items;
    if (!m_detail)
        return items;
    items.reserve(m_detail->attachments.size());
    for (const IssueAttachment& attachment : m_detail->attachments)
        items.append(attachmentItem(attachment));
    return items;
}

std::optional<CacheKey> IssueDetailStore::cacheKey() const {
    return workspaceKey([this](const WorkspaceScope& scope) { return CacheKey::issue(scope, m_issueId); });
}

// The one place that stores m_detail, so nothing changes on the page without the signal. Callers
// pass a whole new value; an equal one is meant to stay silent.
void IssueDetailStore::setDetail(std::optional<IssueDetail> value) {
    if (assignChanged(m_detail, std::move(value)))
        Q_EMIT detailChanged();
}

void IssueDetailStore::setBrief(std::optional<IssueResumeContext> value) {
    if (assignChanged(m_brief, std::move(value)))
        Q_EMIT briefChanged();
}

void IssueDetailStore::setBriefError(std::optional<PresentableError> value) {
    if (assignChanged(m_briefError, std::move(value)))
        Q_EMIT briefErrorChanged();
}

void IssueDetailStore::setSaving(QSet<IssueField> value) {
    if (assignChanged(m_saving, std::move(value)))
        Q_EMIT savingChanged();
}

void IssueDetailStore::setLoad(LoadState value) {
    if (assignChanged(m_load, std::move(value)))
        Q_EMIT loadChanged();
}

// The transition runs on a copy, so setLoad() can still compare the result with the old state and
// signal a real change.
void IssueDetailStore::updateLoad(const LoadTransition& transition) {
    LoadState next = m_load;
    transition(next);
    setLoad(std::move(next));
}

void IssueDetailStore::setFollowingValue(std::optional<FollowState> value) {
    if (assignChanged(m_following, std::move(value)))
        Q_EMIT followingChanged();
}

void IssueDetailStore::setCanUploadFiles(bool value) {
    if (assignChanged(m_canUploadFiles, value))
        Q_EMIT canUploadFilesChanged();
}

void IssueDetailStore::setLoadingOlderActivity(bool value) {
    if (assignChanged(m_isLoadingOlderActivity, value))
        Q_EMIT isLoadingOlderActivityChanged();
}

// Copies the detail as it is now, changes the copy and stores it through setDetail(). Coroutines
// call it after their wait, so that what landed meanwhile is kept. With no detail on the page
// `change` is not called at all.
void IssueDetailStore::patchDetail(const std::function<void(IssueDetail&)>& change) {
    if (!m_detail)
        return;
    IssueDetail next = *m_detail;
    change(next);
    setDetail(std::move(next));
}

// An event made here, to stand in the thread until the service's own arrives. Its id is random and
// will not match the service's event for the same change, so withThread() tells local events by
// m_localEvents and not by comparing ids.
ActivityEvent IssueDetailStore::localEvent(const QString& summary) const {
    ActivityEvent event;
    event.id = QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.entityType = ActivityEntityType::issue;
    event.entityId = m_issueId;
    event.eventType = QStringLiteral("issue.updated");
    event.summary = summary;
    event.createdAt = now();
    const std::optional<Session> session = m_session ? m_session->state().session() : std::nullopt;
    if (session && session->user)
        event.actorId = session->user->id;
    return event;
}

// Numbers local events so that they can be ordered against reads. A read that starts at step 4
// cannot know the event given step 5, so that one stays; a read started at step 5 replaces it.
void IssueDetailStore::noteLocalEvent(const QString& id) {
    m_localEvents.insert(id, ++m_localStep);
}

// The thread lines for a change of status, priority or assignee; other fields produce none.
// `before` must be the issue without this change, since a value equal to the one already there
// gets no line.
QList<ActivityEvent> IssueDetailStore::changeEvents(const UpdateIssueInput& input,
                                                    const Issue& before) const {
    WorkspaceLookup lookup;
    if (m_workspace)
        lookup = m_workspace->lookup();
    // Who made the change: the directory's name for the signed-in person, else the session's.
    const std::optional<Session> session = m_session ? m_session->state().session() : std::nullopt;
    QString who = tr("Someone");
    if (session && session->user) {
        const std::optional<User> known = lookup.user(session->user->id);
        if (known && known->name && !known->name->isEmpty())
            who = *known->name;
        else if (session->user->name && !session->user->name->isEmpty())
            who = *session->user->name;
        else if (!session->user->email.isEmpty())
            who = session->user->email;
    }
    QList<ActivityEvent> events;
    if (input.statusId && *input.statusId != before.statusId) {
        const std::optional<WorkflowStatus> status = lookup.status(*input.statusId);
        events.append(localEvent(tr("%1 set status to %2").arg(who, status ? status->name : tr("a status"))));
    }
    if (input.priority && *input.priority != before.priority)
        events.append(localEvent(tr("%1 set priority to %2").arg(who, input.priority->title())));
    // The assignee has three states: absent leaves it alone, null clears it, a value sets it.
    // Clearing an issue that has no assignee adds no line.
    if (input.assigneeId.isNull() && before.assigneeId) {
        events.append(localEvent(tr("%1 removed the assignee").arg(who)));
    } else if (input.assigneeId.hasValue() && input.assigneeId.value() != before.assigneeId) {
        events.append(
            localEvent(tr("%1 set assignee to %2").arg(who, lookup.userName(input.assigneeId.value()))));
    }
    return events;
}

// Builds the thread from three parts: local events newer than the read, the answer's own events,
// then older pages loaded before. With L (step 5), e4, e3, e2, e1 shown and an answer of e5, e4,
// e3 with more to come, read from step 4, the result is L, e5, e4, e3, e2, e1.
IssueDetail IssueDetailStore::withThread(IssueDetail fresh, quint64 refreshStartedAt) const {
    if (!m_detail)
        return fresh;
    const QList<ActivityEvent>& shown = m_detail->activity;
    QSet<QString> held;
    held.reserve(fresh.activity.size());
    for (const ActivityEvent& event : std::as_const(fresh.activity))
        held.insert(event.id);
    // Local events made after the refresh was sent stay until a later answer holds their
    // change; older ones give way to the service's own events.
    QList<ActivityEvent> thread;
    for (const ActivityEvent& event : shown) {
        const auto local = m_localEvents.constFind(event.id);
        if (local != m_localEvents.cend() && *local > refreshStartedAt)
            thread.append(event);
    }
    thread.append(fresh.activity);
    // The answer carries the first page; the older pages loaded before stay below it. They
    // start after the answer's last event, where the answer's page ended.
    if (fresh.activityHasMore && !fresh.activity.isEmpty()) {
        const ActivityEvent& last = fresh.activity.constLast();
        // Stays -1 when the answer's last event is not in the shown thread. In the example above
        // e3 is found at index 2, so the older events start at 3.
        qsizetype from = -1;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i).id == last.id) {
                from = i + 1;
                break;
            }
        }
        bool kept = false;
        for (qsizetype i = std::max<qsizetype>(from, 0); i < shown.size(); ++i) {
            const ActivityEvent& event = shown.at(i);
            // Events in the answer are already in the new thread, and local ones were decided on
            // above; adding either here would show them twice or bring back a replaced one.
            if (held.contains(event.id) || m_localEvents.contains(event.id))
                continue;
            // Without the matching event there is no position to go by, so time decides: an event
            // newer than the answer's last one, yet missing from the answer, is left out.
            if (from < 0 && event.createdAt > last.createdAt)
                continue;
            thread.append(event);
            kept = true;
        }
        // The answer's flag speaks for the end of its first page. Once older events stay below it,
        // the thread ends where earlier paging stopped, so the earlier flag counts: if the whole
        // history was loaded, it stays false.
        if (kept)
            fresh.activityHasMore = m_detail->activityHasMore;
    }
    fresh.activity = std::move(thread);
    return fresh;
}

// Takes an issue as the service gave it. It is kept as confirmed before the running writes are
// laid over it, because a write that fails later is measured against the confirmed one. Labels are
// not touched here.
void IssueDetailStore::applyIssue(const Issue& issue) {
    if (!m_detail)
        return;
    m_confirmedIssue = issue;
    const Issue shown = withPendingWrites(issue, nullptr);
    patchDetail([&](IssueDetail& detail) { detail.issue = shown; });
}

// Replaces the issue among the related ones and tells the caller whether it was listed there. The
// page's own issue is not changed; applyIssue() does that.
bool IssueDetailStore::applyRelatedIssue(const Issue& issue) {
    if (!m_detail || indexOfId(m_detail->relatedIssues, issue.id) < 0)
        return false;
    patchDetail([&](IssueDetail& detail) {
        for (Issue& related : detail.relatedIssues) {
            if (related.id == issue.id)
                related = issue;
        }
    });
    return true;
}

// Each full detail must pass here before it is shown. The confirmed issue and labels are taken
// first, free of pending writes; taken after the overlay, they would make a failed write look like
// something the service holds.
IssueDetail IssueDetailStore::landed(IssueDetail detail) {
    m_confirmedIssue = detail.issue;
    m_confirmedLabels = detail.labels;
    if (m_pendingWrites.isEmpty())
        return detail;
    std::optional<QList<Label>> labels = detail.labels;
    detail.issue = withPendingWrites(detail.issue, &labels);
    detail.labels = *labels;
    return detail;
}

// Replays the running writes over `issue` in the order they were made, so for one field the last
// choice shows: status B and then C gives C. `labels` may be null when the caller has none to
// show; otherwise the optional it points to must hold a list, since it is dereferenced.
Issue IssueDetailStore::withPendingWrites(Issue issue, std::optional<QList<Label>>* labels) const {
    if (m_pendingWrites.isEmpty())
        return issue;
    WorkspaceLookup lookup;
    if (m_workspace)
        lookup = m_workspace->lookup();
    for (const PendingWrite& write : m_pendingWrites) {
        issue = applying(issue, write.input, now(), lookup.statusType(write.input.statusId));
        if (labels && write.input.labels)
            *labels = lookup.labelsEdited(**labels, *write.input.labels);
    }
    return issue;
}

// Counts the writes per field, since two can run on the same one. Two status changes bring the
// count to 2; the first answer lowers it to 1 and the field still shows as saving; the second
// removes it. Each +1 in update() needs its -1 on the way out, errors included.
void IssueDetailStore::countSaving(const QSet<IssueField>& fields, int step) {
    for (IssueField field : fields) {
        const int count = m_savingCounts.value(field) + step;
        if (count > 0)
            m_savingCounts.insert(field, count);
        else
            m_savingCounts.remove(field);
    }
    QSet<IssueField> saving;
    for (auto it = m_savingCounts.cbegin(); it != m_savingCounts.cend(); ++it)
        saving.insert(it.key());
    setSaving(std::move(saving));
}

// ---- loading -------------------------------------------------------------------------------

QCoro::Task<void> IssueDetailStore::restoreAndRefresh() {
    // A refresh that answered meanwhile is newer than the cache, and so is a write begun or
    // answered meanwhile; writes still running before the read show over the copy.
    const quint64 writesAsked = m_nextWriteTicket;
    std::function<bool()> showsNothing = [this] { return !m_detail; };
    std::function<void(IssueDetail)> show = [this](IssueDetail cached) {
        // The cached copy goes through landed() too, so that writes already running show over it
        // and have something confirmed to fall back on.
        setDetail(landed(std::move(cached)));
    };
    // update() takes a ticket for each field write, so an unchanged next ticket means that none
    // began since the cache was asked.
    std::function<bool()> noWriteSince = [this, writesAsked] { return m_nextWriteTicket == writesAsked; };
    const bool kept =
        co_await restoreCached<IssueDetail>(cacheKey(), std::move(showsNothing), std::move(show),
                                            std::move(noWriteSince), shownBy(u"IssueDetailStore", m_issueId));
    if (!kept)
        co_return;
    // The copy shown paints before the answer: a quick service answers within the same turn,
    // and the page would then build for both in one.
    const bool restored = m_detail.has_value();
    QPointer<IssueDetailStore> self(this);
    // With nothing restored there is no copy to paint first, and the request goes out without the
    // wait.
    if (restored)
        co_await afterPaints();
    if (self)
        co_await refresh();
}

// Reads the issue and its brief, shows each as it comes, and checks once whether files can be
// uploaded. A failed issue request does not stop the brief from being shown.
QCoro::Task<void> IssueDetailStore::refresh() {
    QPointer<IssueDetailStore> self(this);
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    // Shown and kept only in the turn it is asked in: after a switch (even back to this
    // workspace) the page reads afresh.
    const RecordWrites::Asked turn = asked();
    const std::optional<CacheKey> key = cacheKey();
    // Runs beside the detail request and is awaited before the refresh ends; a failed brief
    // request counts as no brief.
    auto briefTask = answerOrNone([&] { return api.issues().fetchIssueResume(id); });

    // Asked again when a write of the issue or its thread overtook it, from a local step taken
    // when it was asked last.
    quint64 startedAt = m_localStep;
    const std::optional<Attempt<IssueDetail>> outcome =
        co_await readShown(shownBy(u"IssueDetailStore", id), [&] {
            // This runs again for each repeated request, so the step belongs to the answer finally
            // used. A step from the first request would keep local events which the last answer
            // already covers.
            if (self)
                startedAt = self->m_localStep;
            return api.issues().fetchIssue(id);
        });
    if (!self)
        co_return;
    const auto show = [this, startedAt](const IssueDetail& detail) {
        setDetail(landed(withThread(detail, startedAt)));
    };
    // With no outcome, or one asked for in another turn, nothing is shown, but the loading begun
    // above must still be ended or the page would seem to load on.
    if (!outcome || !stillAsked(turn))
        updateLoad([](LoadState& load) { load.endRefresh(); });
    else if (showOutcome<IssueDetail>(*outcome, show)) {
        // The service's answer itself goes into the cache, not the detail on the page: that one
        // may hold unconfirmed writes and local events, which would come back from the cache as if
        // they were real. The key was taken before the request, so it belongs to the workspace
        // asked.
        co_await writeCached(key, *outcome->answer);
        if (!self)
            co_return;
    }

    std::optional<IssueResumeContext> brief = co_await briefTask;
    if (!self || !stillAsked(turn))
        co_return;
    const bool hasBrief = brief.has_value();
    // A missing brief also clears the one shown before, unlike in reloadBrief(), where the old
    // brief stays beside the error.
    setBrief(std::move(brief));
    if (hasBrief)
        setBriefError(std::nullopt);
    else
        setBriefError(PresentableError(briefUnavailable, briefUnavailable, std::nullopt, true, std::nullopt));

    if (!m_checkedUploads) {
        // Set before the wait, so that a second refresh running meanwhile does not ask as well.
        m_checkedUploads = true;
        const bool available = co_await workspaceCanStoreFiles(api, m_workspace.data());
        if (!self)
            co_return;
        if (!stillAsked(turn)) {
            m_checkedUploads = false; // another turn's answer: asked again with the next read
            co_return;
        }
        setCanUploadFiles(available);
    }
}

// Asks for the brief alone. On failure the brief already shown stays and the error is the real
// one, where refresh() puts a general text.
QCoro::Task<void> IssueDetailStore::reloadBrief() {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    const RecordWrites::Asked turn = asked();
    const Attempt<IssueResumeContext> outcome =
        co_await attempt([&] { return api.issues().fetchIssueResume(id); });
    if (!self || !stillAsked(turn))
        co_return;
    if (outcome.answer) {
        setBrief(outcome.answer);
        setBriefError(std::nullopt);
    } else {
        setBriefError(PresentableError::from(outcome.failure));
    }
}

// Fetches the page that follows the last event shown. It does nothing without a detail, without
// more to load, with an empty thread (no event to start from) or while another page is on its way.
QCoro::Task<void> IssueDetailStore::loadOlderActivity() {
    QPointer<IssueDetailStore> self(this);
    if (!m_detail || !m_detail->activityHasMore || m_isLoadingOlderActivity || m_detail->activity.isEmpty())
        co_return;
    setLoadingOlderActivity(true);
    const ActivityEvent& oldest = m_detail->activity.last();
    // Copied out before the wait: `oldest` refers into m_detail, which a refresh may replace in
    // the meantime.
    std::optional<HistoryCursor> cursor = HistoryCursor{oldest.createdAt, oldest.id};
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    const RecordWrites::Asked turn = asked();
    // An older page that fails is simply not shown, nor one answered in another turn.
    const std::optional<ActivityPage> page =
        co_await answerOrNone([&] { return api.issues().listIssueActivity(id, cursor, activityPageSize); });
    if (!self)
        co_return;
    if (page && stillAsked(turn)) {
        // Appended to the detail as it is now, so that nothing that landed meanwhile (a
        // refresh, a new comment, a saved change) is undone.
        patchDetail([&](IssueDetail& detail) {
            detail.activity = withNewRecords(detail.activity, page->activity);
            detail.activityHasMore = page->hasMore;
        });
    }
    // Cleared after a failure or an answer from another turn as well; left set, it would make the
    // check at the top refuse any further page.
    setLoadingOlderActivity(false);
}

QCoro::Task<void> IssueDetailStore::loadFollowState() {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    const NotificationSubjectType subject = NotificationSubjectType::issue;
    const RecordWrites::Asked turn = asked();
    // Fenced by the follow changes: a state asked before one landed is asked again. When they
    // kept landing, what they left stands.
    std::optional<Attempt<FollowState>> read = co_await readShown(
        shownBy(u"IssueDetailStore", id), [&] { return api.issues().fetchFollowState(subject, id); });
    // With no reading to trust the state shown before stays as it is.
    if (!self || !read || !stillAsked(turn))
        co_return;
    setFollowingValue(std::move(read->answer));
}

// ---- changes -------------------------------------------------------------------------------

QSet<IssueField> IssueDetailStore::fieldsChangedBy(const UpdateIssueInput& input) {
    // Lists the fields an input touches, in the form update() expects. Optional fields count when
    // they hold a value.
    QSet<IssueField> fields;
    const auto mark = [&fields](bool changed, IssueField field) {
        if (changed)
            fields.insert(field);
    };
    mark(input.title.has_value(), IssueField::title);
    // Fields that can be cleared count when they are not absent, so null counts too: an input that
    // clears the due date marks dueDate.
    mark(!input.descriptionMd.isAbsent(), IssueField::description);
    mark(input.statusId.has_value(), IssueField::status);
    mark(input.priority.has_value(), IssueField::priority);
    mark(!input.estimate.isAbsent(), IssueField::estimate);
    mark(!input.assigneeId.isAbsent(), IssueField::assignee);
    mark(!input.projectId.isAbsent(), IssueField::project);
    mark(!input.initiativeId.isAbsent(), IssueField::initiative);
    mark(!input.projectMilestoneId.isAbsent(), IssueField::milestone);
    mark(!input.cycleId.isAbsent(), IssueField::cycle);
    mark(!input.dueDate.isAbsent(), IssueField::dueDate);
    mark(input.labels.has_value(), IssueField::labels);
    mark(input.archived.has_value(), IssueField::archived);
    return fields;
}

// Decides after a lost answer whether the write arrived, by the values alone. If someone else set
// the same values meanwhile it counts as held, which is right for the page: what was asked for is
// there.
bool IssueDetailStore::holdsWrite(const IssueDetail& held, const UpdateIssueInput& input) {
    // Applying the write to what the service holds changes none of its fields.
    Issue probe = applying(held.issue, input, held.issue.updatedAt, std::nullopt);
    // The change time and the revision are kept as held, because a difference in these stamps says
    // nothing about the fields the write set.
    probe.revision = held.issue.revision;
    if (!(probe == held.issue))
        return false;
    if (!input.labels)
        return true;
    // Labels are compared as sets of case-folded names, so order, case and repeats do not matter:
    // "Bug, ui" sent and "UI, bug" held are the same.
    QSet<QString> wanted;
    for (const QString& name : *input.labels)
        wanted.insert(name.toCaseFolded());
    QSet<QString> shown;
    for (const Label& label : held.labels)
        shown.insert(label.name.toCaseFolded());
    return wanted == shown;
}

// Without a rebase the input is sent exactly as it was built, whatever earlier writes have changed
// by then.
QCoro::Task<Issue> IssueDetailStore::update(UpdateIssueInput input, QSet<IssueField> fields) {
    return update(std::move(input), std::move(fields), nullptr);
}

// Shows the change at once, sends it in its turn and settles the page by the outcome: the issue
// read again, a failure to take back, or the saved issue. `fields` are marked as saving until
// then. A `rebase` may rewrite the input just before it is sent. The returned task gives the issue
// as the service has it, or throws the write's failure.
QCoro::Task<Issue> IssueDetailStore::update(UpdateIssueInput input, QSet<IssueField> fields,
                                            std::function<void(UpdateIssueInput&)> rebase) {
    QPointer<IssueDetailStore> self(this);
    const QString what = issueNamed(); // as the person saw it, before this change shows
    // The ticket names this write among the pending ones, even when two have equal inputs. Taking
    // it also tells restoreAndRefresh() that its cached copy has been overtaken.
    const quint64 ticket = m_nextWriteTicket++;
    // With no write running the page shows what the service last gave, so it can serve as the
    // confirmed state. With one running it would include values not yet accepted, and the earlier
    // confirmed state is kept instead.
    if (m_pendingWrites.isEmpty() && m_detail) {
        m_confirmedIssue = m_detail->issue;
        m_confirmedLabels = m_detail->labels;
    }
    m_pendingWrites.append(PendingWrite{ticket, input});
    countSaving(fields, 1);

    const std::optional<IssueDetail> before = m_detail;
    std::optional<IssueDetail> optimistic;
    QSet<QString> localChanges; // the thread's lines for this write, gone again if it fails
    if (m_detail) {
        WorkspaceLookup lookup;
        if (m_workspace)
            lookup = m_workspace->lookup();
        IssueDetail next = *m_detail;
        // Must come before applying(), since the lines are found by comparing the input with the
        // issue as it still is.
        const QList<ActivityEvent> changes = changeEvents(input, next.issue);
        next.issue = applying(next.issue, input, now(), lookup.statusType(input.statusId));
        if (input.labels)
            next.labels = lookup.labelsEdited(next.labels, *input.labels);
        // Newest first: the change goes on top of the thread.
        for (const ActivityEvent& change : changes) {
            noteLocalEvent(change.id);
            localChanges.insert(change.id);
            // Each line is put in front, so the last one made ends on top: a change of status and
            // priority shows the priority line first.
            next.activity.prepend(change);
        }
        // Kept beside `before` for a failure: the two tell what this write itself put on the page.
        optimistic = next;
        setDetail(std::move(next));
    }

    // The write waits for the issue's earlier writes on the road, so the service applies quick
    // successive choices in the order they were made and answers them in that order. After a
    // lost answer the issue read again says whether it holds the write, and is what the page shows.
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    quint64 rereadAt = 0;
    // The functions handed over refer to locals of this coroutine, which stay alive because it
    // waits for the outcome below. The store may not, so they test `self` before they touch it.
    RecordWrite<IssueAnswer> write{issueRecord(),
                                   what,
                                   [&, self]() -> QCoro::Task<IssueAnswer> {
                                       if (rebase && self) {
                                           // Done when the write's turn comes, not when it is
                                           // made: by then earlier writes have been answered, so
                                           // the new input can build on their result.
                                           rebase(input);
                                           // Shown as sent from now on, under the later writes.
                                           for (PendingWrite& pending : self->m_pendingWrites) {
                                               if (pending.ticket == ticket)
                                                   pending.input = input;
                                           }
                                       }
                                       Issue saved = co_await api.issues().updateIssue(id, input);
                                       co_return IssueAnswer(std::move(saved));
                                   },
                                   [&, self]() -> QCoro::Task<IssueAnswer> {
                                       // Taken just before the request, so that withThread() keeps
                                       // local events made while the issue is read again.
                                       if (self)
                                           rereadAt = self->m_localStep;
                                       IssueDetail held = co_await api.issues().fetchIssue(id);
                                       co_return IssueAnswer(std::move(held));
                                   },
                                   [&](const IssueAnswer& held) {
                                       const auto* detail = std::get_if<IssueDetail>(&held);
                                       return detail && holdsWrite(*detail, input);
                                   },
                                   {}};
    const WriteOutcome<IssueAnswer> outcome = co_await writes().outcomeOf(std::move(write));
    std::exception_ptr failure = outcome.failure;
    // The page is gone and there is nothing left to settle, but the caller still gets the answer
    // or the failure.
    if (!self) {
        Issue answer = issueOf(answerOrThrow(outcome));
        co_return answer;
    }
    // Must happen before anything below lays the pending writes on again; otherwise this write
    // would count as running and show over its own outcome, even after a failure.
    m_pendingWrites.removeIf([ticket](const PendingWrite& write) { return write.ticket == ticket; });
    // The answer was lost and the issue was read again. That detail is shown whether or not it
    // holds the write; if it does not, the failure is thrown once the page is up to date.
    if (outcome.held && std::holds_alternative<IssueDetail>(*outcome.held)) {
        const IssueDetail& reread = std::get<IssueDetail>(*outcome.held);
        setDetail(landed(withThread(reread, rereadAt)));
        countSaving(fields, -1);
        if (failure)
            std::rethrow_exception(failure);
        Issue answer = reread.issue;
        co_return answer;
    }
    if (failure) {
        // Only this write's fields go back, to what they show without it, and only while they
        // still show what it put there; writes still running and answers that landed stay.
        if (m_detail && m_confirmedIssue) {
            std::optional<QList<Label>> targetLabels = m_confirmedLabels.value_or(m_detail->labels);
            // What the page should show had this write never been made: the confirmed issue with
            // the other running writes on top.
            const Issue target = withPendingWrites(*m_confirmedIssue, &targetLabels);
            IssueDetail next = *m_detail;
            if (before && optimistic) {
                // For example, confirmed status A, this write B, a later write C: the page shows
                // C, not the B this write put there, so C stays. Had it still shown B, it would go
                // back to what `target` has.
                next.issue = revertingIssue(next.issue, optimistic->issue, before->issue, target);
                // The revision and change time shown are the client's own stamps, not choices.
                next.issue.revision = target.revision;
                next.issue.updatedAt = target.updatedAt;
                if (input.labels)
                    revertField(next.labels, optimistic->labels, before->labels, *targetLabels);
            } else {
                // The detail arrived while the write ran and showed it on top; it goes.
                next.issue = target;
                next.labels = *targetLabels;
            }
            // The thread's lines for the failed change go as well; those of other writes have
            // other ids and stay.
            next.activity.removeIf(
                [&localChanges](const ActivityEvent& event) { return localChanges.contains(event.id); });
            setDetail(std::move(next));
        }
        // Lowered before the throw, or the fields would show as saving for good.
        countSaving(fields, -1);
        std::rethrow_exception(failure);
    }
    // A failure and a reread were both dealt with above, so what is held here is the issue that
    // updateIssue() returned.
    const Issue saved = std::get<Issue>(*outcome.held);
    if (input.labels) {
        // What this write sent is what the service holds now: the labels it held before, as it
        // gave them, edited by this write's names.
        WorkspaceLookup lookup;
        if (m_workspace)
            lookup = m_workspace->lookup();
        // The confirmed labels are the base, not the shown ones, which may include label writes
        // that are still running.
        const QList<Label> heldBefore =
            m_confirmedLabels.value_or(m_detail ? m_detail->labels : QList<Label>());
        m_confirmedLabels = lookup.labelsEdited(heldBefore, *input.labels);
        std::optional<QList<Label>> labels = m_confirmedLabels;
        // Called for what it does to `labels`: later label writes are laid over the confirmed
        // ones. The issue it returns is not needed, because applyIssue() works that out again.
        withPendingWrites(saved, &labels);
        patchDetail([&](IssueDetail& detail) { detail.labels = *labels; });
    }
    applyIssue(saved);
    countSaving(fields, -1);
    co_return saved;
}

// The key under which field writes and file uploads wait for each other. Comments, relations and
// links use issueThread in written(), and so do not hold up a change of status.
QString IssueDetailStore::issueRecord() const {
    return RecordKey::issue(m_issueId);
}

// Names the issue in the text that describes a write. The confirmed issue is used while writes
// run, then the one shown, and without either a general phrase. Identifier X-1 with the title
// Login gives X-1 “Login”.
QString IssueDetailStore::issueNamed() const {
    // As the service holds it: the page may show writes still on their way.
    const Issue* issue = !m_pendingWrites.isEmpty() && m_confirmedIssue ? &*m_confirmedIssue
                         : m_detail                                     ? &m_detail->issue
                                                                        : nullptr;
    return issue ? QStringLiteral("%1 \u201c%2\u201d").arg(issue->identifier, issue->title)
                 : QStringLiteral("the issue");
}

// The request answers with an issue, the read after a lost answer with a whole detail; callers
// want the issue in both cases.
Issue IssueDetailStore::issueOf(const IssueAnswer& answer) {
    if (const auto* issue = std::get_if<Issue>(&answer))
        return *issue;
    return std::get<IssueDetail>(answer).issue;
}

// Replaces the whole set with `names`, also when another write changed the labels before this one
// is sent. changeLabels() is the one that keeps such changes.
QCoro::Task<void> IssueDetailStore::setLabels(QList<QString> names) {
    UpdateIssueInput input;
    input.labels = std::move(names);
    QSet<IssueField> fields;
    fields.insert(IssueField::labels);
    co_await update(std::move(input), std::move(fields));
}

// Removes first and adds afterwards, ignoring case. From Bug, UI with ui and Docs added and bug
// removed comes UI, Docs: the spelling already there stays, and nothing is listed twice. A name in
// both lists ends up present, at the end.
QList<QString> IssueDetailStore::labelsChanged(QList<QString> names, const QList<QString>& added,
                                               const QList<QString>& removed) {
    const auto among = [](const QList<QString>& list, const QString& name) {
        return std::any_of(list.cbegin(), list.cend(),
                           [&](const QString& one) { return one.compare(name, Qt::CaseInsensitive) == 0; });
    };
    names.removeIf([&](const QString& name) { return among(removed, name); });
    for (const QString& name : added) {
        if (!among(names, name))
            names.append(name);
    }
    return names;
}

QCoro::Task<void> IssueDetailStore::changeLabels(QList<QString> added, QList<QString> removed) {
    const auto namesOf = [](const QList<Label>& labels) {
        QList<QString> names;
        for (const Label& label : labels)
            names.append(label.name);
        return names;
    };
    // Shown at once on what the page shows; sent on what the service holds by then.
    UpdateIssueInput input;
    input.labels = labelsChanged(m_detail ? namesOf(m_detail->labels) : QList<QString>(), added, removed);
    QSet<IssueField> fields;
    fields.insert(IssueField::labels);
    QPointer<IssueDetailStore> self(this);
    // The service takes the full list of names, so a list made from an old state would undo
    // another change. If the page showed A when B was added, and the service holds A, C by the
    // time of sending, then A, C, B is sent. update() checks that the store exists before calling
    // this.
    const std::function<void(UpdateIssueInput&)> rebase = [self, namesOf, added,
                                                           removed](UpdateIssueInput& sent) {
        const std::optional<QList<Label>> held =
            self->m_confirmedLabels ? self->m_confirmedLabels
                                    : (self->m_detail ? std::optional(self->m_detail->labels) : std::nullopt);
        // With nothing held to build on, the input goes out as first made.
        if (held)
            sent.labels = labelsChanged(namesOf(*held), added, removed);
    };
    co_await update(std::move(input), std::move(fields), rebase);
}

QCoro::Task<void> IssueDetailStore::setArchived(bool archived) {
    UpdateIssueInput input;
    input.archived = archived;
    QSet<IssueField> fields;
    fields.insert(IssueField::archived);
    co_await update(std::move(input), std::move(fields));
}

// Posts a comment, or a reply when a parent is given, and shows it with an event of its own once
// the service has it. Unlike update() nothing shows beforehand, so a failure leaves nothing to
// take back and is thrown to the caller.
QCoro::Task<IssueComment> IssueDetailStore::addComment(QString body, std::optional<QString> parentCommentId) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    AddCommentInput input;
    input.bodyMd = std::move(body);
    input.parentCommentId = std::move(parentCommentId);
    // The comments present before sending. Without them an earlier comment with the same text
    // could be taken for this one after a lost answer.
    QSet<QString> known;
    if (m_detail) {
        for (const IssueComment& comment : std::as_const(m_detail->comments))
            known.insert(comment.id);
    }
    const std::optional<Session> session = m_session ? m_session->state().session() : std::nullopt;
    const std::optional<QString> author =
        session && session->user ? std::optional<QString>(session->user->id) : std::nullopt;
    // No answer came back: the thread read again shows whether the comment is there.
    const Attempt<IssueComment> posted = co_await attempt([&] {
        return written(
            QStringLiteral("your comment on ") + issueNamed(),
            [&] { return api.issues().addComment(id, input); },
            [input, known, author](const IssueDetail& detail) {
                return postedComment(detail, input, known, author);
            });
    });
    if (posted.failure || !self)
        co_return answerOrThrow(posted);
    // A detail that landed during the wait may already hold the comment. Adding it and its event
    // again would show both twice.
    if (m_detail && indexOfId(m_detail->comments, posted.answer->id) >= 0) // found in the thread read again
        co_return *posted.answer;
    IssueComment comment = *posted.answer;
    if (self && m_detail) {
        // The comment shows in the thread at once, as the service's own event will name it.
        ActivityEvent posted = localEvent(QStringLiteral("commented"));
        posted.entityType = ActivityEntityType::comment;
        posted.entityId = comment.id;
        posted.eventType = QStringLiteral("comment.added");
        posted.actorId = comment.authorId;
        posted.metadata.insert(QStringLiteral("commentId"), JSONValue(comment.id));
        // An answer without a usable time keeps the local time that localEvent() set.
        if (comment.createdAt.isValid())
            posted.createdAt = comment.createdAt;
        // Registered before it is shown, so that withThread() knows the event as local: it
        // survives an answer asked for earlier and gives way to a later one.
        noteLocalEvent(posted.id);
        patchDetail([&](IssueDetail& detail) {
            detail.comments.append(comment);
            detail.activity.prepend(posted);
        });
    }
    co_return comment;
}

// Sends one change of the thread and returns its record. `landed` looks for the change in a detail
// read again after a lost answer. The record type needs an `id` and a default value, since an
// empty id stands for "not there".
template <class Request>
QCoro::Task<RequestValue<Request>>
IssueDetailStore::written(QString what, Request request,
                          std::function<std::optional<RequestValue<Request>>(const IssueDetail&)> landed) {
    using T = RequestValue<Request>;
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    // After a lost answer the detail read again is shown, and says whether the service holds the
    // change: an empty record when it does not.
    const auto reread = [self, api, id, landed]() -> QCoro::Task<T> {
        const quint64 rereadAt = self ? self->m_localStep : 0;
        const IssueDetail detail = co_await api.issues().fetchIssue(id);
        // The parameter `landed` hides the method of that name, so the method is called through
        // `self`. Whatever the search below finds, the page gets the fresh detail.
        if (self)
            self->setDetail(self->landed(self->withThread(detail, rereadAt)));
        co_return landed(detail).value_or(T{});
    };
    // The thread's writes (comments, links, relations) keep their order among themselves; the
    // issue's fields have their own line.
    RecordWrite<T> write{RecordKey::issueThread(m_issueId),
                         std::move(what),
                         std::move(request),
                         reread,
                         [](const T& held) { return !held.id.isEmpty(); },
                         {}};
    // A change that failed leaves here as an exception, so callers patch the detail after a
    // success.
    T answer = co_await writes().write(std::move(write));
    co_return answer;
}

// Finds the comment just sent among those not known before, by text, parent and author. When the
// session gives no author, text and parent have to do. Two equal new comments give the first.
std::optional<IssueComment> IssueDetailStore::postedComment(const IssueDetail& detail,
                                                            const AddCommentInput& input,
                                                            const QSet<QString>& known,
                                                            const std::optional<QString>& author) {
    for (const IssueComment& comment : detail.comments) {
        if (!known.contains(comment.id) && comment.bodyMd == input.bodyMd &&
            comment.parentCommentId == input.parentCommentId && (!author || comment.authorId == author))
            return comment;
    }
    return std::nullopt;
}

// Carries out an edit of the text, an archiving or a restoring; the three public methods differ
// just in the input they build. The detail is patched by what the service returned, not by what
// was asked.
QCoro::Task<void> IssueDetailStore::changeComment(QString commentId, EditCommentInput input) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    const auto landed = [commentId, input](const IssueDetail& detail) -> std::optional<IssueComment> {
        // The comment must also have the new text: finding its id alone would prove nothing, as it
        // was there before the edit.
        if (const auto* body = std::get_if<EditCommentInput::Body>(&input.change)) {
            for (const IssueComment& comment : detail.comments)
                if (comment.id == commentId && comment.bodyMd == body->bodyMd)
                    return comment;
            return std::nullopt;
        }
        const bool archived = std::get<EditCommentInput::Archived>(input.change).archived;
        for (const IssueComment& comment : detail.comments)
            if (comment.id == commentId && !archived)
                return comment;
        // A tombstone keeps no text, so the record made from it has an empty body. That is enough:
        // the patch below makes a tombstone of it again and does not read the body.
        for (const DeletedIssueComment& gone : detail.deletedComments)
            if (gone.id == commentId && archived)
                return IssueComment{gone.id,         gone.issueId,         std::nullopt,
                                    gone.authorId,   gone.parentCommentId, QString(),
                                    gone.archivedAt, gone.createdAt,       gone.updatedAt};
        return std::nullopt;
    };
    const IssueComment changed = co_await written(
        QStringLiteral("a comment on ") + issueNamed(),
        [&] { return api.issues().editComment(id, commentId, input); }, landed);
    if (!self)
        co_return;
    patchDetail([&](IssueDetail& detail) {
        const auto sameId = [&changed](const auto& comment) { return comment.id == changed.id; };
        if (changed.archivedAt) {
            // A removed comment leaves the thread as a tombstone, so nobody edits it unawares.
            detail.comments.removeIf(sameId);
            // Dropped before the new one is added, because a detail that landed meanwhile may
            // already list this tombstone.
            detail.deletedComments.removeIf(sameId);
            detail.deletedComments.append(DeletedIssueComment{changed.id, changed.issueId, changed.authorId,
                                                              changed.parentCommentId, changed.archivedAt,
                                                              changed.createdAt, changed.updatedAt});
            return;
        }
        // A restored comment takes its tombstone's place; a comment the thread never held
        // is not added.
        const bool restored = detail.deletedComments.removeIf(sameId) > 0;
        bool replaced = false;
        for (IssueComment& comment : detail.comments) {
            if (comment.id == changed.id) {
                comment = changed;
                replaced = true;
            }
        }
        // If a detail read in the meantime already lists the comment again, it was replaced in
        // place above and is not added a second time.
        if (restored && !replaced)
            detail.comments.append(changed);
    });
}

QCoro::Task<void> IssueDetailStore::editComment(QString id, QString body) {
    EditCommentInput input = EditCommentInput::body(std::move(body));
    co_await changeComment(std::move(id), std::move(input));
}

QCoro::Task<void> IssueDetailStore::archiveComment(QString id) {
    EditCommentInput input = EditCommentInput::archived(true);
    co_await changeComment(std::move(id), std::move(input));
}

QCoro::Task<void> IssueDetailStore::restoreComment(QString id) {
    EditCommentInput input = EditCommentInput::archived(false);
    co_await changeComment(std::move(id), std::move(input));
}

// Adds the relation to the page as soon as it is confirmed, then reads the detail again. A
// relation equal to one known before is not taken for the new one, so linking the same pair twice
// is told apart by id.
QCoro::Task<void> IssueDetailStore::linkRelation(QString targetIssueId, IssueRelationType relation) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    LinkRelationInput input;
    input.targetIssueId = std::move(targetIssueId);
    input.relation = relation;
    const QSet<QString> known = m_detail ? idsOf(m_detail->relations) : QSet<QString>();
    const auto landed = [known, input](const IssueDetail& detail) -> std::optional<IssueRelation> {
        for (const IssueRelation& relation : detail.relations)
            if (!known.contains(relation.id) && relation.targetIssueId == input.targetIssueId &&
                relation.relation == input.relation)
                return relation;
        return std::nullopt;
    };
    const IssueRelation linked = co_await written(
        QStringLiteral("the relations of ") + issueNamed(),
        [&] { return api.issues().linkRelation(id, input); }, landed);
    if (!self)
        co_return;
    patchDetail([&](IssueDetail& detail) {
        if (!idsOf(detail.relations).contains(linked.id)) // found in the thread read again
            detail.relations.prepend(linked);
    });
    // The related issue itself comes with the detail; a failed reload reports in load().
    co_await refresh();
}

// After a lost answer the removal counts as done when the detail read again lacks the relation.
// The patch afterwards then finds nothing to remove, which does no harm.
QCoro::Task<void> IssueDetailStore::removeRelation(QString relationId) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    co_await written(
        QStringLiteral("the relations of ") + issueNamed(),
        [&] { return api.issues().removeRelation(id, relationId); },
        removedFrom<IssueRelation>([](const IssueDetail& detail) { return detail.relations; }, relationId));
    if (!self)
        co_return;
    patchDetail([&](IssueDetail& detail) {
        detail.relations.removeIf([&](const IssueRelation& relation) { return relation.id == relationId; });
    });
}

QCoro::Task<void> IssueDetailStore::addAttachmentLink(QString title, QString url) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    AddAttachmentLinkInput input;
    input.title = std::move(title);
    input.url = std::move(url);
    // Title and address need not be unique, so an equal link that was there before is ruled out by
    // its id.
    const QSet<QString> known = m_detail ? idsOf(m_detail->attachments) : QSet<QString>();
    const auto landed = [known, input](const IssueDetail& detail) -> std::optional<IssueAttachment> {
        for (const IssueAttachment& attachment : detail.attachments)
            if (!known.contains(attachment.id) && attachment.title == input.title &&
                attachment.url == input.url)
                return attachment;
        return std::nullopt;
    };
    const IssueAttachment added = co_await written(
        QStringLiteral("the links of ") + issueNamed(),
        [&] { return api.issues().addAttachmentLink(id, input); }, landed);
    if (!self)
        co_return;
    patchDetail([&](IssueDetail& detail) {
        if (!idsOf(detail.attachments).contains(added.id)) // found in the detail read again
            detail.attachments.append(added);
    });
}

// Stores a file with the issue. The outcome is either an attachment, added to the page here, or a
// file still being processed, which leaves the page as it is until a later read brings it.
QCoro::Task<UploadOutcome> IssueDetailStore::uploadAttachment(QByteArray data, QString filename) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    // A retry of the same file sends the key of the attempt that failed, so a file whose answer
    // was lost is not stored twice; a success forgets it.
    const QByteArray identity = RecordAttachmentsStore::uploadIdentity(data, filename);
    QUuid key = m_pendingUploadKeys.value(identity);
    // No key is kept for this file, so this is a first attempt or one after a success. The new key
    // is stored before sending, so that it is there if the attempt fails.
    if (key.isNull()) {
        key = QUuid::createUuid();
        m_pendingUploadKeys.insert(identity, key);
    }
    // Waits in line with the field writes. There is no read after a lost answer; the key covers
    // that case when the person tries again.
    RecordWrite<UploadOutcome> write{issueRecord(),
                                     QStringLiteral("the file \u201c%1\u201d").arg(filename),
                                     [&] { return api.issues().uploadAttachment(id, data, filename, key); },
                                     {},
                                     {},
                                     {}};
    UploadOutcome outcome = co_await writes().write(std::move(write));
    // A failed write throws above and does not get here, which is what leaves the key for the
    // retry.
    if (self)
        m_pendingUploadKeys.remove(identity);
    if (self && outcome.isAttachment()) {
        const IssueAttachment stored = std::get<IssueAttachment>(outcome.value);
        patchDetail([&](IssueDetail& detail) {
            if (!idsOf(detail.attachments).contains(stored.id)) // in a detail read while it was stored
                detail.attachments.append(stored);
        });
    }
    co_return outcome;
}

// Like removeRelation(): the attachment stays on the page until its removal is confirmed, and a
// failure is thrown with the page unchanged by this call.
QCoro::Task<void> IssueDetailStore::removeAttachment(QString attachmentId) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    co_await written(
        QStringLiteral("the attachments of ") + issueNamed(),
        [&] { return api.issues().removeAttachment(id, attachmentId); },
        removedFrom<IssueAttachment>([](const IssueDetail& detail) { return detail.attachments; },
                                     attachmentId));
    if (!self)
        co_return;
    patchDetail([&](IssueDetail& detail) {
        detail.attachments.removeIf(
            [&](const IssueAttachment& attachment) { return attachment.id == attachmentId; });
    });
}

QCoro::Task<void> IssueDetailStore::attachLink(QString title, QString url) {
    co_await addAttachmentLink(std::move(title), std::move(url));
}

QCoro::Task<AttachmentUploadResult> IssueDetailStore::storeFile(QByteArray data, QString filename) {
    const UploadOutcome outcome = co_await uploadAttachment(std::move(data), std::move(filename));
    // Narrows the outcome to what the caller tells the person; whatever is not still processing
    // counts as stored. A failed upload does not come back as a result but as an exception.
    co_return outcome.isProcessing() ? AttachmentUploadResult::processing : AttachmentUploadResult::stored;
}

// The state on the page changes after the answer and not before, so a failure needs no way back.
// These writes have a key of their own and do not wait for field changes or comments.
QCoro::Task<void> IssueDetailStore::setFollowing(bool following) {
    QPointer<IssueDetailStore> self(this);
    ServiceAPI api = m_api;
    const QString id = m_issueId;
    const NotificationSubjectType subject = NotificationSubjectType::issue;
    // After a lost answer the follow state read again says whether it holds the choice.
    RecordWrite<FollowState> write{
        RecordKey::following(id),
        QStringLiteral("following ") + issueNamed(),
        [&] { return api.issues().setFollowing(subject, id, following); },
        [&] { return api.issues().fetchFollowState(subject, id); },
        [following](const FollowState& held) { return held.following == following; },
        {}};
    FollowState state = co_await writes().write(std::move(write));
    if (self)
        setFollowingValue(std::move(state));
}

} // namespace orvane
