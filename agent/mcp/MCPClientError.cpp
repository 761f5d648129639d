/*
 * Builds the failures an MCP call can end in, words them for the person and tells which are
 * transient. Each factory sets a kind and just the fields that kind needs, and the reading methods
 * interpret those fields by kind. The same number field therefore holds an RPC code, an HTTP
 * status or a URL error code, and has no meaning without the kind. A new kind needs a factory, a
 * wording in message() and a decision in isTransient(), whose default is false.
 */
#include "agent/mcp/MCPClientError.h"

#include "agent/mcp/JSONRPC.h"
#include "api/core/APIError.h"

#include <QHashFunctions>

namespace orvane {

MCPClientError MCPClientError::unauthorized() {
    return MCPClientError(Kind::unauthorized);
}

MCPClientError MCPClientError::reconsentRequired() {
    return MCPClientError(Kind::reconsentRequired);
}

MCPClientError MCPClientError::forbidden(QString message) {
    MCPClientError error(Kind::forbidden);
    error.m_text = std::move(message);
    return error;
}

// Both parts may be absent. The wait is kept as nullopt, not zero, so a caller can tell "no wait
// given" from "retry at once".
MCPClientError MCPClientError::rateLimited(std::optional<double> retryAfter, std::optional<QString> message) {
    MCPClientError error(Kind::rateLimited);
    error.m_retryAfter = retryAfter;
    error.m_optionalText = std::move(message);
    return error;
}

MCPClientError MCPClientError::methodNotFound(QString method) {
    MCPClientError error(Kind::methodNotFound);
    error.m_text = std::move(method);
    return error;
}

MCPClientError MCPClientError::invalidParams(QString message) {
    MCPClientError error(Kind::invalidParams);
    error.m_text = std::move(message);
    return error;
}

MCPClientError MCPClientError::rpc(qint64 code, QString message) {
    MCPClientError error(Kind::rpc);
    error.m_number = code;
    error.m_text = std::move(message);
    return error;
}

MCPClientError MCPClientError::http(int status, QString message) {
    MCPClientError error(Kind::http);
    error.m_number = status;
    error.m_text = std::move(message);
    return error;
}

// Leaves the text empty, which makes message() describe the URL error code instead.
MCPClientError MCPClientError::transport(int urlErrorCode) {
    MCPClientError error(Kind::transport);
    error.m_number = urlErrorCode;
    return error;
}

// Shares the transport kind and the lost-connection code, so isTransient() answers true for it as
// for a dropped connection. Only the text tells them apart, and it matters before repeating a call
// that changes something.
MCPClientError MCPClientError::answerCut() {
    MCPClientError error = transport(URLError::networkConnectionLost);
    error.m_text = QStringLiteral("Orvane closed its answer before the result came; the tool may have run.");
    return error;
}

MCPClientError MCPClientError::decoding(QString message) {
    MCPClientError error(Kind::decoding);
    error.m_text = std::move(message);
    return error;
}

MCPClientError MCPClientError::tool(MCPToolFailure failure) {
    MCPClientError error(Kind::tool);
    error.m_tool = std::move(failure);
    return error;
}

MCPClientError MCPClientError::credentialsUnavailable(QString description) {
    MCPClientError error(Kind::credentialsUnavailable);
    error.m_text = std::move(description);
    return error;
}

MCPClientError MCPClientError::cancelled() {
    return MCPClientError(Kind::cancelled);
}

QString MCPClientError::message() const {
    switch (m_kind) {
    case Kind::unauthorized:
        return QStringLiteral("Orvane no longer accepts this computer's sign-in.");
    case Kind::reconsentRequired:
        return QStringLiteral("Connect this computer to Orvane again.");
    case Kind::forbidden:
    case Kind::invalidParams:
    case Kind::rpc:
        return m_text;
    case Kind::rateLimited:
        // A message that is present but empty is returned as it is; only an absent one brings the
        // stock sentence. The http and transport cases below test for empty text instead.
        return m_optionalText ? *m_optionalText : QStringLiteral("Orvane asked the agent to slow down.");
    case Kind::methodNotFound:
        return QStringLiteral("This Orvane server does not support %1 yet.").arg(m_text);
    case Kind::http:
        // With no text, a status of 502 reads "Orvane answered 502."
        return m_text.isEmpty() ? QStringLiteral("Orvane answered %1.").arg(m_number) : m_text;
    case Kind::transport:
        return m_text.isEmpty() ? URLError{urlErrorCode()}.localizedDescription() : m_text;
    case Kind::decoding:
        return QStringLiteral("Could not read Orvane's answer: ") + m_text;
    case Kind::tool:
        // The tool failure is optional in the field's type, so it is tested before use even though
        // the tool factory sets it.
        return m_tool ? m_tool->message : QString();
    case Kind::credentialsUnavailable:
        return QStringLiteral("The sign-in in the keyring could not be read: ") + m_text;
    case Kind::cancelled:
        return QStringLiteral("Cancelled.");
    }
    return {};
}

// For RPC errors only the internal error code, -32603, counts. For HTTP, 408 and everything from
// 500 up count, so 503 is transient and 404 is not. A tool failure decides for itself.
bool MCPClientError::isTransient() const {
    switch (m_kind) {
    case Kind::rateLimited:
    case Kind::transport:
    case Kind::credentialsUnavailable:
        return true;
    case Kind::rpc:
        return m_number == JSONRPCErrorCode::internalError;
    case Kind::http:
        return m_number == 408 || m_number >= 500;
    case Kind::tool:
        return m_tool && m_tool->isTransient();
    default:
        return false;
    }
}

std::optional<double> MCPClientError::retryAfter() const {
    return m_kind == Kind::rateLimited ? m_retryAfter : std::nullopt;
}

std::optional<MCPToolFailure> MCPClientError::toolFailure() const {
    return m_kind == Kind::tool ? m_tool : std::nullopt;
}

// The pointer handed out must outlive this call, so the UTF-8 bytes are kept in the object and not
// in a temporary. They are built on first use and stay valid as long as the error is neither
// changed nor destroyed.
const char* MCPClientError::what() const noexcept {
    if (m_what.isEmpty())
        m_what = message().toUtf8();
    return m_what.constData();
}

// Compares all the fields the factories fill but not the cached what() text; otherwise merely
// having called what() on one of two equal errors would make them differ.
bool operator==(const MCPClientError& a, const MCPClientError& b) {
    return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_optionalText == b.m_optionalText &&
           a.m_retryAfter == b.m_retryAfter && a.m_number == b.m_number && a.m_tool == b.m_tool;
}

// Presence is mixed in before each optional rate-limit value, so an absent wait and a wait of zero
// feed different input to the hash. The cached what() text stays out here as well, because equal
// errors must hash alike.
size_t qHash(const MCPClientError& error, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(error.kind()), error.text(), error.code());
    seed = qHash(error.rateLimitMessage().has_value(), seed);
    if (error.rateLimitMessage())
        seed = qHash(*error.rateLimitMessage(), seed);
    seed = qHash(error.retryAfter().has_value(), seed);
    if (error.retryAfter())
        seed = qHash(*error.retryAfter(), seed);
    if (const auto failure = error.toolFailure())
        seed = qHash(*failure, seed);
    return seed;
}

} // namespace orvane
