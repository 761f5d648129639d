#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <utility>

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
    // The width of the text on one line, up to `characters` average characters: the width a
    // view holding it asks for.
    int lineWidth(int characters = 80) const;
    // Draws the lines at `width` with their top left at `at`, in the painter's pen.
    void draw(QPainter& painter, QPointF at, int width);

private:
    // Lays the lines out at `width`, the width drawing uses until another is laid out.
    int layOut(int width);

    QTextLayout m_layout;
    int m_width = -1;
    int m_height = 0;
    // The heights at the last few widths measured: a layout pass asks for a handful of widths
    // in turn, more than once each, and each of them would otherwise break the lines again.
    std::array<std::pair<int, int>, 4> m_heights{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    std::size_t m_next = 0;
    // The text's width on one line and the font's average character, measured once.
    mutable std::optional<std::pair<int, int>> m_lineMetrics;
};

} // namespace orvane
