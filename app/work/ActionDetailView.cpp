/*
 * Shows one waiting item, found by its key in the actions store, and carries out what can be done
 * with it. The store's signals lead to `sync`, which looks the item up again and rebuilds the
 * content when it differs from what is shown. Changes to the item go through `run`, which lets one
 * operation through at a time, and `runAction`, which awaits it, reports the outcome and ends the
 * busy state. Rescheduling and snoozing first ask for a date in a sheet.
 */
#include "app/work/ActionDetailView.h"

#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "app/work/ActionsView.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/PullDownButton.h"
#include "design/views/StateViews.h"
#include "design/views/TagView.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ActionsStore.h"
#include "kit/workspace/DateFieldFormat.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* wrappedLabel(const QString& text, const QFont& font, std::function<QColor()> color, QWidget* parent) {
    QLabel* label = plainTextLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

// The pane's column asks for the reading width, so the reading column lays it out as wide as
// it may be rather than at the width of its longest unwrapped word.
class WideColumn : public QWidget {
public:
    using QWidget::QWidget;
    // The height still follows the content; only the preferred width is fixed.
    QSize sizeHint() const override { return {800, QWidget::sizeHint().height()}; }
};

} // namespace

// The snooze date is computed from `m_rescheduleDate`, so that member has to be declared, and
// thereby initialised, before it. 86,400 seconds put the first proposal 24 hours after the view
// was made.
ActionDetailView::ActionDetailView(QString key, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                   MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_key(std::move(key))
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router)
    , m_rescheduleDate(QDateTime::currentDateTime())
    , m_snoozeDate(m_rescheduleDate.addSecs(86'400)) {
    setObjectName(QStringLiteral("ActionDetailView"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (ActionsStore* actions = store()) {
        connect(actions, &ActionsStore::sectionsChanged, this, &ActionDetailView::sync);
        connect(actions, &ActionsStore::loadChanged, this, &ActionDetailView::sync);
    }
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, [this] {
            // The "Hand to" menu lists the workspace's users, who are not part of the item `sync`
            // compares. Forgetting the shown item forces a rebuild; with no item on show, both
            // sides are empty and nothing is rebuilt.
            m_shownItem.reset();
            sync();
        });
    sync();
}

ActionDetailView::~ActionDetailView() {
    // The sheet goes here, while the members that its finished handler reads still exist.
    if (m_sheet)
        delete m_sheet.data();
}

ActionsStore* ActionDetailView::store() const {
    return m_stores ? m_stores->actions() : nullptr;
}

// Searches anew on each call and returns a copy, which stays valid when the store replaces its
// sections. Should a key occur in more than one section, the first match counts. Empty means that
// the store is absent or does not list the key now.
std::optional<WaitingItem> ActionDetailView::item() const {
    const ActionsStore* actions = store();
    if (!actions)
        return std::nullopt;
    for (const ActionSection& section : actions->sections()) {
        for (const WaitingItem& candidate : section.items) {
            if (candidate.key == m_key)
                return candidate;
        }
    }
    return std::nullopt;
}

// Nothing is done after the await: the result reaches the view through the store's signals and
// `sync`.
QCoro::Task<void> ActionDetailView::load(QPointer<ActionsStore> store) {
    if (store)
        co_await store->restoreAndRefresh();
}

// A listed item wins over the load state, so a refresh that runs while the item is known does not
// bring the loading row back.
void ActionDetailView::sync() {
    const ActionsStore* actions = store();
    const std::optional<WaitingItem> found = item();
    Shown next = Shown::resolved;
    if (found)
        next = Shown::item;
    else if (actions && !actions->load().hasData && !actions->load().error)
        next = Shown::loading;
    // The signals also arrive for changes to other items. Rebuilding for those would close an open
    // menu and replace the buttons for nothing. The check on `m_content` lets the very first call
    // build even if the initial values happen to match.
    if (next == m_shown && found == m_shownItem && m_content)
        return;
    m_shown = next;
    m_shownItem = found;
    // The buttons, menu, progress bar and action row live inside the content and go with it. The
    // pointers to them are cleared in the same breath, because `setBusy` and the text getters
    // would otherwise follow dangling ones.
    delete m_content;
    m_content = nullptr;
    m_buttons.clear();
    m_moreButton = nullptr;
    m_more = nullptr;
    m_progress = nullptr;
    m_actionRow = nullptr;
    m_facts.clear();
    switch (next) {
    case Shown::loading:
        m_content = new LoadingRow(tr("Loading your actions…"), this);
        if (!m_loadStarted) {
            // Set before the call, since the coroutine runs at once up to its first suspension and
            // a signal from the store may lead back here. It is not reset, so the view starts at
            // most one load.
            m_loadStarted = true;
            load(store());
        }
        break;
    case Shown::resolved:
        m_content = new EmptyStateView(QStringLiteral("checkmark.circle"), tr("Resolved"),
                                       tr("That item is no longer waiting on you."), std::nullopt, this);
        break;
    case Shown::item:
        m_content = makeItemView(*found);
        break;
    }
    m_layout->addWidget(m_content);
    // A rebuild during a running operation creates enabled buttons, so the kept busy state is
    // applied again. When idle, this is what hides the new progress bar.
    setBusy(m_busy);
}

// Besides returning the widget, this fills `m_facts`, `m_buttons` and the pointers to the action
// row. It relies on `sync` having emptied them, as the lists are appended to.
QWidget* ActionDetailView::makeItemView(const WaitingItem& item) {
    auto* body = new WideColumn;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);

    auto* header = new QWidget(body);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(new TagView(item.typeLabel, std::nullopt, std::nullopt, header));
    if (item.channelLabel)
        headerRow->addWidget(new TagView(*item.channelLabel, std::nullopt, std::nullopt, header));
    QLabel* since = wrappedLabel(tr("Since %1").arg(RelativeDate::absolute(item.since)),
                                 OrvaneFont::subheadline(), OrvaneColor::textTertiary, header);
    // The date stays on one line next to the tags.
    since->setWordWrap(false);
    headerRow->addWidget(since);
    headerRow->addStretch(1);
    column->addWidget(header);
    QLabel* title =
        wrappedLabel(item.title, OrvaneFont::title(QFont::DemiBold), OrvaneColor::textPrimary, body);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    if (!item.detail.isEmpty())
        column->addWidget(wrappedLabel(item.detail, OrvaneFont::body(), OrvaneColor::textBody, body));
    if (item.excerpt)
        column->addWidget(
            wrappedLabel(*item.excerpt, OrvaneFont::callout(), OrvaneColor::textSecondary, body));

    // Facts, each only when its source is there.
    QList<std::tuple<QString, QString, bool>> facts;
    if (item.contact)
        facts.append({tr("Contact"), item.contact->name, false});
    if (item.company)
        facts.append({tr("Company"), item.company->name, false});
    if (item.deal)
        facts.append({tr("Deal"), item.deal->name + QStringLiteral(" · ") + item.deal->stageName, false});
    if (item.ownerName)
        facts.append({tr("Owner"), *item.ownerName, false});
    if (item.dueAt)
        facts.append({tr("Due"), RelativeDate::absolute(*item.dueAt), false});
    if (item.amount)
        facts.append(
            {tr("Amount"), ActionsView::currencyText(item.amount->value, item.amount->currency), true});
    if (item.nextStep)
        facts.append(
            {tr("Next step"),
             item.nextStep->title + QStringLiteral(" · ") + RelativeDate::absolute(item.nextStep->dueAt),
             false});
    // Without facts there is no box, which would otherwise add an empty gap to the column's
    // spacing.
    if (!facts.isEmpty()) {
        auto* factBox = new QWidget(body);
        auto* factLayout = new QVBoxLayout(factBox);
        factLayout->setContentsMargins(0, 0, 0, 0);
        factLayout->setSpacing(8);
        for (const auto& [key, value, mono] : facts) {
            // The facts are also kept as plain lines, such as "Deal: Renewal · Proposal" for a
            // deal named Renewal in the stage Proposal.
            m_facts.append(key + QStringLiteral(": ") + value);
            auto* row = new QWidget(factBox);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(12);
            QLabel* keyLabel = wrappedLabel(key, OrvaneFont::subheadline(), OrvaneColor::textSecondary, row);
            keyLabel->setFixedWidth(100);
            keyLabel->setWordWrap(false);
            rowLayout->addWidget(keyLabel, 0, Qt::AlignTop);
            rowLayout->addWidget(
                wrappedLabel(value,
                             mono ? OrvaneFont::figures(OrvaneFont::Style::callout) : OrvaneFont::callout(),
                             OrvaneColor::textPrimary, row),
                1);
            factLayout->addWidget(row);
        }
        column->addWidget(factBox);
    }

    // The action row.
    m_actionRow = new QWidget(body);
    auto* actionLayout = new QHBoxLayout(m_actionRow);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->setSpacing(10);
    // Buttons made here are recorded in `m_buttons`, which is how `setBusy` disables them and
    // `button` finds them. The slot is compared so that just the button leading to the web gets
    // the external mark.
    const auto addButton = [this, actionLayout](const QString& text, bool prominent,
                                                void (ActionDetailView::*slot)()) {
        auto* button = new QPushButton(text, m_actionRow);
        button->setDefault(prominent);
        if (slot == &ActionDetailView::openOnWeb)
            ExternalLink::mark(button);
        connect(button, &QPushButton::clicked, this, slot);
        actionLayout->addWidget(button);
        m_buttons.append(button);
    };
    // A web page for the item takes the place of Complete and Reschedule, even for a follow-up.
    // The Replied button is decided separately: a reply that is no conversation but has a web page
    // gets "Open on the web", "Replied" and "More". An item matching none of these is left with
    // "More".
    const std::optional<WebHandoff::WebPage> page = ActionsStore::webOnlyAction(item);
    if (page) {
        addButton(tr("Open on the web"), true, &ActionDetailView::openOnWeb);
    } else if (item.isFollowUp()) {
        addButton(tr("Complete"), true, &ActionDetailView::complete);
        addButton(tr("Reschedule…"), false, &ActionDetailView::openReschedule);
    }
    if (item.type == WaitingItemType::reply && !item.isConversation())
        addButton(tr("Replied"), false, &ActionDetailView::replied);

    // A pull-down, so its menu's mark sits on the text line.
    m_moreButton = new PullDownButton(tr("More"), m_actionRow);
    // As a child of the button the menu is deleted together with the content.
    m_more = new QMenu(m_moreButton);
    if (item.snoozedUntil)
        connect(m_more->addAction(tr("Unsnooze")), &QAction::triggered, this, &ActionDetailView::unsnooze);
    else
        connect(m_more->addAction(tr("Snooze…")), &QAction::triggered, this, &ActionDetailView::openSnooze);
    connect(m_more->addAction(tr("No action needed")), &QAction::triggered, this,
            &ActionDetailView::noActionNeeded);
    QMenu* handTo = m_more->addMenu(tr("Hand to"));
    if (m_stores && m_stores->workspace()) {
        for (const User& user : m_stores->workspace()->lookup().users()) {
            // A user without a name is listed by email address. The id is copied, as the entry is
            // used long after the loop, and `this->` is needed because the local menu hides the
            // method of the same name.
            connect(handTo->addAction(user.name.value_or(user.email)), &QAction::triggered, this,
                    [this, id = user.id] { this->handTo(id); });
        }
    }
    if (item.dealId) {
        m_more->addSeparator();
        connect(m_more->addAction(tr("Open deal")), &QAction::triggered, this, &ActionDetailView::openDeal);
    }
    m_moreButton->setMenu(m_more);
    actionLayout->addWidget(m_moreButton);
    m_progress = new QProgressBar(m_actionRow);
    // An empty range makes Qt show a moving indicator instead of a share of work done.
    m_progress->setRange(0, 0);
    m_progress->setFixedWidth(60);
    m_progress->setTextVisible(false);
    actionLayout->addWidget(m_progress);
    actionLayout->addStretch(1);
    column->addWidget(m_actionRow);

    return new ReadingColumn({body}, this);
}

// The flag is kept even when there is no action row, as in the loading and resolved states,
// because `run` and the sheets consult it too. The More button is not in `m_buttons` and is
// handled on its own.
void ActionDetailView::setBusy(bool busy) {
    m_busy = busy;
    if (m_actionRow) {
        for (QPushButton* button : std::as_const(m_buttons))
            button->setEnabled(!busy);
        if (m_moreButton)
            m_moreButton->setEnabled(!busy);
    }
    if (m_progress)
        m_progress->setVisible(busy);
}

QStringList ActionDetailView::buttonTexts() const {
    QStringList texts;
    for (const QPushButton* button : m_buttons)
        texts.append(button->text());
    return texts;
}

// The "Hand to" submenu counts as one entry under its title; the users in it are not listed.
QStringList ActionDetailView::moreTexts() const {
    QStringList texts;
    if (!m_more)
        return texts;
    for (const QAction* action : m_more->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

// Compares the exact shown text, which is translated; null when no button has it. "More" is not
// found this way.
QPushButton* ActionDetailView::button(const QString& text) const {
    for (QPushButton* candidate : m_buttons) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// A call is ignored while another operation runs or when the item is no longer listed. The busy
// state is set before the operation starts, so a second click finds it already in place.
void ActionDetailView::run(Operation operation) {
    const std::optional<WaitingItem> current = item();
    if (m_busy || !current)
        return;
    setBusy(true);
    runAction(this, store(), m_app, m_router, m_key, *current, std::move(operation));
}

// The view, store, application and router may each be destroyed during the await. They are
// therefore held as QPointers and checked again before use, while the key and the item are copies
// belonging to the coroutine's frame.
QCoro::Task<void> ActionDetailView::runAction(QPointer<ActionDetailView> self, QPointer<ActionsStore> store,
                                              QPointer<AppModel> app, QPointer<MacRouter> router, QString key,
                                              WaitingItem item, Operation operation) {
    std::exception_ptr failure;
    if (store) {
        try {
            // The operations are lambdas that are coroutines themselves and read their captures,
            // such as a picked date, from the lambda object. `operation` is a parameter kept in
            // this frame, so it outlives the task awaited here.
            co_await operation(*store, item);
        } catch (...) {
            // Carried out of the handler so that success and failure share the ending below, which
            // lifts the busy state.
            failure = std::current_exception();
        }
    }
    if (failure) {
        if (app)
            app->showError(failure);
    } else {
        if (app)
            app->toasts()->show(OrvaneTone::ok, tr("Done"));
        // The person may have moved to another page during the await. The page is popped only
        // while this action is still on top; otherwise someone else's page would disappear. After
        // a failure it stays, so the operation can be tried again.
        if (router && !router->path().isEmpty() &&
            router->path().last() == ContentSelection::of(ContentSelection::Kind::action, key))
            router->pop();
    }
    // Leaving the page may already have destroyed the view.
    if (self)
        self->setBusy(false);
}

void ActionDetailView::complete() {
    run([](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
        // Completing hands over the whole item, whereas the resolutions below need just its key.
        co_await actions.completeFollowUp(std::move(item));
    });
}

void ActionDetailView::replied() {
    run([](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
        co_await actions.resolve(item.key, WaitingResolution::replied());
    });
}

void ActionDetailView::unsnooze() {
    run([](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
        co_await actions.resolve(item.key, WaitingResolution::unsnooze());
    });
}

void ActionDetailView::noActionNeeded() {
    run([](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
        co_await actions.resolve(item.key, WaitingResolution::noActionNeeded());
    });
}

void ActionDetailView::handTo(const QString& userId) {
    // The id is captured as a copy, because the reference passed in need not last until the
    // operation has finished.
    run([userId](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
        co_await actions.resolve(item.key, WaitingResolution::reassign(userId));
    });
}

void ActionDetailView::openDeal() {
    const std::optional<WaitingItem> current = item();
    if (current && current->dealId && m_router)
        m_router->push(ContentSelection::of(ContentSelection::Kind::deal, *current->dealId));
}

void ActionDetailView::openOnWeb() {
    const std::optional<WaitingItem> current = item();
    if (!current || !m_app || !m_app->services())
        return;
    // Worked out again from the item as it is now, which may have changed since the button was
    // made.
    const std::optional<WebHandoff::WebPage> page = ActionsStore::webOnlyAction(*current);
    if (!page)
        return;
    const ServerEnvironment& environment = m_app->services()->environment();
    const QUrl address = WebHandoff::url(*page, environment);
    // The address is opened only if it matches the current server and the application has supplied
    // an opener; otherwise the click has no effect.
    if (linkMatchesServer(address, environment) && m_app->openExternalURL)
        m_app->openExternalURL(address);
}

void ActionDetailView::openReschedule() {
    const std::optional<WaitingItem> current = item();
    if (!current || m_busy)
        return;
    // The sheet starts from the item's due date, turned into local time because that is what the
    // field edits, or from the present moment when nothing is due.
    m_rescheduleDate = current->dueAt ? current->dueAt->toLocalTime() : QDateTime::currentDateTime();
    openSheet(true);
}

// The sheet proposes `m_snoozeDate`: the date set at construction the first time, and later the
// one last picked.
void ActionDetailView::openSnooze() {
    if (!item() || m_busy)
        return;
    openSheet(false);
}

// One sheet serves both purposes, and a request while one is open is ignored. The flag remembers
// which of the two it is, for storing the date and for saving.
void ActionDetailView::openSheet(bool reschedule) {
    if (m_sheet)
        return;
    m_sheetIsReschedule = reschedule;
    auto* sheet = new QDialog(this);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setFixedWidth(360);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    QLabel* title = wrappedLabel(reschedule ? tr("Reschedule follow-up") : tr("Snooze until"),
                                 OrvaneFont::headline(), OrvaneColor::textPrimary, sheet);
    sheet->setWindowTitle(title->text());
    layout->addWidget(title);
    m_sheetDate = new QDateTimeEdit(reschedule ? m_rescheduleDate : m_snoozeDate, sheet);
    m_sheetDate->setCalendarPopup(true);
    m_sheetDate->setDisplayFormat(dateTimeFieldFormat());
    layout->addWidget(m_sheetDate);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(tr("Cancel"), sheet);
    auto* save = new QPushButton(tr("Save"), sheet);
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &ActionDetailView::cancelSheet);
    connect(save, &QPushButton::clicked, this, &ActionDetailView::saveSheet);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    m_sheet = sheet;
    // Escape and the window's close button finish the dialog without the Cancel button.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // The Cancel and Save buttons clear `m_sheet` themselves, so a finish reported after that
        // does nothing, and a sheet awaiting deletion cannot close a newer one.
        if (m_sheet == sheet)
            cancelSheet();
    });
    SheetOverlay::present(sheet, this);
}

// Each way of closing ends here, saving included. A second call finds no sheet and returns.
void ActionDetailView::cancelSheet() {
    if (!m_sheet)
        return;
    // The picked date stays for the next time the sheet opens.
    if (m_sheetIsReschedule)
        m_rescheduleDate = m_sheetDate->dateTime();
    else
        m_snoozeDate = m_sheetDate->dateTime();
    m_sheet->hide();
    // This can run inside a signal of the dialog or of one of its buttons, so deleting it on the
    // spot would destroy the sender in the middle of its own signal.
    m_sheet->deleteLater();
    m_sheet = nullptr;
    m_sheetDate = nullptr;
}

void ActionDetailView::saveSheet() {
    if (!m_sheet)
        return;
    // The flag and the date are read before the sheet is closed, because closing clears
    // `m_sheetDate`.
    const bool reschedule = m_sheetIsReschedule;
    const QDateTime picked = m_sheetDate->dateTime();
    cancelSheet();
    // The field holds local time and the store is given UTC: 09:00 picked two hours ahead of UTC
    // is sent as 07:00.
    const QDateTime sent = picked.toUTC();
    if (reschedule) {
        run([sent](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
            co_await actions.rescheduleFollowUp(std::move(item), sent);
        });
    } else {
        run([sent](ActionsStore& actions, WaitingItem item) -> QCoro::Task<void> {
            co_await actions.resolve(item.key, WaitingResolution::snooze(sent));
        });
    }
}

} // namespace orvane
