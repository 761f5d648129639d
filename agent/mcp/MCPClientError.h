#pragma once

#include "agent/mcp/MCPToolFailure.h"

#include <exception>
#include <optional>
#include <QByteArray>
#include <QString>

namespace orvane {

// The one failure of every MCP operation. `message()` is the sentence shown to the person.
class MCPClientError : public std::exception {
public:
    // In this order (it feeds the hash).
    enum class Kind {
        unauthorized,           // the service refused the token again after a refresh
        reconsentRequired,      // the person has to connect this computer again
        forbidden,              // text
        rateLimited,            // retryAfter (seconds), message: both optional
        methodNotFound,         // text: the JSON-RPC method
        invalidParams,          // text: the server's message
        rpc,                    // code, message
        http,                   // status, message (may be empty)
        transport,              // a URL loading error code (URLError::Code)
        decoding,               // text: what was unreadable
        tool,                   // toolFailure
        credentialsUnavailable, // text: the keyring failure's description
        cancelled,
    };

    static MCPClientError unauthorized();
    static MCPClientError reconsentRequired();
    static MCPClientError forbidden(QString message);
    static MCPClientError rateLimited(std::optional<double> retryAfter, std::optional<QString> message);
    static MCPClientError methodNotFound(QString method);
    static MCPClientError invalidParams(QString message);
    static MCPClientError rpc(qint64 code, QString message);
    static MCPClientError http(int status, QString message);
    static MCPClientError transport(int urlErrorCode);
    // A transport failure after the server took the request: its answer stream ended before the
    // result, so the call may have been carried out.
    static MCPClientError answerCut();
    static MCPClientError decoding(QString message);
    static MCPClientError tool(MCPToolFailure failure);
    static MCPClientError credentialsUnavailable(QString description);
    static MCPClientError cancelled();

    Kind kind() const { return m_kind; }
    QString message() const;
    bool isTransient() const;
    // The retry time of rateLimited; none for every other case.
    std::optional<double> retryAfter() const;
    // The failure of the tool case; none for every other case.
    std::optional<MCPToolFailure> toolFailure() const;

    // The payload as the cases carry it.
    const QString& text() const { return m_text; } // forbidden … credentialsUnavailable
    const std::optional<QString>& rateLimitMessage() const { return m_optionalText; }
    qint64 code() const { return m_number; }                        // rpc: the JSON-RPC code
    int status() const { return static_cast<int>(m_number); }       // http
    int urlErrorCode() const { return static_cast<int>(m_number); } // transport

    const char* what() const noexcept override;

    friend bool operator==(const MCPClientError& a, const MCPClientError& b);

private:
    explicit MCPClientError(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    QString m_text;
    std::optional<QString> m_optionalText;
    std::optional<double> m_retryAfter;
    qint64 m_number = 0;
    std::optional<MCPToolFailure> m_tool;
    mutable QByteArray m_what;
};

size_t qHash(const MCPClientError& error, size_t seed = 0);

} // namespace orvane
