/*
 * Fills the shared client list page with companies: one row per visible company, with its count of
 * open deals. Store signals lead to syncSource, which compares the companies and deals with the
 * last ones used and rebuilds the rows only on a difference. Workspace changes lead to
 * syncColumns, since one column title contains the workspace's word for deals. The column
 * callbacks take an index into m_rows and read it when called, so new rows need no new columns.
 * Creating and editing share one sheet at a time.
 */
#include "app/clients/CompaniesTableView.h"

#include <QDialog>
#include <QHash>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientFormSheets.h"
#include "app/clients/ClientsFilterBar.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/ListEmptyTexts.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

// A company without domains gets an empty text, as value(0) on an empty list returns a default
// string. A missing location is likewise shown as empty.
CompanyTableRow::CompanyTableRow(const Company& company, qint64 openDeals)
    : id(company.id)
    , name(company.name)
    , domain(company.domains.value(0))
    , location(company.primaryLocation ? company.primaryLocation->summary() : QString())
    , openDeals(openDeals)
    , lastContacted(ClientsPage::lastContact(company.lastContactedAt, company.lastHeardFromAt)) {}

// Deals are counted once into a hash and then looked up per company, which avoids a pass over all
// deals for each row. With three deals of one company, one closed and one archived, its count is
// 1. A company without an entry gets 0, and deals without a company are skipped. Sorting by name
// then puts "Acme 2" before "Acme 10".
QList<CompanyTableRow> CompaniesTableView::makeRows(const QList<Company>& companies,
                                                    const QList<Deal>& deals) {
    QHash<QString, qint64> counts;
    for (const Deal& deal : deals) {
        if (!deal.closedAt && !deal.archivedAt && deal.companyId)
            ++counts[*deal.companyId];
    }
    QList<CompanyTableRow> rows;
    rows.reserve(companies.size());
    for (const Company& company : companies)
        rows.append(CompanyTableRow(company, counts.value(company.id)));
    ClientsPage::sortByName(rows);
    return rows;
}

namespace {

// Without a workspace the built-in noun for deals is used, so titles and empty texts still have a
// word.
QString pipelinePlural(WorkspaceStore* workspace) {
    return workspace ? workspace->pipelineNoun().pluralTitle()
                     : PipelineNoun(PipelineNoun::deals).pluralTitle();
}

// The values are given by position and must follow the field order of Kind. Views travel as
// integers inside a QVariant: clientViewOptions packs them, chooseView casts them back, and the
// current view has to be packed the same way for the picker to match it.
ClientsTablePage::Kind companiesKind(ClientsStore* clients) {
    const CompanyView current = clients ? clients->companyView() : CompanyView::all;
    return {u"CompaniesTableView"_s,
            u"Companies"_s,
            u"company"_s,
            u"companies"_s,
            ClientList::companies,
            ContentSelection::Kind::company,
            clientViewOptions<CompanyView>(),
            QVariant::fromValue(int(current)),
            [](ClientsStore* store, const QVariant& value) {
                store->setCompanyView(CompanyView(value.toInt()));
            }};
}

} // namespace

// `stores` is copied, not moved, into the base because the same call also reads it for the kind
// and the order in which arguments are evaluated is not fixed. The body ends with startFollowing,
// once columns and rows exist; by then viewEmptyKey and makeViewEmptyState resolve to this class.
CompaniesTableView::CompaniesTableView(AppModel* app, MacRouter* router,
                                       std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : ClientsTablePage(app, router, stores, companiesKind(stores ? stores->clients() : nullptr), parent) {
    if (m_clients) {
        connect(m_clients, &ClientsStore::companiesChanged, this, &CompaniesTableView::syncSource);
        connect(m_clients, &ClientsStore::dealsChanged, this, &CompaniesTableView::syncSource);
        connect(m_clients, &ClientsStore::stagesChanged, this, &CompaniesTableView::syncSource);
        // The view can also change from outside this page's picker, so the picker is set from the
        // store before rows and empty state follow.
        connect(m_clients, &ClientsStore::companyViewChanged, this, [this] {
            m_filter->setSelection(QVariant::fromValue(int(m_clients->companyView())));
            syncSource();
            syncEmptyState();
        });
    }
    if (m_workspace) {
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &CompaniesTableView::syncColumns);
        // Remade, not just synced, so that new wording shows even if the key stays the same.
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &CompaniesTableView::remakeEmptyState);
    }
    syncColumns();
    syncSource();
    startFollowing();
}

// With the plural "Deals" the title is "Open deals". An unchanged title ends the call early, so
// other workspace changes leave the table's columns alone; m_dealsTitle starts as none, which lets
// the first call through.
void CompaniesTableView::syncColumns() {
    const QString dealsTitle = u"Open "_s + pipelinePlural(m_workspace).toLower();
    if (m_dealsTitle == dealsTitle)
        return;
    m_dealsTitle = dealsTitle;
    // Makes a plain text column for one field of the row. The inner callbacks copy the member
    // pointer, because the parameters are gone by the time the table calls them.
    const auto textColumn = [this](const QString& title, PageColumnWidth width,
                                   QString CompanyTableRow::*field) {
        PageColumn column;
        column.title = title;
        column.width = width;
        column.sortKey = [this, field](int i) { return PageSortKey::text(m_rows[i].*field); };
        column.cell = [this, field](int i) {
            PageCell cell;
            const QString text = m_rows[i].*field;
            cell.accessibleText = text;
            cell.contentWidth = PageCell::textWidth(OrvaneFont::callout(), text);
            // Painting uses the captured text, not the index, so it does not depend on what m_rows
            // holds later.
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::callout(), OrvaneColor::textSecondary());
            };
            return cell;
        };
        return column;
    };
    QList<PageColumn> columns;
    {
        PageColumn column;
        column.title = u"Company"_s;
        column.width = PageColumnWidth::flex(180, 2.0);
        column.namesRow = true;
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].name); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString name = m_rows[i].name;
            cell.accessibleText = name;
            // Icon 14 plus gap 8 puts the name 22 pixels in; the paint code below uses the same
            // two numbers, and they must change together.
            cell.contentWidth = 14 + 8 + PageCell::textWidth(OrvaneFont::body(), name);
            cell.paint = [name](QPainter& painter, const QRect& rect) {
                const int size = 14;
                OrvaneSymbols::icon(u"building.2"_s, OrvaneColor::textTertiary(), size)
                    .paint(&painter, QRect(rect.left(), rect.center().y() - size / 2, size, size));
                drawElidedLine(painter, rect.adjusted(size + 8, 0, 0, 0), name, OrvaneFont::body(),
                               OrvaneColor::textPrimary());
            };
            return cell;
        };
        columns.append(column);
    }
    columns.append(textColumn(u"Domain"_s, PageColumnWidth::flex(120, 1.4), &CompanyTableRow::domain));
    columns.append(textColumn(u"Location"_s, PageColumnWidth::flex(110, 1.2), &CompanyTableRow::location));
    {
        PageColumn column;
        column.title = dealsTitle;
        column.width = PageColumnWidth::fixed(110);
        // Sorted as a number, so 10 comes after 9.
        column.sortKey = [this](int i) { return PageSortKey::number(m_rows[i].openDeals); };
        column.cell = [this](int i) {
            PageCell cell;
            const qint64 count = m_rows[i].openDeals;
            cell.accessibleText = QString::number(count);
            cell.contentWidth =
                PageCell::textWidth(OrvaneFont::figures(OrvaneFont::Style::subheadline), cell.accessibleText);
            cell.paint = [count](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, QString::number(count),
                               OrvaneFont::figures(OrvaneFont::Style::subheadline),
                               count == 0 ? OrvaneColor::textTertiary() : OrvaneColor::textBody());
            };
            return cell;
        };
        columns.append(column);
    }
    // The column keeps this address, so it must be the member itself. Assigning new rows to m_rows
    // leaves the address as it is.
    columns.append(lastContactColumn(&m_rows));
    table()->setColumns(columns);
}

// Several signals may report one change, or none that matters here; comparing both lists first
// spares the table a reset.
void CompaniesTableView::syncSource() {
    if (!m_clients)
        return;
    std::pair<QList<Company>, QList<Deal>> source{m_clients->visibleCompanies(), m_clients->deals()};
    if (m_source == source)
        return;
    // The rows are built before `source` is moved away, and m_rows is replaced before setRows,
    // whose id callback reads it.
    m_rows = makeRows(source.first, source.second);
    m_source = std::move(source);
    table()->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
    head()->setCount(countText());
}

// Needs a live store; syncEmptyState has checked for one before it asks. The noun is part of the
// key because the empty texts contain it.
QString CompaniesTableView::viewEmptyKey() const {
    return rawValue(m_clients->companyView()) + u':' + pipelinePlural(m_workspace);
}

QWidget* CompaniesTableView::makeViewEmptyState() {
    const EmptyTexts texts = companiesEmptyTexts(m_clients->companyView(), pipelinePlural(m_workspace));
    return new PageEmptyState(u"building.2"_s, texts.first, texts.second,
                              ViewAction{u"New company"_s, [this] { startCreating(); }});
}

// The actions copy the id, since the reference may end before one is chosen, and use the page as
// context, so they stop working with it.
QMenu* CompaniesTableView::makeRowMenu(const QString& id, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(u"Open"_s, this, [this, id] { openRecord(id); });
    menu->addAction(u"Edit\u2026"_s, this, [this, id] { startEditing(id); });
    return menu;
}

// An open sheet blocks a second one; no record passed to the form means a new company.
void CompaniesTableView::startCreating() {
    if (sheet())
        return;
    showSheet(new CompanyFormSheet(m_stores, m_app, m_router, std::nullopt, {}, this));
}

// The record is looked up at the moment of the click, so an id the store cannot find opens
// nothing.
void CompaniesTableView::startEditing(const QString& id) {
    const auto record = m_clients ? m_clients->company(id) : std::nullopt;
    if (sheet() || !record)
        return;
    showSheet(new CompanyFormSheet(m_stores, m_app, m_router, *record, {}, this));
}

} // namespace orvane
