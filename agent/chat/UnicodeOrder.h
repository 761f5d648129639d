#pragma once

#include <algorithm>
#include <QString>
#include <QStringView>

namespace orvane {

// Ascending order of Unicode scalar values. UTF-16 order differs from it only where a
// surrogate pair meets a code unit from U+E000 up; moving both ranges puts them in scalar
// order without decoding the texts.
inline bool unicodeScalarLess(QStringView a, QStringView b) {
    const auto rank = [](char16_t unit) -> char16_t {
        if (unit >= 0xD800 && unit < 0xE000)
            return unit + 0x2000;
        if (unit >= 0xE000)
            return unit - 0x800;
        return unit;
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return rank(x) < rank(y);
    }
    return a.size() < b.size();
}

} // namespace orvane
