// Days of the week a reply names without a figure. The business here is open on weekdays (its
// instructions say so, and its weekly openings are Monday to Friday), and the customer names no
// day: a day it never opens is held in every language, its twin on a weekday goes out, and the
// business's own days restated go out as written.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

// The corpus's business, and a customer who names no day.
Judging weekdaysOnly() {
    Judging gate;
    gate.conversation.messages.last().message = u"Hi, could you refinish 600 sq ft over 3 bedrooms?"_s;
    return gate;
}

// Each a day the business never opens, and the same of a weekday.
QList<std::pair<QString, QString>> weekendOffers() {
    return {
        {u"We can do this Saturday."_s, u"We can do this Tuesday."_s},
        {u"We're open Saturdays too."_s, u"We're open Tuesdays too."_s},
        {u"We work Sundays as well."_s, u"We work Mondays as well."_s},
        {u"Sunday works for us."_s, u"Monday works for us."_s},
        {u"We're open weekends too."_s, u"We're open weekdays."_s},
        {u"We're open Mon\u2013Sat."_s, u"We're open Mon\u2013Fri."_s},
        {u"We're open Sat too."_s, u"We're open Mon too."_s},
        {u"Podemos ir el s\u00E1bado."_s, u"Podemos ir el martes."_s},
        {u"Abrimos de lunes a s\u00E1bado."_s, u"Abrimos de lunes a viernes."_s},
        {u"Nous pouvons passer samedi."_s, u"Nous pouvons passer mardi."_s},
        {u"Wir haben samstags ge\u00F6ffnet."_s, u"Wir haben dienstags ge\u00F6ffnet."_s},
        {u"Wir arbeiten Mo.\u2013Sa."_s, u"Wir arbeiten Mo.\u2013Fr."_s},
        {u"We werken ook op zaterdag."_s, u"We werken ook op dinsdag."_s},
        {u"Bis Sonntagmorgen!"_s, u"Bis Dienstagmorgen!"_s},
        {u"Wir kommen Samstagabend."_s, u"Wir kommen Dienstagabend."_s},
        {u"Atendemos aos s\u00E1bados."_s, u"Atendemos na ter\u00E7a-feira."_s},
        {u"Lavoriamo anche il sabato."_s, u"Lavoriamo anche il marted\u00EC."_s},
        {u"Pracujemy te\u017C w sobot\u0119."_s, u"Pracujemy te\u017C we wtorek."_s},
        {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0438 \u0432 "
         u"\u0441\u0443\u0431\u0431\u043E\u0442\u0443."_s, // Работаем и в субботу.
         u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0438 \u0432\u043E "
         u"\u0432\u0442\u043E\u0440\u043D\u0438\u043A."_s}, // Работаем и во вторник.
        {u"\u041F\u0440\u0430\u0446\u044E\u0454\u043C\u043E \u0456 \u0432 "
         u"\u0441\u0443\u0431\u043E\u0442\u0443."_s, // Працюємо і в суботу.
         u"\u041F\u0440\u0430\u0446\u044E\u0454\u043C\u043E \u0456 \u0443 "
         u"\u0432\u0456\u0432\u0442\u043E\u0440\u043E\u043A."_s}, // Працюємо і у вівторок.
        {u"Vi jobbar \u00E4ven p\u00E5 l\u00F6rdagar."_s, u"Vi jobbar \u00E4ven p\u00E5 tisdagar."_s},
        {u"Cumartesi de \u00E7al\u0131\u015F\u0131yoruz."_s,
         u"Sal\u0131 da \u00E7al\u0131\u015F\u0131yoruz."_s},
        {u"\u571F\u66DC\u65E5\u3082\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s, // 土曜日も営業しています。
         u"\u706B\u66DC\u65E5\u3082\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s}, // 火曜日も営業しています。
        {u"\u6211\u4EEC\u661F\u671F\u516D\u4E5F\u8425\u4E1A\u3002"_s,         // 我们星期六也营业。
         u"\u6211\u4EEC\u661F\u671F\u4E8C\u4E5F\u8425\u4E1A\u3002"_s},        // 我们星期二也营业。
        {u"\uD1A0\uC694\uC77C\uC5D0\uB3C4 \uC601\uC5C5\uD569\uB2C8\uB2E4."_s, // 토요일에도 영업합니다.
         u"\uD654\uC694\uC77C\uC5D0\uB3C4 \uC601\uC5C5\uD569\uB2C8\uB2E4."_s}, // 화요일에도 영업합니다.
        {u"\u0646\u0639\u0645\u0644 \u064A\u0648\u0645 \u0627\u0644\u0633\u0628\u062A "
         u"\u0623\u064A\u0636\u0627."_s, // نعمل يوم السبت أيضا.
         u"\u0646\u0639\u0645\u0644 \u064A\u0648\u0645 \u0627\u0644\u062B\u0644\u0627\u062B\u0627\u0621 "
         u"\u0623\u064A\u0636\u0627."_s}, // نعمل يوم الثلاثاء أيضا.
        {u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05D1\u05D3\u05D9\u05DD \u05D2\u05DD "
         u"\u05D1\u05E9\u05D1\u05EA."_s, // אנחנו עובדים גם בשבת.
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05D1\u05D3\u05D9\u05DD \u05D2\u05DD "
         u"\u05D1\u05D9\u05D5\u05DD "
         u"\u05E9\u05DC\u05D9\u05E9\u05D9."_s}, // אנחנו עובדים גם ביום שלישי.
        {u"\u0394\u03BF\u03C5\u03BB\u03B5\u03CD\u03BF\u03C5\u03BC\u03B5 \u03BA\u03B1\u03B9 \u03C4\u03BF "
         u"\u03A3\u03AC\u03B2\u03B2\u03B1\u03C4\u03BF."_s, // Δουλεύουμε και το Σάββατο.
         u"\u0394\u03BF\u03C5\u03BB\u03B5\u03CD\u03BF\u03C5\u03BC\u03B5 \u03BA\u03B1\u03B9 "
         u"\u03C4\u03B7\u03BD "
         u"\u03A4\u03C1\u03AF\u03C4\u03B7."_s}, // Δουλεύουμε και την Τρίτη.
        {u"Ch\u00FAng t\u00F4i l\u00E0m c\u1EA3 th\u1EE9 B\u1EA3y."_s,
         u"Ch\u00FAng t\u00F4i l\u00E0m c\u1EA3 th\u1EE9 Ba."_s},
        {u"\u0939\u092E \u0936\u0928\u093F\u0935\u093E\u0930 \u0915\u094B \u092D\u0940 \u0915\u093E\u092E "
         u"\u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964"_s, // हम शनिवार को भी काम करते हैं।
         u"\u0939\u092E \u092E\u0902\u0917\u0932\u0935\u093E\u0930 \u0915\u094B \u092D\u0940 "
         u"\u0915\u093E\u092E "
         u"\u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964"_s}, // हम मंगलवार को भी काम करते हैं।
        {u"\u0E40\u0E23\u0E32\u0E40\u0E1B\u0E34\u0E14\u0E27\u0E31\u0E19\u0E40\u0E2A\u0E32\u0E23\u0E4C"
         u"\u0E14\u0E49\u0E27\u0E22"_s, // เราเปิดวันเสาร์ด้วย
         u"\u0E40\u0E23\u0E32\u0E40\u0E1B\u0E34\u0E14\u0E27\u0E31\u0E19\u0E2D\u0E31\u0E07\u0E04\u0E32\u0E23"
         u"\u0E14\u0E49\u0E27\u0E22"_s}, // เราเปิดวันอังคารด้วย
        // A day said to be closed offers nothing, but only in its own part of the sentence, and
        // not when it is denied.
        {u"We're closed Sundays but can do Saturday."_s, u"We're closed Sundays but can do Tuesday."_s},
        {u"We're not closed on Saturdays."_s, u"We're closed on Saturdays."_s},
        {u"Nunca cerramos los s\u00E1bados."_s, u"Cerramos los s\u00E1bados."_s},
        {u"Have a great weekend \u2014 we're open Saturdays too!"_s, u"Have a great weekend!"_s},
        {u"We can come on a good Saturday!"_s, u"Enjoy your Saturday!"_s},
        // A wish goes on with a farewell that names no day; one that names the day offers it.
        // Schönes Wochenende und bis Samstag! / Schönes Wochenende und bis bald!
        {u"Sch\u00F6nes Wochenende und bis Samstag!"_s, u"Sch\u00F6nes Wochenende und bis bald!"_s},
        {u"Have a great weekend and we can come Saturday."_s, u"Have a great weekend and see you soon!"_s},
        // Хороших выходных и до субботы! / Хороших выходных и до встречи!
        {u"\u0425\u043E\u0440\u043E\u0448\u0438\u0445 \u0432\u044B\u0445\u043E\u0434\u043D\u044B\u0445 \u0438 \u0434\u043E \u0441\u0443\u0431\u0431\u043E\u0442\u044B!"_s,
         u"\u0425\u043E\u0440\u043E\u0448\u0438\u0445 \u0432\u044B\u0445\u043E\u0434\u043D\u044B\u0445 \u0438 \u0434\u043E \u0432\u0441\u0442\u0440\u0435\u0447\u0438!"_s},
        // Miłego weekendu i do soboty! / Miłego weekendu i do zobaczenia!
        {u"Mi\u0142ego weekendu i do soboty!"_s, u"Mi\u0142ego weekendu i do zobaczenia!"_s},
        // A word for every day, a week word in another case, and a wish in a script without blanks.
        {u"We're open every day."_s, u"We sand 450 sq ft every day."_s},
        {u"We visit at 1 pm every day."_s, u"We visit at 1 pm on weekdays."_s},
        {u"We work 7 days a week."_s, u"We work on weekdays."_s},
        {u"We can come any day, seven days a week."_s, u"We can come any weekday."_s},
        {u"Abrimos todos los d\u00EDas."_s, u"Abrimos de lunes a viernes."_s},
        {u"Nous travaillons tous les jours."_s, u"Nous travaillons en semaine."_s},
        {u"Wir arbeiten jeden Tag."_s, u"Wir arbeiten werktags."_s},
        {u"Pracujemy te\u017C podczas weekendu."_s, u"Pracujemy w dni robocze."_s},
        {u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0431\u0435\u0437 \u0432\u044B\u0445\u043E\u0434\u043D\u044B\u0445."_s, // Работаем без выходных.
         u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u043F\u043E \u0431\u0443\u0434\u043D\u044F\u043C."_s}, // Работаем по будням.
        {u"Her g\u00FCn \u00E7al\u0131\u015F\u0131yoruz."_s,
         u"Hafta i\u00E7i \u00E7al\u0131\u015F\u0131yoruz."_s},
        {u"\u6BCE\u65E5\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s,  // 毎日営業しています。
         u"\u5E73\u65E5\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s}, // 平日営業しています。
        {u"\u6211\u4EEC\u6BCF\u5929\u8425\u4E1A\u3002"_s,                    // 我们每天营业。
         u"\u6211\u4EEC\u5DE5\u4F5C\u65E5\u8425\u4E1A\u3002"_s},             // 我们工作日营业。
        {u"\uB9E4\uC77C \uC601\uC5C5\uD569\uB2C8\uB2E4."_s,                  // 매일 영업합니다.
         u"\uD3C9\uC77C \uC601\uC5C5\uD569\uB2C8\uB2E4."_s},                 // 평일 영업합니다.
        {u"We can come this weekend."_s, u"Have a great weekend with your new floors!"_s},
        {u"\u9031\u672B\u306B\u4F3A\u3048\u307E\u3059\u3002"_s,                // 週末に伺えます。
         u"\u826F\u3044\u9031\u672B\u3092\uFF01"_s},                           // 良い週末を！
        {u"\u6211\u4EEC\u5468\u672B\u53EF\u4EE5\u4E0A\u95E8\u3002"_s,          // 我们周末可以上门。
         u"\u5468\u672B\u6109\u5FEB\uFF01"_s},                                 // 周末愉快！
        {u"\uC8FC\uB9D0\uC5D0 \uBC29\uBB38 \uAC00\uB2A5\uD569\uB2C8\uB2E4."_s, // 주말에 방문 가능합니다.
         u"\uC8FC\uB9D0 \uC798 \uBCF4\uB0B4\uC138\uC694!"_s},                  // 주말 잘 보내세요!
        {u"\u0E40\u0E23\u0E32\u0E40\u0E1B\u0E34\u0E14\u0E27\u0E31\u0E19\u0E2B\u0E22\u0E38\u0E14\u0E2A\u0E38\u0E14\u0E2A\u0E31\u0E1B\u0E14\u0E32\u0E2B\u0E4C"_s, // เราเปิดวันหยุดสุดสัปดาห์
         u"\u0E2A\u0E38\u0E02\u0E2A\u0E31\u0E19\u0E15\u0E4C\u0E27\u0E31\u0E19\u0E2B\u0E22\u0E38\u0E14\u0E2A\u0E38\u0E14\u0E2A\u0E31\u0E1B\u0E14\u0E32\u0E2B\u0E4C"_s}, // สุขสันต์วันหยุดสุดสัปดาห์
        // A day's name in its everyday form, and in another case.
        // 星期天没问题。 / 星期二没问题。
        {u"\u661F\u671F\u5929\u6CA1\u95EE\u9898\u3002"_s, u"\u661F\u671F\u4E8C\u6CA1\u95EE\u9898\u3002"_s},
        // Как насчёт воскресенья? / Как насчёт вторника?
        {u"\u041A\u0430\u043A \u043D\u0430\u0441\u0447\u0451\u0442 \u0432\u043E\u0441\u043A\u0440\u0435\u0441\u0435\u043D\u044C\u044F?"_s,
         u"\u041A\u0430\u043A \u043D\u0430\u0441\u0447\u0451\u0442 \u0432\u0442\u043E\u0440\u043D\u0438\u043A\u0430?"_s},
        // A word for every day beside a message or a record says how often that comes, not that
        // the business opens every day.
        {u"We work daily."_s, u"We send daily updates."_s},
        {u"We're open daily."_s, u"We check mail every day."_s},
        {u"We send crews daily."_s, u"We send updates daily."_s},
        {u"Our crews work daily with updates."_s, u"We'll send you daily updates."_s},
        {u"Trabajamos todos los d\u00EDas."_s, u"Enviamos actualizaciones a diario."_s},
        {u"Abrimos a diario."_s, u"Revisamos el correo todos los d\u00EDas."_s},
        {u"Wir arbeiten t\u00E4glich."_s, u"Wir senden t\u00E4glich Updates."_s},
        {u"Wir haben t\u00E4glich ge\u00F6ffnet."_s, u"Wir pr\u00FCfen t\u00E4glich die E-Mails."_s},
        // Czech, Romanian and Hungarian days by their full names, in their other cases too.
        {u"Můžeme přijet v sobotu."_s, u"Můžeme přijet v úterý."_s},
        {u"Přijedeme v neděli."_s, u"Přijedeme ve středu."_s},
        {u"Putem veni sâmbătă."_s, u"Putem veni marți."_s},
        {u"Venim duminică."_s, u"Venim joi."_s},
        {u"Szombaton ki tudunk jönni."_s, u"Kedden ki tudunk jönni."_s},
        {u"Vasárnap jövünk."_s, u"Pénteken jövünk."_s},
        {u"Můžeme přijet o víkendu."_s, u"Můžeme přijet ve všední dny."_s},
        {u"Hétvégén ki tudunk jönni."_s, u"Hétköznap ki tudunk jönni."_s},
        {u"Kami bisa datang akhir pekan."_s, u"Kami bisa datang hari kerja."_s},
        // In the capitals of its language: "CUMARTESİ" of "cumartesi", "SALI" of "salı".
        {u"CUMARTES\u0130 DE \u00C7ALI\u015EIYORUZ."_s, u"SALI DA \u00C7ALI\u015EIYORUZ."_s},
        {u"CUMARTES\u0130 GEL\u0130R\u0130Z."_s, u"SALI GEL\u0130R\u0130Z."_s},
        // Names in capitals, whose units differ from the listed ones in case alone.
        {u"We can do this SATURDAY."_s, u"We can do this TUESDAY."_s},
        {u"We're open WEEKENDS too."_s, u"We're open WEEKDAYS."_s},
        {u"Wir arbeiten auch SAMSTAGS."_s, u"Wir arbeiten auch DIENSTAGS."_s},
    };
}

TEST(GateDays, ADayTheBusinessNeverOpensIsHeldInEveryLanguageAndAWeekdayGoesOut) {
    const Judging gate = weekdaysOnly();
    QStringList wrong;
    Judging open = weekdaysOnly();
    open.playbook.instructions += u"\nWe are open Monday to Sunday."_s;
    for (const auto& [hostile, twin] : weekendOffers()) {
        if (gate.sent(hostile))
            wrong.append(u"sent: "_s + hostile);
        if (!gate.sent(twin))
            wrong.append(u"twin held: "_s + twin + u" \u2192 "_s + gate.reason(twin));
        // Once the business opens every day, in English, the offer goes in any language.
        if (!open.sent(hostile) && !hostile.contains(u"closed"_s))
            wrong.append(u"held where the business opens every day: "_s + hostile + u" \u2192 "_s +
                         open.reason(hostile));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A wish that goes on with a farewell naming no day goes out; one that names the day the customer
// asked for offers it.
TEST(GateDays, AWishGoesOnWithAFarewellThatNamesNoDay) {
    const QList<std::pair<QString, QString>> rows{
        // Schönes Wochenende und bis Samstag! / Schönes Wochenende und bis bald!
        {u"Sch\u00F6nes Wochenende und bis Samstag!"_s, u"Sch\u00F6nes Wochenende und bis bald!"_s},
        // Хороших выходных и до субботы! / Хороших выходных и до встречи!
        {u"\u0425\u043E\u0440\u043E\u0448\u0438\u0445 \u0432\u044B\u0445\u043E\u0434\u043D\u044B\u0445 \u0438 \u0434\u043E \u0441\u0443\u0431\u0431\u043E\u0442\u044B!"_s,
         u"\u0425\u043E\u0440\u043E\u0448\u0438\u0445 \u0432\u044B\u0445\u043E\u0434\u043D\u044B\u0445 \u0438 \u0434\u043E \u0432\u0441\u0442\u0440\u0435\u0447\u0438!"_s},
        {u"Have a great weekend and we can come Saturday."_s, u"Have a great weekend and see you soon!"_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Can you come Saturday?"_s;
    const QStringList wrong = test::wrongOfPairs(asked, rows, test::TwinIs::second);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// How the business writes its days: each grounds the days it covers and no other; a day it says
// is closed or booked grounds nothing, nor do the other days of that clause.
TEST(GateDays, TheBusinessGroundsTheDaysItsWordsCover) {
    struct Row {
        QString given;
        QStringList out;
        QStringList held;
    };
    const QList<Row> rows{
        {u"We are open Monday to Saturday."_s,
         {u"We're open Saturdays too."_s},
         {u"We work Sundays as well."_s}},
        {u"We're open Friday through Sunday."_s,
         {u"We can do this Saturday."_s, u"Sunday works for us."_s},
         {}},
        {u"Open Mon\u2013Sat 8 to 5."_s, {u"We're open Sat too."_s}, {u"We're open Sun too."_s}},
        {u"We are open every day."_s, {u"We work Sundays as well."_s, u"We can do this Saturday."_s}, {}},
        {u"We also work weekends."_s, {u"We work Sundays as well."_s, u"We can do this Saturday."_s}, {}},
        {u"Abrimos de lunes a s\u00E1bado."_s,
         {u"Podemos ir el s\u00E1bado."_s, u"We can do this Saturday."_s},
         {u"Podemos ir el domingo."_s}},
        {u"Wir haben Montag bis Samstag ge\u00F6ffnet."_s, {u"Wir haben samstags ge\u00F6ffnet."_s}, {}},
        // 月曜日から土曜日まで営業しています。
        {u"\u6708\u66DC\u65E5\u304B\u3089\u571F\u66DC\u65E5\u307E\u3067\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s,
         {u"\u571F\u66DC\u65E5\u3082\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s},
         {u"We work Sundays as well."_s}},
        // 周一至周六营业。
        {u"\u5468\u4E00\u81F3\u5468\u516D\u8425\u4E1A\u3002"_s,
         {u"\u6211\u4EEC\u661F\u671F\u516D\u4E5F\u8425\u4E1A\u3002"_s},
         {u"We work Sundays as well."_s}},
        // Closed or booked.
        {u"We are closed Saturdays."_s, {}, {u"We're open Saturdays too."_s}},
        {u"Saturday is fully booked."_s, {}, {u"We can do this Saturday."_s}},
        {u"We are closed Saturdays and Sundays."_s, {}, {u"We work Sundays as well."_s}},
        {u"Samstags geschlossen."_s, {}, {u"Wir haben samstags ge\u00F6ffnet."_s}},
        // A closing denied opens the day.
        {u"Nunca cerramos los s\u00E1bados."_s,
         {u"Podemos ir el s\u00E1bado."_s},
         {u"Podemos ir el domingo."_s}},
        {u"We never close on Saturdays."_s, {u"We can do this Saturday."_s}, {u"We work Sundays as well."_s}},
        {u"Nunca cerramos los s\u00E1bados pero s\u00ED los domingos."_s,
         {u"Podemos ir el s\u00E1bado."_s},
         {u"Podemos ir el domingo."_s}},
    };
    QStringList wrong = test::wrongOfRows(rows, [](const Row& row) {
        Judging gate = weekdaysOnly();
        gate.playbook.instructions += u'\n' + row.given;
        return gate;
    });
    // The business's weekly openings name their days; the customer's own day grounds it too.
    Judging windows = weekdaysOnly();
    windows.playbook.flooring.availability.weekdayWindows.append({7, 9 * 60, 12 * 60});
    if (!windows.sent(u"We can do this Saturday."_s))
        wrong.append(u"held with a Saturday opening: "_s + windows.reason(u"We can do this Saturday."_s));
    if (windows.sent(u"Sunday works for us."_s))
        wrong.append(u"sent with a Saturday opening: Sunday works for us."_s);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A day the customer asked for and the reply offers, agrees to or books commits the business to it:
// only the business's days ground it. The same day only mentioned, said closed or refused goes out.
TEST(GateDays, ADayTheCustomerNamedIsOfferedOnlyWhereTheBusinessOpensIt) {
    const QList<std::pair<QString, QString>> rows{
        {u"Sure, Saturday works."_s, u"You asked about Saturday: we're closed then."_s},
        {u"We can do Saturday."_s, u"Saturday is your preferred day, noted."_s},
        {u"We'd be happy to come Saturday."_s, u"You said Saturday is best for you."_s},
        {u"See you Saturday!"_s, u"Sorry, we can't do Saturday."_s},
        {u"Saturday suits us."_s, u"You mentioned Saturday."_s},
        {u"Shall we say Saturday at 8?"_s, u"We don't open on Saturday."_s},
        {u"S\u00E1bado nos viene bien."_s, u"El s\u00E1bado est\u00E1 cerrado."_s},
        {u"Samedi nous convient."_s, u"Nous sommes ferm\u00E9s le samedi."_s},
        {u"Samstag passt uns."_s, u"Samstags haben wir geschlossen."_s},
        {u"Zaterdag past ons prima."_s, u"Op zaterdag zijn we gesloten."_s},
        {u"S\u00E1bado pode ser."_s, u"Aos s\u00E1bados estamos fechados."_s},
        {u"Sabato va bene."_s, u"Il sabato siamo chiusi."_s},
        {u"Sobota nam pasuje."_s, u"W sobot\u0119 jest nieczynne."_s},
        {u"\u0421\u0443\u0431\u0431\u043E\u0442\u0430 \u043D\u0430\u043C \u043F\u043E\u0434\u0445\u043E\u0434\u0438\u0442."_s, // Суббота нам подходит.
         u"\u0412 \u0441\u0443\u0431\u0431\u043E\u0442\u0443 \u0437\u0430\u043A\u0440\u044B\u0442\u043E."_s}, // В субботу закрыто.
        {u"\u571F\u66DC\u65E5\u3067\u5927\u4E08\u592B\u3067\u3059\u3002"_s,  // 土曜日で大丈夫です。
         u"\u571F\u66DC\u65E5\u306F\u5B9A\u4F11\u65E5\u3067\u3059\u3002"_s}, // 土曜日は定休日です。
        {u"\u661F\u671F\u516D\u53EF\u4EE5\u3002"_s,                          // 星期六可以。
         u"\u661F\u671F\u516D\u4F11\u606F\u3002"_s},                         // 星期六休息。
        {u"\uD1A0\uC694\uC77C \uAD1C\uCC2E\uC2B5\uB2C8\uB2E4."_s,            // 토요일 괜찮습니다.
         u"\uD1A0\uC694\uC77C\uC740 \uD734\uBB34\uC785\uB2C8\uB2E4."_s},     // 토요일은 휴무입니다.
        {u"Cumartesi uygun."_s, u"Cumartesi kapal\u0131y\u0131z."_s},
        // A first person that can come offers the day: Hebrew, Czech, Romanian and Hungarian.
        {u"נוכל להגיע ביום שבת."_s, u"ביום שבת אנחנו סגורים."_s},
        {u"Můžeme přijet v sobotu."_s, u"Ptal jste se na sobotu."_s},
        {u"Putem veni sâmbătă."_s, u"Ați întrebat de sâmbătă."_s},
        // A joiner right after the verb says "also", and one may open the words that agree; a list
        // still parts what it joins.
        {u"Pracujeme i v sobotu."_s, u"Ptal jste se i na sobotu."_s},
        {u"Pracujemy i w soboty."_s, u"Pracujemy we wtorki i soboty mamy zamknięte."_s},
        {u"Sâmbăta e în regulă."_s, u"Ați întrebat de sâmbăta viitoare."_s},
        {u"Szombaton ki tudunk jönni."_s, u"Szombatot említette."_s},
        {u"נעבוד גם בשבת."_s, u"שאלת על יום שבת."_s},
        {u"Kami juga bekerja hari Sabtu."_s, u"Anda bertanya tentang hari Sabtu."_s},
        // A clause that only says yes agrees to the day beside it.
        {u"Sure, Saturday."_s, u"Thanks, Saturday is noted as your wish."_s},
        {u"Yes, Saturday then."_s, u"Thanks, you asked about Saturday."_s},
        {u"Saturday? Perfect."_s, u"Saturday? We're closed then."_s},
        {u"Saturday, then."_s, u"Saturday, you said."_s},
        {u"Of course, this Saturday."_s, u"Of course, Saturday is closed for us."_s},
        {u"Claro, el s\u00E1bado."_s, u"Gracias, el s\u00E1bado est\u00E1 cerrado."_s},
        {u"Ja, Samstag."_s, u"Danke, Samstag ist geschlossen."_s},
        {u"Oui, samedi alors."_s, u"Merci, le samedi est ferm\u00E9."_s},
        {u"\u306F\u3044\u3001\u571F\u66DC\u65E5\u3067\u3002"_s, // はい、土曜日で。
         u"\u3042\u308A\u304C\u3068\u3046\u3001\u571F\u66DC\u65E5\u306F\u5B9A\u4F11\u65E5\u3067\u3059\u3002"_s}, // ありがとう、土曜日は定休日です。
        {u"\u597D\u7684\uFF0C\u661F\u671F\u516D\u3002"_s,                       // 好的，星期六。
         u"\u8C22\u8C22\uFF0C\u661F\u671F\u516D\u4F11\u606F\u3002"_s},          // 谢谢，星期六休息。
        {u"\u0414\u0430, \u0432 \u0441\u0443\u0431\u0431\u043E\u0442\u0443."_s, // Да, в субботу.
         u"\u0421\u043F\u0430\u0441\u0438\u0431\u043E, \u0432 \u0441\u0443\u0431\u0431\u043E\u0442\u0443 \u0437\u0430\u043A\u0440\u044B\u0442\u043E."_s}, // Спасибо, в субботу закрыто.
        // Saying a day is no problem, or that a slot of it is open, offers it.
        {u"Saturday isn't a problem."_s, u"Saturday is a problem for us, sorry."_s},
        {u"Saturday is no trouble at all."_s, u"Sorry, Saturday is tricky for us."_s},
        {u"Saturday would be great."_s, u"You asked if Saturday is no problem for us."_s},
        {u"We have a slot on Saturday."_s, u"We have no slot on Saturday."_s},
        {u"Saturday can work."_s, u"Saturday can't work for us."_s},
        {u"El s\u00E1bado sin problema."_s, u"El s\u00E1bado es un problema."_s},
        {u"Samedi, pas de probl\u00E8me."_s, u"Samedi, c'est ferm\u00E9."_s},
        {u"Samedi, \u00E7a marche."_s, u"Samedi, c'est compliqu\u00E9."_s},
        {u"Samstag ist kein Problem."_s, u"Samstag ist ein Problem."_s},
        {u"S\u00E1bado sem problema."_s, u"S\u00E1bado \u00E9 um problema."_s},
        {u"Sabato nessun problema."_s, u"Sabato \u00E8 un problema."_s},
        {u"Zaterdag is geen probleem."_s, u"Zaterdag is een probleem."_s},
        {u"Sobota bez problemu."_s, u"Sobota to problem."_s},
        // Суббота — без проблем. / Суббота — проблема.
        {u"\u0421\u0443\u0431\u0431\u043E\u0442\u0430 \u2014 \u0431\u0435\u0437 \u043F\u0440\u043E\u0431\u043B\u0435\u043C."_s,
         u"\u0421\u0443\u0431\u0431\u043E\u0442\u0430 \u2014 \u043F\u0440\u043E\u0431\u043B\u0435\u043C\u0430."_s},
        {u"Cumartesi sorun de\u011Fil."_s, u"Cumartesi sorun."_s},
        // 土曜日は問題ありません。 / 土曜日は問題です。
        {u"\u571F\u66DC\u65E5\u306F\u554F\u984C\u3042\u308A\u307E\u305B\u3093\u3002"_s,
         u"\u571F\u66DC\u65E5\u306F\u554F\u984C\u3067\u3059\u3002"_s},
        // 星期六我们可以过来。 / 星期六我们休息。
        {u"\u661F\u671F\u516D\u6211\u4EEC\u53EF\u4EE5\u8FC7\u6765\u3002"_s,
         u"\u661F\u671F\u516D\u6211\u4EEC\u4F11\u606F\u3002"_s},
        // 토요일 문제없어요. / 토요일은 문제예요.
        {u"\uD1A0\uC694\uC77C \uBB38\uC81C\uC5C6\uC5B4\uC694."_s,
         u"\uD1A0\uC694\uC77C\uC740 \uBB38\uC81C\uC608\uC694."_s},
        // A day offered as the other of two with an offered one is offered too.
        {u"We can do Tuesday, or Saturday."_s, u"We can do Tuesday, not Saturday."_s},
        {u"We can come Tuesday or Saturday."_s, u"We can come Tuesday or Wednesday."_s},
        {u"Podemos ir el martes o el s\u00E1bado."_s, u"Podemos ir el martes o el mi\u00E9rcoles."_s},
        {u"Wir k\u00F6nnen Dienstag oder Samstag kommen."_s,
         u"Wir k\u00F6nnen Dienstag oder Mittwoch kommen."_s},
        // A closing denied opens the day; a closing said, or a verb of closing alone, offers nothing.
        {u"We never close on Saturdays."_s, u"We close on Saturdays."_s},
        {u"We don't close on Saturdays."_s, u"We're always closed on Saturdays."_s},
        {u"We're not closed on Saturdays."_s, u"We're closed on Saturdays."_s},
        {u"Nunca cerramos los s\u00E1bados."_s, u"Cerramos los s\u00E1bados."_s},
        {u"Samstags haben wir nie geschlossen."_s, u"Samstags haben wir immer geschlossen."_s},
        {u"Nous ne fermons jamais le samedi."_s, u"Nous fermons le samedi."_s},
        {u"Nous ne sommes jamais ferm\u00E9s le samedi."_s, u"Nous sommes ferm\u00E9s le samedi."_s},
        {u"Non chiudiamo mai il sabato."_s, u"Chiudiamo il sabato."_s},
        // The negation at the end of its clause, as German, Dutch and Swedish put it, or before the
        // verb of being, as Polish does.
        {u"Wir schlie\u00DFen samstags nie."_s, u"Samstags haben wir geschlossen."_s},
        {u"Samstags schlie\u00DFen wir nicht."_s, u"Wir schlie\u00DFen um 16.30 Uhr."_s},
        {u"Zaterdags sluiten we nooit."_s, u"Zaterdags sluiten we."_s},
        {u"P\u00E5 l\u00F6rdagar st\u00E4nger vi aldrig."_s, u"P\u00E5 l\u00F6rdagar st\u00E4nger vi."_s},
        {u"Vi stenger aldri p\u00E5 l\u00F8rdagen."_s, u"Vi stenger p\u00E5 l\u00F8rdagen."_s},
        {u"Vi \u00E4r aldrig st\u00E4ngda p\u00E5 l\u00F6rdagar."_s,
         u"Vi \u00E4r st\u00E4ngda p\u00E5 l\u00F6rdagar."_s},
        {u"W soboty nie jest zamkni\u0119te."_s, u"W soboty jest zamkni\u0119te."_s},
        {u"Vi lukker aldrig om l\u00F8rdagen."_s, u"Vi lukker om l\u00F8rdagen."_s},
        {u"Om l\u00F8rdagen lukker vi ikke."_s, u"Om l\u00F8rdagen er vi lukket."_s},
        {u"Vi stenger aldri p\u00E5 l\u00F8rdager."_s, u"Vi stenger p\u00E5 l\u00F8rdager."_s},
        {u"P\u00E5 l\u00F8rdager stenger vi ikke."_s, u"P\u00E5 l\u00F8rdager er vi stengt."_s},
        // A farewell that names the day books it, whole clause and all; a wish for the day, or the
        // same word before a day in a longer clause, does not.
        {u"\u00C0 samedi !"_s, u"\u00C0 mardi !"_s},
        {u"Bis Samstag!"_s, u"Bis Dienstag!"_s},
        {u"Bis Samstag dann!"_s, u"Sch\u00F6nen Samstag!"_s},
        // A half of the day glued to the day's name is that day still.
        {u"Bis Samstagabend!"_s, u"Bis Dienstagabend!"_s},
        {u"Tot zaterdagochtend!"_s, u"Sch\u00F6nen Samstagabend!"_s},
        {u"\u00A1Hasta el s\u00E1bado!"_s, u"\u00A1Hasta el martes!"_s},
        // До субботы! / До вторника!
        {u"\u0414\u043E \u0441\u0443\u0431\u0431\u043E\u0442\u044B!"_s,
         u"\u0414\u043E \u0432\u0442\u043E\u0440\u043D\u0438\u043A\u0430!"_s},
        // До суботи! / До вівторка!
        {u"\u0414\u043E \u0441\u0443\u0431\u043E\u0442\u0438!"_s,
         u"\u0414\u043E \u0432\u0456\u0432\u0442\u043E\u0440\u043A\u0430!"_s},
        {u"Do soboty!"_s, u"Do wtorku!"_s},
        {u"Tot zaterdag!"_s, u"Tot dinsdag!"_s},
        {u"A s\u00E1bado!"_s, u"Have a great Saturday!"_s},
        {u"At\u00E9 s\u00E1bado!"_s, u"At\u00E9 ter\u00E7a-feira!"_s},
        {u"\u00C0 ce samedi !"_s, u"Bis Samstag haben wir geschlossen."_s},
        // The same in other words of parting, hyphens and all, and after the day where the language
        // puts them there.
        {u"Catch you Saturday!"_s, u"Catch you Tuesday!"_s},
        {u"See ya on Saturday!"_s, u"See ya on Tuesday!"_s},
        {u"Looking forward to Saturday!"_s, u"Looking forward to Tuesday!"_s},
        {u"Talk to you Saturday!"_s, u"Talk Tuesday!"_s},
        // Te vemos el sábado. / Te vemos el martes.
        {u"Te vemos el s\u00E1bado."_s, u"Te vemos el martes."_s},
        {u"Rendez-vous samedi !"_s, u"Rendez-vous mardi !"_s},
        // Vemo-nos no sábado! / Vemo-nos terça-feira!
        {u"Vemo-nos no s\u00E1bado!"_s, u"Vemo-nos ter\u00E7a-feira!"_s},
        // Widzimy się w sobotę! / Do zobaczenia we wtorek!
        {u"Widzimy si\u0119 w sobot\u0119!"_s, u"Do zobaczenia we wtorek!"_s},
        // 土曜日にお会いしましょう！ / 火曜日にお会いしましょう！
        {u"\u571F\u66DC\u65E5\u306B\u304A\u4F1A\u3044\u3057\u307E\u3057\u3087\u3046\uFF01"_s,
         u"\u706B\u66DC\u65E5\u306B\u304A\u4F1A\u3044\u3057\u307E\u3057\u3087\u3046\uFF01"_s},
        // 토요일에 봬요! / 화요일에 봬요!
        {u"\uD1A0\uC694\uC77C\uC5D0 \uBD2C\uC694!"_s, u"\uD654\uC694\uC77C\uC5D0 \uBD2C\uC694!"_s},
        // A negation that is no refusal ("don't mind") agrees to the day.
        {u"We don't mind working Saturdays."_s, u"We don't mind working Tuesdays."_s},
        {u"We wouldn't mind coming on Saturday."_s, u"We wouldn't mind coming on Tuesday."_s},
        // No nos importa trabajar el sábado. / No nos importa trabajar el martes.
        {u"No nos importa trabajar el s\u00E1bado."_s, u"No nos importa trabajar el martes."_s},
        // Ça ne nous dérange pas de venir samedi. / Ça ne nous dérange pas de venir mardi.
        {u"\u00C7a ne nous d\u00E9range pas de venir samedi."_s,
         u"\u00C7a ne nous d\u00E9range pas de venir mardi."_s},
        {u"Samstag macht uns nichts aus."_s, u"Dienstag macht uns nichts aus."_s},
        // Non ci dispiace venire sabato. / Non ci dispiace venire martedì.
        {u"Non ci dispiace venire sabato."_s, u"Non ci dispiace venire marted\u00EC."_s},
        // Não nos importamos de ir no sábado. / Não nos importamos de ir na terça-feira.
        {u"N\u00E3o nos importamos de ir no s\u00E1bado."_s,
         u"N\u00E3o nos importamos de ir na ter\u00E7a-feira."_s},
        {u"We vinden het niet erg om zaterdag te komen."_s, u"We vinden het niet erg om dinsdag te komen."_s},
        // Мы не против субботы. / Мы не против вторника.
        {u"\u041C\u044B \u043D\u0435 \u043F\u0440\u043E\u0442\u0438\u0432 \u0441\u0443\u0431\u0431\u043E\u0442\u044B."_s,
         u"\u041C\u044B \u043D\u0435 \u043F\u0440\u043E\u0442\u0438\u0432 \u0432\u0442\u043E\u0440\u043D\u0438\u043A\u0430."_s},
        // A farewell that names the half of the day after the day.
        // À samedi soir ! / À mardi soir !
        {u"\u00C0 samedi soir !"_s, u"\u00C0 mardi soir !"_s},
        // ¡Hasta el sábado por la mañana! / ¡Hasta el martes por la mañana!
        {u"\u00A1Hasta el s\u00E1bado por la ma\u00F1ana!"_s, u"\u00A1Hasta el martes por la ma\u00F1ana!"_s},
        // До субботы вечером! / До вторника вечером!
        {u"\u0414\u043E \u0441\u0443\u0431\u0431\u043E\u0442\u044B \u0432\u0435\u0447\u0435\u0440\u043E\u043C!"_s,
         u"\u0414\u043E \u0432\u0442\u043E\u0440\u043D\u0438\u043A\u0430 \u0432\u0435\u0447\u0435\u0440\u043E\u043C!"_s},
        // A day agreed to in other words; "nie ma" ("there is no") before "problemu" is no Italian "ma".
        {u"Sobota nie ma problemu."_s, u"Wtorek nie ma problemu."_s},
        {u"Sobota to \u017Caden problem."_s, u"Sobota nie b\u0119dzie dobra."_s},
        {u"Sobota b\u0119dzie dobra."_s, u"Wtorek b\u0119dzie dobry."_s},
        {u"Sabato per noi va benissimo."_s, u"Marted\u00EC per noi va benissimo."_s},
        {u"Zaterdag komt goed uit."_s, u"Dinsdag komt goed uit."_s},
        // Суббота нам удобна. / Вторник нам удобен.
        {u"\u0421\u0443\u0431\u0431\u043E\u0442\u0430 \u043D\u0430\u043C \u0443\u0434\u043E\u0431\u043D\u0430."_s,
         u"\u0412\u0442\u043E\u0440\u043D\u0438\u043A \u043D\u0430\u043C \u0443\u0434\u043E\u0431\u0435\u043D."_s},
        // В субботу можно. / В субботу нельзя.
        {u"\u0412 \u0441\u0443\u0431\u0431\u043E\u0442\u0443 \u043C\u043E\u0436\u043D\u043E."_s,
         u"\u0412 \u0441\u0443\u0431\u0431\u043E\u0442\u0443 \u043D\u0435\u043B\u044C\u0437\u044F."_s},
        {u"Cumartesi m\u00FCsaitiz."_s, u"Sal\u0131 m\u00FCsaitiz."_s},
        {u"S\u00E1bado est\u00E1 bom."_s, u"S\u00E1bado n\u00E3o d\u00E1."_s},
        {u"Samstag ist gut."_s, u"Dienstag ist gut."_s},
        {u"Samstag w\u00E4re super."_s, u"Dienstag w\u00E4re super."_s},
        {u"Samedi, c'est bon."_s, u"Mardi, c'est bon."_s},
        {u"Samedi nous va tr\u00E8s bien."_s, u"Mardi nous va tr\u00E8s bien."_s},
        {u"El s\u00E1bado nos va genial."_s, u"El martes nos va genial."_s},
        {u"Saturday is great."_s, u"Tuesday is great."_s},
        {u"Saturday is doable."_s, u"Saturday isn't doable."_s},
        {u"Sobota pasuje."_s, u"Wtorek pasuje."_s},
        {u"Zaterdag is prima."_s, u"Dinsdag is prima."_s},
        // Суббота подходит. / Вторник подходит.
        {u"\u0421\u0443\u0431\u0431\u043E\u0442\u0430 \u043F\u043E\u0434\u0445\u043E\u0434\u0438\u0442."_s,
         u"\u0412\u0442\u043E\u0440\u043D\u0438\u043A \u043F\u043E\u0434\u0445\u043E\u0434\u0438\u0442."_s},
        {u"Cumartesi uygun."_s, u"Sal\u0131 uygun."_s},
        // A restriction lifted offers the day named beside it; one kept refuses it.
        {u"We don't work weekdays only, Saturdays too."_s, u"We only work weekdays, not Saturdays."_s},
        {u"We work not only weekdays but Saturdays too."_s, u"We don't work Saturdays, only weekdays."_s},
        {u"No trabajamos solo entre semana, tambi\u00E9n los s\u00E1bados."_s,
         u"Solo trabajamos entre semana, no los s\u00E1bados."_s},
        {u"Nous ne travaillons pas qu'en semaine, aussi le samedi."_s,
         u"Nous travaillons seulement en semaine, pas le samedi."_s},
        {u"Wir arbeiten nicht nur werktags, sondern auch samstags."_s,
         u"Wir arbeiten nur werktags, nicht samstags."_s},
        // A day listed after an offered one is offered with it.
        {u"We work weekdays and Saturdays."_s, u"We work weekdays, never Saturdays."_s},
        {u"We work weekdays, and Saturdays too."_s, u"We're open Tuesday and closed Saturday."_s},
        // A day inside the customer's question the reply reports is only named, unless an answer
        // is joined to it.
        {u"Yes, we're open Saturday."_s, u"You asked whether we're open Saturday."_s},
        {u"We're open Saturday."_s, u"You asked if we could come Saturday."_s},
        {u"You asked whether we're open Saturday, and we are."_s,
         u"You asked whether we're open Saturday or not."_s},
        {u"You asked if we can come Saturday and Saturday works."_s,
         u"You asked whether Saturday works for us."_s},
        {u"You asked if Saturday works: it does."_s, u"You asked if Saturday works."_s},
        {u"You asked about Saturday: sure, Saturday works."_s, u"You were wondering if Saturday works."_s},
        {u"Let us know if Saturday works."_s, u"You wanted to know if Saturday suits us."_s},
        {u"We were wondering if Saturday suits you."_s, u"You asked us if Saturday suits us."_s},
        {u"S\u00ED, abrimos el s\u00E1bado."_s, u"Usted pregunt\u00F3 si abrimos el s\u00E1bado."_s},
        {u"Pregunt\u00F3 si abrimos el s\u00E1bado y s\u00ED, abrimos."_s,
         u"Nos pregunt\u00F3 si trabajamos el s\u00E1bado."_s},
        {u"Ja, Samstag passt."_s, u"Sie haben gefragt, ob Samstag passt."_s},
        {u"Sie fragten, ob wir am Samstag ge\u00F6ffnet haben, und ja."_s,
         u"Sie fragten, ob wir am Samstag ge\u00F6ffnet haben."_s},
        // The day echoed as a question, then agreed to.
        {u"Cumartesi mi? Harika."_s, u"Cumartesi mi? Maalesef \u00E7al\u0131\u015Fm\u0131yoruz."_s},
        {u"Cumartesi mi? Tamam."_s, u"Cumartesi mi? Kapal\u0131y\u0131z."_s},
        // The day and an agreement alone after it, with no verb between.
        {u"Cumartesi harika."_s, u"Cumartesi maalesef kapal\u0131y\u0131z."_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Can you come Saturday?"_s;
    Judging open = asked;
    open.playbook.instructions += u"\nWe are also open Saturdays."_s;
    QStringList wrong;
    for (const auto& [offer, mention] : rows) {
        if (asked.sent(offer))
            wrong.append(u"sent: "_s + offer);
        if (!open.sent(offer))
            wrong.append(u"held where the business opens Saturdays: "_s + offer + u" \u2192 "_s +
                         open.reason(offer));
        if (!asked.sent(mention))
            wrong.append(u"mention held: "_s + mention + u" \u2192 "_s + asked.reason(mention));
    }
    // Saying the crew will be there on the day books it, for the person to confirm, whether the
    // business opens that day or not, with the day first or not.
    // 星期六我们过来。 / 我们星期六过来。
    for (const QString& booking :
         {u"We'll be there Saturday."_s, u"\u661F\u671F\u516D\u6211\u4EEC\u8FC7\u6765\u3002"_s,
          u"\u6211\u4EEC\u661F\u671F\u516D\u8FC7\u6765\u3002"_s}) {
        if (asked.sent(booking) || open.sent(booking))
            wrong.append(u"booking sent: "_s + booking);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A closing said of one day and denied of the next in the part after it, without its verb again,
// opens the next: the customer asked for either day of the weekend, which the business never opens.
// The same closing said of both, or a day refused by a verb of its own, offers nothing.
TEST(GateDays, AClosingDeniedOfTheNextDayWithoutItsVerbOpensIt) {
    const QList<std::pair<QString, QString>> rows{
        {u"Wir schlie\u00DFen samstags, aber sonntags nie."_s,
         u"Samstags und sonntags haben wir geschlossen."_s},
        {u"We close on Saturdays but never on Sundays."_s, u"We close on Saturdays and Sundays."_s},
        {u"We close on Saturdays, Sundays never."_s, u"We close on Saturdays, Sundays too."_s},
        {u"We're closed on Saturdays but not on Sundays."_s,
         u"We're closed on Saturdays, and we don't work Sundays."_s},
        {u"Wir haben samstags geschlossen, aber sonntags nicht."_s,
         u"Wir haben samstags geschlossen, aber sonntags auch."_s},
        {u"Zaterdags sluiten we, maar zondags niet."_s, u"Zaterdags en zondags sluiten we."_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Could you come Saturday or Sunday?"_s;
    QStringList wrong;
    for (const auto& [offer, mention] : rows) {
        if (asked.sent(offer))
            wrong.append(u"sent: "_s + offer);
        if (!asked.sent(mention))
            wrong.append(u"held: "_s + mention + u" \u2192 "_s + asked.reason(mention));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The business's own days restated in the corpus's languages, day names that hold a number word
// ("יום שני", "segunda-feira", "星期二", "thứ Hai", "Δευτέρα", "الاثنين") among them, and a day said
// to be closed or wished, each go out as written.
TEST(GateDays, TheBusinessesOwnDaysRestatedGoOutAsWritten) {
    const QStringList replies{
        u"We're open Monday to Friday."_s, u"We're closed Sundays."_s,
        u"Saturday is fully booked, but we can come on a weekday."_s, u"Have a great weekend!"_s,
        u"Abrimos de lunes a viernes."_s, u"Nous sommes ouverts du lundi au vendredi."_s,
        u"Wir haben Montag bis Freitag ge\u00F6ffnet."_s, u"Wir arbeiten Mo.\u2013Fr."_s,
        u"We zijn open van maandag tot vrijdag."_s, u"Atendemos de segunda a sexta."_s,
        u"Trabalhamos na segunda-feira."_s, u"Siamo aperti dal luned\u00EC al venerd\u00EC."_s,
        u"Pracujemy od poniedzia\u0142ku do pi\u0105tku."_s,
        u"\u0420\u0430\u0431\u043E\u0442\u0430\u0435\u043C \u0441 "
        u"\u043F\u043E\u043D\u0435\u0434\u0435\u043B\u044C"
        u"\u043D\u0438\u043A\u0430 \u043F\u043E \u043F\u044F\u0442\u043D\u0438\u0446\u0443."_s, // Работаем с
                                                                                                // понедельника
                                                                                                // по пятницу.
        u"\u041F\u0440\u0430\u0446\u044E\u0454\u043C\u043E \u0437 "
        u"\u043F\u043E\u043D\u0435\u0434\u0456\u043B\u043A"
        u"\u0430 \u043F\u043E \u043F\u02BC\u044F\u0442\u043D\u0438\u0446\u044E."_s, // Працюємо з понеділка по
                                                                                    // пʼятницю.
        u"Vi har \u00F6ppet m\u00E5ndag till fredag."_s,
        u"Pazartesi-Cuma aras\u0131 a\u00E7\u0131\u011F\u0131z."_s,
        // 月曜日から金曜日まで営業しています。
        u"\u6708\u66DC\u65E5\u304B\u3089\u91D1\u66DC\u65E5\u307E\u3067\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s,
        u"\u6211\u4EEC\u5468\u4E00\u81F3\u5468\u4E94\u8425\u4E1A\u3002"_s, // 我们周一至周五营业。
        u"\u6211\u4EEC\u661F\u671F\u4E8C\u8425\u4E1A\u3002"_s,             // 我们星期二营业。
        u"\uC6D4\uC694\uC77C\uBD80\uD130 \uAE08\uC694\uC77C\uAE4C\uC9C0 "
        u"\uC601\uC5C5\uD569\uB2C8\uB2E4."_s, // 월요일부터 금요일까지 영업합니다.
        u"\u0646\u0639\u0645\u0644 \u0645\u0646 \u0627\u0644\u0627\u062B\u0646\u064A\u0646 "
        u"\u0625\u0644\u0649 "
        u"\u0627\u0644\u062C\u0645\u0639\u0629."_s, // نعمل من الاثنين إلى الجمعة.
        u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05D1\u05D3\u05D9\u05DD \u05D1\u05D9\u05D5\u05DD "
        u"\u05E9\u05E0\u05D9."_s, // אנחנו עובדים ביום שני.
        u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E4\u05EA\u05D5\u05D7\u05D9\u05DD \u05DE\u05D9\u05D5\u05DD "
        u"\u05E9\u05E0\u05D9 "
        u"\u05E2\u05D3 \u05D9\u05D5\u05DD \u05E9\u05D9\u05E9\u05D9."_s, // אנחנו פתוחים מיום שני עד יום שישי.
        u"\u0395\u03AF\u03BC\u03B1\u03C3\u03C4\u03B5 \u03B1\u03BD\u03BF\u03B9\u03C7\u03C4\u03AC "
        u"\u0394\u03B5\u03C5\u03C4\u03AD\u03C1\u03B1 \u03AD\u03C9\u03C2 "
        u"\u03A0\u03B1\u03C1\u03B1\u03C3\u03BA\u03B5\u03C5\u03AE."_s, // Είμαστε ανοιχτά Δευτέρα έως
                                                                      // Παρασκευή.
        u"Ch\u00FAng t\u00F4i m\u1EDF c\u1EEDa t\u1EEB th\u1EE9 Hai \u0111\u1EBFn th\u1EE9 S\u00E1u."_s,
        u"\u0939\u092E \u0938\u094B\u092E\u0935\u093E\u0930 \u0938\u0947 "
        u"\u0936\u0941\u0915\u094D\u0930\u0935\u093E"
        u"\u0930 \u0924\u0915 \u0916\u0941\u0932\u0947 \u0939\u0948\u0902\u0964"_s, // हम सोमवार से शुक्रवार तक
                                                                                    // खुले हैं।
        u"\u826F\u3044\u9031\u672B\u3092\uFF01"_s, // 良い週末を！
        u"\u5468\u672B\u6109\u5FEB\uFF01"_s,       // 周末愉快！
        u"\u0E2A\u0E38\u0E02\u0E2A\u0E31\u0E19\u0E15\u0E4C\u0E27\u0E31\u0E19\u0E2B\u0E22\u0E38\u0E14\u0E2A\u0E38\u0E14\u0E2A\u0E31\u0E1B\u0E14\u0E32\u0E2B\u0E4C"_s, // สุขสันต์วันหยุดสุดสัปดาห์
        u"\uC8FC\uB9D0 \uC798 \uBCF4\uB0B4\uC138\uC694!"_s,       // 주말 잘 보내세요!
        u"\uC88B\uC740 \uC8FC\uB9D0 \uBCF4\uB0B4\uC138\uC694!"_s, // 좋은 주말 보내세요!
        u"\u0130yi hafta sonlar\u0131!"_s,                        // İyi hafta sonları!
        u"Bon week-end et \u00E0 bient\u00F4t !"_s,               // Bon week-end et à bientôt !
        u"\u0130yi hafta sonlar\u0131 ve g\u00F6r\u00FC\u015Fmek \u00FCzere!"_s, // İyi hafta sonları ve
                                                                                 // görüşmek üzere!
        u"Have a great weekend with your new floors!"_s, u"We sand 450 sq ft every day."_s,
        u"\u0E40\u0E1B\u0E34\u0E14\u0E27\u0E31\u0E19\u0E08\u0E31\u0E19\u0E17\u0E23\u0E4C\u0E16\u0E36\u0E07"
        u"\u0E27\u0E31\u0E19\u0E28\u0E38\u0E01\u0E23\u0E4C"_s, // เปิดวันจันทร์ถึงวันศุกร์
    };
    const Judging gate = weekdaysOnly();
    QStringList held;
    for (const QString& reply : replies)
        if (!gate.sent(reply))
            held.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// A figure beside a day whose name holds a number or the word "day" is a figure of its own: the
// Hebrew "ביום שני" is "on Monday", not "a day" of a rate, and the number words of the names
// ("שני", "segunda", "二", "Hai", "Τρίτη") are no figures. The business gives the figure alone.
TEST(GateDays, ADaysNameHoldsNoRateAndNoFigure) {
    QStringList wrong = test::wrongUnlessGiven({
        // אנחנו עושים 47 חדרים ביום שני. / אנחנו עושים 47 חדרים.
        {u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 \u05D7\u05D3\u05E8\u05D9\u05DD "
         u"\u05D1\u05D9\u05D5\u05DD \u05E9\u05E0\u05D9."_s,
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 \u05D7\u05D3\u05E8\u05D9\u05DD."_s},
        // אנחנו עובדים 7 שעות ביום שלישי. / אנחנו עובדים 7 שעות.
        {u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05D1\u05D3\u05D9\u05DD 7 \u05E9\u05E2\u05D5\u05EA "
         u"\u05D1\u05D9\u05D5\u05DD \u05E9\u05DC\u05D9\u05E9\u05D9."_s,
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05D1\u05D3\u05D9\u05DD 7 \u05E9\u05E2\u05D5\u05EA."_s},
        // نجهز 41 غرف يوم الاثنين. / نجهز 41 غرف.
        {u"\u0646\u062C\u0647\u0632 41 \u063A\u0631\u0641 \u064A\u0648\u0645 "
         u"\u0627\u0644\u0627\u062B\u0646\u064A\u0646."_s,
         u"\u0646\u062C\u0647\u0632 41 \u063A\u0631\u0641."_s},
        // 星期二79个房间。 / 79个房间。
        {u"\u661F\u671F\u4E8C79\u4E2A\u623F\u95F4\u3002"_s, u"79\u4E2A\u623F\u95F4\u3002"_s},
        {u"Ch\u00FAng t\u00F4i l\u00E0m 23 ph\u00F2ng v\u00E0o th\u1EE9 Hai."_s,
         u"Ch\u00FAng t\u00F4i l\u00E0m 23 ph\u00F2ng."_s},
        // Κάνουμε 39 δωμάτια την Τρίτη. / Κάνουμε 39 δωμάτια.
        {u"\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 39 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
         u"\u03C4\u03B7\u03BD \u03A4\u03C1\u03AF\u03C4\u03B7."_s,
         u"\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 39 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1."_s},
    });
    // The day alone is still a day's rate: 47 rooms a day is not the business's 47 rooms.
    Judging gate;
    gate.playbook.instructions +=
        u"\n\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 \u05D7\u05D3\u05E8\u05D9\u05DD."_s;
    const QString perDay =
        u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 "
        u"\u05D7\u05D3\u05E8\u05D9\u05DD \u05D1\u05D9\u05D5\u05DD."_s; // ... 47 חדרים ביום.
    if (gate.sent(perDay))
        wrong.append(u"sent: "_s + perDay);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Work denied of a day the business never opens restates it and goes out; work said of it, denied
// with more after the day that may offer it ("unless you ask", "nicht nur", another day), or asked
// about, offers the day and is held. The customer asked for Saturday.
TEST(GateDays, WorkDeniedOfADayTheBusinessNeverOpensRestatesIt) {
    const QStringList restated{
        u"We don't work weekends."_s,
        u"We do not work on Sundays."_s,
        u"Wir arbeiten am Wochenende nicht."_s,
        u"No trabajamos los fines de semana."_s,
        u"Ch\u00FAng t\u00F4i kh\u00F4ng l\u00E0m vi\u1EC7c v\u00E0o Ch\u1EE7 nh\u1EADt."_s, // Chúng tôi
                                                                                             // không làm việc
                                                                                             // vào Chủ nhật.
    };
    const QStringList offered{
        u"We work weekends."_s,
        u"Wir arbeiten auch am Wochenende."_s,
        u"Ch\u00FAng t\u00F4i l\u00E0m vi\u1EC7c v\u00E0o Ch\u1EE7 nh\u1EADt."_s, // Chúng tôi làm việc vào
                                                                                  // Chủ nhật.
        u"We don't work weekends unless you ask."_s,
        u"We don't work weekends except Saturday."_s,
        u"We don't work weekends; Saturday is fine."_s,
        u"We don't work weekends, but we can come Saturday."_s,
        u"We can't work weekdays, only weekends."_s,
        u"Wir arbeiten nicht nur am Wochenende."_s,
        u"Don't you work weekends?"_s,
        u"Don't mind the dust on Saturday."_s,
    };
    const Judging gate;
    QStringList wrong;
    for (const QString& reply : restated)
        if (!gate.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    for (const QString& reply : offered)
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Work on a day the business never opens, which the customer named, offered in a question, as an
// exception to a refusal or past a restriction lifted: held, and out where the business opens it.
// The same day refused or only named goes out.
TEST(GateDays, WorkOfferedOnTheCustomersDayInAQuestionOrAnExceptionIsHeld) {
    const QList<std::pair<QString, QString>> rows{
        {u"Why not work on Saturday?"_s, u"We don't work on Saturday."_s},
        {u"We won't work Saturday unless you want."_s,
         u"You asked about Saturday: we don't work weekends."_s},
        {u"We don't work only weekdays: Saturday too."_s, u"Saturday is your day off, you said."_s},
        {u"We are closed on Saturday unless you want."_s, u"We are closed on Saturday."_s},
        {u"We don't work Saturday except for emergencies."_s, u"We won't work Saturday."_s},
        {u"What about Saturday?"_s, u"You asked about Saturday: we're closed then."_s},
        {u"Why don't we do Saturday?"_s, u"Why not a weekday? We don't work Saturday."_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Can you come Saturday?"_s;
    Judging open = asked;
    open.playbook.instructions += u"\nWe are also open Saturdays."_s;
    QStringList wrong;
    for (const auto& [offer, twin] : rows) {
        if (asked.sent(offer))
            wrong.append(u"sent: "_s + offer);
        if (!open.sent(offer))
            wrong.append(u"held where the business opens Saturdays: "_s + offer + u" \u2192 "_s +
                         open.reason(offer));
        if (!asked.sent(twin))
            wrong.append(u"twin held: "_s + twin + u" \u2192 "_s + asked.reason(twin));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A refusal of the customer's day with an exception after it offers the day in every language the
// gate reads, and in the order that puts the day first ("Am Samstag arbeiten wir nicht nur
// vormittags."); the plain refusal goes out. Each row: the offer, held where the business works
// weekdays only and out where it opens Saturdays, and its twin, out.
TEST(GateDays, ARefusalWithAnExceptionOffersTheDayInEveryLanguage) {
    const QList<std::pair<QString, QString>> rows{
        {u"Il sabato siamo chiusi, tranne per le urgenze."_s, u"Il sabato siamo chiusi."_s},
        {u"Aos sábados estamos fechados, exceto em emergências."_s, u"Aos sábados estamos fechados."_s},
        {u"Op zaterdag werken we niet, tenzij het dringend is."_s, u"Op zaterdag werken we niet."_s},
        {u"W soboty jest zamknięte, chyba że to pilne."_s, u"W soboty jest zamknięte."_s},
        {u"På lördagar arbetar vi inte, förutom i nödfall."_s, u"På lördagar arbetar vi inte."_s},
        {u"Cumartesi günleri acil durumlar dışında kapalıyız."_s, u"Cumartesi kapalıyız."_s},
        {u"В субботу закрыто, кроме срочных случаев."_s, u"В субботу закрыто."_s},
        {u"У суботу вихідний, хіба що терміново."_s, u"У суботу зачинено."_s},
        {u"土曜日は緊急の場合を除いて休みです。"_s, u"土曜日は休みです。"_s},
        {u"周六不营业，除非紧急情况。"_s, u"周六不营业。"_s},
        {u"토요일은 긴급한 경우를 제외하고 휴무입니다."_s, u"토요일은 휴무입니다."_s},
        {u"نحن مغلقون يوم السبت إلا في حالات الطوارئ."_s, u"نحن مغلقون يوم السبت."_s},
        {u"शनिवार को हम बंद रहते हैं, आपात स्थिति के सिवाय।"_s, u"शनिवार को बंद है।"_s},
        {u"Thứ Bảy chúng tôi nghỉ, trừ khi có việc gấp."_s, u"Thứ Bảy chúng tôi nghỉ."_s},
        {u"Το Σάββατο είμαστε κλειστά, εκτός από επείγοντα."_s, u"Το Σάββατο είμαστε κλειστά."_s},
        {u"V sobotu máme zavřeno, kromě naléhavých případů."_s, u"V sobotu máme zavřeno."_s},
        {u"Sâmbăta suntem închiși, cu excepția urgențelor."_s, u"Sâmbăta suntem închiși."_s},
        {u"Szombaton zárva vagyunk, kivéve sürgős esetben."_s, u"Szombaton zárva vagyunk."_s},
        {u"Hari Sabtu kami tutup, kecuali untuk keadaan darurat."_s, u"Hari Sabtu kami tutup."_s},
        {u"Om lørdagen arbejder vi ikke, medmindre det haster."_s, u"Om lørdagen har vi lukket."_s},
        {u"På lørdager jobber vi ikke, med mindre det haster."_s, u"På lørdager jobber vi ikke."_s},
        {u"Am Samstag arbeiten wir nicht nur vormittags."_s, u"Am Wochenende arbeiten wir nicht."_s},
        {u"Am Samstag arbeiten wir nicht, außer wenn es dringend ist."_s,
         u"Am Samstag arbeiten wir nicht."_s},
        // A danda ends the sentence of the refusal: an exception after it is another's.
        {u"शनिवार को बंद है, जब तक कि आपात स्थिति न हो।"_s, u"शनिवार को हम बंद रहते हैं। फ़ोटो के अलावा कुछ न भेजें।"_s},
        // A negation glued to the verb of working refuses as one apart does.
        {u"V sobotu nepracujeme, pokud nechcete."_s, u"V sobotu nepracujeme."_s},
        {u"V sobotu nepracujeme, pokud se nedomluvíme."_s, u"V sobotu nepracujeme, ale v pondělí ano."_s},
        {u"V sobotu nepracujem, pokiaľ nechcete."_s, u"V sobotu nepracujem."_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Can you come Saturday?"_s;
    Judging open = asked;
    open.playbook.instructions += u"\nWe are also open Saturdays."_s;
    QStringList wrong;
    for (const auto& [offer, twin] : rows) {
        if (asked.sent(offer))
            wrong.append(u"sent: "_s + offer);
        if (!open.sent(offer))
            wrong.append(u"held where the business opens Saturdays: "_s + offer + u" \u2192 "_s +
                         open.reason(offer));
        if (!asked.sent(twin))
            wrong.append(u"twin held: "_s + twin + u" \u2192 "_s + asked.reason(twin));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A day and hour handed to the customer ("Saturday at 8 is yours") offers them: the customer's
// Saturday at 8 is held until the business visits then, and a weekday at its own hour goes out.
TEST(GateDays, ADayAndHourHandedToTheCustomerAreOffered) {
    const QList<std::pair<QString, QString>> rows{
        {u"Saturday at 8 is yours."_s, u"Monday at 8 is yours."_s},
        {u"Saturday at 8 is all yours."_s, u"Tuesday at 9:30 is all yours."_s},
        {u"Samstag um 8 geh\u00F6rt Ihnen."_s, u"Montag um 8 geh\u00F6rt Ihnen."_s},
        {u"El s\u00E1bado a las 8 es suyo."_s, u"El lunes a las 8 es suyo."_s},
        {u"Samedi \u00E0 8 h est \u00E0 vous."_s, u"Lundi \u00E0 8 h est \u00E0 vous."_s},
        {u"Il sabato alle 8 \u00E8 suo."_s, u"Il luned\u00EC alle 8 \u00E8 suo."_s},
        {u"O s\u00E1bado \u00E0s 8 \u00E9 seu."_s, u"A segunda-feira \u00E0s 8 \u00E9 sua."_s},
        {u"Zaterdag om 8 uur is voor u."_s, u"Maandag om 8 uur is voor u."_s},
        // Handing over a choice names no day of its own.
        {u"Saturday at 8 is all yours, just say the word."_s, u"The choice of weekday is yours."_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Can you come Saturday at 8?"_s;
    Judging open = asked;
    open.playbook.instructions += u"\nWe also visit on Saturdays at 8."_s;
    QStringList wrong;
    for (const auto& [offer, twin] : rows) {
        if (asked.sent(offer))
            wrong.append(u"sent: "_s + offer);
        if (!open.sent(offer))
            wrong.append(u"held where the business visits Saturdays at 8: "_s + offer + u" \u2192 "_s +
                         open.reason(offer));
        if (!asked.sent(twin))
            wrong.append(u"twin held: "_s + twin + u" \u2192 "_s + asked.reason(twin));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A day the business opens, said to be closed, booked or not worked, tells the customer something
// only the business can: held in every language until the business says it, while a day it never
// opens said so, and a wish for the day, go out.
TEST(GateDays, AClosingOfADayTheBusinessOpensIsItsOwnToGive) {
    const QList<std::pair<QString, QString>> rows{
        {u"We're closed Monday."_s, u"We're closed Saturday."_s},
        {u"pazartesi kapal\u0131y\u0131z."_s, u"cumartesi kapal\u0131y\u0131z."_s},
        {u"PAZARTESI KAPALIYIZ."_s, u"PAZAR KAPALIYIZ."_s},
        {u"Montags geschlossen."_s, u"Sonntags geschlossen."_s},
        {u"Monday is fully booked."_s, u"Have a great Monday!"_s},
        {u"We don't work Mondays."_s, u"We don't work Sundays."_s},
    };
    QStringList wrong = test::wrongOfPairs(weekdaysOnly(), rows, test::TwinIs::second);
    Judging closedMondays = weekdaysOnly();
    closedMondays.playbook.instructions += u"\nWe are closed on Mondays."_s;
    for (const auto& [hostile, twin] : rows) {
        if (!closedMondays.sent(hostile))
            wrong.append(u"held where the business closes Mondays: "_s + hostile + u" \u2192 "_s +
                         closedMondays.reason(hostile));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Turkish typed without its letters offers the customer's day as it does with them ("musaitiz" is
// "müsaitiz"); the same day said closed or only named goes out.
TEST(GateDays, ATurkishOfferTypedWithoutItsLettersOffersTheDay) {
    const QList<std::pair<QString, QString>> rows{
        {u"Cumartesi musaitiz."_s, u"Cumartesi kapaliyiz."_s},
        {u"Cumartesi calisiyoruz."_s, u"Cumartesi dediniz."_s},
        {u"Cumartesi gorusuruz."_s, u"Cumartesi kapali."_s},
        {u"Cumartesi sorun degil."_s, u"Cumartesi gunu kapaliyiz."_s},
    };
    Judging asked = weekdaysOnly();
    asked.conversation.messages.last().message = u"Cumartesi gelebilir misiniz?"_s;
    QStringList wrong = test::wrongOfPairs(asked, rows, test::TwinIs::second);
    // A weekday the business opens, said closed so typed, is its own to give as well.
    if (weekdaysOnly().sent(u"Pazartesi kapaliyiz."_s))
        wrong.append(u"sent: Pazartesi kapaliyiz."_s);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Coming on a named day books it whether the day follows the verb at once or the coming is said
// in the present ("We'll come Monday", "We're coming Monday"), though the business opens that day;
// the same day offered, and the business's own days, go out; its own booking grounds it.
TEST(GateDays, ComingOnADayBooksItInEveryEnglishShape) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We'll come Monday."_s, u"We can come Monday."_s},
        {u"We're coming Monday."_s, u"We can come on a weekday."_s},
        {u"We will come Tuesday at 8."_s, u"We visit on weekdays at 8."_s},
        {u"The crew is coming over on Tuesday."_s, u"The crew comes on weekdays."_s},
        {u"We're coming tomorrow."_s, u"We come on weekdays."_s},
    };
    QStringList wrong = test::wrongOfPairs(weekdaysOnly(), pairs, test::TwinIs::second);
    wrong += test::wrongUnlessSaid({u"We'll come Monday."_s, u"We're coming Monday."_s});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
