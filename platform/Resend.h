#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace orvane {

// Whether the network stack may send a request again by itself, as it does when a connection
// closes before the answer begins (a kept-alive connection the server had just closed, a
// connection dropped while a cancel was handled).
enum class Resend {
    // Only the methods that are safe to repeat (RFC 9110, section 9.2.2).
    byMethod,
    // Safe to repeat whatever its method: a creation the server recognises by its idempotency
    // key, a PATCH that sets fields.
    safe,
    // At most once: sent again only while none of its body has been read out to go.
    once,
};

// The methods that are safe to repeat (RFC 9110, section 9.2.2).
inline bool isIdempotentMethod(QByteArrayView method) {
    for (const char* safe : {"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "TRACE"})
        if (method == QByteArrayView(safe))
            return true;
    return false;
}

// Whether a request may go out again once some of it has: its body is kept for a second sending.
inline bool isRepeatable(QByteArrayView method, bool hasBody, Resend resend) {
    return resend == Resend::safe || (resend == Resend::byMethod && (!hasBody || isIdempotentMethod(method)));
}

} // namespace orvane
