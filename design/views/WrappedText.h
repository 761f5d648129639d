#pragma once

#include <memory>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace orvane {

// A text broken into lines of a width as a word-wrapped label breaks it (a word too long for a
// line breaks anywhere), laid out again only for a new width: drawn views measure and paint
// from the same layout, so each wrapped text is shaped once. Texts recently wrapped in the same
// font share their layout, so a page built again (a section visited again) does not shape its
// texts again. Main thread only.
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

    // The layout and measures one text shares with the other views wrapping it.
    struct Shared;

private:
    // Lays the lines out at `width`, the width drawing uses until another is laid out.
    int layOut(int width);

    std::shared_ptr<Shared> m_shared;
};

} // namespace orvane
