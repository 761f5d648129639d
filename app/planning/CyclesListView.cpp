/*
 * Draws the cycles as a vertical time line and keeps it in step with the cycle store, the
 * workspace and the sidebar. Signals from these lead to sync, which builds the row list anew,
 * progress included, and then sets the head, the picker, the stacked page and the load state.
 * Issues are fetched lazily: painting a row reports its id, a queued call takes that to rowShown,
 * and loadRowIssues asks the store, with m_loadingIssues holding the ids in flight. The free
 * coroutines can outlast the page or the store, so they take guarded pointers and test them before
 * use.
 */
#include "app/planning/CyclesListView.h"
#include "app/planning/PlanningWidgets.h"

#include "app/planning/CycleFormSheet.h"
#include "app/planning/CycleProgress.h"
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
#include "design/tokens/OrvaneEnums.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/TagView.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/CycleStore.h"
#include "kit/workspace/DateText.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QCoro::Task<void> loadCycles(QPointer<CycleStore> store, CancellationToken cancel) {
    if (!store)
        co_return;
    CycleStore* owner = store.data();
    // A named operation: a temporary inside the awaited call is destroyed twice by the compiler.
    auto operation = [store](CancellationToken) -> QCoro::Task<void> {
        // Tested again here because the store can go away between the check above and the moment
        // this body runs.
        if (store)
            co_await store->restoreAndRefresh();
    };
    co_await coalesceSectionLoad(owner, operation, cancel);
}

// Started by the load view's action and not awaited, so the store comes as a guarded copy; with
// the store gone this does nothing.
QCoro::Task<void> refreshCycles(QPointer<CycleStore> store) {
    if (store)
        co_await store->refresh();
}

// The id is taken by value because rowShown returns while the load is still suspended, and a
// reference would dangle. The set belongs to the page, so `loading` may be touched only while
// `page` is non-null.
QCoro::Task<void> loadRowIssues(QPointer<CyclesListView> page, QPointer<CycleStore> store, QString cycleId,
                                QSet<QString>* loading) {
    try {
        if (store)
            co_await store->loadIssues(cycleId);
    } catch (...) {
        // The row keeps its empty progress; it tries again when it next comes on screen.
    }
    // Runs after success and failure alike. An id left in the set would make rowShown refuse that
    // cycle for the rest of the page's life.
    if (page)
        loading->remove(cycleId);
}

} // namespace

QString CyclesListView::dateLine(const Cycle& cycle, const QLocale& locale) {
    // A cycle of whole days starts and ends at the same time of day: the time says nothing.
    const QDateTime starts = cycle.startsAt.toLocalTime();
    // Both ends are compared in local time, so a cycle from 09:00 to 09:00 still counts as whole
    // days when the clocks change in between, although its UTC times then differ by an hour.
    const QDateTime ends = cycle.endsAt.toLocalTime();
    // Minutes since midnight, with seconds dropped: 09:00:05 and 09:00:40 both give 540 and so
    // count as the same time.
    const auto minute = [](const QTime& time) { return time.hour() * 60 + time.minute(); };
    if (minute(starts.time()) == minute(ends.time())) {
        return u"Starts "_s + DateText::text(starts.date(), DateText::Shape::monthDay, locale) +
               u" · Ends "_s + DateText::text(ends.date(), DateText::Shape::monthDay, locale);
    }
    return u"Starts "_s + RelativeDate::dayAndTime(cycle.startsAt, locale) + u" · Ends "_s +
           RelativeDate::dayAndTime(cycle.endsAt, locale);
}

QString CyclesListView::scopeText(qint64 scope) {
    if (scope == 0)
        return u"No issues"_s;
    return scope == 1 ? u"1 issue"_s : QString::number(scope) + u" issues"_s;
}

// One cycle per row, with its progress worked out when the row is drawn.
struct CycleListRow {
    // The row type sits outside the unnamed namespace because it is the template argument of
    // CycleRowsModel's base, and that class has to be visible under its plain name.
    Cycle cycle;
    // Empty when the lookup has no team for the cycle; the row is then drawn without a tag.
    std::optional<Team> team;
    // A snapshot taken in sync. Painting only reads it, so a change in the issues shows after the
    // next sync.
    CycleProgress progress;

    QString id() const { return cycle.id; }
    QString name() const { return cycle.displayName(); }
    QString description() const {
        // With 3 of 8 issues completed the share is 37.5, which percent rounds to 38, giving "38%
        // of scope" after the status title.
        return cycle.status.title() + u", "_s + QString::number(progress.percent(progress.completed)) +
               u"% of scope"_s;
    }
};

// Declared in orvane and not in the unnamed namespace, since the header forward-declares it for
// m_model; inside the unnamed namespace it would be a different type.
class CycleRowsModel final : public PlanningRowsModel<CycleListRow> {
public:
    explicit CycleRowsModel(QObject* parent)
        : PlanningRowsModel(56, parent) {}
};

namespace {

class CycleRowsDelegate : public PageRowsDelegate {
public:
    CycleRowsDelegate(PageRows* rows, CycleRowsModel* model, std::function<void(const QString&)> shown)
        : PageRowsDelegate(rows)
        , m_model(model)
        , m_shown(std::move(shown)) {}

    void paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        // A copy, so the drawing below does not depend on the model's list staying as it is once
        // the callback has been called.
        const CycleRowsModel::Row row = m_model->rows.at(index.row());
        // Called on each paint of the row, not just the first, so the receiver has to cope with
        // repeats; rowShown does so by turning away ids that are loaded or loading.
        m_shown(row.cycle.id);
        const QLocale locale;
        const QDateTime starts = row.cycle.startsAt.toLocalTime();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The date column.
        painter->setFont(OrvaneFont::subheadline());
        painter->setPen(OrvaneColor::textTertiary());
        const QRect dates(rect.left(), rect.top() + 4, 32, rect.height());
        painter->drawText(dates, Qt::AlignRight | Qt::AlignTop,
                          DateText::text(starts.date(), DateText::Shape::month, locale) + u'\n' +
                              QString::number(starts.date().day()));
        // The time line and its node.
        const int nodeX = rect.left() + 32 + 12 + 5;
        painter->setPen(QPen(OrvaneColor::hairline(), 1));
        // The segment runs past the content rect at both ends, so those of neighbouring rows can
        // join into one line.
        painter->drawLine(QPointF(nodeX, rect.top() - 6), QPointF(nodeX, rect.bottom() + 7));
        const bool active = row.cycle.status.kind() == CycleStatus::active;
        // Drawn after the line and filled with the window's colour, so the line does not show
        // through the ring.
        painter->setBrush(OrvaneColor::windowBackground());
        painter->setPen(QPen(active ? OrvaneColor::warn() : OrvaneColor::textTertiary(), 2));
        painter->drawEllipse(QRectF(nodeX - 4, rect.top() + 7, 8, 8));

        // The details.
        QRect details(nodeX + 5 + 12, rect.top(), rect.right() - nodeX - 17, rect.height());
        const int lineHeight = 22;
        QRect main(details.left(), details.top() + 2, details.width(), lineHeight);
        // `right` is the trailing edge still free; each piece takes its width plus a gap of 10,
        // and the name gets the rest. From 800, the scope cell leaves 726 and the progress cell
        // 596; a pill 56 wide leaves 530 and a tag 34 wide leaves 486. A missing tag takes no
        // space.
        int right = main.right();
        // Scope cell, progress cell, pill and tag, from the trailing edge.
        painter->setFont(OrvaneFont::subheadline());
        painter->setPen(OrvaneColor::textTertiary());
        painter->drawText(QRect(right - 64, main.top(), 64, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                          CyclesListView::scopeText(row.progress.scope));
        right -= 64 + 10;
        // Zero scope would divide by zero, hence the test. The casts keep the fraction: 3 of 8
        // gives 0.375, where whole numbers would give 0. The ring uses this unrounded value, the
        // text beside it the whole percent.
        const double fraction =
            row.progress.scope == 0 ? 0.0 : double(row.progress.completed) / double(row.progress.scope);
        const QRect progress(right - 120, main.top(), 120, lineHeight);
        ProgressRing::paint(*painter, QRectF(progress.left(), progress.center().y() - 7.5, 16, 16), fraction);
        painter->setFont(OrvaneFont::subheadline());
        painter->setPen(OrvaneColor::textSecondary());
        // The 22 points clear the 16-point ring and leave a gap of 6.
        painter->drawText(progress.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::number(row.progress.percent(row.progress.completed)) + u"% of scope"_s);
        right -= 120 + 10;
        const QString status = row.cycle.status.title();
        // Measured with the font the status is drawn in below; the two must stay the same or the
        // text will not fit its pill. The extra 16 is 8 points of padding on either side.
        const QFontMetrics pillMetrics(OrvaneFont::caption(QFont::Medium));
        const int pillWidth = pillMetrics.horizontalAdvance(status) + 16;
        const QRectF pill(right - pillWidth, main.center().y() - 9, pillWidth, 18);
        const QColor tone = toneColor(cycleStatusTone(row.cycle.status));
        // The transparency goes on a copy, because the text is drawn in the full tone.
        QColor fill = tone;
        fill.setAlphaF(0.14f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(pill, 9, 9);
        painter->setFont(OrvaneFont::caption(QFont::Medium));
        painter->setPen(tone);
        painter->drawText(pill, Qt::AlignCenter, status);
        right -= pillWidth + 10;
        if (row.team) {
            const QSize tag = TagView::size(row.team->key, false);
            TagView::paint(*painter, QPoint(right - tag.width(), main.center().y() - tag.height() / 2),
                           row.team->key);
            right -= tag.width() + 10;
        }
        // Status symbol and name.
        QString symbol = u"circle.dashed"_s;
        // The dashed circle in the tertiary colour is the fallback for a status that is neither
        // completed nor active.
        QColor symbolColor = OrvaneColor::textTertiary();
        if (row.cycle.status.kind() == CycleStatus::completed) {
            symbol = u"checkmark.circle"_s;
            symbolColor = OrvaneColor::ok();
        } else if (active) {
            symbol = u"circle.inset.filled"_s;
            symbolColor = OrvaneColor::warn();
        }
        // The pixmap is made for the paint device's pixel ratio, so the symbol stays sharp on a
        // high-density screen.
        painter->drawPixmap(
            QRect(main.left(), main.center().y() - 7, 14, 14),
            OrvaneSymbols::pixmap(symbol, 14, symbolColor, painter->device()->devicePixelRatioF()));
        painter->setFont(OrvaneFont::body(QFont::Medium));
        painter->setPen(OrvaneColor::textPrimary());
        // The 24 points are the 14-point symbol and a gap of 10. With `right` at 486 and the left
        // edge at 100 the name gets 354; in a narrow window the sum can fall below zero, and the
        // clamp then holds the width at 0.
        const QRect name(main.left() + 24, main.top(), std::max(0, right - 8 - main.left() - 24), lineHeight);
        painter->drawText(
            name, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(row.cycle.displayName(), Qt::ElideRight, name.width()));
        // The date line.
        painter->setFont(OrvaneFont::subheadline());
        painter->setPen(OrvaneColor::textTertiary());
        const QRect line(details.left(), main.bottom() + 2, details.width(), 18);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(CyclesListView::dateLine(row.cycle),
                                                            Qt::ElideRight, line.width()));
        painter->restore();
    }

private:
    CycleRowsModel* m_model;
    std::function<void(const QString&)> m_shown;
};

} // namespace

CyclesListView::CyclesListView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                               QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores)) {
    setObjectName(u"CyclesListView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    CycleStore* cycles = m_stores->cycles();

    auto* create =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New cycle"_s);
    connect(create, &QPushButton::clicked, this, &CyclesListView::newCycle);
    QList<PageViewPicker::Option> options;
    // The view travels through the picker as an int in a QVariant; the selection handler casts it
    // back, and sync must wrap it the same way for the selection to match.
    for (CycleView view : allCycleViews())
        options.append({QVariant::fromValue(int(view)), orvane::title(view)});
    m_picker = new PageViewPicker(options, QVariant::fromValue(int(cycles->view())));
    connect(m_picker, &PageViewPicker::selectionChanged, this,
            [this](const QVariant& value) { m_stores->cycles()->setView(CycleView(value.toInt())); });
    m_head = new PageHead(u"Cycles"_s, std::nullopt, u"0 cycles"_s, {create}, {m_picker});

    m_rows = new PageRows;
    m_model = new CycleRowsModel(m_rows);
    m_rows->setItemDelegate(
        new CycleRowsDelegate(m_rows, m_model, [self = QPointer<CyclesListView>(this)](const QString& id) {
            // Not while the rows are being drawn: an answer at once would change the rows under the painter.
            QMetaObject::invokeMethod(
                self.data(),
                [self, id] {
                    if (self)
                        self->rowShown(id);
                },
                Qt::QueuedConnection);
        }));
    m_rows->setModel(m_model);
    // The id arrives as a QVariant holding the cycle's id. Without a router a click on a row opens
    // nothing.
    m_rows->setOpen([this](const QVariant& id) {
        if (m_router)
            m_router->push(ContentSelection::of(ContentSelection::Kind::cycle, id.toString()));
    });
    m_stack = new QStackedWidget;
    // The order matters: index 0 is the rows and index 1 the empty state, and both sync and
    // showsEmptyState rely on these numbers.
    m_stack->addWidget(m_rows);
    m_stack->addWidget(new PageEmptyState(u"arrow.triangle.2.circlepath"_s, u"No cycles yet"_s,
                                          u"Create a cycle to time-box a batch of work for your team."_s,
                                          ViewAction{u"New cycle"_s, [this] { newCycle(); }}));
    // This action calls refresh alone, whereas the routed load further down goes through
    // restoreAndRefresh. It captures the store and not the page.
    m_loadView = new LoadStateView(
        u"Loading cycles…"_s, [store = QPointer<CycleStore>(cycles)] { refreshCycles(store); }, m_stack);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    connect(cycles, &CycleStore::changed, this, &CyclesListView::sync);
    if (WorkspaceStore* workspace = m_stores->workspace())
        connect(workspace, &WorkspaceStore::metaChanged, this, &CyclesListView::sync);
    if (m_router)
        connect(m_router, &MacRouter::sidebarChanged, this, &CyclesListView::sync);
    // Has to come after the head, picker, model, stack and load view are made, since sync uses
    // them all without a null check.
    sync();

    m_loads = routedListLoad(
        this,
        [store = QPointer<CycleStore>(cycles)](CancellationToken cancel) {
            return loadCycles(store, cancel);
        },
        m_router, m_rows);
}

QList<Cycle> CyclesListView::visibleCycles() const {
    std::optional<QString> team;
    // `team` stays empty unless the sidebar is on one of a team's own items, and an empty value
    // means no narrowing. The store's order is kept.
    if (m_router && SidebarItem::isTeamKind(m_router->sidebar().kind))
        team = m_router->sidebar().teamId;
    QList<Cycle> result;
    for (const Cycle& cycle : m_stores->cycles()->visibleCycles()) {
        if (!team || cycle.teamId == *team)
            result.append(cycle);
    }
    return result;
}

QString CyclesListView::countText() const {
    // Counts the model's rows, not the store's cycles, so the text is right only once the model
    // has been reset.
    return countedNoun(m_model->rows.size(), u"cycle"_s, u"cycles"_s);
}

bool CyclesListView::showsEmptyState() const {
    return m_stack->currentIndex() == 1;
}

void CyclesListView::sync() {
    CycleStore* cycles = m_stores->cycles();
    // Without a workspace the empty lookup stands in, so the cycles are still listed.
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    // Read once, so that all rows are measured against the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<CycleRowsModel::Row> rows;
    for (const Cycle& cycle : visibleCycles()) {
        // For a cycle whose issues are not in the store, value() gives an empty list, so the row
        // reads "No issues" and 0% until a later sync finds them.
        rows.append({cycle, lookup.team(cycle.teamId),
                     CycleProgress::make(cycle, cycles->issuesByCycle().value(cycle.id), now, lookup)});
    }
    // The reset comes before the count and the stack's index, which both read the model's rows;
    // `rows` itself has been moved from.
    m_model->reset(std::move(rows));
    m_head->setCount(countText());
    m_head->setDetail(sidebarTeamName(m_router, lookup));
    m_picker->setSelection(QVariant::fromValue(int(cycles->view())));
    // An empty list counts as "no cycles" only once the store has data. Before that the rows page
    // stays current, so a first load does not flash the empty state.
    m_stack->setCurrentIndex(m_model->rows.isEmpty() && cycles->load().hasData ? 1 : 0);
    m_loadView->setLoad(cycles->load().forView());
}

void CyclesListView::rowShown(const QString& cycleId) {
    CycleStore* cycles = m_stores->cycles();
    // The test is for the key and not for a non-empty list, so a cycle stored with no issues is
    // not asked for again on each repaint.
    if (cycles->issuesByCycle().contains(cycleId) || m_loadingIssues.contains(cycleId))
        return;
    // Inserted before the load starts: a QCoro task runs at once up to its first suspension, so a
    // load that finished straight away would otherwise remove the id first and leave it stuck in
    // the set.
    m_loadingIssues.insert(cycleId);
    const QPointer<CyclesListView> page(this);
    const QPointer<CycleStore> store(cycles);
    loadRowIssues(page, store, cycleId, &m_loadingIssues);
}

void CyclesListView::newCycle() {
    // Reached from the head's button and from the empty state's action alike. m_sheet is a guarded
    // pointer, so openSheet returns null once the dialog has been deleted.
    presentSheet(this, m_sheet, new CycleFormSheet(m_app, m_stores, std::nullopt, this));
}

} // namespace orvane
