#include "agent/mcp/LazyJSONValue.h"

#include "api/core/JsonDom.h"

namespace orvane {

namespace {
const JSONValue nullValue;
} // namespace

LazyJSONValue::LazyJSONValue(JSONValue value)
    : m_state(std::make_shared<State>()) {
    std::call_once(m_state->read, [&] { m_state->value = std::move(value); });
    m_state->done.store(true, std::memory_order_release);
}

LazyJSONValue LazyJSONValue::fromText(QByteArray text) {
    LazyJSONValue lazy;
    lazy.m_state = std::make_shared<State>();
    lazy.m_state->text = std::move(text);
    return lazy;
}

const JSONValue& LazyJSONValue::value() const {
    if (!m_state)
        return nullValue;
    State& state = *m_state;
    std::call_once(state.read, [&state] {
        const auto document = JsonDom::parse(state.text);
        state.value = decodeValue<JSONValue>(JsonRef(document.get(), 0), CodingPath());
        state.done.store(true, std::memory_order_release);
    });
    return state.value;
}

bool operator==(const LazyJSONValue& a, const LazyJSONValue& b) {
    if (a.m_state == b.m_state)
        return true;
    if (a.m_state && b.m_state && !a.m_state->text.isEmpty() && a.m_state->text == b.m_state->text)
        return true;
    return a.value() == b.value();
}

LazyJSONValue JsonCodec<LazyJSONValue>::decode(JsonRef value, const CodingPath& path) {
    const auto span = value.containerSpan();
    if (!span)
        return LazyJSONValue(decodeValue<JSONValue>(value, path));
    // A copy of the value's own text: the answer's bytes may be a view that does not outlive it,
    // and a kept tool should not keep the whole page.
    return LazyJSONValue::fromText(QByteArray(value.source().constData() + span->offset, span->length));
}

} // namespace orvane
