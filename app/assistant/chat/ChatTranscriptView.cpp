#include "app/assistant/chat/ChatTranscriptView.h"

#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatStyle.h"
#include "design/tokens/OrvaneTokens.h"

#include <algorithm>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The scrolling column. Wrapped text is as tall as its width makes it: the scroll area sizes a
// column by its height for the view's width, and a minimum worked out at the narrowest width
// (every word on a line of its own) would leave a blank stretch below the last row.
class TranscriptColumn : public QWidget {
public:
    QSize minimumSizeHint() const override {
        const QSize hint = QWidget::minimumSizeHint();
        return layout() && layout()->hasHeightForWidth() ? QSize(hint.width(), 0) : hint;
    }
};

} // namespace

// --- transcript view ---

ChatTranscriptView::ChatTranscriptView(QVariant followKey, QWidget* content, ScrollControl scrollControl,
                                       QWidget* parent)
    : QScrollArea(parent)
    , m_followKey(std::move(followKey))
    , m_content(content)
    , m_scrollControl(std::move(scrollControl)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* column = new TranscriptColumn;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_content)
        layout->addWidget(m_content);
    m_anchor = new QWidget(column);
    m_anchor->setObjectName(QStringLiteral("chat-transcript-bottom"));
    m_anchor->setFixedHeight(1);
    layout->addWidget(m_anchor);
    layout->addStretch(0);
    setWidget(column);
    viewport()->setAutoFillBackground(false);

    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ChatTranscriptView::updateAtBottom);
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        // While the end is in reach it stays in reach: content laid out after the follow key
        // changed, a first fill taller than the view, or a scroll to the end under way all
        // end at the new end. Scrolled up, the view stays where the person left it.
        // A card kept in sight stays whole in view either way.
        QScrollBar* bar = verticalScrollBar();
        if (m_isAtBottom || m_followingToBottom) {
            if (m_scrollAnimation)
                m_scrollAnimation->setEndValue(valueInSight(bar->maximum()));
            else
                bar->setValue(valueInSight(bar->maximum()));
        } else if (m_inSight) {
            bar->setValue(valueInSight(bar->value()));
        }
        updateAtBottom();
    });
    // The person scrolling (wheel, keys, the bar) takes over from a card kept in sight.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_inSight = nullptr; });
}

ChatTranscriptView::~ChatTranscriptView() = default;

void ChatTranscriptView::setFollowKey(const QVariant& key) {
    if (key == m_followKey)
        return;
    m_followKey = key;
    if (m_isAtBottom)
        scrollToBottom();
}

void ChatTranscriptView::scrollToBottom() {
    // The content may just have changed: lay it out now so the end is where it will be drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = verticalScrollBar();
    m_followingToBottom = true;
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    const int end = valueInSight(bar->maximum());
    if (ChatMotion::isReduced() || !isVisible() || bar->value() == end) {
        bar->setValue(end);
        m_followingToBottom = false;
        updateAtBottom();
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setStartValue(bar->value());
    animation->setEndValue(end);
    animation->setDuration(OrvaneMotion::base().durationMs);
    animation->setEasingCurve(OrvaneMotion::base().curve);
    connect(animation, &QAbstractAnimation::finished, this, [this] {
        m_followingToBottom = false;
        updateAtBottom();
    });
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ChatTranscriptView::keepInSight(QWidget* widget) {
    if (!widget || !m_content || !m_content->isAncestorOf(widget))
        return;
    m_inSight = widget;
    // The card may just have arrived or grown: lay it out now so its place is where it is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = verticalScrollBar();
    if (m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running) {
        m_scrollAnimation->setEndValue(valueInSight(m_scrollAnimation->endValue().toInt()));
        return;
    }
    bar->setValue(valueInSight(bar->value()));
    updateAtBottom();
}

int ChatTranscriptView::valueInSight(int wanted) const {
    const QScrollBar* bar = verticalScrollBar();
    int value = wanted;
    if (m_inSight && widget() && !m_inSight->isHidden()) {
        const int top = m_inSight->mapTo(widget(), QPoint(0, 0)).y();
        const int bottom = top + m_inSight->height();
        const int highest = top - sightMargin;
        const int lowest = std::min(highest, bottom + sightMargin - viewport()->height());
        value = std::clamp(wanted, lowest, highest);
    }
    return std::clamp(value, bar->minimum(), bar->maximum());
}

void ChatTranscriptView::updateAtBottom() {
    // The content ends at the bottom anchor (at the view's bottom when shorter); within 40
    // points of it counts as the bottom.
    const QScrollBar* bar = verticalScrollBar();
    const int contentHeight = m_anchor ? m_anchor->geometry().bottom() + 1 : 0;
    const int visibleBottom = bar->value() + viewport()->height();
    const bool atBottom = visibleBottom >= contentHeight - bottomSlack;
    if (atBottom == m_isAtBottom)
        return;
    m_isAtBottom = atBottom;
    if (atBottom)
        hideControl();
    else
        showControl();
    Q_EMIT isAtBottomChanged(atBottom);
}

void ChatTranscriptView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateAtBottom();
    placeControl();
}

void ChatTranscriptView::showControl() {
    if (m_control || !m_scrollControl)
        return;
    // Asking for the end lets go of a card kept in sight.
    m_control = m_scrollControl([this] {
        m_inSight = nullptr;
        scrollToBottom();
    });
    if (!m_control)
        return;
    m_control->setParent(this);
    // The control has a strip of its own below the text: it never covers a line. The view
    // shrinks from the bottom, so what the person reads stays where it is.
    setViewportMargins(0, 0, 0, controlStripHeight());
    placeControl();
    m_control->show();
    m_control->raise();
    if (ChatMotion::isReduced())
        return;
    // Arrives growing from 90 % about its centre while fading in.
    const QRect target = m_control->geometry();
    const QRect start(target.center() - QPoint(target.width() * 9 / 20, target.height() * 9 / 20),
                      QSize(target.width() * 9 / 10, target.height() * 9 / 10));
    auto* fade = new QGraphicsOpacityEffect(m_control);
    m_control->setGraphicsEffect(fade);
    auto* group = new QParallelAnimationGroup(m_control);
    auto* opacity = new QPropertyAnimation(fade, "opacity", group);
    opacity->setStartValue(0.0);
    opacity->setEndValue(1.0);
    auto* scale = new QPropertyAnimation(m_control, "geometry", group);
    scale->setStartValue(start);
    scale->setEndValue(target);
    for (QPropertyAnimation* animation : {opacity, scale}) {
        animation->setDuration(OrvaneMotion::card().durationMs);
        animation->setEasingCurve(OrvaneMotion::card().curve);
        group->addAnimation(animation);
    }
    QPointer<QWidget> control = m_control;
    connect(group, &QAbstractAnimation::finished, this, [control] {
        if (control)
            control->setGraphicsEffect(nullptr);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void ChatTranscriptView::hideControl() {
    if (!m_control)
        return;
    QWidget* control = m_control;
    m_control = nullptr;
    // Later, not now: the control may be the very button whose click brought us here.
    if (ChatMotion::isReduced() || !control->isVisible()) {
        control->hide();
        control->deleteLater();
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    auto* fade = new QGraphicsOpacityEffect(control);
    control->setGraphicsEffect(fade);
    const QRect from = control->geometry();
    const QRect to(from.center() - QPoint(from.width() * 9 / 20, from.height() * 9 / 20),
                   QSize(from.width() * 9 / 10, from.height() * 9 / 10));
    auto* group = new QParallelAnimationGroup(control);
    auto* opacity = new QPropertyAnimation(fade, "opacity", group);
    opacity->setStartValue(1.0);
    opacity->setEndValue(0.0);
    auto* scale = new QPropertyAnimation(control, "geometry", group);
    scale->setStartValue(from);
    scale->setEndValue(to);
    for (QPropertyAnimation* animation : {opacity, scale}) {
        animation->setDuration(OrvaneMotion::card().durationMs);
        animation->setEasingCurve(OrvaneMotion::card().curve);
        group->addAnimation(animation);
    }
    connect(group, &QAbstractAnimation::finished, control, &QObject::deleteLater);
    // The strip goes once the control has faded, unless a new control came meanwhile.
    connect(group, &QAbstractAnimation::finished, this, [this] {
        if (!m_control)
            setViewportMargins(0, 0, 0, 0);
    });
    group->start();
}

int ChatTranscriptView::controlStripHeight() const {
    if (!m_control)
        return 0;
    const QSize size = m_control->sizeHint().expandedTo(m_control->minimumSize());
    return controlTopPadding + size.height() + controlBottomPadding;
}

void ChatTranscriptView::placeControl() {
    if (!m_control)
        return;
    const QSize size = m_control->sizeHint().expandedTo(m_control->minimumSize());
    // Centred under the text column, in the strip below the view.
    const QRect area = viewport()->geometry();
    m_control->setGeometry(
        QRect(QPoint(area.center().x() - size.width() / 2 + 1, area.bottom() + 1 + controlTopPadding), size));
}

// --- rows stack ---

ChatRowsStack::ChatRowsStack(QList<ChatRow> rows, RowBuilder row, RowUpdater update, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(row))
    , m_updater(std::move(update)) {
    if (!m_updater) {
        m_updater = [](QWidget* view, const ChatRow& row) {
            auto* rowView = qobject_cast<ChatRowView*>(view);
            if (!rowView)
                return false;
            rowView->setRow(row);
            return true;
        };
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);
    setRows(std::move(rows));
}

QWidget* ChatRowsStack::rowView(const QString& id) const {
    const auto found = m_slots.constFind(id);
    return found == m_slots.constEnd() ? nullptr : found->view;
}

void ChatRowsStack::setRows(QList<ChatRow> rows) {
    // Another chat (a different first row) opens at its newest rows again; the same chat keeps
    // what was built, and rows added at its end are built as they come.
    const bool sameChat = !m_rows.isEmpty() && !rows.isEmpty() && m_rows.first().id() == rows.first().id();
    if (!sameChat)
        m_unbuilt = std::max(0, int(rows.size()) - rowBatch);
    m_unbuilt = std::min(m_unbuilt, std::max(0, int(rows.size()) - 1));
    layOutRows(std::move(rows));
}

void ChatRowsStack::buildEarlierRows(int count) {
    if (m_unbuilt == 0 || count <= 0)
        return;
    // The rows above grow the content once laid out; the row that was first stays where the
    // person saw it until they scroll again.
    if (m_scrollArea && m_unbuilt < m_rows.size()) {
        const Slot first = m_slots.value(m_rows.at(m_unbuilt).id());
        if (first.frame && first.view) {
            releaseAnchor();
            // The row's frame moves down, and the row moves inside it as it gains its gap.
            m_anchor = first.view;
            m_anchorOffset = first.view->mapTo(m_scrollArea->viewport(), QPoint(0, 0)).y();
            first.frame->installEventFilter(this);
            first.view->installEventFilter(this);
        }
    }
    m_unbuilt = std::max(0, m_unbuilt - count);
    layOutRows(m_rows);
}

void ChatRowsStack::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchScrolling();
}

void ChatRowsStack::watchScrolling() {
    if (m_scrollArea)
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            m_scrollArea = area;
            break;
        }
    }
    if (!m_scrollArea)
        return;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // The range and the row's place change in either order; whichever comes last places it.
    connect(bar, &QScrollBar::rangeChanged, this, &ChatRowsStack::keepAnchorInPlace);
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_placing)
            releaseAnchor();
        // Within a screen of the top: build the next older batch before the person gets there.
        // One batch at a time: a fling near the top moves the bar many times before it runs.
        if (m_unbuilt > 0 && !m_earlierQueued && m_scrollArea && value < m_scrollArea->viewport()->height()) {
            m_earlierQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_earlierQueued = false;
                    buildEarlierRows();
                },
                Qt::QueuedConnection);
        }
    });
}

bool ChatRowsStack::eventFilter(QObject* watched, QEvent* event) {
    if (m_anchor && (watched == m_anchor || watched == m_anchor->parentWidget()) &&
        event->type() == QEvent::Move)
        keepAnchorInPlace();
    return QWidget::eventFilter(watched, event);
}

void ChatRowsStack::releaseAnchor() {
    if (!m_anchor)
        return;
    m_anchor->removeEventFilter(this);
    if (QWidget* frame = m_anchor->parentWidget())
        frame->removeEventFilter(this);
    m_anchor = nullptr;
}

void ChatRowsStack::keepAnchorInPlace() {
    if (!m_anchor || !m_scrollArea)
        return;
    const int top = m_anchor->mapTo(m_scrollArea->widget(), QPoint(0, 0)).y();
    m_placing = true;
    m_scrollArea->verticalScrollBar()->setValue(top - m_anchorOffset);
    m_placing = false;
}

void ChatRowsStack::layOutRows(QList<ChatRow> rows) {
    QHash<QString, Slot> slots;
    slots.reserve(rows.size());
    // Take the layout apart without deleting anything; the frames are put back in row order.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    const ChatRow* before = nullptr;
    for (int index = 0; index < rows.size(); ++index) {
        const ChatRow& row = rows.at(index);
        if (index < m_unbuilt) {
            before = &row;
            continue;
        }
        const QString id = row.id();
        Slot slot = m_slots.take(id);
        if (slot.frame && !(slot.row == row)) {
            if (m_updater && m_updater(slot.view, row)) {
                slot.row = row;
            } else {
                delete slot.view;
                slot.view = nullptr;
            }
        }
        if (!slot.frame) {
            slot.frame = new QWidget(this);
            auto* frameLayout = new QVBoxLayout(slot.frame);
            frameLayout->setSpacing(0);
            frameLayout->setContentsMargins(0, 0, 0, 0);
        }
        if (!slot.view) {
            slot.view = m_builder ? m_builder(row) : nullptr;
            if (!slot.view)
                slot.view = new QWidget;
            slot.frame->layout()->addWidget(slot.view);
            slot.row = row;
        }
        const int gap = ChatTranscriptFolding::gap(before, row);
        slot.frame->layout()->setContentsMargins(0, gap, 0, 0);
        m_layout->addWidget(slot.frame);
        slots.insert(id, slot);
        before = &row;
    }
    // Rows that left the transcript take their views with them.
    for (const Slot& gone : std::as_const(m_slots))
        delete gone.frame;
    m_slots = std::move(slots);
    m_rows = std::move(rows);
}

} // namespace orvane
