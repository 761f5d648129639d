#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

namespace orvane {

// A downloaded attachment: its bytes (at most OrvaneClient::maxAttachmentBytes), the file
// name the answer suggested, reduced to a safe one, and the raw "Content-Type".
struct AttachmentContent {
    QByteArray data;
    std::optional<QString> filename;
    std::optional<QString> contentType;

    friend bool operator==(const AttachmentContent&, const AttachmentContent&) = default;
};

// The file name of a "Content-Disposition" value: a usable "filename*=" (UTF-8''…)
// wins at once, otherwise the last "filename=" with its surrounding quotes removed.
// Quoting is not honoured: a ";" inside quotes splits the value.
std::optional<QString> fileNameFromContentDisposition(const std::optional<QString>& header);

// A name the server suggested, made safe to use as a file name on this computer: only its
// last path component, without control characters; none when nothing usable is left
// (empty, "." or "..").
std::optional<QString> safeFileName(const std::optional<QString>& suggested);

} // namespace orvane
