/*
 * Builds and keeps up to date a column of editable controls for one issue. Store signals lead to
 * sync(), which first settles the loading row, makes the form if it is still missing, and then
 * refills titles, pictures and enabled states from the detail store. Menus are filled when they
 * open, and a choice travels through send() to save(), whose result comes back as another store
 * signal. The due date goes through a popover holding a draft day instead. Lists behind the menus
 * are asked for only once the issue is there and the column is visible.
 */
#include "app/issues/IssueInspector.h"
#include "app/clients/RelatedNames.h"

#include "app/issues/IssueMenus.h"
#include "app/issues/LabelsEditor.h"
#include "app/issues/RelationsSection.h"
#include "app/shell/AppModel.h"
#include "app/work/AttachmentsSection.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/LoadStateView.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneStyle.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/stores/WorkStore.h"
#include "kit/workspace/Estimates.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Menu titles longer than this are cut with "…"; the column is narrow.
constexpr int menuTextWidth = 180;

// A borderless pop-up control: an optional picture, then the title; it keeps its own size.
QToolButton* menuButton(QWidget* parent) {
    // The menu starts empty and belongs to the button, so it goes when the button goes. Callers
    // fill it on aboutToShow. InstantPopup opens it on a plain press, and the style sheet removes
    // the arrow that Qt would otherwise draw beside the title.
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(OrvaneFont::body());
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setStyleSheet(u"QToolButton { padding: 2px 4px; }"
                          u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    button->setMenu(new QMenu(button));
    return button;
}

// What a button was last given: the form is synced on every change of the issue and of the
// lists it names, and a title, picture and colour shown already are not made again.
constexpr const char* titleKeyProperty = "orvaneTitleKey";

// The title, and the picture `icon` makes (named by `iconKey`), in `color`.
void setTitle(QToolButton* button, const QString& text, const QString& iconKey,
              const std::function<QIcon()>& icon, const QColor& color) {
    // The key joins all that decides the look, so a change of screen ratio alone also repaints the
    // picture. For the text "Add cycle", no icon key, opaque black and ratio 2, the parts are "Add
    // cycle", "", "ff000000" and "2". The separator keeps neighbouring parts from running
    // together, and since a key is never empty, a fresh button always gets its first title.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString key = text + u'\x1f' + iconKey + u'\x1f' + QString::number(color.rgba(), 16) + u'\x1f' +
                        QString::number(ratio);
    if (button->property(titleKeyProperty).toString() == key)
        return;
    button->setProperty(titleKeyProperty, key);
    // The key and the accessible name hold the full text; only the visible title is cut. The
    // tooltip appears just when something was cut, as it would otherwise repeat the button.
    const QString fitted = button->fontMetrics().elidedText(text, Qt::ElideRight, menuTextWidth);
    button->setText(IssueMenus::literalText(fitted));
    button->setToolTip(fitted == text ? QString() : text);
    button->setAccessibleName(text);
    // An empty function means no picture, as for the estimate and cycle. The function is called
    // only past the key check, so anything it draws must be reflected in iconKey or in one of the
    // other key parts.
    button->setIcon(icon ? icon() : QIcon());
    OrvaneStyle::spaceIconFromText(button);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
}

// Draws a square picture in logical units at the screen's sharpness: size 16 at ratio 2 gives a 32
// by 32 pixel map, while `draw` still sees a rectangle of 16 by 16. The painter is ended before
// the pixmap is handed to the icon, because a pixmap should not be copied while it is being
// painted on.
QIcon painted(const std::function<void(QPainter&, const QRectF&)>& draw, int size = 16) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(0, 0, size, size));
    painter.end();
    return QIcon(pixmap);
}

// The action comes back unconnected; the caller attaches the write to its triggered signal. The
// property records the symbol's name next to the icon, since a QIcon cannot tell which symbol it
// was made from.
QAction* addChoice(QMenu* menu, const QString& text, bool current) {
    QAction* action = menu->addAction(IssueMenus::literalText(text));
    if (current) {
        action->setIcon(OrvaneSymbols::icon(u"checkmark"_s, OrvaneColor::textBody()));
        action->setProperty(IssueMenus::symbolProperty, u"checkmark"_s);
    }
    return action;
}

// A section of the grouped form: its title, then its rows on a panel.
QWidget* section(const QString& title, QWidget* content, QWidget* parent) {
    // Adding `content` to the layout makes it a child of the box, so callers may pass a widget
    // without a parent and need not delete it.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new TokenLabel(
        title, OrvaneFont::subheadline(QFont::DemiBold), [] { return OrvaneColor::textSecondary(); }, box);
    column->addWidget(heading);
    column->addWidget(content);
    return box;
}

} // namespace

// Starts with just the loading row; the form waits for build(). Connections are made before the
// closing sync(), so that later changes are not missed, and each uses this object as its context,
// which ends them when the column is destroyed.
IssueInspector::IssueInspector(AppModel* app, std::shared_ptr<IssueDetailStore> store,
                               std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_store(std::move(store))
    , m_stores(std::move(stores))
    , m_dueDraft(QDateTime::currentDateTime()) {
    setObjectName(u"IssueInspector"_s);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::every, this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_loading = new LoadingRow(u"Loading properties…"_s, this);
    root->addWidget(m_loading);

    IssueDetailStore* detail = m_store.get();
    connect(detail, &IssueDetailStore::detailChanged, this, &IssueInspector::sync);
    connect(detail, &IssueDetailStore::savingChanged, this, &IssueInspector::sync);
    // A load that begins or ends changes what the column waits for, not the form's values.
    connect(detail, &IssueDetailStore::loadChanged, this, [this] {
        // Only the arrival of an issue with no form yet needs the full sync() here. With a form in
        // place its values come through detailChanged, so showing or hiding the parts is enough.
        if (syncLoad() && !m_scroll)
            sync();
    });
    if (WorkspaceStore* workspace = m_stores->workspace()) {
        connect(workspace, &WorkspaceStore::metaChanged, this, &IssueInspector::sync);
        connect(workspace, &WorkspaceStore::showInitiativesChanged, this, &IssueInspector::sync);
    }
    connect(m_stores->cycles(), &CycleStore::changed, this, &IssueInspector::sync);
    connect(m_stores->projects(), &ProjectStore::changed, this, &IssueInspector::sync);
    connect(m_stores->initiatives(), &InitiativeStore::changed, this, &IssueInspector::sync);
    connect(m_names, &RelatedNames::changed, this, &IssueInspector::sync);
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        // With no form there is nothing to recolour, because build() reads the current colour
        // itself. The canvas holds its colour in a palette of its own, so it has to be set again
        // by hand. Button titles follow through sync(), as their keys contain the colours.
        if (!m_scroll)
            return;
        QPalette palette = m_scroll->widget()->palette();
        palette.setColor(QPalette::Window, OrvaneColor::groupedBackground());
        m_scroll->widget()->setPalette(palette);
        sync(); // the status menu follows the appearance itself
    });
    // When the store already holds the issue, this builds and fills the form within the
    // constructor; otherwise it just settles the loading row.
    sync();
}

IssueInspector::~IssueInspector() = default;

// Must run once: a non-null m_scroll is what the other methods take as the sign that the form
// exists, and both callers check it first. It creates controls without values, so a sync has to
// follow before the form means anything.
void IssueInspector::build() {
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(true);
    QPalette palette = canvas->palette();
    palette.setColor(QPalette::Window, OrvaneColor::groupedBackground());
    canvas->setPalette(palette);
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(20);
    // In its place before it is filled: a filled canvas given to the scroll area would have the
    // style, font and palette of every widget in it worked out again.
    m_scroll->setWidget(canvas);
    // The cast relies on the constructor having installed a QVBoxLayout. Stretch 1 gives the form
    // all the height that the loading row leaves.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_scroll, 1);

    // Shared by the Properties and Project groups, so their rows look alike. Fields stay at their
    // size hint, which keeps a button as wide as its title instead of stretching over the row.
    auto formOf = [](QWidget* owner) {
        auto* form = new QFormLayout(owner);
        form->setContentsMargins(0, 0, 0, 0);
        form->setHorizontalSpacing(12);
        form->setVerticalSpacing(6);
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        form->setRowWrapPolicy(QFormLayout::DontWrapRows);
        return form;
    };
    auto rowTitle = [](const QString& text) {
        return new TokenLabel(text, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    };

    // Properties.
    auto* properties = new QWidget;
    m_properties = formOf(properties);
    m_statusMenu = nullptr;
    // Status has to stay row 0, since syncProperties() swaps the placeholder by that index. The
    // real control needs the issue's values to be constructed, and there may be no issue yet.
    m_properties->addRow(rowTitle(u"Status"_s), new QWidget); // the status menu takes its place
    m_priority = menuButton(properties);
    connect(m_priority->menu(), &QMenu::aboutToShow, this, [this] {
        // Cleared and refilled on each opening, so the entries reflect the issue and lists of that
        // moment and sync() need not touch the menus. The other menus here work the same way; with
        // no issue they stay empty.
        QMenu* menu = m_priority->menu();
        menu->clear();
        if (const auto issue = m_store->issue())
            IssueMenus::addPriorityEntries(menu, m_app, m_stores, issue->id, priorityRank(issue->priority));
    });
    m_properties->addRow(rowTitle(u"Priority"_s), m_priority);

    auto* dueRow = new QWidget(properties);
    auto* dueLayout = new QHBoxLayout(dueRow);
    dueLayout->setContentsMargins(0, 0, 0, 0);
    dueLayout->setSpacing(4);
    // Not a menuButton(): a click opens the calendar popover, so this button has no menu and no
    // indicator to hide.
    m_due = new QToolButton(dueRow);
    m_due->setAutoRaise(true);
    m_due->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_due->setFont(OrvaneFont::body());
    m_due->setCursor(Qt::PointingHandCursor);
    m_due->setStyleSheet(u"QToolButton { padding: 2px 4px; }"_s);
    connect(m_due, &QToolButton::clicked, this, &IssueInspector::openDuePopover);
    dueLayout->addWidget(m_due);
    m_dueDay = new TokenLabel(
        {}, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }, dueRow);
    dueLayout->addWidget(m_dueDay);
    m_properties->addRow(rowTitle(u"Due date"_s), dueRow);

    m_estimate = menuButton(properties);
    connect(m_estimate->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = m_estimate->menu();
        menu->clear();
        const auto issue = m_store->issue();
        if (!issue)
            return;
        const std::optional<Team> team = m_stores->workspace()->lookup().team(issue->teamId);
        // Patch::null() asks for the value to be cleared, which differs from leaving the field of
        // the input untouched. Every write below sets one field of a fresh input and names the
        // same field to send().
        connect(addChoice(menu, u"No estimate"_s, false), &QAction::triggered, this, [this] {
            UpdateIssueInput input;
            input.estimate = Patch<double>::null();
            send(input, IssueField::estimate);
        });
        // The issue's present estimate is passed along with the team to work out the values on
        // offer. No entry is ticked; the button's title shows the current value.
        for (const double value : Estimates::choices(team, issue->estimate)) {
            QAction* action = addChoice(menu, Estimates::label(value, team), false);
            // `value` is captured by copy because the action fires long after the loop has ended.
            connect(action, &QAction::triggered, this, [this, value] {
                UpdateIssueInput input;
                input.estimate = Patch<double>(value);
                send(input, IssueField::estimate);
            });
        }
    });
    m_properties->addRow(rowTitle(u"Estimate"_s), m_estimate);

    m_assignee = menuButton(properties);
    connect(m_assignee->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = m_assignee->menu();
        menu->clear();
        if (const auto issue = m_store->issue())
            IssueMenus::addAssigneeEntries(menu, m_app, m_stores, issue->id, issue->assigneeId);
    });
    m_properties->addRow(rowTitle(u"Assignee"_s), m_assignee);

    m_cycle = menuButton(properties);
    connect(m_cycle->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = m_cycle->menu();
        menu->clear();
        const auto issue = m_store->issue();
        if (!issue)
            return;
        connect(addChoice(menu, u"No cycle"_s, false), &QAction::triggered, this, [this] {
            UpdateIssueInput input;
            input.cycleId = Patch<QString>::null();
            send(input, IssueField::cycle);
        });
        for (const Cycle& cycle : m_stores->cycles()->cycles()) {
            // Offers the cycles of the issue's own team that are not completed. With an issue in
            // team A, an active cycle of team B and a completed one of team A are both skipped.
            if (cycle.teamId != issue->teamId || cycle.status.kind() == CycleStatus::completed)
                continue;
            // A copy of the id goes into the handler, as a reference into the store's list could
            // dangle if that list changes while the menu is open.
            const QString id = cycle.id;
            connect(addChoice(menu, cycle.displayName(), issue->cycleId == id), &QAction::triggered, this,
                    [this, id] {
                        UpdateIssueInput input;
                        input.cycleId = Patch<QString>(id);
                        send(input, IssueField::cycle);
                    });
        }
    });
    m_properties->addRow(rowTitle(u"Cycle"_s), m_cycle);
    column->addWidget(section(u"Properties"_s, properties, canvas));

    // Labels.
    m_labels = new LabelsEditor(m_app, m_store, m_stores->workspace());
    column->addWidget(section(u"Labels"_s, m_labels, canvas));

    // Project and initiative.
    auto* project = new QWidget;
    m_projectRows = formOf(project);
    m_project = menuButton(project);
    connect(m_project->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = m_project->menu();
        menu->clear();
        const auto issue = m_store->issue();
        if (!issue)
            return;
        // The issue's own project first, by its own name; the Projects page's list offers the
        // others.
        QList<std::pair<QString, QString>> others;
        // A project without a team is open to every issue; one with a team is offered just to
        // issues of that team. The issue's own project may turn up here too, and fillLinkMenu()
        // drops that duplicate.
        for (const Project& candidate : m_stores->projects()->projects()) {
            if (!candidate.teamId || *candidate.teamId == issue->teamId)
                others.append({candidate.id, candidate.name});
        }
        fillLinkMenu(menu, u"No project"_s, RelatedNames::Kind::project, issue->projectId, others,
                     &UpdateIssueInput::projectId, IssueField::project);
    });
    m_projectRows->addRow(rowTitle(u"Project"_s), m_project);
    m_initiative = menuButton(project);
    connect(m_initiative->menu(), &QMenu::aboutToShow, this, [this] {
        QMenu* menu = m_initiative->menu();
        menu->clear();
        const auto issue = m_store->issue();
        if (!issue)
            return;
        // The issue's own initiative first, by its own name; the Initiatives page's list offers
        // the others.
        QList<std::pair<QString, QString>> others;
        // Unlike projects, initiatives are not filtered by team.
        for (const Initiative& candidate : m_stores->initiatives()->initiatives())
            others.append({candidate.id, candidate.name});
        fillLinkMenu(menu, u"No initiative"_s, RelatedNames::Kind::initiative, issue->initiativeId, others,
                     &UpdateIssueInput::initiativeId, IssueField::initiative);
    });
    // Kept as a member because syncProject() hides the title together with its button; hiding the
    // button alone would leave the word standing in the row.
    m_initiativeLabel = rowTitle(u"Initiative"_s);
    m_projectRows->addRow(m_initiativeLabel, m_initiative);
    column->addWidget(section(u"Project"_s, project, canvas));

    m_relations = new RelationsSection(m_app, m_store, m_stores, canvas);
    column->addWidget(section(u"Relations"_s, m_relations, canvas));

    m_attachments = new AttachmentsSection(m_store.get(), false, m_stores, m_app.data(), canvas);
    column->addWidget(m_attachments);
    // Takes up the spare height, so the sections stay packed at the top of a tall column.
    column->addStretch(1);
}

// Made at most once, on the first opening, and reused after that. As a Qt::Popup it closes on a
// press outside it, and then nothing is written: the chosen day lives in m_dueDraft until Set is
// pressed.
void IssueInspector::buildDuePopover() {
    m_duePopover = new QWidget(this, Qt::Popup);
    m_duePopover->setObjectName(u"DuePopover"_s);
    auto* pop = new QVBoxLayout(m_duePopover);
    pop->setContentsMargins(12, 12, 12, 12);
    pop->setSpacing(10);
    m_dueCalendar = new QCalendarWidget(m_duePopover);
    m_dueCalendar->setAccessibleName(u"Due"_s);
    m_dueCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Also runs when openDuePopover() moves the calendar to another day, not just on a click. That
    // is harmless to the draft, since the date is the one being set and only the time becomes
    // noon.
    connect(m_dueCalendar, &QCalendarWidget::selectionChanged, this,
            [this] { m_dueDraft = QDateTime(m_dueCalendar->selectedDate(), QTime(12, 0)); });
    pop->addWidget(m_dueCalendar);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(u"Clear"_s, m_duePopover);
    connect(clear, &QPushButton::clicked, this, &IssueInspector::clearDue);
    auto* set = new QPushButton(u"Set"_s, m_duePopover);
    set->setProperty("prominent", true);
    set->setDefault(true);
    connect(set, &QPushButton::clicked, this, &IssueInspector::setDue);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    buttons->addWidget(set);
    pop->addLayout(buttons);
}

void IssueInspector::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The form is made with the page, hidden while the issue is on its way: the turn that
    // shows the issue then only fills it in.
    if (!m_scroll) {
        // build() comes before sync() so that the latter finds the form and has just to fill it.
        // If the issue is already there, that sync() may post the loads itself; the call below
        // then returns at once because of m_loadsPosted.
        build();
        sync();
    }
    startLoads();
}

void IssueInspector::startLoads() {
    // Asked for in a turn of their own, once the form has painted: the lists' answers are shown
    // (and the form synced to them) after the issue is, not in the turn that shows it.
    if (m_loadsPosted || !loadsDue())
        return;
    // Holds back further posts until the timer has fired. Several store signals in one turn, each
    // leading to sync(), thus result in one pass over the loads.
    m_loadsPosted = true;
    // Passing `this` as context drops the call if the column is destroyed first. All conditions
    // are tested again inside, because the column may have been hidden or the issue gone since the
    // post.
    QTimer::singleShot(0, this, [this] {
        m_loadsPosted = false;
        if (!isVisible())
            return; // the next show asks again
        if (!m_loadedChoices && m_store->issue()) {
            // Set before the load starts, so the syncs that its answers cause do not ask again.
            // The flag lasts as long as this column, whatever the outcome.
            m_loadedChoices = true;
            loadChoices(); // not kept: each store guards itself
        }
        if (!m_loadedInitiatives && m_store->issue() && m_stores->workspace() &&
            m_stores->workspace()->showInitiatives()) {
            // Tracked apart from the other lists because initiatives can be switched on later:
            // showInitiativesChanged then leads through sync() back to startLoads(), and only this
            // part is still due.
            m_loadedInitiatives = true;
            loadInitiatives(); // not kept
        }
    });
}

// True while at least one list has yet to be asked for. With the choices loaded and initiatives
// hidden it is false, so routine syncs post no timer; without an issue nothing is due.
bool IssueInspector::loadsDue() const {
    if (!m_store->issue())
        return false;
    return !m_loadedChoices ||
           (!m_loadedInitiatives && m_stores->workspace() && m_stores->workspace()->showInitiatives());
}

// The two stores are asked one after the other. Both guarded pointers are taken before the first
// wait and no member is touched after it, so the task does not depend on the column still
// existing; a store deleted meanwhile reads as null and is skipped.
QCoro::Task<void> IssueInspector::loadChoices() {
    QPointer<ProjectStore> projects = m_stores->projects();
    QPointer<CycleStore> cycles = m_stores->cycles();
    if (projects)
        co_await projects->restoreAndRefresh();
    if (cycles)
        co_await cycles->restoreAndRefresh();
}

QCoro::Task<void> IssueInspector::loadInitiatives() {
    QPointer<InitiativeStore> initiatives = m_stores->initiatives();
    if (initiatives)
        co_await initiatives->restoreAndRefresh();
}

bool IssueInspector::showsLoading() const {
    // isHidden() tells whether the row itself was hidden. isVisible() would also be false whenever
    // the column or its window is not on screen.
    return !m_loading->isHidden();
}

// Walks the Properties rows, then the Project rows, and leaves out hidden titles. The result runs
// Status, Priority, Due date, Estimate, Assignee, Cycle, Project, followed by Initiative only when
// the workspace shows initiatives. Before build() the list is empty.
QStringList IssueInspector::rowTitles() const {
    QStringList titles;
    if (!m_properties)
        return titles;
    for (QFormLayout* form : {m_properties, m_projectRows}) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
            if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
                label && !label->isHidden())
                titles.append(label->text());
        }
    }
    return titles;
}

// Whether the issue is there; the loading row and the form shown as it says.
bool IssueInspector::syncLoad() {
    // An issue already held wins over the load state: a refresh that fails or is still running
    // leaves the form on show.
    const bool loaded = m_store->issue().has_value();
    // A load that failed says so on the page, with its retry; the column stops waiting.
    const LoadState& load = m_store->load();
    // An old error does not count while a new attempt runs. Without an issue, error plus
    // refreshing shows the loading row, and error without refreshing shows neither row nor form.
    const bool failed = !loaded && load.error.has_value() && !load.isRefreshing;
    m_loading->setVisible(!loaded && !failed);
    if (m_scroll)
        m_scroll->setVisible(loaded);
    return loaded;
}

// The one entry for all change signals, cheap to repeat because unchanged titles and status fields
// are skipped. The order matters: syncLoad() guarantees the issue that the two fillers
// dereference, and build() the controls they write to.
void IssueInspector::sync() {
    if (!syncLoad())
        return;
    // Made now when the issue came before the column's own turn for it.
    if (!m_scroll)
        build();
    // The choices load once the form is on screen; the Initiative row once it is shown.
    if (isVisible())
        startLoads();
    syncProperties();
    syncProject();
}

void IssueInspector::syncProperties() {
    // Dereferenced without a check, so this may only be called once syncLoad() has returned true,
    // as sync() does.
    const Issue issue = *m_store->issue();
    const WorkspaceLookup& lookup = m_stores->workspace()->lookup();
    const QSet<IssueField>& saving = m_store->saving();

    const std::optional<WorkflowStatus> status = lookup.status(issue.statusId);
    StatusMenu::Fields fields;
    fields.issueId = issue.id;
    fields.teamId = issue.teamId;
    fields.statusId = issue.statusId;
    // A status id that the workspace lookup does not know shows as "Add status" with the unstarted
    // type and no colour. metaChanged triggers another sync, which picks up the real status once
    // the lookup has it.
    fields.type = status ? orvaneStatusTypeFromWire(status->type.wireValue()) : OrvaneStatusType::unstarted;
    fields.name = status ? status->name : u"Add status"_s;
    fields.colorHex = status ? status->color : std::nullopt;
    fields.disabled = saving.contains(IssueField::status);
    if (m_statusMenu) {
        // Shown in place: a status changed or saved is a new text and glyph, not a new control.
        const StatusMenu::Fields& shown = m_statusMenu->fields();
        const bool sameStatus = shown.issueId == fields.issueId && shown.teamId == fields.teamId &&
                                shown.statusId == fields.statusId && shown.name == fields.name &&
                                shown.type == fields.type && shown.colorHex == fields.colorHex &&
                                shown.disabled == fields.disabled;
        if (!sameStatus)
            m_statusMenu->setFields(fields);
    } else {
        // Happens on the first sync with an issue; later ones take the branch above. The
        // placeholder must leave the layout first, as QFormLayout refuses a widget for an occupied
        // cell. It is hidden at once because deleteLater() removes it only when control returns to
        // the event loop.
        auto* menu = new StatusMenu(m_app, m_stores, fields, m_properties->parentWidget());
        QLayoutItem* old = m_properties->itemAt(0, QFormLayout::FieldRole);
        if (QWidget* previous = old ? old->widget() : nullptr) {
            m_properties->removeWidget(previous);
            previous->hide();
            previous->deleteLater();
        }
        m_properties->setWidget(0, QFormLayout::FieldRole, menu);
        m_statusMenu = menu;
    }

    const OrvanePriority priority = priorityRank(issue.priority);
    // The priority's number serves as the picture's key, so the glyph is redrawn when the priority
    // changes and not on other syncs.
    setTitle(
        m_priority, priority == OrvanePriority::noPriority ? u"Add priority"_s : priorityLabel(priority),
        QString::number(int(priority)),
        [priority] {
            return painted(
                [priority](QPainter& p, const QRectF& r) { PriorityGlyph::paint(p, r, priority); });
        },
        OrvaneColor::textBody());
    // Each row is locked while its own field is being written, and the others stay usable.
    // savingChanged brings the sync that opens it again.
    m_priority->setEnabled(!saving.contains(IssueField::priority));

    // A finished issue has no time left to count: its due day shows, plainly.
    const bool finished =
        fields.type == OrvaneStatusType::completed || fields.type == OrvaneStatusType::canceled;
    // Gives the wording and, optionally, a tone; without a tone the plain body colour is used. For
    // a completed or canceled issue with a due date both are replaced below, so no urgency shows.
    auto [dueText, dueTone] = dueLabel(issue.dueDate);
    if (finished && issue.dueDate) {
        dueText = RelativeDate::dueDay(*issue.dueDate);
        dueTone = std::nullopt;
    }
    const QColor dueColor = dueTone ? toneColor(*dueTone) : OrvaneColor::textBody();
    setTitle(
        m_due, dueText, u"calendar"_s, [dueColor] { return OrvaneSymbols::icon(u"calendar"_s, dueColor); },
        dueColor);
    m_dueDay->setText(issue.dueDate ? RelativeDate::dueDay(*issue.dueDate) : QString());
    // The extra day label accompanies the button's wording on an open issue. On a finished one the
    // button itself already carries the day, and the label would say it twice.
    m_dueDay->setVisible(issue.dueDate.has_value() && !finished);
    // Disables the whole row widget, so the button and the day label beside it grey out together.
    m_due->parentWidget()->setEnabled(!saving.contains(IssueField::dueDate));

    const std::optional<Team> team = lookup.team(issue.teamId);
    setTitle(m_estimate, issue.estimate ? Estimates::label(*issue.estimate, team) : u"Add estimate"_s, {}, {},
             OrvaneColor::textBody());
    m_estimate->setEnabled(!saving.contains(IssueField::estimate));

    const std::optional<User> assignee = lookup.user(issue.assigneeId);
    // Name and email are copied out as values for the drawing function and also form the picture's
    // key. Two people who share a name but not an address therefore still get different keys, and
    // the avatar is drawn anew. The title falls back to the email when there is no name.
    const std::optional<QString> name = assignee ? assignee->name : std::nullopt;
    const std::optional<QString> email = assignee ? std::optional<QString>(assignee->email) : std::nullopt;
    setTitle(
        m_assignee, assignee ? assignee->name.value_or(assignee->email) : u"Add assignee"_s,
        name.value_or(QString()) + u'\x1f' + email.value_or(QString()),
        [name, email] {
            return painted(
                [name, email](QPainter& p, const QRectF& r) { AvatarView::paint(p, r, name, email); });
        },
        OrvaneColor::textBody());
    m_assignee->setEnabled(!saving.contains(IssueField::assignee));

    QString cycle = u"Add cycle"_s;
    if (issue.cycleId) {
        // The issue holds just the cycle's id; its name is looked up in the cycle store's list. A
        // change of that list triggers a sync, so the title follows it.
        for (const Cycle& candidate : m_stores->cycles()->cycles()) {
            if (candidate.id == *issue.cycleId) {
                cycle = candidate.displayName();
                break;
            }
        }
    }
    setTitle(m_cycle, cycle, {}, {}, OrvaneColor::textBody());
    m_cycle->setEnabled(!saving.contains(IssueField::cycle));
}

void IssueInspector::syncProject() {
    // Has the same precondition as syncProperties(): the issue must be present. Names come from
    // m_names, whose changed signal runs sync() again when a text it gave is updated.
    const Issue issue = *m_store->issue();
    const QSet<IssueField>& saving = m_store->saving();
    // By the project's own name: the Projects page's list may not hold it.
    const QString project =
        issue.projectId ? m_names->text(RelatedNames::Kind::project, *issue.projectId) : u"Add project"_s;
    const QColor symbolColor = OrvaneColor::textSecondary();
    // The symbol is painted in the secondary colour while the title's key records only the body
    // colour. Adding the symbol's colour to the icon key makes the picture follow a change of that
    // colour as well.
    setTitle(
        m_project, project, u"folder"_s + symbolColor.name(QColor::HexArgb),
        [symbolColor] { return OrvaneSymbols::icon(u"folder"_s, symbolColor); }, OrvaneColor::textBody());
    m_project->setEnabled(!saving.contains(IssueField::project));

    const bool showInitiatives = m_stores->workspace()->showInitiatives();
    // Title and button are switched together. While they are hidden the initiative's name is not
    // asked of m_names, and the button is given an empty text.
    m_initiative->setVisible(showInitiatives);
    m_initiativeLabel->setVisible(showInitiatives);
    // By the initiative's own name: the Initiatives page's list may not hold it.
    const QString initiative = !issue.initiativeId ? u"Add initiative"_s
                               : showInitiatives
                                   ? m_names->text(RelatedNames::Kind::initiative, *issue.initiativeId)
                                   : QString();
    // Not disabled while its write runs: a second choice may follow the first.
    setTitle(
        m_initiative, initiative, u"flag"_s + symbolColor.name(QColor::HexArgb),
        [symbolColor] { return OrvaneSymbols::icon(u"flag"_s, symbolColor); }, OrvaneColor::textBody());
}

// ---- writing ---------------------------------------------------------------------------------

void IssueInspector::fillLinkMenu(QMenu* menu, const QString& none, RelatedNames::Kind kind,
                                  const std::optional<QString>& chosen,
                                  const QList<std::pair<QString, QString>>& others,
                                  Patch<QString> UpdateIssueInput::*link, IssueField field) {
    // An empty id stands for "none" all through this method. With chosen "p2" and others p1, p2,
    // p3, the menu reads none, p2, p1, p3: the chosen record comes first and its copy in the list
    // is left out.
    QList<std::pair<QString, QString>> choices{{QString(), none}};
    if (chosen)
        choices.append({*chosen, m_names->text(kind, *chosen)});
    for (const auto& other : others) {
        // When nothing is chosen, `chosen` holds no value and compares unequal to every id, so all
        // the others are kept.
        if (other.first != chosen)
            choices.append(other);
    }
    for (const auto& [id, name] : choices) {
        // The empty id is ruled out, so the "none" entry never gets a checkmark, even when the
        // issue has no link.
        const bool current = !id.isEmpty() && chosen == id;
        // Everything is captured by value: `choices` and the parameters end with this call, while
        // the actions live until the menu is next cleared.
        connect(addChoice(menu, name, current), &QAction::triggered, this, [this, id, link, field] {
            UpdateIssueInput input;
            // `link` is a pointer to a member, which lets one method write either projectId or
            // initiativeId. `field` has to name the same property, since it is what the store is
            // told is being saved.
            input.*link = id.isEmpty() ? Patch<QString>::null() : Patch<QString>(id);
            send(input, field);
        });
    }
}

void IssueInspector::send(UpdateIssueInput input, IssueField field) {
    // The task is dropped here, so nobody would see an exception from it; save() therefore has to
    // deal with failures itself.
    save(std::move(input), QSet<IssueField>{field}); // not kept: it ends when the service answers
}

QCoro::Task<void> IssueInspector::save(UpdateIssueInput input, QSet<IssueField> fields) {
    // After the wait only these locals are used, because the column may have been closed by then.
    // The shared pointer keeps the store alive until the write ends, and the guarded one turns
    // null if the app model is deleted, in which case the error is not shown.
    QPointer<AppModel> app = m_app;
    std::shared_ptr<IssueDetailStore> store = m_store;
    // The other open stores showing the issue learn the answer from the write road.
    std::exception_ptr failure;
    try {
        co_await store->update(std::move(input), std::move(fields));
    } catch (...) {
        // Held and reported after the handler, so success and failure leave by the same path and
        // no exception reaches the caller.
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

void IssueInspector::openDuePopover() {
    const auto issue = m_store->issue();
    if (!issue)
        return;
    if (!m_duePopover)
        buildDuePopover();
    // Every opening starts from the issue's own due day, or from today when there is none, so a
    // draft abandoned earlier is not carried over.
    m_dueDraft = issue->dueDate ? issue->dueDate->date(QTimeZone::systemTimeZone()).toLocalTime()
                                : QDateTime::currentDateTime();
    m_dueCalendar->setSelectedDate(m_dueDraft.date());
    m_duePopover->adjustSize();
    // Opens four pixels below the button, in global coordinates because a popup is a window of its
    // own. Its size is settled just before, as the clamping below needs the width.
    QPoint at = m_due->mapToGlobal(QPoint(0, m_due->height() + 4));
    if (const QScreen* screen = m_due->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the popover within the screen sideways. With room from 0 to 1439 and a width of
        // 300, a wanted x of 1300 becomes 1139. The inner max covers a popover wider than the
        // room: std::clamp requires the upper bound not to lie below the lower one.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_duePopover->width())));
    }
    m_duePopover->move(at);
    m_duePopover->show();
}

void IssueInspector::setDue() {
    UpdateIssueInput input;
    // Only the draft's day counts; its time is replaced by noon. Noon lies far from both ends of
    // the day, so a clock change around midnight cannot push it to a neighbouring date, and the
    // same zone is used to turn it back into a calendar day.
    const QDateTime noon(m_dueDraft.date(), QTime(12, 0), QTimeZone::systemTimeZone());
    input.dueDate = Patch<CalendarDay>(CalendarDay::fromDate(noon, QTimeZone::systemTimeZone()));
    // The popover may not exist, as this is a public method that can be called without opening it.
    // It is hidden before the write, so the user does not wait for the answer.
    if (m_duePopover)
        m_duePopover->hide();
    send(input, IssueField::dueDate);
}

// Sends an explicit null so that the date is removed. The draft is left alone, since the next
// opening sets it anew.
void IssueInspector::clearDue() {
    UpdateIssueInput input;
    input.dueDate = Patch<CalendarDay>::null();
    if (m_duePopover)
        m_duePopover->hide();
    send(input, IssueField::dueDate);
}

} // namespace orvane
