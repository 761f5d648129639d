#pragma once

#include <QString>

namespace orvane {

// Removes "<think>…</think>" spans from streamed answer text, where a tag may be split
// between fragments. Outside a span at most 6 characters are held back, inside only the
// last 7 are kept. Positions count UTF-16 units; the tags are ASCII, so a held-back tag
// prefix never splits a character.
class ThinkFilter {
public:
    // The visible text this fragment releases (possibly empty).
    QString feed(const QString& fragment);
    // What is still held when the text ends; nothing inside an unclosed span.
    QString finish();

    // A whole text without its spans, trimmed.
    static QString strip(const QString& text);
    // The stripped text cut to the span from its first "{" to its last "}".
    static QString extractJSONObject(const QString& text);

private:
    bool m_inside = false;
    QString m_pending;
};

} // namespace orvane
