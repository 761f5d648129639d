#include "design/page/PageChrome.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

void drawBottomRule(QWidget* widget) {
    QPainter painter(widget);
    const qreal pixel = PageRule::thickness(widget->devicePixelRatioF());
    painter.fillRect(QRectF(0, widget->height() - pixel, widget->width(), pixel), OrvaneColor::hairline());
}

} // namespace

void paletteWithToken(QWidget* widget, QPalette::ColorRole role, std::function<QColor()> color) {
    auto apply = [widget, role, color] {
        QPalette palette = widget->palette();
        palette.setColor(role, color());
        widget->setPalette(palette);
    };
    apply();
    QObject::connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, widget, apply);
}

namespace {

// Paints a widget's fill before the widget draws itself. The colour is the widget's alone: as a
// palette colour it would also reach every widget inside that fills its own background.
class TokenFill : public QObject {
public:
    TokenFill(QWidget* widget, std::function<QColor()> color)
        : QObject(widget)
        , m_color(std::move(color)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), m_color());
        }
        return false;
    }

private:
    std::function<QColor()> m_color;
};

} // namespace

void fillWithToken(QWidget* widget, std::function<QColor()> color) {
    // An opaque fill covers the widget, so nothing behind it is painted first. A see-through
    // one (a faint tint) needs what is behind it: unpainted, that would be black in a grabbed
    // picture and whatever the last frame left on the screen.
    const auto opaqueWhileSolid = [widget, color] {
        widget->setAttribute(Qt::WA_OpaquePaintEvent, color().alpha() == 255);
    };
    opaqueWhileSolid();
    QObject::connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, widget, opaqueWhileSolid);
    new TokenFill(widget, std::move(color));
}

void styleWithTokens(QWidget* widget, std::function<QString()> sheet) {
    auto apply = [widget, sheet] { widget->setStyleSheet(sheet()); };
    apply();
    QObject::connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, widget, apply);
}

void colorWithToken(QWidget* widget, std::function<QColor()> color) {
    styleWithTokens(widget, [color] { return QStringLiteral("color: %1;").arg(styleColor(color())); });
}

QLabel* plainTextLabel(const QString& text, const QFont& font, std::function<QColor()> color,
                       QWidget* parent) {
    auto* label = new TokenLabel(text, font, color, parent);
    // Also in a sheet: the sheet of a panel or control it sits in reaches it, and a sheet's
    // colour wins over the palette's.
    colorWithToken(label, std::move(color));
    return label;
}

PageRule::PageRule(bool vertical, QWidget* parent)
    : QWidget(parent)
    , vertical_(vertical) {
    setAccessibleName(QString());
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void PageRule::paintEvent(QPaintEvent*) {
    // The widget is one point thick; the line fills one device pixel of it.
    QPainter painter(this);
    const qreal pixel = thickness(devicePixelRatioF());
    const QRectF line = vertical_ ? QRectF(0, 0, pixel, height()) : QRectF(0, 0, width(), pixel);
    painter.fillRect(line, OrvaneColor::hairline());
}

PageHead::PageHead(const QString& title, std::optional<QString> detail, std::optional<QString> count,
                   QList<QWidget*> actions, QList<QWidget*> controls, QWidget* parent)
    : QWidget(parent) {
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    setMinimumHeight(OrvaneLayout::pageHeadMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrvaneLayout::pageInset, 10, OrvaneLayout::pageInset, 12);
    layout->setSpacing(10);

    auto* titleRowWidget = new QWidget;
    titleRowWidget->setMinimumHeight(32);
    auto* titleRow = new QHBoxLayout(titleRowWidget);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    auto* titleLabel = new TokenLabel(title, OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); });
    titleLabel->setElided(true);
    titleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    titleRow->addWidget(titleLabel, 0);
    detail_ = new TokenLabel(detail.value_or(QString()), OrvaneFont::callout(),
                             [] { return OrvaneColor::textTertiary(); });
    detail_->setElided(true);
    // Hidden or shown only once in its row: shown while it has no parent, it would be a window
    // of its own for a moment, and take the keyboard from the main window.
    titleRow->addWidget(detail_, 0);
    detail_->setVisible(detail.has_value());
    titleRow->addStretch(1);
    titleRow->addSpacing(12);
    for (QWidget* action : actions) {
        action->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        titleRow->addWidget(action);
    }
    layout->addWidget(titleRowWidget);

    auto* controlsRowWidget = new QWidget;
    controlsRowWidget->setMinimumHeight(28);
    auto* controlsRow = new QHBoxLayout(controlsRowWidget);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(10);
    for (QWidget* control : controls) {
        controlsRow->addWidget(control);
    }
    controlsRow->addStretch(1);
    count_ = new TokenLabel(count.value_or(QString()), OrvaneFont::subheadline(),
                            [] { return OrvaneColor::textTertiary(); });
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    countText_ = count;
    // One control line tall, at the top: when the controls take two lines the count stays on
    // the first, beside the search it counts for, instead of floating between them.
    count_->setFixedHeight(controlsRowWidget->minimumHeight());
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controlsRow->addWidget(count_, 0, Qt::AlignTop);
    count_->setVisible(count.has_value());
    layout->addWidget(controlsRowWidget);
    layout->addStretch(1);
}

void PageHead::setCount(std::optional<QString> count) {
    countText_ = std::move(count);
    showCount();
}

void PageHead::setHiddenColumns(const QStringList& titles) {
    hiddenColumns_ = titles;
    showCount();
}

void PageHead::showCount() {
    QStringList parts;
    if (countText_ && !countText_->isEmpty())
        parts.append(*countText_);
    if (!hiddenColumns_.isEmpty())
        parts.append(hiddenColumns_.join(u", "_s) + u" hidden"_s);
    count_->setText(parts.join(u" · "_s));
    count_->setVisible(countText_.has_value() || !hiddenColumns_.isEmpty());
}

void PageHead::setDetail(std::optional<QString> detail) {
    detail_->setText(detail.value_or(QString()));
    detail_->setVisible(detail.has_value());
}

void PageHead::paintEvent(QPaintEvent*) {
    drawBottomRule(this);
}

PageNote::PageNote(const QString& text, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrvaneLayout::pageInset, 10, OrvaneLayout::pageInset, 10);
    auto* label = new TokenLabel(text, OrvaneFont::callout(), std::move(color));
    label->setWordWrap(true);
    layout->addWidget(label);
}

PageSectionHead::PageSectionHead(const QString& title, std::optional<int> count,
                                 std::optional<QString> description, std::optional<ViewAction> action,
                                 QWidget* accessory, QWidget* parent)
    : QWidget(parent) {
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrvaneLayout::pageInset, 24, OrvaneLayout::pageInset, 8);
    layout->setSpacing(8);
    layout->addWidget(new SectionHeaderView(title, count, std::move(description), std::move(action)));
    if (accessory) {
        layout->addWidget(accessory);
    }
}

void PageSectionHead::paintEvent(QPaintEvent*) {
    drawBottomRule(this);
}

PageEmptyState::PageEmptyState(const QString& symbol, const QString& title, const QString& message,
                               std::optional<ViewAction> action, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OrvaneLayout::pageInset, 20, OrvaneLayout::pageInset, 20);
    layout->addWidget(new EmptyStateView(symbol, title, message, std::move(action)));
    layout->addStretch(1);
}

QWidget* pageLayout(QWidget* head, QWidget* content, QWidget* parent) {
    auto* page = new QWidget(parent);
    fillWithToken(page, [] { return OrvaneColor::windowBackground(); });
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(content, 1);
    return page;
}

} // namespace orvane
