/*
 * Runs the assistant's diagnostics against scripted servers and models. The probe tests queue HTTP
 * replies on a local test server, then check both the result and the requests it recorded. The
 * extraction and chat-loop tests replace the model: the test plays the model's part by sending
 * tool calls, text and a final event into the conversation that the diagnostic opened. Time limits
 * run on a manual clock, and settle() lets pending coroutine work finish before state is read.
 */
#include "ai/session/AssistantDiagnostics.h"

#include "ai/session/AssistantPrompts.h"
#include "kit/speech/Timeout.h"
#include "tests/ai/providers/ProviderTestSupport.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QJsonArray>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace std::chrono_literals;
using test::ScriptedResponse;
using test::TestHttpServer;
using Reason = ModelAvailability::UnavailableReason;

// Builds the body of an Ollama tag list, keeping the order of the names so that tests can check
// it.
QByteArray tags(const QStringList& names) {
    QJsonArray models;
    for (const auto& name : names)
        models.append(QJsonObject{{"name", name}, {"size", 1}});
    return test::compact({{"models", models}});
}

// Builds an OpenAI-style model list, which puts its entries under data and names them by id,
// unlike the Ollama form above.
QByteArray modelList(const QStringList& ids) {
    QJsonArray data;
    for (const auto& id : ids)
        data.append(QJsonObject{{"id", id}, {"object", "model"}});
    return test::compact({{"object", "list"}, {"data", data}});
}

QUrl closedPort() {
    quint16 port = 0;
    {
        // The server takes a free port and is destroyed at the end of this block. The address
        // returned is therefore well formed, but nothing listens there any more and a connection
        // fails.
        TestHttpServer gone;
        port = gone.port();
    }
    return QUrl(QString("http://127.0.0.1:%1").arg(port));
}

// Each test gets a fresh server and a fresh diagnostics object, so queued replies and recorded
// requests do not carry over between tests.
class DiagnosticsProbeTest : public ::testing::Test {
protected:
    TestHttpServer server;
    AssistantDiagnostics diagnostics;

    OllamaConfiguration ollama(const QUrl& host) {
        OllamaConfiguration configuration;
        configuration.host = host;
        configuration.requestTimeout = 7;
        return configuration;
    }
    LocalServerConfiguration local(const QUrl& host) {
        LocalServerConfiguration configuration;
        configuration.host = host;
        return configuration;
    }
};

TEST_F(DiagnosticsProbeTest, OllamaListsModelsInOrderAndItsVersion) {
    // Replies are used in the order they are queued: the tag list first, then the version,
    // matching the request paths checked at the end.
    server.enqueue(ScriptedResponse::json(200, tags({"qwen3:8b", "llama3:latest", "nomic-embed-text"})));
    server.enqueue(ScriptedResponse::json(200, R"({"version":"0.9.2"})"));
    OllamaConfiguration configuration = ollama(server.baseUrl());
    // The blanks around the key must be gone from the Authorization header below.
    configuration.apiKey = "  secret  ";
    const auto result = test::await(diagnostics.checkOllama(configuration));
    ASSERT_TRUE(result.ok());
    // Nothing is left out of an Ollama listing, embedding models included.
    EXPECT_EQ(result.value(),
              (OllamaHealth{QString("0.9.2"), {"qwen3:8b", "llama3:latest", "nomic-embed-text"}}));
    // Asserted, not merely expected, because the lines below index into the list.
    ASSERT_EQ(server.requests().size(), 2);
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_EQ(request.header("Accept"), "application/x-ndjson, application/json");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Authorization"), "Bearer secret");
    }
    EXPECT_EQ(server.requests()[0].path(), "/api/tags");
    EXPECT_EQ(server.requests()[1].path(), "/api/version");
}

TEST_F(DiagnosticsProbeTest, OllamaFailures) {
    // A missing version still lists the models.
    server.enqueue(ScriptedResponse::json(200, tags({"a:1"})));
    // The version is optional: this failed request leaves it empty but does not spoil the result.
    server.enqueue(ScriptedResponse::json(404, "404 page not found"));
    auto result = test::await(diagnostics.checkOllama(ollama(server.baseUrl())));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), (OllamaHealth{std::nullopt, {"a:1"}}));

    // A refused tag list stops before the version is asked.
    server.clear();
    server.enqueue(ScriptedResponse::json(404, R"({"error":"nope"})"));
    result = test::await(diagnostics.checkOllama(ollama(server.baseUrl())));
    ASSERT_FALSE(result.ok());
    // A refused status is reported with its number and path; the server's own "nope" is not passed
    // on.
    EXPECT_EQ(result.error(), ProviderError::generation("HTTP 404 from /api/tags"));
    EXPECT_EQ(server.requests().size(), 1);

    // An unreadable tag list and an absent server fail through the provider's mapping.
    server.enqueue(ScriptedResponse::json(200, "not json"));
    result = test::await(diagnostics.checkOllama(ollama(server.baseUrl())));
    ASSERT_FALSE(result.ok());
    // Only the kind is compared, since the text comes from the decoding error and is not fixed
    // here.
    EXPECT_EQ(result.error().kind(), ProviderError::Kind::generation);

    const QUrl down = closedPort();
    result = test::await(diagnostics.checkOllama(ollama(down)));
    ASSERT_FALSE(result.ok());
    // The error carries the configured host, so the message can name the address that did not
    // answer.
    EXPECT_EQ(result.error(), ProviderError::unavailable(Reason::ollamaUnreachable(down.toString())));
}

TEST_F(DiagnosticsProbeTest, LocalServerListsChatModelsUnderV1) {
    struct Case {
        QString path;
    };
    // No path, /v1 and /v1/ must all end up at /v1/models, without a doubled or missing segment.
    for (const Case& c : {Case{""}, Case{"/v1"}, Case{"/v1/"}}) {
        SCOPED_TRACE(c.path.toStdString());
        server.clear();
        // Embedding models cannot chat and are filtered by name regardless of case, so just one of
        // the three ids remains.
        server.enqueue(ScriptedResponse::json(
            200, modelList({"qwen3-8b", "text-embedding-nomic", "Nomic-Embed-Large"})));
        QUrl host = server.baseUrl();
        host.setPath(c.path);
        LocalServerConfiguration configuration = local(host);
        configuration.apiKey = "   ";
        const auto result = test::await(diagnostics.listServerModels(configuration));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value(), (LocalServerHealth{{"qwen3-8b"}}));
        ASSERT_EQ(server.requests().size(), 1);
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path(), "/v1/models");
        EXPECT_EQ(request.header("Accept"), "text/event-stream, application/json");
        EXPECT_FALSE(request.hasHeader("Authorization")); // a blank key is no key
    }
}

TEST_F(DiagnosticsProbeTest, LocalServerFailures) {
    QUrl host = server.baseUrl();
    host.setPath("/v1");
    // The reply has a well-formed error body, but the result is built from the status and path,
    // not from "loading".
    server.enqueue(ScriptedResponse::json(503, R"({"error":{"message":"loading"}})"));
    auto result = test::await(diagnostics.checkLocalServer(local(host)));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), ProviderError::generation("HTTP 503 from /v1/models"));

    // The status is 200 but the entry has no id, so the failure comes from decoding the body.
    server.enqueue(ScriptedResponse::json(200, R"({"data":[{"name":"x"}]})"));
    result = test::await(diagnostics.checkLocalServer(local(host)));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind(), ProviderError::Kind::generation);

    // Unlike the Ollama probe, an absent server is reported here as serverUnreachable, which has
    // its own user message.
    const QUrl down = closedPort();
    result = test::await(diagnostics.checkLocalServer(local(down)));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), ProviderError::unavailable(Reason::serverUnreachable(down.toString())));
}

// A scripted model that also fills structured answers.
class DraftingModel : public test::ScriptedModel {
public:
    QString json;
    std::optional<ProviderError> failure;
    QList<std::pair<QString, QString>> asked; // instructions, prompt
    GenerationSettings settings;

    QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString instructions, QString prompt,
                                      GenerationSettings given, CancellationToken) override {
        EXPECT_EQ(schema.name, "IssueDraft");
        asked.append({instructions, prompt});
        settings = given;
        if (failure)
            throw *failure;
        co_return json;
    }
};

TEST(AssistantDiagnosticsExtraction, GroundsAndValidatesTheDraft) {
    auto model = std::make_shared<DraftingModel>();
    // A project that was never spoken of is dropped by the grounding.
    model->json = R"({"title":"Replace the broken gutter at the Dunmores'","priority":"urgent",)"
                  R"("assigneeName":"me","dueDatePhrase":"next Friday","projectName":"Gutters"})";
    AssistantDiagnostics diagnostics;
    const IssueDraft draft = test::await(diagnostics.testExtraction(model));
    EXPECT_EQ(draft.title, "Replace the broken gutter at the Dunmores'");
    EXPECT_EQ(draft.dueDatePhrase, "next Friday");
    EXPECT_EQ(draft.projectName, std::nullopt);
    ASSERT_EQ(model->asked.size(), 1);
    // Checks that the diagnostic uses the same instructions as voice issue creation, together with
    // its own fixed transcript.
    EXPECT_EQ(model->asked[0].first, AssistantPrompts::voiceCreateIssue());
    EXPECT_EQ(model->asked[0].second, AssistantDiagnostics::extractionTranscript);
    EXPECT_EQ(model->settings, (GenerationSettings{0.0, std::nullopt}));

    // A title of blanks is valid JSON but fails validation, and the error names the field at
    // fault.
    model->json = R"({"title":"   "})";
    EXPECT_EQ(test::awaitError<IssueDraft::ValidationError>(diagnostics.testExtraction(model)).field,
              "title");
    // The provider's error comes out unchanged and is not wrapped in a diagnostics failure.
    model->failure = ProviderError::busy();
    EXPECT_EQ(test::awaitError<ProviderError>(diagnostics.testExtraction(model)), ProviderError::busy());
}

// Drives the chat-loop check with a hand-moved clock and a scripted model. A test calls start(),
// plays the model's side through model->last(), then awaits the task for its report or error.
class ChatLoopTest : public ::testing::Test {
protected:
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    std::shared_ptr<test::ScriptedModel> model = std::make_shared<test::ScriptedModel>();
    // Uses clock in its initializer, so it must stay declared after it. Sharing the pointer lets a
    // test move the time that the diagnostic sees.
    AssistantDiagnostics diagnostics{nullptr, clock};

    // Reads model at the moment of the call, so a test that changes or replaces the model must do
    // so before start().
    QCoro::Task<AssistantDiagnostics::ChatLoopReport> start() { return diagnostics.testChatLoop(model); }

    // Takes over the task and awaits it. Afterwards the caller's variable is spent and needs a new
    // start() before it can be used again.
    QString failureOf(QCoro::Task<AssistantDiagnostics::ChatLoopReport> running) {
        return test::awaitError<AssistantDiagnostics::Failure>(std::move(running)).message;
    }
};

TEST_F(ChatLoopTest, TwoCallsOfListMyWorkThenAnAnswerPass) {
    auto running = start();
    // The conversation is already open when start() returns, since the task runs up to its first
    // real wait; the prompt has been sent by then too.
    auto conversation = model->last();
    EXPECT_EQ(conversation->sent, QStringList{AssistantDiagnostics::chatLoopPrompt});
    EXPECT_EQ(conversation->instructions, AssistantPrompts::chat(ToolGroupSet::workOnly(), "deal"));
    ASSERT_NE(firstTool(conversation->tools, "list_my_work"), nullptr);
    conversation->callTool("c1", "list_my_work", "{}");
    conversation->text("Looking");
    conversation->callTool("c2", "list_my_work", R"({"includeCompleted":true})");
    // Tool calls are answered by coroutines, so their results are there only after pending work
    // has run.
    test::settle();
    // The canned workspace answered the calls.
    EXPECT_EQ(conversation->toolResults.size(), 2);
    conversation->done("You have three issues.");
    // The report gives the tool's name, the number of calls and the final answer. The interim text
    // "Looking" is not part of it.
    EXPECT_EQ(test::await(std::move(running)),
              (AssistantDiagnostics::ChatLoopReport{"list_my_work", 2, "You have three issues."}));
    test::settle();
    EXPECT_TRUE(conversation->ended);
    // The time limit's timer must be cancelled once the answer is in, or it would stay pending on
    // the clock.
    EXPECT_EQ(clock->pendingCount(), 0);
}

TEST_F(ChatLoopTest, ToolsAreOfferedAllAtOnceWhenTheModelTakesEverything) {
    // Set before start(), because the loading mode decides the instructions: this one gets the
    // full tool groups instead of the work group alone.
    model->loading = ToolLoading::everything;
    auto running = start();
    EXPECT_EQ(model->last()->instructions, AssistantPrompts::chat(ToolGroupSet::assistant(), "deal"));
    model->last()->error(AssistantEvent::ErrorKind::budget, "too many calls");
    // An error event becomes a failure message made of its kind and its text.
    EXPECT_EQ(failureOf(std::move(running)), "budget: too many calls");
}

TEST_F(ChatLoopTest, WrongOrMissingToolCallsFailWithTheNamesCalled) {
    auto running = start();
    model->last()->done("Nothing to do.");
    EXPECT_EQ(failureOf(std::move(running)), R"(Expected only "list_my_work" calls, got [])");

    // Opens a second conversation, so model->last() now refers to a new object and the calls of
    // the first do not count.
    running = start();
    model->last()->callTool("a", "search_work", R"({"query":"gutter"})");
    model->last()->callTool("b", "list_my_work", "{}");
    model->last()->done("Here.");
    // One foreign call fails the check even though list_my_work was called as well. The message
    // lists the names in the order of the calls.
    EXPECT_EQ(failureOf(std::move(running)),
              R"(Expected only "list_my_work" calls, got ["search_work", "list_my_work"])");
    test::settle();
    EXPECT_TRUE(model->last()->ended);
}

TEST_F(ChatLoopTest, EventsThatStopWithoutAReplyFail) {
    auto running = start();
    model->last()->text("hmm");
    // Releases the event callback without a terminal event, as when a conversation just goes away.
    // The check must notice this and fail at once, because the clock is never advanced here to
    // reach the time limit.
    model->last()->sink = nullptr;
    EXPECT_EQ(failureOf(std::move(running)), "The conversation ended without a reply");
}

TEST_F(ChatLoopTest, TimeLimitEndsTheConversation) {
    auto running = start();
    auto conversation = model->last();
    conversation->text("still thinking");
    // One second short of the limit the conversation must still be open; the next step brings the
    // total to 180 seconds and ends it.
    clock->advance(179s);
    test::settle();
    EXPECT_FALSE(conversation->ended);
    clock->advance(1s);
    test::awaitError<Timeout::Expired>(std::move(running));
    // The error reaches the test first; ending the conversation may take another turn of the event
    // loop.
    test::settle();
    EXPECT_TRUE(conversation->ended);
    // A late answer changes nothing.
    conversation->done("late");
    test::settle();
}

// A model whose conversations refuse the first message.
class RefusingModel : public test::ScriptedModel {
public:
    QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversationWithOptions(QString instructions, QList<AssistantToolDescriptor> tools,
                                 ConversationOptions options, AssistantEventSink events) override {
        auto handle = co_await ScriptedModel::startConversationWithOptions(instructions, tools, options,
                                                                           std::move(events));
        // Must come after the base call, because last() is the conversation that call has just
        // created, and before the handle is returned, so the failure is in place for the first
        // send.
        last()->sendFailures = {std::make_exception_ptr(ProviderError::guardrail())};
        co_return handle;
    }
};

TEST_F(ChatLoopTest, StartAndSendFailuresPassThrough) {
    // Here the start itself fails, so the provider's error has to come through with no
    // conversation opened.
    model->startFailures = {std::make_exception_ptr(ProviderError::busy())};
    EXPECT_EQ(test::awaitError<ProviderError>(start()), ProviderError::busy());

    auto refusing = std::make_shared<RefusingModel>();
    // start() uses the fixture's model, so it is replaced here; the separate pointer remains for
    // looking at the conversation afterwards.
    model = refusing;
    EXPECT_EQ(test::awaitError<ProviderError>(start()), ProviderError::guardrail());
    test::settle();
    // The failed send must not leave the conversation open, although the caller gets nothing but
    // the error.
    EXPECT_TRUE(refusing->last()->ended);
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
