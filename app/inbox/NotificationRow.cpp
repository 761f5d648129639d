/*
 * Draws one notification as two text lines with a dot, a symbol, a kind tag and an age, and
 * composes the text read out for it. The static functions hold all of the drawing and wording and
 * take the entry and the clock as arguments, so they work without a widget; the widget itself only
 * stores an entry and passes it on. The summary line and the spoken text share the rule that
 * leaves out an actor whom the summary already names.
 */
#include "app/inbox/NotificationRow.h"

#include <QPainter>

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TagView.h"
#include "design/views/TextFit.h"
#include "kit/stores/InboxStore.h"
#include "kit/workspace/RelativeDate.h"

namespace orvane {

namespace {

constexpr int spacing = 10;
constexpr int dotSize = 6;
constexpr int dotTop = 6;
constexpr int symbolFrame = 16;
constexpr int symbolSize = 14;
constexpr int lineSpacing = 2;
constexpr int partSpacing = 4;

QFont ageFont() {
    QFont font = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    // The hint asks Qt for another monospaced face when the requested family is not available.
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

NotificationRow::NotificationRow(NotificationInboxEntry entry, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setAccessibleName(accessibleText(m_entry, now()));
}

void NotificationRow::setEntry(NotificationInboxEntry entry) {
    // An equal entry causes neither a repaint nor a new accessible name.
    if (entry == m_entry)
        return;
    m_entry = std::move(entry);
    setAccessibleName(accessibleText(m_entry, now()));
    update();
}

bool NotificationRow::summaryNamesActor(const NotificationInboxEntry& entry) {
    // The service writes most summaries as sentences about the actor ("Emeric Vold mentioned
    // you…"): the actor after them again read as a stutter.
    if (!entry.payload.actorName || entry.payload.actorName->trimmed().isEmpty())
        return false;
    const QString actor = entry.payload.actorName->trimmed();
    const QString summary = entry.payload.summary.trimmed();
    // The character after the name must end the word. With the actor "Ann", "Ann replied" matches
    // because a space follows, while "Anna replied" does not because "a" is a letter. The size
    // test comes first, so at() is reached only when the summary is longer than the name.
    return summary.startsWith(actor) &&
           (summary.size() == actor.size() || !summary.at(actor.size()).isLetterOrNumber());
}

QString NotificationRow::accessibleText(const NotificationInboxEntry& entry, const QDateTime& now) {
    // In the order drawn: title, summary line, kind tag, age.
    QStringList parts{entry.payload.title, entry.payload.summary};
    if (entry.payload.actorName && !summaryNamesActor(entry))
        parts.append(*entry.payload.actorName);
    if (entry.payload.via)
        parts.append(QStringLiteral("via ") + *entry.payload.via);
    parts.append(title(updateKind(entry)));
    parts.append(RelativeDate::shortText(entry.createdAt, now));
    // Put in front once the rest is in place, so the unread state is heard first.
    if (entry.isUnread())
        parts.prepend(QStringLiteral("Unread"));
    // Drops empty texts, which would otherwise leave a doubled comma in the joined string.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString NotificationRow::symbol(UpdateKind kind) {
    switch (kind) {
    case UpdateKind::mention:
        return QStringLiteral("at");
    case UpdateKind::reminder:
        return QStringLiteral("bell");
    case UpdateKind::assigned:
        return QStringLiteral("person.badge.plus");
    case UpdateKind::status:
        return QStringLiteral("circle.inset.filled");
    case UpdateKind::comment:
        return QStringLiteral("bubble.left");
    case UpdateKind::update:
        // Plain updates leave the switch and share the document symbol below, as would a value
        // outside the listed kinds.
        break;
    }
    return QStringLiteral("doc.text");
}

QString NotificationRow::kindSymbol(const NotificationInboxEntry& entry) {
    return symbol(updateKind(entry));
}

QStringList NotificationRow::summaryParts(const NotificationInboxEntry& entry) {
    QStringList parts{entry.payload.summary};
    if (entry.payload.actorName && !summaryNamesActor(entry))
        parts.append(QStringLiteral("· ") + *entry.payload.actorName);
    if (entry.payload.via)
        parts.append(QStringLiteral("via ") + *entry.payload.via);
    return parts;
}

QColor NotificationRow::dotColor(const NotificationInboxEntry& entry) {
    // A read entry gets a transparent dot rather than none, so the columns after it do not shift.
    return entry.isUnread() ? OrvaneColor::info() : QColor(Qt::transparent);
}

QFont NotificationRow::titleFont(const NotificationInboxEntry& entry) {
    return OrvaneFont::body(entry.isUnread() ? QFont::Medium : QFont::Normal);
}

int NotificationRow::contentHeight() {
    return QFontMetrics(OrvaneFont::body()).height() + lineSpacing +
           QFontMetrics(OrvaneFont::subheadline()).height();
}

// Works inwards from both edges: dot and symbol from the left, age and tag from the right, and the
// title and summary column gets the width between them. Painter state is saved and restored, so a
// caller drawing many rows with one painter finds its pen, brush and font unchanged.
void NotificationRow::paint(QPainter& painter, const QRect& rect, const NotificationInboxEntry& entry,
                            const QDateTime& now) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = rect.top();
    int x = rect.left();

    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor(entry));
    painter.drawEllipse(QRectF(x, top + dotTop, dotSize, dotSize));
    x += dotSize + spacing;

    const QFont titleFace = titleFont(entry);
    const int titleHeight = QFontMetrics(titleFace).height();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Centres the 14-point symbol in its 16-point frame, one point in from the left, and on the
    // height of the title line.
    painter.drawPixmap(x + (symbolFrame - symbolSize) / 2, top + (titleHeight - symbolSize) / 2,
                       OrvaneSymbols::pixmap(kindSymbol(entry), symbolSize, OrvaneColor::textMuted(), ratio));
    x += symbolFrame + spacing;

    // Trailing side first: the text column takes what is left.
    int right = rect.right() + 1;
    const QFont age = ageFont();
    const QString ageText = RelativeDate::shortText(entry.createdAt, now);
    const int ageWidth = textWidth(QFontMetricsF(age, painter.device()), ageText);
    // The right edge began at rect.right() + 1 because QRect::right() names the last pixel inside
    // the rectangle, not the edge after it.
    right -= ageWidth;
    painter.setFont(age);
    painter.setPen(OrvaneColor::textFaint());
    painter.drawText(QRect(right, top, ageWidth, titleHeight), Qt::AlignRight | Qt::AlignVCenter, ageText);
    right -= spacing;
    const QString kindLabel = title(updateKind(entry));
    const QSize tag = TagView::size(kindLabel, false);
    right -= tag.width();
    TagView::paint(painter, QPoint(right, top + (titleHeight - tag.height()) / 2), kindLabel);
    right -= spacing;

    // A row too narrow for its fixed parts would give a negative width; the title then gets zero.
    const int columnWidth = std::max(0, right - x);
    painter.setFont(titleFace);
    painter.setPen(OrvaneColor::textStrong());
    painter.drawText(
        QRect(x, top, columnWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        fittedText(QFontMetricsF(titleFace, painter.device()), entry.payload.title, columnWidth));

    const QFont sub = OrvaneFont::subheadline();
    const QFontMetricsF subMetrics(sub, painter.device());
    const int lineHeight = QFontMetrics(sub, painter.device()).height();
    const int lineTop = top + titleHeight + lineSpacing;
    const QStringList parts = summaryParts(entry);
    // Actor and channel keep their width; the summary gives way first. Each part is measured
    // as drawn and cut only when the line has less room than it takes.
    int trailingWidth = 0;
    // Starts at 1 to leave out the summary. In a column of 200, an actor of 50 and a channel of 40
    // reserve 4 + 50 + 4 + 40 = 98, so a summary of 180 is cut to 102 and the channel ends exactly
    // at 200.
    for (qsizetype i = 1; i < parts.size(); ++i)
        trailingWidth += partSpacing + textWidth(subMetrics, parts[i]);
    int lineX = x;
    const int lineEnd = x + columnWidth;
    painter.setFont(sub);
    for (qsizetype i = 0; i < parts.size() && lineX < lineEnd; ++i) {
        int width = textWidth(subMetrics, parts[i]);
        if (i == 0)
            width = std::min(width, std::max(0, columnWidth - trailingWidth));
        // Matters once the summary is down to nothing. In a column of 80 the same actor runs from
        // 4 to 54, and the channel starts at 58 and is cut from 40 to 22.
        width = std::min(width, lineEnd - lineX);
        painter.setPen(i == 0 ? OrvaneColor::textMuted() : OrvaneColor::textFaint());
        painter.drawText(QRect(lineX, lineTop, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         fittedText(subMetrics, parts[i], width));
        lineX += width + partSpacing;
    }
    painter.restore();
}

QSize NotificationRow::sizeHint() const {
    // The contents set the height only where the fonts make the two lines taller than the 40-point
    // minimum.
    return {480, std::max(minimumHeight, contentHeight())};
}

QSize NotificationRow::minimumSizeHint() const {
    return {120, std::max(minimumHeight, contentHeight())};
}

void NotificationRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_entry, now());
}

} // namespace orvane
