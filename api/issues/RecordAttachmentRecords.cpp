/*
 * Derives the request path, the store key and the hash of an AttachmentTarget from its kind and
 * id.
 */
#include "api/issues/RecordAttachmentRecords.h"

#include "api/core/Endpoint.h"

#include <QHashFunctions>

namespace orvane {

namespace {
QString prefix(AttachmentTarget::Kind kind) {
    switch (kind) {
    case AttachmentTarget::Kind::issue:
        return QStringLiteral("issues");
    case AttachmentTarget::Kind::project:
        return QStringLiteral("projects");
    case AttachmentTarget::Kind::initiative:
        return QStringLiteral("initiatives");
    }
    // Reached only by a value that is none of the enumerators; without it control would run off
    // the end.
    return {};
}
QString singular(AttachmentTarget::Kind kind) {
    switch (kind) {
    case AttachmentTarget::Kind::issue:
        return QStringLiteral("issue");
    case AttachmentTarget::Kind::project:
        return QStringLiteral("project");
    case AttachmentTarget::Kind::initiative:
        return QStringLiteral("initiative");
    }
    return {};
}
} // namespace

QString AttachmentTarget::path() const {
    return QLatin1Char('/') + prefix(kind) + QLatin1Char('/') + pathComponent(id);
}

QString AttachmentTarget::storeKey() const {
    // The id is not encoded here, so this key is unfit for a URL.
    return singular(kind) + QLatin1Char(':') + id;
}

size_t qHash(const AttachmentTarget& target, size_t seed) {
    // Covers the same two fields as operator==, so equal targets hash alike.
    return qHashMulti(seed, static_cast<int>(target.kind), target.id);
}

} // namespace orvane
