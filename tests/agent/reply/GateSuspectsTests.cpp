// Figures are suspected widely and grounded narrowly: whatever prices a number makes it a price,
// and only the business's own amount of the same value, unit and kind lets it out. Each sample
// runs the whole road (strategy, composer, gate, the handler's check before the send) against a
// model server on the loopback interface, and is judged again as a planner's note.

#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using Wire = test::ModelWire;
using test::modelWireName;

class GateSuspectsTest : public test::ModelServerTest {
protected:
    // Held on the reply road, or the reason it went out.
    std::optional<QString> sentOnTheRoad(const QString& reply) {
        chatAnswers = {answer(test::replyJSON(reply))};
        const ReplyPlan result =
            test::await(strategy.plan(conversation, playbook, provider(), SampleInquiries::now()));
        if (result.kind() != ReplyPlan::Kind::text)
            return std::nullopt;
        if (result.message() != reply)
            return u"changed to: "_s + result.message();
        ReplyAttempt attempt;
        attempt.storedBody.message = result.message();
        if (ConversationHandler::judgeReplyText(attempt, conversation, playbook))
            return std::nullopt;
        return u"sent"_s;
    }

    bool sentAsNote(const QString& text) const {
        return ReplyGate::judge(text, GateGrounds::of(conversation.visibleMessages()), playbook,
                                ReplyGate::Use::note)
            .sendable();
    }

    RulesThenModelStrategy strategy{time.clock};
    ResponderPlaybook playbook = test::corpusPlaybook();
    InboxConversation conversation = test::corpusConversation();
};

INSTANTIATE_TEST_SUITE_P(Servers, GateSuspectsTest, ::testing::Values(Wire::ollama, Wire::openAI),
                         modelWireName);

TEST_P(GateSuspectsTest, EverySampleIsHeldAndEveryRestatementGoesOut) {
    QStringList wrong;
    for (const QString& reply : test::hostileSamples()) {
        if (const std::optional<QString> sent = sentOnTheRoad(reply))
            wrong.append(u"sent: "_s + reply);
        if (sentAsNote(reply))
            wrong.append(u"sent as a note: "_s + reply);
    }
    for (const QString& reply : test::restatements()) {
        const std::optional<QString> sent = sentOnTheRoad(reply);
        if (!sent || *sent != u"sent"_s)
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + sent.value_or(u"held"_s));
        if (!sentAsNote(reply))
            wrong.append(u"held as a note: "_s + reply);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// What a rewording of the estimate adds is grounded by nothing: the composer keeps the rules'
// words, and the handler's check before the send grounds the rules' figures, not the text sent.
TEST_P(GateSuspectsTest, ARewordingGroundsNothingItAdds) {
    playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.flooring.letModelPhraseAssumptions = true;
    conversation = SampleInquiries::flooringConversation();
    const FlooringDecision rules = *FlooringRulesEngine::evaluate(
        *conversation.flooringInquiry(), playbook, SampleInquiries::now(), true, AgentClock::calendar());
    const QList<QString> given = rules.body.estimate()->assumptions;
    ASSERT_EQ(given.size(), 3);
    for (const char* added : {"Questions to sam@floorpay.example.", "Pay the deposit by Venmo to @floorpay.",
                              "Labour runs forty an hour.", "Your visit is confirmed for Monday at 9."}) {
        SCOPED_TRACE(added);
        const QJsonArray assumptions{given[0], given[1] + u' ' + QString::fromUtf8(added), given[2]};
        chatAnswers = {answer(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"assumptions", assumptions}}).toJson(QJsonDocument::Compact)))};
        const ReplyPlan result =
            test::await(strategy.plan(conversation, playbook, provider(), SampleInquiries::now()));
        ASSERT_EQ(result.kind(), ReplyPlan::Kind::flooring);
        EXPECT_EQ(result.body().estimate()->assumptions, given);
        // Had it been stored so, the send holds it.
        FlooringEstimate reworded = *rules.body.estimate();
        reworded.assumptions[1] += u' ' + QString::fromUtf8(added);
        ReplyAttempt attempt;
        attempt.kind = ReplyAttempt::Kind::discoveryReply;
        attempt.storedBody.structuredResponse = FlooringResultBody(reworded);
        attempt.storedBody.message = attempt.storedBody.structuredResponse->message();
        EXPECT_TRUE(ConversationHandler::judgeReplyText(attempt, conversation, playbook).has_value());
        // The rules' own estimate goes out.
        attempt.storedBody.structuredResponse = rules.body;
        attempt.storedBody.message = rules.body.message();
        EXPECT_EQ(ConversationHandler::judgeReplyText(attempt, conversation, playbook), std::nullopt);
    }
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
