/*
 * Builds one note's card from a row and turns clicks and keys into a call of the open callback.
 * The constructor lays out the contents once from row_; afterwards hover and focus change only how
 * the card is painted. Hover passes through setHovered(), which asks for a repaint, and
 * paintEvent() takes fill and border from the same two colour methods that callers can read. A
 * click needs a press and a release, joined by pressed_.
 */
#include "app/notes/NoteCard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/notes/ClampedText.h"
#include "app/notes/NoteSymbols.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The record's symbol on a small tinted square.
class RecordBadge : public QWidget {
public:
    explicit RecordBadge(QString symbol, QWidget* parent = nullptr)
        : QWidget(parent)
        , symbol_(std::move(symbol)) {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(path, OrvaneColor::fillSelected());
        const qreal side = QFontMetricsF(OrvaneFont::subheadline()).height() * 0.8;
        // Centres the symbol in the 20-pixel square: a font height of 15 gives a side of 12, so
        // the box runs from 4 to 16.
        const QRectF box(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
        NoteSymbols::paint(painter, box, symbol_, OrvaneColor::textSecondary());
    }

private:
    QString symbol_;
};

} // namespace

NoteCard::NoteCard(NoteTableRow row, QWidget* favorite, std::function<void()> open, QWidget* parent)
    : QWidget(parent)
    , row_(std::move(row))
    , open_(std::move(open)) {
    setObjectName(u"NoteCard"_s);
    setAttribute(Qt::WA_Hover);
    // Tab reaches the card but a click does not focus it, so clicking draws no focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(minimumCardHeight);
    setAccessibleName(row_.title);
    setAccessibleDescription(row_.recordName.value_or(u"No record"_s) + u", "_s +
                             row_.authorName.value_or(u"Unknown"_s));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(10);

    auto* recordLine = new QHBoxLayout;
    recordLine->setSpacing(6);
    recordLine->addWidget(new RecordBadge(row_.recordSymbol));
    const bool hasRecord = row_.recordName.has_value();
    record_ = new TokenLabel(row_.recordName.value_or(u"No record"_s), OrvaneFont::callout(), [hasRecord] {
        return hasRecord ? OrvaneColor::textBody() : OrvaneColor::textTertiary();
    });
    record_->setElided(true);
    recordLine->addWidget(record_, 1);
    if (favorite)
        recordLine->addWidget(favorite, 0, Qt::AlignVCenter);
    // Joining the line to the card's layout makes its widgets, `favorite` among them, children of
    // the card, which deletes them with itself.
    stack->addLayout(recordLine);

    title_ = new ClampedText(
        row_.title, OrvaneFont::body(QFont::Medium), [] { return OrvaneColor::textPrimary(); }, 2);
    stack->addWidget(title_);
    excerpt_ = new ClampedText(
        row_.excerpt.isEmpty() ? u"No text yet."_s : row_.excerpt, OrvaneFont::callout(),
        [] { return OrvaneColor::textSecondary(); }, 3);
    stack->addWidget(excerpt_);
    // Spare height gathers here, which keeps the rule and the footer at the bottom of a card with
    // little text.
    stack->addStretch(1);
    stack->addWidget(new PageRule);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    footer->addWidget(new AvatarView(row_.authorName, row_.authorEmail, 20, AvatarView::Style::row));
    author_ = new TokenLabel(row_.authorName.value_or(u"Unknown"_s), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textSecondary(); });
    author_->setElided(true);
    footer->addWidget(author_, 1);
    // The age is worked out against the clock once, here; nothing in this class renews it.
    created_ = new TokenLabel(namedRelativeText(row_.createdAt, QDateTime::currentDateTimeUtc()),
                              OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); });
    // The date keeps its full width; the author's name, which stretches and elides, gives way
    // first.
    created_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    footer->addWidget(created_);
    stack->addLayout(footer);
}

QColor NoteCard::fillColor() const {
    return hovered_ ? OrvaneColor::fillQuiet() : OrvaneColor::fillFaint();
}

QColor NoteCard::borderColor() const {
    return hovered_ ? OrvaneColor::borderStrong() : OrvaneColor::hairline();
}

void NoteCard::setHovered(bool hovered) {
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    update();
}

void NoteCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The border lies inside the card's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::card,
                        OrvaneRadius::card);
    painter.fillPath(path, fillColor());
    painter.setPen(QPen(borderColor(), 1));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(OrvaneColor::accent(), 2));
        painter.drawPath(path);
    }
}

// Moving onto a child widget sends the card no leave event, so it stays lit over its labels and
// the favourite control.
void NoteCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void NoteCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void NoteCard::mousePressEvent(QMouseEvent* event) {
    // Another button pressed while the left one is held clears the flag, so that click is dropped.
    // Presses on the title and excerpt arrive here too, since ClampedText handles no mouse events.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void NoteCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Flag and event are settled before the callback, so nothing of the card is used once open_()
    // returns.
    pressed_ = false;
    event->accept();
    if (click && open_)
        open_();
}

void NoteCard::keyPressEvent(QKeyEvent* event) {
    // Without a callback these keys go to the base class like the others, and from there can reach
    // the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        open_) {
        open_();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orvane
