#pragma once

// What the gate's word lists hold, told by a word's shape: the length and the first and last
// letter of each plain ASCII word of a list, lower case. Most words of a reply are ASCII and in
// none of the lists; their shape rules them out without a lower-case copy of the word.

#include <QSet>
#include <QStringView>

#include <optional>

namespace orvane::gate {

class WordShapes {
public:
    template <class Words>
    static WordShapes of(const Words& lowerWords) {
        WordShapes shapes;
        for (const auto& word : lowerWords)
            shapes.add(word);
        return shapes;
    }

    void add(QStringView lowerWord) {
        if (const std::optional<quint32> shape = shapeOf(lowerWord))
            m_shapes.insert(*shape);
    }

    // False only when the word, lowered, is certainly none of the list's: an ASCII word of a shape
    // no word of the list has. A word of other letters may be any.
    bool mayHold(QStringView word) const {
        const std::optional<quint32> shape = shapeOf(word);
        return !shape || m_shapes.contains(*shape);
    }

private:
    static std::optional<quint32> shapeOf(QStringView word) {
        if (word.isEmpty() || word.size() > 0xFFFF)
            return std::nullopt;
        for (const QChar c : word) {
            if (c.unicode() >= 0x80)
                return std::nullopt;
        }
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        return quint32(word.size()) << 16 | quint32(lower(word.front().unicode())) << 8 |
               quint32(lower(word.back().unicode()));
    }

    QSet<quint32> m_shapes;
};

} // namespace orvane::gate
