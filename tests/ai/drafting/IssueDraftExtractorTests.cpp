/*
 * Runs IssueDraftExtractor end to end against a local HTTP server that plays back scripted model
 * replies. A transcript and a ResolveContext go in; the request reaches the server through a real
 * provider and network transport, and the returned JSON is decoded, validated, checked against the
 * spoken words and resolved to known users, projects and labels. The tests then inspect both the
 * resolved draft and the request the server recorded. Replies are queued before the extraction
 * that consumes them, and an extractor handles one extraction at a time.
 */
#include "ai/drafting/IssueDraftExtractor.h"

#include "ai/providers/OllamaProvider.h"
#include "ai/providers/OpenAICompatibleProvider.h"
#include "tests/ai/providers/ProviderTestSupport.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QJsonArray>

namespace orvane::ORVANE_TEST_FILE {

using test::ScriptedResponse;

namespace {

// The draft travels as a string inside the message, so it is JSON nested in JSON: the provider
// unpacks the outer layer and the text in content is decoded separately.
QByteArray ollamaReply(const QString& content) {
    return test::compact({{"message", QJsonObject{{"role", "assistant"}, {"content", content}}},
                          {"done", true},
                          {"done_reason", "stop"}});
}

// Holds a single user, project and label, so a name either matches that one or nothing. The clock
// is set to 23:00 UTC on January 31, which is 08:00 on February 1 in Tokyo; a date counted in UTC
// would therefore come out one day early.
ResolveContext context() {
    User ada;
    ada.id = "u1";
    ada.name = "Ada Lovelace";
    ada.email = "ada@example.com";
    Project portal;
    portal.id = "p1";
    portal.name = "Developer portal";
    Label billing;
    billing.id = "l1";
    billing.name = "Billing";
    ResolveContext c;
    c.users = {ada};
    c.currentUserId = "u1";
    c.projects = {portal};
    c.labels = {billing};
    c.teamId = "t1";
    c.now = QDateTime(QDate(2026, 1, 31), QTime(23, 0), QTimeZone::utc());
    c.timeZone = QTimeZone("Asia/Tokyo");
    return c;
}

// The server belongs to the fixture, so each test starts with an empty request log and no
// connections counted as closed.
class IssueDraftExtractorTest : public ::testing::Test {
protected:
    // The extractor is shared because the coroutines below hold their own reference to it while a
    // request is pending.
    std::shared_ptr<IssueDraftExtractor> make(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        OllamaConfiguration configuration;
        configuration.host = server.baseUrl();
        configuration.model = "m";
        auto provider =
            std::make_shared<OllamaProvider>(configuration, std::make_shared<NetworkOllamaTransport>());
        return std::make_shared<IssueDraftExtractor>(provider, timeout);
    }

    test::TestHttpServer server;
};

} // namespace

TEST_F(IssueDraftExtractorTest, AValidDraftIsGroundedAndResolved) {
    auto extractor = make();
    server.enqueue(ScriptedResponse::json(
        200,
        ollamaReply(
            R"({"title":" Fix the portal login ","assigneeName":"me","projectName":"developer portal",)"
            R"("labelNames":["billing","High"],"dueDatePhrase":"tomorrow","commentBody":"Seen twice"})")));
    // Spoken evidence decides which model fields survive. Assignee, project, priority, label and
    // due date are all mentioned here, while the model's commentBody has no matching word and is
    // dropped.
    const QString transcript =
        "fix the portal login for me in the developer portal project, high, billing, due tomorrow";
    const ResolvedIssueDraft resolved = test::await(extractor->extract(transcript, context()));

    const PendingIssueDraft& draft = resolved.draft;
    // The model's title has a blank at each end; both are trimmed.
    EXPECT_EQ(draft.title, "Fix the portal login");
    EXPECT_EQ(draft.assignee, (ResolvedField{"u1", "Ada Lovelace"}));
    EXPECT_EQ(draft.project, (ResolvedField{"p1", "Developer portal"}));
    EXPECT_EQ(draft.priority, IssuePriority(IssuePriority::high)); // said as a label
    // "High" has moved to the priority, and "billing" takes the spelling of the known label.
    EXPECT_EQ(draft.labelNames, (QList<QString>{"Billing"}));
    EXPECT_EQ(draft.dueDate, DraftDueDate::resolved(CalendarDay{2026, 2, 2})); // Tokyo is on Feb 1 already
    EXPECT_FALSE(draft.comment);                                               // "comment" was never said
    EXPECT_EQ(resolved.assignee, NameResolution::resolved({"u1", "Ada Lovelace"}));
    EXPECT_GE(resolved.totalMs, 0);
    EXPECT_FALSE(extractor->isExtracting());

    // One model call, with the draft's schema, the instructions and the words as spoken.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject body = test::bodyOf(server.lastRequest());
    EXPECT_EQ(server.lastRequest().path(), "/api/chat");
    // The default of -1 tells a missing temperature apart from one that is really zero.
    EXPECT_EQ(body["options"].toObject()["temperature"].toDouble(-1), 0.0);
    EXPECT_EQ(body["format"].toObject()["required"].toArray(), QJsonArray{"title"});
    const QJsonArray messages = body["messages"].toArray();
    EXPECT_EQ(messages.at(0).toObject()["content"].toString(), IssueDraftExtractor::instructions());
    EXPECT_EQ(messages.at(1).toObject()["content"].toString(), transcript);
    // Counts line breaks, so adding or removing a line of the instructions has to be matched here.
    EXPECT_EQ(IssueDraftExtractor::instructions().count(u'\n'), 8);
}

TEST_F(IssueDraftExtractorTest, InvalidDraftsFailWithTheirOwnError) {
    auto extractor = make();
    // This reply is well-formed and has a title, so it decodes; the blank title is caught
    // afterwards by validation, which is why the error type differs from the next case.
    server.enqueue(ScriptedResponse::json(200, ollamaReply(R"({"title":"  \n"})")));
    EXPECT_EQ(test::awaitError<IssueDraft::ValidationError>(extractor->extract("uh", context())),
              IssueDraft::ValidationError("title", "missing"));

    // An IssueDraft has no priority called "none", so decoding fails. The test compares the prefix
    // alone because the decoder's own detail follows it.
    server.enqueue(ScriptedResponse::json(200, ollamaReply(R"({"title":"T","priority":"none"})")));
    EXPECT_TRUE(test::awaitError<ProviderError>(extractor->extract("t", context()))
                    .summary()
                    .startsWith("The model's JSON did not match the schema: "));

    // A server error must keep its own message and not be reported as a timeout.
    server.enqueue(ScriptedResponse::json(500, R"({"error":"model crashed"})"));
    const ProviderError serverFailure = test::awaitError<ProviderError>(extractor->extract("t", context()));
    EXPECT_NE(serverFailure.summary(), IssueDraftExtractor::timedOutMessage);

    // Each failure leaves the extractor free for the next request.
    server.enqueue(ScriptedResponse::json(200, ollamaReply(R"({"title":"Works"})")));
    EXPECT_EQ(test::await(extractor->extract("works", context())).draft.title, "Works");
}

TEST_F(IssueDraftExtractorTest, ALateDraftTimesOutAndASecondCallMeanwhileIsBusy) {
    // The limit is 300 ms and the reply is held for 3000 ms. Ending in under 2500 ms thus shows
    // that the extractor gave up by itself and did not wait for the reply.
    auto extractor = make(std::chrono::milliseconds(300));
    ScriptedResponse late = ScriptedResponse::json(200, ollamaReply(R"({"title":"Too late"})"));
    late.delayMs = 3000;
    server.enqueue(late);

    std::optional<ProviderError> first;
    QElapsedTimer clock;
    clock.start();
    // The lambda captures nothing and takes the extractor by value. Parameters are copied into the
    // coroutine frame, whereas captures would live in the temporary closure, which is destroyed at
    // the end of this statement while the coroutine is still suspended.
    auto running = [](std::shared_ptr<IssueDraftExtractor> extractor,
                      std::optional<ProviderError>& out) -> QCoro::Task<void> {
        try {
            co_await extractor->extract("slow", context());
        } catch (const ProviderError& error) {
            out = error;
        }
    }(extractor, first);
    // A QCoro task runs at once up to its first suspension, so the extractor is already busy here
    // although the event loop has not turned.
    ASSERT_TRUE(extractor->isExtracting());
    // The refused call leaves the running one alone, which still ends with its own timeout. It
    // also sends nothing: the server later counts two requests, the first and the cancelled one.
    EXPECT_EQ(test::awaitError<ProviderError>(extractor->extract("second", context())),
              ProviderError::busy());

    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 5000));
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(*first, ProviderError::generation("Understanding timed out"));
    EXPECT_FALSE(extractor->isExtracting());
    // The limit aborts the request: the server is not left generating the late draft.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient() == 1; }, 2000));

    // Cancelling ends a running extraction as cancelled; while idle it does nothing.
    extractor->cancel();
    ScriptedResponse slow = ScriptedResponse::json(200, ollamaReply(R"({"title":"x"})"));
    slow.delayMs = 2000;
    server.enqueue(slow);
    std::optional<ProviderError> cancelled;
    auto second = [](std::shared_ptr<IssueDraftExtractor> extractor,
                     std::optional<ProviderError>& out) -> QCoro::Task<void> {
        try {
            co_await extractor->extract("slow again", context());
        } catch (const ProviderError& error) {
            out = error;
        }
    }(extractor, cancelled);
    // Waits for the request to arrive before cancelling, so that there is an open connection for
    // the server to see closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 2000));
    extractor->cancel();
    // The reply is held for 2000 ms, so an error within 1000 ms cannot have come from waiting it
    // out. Comparing with cancelled() also rules out the 300 ms limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }, 1000));
    EXPECT_EQ(*cancelled, ProviderError::cancelled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient() == 2; }, 2000));
}

TEST_F(IssueDraftExtractorTest, OpenAICompatibleServersGetTheSameSchema) {
    LocalServerConfiguration configuration;
    configuration.host = server.baseUrl();
    configuration.model = "m";
    auto provider =
        std::make_shared<OpenAICompatibleProvider>(configuration, std::make_shared<NetworkOllamaTransport>());
    auto extractor = std::make_shared<IssueDraftExtractor>(provider);
    // The draft sits under choices[0].message here, not under a top-level message as in
    // ollamaReply.
    const QJsonObject message{{"role", "assistant"},
                              {"content", R"({"title":"Ship it","priority":"urgent"})"}};
    server.enqueue(ScriptedResponse::json(
        200, test::compact(
                 {{"choices", QJsonArray{QJsonObject{{"message", message}, {"finish_reason", "stop"}}}}})));
    const ResolvedIssueDraft resolved = test::await(extractor->extract("ship it, urgent", context()));
    EXPECT_EQ(resolved.draft.priority, IssuePriority(IssuePriority::urgent));
    // This API nests the schema under json_schema and gives it a name, while the Ollama request
    // carries it directly in format. The eight properties are the full set of draft fields.
    const QJsonObject format = test::bodyOf(server.lastRequest())["response_format"].toObject();
    EXPECT_EQ(format["json_schema"].toObject()["name"], "IssueDraft");
    EXPECT_EQ(format["json_schema"].toObject()["schema"].toObject()["properties"].toObject().keys().size(),
              8);
}

} // namespace orvane::ORVANE_TEST_FILE
