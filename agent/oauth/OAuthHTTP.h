#pragma once

#include "api/core/Cancellation.h"
#include "api/core/Coding.h"
#include "api/core/HTTPTransfer.h"

#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

class QNetworkAccessManager;

namespace orvane {

// The token endpoint's answer.
struct OAuthTokenResponse {
    QString access_token;
    std::optional<QString> refresh_token;
    std::optional<QString> scope;
    std::optional<QString> token_type;
    std::optional<double> expires_in;
    friend bool operator==(const OAuthTokenResponse&, const OAuthTokenResponse&) = default;
};
ORVANE_CODING(OAuthTokenResponse, field("access_token", &OAuthTokenResponse::access_token),
              field("refresh_token", &OAuthTokenResponse::refresh_token),
              field("scope", &OAuthTokenResponse::scope),
              field("token_type", &OAuthTokenResponse::token_type),
              field("expires_in", &OAuthTokenResponse::expires_in))

// Every HTTP exchange of the agent's sign-in: discovery documents, the registration and the
// token requests. Any answer that arrives is handed back with its status; failures without
// an answer become MCPOAuthError's transport or cancelled case.
class OAuthHTTP {
public:
    using FormFields = QList<std::pair<QString, QString>>;

    struct Answer {
        QByteArray body;
        HTTPResponse response;
    };

    // A refusal's OAuth error code, if any, and the sentence to show.
    struct ErrorAnswer {
        std::optional<QString> code;
        QString message;
        friend bool operator==(const ErrorAnswer&, const ErrorAnswer&) = default;
    };

    OAuthHTTP(QNetworkAccessManager* urlSession, std::optional<QString> userAgent)
        : m_urlSession(urlSession)
        , m_userAgent(std::move(userAgent)) {}

    // Each request's time-out is how long it may go without progress; the whole exchange may
    // take this many times as long, so that a server trickling its answer does not hold it.
    static constexpr double wholeExchangeFactor = 2.0;

    QNetworkAccessManager* urlSession() const { return m_urlSession; }
    const std::optional<QString>& userAgent() const { return m_userAgent; }

    QCoro::Task<Answer> postForm(QUrl url, FormFields fields, CancellationToken cancel = {}) const;
    QCoro::Task<Answer> getJSON(QUrl url, CancellationToken cancel = {}) const;
    QCoro::Task<Answer> postJSON(QUrl url, QByteArray body, CancellationToken cancel = {}) const;
    QCoro::Task<Answer> perform(HTTPRequest request, CancellationToken cancel = {}) const;

    // The GET of a JSON document: 20 seconds, "Accept: application/json".
    static HTTPRequest jsonRequest(const QUrl& url);
    // application/x-www-form-urlencoded with RFC 3986's unreserved characters kept and every
    // other byte escaped ("%20" for a space, never "+").
    static QString formEncode(const FormFields& fields);
    // The dynamic registration's document, its six members in a fixed order.
    static QByteArray registrationBody();
    static ErrorAnswer errorMessage(const QByteArray& body);

private:
    QNetworkAccessManager* m_urlSession;
    std::optional<QString> m_userAgent;
};

} // namespace orvane
