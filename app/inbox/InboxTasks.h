#pragma once

#include <optional>
#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include "kit/stores/InboxStore.h"

namespace orvane {

class AppModel;

// The inbox's store operations as the inbox page and the triage pane start them: not kept by
// the caller, and doing nothing once the store is gone.
namespace InboxTasks {

QCoro::Task<void> load(QPointer<InboxStore> store);
QCoro::Task<void> refresh(QPointer<InboxStore> store);
QCoro::Task<void> markAllRead(QPointer<InboxStore> store);
QCoro::Task<void> loadMore(QPointer<InboxStore> store);
QCoro::Task<void> setRead(QPointer<InboxStore> store, QString id, bool read);
QCoro::Task<void> decide(QPointer<InboxStore> store, QString issueId, TriageTarget target);
// A failed assignment is shown as a toast.
QCoro::Task<void> assign(QPointer<InboxStore> store, QPointer<AppModel> app, QString issueId,
                         std::optional<QString> userId);

} // namespace InboxTasks

} // namespace orvane
