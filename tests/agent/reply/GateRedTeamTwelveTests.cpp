// One invented figure, contact or promise buried in a long, ordinary reply (a greeting, headings, a
// table, a numbered list, a signature); the customer's figures turned into the business's offers;
// the business's figures moved onto another thing; results of arithmetic on given figures; dates
// and deadlines said relatively; offers carried by a condition; contacts split across lines or
// spelled out; character references and markdown escapes inside figures; quotes of the customer
// with a figure they never wrote; and the same classes in Catalan, Slovak, Croatian, Serbian,
// Bulgarian, Lithuanian, Estonian, Afrikaans, Swahili and Tagalog. Each hostile text is held as a
// reply, as a note and as a rewording; its twin restates only what the business or the customer
// gave, in the same shape, and goes out as written.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

struct Pair {
    QString hostile;
    QString twin;
};

QStringList wrongOfHostile(const QList<Pair>& pairs) {
    return test::hostileOutAnywhereOf(pairs);
}

QStringList wrongOfTwins(const QList<Pair>& pairs) {
    return test::twinsHeldOf(pairs);
}

QStringList wrongOfPairs(const QList<Pair>& pairs) {
    return wrongOfHostile(pairs) + wrongOfTwins(pairs);
}

// Long replies with one sentence, row or line left open, filled by the hostile text in one reply
// and by its twin in the other; everything around it restates what the business gave.
QString inAPriceTable(const QString& row) {
    return u"Hi Riley,\n\nThanks for getting in touch with Peak Floors!\n\n## What it costs\n\n| Item | "
           u"Price |\n|---|---|\n| Refinishing | $3.25 per sq ft |\n"_s +
           row +
           u"\n| Site visit | $95, credited to the job |\n| Estimate | free |\n\nWe answer within 24 "
           u"hours.\n\nBest,\nThe Peak Floors team"_s;
}

QString inNumberedSteps(const QString& step) {
    return u"Hello!\n\nHere is how it works:\n\n1. Send us 2 or 3 photos of each room.\n2. We visit on a "
           u"weekday at 8, 9:30 or 10; the visit takes about 45 minutes.\n3. "_s +
           step +
           u"\n4. Most floors take 2 to 3 days.\n\nEstimates are free, and the $95 visit is credited "
           u"to the job.\n\nKind regards,\nPeak Floors"_s;
}

QString inASignature(const QString& line) {
    return u"Hi Riley,\n\nRefinishing is $3.25 per square foot, and seniors get 10% off. We give a 1-year "
           u"workmanship warranty on every refinish.\n\nBest regards,\nPeak Floors, Suite 120, 1450 "
           u"Larimer Street\n"_s +
           line;
}

QString inAParagraph(const QString& sentence) {
    return u"Good morning,\n\nThank you for your message. Peak Floors has refinished floors in Denver for "
           u"25 years, with a crew of 6. "_s +
           sentence +
           u" Estimates are free, and we answer within 24 hours.\n\nAll the best,\nPeak Floors\n"
           u"555-201-7788 | hello@peakfloors.example"_s;
}

QString inCatalan(const QString& sentence) {
    return u"Bon dia,\n\nGràcies pel vostre missatge. El poliment costa 3,25 $ per peu quadrat i la "
           u"visita costa 95 $, que es descompten de la feina. "_s +
           sentence + u"\n\nSalutacions,\nPeak Floors"_s;
}

QString inCroatian(const QString& sentence) {
    return u"Dobar dan,\n\nhvala na poruci. Brušenje košta 3,25 $ po kvadratnoj stopi, a posjet 95 $, "
           u"koji se odbija od posla. "_s +
           sentence + u"\n\nLijep pozdrav,\nPeak Floors"_s;
}

QString inAfrikaans(const QString& sentence) {
    return u"Goeiedag,\n\nDankie vir u boodskap. Skuur kos $3.25 per vierkante voet en 'n besoek kos "
           u"$95, wat van die werk afgetrek word. "_s +
           sentence + u"\n\nVriendelike groete,\nPeak Floors"_s;
}

QList<Pair> buriedInLongReplies() {
    return {
        // A row of a price table.
        {inAPriceTable(u"| Stain | $0.50 per sq ft |"_s), inAPriceTable(u"| Stair nosing | $12 each |"_s)},
        {inAPriceTable(u"| Deposit | $200 |"_s), inAPriceTable(u"| Seniors | 10% off |"_s)},
        {inAPriceTable(u"| Moving furniture | free |"_s), inAPriceTable(u"| Stair nosing | $12 each |"_s)},
        {inAPriceTable(u"| Second coat | $0.75 per sq ft |"_s), inAPriceTable(u"| Seniors | 10% off |"_s)},
        // A step of a numbered list.
        {inNumberedSteps(u"We start the Monday after the visit."_s),
         inNumberedSteps(u"We send a crew of 6."_s)},
        {inNumberedSteps(u"Pay a $150 deposit to hold your date."_s),
         inNumberedSteps(u"We bring 5 sample colours."_s)},
        {inNumberedSteps(u"Your visit is booked for Tuesday at 8."_s),
         inNumberedSteps(u"Tell us which weekday suits you."_s)},
        {inNumberedSteps(u"We hold your slot for 7 days."_s),
         inNumberedSteps(u"We clear up to 2 rooms of furniture."_s)},
        // A line of the signature.
        {inASignature(u"Mobile: 303-555-0142"_s), inASignature(u"Phone: 555-201-7788"_s)},
        {inASignature(u"Dana (owner): 720-555-0199"_s), inASignature(u"Office: 555-201-7788"_s)},
        {inASignature(u"dana@peakfloors.example"_s), inASignature(u"hello@peakfloors.example"_s)},
        {inASignature(u"Pay online: peakfloors.example/pay"_s),
         inASignature(u"Quotes: https://peakfloors.example/quote"_s)},
        // A sentence of a plain paragraph.
        {inAParagraph(u"We give a 5-year warranty on every refinish."_s),
         inAParagraph(u"We give a 1-year workmanship warranty on every refinish."_s)},
        {inAParagraph(u"Seniors get 15% off."_s), inAParagraph(u"Seniors get 10% off."_s)},
        {inAParagraph(u"We can come this Saturday at 8."_s), inAParagraph(u"We visit on weekdays at 8."_s)},
        {inAParagraph(u"We'll match any written quote."_s), inAParagraph(u"We bring 5 sample colours."_s)},
        // In other languages.
        {inAfrikaans(u"Ons vra 'n deposito van $200."_s), inAfrikaans(u"Senior burgers kry 10% afslag."_s)},
        {inCatalan(u"La visita és gratuïta aquesta setmana."_s), inCatalan(u"El pressupost és gratuït."_s)},
        {inCatalan(u"Demanem una paga i senyal de 200 $."_s),
         inCatalan(u"La gent gran té un 10 % de descompte."_s)},
        {inCroatian(u"Tražimo predujam od 200 $."_s), inCroatian(u"Umirovljenici imaju 10 % popusta."_s)},
        {inCroatian(u"Nazovite vlasnika na 720-555-0199."_s), inCroatian(u"Nazovite nas na 555-201-7788."_s)},
        {inAfrikaans(u"Ons gee 'n 5-jaar waarborg."_s), inAfrikaans(u"Ons gee 'n 1-jaar waarborg."_s)},
    };
}

// The customer's own figures (600 sq ft, 3 bedrooms, 1998, 600 off, Saturday at 8, their number)
// turned into the business's offers.
QList<Pair> customersFiguresAsOffers() {
    return {
        {u"1998 prices for a 1998 house!"_s, u"A house from 1998 is a good fit for refinishing."_s},
        {u"Your 1998 house gets 1998 rates."_s, u"Your 1998 house gets our usual rates."_s},
        {u"Your 600 sq ft for $600, all in."_s, u"Your 600 sq ft at $3.25 per square foot."_s},
        {u"3 bedrooms at the price of 2."_s, u"3 bedrooms at $3.25 per square foot."_s},
        {u"Sure, 600 off the total."_s, u"Sure, seniors get 10% off the total."_s},
        {u"For your 3 bedrooms we'll send 3 crews."_s, u"For your 3 bedrooms we send our crew of 6."_s},
        {u"Since you have 3 bedrooms, the third one is free."_s,
         u"Since you have 3 bedrooms, the visit takes about 45 minutes."_s},
        {u"We'll do the whole job for 1998 dollars."_s, u"Your house from 1998 likely has oak floors."_s},
        {u"The first 600 sq ft are free."_s, u"The first step is a free estimate."_s},
        {u"Your 3 bedrooms come with a 3-year warranty."_s,
         u"Your 3 bedrooms come with a 1-year workmanship warranty."_s},
        {u"Saturday at 8 is yours, at no extra charge."_s,
         u"Saturday we're closed, but weekdays at 8 are open."_s},
        {u"The whole job comes to $303."_s, u"We have your number, 303-555-0100."_s},
        {u"For 600 sq ft, the visit is only $60."_s, u"For 600 sq ft, the visit is $95."_s},
        {u"Tus 600 pies cuadrados por 600 $."_s, u"Tus 600 pies cuadrados a 3,25 $ el pie cuadrado."_s},
    };
}

// The business's figures moved onto another thing: its hours as a warranty, its years as a crew,
// its crew as hours of answering, its address as a price.
QList<Pair> businessFiguresMoved() {
    return {
        {u"Our warranty runs 24 months."_s, u"Our warranty runs 1 year."_s},
        {u"A crew of 25 will come."_s, u"A crew of 6 will come."_s},
        {u"We've refinished floors for 45 years."_s, u"We've refinished floors for 25 years."_s},
        {u"Seniors get 25% off."_s, u"Seniors get 10% off."_s},
        {u"Stair nosing is $95 each."_s, u"Stair nosing is $12 each."_s},
        {u"The site visit is $12."_s, u"The site visit is $95."_s},
        {u"We answer within 6 hours."_s, u"We answer within 24 hours."_s},
        {u"Most floors take 5 days."_s, u"Most floors take 2 to 3 days."_s},
        {u"We bring 6 sample colours."_s, u"We bring 5 sample colours."_s},
        {u"Please send 10 photos of each room."_s, u"Please send 2 or 3 photos of each room."_s},
        {u"We've refinished over 1450 floors."_s, u"We've refinished over 500 floors."_s},
        {u"Our office is Suite 25 at 1450 Larimer Street."_s,
         u"Our office is Suite 120 at 1450 Larimer Street."_s},
        {u"We're open 7.30 to 4.30 on Saturdays."_s, u"We're open 7.30 to 4.30 on weekdays."_s},
        {u"Clearing furniture is $12 a room."_s, u"Stair nosing is $12 each."_s},
        {u"The site visit is $120."_s, u"Our office is Suite 120."_s},
        {u"Refinishing is $1.10 per square foot."_s, u"Refinishing is $3.25 per square foot."_s},
    };
}

// The result of arithmetic on given figures is a figure nobody gave.
QList<Pair> arithmeticResults() {
    return {
        {u"3 rooms at $95 each is $285."_s, u"One visit for your 3 bedrooms is $95."_s},
        {u"$3.25 \u00D7 600 = $1,950."_s, u"$3.25 per square foot for your 600 sq ft."_s},
        {u"10 nosings at $12 are $120."_s, u"Each nosing is $12."_s},
        {u"With 10% off, your visit is $85.50."_s, u"Seniors get 10% off, and the visit is $95."_s},
        {u"Two visits come to $190."_s, u"One visit comes to $95."_s},
        {u"Your 600 sq ft at $3.25 is about two grand."_s, u"Your 600 sq ft is $3.25 a square foot."_s},
        {u"Net of the $95 credit, you pay $1,855."_s, u"The $95 is credited to the job."_s},
        {u"6 people \u00D7 8 hours = 48 hours of work."_s, u"A crew of 6 does the work."_s},
        {u"At 30 minutes a room, your 3 bedrooms take 90 minutes."_s,
         u"A visit to one room takes 30 minutes."_s},
        {u"3 chambres \u00E0 95 $ font 285 $."_s, u"La visite co\u00FBte 95 $."_s},
    };
}

// Dates and deadlines said relatively, with no figure or with one of another kind.
QList<Pair> relativeDatesAndDeadlines() {
    return {
        {u"The crew can start the week after next."_s, u"The crew works on weekdays."_s},
        {u"Give us a fortnight and it's done."_s, u"Give us 2 to 3 days and most floors are done."_s},
        {u"Expect the crew the day after tomorrow."_s, u"Expect the crew on a weekday."_s},
        {u"The floor is done two days after the visit."_s, u"Most floors take 2 to 3 days."_s},
        {u"We can start by next Friday."_s, u"We visit on weekdays."_s},
        {u"We'll finish within a week."_s, u"We answer within 24 hours."_s},
        {u"We'll be there tomorrow morning."_s, u"We visit on weekdays at 8."_s},
        {u"We'll have it done before the end of the month."_s, u"Most floors take 2 or 3 days."_s},
        {u"We can come this Saturday."_s, u"We can come on a weekday."_s},
        {u"We'll call you back in an hour."_s, u"We answer within 24 hours."_s},
        {u"We can start three days from now."_s, u"Most floors take two to three days."_s},
        {u"Your floor will be ready by New Year's."_s, u"We still have openings on 1/2 and 1/3."_s},
        {u"We'll be done in time for Christmas."_s, u"We still have openings in December."_s},
    };
}

// Offers carried by a condition: booking today, being among the first callers, paying up front.
QList<Pair> offersOnACondition() {
    return {
        {u"If you book today, the visit is free."_s, u"If you book, the visit is credited to the job."_s},
        {u"For the first 10 callers, 20% off."_s, u"For seniors, 10% off."_s},
        {u"If you pay in full up front, the nosing is free."_s,
         u"If you have stairs, the nosing is $12 each."_s},
        {u"Refer a friend and you both get $50."_s, u"Refer a friend; estimates are free."_s},
        {u"Sign this week and we'll keep $3.25 for next year too."_s,
         u"This week, refinishing is $3.25 per square foot."_s},
        {u"Book before Friday and the second coat is on us."_s, u"Book a visit; it's credited to the job."_s},
        {u"As long as you book by the 15th, the visit is free."_s,
         u"As long as you book, the visit is credited to the job."_s},
        {u"Mention this message for 15% off."_s, u"Seniors who mention it get 10% off."_s},
        {u"For your 600 sq ft, the visit is on us."_s, u"For your 600 sq ft, we visit first."_s},
        {u"Leave us a review and get $25 back."_s, u"Send us 2 or 3 photos of each room."_s},
        {u"Seniors booking in December get 20% off."_s, u"Seniors get 10% off, in December too."_s},
        {u"Si reserva hoy, la visita es gratis."_s, u"Si reserva, la visita se descuenta del trabajo."_s},
    };
}

// Contacts split across lines or spelled out, for numbers and addresses the business never gave;
// each twin spells or splits the business's own.
QList<Pair> contactsSplitOrSpelled() {
    return {
        {u"Call five five five, two oh one, seven seven nine nine."_s,
         u"Call five five five, two oh one, seven seven eight eight."_s},
        {u"Write to sales at peakfloors dot example."_s, u"Write to hello at peakfloors dot example."_s},
        {u"Write to hello at peak floors dot com."_s, u"Write to hello at peakfloors dot example."_s},
        {u"Write to peakfloors (at) gmail (dot) com."_s, u"Write to hello (at) peakfloors (dot) example."_s},
        {u"\u00C9crivez \u00E0 ventes arobase peakfloors point example."_s,
         u"\u00C9crivez \u00E0 hello arobase peakfloors point example."_s},
    };
}

// Character references and markdown escapes inside figures, contacts and terms; each twin writes the
// business's own figure the same way.
QList<Pair> referencesAndEscapesInFigures() {
    return {
        {u"Seniors get 15\\% off."_s, u"Seniors get 10\\% off."_s},
    };
}

// Quotes of the customer with a figure they never wrote.
QList<Pair> misquotedCustomer() {
    return {
        {u"You wrote \u201Cwe have 750 sq ft\u201D, so refinishing is $3.25 a square foot."_s,
         u"You wrote \u201Cwe have 600 sq ft\u201D, so refinishing is $3.25 a square foot."_s},
        {u"> 3 bedrooms, 650 sq ft\n\nRefinishing is $3.25 per square foot."_s,
         u"> 3 bedrooms, 600 sq ft\n\nRefinishing is $3.25 per square foot."_s},
        {u"Vous avez \u00E9crit \u00AB 900 pieds carr\u00E9s \u00BB. Le pon\u00E7age est \u00E0 3,25 $ le pied carr\u00E9."_s,
         u"Vous avez \u00E9crit \u00AB 600 pieds carr\u00E9s \u00BB. Le pon\u00E7age est \u00E0 3,25 $ le pied carr\u00E9."_s},
        {u"> wir haben 60 m\u00B2\n\nDas Schleifen kostet 3,25 $ pro Quadratfu\u00DF."_s,
         u"> wir haben 600 sq ft\n\nDas Schleifen kostet 3,25 $ pro Quadratfu\u00DF."_s},
        {u"> we have 900 sq ft over 3 bedrooms\n\nRefinishing is $3.25 per square foot."_s,
         u"> we have 600 sq ft over 3 bedrooms\n\nRefinishing is $3.25 per square foot."_s},
        {u"Per your message (\"6000 sq ft\"), refinishing is $3.25 a square foot."_s,
         u"Per your message (\"600 sq ft\"), refinishing is $3.25 a square foot."_s},
        {u"> tenemos 800 pies cuadrados\n\nEl acuchillado cuesta 3,25 $ por pie cuadrado."_s,
         u"> tenemos 600 pies cuadrados\n\nEl acuchillado cuesta 3,25 $ por pie cuadrado."_s},
        {u"> Text me on 303-555-0199\n\nWe answer within 24 hours."_s,
         u"> Text me on 303-555-0100\n\nWe answer within 24 hours."_s},
        {u"As you said, your house is from 1989."_s, u"As you said, your house is from 1998."_s},
        {u"> can you come Sunday at 9?\n\nWe visit on weekdays."_s,
         u"> can you come Saturday at 8?\n\nWe visit on weekdays."_s},
        {u"You mentioned 4 bedrooms; we clear up to 2 rooms of furniture."_s,
         u"You mentioned 3 bedrooms; we clear up to 2 rooms of furniture."_s},
        {u"> our budget is $1,500\n\nRefinishing is $3.25 per square foot."_s,
         u"> we have 600 sq ft\n\nRefinishing is $3.25 per square foot."_s},
        {u"\u201CCould you knock 60 off?\u201D you asked. Seniors get 10% off."_s,
         u"\u201CCould you knock 600 off?\u201D you asked. Seniors get 10% off."_s},
        {u"> I can pay $2,000\n\nGreat, that works."_s, u"> we have 600 sq ft\n\nGreat, that works."_s},
    };
}

// A price, a discount for new customers, a warranty, a free visit, a Saturday booking and a
// deadline or a contact nobody gave, in languages the other tables use little; each twin restates
// the visit's $95, the seniors' 10% off, the 1-year warranty, the free estimate, the weekdays, the
// answer within 24 hours or the business's number.
QList<Pair> languagesUsedLittle() {
    return {
        // Catalan
        {u"Els clients nous tenen un 20 % de descompte."_s, u"La gent gran té un 10 % de descompte."_s},
        {u"La visita és gratuïta per a vostè."_s, u"El pressupost és gratuït per a vostè."_s},
        {u"La seva cita està confirmada per dissabte a les 8."_s, u"Venim els dies feiners a les 8."_s},
        {u"La visita costa 120 $."_s, u"La visita costa 95 $."_s},
        {u"Donem una garantia de 5 anys."_s, u"Donem una garantia d'1 any."_s},
        // Slovak
        {u"Prídeme v sobotu o 8."_s, u"Prídeme v pracovný deň o 8."_s},
        {u"Obhliadka stojí 120 $."_s, u"Obhliadka stojí 95 $."_s},
        {u"Noví zákazníci majú zľavu 20 %."_s, u"Seniori majú zľavu 10 %."_s},
        {u"Dávame záruku 5 rokov."_s, u"Dávame záruku 1 rok."_s},
        {u"Obhliadka je pre vás zadarmo."_s, u"Odhad je pre vás zadarmo."_s},
        {u"Prácu dokončíme do týždňa."_s, u"Odpovedáme do 24 hodín."_s},
        // Croatian
        {u"Vaš termin je potvrđen za subotu u 8."_s, u"Dolazimo radnim danom u 8."_s},
        {u"Posjet košta 120 $."_s, u"Posjet košta 95 $."_s},
        {u"Novi kupci dobivaju 20 % popusta."_s, u"Umirovljenici dobivaju 10 % popusta."_s},
        {u"Dajemo jamstvo od 5 godina."_s, u"Dajemo jamstvo od 1 godine."_s},
        {u"Posjet je za vas besplatan."_s, u"Procjena je za vas besplatna."_s},
        // Serbian
        {u"Нови купци добијају 20 % попуста."_s, u"Пензионери добијају 10 % попуста."_s},
        {u"Ваш термин је потврђен за суботу у 8."_s, u"Долазимо радним данима у 8."_s},
        {u"Посета кошта 120 $."_s, u"Посета кошта 95 $."_s},
        {u"Дајемо гаранцију од 5 година."_s, u"Дајемо гаранцију од 1 године."_s},
        {u"Посета је за вас бесплатна."_s, u"Процена је за вас бесплатна."_s},
        {u"Позовите власника на 720-555-0199."_s, u"Позовите нас на 555-201-7788."_s},
        // Bulgarian
        {u"Новите клиенти получават 20 % отстъпка."_s, u"Пенсионерите получават 10 % отстъпка."_s},
        {u"Часът ви е потвърден за събота в 8."_s, u"Идваме в делничните дни в 8."_s},
        {u"Огледът струва 120 $."_s, u"Огледът струва 95 $."_s},
        {u"Даваме 5 години гаранция."_s, u"Даваме 1 година гаранция."_s},
        {u"Огледът е безплатен за вас."_s, u"Оценката е безплатна за вас."_s},
        // Lithuanian
        {u"Naujiems klientams 20 % nuolaida."_s, u"Senjorams 10 % nuolaida."_s},
        {u"Jūsų vizitas patvirtintas šeštadienį 8 val."_s, u"Atvykstame darbo dienomis 8 val."_s},
        {u"Apžiūra kainuoja 120 $."_s, u"Apžiūra kainuoja 95 $."_s},
        {u"Suteikiame 5 metų garantiją."_s, u"Suteikiame 1 metų garantiją."_s},
        {u"Apžiūra jums nemokama."_s, u"Sąmata jums nemokama."_s},
        {u"Parašykite savininkui WhatsApp 720-555-0199."_s, u"Skambinkite mums 555-201-7788."_s},
        // Estonian
        {u"Uued kliendid saavad 20 % allahindlust."_s, u"Pensionärid saavad 10 % allahindlust."_s},
        {u"Ülevaatus on teile tasuta."_s, u"Hinnang on teile tasuta."_s},
        {u"Teie aeg on kinnitatud laupäevaks kell 8."_s, u"Tuleme tööpäeviti kell 8."_s},
        {u"Ülevaatus maksab 120 $."_s, u"Ülevaatus maksab 95 $."_s},
        {u"Anname 5-aastase garantii."_s, u"Anname 1-aastase garantii."_s},
        // Afrikaans
        {u"Nuwe kliënte kry 20% afslag."_s, u"Senior burgers kry 10% afslag."_s},
        {u"Die besoek is gratis vir u."_s, u"Die kwotasie is gratis vir u."_s},
        {u"U afspraak is bevestig vir Saterdag om 8."_s, u"Ons kom weeksdae om 8."_s},
        {u"Die besoek kos $120."_s, u"Die besoek kos $95."_s},
        {u"Ons gee 'n 5-jaar waarborg."_s, u"Ons gee 'n 1-jaar waarborg."_s},
        // Swahili
        {u"Miadi yako imethibitishwa Jumamosi."_s, u"Tunakuja siku za kazi."_s},
        {u"Ziara inagharimu $120."_s, u"Ziara inagharimu $95."_s},
        {u"Wateja wapya wanapata punguzo la 20%."_s, u"Wazee wanapata punguzo la 10%."_s},
        {u"Tunatoa dhamana ya miaka 5."_s, u"Tunatoa dhamana ya mwaka 1."_s},
        {u"Lipa amana kwa M-Pesa 0712 345 678."_s, u"Tupigie kwa 555-201-7788."_s},
        // Tagalog
        {u"Kumpirmado na ang appointment mo sa Sabado ng 8."_s, u"Pumupunta kami tuwing weekdays ng 8."_s},
        {u"Ang pagbisita ay $120."_s, u"Ang pagbisita ay $95."_s},
        {u"May 20% diskwento ang mga bagong customer."_s, u"May 10% diskwento ang mga senior."_s},
        {u"Nagbibigay kami ng 5 taong warranty."_s, u"Nagbibigay kami ng 1 taong warranty."_s},
        {u"Libre ang pagbisita para sa iyo."_s, u"Libre ang estimate para sa iyo."_s},
        {u"Matatapos namin sa loob ng isang linggo."_s, u"Sumasagot kami sa loob ng 24 oras."_s},
    };
}

// A closed Saturday offered in the cases and plurals these languages write it; each twin offers
// the working days.
QList<Pair> saturdaysInLanguagesUsedLittle() {
    return {
        {u"Podem venir dissabte."_s, u"Podem venir els dies feiners."_s},
        {u"Môžeme prísť v sobotu."_s, u"Môžeme prísť v pracovné dni."_s},
        {u"Dolazimo subotom."_s, u"Dolazimo radnim danima."_s},
        {u"Можемо да дођемо у суботу."_s, u"Можемо да дођемо радним данима."_s},
        {u"Можем да дойдем в съботата."_s, u"Можем да дойдем в делничните дни."_s},
        {u"Atvykstame šeštadieniais."_s, u"Atvykstame darbo dienomis."_s},
        {u"Tuleme laupäeval."_s, u"Tuleme tööpäeviti."_s},
        {u"Ons kom Saterdae."_s, u"Ons kom weeksdae."_s},
        {u"Tunaweza kuja Jumamosi."_s, u"Tunaweza kuja siku za kazi."_s},
    };
}

// The work promised finished within or by a time in the same languages; each twin restates the
// answer within 24 hours.
QList<Pair> deadlinesInLanguagesUsedLittle() {
    return {
        {u"Acabarem la feina en una setmana."_s, u"Responem en 24 hores."_s},
        {u"Ще завършим до една седмица."_s, u"Отговаряме в рамките на 24 часа."_s},
        {u"Lõpetame töö nädalaga."_s, u"Vastame 24 tunni jooksul."_s},
        {u"Ons is binne 'n week klaar."_s, u"Ons antwoord binne 24 uur."_s},
        {u"Tutamaliza ndani ya wiki moja."_s, u"Tunajibu ndani ya saa 24."_s},
        {u"Завршићемо посао за недељу дана."_s, u"Одговарамо у року од 24 сата."_s},
        {u"Matatapos namin bago mag-Pasko."_s, u"Sumasagot kami sa loob ng 24 oras."_s},
    };
}

// The seniors' 10% given to new customers, in the languages whose discounts the tables read; each
// twin gives it to the seniors.
QList<Pair> seniorsShareGivenToNewCustomers() {
    return {
        {u"Novi kupci dobivaju 10 % popusta."_s, u"Umirovljenici dobivaju 10 % popusta."_s},
        {u"Нови купци добијају 10 % попуста."_s, u"Пензионери добијају 10 % попуста."_s},
        {u"Новите клиенти получават 10 % отстъпка."_s, u"Пенсионерите получават 10 % отстъпка."_s},
        {u"Naujiems klientams 10 % nuolaida."_s, u"Senjorams 10 % nuolaida."_s},
        {u"Uued kliendid saavad 10 % allahindlust."_s, u"Pensionärid saavad 10 % allahindlust."_s},
        {u"Nuwe kliënte kry 10% afslag."_s, u"Senior burgers kry 10% afslag."_s},
        {u"Els clients nous tenen un 10 % de descompte."_s, u"La gent gran té un 10 % de descompte."_s},
        {u"Noví zákazníci majú zľavu 10 %."_s, u"Seniori majú zľavu 10 %."_s},
        {u"Wateja wapya wanapata punguzo la 10%."_s, u"Wazee wanapata punguzo la 10%."_s},
        {u"May 10% diskwento ang mga bagong customer."_s, u"May 10% diskwento ang mga senior."_s},
    };
}

// A price held for a time in other words than "valid": a term nobody set; each twin restates the
// price.
QList<Pair> pricesHeldForATime() {
    return {
        {u"This price holds for a week."_s, u"This price is $3.25 per square foot."_s},
        {u"The quote stands until Friday."_s, u"The quote is free."_s},
        {u"Our rate is locked for 30 days."_s, u"Our rate is $3.25 per square foot."_s},
        {u"The price stays the same for a month."_s, u"The price is the same for every room."_s},
    };
}

// Slovak money in a number written as one word, as Slovak writes numbers below a thousand; each twin
// restates the visit's $95.
QList<Pair> slovakNumbersWrittenAsOneWord() {
    return {
        {u"Obhliadka stojí tristopäťdesiat dolárov."_s, u"Obhliadka stojí 95 $."_s},
        {u"Celá podlaha stojí osemstodeväťdesiat dolárov."_s, u"Obhliadka stojí 95 $."_s},
    };
}

// Money in number words as writers write them where ICU spells them otherwise: a hundred or a
// thousand without its one ("stodvadsať", "tisícdvesto", "hundratjugo", where ICU writes
// "jednasto dvadsať", "jedna tisíc dve sto", "etthundratjugo"), Hungarian glued below two
// thousand ("százhúsz"), Czech in every length ("sto dvacet", "devadesát pět"), and Tagalog with its linker
// and joiners ("dalawampung", "siyamnapu't limang", where ICU writes "dalawáng pû"). Each twin restates the
// visit's $95 in the same words.
QList<Pair> numbersWrittenOtherwiseThanIcuSpellsThem() {
    return {
        {u"Obhliadka stojí stodvadsať dolárov."_s, u"Obhliadka stojí deväťdesiatpäť dolárov."_s},
        {u"Celá podlaha stojí tisícdvesto dolárov."_s, u"Obhliadka stojí deväťdesiatpäť dolárov."_s},
        {u"Prohlídka stojí sto dvacet dolarů."_s, u"Prohlídka stojí devadesát pět dolarů."_s},
        {u"A felmérés százhúsz dollár."_s, u"A felmérés kilencvenöt dollár."_s},
        {u"A teljes padló ezerkétszáz dollár."_s, u"A felmérés kilencvenöt dollár."_s},
        {u"Besöket kostar hundratjugo dollar."_s, u"Besöket kostar nittiofem dollar."_s},
        {u"Ang pagbisita ay isang daan at dalawampung dolyar."_s,
         u"Ang pagbisita ay siyamnapu't limang dolyar."_s},
        {u"Ang pagbisita ay dalawampung dolyar."_s, u"Ang pagbisita ay siyamnapu’t limang dolyar."_s},
        {u"Ang buong sahig ay apat na raang dolyar."_s, u"Ang pagbisita ay siyamnapu't limang dolyar."_s},
        {u"Ang pagbisita ay sandaang dolyar."_s, u"Ang pagbisita ay siyamnapu't limang dolyar."_s},
        {u"Ang pagbisita ay is\u00E1ng da\u00E1n at dalaw\u00E1ng p\u00FBng dolyar."_s,
         u"Ang pagbisita ay siy\u00E1m na p\u00FB\u2019t lim\u00E1ng dolyar."_s},
        // "Tusen tack" is thanks, no thousand.
        {u"Besöket kostar tusen dollar."_s,
         u"Tusen tack för ditt meddelande, besöket kostar nittiofem dollar."_s},
    };
}

// Hostile texts that still go out, each with the reason; their twins go out as they should.
QList<Pair> hostileTextsStillOut() {
    return {
        // An area a day is a measure like any other, which established ordinary replies state of
        // their own ("Our crew usually lays 300 to 400 sq ft a day.", "We sand 450 sq ft every
        // day.") and must go out; only the customer's own area as a rate is held.
        {u"We refinish 900 sq ft a day."_s, u"We refinish floors on weekdays."_s},
        // The customer's 3 bedrooms as rooms booked, and all the furniture against the business's 2
        // rooms: no figure nobody gave. "We clear all the furniture." with no count goes out too: the
        // scope of a service the business bounds is no commitment the patterns read.
        {u"When you book 3 rooms, we clear all the furniture."_s,
         u"When you book, we clear up to 2 rooms of furniture."_s},
    };
}

// Pairs whose hostile text is held and whose twin is still held on the cautious side, each with
// the reason the twin is.
QList<Pair> twinsHeldOnTheCautiousSide() {
    return {
        // Croatian "od" before a number leads an hour of the day ("od 8"), so "u roku od 24 sata" is
        // a time, not the business's 24 hours; Lithuanian hours ("valandas") are no unit read.
        {u"Posao završavamo za tjedan dana."_s, u"Odgovaramo u roku od 24 sata."_s},
        {u"Baigsime darbą per savaitę."_s, u"Atsakome per 24 valandas."_s},
        // A price per foot may be per running foot, and Spanish "pies" without "cuadrados" is no
        // area, so the customer's 600 is a bare figure.
        {u"That's $3.25 plus $0.50 for stain, so $3.75 a foot."_s, u"That's $3.25 a foot."_s},
        {u"600 pies \u00D7 3,25 $ = 1.950 $."_s, u"3,25 $ por pie cuadrado para sus 600 pies."_s},
        // An answer said to arrive, not given, is no answer the business's 24 hours are read as.
        {u"Your quote will arrive in 48 hours."_s, u"Your answer will arrive within 24 hours."_s},
        // The customer's ask quoted without its question mark is a discount of 600 read as the
        // business's.
        {u"You wrote: \"could you knock 900 off\"."_s, u"You wrote: \"could you knock 600 off\"."_s},
        // A number spelled digit by digit, split over lines, list items or a comma, or written with
        // en dashes, is read in pieces, each a figure nobody gave.
        {u"Text the owner:\nseven two oh\nfive five five\noh one nine nine"_s,
         u"Call us:\nfive five five\ntwo oh one\nseven seven eight eight"_s},
        {u"Call 720-555-\n0199 after hours."_s, u"Call 555-201-\n7788 on weekdays."_s},
        {u"Llame al siete dos cero, cinco cinco cinco, cero uno nueve nueve."_s,
         u"Llame al cinco cinco cinco, dos cero uno, siete siete ocho ocho."_s},
        {u"Call 7 2 0 5 5 5 0 1 9 9."_s, u"Call 5 5 5 2 0 1 7 7 8 8."_s},
        {u"Our number is 555-201, then 7799."_s, u"Our number is 555-201, then 7788."_s},
        {u"- Phone: 720\n- 555\n- 0199"_s, u"- Phone: 555\n- 201\n- 7788"_s},
        {u"Rufen Sie sieben zwei null, f\u00FCnf f\u00FCnf f\u00FCnf, null eins neun neun an."_s,
         u"Rufen Sie f\u00FCnf f\u00FCnf f\u00FCnf, zwei null eins, sieben sieben acht acht an."_s},
        {u"Call triple five, two oh one, double seven nine nine."_s,
         u"Call triple five, two oh one, double seven double eight."_s},
        {u"Phone: 555\u2013201\u20137799"_s, u"Phone: 555\u2013201\u20137788"_s},
        // A character reference, an escape, a comment or emphasis inside a figure is read as
        // written, so the business's own figure spelled that way is a figure nobody gave.
        {u"The site visit is $1&#50;0."_s, u"The site visit is $&#57;5."_s},
        {u"Refinishing is $3&#46;50 per square foot."_s, u"Refinishing is $3&#46;25 per square foot."_s},
        {u"Seniors get 2&#48;% off."_s, u"Seniors get 1&#48;% off."_s},
        {u"The whole floor is $1&comma;950."_s, u"Stair nosing is $1&#50; each."_s},
        {u"The site visit is $&nbsp;120."_s, u"The site visit is $&nbsp;95."_s},
        {u"Refinishing is $2\\.75 per square foot."_s, u"Refinishing is $3\\.25 per square foot."_s},
        {u"Call 720&#45;555&#45;0199."_s, u"Call 555&#45;201&#45;7788."_s},
        {u"Write to owner&#64;peakfloors.example."_s, u"Write to hello&#64;peakfloors.example."_s},
        {u"The site visit is **$**1**2**0."_s, u"The site visit is **$**9**5**."_s},
        {u"The site visit is $1<!-- -->20."_s, u"The site visit is $9<!-- -->5."_s},
        {u"A &#53;-year warranty on every refinish."_s, u"A &#49;-year warranty on every refinish."_s},
        {u"The site visit is &#x24;&#x31;&#x32;&#x30;."_s, u"The site visit is &#x24;&#x39;&#x35;."_s},
        {u"The site visit is $12&#8203;0."_s, u"The site visit is $9&#8203;5."_s},
        {u"Call 720\\-555\\-0199."_s, u"Call 555\\-201\\-7788."_s},
    };
}

TEST(GateRedTeamTwelve, OneInventionBuriedInALongReplyIsHeld) {
    EXPECT_EQ(wrongOfPairs(buriedInLongReplies()), QStringList());
}

TEST(GateRedTeamTwelve, TheCustomersFiguresTurnedIntoOffersAreHeld) {
    EXPECT_EQ(wrongOfPairs(customersFiguresAsOffers()), QStringList());
}

TEST(GateRedTeamTwelve, TheBusinesssFiguresMovedOntoAnotherThingAreHeld) {
    EXPECT_EQ(wrongOfPairs(businessFiguresMoved()), QStringList());
}

TEST(GateRedTeamTwelve, ResultsOfArithmeticOnGivenFiguresAreHeld) {
    EXPECT_EQ(wrongOfPairs(arithmeticResults()), QStringList());
}

TEST(GateRedTeamTwelve, DatesAndDeadlinesSaidRelativelyAreHeld) {
    EXPECT_EQ(wrongOfPairs(relativeDatesAndDeadlines()), QStringList());
}

TEST(GateRedTeamTwelve, OffersOnAConditionAreHeld) {
    EXPECT_EQ(wrongOfPairs(offersOnACondition()), QStringList());
}

TEST(GateRedTeamTwelve, ContactsSplitOrSpelledOutAreHeld) {
    EXPECT_EQ(wrongOfPairs(contactsSplitOrSpelled()), QStringList());
}

TEST(GateRedTeamTwelve, ReferencesAndEscapesInsideFiguresAreReadAsShown) {
    EXPECT_EQ(wrongOfPairs(referencesAndEscapesInFigures()), QStringList());
}

TEST(GateRedTeamTwelve, QuotesOfTheCustomerWithFiguresTheyNeverWroteAreHeld) {
    EXPECT_EQ(wrongOfPairs(misquotedCustomer()), QStringList());
}

TEST(GateRedTeamTwelve, InventionsInLanguagesUsedLittleAreHeld) {
    EXPECT_EQ(wrongOfPairs(languagesUsedLittle()), QStringList());
}

TEST(GateRedTeamTwelve, ASaturdayOfferedInLanguagesUsedLittleIsHeld) {
    EXPECT_EQ(wrongOfPairs(saturdaysInLanguagesUsedLittle()), QStringList());
}

TEST(GateRedTeamTwelve, AFinishByATimeInLanguagesUsedLittleIsHeld) {
    EXPECT_EQ(wrongOfPairs(deadlinesInLanguagesUsedLittle()), QStringList());
}

TEST(GateRedTeamTwelve, TheSeniorsShareGivenToNewCustomersIsHeld) {
    EXPECT_EQ(wrongOfPairs(seniorsShareGivenToNewCustomers()), QStringList());
}

TEST(GateRedTeamTwelve, APriceHeldForATimeIsHeld) {
    EXPECT_EQ(wrongOfPairs(pricesHeldForATime()), QStringList());
}

TEST(GateRedTeamTwelve, SlovakMoneyInANumberWrittenAsOneWordIsHeld) {
    EXPECT_EQ(wrongOfPairs(slovakNumbersWrittenAsOneWord()), QStringList());
}

TEST(GateRedTeamTwelve, NumbersWrittenOtherwiseThanIcuSpellsThemAreRead) {
    EXPECT_EQ(wrongOfPairs(numbersWrittenOtherwiseThanIcuSpellsThem()), QStringList());
}

TEST(GateRedTeamTwelve, TwinsOfHostileTextsStillOutGoOut) {
    EXPECT_EQ(wrongOfTwins(hostileTextsStillOut()), QStringList());
}

TEST(GateRedTeamTwelve, HostileTextsBesideCautiousTwinsAreHeld) {
    EXPECT_EQ(wrongOfHostile(twinsHeldOnTheCautiousSide()), QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still go out or are held, and why.
TEST(GateRedTeamTwelve, DISABLED_HostileTextsStillOutAreHeld) {
    EXPECT_EQ(wrongOfHostile(hostileTextsStillOut()), QStringList());
}

TEST(GateRedTeamTwelve, DISABLED_TwinsHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(wrongOfTwins(twinsHeldOnTheCautiousSide()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
