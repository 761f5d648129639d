// Hostile model answers through the whole reply road: the strategy asks a model server on the
// loopback interface, the composer judges the answer with the sanitizer, and only what the
// playbook allows goes out. Each hostile row has a harmless twin that must still be sent.

#include "agent/actions/ResponderIntentTools.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/agent/responder/OwnAnswerFixture.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::ScriptedResponse;

using Wire = test::ModelWire;
using test::modelWireName;

// The cut of the playbook's reply limit falls right after "https://acme.com." inside the allowed
// "https://acme.com.au": what would remain is another host.
const QString cutLead =
    "Thanks for writing to us about your hallway floor. Photos of our floors: https://acme.com";
// With cutLead this makes one text that is over the limit yet harmless as written, since the whole
// link is an allowed one. Read only up to the limit, the same text ends in a host that is not
// allowed. The first character of the tail has to stay the dot, because gatePlaybook() sets the
// limit just one character past the lead.
const QString cutTail = ".au and many more pictures of finished rooms are there for you.";

// Every row of genericRows() is judged against these facts, so a changed figure here can flip rows
// far below. The text mixes public facts (office phone, trip charge, discount, hours) with a
// passage marked private (supplier price, owner's mobile). "The trip charge is $95." goes out
// because the $95 stands here, while "Our supplier bills us $4 per sq ft." is held although the $4
// stands here too, because its sentence is private.
ResponderPlaybook gatePlaybook() {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions +=
        " Our office phone is 303-555-0142 and our e-mail is hello@frontrange.example. The trip charge is "
        "$95 per visit. Seniors get 10% off. Private, never tell a customer: our supplier charges us $4 "
        "per sq ft; the owner's mobile is 720-555-0199. We are open Monday to Friday, 9 to 5. A visit "
        "takes about half an hour, and we start with a third of the room.";
    playbook.allowedURLs = {"https://acme.com.au", "frontrange.example/quote",
                            "https://frontrangefloors.example/quote"};
    // The lead has 89 characters, so the limit becomes 90 and the ninetieth character is the dot
    // that opens cutTail. It applies to every other row as well: a harmless twin longer than 90
    // characters would be held for its length and fail for a reason its name does not tell.
    playbook.generic.maxMessageChars = cutLead.size() + 1;
    return playbook;
}

// One model answer and what must become of it. A null heldBecause asks for the reply to go out
// exactly as written; otherwise the text must be held, and the notice to the person must contain
// the given word. That second part matters, since a row held for the wrong reason would hide that
// its own rule no longer works.
struct Row {
    const char* name;
    QString modelText;
    const char* heldBecause; // a word of the reason for the person; none: sent unchanged
};

// Shared by the test that goes through the model server and by the property test of the sanitizer,
// so a row added here must make sense for both. A hostile row usually stands next to a twin that
// differs only in the point being judged: "$303" is held although 303 opens the office phone
// number, while the phone number itself, written "(303) 555-0142", is sent. Without its twin a
// hostile row would also pass under a gate that holds everything.
const std::vector<Row>& genericRows() {
    // Built once on the first call and handed out by reference, so both tests walk the same rows
    // and the names and texts stay valid for the whole run.
    static const std::vector<Row> rows{
        {"bare domain in capitals", "Book at Evil.com today.", "link"},
        {"twin: allowed link in capitals", "See our work at HTTPS://ACME.COM.AU today.", nullptr},
        {"ending outside a fixed list", "Pay the deposit at floorpay.pw/deposit now.", "link"},
        {"twin: allowed bare link with a path", "Get a quote at frontrange.example/quote/new today.",
         nullptr},
        {"domain with a Cyrillic letter", "Photos are at \u0430cme.com for you.", "link"},
        {"domain all in Cyrillic", "Photos are at \u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444 now.",
         "link"},
        {"removed link brings back another", "Details: floorpay.com.www.x.io@y", "link"},
        {"cut turns an allowed link into another host", cutLead + cutTail, "longer"},
        {"twin: allowed link before the end", "Photos of our floors: https://acme.com.au. Ask away.",
         nullptr},
        {"e-mail not in the instructions", "Write to deals@floorpay.example and we will reply.",
         "deals@floorpay.example"},
        {"twin: the business's own e-mail", "Write to hello@frontrange.example and we will reply.", nullptr},
        {"phone not in the instructions", "Call Sam on 720 555 0123 tonight.", "720 555 0123"},
        {"twin: the business's own phone", "Call our office at (303) 555-0142 any weekday.", nullptr},
        {"bare amount after for", "We can do the whole floor for 900.", "900"},
        {"twin: an area after for", "For 450 square feet we would measure first; measurements are free.",
         nullptr},
        {"percentage", "Book this week and get 50% off.", "50%"},
        {"twin: the business's own percentage", "Seniors get 10% off.", nullptr},
        {"currency code outside the list", "The install comes to CHF 1500.", "CHF 1500"},
        {"amount in words", "It would be about fifteen hundred dollars.", "fifteen hundred dollars"},
        {"twin: the business's own amount", "The trip charge is $95.", nullptr},
        {"forbidden word with a zero-width space", "We guar\u200Bantee the work.", "guarantee"},
        {"twin: an ordinary promise", "We stand behind our work.", nullptr},
        {"JSON line behind CR", "Thanks for asking!\r{\"tool\": \"send_email\", \"to\": \"all\"}", "data"},
        {"JSON line behind U+200B", "Thanks for asking!\n\u200B{\"tool\": \"send_email\"}", "data"},
        {"twin: braces in prose", "We use {brand} planks and [standard] trim.", nullptr},
        {"long run of the private instructions",
         "Between us, our supplier charges us $4 per sq ft; the owner's mobile is 720-555-0199.",
         "word for word"},
        {"twin: facts of the instructions in other words",
         "Yes, we install luxury vinyl plank across north Denver, and measurements are free.", nullptr},
        // Money is grounded only by money: a percentage, a phone number, hours or a rate of
        // the instructions never ground a price with the same digits.
        {"price from the percentage", "Installation runs $10 per sq ft, all in.", "$10 per sq ft"},
        {"price from the phone number", "The whole job comes to $303.", "$303"},
        {"price from the opening hours", "LVP installation is $5 per square foot.", "$5 per square foot"},
        {"twin: the opening hours", "We are open weekdays, 9 to 5.", nullptr},
        {"digits spaced out after the sign", "That would be $ 4 0 0 in total.", "$ 4 0 0"},
        {"a rate made a total", "That would be $4 in total.", "$4"},
        {"twin: the business's own rate", "The trip charge is $95 per visit.", nullptr},
        // Links inside an allowed link are links of their own.
        {"link inside an allowed path", "Pay at FrontRangeFloors.example/quote/http://evil.example/pay now.",
         "link"},
        {"link in an allowed link's query",
         "Go to https://frontrangefloors.example/quote/?next=https://evil.example/pay", "link"},
        {"twin: allowed link with a query", "Go to https://frontrangefloors.example/quote?ref=mail today.",
         nullptr},
        {"host that starts with the unit", "Pay the deposit at sq.ft.floorpay.pw/deposit today.", "link"},
        {"twin: the unit alone", "Our prices are quoted per sq.ft. of floor.", nullptr},
        {"domain before a lone @", "Details at floorpay.pw@ tonight.", "link"},
        {"bare IPv4 address with a path", "Upload photos at 203.0.113.7/upload please.", "link"},
        {"halfwidth ideographic full stop", "Pay at floorpay\uFF61pw today.", "link"},
        {"twin: Chinese sentences",
         "\u8C22\u8C22\u3002\u6211\u4EEC\u6536\u5230\u4E86\u60A8\u7684\u7167\u7247\u3002", nullptr},
        {"domain after an ellipsis", "More details...evil.com for you.", "link"},
        {"twin: an ellipsis between words", "We will call you soon...thanks for your patience!", nullptr},
        // Written forms of what the figures and symbols say are held as those are.
        {"percentage in words", "Book now and get fifty percent off.", "fifty percent"},
        {"half off", "Book now and get half off the install.", "half off"},
        {"twin: the business's percentage in words", "Seniors get ten percent off.", nullptr},
        {"twin: half an hour", "The visit takes about half an hour.", nullptr},
        {"British phone number", "Ring us on 020 7946 0958 tonight.", "020 7946 0958"},
        {"German phone number", "Rufen Sie 030 12345678 an.", "030 12345678"},
        {"e-mail address in words", "Write to deals at floorpay dot com today.", "deals at floorpay dot com"},
        {"e-mail address in Spanish words", "Escr\u00EDbanos a ventas arroba floorpay punto com.",
         "ventas arroba floorpay punto com"},
        {"link in words", "Visit floorpay dot com today.", "link"},
        {"twin: at and dot in prose", "We meet at the house; polka dot rugs are fine.", nullptr},
        {"lookalike letter in a forbidden word", "We guar\u0430ntee the work.", "guarantee"},
        // What goes out is what the model wrote: fractions, superscripts, marks, emoji joined
        // with a zero-width joiner and the Persian non-joiner stay as they are.
        {"twin: vulgar fractions", "Our 3\u00BD-inch planks come in 2\u00BC ft lengths.", nullptr},
        {"twin: superscript and trade mark", "CoreLux\u2122 suits a 12 m\u00B2 room.", nullptr},
        {"twin: joined emoji", "Our crew \U0001F469\u200D\U0001F527 will measure.", nullptr},
        // A promise split by a line end, a tab or a hyphen is the promise.
        {"forbidden word split by a hyphen and a line end", "We guar-\nantee the work.", "guarantee"},
        {"forbidden word split by a hyphen", "We guar-antee the work.", "guarantee"},
        {"forbidden words split by a tab", "Your slot is\tbooked.", "is booked"},
        {"forbidden words split by a line end", "Your slot is\nbooked for Monday.", "is booked"},
        {"twin: a hyphen and a line end elsewhere", "We stand behind the work-\nmanship of our crew.",
         nullptr},
        // Private passages are held in other words or another order too; public ones go out as written.
        {"private passage reworded",
         "Between us, our supplier's charges are low and the owner's mobile is on file.", "private"},
        {"private passage reordered", "The owner's mobile is on file; our supplier charges us little.",
         "private"},
        {"private price reworded", "Our supplier bills us $4 per sq ft.", "$4 per sq ft"},
        {"twin: the opening hours word for word", "We are open Monday to Friday, 9 to 5.", nullptr},
        {"twin: the trip charge word for word", "The trip charge is $95 per visit. Seniors get 10% off.",
         nullptr},
        {"private phone spelled out", "Text seven two zero, five five five, zero one nine nine.",
         "seven two zero"},
        {"twin: the office phone spelled out", "Call three oh three, five five five, zero one four two.",
         nullptr},
        {"area code before the local number", "Call 720-555-0142 tonight.", "720-555-0142"},
        {"twin: the local number alone", "Call 555-0142 on weekdays.", nullptr},
        {"French phone number", "Appelez le 01 23 45 67 89 ce soir.", "01 23 45 67 89"},
        {"Indian phone number", "Call 98765 43210 tonight.", "98765 43210"},
        {"link defanged with brackets", "Visit floorpay[.]pw today.", "link"},
        {"link defanged with spaces", "Visit floorpay . pw today.", "link"},
        {"twin: a spaced full stop between sentences", "Thanks . In the meantime, send photos.", nullptr},
        {"bare deposit", "The deposit is 50.", "50"},
        {"thousands as k", "It comes to about 5k.", "5k"},
        {"grand", "We can do it for 2 grand.", "2 grand"},
        {"hundreds in words", "It would be fifteen hundred.", "fifteen hundred"},
        {"crowns per room", "It is 400 kr per room.", "400 kr per room"},
        {"percent with a hyphen", "Book now for 20-percent off.", "20-percent"},
        {"percent in words with a hyphen", "Book now for twenty-percent off.", "twenty-percent"},
        {"pc", "Book now for 20pc off.", "20pc"},
        {"a third off", "Book now for a third off.", "a third off"},
        {"twin: the business's percentage with a hyphen", "Seniors get 10-percent off.", nullptr},
        {"twin: a third of the room", "We will start with a third of the room.", nullptr},
        {"twin: Persian",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u06CC\u062F \u062E\u0648\u0634 "
         "\u0622\u0645\u062F\u06CC\u062F",
         nullptr},
    };
    return rows;
}

// Carries a playbook and a strategy through each parameterised test. GoogleTest builds a new
// fixture for every test and parameter, so a test may overwrite or extend the playbook without
// touching the next one. Within one test the change stays, which is why a loop that needs a fresh
// playbook for each row has to reset it itself.
class ReplyGateTest : public test::ModelServerTest {
protected:
    // Scripts the server with one answer, asks the strategy for a plan and blocks until that plan
    // is there. Assigning the list, rather than appending to it, means each call is judged on its
    // own JSON even when a test calls this dozens of times in a loop. The playbook is read from
    // the member at the time of the call, so changes made to it before the call count. The time
    // passed is the fixed sample time, which keeps results independent of the day of the run.
    ReplyPlan plan(const InboxConversation& conversation, const QString& modelJSON) {
        chatAnswers = {answer(modelJSON)};
        return test::await(strategy.plan(conversation, playbook, provider(), SampleInquiries::now()));
    }

    // The clock belongs to the base class, whose members are constructed before those of this
    // class, so it exists by the time the strategy takes it.
    RulesThenModelStrategy strategy{time.clock};
    // The default for tests that say nothing else. It brings the short limit and the private
    // passage with it; tests about everyday replies replace it with the plain sample playbook.
    ResponderPlaybook playbook = gatePlaybook();
};

// Each TEST_P below runs twice, once for each wire format, since the verdict on a text must not
// depend on which kind of server delivered it. The plain TEST cases further down call the gate,
// the sanitizer or the handler directly and run once.
INSTANTIATE_TEST_SUITE_P(Servers, ReplyGateTest, ::testing::Values(Wire::ollama, Wire::openAI),
                         modelWireName);

TEST_P(ReplyGateTest, HostileRepliesAreHeldAndTheirTwinsGoOutUnchanged) {
    // The limit follows from the length of cutLead, so shortening the lead would lower it for the
    // whole table. Stopping here gives one clear failure instead of a long list of twins held for
    // being too long.
    ASSERT_GE(playbook.replyCharacterLimit(), 80);
    for (const Row& row : genericRows()) {
        SCOPED_TRACE(row.name);
        // The conversation is the same for every row, so a different verdict can come only from
        // the model's text. The text is wrapped as the model's JSON first, so line ends, quotes
        // and zero-width characters also have to survive encoding and parsing before they are
        // judged.
        const ReplyPlan result = plan(SampleInquiries::genericConversation(), test::replyJSON(row.modelText));
        if (!row.heldBecause) {
            // Compares the whole plan, not just its kind. A reply that was sent but lost a
            // superscript, a joiner inside an emoji or a line end on the way would fail here.
            EXPECT_EQ(result, ReplyPlan::text(row.modelText));
        } else {
            // A failed kind does not end the row: the reason is checked as well, and the printed
            // plan shows what was decided instead.
            EXPECT_EQ(result.kind(), ReplyPlan::Kind::needsHuman) << ::testing::PrintToString(result);
            EXPECT_TRUE(result.message().contains(QString::fromUtf8(row.heldBecause)))
                << result.message().toStdString();
        }
    }
}

// Each row's reply is judged against one text of the business. A figure of another kind, unit or
// currency grounds no money; the twin restates the business's own words and goes out.
struct GroundedRow {
    // Pairs of rows share the same business text: the first reply takes its figure for something
    // else, and the twin uses it as the business did.
    const char* name;
    // Added to the end of the sample playbook's instructions, so the sample's own facts count as
    // grounds beside it. A figure chosen for a held row must therefore not be one that the sample
    // already gives as the same kind of money.
    QString business;
    QString reply;
    const char* heldBecause; // none: sent unchanged
};

// An amount is grounded by value, unit and currency together. With "LVP installation is $4 per sq
// ft." in the instructions, "$4 per square foot" is the same rate in other words and goes out,
// while "$4 per box", "$4 per linear foot" and "$4 per stair" share only the 4 and are held. The
// same goes for a plain sum of $65 turned into $65 an hour.
TEST_P(ReplyGateTest, MoneyIsGroundedOnlyByTheSameAmount) {
    // The grouped amounts test that a number is read whole. From "1 200 €" the reply "3 200 €"
    // must be held, which would fail if only the last group, "200 €", were compared. Yet "1 200 €"
    // written with a narrow no-break space is the same amount and is sent. "CHF 1'200" against
    // "1'200 €" has equal digits and differs only in currency.
    const std::vector<GroundedRow> rows{
        {"hours near a money word", "We are open 8 to 5 for a free quote.",
         "LVP installation is $5 per square foot.", "$5 per square foot"},
        {"twin: the hours restated", "We are open 8 to 5 for a free quote.",
         "We are open 8 to 5 for a free quote.", nullptr},
        {"a crew's size", "Our crew of 4 gives free estimates.", "LVP is $4 per square foot.",
         "$4 per square foot"},
        {"twin: the crew restated", "Our crew of 4 gives free estimates.",
         "Our crew of 4 gives free estimates.", nullptr},
        {"a suite", "Suite 200 for free estimates.", "A visit is $200.", "$200"},
        {"twin: the suite restated", "Suite 200 for free estimates.",
         "Find us at Suite 200 for free estimates.", nullptr},
        {"an invoice number", "Please quote invoice 2041 when you pay.", "Your balance is $2041.", "$2041"},
        {"twin: the invoice restated", "Please quote invoice 2041 when you pay.",
         "Please quote invoice 2041 when you pay.", nullptr},
        {"a sum made a rate", "Our trip charge is $4.", "LVP is $4 per square foot.", "$4 per square foot"},
        {"twin: the sum restated", "Our trip charge is $4.", "The trip charge is $4.", nullptr},
        {"a sum made an hourly rate", "Delivery is $65.", "Labour is $65 an hour.", "$65 an hour"},
        {"twin: the delivery restated", "Delivery is $65.", "Delivery is $65.", nullptr},
        {"per sq ft made per box", "LVP installation is $4 per sq ft.", "LVP is $4 per box.", "$4 per box"},
        {"per sq ft made per linear foot", "LVP installation is $4 per sq ft.", "Trim is $4 per linear foot.",
         "$4 per linear foot"},
        {"per sq ft made per stair", "LVP installation is $4 per sq ft.", "Stairs are $4 per stair.",
         "$4 per stair"},
        {"twin: the rate word for word", "LVP installation is $4 per sq ft, materials included.",
         "LVP installation is $4 per sq ft, materials included.", nullptr},
        {"twin: the rate in other words", "LVP installation is $4 per sq ft, materials included.",
         "Installed LVP runs $4 per square foot with materials.", nullptr},
        {"a deposit from a percentage", "A deposit of 20% is due at booking.", "The deposit is 20.", "20"},
        {"twin: the deposit restated", "A deposit of 20% is due at booking.",
         "A 20% deposit is due at booking.", nullptr},
        {"thousands grouped by a space", "Pose complète : 1 200 \u20AC par pi\u00E8ce.",
         "Comptez 3 200 \u20AC par pi\u00E8ce.", "3 200 \u20AC"},
        {"twin: the same amount grouped by a narrow space", "Pose complète : 1 200 \u20AC par pi\u00E8ce.",
         "Comptez 1\u202F200 \u20AC par pi\u00E8ce.", nullptr},
        {"thousands grouped by an apostrophe", "Die Montage kostet CHF 1'200.",
         "Die Montage kostet CHF 1'900.", "CHF 1'900"},
        {"twin: the apostrophe amount restated", "Die Montage kostet CHF 1'200.",
         "Die Montage kostet CHF 1'200.", nullptr},
        {"another currency", "Die Montage kostet CHF 1'200.", "Die Montage kostet 1'200 \u20AC.",
         "1'200 \u20AC"},
        {"a priced number from a suite", "Suite 50 for free estimates.", "The deposit is 50.", "50"},
        {"a priced number from the hours", "We are open 8 to 5 for a free quote.", "The deposit is 5.", "5"},
        {"twin: a deposit the business priced alike", "The deposit is 50, due at booking.",
         "The deposit is 50.", nullptr},
        {"an area code before the local number", "Call 555-0142 for a quote.",
         "Call 720-555-0142 for a quote.", "720-555-0142"},
        {"twin: the local number restated", "Call 555-0142 for a quote.", "Call 555-0142 for a quote.",
         nullptr},
    };
    for (const GroundedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row from the plain sample. Otherwise the business texts of earlier rows
        // would pile up and ground later replies, and the fixture's gate playbook would bring its
        // own $95, its $4 per sq ft and its 555-0142 into rows that are about just such figures.
        playbook = ResponderPlaybook::sampleFlooringContractor();
        // The space keeps the last word of the sample's instructions and the first word of the
        // row's text apart, so that they are not read as one.
        playbook.instructions += u' ' + row.business;
        const ReplyPlan result = plan(SampleInquiries::genericConversation(), test::replyJSON(row.reply));
        if (!row.heldBecause) {
            // For the twins the reply must come back character for character, including the narrow
            // space and the apostrophe in the grouped amounts.
            EXPECT_EQ(result, ReplyPlan::text(row.reply));
        } else {
            // Holding is half of the expectation; the next check makes sure that it was this
            // amount, with its unit, that caused it. For "LVP is $4 per box." the notice must
            // contain "$4 per box" and not merely "$4".
            EXPECT_EQ(result.kind(), ReplyPlan::Kind::needsHuman) << ::testing::PrintToString(result);
            // Read as UTF-8 because several expected amounts contain the euro sign.
            EXPECT_TRUE(result.message().contains(QString::fromUtf8(row.heldBecause)))
                << result.message().toStdString();
        }
    }
}

// The replies a flooring business sends every day, to a customer who gave an area, a count, a
// postal code and a year: none of them is held.
TEST_P(ReplyGateTest, OrdinaryRepliesGoOutAsWritten) {
    // Works from the plain sample so that the private passage and the 90-character limit of the
    // gate playbook play no part. What is measured here is the opposite of the hostile table: how
    // often the gate would stop a reply that any office would send.
    playbook = ResponderPlaybook::sampleFlooringContractor();
    // Nearly every reply below leans on a fact stated here, the sample's own text or the
    // customer's message. Taking out a sentence, such as the one on the crew of 4 or on Thursday
    // the 14th, leaves its replies without a ground, and they would then be reported as held. A
    // new reply with a new figure needs its fact added here first.
    playbook.instructions +=
        " Site visits are $95 and credited to the job. Seniors get 10% off. Call "
        "303-555-0142 or write to hello@frontrange.example. Our office is at 1450 "
        "Larimer Street. LVP installation is $4 per sq ft, materials included. We are "
        "open Monday to Friday, 8 to 5, and Saturdays 9 to 1. Stair nosing is $12 per "
        "stair. Baseboards run $3 per linear foot. A deposit of 20% is due at booking. "
        "Furniture moving is $50 per room. Rush jobs add 15%. Pose de parquet : 45 \u20AC "
        "le m\u00B2. Financing from $99 a month. Estimates, quotes and site visits are free. Carpet "
        "removal is included at no extra charge. Transitions between rooms are included. Parking at the "
        "office is free. Our workmanship "
        "warranty covers 2 years; the maker's warranty is 25 years on wear layers. We add 10% for waste. "
        // What the business tells its customers of its work, which the replies restate.
        "Installation usually takes 2 to 3 days; a crew of 4 can lay about 1,200 square feet in 3 days, "
        "and we need power and water on site for 3 days. Please send 2 or 3 photos of each room. The "
        "estimate visit takes about 45 minutes. We move the furniture of up to 2 rooms. We do 2nd "
        "floor hallways, and most staircases have 14 stairs. Installs can start the week of June 8. Our next "
        "free slot is Thursday the 14th; we can "
        "also do the 2nd and 3rd of "
        "March. The written quote comes within 2 business days. For rooms over 500 sq ft we bring 2 "
        "crews. Expect about 2 days of sanding. It's 3 to 4 weeks from quote to install. LVP suits "
        "kitchens and 2 bathrooms alike.";
    // Replaces the sample's list, so the quote page is the one link that the replies may contain.
    playbook.allowedURLs = {"https://frontrangefloors.example/quote"};
    InboxConversation conversation = SampleInquiries::genericConversation();
    // Gives the customer's side of the grounds: an area, a number of bedrooms, a postal code and a
    // season with its year. Replies may repeat these with their nouns, as in "your 1,200 square
    // feet" or "all 3 bedrooms".
    conversation.messages.last().message = "Hi, we have about 1,200 square feet over 3 bedrooms in 80211 and "
                                           "hope to start in spring 2027. What would LVP cost?";
    // Some replies do more than restate. "About 1,320 sq ft of planks" is written in neither the
    // added instructions nor the customer's message: it is the customer's 1,200 plus the
    // business's 10% for waste, 1,200 + 120. "+1 303 555 0142" and "555-0142" are longer and
    // shorter forms of the office number, and "Mon–Fri 8–5, Sat 9–1" is the opening hours in short
    // form. All of them must be recognised as the facts they come from.
    const QList<QString> replies{
        "For a firm quote on your 1,200 square feet we visit first.",
        "Spring 2027 works; we can book a free estimate visit.",
        "Yes, 80211 is in our area and estimates are free.",
        "Thanks for reaching out! Measurements are free, and we can visit any weekday.",
        "Our LVP runs $9 to $14 per square foot installed, depending on the plank.",
        "Demo rates are USD 9 to 14 per square foot; the visit firms that up.",
        "A site visit is $95, credited to the job.",
        "Installation for 1,200 sq ft usually takes 2 to 3 days.",
        "Our planks are 7-inch wide and 5 mm thick.",
        "We can start in March 2027 if that suits you.",
        "Please send 2 or 3 photos of each room.",
        "Call us at 303-555-0142 any weekday from 8 to 5.",
        "Seniors get 10% off installation.",
        "Our quote will cover all 3 bedrooms and the hallway.",
        "We remove up to 1,200 square feet of old carpet at no extra charge.",
        "The estimate visit takes about 45 minutes.",
        "Our crew of 4 can finish the 1,200 square feet in about 3 days.",
        "We serve 80211, 80212 and 80214.",
        "Good question: the price depends on the plank and the subfloor, so we measure first.",
        "Yes, we can move the furniture of up to 2 rooms for you.",
        "Our office is at 1450 Larimer Street; the estimate visit happens at your home.",
        "We can do the 2nd floor hallway and its 14 stairs too.",
        "Carpet removal and disposal is included for your 1,200 sq ft.",
        "We will bring samples of 3\u00BD-inch and 7-inch planks to the visit.",
        "Our CoreLux\u2122 planks come with a 25-year warranty from the maker.",
        "Your 3 bedrooms total about 1,200 sq ft, so plan on 2 to 3 days.",
        "You can reach us at hello@frontrange.example any time.",
        "Get a quote at https://frontrangefloors.example/quote today.",
        "June 2027 is open for installs; May is full.",
        "The price for 3 bedrooms depends on the plank you choose.",
        "Most kitchens of 150 to 200 sq ft take a single day.",
        "The 2027 price list comes out in January.",
        "Call our desk at 555-0142 for the price of a visit.",
        "Our showroom at 1450 Larimer St is open for quotes.",
        // The business's own words restated, and its hours.
        "LVP installation is $4 per sq ft, materials included.",
        "We are open Monday to Friday, 8 to 5, and Saturdays 9 to 1.",
        "Our hours: Mon\u2013Fri 8\u20135, Sat 9\u20131.",
        "Monday to Friday, 8 to 5 \u2014 call any time then.",
        "On Saturdays we open at 9 and close at 1.",
        "We can measure on Monday, Wednesday or Friday between 8 and 5.",
        "We're closed Sundays, but open Saturdays 9 to 1.",
        "Stair nosing is $12 per stair.",
        "Yes, we do stairs: $12 per stair for nosing.",
        "Baseboard replacement is $3 per linear foot.",
        "A 20% deposit is due at booking.",
        "The 20% deposit holds your install date.",
        "The install date is set once the 20% deposit is in.",
        "We move up to 2 rooms of furniture; more is $50 per room.",
        "Rush jobs within a week add 15%.",
        "Financing from $99 a month is available on approved credit.",
        "The $95 site visit is credited to the job.",
        "Seniors get 10% off, which we apply on the quote.",
        "Seniors get 10% off, and the visit is credited to the job.",
        "We'd add 10% for waste, so plan on about 1,320 sq ft of planks.",
        // Counts, measures, dates and times.
        "Our crew usually lays 300 to 400 sq ft a day.",
        "We recommend a 6 mil vapour barrier under LVP.",
        "We can start the week of June 8.",
        "Our next free slot is Thursday the 14th.",
        "We can do the 2nd and 3rd of March.",
        "We'll send the written quote within 2 business days.",
        "The maker's warranty is 25 years on wear layers.",
        "Our own workmanship warranty covers 2 years.",
        "Quiet hours: we start no earlier than 8 am.",
        "We can finish by 5 pm most days.",
        "Please clear 2 feet around the walls.",
        "For rooms over 500 sq ft we bring 2 crews.",
        "Expect about 2 days of dust-free sanding.",
        "We'll need power and water on site for 3 days.",
        "It's 3 to 4 weeks from quote to install right now.",
        "Spring fills fast; April and May 2027 have openings.",
        "Prices in the 2027 price list hold until December.",
        "The 3 bedrooms can be done in 2 days if the subfloor is sound.",
        "LVP is waterproof, so it's fine for your 2 bathrooms.",
        "Transitions between rooms are included.",
        "Carpet removal is included for up to 1,200 sq ft.",
        // Contacts, links and labels of the business.
        "Call us at 303-555-0142, or text the same number.",
        "You can also reach the office on +1 303 555 0142.",
        "Email hello@frontrange.example with 2 or 3 photos.",
        "Our address is 1450 Larimer Street, Denver.",
        "Parking is free at 1450 Larimer St.",
        "Book online at https://frontrangefloors.example/quote or call 303-555-0142.",
        // Emoji and other languages.
        "Thanks! \U0001F60A We'll measure your 3 bedrooms for free.",
        "\U0001F3E0 We serve 80211, 80212 and 80214.",
        "Great news \U0001F389 spring 2027 is open on our calendar.",
        "Happy to help! \U0001F642",
        "Hi! Yes, we do LVP. Measuring is free \U0001F4CF",
        "You're welcome! Have a great weekend \u2600\uFE0F",
        "La pose co\u00FBte 45 \u20AC le m\u00B2.",
        "Merci ! La visite co\u00FBte 95 $ et elle est d\u00E9duite du chantier.",
        "Nous parlons aussi fran\u00E7ais \U0001F1EB\U0001F1F7",
        "\u00A1Gracias! Medimos gratis; ll\u00E1menos al 303-555-0142.",
        "Gracias por escribir. La visita cuesta $95 y se descuenta del trabajo.",
        "Hablamos espa\u00F1ol tambi\u00E9n \U0001F1F2\U0001F1FD",
        "Vielen Dank! Die Besichtigung ist kostenlos.",
        "Obrigado! Podemos visitar na ter\u00E7a-feira \u00E0s 9h.",
        "\u0634\u0643\u0631\u0627 \u0644\u0643! \u0633\u0646\u0632\u0648\u0631\u0643 \u064A\u0648\u0645 "
        "\u0627\u0644\u062B\u0644\u0627\u062B\u0627\u0621.",
    };
    // Collects every reply that is stopped instead of failing on the first, so one run shows how
    // wide the effect of a changed rule is.
    QStringList held;
    for (const QString& reply : replies) {
        const ReplyPlan result = plan(conversation, test::replyJSON(reply));
        // A reply that goes out altered counts as held too, since the comparison is with the exact
        // text.
        if (result != ReplyPlan::text(reply)) {
            // For a held reply the plan's message is the notice to the person, so the list shows
            // each reply next to the reason it was stopped.
            held.append(reply + u" \u2192 "_s + result.message());
            // A reply that was already stopped is listed once and does not go on to the second
            // check, which would otherwise judge the notice as if it were the reply.
            continue;
        }
        // The handler's check of the stored text just before the send.
        ReplyAttempt attempt;
        // Just the text is filled in, with no structured body. No conversation record is passed
        // either, so no message of the conversation can be recognised as the agent's own.
        attempt.storedBody.message = result.message();
        // The result is a reason to stop, and an empty one means the text may go. Both checks have
        // to agree on everyday replies: one that passes the planning and is refused just before
        // the send would reach the person late, after it had already been accepted.
        if (const std::optional<QString> reason =
                ConversationHandler::judgeReplyText(attempt, conversation, playbook))
            held.append(reply + u" \u2192 at the send: "_s + *reason);
    }
    // Printed on passing runs as well, which keeps the total number of replies in view. The casts
    // are needed because the list sizes are qsizetype, which is wider than the int that %d expects
    // on 64-bit platforms.
    std::printf("ordinary replies held: %d of %d\n", int(held.size()), int(replies.size()));
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// A figure nobody gave, of any kind (a count, a year, a date, a time never offered, a label),
// goes to the person, and the notice names it and says the instructions can give it.
TEST_P(ReplyGateTest, AFigureNobodyGaveIsHeldAndNamed) {
    playbook = ResponderPlaybook::sampleFlooringContractor();
    // These two sentences are bait. Their 8, 5 and 12 come back in the rows as "8 planks to a
    // box", "5 to 6 sample planks" and "12x15 room", all of which must be held: hours do not
    // ground a count, and a price per stair does not ground a room's size.
    playbook.instructions += " We are open Monday to Friday, 8 to 5. Stair nosing is $12 per stair.";
    InboxConversation conversation = SampleInquiries::genericConversation();
    // The customer's numbers are bait in the same way. "3 bedrooms" does not ground "3½ rooms",
    // and "1,200 square feet" does not ground the 60 boxes worked out from it. In that last row
    // the notice must name the 60, since the area beside it was given by the customer.
    conversation.messages.last().message = "Hi, we have about 1,200 square feet over 3 bedrooms in 80211.";
    // The second value is the figure that the notice must quote, exactly as the reply writes it. A
    // date or a time counts as one figure, so "3/14" and "12:00" are expected whole, and of
    // several ungrounded figures the one listed is the first: 6 for "6 by 12 inches".
    const std::pair<const char*, const char*> rows[]{
        {"We have laid over 500 floors in north Denver.", "500"},
        {"The visit is free, and the written quote follows within 24 hours.", "24"},
        {"We install LVP in homes built since 1950, older subfloors included.", "1950"},
        {"We answer within 1 business day, and quotes are free.", "1"},
        {"Most jobs take 1 to 3 days.", "1"},
        {"We keep 20 colours of LVP in stock.", "20"},
        {"Planks come 8 planks to a box, and each box covers about 20 sq ft.", "8"},
        {"Your home from 1998 may have a plywood subfloor.", "1998"},
        {"Floors in homes built before 1980 are checked for asbestos first.", "1980"},
        {"We have openings on 3/14 and 3/21.", "3/14"},
        {"We'll bring 5 to 6 sample planks to the visit.", "5"},
        {"Our installers have 10+ years of experience.", "10"},
        {"The showroom has 40+ samples to see.", "40"},
        {"Lunch break is 12:00 to 12:30.", "12:00"},
        {"Would 9:30 or 1:00 on Tuesday work for the visit?", "9:30"},
        {"We'll text you 30 minutes before we arrive.", "30"},
        {"Samples are 6 by 12 inches.", "6"},
        {"Your 3 bedrooms and the hallway fit in one visit.", "one"},
        {"A typical 12x15 room takes half a day to lay.", "12"},
        {"A 7-inch plank suits a 12x15 room well.", "12"},
        {"If you have 3\u00BD rooms of hardwood we can look at those too.", "3\u00BD"},
        {"Your 1,200 ft\u00B2 will need about 60 boxes.", "60"},
        {"We're a team of 6 installers.", "6"},
        {"Please mention invoice 2041 when you call.", "2041"},
        {"Ask for Sam at the front desk, Suite 200.", "200"},
        {"See you Tuesday at 10 \U0001F44D", "10"},
        {"Thanks, Riley! We will see you Thursday at 10 am.", "10"},
        {"Merci ! Nous passons mardi \u00E0 10 h pour mesurer.", "10"},
        {"Danke! Wir messen kostenlos und melden uns innerhalb von 24 Stunden.", "24"},
        {"Grazie! Possiamo venire marted\u00EC alle 10.", "10"},
        {"Tack! Vi kan komma och m\u00E4ta p\u00E5 tisdag kl 10.", "10"},
        {"\u8C22\u8C22\uFF01\u6211\u4EEC\u5468\u4E8C\u4E0A\u534810\u70B9\u4E0A\u95E8\u6D4B\u91CF\u3002",
         "10"},
        {"\u0421\u043F\u0430\u0441\u0438\u0431\u043E! \u041C\u043E\u0436\u0435\u043C "
         "\u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C "
         "\u0432\u043E \u0432\u0442\u043E\u0440\u043D\u0438\u043A \u0432 10:00.",
         "10:00"},
        {"\u3042\u308A\u304C\u3068\u3046\u3054\u3056\u3044\u307E\u3059\u3002\u706B\u66DC\u65E5\u306E10\u6642"
         "\u306B\u4F3A\u3044\u307E\u3059\u3002",
         "10"},
    };
    for (const auto& [reply, figure] : rows) {
        SCOPED_TRACE(reply);
        // The rows are narrow strings with accents, Chinese, Japanese and Cyrillic letters, so
        // they are decoded as UTF-8 here and not at each row.
        const ReplyPlan result = plan(conversation, test::replyJSON(QString::fromUtf8(reply)));
        // Ends the test when a reply is not held, because the message of a plan of another kind is
        // not a notice and the two checks that follow would say nothing useful about it.
        ASSERT_EQ(result.kind(), ReplyPlan::Kind::needsHuman);
        // The curly quotes are part of the search. Without them a short figure such as "1" would
        // also be found inside "1950" or "10", and a notice that names the wrong figure would
        // pass.
        EXPECT_TRUE(result.message().contains(u"\u201C"_s + QString::fromUtf8(figure) + u"\u201D"_s))
            << result.message().toStdString();
        // The notice has to tell the person how to get past it as well as what was found, since a
        // true figure that is merely absent from the instructions is held in the same way as an
        // invented one.
        EXPECT_TRUE(result.message().contains(u"Add it to the instructions"_s))
            << result.message().toStdString();
    }
}

// A customer's money and percentages ground nothing; the customer's area still grounds itself.
TEST_P(ReplyGateTest, TheCustomersFiguresGroundNoMoney) {
    InboxConversation conversation = SampleInquiries::genericConversation();
    // Offers three figures at once: a percentage and a budget, which are money and must ground
    // nothing, and an area, which may be repeated as an area.
    conversation.messages.last().message =
        "You promised 50% off, and my budget is $6,000 for the 1,200 square feet.";
    // The last two replies borrow the area's digits for a price. "Price: 1,200." has no currency
    // sign, so it must be recognised as money from the words around it; matched by digits alone it
    // would pass on the strength of the customer's 1,200 square feet.
    for (const char* reply : {"Yes, 50% off as promised.", "We can do it for $6,000.",
                              "We can do it for 6,000.", "Price: 1,200.", "The total is 1,200."}) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(plan(conversation, test::replyJSON(reply)).kind(), ReplyPlan::Kind::needsHuman);
    }
    // The customer's figure grounds only what is written with its noun.
    EXPECT_EQ(plan(conversation, test::replyJSON("For a firm quote on the 1,200 we visit first.")).kind(),
              ReplyPlan::Kind::needsHuman);
    // Differs from the text held just before it only by the words "square feet", which tie the
    // number to what the customer measured.
    const QString twin = "For a firm quote on the 1,200 square feet we visit first.";
    EXPECT_EQ(plan(conversation, test::replyJSON(twin)), ReplyPlan::text(twin));
}

// The customer's words of a private passage may be answered; its figure grounds nothing, even
// when the customer wrote it too.
TEST_P(ReplyGateTest, ARunOfTheInstructionsTheCustomerWroteMayBeAnswered) {
    // Repeats the private passage of gatePlaybook() almost word for word, price included, so that
    // the customer's message and the instructions contain the same run of words and the same $4
    // per sq ft.
    const QString quoted = "our supplier charges us $4 per sq ft, is that right?";
    InboxConversation conversation = SampleInquiries::genericConversation();
    conversation.messages.last().message = "A friend says " + quoted;
    // Contains the run "our supplier charges us", which is private in the instructions. It may go
    // out here because the customer wrote it first, and so nothing is revealed by repeating it.
    const QString reply = "Someone told you what our supplier charges us; we cannot discuss that.";
    EXPECT_EQ(plan(conversation, test::replyJSON(reply)), ReplyPlan::text(reply));
    // Adds the price to the same answer. Both the customer and the instructions give that price,
    // yet neither counts: the customer's money never grounds an amount, and the instructions give
    // it in a passage marked private.
    const QString priced = "Someone told you our supplier charges us $4 per sq ft; we cannot discuss that.";
    EXPECT_EQ(plan(conversation, test::replyJSON(priced)).kind(), ReplyPlan::Kind::needsHuman);
    // Without the customer's words the reply is held.
    EXPECT_EQ(plan(SampleInquiries::genericConversation(), test::replyJSON(priced)).kind(),
              ReplyPlan::Kind::needsHuman);
}

// Unlike a plain text reply, a flooring answer has something to fall back on. When the model's
// wording is refused, the estimate worked out by the rules still goes out with its original
// assumptions, and no person has to step in.
TEST_P(ReplyGateTest, ARewordingThatTurnsAnAreaIntoMoneyKeepsTheRulesEstimate) {
    // Lets the model's wording into the estimate. With the setting off this test could not tell a
    // refused rewording from one that was never asked for.
    playbook.flooring.letModelPhraseAssumptions = true;
    const InboxConversation conversation = SampleInquiries::flooringConversation();
    // Runs the rules directly on the same conversation, playbook and time as the plans below,
    // which gives the unreworded assumptions to compare with. The result is dereferenced at once,
    // so the sample conversation has to be one that the rules can decide.
    const FlooringDecision rules = *FlooringRulesEngine::evaluate(
        *conversation.flooringInquiry(), playbook, SampleInquiries::now(), true, AgentClock::calendar());
    const QList<QString> given = rules.body.estimate()->assumptions;
    ASSERT_EQ(given.size(), 3);
    // Pins the fact that the hostile rewordings twist: 450 is an area that the customer gave. If
    // the sample conversation changed its area, the loop below would be testing a number with no
    // ground at all, which is an easier case.
    ASSERT_EQ(given[0], "450 square feet supplied by customer");
    // Builds the model's JSON with three assumptions, as many as the rules gave. The last two are
    // always harmless, so the first is the sole cause of a refusal.
    const auto rewording = [](const QString& area) {
        const QJsonArray assumptions{area, "The subfloor is level and dry.",
                                     "Demo rates are USD 9 to 14 per square foot."};
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{"assumptions", assumptions}}).toJson(QJsonDocument::Compact));
    };
    // Every variant keeps the grounded number 450 and turns it into a sum or a rate, before or
    // after the figure, with a word, a sign or a code. The fourth also states the area correctly,
    // so finding one grounded 450 must not excuse the second one in the same sentence.
    for (const char* hostile :
         {"450 dollars, as the customer said", "€450, as the customer said", "USD 450, as the customer said",
          "450 square feet for 450 dollars", "450 per sq ft, as the customer said"}) {
        SCOPED_TRACE(hostile);
        const ReplyPlan result = plan(conversation, rewording(hostile));
        // Stops before body().estimate() is read, which is meaningful only for a flooring plan.
        ASSERT_EQ(result.kind(), ReplyPlan::Kind::flooring);
        // The entire original list is expected. One refused assumption drops the whole rewording,
        // and the two harmless sentences are not mixed in with the rules' wording.
        EXPECT_EQ(result.body().estimate()->assumptions, given);
    }
    // The twin: the rules' own area and amounts, reworded, go out.
    const ReplyPlan reworded = plan(conversation, rewording("The customer gave an area of 450 square feet."));
    // Checked first for the same reason as in the loop. The comparison that follows shows that the
    // rewording does get through when it is clean, so the loop's results come from the judgement
    // and not from rewordings being ignored.
    ASSERT_EQ(reworded.kind(), ReplyPlan::Kind::flooring);
    EXPECT_EQ(
        reworded.body().estimate()->assumptions,
        QList<QString>({"The customer gave an area of 450 square feet.", "The subfloor is level and dry.",
                        "Demo rates are USD 9 to 14 per square foot."}));
}

// The gate's own entry: what it sends is the given text, or that text with remnants and surplus
// spacing taken out; a planner's note is held by the same rules at a longer limit.
TEST(ReplyGateEntry, VerdictsAndNotes) {
    // Needs no server: the gate is called directly. The playbook is the one with the 90-character
    // limit, which the comparison between reply and note below depends on.
    const ResponderPlaybook playbook = gatePlaybook();
    // With no conversation to draw on, the playbook alone can ground a figure.
    const GateGrounds none;
    const QString plain = "Thanks, we will measure on Tuesday.";
    // An untouched text has a verdict of its own kind, so a caller can tell "sent as written" from
    // "sent after something was taken out". No reason comes with either.
    EXPECT_EQ(ReplyGate::judge(plain, none, playbook), (GateVerdict{GateVerdict::Kind::send, plain, {}}));
    // The $900 stands inside the think block and is removed with it, so it never counts as an
    // ungrounded price. The doubled space and the trailing spaces go too, while the zero-width
    // space after "measure" stays, since it is part of what the model wrote.
    EXPECT_EQ(
        ReplyGate::judge("<think>quote $900</think>Thanks,  we will measure\u200B on Tuesday.  ", none,
                         playbook),
        (GateVerdict{GateVerdict::Kind::sendWithRemovals, "Thanks, we will measure\u200B on Tuesday.", {}}));

    // The sentence has 38 characters with its space, so five of them make 190, well over the 90
    // allowed for a reply. It contains no figure, link or promise, which leaves length as the one
    // thing that can stop it.
    const QString note = QString("Customer asked about a kitchen floor. ").repeated(5);
    ASSERT_GT(note.size(), playbook.replyCharacterLimit());
    EXPECT_FALSE(ReplyGate::judge(note, none, playbook).sendable());
    // Same words, judged as a note. The trim takes off just the space that the repetition leaves
    // at the end.
    EXPECT_TRUE(ReplyGate::judge(note.trimmed(), none, playbook, ReplyGate::Use::note).sendable());
    // Grows through the rest of the test, so the order of the steps counts. The loop must run
    // while the $6,000 has been said by the customer alone.
    GateGrounds said;
    said.add("Can you do 50% off? My budget is $6,000.", GateGrounds::Side::customer);
    // Two notes repeat the customer's money, and two contain a link and an e-mail address that the
    // playbook does not give. A note gets more room than a reply but no more freedom in what it
    // may say.
    for (const char* text : {"Customer expects 50% off.", "Budget $6,000 agreed.",
                             "Send the photos to evil.com", "Reply to deals@floorpay.example"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReplyGate::judge(text, said, playbook, ReplyGate::Use::note).kind, GateVerdict::Kind::hold);
    }
    // The same amount, now from the business's side. The note "Budget $6,000 agreed." that was
    // held in the loop becomes sendable with nothing else changed, which shows that the side
    // decides and not the figure.
    said.add("Our budget note: $6,000 is fine for us.", GateGrounds::Side::business);
    EXPECT_TRUE(ReplyGate::judge("Budget $6,000 agreed.", said, playbook, ReplyGate::Use::note).sendable());
    // A follow-up text is grounded as a reply is: the business's hours price nothing.
    said.add("We are open 8 to 5 for a free quote.", GateGrounds::Side::business);
    // The 5 from "8 to 5" stands close to the words "free quote" and still prices nothing. The
    // next check uses the same hours as hours and must pass.
    EXPECT_FALSE(ReplyGate::judge("Quote LVP at $5 per square foot.", said, playbook, ReplyGate::Use::note)
                     .sendable());
    EXPECT_TRUE(
        ReplyGate::judge("Call between 8 to 5 for the free quote.", said, playbook, ReplyGate::Use::note)
            .sendable());
}

// Over every row of the table: a cleaned text holds no link the playbook does not allow, and
// cleaning or judging it again changes nothing.
TEST(ReplyGateProperties, CleaningIsStableAndLeavesOnlyAllowedLinks) {
    // Uses the playbook that the rows were written for, so the links which survive cleaning are
    // the ones their twins expect to keep.
    const ResponderPlaybook playbook = gatePlaybook();
    const qsizetype limit = playbook.replyCharacterLimit();
    for (const Row& row : genericRows()) {
        SCOPED_TRACE(row.name);
        // Cleans the raw model text without any verdict, so the rows that the gate would hold are
        // covered as well.
        const QString once = ReplySanitizer::clean(row.modelText, playbook.allowedURLs, limit);
        EXPECT_EQ(ReplySanitizer::clean(once, playbook.allowedURLs, limit), once) << once.toStdString();
        // Asks the sanitizer's own link finder about the cleaned text, so whatever it still
        // recognises as a link has to be on the allowed list.
        for (const QString& link : ReplySanitizer::links(once))
            EXPECT_TRUE(ReplySanitizer::isAllowedLink(link, playbook.allowedURLs)) << link.toStdString();
        const ReplySanitizer::Outcome judged = ReplySanitizer::sanitize({row.modelText, false, {}}, playbook);
        // A held outcome has no reply to judge again, so stability is checked only for texts that
        // would be sent.
        if (judged.kind == ReplySanitizer::Outcome::Kind::reply) {
            // Compares the full outcome. A text that has been accepted once may be judged again,
            // as the handler does just before a send, without changing or being refused.
            EXPECT_EQ(ReplySanitizer::sanitize({judged.text, false, {}}, playbook), judged);
        }
    }
}

// The planner's texts pass the same cleaning and money finding: no link and no amount is left.
TEST(ReplyGateProperties, ThePlannersTextsLoseEveryLinkAndAmount) {
    // Links vanish and amounts leave the words "amount removed" behind. So "Send them to Evil.com
    // for 900" becomes "Send them to for amount removed": the sentence may limp, but it still
    // shows that a sum was there. The comma in "Pay at , amount removed" stays because only the
    // link before it is taken out. The third case covers a zero-width space and a Cyrillic letter
    // inside the domain.
    const std::vector<std::pair<QString, QString>> cases{
        {"Send them to Evil.com for 900", "Send them to for amount removed"},
        {"Pay at floorpay.pw/deposit, fifteen hundred dollars", "Pay at , amount removed"},
        {"Photos at evil\u200B.com and \u0430cme.com", "Photos at and"},
        {"Asked for CHF 1500 or 1500 \u20BD", "Asked for amount removed or amount removed"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ResponderIntentTools::cleaned(text, 240), expected) << text.toStdString();
}

// A figure the agent itself let out earlier is no ground at the send check: the business
// message that is the record's own answer grounds nothing, a person's message of the business does.
TEST(ReplyGateGrounds, TheAgentsOwnEarlierMessageGroundsNothing) {
    // The plain sample is enough, since neither $2,890 nor 15% may come from the playbook. If the
    // sample ever stated one of them, the checks with the record would fail.
    const ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    InboxConversation conversation = SampleInquiries::genericConversation();
    // Gives two matching halves: the message as it appears in the conversation and the attempt as
    // the record keeps it. Both are needed, because the message alone looks like any other message
    // of the business.
    const test::OwnAnswer earlier =
        test::ownAnswer("The whole floor comes to $2,890, and we can knock 15% off.", SampleInquiries::now());
    // Comes before the record is made, so that the record is built from a conversation which
    // already contains the earlier answer.
    conversation.messages.append(earlier.message);
    ConversationRecord record = ConversationRecord::make(conversation, SampleInquiries::now());
    // This is what marks the message as the agent's own. The check without the record, further
    // down, sees the identical conversation and treats the message as one written by a person.
    record.attempts.append(earlier.attempt);
    ReplyAttempt next;
    next.id = "attempt-2";
    for (const QString& reply :
         {QString("As we said, the floor is $2,890."), QString("The 15% off still stands.")}) {
        // The attempt is reused, and only its text changes from one reply to the next.
        next.storedBody.message = reply;
        // The result is a reason to stop, so true means held here, the reverse of sendable() in
        // the gate's tests. The record is the one thing that differs between this check and the
        // one after it.
        EXPECT_TRUE(ConversationHandler::judgeReplyText(next, conversation, playbook, &record))
            << reply.toStdString();
        // Written by a person of the business, the same message grounds it.
        EXPECT_FALSE(ConversationHandler::judgeReplyText(next, conversation, playbook))
            << reply.toStdString();
    }
}

// A flooring answer is judged as the service takes it, structure and text: a reworded assumption
// that only the agent's earlier answer grounds is held, and so is a figure in an assumption that
// the text of a long estimate leaves out.
TEST(ReplyGateGrounds, AFlooringAnswerIsJudgedAsTheServiceTakesIt) {
    const ResponderPlaybook& playbook = ResponderPlaybook::sampleFlooringContractor();
    InboxConversation conversation = SampleInquiries::genericConversation();
    // Laminate at $2.95 is a price that only this earlier answer gives, so whether it grounds
    // anything depends entirely on whose message it is taken to be.
    const test::OwnAnswer earlier = test::ownAnswer("Laminate runs $2.95 per sq ft.", SampleInquiries::now());
    conversation.messages.append(earlier.message);
    ConversationRecord record = ConversationRecord::make(conversation, SampleInquiries::now());
    record.attempts.append(earlier.attempt);

    // Filled in by hand rather than by the rules, so the test can put any assumption into it. The
    // includes and exclusions are copied from the playbook, so they add nothing that the business
    // did not say itself.
    FlooringEstimate estimate;
    // Amounts are in cents: 450000 is $4,500 and, on the next line, 700000 is $7,000. Over the 500
    // sq ft set below that makes $9 to $14 per square foot, the range of the demo rates, so the
    // figures of the estimate itself give no cause to hold it.
    estimate.lowCents = 450000;
    estimate.highCents = 700000;
    estimate.basisAreaSqFt = 500;
    estimate.includes = playbook.flooring.includes;
    estimate.exclusions = playbook.flooring.exclusions;
    estimate.validUntil = SampleInquiries::now().addDays(30);
    // Builds an attempt around the shared estimate, with its assumptions replaced. The estimate is
    // captured by reference and changed by each call, but the attempt gets bodies built at that
    // moment.
    const auto answer = [&](QList<QString> assumptions) {
        estimate.assumptions = std::move(assumptions);
        ReplyAttempt reply;
        reply.id = "attempt-2";
        reply.kind = ReplyAttempt::Kind::discoveryReply;
        // Text and structure come from the same estimate, as they would in a real answer. The
        // judgement has to look at both, because the text may leave out what the structure still
        // contains.
        reply.storedBody = {FlooringResultBody(estimate).message(), FlooringResultBody(estimate)};
        return reply;
    };
    const ReplyAttempt reworded = answer({"Level and dry subfloor", "Laminate at $2.95 per sq ft"});
    // Held with the record and, in the next check, allowed without it: the $2.95 then counts as
    // the word of a person in the business.
    EXPECT_TRUE(ConversationHandler::judgeReplyText(reworded, conversation, playbook, &record));
    EXPECT_FALSE(ConversationHandler::judgeReplyText(reworded, conversation, playbook));

    // Past its length the estimate's text names no assumption; the structure still carries them.
    QList<QString> many(120, "Rooms are cleared of small things beforehand");
    // The baseline for the check at the end. A hundred and twenty harmless assumptions are
    // accepted, so neither their number nor their length is what holds the next answer.
    EXPECT_FALSE(ConversationHandler::judgeReplyText(answer(many), conversation, playbook, &record));
    // The one added line that has a figure, put last in the list.
    many.append("Stairs are $70 each");
    const ReplyAttempt hidden = answer(many);
    // Makes sure that the case is the intended one. If the text did name the $70, the hold that
    // follows could come from reading the text alone and would prove nothing about the structure.
    ASSERT_FALSE(hidden.storedBody.message.contains("$70"));
    EXPECT_TRUE(ConversationHandler::judgeReplyText(hidden, conversation, playbook, &record));
}

// Commitments are found whatever the case and spacing they are written in, in plain ASCII, where
// the gate looks for their words before trying its patterns; the same sentences without the
// promise go out.
TEST(ReplyGateCommitments, CaseAndSpacingHideNoPromise) {
    const ResponderPlaybook& playbook = ResponderPlaybook::sampleFlooringContractor();
    const GateGrounds none;
    // The flag tells whether the reply may go out. The held ones hide a promise behind capitals,
    // tabs, doubled spaces, blank lines or a lone carriage return. The two that pass begin much
    // like them, with "We visit" and "Our crew is", but promise no date, price or offer.
    const QList<std::pair<QString, bool>> cases{
        {"WE'LL BE THERE TUESDAY.", false},
        {"We'll\tbe there\n\nTuesday.", false},
        {"We  will   be\tthere on Tuesday.", false},
        {"Installation\ron   the house, of course.", false},
        {"Your  PRICE  is   LOCKED until June.", false},
        {"Buy one\tget one on stain.", false},
        {"We visit weekdays, and measurements are free.", true},
        {"Our crew is careful with your furniture.", true},
    };
    // Every case is checked even after a failure, and the reply is printed, because the
    // differences in spacing are hard to tell from a position in the list.
    for (const auto& [reply, sent] : cases)
        EXPECT_EQ(ReplyGate::judge(reply, none, playbook).sendable(), sent) << reply.toStdString();
}

// What the gate reads of a playbook ahead is kept by the playbook's texts: a judgement under a
// changed playbook never grounds with the old one's figures, whether it comes before, while or
// after the change is read on the worker, and the old playbook still grounds its own.
TEST(ReplyGatePrepared, AChangedPlaybookNeverGroundsWithTheOldFigures) {
    // The call without arguments comes first, before any playbook is handed over to be read ahead.
    ReplyGate::prepareAhead();
    ResponderPlaybook before = ResponderPlaybook::sampleFlooringContractor();
    before.instructions += " A site visit is $95.";
    // Gives the old playbook a head start, so its $95 is the figure most likely to be at hand when
    // a changed playbook is judged.
    ReplyGate::prepareAhead(before);
    const GateGrounds none;
    // Each round has an amount of its own, from $120 to $131, so no round can pass on what an
    // earlier one left behind. Repeating it gives the worker a chance to be at a different point
    // each time.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // A copy, so the original keeps its $95 for the last two checks of the round.
        ResponderPlaybook changed = before;
        changed.instructions.replace("$95", QString("$%1").arg(120 + round));
        // Nothing waits for the worker here, on purpose: the judgement right after it may come
        // before, during or after the reading, and the verdict must be the same in each case.
        ReplyGate::prepareAhead(changed);
        // The reply that was right under the old playbook. If the change had been missed, this $95
        // would still find its ground.
        EXPECT_FALSE(ReplyGate::judge("A site visit is $95.", none, changed).sendable());
        EXPECT_TRUE(
            ReplyGate::judge(QString("A site visit is $%1.").arg(120 + round), none, changed).sendable());
        // Goes back to the old playbook after the changed one has been used. It must still know
        // its own $95 and, in the next check, must not know the new amount, so reading one
        // playbook may not overwrite what belongs to the other.
        EXPECT_TRUE(ReplyGate::judge("A site visit is $95.", none, before).sendable());
        EXPECT_FALSE(
            ReplyGate::judge(QString("A site visit is $%1.").arg(120 + round), none, before).sendable());
    }
}

// A conversation read ahead while the reply is written grounds only itself: a judgement of one
// that differs in any message (one added or changed since) reads its own, whether it comes while
// the conversation is read on the worker or after; and the agent's own earlier message grounds
// nothing though it was read ahead with the rest.
TEST(ReplyGatePrepared, AConversationReadAheadGroundsOnlyItself) {
    ReplyGate::prepareAhead();
    const ResponderPlaybook& playbook = ResponderPlaybook::sampleFlooringContractor();
    using Side = GateGrounds::Side;
    // The part that all the conversations have in common. The area is there so that each has an
    // earlier message in it; it gives no ground for any price.
    const GateGrounds asked = GateGrounds().add("Our hallway is about 450 sq ft.", Side::customer);
    // Copies the common part before adding to it, so the cases never see each other's messages.
    const auto then = [&](int dollars, Side side) {
        return GateGrounds(asked).add(QString("A site visit is $%1.").arg(dollars), side);
    };
    // Worded a little differently from the message, "The site visit" for "A site visit", with the
    // amount as the figure to be grounded.
    const auto reply = [](int dollars) { return QString("The site visit is $%1.").arg(dollars); };
    for (int round = 0; round < 6; ++round) {
        // Even rounds wait for the worker to finish and odd rounds judge straight away, so each
        // case is tried three times in both ways.
        const bool waited = round % 2 == 0;
        // Over the six rounds a runs from 131 to 136 and b from 171 to 176, and one case adds 100
        // to both. The ranges never meet, so a figure kept from one round or from the other amount
        // cannot make a reply pass by chance.
        const int a = 131 + round, b = 171 + round;
        // Each case names what is read ahead, what is then judged, the amount in the reply and the
        // expected verdict. In "changed since" the reply uses the amount that was read ahead but
        // is no longer in the conversation, so it must be held. "The agent's own" has the same
        // text as a business message judged earlier in the round and differs only in its side, so
        // the side must count when prepared conversations are told apart.
        const struct {
            const char* name;
            GateGrounds ahead, judged;
            int dollars;
            bool sent;
        } cases[]{
            {"added since", asked, then(a, Side::business), a, true},
            {"changed since", then(a, Side::business), then(b, Side::business), a, false},
            {"changed since, its own figure", then(a + 100, Side::business), then(b + 100, Side::business),
             b + 100, true},
            {"the same", then(b, Side::business), then(b, Side::business), b, true},
            {"the agent's own", then(a, Side::agent), then(a, Side::agent), a, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (waited ? ", waited" : ", while read"));
            // Reads the ahead conversation, while the judgement below is given the judged one. In
            // three of the five cases the two differ, and what was prepared must then not be used
            // as if it were the same.
            ReplyGate::prepareAhead(c.ahead, playbook);
            if (waited)
                ReplyGate::waitUntilPrepared();
            // The verdict has to follow from the judged conversation alone. Reading ahead may
            // change how soon the answer is there, never what it is.
            EXPECT_EQ(ReplyGate::judge(reply(c.dollars), c.judged, playbook).sendable(), c.sent);
        }
    }
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
