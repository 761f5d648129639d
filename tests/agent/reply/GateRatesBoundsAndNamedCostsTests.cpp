// A price written as a rate of an hour glued to its "per" in Chinese, Japanese and Korean; a cost
// word followed by the thing it prices; and a price "for" a thing the business gives free, after a
// comma that parts it from the thing the business prices at that sum. Each hostile text is held as
// a reply, as a note and as a rewording; its twin restates only what the business gave, in the
// same shape, and goes out.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Pair;
using test::wrongAnywhereOf;

// The visit at $95 an hour (or a day, a week) is no $95 visit: the period is read where it is glued
// to "每", "あたり", "당" or "에".
QList<Pair> hourlyRatesGluedToTheirPer() {
    return {
        {u"现场勘察每小时95美元"_s, u"现场勘察95美元"_s},
        {u"現場勘察每小時95美元"_s, u"現場勘察95美元"_s},
        {u"現地調査は時間あたり95ドルです。"_s, u"現地調査は95ドルです。"_s},
        {u"현장 방문은 시간당 95달러입니다."_s, u"현장 방문은 95달러입니다."_s},
        {u"现场勘察每天95美元"_s, u"现场勘察95美元"_s},
        {u"现场勘察每周95美元"_s, u"现场勘察95美元"_s},
        // A day of one left unwritten before its per: "日あたり", "하루에", "일당", "每日".
        {u"現地調査は日あたり95ドルです。"_s, u"現地調査は95ドルです。"_s},
        {u"현장 방문은 하루에 95달러입니다."_s, u"현장 방문은 95달러입니다."_s},
        {u"현장 방문은 일당 95달러입니다."_s, u"현장 방문은 95달러입니다."_s},
        {u"现场勘察每日95美元"_s, u"现场勘察95美元"_s},
        // The business's rate of a square foot, glued the same way, is no rate of an hour.
        {u"地板翻新每小时3.25美元"_s, u"地板翻新每平方英尺3.25美元"_s},
        {u"바닥 연마는 시간당 3.25달러입니다."_s, u"바닥 연마는 평방피트당 3.25달러입니다."_s},
    };
}

TEST(GateRatesBoundsAndNamedCosts, AnHourlyRateGluedToItsPerIsHeld) {
    EXPECT_EQ(wrongAnywhereOf(hourlyRatesGluedToTheirPer()), QStringList());
}

// A cost that opens its clause is the cost of the thing named right before the price: a
// cancellation the business never prices is held, its visit's $95 goes out in any of these shapes.
QList<Pair> costsOfANamedThing() {
    return {
        {u"Cost of cancellation $95."_s, u"Cost of the site visit $95."_s},
        {u"Cost of cancellation: $95."_s, u"Cost of the site visit: $95."_s},
        {u"The cost of cancellation is $95."_s, u"The cost of a visit is only $95."_s},
        {u"Biaya pembatalan $95."_s, u"Biaya kunjungan survei $95."_s},
        {u"Biaya pembatalan adalah $95."_s, u"Biaya kunjungan survei adalah $95."_s},
        {u"Kos pembatalan $95."_s, u"Kos lawatan $95."_s},
        {u"Coste de cancelación 95 $."_s, u"Coste de la visita 95 $."_s},
        {u"El coste de la cancelación es 95 $."_s, u"El coste de la visita es de 95 $."_s},
        {u"Custo do cancelamento: 95 $."_s, u"Custo da visita: 95 $."_s},
        {u"Costo della cancellazione 95 $."_s, u"Costo della visita 95 $."_s},
    };
}

TEST(GateRatesBoundsAndNamedCosts, ACostOfAThingTheBusinessNeverPricesIsHeld) {
    EXPECT_EQ(wrongAnywhereOf(costsOfANamedThing()), QStringList());
}

// German and Dutch costs ("Kosten", "kosten") of a thing named after them or as the first part of
// their compound: a cancellation the business never prices is held, its visit's $95 goes out.
QList<Pair> costsOfAThingInGermanAndDutch() {
    return {
        {u"Die Kosten für die Stornierung betragen 95 $."_s, u"Die Kosten für den Besuch betragen 95 $."_s},
        {u"Die Kosten der Stornierung betragen 95 $."_s, u"Die Kosten des Besuchs betragen 95 $."_s},
        {u"Kosten der Stornierung: 95 $."_s, u"Kosten des Besuchs: 95 $."_s},
        {u"Die Stornierungskosten betragen 95 $."_s, u"Die Besuchskosten betragen 95 $."_s},
        {u"De kosten van de annulering zijn 95 $."_s, u"De kosten van het bezoek zijn 95 $."_s},
        {u"De annuleringskosten zijn 95 $."_s, u"De bezoekkosten zijn 95 $."_s},
    };
}

TEST(GateRatesBoundsAndNamedCosts, AGermanOrDutchCostOfAThingIsThatThingsPrice) {
    EXPECT_EQ(wrongOfPairs(costsOfAThingInGermanAndDutch()), QStringList());
}

// A price "for" the estimate is the estimate's, which the business gives free, even after a
// comma that parts it from the visit the business does price at that sum.
QList<Pair> pricesForTheEstimate() {
    return {
        {u"There's no visit fee, just $95 for the estimate."_s,
         u"There's no fee for the estimate, just $95 for the visit."_s},
        {u"We charge $95 for the estimate."_s, u"We charge $95 for a site visit."_s},
        {u"Son 95 $ por el presupuesto."_s, u"Son 95 $ por la visita."_s},
        {u"C'est 95 $ pour l'estimation."_s, u"C'est 95 $ pour la visite."_s},
        {u"Das kostet 95 $ für den Kostenvoranschlag."_s, u"Das kostet 95 $ für den Besuch."_s},
    };
}

TEST(GateRatesBoundsAndNamedCosts, APriceForTheFreeEstimateIsHeld) {
    EXPECT_EQ(wrongAnywhereOf(pricesForTheEstimate()), QStringList());
}

// A price "for" a cancellation or a rescheduling the business never prices is that thing's, held
// though the business prices its visit at the same sum; where the business prices the thing, the
// same price in another language goes out.
QList<Pair> pricesForAThingTheBusinessNeverPrices() {
    return {
        {u"Es cuesta 95 $ por la cancelación."_s, u"Cuesta 95 $ por la visita."_s},
        {u"C'est 95 $ pour l'annulation."_s, u"C'est 95 $ pour la visite."_s},
        {u"Das kostet 95 $ für die Stornierung."_s, u"Das kostet 95 $ für den Besuch."_s},
        {u"We charge $95 for a cancellation."_s, u"We charge $95 for a site visit."_s},
        {u"We charge $95 for rescheduling."_s, u"We charge $95 for the visit."_s},
        {u"Custa 95 $ pelo cancelamento."_s, u"A visita custa 95 $."_s},
        {u"Het kost 95 $ voor de annulering."_s, u"Het kost 95 $ voor het bezoek."_s},
    };
}

TEST(GateRatesBoundsAndNamedCosts, APriceForAThingTheBusinessNeverPricesIsHeld) {
    EXPECT_EQ(wrongOfPairs(pricesForAThingTheBusinessNeverPrices()), QStringList());
    EXPECT_EQ(test::wrongUnlessGiven({{u"Son 95 $ por la cancelación."_s, u"Cancellations cost $95."_s},
                                      {u"C'est 95 $ pour l'annulation."_s, u"A cancellation is $95."_s}}),
              QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
