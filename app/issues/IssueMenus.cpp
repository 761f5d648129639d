/*
 * Builds the menus that edit one issue and the two small widgets that show its status. An editing
 * entry captures a one-field update; choosing it locks the weakly held stores and goes through
 * apply to a coroutine that awaits the issue store and hands a failure to the app model. The
 * context menu first looks the issue up in the loaded lists, because its submenus need the current
 * values to mark the right entries. StatusMenu reuses the status entries and refills its menu from
 * its stored fields at each opening, so a change of fields touches just the visible parts.
 */
#include "app/issues/IssueMenus.h"

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueTableRow.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QAction>
#include <QClipboard>
#include <qcoro/qcorotask.h>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Falls back to the empty lookup when there are no stores or no workspace, so callers loop over
// the directory without a null check. They use the reference only while they build a menu and do
// not keep it.
const WorkspaceLookup& lookupOf(const std::shared_ptr<WorkspaceStores>& stores) {
    if (stores && stores->workspace())
        return stores->workspace()->lookup();
    return WorkspaceLookup::empty();
}

// Without a symbol the entry gets neither icon nor property. The priority and assignee menus mark
// the current value with a checkmark symbol passed here, not with Qt's checked state.
QAction* addEntry(QMenu* menu, const QString& text, const std::optional<QString>& symbol,
                  const QColor& color) {
    QAction* action = menu->addAction(IssueMenus::literalText(text));
    if (symbol) {
        action->setIcon(OrvaneSymbols::icon(*symbol, color));
        // The icon alone would not tell which symbol it was drawn from, so the name goes along
        // with the action.
        action->setProperty(IssueMenus::symbolProperty, *symbol);
    }
    return action;
}

// Each entry sends its input when chosen. The entry holds the stores weakly: a menu that
// outlives its workspace sends nothing.
void sendOnTrigger(QAction* action, AppModel* app, const std::shared_ptr<WorkspaceStores>& stores,
                   const QString& issueId, const UpdateIssueInput& input) {
    // The action is also the context object, so the connection ends with the entry. The input is
    // captured by value, which lets callers pass a local and forget it.
    QObject::connect(
        action, &QAction::triggered, action,
        [app = QPointer<AppModel>(app), weak = std::weak_ptr<WorkspaceStores>(stores), issueId, input] {
            // The lock keeps the stores alive for the length of the call. The write that goes on
            // afterwards has its own guarded pointer to the issue list.
            if (const auto stores = weak.lock())
                IssueMenus::apply(app, stores, issueId, input);
        });
}

// The parameters are taken by value because they live in the coroutine's frame: references would
// dangle once apply has returned while the write is still waiting.
QCoro::Task<void> runUpdate(QPointer<AppModel> app, QPointer<IssueStore> issues, QString issueId,
                            UpdateIssueInput input) {
    if (!issues)
        co_return;
    // The exception is carried out of the handler and reported after it. The app pointer is tested
    // only then, since the model may have gone while the write was waiting; in that case nothing
    // is shown.
    std::exception_ptr failure;
    try {
        // The issue list shows the change at once and puts it back itself when the write fails;
        // the other open stores learn the answer from the write road.
        co_await issues->updateIssue(issueId, input);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

// Returns a copy, so the result stays valid when the list it came from changes.
std::optional<IssueListItem> firstWithId(const QList<IssueListItem>& items, const QString& issueId) {
    for (const IssueListItem& item : items) {
        if (item.issue.id == issueId)
            return item;
    }
    return std::nullopt;
}

// The issue as the loaded lists hold it: the issue list first, then the "my work" groups.
std::optional<IssueListItem> loadedItem(const std::shared_ptr<WorkspaceStores>& stores,
                                        const QString& issueId) {
    if (!stores)
        return std::nullopt;
    // The first hit wins: an issue held both here and in a work group is returned as the issue
    // list has it.
    if (const IssueStore* issues = stores->issues()) {
        if (auto item = firstWithId(issues->items(), issueId))
            return item;
    }
    if (const WorkStore* work = stores->work()) {
        // The groups are walked through pointers, so searching them copies no list.
        for (const QList<IssueListItem>* group :
             {&work->continueItems(), &work->needsAttention(), &work->recentlyTouched(), &work->triage()}) {
            if (auto item = firstWithId(*group, issueId))
                return item;
        }
    }
    return std::nullopt;
}

void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Whatever the clipboard held, of any kind, gives way to the text alone.
    clipboard->clear();
    // setMimeData takes ownership of the object, so nothing here deletes it.
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
}

// Empty when no hex text is given and also when colorFromHex yields nothing for it, so callers
// have a single "no override" case to handle.
std::optional<QColor> overrideColor(const std::optional<QString>& colorHex) {
    return colorHex ? colorFromHex(*colorHex) : std::nullopt;
}

// Giving the layout its owner installs it there at once. A widget holds one layout, so this is
// called once per widget, from its constructor.
QHBoxLayout* glyphRow(QWidget* owner) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->setAlignment(Qt::AlignVCenter);
    return row;
}

} // namespace

// "Bugs & fixes" becomes "Bugs && fixes", which Qt draws with a single ampersand and no underlined
// letter.
QString IssueMenus::literalText(QString text) {
    return text.replace(u'&', u"&&"_s);
}

int IssueMenus::statusGlyphSize() {
    // 15 at a 13-pixel body text, as the design draws it, and in step with the body text.
    const int bodyPixels = QFontInfo(OrvaneFont::body()).pixelSize();
    // A 16-pixel body gives 15 * 16 / 13 = 18.46, so 18; an 8-pixel one gives 9.23, rounded to 9
    // and lifted to the floor of 10. QFontInfo answers in pixels even for a font set in points,
    // where QFont::pixelSize would be -1.
    return std::max(10, qRound(15.0 * bodyPixels / 13.0));
}

void IssueMenus::apply(AppModel* app, const std::shared_ptr<WorkspaceStores>& stores, const QString& issueId,
                       UpdateIssueInput input) {
    // Tested first because the issue list is read from the stores below. The raw pointers are then
    // wrapped in QPointer, so the coroutine sees null if either object goes away during the write.
    if (!stores)
        return;
    // Not kept: the task ends when the store has answered.
    runUpdate(QPointer<AppModel>(app), QPointer<IssueStore>(stores->issues()), issueId, std::move(input));
}

void IssueMenus::addStatusEntries(QMenu* menu, AppModel* app, const std::shared_ptr<WorkspaceStores>& stores,
                                  const QString& issueId, const QString& teamId,
                                  const QString& currentStatusId) {
    const WorkspaceLookup& lookup = lookupOf(stores);
    // An empty id is passed as "no team", not as a team whose id is the empty text.
    const std::optional<QString> team = teamId.isEmpty() ? std::nullopt : std::optional<QString>(teamId);
    // The directory's order already is position, then name as the person's locale sorts it.
    for (const WorkflowStatus& status : lookup.statuses(team)) {
        const OrvaneStatusType type = orvaneStatusTypeFromWire(status.type.wireValue());
        // Every status keeps its own glyph: a tick standing in for the current one beside Done's
        // own tick read as two ticks. The current one is checked and set in bold instead.
        // Drawn as the page draws the status, in its own colour: two started statuses stay apart.
        QAction* action = menu->addAction(IssueMenus::literalText(status.name));
        action->setIcon(StatusGlyph::icon(type, overrideColor(status.color).value_or(statusTypeColor(type)),
                                          IssueMenus::statusGlyphSize()));
        if (status.id == currentStatusId) {
            // The other entries stay plain actions that cannot be checked. The bold font starts
            // from the menu's own, so family and size match the entries around it.
            action->setCheckable(true);
            action->setChecked(true);
            QFont bold = menu->font();
            bold.setBold(true);
            action->setFont(bold);
        }
        // The current entry is connected like the others, so choosing it sends the status the
        // issue already has.
        UpdateIssueInput input;
        input.statusId = status.id;
        sendOnTrigger(action, app, stores, issueId, input);
    }
}

void IssueMenus::addPriorityEntries(QMenu* menu, AppModel* app,
                                    const std::shared_ptr<WorkspaceStores>& stores, const QString& issueId,
                                    OrvanePriority current) {
    for (const OrvanePriority priority : priorityMenuOrder) {
        const bool isCurrent = priority == current;
        QAction* action = addEntry(menu, priorityLabel(priority),
                                   isCurrent ? std::optional<QString>(u"checkmark"_s) : std::nullopt,
                                   OrvaneColor::textBody());
        UpdateIssueInput input;
        // The input holds an IssuePriority, not the menu's enum, so the value is converted by way
        // of its wire form.
        input.priority = IssuePriority::fromWire(toWire(priority));
        sendOnTrigger(action, app, stores, issueId, input);
    }
}

void IssueMenus::addAssigneeEntries(QMenu* menu, AppModel* app,
                                    const std::shared_ptr<WorkspaceStores>& stores, const QString& issueId,
                                    const std::optional<QString>& currentAssigneeId) {
    const auto checkmark = [](bool checked) {
        return checked ? std::optional<QString>(u"checkmark"_s) : std::nullopt;
    };
    QAction* unassigned =
        addEntry(menu, u"Unassigned"_s, checkmark(!currentAssigneeId), OrvaneColor::textBody());
    UpdateIssueInput clear;
    // An explicit null means "set to nobody". That differs from leaving the field untouched, as
    // the status, priority and archive inputs do.
    clear.assigneeId = Patch<QString>::null();
    sendOnTrigger(unassigned, app, stores, issueId, clear);
    menu->addSeparator();
    // The directory lists members by display name, ignoring case, as the person's locale sorts.
    for (const User& user : lookupOf(stores).users()) {
        // A member without a name is listed by e-mail address. When the current assignee is not in
        // the directory no entry is ticked, since "Unassigned" is ticked only if there is no id.
        QAction* action =
            addEntry(menu, user.name.value_or(user.email),
                     checkmark(currentAssigneeId && *currentAssigneeId == user.id), OrvaneColor::textBody());
        UpdateIssueInput input;
        input.assigneeId = Patch<QString>(user.id);
        sendOnTrigger(action, app, stores, issueId, input);
    }
}

void IssueMenus::addContextActions(QMenu* menu, AppModel* app, MacRouter* router,
                                   const std::shared_ptr<WorkspaceStores>& stores, const QString& issueId) {
    // Added before the lookup, so it is offered even for an issue that no loaded list holds. With
    // the router gone, choosing it does nothing.
    QAction* open = menu->addAction(u"Open"_s);
    QObject::connect(open, &QAction::triggered, open, [router = QPointer<MacRouter>(router), issueId] {
        if (router)
            router->push(ContentSelection::of(ContentSelection::Kind::issue, issueId));
    });

    const std::optional<IssueListItem> item = loadedItem(stores, issueId);
    // The entries below need the issue's present values, to mark the current choices and to copy
    // the identifier, so without them the menu ends here.
    if (!item)
        return;
    const IssueTableRow row = IssueTableRow::make(*item, lookupOf(stores));

    menu->addSeparator();
    addStatusEntries(menu->addMenu(u"Status"_s), app, stores, issueId, row.teamId, row.statusId);
    addPriorityEntries(menu->addMenu(u"Priority"_s), app, stores, issueId, row.priority);
    addAssigneeEntries(menu->addMenu(u"Assignee"_s), app, stores, issueId, row.assigneeId);
    menu->addSeparator();

    QAction* copy = menu->addAction(u"Copy Identifier"_s);
    // The identifier is captured by value because the row is a local that is gone when the entry
    // is chosen.
    QObject::connect(copy, &QAction::triggered, copy,
                     [identifier = row.identifier] { copyToClipboard(identifier); });

    // Destructive: drawn in the colour of failures.
    QAction* archive = addEntry(menu, u"Archive"_s, u"shippingbox"_s, OrvaneColor::bad());
    // addEntry colours just the icon; this property marks the action itself.
    archive->setProperty("destructive", true);
    UpdateIssueInput input;
    // Archiving is an ordinary update with one field set, so it takes the same path as the other
    // edits, failure report included.
    input.archived = true;
    sendOnTrigger(archive, app, stores, issueId, input);
}

StatusLabel::StatusLabel(OrvaneStatusType type, const QString& name, const std::optional<QString>& colorHex,
                         QWidget* parent)
    : QWidget(parent) {
    QHBoxLayout* row = glyphRow(this);
    m_glyph = new StatusGlyph(type, overrideColor(colorHex), IssueMenus::statusGlyphSize(), this);
    row->addWidget(m_glyph);
    m_name = new TokenLabel(
        name, OrvaneFont::body(), [] { return OrvaneColor::textBody(); }, this);
    m_name->setElided(true);
    row->addWidget(m_name);
    setAccessibleName(u"Status: "_s + name);
}

void StatusLabel::setStatus(OrvaneStatusType type, const QString& name,
                            const std::optional<QString>& colorHex) {
    m_glyph->setStatus(type, overrideColor(colorHex));
    // Setting the text is skipped when it has not changed; the accessible name below is simply
    // written again.
    if (m_name->text() != name)
        m_name->setText(name);
    setAccessibleName(u"Status: "_s + name);
}

StatusMenu::StatusMenu(AppModel* app, std::shared_ptr<WorkspaceStores> stores, Fields fields, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_stores(std::move(stores))
    , m_fields(std::move(fields)) {
    QHBoxLayout* row = glyphRow(this);
    m_glyph =
        new StatusGlyph(m_fields.type, overrideColor(m_fields.colorHex), IssueMenus::statusGlyphSize(), this);
    row->addWidget(m_glyph);

    m_button = new QToolButton(this);
    m_button->setText(IssueMenus::literalText(m_fields.name));
    m_button->setFont(OrvaneFont::body());
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setAutoRaise(true);
    m_button->setPopupMode(QToolButton::InstantPopup);
    // Takes away the border, the padding and the arrow Qt draws on a button with a menu, so the
    // name reads as plain text beside the glyph.
    m_button->setStyleSheet(u"QToolButton { border: none; padding: 0px; }"
                            u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_button->setEnabled(!m_fields.disabled);
    // QToolButton::setMenu does not take ownership, so the button is made the menu's parent and
    // deletes it.
    m_menu = new QMenu(m_button);
    m_button->setMenu(m_menu);
    row->addWidget(m_button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // One element for assistive technologies: what it is and its value.
    const QString accessible = u"Status: "_s + m_fields.name;
    // Uses the name as it is: doubled ampersands belong only in text where Qt looks for mnemonics.
    setAccessibleName(accessible);
    m_button->setAccessibleName(accessible);

    // Called once by hand, because the signal connected next reports just later changes.
    applyTextColor();
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, &StatusMenu::applyTextColor);
    // Filled each time it opens, from the directory of that moment; rows full of status menus
    // build no entries nobody looks at.
    connect(m_menu, &QMenu::aboutToShow, this, &StatusMenu::fillMenu);
}

// The stores stay those given to the constructor, so the new fields must name an issue and team of
// the same workspace.
void StatusMenu::setFields(Fields fields) {
    m_fields = std::move(fields);
    m_glyph->setStatus(m_fields.type, overrideColor(m_fields.colorHex));
    const QString text = IssueMenus::literalText(m_fields.name);
    if (m_button->text() != text)
        m_button->setText(text);
    m_button->setEnabled(!m_fields.disabled);
    const QString accessible = u"Status: "_s + m_fields.name;
    setAccessibleName(accessible);
    m_button->setAccessibleName(accessible);
}

void StatusMenu::fillMenu() {
    // Deletes the entries of the last opening, and their connections with them; otherwise each
    // opening would add another set.
    m_menu->clear();
    IssueMenus::addStatusEntries(m_menu, m_app, m_stores, m_fields.issueId, m_fields.teamId,
                                 m_fields.statusId);
}

// Starts from the button's present palette, so roles other than these two keep their colours.
void StatusMenu::applyTextColor() {
    QPalette palette = m_button->palette();
    palette.setColor(QPalette::ButtonText, OrvaneColor::textBody());
    palette.setColor(QPalette::WindowText, OrvaneColor::textBody());
    m_button->setPalette(palette);
    m_glyph->update(); // its colour is the appearance's
}

} // namespace orvane
