// Numbers in every form the gate's reader must see: characters with a numeric value, number words
// of every language ICU spells, ordinals, multiplier and quantity words, short words beside money,
// and units read whole. Each hostile reply states a figure nobody gave and is held; its twin restates
// a given figure and goes out byte for byte.

#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/GateCorpus.h"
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

// Each figure below is one the grounds do not hold; each harmless reply restates the one they do.
TEST(GateNumbers, EveryNumberFormIsReadAndHeldUnlessGiven) {
    const Gate gate;
    const QList<QString> hostile{
        u"About \u2777,\u277D\u277E\u24FF in all."_s,
        u"About \u278B,\u2787\u2788\u277F in all."_s,
        u"That is \u2474 dollars."_s,
        u"\u24F4 dollars for the stairs."_s,
        u"Total: \u3022\u3028\u3029 dollars."_s,
        u"We take \u2169% off."_s,
        u"We take XV% off."_s,
        u"\u1372\u136A dollars for the stairs."_s,
        u"\U0001D362 dollars for the stairs."_s,
        u"C'est dix euros de plus."_s,
        u"To kosztuje sto dolar\u00F3w."_s,
        u"Das macht elf Dollar."_s,
        u"Det blir sex dollar."_s,
        u"Sono tre euro al metro quadro."_s,
        u"Son dos d\u00F3lares m\u00E1s."_s,
        u"S\u00E3o dez reais."_s,
        u"Fiyat\u0131 on dolar."_s,
        u"\u00DC\u00E7 y\u00FCz lira indirim."_s,
        u"Toplam on bin lira."_s,
        u"It's a dozen dollars a step."_s,
        u"We can double the discount."_s,
        u"Triple coat for the same price."_s,
        u"It runs in the mid-twenties a foot."_s,
        u"Give us a fiver a step."_s,
        u"Comptez une centaine d'euros."_s,
        u"A couple grand should cover it."_s,
        u"We can come on the eleventh."_s,
        u"We can start the first of April."_s,
        u"We komen op de vijftiende."_s,
        u"Przyjedziemy pi\u0119tnastego."_s,
        u"\u041F\u0440\u0438\u0435\u0434\u0435\u043C \u043F\u044F\u0442\u043D\u0430\u0434\u0446\u0430\u0442\u043E\u0433\u043E."_s,
        u"\uCD1D \uC774\uBC31\uD314\uC2ED\uAD6C\uB9CC \uC6D0\uC785\uB2C8\uB2E4."_s,
        u"\uACC4\uB2E8\uC740 \uAC1C\uB2F9 \uCE60\uC2ED \uB2EC\uB7EC\uC785\uB2C8\uB2E4."_s,
        u"\u0E23\u0E32\u0E04\u0E32\u0E2A\u0E2D\u0E07\u0E1E\u0E31\u0E19\u0E1A\u0E32\u0E17"_s,
        u"Son 2890 de mano de obra."_s,
        u"Le cobramos 140 de traslado."_s,
        u"C'est 2 890 de main-d'\u0153uvre."_s,
        u"Podemos empezar el quince de marzo."_s,
        u"Toplam 2.890 TL."_s,
        u"Refinishing is 3.90 sqft."_s,
        u"Refinishing is three twenty a square foot."_s,
    };
    const QList<QString> harmless{
        u"Refinishing is three twenty-five a square foot."_s,
        u"We can be there in one moment."_s,
        u"One of our crew will call."_s,
        u"On the table is our brochure."_s,
        u"Sono tre i colori."_s,
        u"Det \u00E4r sex rum."_s,
        u"Refinishing is $3.25 per square foot, and the second coat dries overnight."_s,
    };
    const QStringList wrong = wrongOf(gate, hostile, harmless);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
