#pragma once

#include "api/core/HTTPTransfer.h"

class QNetworkAccessManager;

namespace orvane {

// The agent's own network access, apart from the app's: made once on first use and kept for
// the life of the process. Nothing is kept or written to disk: no cookies (none sent, none
// accepted), no cache; a request without a network fails at once rather than waiting.
QNetworkAccessManager* agentURLSession();

// Seconds a request of the agent may go without progress, unless it sets its own.
inline constexpr double agentRequestTimeout = 45.0;

// A request to `url` with the agent's time-out; send it with performTransfer on
// agentURLSession() (or the session the component was given).
HTTPRequest agentRequest(const QUrl& url, const QByteArray& method = QByteArrayLiteral("GET"));

} // namespace orvane
