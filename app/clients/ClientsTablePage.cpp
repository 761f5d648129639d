/*
 * Builds the frame shared by the client list pages and keeps it in step with the clients store.
 * The constructor lays out the head, filter bar and table but connects nothing to the store; a
 * derived page prepares its columns and rows first and then calls startFollowing. Searches and
 * view choices go to the store, and its signals come back through syncLoad and syncFooter. The
 * empty state is rebuilt when a key made from the search or the view changes. Store and router are
 * held as QPointers and tested before they are called into.
 */
#include "app/clients/ClientsTablePage.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientsFilterBar.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/ListEmptyTexts.h"
#include "app/pages/TablePageParts.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

// The class declares m_stores ahead of m_clients and m_workspace, and it has to stay there: both
// are read from it after `stores` has been moved away. A base constructor cannot reach a derived
// page's overrides, so startCreating and makeRowMenu are called from callbacks that run later.
ClientsTablePage::ClientsTablePage(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                                   Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_clients(m_stores ? m_stores->clients() : nullptr)
    , m_workspace(m_stores ? m_stores->workspace() : nullptr)
    , m_kind(std::move(kind)) {
    setObjectName(m_kind.name);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });

    auto* newRecord = new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14),
                                      u"New "_s + m_kind.singular);
    connect(newRecord, &QPushButton::clicked, this, [this] { startCreating(); });

    m_filter = new ClientsFilterBar(
        m_kind.views, m_kind.currentView,
        [this](const QVariant& value) {
            if (m_clients)
                m_kind.chooseView(m_clients, value);
        },
        [this](const QString& text) {
            // Set before the store is told, so that a load signal sent from within setQuery would
            // find the new text in syncEmptyState.
            m_query = text;
            if (m_clients)
                m_clients->setQuery(text);
            syncEmptyState();
        });
    m_head = new PageHead(m_kind.title, std::nullopt, countOf(0), {new ImportCSVButton(app), newRecord},
                          {m_filter});

    m_table = new PageTable;
    // A narrow window leaves columns out: the head names them, and hovering a row tells them.
    showHiddenColumns(m_table, m_head);
    m_table->setRowHeight(36);
    // What the page fills itself with shows under the rows: their cells are kept as pictures
    // drawn on it.
    m_table->rows()->setBackdrop([] { return OrvaneColor::windowBackground(); });
    // The retry holds the store's QPointer, not the page. The returned task is dropped: a QCoro
    // task starts at once and runs on without its handle.
    m_loadView = new LoadStateView(
        u"Loading "_s + m_kind.plural + u"…"_s, [store = m_clients] { ClientsPage::refresh(store); },
        m_table);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    m_table->setOpen(openAs<QString>([this](const QString& id) { openRecord(id); }));
    m_table->setMenu([this](const QVariant& id, QMenu* menu) {
        TablePage::takeMenuActions(makeRowMenu(id.toString(), menu), menu);
    });
}

// Has to be called from the derived constructor or later, because syncLoad can reach viewEmptyKey
// and makeViewEmptyState, which are pure virtual here. Signals tell of later changes only, so the
// present load and footer are synced by hand once before the section load is set up.
void ClientsTablePage::startFollowing() {
    if (m_clients) {
        connect(m_clients, &ClientsStore::loadChanged, this, &ClientsTablePage::syncLoad);
        connect(m_clients, &ClientsStore::changed, this, &ClientsTablePage::syncFooter);
        // A search already held by the store is taken over, so the bar and the empty state agree
        // with the list it filters.
        m_query = m_clients->query();
        m_filter->setQuery(m_query);
    }
    syncLoad();
    syncFooter();
    m_loads = TablePage::routedSectionLoad(
        this,
        [store = m_clients](CancellationToken cancel) { return ClientsPage::loadSection(store, cancel); },
        m_router);
}

void ClientsTablePage::syncLoad() {
    if (!m_clients)
        return;
    m_loadView->setLoad(m_clients->load().forView());
    syncEmptyState();
}

void ClientsTablePage::syncFooter() {
    ClientsPage::syncLoadMore(m_table, m_footer, m_clients, m_kind.list);
}

// Searching "acme" gives the key "search:acme"; without a search the key is "view:" plus
// viewEmptyKey(). The prefixes keep a search text from equalling a view's key. Until the load has
// data the key is none, and a null widget takes the place of the old empty state.
void ClientsTablePage::syncEmptyState() {
    if (!m_clients)
        return;
    std::optional<QString> key;
    const bool searching = !m_query.isEmpty();
    if (m_clients->load().hasData)
        key = searching ? u"search:"_s + m_query : u"view:"_s + viewEmptyKey();
    if (key == m_emptyKey)
        return;
    m_emptyKey = key;
    QWidget* next = nullptr;
    if (key) {
        if (searching) {
            const EmptyTexts texts = noMatchTexts(m_kind.plural, m_query);
            next = new PageEmptyState(u"magnifyingglass"_s, texts.first, texts.second,
                                      ViewAction{u"Clear search"_s, [this] { setQuery(QString()); }});
        } else {
            next = makeViewEmptyState();
        }
        next->setObjectName(m_kind.title + u"EmptyState"_s);
    }
    TablePage::replaceEmptyView(m_table, m_empty, next);
}

// With data loaded the new key cannot equal the cleared one, so the widget is made again.
void ClientsTablePage::remakeEmptyState() {
    m_emptyKey.reset();
    syncEmptyState();
}

// This writes to the bar alone; m_query and the store's search are set in the text callback the
// constructor gave it.
void ClientsTablePage::setQuery(const QString& text) {
    m_filter->setQuery(text);
}

QString ClientsTablePage::countOf(qsizetype count) const {
    return ClientsPage::countText(count, m_kind.singular, m_kind.plural);
}

void ClientsTablePage::openRecord(const QString& id) {
    if (m_router)
        m_router->push(ContentSelection::of(m_kind.record, id));
}

// Deletion on close clears the m_sheet pointer, which is how sheet() turns null again and lets a
// page open the next one.
void ClientsTablePage::showSheet(QDialog* sheet) {
    m_sheet = sheet;
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetOverlay::present(m_sheet, this);
}

PageColumn ClientsTablePage::lastContactColumn(std::function<std::optional<QDateTime>(int)> date) {
    PageColumn column;
    column.title = u"Last contact"_s;
    column.width = PageColumnWidth::fixed(90);
    // A record without a contact gets the smallest 64-bit number, so it sorts below every real
    // date.
    column.sortKey = [date](int i) {
        const auto when = date(i);
        return PageSortKey::number(when ? when->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    };
    // Read once for the page: finding the system's zone reads the file system, and the cells ask
    // for their texts on every paint.
    column.cell = [date, zone = QTimeZone::systemTimeZone()](int i) {
        PageCell cell;
        const QString text = ClientsPage::lastContactText(date(i), QDateTime::currentDateTimeUtc(), zone);
        cell.accessibleText = text;
        cell.contentWidth = PageCell::textWidth(OrvaneFont::figures(OrvaneFont::Style::subheadline), text);
        // The key includes the text, so a cell whose relative time now reads differently gets a
        // different key.
        cell.kept = PageCell::keyOf(u"clients.lastContact"_s, text,
                                    OrvaneFont::figures(OrvaneFont::Style::subheadline));
        cell.paint = [text](QPainter& painter, const QRect& rect) {
            drawElidedLine(painter, rect, text, OrvaneFont::figures(OrvaneFont::Style::subheadline),
                           OrvaneColor::textTertiary());
        };
        return cell;
    };
    return column;
}

} // namespace orvane
