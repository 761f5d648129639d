/*
 * Wraps the store's operations in coroutines that hold their arguments by value, so the weak store
 * pointer lives in the coroutine and is tested once before the single await. What the store throws
 * stays in the returned task, except in assign, which catches it and hands it to the application.
 */
#include "app/inbox/InboxTasks.h"

#include "app/shell/AppModel.h"

namespace orvane::InboxTasks {

QCoro::Task<void> load(QPointer<InboxStore> store) {
    if (store)
        co_await store->restoreAndRefresh();
}

QCoro::Task<void> refresh(QPointer<InboxStore> store) {
    if (store)
        co_await store->refresh();
}

QCoro::Task<void> markAllRead(QPointer<InboxStore> store) {
    if (store)
        co_await store->markAllRead();
}

QCoro::Task<void> loadMore(QPointer<InboxStore> store) {
    if (store)
        co_await store->loadMore();
}

QCoro::Task<void> setRead(QPointer<InboxStore> store, QString id, bool read) {
    if (store)
        co_await store->setRead(id, read);
}

QCoro::Task<void> decide(QPointer<InboxStore> store, QString issueId, TriageTarget target) {
    if (store)
        co_await store->decide(issueId, target);
}

QCoro::Task<void> assign(QPointer<InboxStore> store, QPointer<AppModel> app, QString issueId,
                         std::optional<QString> userId) {
    if (!store)
        co_return;
    std::exception_ptr failure;
    try {
        co_await store->assign(issueId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    // app is tested after the await, as it may be destroyed meanwhile.
    if (failure && app)
        app->showError(failure);
}

} // namespace orvane::InboxTasks
