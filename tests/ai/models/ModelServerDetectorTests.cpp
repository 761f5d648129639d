/*
 * Checks how model servers are found, named and described to the user. Most tests start small HTTP
 * servers on this computer, script what they answer through serveModels or a handler, and then
 * await a probe aimed at their base URLs. Probing a list, probing one address and resolving a
 * configured server are covered in turn, along with the rule that candidate order outranks speed.
 * The naming, preset and availability text tests need no server and compare plain return values.
 */
#include <gtest/gtest.h>

#include "ai/models/AvailabilityText.h"
#include "ai/models/ModelServerDetector.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

namespace orvane::ORVANE_TEST_FILE {
using namespace orvane::ModelServerDetector;
using test::await;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// A fake model server: Ollama's or the OpenAI-compatible listing, after a delay.
void serveModels(TestHttpServer& server, ModelServerKind kind, QStringList models, int delayMs = 0) {
    // Everything is captured by value because the server calls the handler after serveModels has
    // returned.
    server.setHandler([=](const test::RecordedRequest& request) {
        QByteArray body;
        // Each kind answers only its own paths and gives 404 on the other's, so a probe can't
        // mistake one kind of server for the other.
        if (kind == ModelServerKind::ollama && request.path() == "/api/tags") {
            body = R"({"models":[)";
            // The comma goes before each entry except the first, and an empty list gives
            // {"models":[]}. Names go in without JSON escaping, so they must hold no quotes or
            // backslashes.
            for (qsizetype i = 0; i < models.size(); ++i)
                body += (i ? "," : "") + QByteArray(R"({"name":")") + models[i].toUtf8() + "\"}";
            body += "]}";
        } else if (kind == ModelServerKind::ollama && request.path() == "/api/version") {
            body = R"({"version":"0.9.0"})";
        } else if (kind == ModelServerKind::localServer && request.path() == "/v1/models") {
            body = R"({"data":[)";
            for (qsizetype i = 0; i < models.size(); ++i)
                body += (i ? "," : "") + QByteArray(R"({"id":")") + models[i].toUtf8() + "\"}";
            body += "]}";
        } else {
            // This returns before the delay is set, so unknown paths are refused at once even on a
            // slow server.
            return ScriptedResponse::json(404, "{}");
        }
        ScriptedResponse response = ScriptedResponse::json(200, body);
        response.delayMs = delayMs;
        return response;
    });
}

} // namespace

TEST(ModelServerDetector, CandidatesPutTheConfiguredServerFirstWithoutRepeats) {
    // With nothing configured only the usual addresses remain, and their order matters because it
    // is also the order of preference.
    const auto plain = candidateServers(std::nullopt);
    QStringList ports;
    for (const Candidate& candidate : plain)
        ports.append(toText(candidate.kind) + ":" + QString::number(candidate.host.port()));
    EXPECT_EQ(ports,
              (QStringList{"ollama:11434", "localServer:1234", "localServer:8080", "localServer:1337"}));

    const auto same = candidateServers(Candidate{ModelServerKind::ollama, QUrl("http://localhost:11434")});
    EXPECT_EQ(same, plain); // the configured one is the usual one: probed once, first

    // Same address as the usual Ollama entry but another kind: candidates are equal only when both
    // match, so this one is added in front instead of being merged.
    const auto other =
        candidateServers(Candidate{ModelServerKind::localServer, QUrl("http://localhost:11434")});
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(other.size(), plain.size() + 1);
    EXPECT_EQ(other[0].kind, ModelServerKind::localServer);

    const auto slash = candidateServers(Candidate{ModelServerKind::ollama, QUrl("http://localhost:11434/")});
    EXPECT_EQ(slash.size(), plain.size() + 1); // a trailing slash is another address
}

TEST(ModelServerDetector, ThePreferenceOrderDecidesNotTheFirstAnswer) {
    // Three servers cover the three outcomes: a late answer, a quick answer and an error.
    TestHttpServer slowOllama;
    TestHttpServer quickServer;
    TestHttpServer silent;
    // The delay of 400 ms lets the server that is lower in the order answer first, which would win
    // if the first answer decided.
    serveModels(slowOllama, ModelServerKind::ollama, {"qwen3:8b"}, 400);
    serveModels(quickServer, ModelServerKind::localServer, {"a-model", "nomic-EMBED-text"});
    // An answer of 500 on every path counts as no model server, although the connection itself
    // works.
    silent.setHandler([](const test::RecordedRequest&) { return ScriptedResponse::json(500, "{}"); });

    const QList<Candidate> candidates = {
        {ModelServerKind::ollama, silent.baseUrl()},
        {ModelServerKind::ollama, slowOllama.baseUrl()},
        {ModelServerKind::localServer, quickServer.baseUrl()},
    };
    // The first candidate fails and the third answers at once, yet the result must be the second,
    // so the probe has to wait for it.
    const auto found = await(probeServers(candidates));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (Found{ModelServerKind::ollama, slowOllama.baseUrl(), {"qwen3:8b"}}));

    // Without the slow one, the next in line; embedding models are not offered.
    const auto next = await(probeServers({candidates[0], candidates[2]}));
    // The quick server lists two models, and "nomic-EMBED-text" is dropped despite its capitals,
    // which leaves only "a-model".
    ASSERT_TRUE(next);
    EXPECT_EQ(next->models, QStringList{"a-model"});
    // With only the failing server in the list the result is empty.
    EXPECT_FALSE(await(probeServers({candidates[0]})));
}

TEST(ModelServerDetector, ProbingAnAddressTriesOllamaThenTheOpenAIForm) {
    TestHttpServer ollama;
    serveModels(ollama, ModelServerKind::ollama, {});
    // The list is empty here, so finding the server rests on a valid answer and not on a model
    // being present.
    const auto asOllama = await(probeAddress(ollama.baseUrl()));
    ASSERT_TRUE(asOllama);
    EXPECT_EQ(asOllama->kind, ModelServerKind::ollama);
    EXPECT_TRUE(asOllama->models.isEmpty()); // a server without models is still found

    // This fake gives 404 on the Ollama paths, so the probe succeeds only by going on to
    // /v1/models.
    TestHttpServer openAI;
    serveModels(openAI, ModelServerKind::localServer, {"m"});
    const auto asServer = await(probeAddress(openAI.baseUrl()));
    ASSERT_TRUE(asServer);
    EXPECT_EQ(asServer->kind, ModelServerKind::localServer);
    // Probes send no key.
    for (const auto& request : openAI.requests())
        EXPECT_FALSE(request.hasHeader("Authorization"));
}

// The display name depends on kind, host and port together, while the preset is chosen from the
// port alone.
TEST(ModelServerDetector, NamesAndPresets) {
    using Preset = LocalServerConfiguration::Preset;
    EXPECT_EQ(serverDisplayName(ModelServerKind::localServer, QUrl("http://localhost:9000")),
              "A server on this computer");
    // The kind outranks the port: 1234 gives "LM Studio" for a local server but still "Ollama"
    // here.
    EXPECT_EQ(serverDisplayName(ModelServerKind::ollama, QUrl("http://localhost:1234")), "Ollama");
    EXPECT_EQ(serverDisplayName(ModelServerKind::localServer, QUrl("http://localhost:1234")), "LM Studio");
    EXPECT_EQ(serverDisplayName(ModelServerKind::localServer, QUrl("http://localhost:8080")),
              "llama.cpp or MLX");
    // For a server on another machine the host is shown, without its port, in place of a product
    // name.
    EXPECT_EQ(serverDisplayName(ModelServerKind::ollama, QUrl("http://192.168.1.20:11434")), "192.168.1.20");
    EXPECT_EQ(presetForPort(QUrl("http://localhost:8080")), Preset::llamaCpp);
    EXPECT_EQ(presetForPort(QUrl("http://localhost:1337")), Preset::jan);
    // An unlisted port and a URL with no port both fall back to the LM Studio preset.
    EXPECT_EQ(presetForPort(QUrl("http://localhost:5000")), Preset::lmStudio);
    EXPECT_EQ(presetForPort(QUrl("http://localhost")), Preset::lmStudio);
    EXPECT_EQ(ollamaDownloadPage().scheme(), "https");
    EXPECT_EQ(lmStudioPage().scheme(), "https");
}

// The advice to open Settings replaces the reason's own message only when the host is this
// computer; in the other cases the message passes through.
TEST(AvailabilityText, PointsToSettingsOnlyForAServerOnThisComputer) {
    using Reason = ModelAvailability::UnavailableReason;
    const QString noServer =
        "No model server is running on this computer. Open Ollama or LM Studio if you have one, "
        "or get one in Settings › AI.";
    const QString noModel =
        "The model server on this computer has no model loaded. Load one of the models that "
        "fit this computer, listed in Settings › AI.";
    // An available model has nothing to explain, so the result is empty and not an empty string.
    EXPECT_FALSE(unavailableText(ModelAvailability::available()));
    EXPECT_EQ(
        unavailableText(ModelAvailability::unavailable(Reason::ollamaUnreachable("http://localhost:11434"))),
        noServer);
    EXPECT_EQ(
        unavailableText(ModelAvailability::unavailable(Reason::serverUnreachable("http://127.0.0.1:1234"))),
        noServer);
    EXPECT_EQ(
        unavailableText(ModelAvailability::unavailable(Reason::serverHasNoModels("http://localhost:1234"))),
        noModel);
    // A private network address is still another computer, so the reason's own message is kept.
    const auto remote = ModelAvailability::unavailable(Reason::ollamaUnreachable("http://10.0.0.2:11434"));
    EXPECT_EQ(unavailableText(remote), remote.reason->message());
    // Text that can't be read as a local address is treated like a remote one and doesn't fail.
    const auto notURL = ModelAvailability::unavailable(Reason::serverHasNoModels("not a url"));
    EXPECT_EQ(unavailableText(notURL), notURL.reason->message());
    const auto missing = ModelAvailability::unavailable(Reason::ollamaModelMissing("qwen3:8b"));
    EXPECT_TRUE(unavailableText(missing)->startsWith("The model "));
    EXPECT_FALSE(hostIsOnThisMac("localhost:11434")); // no scheme
}

// Walks through the four resolutions: offer, adopt, answered and notFound. The handler of typedIn
// is changed halfway, so the order of the blocks matters.
TEST(ModelServerDetector, ASilentTypedInServerIsKeptAndTheFoundOneOffered) {
    TestHttpServer typedIn; // the address the person entered, not answering as a model server
    typedIn.setHandler([](const test::RecordedRequest&) { return ScriptedResponse::json(503, "{}"); });
    TestHttpServer other;
    serveModels(other, ModelServerKind::localServer, {"m"});
    const Candidate otherCandidate{ModelServerKind::localServer, other.baseUrl()};
    const Candidate configured{ModelServerKind::ollama, typedIn.baseUrl()};

    // The configured address is missing from the list of usual candidates, which marks it as typed
    // in. It is silent, so the server found is only offered and does not replace it.
    const auto offered = await(resolveConfigured(configured, {}, QList<Candidate>{otherCandidate}));
    EXPECT_EQ(offered.kind, Resolution::Kind::offer);
    ASSERT_TRUE(offered.found);
    EXPECT_EQ(offered.found->host, other.baseUrl());

    // On a usual address (the person typed nothing) the found server is adopted.
    const auto adopted =
        await(resolveConfigured(configured, {}, QList<Candidate>{configured, otherCandidate}));
    EXPECT_EQ(adopted.kind, Resolution::Kind::adopt);

    // A configured server that answers is used as it is; nothing else is asked.
    serveModels(typedIn, ModelServerKind::ollama, {"qwen3:8b"});
    // The earlier calls probed this server; their recorded requests must go, or the check for no
    // requests below would fail.
    other.clear();
    const auto answered = await(resolveConfigured(configured, {}, QList<Candidate>{otherCandidate}));
    EXPECT_EQ(answered.kind, Resolution::Kind::answered);
    EXPECT_EQ(answered.found->models, QStringList{"qwen3:8b"});
    EXPECT_TRUE(other.requests().isEmpty());

    // One failing server stands for both the configured address and the only candidate, so nothing
    // is left to offer.
    TestHttpServer silent;
    silent.setHandler([](const test::RecordedRequest&) { return ScriptedResponse::json(500, "{}"); });
    const auto none =
        await(resolveConfigured({ModelServerKind::ollama, silent.baseUrl()}, {},
                                QList<Candidate>{{ModelServerKind::localServer, silent.baseUrl()}}));
    EXPECT_EQ(none.kind, Resolution::Kind::notFound);
    EXPECT_TRUE(isUsualAddress(QUrl("http://localhost:11434")));
    // The comparison is exact: a trailing slash alone makes the address one that was typed in.
    EXPECT_FALSE(isUsualAddress(QUrl("http://localhost:11434/")));
}

} // namespace orvane::ORVANE_TEST_FILE
