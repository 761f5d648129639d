#pragma once

// A JSON value held as its text until it is first read. Most of a tools page is the tools'
// input schemas, which only the few tools the chat offers ever read: building them all as
// values cost far more than reading the rest of the page.

#include "api/core/Coding.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <QByteArray>

namespace orvane {

class LazyJSONValue {
public:
    LazyJSONValue() = default; // null
    LazyJSONValue(JSONValue value);

    // The value of `text`, which the project's reader has already found to be valid JSON.
    static LazyJSONValue fromText(QByteArray text);

    // The value, read on first use, as an eager decoding would have built it. Safe to call
    // from several threads at once.
    const JSONValue& value() const;
    const JSONValue& operator*() const { return value(); }
    const JSONValue* operator->() const { return &value(); }
    // Whether the value was read (or given as such) already.
    bool isRead() const { return !m_state || m_state->done.load(std::memory_order_acquire); }

    // Equal texts are equal values without reading either: a handshake compared with the last
    // one on the main thread reads no schema.
    friend bool operator==(const LazyJSONValue& a, const LazyJSONValue& b);

private:
    struct State {
        QByteArray text; // empty for a value given as such
        std::once_flag read;
        JSONValue value;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<State> m_state; // shared by copies; none for a null value
};

template <>
struct JsonCodec<LazyJSONValue> {
    static constexpr const char* name = "JSONValue";
    static LazyJSONValue decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const LazyJSONValue& value) { return encodeValue<JSONValue>(value.value()); }
};

} // namespace orvane
