/*
 * Codes `SignalSummary` by hand around its shared field list, so that `sources` is required while
 * the other fields keep the handling their entries give them.
 */
#include "api/crm/CompanyRecords.h"

namespace orvane {

SignalSummary JsonCodec<SignalSummary>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    SignalSummary summary;
    decodeFields(summary, object, path);
    const auto sources = object.member(QLatin1StringView("sources"));
    if (!sources)
        throw DecodingError::keyNotFound(path, QStringLiteral("sources"));
    const CodingPath at = path.key(QLatin1StringView("sources"));
    // A null is told apart from a missing key, each with its own error; neither passes for an
    // empty list.
    if (sources->isNull())
        throw DecodingError::valueNotFound(at, QStringLiteral("Array"));
    summary.sources = coding::decodeWholeList<QString>(*sources, at);
    return summary;
}

QJsonValue JsonCodec<SignalSummary>::encode(const SignalSummary& summary) {
    QJsonObject object;
    encodeFields(summary, object);
    object.insert(QLatin1StringView("sources"), encodeValue(summary.sources));
    return object;
}

} // namespace orvane
