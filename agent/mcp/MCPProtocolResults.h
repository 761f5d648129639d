#pragma once

// The records of the MCP endpoint's answers (initialize, tools/list, tools/call), and the
// typed reading of a tool's answer.

#include "agent/mcp/LazyJSONValue.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/mcp/MCPToolFailure.h"
#include "api/core/OrvaneCoding.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

struct MCPInitializeResult {
    struct ServerInfo {
        std::optional<QString> name;
        std::optional<QString> version;
        friend bool operator==(const ServerInfo&, const ServerInfo&) = default;
    };
    QString protocolVersion;
    std::optional<JSONValue> capabilities;
    std::optional<ServerInfo> serverInfo;
    std::optional<QString> instructions;

    // Whether the capabilities name "events" (whatever its value, null included).
    bool supportsEvents() const;

    friend bool operator==(const MCPInitializeResult&, const MCPInitializeResult&) = default;
};

struct MCPToolInfo {
    struct Annotations {
        std::optional<QString> title;
        std::optional<bool> readOnlyHint;
        std::optional<bool> destructiveHint;
        std::optional<bool> idempotentHint;
        std::optional<bool> openWorldHint;
        friend bool operator==(const Annotations&, const Annotations&) = default;
    };
    QString name;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<LazyJSONValue> inputSchema; // read on first use
    std::optional<Annotations> annotations;

    const QString& id() const { return name; }
    bool isReadOnly() const { return annotations && annotations->readOnlyHint == true; }

    friend bool operator==(const MCPToolInfo&, const MCPToolInfo&) = default;
};

// One content block of a tool's answer; members other than these are ignored.
struct MCPContent {
    QString type;
    std::optional<QString> text;
    friend bool operator==(const MCPContent&, const MCPContent&) = default;
};

struct MCPCallToolResult {
    QList<MCPContent> content; // required, may be empty
    std::optional<JSONValue> structuredContent;
    std::optional<bool> isError;

    // The text of the first block of type "text"; none when that block has no text.
    std::optional<QString> firstText() const;
    // The failure of a refused call ("isError": true) of `tool`, or none.
    std::optional<MCPToolFailure> failure(const QString& tool) const;

    // The structured content, or its member `key`, read as T.
    template <class T>
    T decodeStructured(const std::optional<QString>& key = std::nullopt) const {
        return decodeReencoded<T>(structuredValue(key));
    }
    // The first "text" block's text read as the JSON of T, as it stands.
    template <class T>
    T decodeFirstText() const {
        return decodePayload<T>(textPayload());
    }
    // The first complete ```json … ``` block of any block with text, read as T.
    template <class T>
    T jsonBlock() const {
        return decodePayload<T>(jsonBlockPayload());
    }

    template <class T>
    static T decodeReencoded(const JSONValue& value) {
        return decodePayload<T>(reencode(value));
    }
    // Throws MCPClientError's decoding case with the decoder's description (300 characters
    // at most) when the bytes do not decode as T.
    template <class T>
    static T decodePayload(const QByteArray& bytes) {
        try {
            return OrvaneCoding::decode<T>(bytes);
        } catch (const DecodingError& error) {
            throw decodingFailure(error);
        }
    }

    friend bool operator==(const MCPCallToolResult&, const MCPCallToolResult&) = default;

private:
    JSONValue structuredValue(const std::optional<QString>& key) const;
    QByteArray textPayload() const;
    QByteArray jsonBlockPayload() const;
    static QByteArray reencode(const JSONValue& value);
    static MCPClientError decodingFailure(const DecodingError& error);
};

// One page of tools/list. A tool that does not decode (a nameless one, say) is left out and
// logged rather than failing the page.
struct MCPToolsList {
    QList<MCPToolInfo> tools;
    std::optional<QString> nextCursor;
    friend bool operator==(const MCPToolsList&, const MCPToolsList&) = default;
};

ORVANE_CODING(MCPInitializeResult::ServerInfo, field("name", &MCPInitializeResult::ServerInfo::name),
              field("version", &MCPInitializeResult::ServerInfo::version))
ORVANE_CODING(MCPInitializeResult, field("protocolVersion", &MCPInitializeResult::protocolVersion),
              field("capabilities", &MCPInitializeResult::capabilities),
              field("serverInfo", &MCPInitializeResult::serverInfo),
              field("instructions", &MCPInitializeResult::instructions))
ORVANE_CODING(MCPToolInfo::Annotations, field("title", &MCPToolInfo::Annotations::title),
              field("readOnlyHint", &MCPToolInfo::Annotations::readOnlyHint),
              field("destructiveHint", &MCPToolInfo::Annotations::destructiveHint),
              field("idempotentHint", &MCPToolInfo::Annotations::idempotentHint),
              field("openWorldHint", &MCPToolInfo::Annotations::openWorldHint))
ORVANE_CODING(MCPToolInfo, field("name", &MCPToolInfo::name), field("title", &MCPToolInfo::title),
              field("description", &MCPToolInfo::description),
              field("inputSchema", &MCPToolInfo::inputSchema),
              field("annotations", &MCPToolInfo::annotations))
ORVANE_CODING(MCPContent, field("type", &MCPContent::type), field("text", &MCPContent::text))

template <>
struct JsonCodec<MCPCallToolResult> {
    static constexpr const char* name = "MCPCallToolResult";
    static MCPCallToolResult decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPCallToolResult& value);
};

template <>
struct JsonCodec<MCPToolsList> {
    static constexpr const char* name = "MCPToolsList";
    static MCPToolsList decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const MCPToolsList& value);
};

} // namespace orvane
