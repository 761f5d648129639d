#pragma once

#include <QHashFunctions>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <type_traits>

namespace orvane {

// "on_track" → "On track": the first word capitalised, later words as they are.
QString lenientDisplayTitle(const QString& wireValue);

// An enumeration of the service that keeps any value it does not know. A derived type
// declares its known cases and their wire values:
//
//     class Health : public LenientEnum<Health> {
//     public:
//         enum Case { onTrack, atRisk, offTrack, unknownHealth, unknown };
//         static constexpr std::array wireValues{"on_track"_L1, "at_risk"_L1, ...};
//         using LenientEnum::LenientEnum;
//     };
//
// The last enumerator, `unknown`, is the fallback case; it carries the text as received.
// A default-constructed value is the first known case.
template <class Derived>
class LenientEnum {
public:
    LenientEnum() = default;
    template <class C>
    requires std::is_enum_v<C> LenientEnum(C knownCase)
        : m_case(static_cast<int>(knownCase)) {}

    static Derived fromWire(const QString& text) {
        const auto& wires = Derived::wireValues;
        for (size_t i = 0; i < wires.size(); ++i) {
            if (text == wires[i])
                return Derived(static_cast<typename Derived::Case>(i));
        }
        return withUnknown(text);
    }

    // The fallback case holding `text`, even when the text is a known wire value.
    static Derived withUnknown(QString text) {
        Derived value(Derived::unknown);
        value.m_unknownText = std::move(text);
        return value;
    }

    static const QList<Derived>& knownCases() {
        static const QList<Derived> cases = [] {
            QList<Derived> list;
            for (size_t i = 0; i < Derived::wireValues.size(); ++i)
                list.append(Derived(static_cast<typename Derived::Case>(i)));
            return list;
        }();
        return cases;
    }

    auto kind() const { return static_cast<typename Derived::Case>(m_case); }
    bool isKnown() const { return m_case != static_cast<int>(Derived::unknown); }

    QString wireValue() const {
        // The bound is known to hold for a known case; saying so keeps g++'s bounds analysis quiet.
        const auto index = static_cast<size_t>(m_case);
        return isKnown() && index < Derived::wireValues.size() ? QString(Derived::wireValues[index])
                                                               : m_unknownText;
    }
    QString displayTitle() const { return lenientDisplayTitle(wireValue()); }

    friend bool operator==(const LenientEnum& a, const LenientEnum& b) {
        return a.m_case == b.m_case && (a.isKnown() || a.m_unknownText == b.m_unknownText);
    }
    friend size_t qHash(const Derived& value, size_t seed = 0) {
        return value.isKnown() ? qHashMulti(seed, value.m_case)
                               : qHashMulti(seed, value.m_case, value.m_unknownText);
    }

private:
    int m_case = 0;
    QString m_unknownText;
};

template <class T>
concept LenientEnumType = std::is_base_of_v<LenientEnum<T>, T>;

} // namespace orvane
