// Answers of the MCP endpoint from arbitrary bytes: the body read as plain JSON and as an event
// stream, for every result the agent asks for, and the records decoded on their own. A record
// that decodes must be written and read back unchanged, and any JSON-RPC response framed as
// the server frames it (notifications and a ping before it, raw line separators inside its
// strings) must come out of the stream exactly as it went in.

#include "fuzz/FuzzCheck.h"

#include "agent/mcp/MCPEventRecords.h"
#include "agent/mcp/MCPProtocolResults.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "api/core/OrvaneCoding.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

using namespace orvane;

const HTTPResponse& answer(bool eventStream) {
    static const auto make = [](const char* type) {
        HTTPResponse response;
        response.status = 200;
        response.headers = {{"Content-Type", type}};
        return response;
    };
    static const HTTPResponse json = make("application/json");
    static const HTTPResponse stream = make("text/event-stream");
    return eventStream ? stream : json;
}

template <class R>
std::optional<R> decodedResponse(const QByteArray& body, bool eventStream, std::optional<qint64> id) {
    try {
        return OrvaneMCPClient::decodeResponse<R>(QStringLiteral("fuzz"), body, answer(eventStream), id);
    } catch (const MCPClientError&) {
        return std::nullopt;
    }
}

template <class T>
void roundTrip(const T& first) {
    QByteArray written;
    try {
        written = OrvaneCoding::encode(first);
    } catch (const EncodingError& error) {
        std::fprintf(stderr, "%s: a decoded record cannot be written: %s\n", coding::typeName<T>(),
                     error.what());
        FUZZ_CHECK(false);
    }
    try {
        T second = OrvaneCoding::decode<T>(written);
        if constexpr (std::is_same_v<T, MCPPollResult>) // not on the wire: only what was dropped
            second.unreadableEventIds = first.unreadableEventIds;
        if (!(second == first)) {
            std::fprintf(stderr, "%s reads back differently from %s\n", coding::typeName<T>(),
                         written.constData());
            FUZZ_CHECK(false);
        }
    } catch (const DecodingError& error) {
        std::fprintf(stderr, "%s: the written record does not read back: %s\n%s\n", coding::typeName<T>(),
                     error.what(), written.constData());
        FUZZ_CHECK(false);
    }
}

template <class T>
void decodeAndRoundTrip(const QByteArray& bytes) {
    try {
        roundTrip(OrvaneCoding::decode<T>(bytes));
    } catch (const DecodingError&) {
    }
}

// Every way of reading a result as the agent reads a tool's answer; each either gives a value
// or fails as a client error.
void readToolResult(const MCPCallToolResult& result) {
    result.firstText();
    result.failure(QStringLiteral("send_inquiry_message"));
    for (const auto& read : {+[](const MCPCallToolResult& r) { r.decodeFirstText<JSONValue>(); },
                             +[](const MCPCallToolResult& r) { r.jsonBlock<JSONValue>(); },
                             +[](const MCPCallToolResult& r) { r.decodeStructured<JSONValue>(); },
                             +[](const MCPCallToolResult& r) {
                                 r.decodeStructured<JSONValue>(QStringLiteral("conversation"));
                             }}) {
        try {
            read(result);
        } catch (const MCPClientError&) {
        }
    }
}

// A JSON object of the input made into our response (id 7) and sent as the server sends it.
void checkFraming(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    QJsonObject object = document.object();
    object.remove(QStringLiteral("method"));
    object.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
    object.insert(QStringLiteral("id"), 7);
    // Qt drops a byte order mark that opens a key but keeps the key where the mark sorted it, so
    // "\uFEFFid" beside "id" leaves the object holding "id" twice: not an object a server sends.
    const QStringList keys = object.keys();
    if (QSet<QString>(keys.begin(), keys.end()).size() != keys.size())
        return;
    const QByteArray response = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (QString::fromUtf8(response).toUtf8() != response)
        return; // a lone surrogate: not text a server can send
    const QByteArray log = R"({"jsonrpc":"2.0","method":"notifications/message","params":{"level":"info"}})";
    const QByteArray ping = R"({"jsonrpc":"2.0","id":"p1","method":"ping"})";
    const QByteArray other = R"({"jsonrpc":"2.0","id":6,"result":{}})";
    const QByteArray stream = "event: message\r\ndata: " + log +
                              "\r\n\r\n: keep-alive\n\nid: 2\ndata: " + ping +
                              "\n\nevent: message\rdata: " + other + "\r\rdata: " + response + "\n\n";
    const std::optional<QByteArray> payload =
        OrvaneMCPClient::jsonRPCPayload(stream, QStringLiteral("text/event-stream"), 7);
    if (payload != response) {
        std::fprintf(stderr, "the stream gave %s for %s\n", payload ? payload->constData() : "nothing",
                     response.constData());
        FUZZ_CHECK(false);
    }
    const QList<QJsonValue> pings =
        OrvaneMCPClient::serverPings(stream, QStringLiteral("text/event-stream; charset=utf-8"), 7);
    FUZZ_CHECK(pings == QList<QJsonValue>{QJsonValue(QStringLiteral("p1"))});
    // Unterminated, as a connection cut after the last event.
    FUZZ_CHECK(OrvaneMCPClient::jsonRPCPayload("data: " + response, QStringLiteral("text/event-stream"), 7) ==
               response);
}

// The stream read as it arrives, cut into pieces anywhere, finds what it finds read at once:
// the same requests of the server in the same order, and the response or not.
void watchedInPieces(const QByteArray& bytes) {
    MCPStreamWatcher whole(7);
    const QList<MCPStreamWatcher::ServerRequest> all = whole.feed(bytes);
    MCPStreamWatcher cut(7);
    QList<MCPStreamWatcher::ServerRequest> found;
    const qsizetype step = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 23;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        found += cut.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    FUZZ_CHECK(found == all);
    FUZZ_CHECK(cut.responded() == whole.responded());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzQuietQtLogs();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    for (const bool eventStream : {false, true}) {
        for (const std::optional<qint64> id : {std::optional<qint64>(), std::optional<qint64>(7)}) {
            decodedResponse<MCPInitializeResult>(bytes, eventStream, id);
            decodedResponse<MCPToolsList>(bytes, eventStream, id);
            decodedResponse<MCPEventsList>(bytes, eventStream, id);
            decodedResponse<MCPSubscription>(bytes, eventStream, id);
            decodedResponse<MCPPollResult>(bytes, eventStream, id);
            decodedResponse<JSONValue>(bytes, eventStream, id);
            if (const auto result = decodedResponse<MCPCallToolResult>(bytes, eventStream, id))
                readToolResult(*result);
        }
    }
    const QString contentType = QStringLiteral("text/event-stream");
    OrvaneMCPClient::jsonRPCPayload(bytes, contentType);
    OrvaneMCPClient::serverPings(bytes, contentType, 7);
    watchedInPieces(bytes);
    OrvaneMCPClient::rpcErrorCode(bytes);
    if (const auto seconds = parseRetryAfterHeader(QString::fromUtf8(bytes)))
        FUZZ_CHECK(*seconds >= 0);

    decodeAndRoundTrip<MCPInitializeResult>(bytes);
    decodeAndRoundTrip<MCPToolsList>(bytes);
    decodeAndRoundTrip<MCPCallToolResult>(bytes);
    decodeAndRoundTrip<MCPEventsList>(bytes);
    decodeAndRoundTrip<MCPSubscription>(bytes);
    decodeAndRoundTrip<MCPPollResult>(bytes);
    decodeAndRoundTrip<JSONRPCErrorObject>(bytes);

    checkFraming(bytes);
    return 0;
}
