#pragma once

// The JSON-RPC 2.0 framing of the MCP endpoint: one request per HTTP POST, one response per
// answer.

#include "api/core/Coding.h"

#include <optional>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace orvane {

// The error codes the client gives a meaning of their own; any other is a plain RPC error.
struct JSONRPCErrorCode {
    static constexpr qint64 methodNotFound = -32601;
    static constexpr qint64 invalidParams = -32602;
    static constexpr qint64 internalError = -32603; // transient
    static constexpr qint64 serverError = -32000;
    static constexpr qint64 accessDenied = -32002;
    static constexpr qint64 forbidden = -32024;
    static constexpr qint64 rateLimited = -32025;
};

// The "error" member of a response.
struct JSONRPCErrorObject {
    qint64 code = 0;
    QString message;
    std::optional<JSONValue> data;

    friend bool operator==(const JSONRPCErrorObject&, const JSONRPCErrorObject&) = default;
};

size_t qHash(const JSONRPCErrorObject& error, size_t seed = 0);

ORVANE_CODING(JSONRPCErrorObject, field("code", &JSONRPCErrorObject::code),
              field("message", &JSONRPCErrorObject::message), field("data", &JSONRPCErrorObject::data))

// For calls without parameters: written as {}, and reads any JSON value without looking at it.
struct EmptyParams {
    friend bool operator==(const EmptyParams&, const EmptyParams&) = default;
};

template <>
struct JsonCodec<EmptyParams> {
    static constexpr const char* name = "EmptyParams";
    static EmptyParams decode(JsonRef, const CodingPath&) { return {}; }
    static QJsonValue encode(const EmptyParams&) { return QJsonObject(); }
};

// One outgoing call. Absent params leave the "params" member out entirely.
template <class P>
struct JSONRPCRequest {
    QString jsonrpc = QStringLiteral("2.0");
    qint64 id = 0;
    QString method;
    std::optional<P> params;

    JSONRPCRequest(qint64 id, QString method, std::optional<P> params = std::nullopt)
        : id(id)
        , method(std::move(method))
        , params(std::move(params)) {}

    QJsonObject toJSON() const {
        QJsonObject object;
        object.insert(QLatin1StringView("jsonrpc"), jsonrpc);
        object.insert(QLatin1StringView("id"), id);
        object.insert(QLatin1StringView("method"), method);
        if (params)
            object.insert(QLatin1StringView("params"), encodeValue<P>(*params));
        return object;
    }
};

// A shared document holding one null, standing for a member that is missing.
JsonRef jsonNullValue();

// One incoming answer. The "jsonrpc" member and unknown members are ignored; a present,
// non-null member of the wrong shape fails the whole response.
template <class R>
struct JSONRPCResponse {
    std::optional<JSONValue> id;
    std::optional<R> result;
    std::optional<JSONRPCErrorObject> error;
};

template <class R>
struct JsonCodec<JSONRPCResponse<R>> {
    static constexpr const char* name = "JSONRPCResponse";
    static JSONRPCResponse<R> decode(JsonRef value, const CodingPath& path) {
        const JsonRef object = requireObject(value, path, name);
        JSONRPCResponse<R> response;
        response.id = decodeValue<std::optional<JSONValue>>(member(object, "id"), path.key("id"));
        response.result = decodeValue<std::optional<R>>(member(object, "result"), path.key("result"));
        response.error =
            decodeValue<std::optional<JSONRPCErrorObject>>(member(object, "error"), path.key("error"));
        return response;
    }

private:
    // The member, or a null value standing for a missing one.
    static JsonRef member(JsonRef object, const char* key) {
        return object.member(QLatin1StringView(key)).value_or(jsonNullValue());
    }
};

// The parameters of the client's own calls.
struct InitializeParams {
    struct Info {
        QString name;
        QString version;
        friend bool operator==(const Info&, const Info&) = default;
    };
    QString protocolVersion;
    QMap<QString, QString> capabilities;
    Info clientInfo;
    friend bool operator==(const InitializeParams&, const InitializeParams&) = default;
};

ORVANE_CODING(InitializeParams::Info, field("name", &InitializeParams::Info::name),
              field("version", &InitializeParams::Info::version))
ORVANE_CODING(InitializeParams, field("protocolVersion", &InitializeParams::protocolVersion),
              field("capabilities", &InitializeParams::capabilities),
              field("clientInfo", &InitializeParams::clientInfo))

struct ToolsListParams {
    QString cursor;
    friend bool operator==(const ToolsListParams&, const ToolsListParams&) = default;
};

ORVANE_CODING(ToolsListParams, field("cursor", &ToolsListParams::cursor))

// A tool call: the argument record's own encoding decides what "arguments" holds.
template <class A>
struct CallToolParams {
    QString name;
    A arguments;
};

template <class A>
struct JsonCodec<CallToolParams<A>> {
    static constexpr const char* name = "CallToolParams";
    static QJsonValue encode(const CallToolParams<A>& params) {
        QJsonObject object;
        object.insert(QLatin1StringView("name"), params.name);
        object.insert(QLatin1StringView("arguments"), encodeValue<A>(params.arguments));
        return object;
    }
};

} // namespace orvane
