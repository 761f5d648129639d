#include "kit/app/WorkspaceStores.h"

#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

#include <algorithm>
#include <any>
#include <variant>

namespace orvane {

WorkspaceStore* WorkspaceStores::workspace() const {
    return m_workspace;
}

WorkspaceStores::WorkspaceStores(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                                 SessionStore* session, Settings* settings, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_workspace(workspace)
    , m_work(new WorkStore(m_api, cache, workspace, session, this))
    , m_issues(new IssueStore(m_api, cache, workspace, session, this))
    , m_projects(new ProjectStore(m_api, cache, workspace, session, this))
    , m_cycles(new CycleStore(m_api, cache, workspace, session, this))
    , m_initiatives(new InitiativeStore(m_api, cache, workspace, session, this))
    , m_inbox(new InboxStore(m_api, cache, workspace, session, this))
    , m_actions(new ActionsStore(m_api, cache, workspace, session, this))
    , m_search(new SearchStore(m_api, cache, workspace, session, this))
    , m_clients(new ClientsStore(m_api, cache, workspace, session, this))
    , m_invoices(new InvoiceStore(m_api, cache, workspace, session, this))
    , m_composer(new ComposerDraftStore(m_api, cache, workspace, session, this))
    , m_preferences(new PreferencesStore(m_api, cache, workspace, session, this)) {
    m_search->settings = settings;
    m_search->reloadRecents();
    m_composer->attach(settings);
    QPointer<WorkStore> work(m_work);
    QPointer<IssueStore> issues(m_issues);
    m_inbox->onIssueChanged = [work, issues](const Issue& issue) {
        if (work)
            work->applyIssueUpdate(issue);
        if (issues)
            issues->applyIssueUpdate(issue);
    };
    connect(&RecordWrites::of(workspace, this), &RecordWrites::recordWritten, this, &WorkspaceStores::reread);
}

namespace {

// Reads a store again while it is there, only when it shows something already: a list nobody
// opened stays unloaded.
template <class Store>
QCoro::Task<void> refreshShown(QPointer<Store> store) {
    if (store && store->load().hasData)
        co_await store->refresh();
}

template <class Store>
QCoro::Task<void> refreshHeld(std::shared_ptr<Store> store) {
    if (store && store->load().hasData)
        co_await store->refresh();
}

// The issue a write's answer holds, when it holds one: the change's own answer or the detail read
// back after a lost one.
std::optional<Issue> issueIn(const std::any& answer) {
    if (const auto* issue = std::any_cast<Issue>(&answer))
        return *issue;
    if (const auto* detail = std::any_cast<IssueDetail>(&answer))
        return detail->issue;
    // An issue page's change answers either.
    if (const auto* either = std::any_cast<std::variant<Issue, IssueDetail>>(&answer)) {
        if (const auto* detail = std::get_if<IssueDetail>(either))
            return detail->issue;
        return std::get<Issue>(*either);
    }
    return std::nullopt;
}

// Reads again whether one follows the page's issue, while its page is open.
QCoro::Task<void> reloadFollowState(std::shared_ptr<IssueDetailStore> page) {
    if (page && page->following())
        co_await page->loadFollowState();
}

// Reads again a company's or a deal's details while the store holds them.
QCoro::Task<void> reloadCompany(QPointer<ClientsStore> clients, QString id) {
    if (clients)
        co_await clients->companyDetail(id);
}
QCoro::Task<void> reloadDeal(QPointer<ClientsStore> clients, QString id) {
    if (clients)
        co_await clients->dealDetail(id);
}

// Reads a cycle's issues again while its store is there; a failure leaves what it showed.
QCoro::Task<void> reloadCycleIssues(QPointer<CycleStore> cycles, QString cycleId) {
    if (!cycles)
        co_return;
    try {
        co_await cycles->loadIssues(cycleId);
    } catch (...) {
    }
}

// An initiative's details list its projects, deals and companies: each held detail that lists
// the record `id` of that kind is read again.
void rereadInitiativesListing(InitiativeStore* initiatives, QStringView kind, const QString& id) {
    const QHash<QString, InitiativeDetail> details = initiatives->details();
    for (auto it = details.cbegin(); it != details.cend(); ++it) {
        const bool lists = kind == u"project" ? indexOfId(it->projects, id) >= 0
                           : kind == u"deal"  ? indexOfId(it->deals, id) >= 0
                                              : indexOfId(it->targetCompanies, id) >= 0 ||
                                                   indexOfId(it->targetCompanyReferences, id) >= 0 ||
                                                   indexOfId(it->derivedCompanies, id) >= 0;
        if (lists)
            initiatives->loadDetail(it.key());
    }
}

bool holdsIssue(const QList<IssueListItem>& items, const QString& id) {
    return std::any_of(items.cbegin(), items.cend(),
                       [&](const IssueListItem& item) { return item.issue.id == id; });
}

} // namespace

void WorkspaceStores::reread(const QString& record, const QObject* from, const std::any& answer) {
    // Record names are "<kind>/<id>[/<part>]" for one record, "<kind>s" for a creation in a list.
    // The store that sent the write (`from`) shows its answer already and is left alone; the
    // others take the answer where they can, and read again only when they show the record.
    const QString kind = record.section(u'/', 0, 0);
    const QString id = record.section(u'/', 1, 1);
    const QString part = record.section(u'/', 2);
    const auto is = [&](const char* one) {
        const QLatin1StringView name(one);
        return kind == name ||
               (kind.size() == name.size() + 1 && kind.startsWith(name) && kind.endsWith(u's'));
    };
    const auto other = [from](const QObject* store) { return store != from; };
    if (is("issue")) {
        // The page reads itself again: it shows the change in its thread, which no answer carries.
        if (!id.isEmpty()) {
            if (const std::shared_ptr<IssueDetailStore> page = m_issues->openDetailStore(id);
                page && other(page.get()))
                refreshHeld(page);
        }
        // The lists show the issue's fields, not its thread.
        if (!part.isEmpty())
            return;
        if (id.isEmpty()) {
            // A creation: the lists that show something may list it.
            if (other(m_issues))
                refreshShown(QPointer(m_issues));
            if (other(m_work))
                refreshShown(QPointer(m_work));
            return;
        }
        const std::optional<Issue> issue = issueIn(answer);
        // The open pages of other issues name it where they relate to it.
        for (const std::shared_ptr<IssueDetailStore>& page : m_issues->openDetailStores()) {
            if (page->issueId() == id || !other(page.get()) || !page->detail() ||
                indexOfId(page->detail()->relatedIssues, id) < 0)
                continue;
            if (!issue || !page->applyRelatedIssue(*issue))
                refreshHeld(page);
        }
        if (issue) {
            if (other(m_issues))
                m_issues->applyIssueUpdate(*issue);
            if (other(m_work))
                m_work->applyIssueUpdate(*issue);
        } else {
            if (other(m_issues) && holdsIssue(m_issues->items(), id))
                refreshShown(QPointer(m_issues));
            if (other(m_work) && holdsIssue(m_work->items(), id))
                refreshShown(QPointer(m_work));
        }
        // A project's page lists its issues: read again where it holds the issue, or where the
        // answer puts it.
        for (const std::shared_ptr<ProjectDetailStore>& page : m_projects->openDetailStores()) {
            if (other(page.get()) &&
                (holdsIssue(page->issues(), id) || (issue && issue->projectId == page->projectId())))
                refreshHeld(page);
        }
        // A cycle's list of issues shows their fields too: read again where it holds the issue, or
        // where the answer puts it.
        if (other(m_cycles)) {
            const QHash<QString, QList<IssueListItem>> listed = m_cycles->issuesByCycle();
            for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
                if (holdsIssue(*it, id) || (issue && issue->cycleId == it.key()))
                    reloadCycleIssues(QPointer(m_cycles), it.key());
            }
        }
        // A triage row leaves the inbox when its status changes: only the same status is taken.
        if (other(m_inbox) && holdsIssue(m_inbox->triage(), id)) {
            if (!issue || !m_inbox->applyIssueUpdate(*issue))
                refreshShown(QPointer(m_inbox));
        }
    } else if (is("project") || is("milestone") || kind == QLatin1StringView("project-update")) {
        // A milestone or status update names no project: each open project page that holds it
        // reads itself again.
        for (const std::shared_ptr<ProjectDetailStore>& page : m_projects->openDetailStores()) {
            if (!other(page.get()))
                continue;
            const std::optional<ProjectDetail>& detail = page->detail();
            const bool holds =
                kind == QLatin1StringView("milestone") ? detail && indexOfId(detail->milestones, id) >= 0
                : kind == QLatin1StringView("project-update") ? detail && indexOfId(detail->updates, id) >= 0
                                                              : page->projectId() == id;
            if (holds)
                refreshHeld(page);
        }
        // The notes list holds a project's notes too.
        if (part == QLatin1StringView("notes") && other(m_clients))
            refreshShown(QPointer(m_clients));
        // A company's and a deal's details list the projects they take part in.
        if (is("project") && part.isEmpty() && !id.isEmpty() && other(m_clients)) {
            for (auto it = m_clients->companyDetails().cbegin(); it != m_clients->companyDetails().cend();
                 ++it) {
                if (indexOfId(it->projects, id) >= 0)
                    reloadCompany(QPointer(m_clients), it.key());
            }
            for (auto it = m_clients->dealDetails().cbegin(); it != m_clients->dealDetails().cend(); ++it) {
                if (indexOfId(it->projects, id) >= 0)
                    reloadDeal(QPointer(m_clients), it.key());
            }
        }
        if (is("project") && part.isEmpty() && !id.isEmpty() && other(m_initiatives))
            rereadInitiativesListing(m_initiatives, u"project", id);
        // The list shows the project's own fields, not its milestones, updates or notes.
        if (!is("project") || !part.isEmpty() || !other(m_projects))
            return;
        if (const auto* project = std::any_cast<Project>(&answer))
            m_projects->applyProjectUpdate(*project);
        else if (id.isEmpty() || indexOfId(m_projects->projects(), id) >= 0)
            refreshShown(QPointer(m_projects));
    } else if (is("initiative")) {
        if (!other(m_initiatives))
            return;
        refreshShown(QPointer(m_initiatives));
        if (!id.isEmpty() && m_initiatives->details().contains(id))
            m_initiatives->loadDetail(id);
    } else if (kind == QLatin1StringView("initiative-update")) {
        // A status update names no initiative: each detail held that lists it is read again.
        if (!other(m_initiatives))
            return;
        const QHash<QString, InitiativeDetail> details = m_initiatives->details();
        for (auto it = details.cbegin(); it != details.cend(); ++it) {
            if (indexOfId(it->updates, id) >= 0)
                m_initiatives->loadDetail(it.key());
        }
    } else if (kind == QLatin1StringView("following")) {
        if (const std::shared_ptr<IssueDetailStore> page = m_issues->openDetailStore(id);
            page && other(page.get()))
            reloadFollowState(page);
    } else if (is("notification")) {
        if (other(m_inbox))
            refreshShown(QPointer(m_inbox));
    } else if (kind == QLatin1StringView("preferences")) {
        if (other(m_preferences))
            refreshShown(QPointer(m_preferences));
    } else if (kind == QLatin1StringView("attachments")) {
        // By the record's store key, which may hold a "/" of its own.
        const std::shared_ptr<RecordAttachmentsStore> links =
            m_attachmentStores.existing(record.mid(kind.size() + 1));
        if (links && other(links.get()))
            refreshHeld(links);
    } else if (is("cycle")) {
        if (other(m_cycles))
            refreshShown(QPointer(m_cycles));
    } else if (is("deal") || is("contact") || is("company") || is("note")) {
        if (other(m_clients))
            refreshShown(QPointer(m_clients));
        if ((is("deal") || is("company")) && !id.isEmpty() && other(m_initiatives))
            rereadInitiativesListing(m_initiatives, is("deal") ? u"deal" : u"company", id);
        if (!is("note"))
            return;
        // A project's page lists the notes filed under it: the one the note names, or with no
        // note in hand, the one that lists it.
        const auto* note = std::any_cast<Note>(&answer);
        for (const std::shared_ptr<ProjectDetailStore>& page : m_projects->openDetailStores()) {
            const bool holds = note ? note->projectId == page->projectId()
                                    : !id.isEmpty() && indexOfId(page->notes(), id) >= 0;
            if (holds && other(page.get()))
                refreshHeld(page);
        }
    } else if (kind == QLatin1StringView("waiting") || is("follow-up")) {
        if (!other(m_actions))
            return;
        refreshShown(QPointer(m_actions));
        m_actions->refreshBadge();
    }
}

QCoro::Task<void> WorkspaceStores::restoreAndRefresh() {
    QPointer<WorkspaceStores> self(this);
    // The first picture's lists (the Focus page's own and its Inbox column) and the sidebar's
    // counts (the Inbox's, and the Actions count alone) go first; while the application starts,
    // the preferences and the Actions list wait for the window's first picture. Each runs on
    // until its own first wait, then they interleave.
    auto work = m_work->restoreAndRefresh();
    auto inbox = m_inbox->restoreAndRefresh();
    auto badge = m_actions->refreshBadge();
    co_await AfterFirstPaint::reached();
    if (!self)
        co_return;
    auto preferences = m_preferences->restoreAndRefresh();
    auto actions = m_actions->restoreAndRefresh();
    co_await preferences;
    co_await work;
    co_await inbox;
    co_await badge;
    co_await actions;
}

QCoro::Task<void> WorkspaceStores::refresh() {
    auto inbox = m_inbox->refresh();
    auto waiting = m_actions->refreshBadge();
    auto preferences = m_preferences->refresh();
    auto work = m_work->refreshIfStale(now(), 60);
    co_await inbox;
    co_await waiting;
    co_await preferences;
    co_await work;
}

std::shared_ptr<RecordAttachmentsStore> WorkspaceStores::attachmentStore(const AttachmentTarget& target) {
    return m_attachmentStores.store(target.storeKey(), [&] {
        return std::make_shared<RecordAttachmentsStore>(target, m_api, m_workspace.data());
    });
}

} // namespace orvane
