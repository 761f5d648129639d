#include "api/core/JsonDom.h"

#include "api/core/DecodingError.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <QJsonArray>
#include <QJsonObject>
#include <string_view>

namespace orvane {

namespace {

constexpr int kMaxDepth = 512;

[[noreturn]] void invalid() {
    throw DecodingError::dataCorrupted(CodingPath(), QStringLiteral("The given data was not valid JSON."));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Strict RFC 8259 reader producing the flat node array.
class JsonParser {
public:
    explicit JsonParser(JsonDom& dom)
        : m_dom(dom)
        , m_data(dom.m_source.constData())
        , m_size(dom.m_source.size()) {}

    void run() {
        // Every node takes at least two bytes of input; reserving that much only takes address
        // space, and spares the copies of a growing array.
        m_dom.m_nodes.reserve(static_cast<size_t>(m_size / 2 + 2));
        skipSpace();
        value(0);
        skipSpace();
        if (m_at != m_size)
            invalid();
    }

private:
    void skipSpace() {
        while (m_at < m_size) {
            const char c = m_data[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return;
            ++m_at;
        }
    }

    quint32 push(QJsonValue::Type type) {
        JsonDom::Node node;
        node.type = type;
        m_dom.m_nodes.push_back(node);
        return static_cast<quint32>(m_dom.m_nodes.size() - 1);
    }

    void finish(quint32 index) { m_dom.m_nodes[index].end = static_cast<quint32>(m_dom.m_nodes.size()); }

    void literal(const char* word, QJsonValue::Type type, bool truth) {
        const qsizetype length = static_cast<qsizetype>(std::strlen(word));
        if (m_size - m_at < length || std::memcmp(m_data + m_at, word, static_cast<size_t>(length)) != 0)
            invalid();
        m_at += length;
        const quint32 index = push(type);
        m_dom.m_nodes[index].truth = truth;
        finish(index);
    }

    void value(int depth) {
        if (m_at >= m_size)
            invalid();
        switch (m_data[m_at]) {
        case '{':
            object(depth);
            return;
        case '[':
            array(depth);
            return;
        case '"':
            string();
            return;
        case 't':
            literal("true", QJsonValue::Bool, true);
            return;
        case 'f':
            literal("false", QJsonValue::Bool, false);
            return;
        case 'n':
            literal("null", QJsonValue::Null, false);
            return;
        default:
            number();
            return;
        }
    }

    void object(int depth) {
        if (depth >= kMaxDepth)
            invalid();
        const quint32 index = push(QJsonValue::Object);
        ++m_at; // {
        skipSpace();
        quint32 count = 0;
        if (m_at < m_size && m_data[m_at] == '}') {
            ++m_at;
        } else {
            for (;;) {
                skipSpace();
                if (m_at >= m_size || m_data[m_at] != '"')
                    invalid();
                string();
                skipSpace();
                if (m_at >= m_size || m_data[m_at] != ':')
                    invalid();
                ++m_at;
                skipSpace();
                value(depth + 1);
                ++count;
                skipSpace();
                if (m_at >= m_size)
                    invalid();
                if (m_data[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_data[m_at] == '}') {
                    ++m_at;
                    break;
                }
                invalid();
            }
        }
        m_dom.m_nodes[index].count = count;
        finish(index);
    }

    void array(int depth) {
        if (depth >= kMaxDepth)
            invalid();
        const quint32 index = push(QJsonValue::Array);
        ++m_at; // [
        skipSpace();
        quint32 count = 0;
        if (m_at < m_size && m_data[m_at] == ']') {
            ++m_at;
        } else {
            for (;;) {
                skipSpace();
                value(depth + 1);
                ++count;
                skipSpace();
                if (m_at >= m_size)
                    invalid();
                if (m_data[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_data[m_at] == ']') {
                    ++m_at;
                    break;
                }
                invalid();
            }
        }
        m_dom.m_nodes[index].count = count;
        finish(index);
    }

    void string() {
        ++m_at; // opening quote
        const qsizetype start = m_at;
        bool escaped = false;
        for (;;) {
            if (m_at >= m_size)
                invalid();
            const auto c = static_cast<unsigned char>(m_data[m_at]);
            if (c == '"')
                break;
            if (c < 0x20)
                invalid();
            if (c == '\\') {
                escaped = true;
                ++m_at;
                if (m_at >= m_size)
                    invalid();
                switch (m_data[m_at]) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    break;
                case 'u':
                    if (m_size - m_at < 5)
                        invalid();
                    for (int i = 1; i <= 4; ++i) {
                        if (hexValue(m_data[m_at + i]) < 0)
                            invalid();
                    }
                    m_at += 4;
                    break;
                default:
                    invalid();
                }
            }
            ++m_at;
        }
        const quint32 index = push(QJsonValue::String);
        auto& node = m_dom.m_nodes[index];
        node.offset = static_cast<quint32>(start);
        node.length = static_cast<quint32>(m_at - start);
        node.escaped = escaped;
        ++m_at; // closing quote
        finish(index);
    }

    void number() {
        const qsizetype start = m_at;
        bool integral = true;
        if (m_at < m_size && m_data[m_at] == '-')
            ++m_at;
        if (m_at >= m_size)
            invalid();
        if (m_data[m_at] == '0') {
            ++m_at;
        } else if (m_data[m_at] >= '1' && m_data[m_at] <= '9') {
            while (m_at < m_size && m_data[m_at] >= '0' && m_data[m_at] <= '9')
                ++m_at;
        } else {
            invalid();
        }
        if (m_at < m_size && m_data[m_at] == '.') {
            integral = false;
            ++m_at;
            const qsizetype digits = m_at;
            while (m_at < m_size && m_data[m_at] >= '0' && m_data[m_at] <= '9')
                ++m_at;
            if (m_at == digits)
                invalid();
        }
        if (m_at < m_size && (m_data[m_at] == 'e' || m_data[m_at] == 'E')) {
            integral = false;
            ++m_at;
            if (m_at < m_size && (m_data[m_at] == '+' || m_data[m_at] == '-'))
                ++m_at;
            const qsizetype digits = m_at;
            while (m_at < m_size && m_data[m_at] >= '0' && m_data[m_at] <= '9')
                ++m_at;
            if (m_at == digits)
                invalid();
        }
        const quint32 index = push(QJsonValue::Double);
        auto& node = m_dom.m_nodes[index];
        node.integral = integral;
        node.offset = static_cast<quint32>(start);
        node.length = static_cast<quint32>(m_at - start);
        finish(index);
    }

    JsonDom& m_dom;
    const char* m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

std::shared_ptr<const JsonDom> JsonDom::parse(QByteArray bytes) {
    auto dom = std::make_shared<JsonDom>();
    if (bytes.size() >= std::numeric_limits<quint32>::max())
        invalid();
    dom->m_source = std::move(bytes);
    JsonParser(*dom).run();
    return dom;
}

double JsonRef::toDouble() const {
    const auto& n = node();
    if (n.type != QJsonValue::Double)
        return 0;
    const char* first = m_dom->source().constData() + n.offset;
    const char* last = first + n.length;
    double number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc::result_out_of_range) {
        // Out of range either way: a negative exponent underflows to zero, else it overflows.
        const std::string_view text(first, n.length);
        const auto exponent = text.find_first_of("eE");
        const bool tiny =
            exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
        const bool negative = *first == '-';
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return number;
}

std::optional<qint64> JsonRef::toExactInteger() const {
    const auto& n = node();
    if (n.type != QJsonValue::Double)
        return std::nullopt;
    if (n.integral) {
        const char* first = m_dom->source().constData() + n.offset;
        qint64 exact = 0;
        const auto [end, error] = std::from_chars(first, first + n.length, exact);
        if (error == std::errc() && end == first + n.length)
            return exact;
    }
    const double number = toDouble();
    constexpr double twoTo63 = 9223372036854775808.0;
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= twoTo63)
        return std::nullopt;
    return static_cast<qint64>(number);
}

QString JsonRef::toString() const {
    const auto& n = node();
    const char* raw = m_dom->source().constData() + n.offset;
    if (!n.escaped)
        return QString::fromUtf8(raw, n.length);
    // Unescape to UTF-8 first, then convert once.
    QByteArray out;
    out.reserve(n.length);
    const auto appendCodePoint = [&out](char32_t code) {
        const QString text = QString::fromUcs4(&code, 1);
        out += text.toUtf8();
    };
    for (quint32 i = 0; i < n.length; ++i) {
        const char c = raw[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            char32_t unit = 0;
            for (int k = 1; k <= 4; ++k)
                unit = unit * 16 + static_cast<char32_t>(hexValue(raw[i + k]));
            i += 4;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 6 < n.length && raw[i + 1] == '\\' &&
                raw[i + 2] == 'u') {
                char32_t low = 0;
                for (int k = 3; k <= 6; ++k)
                    low = low * 16 + static_cast<char32_t>(hexValue(raw[i + k]));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 6;
                    break;
                }
            }
            appendCodePoint((unit >= 0xD800 && unit <= 0xDFFF) ? char32_t(0xFFFD) : unit);
            break;
        }
        default: // '"', '\\', '/'
            out += e;
            break;
        }
    }
    return QString::fromUtf8(out);
}

bool JsonRef::stringEquals(QLatin1StringView text) const {
    const auto& n = node();
    if (n.type != QJsonValue::String)
        return false;
    if (n.escaped)
        return toString() == text;
    return n.length == static_cast<quint32>(text.size()) &&
           std::memcmp(m_dom->source().constData() + n.offset, text.data(), n.length) == 0;
}

std::optional<JsonRef> JsonRef::member(QLatin1StringView key) const {
    ObjectReader reader(*this);
    return reader.find(key);
}

std::optional<JsonRef> ObjectReader::find(QLatin1StringView key) {
    const auto& nodes = m_object.m_dom->nodes();
    const quint32 first = m_object.m_index + 1;
    const quint32 stop = nodes[m_object.m_index].end;
    const auto scan = [&](quint32 from, quint32 to) -> std::optional<quint32> {
        for (quint32 at = from; at < to; at = nodes[at + 1].end) {
            if (JsonRef(m_object.m_dom, at).stringEquals(key))
                return at;
        }
        return std::nullopt;
    };
    std::optional<quint32> found = scan(m_cursor, stop);
    if (!found)
        found = scan(first, m_cursor);
    if (!found)
        return std::nullopt;
    m_cursor = nodes[*found + 1].end;
    return JsonRef(m_object.m_dom, *found + 1);
}

QJsonValue JsonRef::toQJsonValue() const {
    const auto& n = node();
    switch (n.type) {
    case QJsonValue::Null:
        return QJsonValue(QJsonValue::Null);
    case QJsonValue::Bool:
        return QJsonValue(toBool());
    case QJsonValue::Double:
        if (n.integral) {
            if (const auto exact = toExactInteger())
                return QJsonValue(*exact);
        }
        return QJsonValue(toDouble());
    case QJsonValue::String:
        return QJsonValue(toString());
    case QJsonValue::Array: {
        QJsonArray array;
        for (JsonRef element : *this)
            array.append(element.toQJsonValue());
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject object;
        forEachMember([&](const JsonMember& member) {
            object.insert(member.key.toString(), member.value.toQJsonValue());
        });
        return object;
    }
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

} // namespace orvane
