/*
 * Builds the agent's sign-in failures and turns them into a sentence for the person, a failure of
 * the MCP client, or the C string that std::exception asks for. The factories fill the fields
 * their kind uses and leave the others at their defaults, so equality and the hash can run over
 * the fields without looking at the kind. One integer serves both as a status and as a URL loading
 * code, so the kind has to be checked before that number is read.
 */
#include "agent/oauth/MCPOAuthError.h"

#include "api/core/APIError.h"

#include <QHashFunctions>

namespace orvane {

MCPOAuthError MCPOAuthError::discoveryFailed(QString detail) {
    MCPOAuthError error(Kind::discoveryFailed);
    error.m_text = std::move(detail);
    return error;
}

// The status and the text go separate ways: message() shows just the text, while the status
// surfaces through clientError().
MCPOAuthError MCPOAuthError::registrationFailed(int status, QString message) {
    MCPOAuthError error(Kind::registrationFailed);
    error.m_number = status;
    error.m_text = std::move(message);
    return error;
}

MCPOAuthError MCPOAuthError::registrationRateLimited(std::optional<double> retryAfter) {
    MCPOAuthError error(Kind::registrationRateLimited);
    error.m_retryAfter = retryAfter;
    return error;
}

MCPOAuthError MCPOAuthError::loopbackUnavailable() {
    return MCPOAuthError(Kind::loopbackUnavailable);
}
MCPOAuthError MCPOAuthError::browserUnavailable() {
    return MCPOAuthError(Kind::browserUnavailable);
}
MCPOAuthError MCPOAuthError::authorizationTimedOut() {
    return MCPOAuthError(Kind::authorizationTimedOut);
}

// The code is kept even when a description is present. message() then ignores it, but it still
// counts in equality and in the hash.
MCPOAuthError MCPOAuthError::authorizationDenied(QString errorCode, std::optional<QString> description) {
    MCPOAuthError error(Kind::authorizationDenied);
    error.m_text = std::move(errorCode);
    error.m_description = std::move(description);
    return error;
}

MCPOAuthError MCPOAuthError::tokenExchangeFailed(int status, QString message,
                                                 std::optional<double> retryAfter) {
    MCPOAuthError error(Kind::tokenExchangeFailed);
    error.m_number = status;
    error.m_text = std::move(message);
    error.m_retryAfter = retryAfter;
    return error;
}

MCPOAuthError MCPOAuthError::reconsentRequired() {
    return MCPOAuthError(Kind::reconsentRequired);
}
MCPOAuthError MCPOAuthError::registrationReset() {
    return MCPOAuthError(Kind::registrationReset);
}
MCPOAuthError MCPOAuthError::notConnected() {
    return MCPOAuthError(Kind::notConnected);
}

MCPOAuthError MCPOAuthError::storage(QString description) {
    MCPOAuthError error(Kind::storage);
    error.m_text = std::move(description);
    return error;
}

MCPOAuthError MCPOAuthError::transport(int urlErrorCode) {
    MCPOAuthError error(Kind::transport);
    error.m_number = urlErrorCode;
    return error;
}

MCPOAuthError MCPOAuthError::cancelled() {
    return MCPOAuthError(Kind::cancelled);
}

QString MCPOAuthError::message() const {
    switch (m_kind) {
    case Kind::discoveryFailed:
        return QStringLiteral("Could not read the server's sign-in settings: ") + m_text;
    case Kind::registrationFailed:
        return QStringLiteral("Orvane did not register this computer: ") + m_text;
    case Kind::registrationRateLimited:
        return QStringLiteral("Orvane is limiting new agent registrations from this network. Try again "
                              "within the hour.");
    case Kind::loopbackUnavailable:
        // The range is written out by hand and has to agree with
        // MCPOAuthConfiguration::loopbackPorts().
        return QStringLiteral("Another app is using the ports Orvane needs for sign-in (49312\u201349315). "
                              "Quit it and try again.");
    case Kind::browserUnavailable:
        return QStringLiteral("The browser could not be opened for sign-in.");
    case Kind::authorizationTimedOut:
        // Spells out authorizationTimeoutSeconds, 300 / 60 = 5 minutes, so the two must change
        // together.
        return QStringLiteral("Sign-in was not finished within five minutes.");
    case Kind::authorizationDenied:
        // A description replaces the whole sentence. Without one, the code "access_denied" gives
        // "Orvane declined the connection (access_denied)."
        if (m_description)
            return *m_description;
        return QStringLiteral("Orvane declined the connection (") + m_text + QStringLiteral(").");
    case Kind::tokenExchangeFailed:
        return QStringLiteral("Orvane did not accept the sign-in: ") + m_text;
    case Kind::reconsentRequired:
        return QStringLiteral("Connect this computer to Orvane again.");
    case Kind::registrationReset:
        return QStringLiteral("Orvane no longer recognised this computer's registration, so it was cleared. "
                              "Press Connect again; forms that named this computer may need publishing "
                              "again on the web.");
    case Kind::notConnected:
        return QStringLiteral("This computer is not connected to Orvane yet.");
    case Kind::storage:
        return QStringLiteral("The sign-in could not be kept in the keyring: ") + m_text;
    case Kind::transport:
        return URLError{m_number}.localizedDescription();
    case Kind::cancelled:
        return QStringLiteral("Cancelled.");
    }
    return {};
}

MCPClientError MCPOAuthError::clientError() const {
    switch (m_kind) {
    case Kind::registrationFailed:
        return MCPClientError::http(m_number, m_text);
    case Kind::registrationRateLimited:
        return MCPClientError::rateLimited(m_retryAfter, std::nullopt);
    case Kind::tokenExchangeFailed:
        // 429 is HTTP's "Too Many Requests". With a retryAfter of 30 it becomes rateLimited(30,
        // text), whereas a 400 becomes http(400, text) and its retryAfter is dropped.
        if (m_number == 429)
            return MCPClientError::rateLimited(m_retryAfter, m_text);
        return MCPClientError::http(m_number, m_text);
    case Kind::storage:
        return MCPClientError::credentialsUnavailable(m_text);
    case Kind::transport:
        return MCPClientError::transport(m_number);
    // These three kinds become the same failure, so a caller that needs to tell them apart must
    // look at kind() before converting.
    case Kind::reconsentRequired:
    case Kind::registrationReset:
    case Kind::notConnected:
        return MCPClientError::reconsentRequired();
    case Kind::cancelled:
        return MCPClientError::cancelled();
    // No status was recorded for these kinds, so 0 stands in its place and the full sentence from
    // message() travels as the text.
    case Kind::discoveryFailed:
    case Kind::authorizationDenied:
    case Kind::loopbackUnavailable:
    case Kind::browserUnavailable:
    case Kind::authorizationTimedOut:
        return MCPClientError::http(0, message());
    }
    return MCPClientError::http(0, message());
}

// The text is built on the first call and kept in the object, because the returned pointer must
// outlive this function. It points into m_what and is good for as long as this object lives
// unchanged. The cache is left out of equality and the hash, so calling what() does not alter how
// errors compare.
const char* MCPOAuthError::what() const noexcept {
    if (m_what.isEmpty())
        m_what = message().toUtf8();
    return m_what.constData();
}

// Mixes in the same fields that operator== compares, so equal errors hash alike under one seed.
// The optionals are added just when they hold a value; status() also covers the transport code,
// since both read the same integer.
size_t qHash(const MCPOAuthError& error, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(error.kind()), error.text(), error.status());
    if (error.description())
        seed = qHashMulti(seed, *error.description());
    if (error.retryAfter())
        seed = qHashMulti(seed, *error.retryAfter());
    return seed;
}

} // namespace orvane
