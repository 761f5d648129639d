/*
 * Codes a list row as an issue with "labels" added at the same level.
 */
#include "api/issues/IssueRecords.h"

namespace orvane {

IssueListItem JsonCodec<IssueListItem>::decode(JsonRef value, const CodingPath& path) {
    IssueListItem item;
    // Reads the row itself, not a nested key, so the path stays unchanged.
    item.issue = decodeValue<Issue>(value, path);
    // Missing or null labels leave the list empty.
    if (const auto labels = value.member(QLatin1StringView("labels")); labels && !labels->isNull())
        item.labels = decodeValue<QList<Label>>(*labels, path.key(QLatin1StringView("labels")));
    return item;
}

QJsonValue JsonCodec<IssueListItem>::encode(const IssueListItem& item) {
    QJsonObject object = encodeValue(item.issue).toObject();
    object.insert(QLatin1StringView("labels"), encodeValue(item.labels));
    return object;
}

} // namespace orvane
