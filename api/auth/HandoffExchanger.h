#pragma once

#include "api/auth/SessionRecords.h"
#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Trades the one-time code of a browser sign-in and its PKCE verifier for a session token.
class HandoffExchanger {
public:
    virtual ~HandoffExchanger() = default;
    virtual QCoro::Task<HandoffExchangeResponse> exchange(QString code, QString codeVerifier,
                                                          CancellationToken cancel = {}) = 0;
};

} // namespace orvane
