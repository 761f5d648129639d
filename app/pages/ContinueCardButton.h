#pragma once

#include <functional>
#include <QAbstractButton>

#include "design/views/ReentryViews.h"

namespace orvane {

// A re-entry card that opens its issue: a teal outline and a one-point lift while it holds
// the page's focus or the pointer is over it.
class ContinueCardButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ContinueCardButton(ReentryCardModel model, QWidget* parent = nullptr);

    const ReentryCardModel& model() const { return m_drawing.model(); }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool hovering() const { return m_hovering; }
    // Whether the card shows its outline and lift.
    bool raised() const { return m_focused || m_hovering; }

    // Arrow keys and Return belong to the page, which walks its own order; returns whether
    // the key was handled.
    std::function<bool(QKeyEvent*)> keys;
    // Told why the keyboard focus came.
    std::function<void(Qt::FocusReason)> focusEntered;
    // The opaque colour the page lays the card on, when it knows it: the card then comes from a
    // kept picture drawn on it.
    std::function<QColor()> backdrop;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The summary wraps: a narrower card is taller.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    ReentryCardDrawing m_drawing;
    bool m_focused = false;
    bool m_hovering = false;
};

} // namespace orvane
