#include "design/page/PageRows.h"

#include <limits>
#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "design/page/PageRowsAccessible.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/KeptPicture.h"

namespace orvane {

namespace {

bool sameId(const QVariant& a, const QVariant& b) {
    return a.isValid() && b.isValid() && a == b;
}

} // namespace

PageRows::Kind PageRows::kindOf(const QModelIndex& index) {
    const QVariant kind = index.data(KindRole);
    return kind.isValid() ? Kind(kind.toInt()) : Kind::row;
}

PageRows::PageRows(QWidget* parent)
    : QListView(parent)
    , context_(new PageRowsContext(this)) {
    static const bool accessibleFactory = [] {
        QAccessible::installFactory(&PageRowsAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibleFactory);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setItemDelegate(new PageRowsDelegate(this));
    viewport()->setAutoFillBackground(false);
    // Each time the list is shown its rows call back into it.
    context_->activate = [this](const QVariant& id) { activateRow(id); };
    connect(context_, &PageRowsContext::highlightChanged, viewport(), qOverload<>(&QWidget::update));
    connect(context_, &PageRowsContext::selectedChanged, viewport(), qOverload<>(&QWidget::update));
    connect(context_, &PageRowsContext::highlightChanged, this, &PageRows::announceHighlight);
}

PageRows::~PageRows() {
    dropAccessibleEntries();
}

void PageRows::dropAccessibleEntries() {
    const auto ids = std::exchange(accessibleEntries_, {});
    for (const unsigned id : ids) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void PageRows::announceHighlight() {
    // The highlight is the list's keyboard cursor: a screen reader follows it as the focus.
    if (!QAccessible::isActive() || !hasFocus()) {
        return;
    }
    const QModelIndex index = indexOfId(context_->highlight());
    if (!index.isValid()) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(index.row());
    QAccessible::updateAccessibility(&event);
}

void PageRows::setModel(QAbstractItemModel* model) {
    if (this->model()) {
        disconnect(this->model(), nullptr, this, nullptr);
    }
    QListView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &PageRows::rebuildOrder);
        connect(model, &QAbstractItemModel::layoutChanged, this, &PageRows::rebuildOrder);
        connect(model, &QAbstractItemModel::rowsInserted, this, &PageRows::rebuildOrder);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &PageRows::rebuildOrder);
    }
    rebuildOrder();
}

void PageRows::rebuildOrder() {
    // A new order never moves or clears the highlight: an identifier that left simply
    // matches no row until it returns or an arrow key starts over.
    dropAccessibleEntries();
    orderIds_.clear();
    orderRows_.clear();
    orderStale_ = true;
    sectionHeadRows_.clear();
    if (!model()) {
        return;
    }
    // The kinds are cheap to read and painting needs the heads; the identifiers of a long list
    // are not, and only the keyboard and lookups by identifier need them: read when first asked.
    if (const QVariant heads = model()->data(QModelIndex(), SectionHeadRowsRole); heads.isValid()) {
        sectionHeadRows_ = heads.value<QList<int>>();
        return;
    }
    const int count = model()->rowCount();
    for (int row = 0; row < count; ++row) {
        if (kindOf(model()->index(row, 0)) == Kind::sectionHead) {
            sectionHeadRows_.append(row);
        }
    }
}

void PageRows::ensureOrder() const {
    if (!orderStale_) {
        return;
    }
    orderStale_ = false;
    if (!model()) {
        return;
    }
    const int count = model()->rowCount();
    orderIds_.reserve(count);
    orderRows_.reserve(count);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (kindOf(index) == Kind::row) {
            orderIds_.append(index.data(IdRole));
            orderRows_.append(row);
        }
    }
}

void PageRows::setSelected(const QVariant& id) {
    context_->setSelected(id);
    if (id.isValid()) {
        context_->setHighlight(id);
    }
}

void PageRows::setPinsHeaders(bool pins) {
    pinsHeaders_ = pins;
    viewport()->update();
}

void PageRows::pathBecameEmpty() {
    context_->setHighlight(QVariant());
}

QModelIndex PageRows::indexOfId(const QVariant& id) const {
    if (!id.isValid() || !model()) {
        return {};
    }
    ensureOrder();
    const qsizetype position = orderIds_.indexOf(id);
    if (position < 0) {
        return {};
    }
    return model()->index(orderRows_[position], 0);
}

bool PageRows::moveHighlight(int delta) {
    ensureOrder();
    const auto& order = orderIds_;
    const qsizetype n = order.size();
    if (n == 0) {
        return false;
    }
    const QVariant highlight = context_->highlight();
    const qsizetype i = highlight.isValid() ? order.indexOf(highlight) : -1;
    qsizetype target = 0;
    if (i >= 0) {
        target = std::clamp<qsizetype>(i + delta, 0, n - 1);
    } else {
        // From before the first row going down, from after the last going up.
        target = std::clamp<qsizetype>(delta > 0 ? delta - 1 : n + delta, 0, n - 1);
    }
    context_->setHighlight(order[target]);
    scrollTo(model()->index(orderRows_[target], 0), QAbstractItemView::EnsureVisible);
    return true;
}

int PageRows::rowsPerPage() const {
    // The rows a screenful holds, less one, so that the row seen last stays in sight.
    int height = model() && model()->rowCount() > 0 ? sizeHintForRow(0) : 0;
    if (height <= 0)
        height = OrvaneLayout::rowMinHeight;
    return std::max(1, viewport()->height() / height - 1);
}

bool PageRows::openHighlighted() {
    const QVariant highlight = context_->highlight();
    if (!highlight.isValid()) {
        return false;
    }
    if (open_) {
        open_(highlight);
    }
    return true;
}

void PageRows::activateRow(const QVariant& id) {
    context_->setHighlight(id);
    setFocus(Qt::MouseFocusReason);
    if (open_) {
        open_(id);
    }
}

void PageRows::press(const QModelIndex& index) {
    if (!index.isValid() || kindOf(index) != Kind::row) {
        return;
    }
    const QVariant id = index.data(IdRole);
    if (index.data(HasActionRole).toBool()) {
        Q_EMIT rowActionTriggered(id);
        return;
    }
    context_->activate(id);
}

void PageRows::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    switch (event->key()) {
    case Qt::Key_Down:
        handled = moveHighlight(1);
        break;
    case Qt::Key_Up:
        handled = moveHighlight(-1);
        break;
    // The first or last row, or a screenful on; a list that loads more as it nears its end
    // does so once the highlight takes it there.
    case Qt::Key_Home:
        handled = moveHighlight(std::numeric_limits<int>::min() / 2);
        break;
    case Qt::Key_End:
        handled = moveHighlight(std::numeric_limits<int>::max() / 2);
        break;
    case Qt::Key_PageDown:
        handled = moveHighlight(rowsPerPage());
        break;
    case Qt::Key_PageUp:
        handled = moveHighlight(-rowsPerPage());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handled = openHighlighted();
        break;
    default:
        break;
    }
    // Keys the list does not act on go to the page.
    event->setAccepted(handled);
}

void PageRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        press(indexAt(event->position().toPoint()));
    }
    event->accept();
}

void PageRows::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void PageRows::mouseDoubleClickEvent(QMouseEvent* event) {
    // One click opens; a second click is just another click.
    mousePressEvent(event);
}

void PageRows::mouseMoveEvent(QMouseEvent* event) {
    setHovered(indexAt(event->position().toPoint()));
    event->accept();
}

void PageRows::leaveEvent(QEvent* event) {
    setHovered({});
    QListView::leaveEvent(event);
}

void PageRows::setHovered(const QModelIndex& index) {
    const QPersistentModelIndex next(index);
    if (next == hovered_) {
        return;
    }
    // Only the rows whose tint changes are repainted.
    if (hovered_.isValid()) {
        viewport()->update(visualRect(hovered_));
    }
    hovered_ = next;
    if (hovered_.isValid()) {
        viewport()->update(visualRect(hovered_));
    }
}

void PageRows::contextMenuEvent(QContextMenuEvent* event) {
    // Delivered through the viewport, so the position is in viewport coordinates.
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && kindOf(index) == Kind::row) {
        Q_EMIT rowContextMenuRequested(index.data(IdRole), event->globalPos());
    }
    event->accept();
}

void PageRows::updateGeometries() {
    QListView::updateGeometries();
    // 40 points of empty space after the last row, once the rows scroll. Rows that fit need no
    // scroll bar even when the space would not fit below them: the list has just hidden the
    // bar for them, and asking for it back would hide and show it on every layout, for ever.
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0)
        bar->setRange(0, std::max(0, contentsSize().height() + trailingSpace - viewport()->height()));
}

QModelIndex PageRows::pinnedHead(int* top) const {
    if (!pinsHeaders_ || sectionHeadRows_.isEmpty() || !model()) {
        return {};
    }
    // The head of the section at the top stays pinned, pushed up by the next head.
    const QModelIndex first = indexAt(QPoint(1, 1));
    if (!first.isValid()) {
        return {};
    }
    auto it = std::upper_bound(sectionHeadRows_.begin(), sectionHeadRows_.end(), first.row());
    if (it == sectionHeadRows_.begin()) {
        return {};
    }
    const QModelIndex head = model()->index(*(it - 1), 0);
    const QRect headRect = visualRect(head);
    if (headRect.top() >= 0) {
        return {}; // in its own place
    }
    int y = 0;
    if (it != sectionHeadRows_.end()) {
        const QRect next = visualRect(model()->index(*it, 0));
        y = std::min(0, next.top() - headRect.height());
    }
    if (top) {
        *top = y;
    }
    return head;
}

std::optional<QPoint> PageRows::pointerInViewport() const {
    if (paintPointer_)
        return *paintPointer_;
    if (!viewport()->underMouse())
        return std::nullopt;
    return viewport()->mapFromGlobal(QCursor::pos());
}

void PageRows::paintEvent(QPaintEvent* event) {
    paintPointer_.reset();
    paintPointer_ = pointerInViewport();
    QListView::paintEvent(event);
    int y = 0;
    const QModelIndex head = pinnedHead(&y);
    if (head.isValid()) {
        QPainter painter(viewport());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, y, viewport()->width(), visualRect(head).height());
        itemDelegate()->paint(&painter, option, head);
    }
    paintPointer_.reset();
}

PageRowsDelegate::PageRowsDelegate(PageRows* rows)
    : QStyledItemDelegate(rows)
    , rows_(rows) {}

QSize PageRowsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (PageRows::kindOf(index) != PageRows::Kind::row) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    const QVariant minHeight = index.data(PageRows::MinHeightRole);
    const int height = minHeight.isValid() ? minHeight.toInt() : OrvaneLayout::rowMinHeight;
    return {option.rect.width(), std::max(height, option.fontMetrics.height() + 12)};
}

void PageRowsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (PageRows::kindOf(index) != PageRows::Kind::row) {
        paintOther(painter, option.rect, index);
        return;
    }
    const QVariant id = index.data(PageRows::IdRole);
    const PageRowsContext* context = rows_->context();
    const bool isSelected = sameId(id, context->selected());
    const bool isHighlighted = sameId(id, context->highlight());
    const QRect rect = option.rect;
    painter->save();
    const std::optional<QPoint> pointer = rows_->pointerInViewport();
    const bool hovered = pointer && rect.contains(*pointer);
    QColor under = rows_->backdrop();
    if (isSelected || isHighlighted) {
        painter->fillRect(rect, OrvaneColor::fillSelected());
        under = tinted(under, OrvaneColor::fillSelected());
    } else if (hovered || (option.state & QStyle::State_MouseOver)) {
        painter->fillRect(rect, OrvaneColor::fillQuiet());
        under = tinted(under, OrvaneColor::fillQuiet());
    }
    setKeptBackdrop(*painter, under);
    // One device pixel along the bottom edge.
    const qreal pixel = 1.0 / rows_->devicePixelRatioF();
    painter->fillRect(QRectF(rect.left(), rect.bottom() + 1 - pixel, rect.width(), pixel),
                      OrvaneColor::hairline());
    if (isSelected) {
        // On the row's leading edge, inside the inset: the content starts after it.
        painter->fillRect(QRect(rect.left(), rect.top(), selectionBarWidth, rect.height()),
                          OrvaneColor::textPrimary());
    }
    const QRect content = rect.adjusted(OrvaneLayout::pageInset, 6, -OrvaneLayout::pageInset, -6);
    painter->setClipRect(rect);
    paintContent(painter, content, index);
    painter->restore();
}

void PageRowsDelegate::paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    painter->setFont(OrvaneFont::body());
    painter->setPen(OrvaneColor::textPrimary());
    const QString text = index.data(Qt::DisplayRole).toString();
    drawElidedLine(*painter, rect, text);
}

void PageRowsDelegate::paintOther(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    painter->save();
    painter->fillRect(rect, OrvaneColor::windowBackground());
    painter->setFont(OrvaneFont::subheadline(QFont::DemiBold));
    painter->setPen(OrvaneColor::textSecondary());
    painter->drawText(rect.adjusted(OrvaneLayout::pageInset, 0, -OrvaneLayout::pageInset, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    const qreal pixel = 1.0 / rows_->devicePixelRatioF();
    painter->fillRect(QRectF(rect.left(), rect.bottom() + 1 - pixel, rect.width(), pixel),
                      OrvaneColor::hairline());
    painter->restore();
}

} // namespace orvane
