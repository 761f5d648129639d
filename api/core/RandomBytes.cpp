/*
 * Provides random bytes and the text forms made from them or from strings: unpadded Base64url, a
 * SHA-256 digest and a check for the URL-safe alphabet.
 */
#include "api/core/RandomBytes.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace orvane {

QByteArray randomBytes(qint64 count) {
    QByteArray bytes;
    if (count <= 0)
        return bytes;
    bytes.reserve(count);
    auto* source = QRandomGenerator::system();
    // One draw per byte, of which the low eight bits are kept.
    for (qint64 i = 0; i < count; ++i)
        bytes.append(static_cast<char>(source->generate64() & 0xFF));
    return bytes;
}

QString base64URLEncoded(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sha256Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Output of base64URLEncoded passes this check. A non-ASCII letter fails, since its UTF-8 bytes
// are all 0x80 or above.
bool containsNonTokenCharacter(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char raw : utf8) {
        const auto c = static_cast<unsigned char>(raw);
        const bool passes = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_';
        if (!passes)
            return true;
    }
    return false;
}

} // namespace orvane
