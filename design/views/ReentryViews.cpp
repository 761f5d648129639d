/*
 * Draws two views on the same rounded card: a brief built from label widgets in a layout, and a
 * compact card painted by hand. The brief reads its model once while it is built and keeps none of
 * it, so changed content needs a new view. The compact card's widget passes size and paint
 * requests on to a drawing object that needs no widget itself. That object adds up its height and
 * paints its rows from the same margins, fonts and wrapped texts, so a change to one side has to
 * be made on the other.
 */
#include "design/views/ReentryViews.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/ElidedLine.h"
#include "design/views/KeptPicture.h"
#include "design/views/PaintBands.h"
#include "design/views/TokenLabel.h"
#include "design/views/WrappedText.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The half-pixel inset puts the centre of the 1-pixel pen inside the rect: at width 100 the path
// runs from 0.5 to 99.5 and the stroke fills 0 to 100, with nothing cut off at the edge. Pen,
// brush and render hint are restored for the caller.
void paintCard(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::fillFaint());
    paintInBands(painter, rect, PaintBands::smoothShapes, [&] {
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md,
                                OrvaneRadius::md);
    });
    painter.restore();
}

} // namespace

// `days` counts only for `quietFor`: 1 gives "Quiet for 1 day", while 0 and 5 take the plural.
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
    // The stretch pushes the pill to the trailing edge; without a stale state the title simply
    // stays at the left.
    head->addStretch(1);
    if (model.stale) {
        const bool quiet = model.stale->kind == StaleState::Kind::quietFor;
        head->addWidget(new PillView(model.stale->text(), quiet ? OrvaneTone::warn : OrvaneTone::ok));
    }
    // The labels put into `head` had no parent so far; joining the card's layout gives them this
    // widget as parent and owner.
    layout->addLayout(head);
    auto* meta = new TokenLabel(model.meta, OrvaneFont::monospaced(OrvaneFont::Style::caption),
                                [] { return OrvaneColor::textTertiary(); });
    // In a narrow column the line wraps rather than running past the card's edge.
    meta->setWordWrap(true);
    layout->addWidget(meta);
    auto* stands =
        new TokenLabel(model.whereItStands, OrvaneFont::body(), [] { return OrvaneColor::textBody(); });
    stands->setWordWrap(true);
    layout->addWidget(stands);
    // Without steps the heading is left out too, so it does not stand over nothing.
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

// Qt paints a parent before its children, so the labels land on top of this background.
void ReentryBriefView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCard(painter, rect());
}

namespace {

constexpr QMargins cardMargins(12, 10, 12, 10);
constexpr int rowSpacing = 4;
constexpr int headSpacing = 8;
constexpr int hintWidth = 320;

} // namespace

// The summary is built from `model_`, since the `model` parameter has already been moved from.
// This relies on `model_` being declared before the other members.
ReentryCardDrawing::ReentryCardDrawing(ReentryCardModel model)
    : model_(std::move(model))
    , captionFont_(OrvaneFont::caption())
    , identifierFont_(OrvaneFont::monospaced(OrvaneFont::Style::subheadline))
    , titleFont_(OrvaneFont::body(QFont::DemiBold))
    , summary_(model_.summary, OrvaneFont::callout()) {
    if (model_.nextAction)
        next_.emplace(u"Next: "_s + *model_.nextAction, OrvaneFont::callout(QFont::Medium));
}

// Identifier, dot and stale time share one line, so the taller of their two fonts sets its height.
int ReentryCardDrawing::headHeight() const {
    return std::max(QFontMetrics(captionFont_).height(), QFontMetrics(identifierFont_).height());
}

QSize ReentryCardDrawing::sizeHint() const {
    return {hintWidth, heightForWidth(hintWidth)};
}

// The terms follow the rows from top to bottom. With a head of 16, a title of 18, a summary of 32
// and a next line of 16 the height is 10 + 16 + 4 + 18 + 4 + 32 + (4 + 16) + 10 = 114; without a
// next action it is 94, as its spacing goes with it.
int ReentryCardDrawing::heightForWidth(int width) const {
    const int inner = width - cardMargins.left() - cardMargins.right();
    return cardMargins.top() + headHeight() + rowSpacing + QFontMetrics(titleFont_).height() + rowSpacing +
           summary_.height(inner) + (next_ ? rowSpacing + next_->height(inner) : 0) + cardMargins.bottom();
}

// The key has to name whatever changes the picture. The word "next" tells an action that is
// present but empty, which still draws "Next: ", from no action at all. The rect's position is
// left out, so equal cards in different places have equal keys.
void ReentryCardDrawing::paint(QPainter& painter, const QRect& rect) const {
    // From a kept picture when the painter names the colour under the card: a page made anew on
    // each visit draws the same cards, their wrapped texts the most of it.
    const QString shown = QStringList{model_.identifier,
                                      model_.title,
                                      model_.summary,
                                      model_.staleText,
                                      model_.nextAction.value_or(QString()),
                                      next_ ? u"next"_s : QString()}
                              .join(u'\n');
    const quint64 size = (quint64(rect.width()) << 32) | quint64(rect.height());
    // Two hashes share one number. The cast to `uint` drops the upper half of the second, which
    // would otherwise mix with the first.
    const quint64 fonts = (quint64(qHash(captionFont_)) << 32) | quint64(uint(qHash(identifierFont_)));
    paintKept(painter, QRectF(rect),
              {shown,
               titleFont_,
               {quint64(OrvaneColor::isDark()), size, quint64(model_.statusTone), fonts,
                quint64(qHash(OrvaneFont::callout())), 0}},
              [this](QPainter& on, const QRectF& at) { paintPieces(on, at.toRect()); });
}

// Draws relative to the rect it is handed, which need not be where the card lies in its widget.
void ReentryCardDrawing::paintPieces(QPainter& painter, const QRect& rect) const {
    paintCard(painter, rect);
    painter.save();
    const QRect inner = rect.marginsRemoved(cardMargins);
    const QRect head(inner.left(), inner.top(), inner.width(), headHeight());
    const QString dot = u"●"_s;
    const QFontMetrics captionMetrics(captionFont_);
    painter.setFont(captionFont_);
    painter.setPen(toneColor(model_.statusTone));
    // The dot and the stale time as drawText places them: from the kept glyphs they land a
    // fraction of a pixel apart (the dot is taller than the line, the time is set from the right).
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, dot);
    const int identifierLeft = head.left() + captionMetrics.horizontalAdvance(dot) + headSpacing;
    painter.setPen(OrvaneColor::textTertiary());
    int staleWidth = 0;
    if (!model_.staleText.isEmpty()) {
        staleWidth = qRound(lineAdvance(captionFont_, model_.staleText));
        painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, model_.staleText);
    }
    // `QRect::right()` is the last column inside the rect, hence the + 1. With the head from 12 to
    // 307, a dot 8 wide and a stale time of 40, the identifier starts at 28 and gets 308 - 28 - 40
    // - 8 = 232. The clamp keeps a narrow card from a negative width.
    const QRect identifier(identifierLeft, head.top(),
                           std::max(0, head.right() + 1 - identifierLeft - staleWidth - headSpacing),
                           head.height());
    painter.setFont(identifierFont_);
    drawTextKept(painter, identifier, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedLine(identifierFont_, model_.identifier, identifier.width()));

    const QFontMetrics titleMetrics(titleFont_);
    // `bottom()` is likewise the last row inside: a head 16 high from 10 ends at 25, so the title
    // starts at 25 + 1 + 4 = 30, as the measured height expects.
    int y = head.bottom() + 1 + rowSpacing;
    const QRect title(inner.left(), y, inner.width(), titleMetrics.height());
    painter.setFont(titleFont_);
    painter.setPen(OrvaneColor::textPrimary());
    drawTextKept(painter, title, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedLine(titleFont_, model_.title, title.width()));
    y += title.height() + rowSpacing;

    painter.setPen(OrvaneColor::textSecondary());
    summary_.draw(painter, QPointF(inner.left(), y), inner.width());
    // The summary's height is asked for at the width it was drawn with; another width could wrap
    // differently and make the two texts overlap.
    if (next_) {
        painter.setPen(OrvaneColor::textBody());
        next_->draw(painter, QPointF(inner.left(), y + summary_.height(inner.width()) + rowSpacing),
                    inner.width());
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

// The width may shrink to nothing, while the height stays that of the preferred width; the extra
// lines of a narrower card are accounted for in `heightForWidth`.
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
