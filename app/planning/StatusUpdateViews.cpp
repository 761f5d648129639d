/*
 * Builds the sheet that writes or edits a status update, the card that shows a posted one, and the
 * row that offers to restore removed ones. In the sheet, the segments and the body field feed
 * `m_health` and the body text, and `refresh` derives the primary button's label and enabled state
 * from the body and `m_saving`. The button and the keyboard shortcut both enter `submit`, which
 * hands copies to the coroutine `run`; that awaits the caller's function and then closes the sheet
 * or shows the failure. The card and the restore row do no work on the data themselves but call
 * the functions they were given.
 */
#include "app/planning/StatusUpdateViews.h"

#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/TokenLabel.h"
#include "kit/errors/PresentableError.h"
#include "kit/workspace/RelativeDate.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The order here is the order of the segments from left to right. `segment` checks against the
// same list, so a health added here gets both its button and its lookup.
const QList<Health>& offeredHealths() {
    static const QList<Health> healths{Health::onTrack, Health::atRisk, Health::offTrack};
    return healths;
}

} // namespace

// `initial` fixes the mode for the life of the sheet. With it, the button reads "Save update" and
// a note about history is shown; without it, the sheet starts on track with an empty body and the
// button reads "Post".
StatusUpdateSheet::StatusUpdateSheet(const QString& title, std::optional<Initial> initial, Submit submit,
                                     QWidget* parent)
    : QDialog(parent)
    , m_editing(initial.has_value())
    , m_submit(std::move(submit)) {
    setObjectName(u"StatusUpdateSheet"_s);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(520);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new TokenLabel(
        title, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); }, this));

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    for (const Health& health : offeredHealths()) {
        auto* button = new QPushButton(health.title(), this);
        button->setCheckable(true);
        button->setAccessibleName(u"Health: "_s + health.title());
        // The button's id is the health's kind as an integer. The click handler casts it back to a
        // health, and `setHealth` and `segment` find buttons by it, so all of them must use the
        // same mapping.
        m_segments->addButton(button, int(health.kind()));
        segments->addWidget(button);
    }
    segments->addStretch(1);
    column->addLayout(segments);
    // `idClicked` comes from a click and not from `setChecked`, so marking a segment in
    // `setHealth` does not come back here and overwrite `m_health`.
    connect(m_segments, &QButtonGroup::idClicked, this,
            [this](int id) { m_health = Health(static_cast<Health::Case>(id)); });

    // The body says what it is for above it and inside it while empty.
    auto* bodyLabel = new TokenLabel(
        u"Update"_s, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, this);
    column->addWidget(bodyLabel);
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(u"statusUpdateBody"_s);
    m_body->setFont(OrvaneFont::body());
    m_body->setMinimumHeight(140);
    m_body->setAccessibleName(u"Update"_s);
    m_body->setPlaceholderText(u"What changed, what comes next, and anything in the way"_s);
    column->addWidget(m_body, 1);
    // `refresh` uses `m_primary`, which is created further down, so the body's text must not be
    // set before that button exists.
    connect(m_body, &QPlainTextEdit::textChanged, this, &StatusUpdateSheet::refresh);

    if (m_editing) {
        auto* note = new TokenLabel(
            u"The previous wording and health stay in the activity history. Edits do not "
            u"send new mention notifications."_s,
            OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, this);
        note->setWordWrap(true);
        column->addWidget(note);
    }

    auto* buttons = new QHBoxLayout;
    m_error = new TokenLabel(
        {}, OrvaneFont::subheadline(), [] { return OrvaneColor::bad(); }, this);
    m_error->setWordWrap(true);
    m_error->hide();
    buttons->addWidget(m_error, 1);
    buttons->addStretch(0);
    auto* cancel = new QPushButton(u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_primary = new QPushButton(this);
    m_primary->setProperty("prominent", true);
    connect(m_primary, &QPushButton::clicked, this, &StatusUpdateSheet::submit);
    buttons->addWidget(m_primary);
    column->addLayout(buttons);
    // Return alone adds a line in the body, so sending from the keyboard needs a modifier. On
    // macOS, Qt maps `Qt::CTRL` to the Command key.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(shortcut, &QShortcut::activated, this, &StatusUpdateSheet::submit);

    if (initial) {
        setHealth(initial->health);
        m_body->setPlainText(initial->body);
    } else {
        setHealth(Health::onTrack);
    }
    // An untouched empty body emits no `textChanged`, so a new update needs this call to give the
    // button its label and disable it.
    refresh();
}

// Sets the stored health and makes the segments match it, for example moving the mark from on
// track to at risk.
void StatusUpdateSheet::setHealth(const Health& health) {
    m_health = health;
    // A health that is not offered leaves every segment clear; it is sent back unchanged.
    m_segments->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, which is why exclusivity is off
    // during this loop. The `isKnown` test keeps an unknown health from marking a segment through
    // its kind alone.
    for (QAbstractButton* button : m_segments->buttons())
        button->setChecked(m_segments->id(button) == int(health.kind()) && health.isKnown());
    m_segments->setExclusive(true);
}

QPushButton* StatusUpdateSheet::segment(const Health& health) const {
    if (!offeredHealths().contains(health))
        return nullptr;
    return qobject_cast<QPushButton*>(m_segments->button(int(health.kind())));
}

// Runs on each change of the text and of `m_saving`. A body of only spaces or line breaks counts
// as empty, so it cannot be posted.
void StatusUpdateSheet::refresh() {
    m_primary->setText(m_saving ? u"Saving…"_s : (m_editing ? u"Save update"_s : u"Post"_s));
    m_primary->setEnabled(!m_saving && !m_body->toPlainText().trimmed().isEmpty());
}

// The shortcut does not pass through the button, so the button's enabled state is tested here.
// That one test covers both an empty body and a save under way, and so prevents a second post.
void StatusUpdateSheet::submit() {
    if (!m_primary->isEnabled())
        return;
    m_saving = true;
    refresh();
    // The body is trimmed and copied at this moment: "  Done " is sent as "Done", and typing
    // during the save does not change what is sent. The returned task is not awaited; a QCoro task
    // starts at once and goes on by itself.
    run(this, m_submit, m_health, m_body->toPlainText().trimmed());
}

// Static, with its arguments by value, so that the coroutine frame owns everything it needs across
// the wait, even if the sheet is destroyed meanwhile. The sheet is reached only through `self`.
QCoro::Task<void> StatusUpdateSheet::run(QPointer<StatusUpdateSheet> self, Submit submit, Health health,
                                         QString body) {
    std::optional<QString> error;
    try {
        co_await submit(std::move(health), std::move(body));
    } catch (...) {
        // The message is taken inside the handler, where the current exception is available, and
        // used below once the sheet is known to exist.
        error = PresentableError::from(std::current_exception()).message();
    }
    if (!self)
        co_return;
    // Cleared before either `refresh`, which would otherwise keep the button disabled and reading
    // "Saving…". After a failure the sheet stays open with its text, ready for another try.
    self->m_saving = false;
    if (error) {
        self->m_error->setText(*error);
        self->m_error->show();
        self->refresh();
        co_return;
    }
    self->refresh();
    self->accept();
}

// The contents are fixed at construction: the age is worked out once against the current time, and
// a changed update needs a new card.
StatusUpdateCard::StatusUpdateCard(const Health& health, const QString& bodyMd, const QString& authorName,
                                   const QDateTime& createdAt, std::function<void()> edit,
                                   std::function<void()> remove, QWidget* parent)
    : QWidget(parent)
    , m_remove(std::move(remove)) {
    setObjectName(u"StatusUpdateCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new HealthDot(orvaneHealth(health), 8, this));
    head->addWidget(new TokenLabel(
        health.title(), OrvaneFont::body(QFont::Medium), [] { return OrvaneColor::textPrimary(); }, this));
    head->addWidget(new TokenLabel(
        authorName, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, this));
    head->addStretch(1);
    head->addWidget(new TokenLabel(
        RelativeDate::shortText(createdAt, QDateTime::currentDateTimeUtc()),
        OrvaneFont::monospaced(OrvaneFont::Style::subheadline), [] { return OrvaneColor::textTertiary(); },
        this));
    m_actions = planningMenuButton(this);
    m_actions->setIcon(OrvaneSymbols::icon(u"ellipsis"_s, OrvaneColor::textSecondary()));
    m_actions->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_actions->setAccessibleName(u"Update actions"_s);
    QMenu* menu = m_actions->menu();
    // Calling an empty `std::function` throws, so a card without an edit function ignores the
    // action.
    connect(menu->addAction(u"Edit update"_s), &QAction::triggered, this, [edit = std::move(edit)] {
        if (edit)
            edit();
    });
    connect(menu->addAction(u"Remove update…"_s), &QAction::triggered, this, &StatusUpdateCard::askToRemove);
    head->addWidget(m_actions);
    column->addLayout(head);
    column->addWidget(new MarkdownTextView(bodyMd, openPlanningLink, OrvaneColor::Token::textBody, this));
}

// The `&&` asks first and looks at `m_remove` second, so declining changes nothing and a card
// without a remove function still asks.
void StatusUpdateCard::askToRemove() {
    if (planningConfirm()(
            this, u"Remove this update?"_s,
            u"The update leaves this view and search. A marker stays here so the author or an admin "
            u"can restore it. Its content and history remain in exports."_s,
            u"Remove update"_s) &&
        m_remove)
        m_remove();
}

void StatusUpdateCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A one-pixel line is centred on its path, so the half-pixel inset keeps the border inside the
    // widget. At a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, OrvaneColor::panelSurface());
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.drawPath(path);
}

// The row belongs to `parent`, but the caller still has to place it in a layout.
QWidget* removedUpdatesRow(qint64 count, std::function<void()> restore, QWidget* parent) {
    auto* removed = new QWidget(parent);
    auto* removedRow = new QHBoxLayout(removed);
    removedRow->setContentsMargins(0, 0, 0, 0);
    removedRow->setSpacing(8);
    removedRow->addWidget(new TokenLabel(
        removedUpdatesText(count), OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); },
        removed));
    auto* button = smallTextButton(u"Restore"_s, removed);
    button->setObjectName(u"RestoreRemovedUpdates"_s);
    // With the row as context, the connection and the stored `restore` end when the row is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, removed, std::move(restore));
    removedRow->addWidget(button);
    removedRow->addStretch(1);
    return removed;
}

QPushButton* smallTextButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFont(OrvaneFont::subheadline());
    return button;
}

} // namespace orvane
