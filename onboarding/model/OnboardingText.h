#pragma once

// Text rules shared by the sign-up flow: what counts as surrounding white space, and
// counting and cutting by the characters a person sees (grapheme clusters).

#include <optional>
#include <QString>

namespace orvane {

// Without leading and trailing space separators, tabs to carriage returns, next-line and the
// line and paragraph separators.
QString trimmedText(const QString& text);
// The trimmed text, or none when nothing is left.
std::optional<QString> trimmedOrNil(const QString& text);

qsizetype graphemeCount(const QString& text);
// The first `count` characters as a person sees them.
QString graphemePrefix(const QString& text, qsizetype count);

} // namespace orvane
