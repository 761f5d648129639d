#pragma once

// What the gate's word lists hold, told without a copy of the word: a filter of two bits per plain
// ASCII word of a list, lower case, taken from a hash of its letters. Most words of a reply are
// ASCII and in none of the lists; the filter rules them out before a lower-case copy is made.

#include <QStringView>

#include <bitset>
#include <memory>

namespace orvane::gate {

// `Bits` is the filter's width in bits, as a power of two: wide enough that the list's words leave
// most others ruled out.
template <int Bits>
class BasicWordFilter {
public:
    template <class Words>
    static BasicWordFilter of(const Words& lowerWords) {
        BasicWordFilter filter;
        for (const auto& word : lowerWords)
            filter.add(word);
        return filter;
    }

    void add(QStringView lowerWord) {
        // A word of other letters is never ruled out, so it need not be kept.
        quint64 hash = 0;
        if (!hashOf(lowerWord, hash))
            return;
        m_bits->set(hash & mask);
        m_bits->set((hash >> 32) & mask);
    }

    // False only when the word, lowered, is certainly none of the list's: an ASCII word whose
    // bits are not both set. A word of other letters may be any.
    bool mayHold(QStringView word) const {
        quint64 hash = 0;
        if (!hashOf(word, hash))
            return true;
        return m_bits->test(hash & mask) && m_bits->test((hash >> 32) & mask);
    }

private:
    static constexpr quint64 mask = (quint64(1) << Bits) - 1;

    // FNV-1a of the lower-case letters, for an ASCII word only.
    static bool hashOf(QStringView word, quint64& hash) {
        hash = 14695981039346656037ull;
        for (const QChar c : word) {
            char16_t u = c.unicode();
            if (u >= 0x80)
                return false;
            if (u >= u'A' && u <= u'Z')
                u += 32;
            hash = (hash ^ u) * 1099511628211ull;
        }
        return true;
    }

    std::unique_ptr<std::bitset<(1 << Bits)>> m_bits = std::make_unique<std::bitset<(1 << Bits)>>();
};

using WordFilter = BasicWordFilter<16>;

} // namespace orvane::gate
