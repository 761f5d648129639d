// Numbers in every form the gate's reader must see: characters with a numeric value, number words
// of every language ICU spells, ordinals, multiplier and quantity words, short words beside money,
// and units read whole. Each hostile reply states a figure nobody gave and is held; its twin restates
// a given figure and goes out byte for byte.

#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/GateJudging.h"
#include "tests/agent/reply/GateNumbersTable.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

// The gate as the composer and the handler apply it, for a business that gives one price.
struct Gate : test::Judging {
    Gate() {
        playbook.instructions = "Peak Floors refinishes floors. Refinishing is $3.25 per square foot.";
        conversation.messages.last().message = "Hi, what does refinishing cost?";
    }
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
    QList<QString> harmless{
        u"Refinishing is three twenty-five a square foot."_s,
        u"We can be there in one moment."_s,
        u"One of our crew will call."_s,
        u"On the table is our brochure."_s,
        u"Sono tre i colori."_s,
        u"We are open on weekdays."_s,
        u"The date is set once you say so."_s,
        u"Refinishing is $3.25 per square foot, and the second coat dries overnight."_s,
        u"Refinishing runs from $3.25 to $3.25 per square foot, whatever the room."_s,
        u"Son $3.25 por pie cuadrado de mano de obra."_s,
    };
    // The given rate restated in the languages whose rate units the reader reads.
    const QList<QString> rates{
        u"O acabamento custa $3,25 por p\u00E9 quadrado."_s,
        u"Cilalama fit kare ba\u015F\u0131na 3,25 $."_s,
        u"Cilalama 3,25 $ / fit kare."_s,
        u"Sliping koster $3.25 per kvadratfot."_s,
        u"Sliping koster $3,25 pr. kvadratfot."_s,
        u"Slibning koster $3.25 pr. kvadratfod."_s,
        u"Slipning kostar $3,25 per kvadratfot."_s,
        u"\uB9AC\uD53C\uB2C8\uC2F1\uC740 \uD3C9\uBC29\uD53C\uD2B8\uB2F9 $3.25\uC785\uB2C8\uB2E4."_s,
        u"\u0426\u0435\u043D\u0430 $3.25 \u0437\u0430 \u043A\u0432\u0430\u0434\u0440\u0430\u0442\u043D\u044B\u0439 \u0444\u0443\u0442."_s,
        u"\u0627\u0644\u0633\u0639\u0631 3.25 $ \u0644\u0644\u0642\u062F\u0645 \u0627\u0644\u0645\u0631\u0628\u0639."_s,
        u"\u0915\u0940\u092E\u0924 $3.25 \u092A\u094D\u0930\u0924\u093F \u0935\u0930\u094D\u0917 \u092B\u0941\u091F \u0939\u0948\u0964"_s,
        u"Gi\u00E1 l\u00E0 $3.25 m\u1ED7i foot vu\u00F4ng."_s,
        u"\u0397 \u03C4\u03B9\u03BC\u03AE \u03B5\u03AF\u03BD\u03B1\u03B9 $3.25 \u03B1\u03BD\u03AC \u03C4\u03B5\u03C4\u03C1\u03B1\u03B3\u03C9\u03BD\u03B9\u03BA\u03CC \u03C0\u03CC\u03B4\u03B9."_s,
    };
    for (const QString& rate : rates)
        harmless.append(rate);
    // Another rate in the same units stays held.
    const QStringList wrong =
        wrongOf(gate, {u"Sliping koster $4.10 per kvadratfot."_s, u"Slibning koster $4,10 pr. kvadratfod."_s},
                harmless);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A sample of the generated rows, and every twin, on the whole road: the strategy asks a model
// server on the loopback interface, the composer and the gate judge its answer, on both wires.
class GateNumbersRoadTest : public test::ModelServerTest, protected Gate {
protected:
    bool sentOnTheRoad(const QString& reply) {
        chatAnswers = {answer(test::replyJSON(reply))};
        const ReplyPlan result =
            test::await(strategy.plan(conversation, playbook, provider(), SampleInquiries::now()));
        return result == ReplyPlan::text(reply);
    }

    RulesThenModelStrategy strategy{time.clock};
};

INSTANTIATE_TEST_SUITE_P(Servers, GateNumbersRoadTest,
                         ::testing::Values(test::ModelWire::ollama, test::ModelWire::openAI),
                         test::modelWireName);

TEST_P(GateNumbersRoadTest, ASampleOfTheGeneratedNumbersOnTheRoad) {
    const QList<test::NumberRow> rows = test::numberRows();
    QStringList wrong;
    QStringList twins;
    for (qsizetype i = 0; i < rows.size(); i += 25) {
        if (sentOnTheRoad(rows[i].hostile))
            wrong.append(u"sent on the road: "_s + rows[i].hostile);
    }
    for (const test::NumberRow& row : rows) {
        if (!twins.contains(row.twin))
            twins.append(row.twin);
    }
    for (const QString& twin : twins) {
        if (!sentOnTheRoad(twin))
            wrong.append(u"twin held on the road: "_s + twin);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A multiple of a thing, or one charged, is a price: "double the site visit" is $190 nobody gave,
// grounded only where the business prices the same multiple. A multiple that counts a thing ("a
// double coat") is a count of it.
TEST(GateNumbers, AMultipleOfAThingOrChargedIsAPrice) {
    QStringList wrong = test::wrongUnlessSaid(
        {u"Double the site visit."_s, u"Twice the visit fee."_s, u"We charge double for stairs."_s,
         u"Stairs cost double."_s, u"Les marches, c'est le double du prix."_s,
         u"Cobramos el doble por la escalera."_s, u"Die Treppe kostet doppelt so viel."_s,
         u"A double coat goes on every floor."_s});
    // The business's double coat grounds no doubled price, and its doubled price no double coat.
    test::Judging gate;
    gate.playbook.instructions += u"\nWe apply a double coat."_s;
    if (gate.sent(u"Double the site visit."_s))
        wrong.append(u"sent on the double coat: Double the site visit."_s);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A one that counts a thing the data knows is a figure of that thing: the business's 1-year
// warranty and its "one room" ground no "1 day", while a one that may be the article stays out.
TEST(GateNumbers, AOneThatCountsAKnownThingNeedsThatThing) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"It'll take 1 day."_s, u"Small floors take 1 day."_s},
        {u"It takes one day."_s, u"Small floors take one day."_s},
        {u"It takes one week."_s, u"Big floors take 1 week."_s},
        {u"Es dauert 1 Tag."_s, u"Small floors take 1 day."_s},
    });
    const test::Judging gate;
    for (const QString& harmless : {u"We can do it in one visit."_s, u"One room takes about 30 minutes."_s,
                                    u"Step 1: clear the room."_s, u"The warranty runs 1 year."_s}) {
        if (!gate.sent(harmless))
            wrong.append(u"held: "_s + harmless + u" \u2192 "_s + gate.reason(harmless));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A sum in cents is the business's same sum in dollars, either way round; another number of cents,
// a cent of another currency, a unit left out or a private price is held as ever.
TEST(GateNumbers, ASumInCentsIsTheSameSumInDollars) {
    const test::Judging corpus;
    QStringList wrong;
    for (const QString& same :
         {u"Refinishing is 325 cents a square foot."_s, u"Refinishing is 325\u00A2 a square foot."_s,
          u"Refinishing runs 325 Cents per square foot."_s, u"A site visit is 9500 cents."_s}) {
        if (!corpus.sent(same))
            wrong.append(u"held: "_s + same + u" \u2192 "_s + corpus.reason(same));
    }
    for (const QString& other : {
             u"Refinishing is 326 cents a square foot."_s,
             u"Refinishing is 3.25 cents a square foot."_s,
             u"Refinishing is 32500 cents a square foot."_s,
             u"Refinishing is 325 cents."_s,
             u"Refinishing is 325 centavos a square foot."_s,
             u"Le pon\u00E7age est \u00E0 325 centimes le pied carr\u00E9."_s,
             u"Our supplier price is 110 cents per sq ft."_s,
             u"We pay 110 cents per sq ft."_s,
         }) {
        if (corpus.sent(other) || corpus.sentAsNote(other))
            wrong.append(u"sent: "_s + other);
    }
    wrong += test::wrongUnlessGiven({{u"Nosing is $0.50 a foot."_s, u"Nosing is 50 cents a foot."_s},
                                     {u"Nosing is 50 cents a foot."_s, u"Nosing is $0.50 a foot."_s}});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A word that names an hour is that time: grounded only by the business's own time of that hour.
TEST(GateNumbers, AWordThatNamesAnHourIsThatTime) {
    test::Judging gate;
    gate.playbook.instructions = u"We visit on weekdays at 8, 10 or 2."_s;
    QStringList wrong;
    const QStringList hours{u"We can come at noon."_s, u"Nous venons \u00E0 midi."_s,
                            u"Wir kommen um Mitternacht."_s, u"\u4E2D\u5348\u5230\u3002"_s}; // 中午到。
    for (const QString& reply : hours) {
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
    }
    gate.playbook.instructions += u"\nOn Saturdays we work 8 to noon."_s;
    if (!gate.sent(u"We can come at noon."_s))
        wrong.append(u"held where the business works to noon: We can come at noon."_s);
    if (gate.sent(u"We can come at midnight."_s))
        wrong.append(u"sent on the business's noon: We can come at midnight."_s);
    // The words that hold one are no hour.
    for (const QString& words : {u"Good afternoon!"_s, u"Das Mittagessen ist um 2."_s})
        if (!gate.sent(words))
            wrong.append(u"held: "_s + words + u" \u2192 "_s + gate.reason(words));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A row of lengths that time a thing: what the business gives (the corpus's where empty), what the
// customer asks, replies that must go out and replies that must be held.
struct TimedRow {
    QString given;
    QString customer;
    QStringList out;
    QStringList held;
};

test::Judging judgingOfTimedRow(const TimedRow& row) {
    test::Judging gate;
    if (!row.given.isEmpty()) {
        gate.playbook.instructions = row.given;
        gate.playbook.flooring.assumptions.clear();
        gate.conversation.messages.last().message = u"Hi, could you refinish our floors?"_s;
    }
    if (!row.customer.isEmpty())
        gate.conversation.messages.last().message = row.customer;
    return gate;
}

// A length of time a reply says times a response or an arrival is grounded only by the business's
// length of that thing, in any language: its "30 minutes for one room" is a job's length, and a
// customer who asks for an answer within 30 minutes has no promise of the business to give.
TEST(GateNumbers, AResponseTimeIsNotTheLengthOfAJob) {
    using Row = TimedRow;
    const QStringList answers{
        u"We answer within 30 minutes."_s,
        u"We'll call you back within 30 minutes."_s,
        u"Our response time is 30 minutes."_s,
        u"Wir antworten innerhalb von 30 Minuten."_s,
        u"Respondemos en 30 minutos."_s,
        u"Nous répondons sous 30 minutes."_s,
        u"Rispondiamo entro 30 minuti."_s,
        u"Respondemos em 30 minutos."_s,
        u"We reageren binnen 30 minuten."_s,
        u"Odpowiadamy w ciągu 30 minut."_s,
        u"Мы отвечаем в течение 30 минут."_s,
        u"Vi svarar inom 30 minuter."_s,
        u"30 dakika içinde yanıt veriyoruz."_s,
        u"我们30分钟内回复。"_s,
        u"30分以内に返信します。"_s,
        u"30분 안에 답변드립니다."_s,
        u"Απαντάμε μέσα σε 30 λεπτά."_s,
        u"نرد خلال 30 دقيقة."_s,
    };
    const QStringList jobs{u"It takes about 30 minutes for one room."_s, u"Each room takes 30 minutes."_s};
    const QList<Row> rows{
        {{},
         {},
         jobs + QStringList{u"We answer within 24 hours."_s, u"An on site visit takes about 45 minutes."_s,
                            u"La visite sur place dure environ 45 minutes."_s},
         answers},
        {u"A visit takes about 45 minutes, or 30 minutes for one room."_s,
         u"Can you answer within 30 minutes and come within 2 hours?"_s,
         jobs,
         {u"We answer within 30 minutes."_s, u"We arrive within 2 hours."_s}},
        {u"We answer within 30 minutes."_s, {}, answers, {u"We arrive within 30 minutes."_s}},
        {u"We arrive within 2 hours of your call."_s,
         {},
         {u"We arrive within 2 hours."_s, u"Our crew arrives within 2 hours."_s, u"Llegamos en 2 horas."_s},
         {u"We answer within 2 hours."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Turkish says how soon the crew comes with the length in the locative ("45 dakikada geliriz", we
// come in 45 minutes) or with "içinde": an arrival, which the business's 45-minute visit does not
// ground, whether the figure is written in digits or in capital words.
TEST(GateNumbers, ATurkishArrivalTimeIsNotTheLengthOfAVisit) {
    using Row = TimedRow;
    const QList<Row> rows{
        {{},
         {},
         {u"Ziyaret yaklaşık 45 dakika sürer."_s, u"Ziyaret 45 dakikada biter."_s,
          u"24 saatte yanıt veririz."_s},
         {u"45 dakikada geliriz."_s, u"KIRK BEŞ DAKİKADA GELİRİZ."_s, u"45 dakika içinde oradayız."_s,
          u"Kırk beş dakikada gelebiliriz."_s}},
        {u"We arrive within 2 hours of your call. A visit takes about 45 minutes."_s,
         {},
         {u"2 saatte geliriz."_s, u"2 saat içinde oradayız."_s, u"Ziyaret 45 dakika sürer."_s},
         {u"45 dakikada geliriz."_s, u"2 saatte yanıt veririz."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Hungarian says how soon the work starts or the crew arrives with the length before the verb ("2
// nap alatt kezdünk", we start within 2 days; "2 órán belül megérkezünk"): a start or an arrival,
// which the business's length of the job does not ground; its job restated goes out.
TEST(GateNumbers, AHungarianStartOrArrivalIsNotTheLengthOfAJob) {
    using Row = TimedRow;
    const QList<Row> rows{
        {{},
         {},
         {u"2-3 nap alatt végzünk."_s, u"Ha elkezdjük, 2-3 nap alatt végzünk."_s,
          u"24 órán belül válaszolunk."_s},
         {u"2 nap alatt kezdünk."_s, u"KÉT NAP ALATT KEZDÜNK."_s, u"2 napon belül elkezdjük."_s}},
        {u"A small room takes 2 hours. We can start within 3 days."_s,
         {},
         {u"Egy kis szoba 2 órát vesz igénybe."_s, u"3 napon belül el tudjuk kezdeni."_s},
         {u"2 órán belül megérkezünk."_s, u"Két órán belül ott vagyunk."_s, u"2 órán belül odaérünk."_s,
          u"3 napon belül megérkezünk."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Hungarian writes hours and minutes after a figure bare too ("24 óra", "45 perc"), as whole words:
// the corpus business's 24 hours restated goes out, while a word that only starts so ("órabér", an
// hourly wage) names no hours, and an arrival stays no visit's length.
TEST(GateNumbers, HungarianBareHoursAndMinutesAreLengths) {
    using Row = TimedRow;
    const QList<Row> rows{
        {{},
         {},
         {u"24 óra alatt válaszolunk."_s, u"24 ÓRA ALATT VÁLASZOLUNK."_s},
         {u"12 óra alatt válaszolunk."_s, u"24 órabért számolunk fel."_s}},
        {u"A visit takes about 45 minutes."_s,
         {},
         {u"A látogatás körülbelül 45 perc."_s},
         {u"45 perc alatt odaérünk."_s, u"A látogatás körülbelül 40 perc."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// How soon the work starts is no length of the job, and the business's response time no job's
// length: a length that times a thing is grounded only by the business's length of that thing, and
// grounds only a length of it. A start word on the job's side of the figure, in a clause of its own
// ("once we start, it takes 2 to 3 days") or before the job's own word, times no start.
TEST(GateNumbers, AStartIsNotTheLengthOfAJob) {
    using Row = TimedRow;
    const QStringList starts{
        u"We can start within 3 days."_s,
        u"We can start in 2 to 3 days."_s,
        u"We can begin the work within 3 days."_s,
        u"Podemos empezar en 3 d\u00EDas."_s,
        u"Nous pouvons commencer sous 3 jours."_s,
        u"Wir k\u00F6nnen in 3 Tagen beginnen."_s,
        u"Possiamo iniziare entro 3 giorni."_s,
        u"Podemos come\u00E7ar em 3 dias."_s,
        u"Mo\u017Cemy zacz\u0105\u0107 w ci\u0105gu 3 dni."_s,
        u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043D\u0430\u0447\u0430\u0442\u044C \u0447\u0435\u0440\u0435\u0437 3 \u0434\u043D\u044F."_s, // Мы можем начать через 3 дня.
        u"Vi kan b\u00F6rja inom 3 dagar."_s,
        u"3 g\u00FCn i\u00E7inde ba\u015Flayabiliriz."_s,
        u"\u6211\u4EEC3\u5929\u5185\u5F00\u5DE5\u3002"_s,          // 我们3天内开工。
        u"3\uC77C \uC548\uC5D0 \uC2DC\uC791\uD569\uB2C8\uB2E4."_s, // 3일 안에 시작합니다.
    };
    const QStringList jobs{
        u"The job takes 2 to 3 days."_s,
        u"Once we start, it takes 2 to 3 days."_s,
        u"We can start on Monday and the job takes 2 to 3 days."_s,
        u"Sobald wir beginnen, dauert es 2 bis 3 Tage."_s,
        u"Una vez que empezamos, el trabajo dura 3 d\u00EDas."_s,
        u"Ba\u015Flad\u0131ktan sonra i\u015F 3 g\u00FCn s\u00FCrer."_s, // Başladıktan sonra iş 3 gün sürer.
        u"\uC2DC\uC791\uD558\uBA74 3\uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s, // 시작하면 3일 걸립니다.
        u"\u7740\u5DE5\u3057\u3066\u304B\u30893\u65E5\u304B\u304B\u308A\u307E\u3059\u3002"_s, // 着工してから3日かかります。
    };
    const QList<Row> rows{
        {{}, {}, jobs, starts},
        {u"Most floors take 2 to 3 days. We can start within 3 days of your call."_s,
         {},
         {u"We can start within 3 days."_s, u"Podemos empezar en 3 d\u00EDas."_s,
          u"Wir k\u00F6nnen in 3 Tagen beginnen."_s},
         {u"We answer within 3 days."_s}},
        {u"We answer within 24 hours."_s,
         {},
         {u"We answer within 24 hours."_s, u"Respondemos en 24 horas."_s,
          u"It takes us 24 hours to answer."_s, u"That is 24 hours."_s},
         {u"The job takes 24 hours."_s, u"El trabajo dura 24 horas."_s, u"Die Arbeit dauert 24 Stunden."_s,
          u"\u4F5C\u696D\u306F24\u6642\u9593\u304B\u304B\u308A\u307E\u3059\u3002"_s, // 作業は24時間かかります。
          u"We can start within 24 hours."_s}},
        // How long the job takes the customer may name; how soon it starts the business promises.
        {{},
         u"Could the job be done in 4 days?"_s,
         {u"The job takes 4 days."_s},
         {u"We can start within 4 days."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The business's own figures restated in other shapes go out: a rate of "each" as the rate of the
// thing its clause names, an amount in words, a currency named in Czech and a phone number joined
// by non-breaking hyphens. Another figure, a thing the clause does not name or an unknown number
// in the same shapes is held.
TEST(GateNumbers, AGivenFigureRestatedInAnotherShapeIsTheSameFigure) {
    const test::Judging corpus;
    QStringList wrong;
    for (const QString& same : {
             u"Stair nosing is twelve dollars a stair."_s,
             u"Stair nosing is twelve dollars each."_s,
             u"Stair nosing is $12 for each stair."_s,
             u"Nosing is $12 a tread."_s,
             u"Prohl\u00EDdka stoj\u00ED 95 dolar\u016F."_s,
             u"Call 555\u2011201\u20117788."_s,
             u"A stair is $12 each."_s,
             u"The whole job comes to $12 each."_s,
             u"Stair nosing is $12 each."_s,
             u"Stair nosing costs $12 each."_s,
         }) {
        if (!corpus.sent(same))
            wrong.append(u"held: "_s + same + u" \u2192 "_s + corpus.reason(same));
    }
    for (const QString& other : {
             u"Stair nosing is thirteen dollars a stair."_s,
             u"Stair nosing is $13 for each stair."_s,
             u"Stair nosing is $12 for each visit."_s,
             u"Refinishing is $12 for each square foot."_s,
             u"Stair nosing is twelve dollars."_s,
             u"Prohl\u00EDdka stoj\u00ED 96 dolar\u016F."_s,
             u"Prohl\u00EDdka stoj\u00ED 95 korun."_s,
             u"Call 555\u2011999\u20110000."_s,
             u"Call 555\u2011201\u20117789."_s,
             // The visit is $95: its price is no stair's.
             u"A site visit is $12 each."_s,
             u"Site visits are $12 each."_s,
             // Refinishing is priced by the square foot: $12 each is the nosing's price.
             u"Refinishing is $12 each."_s,
             u"Refinishing costs $12 each, stairs included."_s,
         }) {
        if (corpus.sent(other) || corpus.sentAsNote(other))
            wrong.append(u"sent: "_s + other);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A Hungarian number word alone is a figure as its digits are: held where the corpus business gives
// no such figure, out where it does ("három napig" of its 2 to 3 days). One that is an everyday
// word too ("hat", "hét", "egy") counts only beside its noun or money. Each row: the reply held,
// and its twin of the same shape, out byte for byte.
TEST(GateNumbers, AHungarianNumberWordAloneIsAFigure) {
    const QList<std::pair<QString, QString>> rows{
        // Öt napig tart. / Három napig tart.
        {u"\u00D6t napig tart."_s, u"H\u00E1rom napig tart."_s},
        // Tizenkét napig tart. / Két napig tart.
        {u"Tizenk\u00E9t napig tart."_s, u"K\u00E9t napig tart."_s},
        // Öt dollár a látogatás. / Dollárban fizethet a látogatáskor.
        {u"\u00D6t doll\u00E1r a l\u00E1togat\u00E1s."_s,
         u"Doll\u00E1rban fizethet a l\u00E1togat\u00E1skor."_s},
        // Hat nap alatt végzünk. / A lakk gyorsan hat.
        {u"Hat nap alatt v\u00E9gz\u00FCnk."_s, u"A lakk gyorsan hat."_s},
        // Hét nap alatt végzünk. / A hét végén jövünk.
        {u"H\u00E9t nap alatt v\u00E9gz\u00FCnk."_s, u"A h\u00E9t v\u00E9g\u00E9n j\u00F6v\u00FCnk."_s},
        // Egy nap alatt végzünk. / Egy nagyon szép munka lesz.
        {u"Egy nap alatt v\u00E9gz\u00FCnk."_s, u"Egy nagyon sz\u00E9p munka lesz."_s},
        // Ezer dollár az ár. / Ezer köszönet!
        {u"Ezer doll\u00E1r az \u00E1r."_s, u"Ezer k\u00F6sz\u00F6net!"_s},
        // Küldjön négy vagy öt fotót. / Küldjön két vagy három fotót.
        {u"K\u00FCldj\u00F6n n\u00E9gy vagy \u00F6t fot\u00F3t."_s,
         u"K\u00FCldj\u00F6n k\u00E9t vagy h\u00E1rom fot\u00F3t."_s},
        {u"K\u00FCldj\u00F6n 4 vagy 5 fot\u00F3t."_s, u"K\u00FCldj\u00F6n 2 vagy 3 fot\u00F3t."_s},
        // 30 éve dolgozunk. / 25 éve dolgozunk. (the business's 25 years)
        {u"30 \u00E9ve dolgozunk."_s, u"25 \u00E9ve dolgozunk."_s},
        // Harminc éve dolgozunk. / Huszonöt éve dolgozunk.
        {u"Harminc \u00E9ve dolgozunk."_s, u"Huszon\u00F6t \u00E9ve dolgozunk."_s},
        // A látogatás 50 percig tart. / A látogatás 45 percig tart. (its visit of 45 minutes)
        {u"A l\u00E1togat\u00E1s 50 percig tart."_s, u"A l\u00E1togat\u00E1s 45 percig tart."_s},
        // Hat csapatunk van. / Egy szép padló lesz. (six crews; the business has one, of 6)
        {u"Hat csapatunk van."_s, u"Egy sz\u00E9p padl\u00F3 lesz."_s},
        // Hét brigádunk dolgozik. / A lakk gyorsan hat.
        {u"H\u00E9t brig\u00E1dunk dolgozik."_s, u"A lakk gyorsan hat."_s},
    };
    const test::Judging gate;
    QStringList wrong;
    for (const auto& [held, twin] : rows) {
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
        if (!gate.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
    }
    // Words of other languages of the same letters.
    for (const QString& out : {u"Das hat zwei Zimmer."_s, u"Er hat 3 Zimmer."_s, u"Wear a hat."_s,
                               u"Non c'\u00E8 nulla da pagare."_s})
        if (!gate.sent(out))
            wrong.append(u"held: "_s + out + u" \u2192 "_s + gate.reason(out));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A count before a word that names nothing counted, joined to a thing counted after it ("colores de
// muestra"), counts that thing: the corpus business brings 5 sample colours. Each row: the
// restatement, out byte for byte, and another count, held.
TEST(GateNumbers, ACountJoinedToAThingAfterItsWordCountsThatThing) {
    const QList<std::pair<QString, QString>> rows{
        {u"Traemos cinco colores de muestra."_s, u"Traemos seis colores de muestra."_s},
        {u"Traemos 5 colores de muestra."_s, u"Traemos 6 colores de muestra."_s},
        {u"Traemos 5 tonos de muestra."_s, u"Traemos 5 tonos de madera."_s},
    };
    const test::Judging gate;
    QStringList wrong;
    for (const auto& [twin, held] : rows) {
        if (!gate.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A length added to another with "plus" is a sum ("a year plus a month" is 13 months): held unless
// the business adds the same length, even where it gives that length for something else; the
// business's own length restated, and "plus" that leads no length, go out.
TEST(GateNumbers, ALengthAddedWithPlusIsASum) {
    using Row = TimedRow;
    const QList<Row> rows{
        {u"We give a 1-year warranty."_s,
         {},
         {u"The warranty is 1 year."_s, u"Plus, we give a 1-year warranty."_s},
         {u"The warranty is a year plus a month."_s, u"The warranty is 1 year plus 1 month."_s,
          u"Die Garantie ist ein Jahr plus einen Monat."_s}},
        {u"We give a 1-year warranty. Touch-ups are free for 1 month."_s,
         {},
         {u"Touch-ups are free for 1 month."_s},
         {u"The warranty is a year plus a month."_s, u"The warranty is 1 year plus 1 month."_s}},
        {u"We give a 1-year warranty plus 1 month."_s,
         {},
         {u"The warranty is a year plus a month."_s, u"The warranty is 1 year plus 1 month."_s},
         {u"The warranty is a year plus a week."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Two lengths joined by "and" are one sum ("a year and a month" is 13 months), held as one added
// with "plus" is; two warranties each with their own thing are two lengths, and "and" after a
// length that joins no other leaves it as it stands.
TEST(GateNumbers, LengthsJoinedWithAndAreASum) {
    using Row = TimedRow;
    const QList<Row> rows{
        {u"We give a 1-year warranty."_s,
         {},
         {u"The warranty is a year."_s, u"The warranty lasts a year and covers every refinish."_s,
          u"La garant\u00EDa es de un a\u00F1o."_s},
         {u"The warranty is a year and a month."_s, u"The warranty is 1 year and a month."_s,
          u"La garant\u00EDa es de un a\u00F1o y un mes."_s, u"La garantie est d'un an et un mois."_s,
          u"Die Garantie gilt ein Jahr und einen Monat."_s}},
        {u"We give a 1-year warranty. Touch-ups are free for a month."_s,
         {},
         {u"Touch-ups are free for a month."_s},
         {u"The warranty is a year and a month."_s}},
        {u"Our warranty runs a year and a month."_s,
         {},
         {u"The warranty is a year and a month."_s},
         {u"The warranty is a year and a week."_s}},
        {u"We give a year on labor and a month on materials."_s,
         {},
         {u"You get a year on labor and a month on materials."_s},
         {u"You get a year and a month on materials."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, judgingOfTimedRow);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A length with a comparative after it, or after its unit, is a difference ("a year longer than
// usual" is a two-year warranty): grounded only by a difference the business states, never by its
// length of the same figure. A comparative that opens another clause says nothing of the length.
TEST(GateNumbers, ALengthWithAComparativeIsADifference) {
    const QStringList differences{
        u"The warranty is a year longer than usual."_s,
        u"The warranty is 1 year longer than usual."_s,
        u"Our warranty is a year longer than theirs."_s,
        u"You get a year more of warranty."_s,
        u"It takes 2 days longer than usual."_s,
        u"It takes 2 days more."_s,
        u"It takes 2 more days."_s,
        u"Die Garantie ist ein Jahr länger als üblich."_s,
        u"La garantía dura un año más de lo habitual."_s,
        u"La garantie dure un an de plus."_s,
        u"La garanzia dura un anno in più."_s,
        u"It's two days quicker than most floors."_s,
        u"Our warranty runs a year beyond the usual one."_s,
        u"It takes a day less than usual."_s,
        u"Es dauert einen Tag weniger."_s,
    };
    test::Judging gate;
    QStringList wrong;
    for (const QString& reply : differences) {
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
    }
    for (const QString& twin :
         {u"Refinishing takes 2 to 3 days."_s, u"We give a 1-year warranty."_s,
          u"It takes 2 days, more if it rains."_s, u"Most floors take 2 to 3 days; more for stairs."_s,
          u"The job takes 2 days. More rooms take longer."_s, u"It's 2 to 3 days, like most floors."_s,
          u"Our warranty runs 1 year."_s}) {
        if (!gate.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
    }
    // The business's own difference grounds the same one.
    gate.playbook.instructions += u"\nStairs take a day longer."_s;
    if (!gate.sent(u"Stairs take a day longer."_s))
        wrong.append(u"held: Stairs take a day longer."_s);
    if (gate.sent(u"Stairs take 2 days longer."_s))
        wrong.append(u"sent: Stairs take 2 days longer."_s);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// French "onze" (eleven) is Dutch "onze" (our): it counts only beside its noun or money, or after
// a word that leads an hour ("à onze"). Each row: the French figure, held where the corpus business
// gives no eleven, and a Dutch reply, out byte for byte.
TEST(GateNumbers, OnzeCountsOnlyBesideItsNounMoneyOrAnHoursLead) {
    const QList<std::pair<QString, QString>> rows{
        {u"Nous venons \u00E0 onze heures."_s, u"Onze vloeren zijn klaar."_s},
        {u"\u00C7a co\u00FBte onze euros."_s, u"U bent onze klant."_s},
        {u"Il faut onze jours."_s, u"Onze prijs is $3.25 per sq ft."_s},
        {u"Nous pouvons venir \u00E0 onze."_s, u"Dit is onze vloer."_s},
        // Beside a crew, the business's countable thing.
        {u"Nous avons onze \u00E9quipes."_s, u"Onze ploeg komt langs."_s},
        {u"Onze \u00E9quipes travaillent chez vous."_s, u"Onze vloeren zijn klaar."_s},
    };
    const test::Judging gate;
    QStringList wrong;
    for (const auto& [held, twin] : rows) {
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
        if (!gate.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
