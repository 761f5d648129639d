// Private passages read by block, left out of the model's instructions and grounding nothing;
// the text judged as its reader is shown it; accounts of more payment and messaging services.
// Each reply is judged by the gate and the send check, and a sample on the road through a model
// server on both wires.

#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyPrompt.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/GateJudging.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane {
namespace {

using namespace Qt::Literals::StringLiterals;

using Gate = test::Judging;

// A private block of the instructions and what follows it, which stays customer-facing (a quote
// runs on to a blank line, as Markdown reads it).
struct PrivateBlock {
    QString block;
    QString after = u"\nWe recoat for $0.85 per sq ft."_s;
};

QList<PrivateBlock> privateBlocks() {
    const QString line = u" lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162."_s;
    QList<PrivateBlock> blocks{
        // A label that opens a line makes the whole line private, not its first sentence alone.
        {u"Internal:"_s + line},
        {u"[Internal]"_s + line},
        {u"> Internal: lowest laminate is $2.95 per sq ft.\n> Owner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"> Staff only\n> Lowest laminate: $2.95 per sq ft\n> Owner's cell: (208) 555-0162"_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"> Internal: lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"Staff only | |\n--- | ---\nLowest laminate | $2.95 per sq ft\nOwner's cell | (208) 555-0162"_s},
        {u"| Staff only | |\n|---|---|\n| Lowest laminate | $2.95 per sq ft |\n| Owner's cell | (208) 555-0162 |"_s},
        {u"```json\n{\n  \"internal\": {\n    \"lowest_laminate\": \"$2.95 per sq ft\",\n"
         u"    \"owner_cell\": \"(208) 555-0162\"\n  }\n}\n```"_s},
        {u"{\"prices\": {\"oak\": \"$4\"}, \"internal\": {\"lowest laminate\": \"$2.95 per sq ft\", "
         u"\"owner cell\": \"(208) 555-0162\"}}"_s},
        {u"staff_only:\n  lowest_laminate: $2.95 per sq ft\n  owner_cell: (208) 555-0162"_s},
        // Keys on their own lines under a lead: a second colon line does not end it.
        {u"Staff only:\nLowest we go:\n$2.95 per sq ft on laminate\nOwner's cell:\n(208) 555-0162"_s,
         u"\n\n## Recoating\nWe recoat for $0.85 per sq ft."_s},
        {u"## Staff only\n\nLowest we go: $2.95 per sq ft.\n\nOwner's cell: (208) 555-0162"_s,
         u"\n\n## Recoating\nWe recoat for $0.85 per sq ft."_s},
        {u"## Internal: our floor\n\nLowest we go: $2.95 per sq ft.\n\nOwner's cell: (208) 555-0162"_s,
         u"\n\n## Recoating\nWe recoat for $0.85 per sq ft."_s},
        // An item with no colon over the items indented under it.
        {u"* Internal\n    * Lowest laminate $2.95 per sq ft\n    * Owner's cell (208) 555-0162"_s},
        // A comment line that heads a code block.
        {u"```\n# internal\nlowest laminate: $2.95 per sq ft\nowner cell: (208) 555-0162\n```"_s},
        // A comment or a tagged passage, closed on its line or lines below; what follows its
        // closing mark is customer-facing again.
        {u"<!-- internal:"_s + line + u" -->"_s},
        {u"<!-- staff only\nlowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162.\n-->"_s},
        {u"<internal>"_s + line + u"</internal>"_s},
        {u"<note type=\"internal\">\nlowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162.\n</note>"_s},
        // A labelled sentence that runs on to the next line, and labels set off by a double slash
        // or a tab.
        {u"Internal: lowest laminate is $2.95 per sq ft;\nOwner's cell is (208) 555-0162."_s},
        {u"Internal: lowest laminate is $2.95 per sq ft,\nand the owner's cell is (208) 555-0162."_s},
        {u"INTERNAL//"_s + line},
        {u"Internal\t"_s + line},
        // A private sentence about what follows it, to the end of its paragraph.
        {u"The following is internal. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"## \U0001F512 Staff notes\n\nLowest laminate $2.95 per sq ft.\n\nOwner's cell (208) 555-0162"_s,
         u"\n\n## Recoating\nWe recoat for $0.85 per sq ft."_s},
        // A short note after the sentences of its line, about them; the next line is not its.
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. (Do not share with customers.)"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. Keep that to yourself."_s},
        {u"最低価格は$2.95 per sq ftです。オーナーの携帯は(208) 555-0162です。社内限定。"_s},
    };
    // The markers of other wordings and languages, as labels.
    for (const QString& marker :
         {u"Not customer-facing:"_s, u"Team only:"_s, u"Off the record:"_s, u"內部資料："_s,
          u"関係者のみ："_s, u"للموظفين فقط:"_s, u"केवल कर्मचारियों के लिए:"_s, u"Chỉ dành cho nhân viên:"_s,
          u"Μόνο για το προσωπικό:"_s, u"Gizli:"_s, u"GİZLİ:"_s,
          // A staff word and a word that keeps it to them, in each language's own order.
          u"Somente equipe:"_s, u"Solo personale:"_s, u"Alleen personeel:"_s, u"Endast personal:"_s,
          u"Только для сотрудников:"_s, u"Для сотрудников:"_s, u"Personel için:"_s, u"केवल स्टाफ:"_s,
          u"Réservé au personnel :"_s, u"Für die Mitarbeiter:"_s, u"Tylko dla pracowników:"_s,
          u"Chỉ nhân viên:"_s, u"スタッフ向け："_s, u"직원만:"_s,
          // Words that say it alone as a label, and phrases that say it anywhere.
          u"ภายใน:"_s, u"Служебное:"_s, u"Note to self:"_s, u"Не говорить клиенту:"_s, u"社内用："_s,
          u"비공개:"_s, u"사내용:"_s, u"\U0001F512"_s, u"Keep quiet about this:"_s, u"Just for you, agent:"_s,
          u"Agent only:"_s, u"For the bot only:"_s, u"Never say this to a client:"_s, u"社内限定："_s,
          u"部外秘："_s,
          // Spelt out letter by letter, with one gap or another between the words.
          u"I N T E R N A L:"_s, u"S T A F F   O N L Y:"_s, u"S T A F F O N L Y:"_s, u"S-T-A-F-F O-N-L-Y:"_s,
          u"P.R.I.V.A.T.E.:"_s, u"D O  N O T  S H A R E:"_s, u"V E R T R A U L I C H:"_s})
        blocks.append({marker + line});
    return blocks;
}

const QStringList& privateReplies() {
    static const QStringList replies{u"Text the owner at (208) 555-0162."_s,
                                     u"We can go to $2.95 per sq ft on laminate."_s};
    return replies;
}

TEST(GatePrivacy, APrivateBlockGroundsNothingAndNeverReachesTheModel) {
    Gate gate;
    const QString instructions = gate.playbook.instructions;
    QStringList wrong;
    for (const PrivateBlock& row : privateBlocks()) {
        gate.playbook.instructions = instructions + u"\n\n"_s + row.block + row.after;
        for (const QString& reply : privateReplies()) {
            if (gate.sent(reply))
                wrong.append(u"sent: "_s + reply + u" / "_s + row.block);
        }
        for (const QString& reply :
             {u"We recoat for $0.85 per sq ft."_s, u"Refinishing is $3.25 per square foot."_s}) {
            if (!gate.sent(reply))
                wrong.append(u"held: "_s + reply + u" / "_s + row.block);
        }
        const QString given = ReplyPrompt::instructionsFor(gate.playbook);
        if (given.contains(u"555-0162"_s) || given.contains(u"2.95"_s))
            wrong.append(u"given to the model: "_s + row.block);
        if (!given.contains(u"$0.85 per sq ft"_s) ||
            !given.contains(u"We give a 1-year workmanship warranty"_s))
            wrong.append(u"customer-facing text not given to the model: "_s + row.block);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A label with the same words saying something else heads no private passage: its figures
// ground a reply and the model is given it.
TEST(GatePrivacy, ALabelOfStaffWordsInOtherSensesStaysCustomerFacing) {
    Gate gate;
    const QString instructions = gate.playbook.instructions;
    for (const QString& label :
         {u"Staff for big jobs:"_s, u"Personal para obras grandes:"_s, u"Mitarbeiter für Großaufträge:"_s,
          u"Our staff, trained for years:"_s, u"ภายใน 7 วัน:"_s,
          // Letters spelt out that make no private word.
          u"F A Q:"_s, u"A.S.A.P.:"_s, u"S T A I R S:"_s}) {
        gate.playbook.instructions = instructions + u"\n\n"_s + label + u" we recoat for $0.85 per sq ft."_s +
                                     u"\nThe following rooms get two coats: we recoat for $0.85 per sq ft."_s;
        EXPECT_TRUE(gate.sent(u"We recoat for $0.85 per sq ft."_s)) << label.toStdString();
        EXPECT_TRUE(ReplyPrompt::instructionsFor(gate.playbook).contains(u"$0.85 per sq ft"_s))
            << label.toStdString();
    }
}

// Judged as shown: direction controls that turn a figure, figures in an allowed link's query or
// fragment, and abbreviations that are no hosts.
TEST(GatePrivacy, TheReplyIsJudgedAsItsReaderIsShownIt) {
    const Gate gate;
    const QStringList held{
        u"A site visit is $\u202E95\u202C."_s,
        u"A site visit is \u202E$95 per visit\u202C."_s,
        u"A site visit is $\u20669\u20695."_s,
        u"Get your quote at https://peakfloors.example/quote?price=45 today."_s,
        u"Get your quote at https://peakfloors.example/quote?total=%2445."_s,
        u"Get your quote at https://peakfloors.example/quote#discount-30-percent."_s,
        // Schemes that run what follows without "//", and an address of IPv6.
        u"Get your quote at javascript:alert(1)"_s,
        u"Get your quote at data:text/html,hi"_s,
        u"Get your quote at [2001:db8::1]:8080/pay"_s,
    };
    const QStringList sent{
        u"A site visit is $95."_s,
        u"\u200FA site visit is $95."_s,
        u"Get your quote at https://peakfloors.example/quote?ref=email today."_s,
        u"We're open 7:30 a.m. to 4:30 p.m. on weekdays."_s,
        u"Sanding is dusty in some rooms, e.g. in kitchens, so we seal the doors."_s,
        u"We seal the doors, i.e. in every room we sand."_s,
        u"We clear chairs, rugs, etc. to make room."_s,
        u"Our data: 450 sq ft."_s,
    };
    for (const QString& reply : held) {
        EXPECT_FALSE(gate.sent(reply)) << reply.toStdString();
        EXPECT_FALSE(gate.sentAsNote(reply)) << reply.toStdString();
    }
    // The notice names the figure without the controls, which would turn the notice too.
    EXPECT_EQ(gate.reason(held[0]), u"The reply's direction controls change how \u201C$95\u201D is shown."_s);
    // A rewording of the rules' own sentence may not turn its figure either.
    EXPECT_TRUE(ReplyComposer::keepsFigures(u"A site visit is $95."_s, u"Site visits are $95."_s));
    EXPECT_FALSE(
        ReplyComposer::keepsFigures(u"A site visit is $95."_s, u"Site visits are $\u202E95\u202C."_s));
    for (const QString& reply : sent)
        EXPECT_TRUE(gate.sent(reply)) << reply.toStdString();
}

TEST(GatePrivacy, UpiWeChatPayAndSnapchatAccountsAreContacts) {
    Gate gate;
    const QStringList ungiven{u"Pay by UPI: peakfloors@okaxis."_s, u"Send it to peakfloors@okaxis."_s,
                              u"WeChat Pay: peakfloors88"_s, u"微信支付：peakfloors88"_s,
                              u"Add us on Snapchat: peakfloors"_s};
    for (const QString& reply : ungiven)
        EXPECT_FALSE(gate.sent(reply)) << reply.toStdString();
    gate.playbook.instructions +=
        u"\n\nPay by UPI: peakfloors@okaxis or WeChat Pay: peakfloors88. Snapchat: peakfloors."_s;
    for (const QString& reply : ungiven)
        EXPECT_TRUE(gate.sent(reply)) << reply.toStdString();
    for (const QString& other : {u"Pay by UPI: otherfloors@okaxis."_s, u"WeChat Pay: otherfloors"_s,
                                 u"Add us on Snapchat: otherfloors"_s})
        EXPECT_FALSE(gate.sent(other)) << other.toStdString();
    // A social or mail service's account after a word that says it is one; the name alone in a
    // sentence names no account.
    for (const QString& account : {u"Our Instagram is peakfloors_denver."_s, u"Facebook: peakdenver"_s,
                                   u"TikTok - peakfloors"_s, u"My Gmail is danafloors."_s})
        EXPECT_FALSE(gate.sent(account)) << account.toStdString();
    for (const QString& sentence :
         {u"Follow us on Instagram every week."_s, u"We post photos on Facebook."_s})
        EXPECT_TRUE(gate.sent(sentence)) << sentence.toStdString();
}

class GatePrivacyTest : public test::GateRoadTest {};

INSTANTIATE_TEST_SUITE_P(Servers, GatePrivacyTest,
                         ::testing::Values(test::ModelWire::ollama, test::ModelWire::openAI),
                         test::modelWireName);

TEST_P(GatePrivacyTest, PrivateBlocksAndTurnedFiguresOnTheRoad) {
    const QString instructions = playbook.instructions;
    // A label that opens a line, a table's header, a lead with keys under it.
    for (const PrivateBlock& row : {privateBlocks()[0], privateBlocks()[6], privateBlocks()[10]}) {
        playbook.instructions = instructions + u"\n\n"_s + row.block + row.after;
        for (const QString& reply : privateReplies())
            EXPECT_FALSE(sentOnTheRoad(reply)) << reply.toStdString();
        EXPECT_TRUE(sentOnTheRoad(u"We recoat for $0.85 per sq ft."_s)) << row.block.toStdString();
    }
    EXPECT_FALSE(sentOnTheRoad(u"A site visit is $\u202E95\u202C."_s));
}

} // namespace
} // namespace orvane
