/*
 * Runs the assistant's self-test against two HTTP servers on this machine and a scripted on-device
 * model, and checks the text report line by line. A handler on each server answers by request
 * path, so one test can mix a good model list with a late, failing or missing reply. The three
 * back ends appear in a fixed order: on-device, Ollama, local server. Time limits and reported
 * durations run on a manual clock, which moves here when a late reply pushes it past a limit.
 */
#include "ai/session/AssistantSelfTest.h"

#include "tests/ai/providers/ProviderTestSupport.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace std::chrono_literals;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;

// The server takes a free port and is destroyed at the inner brace, so by the time the address is
// returned nothing listens there and a connection is refused. The number is copied out first
// because it cannot be read from the server afterwards.
QUrl closedPort() {
    quint16 port = 0;
    {
        TestHttpServer gone;
        port = gone.port();
    }
    return QUrl(QString("http://127.0.0.1:%1").arg(port));
}

class AssistantSelfTestTest : public ::testing::Test {
protected:
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    TestHttpServer ollamaServer;
    TestHttpServer localServer;
    QTemporaryDir folder;
    // The limits are counted on the manual clock, so a slow machine cannot make a test time out by
    // accident.
    AssistantSelfTest::Environment environment{nullptr, clock, 9s, 20s, 30s};

    // A reply that arrives only after the clock has passed the limit.
    ScriptedResponse late(std::chrono::milliseconds limit, const QByteArray& body) {
        // The local copy lets the timer callback own the clock; capturing this would tie the
        // callback to the fixture's lifetime.
        auto clock = this->clock;
        // The zero timer fires on a later pass of the event loop, after the handler has returned.
        // The 100 ms below are real time and hold the reply back until then, so the limit has
        // passed before the reply arrives.
        QTimer::singleShot(0, [clock, limit] { clock->advance(limit); });
        ScriptedResponse response = ScriptedResponse::json(200, body);
        response.delayMs = 100;
        return response;
    }
};

TEST_F(AssistantSelfTestTest, ReportsEachBackEndInTurnAndWritesTheFile) {
    // Ollama lists its models without a version, then answers too late; the local server has
    // no model set, lists two and answers.
    ollamaServer.setHandler([this](const RecordedRequest& request) {
        if (request.path() == "/api/tags")
            return ScriptedResponse::json(200,
                                          R"({"models":[{"name":"qwen3:8b"},{"name":"llama3:latest"}]})");
        if (request.path() == "/api/version")
            return ScriptedResponse::json(404, "");
        // Any other path is the chat request; the model list and the version have been handled
        // above.
        return late(environment.ollamaLimit,
                    R"({"message":{"role":"assistant","content":"Too late."},"done":true})");
    });
    localServer.setHandler([](const RecordedRequest& request) {
        if (request.path() == "/v1/models")
            return ScriptedResponse::json(200, R"({"data":[{"id":"gemma-3"},{"id":"mistral"}]})");
        return ScriptedResponse::json(
            200, R"({"choices":[{"message":{"role":"assistant","content":"Talk to the owner."}}]})");
    });
    AssistantSelfTest::Backends backends;
    backends.ollama.host = ollamaServer.baseUrl();
    backends.ollama.model = "qwen3:8b";
    backends.localServer.host = localServer.baseUrl();
    // An empty model name makes the run take the first listed one, here gemma-3, as the last
    // report line shows.
    backends.localServer.model = "";
    const QString path = folder.filePath("report.txt");

    const QString report = test::await(AssistantSelfTest::run(backends, path, environment));
    const QString host = localServer.baseUrl().toString();
    // No on-device model is given, so that back end yields one availability line and no reply
    // line. The 404 for the version becomes a question mark while the models are still listed.
    // "Talk to the owner." has 18 characters, and the time is 0 s because the clock stands still
    // during that request.
    EXPECT_EQ(report, "apple-intelligence availability: " +
                          ModelAvailability::UnavailableReason::deviceNotEligible().message() +
                          "\nollama ? models: qwen3:8b, llama3:latest"
                          "\nollama chat failed: Timeout.Expired"
                          "\nlocal server " +
                          host +
                          " models: gemma-3, mistral"
                          "\nlocal server reply (gemma-3): 18 characters in 0 s");
    // The file holds the returned report plus one closing newline, which the returned string
    // lacks.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), report + "\n");
    // Let the late answer arrive and be dropped.
    test::settle();
}

// An available on-device model gives two lines, availability and reply; a server that cannot be
// reached gives a single line and no chat line, hence four in total.
TEST_F(AssistantSelfTestTest, UnreachableServersAndAnAvailableOnDeviceModel) {
    auto onDevice = std::make_shared<test::ScriptedModel>(LanguageModelProviderID::appleIntelligence);
    onDevice->answers = {"Restart with a small task."};
    AssistantSelfTest::Backends backends;
    backends.onDevice = onDevice;
    backends.ollama.host = closedPort();
    backends.localServer.host = closedPort();

    const QString report = test::await(AssistantSelfTest::run(backends, std::nullopt, environment));
    const QStringList lines = report.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "apple-intelligence availability: available");
    // "Restart with a small task." has 26 characters; the report gives the length and not the
    // text.
    EXPECT_EQ(lines[1], "foundation-models reply: 26 characters in 0 s");
    EXPECT_TRUE(lines[2].startsWith("ollama unreachable: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("local server unreachable: ")) << lines[3].toStdString();
    ASSERT_EQ(onDevice->requests.size(), 1);
    EXPECT_EQ(onDevice->requests[0].instructions, "You are a concise project assistant.");
    EXPECT_EQ(onDevice->requests[0].prompt,
              "In one sentence, what is a good first step when a project has stalled for two weeks?");
    EXPECT_EQ(onDevice->requests[0].settings, (GenerationSettings{0.0, std::nullopt}));
}

// Three back ends with two lines each make six: a failure in one takes its own line and the next
// back end still runs.
TEST_F(AssistantSelfTestTest, FailedRepliesAreReportedAndTheRunGoesOn) {
    auto onDevice = std::make_shared<test::ScriptedModel>(LanguageModelProviderID::appleIntelligence);
    // No answer scripted: the reply fails.
    ollamaServer.setHandler([](const RecordedRequest& request) {
        if (request.path() == "/api/tags")
            return ScriptedResponse::json(200, R"({"models":[{"name":"qwen3:8b"}]})");
        if (request.path() == "/api/version")
            return ScriptedResponse::json(200, R"({"version":"0.9.1"})");
        // The error text in the body of the 500 reply is what the report shows after the error
        // name.
        return ScriptedResponse::json(500, R"({"error":"out of memory"})");
    });
    localServer.setHandler([](const RecordedRequest& request) {
        if (request.path() == "/v1/models")
            return ScriptedResponse::json(200, R"({"data":[]})");
        // This reply would give a line about one character; the last expectation shows that with
        // an empty model list the run reports the server as unavailable instead.
        return ScriptedResponse::json(200, R"({"choices":[{"message":{"role":"assistant","content":"x"}}]})");
    });
    AssistantSelfTest::Backends backends;
    backends.onDevice = onDevice;
    backends.ollama.host = ollamaServer.baseUrl();
    backends.ollama.model = "qwen3:8b";
    backends.localServer.host = localServer.baseUrl();
    backends.localServer.model = "";

    const QStringList lines =
        test::await(AssistantSelfTest::run(backends, std::nullopt, environment)).split('\n');
    // The size is asserted, not just expected, because the checks below index up to lines[5].
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], "foundation-models failed: ProviderError.generation: no answer scripted");
    EXPECT_EQ(lines[2], "ollama 0.9.1 models: qwen3:8b");
    EXPECT_EQ(lines[3], "ollama chat failed: ProviderError.generation: out of memory");
    EXPECT_EQ(lines[4], "local server " + localServer.baseUrl().toString() + " models: ");
    // A server without models cannot answer.
    EXPECT_TRUE(lines[5].startsWith("local server chat failed: ProviderError.unavailable: "))
        << lines[5].toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
