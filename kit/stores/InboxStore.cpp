/*
 * Runs the inbox: a triage list of issues awaiting a decision, and a list of notifications with
 * its unread count. refresh loads both; loadNotifications and loadMore compare generation, filter
 * and turn after their wait to tell whether an answer still belongs to the list on show. decide,
 * setRead and markAllRead show their change first and send it afterwards, and on a failure they
 * undo just their own part, because other actions may have run meanwhile. assign shows nothing
 * until the service has answered. The lists, the count and the cursor are replaced through small
 * setters that emit changed() when the value differs.
 */
#include "kit/stores/InboxStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

#include <algorithm>
#include <QSet>

namespace orvane {

namespace {

bool anyReason(const NotificationInboxEntry& entry,
               const std::function<bool(const NotificationReason&)>& test) {
    return std::any_of(entry.reasons.cbegin(), entry.reasons.cend(), test);
}

bool hasCategory(const NotificationInboxEntry& entry, const QString& category) {
    return anyReason(entry, [&](const NotificationReason& reason) { return reason.category == category; });
}

} // namespace

// An entry can carry several reasons, so the order of the tests is their rank: one with both an
// assignment and a status change reads as assigned, and a mention wins over everything else.
UpdateKind updateKind(const NotificationInboxEntry& entry) {
    if (anyReason(entry, [](const NotificationReason& r) { return r.reason == QLatin1String("mention"); }))
        return UpdateKind::mention;
    if (entry.payload.reminder)
        return UpdateKind::reminder;
    if (hasCategory(entry, QStringLiteral("remindersAndDeadlines")))
        return UpdateKind::reminder;
    if (hasCategory(entry, QStringLiteral("assignments")))
        return UpdateKind::assigned;
    if (hasCategory(entry, QStringLiteral("statusChanges")))
        return UpdateKind::status;
    // Comments on an update share this category with comments elsewhere; an updateId in the
    // payload tells them apart.
    if (hasCategory(entry, QStringLiteral("commentsAndReplies")))
        return entry.payload.updateId ? UpdateKind::update : UpdateKind::comment;
    // Entries without reasons, or with none of the categories above, end here.
    return UpdateKind::update;
}

InboxStore::InboxStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                       SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

const WorkspaceLookup& InboxStore::lookup() const {
    return m_workspace ? m_workspace->lookup() : WorkspaceLookup::empty();
}

void InboxStore::setFilter(NotificationFilter filter) {
    if (m_filter == filter)
        return;
    // Set before the load starts, because loadNotifications reads the filter from the member.
    m_filter = filter;
    Q_EMIT changed();
    // Fire and forget: the load guards itself against a destroyed store and later filters.
    [](QPointer<InboxStore> self) -> QCoro::Task<void> {
        // The pointer comes in as a parameter and not as a capture: a parameter lives in the
        // coroutine's frame, while a capture would go with the temporary lambda at the end of the
        // statement, before the load has finished.
        if (self)
            co_await self->loadNotifications();
    }(QPointer<InboxStore>(this));
}

// Groups follow the team order of the lookup, teams without rows are left out, and rows of unknown
// teams come last without a team. With teams A and B known, rows of B, Z, A and Y give the groups
// A, B, Y, Z.
QList<TriageGroup> InboxStore::triageGroups() const {
    QHash<QString, QList<IssueListItem>> byTeam;
    for (const IssueListItem& item : m_triage)
        byTeam[item.issue.teamId].append(item);
    const WorkspaceLookup& directory = lookup();
    QList<TriageGroup> groups;
    for (const Team& team : directory.teams()) {
        if (const auto it = byTeam.constFind(team.id); it != byTeam.cend())
            groups.append(TriageGroup{team, *it});
    }
    QStringList unknown;
    for (auto it = byTeam.cbegin(); it != byTeam.cend(); ++it) {
        if (!directory.teamsById().contains(it.key()))
            unknown.append(it.key());
    }
    // A QHash has no dependable order, so without sorting the unknown groups could change places
    // from one call to the next.
    std::sort(unknown.begin(), unknown.end());
    for (const QString& teamId : unknown)
        groups.append(TriageGroup{std::nullopt, byTeam.value(teamId)});
    return groups;
}

WorkspaceLookup::TriageTargets InboxStore::triageTargets(const IssueListItem& item) const {
    return lookup().triageTargets(item.issue.teamId);
}

IssueListQuery InboxStore::triageQuery() const {
    IssueListQuery query;
    // Without a team scope the key stays unset and the query names no team.
    if (m_workspace && m_workspace->teamScope())
        query.teamKey = m_workspace->teamScope()->key;
    query.statusTypes = {WorkflowStatusType::triage};
    query.limit = triageLimit;
    return query;
}

QCoro::Task<void> InboxStore::restoreAndRefresh() {
    // Only the triage rows are restored from disk; the notifications and their count wait for the
    // service.
    const bool kept = co_await restoreCached<QList<IssueListItem>>(
        workspaceKey(&CacheKey::inbox), [this] { return m_triage.isEmpty(); },
        [this](QList<IssueListItem> cached) { setTriage(std::move(cached)); });
    if (kept)
        co_await refresh();
}

QCoro::Task<void> InboxStore::refresh() {
    QPointer<InboxStore> self(this);
    if (!m_api.offersIssues() || !m_api.offersInbox())
        co_return; // no service to ask
    ServiceAPI api = m_api;
    // Shown and kept only in the workspace it is asked in, whichever is current by the answer.
    const RecordWrites::Asked asked = this->asked();
    const std::optional<CacheKey> key = workspaceKey(&CacheKey::inbox);
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    // Started here and awaited at the end: a QCoro task runs as soon as it is called, so the
    // notifications and the triage rows are asked for side by side.
    auto notifications = loadNotifications();
    const IssueListQuery query = triageQuery();
    const std::optional<Attempt<QList<IssueListItem>>> triage =
        co_await readShown(shownBy(u"InboxStore"), [&] { return api.issues().listIssues(query); });
    // No attempt means that writes kept overtaking the read. There is then no outcome to show, so
    // the refresh begun above has to be ended by hand.
    if (self && !triage)
        updateLoad([](LoadState& load) { load.endRefresh(); });
    // The order of the tests matters: the store must still exist before its members are called,
    // and the answer is only read for the cache once showOutcome has accepted it.
    if (self && triage && stillAsked(asked) &&
        showOutcome<QList<IssueListItem>>(*triage, [this](const auto& items) { setTriage(items); }))
        co_await writeCached(key, *triage->answer);
    // Awaited whatever became of the triage rows, so the refresh is not over before both loads
    // are.
    co_await notifications;
}

QCoro::Task<void> InboxStore::loadNotifications() {
    QPointer<InboxStore> self(this);
    if (!m_api.offersInbox())
        co_return;
    ServiceAPI api = m_api;
    // Raising the number puts every earlier load and every page still under way out of date. A
    // load that took number 4 finds 5 after a second call and drops its answer, even if that
    // arrives last.
    const quint64 generation = ++m_listGeneration;
    const NotificationFilter filter = m_filter;
    NotificationQuery query;
    query.filter = filter;
    query.limit = notificationPageSize;
    const RecordWrites::Asked turn = asked();
    // Fenced by the read marks: a list asked before one landed is asked again; when they kept
    // landing, what they left stands.
    const std::optional<Attempt<NotificationInboxPage>> read = co_await readShown(
        shownBy(u"InboxStore"), [&] { return api.inbox().listNotifications(std::move(query)); });
    // A later load or another filter owns the list now, or another turn: this answer is out of date.
    if (!self || !read || generation != m_listGeneration || filter != m_filter || !stillAsked(turn))
        co_return;
    const Attempt<NotificationInboxPage>& outcome = *read;
    // An answer replaces list, count and cursor together; a failure is only noted in the load
    // state, and the entries shown before stay.
    if (const auto& page = outcome.answer) {
        setNotifications(page->notifications);
        setUnreadCount(std::max<qint64>(0, page->unreadCount));
        setNextCursor(page->nextCursor);
    } else {
        updateLoad([failure = outcome.failure](LoadState& load) { load.fail(failure); });
    }
}

QList<StoreLoads::Load> InboxStore::loads() {
    QList<Load> all = AbstractStore::loads();
    all.append({QStringLiteral("loadMore"), true, [this] { return loadMore(); }});
    return all;
}

QCoro::Task<void> InboxStore::loadMore() {
    QPointer<InboxStore> self(this);
    // No cursor means that there is no further page, or no list loaded yet, so nothing is asked.
    if (!m_nextCursor)
        co_return;
    ServiceAPI api = m_api;
    // Read but not raised: a reload puts this page out of date, while this page never does that to
    // a reload.
    const quint64 generation = m_listGeneration;
    const NotificationFilter filter = m_filter;
    const QString cursor = *m_nextCursor;
    NotificationQuery query;
    query.filter = filter;
    query.limit = notificationPageSize;
    query.cursor = cursor;
    const RecordWrites::Asked turn = asked();
    // A failed further page changes nothing, nor one that read marks kept overtaking: the next
    // scroll asks for it again.
    const std::optional<Attempt<NotificationInboxPage>> read = co_await readShown(
        shownBy(u"InboxStore"), [&] { return api.inbox().listNotifications(std::move(query)); });
    const std::optional<NotificationInboxPage> page = read ? read->answer : std::nullopt;
    // The page belongs after the list it was asked for: not after a reloaded list, another
    // filter's list, a list another page has already extended, or in another turn.
    if (!self || !page || generation != m_listGeneration || filter != m_filter || m_nextCursor != cursor ||
        !stillAsked(turn))
        co_return;
    setNotifications(withNewRecords(m_notifications, page->notifications));
    // Moving the cursor on also stops a double request. If two calls both asked with the same
    // cursor, the first to arrive replaces it and the second then fails the comparison above.
    setNextCursor(page->nextCursor);
}

QCoro::Task<void> InboxStore::refreshUnreadCount() {
    QPointer<InboxStore> self(this);
    ServiceAPI api = m_api;
    // A failure comes back as none, and the count on show stays.
    const std::optional<qint64> count = co_await answerOrNone([&] { return api.inbox().unreadCount(); });
    if (self && count)
        setUnreadCount(std::max<qint64>(0, *count));
}

QCoro::Task<void> InboxStore::setRead(QString id, bool read) {
    QPointer<InboxStore> self(this);
    ServiceAPI api = m_api;
    const auto found = std::find_if(m_notifications.cbegin(), m_notifications.cend(),
                                    [&](const NotificationInboxEntry& entry) { return entry.id == id; });
    // An entry that is not in the list is ignored: nothing is shown or sent.
    if (found == m_notifications.cend())
        co_return;
    // Copied, because the list it stands in is replaced below while the earlier state is needed
    // for the undo.
    const NotificationInboxEntry previous = *found;
    const bool wasUnread = previous.isUnread();
    NotificationInboxEntry changedEntry = previous;
    changedEntry.readAt = read ? std::optional<QDateTime>(now()) : std::nullopt;
    QList<NotificationInboxEntry> list = m_notifications;
    list[found - m_notifications.cbegin()] = changedEntry;
    setNotifications(std::move(list));
    // Adds the new state and takes off the old one. From a count of 5, marking an unread entry
    // read gives 5 + 0 - 1 = 4, marking a read one unread gives 5 + 1 - 0 = 6, and repeating the
    // state an entry already has leaves 5.
    setUnreadCount(std::max<qint64>(0, m_unreadCount + (read ? 0 : 1) - (wasUnread ? 1 : 0)));

    // After a lost answer the first page of the list, read again, has the entry as the service
    // holds it (when it is still on that page) and the unread count.
    const NotificationFilter filter = m_filter;
    const auto reread = [api, filter]() -> QCoro::Task<NotificationInboxPage> {
        NotificationQuery query;
        query.filter = filter;
        query.limit = notificationPageSize;
        co_return co_await api.inbox().listNotifications(std::move(query));
    };
    const auto heldEntry = [id](const NotificationInboxPage& page) -> std::optional<NotificationInboxEntry> {
        for (const NotificationInboxEntry& entry : page.notifications) {
            if (entry.id == id)
                return entry;
        }
        return std::nullopt;
    };
    // What landed is shown over a list read while the mark was on its way: the mark as sent when
    // the service took it, the entry as read back after a lost answer.
    const auto taken = std::make_shared<bool>(false);
    // The request itself yields an empty page, so a page without the entry can mean two things:
    // the service took the mark, or the entry was not on the page read back. The shared flag tells
    // them apart, and in the second case nothing is shown.
    const auto show = [self, id, taken, heldEntry,
                       mark = changedEntry.readAt](const NotificationInboxPage& page) {
        if (!self)
            return;
        if (const std::optional<NotificationInboxEntry> held = heldEntry(page))
            self->showReadMark(id, held->readAt);
        else if (*taken)
            self->showReadMark(id, mark);
    };
    RecordWrite<NotificationInboxPage> write{RecordKey::notification(id),
                                             QStringLiteral("a notification's read mark"),
                                             [&]() -> QCoro::Task<NotificationInboxPage> {
                                                 // The flag is set after this wait, so a request that
                                                 // throws leaves it false.
                                                 co_await api.inbox().setNotificationRead(id, read);
                                                 *taken = true;
                                                 co_return NotificationInboxPage{};
                                             },
                                             reread,
                                             [&](const NotificationInboxPage& page) {
                                                 // The mark holds when the unread state is the
                                                 // opposite of read. An entry no longer on the page
                                                 // proves nothing, so it does not count as confirmed.
                                                 const auto held = heldEntry(page);
                                                 return held && held->isUnread() != read;
                                             },
                                             show};
    const WriteOutcome<NotificationInboxPage> outcome = co_await writes().outcomeOf(std::move(write));
    if (!self || !outcome.failure)
        co_return;
    const std::exception_ptr failure = outcome.failure;
    const std::optional<NotificationInboxEntry> held =
        outcome.held ? heldEntry(*outcome.held) : std::optional<NotificationInboxEntry>();
    // Undo only this change: the entry goes back (to what the service holds, when it was read
    // again) while it still shows what this call set.
    QList<NotificationInboxEntry> current = m_notifications;
    for (NotificationInboxEntry& entry : current) {
        // The time doubles as the sign of this call: an entry that shows another mark by now was
        // changed by someone else and is left alone.
        if (entry.id == id && entry.readAt == changedEntry.readAt) {
            entry.readAt = held ? held->readAt : previous.readAt;
            break;
        }
    }
    setNotifications(std::move(current));
    if (held) {
        setUnreadCount(std::max<qint64>(0, outcome.held->unreadCount));
    } else {
        // Reverses the step made at the start, against the count of now and not the one of then.
        // If 5 went to 4 here and another mark took it to 3, the undo gives 4 and keeps the other
        // mark.
        const qint64 undo = read ? (wasUnread ? 1 : 0) : (wasUnread ? 0 : -1);
        setUnreadCount(std::max<qint64>(0, m_unreadCount + undo));
    }
    updateLoad([failure](LoadState& load) { load.fail(failure); });
}

void InboxStore::showReadMark(const QString& id, const std::optional<QDateTime>& readAt) {
    QList<NotificationInboxEntry> list = m_notifications;
    for (NotificationInboxEntry& entry : list) {
        // Only the presence of a mark is compared. An entry already in the wanted state is passed
        // over even if its time differs, so the count does not move twice for one mark.
        if (entry.id != id || entry.readAt.has_value() == readAt.has_value())
            continue;
        // Taken before the mark is set, since the count below depends on the state the entry had.
        const bool wasUnread = entry.isUnread();
        entry.readAt = readAt;
        // The list is moved away inside the loop over it, so the return below has to stay: another
        // round would walk a moved list.
        setNotifications(std::move(list));
        setUnreadCount(std::max<qint64>(0, m_unreadCount + (wasUnread ? -1 : 1)));
        return;
    }
}

void InboxStore::showAllRead(const QDateTime& at) {
    QList<NotificationInboxEntry> list = m_notifications;
    bool changed = false;
    for (NotificationInboxEntry& entry : list) {
        if (!entry.readAt) {
            entry.readAt = at;
            changed = true;
        }
    }
    if (changed)
        setNotifications(std::move(list));
    // Zero even when no loaded entry changed, because unread ones may lie on pages not loaded yet.
    setUnreadCount(0);
}

QCoro::Task<void> InboxStore::markAllRead() {
    QPointer<InboxStore> self(this);
    ServiceAPI api = m_api;
    // One time for all entries, so that the undo can recognise the marks of this call by it.
    const QDateTime at = now();
    // Entries that were read already are not recorded, so a failure does not turn them unread.
    QSet<QString> marked;
    QList<NotificationInboxEntry> list = m_notifications;
    for (NotificationInboxEntry& entry : list) {
        if (!entry.readAt) {
            entry.readAt = at;
            marked.insert(entry.id);
        }
    }
    setNotifications(std::move(list));
    const qint64 unreadBefore = m_unreadCount;
    setUnreadCount(0);

    // After a lost answer the unread count read again says whether everything was marked. What
    // landed is shown over a list read while the marks were on their way.
    const auto taken = std::make_shared<bool>(false);
    RecordWrite<qint64> write{RecordKey::notification.list(),
                              QStringLiteral("your notifications' read marks"),
                              [&]() -> QCoro::Task<qint64> {
                                  // The number returned is how many the service changed, not how
                                  // many are unread, so the flag set after it decides how the last
                                  // step reads the value.
                                  const qint64 changed = co_await api.inbox().markAllNotificationsRead();
                                  *taken = true;
                                  co_return changed;
                              },
                              [&] { return api.inbox().unreadCount(); },
                              [](qint64 unread) { return unread == 0; },
                              [self, taken, at](qint64 held) {
                                  // The count the service changed, or the unread count read back.
                                  if (self && (*taken || held == 0))
                                      self->showAllRead(at);
                              }};
    const WriteOutcome<qint64> outcome = co_await writes().outcomeOf(std::move(write));
    if (!self || !outcome.failure)
        co_return;
    const std::exception_ptr failure = outcome.failure;
    // Only the entries this call marked, and only while they still show its mark; a page
    // loaded meanwhile is kept as it came.
    QList<NotificationInboxEntry> current = m_notifications;
    for (NotificationInboxEntry& entry : current) {
        if (marked.contains(entry.id) && entry.readAt == at)
            entry.readAt.reset();
    }
    setNotifications(std::move(current));
    // As it was, unless the service can say what it holds now.
    setUnreadCount(unreadBefore);
    updateLoad([failure](LoadState& load) { load.fail(failure); });
    co_await refreshUnreadCount();
}

QCoro::Task<void> InboxStore::decide(QString issueId, TriageTarget target) {
    QPointer<InboxStore> self(this);
    ServiceAPI api = m_api;
    const auto found = std::find_if(m_triage.cbegin(), m_triage.cend(),
                                    [&](const IssueListItem& item) { return item.issue.id == issueId; });
    if (found == m_triage.cend())
        co_return;
    // A copy with its index, since both the row and the iterator are of no use once the list is
    // replaced.
    const IssueListItem item = *found;
    const qsizetype index = found - m_triage.cbegin();
    const WorkspaceLookup::TriageTargets targets = triageTargets(item);
    const std::optional<WorkflowStatus>& status = target == TriageTarget::todo      ? targets.todo
                                                  : target == TriageTarget::backlog ? targets.backlog
                                                                                    : targets.cancel;
    // A team without a fitting status gets an error message; the row stays and no request is sent.
    if (!status) {
        setDecisionError(item.issue.identifier + noStatusForDecision);
        co_return;
    }
    // The neighbours the row had, so a failed decision can put it back where it stood.
    const std::optional<QString> before =
        index > 0 ? std::optional<QString>(m_triage.at(index - 1).issue.id) : std::nullopt;
    const std::optional<QString> after =
        index + 1 < m_triage.size() ? std::optional<QString>(m_triage.at(index + 1).issue.id) : std::nullopt;
    QList<IssueListItem> remaining = m_triage;
    remaining.removeAt(index);
    // The row leaves before the service is asked, and the message of an earlier decision goes with
    // it.
    setTriage(std::move(remaining));
    setDecisionError(std::nullopt);

    UpdateIssueInput input;
    input.statusId = status->id;
    const WriteOutcome<Issue> outcome = co_await updatedIssue(issueId, input);
    if (!self)
        co_return;
    // An issue can be held along with a failure, as it was read again after the write. It is
    // passed on in that case too, so the other views learn what the service has.
    if (outcome.held && onIssueChanged)
        onIssueChanged(*outcome.held);
    if (!outcome.failure)
        co_return;
    // Put back this row only: decisions on other rows that ran meanwhile stand.
    QList<IssueListItem> current = m_triage;
    // A refresh during the wait may have brought the row back already; inserting it again would
    // list it twice.
    const bool listed = std::any_of(current.cbegin(), current.cend(),
                                    [&](const IssueListItem& row) { return row.issue.id == issueId; });
    if (!listed) {
        const auto position = [&](const std::optional<QString>& id) -> std::optional<qsizetype> {
            if (!id)
                return std::nullopt;
            for (qsizetype i = 0; i < current.size(); ++i) {
                if (current.at(i).issue.id == *id)
                    return i;
            }
            return std::nullopt;
        };
        // The following neighbour decides first, then the preceding one, then the old index,
        // capped at the end of the list. With A, B, C and a failed decision on B, it goes before
        // C; if C has left, after A; if both have left and only D remains, to min(1, 1) = 1, after
        // D.
        qsizetype at = std::min(index, current.size());
        if (const auto next = position(after))
            at = *next;
        else if (const auto previous = position(before))
            at = *previous + 1;
        // Starts from the row as it was and swaps in only the issue, so the other parts of the
        // list item are kept.
        IssueListItem row = item;
        if (outcome.held)
            row.issue = *outcome.held;
        current.insert(at, row);
        setTriage(std::move(current));
    }
    // After an unconfirmed write it is not known whether the issue changed, so the message then
    // leaves out the text saying that it did not.
    const QString reason = PresentableError::from(outcome.failure).message();
    setDecisionError(item.issue.identifier +
                     (isUnconfirmedWriteFailure(outcome.failure) ? QStringLiteral(": ") : notChanged) +
                     reason);
}

// Returns false, with the list untouched, only when a listed issue arrives with another status: it
// may no longer belong in triage, which replacing it in place could not show. An issue that is not
// listed needs nothing here and returns true.
bool InboxStore::applyIssueUpdate(const Issue& issue) {
    QList<IssueListItem> current = m_triage;
    for (IssueListItem& item : current) {
        if (item.issue.id != issue.id)
            continue;
        if (item.issue.statusId != issue.statusId)
            return false;
        item.issue = issue;
        setTriage(std::move(current));
        return true;
    }
    return true;
}

QCoro::Task<WriteOutcome<Issue>> InboxStore::updatedIssue(QString issueId, UpdateIssueInput input) {
    ServiceAPI api = m_api;
    const auto reread = [api, issueId]() -> QCoro::Task<Issue> {
        const IssueDetail detail = co_await api.issues().fetchIssue(issueId);
        co_return detail.issue;
    };
    QString what = QStringLiteral("an issue");
    // The const view keeps the loop from detaching the list, which Qt containers share until they
    // are written to.
    for (const IssueListItem& item : std::as_const(m_triage)) {
        if (item.issue.id == issueId)
            what = item.issue.identifier;
    }
    // No step to show the result is given, because decide and assign put the outcome into the list
    // in different ways. The lambdas refer to locals, which last until the wait at the end is
    // over.
    RecordWrite<Issue> write{RecordKey::issue(issueId),
                             what,
                             [&] { return api.issues().updateIssue(issueId, input); },
                             reread,
                             [&](const Issue& held) { return holdsChanges(held, input); },
                             {}};
    co_return co_await writes().outcomeOf(std::move(write));
}

QCoro::Task<void> InboxStore::assign(QString issueId, std::optional<QString> assigneeId) {
    QPointer<InboxStore> self(this);
    UpdateIssueInput input;
    input.assigneeId = Patch<QString>::fromOptional(assigneeId);
    const WriteOutcome<Issue> outcome = co_await updatedIssue(issueId, std::move(input));
    // With nothing to show, a failure is thrown to the caller; a write that succeeded after the
    // store was destroyed just ends.
    if (!self || !outcome.held) {
        answerOrThrow(outcome);
        co_return;
    }
    const Issue updated = *outcome.held;
    QList<IssueListItem> current = m_triage;
    for (IssueListItem& item : current) {
        if (item.issue.id == issueId) {
            item.issue = updated;
            setTriage(std::move(current));
            break;
        }
    }
    // Told also when the issue is not among the triage rows, as other views may show it.
    if (onIssueChanged)
        onIssueChanged(updated);
    // Last on purpose: when the outcome has both an issue and a failure, the list and the listener
    // get the issue before the caller gets the error.
    answerOrThrow(outcome);
}

void InboxStore::setTriage(QList<IssueListItem> value) {
    // A refresh that brings the same rows stays silent; the setters below work the same way.
    if (assignChanged(m_triage, std::move(value)))
        Q_EMIT changed();
}

void InboxStore::setNotifications(QList<NotificationInboxEntry> value) {
    if (assignChanged(m_notifications, std::move(value)))
        Q_EMIT changed();
}

void InboxStore::setUnreadCount(qint64 value) {
    // Takes the number as it is: callers that calculate it keep it from falling below zero.
    if (assignChanged(m_unreadCount, value))
        Q_EMIT changed();
}

void InboxStore::setNextCursor(std::optional<QString> value) {
    if (assignChanged(m_nextCursor, std::move(value)))
        Q_EMIT changed();
}

void InboxStore::setDecisionError(std::optional<QString> value) {
    if (assignChanged(m_decisionError, std::move(value)))
        Q_EMIT changed();
}

void InboxStore::updateLoad(const LoadTransition& transition) {
    // The transition edits the state in place, so there is no earlier value to compare with and
    // the signal goes out each time.
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
