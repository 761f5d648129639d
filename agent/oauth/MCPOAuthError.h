#pragma once

#include "agent/mcp/MCPTokenSource.h"

#include <exception>
#include <optional>
#include <QByteArray>
#include <QString>

namespace orvane {

// A failure of the agent's sign-in. `message()` is the sentence shown to the person;
// `clientError()` is the MCP client's failure that stands for it when an MCP call fails for
// a sign-in reason.
class MCPOAuthError : public std::exception, public MCPClientErrorConvertible {
public:
    // In this order (it feeds the hash).
    enum class Kind {
        discoveryFailed,         // text
        registrationFailed,      // status, text
        registrationRateLimited, // retryAfter
        loopbackUnavailable,
        browserUnavailable,
        authorizationTimedOut,
        authorizationDenied, // error (text), description (optional)
        tokenExchangeFailed, // status, text, retryAfter
        reconsentRequired,
        registrationReset,
        notConnected,
        storage,   // text: the keyring's description
        transport, // a URL loading error code (URLError::Code)
        cancelled,
    };

    static MCPOAuthError discoveryFailed(QString detail);
    static MCPOAuthError registrationFailed(int status, QString message);
    static MCPOAuthError registrationRateLimited(std::optional<double> retryAfter);
    static MCPOAuthError loopbackUnavailable();
    static MCPOAuthError browserUnavailable();
    static MCPOAuthError authorizationTimedOut();
    static MCPOAuthError authorizationDenied(QString error, std::optional<QString> description);
    static MCPOAuthError tokenExchangeFailed(int status, QString message, std::optional<double> retryAfter);
    static MCPOAuthError reconsentRequired();
    static MCPOAuthError registrationReset();
    static MCPOAuthError notConnected();
    static MCPOAuthError storage(QString description);
    static MCPOAuthError transport(int urlErrorCode);
    static MCPOAuthError cancelled();

    Kind kind() const { return m_kind; }
    QString message() const;
    MCPClientError clientError() const override;

    const QString& text() const {
        return m_text;
    } // discoveryFailed, registrationFailed, error of
      // authorizationDenied, tokenExchangeFailed, storage
    const std::optional<QString>& description() const { return m_description; }
    std::optional<double> retryAfter() const { return m_retryAfter; }
    int status() const { return m_number; }       // registrationFailed, tokenExchangeFailed
    int urlErrorCode() const { return m_number; } // transport

    const char* what() const noexcept override;

    friend bool operator==(const MCPOAuthError& a, const MCPOAuthError& b) {
        return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_description == b.m_description &&
               a.m_retryAfter == b.m_retryAfter && a.m_number == b.m_number;
    }

private:
    explicit MCPOAuthError(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    QString m_text;
    std::optional<QString> m_description;
    std::optional<double> m_retryAfter;
    int m_number = 0;
    mutable QByteArray m_what;
};

size_t qHash(const MCPOAuthError& error, size_t seed = 0);

} // namespace orvane
