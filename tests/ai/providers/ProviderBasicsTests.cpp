/*
 * Checks the small building blocks that the model providers share: error summaries and event
 * kinds, provider ids, token estimates, availability sentences, throttled text events, and the
 * address and key rules for local servers. Most tests compare a pure function with fixed expected
 * values. The text emitter test instead moves a clock by hand, so its order of pushes, flushes and
 * clock steps matters. No server is contacted; the addresses are only parsed and compared.
 */
#include "ai/providers/LanguageModelProvider.h"
#include "ai/providers/LocalServerConfiguration.h"
#include "ai/providers/ModelAvailability.h"
#include "ai/providers/ProviderError.h"
#include "ai/providers/TextEmitter.h"

#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Reason = ModelAvailability::UnavailableReason;
using E = AssistantEvent::ErrorKind;

TEST(ProviderError, SummariesAndEventKinds) {
    struct Case {
        ProviderError error;
        const char* summary;
        E kind;
    };
    // Pairs errors with their summary and the event kind they turn into. Several errors share a
    // kind: busy and a timed-out tool hold both become generation, while an exhausted tool budget
    // has its own. Quotes inside a reason are escaped in the summary, as the "hi" row shows.
    const std::vector<Case> cases = {
        {ProviderError::conversationEnded(), R"(unavailable: unknown("conversation ended"))", E::unavailable},
        {ProviderError::unavailable(Reason::ollamaUnreachable("http://localhost:11434")),
         R"(unavailable: ollamaUnreachable(host: "http://localhost:11434"))", E::unavailable},
        {ProviderError::unavailable(Reason::serverModelMissing("m")),
         R"(unavailable: serverModelMissing(model: "m"))", E::unavailable},
        {ProviderError::unavailable(Reason::deviceNotEligible()), "unavailable: deviceNotEligible",
         E::unavailable},
        {ProviderError::unavailable(Reason::unknown("say \"hi\"")), R"(unavailable: unknown("say \"hi\""))",
         E::unavailable},
        {ProviderError::generation("boom"), "boom", E::generation},
        {ProviderError::busy(), "busy", E::generation},
        {ProviderError::guardrail(), "guardrail", E::guardrail},
        {ProviderError::contextWindowExceeded(), "context window exceeded", E::context},
        {ProviderError::toolHoldTimedOut(), "tool hold timed out", E::generation},
        {ProviderError::toolBudgetExhausted(), "tool budget exhausted", E::budget},
        {ProviderError::cancelled(), "cancelled", E::cancelled},
    };
    for (const auto& c : cases) {
        // Names the failing row in the test output, since the expectations below are shared by the
        // whole table.
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(c.error.summary(), QString::fromUtf8(c.summary));
        EXPECT_EQ(c.error.eventKind(), c.kind);
    }
}

TEST(LanguageModelProviderID, DecodesKnownRawValuesOnly) {
    EXPECT_EQ(languageModelProviderIDFromWire("fake"), LanguageModelProviderID::fake);
    EXPECT_EQ(languageModelProviderIDFromWire("ollama"), LanguageModelProviderID::ollama);
    // Matching is case-sensitive, and an unmatched value gives an empty optional, not a default
    // provider.
    EXPECT_FALSE(languageModelProviderIDFromWire("Ollama").has_value());
    EXPECT_TRUE(usesModelServer(LanguageModelProviderID::openAICompatible));
    EXPECT_FALSE(usesModelServer(LanguageModelProviderID::appleIntelligence));
}

TEST(TokenEstimate, CountsUtf8Bytes) {
    EXPECT_EQ(estimatedTokens(QString()), 0);
    EXPECT_EQ(estimatedTokens(QStringLiteral("abc")), 1);
    EXPECT_EQ(estimatedTokens(QStringLiteral("abcd")), 2);
    // Two characters, yet the result equals that of "abcd", because the estimate follows the UTF-8
    // length and not QString's UTF-16 length. The expected values fit bytes divided by three,
    // rounded up: 0 gives 0, 3 gives 1, 4 gives 2.
    EXPECT_EQ(estimatedTokens(QStringLiteral("\u00e9\u00e9")), 2);        // 4 bytes
    EXPECT_EQ(estimatedTokens(QString::fromUtf8("\xF0\x9F\x98\x80")), 2); // one 4-byte scalar
}

TEST(ModelAvailability, ServerSentencesNameTheServerAndNeverTheOnDeviceModel) {
    const QString host = "http://localhost:1234";
    const auto unreachable = Reason::serverUnreachable(host).message();
    // The sentence is compared in full, typographic quotes and arrow included, so rewording the
    // message means changing this text too.
    EXPECT_EQ(unreachable,
              QString::fromUtf8("No model server is answering at http://localhost:1234. Start LM "
                                "Studio’s server, llama-server or mlx_lm.server, or choose another "
                                "model server in Settings › AI."));
    EXPECT_EQ(Reason::ollamaModelMissing("qwen3:8b").message(),
              QString::fromUtf8(
                  "The model qwen3:8b isn’t installed. Run `ollama pull qwen3:8b` or pick another model."));
    // These reasons concern a server the user runs, so wording about the built-in model would send
    // the user to the wrong remedy. A new server reason has to be added to this list to be
    // covered.
    for (const auto& reason :
         {Reason::ollamaUnreachable(host), Reason::ollamaModelMissing("m"), Reason::serverUnreachable(host),
          Reason::serverModelMissing("m"), Reason::serverHasNoModels(host)}) {
        const QString message = reason.message();
        SCOPED_TRACE(message.toStdString());
        EXPECT_FALSE(message.contains("Apple Intelligence"));
        EXPECT_FALSE(message.contains("on-device"));
        EXPECT_FALSE(message.contains("Mac"));
    }
    // The text given to unknown() does not reach the user; the sentence is the one for an
    // ineligible device. That text does appear in ProviderError's summary.
    EXPECT_EQ(Reason::unknown("anything").message(), Reason::deviceNotEligible().message());
    // An available model has no message at all, so callers must check the optional before using
    // it.
    EXPECT_FALSE(ModelAvailability::available().message().has_value());
    EXPECT_FALSE(ModelAvailability::unavailable(Reason::modelNotReady()).isAvailable());
}

// A clock that moves only when advance() is called, which lets the emitter test hit exact
// intervals without sleeping.
class EmitterClock {
public:
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    void advance(int ms) { now += std::chrono::milliseconds(ms); }
};

TEST(TextEmitter, ThrottlesPushesAndFlushesTheHeldSnapshot) {
    EmitterClock clock;
    QList<AssistantEvent> events;
    // Both lambdas capture by reference, so clock and events are declared before the emitter and
    // outlive it. The second lambda is read afresh on each call, which is how advance() takes
    // effect.
    TextEmitter emitter([&](const AssistantEvent& e) { events.append(e); }, [&] { return clock.now; });

    emitter.flush(); // nothing to send after creation
    EXPECT_TRUE(events.isEmpty());
    clock.advance(10);
    emitter.push("a"); // first push goes out at once
    clock.advance(10);
    emitter.push("ab"); // held
    ASSERT_EQ(events.size(), 1);
    // A flush ignores the interval: the held "ab" goes out only 10 ms after "a". It also restarts
    // the interval for later pushes.
    emitter.flush();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1], AssistantEvent::makeText("ab"));
    clock.advance(100);
    emitter.push("ab"); // same text: nothing
    EXPECT_EQ(events.size(), 2);
    emitter.push("abc"); // exactly 80 ms and more after the flush
    EXPECT_EQ(events.size(), 3);
    // Exactly 80 ms after the last event is already enough, so the limit is inclusive.
    clock.advance(80);
    emitter.push("abcd");
    EXPECT_EQ(events.size(), 4);

    // Reset drops the remembered text and the throttle. The flush has nothing to send, and "x"
    // goes out at once although the clock has not moved since "abcd".
    emitter.reset();
    emitter.flush();
    EXPECT_EQ(events.size(), 4);
    emitter.push("x");
    EXPECT_EQ(events.size(), 5);

    // Appending extends the held snapshot under the same throttle.
    emitter.append(u"y");
    EXPECT_EQ(emitter.latest(), "xy");
    EXPECT_EQ(events.size(), 5);
    // By now "xy" has been held for 80 ms, but the clock alone sends nothing; the next append
    // does. The event carries the whole text "xyz", not just the new piece.
    clock.advance(80);
    emitter.append(u"z");
    ASSERT_EQ(events.size(), 6);
    EXPECT_EQ(events.last(), AssistantEvent::makeText("xyz"));
}

TEST(ModelServerKey, SendsOnlyOverHttpsOrToLoopback) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"http://127.0.0.1:1234", true},  {"http://[::1]:1234", true},
        {"http://LOCALHOST:11434", true}, {"https://example.com", true},
        {"HTTPS://10.0.0.2", true},       {"http://127.0.0.256:1", false},
        {"http://127.1:1234", true}, // QUrl reads the short form as 127.0.0.1
        {"http://10.0.0.2:1234", false},  {"http://api.localhost:1234", false},
        {"ftp://localhost", false},       {"localhost:1234", false},
    };
    for (const auto& [address, allowed] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(ModelServerKey::maySend(QUrl(address)), allowed);
    }
    // With no address there is nothing to judge, and the answer is no.
    EXPECT_FALSE(ModelServerKey::maySend(std::nullopt));

    HTTPRequest request;
    request.url = QUrl("http://localhost:1234/v1/models");
    // The key is trimmed first, so one made of blanks and line breaks counts as absent and adds no
    // header.
    ModelServerKey::apply(request, QString(" \n "));
    EXPECT_FALSE(request.headers.value("Authorization"));
    ModelServerKey::apply(request, QString("  secret \n"));
    EXPECT_EQ(request.headers.value("Authorization"), QByteArray("Bearer secret"));
    HTTPRequest remote;
    remote.url = QUrl("http://10.0.0.2:1234/v1/models");
    // A refused address leaves the request without the header and raises no error; the request
    // itself remains usable.
    ModelServerKey::apply(remote, QString("secret"));
    EXPECT_FALSE(remote.headers.value("Authorization"));
}

TEST(LocalServerConfiguration, EndpointsGoUnderV1) {
    // A trailing slash or an existing /v1 must not double up, so these four spellings lead to the
    // same endpoints.
    for (const char* host : {"http://localhost:1234", "http://localhost:1234/", "http://localhost:1234/v1",
                             "http://localhost:1234/v1/"}) {
        LocalServerConfiguration configuration;
        configuration.host = QUrl(host);
        SCOPED_TRACE(host);
        EXPECT_EQ(configuration.endpoint("chat/completions"),
                  QUrl("http://localhost:1234/v1/chat/completions"));
        EXPECT_EQ(configuration.endpoint("models"), QUrl("http://localhost:1234/v1/models"));
    }
    LocalServerConfiguration api;
    // Any other path is kept and /v1 goes after it, as for a server mounted below a prefix.
    api.host = QUrl("http://localhost:8080/api");
    EXPECT_EQ(api.endpoint("models"), QUrl("http://localhost:8080/api/v1/models"));
}

TEST(LocalServerConfiguration, JsonLeavesOutAbsentKeyAndContext) {
    const auto decoded = OrvaneCoding::decode<LocalServerConfiguration>(
        R"({"host":"http://localhost:1234","model":"m","requestTimeout":2})");
    EXPECT_FALSE(decoded.apiKey.has_value());
    EXPECT_FALSE(decoded.contextTokens.has_value());
    // Absent optionals are left out of the JSON instead of being written as null, and decoding the
    // result gives back an equal value.
    const QByteArray encoded = OrvaneCoding::encode(decoded);
    EXPECT_FALSE(encoded.contains("apiKey"));
    EXPECT_FALSE(encoded.contains("contextTokens"));
    EXPECT_EQ(OrvaneCoding::decode<LocalServerConfiguration>(encoded), decoded);
    // This preset has no command to offer, so the result is empty and a caller must handle that
    // case.
    EXPECT_FALSE(LocalServerConfiguration::startCommand(LocalServerConfiguration::Preset::jan,
                                                        LocalModelCatalog::defaultModel()));
    EXPECT_EQ(LocalServerConfiguration::startCommand(LocalServerConfiguration::Preset::mlx,
                                                     LocalModelCatalog::defaultModel()),
              "mlx_lm.server --model mlx-community/Qwen3-4B-Instruct-2507-4bit --port 8080");
}

} // namespace orvane::ORVANE_TEST_FILE
