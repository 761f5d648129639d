#pragma once

#include "ai/chat/ChatEntry.h"

#include <optional>
#include <QColor>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class ChatStepHeader;

// The card in which a proposed write waits: the step's header (its heading when set), its
// facts, and the host's controls in the last row.
class ChatConfirmCard : public QWidget {
    Q_OBJECT
public:
    // `actions` becomes the card's last row.
    ChatConfirmCard(const ChatToolStep& step, QWidget* actions, QWidget* parent = nullptr);
    void setStep(const ChatToolStep& step);
    // A 1.5-point line inside the card's edge, over its hairline; none by default.
    void setOutline(std::optional<QColor> color);
    std::optional<QColor> outline() const { return m_outline; }
    ChatStepHeader* header() const { return m_header; }
    QWidget* detailGrid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChatStepHeader* m_header;
    std::optional<QColor> m_outline;
    QWidget* m_grid = nullptr;
    QVBoxLayout* m_layout;
};

} // namespace orvane
