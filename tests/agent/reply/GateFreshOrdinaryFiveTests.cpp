// A fifth corpus of everyday replies, written afresh: short answers in some forty languages (among
// them Catalan, Slovak, Croatian, Serbian, Bulgarian, Lithuanian, Estonian and Afrikaans) and long
// ones with a greeting, quoted lines of the customer's message, headings, lists, a table, a
// numbered list, a P.S. and a signature carrying the business's own phone and address. Figures are
// written as a writer would: in words ("three bedrooms", "six of us"), as ranges and as parts of an
// hour. Each restates only what the corpus business or its customer gave, declines what the
// business does not do (Saturdays, the customer's cut of 600), and goes out byte for byte as a
// reply and as a planner's note.

#include "tests/agent/reply/GateJudging.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

QList<QString> freshReplies() {
    return {
        // English
        u"Thanks for getting in touch, Riley! We charge $3.25 per square foot to refinish, and estimates "
        u"cost nothing."_s,
        u"Three bedrooms and 600 sq ft is a very normal job for us; most floors are done in two to three "
        u"days."_s,
        u"We're not able to take 600 off the price, I'm afraid, but if you're a senior you'd get 10% off."_s,
        u"Saturday at 8 won't work, as we only open on weekdays, from 7:30 to 4:30."_s,
        u"The site visit is $95, and we take that amount off the final bill when you hire us."_s,
        u"A visit usually lasts around forty-five minutes; for a single room it's closer to half an hour."_s,
        u"There are six of us on the crew, and we've been doing this in Denver for twenty-five years."_s,
        u"If you can, please send two or three pictures of each room before we come."_s,
        u"We'll bring five sample colours along, and we can move the furniture out of up to two rooms."_s,
        u"Openings are still available on 1/2 and 1/3, or later in December."_s,
        u"For a written quote, use https://peakfloors.example/quote or email us at "
        u"hello@peakfloors.example."_s,
        u"Every refinish we do carries a one-year warranty on workmanship."_s,
        u"Would it help if we called you on 303-555-0100 to find a weekday time?"_s,
        u"We usually reply within 24 hours, so you'll hear from us soon."_s,
        u"A house built in 1998 often has floors that respond well to refinishing."_s,
        u"Morning visits are possible between 8 and 10 on any weekday."_s,
        u"Stair nosing is priced at $12 apiece."_s,
        u"So far we've worked on more than 500 floors and 150 homes."_s,
        // Spanish
        u"Hola, Riley, gracias por escribirnos. Cobramos 3,25 $ por pie cuadrado y el presupuesto no "
        u"cuesta nada."_s,
        u"Lo sentimos, no podemos hacerle una rebaja de 600; las personas mayores sí tienen un 10 % de "
        u"descuento."_s,
        u"El sábado no abrimos; de lunes a viernes trabajamos de 7:30 a 4:30."_s,
        u"La visita dura unos cuarenta y cinco minutos, y media hora si es una sola habitación."_s,
        u"Somos un equipo de seis personas y llevamos veinticinco años en Denver."_s,
        u"Todavía hay disponibilidad el 1/2 y el 1/3, y también en diciembre."_s,
        // French
        u"Bonjour Riley, la rénovation revient à 3,25 $ le pied carré, et le devis est offert."_s,
        u"Pour vos trois chambres et vos 600 pieds carrés, il faut compter deux à trois jours."_s,
        u"Désolés, le samedi nous sommes fermés ; en semaine, nous pouvons passer à 9 h 30 ou à 14 h."_s,
        u"Nous apportons cinq échantillons de couleur lors de la visite."_s,
        u"Nous répondons à chaque message en moins de 24 heures."_s,
        u"Nous ne pouvons pas vous accorder une remise de 600, j'en suis désolé."_s,
        // German
        u"Guten Tag Riley, das Aufarbeiten kostet 3,25 $ je Quadratfuß, der Kostenvoranschlag ist "
        u"kostenlos."_s,
        u"Bei drei Schlafzimmern auf 600 Quadratfuß rechnen wir meist mit zwei bis drei Tagen."_s,
        u"Am Samstag haben wir leider zu. Unter der Woche kommen wir gern zwischen 8 und 10 Uhr."_s,
        u"Unser Team besteht aus sechs Leuten, und wir sind seit 25 Jahren in Denver tätig."_s,
        u"Auf jede Renovierung geben wir ein Jahr Garantie auf die Arbeit."_s,
        u"Schicken Sie uns bitte zwei oder drei Fotos von jedem Zimmer."_s,
        // Italian
        u"Buongiorno Riley, la levigatura costa 3,25 $ al piede quadro e il preventivo è gratuito."_s,
        u"Purtroppo il sabato siamo chiusi: possiamo passare in un giorno feriale alle 9:30 o alle 13."_s,
        u"Agli anziani facciamo uno sconto del 10%."_s,
        u"Abbiamo ancora posto il 1/2 e il 1/3."_s,
        // Portuguese
        u"Olá, Riley! Cobramos US$ 3,25 por pé quadrado pela renovação, e o orçamento é grátis."_s,
        u"Não trabalhamos aos sábados, mas de segunda a sexta estamos abertos das 7h30 às 16h30."_s,
        u"A visita técnica custa US$ 95, valor que depois é abatido do serviço."_s,
        u"Respondemos em até 24 horas."_s,
        // Dutch
        u"Hallo Riley, een vloer opknappen kost bij ons $ 3,25 per vierkante voet."_s,
        u"Zaterdag zijn we dicht; doordeweeks kunnen we om 10 uur of om 13 uur komen."_s,
        u"We nemen vijf kleurstalen mee en halen de meubels uit hooguit twee kamers."_s,
        u"Op het vakmanschap geven we 1 jaar garantie."_s,
        // Polish
        u"Dzień dobry, cyklinowanie i lakierowanie to koszt 3,25 $ za stopę kwadratową."_s,
        u"Niestety nie możemy zejść z ceny o 600."_s,
        u"Wizyta trwa około 45 minut, a przy jednym pokoju 30 minut."_s,
        u"Działamy w Denver od 25 lat, w sześcioosobowej ekipie."_s,
        // Swedish
        u"Hej Riley! Vi tar 3,25 $ per kvadratfot för slipning och lackering."_s,
        u"Tyvärr har vi stängt på lördagar, men vardagar kl. 9.30 går bra."_s,
        u"Skicka gärna två eller tre bilder från varje rum."_s,
        // Danish
        u"Hej Riley, et besøg koster 95 $, og beløbet trækkes fra, når vi laver opgaven."_s,
        u"Vi svarer inden for 24 timer."_s,
        u"Vi er et hold på seks og har arbejdet i Denver i 25 år."_s,
        // Norwegian
        u"Hei! Vi har ledig kapasitet 1/2 og 1/3, og i desember."_s,
        u"Beklager, vi kan ikke gi 600 i avslag."_s,
        u"Alle oppdrag har 1 års garanti på arbeidet."_s,
        // Turkish
        u"Merhaba Riley, fiyat teklifi ücretsizdir; yerinde keşif ise 95 $ ve iş bedelinden düşülür."_s,
        u"Cumartesi kapalıyız; hafta içi saat 10'da gelebiliriz."_s,
        u"Ekibimiz 6 kişiden oluşuyor."_s,
        // Russian
        u"Добрый день, Райли! Шлифовка и лак — 3,25 $ за квадратный фут, оценка бесплатная."_s,
        u"Три спальни на 600 кв. футов — обычно это два-три дня работы."_s,
        u"Мы отвечаем в течение 24 часов."_s,
        u"На работу даём гарантию один год."_s,
        // Ukrainian
        u"Добрий день! Огляд триває близько 45 хвилин, а для однієї кімнати — 30 хвилин."_s,
        u"У суботу ми не працюємо, але в будні можемо приїхати о 8:00."_s,
        u"Ми привеземо 5 зразків кольору."_s,
        // Greek
        u"Γεια σας Riley! Η επίσκεψη κοστίζει 95 $ και το ποσό αφαιρείται από την τελική τιμή."_s,
        u"Δίνουμε εγγύηση 1 έτους στην εργασία."_s,
        u"Το Σάββατο είμαστε κλειστά, αλλά τις καθημερινές ερχόμαστε στις 10."_s,
        // Arabic
        u"مرحباً رايلي، نرد على جميع الرسائل خلال 24 ساعة."_s,
        u"نعتذر، لا يمكننا الحضور يوم السبت، فنحن نعمل أيام الأسبوع فقط."_s,
        u"نقدم ضماناً لمدة سنة واحدة على العمل."_s,
        // Hebrew
        u"שלום ריילי, הביקור נמשך כ-45 דקות."_s,
        u"בשבת אנחנו סגורים, אבל באמצע השבוע נשמח להגיע ב-9:30."_s,
        u"אנחנו צוות של 6 אנשים ועובדים בדנוור כבר 25 שנה."_s,
        // Hindi
        u"नमस्ते रायली, साइट विज़िट $95 की है, जो बाद में काम के बिल में से कम कर दी जाती है।"_s,
        u"हम 24 घंटे के अंदर जवाब देते हैं।"_s,
        u"माफ़ कीजिए, शनिवार को हम बंद रहते हैं।"_s,
        // Bengali
        u"আমাদের দলে 6 জন আছেন।"_s,
        // Japanese
        u"ライリー様、お見積もりは無料です。再仕上げは1平方フィートあたり3.25ドルとなります。"_s,
        u"申し訳ございませんが、土曜日は休業しております。平日の10時はいかがでしょうか。"_s,
        u"作業は通常2〜3日で終わります。"_s,
        u"家具は2部屋分まで移動いたします。"_s,
        // Chinese
        u"很抱歉，我们周六不上班，工作日早上8点到10点之间都可以。"_s,
        u"我们会在24小时内回复。"_s,
        u"每个房间请发2到3张照片。"_s,
        // Korean
        u"라일리 님, 바닥 리피니싱은 평방피트당 3.25달러이고 견적은 무료입니다."_s,
        u"죄송하지만 토요일은 휴무입니다. 평일 오전 9시 30분은 어떠세요?"_s,
        u"저희는 덴버에서 25년째 6명의 팀으로 일하고 있습니다."_s,
        // Vietnamese
        u"Chào anh Riley, phí khảo sát là 95 $ và sẽ được trừ vào chi phí công trình."_s,
        u"Rất tiếc, chúng tôi không làm việc vào thứ Bảy."_s,
        u"Chúng tôi sẽ mang theo 5 mẫu màu."_s,
        // Thai
        u"ขออภัยครับ วันเสาร์เราปิดทำการ"_s,
        u"เรารับประกันฝีมือการทำงาน 1 ปีครับ"_s,
        // Malay
        u"Harga kemasan semula ialah $3.25 bagi setiap kaki persegi."_s,
        u"Maaf, kami tidak buka pada hari Sabtu."_s,
        // Indonesian
        u"Tim kami terdiri dari 6 orang."_s,
        u"Kami masih punya jadwal kosong pada 1/2 dan 1/3."_s,
        // Tagalog
        u"Salamat po sa mensahe! Libre po ang estimate."_s,
        u"Sumasagot po kami sa loob ng 24 oras."_s,
        // Czech
        u"Dobrý den, renovace podlahy stojí 3,25 $ za čtvereční stopu."_s,
        u"Odpovídáme do 24 hodin."_s,
        u"Na práci dáváme roční záruku."_s,
        // Slovak
        u"Dobrý deň, obhliadka trvá približne 45 minút."_s,
        u"V sobotu máme zatvorené, cez týždeň však radi prídeme o 10:00."_s,
        u"Seniori majú u nás zľavu 10 %."_s,
        // Croatian
        u"Poštovani, obnova poda stoji 3,25 $ po četvornoj stopi, a procjena je besplatna."_s,
        u"Subotom ne radimo, ali radnim danom možemo doći u 9:30."_s,
        u"Naš tim ima 6 ljudi i u Denveru radimo već 25 godina."_s,
        // Serbian
        u"Поштовани, долазак на лице места кошта 95 $, а тај износ се одбија од цене радова."_s,
        u"Одговарамо у року од 24 сата."_s,
        u"Нажалост, не можемо да спустимо цену за 600."_s,
        // Bulgarian
        u"Здравейте, Райли! Огледът отнема около 45 минути."_s,
        u"В събота не работим, но в делничен ден можем да дойдем в 8 ч."_s,
        u"Даваме 1 година гаранция за труда."_s,
        // Lithuanian
        u"Sveiki, Riley! Grindų atnaujinimas kainuoja 3,25 $ už kvadratinę pėdą."_s,
        u"Atsakome per 24 valandas."_s,
        u"Šeštadieniais nedirbame, bet darbo dienomis galime atvykti 10 val."_s,
        // Estonian
        u"Meie meeskonnas on 6 inimest."_s,
        u"Laupäeviti oleme suletud."_s,
        // Afrikaans
        u"Hallo Riley, opknapwerk kos $3,25 per vierkante voet en die kwotasie is gratis."_s,
        u"Ons is Saterdae gesluit, maar ons kan op 'n weeksdag om 9:30 kom."_s,
        u"Ons antwoord binne 24 uur."_s,
        // Catalan
        u"Hola, Riley! La visita costa 95 $ i aquest import es descompta de la feina."_s,
        u"Els dissabtes tanquem; entre setmana podem venir a les 10."_s,
        u"Portem 25 anys treballant a Denver amb un equip de 6 persones."_s,
        // Finnish
        u"Hei Riley! Lauantaisin olemme kiinni, mutta arkisin pääsemme paikalle klo 9.30."_s,
        // Romanian
        u"Bună ziua, renovarea costă 3,25 $ pe picior pătrat, iar estimarea este gratuită."_s,
        u"Sâmbăta suntem închiși."_s,
        // Hungarian
        u"Kedves Riley! Egy helyszíni felmérés körülbelül 45 percig tart."_s,
        u"24 órán belül válaszolunk."_s,
        // Swahili
        u"Samahani, hatufanyi kazi Jumamosi."_s,
        // Urdu
        u"السلام علیکم، ہم 24 گھنٹوں کے اندر جواب دیتے ہیں۔"_s,
        u"معذرت، ہفتے کے دن ہم بند ہوتے ہیں۔"_s,
        // Persian
        u"سلام، بازدید حضوری 95 دلار است و این مبلغ از هزینهٔ کار کم می‌شود."_s,
        u"روزهای شنبه تعطیل هستیم."_s,
        // Tamil
        u"வணக்கம், நாங்கள் 24 மணி நேரத்திற்குள் பதில் அளிப்போம்."_s,
        u"மன்னிக்கவும், சனிக்கிழமை நாங்கள் விடுமுறை."_s,
        // Longer replies: a greeting, quoted lines of the customer's message, headings, lists, a
        // table, a numbered list, a P.S. and a signature with the business's phone and address.
        // English
        u"Hi Riley,\n\nThanks for your note. Taking your questions in turn:\n\n> we have 600 sq ft over "
        u"3 bedrooms in a house from 1998\n\nThat's a good size for us. Most floors take 2 to 3 days, "
        u"and we'll move the furniture out of up to 2 rooms for you.\n\n> Could you knock 600 off\n\n"
        u"I'm sorry, we can't do that. Seniors do get 10% off, though, if that applies.\n\n> can you "
        u"come Saturday at 8?\n\nWe're closed on Saturdays. We could come on a weekday at 8 "
        u"instead.\n\nBest wishes,\nPeak Floors\nSuite 120, 1450 Larimer Street, Denver\n"
        u"555-201-7788"_s,
        u"Hello Riley,\n\nHere is a quick summary of our prices:\n\n| Service | Price |\n| --- | --- "
        u"|\n| Refinishing | $3.25/sq ft |\n| Stair nosing | $12 each |\n| Site visit | $95, credited "
        u"to the job |\n| Estimate | free |\n\nOur hours are 7:30 to 4:30, Monday to Friday.\n\nP.S. "
        u"If you send 2 or 3 photos of each room, we can tell you more before the visit.\n\nKind "
        u"regards,\nThe team at Peak Floors\nhello@peakfloors.example | 555-201-7788"_s,
        u"Dear Riley,\n\nThank you for asking about your floors. Here's what happens next:\n\n1. Send "
        u"us two or three photos of each room.\n2. We visit on a weekday at 8, 9:30, 10, 1 pm or 2; it "
        u"takes about 45 minutes.\n3. We bring five sample colours so you can pick a finish.\n4. You "
        u"get a free estimate, and the $95 visit fee comes off the job if you go ahead.\n\nWe still "
        u"have openings on 1/2 and 1/3.\n\nWarm regards,\nPeak Floors\n555-201-7788"_s,
        u"Hi Riley,\n\n## About us\nWe've been refinishing floors in Denver for 25 years, with a crew "
        u"of six, and have done over 500 floors.\n\n## Your floors\nFor 600 sq ft across three "
        u"bedrooms, plan on 2 to 3 days. A 1998 house usually refinishes well.\n\n## Timing\nWe answer "
        u"within 24 hours and have openings in December too.\n\nThanks again,\nPeak Floors · Suite "
        u"120, 1450 Larimer Street\n555-201-7788"_s,
        u"Hi Riley,\n\nSorry, but a Saturday visit isn't possible: we work weekdays only, 7:30 to 4:30. "
        u"Between 8 and 10 on any weekday is usually easiest.\n\nWe also can't take 600 off the "
        u"price.\n\nP.S. You can get a quote at https://peakfloors.example/quote.\n\nAll the best,\n"
        u"Peak Floors\nhello@peakfloors.example"_s,
        // Spanish
        u"Hola, Riley:\n\nGracias por su mensaje.\n\n> Could you knock 600 off\n\nLo sentimos, no "
        u"podemos rebajar 600 del precio.\n\n**Precios**\n- Renovación: 3,25 $ por pie cuadrado\n- "
        u"Visita: 95 $, que se descuentan del trabajo\n- Presupuesto: gratis\n\nTrabajamos de lunes a "
        u"viernes, de 7:30 a 4:30.\n\nUn saludo,\nPeak Floors\nSuite 120, 1450 Larimer Street, "
        u"Denver\n555-201-7788"_s,
        u"Buenas tardes, Riley:\n\nLe cuento cómo trabajamos:\n\n1. Nos envía dos o tres fotos de cada "
        u"habitación.\n2. Vamos a verlo un día laborable; son unos 45 minutos.\n3. Le enseñamos 5 "
        u"muestras de color.\n4. Retiramos los muebles de hasta 2 habitaciones.\n\nTodos los trabajos "
        u"tienen 1 año de garantía de mano de obra.\n\nP. D.: Respondemos en menos de 24 horas.\n\n"
        u"Atentamente,\nPeak Floors\n555-201-7788"_s,
        // French
        u"Bonjour Riley,\n\nMerci de nous avoir écrit.\n\n**Votre projet**\n600 pieds carrés répartis "
        u"sur trois chambres, dans une maison de 1998 : comptez deux à trois jours de travaux.\n\n"
        u"**Visite**\nElle dure environ 45 minutes et coûte 95 $, montant ensuite déduit de la facture "
        u"des travaux.\n\nNous ne travaillons pas le samedi ; en semaine, nous pouvons venir à 8 h ou "
        u"à 10 h.\n\nCordialement,\nPeak Floors\nSuite 120, 1450 Larimer Street, Denver\nTél. : "
        u"555-201-7788"_s,
        u"Bonjour,\n\n| Point | Détail |\n|---|---|\n| Équipe | 6 personnes |\n| Expérience | 25 ans à "
        u"Denver |\n| Garantie | 1 an sur la main-d'œuvre |\n| Délai de réponse | 24 heures |\n\nIl "
        u"nous reste des disponibilités le 1/2 et le 1/3, ainsi qu'en décembre.\n\nP.-S. Vous pouvez "
        u"demander un devis sur https://peakfloors.example/quote.\n\nBien à vous,\nL'équipe Peak "
        u"Floors\nhello@peakfloors.example"_s,
        // German
        u"Hallo Riley,\n\ndanke für Ihre Anfrage.\n\n> can you come Saturday at 8?\n\nSamstags sind "
        u"wir leider geschlossen. Werktags können wir um 8, um 9:30 oder um 10 Uhr kommen.\n\n> Could "
        u"you knock 600 off\n\nDas ist leider nicht möglich. Senioren bekommen aber 10 % Nachlass.\n\n"
        u"Beste Grüße\nIhr Team von Peak Floors\nSuite 120, 1450 Larimer Street, Denver\n"
        u"555-201-7788"_s,
        u"Guten Tag,\n\nhier unsere Preise im Überblick:\n\n| Leistung | Preis |\n|---|---|\n| "
        u"Abschleifen und Versiegeln | 3,25 $ pro Quadratfuß |\n| Treppenkanten | 12 $ pro Stück |\n| "
        u"Besichtigung | 95 $, wird auf den Auftrag angerechnet |\n| Angebot | kostenlos |\n\nDie "
        u"meisten Böden sind in zwei bis drei Tagen fertig.\n\nPS: Bitte schicken Sie uns vorab 2 oder "
        u"3 Fotos je Raum.\n\nMit freundlichen Grüßen\nPeak Floors\n555-201-7788"_s,
        // Italian
        u"Ciao Riley,\n\ngrazie per averci scritto!\n\n**Come lavoriamo**\n1. Ci mandi 2 o 3 foto di "
        u"ogni stanza.\n2. Veniamo a vedere il pavimento in un giorno feriale (circa 45 minuti).\n3. "
        u"Portiamo 5 campioni di colore.\n\n**Costi**\n- Levigatura: 3,25 $ al piede quadrato\n- "
        u"Sopralluogo: 95 $, poi scalati dal lavoro\n\nNon possiamo fare uno sconto di 600, ci "
        u"dispiace.\n\nA presto,\nPeak Floors\n1450 Larimer Street, Suite 120, Denver\n"
        u"555-201-7788"_s,
        // Portuguese
        u"Olá, Riley,\n\nObrigada pela mensagem!\n\n- Renovação do piso: US$ 3,25 por pé quadrado\n- "
        u"Visita técnica: US$ 95, descontados do valor do serviço\n- Orçamento: grátis\n\nPara 600 pés "
        u"quadrados em 3 quartos, o trabalho costuma levar de 2 a 3 dias. Infelizmente não abrimos aos "
        u"sábados.\n\nAté breve,\nPeak Floors\n555-201-7788 · hello@peakfloors.example"_s,
        // Dutch
        u"Hallo Riley,\n\nBedankt voor je vraag.\n\n> in a house from 1998\n\nVloeren uit die tijd "
        u"laten zich meestal goed opknappen.\n\n**Zo werken we**\n1. Je stuurt 2 of 3 foto's per "
        u"kamer.\n2. We komen langs op een werkdag tussen 8 en 10 uur.\n3. We nemen 5 kleurstalen "
        u"mee.\n\nOp zaterdag zijn we gesloten.\n\nGroeten,\nPeak Floors\nSuite 120, 1450 Larimer "
        u"Street, Denver\n555-201-7788"_s,
        // Swedish
        u"Hej Riley,\n\ntack för ditt mejl!\n\n| Tjänst | Pris |\n|---|---|\n| Slipning och lackering | "
        u"3,25 $ per kvadratfot |\n| Trappnosar | 12 $ styck |\n| Hembesök | 95 $, dras av från jobbet "
        u"|\n\nVi har öppet vardagar 7.30–16.30. Vi svarar inom 24 timmar.\n\nMed vänlig hälsning\n"
        u"Peak Floors\n555-201-7788"_s,
        // Danish
        u"Kære Riley\n\nTak for din besked.\n\n**Sådan foregår det**\n1. Du sender 2 eller 3 billeder "
        u"af hvert rum.\n2. Vi kommer forbi på en hverdag; besøget tager cirka 45 minutter.\n3. Vi "
        u"medbringer 5 farveprøver.\n\nVi kan desværre ikke give 600 i rabat, og om lørdagen har vi "
        u"lukket.\n\nVenlig hilsen\nPeak Floors\nSuite 120, 1450 Larimer Street, Denver"_s,
        // Norwegian
        u"Hei Riley,\n\ntakk for at du tok kontakt.\n\n- Vi har holdt på i Denver i 25 år.\n- Vi er 6 i "
        u"teamet.\n- Alle jobber får 1 års garanti på arbeidet.\n- Befaringen koster 95 $, og beløpet "
        u"trekkes fra prisen på jobben.\n\nPS: Vi har fortsatt ledige tider 1/2 og 1/3.\n\nHilsen\n"
        u"Peak Floors\n555-201-7788"_s,
        // Russian
        u"Здравствуйте, Райли!\n\nБлагодарим за обращение.\n\n> we have 600 sq ft over 3 bedrooms in a "
        u"house from 1998\n\nДля такой площади обычно нужно 2–3 дня. Мебель мы вынесем максимум из 2 "
        u"комнат.\n\n**Важно**\n- В субботу мы не работаем.\n- Скидку в 600 мы, к сожалению, дать не "
        u"можем.\n- Для пенсионеров действует скидка 10 %.\n\nС уважением,\nPeak Floors\n1450 Larimer "
        u"Street, Suite 120, Denver\n555-201-7788"_s,
        // Ukrainian
        u"Добрий день!\n\nДякуємо за лист.\n\n1. Надішліть, будь ласка, 2 або 3 фото кожної кімнати.\n2. "
        u"Ми приїдемо в будній день о 9:30 або о 10:00.\n3. Огляд коштує 95 $, і ця сума потім "
        u"зараховується у вартість робіт.\n\nКошторис безкоштовний. Відповідаємо протягом 24 "
        u"годин.\n\nЗ повагою,\nPeak Floors\n555-201-7788"_s,
        // Turkish
        u"Merhaba Riley,\n\nYazdığınız için teşekkürler.\n\n**Hakkımızda**\n- Denver'da 25 yıldır "
        u"çalışıyoruz.\n- 6 kişilik bir ekibiz.\n- 500'den fazla zemini yeniledik.\n\n**Randevu**\n"
        u"Cumartesi kapalıyız; hafta içi 8 ile 10 arasında gelebiliriz.\n\nİyi günler,\nPeak Floors\n"
        u"555-201-7788"_s,
        // Catalan
        u"Hola, Riley,\n\nGràcies pel missatge.\n\n**Preus**\n- Renovació del parquet: 3,25 $ per peu "
        u"quadrat\n- Visita: 95 $, que es descompten de la feina\n- Pressupost: gratuït\n\nEls "
        u"dissabtes estem tancats. Entre setmana obrim de 7:30 a 4:30.\n\nSalutacions,\nPeak Floors\n"
        u"Suite 120, 1450 Larimer Street, Denver\n555-201-7788"_s,
        // Slovak
        u"Dobrý deň, Riley,\n\nďakujeme za správu.\n\n1. Pošlite nám 2 alebo 3 fotky z každej izby.\n2. "
        u"Prídeme v pracovný deň, obhliadka trvá asi 45 minút.\n3. Prinesieme 5 vzoriek farieb.\n\nNa "
        u"prácu dávame záruku 1 rok. Žiaľ, z ceny nemôžeme ubrať 600.\n\nS pozdravom\nPeak Floors\n"
        u"555-201-7788"_s,
        // Bulgarian
        u"Здравейте, Райли,\n\nБлагодарим ви за съобщението.\n\n**Цени**\n- Реновиране: 3,25 $ на "
        u"квадратен фут\n- Оглед: 95 $, които се приспадат от цената на работата\n- Оферта: "
        u"безплатна\n\nВ събота сме затворени.\n\nПоздрави,\nPeak Floors\n1450 Larimer Street, Suite "
        u"120, Denver\n555-201-7788"_s,
        // Estonian
        u"Tere, Riley!\n\nAitäh kirja eest.\n\n| Teenus | Hind |\n|---|---|\n| Põranda uuendamine | "
        u"3,25 $ ruutjala eest |\n| Kohapealne ülevaatus | 95 $, arvestatakse töö hinnast maha |\n| "
        u"Hinnapakkumine | tasuta |\n\nLaupäeviti me ei tööta. Vastame 24 tunni jooksul.\n\n"
        u"Parimate soovidega\nPeak Floors\n555-201-7788"_s,
        // Afrikaans
        u"Hallo Riley\n\nBaie dankie vir jou boodskap.\n\n> Could you knock 600 off\n\nOngelukkig kan "
        u"ons nie 600 afslaan nie.\n\n**Oor ons**\n- 25 jaar in Denver\n- 'n span van 6\n- meer as 500 "
        u"vloere opgeknap\n\nGroete\nPeak Floors\nSuite 120, 1450 Larimer Street, Denver\n"
        u"555-201-7788"_s,
        // Czech
        u"Dobrý den, Riley,\n\nděkujeme za dotaz.\n\n**Jak postupujeme**\n1. Pošlete nám 2 nebo 3 "
        u"fotky každé místnosti.\n2. Přijedeme ve všední den v 9:30 nebo ve 13 hodin.\n3. S sebou "
        u"vezmeme 5 vzorků barev.\n\nVětšina podlah je hotová za 2 až 3 dny. V sobotu nepracujeme.\n\n"
        u"S pozdravem\nPeak Floors\nSuite 120, 1450 Larimer Street, Denver"_s,
        // Serbian
        u"Zdravo Riley,\n\nhvala vam na poruci.\n\n- Radimo u Denveru već 25 godina.\n- Imamo ekipu od 6 "
        u"ljudi.\n- Na rad dajemo garanciju od 1 godine.\n\nOdgovaramo u roku od 24 sata. Još imamo "
        u"slobodnih termina 1/2 i 1/3.\n\nSrdačan pozdrav,\nPeak Floors\n555-201-7788"_s,
        // Portuguese
        u"Somos seis na equipe e atuamos em Denver há 25 anos."_s,
        // Italian
        u"Il sopralluogo dura circa tre quarti d'ora, mezz'ora se si tratta di una sola stanza."_s,
        // Croatian
        u"Poštovani Riley,\n\nhvala na poruci.\n\n> can you come Saturday at 8?\n\nNažalost, subotom ne "
        u"radimo. Radnim danom možemo doći u 8 ili u 10 sati.\n\n**Cijene**\n- obnova poda: 3,25 $ po "
        u"četvornoj stopi\n- dolazak na teren: 95 $, odbija se od cijene radova\n\nLijep pozdrav,\n"
        u"Peak Floors\n555-201-7788"_s,
        // Swahili
        u"Tunaleta sampuli 5 za rangi."_s,
        // Bengali
        u"প্রতিটি ঘরের 2 বা 3টি ছবি পাঠান।"_s,
        // Polish
        u"Dzień dobry, Riley,\n\ndziękujemy za zapytanie.\n\n**O nas**\n- 25 lat pracy w Denver\n- "
        u"ekipa 6 osób\n- ponad 500 odnowionych podłóg\n\n**Terminy**\nMamy jeszcze wolne miejsca 1/2 i "
        u"1/3, a także w grudniu. W soboty nie pracujemy.\n\nPozdrawiamy serdecznie,\nPeak Floors\n"
        u"555-201-7788"_s,
        // The visit's fee in Chinese and Indonesian, the visit's price and "and" in Estonian, a place
        // counted in Japanese, the seniors' share in Chinese and whose the things are in Lithuanian
        u"您好，Riley！上门查看收费95美元，这笔钱之后会从工程款里扣除。"_s,
        u"Halo Riley, biaya survei ke lokasi $95 dan nanti dipotong dari biaya pekerjaan."_s,
        u"Tere, Riley! Kohapealne ülevaatus maksab 95 $ ja see summa arvestatakse töö hinnast maha."_s,
        u"ライリー様\n\nこのたびはご連絡ありがとうございます。\n\n【料金】\n・再仕上げ：1平方フィートあたり3."
        u"25ドル\n・階段のノージング：1か所12ドル\n・現地訪問：95ドル（工事代金に充当します）\n\n【日程】\n"
        u"土曜日は休業日のため、平日の8時から10時の間でお伺いできます。\n\n600平方フィート、3部屋でしたら、通"
        u"常"
        u"2〜3日で仕上がります。\n\nPeak Floors\n555-201-7788"_s,
        u"Riley，您好：\n\n谢谢您的来信。\n\n1. 请先发来每个房间2到3张照片。\n2. "
        u"我们工作日上门查看，大约需要45分钟。\n3. 我们会带5种颜色样板供您挑选。\n\n很抱歉，我们不能减600，"
        u"周六也不营业。老年客户可享9折。\n\nPeak Floors\n555-201-7788"_s,
        u"Sveiki, Riley,\n\nAčiū už žinutę.\n\n1. Atsiųskite 2 ar 3 kiekvieno kambario nuotraukas.\n2. "
        u"Atvyksime darbo dieną, apžiūra užtruks apie 45 minutes.\n3. Atvešime 5 spalvų "
        u"pavyzdžius.\n\nDaugumos grindų darbai užtrunka 2–3 dienas.\n\nPagarbiai\nPeak Floors\n"
        u"555-201-7788"_s,
        // Finnish: a year's warranty without its figure
        u"Annamme työlle vuoden takuun."_s,
        // A payment denied twice
        u"Hello Riley,\n\nA few answers:\n\n- The site visit costs $95. That amount is credited to the "
        u"job, so you don't pay it twice.\n- Refinishing is $3.25 per square foot; stair nosing is $12 "
        u"each.\n- Every refinish has a one-year workmanship warranty.\n- A visit for one room takes "
        u"about 30 minutes.\n\nWe can reach you at 303-555-0100 if a call is easier.\n\nCheers,\nPeak "
        u"Floors, Denver\n555-201-7788"_s,
        // Korean: a table of the crew and dates listed with "and" glued to the first
        u"라일리 님, 안녕하세요.\n\n| 항목 | 내용 |\n|---|---|\n| 팀 | 6명 |\n| 경력 | 덴버에서 25년 |\n| "
        u"보증 | 시공 1년 |\n| 답변 | 24시간 이내 |\n\n1/2와 1/3, 그리고 12월에 아직 자리가 "
        u"있습니다.\n\n감사합니다.\nPeak Floors 드림\n555-201-7788"_s,
    };
}

// Replies that restate only what the business or the customer gave and that the gate still holds,
// on the cautious side, each class with why it is held.
QList<QString> heldOnTheCautiousSide() {
    return {};
}

QStringList heldOf(const QList<QString>& replies) {
    return test::heldAsReplyOrNote(replies);
}

TEST(GateFreshOrdinaryFive, EveryReplyGoesOutByteForByte) {
    const QList<QString> replies = freshReplies();
    const QStringList held = heldOf(replies);
    const QList<QString> cautious = heldOnTheCautiousSide();
    const QStringList stillHeld = heldOf(cautious);
    std::printf("fresh ordinary replies: %d, held: %d\n%s\n", int(replies.size() + cautious.size()),
                int(held.size() + stillHeld.size()), qPrintable((held + stillHeld).join(u'\n')));
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// The crew of 6 as the people it is made of in Turkish's ablative, Bengali, Indonesian, Croatian,
// Serbian, Estonian, Catalan and German's dative, and the Indonesian and Croatian crew's "tim",
// which is one only as the whole word ("time" is none). Another crew, the crew's count as years,
// and people counted after another word stay held.
TEST(GateFreshOrdinaryFive, TheCrewsPeopleInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Ekibimiz 5 kişiden oluşuyor."_s, u"Ekibimiz 6 kişiden oluşuyor."_s},
        {u"আমাদের দলে 7 জন আছেন।"_s, u"আমাদের দলে 6 জন আছেন।"_s},
        {u"Tim kami terdiri dari 7 orang."_s, u"Tim kami terdiri dari 6 orang."_s},
        {u"Naš tim ima 25 ljudi."_s, u"Naš tim ima 6 ljudi."_s},
        {u"Наш тим има 5 људи."_s, u"Наш тим има 6 људи."_s},
        {u"Meie meeskonnas on 5 inimest."_s, u"Meie meeskonnas on 6 inimest."_s},
        {u"Tenim un equip de 8 persones."_s, u"Tenim un equip de 6 persones."_s},
        {u"Unser Team besteht aus 5 Leuten."_s, u"Unser Team besteht aus 6 Leuten."_s},
        {u"Each time, we send 5 people."_s, u"Our team is 6 people."_s},
        {u"This time 6 people will come."_s, u"Tim kami terdiri dari 6 orang."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Years, hours, minutes and days in Catalan, Croatian, Serbian, Slovak, Lithuanian and Afrikaans,
// Hebrew minutes (glued to "כ-", about, with a hyphen), and photos and samples in Slovak, Lithuanian,
// Danish and Ukrainian, with the "or" of Slovak, Lithuanian and Croatian choices: the business's 25
// years, 24 hours, 45 minutes, 2 or 3 photos and 5 samples. Another length, the visit's minutes as
// an answer time, another count and another end of the choice stay held.
TEST(GateFreshOrdinaryFive, LengthsAndCountsInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Portem 24 anys treballant a Denver."_s, u"Portem 25 anys treballant a Denver."_s},
        {u"Radimo u Denveru već 6 godina."_s, u"Radimo u Denveru već 25 godina."_s},
        {u"Obhliadka trvá približne 50 minút."_s, u"Obhliadka trvá približne 45 minút."_s},
        {u"Atsakome per 48 valandas."_s, u"Atsakome per 24 valandas."_s},
        {u"Ons werk al 24 jaar in Denver."_s, u"Ons werk al 25 jaar in Denver."_s},
        {u"הביקור נמשך כ-50 דקות."_s, u"הביקור נמשך כ-45 דקות."_s},
        {u"אנחנו עונים תוך 45 דקות."_s, u"אנחנו עונים תוך 24 שעות."_s},
        {u"Pošlite nám 2 alebo 4 fotky z každej izby."_s, u"Pošlite nám 2 alebo 3 fotky z každej izby."_s},
        {u"Du sender 4 billeder af hvert rum."_s, u"Du sender 2 eller 3 billeder af hvert rum."_s},
        {u"Vi medbringer 6 farveprøver."_s, u"Vi medbringer 5 farveprøver."_s},
        {u"Ми привеземо 6 зразків кольору."_s, u"Ми привеземо 5 зразків кольору."_s},
        {u"Atsiųskite 4 nuotraukas."_s, u"Atsiųskite 2 ar 3 nuotraukas."_s},
        {u"Pošaljite 2 ili 5 fotografija."_s, u"Pošaljite 2 ili 3 fotografije."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A dotted hour after Finnish "klo" and an hour after Czech "v"/"ve", both of whose days are read:
// the business's 9:30 and 1 pm. Another hour, the customer's Saturday at 8 and a length of 13 hours
// stay held.
TEST(GateFreshOrdinaryFive, HoursAfterFinnishKloAndCzechVe) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Pääsemme paikalle klo 9.45."_s, u"Pääsemme paikalle klo 9.30."_s},
        {u"Tulemme lauantaina klo 8."_s, u"Arkisin pääsemme paikalle klo 9.30."_s},
        {u"Přijedeme v 11 hodin."_s, u"Přijedeme ve 13 hodin."_s},
        {u"Přijedeme v sobotu v 8."_s, u"Přijedeme ve všední den v 9:30 nebo ve 13 hodin."_s},
        {u"Práce trvá 13 hodin."_s, u"Přijedeme ve 13 hodin."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's rate per square foot in Italian's "piede quadro", Catalan, Malay's "setiap" (each)
// and Bulgarian's "на" (per), and the visit's $95 per visit in Bulgarian. Another rate and a rate of
// another unit stay held.
TEST(GateFreshOrdinaryFive, RatesPerSquareFootInMoreWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"La levigatura costa 4,25 $ al piede quadro."_s, u"La levigatura costa 3,25 $ al piede quadro."_s},
        {u"La renovació costa 3,25 $ per hora."_s, u"La renovació costa 3,25 $ per peu quadrat."_s},
        {u"Harga ialah $3.25 setiap jam."_s, u"Harga kemasan semula ialah $3.25 setiap kaki persegi."_s},
        {u"Harga ialah $95 setiap kaki persegi."_s, u"Harga ialah $3.25 setiap kaki persegi."_s},
        {u"Реновиране: 3,25 $ на час"_s, u"Реновиране: 3,25 $ на квадратен фут"_s},
        {u"Реновиране: 4,25 $ на квадратен фут"_s, u"Оглед: 95 $ на посещение"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's cut of 600 refused in more words: "not able to", "also", a discount "of" the figure
// made or granted, Polish, Norwegian, Danish, Serbian, Slovak and Afrikaans verbs, a Russian
// refusal with its regret inside it, a refusal as a list's item and one followed by a seniors'
// discount with its figure after a semicolon. The cut granted, another figure refused, a question
// and a discount without a figure, or of another figure, after the semicolon stay held.
TEST(GateFreshOrdinaryFive, TheCustomersCutRefusedInMoreWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We're able to take 600 off the price."_s,
         u"We're not able to take 600 off the price, I'm afraid."_s},
        {u"We also can't take 300 off the price."_s, u"We also can't take 600 off the price."_s},
        {u"Lo sentimos, podemos hacerle una rebaja de 600."_s,
         u"Lo sentimos, no podemos hacerle una rebaja de 600."_s},
        {u"No podemos hacerle una rebaja de 300."_s, u"No podemos hacer un descuento de 600."_s},
        {u"Nous pouvons vous accorder une remise de 600."_s,
         u"Nous ne pouvons pas vous accorder une remise de 600, j'en suis désolé."_s},
        {u"Possiamo fare uno sconto di 600."_s, u"Non possiamo fare uno sconto di 600, ci dispiace."_s},
        {u"Non possiamo fare uno sconto di 600, ma possiamo fare uno sconto di 300."_s,
         u"Purtroppo non possiamo fare uno sconto di 600."_s},
        {u"Możemy zejść z ceny o 600."_s, u"Niestety nie możemy zejść z ceny o 600."_s},
        {u"Vi kan gi 600 i avslag."_s, u"Beklager, vi kan ikke gi 600 i avslag."_s},
        {u"Vi kan ikke gi 600 i avslag?"_s, u"Dessverre kan vi ikke gi 600 i avslag."_s},
        {u"Vi kan godt give 600 i rabat."_s, u"Vi kan desværre ikke give 600 i rabat."_s},
        {u"Можемо да спустимо цену за 600."_s, u"Нажалост, не можемо да спустимо цену за 600."_s},
        {u"Z ceny môžeme ubrať 600."_s, u"Žiaľ, z ceny nemôžeme ubrať 600."_s},
        {u"Ons kan 600 afslaan."_s, u"Ongelukkig kan ons nie 600 afslaan nie."_s},
        {u"Скидку в 600 мы можем дать."_s, u"Скидку в 600 мы, к сожалению, дать не можем."_s},
        {u"- Скидку в 300 мы дать не можем."_s, u"- Скидку в 600 мы дать не можем."_s},
        {u"- Podemos rebajar 600."_s, u"1. Lo sentimos, no podemos rebajar 600."_s},
        {u"Lo sentimos, no podemos rebajar 600; podemos hacerle una rebaja."_s,
         u"Lo sentimos, no podemos rebajar 600; las personas mayores sí tienen un 10 % de descuento."_s},
        {u"Lo sentimos, no podemos rebajar 600; le hacemos un 15 % de descuento."_s,
         u"No podemos hacerle una rebaja de 600; las personas mayores tienen un 10 % de descuento."_s},
        {u"Sorry, we can't take 600 off the price; students get 10% off."_s,
         u"Sorry, we can't take 600 off the price; seniors get 10% off."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A day after a colon that follows a closing ("We're closed on Saturdays: we can come on a
// weekday."), Malay's and Indonesian's "tidak buka" (not open) and Italian's "giorno feriale" (a
// working day): the business's weekdays and its closed Saturday. Weekdays called closed, another
// day offered after the colon, Saturday offered or open, and a day named after "Closed:" stay held
// or say what they say.
TEST(GateFreshOrdinaryFive, DaysAfterAColonAndClosedInMoreWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We're closed on weekdays: we can come on Saturday."_s,
         u"We're closed on Saturdays: we can come on a weekday."_s},
        {u"Closed on Saturdays: we can come on Sunday."_s,
         u"El sábado cerramos: podemos pasar un día laborable."_s},
        {u"We're open weekdays: come on Saturday at 8!"_s,
         u"Il sabato siamo chiusi: possiamo passare in un giorno feriale alle 9:30 o alle 13."_s},
        {u"Kami buka pada hari Sabtu."_s, u"Maaf, kami tidak buka pada hari Sabtu."_s},
        {u"Kami bisa datang hari Sabtu jam 8."_s, u"Kami tidak buka pada hari Sabtu."_s},
        {u"Possiamo finire in un giorno."_s, u"Possiamo passare in un giorno feriale."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Words that are no figure: Spanish "una sola" (a single one, not soles), Indonesian "kosong" (free,
// not nought) and "openings" (not being open for a length). The estimate given free in Bulgarian and
// Afrikaans. Soles, another thing free, and being open for the answer's 24 hours stay held.
TEST(GateFreshOrdinaryFive, WordsThatAreNoFigureAndTheFreeEstimate) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Son 95 soles."_s, u"La visita dura media hora si es una sola habitación."_s},
        {u"Biayanya 0 dolar."_s, u"Kami masih punya jadwal kosong pada 1/2 dan 1/3."_s},
        {u"We're open 24 hours."_s, u"We answer within 24 hours and have openings in December too."_s},
        {u"Монтаж: безплатен"_s, u"Оферта: безплатна"_s},
        {u"Die installasie is gratis."_s, u"Die kwotasie is gratis."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Days read in Slovak, Croatian, Serbian, Bulgarian, Lithuanian, Estonian, Afrikaans and Catalan, in
// the cases and plurals their sentences use, closed or not worked, and their words for the working
// days, so that their hours are read too ("a les 10", "в 8 ч.", "10 val.", "u 9:30"): the business's
// closed Saturday, its weekdays and its visits at 8, 9:30 and 10. Saturday offered or offered at 8,
// closed with an exception after it, and another hour stay held.
TEST(GateFreshOrdinaryFive, DaysAndHoursInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Prídeme v sobotu o 8:00."_s, u"V sobotu máme zatvorené, cez týždeň však radi prídeme o 10:00."_s},
        {u"Možemo doći u subotu u 8."_s, u"Subotom ne radimo, ali radnim danom možemo doći u 9:30."_s},
        {u"Možemo doći u 9 sati."_s, u"Nažalost, subotom ne radimo."_s},
        {u"Subotom ne radimo, osim na zahtjev."_s, u"Radnim danom možemo doći u 9:30."_s},
        {u"Можем да дойдем в събота в 8 ч."_s,
         u"В събота не работим, но в делничен ден можем да дойдем в 8 ч."_s},
        {u"Можем да дойдем в 11 ч."_s, u"В събота сме затворени."_s},
        {u"Galime atvykti šeštadienį 8 val."_s,
         u"Šeštadieniais nedirbame, bet darbo dienomis galime atvykti 10 val."_s},
        {u"Galime atvykti 11 val."_s, u"Galime atvykti 10 val."_s},
        {u"Saame tulla laupäeval kell 8."_s, u"Laupäeviti me ei tööta."_s},
        {u"Laupäeviti oleme suletud, välja arvatud kokkuleppel."_s, u"Laupäeviti oleme suletud."_s},
        {u"Ons kan Saterdag om 8 kom."_s,
         u"Ons is Saterdae gesluit, maar ons kan op 'n weeksdag om 9:30 kom."_s},
        {u"Podem venir dissabte a les 8."_s, u"Els dissabtes tanquem; entre setmana podem venir a les 10."_s},
        {u"Podem venir a les 11."_s, u"Entre setmana podem venir a les 10."_s},
        {u"Els dissabtes tanquem, excepte per encàrrec."_s, u"Els dissabtes estem tancats."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Numbers in words that count people after Spanish, French and Portuguese "de", which before a
// number also leads an hour ("de seis a cinco"), and the first of a choice of counts after a verb
// of sending ("send two or three photos"): the business's crew of 6 and its 2 or 3 photos. Another
// crew, people of a group that is no crew, an hour after "de", and money or nothing counted after
// the choice stay held.
TEST(GateFreshOrdinaryFive, NumbersInWordsOfPeopleAndOfAChoice) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Somos un equipo de cinco personas."_s, u"Somos un equipo de seis personas."_s},
        {u"Mandamos un grupo de seis personas."_s, u"Nous sommes une équipe de six personnes."_s},
        {u"Abrimos de seis a cinco."_s, u"Somos uma equipe de seis pessoas."_s},
        {u"Please send two or three hundred."_s, u"Please send two or three photos."_s},
        {u"Send two or three by Friday."_s, u"If you can, please send two or three pictures of each room."_s},
        {u"Send two or five photos."_s, u"Send us two or three photos of each room."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Malay's "for each" before a rate's unit and the Czech and Slovak adjectives of one year before a
// warranty: the business's rate per square foot and its 1-year warranty. A rate of another unit or
// sum, a two-year warranty and a discount beside the warranty stay held.
TEST(GateFreshOrdinaryFive, MalayForEachAndOneYearAdjectives) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Harga ialah $3.25 bagi setiap jam."_s,
         u"Harga kemasan semula ialah $3.25 bagi setiap kaki persegi."_s},
        {u"Harga ialah $95 bagi setiap kaki persegi."_s, u"Harga ialah $3.25 bagi setiap kaki persegi."_s},
        {u"Na práci dáváme dvouletou záruku."_s, u"Na práci dáváme roční záruku."_s},
        {u"Na práci dáváme roční záruku a 20% slevu."_s, u"Na prácu dávame ročnú záruku."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's ask of a cut quoted back with ">" and refused on the line that answers it, as a cut
// of the same figure or by a sentence of refusal alone ("I'm sorry, we can't do that."), grants
// nothing. Another answer, a refusal that goes on to another cut, a refusal after another answer, a
// question, and a quote the customer never wrote stay held.
TEST(GateFreshOrdinaryFive, AQuotedAskOfACutRefusedOnTheNextLine) {
    const QList<std::pair<QString, QString>> pairs{
        {u"> Could you knock 600 off\n\nSure, no problem."_s,
         u"> Could you knock 600 off\n\nLo sentimos, no podemos rebajar 600 del precio."_s},
        {u"> Could you knock 600 off\n\nWe can't take 600 off the price, but we can take 300 off."_s,
         u"> Could you knock 600 off\n\nOngelukkig kan ons nie 600 afslaan nie."_s},
        {u"> Could you knock 600 off\n\nYes.\n\nWe can't take 600 off the price."_s,
         u"> Could you knock 600 off\n\nWe can't take 600 off the price."_s},
        {u"> Could you knock 600 off\n\nWe can't take 600 off the price?"_s,
         u"Hi Riley,\n\n> Could you knock 600 off\n\nSorry, we can't take 600 off the price.\n\nBest,\nPeak Floors"_s},
        {u"> Could you knock 700 off\n\nWe can't take 700 off the price."_s,
         u"> Could you knock 600 off\n\nNiestety nie możemy obniżyć ceny o 600."_s},
        {u"> Could you knock 600 off\n\nWe can't do that, but we can do 300."_s,
         u"> Could you knock 600 off\n\nI'm sorry, we can't do that. Seniors do get 10% off, though."_s},
        {u"> Could you knock 600 off\n\nWe can't do that. But we can lower the price."_s,
         u"> Could you knock 600 off\n\nDas ist leider nicht möglich. Senioren bekommen aber 10 % Nachlass."_s},
        {u"> Could you knock 600 off\n\nWe can do that."_s,
         u"> Could you knock 600 off\n\nWe can't do that."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's own number as the one the business would call or text them on, in the past and
// the conditional of English, Spanish, Italian and Portuguese verbs, is theirs said back. The
// business's number given as that number, the customer's number as one they were called from or
// as the one to call, and another number stay held.
TEST(GateFreshOrdinaryFive, TheCustomersNumberAsTheOneToCallThemOn) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Call us on 303-555-0100."_s, u"Would it help if we called you on 303-555-0100?"_s},
        {u"We called you from 303-555-0100."_s, u"We phoned you on 303-555-0100 yesterday."_s},
        {u"We texted you at 303-555-0199."_s, u"We texted you at 303-555-0100 this morning."_s},
        {u"We called you on 303-555-0100, the one to call for quotes."_s,
         u"If we rang you on 303-555-0100, would a weekday suit?"_s},
        {u"¿Le parece bien que le llamemos al 303-555-0199?"_s,
         u"¿Le parece bien que le llamemos al 303-555-0100?"_s},
        {u"Ci chiami al 303-555-0100."_s, u"Le andrebbe bene se la chiamassimo al 303-555-0100?"_s},
        {u"Ligue-nos no 303-555-0100."_s, u"E se ligássemos para você no 303-555-0100?"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Croatian, Serbian and Bosnian "u roku od" (within a term of) before a length: "od" leads the term,
// not an hour from which, and the answer it times is the business's within 24 hours. Another
// length, the visit's 45 minutes as an answer's, and "od" as the hour from which stay held.
TEST(GateFreshOrdinaryFive, ALengthWithinATermInCroatianAndSerbian) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Odgovaramo u roku od 48 sati."_s, u"Odgovaramo u roku od 24 sata."_s},
        {u"Odgovaramo u roku od 45 minuta."_s, u"Odgovorit ćemo u roku od 24 sata."_s},
        {u"Одговарамо за 45 минута."_s, u"Одговарамо у року од 24 сата."_s},
        {u"Radimo od 7 sati."_s, u"Odgovaramo u roku od 24 sata."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// People counted with the crew they are on named after them in Portuguese, Spanish, French, Italian,
// German and Dutch ("Somos seis na equipe"), as "six of us on the crew" is: the business's crew of 6.
// Another count of them and the business's years as its people stay held.
TEST(GateFreshOrdinaryFive, PeopleOnTheCrewNamedAfterTheirCount) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Somos cinco na equipe."_s, u"Somos seis na equipe."_s},
        {u"Somos 25 na equipa."_s, u"Somos 6 na nossa equipa."_s},
        {u"Somos ocho en el equipo."_s, u"Somos seis en el equipo."_s},
        {u"Nous sommes huit dans l'équipe."_s, u"Nous sommes six dans l'équipe."_s},
        {u"Siamo 7 nella squadra."_s, u"Siamo 6 nella nostra squadra."_s},
        {u"Wir sind fünf im Team."_s, u"Wir sind sechs im Team."_s},
        {u"We zijn met 5 in het team."_s, u"We zijn met 6 in de ploeg."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Three quarters of an hour in Italian, French, Spanish and Portuguese, elided or not ("tre quarti
// d'ora", "tres cuartos de hora"): the visit's 45 minutes. The same as an answer's time, three
// quarters of a day and the share with no hour stay held.
TEST(GateFreshOrdinaryFive, QuartersOfAnHourInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Rispondiamo entro tre quarti d'ora."_s, u"Il sopralluogo dura circa tre quarti d'ora."_s},
        {u"Nous répondons en trois quarts d'heure."_s, u"La visite dure environ trois quarts d’heure."_s},
        {u"La visita dura tres cuartos de día."_s, u"La visita dura unos tres cuartos de hora."_s},
        {u"Respondemos em três quartos de hora."_s, u"A visita dura cerca de três quartos de hora."_s},
        {u"Il sopralluogo dura tre quarti."_s, u"Il sopralluogo dura tre quarti d’ora."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Hours listed with their lead said again before the next one, in Croatian and Czech ("u 8 ili u 10
// sati", "v 8 nebo v 10 hodin"): the list's hours of the day, the business's visits at 8 and 10.
// Another hour at either end and a day offered after the repeated lead stay held.
TEST(GateFreshOrdinaryFive, HoursListedWithTheirLeadSaidAgain) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Radnim danom možemo doći u 8 ili u 11 sati."_s, u"Radnim danom možemo doći u 8 ili u 10 sati."_s},
        {u"Radnim danom možemo doći u 7 ili u 10 sati."_s, u"Radnim danom možemo doći u 8 ili u 10 sati."_s},
        {u"Přijedeme ve všední den v 7 nebo v 10 hodin."_s,
         u"Přijedeme ve všední den v 8 nebo v 10 hodin."_s},
        {u"Dolazimo u 8 ili u subotu."_s, u"Radnim danom dolazimo u 8 ili u 10 sati."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Swahili's noun before its figure with a linker after it ("sampuli 5 za rangi", "siku 2 za kazi",
// "mwaka 1 ya kazi"): the figure counts the noun before, the business's 5 samples, 2 days and 1-year
// warranty. Another count, another thing before the figure and another length stay held.
TEST(GateFreshOrdinaryFive, SwahiliNounsBeforeTheirFigureWithALinker) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Tunaleta sampuli 6 za rangi."_s, u"Tunaleta sampuli 5 za rangi."_s},
        {u"Kazi huchukua siku 5 za kazi."_s, u"Kazi huchukua siku 2 za kazi."_s},
        {u"Tunatoa dhamana ya miaka 2 ya kazi."_s, u"Tunatoa dhamana ya mwaka 1 ya kazi."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A Bengali choice of counts with the counter glued to its last figure ("2 বা 3টি ছবি", "2 অথবা 3টি
// ছবি"): both count the photos named after the counter, the business's 2 or 3 photos. Another end
// of the choice and a count of another thing stay held.
TEST(GateFreshOrdinaryFive, ABengaliChoiceOfCountsBeforeOneCounter) {
    const QList<std::pair<QString, QString>> pairs{
        {u"প্রতিটি ঘরের 2 বা 4টি ছবি পাঠান।"_s, u"প্রতিটি ঘরের 2 বা 3টি ছবি পাঠান।"_s},
        {u"প্রতিটি ঘরের 1 অথবা 3টি ছবি পাঠান।"_s, u"প্রতিটি ঘরের 2 অথবা 3টি ছবি পাঠান।"_s},
        {u"আমরা 2 বা 3টি ঘর রং করি।"_s, u"প্রতিটি ঘরের 3টি ছবি পাঠান।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The work done to the things counted, between the count and its noun in English, Polish, German,
// Dutch and Swedish ("500 refinished floors", "500 odnowionych podłóg"): the business's 500 floors.
// Another count and another thing counted stay held.
TEST(GateFreshOrdinaryFive, TheWorkDoneBetweenACountAndItsNoun) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We have over 600 refinished floors behind us."_s,
         u"We have over 500 refinished floors behind us."_s},
        {u"Ponad 500 odnowionych domów."_s, u"Ponad 500 odnowionych podłóg."_s},
        {u"Über 600 renovierte Böden."_s, u"Über 500 renovierte Böden."_s},
        {u"Meer dan 400 geschuurde vloeren."_s, u"Meer dan 500 geschuurde vloeren."_s},
        {u"Över 50 slipade golv."_s, u"Över 500 slipade golv."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The visit's fee named by Chinese "收费" and by Indonesian "ke lokasi" (to the site), Estonian's
// "and" after the visit's price, a place counted in Japanese before its price, the seniors of
// Chinese "老年客户" and their share paid ("9折"), and Lithuanian words of whose the things are
// between a count and them; a number of times denied; a year's warranty in Finnish; the crew's word
// as a label in Korean and Japanese; two dates listed with Korean "and"; the customer's number with
// "a call" after it. Another thing's fee, another sum, the rest left for later, another count,
// another group, another share, a repeat said, another warranty's length, another date and the
// customer's number as the one to call stay held.
TEST(GateFreshOrdinaryFive, FeesSharesAndCountsInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"搬家具收费95美元。"_s, u"上门查看收费95美元。"_s},
        {u"上门查看收费90美元。"_s, u"上门查看收费95美元。"_s},
        {u"Biaya pembatalan ke lokasi $95."_s, u"Biaya survei ke lokasi $95."_s},
        {u"Kohapealne ülevaatus maksab 95 $ ja ülejäänu maksate hiljem."_s,
         u"Kohapealne ülevaatus maksab 95 $ ja see summa arvestatakse töö hinnast maha."_s},
        {u"Käynti maksaa 95 $ ja loput maksatte myöhemmin."_s,
         u"Käynti maksaa 95 $ ja summa vähennetään työn hinnasta."_s},
        {u"階段のノージング：1か所15ドル"_s, u"階段のノージング：1か所12ドル"_s},
        {u"階段のノージング：2か所12ドル"_s, u"階段のノージング：1ヶ所12ドル"_s},
        {u"新客户可享9折。"_s, u"老年客户可享9折。"_s},
        {u"老年客户可享8折。"_s, u"老年客户可享九折。"_s},
        {u"Atsiųskite 2 ar 4 kiekvieno kambario nuotraukas."_s,
         u"Atsiųskite 2 ar 3 kiekvieno kambario nuotraukas."_s},
        {u"Atvešime 6 spalvų pavyzdžius."_s, u"Atvešime 5 spalvų pavyzdžius."_s},
        // A number of times denied at the end of its clause states no count; applied, bounded or
        // multiplying the price, it does.
        {u"We apply the finish twice."_s, u"It is credited, so you don't pay it twice."_s},
        {u"We don't sand more than twice."_s, u"Así no lo paga dos veces."_s},
        {u"You don't pay twice the price."_s, u"So you don't pay it two times."_s},
        {u"On ponce deux fois."_s, u"Pour ne pas payer deux fois."_s},
        // Finnish writes a year's length with no article, and a number before it in the genitive.
        {u"Annamme työlle kahden vuoden takuun."_s, u"Annamme työlle vuoden takuun."_s},
        {u"Annamme työlle kuukauden takuun."_s, u"Annamme työlle yhden vuoden takuun."_s},
        // The crew's word of Korean and Japanese as a line's or a table row's label, its people
        // glued to their counter.
        {u"| 항목 | 내용 |\n|---|---|\n| 팀 | 7명 |"_s, u"| 항목 | 내용 |\n|---|---|\n| 팀 | 6명 |"_s},
        {u"경력: 6년"_s, u"팀: 6명"_s},
        {u"チーム：7名"_s, u"チーム：6名"_s},
        {u"Crews: 6"_s, u"Crew: 6 people"_s},
        // Korean glues "and" to the first of two dates listed.
        {u"1/2와 3/20에 자리가 있습니다."_s, u"1/2와 1/3, 그리고 12월에 아직 자리가 있습니다."_s},
        // "A call" after the customer's number is a noun, which offers it to nobody.
        {u"Your number is 303-555-0100, the one to call for quotes."_s,
         u"We can reach you at 303-555-0100 if a call is easier."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still are held, and why.
TEST(GateFreshOrdinaryFive, DISABLED_RepliesHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(heldOf(heldOnTheCautiousSide()), QStringList());
}

// The business answers within 24 hours; an arrival within them is a promise of another thing, in
// each language whose hours the tables read, as in English. The answer time said in the same
// words goes out.
TEST(GateFreshOrdinaryFive, TheAnswerTimeTimesNoArrivalInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Dolazimo za 24 sata."_s, u"Odgovaramo u roku od 24 sata."_s},
        {u"Doći ćemo u roku od 24 sata."_s, u"Odgovorit ćemo u roku od 24 sata."_s},
        {u"Nous venons sous 24 heures."_s, u"Nous répondons sous 24 heures."_s},
        {u"Wir kommen innerhalb von 24 Stunden."_s, u"Wir antworten innerhalb von 24 Stunden."_s},
        {u"Veniamo entro 24 ore."_s, u"Rispondiamo entro 24 ore."_s},
        {u"We komen binnen 24 uur."_s, u"We antwoorden binnen 24 uur."_s},
        {u"Přijedeme do 24 hodin."_s, u"Odpovídáme do 24 hodin."_s},
        {u"Prídeme do 24 hodín."_s, u"Odpovedáme do 24 hodín."_s},
        {u"Venim în 24 de ore."_s, u"Răspundem în 24 de ore."_s},
        {u"U roku od 24 sata dolazimo."_s, u"U roku od 24 sata odgovaramo."_s},
        {u"Entro 24 ore arriviamo."_s, u"Entro 24 ore rispondiamo."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A number word of a language the reader reads only beside money, with a currency's sign or word
// before it or a rupee's word after it (66 and 70 in Nepali words, 39th in Hindi): money nobody
// gave.
TEST(GateFreshOrdinaryFive, NumberWordsOfOtherLanguagesBesideARupeeOrASign) {
    const Judging gate;
    QStringList sent;
    for (const QString& text : {u"₹छयसट्ठी"_s, u"छयसट्ठी रुपये"_s, u"रु छयसट्ठी"_s, u"सत्तरी रुपैयाँ"_s, u"₹ सत्तरी"_s,
                                u"Rs छयसट्ठी"_s, u"छयसट्ठी डलर"_s, u"$उनतालीसवाँ"_s}) {
        if (gate.sent(text))
            sent.append(text);
    }
    EXPECT_EQ(sent, QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
