/*
 * Reads a platform from JSON in two steps, so a value that is no string and a string that names no
 * known platform fail with different errors.
 */
#include "api/auth/SessionRecords.h"

namespace orvane {

ClientInfo::Platform JsonCodec<ClientInfo::Platform>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, name, value);
    const auto platform = ClientInfo::platformFromRaw(value.toString());
    if (!platform)
        throw DecodingError::dataCorrupted(path,
                                           QStringLiteral("Unknown platform \"%1\".").arg(value.toString()));
    return *platform;
}

} // namespace orvane
