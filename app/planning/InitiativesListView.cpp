/*
 * Paints the workspace's initiatives as a two-line list and keeps the page's head, view picker and
 * empty state in step with it. The initiative store owns the data and the chosen view; the page
 * holds only a copy of the visible rows. Store, workspace and sidebar signals all lead to sync(),
 * which rebuilds that copy and then everything derived from it. The constructor builds the
 * widgets, connects the signals, runs sync() once and only then sets up the load, so the page has
 * a valid state before data arrives.
 */
#include "app/planning/InitiativesListView.h"
#include "app/planning/PlanningWidgets.h"

#include "app/planning/InitiativeFormSheet.h"
#include "app/planning/PlanningListParts.h"
#include "app/planning/PlanningText.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRows.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The guarded pointer is tested when the load starts, so a store already gone makes this a load
// that does nothing.
QCoro::Task<void> loadInitiatives(QPointer<InitiativeStore> store) {
    if (store)
        co_await store->restoreAndRefresh();
}

// The load view's action runs this one, which refreshes without the restore step.
QCoro::Task<void> refreshInitiatives(QPointer<InitiativeStore> store) {
    if (store)
        co_await store->refresh();
}

} // namespace

// The owner's name is looked up when the row is built, so painting and accessibility need no
// workspace lookup.
struct InitiativeListRow {
    Initiative initiative;
    QString ownerName;

    QString id() const { return initiative.id; }
    QString name() const { return initiative.name; }
    // Matches the second painted line: a status titled "Active" owned by "Ana" reads "Active ·
    // Ana".
    QString description() const { return initiative.status.title() + u" · "_s + ownerName; }
};

// The 48 is the minimum row height handed out through MinHeightRole; it has to leave room for the
// two text lines the delegate paints.
class InitiativeRowsModel final : public PlanningRowsModel<InitiativeListRow> {
public:
    explicit InitiativeRowsModel(QObject* parent)
        : PlanningRowsModel(48, parent) {}
};

namespace {

class InitiativeRowsDelegate : public PageRowsDelegate {
public:
    InitiativeRowsDelegate(PageRows* rows, InitiativeRowsModel* model)
        : PageRowsDelegate(rows)
        , m_model(model) {}

    // Lays the row out from both ends: the dot at the left, then date and priority from the right,
    // and the text in what remains. With left 0, right 399 and a date 50 wide, the date starts at
    // 349, the glyph at 323, and the text gets 18 to 313, a width of 295.
    void paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const InitiativeRowsModel::Row& row = m_model->rows.at(index.row());
        const Initiative& initiative = row.initiative;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(healthColor(orvaneHealthFromWire(initiative.health.wireValue())));
        painter->drawEllipse(QRectF(rect.left(), rect.center().y() - 4, 8, 8));
        int right = rect.right();
        painter->setFont(OrvaneFont::subheadline());
        painter->setPen(OrvaneColor::textTertiary());
        const QString target = initiative.targetDate ? RelativeDate::dueDay(*initiative.targetDate) : u"—"_s;
        // Measured with the painter's current font, so the font has to be set before this line.
        const int targetWidth = painter->fontMetrics().horizontalAdvance(target);
        painter->drawText(QRect(right - targetWidth, rect.top(), targetWidth, rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, target);
        right -= targetWidth + 10;
        PriorityGlyph::paint(*painter, QRectF(right - 16, rect.center().y() - 8, 16, 16),
                             priorityRank(initiative.priority));
        right -= 16 + 10;
        // In a very narrow column the right edge can pass the text's start; the width then stays
        // at zero instead of going negative.
        const QRect text(rect.left() + 18, rect.top(), std::max(0, right - rect.left() - 18), rect.height());
        painter->setFont(OrvaneFont::body(QFont::Medium));
        painter->setPen(OrvaneColor::textPrimary());
        const int lineHeight = painter->fontMetrics().height();
        // The two lines sit around the vertical centre with a small gap. With the centre at 24 and
        // a line height of 18, the name starts at 5 and the status line at 25.
        painter->drawText(QRect(text.left(), text.center().y() - lineHeight - 1, text.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(initiative.name, Qt::ElideRight, text.width()));
        painter->setFont(OrvaneFont::subheadline());
        painter->setPen(OrvaneColor::textSecondary());
        painter->drawText(
            QRect(text.left(), text.center().y() + 1, text.width(), painter->fontMetrics().height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(initiative.status.title() + u" · "_s + row.ownerName,
                                              Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    InitiativeRowsModel* m_model;
};

} // namespace

// The stores and their initiative store are used without a check and must exist; the workspace and
// the router may be missing.
InitiativesListView::InitiativesListView(AppModel* app, MacRouter* router,
                                         std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores)) {
    setObjectName(u"InitiativesListView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    InitiativeStore* initiatives = m_stores->initiatives();

    auto* create =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New initiative"_s);
    connect(create, &QPushButton::clicked, this, &InitiativesListView::newInitiative);
    QList<PageViewPicker::Option> options;
    // Views travel through the picker as plain integers and are cast back to InitiativeView when
    // one is chosen.
    for (InitiativeView view : allInitiativeViews())
        options.append({QVariant::fromValue(int(view)), orvane::title(view)});
    m_picker = new PageViewPicker(options, QVariant::fromValue(int(initiatives->view())));
    connect(m_picker, &PageViewPicker::selectionChanged, this, [this](const QVariant& value) {
        m_stores->initiatives()->setView(InitiativeView(value.toInt()));
    });
    m_head = new PageHead(u"Initiatives"_s, std::nullopt, u"0 initiatives"_s, {create}, {m_picker});

    m_rows = new PageRows;
    m_model = new InitiativeRowsModel(m_rows);
    m_rows->setItemDelegate(new InitiativeRowsDelegate(m_rows, m_model));
    m_rows->setModel(m_model);
    m_rows->setOpen([this](const QVariant& id) {
        if (m_router)
            m_router->push(ContentSelection::of(ContentSelection::Kind::initiative, id.toString()));
    });
    // Starts with an empty layout; sync() puts the empty state in when it is first needed.
    m_emptyHolder = new QWidget;
    new QVBoxLayout(m_emptyHolder);
    m_emptyHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    // The order fixes the indexes: 0 is the rows, 1 the empty state. Both sync() and emptyTitle()
    // rely on it.
    m_stack->addWidget(m_rows);
    m_stack->addWidget(m_emptyHolder);
    m_loadView = new LoadStateView(
        u"Loading initiatives…"_s,
        [store = QPointer<InitiativeStore>(initiatives)] { refreshInitiatives(store); }, m_stack);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    connect(initiatives, &InitiativeStore::changed, this, &InitiativesListView::sync);
    // Owner and team names come from the workspace's lookup, so a change there has to redraw the
    // rows and the head.
    if (WorkspaceStore* workspace = m_stores->workspace())
        connect(workspace, &WorkspaceStore::metaChanged, this, &InitiativesListView::sync);
    if (m_router)
        connect(m_router, &MacRouter::sidebarChanged, this, &InitiativesListView::sync);
    sync();

    m_loads = routedListLoad(
        this,
        [store = QPointer<InitiativeStore>(initiatives)](CancellationToken) {
            return loadInitiatives(store);
        },
        m_router, m_rows);
}

QString InitiativesListView::countText() const {
    return countedNoun(m_model->rows.size(), u"initiative"_s, u"initiatives"_s);
}

// The stored title outlives the empty state's display, so the visible stack index decides whether
// it counts.
std::optional<QString> InitiativesListView::emptyTitle() const {
    return m_stack->currentIndex() == 1 ? m_emptyTitle : std::nullopt;
}

void InitiativesListView::sync() {
    InitiativeStore* initiatives = m_stores->initiatives();
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    QList<InitiativeRowsModel::Row> rows;
    for (const Initiative& initiative : initiatives->visibleInitiatives())
        rows.append({initiative, lookup.userName(initiative.ownerId)});
    // The model is reset before the head is updated because countText() counts the model's rows.
    m_model->reset(std::move(rows));
    m_head->setCount(countText());
    m_head->setDetail(sidebarTeamName(m_router, lookup));
    m_picker->setSelection(QVariant::fromValue(int(initiatives->view())));
    // No rows before any data is held means "not known yet", not "empty", so the empty state waits
    // for hasData.
    const bool empty = m_model->rows.isEmpty() && initiatives->load().hasData;
    if (empty) {
        const auto [title, message] = initiativesEmptyTexts(initiatives->view());
        // The title stands for the whole empty state: while it is unchanged, the existing widget
        // and its button are kept across syncs.
        if (title != m_emptyTitle) {
            m_emptyTitle = title;
            QLayout* layout = m_emptyHolder->layout();
            while (QLayoutItem* item = layout->takeAt(0)) {
                // A taken layout item belongs to the caller and is deleted at once; its widget
                // goes later, when the event loop gets to it.
                if (item->widget())
                    item->widget()->deleteLater();
                delete item;
            }
            layout->addWidget(new PageEmptyState(
                u"flag"_s, title, message, ViewAction{u"New initiative"_s, [this] { newInitiative(); }}));
        }
    }
    m_stack->setCurrentIndex(empty ? 1 : 0);
    m_loadView->setLoad(initiatives->load().forView());
}

// Passing no existing initiative puts the form in its creating mode.
void InitiativesListView::newInitiative() {
    presentSheet(this, m_sheet, new InitiativeFormSheet(m_app, m_router, m_stores, std::nullopt, this));
}

} // namespace orvane
