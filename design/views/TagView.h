#pragma once

#include <optional>
#include <QColor>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"

class QPainter;

namespace orvane {

// A small rounded tag: a short text, tinted by a tone when one is given, with a coloured dot
// before it when a dot colour is given. The drawing is shared with painted list rows.
class TagView : public QWidget {
    Q_OBJECT
public:
    explicit TagView(const QString& text, std::optional<OrvaneTone> tone = std::nullopt,
                     std::optional<QColor> dotColor = std::nullopt, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;

    static QSize size(const QString& text, bool hasDot);
    // Draws the tag with its top-left corner at `origin`.
    static void paint(QPainter& painter, const QPoint& origin, const QString& text,
                      std::optional<OrvaneTone> tone = std::nullopt,
                      std::optional<QColor> dotColor = std::nullopt);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<OrvaneTone> tone_;
    std::optional<QColor> dotColor_;
};

} // namespace orvane
