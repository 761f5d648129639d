#pragma once

#include "api/core/APIErrorCode.h"
#include "api/core/DecodingError.h"
#include "api/core/JSONValue.h"
#include "api/core/RecordReference.h"

#include <exception>
#include <optional>
#include <QByteArray>
#include <QMap>
#include <QString>
#include <variant>

namespace orvane {

// A transfer that got no usable answer, with the URL-loading error codes the rest of the
// client speaks (unknown -1, cancelled -999, bad URL -1000, timed out -1001 …).
struct URLError {
    enum Code : int {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        httpTooManyRedirects = -1007,
        badServerResponse = -1011,
        dataLengthExceedsMaximum = -1103,
        notConnectedToInternet = -1009,
        secureConnectionFailed = -1200,
    };

    int code = unknown;
    // The sentence shown for this failure.
    QString localizedDescription() const;

    friend bool operator==(const URLError&, const URLError&) = default;
};

enum class APIGate;

// What a non-2xx answer of the service said.
struct ServerFailure {
    qint64 status = 0;
    QString message;
    std::optional<APIErrorCode> code;
    std::optional<JSONValue> details;
    std::optional<QString> requestId;
    std::optional<double> retryAfter;
    std::optional<QString> field;
    std::optional<QMap<QString, QString>> fieldErrors;

    static inline const QString notWorkspaceMemberMessage =
        QStringLiteral("You are not a member of that workspace.");

    // The failure the client raises itself when an endpoint needs a token and none exists.
    static ServerFailure authenticationRequired();

    std::optional<QString> fieldError(const QString& key) const;
    // The input field the failure concerns: `field`, else for a 400 the first detail's path.
    std::optional<QString> fieldPath() const;
    std::optional<APIGate> gate() const;
    bool isNotWorkspaceMember() const { return message == notWorkspaceMemberMessage; }

    friend bool operator==(const ServerFailure&, const ServerFailure&) = default;
};

// The "error" member of a failed answer. Every member is read on its own; a member of the
// wrong type counts as absent.
struct APIErrorPayload {
    QString message = QStringLiteral("Internal server error");
    std::optional<APIErrorCode> code;
    std::optional<JSONValue> details;
    std::optional<QString> field;
    std::optional<QMap<QString, QString>> fieldErrors;
    std::optional<double> retryAfter;

    // Reads the body of a failed answer; none when it is not an error envelope.
    static std::optional<APIErrorPayload> fromErrorBody(const QByteArray& body);

    friend bool operator==(const APIErrorPayload&, const APIErrorPayload&) = default;
};

// Builds the failure of a non-2xx answer from its status, body and headers.
ServerFailure makeServerFailure(qint64 status, const QByteArray& body,
                                const std::optional<QString>& requestId,
                                std::optional<double> headerRetryAfter);

// Every failure of a service call.
class APIError : public std::exception {
public:
    enum class Kind { transport, server, decoding, cancelled };

    static APIError transport(URLError error);
    static APIError server(ServerFailure failure);
    static APIError decoding(QString path, QString debugDescription);
    static APIError fromDecodingError(const DecodingError& error);
    static APIError cancelled();

    Kind kind() const { return m_kind; }
    // The sentence shown to the person.
    QString message() const;
    const char* what() const noexcept override { return m_what.constData(); }

    std::optional<URLError> urlError() const;
    const ServerFailure* serverFailure() const { return std::get_if<ServerFailure>(&m_payload); }
    std::optional<qint64> status() const;
    const QString& decodingPath() const { return m_decodingPath; }
    const QString& decodingDescription() const { return m_decodingDescription; }
    // For an answer that did not decode: the record it named, read by its id and name alone.
    const std::optional<RecordReference>& answeredRecord() const { return m_answeredRecord; }
    APIError& setAnsweredRecord(std::optional<RecordReference> record) {
        m_answeredRecord = std::move(record);
        return *this;
    }

    bool isCancelled() const { return m_kind == Kind::cancelled; }
    bool isUnauthorized() const { return status() == 401; }
    bool isNotFound() const { return status() == 404; }
    bool isConflict() const { return status() == 409; }
    bool isRateLimited() const { return status() == 429; }
    bool isStagingAccessDenied() const;
    // A request that may have reached the service although no answer came back (the line
    // dropped or the wait ran out once it was sent): whether the service acted is unknown.
    bool isLostInTransit() const;

private:
    APIError(Kind kind, std::variant<std::monostate, URLError, ServerFailure> payload);

    Kind m_kind;
    std::variant<std::monostate, URLError, ServerFailure> m_payload;
    QString m_decodingPath;
    QString m_decodingDescription;
    std::optional<RecordReference> m_answeredRecord;
    QByteArray m_what;
};

} // namespace orvane
