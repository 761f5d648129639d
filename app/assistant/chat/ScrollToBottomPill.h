#pragma once

#include <functional>
#include <QAbstractButton>

namespace orvane {

// The round button shown below the transcript's text while scrolled up: jumps to the latest message.
class ScrollToBottomPill : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int diameter = 28;

    explicit ScrollToBottomPill(std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_hovered = false;
};

} // namespace orvane
