#pragma once

#include "agent/mcp/MCPClientError.h"
#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

// Where the MCP client's bearer tokens come from: the whole seam between the client and the
// agent's sign-in. Several operations of one client may ask at the same time; the source
// joins concurrent refreshes itself.
class MCPTokenSource {
public:
    virtual ~MCPTokenSource() = default;

    // The token to send after "Bearer " in the next request.
    virtual QCoro::Task<QString> accessToken(CancellationToken cancel) = 0;
    // The token to repeat a request with, after the server refused `refusedToken` (HTTP 401).
    virtual QCoro::Task<QString> refreshAccessToken(QString refusedToken, CancellationToken cancel) = 0;
};

// A token source's own failure that stands for one MCPClientError (the sign-in's error type
// derives from it next to std::exception): the client throws `clientError()` in its place.
class MCPClientErrorConvertible {
public:
    virtual ~MCPClientErrorConvertible() = default;
    virtual MCPClientError clientError() const = 0;
};

} // namespace orvane
