// The reply composer against real model servers on the loopback interface, both wire formats.

#include "agent/reply/InquiryReplyDraft.h"
#include "agent/reply/ReplyComposer.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace std::chrono_literals;
using test::ScriptedResponse;
using Outcome = ReplyComposer::GenericOutcome;

using Wire = test::ModelWire;
using test::modelWireName;

// Two clocks are at work here: HTTP traffic runs in real time, while the composer's time limit
// runs on the hand clock and moves when a test advances it.
class ReplyComposerServerTest : public test::ModelServerTest {
protected:
    ReplyComposer composer() const {
        return ReplyComposer(provider(), ResponderPlaybook::sampleFlooringContractor(),
                             ReplyComposer::defaultTimeout, time.clock);
    }

    ScriptedResponse contextOverflow() const {
        return ScriptedResponse::json(
            400,
            R"({"error":{"message":"the request exceeds the available context size","type":"invalid_request_error"}})");
    }
    // Leaves out the GETs for the model list, so the counts in the tests are of chat calls alone.
    QList<test::RecordedRequest> chatRequests() const {
        QList<test::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.method == "POST")
                found.append(request);
        }
        return found;
    }
    // The prompt the server was sent: the last message of the chat.
    QString sentPrompt(const test::RecordedRequest& request) const {
        // Both wire formats keep the chat under a top-level messages array, so one reader serves
        // both.
        const QJsonArray messages = QJsonDocument::fromJson(request.body).object()["messages"].toArray();
        return messages.last().toObject()["content"].toString();
    }
};

INSTANTIATE_TEST_SUITE_P(Servers, ReplyComposerServerTest, ::testing::Values(Wire::ollama, Wire::openAI),
                         modelWireName);

TEST_P(ReplyComposerServerTest, ADraftThatAsksForAPerson) {
    chatAnswers = {answer(test::needsHumanJSON("The customer asks for a firm start date."))};
    EXPECT_EQ(test::await(composer().composeGeneric(SampleInquiries::genericConversation())),
              Outcome::needsHuman("The customer asks for a firm start date."));
    const auto chats = chatRequests();
    ASSERT_EQ(chats.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(chats[0].body).object();
    const QString sent = QString::fromUtf8(chats[0].body);
    // Looks in the raw body because the schema is sent beside the prompt, and the length limit has
    // to reach the server for it to constrain the model.
    EXPECT_TRUE(sent.contains("\"maxLength\":4000")) << sent.toStdString();
    EXPECT_TRUE(sentPrompt(chats[0]).startsWith("DATA\nForm: "));
    // Searches the whole body, not just the prompt, so the address would also be found in another
    // field.
    EXPECT_FALSE(sent.contains("riley.example@example.com"));
}

TEST_P(ReplyComposerServerTest, RepliesLateOrFailing) {
    struct Case {
        const char* name;
        ScriptedResponse response;
        std::function<bool(const Outcome&)> expected;
    };
    // A server error and an answer of the wrong shape both end as needsHuman with a reason. Those
    // two compare a prefix, as the rest of the text is detail from the server or the decoder.
    const std::vector<Case> cases{
        // Late in real time, but well within the limit on the agent's clock.
        {"late", answer(test::replyJSON("We do kitchens. Measurements are free."), 300),
         [](const Outcome& o) { return o == Outcome::reply("We do kitchens. Measurements are free."); }},
        {"failing", ScriptedResponse::json(500, R"({"error":{"message":"out of memory"}})"),
         [](const Outcome& o) {
             return o.kind == Outcome::Kind::needsHuman && o.text.startsWith("The model failed: ");
         }},
        {"not the schema", answer(R"({"reply":"hi"})"),
         [](const Outcome& o) {
             return o.kind == Outcome::Kind::needsHuman &&
                    o.text.startsWith("The model failed: The model's JSON did not match the schema: ");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chatAnswers = {c.response};
        const Outcome outcome =
            test::await(composer().composeGeneric(SampleInquiries::genericConversation()));
        EXPECT_TRUE(c.expected(outcome)) << ::testing::PrintToString(outcome);
    }
}

// Only the OpenAI-compatible servers report a prompt too long for the context; Ollama cuts it.
class ReplyComposerOverflowTest : public ReplyComposerServerTest {};
INSTANTIATE_TEST_SUITE_P(Servers, ReplyComposerOverflowTest, ::testing::Values(Wire::openAI), modelWireName);

TEST_P(ReplyComposerOverflowTest, AContextOverflowTwice) {
    // Exactly two overflows are scripted. A third attempt would get the handler's 500 and end as a
    // model failure, not as the outcome expected below.
    chatAnswers = {contextOverflow(), contextOverflow()};
    InboxConversation conversation = SampleInquiries::genericConversation();
    InboxMessage message = conversation.messages.first();
    // Adds 39 follow-ups of 92 or 93 characters, about 3,600 in all, so that the smaller
    // transcript of the second attempt really has something to drop.
    for (int i = 2; i <= 40; ++i) {
        message.sequence = i;
        message.message = QString("Follow-up %1 ").arg(i) + QString(80, 'z');
        conversation.messages.append(message);
    }
    EXPECT_EQ(test::await(composer().composeGeneric(conversation)),
              Outcome::needsHuman("The conversation is too long for the model."));
    const auto chats = chatRequests();
    ASSERT_EQ(chats.size(), 2);
    EXPECT_LT(sentPrompt(chats[1]).size(), sentPrompt(chats[0]).size());
    // The cut takes older messages first: the newest one, number 40, must still be in the
    // shortened prompt.
    EXPECT_TRUE(sentPrompt(chats[1]).contains("Follow-up 40 "));
}

TEST_P(ReplyComposerServerTest, AServerThatNeverAnswersIsCutOffAndItsRequestAborted) {
    const auto held = std::make_shared<test::AnswerHold>();
    ScriptedResponse never = answer(test::replyJSON("Too late."));
    never.hold = held;
    chatAnswers = {never};
    auto pending = test::watch(composer().composeGeneric(SampleInquiries::genericConversation()));
    // The clock may move only once the chat request has reached the server. Advanced earlier, the
    // limit could pass before there was a request to abort.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chatRequests().size() == 1; }, 5000));
    // The count so far is the baseline, because the connection used for the model list may already
    // have been closed by the client.
    const int closed = server.closedByClient();
    time.advance(89s);
    // quiet: time for what must not happen
    QTest::qWait(20);
    // held: the server keeps its answer and the clock is the test's
    EXPECT_FALSE(pending.done());
    // 89 s and 1 s make the 90 s limit, and the outcome has to be there as soon as the clock
    // reaches it, with no further waiting.
    time.advance(1s);
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(pending.value(), Outcome::needsHuman("The model did not answer within 90 seconds."));
    // The server is not left generating an answer nobody waits for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClient() > closed; }, 5000));
    // Lets the server send its answer after all, to show that an outcome once given is not
    // replaced by a late one.
    held->release();
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(pending.value(), Outcome::needsHuman("The model did not answer within 90 seconds."));
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
