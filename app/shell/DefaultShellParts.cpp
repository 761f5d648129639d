/*
 * Fills tables of factory functions from which the shell makes its screens, panels and dialogs on
 * demand, so building a table creates no widget. The top table hands both the page stack and the
 * trailing panel a detail-page table of their own, and settings views, in the detail column or
 * before sign-in, get their tabs from one shared page factory. Workspace data reaches the widgets
 * in two ways: detail pages and sidebar callbacks are given the stores by their caller, while the
 * palette and the composer look up the current ones as they are made. A null result means there is
 * nothing to show for that request.
 */
#include "app/shell/DefaultShellParts.h"

#include "app/assistant/AssistantModel.h"
#include "app/assistant/AssistantPanelView.h"
#include "app/clients/CompaniesTableView.h"
#include "app/clients/CompanyDetailView.h"
#include "app/clients/ContactDetailView.h"
#include "app/clients/ContactsTableView.h"
#include "app/clients/DealDetailView.h"
#include "app/composer/ComposerAssistantAccess.h"
#include "app/composer/ComposerView.h"
#include "app/inbox/InboxView.h"
#include "app/inbox/NotificationDetailView.h"
#include "app/inbox/TriagePane.h"
#include "app/invoices/InvoiceDetailView.h"
#include "app/invoices/InvoicesTableView.h"
#include "app/issues/IssueDetailView.h"
#include "app/issues/IssueInspector.h"
#include "app/issues/IssuesTableView.h"
#include "app/notes/NoteDetailView.h"
#include "app/notes/NotesListView.h"
#include "app/pages/FocusView.h"
#include "app/pages/PageStackView.h"
#include "app/pages/TrailingPanelView.h"
#include "app/pipeline/PipelineBoardView.h"
#include "app/planning/CycleDetailView.h"
#include "app/planning/CyclesListView.h"
#include "app/planning/InitiativeDetailView.h"
#include "app/planning/InitiativesListView.h"
#include "app/planning/ProjectDetailView.h"
#include "app/planning/ProjectInspector.h"
#include "app/planning/ProjectsTableView.h"
#include "app/settings/GeneralSettingsView.h"
#include "app/settings/SettingsPages.h"
#include "app/settings/SettingsSidebarView.h"
#include "app/shell/AppModel.h"
#include "app/shell/CommandPaletteView.h"
#include "app/shell/GatedView.h"
#include "app/shell/SidebarView.h"
#include "app/shell/SignInView.h"
#include "app/shell/StorePaletteSearch.h"
#include "app/work/ActionDetailView.h"
#include "app/work/ActionsView.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

// The returned factory outlives this call and runs once per requested tab. It keeps `app` as a
// plain pointer, so the model has to outlive it; the router is held through a QPointer and read
// anew each time, so a tab made after the router is gone receives null instead of a dangling
// pointer.
SettingsView::PageFactory defaultSettingsPages(AppModel* app, MacRouter* router) {
    QPointer<MacRouter> target(router);
    return [app, target](SettingsTab tab, QWidget* parent) -> QWidget* {
        if (tab == SettingsTab::general)
            return new GeneralSettingsView(app, parent);
        return makeSettingsPage(tab, app, target.data(), parent);
    };
}

// The lambdas copy the two pointers, not the objects, so both the model and the router must live
// as long as the returned table is in use.
DetailPages defaultDetailPages(AppModel* app, MacRouter* router) {
    DetailPages pages;
    // The assistant side panel; the trailing column fixes its width.
    pages.assistant = [app, router](QWidget* parent) -> QWidget* {
        // Checked on each call rather than when the table is built: an assistant that appears
        // later is found the next time the panel is asked for.
        if (!app || !app->assistant())
            return nullptr;
        return new AssistantPanelView(app->assistant(), app, router, parent);
    };
    // The settings section shows the page alone, without a back row.
    pages.settings = [app, router](QWidget* parent) -> QWidget* {
        // The empty optional stands where the sign-in variant in defaultShellParts passes its
        // "Back" callback.
        return new SettingsView(app, router, std::nullopt, defaultSettingsPages(app, router), parent);
    };
    pages.root = [app, router](const SidebarItem& section, const std::shared_ptr<WorkspaceStores>& stores,
                               QWidget* parent) -> QWidget* {
        switch (section.kind) {
        case SidebarItem::Kind::work:
            return new FocusView(app, router, stores, parent);
        case SidebarItem::Kind::issues:
            return new IssuesTableView(app, router, stores, parent);
        case SidebarItem::Kind::inbox:
            return new InboxView(app, router, stores, parent);
        case SidebarItem::Kind::actions:
            return new ActionsView(app, router, stores, parent);
        case SidebarItem::Kind::contacts:
            return new ContactsTableView(app, router, stores, parent);
        case SidebarItem::Kind::companies:
            return new CompaniesTableView(app, router, stores, parent);
        case SidebarItem::Kind::notes:
            return new NotesListView(app, router, stores, parent);
        case SidebarItem::Kind::pipeline:
            return new PipelineBoardView(app, router, stores, parent);
        case SidebarItem::Kind::invoices:
            return new InvoicesTableView(app, router, stores, parent);
        case SidebarItem::Kind::projects:
            return new ProjectsTableView(app, router, stores, parent);
        case SidebarItem::Kind::cycles:
            return new CyclesListView(app, router, stores, parent);
        case SidebarItem::Kind::initiatives:
            return new InitiativesListView(app, router, stores, parent);
        // Null leaves the caller to show its placeholder. Because of this label the compiler does
        // not warn about an unlisted kind, so a newly added section ends up here until it gets a
        // case of its own.
        default:
            return nullptr;
        }
    };
    pages.item = [app, router](const ContentSelection& item, const std::shared_ptr<WorkspaceStores>& stores,
                               QWidget* parent) -> QWidget* {
        switch (item.kind) {
        case ContentSelection::Kind::triage:
            return new TriagePane(app, router, stores, item.id, parent);
        case ContentSelection::Kind::notification:
            return new NotificationDetailView(app, router, stores, item.id, parent);
        case ContentSelection::Kind::action:
            // The detail pages do not agree on argument order: some take the id first and the
            // stores second, others start with app and router. Check the constructor when adding
            // or copying a case.
            return new ActionDetailView(item.id, stores, app, router, parent);
        case ContentSelection::Kind::issue:
            return new IssueDetailView(app, router, stores, item.id, parent);
        case ContentSelection::Kind::contact:
            return new ContactDetailView(item.id, stores, app, router, parent);
        case ContentSelection::Kind::company:
            return new CompanyDetailView(item.id, stores, app, router, parent);
        case ContentSelection::Kind::deal:
            return new DealDetailView(item.id, stores, app, router, parent);
        case ContentSelection::Kind::note:
            return new NoteDetailView(item.id, stores, app, router, parent);
        case ContentSelection::Kind::invoice:
            return new InvoiceDetailView(item.id, stores, app, router, parent);
        case ContentSelection::Kind::project:
            return new ProjectDetailView(app, router, stores, item.id, parent);
        case ContentSelection::Kind::cycle:
            return new CycleDetailView(app, router, stores, item.id, parent);
        case ContentSelection::Kind::initiative:
            return new InitiativeDetailView(app, router, stores, item.id, parent);
        default:
            return nullptr;
        }
    };
    // One issue, one store: the inspector shares the page's detail store.
    pages.inspector = [app](const ContentSelection& item, const std::shared_ptr<WorkspaceStores>& stores,
                            QWidget* parent) -> QWidget* {
        // The root and item factories only pass the stores on, but here they are dereferenced to
        // find the detail store, so a null pointer has to stop at this point.
        if (!stores)
            return nullptr;
        if (item.kind == ContentSelection::Kind::project)
            return new ProjectInspector(app, stores->projects()->detailStore(item.id), stores, parent);
        // Projects have already returned, so this lets issues alone through. A contact, for
        // example, fails the project test, is not an issue either, and gets no inspector.
        if (item.kind != ContentSelection::Kind::issue)
            return nullptr;
        return new IssueInspector(app, stores->issues()->detailStore(item.id), stores, parent);
    };
    return pages;
}

namespace {

// What the sidebar reads from and writes to the workspace's stores.
SidebarView::StoreAccess sidebarStores() {
    // None of these callbacks captures anything; each works on the stores its caller passes in, so
    // the same set serves whichever workspace is current.
    SidebarView::StoreAccess access;
    access.inboxBadge = [](WorkspaceStores& stores) -> std::optional<qint64> {
        return stores.inbox()->badgeCount();
    };
    access.actionsBadge = [](WorkspaceStores& stores) -> std::optional<qint64> {
        return stores.actions()->badgeCount();
    };
    access.setIssueTeamKey = [](WorkspaceStores& stores, const std::optional<QString>& teamKey) {
        // The inner lambda refers to the caller's `teamKey` without copying it, so it is valid
        // only during this call and editFilter must run it before returning. It assigns the team
        // key alone and leaves the other filter fields as they were.
        stores.issues()->editFilter([&teamKey](IssueFilter& filter) { filter.teamKey = teamKey; });
    };
    access.badgesSettled = [](WorkspaceStores& stores) {
        // A failed load counts as settled just as a successful one does; waiting for data alone
        // would never end after an error. With an inbox error and a settled actions badge the
        // result is true; with the inbox still loading it is false whatever the actions say.
        const auto settled = [](const LoadState& load) { return load.hasData || load.error.has_value(); };
        return settled(stores.inbox()->load()) && stores.actions()->badgeSettled();
    };
    return access;
}

} // namespace

ShellParts defaultShellParts() {
    // Unlike the detail pages, these factories receive the model and router as arguments and
    // capture nothing, so the table can be built before either exists.
    ShellParts parts;
    parts.signIn = [](AppModel* app, MacRouter*, QWidget* parent) -> QWidget* {
        return new SignInView(app, parent);
    };
    // Reached before anybody signs in; "Back" returns to the sign-in view.
    parts.settings = [](AppModel* app, MacRouter* router, QWidget* parent) -> QWidget* {
        // The callback is stored by the settings view and runs on a later click, so it follows the
        // router through a QPointer and does nothing once the router is gone.
        QPointer<MacRouter> target(router);
        std::function<void()> done = [target] {
            if (target)
                target->select(SidebarItem::of(SidebarItem::Kind::work));
        };
        return new SettingsView(app, router, done, defaultSettingsPages(app, router), parent);
    };
    parts.sidebar = [](AppModel* app, MacRouter* router, QWidget* parent) -> QWidget* {
        return new SidebarView(app, router, sidebarStores(), parent);
    };
    parts.settingsSidebar = [](AppModel* app, MacRouter* router, QWidget* parent) -> QWidget* {
        return new SettingsSidebarView(app, router, parent);
    };
    // The palette searches the current workspace; without one it offers the commands only.
    parts.palette = [](AppModel* app, MacRouter* router, QWidget* parent) -> QDialog* {
        // Looked up each time a palette is made, so one opened after a change of workspace
        // searches the new stores.
        const auto stores = app && app->services() ? app->services()->stores() : nullptr;
        auto* search = stores ? new StorePaletteSearch(stores->search()) : nullptr;
        auto* palette = new CommandPaletteView(app, router, search, parent);
        // The palette needs the search in its constructor but does not own it, so the search
        // starts without a parent and is adopted here. Without this step nothing would delete it
        // when the palette goes.
        if (search)
            search->setParent(palette);
        return palette;
    };
    // The new-issue composer of the current workspace, seeded by the router.
    parts.composer = [](AppModel* app, MacRouter* router, QWidget* parent) -> QDialog* {
        const auto stores = app && app->services() ? app->services()->stores() : nullptr;
        // Unlike the palette, the composer has no reduced form: without a workspace there is
        // nowhere to put an issue, and the router is needed for the seed title below. The caller
        // must be ready for a null dialog.
        if (!stores || !router)
            return nullptr;
        // The seed title is read once, at this moment, so it has to be in the router before the
        // composer is requested.
        return new ComposerView(app, router, stores, router->composerSeedTitle(), composerAssistant(app),
                                parent);
    };
    parts.gate = [](AppModel* app, MacRouter*, QWidget* parent) -> QWidget* {
        return new GatedView(app, parent);
    };
    parts.pageStack = [](AppModel* app, MacRouter* router, QWidget* parent) -> QWidget* {
        return new PageStackView(app, router, defaultDetailPages(app, router), parent);
    };
    parts.trailingPanel = [](AppModel* app, MacRouter* router, QWidget* parent) -> QWidget* {
        return new TrailingPanelView(app, router, defaultDetailPages(app, router), parent);
    };
    return parts;
}

} // namespace orvane
