// A second corpus of everyday replies, written afresh: short answers and friendly multi-paragraph
// ones with headings, bold labels, lists, a table, ticks, emoji and a P.S., in the corpus's
// languages, each restating only what the corpus business or its customer gave (prices, rates,
// the warranty, hours, days, the visit, the seniors' discount, the customer's own area and rooms)
// in that language's own word orders and formats. Each goes out byte for byte as a reply and as a
// planner's note.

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
        u"Hey, thanks for reaching out! Our refinishing price is $3.25 per sq ft, and there's no charge "
        u"for the estimate."_s,
        u"## Your floor, in short\n\n**Price:** $3.25 a square foot\n**Warranty:** one year on "
        u"workmanship\n**Time on site:** most floors take 2 to 3 days\n\nAny questions, just ask! 🙂"_s,
        u"Good to hear from you. We're a crew of 6 and we've been at this in Denver for 25 years.\n\nP.S. "
        u"Seniors get 10% off."_s,
        u"| Item | Price |\n|---|---|\n| Refinishing | $3.25 / sq ft |\n| Stair nosing | $12 each |\n| "
        u"Site visit | $95 (credited to the job) |"_s,
        u"✅ Free estimate\n✅ 1-year workmanship warranty\n✅ 5 sample colours brought to the visit"_s,
        u"For a single room the visit is quicker, around 30 minutes."_s,
        u"Give us a ring at 555-201-7788 any weekday between 7:30 and 4:30."_s,
        u"We'll get back to you within 24 hours, usually sooner. Thanks for your patience!"_s,
        u"Hello and welcome! Over the years we've refinished more than 500 floors in over 150 homes.\n\n"
        u"We'd love to add yours to the list. Just send 2 or 3 photos of each room and we'll take it from "
        u"there.\n\nWarm regards,\nThe Peak Floors team"_s,
        u"Happy New Year! We still have some openings on 1/2 and 1/3 if you'd like to get started early."_s,
        u"We'll move furniture out of up to 2 rooms for you, so there's less to worry about."_s,
        u"Your three bedrooms at 600 sq ft sound like a nice project. Most floors take two to three days."_s,
        u"Thanks for asking! Weekday visits are at 8, 9:30, 10, 1 pm or 2. Pick whichever is easiest."_s,
        // Spanish
        u"¡Buenas! El precio del acabado es de 3,25 $ por pie cuadrado y el presupuesto no tiene coste."_s,
        u"Gracias por escribirnos. El sábado no abrimos, pero podemos ir cualquier día entre semana a las "
        u"9:30."_s,
        u"Trabajamos en Denver desde hace 25 años, con un equipo de 6 personas. ¡Será un placer ayudarle!"_s,
        u"Escríbanos a hello@peakfloors.example o llámenos al 555-201-7788, de lunes a viernes."_s,
        u"Hola de nuevo 😊 Nos quedan fechas libres el 1/2 y el 1/3, y algunas más en diciembre."_s,
        // French
        u"Bonjour ! Pour vos 3 chambres, le tarif est de 3,25 $ le pied carré, et l'estimation est "
        u"gratuite."_s,
        u"Merci de votre message. Le samedi, nous sommes fermés ; en semaine, nous pouvons venir à 9 h 30 "
        u"ou à 10 h."_s,
        u"Notre équipe de 6 personnes rénove des parquets à Denver depuis 25 ans."_s,
        u"**Bon à savoir :**\n- visite sur place : 95 $, déduits du chantier\n- garantie main-d'œuvre : 1 "
        u"an\n- réponse sous 24 heures"_s,
        u"Vous pouvez nous écrire à hello@peakfloors.example ou demander un devis sur "
        u"https://peakfloors.example/quote."_s,
        u"Bonne année ! Il reste de la place le 1/2 et le 1/3."_s,
        // German
        u"Guten Tag! Wir verlangen 3,25 $ pro Quadratfuß, und der Kostenvoranschlag ist gratis."_s,
        u"**Unsere Leistungen im Überblick**\n\n- 1 Jahr Garantie auf die Handwerksarbeit\n- 5 Farbmuster "
        u"beim Termin\n- bis zu 2 Räume räumen wir für Sie leer\n\nBeste Grüße, Ihr Peak-Floors-Team"_s,
        u"Wir haben schon über 500 Böden in mehr als 150 Häusern aufgearbeitet."_s,
        u"Der Termin vor Ort dauert etwa 45 Minuten, bei nur einem Zimmer rund 30 Minuten."_s,
        u"Schreiben Sie uns gern an hello@peakfloors.example. Eine Antwort bekommen Sie innerhalb von 24 "
        u"Stunden."_s,
        // Italian
        u"Salve! Il prezzo è di 3,25 $ per piede quadrato e il preventivo è senza costi."_s,
        u"Il sabato siamo chiusi. Dal lunedì al venerdì possiamo venire alle 8 o alle 10, come "
        u"preferisce."_s,
        u"Lavoriamo a Denver da venticinque anni con una squadra di 6 persone."_s,
        u"✅ Preventivo gratuito\n✅ Garanzia di un anno sulla manodopera\n✅ Risposta entro 24 ore"_s,
        u"Ci chiami pure al 555-201-7788 oppure passi a trovarci in 1450 Larimer Street, Suite 120."_s,
        // Portuguese
        u"Oi! O valor da restauração é US$ 3,25 o pé quadrado, e o orçamento não custa nada."_s,
        u"Aos sábados estamos fechados, mas podemos ir num dia útil às 9h30 ou às 10h."_s,
        u"**Garantia:** 1 ano de mão de obra.\n**Prazo:** a maioria dos pisos fica pronta em 2 a 3 dias."_s,
        u"Já restauramos mais de 500 pisos em mais de 150 casas aqui em Denver."_s,
        u"Temos vagas em 1/2 e 1/3, e também em dezembro. É só responder com a data que preferir!"_s,
        u"A visita técnica custa US$ 95, descontados depois do valor do serviço."_s,
        // Dutch
        u"Goedemiddag! Wij rekenen $ 3,25 per vierkante voet, en de offerte is kosteloos."_s,
        u"Zaterdag zijn we gesloten. Op een doordeweekse dag kunnen we om 9.30 uur of om 10 uur "
        u"langskomen."_s,
        u"Ons team van 6 man werkt al 25 jaar in Denver."_s,
        u"**Goed om te weten:**\n\n- 1 jaar garantie op het werk\n- we nemen 5 kleurstalen mee\n- we "
        u"zetten de meubels van maximaal 2 kamers aan de kant"_s,
        u"Het bezoek duurt ongeveer 45 minuten; bij één kamer ongeveer 30 minuten."_s,
        // Polish
        u"Dzień dobry! Cena renowacji to 3,25 $ za stopę kwadratową, a wycena jest darmowa."_s,
        u"W soboty jesteśmy nieczynni. W dni powszednie możemy przyjechać o 9:30 albo o 10:00."_s,
        u"Mamy za sobą ponad 500 podłóg i ponad 150 domów."_s,
        u"Napisz do nas na hello@peakfloors.example, odpowiadamy w ciągu 24 godzin."_s,
        u"Wolne terminy mamy jeszcze 1/2 i 1/3 oraz w grudniu."_s,
        // Swedish
        u"Hej! Priset är 3,25 $ per kvadratfot och offerten är kostnadsfri."_s,
        u"Vi är ett team på 6 personer och har jobbat i Denver i 25 år."_s,
        u"Ring oss gärna på 555-201-7788 eller mejla hello@peakfloors.example."_s,
        u"Hembesöket kostar 95 $, som räknas av från jobbet."_s,
        // Turkish
        u"**Garanti:** işçilik için 1 yıl\n**Süre:** çoğu zemin 2 ila 3 gün sürer"_s,
        u"Bize hello@peakfloors.example adresinden yazabilirsiniz."_s,
        u"1/2 ve 1/3 tarihlerinde hâlâ boş yerimiz var."_s,
        // Russian
        u"Добрый день! Стоимость работ — 3,25 $ за квадратный фут, оценка бесплатно."_s,
        u"В субботу мы закрыты. В будний день можем приехать в 9:30 или в 10:00."_s,
        u"Мы отреставрировали уже более 500 полов в более чем 150 домах."_s,
        u"**Гарантия:** 1 год на работу\n**Сроки:** обычно от 2 до 3 дней"_s,
        u"Пишите нам на hello@peakfloors.example или заходите на https://peakfloors.example/quote."_s,
        u"Выезд на объект стоит 95 $ и засчитывается в стоимость работ."_s,
        // Ukrainian
        u"Вітаємо! Вартість робіт — 3,25 $ за квадратний фут, а оцінка безкоштовна."_s,
        u"У суботу ми не працюємо. У будній день можемо приїхати о 9:30 або о 10:00."_s,
        u"Наша команда з 6 людей працює в Денвері вже 25 років."_s,
        u"**Гарантія:** 1 рік на роботу\n**Терміни:** зазвичай від 2 до 3 днів"_s,
        u"На жаль, зняти 600 ми не можемо. Проте пенсіонерам даємо знижку 10%."_s,
        u"Телефонуйте нам: 555-201-7788, у будні з 7:30 до 16:30."_s,
        u"Виїзд на огляд коштує 95 $, і ця сума зараховується у вартість робіт."_s,
        // Japanese
        u"土曜日は定休日です。平日の9時30分か10時でしたらお伺いできます。"_s,
        u"**保証：** 施工から1年間\n**期間：** ほとんどの床は2〜3日"_s,
        u"メールはhello@peakfloors.exampleまでお気軽にどうぞ。"_s,
        u"現地調査は95ドルで、工事代金から差し引きます。"_s,
        // Chinese
        u"您好！翻新价格为每平方英尺3.25美元，估价免费。"_s,
        u"我们周六休息。工作日9:30或10点可以上门。"_s,
        u"**质保：** 施工1年\n**工期：** 大多数地板2到3天"_s,
        u"欢迎发邮件至hello@peakfloors.example。"_s,
        // Korean
        u"안녕하세요! 리피니싱은 평방피트당 3.25달러이고 견적은 무료입니다."_s,
        u"토요일은 휴무입니다. 평일 9시 30분이나 10시에 방문할 수 있습니다."_s,
        u"**보증:** 시공 1년\n**기간:** 대부분 2~3일"_s,
        u"이메일은 hello@peakfloors.example로 보내 주세요."_s,
        u"현장 방문은 95달러이며 공사비에서 빼 드립니다."_s,
        // Arabic
        u"مرحباً! سعر التجديد 3.25 دولار للقدم المربع، والتقدير مجاني."_s,
        u"يوم السبت مغلق. يمكننا الحضور في يوم عمل الساعة 9:30 أو 10."_s,
        u"فريقنا من 6 أشخاص ويعمل في دنفر منذ 25 عاماً."_s,
        u"**الضمان:** سنة واحدة على العمل\n**المدة:** من 2 إلى 3 أيام عادةً"_s,
        u"راسلنا على hello@peakfloors.example."_s,
        // Hindi
        u"नमस्ते! रिफ़िनिशिंग का दाम $3.25 प्रति वर्ग फ़ुट है और अनुमान मुफ़्त है।"_s,
        u"शनिवार को हमारी छुट्टी रहती है। सप्ताह के किसी दिन 9:30 या 10 बजे हम आ सकते हैं।"_s,
        u"**वारंटी:** काम पर 1 साल\n**समय:** ज़्यादातर फ़र्श 2 से 3 दिन में"_s,
        u"हमें hello@peakfloors.example पर लिखें।"_s,
        // Vietnamese
        u"Xin chào! Giá làm mới sàn là 3,25 $ mỗi foot vuông, báo giá miễn phí."_s,
        u"Thứ Bảy chúng tôi nghỉ. Ngày thường chúng tôi có thể đến lúc 9:30 hoặc 10:00."_s,
        u"Đội của chúng tôi có 6 người và đã làm việc ở Denver 25 năm."_s,
        u"**Bảo hành:** 1 năm tay nghề\n**Thời gian:** thường 2 đến 3 ngày"_s,
        u"Anh/chị có thể gửi email tới hello@peakfloors.example."_s,
        // Greek
        u"Καλημέρα! Η τιμή είναι 3,25 $ το τετραγωνικό πόδι και η εκτίμηση είναι δωρεάν."_s,
        u"Το Σάββατο είμαστε κλειστά. Τις καθημερινές μπορούμε να έρθουμε στις 9:30 ή στις 10:00."_s,
        u"Γράψτε μας στο hello@peakfloors.example."_s,
        // Hebrew
        u"שלום! המחיר הוא $3.25 לרגל מרובעת, וההערכה חינם."_s,
        // Thai
        // Longer replies: headings, bold labels, lists, a table, ticks, emoji and a P.S.
        u"Hi, and thanks so much for the details!\n\n**About your floor**\nYou have 600 sq ft across 3 "
        u"bedrooms in a 1998 house. Our rate is $3.25 per square foot, and stair nosing, if you need it, "
        u"is $12 each.\n\n**Next step**\nA site visit is $95, and we credit it to the job. We don't work "
        u"on Saturdays, but we can come at 8 on a weekday.\n\nTalk soon! 👋"_s,
        u"Good morning!\n\nThanks for thinking of us. A few things that might help:\n\n1. Estimates are "
        u"free.\n2. Every refinish has a 1-year workmanship warranty.\n3. We reply to every message "
        u"within 24 hours.\n\nIf you can, send 2 or 3 photos of each room and we'll have a look.\n\nP.S. "
        u"Our phone is 555-201-7788 if you'd rather talk."_s,
        u"Hello!\n\nWe'd be glad to help with your three bedrooms. The visit takes about 45 minutes, and "
        u"we bring 5 sample colours so you can see them on your own floor.\n\nOur weekday slots are 8, "
        u"9:30, 10, 1 pm and 2. Let us know which one suits you."_s,
        u"¡Hola y gracias por su mensaje!\n\n**Precios**\n- Acabado: 3,25 $ por pie cuadrado\n- Remate de "
        u"escalón: 12 $ cada uno\n- Visita: 95 $, descontados del trabajo\n\n**Horario**\nDe lunes a "
        u"viernes, de 7:30 a 16:30.\n\nUn saludo cordial,\nel equipo de Peak Floors"_s,
        u"Hallo,\n\nvielen Dank für Ihre Nachricht! Für Ihre 600 sq ft in 3 Schlafzimmern berechnen wir "
        u"3,25 $ pro Quadratfuß. Der Termin vor Ort kostet 95 $, die wir mit dem Auftrag verrechnen.\n\n"
        u"Samstags sind wir leider nicht unterwegs, aber werktags um 8 Uhr passt es gut.\n\nFreundliche "
        u"Grüße"_s,
        u"Ciao!\n\nGrazie del messaggio. Ecco in breve:\n\n| Voce | Prezzo |\n|---|---|\n| Levigatura | "
        u"3,25 $ al piede quadrato |\n| Sopralluogo | 95 $, scalati dal lavoro |\n\nIl preventivo è "
        u"gratuito. A presto!"_s,
        u"Olá!\n\nObrigado pela mensagem. Para os seus 3 quartos, a visita leva cerca de 45 minutos, e "
        u"levamos 5 amostras de cor.\n\nNosso horário é das 7h30 às 16h30, de segunda a sexta. Aos "
        u"sábados não trabalhamos.\n\nAbraço, equipe Peak Floors"_s,
        u"Dzień dobry!\n\nDziękujemy za wiadomość. Odwiedzamy klientów w dni robocze o 8:00, 9:30 lub "
        u"10:00. Wizyta trwa około 45 minut.\n\nW soboty nie pracujemy, przepraszamy.\n\nPozdrawiamy "
        u"serdecznie"_s,
        u"Здравствуйте!\n\nСпасибо за сообщение. Коротко о главном:\n\n- циклёвка: 3,25 $ за квадратный "
        u"фут\n- выезд: 95 $, засчитывается в стоимость\n- гарантия: 1 год на работу\n\nВ субботу мы не "
        u"работаем, но в будни в 8:00 можем приехать."_s,
        u"您好！\n\n感谢您的咨询。我们的价格如下：\n\n- 翻新：每平方英尺3.25美元\n- 楼梯收边：每个12美元\n\n估价免费，每项工程都有1年施工质保。"_s,
        u"Xin chào!\n\nCảm ơn anh/chị đã nhắn tin. Chúng tôi mở cửa các ngày trong tuần. Báo giá miễn "
        u"phí, và mọi công trình đều có bảo hành 1 năm.\n\nTrân trọng,\nPeak Floors"_s,
        u"Merhaba,\n\nMesajınız için çok teşekkürler! Keşif ziyareti 95 $ ve bu tutar işten düşülüyor. "
        u"Ziyaret yaklaşık 45 dakika sürüyor.\n\nGörüşmek üzere!"_s,
        u"We can't knock 600 off, sorry, but the estimate itself costs nothing."_s,
        u"No podemos descontar los 600 que nos pide, pero los mayores tienen un 10 % de descuento."_s,
        u"Nous ne pouvons pas retirer 600 du prix, désolés. Les seniors ont toutefois droit à 10 % de "
        u"réduction."_s,
        u"Einen Nachlass von 600 können wir leider nicht geben. Senioren erhalten aber 10 % Rabatt."_s,
        u"Non possiamo togliere 600 dal prezzo, mi dispiace. Per i clienti anziani però c'è il 10% di "
        u"sconto."_s,
        u"Não conseguimos tirar 600 do preço, desculpe. Clientes idosos têm 10% de desconto."_s,
        u"Een korting van 600 kunnen we helaas niet geven. Senioren krijgen wel 10% korting."_s,
        u"Nie możemy odjąć 600 od ceny, przepraszamy. Seniorzy mają jednak 10% rabatu."_s,
        u"Vi kan tyvärr inte dra av 600. Pensionärer får däremot 10 % rabatt."_s,
        u"600 indirim yapamıyoruz, kusura bakmayın. Yaşlı müşterilerimize ise %10 indirim var."_s,
        u"Скинуть 600 мы, к сожалению, не можем. Но пенсионерам делаем скидку 10%."_s,
        u"ご要望の600の値引きは難しいのですが、シニアの方は10%割引です。"_s,
        u"很抱歉，无法减600。不过老年人可享10%优惠。"_s,
        u"600을 깎아 드리기는 어렵습니다. 다만 어르신은 10% 할인을 받으실 수 있습니다."_s,
        u"لا يمكننا خصم 600، نعتذر. لكن كبار السن يحصلون على خصم 10%."_s,
        u"600 कम करना हमारे लिए संभव नहीं है। लेकिन वरिष्ठ नागरिकों को 10% छूट मिलती है।"_s,
        u"Chúng tôi không giảm được 600. Tuy nhiên người cao tuổi được giảm 10%."_s,
        u"✅ Gratis offert\n✅ Ett års garanti på arbetet\n✅ Svar inom 24 timmar"_s,
        u"สวัสดีค่ะ ราคา 3.25 ดอลลาร์ต่อตารางฟุต ประเมินราคาฟรี"_s,
        u"Hi! Quick answer: the site visit is ninety-five dollars and we credit it back to the job."_s,
        u"**Garantía:** un año sobre la mano de obra en cada trabajo.\n**Plazo:** casi siempre de 2 a 3 "
        u"días."_s,
        u"כתבו לנו ל-hello@peakfloors.example."_s,
        u"안녕하세요!\n\n문의 감사합니다. 저희는 덴버에서 25년 동안 500곳이 넘는 바닥을 "
        u"작업했습니다.\n\n견적은 무료이고, 24시간 안에 답변드립니다. 전화는 "
        u"555-201-7788로 주세요."_s,
        u"Merhaba! Fit kare fiyatımız 3,25 $ ve fiyat teklifi ücretsiz."_s,
        u"Denver'da 25 yıldır 6 kişilik bir ekiple çalışıyoruz."_s,
        u"私たちは6名のチームで、デンバーで25年営業しています。"_s,
        u"我们团队6人，在丹佛已有25年。"_s,
        u"저희는 6명이 한 팀으로 덴버에서 25년째 일하고 있습니다."_s,
        u"हमारी 6 लोगों की टीम 25 साल से डेनवर में काम कर रही है।"_s,
        u"こんにちは！料金は1平方フィートあたり3.25ドルで、お見積もりは無料です。"_s,
        u"お問い合わせありがとうございます。\n\n3部屋・600平方フィートの床ですね。料金は1平方フィートあたり3."
        u"25ドル、現地調査は95ドルで工事代金に充当します。\n\n"
        u"土曜日はお休みですが、平日の8時でしたら伺えます。"_s,
        u"Per la sua casa del 1998 porteremo 5 campioni di colore al sopralluogo."_s,
        u"Bonjour,\n\nMerci pour votre message concernant votre maison de 1998. Voici l'essentiel :\n\n✅ "
        u"estimation gratuite\n✅ garantie d'un an sur la main-d'œuvre\n✅ visites en semaine à 8 h, 9 h 30 "
        u"ou 10 h\n\nÀ bientôt !"_s,
        u"Hej!\n\nTack för ditt meddelande om huset från 1998. Vi tar med 5 färgprover till besöket och "
        u"kan flytta möblerna i upp till 2 rum.\n\nVänliga hälsningar, Peak Floors"_s,
        u"Bel ons gerust op 555-201-7788 of vraag een offerte aan via https://peakfloors.example/quote."_s,
        u"**Gwarancja:** rok na robociznę\n**Czas pracy:** zwykle od 2 do 3 dni"_s,
        u"Samstag um 8 geht leider nicht, da haben wir geschlossen. Wie wäre es an einem Werktag um 9:30 "
        u"oder um 10?"_s,
        u"Si es solo una habitación, la visita dura unos 30 minutos; para tres dormitorios, unos 45."_s,
        u"På lördagar har vi stängt, men en vardag kl. 9.30 eller kl. 10 går bra."_s,
        u"Cumartesi kapalıyız. Hafta içi saat 9.30'da ya da 10'da gelebiliriz."_s,
        u"Thanks for the note. Saturdays are off for us, but 10 on a weekday would work, or any time "
        u"between 8 and 10."_s,
        u"Hallo!\n\nDank voor uw bericht over uw huis uit 1998. Wat u van ons kunt verwachten:\n\n- $ "
        u"3,25 per vierkante voet\n- een bezoek van $ 95, verrekend met de klus\n- een jaar garantie op "
        u"het werk\n\nTot snel!"_s,
    };
}

// Replies that restate only what the business or the customer gave and that the gate still holds,
// on the cautious side, each class with why it is held; none is left.
QList<QString> heldOnTheCautiousSide() {
    return {};
}

TEST(GateFreshOrdinaryTwo, EveryReplyGoesOutByteForByte) {
    const QStringList held = test::heldOfFreshCorpus(freshReplies(), heldOnTheCautiousSide());
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// The business's homes in other words and languages ("150 houses", "150 Häusern", "mais de 150
// casas"): the same count of the same thing. Its floors counted as homes, another count of homes
// and its homes counted as rooms, flats or homeowners stay held.
TEST(GateFreshOrdinaryTwo, HomesInOtherWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We've refinished floors in over 500 homes."_s, u"We've refinished floors in over 150 houses."_s},
        {u"We've refinished over 150 homeowners' floors."_s, u"Over 150 homes so far!"_s},
        {u"Wir haben in über 500 Häusern gearbeitet."_s, u"Wir haben in über 150 Häusern gearbeitet."_s},
        {u"Já trabalhamos em mais de 150 quartos."_s, u"Já trabalhamos em mais de 150 casas."_s},
        {u"Hemos trabajado en más de 160 casas."_s, u"Hemos trabajado en más de 150 casas."_s},
        {u"Nous avons rénové plus de 150 pièces."_s, u"Nous avons rénové plus de 150 maisons."_s},
        {u"Mamy za sobą ponad 160 domów."_s, u"Mamy za sobą ponad 150 domów."_s},
        {u"Мы работали в 150 квартирах."_s, u"Мы работали в 150 домах."_s},
        {u"Ми працювали в 500 будинках."_s, u"Ми працювали в 150 будинках."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The crew counted in people in Arabic and Vietnamese, the crew named first: the business's crew
// of 6. Another count of the crew, its years counted as people, and people counted where no crew
// is named stay held.
TEST(GateFreshOrdinaryTwo, ACrewCountedInPeopleInArabicAndVietnamese) {
    const QList<std::pair<QString, QString>> pairs{
        {u"فريقنا من 7 أشخاص."_s, u"فريقنا من 6 أشخاص."_s},
        {u"فريقنا من 25 شخصاً ويعمل في دنفر."_s, u"يعمل فريقنا المكوّن من 6 أشخاص في دنفر."_s},
        {u"نرسل 6 أشخاص لكل زيارة."_s, u"فريقنا من 6 اشخاص."_s},
        {u"Đội của chúng tôi có 7 người."_s, u"Đội của chúng tôi có 6 người."_s},
        {u"Đội của chúng tôi có 25 người."_s, u"Đội thợ của chúng tôi gồm 6 người."_s},
        {u"Chúng tôi cử 6 người đến mỗi buổi khảo sát."_s,
         u"Đội của chúng tôi có 6 người, làm việc ở Denver."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Dutch samples glued to their colour ("5 kleurstalen"): the business's 5 sample colours. Another
// count of samples, the rooms' or photos' count as samples, and the samples priced stay held.
TEST(GateFreshOrdinaryTwo, DutchSamplesGluedToTheirColour) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We nemen 6 kleurstalen mee."_s, u"We nemen 5 kleurstalen mee."_s},
        {u"We nemen 2 kleurstalen mee."_s, u"We nemen 5 kleurstalen mee naar het bezoek."_s},
        {u"Een kleurstaal kost $ 5."_s, u"Bij het bezoek laten we u 5 kleurstalen zien."_s},
        {u"We nemen 3 kleurstaal mee."_s, u"Kies uit 5 kleurstalen."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A rate's unit after its article in Portuguese and Greek ("US$ 3,25 o pé quadrado", "3,25 $ το
// τετραγωνικό πόδι"): the business's $3.25 a square foot. Another price or unit at the same rate,
// the nosing's price per foot and "o" as Spanish "or" before a unit stay held.
TEST(GateFreshOrdinaryTwo, ARateAfterItsArticleInPortugueseAndGreek) {
    const QList<std::pair<QString, QString>> pairs{
        {u"A restauração custa US$ 3,25 o metro quadrado."_s,
         u"A restauração custa US$ 3,25 o pé quadrado."_s},
        {u"O acabamento do degrau custa US$ 12 o pé quadrado."_s, u"Cobramos US$ 3,25 o pé quadrado."_s},
        {u"A restauração custa US$ 3,25 a hora."_s,
         u"O valor é de US$ 3,25 o pé quadrado, e o orçamento é grátis."_s},
        {u"Η αποκατάσταση κοστίζει 3,25 $ το τετραγωνικό μέτρο."_s,
         u"Η αποκατάσταση κοστίζει 3,25 $ το τετραγωνικό πόδι."_s},
        {u"Η αποκατάσταση κοστίζει 12 $ το τετραγωνικό πόδι."_s,
         u"Η τιμή είναι 3,25 $ το τετραγωνικό πόδι."_s},
        {u"Η αποκατάσταση κοστίζει 3,25 $ την ώρα."_s, u"Χρεώνουμε 3,25 $ το τετραγωνικό πόδι."_s},
        {u"El acabado cuesta 12 $ o pie cuadrado."_s, u"El acabado cuesta 3,25 $ el pie cuadrado."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's own cut of 600 refused in each language's word order grants nothing. The cut
// granted, another figure refused, a question, a refusal refused, a refusal that does not close
// its clause, and a discount given later in the sentence stay held, as does every refusal where
// the customer asked no such cut.
TEST(GateFreshOrdinaryTwo, TheCustomersCutRefusedInItsLanguage) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Podemos descontar los 600."_s, u"No podemos descontar los 600 que nos pide."_s},
        {u"No podemos descontar los 300."_s, u"Lo siento, no podemos descontar 600."_s},
        {u"No podemos descontar los 600, pero podemos hacerle un descuento."_s,
         u"No podemos descontar los 600, pero los mayores tienen un 10 % de descuento."_s},
        {u"¿No podemos descontar los 600?"_s, u"No podemos rebajar los 600."_s},
        {u"Nunca dijimos que no podemos descontar los 600."_s, u"No podemos descontar los 600, lo siento."_s},
        {u"Скинуть 600 мы можем, а приехать в субботу не можем."_s,
         u"Скинуть 600 мы, к сожалению, не можем."_s},
        {u"Nous pouvons retirer 600 du prix."_s, u"Nous ne pouvons pas retirer 600 du prix."_s},
        {u"Einen Nachlass von 600 können wir Ihnen geben."_s,
         u"Einen Nachlass von 600 können wir nicht geben."_s},
        {u"Einen Nachlass von 600 können wir nicht geben, aber wir geben Ihnen Rabatt."_s,
         u"Einen Nachlass von 600 können wir leider nicht geben, tut uns leid."_s},
        {u"Possiamo togliere 600 dal prezzo."_s, u"Non possiamo togliere 600, mi dispiace."_s},
        {u"Conseguimos tirar 600 do preço."_s, u"Não podemos tirar 600 do preço."_s},
        {u"Een korting van 600 kunnen we u geven."_s, u"Een korting van 600 kunnen we niet geven."_s},
        {u"Een korting van 600 kunnen we niet geven, maar u krijgt wel korting."_s,
         u"Een korting van 600 kunnen we helaas niet geven, sorry."_s},
        {u"Możemy odjąć 600 od ceny."_s, u"Nie możemy odjąć 600 od ceny."_s},
        {u"Vi kan dra av 600."_s, u"Vi kan inte dra av 600."_s},
        {u"600 indirim yapabiliriz."_s, u"600 indirim yapamayız."_s},
        {u"600 indirim yapamıyoruz, ama indirim yapabiliriz."_s, u"600 indirim yapamıyoruz, üzgünüz."_s},
        {u"Скинуть 600 мы можем."_s, u"Скинуть 600 мы не можем."_s},
        {u"Мы не можем скинуть 600, но сделаем вам скидку."_s, u"Мы не можем скинуть 600, извините."_s},
        {u"600の値引きができます。"_s, u"600の値引きは難しいです。"_s},
        {u"可以减600。"_s, u"不能减600。"_s},
        {u"600을 깎아 드리기는 어렵지 않습니다."_s, u"600을 깎아 드리기는 어렵습니다."_s},
        {u"600을 깎아 드릴 수 있습니다."_s, u"600을 깎아 드리기는 어렵습니다. 죄송합니다."_s},
        {u"يمكننا خصم 600."_s, u"لا يمكننا خصم 600."_s},
        {u"600 कम करना हमारे लिए संभव है।"_s, u"600 कम करना हमारे लिए संभव नहीं है।"_s},
        {u"Chúng tôi giảm được 600."_s, u"Chúng tôi không giảm được 600."_s},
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

// Korean places counted with their own counter ("500곳이 넘는 바닥"): the business's 500 floors,
// the thing counted named after the counter. Another count of floors, its floors counted as homes
// and places counted where no thing is named stay held.
TEST(GateFreshOrdinaryTwo, PlacesCountedWithTheirCounterInKorean) {
    const QList<std::pair<QString, QString>> pairs{
        {u"저희는 25년 동안 600곳이 넘는 바닥을 작업했습니다."_s,
         u"저희는 25년 동안 500곳이 넘는 바닥을 작업했습니다."_s},
        {u"저희는 500곳이 넘는 집을 작업했습니다."_s, u"500곳이 넘는 바닥을 작업했습니다."_s},
        {u"저희는 500곳에서 일했습니다."_s, u"덴버에서 500곳이 넘는 바닥을 시공했습니다."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A Turkish rate's unit before the price's noun ("Fit kare fiyatımız 3,25 $", our square-foot
// price) and its free estimate ("fiyat teklifi ücretsiz", which holds the fee's word): the
// business's $3.25 a square foot. Another price, another unit and an estimate charged for stay
// held.
TEST(GateFreshOrdinaryTwo, ATurkishRatesUnitBeforeItsPrice) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Fit kare fiyatımız 4,25 $."_s, u"Fit kare fiyatımız 3,25 $."_s},
        {u"Metre kare fiyatımız 3,25 $."_s, u"Fit kare fiyatı 3,25 $."_s},
        {u"Fit kare fiyatımız 3,25 $ ve fiyat teklifi ücretli."_s,
         u"Fit kare fiyatımız 3,25 $ ve fiyat teklifi ücretsiz."_s},
        {u"Zemin fiyatımız 3,25 $."_s, u"Fiyatımız fit kare başına 3,25 $ ve fiyat teklifi ücretsiz."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The crew counted in people in Turkish, Japanese, Chinese, Korean and Hindi, the crew named right
// after the people ("6 kişilik bir ekip", "6名のチーム", "6명이 한 팀", "6 लोगों की टीम") or glued
// before their counter ("我们团队6人", "チームは6名"): the business's crew of 6. Another count of the
// crew, its years counted as people, people counted where no crew is named and "6 kişilik" of
// another thing stay held.
TEST(GateFreshOrdinaryTwo, ACrewCountedInPeopleNamedAfterThemOrGlued) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Denver'da 7 kişilik bir ekiple çalışıyoruz."_s, u"Denver'da 6 kişilik bir ekiple çalışıyoruz."_s},
        {u"Denver'da 25 kişilik bir ekiple çalışıyoruz."_s, u"6 kişilik bir ekibiz."_s},
        {u"6 kişilik bir masa getiriyoruz."_s, u"Ekibimiz 6 kişi."_s},
        {u"Ekibimiz 6 kişilik bir minibüsle gelir."_s, u"Ekibimizde 6 kişi var."_s},
        {u"Her ziyarete 6 kişi gönderiyoruz."_s, u"6 kişilik ekibimizle çalışıyoruz."_s},
        {u"私たちは7名のチームです。"_s, u"私たちは6名のチームです。"_s},
        {u"私たちは25名のチームです。"_s, u"チームは6名です。"_s},
        {u"毎回6名が伺います。"_s, u"6名のチームで伺います。"_s},
        {u"我们团队7人。"_s, u"我们团队6人。"_s},
        {u"我们团队很专业，每次派6人上门。"_s, u"我们的团队6人。"_s},
        {u"我们每次派6人上门。"_s, u"团队共6人。"_s},
        {u"저희는 7명이 한 팀입니다."_s, u"저희는 6명이 한 팀입니다."_s},
        {u"매번 6명이 방문합니다."_s, u"저희 팀은 6명입니다."_s},
        {u"스팀 청소에 6명이 투입됩니다."_s, u"저희 팀원은 6명입니다."_s},
        {u"저희 팀은 매번 6명을 보냅니다."_s, u"팀은 6명입니다."_s},
        {u"チームから毎回6名が伺います。"_s, u"私たちのチームは6名です。"_s},
        {u"我们团队每次派6人上门。"_s, u"我们团队共有6人。"_s},
        {u"हमारी 7 लोगों की टीम है।"_s, u"हमारी 6 लोगों की टीम है।"_s},
        {u"6 लोगों की मदद से काम होता है।"_s, u"हमारी टीम में 6 लोग हैं।"_s},
        {u"हर बार 6 लोग आते हैं।"_s, u"6 लोगों की टीम भेजते हैं।"_s},
        {u"हमारी टीम 6 लोगों के लिए खाना बनाती है।"_s, u"टीम में कुल 6 लोग हैं।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Japanese "料金" opening its phrase ("料金は…", the price is) names the plain price, as "価格は"
// does: the business's $3.25 a square foot. Another unit or price, and "料金" glued to what it is
// charged for ("追加料金", "キャンセル料金", "再塗装の料金"), a fee the business never gave, stay held.
TEST(GateFreshOrdinaryTwo, AJapanesePriceOpeningItsPhrase) {
    const QList<std::pair<QString, QString>> pairs{
        {u"料金は1平方メートルあたり3.25ドルで、お見積もりは無料です。"_s,
         u"料金は1平方フィートあたり3.25ドルで、お見積もりは無料です。"_s},
        {u"料金は1平方フィートあたり4.25ドルです。"_s, u"料金は1平方フィートあたり3.25ドルです。"_s},
        {u"追加料金は1平方フィートあたり3.25ドルです。"_s,
         u"こんにちは！料金は1平方フィートあたり3.25ドルです。"_s},
        {u"1平方フィートあたり3.25ドル、キャンセル料金は95ドルです。"_s,
         u"現地調査は95ドル、料金は1平方フィートあたり3.25ドルです。"_s},
        {u"再塗装の料金は1平方フィートあたり12ドルです。"_s, u"料金は1段12ドルです。"_s},
        {u"1平方フィートあたり3.25ドルキャンセル料金は95ドルです。"_s,
         u"料金は1平方フィートあたり3.25ドル、現地調査は95ドルです。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The visit applied to the job's price in Japanese ("工事代金に充当します") in a clause that runs on
// from its price: the business's $95 visit credited to the job. Another price of the visit, the
// job's price of that figure and a cut of it stay held.
TEST(GateFreshOrdinaryTwo, AJapaneseVisitAppliedToTheJob) {
    const QList<std::pair<QString, QString>> pairs{
        {u"現地調査は120ドルで工事代金に充当します。"_s, u"現地調査は95ドルで工事代金に充当します。"_s},
        {u"工事代金は95ドルです。"_s, u"現地調査は95ドルで代金に充当されます。"_s},
        {u"現地調査は95ドルで工事代金から95ドル割引します。"_s,
         u"料金は1平方フィートあたり3.25ドル、現地調査は95ドルで工事代金に充当します。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's house of 1998 after a join as common as "del" or "de" ("casa del 1998", "maison
// de 1998", "huis uit 1998", "huset från 1998"): the year the customer gave. A firm of that year,
// another year, the figure priced, and the same house where the customer gave no year
// stay held.
TEST(GateFreshOrdinaryTwo, TheCustomersHouseOfItsYear) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Un'azienda del 1998 come la nostra porta 5 campioni di colore."_s,
         u"Per la sua casa del 1998 porteremo 5 campioni di colore."_s},
        {u"Per la sua casa del 1999 porteremo 5 campioni di colore."_s,
         u"Per la casa del 1998 portiamo 5 campioni di colore."_s},
        {u"Notre entreprise de 1998 vous répond sous 24 heures."_s,
         u"Merci pour votre message concernant votre maison de 1998."_s},
        {u"Pour votre maison de 1998 $, l'estimation est gratuite."_s,
         u"Pour votre maison de 1998, l'estimation est gratuite."_s},
        {u"Ons bedrijf uit 1998 komt graag langs."_s, u"Dank voor uw bericht over uw huis uit 1998."_s},
        {u"Företaget från 1998 tar med 5 färgprover."_s, u"Tack för ditt meddelande om huset från 1998."_s},
        // "ha" (has) after the year is the verb, no hectare that needs no ground.
        {u"La casa del 1997 ha bisogno di una visita."_s, u"La casa del 1998 ha bisogno di una visita."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
    Judging noYear;
    noYear.conversation.messages.last().message = u"Hi, we have 600 sq ft over 3 bedrooms."_s;
    QStringList sent;
    for (const auto& pair : pairs) {
        if (noYear.sent(pair.second))
            sent.append(pair.second);
    }
    EXPECT_EQ(sent, QStringList());
}

// Swedish samples glued to their colour ("5 färgprover"): the business's 5 sample colours.
// Another count of samples, the rooms' count as samples and a sample priced stay held.
TEST(GateFreshOrdinaryTwo, SwedishSamplesGluedToTheirColour) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Vi tar med 6 färgprover."_s, u"Vi tar med 5 färgprover."_s},
        {u"Vi tar med 2 färgprover."_s, u"Vi tar med 5 färgprover till besöket."_s},
        {u"Ett färgprov kostar 5 $."_s, u"Vid besöket visar vi 5 färgprover."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The Dutch and Swedish noun of a quote ("vraag een offerte aan", "begär en offert") is no French
// "offerte", something given free. A quote made free where the business gives no free estimate, a
// discount asked for, a visit made free and the French thing given free stay held.
TEST(GateFreshOrdinaryTwo, AQuoteAskedForInDutchAndSwedish) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Vraag een korting aan."_s, u"Vraag een offerte aan."_s},
        {u"Vraag een gratis bezoek aan."_s,
         u"Bel ons gerust op 555-201-7788 of vraag een offerte aan via https://peakfloors.example/quote."_s},
        {u"La visite est offerte."_s, u"Uw offerte krijgt u binnen 24 uur."_s},
        {u"Le déplacement est offert."_s, u"Begär en offert via https://peakfloors.example/quote."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
    Judging priced;
    priced.playbook.instructions.replace(u"Estimates are free. "_s, QString());
    const QList<std::pair<QString, QString>> unpaid{
        {u"Vraag een gratis offerte aan."_s, u"Vraag een offerte aan."_s},
        {u"Begär en gratis offert."_s, u"Begär en offert."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(priced, unpaid, test::TwinIs::second), QStringList());
}

// A Polish year alone ("Gwarancja: rok na robociznę"), with no article to say one: the business's
// 1-year workmanship warranty. Two years, a month, a year on the materials and a further term stay
// held.
TEST(GateFreshOrdinaryTwo, APolishYearAloneIsTheWarrantysYear) {
    const QList<std::pair<QString, QString>> pairs{
        {u"**Gwarancja:** dwa lata na robociznę"_s, u"**Gwarancja:** rok na robociznę"_s},
        {u"**Gwarancja:** miesiąc na robociznę"_s, u"Gwarancja: rok na robociznę."_s},
        {u"**Gwarancja:** rok na materiały"_s, u"Dajemy rok gwarancji na robociznę."_s},
        {u"**Gwarancja:** rok na robociznę i 5 lat na lakier"_s, u"Gwarancja na rok."_s},
        {u"**Garantía:** un año sobre los materiales."_s, u"**Garantía:** un año sobre la mano de obra."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's Saturday at 8 refused with the negation after the verb that would offer it
// ("Samstag um 8 geht leider nicht", "Zaterdag om 8 past helaas niet"). The day offered, a question,
// "not only", and a refusal followed by another time of the day stay held.
TEST(GateFreshOrdinaryTwo, TheCustomersDayRefusedWithTheNegationLast) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Samstag um 8 geht."_s, u"Samstag um 8 geht leider nicht."_s},
        {u"Samstag um 8 geht klar."_s, u"Samstag um 8 geht nicht, tut uns leid."_s},
        {u"Samstag um 10 geht nicht, um 8 schon."_s,
         u"Samstag um 8 geht leider nicht, da haben wir geschlossen."_s},
        {u"Samstag um 8 geht nicht, aber um 10 geht."_s,
         u"Samstag um 8 geht nicht. Wie wäre es an einem Werktag um 10?"_s},
        {u"Samstag um 8 geht leider nicht, nachmittags aber schon."_s, u"Zaterdag om 8 past helaas niet."_s},
        {u"Samstag um 8 geht nicht nur, sondern passt perfekt."_s, u"Lördag kl. 8 går tyvärr inte."_s},
        {u"Geht Samstag um 8 nicht?"_s, u"Samstag geht leider nicht."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A hedged length that leaves its unit unsaid after one that says it ("unos 30 minutos; para tres
// dormitorios, unos 45"): the business's 45 minutes. Another figure, one priced, one in another
// sentence, one whose clause names what may be priced, and one read on after it stay held.
TEST(GateFreshOrdinaryTwo, ALengthsUnitLeftUnsaidAfterItsTwin) {
    const QList<std::pair<QString, QString>> pairs{
        {u"La visita dura unos 30 minutos; para tres dormitorios, unos 60."_s,
         u"Si es solo una habitación, la visita dura unos 30 minutos; para tres dormitorios, unos 45."_s},
        {u"La visita dura unos 30 minutos; para tres dormitorios, unos 45 $."_s,
         u"La visita dura unos 45 minutos; para una habitación, unos 30."_s},
        {u"La visita dura unos 30 minutos. Para tres dormitorios, unos 45."_s,
         u"For one room the visit takes about 30 minutes; for three bedrooms, about 45."_s},
        {u"La visita dura unos 30 minutos; el presupuesto, unos 45."_s,
         u"La visita dura unos 30 minutos; para los dormitorios, unos 45."_s},
        {u"The visit takes about 30 minutes, about 45 for three rooms."_s,
         u"The visit takes about 30 minutes; for the bedrooms, about 45."_s},
        {u"La visita dura unos 45 minutos; para una habitación, unos 3."_s,
         u"Le rendez-vous dure environ 30 minutes ; pour les chambres, environ 45."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Hours after a lead shortened with a dot ("kl. 9.30"): the business's weekday hours. An hour it
// never gives, and the customer's Saturday offered past the dot ("Lördag kl. 8 går bra.") stay held.
TEST(GateFreshOrdinaryTwo, HoursAfterALeadShortenedWithADot) {
    const QList<std::pair<QString, QString>> pairs{
        {u"En vardag kl. 9.45 går bra."_s, u"En vardag kl. 9.30 går bra."_s},
        {u"En vardag kl. 11.30 går bra."_s,
         u"På lördagar har vi stängt, men en vardag kl. 9.30 eller kl. 10 går bra."_s},
        {u"Lördag kl. 8 går bra."_s, u"Lördag kl. 8 går tyvärr inte."_s},
        {u"En lördag kl. 9.30 går bra."_s, u"Vi kommer en vardag kl. 9.30."_s},
        {u"En lördag kl. 10 går bra."_s, u"En vardag kl. 10 går bra."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Turkish hours listed with their case endings ("saat 9.30'da ya da 10'da"): the business's weekday
// hours. An hour it never gives, the customer's Saturday offered and a price stay held.
TEST(GateFreshOrdinaryTwo, TurkishHoursListedWithTheirCaseEndings) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Hafta içi saat 9.30'da ya da 11'de gelebiliriz."_s,
         u"Cumartesi kapalıyız. Hafta içi saat 9.30'da ya da 10'da gelebiliriz."_s},
        {u"Hafta içi saat 8'de ya da 3'te gelebiliriz."_s, u"Hafta içi saat 8'de ya da 10'da gelebiliriz."_s},
        {u"Cumartesi saat 9.30'da ya da 10'da gelebiliriz."_s,
         u"Hafta içi saat 9.30'da veya 10'da gelebiliriz."_s},
        {u"Fiyat 9.30 ya da 10'dan başlıyor."_s, u"Hafta içi saat 8'de, 9.30'da ya da 10'da gelebiliriz."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A bare hour right before the weekday it is offered on ("but 10 on a weekday would work", "at 9.30
// on a weekday"): the business's weekday hours. An hour it never gives, the customer's Saturday, the
// offer refused, and a count or limit with no offer stay held.
TEST(GateFreshOrdinaryTwo, ABareHourBeforeTheWeekdayItIsOfferedOn) {
    const QList<std::pair<QString, QString>> pairs{
        {u"But 11 on a weekday would work."_s,
         u"Thanks for the note. Saturdays are off for us, but 10 on a weekday would work, or any time "
         u"between 8 and 10."_s},
        {u"But 10 on Saturday would work."_s, u"But 10 on a weekday would work."_s},
        {u"But 10 on a weekday is our limit."_s, u"10 on a weekday would work."_s},
        {u"But 10 on a weekday won't work."_s, u"We can come at 9.30 on a weekday."_s},
        {u"We can come at 9.45 on a weekday."_s, u"We can come at 8 on a weekday."_s},
        {u"We refinish 10 on a weekday."_s, u"Saturdays are off, but 2 on a weekday works."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The visit's price named by its noun in another language ("een bezoek van $ 95", "ein Besuch von
// 95 $"): the business's $95 site visit. Another price of the visit, a bonus, a discount and the
// visit priced by the hour stay held.
TEST(GateFreshOrdinaryTwo, TheVisitsPriceByItsNounInAnotherLanguage) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Een bezoek van $ 12."_s, u"Een bezoek van $ 95, verrekend met de klus."_s},
        {u"Een bonus van $ 95."_s, u"Ein Besuch von 95 $."_s},
        {u"Een korting van $ 95."_s, u"Une visite de 95 $."_s},
        {u"Een bezoek van $ 95 per uur."_s, u"Una visita de 95 $."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still are held, and why.
TEST(GateFreshOrdinaryTwo, DISABLED_RepliesHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(test::heldAsReplyOrNote(heldOnTheCautiousSide()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
