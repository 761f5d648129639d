/*
 * Checks the Ollama provider's requests outside a conversation: finding a usable model, asking
 * what a model can do, and one-shot answers as text or as typed JSON. The requests go over HTTP to
 * a local server, which answers either by path through a handler or from a queue in the order the
 * requests arrive. The provider has state that matters here: an availability check can change its
 * configured model, and a known answer about tool support is kept. Cases that must not see such
 * state therefore make a new provider. One test also lists models through the OpenAI-compatible
 * provider to compare the headers.
 */
#include "ai/providers/OllamaProvider.h"

#include "ai/providers/OpenAICompatibleProvider.h"

#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>
#include <QJsonArray>

namespace orvane {

using test::ScriptedResponse;
using test::TestHttpServer;
using Reason = ModelAvailability::UnavailableReason;

namespace {

// The result type for the typed answers. It supplies a name and a schema, which go with the
// request, and the coding declaration below ties the JSON key to the field when the answer is
// read.
struct Draft {
    static constexpr const char* structuredOutputName = "Draft";
    static QString jsonSchema() { return R"({"type":"object","properties":{"title":{"type":"string"}}})"; }
    QString title;
};

} // namespace

ORVANE_CODING(Draft, field("title", &Draft::title))

namespace {

QByteArray tags(const QStringList& names) {
    QJsonArray models;
    for (const auto& name : names)
        models.append(QJsonObject{{"name", name}, {"model", name}, {"size", 1}});
    return test::compact({{"models", models}});
}

// The form of an answer that is not streamed: the whole text in one object that is already marked
// done.
QByteArray reply(const QString& content) {
    return test::compact({{"message", QJsonObject{{"role", "assistant"}, {"content", content}}},
                          {"done", true},
                          {"done_reason", "stop"}});
}

class OllamaProviderTest : public ::testing::Test {
protected:
    std::shared_ptr<OllamaProvider> make(const QString& model, QStringList fallbacks = {}) {
        OllamaConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = model;
        configuration.fallbackModels = std::move(fallbacks);
        return std::make_shared<OllamaProvider>(configuration, std::make_shared<NetworkOllamaTransport>());
    }
    // Answers tags and version from the installed list; chat with `chatAnswer`.
    void serve(QStringList installed,
               ScriptedResponse chatAnswer = ScriptedResponse::json(200, reply("ok"))) {
        // Answers by path, so a test need not know how many listing requests come before the chat.
        // The lists are captured by value because the handler is still called after serve has
        // returned. A second call to serve puts a new installed list in place.
        server.setHandler([installed, chatAnswer](const test::RecordedRequest& request) {
            if (request.path() == "/api/tags")
                return ScriptedResponse::json(200, tags(installed));
            if (request.path() == "/api/version")
                return ScriptedResponse::json(200, R"({"version":"0.9.0"})");
            return chatAnswer;
        });
    }
    TestHttpServer server;
};

} // namespace

TEST_F(OllamaProviderTest, AvailabilityMatchesTheModelOrFallsBack) {
    serve({"qwen3:8b"});
    // A name without a tag matches an installed model that has one.
    auto tagged = make("qwen3");
    EXPECT_EQ(test::await(tagged->checkAvailability()), ModelAvailability::available());

    serve({"mistral:7b", "llama3.2:3b"});
    // Neither the configured model nor the first fallback is installed, so the second one is
    // taken. The check writes that choice into the configuration and empties the list of
    // fallbacks, so the search is over.
    auto fallback = make("qwen3:4b-instruct-2507-q4_K_M", {"qwen3:8b", "llama3.2:3b"});
    EXPECT_EQ(test::await(fallback->checkAvailability()), ModelAvailability::available());
    EXPECT_EQ(fallback->configuration().model, "llama3.2:3b");
    EXPECT_FALSE(fallback->configuration().think.has_value());
    EXPECT_TRUE(fallback->configuration().fallbackModels.isEmpty());
    EXPECT_EQ(test::await(fallback->resolvedModelName()), "llama3.2:3b");

    serve({"qwen3:8b"});
    // The fallback has no tag, and the configuration gets the full installed name. For this model
    // thinking is switched off explicitly, while the llama model above leaves the setting unset.
    auto thinking = make("qwen3:4b-instruct-2507-q4_K_M", {"qwen3"});
    test::await(thinking->checkAvailability());
    EXPECT_EQ(thinking->configuration().model, "qwen3:8b");
    EXPECT_EQ(thinking->configuration().think, false);
}

TEST_F(OllamaProviderTest, MissingModelKeepsTheFallbacksAndChecksAgainBeforeARequest) {
    serve({"mistral:7b"});
    auto provider = make("qwen3:4b-instruct-2507-q4_K_M", {"qwen3:8b"});
    EXPECT_EQ(test::await(provider->checkAvailability()),
              ModelAvailability::unavailable(Reason::ollamaModelMissing("qwen3:4b-instruct-2507-q4_K_M")));
    // Nothing matched, so the list has to stay: a model installed later can still be found by the
    // next check.
    EXPECT_EQ(provider->configuration().fallbackModels, QStringList{"qwen3:8b"});
    server.clear();
    test::await(provider->respond("i", "p", {}));
    // As the model is not settled, respond repeats the listing before it chats. The chat is sent
    // although the list still lacks both models, and its answer decides the outcome.
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].path(), "/api/tags");
    EXPECT_EQ(server.requests()[2].path(), "/api/chat");
}

TEST_F(OllamaProviderTest, ServerProblemsAreUnreachableWithTheHost) {
    const QString host = server.baseUrl().toString();
    // The server does answer here, but a failed listing is reported in the same way as a server
    // that cannot be reached.
    server.enqueue(ScriptedResponse::json(500, R"({"error":"boom"})"));
    auto provider = make("qwen3:8b");
    EXPECT_EQ(test::await(provider->checkAvailability()),
              ModelAvailability::unavailable(Reason::ollamaUnreachable(host)));

    quint16 port = 0;
    {
        // The port is free again once this scope ends, so the address below belongs to no server.
        TestHttpServer gone;
        port = gone.port();
    }
    OllamaConfiguration down;
    down.host = QUrl(QString("http://127.0.0.1:%1").arg(port));
    auto stopped = std::make_shared<OllamaProvider>(down, std::make_shared<NetworkOllamaTransport>());
    const auto availability = test::await(stopped->checkAvailability());
    EXPECT_EQ(availability.reason, Reason::ollamaUnreachable(down.host.toString()));
    EXPECT_TRUE(
        availability.message()->startsWith(QString::fromUtf8("Ollama isn’t running at http://127.0.0.1:")));
    // A one-shot request reports the same reason as the check, as an exception. Prewarming, below,
    // swallows the problem.
    const auto error = test::awaitError<ProviderError>(stopped->respond("i", "p", {}));
    EXPECT_EQ(error, ProviderError::unavailable(Reason::ollamaUnreachable(down.host.toString())));
    test::await(stopped->prewarm()); // returns normally
}

TEST_F(OllamaProviderTest, HealthReadsModelsEvenWithoutAVersion) {
    // The queue is answered in order, so the model list has to be asked for first and the version
    // second. The failed version leaves an empty value and does not spoil the list.
    server.enqueue(ScriptedResponse::json(200, tags({"a:1", "b:2"})));
    server.enqueue(ScriptedResponse::json(500, ""));
    OllamaConfiguration configuration;
    configuration.host = server.baseUrl();
    const OllamaHealth health =
        test::await(OllamaProvider::health(configuration, std::make_shared<NetworkOllamaTransport>()));
    EXPECT_EQ(health, (OllamaHealth{std::nullopt, {"a:1", "b:2"}}));
}

TEST_F(OllamaProviderTest, ToolSupportIsAskedOnceAndOnlyDefiniteAnswersAreKept) {
    auto provider = make("qwen3:8b");
    server.enqueue(ScriptedResponse::json(200, R"({"capabilities":["completion","tools"]})"));
    EXPECT_EQ(test::await(provider->supportsTools()), true);
    // Only one reply was queued and the server saw one request, so the second answer comes from
    // what the provider kept.
    EXPECT_EQ(test::await(provider->supportsTools()), true);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(test::bodyOf(server.lastRequest()), (QJsonObject{{"model", "qwen3:8b"}}));

    // A value that is not a list, a missing key and a body that is not JSON all leave the question
    // open, so the result is empty and not false. Each body gets a new provider, so no earlier
    // answer can stand in.
    for (const QByteArray& body :
         {QByteArray(R"({"capabilities":"tools"})"), QByteArray("{}"), QByteArray("nope")}) {
        auto other = make("llama3.2:3b");
        server.enqueue(ScriptedResponse::json(200, body));
        EXPECT_FALSE(test::await(other->supportsTools()).has_value());
    }
    auto without = make("m");
    // A proper list without "tools" is a definite no, unlike the unclear bodies above.
    server.enqueue(ScriptedResponse::json(200, R"({"capabilities":["completion"]})"));
    EXPECT_EQ(test::await(without->supportsTools()), false);
}

TEST_F(OllamaProviderTest, OneShotAnswersAndTheirFailures) {
    auto provider = make("qwen3:8b");
    server.enqueue(ScriptedResponse::json(200, reply(" Hi there \n")));
    // The spaces and the newline around the text come back untouched. The two settings are the
    // temperature and the token limit, which travels as num_predict.
    EXPECT_EQ(test::await(provider->respond("Be kind.", "Hello", {0.7, 50})), " Hi there \n");
    const QJsonObject body = test::bodyOf(server.lastRequest());
    EXPECT_FALSE(body["stream"].toBool(true));
    EXPECT_EQ(body["options"].toObject()["temperature"].toDouble(), 0.7);
    EXPECT_EQ(body["options"].toObject()["num_predict"].toInt(), 50);
    EXPECT_EQ(body["messages"].toArray()[0].toObject()["role"], "system");

    struct Case {
        ScriptedResponse response;
        ProviderError expected;
    };
    // Status 200 is not enough for success: a reply without a message, one with an error field and
    // one that is not JSON each fail with a text of their own. The 404 has an empty body, so the
    // model's name comes from the configuration.
    const std::vector<Case> cases = {
        {ScriptedResponse::json(404, ""), ProviderError::unavailable(Reason::ollamaModelMissing("qwen3:8b"))},
        {ScriptedResponse::json(500, R"({"error":"no GPU"})"), ProviderError::generation("no GPU")},
        {ScriptedResponse::json(500, ""), ProviderError::generation("HTTP 500")},
        {ScriptedResponse::json(200, R"({"done":true,"done_reason":"stop"})"),
         ProviderError::generation("Empty reply from Ollama")},
        {ScriptedResponse::json(200, R"({"done":true,"error":"bad"})"), ProviderError::generation("bad")},
        {ScriptedResponse::json(200, "<html>"),
         ProviderError::generation("Ollama's reply could not be read")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.summary().toStdString());
        server.enqueue(c.response);
        EXPECT_EQ(test::awaitError<ProviderError>(provider->respond("i", "p", {})), c.expected);
    }
    // A message with empty content is a valid, empty answer. Only a reply with no message at all
    // fails as empty, as in the cases above.
    server.enqueue(ScriptedResponse::json(200, reply("")));
    EXPECT_EQ(test::await(provider->respond("i", "p", {})), "");
}

TEST_F(OllamaProviderTest, StructuredAnswersSendTheSchemaAndTemperatureZero) {
    auto provider = make("qwen3:8b");
    server.enqueue(ScriptedResponse::json(200, reply(R"({"title":"Fix login"})")));
    const Draft draft = test::await(provider->generate<Draft>("i", "p", {}));
    EXPECT_EQ(draft.title, "Fix login");
    const QJsonObject body = test::bodyOf(server.lastRequest());
    // No temperature was given, so zero is sent for structured answers. The default of -1 tells a
    // zero that was sent from a key that is missing.
    EXPECT_EQ(body["options"].toObject()["temperature"].toDouble(-1), 0.0);
    EXPECT_EQ(body["format"].toObject()["type"], "object");

    server.enqueue(ScriptedResponse::json(200, reply("not json")));
    const auto error =
        test::awaitError<ProviderError>(provider->generate<Draft>("i", "p", {0.7, std::nullopt}));
    // Only the start is compared, because the rest of the text depends on what went wrong in
    // reading the JSON. The request still used the given 0.7, so zero is a default and not a fixed
    // value.
    EXPECT_TRUE(error.summary().startsWith("The model's JSON did not match the schema: "));
    EXPECT_EQ(test::bodyOf(server.lastRequest())["options"].toObject()["temperature"].toDouble(), 0.7);
}

TEST_F(OllamaProviderTest, ToolLoadingFollowsTheCatalogue) {
    // The lookup ignores case. A model that is not matched, as in the next check, gets all tools
    // at once.
    EXPECT_EQ(make("QWEN3:8B")->toolLoading(), ToolLoading::grouped);
    EXPECT_EQ(make("mistral:7b")->toolLoading(), ToolLoading::everything);
    EXPECT_EQ(make("m")->serverContextTokens(), 16384);
}

TEST_F(OllamaProviderTest, ListingRequestsCarryTheJSONHeadersOfTheirServer) {
    server.setHandler([](const test::RecordedRequest& request) {
        if (request.path() == "/api/tags")
            return ScriptedResponse::json(200, tags({"m"}));
        if (request.path() == "/api/version")
            return ScriptedResponse::json(200, R"({"version":"0.9.0"})");
        return ScriptedResponse::json(200, R"({"data":[{"id":"m"}]})");
    });
    test::await(make("m")->checkAvailability());
    LocalServerConfiguration local;
    local.host = server.baseUrl();
    test::await(OpenAICompatibleProvider::listModels(local, std::make_shared<NetworkOllamaTransport>()));

    // Requests are compared by position, so the order is part of the test: tags, then version,
    // then the other server's list. The two kinds of server differ in the stream format they name
    // first in Accept.
    const struct {
        const char* path;
        QByteArray accept;
    } expected[] = {{"/api/tags", "application/x-ndjson, application/json"},
                    {"/api/version", "application/x-ndjson, application/json"},
                    {"/v1/models", "text/event-stream, application/json"}};
    // Stops the test here if a request is missing, since the loop below reads three entries by
    // index.
    ASSERT_EQ(server.requests().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        const test::RecordedRequest& request = server.requests()[i];
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path(), expected[i].path);
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(request.header("Accept"), expected[i].accept);
    }
}

TEST_F(OllamaProviderTest, KeyTravelsToLoopbackAsBearer) {
    OllamaConfiguration configuration;
    configuration.host = server.baseUrl();
    configuration.model = "m";
    // The blanks around the key are there on purpose: the header has to carry it trimmed, as
    // "Bearer k1". The key is sent although the local address uses plain HTTP.
    configuration.apiKey = " k1 ";
    auto provider =
        std::make_shared<OllamaProvider>(configuration, std::make_shared<NetworkOllamaTransport>());
    server.enqueue(ScriptedResponse::json(200, reply("ok")));
    test::await(provider->respond("i", "p", {}));
    EXPECT_EQ(server.lastRequest().header("Authorization"), QByteArray("Bearer k1"));
    EXPECT_EQ(server.lastRequest().header("Content-Type"), QByteArray("application/json"));
}

} // namespace orvane
