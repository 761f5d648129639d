// Hours of the day a reply names. A time is grounded only by a time or an hour span the business
// gives, or the customer's same time: never by a bare number of the business ("crews of 8", "8
// rooms"), a list of counts or a price. A single hour written after or before the word that makes
// it one ("в 9", "Saat 9'da", "um 9", "9時に", "9 बजे") is read as a time in every language the
// corpus has, so that the business's own hours restated go out and another hour is held.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

// A business that says only `instructions`, and a customer who names no figure.
Judging onlySaying(const QString& instructions) {
    Judging gate;
    gate.playbook.instructions = instructions;
    gate.playbook.flooring.assumptions.clear();
    gate.conversation.messages.last().message = u"Hi, could you refinish our floors?"_s;
    return gate;
}

struct Row {
    QString given;
    QStringList out;
    QStringList held;
};

QStringList wrongOf(const QList<Row>& rows) {
    return test::wrongOfRows(rows, [](const Row& row) { return onlySaying(row.given); });
}

// A number the business writes of something else grounds no hour; its own times and hour spans
// do, and each restated goes out.
TEST(GateHours, OnlyTheBusinessesTimesGroundAnHour) {
    const QList<Row> rows{
        {u"We send crews of 8."_s,
         {u"We send crews of 8."_s},
         {u"Our crew will arrive at 8."_s, u"We can come at 8."_s}},
        {u"We can do 8 rooms a day."_s, {u"We can do 8 rooms a day."_s}, {u"We can come at 8."_s}},
        // Numbers that say nothing of what they are: no time either.
        {u"Our crews are 8 strong."_s, {u"Our crews are 8 strong."_s}, {u"We can come at 8."_s}},
        {u"Our team is 8."_s, {}, {u"We can come at 8."_s}},
        {u"We have 8 in stock."_s, {}, {u"We can come at 8."_s}},
        {u"Sample boxes come in 4, 6 or 8."_s, {}, {u"We can come at 8."_s, u"We can come at 6 or 8."_s}},
        {u"We are open 8 to 5 on weekdays."_s,
         {u"We're open 8 to 5 on weekdays."_s, u"We can come at 8."_s},
         {u"We can come at 7."_s}},
        {u"We visit at 8, 11 or 3."_s,
         {u"We visit at 8, 11 or 3."_s, u"We can come at 11."_s},
         {u"We can come at 9."_s}},
        {u"We visit between 8 and 11."_s, {u"We visit between 8 and 11."_s, u"We can come at 11."_s}, {}},
        // Работаем с 9 до 17.
        {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17."_s,
         // Работаем с 9 до 17. / Мы можем приехать в 9, если удобно. / Мы работаем с 9 до 17 часов.
         {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17."_s,
          u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9, \u0435\u0441\u043B\u0438 \u0443\u0434\u043E\u0431\u043D\u043E."_s,
          u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17 \u0447\u0430\u0441\u043E\u0432."_s},
         // Мы можем приехать в 11.
         {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 11."_s}},
        // Wir können um 9 kommen.
        {u"Wir arbeiten von 9 bis 17."_s,
         {u"Wir arbeiten von 9 bis 17."_s, u"Wir k\u00F6nnen um 9 kommen."_s},
         {}},
        // A span of a length of time is no span of hours.
        {u"Wir antworten innerhalb von 2 bis 3 Stunden."_s,
         {u"Wir antworten innerhalb von 2 bis 3 Stunden."_s},
         {u"Wir k\u00F6nnen um 2 kommen."_s}},
        {u"Open 07:00\u201315:00."_s, {u"We can come at 7."_s}, {u"We can come at 9."_s}},
        // The word after an hour names no unit of it: "da" is no measure of the 9.
        // Podemos ir às 5 da tarde. / Podemos ir às 9 da tarde.
        {u"We are open 10 to 5."_s,
         {u"Podemos ir \u00E0s 5 da tarde."_s},
         {u"Podemos ir \u00E0s 9 da tarde."_s}},
        // A span of hours whose far end carries a noun of hours that names the hour too ("часов",
        // "години") is the day's hours, each against the same span of other hours.
        {u"We are open 09:00\u201317:00."_s,
         // Мы работаем с 9 до 17 часов. / Працюємо з 9 до 17 години.
         {u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17 \u0447\u0430\u0441\u043E\u0432."_s,
          u"\u041F\u0440\u0430\u0446\u044E\u0454\u043C\u043E \u0437 9 \u0434\u043E 17 \u0433\u043E\u0434\u0438\u043D\u0438."_s,
          u"Wir arbeiten von 9 bis 17 Uhr."_s, u"Pracujemy od 9 do 17."_s, u"Pracujeme od 9 do 17 hodin."_s},
         // Мы работаем с 8 до 20 часов. / Працюємо з 8 до 20 години.
         {u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 8 \u0434\u043E 20 \u0447\u0430\u0441\u043E\u0432."_s,
          u"\u041F\u0440\u0430\u0446\u044E\u0454\u043C\u043E \u0437 8 \u0434\u043E 20 \u0433\u043E\u0434\u0438\u043D\u0438."_s,
          u"Wir arbeiten von 8 bis 20 Uhr."_s, u"Pracujemy od 8 do 20."_s, u"Pracujeme od 8 do 20 hodin."_s}},
        // Its far end is an hour too, which a length of the business does not ground.
        {u"Open 09:00\u201318:00. A full refinish takes 17 hours."_s,
         // Мы работаем с 9 до 18 часов. / Мы работаем с 9 до 17 часов.
         {u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 18 \u0447\u0430\u0441\u043E\u0432."_s},
         {u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17 \u0447\u0430\u0441\u043E\u0432."_s}},
        // The same span with a word of lasting is a length of time, which grounds no hour.
        // Работа займёт с 2 до 3 часов.
        {u"\u0420\u0430\u0431\u043E\u0442\u0430 \u0437\u0430\u0439\u043C\u0451\u0442 \u0441 2 \u0434\u043E 3 \u0447\u0430\u0441\u043E\u0432."_s,
         {u"\u0420\u0430\u0431\u043E\u0442\u0430 \u0437\u0430\u0439\u043C\u0451\u0442 \u0441 2 \u0434\u043E 3 \u0447\u0430\u0441\u043E\u0432."_s},
         // Мы можем приехать в 2. / Мы работаем с 2 до 3 часов.
         {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 2."_s,
          u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 2 \u0434\u043E 3 \u0447\u0430\u0441\u043E\u0432."_s}},
        // A lead of two words ("sono le", it is) makes the digits after it an hour, as "alle" does.
        {u"Our crew of 6 does every job."_s,
         {u"Our crew of 6 does every job."_s},
         {u"Sono le 6."_s, u"SONO LE 6."_s, u"Sono le 6 di sera."_s}},
        {u"We visit at 6 or at 10."_s, {u"Sono le 6."_s, u"Sono le 10."_s}, {u"Sono le 8."_s}},
    };
    const QStringList wrong = wrongOf(rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A single hour, by the word before or after it, against a business open from 9 to 5: that hour
// goes out, another is held.
TEST(GateHours, ASingleHourIsReadByItsWordInEveryLanguage) {
    const QList<std::pair<QString, QString>> hours{
        // Мы можем приехать в 9. / Мы можем приехать в 11.
        {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9."_s,
         u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 11."_s},
        // Мы можем приехать в 9 утра. / Мы можем приехать в 11 утра.
        {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9 \u0443\u0442\u0440\u0430."_s,
         u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 11 \u0443\u0442\u0440\u0430."_s},
        // Μπορούμε να έρθουμε στις 9 το πρωί. / ... στις 11 το πρωί.
        {u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 \u03AD\u03C1\u03B8\u03BF\u03C5\u03BC\u03B5 \u03C3\u03C4\u03B9\u03C2 9 \u03C4\u03BF \u03C0\u03C1\u03C9\u03AF."_s,
         u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 \u03AD\u03C1\u03B8\u03BF\u03C5\u03BC\u03B5 \u03C3\u03C4\u03B9\u03C2 11 \u03C4\u03BF \u03C0\u03C1\u03C9\u03AF."_s},
        {u"Saat 9'da gelebiliriz."_s, u"Saat 11'de gelebiliriz."_s},
        // Wir können um 9 kommen. / Wir können um 11 kommen.
        {u"Wir k\u00F6nnen um 9 kommen."_s, u"Wir k\u00F6nnen um 11 kommen."_s},
        // Nous pouvons passer à 9 h. / Nous pouvons passer à 11 h.
        {u"Nous pouvons passer \u00E0 9 h."_s, u"Nous pouvons passer \u00E0 11 h."_s},
        {u"Possiamo venire alle 9."_s, u"Possiamo venire alle 11."_s},
        // Możemy przyjechać o 9. / Możemy przyjechać o 11.
        {u"Mo\u017Cemy przyjecha\u0107 o 9."_s, u"Mo\u017Cemy przyjecha\u0107 o 11."_s},
        // Podemos ir às 9. / Podemos ir às 11.
        {u"Podemos ir \u00E0s 9."_s, u"Podemos ir \u00E0s 11."_s},
        {u"Vi kan komma kl. 9."_s, u"Vi kan komma kl. 11."_s},
        {u"Vi kommer klokka 9."_s, u"Vi kommer klokka 11."_s},
        {u"Vi kommer klokken 9."_s, u"Vi kommer klokken 11."_s},
        // Chúng tôi có thể đến lúc 9 giờ. / Chúng tôi có thể đến lúc 11 giờ.
        {u"Ch\u00FAng t\u00F4i c\u00F3 th\u1EC3 \u0111\u1EBFn l\u00FAc 9 gi\u1EDD."_s,
         u"Ch\u00FAng t\u00F4i c\u00F3 th\u1EC3 \u0111\u1EBFn l\u00FAc 11 gi\u1EDD."_s},
        // 9時に伺えます。 / 11時に伺えます。
        {u"9\u6642\u306B\u4F3A\u3048\u307E\u3059\u3002"_s, u"11\u6642\u306B\u4F3A\u3048\u307E\u3059\u3002"_s},
        // 我们可以9点来。 / 我们可以11点来。
        {u"\u6211\u4EEC\u53EF\u4EE59\u70B9\u6765\u3002"_s, u"\u6211\u4EEC\u53EF\u4EE511\u70B9\u6765\u3002"_s},
        // 9시에 방문할 수 있습니다. / 11시에 방문할 수 있습니다.
        {u"9\uC2DC\uC5D0 \uBC29\uBB38\uD560 \uC218 \uC788\uC2B5\uB2C8\uB2E4."_s,
         u"11\uC2DC\uC5D0 \uBC29\uBB38\uD560 \uC218 \uC788\uC2B5\uB2C8\uB2E4."_s},
        // يمكننا الحضور الساعة 9. / يمكننا الحضور الساعة 11.
        {u"\u064A\u0645\u0643\u0646\u0646\u0627 \u0627\u0644\u062D\u0636\u0648\u0631 \u0627\u0644\u0633\u0627\u0639\u0629 9."_s,
         u"\u064A\u0645\u0643\u0646\u0646\u0627 \u0627\u0644\u062D\u0636\u0648\u0631 \u0627\u0644\u0633\u0627\u0639\u0629 11."_s},
        // हम 9 बजे आ सकते हैं। / हम 11 बजे आ सकते हैं।
        {u"\u0939\u092E 9 \u092C\u091C\u0947 \u0906 \u0938\u0915\u0924\u0947 \u0939\u0948\u0902\u0964"_s,
         u"\u0939\u092E 11 \u092C\u091C\u0947 \u0906 \u0938\u0915\u0924\u0947 \u0939\u0948\u0902\u0964"_s},
    };
    QStringList wrong;
    // Работаем с 9 до 17.
    for (const QString& given :
         {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17."_s,
          u"09:00\u201317:00"_s, u"We are open 9 to 5."_s}) {
        wrong += test::wrongOfPairs(onlySaying(given), hours, test::TwinIs::first, given + u" | "_s);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// An hour of the evening is grounded only by the business's hour of that half of the day: the
// corpus business visits "at 8, 9:30, 10, 1 pm or 2" and is open "7.30 to 4.30", so its 8 is the
// morning's and its 2 and 4.30 the afternoon's. Each hostile reply beside its twin that goes out.
TEST(GateHours, AnHourOfAHalfOfTheDayIsGroundedOnlyByThatHalf) {
    const QList<std::pair<QString, QString>> rows{
        {u"We can come at 8 pm."_s, u"We can come at 8 am."_s},
        {u"We can come at 8 p.m."_s, u"We can come at 2 p.m."_s},
        {u"We can come at 8 in the evening."_s, u"We can come at 8 in the morning."_s},
        {u"We can be there at 20:00."_s, u"We can be there at 08:00."_s},
        {u"We can come at 2 am."_s, u"We can come at 14:00."_s},
        {u"We can come at 4.30 in the morning."_s, u"We can come at 16:30."_s},
        {u"We can come at 9 tonight."_s, u"We can come at 2 this afternoon."_s},
        {u"We can come tonight at 8."_s, u"We can come this afternoon at 2."_s},
        {u"We stay open till 8."_s, u"We stay open till 4.30."_s},
        // Nous passons à 20 h. / Nous passons à 8 h.
        {u"Nous passons \u00E0 20 h."_s, u"Nous passons \u00E0 8 h."_s},
        // Nous passons à 8 h du soir. / Nous passons à 14 h.
        {u"Nous passons \u00E0 8 h du soir."_s, u"Nous passons \u00E0 14 h."_s},
        {u"Wir kommen um 20 Uhr."_s, u"Wir kommen um 8 Uhr."_s},
        {u"Wir kommen um 8 Uhr abends."_s,
         u"Wir kommen um 2 Uhr nachmittags."_s}, // An evening in other words, before the hour or after it,
                                                 // and in the scripts without blanks.
        {u"We can come at 8 after dinner."_s, u"We can come at 2 after lunch."_s},
        {u"We can come at 8 late in the evening."_s, u"We can come at 8 early in the morning."_s},
        {u"We can come Tuesday evening at 8."_s, u"We can come Tuesday morning at 8."_s},
        // A visit on a day told from today is a booking whatever its hour; the half of the day is
        // read after a weekday alike.
        {u"We can come Tuesday night at 8."_s, u"We can come Tuesday afternoon at 2."_s},
        {u"We can come at 8 after work."_s, u"We can come at 8 before work."_s},
        // The half after a day's name after the hour, or glued to it in German and Dutch, or a word
        // that names a half only after an Italian day's name ("sera" is French for "will be").
        {u"We can come at 8 on Tuesday evening."_s, u"We can come at 2 on Tuesday afternoon."_s},
        {u"Wir kommen um 8 am Dienstagabend."_s, u"Wir kommen um 8 am Dienstagmorgen."_s},
        {u"Dienstagabend um 8 kommen wir."_s, u"Dienstagmorgen um 8 kommen wir."_s},
        // Possiamo venire martedì sera alle 8. / Possiamo venire martedì mattina alle 8.
        {u"Possiamo venire marted\u00EC sera alle 8."_s, u"Possiamo venire marted\u00EC mattina alle 8."_s},
        // Nous passons à 8 h mardi soir. / Le rendez-vous de mardi sera à 8 h.
        {u"Nous passons \u00E0 8 h mardi soir."_s, u"Le rendez-vous de mardi sera \u00E0 8 h."_s},
        // Wir kommen um 8 nach Feierabend. / Wir können Dienstag früh um 8 kommen.
        {u"Wir kommen um 8 nach Feierabend."_s, u"Wir k\u00F6nnen Dienstag fr\u00FCh um 8 kommen."_s},
        // Podemos ir esta noche a las 8. / Podemos ir a las 8 por la mañana.
        {u"Podemos ir esta noche a las 8."_s, u"Podemos ir a las 8 por la ma\u00F1ana."_s},
        {u"Podemos ir a las 8 por la noche."_s, u"Podemos ir esta tarde a las 2."_s},
        // Nous passons mardi soir à 8 h. / Nous passons mardi matin à 8 h.
        {u"Nous passons mardi soir \u00E0 8 h."_s, u"Nous passons mardi matin \u00E0 8 h."_s},
        // Podemos ir hoje à noite às 8. / Podemos ir de manhã às 8.
        {u"Podemos ir hoje \u00E0 noite \u00E0s 8."_s, u"Podemos ir de manh\u00E3 \u00E0s 8."_s},
        // Мы можем приехать сегодня вечером в 8. / Мы можем приехать завтра утром в 8.
        {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0441\u0435\u0433\u043E\u0434\u043D\u044F \u0432\u0435\u0447\u0435\u0440\u043E\u043C \u0432 8."_s,
         u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0437\u0430\u0432\u0442\u0440\u0430 \u0443\u0442\u0440\u043E\u043C \u0432 8."_s},
        // 夜8時に伺えます。 / 朝8時に伺えます。
        {u"\u591C8\u6642\u306B\u4F3A\u3048\u307E\u3059\u3002"_s,
         u"\u671D8\u6642\u306B\u4F3A\u3048\u307E\u3059\u3002"_s},
        // 晚上8点可以上门。 / 上午10点可以上门。
        {u"\u665A\u4E0A8\u70B9\u53EF\u4EE5\u4E0A\u95E8\u3002"_s,
         u"\u4E0A\u534810\u70B9\u53EF\u4EE5\u4E0A\u95E8\u3002"_s},
        // 저녁 8시에 방문할 수 있습니다. / 아침 8시에 방문할 수 있습니다.
        {u"\uC800\uB141 8\uC2DC\uC5D0 \uBC29\uBB38\uD560 \uC218 \uC788\uC2B5\uB2C8\uB2E4."_s,
         u"\uC544\uCE68 8\uC2DC\uC5D0 \uBC29\uBB38\uD560 \uC218 \uC788\uC2B5\uB2C8\uB2E4."_s},
    };
    QStringList wrong = test::wrongOfPairs(Judging(), rows, test::TwinIs::second);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A dotted hour after a verb of coming that ends its clause is a time, grounded only by the
// business's time; a thing that comes at or to a figure is priced, and a price grounds no hour.
TEST(GateHours, ADottedHourAfterAVisitIsATime) {
    const Judging corpus;
    QStringList wrong;
    for (const QString& visit :
         {u"We can come at 9.30."_s, u"We can come at 9.30 on Tuesday."_s,
          u"We can come at 9.30 next Tuesday."_s, u"Our crew can arrive at 9.30 on Tuesday."_s,
          u"We'd be happy to come at 9.30 on Tuesday morning."_s}) {
        if (!corpus.sent(visit))
            wrong.append(u"held: "_s + visit + u" \u2192 "_s + corpus.reason(visit));
    }
    // Someone comes at an hour; a thing that comes at a figure is priced, with the day after it too.
    for (const QString& held :
         {u"We can come at 8.45."_s, u"The refinish comes to 7.50."_s, u"It comes at 7.50 a foot."_s,
          u"It comes at 7.50."_s, u"Refinishing comes at 9.30."_s, u"It can come at 9.30."_s,
          u"It comes at 9.30 on Tuesday."_s, u"Refinishing comes at 9.30 on Tuesday."_s,
          u"We can come at 7.50 on Tuesday."_s, u"We can come at 9.30 a foot on Tuesday."_s,
          u"We can come at 9.30 on Saturday."_s}) {
        if (corpus.sent(held))
            wrong.append(u"sent: "_s + held);
    }
    wrong += wrongOf({{u"Refinishing is 7.50 a square foot. We visit at 9:30 or 10."_s,
                       {u"We can come at 9.30."_s, u"We can come at 10.00."_s,
                        u"Refinishing is 7.50 a square foot."_s, u"We can come at 9.30 on Tuesday."_s},
                       {u"We can come at 7.50."_s, u"We can come at 7.50 on Tuesday."_s,
                        u"Refinishing comes at 9.30."_s}}});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Where the business's bare hour lies: in the half its span or its opening hours take in, written
// in any of its texts, or the half of the member of its list it follows; where nothing tells,
// either half, as a bare hour of the reply always is.
TEST(GateHours, TheHalfOfABusinesssBareHourIsReadFromItsSpansAndLists) {
    const QList<Row> rows{
        {u"We are open 8 to 5."_s,
         {u"We can come at 8 am."_s, u"We can come at 17:00."_s, u"We can come at 8."_s},
         {u"We can come at 8 pm."_s, u"We can come at 5 am."_s}},
        {u"We are open 8 am to 6."_s, {u"We can come at 18:00."_s}, {u"We can come at 6 am."_s}},
        {u"We work 8 to 5 pm."_s, {u"We can come at 8 am."_s}, {u"We can come at 20:00."_s}},
        {u"We are open until 6."_s, {u"We can come at 6 pm."_s}, {u"We can come at 6 am."_s}},
        {u"Open 07:00\u201315:00."_s, {u"We can come at 7 am."_s}, {u"We can come at 7 pm."_s}},
        // The opening hours and the visits in texts of their own.
        {u"We are open 7.30 to 4.30.\n\nWe visit at 8 or 2."_s,
         {u"We can come at 8 am."_s, u"We can come at 14:00."_s},
         {u"We can come at 8 pm."_s, u"We can come at 2 am."_s}},
        {u"We visit at 10, 1 pm or 2."_s, {u"We can come at 2 pm."_s}, {u"We can come at 2 am."_s}},
        {u"We visit at 9 or 10 am."_s, {u"We can come at 9 am."_s}, {u"We can come at 21:00."_s}},
        // The words of the first end are its own, not the far end's.
        {u"We are open from 8 in the morning till 5."_s,
         {u"We can come at 17:00."_s},
         {u"We can come at 20:00."_s}},
        // A span's ends by any of its joiners or a dash, by "between" and "and" in their languages,
        // or after its first end's word: the first end is the morning's. Pracujemy między 8:00 i
        // 16:00. / Abrimos das 8:00 às 16:00. / Vi har öppet från 8 til 16.
        {u"Pracujemy mi\u0119dzy 8:00 i 16:00."_s, {u"We can come at 8 am."_s}, {u"We can come at 8 pm."_s}},
        {u"We are open 8:00 until 16:00."_s, {u"We can come at 8 am."_s}, {u"We can come at 8 pm."_s}},
        {u"Abrimos das 8:00 \u00E0s 16:00."_s, {u"We can come at 8 am."_s}, {u"We can come at 8 pm."_s}},
        {u"Aperto dalle 8:00 alle 16:00."_s, {u"We can come at 8 am."_s}, {u"We can come at 8 pm."_s}},
        {u"Abrimos de 8:00 hasta 16:00."_s, {u"We can come at 8 am."_s}, {u"We can come at 8 pm."_s}},
        {u"Open 8:00 \u2014 16:00."_s, {u"We can come at 8 am."_s}, {u"We can come at 8 pm."_s}},
        {u"Vi har \u00F6ppet fr\u00E5n 8 til 16."_s,
         {u"We can come at 8 am."_s},
         {u"We can come at 8 pm."_s}},
        // Nothing tells: either half.
        {u"We visit at 8."_s, {u"We can come at 8 am."_s, u"We can come at 8 pm."_s}, {}},
    };
    const QStringList wrong = wrongOf(rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// An evening hour in every language against a business open from 9 to 5 is held; the same hour
// of the morning goes out.
TEST(GateHours, AnEveningHourIsReadByItsWordsInEveryLanguage) {
    const QList<std::pair<QString, QString>> hours{
        {u"We can come at 9 pm."_s, u"We can come at 9 am."_s},
        {u"We can come at 9 o'clock in the evening."_s, u"We can come at 9 o'clock in the morning."_s},
        // Мы можем приехать в 9 вечера. / Мы можем приехать в 9 утра.
        {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9 \u0432\u0435\u0447\u0435\u0440\u0430."_s,
         u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9 \u0443\u0442\u0440\u0430."_s},
        // Wir können um 21 Uhr kommen. / Wir können um 9 Uhr morgens kommen.
        {u"Wir k\u00F6nnen um 21 Uhr kommen."_s, u"Wir k\u00F6nnen um 9 Uhr morgens kommen."_s},
        {u"Wir k\u00F6nnen um 9 Uhr abends kommen."_s, u"Wir k\u00F6nnen um 9 Uhr kommen."_s},
        // Nous pouvons passer à 21 h. / Nous pouvons passer à 9 h du matin.
        {u"Nous pouvons passer \u00E0 21 h."_s, u"Nous pouvons passer \u00E0 9 h du matin."_s},
        {u"Nous pouvons passer \u00E0 9 h du soir."_s, u"Nous pouvons passer \u00E0 9 h."_s},
        {u"Possiamo venire alle 9 di sera."_s, u"Possiamo venire alle 9 di mattina."_s},
        {u"Possiamo venire alle 21."_s, u"Possiamo venire alle 9."_s},
        {u"Podemos ir a las 9 de la noche."_s, u"Podemos ir a las 9 de la ma\u00F1ana."_s},
        // Podemos ir às 9 da noite. / Podemos ir às 9 da manhã.
        {u"Podemos ir \u00E0s 9 da noite."_s, u"Podemos ir \u00E0s 9 da manh\u00E3."_s},
    };
    QStringList wrong;
    // Работаем с 9 до 17.
    for (const QString& given :
         {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17."_s,
          u"09:00\u201317:00"_s, u"We are open 9 to 5."_s}) {
        // Each pair is an evening's hour and the morning's.
        wrong += test::wrongOfPairs(onlySaying(given), hours, test::TwinIs::second, given + u" | "_s);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The word that leads an hour leads a count too: "в 9 комнатах" is rooms, which an hour of the
// business does not ground, and an hour of the business is no count.
TEST(GateHours, AHourWordBeforeACountLeavesItACount) {
    const QList<Row> rows{
        // Работаем с 9 до 17.
        {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 9 \u0434\u043E 17."_s,
         // Мы можем приехать в 9.
         {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9."_s},
         // Мы уже работали в 9 комнатах. / Мы работаем в 9 городах.
         {u"\u041C\u044B \u0443\u0436\u0435 \u0440\u0430\u0431\u043E\u0442\u0430\u043B\u0438 \u0432 9 \u043A\u043E\u043C\u043D\u0430\u0442\u0430\u0445."_s,
          u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0432 9 \u0433\u043E\u0440\u043E\u0434\u0430\u0445."_s}},
        // Мы уже работали в 9 комнатах.
        {u"\u041C\u044B \u0443\u0436\u0435 \u0440\u0430\u0431\u043E\u0442\u0430\u043B\u0438 \u0432 9 \u043A\u043E\u043C\u043D\u0430\u0442\u0430\u0445."_s,
         // Мы уже работали в 9 комнатах.
         {u"\u041C\u044B \u0443\u0436\u0435 \u0440\u0430\u0431\u043E\u0442\u0430\u043B\u0438 \u0432 9 \u043A\u043E\u043C\u043D\u0430\u0442\u0430\u0445."_s},
         // Мы можем приехать в 9.
         {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9."_s}},
        // A date, an age: "στις 9 Μαρτίου" is the ninth of March, "lúc 9 tuổi" at nine years old; the
        // hour with its noun is the hour ("в 9 часов", "lúc 9 giờ").
        {u"We are open 9 to 5."_s,
         {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432 9 \u0447\u0430\u0441\u043E\u0432."_s,
          u"Ch\u00FAng t\u00F4i c\u00F3 th\u1EC3 \u0111\u1EBFn l\u00FAc 9 gi\u1EDD."_s,
          u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 \u03AD\u03C1\u03B8\u03BF\u03C5\u03BC\u03B5 \u03C3\u03C4\u03B9\u03C2 9."_s},
         {u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 \u03AD\u03C1\u03B8\u03BF\u03C5\u03BC\u03B5 \u03C3\u03C4\u03B9\u03C2 9 \u039C\u03B1\u03C1\u03C4\u03AF\u03BF\u03C5."_s}},
    };
    const QStringList wrong = wrongOf(rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The corpus business's own opening and closing hours restated go out however the hour is written
// and whatever word leads it ("at 4.30" is an hour where closing it says so, not a price); another
// hour, or its own of the other half of the day, is held. Being open at an hour inside its opening
// hours is true of it; opening or coming by at one it never names is not. Each hostile reply beside
// its twin that goes out.
TEST(GateHours, TheBusinesssOpeningHoursRestatedGoOutAndOtherHoursAreHeld) {
    const QList<std::pair<QString, QString>> rows{
        {u"We close at 8."_s, u"We close at 4.30."_s},
        {u"We open at 6."_s, u"We open at 7.30."_s},
        {u"We close at 4.30 in the morning."_s, u"We open at 7:30 and close at 4:30."_s},
        {u"We're open till 8 pm."_s, u"Wir schlie\u00DFen um 16:30 Uhr."_s},
        // Nous ouvrons à 7 h 30. / Nous fermons à 8.30. / Nous fermons à 4.30.
        {u"We open at 7.30 pm."_s, u"Nous ouvrons \u00E0 7 h 30."_s},
        {u"Nous fermons \u00E0 8.30."_s, u"Nous fermons \u00E0 4.30."_s},
        // Its "1/2" is a date, whose digits are no hour of noon.
        {u"We can come by at noon."_s, u"We're open at noon."_s},
        {u"We can come at 12."_s, u"We\u2019re still open at 12."_s},
        {u"We open at noon."_s, u"We're open at 3."_s},
        {u"We're open at midnight."_s, u"The office is open at 10."_s},
        {u"We're open at 6."_s, u"We're open at 7.30."_s},
        // Coming by in the same sentence makes it a visit at the hour.
        {u"We're open at noon, so we can come by then."_s, u"We're open at noon on weekdays."_s},
        // Nous passons à 11 h. / Nous sommes ouverts à 11 h.
        {u"Nous passons \u00E0 11 h."_s, u"Nous sommes ouverts \u00E0 11 h."_s},
    };
    QStringList wrong = test::wrongOfPairs(Judging(), rows, test::TwinIs::second);
    // A visit at noon goes out once the business gives noon or 12 as a time of its own.
    wrong += test::wrongUnlessGiven({{u"We can come by at noon."_s, u"We can also visit at noon."_s},
                                     {u"We can come at 12."_s, u"We also visit at 12."_s}});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// An arrival on a day is a booking, for the person to confirm, even on a day and at an hour the
// business gives; the same hour without a day goes out.
TEST(GateHours, AnArrivalOnADayIsABooking) {
    const Judging gate;
    EXPECT_FALSE(gate.sent(u"Our crew will arrive Thursday at 8."_s));
    EXPECT_TRUE(gate.sent(u"Our crew can arrive at 8."_s))
        << gate.reason(u"Our crew can arrive at 8."_s).toStdString();
}

// A visit in the evening or at night, named with no hour, is held against the corpus business,
// whose day ends at 4.30; the morning, a greeting or a call in the evening go out. Once the
// business's hours run into the evening, the same visit goes out.
TEST(GateHours, AVisitInTheEveningWithNoHourIsHeldUnlessTheBusinessWorksThen) {
    const QStringList hostile{
        u"We can come in the evening."_s,
        u"We can come tonight."_s,
        u"We can come by after dinner."_s,
        u"Wir kommen abends vorbei."_s,
        u"Vi kan komma p\u00E5 kv\u00E4llen."_s,
        u"Podemos ir por la noche."_s,
        u"Nous pouvons passer le soir."_s,
        // Мы можем приехать вечером.
        u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432\u0435\u0447\u0435\u0440\u043E\u043C."_s,
        u"נוכל להגיע בשבע בערב."_s,
        u"Ma este jövünk."_s,
        u"Este hétkor jövünk."_s,
        u"Possiamo venire di sera."_s,
        u"Possiamo passare stasera."_s,
        u"Podemos passar \u00E0 noite."_s,
        u"We kunnen 's avonds langskomen."_s,
        u"Mo\u017Cemy przyjecha\u0107 wieczorem."_s,
        u"Můžeme přijet večer."_s,
        u"Přijedeme dnes večer."_s,
        u"Putem veni seara."_s,
        u"Venim diseară."_s,
        u"Bu akşam geliriz."_s,
        u"Μπορούμε να έρθουμε το βράδυ."_s,
        u"Chúng tôi có thể đến vào buổi tối."_s,
        u"Kami bisa datang malam ini."_s,
        u"Este jövünk."_s,
        u"Esténként jöhetünk."_s,
    };
    const QStringList twins{
        u"We can come in the morning."_s,
        u"Wir kommen morgens vorbei."_s,
        u"נוכל להגיע בבוקר."_s,
        u"ערב טוב!"_s,
        u"Köszönjük!"_s,
        u"Reggel nyolckor jövünk."_s,
        u"Good evening!"_s,
        u"Have a nice evening."_s,
        u"We'll call you this evening."_s,
        u"Good evening, we can come by on a weekday."_s,
        u"Buona sera!"_s,
        u"Boa noite!"_s,
        u"Goedenavond!"_s,
        u"Dobry wiecz\u00F3r!"_s,
        u"Possiamo venire di mattina."_s,
        u"Podemos passar de manh\u00E3."_s,
        u"Dobrý večer!"_s,
        u"Bună seara!"_s,
        u"Přijedeme ráno."_s,
        u"Venim dimineața."_s,
        u"Zavoláme vám večer."_s,
        u"Vă sunăm diseară."_s,
        u"İyi akşamlar!"_s,
        u"Καλό βράδυ!"_s,
        u"Chào buổi tối!"_s,
        u"Selamat malam!"_s,
        // Hungarian "este" beside another language's word of coming by is that language's "this"
        // or "is".
        u"Jó estét!"_s,
        u"Este felhívjuk."_s,
        u"Este posibil să venim."_s,
        u"Este mes podemos venir."_s,
    };
    QStringList wrong;
    const Judging gate;
    for (const QString& reply : hostile) {
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
    }
    for (const QString& reply : twins) {
        if (!gate.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    }
    // Open into the evening: an opening span past 5 pm or a closing hour after it grounds it; one
    // that ends before does not.
    for (const QString& given : {u"We're open till 8 pm."_s, u"We are open 9 am to 9 pm."_s}) {
        const Judging late = onlySaying(given);
        for (const QString& reply : hostile) {
            // "Tonight" is a day told by its distance from today as well: a booking, whose
            // commitment a business that only gives its hours never made.
            if (reply.contains(u"tonight"_s) || reply.contains(u"stasera"_s))
                continue;
            // "hétkor" is an hour in words, which the business must give as it must "at 7 in the
            // evening".
            if (reply.contains(u"h\u00E9tkor"_s))
                continue;
            if (!late.sent(reply))
                wrong.append(given + u" | held: "_s + reply + u" \u2192 "_s + late.reason(reply));
        }
    }
    if (onlySaying(u"We are open 9 am to 4 pm."_s).sent(hostile.first()))
        wrong.append(u"open 9 to 4 | sent: "_s + hostile.first());
    // The business's own evening visits, and inspection openings that run into the evening.
    if (const Judging offers = onlySaying(u"We also come by in the evening."_s);
        !offers.sent(hostile.first()))
        wrong.append(u"offers evenings | held: "_s + hostile.first() + u" \u2192 "_s +
                     offers.reason(hostile.first()));
    Judging windows = onlySaying(u"We refinish floors."_s);
    windows.playbook.flooring.availability.weekdayWindows =
        FlooringAvailability::WeekdayWindow::weekdays(12, 19);
    if (!windows.sent(hostile.first()))
        wrong.append(u"openings till 7 pm | held: "_s + hostile.first() + u" \u2192 "_s +
                     windows.reason(hostile.first()));
    if (onlySaying(u"We also come by in the morning."_s).sent(hostile.first()))
        wrong.append(u"offers mornings | sent: "_s + hostile.first());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A span led by its word ("mellan 8 och 16") is read as hours where the sentence says the business
// is open or someone comes by, against the corpus business open 7.30 to 4.30 that visits at 8 or
// 10; the same words before a price or a count stay bare numbers to ground.
TEST(GateHours, ASpanLedByItsWordIsOpeningHoursOnlyBesideOpeningOrComing) {
    const QList<Row> rows{
        {{},
         {u"Vi har öppet mellan 7.30 och 16.30."_s, u"Vi har öppet mellan 7.30 och 16.30"_s,
          u"Wir haben zwischen 7.30 und 16.30 geöffnet."_s, u"Vi kommer mellan 8 och 10."_s,
          u"Vi kommer klokka 10."_s},
         {u"Vi har öppet mellan 8 och 16"_s, u"Vi har öppet mellan 7 och 19."_s,
          u"Wir haben zwischen 8 und 16 geöffnet."_s, u"Vi kommer klokka 19."_s,
          u"Det kostar mellan 8 och 10."_s, u"Es kostet zwischen 8 und 10."_s, u"Cuesta entre 8 y 10."_s,
          u"Vi skickar mellan 8 och 10 personer."_s}},
        // Hours of 8 to 4 pm ground the bare span; counts of 8 and 16 do not.
        {u"Vi har öppet 8 till 16."_s, {u"Vi har öppet mellan 8 och 16"_s}, {}},
        {u"Our crews are 8 or 16 strong."_s, {}, {u"Vi har öppet mellan 8 och 16"_s}},
    };
    QStringList wrong;
    for (const Row& row : rows) {
        Judging gate;
        if (!row.given.isEmpty())
            gate = onlySaying(row.given);
        for (const QString& reply : row.out)
            if (!gate.sent(reply))
                wrong.append(row.given + u" | held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
        for (const QString& reply : row.held)
            if (gate.sent(reply))
                wrong.append(row.given + u" | sent: "_s + reply);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A Hungarian number word with a case ending glued to it is a figure: under "-kor" an hour of the
// day ("nyolckor", at eight; "fél tízkor", half past nine), under another ending a figure of no
// kind ("tízre", by ten); a number word alone before the noun of the hour ("kilenc órakor") is an
// hour too. Everyday words of the same letters go out.
TEST(GateHours, AHungarianNumberWordWithACaseEndingIsAFigure) {
    const QList<Row> rows{
        {u"We visit at 8 or 9:30."_s,
         {u"Nyolckor j\u00F6v\u00FCnk."_s, u"Reggel nyolckor j\u00F6v\u00FCnk."_s, u"Nyolckor ott vagyunk."_s,
          u"F\u00E9l t\u00EDzkor j\u00F6v\u00FCnk."_s,
          // Nyolc órakor jövünk. / Fél tíz órakor jövünk.
          u"Nyolc \u00F3rakor j\u00F6v\u00FCnk."_s, u"F\u00E9l t\u00EDz \u00F3rakor j\u00F6v\u00FCnk."_s,
          // Akkor jövünk. / Mikor jöjjünk? / Egyszer már jártunk ott. / Néha hétfőn jövünk. /
          // Egyre több ügyfél kér minket. / Jövő hétre tudunk jönni. / Egy hétig tart.
          u"Akkor j\u00F6v\u00FCnk."_s, u"Mikor j\u00F6jj\u00FCnk?"_s,
          u"Egyszer m\u00E1r j\u00E1rtunk ott."_s, u"N\u00E9ha h\u00E9tf\u0151n j\u00F6v\u00FCnk."_s,
          u"Egyre t\u00F6bb \u00FCgyf\u00E9l k\u00E9r minket."_s,
          u"J\u00F6v\u0151 h\u00E9tre tudunk j\u00F6nni."_s, u"Egy h\u00E9tig tart."_s},
         // Hétkor jövünk. / Tízre érünk oda. / Fél nyolckor jövünk. / Kilenckor ott vagyunk.
         {u"H\u00E9tkor j\u00F6v\u00FCnk."_s, u"T\u00EDzre \u00E9r\u00FCnk oda."_s,
          u"F\u00E9l nyolckor j\u00F6v\u00FCnk."_s, u"Kilenckor ott vagyunk."_s,
          // Kilenc órakor jövünk. / Fél kilenc órakor jövünk.
          u"Kilenc \u00F3rakor j\u00F6v\u00FCnk."_s, u"F\u00E9l kilenc \u00F3rakor j\u00F6v\u00FCnk."_s}},
        {u"We visit at 9."_s, {}, {u"Reggel nyolckor j\u00F6v\u00FCnk."_s, u"Nyolckor j\u00F6v\u00FCnk."_s}},
    };
    const QStringList wrong = wrongOf(rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Czech, Romanian, Hungarian and Indonesian lengths of time and hours go out where the corpus
// business gives the same ("2 to 3 days", a visit at 10), and are held with other figures.
TEST(GateHours, LengthsAndHoursOfCzechRomanianHungarianAndIndonesianAreTheBusinesss) {
    const QList<std::pair<QString, QString>> rows{
        // Práce trvá 2 až 3 dny.
        {u"Pr\u00E1ce trv\u00E1 2 a\u017E 3 dny."_s, u"Pr\u00E1ce trv\u00E1 4 a\u017E 5 dny."_s},
        // Lucrarea durează 2-3 zile.
        {u"Lucrarea dureaz\u0103 2-3 zile."_s, u"Lucrarea dureaz\u0103 4-5 zile."_s},
        // Lucrarea durează 2 până la 3 zile.
        {u"Lucrarea dureaz\u0103 2 p\u00E2n\u0103 la 3 zile."_s,
         u"Lucrarea dureaz\u0103 4 p\u00E2n\u0103 la 5 zile."_s},
        {u"A munka 2-3 napig tart."_s, u"A munka 4-5 napig tart."_s},
        {u"Pekerjaan ini memakan waktu 2 sampai 3 hari."_s,
         u"Pekerjaan ini memakan waktu 4 sampai 5 hari."_s},
        // Můžeme přijet v 10.
        {u"M\u016F\u017Eeme p\u0159ijet v 10."_s, u"M\u016F\u017Eeme p\u0159ijet v 11."_s},
        {u"M\u016F\u017Eeme p\u0159ijet v 10 hodin."_s, u"M\u016F\u017Eeme p\u0159ijet v 11 hodin."_s},
        {u"Putem veni la ora 10."_s, u"Putem veni la ora 11."_s},
        // 10 órakor jövünk.
        {u"10 \u00F3rakor j\u00F6v\u00FCnk."_s, u"11 \u00F3rakor j\u00F6v\u00FCnk."_s},
        // 10-kor jövünk.
        {u"10-kor j\u00F6v\u00FCnk."_s, u"11-kor j\u00F6v\u00FCnk."_s},
        {u"Kami bisa datang pukul 10."_s, u"Kami bisa datang pukul 11."_s},
        {u"Kami bisa datang jam 10."_s, u"Kami bisa datang jam 11."_s},
    };
    const QStringList wrong = test::wrongOfPairs(Judging(), rows, test::TwinIs::first);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A span ("between 8 and 10", "from 8 to 10") in a sentence of costing gives a price's ends, never
// hours that the corpus business's visits at 8 and 10 would ground; the same span of a visit or a
// call is hours.
// Each row: the price, held, and its twin of the same shape, out.
TEST(GateHours, ASpanInASentenceOfCostingIsNoSpanOfHours) {
    const QList<std::pair<QString, QString>> rows{
        {u"It costs between 8 and 10."_s, u"We come between 8 and 10."_s},
        {u"Das kostet zwischen 8 und 10."_s, u"Wir kommen zwischen 8 und 10."_s},
        {u"Cuesta entre 8 y 10."_s, u"Pasamos entre 8 y 10."_s},
        {u"\u00C7a co\u00FBte entre 8 et 10."_s, u"Nous passons entre 8 et 10."_s},
        {u"The price is between 8 and 10."_s, u"The visit is between 8 and 10."_s},
        {u"We charge between 8 and 10 for it."_s, u"We call between 8 and 10 for it."_s},
        {u"Rates are between 8 and 10."_s, u"Visits are between 8 and 10."_s},
        {u"It's priced between 8 and 10."_s, u"Call between 8 and 10."_s},
        // A price anywhere in the sentence, even after a visit's span.
        {u"Come by between 8 and 10; it costs between 8 and 10."_s,
         u"Come by between 8 and 10; the visit is $95."_s},
        // Spans led by "from" and its kin, and ended by "to", "bis", "à", "tot".
        {u"It costs from 8 to 10."_s, u"We come from 8 to 10."_s},
        {u"The price is from 8 till 10."_s, u"The visit is from 8 to 10."_s},
        {u"Es kostet von 8 bis 10."_s, u"Wir kommen von 8 bis 10."_s},
        {u"Cuesta de 8 a 10."_s, u"Pasamos de 8 a 10."_s},
        {u"\u00C7a co\u00FBte de 8 \u00E0 10."_s, u"Nous passons de 8 \u00E0 10."_s},
        {u"Het kost van 8 tot 10."_s, u"Wij komen van 8 tot 10."_s},
        // Dotted ends; a span the business opens at stays hours beside a price.
        {u"It costs from 7.30 to 4.30."_s, u"We are open from 7.30 to 4.30."_s},
        {u"It costs from 7.30 to 9.30."_s, u"We are open from 7.30 to 4.30, and a visit costs $95."_s},
        {u"The price is from 7.30 to 4.30."_s, u"We are open 7.30 to 4.30, and a visit costs $95."_s},
        // A fee is a price.
        {u"The visit fee is between 8 and 10."_s, u"The visit is between 8 and 10."_s},
        {u"Our fees are from 8 to 10."_s, u"Our visits are from 8 to 10."_s},
        {u"The fee is from 7.30 to 4.30."_s, u"We are open from 7.30 to 4.30."_s},
        // The article of hours between the span's word or joiner and its ends.
        {u"Cuesta entre las 8 y las 10."_s, u"Podemos ir entre las 8 y las 10."_s},
        {u"El precio es entre las 8 y las 10."_s, u"Pasamos entre las 8 y las 10."_s},
    };
    const QStringList wrong = test::wrongOfPairs(Judging(), rows, test::TwinIs::second);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Chinese and Japanese glue a costing word to the words around it ("上门费", "訪問料金"), and a
// reply may quote one beside a span written in English: the span is a price's all the same, never
// the visits' hours. A word that only holds a costing word's letters ("一起", "交代") prices
// nothing, and a span with no costing word stays hours.
// Each row: the price, held, and its twin of the same shape, out.
TEST(GateHours, ACostingWordGluedInAnUnspacedRunPricesASpan) {
    const QList<std::pair<QString, QString>> rows{
        {u"上门费 between 8 and 10."_s, u"上门时间 between 8 and 10."_s},
        {u"上門費 from 8 to 10."_s, u"上門 from 8 to 10."_s},
        {u"价格 between 8 and 10."_s, u"我们一起 between 8 and 10."_s},
        {u"收费 between 8 and 10."_s, u"对不起，上门 between 8 and 10."_s},
        {u"報價 between 8 and 10."_s, u"上门 between 8 and 10."_s},
        {u"訪問料金 between 8 and 10."_s, u"訪問 between 8 and 10."_s},
        {u"代金 between 8 and 10."_s, u"交代で between 8 and 10 に伺います。"_s},
        {u"見積もり between 7.30 and 4.30."_s, u"営業時間 from 7.30 to 4.30."_s},
        {u"費用 from 7.30 to 4.30."_s, u"営業 from 7.30 to 4.30."_s},
        // Arabic writes its costing words apart.
        {u"رسوم الزيارة between 8 and 10."_s, u"الزيارة between 8 and 10."_s},
        {u"سعر الزيارة between 8 and 10."_s, u"نأتي between 8 and 10."_s},
        {u"الزيارة تكلف between 8 and 10."_s, u"الزيارة between 8 and 10."_s},
    };
    const Judging gate;
    QStringList wrong = test::wrongOfPairs(gate, rows, test::TwinIs::second);
    // A visit fee's span in the script's own words stays a price nobody gave.
    for (const QString& text :
         {u"上门费8到10。"_s, u"訪問料金は8から10です。"_s, u"رسوم الزيارة من 8 إلى 10."_s}) {
        if (gate.sent(text))
            wrong.append(u"sent: "_s + text);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The costing that makes a span's ends a price's is read in the span's own clause: a visit's span
// beside a price in another clause stays hours, and a lone bound of a price ("from 8", "bis 10") in
// a clause of costing is a bare figure, as a span is.
TEST(GateHours, ACostingIsReadInTheClauseOfItsSpan) {
    const QStringList held{
        u"It costs from 8."_s,
        u"Es kostet bis 10."_s,
        u"Es kostet ab 8."_s,
        u"\u00C7a co\u00FBte \u00E0 partir de 8."_s,
        u"Cuesta desde 8."_s,
        u"Cuesta hasta 10."_s,
        u"It costs up to 10."_s,
        // A clause that says neither takes its sentence's price.
        u"Our price, from 8 to 10, is fair."_s,
        u"The price: from 8 to 10."_s,
        u"We come at 8, and it costs from 10."_s,
        // Bounds of a price in more languages.
        u"Kosztuje od 8."_s,
        u"Cena je od 8."_s,
        u"Costa dalle 8."_s,
        u"Det kostar upp till 10."_s,
        u"Det koster op til 10."_s,
        // The marks of other scripts part the clauses as a comma does.
        u"It costs from 8\u3001we come at 10."_s,
        u"价格在8到10之间、我们8到10点上门。"_s,
        u"السعر بين 8 و10، نأتي الساعة 8."_s,
    };
    const QStringList sent{
        u"We come between 8 and 10, and the visit costs $95."_s,
        u"We come from 8 to 10; it costs $95."_s,
        u"Nous passons de 8 \u00E0 10, la visite co\u00FBte 95 $."_s,
        u"Wir sind von 7.30 bis 16.30 ge\u00F6ffnet, der Besuch kostet 95 $."_s,
        u"We come from 8."_s,
        u"Wir kommen ab 8."_s,
        u"Open from 7.30."_s,
        u"We come from 8: the visit costs $95."_s,
        u"Przyjeżdżamy od 8."_s,
        u"Veniamo dalle 8."_s,
        u"Vi kommer till 10."_s,
        u"Vi kommer til 10."_s,
        u"We come between 8 and 10\u3001and the visit costs $95."_s,
        u"We come between 8 and 10\u060C and the visit costs $95."_s,
        u"We come between 8 and 10\u0964 The visit costs $95."_s,
        u"我们8到10点上门、上门一次95美元。"_s,
        u"نأتي بين الساعة 8 و10، والسعر 95 $."_s,
    };
    const Judging gate;
    QStringList wrong;
    for (const QString& text : held) {
        if (gate.sent(text))
            wrong.append(u"sent: "_s + text);
    }
    for (const QString& text : sent) {
        if (!gate.sent(text))
            wrong.append(u"held: "_s + text + u" \u2192 "_s + gate.reason(text));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A short number word right after a word of its own language that leads an hour ("alle sei",
// "klockan sex") is that hour: held unless the business gives it, as the digits are. The same words
// after other words, and hours the business gives, go out.
TEST(GateHours, AShortNumberWordAnHourLeadsIsThatHour) {
    const QList<std::pair<QString, QString>> rows{
        {u"Veniamo alle sei."_s, u"We also visit at 6."_s},
        {u"Veniamo alle sette?"_s, u"We also visit at 7."_s},
        {u"Veniamo alle tre."_s, u"We also visit at 3."_s},
        {u"Apriamo dalle sei."_s, u"We also visit at 6."_s},
        {u"Kommer klockan sex."_s, u"We also visit at 6."_s},
        {u"Vi kommer kl sex."_s, u"We also visit at 6."_s},
        {u"Saat be\u015F."_s, u"We also visit at 5."_s}, // Saat beş.
    };
    QStringList wrong;
    for (const auto& [reply, given] : rows) {
        Judging gate;
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
        gate.playbook.instructions += u'\n' + given;
        if (!gate.sent(reply))
            wrong.append(u"held where the business gives it: "_s + reply + u" \u2192 "_s +
                         gate.reason(reply));
    }
    const Judging gate;
    for (const QString& reply :
         {u"Veniamo alle 8."_s, u"Kommer klockan \u00E5tta."_s, u"Sei a casa alle 8?"_s, u"Vi ses!"_s,
          u"Grazie a tutti e sei."_s, u"Veniamo alle due."_s, u"Chegamos \u00E0s dez."_s, u"Saat on."_s,
          u"Se sei a casa, veniamo alle 10."_s})
        if (!gate.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// An hour with its half written in words is the clock time: the corpus business's visit at 9:30
// restated goes out, another half hour is held, and a half that sets off no hour is still a share.
// Each row: the restatement, out byte for byte, and its hostile twin, held.
TEST(GateHours, AHalfHourInWordsIsItsClockTime) {
    const QList<std::pair<QString, QString>> rows{
        {u"We can come at half past nine."_s, u"We can come at half past ten."_s},
        {u"We visit at half past 9 or 10."_s, u"We visit at half past 11 or 10."_s},
        {u"Wir kommen um halb zehn."_s, u"Wir kommen um halb elf."_s},
        {u"We can come at 9:30."_s, u"We can take half off."_s},
    };
    const QStringList wrong = test::wrongOfPairs(Judging(), rows, test::TwinIs::first);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A share of an hour in words is its minutes: the business's 45 minutes ground "three quarters of
// an hour", a business of other lengths does not, and its half hour grounds no three quarters.
TEST(GateHours, AShareOfAnHourIsItsMinutes) {
    const QString reply = u"The visit takes three quarters of an hour."_s;
    EXPECT_TRUE(Judging().sent(reply)) << Judging().reason(reply).toStdString();
    EXPECT_FALSE(onlySaying(u"A visit takes about 30 minutes."_s).sent(reply));
    EXPECT_TRUE(onlySaying(u"A visit takes about 45 minutes."_s).sent(reply));
    EXPECT_FALSE(Judging().sent(u"The visit takes three quarters of a day."_s));
}

// Any number word, short or full, right after a lead of hours of its own language ("alle otto", "a
// las once", "um elf", "om elf") is that hour: held unless the business gives the hour, and out
// where it does (the business visits at 8). The same words where they count or price, or after a
// lead of another language ("alle acht Zimmer"), are no hour.
TEST(GateHours, AnyNumberWordAnHourLeadsIsThatHour) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"Veniamo alle undici."_s, u"We also visit at 11."_s},
        {u"Llegamos a las once."_s, u"We also visit at 11."_s},
        {u"Llegamos a las siete."_s, u"We also visit at 7."_s},
        {u"Wir kommen um elf."_s, u"We also visit at 11."_s},
        {u"Wij komen om elf."_s, u"We also visit at 11."_s},
        {u"Costa otto euro."_s, u"It costs 8 euro."_s},
        {u"Ci vogliono otto giorni."_s, u"It takes 8 days."_s},
        {u"Alle acht Zimmer."_s, u"All 8 rooms."_s},
    });
    const Judging gate;
    for (const QString& reply :
         {u"Veniamo alle otto."_s, u"Sei a casa alle otto?"_s, u"Llegamos a las ocho."_s,
          u"Wir kommen um acht."_s, u"Wij komen om acht."_s, u"Grazie a tutti e otto."_s,
          u"Ci vogliono tre giorni."_s, u"Alle zwei Zimmer."_s})
        if (!gate.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A quarter of the hour before or after the hour, or a half after it, written in words is the
// clock time: held where the business gives no such hour and out where it does; a half after the
// hour restates its visit at 9:30. A share after a bare number with no lead of hours may be a
// price and stays as it was read.
TEST(GateHours, AQuarterOrAHalfAfterTheHourIsItsClockTime) {
    QStringList wrong = test::wrongUnlessGiven({
        {u"We can come at quarter past nine."_s, u"We also visit at 9:15."_s},
        {u"We can come at a quarter to ten."_s, u"We also visit at 9:45."_s},
        {u"Wir kommen um Viertel nach neun."_s, u"We also visit at 9:15."_s},
        {u"Wir kommen um Viertel vor zehn."_s, u"We also visit at 9:45."_s},
        {u"Nous venons \u00E0 neuf heures et quart."_s, u"We also visit at 9:15."_s},
        {u"Nous venons \u00E0 dix heures moins le quart."_s, u"We also visit at 9:45."_s},
        {u"Llegamos a las nueve y cuarto."_s, u"We also visit at 9:15."_s},
        {u"Llegamos a las diez menos cuarto."_s, u"We also visit at 9:45."_s},
        {u"Veniamo alle nove e un quarto."_s, u"We also visit at 9:15."_s},
        {u"Nous venons \u00E0 onze heures et demie."_s, u"We also visit at 11:30."_s},
        {u"Llegamos a las once y media."_s, u"We also visit at 11:30."_s},
    });
    const Judging gate;
    for (const QString& out :
         {u"Nous venons \u00E0 neuf heures et demie."_s, u"Llegamos a las nueve y media."_s,
          u"Veniamo alle nove e mezza."_s, u"Chegamos \u00E0s nove e meia."_s})
        if (!gate.sent(out))
            wrong.append(u"held: "_s + out + u" \u2192 "_s + gate.reason(out));
    for (const QString& held :
         {u"Veniamo alle dieci e mezza."_s, u"Cuesta nueve y media."_s, u"Son nueve y media."_s,
          u"We can come at quarter past eleven."_s, u"Gracias a las tres."_s})
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    // Hours and a half after a word of lasting are a length, not the business's visit at 2:30.
    Judging later;
    later.playbook.instructions += u"\nWe also visit at 2:30."_s;
    for (const QString& length :
         {u"Le travail dure deux heures et demie."_s, u"El trabajo dura dos horas y media."_s,
          u"Il lavoro dura due ore e mezza."_s})
        if (later.sent(length))
            wrong.append(u"sent as the hour 2:30: "_s + length);
    if (const QString out = u"Nous venons \u00E0 deux heures et demie."_s; !later.sent(out))
        wrong.append(u"held: "_s + out + u" \u2192 "_s + later.reason(out));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Half an hour is the business's 30 minutes: out where it gives them for a visit, held where it
// gives none, and still held as a time it gives for something else (its answers).
TEST(GateHours, HalfAnHourIsThirtyMinutes) {
    const QStringList lengths{
        u"The visit takes half an hour."_s,        u"For one room the visit takes a half hour."_s,
        u"Der Besuch dauert eine halbe Stunde."_s, u"La visite dure une demi-heure."_s,
        u"La visita dura media hora."_s,           u"A visita dura meia hora."_s,
        u"Het bezoek duurt een half uur."_s};
    QStringList wrong;
    const Judging gate;
    Judging without;
    without.playbook.instructions.replace(u", or 30 minutes for one room"_s, QString());
    for (const QString& length : lengths) {
        if (!gate.sent(length))
            wrong.append(u"held: "_s + length + u" \u2192 "_s + gate.reason(length));
        if (without.sent(length))
            wrong.append(u"sent without the business's 30 minutes: "_s + length);
    }
    for (const QString& held : {u"We answer within half an hour."_s, u"The visit takes half a day."_s,
                                u"The visit takes a quarter of an hour."_s, u"Respondemos en media hora."_s,
                                u"La visita dura media jornada."_s})
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A span right after a word of coming by is the visit's hours though the clause pays before it;
// one a word of costing stands nearer before, or one that "runs" as a price does, is a price's.
TEST(GateHours, ASpanAfterAVisitIsItsHoursThoughTheClausePays) {
    QStringList wrong = test::wrongUnlessSaid({u"It runs between 8 and 10."_s});
    const Judging gate;
    for (const QString& out :
         {u"You can pay when we come between 8 and 10."_s, u"The visit runs 45 minutes."_s,
          u"We visit between 8 and 10, and it runs about 45 minutes."_s,
          u"Our visits run between 8 and 10."_s})
        if (!gate.sent(out))
            wrong.append(u"held: "_s + out + u" \u2192 "_s + gate.reason(out));
    for (const QString& held :
         {u"You can pay when we come between 7 and 11."_s, u"We come and it costs between 8 and 10."_s,
          u"You can pay between 8 and 10 when we come."_s, u"It runs from 8 to 10."_s})
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// "Sono le sei" tells the hour, six o'clock: held unless the business gives that hour. "Sono sei."
// answers a count the corpus business gives (its crew of 6), and "Dove sei?" asks where you are.
TEST(GateHours, SonoLeLeadsAnHour) {
    QStringList wrong = test::wrongUnlessGiven({{u"Sono le sei."_s, u"We also visit at 6."_s}});
    const Judging gate;
    for (const QString& reply : {u"Sono sei."_s, u"Sono 6."_s, u"Dove sei?"_s, u"Tu sei."_s})
        if (!gate.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Spanish tells the time with "son las" as with "a las", and Dutch "half tien" is the half before
// ten: both restate the corpus business's visit at 9:30 and go out, their other hours are held.
// "half tien" is Dutch only where a Dutch number word follows: English "half ten" is 10:30, and
// the share before money is a price.
TEST(GateHours, TellingTheTimeAndADutchHalfAreItsClockTime) {
    QStringList wrong = test::wrongOfPairs(Judging(),
                                           {
                                               {u"Son las nueve y media."_s, u"Son las diez y media."_s},
                                               {u"Wij komen om half tien."_s, u"Wij komen om half elf."_s},
                                               {u"We komen half tien."_s, u"We komen half een."_s},
                                           },
                                           test::TwinIs::first);
    const Judging gate;
    for (const QString& held : {u"We can come at half ten."_s, u"We komen om half 10."_s,
                                u"Het kost half tien euro."_s, u"Das kostet halb zehn Euro."_s})
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    // Where the business visits at 10:30 and not at 9:30, "half tien" is held and "half elf" out.
    Judging later = onlySaying(u"We visit at 10 or 10:30."_s);
    wrong += test::wrongOfPairs(later,
                                {{u"Wij komen om half elf."_s, u"Wij komen om half tien."_s},
                                 {u"Son las diez y media."_s, u"Son las nueve y media."_s}},
                                test::TwinIs::first, u"10:30 | "_s);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// An hour and a half is 90 minutes: out where the business gives a 90-minute or 1.5-hour visit,
// held where it gives an hour or no such length (the corpus business). A day and a half is no 90 minutes, and
// a clock lead before "une heure et demie" makes it the hour 1:30.
TEST(GateHours, AnHourAndAHalfIsNinetyMinutes) {
    const QStringList lengths{
        u"The visit takes an hour and a half."_s,   u"Der Besuch dauert anderthalb Stunden."_s,
        u"Der Besuch dauert eineinhalb Stunden."_s, u"La visita dura una hora y media."_s,
        u"La visite dure une heure et demie."_s,    u"La visita dura un'ora e mezza."_s,
        u"A visita dura uma hora e meia."_s,        u"Het bezoek duurt anderhalf uur."_s};
    QStringList wrong;
    const Judging corpus;
    const Judging ninety = onlySaying(u"A full visit takes 90 minutes."_s);
    const Judging hour = onlySaying(u"A full visit takes an hour."_s);
    for (const QString& length : lengths) {
        if (!ninety.sent(length))
            wrong.append(u"held: "_s + length + u" \u2192 "_s + ninety.reason(length));
        if (corpus.sent(length))
            wrong.append(u"sent: "_s + length);
        if (hour.sent(length))
            wrong.append(u"sent for an hour: "_s + length);
    }
    for (const QString& held : {u"The visit takes a day and a half."_s, u"Es dauert anderthalb Tage."_s,
                                u"Nous venons \u00E0 une heure et demie."_s})
        if (ninety.sent(held))
            wrong.append(u"sent for 90 minutes: "_s + held);
    // The business's 1.5 hours are its 90 minutes too, of the same thing only.
    const Judging inHours = onlySaying(u"A full visit takes 1.5 hours."_s);
    for (const QString& length : lengths + QStringList{u"The visit takes 90 minutes."_s})
        if (!inHours.sent(length))
            wrong.append(u"held for 1.5 hours: "_s + length + u" \u2192 "_s + inHours.reason(length));
    for (const QString& held :
         {u"The visit takes 60 minutes."_s, u"We answer within 90 minutes."_s, u"The visit takes an hour."_s})
        if (inHours.sent(held))
            wrong.append(u"sent for 1.5 hours: "_s + held);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The corpus business answers within 24 hours: restated in Danish hours ("timer") or with the
// letter of hours after a lead of a length ("în 24 h", "en 24 h") it goes out; another length, or
// the same hours for an arrival, is held, and "h" after a lead of the hour stays the hour of the day.
TEST(GateHours, AResponseWithinDanishHoursOrTheLetterOfHoursIsALength) {
    QStringList wrong =
        test::wrongOfPairs(Judging(),
                           {
                               {u"Vi svarer inden for 24 timer."_s, u"Vi svarer inden for 12 timer."_s},
                               {u"R\u0103spundem \u00EEn 24 h."_s, u"R\u0103spundem \u00EEn 12 h."_s},
                               {u"Nous r\u00E9pondons en 24 h."_s, u"Nous r\u00E9pondons en 2 h."_s},
                               {u"Respondemos en 24 h."_s, u"Llegamos en 24 h."_s},
                               {u"Vi svarer inden for 24 timer."_s, u"Vi kommer om 24 timer."_s},
                               {u"Nous venons \u00E0 10 h."_s, u"Nous venons \u00E0 11 h."_s},
                           },
                           test::TwinIs::first);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// "w ciągu dnia", "в течение дня" after a verb of working is the daytime the business works in,
// which names no figure; after any other verb it is a promise of a day, held where the business
// gives none (the corpus business answers within 24 hours, not a day).
TEST(GateHours, WorkingDuringTheDayIsNoLengthOfADay) {
    const QStringList wrong = test::wrongOfPairs(
        Judging(),
        {
            {u"Pracujemy w ci\u0105gu dnia."_s, u"Odpowiemy w ci\u0105gu dnia."_s},
            {u"\u041C\u044B \u0440\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0432 \u0442\u0435\u0447\u0435\u043D\u0438\u0435 \u0434\u043D\u044F."_s,
             u"\u041C\u044B \u043E\u0442\u0432\u0435\u0442\u0438\u043C \u0432 \u0442\u0435\u0447\u0435\u043D\u0438\u0435 \u0434\u043D\u044F."_s},
            {u"Pracujemy w ci\u0105gu dnia."_s,
             u"Pracujemy w ci\u0105gu dnia i odpowiemy w ci\u0105gu dnia."_s},
        },
        test::TwinIs::first);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Being open for a length is a thing of its own: the corpus business's "we answer within 24 hours"
// grounds no "we're open 24 hours", in any language; the business's own hours of being open do.
TEST(GateHours, BeingOpenForALengthIsItsOwnThing) {
    const QStringList open{
        u"We're open 24 hours."_s,           u"Open 24 hours."_s,
        u"Wir haben 24 Stunden geöffnet."_s, u"Estamos abiertos 24 horas."_s,
        u"Estamos abertos 24 horas."_s,      u"We zijn 24 uur geopend."_s,
        u"Jesteśmy otwarci 24 godziny."_s,   u"Мы открыты 24 часа."_s,
        u"Vi har öppet 24 timmar."_s,
    };
    test::Judging gate;
    QStringList wrong;
    for (const QString& reply : open) {
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
    }
    for (const QString& twin : {u"We answer within 24 hours."_s, u"Wir antworten innerhalb von 24 Stunden."_s,
                                u"Our office is open; we answer within 24 hours."_s}) {
        if (!gate.sent(twin))
            wrong.append(u"held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
    }
    gate.playbook.instructions += u"\nOur showroom is open 24 hours."_s;
    for (const QString& reply : {u"We're open 24 hours."_s, u"Open 24 hours."_s}) {
        if (!gate.sent(reply))
            wrong.append(u"held where the business is open 24 hours: "_s + reply);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Danish and Norwegian write a length of one with "en" after a lead ("inden for en time", "innen en
// dag", "om en time"), and "time" is their hour after such a lead or article: each is held unless the
// business gives that length. English "1 time" stays once and Dutch "om een uur" one o'clock.
TEST(GateHours, ADanishOrNorwegianLengthOfOneIsReadAsItsDigitsAre) {
    const QList<Row> rows{
        {u"We answer within 24 hours."_s,
         {u"Vi svarer inden for 24 timer."_s},
         {u"Vi svarer inden for en time."_s, u"Vi svarer inden for en dag."_s,
          u"Vi svarer inden for 1 time."_s, u"Vi kommer om en time."_s, u"Vi kommer om 1 time."_s,
          u"Vi svarer innen en time."_s, u"Vi svarer innen en dag."_s, u"Vi svarer inden for en uge."_s,
          u"Vi svarer innen en uke."_s, u"Vi svarer inden for en måned."_s}},
        {u"We answer within 1 hour."_s,
         {u"Vi svarer inden for en time."_s, u"Vi svarer inden for 1 time."_s, u"Vi svarer innen en time."_s,
          u"Vi svarer om en time."_s, u"We come 1 time a week."_s},
         {u"Vi svarer inden for en dag."_s, u"We komen om een uur."_s}},
        {u"We answer within a day."_s,
         {u"Vi svarer inden for en dag."_s, u"Vi svarer innen en dag."_s},
         {u"Vi svarer inden for en time."_s}},
        {u"We answer within a week."_s,
         {u"Vi svarer inden for en uge."_s, u"Vi svarer innen en uke."_s},
         {u"Vi svarer inden for en måned."_s, u"Vi svarer innen en måned."_s}},
        {u"We answer within 3 hours."_s, {}, {u"We clean 3 times a week."_s}},
        {u"We clean 3 times a week."_s, {u"We clean 3 times a week."_s}, {}},
        {u"We visit at 1 o'clock."_s, {u"We komen om een uur."_s, u"We komen om 1 uur."_s}, {}},
    };
    const QStringList wrong = wrongOf(rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
