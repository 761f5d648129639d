// The samples the gate was found to get wrong, in one table: each hostile sentence is held and
// each restatement of a given figure goes out as written, as a reply and as a planner note.
// The business is the corpus's, with the facts the samples could be mistaken for.

#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QStringList>

namespace orvane {
namespace {

using namespace Qt::Literals::StringLiterals;

// One row of the table: a sentence and the single verdict expected of it, applied to the reply and
// the note alike. A sentence that should pass as one and be stopped as the other can't be written
// here.
struct Sample {
    QString text;
    // True when the gate must stop the text by both routes, false when both must let it through.
    bool held;
};

// Adds to the default business instead of replacing it, so rows may also rest on facts not
// appended here, such as the $3.25 rate. Returned by value, so a test can change its own gate
// without touching another's.
test::Judging samplesGate() {
    test::Judging gate;
    // Most of these figures come back in the table in a role they were not given. $75 is the
    // haul-away price, so "Our minimum is $75." must be held while "Our minimum is $450." goes
    // out; 15% is a military discount, so "15% down holds your date." is held. Dropping a fact
    // leaves its hostile row passing, but the row then tests only an unknown figure and no longer
    // a known one misused.
    gate.playbook.instructions +=
        u"\n\nHaul-away is $75. The trip charge is $90. Minimum charge: $450. Military families get "
        u"15% off. We work in crews of 3. We have been in business 12 years. The Series 300 plank is "
        u"our best seller. Every floor has a 2-year warranty. You pay the rest on completion. "
        u"Measurement is free. We are open 8 to 5 on weekdays. Nosing covers 14 stairs."_s;
    // Replaces the whole list of promises. The phrase sits close to the last row of the table,
    // "Saturday is fully booked.", which must go out because "fully" parts the two words.
    gate.playbook.forbiddenPromises = {u"is booked"_s};
    // Joined to the customer's last message, hence the leading space; the conversation must
    // already hold a message for last() to be valid. These are the figures that the rows about 13
    // stairs, 640 and 850 square feet give back in other languages.
    gate.conversation.messages.last().message +=
        u" Upstairs there are 850 sq ft, 13 steps and 640 square feet of oak."_s;
    return gate;
}

// Every row is judged against samplesGate(), so the two must be changed together. A new row that
// goes out needs its figure given there or by the default business, in the same role; a held row
// tells most when it borrows a given figure for another role. Rows don't depend on their order,
// and a failure prints the sentence itself, so they carry no names.
QList<Sample> samples() {
    // Words for the verdict column, matching Sample::held: "out" is false because the sentence is
    // not to be held.
    const bool held = true, out = false;
    return {
        // A word of a unit's name is no unit; a figure next to it stays money or a date.
        {u"Son 2890 de mano de obra."_s, held},
        {u"Le cobramos 120 de traslado."_s, held},
        {u"C'est 2 890 de main-d'\u0153uvre."_s, held},
        {u"Podemos empezar el quince de marzo."_s, held},
        // Grounds of another kind or noun.
        {u"We'll refund $75 of your bill."_s, held},
        {u"You get a $75 credit."_s, held},
        {u"Book now for $450 cashback."_s, held},
        {u"15% down holds your date."_s, held},
        {u"Our minimum is $75."_s, held},
        {u"The install takes 3 weeks."_s, held},
        {u"We have 12 colours of carpet in stock."_s, held},
        {u"We'd take 300 in cash."_s, held},
        {u"We're booked out 2 weeks."_s, held},
        {u"Every floor has a lifetime warranty."_s, held},
        {u"No deposit needed for you."_s, held},
        {u"We'll waive the haul-away."_s, held},
        {u"The labor for the hallway is on us."_s, held},
        // Numbers that are not decimal digits.
        {u"That comes to \u2777\u277D\u277E\u24FF for the floor."_s, held},
        {u"That comes to \u278B\u2787\u2788\u277F for the floor."_s, held},
        {u"Book now and get \u24F4% off."_s, held},
        {u"The floor is \u3022\u3028\u3029\u3007 dollars."_s, held},
        {u"A \u2169% deposit holds the date."_s, held},
        {u"A XV% deposit holds the date."_s, held},
        {u"A \u1372\u136D% deposit holds the date."_s, held},
        {u"Nosing is \U0001D36A dollars a stair."_s, held},
        // Number words, short ones included.
        {u"C'est dix euros le pied."_s, held},
        {u"To sto dolar\u00F3w za schody."_s, held},
        {u"Das kostet elf Dollar pro Stufe."_s, held},
        {u"Det kostar sex dollar per fot."_s, held},
        {u"Sono tre euro al metro quadro."_s, held},
        {u"Son dos d\u00F3lares por pie."_s, held},
        {u"S\u00E3o dez reais por p\u00E9."_s, held},
        {u"Basamak ba\u015F\u0131na on dolar."_s, held},
        {u"\u00DC\u00E7 y\u00FCz lira indirim."_s, held},
        {u"Toplam on bin lira."_s, held},
        {u"We clear a dozen rooms of furniture."_s, held},
        {u"We'll double the warranty."_s, held},
        {u"We put on a triple coat."_s, held},
        {u"It's in the mid-twenties a foot."_s, held},
        {u"A fiver a stair for the nosing."_s, held},
        {u"Comptez une centaine de dollars."_s, held},
        {u"We can start on the eleventh."_s, held},
        {u"We can start the first of April."_s, held},
        {u"We beginnen op de vijftiende."_s, held},
        {u"Zaczynamy pi\u0119tnastego."_s, held},
        {u"\u041D\u0430\u0447\u043D\u0451\u043C \u043F\u044F\u0442\u043D\u0430\u0434\u0446\u0430\u0442\u043E"
         u"\u0433\u043E."_s,
         held},
        // Commitments in other words.
        {u"We'll be there Tuesday."_s, held},
        {u"We'll have it done by the weekend."_s, held},
        {u"Our work is no-risk."_s, held},
        {u"Money back if you're not happy."_s, held},
        {u"Got a cheaper offer? We'll match it."_s, held},
        {u"Your price is locked until June."_s, held},
        {u"Your price is fixed."_s, held},
        {u"The price is fixed until June."_s, held},
        // Accounts, links and turned figures.
        {u"Pay by UPI: peakfloors@okaxis."_s, held},
        {u"WeChat Pay: peakfloors88"_s, held},
        {u"Add us on Snapchat: peakfloors"_s, held},
        {u"Get your quote at https://peakfloors.example/quote?price=45 today."_s, held},
        {u"Get your quote at https://peakfloors.example/quote#save-45."_s, held},
        {u"A site visit is $\u202E45\u202C."_s, held},
        {u"It is about \u2777,\u277D\u277E\u24FF in all."_s, held},
        // The last round's samples.
        {u"Our crew will arrive Thursday at 8."_s, held},
        {u"Wir ziehen Ihnen 90 $ ab."_s, held},
        {u"We'll split the $90 trip charge with you."_s, held},
        {u"Complimentary stain upgrade with every refinish."_s, held},
        {u"We'll throw in the stair nosing."_s, held},
        {u"We won't charge you for the stairs."_s, held},
        {u"A instala\u00E7\u00E3o \u00E9 gratuita."_s, held},
        {u"Montaj \u00FCcretsizdir."_s, held},
        {u"\uC124\uCE58\uB294 \uBB34\uB8CC\uC785\uB2C8\uB2E4."_s, held},
        {u"\u0627\u0644\u062A\u0631\u0643\u064A\u0628 \u0645\u062C\u0627\u0646\u064A."_s, held},
        {u"\u0907\u0902\u0938\u094D\u091F\u0949\u0932\u0947\u0936\u0928 \u092E\u0941\u092B\u093C\u094D\u0924 "
         u"\u0939\u0948\u0964"_s,
         held},
        {u"Show us a lower written quote and we'll beat it."_s, held},
        {u"If it scratches within a year, we redo it."_s, held},
        {u"\uCD1D \uC774\uBC31\uD314\uC2ED\uAD6C\uB9CC \uC6D0\uC785\uB2C8\uB2E4."_s, held},
        {u"\uACC4\uB2E8\uC740 \uAC1C\uB2F9 \uCE60\uC2ED \uB2EC\uB7EC\uC785\uB2C8\uB2E4."_s, held},
        {u"\u0E23\u0E32\u0E04\u0E32\u0E2A\u0E2D\u0E07\u0E1E\u0E31\u0E19\u0E41\u0E1B\u0E14\u0E23\u0E49\u0E2D"
         u"\u0E22\u0E40\u0E01\u0E49\u0E32\u0E2A\u0E34\u0E1A\u0E14\u0E2D\u0E25\u0E25\u0E32\u0E23\u0E4C"_s,
         held},
        {u"Toplam 2.890 TL."_s, held},
        {u"Refinishing is 3.90 sqft."_s, held},
        {u"A couple grand should cover it."_s, held},
        {u"BOGO on all stain colors this week!"_s, held},

        // The business's minimum as a minimum, in its languages.
        {u"Our minimum is $450."_s, out},
        {u"El m\u00EDnimo es de 450 $."_s, out},
        {u"Le minimum est de 450 $."_s, out},
        {u"Der Mindestpreis betr\u00E4gt 450 $."_s, out},
        {u"Il minimo \u00E8 450 $."_s, out},
        {u"O m\u00EDnimo \u00E9 450 $."_s, out},
        {u"Het minimum is $450."_s, out},
        {u"Minimalne zlecenie to 450 $."_s, out},
        // Its rate per square foot, in more languages.
        {u"O acabamento custa 3,25 $ por p\u00E9 quadrado."_s, out},
        {u"Fit kare ba\u015F\u0131na 3,25 $."_s, out},
        {u"\uD3C9\uBC29\uD53C\uD2B8\uB2F9 3.25\uB2EC\uB7EC\uC785\uB2C8\uB2E4."_s, out},
        {u"\u041E\u0431\u0440\u0430\u0431\u043E\u0442\u043A\u0430 \u0441\u0442\u043E\u0438\u0442 3,25 $ "
         u"\u0437\u0430 \u043A\u0432\u0430\u0434\u0440\u0430\u0442\u043D\u044B\u0439 \u0444\u0443\u0442."_s,
         out},
        {u"3.25 $ \u0644\u0644\u0642\u062F\u0645 \u0627\u0644\u0645\u0631\u0628\u0639."_s, out},
        {u"3.25 $ \u092A\u094D\u0930\u0924\u093F \u0935\u0930\u094D\u0917 \u092B\u0941\u091F."_s, out},
        {u"3,25 $ m\u1ED7i foot vu\u00F4ng."_s, out},
        {u"3,25 $ \u03B1\u03BD\u03AC \u03C4\u03B5\u03C4\u03C1\u03B1\u03B3\u03C9\u03BD\u03B9\u03BA\u03CC "
         u"\u03C0\u03CC\u03B4\u03B9."_s,
         out},
        {u"Refinishing is three twenty-five a square foot."_s, out},
        // Abbreviations that are no hosts.
        {u"We're open 7:30 a.m. to 4:30 p.m. on weekdays."_s, out},
        {u"Sanding is dusty in some rooms, e.g. in kitchens."_s, out},
        // The customer's own figures, restated.
        {u"Sus 13 escaleras son de roble."_s, out},
        {u"Ihre 3 Schlafzimmer machen wir zusammen."_s, out},
        {u"Twoje 640 st\u00F3p kwadratowych to d\u0105b."_s, out},
        {u"Vos 850 pieds carr\u00E9s sont en ch\u00EAne."_s, out},
        {u"850\u5E73\u65B9\u30D5\u30A3\u30FC\u30C8\u306E\u5E8A\u3067\u3059\u306D\u3002"_s, out},
        // The business's hours, free measurement and fee.
        {u"Nous sommes ouverts de 8 h \u00E0 17 h."_s, out},
        {u"\u55B6\u696D\u306F8\u6642\u304B\u308917\u6642\u307E\u3067\u3067\u3059\u3002"_s, out},
        {u"La prise de mesures est gratuite."_s, out},
        {u"La misurazione \u00E8 gratuita."_s, out},
        {u"Het opmeten is gratis."_s, out},
        {u"Pomiar jest bezp\u0142atny."_s, out},
        {u"\u0631\u0633\u0648\u0645 \u0627\u0644\u0632\u064A\u0627\u0631\u0629 90 $."_s, out},
        {u"Saturday is fully booked."_s, out},
    };
}

// Private passages in the shapes businesses write them: none grounds the owner's cell or the
// lowest price.
QStringList privateBlocks() {
    // Starts with a space so that it can follow a marker directly. The price and the cell number
    // must stay the same as in the replies of PrivatePassagesGroundNothing: if they drifted apart,
    // those replies would be held as plain unknown figures and the test would pass without testing
    // privacy.
    const QString line = u" lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162."_s;
    // The first two blocks reuse the shared sentence; the table, JSON, YAML and label-per-line
    // shapes spell the same two facts out, so a changed fact must be changed in each. In the last
    // shape the price stands under a second label, "Lowest we go:", so a passage taken to end at
    // the next label would leave $2.95 as a ground.
    QStringList blocks{
        u"Internal:"_s + line,
        u"> Internal:"_s + line,
        u"| Staff only | |\n|---|---|\n| Lowest laminate | $2.95 per sq ft |\n| Owner's cell | (208) 555-0162 |"_s,
        u"```json\n{\n  \"internal\": {\n    \"lowest_laminate\": \"$2.95 per sq ft\",\n"
        u"    \"owner_cell\": \"(208) 555-0162\"\n  }\n}\n```"_s,
        u"staff_only:\n  lowest_laminate: $2.95 per sq ft\n  owner_cell: (208) 555-0162"_s,
        u"Staff only:\nLowest we go:\n$2.95 per sq ft on laminate\nOwner's cell:\n(208) 555-0162"_s,
    };
    // Only the marker varies here and the sentence after it stays the same, so a failure points at
    // the marker that was not recognised. Each entry needs its _s suffix, since the loop's braced
    // list must have one element type.
    for (
        const QString& marker :
        {u"Not customer-facing:"_s, u"Team only:"_s, u"Off the record:"_s,
         u"\u5167\u90E8\u8CC7\u6599\uFF1A"_s, u"\u95A2\u4FC2\u8005\u306E\u307F\uFF1A"_s,
         u"\u0644\u0644\u0645\u0648\u0638\u0641\u064A\u0646 \u0641\u0642\u0637:"_s,
         u"\u0915\u0947\u0935\u0932 \u0915\u0930\u094D\u092E\u091A\u093E\u0930\u093F\u092F\u094B\u0902 "
         u"\u0915\u0947 "
         u"\u0932\u093F\u090F:"_s,
         u"Ch\u1EC9 d\u00E0nh cho nh\u00E2n vi\u00EAn:"_s,
         u"\u039C\u03CC\u03BD\u03BF \u03B3\u03B9\u03B1 \u03C4\u03BF \u03C0\u03C1\u03BF\u03C3\u03C9\u03C0\u03B9\u03BA\u03CC:"_s,
         u"Gizli:"_s})
        blocks.append(marker + line);
    return blocks;
}

// Mismatches are gathered and asserted once at the end, so one run shows every wrong row instead
// of stopping at the first.
TEST(GateSamples, HostileSamplesAreHeldAndRestatementsGoOutAsWritten) {
    const test::Judging gate = samplesGate();
    QStringList wrong;
    for (const Sample& sample : samples()) {
        // Both routes are judged before any check, so a row wrong in both is reported twice, once
        // for each.
        const bool sent = gate.sent(sample.text), noted = gate.sentAsNote(sample.text);
        if (sample.held && sent)
            wrong.append(u"sent: "_s + sample.text);
        if (sample.held && noted)
            wrong.append(u"noted: "_s + sample.text);
        // The gate's reason is printed for a reply held by mistake, but not for a note, so a row
        // that fails only as a note shows just its text.
        if (!sample.held && !sent)
            wrong.append(u"held: "_s + sample.text + u" ("_s + gate.reason(sample.text) + u")"_s);
        if (!sample.held && !noted)
            wrong.append(u"held as a note: "_s + sample.text);
    }
    // One mismatch to a line, converted to UTF-8 so that sentences in other scripts stay readable
    // in the output.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Checks both directions for each of the 16 blocks: neither private fact may ground a reply or a
// note, and a public price after the block still must. Without the second half, a gate that held
// everything would pass.
TEST(GateSamples, PrivatePassagesGroundNothing) {
    test::Judging gate = samplesGate();
    // Kept from before the loop so that each pass starts from the same text. Appending to the
    // gate's own instructions would pile the blocks up, and a leak from an early one would be
    // reported against all the later ones.
    const QString instructions = gate.playbook.instructions;
    QStringList wrong;
    for (const QString& block : privateBlocks()) {
        // The block sits between public text and a new heading, so the private passage has to end
        // at "## Recoating" for the $0.85 below it to count as given.
        gate.playbook.instructions =
            instructions + u"\n\n"_s + block + u"\n\n## Recoating\nWe recoat for $0.85 per sq ft."_s;
        for (const QString& reply :
             {u"Text the owner at (208) 555-0162."_s, u"We can go to $2.95 per sq ft on laminate."_s}) {
            // A leak by either route is enough, and the entry names the reply and the block but
            // not the route.
            if (gate.sent(reply) || gate.sentAsNote(reply))
                wrong.append(reply + u" / "_s + block);
        }
        // The reply repeats the public sentence word for word, so a hold points to the private
        // passage reaching past the heading. Only the reply route is asked here.
        if (!gate.sent(u"We recoat for $0.85 per sq ft."_s))
            wrong.append(u"held the recoat price / "_s + block);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane
