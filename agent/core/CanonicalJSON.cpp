/*
 * Turns encoded values into stable JSON bytes and hashes them. The header's encode installs
 * dateText as the date writer, encodes the value and passes the result to serialize; digest feeds
 * the compact bytes to digestOf.
 */
#include "agent/core/CanonicalJSON.h"

#include "agent/core/AgentClock.h"

#include <cstdlib>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

QString CanonicalJSONEncoder::dateText(const QDateTime& instant) {
    const QDateTime local = instant.toTimeZone(AgentClock::timeZone());
    const QDate date = local.date();
    const QTime time = local.time();
    const int offset = local.offsetFromUtc();
    // The sign is printed apart from the digits, so an offset of -25200 seconds becomes "-", 07
    // and 00.
    const int magnitude = std::abs(offset);
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year(), date.month(),
                             date.day(), time.hour(), time.minute(), time.second(), offset < 0 ? '-' : '+',
                             magnitude / 3600, (magnitude % 3600) / 60);
}

QByteArray CanonicalJSONEncoder::serialize(const QJsonValue& value) const {
    if (!prettyPrinted)
        return OrvaneCoding::serialize(value);
    // Called only for the exception it may throw; its bytes are dropped.
    OrvaneCoding::serialize(value); // the same checks (finite numbers) as the compact form
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
    // The document is built from an object or an array, so a bare string or number keeps its
    // compact form.
    return OrvaneCoding::serialize(value);
}

QString CanonicalJSON::digestOf(const QByteArray& canonicalBytes) {
    return QStringLiteral("sha256:") + QString::fromLatin1(sha256Digest(canonicalBytes).toHex());
}

QByteArray sha256Digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace orvane
