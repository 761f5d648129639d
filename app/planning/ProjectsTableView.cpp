/*
 * Shows the project store's list as a sortable table page. Projects, companies and workspace users
 * are flattened into ProjectTableRow values in m_rows, and the column closures read that list by
 * index whenever the table asks for a cell or sort key. Signals from the stores and the router run
 * the sync methods, several of which compare with what is shown before replacing rows, footer,
 * picker or empty state. The sidebar's team filters rows here, while the chosen view is kept by
 * the store. Loading runs in coroutines that hold the stores through QPointer.
 */
#include "app/planning/ProjectsTableView.h"

#include "app/pages/TablePageParts.h"
#include "app/planning/PlanningText.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Known statuses rank by their enum value, so reordering the enumerators reorders the table. A
// status that is not known gets the fixed rank 5.
int statusRankOf(const ProjectStatus& status) {
    return status.isKnown() ? int(status.kind()) : 5;
}

QString healthText(OrvaneHealth health) {
    switch (health) {
    case OrvaneHealth::on_track:
        return u"On track"_s;
    case OrvaneHealth::at_risk:
        return u"At risk"_s;
    case OrvaneHealth::off_track:
        return u"Off track"_s;
    case OrvaneHealth::unknown:
        // The switch has no default, so a compiler can warn when an enumerator is added; this case
        // leaves it for the text below.
        break;
    }
    return u"Unknown"_s;
}

// Projects come first, and companies are fetched only if none are held yet. The clients pointer is
// tested after the first wait, so a store destroyed meanwhile is skipped. An exception from the
// project load ends the coroutine before the companies are asked for.
QCoro::Task<void> loadProjects(QPointer<ProjectStore> store, QPointer<ClientsStore> clients,
                               bool tracksCompanies) {
    if (store)
        co_await store->restoreAndRefresh();
    // The client column names the projects' companies.
    if (clients && tracksCompanies && clients->companies().isEmpty())
        co_await clients->restoreAndRefresh();
}

QCoro::Task<void> refreshProjects(QPointer<ProjectStore> store) {
    if (store)
        co_await store->refresh();
}

QCoro::Task<void> loadMoreProjects(QPointer<ProjectStore> store) {
    if (store)
        co_await store->loadMore();
}

} // namespace

QList<ProjectTableRow> ProjectTableRow::rows(const QList<Project>& projects, const QList<Company>& companies,
                                             const std::optional<QString>& teamId,
                                             const WorkspaceLookup& lookup, const QTimeZone& zone) {
    // Stands in for a missing target date when sorting. Being later than real dates, it puts
    // undated projects last in ascending order and first in descending order.
    const QDateTime undated = QDateTime(QDate(9999, 12, 31), QTime(0, 0), QTimeZone::utc());
    QList<ProjectTableRow> result;
    result.reserve(projects.size());
    for (const Project& project : projects) {
        // Without a team id every project passes; with one, only that team's projects do.
        if (teamId && project.teamId != teamId)
            continue;
        ProjectTableRow row;
        row.id = project.id;
        row.name = project.name;
        // A company that is not in the list leaves clientName empty, which the table shows just
        // like a project without a client. Once companies arrive, companiesChanged builds the rows
        // again and the name appears.
        if (project.companyId) {
            for (const Company& company : companies) {
                if (company.id == *project.companyId) {
                    row.clientName = company.name;
                    break;
                }
            }
        }
        row.statusLabel = project.status.title();
        row.statusRank = statusRankOf(project.status);
        row.health = orvaneHealthFromWire(project.health.wireValue());
        row.healthRank = int(row.health);
        row.priority = orvane::priorityRank(project.priority);
        row.priorityRank = int(row.priority);
        if (const auto lead = lookup.user(project.leadId)) {
            // A lead without a name is shown by email. The email is also kept separately because
            // the avatar is painted from both. If the lookup finds no user, both stay unset and
            // the cell shows a dash.
            row.leadName = lead->name.value_or(lead->email);
            row.leadEmail = lead->email;
        }
        row.targetDate = project.targetDate;
        row.targetSort = project.targetDate ? project.targetDate->date(zone) : undated;
        row.updatedAt = project.updatedAt;
        result.append(row);
    }
    // Orders by status, then by latest update. With ranks and times 1 at 9:00, 1 at 10:00 and 0 at
    // 8:00, the result is 0 at 8:00, 1 at 10:00, 1 at 9:00. Rows equal in both keep the store's
    // order.
    std::stable_sort(result.begin(), result.end(), [](const ProjectTableRow& a, const ProjectTableRow& b) {
        if (a.statusRank != b.statusRank)
            return a.statusRank < b.statusRank;
        return a.updatedAt > b.updatedAt;
    });
    return result;
}

ProjectsTableView::ProjectsTableView(AppModel* app, MacRouter* router,
                                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores)) {
    setObjectName(u"ProjectsTableView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    ProjectStore* projects = m_stores->projects();

    m_controls = new QWidget;
    auto* controlRow = new QHBoxLayout(m_controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    m_head = new PageHead(u"Projects"_s, std::nullopt, u"0 projects"_s, {}, {m_controls});
    // Needs m_controls and its layout, which receive the picker. The head's "0 projects" is
    // replaced when syncSource() runs further down.
    syncPicker();

    m_table = new PageTable;
    // A narrow window leaves columns out: the head names them, and hovering a row tells them.
    showHiddenColumns(m_table, m_head);
    m_table->setRowHeight(36);
    // What the page fills itself with shows under the rows: their cells are kept as pictures
    // drawn on it.
    m_table->rows()->setBackdrop([] { return OrvaneColor::windowBackground(); });
    // The load view is given the table, so the page's layout takes the load view and not the table
    // itself.
    m_loadView = new LoadStateView(
        u"Loading projects…"_s, [store = QPointer<ProjectStore>(projects)] { refreshProjects(store); },
        m_table);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    auto open = [this](const QString& id) {
        if (m_router)
            m_router->push(ContentSelection::of(ContentSelection::Kind::project, id));
    };
    m_table->setOpen(openAs<QString>(open));
    // The action can be triggered after this function has returned, so it holds copies of the id
    // and of open. With the menu as context, the connection ends when the menu is destroyed.
    m_table->setMenu([open](const QVariant& id, QMenu* menu) {
        const QString projectId = id.toString();
        QObject::connect(menu->addAction(u"Open"_s), &QAction::triggered, menu,
                         [open, projectId] { open(projectId); });
    });

    connect(projects, &ProjectStore::changed, this, [this] {
        syncSource();
        syncPicker();
        syncLoad();
    });
    // Companies affect only the client names in the rows, so rebuilding the rows is enough.
    connect(m_stores->clients(), &ClientsStore::companiesChanged, this, &ProjectsTableView::syncSource);
    if (WorkspaceStore* workspace = m_stores->workspace()) {
        connect(workspace, &WorkspaceStore::metaChanged, this, [this] {
            // Columns go first, since the workspace decides whether there is a client column; the
            // rows, views and team name that follow depend on it too.
            rebuildColumns();
            syncSource();
            syncPicker();
            syncDetail();
        });
        connect(workspace, &WorkspaceStore::teamScopeChanged, this, &ProjectsTableView::syncPicker);
    }
    if (m_router)
        connect(m_router, &MacRouter::sidebarChanged, this, [this] {
            // teamId() reads the sidebar, so a new selection can change both which rows pass and
            // the team named in the head.
            syncSource();
            syncDetail();
        });
    rebuildColumns();
    syncSource();
    syncLoad();
    syncDetail();

    // Set up last, when the table, its columns and the connections are in place to show what
    // arrives. Whether companies are tracked is read as each load starts, and a missing workspace
    // counts as tracking them.
    m_loads = TablePage::routedSectionLoad(
        this,
        [this, store = QPointer<ProjectStore>(projects)](CancellationToken) {
            return loadProjects(store, m_stores->clients(),
                                !m_stores->workspace() || m_stores->workspace()->tracksCompanies());
        },
        m_router);
}

std::optional<QString> ProjectsTableView::teamId() const {
    // The sidebar's team counts only when the selected item is of a team kind; otherwise the page
    // covers all teams.
    if (m_router && SidebarItem::isTeamKind(m_router->sidebar().kind))
        return m_router->sidebar().teamId;
    return std::nullopt;
}

void ProjectsTableView::rebuildColumns() {
    const bool client = !m_stores->workspace() || m_stores->workspace()->tracksCompanies();
    // This flag is all that the set of columns depends on, so a workspace change that leaves it
    // alone keeps the present columns.
    if (m_clientColumn == client)
        return;
    m_clientColumn = client;
    QList<PageColumn> columns;
    {
        PageColumn column;
        column.title = u"Name"_s;
        column.width = PageColumnWidth::flex(200, 3);
        column.namesRow = true;
        // The closures in these columns capture the view and take an index into m_rows, not a copy
        // of a row. They therefore stay valid when m_rows is replaced, as long as the table's row
        // count is brought into line with it.
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].name); };
        column.cell = [this](int i) {
            PageCell cell;
            cell.text = m_rows[i].name;
            cell.color = OrvaneColor::textPrimary();
            cell.symbol = u"folder"_s;
            cell.symbolColor = OrvaneColor::textTertiary();
            return cell;
        };
        columns.append(column);
    }
    if (client) {
        PageColumn column;
        column.title = u"Client"_s;
        column.width = PageColumnWidth::flex(100, 1.2);
        // Whose project it is: in a narrow window the client and the lead stay after the figures.
        column.keptLongest = true;
        // Projects without a client sort by the empty text, not by the "No client" label in the
        // cell.
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].clientName); };
        column.cell = [this](int i) {
            PageCell cell;
            const bool none = m_rows[i].clientName.isEmpty();
            cell.text = none ? u"No client"_s : m_rows[i].clientName;
            cell.color = none ? OrvaneColor::textTertiary() : OrvaneColor::textSecondary();
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Status"_s;
        column.width = PageColumnWidth::fixed(90);
        // Sorts by rank, so the order follows the statuses' sequence and not the alphabet.
        column.sortKey = [this](int i) { return PageSortKey::number(m_rows[i].statusRank); };
        column.cell = [this](int i) {
            PageCell cell;
            cell.text = m_rows[i].statusLabel;
            cell.color = OrvaneColor::textBody();
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Health"_s;
        column.width = PageColumnWidth::fixed(100);
        column.sortKey = [this](int i) { return PageSortKey::number(m_rows[i].healthRank); };
        column.cell = [this](int i) {
            PageCell cell;
            const OrvaneHealth health = m_rows[i].health;
            cell.accessibleText = healthText(health);
            // The 14 is the 8 pixel dot plus a gap of 6, and must match the offset at which the
            // text is drawn below.
            cell.contentWidth = 14 + PageCell::textWidth(OrvaneFont::callout(), cell.accessibleText);
            // The key has to cover everything the picture depends on. Rows with the same health
            // look alike, so the health value and the font are enough and they can share one
            // picture.
            cell.kept =
                PageCell::keyOf(u"projects.health"_s, QString(), OrvaneFont::callout(), quint64(health));
            cell.paint = [health](QPainter& painter, const QRect& rect) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(healthColor(health));
                // QRect::center() gives a whole pixel, whose middle lies half a pixel further on,
                // hence 3.5 and not 4. With a centre of 17 the dot runs from 13.5 to 21.5, around
                // 17.5. The 7.5 and 9.5 in the glyph and avatar cells follow the same rule.
                painter.drawEllipse(QRectF(rect.left(), rect.center().y() - 3.5, 8, 8));
                drawElidedLine(painter, rect.adjusted(14, 0, 0, 0), healthText(health), OrvaneFont::callout(),
                               OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Priority"_s;
        column.width = PageColumnWidth::fixed(56);
        column.sortKey = [this](int i) { return PageSortKey::number(m_rows[i].priorityRank); };
        column.cell = [this](int i) {
            PageCell cell;
            const OrvanePriority priority = m_rows[i].priority;
            // The cell draws only a glyph, so the priority's name is given as a tooltip and as
            // accessible text.
            cell.toolTip = priorityLabel(priority);
            cell.accessibleText = cell.toolTip;
            cell.contentWidth = 16;
            cell.kept = PageCell::keyOf(u"projects.priority"_s, QString(), QFont(), quint64(priority));
            cell.paint = [priority](QPainter& painter, const QRect& rect) {
                PriorityGlyph::paint(painter, QRectF(rect.left(), rect.center().y() - 7.5, 16, 16), priority);
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Lead"_s;
        column.width = PageColumnWidth::flex(100, 1);
        column.keptLongest = true;
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].leadName.value_or(QString())); };
        column.cell = [this](int i) {
            PageCell cell;
            const auto name = m_rows[i].leadName;
            const auto email = m_rows[i].leadEmail;
            cell.accessibleText = name.value_or(u"—"_s);
            // The 26 is the 20 pixel avatar plus a gap of 6. Without a lead only the dash is
            // drawn, from the left edge.
            cell.contentWidth =
                (name ? 26 : 0) + PageCell::textWidth(OrvaneFont::callout(), cell.accessibleText);
            // The prefixes keep a missing value apart from a real one: a lead named "-" gives
            // "n-", no lead gives "-". Ada without an email becomes "nAda", a line break and "-".
            // The email belongs in the key because the avatar is painted from it.
            cell.kept =
                PageCell::keyOf(u"projects.lead"_s,
                                (name ? u"n"_s + *name : u"-"_s) + u'\n' + (email ? u"e"_s + *email : u"-"_s),
                                OrvaneFont::callout());
            cell.paint = [name, email](QPainter& painter, const QRect& rect) {
                if (!name) {
                    drawElidedLine(painter, rect, u"—"_s, OrvaneFont::callout(), OrvaneColor::textTertiary());
                    return;
                }
                AvatarView::paint(painter, QRectF(rect.left(), rect.center().y() - 9.5, 20, 20), name, email);
                drawElidedLine(painter, rect.adjusted(26, 0, 0, 0), *name, OrvaneFont::callout(),
                               OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Target date"_s;
        column.width = PageColumnWidth::fixed(86);
        // Uses targetSort, which is filled for undated rows too, so the key needs no check for a
        // missing date.
        column.sortKey = [this](int i) {
            return PageSortKey::number(m_rows[i].targetSort.toMSecsSinceEpoch());
        };
        column.cell = [this](int i) {
            PageCell cell;
            cell.text = m_rows[i].targetDate ? RelativeDate::dueDay(*m_rows[i].targetDate, QLocale(), m_zone)
                                             : u"—"_s;
            cell.color = OrvaneColor::textSecondary();
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Updated"_s;
        column.width = PageColumnWidth::fixed(64);
        column.sortKey = [this](int i) {
            return PageSortKey::number(m_rows[i].updatedAt.toMSecsSinceEpoch());
        };
        column.cell = [this](int i) {
            PageCell cell;
            // The text is worked out against the current time whenever the cell is asked for.
            // Since it is part of the key, a text that has moved on gets a new picture instead of
            // the old one.
            const QString text = RelativeDate::shortText(m_rows[i].updatedAt, QDateTime::currentDateTimeUtc(),
                                                         QLocale(), m_zone);
            cell.accessibleText = text;
            cell.contentWidth =
                PageCell::textWidth(OrvaneFont::monospaced(OrvaneFont::Style::subheadline), text);
            cell.kept = PageCell::keyOf(u"projects.updated"_s, text,
                                        OrvaneFont::monospaced(OrvaneFont::Style::subheadline));
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                               OrvaneColor::textTertiary());
            };
            return cell;
        };
        columns.append(column);
    }
    m_table->setColumns(columns);
}

QStringList ProjectsTableView::columnTitles() const {
    QStringList titles;
    for (const PageColumn& column : m_table->columns())
        titles.append(column.title);
    return titles;
}

void ProjectsTableView::syncSource() {
    ProjectStore* projects = m_stores->projects();
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    QList<ProjectTableRow> rows = ProjectTableRow::rows(
        projects->projects(), m_stores->clients()->companies(), teamId(), lookup, m_zone);
    // Equal rows leave the table untouched. The count is compared as well, so a table that does
    // not yet match m_rows is still filled. m_rows must be replaced before setRows(), whose
    // closure reads the ids from it.
    if (rows != m_rows || m_table->rowCount() != rows.size()) {
        m_rows = std::move(rows);
        m_table->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
    }
    m_head->setCount(countText());
    // m_loadMore doubles as the sign that a footer is shown, so the footer is built or removed
    // only when hasMore() flips.
    if (projects->hasMore() != bool(m_loadMore)) {
        QWidget* footer = nullptr;
        if (projects->hasMore()) {
            footer = new QWidget;
            auto* footerRow = new QHBoxLayout(footer);
            footerRow->setContentsMargins(28, 10, 28, 10);
            m_loadMore = new QPushButton(u"Load more projects"_s, footer);
            m_loadMore->setFont(OrvaneFont::subheadline());
            connect(m_loadMore, &QPushButton::clicked, this,
                    [store = QPointer<ProjectStore>(projects)] { loadMoreProjects(store); });
            footerRow->addWidget(m_loadMore);
            footerRow->addStretch(1);
        }
        // Fetched before setFooterView() replaces it. Deletion is deferred because this method may
        // be running inside the click of the button that the old footer contains.
        QWidget* old = m_table->footerView();
        if (!footer)
            m_loadMore = nullptr;
        m_table->setFooterView(footer);
        if (old)
            old->deleteLater();
    }

    // There is a key only once the load has data, so the page does not claim to be empty before
    // that. Afterwards it is the view's number: going from view 1 to view 2 changes "1" to "2" and
    // brings that view's texts.
    std::optional<QString> key;
    if (projects->load().hasData)
        key = QString::number(int(projects->view()));
    if (key != m_emptyKey) {
        m_emptyKey = key;
        QWidget* next = nullptr;
        if (key) {
            const auto [title, message] = projectsEmptyTexts(projects->view());
            next = new PageEmptyState(u"folder"_s, title, message);
            next->setObjectName(u"ProjectsEmptyState"_s);
        }
        TablePage::replaceEmptyView(m_table, m_empty, next);
    }
}

QString ProjectsTableView::countText() const {
    // Counts the rows shown, after the team filter and only as far as loaded. With 12 projects in
    // the store and 3 in the team, the count is 3.
    return countedNoun(m_rows.size(), u"project"_s, u"projects"_s);
}

void ProjectsTableView::syncPicker() {
    ProjectStore* projects = m_stores->projects();
    const QList<ProjectView> views = projects->availableViews();
    QList<PageViewPicker::Option> options;
    for (ProjectView view : views)
        options.append({QVariant::fromValue(int(view)), orvane::title(view)});
    const QVariant current = QVariant::fromValue(int(projects->view()));
    // The picker carries the views it was built from as a property. Comparing sizes first keeps
    // shown[i] within range in the loop, and order matters as well as content.
    if (m_picker && m_picker->property("views").value<QList<int>>().size() == views.size()) {
        bool same = true;
        const QList<int> shown = m_picker->property("views").value<QList<int>>();
        for (qsizetype i = 0; i < views.size() && same; ++i)
            same = shown[i] == int(views[i]);
        if (same) {
            // With the same views only the selection is updated, so the widget is not replaced
            // while someone may be using it.
            m_picker->setSelection(current);
            return;
        }
    }
    auto* picker = new PageViewPicker(options, current);
    QList<int> raw;
    for (ProjectView view : views)
        raw.append(int(view));
    picker->setProperty("views", QVariant::fromValue(raw));
    // A choice goes straight to the store, and the page keeps no view of its own; the picker reads
    // its selection from there.
    connect(picker, &PageViewPicker::selectionChanged, this,
            [this](const QVariant& value) { m_stores->projects()->setView(ProjectView(value.toInt())); });
    if (m_picker) {
        // The old widget's layout item comes back to us to delete.
        delete m_controls->layout()->replaceWidget(m_picker, picker);
        // Deferred because the switch can be started by this picker's own selectionChanged, which
        // would still be running in it.
        m_picker->deleteLater();
    } else {
        m_controls->layout()->addWidget(picker);
    }
    m_picker = picker;
}

void ProjectsTableView::syncLoad() {
    m_loadView->setLoad(m_stores->projects()->load().forView());
}

void ProjectsTableView::syncDetail() {
    // Stays empty without a workspace, without a team in the sidebar or when the lookup does not
    // find it, and setting it then clears an earlier team's name from the head.
    std::optional<QString> detail;
    if (m_stores->workspace()) {
        if (const auto team = m_stores->workspace()->lookup().team(teamId()))
            detail = team->name;
    }
    m_head->setDetail(detail);
}

} // namespace orvane
