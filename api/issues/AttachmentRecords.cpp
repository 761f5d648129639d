/*
 * Holds the parts of the attachment and activity records that need more than field-by-field
 * decoding. The lookups report anything unusable as none, while an upload answer without a result
 * ends in an exception.
 */
#include "api/issues/AttachmentRecords.h"

#include "api/core/APIError.h"

namespace orvane {

std::optional<QUrl> attachmentLinkURL(const AttachmentKind& kind, const std::optional<QString>& url) {
    if (kind.kind() != AttachmentKind::link || !url)
        return std::nullopt;
    // StrictMode makes a malformed address invalid, where the default mode would try to repair it.
    const QUrl parsed(*url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isEmpty())
        return std::nullopt;
    return parsed;
}

void throwUploadWithoutResult(int status) {
    throw APIError::decoding(QStringLiteral("attachment"),
                             QStringLiteral("Upload answered ") + QString::number(status) +
                                 QStringLiteral(" without an attachment or upload"));
}

// Walks metadata, "changes", then the field's entry, and gives none as soon as a level is missing,
// is not an object or is empty.
std::optional<ActivityChange> ActivityEvent::change(const QString& fieldName) const {
    const auto changes = metadata.constFind(QStringLiteral("changes"));
    if (changes == metadata.constEnd())
        return std::nullopt;
    const auto fields = changes->objectValue();
    if (!fields || fields->isEmpty())
        return std::nullopt;
    const auto entry = fields->constFind(fieldName);
    if (entry == fields->constEnd())
        return std::nullopt;
    const auto pair = entry->objectValue();
    // The field is listed, so it counts as changed even though neither value can be read.
    if (!pair)
        return ActivityChange{};
    ActivityChange change;
    if (const auto old = pair->constFind(QStringLiteral("old")); old != pair->constEnd())
        change.oldValue = *old;
    if (const auto value = pair->constFind(QStringLiteral("new")); value != pair->constEnd())
        change.newValue = *value;
    return change;
}

// Appends to the path of the base URL and adds a slash only where one is missing: "/x" and "/x/"
// both lead to "/x/api/attachment-downloads/<token>".
QUrl DownloadTicket::url(const ServerEnvironment& environment) const {
    QUrl url = environment.baseURL;
    QString path = url.path(QUrl::FullyDecoded);
    for (const QString& segment : {QStringLiteral("api"), QStringLiteral("attachment-downloads"), token}) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += segment;
    }
    // The path was read fully decoded, so it must be set in DecodedMode: a literal "%" is then
    // encoded instead of being taken for the start of an escape.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

} // namespace orvane
