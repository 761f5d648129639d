#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <array>
#include <functional>

class QPainter;
class QRectF;

namespace orvane {

// What a kept picture was drawn from, besides where and on what it lands: a text, a font and a
// few numbers (colours, sizes, kinds) the caller's drawing reads. Two drawings with equal
// descriptions must paint the same pixels.
struct KeptPictureKey {
    QString text;
    QFont font;
    std::array<quint64, 6> values{};
    friend bool operator==(const KeptPictureKey&, const KeptPictureKey&) = default;
};

// Paints what `draw` paints into `rect`, from a picture of it kept from an earlier paint when
// one was drawn for the same key, at the same fraction of a device pixel, on the same colour
// and device: rows of a table draw the same chips, avatars and glyphs over and over, and
// a page built again on each visit paints them again. The painter's background brush names
// the opaque colour under `rect` (a row's delegate sets it); the picture is drawn on that
// colour, so its pixels are those `draw` would leave there. Without such a background, on a
// device other than an image, or under a transform other than a whole-pixel move and a whole
// scale, `draw` paints directly. `draw` must stay inside `rect`. Main thread only.
//
// A picture is kept in one of two pools, each dropping its least recently used first. The
// pictures of rows far down a list (`KeptPool::passing`) are seldom painted again once scrolled
// past: kept in a small pool of their own, a list scrolled to its end holds a screenful or two of
// them rather than the whole budget, and the pictures of every page's first screen stay. A
// picture is found in either pool.
enum class KeptPool { shared, passing };
void paintKept(QPainter& painter, const QRectF& rect, const KeptPictureKey& key,
               const std::function<void(QPainter&, const QRectF&)>& draw, KeptPool pool = KeptPool::shared);

// Names `under` to paintKept as the colour under what the painter draws next: an opaque colour,
// or none (an invalid or translucent one), so that those pieces are drawn directly.
void setKeptBackdrop(QPainter& painter, const QColor& under);

// How many pictures were drawn rather than reused, and forgetting those kept, for tests.
int keptPicturesDrawn();
void forgetKeptPictures();

} // namespace orvane
