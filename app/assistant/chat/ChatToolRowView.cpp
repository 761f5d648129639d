/*
 * Builds the expandable rows that show tool steps, nested as group, unit and numbered line. Group
 * and unit rows each put a step header into a disclosure and hand it a callback that creates the
 * details from the row's current data. Closing deletes those details, so every opening runs the
 * callback again, and unit rows inside a reopened group start closed. New data goes to the header
 * first, then the header's accessible name is copied to the button, and only then are the details
 * brought up to date.
 */
#include "app/assistant/chat/ChatToolRowView.h"

#include "app/assistant/chat/ChatStepViews.h"
#include "app/assistant/chat/ChatStyle.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The header button: draws nothing of its own; its whole rectangle takes clicks.
class DisclosureButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // Needs a layout in place; hasHeightForWidth() answers false without one, so it has to be
    // asked first.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// "chevron.right", turned a quarter clockwise while open.
class Chevron : public QWidget {
public:
    explicit Chevron(QWidget* parent)
        : QWidget(parent) {
        // The symbol is as tall as the ascent of the subheadline font, so it grows and shrinks
        // with that font.
        const int side = QFontMetrics(OrvaneFont::subheadline()).ascent();
        setFixedSize(side, side);
        setAccessibleName(QString());
    }
    void setOpen(bool open) {
        if (m_open != open) {
            m_open = open;
            update();
        }
    }
    bool isOpen() const { return m_open; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the centre so the quarter turn happens in place. With a side of 12
        // the origin goes to (6, 6) and the pixmap is drawn from (-6, -6), which fills the same
        // square open or closed.
        painter.translate(width() / 2.0, height() / 2.0);
        if (m_open)
            painter.rotate(90);
        const QPixmap pixmap = OrvaneSymbols::pixmap(QStringLiteral("chevron.right"), width(),
                                                     OrvaneColor::textFaint(), devicePixelRatioF());
        painter.drawPixmap(QPointF(-width() / 2.0, -height() / 2.0), pixmap);
    }

private:
    bool m_open = false;
};

} // namespace

// --- disclosure ---

ChatDisclosure::ChatDisclosure(bool isExpandable, QWidget* header, DetailsBuilder details, QWidget* parent)
    : QWidget(parent)
    , m_expandable(isExpandable)
    , m_builder(std::move(details)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_button = new DisclosureButton(this);
    m_button->setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(m_button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The button becomes the header's owner, so callers may create the header without a parent.
    header->setParent(m_button);
    // The header has to be the first item in this layout: sync() reads the accessible name from
    // item 0.
    row->addWidget(header, 0, Qt::AlignVCenter);
    m_chevron = new Chevron(m_button);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the chevron next to the title while the
    // button still takes clicks across the whole row.
    row->addStretch(1);
    m_button->setMinimumHeight(minimumHeaderHeight());
    // A two-line title makes the header taller; the row never gets shorter than 28 points.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_button->setSizePolicy(policy);
    m_button->setAccessibleName(header->accessibleName());
    m_layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // The row starts closed, so this sets up the button and chevron but does not call the builder.
    // Owners rely on that, as their builders capture an object still under construction.
    sync();
}

int ChatDisclosure::minimumHeaderHeight() {
    return chatScaled(28);
}

void ChatDisclosure::setExpandable(bool expandable) {
    if (m_expandable == expandable)
        return;
    // m_expanded is left as it is. An open row that stops being expandable loses its details, and
    // opens again by itself when it becomes expandable, without expandedChanged in either case.
    m_expandable = expandable;
    sync();
}

void ChatDisclosure::setExpanded(bool expanded) {
    if (!m_expandable || m_expanded == expanded)
        return;
    m_expanded = expanded;
    // The details are built or deleted before the signal goes out, so a listener already finds
    // details() in its new state.
    sync();
    Q_EMIT expandedChanged(expanded);
}

void ChatDisclosure::setDetailsBuilder(DetailsBuilder details) {
    m_builder = std::move(details);
    if (m_details) {
        // Deleting clears the guarded pointer, and that is what makes sync() call the new builder.
        // A closed row just stores the builder for its next opening.
        delete m_details;
        sync();
    }
}

QString ChatDisclosure::accessibleValue() const {
    if (!m_expandable)
        return {};
    return m_expanded ? tr("Expanded") : tr("Collapsed");
}

// Brings the button, chevron and details in line with m_expandable and m_expanded. It can run at
// any time: details that are already shown stay untouched, so changed content needs
// setDetailsBuilder().
void ChatDisclosure::sync() {
    m_button->setEnabled(m_expandable);
    m_chevron->setVisible(m_expandable);
    // The member is a plain QWidget because Chevron is local to this file; the cast holds as the
    // constructor stores nothing else there.
    static_cast<Chevron*>(m_chevron)->setOpen(m_expanded);
    // The header's name carries the status; the value says whether the row is open.
    if (QLayoutItem* item = m_button->layout()->itemAt(0); item && item->widget())
        m_button->setAccessibleName(item->widget()->accessibleName());
    m_button->setAccessibleDescription(accessibleValue());
    const bool show = m_expanded && m_expandable;
    if (show && !m_details && m_builder) {
        auto* inset = new QWidget(this);
        auto* insetLayout = new QVBoxLayout(inset);
        insetLayout->setContentsMargins(24, 0, 0, 0);
        insetLayout->setSpacing(0);
        // The builder returns a widget without a parent; adding it here makes the inset its owner,
        // so deleting the inset on closing removes both.
        insetLayout->addWidget(m_builder());
        m_details = inset;
        m_layout->addWidget(inset);
        // A row that is not on screen, such as one opened before its window shows, gets its
        // details at full opacity at once.
        if (!ChatMotion::isReduced() && isVisible()) {
            auto* fade = new QGraphicsOpacityEffect(inset);
            inset->setGraphicsEffect(fade);
            // Effect and animation belong to the inset, so closing the row in the middle of the
            // fade ends them with it.
            auto* animation = new QPropertyAnimation(fade, "opacity", inset);
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            animation->setDuration(OrvaneMotion::card().durationMs);
            animation->setEasingCurve(OrvaneMotion::card().curve);
            // Removing the effect also deletes it, and the details are painted directly again
            // instead of through an offscreen image.
            connect(animation, &QPropertyAnimation::finished, inset,
                    [inset] { inset->setGraphicsEffect(nullptr); });
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    } else if (!show && m_details) {
        delete m_details;
    }
}

// --- run line ---

ChatStepRunLine::ChatStepRunLine(int index, const ChatToolStep& step, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    QFont digits = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    auto* number = new TokenLabel(
        QLocale().toString(index), digits, [] { return OrvaneColor::textFaint(); }, this);
    number->setObjectName(QStringLiteral("index"));
    // Equal-width digits, right-aligned in a column at least 16 wide, let the labels of short
    // numbers start at the same place.
    number->setMinimumWidth(16);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(number, 0, Qt::AlignTop);
    auto* label = new TokenLabel(
        step.label, OrvaneFont::subheadline(), [] { return OrvaneColor::textMuted(); }, this);
    label->setWordWrap(true);
    line->addWidget(label, 1, Qt::AlignTop);
    layout->addLayout(line);
    if (step.hasDetails()) {
        // Chips under a run line are drawn but do nothing.
        auto* details = new ChatStepDetails(
            step, [](const ChatChip&) {}, this);
        // The indent is set on the details' own layout, which therefore has to exist once their
        // constructor returns.
        details->layout()->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(details);
    }
}

// --- unit row ---

ChatToolUnitRow::ChatToolUnitRow(ChatToolUnit unit, std::function<void(const ChatChip&)> onChip,
                                 QWidget* parent)
    : QWidget(parent)
    , m_unit(std::move(unit))
    , m_onChip(std::move(onChip)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Read from m_unit, since the parameter was moved from in the initialiser list.
    const ChatToolStep::Status status = m_unit.status();
    m_header = new ChatStepHeader(status, m_unit.title(), status == ChatToolStep::Status::running);
    // The callback reads m_unit when it runs, so a row opened late shows the unit as it is then.
    m_disclosure = new ChatDisclosure(
        m_unit.hasDetails(), m_header, [this] { return buildDetails(); }, this);
    layout->addWidget(m_disclosure);
}

void ChatToolUnitRow::setUnit(ChatToolUnit unit) {
    if (unit == m_unit)
        return;
    // Taken before the unit is replaced, so that only a change of status closes the row. Going
    // from running to done closes it, while a later update from done to done leaves a reopened row
    // open.
    const ChatToolStep::Status before = m_unit.status();
    m_unit = std::move(unit);
    const ChatToolStep::Status status = m_unit.status();
    m_header->set(status, m_unit.title(), status == ChatToolStep::Status::running);
    m_disclosure->headerButton()->setAccessibleName(m_header->accessibleName());
    m_disclosure->setExpandable(m_unit.hasDetails());
    // The callback is the same as before; passing it again is what forces open details to be
    // rebuilt from the new unit.
    m_disclosure->setDetailsBuilder([this] { return buildDetails(); });
    // A step opened to watch it run closes once it finishes or is called off; a failure stays.
    if (status != before &&
        (status == ChatToolStep::Status::done || status == ChatToolStep::Status::cancelled))
        m_disclosure->setExpanded(false);
}

QWidget* ChatToolUnitRow::buildDetails() const {
    // A unit that is not repeated shows its first step without a number, so it must hold at least
    // one step.
    if (!m_unit.isRepeated())
        return new ChatStepDetails(m_unit.steps().first(), m_onChip);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    int index = 1;
    for (const ChatToolStep& step : m_unit.steps()) {
        auto* line = new ChatStepRunLine(index++, step, box);
        line->setObjectName(step.id);
        layout->addWidget(line);
    }
    return box;
}

// --- group row ---

ChatToolGroupRow::ChatToolGroupRow(QList<ChatToolUnit> units, std::function<void(const ChatChip&)> onChip,
                                   QWidget* parent)
    : QWidget(parent)
    , m_units(std::move(units))
    , m_onChip(std::move(onChip)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The running flag is always false here, so a group's title never shimmers, even while one of
    // its units runs.
    m_header = new ChatStepHeader(status(), ChatTranscriptFolding::groupTitle(stepCount()), false);
    m_disclosure = new ChatDisclosure(
        true, m_header, [this] { return buildDetails(); }, this);
    layout->addWidget(m_disclosure);
}

int ChatToolGroupRow::stepCount() const {
    int count = 0;
    // Units with counts of 1, 3 and 1 give 5, the number used in the title, not the 3 units.
    for (const ChatToolUnit& unit : m_units)
        count += unit.count();
    return count;
}

ChatToolStep::Status ChatToolGroupRow::status() const {
    // One failed unit decides the result wherever it stands. Running or cancelled units do not
    // show, and an empty group counts as done.
    for (const ChatToolUnit& unit : m_units) {
        if (unit.status() == ChatToolStep::Status::failed)
            return ChatToolStep::Status::failed;
    }
    return ChatToolStep::Status::done;
}

ChatToolUnitRow* ChatToolGroupRow::unitRow(const QString& unitId) const {
    // Closing the group deletes the rows but leaves this list in place, so its pointers may be
    // null and are skipped.
    for (const QPointer<ChatToolUnitRow>& row : m_unitRows) {
        if (row && row->unit().id() == unitId)
            return row;
    }
    return nullptr;
}

// Unlike a unit row, this does not hand the disclosure its builder again: a rebuild would close
// every unit row the person has opened. A closed group only updates its header, and its next
// opening reads m_units.
void ChatToolGroupRow::setUnits(QList<ChatToolUnit> units) {
    if (units == m_units)
        return;
    m_units = std::move(units);
    m_header->set(status(), ChatTranscriptFolding::groupTitle(stepCount()), false);
    m_disclosure->headerButton()->setAccessibleName(m_header->accessibleName());
    if (!m_detailsBox)
        return;
    // Open: keep each unit row (and whether it is open) by the unit's id.
    QList<QPointer<ChatToolUnitRow>> rows;
    auto* layout = static_cast<QVBoxLayout*>(m_detailsBox->layout());
    // This deletes the layout items only; the row widgets remain children of the box and can be
    // added again in the new order.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    for (const ChatToolUnit& unit : m_units) {
        // The lookup still goes through the old m_unitRows, which is why the new list is collected
        // separately. Going from A, B, C to C, A, D keeps the rows of C and A, creates D and drops
        // B. Ids must be distinct, or two units would land on one kept row.
        ChatToolUnitRow* row = unitRow(unit.id());
        if (row)
            row->setUnit(unit);
        else
            row = new ChatToolUnitRow(unit, m_onChip, m_detailsBox);
        layout->addWidget(row);
        rows.append(row);
    }
    for (const QPointer<ChatToolUnitRow>& row : m_unitRows) {
        // The deletion waits for the event loop, so a row still handling an event is not destroyed
        // under it.
        if (row && !rows.contains(row))
            row->deleteLater();
    }
    m_unitRows = rows;
}

QWidget* ChatToolGroupRow::buildDetails() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Pointers left from an earlier opening are null by now, as those rows went with their box.
    m_unitRows.clear();
    for (const ChatToolUnit& unit : m_units) {
        auto* row = new ChatToolUnitRow(unit, m_onChip, box);
        layout->addWidget(row);
        m_unitRows.append(row);
    }
    // setUnits() tells an open group from a closed one by this guarded pointer, which clears
    // itself when the disclosure deletes the details.
    m_detailsBox = box;
    return box;
}

} // namespace orvane
