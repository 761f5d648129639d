#pragma once

// The one place where mail addresses and display names of recorded interactions are
// parsed, checked, cleaned and written. Addresses come out trimmed and lower-cased.

#include <optional>
#include <QString>

namespace orvane::RecordedAddress {

struct Parts {
    std::optional<QString> name;
    QString address;
    friend bool operator==(const Parts&, const Parts&) = default;
};

// 3 to 320 characters, no white space or angle brackets, exactly one "@" with text on
// both sides.
bool isValid(const QString& text);
// "Name <address>" or a bare address; nothing when the address part is not valid.
std::optional<Parts> parse(const QString& text);
// Quotes and angle brackets dropped, control characters and runs of white space made one
// space; nothing when empty or equal to the address.
std::optional<QString> cleanName(const std::optional<QString>& name, const QString& address);
// "Name <address>", or the address alone when there is no name.
QString written(const std::optional<QString>& name, const QString& address);
// The address of a "mailto:" URL (any letter case, header fields ignored, percent escapes
// decoded); nothing for another scheme, no URL or an invalid address.
std::optional<QString> address(const std::optional<QString>& url);

// What a person sees as characters (grapheme clusters).
qsizetype characterCount(const QString& text);

} // namespace orvane::RecordedAddress
