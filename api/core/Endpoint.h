#pragma once

#include "api/core/OrvaneCoding.h"
#include "api/core/ServerEnvironment.h"
#include "api/core/WorkspacePin.h"
#include "api/core/WriteKind.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <source_location>
#include <variant>

namespace orvane {

enum class HTTPMethod { get, post, patch, put, del };

QString wireText(HTTPMethod method);
std::optional<HTTPMethod> httpMethodFromText(const QString& text);

// A name and an optional value, both unencoded; the client encodes them when it builds
// the address.
struct QueryItem {
    QString name;
    std::optional<QString> value;
    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

// Identifiers inserted into paths: every character but the RFC 3986 unreserved ones is
// percent-encoded, so "/" in an identifier becomes %2F.
QString percentEncodePathComponent(const QString& text);

// An identifier as one path segment: percent-encoded, and refused (the transport case with
// the bad-URL code, before anything is sent) when empty, since an empty segment would
// address the whole collection.
QString pathComponent(const QString& identifier);

// The complete description of one request to the service. A write is built by a factory that
// names its kind (`write`, `json`, `emptyObject`), so it carries its declaration wherever it is
// then sent from; a read by `get`.
struct Endpoint {
    // The service's URL areas and their authorisation rules.
    enum class Scope { api, signOut, handoff, handoffBearer };
    enum class Authorization { bearer, unauthenticated };

    struct JsonBody {
        QByteArray bytes;
        // The fields of the record it was written from, as its type describes them (`bodyFields`).
        const QList<FieldDescription>* fields = nullptr;
        friend bool operator==(const JsonBody&, const JsonBody&) = default;
    };
    struct RawBody {
        QByteArray bytes;
        QString contentType;
        friend bool operator==(const RawBody&, const RawBody&) = default;
    };
    struct EmptyBody {
        friend bool operator==(const EmptyBody&, const EmptyBody&) = default;
    };
    using Body = std::variant<JsonBody, RawBody, EmptyBody>;

    static constexpr double defaultTimeout = 15.0;

    HTTPMethod method = HTTPMethod::get;
    // The declared write it is: how it may be resent and read back. None on a read; a write
    // without one, or with one that declares no such method, is off the write road.
    std::optional<WriteKind> declared;
    // The function that built a write, which names its kind: one call for each kind.
    const char* builtBy = "";
    QString path; // after the scope's prefix, starting with "/", already encoded
    QList<QueryItem> query;
    Body body = EmptyBody{};
    // The fields of the record a JSON body was written from, as its type describes them; none
    // for a body of no described type.
    const QList<FieldDescription>* bodyFields = nullptr;
    std::optional<QString> idempotencyKey;
    QMap<QString, QString> headers; // extra headers, set after the standard ones
    Scope scope = Scope::api;
    double timeout = defaultTimeout; // seconds
    // A larger answer is refused on its Content-Length or cut off as it arrives.
    std::optional<qint64> maxResponseBytes;
    // The write road's turn standing where the endpoint is built, which the call does before its
    // first suspension: the request goes to that turn's workspace and is sent as its declared
    // write, whatever the client's workspace is by the time it leaves.
    std::optional<RoadTurn> turn = WorkspacePin::standing();

    // The JSON body "{}" for calls that carry no input of their own.
    static const Body& emptyObjectBody();
    template <class T>
    static Body encodedBody(const T& input) {
        return JsonBody{OrvaneCoding::encode(input), describedBody<T>()};
    }
    // The fields of a `T` body: from its coding, or as its codec written by hand describes them.
    template <class T>
    static const QList<FieldDescription>* describedBody() {
        if constexpr (CodedRecord<T>) {
            static const QList<FieldDescription> described = describeFields<T>();
            return &described;
        } else if constexpr (DescribedBody<T>) {
            static const QList<FieldDescription> described = JsonCodec<T>::describedFields();
            return &described;
        } else {
            return nullptr;
        }
    }

    static Endpoint get(QString path, QList<QueryItem> query = {});
    // The write `kind`, sent by `method` with `body`. Built in a turn of the write road, it names
    // the write that turn sends.
    static Endpoint write(WriteKind kind, HTTPMethod method, QString path, Body body = EmptyBody{},
                          std::source_location builtBy = std::source_location::current());
    static Endpoint emptyObject(WriteKind kind, HTTPMethod method, QString path,
                                std::source_location builtBy = std::source_location::current());
    // Throws EncodingError before anything is sent when the input cannot be written.
    template <class T>
    static Endpoint json(WriteKind kind, HTTPMethod method, QString path, const T& input,
                         std::optional<QString> idempotencyKey = std::nullopt,
                         std::source_location builtBy = std::source_location::current()) {
        Endpoint endpoint = write(kind, method, std::move(path), encodedBody(input), builtBy);
        endpoint.idempotencyKey = std::move(idempotencyKey);
        return endpoint;
    }

    static QString percentEncodedQuery(const QList<QueryItem>& items);

    Authorization authorization() const {
        return scope == Scope::handoff ? Authorization::unauthenticated : Authorization::bearer;
    }
    bool sendsWorkspace() const { return scope == Scope::api; }
    // The path the request log shows: the scope's prefix and the path, never the query.
    QString loggedPath() const;
};

// The request address under an environment; none when it cannot be formed or when the
// environment's address may not carry the session (see ServerEnvironment).
std::optional<QUrl> makeURL(const Endpoint& endpoint, const ServerEnvironment& environment);

QString wireText(Endpoint::Scope scope);

} // namespace orvane
