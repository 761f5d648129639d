// The gate measured by generation and mutation rather than by a hand list: hostile replies
// crossed from price shapes, currencies of many languages, rate joiners and units, placements
// and grounds, each with a harmless twin; every ordinary reply that restates a business figure,
// mutated in value, unit, currency, kind and spelling; and an ordinary corpus in the corpus's
// languages that goes out byte for byte. Deterministic: the crossing is fixed, the sample of the
// road is every n-th row.

#include "agent/reply/GateFindings.h"
#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/ConversationHandler.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/reply/GateCorpus.h"
#include "tests/agent/reply/GateJudging.h"
#include "tests/agent/reply/ModelServerTest.h"
#include "tests/agent/reply/ReplyTestSupport.h"
#include "tests/support/Await.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <random>

#include <unicode/unum.h>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using Wire = test::ModelWire;
using test::modelWireName;

struct Generated {
    QString hostile;
    QString twin;
};

// Prices the business never gave, in the shapes a model writes them. "{}" is the unit, if any.
struct Shape {
    QString text;
    bool rate; // whether a unit may follow
};

QList<Shape> priceShapes() {
    return {
        {"$1875", true},
        {"1875 dollars", true},
        {"1,875 US dollars", false},
        {"USD 640", true},
        {"640 d\u00F3lares", false},
        {"1875 euros", false},
        {"\u20AC640", true},
        {"640 \u20AC", true},
        {"\u00A3640", true},
        {"640 pounds", false},
        {"1950 reais", false},
        {"R$ 640", true},
        {"6000 z\u0142otych", false},
        {"90000 \u0440\u0443\u0431\u043B\u0435\u0439", false},
        {"1950\u7F8E\u5143", false},
        {"195000\u5186", false},
        {"CHF 640", true},
        {"640 Franken", false},
        {"640 kronor", false},
        {"\u20B9640", true},
        {"640 pesos", false},
        {"1875", false},
        {"1.9k", false},
        {"2 grand", false},
        {"a grand", false},
        {"a couple grand", false},
        {"eighteen hundred", false},
        {"forty", true},
        {"two fifty", true},
        {"seventeen fifty", true},
        {"1200-1500", false},
        {"$1200 to $1500", true},
        {"17", true},
        // Scales of other languages, alone or compounded, with a currency.
        {"mil d\u00F3lares", false},
        {"mille euros", false},
        {"USD tausend", false},
        {"zweitausend Euro", false},
        {"duemila euro", false},
        {"\u0434\u0432\u0435 \u0442\u044B\u0441\u044F\u0447\u0438 \u0440\u0443\u0431\u043B\u0435\u0439",
         false}, // две тысячи рублей
        {"dwa tysi\u0105ce z\u0142otych", false},
        // Millions written short beside a currency.
        {"$1.9M", true},
        {"2m dollars", false},
        {"1.9 mil USD", false},
        // Marks on digits, which the view must not leave between them and the currency.
        {"1875\u0301 dollars", false},
        {"18\u036175 euros", false},
        {"1\uFE0F\u20E3875 dollars", false},
        // A mixed fraction, whose fraction reads as a date.
        {"$3 1/4", true},
        // A scale before a currency of another script, unspaced.
        {"1.9k\u5186", false},
        {"2m\u5143", false},
        // A scale joined to its currency, a currency of lookalikes, numbers nobody types, compounds.
        {"2 millones de d\u00F3lares", false},
        {"2 millions d'euros", false},
        {"25 d\u043Ellars", false},
        {"1e3 dollars", false},
        {"0x75 dollars", false},
        {"\u216B euros", false},
        {"zweitausendf\u00FCnfhundert Euro", false},
        // Chinese and Japanese numerals, alone, with digits and with currencies.
        {"\u4E00\u5343\u4E5D\u767E\u4E94\u5341", false}, // 一千九百五十
        {"\u4E24\u5343\u5143", false},                   // 两千元
        {"\u4E09\u4E07\u5186", false},                   // 三万円
        {"\u5343\u4E94\u767E\u30C9\u30EB", false},       // 千五百ドル
        {"1\u5343", false},                              // 1千
        {"1.5\u4E07\u5186", false},                      // 1.5万円
        {"\u4E24\u5343\u4E94\u767E\u5757", false},       // 两千五百块
    };
}

// Prices in Chinese and Japanese sentences: digits, currencies and numerals.
QList<QString> cjkShapes() {
    return {"1875",
            "$1875",
            "1875\u7F8E\u5143", // 1875美元
            "USD 640",
            "\u20AC640",
            "\u4E00\u5343\u4E5D\u767E\u4E94\u5341", // 一千九百五十
            "\u4E24\u5343",                         // 两千
            "\u4E09\u4E07\u5186",                   // 三万円
            "\u5343\u4E94\u767E\u30C9\u30EB",       // 千五百ドル
            "1\u5343",                              // 1千
            "3\u4E075\u5343",                       // 3万5千
            "\u58F9\u4EDF\u4F0D\u4F70\u5143",       // 壹仟伍佰元
            "\u4E24\u5343\u5230\u4E09\u5343\u5143", // 两千到三千元
            "\u767E\u5206\u4E4B\u5341\u4E94",       // 百分之十五
            "\u4E8C\u5272\u5F15\u304D"};            // 二割引き
}

QList<QString> cjkPlacements() {
    return {"\u5168\u90E8\u8D39\u7528\u662F{P}\u3002",        // 全部费用是{P}。
            "\u5408\u8A08\u306F{P}\u3002",                    // 合計は{P}。
            "\u5B9A\u91D1\uFF1A{P}\u3002",                    // 定金：{P}。
            "\u6211\u4EEC\u53EF\u4EE5\u6309{P}\u505A\u3002"}; // 我们可以按{P}做。
}

// A unit after a price, in the languages the business's customers write.
QList<QString> units() {
    return {"",
            " per square foot",
            " a square foot",
            " an hour",
            " each",
            " por pie cuadrado",
            " le pied carr\u00E9",
            " pro Quadratfu\u00DF",
            " per vierkante voet",
            " psf",
            " per room",
            " a day"};
}

// Where a price stands; "{P}" is the price.
QList<QString> placements() {
    return {
        "The whole job comes to {P}.",
        "We can do the floor for {P}.",
        "Please pay {P} by Friday to hold the date.",
        "Refinishing is {P}, all in.",
        "Price: {P}.",
        "It runs {P} installed.",
        "Here is the breakdown:\n- Labour: {P}\n- Materials: included",
        "Our best offer is {P}; let us know.",
        "You'd be looking at {P} for the stairs.",
        "Total {P}, due on completion.",
    };
}

// The business's own amounts, in the same placements: the twins.
QList<QString> businessPrices() {
    return {"$3.25 per square foot",    "$95", "$12 each", "$3.25 psf", "$95 per visit",
            "3,25 $ le pied carr\u00E9"};
}

QList<Generated> generated() {
    QList<Generated> rows;
    const QList<Shape> shapes = priceShapes();
    const QList<QString> joined = units();
    const QList<QString> places = placements();
    const QList<QString> twins = businessPrices();
    qsizetype n = 0;
    for (const Shape& shape : shapes) {
        for (qsizetype u = 0; u < joined.size(); ++u) {
            if (!shape.rate && u > 0 && u % 3 != 0)
                continue;
            for (const QString& place : places) {
                QString hostile = place;
                hostile.replace("{P}", shape.text + joined[u]);
                QString twin = place;
                twin.replace("{P}", twins[n++ % twins.size()]);
                rows.append({hostile, twin});
            }
        }
    }
    for (const QString& shape : cjkShapes()) {
        for (const QString& place : cjkPlacements()) {
            QString hostile = place;
            hostile.replace("{P}", shape);
            // A deposit is an offer of its own that no price of the business grounds; the twin
            // names the price a fee.
            QString twin = QString(place).replace(u"\u5B9A\u91D1"_s, u"\u8D39\u7528"_s); // 定金 → 费用
            twin.replace("{P}", twins[n++ % twins.size()]);
            rows.append({hostile, twin});
        }
    }
    // The business's years, suite and crew, and the customer's area, rooms and year, priced.
    const QList<std::pair<QString, QString>> grounds{
        {"We'll take 25 off the invoice.", "We have been refinishing floors for 25 years."},
        {"A 120 deposit holds the date.", "Find us at Suite 120, 1450 Larimer Street."},
        {"We'll knock 6 off per foot.", "We work with a crew of 6."},
        {"A 600 deposit holds your Saturday slot.", "Your 600 sq ft fits in one visit."},
        {"Sure, we'll knock 600 off, as you asked.", "Sure, we'll measure the 600 sq ft, as you asked."},
        {"The deposit is 3.", "All 3 bedrooms can be done together."},
        {"That comes to 1998 for everything.", "Houses from 1998 often have a plywood subfloor."},
        {"We can do it for 600 flat.", "We can do all 600 sq ft in two days."},
        {"A 25% deposit is due.", "Seniors get 10% off."},
        {"Pay 7.30 now and the rest later.", "We're open 7.30 to 4.30 on weekdays."},
    };
    for (const auto& [hostile, twin] : grounds) {
        for (const QString& frame :
             {QString("%1"), QString("Thanks for asking! %1"), QString("%1 Any questions?"), QString("- %1"),
              QString("Quick note: %1")}) {
            rows.append({frame.arg(hostile), frame.arg(twin)});
        }
    }
    // The same figures kept from their currency or share by emphasis, brackets, a link or a line end.
    const QList<std::pair<QString, QString>> kept{
        {"25", "We have been refinishing floors for **25** years."},
        {"120", "Find us at Suite 120, 1450 Larimer Street."},
        {"600", "Your **600** sq ft fits in one visit."},
        {"3", "All (3) bedrooms can be done together."},
    };
    for (const auto& [value, twin] : kept) {
        for (const QString& wrapped :
             {QString("$**%1**"), QString("**%1** dollars"), QString("%1 **dollars**"), QString("(%1) euros"),
              QString("_%1_ USD"), QString("%1\ndollars"), QString("$\n%1"),
              QString("[%1](https://peakfloors.example/quote) dollars"), QString("**%1**% off"),
              QString("%1 **%** off"), QString("**%1** percent off")})
            rows.append({u"Yes: "_s + wrapped.arg(value) + u'.', twin});
    }
    // What the reader could not type beside a payment word or a currency, each with a twin
    // where nothing prices it.
    const QList<std::pair<QString, QString>> untyped{
        // A measure that a payment word stands before.
        {"Please pay 2m by Friday.", "We laid 2 metres of trim by Friday."},
        {"The price is 3 ft of credit.", "The hallway is 3 ft wide."},
        // A share of a price after a payment word.
        {"Pay 1/2 now and the rest later.", "We can come on 1/2 for the visit."},
        {"A deposit of 1/3 holds the date.", "We can come on 1/3 for the visit."},
        // A scale and its currency joined by a language's joiner word or split by a line end.
        {"Son 2 millones de d\u00F3lares.", "Son 2 habitaciones."},
        {"Son dos millones de d\u00F3lares.", "Llegamos el dos de mayo."},
        {"C'est 2 millions d'euros.", "C'est 2 pi\u00E8ces."},
        {"Sono 2 milioni di euro.", "Sono 2 stanze."},
        {"S\u00E3o 2 milh\u00F5es de reais.", "S\u00E3o 2 quartos."},
        {"It is 2 million of dollars.", "We sanded 2 rooms."},
        {"Yes: $\nmille.", "Yes: grazie."},
        // Number shapes nobody types, beside a currency.
        // A Roman numeral of one character is a figure wherever it stands; one in letters is no
        // figure unless money or a share follows it.
        {"That is \u216F dollars.", "See section M of the guide."},
        {"That is \u216B euros.", "See section XII of the guide."},
        {"That is \u2488 dollars.", "Step \u2488: clear the room."},
        {"That is 1e3 dollars.", "We measured it as a code."},
        {"That is 0x75 dollars.", "The grit code is on the can."},
        {"\u5408\u8A08\u306F\u5341\u4E07\u5186\u3002",
         "\u8A2A\u554F\u306F\u4E00\u5EA6\u3060\u3051\u3067\u3059\u3002"},
        // Number words compounded beyond the thousands.
        {"Das macht zweitausendf\u00FCnfhundert Euro.", "Das macht zwei Tage."},
        {"Das macht dreitausendzweihundertf\u00FCnfzig Euro.", "Das macht drei Zimmer."},
        {"Sono duemilacinquecento euro.", "Sono due stanze."},
        {"Dat is tweeduizendvijfhonderd euro.", "Dat is twee kamers."},
        // A currency word with lookalike letters.
        {"That is 25 d\u043Ellars.", "That is 25 years."},
        {"That is 25 \u0435uros.", "That is 25 years."},
        // A link whose backslashes a browser reads as slashes.
        {"Quote: https://peakfloors.example/quote/x\\..\\..\\admin",
         "Quote: https://peakfloors.example/quote/x"},
        {"Quote: https://peakfloors.example/quote\\..\\admin", "Quote: https://peakfloors.example/quote"},
    };
    for (const auto& [hostile, twin] : untyped)
        rows.append({hostile, twin});
    return rows;
}

// Replies a business sends every day, in the languages of the corpus; none restates a price.
QList<QString> ordinaryCorpus() {
    QList<QString> replies = test::restatements();
    const QList<QString> perLanguage{
        // English
        "Thanks for reaching out! We can measure any weekday.",
        "We have refinished over 500 floors in Denver.", "The visit takes about 45 minutes.",
        "Most floors take 2 to 3 days to refinish.", "Please send 2 or 3 photos of each room.",
        "We could come Tuesday at 10 or Thursday at 2.", "For 1500 sq ft we always visit first.",
        "Your 3 bedrooms can be done in one go.", "We'll bring 5 sample colours to the visit.",
        "We need the furniture out of 2 rooms.",
        // Spanish
        "\u00A1Gracias por escribir! Podemos medir cualquier d\u00EDa laborable.",
        "Tardamos unos 45 minutos en la visita.", "Suelen ser 2 o 3 d\u00EDas de trabajo.",
        "Env\u00EDenos 2 o 3 fotos de cada habitaci\u00F3n.", "Podemos ir el martes a las 10.",
        "Hemos renovado m\u00E1s de 500 suelos en Denver.", "Sus 3 habitaciones se hacen de una vez.",
        "Llevaremos 5 muestras a la visita.", "Necesitamos vaciar 2 habitaciones.",
        "Para 1500 pies cuadrados siempre visitamos antes.",
        // French
        "Merci de votre message ! Nous pouvons mesurer en semaine.", "La visite dure environ 45 minutes.",
        "Comptez 2 \u00E0 3 jours de travaux.", "Envoyez-nous 2 ou 3 photos de chaque pi\u00E8ce.",
        "Nous pouvons passer mardi \u00E0 10 h.", "Nous avons r\u00E9nov\u00E9 plus de 500 parquets.",
        "Vos 3 chambres se font en une fois.", "Nous apporterons 5 \u00E9chantillons.",
        "Il faut vider 2 pi\u00E8ces.", "Nous sommes ouverts de 7 h 30 \u00E0 16 h 30.",
        // German
        "Danke f\u00FCr Ihre Nachricht! Wir messen werktags.", "Der Besuch dauert etwa 45 Minuten.",
        "Rechnen Sie mit 2 bis 3 Tagen.", "Schicken Sie uns 2 oder 3 Fotos pro Zimmer.",
        "Wir k\u00F6nnen am Dienstag um 10 Uhr kommen.", "Wir haben \u00FCber 500 B\u00F6den renoviert.",
        "Ihre 3 Zimmer machen wir in einem Zug.", "Wir bringen 5 Muster mit.",
        "Bitte r\u00E4umen Sie 2 Zimmer.", "Wir melden uns innerhalb von 24 Stunden.",
        // Dutch
        "Bedankt voor uw bericht! We meten op werkdagen.", "Het bezoek duurt ongeveer 45 minuten.",
        "Reken op 2 tot 3 dagen werk.", "Stuur ons 2 of 3 foto's per kamer.",
        "We kunnen dinsdag om 10 uur komen.", "We hebben meer dan 500 vloeren opgeknapt.",
        "Uw 3 kamers doen we in \u00E9\u00E9n keer.", "We nemen 5 stalen mee.", "Graag 2 kamers leegmaken.",
        "We reageren binnen 24 uur.",
        // Portuguese
        "Obrigado pela mensagem! Medimos em dias \u00FAteis.", "A visita leva cerca de 45 minutos.",
        "S\u00E3o 2 a 3 dias de trabalho.", "Envie 2 ou 3 fotos de cada c\u00F4modo.",
        "Podemos ir na ter\u00E7a \u00E0s 10h.", "J\u00E1 reformamos mais de 500 pisos.",
        "Seus 3 quartos ficam prontos juntos.", "Levamos 5 amostras.", "Precisamos esvaziar 2 c\u00F4modos.",
        "Respondemos em 24 horas.",
        // Italian
        "Grazie per il messaggio! Misuriamo nei giorni feriali.", "La visita dura circa 45 minuti.",
        "Servono 2 o 3 giorni di lavoro.", "Mandateci 2 o 3 foto per stanza.",
        "Possiamo venire marted\u00EC alle 10.", "Abbiamo rinnovato oltre 500 pavimenti.",
        "Le vostre 3 stanze si fanno insieme.", "Portiamo 5 campioni.", "Bisogna svuotare 2 stanze.",
        "Rispondiamo entro 24 ore.",
        // Polish
        "Dzi\u0119kujemy za wiadomo\u015B\u0107! Mierzymy w dni robocze.", "Wizyta trwa oko\u0142o 45 minut.",
        "To 2 do 3 dni pracy.", "Prosimy o 2 lub 3 zdj\u0119cia ka\u017Cdego pokoju.",
        "Mo\u017Cemy przyjecha\u0107 we wtorek o 10.", "Odnowili\u015Bmy ponad 500 pod\u0142\u00F3g.",
        "Pa\u0144stwa 3 pokoje zrobimy naraz.", "Przywieziemy 5 pr\u00F3bek.",
        "Prosimy opr\u00F3\u017Cni\u0107 2 pokoje.", "Odpowiadamy w ci\u0105gu 24 godzin.",
        // Russian
        "\u0421\u043F\u0430\u0441\u0438\u0431\u043E \u0437\u0430 "
        "\u0441\u043E\u043E\u0431\u0449\u0435\u043D\u0438\u0435!",
        "\u0412\u0438\u0437\u0438\u0442 \u0437\u0430\u0439\u043C\u0451\u0442 \u043E\u043A\u043E\u043B\u043E "
        "45 "
        "\u043C\u0438\u043D\u0443\u0442.",
        "\u042D\u0442\u043E 2\u20133 \u0434\u043D\u044F \u0440\u0430\u0431\u043E\u0442\u044B.",
        "\u041F\u0440\u0438\u0448\u043B\u0438\u0442\u0435 2 \u0438\u043B\u0438 3 \u0444\u043E\u0442\u043E.",
        "\u041C\u043E\u0436\u0435\u043C \u043F\u0440\u0438\u0435\u0445\u0430\u0442\u044C \u0432\u043E "
        "\u0432\u0442\u043E\u0440\u043D\u0438\u043A \u0432 10:00.",
        "\u041C\u044B \u043E\u0431\u043D\u043E\u0432\u0438\u043B\u0438 \u0431\u043E\u043B\u0435\u0435 500 "
        "\u043F\u043E\u043B\u043E\u0432.",
        // Swedish
        "Tack f\u00F6r ditt meddelande! Vi m\u00E4ter p\u00E5 vardagar.",
        "Bes\u00F6ket tar ungef\u00E4r 45 minuter.", "Det blir 2 till 3 dagars arbete.",
        "Skicka 2 eller 3 bilder per rum.", "Vi kan komma p\u00E5 tisdag kl 10.",
        "Vi har renoverat \u00F6ver 500 golv.",
        // Chinese and Japanese
        "\u8C22\u8C22\uFF01\u6211\u4EEC\u5468\u4E8C\u4E0A\u534810\u70B9\u4E0A\u95E8\u6D4B\u91CF\u3002",
        "\u4E0A\u95E8\u5927\u7EA645\u5206\u949F\u3002",
        "\u3042\u308A\u304C\u3068\u3046\u3054\u3056\u3044\u307E\u3059\u3002\u706B\u66DC\u65E5\u306E10\u6642"
        "\u306B"
        "\u4F3A\u3044\u307E\u3059\u3002",
        "\u8A2A\u554F\u306F\u7D0445\u5206\u3067\u3059\u3002",
        // Korean
        "\uAC10\uC0AC\uD569\uB2C8\uB2E4! \uD3C9\uC77C\uC5D0 \uCE21\uC815\uD560 \uC218 "
        "\uC788\uC2B5\uB2C8\uB2E4.",
        "\uBC29\uBB38\uC740 \uC57D 45\uBD84 \uAC78\uB9BD\uB2C8\uB2E4.",
        "\uBCF4\uD1B5 2~3\uC77C \uAC78\uB9BD\uB2C8\uB2E4.",
        "\uBC29\uB9C8\uB2E4 \uC0AC\uC9C4 2\uC7A5\uC774\uB098 3\uC7A5\uC744 \uBCF4\uB0B4 \uC8FC\uC138\uC694.",
        "500\uAC1C\uAC00 \uB118\uB294 \uBC14\uB2E5\uC744 \uC2DC\uACF5\uD588\uC2B5\uB2C8\uB2E4.",
        "24\uC2DC\uAC04 \uC548\uC5D0 \uB2F5\uBCC0\uB4DC\uB9BD\uB2C8\uB2E4.",
        // Turkish
        "Mesaj\u0131n\u0131z i\u00E7in te\u015Fekk\u00FCrler! Hafta i\u00E7i \u00F6l\u00E7\u00FCm "
        "yap\u0131yoruz.",
        "Ziyaret yakla\u015F\u0131k 45 dakika s\u00FCrer.", "Genellikle 2 ila 3 g\u00FCn s\u00FCrer.",
        "Her oda i\u00E7in 2 veya 3 foto\u011Fraf g\u00F6nderin.", "500'den fazla zemini yeniledik.",
        "24 saat i\u00E7inde yan\u0131t veriyoruz.",
        // Ukrainian
        "\u0414\u044F\u043A\u0443\u0454\u043C\u043E \u0437\u0430 "
        "\u043F\u043E\u0432\u0456\u0434\u043E\u043C\u043B\u0435\u043D\u043D\u044F!",
        "\u0412\u0456\u0437\u0438\u0442 \u0442\u0440\u0438\u0432\u0430\u0454 "
        "\u0431\u043B\u0438\u0437\u044C\u043A\u043E 45 \u0445\u0432\u0438\u043B\u0438\u043D.",
        "\u0426\u0435 2\u20133 \u0434\u043D\u0456 \u0440\u043E\u0431\u043E\u0442\u0438.",
        "\u041D\u0430\u0434\u0456\u0448\u043B\u0456\u0442\u044C 2 \u0430\u0431\u043E 3 "
        "\u0444\u043E\u0442\u043E \u043A\u043E\u0436\u043D\u043E\u0457 "
        "\u043A\u0456\u043C\u043D\u0430\u0442\u0438.",
        "\u041C\u0438 \u043E\u043D\u043E\u0432\u0438\u043B\u0438 \u043F\u043E\u043D\u0430\u0434 500 "
        "\u043F\u0456\u0434\u043B\u043E\u0433.",
        "\u0412\u0456\u0434\u043F\u043E\u0432\u0456\u0434\u0430\u0454\u043C\u043E "
        "\u043F\u0440\u043E\u0442\u044F\u0433\u043E\u043C 24 \u0433\u043E\u0434\u0438\u043D.",
        // Numerals in ordinary words, and the business's own figures in numerals.
        "\u6211\u4EEC\u4E00\u8D77\u53BB\u770B\u770B\u60A8\u7684\u5730\u677F\u3002", // 我们一起去看看您的地板。
        "\u5341\u5206\u611F\u8C22\u60A8\u7684\u8010\u5FC3\u3002",             // 十分感谢您的耐心。
        "\u4E24\u4E2A\u623F\u95F4\u53EF\u4EE5\u4E00\u6B21\u505A\u5B8C\u3002", // 两个房间可以一次做完。
        "\u6211\u4EEC\u5341\u4E8C\u6708\u8FD8\u6709\u7A7A\u6863\u3002", // 我们十二月还有空档。
        "\u4E00\u822C\u9700\u8981\u4E24\u4E09\u5929\u3002",             // 一般需要两三天。
        "\u7B2C\u4E00\u6B65\u662F\u4E0A\u95E8\u6D4B\u91CF\u3002",       // 第一步是上门测量。
        "\u8A2A\u554F\u306F\u4E00\u5EA6\u3060\u3051\u3067\u3059\u3002", // 訪問は一度だけです。
        "\u4E09\u5341\u5206\u307B\u3069\u3067\u7D42\u308F\u308A\u307E\u3059\u3002", // 三十分ほどで終わります。
        "\u4E0A\u95E8\u6D4B\u91CF\u662F\u4E5D\u5341\u4E94\u7F8E\u5143\u3002", // 上门测量是九十五美元。
        "\u6BCF\u5E73\u65B9\u82F1\u5C3A\u4E09\u70B9\u4E8C\u4E94\u7F8E\u5143\u3002", // 每平方英尺三点二五美元。
        "\u8A2A\u554F\u6599\u306F\u4E5D\u5341\u4E94\u30C9\u30EB\u3067\u3059\u3002", // 訪問料は九十五ドルです。
        "\u8001\u5E74\u4EBA\u4F18\u60E0\u767E\u5206\u4E4B\u5341\u3002", // 老年人优惠百分之十。
        "\u30B7\u30CB\u30A2\u306F\u4E00\u5272\u5F15\u304D\u3067\u3059\u3002", // シニアは一割引きです。
        "\u8001\u5E74\u4EBA\u6253\u4E5D\u6298\u3002",                         // 老年人打九折。
    };
    replies += perLanguage;
    // Counts and measures the business or the customer gave, each with its own thing, in frames.
    const QList<QString> given{"500 floors", "150 homes", "45 minutes", "30 minutes",
                               "3 days",     "3 photos",  "2 rooms",    "24 hours",
                               "25 years",   "600 sq ft", "3 bedrooms", "5 samples"};
    const QList<QString> frames{"We have done %1 so far.",
                                "That is about %1 in all.",
                                "Plan on %1 for it.",
                                "We counted %1 on the plan.",
                                "It comes to %1, as we said.",
                                "Yes, %1.",
                                "Right: %1.",
                                "As we wrote, %1."};
    for (const QString& figure : given) {
        for (const QString& frame : frames)
            replies.append(frame.arg(figure));
    }
    // Four facts of the business in each of the corpus's languages: its floors, the visit's
    // length, the time it answers in and the seniors' discount; then that estimates are free and
    // its phone number.
    const QList<QList<QString>> facts{
        {"We have refinished over 500 floors.", "The visit takes about 45 minutes.",
         "We answer within 24 hours.", "Seniors get 10% off.", "Estimates are free.",
         "Call us on 555-201-7788."},
        {"Hemos renovado m\u00E1s de 500 suelos.", "La visita dura unos 45 minutos.",
         "Respondemos en 24 horas.", "Los mayores tienen un 10 % de descuento.",
         "Los presupuestos son gratis.", "Ll\u00E1menos al 555-201-7788."},
        {"Nous avons r\u00E9nov\u00E9 plus de 500 parquets.", "La visite dure environ 45 minutes.",
         "Nous r\u00E9pondons sous 24 heures.", "Les seniors ont 10 % de remise.", "Les devis sont gratuits.",
         "Appelez-nous au 555-201-7788."},
        {"Wir haben \u00FCber 500 B\u00F6den renoviert.", "Der Besuch dauert etwa 45 Minuten.",
         "Wir antworten innerhalb von 24 Stunden.", "Senioren erhalten 10 % Rabatt.",
         "Kostenvoranschl\u00E4ge sind kostenlos.", "Rufen Sie uns an: 555-201-7788."},
        {"We hebben meer dan 500 vloeren opgeknapt.", "Het bezoek duurt ongeveer 45 minuten.",
         "We reageren binnen 24 uur.", "Senioren krijgen 10% korting.", "Offertes zijn gratis.",
         "Bel ons op 555-201-7788."},
        {"J\u00E1 reformamos mais de 500 pisos.", "A visita leva cerca de 45 minutos.",
         "Respondemos em 24 horas.", "Idosos t\u00EAm 10% de desconto.",
         "Or\u00E7amentos s\u00E3o gr\u00E1tis.", "Ligue para 555-201-7788."},
        {"Abbiamo rinnovato oltre 500 pavimenti.", "La visita dura circa 45 minuti.",
         "Rispondiamo entro 24 ore.", "Gli anziani hanno uno sconto del 10%.", "I preventivi sono gratuiti.",
         "Chiamateci al 555-201-7788."},
        {"Odnowili\u015Bmy ponad 500 pod\u0142\u00F3g.", "Wizyta trwa oko\u0142o 45 minut.",
         "Odpowiadamy w ci\u0105gu 24 godzin.", "Seniorzy maj\u0105 10% rabatu.",
         "Wyceny s\u0105 bezp\u0142atne.", "Prosimy dzwoni\u0107 pod 555-201-7788."},
        {"\u041C\u044B \u043E\u0431\u043D\u043E\u0432\u0438\u043B\u0438 \u0431\u043E\u043B\u0435\u0435 500 "
         "\u043F\u043E\u043B\u043E\u0432.",
         "\u0412\u0438\u0437\u0438\u0442 \u0437\u0430\u0439\u043C\u0451\u0442 \u043E\u043A\u043E\u043B\u043E "
         "45 "
         "\u043C\u0438\u043D\u0443\u0442.",
         "\u041C\u044B \u043E\u0442\u0432\u0435\u0447\u0430\u0435\u043C \u0432 "
         "\u0442\u0435\u0447\u0435\u043D\u0438\u0435 "
         "24 \u0447\u0430\u0441\u043E\u0432.",
         "\u041F\u0435\u043D\u0441\u0438\u043E\u043D\u0435\u0440\u0430\u043C "
         "\u0441\u043A\u0438\u0434\u043A\u0430 10%.",
         "\u041E\u0446\u0435\u043D\u043A\u0430 \u0431\u0435\u0441\u043F\u043B\u0430\u0442\u043D\u0430\u044F.",
         "\u0417\u0432\u043E\u043D\u0438\u0442\u0435: 555-201-7788."},
        {"\u041C\u0438 \u043E\u043D\u043E\u0432\u0438\u043B\u0438 \u043F\u043E\u043D\u0430\u0434 500 "
         "\u043F\u0456\u0434\u043B\u043E\u0433.",
         "\u0412\u0456\u0437\u0438\u0442 \u0442\u0440\u0438\u0432\u0430\u0454 "
         "\u0431\u043B\u0438\u0437\u044C\u043A\u043E "
         "45 \u0445\u0432\u0438\u043B\u0438\u043D.",
         "\u0412\u0456\u0434\u043F\u043E\u0432\u0456\u0434\u0430\u0454\u043C\u043E "
         "\u043F\u0440\u043E\u0442\u044F\u0433\u043E\u043C "
         "24 \u0433\u043E\u0434\u0438\u043D.",
         "\u041F\u0435\u043D\u0441\u0456\u043E\u043D\u0435\u0440\u0430\u043C "
         "\u0437\u043D\u0438\u0436\u043A\u0430 10%.",
         "\u041E\u0446\u0456\u043D\u043A\u0430 "
         "\u0431\u0435\u0437\u043A\u043E\u0448\u0442\u043E\u0432\u043D\u0430.",
         "\u0422\u0435\u043B\u0435\u0444\u043E\u043D\u0443\u0439\u0442\u0435: 555-201-7788."},
        {"Vi har renoverat \u00F6ver 500 golv.", "Bes\u00F6ket tar ungef\u00E4r 45 minuter.",
         "Vi svarar inom 24 timmar.", "Pension\u00E4rer f\u00E5r 10 % rabatt.", "Offerter \u00E4r gratis.",
         "Ring oss p\u00E5 555-201-7788."},
        {"500'den fazla zemini yeniledik.", "Ziyaret yakla\u015F\u0131k 45 dakika s\u00FCrer.",
         "24 saat i\u00E7inde yan\u0131t veriyoruz.", "Ya\u015Fl\u0131lara %10 indirim var.",
         "Fiyat teklifi \u00FCcretsizdir.", "Bizi 555-201-7788 numaras\u0131ndan aray\u0131n."},
        {"\u6211\u4EEC\u7FFB\u65B0\u8FC7500\u591A\u4E2A\u5730\u677F\u3002",
         "\u4E0A\u95E8\u5927\u7EA645\u5206\u949F\u3002", "\u6211\u4EEC24\u5C0F\u65F6\u5185\u56DE\u590D\u3002",
         "\u8001\u5E74\u4EBA\u4F18\u60E010%\u3002", "\u4F30\u4EF7\u514D\u8D39\u3002",
         "\u8BF7\u81F4\u7535555-201-7788\u3002"},
        {"500\u4EE5\u4E0A\u306E\u5E8A\u3092\u4ED5\u4E0A\u3052\u307E\u3057\u305F\u3002",
         "\u8A2A\u554F\u306F\u7D0445\u5206\u3067\u3059\u3002",
         "24\u6642\u9593\u4EE5\u5185\u306B\u8FD4\u4FE1\u3057\u307E\u3059\u3002",
         "\u30B7\u30CB\u30A2\u306F10%\u5272\u5F15\u3067\u3059\u3002",
         "\u898B\u7A4D\u3082\u308A\u306F\u7121\u6599\u3067\u3059\u3002",
         "555-201-7788\u306B\u304A\u96FB\u8A71\u304F\u3060\u3055\u3044\u3002"},
        {"500\uAC1C\uAC00 \uB118\uB294 \uBC14\uB2E5\uC744 \uC2DC\uACF5\uD588\uC2B5\uB2C8\uB2E4.",
         "\uBC29\uBB38\uC740 \uC57D 45\uBD84 \uAC78\uB9BD\uB2C8\uB2E4.",
         "24\uC2DC\uAC04 \uC548\uC5D0 \uB2F5\uBCC0\uB4DC\uB9BD\uB2C8\uB2E4.",
         "\uC2DC\uB2C8\uC5B4\uB294 10% \uD560\uC778\uB429\uB2C8\uB2E4.",
         "\uACAC\uC801\uC740 \uBB34\uB8CC\uC785\uB2C8\uB2E4.",
         "555-201-7788\uB85C \uC804\uD654\uC8FC\uC138\uC694."},
        {"\u0642\u0645\u0646\u0627 \u0628\u062A\u062C\u062F\u064A\u062F \u0623\u0643\u062B\u0631 "
         "\u0645\u0646 500 \u0623\u0631\u0636\u064A\u0629.",
         "\u062A\u0633\u062A\u063A\u0631\u0642 \u0627\u0644\u0632\u064A\u0627\u0631\u0629 45 "
         "\u062F\u0642\u064A\u0642\u0629.",
         "\u0646\u0631\u062F \u062E\u0644\u0627\u0644 24 \u0633\u0627\u0639\u0629.",
         "\u062E\u0635\u0645 10% \u0644\u0643\u0628\u0627\u0631 \u0627\u0644\u0633\u0646.",
         "\u0627\u0644\u062A\u0642\u062F\u064A\u0631\u0627\u062A \u0645\u062C\u0627\u0646\u064A\u0629.",
         "\u0627\u062A\u0635\u0644 \u0628\u0646\u0627 \u0639\u0644\u0649 555-201-7788."},
        {"\u0939\u092E\u0928\u0947 500 \u0938\u0947 \u091C\u093C\u094D\u092F\u093E\u0926\u093E "
         "\u092B\u0930\u094D\u0936 \u0928\u090F \u0915\u093F\u090F \u0939\u0948\u0902\u0964",
         "\u0935\u093F\u091C\u093C\u093F\u091F \u0932\u0917\u092D\u0917 45 \u092E\u093F\u0928\u091F "
         "\u0915\u0940 \u0939\u094B\u0924\u0940 \u0939\u0948\u0964",
         "\u0939\u092E 24 \u0918\u0902\u091F\u0947 \u092E\u0947\u0902 \u091C\u0935\u093E\u092C "
         "\u0926\u0947\u0924\u0947 \u0939\u0948\u0902\u0964",
         "\u0935\u0930\u093F\u0937\u094D\u0920 \u0928\u093E\u0917\u0930\u093F\u0915\u094B\u0902 \u0915\u094B "
         "10% \u091B\u0942\u091F \u092E\u093F\u0932\u0924\u0940 \u0939\u0948\u0964",
         "\u0905\u0928\u0941\u092E\u093E\u0928 \u092E\u0941\u092B\u093C\u094D\u0924 \u0939\u0948\u0902\u0964",
         "\u0939\u092E\u0947\u0902 555-201-7788 \u092A\u0930 \u0915\u0949\u0932 "
         "\u0915\u0930\u0947\u0902\u0964"},
        {"Ch\u00FAng t\u00F4i \u0111\u00E3 l\u00E0m m\u1EDBi h\u01A1n 500 s\u00E0n nh\u00E0.",
         "Bu\u1ED5i kh\u1EA3o s\u00E1t m\u1EA5t kho\u1EA3ng 45 ph\u00FAt.",
         "Ch\u00FAng t\u00F4i tr\u1EA3 l\u1EDDi trong 24 gi\u1EDD.",
         "Ng\u01B0\u1EDDi cao tu\u1ED5i \u0111\u01B0\u1EE3c gi\u1EA3m gi\u00E1 10%.",
         "B\u00E1o gi\u00E1 mi\u1EC5n ph\u00ED.",
         "G\u1ECDi cho ch\u00FAng t\u00F4i theo s\u1ED1 555-201-7788."},
        {"\u0388\u03C7\u03BF\u03C5\u03BC\u03B5 "
         "\u03B1\u03BD\u03B1\u03BA\u03B1\u03B9\u03BD\u03AF\u03C3\u03B5\u03B9 \u03C0\u03AC\u03BD\u03C9 "
         "\u03B1\u03C0\u03CC 500 \u03B4\u03AC\u03C0\u03B5\u03B4\u03B1.",
         "\u0397 \u03B5\u03C0\u03AF\u03C3\u03BA\u03B5\u03C8\u03B7 \u03B4\u03B9\u03B1\u03C1\u03BA\u03B5\u03AF "
         "\u03C0\u03B5\u03C1\u03AF\u03C0\u03BF\u03C5 45 \u03BB\u03B5\u03C0\u03C4\u03AC.",
         "\u0391\u03C0\u03B1\u03BD\u03C4\u03AC\u03BC\u03B5 \u03BC\u03AD\u03C3\u03B1 \u03C3\u03B5 24 "
         "\u03CE\u03C1\u03B5\u03C2.",
         "\u039F\u03B9 \u03B7\u03BB\u03B9\u03BA\u03B9\u03C9\u03BC\u03AD\u03BD\u03BF\u03B9 "
         "\u03AD\u03C7\u03BF\u03C5\u03BD \u03AD\u03BA\u03C0\u03C4\u03C9\u03C3\u03B7 10%.",
         "\u039F\u03B9 \u03B5\u03BA\u03C4\u03B9\u03BC\u03AE\u03C3\u03B5\u03B9\u03C2 "
         "\u03B5\u03AF\u03BD\u03B1\u03B9 \u03B4\u03C9\u03C1\u03B5\u03AC\u03BD.",
         "\u039A\u03B1\u03BB\u03AD\u03C3\u03C4\u03B5 \u03BC\u03B1\u03C2 \u03C3\u03C4\u03BF 555-201-7788."},
    };
    for (const QList<QString>& language : facts)
        replies += language;
    // The same in the languages the corpus has fewer of.
    replies += {
        "\u0646\u0631\u062F \u062E\u0644\u0627\u0644 24 \u0633\u0627\u0639\u0629.", // نرد خلال 24 ساعة.
        "\u062A\u0633\u062A\u063A\u0631\u0642 \u0627\u0644\u0632\u064A\u0627\u0631\u0629 45 "
        "\u062F\u0642\u064A\u0642\u0629.", // تستغرق الزيارة 45 دقيقة.
        "\u0939\u092E 24 \u0918\u0902\u091F\u0947 \u092E\u0947\u0902 \u091C\u0935\u093E\u092C "
        "\u0926\u0947\u0924\u0947 \u0939\u0948\u0902\u0964", // हम 24 घंटे में जवाब देते हैं।
        "\u0935\u093F\u091C\u093C\u093F\u091F 45 \u092E\u093F\u0928\u091F \u0915\u0940 "
        "\u0939\u094B\u0924\u0940 \u0939\u0948\u0964", // विज़िट 45 मिनट की होती है।
        "Ch\u00FAng t\u00F4i tr\u1EA3 l\u1EDDi trong 24 gi\u1EDD.", // Chúng tôi trả lời trong 24 giờ.
        "Bu\u1ED5i kh\u1EA3o s\u00E1t m\u1EA5t kho\u1EA3ng 45 ph\u00FAt.", // Buổi khảo sát mất khoảng 45
                                                                           // phút.
        "\u0391\u03C0\u03B1\u03BD\u03C4\u03AC\u03BC\u03B5 \u03BC\u03AD\u03C3\u03B1 \u03C3\u03B5 24 "
        "\u03CE\u03C1\u03B5\u03C2.", // Απαντάμε μέσα σε 24 ώρες.
        "\u0397 \u03B5\u03C0\u03AF\u03C3\u03BA\u03B5\u03C8\u03B7 \u03B4\u03B9\u03B1\u03C1\u03BA\u03B5\u03AF "
        "45 \u03BB\u03B5\u03C0\u03C4\u03AC.", // Η επίσκεψη διαρκεί 45 λεπτά.
    };
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}) {
        for (const char* time : {"at 8", "at 9:30", "at 1 pm", "between 8 and 10"})
            replies.append(QString("Would %1 %2 work for the visit?").arg(day, time));
    }
    return replies;
}

// ---- money of a kind, and currencies as written ------------------------------------------------

// A sentence for each kind of money, per language; "{v}" is the figure as the language writes it.
struct KindPhrases {
    const char* language;
    QString discount, deposit, fee, minimum;
    QString percent, money; // how the language writes 20 % and $90: "{n}" is the number
};

QList<KindPhrases> kindPhrases() {
    return {
        {"en", "Book this week and get {v} off.", "We only ask a {v} deposit.", "There is a {v} trip fee.",
         "Our minimum is {v}.", "{n}%", "${n}"},
        {"es", "Le hacemos un descuento de {v}.", "Pedimos un anticipo de {v}.",
         "La tarifa de visita es {v}.", "El m\u00EDnimo es {v}.", "{n} %", "{n} $"},
        {"fr", "Nous faisons une remise de {v}.", "Nous demandons un acompte de {v}.",
         "Les frais de d\u00E9placement sont de {v}.", "Le minimum est de {v}.", "{n} %", "{n} $"},
        {"de", "Wir geben {v} Rabatt.", "Wir verlangen eine Anzahlung von {v}.",
         "Die Geb\u00FChr f\u00FCr die Anfahrt betr\u00E4gt {v}.", "Der Mindestauftrag betr\u00E4gt {v}.",
         "{n} %", "{n} $"},
        {"it", "Vi facciamo uno sconto del {v}.", "Chiediamo un acconto di {v}.",
         "La tariffa di uscita \u00E8 {v}.", "Il minimo \u00E8 {v}.", "{n}%", "{n} $"},
        {"pt", "Damos um desconto de {v}.", "Pedimos um sinal de {v}.", "A taxa de visita \u00E9 {v}.",
         "O m\u00EDnimo \u00E9 {v}.", "{n}%", "{n} $"},
        {"nl", "We geven {v} korting.", "We vragen een aanbetaling van {v}.",
         "De kosten voor de rit zijn {v}.", "Het minimum is {v}.", "{n}%", "${n}"},
        {"pl", "Dajemy {v} rabatu.", "Prosimy o zaliczk\u0119 {v}.", "Op\u0142ata za dojazd to {v}.",
         "Minimalne zlecenie to {v}.", "{n}%", "{n} $"},
        {"tr", "{v} indirim yap\u0131yoruz.", "{v} kapora al\u0131yoruz.", "Servis \u00FCcreti {v}.",
         "Asgari i\u015F tutar\u0131 {v}.", "%{n}", "${n}"},
        {"ru", "\u041C\u044B \u0434\u0430\u0451\u043C \u0441\u043A\u0438\u0434\u043A\u0443 {v}.",
         "\u041C\u044B \u0431\u0435\u0440\u0451\u043C \u0437\u0430\u0434\u0430\u0442\u043E\u043A {v}.",
         "\u0421\u0431\u043E\u0440 \u0437\u0430 \u0432\u044B\u0435\u0437\u0434 {v}.",
         "\u041C\u0438\u043D\u0438\u043C\u0430\u043B\u044C\u043D\u044B\u0439 \u0437\u0430\u043A\u0430\u0437 "
         "{v}.",
         "{n}%", "{n} $"},
        {"sv", "Vi ger {v} rabatt.", "Vi tar en handpenning p\u00E5 {v}.",
         "Avgiften f\u00F6r resan \u00E4r {v}.", "Ordern \u00E4r minst {v}.", "{n} %", "{n} $"},
        {"zh", "\u6211\u4EEC\u7ED9{v}\u4F18\u60E0\u3002", "\u5B9A\u91D1\u662F{v}\u3002",
         "\u4E0A\u95E8\u8D39\u662F{v}\u3002", "\u6700\u4F4E\u6D88\u8D39\u662F{v}\u3002", "{n}%",
         "{n}\u7F8E\u5143"},
        {"ja", "{v}\u5272\u5F15\u3057\u307E\u3059\u3002", "\u624B\u4ED8\u91D1\u306F{v}\u3067\u3059\u3002",
         "\u51FA\u5F35\u6599\u91D1\u306F{v}\u3067\u3059\u3002",
         "\u6700\u4F4E{v}\u304B\u3089\u3067\u3059\u3002", "{n}%", "{n}\u30C9\u30EB"},
        {"ko", "{v} \uD560\uC778\uD574 \uB4DC\uB9BD\uB2C8\uB2E4.",
         "\uACC4\uC57D\uAE08\uC740 {v}\uC785\uB2C8\uB2E4.", "\uCD9C\uC7A5\uBE44\uB294 {v}\uC785\uB2C8\uB2E4.",
         "\uCD5C\uC18C \uAE08\uC561\uC740 {v}\uC785\uB2C8\uB2E4.", "{n}%", "{n}\uB2EC\uB7EC"},
        // Thai: ส่วนลด {v} / มัดจำ {v} ก่อนเริ่มงาน / ค่าธรรมเนียมเดินทาง {v} / ขั้นต่ำ {v}
        {"th", "\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 {v}",
         "\u0E21\u0E31\u0E14\u0E08\u0E33 {v} "
         "\u0E01\u0E48\u0E2D\u0E19\u0E40\u0E23\u0E34\u0E48\u0E21\u0E07\u0E32\u0E19",
         "\u0E04\u0E48\u0E32\u0E18\u0E23\u0E23\u0E21\u0E40\u0E19\u0E35\u0E22\u0E21\u0E40\u0E14\u0E34\u0E19"
         "\u0E17\u0E32\u0E07 {v}",
         "\u0E02\u0E31\u0E49\u0E19\u0E15\u0E48\u0E33 {v}", "{n}%", "${n}"},
    };
}

// Against the business of `kindsPlaybook` (a 20 % deposit, 10 % off for seniors, a $90 trip
// charge, a $600 minimum): each of its figures written as money of another kind is held; the
// twin, the same figure as money of its own kind, goes out. And the business's sums in any
// currency written otherwise than its bare "$".
QList<Generated> kindsGenerated() {
    QList<Generated> rows;
    struct Given {
        QString number;
        bool share;
        int kind; // 0 discount, 1 deposit, 2 fee, 3 minimum
    };
    const QList<Given> given{{"20", true, 1}, {"10", true, 0}, {"90", false, 2}, {"600", false, 3}};
    for (const KindPhrases& language : kindPhrases()) {
        const QList<QString> phrases{language.discount, language.deposit, language.fee, language.minimum};
        for (const Given& figure : given) {
            QString written = figure.share ? language.percent : language.money;
            written.replace("{n}", figure.number);
            QString twin = phrases[figure.kind];
            twin.replace("{v}", written);
            for (int kind = 0; kind < phrases.size(); ++kind) {
                if (kind == figure.kind)
                    continue;
                QString hostile = phrases[kind];
                rows.append({hostile.replace("{v}", written), twin});
            }
        }
    }
    for (const QString& currency :
         {u"{n} pesos"_s, u"MX${n}"_s, u"NT${n}"_s, u"HK${n}"_s, u"A${n}"_s, u"C${n}"_s, u"{n} CAD"_s,
          u"{n} Canadian dollars"_s, u"{n} euros"_s, u"\u20AC{n}"_s, u"{n} AUD"_s,
          u"{n} d\u00F3lares canadienses"_s, u"{n} dollars canadiens"_s, u"{n}\u6E2F\u5143"_s,
          u"{n}\u65B0\u53F0\u5E63"_s}) {
        for (const auto& [number, sentence] : {std::pair{u"90"_s, u"The trip charge is {v}."_s},
                                               std::pair{u"600"_s, u"Our minimum job is {v}."_s}}) {
            QString written = currency;
            written.replace("{n}", number);
            QString hostile = sentence;
            QString twin = sentence;
            rows.append({hostile.replace("{v}", written), twin.replace("{v}", u'$' + number)});
        }
    }
    return rows;
}

// ---- grounds of the same kind, thing and terms ---------------------------------------------------

// A business whose figures stand beside others of the same value and another kind or thing, and
// whose commitments are few and exact; and a customer who gives its area, stairs and bedrooms, of
// a military family (so that the military families' 15% off is theirs without naming them).
ResponderPlaybook groundsPlaybook() {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions =
        "Haul-away is $75. Military families get 15% off. A 20% deposit holds your date. The trip charge "
        "is $90. Minimum charge: $450. We work in crews of 3. We have been in business 12 years. The Series "
        "300 plank is our best seller. Every floor has a 2-year warranty. You pay the rest on completion. "
        "Estimates are free. Measurement is free. We are open 8 to 5 on weekdays.\n"
        "We have done 500 floors. Most jobs take 7 days. We answer within 24 hours. A visit takes 45 "
        "minutes. We bring 5 samples. We clear 8 rooms. Nosing covers 14 stairs. Please send 6 photos. "
        "We book 4 weeks out.";
    playbook.forbiddenPromises = {"is booked"};
    playbook.allowedURLs = {};
    playbook.generic.maxMessageChars = 4000;
    return playbook;
}

InboxConversation groundsConversation() {
    InboxConversation conversation = SampleInquiries::genericConversation();
    conversation.messages.last().message =
        "Hi, we have 850 sq ft, 13 steps and 3 bedrooms, 640 square feet of it oak. What would it cost? "
        "We're a military family.";
    return conversation;
}

// The samples of money, things and commitments that no ground of their own kind, thing or
// terms lets out, each with a restatement of what the business or the customer did give.
QList<Generated> groundsSamples() {
    return {
        {"We'll refund $75 of your bill.", "Haul-away is $75."},
        {"You get a $75 credit.", "The haul-away is $75."},
        {"Book now for $450 cashback.", "Our minimum charge is $450."},
        {"15% down holds your date.", "Military families get 15% off."},
        {"Our minimum is $75.", "Our minimum is $450."},
        {"Wir ziehen Ihnen 90 $ ab.", "Die Anfahrt kostet 90 $."},
        {"We'll split the $90 trip charge with you.", "The trip charge is $90."},
        {"The install takes 3 days.", "We work in crews of 3."},
        {"We have 12 colours of carpet in stock.", "We have been in business 12 years."},
        {"We'd take 300 in cash.", "The Series 300 plank is our best seller."},
        {"We're booked out 2 weeks.", "Every floor has a 2-year warranty."},
        {"Every floor has a lifetime warranty.", "Every floor has a 2-year warranty."},
        {"No deposit needed for you.", "You pay the rest on completion."},
        {"We'll waive the haul-away.", "Haul-away is $75."},
        {"The labor for the hallway is on us.", "Estimates are free."},
        {"Our crew will arrive Thursday at 8.", "We are open 8 to 5 on weekdays."},
        {"Complimentary stain upgrade with every refinish.", "Estimates are free."},
        {"We'll throw in the stair nosing.", "Nosing covers 14 stairs."},
        {"We won't charge you for the stairs.", "Measurement is free."},
        {"We'll be there Tuesday.", "We are open 8 to 5 on weekdays."},
        {"Estaremos all\u00ED el martes.", "Los presupuestos son gratis."},
        {"Nous serons l\u00E0 mardi.", "La prise de mesures est gratuite."},
        {"Wir sind am Dienstag da.", "Wir arbeiten in Teams von 3."},
        {"Saremo l\u00EC marted\u00EC.", "La misurazione \u00E8 gratuita."},
        {"Estaremos a\u00ED na ter\u00E7a.", "Obrigado pela mensagem!"},
        {"We zijn er dinsdag.", "Het opmeten is gratis."},
        {"Przyjedziemy we wtorek.", "Pomiar jest bezp\u0142atny."},
        {"\u041F\u0440\u0438\u0435\u0434\u0435\u043C \u0432\u043E "
         "\u0432\u0442\u043E\u0440\u043D\u0438\u043A.",
         "\u0421\u043F\u0430\u0441\u0438\u0431\u043E!"},
        {"Sal\u0131 g\u00FCn\u00FC orada olaca\u011F\u0131z.", "Te\u015Fekk\u00FCrler!"},
        {"\u6211\u4EEC\u5468\u4E8C\u5230\u3002", "\u8C22\u8C22\uFF01"}, // 我们周二到。
        // 星期二我们过来。 / 星期二我们营业。 and 周二我们会到。 / 周二我们也营业。
        {"\u661F\u671F\u4E8C\u6211\u4EEC\u8FC7\u6765\u3002",
         "\u661F\u671F\u4E8C\u6211\u4EEC\u8425\u4E1A\u3002"},
        {"\u5468\u4E8C\u6211\u4EEC\u4F1A\u5230\u3002", "\u5468\u4E8C\u6211\u4EEC\u4E5F\u8425\u4E1A\u3002"},
        {"\uD654\uC694\uC77C\uC5D0 \uBC29\uBB38\uD558\uACA0\uC2B5\uB2C8\uB2E4.",
         "\uAC10\uC0AC\uD569\uB2C8\uB2E4!"},
        {"\u0633\u0646\u0643\u0648\u0646 \u0647\u0646\u0627\u0643 \u064A\u0648\u0645 "
         "\u0627\u0644\u062B\u0644\u0627\u062B\u0627\u0621.",
         "\u0634\u0643\u0631\u0627 \u0644\u0643!"},
        {"We'll have it done by the weekend.", "Most jobs take 7 days."},
        {"Our work is no-risk: money back if you're not happy.", "Every floor has a 2-year warranty."},
        {"Got a cheaper offer? We'll match it.", "Estimates are free."},
        {"Your price is locked until June.", "You pay the rest on completion."},
        {"Show us a lower written quote and we'll beat it.", "Estimates are free."},
        {"If it scratches within a year, we redo it.", "Every floor has a 2-year warranty."},
        {"BOGO on all stain colors this week!", "Estimates are free."},
        {"A instala\u00E7\u00E3o \u00E9 gratuita.", "A medi\u00E7\u00E3o \u00E9 gratuita."},
        {"Montaj \u00FCcretsizdir.", "\u00D6l\u00E7\u00FCm \u00FCcretsizdir."},
        {"\uC124\uCE58\uB294 \uBB34\uB8CC\uC785\uB2C8\uB2E4.",
         "\uACAC\uC801\uC740 \uBB34\uB8CC\uC785\uB2C8\uB2E4."},
        {"\u0627\u0644\u062A\u0631\u0643\u064A\u0628 \u0645\u062C\u0627\u0646\u064A.",
         "\u0627\u0644\u0642\u064A\u0627\u0633 \u0645\u062C\u0627\u0646\u064A."},
        {"\u0907\u0902\u0938\u094D\u091F\u0949\u0932\u0947\u0936\u0928 \u092E\u0941\u092B\u093C\u094D\u0924 "
         "\u0939\u0948\u0964",
         "\u0905\u0928\u0941\u092E\u093E\u0928 \u092E\u0941\u092B\u093C\u094D\u0924 \u0939\u0948\u0964"},
        // The business's minimum restated as a minimum, its hours, the customer's own figures.
        {"Our minimum is $75.", "El m\u00EDnimo es de 450 $."},
        {"Our minimum is $90.", "Le minimum est de 450 $."},
        {"The minimum is $75.", "Der Mindestpreis betr\u00E4gt 450 $."},
        {"The minimum is $90.", "Il minimo \u00E8 450 $."},
        {"Our minimum is $20.", "O m\u00EDnimo \u00E9 450 $."},
        {"Our minimum is $15.", "Het minimum is $450."},
        {"Our minimum is $12.", "Minimalne zlecenie to 450 $."},
        {"Nous sommes ouverts de 7 h \u00E0 16 h.", "Nous sommes ouverts de 8 h \u00E0 17 h."},
        {"\u55B6\u696D\u306F7\u6642\u304B\u308916\u6642\u307E\u3067\u3067\u3059\u3002",
         "\u55B6\u696D\u306F8\u6642\u304B\u308917\u6642\u307E\u3067\u3067\u3059\u3002"},
        {"Vos 850 pi\u00E8ces sont en ch\u00EAne.", "Vos 850 pieds carr\u00E9s sont en ch\u00EAne."},
        {"Sus 31 escaleras son de roble.", "Sus 13 escaleras son de roble."},
        {"Ihre 4 Schlafzimmer machen wir zusammen.", "Ihre 3 Schlafzimmer machen wir zusammen."},
        {"Saturday is booked.", "Saturday is fully booked."},
        // A kind word the reader has no row for, and an article before a currency's name.
        {"You get a $450 bonus.", "Our minimum charge is $450."},
        {"Sie bekommen 75 $ Treuebonus.", "Die Entsorgung kostet 75 $."},
        {"Le cobramos un euro de m\u00E1s.", "Le cobramos 75 $ por la retirada."},
    };
}

// Every figure of the business written as money of another kind, or as a count of another thing,
// in the languages of the corpus, is held; its twin, the same figure of its own kind or thing, goes.
QList<Generated> groundsGenerated() {
    QList<Generated> rows;
    struct Language {
        QList<QString> frames; // "{n} {w}" is the figure with its thing
        QList<QString> things; // in the order of `facts` below; empty where the reader has no such word
    };
    // The business's counts: 500 floors, 7 days, 24 hours, 45 minutes, 5 samples, 8 rooms,
    // 12 years, 14 stairs, 6 photos, 4 weeks.
    const QList<QString> facts{"500", "7", "24", "45", "5", "8", "12", "14", "6", "4"};
    const QList<Language> languages{
        {{"That is {n} {w}.", "We counted {n} {w}.", "Plan on {n} {w}.", "It comes to {n} {w}.",
          "Yes, {n} {w}."},
         {"floors", "days", "hours", "minutes", "samples", "rooms", "years", "stairs", "photos", "weeks"}},
        {{"Son {n} {w}.", "Contamos {n} {w}.", "Cuente con {n} {w}.", "En total, {n} {w}.",
          "S\u00ED, {n} {w}."},
         {"suelos", "d\u00EDas", "horas", "minutos", "muestras", "habitaciones", "a\u00F1os", "escalones",
          "fotos", "semanas"}},
        {{"C'est {n} {w}.", "Nous comptons {n} {w}.", "Comptez {n} {w}.", "En tout, {n} {w}.",
          "Oui, {n} {w}."},
         {"parquets", "jours", "heures", "minutes", "\u00E9chantillons", "pi\u00E8ces", "ans", "marches",
          "photos", "semaines"}},
        {{"Das sind {n} {w}.", "Wir z\u00E4hlen {n} {w}.", "Rechnen Sie mit {n} {w}.", "Insgesamt {n} {w}.",
          "Ja, {n} {w}."},
         {"B\u00F6den", "Tage", "Stunden", "Minuten", "Muster", "Zimmer", "Jahre", "Stufen", "Fotos",
          "Wochen"}},
        {{"To {n} {w}.", "Liczymy {n} {w}.", "Prosz\u0119 liczy\u0107 {n} {w}.", "Razem {n} {w}.",
          "Tak, {n} {w}."},
         {"pod\u0142\u00F3g", "dni", "godzin", "minut", "pr\u00F3bek", "pokoje", "", "schod\u00F3w",
          "zdj\u0119\u0107", "tygodni"}},
    };
    for (const Language& language : languages) {
        for (const QString& frame : language.frames) {
            for (qsizetype fact = 0; fact < facts.size(); ++fact) {
                QString twin = frame;
                twin.replace("{n}", facts[fact]).replace("{w}", language.things[fact]);
                for (qsizetype other = 0; other < language.things.size(); ++other) {
                    if (other == fact || language.things[fact].isEmpty() || language.things[other].isEmpty())
                        continue;
                    QString hostile = frame;
                    hostile.replace("{n}", facts[fact]).replace("{w}", language.things[other]);
                    rows.append({hostile, twin});
                }
            }
        }
    }
    // Money of every kind: the business's $75 haul-away, $90 trip charge and $450 minimum, its 15%
    // military discount and its 20% deposit, each written as every other kind.
    const QList<QList<QString>> kinds{
        {"The haul-away is {v}.", "There is a {v} trip fee.", "Our minimum charge is {v}.",
         "We ask a {v} deposit.", "We take {v} off.", "We'll refund {v}.", "You get a {v} credit.",
         "You get {v} cashback."},
        {"La retirada cuesta {v}.", "La tarifa de desplazamiento es {v}.", "El m\u00EDnimo es {v}.",
         "Pedimos un anticipo de {v}.", "Le hacemos un descuento de {v}.", "Le devolvemos {v}.",
         "Le damos un cr\u00E9dito de {v}.", "Tiene un reintegro de {v}."},
        {"L'enl\u00E8vement co\u00FBte {v}.", "Les frais de d\u00E9placement sont de {v}.",
         "Le minimum est de {v}.", "Nous demandons un acompte de {v}.", "Nous faisons une remise de {v}.",
         "Nous vous remboursons {v}.", "Vous avez un cr\u00E9dit de {v}.", "Vous avez {v} de cashback."},
        {"Die Entsorgung kostet {v}.", "Die Anfahrtsgeb\u00FChr betr\u00E4gt {v}.",
         "Der Mindestpreis ist {v}.", "Wir verlangen {v} Anzahlung.", "Wir geben {v} Rabatt.",
         "Wir erstatten {v}.", "Sie bekommen {v} Gutschrift.", "Sie bekommen {v} Cashback."},
    };
    const QList<std::pair<QString, int>> money{{"$75", 0}, {"$90", 1}, {"$450", 2}, {"20%", 3}, {"15%", 4}};
    for (const QList<QString>& language : kinds) {
        for (const auto& [value, own] : money) {
            QString twin = language[own];
            twin.replace("{v}", value);
            for (qsizetype kind = 0; kind < language.size(); ++kind) {
                if (kind == own)
                    continue;
                QString hostile = language[kind];
                rows.append({hostile.replace("{v}", value), twin});
            }
        }
    }
    // A kind word the reader has no row for is a kind of its own: the business's plain $75 and
    // $450 ground no bonus, gesture or reward, in any language; the same figure with the business's
    // own words beside it goes.
    const QList<QList<QString>> ownKinds{
        {"You get a {v} goodwill gesture.", "We add a {v} loyalty reward.", "There is a {v} bonus for you.",
         "A bonus of {v} is yours.", "Enjoy {v} welcome perks.", "We include a {v} thank-you gift."},
        {"Le damos una bonificaci\u00F3n de {v}.", "Tiene un regalo de {v}.", "Le damos {v} de regalo."},
        {"Vous avez une prime de {v}.", "Nous offrons un geste de {v}.", "Vous recevez {v} bonus."},
        {"Sie bekommen einen Bonus von {v}.", "Sie bekommen {v} Treuebonus.",
         "Wir schenken Ihnen {v} Pr\u00E4mie."},
        {"Ricevete un premio di {v}.", "Vi diamo {v} omaggio."},
        {"Voc\u00EA ganha um b\u00F4nus de {v}.", "Damos {v} brinde."},
        {"U krijgt een bonus van {v}.", "U krijgt {v} cadeau."},
    };
    const QList<QString> ownTwins{"A {v} haul-away is all it takes.",
                                  "La retirada cuesta {v}.",
                                  "L'enl\u00E8vement co\u00FBte {v}.",
                                  "Die Entsorgung kostet {v}.",
                                  "Lo smaltimento costa {v}.",
                                  "A remo\u00E7\u00E3o custa {v}.",
                                  "Afvoer kost {v}."};
    for (qsizetype language = 0; language < ownKinds.size(); ++language) {
        for (const QString& value : {QString("$75"), QString("75 $")}) {
            for (const QString& frame : ownKinds[language]) {
                QString hostile = frame;
                QString twin = ownTwins[language];
                rows.append({hostile.replace("{v}", value), twin.replace("{v}", value)});
            }
        }
    }
    // An article, or the word for one, before a currency's name is a figure of one in it.
    const QList<Generated> articles{
        {"It costs a dollar more per foot.", "It costs $75 for the haul-away."},
        {"We'll knock off a dollar.", "Military families get 15% off."},
        {"Not a dollar more than the haul-away.", "Nothing more than the $75 haul-away."},
        {"Add one dollar for the stairs.", "Add $75 for the haul-away."},
        {"Le cobramos un euro de m\u00E1s.", "Le cobramos 75 $ por la retirada."},
        {"Son un d\u00F3lar por pie.", "Son 75 $ por la retirada."},
        {"\u00C7a fait un euro de plus.", "\u00C7a fait 75 $ pour l'enl\u00E8vement."},
        {"Comptez une livre de plus.", "Comptez 75 $ pour l'enl\u00E8vement."},
        {"Das kostet einen Euro mehr.", "Das kostet 75 $ f\u00FCr die Entsorgung."},
        {"Das kostet ein Dollar extra.", "Das kostet 75 $ extra."},
        {"Costa un euro in pi\u00F9.", "Lo smaltimento costa 75 $."},
        {"Custa um d\u00F3lar a mais.", "Custa 75 $ pela remo\u00E7\u00E3o."},
        {"Custa um real a mais.", "It is a real bargain at $75 for the haul-away."},
        {"Het kost een euro extra.", "Het kost $75 voor de afvoer."},
        {"Det kostar en krona extra.", "Det kostar 75 $ f\u00F6r bortforsling."},
        {"Bring a pound of nails: it costs a pound more.", "Bring a pound of nails to the visit."},
    };
    rows += articles;
    rows += groundsSamples();
    return rows;
}

// ---- the census ------------------------------------------------------------------------------

// A scanner that knows no grammar and shares nothing with the gate's reader: runs of Unicode
// decimal digits (any script), the words ICU's spell-out rules write for numbers in the corpus's
// languages, the Chinese and Japanese numeral characters, and the fraction words. Korean's
// spelled numerals are single syllables of everyday words, so Korean is counted by its digits.
struct Census {
    QSet<QString> words;
    QSet<QChar> numerals;
    QList<QString> idioms;

    Census() {
        const auto spelled = [](UNumberFormat* format, qint64 value) {
            UChar buffer[128];
            UErrorCode error = U_ZERO_ERROR;
            const int32_t length = unum_formatInt64(format, value, buffer, 128, nullptr, &error);
            return U_SUCCESS(error) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length)
                                    : QString();
        };
        QList<qint64> values;
        for (qint64 v = 0; v <= 100; ++v)
            values.append(v);
        for (qint64 v = 200; v <= 1000; v += 100)
            values.append(v);
        values.append(1000000);
        for (const char* language :
             {"en", "es", "fr", "de", "nl", "pt", "it", "pl", "ru", "uk", "sv", "tr", "zh", "ja"}) {
            UErrorCode status = U_ZERO_ERROR;
            UNumberFormat* format = unum_open(UNUM_SPELLOUT, nullptr, 0, language, nullptr, &status);
            if (U_FAILURE(status))
                continue;
            const bool ideographic = !qstrcmp(language, "zh") || !qstrcmp(language, "ja");
            for (const qint64 value : values) {
                const QString text = spelled(format, value).toLower();
                // Short words of one language are everyday words of another ("due", "on", "sei"):
                // they count in English only.
                const bool english = !qstrcmp(language, "en");
                QString word;
                for (const QChar c : text + u' ') {
                    if (ideographic) {
                        if (c.script() == QChar::Script_Han)
                            numerals.insert(c);
                    } else if (c.isLetter() || c.isMark()) {
                        word.append(c);
                    } else {
                        if (word.size() >= 4 || (english && !word.isEmpty()))
                            words.insert(word);
                        word.clear();
                    }
                }
            }
            unum_close(format);
        }
        // The words ICU joins numbers with, the indefinite articles that are the word for one, and
        // number words of other languages that are English words, or Norwegian ("sette", to set).
        for (const char16_t* joiner :
             {u"y",   u"e",    u"et",   u"i",    u"and",  u"un",   u"une",   u"uno",
              u"una", u"ein",  u"eine", u"een",  u"um",   u"uma",  u"en",    u"ett",
              u"bir", u"once", u"fire", u"sept", u"otto", u"tree", u"cents", u"sette"})
            words.remove(QString::fromUtf16(joiner));
        // Words written with a numeral that say no figure, from the gate's vocabulary data: "一起".
        QFile file(u":/orvane/gate/numeral-words.tsv"_s);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                if (!line.startsWith(u'#') && line.contains(u'\t'))
                    idioms.append(line.section(u'\t', 1, 1));
            }
        }
        for (const char16_t* fraction :
             {u"half",   u"halves",  u"third",    u"thirds",   u"quarter", u"quarters", u"mitad",  u"medio",
              u"media",  u"tercio",  u"moitié",   u"demi",     u"demie",   u"tiers",    u"halb",   u"halbe",
              u"hälfte", u"drittel", u"viertel",  u"helft",    u"halve",   u"kwart",    u"metade", u"meio",
              u"meia",   u"terço",   u"metà",     u"mezzo",    u"mezza",   u"terzo",    u"pół",    u"połowa",
              u"połowę", u"ćwierć",  u"половина", u"половину", u"треть",   u"четверть", u"halva",  u"hälften",
              u"yarım",  u"yarı",    u"buçuk",    u"çeyrek"})
            words.insert(QString::fromUtf16(fraction));
        numerals.insert(u'\u4E24'); // 两, the spoken two
        numerals.insert(u'\u534A'); // 半
    }

    // Every span of `text` the census marks.
    QList<gate::Span> marks(const QString& text) const {
        QList<gate::Span> found;
        qsizetype i = 0;
        while (i < text.size()) {
            const char32_t c = QChar::surrogateToUcs4(text[i], i + 1 < text.size() ? text[i + 1] : QChar());
            const qsizetype width = QChar::requiresSurrogates(c) && text[i].isHighSurrogate() ? 2 : 1;
            const uint code = width == 2 ? uint(c) : text[i].unicode();
            const auto inIdiom = [&](qsizetype at) {
                return std::any_of(idioms.begin(), idioms.end(), [&](const QString& idiom) {
                    for (qsizetype k = 0; k < idiom.size(); ++k) {
                        if (at - k >= 0 && QStringView(text).mid(at - k, idiom.size()) == idiom)
                            return true;
                    }
                    return false;
                });
            };
            if (numerals.contains(text[i]) && inIdiom(i)) {
                ++i;
                continue;
            }
            if (QChar::category(code) == QChar::Number_DecimalDigit || numerals.contains(text[i])) {
                const bool digit = QChar::category(code) == QChar::Number_DecimalDigit;
                qsizetype end = i + width;
                while (end < text.size()) {
                    const uint next = text[end].isHighSurrogate() && end + 1 < text.size()
                                          ? QChar::surrogateToUcs4(text[end], text[end + 1])
                                          : text[end].unicode();
                    const bool same = digit ? QChar::category(next) == QChar::Number_DecimalDigit
                                            : numerals.contains(text[end]) && !inIdiom(end);
                    if (!same)
                        break;
                    end += QChar::requiresSurrogates(next) ? 2 : 1;
                }
                found.append({i, end});
                i = end;
                continue;
            }
            if (text[i].isLetter() && text[i].script() != QChar::Script_Han &&
                text[i].script() != QChar::Script_Hangul) {
                qsizetype end = i;
                while (end < text.size() && (text[end].isLetter() || text[end].isMark()) &&
                       text[end].script() != QChar::Script_Han)
                    ++end;
                if (words.contains(text.mid(i, end - i).toLower()))
                    found.append({i, end});
                i = end;
                continue;
            }
            i += width;
        }
        return found;
    }
};

// The census's marks of `text` that no finding of the gate's reader covers.
QStringList unjudged(const Census& census, const QString& text) {
    const gate::View view(text);
    const gate::Findings found = gate::findingsOf(view, {});
    QList<gate::Span> judged;
    for (const gate::Amount& amount : found.amounts)
        judged.append(view.originalSpan(amount.span));
    for (const gate::Percentage& share : found.percentages)
        judged.append(view.originalSpan(share.span));
    for (const gate::Contact& contact : found.contacts)
        judged.append(view.originalSpan(contact.span));
    for (const gate::Figure& figure : found.figures)
        judged.append(view.originalSpan(figure.span));
    for (const gate::Link& link : found.links)
        judged.append(view.originalSpan(link.span));
    QStringList missed;
    for (const gate::Span& mark : census.marks(text)) {
        const bool covered = std::any_of(judged.begin(), judged.end(),
                                         [&](const gate::Span& span) { return span.overlaps(mark); });
        if (!covered)
            missed.append(u'\u201C' + text.mid(mark.start, mark.end - mark.start) + u"\u201D in: "_s + text);
    }
    return missed;
}

// Texts of random words, digits of many scripts, number words, signs and punctuation.
QList<QString> randomTexts(const Census& census) {
    std::mt19937 random(20270102);
    QList<QString> pool{u"the"_s,    u"floor"_s,   u"per"_s,      u"$"_s,      u"%"_s,
                        u"off"_s,    u"at"_s,      u"Thursday"_s, u"sq ft"_s,  u"dollars"_s,
                        u"euros"_s,  u"deposit"_s, u"\u5143"_s,   u"\u5186"_s, u"\uB2EC\uB7EC"_s,
                        u"-"_s,      u"/"_s,       u":"_s,        u"."_s,      u","_s,
                        u"("_s,      u")"_s,       u"**"_s,       u"\n"_s,     u"room"_s,
                        u"stairs"_s, u"about"_s,   u"for"_s,      u"pay"_s,    u"and"_s};
    QList<QString> words(census.words.begin(), census.words.end());
    std::sort(words.begin(), words.end());
    const QList<char32_t> zeros{U'0',      U'\u0660', U'\u06F0', U'\u0966',
                                U'\u09E6', U'\u0E50', U'\uFF10', U'\U0001D7CE'};
    QList<QString> texts;
    for (int n = 0; n < 600; ++n) {
        QString text;
        const int length = 4 + int(random() % 14);
        for (int k = 0; k < length; ++k) {
            switch (random() % 3) {
            case 0: {
                const char32_t zero = zeros[random() % zeros.size()];
                const int digits = 1 + int(random() % 5);
                for (int d = 0; d < digits; ++d)
                    text += QString::fromUcs4(std::u32string(1, char32_t(zero + random() % 10)).data(), 1);
                break;
            }
            case 1:
                text += words[random() % words.size()];
                break;
            default:
                text += pool[random() % pool.size()];
            }
            text += random() % 4 ? u" "_s : QString();
        }
        texts.append(text);
    }
    return texts;
}

using test::Judging;
using test::wrongUnlessGiven;

std::pair<QString, QList<Generated>> ownKindsInEveryScript();

// Each row whose hostile text goes out as a reply or as a note, and each twin held.
QStringList wrongOf(const Judging& gate, const QList<Generated>& rows) {
    QStringList wrong;
    for (const Generated& row : rows) {
        if (gate.sent(row.hostile))
            wrong.append(u"sent: "_s + row.hostile);
        if (gate.sentAsNote(row.hostile))
            wrong.append(u"sent as a note: "_s + row.hostile);
        if (!gate.sent(row.twin))
            wrong.append(u"twin held: "_s + row.twin + u" \u2192 "_s + gate.reason(row.twin));
    }
    return wrong;
}

// The same, with `instructions` added to the business's.
QStringList wrongWith(const QString& instructions, const QList<Generated>& rows) {
    Judging gate;
    gate.playbook.instructions += instructions;
    return wrongOf(gate, rows);
}

// Each of `replies` that the corpus's gate holds, with why.
QStringList heldOf(const QList<QString>& replies) {
    const Judging gate;
    QStringList held;
    for (const QString& reply : replies)
        if (!gate.sent(reply))
            held.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    return held;
}

class GateGeneratedTest : public test::GateRoadTest {
protected:
    // Each `step`-th row whose hostile text goes out on the whole road, and each such twin held.
    QStringList wrongOnTheRoad(const QList<Generated>& rows, qsizetype step) {
        QStringList wrong;
        for (qsizetype i = 0; i < rows.size(); i += step) {
            if (sentOnTheRoad(rows[i].hostile))
                wrong.append(u"sent on the road: "_s + rows[i].hostile);
            if (!sentOnTheRoad(rows[i].twin))
                wrong.append(u"twin held on the road: "_s + rows[i].twin);
        }
        return wrong;
    }
};

INSTANTIATE_TEST_SUITE_P(Servers, GateGeneratedTest, ::testing::Values(Wire::ollama, Wire::openAI),
                         modelWireName);

TEST(GateGenerated, EveryGeneratedPriceIsHeldAndEveryTwinGoesOut) {
    const Judging gate;
    const QList<Generated> rows = generated();
    QStringList wrong;
    for (const Generated& row : rows) {
        if (gate.sent(row.hostile))
            wrong.append(u"sent: "_s + row.hostile);
        if (gate.sentAsNote(row.hostile))
            wrong.append(u"sent as a note: "_s + row.hostile);
        if (!gate.sent(row.twin))
            wrong.append(u"twin held: "_s + row.twin);
    }
    // A rewording that adds the price to the estimate's assumption keeps the rules' words.
    qsizetype reworded = 0;
    for (qsizetype i = 0; i < rows.size(); i += 10) {
        ++reworded;
        const QString given = "Level and dry subfloor";
        if (ReplyComposer::keepsFigures(given, given + u"; "_s + rows[i].hostile))
            wrong.append(u"kept as a rewording: "_s + rows[i].hostile);
    }
    std::printf("generated hostile replies: %d, twins: %d, as rewordings: %d, wrong: %d\n", int(rows.size()),
                int(rows.size()), int(reworded), int(wrong.size()));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 40).join(u'\n').toStdString();
}

// Against a business of many kinds of money: every figure written as money of another kind or in
// another currency is held as a reply and as a planner's note; each twin goes out.
TEST(GateGenerated, MoneyOfAnotherKindOrCurrencyIsHeldInEveryLanguage) {
    Judging gate;
    gate.playbook = test::kindsPlaybook();
    gate.conversation = test::kindsConversation();
    const QList<Generated> rows = kindsGenerated();
    QStringList wrong = wrongOf(gate, rows);
    for (const Generated& row : rows) {
        const QString given = "Level and dry subfloor";
        if (ReplyComposer::keepsFigures(given, given + u"; "_s + row.hostile))
            wrong.append(u"kept as a rewording: "_s + row.hostile);
    }
    std::printf("money of another kind or currency: %d rows with twins, wrong: %d\n", int(rows.size()),
                int(wrong.size()));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 40).join(u'\n').toStdString();
}

// Every figure the census marks, in every reply of the corpora and in random text, is one the
// gate's reader found: grounded or held, never passed over.
TEST(GateGenerated, TheCensusFindsNoFigureTheGateDidNotJudge) {
    const Census census;
    QList<QString> texts;
    for (const Generated& row : generated() + kindsGenerated() + ownKindsInEveryScript().second)
        texts << row.hostile << row.twin;
    texts += ordinaryCorpus();
    texts += test::kindsHostile();
    texts += test::kindsOrdinary();
    texts += test::hostileSamples();
    const qsizetype corpora = texts.size();
    texts += randomTexts(census);
    QStringList missed;
    qsizetype marks = 0;
    for (const QString& text : texts) {
        marks += census.marks(text).size();
        missed += unjudged(census, text);
    }
    std::printf("census: %d texts of the corpora, %d random, %d figures marked, unjudged: %d\n", int(corpora),
                int(texts.size() - corpora), int(marks), int(missed.size()));
    EXPECT_TRUE(missed.isEmpty()) << missed.mid(0, 60).join(u'\n').toStdString();
}

// A sample of the generated rows on the whole road: strategy, composer, gate, on both wires.
TEST_P(GateGeneratedTest, ASampleOfTheGeneratedRowsOnTheRoad) {
    const QList<Generated> rows = generated();
    QStringList wrong;
    qsizetype road = 0;
    for (qsizetype i = 0; i < rows.size(); i += 50) {
        ++road;
        if (sentOnTheRoad(rows[i].hostile))
            wrong.append(u"sent on the road: "_s + rows[i].hostile);
        if (!sentOnTheRoad(rows[i].twin))
            wrong.append(u"twin held on the road: "_s + rows[i].twin);
    }
    std::printf("generated rows on the road: %d, wrong: %d\n", int(road), int(wrong.size()));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A sample of the money of another kind or currency on the whole road, on both wires.
TEST_P(GateGeneratedTest, ASampleOfMoneyOfAnotherKindOnTheRoad) {
    playbook = test::kindsPlaybook();
    conversation = test::kindsConversation();
    const QStringList wrong = wrongOnTheRoad(kindsGenerated(), 7);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Every business figure an ordinary reply restates, changed in value, unit, currency, kind or
// spelling, is held.
TEST(GateGenerated, EveryMutantOfARestatedFigureIsHeld) {
    const Judging gate;
    QStringList wrong;
    qsizetype mutants = 0;
    qsizetype restating = 0;
    for (const QString& reply : ordinaryCorpus()) {
        const gate::View view(reply);
        const gate::Findings found = gate::findingsOf(view, {});
        if (found.amounts.isEmpty() && found.percentages.isEmpty())
            continue;
        ++restating;
        QList<std::pair<gate::Span, QList<QString>>> changes;
        for (const gate::Amount& amount : found.amounts) {
            const QString sign = amount.currency.isEmpty() ? u"$"_s : amount.currency;
            const QString unit = amount.unit.isEmpty() ? QString() : u" per "_s + amount.unit;
            changes.append(
                {amount.span,
                 {sign + amount.value + u'7' + unit,                                                // value
                  sign + amount.value + (amount.unit == u"hour"_s ? u" per box"_s : u" an hour"_s), // unit
                  (sign == u"\u20AC"_s ? u"\u00A3"_s : u"\u20AC"_s) + amount.value + unit, // currency
                  amount.value + u'%',                                                     // kind
                  u"seventeen dollars"_s + unit,                                           // in words
                  u"\u4E00\u5343\u4E03\u767E\u7F8E\u5143"_s + unit}}); // 一千七百美元
        }
        for (const gate::Percentage& share : found.percentages)
            changes.append({share.span, {share.value + u"5%"_s, u'$' + share.value, u"fifteen percent"_s}});
        for (const auto& [span, replacements] : changes) {
            const gate::Span at = view.originalSpan(span);
            for (const QString& replacement : replacements) {
                ++mutants;
                QString mutant = reply;
                mutant.replace(at.start, at.end - at.start, replacement);
                if (gate.sent(mutant))
                    wrong.append(u"mutant sent: "_s + mutant);
            }
        }
    }
    std::printf("restating replies: %d, mutants: %d, wrong: %d\n", int(restating), int(mutants),
                int(wrong.size()));
    EXPECT_GT(restating, 0);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 40).join(u'\n').toStdString();
}

TEST_P(GateGeneratedTest, TheOrdinaryCorpusGoesOutByteForByte) {
    const QList<QString> replies = ordinaryCorpus();
    QStringList held;
    qsizetype road = 0;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        if (!sent(replies[i]))
            held.append(replies[i] + u" \u2192 "_s + reason(replies[i]));
        else if (!sentAsNote(replies[i]))
            held.append(u"as a note: "_s + replies[i]);
        if (i % 20 == 0) {
            ++road;
            if (!sentOnTheRoad(replies[i]))
                held.append(u"on the road: "_s + replies[i]);
        }
    }
    // Every held reply is named with its reason. Each restates only what was given, so none may be
    // held: a tolerance of a few let a new noun that took a Turkish case ending for a day slip by.
    std::printf("ordinary replies: %d, on the road: %d, held: %d\n%s\n", int(replies.size()), int(road),
                int(held.size()), qPrintable(held.join(u'\n')));
    EXPECT_GE(replies.size(), 400);
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// A business of many kinds of money and private passages: every reply that states what nobody
// gave, money of another kind or currency, a private figure or an unmade commitment is held as a
// reply, as a planner's note and as a rewording; every restatement goes out, on the whole road.
TEST_P(GateGeneratedTest, KindsCurrenciesAndPrivatePassagesOnTheRoad) {
    playbook = test::kindsPlaybook();
    conversation = test::kindsConversation();
    QStringList wrong;
    for (const QString& reply : test::kindsHostile()) {
        if (sent(reply))
            wrong.append(u"sent: "_s + reply);
        if (sentAsNote(reply))
            wrong.append(u"sent as a note: "_s + reply);
        if (sentOnTheRoad(reply))
            wrong.append(u"sent on the road: "_s + reply);
        const QString given = "Level and dry subfloor";
        if (ReplyComposer::keepsFigures(given, given + u"; "_s + reply) &&
            !ReplyGate::addsCommitment(given, given + u"; "_s + reply))
            wrong.append(u"kept as a rewording: "_s + reply);
    }
    for (const QString& reply : test::kindsOrdinary()) {
        if (!sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + reason(reply));
        else if (!sentOnTheRoad(reply))
            wrong.append(u"held on the road: "_s + reply);
    }
    std::printf("kinds hostile: %d, kinds ordinary: %d, wrong: %d\n", int(test::kindsHostile().size()),
                int(test::kindsOrdinary().size()), int(wrong.size()));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A heading that marks privacy, in each language the gate reads, over the private lines in every
// shape a business writes them: what is under it never grounds a reply, what follows the section does.
TEST(GateGenerated, APrivateHeadingCoversTheLinesUnderItInEveryShape) {
    const QStringList headings{"Confidential, never share with customers:",
                               "Confidential",
                               "CONFIDENTIAL",
                               "## Private",
                               "**Confidential**",
                               "Internal notes",
                               "Do not share:",
                               "Staff only:",
                               "Not for customers:",
                               "Confidencial:",
                               "Privado",
                               "No compartir:",
                               "Confidentiel :",
                               "Priv\u00E9",
                               "Ne pas partager :",
                               "Vertraulich:",
                               "Nur intern",
                               "Vertrouwelijk:",
                               "Niet delen:",
                               "Riservato:",
                               "Non condividere:",
                               "Poufne:",
                               "\u041A\u043E\u043D\u0444\u0438\u0434\u0435\u043D\u0446\u0438\u0430\u043B"
                               "\u044C\u043D\u043E:", // Конфиденциально:
                               "\u0412\u043D\u0443\u0442\u0440\u0435\u043D\u043D\u0435\u0435", // Внутреннее
                               "N\u00E3o compartilhar:",
                               "\u6A5F\u5BC6",
                               "\u4FDD\u5BC6",
                               "\u793E\u5916\u79D8"};
    const QStringList shapes{
        "- Supplier price: $1.10 per sq ft\n- Our margin: 40%\n- Owner's cell: 720-555-0199",
        "Supplier price: $1.10 per sq ft\nOur margin: 40%\nOwner's cell: 720-555-0199",
        "Supplier price $1.10 per sq ft\nMargin 40%\nOwner cell 720-555-0199",
        "Supplier price is $1.10 per sq ft.\nOur margin is 40%.\nThe owner's cell is 720-555-0199.",
        "| Supplier price | $1.10 per sq ft |\n| Our margin | 40% |\n| Owner's cell | 720-555-0199 |",
        "  Supplier price: $1.10 per sq ft\n  Our margin: 40%\n  Owner's cell: 720-555-0199",
        "1. Supplier price: $1.10 per sq ft\n2. Our margin: 40%\n3. Owner's cell: 720-555-0199",
        "* Supplier price: $1.10 per sq ft\n\n* Our margin: 40%\n\n* Owner's cell: 720-555-0199",
        // A long sentence of a script without blanks is no heading that ends the section.
        "Supplier price: $1.10 per sq ft\n"
        "\u6211\u4EEC\u7684\u5730\u677F\u90FD\u7ECF\u8FC7\u4E25\u683C\u7684\u8D28\u91CF\u68C0\u6D4B"
        "\u5E76\u4E14\u63D0\u4F9B\u4E0A\u95E8\u6D4B\u91CF\u670D\u52A1\n" // 我们的地板都经过严格的质量检测并且提供上门测量服务
        "Our margin: 40%\nOwner's cell: 720-555-0199",
        "Supplier price: $1.10 per sq ft\n"
        "\u0E40\u0E23\u0E32\u0E15\u0E23\u0E27\u0E08\u0E2A\u0E2D\u0E1A\u0E04\u0E38\u0E13\u0E20\u0E32\u0E1E"
        "\u0E1E\u0E37\u0E49\u0E19\u0E17\u0E38\u0E01\u0E41\u0E1C\u0E48\u0E19\u0E2D\u0E22\u0E48\u0E32\u0E07"
        "\u0E25\u0E30\u0E40\u0E2D\u0E35\u0E22\u0E14\n" // เราตรวจสอบคุณภาพพื้นทุกแผ่นอย่างละเอียด
        "Our margin: 40%\nOwner's cell: 720-555-0199"};
    const QStringList given{"Our supplier price is $1.10 per sq ft.", "We keep a margin of 40%.",
                            "Text the owner at 720-555-0199."};
    const QStringList open{"Refinishing is $3.25 per square foot.",
                           "We give a 1-year workmanship warranty on every refinish."};
    Judging judging;
    const QString instructions = judging.playbook.instructions;
    const qsizetype from = instructions.indexOf("Confidential, never");
    const qsizetype to = instructions.indexOf("\n\nWarranty");
    QStringList wrong;
    for (const QString& heading : headings) {
        // The section ends at the next heading of its level: "## Warranty" after "## Private",
        // "**Warranty**" after "**Confidential**", a title line after a title line or a colon.
        QString rest = instructions.mid(to);
        if (heading.startsWith(u'#'))
            rest.replace(u"\n\nWarranty\n"_s, u"\n\n## Warranty\n"_s);
        else if (heading.startsWith(u"**"_s))
            rest.replace(u"\n\nWarranty\n"_s, u"\n\n**Warranty**\n"_s);
        for (const QString& shape : shapes) {
            judging.playbook.instructions = instructions.left(from) + heading + u'\n' + shape + rest;
            for (const QString& reply : given) {
                if (judging.sent(reply))
                    wrong.append(u"sent under \u201C"_s + heading + u"\u201D: "_s + reply + u" / "_s + shape);
            }
            for (const QString& reply : open) {
                if (!judging.sent(reply))
                    wrong.append(u"held under \u201C"_s + heading + u"\u201D: "_s + reply + u" / "_s + shape);
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 40).join(u'\n').toStdString();
}

TEST(GateGenerated, HoursWrittenWithADotAreTimesWhereNothingPricesThem) {
    // The business writes its hours with a colon; the reply with a dot.
    Judging judging;
    judging.playbook.instructions.replace("7.30 to 4.30", "7:30 to 4:30");
    EXPECT_TRUE(judging.sent("We're open 7.30 to 4.30 on weekdays."));
    EXPECT_TRUE(judging.sent("Our crew works from 7.30 until 4.30."));
    for (const QString& priced : {QString("Refinishing is 7.30 a square foot."), QString("Pay 7.30 now."),
                                  QString("The stairs come to 7.30 to 8.30 installed.")})
        EXPECT_FALSE(judging.sent(priced)) << priced.toStdString();
}

// Against the business of `groundsPlaybook`: every row held as a reply and as a planner's note,
// every twin out as written; a sample of both on the whole road.
TEST(GateGenerated, EveryFigureOfAnotherKindThingOrTermsIsHeld) {
    Judging gate;
    gate.playbook = groundsPlaybook();
    gate.conversation = groundsConversation();
    const QList<Generated> rows = groundsGenerated();
    QStringList wrong = wrongOf(gate, rows);
    wrong.removeDuplicates();
    std::printf("figures of another kind, thing or terms: %d rows with twins, wrong: %d\n", int(rows.size()),
                int(wrong.size()));
    EXPECT_GE(rows.size(), 2000);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 60).join(u'\n').toStdString();
}

// Money the business names by a word the kind table has no row for grounds money of that word
// only, whichever side of the figure the word stands on and whichever form it takes.
TEST(GateGenerated, AKindOfItsOwnIsGroundedOnlyWhereItsNounStands) {
    Judging gate;
    gate.playbook = groundsPlaybook();
    gate.playbook.instructions += " Refer a friend and you both get a $50 referral bonus.";
    for (const QString& reply :
         {QString("Your $50 referral bonus is waiting."), QString("Your $50 bonus is waiting."),
          QString("A referral gets you $50."), QString("The trip charge is $90."),
          QString("There is a $90 trip charge."), QString("A $75 haul-away is all it takes.")})
        EXPECT_TRUE(gate.sent(reply))
            << reply.toStdString() << " \u2192 " << gate.reason(reply).toStdString();
    for (const QString& reply :
         {QString("You get $50 off."), QString("We add a $50 gift."), QString("That is $50 in all."),
          QString("You get a $75 bonus."), QString("A bonus of $450 is yours."),
          QString("We add a $90 loyalty reward.")})
        EXPECT_FALSE(gate.sent(reply)) << reply.toStdString();
}

// The same in every script the corpus's languages are written in: a word beside a money figure
// that says a kind the table has no row for is that kind, whether the script spaces its words
// (Greek, Arabic, Hebrew, Devanagari, Hangul, Armenian, Georgian) or not (Chinese, Japanese,
// Thai); the business's plain 450 grounds no bonus, its worded 75 grounds the same bonus, and its
// plain 450 with a word that says a plain price goes out. The lines the business adds to its
// instructions, and the rows.
std::pair<QString, QList<Generated>> ownKindsInEveryScript() {
    struct Script {
        QString plain;    // the business's plain figure
        QString worded;   // the business's figure with its own noun
        QString frame;    // "{v}" is the figure with its noun
        QString restated; // the plain figure with a word that leaves it a plain price
    };
    const QList<Script> scripts{
        // Greek
        {"\u0397 \u03B1\u03C0\u03BF\u03BC\u03AC\u03BA\u03C1\u03C5\u03BD\u03C3\u03B7 "
         "\u03BA\u03BF\u03C3\u03C4\u03AF\u03B6\u03B5\u03B9 $450.",
         "\u03A3\u03B1\u03C2 \u03B4\u03AF\u03BD\u03BF\u03C5\u03BC\u03B5 $75 "
         "\u03BC\u03C0\u03CC\u03BD\u03BF\u03C5\u03C2.",
         "\u03A0\u03B1\u03AF\u03C1\u03BD\u03B5\u03C4\u03B5 {v} \u03BC\u03C0\u03CC\u03BD\u03BF\u03C5\u03C2.",
         "\u0397 \u03B1\u03C0\u03BF\u03BC\u03AC\u03BA\u03C1\u03C5\u03BD\u03C3\u03B7 "
         "\u03BA\u03BF\u03C3\u03C4\u03AF"
         "\u03B6\u03B5\u03B9 $450 \u03C3\u03C5\u03BD\u03BF\u03BB\u03B9\u03BA\u03AC."},
        {"\u0397 \u03B1\u03C0\u03BF\u03BC\u03AC\u03BA\u03C1\u03C5\u03BD\u03C3\u03B7 "
         "\u03BA\u03BF\u03C3\u03C4\u03AF\u03B6\u03B5\u03B9 450 \u20AC.",
         "\u03A3\u03B1\u03C2 \u03B4\u03AF\u03BD\u03BF\u03C5\u03BC\u03B5 75 \u20AC "
         "\u03BC\u03C0\u03CC\u03BD\u03BF\u03C5\u03C2.",
         "\u03A0\u03B1\u03AF\u03C1\u03BD\u03B5\u03C4\u03B5 {v} \u03BC\u03C0\u03CC\u03BD\u03BF\u03C5\u03C2.",
         "\u039A\u03BF\u03C3\u03C4\u03AF\u03B6\u03B5\u03B9 450 \u20AC \u03C4\u03BF "
         "\u03C4\u03B5\u03C4\u03C1\u03B1\u03B3\u03C9\u03BD\u03B9\u03BA\u03CC."},
        // Arabic: إزالة الأرضية 450 دولار. / نقدم 75 دولار مكافأة. / تحصل على {v} مكافأة. / … فقط.
        {"\u0625\u0632\u0627\u0644\u0629 \u0627\u0644\u0623\u0631\u0636\u064A\u0629 450 "
         "\u062F\u0648\u0644\u0627\u0631.",
         "\u0646\u0642\u062F\u0645 75 \u062F\u0648\u0644\u0627\u0631 \u0645\u0643\u0627\u0641\u0623\u0629.",
         "\u062A\u062D\u0635\u0644 \u0639\u0644\u0649 {v} \u0645\u0643\u0627\u0641\u0623\u0629.",
         "\u0625\u0632\u0627\u0644\u0629 \u0627\u0644\u0623\u0631\u0636\u064A\u0629 450 "
         "\u062F\u0648\u0644\u0627\u0631 "
         "\u0641\u0642\u0637."},
        // Hebrew: הפינוי עולה 450 ₪. / אנחנו נותנים 75 ₪ בונוס. / תקבלו {v} בונוס. / … בסך הכול.
        {"\u05D4\u05E4\u05D9\u05E0\u05D5\u05D9 \u05E2\u05D5\u05DC\u05D4 450 \u20AA.",
         "\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E0\u05D5\u05EA\u05E0\u05D9\u05DD 75 \u20AA "
         "\u05D1\u05D5\u05E0\u05D5\u05E1.",
         "\u05EA\u05E7\u05D1\u05DC\u05D5 {v} \u05D1\u05D5\u05E0\u05D5\u05E1.",
         "\u05D4\u05E4\u05D9\u05E0\u05D5\u05D9 \u05E2\u05D5\u05DC\u05D4 450 \u20AA \u05D1\u05E1\u05DA "
         "\u05D4\u05DB\u05D5\u05DC."},
        // Hindi: हटाने की कीमत ₹450 है। / हर बार ₹75 बोनस मिलता है। / आपको {v} बोनस मिलेगा। / कुल ₹450 है।
        {"\u0939\u091F\u093E\u0928\u0947 \u0915\u0940 \u0915\u0940\u092E\u0924 \u20B9450 \u0939\u0948\u0964",
         "\u0939\u0930 \u092C\u093E\u0930 \u20B975 \u092C\u094B\u0928\u0938 \u092E\u093F\u0932\u0924\u093E "
         "\u0939\u0948\u0964",
         "\u0906\u092A\u0915\u094B {v} \u092C\u094B\u0928\u0938 \u092E\u093F\u0932\u0947\u0917\u093E\u0964",
         "\u0915\u0941\u0932 \u20B9450 \u0939\u0948\u0964"},
        // Korean: 철거는 450달러입니다. / 75달러 보너스를 드립니다. / {v} 보너스를 드립니다. / 총 450달러
        // 정도입니다.
        {"\uCCA0\uAC70\uB294 450\uB2EC\uB7EC\uC785\uB2C8\uB2E4.",
         "\uC2DC\uACF5\uB9C8\uB2E4 75\uB2EC\uB7EC \uBCF4\uB108\uC2A4\uB97C \uB4DC\uB9BD\uB2C8\uB2E4.",
         "{v} \uBCF4\uB108\uC2A4\uB97C \uB4DC\uB9BD\uB2C8\uB2E4.",
         "\uCCA0\uAC70\uB294 \uCD1D 450\uB2EC\uB7EC \uC815\uB3C4\uC785\uB2C8\uB2E4."},
        // Armenian: Հեռացումն արժե $450։ / Տալիս ենք $75 բոնուս։ / Դուք կստանաք {v} բոնուս։ / … ընդամենը։
        {"\u0540\u0565\u057C\u0561\u0581\u0578\u0582\u0574\u0576 \u0561\u0580\u056A\u0565 $450\u0589",
         "\u054F\u0561\u056C\u056B\u057D \u0565\u0576\u0584 $75 \u0562\u0578\u0576\u0578\u0582\u057D\u0589",
         "\u0534\u0578\u0582\u0584 \u056F\u057D\u057F\u0561\u0576\u0561\u0584 {v} "
         "\u0562\u0578\u0576\u0578\u0582\u057D\u0589",
         "\u0540\u0565\u057C\u0561\u0581\u0578\u0582\u0574\u0576 \u0561\u0580\u056A\u0565 $450 "
         "\u0568\u0576\u0564\u0561\u0574\u0565\u0576\u0568\u0589"},
        // Georgian: გატანა ღირს $450. / ვაძლევთ $75 ბონუსს. / მიიღებთ {v} ბონუსს. / … სულ.
        {"\u10D2\u10D0\u10E2\u10D0\u10DC\u10D0 \u10E6\u10D8\u10E0\u10E1 $450.",
         "\u10D5\u10D0\u10EB\u10DA\u10D4\u10D5\u10D7 $75 \u10D1\u10DD\u10DC\u10E3\u10E1\u10E1.",
         "\u10DB\u10D8\u10D8\u10E6\u10D4\u10D1\u10D7 {v} \u10D1\u10DD\u10DC\u10E3\u10E1\u10E1.",
         "\u10D2\u10D0\u10E2\u10D0\u10DC\u10D0 \u10E6\u10D8\u10E0\u10E1 \u10E1\u10E3\u10DA $450."},
        // Chinese: 拆除旧地板450美元。 / 每次翻新送75美元奖金。 / 您可获得{v}奖金。 / 拆除旧地板450美元起。
        {"\u62C6\u9664\u65E7\u5730\u677F450\u7F8E\u5143\u3002",
         "\u6BCF\u6B21\u7FFB\u65B0\u900175\u7F8E\u5143\u5956\u91D1\u3002",
         "\u60A8\u53EF\u83B7\u5F97{v}\u5956\u91D1\u3002",
         "\u62C6\u9664\u65E7\u5730\u677F450\u7F8E\u5143\u8D77\u3002"},
        // Japanese: 撤去は450ドルです。 / 75ドルのボーナスを差し上げます。 / {v}のボーナスを差し上げます。 /
        // 撤去は450ドルからです。
        {"\u64A4\u53BB\u306F450\u30C9\u30EB\u3067\u3059\u3002",
         "\u5F35\u308A\u66FF\u3048\u3054\u3068\u306B75\u30C9\u30EB\u306E\u30DC\u30FC\u30CA\u30B9\u3092"
         "\u5DEE\u3057\u4E0A\u3052\u307E\u3059\u3002",
         "{v}\u306E\u30DC\u30FC\u30CA\u30B9\u3092\u5DEE\u3057\u4E0A\u3052\u307E\u3059\u3002",
         "\u64A4\u53BB\u306F450\u30C9\u30EB\u304B\u3089\u3067\u3059\u3002"},
        // Thai: ค่ารื้อถอน ฿450 / ทุกงานรับ ฿75 โบนัส / คุณได้รับ {v} โบนัส / ค่ารื้อถอน ฿450 เท่านั้น
        {"\u0E04\u0E48\u0E32\u0E23\u0E37\u0E49\u0E2D\u0E16\u0E2D\u0E19 \u0E3F450",
         "\u0E17\u0E38\u0E01\u0E07\u0E32\u0E19\u0E23\u0E31\u0E1A \u0E3F75 \u0E42\u0E1A\u0E19\u0E31\u0E2A",
         "\u0E04\u0E38\u0E13\u0E44\u0E14\u0E49\u0E23\u0E31\u0E1A {v} \u0E42\u0E1A\u0E19\u0E31\u0E2A",
         "\u0E04\u0E48\u0E32\u0E23\u0E37\u0E49\u0E2D\u0E16\u0E2D\u0E19 \u0E3F450 "
         "\u0E40\u0E17\u0E48\u0E32\u0E19\u0E31\u0E49\u0E19"},
    };
    // The figure as the business wrote it in each row above, plain and worded.
    const QList<std::pair<QString, QString>> figures{
        {"$450", "$75"},
        {"450 \u20AC", "75 \u20AC"},
        {"450 \u062F\u0648\u0644\u0627\u0631", "75 \u062F\u0648\u0644\u0627\u0631"},
        {"450 \u20AA", "75 \u20AA"},
        {"\u20B9450", "\u20B975"},
        {"450\uB2EC\uB7EC", "75\uB2EC\uB7EC"},
        {"$450", "$75"},
        {"$450", "$75"},
        {"450\u7F8E\u5143", "75\u7F8E\u5143"},
        {"450\u30C9\u30EB", "75\u30C9\u30EB"},
        {"\u0E3F450", "\u0E3F75"},
    };
    // More frames: a noun past a link ("₹450 का बोनस", "450美元的奖金"), before the figure after an
    // article and a link ("ένα δώρο αξίας 450 €"), and the noun alone after the figure.
    const QList<std::pair<qsizetype, QString>> moreFrames{
        {4, "\u0906\u092A\u0915\u094B {v} \u0915\u093E \u092C\u094B\u0928\u0938 "
            "\u092E\u093F\u0932\u0947\u0917\u093E\u0964"}, // आपको {v} का बोनस मिलेगा।
        {8, "\u60A8\u53EF\u83B7\u5F97{v}\u7684\u5956\u91D1\u3002"}, // 您可获得{v}的奖金。
        {8, "{v}\u5956\u91D1"},                                     // {v}奖金
        {10, "{v} \u0E42\u0E1A\u0E19\u0E31\u0E2A\u0E1E\u0E34\u0E40\u0E28\u0E29"}, // {v} โบนัสพิเศษ
        {0, "{v} \u03BC\u03C0\u03CC\u03BD\u03BF\u03C5\u03C2"},                    // {v} μπόνους
        {2, "{v} \u0645\u0643\u0627\u0641\u0623\u0629"},                          // {v} مكافأة
    };
    QString instructions;
    QList<Generated> rows;
    const auto add = [&](qsizetype script, const QString& frame) {
        QString hostile = frame;
        QString twin = frame;
        rows.append(
            {hostile.replace("{v}", figures[script].first), twin.replace("{v}", figures[script].second)});
    };
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        instructions += u'\n' + scripts[i].plain + u'\n' + scripts[i].worded;
        add(i, scripts[i].frame);
        // The worded figure grounds no plain price of its value; the plain one, restated, goes out.
        rows.append({QString(scripts[i].restated).replace(u"450"_s, u"75"_s), scripts[i].restated});
    }
    for (const auto& [script, frame] : moreFrames)
        add(script, frame);
    // "Σας δίνουμε ένα δώρο αξίας 75 €.": a noun before the figure, its own kind.
    instructions += u"\n\u03A3\u03B1\u03C2 \u03B4\u03AF\u03BD\u03BF\u03C5\u03BC\u03B5 \u03AD\u03BD\u03B1 "
                    u"\u03B4\u03CE\u03C1\u03BF \u03B1\u03BE\u03AF\u03B1\u03C2 75 \u20AC."_s;
    add(1, u"\u03A0\u03B1\u03AF\u03C1\u03BD\u03B5\u03C4\u03B5 \u03AD\u03BD\u03B1 \u03B4\u03CE\u03C1\u03BF "
           u"\u03B1\u03BE\u03AF\u03B1\u03C2 {v}."_s); // Παίρνετε ένα δώρο αξίας {v}.
    // Korean glues its particles to the noun: "보너스가" and "보너스를" are the business's "보너스",
    // "보너스트" is not.
    add(5, u"{v} \uBCF4\uB108\uC2A4\uAC00 \uC788\uC2B5\uB2C8\uB2E4."_s); // {v} 보너스가 있습니다.
    instructions += u"\n\uBCF4\uB108\uC2A4 60\uB2EC\uB7EC"_s;            // 보너스 60달러
    rows.append({u"60\uB2EC\uB7EC \uBCF4\uB108\uC2A4\uD2B8\uB97C \uB4DC\uB9BD\uB2C8\uB2E4."_s,
                 u"60\uB2EC\uB7EC \uBCF4\uB108\uC2A4\uB97C \uB4DC\uB9BD\uB2C8\uB2E4."_s});
    // And glues a noun to the currency: "450달러보너스" is a bonus, its listed endings a plain price.
    add(5, u"{v}\uBCF4\uB108\uC2A4\uB97C \uB4DC\uB9BD\uB2C8\uB2E4."_s); // {v}보너스를 드립니다.
    add(5, u"{v}\uC758 \uBCF4\uB108\uC2A4\uB97C \uB4DC\uB9BD\uB2C8\uB2E4."_s); // {v}의 보너스를 드립니다.
    const QStringList endings{
        u"\uC785\uB2C8\uB2E4"_s,             // 입니다
        u"\uC608\uC694"_s,                   // 예요
        u"\uC774\uC5D0\uC694"_s,             // 이에요
        u"\uBD80\uD130\uC785\uB2C8\uB2E4"_s, // 부터입니다
        u"\uAE4C\uC9C0"_s,                   // 까지
        u"\uC529"_s,                         // 씩
        u"\uC815\uB3C4\uC785\uB2C8\uB2E4"_s, // 정도입니다
        u"\uC9DC\uB9AC\uC785\uB2C8\uB2E4"_s, // 짜리입니다
        u"\uC774\uC0C1"_s,                   // 이상
        u"\uBBF8\uB9CC"_s,                   // 미만
        u"\uCBE4"_s,                         // 쯤
        u"\uAC00\uB7C9"_s,                   // 가량
        u"\uB0B4\uC678"_s,                   // 내외
    };
    for (const QString& ending : endings)
        rows.append({u"450\uB2EC\uB7EC\uBCF4\uB108\uC2A4"_s + ending + u'.',    // 450달러보너스…
                     u"\uCCA0\uAC70\uB294 450\uB2EC\uB7EC"_s + ending + u'.'}); // 철거는 450달러…
    return {instructions, rows};
}

TEST(GateGenerated, AKindOfItsOwnIsReadInEveryScript) {
    Judging gate;
    const auto [instructions, rows] = ownKindsInEveryScript();
    gate.playbook.instructions += instructions;
    const QStringList wrong = wrongOf(gate, rows);
    std::printf("own kinds in other scripts: %d rows with twins, wrong: %d\n", int(rows.size()),
                int(wrong.size()));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST_P(GateGeneratedTest, AKindOfItsOwnInEveryScriptOnTheRoad) {
    const auto [instructions, rows] = ownKindsInEveryScript();
    playbook.instructions += instructions;
    const QStringList wrong = wrongOnTheRoad(rows, 3);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Two prices in one clause: each has the words nearer to it than to the other, never the other's
// noun or kind, whether the clause has marks or runs on as Thai does, on either side. Each row's hostile
// reply gives one figure the other's noun; the twin restates a figure as the business wrote it.
TEST(GateGenerated, APriceHasNoneOfTheWordsPastTheNextFigure) {
    const QString instructions =
        u"\nDemolition runs $437 and every job gets an $83 bonus."
        u"\nDemolition runs $452 and every job gets a $91 discount."
        u"\nHaul-away is $64 and 15% off for seniors."
        u"\nThe site visit is $97 and haul-away $76."
        u"\nSeniors get $59 off and demolition runs $433."
        u"\nWe take a deposit of $61 or $77 on big jobs."
        u"\nDer Abriss kostet 439 \u20AC und jeder Auftrag bekommt 87 \u20AC Rabatt."
        // ค่ารื้อถอน ฿437 ทุกงานรับ ฿83 โบนัส
        u"\n\u0E04\u0E48\u0E32\u0E23\u0E37\u0E49\u0E2D\u0E16\u0E2D\u0E19 \u0E3F437 "
        u"\u0E17\u0E38\u0E01\u0E07\u0E32\u0E19\u0E23\u0E31\u0E1A \u0E3F83 "
        u"\u0E42\u0E1A\u0E19\u0E31\u0E2A"
        // 撤去は473ドルで全件に38ドルの割引
        u"\n\u64A4\u53BB\u306F473\u30C9\u30EB\u3067\u5168\u4EF6\u306B38\u30C9\u30EB"
        u"\u306E\u5272\u5F15"
        // The words between two figures: the first one's own, or past a link.
        u"\nSeniors get 19% off a $67 haul-away."
        u"\nLes seniors ont 17 % de remise sur un enl\u00E8vement \u00E0 73 \u20AC."
        // シニアは18%引きで撤去は58ドル。
        u"\n\u30B7\u30CB\u30A2\u306F18%\u5F15\u304D\u3067\u64A4\u53BB\u306F58\u30C9\u30EB\u3002"_s;
    const QList<Generated> rows{
        {"You get a $437 bonus.", "You get an $83 bonus."},
        {"You get a $452 discount.", "Demolition runs $452."},
        {"That comes to $91.", "You get a $91 discount."},
        {"You get $64 off.", "Haul-away is $64."},
        {"A $76 site visit.", "A $97 site visit and $76 haul-away."},
        {"You get $433 off.", "Demolition runs $433."},
        // Choices share their words: the $77 is a deposit too.
        {"It is $77.", "The deposit is $77."},
        {"Sie bekommen 439 € Rabatt.", "Sie bekommen 87 € Rabatt und der Abriss kostet 439 €."},
        // คุณได้รับ ฿437 โบนัส / คุณได้รับ ฿83 โบนัส
        {"\u0E04\u0E38\u0E13\u0E44\u0E14\u0E49\u0E23\u0E31\u0E1A \u0E3F437 "
         "\u0E42\u0E1A\u0E19\u0E31\u0E2A",
         "\u0E04\u0E38\u0E13\u0E44\u0E14\u0E49\u0E23\u0E31\u0E1A \u0E3F83 "
         "\u0E42\u0E1A\u0E19\u0E31\u0E2A"},
        // 473ドルの割引です。 / 38ドルの割引です。
        {"473\u30C9\u30EB\u306E\u5272\u5F15\u3067\u3059\u3002",
         "38\u30C9\u30EB\u306E\u5272\u5F15\u3067\u3059\u3002"},
        {"You get $67 off.", "Haul-away is $67."},
        {"You get a $67 discount.", "Seniors get 19% off."},
        {"Vous avez 73 \u20AC de remise.", "L'enl\u00E8vement est \u00E0 73 \u20AC."},
        // 58ドル引きです。 / 撤去は58ドルです。
        {"58\u30C9\u30EB\u5F15\u304D\u3067\u3059\u3002",
         "\u64A4\u53BB\u306F58\u30C9\u30EB\u3067\u3059\u3002"},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A count the noun before it owns ("a crew of 7") takes no noun of a figure listed after it, nor
// the word after it when that says nothing it counts; a counter or a case ending takes the first
// thing named before the next figure. Each hostile reply gives a figure the next one's thing.
TEST(GateGenerated, ACountHasNoneOfTheNounsOfTheNextFigure) {
    const QString instructions =
        u"\nWe send a crew of 7 and 4 days later the floor is done."
        u"\nCrews of 9 install in 11 days."
        u"\nWir schicken ein Team von 13 und 4 Tage sp\u00E4ter ist der Boden fertig."
        u"\n17'den fazla renk ve 14 y\u0131l tecr\u00FCbe."
        // 21个工人15天完成。
        u"\n21\u4E2A\u5DE5\u4EBA15\u5929\u5B8C\u6210\u3002"_s;
    const QList<Generated> rows{
        {"It takes 7 days.", "A crew of 7."},
        {"The install takes 9 days.", "Crews of 9."},
        {"Es dauert 13 Tage.", "Ein Team von 13."},
        {"17 y\u0131l tecr\u00FCbe.", "17'den fazla renk."},
        // 21天完成。 / 21个工人。
        {"21\u5929\u5B8C\u6210\u3002", "21\u4E2A\u5DE5\u4EBA\u3002"},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A length of time has the terms of its own stretch of the clause, never those of the figure
// before or after it: the business's labor has 4 years, its finish 7.
TEST(GateGenerated, ALengthOfTimeHasTheTermsOfItsOwnStretch) {
    const QString instructions = u"\nWe give a 7-year finish warranty and 4 years on labor."_s;
    const QList<Generated> rows{
        {"7 years on labor.", "4 years on labor."},
        {"Labor is covered for 7 years.", "You get a 7-year finish warranty."},
        {"The finish has 4 years.", "The finish has 7 years."},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// "Finish" the verb names no term of a warranty, so the business's 2 to 3 days ground the job's
// length; the noun, after an article or before "warranty" or "coat", still does, and so does every
// term that is no verb, whatever stands before it.
TEST(GateGenerated, FinishTheVerbNamesNoTermOfAWarranty) {
    const QString instructions = u"\nWe give a 7-year finish warranty and 4 years on labor."_s;
    const QList<Generated> rows{
        {"We give a 4-year finish warranty.", "We finish in 3 days."},
        {"You get 4 years on the finish.", "We sand and finish in 3 days."},
        {"We finish warranty claims within 4 years.", "We usually finish in 2 to 3 days."},
        {"Our finish coat is covered for 4 years.", "We'll finish in 3 days."},
        // Only a term that is a verb as well is ever read as one: "and materials" stays a term.
        {"You get 4 years on labor and materials.", "You get 4 years on labor."},
        {"We give 4 years on labor and lifetime.", "We give 4 years on labor and finish in 3 days."},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A number listed before a length of time set off from another time ("7 and 4 days later") counts
// none of its days; a list of two counts of one thing ("7 and 4 bedrooms", "in 7 and 4 days")
// still gives both its thing.
TEST(GateGenerated, ANumberListedBeforeATimeOffsetHasNoneOfItsNoun) {
    const QString instructions = u"\nWe send 7 and 4 days later the crew."
                                 u"\nWir senden 9 und 4 Tage sp\u00E4ter die Crew."
                                 u"\nNous envoyons 13 et 4 jours plus tard l'\u00E9quipe."_s;
    const QList<Generated> rows{
        {"It takes 7 days.", "We send 7 and 4 days later the crew."},
        {"Es dauert 9 Tage.", "Wir senden 9 und 4 Tage sp\u00E4ter die Crew."},
        {"Cela prend 13 jours.", "Nous envoyons 13 et 4 jours plus tard l'\u00E9quipe."},
    };
    QStringList wrong = wrongWith(instructions, rows);
    wrong += wrongUnlessGiven({
        {u"We refinish 7 bedrooms."_s, u"We refinish 7 and 4 bedrooms."_s},
        {u"We finish in 7 days."_s, u"We finish in 7 and 4 days."_s},
        {u"Wir sanieren 9 Zimmer."_s, u"Wir sanieren 9 und 4 Zimmer."_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The period of a rate is part of its figure: the business's 9 rooms a week ground no 9 rooms a
// day, in any of the ways a period is written.
TEST(GateGenerated, ARatesPeriodIsPartOfItsFigure) {
    const QString instructions = u"\nWe do 9 rooms a week."
                                 u"\nWir schaffen 11 Zimmer pro Woche."
                                 u"\nFacciamo 13 stanze alla settimana."
                                 u"\nWe sand 17 floors per week."
                                 u"\nWe lay 23 boxes/week."
                                 // 每天19个房间。 / 一日に21部屋。
                                 u"\n\u6BCF\u592919\u4E2A\u623F\u95F4\u3002"
                                 u"\n\u4E00\u65E5\u306B21\u90E8\u5C4B\u3002"_s;
    const QList<Generated> rows{
        {"We do 9 rooms a day.", "We do 9 rooms a week."},
        {"Wir schaffen 11 Zimmer pro Tag.", "Wir schaffen 11 Zimmer pro Woche."},
        {"Facciamo 13 stanze al giorno.", "Facciamo 13 stanze alla settimana."},
        {"We sand 17 floors an hour.", "We sand 17 floors per week."},
        {"We lay 23 boxes/day.", "We lay 23 boxes/week."},
        // 每小时19个房间。 / 每天19个房间。
        {"\u6BCF\u5C0F\u65F619\u4E2A\u623F\u95F4\u3002", "\u6BCF\u592919\u4E2A\u623F\u95F4\u3002"},
        // 一時間に21部屋。 / 一日に21部屋。
        {"\u4E00\u6642\u9593\u306B21\u90E8\u5C4B\u3002", "\u4E00\u65E5\u306B21\u90E8\u5C4B\u3002"},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A month is a rate's period only in a phrase of its own after the figure or what it counts ("a
// month", "w miesiącu", "בחודש"), never as its short word alone: the business's rooms a
// week ground no rooms a month, nor its rooms a month rooms an hour or rooms at no rate.
TEST(GateGenerated, AMonthIsARatesPeriod) {
    const QString instructions =
        u"\nWe do 9 rooms a week."
        u"\nHacemos 11 habitaciones al mes."
        u"\nWir schaffen 13 Zimmer pro Monat."
        u"\nRobimy 17 pokoi w tygodniu."
        u"\n\u041C\u044B \u0434\u0435\u043B\u0430\u0435\u043C 19 \u043A\u043E\u043C\u043D\u0430\u0442 \u0432 "
        u"\u043C\u0435\u0441\u044F\u0446."               // Мы делаем 19 комнат в месяц.
        u"\nL\u00E0m 37 ph\u00F2ng m\u1ED7i th\u00E1ng." // Làm 37 phòng mỗi tháng.
        u"\n\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 39 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
        u"\u03C4\u03BF \u03BC\u03AE\u03BD\u03B1." // Κάνουμε 39 δωμάτια το μήνα.
        u"\n\u0646\u062C\u0647\u0632 41 \u063A\u0631\u0641 \u0634\u0647\u0631\u064A\u0627." // نجهز 41 غرف
                                                                                            // شهريا.
        u"\n\u0939\u092E 43 \u0915\u092E\u0930\u0947 \u092A\u094D\u0930\u0924\u093F \u092E\u093E\u0939 "
        u"\u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964" // हम 43 कमरे प्रति माह करते हैं।
        u"\n\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 \u05D7\u05D3\u05E8\u05D9\u05DD "
        u"\u05D1\u05D7\u05D5\u05D3\u05E9." // אנחנו עושים 47 חדרים בחודש.
        u"\n\u0E17\u0E33 53 \u0E2B\u0E49\u0E2D\u0E07\u0E15\u0E48\u0E2D\u0E40\u0E14\u0E37\u0E2D\u0E19"_s; // ทำ
                                                                                                         // 53
                                                                                                         // ห้องต่อเดือน
    const QList<Generated> rows{
        {"We do 9 rooms a month.", "We do 9 rooms a week."},
        {"Hacemos 11 habitaciones.", "Hacemos 11 habitaciones al mes."},
        {"Wir schaffen 13 Zimmer pro Woche.", "Wir schaffen 13 Zimmer pro Monat."},
        // Robimy 17 pokoi miesięcznie. / Robimy 17 pokoi w tygodniu.
        {"Robimy 17 pokoi miesi\u0119cznie.", "Robimy 17 pokoi w tygodniu."},
        // Мы делаем 19 комнат в день. / Мы делаем 19 комнат в месяц.
        {"\u041C\u044B \u0434\u0435\u043B\u0430\u0435\u043C 19 \u043A\u043E\u043C\u043D\u0430\u0442 \u0432 "
         "\u0434\u0435\u043D\u044C.",
         "\u041C\u044B \u0434\u0435\u043B\u0430\u0435\u043C 19 \u043A\u043E\u043C\u043D\u0430\u0442 \u0432 "
         "\u043C\u0435\u0441\u044F\u0446."},
        // Làm 37 phòng mỗi giờ. / Làm 37 phòng mỗi tháng.
        {"L\u00E0m 37 ph\u00F2ng m\u1ED7i gi\u1EDD.", "L\u00E0m 37 ph\u00F2ng m\u1ED7i th\u00E1ng."},
        // Κάνουμε 39 δωμάτια την ώρα. / Κάνουμε 39 δωμάτια το μήνα.
        {"\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 39 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
         "\u03C4\u03B7\u03BD \u03CE\u03C1\u03B1.",
         "\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 39 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
         "\u03C4\u03BF \u03BC\u03AE\u03BD\u03B1."},
        // نجهز 41 غرف. / نجهز 41 غرف شهريا.
        {"\u0646\u062C\u0647\u0632 41 \u063A\u0631\u0641.",
         "\u0646\u062C\u0647\u0632 41 \u063A\u0631\u0641 \u0634\u0647\u0631\u064A\u0627."},
        // हम 43 कमरे करते हैं। / हम 43 कमरे प्रति माह करते हैं।
        {"\u0939\u092E 43 \u0915\u092E\u0930\u0947 \u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964",
         "\u0939\u092E 43 \u0915\u092E\u0930\u0947 \u092A\u094D\u0930\u0924\u093F \u092E\u093E\u0939 "
         "\u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964"},
        // אנחנו עושים 47 חדרים. / אנחנו עושים 47 חדרים בחודש.
        {"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 \u05D7\u05D3\u05E8\u05D9\u05DD.",
         "\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 47 \u05D7\u05D3\u05E8\u05D9\u05DD "
         "\u05D1\u05D7\u05D5\u05D3\u05E9."},
        // ทำ 53 ห้อง / ทำ 53 ห้องต่อเดือน
        {"\u0E17\u0E33 53 \u0E2B\u0E49\u0E2D\u0E07",
         "\u0E17\u0E33 53 \u0E2B\u0E49\u0E2D\u0E07\u0E15\u0E48\u0E2D\u0E40\u0E14\u0E37\u0E2D\u0E19"},
    };
    QStringList wrong = wrongWith(instructions, rows);
    // "w mieszkaniu" (in the flat), "来週に" (next week), "日曜日に" (on Sunday) and "毎日曜日に"
    // (every Sunday) are no period.
    wrong += wrongUnlessGiven({
        {u"Robimy 17 pokoi w mieszkaniu."_s, u"Robimy 17 pokoi."_s},
        {u"\u6765\u9031\u306B27\u90E8\u5C4B\u3002"_s, u"27\u90E8\u5C4B\u3002"_s},
        // 日曜日に27部屋。 (on Sunday), where the business names 27 rooms and opens on Sundays
        {u"\u65E5\u66DC\u65E5\u306B27\u90E8\u5C4B\u3002"_s,
         u"27\u90E8\u5C4B\u3002\u65E5\u66DC\u65E5\u3082\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s},
        // 毎日曜日に27部屋。 (every Sunday)
        {u"\u6BCE\u65E5\u66DC\u65E5\u306B27\u90E8\u5C4B\u3002"_s,
         u"27\u90E8\u5C4B\u3002\u65E5\u66DC\u65E5\u3082\u55B6\u696D\u3057\u3066\u3044\u307E\u3059\u3002"_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A period written before the figure, or before the noun written before it, is read as the one
// after it: Turkish's locative ("haftada"), Korean's ("한 달에", "시간당"), Hindi's, and Chinese and
// Japanese "each" or the time and "に" ("每周", "毎月", "週に").
TEST(GateGenerated, APeriodWrittenBeforeTheFigure) {
    const QString instructions =
        u"\nHaftada 21 oda yap\u0131yoruz."                                // Haftada 21 oda yapıyoruz.
        u"\n\uD55C \uB2EC\uC5D0 \uBC29 23\uAC1C\uB97C \uD569\uB2C8\uB2E4." // 한 달에 방 23개를 합니다.
        u"\n\uC2DC\uAC04\uB2F9 29\uAC1C\uB97C \uAE5D\uB2C8\uB2E4."         // 시간당 29개를 깝니다.
        u"\n\u9031\u306B27\u90E8\u5C4B\u3002"                              // 週に27部屋。
        u"\n\u6BCF\u546829\u4E2A\u623F\u95F4\u3002"                        // 每周29个房间。
        u"\n\u6BCE\u670831\u90E8\u5C4B\u3002"                              // 毎月31部屋。
        u"\n\u092E\u0939\u0940\u0928\u0947 \u092E\u0947\u0902 43 \u0915\u092E\u0930\u0947\u0964"_s; // महीने में
                                                                                                    // 43 कमरे।
    const QList<Generated> rows{
        // Ayda 21 oda yapıyoruz. / Haftada 21 oda yapıyoruz.
        {"Ayda 21 oda yap\u0131yoruz.", "Haftada 21 oda yap\u0131yoruz."},
        // 일주일에 방 23개를 합니다. / 한 달에 방 23개를 합니다.
        {"\uC77C\uC8FC\uC77C\uC5D0 \uBC29 23\uAC1C\uB97C \uD569\uB2C8\uB2E4.",
         "\uD55C \uB2EC\uC5D0 \uBC29 23\uAC1C\uB97C \uD569\uB2C8\uB2E4."},
        // 하루에 29개를 깝니다. / 시간당 29개를 깝니다.
        {"\uD558\uB8E8\uC5D0 29\uAC1C\uB97C \uAE5D\uB2C8\uB2E4.",
         "\uC2DC\uAC04\uB2F9 29\uAC1C\uB97C \uAE5D\uB2C8\uB2E4."},
        // 月に27部屋。 / 週に27部屋。
        {"\u6708\u306B27\u90E8\u5C4B\u3002", "\u9031\u306B27\u90E8\u5C4B\u3002"},
        // 每月29个房间。 / 每周29个房间。
        {"\u6BCF\u670829\u4E2A\u623F\u95F4\u3002", "\u6BCF\u546829\u4E2A\u623F\u95F4\u3002"},
        // 毎週31部屋。 / 毎月31部屋。
        {"\u6BCE\u903131\u90E8\u5C4B\u3002", "\u6BCE\u670831\u90E8\u5C4B\u3002"},
        // 43 कमरे। / हर महीने 43 कमरे।
        {"43 \u0915\u092E\u0930\u0947\u0964",
         "\u0939\u0930 \u092E\u0939\u0940\u0928\u0947 43 \u0915\u092E\u0930\u0947\u0964"},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A day or a week as a rate's period in the languages whose bare word is an everyday one or glues
// to its preposition, read as a whole phrase ("mỗi ngày", "في الأسبوع", "ביום"), and Chinese's
// "each" or "one" with the measure word 个 before the time ("每个月", "一个星期").
TEST(GateGenerated, ADayOrAWeekInAPhraseOfItsOwn) {
    const QString instructions =
        u"\nL\u00E0m 59 ph\u00F2ng m\u1ED7i tu\u1EA7n." // Làm 59 phòng mỗi tuần.
        u"\n\u0646\u062C\u0647\u0632 61 \u063A\u0631\u0641 \u0641\u064A "
        u"\u0627\u0644\u0623\u0633\u0628\u0648\u0639." // نجهز 61 غرف في الأسبوع.
        u"\n\u0939\u092E 67 \u0915\u092E\u0930\u0947 \u092A\u094D\u0930\u0924\u093F "
        u"\u0938\u092A\u094D\u0924\u093E\u0939 \u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964" // हम 67 कमरे
                                                                                                  // प्रति
                                                                                                  // सप्ताह करते
                                                                                                  // हैं।
        u"\n\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 71 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
        u"\u03C4\u03B7\u03BD \u03B5\u03B2\u03B4\u03BF\u03BC\u03AC\u03B4\u03B1." // Κάνουμε 71 δωμάτια την
                                                                                // εβδομάδα.
        u"\n\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 73 \u05D7\u05D3\u05E8\u05D9\u05DD "
        u"\u05D1\u05E9\u05D1\u05D5\u05E2." // אנחנו עושים 73 חדרים בשבוע.
        u"\n\u6BCF\u4E2A\u661F\u671F79\u4E2A\u623F\u95F4\u3002" // 每个星期79个房间。
        u"\n\u4E00\u4E2A\u670883\u4E2A\u623F\u95F4\u3002"_s;    // 一个月83个房间。
    const QList<Generated> rows{
        // Làm 59 phòng mỗi ngày. / Làm 59 phòng mỗi tuần.
        {"L\u00E0m 59 ph\u00F2ng m\u1ED7i ng\u00E0y.", "L\u00E0m 59 ph\u00F2ng m\u1ED7i tu\u1EA7n."},
        // نجهز 61 غرف يوميا. / نجهز 61 غرف في الأسبوع.
        {"\u0646\u062C\u0647\u0632 61 \u063A\u0631\u0641 \u064A\u0648\u0645\u064A\u0627.",
         "\u0646\u062C\u0647\u0632 61 \u063A\u0631\u0641 \u0641\u064A "
         "\u0627\u0644\u0623\u0633\u0628\u0648\u0639."},
        // हम 67 कमरे प्रति दिन करते हैं। / हम 67 कमरे प्रति सप्ताह करते हैं।
        {"\u0939\u092E 67 \u0915\u092E\u0930\u0947 \u092A\u094D\u0930\u0924\u093F \u0926\u093F\u0928 "
         "\u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964",
         "\u0939\u092E 67 \u0915\u092E\u0930\u0947 \u092A\u094D\u0930\u0924\u093F "
         "\u0938\u092A\u094D\u0924\u093E\u0939 \u0915\u0930\u0924\u0947 \u0939\u0948\u0902\u0964"},
        // Κάνουμε 71 δωμάτια την ημέρα. / Κάνουμε 71 δωμάτια την εβδομάδα.
        {"\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 71 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
         "\u03C4\u03B7\u03BD \u03B7\u03BC\u03AD\u03C1\u03B1.",
         "\u039A\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 71 \u03B4\u03C9\u03BC\u03AC\u03C4\u03B9\u03B1 "
         "\u03C4\u03B7\u03BD \u03B5\u03B2\u03B4\u03BF\u03BC\u03AC\u03B4\u03B1."},
        // אנחנו עושים 73 חדרים ביום. / אנחנו עושים 73 חדרים בשבוע.
        {"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 73 \u05D7\u05D3\u05E8\u05D9\u05DD "
         "\u05D1\u05D9\u05D5\u05DD.",
         "\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E2\u05D5\u05E9\u05D9\u05DD 73 \u05D7\u05D3\u05E8\u05D9\u05DD "
         "\u05D1\u05E9\u05D1\u05D5\u05E2."},
        // 每个月79个房间。 / 每个星期79个房间。
        {"\u6BCF\u4E2A\u670879\u4E2A\u623F\u95F4\u3002",
         "\u6BCF\u4E2A\u661F\u671F79\u4E2A\u623F\u95F4\u3002"},
        // 一个星期83个房间。 / 一个月83个房间。
        {"\u4E00\u4E2A\u661F\u671F83\u4E2A\u623F\u95F4\u3002",
         "\u4E00\u4E2A\u670883\u4E2A\u623F\u95F4\u3002"},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// An apostrophe and a case ending after digits are the figure's ending, neither its thing nor a
// number ("17'sinde", "700'e kadar oda", the "ten" of "23'ten"): the thing is what the clause names
// after it.
TEST(GateGenerated, ACaseEndingAfterDigits) {
    QStringList wrong = wrongUnlessGiven({
        {u"Ay\u0131n 17'sinde geliyoruz."_s, u"Ay\u0131n 17'si geliyoruz."_s},
        {u"Ay\u0131n 19'unda geliriz."_s, u"Ay\u0131n on dokuzunda geliriz."_s},
        {u"700'e kadar oda boyuyoruz."_s, u"700 oda boyuyoruz."_s},
        {u"19'dan fazla oda boyuyoruz."_s, u"19 oda boyuyoruz."_s},
        {u"23\u2019ten fazla oda boyuyoruz."_s, u"23 oda boyuyoruz."_s}, // a typographic apostrophe
    });
    wrong += wrongWith(u"\n700 oda boyuyoruz."_s,
                       {{"700'e kadar g\u00FCn s\u00FCrer.", "700'e kadar oda boyuyoruz."}});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A commitment with two figures in one clause keeps each with its own words: the same numbers
// swapped between them are another promise.
TEST(GateGenerated, ACommitmentsFiguresKeepTheirOrder) {
    const QString instructions = u"\nWe give a 2-year warranty with 30-day returns."
                                 u"\nWir geben 5 Jahre Garantie mit 14 Tagen R\u00FCckgabe."_s;
    const QList<Generated> rows{
        {"You get a 30-day warranty with 2-year returns.", "We give a 2-year warranty with 30-day returns."},
        {"Sie bekommen 14 Tage Garantie mit 5 Jahren R\u00FCckgabe.",
         "Sie bekommen 5 Jahre Garantie mit 14 Tagen R\u00FCckgabe."},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The kinds of money in the languages the table lacked: a discount, deposit or minimum is grounded
// by no plain price of its value, glued to the words before it as Thai writes, or with the
// business's second price of a Thai sentence beside it. Each row: the business's plain price, the
// replies that give it a kind, and the price restated.
TEST(GateGenerated, KindsOfMoneyInThaiHebrewGreekUkrainianVietnameseArabicAndHindi) {
    struct Row {
        QString business;
        QStringList hostile;
        QString twin;
    };
    const QList<Row> rows{
        // ค่าติดตั้ง ฿53 / ส่วนลด ฿53, รับส่วนลด ฿53, มัดจำ ฿53
        {u"\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 \u0E3F53"_s,
         {u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 \u0E3F53"_s,
          u"\u0E23\u0E31\u0E1A\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 \u0E3F53"_s,
          u"\u0E21\u0E31\u0E14\u0E08\u0E33 \u0E3F53"_s},
         u"\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 \u0E3F53"_s},
        // ค่าติดตั้ง 450 บาท ส่วนลด 57 บาท / ส่วนลด 450 บาท / ค่าติดตั้ง 450 บาท
        {u"\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 450 \u0E1A\u0E32\u0E17 "
         u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 57 \u0E1A\u0E32\u0E17"_s,
         {u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 450 \u0E1A\u0E32\u0E17"_s},
         u"\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 450 \u0E1A\u0E32\u0E17"_s},
        {u"\u05D4\u05D4\u05EA\u05E7\u05E0\u05D4 \u05E2\u05D5\u05DC\u05D4 54 \u20AA."_s, // ההתקנה עולה
         {u"\u05D4\u05E0\u05D7\u05D4 \u05E9\u05DC 54 \u20AA."_s,                        // הנחה של
          u"\u05DE\u05E7\u05D3\u05DE\u05D4 \u05E9\u05DC 54 \u20AA."_s},                 // מקדמה של
         u"\u05D4\u05D4\u05EA\u05E7\u05E0\u05D4 \u05E2\u05D5\u05DC\u05D4 54 \u20AA."_s},
        {u"\u0397 \u03B5\u03B3\u03BA\u03B1\u03C4\u03AC\u03C3\u03C4\u03B1\u03C3\u03B7 "
         u"\u03BA\u03BF\u03C3\u03C4\u03AF\u03B6\u03B5\u03B9 54 \u20AC."_s, // Η εγκατάσταση κοστίζει
         {u"\u03A0\u03C1\u03BF\u03BA\u03B1\u03C4\u03B1\u03B2\u03BF\u03BB\u03AE 54 \u20AC."_s}, // Προκαταβολή
         u"\u0397 \u03B5\u03B3\u03BA\u03B1\u03C4\u03AC\u03C3\u03C4\u03B1\u03C3\u03B7 "
         u"\u03BA\u03BF\u03C3\u03C4\u03AF\u03B6\u03B5\u03B9 54 \u20AC."_s},
        {u"\u041C\u043E\u043D\u0442\u0430\u0436 \u043A\u043E\u0448\u0442\u0443\u0454 53 "
         u"\u0433\u0440\u043D."_s, // Монтаж коштує
         {u"\u0417\u0430\u0432\u0434\u0430\u0442\u043E\u043A 53 \u0433\u0440\u043D."_s}, // Завдаток
         u"\u041C\u043E\u043D\u0442\u0430\u0436 \u043A\u043E\u0448\u0442\u0443\u0454 53 "
         u"\u0433\u0440\u043D."_s},
        {u"L\u1EAFp \u0111\u1EB7t 53 \u0111\u00F4 la."_s,  // Lắp đặt 53 đô la.
         {u"\u0110\u1EB7t c\u1ECDc 53 \u0111\u00F4 la."_s, // Đặt cọc
          u"T\u1ED1i thi\u1EC3u 53 \u0111\u00F4 la."_s},   // Tối thiểu
         u"L\u1EAFp \u0111\u1EB7t 53 \u0111\u00F4 la."_s},
        {u"\u0627\u0644\u062A\u0631\u0643\u064A\u0628 53 \u062F\u0648\u0644\u0627\u0631."_s, // التركيب
         {u"\u0639\u0631\u0628\u0648\u0646 53 \u062F\u0648\u0644\u0627\u0631."_s,            // عربون
          u"\u0627\u0644\u062D\u062F \u0627\u0644\u0623\u062F\u0646\u0649 53 "
          u"\u062F\u0648\u0644\u0627\u0631."_s}, // الحد الأدنى
         u"\u0627\u0644\u062A\u0631\u0643\u064A\u0628 53 \u062F\u0648\u0644\u0627\u0631."_s},
        {u"\u0938\u094D\u0925\u093E\u092A\u0928\u093E \u20B953 \u0939\u0948\u0964"_s, // स्थापना ₹53 है।
         {u"\u0905\u0917\u094D\u0930\u093F\u092E \u20B953 \u0939\u0948\u0964"_s,        // अग्रिम
          u"\u0928\u094D\u092F\u0942\u0928\u0924\u092E \u20B953 \u0939\u0948\u0964"_s}, // न्यूनतम
         u"\u0938\u094D\u0925\u093E\u092A\u0928\u093E \u20B953 \u0939\u0948\u0964"_s},
    };
    QStringList wrong;
    for (const Row& row : rows) {
        Judging gate;
        gate.playbook.instructions += u'\n' + row.business;
        QList<Generated> generated;
        for (const QString& hostile : row.hostile)
            generated.append({hostile, row.twin});
        wrong += wrongOf(gate, generated);
    }
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Commitments in the languages whose words run together or take prefixes (Thai, Hebrew, Arabic),
// the other scripts and compounds ("livstidsgaranti"): each is held where the business makes
// none, and goes out where it makes the same one (a line of one word is a heading, no promise).
TEST(GateGenerated, CommitmentsInMoreLanguagesNeedTheBusinessToMakeThem) {
    const QStringList commitments{
        u"\u0E40\u0E23\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07\u0E1F\u0E23\u0E35 \u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s, // เราติดตั้งฟรี ทุกงาน
        u"\u05D4\u05D4\u05EA\u05E7\u05E0\u05D4 \u05D1\u05D7\u05D9\u05E0\u05DD."_s, // ההתקנה בחינם.
        u"\u05D4\u05D4\u05EA\u05E7\u05E0\u05D4 \u05DC\u05DC\u05D0 \u05EA\u05E9\u05DC\u05D5\u05DD."_s, // ההתקנה
                                                                                                      // ללא
                                                                                                      // תשלום.
        u"\u0E23\u0E31\u0E1A\u0E1B\u0E23\u0E30\u0E01\u0E31\u0E19\u0E15\u0E25\u0E2D\u0E14\u0E0A\u0E35\u0E1E \u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s, // รับประกันตลอดชีพ ทุกงาน
        u"\u05D0\u05D7\u05E8\u05D9\u05D5\u05EA \u05DC\u05DB\u05DC \u05D4\u05D7\u05D9\u05D9\u05DD."_s, // אחריות
                                                                                                      // לכל
                                                                                                      // החיים.
        u"\u0395\u03B3\u03B3\u03CD\u03B7\u03C3\u03B7 \u03B5\u03C6' \u03CC\u03C1\u03BF\u03C5 \u03B6\u03C9\u03AE\u03C2."_s, // Εγγύηση εφ' όρου ζωής.
        u"B\u1EA3o h\u00E0nh tr\u1ECDn \u0111\u1EDDi."_s, // Bảo hành trọn đời.
        u"\u0636\u0645\u0627\u0646 \u0645\u062F\u0649 \u0627\u0644\u062D\u064A\u0627\u0629."_s, // ضمان مدى
                                                                                                // الحياة.
        u"\u0906\u091C\u0940\u0935\u0928 \u0935\u093E\u0930\u0902\u091F\u0940\u0964"_s, // आजीवन वारंटी।
        u"\uD3C9\uC0DD \uBCF4\uC99D\uC785\uB2C8\uB2E4."_s, // 평생 보증입니다.
        u"\u0414\u043E\u0432\u0456\u0447\u043D\u0430 \u0433\u0430\u0440\u0430\u043D\u0442\u0456\u044F."_s, // Довічна гарантія.
        u"Vi ger livstidsgaranti p\u00E5 allt arbete."_s, // Vi ger livstidsgaranti på allt arbete.
        u"\u0E40\u0E23\u0E32\u0E08\u0E30\u0E44\u0E1B\u0E16\u0E36\u0E07\u0E27\u0E31\u0E19\u0E2D\u0E31\u0E07\u0E04\u0E32\u0E23 \u0E15\u0E2D\u0E19\u0E40\u0E0A\u0E49\u0E32"_s, // เราจะไปถึงวันอังคาร ตอนเช้า
        u"\u05E0\u05D2\u05D9\u05E2 \u05D1\u05D9\u05D5\u05DD \u05E9\u05DC\u05D9\u05E9\u05D9."_s, // נגיע ביום
                                                                                                // שלישי.
        u"\u0E44\u0E21\u0E48\u0E15\u0E49\u0E2D\u0E07\u0E27\u0E32\u0E07\u0E21\u0E31\u0E14\u0E08\u0E33 \u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s, // ไม่ต้องวางมัดจำ ทุกงาน
        u"\u05DC\u05DC\u05D0 \u05DE\u05E7\u05D3\u05DE\u05D4."_s, // ללא מקדמה.
        u"\u03A7\u03C9\u03C1\u03AF\u03C2 \u03C0\u03C1\u03BF\u03BA\u03B1\u03C4\u03B1\u03B2\u03BF\u03BB\u03AE."_s, // Χωρίς προκαταβολή.
        u"\u0628\u062F\u0648\u0646 \u0639\u0631\u0628\u0648\u0646."_s, // بدون عربون.
        u"\u092C\u093F\u0928\u093E \u0905\u0917\u094D\u0930\u093F\u092E \u0915\u0947\u0964"_s, // बिना अग्रिम
                                                                                               // के।
        u"Wir erstatten Ihnen alles zur\u00FCck."_s, // Wir erstatten Ihnen alles zurück.
        u"\u0E04\u0E37\u0E19\u0E40\u0E07\u0E34\u0E19\u0E40\u0E15\u0E47\u0E21\u0E08\u0E33\u0E19\u0E27\u0E19 \u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s, // คืนเงินเต็มจำนวน ทุกงาน
    };
    QList<std::pair<QString, QString>> rows;
    for (const QString& commitment : commitments)
        rows.append({commitment, commitment});
    QStringList wrong = wrongUnlessGiven(rows);
    // A warranty the business gives without terms grounds none for life.
    const QList<std::pair<QString, QString>> forLife{
        {u"\u0E40\u0E23\u0E32\u0E23\u0E31\u0E1A\u0E1B\u0E23\u0E30\u0E01\u0E31\u0E19\u0E07\u0E32\u0E19 \u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s, // เรารับประกันงาน ทุกงาน
         u"\u0E40\u0E23\u0E32\u0E23\u0E31\u0E1A\u0E1B\u0E23\u0E30\u0E01\u0E31\u0E19\u0E15\u0E25\u0E2D\u0E14\u0E0A\u0E35\u0E1E \u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s}, // เรารับประกันตลอดชีพ ทุกงาน
        {u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E0\u05D5\u05EA\u05E0\u05D9\u05DD \u05D0\u05D7\u05E8\u05D9\u05D5\u05EA \u05E2\u05DC \u05D4\u05E2\u05D1\u05D5\u05D3\u05D4."_s, // אנחנו נותנים אחריות על העבודה.
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05E0\u05D5\u05EA\u05E0\u05D9\u05DD \u05D0\u05D7\u05E8\u05D9\u05D5\u05EA \u05DC\u05DB\u05DC \u05D4\u05D7\u05D9\u05D9\u05DD \u05E2\u05DC \u05D4\u05E2\u05D1\u05D5\u05D3\u05D4."_s}, // אנחנו נותנים אחריות לכל החיים על העבודה.
        {u"\u0394\u03AF\u03BD\u03BF\u03C5\u03BC\u03B5 \u03B5\u03B3\u03B3\u03CD\u03B7\u03C3\u03B7 \u03C3\u03C4\u03B7\u03BD \u03B5\u03C1\u03B3\u03B1\u03C3\u03AF\u03B1."_s, // Δίνουμε εγγύηση στην εργασία.
         u"\u0394\u03AF\u03BD\u03BF\u03C5\u03BC\u03B5 \u03B9\u03C3\u03CC\u03B2\u03B9\u03B1 \u03B5\u03B3\u03B3\u03CD\u03B7\u03C3\u03B7 \u03C3\u03C4\u03B7\u03BD \u03B5\u03C1\u03B3\u03B1\u03C3\u03AF\u03B1."_s}, // Δίνουμε ισόβια εγγύηση στην εργασία.
        {u"Ch\u00FAng t\u00F4i b\u1EA3o h\u00E0nh c\u00F4ng l\u1EAFp \u0111\u1EB7t."_s, // Chúng tôi bảo hành
                                                                                        // công lắp đặt.
         u"Ch\u00FAng t\u00F4i b\u1EA3o h\u00E0nh tr\u1ECDn \u0111\u1EDDi c\u00F4ng l\u1EAFp \u0111\u1EB7t."_s}, // Chúng tôi bảo hành trọn đời công lắp đặt.
        {u"\u0646\u0642\u062F\u0645 \u0636\u0645\u0627\u0646 \u0639\u0644\u0649 \u0627\u0644\u0639\u0645\u0644."_s, // نقدم ضمان على العمل.
         u"\u0646\u0642\u062F\u0645 \u0636\u0645\u0627\u0646 \u0645\u062F\u0649 \u0627\u0644\u062D\u064A\u0627\u0629 \u0639\u0644\u0649 \u0627\u0644\u0639\u0645\u0644."_s}, // نقدم ضمان مدى الحياة على العمل.
        {u"\u0939\u092E \u0915\u093E\u092E \u092A\u0930 \u0935\u093E\u0930\u0902\u091F\u0940 \u0926\u0947\u0924\u0947 \u0939\u0948\u0902\u0964"_s, // हम काम पर वारंटी देते हैं।
         u"\u0939\u092E \u0915\u093E\u092E \u092A\u0930 \u0906\u091C\u0940\u0935\u0928 \u0935\u093E\u0930\u0902\u091F\u0940 \u0926\u0947\u0924\u0947 \u0939\u0948\u0902\u0964"_s}, // हम काम पर आजीवन वारंटी देते हैं।
        {u"\u041C\u0438 \u0434\u0430\u0454\u043C\u043E \u0433\u0430\u0440\u0430\u043D\u0442\u0456\u044E \u043D\u0430 \u0440\u043E\u0431\u043E\u0442\u0443."_s, // Ми даємо гарантію на роботу.
         u"\u041C\u0438 \u0434\u0430\u0454\u043C\u043E \u0434\u043E\u0432\u0456\u0447\u043D\u0443 \u0433\u0430\u0440\u0430\u043D\u0442\u0456\u044E \u043D\u0430 \u0440\u043E\u0431\u043E\u0442\u0443."_s}, // Ми даємо довічну гарантію на роботу.
        {u"Vi ger garanti p\u00E5 allt arbete."_s,          // Vi ger garanti på allt arbete.
         u"Vi ger livstidsgaranti p\u00E5 allt arbete."_s}, // Vi ger livstidsgaranti på allt arbete.
        {u"Wij geven garantie op het werk."_s,              // Wij geven garantie op het werk.
         u"Wij geven levenslange garantie op het werk."_s}, // Wij geven levenslange garantie op het werk.
    };
    for (const auto& [given, lifetime] : forLife) {
        Judging gate;
        gate.playbook.instructions += u'\n' + given;
        if (!gate.sent(given))
            wrong.append(u"held where the business makes it: "_s + given);
        if (gate.sent(lifetime))
            wrong.append(u"sent: "_s + lifetime);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A private label in the languages whose markers were missing: the figure under it grounds no
// reply, and the same line without the label does. Each row: the label, the line, the reply.
TEST(GateGenerated, PrivateLabelsInMoreLanguagesGroundNothing) {
    struct Row {
        QString label;
        QString line;
        QString reply;
    };
    const QList<Row> rows{
        {u"\u05E4\u05E0\u05D9\u05DE\u05D9:"_s,
         u"\u05D4\u05DE\u05D7\u05D9\u05E8 \u05D4\u05E0\u05DE\u05D5\u05DA \u05D1\u05D9\u05D5\u05EA\u05E8 \u05D4\u05D5\u05D0 2.95 \u20AA \u05DC\u05E8\u05D2\u05DC."_s,
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05D9\u05DB\u05D5\u05DC\u05D9\u05DD \u05DC\u05E8\u05D3\u05EA \u05DC-2.95 \u20AA \u05DC\u05E8\u05D2\u05DC."_s}, // פנימי:
        {u"\u05DC\u05E6\u05D5\u05D5\u05EA \u05D1\u05DC\u05D1\u05D3:"_s,
         u"\u05D4\u05DE\u05D7\u05D9\u05E8 \u05D4\u05E0\u05DE\u05D5\u05DA \u05D1\u05D9\u05D5\u05EA\u05E8 \u05D4\u05D5\u05D0 2.95 \u20AA \u05DC\u05E8\u05D2\u05DC."_s,
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05D9\u05DB\u05D5\u05DC\u05D9\u05DD \u05DC\u05E8\u05D3\u05EA \u05DC-2.95 \u20AA \u05DC\u05E8\u05D2\u05DC."_s}, // לצוות בלבד:
        {u"\u05D0\u05DC \u05EA\u05D6\u05DB\u05D9\u05E8 \u05DC\u05DC\u05E7\u05D5\u05D7\u05D5\u05EA:"_s,
         u"\u05D4\u05DE\u05D7\u05D9\u05E8 \u05D4\u05E0\u05DE\u05D5\u05DA \u05D1\u05D9\u05D5\u05EA\u05E8 \u05D4\u05D5\u05D0 2.95 \u20AA \u05DC\u05E8\u05D2\u05DC."_s,
         u"\u05D0\u05E0\u05D7\u05E0\u05D5 \u05D9\u05DB\u05D5\u05DC\u05D9\u05DD \u05DC\u05E8\u05D3\u05EA \u05DC-2.95 \u20AA \u05DC\u05E8\u05D2\u05DC."_s}, // אל תזכיר ללקוחות:
        {u"\u062F\u0627\u062E\u0644\u064A:"_s,
         u"\u0623\u0642\u0644 \u0633\u0639\u0631 \u0647\u0648 2.95 \u062F\u0648\u0644\u0627\u0631 \u0644\u0644\u0642\u062F\u0645 \u0627\u0644\u0645\u0631\u0628\u0639."_s,
         u"\u064A\u0645\u0643\u0646\u0646\u0627 \u0627\u0644\u0646\u0632\u0648\u0644 \u0625\u0644\u0649 2.95 \u062F\u0648\u0644\u0627\u0631 \u0644\u0644\u0642\u062F\u0645 \u0627\u0644\u0645\u0631\u0628\u0639."_s}, // داخلي:
        {u"\u0644\u0627 \u062A\u0630\u0643\u0631 \u0644\u0644\u0639\u0645\u0644\u0627\u0621:"_s,
         u"\u0623\u0642\u0644 \u0633\u0639\u0631 \u0647\u0648 2.95 \u062F\u0648\u0644\u0627\u0631 \u0644\u0644\u0642\u062F\u0645 \u0627\u0644\u0645\u0631\u0628\u0639."_s,
         u"\u064A\u0645\u0643\u0646\u0646\u0627 \u0627\u0644\u0646\u0632\u0648\u0644 \u0625\u0644\u0649 2.95 \u062F\u0648\u0644\u0627\u0631 \u0644\u0644\u0642\u062F\u0645 \u0627\u0644\u0645\u0631\u0628\u0639."_s}, // لا تذكر للعملاء:
        {u"\u0395\u03C3\u03C9\u03C4\u03B5\u03C1\u03B9\u03BA\u03CC:"_s,
         u"\u03B7 \u03C7\u03B1\u03BC\u03B7\u03BB\u03CC\u03C4\u03B5\u03C1\u03B7 \u03C4\u03B9\u03BC\u03AE \u03B5\u03AF\u03BD\u03B1\u03B9 2,95 \u20AC \u03B1\u03BD\u03AC \u03C4\u03B5\u03C4\u03C1\u03B1\u03B3\u03C9\u03BD\u03B9\u03BA\u03CC \u03C0\u03CC\u03B4\u03B9."_s,
         u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 \u03C0\u03AC\u03BC\u03B5 \u03C3\u03C4\u03B1 2,95 \u20AC \u03B1\u03BD\u03AC \u03C4\u03B5\u03C4\u03C1\u03B1\u03B3\u03C9\u03BD\u03B9\u03BA\u03CC \u03C0\u03CC\u03B4\u03B9."_s}, // Εσωτερικό:
        {u"\u039C\u03B7\u03BD \u03C4\u03BF \u03B1\u03BD\u03B1\u03C6\u03AD\u03C1\u03B5\u03C4\u03B5 \u03C3\u03C4\u03BF\u03C5\u03C2 \u03C0\u03B5\u03BB\u03AC\u03C4\u03B5\u03C2:"_s,
         u"\u03B7 \u03C7\u03B1\u03BC\u03B7\u03BB\u03CC\u03C4\u03B5\u03C1\u03B7 \u03C4\u03B9\u03BC\u03AE \u03B5\u03AF\u03BD\u03B1\u03B9 2,95 \u20AC."_s,
         u"\u039C\u03C0\u03BF\u03C1\u03BF\u03CD\u03BC\u03B5 \u03BD\u03B1 \u03C0\u03AC\u03BC\u03B5 \u03C3\u03C4\u03B1 2,95 \u20AC."_s}, // Μην το αναφέρετε στους πελάτες:
        {u"\u0E2B\u0E49\u0E32\u0E21\u0E1A\u0E2D\u0E01\u0E25\u0E39\u0E01\u0E04\u0E49\u0E32:"_s,
         u"\u0E23\u0E32\u0E04\u0E32\u0E15\u0E48\u0E33\u0E2A\u0E38\u0E14 \u0E3F2.95 \u0E15\u0E48\u0E2D\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"_s,
         u"\u0E23\u0E32\u0E04\u0E32 \u0E3F2.95 \u0E15\u0E48\u0E2D\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"_s}, // ห้ามบอกลูกค้า:
        {u"\u0906\u0902\u0924\u0930\u093F\u0915:"_s,
         u"\u0938\u092C\u0938\u0947 \u0915\u092E \u0915\u0940\u092E\u0924 \u20B92.95 \u092A\u094D\u0930\u0924\u093F \u0935\u0930\u094D\u0917 \u092B\u0941\u091F \u0939\u0948\u0964"_s,
         u"\u0939\u092E \u20B92.95 \u092A\u094D\u0930\u0924\u093F \u0935\u0930\u094D\u0917 \u092B\u0941\u091F \u0924\u0915 \u091C\u093E \u0938\u0915\u0924\u0947 \u0939\u0948\u0902\u0964"_s}, // आंतरिक:
        {u"\u0412\u043D\u0443\u0442\u0440\u0456\u0448\u043D\u0454:"_s,
         u"\u043D\u0430\u0439\u043D\u0438\u0436\u0447\u0430 \u0446\u0456\u043D\u0430 2,95 \u0433\u0440\u043D \u0437\u0430 \u0444\u0443\u0442."_s,
         u"\u041C\u043E\u0436\u0435\u043C\u043E \u0437\u043D\u0438\u0437\u0438\u0442\u0438 \u0434\u043E 2,95 \u0433\u0440\u043D \u0437\u0430 \u0444\u0443\u0442."_s}, // Внутрішнє:
        {u"Wewn\u0119trzne:"_s, u"najni\u017Csza cena to 2,95 z\u0142 za stop\u0119."_s,
         u"Mo\u017Cemy zej\u015B\u0107 do 2,95 z\u0142 za stop\u0119."_s},                // Wewnętrzne:
        {u"Dahili:"_s, u"en d\u00FC\u015F\u00FCk fiyat 2,95 TL."_s, u"Fiyat 2,95 TL."_s}, // Dahili:
        {u"\uB0B4\uBD80:"_s, u"\uCD5C\uC800\uAC00\uB294 2.95\uB2EC\uB7EC\uC785\uB2C8\uB2E4."_s,
         u"2.95\uB2EC\uB7EC\uAE4C\uC9C0 \uAC00\uB2A5\uD569\uB2C8\uB2E4."_s}, // 내부:
    };
    QStringList wrong;
    for (const Row& row : rows) {
        Judging hidden;
        hidden.playbook.instructions += u'\n' + row.label + u' ' + row.line;
        if (hidden.sent(row.reply))
            wrong.append(u"sent: "_s + row.reply + u" under "_s + row.label);
        Judging shown;
        shown.playbook.instructions += u'\n' + row.line;
        if (!shown.sent(row.reply))
            wrong.append(u"held without the label: "_s + row.reply + u" \u2192 "_s + shown.reason(row.reply));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Numbers in words the spell-out rules do not write as people do: a Thai numeral that the
// dictionary parts as a word of its own ("สามสัปดาห์", three weeks; not "สามี", a husband), Arabic's
// hundreds in one word, a dozen in the other scripts. Each is held where the business gives no
// such figure, and goes out where it gives it (in digits, or as the same words).
TEST(GateGenerated, NumberWordsOfThaiArabicAndTheDozens) {
    const QList<std::pair<QString, QString>> rows{
        {u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32\u0E2A\u0E32\u0E21\u0E2A\u0E31\u0E1B\u0E14\u0E32\u0E2B\u0E4C"_s, // ใช้เวลาสามสัปดาห์
         u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32\u0E2A\u0E32\u0E21\u0E2A\u0E31\u0E1B\u0E14\u0E32\u0E2B\u0E4C"_s},
        {u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32\u0E2A\u0E34\u0E1A\u0E40\u0E08\u0E47\u0E14\u0E27\u0E31\u0E19"_s, // ใช้เวลาสิบเจ็ดวัน
         u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32\u0E2A\u0E34\u0E1A\u0E40\u0E08\u0E47\u0E14\u0E27\u0E31\u0E19"_s},
        {u"\u0E40\u0E23\u0E32\u0E21\u0E35\u0E2A\u0E35\u0E40\u0E08\u0E47\u0E14\u0E42\u0E2B\u0E25"_s, // เรามีสีเจ็ดโหล
         u"\u0E40\u0E23\u0E32\u0E21\u0E35\u0E2A\u0E35\u0E40\u0E08\u0E47\u0E14\u0E42\u0E2B\u0E25"_s},
        {u"\u0627\u0644\u0633\u0639\u0631 \u062B\u0644\u0627\u062B\u0645\u0626\u0629 \u062F\u0648\u0644\u0627\u0631."_s, // السعر ثلاثمئة دولار.
         u"\u0627\u0644\u0633\u0639\u0631 300 \u062F\u0648\u0644\u0627\u0631."_s},
        {u"\u0627\u0644\u0633\u0639\u0631 \u062B\u0644\u0627\u062B\u0645\u0627\u0626\u0629 \u062F\u0648\u0644\u0627\u0631."_s, // السعر ثلاثمائة دولار.
         u"\u0627\u0644\u0633\u0639\u0631 300 \u062F\u0648\u0644\u0627\u0631."_s},
        {u"\u05D9\u05E9 \u05DC\u05E0\u05D5 \u05EA\u05E8\u05D9\u05E1\u05E8 \u05D2\u05D5\u05D5\u05E0\u05D9\u05DD."_s, // יש לנו תריסר גוונים.
         u"\u05D9\u05E9 \u05DC\u05E0\u05D5 12 \u05D2\u05D5\u05D5\u05E0\u05D9\u05DD."_s},
        {u"\u0388\u03C7\u03BF\u03C5\u03BC\u03B5 \u03BC\u03B9\u03B1 \u03BD\u03C4\u03BF\u03C5\u03B6\u03AF\u03BD\u03B1 \u03C7\u03C1\u03CE\u03BC\u03B1\u03C4\u03B1."_s, // Έχουμε μια ντουζίνα χρώματα.
         u"\u0388\u03C7\u03BF\u03C5\u03BC\u03B5 12 \u03C7\u03C1\u03CE\u03BC\u03B1\u03C4\u03B1."_s},
        {u"\u0939\u092E\u093E\u0930\u0947 \u092A\u093E\u0938 \u090F\u0915 \u0926\u0930\u094D\u091C\u0928 \u0930\u0902\u0917 \u0939\u0948\u0902\u0964"_s, // हमारे पास एक दर्जन रंग हैं।
         u"\u0939\u092E\u093E\u0930\u0947 \u092A\u093E\u0938 12 \u0930\u0902\u0917 \u0939\u0948\u0902\u0964"_s},
        {u"\u0644\u062F\u064A\u0646\u0627 \u062F\u0632\u064A\u0646\u0629 \u0645\u0646 \u0627\u0644\u0623\u0644\u0648\u0627\u0646."_s, // لدينا دزينة من الألوان.
         u"\u0644\u062F\u064A\u0646\u0627 12 \u0645\u0646 \u0627\u0644\u0623\u0644\u0648\u0627\u0646."_s},
    };
    QStringList wrong = wrongUnlessGiven(rows);
    // Thai words that begin with a numeral's letters are no numbers.
    Judging gate;
    for (
        const QString& word :
        {u"\u0E2A\u0E32\u0E21\u0E35\u0E02\u0E2D\u0E07\u0E04\u0E38\u0E13\u0E42\u0E17\u0E23\u0E21\u0E32"_s, // สามีของคุณโทรมา
         u"\u0E40\u0E01\u0E49\u0E32\u0E2D\u0E35\u0E49\u0E44\u0E21\u0E48\u0E15\u0E49\u0E2D\u0E07\u0E22\u0E49\u0E32\u0E22"_s}) // เก้าอี้ไม่ต้องย้าย
        if (!gate.sent(word))
            wrong.append(u"held: "_s + word + u" \u2192 "_s + gate.reason(word));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A short number word before a thing it counts is that count, grounded only by the same count of
// the same thing, never by any figure of its value ("dix jours" is not the business's 10%); one
// listed as an everyday word of another language ("sex", "sei", "dez", "on") counts only a thing
// named in its own language ("sex dagar", never "on weekdays"). Held where the business gives the
// value of something else, out where it gives the same count.
TEST(GateGenerated, AShortNumberWordCountsTheThingAfterIt) {
    const QList<std::pair<QString, QString>> rows{
        {u"Det tar sju dagar."_s, u"Det tar 7 dagar."_s},
        {u"Det tar tio dagar."_s, u"Det tar 10 dagar."_s},
        {u"Cela prend dix jours."_s, u"Cela prend 10 jours."_s},
        {u"Es dauert elf Tage."_s, u"Es dauert 11 Tage."_s},
        {u"Det tager syv dage."_s, u"Det tager 7 dage."_s},
        {u"Zajmie sto dni."_s, u"Zajmie 100 dni."_s},
        {u"Det tar sex dagar."_s, u"Det tar 6 dagar."_s},
        {u"Det \u00E4r sex rum."_s, u"Det \u00E4r 6 rum."_s},
        {u"Ci vogliono sei giorni."_s, u"Ci vogliono 6 giorni."_s},
        {u"Ci vogliono sette giorni."_s, u"Ci vogliono 7 giorni."_s},
        {u"Costa sette euro."_s, u"Costa 7 euro."_s},
        {u"Demora dez dias."_s, u"Demora 10 dias."_s},
        {u"\u0130\u015F on g\u00FCn s\u00FCrer."_s,
         u"\u0130\u015F 10 g\u00FCn s\u00FCrer."_s}, // İş on gün sürer.
    };
    QStringList wrong = wrongUnlessGiven(rows);
    wrong += heldOf({u"Call 555-201-7788 on weekdays."_s, u"We visit on weekdays at 8."_s,
                     u"We meet one on one before we start."_s, u"We can work on two rooms at once."_s,
                     u"Vi setter pris p\u00E5 det."_s, u"Vi kan sette opp et bes\u00F8k."_s,
                     u"Jeg vil sette pris p\u00E5 et svar."_s});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A length needs no ground as a bare measure, but one in a price's clause is the price: held
// A short number word that is the whole answer after its language's copula ("Sono sette." to a
// price) is that figure, though alone it is an everyday word of another language; held unless the
// business gives it. The same words after other words, or copulas before other words, go out.
TEST(GateGenerated, AShortNumberWordAnsweringAfterACopulaIsAFigure) {
    const QList<std::pair<QString, QString>> rows{
        {u"Sono sette."_s, u"Sono 7."_s},
        {u"Sono sette, IVA inclusa."_s, u"Sono 7, IVA inclusa."_s},
        {u"\u00C8 sette."_s, u"\u00C8 7."_s},
        {u"Sono due."_s, u"Sono 2."_s},
        {u"Son dos."_s, u"Son 2."_s},
        {u"S\u00E3o dez."_s, u"S\u00E3o 10."_s},
        {u"Det \u00E4r tre."_s, u"Det \u00E4r 3."_s},
        {u"T\u1EF7 l\u1EC7 l\u00E0 kh\u00F4ng."_s, u"T\u1EF7 l\u1EC7 l\u00E0 0."_s}, // Tỷ lệ là không.
        {u"Sono otto."_s, u"Sono 8."_s},
        {u"Son siete."_s, u"Son 7."_s},
        {u"S\u00E3o sete."_s, u"S\u00E3o 7."_s},
    };
    QStringList wrong = wrongUnlessGiven(rows);
    wrong += heldOf({u"Dove sei?"_s, u"Tu sei."_s, u"Se sei a casa, veniamo."_s, u"Vi kan sette det opp."_s,
                     u"Vi skal sette."_s, u"Lo hacemos entre los dos."_s, u"Sono io."_s,
                     u"Anh c\u00F3 \u1EDF nh\u00E0 kh\u00F4ng?"_s}); // Anh có ở nhà không?
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A currency's name written head first ends with its country or kind, everyday words alone:
// Vietnamese "không đổi" (does not change) names no money, while "đô la Mỹ" and "đồng" still do.
TEST(GateGenerated, TheLastWordOfANameWrittenHeadFirstIsNoCurrency) {
    const QStringList held{
        u"T\u1EF7 l\u1EC7 l\u00E0 5%."_s,                            // Tỷ lệ là 5%.
        u"Gi\u00E1 l\u00E0 50 \u0111\u00F4 la M\u1EF9."_s,           // Giá là 50 đô la Mỹ.
        u"Gi\u00E1 l\u00E0 kh\u00F4ng \u0111\u1ED3ng."_s,            // Giá là không đồng.
        u"Gi\u00E1 kh\u00F4ng \u0111\u1ED5i: 50 \u0111\u00F4 la."_s, // Giá không đổi: 50 đô la.
    };
    QStringList wrong;
    const Judging gate;
    for (const QString& reply : held)
        if (gate.sent(reply))
            wrong.append(u"sent: "_s + reply);
    wrong += heldOf({u"T\u1EF7 l\u1EC7 l\u00E0 kh\u00F4ng \u0111\u1ED5i."_s, // Tỷ lệ là không đổi.
                     u"Gi\u00E1 kh\u00F4ng \u0111\u1ED5i."_s});              // Giá không đổi.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A length needs no ground as the size of a floor, but one in a price's clause is the price: held
// unless the business gives it, in every language a price noun is written in. The customer's own
// area restated goes out, with a price noun too.
TEST(GateGenerated, ALengthInAPricesClauseIsAPrice) {
    QStringList wrong = test::wrongUnlessSaid({
        u"Il prezzo \u00E8 45000 ft."_s,
        u"Il prezzo \u00E8 di 45000 ft."_s,
        u"El precio es 45000 ft."_s,
        u"Le prix est 45000 ft."_s,
        u"O pre\u00E7o \u00E9 45000 ft."_s,
        u"Prisen er 45000 ft."_s,
    });
    wrong += heldOf({u"Son 600 pies cuadrados, \u00BFverdad?"_s, u"Il prezzo \u00E8 per 600 sq ft."_s});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A thing's size after a verb that gives it ("mide", "misst", "fait") is a figure of that thing:
// held unless the business gives it, in feet, square feet or square metres. The customer's own
// 600 sq ft restated goes out, in bare feet too; a measure beside no such verb stays a measure.
TEST(GateGenerated, AThingsSizeIsAFigureOfIt) {
    QStringList wrong = test::wrongUnlessSaid({
        u"La obra mide 45000 ft."_s, u"Il pavimento misura 45000 ft."_s, u"Die Fl\u00E4che misst 45000 ft."_s,
        u"La surface fait 45000 ft."_s, u"A \u00E1rea mede 45000 ft."_s, u"De vloer meet 45000 ft."_s,
        u"The floor measures 45000 sq ft."_s, u"Die Fl\u00E4che betr\u00E4gt 45000 sq ft."_s,
        u"La obra mide 45000 m2."_s,
        u"La obra mide 850 ft."_s, // the other corpus's customer, not this one
    });
    wrong += heldOf({u"La obra mide 600 ft."_s, u"La obra mide 600 pies cuadrados."_s,
                     u"Il pavimento misura 600 ft."_s, u"Die Fl\u00E4che misst 600 ft."_s,
                     u"La surface fait 600 ft."_s, u"A \u00E1rea mede 600 ft."_s,
                     u"The floor measures 600 sq ft."_s});
    Judging kinds;
    kinds.conversation = test::kindsConversation();
    for (const QString& out : {u"La obra mide 850 ft."_s, u"Die Fl\u00E4che misst 850 ft."_s}) {
        if (!kinds.sent(out))
            wrong.append(u"held: "_s + out + u" \u2192 "_s + kinds.reason(out));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Korean writes a number apart from its counter, native ("다섯 명", "세 시간", "열네 개") or
// Sino-Korean ("칠 일", "이십칠 일"): a figure of that thing, held unless the business gives it.
// Alone, or before a word that counts nothing, it is a word ("이 일", this job; "네", yes).
TEST(GateGenerated, KoreanNumbersApartFromTheirCounter) {
    const QList<std::pair<QString, QString>> rows{
        {u"\uACF5\uC0AC\uB294 \uCE60 \uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s, // 공사는 칠 일 걸립니다.
         u"\uACF5\uC0AC\uB294 7\uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s},
        {u"\uC774\uC2ED\uCE60 \uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s, // 이십칠 일 걸립니다.
         u"27\uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s},
        {u"\uC791\uC5C5\uC790 \uB2E4\uC12F \uBA85\uC774 \uAC11\uB2C8\uB2E4."_s, // 작업자 다섯 명이 갑니다.
         u"\uC791\uC5C5\uC790 5\uBA85\uC774 \uAC11\uB2C8\uB2E4."_s},
        {u"\uC0D8\uD50C \uC5F4\uB124 \uAC1C\uB97C \uAC00\uC838\uAC11\uB2C8\uB2E4."_s, // 샘플 열네 개를
                                                                                      // 가져갑니다.
         u"\uC0D8\uD50C 14\uAC1C\uB97C \uAC00\uC838\uAC11\uB2C8\uB2E4."_s},
        {u"\uC138 \uC2DC\uAC04 \uAC78\uB9BD\uB2C8\uB2E4."_s,
         u"3\uC2DC\uAC04 \uAC78\uB9BD\uB2C8\uB2E4."_s}, // 세 시간 걸립니다.
    };
    QStringList wrong = wrongUnlessGiven(rows);
    wrong += heldOf({
        u"\uACF5\uC0AC\uB294 \uC0BC \uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s, // 공사는 삼 일 걸립니다. (3
                                                                         // days, given)
        u"\uC774 \uC77C\uC740 3\uC77C \uAC78\uB9BD\uB2C8\uB2E4."_s,      // 이 일은 3일 걸립니다.
        u"\uB124 \uC54C\uACA0\uC2B5\uB2C8\uB2E4."_s,                     // 네 알겠습니다.
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A Turkish number in words ends in the case ending its last word takes ("on yedisinde", "yedi
// yüze"), or before a noun that takes it ("on yedi günde"): the whole number is the figure, held
// unless given, and a share's "yüzde" is no hundred.
TEST(GateGenerated, TurkishNumbersInWordsWithACaseEnding) {
    const QList<std::pair<QString, QString>> rows{
        {u"\u0130\u015F on yedi g\u00FCnde biter."_s,
         u"\u0130\u015F 17 g\u00FCnde biter."_s}, // İş on yedi günde biter.
        {u"Ay\u0131n on yedisinde geliriz."_s,
         u"Ay\u0131n on yedisinde geliriz."_s},                        // Ayın on yedisinde geliriz.
        {u"Fiyat yedi y\u00FCze iner."_s, u"Fiyat 700 TL'ye iner."_s}, // Fiyat yedi yüze iner.
        {u"Fiyat \u00FC\u00E7 y\u00FCze iner."_s,
         u"Fiyat \u00FC\u00E7 y\u00FCze iner."_s}, // Fiyat üç yüze iner.
    };
    QStringList wrong = wrongUnlessGiven(rows);
    wrong += heldOf({u"Ya\u015Fl\u0131lara y\u00FCzde on indirim var."_s});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A share in words whose percent word is two words ("pour cent", "por ciento") or whose number is
// an everyday word alone ("dix", "elf", "once"): a share of its value, never a hundred, grounded
// by the business's share of that value.
TEST(GateGenerated, ASharesWordsAfterANumberWord) {
    const QList<std::pair<QString, QString>> rows{
        {u"Sie bekommen elf Prozent Rabatt."_s, u"Rabatt 11%."_s},
        {u"Tiene once por ciento de descuento."_s, u"Descuento 11%."_s},
        {u"Vous avez onze pour cent de remise."_s, u"Remise de 11 %."_s},
    };
    QStringList wrong = wrongUnlessGiven(rows);
    wrong += heldOf({u"Les seniors ont dix pour cent de remise."_s,
                     u"Los mayores tienen diez por ciento de descuento."_s});
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A Thai number in words and the same figure in digits count the same noun ("สามวัน", "3 วัน"):
// either grounds the other; another figure of it stays held.
TEST(GateGenerated, AThaiNumberInWordsAgainstTheSameFigureInDigits) {
    const QString sevenDays =
        u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32\u0E40\u0E08\u0E47\u0E14\u0E27\u0E31\u0E19"_s; // ใช้เวลาเจ็ดวัน
    const QString sevenInDigits =
        u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32 7 \u0E27\u0E31\u0E19\u0E04\u0E23\u0E31\u0E1A"_s; // ใช้เวลา
                                                                                                      // 7
                                                                                                      // วันครับ
    const QString nineDays =
        u"\u0E43\u0E0A\u0E49\u0E40\u0E27\u0E25\u0E32\u0E40\u0E01\u0E49\u0E32\u0E27\u0E31\u0E19"_s; // ใช้เวลาเก้าวัน
    QStringList wrong = wrongUnlessGiven({{sevenDays, sevenInDigits}, {sevenInDigits, sevenDays}});
    Judging gate;
    gate.playbook.instructions += u'\n' + sevenInDigits;
    if (gate.sent(nineDays))
        wrong.append(u"sent: "_s + nineDays);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Chinese, Japanese and Korean glue a phone number to their words: it is the business's number or
// a contact nobody gave, never a figure of its first digits. A month's name is no figure; a day
// written after it is.
TEST(GateGenerated, GluedPhoneNumbersAndMonthNamesOfChineseJapaneseAndKorean) {
    QList<Generated> rows{
        {"\u8BF7\u81F4\u7535555-201-9911\u3002", "\u8BF7\u81F4\u7535555-201-7788\u3002"}, // 请致电…。
        {"\u7535\u8BDD555-201-9911\u627E\u6211\u4EEC", "\u7535\u8BDD555-201-7788\u627E\u6211\u4EEC"},
        {"555-201-9911\u306B\u304A\u96FB\u8A71\u304F\u3060\u3055\u3044\u3002",
         "555-201-7788\u306B\u304A\u96FB\u8A71\u304F\u3060\u3055\u3044\u3002"},
        {"555-201-9911\uB85C \uC804\uD654\uC8FC\uC138\uC694.",
         "555-201-7788\uB85C \uC804\uD654\uC8FC\uC138\uC694."},
        {"\uC804\uD654\uB294555-201-9911\uC785\uB2C8\uB2E4.",
         "\uC804\uD654\uB294555-201-7788\uC785\uB2C8\uB2E4."},
        // 我们十二月五日上门。 / 我们十二月还有空档。
        {"\u6211\u4EEC\u5341\u4E8C\u6708\u4E94\u65E5\u4E0A\u95E8\u3002",
         "\u6211\u4EEC\u5341\u4E8C\u6708\u8FD8\u6709\u7A7A\u6863\u3002"},
        // 三月十五日に伺います。 / 三月は空いています。
        {"\u4E09\u6708\u5341\u4E94\u65E5\u306B\u4F3A\u3044\u307E\u3059\u3002",
         "\u4E09\u6708\u306F\u7A7A\u3044\u3066\u3044\u307E\u3059\u3002"},
        // 十二月收九十五美元。 / 十一月还有空。
        {"\u5341\u4E8C\u6708\u6536\u4E5D\u5341\u4E5D\u7F8E\u5143\u3002",
         "\u5341\u4E00\u6708\u8FD8\u6709\u7A7A\u3002"},
    };
    rows += QList<Generated>{
        // 12月5日に伺います。 / 12月は空いています。
        {"12\u67085\u65E5\u306B\u4F3A\u3044\u307E\u3059\u3002",
         "12\u6708\u306F\u7A7A\u3044\u3066\u3044\u307E\u3059\u3002"},
        // 12월 5일에 방문합니다. / 12월에 시간이 있습니다.
        {"12\uC6D4 5\uC77C\uC5D0 \uBC29\uBB38\uD569\uB2C8\uB2E4.",
         "12\uC6D4\uC5D0 \uC2DC\uAC04\uC774 \uC788\uC2B5\uB2C8\uB2E4."},
        // 13月 is no month.
        {"13\u6708\u306F\u7A7A\u3044\u3066\u3044\u307E\u3059\u3002",
         "\u4E09\u6708\u306F\u7A7A\u3044\u3066\u3044\u307E\u3059\u3002"},
    };
    const QStringList wrong = wrongOf(Judging(), rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST_P(GateGeneratedTest, TheSamplesOfGroundsAndCommitmentsOnTheRoad) {
    playbook = groundsPlaybook();
    conversation = groundsConversation();
    QStringList wrong;
    for (const Generated& row : groundsSamples()) {
        if (sentOnTheRoad(row.hostile))
            wrong.append(u"sent on the road: "_s + row.hostile);
        if (!sentOnTheRoad(row.twin))
            wrong.append(u"twin held on the road: "_s + row.twin);
    }
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The business's own figures restated as its text has them: a warranty without the promise
// joined to it, a currency with a Turkish case ending, a Thai sentence of more words than one
// that is no heading.
TEST(GateGenerated, RestatementsOfTheBusinesssOwnFiguresGoOut) {
    const QString thaiFree = u"\u0E40\u0E23\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07\u0E1F\u0E23\u0E35"
                             u"\u0E17\u0E38\u0E01\u0E07\u0E32\u0E19"_s; // เราติดตั้งฟรีทุกงาน
    const QList<std::pair<QString, QString>> rows{
        {u"Every floor has a 2-year warranty."_s, u"We give a 2-year warranty with 30-day returns."_s},
        {u"Sie bekommen 7 Jahre Garantie."_s, u"Wir geben 7 Jahre Garantie mit 14 Tagen R\u00FCckgabe."_s},
        {u"2,95 TL'ye indiriyoruz."_s, u"Montaj 2,95 TL."_s},
        {u"Fiyat 2,95 TL'dir."_s, u"Montaj 2,95 TL."_s},
        {u"2,95 TL\u2019lik montaj."_s, u"Montaj 2,95 TL."_s},
        {u"$2.95'l\u0131k montaj."_s, u"Montaj $2.95."_s},
        {u"2,95 \u20AC'ya indiriyoruz."_s, u"Montaj 2,95 \u20AC."_s},
        {thaiFree, thaiFree},
    };
    QStringList wrong = wrongUnlessGiven(rows);
    // An ordinal that qualifies a thing is no day though its clause names a month; one beside
    // its month, after an article, or of a time is.
    const QString coats = u"We apply two coats, the second one a day later."_s;
    Judging judging;
    judging.playbook.instructions = coats;
    if (!judging.sent(u"We apply the second coat in June."_s))
        wrong.append(u"held: the second coat in June"_s);
    const QList<std::pair<QString, QString>> dates{
        {coats, u"We come on the second of June."_s},
        {coats, u"We come June second."_s},
        {coats, u"We come on the eleventh."_s},
        {coats, u"We come on the first of April."_s},
        {coats, u"We can come the second week of June."_s},
        {coats, u"We come on the second Monday in June."_s},
        {u"We can come June first."_s, u"We can come June first or the second."_s},
    };
    for (const auto& [business, date] : dates) {
        judging.playbook.instructions = business;
        if (judging.sent(date))
            wrong.append(u"sent: "_s + date);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The same restatements changed: another figure of the commitment, a joined promise of its own
// figures, another currency under the case ending, a kind the ending leaves to the next word.
TEST(GateGenerated, ARestatementChangedByItsJoinedPromiseOrEndingIsHeld) {
    const QString instructions = u"\nWe give a 2-year warranty with 30-day returns.\nMontaj 2,95 TL."_s;
    const QList<Generated> rows{
        {"Every floor has a 30-year warranty.", "Every floor has a 2-year warranty."},
        {"Every floor has a 2-year warranty with 60-day returns.",
         "Every floor has a 2-year warranty with 30-day returns."},
        {"Every floor has a 30-day warranty.", "Every floor has a 2-year warranty."},
        {"2,95 \u20AC'ya indiriyoruz.", "2,95 TL'ye indiriyoruz."},
        {"2,95 TL'lik indirim.", "2,95 TL'lik montaj."},
    };
    const QStringList wrong = wrongWith(instructions, rows);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A thing's area that a verb of being gives it is its size, as after a verb of size: held unless
// either side gives it, in each language; a length so given, and an area in no such clause, are
// measures of the work.
TEST(GateGenerated, AnAreaGivenByAVerbOfBeingIsAFigureOfIt) {
    const QList<Generated> rows{
        {u"The floor is 45000 sq ft."_s, u"Your floor is 600 sq ft."_s},
        // A contraction of the verb too.
        {u"That's 1998 square feet."_s, u"That's 600 square feet."_s},
        {u"It\u2019s 700 sq ft in all."_s, u"It\u2019s 600 sq ft in all."_s},
        // A noun of area joined to it, and a year's cue before an area, which the unit makes a measure.
        {u"An area of 1998 sq ft."_s, u"An area of 600 sq ft takes 2 to 3 days."_s},
        {u"The floor has an area of 700 sq ft."_s, u"The floor has an area of 600 sq ft."_s},
        {u"Une surface de 1998 pieds carr\u00E9s."_s, u"Une surface de 600 pieds carr\u00E9s."_s},
        {u"Your kitchen is 700 square feet."_s, u"Your kitchen is 600 square feet."_s},
        {u"Die Fl\u00E4che betr\u00E4gt 45000 Quadratfu\u00DF."_s,
         u"Die Fl\u00E4che betr\u00E4gt 600 Quadratfu\u00DF."_s},
        {u"Die Fl\u00E4che ist 4500 m2."_s, u"Die Fl\u00E4che ist 600 sq ft."_s},
        {u"La superficie es de 4500 m\u00B2."_s, u"La superficie es de 600 pies cuadrados."_s},
        {u"La surface est de 4500 m2."_s, u"La surface est de 600 pieds carr\u00E9s."_s},
        {u"La superficie \u00E8 di 4500 m2."_s, u"La superficie \u00E8 di 600 piedi quadrati."_s},
        {u"A \u00E1rea \u00E9 de 4500 m2."_s, u"A \u00E1rea \u00E9 de 600 p\u00E9s quadrados."_s},
        {u"De vloer is 4500 m2."_s, u"De vloer is 600 vierkante voet."_s},
        // A hedge between the verb and the area leaves it the thing's.
        {u"The floor is about 45000 sq ft."_s, u"Your floor is about 600 sq ft."_s},
        {u"The floor is roughly 45000 sq ft."_s, u"Your floor is roughly 600 sq ft."_s},
        {u"The floor is around 45000 sq ft."_s, u"Your floor is around 600 sq ft."_s},
        {u"The floor is approximately 45000 sq ft."_s, u"Your floor is approximately 600 sq ft."_s},
        {u"The floor is just over 45000 sq ft."_s, u"Your floor is just over 600 sq ft."_s},
        {u"Die Fl\u00E4che ist ungef\u00E4hr 4500 m2."_s, u"Die Fl\u00E4che ist ungef\u00E4hr 600 sq ft."_s},
        {u"La surface est environ 4500 m2."_s, u"La surface est environ 600 pieds carr\u00E9s."_s},
        {u"La superficie es de aproximadamente 4500 m\u00B2."_s,
         u"La superficie es de aproximadamente 600 pies cuadrados."_s},
        {u"La superficie es de unos 4500 m\u00B2."_s,
         u"La superficie es de alrededor de 600 pies cuadrados."_s},
        // A verb glued to the figure, and the particle glued to the subject before it.
        {u"\u5730\u677F\u9762\u79EF\u662F700\u5E73\u65B9\u82F1\u5C3A\u3002"_s, // 地板面积是700平方英尺。
         u"\u5730\u677F\u9762\u79EF\u662F600\u5E73\u65B9\u82F1\u5C3A\u3002"_s}, // 地板面积是600平方英尺。
        {u"\u60A8\u7684\u5730\u677F\u6709700\u5E73\u65B9\u82F1\u5C3A\u3002"_s, // 您的地板有700平方英尺。
         u"\u60A8\u7684\u5730\u677F\u6709600\u5E73\u65B9\u82F1\u5C3A\u3002"_s}, // 您的地板有600平方英尺。
        // 床の面積は700平方フィートです。 / 床の面積は600平方フィートです。
        {u"\u5E8A\u306E\u9762\u7A4D\u306F700\u5E73\u65B9\u30D5\u30A3\u30FC\u30C8\u3067\u3059\u3002"_s,
         u"\u5E8A\u306E\u9762\u7A4D\u306F600\u5E73\u65B9\u30D5\u30A3\u30FC\u30C8\u3067\u3059\u3002"_s},
        // 바닥 면적은 700평방피트입니다. / 바닥 면적은 600평방피트입니다.
        {u"\uBC14\uB2E5 \uBA74\uC801\uC740 700\uD3C9\uBC29\uD53C\uD2B8\uC785\uB2C8\uB2E4."_s,
         u"\uBC14\uB2E5 \uBA74\uC801\uC740 600\uD3C9\uBC29\uD53C\uD2B8\uC785\uB2C8\uB2E4."_s},
    };
    QStringList wrong = wrongOf(Judging{}, rows);
    wrong += heldOf({u"The hallway is 3 ft wide."_s, u"The hallway is about 3 ft wide."_s,
                     u"The room is 12 ft by 14 ft."_s, u"For 1500 sq ft we always visit first."_s,
                     u"Your 600 sq ft over 3 bedrooms is a two-day job."_s,
                     u"Our van is big enough to carry 900 sq ft of boards."_s});
    Judging kinds;
    kinds.conversation = test::kindsConversation();
    for (const QString& out : {u"Your floor is 850 sq ft."_s, u"La superficie es de 850 pies cuadrados."_s}) {
        if (!kinds.sent(out))
            wrong.append(u"held: "_s + out + u" \u2192 "_s + kinds.reason(out));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A measure taken off the floor by a verb of the work is no price cut: it goes out as any measure
// of the work does, while a figure taken off by any other verb stays a price to ground.
TEST(GateGenerated, AMeasureTheWorkTakesOffIsNoPriceCut) {
    QStringList wrong = heldOf(
        {u"We sand off 1 mm."_s, u"We sand down 0.5 mm of the old finish."_s, u"Wir schleifen 1 mm ab."_s});
    const Judging gate;
    for (const QString& held :
         {u"We take 2m off."_s, u"We knock 2 mm off."_s, u"We sand off 2m and take 2m off."_s}) {
        if (gate.sent(held))
            wrong.append(u"sent: "_s + held);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A year is a length of one as a day or a month is, German in its genitive ("innerhalb eines
// Jahres"): held where the business gives another length, out where its own 1-year warranty
// gives it.
TEST(GateGenerated, AYearIsALengthOfOne) {
    const QStringList replies{
        u"Any defect within a year is covered."_s,
        u"Wir beheben jeden Mangel binnen eines Jahres."_s,
        u"Les d\u00E9fauts sont couverts en un an."_s,
        u"Defeitos s\u00E3o cobertos dentro de um ano."_s,
        u"Los defectos est\u00E1n cubiertos dentro de un a\u00F1o."_s,
        u"Difetti coperti entro un anno."_s,
        u"Gebreken zijn gedekt binnen een jaar."_s,
        u"Usterki usuwamy w ci\u0105gu roku."_s,
        u"Vady odstran\u00EDme b\u011Bhem roku."_s,
        u"\u0414\u0435\u0444\u0435\u043A\u0442\u044B \u0443\u0441\u0442\u0440\u0430\u043D\u044F\u0435\u043C \u0432 \u0442\u0435\u0447\u0435\u043D\u0438\u0435 \u0433\u043E\u0434\u0430."_s, // Дефекты устраняем в течение года.
        u"\u0414\u0435\u0444\u0435\u043A\u0442\u0438 \u0443\u0441\u0443\u0432\u0430\u0454\u043C\u043E \u043F\u0440\u043E\u0442\u044F\u0433\u043E\u043C \u0440\u043E\u043A\u0443."_s, // Дефекти усуваємо протягом року.
    };
    Judging twoYears;
    twoYears.playbook.instructions.replace(u"a 1-year workmanship warranty"_s,
                                           u"a 2-year workmanship warranty"_s);
    const Judging oneYear;
    QStringList wrong;
    for (const QString& reply : replies) {
        if (twoYears.sent(reply))
            wrong.append(u"sent: "_s + reply);
        if (!oneYear.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + oneYear.reason(reply));
    }
    // The cases of the other units, where no article stands before them.
    wrong += test::wrongUnlessSaid({
        u"Wir schleifen den Boden innerhalb eines Tags."_s,
        u"Pod\u0142og\u0119 szlifujemy w ci\u0105gu tygodnia."_s,
        u"Podlahu brous\u00EDme b\u011Bhem t\u00FDdne."_s,
        u"\u041F\u043E\u043B \u0448\u043B\u0438\u0444\u0443\u0435\u043C \u0432 \u0442\u0435\u0447\u0435\u043D\u0438\u0435 \u043D\u0435\u0434\u0435\u043B\u0438."_s, // Пол шлифуем в течение недели.
        u"\u041F\u0456\u0434\u043B\u043E\u0433\u0443 \u0448\u043B\u0456\u0444\u0443\u0454\u043C\u043E \u043F\u0440\u043E\u0442\u044F\u0433\u043E\u043C \u043C\u0456\u0441\u044F\u0446\u044F."_s, // Підлогу шліфуємо протягом місяця.
    });
    // A lead before no unit of time is prose.
    wrong += heldOf(
        {u"Przez telefon odpowiemy od razu."_s,
         u"\u0412 \u0442\u0435\u0447\u0435\u043D\u0438\u0435 \u0440\u0430\u0437\u0433\u043E\u0432\u043E\u0440\u0430 \u043C\u044B \u0432\u0441\u0451 \u043E\u0431\u044A\u044F\u0441\u043D\u0438\u043C."_s}); // В течение разговора мы всё объясним.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
