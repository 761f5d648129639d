/*
 * Answers session and workspace requests from the fields a test has set, and throws the offline
 * error where nothing is set. Session, workspace list and directory answers are copies, so the
 * stored values serve later calls too.
 */
#include "tests/kit/workspace/FakeDirectory.h"

#include <qcoro/qcorotimer.h>

namespace orvane::test {

QCoro::Task<SessionResponse> FakeDirectory::getSession(CancellationToken) {
    if (!session)
        throw offline();
    SessionResponse answer = *session;
    co_return answer;
}

QCoro::Task<WorkspacesResponse> FakeDirectory::listWorkspaces(CancellationToken) {
    if (!workspaces)
        throw offline();
    WorkspacesResponse answer = *workspaces;
    co_return answer;
}

QCoro::Task<AccountWorkspacesResponse> FakeDirectory::listAccountWorkspaces(CancellationToken) {
    // With no co_await or co_return this isn't a coroutine: the error leaves the call itself,
    // while in getSession it comes out when the task is awaited.
    throw offline();
}

QCoro::Task<void> FakeDirectory::signOut(CancellationToken) {
    co_return;
}

QCoro::Task<WorkspaceMeta> FakeDirectory::getWorkspaceMeta(CancellationToken) {
    ++metaRequests;
    // Read before the wait, so a test that changes addressed meanwhile still gets the directory of
    // the earlier workspace; metas itself is looked up after the wait.
    const QString asked = addressed; // what the request carried when it left
    if (holdMeta) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
    if (!metas.contains(asked))
        throw offline();
    WorkspaceMeta meta = metas.value(asked);
    co_return meta;
}

QCoro::Task<MembersResponse> FakeDirectory::listMembers(CancellationToken) {
    throw offline();
}

QCoro::Task<AppsResponse> FakeDirectory::getApps(CancellationToken) {
    throw offline();
}

QCoro::Task<AccountPreferencesResponse> FakeDirectory::getPreferences(CancellationToken) {
    throw offline();
}

QCoro::Task<AccountPreferencesResponse> FakeDirectory::updatePreferences(UpdateAccountPreferencesInput,
                                                                         CancellationToken) {
    throw offline();
}

} // namespace orvane::test
