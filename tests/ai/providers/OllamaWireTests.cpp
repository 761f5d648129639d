/*
 * Checks the settings and the line format for talking to an Ollama server, using plain values and
 * no network. Settings make a round trip through OrvaneCoding, raw lines go through parseLine into
 * chunks, and a ChatRequest is encoded and parsed again so that its keys can be inspected. Much of
 * it turns on which keys may be absent, which are required, and what is written for an unset
 * value.
 */
#include "ai/providers/OllamaConfiguration.h"
#include "ai/providers/OllamaWire.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace ollama_wire {
using namespace OllamaWire;

TEST(OllamaConfiguration, DefaultsMatchingAndJson) {
    const OllamaConfiguration c;
    EXPECT_EQ(c.host, QUrl("http://localhost:11434"));
    EXPECT_EQ(c.model, "qwen3:4b-instruct-2507-q4_K_M");
    EXPECT_EQ(c.keepAlive, "10m");
    EXPECT_EQ(c.contextTokens, 16384);
    EXPECT_FALSE(c.think);
    EXPECT_EQ(c.requestTimeout, 300);
    EXPECT_TRUE(c.fallbackModels.isEmpty());
    EXPECT_FALSE(c.apiKey);

    EXPECT_TRUE(c.matches("qwen3:4b-instruct-2507-q4_K_M"));
    EXPECT_FALSE(c.matches("qwen3:4b-instruct-2507-q4_K_M-extra"));
    // A name matches when it equals the configured one or continues it with a colon. So "qwen3"
    // accepts "qwen3:8b", while "qwen3-coder:8b" and "qwen3.5:8b" share the prefix but go on with
    // another character. Case counts too.
    EXPECT_TRUE(c.matches("qwen3:4b-instruct-2507-q4_K_M:more"));
    OllamaConfiguration bare;
    bare.model = "qwen3";
    EXPECT_TRUE(bare.matches("qwen3:8b"));
    EXPECT_FALSE(bare.matches("qwen3-coder:8b"));
    EXPECT_FALSE(bare.matches("qwen3.5:8b"));
    EXPECT_FALSE(bare.matches("Qwen3:8b"));

    const QByteArray json = OrvaneCoding::encode(c);
    EXPECT_FALSE(json.contains("think"));
    EXPECT_FALSE(json.contains("apiKey"));
    EXPECT_EQ(OrvaneCoding::decode<OllamaConfiguration>(json), c);
    QJsonObject missing = OrvaneCoding::parse(json).toObject();
    // An empty list is still written and must be there when read, unlike think and apiKey, whose
    // absence above decodes back to the defaults.
    missing.remove("fallbackModels");
    EXPECT_THROW(OrvaneCoding::decode<OllamaConfiguration>(OrvaneCoding::serialize(missing)), DecodingError);
}

TEST(OllamaWire, ParsesLinesStrictly) {
    for (const QByteArray& blank : {QByteArray("   "), QByteArray(""), QByteArray("\r")})
        EXPECT_FALSE(parseLine(blank));
    const auto chunk = parseLine("  {\"done\":true,\"done_reason\":\"stop\"}\r");
    ASSERT_TRUE(chunk);
    EXPECT_TRUE(chunk->done);
    EXPECT_FALSE(chunk->message);
    EXPECT_EQ(chunk->done_reason, "stop");

    const auto withError = parseLine(R"({"error":"x","done":false})");
    EXPECT_EQ(withError->error, "x");
    // In order: done is missing, the message has no content, done is a string, the JSON is cut
    // short, and the tool call has no function. The error has to carry the raw line unchanged.
    for (const QByteArray& bad :
         {QByteArray(R"({"error":"x"})"), QByteArray(R"({"message":{"role":"assistant"},"done":false})"),
          QByteArray(R"({"done":"yes"})"), QByteArray("{"),
          QByteArray(
              R"({"message":{"role":"assistant","content":"","tool_calls":[{"x":1}]},"done":false})")}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            parseLine(bad);
            ADD_FAILURE() << "expected a parse error";
        } catch (const ParseError& error) {
            EXPECT_EQ(error.line(), QString::fromUtf8(bad));
        }
    }

    const auto tools = parseLine(
        R"({"message":{"role":"assistant","content":"","tool_calls":[{"function":{"name":"a","arguments":"{\"x\":1}"},"id":"z"}]},"done":false})");
    ASSERT_EQ(tools->toolCalls().size(), 1);
    // Arguments that arrive as a JSON string stay a string, so their text keeps outer quotes and
    // escaped inner ones.
    EXPECT_EQ(argumentsText(tools->toolCalls()[0].function.arguments), R"("{\"x\":1}")");
}

TEST(OllamaWire, WritesRequestsWithoutAbsentKeys) {
    ChatRequest request;
    request.model = "m";
    request.keep_alive = "10m";
    request.options.num_ctx = 2048;
    request.messages = {Message::user("a/b"), Message::tool("get", "r")};
    QJsonObject written = OrvaneCoding::parse(encode(request)).toObject();
    EXPECT_FALSE(written.contains("think"));
    EXPECT_FALSE(written.contains("format"));
    EXPECT_FALSE(written.contains("tools"));
    EXPECT_TRUE(encode(request).contains("a/b"));
    EXPECT_EQ(written["messages"].toArray()[1].toObject(),
              (QJsonObject{{"role", "tool"}, {"content", "r"}, {"tool_name", "get"}}));
    // Unset and false are different on the wire: unset leaves the key out, false writes it.
    // Likewise an empty tool list is written as [].
    request.think = false;
    request.tools = QList<ToolDefinition>{};
    written = OrvaneCoding::parse(encode(request)).toObject();
    EXPECT_EQ(written["think"], false);
    EXPECT_EQ(written["tools"], QJsonArray());

    EXPECT_EQ(argumentsText(schema(R"({"z":1,"a":"x/y"})")), R"({"a":"x/y","z":1})");
    // Empty or unparsable schema text falls back to a bare object schema.
    EXPECT_EQ(schema(""), JSONValue::makeObject({{"type", "object"}}));
    EXPECT_EQ(schema("nope"), JSONValue::makeObject({{"type", "object"}}));
}

} // namespace ollama_wire

} // namespace orvane::ORVANE_TEST_FILE
