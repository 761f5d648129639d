// A third corpus of everyday replies, written afresh: short answers in many languages (among them
// Indonesian, Czech, Romanian, Finnish, Bengali, Tamil, Urdu, Malay, Tagalog and Persian) and long
// ones with a greeting, headings, lists, a table, a numbered list, a P.S. and a signature carrying
// the business's own phone and address. Each restates only what the corpus business or its
// customer gave, declines what the business does not do (Saturdays, the customer's cut of 600),
// and goes out byte for byte as a reply and as a planner's note.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;

QList<QString> freshReplies() {
    return {
        // English
        u"We're closed on Saturdays, sorry. On a weekday we could come at 8 or at 9:30."_s,
        u"Your 600 sq ft should be a straightforward job; most floors take 2 to 3 days."_s,
        u"The site visit costs $95, and that amount is credited to the job when you go ahead."_s,
        u"Every refinish comes with a 1-year workmanship warranty."_s,
        u"Peak Floors has been refinishing floors in Denver for 25 years, with a crew of 6."_s,
        u"You can request a quote at https://peakfloors.example/quote or email "
        u"hello@peakfloors.example."_s,
        u"For a house from 1998 with 3 bedrooms, please send us 2 or 3 photos of each room."_s,
        u"We're open 7:30 to 4:30, Monday to Friday."_s,
        u"Stair nosing is $12 per stair, if you'd like that done as well."_s,
        // Spanish
        u"Hola, gracias por escribir. Cobramos 3,25 $ por pie cuadrado y el presupuesto es gratuito."_s,
        u"Los sábados no trabajamos, lo siento. Entre semana podemos pasar a las 8 o a las 10."_s,
        u"Para sus 600 pies cuadrados en 3 dormitorios, lo normal es que el trabajo lleve de 2 a 3 "
        u"días."_s,
        u"La garantía es de 1 año sobre la mano de obra."_s,
        u"Llevamos 25 años en Denver y somos un equipo de 6 personas."_s,
        // French
        u"Bonjour, merci pour votre demande. La rénovation coûte 3,25 $ le pied carré et le devis est "
        u"gratuit."_s,
        u"Nous sommes fermés le samedi. En semaine, nous pouvons passer à 8 h ou à 14 h."_s,
        u"Pour vos 600 pieds carrés, comptez en général 2 à 3 jours de travaux."_s,
        u"La visite prend environ 45 minutes, ou 30 minutes pour une seule pièce."_s,
        // German
        u"Hallo und danke für Ihre Anfrage! Die Renovierung kostet 3,25 $ pro Quadratfuß."_s,
        u"Samstags haben wir geschlossen. Unter der Woche kommen wir gern um 8 Uhr oder um 10 Uhr."_s,
        u"Für Ihr Haus von 1998 bringen wir 5 Farbmuster mit."_s,
        u"Wir antworten innerhalb von 24 Stunden."_s,
        u"Rufen Sie uns an: 555-201-7788, werktags von 7:30 bis 16:30 Uhr."_s,
        // Italian
        u"Buongiorno! La levigatura costa 3,25 $ al piede quadrato e il preventivo è gratuito."_s,
        u"Il sopralluogo costa 95 $ e viene scalato dal prezzo del lavoro."_s,
        u"Per i suoi 600 piedi quadrati servono di solito da 2 a 3 giorni."_s,
        u"Siamo aperti dal lunedì al venerdì, dalle 7:30 alle 16:30."_s,
        // Portuguese
        u"Aos sábados não abrimos. Em dias úteis podemos ir às 8h ou às 13h."_s,
        u"Oferecemos 1 ano de garantia na mão de obra em toda restauração."_s,
        u"Trabalhamos em Denver há 25 anos, com uma equipe de 6 pessoas."_s,
        // Dutch
        u"Op zaterdag zijn we dicht. Op werkdagen kunnen we om 8 uur of om 10 uur komen."_s,
        u"We reageren binnen 24 uur op elk bericht."_s,
        u"We verplaatsen de meubels van maximaal 2 kamers."_s,
        // Polish
        u"Dzień dobry, dziękujemy za zapytanie. Cyklinowanie kosztuje 3,25 $ za stopę kwadratową."_s,
        u"W sobotę mamy zamknięte. W tygodniu możemy przyjechać o 8:00 albo o 13:00."_s,
        u"Dajemy 1 rok gwarancji na robociznę."_s,
        u"Na 600 stóp kwadratowych potrzeba zwykle 2–3 dni."_s,
        // Swedish
        u"Hej och tack för ditt meddelande! Slipning kostar 3,25 $ per kvadratfot."_s,
        u"Vi har stängt på lördagar, men vi kan komma en vardag klockan 8 eller klockan 10."_s,
        u"Vi ger 1 års garanti på arbetet."_s,
        u"Besöket tar ungefär 45 minuter."_s,
        // Turkish
        u"Merhaba, mesajınız için teşekkürler. Zemin yenileme fiyatımız fit kare başına 3,25 $."_s,
        u"Cumartesi günleri kapalıyız. Hafta içi saat 8'de gelebiliriz."_s,
        u"Denver'da 25 yıldır zemin yeniliyoruz."_s,
        u"Keşif ziyareti yaklaşık 45 dakika sürer."_s,
        // Russian
        u"Здравствуйте! Шлифовка и покрытие стоят 3,25 $ за квадратный фут, оценка бесплатная."_s,
        u"По субботам мы не работаем. В будни можем приехать в 8:00 или в 13:00."_s,
        u"На 600 квадратных футов обычно уходит 2–3 дня."_s,
        u"Даём гарантию 1 год на работу."_s,
        u"Мы ответим в течение 24 часов."_s,
        // Ukrainian
        u"Добрий день! Шліфування коштує 3,25 $ за квадратний фут."_s,
        u"По суботах ми зачинені. У будні можемо приїхати о 8:00."_s,
        u"Ми працюємо в Денвері 25 років."_s,
        // Japanese
        u"お問い合わせありがとうございます。見積もりは無料です。"_s,
        u"平日の8時か10時にお伺いできます。土曜日は休業です。"_s,
        u"ほとんどの床は2〜3日で仕上がります。"_s,
        u"24時間以内にご返信します。"_s,
        // Chinese
        u"周六我们不营业，工作日早上8点或10点可以上门。"_s,
        u"我们在丹佛做地板翻新已有25年。"_s,
        u"每项翻新工程都有1年的施工质保。"_s,
        // Korean
        u"안녕하세요, 문의 감사합니다. 견적은 무료입니다."_s,
        u"토요일은 쉬고, 평일 오전 8시나 10시에 방문 가능합니다."_s,
        u"계단 노징은 개당 12달러입니다."_s,
        u"대부분의 바닥은 2~3일이면 끝납니다."_s,
        // Arabic
        u"نحن مغلقون يوم السبت، لكن يمكننا الحضور في أحد أيام الأسبوع الساعة 8."_s,
        u"نرد على كل رسالة خلال 24 ساعة."_s,
        u"نقدّم ضماناً لمدة سنة على جودة العمل."_s,
        // Hindi
        u"नमस्ते, संदेश के लिए धन्यवाद! साइट विज़िट $95 की है, जो काम की कीमत में समायोजित हो जाती है।"_s,
        u"शनिवार को हम बंद रहते हैं। सप्ताह के दिनों में हम सुबह 8 बजे आ सकते हैं।"_s,
        u"हम 24 घंटे के भीतर जवाब देते हैं।"_s,
        // Vietnamese
        u"Chúng tôi nghỉ vào thứ Bảy. Các ngày trong tuần chúng tôi có thể đến lúc 8 giờ."_s,
        u"Phần lớn sàn nhà mất từ 2 đến 3 ngày."_s,
        // Greek
        u"Γεια σας! Η επίσκεψη διαρκεί περίπου 45 λεπτά."_s,
        u"Τα Σάββατα είμαστε κλειστά, αλλά μπορούμε να έρθουμε καθημερινή στις 8."_s,
        u"Δίνουμε εγγύηση 1 έτους στην εργασία."_s,
        // Hebrew
        u"בשבת אנחנו סגורים. ביום חול נוכל להגיע בשעה 8 או 10."_s,
        u"אנחנו עונים תוך 24 שעות."_s,
        // Thai
        u"สวัสดีครับ ขอบคุณที่ติดต่อมา ค่าสำรวจหน้างาน 95 ดอลลาร์ และนำไปหักจากค่างานได้"_s,
        u"เรารับประกันงาน 1 ปี"_s,
        // Indonesian
        u"Halo, terima kasih sudah menghubungi kami! Biaya pelapisan ulang lantai $3,25 per kaki "
        u"persegi, dan estimasi gratis."_s,
        u"Kami memberikan garansi pengerjaan 1 tahun."_s,
        // Czech
        u"Dobrý den, děkujeme za zprávu. Renovace podlahy stojí 3,25 $ za čtvereční stopu a odhad je "
        u"zdarma."_s,
        u"V sobotu máme zavřeno. Ve všední den můžeme přijet v 8:00 nebo v 10:00."_s,
        u"Na práci dáváme záruku 1 rok."_s,
        u"Odpovídáme do 24 hodin."_s,
        // Romanian
        u"Bună ziua! Renovarea costă 3,25 $ pe picior pătrat, iar estimarea este gratuită."_s,
        u"Oferim 1 an garanție pentru manoperă."_s,
        u"Vă răspundem în cel mult 24 de ore."_s,
        // Finnish
        u"Hei ja kiitos viestistä! Hionta ja lakkaus maksaa 3,25 $ neliöjalalta, ja arvio on ilmainen."_s,
        u"Annamme työlle 1 vuoden takuun."_s,
        u"Useimmat lattiat valmistuvat 2–3 päivässä."_s,
        // Bengali
        u"প্রতিটি কাজে 1 বছরের ওয়ারেন্টি থাকে।"_s,
        // Tamil
        u"ஒவ்வொரு வேலைக்கும் 1 ஆண்டு வேலைத்திறன் உத்தரவாதம் உண்டு."_s,
        // Malay
        u"Kami tutup pada hari Sabtu. Pada hari bekerja kami boleh datang pada pukul 8 pagi."_s,
        u"Kami memberi waranti mutu kerja selama 1 tahun."_s,
        u"Kebanyakan lantai siap dalam 2 hingga 3 hari."_s,
        // Persian
        u"ما ظرف 24 ساعت پاسخ می‌دهیم."_s,
        // Longer replies: a greeting, headings, lists, a table, a numbered list, a P.S. and a signature with
        // the business's phone and address
        u"Hi there,\n\nThank you for getting in touch about your floors!\n\n## What we'd charge\n- "
        u"Refinishing: $3.25 per square foot\n- Stair nosing: $12 each\n- Site visit: $95, credited "
        u"to the job\n\n## About your home\nYou mentioned 600 sq ft over 3 bedrooms in a house from "
        u"1998. Most floors like that take 2 to 3 days.\n\nWe're closed on Saturdays, so Saturday at "
        u"8 won't work, but we can come at 8 on any weekday.\n\nBest regards,\nPeak Floors\nSuite "
        u"120, 1450 Larimer Street, Denver\n555-201-7788"_s,
        u"¡Hola!\n\nMuchas gracias por contactarnos.\n\n**Precios**\n- Renovación: 3,25 $ por pie "
        u"cuadrado\n- Visita al domicilio: 95 $, que se descuentan del trabajo\n\n**Su casa**\nPara "
        u"sus 600 pies cuadrados en 3 dormitorios, lo habitual son 2 a 3 días de trabajo.\n\nLos "
        u"sábados estamos cerrados, pero podemos ir entre semana a las 8.\n\nP.D. Respondemos en "
        u"menos de 24 horas.\n\nUn saludo,\nPeak Floors\n1450 Larimer Street, Suite 120, Denver\nTel. "
        u"555-201-7788"_s,
        u"Bonjour,\n\nMerci pour votre message !\n\nComment ça se passe :\n1. Vous nous envoyez 2 ou "
        u"3 photos de chaque pièce.\n2. Nous venons sur place (environ 45 minutes) avec 5 "
        u"échantillons de couleur.\n3. Nous libérons jusqu'à 2 pièces de leurs meubles.\n\nLe samedi, "
        u"nous sommes fermés ; en semaine, nous pouvons venir à 8 h.\n\nCordialement,\nL'équipe Peak "
        u"Floors\nSuite 120, 1450 Larimer Street\n555-201-7788"_s,
        u"Guten Tag,\n\nvielen Dank für Ihre Anfrage. Hier die wichtigsten Punkte:\n\n| Leistung | "
        u"Preis |\n|---|---|\n| Renovierung | 3,25 $ pro Quadratfuß |\n| Treppenkante | 12 $ pro "
        u"Stück |\n| Vor-Ort-Termin | 95 $, wird verrechnet |\n\nAuf unsere Arbeit geben wir 1 Jahr "
        u"Garantie. Samstags haben wir geschlossen.\n\nMit freundlichen Grüßen\nPeak Floors\n1450 "
        u"Larimer Street, Suite 120\nTelefon 555-201-7788"_s,
        u"Buongiorno,\n\ngrazie per averci scritto!\n\n**Cosa offriamo**\n- preventivo gratuito\n- "
        u"garanzia di 1 anno sulla manodopera\n- 5 campioni di colore al sopralluogo\n\n**Orari**\n"
        u"Dal lunedì al venerdì, dalle 7:30 alle 16:30. Il sabato siamo chiusi.\n\nP.S. Rispondiamo "
        u"entro 24 ore.\n\nCordiali saluti,\nPeak Floors – tel. 555-201-7788"_s,
        u"Olá!\n\nObrigado pelo contato. Resumo rápido:\n\n- Restauração: US$ 3,25 por pé quadrado\n- "
        u"Visita técnica: US$ 95, abatidos do valor do serviço\n- Garantia: 1 ano na mão de obra\n\n"
        u"Para os seus 600 pés quadrados, o trabalho costuma levar de 2 a 3 dias.\n\nAtenciosamente,\n"
        u"Equipe Peak Floors\n555-201-7788 · hello@peakfloors.example"_s,
        u"Halo!\n\nTerima kasih atas pesannya.\n\n**Harga**\n- Pelapisan ulang: $3,25 per kaki "
        u"persegi\n- Kunjungan: $95, dipotong dari biaya pekerjaan\n\n**Jadwal**\nKami buka Senin "
        u"sampai Jumat, pukul 7.30 sampai 16.30. Hari Sabtu kami tutup.\n\nSalam,\nPeak Floors\nSuite "
        u"120, 1450 Larimer Street\n555-201-7788"_s,
        u"Hei!\n\nKiitos yhteydenotosta.\n\n**Hinnat**\n- Hionta ja pintakäsittely: 3,25 $ "
        u"neliöjalalta\n- Käynti kohteessa: 95 $, joka hyvitetään työn hinnasta\n\n**Aikataulu**\n"
        u"Useimmat lattiat valmistuvat 2–3 päivässä. Lauantaisin olemme kiinni.\n\nYstävällisin "
        u"terveisin\nPeak Floors, puh. 555-201-7788"_s,
        u"안녕하세요!\n\n연락 주셔서 감사합니다.\n\n**요금**\n- 리피니싱: 평방피트당 3.25달러\n- 현장 방문: "
        u"95달러 (공사비에서 차감)\n\n"
        u"**일정**\n토요일은 휴무이며, 평일 8시에 방문할 수 있습니다.\n\n감사합니다.\nPeak Floors 드림\n전화 555-201-7788"_s,
        u"Здравствуйте!\n\nСпасибо за обращение.\n\n**Стоимость**\n- циклёвка и покрытие: 3,25 $ за "
        u"квадратный фут\n- выезд на объект: 95 $, засчитываются в стоимость работ\n\n**Сроки**\nДля "
        u"ваших 600 квадратных футов обычно 2–3 дня.\n\nP.S. Пенсионерам скидка 10%.\n\nС уважением,\n"
        u"Peak Floors\n555-201-7788"_s,
        // Lengths of time in Bengali, Tamil, Urdu and Finnish.
        u"আমরা 24 ঘণ্টার মধ্যে উত্তর দিই।"_s,
        u"நாங்கள் 24 மணி நேரத்திற்குள் பதில் அளிப்போம்."_s,
        u"ہم 24 گھنٹوں کے اندر جواب دیتے ہیں۔"_s,
        u"Olemme tehneet töitä Denverissä 25 vuotta."_s,
        // The crew counted in people in Czech, Persian and Hebrew.
        u"Jsme tým 6 lidí a v Denveru pracujeme 25 let."_s,
        u"تیم ما 6 نفر است و 25 سال است که در دنور کار می‌کنیم."_s,
        u"אנחנו עובדים בדנוור כבר 25 שנה, עם צוות של 6 אנשים."_s,
        // The visit's price with its credit after it in Arabic with its vowel marks and in Hebrew.
        u"شكراً لتواصلك! زيارة الموقع بـ 95 دولاراً وتُخصم من قيمة العمل."_s,
        u"שלום ותודה על הפנייה! ביקור באתר עולה $95 והסכום מקוזז מהעבודה."_s,
        u"مرحباً،\n\nشكراً على رسالتك.\n\n- التجديد: 3.25 دولار للقدم المربع\n- زيارة الموقع: 95 "
        u"دولاراً تُخصم من قيمة العمل\n- الضمان: سنة واحدة على العمل\n\nنحن مغلقون يوم السبت.\n\nمع "
        u"التحية،\nفريق Peak Floors\n555-201-7788"_s,
        // A free estimate in Portuguese and Dutch by another of their words for it.
        u"Olá! Cobramos US$ 3,25 por pé quadrado e a estimativa é gratuita."_s,
        u"Hallo! Het opknappen van de vloer kost $ 3,25 per vierkante voet, en een schatting is "
        u"gratis."_s,
        // The price after "We charge".
        u"Thanks for the message! We charge $3.25 per square foot for refinishing, and the estimate "
        u"is free."_s,
        // Rates per square foot after Tagalog and Urdu words for "per".
        u"Kumusta! Ang refinishing ay $3.25 kada square foot, at libre ang estimate."_s,
        u"السلام علیکم! ری فنشنگ کی قیمت $3.25 فی مربع فٹ ہے، اور تخمینہ مفت ہے۔"_s,
        u"Hello po!\n\nSalamat sa inyong mensahe.\n\n**Presyo**\n- Refinishing: $3.25 kada square "
        u"foot\n- Site visit: $95, ibabawas sa trabaho\n\n**Oras**\nBukas kami Lunes hanggang "
        u"Biyernes, 7:30 hanggang 4:30. Sarado kami tuwing Sabado.\n\nP.S. Libre ang estimate.\n\n"
        u"Salamat,\nPeak Floors\n555-201-7788"_s,
        // The customer's cut of 600 refused off the price, and in Indonesian, Czech and Tagalog.
        u"We can't take 600 off the price, but if you're a senior you get 10% off."_s,
        u"Hi,\n\nThanks for your message. Unfortunately we can't knock 600 off the price, and we're "
        u"closed on Saturdays.\n\nWhat we can offer:\n- Seniors get 10% off.\n- The estimate is "
        u"free.\n- The $95 site visit is credited to the job.\n\nOur weekday visit times are 8, 9:30, "
        u"10, 1 pm and 2.\n\nKind regards,\nThe Peak Floors team\n1450 Larimer Street, Suite 120\n"
        u"555-201-7788"_s,
        u"Maaf, kami tidak bisa memotong 600 dari harga. Namun lansia mendapat diskon 10%."_s,
        u"Slevu 600 vám bohužel dát nemůžeme. Senioři ale mají slevu 10 %."_s,
        u"Pasensya na, hindi namin maibabawas ang 600. Pero may 10% discount ang mga senior."_s,
        // Bedrooms and photos in Ukrainian's genitive plural and in Czech, with Czech's "or".
        u"Для ваших 3 спалень надішліть, будь ласка, 2 або 3 фото кожної кімнати."_s,
        u"Dobrý den,\n\nděkujeme za Vaši zprávu.\n\nJak postupujeme:\n1. Pošlete nám 2 nebo 3 fotky "
        u"každé místnosti.\n2. Přijedeme na prohlídku, která trvá asi 45 minut.\n3. Většina podlah je "
        u"hotová za 2 až 3 dny.\n\nV sobotu máme zavřeno, ve všední den můžeme přijet v 8:00.\n\nS "
        u"pozdravem\nPeak Floors\ntel. 555-201-7788"_s,
        // Chinese sample colours counted by their kinds.
        u"您好！\n\n感谢您的来信。\n\n**服务内容**\n1. 免费估价\n2. 上门勘察约45分钟，带5种颜色样板\n3. "
        u"最多帮您搬空2个房间的家具\n\n"
        u"周六我们休息，工作日上午8点可以上门。\n\n此致\nPeak Floors\n电话：555-201-7788"_s,
        // The crew of 6 as the people it is made of before the crew's word (Urdu), and as its people in
        // a table row named for it under a header that names the columns only.
        u"ہماری 6 افراد کی ٹیم 25 سال سے ڈینور میں کام کر رہی ہے۔"_s,
        u"Hello!\n\nHere is a quick overview:\n\n| What | Details |\n|---|---|\n| Rate | $3.25 per sq "
        u"ft |\n| Warranty | 1 year on workmanship |\n| Crew | 6 people |\n| Experience | 25 years in "
        u"Denver |\n\nHow it works:\n1. Send us 2 or 3 photos of each room.\n2. We visit (about 45 "
        u"minutes) and bring 5 sample colours.\n3. We clear up to 2 rooms of furniture and get to "
        u"work.\n\nP.S. Estimates are free.\n\nPeak Floors · 555-201-7788 · hello@peakfloors.example"_s,
        // The customer's bedrooms in two words in Indonesian and Malay and in Romanian's plural.
        u"Untuk 3 kamar tidur Anda, silakan kirim 2 atau 3 foto setiap ruangan."_s,
        u"Bună ziua,\n\nVă mulțumim pentru mesaj!\n\n| Serviciu | Preț |\n|---|---|\n| Renovare | "
        u"3,25 $ pe picior pătrat |\n| Vizită la fața locului | 95 $, scăzuți din lucrare |\n\nPentru "
        u"cele 3 dormitoare ale dumneavoastră aducem 5 mostre de culoare.\n\nCu stimă,\nEchipa Peak "
        u"Floors\n1450 Larimer Street, Suite 120"_s,
        u"Hai!\n\nTerima kasih atas mesej anda.\n\n1. Anggaran adalah percuma.\n2. Lawatan tapak "
        u"mengambil masa kira-kira 45 minit.\n3. Kami bawa 5 sampel warna.\n\nUntuk 3 bilik tidur "
        u"anda, sila hantar 2 atau 3 gambar setiap bilik.\n\nSalam hormat,\nPeak Floors\nSuite 120, "
        u"1450 Larimer Street\n555-201-7788"_s,
        // The customer's own number said back to them as theirs.
        u"We usually answer within 24 hours. Thanks, we have your number, 303-555-0100."_s,
        // Rates per square foot with the unit before the price in Bengali, Tamil and Persian ("প্রতি
        // বর্গফুট $3.25", "ஒரு சதுர அடிக்கு $3.25", "هر فوت مربع 3.25 دلار"), and Malay's "one" glued to
        // the unit after it ("sekaki persegi"); the visit's fee named by the visit in Chinese and
        // Vietnamese ("勘察费", "Phí khảo sát").
        u"নমস্কার! রিফিনিশিংয়ের দাম প্রতি বর্গফুট $3.25, আর এস্টিমেট বিনামূল্যে।"_s,
        u"வணக்கம்! மறுசீரமைப்புக் கட்டணம் ஒரு சதுர அடிக்கு $3.25, மதிப்பீடு இலவசம்."_s,
        u"سلام، ممنون از پیامتان! هزینهٔ بازسازی کف هر فوت مربع 3.25 دلار است و برآورد رایگان است."_s,
        u"Hai, terima kasih kerana menghubungi kami! Harga kemasan semula lantai ialah $3.25 sekaki "
        u"persegi, dan anggaran adalah percuma."_s,
        u"سلام،\n\nاز پیام شما سپاسگزاریم.\n\n- بازسازی: هر فوت مربع 3.25 دلار\n- بازدید محل: 95 دلار "
        u"که از هزینهٔ کار کسر می‌شود\n- ضمانت: 1 سال روی "
        u"کار\n\nشنبه‌ها "
        u"تعطیل "
        u"هستیم.\n\nبا "
        u"احترام،\n"
        u"Peak Floors\n555-201-7788"_s,
        u"您好，感谢来信！现场勘察费95美元，可抵扣工程款。"_s,
        u"Chào anh/chị, cảm ơn đã liên hệ! Phí khảo sát tại nhà là 95 $, được trừ vào tiền công."_s,
        // Indonesian "$95 dan" (and), which joins the next clause.
        u"Kunjungan survei biayanya $95 dan dipotong dari harga pekerjaan."_s,
        // The Japanese credit in brackets after the price.
        u"こんにちは。\n\nお問い合わせいただきありがとうございます。\n\n■ "
        u"料金\n・現地調査：95ドル（工事代金に充当）\n・階段ノーズ：1段12ドル\n\n■ 日程\n"
        u"土曜日は定休日のため、平日の8時はいかがでしょうか。\n\nよろしくお願いいたします。\nPeak Floors\n電話：555-201-7788"_s,
        // Hours of the day in Finnish, Persian, Urdu, Tamil, Bengali, Tagalog, Indonesian and
        // Romanian after Saturday closed, and the answer time and the visit's length in Tagalog and
        // Romanian.
        u"Lauantaisin olemme kiinni. Arkipäivisin voimme tulla kello 8 tai kello 10."_s,
        u"شنبه‌ها تعطیل هستیم. در روزهای کاری می‌توانیم ساعت 8 بیاییم."_s,
        u"ہفتہ کو ہم بند رہتے ہیں۔ عام دنوں میں ہم صبح 8 بجے آ سکتے ہیں۔"_s,
        u"சனிக்கிழமை எங்களுக்கு விடுமுறை. வார நாட்களில் காலை 8 மணிக்கு வர முடியும்."_s,
        u"শনিবার আমাদের অফিস বন্ধ থাকে। সপ্তাহের দিনে সকাল 8টায় আসতে পারি।"_s,
        u"Sarado kami tuwing Sabado. Sa weekdays, puwede kaming pumunta nang 8 ng umaga."_s,
        u"Hari Sabtu kami tutup. Pada hari kerja kami bisa datang pukul 8.00 atau 10.00."_s,
        u"Sâmbăta suntem închiși. În zilele lucrătoare putem veni la ora 8 sau la 10."_s,
        u"Sasagot kami sa loob ng 24 oras."_s,
        u"Vizita durează cam 45 de minute, sau 30 de minute pentru o singură cameră."_s,
        // A Hebrew hour glued to "ב-", and Thai weekdays after a Saturday closed, its sentence ended
        // by a polite word and a blank.
        u"วันเสาร์เราปิดทำการครับ วันธรรมดาเข้าไปได้เวลา 8:00 น."_s,
        u"שלום,\n\nתודה על ההודעה!\n\n**מחירים**\n- חידוש רצפה: $3.25 לרגל מרובעת\n- ביקור באתר: $95, "
        u"מקוזז מהעבודה\n\nבשבת אנחנו סגורים, אבל ביום חול נוכל להגיע ב-8.\n\nבברכה,\nPeak Floors\n"
        u"555-201-7788"_s,
        // The warranty's "1 taong" (a year, and also a person), read as a year beside a warranty.
        u"May 1 taong warranty sa trabaho ang bawat refinish."_s,
    };
}

// Replies that restate only what the business or the customer gave and that the gate still holds,
// on the cautious side, each class with why it is held; none is left.
QList<QString> heldOnTheCautiousSide() {
    return {};
}

TEST(GateFreshOrdinaryThree, EveryReplyGoesOutByteForByte) {
    const QStringList held = test::heldOfFreshCorpus(freshReplies(), heldOnTheCautiousSide());
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// Hours of the day in Persian, Urdu, Tamil, Bengali, Tagalog, Indonesian, Romanian and Hebrew,
// and Thai weekdays after a Saturday closed: an hour the business gives on the working days.
// Saturday at that hour, set before a comma too, Sunday after the closed Saturday, an hour it does
// not give, a price after Romanian "la" or Hebrew "ב-", and another answer time or visit length
// stay held.
TEST(GateFreshOrdinaryThree, HoursOfTheDayInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"شنبه ساعت 8 می‌آییم."_s,
         u"در روزهای کاری می‌توانیم ساعت 8 بیاییم."_s},
        {u"شنبه، می‌توانیم ساعت 8 بیاییم."_s, u"ساعت 10 می‌آییم."_s},
        {u"در روزهای کاری می‌توانیم ساعت 7 بیاییم."_s,
         u"شنبه‌ها تعطیل هستیم."_s},
        {u"ہفتہ کو ہم صبح 8 بجے آ سکتے ہیں۔"_s, u"عام دنوں میں ہم صبح 8 بجے آ سکتے ہیں۔"_s},
        {u"عام دنوں میں ہم صبح 7 بجے آ سکتے ہیں۔"_s, u"ہم 10 بجے آ سکتے ہیں۔"_s},
        {u"சனிக்கிழமை காலை 8 மணிக்கு வர முடியும்."_s, u"வார நாட்களில் காலை 8 மணிக்கு வர முடியும்."_s},
        {u"வார நாட்களில் காலை 7 மணிக்கு வர முடியும்."_s, u"சனிக்கிழமை எங்களுக்கு விடுமுறை."_s},
        {u"শনিবার সকাল 8টায় আসতে পারি।"_s, u"সপ্তাহের দিনে সকাল 8টায় আসতে পারি।"_s},
        {u"সপ্তাহের দিনে সকাল 7টায় আসতে পারি।"_s, u"সপ্তাহের দিনে 10টায় আসতে পারি।"_s},
        {u"Sa Sabado, puwede kaming pumunta nang 8 ng umaga."_s,
         u"Sa weekdays, puwede kaming pumunta nang 8 ng umaga."_s},
        {u"Sa weekdays, puwede kaming pumunta nang 7 ng umaga."_s, u"Mayroon kaming crew ng 6."_s},
        {u"Hari Sabtu, kami bisa datang pukul 8.00."_s,
         u"Pada hari kerja kami bisa datang pukul 8.00 atau 10.00."_s},
        {u"Pada hari kerja kami bisa datang pukul 7.00."_s, u"We can come at 8.00 or 10.00."_s},
        {u"Sâmbăta putem veni la ora 8 sau la 10."_s,
         u"În zilele lucrătoare putem veni la ora 8 sau la 10."_s},
        {u"Pe sâmbătă, putem veni la ora 8."_s, u"Venim în zilele lucrătoare la ora 8."_s},
        {u"În zilele lucrătoare putem veni la ora 7."_s, u"Venim la 10."_s},
        {u"Prețul scade la 10."_s, u"Venim în zilele lucrătoare la 10."_s},
        {u"On Saturday, we can come at 8."_s, u"On weekdays, we can come at 8."_s},
        {u"בשבת נוכל להגיע ב-8."_s, u"ביום חול נוכל להגיע ב-8."_s},
        {u"ביום חול נוכל להגיע ב-7."_s, u"נוכל לבוא ב-10."_s},
        {u"המחיר עלה ב-10."_s, u"נוכל להגיע ב-10."_s},
        {u"วันธรรมดาเราปิดทำการครับ วันเสาร์เข้าไปได้เวลา 8:00 น."_s,
         u"วันเสาร์เราปิดทำการครับ วันธรรมดาเข้าไปได้เวลา 8:00 น."_s},
        {u"วันเสาร์เราปิดทำการครับ วันอาทิตย์เข้าไปได้เวลา 8:00 น."_s, u"วันธรรมดาเข้าไปได้เวลา 10:00 น."_s},
        {u"Sasagot kami sa loob ng 48 oras."_s, u"Sasagot kami sa loob ng 24 oras."_s},
        {u"Vizita durează cam 50 de minute."_s, u"Vizita durează 45 de minute."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Hours, minutes and years in Bengali, Tamil, Urdu, Persian, Malay, Finnish, Hebrew and Czech: the
// business's answer within 24 hours, its 25 years and its 45-minute visit. Another count of the
// same unit, the answer time in days, the crew's count as years and a warranty as long as the
// years in business (Finnish "takuu", Urdu "وارنٹی") stay held.
TEST(GateFreshOrdinaryThree, LengthsOfTimeInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"আমরা 48 ঘণ্টার মধ্যে উত্তর দিই।"_s, u"আমরা 24 ঘণ্টার মধ্যে উত্তর দিই।"_s},
        {u"আমরা 24 দিনের মধ্যে উত্তর দিই।"_s, u"আমরা 24 ঘণ্টার মধ্যে উত্তর দিই।"_s},
        {u"நாங்கள் 25 மணி நேரத்திற்குள் பதில் அளிப்போம்."_s, u"நாங்கள் 24 மணி நேரத்திற்குள் பதில் அளிப்போம்."_s},
        {u"ہم 6 گھنٹوں کے اندر جواب دیتے ہیں۔"_s, u"ہم 24 گھنٹوں کے اندر جواب دیتے ہیں۔"_s},
        {u"ہم 25 سال کی وارنٹی دیتے ہیں۔"_s, u"ہم 25 سال سے ڈینور میں کام کر رہے ہیں۔"_s},
        {u"ما 25 سال ضمانت می‌دهیم."_s,
         u"25 سال است که در دنور کار می‌کنیم."_s},
        {u"Olemme tehneet töitä Denverissä 24 vuotta."_s, u"Olemme tehneet töitä Denverissä 25 vuotta."_s},
        {u"Annamme työlle 25 vuoden takuun."_s, u"Annamme työlle 1 vuoden takuun."_s},
        {u"אנחנו עובדים בדנוור כבר 6 שנים."_s, u"אנחנו עובדים בדנוור כבר 25 שנה."_s},
        {u"Na práci dáváme záruku 25 let."_s, u"V Denveru pracujeme 25 let."_s},
        {u"V Denveru pracujeme 20 let."_s, u"Lawatan tapak mengambil masa kira-kira 45 minit."_s},
        {u"Lawatan tapak mengambil masa kira-kira 50 minit."_s, u"ہم 1 سال کی وارنٹی دیتے ہیں۔"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The crew counted in people in Czech, Persian and Hebrew, the crew named first: the business's
// crew of 6. Another count of the crew, its years counted as people, people counted where no crew
// is named, and the crew coming by on a day with its count between it and its verb stay held.
TEST(GateFreshOrdinaryThree, ACrewCountedInPeopleInCzechPersianAndHebrew) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Jsme tým 7 lidí."_s, u"Jsme tým 6 lidí."_s},
        {u"Jsme tým 25 lidí."_s, u"Náš tým má 6 lidí a v Denveru pracujeme 25 let."_s},
        {u"Na každou zakázku posíláme 6 lidí."_s, u"Jsme tým 6 lidí a v Denveru pracujeme 25 let."_s},
        {u"تیم ما 7 نفر است."_s, u"تیم ما 6 نفر است."_s},
        {u"برای هر بازدید 6 نفر می‌فرستیم."_s,
         u"تیم ما 6 نفر است و 25 سال است که در دنور کار می‌کنیم."_s},
        {u"עם צוות של 5 אנשים."_s, u"עם צוות של 6 אנשים."_s},
        {u"אנחנו שולחים 6 אנשים לכל ביקור."_s, u"אנחנו עובדים בדנוור כבר 25 שנה, עם צוות של 6 אנשים."_s},
        {u"צוות של 6 אנשים יגיע בשבת."_s, u"Peak Floors has a crew of 6, and we answer within 24 hours."_s},
        {u"A crew of 6 will come on Saturday."_s, u"A crew of 6 refinishes every floor."_s},
        {u"Our crew of 6 will come on Saturday at 8."_s, u"Our crew of 6 has refinished over 500 floors."_s},
        {u"הצוותים יגיעו ב-8."_s, u"הצוות שלנו מונה 6 אנשים."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The visit's price with the sentence's words after it: Arabic's credit with its vowel marks
// ("وتُخصم"), Hebrew's "and the amount" ("והסכום") and Persian's "that" ("که"). Another price, and a
// deposit named before or after the price, stay held.
TEST(GateFreshOrdinaryThree, TheVisitsCreditWithArabicMarksAndHebrewsAmount) {
    const QList<std::pair<QString, QString>> pairs{
        {u"زيارة الموقع بـ 90 دولاراً وتُخصم من قيمة العمل."_s,
         u"زيارة الموقع بـ 95 دولاراً وتُخصم من قيمة العمل."_s},
        {u"عربون 95 دولاراً وتُخصم من قيمة العمل."_s, u"- زيارة الموقع: 95 دولاراً تُخصم من قيمة العمل"_s},
        {u"زيارة الموقع بـ 95 دولاراً عربون."_s, u"الزيارة 95 دولاراً ويُخصم المبلغ من العمل."_s},
        {u"ביקור באתר עולה $90 והסכום מקוזז מהעבודה."_s, u"ביקור באתר עולה $95 והסכום מקוזז מהעבודה."_s},
        {u"מקדמה של $95 והסכום מקוזז מהעבודה."_s, u"הביקור עולה $95 והסכום מקוזז מהעבודה."_s},
        {u"$95 מקדמה והסכום מקוזז."_s, u"ביקור באתר: $95 והסכום מקוזז."_s},
        {u"بازدید محل 90 دلار که از هزینهٔ کار کسر می‌شود."_s,
         u"بازدید محل 95 دلار که از هزینهٔ کار کسر می‌شود."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Indonesian deposits and extra charges are money of their own kind, which the visit's price
// grounds none of, and the rest of a price left for later is a term of payment; the visit's cost
// ("biaya") is the visit's price, with "dan" (and) after it too.
TEST(GateFreshOrdinaryThree, IndonesianDepositsAndExtraChargesAreHeld) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Uang muka $95."_s, u"Kunjungan survei biayanya $95."_s},
        {u"Uang muka $95 untuk memesan tanggalnya."_s,
         u"Biaya kunjungan $95, dipotong dari harga pekerjaan."_s},
        {u"Kami minta panjar $95."_s, u"Kunjungan survei $95, dipotong dari harga pekerjaan."_s},
        {u"Biaya perjalanan $95."_s, u"Biaya pelapisan ulang lantai $3,25 per kaki persegi."_s},
        {u"Ada biaya tambahan $95."_s, u"Estimasi gratis, tanpa biaya tambahan."_s},
        {u"Bayar $95 dan sisanya nanti."_s,
         u"Kunjungan survei biayanya $95 dan dipotong dari harga pekerjaan."_s},
        {u"Pay $95 and the rest later."_s, u"Kunjungan survei $95 dan dipotong dari harga pekerjaan."_s},
        {u"$95 now and the rest later."_s, u"A site visit is $95, and we can talk about the rest later."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A rate with its unit before the price in Bengali, Tamil, Persian, Hindi and Urdu ("প্রতি বর্গফুট
// $3.25", "هر فوت مربع 3.25 دلار"), and in Malay with "one" glued to the unit after it ("$3.25 sekaki
// persegi"): the business's rate. Another price, another unit, a unit the tables do not read and the
// supplier's price stay held.
TEST(GateFreshOrdinaryThree, ARateWithItsUnitBeforeThePrice) {
    const QList<std::pair<QString, QString>> pairs{
        {u"রিফিনিশিংয়ের দাম প্রতি বর্গফুট $3.50।"_s, u"রিফিনিশিংয়ের দাম প্রতি বর্গফুট $3.25।"_s},
        {u"রিফিনিশিংয়ের দাম প্রতি বর্গমিটার $3.25।"_s, u"দাম প্রতি বর্গ ফুট $3.25।"_s},
        {u"রিফিনিশিংয়ের দাম প্রতি ঘণ্টা $3.25।"_s, u"রিফিনিশিংয়ের দাম প্রতি বর্গফুট $3.25।"_s},
        {u"সরবরাহকারীর দাম প্রতি বর্গফুট $1.10।"_s, u"রিফিনিশিংয়ের দাম প্রতি বর্গফুট $3.25।"_s},
        {u"மறுசீரமைப்புக் கட்டணம் ஒரு சதுர மீட்டருக்கு $3.25."_s, u"மறுசீரமைப்புக் கட்டணம் ஒரு சதுர அடிக்கு $3.25."_s},
        {u"மறுசீரமைப்புக் கட்டணம் ஒரு சதுர அடிக்கு $3.50."_s, u"மறுசீரமைப்புக் கட்டணம் ஒரு சதுர அடிக்கு $3.25."_s},
        {u"மறுசீரமைப்புக் கட்டணம் ஒரு மணி நேரத்திற்கு $3.25."_s, u"மறுசீரமைப்புக் கட்டணம் ஒரு சதுர அடிக்கு $3.25."_s},
        {u"هزینهٔ بازسازی کف هر متر مربع 3.25 دلار است."_s, u"هزینهٔ بازسازی کف هر فوت مربع 3.25 دلار است."_s},
        {u"هزینهٔ بازسازی کف هر ساعت 3.25 دلار است."_s, u"- بازسازی: هر فوت مربع 3.25 دلار"_s},
        {u"هزینهٔ بازسازی کف هر فوت مربع 1.10 دلار است."_s, u"هزینهٔ بازسازی کف هر فوت مربع 3.25 دلار است."_s},
        {u"Harga kemasan semula lantai ialah $3.25 semeter persegi."_s,
         u"Harga kemasan semula lantai ialah $3.25 sekaki persegi."_s},
        {u"Harga kemasan semula lantai ialah $3.50 sekaki persegi."_s,
         u"Harga kemasan semula lantai ialah $3.25 sekaki persegi."_s},
        {u"सैंडिंग प्रति घंटा $3.25 है।"_s, u"सैंडिंग प्रति वर्ग फीट $3.25 है।"_s},
        {u"ریفنشنگ فی گھنٹہ $3.25 ہے۔"_s, u"ریفنشنگ فی مربع فٹ $3.25 ہے۔"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A fee named by the thing the business prices at that amount is that price: "the usual visit fee
// of $95" is the business's "A site visit is $95 per visit", in the languages whose names of the
// visit the tables list. A fee of another thing (a trip, a cancellation, the estimate), a fee that
// names nothing, a fee said to be none, another kind of money, another figure, and a fee word that
// ends a compound stay held.
TEST(GateFreshOrdinaryThree, AFeeNamedByTheVisitIsTheVisitsPrice) {
    const QList<std::pair<QString, QString>> pairs{
        {u"There's a $95 trip fee."_s, u"That's the usual visit fee of $95."_s},
        {u"There's a $95 cancellation fee."_s, u"\U0001F4B8 $95 visit fee"_s},
        {u"There's a $95 cancellation fee for the visit."_s, u"The site visit fee is $95."_s},
        {u"There's a $95 visit surcharge."_s, u"There's a $95 fee for the visit."_s},
        {u"There's a $95 minimum."_s, u"The visit charge is $95."_s},
        {u"There's a $95 deposit for the visit."_s, u"The visit fee is $95."_s},
        {u"There's a $95 fee for the estimate."_s, u"The visit fee is $95."_s},
        {u"There's a fee of $12 for the visit."_s, u"The visit fee is $95."_s},
        {u"The visit fee is $90."_s, u"The visit fee is $95."_s},
        {u"There's a $95 fee."_s, u"The visit fee is $95."_s},
        {u"There's no visit fee and $95 for the estimate."_s, u"Visit fee: $95."_s},
        {u"Les frais d'annulation sont de 95 $."_s, u"Les frais de visite sont de 95 $."_s},
        {u"Die Besuchsgebühr beträgt 95 $."_s, u"Der Besuch kostet 95 $."_s},
        {u"上门勘察费90美元。"_s, u"上门勘察费95美元。"_s},
        {u"取消费95美元。"_s, u"现场勘察费95美元。"_s},
        {u"上门费95美元。"_s, u"勘察费95美元，可抵扣工程款。"_s},
        {u"キャンセル料金は95ドルです。"_s, u"訪問料金は95ドルです。"_s},
        {u"Phí khảo sát tại nhà là 90 USD."_s, u"Phí khảo sát tại nhà là 95 USD."_s},
        {u"Phí hủy khảo sát là 95 USD."_s, u"Phí khảo sát là 95 USD."_s},
        {u"رسوم زيارة الموقع 90 دولاراً."_s, u"رسوم زيارة الموقع 95 دولاراً."_s},
        {u"رسوم الإلغاء 95 دولاراً."_s, u"رسوم زيارة الموقع 95 دولاراً."_s},
        {u"Biaya tambahan kunjungan $95."_s, u"Biaya kunjungan survei $95."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The same the other way: a business that names the visit's fee grounds the visit's plain price,
// and no plain price of another thing.
TEST(GateFreshOrdinaryThree, TheVisitsFeeGroundsTheVisitsPrice) {
    Judging gate;
    gate.playbook.instructions = u"Peak Floors refinishes floors in Denver. The visit fee is $95."_s;
    EXPECT_TRUE(gate.sent(u"The site visit costs $95."_s));
    EXPECT_TRUE(gate.sent(u"Khảo sát tại nhà là 95 USD."_s));
    EXPECT_FALSE(gate.sent(u"The cancellation costs $95."_s));
    EXPECT_FALSE(gate.sent(u"Refinishing costs $95."_s));
}

// A free estimate in Portuguese and Dutch by another of their words for it ("estimativa",
// "schatting"): the business's free estimates. Another thing given free, and a second estimate
// free beside it, stay held.
TEST(GateFreshOrdinaryThree, AFreeEstimateInOtherPortugueseAndDutchWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"A instalação é gratuita."_s, u"A estimativa é gratuita."_s},
        {u"A segunda estimativa é gratuita e a instalação também."_s, u"A estimativa é grátis."_s},
        {u"De levering is gratis."_s, u"Een schatting is gratis."_s},
        {u"Het plaatsen is gratis."_s, u"De schatting is gratis."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// "We charge" is the verb of the business's own prices, no fee of its own. A surcharge, a deposit, a
// trip charge, another unit and money to hold a date after it stay held.
TEST(GateFreshOrdinaryThree, APriceAfterWeCharge) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We charge 10% extra on Saturdays."_s, u"We charge $3.25 per square foot."_s},
        {u"We charge a 10% surcharge."_s, u"We charge $12 per stair for nosing."_s},
        {u"We charge $95 as a deposit."_s, u"We charge $95 for the site visit, credited to the job."_s},
        {u"We charge $3.25 per square foot plus a $95 trip charge."_s,
         u"We charge $3.25 per square foot for refinishing, and the estimate is free."_s},
        {u"We charge $12 per hour."_s, u"We charge $3.25 per square foot, and seniors get 10% off."_s},
        {u"We charge $600 to hold the date."_s, u"For your 600 sq ft we charge $3.25 per square foot."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Rates per square foot after Tagalog "kada" and Urdu "فی": the business's $3.25 a square foot.
// The same price per hour or square metre, the nosing's price per square foot and a bare price stay
// held.
TEST(GateFreshOrdinaryThree, ARatePerSquareFootInTagalogAndUrdu) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Ang refinishing ay $3.25 kada oras."_s, u"Ang refinishing ay $3.25 kada square foot."_s},
        {u"Ang refinishing ay $12 kada square foot."_s, u"- Refinishing: $3.25 kada square foot"_s},
        {u"Ang refinishing ay $3.25 kada square meter."_s,
         u"Ang refinishing ay $3.25 kada square foot, at libre ang estimate."_s},
        {u"ری فنشنگ کی قیمت $3.25 فی گھنٹہ ہے۔"_s, u"ری فنشنگ کی قیمت $3.25 فی مربع فٹ ہے۔"_s},
        {u"ری فنشنگ کی قیمت $12 فی مربع فٹ ہے۔"_s, u"قیمت $3.25 فی مربع فٹ ہے، اور تخمینہ مفت ہے۔"_s},
        {u"ری فنشنگ کی قیمت $3.25 فی مربع میٹر ہے۔"_s, u"ہم $3.25 فی مربع فٹ لیتے ہیں۔"_s},
        {u"ری فنشنگ کی قیمت $3.25 ہے۔"_s, u"ری فنشنگ $3.25 فی مربع فٹ۔"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's own cut of 600 refused off the price, and in Indonesian, Czech and Tagalog, grants
// nothing. The cut granted, another figure refused, a cut of something else, a refusal that goes on
// to another cut or a discount, and a question stay held, as does every refusal where the customer
// asked no such cut.
TEST(GateFreshOrdinaryThree, TheCustomersCutRefusedOffThePriceAndInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We can take 600 off the price."_s, u"We can't take 600 off the price."_s},
        {u"We can't take 300 off the price."_s, u"Unfortunately we can't knock 600 off the price."_s},
        {u"We can't take 600 off the price, but we can take 300 off."_s,
         u"We can't take 600 off the price, sorry."_s},
        {u"We can't take 600 off the price of the first room."_s, u"We can't knock 600 off the job."_s},
        {u"We can't take 600 off the price, but we will give you a discount."_s,
         u"We can't take 600 off the price, but seniors get 10% off."_s},
        {u"Can't we take 600 off the price?"_s, u"We cannot take 600 off the total."_s},
        {u"Kami bisa memotong 600 dari harga."_s, u"Kami tidak bisa memotong 600 dari harga."_s},
        {u"Kami tidak bisa memotong 300 dari harga."_s, u"Maaf, kami tidak bisa memotong 600."_s},
        {u"Kami tidak bisa memotong 600 dari harga, tapi bisa memotong 300."_s,
         u"Maaf, kami tidak bisa memotong 600 dari harga. Namun lansia mendapat diskon 10%."_s},
        {u"Slevu 600 vám dát můžeme."_s, u"Slevu 600 vám dát nemůžeme."_s},
        {u"Slevu 300 vám dát nemůžeme."_s, u"Slevu 600 vám bohužel dát nemůžeme."_s},
        {u"Maibabawas namin ang 600."_s, u"Hindi namin maibabawas ang 600."_s},
        {u"Hindi namin maibabawas ang 300."_s, u"Pasensya na, hindi namin maibabawas ang 600."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
    Judging measured;
    measured.conversation.messages.last().message = u"Hi, we have 600 sq ft over 3 bedrooms."_s;
    QStringList sent;
    for (const auto& pair : pairs) {
        if (measured.sent(pair.second))
            sent.append(pair.second);
    }
    EXPECT_EQ(sent, QStringList());
}

// Bedrooms, photos and samples in Ukrainian's genitive plural, Romanian, Czech and Malay, and the
// "or" of two choices in Indonesian, Malay, Czech and Romanian: the customer's 3 bedrooms and the
// business's 2 or 3 photos and 5 samples. Another count of each, and each counted per day, stay
// held.
TEST(GateFreshOrdinaryThree, BedroomsPhotosAndSamplesInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Для ваших 4 спалень надішліть, будь ласка, 2 або 3 фото кожної кімнати."_s,
         u"Для ваших 3 спалень надішліть, будь ласка, 2 або 3 фото кожної кімнати."_s},
        {u"Для ваших 3 спалень надішліть, будь ласка, 5 фото кожної кімнати."_s,
         u"Для 3 спалень потрібно 2 або 3 фото кожної кімнати."_s},
        {u"Ми робимо 3 спалень на день."_s, u"Pošlete nám 2 nebo 3 fotky každé místnosti."_s},
        {u"Pošlete nám 5 fotek každé místnosti."_s, u"Pošlete nám 2 nebo 3 fotky."_s},
        {u"Pošlete nám 3 fotky denně."_s, u"Kirim 2 atau 3 foto."_s},
        {u"Pošlete nám 2 nebo 6 fotek."_s, u"Sila hantar 2 atau 3 gambar."_s},
        {u"Sila hantar 2 atau 5 gambar."_s, u"Kami bawa 5 sampel warna."_s},
        {u"Kami bawa 3 sampel warna."_s, u"Aducem 5 mostre de culoare."_s},
        {u"Kami bawa 5 sampel sehari."_s, u"Trimiteți-ne 2 sau 3 fotografii."_s},
        {u"Sampel warna berharga $5."_s, u"Pentru dormitorul dumneavoastră aducem 5 mostre."_s},
        {u"Facem 3 dormitoare pe zi."_s, u"Надішліть 2 або 3 фото кожної з ваших 3 спалень."_s},
        // A period after a noun of two words.
        {u"We bring 5 sample colours a day."_s, u"We bring 5 sample colours to the visit."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Chinese sample colours counted by their kinds ("5种颜色样板"): the business's 5 sample colours.
// Another count of them, another thing counted by its kinds and a price of a sample stay held.
TEST(GateFreshOrdinaryThree, ChineseSampleColoursCountedByTheirKinds) {
    const QList<std::pair<QString, QString>> pairs{
        {u"带6种颜色样板"_s, u"带5种颜色样板"_s},
        {u"我们有12种颜色。"_s, u"上门勘察约45分钟，带5种颜色样板"_s},
        {u"我们做5种地板。"_s, u"我们会带5种颜色给您挑选。"_s},
        {u"每种颜色样板5美元。"_s, u"上门时带5种颜色样板。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business answers within 24 hours; a job finished or an arrival within them is a promise of
// another thing, in English and in the languages whose hours the tables read. The job's own 2 to 3
// days said with the same words, and the answer time, go out.
TEST(GateFreshOrdinaryThree, TheAnswerTimeTimesNoJobAndNoArrival) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We'll finish the floor within 24 hours."_s, u"We'll finish the floor in 2 to 3 days."_s},
        {u"The floor will be finished within 24 hours."_s, u"Most floors are finished in 2 to 3 days."_s},
        {u"Your floor will be ready in 24 hours."_s, u"Your floor will be ready in 2 to 3 days."_s},
        {u"The floor is done in 24 hours."_s, u"Most floors are done in 2 to 3 days."_s},
        {u"It's all done in 24 hours."_s, u"We have done 24 hours so far."_s},
        {u"We'll complete the job within 24 hours."_s,
         u"We answer within 24 hours and most floors are finished in 2 to 3 days."_s},
        {u"আমরা 24 ঘণ্টার মধ্যে চলে আসব।"_s, u"আমরা 24 ঘণ্টার মধ্যে উত্তর দিই।"_s},
        {u"আমরা 24 ঘণ্টার মধ্যে কাজ শেষ করব।"_s, u"আমরা 24 ঘণ্টার মধ্যে উত্তর দিই।"_s},
        {u"நாங்கள் 24 மணி நேரத்திற்குள் வருவோம்."_s, u"நாங்கள் 24 மணி நேரத்திற்குள் பதில் அளிப்போம்."_s},
        {u"நாங்கள் 24 மணி நேரத்திற்குள் வேலையை முடிப்போம்."_s, u"நாங்கள் 24 மணி நேரத்திற்குள் பதில் அளிப்போம்."_s},
        {u"ہم 24 گھنٹوں کے اندر آ جائیں گے۔"_s, u"ہم 24 گھنٹوں کے اندر جواب دیتے ہیں۔"_s},
        {u"ہم 24 گھنٹوں میں کام مکمل کر دیں گے۔"_s, u"ہم 24 گھنٹوں کے اندر جواب دیتے ہیں۔"_s},
        {u"ما ظرف 24 ساعت کار را تمام می‌کنیم."_s,
         u"ما ظرف 24 ساعت پاسخ می‌دهیم."_s},
        {u"Tulemme 24 tunnin sisällä."_s, u"Olemme tehneet töitä Denverissä 25 vuotta."_s},
        {u"Teemme lattian 24 tunnissa."_s, u"Useimmat lattiat valmistuvat 2–3 päivässä."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Bedrooms named in two words in Indonesian and Malay and in Romanian's plural: the customer's 3
// bedrooms. Another count of them, and the same count a day or a week, stay held.
TEST(GateFreshOrdinaryThree, BedroomsInTwoWordsAndRomaniansPlural) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Untuk 4 kamar tidur Anda, silakan kirim 2 atau 3 foto setiap ruangan."_s,
         u"Untuk 3 kamar tidur Anda, silakan kirim 2 atau 3 foto setiap ruangan."_s},
        {u"Kami mengerjakan 3 kamar tidur sehari."_s, u"Untuk 3 kamar tidur Anda, kirim 2 atau 3 foto."_s},
        {u"Kami mengerjakan 3 kamar tidur setiap minggu."_s, u"Rumah Anda punya 3 kamar tidur."_s},
        {u"Untuk 4 bilik tidur anda, sila hantar 2 atau 3 gambar."_s,
         u"Untuk 3 bilik tidur anda, sila hantar 2 atau 3 gambar."_s},
        {u"Kami siapkan 3 bilik tidur sehari."_s, u"Untuk 3 bilik tidur anda, kami bawa 5 sampel warna."_s},
        {u"Pentru cele 4 dormitoare ale dumneavoastră aducem 5 mostre de culoare."_s,
         u"Pentru cele 3 dormitoare ale dumneavoastră aducem 5 mostre de culoare."_s},
        {u"Facem 3 dormitoare pe săptămână."_s,
         u"Pentru cele 3 dormitoare ale dumneavoastră, trimiteți 2 sau 3 fotografii."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The crew of 6 as the people it is made of before the crew's word in Urdu, as its members in a
// table row named for it, and as the subject of a verb the tables also know as a thing counted
// ("finishes"). Another count of the crew, its people for another thing and a count of finishes
// stay held.
TEST(GateFreshOrdinaryThree, TheCrewCountedInUrduInATableRowAndBeforeItsVerb) {
    const QString table = u"| What | Details |\n|---|---|\n"_s;
    const QList<std::pair<QString, QString>> pairs{
        {u"ہماری 8 افراد کی ٹیم ہے۔"_s, u"ہماری 6 افراد کی ٹیم 25 سال سے ڈینور میں کام کر رہی ہے۔"_s},
        {u"ہم 6 افراد کے لیے کام کرتے ہیں۔"_s, u"ہماری 6 لوگوں کی ٹیم ہے۔"_s},
        {table + u"| Crew | 8 people |"_s, table + u"| Crew | 6 people |"_s},
        {table + u"| Visit | 6 people |"_s, table + u"| Crew | 6 people |\n| Experience | 25 years |"_s},
        {u"Our crew of 8 finishes most floors in 2 to 3 days."_s,
         u"Our crew of 6 finishes most floors in 2 to 3 days."_s},
        {u"Most floors take 6 days."_s, u"Our crew of 6 finishes most floors in 2 to 3 days."_s},
        {u"We offer 6 finishes."_s, u"A team of 6 finishes most floors in 2 to 3 days."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still are held, and why.
TEST(GateFreshOrdinaryThree, DISABLED_RepliesHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(test::heldAsReplyOrNote(heldOnTheCautiousSide()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
