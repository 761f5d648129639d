#include "design/views/ReentryViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/TokenLabel.h"
#include "design/views/WrappedText.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

void paintCard(QWidget* widget) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::fillFaint());
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md,
                            OrvaneRadius::md);
}

} // namespace

QString StaleState::text() const {
    if (kind == Kind::touchedToday) {
        return u"Touched today"_s;
    }
    return days == 1 ? u"Quiet for 1 day"_s : u"Quiet for %1 days"_s.arg(days);
}

ReentryBriefView::ReentryBriefView(ReentryBriefModel model, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->addWidget(
        new TokenLabel(model.title, OrvaneFont::eyebrow(), [] { return OrvaneColor::textSecondary(); }));
    head->addStretch(1);
    if (model.stale) {
        const bool quiet = model.stale->kind == StaleState::Kind::quietFor;
        head->addWidget(new PillView(model.stale->text(), quiet ? OrvaneTone::warn : OrvaneTone::ok));
    }
    layout->addLayout(head);
    layout->addWidget(new TokenLabel(model.meta, OrvaneFont::monospaced(OrvaneFont::Style::caption),
                                     [] { return OrvaneColor::textTertiary(); }));
    auto* stands =
        new TokenLabel(model.whereItStands, OrvaneFont::body(), [] { return OrvaneColor::textBody(); });
    stands->setWordWrap(true);
    layout->addWidget(stands);
    if (!model.nextSteps.isEmpty()) {
        layout->addWidget(new TokenLabel(u"Next steps"_s, OrvaneFont::subheadline(QFont::DemiBold),
                                         [] { return OrvaneColor::textPrimary(); }));
        for (const QString& step : model.nextSteps) {
            auto* line = new TokenLabel(u"•  "_s + step, OrvaneFont::callout(),
                                        [] { return OrvaneColor::textBody(); });
            line->setWordWrap(true);
            layout->addWidget(line);
        }
    }
}

void ReentryBriefView::paintEvent(QPaintEvent*) {
    paintCard(this);
}

namespace {

constexpr QMargins cardMargins(12, 10, 12, 10);
constexpr int rowSpacing = 4;
constexpr int headSpacing = 8;
constexpr int hintWidth = 320;

} // namespace

struct ReentryCardDrawing::Texts {
    int width = -1;
    QFont dotFont = OrvaneFont::caption();
    QFont identifierFont = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    QFont titleFont = OrvaneFont::body(QFont::DemiBold);
    int headHeight = 0;
    int titleHeight = 0;
    QTextLayout summary;
    int summaryHeight = 0;
    std::optional<QTextLayout> next;
    int nextHeight = 0;
    int height = 0;
};

ReentryCardDrawing::ReentryCardDrawing(ReentryCardModel model)
    : model_(std::move(model)) {}

ReentryCardDrawing::~ReentryCardDrawing() = default;

const ReentryCardDrawing::Texts& ReentryCardDrawing::laidOut(int width) const {
    if (!texts_) {
        texts_ = std::make_unique<Texts>();
        Texts& t = *texts_;
        t.headHeight = std::max(QFontMetrics(t.dotFont).height(), QFontMetrics(t.identifierFont).height());
        t.titleHeight = QFontMetrics(t.titleFont).height();
        t.summary.setText(model_.summary);
        t.summary.setFont(OrvaneFont::callout());
        if (model_.nextAction) {
            t.next.emplace(u"Next: "_s + *model_.nextAction, OrvaneFont::callout(QFont::Medium));
        }
    }
    Texts& t = *texts_;
    if (t.width != width) {
        t.width = width;
        const int inner = width - cardMargins.left() - cardMargins.right();
        t.summaryHeight = wrapText(t.summary, inner);
        t.nextHeight = t.next ? wrapText(*t.next, inner) : 0;
        t.height = cardMargins.top() + t.headHeight + rowSpacing + t.titleHeight + rowSpacing +
                   t.summaryHeight + (t.next ? rowSpacing + t.nextHeight : 0) + cardMargins.bottom();
    }
    return t;
}

QSize ReentryCardDrawing::sizeHint() const {
    return {hintWidth, heightForWidth(hintWidth)};
}

int ReentryCardDrawing::heightForWidth(int width) const {
    return laidOut(width).height;
}

void ReentryCardDrawing::paint(QPainter& painter, const QRect& rect) const {
    const Texts& t = laidOut(rect.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::fillFaint());
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md, OrvaneRadius::md);

    const QRect inner = rect.marginsRemoved(cardMargins);
    const QRect head(inner.left(), inner.top(), inner.width(), t.headHeight);
    const QString dot = u"●"_s;
    painter.setFont(t.dotFont);
    painter.setPen(toneColor(model_.statusTone));
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, dot);
    const int identifierLeft = head.left() + QFontMetrics(t.dotFont).horizontalAdvance(dot) + headSpacing;
    painter.setPen(OrvaneColor::textTertiary());
    int staleWidth = 0;
    if (!model_.staleText.isEmpty()) {
        staleWidth = QFontMetrics(t.dotFont).horizontalAdvance(model_.staleText);
        painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, model_.staleText);
    }
    const QRect identifier(identifierLeft, head.top(),
                           std::max(0, head.right() + 1 - identifierLeft - staleWidth - headSpacing),
                           head.height());
    const QFontMetrics identifierMetrics(t.identifierFont);
    painter.setFont(t.identifierFont);
    painter.drawText(identifier, Qt::AlignLeft | Qt::AlignVCenter,
                     identifierMetrics.elidedText(model_.identifier, Qt::ElideRight, identifier.width()));

    int y = head.bottom() + 1 + rowSpacing;
    const QRect title(inner.left(), y, inner.width(), t.titleHeight);
    painter.setFont(t.titleFont);
    painter.setPen(OrvaneColor::textPrimary());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(t.titleFont).elidedText(model_.title, Qt::ElideRight, title.width()));
    y += t.titleHeight + rowSpacing;

    painter.setPen(OrvaneColor::textSecondary());
    t.summary.draw(&painter, QPointF(inner.left(), y));
    y += t.summaryHeight;
    if (t.next) {
        painter.setPen(OrvaneColor::textBody());
        t.next->draw(&painter, QPointF(inner.left(), y + rowSpacing));
    }
    painter.restore();
}

ReentryCardView::ReentryCardView(ReentryCardModel model, QWidget* parent)
    : QWidget(parent)
    , drawing_(std::move(model)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ReentryCardView::sizeHint() const {
    return drawing_.sizeHint();
}

QSize ReentryCardView::minimumSizeHint() const {
    return {0, drawing_.sizeHint().height()};
}

int ReentryCardView::heightForWidth(int width) const {
    return drawing_.heightForWidth(width);
}

void ReentryCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawing_.paint(painter, rect());
}

} // namespace orvane
