#include "app/pages/ContinueCardButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "design/tokens/OrvaneColor.h"

namespace orvane {

namespace {

// Drawn over the card, so the card's own background cannot hide it.
class CardOutline : public QWidget {
public:
    explicit CardOutline(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(QPen(OrvaneColor::tealBorder(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
};

constexpr int lift = 1;

} // namespace

ContinueCardButton::ContinueCardButton(ReentryCardModel model, QWidget* parent)
    : QAbstractButton(parent)
    , m_model(std::move(model))
    , m_card(new ReentryCardView(m_model, this))
    , m_outline(new CardOutline(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setText(m_model.title);
    setAccessibleName(m_model.identifier + QLatin1Char(' ') + m_model.title);
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_outline->hide();
    place();
}

void ContinueCardButton::setFocused(bool focused) {
    if (m_focused == focused)
        return;
    m_focused = focused;
    place();
}

QSize ContinueCardButton::sizeHint() const {
    return m_card->sizeHint() + QSize(0, lift);
}

QSize ContinueCardButton::minimumSizeHint() const {
    return QSize(0, m_card->minimumSizeHint().height() + lift);
}

int ContinueCardButton::heightForWidth(int width) const {
    const int card = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : -1;
    return (card >= 0 ? card : m_card->sizeHint().height()) + lift;
}

void ContinueCardButton::place() {
    // The card sits one point low and moves up while raised.
    const QRect area(0, raised() ? 0 : lift, width(), std::max(0, height() - lift));
    m_card->setGeometry(area);
    m_outline->setGeometry(area);
    m_outline->setVisible(raised());
    m_outline->raise();
}

void ContinueCardButton::paintEvent(QPaintEvent*) {}

void ContinueCardButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    place();
}

void ContinueCardButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    place();
}

void ContinueCardButton::keyPressEvent(QKeyEvent* event) {
    if (keys && keys(event))
        return event->accept();
    QAbstractButton::keyPressEvent(event);
}

void ContinueCardButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (focusEntered)
        focusEntered();
}

void ContinueCardButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    place();
}

} // namespace orvane
