/*
 * Implements the call gate, the demo back end that tests can watch and hold, and the set-up of a
 * signed-in workspace. Most overrides record their arguments, go through enter(), and then ask the
 * demo for the real answer. enter() counts the call, waits at the gate and throws a scripted
 * failure if one is due, so a held or failed call has not yet touched the demo's data. Waiting
 * works by polling on timers, so a test must run the event loop, through await or waitUntil, for
 * released calls to go on.
 */
#include "tests/kit/stores/PlanningStoresFixture.h"

#include "api/core/WorkspacePin.h"

#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QUuid>

namespace orvane::test {

// The index counts calls still parked at this moment, not all that ever arrived. With A, B and C
// parked, releasing index 1 twice lets B go and then C, since B no longer counts the second time.
void CallGate::release(const QString& name, int index) {
    int seen = 0;
    for (auto& call : m_parked) {
        if (call.name == name && !*call.released && seen++ == index) {
            *call.released = true;
            // Letting the last parked call go also lifts the hold, so a test that wants to stop
            // later calls of this name must call hold() again.
            if (waiting(name) == 0)
                open(name);
            return;
        }
    }
    // An index that matches nothing fails the test, which shows a call that never started or was
    // released before.
    ADD_FAILURE() << "no parked call " << name.toStdString() << " #" << index;
}

// The hold is looked at once, on arrival. open() therefore lets later calls through but doesn't
// free those already parked; release() and releaseAll() do that.
QCoro::Task<void> CallGate::pass(QString name) {
    if (!m_held.contains(name))
        co_return;
    // The flag is shared between the list entry and this coroutine, so it stays valid for both
    // even if the list moves its entries while the call sleeps.
    auto released = std::make_shared<bool>(false);
    m_parked.append(Parked{name, released});
    // Releasing merely sets the flag; the call goes on at its next 2 ms wake-up, not inside
    // release().
    while (!*released)
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
}

// Doesn't go through enter(), so gates, call counts and scripted failures have no effect here; the
// two milestone flags steer it instead.
QCoro::Task<ProjectMilestone> HeldDemoBackend::createMilestone(QString projectId, MilestoneInput input,
                                                               CancellationToken cancel) {
    ++milestonesAsked;
    namesWrite(WriteKind::createMilestone); // as the service's request would, lost or not
    if (milestoneAnswerLost && !milestoneMade)
        throw APIError::transport(URLError{URLError::networkConnectionLost});
    ProjectMilestone made =
        co_await DemoBackend::createMilestone(std::move(projectId), std::move(input), cancel);
    // The milestone now exists in the demo, yet the caller gets the same error as when nothing was
    // made, and can't tell the two apart from the answer.
    if (milestoneAnswerLost)
        throw APIError::transport(URLError{URLError::networkConnectionLost});
    co_return made;
}

QCoro::Task<ProjectMilestone> HeldDemoBackend::updateMilestone(QString projectId, QString milestoneId,
                                                               UpdateMilestoneInput input,
                                                               CancellationToken cancel) {
    // Copied before the input is moved into the demo's call below.
    milestoneWrites.append(input);
    ProjectMilestone changed = co_await DemoBackend::updateMilestone(
        std::move(projectId), std::move(milestoneId), std::move(input), cancel);
    co_return changed;
}

// The order matters to tests: the count rises before the gate, so a held call is already visible
// in it, and the failure is looked up after the gate, so it can still be scripted while the call
// is parked. Of several parked calls with one name, the first to get past the gate takes the
// failure.
QCoro::Task<void> HeldDemoBackend::enter(QString name) {
    calls[name] += 1;
    co_await gate.pass(name);
    if (failures.contains(name))
        throw failures.take(name);
}

QCoro::Task<NotificationInboxPage> HeldDemoBackend::listNotifications(NotificationQuery query,
                                                                      CancellationToken cancel) {
    // Recorded ahead of the gate, so a test can inspect the query while its answer is still held.
    notificationQueries.append(query);
    co_await enter(QStringLiteral("listNotifications"));
    // Scripted pages replace the demo's answer entirely, but still come after the gate and any
    // scripted failure.
    if (notificationPages) {
        NotificationInboxPage page = notificationPages(query);
        co_return page;
    }
    NotificationInboxPage page = co_await DemoBackend::listNotifications(query, cancel);
    co_return page;
}

QCoro::Task<qint64> HeldDemoBackend::unreadCount(CancellationToken cancel) {
    co_await enter(QStringLiteral("unreadCount"));
    const qint64 count = co_await DemoBackend::unreadCount(cancel);
    co_return count;
}

QCoro::Task<void> HeldDemoBackend::setNotificationRead(QString id, bool read, CancellationToken cancel) {
    // A scripted failure throws here, before the demo is asked, so the notification keeps its read
    // state.
    co_await enter(QStringLiteral("setNotificationRead"));
    co_await DemoBackend::setNotificationRead(id, read, cancel);
}

QCoro::Task<qint64> HeldDemoBackend::markAllNotificationsRead(CancellationToken cancel) {
    co_await enter(QStringLiteral("markAllNotificationsRead"));
    const qint64 count = co_await DemoBackend::markAllNotificationsRead(cancel);
    co_return count;
}

QCoro::Task<QList<IssueListItem>> HeldDemoBackend::listIssues(IssueListQuery query,
                                                              CancellationToken cancel) {
    issueQueries.append(query);
    co_await enter(QStringLiteral("listIssues"));
    QList<IssueListItem> items = co_await DemoBackend::listIssues(query, cancel);
    co_return items;
}

QCoro::Task<Issue> HeldDemoBackend::updateIssue(QString issueId, UpdateIssueInput input,
                                                CancellationToken cancel) {
    issueUpdates.append({issueId, input});
    // The gate name carries the issue id, as in "updateIssue:i1", so a test can hold or fail the
    // change of one issue while others pass.
    co_await enter(QStringLiteral("updateIssue:") + issueId);
    Issue issue = co_await DemoBackend::updateIssue(issueId, input, cancel);
    co_return issue;
}

QCoro::Task<AccountPreferencesResponse> HeldDemoBackend::getPreferences(CancellationToken cancel) {
    co_await enter(QStringLiteral("getPreferences"));
    AccountPreferencesResponse answer = co_await DemoBackend::getPreferences(cancel);
    co_return answer;
}

QCoro::Task<AccountPreferencesResponse>
HeldDemoBackend::updatePreferences(UpdateAccountPreferencesInput input, CancellationToken cancel) {
    preferenceInputs.append(input);
    co_await enter(QStringLiteral("updatePreferences"));
    AccountPreferencesResponse answer = co_await DemoBackend::updatePreferences(input, cancel);
    co_return answer;
}

QCoro::Task<QList<Cycle>> HeldDemoBackend::listCycles(std::optional<QString> q,
                                                      std::optional<QString> teamKey, OffsetPage page,
                                                      CancellationToken cancel) {
    // The search text is not recorded, and the flags of PageAsk that cycles don't have keep their
    // default of false.
    cycleAsks.append(PageAsk{teamKey, page});
    co_await enter(QStringLiteral("listCycles"));
    QList<Cycle> answer = co_await DemoBackend::listCycles(q, teamKey, page, cancel);
    co_return answer;
}

QCoro::Task<Cycle> HeldDemoBackend::fetchCycle(QString cycleId, CancellationToken cancel) {
    co_await enter(QStringLiteral("fetchCycle"));
    Cycle answer = co_await DemoBackend::fetchCycle(cycleId, cancel);
    co_return answer;
}

QCoro::Task<QList<Initiative>> HeldDemoBackend::listInitiatives(std::optional<QString> q,
                                                                bool includeArchived, bool archivedOnly,
                                                                OffsetPage page, CancellationToken cancel) {
    // Initiatives are asked for without a team, so that field stays empty and the unassigned flag
    // false.
    initiativeAsks.append(PageAsk{std::nullopt, page, false, includeArchived, archivedOnly});
    co_await enter(QStringLiteral("listInitiatives"));
    QList<Initiative> answer =
        co_await DemoBackend::listInitiatives(q, includeArchived, archivedOnly, page, cancel);
    co_return answer;
}

QCoro::Task<InitiativeDetail> HeldDemoBackend::fetchInitiative(QString initiativeId,
                                                               CancellationToken cancel) {
    co_await enter(QStringLiteral("fetchInitiative"));
    InitiativeDetail answer = co_await DemoBackend::fetchInitiative(initiativeId, cancel);
    // Overwrites whatever the demo answered, also with an empty list when the test set none.
    answer.targetCompanies = targetCompanies;
    co_return answer;
}

QCoro::Task<GenericResumeContext> HeldDemoBackend::fetchPlanningResume(EntityType kind, QString id,
                                                                       CancellationToken cancel) {
    co_await enter(QStringLiteral("fetchPlanningResume"));
    GenericResumeContext answer = co_await DemoBackend::fetchPlanningResume(kind, id, cancel);
    co_return answer;
}

QCoro::Task<QList<Project>> HeldDemoBackend::listProjects(std::optional<QString> q,
                                                          std::optional<QString> teamKey, bool unassignedOnly,
                                                          std::optional<QString> initiativeId,
                                                          bool includeArchived, bool archivedOnly,
                                                          OffsetPage page, CancellationToken cancel) {
    // Keeps the team, page and three flags; the search text and the initiative are passed on but
    // not recorded.
    projectAsks.append(PageAsk{teamKey, page, unassignedOnly, includeArchived, archivedOnly});
    co_await enter(QStringLiteral("listProjects"));
    QList<Project> answer = co_await DemoBackend::listProjects(q, teamKey, unassignedOnly, initiativeId,
                                                               includeArchived, archivedOnly, page, cancel);
    co_return answer;
}

QCoro::Task<ProjectDetail> HeldDemoBackend::fetchProject(QString projectId, CancellationToken cancel) {
    co_await enter(QStringLiteral("fetchProject"));
    ProjectDetail answer = co_await DemoBackend::fetchProject(projectId, cancel);
    // Cuts a longer history to its first entries and reports more to load: with 5 updates and a
    // limit of 2, two remain. At or under the limit, the demo's answer is left as it is.
    if (projectUpdatesShown && answer.updates.size() > *projectUpdatesShown) {
        answer.updates.resize(*projectUpdatesShown);
        answer.updatesHasMore = true;
    }
    co_return answer;
}

QCoro::Task<Project> HeldDemoBackend::updateProject(QString projectId, UpdateProjectInput input,
                                                    CancellationToken cancel) {
    projectWrites.append(input);
    co_await enter(QStringLiteral("updateProject"));
    Project answer = co_await DemoBackend::updateProject(projectId, std::move(input), cancel);
    co_return answer;
}

QCoro::Task<UpdatesPage<ProjectUpdate>>
HeldDemoBackend::listProjectUpdates(QString projectId, std::optional<HistoryCursor> cursor, qint64 limit,
                                    CancellationToken cancel) {
    // A call without a cursor is recorded too, as an empty entry, so the list also shows how many
    // pages were asked for.
    updateCursors.append(cursor);
    co_await enter(QStringLiteral("listProjectUpdates"));
    UpdatesPage<ProjectUpdate> answer =
        co_await DemoBackend::listProjectUpdates(projectId, cursor, limit, cancel);
    co_return answer;
}

QCoro::Task<QList<Note>> HeldDemoBackend::listNotes(std::optional<QString> search,
                                                    std::optional<QString> companyId,
                                                    std::optional<QString> contactId,
                                                    std::optional<QString> dealId,
                                                    std::optional<QString> projectId, bool favoritesOnly,
                                                    OffsetPage page, CancellationToken cancel) {
    // Of the filters, only the project is recorded.
    noteAsks.append({projectId, page});
    co_await enter(QStringLiteral("listNotes"));
    QList<Note> answer = co_await DemoBackend::listNotes(search, companyId, contactId, dealId, projectId,
                                                         favoritesOnly, page, cancel);
    co_return answer;
}

QCoro::Task<SearchResultsPage> HeldDemoBackend::search(QString q, QList<SearchEntityType> types,
                                                       std::optional<QString> teamKey, OffsetPage page,
                                                       CancellationToken cancel) {
    searches.append(q);
    co_await enter(QStringLiteral("search"));
    SearchResultsPage answer = co_await DemoBackend::search(q, types, teamKey, page, cancel);
    co_return answer;
}

QCoro::Task<IssueResumeContext> HeldDemoBackend::fetchIssueResume(QString issueId, CancellationToken cancel) {
    // Named by issue like updateIssue, so resumes of different issues can be held and released
    // separately.
    co_await enter(QStringLiteral("fetchIssueResume:") + issueId);
    IssueResumeContext answer = co_await DemoBackend::fetchIssueResume(issueId, cancel);
    co_return answer;
}

// The condition is tested before the clock, so one that already holds returns without running the
// event loop. A time-out is reported only through the result, which the caller has to check.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000)
            return false;
        spinEventLoop(std::chrono::milliseconds(2));
    }
    return true;
}

// The order follows the dependencies: the session needs the cache, and the workspace needs the
// API, the cache, the session and the settings. It gets the last two as plain pointers, so they
// must outlive it; being declared last, the workspace is destroyed first.
void PlanningStoresTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // A random suite name keeps the settings of one test from showing up in another.
    settings = std::make_unique<Settings>(
        std::make_shared<DefaultsSuite>("orvane.test.g2" + QUuid::createUuid().toString(QUuid::Id128)));
    cache = std::make_shared<DiskCache>(server.id, dir.path());
    session =
        std::make_unique<SessionStore>(server, ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"},
                                       std::make_shared<InMemorySessionStorage>(), cache, nullptr);
    api = ServiceAPI(backend);
    workspace = std::make_unique<WorkspaceStore>(api, cache, session.get(), settings.get());
}

void PlanningStoresTest::TearDown() {
    // Calls still asleep at the gate notice the release at their next 2 ms wake-up, which is why
    // the event loop has to run for a while afterwards.
    backend->gate.releaseAll();
    // Let parked calls end before the stores and the back end go.
    spinEventLoop(std::chrono::milliseconds(20));
}

void PlanningStoresTest::signIn() {
    SessionUser user{DemoData::currentUserID, "ada@example.com", QStringLiteral("Ada"), WorkspaceRole::member,
                     InvoicingAccess::send};
    // The signed-in state must be set before the workspace is refreshed, so the refresh runs for
    // this user.
    session->setState(SessionState::signedIn(Session{
        "t", QDateTime(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc()), user, std::nullopt, server}));
    await(workspace->restoreAndRefresh());
    // scope() reads this value without a check, so tests sign in before they use it.
    ASSERT_TRUE(workspace->workspaceScope());
}

} // namespace orvane::test
