/*
 * Raises the decoding error for a text outside an enumeration's listed cases; JsonCodec's decode
 * relies on it never returning.
 */
#include "agent/flooring/WireEnum.h"

namespace orvane {

void throwUnknownWireText(const CodingPath& path, const char* typeName, const QString& text) {
    throw DecodingError::dataCorrupted(path,
                                       QStringLiteral("Cannot initialize %1 from invalid String value %2")
                                           .arg(QString::fromLatin1(typeName), text));
}

} // namespace orvane
