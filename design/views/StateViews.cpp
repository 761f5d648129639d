#include "design/views/StateViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A symbol drawn in a token colour that follows the appearance.
class SymbolLabel : public QLabel {
public:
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

QPushButton* actionButton(const ViewAction& action) {
    auto* button = new QPushButton(action.label);
    QObject::connect(button, &QPushButton::clicked, button, [run = action.run] {
        if (run) {
            run();
        }
    });
    return button;
}

} // namespace

EmptyStateView::EmptyStateView(const QString& symbol, const QString& title, const QString& message,
                               std::optional<ViewAction> action, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const int symbolSize = int(20 * OrvaneFont::scale(OrvaneFont::Style::body) *
                               QFontInfo(OrvaneFont::body()).pointSizeF() / 10.0);
    layout->addWidget(
        new SymbolLabel(symbol, std::max(20, symbolSize), [] { return OrvaneColor::textTertiary(); }));
    layout->addWidget(
        new TokenLabel(title, OrvaneFont::body(QFont::DemiBold), [] { return OrvaneColor::textPrimary(); }));
    auto* text = new TokenLabel(message, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
    text->setWordWrap(true);
    layout->addWidget(text);
    if (action) {
        auto* row = new QHBoxLayout;
        row->addWidget(actionButton(*action));
        row->addStretch();
        layout->addSpacing(4);
        layout->addLayout(row);
    }
}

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
        id->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(id);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(actionButton({u"Try again"_s, std::move(retry)}));
    row->addStretch();
    layout->addLayout(row);
}

SectionHeaderView::SectionHeaderView(const QString& title, std::optional<int> count,
                                     std::optional<QString> description, std::optional<ViewAction> action,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(
        new TokenLabel(title, OrvaneFont::body(QFont::DemiBold), [] { return OrvaneColor::textPrimary(); }));
    if (count) {
        row->addWidget(new TokenLabel(QString::number(*count), OrvaneFont::subheadline(),
                                      [] { return OrvaneColor::textTertiary(); }));
    }
    row->addStretch();
    if (action) {
        row->addWidget(actionButton(*action));
    }
    layout->addLayout(row);
    if (description) {
        auto* text = new TokenLabel(*description, OrvaneFont::subheadline(),
                                    [] { return OrvaneColor::textSecondary(); });
        text->setWordWrap(true);
        layout->addWidget(text);
    }
}

ToastView::ToastView(ToastModel model, QWidget* parent)
    : QWidget(parent)
    , model_(std::move(model)) {
    setFixedWidth(OrvaneLayout::toastWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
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
    layout->addLayout(texts, 1);
    if (model_.action) {
        layout->addWidget(actionButton(*model_.action), 0, Qt::AlignTop);
    }
}

void ToastView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::card,
                            OrvaneRadius::card);
}

} // namespace orvane
