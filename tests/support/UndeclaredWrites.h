#pragma once

// Writes built by hand with no declaration, as the client's tests of its transport send them: the
// network stack then resends each by its method alone. The application's client refuses them.

#include "api/core/Endpoint.h"

namespace orvane::test {

inline Endpoint undeclaredEmptyObject(HTTPMethod method, QString path) {
    Endpoint endpoint;
    endpoint.method = method;
    endpoint.path = std::move(path);
    endpoint.body = Endpoint::emptyObjectBody();
    return endpoint;
}

template <class T>
Endpoint undeclaredJson(HTTPMethod method, QString path, const T& input,
                        std::optional<QString> idempotencyKey = std::nullopt) {
    Endpoint endpoint;
    endpoint.method = method;
    endpoint.path = std::move(path);
    endpoint.body = Endpoint::encodedBody(input);
    endpoint.idempotencyKey = std::move(idempotencyKey);
    return endpoint;
}

} // namespace orvane::test
