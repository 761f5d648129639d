/*
 * Checks the OpenAI-style wire layer and the think-tag filter on literal text, with no server
 * involved. The wire tests encode messages and requests to JSON, decode chunks, model lists and
 * event lines, and fold streamed tool-call fragments into whole calls. The filter tests feed text
 * in pieces, so state held between calls decides what comes out; finish() then settles what is
 * still held.
 */
#include "ai/providers/OpenAIWire.h"
#include "ai/providers/ThinkFilter.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace openai_wire {
using namespace OpenAIWire;

TEST(OpenAIWire, WritesMessagesAndRequests) {
    const Message withCalls =
        Message::assistant(std::nullopt, {ToolCall::make("1", "a", "{}"), ToolCall::make("2", "b", "{}")});
    // QJsonObject lists its keys in sorted order, so comparing the whole list also proves that
    // content is left out when the text is absent, not written as null.
    const QJsonObject written = encodeValue(withCalls).toObject();
    EXPECT_EQ(written.keys(), (QStringList{"role", "tool_calls"}));
    EXPECT_EQ(encodeValue(Message::assistant(std::nullopt, {})).toObject().keys(), QStringList{"role"});

    OpenAIWire::ChatRequest request;
    request.model = "m";
    request.messages = {Message::user("a/b")};
    const QByteArray bytes = encode(request);
    // The stream key is written although the test never sets it, while optional fields left unset
    // add no key.
    EXPECT_EQ(OrvaneCoding::parse(bytes).toObject().keys(), (QStringList{"messages", "model", "stream"}));
    EXPECT_TRUE(bytes.contains("a/b"));

    // Schema text that does not parse is replaced by the minimal object schema, so the definition
    // still carries valid JSON.
    AssistantToolDescriptor tool;
    tool.name = "t";
    tool.jsonSchema = "not json";
    EXPECT_EQ(toolDefinitions({tool})[0].function.parameters, JSONValue::makeObject({{"type", "object"}}));
    // Canonical form sorts the keys, drops the spacing and leaves the slash unescaped. Text that
    // is not JSON comes back unchanged.
    EXPECT_EQ(ToolCall::make("1", "a", R"({"b":1, "a":"x/y"})").canonicalArguments(), R"({"a":"x/y","b":1})");
    EXPECT_EQ(ToolCall::make("1", "a", "oops").canonicalArguments(), "oops");
}

TEST(OpenAIWire, ReadsErrorsModelsAndEvents) {
    // Splices a raw JSON value in as the chunk's error, so errorOf("5") decodes
    // {"choices":[],"error":5}. A string or an object is accepted, null means no error, and a bare
    // number throws.
    const auto errorOf = [](const QByteArray& error) {
        return decodeChatChunk(QByteArray(R"({"choices":[],"error":)") + error + "}").error;
    };
    EXPECT_EQ(errorOf(R"("plain")")->message, "plain");
    EXPECT_EQ(errorOf(R"({"message":"m"})")->message, "m");
    EXPECT_EQ(errorOf(R"({"code":1})")->message, "Unknown server error");
    EXPECT_EQ(errorOf(R"({"message":5})")->message, "Unknown server error");
    EXPECT_FALSE(errorOf("null"));
    EXPECT_THROW(errorOf("5"), DecodingError);

    // Ids containing "embed" in upper or lower case are filtered out, and an entry without an
    // object field still decodes.
    EXPECT_EQ(
        decodeModelsResponse(R"({"data":[{"id":"a","object":"model"},{"id":"Nomic-EMBED"},{"id":"b"}]})")
            .chatModelIds(),
        (QStringList{"a", "b"}));
    // One entry without an id fails the whole list; the good entry before it is not returned.
    EXPECT_THROW(decodeModelsResponse(R"({"data":[{"id":"a"},{"name":"b"}]})"), DecodingError);
    EXPECT_THROW(
        decodeChatResponse(
            R"({"choices":[{"message":{"role":"assistant","tool_calls":[{"id":"1","type":"function","function":{"name":"a","arguments":{}}}]}}]})"),
        DecodingError);

    // The field name is case-sensitive, so "DATA:" is ignored like a comment, and a data line with
    // a blank payload counts as no event.
    for (const QByteArray& ignored : {QByteArray(""), QByteArray("   "), QByteArray(": comment"),
                                      QByteArray("event: x"), QByteArray("id: 4"), QByteArray("retry: 10"),
                                      QByteArray("DATA: {}"), QByteArray("data:"), QByteArray("data:   ")})
        EXPECT_FALSE(parseEventLine(ignored)) << ignored.toStdString();
    EXPECT_EQ(parseEventLine("data:[DONE]")->kind, Event::Kind::done);
    EXPECT_TRUE(parseEventLine(R"(data: {"choices":[]})")->chunk.choices.isEmpty());
    // The error carries the line with its outer spaces trimmed but its "data:" prefix kept.
    try {
        parseEventLine(R"(  data: {"error":{"message":"x"}} )");
        ADD_FAILURE();
    } catch (const OpenAIWire::ParseError& error) {
        EXPECT_EQ(error.line(), R"(data: {"error":{"message":"x"}})");
    }
}

TEST(ToolCallAccumulator, FoldsFragments) {
    const auto fragment = [](std::optional<qint64> index, std::optional<QString> id,
                             std::optional<QString> name, std::optional<QString> arguments) {
        ToolCallDelta delta{index, id, std::nullopt};
        // The function part stays unset when name and arguments are both absent; an empty string
        // still counts as present.
        if (name || arguments)
            delta.function = ToolCallDelta::Function{name, arguments};
        return delta;
    };
    {
        ToolCallAccumulator a;
        // The two pieces join to {"id":"7"} plus a trailing space, which is gone from the finished
        // call.
        a.ingest({fragment(0, "c1", "get", R"({"id":)")});
        a.ingest({fragment(0, std::nullopt, std::nullopt, R"("7"} )")});
        EXPECT_EQ(a.toolCalls(), QList<ToolCall>{ToolCall::make("c1", "get", R"({"id":"7"})")});
    }
    {
        ToolCallAccumulator a;
        // Without index or id the second fragment continues the open call: "{" and "}" become
        // "{}". The absent id is filled in as call_0.
        a.ingest({fragment(std::nullopt, std::nullopt, std::nullopt, "{")});
        a.ingest({fragment(std::nullopt, std::nullopt, std::nullopt, "}")});
        EXPECT_EQ(a.toolCalls(), QList<ToolCall>{ToolCall::make("call_0", "", "{}")});
    }
    {
        ToolCallAccumulator a;
        // A new id under an index already in use starts another call, so index 0 yields both x and
        // y. The later name "c" does not replace "b", and blank arguments become "{}".
        a.ingest({fragment(0, "x", "a", ""), fragment(0, "y", "b", ""), fragment(0, std::nullopt, "c", " ")});
        EXPECT_EQ(a.toolCalls(),
                  (QList<ToolCall>{ToolCall::make("x", "a", "{}"), ToolCall::make("y", "b", "{}")}));
    }
    {
        ToolCallAccumulator a;
        // The last fragment has no index but brings a name, though empty, and here it opens a
        // third call. Made-up ids use the call's position, hence call_0 and call_2 around the real
        // id1.
        a.ingest({fragment(0, std::nullopt, "a", "{}"), fragment(1, "id1", "b", "{}"),
                  fragment(std::nullopt, std::nullopt, "", "")});
        const auto calls = a.toolCalls();
        ASSERT_EQ(calls.size(), 3);
        EXPECT_EQ(calls[0].id, "call_0");
        EXPECT_EQ(calls[2].id, "call_2");
        EXPECT_EQ(calls[2].function.name, "");
    }
}

} // namespace openai_wire

TEST(ThinkFilter, ReleasesOnlyVisibleTextAcrossFragments) {
    ThinkFilter f;
    // "<thi" could still grow into an opening tag, so it is held back and only the text before it
    // is released.
    EXPECT_EQ(f.feed("Hello <thi"), "Hello ");
    EXPECT_EQ(f.feed("nk>"), "");
    // The line break right after the closing tag is dropped together with the reasoning.
    EXPECT_EQ(f.feed("reasoning</think>\nWord"), "Word");
    EXPECT_EQ(f.finish(), "");

    ThinkFilter lt;
    EXPECT_EQ(lt.feed("a<"), "a");
    // The "b" rules out a tag, so the held "<" is released in front of it. At the end of input
    // finish() releases a held "<" in the same way.
    EXPECT_EQ(lt.feed("b"), "<b");
    EXPECT_EQ(lt.feed("<"), "");
    EXPECT_EQ(lt.finish(), "<");

    ThinkFilter inside;
    EXPECT_EQ(inside.feed("<think>xx</thi"), "");
    EXPECT_EQ(inside.feed("nk>y"), "y");
    ThinkFilter two;
    EXPECT_EQ(two.feed("a<think>1</think>b<think>2</think>c"), "abc");
    ThinkFilter open;
    // A block that never closes stays hidden, and finish() does not bring its text back.
    EXPECT_EQ(open.feed("a<think>never closed"), "a");
    EXPECT_EQ(open.finish(), "");
    ThinkFilter upper;
    EXPECT_EQ(upper.feed("<THINK>x</THINK>") + upper.finish(), "<THINK>x</THINK>");

    EXPECT_EQ(ThinkFilter::strip("  <think>r</think>\n\nWord  "), "Word");
    // strip() sees the whole text, so a partial tag at the end is ordinary text and is kept.
    EXPECT_EQ(ThinkFilter::strip("Word <thi"), "Word <thi");
    // The braces inside the reasoning are skipped, and the inner closing brace does not end the
    // nested object early.
    EXPECT_EQ(ThinkFilter::extractJSONObject("<think>{x}</think>Here: {\"a\":{\"b\":1}} ok"),
              "{\"a\":{\"b\":1}}");
    EXPECT_EQ(ThinkFilter::extractJSONObject("no braces"), "no braces");
    // A closing brace ahead of the opening one encloses nothing, so the text is returned as it
    // came.
    EXPECT_EQ(ThinkFilter::extractJSONObject("} then {"), "} then {");
}

} // namespace orvane::ORVANE_TEST_FILE
