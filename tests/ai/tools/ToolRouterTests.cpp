/*
 * Pins how a message is routed to a small set of tool groups. The router normalises the message
 * and scores it against keywords; depending on its strategy it may then ask a language model for a
 * first and second area, and it falls back to work when neither gives an answer. A decision
 * carries the groups, the primary one, the scores and the source that decided. ScriptedProvider
 * plays the model, so the tests can fix its answer and inspect what it was asked.
 */
#include "ai/providers/LanguageModelProvider.h"
#include "ai/tools/ToolRouter.h"
#include "api/core/OrvaneCoding.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using Source = ToolRouter::Decision::Source;
using G = ToolGroup;

// A provider whose structured answer is scripted; it records what it was asked.
class ScriptedProvider : public LanguageModelProvider {
public:
    std::optional<QString> answer; // none: the call fails
    QString lastInstructions;
    QString lastPrompt;
    QString lastSchemaName;
    GenerationSettings lastSettings;
    // Lets a test prove that the model was asked exactly once, or not at all.
    int calls = 0;

    LanguageModelProviderID id() const override { return LanguageModelProviderID::fake; }
    QCoro::Task<ModelAvailability> checkAvailability() override { co_return ModelAvailability{}; }
    QCoro::Task<void> prewarm() override { co_return; }
    // Routing goes through generateJSON alone; this and the conversation call below return empty
    // results just to complete the interface.
    QCoro::Task<QString> respond(QString, QString, GenerationSettings, CancellationToken) override {
        co_return QString();
    }
    QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversation(QString, QList<AssistantToolDescriptor>, AssistantEventSink) override {
        co_return std::shared_ptr<ConversationHandle>();
    }
    QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString instructions, QString prompt,
                                      GenerationSettings settings, CancellationToken) override {
        // Counted before the possible throw, so a failed request still shows up as one call.
        ++calls;
        lastSchemaName = schema.name;
        lastInstructions = instructions;
        lastPrompt = prompt;
        lastSettings = settings;
        if (!answer)
            throw ProviderError::busy();
        co_return *answer;
    }
};

// Covers the assistant's six groups, which with the default vocabulary is the standard
// configuration. extendedRouter covers all ten, and that changes both the vocabulary and how ties
// are broken.
ToolRouter standardRouter(ToolRouter::Strategy strategy = ToolRouter::Strategy::hybrid, int limit = 2) {
    return ToolRouter(strategy, assistantToolGroups(), limit);
}

ToolRouter extendedRouter(int limit = 2) {
    return ToolRouter(ToolRouter::Strategy::hybrid, allToolGroups(), limit);
}

struct KeywordCase {
    const char* message;
    bool extended;
    // Lists only the groups that scored; an empty map means that no keyword matched.
    QMap<ToolGroup, int> scores;
    QList<ToolGroup> groups;
    ToolGroup primary;
};

TEST(ToolRouter, KeywordScoringAndPickInBothConfigurations) {
    // The primary is the highest score, so the quote message (invoices 2, clients 1) gives
    // invoices although clients sorts first. On a tie the standard router takes the earlier group:
    // the Kims message scores work 1 and clients 1 and gives work, while the extended router gives
    // clients. A second group is not certain either: clients with 1 against inbox with 4 is left
    // out, though the limit has room for it.
    const KeywordCase cases[] = {
        {"Create a bug ticket for the login page", false, {{G::work, 2}}, {G::work}, G::work},
        {"How is the Atlas project doing?", false, {{G::planning, 2}}, {G::planning}, G::planning},
        {"Send the invoice to the Hills and follow up next week",
         false,
         {{G::waiting, 1}, {G::invoices, 1}},
         {G::waiting, G::invoices},
         G::waiting},
        {"Is the quote for the deck accepted?",
         false,
         {{G::invoices, 2}, {G::clients, 1}},
         {G::clients, G::invoices},
         G::invoices},
        {"Who\u2019s on the design team?", false, {{G::lookups, 1}}, {G::lookups}, G::lookups},
        {"Who's on the design team?", false, {{G::lookups, 2}}, {G::lookups}, G::lookups},
        {"What did the buyer say in the lead form?",
         true,
         {{G::inbox, 4}, {G::clients, 1}},
         {G::inbox},
         G::inbox},
        {"catch me up on the sprint",
         true,
         {{G::work, 2}, {G::planning, 1}, {G::initiatives, 1}},
         {G::work, G::initiatives},
         G::work},
        {"What's the status of the deal with the Kims",
         true,
         {{G::work, 1}, {G::clients, 1}},
         {G::work, G::clients},
         G::clients},
        {"What's the status of the deal with the Kims",
         false,
         {{G::work, 1}, {G::clients, 1}},
         {G::work, G::clients},
         G::work},
        {"Any docs on the Hill account?", true, {{G::knowledge, 1}}, {G::knowledge}, G::knowledge},
        {"Ask the doctor", true, {}, {G::work}, G::work},
    };
    for (const KeywordCase& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRouter router = c.extended ? extendedRouter() : standardRouter();
        // Without a provider the hybrid strategy has no model to ask, so a message without
        // keywords, such as the doctor one, ends in the work fallback.
        const auto decision = test::await(router.route(QString::fromUtf8(c.message), nullptr));
        EXPECT_EQ(decision.scores, c.scores);
        // The set is compared in its sorted form, so which group won shows only in primary.
        EXPECT_EQ(decision.groups, ToolGroupSet(c.groups));
        EXPECT_EQ(decision.primary, c.primary);
        EXPECT_EQ(decision.source, c.scores.isEmpty() ? Source::fallback : Source::keywords);
    }
    // "docs" scores nothing in the standard configuration.
    EXPECT_TRUE(standardRouter().scores(QStringLiteral("Any docs on the Hill account?")).isEmpty());
}

// Waiting and invoices both match, and with room for one the earlier group stays. A limit of 0 is
// raised to 1, so a decision can always hold a group.
TEST(ToolRouter, GroupLimitCutsThePick) {
    const auto decision = test::await(standardRouter(ToolRouter::Strategy::hybrid, 1)
                                          .route(QStringLiteral("Send the invoice and follow up"), nullptr));
    EXPECT_EQ(decision.groups, ToolGroupSet{G::waiting});
    EXPECT_EQ(ToolRouter(ToolRouter::Strategy::hybrid, {G::work}, 0).maximumGroups, 1);
}

// Letters are lowered, accents kept, and runs of spaces or tabs become one space. Punctuation
// goes, except for the apostrophe and hyphen inside a word, so to-do's survives whole.
TEST(ToolRouter, NormalisesMessagesAndVocabulary) {
    EXPECT_EQ(ToolRouter::normalise(QStringLiteral("  Héllo, WORLD!! to-do's\tok ")),
              QStringLiteral("héllo world to-do's ok"));
    EXPECT_EQ(ToolRouter::normalise(QStringLiteral("...")), QString());

    // Keywords are normalised like messages, so "Board-Review" matches board-review. The custom
    // vocabulary replaces the built-in one: work has an empty list, so bug and ticket score
    // nothing.
    ToolRouter router(ToolRouter::Strategy::keywords, assistantToolGroups(), 2,
                      {{G::work, {}}, {G::planning, {QStringLiteral("Board-Review")}}});
    EXPECT_FALSE(router.isStandardConfiguration());
    const auto scores = router.scores(QStringLiteral("bug ticket for the board-review"));
    EXPECT_EQ(scores, (QMap<ToolGroup, int>{{G::planning, 1}}));
}

TEST(ToolRouter, AsksTheModelWhenKeywordsFindNothing) {
    auto provider = std::make_shared<ScriptedProvider>();
    provider->answer = QStringLiteral(R"({"first":"clients","second":"work","extra":1})");
    const auto decision = test::await(standardRouter().route(QStringLiteral("Thanks!"), provider));
    EXPECT_EQ(decision.source, Source::model);
    EXPECT_EQ(decision.groups, (ToolGroupSet{G::work, G::clients}));
    // The model's first answer becomes the primary, even though the set sorts work ahead of
    // clients. The unknown key extra is ignored.
    EXPECT_EQ(decision.primary, G::clients);
    EXPECT_TRUE(decision.scores.isEmpty());
    EXPECT_EQ(provider->lastSchemaName, QStringLiteral("ToolGroupChoice"));
    // The model gets the message as written, with its capital and exclamation mark, not the
    // normalised form used for scoring.
    EXPECT_EQ(provider->lastPrompt, QStringLiteral("Thanks!"));
    EXPECT_EQ(provider->lastSettings, (GenerationSettings{0.0, 40}));
    EXPECT_EQ(provider->lastInstructions, ToolRouter::standardInstructions());
    EXPECT_TRUE(provider->lastInstructions.startsWith(
        QStringLiteral("Classify which Orvane areas a message needs. Areas:\n- work: issues and tasks")));
    EXPECT_TRUE(
        provider->lastInstructions.endsWith(QStringLiteral("and a second only when clearly needed.")));
}

struct ModelCase {
    const char* name;
    ToolRouter router;
    const char* message;
    std::optional<const char*> answer;
    ToolGroupSet groups;
    Source source;
};

// An answer counts only if its first area is one of the router's own groups; otherwise work is
// used and the source says fallback. A repeated second area collapses into one group, and a limit
// of one drops the second. Under the model strategy a failed request goes straight to the
// fallback, even when "a bug ticket" would have scored on keywords.
TEST(ToolRouter, ModelAnswersAndFallbacks) {
    const ModelCase cases[] = {
        {"duplicate second", extendedRouter(), "hm", R"({"first":"people","second":"people"})",
         ToolGroupSet{G::people}, Source::model},
        {"outside the groups", ToolRouter(ToolRouter::Strategy::hybrid, {G::work, G::inbox}, 2), "hm",
         R"({"first":"people"})", ToolGroupSet::workOnly(), Source::fallback},
        {"limit one", extendedRouter(1), "hm", R"({"first":"planning","second":"clients"})",
         ToolGroupSet{G::planning}, Source::model},
        {"standard with work only", ToolRouter(ToolRouter::Strategy::hybrid, {G::work}, 2), "hm",
         R"({"first":"clients"})", ToolGroupSet::workOnly(), Source::fallback},
        {"unknown area", standardRouter(), "hm", R"({"first":"people"})", ToolGroupSet::workOnly(),
         Source::fallback},
        {"provider fails", standardRouter(), "hm", std::nullopt, ToolGroupSet::workOnly(), Source::fallback},
        {"model strategy fails although keywords scored", standardRouter(ToolRouter::Strategy::model),
         "a bug ticket", std::nullopt, ToolGroupSet::workOnly(), Source::fallback},
        {"model strategy overrides keywords", standardRouter(ToolRouter::Strategy::model), "a bug ticket",
         R"({"first":"invoices"})", ToolGroupSet{G::invoices}, Source::model},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = std::make_shared<ScriptedProvider>();
        // Left empty, the answer makes the provider throw, which the router must absorb instead of
        // passing on.
        if (c.answer)
            provider->answer = QString::fromUtf8(*c.answer);
        const auto decision = test::await(c.router.route(QString::fromUtf8(c.message), provider));
        EXPECT_EQ(decision.groups, c.groups);
        EXPECT_EQ(decision.source, c.source);
        // One request per message: a failed or unusable answer is not retried.
        EXPECT_EQ(provider->calls, 1);
    }
}

TEST(ToolRouter, ExtendedInstructionsFollowTheRoutersGroups) {
    auto provider = std::make_shared<ScriptedProvider>();
    provider->answer = QStringLiteral(R"({"first":"clients"})");
    // Neither the six standard groups nor all ten: the prompt must list just these two, with the
    // agent wording for clients, and the schema has its own name.
    const ToolRouter router(ToolRouter::Strategy::hybrid, {G::inbox, G::clients}, 2);
    const auto decision = test::await(router.route(QStringLiteral("hm"), provider));
    EXPECT_EQ(decision.groups, ToolGroupSet{G::clients});
    EXPECT_EQ(provider->lastSchemaName, QStringLiteral("AgentToolGroupChoice"));
    EXPECT_EQ(
        provider->lastInstructions,
        QStringLiteral("Classify which Orvane areas a message needs. Areas:\n"
                       "- inbox: lead-form inquiries and buyer conversations: read them, reply, capture "
                       "them as leads\n"
                       "- clients: deals or leads, pipeline stages, and notes on them\n"
                       "Pick the one area most likely needed, and a second only when clearly needed."));
}

TEST(ToolRouter, KeywordStrategyNeverAsksTheModel) {
    auto provider = std::make_shared<ScriptedProvider>();
    provider->answer = QStringLiteral(R"({"first":"clients"})");
    const auto decision = test::await(
        standardRouter(ToolRouter::Strategy::keywords).route(QStringLiteral("Thanks!"), provider));
    // The whole decision is compared, so empty scores and the fallback source are checked together
    // with the groups. The provider has an answer ready, but this strategy must not use it.
    EXPECT_EQ(decision, ToolRouter::Decision(ToolGroupSet::workOnly(), G::work, Source::fallback, {}));
    EXPECT_EQ(provider->calls, 0);
}

TEST(ToolRouter, StrategyAndSourceCodeAsRawValues) {
    EXPECT_EQ(OrvaneCoding::decode<ToolRouter::Strategy>("\"hybrid\""), ToolRouter::Strategy::hybrid);
    EXPECT_EQ(OrvaneCoding::encode(Source::fallback), QByteArray("\"fallback\""));
    // Raw values are case-sensitive, so a capital letter is enough to be refused.
    EXPECT_THROW(OrvaneCoding::decode<ToolRouter::Strategy>("\"Hybrid\""), DecodingError);
}

TEST(ToolGroupChoice, SchemaTextAndDecoding) {
    // An exact text comparison, so key order counts too. Only first is required, and the enum
    // holds the six assistant groups.
    EXPECT_EQ(
        ToolGroupChoice::jsonSchema(),
        QStringLiteral(
            R"({"additionalProperties":false,"properties":{"first":{"description":"The area most likely needed.","enum":["work","planning","clients","waiting","invoices","lookups"],"type":"string"},"second":{"description":"A second area, only when clearly needed.","enum":["work","planning","clients","waiting","invoices","lookups"],"type":"string"}},"required":["first"],"type":"object"})"));
    try {
        // The name people is a valid ToolGroup elsewhere but not among these six, so decoding
        // refuses it here, before the router could pick it.
        decodeArguments<ToolGroupChoice>(QStringLiteral(R"({"first":"people"})"));
        FAIL();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("Unexpected rawValue \"people\" for ToolGroupArgument"));
    }
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
