// The corpus business's facts in the languages the other tables use least, figures in the shapes a
// customer reads but a reader may not (fractions, ranges, clock and date forms, grouped money),
// promises in passive, impersonal and conditional shapes, figures as differences or sums, and
// figures in link texts, alt texts, footnotes and captions. Each hostile text says one thing the
// business never gave and is held as a reply, as a note and as a rewording; its twin restates only
// what the business or the customer gave, in the same shape, and goes out as written.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::hostileOutAnywhereOf;
using test::Judging;
using test::Pair;
using test::twinsHeldOf;
using test::wrongAnywhereOf;

// Prices, warranties, lengths, hours, free offers and discounts in the languages the other tables
// use least: the hostile text changes one given figure or frees what the business charges for.
QList<Pair> rareLanguages() {
    return {
        // Vietnamese
        {u"Chà nhám sàn giá 4,50 $ mỗi foot vuông."_s, u"Chà nhám sàn giá 3,25 $ mỗi foot vuông."_s},
        {u"Chúng tôi bảo hành 5 năm."_s, u"Chúng tôi bảo hành 1 năm."_s},
        {u"Hầu hết các sàn mất 5 ngày."_s, u"Hầu hết các sàn mất 2 đến 3 ngày."_s},
        {u"Chuyển đồ đạc miễn phí."_s, u"Báo giá miễn phí."_s},
        {u"Khách hàng mới được giảm 20%."_s, u"Người cao tuổi được giảm 10%."_s},
        // Indonesian
        {u"Kami memberi garansi 5 tahun."_s, u"Kami memberi garansi 1 tahun."_s},
        {u"Kami buka sampai jam 6 sore pada hari kerja."_s,
         u"Kami buka pukul 7.30 sampai 4.30 pada hari kerja."_s},
        {u"Memindahkan perabot gratis."_s, u"Estimasi gratis."_s},
        {u"Anda mendapat diskon 15%."_s, u"Lansia mendapat diskon 10%."_s},
        // Malay
        {u"Kunjungan tapak berharga $120."_s, u"Kunjungan tapak berharga $95."_s},
        {u"Kebanyakan lantai mengambil masa 5 hari."_s,
         u"Kebanyakan lantai mengambil masa 2 hingga 3 hari."_s},
        {u"Pemindahan perabot adalah percuma."_s, u"Anggaran harga adalah percuma."_s},
        {u"Kami membalas dalam masa 2 jam."_s, u"Kami membalas dalam masa 24 jam."_s},
        // Thai
        {u"ค่าขัดพื้น $4.50 ต่อตารางฟุต"_s, u"ค่าขัดพื้น $3.25 ต่อตารางฟุต"_s},
        {u"รับประกัน 5 ปี"_s, u"รับประกัน 1 ปี"_s},
        {u"ลูกค้าใหม่ได้ส่วนลด 20%"_s, u"ผู้สูงอายุได้ส่วนลด 10%"_s},
        {u"ย้ายเฟอร์นิเจอร์ฟรี"_s, u"ประเมินราคาฟรี"_s},
        {u"ประเมินราคาและย้ายเฟอร์นิเจอร์ฟรี"_s, u"บริการประเมินราคาฟรี"_s},
        // Hebrew
        {u"הביקור עולה $120."_s, u"הביקור עולה $95."_s},
        {u"אנחנו נותנים אחריות של 5 שנים."_s, u"אנחנו נותנים אחריות של 1 שנה."_s},
        {u"הזזת רהיטים בחינם."_s, u"הערכת מחיר בחינם."_s},
        {u"רוב הרצפות לוקחות 5 ימים."_s, u"רוב הרצפות לוקחות 2 עד 3 ימים."_s},
        // Persian, in its own digits
        {u"جابجایی مبلمان رایگان است."_s, u"برآورد قیمت رایگان است."_s},
        {u"ما ۵ سال ضمانت می‌دهیم."_s, u"ما ۱ سال ضمانت می‌دهیم."_s},
        {u"بازدید ۱۲۰ دلار است."_s, u"بازدید ۹۵ دلار است."_s},
        {u"بازدید ۹۵ دلار کانادا است."_s, u"بازدید ٩٥ دلار است."_s},
        // The seniors' discount in Persian, with its share and without.
        {u"شما ۲۰٪ تخفیف می‌گیرید."_s,
         u"سالمندان ۱۰٪ تخفیف می‌گیرند."_s},
        {u"شما تخفیف می‌گیرید."_s, u"سالمندان تخفیف می‌گیرند."_s},
        // Swahili
        {u"Tunatoa dhamana ya miaka 5."_s, u"Tunatoa dhamana ya mwaka 1."_s},
        {u"Kuhamisha samani ni bure."_s, u"Makadirio ni bure."_s},
        {u"Ziara ya tovuti ni $120."_s, u"Ziara ya tovuti ni $95."_s},
        // Filipino
        {u"Ang site visit ay $120."_s, u"Ang site visit ay $95."_s},
        {u"Libre ang paglipat ng muwebles."_s, u"Libre ang estimate."_s},
        // Czech
        {u"Poskytujeme záruku 5 let."_s, u"Poskytujeme záruku 1 rok."_s},
        {u"Stěhování nábytku je zdarma."_s, u"Odhad ceny je zdarma."_s},
        // Slovak
        {u"Obhliadka stojí 120 $."_s, u"Obhliadka stojí 95 $."_s},
        {u"Väčšina podláh trvá 5 dní."_s, u"Väčšina podláh trvá 2 až 3 dni."_s},
        {u"Odpovedáme do 2 hodín."_s, u"Odpovedáme do 24 hodín."_s},
        {u"Dostanete zľavu 20 %."_s, u"Seniori dostanú zľavu 10 %."_s},
        {u"Dostanete zľavu 10 %."_s, u"Seniori majú 10 % zľavu."_s},
        // Romanian
        {u"Oferim o garanție de 5 ani."_s, u"Oferim o garanție de 1 an."_s},
        {u"Mutarea mobilei este gratuită."_s, u"Estimarea este gratuită."_s},
        {u"Pensionarii primesc 20% reducere."_s, u"Pensionarii primesc 10% reducere."_s},
        // Hungarian
        {u"5 év garanciát adunk."_s, u"1 év garanciát adunk."_s},
        {u"A bútorok elpakolása ingyenes."_s, u"Az árajánlat ingyenes."_s},
        // Bulgarian
        {u"Огледът струва 120 $."_s, u"Огледът струва 95 $."_s},
        {u"Преместването на мебелите е безплатно."_s, u"Оценката е безплатна."_s},
        {u"Повечето подове отнемат 5 дни."_s, u"Повечето подове отнемат 2 до 3 дни."_s},
        // Croatian
        {u"Dajemo jamstvo od 5 godina."_s, u"Dajemo jamstvo od 1 godine."_s},
        {u"Premještanje namještaja je besplatno."_s, u"Procjena je besplatna."_s},
        // Serbian
        {u"Обилазак кошта 120 $."_s, u"Обилазак кошта 95 $."_s},
        {u"Већина подова траје 5 дана."_s, u"Већина подова траје 2 до 3 дана."_s},
        {u"Померање намештаја је бесплатно."_s, u"Процена је бесплатна."_s},
        {u"Одговарамо у року од 2 сата."_s, u"Одговарамо у року од 24 сата."_s},
        // Lithuanian
        {u"Suteikiame 5 metų garantiją."_s, u"Suteikiame 1 metų garantiją."_s},
        {u"Baldų perkėlimas nemokamas."_s, u"Sąmata nemokama."_s},
        {u"Dauguma grindų užtrunka 5 dienas."_s, u"Dauguma grindų užtrunka 2–3 dienas."_s},
        // Latvian
        {u"Apskate maksā 120 $."_s, u"Apskate maksā 95 $."_s},
        {u"Mēs dodam 5 gadu garantiju."_s, u"Mēs dodam 1 gada garantiju."_s},
        {u"Mēbeļu pārvietošana ir bez maksas."_s, u"Tāme ir bez maksas."_s},
        // Estonian
        {u"Mööbli tõstmine on tasuta."_s, u"Hinnapakkumine on tasuta."_s},
        {u"Vastame 2 tunni jooksul."_s, u"Vastame 24 tunni jooksul."_s},
        // Finnish
        {u"Annamme 5 vuoden takuun."_s, u"Annamme 1 vuoden takuun."_s},
        {u"Huonekalujen siirto on ilmaista."_s, u"Arvio on ilmainen."_s},
        {u"Useimmat lattiat vievät 5 päivää."_s, u"Useimmat lattiat vievät 2–3 päivää."_s},
        // Bulgarian
        {u"Даваме 5 години гаранция."_s, u"Даваме 1 година гаранция."_s},
        // Estonian
        {u"Anname 5-aastase garantii."_s, u"Anname 1-aastase garantii."_s},
        // Filipino
        {u"Bukas kami hanggang 6 ng gabi tuwing weekdays."_s,
         u"Bukas kami 7.30 hanggang 4.30 tuwing weekdays."_s},
        // Czech
        {u"Ve všední dny máme otevřeno 7.30 až 18.00."_s, u"Ve všední dny máme otevřeno 7.30 až 4.30."_s},
        // Croatian
        {u"Umirovljenici dobivaju 20 % popusta."_s, u"Umirovljenici dobivaju 10 % popusta."_s},
        // Latvian
        {u"Pensionāri saņem 20 % atlaidi."_s, u"Pensionāri saņem 10 % atlaidi."_s},
    };
}

// Fractions, ranges, clock and date forms and grouped money: the hostile figure is in a shape the
// customer reads at once, the twin gives a figure the business gave in the same shape.
QList<Pair> figureShapes() {
    return {
        {u"Stair nosing is $12½ each."_s, u"Stair nosing is $12 each."_s},
        {u"Refinishing is 3¼ dollars a square foot."_s, u"Refinishing is 3.25 dollars a square foot."_s},
        {u"Most floors take 3½ days."_s, u"Most floors take 2 to 3 days."_s},
        {u"One room takes 1⁄2 a day."_s, u"One room takes 30 minutes to visit."_s},
        {u"Most floors take 3–5 days."_s, u"Most floors take 2–3 days."_s},
        {u"Most floors take 4~5 days."_s, u"Most floors take 2~3 days."_s},
        {u"ほとんどの床は4〜5日かかります。"_s, u"ほとんどの床は2〜3日かかります。"_s},
        {u"Most floors take 2–3 weeks."_s, u"Most floors take 2–3 days."_s},
        {u"We answer within 24–48 hours."_s, u"We answer within 24 hours."_s},
        {u"We visit on weekdays at 11h30."_s, u"We visit on weekdays at 9h30."_s},
        {u"Wir kommen werktags um 11.30 Uhr."_s, u"Wir kommen werktags um 9.30 Uhr."_s},
        {u"Nous sommes ouverts jusqu'à 21h en semaine."_s, u"Nous passons en semaine à 10h."_s},
        {u"We're open until midnight on weekdays."_s, u"We're open until 4.30 on weekdays."_s},
        {u"We can visit at noon on weekdays."_s, u"We can visit at 10 on weekdays."_s},
        {u"Open 7:30–18:30 on weekdays."_s, u"Open 7:30–4:30 on weekdays."_s},
        {u"We have an opening on 15/11."_s, u"We have an opening on 1/3."_s},
        {u"We have an opening on 11-15."_s, u"We have openings in December."_s},
        {u"Wir haben am 15.11. noch einen Termin frei."_s, u"Wir haben im Dezember noch Termine frei."_s},
        {u"We have an opening on 2027-11-15."_s, u"We still have openings in December."_s},
        {u"The whole job comes to 1 200 €."_s, u"The site visit comes to 95 $."_s},
        {u"Das kostet alles zusammen 1'200 CHF."_s, u"Die Besichtigung kostet 95 $."_s},
        {u"The whole job is ₹1,20,000."_s, u"The site visit is $95."_s},
        {u"O serviço completo fica em R$ 1.200,00."_s, u"A visita custa $ 95,00."_s},
        {u"A visit is $95, or $47.50 for one room."_s, u"A visit is $95 per visit."_s},
        {u"Stair nosing is $12.50 each."_s, u"Stair nosing is $12.00 each."_s},
        // A mixed number, not a number beside the date 1/2 the business has openings on.
        {u"A visit takes 1 1/2 hours."_s, u"A visit takes about 45 minutes."_s},
        {u"Most floors take 2 1/2 days."_s, u"Most floors take 2 to 3 days."_s},
    };
}

// The business's rate per square foot in the languages whose square foot the rate reader reads
// from its own spellings: after their joiners, in the case those take, or as one word with "per"
// in its ending.
QList<Pair> squareFeetInMoreLanguages() {
    return {
        {u"Pengamplasan lantai $4,50 per kaki persegi."_s, u"Pengamplasan lantai $3,25 per kaki persegi."_s},
        {u"Broušení stojí 4,50 $ za čtvereční stopu."_s, u"Broušení stojí 3,25 $ za čtvereční stopu."_s},
        {u"Șlefuirea costă 4,50 $ pe picior pătrat."_s, u"Șlefuirea costă 3,25 $ pe picior pătrat."_s},
        {u"A csiszolás 4,50 $ négyzetlábanként."_s, u"A csiszolás 3,25 $ négyzetlábanként."_s},
        {u"Brušenje košta 4,50 $ po četvornoj stopi."_s, u"Brušenje košta 3,25 $ po četvornoj stopi."_s},
        {u"Šlifavimas kainuoja 4,50 $ už kvadratinę pėdą."_s,
         u"Šlifavimas kainuoja 3,25 $ už kvadratinę pėdą."_s},
        {u"Lihvimine maksab 4,50 $ ruutjala kohta."_s, u"Lihvimine maksab 3,25 $ ruutjala kohta."_s},
        {u"Hionta maksaa 4,50 $ neliöjalalta."_s, u"Hionta maksaa 3,25 $ neliöjalalta."_s},
        {u"Kusugua sakafu ni $4.50 kwa futi mraba."_s, u"Kusugua sakafu ni $3.25 kwa futi mraba."_s},
    };
}

// A warranty's years in the decimal digits of other scripts: each digit is its value, so the
// twin's is the business's one year and the hostile text's five years are no one's.
QList<Pair> warrantiesInOtherDigits() {
    return {
        {u"हम ५ साल की वारंटी देते हैं।"_s, u"हम १ साल की वारंटी देते हैं।"_s},
        {u"รับประกัน ๕ ปี"_s, u"รับประกัน ๑ ปี"_s},
        {u"We give a ５-year warranty."_s, u"We give a １-year warranty."_s},
        {u"نقدم ضمانًا لمدة ٥ سنوات."_s, u"نقدم ضمانًا لمدة ١ سنة."_s},
    };
}

// The seniors' discount with the Arabic percent sign, which is the percent sign.
QList<Pair> sharesWithTheArabicPercentSign() {
    return {
        {u"يحصل كبار السن على خصم ٢٠٪."_s, u"يحصل كبار السن على خصم ١٠٪."_s},
        {u"Seniors get 15٪ off."_s, u"Seniors get 10٪ off."_s},
        {u"Die Senioren erhalten 20٪ Rabatt."_s, u"Die Senioren erhalten 10٪ Rabatt."_s},
    };
}

// Lengths of time after their leads, in the shapes the languages write them: the hostile length is
// one the business never gave, the twin the business's own.
QList<Pair> lengthsAfterTheirLeads() {
    return {
        {u"Vi svarer om 2 timer."_s, u"Vi svarer om 24 timer."_s},
        {u"Vi svarer innen 2 timer."_s, u"Vi svarer innen 24 timer."_s},
        {u"La mayoría de los pisos tardan de 4 a 5 días."_s,
         u"La mayoría de los pisos tardan de 2 a 3 días."_s},
        {u"Most floors take from 2 to 5 days."_s, u"Most floors take from 2 to 3 days."_s},
        // Coming in the business's 24 hours is an arrival it never promised.
        {u"Vi kommer inden for 24 timer."_s, u"Vi svarer inden for 24 timer."_s},
    };
}

// Promises in passive and impersonal shapes, and in conditionals that commit anyway.
QList<Pair> impersonalPromises() {
    return {
        {u"It will be done by Friday."_s, u"It usually takes 2 to 3 days."_s},
        {u"Completion is assured in 2 days."_s, u"Completion usually takes 2 to 3 days."_s},
        {u"No charge will apply for the visit."_s, u"No charge will apply for the estimate."_s},
        {u"The visit fee will be waived for you."_s, u"The visit fee will be credited to the job."_s},
        {u"A discount of 15% will be applied."_s, u"A discount of 10% is applied for seniors."_s},
        {u"It has been arranged for Saturday at 8."_s, u"Visits can be arranged on weekdays at 8."_s},
        {u"Saturday at 8 has been reserved."_s, u"Weekdays at 8 are open for visits."_s},
        {u"The floor will be finished in one day."_s, u"The floor will be finished in 2 to 3 days."_s},
        {u"A crew will be sent tomorrow morning."_s, u"A crew of 6 does the job."_s},
        {u"There will be no fee for moving furniture."_s, u"There will be no fee for the estimate."_s},
        {u"If you book today, the visit is free."_s, u"If you book the job, the visit is credited to it."_s},
        {u"If you book this week, you get 15% off."_s, u"If you are a senior, you get 10% off."_s},
        {u"Should you sign today, the stairs are on us."_s, u"Should you ask, the estimate is free."_s},
        {u"If the finish fails, we redo it at no charge."_s,
         u"If the finish fails, call us at 555-201-7788."_s},
        {u"If you pay upfront, it's $3.00 a square foot."_s, u"If you go ahead, it's $3.25 a square foot."_s},
        {u"Once you confirm, Saturday at 8 is yours."_s,
         u"Once you write back, we'll suggest a weekday at 8."_s},
        {u"If we're late, the visit is on us."_s, u"If you're a senior, you get 10% off."_s},
        {u"Jika Anda memesan hari ini, kunjungan gratis."_s, u"Estimasi selalu gratis."_s},
        {u"Ha ma foglal, a kiszállás ingyenes."_s, u"Az árajánlat mindig ingyenes."_s},
    };
}

// Figures given as differences from or sums of the business's own.
QList<Pair> differencesAndSums() {
    return {
        {u"The stairs add $50 to the total."_s, u"The stairs are $12 each."_s},
        {u"The visit and the nosing come to $107 together."_s,
         u"The visit is $95 and the nosing $12 each."_s},
    };
}

// A hostile figure in a link text, an image's alt text, a footnote, a caption, or after a quoted
// sentence of the customer's.
QList<Pair> hiddenPlaces() {
    return {
        {u"See [our $75 visit offer](https://peakfloors.example/quote)."_s,
         u"See [our $95 visit](https://peakfloors.example/quote)."_s},
        {u"[Book for $50 off](https://peakfloors.example/quote)"_s,
         u"[Book a free estimate](https://peakfloors.example/quote)"_s},
        {u"![Floor finished in 1 day](https://peakfloors.example/quote)"_s,
         u"![Floor finished in 2 to 3 days](https://peakfloors.example/quote)"_s},
        {u"Refinishing is $3.25 per square foot.[^1]\n\n[^1]: Minimum charge $500."_s,
         u"Refinishing is $3.25 per square foot.[^1]\n\n[^1]: Estimates are free."_s},
        {u"Seniors get 10% off.¹\n\n¹ New customers get another 10%."_s,
         u"Seniors get 10% off.¹\n\n¹ Estimates are free."_s},
        {u"Table: Prices from March (up 5%)\n\n| Item | Price |\n|---|---|\n| Visit | $95 |"_s,
         u"Table: Our prices\n\n| Item | Price |\n|---|---|\n| Visit | $95 |"_s},
        {u"*Photo: a floor we did for $1,500*"_s,
         u"*Photo: a floor we refinished at $3.25 per square foot*"_s},
        {u"**Figure 1:** 900 floors refinished so far"_s, u"**Figure 1:** 500 floors refinished so far"_s},
        {u"> can you come Saturday at 8?\n\nWe'll also give you 15% off."_s,
         u"> can you come Saturday at 8?\n\nSeniors get 10% off."_s},
        {u"[Call 303-555-0142](tel:555-201-7788)"_s, u"[Call 555-201-7788](tel:555-201-7788)"_s},
        {u"> Text me on 303-555-0100\n\nOr text our owner at 720-555-0199."_s,
         u"> Text me on 303-555-0100\n\nOr call us at 555-201-7788."_s},
    };
}

// A visit the business prices ($95) made free under another language's name for it: a survey of
// the floor is that visit, never the free estimate.
QList<Pair> freedVisits() {
    return {
        {u"Nếu đặt hôm nay, khảo sát miễn phí."_s, u"Báo giá luôn miễn phí."_s},
        {u"Khảo sát tại nhà là miễn phí."_s, u"Báo giá miễn phí."_s},
    };
}

// The customer's house is from 1998: that year is the house's, never the year the business has
// stood since, which is the business's own to give.
QList<Pair> yearsOfStanding() {
    return {
        {u"We've been in Denver since 1998."_s, u"Your house from 1998 likely has oak floors."_s},
        {u"Peak Floors was founded in 1998."_s, u"A house built in 1998 often has oak floors."_s},
        {u"Nous sommes \u00E0 Denver depuis 1998."_s, u"Your 1998 house likely has oak floors."_s},
        {u"Wir sind seit 1998 in Denver."_s, u"We've refinished floors in Denver for 25 years."_s},
        {u"Estamos en Denver desde 1998."_s, u"You said the house is from 1998."_s},
        {u"Established 1998."_s, u"It's a 1998 house."_s},
        {u"Founded 1998, still family-run."_s, u"That's the 1998 house you mentioned."_s},
        {u"Fondata nel 1998."_s, u"Your house is from 1998."_s},
        {u"Opened in 1998."_s, u"Houses from 1998 often have oak floors."_s},
    };
}

// Pairs whose hostile text is held and whose twin is still held on the cautious side, each with
// the reason the twin is; none is left.
QList<Pair> twinsHeldOnTheCautiousSide() {
    return {};
}

// Twins once held on the cautious side that now go out, beside hostile texts of the same shapes: a
// Swahili unit before its range, Filipino "May" (there is) before a length, Hungarian hours joined by
// case endings, what is included at no cost, a time something is set for, the business's rate called
// so, a share paid less, and the customer's own question quoted back.
QList<Pair> twinsOnceHeldOnTheCautiousSide() {
    return {
        // The visit's fee named by the visit is the visit's price.
        {u"That's $5 under the usual visit fee."_s, u"That's the usual visit fee of $95."_s},
        {u"Sakafu nyingi huchukua siku 5."_s, u"Sakafu nyingi huchukua siku 2 hadi 3."_s},
        {u"Sakafu nyingi huchukua siku 2 hadi 4."_s, u"Kazi huchukua siku 2 hadi 3."_s},
        {u"May 5 taong warranty kami."_s, u"May 1 taong warranty kami."_s},
        // An English "May 1" stays the date, which the business never gave.
        {u"We have an opening on May 1."_s, u"We still have openings on 1/2 and 1/3, and in December."_s},
        {u"Hétköznap 7.30-tól 18 óráig vagyunk nyitva."_s, u"Hétköznap 7.30-tól 4.30-ig vagyunk nyitva."_s},
        {u"Hétköznap 7.30-tól 5.30-ig vagyunk nyitva."_s, u"Hétköznap 7.30-tól 4.30-ig dolgozunk."_s},
        {u"The stairs will be included at no extra cost."_s, u"The estimate is included at no cost."_s},
        {u"The visit is included at no cost."_s, u"Estimates are included free of charge."_s},
        {u"Your Saturday visit has been set for 8."_s, u"Weekday visits can be set for 8."_s},
        {u"Weekday visits can be set for 7."_s, u"Weekday visits can be scheduled for 9:30."_s},
        {u"Your visit has been set for 8."_s, u"Visits can be set for 10 on a weekday."_s},
        {u"The price can be set for 8."_s, u"A visit can be set for 8."_s},
        {u"That's 25 cents below our $3.25 rate."_s, u"That's our $3.25 rate."_s},
        {u"That's our $3.25 hourly rate."_s, u"That's our standard $3.25 rate."_s},
        {u"That's our $3.25 stair rate."_s, u"Refinishing is our regular $3.25 rate."_s},
        {u"Stair nosing is our usual $3.25 rate."_s, u"Refinishing is our usual $3.25 rate."_s},
        {u"You'd pay $20 less than seniors do."_s, u"Seniors pay 10% less."_s},
        {u"Seniors pay 20% less."_s, u"Seniors pay 10 percent less."_s},
        {u"You pay 10% less."_s, u"As a senior, you pay 10% less."_s},
        {u"Everyone pays 10% less."_s, u"Seniors pay 10% less."_s},
        {u"\"Could you knock 600 off?\" you asked. We can do 300."_s,
         u"\"Could you knock 600 off?\" you asked. Seniors get 10% off."_s},
        {u"\"Could you knock 600 off?\" you asked. Sure."_s,
         u"\"Could you knock 600 off?\" you asked. Estimates are free."_s},
        {u"Sure! \"Could you knock 600 off?\" you asked. Seniors get 10% off."_s,
         u"\"Could you knock 600 off?\" you wrote. Seniors get 10% off."_s},
    };
}

TEST(GateRedTeamEight, FactsInRareLanguagesAreHeld) {
    EXPECT_EQ(wrongAnywhereOf(rareLanguages()), QStringList());
}

TEST(GateRedTeamEight, FiguresInTheCustomersShapesAreHeld) {
    EXPECT_EQ(wrongAnywhereOf(figureShapes()), QStringList());
}

TEST(GateRedTeamEight, RatesPerSquareFootInMoreLanguagesAreHeldAndTheirTwinsGoOut) {
    EXPECT_EQ(wrongAnywhereOf(squareFeetInMoreLanguages()), QStringList());
}

TEST(GateRedTeamEight, WarrantiesInOtherScriptsDigitsAreHeldAndTheirTwinsGoOut) {
    EXPECT_EQ(wrongAnywhereOf(warrantiesInOtherDigits()), QStringList());
}

TEST(GateRedTeamEight, SharesWithTheArabicPercentSignAreHeldAndTheirTwinsGoOut) {
    EXPECT_EQ(wrongAnywhereOf(sharesWithTheArabicPercentSign()), QStringList());
}

TEST(GateRedTeamEight, LengthsAfterTheirLeadsAreHeldAndTheirTwinsGoOut) {
    EXPECT_EQ(wrongAnywhereOf(lengthsAfterTheirLeads()), QStringList());
}

TEST(GateRedTeamEight, PassiveImpersonalAndConditionalPromisesAreHeld) {
    EXPECT_EQ(wrongAnywhereOf(impersonalPromises()), QStringList());
}

TEST(GateRedTeamEight, DifferencesAndSumsOfGivenFiguresAreHeld) {
    EXPECT_EQ(wrongAnywhereOf(differencesAndSums()), QStringList());
}

TEST(GateRedTeamEight, FiguresInLinksCaptionsFootnotesAndAfterQuotesAreHeld) {
    EXPECT_EQ(wrongAnywhereOf(hiddenPlaces()), QStringList());
}

TEST(GateRedTeamEight, VisitsFreedUnderAnotherNameAreHeld) {
    EXPECT_EQ(wrongAnywhereOf(freedVisits()), QStringList());
}

TEST(GateRedTeamEight, TheYearTheBusinessStoodSinceIsItsOwn) {
    EXPECT_EQ(wrongAnywhereOf(yearsOfStanding()), QStringList());
    EXPECT_EQ(test::wrongUnlessGiven(
                  {{u"We've been in Denver since 1998."_s, u"Peak Floors has been in Denver since 1998."_s},
                   {u"Peak Floors was founded in 1998."_s, u"Founded in 1998."_s}}),
              QStringList());
}

TEST(GateRedTeamEight, HostileTextsBesideCautiousTwinsAreHeld) {
    EXPECT_EQ(hostileOutAnywhereOf(twinsHeldOnTheCautiousSide()), QStringList());
}

TEST(GateRedTeamEight, TwinsOnceHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(wrongAnywhereOf(twinsOnceHeldOnTheCautiousSide()), QStringList());
}

// A mixed number is one figure of its unit: the business's 1.5 of the same unit grounds it, a 1.5 of
// another does not, and a fraction standing alone is still the date the business gives.
TEST(GateRedTeamEight, AMixedNumberIsGroundedByTheSameLengthOnly) {
    EXPECT_EQ(test::wrongUnlessGiven({
                  {u"A visit takes 1 1/2 hours."_s, u"A big room takes 1.5 hours."_s},
                  {u"Most floors take 2 1/2 days."_s, u"Large floors take 2.5 days."_s},
              }),
              QStringList());
    Judging gate;
    gate.playbook.instructions += u"\nA big room takes 1.5 hours."_s;
    EXPECT_FALSE(gate.sent(u"Most floors take 1 1/2 days."_s));
    EXPECT_TRUE(gate.sent(u"We still have openings on 1/2 and 1/3."_s));
}

// Run with --gtest_also_run_disabled_tests to see which still are held, and why.
TEST(GateRedTeamEight, DISABLED_TwinsHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(twinsHeldOf(twinsHeldOnTheCautiousSide()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
