#pragma once

#include <functional>
#include <QAbstractButton>

#include "design/views/IssueRowView.h"

namespace orvane {

// A wide issue row that opens its issue: the selection colour while it holds the page's
// focus, the hover colour while the pointer is over it. The row is drawn by the button itself
// (IssueRowView::paint), so a page of rows makes one widget per row.
class IssueRowButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit IssueRowButton(IssueRowModel model, QWidget* parent = nullptr);

    const IssueRowModel& model() const { return m_model; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool hovering() const { return m_hovering; }

    // Arrow keys and Return belong to the page, which walks its own order; returns whether
    // the key was handled.
    std::function<bool(QKeyEvent*)> keys;
    // Told why the keyboard focus came.
    std::function<void(Qt::FocusReason)> focusEntered;
    // The opaque colour the page lays the row on, when it knows it: the row's pieces then come
    // from kept pictures drawn on it (a page made anew on each visit paints the same rows).
    std::function<QColor()> backdrop;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    IssueRowModel m_model;
    bool m_focused = false;
    bool m_hovering = false;
};

} // namespace orvane
