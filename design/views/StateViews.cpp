/*
 * Provides the views for empty content, errors, section headings and toasts. The error and toast
 * views are label widgets in layouts. The empty view and the section header paint their own texts
 * and have at most a button as child, which they place by hand on resize. In those two, the height
 * calculation, the painting and the button's placement must therefore use the same sizes and gaps.
 * The buttons for actions all come from one helper.
 */
#include "design/views/StateViews.h"

#include <algorithm>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "design/helpers/ExternalLink.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/TokenLabel.h"
#include "design/views/WrappedText.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A symbol drawn in a token colour that follows the appearance.
class SymbolLabel : public QLabel {
public:
    // The colour is kept as a function because the pixmap has it painted in: when the appearance
    // changes, the function is asked again and the pixmap made anew. With `this` as context the
    // connection ends with the label.
    SymbolLabel(QString symbol, int size, std::function<QColor()> color)
        : symbol_(std::move(symbol))
        , size_(size)
        , color_(std::move(color)) {
        setFixedSize(size, size);
        refresh();
        connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] { refresh(); });
    }

private:
    void refresh() { setPixmap(OrvaneSymbols::pixmap(symbol_, size_, color_(), devicePixelRatioF())); }
    QString symbol_;
    int size_;
    std::function<QColor()> color_;
};

// The button comes back without a parent, so the caller must give it one or add it to a layout.
// The click handler holds its own copy of `run`, so `action` may be a temporary; with an empty
// `run` a click does nothing.
QPushButton* actionButton(const ViewAction& action) {
    auto* button = new QPushButton(action.label);
    if (action.opensBrowser)
        ExternalLink::mark(button);
    QObject::connect(button, &QPushButton::clicked, button, [run = action.run] {
        if (run) {
            run();
        }
    });
    return button;
}

constexpr int emptySpacing = 6;
constexpr int emptyActionGap = 10;

// Grows the symbol with the body font: at scale 1 a font of 10 points gives 20 and one of 13
// points gives 26, while 8 points would give 16 and is raised to 20.
int emptySymbolSize() {
    const int scaled = int(20 * OrvaneFont::scale(OrvaneFont::Style::body) *
                           QFontInfo(OrvaneFont::body()).pointSizeF() / 10.0);
    return std::max(20, scaled);
}

} // namespace

EmptyStateView::EmptyStateView(const QString& symbol, const QString& title, const QString& message,
                               std::optional<ViewAction> action, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , title_(title)
    , message_(message)
    , symbolSize_(emptySymbolSize())
    , titleFont_(OrvaneFont::body(QFont::DemiBold))
    , messageText_(message, OrvaneFont::callout()) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Title and message are painted rather than held in labels, so assistive tools learn of them
    // through these two properties.
    setAccessibleName(title);
    setAccessibleDescription(message);
    if (action) {
        button_ = actionButton(*action);
        button_->setParent(this);
    }
}

// As wide as the widest part on one line: a title of 120, a message of 200 and a button of 90 ask
// for 200.
QSize EmptyStateView::sizeHint() const {
    const int width = std::max({qRound(lineAdvance(titleFont_, title_)), messageText_.lineWidth(),
                                button_ ? button_->sizeHint().width() : 0});
    return {width, heightForWidth(width)};
}

// The width can shrink to the button's, as the title is elided and the message wraps; the height
// remains that of the preferred width.
QSize EmptyStateView::minimumSizeHint() const {
    return {button_ ? button_->sizeHint().width() : 0, heightForWidth(sizeHint().width())};
}

// With a symbol of 20, a title of 18, a message of 32 and a button of 24 the height is 20 + 6 + 18
// + 6 + 32 + (10 + 24) = 116; without the button it is 82.
int EmptyStateView::heightForWidth(int width) const {
    return symbolSize_ + emptySpacing + QFontMetrics(titleFont_).height() + emptySpacing +
           messageText_.height(width) + (button_ ? emptyActionGap + button_->sizeHint().height() : 0);
}

// Steps down by the same amounts as `heightForWidth`. The button is a child widget and paints
// itself.
void EmptyStateView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap symbol =
        OrvaneSymbols::pixmap(symbol_, symbolSize_, OrvaneColor::textTertiary(), devicePixelRatioF());
    painter.drawPixmap(QRect(0, 0, symbolSize_, symbolSize_), symbol);
    const QFontMetrics titleMetrics(titleFont_);
    int y = symbolSize_ + emptySpacing;
    painter.setFont(titleFont_);
    painter.setPen(OrvaneColor::textPrimary());
    drawTextKept(painter, QRect(0, y, width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 elidedLine(titleFont_, title_, width()));
    y += titleMetrics.height() + emptySpacing;
    painter.setPen(OrvaneColor::textSecondary());
    messageText_.draw(painter, QPointF(0, y), width());
}

// The button sits at the end of the content, not of the widget: with a content height of 116 and a
// button of 24 it starts at 92, and any extra height stays below it. Its width is capped so that
// it does not run past a narrow view.
void EmptyStateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!button_)
        return;
    const QSize size = button_->sizeHint();
    button_->setGeometry(0, heightForWidth(width()) - size.height(), std::min(size.width(), width()),
                         size.height());
}

// The retry button is there even when `retry` is empty, whereas the request ID gets a line only
// when one is given.
ErrorStateView::ErrorStateView(const QString& message, std::optional<QString> requestId,
                               std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolLabel(u"exclamationmark.triangle"_s, 20, [] { return OrvaneColor::bad(); }));
    auto* text = new TokenLabel(message, OrvaneFont::body(), [] { return OrvaneColor::textPrimary(); });
    text->setWordWrap(true);
    layout->addWidget(text);
    if (requestId) {
        auto* id =
            new TokenLabel(u"Request ID: "_s + *requestId, OrvaneFont::monospaced(OrvaneFont::Style::caption),
                           [] { return OrvaneColor::textTertiary(); });
        // Lets the reader select the ID with the mouse and copy it.
        id->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(id);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(actionButton({u"Try again"_s, std::move(retry)}));
    row->addStretch();
    layout->addLayout(row);
}

namespace {

constexpr int headerRowSpacing = 6;
constexpr int headerLineSpacing = 2;

} // namespace

SectionHeaderView::SectionHeaderView(const QString& title, std::optional<int> count,
                                     std::optional<QString> description, std::optional<ViewAction> action,
                                     QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , count_(count)
    , description_(std::move(description))
    , titleFont_(OrvaneFont::body(QFont::DemiBold))
    , countFont_(OrvaneFont::subheadline()) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Reads as "Issues 12" for a title with a count, and as the title alone without one.
    setAccessibleName(count ? title + u' ' + countText() : title);
    if (description_) {
        setAccessibleDescription(*description_);
        descriptionText_.emplace(*description_, OrvaneFont::subheadline());
    }
    if (action) {
        button_ = actionButton(*action);
        button_->setParent(this);
    }
}

// A count of 0 is still a count and shows as "0"; only a missing one gives an empty text.
QString SectionHeaderView::countText() const {
    return count_ ? QString::number(*count_) : QString();
}

// The tallest part present decides: a title of 18, a count of 15 and a button of 24 make a row of
// 24.
int SectionHeaderView::rowHeight() const {
    int height = QFontMetrics(titleFont_).height();
    if (count_)
        height = std::max(height, QFontMetrics(countFont_).height());
    if (button_)
        height = std::max(height, button_->sizeHint().height());
    return height;
}

// The text part is measured on the first call and kept, so code that changed the title or the
// count later would have to reset `textWidth_`. The button is asked each time. A title of 60, a
// count of 14 and a button of 70 make 60 + 6 + 14 + 6 + 70 = 156.
int SectionHeaderView::rowWidth() const {
    if (!textWidth_) {
        textWidth_ = qRound(lineAdvance(titleFont_, title_));
        if (count_)
            *textWidth_ += headerRowSpacing + qRound(lineAdvance(countFont_, countText()));
    }
    int width = *textWidth_;
    if (button_)
        width += headerRowSpacing + button_->sizeHint().width();
    return width;
}

QSize SectionHeaderView::sizeHint() const {
    const int width = std::max(rowWidth(), descriptionText_ ? descriptionText_->lineWidth() : 0);
    return {width, heightForWidth(width)};
}

// Leaves the description's width out, since it can wrap, but counts the height it then needs at
// the row's width.
QSize SectionHeaderView::minimumSizeHint() const {
    const int width = rowWidth();
    return {width, heightForWidth(width)};
}

int SectionHeaderView::heightForWidth(int width) const {
    return rowHeight() + (descriptionText_ ? headerLineSpacing + descriptionText_->height(width) : 0);
}

// Count and button get their room first and the title is elided to the rest: at width 200, with a
// button of 70 and a count of 14, it has 200 - 76 - 20 = 104.
void SectionHeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int row = rowHeight();
    const QFontMetrics titleMetrics(titleFont_);
    const int buttonSpace = button_ ? button_->width() + headerRowSpacing : 0;
    const QString countShown = countText();
    const int countSpace = count_ ? qRound(lineAdvance(countFont_, countShown)) + headerRowSpacing : 0;
    const QString title = elidedLine(titleFont_, title_, std::max(0, width() - buttonSpace - countSpace));
    painter.setFont(titleFont_);
    painter.setPen(OrvaneColor::textPrimary());
    drawTextKept(painter, QRect(0, 0, width(), row), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (count_) {
        painter.setFont(countFont_);
        painter.setPen(OrvaneColor::textTertiary());
        // Measured from the elided title, so the count follows directly after what is really
        // drawn.
        const int left = qRound(lineAdvance(titleFont_, title)) + headerRowSpacing;
        drawTextKept(painter, QRect(left, 0, std::max(0, width() - left), row),
                     Qt::AlignLeft | Qt::AlignVCenter, countShown);
    }
    if (descriptionText_) {
        painter.setPen(OrvaneColor::textSecondary());
        descriptionText_->draw(painter, QPointF(0, row + headerLineSpacing), width());
    }
}

// Centres the button in the title row rather than in the whole height, so a description below does
// not pull it down.
void SectionHeaderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!button_)
        return;
    const QSize size = button_->sizeHint();
    button_->setGeometry(width() - size.width(), (rowHeight() - size.height()) / 2, size.width(),
                         size.height());
}

// The texts are read from `model_`, as the parameter has been moved from. The width is fixed, so
// longer texts wrap and add height.
ToastView::ToastView(ToastModel model, QWidget* parent)
    : QWidget(parent)
    , model_(std::move(model)) {
    setFixedWidth(OrvaneLayout::toastWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    // A local copy lets the colour function hold the tone by value, without reaching back into the
    // toast.
    const OrvaneTone tone = model_.tone;
    auto* symbol = new SymbolLabel(toneSymbol(tone), 16, [tone] { return toneColor(tone); });
    layout->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new TokenLabel(model_.title, OrvaneFont::body(QFont::DemiBold),
                                 [] { return OrvaneColor::textPrimary(); });
    title->setWordWrap(true);
    texts->addWidget(title);
    if (model_.body) {
        auto* body =
            new TokenLabel(*model_.body, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
        body->setWordWrap(true);
        texts->addWidget(body);
    }
    // The stretch factor gives the texts the width that the symbol and the button leave over.
    layout->addLayout(texts, 1);
    if (model_.action) {
        layout->addWidget(actionButton(*model_.action), 0, Qt::AlignTop);
    }
}

// Paints the surface under the child widgets, inset by half a pixel so that the 1-pixel border
// stays whole at the edges.
void ToastView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::card,
                            OrvaneRadius::card);
}

} // namespace orvane
