/*
 * Lays the draft's properties out as wrapping chips, shows the value of each and lets a click
 * change it. Property values are not held here: a choice goes into ComposerModel through
 * editDraft(), and the model's draftChanged runs rebuild(), which replaces the chips only when
 * their set differs and then calls refresh() for the values and place() for the positions. Changes
 * in the projects, cycles and initiatives stores go to refresh(). The first show starts the
 * loading of the lists, and the draft's project decides whose milestones are loaded.
 */
#include "app/composer/ComposerChipsRow.h"

#include <numeric>

#include "design/views/Chips.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/composer/ComposerModel.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;
using ComposerChoices::Chip;

namespace {

// A chip that opens its menu when clicked.
class ChipButton : public PropertyChipView {
public:
    ChipButton(Chip chip, std::function<void(Chip)> open, QWidget* parent)
        : PropertyChipView(ComposerChoices::chipSymbol(chip), ComposerChoices::chipTitle(chip), std::nullopt,
                           Variant::chip, false, parent)
        , m_chip(chip)
        , m_open(std::move(open)) {
        setCursor(Qt::PointingHandCursor);
        // Tab reaches a chip but a click does not focus it, so clicking one does not itself take
        // the focus from a field being typed in.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the chip, so a press can be taken back by dragging off it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open(m_chip);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // These keys are not handed to the base class, so the event stays accepted and the dialog
        // around the row does not act on the same Return.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_open(m_chip);
        else
            PropertyChipView::keyPressEvent(event);
    }

private:
    Chip m_chip;
    std::function<void(Chip)> m_open;
};

QCoro::Task<void> loadLists(QPointer<ComposerChipsRow> row, std::shared_ptr<WorkspaceStores> stores,
                            QPointer<WorkspaceStore> workspace) {
    // One after another: the chips fill in as each store publishes.
    co_await stores->projects()->restoreAndRefresh();
    // The shared pointer in the coroutine's frame keeps the stores alive through the awaits. The
    // row and the workspace are only watched, so both are tested again afterwards, and
    // showInitiatives() is read as it stands by then.
    co_await stores->cycles()->restoreAndRefresh();
    if (row && workspace && workspace->showInitiatives())
        co_await stores->initiatives()->restoreAndRefresh();
}

QCoro::Task<void> loadDetail(std::shared_ptr<ProjectDetailStore> detail) {
    // Holding the store by value keeps it alive until the refresh ends, even if the draft has
    // moved on to another project.
    co_await detail->restoreAndRefresh();
}

} // namespace

ComposerChipsRow::ComposerChipsRow(std::shared_ptr<ComposerModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model)) {
    setObjectName(u"ComposerChipsRow"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const auto& stores = m_model->stores();
    // An edit can change which chips apply as well as their values, so it runs rebuild(). The
    // store signals below touch values alone.
    connect(m_model.get(), &ComposerModel::draftChanged, this, &ComposerChipsRow::rebuild);
    connect(stores->projects(), &ProjectStore::changed, this, &ComposerChipsRow::refresh);
    connect(stores->cycles(), &CycleStore::changed, this, &ComposerChipsRow::refresh);
    connect(stores->initiatives(), &InitiativeStore::changed, this, &ComposerChipsRow::refresh);
    if (WorkspaceStore* workspace = m_model->workspace()) {
        connect(workspace, &WorkspaceStore::metaChanged, this, &ComposerChipsRow::refresh);
        connect(workspace, &WorkspaceStore::showInitiativesChanged, this, &ComposerChipsRow::rebuild);
    }

    // The due-date editor: a month calendar with Clear and Set.
    m_dueEditor = new QWidget(this, Qt::Popup);
    m_dueEditor->setObjectName(u"ComposerDueEditor"_s);
    auto* editorLayout = new QVBoxLayout(m_dueEditor);
    editorLayout->setContentsMargins(12, 12, 12, 12);
    editorLayout->setSpacing(10);
    m_calendar = new QCalendarWidget;
    m_calendar->setAccessibleName(u"Due"_s);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    editorLayout->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(u"Clear"_s);
    auto* set = new QPushButton(u"Set"_s);
    set->setDefault(true);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(set);
    editorLayout->addLayout(buttons);
    // A popup closes when the person clicks outside it, and that writes nothing: the draft's due
    // date changes only through these two buttons. The editor is a child of the row and not of its
    // chip, so it survives a rebuild() that replaces the chips.
    connect(clear, &QPushButton::clicked, this, &ComposerChipsRow::clearDue);
    connect(set, &QPushButton::clicked, this, &ComposerChipsRow::setDue);
    m_dueEditor->hide();

    rebuild();
}

ComposerRecords ComposerChipsRow::records() const {
    const auto& stores = m_model->stores();
    ComposerRecords records;
    records.projects = stores->projects()->projects();
    records.cycles = stores->cycles()->cycles();
    records.initiatives = stores->initiatives()->initiatives();
    // Milestones stay empty while the draft has no project or that project's detail has not
    // loaded.
    if (const auto& projectId = m_model->draft().projectId) {
        if (const auto detail = stores->projects()->detailStore(*projectId); detail && detail->detail())
            records.milestones = detail->detail()->milestones;
    }
    return records;
}

PropertyChipView* ComposerChipsRow::chip(Chip which) const {
    for (const auto& [kind, view] : m_chips) {
        if (kind == which)
            return view;
    }
    return nullptr;
}

void ComposerChipsRow::rebuild() {
    WorkspaceStore* workspace = m_model->workspace();
    const QList<Chip> wanted =
        ComposerChoices::chips(m_model->draft(), workspace && workspace->showInitiatives());
    // This runs for each character typed into the title too. Keeping the widgets while the set is
    // the same preserves the keyboard focus on a chip.
    if (wanted != m_shown) {
        for (const auto& entry : std::as_const(m_chips))
            entry.second->deleteLater();
        m_chips.clear();
        for (Chip kind : wanted)
            m_chips.append({kind, new ChipButton(
                                      kind, [this](Chip c) { openChip(c); }, this)});
        m_shown = wanted;
        // Zero makes place() see a new column count and call updateGeometry(), even if the columns
        // stay the same while the number of lines changes.
        m_columns = 0;
        // Children created after their parent has been shown stay hidden until they are shown
        // themselves.
        for (const auto& entry : std::as_const(m_chips))
            entry.second->show();
    }
    if (m_model->draft().projectId != m_milestonesOf)
        loadMilestones();
    refresh();
}

void ComposerChipsRow::refresh() {
    const WorkspaceLookup lookup = m_model->workspace() ? m_model->workspace()->lookup() : WorkspaceLookup();
    const ComposerRecords current = records();
    for (const auto& [kind, view] : std::as_const(m_chips))
        view->setValue(ComposerChoices::chipValue(kind, m_model->draft(), lookup, current));
    // New values change the chips' widths, so the positions are worked out again.
    place();
}

int ComposerChipsRow::heightForWidth(int width) const {
    if (m_chips.isEmpty())
        return 0;
    // n columns need n * 150 + (n - 1) * 8 points, so one extra gap is added before dividing by
    // 158. A width of 624 gives 632 / 158 = 4 columns, and 623 gives 3. place() must count columns
    // the same way, or the height reserved here would not fit its lines.
    const int columns = std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
    // Rounds up: 5 chips in 4 columns give (5 + 4 - 1) / 4 = 2 lines.
    const int rows = int((m_chips.size() + columns - 1) / columns);
    const int chipHeight = m_chips.first().second->sizeHint().height();
    return rows * chipHeight + (rows - 1) * spacing;
}

QSize ComposerChipsRow::sizeHint() const {
    const int width = 4 * minimumColumnWidth + 3 * spacing;
    return QSize(width, heightForWidth(width));
}

void ComposerChipsRow::place() {
    if (m_chips.isEmpty())
        return;
    const int width = std::max(this->width(), minimumColumnWidth);
    const int columns = std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
    const int cellWidth = (width - (columns - 1) * spacing) / columns;
    const int chipHeight = m_chips.first().second->sizeHint().height();
    // Columns as wide as their widest chip, sharing what is left; equal cells only when the
    // chips do not fit that way, so no chip is cut while the row has room.
    QList<int> columnWidths(columns, 0);
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        columnWidths[int(i % columns)] =
            std::max(columnWidths[int(i % columns)], m_chips.at(i).second->sizeHint().width());
    const int natural =
        std::accumulate(columnWidths.cbegin(), columnWidths.cend(), 0) + (columns - 1) * spacing;
    // With width 624 and widest chips of 180, 100, 90 and 120, natural is 490 + 24 = 514 and each
    // column gains 110 / 4 = 27, giving 207, 127, 117 and 147. The 2 points lost in the division
    // stay free at the right. Equal cells of 150 would have cut the first chip.
    if (natural <= width) {
        const int extra = (width - natural) / columns;
        for (int& column : columnWidths)
            column += extra;
    } else {
        columnWidths.fill(cellWidth);
    }
    QList<int> lefts(columns, 0);
    for (int c = 1; c < columns; ++c)
        lefts[c] = lefts[c - 1] + columnWidths[c - 1] + spacing;
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        PropertyChipView* view = m_chips.at(i).second;
        const int column = int(i % columns);
        const int line = int(i / columns);
        // Chips keep their own width: they never stretch to the cell.
        const QSize hint = view->sizeHint();
        view->setGeometry(lefts[column], line * (chipHeight + spacing),
                          std::min(hint.width(), columnWidths[column]), chipHeight);
    }
    // place() runs on each resize, so the parent layout is asked to measure again only when the
    // column count, and with it the height, may have changed.
    if (columns != m_columns) {
        m_columns = columns;
        updateGeometry();
    }
}

void ComposerChipsRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ComposerChipsRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Set before the loading starts, so hiding and showing the row again does not load the lists a
    // second time.
    m_loaded = true;
    loadLists(this, m_model->stores(), m_model->workspace());
}

void ComposerChipsRow::loadMilestones() {
    m_milestonesOf = m_model->draft().projectId;
    if (!m_milestonesOf)
        return;
    if (auto detail = m_model->stores()->projects()->detailStore(*m_milestonesOf)) {
        // Going back to an earlier project can bring the same detail store again; the unique
        // connection keeps refresh() from running twice for one change.
        connect(detail.get(), &ProjectDetailStore::changed, this, &ComposerChipsRow::refresh,
                Qt::UniqueConnection);
        loadDetail(detail);
    }
}

QMenu* ComposerChipsRow::makeMenu(Chip which, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"ComposerMenu"_s);
    const WorkspaceLookup lookup = m_model->workspace() ? m_model->workspace()->lookup() : WorkspaceLookup();
    std::weak_ptr<ComposerModel> weak = m_model;
    for (const ComposerMenuEntry& entry : ComposerChoices::menu(which, m_model->draft(), lookup, records())) {
        QAction* action = menu->addAction(entry.title);
        // An entry with no apply has nothing to run, so it is disabled whatever its own flag says.
        action->setEnabled(entry.enabled && bool(entry.apply));
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (entry.apply) {
            // The entries are a snapshot, but the edit is applied to the draft as it is when the
            // action fires. The model is held weakly, so an open menu does not prolong its life.
            connect(action, &QAction::triggered, menu, [weak, apply = entry.apply] {
                if (auto model = weak.lock())
                    model->editDraft(apply);
            });
        }
    }
    return menu;
}

void ComposerChipsRow::openChip(Chip which) {
    PropertyChipView* view = chip(which);
    if (!view || !isEnabled())
        return;
    if (which == Chip::dueDate) {
        openDueEditor();
        return;
    }
    QMenu* menu = makeMenu(which, this);
    // popup() returns at once, so the menu has to outlive this call and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(view->mapToGlobal(QPoint(0, view->height() + 2)));
}

void ComposerChipsRow::openDueEditor() {
    const auto& due = m_model->draft().dueDate;
    // Starting at today only moves the calendar's selection; the draft stays without a due date
    // until Set is pressed.
    m_calendar->setSelectedDate(due ? QDate(due->year, due->month, due->day) : QDate::currentDate());
    PropertyChipView* view = chip(Chip::dueDate);
    const QPoint at = view ? view->mapToGlobal(QPoint(0, view->height() + 2)) : mapToGlobal(QPoint());
    m_dueEditor->adjustSize();
    m_dueEditor->move(at);
    m_dueEditor->show();
}

void ComposerChipsRow::clearDue() {
    m_model->editDraft([](ComposerDraft& draft) { draft.dueDate.reset(); });
    m_dueEditor->hide();
}

void ComposerChipsRow::setDue() {
    const QDate day = m_calendar->selectedDate();
    m_model->editDraft([day](ComposerDraft& draft) {
        draft.dueDate = CalendarDay{day.year(), day.month(), day.day()};
    });
    m_dueEditor->hide();
}

} // namespace orvane
