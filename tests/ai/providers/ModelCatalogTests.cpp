/*
 * Checks which models suit a computer, how model names are matched, how availability answers are
 * reused and how settings become a provider. The catalog tests are plain calls with a memory size
 * or a name. The availability test counts real checks with a fake provider and moves a clock by
 * hand, and the factory test changes one settings object step by step and rebuilds from it.
 */
#include "ai/providers/AssistantAvailability.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "ai/providers/LocalModelCatalog.h"
#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "kit/app/Settings.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using namespace LocalModelCatalog;
// Unsigned 64-bit, because products such as 64 * GiB don't fit in 32 bits.
constexpr quint64 GiB = 1ULL << 30;

TEST(LocalModelCatalog, FallbacksAndFitFollowMemory) {
    // More memory only adds tags at the end: two at 16 GiB, a third at 32 and a fourth at 64.
    EXPECT_EQ(fallbackTags(16 * GiB), (QStringList{"qwen3:8b", "llama3.2:3b"}));
    EXPECT_EQ(fallbackTags(32 * GiB), (QStringList{"qwen3:8b", "llama3.2:3b", "gpt-oss:20b"}));
    EXPECT_EQ(fallbackTags(64 * GiB),
              (QStringList{"qwen3:8b", "llama3.2:3b", "gpt-oss:20b", "qwen3:30b-a3b-instruct-2507-q4_K_M"}));
    // What counts is the model's share of memory: 5 of 16 is about 0.31 and comfortable, 8 of 16
    // is 0.5 and tight, 8 of 8 is too large.
    EXPECT_EQ(fit(5.0, 16 * GiB), Fit::comfortable);
    EXPECT_EQ(fit(8.0, 16 * GiB), Fit::tight);
    EXPECT_EQ(fit(8.0, 8 * GiB), Fit::tooLarge);
    EXPECT_EQ(fit(4.0, 8 * GiB), Fit::tight);
    // Both limits belong to the better class: exactly 0.35 of memory is still comfortable and
    // exactly 0.55 still tight.
    EXPECT_EQ(fit(0.35 * 20, 20 * GiB), Fit::comfortable);
    EXPECT_EQ(fit(0.55 * 20, 20 * GiB), Fit::tight);
}

TEST(LocalModelCatalog, MatchingIgnoresCasePunctuationAndQuantisation) {
    EXPECT_EQ(model("qwen3:4b-instruct-2507-q4_K_M")->id, "qwen3-4b-instruct-2507");
    EXPECT_EQ(model("QWEN3:4B-INSTRUCT-2507")->id, "qwen3-4b-instruct-2507");
    EXPECT_EQ(model("qwen3-4b-instruct-2507")->id, "qwen3-4b-instruct-2507");
    EXPECT_EQ(model("llama3.2:3b-instruct-q8_0")->id, "llama3.2-3b");
    // An empty name must match nothing, although it is a prefix of every id.
    EXPECT_FALSE(model(""));
    EXPECT_FALSE(model("mistral:7b"));
    // Three states are possible: this model has the setting false, while the next two have no
    // setting at all, which is what EXPECT_FALSE tests on an optional.
    EXPECT_EQ(thinkSetting("qwen3:8b"), false);
    EXPECT_FALSE(thinkSetting("qwen3:4b-instruct-2507-q4_K_M"));
    EXPECT_FALSE(thinkSetting("mistral"));
    // Letters and digits of other scripts are kept as well; only punctuation and spaces go.
    EXPECT_EQ(alphanumericsOnly(QString::fromUtf8("a-b_c:d.e f\u00e9\u0416\u0663")),
              QString::fromUtf8("abcdef\u00e9\u0416\u0663"));
}

namespace {

// Gives a fixed answer and counts how often it is asked, which shows whether the cache was used.
// The other methods return empty results just to satisfy the interface.
class CountingProvider final : public LanguageModelProvider {
public:
    explicit CountingProvider(LanguageModelProviderID id, ModelAvailability answer)
        : m_id(id)
        , m_answer(std::move(answer)) {}
    int checks = 0;
    LanguageModelProviderID id() const override { return m_id; }
    QCoro::Task<ModelAvailability> checkAvailability() override {
        ++checks;
        co_return m_answer;
    }
    QCoro::Task<void> prewarm() override { co_return; }
    QCoro::Task<QString> respond(QString, QString, GenerationSettings, CancellationToken) override {
        co_return QString();
    }
    QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversation(QString, QList<AssistantToolDescriptor>, AssistantEventSink) override {
        co_return std::shared_ptr<ConversationHandle>();
    }
    QCoro::Task<QString> generateJSON(StructuredOutputSchema, QString, QString, GenerationSettings,
                                      CancellationToken) override {
        co_return QString();
    }

private:
    LanguageModelProviderID m_id;
    ModelAvailability m_answer;
};

} // namespace

TEST(AssistantAvailability, ReusesAnswersForThirtySecondsPerBackEnd) {
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(5));
    // The clock reads the local variable by reference, so adding to it below moves time without
    // waiting.
    AssistantAvailability::setClockForTesting([&] { return now; });
    // The cache is shared by the whole process, so answers left by other tests are cleared first.
    AssistantAvailability::invalidate();
    auto down = std::make_shared<CountingProvider>(
        LanguageModelProviderID::openAICompatible,
        ModelAvailability::unavailable(ModelAvailability::UnavailableReason::serverUnreachable("http://x")));
    EXPECT_FALSE(test::await(AssistantAvailability::check(down)).isAvailable());
    now += std::chrono::seconds(10);
    test::await(AssistantAvailability::check(down));
    EXPECT_EQ(down->checks, 1); // unavailable answers are cached too
    // Another provider id has its own entry, so the cached unavailable answer isn't reused for it.
    auto other =
        std::make_shared<CountingProvider>(LanguageModelProviderID::ollama, ModelAvailability::available());
    test::await(AssistantAvailability::check(other));
    EXPECT_EQ(other->checks, 1);
    // The age counts from the check and not from the last use: 10 + 20 = 30 seconds, and at
    // exactly 30 the answer has expired.
    now += std::chrono::seconds(20); // 30 s after the first answer
    test::await(AssistantAvailability::check(down));
    EXPECT_EQ(down->checks, 2);
    AssistantAvailability::invalidate();
    test::await(AssistantAvailability::check(down));
    EXPECT_EQ(down->checks, 3);
    // The test clock refers to a local variable, so it must be taken out before this function
    // returns.
    AssistantAvailability::setClockForTesting({});
    AssistantAvailability::invalidate();
}

TEST(AssistantProviderFactory, BuildsTheChosenBackEndFromTheSettings) {
    // A random suite name gives empty settings, so the defaults are what is tested.
    Settings settings(
        std::make_shared<DefaultsSuite>("orvane.test.ai" + QUuid::createUuid().toString(QUuid::Id128)));
    auto provider = AssistantProviderFactory::makeProvider(settings);
    EXPECT_EQ(provider->id(), LanguageModelProviderID::ollama); // the default on this platform

    const OllamaConfiguration fresh = AssistantProviderFactory::ollamaConfiguration(settings, 16 * GiB);
    EXPECT_EQ(fresh.model, "qwen3:4b-instruct-2507-q4_K_M");
    EXPECT_EQ(fresh.fallbackModels, (QStringList{"qwen3:8b", "llama3.2:3b"}));
    EXPECT_EQ(fresh.contextTokens, 16384);
    // The default model has no think setting in the catalog, so none is passed on.
    EXPECT_FALSE(fresh.think);

    settings.setOllamaModel("qwen3:8b");
    const OllamaConfiguration chosen = AssistantProviderFactory::ollamaConfiguration(settings, 16 * GiB);
    // Once the user has picked a model, no other is put in its place, so the fallbacks are empty.
    EXPECT_TRUE(chosen.fallbackModels.isEmpty());
    EXPECT_EQ(chosen.think, false);

    settings.setAiProvider(AIProviderChoice::openAICompatible);
    settings.setLocalServerContextTokens(8192);
    auto server = AssistantProviderFactory::makeProvider(settings);
    EXPECT_EQ(server->id(), LanguageModelProviderID::openAICompatible);
    EXPECT_EQ(server->serverContextTokens(), 8192);
    // Clearing the setting leaves the context size unset and brings back no default number.
    settings.setLocalServerContextTokens(std::nullopt);
    EXPECT_FALSE(AssistantProviderFactory::localServerConfiguration(settings).contextTokens);

    // The provider can be built and keeps its id on any platform this test runs on; nothing here
    // asks whether it is available.
    settings.setAiProvider(AIProviderChoice::appleIntelligence);
    EXPECT_EQ(AssistantProviderFactory::makeProvider(settings)->id(),
              LanguageModelProviderID::appleIntelligence);
}

} // namespace orvane::ORVANE_TEST_FILE
