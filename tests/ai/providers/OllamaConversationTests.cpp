/*
 * Runs turns of an Ollama conversation over HTTP against a scripted local server and checks the
 * events it emits, the requests it sends and the history it keeps. A test queues one reply for
 * each model request it expects, in order, because a tool round or a follow-up makes the
 * conversation ask again within the same turn. Sending returns while the turn is still running, so
 * the tests wait for a terminal event before they read the log. The server and the log are shared
 * by all conversations of a test and are cleared where a later step needs a fresh start. The last
 * test checks only token arithmetic.
 */
#include "ai/providers/OllamaConversation.h"
#include "ai/providers/OllamaProvider.h"

#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>
#include <QJsonArray>

namespace orvane::ORVANE_TEST_FILE {

using test::EventLog;
using test::ScriptedResponse;
using test::streamOf;
using test::TestHttpServer;
using K = AssistantEvent::Kind;
using E = AssistantEvent::ErrorKind;
using Reason = ModelAvailability::UnavailableReason;

namespace {

// The newline is part of the chunk, since the conversation reads the body line by line. The value
// done false says that more is to come.
QByteArray textLine(const QString& content) {
    return test::compact({{"model", "m"},
                          {"message", QJsonObject{{"role", "assistant"}, {"content", content}}},
                          {"done", false}}) +
           "\n";
}

// Text and a call can share one chunk, which lets a test check that the text is kept when the same
// message also asks for a tool.
QByteArray toolLine(const QString& name, const QJsonObject& arguments, const QString& content = "") {
    const QJsonArray calls{QJsonObject{{"function", QJsonObject{{"name", name}, {"arguments", arguments}}}}};
    return test::compact(
               {{"message", QJsonObject{{"role", "assistant"}, {"content", content}, {"tool_calls", calls}}},
                {"done", false}}) +
           "\n";
}

// A value that is not given leaves its key out, which is different from sending null. The two
// counts are the server's own token figures, and by default the reply has none.
QByteArray doneLine(std::optional<QString> reason = QString("stop"), std::optional<int> prompt = std::nullopt,
                    std::optional<int> eval = std::nullopt) {
    QJsonObject object{{"done", true}};
    if (reason)
        object.insert("done_reason", *reason);
    if (prompt)
        object.insert("prompt_eval_count", *prompt);
    if (eval)
        object.insert("eval_count", *eval);
    return test::compact(object) + "\n";
}

class OllamaConversationTest : public ::testing::Test {
protected:
    std::shared_ptr<OllamaConversation> open(QList<AssistantToolDescriptor> tools = {},
                                             ConversationOptions options = {}) {
        OllamaConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = "qwen3:8b";
        configuration.think = false;
        return std::make_shared<OllamaConversation>(configuration, std::make_shared<NetworkOllamaTransport>(),
                                                    std::move(tools), options, log.sink(), "Be brief.");
    }
    // Must return void, because ASSERT_TRUE leaves the function with a plain return. It leaves
    // only this helper, so after a timeout the calling test still runs its own checks.
    void run(const std::shared_ptr<OllamaConversation>& conversation, const QString& text = "Hello") {
        test::await(conversation->send(text));
        ASSERT_TRUE(log.waitForTerminal());
    }

    TestHttpServer server;
    EventLog log;
    test::RecordingTool tools;
};

} // namespace

TEST_F(OllamaConversationTest, StreamsTextRunsToolsAndFinishesWithTheWholeTurn) {
    // The first reply ends in a tool call, so the conversation runs the tool and asks again. The
    // second reply is the answer to that second request.
    server.enqueue(
        streamOf({textLine("Let me look. "), toolLine("get_issue", {{"id", "A/1"}, {"b", 2}}), doneLine()}));
    server.enqueue(streamOf({textLine("It is "), textLine("open."), doneLine("stop", 500, 40)}, 10));
    auto conversation = open({tools.descriptor("get_issue", R"({"state":"open"})")});
    run(conversation, "Is A/1 open?");

    ASSERT_EQ(log.terminalCount(), 1);
    // The final event holds the text of both requests, joined just as it was streamed, not only
    // the text that followed the tool.
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Let me look. It is open."));
    const auto calls = log.ofKind(K::toolCall);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].name, "get_issue");
    EXPECT_EQ(calls[0].argumentsJSON, R"({"b":2,"id":"A/1"})"); // sorted, slash unescaped
    // The scripted call has no id, so the conversation makes one. The same id has to reach the
    // tool, as the next check shows, or a result could not be matched to its call.
    EXPECT_TRUE(test::isUppercaseUuid(calls[0].callId));
    EXPECT_EQ(tools.calls, QStringList{calls[0].callId + R"(|{"b":2,"id":"A/1"})"});
    // The text before the call is on screen before the call.
    const qsizetype callAt = log.events.indexOf(calls[0]);
    ASSERT_GT(callAt, 0);
    EXPECT_EQ(log.events[callAt - 1], AssistantEvent::makeText("Let me look. "));

    ASSERT_EQ(server.requests().size(), 2);
    const QJsonObject first = test::bodyOf(server.requests()[0]);
    EXPECT_EQ(server.requests()[0].path(), "/api/chat");
    EXPECT_EQ(server.requests()[0].header("Accept"), QByteArray("application/x-ndjson, application/json"));
    EXPECT_EQ(first["model"].toString(), "qwen3:8b");
    EXPECT_TRUE(first["stream"].toBool());
    EXPECT_EQ(first["keep_alive"].toString(), "10m");
    EXPECT_EQ(first["options"].toObject()["num_ctx"].toInt(), 16384);
    // A conversation with default options sends no limit on the length of the answer. The rolling
    // policy does, as a later test shows.
    EXPECT_FALSE(first["options"].toObject().contains("num_predict"));
    // The default of true makes the check fail when the key is missing: false has to be sent
    // explicitly.
    EXPECT_FALSE(first["think"].toBool(true));
    EXPECT_EQ(first["tools"].toArray()[0].toObject()["function"].toObject()["parameters"].toObject()["type"],
              "object");
    const QJsonArray history = test::bodyOf(server.requests()[1])["messages"].toArray();
    // The second request repeats the history: the system prompt, the user's message, the
    // assistant's call and the tool's result. The final answer is added after that, so the
    // conversation ends with five messages.
    ASSERT_EQ(history.size(), 4);
    EXPECT_EQ(history[2].toObject()["tool_calls"].toArray().size(), 1);
    EXPECT_EQ(
        history[3].toObject(),
        (QJsonObject{{"role", "tool"}, {"content", R"({"state":"open"})"}, {"tool_name", "get_issue"}}));
    EXPECT_EQ(conversation->messages().size(), 5);
}

TEST_F(OllamaConversationTest, UnknownToolIsReportedAndAnsweredWithoutFailingTheTurn) {
    server.enqueue(streamOf({toolLine("nope", {}), doneLine()}));
    server.enqueue(streamOf({textLine("Done."), doneLine()}));
    auto conversation = open();
    run(conversation);
    EXPECT_EQ(log.ofKind(K::toolCall).size(), 1);
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Done."));
    // Index 3 follows the system prompt, the user's message and the assistant's call. The model
    // gets an ordinary tool result that names the problem, so it can still answer.
    EXPECT_EQ(conversation->messages()[3], OllamaWire::Message::tool("nope", R"({"status":"unknown_tool"})"));
}

TEST_F(OllamaConversationTest, NinthToolRoundEndsTheTurnWithTheBudgetError) {
    // Eight rounds are allowed. The ninth reply is requested and read, but its call is neither
    // reported nor run, which gives nine requests and eight calls.
    for (int i = 0; i < 9; ++i)
        server.enqueue(streamOf({toolLine("get_issue", {{"n", i}}), doneLine()}));
    auto conversation = open({tools.descriptor("get_issue")});
    run(conversation);
    EXPECT_EQ(server.requests().size(), 9);
    EXPECT_EQ(tools.calls.size(), 8);
    EXPECT_EQ(log.ofKind(K::toolCall).size(), 8);
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::budget, "tool budget exhausted"));
    EXPECT_EQ(log.terminalCount(), 1);
}

TEST_F(OllamaConversationTest, EarlyStopWithoutTextFailsButAfterTextFinishes) {
    // The reason "length" with no text at all leaves nothing to show, so the turn fails and the
    // message names the reason.
    server.enqueue(streamOf({doneLine("length")}));
    auto conversation = open();
    run(conversation);
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::generation, "The model stopped early (length)."));

    log.clear();
    // The text comes from the first request and the early stop from the second. What counts is the
    // text of the whole turn, so this one finishes with what it has.
    server.enqueue(streamOf({toolLine("get_issue", {}, "Partial"), doneLine()}));
    server.enqueue(streamOf({doneLine("length")}));
    auto second = open({tools.descriptor("get_issue")});
    run(second);
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Partial"));

    log.clear();
    // A last chunk without any reason is taken as a normal end.
    server.enqueue(streamOf({textLine("Fine."), doneLine(std::nullopt)}));
    run(open());
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Fine."));
}

TEST_F(OllamaConversationTest, WarnsAfterDoneWhenThePromptFilledTheContext) {
    // 14000 tokens are about 85.4% of the 16384 in the context and bring a warning. The 13926 used
    // below are just under 85%, which is 13926.4, and bring none.
    server.enqueue(streamOf({textLine("Hi."), doneLine("stop", 14000, 5)}));
    run(open());
    // The warning comes after the done event, so the answer is complete by then, and the last
    // event of a turn is not always its outcome.
    EXPECT_EQ(log.described(), (QStringList{R"(text("Hi."))", R"(done("Hi."))",
                                            R"(error(context, "prompt used 14000 of 16384 tokens"))"}));
    log.clear();
    server.enqueue(streamOf({textLine("Hi."), doneLine("stop", 13926, 5)}));
    run(open());
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Hi."));
}

TEST_F(OllamaConversationTest, ErrorAnswersBecomeTheTurnsOneErrorEvent) {
    struct Case {
        ScriptedResponse response;
        AssistantEvent expected;
    };
    // A 404 is read as a missing model and carries a reason. For a 500 the server's message is
    // used, or the bare status if the body is empty. The last two cases arrive with status 200: a
    // bad line after some text, and an error object inside the stream. Both still end the turn as
    // failed.
    const std::vector<Case> cases = {
        {ScriptedResponse::json(404, R"({"error":"model not found"})"),
         AssistantEvent::makeError(E::unavailable, R"(unavailable: ollamaModelMissing(model: "qwen3:8b"))",
                                   Reason::ollamaModelMissing("qwen3:8b"))},
        {ScriptedResponse::json(500, R"({"error":"out of memory"})"),
         AssistantEvent::makeError(E::generation, "out of memory")},
        {ScriptedResponse::json(500, ""), AssistantEvent::makeError(E::generation, "HTTP 500")},
        {streamOf({textLine("Hi"), "this is not json\n", doneLine()}),
         AssistantEvent::makeError(E::generation, "Ollama sent a line that could not be read")},
        {streamOf({R"({"error":"model crashed","done":false})"
                   "\n"}),
         AssistantEvent::makeError(E::generation, "model crashed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.describe().toStdString());
        log.clear();
        server.enqueue(c.response);
        auto conversation = open();
        run(conversation);
        EXPECT_EQ(log.last(), c.expected);
        EXPECT_EQ(log.terminalCount(), 1);
        // The conversation stays usable.
        log.clear();
        // The same conversation is used again after the failure, so the failed turn must not leave
        // it busy or keep its error for the next one.
        server.enqueue(streamOf({textLine("Again."), doneLine()}));
        run(conversation);
        EXPECT_EQ(log.last(), AssistantEvent::makeDone("Again."));
    }
}

TEST_F(OllamaConversationTest, ConnectionDroppedMidLineEndsWithOneErrorAndNoDone) {
    // The second piece stops inside a key and has no newline, so it can never be read as a
    // complete chunk.
    ScriptedResponse dropped = streamOf({textLine("Hal"), R"({"message":{"role":"assistant","con)"});
    dropped.dropAfterPieces = true;
    server.enqueue(dropped);
    run(open());
    EXPECT_EQ(log.terminalCount(), 1);
    EXPECT_TRUE(log.ofKind(K::done).isEmpty());
    ASSERT_EQ(log.last().kind, K::error);
    // A lost connection cuts the answer Ollama had begun; or the cut line is read as the body's
    // last (see the transport's tests). Never a server that is not running.
    EXPECT_TRUE(
        log.last() == AssistantEvent::makeError(E::generation, "Ollama sent a line that could not be read") ||
        log.last() == AssistantEvent::makeCutOff("Ollama stopped before its answer was complete. Try again."))
        << log.last().describe().toStdString();
}

TEST_F(OllamaConversationTest, StreamThatEndsBeforeItsLastChunkIsACutOffAnswer) {
    // The body ends cleanly between two lines, without the chunk that says "done": true. Ollama
    // answered, so the person is not told to start it.
    server.enqueue(streamOf({textLine("Half "), textLine("an answer")}, 5));
    auto conversation = open();
    run(conversation);
    EXPECT_TRUE(log.ofKind(K::done).isEmpty());
    EXPECT_EQ(log.terminalCount(), 1);
    EXPECT_EQ(log.last(),
              AssistantEvent::makeCutOff("Ollama stopped before its answer was complete. Try again."));

    // The conversation goes on with the next message.
    log.clear();
    server.enqueue(streamOf({textLine("Whole."), doneLine()}));
    run(conversation, "Again");
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Whole."));
}

TEST_F(OllamaConversationTest, SplitUtf8SequenceAndBlankLinesReadAsTheSameText) {
    const QByteArray line = textLine(QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x98\x80"));
    // The first cut falls after one of the two bytes of é, the second after two of the four bytes
    // of the emoji. This relies on the JSON holding raw UTF-8: with escapes, indexOf would return
    // -1 and no character would be split.
    const qsizetype split = line.indexOf("\xC3") + 1;
    const qsizetype emojiSplit = line.indexOf("\xF0") + 2;
    // The piece of newlines and spaces gives lines with no content. They have to be skipped, since
    // parsing them would end the turn with the error for an unreadable line.
    server.enqueue(streamOf(
        {line.left(split), line.mid(split, emojiSplit - split), line.mid(emojiSplit), "\n  \n", doneLine()},
        15));
    run(open());
    EXPECT_EQ(log.last(), AssistantEvent::makeDone(QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x98\x80")));
}

TEST_F(OllamaConversationTest, CancellingMidStreamEndsAsCancelledNotUnreachable) {
    server.enqueue(streamOf({textLine("Thinking"), textLine(" more")}, 2000));
    auto conversation = open();
    test::await(conversation->send("Hello"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 2000));
    // Runs the loop a little longer once the request has arrived, so the cancel meets a reply in
    // progress. The pieces are 2 seconds apart, so the turn cannot finish by itself in the
    // meantime.
    test::spinEventLoop(std::chrono::milliseconds(50));
    test::await(conversation->cancelTurn());
    ASSERT_TRUE(log.waitForTerminal());
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::cancelled, "cancelled"));
    EXPECT_EQ(log.terminalCount(), 1);

    log.clear();
    // A cancelled turn has to leave the conversation free, or this send would be refused as busy.
    server.enqueue(streamOf({textLine("Back."), doneLine()}));
    run(conversation, "Again");
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Back."));
}

TEST_F(OllamaConversationTest, EndCancelsTheTurnAndRefusesLaterSends) {
    server.enqueue(streamOf({textLine("Thinking"), textLine(" more")}, 2000));
    auto conversation = open();
    test::await(conversation->send("Hello"));
    // While a turn runs, a second send is refused by an exception from send itself. It adds no
    // event, so the running turn still owns the log.
    const auto busy = test::awaitError<ProviderError>(conversation->send("Again"));
    EXPECT_EQ(busy.kind(), ProviderError::Kind::busy);
    test::await(conversation->end());
    ASSERT_TRUE(log.waitForTerminal());
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::cancelled, "cancelled"));
    const qsizetype before = log.events.size();
    // After end, a send is refused in the same way. The event count taken just before shows that
    // the refusal leaves no trace in the log.
    const auto ended = test::awaitError<ProviderError>(conversation->send("More"));
    EXPECT_EQ(ended.summary(), R"(unavailable: unknown("conversation ended"))");
    EXPECT_EQ(log.events.size(), before);
    // The two messages are the system prompt and the first "Hello".
    EXPECT_EQ(conversation->messages().size(), 2); // the busy send added nothing
}

TEST_F(OllamaConversationTest, SlowFirstByteStillStreams) {
    ScriptedResponse slow = streamOf({textLine("Late."), doneLine()});
    slow.delayMs = 400;
    server.enqueue(slow);
    run(open());
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Late."));
}

TEST_F(OllamaConversationTest, NoServerIsUnreachableWithTheHost) {
    OllamaConfiguration configuration;
    quint16 port = 0;
    {
        TestHttpServer gone;
        port = gone.port();
    }
    configuration.host = QUrl(QString("http://127.0.0.1:%1").arg(port));
    auto conversation = std::make_shared<OllamaConversation>(
        configuration, std::make_shared<NetworkOllamaTransport>(), QList<AssistantToolDescriptor>{},
        ConversationOptions{}, log.sink(), "x");
    // Sending succeeds even though nothing listens. The failure reaches the caller as the turn's
    // error event, not as an exception from send.
    run(conversation);
    EXPECT_EQ(log.last(),
              AssistantEvent::makeError(
                  E::unavailable,
                  QString(R"(unavailable: ollamaUnreachable(host: "http://127.0.0.1:%1"))").arg(port),
                  Reason::ollamaUnreachable(QString("http://127.0.0.1:%1").arg(port))));
}

TEST_F(OllamaConversationTest, EmptyAnswerGetsOneFollowUpUnderLegacyAndTwoUnderRolling) {
    // The first empty reply brings one follow-up request. When that is empty too, the turn
    // finishes with empty text and not with an error.
    for (int i = 0; i < 2; ++i)
        server.enqueue(streamOf({doneLine()}));
    run(open());
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(log.last(), AssistantEvent::makeDone(""));
    EXPECT_TRUE(log.ofKind(K::text).isEmpty());

    // Clears the recorded requests as well, so the count of three and the index 0 below refer to
    // the rolling conversation alone.
    server.clear();
    log.clear();
    // This text announces work but calls no tool, so it brings the first follow-up. The empty
    // reply after it brings the second. The texts of the separate answers are then joined with a
    // blank line.
    server.enqueue(streamOf({textLine("I'll check that now."), doneLine()}));
    server.enqueue(streamOf({doneLine()}));
    server.enqueue(streamOf({textLine("Found it."), doneLine()}));
    run(open({}, ConversationOptions{false, AssistantContextPolicy::rolling}), "hello");
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("I'll check that now.\n\nFound it."));
    const QJsonObject rolling = test::bodyOf(server.requests()[0]);
    EXPECT_EQ(rolling["options"].toObject()["num_predict"].toInt(), 768);
}

TEST_F(OllamaConversationTest, ContextUsageCountsTheHistoryThenTheServersFigure) {
    auto conversation = open();
    const ContextUsage fresh = test::await(conversation->contextUsage(""));
    const qint64 bytes = OrvaneCoding::serialize(encodeValue(conversation->messages())).size();
    // Before any answer the size is estimated from the serialized history at three bytes per
    // token, rounded up, plus 8. A history of 100 bytes would give 102 / 3 + 8 = 42.
    EXPECT_EQ(fresh, (ContextUsage{16384, (bytes + 2) / 3 + 8, ContextUsage::Measurement::estimated}));

    server.enqueue(streamOf({textLine("Hi."), doneLine("stop", 500, 40)}));
    run(conversation);
    const ContextUsage measured = test::await(conversation->contextUsage("abc"));
    // The server's 500 prompt tokens and 40 answer tokens replace the estimate for everything up
    // to that point. Only what comes later is estimated: 7 / 3 is 2, plus 16, so the total is 558.
    EXPECT_EQ(measured.inputTokens, 540 + (2 + 3 + 2) / 3 + 16); // "[]" and "abc" after the measured messages
}

TEST(OllamaBudget, ReserveAndRollingFigures) {
    // 819 is a twentieth of 16384, rounded down. For 2048 a twentieth would be only 102, and the
    // reserve is 128.
    EXPECT_EQ(contextReserve(16384), 819);
    EXPECT_EQ(contextReserve(2048), 128);
    // Takes the smaller of two limits. For 16384 they are 14541 and 11468, so the 70% share
    // decides. For 2048 they are 896 and 1433, so the room left after the reserve decides.
    const auto budget = [](qint64 limit) {
        return std::min(limit - contextReserve(limit) - 1024, (limit * 7) / 10);
    };
    EXPECT_EQ(budget(16384), 11468);
    EXPECT_EQ(budget(2048), 896);
    // The answer gets the room that is left, at most 768 and at least 1, even when the input has
    // used everything up. With 2048 and an input of 800 that is 2048 - 800 - 128 - 512 = 608.
    const auto cap = [](qint64 limit, qint64 input) {
        return std::clamp<qint64>(limit - input - contextReserve(limit) - 512, 1, 768);
    };
    EXPECT_EQ(cap(2048, 0), 768);
    EXPECT_EQ(cap(2048, 800), 608);
    EXPECT_EQ(cap(2048, 896), 512);
}

} // namespace orvane::ORVANE_TEST_FILE
