/*
 * Supplies the shared null that response decoding reads for a missing member, and a hash over the
 * fields that error equality compares.
 */
#include "agent/mcp/JSONRPC.h"

#include <QHashFunctions>

namespace orvane {

JsonRef jsonNullValue() {
    static const auto document = JsonDom::parse(QByteArrayLiteral("null"));
    return JsonRef(document.get(), 0);
}

size_t qHash(const JSONRPCErrorObject& error, size_t seed) {
    seed = qHashMulti(seed, error.code, error.message, error.data.has_value());
    if (error.data)
        seed = qHash(*error.data, seed);
    return seed;
}

} // namespace orvane
