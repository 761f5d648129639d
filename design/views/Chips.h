#pragma once

#include <functional>
#include <optional>
#include <QWidget>

class QPainter;

#include "design/tokens/OrvaneEnums.h"

namespace orvane {

// A small rounded text, tinted by a tone when one is given.
class PillView : public QWidget {
    Q_OBJECT
public:
    PillView(const QString& text, std::optional<OrvaneTone> tone = std::nullopt, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<OrvaneTone> tone_;
};

struct LabelChipModel {
    QString id;
    QString name;
    QString slug;
    std::optional<QString> colorHex;
    friend bool operator==(const LabelChipModel&, const LabelChipModel&) = default;
};

// How many chips of a row fit a width: the chips `gap` apart, and when not all fit, "+N" for
// the rest after them (`overflowWidth` measures that text). The first chip always shows, cut
// by the painter when it is wider than the row; `limit` caps the chips shown.
struct ChipFit {
    qsizetype shown = 0;
    QString overflow; // "+N", or empty when every chip shows
};
ChipFit fitChips(const QList<int>& widths, int available, int gap,
                 const std::function<int(const QString&)>& overflowWidth, qsizetype limit = -1);

// A label's colour dot and name; with a remove button when `onRemove` is given.
class LabelChipView : public QWidget {
    Q_OBJECT
public:
    explicit LabelChipView(LabelChipModel label, std::function<void()> onRemove = {},
                           QWidget* parent = nullptr);
    const LabelChipModel& label() const { return label_; }
    // The chip without a remove button, for rows painted without widgets: its size, and the
    // drawing of it into a rect of that size.
    static QSize chipSize(const LabelChipModel& label);
    static void paint(QPainter& painter, const QRectF& rect, const LabelChipModel& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LabelChipModel label_;
};

// The icon of a property chip: a symbol at a size that follows the body text.
class PropertyChipIcon : public QWidget {
    Q_OBJECT
public:
    explicit PropertyChipIcon(const QString& symbol, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

// A property of a record: icon, title and value (or a placeholder), as a chip or a row.
class PropertyChipView : public QWidget {
    Q_OBJECT
public:
    enum class Variant { chip, row };
    PropertyChipView(const QString& symbol, const QString& title, std::optional<QString> value,
                     Variant variant = Variant::chip, bool isOpen = false, QWidget* parent = nullptr);
    void setValue(std::optional<QString> value);
    std::optional<QString> value() const { return value_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    QString title_;
    std::optional<QString> value_;
    Variant variant_;
    bool isOpen_;
    bool hovered_ = false;
};

} // namespace orvane
