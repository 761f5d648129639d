#pragma once

// What the gate's word lists hold, told without a copy of the word: a filter of two bits per plain
// ASCII word of a list, lower case, taken from a hash of its letters. Most words of a reply are
// ASCII and in none of the lists; the filter rules them out before a lower-case copy is made.

#include <QStringView>

#include <bitset>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvane::gate {

namespace detail {

// The bits of every filter there is, so that they can be read back into the caches at once.
struct FilterBits {
    std::mutex lock;
    std::vector<std::pair<const void*, std::size_t>> all;
};

inline FilterBits& filterBits() {
    static FilterBits made;
    return made;
}

} // namespace detail

// Reads a unit of every cache line of every filter: each word of a reply looks at a line of
// several at random, which, read last as the filters were made, are in no cache by the time the
// first reply comes. Called in an idle moment before it; a few hundred kilobytes.
inline void readWordFilters() {
    detail::FilterBits& bits = detail::filterBits();
    const std::lock_guard<std::mutex> held(bits.lock);
    unsigned char sum = 0;
    for (const auto& [data, size] : bits.all) {
        for (std::size_t at = 0; at < size; at += 64)
            sum ^= static_cast<const volatile unsigned char*>(data)[at];
    }
    (void)sum;
}

// `Bits` is the filter's width in bits, as a power of two: wide enough that the list's words leave
// most others ruled out.
template <int Bits>
class BasicWordFilter {
public:
    BasicWordFilter() { kept(true); }
    BasicWordFilter(BasicWordFilter&& other) noexcept
        : m_bits(std::move(other.m_bits)) {}
    BasicWordFilter& operator=(BasicWordFilter&& other) noexcept {
        if (this != &other) {
            kept(false);
            m_bits = std::move(other.m_bits);
        }
        return *this;
    }
    ~BasicWordFilter() { kept(false); }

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

    // Adds the bits to those `readWordFilters` reads, or takes them out.
    void kept(bool keep) {
        if (!m_bits)
            return;
        detail::FilterBits& bits = detail::filterBits();
        const std::lock_guard<std::mutex> held(bits.lock);
        const std::pair<const void*, std::size_t> entry{m_bits.get(), sizeof(*m_bits)};
        if (keep)
            bits.all.push_back(entry);
        else
            std::erase(bits.all, entry);
    }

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
