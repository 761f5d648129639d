#pragma once

#include "api/core/TextTrim.h"

#include <optional>
#include <QString>

namespace orvane {

// The two text rules of the client forms.
namespace CrmText {

// White space and line breaks removed at both ends.
inline QString trimmed(const QString& text) {
    return text.trimmed();
}

// Trimmed, and none when nothing is left.
inline std::optional<QString> optionalText(const QString& text) {
    QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

inline std::optional<QString> optionalText(const std::optional<QString>& text) {
    return text ? optionalText(*text) : std::nullopt;
}

// Only spaces and tabs removed at both ends.
inline QString trimmedHorizontally(const QString& text) {
    return trimSpacesAndTabs(text);
}

} // namespace CrmText

} // namespace orvane
