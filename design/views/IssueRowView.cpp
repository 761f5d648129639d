#include "design/views/IssueRowView.h"

#include "design/views/Chips.h"

#include <cmath>

#include <QPainter>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "design/views/KeptPicture.h"
#include "design/views/TextFit.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The row's one-line texts from the kept glyphs: a list paints the same rows on every visit.
void drawLine(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    if (!drawTextLine(painter, rect, flags, text))
        painter.drawText(rect, flags, text);
}

// A piece's description for its kept picture: what it shows, its font, its size and the
// appearance, whose colours it draws in.
KeptPictureKey pieceKey(const QRectF& rect, QString text, const QFont& font, quint64 first = 0,
                        quint64 second = 0) {
    const quint64 size =
        (quint64(std::lround(rect.width() * 256)) << 32) | quint64(std::lround(rect.height() * 256));
    return {std::move(text), font, {quint64(OrvaneColor::isDark()), size, first, second, 0, 0}};
}

} // namespace

IssueRowView::IssueRowView(IssueRowModel model, IssueRowLayout layout, QWidget* parent)
    : QWidget(parent)
    , model_(std::move(model))
    , layout_(layout) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(model_.title);
}

QString IssueRowView::accessibleName(const IssueRowModel& model) {
    return QStringList{model.identifier, model.title}.join(u' ').trimmed();
}

QString IssueRowView::accessibleDescription(const IssueRowModel& model) {
    QStringList parts{u"Priority: "_s + priorityLabel(model.priority)};
    if (!model.statusName.isEmpty()) {
        parts.append(u"Status: "_s + model.statusName);
    }
    QStringList labels;
    for (const LabelChipModel& label : model.labels) {
        labels.append(label.name);
    }
    if (!labels.isEmpty()) {
        parts.append(u"Labels: "_s + labels.join(u", "_s));
    }
    if (model.projectName) {
        parts.append(u"Project: "_s + *model.projectName);
    }
    if (const auto assignee = model.assigneeName ? model.assigneeName : model.assigneeEmail) {
        parts.append(u"Assignee: "_s + *assignee);
    }
    if (model.dateText && !model.dateText->isEmpty()) {
        parts.append(*model.dateText);
    }
    return parts.join(u", "_s);
}

QSize IssueRowView::sizeHint() const {
    return preferredSize;
}

void IssueRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // What lies under the row is not known here: its pieces are drawn directly.
    painter.setBackground(Qt::NoBrush);
    paint(painter, rect(), model_, layout_);
}

void IssueRowView::paint(QPainter& painter, const QRect& rect, const IssueRowModel& model,
                         IssueRowLayout layout) {
    const bool wide = layout == IssueRowLayout::wide;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int cy = rect.center().y();
    int x = rect.left();
    int right = rect.right();

    // Drawn directly: its bars fall on fractions of a pixel, and a kept copy's edges differ.
    PriorityGlyph::paint(painter, QRectF(x, cy - 8, 16, 16), model.priority);
    x += 16 + 10;
    const QColor statusColor =
        model.statusColorHex ? colorFromHex(*model.statusColorHex).value_or(statusTypeColor(model.statusType))
                             : statusTypeColor(model.statusType);
    // The status glyph, an avatar and the label chips come from kept pictures when the painter
    // names the colour under the row (a list's delegate does): a list paints the same ones on
    // every visit. They sit on whole pixels, where a copy gives the direct drawing's pixels.
    const QRectF statusRect(x, cy - 7, 14, 14);
    paintKept(painter, statusRect,
              pieceKey(statusRect, u"status"_s, QFont(), quint64(model.statusType), statusColor.rgba64()),
              [&model, &statusColor](QPainter& on, const QRectF& at) {
                  StatusGlyph::paint(on, at, model.statusType, statusColor);
              });
    x += 14 + 10;

    painter.setFont(OrvaneFont::monospaced(OrvaneFont::Style::subheadline));
    painter.setPen(OrvaneColor::textTertiary());
    const int idWidth = std::max(56, qRound(lineAdvance(painter.font(), model.identifier, painter.device())));
    drawLine(painter, QRect(x, rect.top(), idWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
             model.identifier);
    x += idWidth + 10;

    // From the right: date, assignee, project.
    painter.setFont(OrvaneFont::subheadline());
    if (model.dateText) {
        const int width = int(std::ceil(lineAdvance(painter.font(), *model.dateText, painter.device())));
        painter.setPen(OrvaneColor::textTertiary());
        drawLine(painter, QRect(right - width, rect.top(), width, rect.height()),
                 Qt::AlignRight | Qt::AlignVCenter, *model.dateText);
        right -= width + 12;
    }
    if (wide && (model.assigneeName || model.assigneeEmail)) {
        const int size = 20;
        const auto team = OrvaneColor::Team(
            qHash(model.assigneeName.value_or(model.assigneeEmail.value_or(QString()))) % 8);
        QColor fill = OrvaneColor::teamColor(team);
        QColor tint = fill;
        fill.setAlphaF(0.18f);
        const QRectF circle(right - size, cy - size / 2.0, size, size);
        QFont font = OrvaneFont::caption(QFont::DemiBold);
        font.setPixelSize(8);
        const QString initials = AvatarView::initials(model.assigneeName, model.assigneeEmail);
        paintKept(painter, circle, pieceKey(circle, u"avatar\n"_s + initials, font, fill.rgba64()),
                  [&](QPainter& on, const QRectF& at) {
                      on.setPen(Qt::NoPen);
                      on.setBrush(fill);
                      on.drawEllipse(at);
                      on.setFont(font);
                      on.setPen(tint);
                      on.drawText(at, Qt::AlignCenter, initials);
                  });
        painter.setFont(OrvaneFont::subheadline());
        right -= size + 12;
    }
    if (wide && model.projectName) {
        const QFontMetricsF metrics(painter.font(), painter.device());
        const int width = std::min(140, textWidth(metrics, *model.projectName));
        painter.setPen(OrvaneColor::textSecondary());
        painter.drawText(QRect(right - width, rect.top(), width, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter, fittedText(metrics, *model.projectName, width));
        right -= width + 12;
    }
    // Labels as small dots with names: only in the room the whole title leaves, the ones that
    // do not fit counted as "+N"; the title is the last thing cut.
    const QList<LabelChipModel> labels = wide ? model.labels : QList<LabelChipModel>();
    const int titleSpace = right - x;
    const int titleNeed = int(std::ceil(lineAdvance(OrvaneFont::body(), model.title, painter.device())));
    painter.setFont(OrvaneFont::caption());
    const QFontMetrics captionMetrics = painter.fontMetrics();
    QList<int> widths;
    for (const auto& label : labels)
        widths.append(14 + qRound(lineAdvance(painter.font(), label.name, painter.device())) + 8);
    const int room = std::max(0, titleSpace - titleNeed - 8);
    const auto overflowWidth = [&](const QString& text) { return captionMetrics.horizontalAdvance(text); };
    ChipFit fit = fitChips(widths, room, 4, overflowWidth);
    if (fit.shown > 0 &&
        widths.first() + (fit.overflow.isEmpty() ? 0 : 4 + overflowWidth(fit.overflow)) > room)
        fit = {0, labels.isEmpty() ? QString() : u"+%1"_s.arg(labels.size())};
    int labelsWidth = 0;
    for (qsizetype i = 0; i < fit.shown; ++i)
        labelsWidth += widths[i] + (i > 0 ? 4 : 0);
    if (!fit.overflow.isEmpty()) {
        const int extra = overflowWidth(fit.overflow) + (fit.shown > 0 ? 4 : 0);
        // A "+N" needs room too; without it, nothing of the labels shows.
        if (labelsWidth + extra <= room)
            labelsWidth += extra;
        else
            fit.overflow.clear();
    }
    int lx = right - labelsWidth;
    for (qsizetype i = 0; i < fit.shown; ++i) {
        const auto& label = labels[i];
        const int width = widths[i];
        const QRectF chip(lx, cy - 9, width, 18);
        const QColor dot = label.colorHex
                               ? colorFromHex(*label.colorHex).value_or(OrvaneColor::textTertiary())
                               : OrvaneColor::textTertiary();
        // The outline's outer half pixel lies beyond the chip: the picture takes a pixel more.
        const QRectF piece = chip.adjusted(-1, -1, 1, 1);
        paintKept(painter, piece, pieceKey(piece, u"chip\n"_s + label.name, painter.font(), dot.rgba64()),
                  [&](QPainter& on, const QRectF& around) {
                      const QRectF at = around.adjusted(1, 1, -1, -1);
                      on.setPen(QPen(OrvaneColor::hairline(), 1));
                      on.setBrush(OrvaneColor::fillQuiet());
                      on.drawRoundedRect(at, 9, 9);
                      on.setPen(Qt::NoPen);
                      on.setBrush(dot);
                      on.drawEllipse(QPointF(at.left() + 8, at.center().y()), 3, 3);
                      on.setPen(OrvaneColor::textBody());
                      on.drawText(QRectF(at.left() + 14, at.top(), at.width() - 14, at.height()),
                                  Qt::AlignLeft | Qt::AlignVCenter, label.name);
                  });
        lx += width + 4;
    }
    if (!fit.overflow.isEmpty()) {
        painter.setPen(OrvaneColor::textTertiary());
        drawLine(painter, QRect(lx, rect.top(), right - lx, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 fit.overflow);
    }
    if (labelsWidth > 0)
        right -= labelsWidth + 8;

    painter.setFont(OrvaneFont::body());
    painter.setPen(OrvaneColor::textPrimary());
    const QRect titleRect(x, rect.top(), std::max(0, right - x), rect.height());
    // The cut title is kept with its glyphs: a narrow column cuts the same titles on every visit.
    drawElidedLine(painter, titleRect, model.title);
    painter.restore();
}

} // namespace orvane
