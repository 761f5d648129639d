/*
 * Drives FoundationModelProvider and its conversations against a scripted model, so sessions,
 * token counts and failures are all under the test's control. FakeModel hands out FakeSession
 * objects and keeps a pointer to each, which lets a test script a session beforehand and read
 * afterwards what the provider did with it. Conversation tests send a message, let the event loop
 * run the turn, and then judge the events collected in an EventLog. The sessions stream on timers,
 * so busy and cancelled states can be reached while a turn is still running.
 */
#include "ai/providers/FoundationModelConversation.h"
#include "ai/providers/FoundationModelProvider.h"
#include "api/core/APIError.h"

#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace orvane::ORVANE_TEST_FILE {

using test::EventLog;
using K = AssistantEvent::Kind;
using E = AssistantEvent::ErrorKind;
using Reason = ModelAvailability::UnavailableReason;

namespace {

// A scripted session: streams its snapshots 5 ms apart, calls its first tool after the
// first snapshot when asked, then fails with `failure` or ends.
class FakeSession final : public OnDeviceSession {
public:
    QStringList snapshots;
    bool callsTool = false;
    // Null means success. The one-shot methods throw it at once, while streamResponse throws it
    // after the last snapshot.
    std::exception_ptr failure;
    QList<OnDeviceTool> tools;
    QList<TranscriptEntry> entries;
    OnDeviceGenerationOptions lastOptions;
    int prewarms = 0;
    QString answer = "answer";

    void prewarm() override { ++prewarms; }
    QCoro::Task<QString> respond(QString, OnDeviceGenerationOptions options) override {
        // Recorded before the failure check, so a test can read the options of a request that
        // failed.
        lastOptions = options;
        if (failure)
            std::rethrow_exception(failure);
        co_return answer;
    }
    QCoro::Task<QString> respondGenerating(QString, StructuredOutputSchema,
                                           OnDeviceGenerationOptions options) override {
        lastOptions = options;
        if (failure)
            std::rethrow_exception(failure);
        co_return answer;
    }
    QCoro::Task<void> streamResponse(QString, OnDeviceGenerationOptions options,
                                     std::function<void(const QString&)> onSnapshot,
                                     CancellationToken cancel) override {
        lastOptions = options;
        for (qsizetype i = 0; i < snapshots.size(); ++i) {
            // The pause gives control back to the event loop, which is what lets a test send again
            // or cancel in the middle of a turn.
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            // Checked after the pause and before the snapshot, so a turn cancelled during the wait
            // delivers no further text.
            cancel.throwIfCancelled();
            onSnapshot(snapshots[i]);
            if (i == 0 && callsTool && !tools.isEmpty()) {
                try {
                    // A local copy keeps the callable alive across the suspension, whatever
                    // happens to the tools list meanwhile.
                    const auto call = tools.first().call;
                    co_await call(R"({"id":"A-1"})");
                } catch (...) {
                    // The tool's own exception travels inside the failure as its cause. The
                    // provider has to unwrap it to report the real error instead of "tool failed".
                    throw OnDeviceFailure(OnDeviceFailure::Kind::toolCall, "tool failed",
                                          std::current_exception());
                }
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    QList<TranscriptEntry> transcript() const override { return entries; }
};

// An on-device model whose availability, context size and token counts are plain fields. Tests
// change them between calls, even after a conversation has been opened.
class FakeModel final : public OnDeviceModel {
public:
    OnDeviceAvailability answer;
    bool counts = true;
    std::optional<qint64> size = 4096;
    qint64 transcriptTokens = 0;
    qint64 promptTokens = 0;
    bool countFails = false;
    QList<std::shared_ptr<FakeSession>> scripted; // handed out first
    // Holds every session handed out, in order, so its size tells whether a request reused a warm
    // session or needed a new one.
    QList<std::shared_ptr<FakeSession>> made;

    OnDeviceAvailability availability() const override { return answer; }
    bool offersTokenCounting() const override { return counts; }
    std::optional<qint64> contextSize() const override { return size; }
    QCoro::Task<qint64> tokenCount(QString) override {
        // Affects counting alone: contextSize still answers, so a test can tell a failed count
        // from an unknown limit.
        if (countFails)
            throw std::runtime_error("count failed");
        co_return promptTokens;
    }
    QCoro::Task<qint64> tokenCount(QList<TranscriptEntry>) override {
        if (countFails)
            throw std::runtime_error("count failed");
        co_return transcriptTokens;
    }
    std::shared_ptr<OnDeviceSession> makeSession(QList<OnDeviceTool> tools, std::optional<QString>) override {
        // Scripted sessions go first, in list order; after that each call gets a default one that
        // answers "answer". The instructions are ignored.
        auto session = scripted.isEmpty() ? std::make_shared<FakeSession>() : scripted.takeFirst();
        session->tools = std::move(tools);
        made.append(session);
        return session;
    }
};

// Adds an on-device form to a recording tool, so that a call made by the session ends up in the
// recorder. A descriptor without makeFoundationTool is not offered to the session.
AssistantToolDescriptor onDeviceTool(test::RecordingTool& recorder, const QString& name) {
    AssistantToolDescriptor tool = recorder.descriptor(name);
    tool.makeFoundationTool = [](const ToolBinding& binding) {
        return makeBridgedTool(binding, "a tool", JSONValue::makeObject({{"type", "object"}}));
    };
    return tool;
}

} // namespace

TEST(OnDeviceProvider, ThisPlatformsModelIsUnavailableWithALinuxSentence) {
    auto provider = std::make_shared<FoundationModelProvider>(std::make_shared<UnavailableOnDeviceModel>());
    const ModelAvailability availability = test::await(provider->checkAvailability());
    EXPECT_EQ(availability, ModelAvailability::unavailable(Reason::deviceNotEligible()));
    EXPECT_FALSE(availability.message()->contains("Apple"));
    EXPECT_FALSE(availability.message()->contains("Mac"));
    const auto error = test::awaitError<ProviderError>(provider->respond("i", "p", {}));
    EXPECT_EQ(error.summary(), "unavailable: deviceNotEligible");
    EXPECT_EQ(test::awaitError<ProviderError>(provider->startConversation("i", {}, {})).kind(),
              ProviderError::Kind::unavailable);
    // Unlike respond and startConversation, prewarming on an unavailable model is no error; it
    // simply leaves no warm session behind.
    test::await(provider->prewarm());
    test::await(provider->prewarmWithInstructions("i"));
    EXPECT_EQ(provider->warmSessionCount(), 0);
    // Counting works without a model. The result fits the estimate of one token per three bytes,
    // rounded up: (3 + 2) / 3 = 1.
    EXPECT_EQ(test::await(provider->tokenCount("abc")), 1);
}

TEST(OnDeviceProvider, WarmSessionsAreTakenOnceAndStructuredRequestsRewarm) {
    auto model = std::make_shared<FakeModel>();
    auto provider = std::make_shared<FoundationModelProvider>(model);
    test::await(provider->prewarmWithInstructions("route"));
    // Warming the same instructions twice must not create a second session.
    test::await(provider->prewarmWithInstructions("route"));
    EXPECT_EQ(model->made.size(), 1);
    EXPECT_EQ(test::await(provider->respond("route", "p", {})), "answer");
    EXPECT_EQ(model->made.size(), 1);
    EXPECT_FALSE(model->made[0]->lastOptions.temperature);
    // The first respond used up the warm session and a plain request does not replace it, so this
    // one has to make session number two.
    test::await(provider->respond("route", "p", {}));
    EXPECT_EQ(model->made.size(), 2);
    EXPECT_EQ(provider->warmSessionCount(), 0);

    auto failing = std::make_shared<FakeSession>();
    failing->failure =
        std::make_exception_ptr(OnDeviceFailure(OnDeviceFailure::Kind::decodingFailure, "bad"));
    // No session is warm at this point, so the scripted one serves the request itself. Were one
    // still warm, the request would take that and never meet the failure.
    model->scripted = {failing};
    EXPECT_EQ(test::awaitError<ProviderError>(provider->generateJSON({"T", "{}"}, "route", "p", {})),
              ProviderError::generation("bad"));
    EXPECT_EQ(failing->lastOptions.temperature, 0.0);
    // The replacement is warmed even though the request failed. Structured requests rewarm, plain
    // ones above do not.
    EXPECT_EQ(provider->warmSessionCount(), 1);
}

TEST(OnDeviceProvider, MapsFailures) {
    using F = OnDeviceFailure;
    const auto map = [](std::exception_ptr e) { return FoundationModelProvider::providerError(e); };
    EXPECT_EQ(map(std::make_exception_ptr(F(F::Kind::exceededContextWindowSize, ""))),
              ProviderError::contextWindowExceeded());
    EXPECT_EQ(map(std::make_exception_ptr(F(F::Kind::assetsUnavailable, ""))),
              ProviderError::unavailable(Reason::modelNotReady()));
    EXPECT_EQ(map(std::make_exception_ptr(F(F::Kind::concurrentRequests, ""))), ProviderError::busy());
    EXPECT_EQ(map(std::make_exception_ptr(F(F::Kind::refusal, ""))), ProviderError::guardrail());
    // Foreign exceptions are classified by their text. When a text mentions both a refusal and a
    // cancellation, as the next one does, the refusal wins.
    EXPECT_EQ(map(std::make_exception_ptr(std::runtime_error("the maximum allowed is 4096"))),
              ProviderError::contextWindowExceeded());
    EXPECT_EQ(map(std::make_exception_ptr(std::runtime_error("refusal after CancellationError"))),
              ProviderError::guardrail());
    EXPECT_EQ(map(std::make_exception_ptr(APIError::cancelled())), ProviderError::cancelled());
    // A toolCall failure with a cause is mapped to that cause, so the budget error comes through
    // the wrapper.
    EXPECT_EQ(map(std::make_exception_ptr(F(F::Kind::toolCall, "wrapped",
                                            std::make_exception_ptr(ProviderError::toolBudgetExhausted())))),
              ProviderError::toolBudgetExhausted());
}

TEST(OnDeviceConversation, StreamsCallsToolsAndEnds) {
    auto model = std::make_shared<FakeModel>();
    auto session = std::make_shared<FakeSession>();
    // Each snapshot is the whole answer so far, not an addition. The final event therefore carries
    // "Found A-1." alone and not the three joined together.
    session->snapshots = {"Look", "Looking it up", "Found A-1."};
    session->callsTool = true;
    model->scripted = {session};
    auto provider = std::make_shared<FoundationModelProvider>(model);
    test::RecordingTool tools;
    EventLog log;
    AssistantToolDescriptor plain = tools.descriptor("no_device_form");
    auto conversation = test::await(
        provider->startConversation("Be brief.", {onDeviceTool(tools, "get_issue"), plain}, log.sink()));
    // The tool without an on-device form was dropped, leaving get_issue.
    EXPECT_EQ(session->tools.size(), 1);
    EXPECT_EQ(session->prewarms, 1);

    test::await(conversation->send("Find A-1"));
    // The first send returned while its turn was still streaming, so a second one is refused as
    // busy and must not disturb the running turn.
    EXPECT_EQ(test::awaitError<ProviderError>(conversation->send("again")).kind(), ProviderError::Kind::busy);
    ASSERT_TRUE(log.waitForTerminal());
    EXPECT_EQ(log.events.first(), AssistantEvent::makeText("Look"));
    const auto calls = log.ofKind(K::toolCall);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].argumentsJSON, R"({"id":"A-1"})");
    EXPECT_TRUE(test::isUppercaseUuid(calls[0].callId));
    // The recorder sees the same call id as the event, so a tool's work can be matched to what the
    // log shows.
    EXPECT_EQ(tools.calls, QStringList{calls[0].callId + R"(|{"id":"A-1"})"});
    EXPECT_EQ(log.last(), AssistantEvent::makeDone("Found A-1."));
    EXPECT_EQ(session->lastOptions, (OnDeviceGenerationOptions{true, std::nullopt, 400}));
}

TEST(OnDeviceConversation, FailingToolEndsTheTurnWithItsOwnError) {
    auto model = std::make_shared<FakeModel>();
    auto session = std::make_shared<FakeSession>();
    session->snapshots = {"a", "b"};
    session->callsTool = true;
    model->scripted = {session};
    auto provider = std::make_shared<FoundationModelProvider>(model);
    EventLog log;
    AssistantToolDescriptor tool;
    tool.name = "hold";
    tool.invoke = [](QString, QString) -> QCoro::Task<QString> {
        throw ProviderError::toolHoldTimedOut();
        // Never reached, but the co_return makes the lambda a coroutine. Without it the throw
        // would happen at the call itself instead of being stored in the task.
        co_return QString();
    };
    tool.makeFoundationTool = [](const ToolBinding& binding) { return makeBridgedTool(binding, "", {}); };
    auto conversation = test::await(provider->startConversation("i", {tool}, log.sink()));
    test::await(conversation->send("go"));
    ASSERT_TRUE(log.waitForTerminal());
    // The error goes from the tool into the session's toolCall failure and is unwrapped again on
    // the way to the log.
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::generation, "tool hold timed out"));
    EXPECT_EQ(log.terminalCount(), 1);
}

TEST(OnDeviceConversation, EndCancelsTheTurnAndRefusesLaterSends) {
    auto model = std::make_shared<FakeModel>();
    auto session = std::make_shared<FakeSession>();
    // Fifty snapshots at 5 ms each take at least 250 ms, so the turn is still running when end is
    // called after about 20 ms.
    session->snapshots = QStringList(50, "x");
    model->scripted = {session};
    auto provider = std::make_shared<FoundationModelProvider>(model);
    EventLog log;
    auto conversation = test::await(provider->startConversation("i", {}, log.sink()));
    test::await(conversation->send("go"));
    test::spinEventLoop(std::chrono::milliseconds(20));
    test::await(conversation->end());
    ASSERT_TRUE(log.waitForTerminal());
    EXPECT_EQ(log.last(), AssistantEvent::makeError(E::cancelled, "cancelled"));
    EXPECT_EQ(test::awaitError<ProviderError>(conversation->send("more")),
              ProviderError::conversationEnded());
}

TEST(OnDeviceConversation, MeasuresTheContextAndSizesRollingAnswers) {
    auto model = std::make_shared<FakeModel>();
    model->transcriptTokens = 1200;
    model->promptTokens = 30;
    auto provider = std::make_shared<FoundationModelProvider>(model);
    auto opened = test::await(provider->startConversationWithOptions(
        "Be brief.", {}, ConversationOptions{false, AssistantContextPolicy::rolling}, {}));
    // The cast is unchecked and relies on the provider creating exactly this type.
    auto conversation = std::static_pointer_cast<FoundationModelConversation>(opened);
    // The exact figure is transcript plus prompt plus a fixed 16: 1200 + 30 + 16 = 1246.
    EXPECT_EQ(test::await(conversation->contextUsage("x")),
              (ContextUsage{4096, 1246, ContextUsage::Measurement::exact}));

    const auto cap = [&](qint64 limit, qint64 input) {
        model->size = limit;
        // Taking off the fixed 16 makes the measured input equal the given number, since the
        // prompt counts as zero.
        model->transcriptTokens = input - 16;
        model->promptTokens = 0;
        return test::await(conversation->turnOptions("x")).maximumResponseTokens;
    };
    // The three results fit a reserve of 640 tokens, a ceiling of 768 and a floor of 1. 4096 -
    // 1000 - 640 = 2456 is held to 768; 4096 - 3500 = 596 is less than the reserve and gives 1;
    // 2048 - 1000 - 640 = 408 is used as it is.
    EXPECT_EQ(cap(4096, 1000), 768);
    EXPECT_EQ(cap(4096, 3500), 1);
    EXPECT_EQ(cap(2048, 1000), 408);

    // The last cap call left the model's size at 2048, yet 4096 is expected: without token
    // counting the model's own size is not used. The nine bytes of "Be brief." give (9 + 2) / 3 =
    // 3, plus 32.
    model->counts = false;
    EXPECT_EQ(test::await(conversation->contextUsage("")),
              (ContextUsage{4096, (9 + 2) / 3 + 32, ContextUsage::Measurement::estimated}));
    model->counts = true;
    model->countFails = true;
    // A count that throws must not make contextUsage throw, and the limit still comes from the
    // model.
    model->size = 8192;
    EXPECT_EQ(test::await(conversation->contextUsage("")).limit, 8192);
}

} // namespace orvane::ORVANE_TEST_FILE
