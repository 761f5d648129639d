#pragma once

#include "api/account/AccountAPI.h"
#include "api/auth/SessionAPI.h"
#include "api/crm/ClientsAPI.h"
#include "api/crm/CrmAPI.h"
#include "api/inbox/ActionsAPI.h"
#include "api/inbox/InboxAPI.h"
#include "api/invoices/InvoicesAPI.h"
#include "api/issues/IssuesAPI.h"
#include "api/issues/RecordAttachmentsAPI.h"
#include "api/issues/SearchAPI.h"
#include "api/planning/PlanningAPI.h"
#include "api/workspace/WorkspaceAPI.h"

#include <concepts>
#include <memory>

namespace orvane {

template <class T>
concept ServiceBackend = std::derived_from<T, AccountAPI> && std::derived_from<T, ActionsAPI> &&
    std::derived_from<T, ClientsAPI> && std::derived_from<T, CrmAPI> && std::derived_from<T, InboxAPI> &&
    std::derived_from<T, InvoicesAPI> && std::derived_from<T, IssuesAPI> &&
    std::derived_from<T, PlanningAPI> && std::derived_from<T, RecordAttachmentsAPI> &&
    std::derived_from<T, SearchAPI> && std::derived_from<T, SessionAPI> && std::derived_from<T, WorkspaceAPI>;

// One back end offering every service interface but native sign-in: the client of the chosen
// server, or the in-process demo back end. Copies share the back end and keep it alive, so a
// store's coroutine that copies its handle is safe when the container swaps the back end.
class ServiceAPI {
public:
    ServiceAPI() = default;
    template <ServiceBackend T>
    ServiceAPI(std::shared_ptr<T> backend) // NOLINT: implicit by design, any back end is a ServiceAPI
        : m_owner(backend)
        , m_account(backend.get())
        , m_actions(backend.get())
        , m_clients(backend.get())
        , m_crm(backend.get())
        , m_inbox(backend.get())
        , m_invoices(backend.get())
        , m_issues(backend.get())
        , m_planning(backend.get())
        , m_recordAttachments(backend.get())
        , m_search(backend.get())
        , m_session(backend.get())
        , m_workspace(backend.get()) {}

    // A back end assembled from parts, for tests that fake only the interfaces they use; the
    // owner keeps the parts alive.
    struct Parts {
        std::shared_ptr<void> owner;
        AccountAPI* account = nullptr;
        ActionsAPI* actions = nullptr;
        ClientsAPI* clients = nullptr;
        CrmAPI* crm = nullptr;
        InboxAPI* inbox = nullptr;
        InvoicesAPI* invoices = nullptr;
        IssuesAPI* issues = nullptr;
        PlanningAPI* planning = nullptr;
        RecordAttachmentsAPI* recordAttachments = nullptr;
        SearchAPI* search = nullptr;
        SessionAPI* session = nullptr;
        WorkspaceAPI* workspace = nullptr;
    };
    explicit ServiceAPI(const Parts& parts)
        : m_owner(parts.owner)
        , m_account(parts.account)
        , m_actions(parts.actions)
        , m_clients(parts.clients)
        , m_crm(parts.crm)
        , m_inbox(parts.inbox)
        , m_invoices(parts.invoices)
        , m_issues(parts.issues)
        , m_planning(parts.planning)
        , m_recordAttachments(parts.recordAttachments)
        , m_search(parts.search)
        , m_session(parts.session)
        , m_workspace(parts.workspace) {}

    explicit operator bool() const { return m_owner != nullptr; }
    // The interfaces this handle offers, so a test can replace some of a real back end's.
    Parts parts() const {
        return Parts{m_owner,  m_account,  m_actions,           m_clients, m_crm,     m_inbox,    m_invoices,
                     m_issues, m_planning, m_recordAttachments, m_search,  m_session, m_workspace};
    }
    const std::shared_ptr<void>& owner() const { return m_owner; }

    AccountAPI& account() const { return *m_account; }
    ActionsAPI& actions() const { return *m_actions; }
    ClientsAPI& clients() const { return *m_clients; }
    CrmAPI& crm() const { return *m_crm; }
    InboxAPI& inbox() const { return *m_inbox; }
    InvoicesAPI& invoices() const { return *m_invoices; }
    IssuesAPI& issues() const { return *m_issues; }
    PlanningAPI& planning() const { return *m_planning; }
    RecordAttachmentsAPI& recordAttachments() const { return *m_recordAttachments; }
    SearchAPI& search() const { return *m_search; }
    SessionAPI& session() const { return *m_session; }
    WorkspaceAPI& workspace() const { return *m_workspace; }

    // Whether an interface is there (a back end assembled from parts may leave some out).
    bool offersIssues() const { return m_issues != nullptr; }
    bool offersInbox() const { return m_inbox != nullptr; }

    // The same back end.
    friend bool operator==(const ServiceAPI& a, const ServiceAPI& b) { return a.m_owner == b.m_owner; }

private:
    std::shared_ptr<void> m_owner;
    AccountAPI* m_account = nullptr;
    ActionsAPI* m_actions = nullptr;
    ClientsAPI* m_clients = nullptr;
    CrmAPI* m_crm = nullptr;
    InboxAPI* m_inbox = nullptr;
    InvoicesAPI* m_invoices = nullptr;
    IssuesAPI* m_issues = nullptr;
    PlanningAPI* m_planning = nullptr;
    RecordAttachmentsAPI* m_recordAttachments = nullptr;
    SearchAPI* m_search = nullptr;
    SessionAPI* m_session = nullptr;
    WorkspaceAPI* m_workspace = nullptr;
};

} // namespace orvane
