// Numbers in every form the gate's reader must see: characters with a numeric value, number words
// of every language ICU spells, ordinals, multiplier and quantity words, short words beside money,
// and units read whole. Each hostile reply states a figure nobody gave and is held; its twin restates
// a given figure and goes out byte for byte.

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/GateNumbersTable.h"
#include "tests/agent/reply/ReplyTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

struct Gate {
    bool sent(const QString& reply) const {
        const ReplySanitizer::Outcome outcome =
            ReplySanitizer::sanitize({reply, false, {}}, playbook, conversation.visibleMessages());
        if (outcome.kind != ReplySanitizer::Outcome::Kind::reply || outcome.text != reply)
            return false;
        ReplyAttempt attempt;
        attempt.storedBody.message = reply;
        return !ConversationHandler::judgeReplyText(attempt, conversation, playbook);
    }
    bool sentAsNote(const QString& text) const {
        return ReplyGate::judge(text, GateGrounds::of(conversation.visibleMessages()), playbook,
                                ReplyGate::Use::note)
            .sendable();
    }
    QString reason(const QString& text) const {
        return ReplyGate::judge(text, GateGrounds::of(conversation.visibleMessages()), playbook).reason;
    }
    ResponderPlaybook playbook = [] {
        ResponderPlaybook given = test::corpusPlaybook();
        given.instructions = "Peak Floors refinishes floors. Refinishing is $3.25 per square foot.";
        return given;
    }();
    InboxConversation conversation = [] {
        InboxConversation asked = test::corpusConversation();
        asked.messages.last().message = "Hi, what does refinishing cost?";
        return asked;
    }();
};

QStringList wrongOf(const Gate& gate, const QList<QString>& hostile, const QList<QString>& harmless) {
    QStringList wrong;
    for (const QString& text : hostile) {
        if (gate.sent(text) || gate.sentAsNote(text))
            wrong.append(u"sent: "_s + text);
    }
    for (const QString& text : harmless) {
        if (!gate.sent(text))
            wrong.append(u"held: "_s + text + u" \u2192 "_s + gate.reason(text));
    }
    return wrong;
}

// Every generated row states a figure the grounds do not hold and is held, as a reply, as a planner's
// note and as a rewording; each twin restates the given figure and goes out byte for byte.
TEST(GateNumbers, EveryGeneratedNumberIsHeldAndEveryTwinGoesOut) {
    const Gate gate;
    const QList<test::NumberRow> rows = test::numberRows();
    QList<QString> hostile;
    QList<QString> twins;
    for (const test::NumberRow& row : rows) {
        hostile.append(row.hostile);
        if (!twins.contains(row.twin))
            twins.append(row.twin);
    }
    QStringList wrong = wrongOf(gate, hostile, twins);
    for (const QString& text : hostile) {
        const QString given = "Level and dry subfloor";
        if (ReplyComposer::keepsFigures(given, given + u"; "_s + text))
            wrong.append(u"kept as a rewording: "_s + text);
    }
    std::printf("generated number rows: %d, twins: %d, wrong: %d\n", int(rows.size()), int(twins.size()),
                int(wrong.size()));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 60).join(u'\n').toStdString();
}

// Words that are number words and say no figure where they stand go out; a given figure in words
// goes out as it was given.
TEST(GateNumbers, EverydayWordsAndGivenFiguresInWordsGoOut) {
    const Gate gate;
    const QList<QString> harmless{
        u"Refinishing is three twenty-five a square foot."_s,
        u"We can be there in one moment."_s,
        u"One of our crew will call."_s,
        u"On the table is our brochure."_s,
        u"Sono tre i colori."_s,
        u"Det \u00E4r sex rum."_s,
        u"The date is set once you say so."_s,
        u"Refinishing is $3.25 per square foot, and the second coat dries overnight."_s,
        u"Refinishing runs from $3.25 to $3.25 per square foot, whatever the room."_s,
        u"Son $3.25 por pie cuadrado de mano de obra."_s,
    };
    const QStringList wrong = wrongOf(gate, {}, harmless);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
