/*
 * Exercises the provider and conversation for OpenAI-style servers over real HTTP, against a local
 * server that plays back queued responses. Small builders produce the bytes such a server would
 * send: stream events, tool-call fragments, whole completions and model lists. A test queues its
 * responses first, since each request takes the next one, then runs a turn and compares three
 * things: the events in the log, the requests the server received and the conversation's stored
 * history. The server and the log belong to the fixture, so a test with several turns clears the
 * log in between.
 */
#include "ai/providers/OpenAICompatibleConversation.h"
#include "ai/providers/OpenAICompatibleProvider.h"

#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>
#include <QJsonArray>

namespace orvane {

using test::EventLog;
using test::ScriptedResponse;
using test::streamOf;
using test::TestHttpServer;
using K = AssistantEvent::Kind;
using E = AssistantEvent::ErrorKind;
using Reason = ModelAvailability::UnavailableReason;

namespace {

// The answer type for structured requests. generate sends its name and schema to the server and
// decodes the reply into it, so the schema's property and the coded field must both be called
// "answer".
struct Reply {
    static constexpr const char* structuredOutputName = "Reply";
    static QString jsonSchema() { return R"({"type":"object","properties":{"answer":{"type":"string"}}})"; }
    QString answer;
};

} // namespace

ORVANE_CODING(Reply, field("answer", &Reply::answer))

namespace {

// Builds one server-sent event: a "data: " line closed by a blank line. The finish reason is left
// out unless given, since its presence tells the client that the server has ended its answer.
QByteArray event(const QJsonObject& delta, std::optional<QString> finish = std::nullopt) {
    QJsonObject choice{{"index", 0}, {"delta", delta}};
    if (finish)
        choice.insert("finish_reason", *finish);
    return "data: " + test::compact({{"id", "x"}, {"choices", QJsonArray{choice}}}) + "\n\n";
}

QByteArray content(const QString& text) {
    return event({{"content", text}});
}

// One piece of a streamed tool call. The first piece carries the id and name, later ones just more
// argument text; the index is what ties them together.
QByteArray toolFragment(int index, std::optional<QString> id, std::optional<QString> name,
                        const QString& arguments) {
    QJsonObject function{{"arguments", arguments}};
    if (name)
        function.insert("name", *name);
    QJsonObject call{{"index", index}, {"function", function}};
    if (id)
        call.insert("id", *id);
    return event({{"tool_calls", QJsonArray{call}}});
}

// The end marker is plain text and not JSON, so the client has to recognise it before parsing the
// event.
const QByteArray done = "data: [DONE]\n\n";

// A whole, unstreamed reply, as used for one-shot requests. The message is passed in so that a
// test can leave out its content.
QByteArray completion(const QJsonObject& message) {
    return test::compact(
        {{"choices", QJsonArray{QJsonObject{{"message", message}, {"finish_reason", "stop"}}}}});
}

QByteArray models(const QStringList& ids) {
    QJsonArray data;
    for (const auto& id : ids)
        data.append(QJsonObject{{"id", id}, {"object", "model"}});
    return test::compact({{"data", data}});
}

// Gives every test its own server, event log and tool recorder. Helpers build the provider or
// conversation on the real network transport, so request paths, headers and bodies are checked as
// they were sent.
class OpenAICompatibleTest : public ::testing::Test {
protected:
    LocalServerConfiguration configuration(const QString& model = "m") const {
        LocalServerConfiguration c;
        c.host = server.baseUrl();
        c.model = model;
        return c;
    }
    std::shared_ptr<OpenAICompatibleProvider> provider(const QString& model = "m") {
        return std::make_shared<OpenAICompatibleProvider>(configuration(model),
                                                          std::make_shared<NetworkOllamaTransport>());
    }
    std::shared_ptr<OpenAICompatibleConversation> open(QList<AssistantToolDescriptor> tools = {},
                                                       ConversationOptions options = {}) {
        // Here tools is the parameter, which hides the fixture's recorder of the same name. The
        // model name is passed directly, so opening a conversation needs no model list from the
        // server.
        return std::make_shared<OpenAICompatibleConversation>(
            configuration(), "m", std::make_shared<NetworkOllamaTransport>(), std::move(tools), options,
            log.sink(), "Be brief.");
    }
    void run(const std::shared_ptr<OpenAICompatibleConversation>& conversation,
             const QString& text = "Hello") {
        // Awaiting send does not wait for the answer; the turn goes on until a terminal event is
        // logged. A failed assertion here leaves this helper, not the test that called it.
        test::await(conversation->send(text));
        ASSERT_TRUE(log.waitForTerminal());
    }

    TestHttpServer server;
    EventLog log;
    test::RecordingTool tools;
};

} // namespace

TEST_F(OpenAICompatibleTest, StreamsTextAndToolCallsInFragments) {
    // The two argument pieces join to {"id": "A/1", "b": 1}. They are not valid JSON separately,
    // so they can be parsed only once the call is complete.
    server.enqueue(streamOf({content("Checking. "), toolFragment(0, "call_a", "get_issue", R"({"id":)"),
                             toolFragment(0, std::nullopt, std::nullopt, R"( "A/1", "b": 1})"),
                             event({}, "tool_calls"), done}));
    // Answers the follow-up request that carries the tool's result. The text after the end marker
    // must not reach the answer.
    server.enqueue(
        streamOf({content("It is "), content("open."), event({}, "stop"), done, content("ignored")}, 10));
    auto conversation = open({tools.descriptor("get_issue", "{\"state\":\"open\"}")});
    run(conversation);

    // The final text spans both rounds, before and after the tool call.
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Checking. It is open."));
    EXPECT_EQ(log.terminalCount(), 1);
    const auto calls = log.ofKind(K::toolCall);
    ASSERT_EQ(calls.size(), 1);
    // The joined arguments are written out again with sorted keys and no spaces, and the slash
    // stays unescaped.
    EXPECT_EQ(calls[0].argumentsJSON, R"({"b":1,"id":"A/1"})");
    EXPECT_TRUE(test::isUppercaseUuid(calls[0].callId));
    // Text that came before the call must be logged before it, or the reader would see the steps
    // out of order.
    EXPECT_EQ(log.events[log.events.indexOf(calls[0]) - 1], AssistantEvent::makeText("Checking. "));

    const auto& request = server.requests()[0];
    EXPECT_EQ(request.path(), "/v1/chat/completions");
    EXPECT_EQ(request.header("Accept"), QByteArray("text/event-stream, application/json"));
    const QJsonObject body = test::bodyOf(request);
    EXPECT_TRUE(body["stream"].toBool());
    EXPECT_FALSE(body.contains("max_tokens"));
    EXPECT_EQ(body["tools"].toArray().size(), 1);
    const QJsonArray history = test::bodyOf(server.requests()[1])["messages"].toArray();
    // The history is system, user, assistant, tool. The result goes back under the server's own id
    // "call_a", while the event carries a separate UUID; mixing them up would leave the server
    // unable to match the result.
    EXPECT_EQ(
        history[3].toObject(),
        (QJsonObject{{"role", "tool"}, {"tool_call_id", "call_a"}, {"content", "{\"state\":\"open\"}"}}));
    EXPECT_FALSE(history[2].toObject().contains("reasoning_content"));
}

TEST_F(OpenAICompatibleTest, ThinkTagsSplitAcrossChunksNeverReachTextOrHistory) {
    // Both tags are cut across chunks: "<thi" + "nk>" and "</th" + "ink>". The line break after
    // the closing tag is dropped, and the last "<" might open a tag but turns out to be text, so
    // it has to appear once the stream ends.
    server.enqueue(
        streamOf({content("<thi"), content("nk>plan the"), content(" answer</th"), content("ink>\nHi "),
                  content("there<"), event({{"reasoning_content", "hidden"}}), done}));
    auto conversation = open();
    run(conversation);
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Hi there<"));
    for (const auto& text : log.ofKind(K::text))
        EXPECT_FALSE(text.text.contains("think") || text.text.contains("plan")) << text.text.toStdString();
    // The history keeps the cleaned text too, so the hidden reasoning is not sent back on the next
    // turn.
    EXPECT_EQ(conversation->messages().last(), OpenAIWire::Message::assistant(QString("Hi there<")));
}

TEST_F(OpenAICompatibleTest, FaultsEndTheTurnWithOneClassifiedError) {
    struct Case {
        ScriptedResponse response;
        AssistantEvent expected;
    };
    // The first two share status 400, so the message decides between a missing model and a full
    // context. An empty body falls back to the status code, and a body that is not JSON is shown
    // as it came. The last three fail inside a stream that began with success, where no status can
    // help.
    const std::vector<Case> cases = {
        {ScriptedResponse::json(400, R"({"error":{"message":"Model not loaded"}})"),
         AssistantEvent::makeError(E::unavailable, R"(unavailable: serverModelMissing(model: "m"))",
                                   Reason::serverModelMissing("m"))},
        {ScriptedResponse::json(400, R"({"error":"context length exceeded"})"),
         AssistantEvent::makeError(E::context, "context window exceeded")},
        {ScriptedResponse::json(503, ""), AssistantEvent::makeError(E::generation, "HTTP 503")},
        {ScriptedResponse::json(500, "<html>gateway</html>"),
         AssistantEvent::makeError(E::generation, "<html>gateway</html>")},
        {streamOf({content("Hi"), "data: {\"error\":{\"message\":\"boom\"},\"choices\":[]}\n\n"}),
         AssistantEvent::makeError(E::generation, "boom")},
        {streamOf({content("Hi"), "data: garbage\n\n"}),
         AssistantEvent::makeError(E::generation, "The server sent an event that could not be read")},
        {streamOf({event({}, "length"), done}),
         AssistantEvent::makeError(E::generation, "The model stopped early (length).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.describe().toStdString());
        // Without this the previous case's terminal event would end the wait at once, and the old
        // error would be compared.
        log.clear();
        server.enqueue(c.response);
        auto conversation = open();
        run(conversation);
        EXPECT_EQ(log.last(), c.expected);
        EXPECT_EQ(log.terminalCount(), 1);
        EXPECT_TRUE(log.ofKind(K::done).isEmpty());
    }
}

TEST_F(OpenAICompatibleTest, ConnectionDroppedMidEventEndsWithOneError) {
    // The second event breaks off inside a string, with no closing blank line.
    ScriptedResponse dropped = streamOf({content("Hal"), "data: {\"choices\":[{\"delta\":{\"con"});
    dropped.dropAfterPieces = true;
    server.enqueue(dropped);
    run(open());
    EXPECT_EQ(log.terminalCount(), 1);
    EXPECT_TRUE(log.ofKind(K::done).isEmpty());
    // A lost connection cuts the answer the server had begun; or the cut event is read as the
    // body's last (see the transport's tests). Never a server that is not answering.
    const auto cutOff =
        AssistantEvent::makeCutOff("The model server stopped before its answer was complete. Try again.");
    const auto unreadable =
        AssistantEvent::makeError(E::generation, "The server sent an event that could not be read");
    EXPECT_TRUE(log.last() == cutOff || log.last() == unreadable) << log.last().describe().toStdString();
}

TEST_F(OpenAICompatibleTest, SlowFirstByteStillStreams) {
    ScriptedResponse slow = streamOf({content("Late."), done});
    slow.delayMs = 400;
    server.enqueue(slow);
    run(open());
    // The exact list proves that the wait itself logs nothing and that the delay is not taken for
    // a failure.
    EXPECT_EQ(log.described(), (QStringList{R"(text("Late."))", R"(done("Late."))"}));
}

// A server that leaves out "[DONE]" still ends its answer with a finish reason; a stream that
// just stops was cut off, and what came is not the answer.
TEST_F(OpenAICompatibleTest, StreamWithoutDoneMarkerFinishesOnlyWhenTheServerEndedIt) {
    // The finish reason comes in the same event as the last words, so the text must be taken
    // before the stream is treated as finished.
    server.enqueue(streamOf({content("All "), event({{"content", "good."}}, "stop")}));
    run(open());
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("All good."));

    log.clear();
    server.enqueue(streamOf({content("Half "), content("an answer")}));
    run(open());
    EXPECT_TRUE(log.ofKind(K::done).isEmpty());
    EXPECT_EQ(log.terminalCount(), 1);
    EXPECT_EQ(log.last(), AssistantEvent::makeCutOff(
                              "The model server stopped before its answer was complete. Try again."));
}

TEST_F(OpenAICompatibleTest, CancellingMidStreamEndsAsCancelledAndTheNextTurnWorks) {
    // The two seconds between pieces hold the stream open, so the cancel falls in the middle of
    // the answer.
    server.enqueue(streamOf({content("Thinking"), content(" more")}, 2000));
    auto conversation = open();
    test::await(conversation->send("Hello"));
    // Waits for the request to reach the server, then a little longer for the first piece. An
    // earlier cancel would test a turn that had not begun to stream.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 2000));
    test::spinEventLoop(std::chrono::milliseconds(50));
    test::await(conversation->cancelTurn());
    ASSERT_TRUE(log.waitForTerminal());
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::cancelled, "cancelled"));
    EXPECT_EQ(log.terminalCount(), 1);
    log.clear();
    // Uses the same conversation: a cancelled turn must leave it neither busy nor ended.
    server.enqueue(streamOf({content("Back."), done}));
    run(conversation, "again");
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Back."));
}

TEST_F(OpenAICompatibleTest, NinthToolRoundIsRefusedAndNotAppended) {
    // Each round asks for one more tool call under a new id. None sends a finish reason, so the
    // call counts on the end marker alone.
    for (int i = 0; i < 9; ++i)
        server.enqueue(streamOf({toolFragment(0, QString("c%1").arg(i), "get_issue", "{}"), done}));
    auto conversation = open({tools.descriptor("get_issue")});
    run(conversation);
    // The ninth request is still sent, because its reply is what asks for the ninth call. That
    // call is refused, so eight ran.
    EXPECT_EQ(server.requests().size(), 9);
    EXPECT_EQ(tools.calls.size(), 8);
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::budget, "tool budget exhausted"));
    // System and user make 2, and each of the eight finished rounds adds an assistant message and
    // a tool result: 2 + 16 = 18. The refused call stays out, since a call without a result would
    // leave the history unbalanced.
    EXPECT_EQ(conversation->messages().size(), 2 + 8 * 2);
}

TEST_F(OpenAICompatibleTest, ContextUsageAndRollingGuard) {
    auto conversation = open();
    const qint64 bytes = OrvaneCoding::serialize(encodeValue(conversation->messages())).size();
    // The estimate is taken from the serialized history, not from the bare text: a third of its
    // bytes, rounded up, plus 8.
    EXPECT_EQ(test::await(conversation->contextUsage("")),
              (ContextUsage{4096, 8 + (bytes + 2) / 3, ContextUsage::Measurement::estimated}));

    LocalServerConfiguration small = configuration();
    small.contextTokens = 100;
    auto tight = std::make_shared<OpenAICompatibleConversation>(
        small, "m", std::make_shared<NetworkOllamaTransport>(), QList<AssistantToolDescriptor>{},
        ConversationOptions{false, AssistantContextPolicy::rolling}, log.sink(), "Be brief.");
    run(tight);
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::context, "context window exceeded"));
    // The rolling guard ends the turn before anything is sent. No response is queued here, so a
    // request would have had nothing to receive.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OpenAICompatibleTest, AvailabilityAndModelResolution) {
    // An embedding model cannot chat, so a list holding nothing else counts as having no models.
    server.enqueue(ScriptedResponse::json(200, models({"text-embedding-nomic"})));
    EXPECT_EQ(test::await(provider("")->checkAvailability()),
              ModelAvailability::unavailable(Reason::serverHasNoModels(server.baseUrl().toString())));

    server.enqueue(ScriptedResponse::json(200, models({"a", "b"})));
    auto unset = provider("");
    // With no model configured the first one listed is taken. The second call must remember it:
    // one request came from the check above and one from here, which makes 2.
    EXPECT_EQ(test::await(unset->resolveModel()), "a");
    EXPECT_EQ(test::await(unset->resolveModel()), "a");
    EXPECT_EQ(server.requests().size(), 2);

    server.enqueue(ScriptedResponse::json(200, models({"a"})));
    auto configured = provider("M");
    EXPECT_EQ(test::await(configured->checkAvailability()),
              ModelAvailability::unavailable(Reason::serverModelMissing("M")));
    // A configured name is returned as it is, even though the server does not list it, and no
    // request is made. The count rises from 2 to 3 through checkAvailability alone.
    EXPECT_EQ(test::await(configured->resolveModel()), "M");
    EXPECT_EQ(server.requests().size(), 3);

    server.enqueue(ScriptedResponse::json(204, ""));
    const auto noContent = test::await(provider()->checkAvailability());
    // A 204 carries no model list, so it is reported like a server that did not answer.
    EXPECT_EQ(noContent.reason, Reason::serverUnreachable(server.baseUrl().toString()));

    quint16 port = 0;
    {
        // The inner scope closes this server at its end, leaving a port number where nothing is
        // listening any more.
        TestHttpServer gone;
        port = gone.port();
    }
    LocalServerConfiguration down;
    down.host = QUrl(QString("http://127.0.0.1:%1").arg(port));
    auto stopped =
        std::make_shared<OpenAICompatibleProvider>(down, std::make_shared<NetworkOllamaTransport>());
    const auto answer = test::await(stopped->checkAvailability());
    EXPECT_EQ(answer.reason, Reason::serverUnreachable(down.host.toString()));
    EXPECT_FALSE(answer.message()->contains("on-device"));
}

TEST_F(OpenAICompatibleTest, OneShotAndStructuredAnswers) {
    auto p = provider();
    // The reasoning block is removed and the rest trimmed, so "<think>x</think> Hi! " becomes
    // "Hi!".
    server.enqueue(ScriptedResponse::json(
        200, completion({{"role", "assistant"}, {"content", "<think>x</think> Hi! "}})));
    EXPECT_EQ(test::await(p->respond("i", "p", {})), "Hi!");
    EXPECT_FALSE(test::bodyOf(server.lastRequest()).contains("temperature"));

    // The JSON is found inside a sentence and a code fence; the surrounding text is dropped before
    // decoding.
    server.enqueue(ScriptedResponse::json(
        200, completion({{"role", "assistant"}, {"content", "Sure:\n```json\n{\"answer\":\"42\"}\n```"}})));
    const Reply reply = test::await(p->generate<Reply>("Be exact.", "p", {}));
    EXPECT_EQ(reply.answer, "42");
    const QJsonObject body = test::bodyOf(server.lastRequest());
    EXPECT_EQ(body["temperature"].toDouble(-1), 0.0);
    const QJsonObject format = body["response_format"].toObject();
    EXPECT_EQ(format["type"], "json_schema");
    EXPECT_EQ(format["json_schema"].toObject()["name"], "Reply");
    EXPECT_TRUE(format["json_schema"].toObject()["strict"].toBool());
    EXPECT_EQ(format["json_schema"].toObject()["schema"].toObject()["type"], "object");
    // The schema is sent twice, as response_format and in the instructions, so a server that
    // ignores the first still has it in the prompt.
    EXPECT_TRUE(body["messages"].toArray()[0].toObject()["content"].toString().startsWith(
        "Be exact.\n\nReply with only one JSON object that matches this JSON Schema, and nothing else:\n{"));

    // Valid JSON without the answer field fails in decoding and must surface as a ProviderError,
    // not as the decoder's own exception.
    server.enqueue(
        ScriptedResponse::json(200, completion({{"role", "assistant"}, {"content", "{\"other\":1}"}})));
    EXPECT_TRUE(test::awaitError<ProviderError>(p->generate<Reply>("i", "p", {}))
                    .summary()
                    .startsWith("The model's JSON did not match the schema: "));

    // A missing content key is an error, while an empty string, tested next, is a valid empty
    // answer.
    server.enqueue(
        ScriptedResponse::json(200, completion({{"role", "assistant"}, {"tool_calls", QJsonArray{}}})));
    EXPECT_EQ(test::awaitError<ProviderError>(p->respond("i", "p", {})),
              ProviderError::generation("Empty reply from the server"));
    server.enqueue(ScriptedResponse::json(200, completion({{"role", "assistant"}, {"content", ""}})));
    EXPECT_EQ(test::await(p->respond("i", "p", {})), "");
    // Success is not limited to status 200; a 201 with a body is read the same way.
    server.enqueue(ScriptedResponse::json(201, completion({{"role", "assistant"}, {"content", "ok"}})));
    EXPECT_EQ(test::await(p->respond("i", "p", {})), "ok");
}

TEST(OpenAICompatibleErrors, ClassifiesServerMessages) {
    LocalServerConfiguration named;
    named.model = "m";
    LocalServerConfiguration unnamed;
    unnamed.host = QUrl("http://localhost:1234");
    EXPECT_EQ(OpenAICompatibleProvider::classifyServerError(400, "Model not loaded", named),
              ProviderError::unavailable(Reason::serverModelMissing("m")));
    // With no model name in the settings, a 404 is taken to mean that the server has no models,
    // whatever its text says.
    EXPECT_EQ(OpenAICompatibleProvider::classifyServerError(404, "whatever", unnamed),
              ProviderError::unavailable(Reason::serverHasNoModels("http://localhost:1234")));
    // The context wording outranks the 404, or this would be reported as a model problem.
    EXPECT_EQ(OpenAICompatibleProvider::classifyServerError(404, "n_ctx too small", named),
              ProviderError::contextWindowExceeded());
    // Unrecognised messages pass through with their case unchanged, and running out of memory is
    // not mistaken for a full context.
    EXPECT_EQ(OpenAICompatibleProvider::classifyServerError(500, "Out of Memory", named),
              ProviderError::generation("Out of Memory"));
    // A stop is a cancellation, whatever the transport looks like.
    EXPECT_EQ(OpenAICompatibleProvider::providerError(
                  std::make_exception_ptr(ModelServerTransportError(URLError{URLError::cancelled})), named),
              ProviderError::cancelled());
}

} // namespace orvane
