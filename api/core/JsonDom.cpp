/*
 * Reads JSON bytes strictly in one recursive pass into a flat array of nodes, and turns those
 * nodes into numbers, texts and Qt values on request. JsonDom::parse takes over the source and
 * lets JsonParser fill the array; string and number nodes hold offsets into that source, and a
 * container's descendants follow it directly, up to its end index. JsonRef names a node by
 * document and index and decodes from the source at each call, so the source must stay as it was
 * parsed. ObjectReader finds members in the same array and remembers where its last hit ended.
 * Input that is refused leaves as a DecodingError, and the accessors rely on the checks the parser
 * has already made.
 */
#include "api/core/JsonDom.h"

#include "api/core/DecodingError.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

namespace {

// Bounds the recursion through value(), object() and array(), and so the stack. The outermost
// container is at depth 0, so 512 nested containers are read and the 513th is refused; a scalar
// inside the innermost one is still accepted.
constexpr int kMaxDepth = 512;

[[noreturn]] void invalid() {
    throw DecodingError::dataCorrupted(CodingPath(), QStringLiteral("The given data was not valid JSON."));
}

[[noreturn]] void invalidUtf8(qsizetype at) {
    throw DecodingError::dataCorrupted(
        CodingPath(), QStringLiteral("The given data was not valid JSON: invalid UTF-8 at byte %1.").arg(at));
}

// The text has already been scanned as a JSON number, so it is pure ASCII and reading it as
// Latin-1 is exact. The message shows 40 characters at most, as a number may be as long as the
// document.
[[noreturn]] void numberOutOfRange(std::string_view text) {
    constexpr size_t shown = 40;
    QString number = QString::fromLatin1(text.data(), static_cast<qsizetype>(std::min(text.size(), shown)));
    if (text.size() > shown)
        number += QStringLiteral("…");
    throw DecodingError::dataCorrupted(
        CodingPath(), QStringLiteral("Parsed JSON number <%1> does not fit in Double.").arg(number));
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

// The length of the well-formed UTF-8 sequence of two to four bytes at `s`, or 0 when it is
// cut short, overlong, a surrogate or past U+10FFFF.
int utf8SequenceLength(const unsigned char* s, qsizetype available) {
    // Tests the index before the byte, and the calls are joined by &&, so a sequence cut off by
    // the end of the input is not read past. The narrower ranges passed for E0, ED, F0 and F4
    // exclude overlong forms, surrogates and code points past U+10FFFF: E0 80 80 fails because its
    // second byte is below A0.
    const auto follows = [&](qsizetype i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < available && s[i] >= low && s[i] <= high;
    };
    const unsigned char c = s[0];
    if (c >= 0xC2 && c <= 0xDF)
        return follows(1) ? 2 : 0;
    if (c == 0xE0)
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (c == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (c == 0xF0)
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (c == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    // Stray continuation bytes, C0, C1 and everything from F5 up end here, as none of them can
    // start a sequence.
    return 0;
}

// Expects a code point that is no surrogate and at most U+10FFFF, which unescape sees to. U+20AC
// takes the third branch: 0x20AC >> 12 is 2 and gives E2, the middle six bits give 82 and the last
// six give AC.
void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// All four digits must have been checked before, since the -1 of a bad one would be mixed into the
// result. "0041" runs through 0, 0, 4 and 4 * 16 + 1, which is 0x41.
char32_t hexUnit(const char* digits) {
    char32_t unit = 0;
    for (int k = 0; k < 4; ++k)
        unit = unit * 16 + static_cast<char32_t>(hexValue(digits[k]));
    return unit;
}

// The UTF-8 text of a string's source that holds escapes (already checked by the parser). A
// lone surrogate becomes U+FFFD.
QByteArray unescape(const char* raw, quint32 length) {
    QByteArray out;
    out.reserve(length);
    for (quint32 i = 0; i < length; ++i) {
        const char c = raw[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // There is always a byte after the backslash, because the parser does not let a string end
        // in the middle of an escape.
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
            const char32_t unit = hexUnit(raw + i + 1);
            i += 4;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 6 < length && raw[i + 1] == '\\' &&
                raw[i + 2] == 'u') {
                const char32_t low = hexUnit(raw + i + 3);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 6;
                    break;
                }
            }
            // A high surrogate without a matching low one also comes here. Only its own escape has
            // been consumed, so whatever follows is read afresh by the loop.
            appendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? char32_t(0xFFFD) : unit);
            break;
        }
        default: // '"', '\\', '/'
            out += e;
            break;
        }
    }
    return out;
}

// Well-formed UTF-8 to text. QString::fromUtf8 drops a byte order mark at the start, which in
// a JSON string is a character like any other.
QString textFromUtf8(const char* data, qsizetype size) {
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        return decoder.decode(QByteArrayView(data, size));
    }
    return QString::fromUtf8(data, size);
}

// True when the number text (valid JSON) is too large in magnitude for a double, false when it
// is too small and rounds to zero. Only asked for numbers that do not convert.
bool overflows(std::string_view text) {
    // Works out the decimal magnitude without converting: "1e400" has magnitude 1 and exponent
    // 400, and 401 is above zero, so it is too large; "0.001e-400" has magnitude -2, and -402
    // means it is too small. Numbers that do not convert lie so far from 1 that the sign of the
    // sum settles it.
    size_t i = text[0] == '-' ? 1 : 0;
    qint64 magnitude = 0; // the power of ten just above the number
    bool significant = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (significant || text[i] != '0') {
            significant = true;
            ++magnitude;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (significant)
                continue;
            // Each zero between the point and the first significant digit lowers the magnitude by
            // one; digits after that one do not change it.
            if (text[i] == '0')
                --magnitude;
            else
                significant = true;
        }
    }
    if (!significant)
        return false;
    qint64 exponent = 0;
    bool negative = false;
    if (i < text.size()) { // e or E
        ++i;
        if (text[i] == '+' || text[i] == '-')
            negative = text[i++] == '-';
        // The exponent stops growing at 2^40, so a very long row of exponent digits cannot
        // overflow. The cap still outweighs the magnitude, which is limited by a source of less
        // than 2^32 bytes, so the sign of the sum is unaffected.
        for (; i < text.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (text[i] - '0'), qint64(1) << 40);
    }
    return magnitude + (negative ? -exponent : exponent) > 0;
}

// The first byte from `at` that is not a plain string byte (printable ASCII but the quote and
// the backslash), or `size`; sixteen or eight bytes at a time, as most of a document's text is
// such runs.
qsizetype plainRunEnd(const char* data, qsizetype at, qsizetype size) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (size - at >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        // Compared as signed bytes, both control characters and bytes from 0x80 are below a space.
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
                         _mm_cmplt_epi8(chunk, space));
        // The mask holds one bit per byte with the first byte lowest, so the count of trailing
        // zeros is the offset of the first special byte in the chunk.
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special)))
            return at + std::countr_zero(mask);
        at += 16;
    }
#endif
    // Needs the first byte in memory to be the lowest of the word, since the lowest flag is taken
    // as the first match. On other machines the byte loop below does this work.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr quint64 ones = 0x0101010101010101ull;
        constexpr quint64 highs = 0x8080808080808080ull;
        // Subtracting one from each byte sets the top bit of a zero byte, and ~word drops bytes
        // whose top bit was already set. XOR with a repeated character turns its matches into zero
        // bytes, so the same test finds quotes and backslashes.
        const auto hasZeroByte = [](quint64 word) { return (word - ones) & ~word & highs; };
        while (size - at >= 8) {
            quint64 word;
            std::memcpy(&word, data + at, 8);
            // Each test flags its lowest matching byte exactly (a borrow only runs upwards),
            // so the lowest flag is the first special byte.
            const quint64 special = hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\')) |
                                    ((word - ones * 0x20) & ~word & highs) | (word & highs);
            // A flag is the top bit of its byte: a match in byte 2 sets bit 23, and 23 / 8 is 2.
            if (special)
                return at + std::countr_zero(special) / 8;
            at += 8;
        }
    }
    // Handles the last few bytes, fewer than a full word or chunk, so that nothing beyond the
    // input is loaded.
    for (; at < size; ++at) {
        const auto c = static_cast<unsigned char>(data[at]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            return at;
    }
    return at;
}

} // namespace

// Strict RFC 8259 reader producing the flat node array.
class JsonParser {
public:
    // Takes the source pointer and size once, so the document must already hold its bytes and must
    // not change them while the parser runs.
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
        // A document is exactly one value: for "1 2" the reader stops at the 2 and refuses the
        // text.
        if (m_at != m_size)
            invalid();
    }

private:
    void skipSpace() {
        while (m_at < m_size) {
            const char c = m_data[m_at];
            // Only the four JSON space characters are skipped. Any other byte stops the loop and
            // is left for the caller to accept or refuse.
            if (static_cast<unsigned char>(c) > ' ' || (c != ' ' && c != '\n' && c != '\r' && c != '\t'))
                return;
            ++m_at;
        }
    }

    // A container's node goes in before its members, while its count, text span and end are still
    // unknown. Callers keep the index rather than a reference, because growing the array may move
    // the nodes.
    [[gnu::always_inline]] quint32 push(QJsonValue::Type type) {
        const auto index = static_cast<quint32>(m_dom.m_nodes.size());
        m_dom.m_nodes.emplace_back().type = type;
        return index;
    }

    // A value without members, written in one go.
    quint32 leaf(JsonDom::Node node) {
        const auto index = static_cast<quint32>(m_dom.m_nodes.size());
        node.end = index + 1;
        m_dom.m_nodes.push_back(node);
        return index;
    }

    // A container's text, from its opening bracket through its closing one.
    void span(quint32 index, qsizetype open) {
        // Correct only once the closing bracket has been consumed, as the length is taken up to
        // the current position.
        m_dom.m_nodes[index].offset = static_cast<quint32>(open);
        m_dom.m_nodes[index].length = static_cast<quint32>(m_at - open);
    }

    // The end is one past the last descendant, which lets readers step over a whole subtree at
    // once. For [1,[2,3],4] the nodes are outer 0, 1 at 1, inner 2, its elements at 3 and 4, and 4
    // at 5; the inner end is 5 and the outer end is 6.
    void finish(quint32 index) { m_dom.m_nodes[index].end = static_cast<quint32>(m_dom.m_nodes.size()); }

    void literal(const char* word, QJsonValue::Type type, bool truth) {
        const qsizetype length = static_cast<qsizetype>(std::strlen(word));
        // The length test comes first so that the comparison stays inside the input. Letters
        // directly after the word, as in "truex", are not noticed here but by the caller, which
        // finds neither a separator nor the end.
        if (m_size - m_at < length || std::memcmp(m_data + m_at, word, static_cast<size_t>(length)) != 0)
            invalid();
        m_at += length;
        JsonDom::Node node;
        node.type = type;
        node.truth = truth;
        leaf(node);
    }

    // Expects leading space to be skipped already; depth is the number of containers around the
    // value.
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
            // Anything that starts no other value is tried as a number and refused there. That is
            // also how "[1,]" fails: after the comma the closing bracket arrives here.
            number();
            return;
        }
    }

    void object(int depth) {
        if (depth >= kMaxDepth)
            invalid();
        const quint32 index = push(QJsonValue::Object);
        // m_keys is one stack shared by all open objects. This object's keys start at firstKey,
        // and nested objects push above them and cut back to their own start before returning.
        const size_t firstKey = m_keys.size();
        const qsizetype open = m_at;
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
                // The key is a leaf and the value comes next, so the value's node is always the
                // key's index plus one. ObjectReader::find depends on this.
                m_keys.push_back(string());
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
            // Repeated members stay in the array but are left out of the count: {"a":1,"a":2}
            // gives 2 - 1 = 1.
            count -= shadowRepeatedKeys(firstKey);
            m_keys.resize(firstKey);
        }
        // Looked up by index again, since reading the members may have moved the array.
        m_dom.m_nodes[index].count = count;
        span(index, open);
        finish(index);
    }

    void array(int depth) {
        if (depth >= kMaxDepth)
            invalid();
        const quint32 index = push(QJsonValue::Array);
        const qsizetype open = m_at;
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
        span(index, open);
        finish(index);
    }

    // Checks the text and stores where it lies, without its quotes; escapes are decoded later,
    // when the text is asked for. Gives the index of the new node, which object() needs for its
    // keys.
    quint32 string() {
        ++m_at; // opening quote
        const qsizetype start = m_at;
        bool escaped = false;
        bool ascii = true;
        for (;;) {
            m_at = plainRunEnd(m_data, m_at, m_size);
            if (m_at >= m_size)
                invalid();
            const auto c = static_cast<unsigned char>(m_data[m_at]);
            if (c == '"')
                break;
            if (c < 0x20)
                invalid();
            if (c >= 0x80) {
                ascii = false;
                const int length =
                    utf8SequenceLength(reinterpret_cast<const unsigned char*>(m_data) + m_at, m_size - m_at);
                if (length == 0)
                    invalidUtf8(m_at);
                m_at += length;
                continue;
            }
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
                    // The position is on the u, so the u and its four digits need five bytes.
                    if (m_size - m_at < 5)
                        invalid();
                    for (int i = 1; i <= 4; ++i) {
                        if (hexValue(m_data[m_at + i]) < 0)
                            invalid();
                    }
                    // Moves to the last digit; the step at the end of the loop then passes it, as
                    // it does for one-letter escapes.
                    m_at += 4;
                    break;
                default:
                    invalid();
                }
            }
            ++m_at;
        }
        JsonDom::Node node;
        node.type = QJsonValue::String;
        node.escaped = escaped;
        node.ascii = ascii;
        node.offset = static_cast<quint32>(start);
        node.length = static_cast<quint32>(m_at - start);
        ++m_at; // closing quote
        return leaf(node);
    }

    // Marks every key of the object from m_keys[first] on that a later member repeats, so
    // that readers see only the last copy; gives the number marked.
    quint32 shadowRepeatedKeys(size_t first) {
        const size_t last = m_keys.size();
        quint32 shadowed = 0;
        if (last - first < 2)
            return 0;
        // Expects m_keys to end with this object's own keys, so it must run after the last member
        // and before the stack is cut back.
        const auto& nodes = m_dom.m_nodes;
        const auto anyEscaped = [&] {
            for (size_t i = first; i < last; ++i) {
                if (nodes[m_keys[i]].escaped)
                    return true;
            }
            return false;
        };
        // A record's handful of keys, none escaped: compared pair by pair in the source.
        if (last - first <= 32 && !anyEscaped()) {
            for (size_t i = first; i < last; ++i) {
                const auto& x = nodes[m_keys[i]];
                for (size_t j = i + 1; j < last; ++j) {
                    const auto& y = nodes[m_keys[j]];
                    if (x.length == y.length &&
                        std::memcmp(m_data + x.offset, m_data + y.offset, x.length) == 0) {
                        m_dom.m_nodes[m_keys[i]].shadowed = true;
                        ++shadowed;
                        // One later copy is enough, and stopping keeps a key from being counted
                        // twice. With three equal keys the first two are each marked once and the
                        // third stays visible.
                        break;
                    }
                }
            }
            return shadowed;
        }
        // Large objects (maps keyed by identifiers) and escaped keys: one pass from the end with
        // a set of the keys' texts.
        std::deque<QByteArray> decoded; // stays in place as it grows
        // Holds views, not copies: plain keys point into the source and unescaped ones into the
        // deque, so both must outlive the set's use.
        QSet<QByteArrayView> seen;
        seen.reserve(static_cast<qsizetype>(last - first));
        // The condition compares before it decrements, so i runs from last - 1 down to first.
        // Going backwards, the first copy met is the last in the text, and the earlier ones are
        // marked.
        for (size_t i = last; i-- > first;) {
            auto& node = m_dom.m_nodes[m_keys[i]];
            QByteArrayView text(m_data + node.offset, node.length);
            if (node.escaped) {
                decoded.push_back(unescape(m_data + node.offset, node.length));
                text = decoded.back();
            }
            if (seen.contains(text)) {
                node.shadowed = true;
                ++shadowed;
            } else {
                seen.insert(text);
            }
        }
        return shadowed;
    }

    void number() {
        const qsizetype start = m_at;
        bool integral = true;
        if (m_at < m_size && m_data[m_at] == '-')
            ++m_at;
        if (m_at >= m_size)
            invalid();
        const qsizetype integerStart = m_at;
        // A leading zero ends the integer part. In "01" the 1 is left over, and the caller refuses
        // it.
        if (m_data[m_at] == '0') {
            ++m_at;
        } else if (m_data[m_at] >= '1' && m_data[m_at] <= '9') {
            while (m_at < m_size && m_data[m_at] >= '0' && m_data[m_at] <= '9')
                ++m_at;
        } else {
            invalid();
        }
        // Without an exponent only a number of 309 integer digits or more can be too large.
        bool mayOverflow = m_at - integerStart > 308;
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
            mayOverflow = true;
            ++m_at;
            if (m_at < m_size && (m_data[m_at] == '+' || m_data[m_at] == '-'))
                ++m_at;
            const qsizetype digits = m_at;
            while (m_at < m_size && m_data[m_at] >= '0' && m_data[m_at] <= '9')
                ++m_at;
            if (m_at == digits)
                invalid();
        }
        if (mayOverflow) {
            double number = 0;
            const auto [end, error] = std::from_chars(m_data + start, m_data + m_at, number);
            const std::string_view text(m_data + start, static_cast<size_t>(m_at - start));
            if (error == std::errc::result_out_of_range && overflows(text))
                numberOutOfRange(text);
        }
        JsonDom::Node node;
        node.type = QJsonValue::Double;
        node.integral = integral;
        node.offset = static_cast<quint32>(start);
        node.length = static_cast<quint32>(m_at - start);
        leaf(node);
    }

    JsonDom& m_dom;
    const char* m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
    std::vector<quint32> m_keys; // the key nodes of the objects being read, innermost last
};

std::shared_ptr<const JsonDom> JsonDom::parse(QByteArray bytes) {
    auto dom = std::make_shared<JsonDom>();
    // Offsets, lengths and node indexes are 32 bits wide, so a source too long for them is refused
    // before any node is written.
    if (bytes.size() >= std::numeric_limits<quint32>::max())
        invalid();
    // The source must be in place before the parser is built, because the parser points straight
    // into it.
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
    // The result is not set in this case, so the zero is made here and keeps the number's sign.
    if (error == std::errc::result_out_of_range) // too small: the parser refused numbers too large
        return *first == '-' ? -0.0 : 0.0;
    return number;
}

std::optional<qint64> JsonRef::toExactInteger() const {
    const auto& n = node();
    if (n.type != QJsonValue::Double)
        return std::nullopt;
    // Integer text is converted directly, without passing through a double: 9007199254740993 keeps
    // its last digit, where a double would give 9007199254740992.
    if (n.integral) {
        const char* first = m_dom->source().constData() + n.offset;
        qint64 exact = 0;
        const auto [end, error] = std::from_chars(first, first + n.length, exact);
        if (error == std::errc() && end == first + n.length)
            return exact;
    }
    // Reached by texts with a fraction or an exponent and by integers beyond 64 bits. 1e3 gives
    // 1000 and 1.5 gives nothing.
    const double number = toDouble();
    constexpr double twoTo63 = 9223372036854775808.0;
    // Converting a double outside the range of qint64 is undefined, so the bound is tested before
    // the cast. 9223372036854775808 equals the bound and gives nothing; -2^63 is returned only
    // when written as a plain integer, which is handled above.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= twoTo63)
        return std::nullopt;
    return static_cast<qint64>(number);
}

QString JsonRef::toString() const {
    const auto& n = node();
    const char* raw = m_dom->source().constData() + n.offset;
    if (!n.escaped)
        return textFromUtf8(raw, n.length);
    const QByteArray text = unescape(raw, n.length);
    return textFromUtf8(text.constData(), text.size());
}

std::optional<QLatin1StringView> JsonRef::plainAscii() const {
    const auto& n = node();
    if (n.type != QJsonValue::String || n.escaped || !n.ascii)
        return std::nullopt;
    // The view points into the document's source and is valid only while the document lives.
    return QLatin1StringView(m_dom->source().constData() + n.offset, static_cast<qsizetype>(n.length));
}

bool JsonRef::stringEquals(QLatin1StringView text) const {
    const auto& n = node();
    if (n.type != QJsonValue::String)
        return false;
    // An escaped source can spell the same text in other bytes, so it is decoded before it is
    // compared.
    if (n.escaped)
        return toString() == text;
    // Compares without building a string. This is exact for ASCII text, whose Latin-1 and UTF-8
    // bytes agree.
    return n.length == static_cast<quint32>(text.size()) &&
           std::memcmp(m_dom->source().constData() + n.offset, text.data(), n.length) == 0;
}

std::optional<JsonRef> JsonRef::member(QLatin1StringView key) const {
    // The reader lasts for one lookup, so its cursor is lost. To fetch several members, keeping
    // one ObjectReader avoids starting over each time.
    ObjectReader reader(*this);
    return reader.find(key);
}

std::optional<JsonRef> ObjectReader::find(QLatin1StringView key) {
    const auto& nodes = m_object.m_dom->nodes();
    const quint32 first = m_object.m_index + 1;
    const quint32 stop = nodes[m_object.m_index].end;
    const auto scan = [&](quint32 from, quint32 to) -> std::optional<quint32> {
        // Steps from key to key: at is a key, at + 1 its value, and the value's end is the next
        // key, however deep the value is. This holds only inside an object, where keys and values
        // alternate.
        for (quint32 at = from; at < to; at = nodes[at + 1].end) {
            if (!nodes[at].shadowed && JsonRef(m_object.m_dom, at).stringEquals(key))
                return at;
        }
        return std::nullopt;
    };
    // Searches from the cursor to the end and then from the first key to the cursor. Asking in
    // document order finds each member at once, and any other order gives the same result at a
    // higher cost. A missing key costs a full round and leaves the cursor where it was.
    std::optional<quint32> found = scan(m_cursor, stop);
    if (!found)
        found = scan(first, m_cursor);
    if (!found)
        return std::nullopt;
    m_cursor = nodes[*found + 1].end;
    return JsonRef(m_object.m_dom, *found + 1);
}

namespace {

// Qt's value with every number a float, built member by member.
QJsonValue builtFloatValue(JsonRef value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return QJsonValue(value.toBool());
    case QJsonValue::Double:
        return QJsonValue(value.toDouble());
    case QJsonValue::String:
        // Plain ASCII needs no decoding, so the source bytes are handed to Qt as they are.
        if (const auto ascii = value.plainAscii())
            return QJsonValue(*ascii);
        return QJsonValue(value.toString());
    case QJsonValue::Array: {
        QJsonArray elements;
        for (JsonRef element : value)
            elements.append(builtFloatValue(element));
        return elements;
    }
    case QJsonValue::Object: {
        QJsonObject members;
        value.forEachMember([&](const JsonMember& member) {
            if (const auto ascii = member.key.plainAscii())
                members.insert(*ascii, builtFloatValue(member.value));
            else
                members.insert(member.key.toString(), builtFloatValue(member.value));
        });
        return members;
    }
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

// Whether a string's source (its escapes checked by the parser) escapes a surrogate.
bool hasSurrogateEscape(const char* raw, quint32 length) {
    for (quint32 i = 0; i < length; ++i) {
        if (raw[i] != '\\')
            continue;
        if (raw[i + 1] != 'u') {
            ++i;
            continue;
        }
        const char32_t unit = hexUnit(raw + i + 2);
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return true;
        // With the loop's own step this passes the whole six-byte escape.
        i += 5;
    }
    return false;
}

// The digits before a number's point (or its end). From 2^53 on, whole floats are not all
// integers Qt writes as such: Qt's reader keeps a whole float that fits 64 bits as an integer
// and writes all its digits, while a float written by Qt comes out in its shortest form.
int wholeDigits(const char* raw, quint32 length) {
    // The sign is not counted: "-123.5" gives 3.
    quint32 at = raw[0] == '-' ? 1 : 0;
    const quint32 first = at;
    while (at < length && raw[at] >= '0' && raw[at] <= '9')
        ++at;
    return int(at - first);
}

} // namespace

QJsonValue JsonRef::toFloatQJsonValue() const {
    const auto& nodes = m_dom->nodes();
    const auto& n = nodes[m_index];
    if (n.type != QJsonValue::Object && n.type != QJsonValue::Array)
        return builtFloatValue(*this);
    // Qt's reader builds its containers in one go, far faster than member by member. It is
    // given the container's own text, with ".0" after each whole number so that every number
    // reads as a float. Texts it reads differently are built member by member: a raw U+FEFF
    // opening a string (Qt drops it), an escaped surrogate, a number with an exponent or a
    // long fraction (Qt's rounding of the tiniest numbers is not the reader's), and one of 16
    // or more whole digits (see wholeDigits).
    const char* source = m_dom->source().constData();
    qsizetype wholeNumbers = 0;
    // The nodes are flat, so one loop sees every descendant at any depth, keys included.
    for (quint32 at = m_index + 1; at < n.end; ++at) {
        const auto& node = nodes[at];
        if (node.type == QJsonValue::String) {
            const char* raw = source + node.offset;
            if (node.length >= 3 && std::memcmp(raw, "\xEF\xBB\xBF", 3) == 0)
                return builtFloatValue(*this);
            if (node.escaped && hasSurrogateEscape(raw, node.length))
                return builtFloatValue(*this);
        } else if (node.type == QJsonValue::Double) {
            // 2^53 is 9007199254740992, which has 16 digits, so whole parts of up to 15 digits
            // stay below it.
            if (wholeDigits(source + node.offset, node.length) >= 16)
                return builtFloatValue(*this);
            if (node.integral) {
                ++wholeNumbers;
            } else if (node.length > 40 || std::memchr(source + node.offset, 'e', node.length) ||
                       std::memchr(source + node.offset, 'E', node.length)) {
                return builtFloatValue(*this);
            }
        }
    }
    QByteArray text;
    if (wholeNumbers == 0) {
        // Borrows the source without copying it; the document keeps those bytes alive throughout
        // the call.
        text = QByteArray::fromRawData(source + n.offset, n.length);
    } else {
        // Two extra bytes for each whole number: {"a":1,"b":2.5} has 15 bytes and becomes
        // {"a":1.0,"b":2.5} with 17.
        text.resize(n.length + 2 * wholeNumbers);
        char* out = text.data();
        // The source offset of the first byte not yet copied. Nodes stand in text order, so it
        // only moves forward.
        quint32 copied = n.offset;
        for (quint32 at = m_index + 1; at < n.end; ++at) {
            const auto& node = nodes[at];
            // Must pick the same nodes as the counting loop above, or the text would not fit the
            // buffer sized from that count.
            if (node.type != QJsonValue::Double || !node.integral)
                continue;
            const quint32 numberEnd = node.offset + node.length;
            std::memcpy(out, source + copied, numberEnd - copied);
            out += numberEnd - copied;
            *out++ = '.';
            *out++ = '0';
            copied = numberEnd;
        }
        // Copies what follows the last whole number, at least the closing bracket.
        std::memcpy(out, source + copied, n.offset + n.length - copied);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // If Qt's reader refuses the text, the value is still built from the nodes, which are already
    // known to be valid.
    if (error.error != QJsonParseError::NoError)
        return builtFloatValue(*this);
    if (document.isObject())
        return document.object();
    return document.array();
}

QJsonValue JsonRef::toQJsonValue() const {
    const auto& n = node();
    switch (n.type) {
    case QJsonValue::Null:
        return QJsonValue(QJsonValue::Null);
    case QJsonValue::Bool:
        return QJsonValue(toBool());
    case QJsonValue::Double:
        // Unlike toFloatQJsonValue, this keeps an integer as a 64-bit integer. One too large for
        // that becomes a float, and 1.0 stays a float because its text has a point.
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
