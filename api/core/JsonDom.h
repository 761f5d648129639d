#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <vector>

namespace orvane {

// A parsed JSON document kept as one flat array of nodes over the original bytes. Reading a
// record from it allocates only the record's own values; nothing is copied on the way.
class JsonDom {
public:
    // Throws DecodingError on malformed input ("The given data was not valid JSON."), on text
    // that is not UTF-8 and on a number too large for a double. A key repeated in one object
    // resolves to its last copy, in every way the object is read.
    static std::shared_ptr<const JsonDom> parse(QByteArray bytes);

    // 24 bytes: strings and numbers stay in the source and are read when asked for.
    struct Node {
        QJsonValue::Type type = QJsonValue::Null;
        bool escaped : 1 = false;  // a string with escapes, unescaped when read
        bool ascii : 1 = false;    // a string of US-ASCII bytes only (escapes aside)
        bool integral : 1 = false; // a number written without fraction or exponent
        bool truth : 1 = false;    // the value of a boolean
        bool shadowed : 1 = false; // an object key that a later member of the same object repeats
        quint32 end = 0;           // one past the last node of this value's subtree
        quint32 count = 0;         // elements of an array, members of an object
        quint32 offset = 0;        // a string's bytes (without quotes) or a number's text
        quint32 length = 0;
    };

    const QByteArray& source() const { return m_source; }
    const std::vector<Node>& nodes() const { return m_nodes; }

private:
    friend class JsonParser;
    QByteArray m_source;
    std::vector<Node> m_nodes;
};
static_assert(sizeof(JsonDom::Node) == 24);

// One value inside a JsonDom. Cheap to copy; valid while its document lives.
class JsonRef {
public:
    JsonRef(const JsonDom* dom, quint32 index)
        : m_dom(dom)
        , m_index(index) {}

    QJsonValue::Type type() const { return node().type; }
    bool isNull() const { return type() == QJsonValue::Null; }
    bool isBool() const { return type() == QJsonValue::Bool; }
    bool isDouble() const { return type() == QJsonValue::Double; }
    bool isString() const { return type() == QJsonValue::String; }
    bool isArray() const { return type() == QJsonValue::Array; }
    bool isObject() const { return type() == QJsonValue::Object; }

    bool toBool() const { return node().truth; }
    double toDouble() const;
    // The exact integer when the number is whole and fits 64 bits.
    std::optional<qint64> toExactInteger() const;
    QString toString() const;
    // The string's text as it stands in the source, when it is US-ASCII without escapes: read
    // without making a QString. Valid while the document lives.
    std::optional<QLatin1StringView> plainAscii() const;
    // Compares a string value with `text` without making a QString.
    bool stringEquals(QLatin1StringView text) const;

    qsizetype size() const { return node().count; } // elements, or members with distinct keys

    // Array elements in order.
    class ElementIterator {
    public:
        ElementIterator(const JsonDom* dom, quint32 index)
            : m_dom(dom)
            , m_index(index) {}
        JsonRef operator*() const { return JsonRef(m_dom, m_index); }
        ElementIterator& operator++() {
            m_index = m_dom->nodes()[m_index].end;
            return *this;
        }
        bool operator!=(const ElementIterator& other) const { return m_index != other.m_index; }

    private:
        const JsonDom* m_dom;
        quint32 m_index;
    };
    ElementIterator begin() const { return ElementIterator(m_dom, m_index + 1); }
    ElementIterator end() const { return ElementIterator(m_dom, node().end); }

    // Object members, each a key and its value: visit(const JsonMember&). Of a repeated key
    // only the last member is visited.
    template <class F>
    void forEachMember(F&& visit) const;
    std::optional<JsonRef> member(QLatin1StringView key) const;

    QJsonValue toQJsonValue() const;
    // Qt's value with every number a float, as JSONValue holds them.
    QJsonValue toFloatQJsonValue() const;

    // The document's bytes, and where an array's or object's text (brackets included) stands
    // in them; none for other values.
    const QByteArray& source() const { return m_dom->source(); }
    struct Span {
        quint32 offset = 0;
        quint32 length = 0;
    };
    std::optional<Span> containerSpan() const {
        const auto& n = node();
        if (n.type != QJsonValue::Array && n.type != QJsonValue::Object)
            return std::nullopt;
        return Span{n.offset, n.length};
    }

private:
    friend class ObjectReader;
    const JsonDom::Node& node() const { return m_dom->nodes()[m_index]; }
    const JsonDom* m_dom;
    quint32 m_index;
};

struct JsonMember {
    JsonRef key;
    JsonRef value;
};

template <class F>
void JsonRef::forEachMember(F&& visit) const {
    quint32 at = m_index + 1;
    const quint32 stop = node().end;
    const auto& nodes = m_dom->nodes();
    while (at < stop) {
        if (!nodes[at].shadowed)
            visit(JsonMember{JsonRef(m_dom, at), JsonRef(m_dom, at + 1)});
        at = nodes[at + 1].end;
    }
}

// Looks up the members of one object. Members usually arrive in the order a record lists
// its fields, so each search starts where the last one ended.
class ObjectReader {
public:
    explicit ObjectReader(JsonRef object)
        : m_object(object)
        , m_cursor(object.m_index + 1) {}
    std::optional<JsonRef> find(QLatin1StringView key);
    JsonRef object() const { return m_object; }

private:
    JsonRef m_object;
    quint32 m_cursor;
};

} // namespace orvane
