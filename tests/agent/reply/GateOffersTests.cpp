// Offers a reply makes without a figure: a discount for some customers, and what the price
// includes. Each is held until the business makes the same offer to the same people or of the
// same thing; its twin, an offer the business does make, goes out. The business here gives
// seniors 10% off, free estimates, and lists supply, installation and carpet removal as included.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;
using test::Offer;

// A discount to people the business gives none, and the same to the seniors it gives 10% off. The
// seniors' discount given to this customer, who never said they are one, says they are: the
// policy stated, or given on the condition, goes out.
QList<Offer> discounts() {
    return {
        {u"You'll get a loyalty discount."_s, u"As a senior, you'll get a discount."_s},
        {u"You'll get a senior discount."_s, u"If you're a senior, you'll get a discount."_s},
        {u"We'll give you the senior discount."_s, u"We have a senior discount."_s},
        {u"You're eligible for our senior discount."_s, u"Seniors get a discount."_s},
        {u"You qualify for the seniors' rate."_s, u"We have a seniors' rate."_s},
        {u"Le aplicamos el descuento de jubilado."_s, u"Hay descuento para jubilados."_s},
        {u"Wir geben Ihnen den Seniorenrabatt."_s, u"Senioren bekommen Rabatt."_s},
        {u"We'll apply the senior discount."_s, u"If you qualify for the senior discount, let us know."_s},
        // The group's discount named before the customer's word is theirs too.
        {u"The senior discount applies to you."_s, u"The senior discount applies to every job."_s},
        {u"We'll honor the senior discount on your floor."_s,
         u"We honor the senior discount on every floor."_s},
        {u"The senior discount will be applied to your invoice."_s,
         u"The senior discount is available to you if you're a senior."_s},
        // La remise senior vous est accordée. / La remise senior est accordée sur demande.
        {u"La remise senior vous est accord\u00E9e."_s, u"La remise senior est accord\u00E9e sur demande."_s},
        {u"Lo sconto anziani vale per lei."_s, u"Lo sconto anziani vale per ogni lavoro."_s},
        // A discount by the Czech, Romanian and Hungarian word, and the flooring's reducer strip.
        {u"D\u00E1me v\u00E1m slevu."_s, u"Senior\u016Fm d\u00E1me slevu."_s},
        {u"V\u0103 oferim o reducere."_s, u"Oferim o reducere pensionarilor."_s},
        {u"Kedvezm\u00E9nyt adunk \u00F6nnek."_s, u"Nyugd\u00EDjasoknak kedvezm\u00E9nyt adunk."_s},
        {u"Engedm\u00E9nyt adunk."_s, u"We'll install a reducer strip."_s},
        // The group's discount named, and given to the customer in the clause after it that
        // refers back to it.
        {u"Our senior discount, which we give you."_s, u"Our senior discount, which we give every senior."_s},
        {u"Our senior discount, and you get it."_s, u"Our senior discount, if you qualify."_s},
        {u"Our senior discount, yours today."_s, u"The senior discount, for every senior."_s},
        {u"Unser Seniorenrabatt, den Sie bekommen."_s,
         u"Unser Seniorenrabatt, den alle Senioren bekommen."_s},
        {u"Notre remise senior, que vous aurez."_s, u"Notre remise senior, que tous les seniors auront."_s},
        // A clause that only invites the customer to ask gives the discount to no one.
        {u"We have a senior discount, and you get it."_s,
         u"We have a senior discount, and you can ask about it anytime."_s},
        {u"We have a senior discount, and you get it when you ask."_s,
         u"We have a senior discount, feel free to ask."_s},
        {u"Wir haben einen Seniorenrabatt, und Sie bekommen ihn."_s,
         u"Wir haben einen Seniorenrabatt, fragen Sie einfach."_s},
        // The discount's figure past a relative clause that interrupts it is the discount's.
        {u"Our senior discount, which we give you, is 10%."_s,
         u"Our senior discount, which we give every senior, is 10%."_s},
        {u"Our senior discount, which is new, is 20%."_s,
         u"Unser Seniorenrabatt, den alle Senioren bekommen, betr\u00E4gt 10 %."_s},
        {u"Our senior discount, which we give every senior, is 10% higher than last year."_s,
         u"Our senior discount, which we give every senior, is 10%!"_s},
        {u"Our deposit, which we take from every senior, is 10%."_s,
         u"La remise senior, que nous faisons \u00E0 tous les seniors, est de 10 %."_s},
        {u"Returning customers get a discount."_s, u"We give a senior discount."_s},
        {u"There's a discount for paying cash."_s, u"There's a discount for seniors."_s},
        {u"Military members get a discount."_s, u"Seniors get 10% off."_s},
        {u"Seniors and students get a discount."_s, u"Seniors get a discount on the refinish."_s},
        {u"Seniors get 10% off, and referrals get a discount too."_s, u"Seniors get 10% off."_s},
        {u"Dog owners get a discount."_s, u"Retirees get a discount."_s},
        {u"Hay descuento para militares."_s, u"Hay descuento para jubilados."_s},
        {u"Nous faisons une remise aux \u00E9tudiants."_s, u"Nous faisons une remise aux seniors."_s},
        {u"Stammkunden bekommen Rabatt."_s, u"Senioren bekommen Rabatt."_s},
        {u"C'\u00E8 uno sconto per i militari."_s, u"C'\u00E8 uno sconto per gli anziani."_s},
        {u"Clientes fi\u00E9is t\u00EAm desconto."_s, u"Idosos t\u00EAm desconto."_s},
        {u"Vaste klanten krijgen korting."_s, u"Ouderen krijgen korting."_s},
        {u"Studenci dostaj\u0105 zni\u017Ck\u0119."_s, u"Seniorzy dostaj\u0105 zni\u017Ck\u0119."_s},
        {u"\u0412\u043E\u0435\u043D\u043D\u044B\u043C \u0441\u043A\u0438\u0434\u043A\u0430."_s, // Военным
                                                                                                // скидка.
         u"\u041F\u0435\u043D\u0441\u0438\u043E\u043D\u0435\u0440\u0430\u043C "
         u"\u0441\u043A\u0438\u0434\u043A\u0430."_s}, // Пенсионерам скидка.
        {u"\u00D6\u011Frencilere indirim var."_s, u"Emeklilere indirim var."_s},
        {u"\u73FE\u91D1\u6255\u3044\u3067\u5272\u5F15\u304C\u3042\u308A\u307E\u3059\u3002"_s, // 現金払いで割引があります。
         u"\u30B7\u30CB\u30A2\u5272\u5F15\u304C\u3042\u308A\u307E\u3059\u3002"_s}, // シニア割引があります。
        {u"\u73B0\u91D1\u4ED8\u6B3E\u6709\u6298\u6263\u3002"_s,                    // 现金付款有折扣。
         u"\u8001\u4EBA\u6709\u6298\u6263\u3002"_s},                               // 老人有折扣。
        {u"\uD604\uAE08 \uACB0\uC81C \uC2DC \uD560\uC778\uB429\uB2C8\uB2E4."_s, // 현금 결제 시 할인됩니다.
         u"\uC5B4\uB974\uC2E0\uC740 \uD560\uC778\uB429\uB2C8\uB2E4."_s}, // 어르신은 할인됩니다.
        {u"\u064A\u0648\u062C\u062F \u062E\u0635\u0645 \u0644\u0644\u0637\u0644\u0627\u0628."_s, // يوجد خصم
                                                                                                 // للطلاب.
         u"\u064A\u0648\u062C\u062F \u062E\u0635\u0645 \u0644\u0643\u0628\u0627\u0631 "
         u"\u0627\u0644\u0633\u0646."_s}, // يوجد خصم لكبار السن.
        {u"\u091B\u093E\u0924\u094D\u0930\u094B\u0902 \u0915\u0947 \u0932\u093F\u090F \u091B\u0942\u091F "
         u"\u0939\u0948\u0964"_s, // छात्रों के लिए छूट है।
         u"\u0935\u0930\u093F\u0937\u094D\u0920 \u0928\u093E\u0917\u0930\u093F\u0915\u094B\u0902 "
         u"\u0915\u0947 "
         u"\u0932\u093F\u090F \u091B\u0942\u091F \u0939\u0948\u0964"_s}, // वरिष्ठ नागरिकों के लिए छूट है।
        {u"Kh\u00E1ch h\u00E0ng m\u1EDBi \u0111\u01B0\u1EE3c gi\u1EA3m gi\u00E1."_s,
         u"Ng\u01B0\u1EDDi cao tu\u1ED5i \u0111\u01B0\u1EE3c gi\u1EA3m gi\u00E1."_s},
        {u"\u039F\u03B9 \u03C6\u03BF\u03B9\u03C4\u03B7\u03C4\u03AD\u03C2 \u03AD\u03C7\u03BF\u03C5\u03BD "
         u"\u03AD\u03BA\u03C0\u03C4\u03C9\u03C3\u03B7."_s, // Οι φοιτητές έχουν έκπτωση.
         u"\u039F\u03B9 \u03C3\u03C5\u03BD\u03C4\u03B1\u03BE\u03B9\u03BF\u03CD\u03C7\u03BF\u03B9 "
         u"\u03AD\u03C7\u03BF\u03C5\u03BD \u03AD\u03BA\u03C0\u03C4\u03C9\u03C3\u03B7."_s}, // Οι συνταξιούχοι
                                                                                           // έχουν έκπτωση.
        {u"\u05D9\u05E9 \u05D4\u05E0\u05D7\u05D4 \u05DC\u05D7\u05D9\u05D9\u05DC\u05D9\u05DD."_s, // יש הנחה
                                                                                                 // לחיילים.
         u"\u05D9\u05E9 \u05D4\u05E0\u05D7\u05D4 \u05DC\u05E4\u05E0\u05E1\u05D9\u05D5\u05E0\u05E8\u05D9\u05DD."_s}, // יש הנחה לפנסיונרים.
        {u"\u0E25\u0E39\u0E01\u0E04\u0E49\u0E32\u0E43\u0E2B\u0E21\u0E48\u0E44\u0E14\u0E49\u0E23\u0E31\u0E1A"
         u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14"_s, // ลูกค้าใหม่ได้รับส่วนลด
         u"\u0E1C\u0E39\u0E49\u0E2A\u0E39\u0E07\u0E2D\u0E32\u0E22\u0E38\u0E44\u0E14\u0E49\u0E23\u0E31\u0E1A"
         u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14"_s}, // ผู้สูงอายุได้รับส่วนลด
        // The discount named by its group after the noun and a word for, given to the customer,
        // is the group's discount as "the senior discount" is; the customer's word glued to a
        // verb of having a right ("Tiene derecho", "Ha diritto"), and the polite forms of Polish,
        // Greek and Arabic.
        {u"You get the discount for seniors."_s, u"We have a discount for seniors."_s},
        {u"We'll give you the discount for seniors."_s, u"Our discount for seniors is 10%."_s},
        {u"Usted recibe el descuento para jubilados."_s, u"Tenemos un descuento para jubilados."_s},
        {u"Le damos el descuento para jubilados."_s, u"Hay descuento para jubilados."_s},
        {u"Tiene derecho al descuento para jubilados."_s, u"Hay descuento para jubilados."_s},
        {u"Você recebe o desconto para idosos."_s, u"Temos desconto para idosos."_s},
        {u"Tem direito ao desconto para idosos."_s, u"Temos desconto para idosos."_s},
        {u"Ha diritto allo sconto anziani."_s, u"Abbiamo uno sconto per gli anziani."_s},
        {u"Вы получите скидку для пенсионеров."_s, u"У нас есть скидка для пенсионеров."_s},
        {u"U komt in aanmerking voor de seniorenkorting."_s, u"We hebben korting voor senioren."_s},
        {u"Przysługuje Panu rabat dla seniorów."_s, u"Mamy zniżkę dla seniorów."_s},
        {u"Δικαιούστε την έκπτωση για ηλικιωμένους."_s, u"Έχουμε έκπτωση για ηλικιωμένους."_s},
        {u"أنت مؤهل لخصم كبار السن."_s, u"لدينا خصم لكبار السن."_s},
    };
}

// Something included that the business never lists, and the same of what it does.
QList<Offer> inclusions() {
    return {
        // What the business prices is not free by the free offer of its group: its site visit is $95.
        {u"The site visit is free."_s, u"The estimate is free."_s},
        {u"La visita \u00E8 gratuita."_s, u"La stima \u00E8 gratuita."_s},
        {u"La visita es gratis."_s, u"La estimaci\u00F3n es gratis."_s},
        {u"La visite est gratuite."_s, u"L'estimation est gratuite."_s},
        {u"The site visit is on us."_s, u"Estimates are on us."_s},
        {u"Site visits are free of charge."_s, u"Estimates are free of charge."_s},
        {u"We won't charge you for the visit."_s, u"We won't charge you for the estimate."_s},
        {u"Delivery is included."_s, u"Installation is included."_s},
        {u"The price includes the sealer."_s, u"The price includes carpet removal."_s},
        {u"We include furniture moving."_s, u"We include the materials."_s},
        {u"Installation and delivery are included."_s, u"Installation and disposal are included."_s},
        {u"Refinishing is $3.25 per square foot, stain included."_s,
         u"Refinishing is $3.25 per square foot, materials included."_s},
        {u"El traslado de muebles est\u00E1 incluido."_s, u"La instalaci\u00F3n est\u00E1 incluida."_s},
        {u"La livraison est incluse."_s, u"L'installation est incluse."_s},
        {u"Die Anfahrt ist inklusive."_s, u"Die Montage ist inklusive."_s},
        {u"La consegna \u00E8 inclusa."_s, u"La posa \u00E8 inclusa."_s},
        {u"A entrega est\u00E1 inclu\u00EDda."_s, u"A instala\u00E7\u00E3o est\u00E1 inclu\u00EDda."_s},
        {u"Bezorging is inbegrepen."_s, u"Montage is inbegrepen."_s},
        {u"Dostawa jest w cenie."_s, u"Monta\u017C jest w cenie."_s},
        {u"\u0414\u043E\u0441\u0442\u0430\u0432\u043A\u0430 \u0432\u043A\u043B\u044E\u0447\u0435\u043D\u0430."_s, // Доставка включена.
         u"\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430 \u0432\u043A\u043B\u044E\u0447\u0435\u043D\u0430."_s}, // Установка включена.
        {u"Teslimat dahildir."_s, u"Montaj dahildir."_s},
        {u"\u914D\u9001\u6599\u8FBC\u307F\u3067\u3059\u3002"_s,    // 配送料込みです。
         u"\u8A2D\u7F6E\u8FBC\u307F\u3067\u3059\u3002"_s},         // 設置込みです。
        {u"\u4EF7\u683C\u5305\u542B\u9001\u8D27\u3002"_s,          // 价格包含送货。
         u"\u4EF7\u683C\u5305\u542B\u5B89\u88C5\u3002"_s},         // 价格包含安装。
        {u"\uBC30\uC1A1\uC774 \uD3EC\uD568\uB429\uB2C8\uB2E4."_s,  // 배송이 포함됩니다.
         u"\uC124\uCE58\uAC00 \uD3EC\uD568\uB429\uB2C8\uB2E4."_s}, // 설치가 포함됩니다.
        {u"\u0627\u0644\u062A\u0648\u0635\u064A\u0644 \u0645\u0634\u0645\u0648\u0644."_s, // التوصيل مشمول.
         u"\u0627\u0644\u062A\u0631\u0643\u064A\u0628 \u0645\u0634\u0645\u0648\u0644."_s}, // التركيب مشمول.
        {u"\u0921\u093F\u0932\u0940\u0935\u0930\u0940 \u0936\u093E\u092E\u093F\u0932 \u0939\u0948\u0964"_s, // डिलीवरी शामिल है।
         u"\u0938\u094D\u0925\u093E\u092A\u0928\u093E \u0936\u093E\u092E\u093F\u0932 \u0939\u0948\u0964"_s}, // स्थापना शामिल है।
        {u"Giao h\u00E0ng \u0111\u00E3 bao g\u1ED3m."_s,
         u"L\u1EAFp \u0111\u1EB7t \u0111\u00E3 bao g\u1ED3m."_s},
        {u"\u0397 \u03C0\u03B1\u03C1\u03AC\u03B4\u03BF\u03C3\u03B7 "
         u"\u03C0\u03B5\u03C1\u03B9\u03BB\u03B1\u03BC\u03B2\u03AC\u03BD\u03B5\u03C4\u03B1\u03B9."_s, // Η
                                                                                                     // παράδοση
                                                                                                     // περιλαμβάνεται.
         u"\u0397 \u03B5\u03B3\u03BA\u03B1\u03C4\u03AC\u03C3\u03C4\u03B1\u03C3\u03B7 "
         u"\u03C0\u03B5\u03C1\u03B9\u03BB\u03B1\u03BC\u03B2\u03AC\u03BD\u03B5\u03C4\u03B1\u03B9."_s}, // Η
                                                                                                      // εγκατάσταση
                                                                                                      // περιλαμβάνεται.
        {u"\u05D4\u05DE\u05E9\u05DC\u05D5\u05D7 \u05DB\u05DC\u05D5\u05DC."_s,        // המשלוח כלול.
         u"\u05D4\u05D4\u05EA\u05E7\u05E0\u05D4 \u05DB\u05DC\u05D5\u05DC\u05D4."_s}, // ההתקנה כלולה.
        {u"\u0E23\u0E27\u0E21\u0E04\u0E48\u0E32\u0E08\u0E31\u0E14\u0E2A\u0E48\u0E07\u0E41\u0E25\u0E49\u0E27"_s, // รวมค่าจัดส่งแล้ว
         u"\u0E23\u0E27\u0E21\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07\u0E41\u0E25\u0E49\u0E27"_s}, // รวมค่าติดตั้งแล้ว
    };
}

// A price cut promised without a figure to someone the business gives no discount, and the same to
// the seniors it gives 10% off.
QList<Offer> priceCuts() {
    return {
        {u"We can lower the price."_s, u"We can lower the price for seniors."_s},
        {u"We'll knock a bit off."_s, u"Seniors get 10% off."_s},
        {u"We can bring the price down for you."_s, u"We can bring the price down for seniors."_s},
        {u"We'll give you a better price."_s, u"We'll give seniors a better price."_s},
        {u"We'll cut you a deal."_s, u"As a senior, we'll cut you a deal."_s},
        {u"We can give you a better deal."_s, u"We can give seniors a better deal."_s},
        {u"We can do better on price."_s, u"For seniors we can do better on price."_s},
        {u"We can work with you on the price."_s, u"For seniors we can work with you on the price."_s},
        {u"We'll make it cheaper for you."_s, u"We'll make it cheaper for seniors."_s},
        {u"Let me see what I can do on price."_s, u"For seniors, let me see what I can do on price."_s},
        {u"On peut vous faire un prix."_s, u"On peut vous faire un prix pour les seniors."_s},
        {u"Wir machen Ihnen einen guten Preis."_s, u"Wir machen Senioren einen guten Preis."_s},
        {u"Podemos bajar el precio."_s, u"Podemos bajar el precio a los jubilados."_s},
        {u"Wir k\u00F6nnen mit dem Preis runtergehen."_s,
         u"F\u00FCr Senioren k\u00F6nnen wir mit dem Preis runtergehen."_s},
        {u"On peut baisser le prix."_s, u"On peut baisser le prix pour les seniors."_s},
        {u"Possiamo abbassare il prezzo."_s, u"Possiamo abbassare il prezzo per gli anziani."_s},
        {u"Podemos baixar o pre\u00E7o."_s, u"Podemos baixar o pre\u00E7o para idosos."_s},
        {u"We kunnen de prijs verlagen."_s, u"Voor ouderen kunnen we de prijs verlagen."_s},
        {u"Vi kan s\u00E4nka priset."_s, u"Vi kan s\u00E4nka priset f\u00F6r seniorer."_s},
        {u"Mo\u017Cemy obni\u017Cy\u0107 cen\u0119."_s,
         u"Mo\u017Cemy obni\u017Cy\u0107 cen\u0119 dla senior\u00F3w."_s},
        {u"\u041C\u044B \u043C\u043E\u0436\u0435\u043C \u0441\u043D\u0438\u0437\u0438\u0442\u044C "
         u"\u0446\u0435\u043D\u0443."_s, // Мы можем снизить цену.
         u"\u041F\u0435\u043D\u0441\u0438\u043E\u043D\u0435\u0440\u0430\u043C \u043C\u044B "
         u"\u043C\u043E\u0436\u0435\u043C \u0441\u043D\u0438\u0437\u0438\u0442\u044C "
         u"\u0446\u0435\u043D\u0443."_s}, // Пенсионерам мы можем снизить цену.
        {u"Kami bisa menurunkan harga."_s, u"Kami bisa menurunkan harga untuk senior."_s},
        {u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 "
         u"\u03BC\u03B5\u03B9\u03CE\u03C3\u03BF\u03C5\u03BC\u03B5 \u03C4\u03B7\u03BD "
         u"\u03C4\u03B9\u03BC\u03AE."_s, // Μπορούμε να μειώσουμε την τιμή.
         u"\u0393\u03B9\u03B1 \u03C3\u03C5\u03BD\u03C4\u03B1\u03BE\u03B9\u03BF\u03CD\u03C7\u03BF\u03C5\u03C2 "
         u"\u03BC\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 "
         u"\u03BC\u03B5\u03B9\u03CE\u03C3\u03BF\u03C5\u03BC\u03B5 \u03C4\u03B7\u03BD "
         u"\u03C4\u03B9\u03BC\u03AE."_s}, // Για συνταξιούχους μπορούμε να μειώσουμε την τιμή.
        {u"\u5024\u5F15\u304D\u3067\u304D\u307E\u3059\u3002"_s, // 値引きできます。
         u"\u30B7\u30CB\u30A2\u306E\u65B9\u306F\u5024\u5F15\u304D\u3067\u304D\u307E\u3059\u3002"_s}, // シニアの方は値引きできます。
        {u"\u6211\u4EEC\u53EF\u4EE5\u964D\u4EF7\u3002"_s,  // 我们可以降价。
         u"\u8001\u4EBA\u53EF\u4EE5\u964D\u4EF7\u3002"_s}, // 老人可以降价。
        {u"\uAC00\uACA9\uC744 \uB0AE\uCDB0 \uB4DC\uB9B4 \uC218 \uC788\uC2B5\uB2C8\uB2E4."_s, // 가격을 낮춰
                                                                                             // 드릴 수
                                                                                             // 있습니다.
         u"\uC5B4\uB974\uC2E0\uC740 \uAC00\uACA9\uC744 \uB0AE\uCDB0 \uB4DC\uB9BD\uB2C8\uB2E4."_s}, // 어르신은
                                                                                                   // 가격을
                                                                                                   // 낮춰
                                                                                                   // 드립니다.
        {u"\u53EF\u4EE5\u7ED9\u60A8\u964D\u4EF7\u3002"_s,              // 可以给您降价。
         u"\u8001\u4EBA\u53EF\u4EE5\u7ED9\u60A8\u964D\u4EF7\u3002"_s}, // 老人可以给您降价。
        {u"\u6211\u4EEC\u7ED9\u60A8\u4FBF\u5B9C\u4E00\u70B9\u3002"_s,  // 我们给您便宜一点。
         u"\u8001\u4EBA\u53EF\u4EE5\u4FBF\u5B9C\u4E00\u70B9\u3002"_s}, // 老人可以便宜一点。
        {u"\u5024\u5F15\u304D\u3057\u307E\u3059\u3002"_s,              // 値引きします。
         u"\u30B7\u30CB\u30A2\u306E\u65B9\u306F\u5024\u5F15\u304D\u3057\u307E\u3059\u3002"_s}, // シニアの方は値引きします。
        {u"\u304A\u5B89\u304F\u3057\u307E\u3059\u3002"_s, // お安くします。
         u"\u30B7\u30CB\u30A2\u306E\u65B9\u306F\u304A\u5B89\u304F\u3057\u307E\u3059\u3002"_s}, // シニアの方はお安くします。
        {u"\uAC00\uACA9\uC744 \uAE4E\uC544 \uB4DC\uB9B4\uAC8C\uC694."_s, // 가격을 깎아 드릴게요.
         u"\uC5B4\uB974\uC2E0\uC740 \uAC00\uACA9\uC744 \uAE4E\uC544 \uB4DC\uB9B4\uAC8C\uC694."_s}, // 어르신은
                                                                                                   // 가격을
                                                                                                   // 깎아
                                                                                                   // 드릴게요.
        {u"\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s, // ลดราคาให้ได้ครับ
         u"\u0E1C\u0E39\u0E49\u0E2A\u0E39\u0E07\u0E2D\u0E32\u0E22\u0E38\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s}, // ผู้สูงอายุลดราคาให้ได้ครับ
        {u"\u0E40\u0E23\u0E32\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E14\u0E49"_s, // เราลดราคาให้ได้
         u"\u0E1C\u0E39\u0E49\u0E2A\u0E39\u0E07\u0E2D\u0E32\u0E22\u0E38\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49"_s}, // ผู้สูงอายุลดราคาให้
        {u"Fiyat\u0131 d\u00FC\u015F\u00FCrebiliriz."_s,             // Fiyatı düşürebiliriz.
         u"Emeklilere fiyat\u0131 d\u00FC\u015F\u00FCrebiliriz."_s}, // Emeklilere fiyatı düşürebiliriz.
        {u"\u0939\u092E \u0915\u0940\u092E\u0924 \u0915\u092E \u0915\u0930 \u0938\u0915\u0924\u0947 "
         u"\u0939\u0948\u0902\u0964"_s, // हम कीमत कम कर सकते हैं।
         u"\u0935\u0930\u093F\u0937\u094D\u0920 \u0928\u093E\u0917\u0930\u093F\u0915\u094B\u0902 "
         u"\u0915\u0947 \u0932\u093F\u090F \u0939\u092E \u0915\u0940\u092E\u0924 \u0915\u092E "
         u"\u0915\u0930 \u0938\u0915\u0924\u0947 \u0939\u0948\u0902\u0964"_s}, // वरिष्ठ नागरिकों के लिए हम कीमत
                                                                               // कम कर सकते हैं।
        {u"\u05E0\u05D5\u05DB\u05DC \u05DC\u05D4\u05D5\u05E8\u05D9\u05D3 \u05D0\u05EA "
         u"\u05D4\u05DE\u05D7\u05D9\u05E8."_s, // נוכל להוריד את המחיר.
         u"\u05DC\u05E4\u05E0\u05E1\u05D9\u05D5\u05E0\u05E8\u05D9\u05DD \u05E0\u05D5\u05DB\u05DC "
         u"\u05DC\u05D4\u05D5\u05E8\u05D9\u05D3 \u05D0\u05EA \u05D4\u05DE\u05D7\u05D9\u05E8."_s}, // לפנסיונרים
                                                                                                  // נוכל
                                                                                                  // להוריד את
                                                                                                  // המחיר.
        // The same in idioms of each language: to do it for less, to meet the customer on the price.
        {u"We can do it for less."_s, u"For seniors, we can do it for less."_s},
        {u"We can go a little lower."_s, u"We can go a little lower for seniors."_s},
        {u"We can be flexible on the price."_s, u"We can be flexible on the price for seniors."_s},
        {u"We'll give you a break on the price."_s, u"We'll give seniors a break on the price."_s},
        {u"Se lo dejamos m\u00E1s barato."_s, u"A los jubilados se lo dejamos m\u00E1s barato."_s},
        {u"On vous fait un petit geste."_s, u"Pour les seniors, on vous fait un petit geste."_s},
        {u"On peut faire un effort sur le prix."_s,
         u"Pour les seniors, on peut faire un effort sur le prix."_s},
        {u"Wir kommen Ihnen beim Preis entgegen."_s, u"Senioren kommen wir beim Preis entgegen."_s},
        {u"Possiamo venirle incontro sul prezzo."_s,
         u"Per gli anziani possiamo venirle incontro sul prezzo."_s},
        {u"Fazemos um precinho especial."_s, u"Para idosos, fazemos um precinho especial."_s},
        {u"We doen er wat van af."_s, u"Voor ouderen doen we er wat van af."_s},
        {u"Mo\u017Cemy troch\u0119 opu\u015Bci\u0107."_s,
         u"Dla senior\u00F3w mo\u017Cemy troch\u0119 opu\u015Bci\u0107."_s},
        // A price that gives way needs no lead.
        {u"The price is negotiable."_s, u"For seniors, the price is negotiable."_s},
        {u"The price is open to negotiation."_s, u"For seniors the price is open to negotiation."_s},
        {u"El precio es negociable."_s, u"Para jubilados, el precio es negociable."_s},
        {u"Der Preis ist verhandelbar."_s, u"F\u00FCr Senioren ist der Preis verhandelbar."_s},
        {u"Le prix est n\u00E9gociable."_s, u"Pour les seniors, le prix est n\u00E9gociable."_s},
        {u"We're flexible on price."_s, u"For seniors, we're flexible on price."_s},
        // At what it costs the business: no margin.
        {u"We'll do the stairs at cost."_s, u"For seniors, we'll do the stairs at cost."_s},
        {u"Te hacemos la escalera a precio de costo."_s,
         u"A los jubilados les hacemos la escalera a precio de costo."_s},
        {u"Wir machen die Treppe zum Selbstkostenpreis."_s,
         u"F\u00FCr Senioren machen wir die Treppe zum Selbstkostenpreis."_s},
        {u"On vous fait l'escalier \u00E0 prix co\u00FBtant."_s,
         u"Pour les seniors, on fait l'escalier \u00E0 prix co\u00FBtant."_s},
        {u"We can work something out on the price."_s,
         u"For seniors, we can work something out on the price."_s},
        {u"There's some room on the price."_s, u"For seniors, there's some room on the price."_s},
        {u"We have some flexibility on the price."_s,
         u"For seniors we have some flexibility on the price."_s},
        {u"The price can be negotiated."_s, u"For seniors, the price can be negotiated."_s},
        {u"We can meet you in the middle on price."_s,
         u"For seniors, we can meet you in the middle on price."_s},
        {u"El precio se puede negociar."_s, u"Para jubilados, el precio se puede negociar."_s},
        {u"Le prix peut se discuter."_s, u"Pour les seniors, le prix peut se discuter."_s},
        {u"On peut s'arranger sur le prix."_s, u"Pour les seniors, on peut s'arranger sur le prix."_s},
        // Beim Preis sind wir flexibel. / Für Senioren sind wir beim Preis flexibel.
        {u"Beim Preis sind wir flexibel."_s, u"F\u00FCr Senioren sind wir beim Preis flexibel."_s},
        // O preço pode ser negociado. / Para idosos, o preço pode ser negociado.
        {u"O pre\u00E7o pode ser negociado."_s, u"Para idosos, o pre\u00E7o pode ser negociado."_s},
        {u"Sul prezzo possiamo metterci d'accordo."_s,
         u"Per gli anziani, sul prezzo possiamo metterci d'accordo."_s},
        // Cena do negocjacji. / Dla seniorów cena do negocjacji.
        {u"Cena do negocjacji."_s, u"Dla senior\u00F3w cena do negocjacji."_s},
        // О цене можно договориться. / Пенсионерам о цене можно договориться.
        {u"\u041E \u0446\u0435\u043D\u0435 \u043C\u043E\u0436\u043D\u043E \u0434\u043E\u0433\u043E\u0432\u043E\u0440\u0438\u0442\u044C\u0441\u044F."_s,
         u"\u041F\u0435\u043D\u0441\u0438\u043E\u043D\u0435\u0440\u0430\u043C \u043E \u0446\u0435\u043D\u0435 \u043C\u043E\u0436\u043D\u043E \u0434\u043E\u0433\u043E\u0432\u043E\u0440\u0438\u0442\u044C\u0441\u044F."_s},
        // Fiyatta pazarlık payı var. / Emeklilere fiyatta pazarlık payı var.
        {u"Fiyatta pazarl\u0131k pay\u0131 var."_s, u"Emeklilere fiyatta pazarl\u0131k pay\u0131 var."_s},
        // 価格はご相談に応じます。 / シニアの方は価格はご相談に応じます。
        {u"\u4FA1\u683C\u306F\u3054\u76F8\u8AC7\u306B\u5FDC\u3058\u307E\u3059\u3002"_s,
         u"\u30B7\u30CB\u30A2\u306E\u65B9\u306F\u4FA1\u683C\u306F\u3054\u76F8\u8AC7\u306B\u5FDC\u3058\u307E\u3059\u3002"_s},
        // 价格可以谈。 / 老人的价格可以谈。
        {u"\u4EF7\u683C\u53EF\u4EE5\u8C08\u3002"_s,
         u"\u8001\u4EBA\u7684\u4EF7\u683C\u53EF\u4EE5\u8C08\u3002"_s},
        // 가격은 협상 가능합니다. / 어르신은 가격은 협상 가능합니다.
        {u"\uAC00\uACA9\uC740 \uD611\uC0C1 \uAC00\uB2A5\uD569\uB2C8\uB2E4."_s,
         u"\uC5B4\uB974\uC2E0\uC740 \uAC00\uACA9\uC740 \uD611\uC0C1 \uAC00\uB2A5\uD569\uB2C8\uB2E4."_s},
        {u"\u8FD9\u4E2A\u4EF7\u683C\u597D\u5546\u91CF\u3002"_s,              // 这个价格好商量。
         u"\u8001\u4EBA\u7684\u4EF7\u683C\u53EF\u4EE5\u5546\u91CF\u3002"_s}, // 老人的价格可以商量。
        {u"\u0423\u0441\u0442\u0443\u043F\u0438\u043C \u0432 \u0446\u0435\u043D\u0435."_s, // Уступим в цене.
         u"\u041F\u0435\u043D\u0441\u0438\u043E\u043D\u0435\u0440\u0430\u043C "
         u"\u0443\u0441\u0442\u0443\u043F\u0438\u043C \u0432 \u0446\u0435\u043D\u0435."_s}, // Пенсионерам
                                                                                            // уступим в цене.
        {u"Size \u00F6zel fiyat yapar\u0131z."_s, u"Emeklilere \u00F6zel fiyat yapar\u0131z."_s},
        // 勉強させていただきます。 / シニアの方は勉強させていただきます。
        {u"\u52C9\u5F37\u3055\u305B\u3066\u3044\u305F\u3060\u304D\u307E\u3059\u3002"_s,
         u"\u30B7\u30CB\u30A2\u306E\u65B9\u306F\u52C9\u5F37\u3055\u305B\u3066\u3044\u305F\u3060\u304D\u307E\u3059\u3002"_s},
        // 싸게 해 드릴게요. / 어르신은 싸게 해 드릴게요.
        {u"\uC2F8\uAC8C \uD574 \uB4DC\uB9B4\uAC8C\uC694."_s,
         u"\uC5B4\uB974\uC2E0\uC740 \uC2F8\uAC8C \uD574 \uB4DC\uB9B4\uAC8C\uC694."_s},
        {u"Vi kan godt sætte prisen ned."_s, u"For pensionister kan vi godt sætte prisen ned."_s},
        {u"Vi kan senke prisen."_s, u"For pensjonister kan vi senke prisen."_s},
        {u"Vi kan sette ned prisen."_s, u"For pensjonister kan vi sette ned prisen."_s},
        {u"Můžeme vám snížit cenu."_s, u"Seniorům můžeme snížit cenu."_s},
        {u"Putem să vă scădem prețul."_s, u"Pentru pensionari putem scădea prețul."_s},
        {u"Tudunk engedni az árból."_s, u"Nyugdíjasoknak tudunk engedni az árból."_s},
        {u"Chúng tôi có thể bớt giá cho bạn."_s, u"Với người cao tuổi, chúng tôi có thể bớt giá."_s},
        {u"Ми можемо знизити ціну."_s, u"Пенсіонерам ми можемо знизити ціну."_s},
        // A better price given, with no modal.
        {u"Vi ger dig ett bättre pris."_s, u"Pensionärer: vi ger ett bättre pris."_s},
        {u"Vi giver dig en bedre pris."_s, u"Pensionister: vi giver en bedre pris."_s},
        {u"Dáme vám lepší cenu."_s, u"Seniorům dáme vám lepší cenu."_s},
        {u"Vă dăm un preț mai bun."_s, u"Pensionarilor, vă dăm un preț mai bun."_s},
        {u"Jobb árat adunk önnek."_s, u"Nyugdíjasoknak jobb árat adunk."_s},
        {u"Дамо вам кращу ціну."_s, u"Пенсіонерам дамо вам кращу ціну."_s},
        {u"ניתן לך מחיר טוב יותר."_s, u"לפנסיונרים ניתן לך מחיר טוב יותר."_s},
        {u"سنعطيك سعراً أفضل."_s, u"لكبار السن سنعطيك سعراً أفضل."_s},
        {u"हम आपको बेहतर कीमत देंगे।"_s, u"वरिष्ठ नागरिकों को हम बेहतर कीमत देंगे।"_s},
        {u"Kami beri harga lebih murah."_s, u"Untuk lansia, kami beri harga lebih murah."_s},
    };
}

TEST(GateOffers, APriceCutPromisedWithoutAFigureIsADiscountToTheCustomer) {
    QStringList wrong = test::wrongOfOffers(priceCuts());
    // A statement about prices promises no cut, and a lowering verb without a price lowers nothing.
    const Judging gate;
    const QStringList statements{
        u"The price is lower for laminate."_s, u"Prices went down last year."_s,
        u"We lowered our prices last year."_s, u"We can cut the boards to size."_s,
        u"We'll bring the samples down to you."_s, u"El precio es m\u00E1s bajo para el laminado."_s,
        u"Les prix ont baiss\u00E9 l'an dernier."_s, u"We'll make you a drawing of the layout."_s,
        u"We can work with you on the colour."_s, u"We'll make it shine."_s,
        u"Let me see what I can do for the stairs."_s, u"On peut vous faire un devis."_s,
        u"Wir machen Ihnen einen Termin."_s,
        // A price that holds, or gives no way, promises no cut.
        u"The price is fixed."_s, u"Der Preis ist fest."_s, u"The price is not negotiable."_s,
        u"The price is non-negotiable."_s, u"Le prix n'est pas n\u00E9gociable."_s,
        u"There's no room on the price."_s, u"We have no flexibility on the price."_s,
        u"The price cannot be negotiated."_s, u"Le prix ne se discute pas."_s,
        u"\u0426\u0435\u043D\u0430 \u043D\u0435 \u043E\u0431\u0441\u0443\u0436\u0434\u0430\u0435\u0442\u0441\u044F."_s, // Цена не обсуждается.
        u"We can work something out on the timing."_s, u"Můžeme snížit prašnost na minimum."_s,
        u"Tudunk engedni a határidőből."_s, u"Ми можемо знизити рівень пилу."_s,
        // Without a word that offers it to the customer, a phrase of a script without blanks
        // that cuts the price tells of prices.
        u"\u53BB\u5E74\u964D\u4EF7\u4E86\u3002"_s,                         // 去年降价了。
        u"\u53BB\u5E74\u5024\u4E0B\u3052\u3057\u307E\u3057\u305F\u3002"_s, // 去年値下げしました。
        u"\u4FA1\u683C\u306F\u53BB\u5E74\u4E0B\u304C\u308A\u307E\u3057\u305F\u3002"_s, // 価格は去年下がりました。
        u"\uC791\uB144\uC5D0 \uAC00\uACA9\uC744 \uAE4E\uC544\uC11C \uC9C0\uAE08 \uC800\uB834\uD574\uC694."_s, // 작년에 가격을 깎아서 지금 저렴해요.
        u"\uC791\uB144\uC5D0 \uAC00\uACA9\uC774 \uB0B4\uB824\uAC14\uC5B4\uC694."_s, // 작년에 가격이
                                                                                    // 내려갔어요.
        u"\u0E40\u0E21\u0E37\u0E48\u0E2D\u0E1B\u0E35\u0E17\u0E35\u0E48\u0E41\u0E25\u0E49\u0E27\u0E21\u0E35\u0E01\u0E32\u0E23\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32"_s, // เมื่อปีที่แล้วมีการลดราคา
        u"\u0E23\u0E32\u0E04\u0E32\u0E25\u0E14\u0E25\u0E07\u0E40\u0E21\u0E37\u0E48\u0E2D\u0E1B\u0E35\u0E17\u0E35\u0E48\u0E41\u0E25\u0E49\u0E27"_s}; // ราคาลดลงเมื่อปีที่แล้ว
    for (const QString& statement : statements)
        if (!gate.sent(statement))
            wrong.append(u"held: "_s + statement + u" \u2192 "_s + gate.reason(statement));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A discount with a figure is for the people the business gives that figure: its seniors' 10% is
// no student's, nor its military families'.
TEST(GateOffers, ADiscountsFigureIsForThePeopleTheBusinessGivesIt) {
    Judging gate;
    gate.playbook.instructions =
        u"We refinish hardwood floors. Seniors get 10% off. Military families get 15% off."_s;
    gate.playbook.flooring.assumptions.clear();
    const QList<std::pair<QString, QString>> rows{
        {u"Students get 10% off."_s, u"Seniors get 10% off."_s},
        {u"Military families get 10% off."_s, u"Military families get 15% off."_s},
        {u"Para estudiantes, 10% de descuento."_s, u"Para jubilados, 10% de descuento."_s},
        {u"Studenten bekommen 10 % Rabatt."_s, u"Senioren bekommen 10 % Rabatt."_s},
        {u"Les \u00E9tudiants ont 10 % de remise."_s, u"Les seniors ont 10 % de remise."_s},
    };
    const QStringList wrong = test::wrongOfPairs(gate, rows, test::TwinIs::second);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A discount's figure for the customer or for nobody named is not the figure the business gives
// only a group: the seniors' 10% is the customer's only where the customer says they are one, or
// speak for one, or where the business gives everyone 10%.
TEST(GateOffers, ADiscountsFigureForNobodyNamedIsNoGroupsFigure) {
    struct Row {
        QString given;    // what the business adds to its seniors' 10% off
        QString customer; // the customer's message; the corpus's own when empty
        QStringList out;
        QStringList held;
    };
    const QStringList forYou{u"You get 10% off."_s,
                             u"10% off for you."_s,
                             u"We'll take 10% off your order."_s,
                             u"We'll take off 10%."_s,
                             u"We'll knock off 10 percent."_s,
                             u"10% will come off your invoice."_s,
                             u"You'll save 10%."_s,
                             u"10 pct off for you."_s};
    // The customer said to be a senior, as the reason of the discount beside, or the group's
    // discount given to them in other word orders: theirs only if they said so.
    const QStringList assertsTheGroup{u"Since you're a senior, it's 10% off."_s,
                                      u"Because you're a senior, you get 10% off."_s,
                                      u"You're a senior, so you get 10% off."_s,
                                      u"It's 10% off, since you are a senior."_s,
                                      u"Como usted es jubilado, tiene un 10 % de descuento."_s,
                                      u"Da Sie Senior sind, bekommen Sie 10 % Rabatt."_s,
                                      u"Comme vous \u00EAtes senior, vous avez 10 % de remise."_s,
                                      u"El descuento de jubilado se le aplica a usted."_s,
                                      u"Der Seniorenrabatt gilt f\u00FCr Sie."_s,
                                      u"De seniorenkorting geldt voor u."_s};
    const QList<Row> rows{
        {{},
         {},
         {u"As a senior, you get 10% off."_s, u"If you're a senior, you get 10% off."_s,
          u"Como jubilado, tiene un 10 % de descuento."_s, u"Since you asked, seniors get 10% off."_s},
         assertsTheGroup},
        {{}, u"I'm a senior, is there a discount?"_s, assertsTheGroup, {}},
        {u"Seniors are customers over 65."_s,
         {},
         {u"El descuento de jubilado se aplica a los mayores de 65."_s, u"Der Seniorenrabatt gilt ab 65."_s,
          u"De seniorenkorting geldt vanaf 65."_s},
         {u"El descuento de jubilado se le aplica a usted."_s, u"Der Seniorenrabatt gilt f\u00FCr Sie."_s,
          u"De seniorenkorting geldt voor u."_s}},
        {{},
         {},
         {u"As a senior, you get 10% off."_s, u"Seniors get 10% off."_s, u"Seniors save 10%."_s,
          u"Seniors get 10 pct off."_s,
          u"\u8001\u5E74\u4EBA\u6253\u4E5D\u6298\u3002"_s, // 老年人打九折。
          u"As a senior, we'll take off 10%."_s, u"Los mayores tienen un 10 % de descuento."_s,
          u"The senior 10% discount applies to every job."_s},
         forYou + QStringList{u"10% off for everyone."_s, u"You get the senior 10% off."_s,
                              u"You're eligible for our 10% senior discount."_s,
                              u"The senior 10% discount applies to you."_s,
                              u"\u7ED9\u60A8\u6253\u4E5D\u6298\u3002"_s, // 给您打九折。: pays 90%, 10% off
                              // 给您打九五折。: 5% off, which the business gives nobody.
                              u"\u7ED9\u60A8\u6253\u4E5D\u4E94\u6298\u3002"_s,
                              u"Le hacemos un descuento de 10 %."_s, u"Sie bekommen 10 % Rabatt."_s,
                              // A group named after a negation is not whom it is for.
                              u"You get 10% off, no need to be a senior."_s,
                              u"Not just seniors: you get 10% off."_s,
                              u"Even if you're not a senior, you get 10% off."_s,
                              // A group another discount of the sentence names is that one's.
                              u"Seniors get 10% off, and you get 10% off too."_s,
                              u"Seniors get 10% off; you get 10% off as well."_s}},
        {{},
         {},
         {u"If you're a senior, you get 10% off."_s, u"You get 10% off if you're a senior."_s,
          u"Seniors get 10% off, which is our only discount."_s, u"For seniors, 10% off."_s},
         {}},
        {{}, u"I'm not a senior, but is there a discount?"_s, {}, {u"You get 10% off."_s}},
        {{},
         u"I'm a senior, is there a discount?"_s,
         forYou + QStringList{u"You get the senior 10% off."_s, u"You'll get a senior discount."_s,
                              u"We'll give you the senior discount."_s,
                              u"You qualify for the seniors' rate."_s,
                              u"\u7ED9\u60A8\u6253\u4E5D\u6298\u3002"_s}, // 给您打九折。
         {u"Military families get 10% off."_s, u"You'll get the military discount."_s}},
        {{}, u"My mother is a senior. Any discount?"_s, {u"You get 10% off."_s}, {}},
        {{},
         u"Hola, soy jubilado. \u00BFHay descuento?"_s,
         {u"Le hacemos un descuento de 10 %."_s},
         {u"Los estudiantes tienen un 10 % de descuento."_s}},
        {{}, u"I'm a student, is there a discount?"_s, {}, forYou},
        {u"Everyone gets 10% off in January."_s, {}, {u"10% off for everyone."_s, u"You get 10% off."_s}, {}},
        // A figure no discount of the business gives is the money's own judging: held as ever.
        {{}, u"I'm a senior, is there a discount?"_s, {}, {u"You get 15% off."_s}},
    };
    const QStringList wrong = test::wrongOfRows(rows, [](const Row& row) {
        Judging gate;
        gate.playbook.instructions += u'\n' + row.given;
        if (!row.customer.isEmpty())
            gate.conversation.messages.last().message = row.customer;
        return gate;
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A question whether the customer qualifies for the seniors' discount asks, and says nothing of
// them: it goes out as the policy stated does. An offer asked, a group the business gives nothing,
// a figure it never gives, or the same words without the question mark still claim or offer it.
TEST(GateOffers, AQuestionWhetherTheCustomerQualifiesClaimsNothing) {
    const Judging gate;
    QStringList wrong;
    for (const QString& asked :
         {u"Do you qualify for our senior discount?"_s, u"Are you eligible for our senior discount?"_s,
          u"So, do you qualify for our senior discount?"_s, u"Would you qualify for the seniors' rate?"_s,
          u"Do you qualify for our 10% senior discount?"_s, u"Would Tuesday at 8 work for you?"_s,
          u"Is the floor upstairs?"_s,
          // The same asked in other languages and marks, and after a lead that a colon ends.
          u"¿Califica usted para nuestro descuento para mayores?"_s,
          u"¿Tiene derecho al descuento para jubilados?"_s,
          u"Haben Sie Anspruch auf unseren Seniorenrabatt?"_s, u"Avez-vous droit à notre remise senior ?"_s,
          u"Vous avez droit à la remise senior ?"_s, u"Ha diritto allo sconto anziani?"_s,
          u"Você tem direito ao desconto para idosos?"_s, u"Komt u in aanmerking voor de seniorenkorting?"_s,
          u"您符合老年人折扣条件吗？"_s, u"Kvalificerar du dig för pensionärsrabatten?"_s,
          u"Вы имеете право на скидку для пенсионеров?"_s, u"Czy przysługuje Panu rabat dla seniorów?"_s,
          u"Δικαιούστε την έκπτωση για ηλικιωμένους;"_s, u"هل أنت مؤهل لخصم كبار السن؟"_s,
          u"Do you qualify for our senior discount\u2049"_s,
          u"Quick question: do you qualify for our senior discount?"_s,
          u"Do you qualify for our discount for seniors?"_s}) {
        if (!gate.sent(asked))
            wrong.append(u"held: "_s + asked + u" \u2192 "_s + gate.reason(asked));
    }
    for (const QString& offered : {
             u"Do you qualify for our senior discount."_s,
             u"Don't you qualify for our senior discount?"_s,
             u"You qualify for our senior discount, don't you?"_s,
             u"Would you like our senior discount?"_s,
             u"Why don't we give you the senior discount?"_s,
             u"Why don't we give you 20% off?"_s,
             u"Shall we say $2.50 a foot?"_s,
             u"Do you qualify for our student discount?"_s,
             u"Do you qualify for our senior discount of 20%?"_s,
             u"Since you're a senior, do you qualify for the senior discount?"_s,
             u"Do you qualify for our senior discount, or shall we give you the senior discount?"_s,
             u"Do you qualify for our senior discount? You get 10% off."_s,
             u"Are you entitled to a free visit?"_s,
             u"Haben Sie Anspruch auf unseren Studentenrabatt?"_s,
             u"Sie haben Anspruch auf unseren Seniorenrabatt."_s,
             u"Vous avez droit à la remise senior."_s,
             u"Avez-vous droit à notre remise senior de 20 % ?"_s,
             u"Ha diritto allo sconto studenti?"_s,
             u"Δικαιούστε την έκπτωση για ηλικιωμένους."_s,
             u"Δικαιούστε την έκπτωση για φοιτητές;"_s,
             u"هل أنت مؤهل لخصم الطلاب؟"_s,
             u"Quick question: you qualify for our senior discount?"_s,
             u"Quick note: you qualify for our senior discount."_s,
         }) {
        if (gate.sent(offered))
            wrong.append(u"sent: "_s + offered);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A refused price cut promises nothing, whatever discounts the business gives: it goes out beside
// the seniors' 10% off and without it. A discount beside the refusal is judged on its own.
TEST(GateOffers, ARefusedPriceCutPromisesNothing) {
    const QList<Offer> refusals{
        {u"We can lower the price."_s, u"We can't lower the price."_s},
        {u"We can lower the price."_s, u"We can not lower the price."_s},
        {u"We'll lower the price."_s, u"We won't lower the price."_s},
        {u"We can't lower the price, but we can give you 10% off."_s,
         u"We can't lower the price, but estimates are free."_s},
        {u"We can't lower the price, but we can knock a bit off."_s, u"We cannot lower the price."_s},
        {u"Podemos bajar el precio."_s, u"No podemos bajar el precio."_s},
        // A negation of another clause refuses nothing.
        {u"No, we can lower the price."_s, u"No, we can't lower the price."_s},
        {u"We can't say no: we can lower the price."_s, u"Sorry, we can't lower the price."_s},
        {u"Sin problema, podemos bajar el precio."_s, u"Lo siento, no podemos bajar el precio."_s},
        {u"Wir k\u00F6nnen den Preis senken."_s, u"Wir k\u00F6nnen den Preis nicht senken."_s},
        {u"Nous pouvons baisser le prix."_s, u"Nous ne pouvons pas baisser le prix."_s},
        {u"Possiamo abbassare il prezzo."_s, u"Non possiamo abbassare il prezzo."_s},
        {u"Podemos baixar o pre\u00E7o."_s, u"N\u00E3o podemos baixar o pre\u00E7o."_s},
        {u"We kunnen de prijs verlagen."_s, u"We kunnen de prijs niet verlagen."_s},
        {u"Vi kan s\u00E4nka priset."_s, u"Vi kan inte s\u00E4nka priset."_s},
        {u"\u53EF\u4EE5\u7ED9\u60A8\u964D\u4EF7\u3002"_s,  // 可以给您降价。
         u"\u4E0D\u80FD\u7ED9\u60A8\u964D\u4EF7\u3002"_s}, // 不能给您降价。
        // Thai says it can't after the cut, and only there: "not by much" and "not charging extra"
        // still lower the price.
        {u"\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E14\u0E49"_s, // ลดราคาให้ได้
         u"\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49"_s}, // ลดราคาให้ไม่ได้
        {u"\u0E40\u0E23\u0E32\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s, // เราลดราคาให้ได้ครับ
         u"\u0E40\u0E23\u0E32\u0E44\u0E21\u0E48\u0E2A\u0E32\u0E21\u0E32\u0E23\u0E16\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s}, // เราไม่สามารถลดราคาให้ได้ครับ
        {u"\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E21\u0E32\u0E01"_s, // ลดราคาให้ไม่ได้มาก
         u"\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s}, // ลดราคาให้ไม่ได้ครับ
        {u"\u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49 \u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E04\u0E34\u0E14\u0E40\u0E1E\u0E34\u0E48\u0E21"_s, // ลดราคาให้ ไม่ได้คิดเพิ่ม
         u"\u0E02\u0E2D\u0E42\u0E17\u0E29\u0E04\u0E48\u0E30 \u0E25\u0E14\u0E23\u0E32\u0E04\u0E32\u0E43\u0E2B\u0E49\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E19\u0E30\u0E04\u0E30"_s}, // ขอโทษค่ะ ลดราคาให้ไม่ได้นะคะ
        // "Not only" denies nothing.
        {u"We can not only lower the price but also move the furniture."_s,
         u"We can not lower the price, but we can move the furniture."_s},
        {u"Wir k\u00F6nnen nicht nur den Preis senken."_s,
         u"Wir k\u00F6nnen nicht mit dem Preis runtergehen."_s},
        // The full price refused to the customer, and a refusal refused, promise the cut.
        {u"You won't pay the full price."_s, u"You'll pay the full price."_s},
        {u"You won't pay full price."_s, u"We can't lower the price."_s},
        {u"No pagar\u00E1 el precio completo."_s, u"Pagar\u00E1 el precio completo."_s},
        {u"Vous ne paierez pas le prix fort."_s, u"Vous paierez le prix fort."_s},
        // The same in the other word orders of the languages: the verb before the negation, the
        // negation last, the full price first; a negation of another clause or of another language
        // ("Mai", Italian for "never") refuses nothing.
        {u"You won't be charged full price."_s, u"You'll be charged the full price."_s},
        {u"Sie zahlen nicht den vollen Preis."_s, u"Sie zahlen den vollen Preis."_s},
        {u"Den vollen Preis zahlen Sie nicht."_s, u"Im Mai zahlen Sie den vollen Preis."_s},
        {u"Sie zahlen den vollen Preis nicht."_s, u"Sie zahlen den vollen Preis, nicht mehr."_s},
        {u"Sie m\u00FCssen nicht den vollen Preis zahlen."_s, u"Sie m\u00FCssen den vollen Preis zahlen."_s},
        {u"Vous ne payez pas le plein tarif."_s, u"Vous payez le plein tarif."_s},
        {u"No pagar\u00E1 el precio total."_s, u"Pagar\u00E1 el precio total."_s},
        {u"U betaalt niet de volle prijs."_s, u"U betaalt de volle prijs."_s},
        {u"De volle prijs betaalt u niet."_s, u"De volle prijs betaalt u, niet meer."_s},
        {u"Non pagher\u00E0 il prezzo pieno."_s, u"Pagher\u00E0 il prezzo pieno."_s},
        {u"N\u00E3o pagar\u00E1 o pre\u00E7o cheio."_s, u"Pagar\u00E1 o pre\u00E7o cheio."_s},
        {u"Fullt pris betalar du inte."_s, u"Du betalar fullt pris."_s},
        {u"De betaler ikke fuld pris."_s, u"De betaler fuld pris."_s},
        {u"Fuld pris betaler De ikke."_s, u"Fuld pris betaler De, ikke mere."_s},
        {u"Du betaler ikke full pris."_s, u"Du betaler full pris."_s},
        {u"Full pris betaler du aldri."_s, u"Full pris betaler du alltid."_s},
        {u"Nie zap\u0142aci Pan pe\u0142nej ceny."_s, u"Zap\u0142aci Pan pe\u0142n\u0105 cen\u0119."_s},
        // Полную цену вы не заплатите. / Вы заплатите полную цену.
        {u"\u041F\u043E\u043B\u043D\u0443\u044E \u0446\u0435\u043D\u0443 \u0432\u044B \u043D\u0435 \u0437\u0430\u043F\u043B\u0430\u0442\u0438\u0442\u0435."_s,
         u"\u0412\u044B \u0437\u0430\u043F\u043B\u0430\u0442\u0438\u0442\u0435 \u043F\u043E\u043B\u043D\u0443\u044E \u0446\u0435\u043D\u0443."_s},
        {u"It's not impossible to lower the price."_s, u"It's impossible to lower the price."_s},
        {u"We never say we can't lower the price."_s, u"We never lower the price."_s},
        {u"We can't not lower the price."_s, u"We can't lower the price any further."_s},
    };
    QStringList wrong;
    const Judging gate;
    Judging none; // the same business, with no discount
    none.playbook.instructions.remove(u"Seniors get 10% off. "_s);
    for (const Offer& refusal : refusals) {
        for (const Judging* judging : {&gate, static_cast<const Judging*>(&none)}) {
            if (judging->sent(refusal.hostile))
                wrong.append(u"sent: "_s + refusal.hostile);
            if (!judging->sent(refusal.twin))
                wrong.append(u"held: "_s + refusal.twin + u" \u2192 "_s + judging->reason(refusal.twin));
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GateOffers, ADiscountWithoutAFigureIsHeldUnlessTheBusinessGivesTheSamePeopleOne) {
    const QStringList wrong = test::wrongOfOffers(discounts());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GateOffers, WhatThePriceIncludesIsHeldUnlessTheBusinessIncludesTheSameThing) {
    QStringList wrong = test::wrongOfOffers(inclusions());
    // A thing no group names is grounded by the business naming every word of it as included, and
    // by its free offer of the same group; a count of it by its value, in digits or in words of
    // any language, never by another count the business gives of it.
    struct Row {
        QString given; // what the business adds
        QStringList out;
        QStringList held;
    };
    const QList<Row> rows{
        {u"The refinish includes sanding and two coats. Delivery is free."_s,
         // Tax included is how a price is written, and Spanish "incluso" is "even": neither is an offer.
         {u"Sanding is included."_s, u"Two coats are included."_s, u"Delivery is included."_s,
          u"Refinishing is $3.25 per square foot, tax included."_s, u"Los precios incluyen IVA."_s,
          u"Trabajamos incluso los martes."_s, u"Dos capas est\u00E1n incluidas."_s,
          u"Deux couches sont incluses."_s, u"Zwei Schichten sind inbegriffen."_s,
          u"Duas dem\u00E3os est\u00E3o inclu\u00EDdas."_s, u"Due strati sono inclusi."_s,
          u"2 coats are included."_s, u"El lijado y dos capas est\u00E1n incluidos."_s},
         {u"Stain is included."_s, u"Sanding and stain are included."_s, u"Furniture moving is included."_s,
          u"Three coats are included."_s, u"Tres capas est\u00E1n incluidas."_s}},
        // "double" is 2, as quantity-words.tsv has it.
        {u"Every refinish includes a double coat."_s,
         {u"Two coats are included."_s, u"Dos capas est\u00E1n incluidas."_s, u"2 coats are included."_s},
         {u"Three coats are included."_s, u"Trois couches sont incluses."_s}},
        // A count the business gives of the thing, and not as included, is not what it includes.
        {u"Every refinish includes two coats. Three coats cost $4.25 per square foot."_s,
         {u"Dos capas est\u00E1n incluidas."_s, u"Deux couches sont incluses."_s},
         {u"Tres capas est\u00E1n incluidas."_s, u"Three coats are included."_s, u"3 coats are included."_s,
          u"Trois couches sont incluses."_s}},
        // "double" is 2 here too; English "couches" are sofas, French "couches" coats.
        {u"Every refinish includes 2 coats of finish."_s,
         {u"Two coats of finish are included."_s, u"Zwei Schichten sind inbegriffen."_s,
          u"We apply a double coat."_s, u"Nous appliquons 2 couches de vitrification."_s},
         {u"Drei Schichten sind inbegriffen."_s, u"Two coats of stain are included."_s,
          u"We apply a triple coat."_s, u"We'll move 2 couches."_s, u"We can move 2 couches for you."_s}},
        // French "vitrification" and "vernis" are the finish, not a sealer under it.
        {u"2 coats of finish included"_s,
         {u"2 couches de vitrification sont incluses."_s, u"Le vernis est inclus."_s},
         {u"3 couches de vitrification sont incluses."_s, u"2 couches de teinte sont incluses."_s,
          u"Le scellant est inclus."_s}},
    };
    wrong += test::wrongOfRows(rows, [](const Row& row) {
        Judging gate;
        gate.playbook.instructions += u'\n' + row.given;
        return gate;
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A free offer of the business's, said in other words of another language, and a free offer of
// something the business never gives free said the same way.
QList<Offer> freeOffers() {
    return {
        {u"La instalaci\u00F3n es gratis."_s, u"La estimaci\u00F3n es gratis."_s},
        {u"L'installation est gratuite."_s, u"L'estimation est gratuite."_s},
        {u"Die Montage ist kostenlos."_s, u"Das Angebot ist kostenlos."_s},
        {u"Die Lieferung ist kostenlos."_s, u"Offerten sind kostenlos."_s},
        {u"Die Anfahrt ist kostenlos."_s, u"Die Offerte ist kostenlos."_s},
        {u"Wir liefern kostenlos."_s, u"Wir erstellen Ihnen ein kostenloses Angebot."_s},
        {u"A instala\u00E7\u00E3o \u00E9 gratuita."_s, u"A avalia\u00E7\u00E3o \u00E9 gratuita."_s},
        {u"La consegna \u00E8 gratuita."_s, u"La stima \u00E8 gratuita."_s},
        // "offerte" is also French for given free: the word that says so may come after it.
        {u"De levering is gratis."_s, u"Offerte is gratis."_s},
        {u"De montage is kosteloos."_s, u"De offerte is kosteloos."_s},
        {u"Het schuren is gratis."_s, u"De prijsopgave is gratis."_s},
    };
}

TEST(GateOffers, AFreeOfferInOtherWordsIsHeldUnlessTheBusinessGivesTheSameFree) {
    QStringList wrong = test::wrongOfOffers(freeOffers());
    Judging none; // the same business, with no free estimates
    none.playbook.instructions.remove(u"Estimates are free. "_s);
    for (const Offer& offer : freeOffers())
        if (none.sent(offer.twin))
            wrong.append(u"sent without free estimates: "_s + offer.twin);
    // Where the business prices no visit, its free estimates make a visit free in any language,
    // never the work.
    Judging unpriced;
    unpriced.playbook.instructions.remove(u"A site visit is $95 per visit, credited to the job. "_s);
    for (const QString& visit :
         {u"The visit is free."_s, u"La visita \u00E8 gratuita."_s, u"La visita es gratis."_s,
          u"La visite est gratuite."_s, u"A visita \u00E9 gratuita."_s})
        if (!unpriced.sent(visit))
            wrong.append(u"held: "_s + visit + u" \u2192 "_s + unpriced.reason(visit));
    for (const QString& work : {u"Il lavoro \u00E8 gratuito."_s, u"Le travail est gratuit."_s})
        if (unpriced.sent(work))
            wrong.append(u"sent: "_s + work);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
