#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <type_traits>

namespace orvane {

// One case of an enumeration that a page offers, with its text on the wire (or in settings)
// and its title.
template <class E>
struct NamedCase {
    E value;
    QLatin1StringView raw;
    QLatin1StringView title;
};

// Every case of such an enumeration, in the order the page lists them.
template <class E, std::size_t N>
using NamedCases = std::array<NamedCase<E>, N>;

// Specialised beside each enumeration whose cases have names: `named` true and `cases`, the
// table of its names.
template <class E>
struct CaseNames {
    static constexpr bool named = false;
};

template <class E>
using IfNamed = std::enable_if_t<CaseNames<E>::named, int>;

template <class E, IfNamed<E> = 0>
const NamedCase<E>& namedCase(E value) {
    for (const NamedCase<E>& entry : CaseNames<E>::cases) {
        if (entry.value == value)
            return entry;
    }
    return CaseNames<E>::cases.front();
}

// The text of a case.
template <class E, IfNamed<E> = 0>
QString rawValue(E value) {
    return namedCase(value).raw;
}

template <class E, IfNamed<E> = 0>
QString title(E value) {
    return namedCase(value).title;
}

// The case whose text is exactly `raw`; none for any other text.
template <class E, IfNamed<E> = 0>
std::optional<E> caseFromRaw(QStringView raw) {
    for (const NamedCase<E>& entry : CaseNames<E>::cases) {
        if (entry.raw == raw)
            return entry.value;
    }
    return std::nullopt;
}

// Every case, in list order.
template <class E, IfNamed<E> = 0>
const auto& allCases() {
    static const auto values = [] {
        std::array<E, CaseNames<E>::cases.size()> all{};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = CaseNames<E>::cases[i].value;
        return all;
    }();
    return values;
}

} // namespace orvane
