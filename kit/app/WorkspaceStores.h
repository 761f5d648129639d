#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/RecordAttachmentRecords.h"
#include "kit/app/ServiceAPI.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/BoundedStoreCache.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/InboxStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/InvoiceStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/PreferencesStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/stores/SearchStore.h"
#include "kit/stores/WorkStore.h"

#include <any>
#include <memory>
#include <qcoro/qcorotask.h>

namespace orvane {

class DiskCache;
class SessionStore;
class Settings;
class WorkspaceStore;

// The list stores of one signed-in workspace, made together, wired to each other and to the
// settings, and dropped together when the workspace or the session changes.
class WorkspaceStores : public QObject {
    Q_OBJECT
public:
    static constexpr int attachmentStoreCapacity = 20;

    WorkspaceStores(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                    SessionStore* session, Settings* settings, QObject* parent = nullptr);

    WorkStore* work() const { return m_work; }
    IssueStore* issues() const { return m_issues; }
    ProjectStore* projects() const { return m_projects; }
    CycleStore* cycles() const { return m_cycles; }
    InitiativeStore* initiatives() const { return m_initiatives; }
    InboxStore* inbox() const { return m_inbox; }
    ActionsStore* actions() const { return m_actions; }
    SearchStore* search() const { return m_search; }
    ClientsStore* clients() const { return m_clients; }
    InvoiceStore* invoices() const { return m_invoices; }
    ComposerDraftStore* composer() const { return m_composer; }
    PreferencesStore* preferences() const { return m_preferences; }
    const ServiceAPI& api() const { return m_api; }
    WorkspaceStore* workspace() const;

    // The four stores seen first after sign-in: cached data, then fresh. Never throws.
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh();

    // The same store for the same record while it stays among the most recently used.
    std::shared_ptr<RecordAttachmentsStore> attachmentStore(const AttachmentTarget& target);

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

private:
    // A write left `record` changed, or may have: the stores that show it, but the one that sent
    // the write, take `answer` or read the record again.
    void reread(const QString& record, const QObject* from, const std::any& answer);

    ServiceAPI m_api;
    QPointer<WorkspaceStore> m_workspace;
    BoundedStoreCache<RecordAttachmentsStore> m_attachmentStores{attachmentStoreCapacity};
    WorkStore* m_work;
    IssueStore* m_issues;
    ProjectStore* m_projects;
    CycleStore* m_cycles;
    InitiativeStore* m_initiatives;
    InboxStore* m_inbox;
    ActionsStore* m_actions;
    SearchStore* m_search;
    ClientsStore* m_clients;
    InvoiceStore* m_invoices;
    ComposerDraftStore* m_composer;
    PreferencesStore* m_preferences;
};

} // namespace orvane
