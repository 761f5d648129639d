#pragma once

#include <optional>
#include <utility>

namespace orvane {

// A field of an update input: left unchanged (the key is not sent), cleared (sent as
// null) or set (sent with the value). Fields the caller did not touch stay absent.
template <class T>
class Patch {
public:
    enum class State { absent, null, value };

    Patch() = default;
    Patch(T value)
        : m_state(State::value)
        , m_value(std::move(value)) {}

    static Patch absent() { return Patch(); }
    static Patch null() {
        Patch patch;
        patch.m_state = State::null;
        return patch;
    }
    // A present value sets the field, none clears it; never absent.
    static Patch fromOptional(std::optional<T> value) { return value ? Patch(std::move(*value)) : null(); }

    State state() const { return m_state; }
    bool isAbsent() const { return m_state == State::absent; }
    bool isNull() const { return m_state == State::null; }
    bool hasValue() const { return m_state == State::value; }
    const T& value() const { return *m_value; }

    friend bool operator==(const Patch& a, const Patch& b) {
        return a.m_state == b.m_state && (a.m_state != State::value || *a.m_value == *b.m_value);
    }

private:
    State m_state = State::absent;
    std::optional<T> m_value;
};

} // namespace orvane
