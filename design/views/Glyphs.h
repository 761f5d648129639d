#pragma once

#include <functional>
#include <optional>
#include <QIcon>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"

namespace orvane {

// Initials in a tinted circle, from a name or else an e-mail address.
class AvatarView : public QWidget {
    Q_OBJECT
public:
    enum class Style { row, chrome, note };
    AvatarView(std::optional<QString> name, std::optional<QString> email, int size, Style style = Style::row,
               QWidget* parent = nullptr);
    static QString initials(const std::optional<QString>& name, const std::optional<QString>& email);
    // Draws an avatar into `rect` (a square), for rows painted without widgets.
    static void paint(QPainter& painter, const QRectF& rect, const std::optional<QString>& name,
                      const std::optional<QString>& email, Style style = Style::row);
    // As an avatar lying on `under` paints itself: from a kept picture when that colour is
    // opaque, else directly. For views that draw their avatars without a widget.
    static void paintOver(QPainter& painter, const QRect& rect, const QColor& under,
                          const std::optional<QString>& name, const std::optional<QString>& email,
                          Style style = Style::row);
    QSize sizeHint() const override { return {size_, size_}; }
    // The opaque colour the avatar lies on, when its parent knows it: the avatar is then drawn
    // from a kept picture, as a page made anew on each visit draws the same ones again.
    void setBackdrop(std::function<QColor()> color) { backdrop_ = std::move(color); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> name_;
    std::optional<QString> email_;
    int size_;
    Style style_;
    std::function<QColor()> backdrop_;
};

// The bars of a priority; a filled square with "!" for urgent, dashes for none.
class PriorityGlyph : public QWidget {
    Q_OBJECT
public:
    explicit PriorityGlyph(OrvanePriority priority, int size = 16, QWidget* parent = nullptr);
    static void paint(QPainter& painter, const QRectF& rect, OrvanePriority priority);
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrvanePriority priority_;
    int size_;
};

// The ring of a workflow status type, in the type's colour or a given one.
class StatusGlyph : public QWidget {
    Q_OBJECT
public:
    StatusGlyph(OrvaneStatusType type, std::optional<QColor> colorOverride = std::nullopt, int size = 14,
                QWidget* parent = nullptr);
    static void paint(QPainter& painter, const QRectF& rect, OrvaneStatusType type, const QColor& color);
    // The same glyph as an icon `size` pixels square, at ratio 1 and 2, for menus: a status reads
    // the same in its menu as on the page.
    static QIcon icon(OrvaneStatusType type, const QColor& color, int size);
    // Another status drawn in the same place.
    void setStatus(OrvaneStatusType type, std::optional<QColor> colorOverride);
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrvaneStatusType type_;
    std::optional<QColor> colorOverride_;
    int size_;
};

class HealthDot : public QWidget {
    Q_OBJECT
public:
    explicit HealthDot(OrvaneHealth health, int size = 8, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrvaneHealth health_;
    int size_;
};

} // namespace orvane
