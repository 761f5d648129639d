#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// Bytes from the system's cryptographically secure source, drawn afresh on every call.
QByteArray randomBytes(qint64 count);

// Base64url without padding (RFC 4648 section 5): 32 bytes give 43 characters.
QString base64URLEncoded(const QByteArray& bytes);

// Lower-case hexadecimal SHA-256 of the text's UTF-8 bytes: 64 characters.
QString sha256Hex(const QString& text);

// True when any UTF-8 byte of `text` lies outside "A-Z a-z 0-9 - _".
bool containsNonTokenCharacter(const QString& text);

} // namespace orvane
