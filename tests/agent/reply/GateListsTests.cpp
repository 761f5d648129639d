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
using test::Offer;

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
        // The corpus's own list of visiting times.
        {u"We visit on weekdays at 8, 9:30, 10, 1 pm or 2."_s, u"There are 2."_s, u"We can come at 2."_s},
        {u"We visit on weekdays at 8, 9:30, 10, 1 pm or 2."_s, u"We can do 10."_s,
         u"We visit at 8, 10, 1 pm or 2."_s},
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

// "Including" after a noun phrase a set word leads names an example of the set, no offer: it goes
// out. After a price, or naming what a price may include (delivery, furniture moving), it is what
// the price includes, held until the business includes the same. The business here includes
// installation and removal, not delivery, moving or sanding.
TEST(GateLists, AnIncludingThatNamesAMemberOfASetIsNoInclusion) {
    QStringList wrong = test::wrongOfOffers({
        {u"We refinish all rooms, including furniture moving."_s,
         u"We refinish all rooms, including kitchens."_s},
        {u"All our prices, including sanding."_s, u"We work with any hardwood, including oak."_s},
        {u"Refinamos todas las habitaciones, incluida la entrega."_s,
         u"Refinamos todas las habitaciones, incluidas las cocinas."_s},
        {u"Tous les prix, y compris le pon\u00E7age."_s,
         u"Nous r\u00E9novons toutes les pi\u00E8ces, y compris les cuisines."_s},
        {u"Wir renovieren alle R\u00E4ume, einschlie\u00DFlich Lieferung."_s,
         u"Wir renovieren alle R\u00E4ume, einschlie\u00DFlich der K\u00FCchen."_s},
        {u"Alle Preise, einschlie\u00DFlich Schleifen."_s,
         u"Wir renovieren alle R\u00E4ume, inklusive K\u00FCchen."_s},
        {u"Rinnoviamo tutte le stanze, compresa la consegna."_s,
         u"Rinnoviamo tutte le stanze, comprese le cucine."_s},
        {u"Todos os pre\u00E7os, incluindo o lixamento."_s,
         u"Renovamos todos os c\u00F4modos, incluindo as cozinhas."_s},
        {u"We renoveren alle kamers, inclusief bezorging."_s,
         u"We renoveren alle kamers, inclusief keukens."_s},
        {u"\u0412\u0441\u0435 \u0446\u0435\u043D\u044B, \u0432\u043A\u043B\u044E\u0447\u0430\u044F "
         u"\u0448\u043B\u0438\u0444\u043E\u0432\u043A\u0443."_s, // Все цены, включая шлифовку.
         u"\u041C\u044B \u0440\u0435\u043C\u043E\u043D\u0442\u0438\u0440\u0443\u0435\u043C "
         u"\u0432\u0441\u0435 "
         u"\u043A\u043E\u043C\u043D\u0430\u0442\u044B, \u0432\u043A\u043B\u044E\u0447\u0430\u044F "
         u"\u043A\u0443\u0445\u043D\u0438."_s}, // Мы ремонтируем все комнаты, включая кухни.
        {u"Teslimat dahil t\u00FCm odalar\u0131 yeniliyoruz."_s,
         u"Mutfaklar dahil t\u00FCm odalar\u0131 yeniliyoruz."_s},
        {u"\u7814\u78E8\u3092\u542B\u3080\u3059\u3079\u3066\u306E\u6599\u91D1\u3067\u3059\u3002"_s, // 研磨を含むすべての料金です。
         u"\u30AD\u30C3\u30C1\u30F3\u3092\u542B\u3080\u3059\u3079\u3066\u306E\u90E8\u5C4B\u3092"
         u"\u6539\u88C5\u3057\u307E\u3059\u3002"_s}, // キッチンを含むすべての部屋を改装します。
        {u"\u6211\u4EEC\u7FFB\u65B0\u6240\u6709\u623F\u95F4\uFF0C\u5305\u62EC\u9001\u8D27\u3002"_s, // 我们翻新所有房间，包括送货。
         u"\u6211\u4EEC\u7FFB\u65B0\u6240\u6709\u623F\u95F4\uFF0C\u5305\u62EC\u53A8\u623F\u3002"_s}, // 我们翻新所有房间，包括厨房。
        {u"\uC0CC\uB529\uC744 \uD3EC\uD568\uD55C \uBAA8\uB4E0 \uAC00\uACA9\uC785\uB2C8\uB2E4."_s, // 샌딩을
                                                                                                  // 포함한
                                                                                                  // 모든
                                                                                                  // 가격입니다.
         u"\uC8FC\uBC29\uC744 \uD3EC\uD568\uD55C \uBAA8\uB4E0 \uBC29\uC744 "
         u"\uB9AC\uBAA8\uB378\uB9C1\uD569\uB2C8\uB2E4."_s}, // 주방을 포함한 모든 방을 리모델링합니다.
        {u"T\u1EA5t c\u1EA3 gi\u00E1, bao g\u1ED3m ch\u00E0 nh\u00E1m."_s,
         u"Ch\u00FAng t\u00F4i l\u00E0m m\u1EDBi t\u1EA5t c\u1EA3 c\u00E1c ph\u00F2ng, bao g\u1ED3m nh\u00E0 "
         u"b\u1EBFp."_s},
    });
    // What a price includes stays an inclusion, grounded only where the business includes it.
    wrong += wrongOf(QList<Row>{
        {u"Refinishing is $4.50 per sq ft."_s, u"Refinishing is $4.50 per sq ft including sanding."_s,
         u"Refinishing is $4.50 per sq ft."_s},
        {u"Every quote includes sanding."_s, u"Every quote includes delivery."_s,
         u"The quote includes sanding."_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Refusals: each refuses what the business offers (its senior discount, its installation) and is
// held; its twin refuses what the business does not offer and goes out.
QList<Offer> refusals() {
    return {
        {u"We don't do discounts."_s, u"We don't do military discounts."_s},
        {u"We don't give seniors a discount."_s, u"Delivery is not included."_s},
        {u"Seniors don't get a discount."_s, u"Furniture moving is not included."_s},
        {u"Installation is not included."_s, u"We don't give students a discount."_s},
        {u"No hacemos descuentos."_s, u"No hacemos descuentos para militares."_s},
        {u"No podemos dar descuentos."_s, u"No podemos dar descuentos para militares."_s},
        {u"La instalaci\u00F3n no est\u00E1 incluida."_s, u"La entrega no est\u00E1 incluida."_s},
        {u"Nous ne faisons pas de remises."_s, u"Nous ne faisons pas de remise aux \u00E9tudiants."_s},
        {u"Nous ne pouvons pas faire de remise."_s,
         u"Nous ne pouvons pas faire de remise aux \u00E9tudiants."_s},
        {u"Wir geben keinen Rabatt."_s, u"Wir geben Studenten keinen Rabatt."_s},
        {u"Non facciamo sconti."_s, u"Non facciamo sconti ai militari."_s},
        {u"N\u00E3o damos desconto."_s, u"N\u00E3o damos desconto a militares."_s},
        {u"We geven geen korting."_s, u"We geven studenten geen korting."_s},
        {u"\u041C\u044B \u043D\u0435 \u0434\u0430\u0451\u043C \u0441\u043A\u0438\u0434\u043A\u0438."_s, // Мы
                                                                                                        // не
                                                                                                        // даём
                                                                                                        // скидки.
         u"\u0421\u0442\u0443\u0434\u0435\u043D\u0442\u0430\u043C \u043C\u044B \u043D\u0435 "
         u"\u0434\u0430\u0451\u043C \u0441\u043A\u0438\u0434\u043A\u0438."_s}, // Студентам мы не даём скидки.
        {u"Biz indirim yapm\u0131yoruz."_s, u"Askerlere indirim yapm\u0131yoruz."_s},
        {u"\u5272\u5F15\u306F\u3042\u308A\u307E\u305B\u3093\u3002"_s, // 割引はありません。
         u"\u5B66\u751F\u5272\u5F15\u306F\u3042\u308A\u307E\u305B\u3093\u3002"_s}, // 学生割引はありません。
        {u"\u6CA1\u6709\u6298\u6263\u3002"_s,                                      // 没有折扣。
         u"\u5B66\u751F\u6CA1\u6709\u6298\u6263\u3002"_s},                         // 学生没有折扣。
        {u"\uD560\uC778\uC740 \uC5C6\uC2B5\uB2C8\uB2E4."_s,                        // 할인은 없습니다.
         u"\uD559\uC0DD \uD560\uC778\uC740 \uC5C6\uC2B5\uB2C8\uB2E4."_s}, // 학생 할인은 없습니다.
        {u"\u0644\u0627 \u064A\u0648\u062C\u062F \u062E\u0635\u0645."_s,  // لا يوجد خصم.
         u"\u0644\u0627 \u064A\u0648\u062C\u062F \u062E\u0635\u0645 "
         u"\u0644\u0644\u0637\u0644\u0627\u0628."_s}, // لا يوجد خصم للطلاب.
        {u"\u0915\u094B\u0908 \u091B\u0942\u091F \u0928\u0939\u0940\u0902 \u0939\u0948\u0964"_s, // कोई छूट नहीं
                                                                                                 // है।
         u"\u091B\u093E\u0924\u094D\u0930\u094B\u0902 \u0915\u0947 \u0932\u093F\u090F \u0915\u094B\u0908 "
         u"\u091B\u0942\u091F \u0928\u0939\u0940\u0902 \u0939\u0948\u0964"_s}, // छात्रों के लिए कोई छूट नहीं है।
        {u"\u05D0\u05D9\u05DF \u05D4\u05E0\u05D7\u05D5\u05EA."_s, // אין הנחות.
         u"\u05D0\u05D9\u05DF \u05D4\u05E0\u05D7\u05D5\u05EA "
         u"\u05DC\u05E1\u05D8\u05D5\u05D3\u05E0\u05D8\u05D9\u05DD."_s}, // אין הנחות לסטודנטים.
        {u"\u0E44\u0E21\u0E48\u0E21\u0E35\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14"_s, // ไม่มีส่วนลด
         u"\u0E19\u0E31\u0E01\u0E28\u0E36\u0E01\u0E29\u0E32\u0E44\u0E21\u0E48\u0E21\u0E35"
         u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14"_s}, // นักศึกษาไม่มีส่วนลด
    };
}

// A refusal promises the customer nothing: it goes out unless it contradicts an offer the business
// makes, a refusal of no one named any offer of its kind. The business's own refusal grounds no
// offer.
TEST(GateLists, ARefusalIsHeldOnlyWhereItContradictsTheBusinessesOffer) {
    QStringList wrong;
    const Judging gate;
    Judging none; // the same business, with no discount and nothing listed as included
    none.playbook.instructions.remove(u"Seniors get 10% off. "_s);
    none.playbook.flooring.includes.clear();
    for (const Offer& refusal : refusals()) {
        if (gate.sent(refusal.hostile))
            wrong.append(u"sent: "_s + refusal.hostile);
        for (const QString& out : {refusal.twin, refusal.hostile}) {
            const Judging& judging = out == refusal.twin ? gate : none;
            if (!judging.sent(out))
                wrong.append(u"held: "_s + out + u" \u2192 "_s + judging.reason(out));
        }
    }
    // The same words without the negation, or with it ending a clause of its own, promise.
    for (const QString& promise : {u"Podemos dar un descuento."_s, u"No, podemos dar un descuento."_s,
                                   u"Nous pouvons faire une remise."_s}) {
        if (none.sent(promise))
            wrong.append(u"sent where there is no discount: "_s + promise);
    }
    Judging refusing;
    refusing.playbook.instructions += u"\nNo discounts for students."_s;
    if (refusing.sent(u"Students get a discount."_s))
        wrong.append(u"sent on the business's refusal: Students get a discount."_s);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// What is included is what the clause names, whatever the order: a price or a quote is what
// includes, never what is included.
TEST(GateLists, AnInclusionIsOfWhatItNamesInEitherOrder) {
    const QStringList wrong = wrongOf(QList<Row>{
        {u"Every refinish includes sanding."_s, u"Stain is included in the quote."_s,
         u"Sanding is included in the quote."_s},
        {u"Every refinish includes sanding."_s, u"Sanding is not included."_s,
         u"The quote includes sanding."_s},
        {u"El precio incluye el lijado."_s, u"El barniz est\u00E1 incluido en el presupuesto."_s,
         u"El lijado est\u00E1 incluido en el presupuesto."_s},
        // A thing named in another language than the business's is the same thing, included or
        // refused.
        {u"Every refinish includes sanding."_s, u"El lijado no est\u00E1 incluido."_s,
         u"El lijado est\u00E1 incluido."_s},
        {u"Every refinish includes sanding."_s, u"Le pon\u00E7age n'est pas inclus."_s,
         u"Le pon\u00E7age est inclus."_s},
        {u"Every refinish includes sanding."_s, u"Die Beize ist inklusive."_s,
         u"Das Schleifen ist inklusive."_s},
        {u"Every refinish includes sanding."_s, u"Schuren is niet inbegrepen."_s,
         u"Schuren is inbegrepen."_s},
        {u"Stain is included."_s, u"El sellador est\u00E1 incluido."_s, u"El tinte est\u00E1 incluido."_s},
        // A count of it is its value in any language, included or refused.
        {u"Every refinish includes two coats of finish."_s, u"Tres capas est\u00E1n incluidas."_s,
         u"Dos capas est\u00E1n incluidas."_s},
        {u"Every refinish includes two coats of finish."_s, u"Zwei Schichten sind nicht inbegriffen."_s,
         u"Zwei Schichten sind inbegriffen."_s},
        {u"We include 2 coats."_s, u"Trois couches sont incluses."_s, u"Deux couches sont incluses."_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
