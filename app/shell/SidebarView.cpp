/*
 * Builds the main sidebar: section and team rows in a scrolling list under the workspace switcher,
 * with a symbols notice and the account footer below. rebuild() makes the rows anew from the
 * workspace, then updateSelection() and updateBadges() fill in what changes more often. A click on
 * a row only asks the router to select; highlight, open groups and team scope follow from the
 * router's sidebarChanged. The counts are read through the functions in m_access, and
 * watchStores() has to run again when the services change their stores, since its connections are
 * tied to particular store objects.
 */
#include "app/shell/SidebarView.h"

#include "app/shell/AccountFooterView.h"
#include "app/shell/AppModel.h"
#include "app/shell/SidebarRow.h"
#include "app/shell/WorkspaceSwitcherMenu.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/InboxStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

using Kind = SidebarItem::Kind;

// The clickable head of a team's group: a disclosure chevron and the team's label.
class TeamGroupButton : public QAbstractButton {
public:
    TeamGroupButton(const Team& team, bool expanded, QWidget* parent)
        : QAbstractButton(parent)
        , m_expanded(expanded) {
        setObjectName(QStringLiteral("TeamGroup:") + team.id);
        setToolTip(QStringLiteral("%1 (%2)").arg(team.name, team.key));
        setAccessibleName(team.name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setMinimumHeight(28);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        // Room for the disclosure chevron, then the label with its 4 points of leading padding.
        row->setContentsMargins(10 + 16 + 4, 0, 18, 0);
        row->addWidget(new TeamLabel(team, this));
    }
    // Only records and repaints. The click handler in rebuild() changes the view's set of open
    // teams, and updateSelection() passes the outcome back to here.
    void setExpanded(bool expanded) {
        m_expanded = expanded;
        update();
    }
    // The width comes from the inner layout. The height is pinned to 28, the least a SidebarRow
    // takes, and the Fixed policy makes the layout keep to it.
    QSize sizeHint() const override { return {QAbstractButton::sizeHint().width(), 28}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QString symbol = m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
        const QPixmap chevron =
            OrvaneSymbols::pixmap(symbol, 10, OrvaneColor::textTertiary(), devicePixelRatioF());
        // The chevron covers x = 14 to 24, inside the 30 pixels the layout leaves free on the
        // left; in a button 28 high it starts at y = 9.
        painter.drawPixmap(QPointF(14, (height() - 10) / 2.0), chevron);
    }

private:
    bool m_expanded;
};

// A kind that is not a team kind gives none even if its item carries an id, so such a section
// opens no team's group.
std::optional<QString> teamOf(const SidebarItem& item) {
    return SidebarItem::isTeamKind(item.kind) ? item.teamId : std::nullopt;
}

} // namespace

SidebarView::SidebarView(AppModel* app, MacRouter* router, StoreAccess access, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_access(std::move(access)) {
    setObjectName(QStringLiteral("SidebarView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take no keys (the Go menu's keys reach every section), so Tab passes the sidebar
    // by rather than framing it whole.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget(m_scroll);
    list->setObjectName(QStringLiteral("SidebarList"));
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setContentsMargins(0, 6, 0, 6);
    m_listLayout->setSpacing(0);
    m_switcher = new WorkspaceSwitcherMenu(app, router, list);
    m_listLayout->addWidget(m_switcher);
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll, 1);

    m_symbolsNotice = new TokenLabel(
        QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::textMuted(); }, this);
    m_symbolsNotice->setObjectName(QStringLiteral("SidebarSymbolsUnavailable"));
    m_symbolsNotice->setWordWrap(true);
    m_symbolsNotice->setContentsMargins(12, 6, 12, 6);
    m_symbolsNotice->hide();
    column->addWidget(m_symbolsNotice);
    // An empty reason means there is nothing to report, and the notice stays hidden.
    if (const QString missing = OrvaneSymbols::unavailableReason(); !missing.isEmpty())
        showSymbolsUnavailable(missing);

    m_footer = new AccountFooterView(app, router, this);
    column->addWidget(m_footer);

    if (m_router) {
        connect(m_router, &MacRouter::sidebarChanged, this, [this] {
            // Tells three moves apart: into settings, back out of them, and from section to
            // section; only the last applies a team scope. m_inSettings still holds the previous
            // state during the test, so it is updated afterwards. Going from settings to a team's
            // Issues leaves the scope alone, and the next change of section sets it.
            const bool settings = m_router->sidebar().kind == Kind::settings;
            if (settings) {
                // The settings sidebar takes this one's place; coming back is a fresh start,
                // with the groups collapsed and the section found there not applied again.
                m_expandedTeams.clear();
            } else if (!m_inSettings) {
                applyTeamScope(m_router->sidebar());
            }
            m_inSettings = settings;
            updateSelection();
        });
        // Taken from the router at the start, so a view made while settings are shown treats the
        // first move out of them as a return.
        m_inSettings = m_router->sidebar().kind == Kind::settings;
    }
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        WorkspaceStore* workspace = services->workspace();
        // Which rows exist, the pipeline's title and the list of teams come from the workspace, so
        // these signals need a full rebuild; a change of stores affects only the counts.
        connect(workspace, &WorkspaceStore::metaChanged, this, &SidebarView::rebuild);
        connect(workspace, &WorkspaceStore::currentIdChanged, this, &SidebarView::rebuild);
        connect(workspace, &WorkspaceStore::showInitiativesChanged, this, &SidebarView::rebuild);
        connect(services, &AppServices::storesChanged, this, [this] {
            // The new stores may already hold their counts, and then no signal would announce
            // them, so the badges are read right after connecting.
            watchStores();
            updateBadges();
        });
    }
    // Both calls also work without an app or services: nothing is watched, the pipeline row reads
    // "Deals" and no team groups appear.
    watchStores();
    rebuild();
}

// Besides the widget, each row leaves an entry in m_rows with the item it stands for; selection,
// badges and row() find it through that entry.
SidebarRow* SidebarView::addRow(QVBoxLayout* layout, QWidget* parent, const QString& title,
                                const QString& symbol, const SidebarItem& item,
                                std::optional<QString> groupId) {
    auto* row = new SidebarRow(title, symbol, std::nullopt, false, parent);
    // Callers pass temporary items, so the handler needs its own copy.
    connect(row, &QAbstractButton::clicked, this, [this, item] { select(item); });
    layout->addWidget(row);
    m_rows.append({item, row, std::move(groupId)});
    return row;
}

void SidebarView::showSymbolsUnavailable(const QString& reason) {
    m_symbolsNotice->setText(QStringLiteral("Symbols cannot be shown: %1.").arg(reason));
    m_symbolsNotice->show();
}

void SidebarView::rebuild() {
    // The old rows go as a whole; a click that is still being handled keeps its row alive.
    if (QWidget* old = m_scroll->widget()->findChild<QWidget*>(QStringLiteral("SidebarSections"),
                                                               Qt::FindDirectChildrenOnly)) {
        old->hide();
        // deleteLater() keeps the old widget alive until control returns to the event loop.
        // Without losing its name it could be found by a second rebuild() before then, in place of
        // the newer one.
        old->setObjectName(QString());
        m_listLayout->removeWidget(old);
        old->deleteLater();
    }
    // These entries still refer to the old rows and headers, so they have to go before addRow()
    // fills the lists again; otherwise row() could return a row that is about to be deleted.
    m_rows.clear();
    m_groups.clear();

    auto* sections = new QWidget(m_scroll->widget());
    sections->setObjectName(QStringLiteral("SidebarSections"));
    auto* layout = new QVBoxLayout(sections);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    WorkspaceStore* workspace = m_app && m_app->services() ? m_app->services()->workspace() : nullptr;
    // Asked once and used twice, for the workspace-wide row and within each team's group, so the
    // two cannot disagree within one build.
    const bool showInitiatives = SidebarItem::shownFor(Kind::initiatives, workspace);
    const bool tracksCompanies = SidebarItem::shownFor(Kind::companies, workspace);
    const bool canUseInvoices = SidebarItem::shownFor(Kind::invoices, workspace);
    const QString pipelineTitle =
        workspace ? workspace->pipelineNoun().pluralTitle() : QStringLiteral("Deals");

    addRow(layout, sections, QStringLiteral("Focus"), QStringLiteral("scope"), SidebarItem::of(Kind::work));
    addRow(layout, sections, QStringLiteral("Inbox"), QStringLiteral("tray"), SidebarItem::of(Kind::inbox));
    addRow(layout, sections, QStringLiteral("Issues"), QStringLiteral("circle.dashed"),
           SidebarItem::of(Kind::issues));
    addRow(layout, sections, QStringLiteral("Cycles"), QStringLiteral("arrow.triangle.2.circlepath"),
           SidebarItem::of(Kind::cycles));
    addRow(layout, sections, QStringLiteral("Projects"), QStringLiteral("folder"),
           SidebarItem::of(Kind::projects));
    if (showInitiatives)
        addRow(layout, sections, QStringLiteral("Initiatives"), QStringLiteral("flag"),
               SidebarItem::of(Kind::initiatives));
    addRow(layout, sections, QStringLiteral("Notes"), QStringLiteral("note.text"),
           SidebarItem::of(Kind::notes));

    layout->addWidget(new SidebarHeading(QStringLiteral("Clients"), sections));
    addRow(layout, sections, QStringLiteral("Actions"), QStringLiteral("clock.arrow.circlepath"),
           SidebarItem::of(Kind::actions));
    if (tracksCompanies)
        addRow(layout, sections, QStringLiteral("Companies"), QStringLiteral("building.2"),
               SidebarItem::of(Kind::companies));
    addRow(layout, sections, QStringLiteral("Contacts"), QStringLiteral("person"),
           SidebarItem::of(Kind::contacts));
    addRow(layout, sections, pipelineTitle, QStringLiteral("chart.bar.xaxis"),
           SidebarItem::of(Kind::pipeline));
    if (canUseInvoices)
        addRow(layout, sections, QStringLiteral("Invoices"), QStringLiteral("doc.text"),
               SidebarItem::of(Kind::invoices));

    const QList<Team> teams = workspace ? workspace->lookup().teams() : QList<Team>{};
    // Without teams the heading is left out as well, rather than standing over an empty group.
    if (!teams.isEmpty()) {
        layout->addWidget(new SidebarHeading(QStringLiteral("Teams"), sections));
        for (const Team& team : teams) {
            auto* header = new TeamGroupButton(team, isTeamExpanded(team.id), sections);
            layout->addWidget(header);
            // A team's rows share one body widget, so folding the group means hiding a single
            // widget.
            auto* body = new QWidget(sections);
            body->setObjectName(QStringLiteral("TeamRows:") + team.id);
            auto* bodyLayout = new QVBoxLayout(body);
            bodyLayout->setContentsMargins(0, 0, 0, 0);
            bodyLayout->setSpacing(0);
            const auto rowOf = [&](const QString& title, const QString& symbol, Kind kind) {
                // The team id is passed twice: in the item, where it sets this row apart from the
                // workspace-wide one of the same kind, and as the group the entry belongs to.
                SidebarRow* row =
                    addRow(bodyLayout, body, title, symbol, SidebarItem::of(kind, team.id), team.id);
                // Moves the row's content from 18 to 34, which marks it as belonging to the team
                // above.
                row->setLeadingPadding(16);
            };
            rowOf(QStringLiteral("Issues"), QStringLiteral("circle.dashed"), Kind::issues);
            rowOf(QStringLiteral("Cycles"), QStringLiteral("arrow.triangle.2.circlepath"), Kind::cycles);
            rowOf(QStringLiteral("Projects"), QStringLiteral("folder"), Kind::projects);
            if (showInitiatives)
                rowOf(QStringLiteral("Initiatives"), QStringLiteral("flag"), Kind::initiatives);
            layout->addWidget(body);
            // The state is looked up at the time of the click, not captured, because the group may
            // have opened or closed through a change of selection since the rows were built.
            connect(header, &QAbstractButton::clicked, this,
                    [this, id = team.id] { setTeamExpanded(id, !isTeamExpanded(id)); });
            m_groups.append({team.id, header, body});
        }
    }
    // Before the stretch, under the switcher.
    m_listLayout->insertWidget(1, sections);
    // New rows start unselected and without counts, and new bodies are not folded yet, so both
    // passes have to follow each build.
    updateSelection();
    updateBadges();
}

// Brings rows and groups in line with the router; without one, the Focus row counts as selected.
// Running over all rows is cheap, because setSelected() returns at once where nothing changed, so
// just the rows that lose or gain the selection repaint.
void SidebarView::updateSelection() {
    const SidebarItem selected = m_router ? m_router->sidebar() : SidebarItem::of(Kind::work);
    for (const RowEntry& entry : std::as_const(m_rows)) {
        if (entry.row)
            entry.row->setSelected(entry.item == selected);
    }
    for (const GroupEntry& group : std::as_const(m_groups)) {
        const bool expanded = isTeamExpanded(group.teamId);
        if (group.body)
            group.body->setVisible(expanded);
        // rebuild() puts nothing but TeamGroupButton headers in this list. The class has no
        // Q_OBJECT for qobject_cast to go by, hence the static cast, which leaves a null pointer
        // null.
        if (auto* header = static_cast<TeamGroupButton*>(group.header.data()))
            header->setExpanded(expanded);
    }
}

void SidebarView::updateBadges() {
    WorkspaceStores* stores = m_app && m_app->services() ? m_app->services()->stores().get() : nullptr;
    // Yields none when there are no stores or the read function was not supplied. That clears the
    // badge, so a count from earlier stores does not linger.
    const auto count = [&](const std::function<std::optional<qint64>(WorkspaceStores&)>& read) {
        return stores && read ? read(*stores) : std::nullopt;
    };
    const std::optional<qint64> inbox = count(m_access.inboxBadge);
    const std::optional<qint64> actions = count(m_access.actionsBadge);
    for (const RowEntry& entry : std::as_const(m_rows)) {
        if (!entry.row)
            continue;
        if (entry.item.kind == Kind::inbox)
            entry.row->setBadge(inbox);
        else if (entry.item.kind == Kind::actions)
            entry.row->setBadge(actions);
    }
}

// Without stores, or without a function to ask, there is nothing to wait for and the answer is
// true.
bool SidebarView::badgesSettled() const {
    WorkspaceStores* stores = m_app && m_app->services() ? m_app->services()->stores().get() : nullptr;
    return !stores || !m_access.badgesSettled || m_access.badgesSettled(*stores);
}

void SidebarView::watchStores() {
    // If the services report a change while the stores are still the same objects, connecting
    // again without this would run updateBadges() twice for one signal.
    for (const QMetaObject::Connection& connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    WorkspaceStores* stores = m_app && m_app->services() ? m_app->services()->stores().get() : nullptr;
    // The list of connections is already empty at this point, so the next call starts clean once
    // stores exist.
    if (!stores)
        return;
    // The Inbox count follows the store's changes; the Actions count its list and waiting count.
    m_storeConnections.append(
        connect(stores->inbox(), &InboxStore::changed, this, &SidebarView::updateBadges));
    m_storeConnections.append(
        connect(stores->actions(), &ActionsStore::listChanged, this, &SidebarView::updateBadges));
    m_storeConnections.append(
        connect(stores->actions(), &ActionsStore::waitingCountChanged, this, &SidebarView::updateBadges));
}

void SidebarView::select(const SidebarItem& item) {
    if (m_router)
        m_router->select(item);
}

// A section that is not a team kind leaves the scope as it was. For a team kind the workspace gets
// the team found by the lookup and the issue store gets its key; when no team is found, both are
// handed none.
void SidebarView::applyTeamScope(const SidebarItem& item) {
    if (!SidebarItem::isTeamKind(item.kind) || !m_app || !m_app->services())
        return;
    AppServices* services = m_app->services();
    const std::optional<Team> team = services->workspace()->lookup().team(item.teamId);
    services->workspace()->setTeamScope(team);
    if (WorkspaceStores* stores = services->stores().get(); stores && m_access.setIssueTeamKey)
        m_access.setIssueTeamKey(*stores, team ? std::optional<QString>(team->key) : std::nullopt);
}

// A group is open when the person opened it or when the section shown belongs to it. The second
// case is not written to m_expandedTeams, so a group opened by the selection alone folds again
// once the selection moves elsewhere.
bool SidebarView::isTeamExpanded(const QString& teamId) const {
    if (m_expandedTeams.contains(teamId))
        return true;
    // An empty optional never equals an id, so a section outside the teams opens no group.
    return m_router && teamOf(m_router->sidebar()) == teamId;
}

void SidebarView::setTeamExpanded(const QString& teamId, bool expanded) {
    if (expanded)
        m_expandedTeams.insert(teamId);
    else
        m_expandedTeams.remove(teamId);
    // Showing or hiding the body and turning the chevron happen there, from the set just changed.
    updateSelection();
}

// Null when the section has no row at present, such as Initiatives in a workspace that does not
// show them. The pointer is good only until the next rebuild(), so look the row up again instead
// of keeping it.
SidebarRow* SidebarView::row(const SidebarItem& item) const {
    for (const RowEntry& entry : m_rows) {
        if (entry.item == item)
            return entry.row;
    }
    return nullptr;
}

// The order is that of the addRow() calls, from top to bottom, and rows in folded groups are
// included.
QList<SidebarRow*> SidebarView::rows() const {
    QList<SidebarRow*> result;
    for (const RowEntry& entry : m_rows) {
        if (entry.row)
            result.append(entry.row);
    }
    return result;
}

} // namespace orvane
