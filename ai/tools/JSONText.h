#pragma once

// Writing JSON text a character or a short run at a time. QString's append is out of line and
// costs more than the character it writes, so text written that finely goes through a pointer
// into a QString grown in steps, which is handed over once.

#include <algorithm>
#include <cstring>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

class JSONTextBuffer {
public:
    void reserve(qsizetype size) {
        if (m_end - m_at < size)
            grow(size);
    }
    void append(char16_t c) {
        if (m_at == m_end)
            grow(1);
        *m_at++ = c;
    }
    void append(QChar c) { append(c.unicode()); }
    void append(QStringView text) {
        if (text.isEmpty())
            return;
        if (m_end - m_at < text.size())
            grow(text.size());
        std::memcpy(m_at, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
        m_at += text.size();
    }
    void append(QLatin1StringView text) {
        if (m_end - m_at < text.size())
            grow(text.size());
        for (const char c : text)
            *m_at++ = char16_t(uchar(c));
    }
    JSONTextBuffer& operator+=(char16_t c) {
        append(c);
        return *this;
    }
    JSONTextBuffer& operator+=(QLatin1StringView text) {
        append(text);
        return *this;
    }
    // The text written; the buffer is empty after.
    QString take() {
        m_text.truncate(used());
        m_text.squeeze(); // the text may be kept long; shrinking it in place is cheap
        m_at = m_end = nullptr;
        return std::move(m_text);
    }

private:
    qsizetype used() const { return m_at ? m_at - reinterpret_cast<const char16_t*>(m_text.constData()) : 0; }
    void grow(qsizetype more) {
        const qsizetype size = used();
        m_text.resize(std::max(size + more, 2 * m_text.size() + 64));
        char16_t* const begin = reinterpret_cast<char16_t*>(m_text.data());
        m_at = begin + size;
        m_end = begin + m_text.size();
    }

    QString m_text; // written up to m_at; what lies beyond is not yet written
    char16_t* m_at = nullptr;
    char16_t* m_end = nullptr;
};

// Where the first character that a JSON string must escape is, or `end`. Eight at a time
// where the processor can: most texts written are long descriptions with none.
inline const char16_t* firstToEscape(const char16_t* at, const char16_t* end) {
    const auto needsEscape = [](char16_t c) { return c < 0x20 || c == u'"' || c == u'\\'; };
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i space = _mm_set1_epi16(0x20);
    while (end - at >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Signed: units from 0x8000 up also count as below a space, and are looked at one by one.
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                         _mm_cmplt_epi16(units, space));
        if (_mm_movemask_epi8(hits) != 0) {
            for (int i = 0; i < 8; ++i) {
                if (needsEscape(at[i]))
                    return at + i;
            }
        }
        at += 8;
    }
#endif
    for (; at != end; ++at) {
        if (needsEscape(*at))
            return at;
    }
    return end;
}

// The characters of a JSON string literal between its quotes, with "/" left as it is.
template <typename Out>
void appendJSONStringBody(Out& out, QStringView text) {
    if (text.isEmpty())
        return;
    // Runs that need no escape are appended whole.
    const char16_t* const end = text.utf16() + text.size();
    const char16_t* plain = text.utf16();
    for (const char16_t* at = firstToEscape(plain, end); at != end; at = firstToEscape(plain, end)) {
        out.append(QStringView(plain, at));
        plain = at + 1;
        switch (*at) {
        case '"':
            out.append(QLatin1StringView("\\\""));
            break;
        case '\\':
            out.append(QLatin1StringView("\\\\"));
            break;
        case '\n':
            out.append(QLatin1StringView("\\n"));
            break;
        case '\r':
            out.append(QLatin1StringView("\\r"));
            break;
        case '\t':
            out.append(QLatin1StringView("\\t"));
            break;
        case '\b':
            out.append(QLatin1StringView("\\b"));
            break;
        case '\f':
            out.append(QLatin1StringView("\\f"));
            break;
        default:
            out.append(QStringView(QStringLiteral("\\u%1").arg(*at, 4, 16, QLatin1Char('0'))));
        }
    }
    out.append(QStringView(plain, end));
}

// The whole literal, quotes included.
template <typename Out>
void appendJSONString(Out& out, QStringView text) {
    out.append(QChar(u'"'));
    appendJSONStringBody(out, text);
    out.append(QChar(u'"'));
}

} // namespace orvane
