// Stops on the two model-server back ends: a one-shot request whose token is cancelled aborts
// its HTTP request, and a turn whose tool call was stopped ends as a stop, not as a failure.

#include "ai/providers/OllamaConversation.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleConversation.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "api/core/APIError.h"
#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>
#include <QJsonArray>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using test::ScriptedResponse;
using test::streamOf;

// Each test in the suite runs once for each value. The fixture's helpers branch on it to pick the
// configuration, the back end and the reply format, so the test bodies hold no branch of their
// own.
enum class Wire { ollama, openAI };

// GoogleTest wants a distinct name for each parameter. A third Wire value would fall into the
// second branch here and clash with OpenAICompatible, so it needs a name of its own.
std::string wireName(const ::testing::TestParamInfo<Wire>& info) {
    return info.param == Wire::ollama ? "Ollama" : "OpenAICompatible";
}

class ModelServerStopTest : public ::testing::TestWithParam<Wire> {
protected:
    OllamaConfiguration ollama() const {
        OllamaConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = "qwen3:8b";
        // With fallbacks still to try, the provider lists the installed models before it chats. An
        // empty list makes respond send the chat request straight away, so the request that is
        // held and aborted is the chat itself.
        configuration.fallbackModels = {};
        return configuration;
    }
    LocalServerConfiguration openAI() const {
        LocalServerConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = "m";
        return configuration;
    }
    std::shared_ptr<LanguageModelProvider> provider() const {
        auto transport = std::make_shared<NetworkOllamaTransport>();
        if (GetParam() == Wire::ollama)
            return std::make_shared<OllamaProvider>(ollama(), transport);
        return std::make_shared<OpenAICompatibleProvider>(openAI(), transport);
    }
    std::shared_ptr<ConversationHandle> open(QList<AssistantToolDescriptor> tools) {
        auto transport = std::make_shared<NetworkOllamaTransport>();
        if (GetParam() == Wire::ollama)
            return std::make_shared<OllamaConversation>(ollama(), transport, std::move(tools),
                                                        ConversationOptions(), log.sink(), "Be brief.");
        return std::make_shared<OpenAICompatibleConversation>(openAI(), "m", transport, std::move(tools),
                                                              ConversationOptions(), log.sink(), "Be brief.");
    }
    // A streamed reply that calls `name` with no arguments.
    ScriptedResponse toolCall(const QString& name) const {
        // Ollama's form is one JSON object per line, with the arguments as an object. The first
        // line carries the call with done false and the second ends the reply.
        if (GetParam() == Wire::ollama) {
            const QJsonArray calls{
                QJsonObject{{"function", QJsonObject{{"name", name}, {"arguments", QJsonObject()}}}}};
            return streamOf(
                {test::compact(
                     {{"message", QJsonObject{{"role", "assistant"}, {"content", ""}, {"tool_calls", calls}}},
                      {"done", false}}) +
                     "\n",
                 test::compact({{"done", true}, {"done_reason", "stop"}}) + "\n"});
        }
        // Here the arguments are a string that holds JSON, "{}", not an object as in the Ollama
        // branch.
        const QJsonObject call{
            {"index", 0}, {"id", "call_1"}, {"function", QJsonObject{{"name", name}, {"arguments", "{}"}}}};
        const QJsonObject delta{{"tool_calls", QJsonArray{call}}};
        // Builds one server-sent event, which the blank line at its end closes. Without a finish
        // value the key is left out altogether: the event with the call has none, and the next one
        // has an empty delta and "tool_calls".
        const auto event = [](const QJsonObject& delta, std::optional<QString> finish) {
            QJsonObject choice{{"index", 0}, {"delta", delta}};
            if (finish)
                choice.insert("finish_reason", *finish);
            return "data: " + test::compact({{"id", "x"}, {"choices", QJsonArray{choice}}}) + "\n\n";
        };
        return streamOf({event(delta, std::nullopt), event({}, QString("tool_calls")), "data: [DONE]\n\n"});
    }

    test::TestHttpServer server;
    test::EventLog log;
};

INSTANTIATE_TEST_SUITE_P(Servers, ModelServerStopTest, ::testing::Values(Wire::ollama, Wire::openAI),
                         wireName);

TEST_P(ModelServerStopTest, OneShotRequestsAreAbortedWhenStopped) {
    // The handler puts this one hold on each answer, and it is released after the loop. An answer
    // that got through earlier could complete the request before the cancel and leave nothing to
    // abort.
    const auto held = std::make_shared<test::AnswerHold>();
    server.setHandler([held](const test::RecordedRequest&) {
        ScriptedResponse answer = ScriptedResponse::json(200, "{}");
        answer.hold = held;
        return answer;
    });
    const auto model = provider();
    const struct {
        const char* name;
        std::function<QCoro::Task<QString>(CancellationToken)> ask;
    } cases[] = {{"respond",
                  [model](CancellationToken cancel) {
                      return model->respond("Be brief.", "Hello", GenerationSettings(), cancel);
                  }},
                 {"structured", [model](CancellationToken cancel) {
                      return model->generateJSON(StructuredOutputSchema{"Choice", R"({"type":"object"})"},
                                                 "Pick.", "Hello", GenerationSettings(), cancel);
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by both cases and its counts keep growing, so each case compares
        // with the figures from its own start. Against a fixed count, the second case would pass
        // on what the first one left behind.
        const qsizetype asked = server.requests().size();
        const int closed = server.closedByClient();
        CancellationSource stop;
        auto request = c.ask(stop.token());
        // The cancel has to wait until the request has reached the server. Cancelled sooner, the
        // task could end without an open connection, and the check on closed connections below
        // would have nothing to see.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > asked; }, 5000));
        stop.cancel();
        EXPECT_EQ(test::awaitError<ProviderError>(std::move(request)), ProviderError::cancelled());
        // The server is not left generating an answer nobody waits for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient() > closed; }, 5000));
    }
    held->release();
}

TEST_P(ModelServerStopTest, AToolCallStoppedMidTurnEndsTheTurnAsStopped) {
    // One reply is enough: the turn ends at the stopped tool call, with no follow-up request to
    // the model.
    server.enqueue(toolCall("get_issue"));
    AssistantToolDescriptor tool;
    tool.name = "get_issue";
    tool.description = "Reads an issue.";
    tool.jsonSchema = R"({"type":"object"})";
    // The workspace call under the tool was stopped with the turn.
    tool.invoke = [](QString, QString) -> QCoro::Task<QString> {
        throw APIError::cancelled();
        // This is not reached, but it makes the lambda a coroutine. The exception is then stored
        // in the task and rethrown where the conversation awaits it; without this line it would
        // leave the call to invoke itself.
        co_return QString();
    };
    auto conversation = open({tool});
    test::await(conversation->send("Is A/1 open?"));
    ASSERT_TRUE(log.waitForTerminal());
    // Guards against a stop that is reported twice, for example once for the tool and once for the
    // turn.
    EXPECT_EQ(log.terminalCount(), 1);
    // The tool threw an APIError, not the ProviderError used by the model back ends, and it still
    // has to come out as the cancelled kind and not as a generation failure.
    EXPECT_EQ(log.last(), AssistantEvent::makeError(AssistantEvent::ErrorKind::cancelled, "cancelled"));
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
