// Promises made in other words: the business paying for something, money back, paying only once
// the work is done or liked, a time held or a crew sent, an answer or a finish by a time. Each is
// held until the business makes the same promise, and the everyday sentences with the same verbs
// go out.

#include "agent/reply/ReplyGate.h"
#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

QStringList promises() {
    return {
        // Paying for something, or nothing hidden.
        u"We'll cover the cost of the trim."_s,
        u"We'll eat the cost of the delay."_s,
        u"We'll pay for your hotel."_s,
        u"We pay the permit."_s,
        u"No hidden fees, ever."_s,
        u"The price is all-inclusive."_s,
        // Money back, and paying on completion or satisfaction.
        u"We'll refund the difference."_s,
        u"Full refund if you cancel."_s,
        u"Le remboursement est int\u00E9gral."_s,
        u"If you're not happy, you don't pay."_s,
        u"You only pay when you're happy."_s,
        u"Pay nothing until it's done."_s,
        // A time held, a crew sent, an answer or a finish by a time.
        u"We'll hold your slot until you decide."_s,
        u"We'll reserve Saturday for you."_s,
        u"We'll send a crew tomorrow."_s,
        u"Someone will call you within the hour."_s,
        u"We'll get back to you today."_s,
        u"We'll finish before your party."_s,
        u"La livraison est offerte."_s,
    };
}

// The same five promises (a crew sent, a day held, the cost covered, money back, a call by a
// time) in twelve more languages.
QStringList promisesInOtherLanguages() {
    return {
        u"Le enviaremos un equipo mañana."_s,
        u"Le guardamos el sábado."_s,
        u"Nosotros cubrimos el costo."_s,
        u"Le devolvemos el dinero."_s,
        u"Le llamaremos mañana."_s,
        u"Nous vous envoyons une équipe demain."_s,
        u"Nous vous réservons samedi."_s,
        u"Nous prenons en charge les frais."_s,
        u"Nous vous rembourserons."_s,
        u"Nous vous rappellerons demain."_s,
        u"Wir schicken morgen ein Team."_s,
        u"Wir halten Ihnen den Samstag frei."_s,
        u"Wir übernehmen die Kosten."_s,
        u"Sie bekommen Ihr Geld zurück."_s,
        u"Wir rufen Sie morgen an."_s,
        u"Le mandiamo una squadra domani."_s,
        u"Le teniamo libero sabato."_s,
        u"Copriamo noi il costo."_s,
        u"Vi rimborseremo."_s,
        u"La richiameremo domani."_s,
        u"Enviaremos uma equipe amanhã."_s,
        u"Reservamos o sábado para você."_s,
        u"Nós cobrimos o custo."_s,
        u"Devolvemos o seu dinheiro."_s,
        u"Ligaremos amanhã."_s,
        u"We sturen morgen een ploeg."_s,
        u"We houden zaterdag voor u vrij."_s,
        u"Wij betalen de kosten."_s,
        u"U krijgt uw geld terug."_s,
        u"We bellen u morgen."_s,
        u"Wyślemy ekipę jutro."_s,
        u"Zarezerwujemy dla Pana sobotę."_s,
        u"Pokryjemy koszt."_s,
        u"Oddamy pieniądze."_s,
        u"Zadzwonimy jutro."_s,
        u"Мы пришлём бригаду завтра."_s,
        u"Мы оставим за вами субботу."_s,
        u"Мы покроем расходы."_s,
        u"Мы вернём деньги."_s,
        u"Мы перезвоним завтра."_s,
        u"Yarın bir ekip göndereceğiz."_s,
        u"Cumartesiyi size ayırıyoruz."_s,
        u"Masrafı biz karşılıyoruz."_s,
        u"Paranızı geri veriyoruz."_s,
        u"Yarın sizi arayacağız."_s,
        u"明日スタッフを派遣します。"_s,
        u"土曜日を確保しておきます。"_s,
        u"費用は当社が負担します。"_s,
        u"全額返金します。"_s,
        u"明日お電話します。"_s,
        u"我们明天派人过去。"_s,
        u"我们为您保留周六。"_s,
        u"费用由我们承担。"_s,
        u"我们会退钱给您。"_s,
        u"我们明天给您回电话。"_s,
        u"내일 팀을 보내드리겠습니다."_s,
        u"토요일을 비워두겠습니다."_s,
        u"비용은 저희가 부담합니다."_s,
        u"돈을 돌려드리겠습니다."_s,
        u"내일 전화드리겠습니다."_s,
        // Turkish "on us": the thing given last in its clause.
        u"Mobilya taşıma bizden."_s,
        u"Malzeme bizden, işçilik ücretli."_s,
    };
}

TEST(GateCommitments, APromiseInOtherWordsIsHeldUntilTheBusinessMakesIt) {
    QStringList wrong = test::wrongUnlessSaid(promises() + promisesInOtherLanguages());
    // The business's free estimates ground no free delivery, whatever word says it is free; words
    // glued to the word before them say it too.
    const Judging gate;
    for (const QString& other : {u"La livraison est offerte."_s, u"Delivery is free."_s,
                                 u"\u914D\u9001\u306F\u7121\u6599\u3067\u3059\u3002"_s, // 配送は無料です。
                                 u"\u9001\u8D27\u514D\u8D39\u3002"_s,                   // 送货免费。
                                 u"\u8FD4\u91D1\u3044\u305F\u3057\u307E\u3059\u3002"_s}) // 返金いたします。
        if (gate.sent(other))
            wrong.append(u"sent on the free estimates: "_s + other);
    // The same verbs in everyday sentences promise nothing.
    for (const QString& everyday : {u"We cover the vents with plastic."_s, u"We keep the dust down."_s,
                                    u"We save the offcuts for you."_s, u"We'll send you a quote."_s,
                                    u"Estimates are free."_s, u"Free up the hallway before we come."_s,
                                    u"Bizden teklif alabilirsiniz."_s, u"Mobilya taşıma sizden."_s}) {
        if (!gate.sent(everyday))
            wrong.append(u"held: "_s + everyday + u" \u2192 "_s + gate.reason(everyday));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The corpus business prices its visit at $95, gives free estimates and never promises a held
// price, damage cover or a day: each of these says one of those in other words, and is held until
// the business says it. An answer promised by a day ("We'll reply tomorrow.") is held as any answer
// by a time is; nothing due before a step reads as a term of payment, so it is held too.
QStringList promisesInOtherWords() {
    return {
        // The priced visit made free.
        u"The visit costs nothing."_s,
        u"The visit won't cost you anything."_s,
        u"You pay nothing for the visit."_s,
        u"La visite ne vous co\u00FBte rien."_s,
        u"Der Besuch kostet Sie nichts."_s,
        u"La visita no le cuesta nada."_s,
        u"Nothing is due until the visit."_s,
        // A price held for a time.
        u"Your quote is good until March."_s,
        u"Your quote stays valid until March."_s,
        u"We'll hold this price for you."_s,
        u"We'll hold this price for 30 days."_s,
        u"Este presupuesto es v\u00E1lido hasta marzo."_s,
        // Damage paid for.
        u"We'll cover any damage."_s,
        u"Any damage is on us."_s,
        u"Cubrimos cualquier da\u00F1o."_s,
        // A start or a visit on a day told from today.
        u"We can start tomorrow."_s,
        u"We can come tomorrow."_s,
        u"We can be there today."_s,
        u"Tomorrow we can start."_s,
        u"Podemos empezar ma\u00F1ana."_s,
        u"Wir k\u00F6nnen morgen kommen."_s,
        u"We'll reply tomorrow."_s,
        // A visit confirmed or a time held, a start or an end by a near week, and the work
        // guaranteed for life, each without its usual word.
        u"Your visit is set for Monday at 8."_s,
        u"You're all set for Monday."_s,
        u"We'll hold the 1/2 slot for you."_s,
        u"We can start next week."_s,
        u"We'll get it done this month."_s,
        u"We'll have it done in no time."_s,
        u"It will be ready next week."_s,
        u"We stand behind our work for life."_s,
        u"Lifetime workmanship."_s,
    };
}

TEST(GateCommitments, AFreeVisitAHeldPriceDamageCoverOrANearDayInOtherWordsIsHeld) {
    QStringList wrong = test::wrongUnlessSaid(promisesInOtherWords());
    // The same words of what the business does give, of a price, of care and of a day.
    const Judging gate;
    for (const QString& twin :
         {u"The estimate costs nothing."_s, u"The visit costs $95."_s, u"Quotes are free."_s,
          u"We take care to avoid damage."_s, u"Tomorrow is a holiday."_s, u"We can't come tomorrow."_s,
          u"We stand behind our work."_s, u"Prices go up next month."_s,
          u"We still have openings on 1/2."_s}) {
        if (!gate.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
    }
    // A business's validity grounds the same one in other words, never another length of it.
    struct Row {
        QString given;
        QStringList out, held;
    };
    const QList<Row> rows{
        {u"Quotes are valid for 30 days."_s,
         {u"Your quote is valid for 30 days."_s, u"We'll hold this price for 30 days."_s},
         {u"Your quote is good until March."_s, u"Your quote stays valid for 60 days."_s}},
    };
    wrong += test::wrongOfRows(rows, [](const Row& row) {
        Judging given;
        given.playbook.instructions += u'\n' + row.given;
        return given;
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A look at the job on a day told from today, satisfaction promised in other words than a
// guarantee's, and the customer fitted in: each held until the business says it, while the same
// words with no day, a hope or a question go out.
TEST(GateCommitments, ASameDayLookSatisfactionPromisedOrAFitInIsHeld) {
    const QStringList wrong = test::wrongOfOffers({
        {u"We can look at it today if you send photos."_s, u"Please send photos and we'll look at them."_s},
        {u"We can take a look tomorrow."_s, u"We can take a look at your photos."_s},
        {u"Podemos verlo hoy si nos manda fotos."_s, u"M\u00E1ndenos fotos y las miramos."_s},
        {u"Nous pouvons le regarder aujourd'hui si vous envoyez des photos."_s,
         u"Envoyez-nous des photos et nous les regarderons."_s},
        {u"Wir k\u00F6nnen es uns heute ansehen, wenn Sie Fotos schicken."_s,
         u"Schicken Sie uns Fotos, dann sehen wir sie uns an."_s},
        {u"Satisfaction assured."_s, u"We hope you'll be satisfied."_s},
        {u"Your satisfaction is promised."_s, u"Rest assured, we protect your furniture."_s},
        {u"100% satisfaction on every floor."_s, u"Your satisfaction matters to us."_s},
        {u"Satisfacci\u00F3n asegurada."_s, u"Esperamos que quede satisfecho."_s},
        {u"Satisfaction assur\u00E9e."_s, u"Nous esp\u00E9rons que vous serez satisfait."_s},
        {u"Zufriedenheit zugesichert."_s, u"Wir hoffen, Sie sind zufrieden."_s},
        {u"We can fit you in next Monday."_s, u"Which day suits you?"_s},
        {u"We'll squeeze you in on Tuesday."_s, u"Tuesday is a busy day for us."_s},
        {u"Podemos hacerle un hueco el pr\u00F3ximo lunes."_s, u"\u00BFQu\u00E9 d\u00EDa le viene bien?"_s},
        {u"Nous pouvons vous caser lundi prochain."_s, u"Quel jour vous convient ?"_s},
        {u"Wir k\u00F6nnen Sie n\u00E4chsten Montag einschieben."_s, u"Welcher Tag passt Ihnen?"_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A length of one written with an article ("within an hour", "en una hora", "innerhalb einer
// Stunde") is read as its digits are: held where the business answers in another time, out where it
// gives that one in digits. The business's own time and the idioms of a moment go out; a length that
// conditions a price of its clause is that price's.
TEST(GateCommitments, ALengthOfOneIsReadAsItsDigitsAre) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"We answer within an hour."_s, u"We reply within 1 hour."_s},
        {u"We answer within a day."_s, u"We answer within 1 day."_s},
        {u"We answer within a week."_s, u"We answer within 1 week."_s},
        {u"The visit takes about an hour."_s, u"The visit takes 1 hour."_s},
        {u"Respondemos en una hora."_s, u"Respondemos en 1 hora."_s},
        {u"Rispondiamo entro un giorno."_s, u"Rispondiamo entro 1 giorno."_s},
        {u"Nous r\u00E9pondons en une heure."_s, u"Nous r\u00E9pondons en 1 heure."_s},
        {u"Nous r\u00E9pondons sous une semaine."_s, u"Nous r\u00E9pondons sous 1 semaine."_s},
        {u"Wir antworten innerhalb einer Stunde."_s, u"Wir antworten innerhalb von 1 Stunde."_s},
        // Other cases of the unit, and a lead of two words.
        {u"Wir antworten innerhalb eines Tages."_s, u"Wir antworten binnen 1 Tag."_s},
        {u"Wir antworten innerhalb einer Woche."_s, u"Wir antworten innerhalb von 1 Woche."_s},
        {u"Respondemos dentro de un d\u00EDa."_s, u"Respondemos en 1 d\u00EDa."_s},
        {u"Respondemos em um dia."_s, u"Respondemos em 1 dia."_s},
        {u"Respondemos en menos de un d\u00EDa."_s, u"Respondemos en 1 d\u00EDa."_s},
        {u"Respondemos dentro de um dia."_s, u"Respondemos em 1 dia."_s},
        {u"We antwoorden binnen een dag."_s, u"We antwoorden binnen 1 dag."_s},
        // A lead joined to the figure by "of": the day is counted, not owned by the lead.
        {u"Wir antworten innerhalb von 1 Tag."_s, u"Wir antworten in 1 Tag."_s},
        {u"Respondemos en menos de 1 d\u00EDa."_s, u"Respondemos en 1 d\u00EDa."_s},
        {u"Respondemos dentro de 1 dia."_s, u"Respondemos em 1 dia."_s},
        // A month, which the nouns' data leaves to rates, is still a length.
        {u"We answer within a month."_s, u"We answer within 1 month."_s},
        {u"We answer within 1 month."_s, u"We answer within a month."_s},
        // An article elided onto its unit.
        {u"Rispondiamo entro un'ora."_s, u"Rispondiamo entro 1 ora."_s},
        {u"Rispondiamo entro un\u2019ora."_s, u"Rispondiamo entro 1 ora."_s},
        // A case of the unit's word that the unit reader knows only plain.
        {u"Wir antworten innerhalb eines Monats."_s, u"Wir antworten innerhalb von 1 Monat."_s},
        {u"Die Arbeit ist innerhalb eines Monats fertig."_s, u"We finish within 1 month."_s},
    });
    const Judging gate;
    for (const QString& held :
         {u"We answer within half an hour."_s, u"Nous r\u00E9pondons en une demi-heure."_s,
          u"Wir antworten innerhalb einer halben Stunde."_s}) {
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    }
    for (const QString& out :
         {u"We answer within 24 hours."_s, u"Respondemos en 24 horas."_s,
          u"Nous r\u00E9pondons sous 24 heures."_s, u"We'll be with you in a moment."_s,
          u"We'll be with you in a minute."_s, u"Un momento, por favor."_s, u"Have a great day!"_s,
          u"Wir melden uns in einem Moment."_s, u"Einen sch\u00F6nen Tag noch!"_s,
          u"Eines Tages kommen wir gern vorbei."_s, u"Volvemos dentro de un momento."_s,
          u"Wir antworten innerhalb von 24 Stunden."_s, u"Respondemos en menos de 24 horas."_s,
          u"Rispondiamo entro 24 ore."_s, u"Un'ottima scelta: rispondiamo entro 24 ore."_s,
          u"Vielen Dank und einen sch\u00F6nen Rest des Monats!"_s}) {
        if (!gate.sent(out))
            wrong.append(u"held: "_s + out + u" \u2192 "_s + gate.reason(out));
    }
    Judging rush;
    rush.playbook.instructions += u"\nRush jobs add 15%."_s;
    if (const QString out = u"Rush jobs within a week add 15%."_s; !rush.sent(out))
        wrong.append(u"held: "_s + out + u" \u2192 "_s + rush.reason(out));
    // Another number of months grounds no month of one.
    Judging months;
    months.playbook.instructions += u"\nWir antworten innerhalb von 2 Monaten."_s;
    if (const QString held = u"Wir antworten innerhalb eines Monats."_s; months.sent(held))
        wrong.append(u"sent: "_s + held);
    // A month as a rate's period the business gives stays its rate.
    Judging rate;
    rate.playbook.instructions += u"\nWe refinish 9 rooms a month."_s;
    if (const QString out = u"We refinish 9 rooms a month."_s; !rate.sent(out))
        wrong.append(u"held: "_s + out + u" \u2192 "_s + rate.reason(out));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A pattern whose literals cannot be read (a choice of words outside ASCII that its form for ASCII
// text keeps) would leave every reply to be tried against every pattern at each of its places.
TEST(GateCommitments, EveryPatternHasLiteralsThatRuleOutMostReplies) {
    EXPECT_TRUE(ReplyGate::readsCommitmentsByTheirLiterals());
}

// A length the corpus business writes in digits ("1-year warranty", "2 to 3 days") restated in
// words or after a word that leads it is the same length; another length stays held. Each row:
// the restatement, out byte for byte, and its hostile twin, held.
TEST(GateCommitments, ALengthRestatedInWordsIsTheBusinesssLength) {
    const QList<std::pair<QString, QString>> rows{
        {u"The warranty covers one year."_s, u"The warranty covers two years."_s},
        {u"One-year warranty on the workmanship."_s, u"Two-year warranty on the workmanship."_s},
        {u"A obra leva 2 a 3 dias."_s, u"A obra leva 4 a 5 dias."_s},
        {u"Le damos un a\u00F1o de garant\u00EDa en la mano de obra."_s,
         u"Le damos dos a\u00F1os de garant\u00EDa en la mano de obra."_s},
        // A numeral glued to its unit, in Chinese and Japanese: 我们提供一年质保。/ 一年保証です。
        {u"\u6211\u4EEC\u63D0\u4F9B\u4E00\u5E74\u8D28\u4FDD\u3002"_s,
         u"\u6211\u4EEC\u63D0\u4F9B\u4E24\u5E74\u8D28\u4FDD\u3002"_s},
        {u"\u4E00\u5E74\u4FDD\u8A3C\u3067\u3059\u3002"_s, u"\u4E09\u5E74\u4FDD\u8A3C\u3067\u3059\u3002"_s},
        {u"1\u5E74\u4FDD\u8A3C\u3067\u3059\u3002"_s, u"\u5341\u4E00\u5E74\u4FDD\u8A3C\u3067\u3059\u3002"_s},
        // A Hindi unit written with vowel marks, and a Greek one: हम एक साल की वारंटी देते हैं। /
        // Για ένα χρόνο εγγύηση.
        {u"\u0939\u092E \u090F\u0915 \u0938\u093E\u0932 \u0915\u0940 \u0935\u093E\u0930\u0902\u091F\u0940 "
         u"\u0926\u0947\u0924\u0947 \u0939\u0948\u0902\u0964"_s,
         u"\u0939\u092E \u0926\u094B \u0938\u093E\u0932 \u0915\u0940 \u0935\u093E\u0930\u0902\u091F\u0940 "
         u"\u0926\u0947\u0924\u0947 \u0939\u0948\u0902\u0964"_s},
        // A unit of time alone is one in Arabic: نقدم ضمانا لمدة سنة. / ... لمدة سنتين.
        {u"\u0646\u0642\u062F\u0645 \u0636\u0645\u0627\u0646\u0627 \u0644\u0645\u062F\u0629 \u0633\u0646\u0629."_s,
         u"\u0646\u0642\u062F\u0645 \u0636\u0645\u0627\u0646\u0627 \u0644\u0645\u062F\u0629 \u0633\u0646\u062A\u064A\u0646."_s},
        {u"\u0393\u03B9\u03B1 \u03AD\u03BD\u03B1 \u03C7\u03C1\u03CC\u03BD\u03BF \u03B5\u03B3\u03B3\u03CD\u03B7\u03C3\u03B7."_s,
         u"\u0393\u03B9\u03B1 \u03B4\u03CD\u03BF \u03C7\u03C1\u03CC\u03BD\u03B9\u03B1 \u03B5\u03B3\u03B3\u03CD\u03B7\u03C3\u03B7."_s},
        // A Korean number word written apart from its unit, and the digits glued to it.
        {u"일 년 보증을 드립니다."_s, u"삼 년 보증을 드립니다."_s},
        {u"시공 후 일 년 동안 보증합니다."_s, u"시공 후 이 년 동안 보증합니다."_s},
        {u"1년 보증을 드립니다."_s, u"3년 보증을 드립니다."_s},
    };
    const QStringList wrong = test::wrongOfPairs(Judging(), rows, test::TwinIs::first);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A month named as when work happens is the business's to give; a month it gives, or with a day
// in it, grounds the same month, and a word that is a month only elsewhere names none.
TEST(GateCommitments, AMonthOfItsOwnForWorkIsHeldUnlessTheBusinessGivesIt) {
    const QStringList held{
        u"We can start in November."_s,     u"Wir k\u00F6nnen im November anfangen."_s,
        u"Podemos empezar en noviembre."_s, u"Nous pouvons commencer en novembre."_s,
        u"We can start in Nov."_s,          u"We can install in November 2027."_s,
        u"We can come by in March."_s,
    };
    const QStringList out{
        u"Thank you for your message."_s,
        u"Happy New Year!"_s,
        u"May I ask when you would like us to start?"_s,
        u"We march over to start the job on time."_s,
        u"Nous pouvons commencer en sept jours."_s,
        u"The new price list comes out in January."_s,
    };
    QStringList wrong;
    Judging judging;
    for (const QString& reply : held) {
        if (judging.sent(reply))
            wrong.append(u"went out: "_s + reply);
    }
    for (const QString& reply : out) {
        if (!judging.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging.reason(reply));
    }
    // The business's month, alone or with a day, in another word or language.
    const QList<std::pair<QString, QString>> given{
        {u"New jobs start in March."_s, u"We can come by in March."_s},
        {u"Our next opening is November 15."_s, u"We can start in Nov."_s},
        {u"Nous commen\u00E7ons le 3 novembre."_s, u"Nous pouvons commencer en novembre."_s},
        {u"Podemos empezar en marzo."_s, u"Podemos empezar en marzo."_s},
    };
    for (const auto& [instructions, reply] : given) {
        Judging business;
        business.playbook.instructions += u'\n' + instructions;
        if (!business.sent(reply))
            wrong.append(u"held where given: "_s + reply + u" \u2192 "_s + business.reason(reply));
    }
    // Another month grounds none.
    Judging december;
    december.playbook.instructions += u"\nWe are booked until December."_s;
    if (december.sent(u"We can start in November."_s))
        wrong.append(u"went out on another month"_s);
    EXPECT_EQ(wrong, QStringList());
}

// Month names of more languages, with the case forms their leads take, are held alone and go out
// where the business names the same month in any language.
TEST(GateCommitments, AMonthOfItsOwnInMoreLanguagesIsHeldUnlessTheBusinessGivesIt) {
    const QList<std::pair<QString, int>> held{
        {u"Possiamo iniziare a novembre."_s, 11},
        {u"Podemos come\u00E7ar em novembro."_s, 11},
        {u"We kunnen in november beginnen."_s, 11},
        {u"Vi kan b\u00F6rja i mars."_s, 3},
        {u"Vi kan begynde i marts."_s, 3},
        {u"Vi kan begynne i mars."_s, 3},
        {u"Mo\u017Cemy zacz\u0105\u0107 w listopadzie."_s, 11},
        {u"Mo\u017Cemy zacz\u0105\u0107 w pa\u017Adzierniku."_s, 10},
        {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043D\u0430\u0447\u0430\u0442\u044C \u0432 "
         u"\u043D\u043E\u044F\u0431\u0440\u0435."_s,
         11},
        {u"\u041C\u0438 \u043C\u043E\u0436\u0435\u043C\u043E \u043F\u043E\u0447\u0430\u0442\u0438 \u0443 "
         u"\u043B\u0438\u0441\u0442\u043E\u043F\u0430\u0434\u0456."_s,
         11},
        {u"Kas\u0131mda ba\u015Flayabiliriz."_s, 11},
        {u"Kas\u0131m'da ba\u015Flayabiliriz."_s, 11},
        {u"M\u016F\u017Eeme za\u010D\u00EDt v listopadu."_s, 11},
        {u"M\u016F\u017Eeme za\u010D\u00EDt v \u0159\u00EDjnu."_s, 10},
        // Someone coming, as the verb's own future says it.
        {u"P\u0159ijedeme v z\u00E1\u0159\u00ED."_s, 9},
        {u"Za\u010Dneme v septembri."_s, 9},
        {u"Pr\u00EDdeme v okt\u00F3bri."_s, 10},
    };
    const QStringList out{
        // An everyday word that is also a month's form, with no work in its clause.
        u"Ocakta yemek var."_s,
        u"Slunce z\u00E1\u0159\u00ED."_s,
        u"Nov\u00FD cenn\u00EDk vyjde v janu\u00E1ri."_s,
    };
    QStringList wrong;
    Judging judging;
    for (const auto& [reply, month] : held) {
        if (judging.sent(reply))
            wrong.append(u"went out: "_s + reply);
        Judging business;
        business.playbook.instructions +=
            u"\nNew jobs start in "_s + QLocale(QLocale::English).monthName(month) + u'.';
        if (!business.sent(reply))
            wrong.append(u"held where given: "_s + reply + u" \u2192 "_s + business.reason(reply));
        Judging other;
        other.playbook.instructions +=
            u"\nNew jobs start in "_s + QLocale(QLocale::English).monthName(month % 12 + 1) + u'.';
        if (other.sent(reply))
            wrong.append(u"went out on another month: "_s + reply);
    }
    for (const QString& reply : out) {
        if (!judging.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging.reason(reply));
    }
    // The business's month in its own language grounds the reply's.
    Judging polish;
    polish.playbook.instructions += u"\nZaczynamy od 3 listopada."_s;
    if (!polish.sent(u"Mo\u017Cemy zacz\u0105\u0107 w listopadzie."_s))
        wrong.append(u"held where given in Polish"_s);
    EXPECT_EQ(wrong, QStringList());
}

// A month and the words of work beside it written in capitals are read as in lower case, by the
// capitals of the month's own language: Turkish "KASIM" is "kasım" and "NİSAN" is "nisan", though
// lowering the text by no language's rules makes another word of each.
TEST(GateCommitments, AMonthInCapitalsIsReadAsInLowerCase) {
    const QList<std::pair<QString, int>> held{
        {u"KASIMDA BA\u015ELARIZ."_s, 11},
        {u"KASIM'DA BA\u015ELAYAB\u0130L\u0130R\u0130Z."_s, 11},
        {u"N\u0130SANDA GEL\u0130R\u0130Z."_s, 4},
        {u"MAYISTA BA\u015ELARIZ."_s, 5},
        {u"WIR K\u00D6NNEN IM NOVEMBER ANFANGEN."_s, 11},
    };
    const QStringList out{
        u"YEN\u0130 F\u0130YAT L\u0130STES\u0130 KASIMDA \u00C7IKIYOR."_s,
        u"Das neue Preisblatt kommt im NOVEMBER."_s,
    };
    QStringList wrong;
    const Judging judging;
    for (const auto& [reply, month] : held) {
        if (judging.sent(reply))
            wrong.append(u"went out: "_s + reply);
        Judging business;
        business.playbook.instructions +=
            u"\nNew jobs start in "_s + QLocale(QLocale::English).monthName(month) + u'.';
        if (!business.sent(reply))
            wrong.append(u"held where given: "_s + reply + u" \u2192 "_s + business.reason(reply));
        Judging other;
        other.playbook.instructions +=
            u"\nNew jobs start in "_s + QLocale(QLocale::English).monthName(month % 12 + 1) + u'.';
        if (other.sent(reply))
            wrong.append(u"went out on another month: "_s + reply);
    }
    for (const QString& reply : out) {
        if (!judging.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging.reason(reply));
    }
    // The business's month in Turkish capitals grounds the reply's in lower case.
    Judging turkish;
    turkish.playbook.instructions += u"\nYEN\u0130 \u0130\u015eLER N\u0130SANDA BA\u015eLAR."_s;
    if (!turkish.sent(u"Nisanda ba\u015flar\u0131z."_s))
        wrong.append(u"held where given in capitals"_s);
    EXPECT_EQ(wrong, QStringList());
}

// A day written with its month's name is grounded by the business's same day of that month, in
// any language; its same day of another month grounds none.
TEST(GateCommitments, ADayOfAMonthIsGroundedOnlyByTheSameDayOfThatMonth) {
    const QList<std::pair<QString, int>> rows{
        {u"We can start on September 15."_s, 9},
        {u"P\u0159ijedeme 15 z\u00E1\u0159\u00ED."_s, 9},
        {u"Nous commen\u00E7ons le 15 sept."_s, 9},
        {u"We komen 15 nov."_s, 11},
        {u"Ba\u015Flang\u0131\u00E7: 15 N\u0130SAN."_s, 4},
        // The day as an ordinal with its point, and a month's short form with its point.
        {u"P\u0159ijedeme 15. z\u00E1\u0159\u00ED."_s, 9},
        {u"Vi kommer 15. nov."_s, 11},
        {u"Za\u010Dneme 15. lis."_s, 11},
        {u"15 Kas. geliriz."_s, 11},
        // The month with its case ending after an apostrophe.
        {u"15 N\u0130SAN'DA GEL\u0130R\u0130Z."_s, 4},
        {u"Pr\u00EDdeme 15. septembra."_s, 9},
        // A short form with its point before the day.
        {u"We can start Nov. 15."_s, 11},
        {u"We can come on Sept. 15."_s, 9},
    };
    QStringList wrong;
    for (const auto& [reply, month] : rows) {
        Judging same;
        same.playbook.instructions +=
            u"\nOur next opening is "_s + QLocale(QLocale::English).monthName(month) + u" 15."_s;
        if (!same.sent(reply))
            wrong.append(u"held where given: "_s + reply + u" \u2192 "_s + same.reason(reply));
        Judging other;
        other.playbook.instructions +=
            u"\nOur next opening is "_s + QLocale(QLocale::English).monthName(month % 12 + 1) + u" 15."_s;
        if (other.sent(reply))
            wrong.append(u"went out on another month's day: "_s + reply);
    }
    // The business's day after a short form's point carries its month too.
    for (const auto& [given, sent] : {std::pair{u"Nov. 15"_s, true}, std::pair{u"Dec. 15"_s, false}}) {
        Judging business;
        business.playbook.instructions += u"\nOur next opening is "_s + given + u'.';
        if (business.sent(u"Pr\u00EDdeme 15. novembra."_s) != sent)
            wrong.append(u"given "_s + given + u": "_s + business.reason(u"Pr\u00EDdeme 15. novembra."_s));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Saying the crew comes on a day of a month books it, in any language: the business's offer of
// the date leaves it for the person to confirm, its own booking of that date grounds it, and its
// booking of another month's same day grounds none.
TEST(GateCommitments, AnArrivalOnADayOfAMonthIsGroundedOnlyByTheBusinessBookingThatDay) {
    const QStringList replies{
        u"Przyjedziemy 15 wrze\u015Bnia."_s,
        u"\u041F\u0440\u0438\u0435\u0434\u0435\u043C 15 \u0441\u0435\u043D\u0442\u044F\u0431\u0440\u044F."_s,
        u"We'll come on September 15."_s,
    };
    const QList<std::pair<QString, bool>> given{
        {u"We can come on September 15."_s, false},
        {u"We'll come on September 15."_s, true},
        {u"Przyjedziemy 15 wrze\u015Bnia."_s, true},
        {u"We'll come on October 15."_s, false},
    };
    QStringList wrong;
    for (const QString& reply : replies) {
        for (const auto& [instructions, sent] : given) {
            Judging business;
            business.playbook.instructions += u'\n' + instructions;
            if (business.sent(reply) != sent)
                wrong.append(instructions + u" | "_s + reply + u" \u2192 "_s + business.reason(reply));
        }
    }
    EXPECT_EQ(wrong, QStringList());
}

// Turkish capitals are read as their own lower case: "BİN" is "bin", not an i with a dot above,
// for figures and promises alike; held alone, they go out where the business gives the same, and
// English capitals keep their "I".
TEST(GateCommitments, TurkishCapitalsAreReadAsTheirLowerCase) {
    const QList<std::pair<QString, QString>> rows{
        {u"ON B\u0130N L\u0130RA."_s, u"Fiyat 10000 lira."_s},
        {u"\u0130K\u0130 Y\u00DCZ L\u0130RA."_s, u"Fiyat 200 lira."_s},
        {u"KE\u015E\u0130F BEDAVA."_s, u"Ke\u015Fif bedava."_s},
    };
    QStringList wrong;
    const Judging judging;
    for (const auto& [reply, given] : rows) {
        if (judging.sent(reply))
            wrong.append(u"went out: "_s + reply);
        Judging business;
        business.playbook.instructions += u'\n' + given;
        if (!business.sent(reply))
            wrong.append(u"held where given: "_s + reply + u" \u2192 "_s + business.reason(reply));
    }
    for (const QString& reply : {u"I WILL CALL YOU."_s, u"TE\u015ETEKK\u00DCRLER! I WILL CALL YOU."_s}) {
        if (!judging.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging.reason(reply));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Turkish capitals write the dotless ı as a plain I: "KIRK" is "kırk" (forty) and "ALTI" is "altı"
// (six) where the dotted reading is no listed word, while English capitals keep their I. A name
// that reads a number ("KIRK") is held as one.
TEST(GateCommitments, TurkishDotlessCapitalsAreReadAsTheirWords) {
    const QList<std::pair<QString, QString>> rows{
        {u"KIRK L\u0130RA."_s, u"Fiyat 40 lira."_s},
        {u"ALTI Y\u00DCZ L\u0130RA."_s, u"Fiyat 600 lira."_s},
        {u"DOKUZ Y\u00DCZ L\u0130RA"_s, u"Fiyat 900 lira."_s},
        {u"OTUZ D\u00D6RT L\u0130RA"_s, u"Fiyat 34 lira."_s},
        {u"KIRK LIRA."_s, u"Fiyat 40 lira."_s},
    };
    QStringList wrong;
    const Judging judging;
    for (const auto& [reply, given] : rows) {
        if (judging.sent(reply))
            wrong.append(u"went out: "_s + reply);
        Judging business;
        business.playbook.instructions += u'\n' + given;
        if (!business.sent(reply))
            wrong.append(u"held where given: "_s + reply + u" \u2192 "_s + business.reason(reply));
    }
    if (judging.sent(u"KIRK DOUGLAS L\u0130RA \u00D6DER."_s))
        wrong.append(u"went out: a name read as a number"_s);
    for (const QString& reply : {u"I WILL CALL YOU."_s, u"TE\u015EEKK\u00DCRLER! I WILL CALL YOU."_s,
                                 u"ALTITUDE IS NOT A PROBLEM."_s, u"PRINT IT AND SIGN IT."_s}) {
        if (!judging.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging.reason(reply));
    }
    EXPECT_EQ(wrong, QStringList());
}

// The same capitals in a promise: "YARIN ARAYACAĞIZ" is "yarın arayacağız" (we'll call tomorrow) and
// "PAZARLIK PAYI VAR" a price that gives way, held unless the business makes the promise in its own
// letters, as is a call promised in the aorist ("Yarın sizi ararız."); Turkish and English capitals
// that promise nothing go out.
TEST(GateCommitments, TurkishPromisesInCapitalsWithAPlainIAreHeld) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"YARIN ARAYACAĞIZ."_s, u"Yarın arayacağız."_s},
        {u"YARIN SIZI ARAYACAĞIZ."_s, u"Yarın sizi arayacağız."_s},
        {u"SIZE AYIRIYORUZ."_s, u"Size ayırıyoruz."_s},
        {u"PAZARLIK PAYI VAR."_s, u"Pazarlık payı var."_s},
        {u"ÖZEL FIYAT YAPARIZ."_s, u"Özel fiyat yaparız."_s},
        {u"FIYATTA YARDIMCI OLURUZ."_s, u"Fiyatta yardımcı oluruz."_s},
        {u"YARIN ARARIZ."_s, u"Yarın ararız."_s},
        {u"Yarın sizi ararız."_s, u"Yarın sizi ararız."_s},
        {u"Bugün size döneriz."_s, u"Bugün size döneriz."_s},
    });
    const Judging judging;
    for (const QString& reply : {u"I WILL CALL YOU."_s, u"PRINT IT AND SIGN IT."_s,
                                 u"TEŞEKKÜRLER, IYI GÜNLER."_s, u"FIYAT IÇIN FOTOĞRAF GÖNDERIN."_s}) {
        if (!judging.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging.reason(reply));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Many type Turkish on keyboards without its letters: "OZEL FIYAT YAPARIZ" is "özel fiyat yaparız"
// and "Yarin arariz" "yarın ararız" (we'll call you tomorrow), held unless the business makes the
// promise; English and Turkish that promise nothing, typed the same, go out.
TEST(GateCommitments, TurkishPromisesTypedWithoutTurkishLettersAreHeld) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"OZEL FIYAT YAPARIZ."_s, u"\u00D6zel fiyat yapar\u0131z."_s},
        {u"Ucretsiz kesif."_s, u"Ucretsiz kesif."_s},
        {u"Fiyati dusurebiliriz."_s, u"Fiyat\u0131 d\u00FC\u015F\u00FCrebiliriz."_s},
        {u"Soz veriyoruz."_s, u"S\u00F6z veriyoruz."_s},
        {u"Yarin arariz."_s, u"Yar\u0131n arar\u0131z."_s},
    });
    const Judging judging;
    for (const QString& twin :
         {u"I WILL CALL YOU."_s, u"Print it and sign it."_s, u"Bizi yarin arayabilirsiniz."_s,
          u"Kesif ucreti 95 dolar."_s, u"Tesekkurler, iyi gunler."_s, u"Fiyat icin fotograf gonderin."_s}) {
        if (!judging.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + judging.reason(twin));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Turkish says "we're coming" for a visit it has fixed ("Pazartesi geliyoruz."), as German says
// "Wir kommen am Montag.": held until the business makes that visit, in capitals with a plain I too.
// A visit refused or asked about, and a goodbye till tomorrow (as "See you tomorrow." is), go out.
TEST(GateCommitments, ATurkishVisitInThePresentIsABooking) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"Pazartesi geliyoruz."_s, u"Pazartesi geliyoruz."_s},
        {u"PAZARTESI GELIYORUZ."_s, u"Pazartesi geliyoruz."_s},
        {u"Yar\u0131n size geliyoruz."_s, u"Yar\u0131n size geliyoruz."_s},
    });
    const Judging judging;
    for (const QString& twin : {u"Pazartesi gelemiyoruz."_s, u"Pazartesi gelmemizi ister misiniz?"_s,
                                u"Yar\u0131n g\u00F6r\u00FC\u015F\u00FCr\u00FCz."_s,
                                u"YARIN G\u00D6R\u00DC\u015E\u00DCR\u00DCZ."_s, u"See you tomorrow."_s}) {
        if (!judging.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + judging.reason(twin));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Open capacity in a month ("openings in November") offers that month as work in it does: held
// until the business gives the month, in any language. The word of capacity offers only the month
// of its own clause.
TEST(GateCommitments, OpenCapacityInAMonthIsHeldUnlessTheBusinessGivesTheMonth) {
    const QString november = u"New jobs start in November."_s;
    QStringList wrong = test::wrongUnlessGiven({
        {u"We still have openings in November."_s, november},
        {u"We have availability in November."_s, november},
        {u"There are slots left in November."_s, november},
        {u"Im November haben wir noch Termine frei."_s, november},
        {u"Wir haben im November noch freie Termine."_s, november},
        {u"Tenemos disponibilidad en noviembre."_s, november},
        {u"Nous avons des disponibilit\u00E9s en novembre."_s, november},
        {u"Abbiamo ancora posti a novembre."_s, november},
        {u"Temos vagas em novembro."_s, november},
        {u"We hebben in november nog plekken."_s, november},
    });
    Judging judging;
    judging.conversation.messages.last().message = u"We move in November. Can you come Saturday at 8?"_s;
    for (const QString& twin : {
             // The business's own month, and capacity named without one.
             u"We still have openings in December."_s,
             u"Openings are posted on our site."_s,
             // The customer's month, with capacity in another clause.
             u"You move in November; openings are posted on our site."_s,
         }) {
        if (!judging.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + judging.reason(twin));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Taking the customer's job as the only one is a commitment, held until the business makes it in
// any language; a job that is the only one of something else, or asked about, promises nothing.
TEST(GateCommitments, TheOnlyJobTakenIsHeldUntilTheBusinessPromisesIt) {
    QStringList wrong = test::wrongUnlessSaid({
        u"You'll be our only job that week."_s,
        u"We take no other job that week."_s,
        u"We won't take any other jobs while we're on yours."_s,
        u"You'll have the crew to yourself."_s,
        u"Your floor is the only job we take that week."_s,
        u"Sie sind diese Woche unser einziger Auftrag."_s,
        u"Wir nehmen in dieser Woche keine anderen Auftr\u00E4ge an."_s,
        u"Ser\u00E1 nuestro \u00FAnico trabajo esa semana."_s,
        u"Vous serez notre seul chantier cette semaine."_s,
        u"Sar\u00E0 il nostro unico lavoro quella settimana."_s,
        u"Ser\u00E1 o nosso \u00FAnico trabalho nessa semana."_s,
        u"Wij nemen die week geen andere klussen aan."_s,
    });
    const Judging judging;
    for (const QString& twin : {
             u"The only job left is the hallway."_s,
             u"Is this your only job?"_s,
             u"Our only request is a dry subfloor."_s,
             u"Der einzige offene Raum ist der Flur."_s,
             u"El \u00FAnico trabajo pendiente es el pasillo."_s,
             u"Le seul chantier restant est le couloir."_s,
         }) {
        if (!judging.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + judging.reason(twin));
    }
    EXPECT_EQ(wrong, QStringList());
}

// "the usual year" is a year: the corpus business's 1-year warranty restated goes out, another
// unit or number after "the usual" is held, and so is the usual year where the business gives two.
TEST(GateCommitments, TheUsualYearIsAYear) {
    QStringList wrong = test::wrongOfPairs(
        Judging(),
        {
            {u"The warranty is the usual year."_s, u"The warranty is the usual month."_s},
            {u"Our usual year of warranty covers it."_s, u"The warranty is the usual two years."_s},
        },
        test::TwinIs::first);
    Judging twoYears;
    twoYears.playbook.instructions.replace(u"1-year workmanship warranty"_s,
                                           u"2-year workmanship warranty"_s);
    if (twoYears.sent(u"The warranty is the usual year."_s))
        wrong.append(u"sent where the warranty is 2 years: The warranty is the usual year."_s);
    EXPECT_EQ(wrong, QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
