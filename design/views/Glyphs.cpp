/*
 * Paints avatars, priority marks, status rings and health dots. Apart from the dot, each has a
 * paint() that draws from its arguments alone and restores the painter, and the widget's
 * paintEvent() ends there with the stored values. An avatar takes one more step: paintOver() goes
 * through paintKept() when the colour beneath is known and opaque, and calls paint() directly
 * otherwise. StatusGlyph::icon() uses the same paint() to fill pixmaps, so icon and widget match.
 */
#include "design/views/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/KeptPicture.h"
#include "design/views/PaintBands.h"

using namespace Qt::StringLiterals;

namespace orvane {

AvatarView::AvatarView(std::optional<QString> name, std::optional<QString> email, int size, Style style,
                       QWidget* parent)
    : QWidget(parent)
    , name_(std::move(name))
    , email_(std::move(email))
    , size_(size)
    , style_(style) {
    setFixedSize(size, size);
    setToolTip(name_.value_or(email_.value_or(QString())));
}

// A name of "blue sky" gives "BS". Without a name, or with a blank one, the part of the email
// before the @ is read, so "red.fox" gives "RF". A single word gives one letter, and a source that
// is empty or holds only separators gives "?".
QString AvatarView::initials(const std::optional<QString>& name, const std::optional<QString>& email) {
    const QString source = name && !name->trimmed().isEmpty() ? name->trimmed()
                           : email                            ? email->section(u'@', 0, 0)
                                                              : QString();
    // The first letter of each of the first two words; words part at white space, dots,
    // underscores and hyphens. Asked on every paint of every avatar, so no pattern is compiled.
    const auto parts = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'\t' && u <= u'\r') || u == u'.' || u == u'_' || u == u'-';
    };
    QString letters;
    // Tells a word's first character from the rest. A run of separators merely leaves it false, so
    // "a--b" counts as two words.
    bool inWord = false;
    for (const QChar c : source) {
        if (parts(c)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            letters += c.toUpper();
            if (letters.size() == 2)
                break;
        }
    }
    return letters.isEmpty() ? u"?"_s : letters;
}

void AvatarView::paint(QPainter& painter, const QRectF& rect, const std::optional<QString>& name,
                       const std::optional<QString>& email, Style style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QString key = name.value_or(email.value_or(QString()));
    // The same name gets the same colour wherever it is drawn, and the email decides only when
    // there is no name. The remainder keeps the index within 0 to 7: a hash of 21 gives 5.
    const auto team = OrvaneColor::Team(qHash(key) % 8);
    QColor tint = OrvaneColor::teamColor(team);
    QColor fill = tint;
    fill.setAlphaF(style == Style::chrome ? 0.28f : 0.18f);
    const QRectF circle = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style == Style::note ? OrvaneColor::fillSelected() : fill);
    paintInBands(painter, rect.toAlignedRect(), PaintBands::circles, [&] { painter.drawEllipse(circle); });
    QFont font = OrvaneFont::caption(QFont::DemiBold);
    // The letters scale with the circle but stop at 7 pixels: a 24-pixel avatar gets int(10.08) =
    // 10, a 12-pixel one gets 7 instead of 5.
    font.setPixelSize(std::max(7, int(std::min(rect.width(), rect.height()) * 0.42)));
    painter.setFont(font);
    painter.setPen(style == Style::note ? OrvaneColor::textSecondary() : tint);
    painter.drawText(circle, Qt::AlignCenter, initials(name, email));
    painter.restore();
}

void AvatarView::paintOver(QPainter& painter, const QRect& rect, const QColor& under,
                           const std::optional<QString>& name, const std::optional<QString>& email,
                           Style style) {
    // An invalid colour means the ground is unknown, as when paintEvent() has no backdrop_ to ask;
    // a translucent one lets something else show through. Both are painted directly.
    if (!under.isValid() || under.alpha() != 255) {
        paint(painter, QRectF(rect), name, email, style);
        return;
    }
    // There is no save() here, so the background is put back by hand at the end.
    const QBrush background = painter.background();
    painter.setBackground(QBrush(under));
    // The prefixes keep a missing value apart from one that is present: no name gives "-", an
    // empty name gives "n", and a name of "-" gives "n-".
    const QString shown = (name ? QStringLiteral("n") + *name : QStringLiteral("-")) + u'\n' +
                          (email ? QStringLiteral("e") + *email : QStringLiteral("-"));
    // The text, font, dark mode, width and style are what the drawing varies with here. Anything
    // new that paint() comes to depend on belongs in this list too.
    paintKept(painter, QRectF(rect),
              {shown,
               OrvaneFont::caption(QFont::DemiBold),
               {quint64(OrvaneColor::isDark()), quint64(rect.width()), quint64(style), 0, 0, 0}},
              [&](QPainter& on, const QRectF& at) { paint(on, at, name, email, style); });
    painter.setBackground(background);
}

void AvatarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOver(painter, QRect(0, 0, size_, size_), backdrop_ ? backdrop_() : QColor(), name_, email_, style_);
}

PriorityGlyph::PriorityGlyph(OrvanePriority priority, int size, QWidget* parent)
    : QWidget(parent)
    , priority_(priority)
    , size_(size) {
    setFixedSize(size, size);
    setToolTip(priorityLabel(priority));
}

void PriorityGlyph::paint(QPainter& painter, const QRectF& rect, OrvanePriority priority) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box =
        rect.adjusted(rect.width() * 0.1, rect.height() * 0.1, -rect.width() * 0.1, -rect.height() * 0.1);
    if (priority == OrvanePriority::urgent) {
        painter.setBrush(OrvaneColor::warn());
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(OrvaneColor::background());
        // Starts from the font the painter already has, made bold and sized to the box; restore()
        // below undoes it for the caller.
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(6, int(box.height() * 0.8)));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, u"!"_s);
    } else {
        const int filled = int(priority); // low 1, medium 2, high 3
        // The bars stand 1.6 widths apart, so the last ends at 3.2 + 1 = 4.2 widths, inside the
        // 4.5. A box 18 wide has bars 4 wide starting at 0, 6.4 and 12.8.
        const double barWidth = box.width() / 4.5;
        for (int i = 0; i < 3; ++i) {
            // The bars rise to 0.45, 0.725 and 1 of the box height, all standing on its bottom
            // edge. Without a priority they are three equal low marks.
            const double height =
                priority == OrvanePriority::noPriority ? barWidth * 0.7 : box.height() * (0.45 + 0.275 * i);
            const QRectF bar(box.left() + i * barWidth * 1.6, box.bottom() - height, barWidth, height);
            painter.setBrush(i < filled ? OrvaneColor::textSecondary() : OrvaneColor::borderStrong());
            painter.drawRoundedRect(bar, 1, 1);
        }
    }
    painter.restore();
}

void PriorityGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), priority_);
}

StatusGlyph::StatusGlyph(OrvaneStatusType type, std::optional<QColor> colorOverride, int size,
                         QWidget* parent)
    : QWidget(parent)
    , type_(type)
    , colorOverride_(colorOverride)
    , size_(size) {
    setFixedSize(size, size);
}

void StatusGlyph::paint(QPainter& painter, const QRectF& rect, OrvaneStatusType type, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(1.2, rect.width() / 9);
    // Inset by a whole stroke, though the pen reaches out only half of one, which leaves half a
    // stroke free around the ring.
    const QRectF ring = rect.adjusted(stroke, stroke, -stroke, -stroke);
    QPen pen(color, stroke);
    if (type == OrvaneStatusType::triage || type == OrvaneStatusType::backlog) {
        // Dash lengths count in pen widths, so the dashes grow with the glyph.
        pen.setDashPattern({1.5, 1.5});
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (type) {
    case OrvaneStatusType::triage:
    case OrvaneStatusType::backlog:
    case OrvaneStatusType::unstarted:
        painter.drawEllipse(ring);
        break;
    case OrvaneStatusType::started: {
        painter.drawEllipse(ring);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The ring's line takes 0.5 stroke of this inset, so a gap of 0.7 stroke stays between it
        // and the half disc.
        const QRectF inner = ring.adjusted(stroke * 1.2, stroke * 1.2, -stroke * 1.2, -stroke * 1.2);
        // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock. Starting
        // at the top and going back 180 degrees fills the right half.
        painter.drawPie(inner, 90 * 16, -180 * 16);
        break;
    }
    case OrvaneStatusType::completed:
    case OrvaneStatusType::canceled: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Grown by half a stroke to reach the outer edge of the other states' ring line. At 18
        // wide the stroke is 2, the ring 14 and the disc 16.
        painter.drawEllipse(ring.adjusted(-stroke / 2, -stroke / 2, stroke / 2, stroke / 2));
        QPen mark(OrvaneColor::background(), stroke);
        mark.setCapStyle(Qt::RoundCap);
        painter.setPen(mark);
        const QPointF c = ring.center();
        const double r = ring.width() / 4;
        if (type == OrvaneStatusType::completed) {
            QPainterPath check;
            check.moveTo(c.x() - r, c.y());
            check.lineTo(c.x() - r / 4, c.y() + r * 0.75);
            check.lineTo(c.x() + r, c.y() - r * 0.7);
            // The disc's brush is still set, and drawPath would fill the open tick with it.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(check);
        } else {
            painter.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
            painter.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
        }
        break;
    }
    }
    painter.restore();
}

QIcon StatusGlyph::icon(OrvaneStatusType type, const QColor& color, int size) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        // Size 16 gives pixmaps of 16 and 32 pixels. With the ratio set on the pixmap, paint()
        // works in the same 16 units for both.
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, size, size), type, color);
        // Painting has to be finished before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void StatusGlyph::setStatus(OrvaneStatusType type, std::optional<QColor> colorOverride) {
    if (type == type_ && colorOverride == colorOverride_)
        return;
    type_ = type;
    colorOverride_ = colorOverride;
    // The widget's size is fixed, so a repaint is enough and no layout has to run.
    update();
}

void StatusGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The type's own colour is looked up at each paint and not stored, so setStatus() without an
    // override falls back to it.
    paint(painter, rect(), type_, colorOverride_.value_or(statusTypeColor(type_)));
}

HealthDot::HealthDot(OrvaneHealth health, int size, QWidget* parent)
    : QWidget(parent)
    , health_(health)
    , size_(size) {
    setFixedSize(size, size);
    // The dot tells its state by colour alone, so assistive tools get it as text.
    setAccessibleName(healthLabel(health));
}

void HealthDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(healthColor(health_));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace orvane
