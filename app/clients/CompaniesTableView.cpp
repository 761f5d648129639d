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
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

CompanyTableRow::CompanyTableRow(const Company& company, qint64 openDeals)
    : id(company.id)
    , name(company.name)
    , domain(company.domains.value(0))
    , location(company.primaryLocation ? company.primaryLocation->summary() : QString())
    , openDeals(openDeals)
    , lastContacted(ClientsPage::lastContact(company.lastContactedAt, company.lastHeardFromAt)) {}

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

QString pipelinePlural(WorkspaceStore* workspace) {
    return workspace ? workspace->pipelineNoun().pluralTitle()
                     : PipelineNoun(PipelineNoun::deals).pluralTitle();
}

} // namespace

CompaniesTableView::CompaniesTableView(AppModel* app, MacRouter* router,
                                       std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_clients(m_stores ? m_stores->clients() : nullptr)
    , m_workspace(m_stores ? m_stores->workspace() : nullptr) {
    setObjectName(u"CompaniesTableView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });

    auto* newCompany =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New company"_s);
    connect(newCompany, &QPushButton::clicked, this, &CompaniesTableView::startCreating);

    QList<PageViewPicker::Option> options;
    for (CompanyView view : allViews<CompanyView>())
        options.append({QVariant::fromValue(int(view)), viewTitle(view)});
    const CompanyView current = m_clients ? m_clients->companyView() : CompanyView::all;
    m_filter = new ClientsFilterBar(
        options, QVariant::fromValue(int(current)),
        [this](const QVariant& value) {
            if (m_clients)
                m_clients->setCompanyView(CompanyView(value.toInt()));
        },
        [this](const QString& text) {
            m_query = text;
            if (m_clients)
                m_clients->setQuery(text);
            syncEmptyState();
        });
    m_head =
        new PageHead(u"Companies"_s, std::nullopt, ClientsPage::countText(0, u"company"_s, u"companies"_s),
                     {new ImportCSVButton(app), newCompany}, {m_filter});

    m_table = new PageTable;
    m_table->setRowHeight(36);
    m_loadView = new LoadStateView(
        u"Loading companies…"_s, [store = m_clients] { ClientsPage::refresh(store); }, m_table);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    m_table->setOpen(openAs<QString>([this](const QString& id) { openCompany(id); }));
    m_table->setMenu([this](const QVariant& id, QMenu* menu) {
        QMenu* filled = makeRowMenu(id.toString(), menu);
        for (QAction* action : filled->actions()) {
            action->setParent(menu);
            menu->addAction(action);
        }
        filled->deleteLater();
    });

    if (m_clients) {
        connect(m_clients, &ClientsStore::companiesChanged, this, &CompaniesTableView::syncSource);
        connect(m_clients, &ClientsStore::dealsChanged, this, &CompaniesTableView::syncSource);
        connect(m_clients, &ClientsStore::stagesChanged, this, &CompaniesTableView::syncSource);
        connect(m_clients, &ClientsStore::companyViewChanged, this, [this] {
            m_filter->setSelection(QVariant::fromValue(int(m_clients->companyView())));
            syncSource();
            syncEmptyState();
        });
        connect(m_clients, &ClientsStore::loadChanged, this, &CompaniesTableView::syncLoad);
        connect(m_clients, &ClientsStore::changed, this, &CompaniesTableView::syncFooter);
        m_query = m_clients->query();
        m_filter->setQuery(m_query);
    }
    if (m_workspace) {
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &CompaniesTableView::syncColumns);
        connect(m_workspace, &WorkspaceStore::metaChanged, this, [this] {
            m_emptyKey.reset();
            syncEmptyState();
        });
    }
    syncColumns();
    syncSource();
    syncLoad();
    syncFooter();

    const int token = m_router ? int(m_router->refreshToken()) : 0;
    m_loads = new LoadsOnce(
        this,
        [store = m_clients](CancellationToken cancel) { return ClientsPage::loadSection(store, cancel); },
        token);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

void CompaniesTableView::syncColumns() {
    const QString dealsTitle = u"Open "_s + pipelinePlural(m_workspace).toLower();
    if (m_dealsTitle == dealsTitle)
        return;
    m_dealsTitle = dealsTitle;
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
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                ClientsPage::drawLine(painter, rect, text, OrvaneFont::callout(),
                                      OrvaneColor::textSecondary());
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
            cell.paint = [name](QPainter& painter, const QRect& rect) {
                const int size = 14;
                OrvaneSymbols::icon(u"building.2"_s, OrvaneColor::textTertiary(), size)
                    .paint(&painter, QRect(rect.left(), rect.center().y() - size / 2, size, size));
                ClientsPage::drawLine(painter, rect.adjusted(size + 8, 0, 0, 0), name, OrvaneFont::body(),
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
        column.sortKey = [this](int i) { return PageSortKey::number(m_rows[i].openDeals); };
        column.cell = [this](int i) {
            PageCell cell;
            const qint64 count = m_rows[i].openDeals;
            cell.accessibleText = QString::number(count);
            cell.paint = [count](QPainter& painter, const QRect& rect) {
                ClientsPage::drawLine(painter, rect, QString::number(count),
                                      OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                      count == 0 ? OrvaneColor::textTertiary() : OrvaneColor::textBody());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Last contact"_s;
        column.width = PageColumnWidth::fixed(90);
        column.sortKey = [this](int i) {
            const auto& date = m_rows[i].lastContacted;
            return PageSortKey::number(date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
        };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text =
                ClientsPage::lastContactText(m_rows[i].lastContacted, QDateTime::currentDateTimeUtc());
            cell.accessibleText = text;
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                ClientsPage::drawLine(painter, rect, text,
                                      OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                      OrvaneColor::textTertiary());
            };
            return cell;
        };
        columns.append(column);
    }
    m_table->setColumns(columns);
}

void CompaniesTableView::syncSource() {
    if (!m_clients)
        return;
    std::pair<QList<Company>, QList<Deal>> source{m_clients->visibleCompanies(), m_clients->deals()};
    if (m_source == source)
        return;
    m_rows = makeRows(source.first, source.second);
    m_source = std::move(source);
    m_table->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
    m_head->setCount(countText());
}

void CompaniesTableView::syncLoad() {
    if (!m_clients)
        return;
    m_loadView->setLoad(m_clients->load().forView());
    syncEmptyState();
}

void CompaniesTableView::syncFooter() {
    const bool more = m_clients && m_clients->hasMore(ClientList::companies);
    if (more == bool(m_footer))
        return;
    QPointer<LoadMoreRow> old = m_footer;
    m_footer = more ? new LoadMoreRow([store = m_clients](CancellationToken) {
        if (store)
            store->loadMore(ClientList::companies);
    })
                    : nullptr;
    m_table->setFooterView(m_footer);
    if (old)
        old->deleteLater();
}

void CompaniesTableView::syncEmptyState() {
    if (!m_clients)
        return;
    std::optional<QString> key;
    const bool searching = !m_query.isEmpty();
    if (m_clients->load().hasData) {
        key = searching
                  ? u"search:"_s + m_query
                  : u"view:"_s + rawValue(m_clients->companyView()) + u':' + pipelinePlural(m_workspace);
    }
    if (key == m_emptyKey)
        return;
    m_emptyKey = key;
    QPointer<QWidget> old = m_empty;
    QWidget* next = nullptr;
    if (key) {
        if (searching) {
            const EmptyTexts texts = noMatchTexts(u"companies"_s, m_query);
            next = new PageEmptyState(u"magnifyingglass"_s, texts.first, texts.second,
                                      ViewAction{u"Clear search"_s, [this] { setQuery(QString()); }});
        } else {
            const EmptyTexts texts =
                companiesEmptyTexts(m_clients->companyView(), pipelinePlural(m_workspace));
            next = new PageEmptyState(u"building.2"_s, texts.first, texts.second,
                                      ViewAction{u"New company"_s, [this] { startCreating(); }});
        }
        next->setObjectName(u"CompaniesEmptyState"_s);
    }
    m_empty = next;
    m_table->setEmptyView(next);
    if (old)
        old->deleteLater();
}

void CompaniesTableView::setQuery(const QString& text) {
    m_filter->setQuery(text);
}

QString CompaniesTableView::countText() const {
    return ClientsPage::countText(m_rows.size(), u"company"_s, u"companies"_s);
}

QList<CompanyTableRow> CompaniesTableView::displayedRows() const {
    QList<CompanyTableRow> result;
    result.reserve(m_table->sorted().size());
    for (int i : m_table->sorted())
        result.append(m_rows[i]);
    return result;
}

QMenu* CompaniesTableView::makeRowMenu(const QString& id, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(u"Open"_s, this, [this, id] { openCompany(id); });
    menu->addAction(u"Edit\u2026"_s, this, [this, id] { startEditing(id); });
    return menu;
}

void CompaniesTableView::openCompany(const QString& id) {
    if (m_router)
        m_router->push(ContentSelection::of(ContentSelection::Kind::company, id));
}

void CompaniesTableView::startCreating() {
    if (m_sheet)
        return;
    m_sheet = new CompanyFormSheet(m_stores, m_app, m_router, std::nullopt, {}, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

void CompaniesTableView::startEditing(const QString& id) {
    const auto record = m_clients ? m_clients->company(id) : std::nullopt;
    if (m_sheet || !record)
        return;
    m_sheet = new CompanyFormSheet(m_stores, m_app, m_router, *record, {}, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

} // namespace orvane
