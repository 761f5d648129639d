#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace orvane {

// A text broken into lines of a width as a word-wrapped label breaks it (a word too long for a
// line breaks anywhere), laid out again only for a new width: drawn views measure and paint
// from the same layout, so each wrapped text is shaped once.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font);

    // The height of the lines at `width`.
    int height(int width);
    // Draws the lines at `width` with their top left at `at`, in the painter's pen.
    void draw(QPainter& painter, QPointF at, int width);

private:
    QTextLayout m_layout;
    int m_width = -1;
    int m_height = 0;
};

} // namespace orvane
