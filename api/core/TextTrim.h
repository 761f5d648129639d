#pragma once

#include <QChar>
#include <QString>

namespace orvane {

// The text without the characters `blank` accepts at either end. Each input has its own rule
// for what is blank (line breaks often stay), so the rule is the caller's.
template <typename Blank>
QString trimmedWhere(const QString& text, Blank blank) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// A tab or any space separator (no line breaks).
inline bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The text without the spaces and tabs at either end; line breaks stay.
inline QString trimSpacesAndTabs(const QString& text) {
    return trimmedWhere(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace orvane
