#include "design/page/PageViewPicker.h"

#include <QHBoxLayout>
#include <QPainter>

#include "design/theme/ControlSheets.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"

using namespace Qt::StringLiterals;

namespace orvane {

PagePill::PagePill(const QString& label, bool selected, QWidget* parent)
    : QPushButton(label, parent)
    , selected_(selected) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleDescription(selected ? u"selected"_s : QString());
    // Its frame, fill, text and size come from its own paint and size hint.
    ControlSheets::markDrawsItself(this);
}

void PagePill::setSelected(bool selected) {
    // A store's answer sets the same view again: nothing to paint anew.
    if (selected == selected_)
        return;
    selected_ = selected;
    setAccessibleDescription(selected ? u"selected"_s : QString());
    update();
}

QSize PagePill::sizeHint() const {
    // From the kept advance: a layout pass asks every pill several times, and shaping its
    // text anew each time was a good part of making a page with a picker.
    return {qRound(lineAdvance(OrvaneFont::subheadline(), text())) + 20, 26};
}

void PagePill::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void PagePill::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void PagePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = selected_  ? OrvaneColor::fillSelected()
                        : hovered_ ? OrvaneColor::fillQuiet()
                                   : Qt::transparent;
    painter.setBrush(fill);
    painter.setPen(QPen(selected_ ? OrvaneColor::borderStrong() : OrvaneColor::hairline(), 1));
    painter.drawRoundedRect(box, OrvaneRadius::sm, OrvaneRadius::sm);
    painter.setFont(OrvaneFont::subheadline());
    painter.setPen(selected_ ? OrvaneColor::textPrimary() : OrvaneColor::textSecondary());
    // From the kept glyphs: a page made anew on each visit paints the same pills again.
    if (!drawTextLine(painter, rect(), Qt::AlignCenter, text()))
        painter.drawText(rect(), Qt::AlignCenter, text());
}

PageViewPicker::PageViewPicker(QList<Option> options, QVariant selection, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
    , selection_(std::move(selection))
    , pillRow_(new QWidget)
    , menu_(new QComboBox) {
    auto* row = new QHBoxLayout(pillRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const Option& option : options_) {
        auto* pill = new PagePill(option.label, false);
        const QVariant value = option.value;
        connect(pill, &QPushButton::clicked, this, [this, value] { choose(value); });
        row->addWidget(pill);
        pills_.append(pill);
        menu_->addItem(option.label, option.value);
    }
    row->addStretch(1);
    menu_->setAccessibleName(u"View"_s);
    // Its items are all added here, so the default policy, which measures them as it is first
    // shown, gives the same width; keeping to its contents would build the pop-up at once.
    connect(menu_, &QComboBox::activated, this, [this](int index) { choose(options_[index].value); });
    auto* menuHolder = new QWidget;
    auto* menuLayout = new QHBoxLayout(menuHolder);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(menu_);
    menuLayout->addStretch(1);
    // The pill row may be offered less than it needs: then the menu takes its place.
    pillRow_->setMinimumWidth(1);
    menuHolder->setMinimumWidth(1);
    stack_ = new QStackedLayout(this);
    stack_->addWidget(pillRow_);
    stack_->addWidget(menuHolder);
    // A containing row gives the picker its space before its other children.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

void PageViewPicker::setSelection(const QVariant& value) {
    selection_ = value;
    refresh();
}

void PageViewPicker::choose(const QVariant& value) {
    selection_ = value;
    refresh();
    Q_EMIT selectionChanged(value);
}

void PageViewPicker::refresh() {
    int current = -1;
    for (int i = 0; i < options_.size(); ++i) {
        const bool selected = options_[i].value == selection_;
        pills_[i]->setSelected(selected);
        if (selected && current < 0) {
            current = i;
        }
    }
    menu_->setCurrentIndex(current);
    stack_->setCurrentIndex(width() >= pillRowWidth() ? 0 : 1);
}

int PageViewPicker::pillRowWidth() const {
    int width = 0;
    for (const PagePill* pill : pills_) {
        width += pill->sizeHint().width();
    }
    return width + 6 * std::max<int>(0, int(pills_.size()) - 1);
}

bool PageViewPicker::showsPills() const {
    return stack_->currentIndex() == 0;
}

QSize PageViewPicker::sizeHint() const {
    return {pillRowWidth(), 28};
}

QSize PageViewPicker::minimumSizeHint() const {
    return {menu_->sizeHint().width(), 26};
}

void PageViewPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stack_->setCurrentIndex(width() >= pillRowWidth() ? 0 : 1);
}

KeyCap::KeyCap(const QString& key, QWidget* parent)
    : QWidget(parent)
    , key_(key) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyCap::sizeHint() const {
    const QFontMetrics metrics(OrvaneFont::monospaced(OrvaneFont::Style::subheadline));
    return {std::max(18, metrics.horizontalAdvance(key_)) + 4, std::max(18, metrics.height())};
}

void KeyCap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = OrvaneColor::textSecondary();
    border.setAlphaF(0.5f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::xs,
                            OrvaneRadius::xs);
    painter.setFont(OrvaneFont::monospaced(OrvaneFont::Style::subheadline));
    painter.setPen(OrvaneColor::textSecondary());
    painter.drawText(rect(), Qt::AlignCenter, key_);
}

} // namespace orvane
