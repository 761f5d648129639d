#pragma once

#include "api/core/DateWriterScope.h"
#include "api/core/OrvaneCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace orvane {

// Writes values in one canonical form, so that the same value always gives the same bytes on
// every computer: keys sorted, "/" not escaped, no whitespace, and instants as the local date
// and time in the agent's business time zone with its offset (2025-12-31T17:00:00-07:00).
class CanonicalJSONEncoder {
public:
    bool prettyPrinted = false; // indented output, for texts a person reads

    // Throws EncodingError when the value cannot be written (a number that is not finite).
    template <class T>
    QByteArray encode(const T& value) const {
        coding::DateWriterScope dates(&dateText);
        return serialize(encodeValue<T>(value));
    }

    // An instant as the canonical text writes it.
    static QString dateText(const QDateTime& instant);

private:
    QByteArray serialize(const QJsonValue& value) const;
};

struct CanonicalJSON {
    static CanonicalJSONEncoder encoder() { return {}; }

    template <class T>
    static QByteArray data(const T& value) {
        return encoder().encode(value);
    }
    // The canonical bytes as text; invalid UTF-8 becomes U+FFFD.
    template <class T>
    static QString string(const T& value) {
        return QString::fromUtf8(data(value));
    }
    // "sha256:" and the 64 lower-case hexadecimal digits of the canonical bytes' SHA-256.
    template <class T>
    static QString digest(const T& value) {
        return digestOf(data(value));
    }
    static QString digestOf(const QByteArray& canonicalBytes);
};

// The 32-byte SHA-256 of the bytes.
QByteArray sha256Digest(const QByteArray& bytes);

} // namespace orvane
