#pragma once

#include "api/core/HTTPTransfer.h"

#include <functional>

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

// How a streamed exchange reads its answer.
struct AgentStreaming {
    // Seconds the whole exchange may take, however steadily the answer arrives; 0: no limit
    // but the request's own time-out without progress.
    double deadline = 0;
    // Each piece of the answer's body as it arrives, with the answer's status and headers (those
    // of the last answer, past redirects). Returning true ends the exchange there, as if the
    // body had ended.
    std::function<bool(const HTTPResponse& head, QByteArrayView piece)> received;
};

// performTransfer that hands the body over as it arrives and keeps an overall deadline; a
// deadline that passes fails the exchange as a time-out. The whole body is in the outcome.
QCoro::Task<HTTPOutcome> performStreamingTransfer(QNetworkAccessManager* network, HTTPRequest request,
                                                  AgentStreaming streaming, CancellationToken cancel = {});

} // namespace orvane
