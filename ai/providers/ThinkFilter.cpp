/*
 * Cuts think spans out of text that arrives in pieces. feed switches between visible and hidden
 * text by searching m_pending for the next tag, and holds back an ending that could be the start
 * of one; finish then releases what proved to be ordinary text.
 */
#include "ai/providers/ThinkFilter.h"

#include <algorithm>

namespace orvane {

namespace {

const QString openTag = QStringLiteral("<think>");
const QString closeTag = QStringLiteral("</think>");

bool isNewline(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace

QString ThinkFilter::feed(const QString& fragment) {
    m_pending += fragment;
    QString output;
    for (;;) {
        if (!m_inside) {
            const qsizetype at = m_pending.indexOf(openTag);
            if (at < 0) {
                // Finds the longest ending that could begin an opening tag. For "Hi <thi", k falls
                // from 6 to 4, so "Hi " is released and "<thi" waits for the next fragment.
                qsizetype k = std::min<qsizetype>(m_pending.size(), openTag.size() - 1);
                while (k >= 1 && !QStringView(m_pending).last(k).startsWith(QStringView(openTag).first(k)))
                    --k;
                if (output.isEmpty() && k == 0) {
                    output = std::move(m_pending);
                    m_pending = QString();
                } else {
                    output += QStringView(m_pending).first(m_pending.size() - k);
                    m_pending = m_pending.last(k);
                }
                return output;
            }
            output += QStringView(m_pending).first(at);
            m_pending.remove(0, at + openTag.size());
            m_inside = true;
        }
        const qsizetype end = m_pending.indexOf(closeTag);
        if (end < 0) {
            // Hidden text is thrown away except for 7 characters, one less than the closing tag,
            // in case the tag is split.
            const qsizetype keep = closeTag.size() - 1;
            if (m_pending.size() > keep)
                m_pending = m_pending.last(keep);
            return output;
        }
        m_pending.remove(0, end + closeTag.size());
        m_inside = false;
        // Line breaks already buffered behind the closing tag go with the span: "</think>\n\nHi"
        // leaves "Hi".
        qsizetype drop = 0;
        while (drop < m_pending.size() && isNewline(m_pending[drop]))
            ++drop;
        m_pending.remove(0, drop);
    }
}

QString ThinkFilter::finish() {
    QString rest = m_inside ? QString() : m_pending;
    m_pending.clear();
    return rest;
}

QString ThinkFilter::strip(const QString& text) {
    ThinkFilter filter;
    QString out = filter.feed(text);
    out += filter.finish();
    return out.trimmed();
}

QString ThinkFilter::extractJSONObject(const QString& text) {
    const QString s = strip(text);
    const qsizetype first = s.indexOf(QLatin1Char('{'));
    const qsizetype last = s.lastIndexOf(QLatin1Char('}'));
    // Without a "{" followed later by a "}", the whole stripped text is returned, so the result
    // need not be JSON.
    if (first >= 0 && last > first)
        return s.mid(first, last - first + 1);
    return s;
}

} // namespace orvane
