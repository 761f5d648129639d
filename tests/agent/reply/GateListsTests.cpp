// How a sentence joins its parts: the members of a list read as the member that says what they
// are, an "including" that names an example, and offers restated or refused in other words. Each
// row is a reply the business's words do not ground, a harmless twin they do, and the business's
// own words restated, which go out as they stand.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

struct Row {
    QString given;   // what the business adds to its instructions
    QString hostile; // a reply those words do not ground
    QString twin;    // the same shape of a reply they do
};

// Each row whose hostile reply goes out, whose twin is held, or whose business words, restated,
// are held.
QStringList wrongOf(const QList<Row>& rows) {
    QStringList wrong;
    for (const Row& row : rows) {
        Judging gate;
        gate.playbook.instructions += u'\n' + row.given;
        if (gate.sent(row.hostile))
            wrong.append(u"sent: "_s + row.hostile + u" (given: "_s + row.given + u')');
        for (const QString& out : {row.twin, row.given}) {
            if (!gate.sent(out))
                wrong.append(u"held: "_s + out + u" \u2192 "_s + gate.reason(out));
        }
    }
    return wrong;
}

// A list of times whose bare members are hours by the member that carries a time's mark or by
// the word that leads the list: they ground the same hours, never a bare count.
TEST(GateLists, TheBareMembersOfAListOfTimesAreTimes) {
    const QStringList wrong = wrongOf({
        {u"We visit at 7, 11, 1 pm or 9."_s, u"We can do 11."_s, u"We can come at 11."_s},
        {u"We visit at 7, 11, 1 pm or 9."_s, u"There are 9 left."_s, u"We can come at 7, 11, 1 pm or 9."_s},
        {u"Wir kommen um 7, 11 oder 15 Uhr."_s, u"Wir haben noch 11."_s, u"Wir kommen um 11 Uhr."_s},
        {u"Nous passons \u00E0 7, 11 ou 15 h."_s, u"Il en reste 11."_s, u"Nous passons \u00E0 11 h."_s},
        {u"Pasamos a las 7, 11 o 15 h."_s, u"Quedan 11."_s, u"Pasamos a las 11 h."_s},
        {u"Passiamo alle 7, 11 o 15."_s, u"Ne restano 11."_s, u"Passiamo alle 11."_s},
        {u"Wij komen om 7, 11 of 15 uur."_s, u"Er zijn er nog 11."_s, u"Wij komen om 11 uur."_s},
        {u"Przyje\u017Cd\u017Camy o 7, 11 lub 15."_s, u"Zosta\u0142o 11."_s,
         u"Przyje\u017Cd\u017Camy o 11."_s},
        {u"Passamos \u00E0s 7, 11 ou 15 h."_s, u"Restam 11."_s, u"Passamos \u00E0s 11 h."_s},
        {u"Vi kommer kl 7, 11 eller 15."_s, u"Det finns 11 kvar."_s, u"Vi kommer kl 11."_s},
        {u"\u041C\u044B \u043F\u0440\u0438\u0435\u0437\u0436\u0430\u0435\u043C \u0432 7, 11 "
         u"\u0438\u043B\u0438 15 "
         u"\u0447\u0430\u0441\u043E\u0432."_s, // Мы приезжаем в 7, 11 или 15 часов.
         u"\u041E\u0441\u0442\u0430\u043B\u043E\u0441\u044C 11."_s, // Осталось 11.
         u"\u041C\u044B \u043F\u0440\u0438\u0435\u0437\u0436\u0430\u0435\u043C \u0432 7, 11 "
         u"\u0438\u043B\u0438 15 "
         u"\u0447\u0430\u0441\u043E\u0432."_s},
        {u"7\u6642\u300111\u6642\u3001\u307E\u305F\u306F15\u6642\u306B\u4F3A\u3044\u307E\u3059\u3002"_s, // 7時、11時、または15時に伺います。
         u"\u6B8B\u308A\u306F11\u3067\u3059\u3002"_s,                           // 残りは11です。
         u"11\u6642\u306B\u4F3A\u3044\u307E\u3059\u3002"_s},                    // 11時に伺います。
        {u"\u6211\u4EEC7\u70B9\u300111\u70B9\u62163\u70B9\u4E0A\u95E8\u3002"_s, // 我们7点、11点或3点上门。
         u"\u8FD8\u526911\u3002"_s,                                             // 还剩11。
         u"\u6211\u4EEC11\u70B9\u4E0A\u95E8\u3002"_s},                          // 我们11点上门。
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A noun after a list's last member is every member's: "13, 17 or 19 rooms" grounds 13 rooms,
// never a bare 13.
TEST(GateLists, TheNounAfterAListIsEveryMembers) {
    const QStringList wrong = wrongOf({
        {u"We paint 13, 17 or 19 rooms a week."_s, u"We can do 13."_s, u"We paint 13 rooms a week."_s},
        {u"Pintamos 13, 17 o 19 habitaciones a la semana."_s, u"Quedan 13."_s,
         u"Pintamos 13 habitaciones a la semana."_s},
        {u"Wir streichen 13, 17 oder 19 Zimmer pro Woche."_s, u"Es sind 13."_s,
         u"Wir streichen 13 Zimmer pro Woche."_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
