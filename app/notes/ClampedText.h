#pragma once

#include <functional>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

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

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::function<QColor()> color_;
    int maxLines_;
};

} // namespace orvane
