#pragma once

// Small text helpers of the CRM and finance tools.

#include <optional>
#include <QString>

namespace orvane::CrmText {

// The argument trimmed of white space and line breaks; nothing when empty after trimming.
inline std::optional<QString> given(const std::optional<QString>& argument) {
    if (!argument)
        return std::nullopt;
    QString text = argument->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// “name”
inline QString quoted(const QString& text) {
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

inline QString nothingToChange(const QString& name) {
    return QStringLiteral("Nothing to change on ") + name + QStringLiteral(" \u2014 it already matches.");
}

} // namespace orvane::CrmText
