/*
 * Builds the sign-in's form, JSON and GET requests and sends them through one coroutine, perform,
 * which turns a transfer's failures into MCPOAuthError. The request helpers set headers and time
 * limits and then await perform, so a new kind of request gets the same failure handling by going
 * through it. A status such as 400 is no failure here: the caller gets the Answer and can pass its
 * body to errorMessage. The network manager pointer and the user agent are the only shared state,
 * and these methods just read them.
 */
#include "agent/oauth/OAuthHTTP.h"

#include "agent/oauth/MCPOAuthError.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneCoding.h"

#include <QJsonArray>

namespace orvane {

// The arguments come by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle once the caller moves on while the transfer is suspended.
QCoro::Task<OAuthHTTP::Answer> OAuthHTTP::postForm(QUrl url, FormFields fields,
                                                   CancellationToken cancel) const {
    HTTPRequest request;
    request.url = std::move(url);
    request.method = QByteArrayLiteral("POST");
    request.timeout = 30;
    // A time-out of 30 and a factor of 2.0 give the whole exchange 60 seconds.
    request.deadline = wholeExchangeFactor * request.timeout;
    request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    request.headers.set("Accept", "application/json");
    request.body = formEncode(fields).toUtf8();
    Answer answer = co_await perform(std::move(request), std::move(cancel));
    co_return answer;
}

HTTPRequest OAuthHTTP::jsonRequest(const QUrl& url) {
    HTTPRequest request;
    request.url = url;
    request.timeout = 20;
    request.deadline = wholeExchangeFactor * request.timeout;
    request.headers.set("Accept", "application/json");
    return request;
}

QCoro::Task<OAuthHTTP::Answer> OAuthHTTP::getJSON(QUrl url, CancellationToken cancel) const {
    HTTPRequest request = jsonRequest(url);
    Answer answer = co_await perform(std::move(request), std::move(cancel));
    co_return answer;
}

QCoro::Task<OAuthHTTP::Answer> OAuthHTTP::postJSON(QUrl url, QByteArray body,
                                                   CancellationToken cancel) const {
    HTTPRequest request;
    request.url = std::move(url);
    request.method = QByteArrayLiteral("POST");
    request.timeout = 30;
    request.deadline = wholeExchangeFactor * request.timeout;
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Accept", "application/json");
    request.body = std::move(body);
    Answer answer = co_await perform(std::move(request), std::move(cancel));
    co_return answer;
}

QCoro::Task<OAuthHTTP::Answer> OAuthHTTP::perform(HTTPRequest request, CancellationToken cancel) const {
    // Set here and not in the helpers, so that a request built by the caller carries it too.
    if (m_userAgent)
        request.headers.set("User-Agent", m_userAgent->toUtf8());
    // Checked before the transfer begins, so a token that is already cancelled sends nothing.
    if (cancel.isCancelled())
        throw MCPOAuthError::cancelled();
    HTTPOutcome outcome;
    try {
        outcome = co_await performTransfer(m_urlSession, std::move(request), cancel);
    } catch (const APIError& error) {
        // Cancellation is tested first, so a stopped sign-in is not reported as a network failure.
        // An APIError that is neither a cancellation nor a URL error goes on unchanged.
        if (error.kind() == APIError::Kind::cancelled)
            throw MCPOAuthError::cancelled();
        if (const auto urlError = error.urlError())
            throw MCPOAuthError::transport(urlError->code);
        throw;
    }
    // A transfer can also report its failure in the outcome instead of throwing, so the mapping is
    // repeated for that route.
    switch (outcome.failure) {
    case HTTPOutcome::Failure::none:
        break;
    case HTTPOutcome::Failure::cancelled:
        throw MCPOAuthError::cancelled();
    case HTTPOutcome::Failure::transport:
        if (outcome.error.code == URLError::cancelled)
            throw MCPOAuthError::cancelled();
        throw MCPOAuthError::transport(outcome.error.code);
    case HTTPOutcome::Failure::responseTooLarge:
        throw MCPOAuthError::transport(URLError::dataLengthExceedsMaximum);
    }
    if (outcome.response.status <= 0)
        throw MCPOAuthError::transport(URLError::badServerResponse);
    co_return Answer{std::move(outcome.body), std::move(outcome.response)};
}

// Pairs keep their order and repeats: "a b" with "c&d" gives a%20b=c%26d. An empty list gives an
// empty text.
QString OAuthHTTP::formEncode(const FormFields& fields) {
    QByteArray out;
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first)
            out += '&';
        first = false;
        // Keeps RFC 3986's unreserved characters; every other byte as %XX, upper case.
        out += name.toUtf8().toPercentEncoding();
        out += '=';
        out += value.toUtf8().toPercentEncoding();
    }
    return QString::fromLatin1(out);
}

// Joined by hand because a QJsonObject would sort its keys. The names go in unescaped, so they
// must not contain quotes or backslashes; the values are serialized as JSON.
QByteArray OAuthHTTP::registrationBody() {
    auto member = [](const char* name, const QJsonValue& value) {
        return QByteArray("\"") + name + "\":" + OrvaneCoding::serialize(value);
    };
    const QList<QByteArray> members{
        member("client_name", MCPOAuthConfiguration::clientName),
        member("redirect_uris", QJsonArray::fromStringList(MCPOAuthConfiguration::redirectURIs())),
        member("token_endpoint_auth_method", QStringLiteral("none")),
        member("grant_types", QJsonArray::fromStringList(
                                  {QStringLiteral("authorization_code"), QStringLiteral("refresh_token")})),
        member("response_types", QJsonArray::fromStringList({QStringLiteral("code")})),
        member("scope", MCPOAuthConfiguration::registrationScope()),
    };
    return '{' + members.join(',') + '}';
}

// The code is kept apart from the message, so callers can branch on it. {"error":"invalid_grant"}
// gives invalid_grant as both; adding an error_description changes only the message.
OAuthHTTP::ErrorAnswer OAuthHTTP::errorMessage(const QByteArray& body) {
    std::optional<JSONValue> value;
    try {
        value = OrvaneCoding::decode<JSONValue>(body);
    } catch (const DecodingError&) {
        // not JSON: the start of the body is the message
    }
    if (!value)
        return {std::nullopt, QString::fromUtf8(body.left(200))};
    auto textMember = [&](const char* key) -> std::optional<QString> {
        const auto member = value->value(QString::fromLatin1(key));
        return member ? member->stringValue() : std::nullopt;
    };
    const std::optional<QString> code = textMember("error");
    if (const auto description = textMember("error_description"))
        return {code, *description};
    if (const auto message = textMember("message"))
        return {code, *message};
    if (code)
        return {code, *code};
    return {std::nullopt, QStringLiteral("Request refused.")};
}

} // namespace orvane
