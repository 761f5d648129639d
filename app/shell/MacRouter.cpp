/*
 * Holds one window's navigation state and turns sidebar choices, routes and commands into changes
 * of it. Public methods such as select(), push() and open() work through setters that compare
 * first, store the value, then emit the specific signal followed by changed(), so a listener reads
 * the new value and a repeated one stays silent. Leaving the settings and changing the settings
 * tab share one guard, which can refuse. The free functions map between sections, detail pages,
 * routes, tabs and keys.
 */
#include "app/shell/MacRouter.h"

#include "kit/workspace/WorkspaceStore.h"

#include "design/helpers/ExternalLink.h"
#include "kit/app/WebHandoff.h"

#include <QApplication>
#include <QDesktopServices>

namespace orvane {

// Drops the team id for sections that cannot have one, so that notes requested with a team equals
// plain notes in comparisons.
SidebarItem SidebarItem::of(Kind kind, std::optional<QString> teamId) {
    return {kind, isTeamKind(kind) ? std::move(teamId) : std::nullopt};
}

bool SidebarItem::isTeamKind(Kind kind) {
    return kind == Kind::issues || kind == Kind::projects || kind == Kind::cycles ||
           kind == Kind::initiatives;
}

// Only initiatives, companies and invoices depend on the workspace; a new section is listed until
// it gets a case here.
bool SidebarItem::shownFor(Kind kind, const WorkspaceStore* workspace) {
    if (!workspace)
        return true;
    switch (kind) {
    case Kind::initiatives:
        return workspace->showInitiatives();
    case Kind::companies:
        return workspace->tracksCompanies();
    case Kind::invoices:
        return workspace->canUseInvoices();
    default:
        return true;
    }
}

QString SidebarItem::title() const {
    switch (kind) {
    case Kind::work:
        return QStringLiteral("Focus");
    case Kind::inbox:
        return QStringLiteral("Inbox");
    case Kind::actions:
        return QStringLiteral("Actions");
    case Kind::issues:
        return QStringLiteral("Issues");
    case Kind::projects:
        return QStringLiteral("Projects");
    case Kind::cycles:
        return QStringLiteral("Cycles");
    case Kind::initiatives:
        return QStringLiteral("Initiatives");
    case Kind::notes:
        return QStringLiteral("Notes");
    case Kind::contacts:
        return QStringLiteral("Contacts");
    case Kind::companies:
        return QStringLiteral("Companies");
    case Kind::pipeline:
        return QStringLiteral("Pipeline");
    case Kind::invoices:
        return QStringLiteral("Invoices");
    case Kind::settings:
        return QStringLiteral("Settings");
    }
    // Reached only for a value outside the enum. With no default label, a compiler that checks
    // enum switches can point out a kind that lacks a title.
    return {};
}

// The inbox opens its records as triage pages, not as issues, and triageIssueId() relies on that.
// Focus, actions and settings have no record page to offer.
std::optional<ContentSelection> SidebarItem::selection(const QString& id) const {
    using C = ContentSelection::Kind;
    switch (kind) {
    case Kind::issues:
        return ContentSelection::of(C::issue, id);
    case Kind::projects:
        return ContentSelection::of(C::project, id);
    case Kind::cycles:
        return ContentSelection::of(C::cycle, id);
    case Kind::initiatives:
        return ContentSelection::of(C::initiative, id);
    case Kind::inbox:
        return ContentSelection::of(C::triage, id);
    case Kind::notes:
        return ContentSelection::of(C::note, id);
    case Kind::contacts:
        return ContentSelection::of(C::contact, id);
    case Kind::companies:
        return ContentSelection::of(C::company, id);
    case Kind::pipeline:
        return ContentSelection::of(C::deal, id);
    case Kind::invoices:
        return ContentSelection::of(C::invoice, id);
    case Kind::work:
    case Kind::actions:
    case Kind::settings:
        return std::nullopt;
    }
    return std::nullopt;
}

// Equal items must hash alike. For team sections the 0 or 1 marks whether a team is set, so "no
// team" and a given team feed different input to the hash.
size_t qHash(const SidebarItem& item, size_t seed) {
    if (!SidebarItem::isTeamKind(item.kind))
        return qHashMulti(seed, static_cast<int>(item.kind));
    if (!item.teamId)
        return qHashMulti(seed, static_cast<int>(item.kind), 0);
    return qHashMulti(seed, static_cast<int>(item.kind), 1, *item.teamId);
}

// Routes that name no record give nothing, which open() takes as no page to push. No route leads
// to a triage, notification or action page.
std::optional<ContentSelection> ContentSelection::fromRoute(const OrvaneRoute& route) {
    using R = OrvaneRoute::Kind;
    switch (route.kind()) {
    case R::issue:
        return of(Kind::issue, route.id());
    case R::project:
        return of(Kind::project, route.id());
    case R::cycle:
        return of(Kind::cycle, route.id());
    case R::initiative:
        return of(Kind::initiative, route.id());
    case R::note:
        return of(Kind::note, route.id());
    case R::contact:
        return of(Kind::contact, route.id());
    case R::company:
        return of(Kind::company, route.id());
    case R::deal:
        return of(Kind::deal, route.id());
    case R::invoice:
        return of(Kind::invoice, route.id());
    default:
        return std::nullopt;
    }
}

size_t qHash(const ContentSelection& selection, size_t seed) {
    return qHashMulti(seed, static_cast<int>(selection.kind), selection.id);
}

QString toWire(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("general");
    case SettingsTab::ai:
        return QStringLiteral("ai");
    case SettingsTab::agent:
        return QStringLiteral("agent");
    case SettingsTab::account:
        return QStringLiteral("account");
    case SettingsTab::advanced:
        return QStringLiteral("advanced");
    }
    return {};
}

// Searches by way of toWire(), so the names are spelled in one place. A new tab must also be in
// allSettingsTabs, or its name is not found here.
std::optional<SettingsTab> settingsTabFromWire(const QString& text) {
    for (SettingsTab tab : allSettingsTabs) {
        if (toWire(tab) == text)
            return tab;
    }
    return std::nullopt;
}

// Signed out, the agent and account tabs are left out.
QList<SettingsTab> availableSettingsTabs(bool signedIn) {
    if (signedIn)
        return QList<SettingsTab>(allSettingsTabs.begin(), allSettingsTabs.end());
    return {SettingsTab::general, SettingsTab::ai, SettingsTab::advanced};
}

// The groups together hold each of the five tabs once. Sign-in plays no part here;
// availableSettingsTabs() decides that.
QList<SettingsTab> tabsOf(SettingsSidebarGroup group) {
    switch (group) {
    case SettingsSidebarGroup::personal:
        return {SettingsTab::general, SettingsTab::account};
    case SettingsSidebarGroup::ai:
        return {SettingsTab::ai, SettingsTab::agent};
    case SettingsSidebarGroup::app:
        return {SettingsTab::advanced};
    }
    return {};
}

std::optional<PageKey> pageKeyFromKey(const QString& key) {
    if (key == u"t")
        return PageKey::todo;
    if (key == u"b")
        return PageKey::backlog;
    if (key == u"c")
        return PageKey::cancel;
    if (key == u"j")
        return PageKey::next;
    if (key == u"k")
        return PageKey::previous;
    return std::nullopt;
}

MacRouter::MacRouter(QObject* parent)
    : QObject(parent)
    , openExternal([](const QUrl& url) { ExternalLink::open(url, QApplication::activeWindow()); }) {}

// Doesn't ask the leave guard; select() does so before it calls this.
void MacRouter::setSidebar(const SidebarItem& item) {
    if (m_sidebar == item)
        return;
    m_sidebar = item;
    Q_EMIT sidebarChanged();
    Q_EMIT changed();
}

// Called only from select(), after settings has been turned aside, so this never holds the
// settings section. It has no signal of its own, just changed().
void MacRouter::setLastSection(const SidebarItem& item) {
    if (m_lastSection == item)
        return;
    m_lastSection = item;
    Q_EMIT changed();
}

void MacRouter::setPath(QList<ContentSelection> path) {
    if (m_path == path)
        return;
    m_path = std::move(path);
    Q_EMIT pathChanged();
    Q_EMIT changed();
}

// Replaces any earlier guard. The owner is held by QPointer, so once it is destroyed mayLeave() no
// longer calls the function, which may have captured it.
void MacRouter::setLeaveGuard(QObject* owner, std::function<bool()> mayLeave) {
    m_guardOwner = owner;
    m_mayLeave = std::move(mayLeave);
}

bool MacRouter::mayLeave() {
    if (!m_guardOwner || !m_mayLeave)
        return true;
    // A question already on screen answers every other way out with "stay".
    if (m_askingToLeave)
        return false;
    // Set around the call because the guard may show a question and run an event loop, during
    // which another navigation can come back in here.
    m_askingToLeave = true;
    const bool leave = m_mayLeave();
    m_askingToLeave = false;
    return leave;
}

void MacRouter::setSettingsTab(SettingsTab tab) {
    // The comparison comes first, so choosing the current tab again never raises the guard's
    // question.
    if (m_settingsTab == tab || !mayLeave())
        return;
    m_settingsTab = tab;
    Q_EMIT settingsTabChanged();
    Q_EMIT changed();
}

namespace {

// Serves the palette query as well as the flags. Stores before returning true, so the caller's
// signals go out with the new value in place.
template <class T>
bool assignFlag(T& field, T value) {
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

void MacRouter::setInspectorShown(bool value) {
    if (assignFlag(m_inspectorShown, value)) {
        Q_EMIT panelsChanged();
        Q_EMIT changed();
    }
}

void MacRouter::setAssistantShown(bool value) {
    if (assignFlag(m_assistantShown, value)) {
        Q_EMIT panelsChanged();
        Q_EMIT changed();
    }
}

void MacRouter::setPaletteShown(bool value) {
    if (assignFlag(m_paletteShown, value)) {
        Q_EMIT panelsChanged();
        Q_EMIT changed();
    }
}

void MacRouter::setPaletteQuery(QString value) {
    if (assignFlag(m_paletteQuery, std::move(value))) {
        Q_EMIT panelsChanged();
        Q_EMIT changed();
    }
}

void MacRouter::setComposerShown(bool value) {
    if (assignFlag(m_composerShown, value)) {
        Q_EMIT panelsChanged();
        Q_EMIT changed();
    }
}

void MacRouter::setComposerExtracting(bool value) {
    if (assignFlag(m_composerExtracting, value)) {
        Q_EMIT panelsChanged();
        Q_EMIT changed();
    }
}

// Has no equality check, since each bump is a new request to refresh.
void MacRouter::bumpRefreshToken() {
    ++m_refreshToken;
    Q_EMIT refreshTokenChanged();
    Q_EMIT changed();
}

// m_inspectorShown is only the wish; the panel appears when the assistant is closed and the top
// page is an issue or a project. With a project below a note, the note decides and the panel is
// hidden.
bool MacRouter::showsInspector() const {
    if (m_assistantShown || !m_inspectorShown || m_path.isEmpty())
        return false;
    const auto kind = m_path.last().kind;
    return kind == ContentSelection::Kind::issue || kind == ContentSelection::Kind::project;
}

// Holds only while the triage page is the sole page in the inbox; once another page is pushed on
// top, there is no triage issue.
std::optional<QString> MacRouter::triageIssueId() const {
    if (m_sidebar != SidebarItem::of(SidebarItem::Kind::inbox) || m_path.size() != 1 ||
        m_path.first().kind != ContentSelection::Kind::triage)
        return std::nullopt;
    return m_path.first().id;
}

void MacRouter::select(const SidebarItem& item) {
    // Going to the settings needs no guard and leaves m_lastSection alone, so the section shown
    // before is still known.
    if (item.kind == SidebarItem::Kind::settings) {
        showSettings();
        return;
    }
    // Asked before anything is changed, so a refusal leaves section, last section and path as they
    // were.
    if (m_sidebar.kind == SidebarItem::Kind::settings && !mayLeave())
        return;
    // The section changes before the path is emptied, so a sidebarChanged listener still sees the
    // old path.
    setSidebar(item);
    setLastSection(item);
    setPath({});
}

void MacRouter::showSettings() {
    setSidebar(SidebarItem::of(SidebarItem::Kind::settings));
    setPath({});
}

void MacRouter::push(const ContentSelection& selection) {
    // Only the top page is compared: opening the issue already shown does nothing, yet the same
    // issue may appear again further up, as in issue, project, issue.
    if (!m_path.isEmpty() && m_path.last() == selection)
        return;
    auto next = m_path;
    next.append(selection);
    setPath(std::move(next));
}

void MacRouter::pop() {
    if (m_path.isEmpty())
        return;
    auto next = m_path;
    next.removeLast();
    setPath(std::move(next));
}

// Makes one path change where pop() and push() would signal two. With pages A and B, replacing by
// C gives A, C; without a selection it acts as pop(), and on an empty path it simply appends.
void MacRouter::replaceTop(const std::optional<ContentSelection>& selection) {
    auto next = m_path;
    if (!next.isEmpty())
        next.removeLast();
    if (selection)
        next.append(*selection);
    setPath(std::move(next));
}

void MacRouter::openComposer(const std::optional<QString>& seedTitle) {
    if (seedTitle) {
        m_composerSeedTitle = seedTitle;
        // Rises even when the title is the same as before, so a second request with an equal title
        // can be told from the first.
        ++m_composerSeedSerial;
        Q_EMIT composerSeedChanged();
        // Without a new title, an open composer keeps its seed; only one that is closed loses the
        // leftover, and the serial stays as it is.
        Q_EMIT changed();
    } else if (!m_composerShown && m_composerSeedTitle) {
        // A seed left from an earlier request is dropped.
        m_composerSeedTitle.reset();
        Q_EMIT composerSeedChanged();
        Q_EMIT changed();
    }
    // Comes last, so the seed is settled by the time listeners hear that the composer is shown.
    setComposerShown(true);
}

void MacRouter::toggleInspector() {
    // With the assistant open, the inspector is hidden whatever its flag says, so the toggle
    // closes the assistant and turns the inspector on instead of flipping the flag.
    if (m_assistantShown) {
        setAssistantShown(false);
        setInspectorShown(true);
        return;
    }
    setInspectorShown(!m_inspectorShown);
}

// The settings tab, the inspector flag and the counters are left alone. The select() call still
// goes through the leave guard when the settings are open, while the steps after it run whatever
// the answer.
void MacRouter::reset() {
    select(SidebarItem::of(SidebarItem::Kind::work));
    setAssistantShown(false);
    setPaletteShown(false);
    setPaletteQuery(QString());
    setComposerShown(false);
    if (m_composerSeedTitle) {
        m_composerSeedTitle.reset();
        Q_EMIT composerSeedChanged();
        Q_EMIT changed();
    }
    setComposerExtracting(false);
}

void MacRouter::sendPageKey(PageKey key) {
    // The serial makes repeats distinct: pressing "j" twice gives next with 1, then next with 2,
    // which compare unequal.
    m_pageKey = PageKeyCommand{key, m_pageKey ? m_pageKey->serial + 1 : 1};
    Q_EMIT pageKeyChanged();
    Q_EMIT changed();
}

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

// The section open() switches to when a page can't be stacked on the current one.
SidebarItem homeSection(C kind) {
    switch (kind) {
    case C::issue:
        return SidebarItem::of(S::issues);
    case C::triage:
    case C::notification:
        return SidebarItem::of(S::inbox);
    case C::action:
        return SidebarItem::of(S::actions);
    case C::project:
        return SidebarItem::of(S::projects);
    case C::cycle:
        return SidebarItem::of(S::cycles);
    case C::initiative:
        return SidebarItem::of(S::initiatives);
    case C::note:
        return SidebarItem::of(S::notes);
    case C::contact:
        return SidebarItem::of(S::contacts);
    case C::company:
        return SidebarItem::of(S::companies);
    case C::deal:
        return SidebarItem::of(S::pipeline);
    case C::invoice:
        return SidebarItem::of(S::invoices);
    }
    return SidebarItem::of(S::work);
}

// Tells open() whether to keep the current stack. An issue may sit on projects, cycles or the
// inbox as well as on issues, so following one from a project keeps the way back; other pages stay
// only within their own section, and triage, notification and action pages start afresh.
bool staysOnPath(C kind, S current) {
    switch (kind) {
    case C::issue:
        return current == S::issues || current == S::projects || current == S::cycles || current == S::inbox;
    case C::triage:
    case C::notification:
    case C::action:
        return false;
    case C::project:
        return current == S::projects;
    case C::cycle:
        return current == S::cycles;
    case C::initiative:
        return current == S::initiatives;
    case C::note:
        return current == S::notes;
    case C::contact:
        return current == S::contacts;
    case C::company:
        return current == S::companies;
    case C::deal:
        return current == S::pipeline;
    case C::invoice:
        return current == S::invoices;
    }
    return false;
}

} // namespace

void MacRouter::open(const OrvaneRoute& route, const ServerEnvironment& environment) {
    using R = OrvaneRoute::Kind;
    switch (route.kind()) {
    case R::myWork:
        select(SidebarItem::of(S::work));
        return;
    case R::inbox:
        select(SidebarItem::of(S::inbox));
        return;
    case R::actions:
        select(SidebarItem::of(S::actions));
        return;
    case R::issues:
        select(SidebarItem::of(S::issues));
        return;
    case R::account:
        // The tab is set before the settings appear, so they open on the account tab directly. If
        // the guard refuses the tab change, the settings are still shown, on the tab they had.
        setSettingsTab(SettingsTab::account);
        showSettings();
        return;
    case R::search:
        // The query goes in before the palette is shown, so listeners find the text ready; a
        // search without one clears the old text.
        setPaletteQuery(route.query().value_or(QString()));
        setPaletteShown(true);
        return;
    case R::web:
        // An address that doesn't match the given server is dropped without a signal.
        if (linkMatchesServer(route.url(), environment) && openExternal)
            openExternal(route.url());
        return;
    default:
        break;
    }
    const auto selection = ContentSelection::fromRoute(route);
    if (!selection)
        return;
    // select() must run before push(), since it empties the path. A note opened from companies
    // gives notes with that one page; opened from notes with another note showing, it goes on top
    // of it.
    if (!staysOnPath(selection->kind, m_sidebar.kind))
        select(homeSection(selection->kind));
    push(*selection);
}

} // namespace orvane
