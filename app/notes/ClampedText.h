#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <utility>

namespace orvane {

// Wrapped text of at most `maxLines` lines; what does not fit ends the last line with "…".
// Its height follows its width, so a layout never squeezes it below its lines.
class ClampedText : public QWidget {
    Q_OBJECT
public:
    ClampedText(const QString& text, const QFont& font, std::function<QColor()> color, int maxLines,
                QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    void setColorSource(std::function<QColor()> color);
    int maxLines() const { return maxLines_; }
    // The lines as drawn at this width, the last one cut when the text goes on.
    QStringList lines(int width) const;
    // `text` broken as a clamped text in `font` breaks it at `width`: what a view that draws
    // such a text itself shows. Main thread only.
    static QStringList breakLines(const QString& text, const QFont& font, int maxLines, int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void forgetLines();

    QString text_;
    std::function<QColor()> color_;
    int maxLines_;
    // The lines at the last few widths broken: a layout pass asks for a handful of widths in
    // turn, more than once each, and painting asks again.
    mutable std::array<std::pair<int, QStringList>, 4> lines_{{{-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}}};
    mutable std::size_t nextLines_ = 0;
};

} // namespace orvane
