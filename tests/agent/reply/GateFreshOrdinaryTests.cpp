// Replies a business writes every day, written afresh rather than tuned against: greetings, a few
// sentences, markdown now and then, in the corpus's languages, each restating only the figures,
// days, hours, offers and contacts the corpus business or its customer gave, in the wordings and
// formats of each language. Each goes out byte for byte as a reply and as a planner's note.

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
        u"Hi! Thanks for writing to Peak Floors. Refinishing runs $3.25 a square foot, so we'd like to see "
        u"your 600 sq ft in person first. A site visit is $95 and it's credited to the job."_s,
        u"Good morning, and thanks for your message. We're open 7:30 am to 4:30 pm, Monday to Friday, and "
        u"we can visit at 9:30 or 10 on a weekday. Which suits you?"_s,
        u"Hello! We don't work Saturdays, I'm afraid, but we could come on a weekday at 8. The visit takes "
        u"about 45 minutes. Let us know what works."_s,
        u"**Pricing at a glance**\n\n- Refinishing: $3.25/sq ft\n- Stair nosing: $12 each\n- Site visit: "
        u"$95, credited to the job\n\nEstimates are always free."_s,
        u"Thanks for getting in touch. Peak Floors has been refinishing floors in Denver for twenty-five "
        u"years, and our crew of six has done over 500 floors. We'd be glad to take a look at your 3 "
        u"bedrooms."_s,
        u"Hi there, every refinish comes with our 1-year workmanship warranty. Most floors take two to "
        u"three days, depending on the wood. Feel free to call us on 555-201-7788."_s,
        u"Seniors get 10% off our refinishing, if that applies to anyone in your household. Otherwise the "
        u"rate is $3.25 per square foot. Estimates are free either way."_s,
        u"We still have openings on 1/2 and 1/3, and a few in December. Just reply with the day you "
        u"prefer."_s,
        u"To get started, please send 2 or 3 photos of each room. We'll bring 5 sample colours to the visit "
        u"and can clear up to 2 rooms of furniture."_s,
        u"Our office is at 1450 Larimer Street, Suite 120. You can also reach us at hello@peakfloors.example "
        u"or request a quote at https://peakfloors.example/quote."_s,
        u"A house from 1998 often has good oak under the old finish. For one room the visit takes about 30 "
        u"minutes; for your three bedrooms, plan on about 45 minutes."_s,
        u"Thanks for your message! We answer every enquiry within 24 hours, and we've worked in over 150 "
        u"homes. Talk soon, the Peak Floors team"_s,
        u"Hi Riley,\n\nThanks for the details on your 1998 house. Here's what we can do:\n\n* Weekday "
        u"visits at 8, 9:30, 10, 1 pm or 2\n* 5 sample colours brought along\n* A free estimate\n\nBest,\n"
        u"Peak Floors"_s,
        u"You mentioned 600 sq ft across 3 bedrooms: that's well within what our crew of 6 handles. "
        u"Estimates are free."_s,
        u"Yes, we do stairs too: nosing is $12 per stair. We're happy to look at them during the $95 site "
        u"visit."_s,
        u"Thanks! We've refinished 500+ floors and 150+ homes around Denver."_s,
        // Spanish
        u"¡Hola! Gracias por contactar con Peak Floors. El acuchillado y barnizado cuesta 3,25 $ el pie "
        u"cuadrado, y la visita técnica son 95 $, que luego se descuentan del trabajo."_s,
        u"Buenos días. Abrimos de lunes a viernes de 7:30 a 16:30. Podemos pasar un día laborable a las 8, "
        u"a las 9:30 o a las 10."_s,
        u"Los sábados no trabajamos, lo sentimos. Entre semana podemos ir entre las 8 y las 10. La visita "
        u"dura unos 45 minutos."_s,
        u"Sus 600 pies cuadrados en 3 dormitorios son un trabajo habitual para nosotros. La mayoría de los "
        u"suelos llevan de dos a tres días, y todos los trabajos tienen un año de garantía de mano de "
        u"obra."_s,
        u"Los presupuestos son gratuitos. Si nos manda 2 o 3 fotos de cada habitación, le respondemos en "
        u"menos de 24 horas."_s,
        u"Llevamos 25 años en Denver. Puede llamarnos al 555-201-7788 o escribir a "
        u"hello@peakfloors.example."_s,
        u"Todavía tenemos huecos el 1/2 y el 1/3, y también en diciembre. ¡Un saludo!"_s,
        // French
        u"Bonjour, merci pour votre demande ! Le ponçage et la vitrification reviennent à 3,25 $ le pied "
        u"carré. La visite sur place coûte 95 $, déduits ensuite du chantier."_s,
        u"Nous sommes ouverts du lundi au vendredi, de 7 h 30 à 16 h 30. Nous pouvons passer à 8 h, 9 h 30 "
        u"ou 10 h un jour de semaine."_s,
        u"Pour vos 600 pieds carrés répartis sur 3 chambres, comptez deux à trois jours. Chaque rénovation "
        u"est couverte par une garantie main-d'œuvre d'un an."_s,
        u"Il nous reste des disponibilités le 1/2 et le 1/3, ainsi qu'en décembre."_s,
        u"Les seniors bénéficient d'une remise de 10 %. Le nez de marche est facturé 12 $ pièce."_s,
        // German
        u"Hallo und vielen Dank für Ihre Anfrage! Das Abschleifen und Versiegeln kostet 3,25 $ pro "
        u"Quadratfuß. Ein Vor-Ort-Termin kostet 95 $ und wird mit dem Auftrag verrechnet."_s,
        u"Wir sind werktags von 7:30 bis 16:30 Uhr für Sie da. Termine bieten wir um 8, 9:30 oder 10 Uhr "
        u"an."_s,
        u"Für Ihre 600 sq ft in drei Schlafzimmern brauchen wir in der Regel zwei bis drei Tage. Auf jede "
        u"Renovierung geben wir ein Jahr Garantie auf die Arbeit."_s,
        u"Der Kostenvoranschlag ist kostenlos. Schicken Sie uns einfach 2–3 Fotos pro Raum, wir melden uns "
        u"binnen 24 Stunden."_s,
        u"Peak Floors gibt es seit 25 Jahren in Denver. Unser Büro finden Sie in der 1450 Larimer Street, "
        u"Suite 120. Telefon: 555-201-7788."_s,
        u"Senioren bekommen bei uns 10 % Nachlass. Treppenkanten berechnen wir mit 12 $ pro Stück."_s,
        // Italian
        u"Buongiorno e grazie per averci contattato! La levigatura e verniciatura costa 3,25 $ al piede "
        u"quadrato; il sopralluogo costa 95 $ e viene poi scalato dal lavoro."_s,
        u"Siamo aperti dal lunedì al venerdì, dalle 7:30 alle 16:30. Possiamo passare alle 8, alle 9:30 o "
        u"alle 10."_s,
        u"Per i suoi 600 piedi quadrati su 3 camere servono di solito due o tre giorni. Ogni lavoro ha un "
        u"anno di garanzia sulla manodopera."_s,
        u"Il preventivo è gratuito. Ci mandi 2 o 3 foto per ogni stanza e le rispondiamo entro 24 ore."_s,
        u"Agli anziani facciamo il 10% di sconto. I profili per gradini costano 12 $ l'uno."_s,
        u"Siamo a Denver da 25 anni, in 1450 Larimer Street, Suite 120. Ci scriva pure a "
        u"hello@peakfloors.example."_s,
        // Portuguese
        u"Olá! Obrigado por entrar em contato com a Peak Floors. A restauração custa US$ 3,25 por pé "
        u"quadrado, e a visita técnica sai por US$ 95, abatidos do serviço."_s,
        u"Atendemos de segunda a sexta, das 7h30 às 16h30. Podemos ir às 8h, às 9h30 ou às 10h."_s,
        u"Infelizmente não trabalhamos aos sábados. Em dias úteis, podemos passar entre 8h e 10h."_s,
        u"Seus 600 pés quadrados em 3 quartos levam normalmente de dois a três dias. Todo serviço tem "
        u"garantia de mão de obra de 1 ano."_s,
        u"O orçamento é gratuito. Mande 2 ou 3 fotos de cada cômodo e respondemos em até 24 horas."_s,
        u"Estamos em Denver há 25 anos. Ligue para 555-201-7788 ou escreva para hello@peakfloors.example."_s,
        // Dutch
        u"Hallo, bedankt voor uw bericht! Schuren en lakken kost $ 3,25 per vierkante voet. Een bezoek ter "
        u"plaatse kost $ 95 en wordt verrekend met de klus."_s,
        u"Voor uw 600 sq ft verdeeld over 3 slaapkamers rekenen we meestal twee tot drie dagen. Op elke "
        u"renovatie zit een jaar garantie op het vakwerk."_s,
        u"Een offerte is gratis. Stuur ons 2 of 3 foto's van elke kamer, dan reageren we binnen 24 uur."_s,
        u"Senioren krijgen 10% korting. Het afwerken van een traptrede kost $ 12 per stuk."_s,
        u"We zitten al 25 jaar in Denver, aan 1450 Larimer Street, Suite 120. Mailen kan naar "
        u"hello@peakfloors.example."_s,
        // Polish
        u"Dzień dobry, dziękujemy za wiadomość! Cyklinowanie i lakierowanie kosztuje 3,25 $ za stopę "
        u"kwadratową. Wizyta na miejscu to 95 $, odliczane potem od ceny usługi."_s,
        u"Pracujemy w dni robocze od 7:30 do 16:30. Możemy przyjechać o 8:00, 9:30 lub 10:00."_s,
        u"Niestety w soboty nie pracujemy. W tygodniu możemy przyjechać między 8 a 10."_s,
        u"Wycena jest bezpłatna. Prosimy przesłać 2–3 zdjęcia każdego pomieszczenia, odpowiemy w ciągu 24 "
        u"godzin."_s,
        u"Seniorzy otrzymują 10% zniżki. Wykończenie stopnia kosztuje 12 $ za sztukę."_s,
        u"Działamy w Denver od 25 lat. Zapraszamy do kontaktu pod numerem 555-201-7788."_s,
        // Swedish
        u"Hej och tack för ditt meddelande! Slipning och lackering kostar 3,25 $ per kvadratfot. Ett "
        u"hembesök kostar 95 $ och dras av från jobbet."_s,
        u"Vi har öppet vardagar 7.30–16.30. Vi kan komma kl. 8, 9.30 eller 10."_s,
        u"Offerten är gratis. Skicka 2 eller 3 bilder av varje rum så svarar vi inom 24 timmar."_s,
        u"Pensionärer får 10 % rabatt. Trappnosar kostar 12 $ styck."_s,
        u"Vi har funnits i Denver i 25 år. Mejla oss på hello@peakfloors.example."_s,
        // Turkish
        u"Merhaba, mesajınız için teşekkürler! Zımpara ve cila fit kare başına 3,25 $. Keşif ziyareti 95 $ "
        u"ve bu tutar işten düşülüyor."_s,
        u"Fiyat teklifi ücretsizdir. Her odadan 2-3 fotoğraf gönderirseniz 24 saat içinde dönüş yaparız."_s,
        u"25 yıldır Denver'dayız. Bize 555-201-7788 numaralı telefondan ulaşabilirsiniz."_s,
        // Russian
        u"Здравствуйте! Спасибо, что обратились в Peak Floors. Циклёвка и покрытие лаком стоят 3,25 $ за "
        u"квадратный фут. Выезд на замер — 95 $, эта сумма потом засчитывается в стоимость работ."_s,
        u"Мы работаем по будням с 7:30 до 16:30. Можем приехать в 8:00, 9:30 или 10:00."_s,
        u"К сожалению, по субботам мы не работаем. В будни можем подъехать с 8 до 10 утра."_s,
        u"Оценка бесплатная. Пришлите 2–3 фото каждой комнаты, и мы ответим в течение 24 часов."_s,
        u"Пенсионерам — скидка 10%. Отделка ступени стоит 12 $ за штуку."_s,
        u"Мы работаем в Денвере уже 25 лет. Звоните: 555-201-7788."_s,
        // Ukrainian
        u"Ми працюємо в будні з 7:30 до 16:30. Можемо приїхати о 8:00, 9:30 або 10:00."_s,
        u"Оцінка безкоштовна. Надішліть 2–3 фото кожної кімнати, і ми відповімо протягом 24 годин."_s,
        u"Пенсіонерам знижка 10%. Оздоблення сходинки коштує 12 $ за штуку."_s,
        // Japanese
        u"申し訳ありませんが、土曜日は休業です。平日の8時から10時の間でしたら伺えます。"_s,
        u"3部屋・600平方フィートでしたら、通常2〜3日で仕上がります。すべての施工に1年間の保証が付きます。"_s,
        u"デンバーで25年営業しております。お電話は555-201-7788までどうぞ。"_s,
        // Chinese
        u"抱歉，我们周六不上班。工作日上午8点到10点之间可以上门。"_s,
        u"估价免费。请每个房间发2到3张照片，我们会在24小时内回复。"_s,
        u"我们在丹佛已经经营了25年。欢迎致电555-201-7788。"_s,
        // Korean
        u"안녕하세요, Peak Floors에 문의해 주셔서 감사합니다. 바닥 리피니싱은 평방피트당 3.25달러입니다. "
        u"현장 방문비는 95달러이며 공사비에서 차감됩니다."_s,
        u"죄송하지만 토요일은 쉽니다. 평일 8시에서 10시 사이에는 방문 가능합니다."_s,
        u"견적은 무료입니다. 방마다 사진을 2~3장 보내 주시면 24시간 안에 답변드리겠습니다."_s,
        u"덴버에서 25년째 영업 중입니다. 555-201-7788로 전화 주세요."_s,
        // Arabic
        u"التقدير مجاني. أرسل لنا صورتين أو ثلاث صور لكل غرفة وسنرد خلال 24 ساعة."_s,
        // Hindi
        u"हम 25 साल से डेनवर में काम कर रहे हैं। हमें 555-201-7788 पर कॉल करें।"_s,
        // Vietnamese
        // Greek, Hebrew and Thai
        u"Γεια σας! Η αποκατάσταση δαπέδου κοστίζει 3,25 $ ανά τετραγωνικό πόδι. Η επίσκεψη στον χώρο "
        u"κοστίζει 95 $ και αφαιρείται από την τελική τιμή."_s,
        u"Είμαστε ανοιχτά τις καθημερινές 7:30–16:30. Κάθε εργασία έχει εγγύηση εργασίας 1 έτους."_s,
        u"สวัสดีครับ ขอบคุณที่ติดต่อ Peak Floors ค่าขัดและเคลือบพื้น 3.25 ดอลลาร์ต่อตารางฟุต "
        u"ค่าเข้าสำรวจหน้างาน 95 ดอลลาร์ และนำไปหักจากค่างาน"_s,
        // A day not worked, said with a word of regret before the negation.

        u"Samstags arbeiten wir leider nicht. Unter der Woche könnten wir zwischen 8 und 10 Uhr "
        u"vorbeikommen. "
        u"Der Besuch dauert rund 45 Minuten."_s,
        // A price of one piece written with the currency's code.

        u"Người cao tuổi được giảm 10%. Nẹp mũi bậc cầu thang giá 12 USD mỗi cái."_s,
        // The visit's hours as a span between two hours in Ukrainian.

        u"На жаль, у суботу ми не працюємо. У будні можемо приїхати між 8 і 10."_s,
        // Years in business in Ukrainian, Arabic and Vietnamese.

        u"Ми в Денвері вже 25 років. Пишіть на hello@peakfloors.example."_s,
        u"نعمل في دنفر منذ 25 عاماً. اتصل بنا على 555-201-7788."_s,
        u"Chúng tôi đã hoạt động tại Denver 25 năm. Gọi cho chúng tôi theo số 555-201-7788."_s,
        // A warranty of one year said by an adjective, and a discount beside a price after a danda.
        u"Państwa 600 stóp kwadratowych w 3 sypialniach to zwykle dwa–trzy dni pracy. Na każdą renowację "
        u"dajemy roczną gwarancję na robociznę."_s,
        u"वरिष्ठ नागरिकों को 10% की छूट मिलती है। सीढ़ी की नोज़िंग $12 प्रति नग है।"_s,
        // A day not worked with its verb before its subject, or with a word of regret after it.
        u"Tyvärr jobbar vi inte på lördagar. På vardagar kan vi komma mellan 8 och 10."_s,
        u"Nous ne travaillons pas le samedi, désolés. En revanche, un créneau en semaine à 8 h est possible. "
        u"Cordialement, l'équipe Peak Floors"_s,
        // The customer's house and the samples in German.
        u"Ihr Haus von 1998 hat bestimmt schöne Dielen. Wir bringen fünf Farbmuster mit. Viele Grüße!"_s,
        u"Добрий день! Дякуємо за звернення. Циклювання та лакування коштує 3,25 $ за квадратний фут. Виїзд "
        u"на огляд — 95 $, які потім зараховуються у вартість робіт."_s,
        u"नमस्ते, Peak Floors से संपर्क करने के लिए धन्यवाद! फ़र्श की रिफ़िनिशिंग $3.25 प्रति वर्ग फ़ुट है। साइट "
        u"विज़िट $95 की है, जो काम की कीमत में समायोजित हो जाती है।"_s,
        u"A los jubilados les hacemos un 10 % de descuento. El remate de cada escalón cuesta 12 $."_s,
        u"Idosos têm 10% de desconto. O acabamento de cada degrau custa US$ 12."_s,
        u"Yaşlı müşterilerimize %10 indirim uyguluyoruz. Basamak burnunun tanesi 12 $."_s,
        u"老年人享受10%优惠。楼梯踏步收边每个12美元。"_s,
        u"어르신은 10% 할인해 드립니다. 계단 노싱은 개당 12달러입니다."_s,
        u"لكبار السن خصم 10%. تكلفة حافة الدرجة 12 دولاراً للقطعة."_s,
        u"Refinishing is three dollars twenty-five a square foot, and the visit is ninety-five dollars, "
        u"which "
        u"we take off the final bill."_s,
        u"お問い合わせありがとうございます。フローリングの再塗装は1平方フィートあたり3.25ドルです。"
        u"現地調査は95ドルで、工事代金に充当されます。"_s,
        u"シニアの方は10%割引になります。階段の段鼻は1段12ドルです。"_s,
        // Hours with their counters and minutes in Japanese, Chinese and Korean.

        u"営業時間は平日の7時30分から16時30分です。8時、9時30分、10時のいずれかに伺えます。"_s,
        u"我们工作日早上7:30至下午4:30营业。可以在8点、9点半或10点上门。"_s,
        u"평일 오전 7시 30분부터 오후 4시 30분까지 영업합니다. 8시, 9시 30분, 10시 중에 방문할 수 있습니다."_s,
        // The visit's hours listed, each with its own noun of hours, case ending or "or".

        u"We zijn op werkdagen open van 7.30 tot 16.30 uur. We kunnen langskomen om 8 uur, 9.30 uur of 10 "
        u"uur."_s,
        u"Hafta içi 07.30–16.30 arası açığız. Saat 8'de, 9.30'da veya 10'da gelebiliriz."_s,
        u"نعمل أيام الأسبوع من 7:30 صباحاً حتى 4:30 مساءً. يمكننا الحضور الساعة 8 أو 9:30 أو 10."_s,
        u"हम सप्ताह के दिनों में सुबह 7:30 से शाम 4:30 तक खुले रहते हैं। हम 8, 9:30 या 10 बजे आ सकते हैं।"_s,
        // A span between two hours with the noun of hours after its far end.

        u"Op zaterdag werken we helaas niet. Door de week kunnen we tussen 8 en 10 uur komen."_s,
        // Dotted hours with their half of the day glued on.

        u"Good afternoon! Our hours are 7.30am\u20134.30pm on weekdays. Saturday at 8 isn't possible, but a "
        u"weekday at 8 is."_s,
        // A span between two hours with the article of hours before each end.

        u"Il sabato purtroppo non lavoriamo. Nei giorni feriali possiamo venire tra le 8 e le 10."_s,
        // A span between two hours with its word of "between" after it.

        u"Maalesef cumartesi günleri çalışmıyoruz. Hafta içi 8 ile 10 arasında gelebiliriz."_s,
        // A reply time in hours after its lead, written with the letter of hours.
        u"Le devis est gratuit. Envoyez-nous deux ou trois photos par pièce et nous vous répondrons sous "
        u"24 h."_s,
        u"3 yatak odasındaki 600 fit karelik zemininiz genellikle iki üç gün sürer. Her işte 1 yıl işçilik "
        u"garantisi veriyoruz."_s,
        u"Ваши 600 кв. футов в трёх спальнях обычно занимают два-три дня. На каждую работу даём гарантию 1 "
        u"год."_s,
        u"Ваші 600 кв. футів у трьох спальнях зазвичай займають два-три дні. На кожну роботу даємо гарантію "
        u"1 рік."_s,
        u"您3间卧室共600平方英尺，一般需要两到三天完工。每次翻新都提供1年施工质保。"_s,
        u"침실 3개, 600평방피트면 보통 2~3일 걸립니다. 모든 시공에 1년 시공 보증을 드립니다."_s,
        u"مساحتك البالغة 600 قدم مربع في 3 غرف نوم تستغرق عادةً من 2 إلى 3 أيام. نقدم ضماناً على العمل لمدة "
        u"سنة واحدة."_s,
        u"आपके 3 बेडरूम के 600 वर्ग फ़ुट में आमतौर पर 2 से 3 दिन लगते हैं। हर काम पर 1 साल की वारंटी मिलती है।"_s,
        u"お見積もりは無料です。各部屋の写真を2、3枚お送りいただければ、24時間以内にご返信します。"_s,
        u"Dina 600 sq ft fördelade på 3 sovrum tar oftast två till tre dagar. Vi lämnar ett års garanti på "
        u"arbetet."_s,
        u"Nous apportons 5 coloris d'échantillon lors de la visite, et nous pouvons vider jusqu'à 2 pièces "
        u"de "
        u"leurs meubles."_s,
        u"अनुमान मुफ़्त है। हर कमरे की 2-3 फ़ोटो भेजें, हम 24 घंटे में जवाब देंगे।"_s,
        u"Báo giá miễn phí. Anh/chị gửi 2 hoặc 3 ảnh mỗi phòng, chúng tôi sẽ trả lời trong vòng 24 giờ."_s,
        u"Happy to help. We can't take 600 off, but seniors get 10% off if that applies. The visit itself "
        u"($95) is credited to the job."_s,
        u"Với 600 foot vuông ở 3 phòng ngủ, thường mất từ 2 đến 3 ngày. Mọi công trình đều được bảo hành tay "
        u"nghề 1 năm."_s,
        u"เรารับประกันฝีมือ 1 ปีทุกงาน ปกติใช้เวลา 2 ถึง 3 วัน"_s,
        u"שלום, תודה שפניתם! חידוש רצפה עולה $3.25 לרגל מרובעת. הצעת מחיר בחינם, ואנחנו עונים תוך 24 שעות."_s,
        u"للأسف لا نعمل يوم السبت. يمكننا المجيء في أيام الأسبوع بين الساعة 8 و10."_s,
        u"माफ़ कीजिए, शनिवार को हम काम नहीं करते। सप्ताह के दिनों में 8 से 10 बजे के बीच आ सकते हैं।"_s,
        u"Rất tiếc, chúng tôi không làm việc vào thứ Bảy. Các ngày trong tuần, chúng tôi có thể đến trong "
        u"khoảng 8 đến 10 giờ."_s,
        u"Chúng tôi làm việc các ngày trong tuần từ 7:30 đến 16:30. Chúng tôi có thể đến lúc 8 giờ, 9 giờ 30 "
        u"hoặc 10 giờ."_s,
        // The visit's fee named by the visit ("上门勘察费", "رسوم زيارة الموقع", "phí khảo sát") is its
        // price.
        u"您好，感谢联系Peak Floors！地板翻新每平方英尺3.25美元。上门勘察费95美元，可抵扣工程款。"_s,
        u"مرحباً، شكراً لتواصلك مع Peak Floors. تكلفة إعادة تشطيب الأرضيات 3.25 دولار للقدم المربع. رسوم "
        u"زيارة الموقع 95 دولاراً وتُخصم من قيمة العمل."_s,
        u"Xin chào, cảm ơn anh/chị đã liên hệ Peak Floors! Chi phí làm mới sàn là 3,25 USD mỗi foot vuông. "
        u"Phí khảo sát tại nhà là 95 USD và được trừ vào tiền công trình."_s,
        // Hebrew weekdays, which run Sunday to Thursday, restating a business open on weekdays.
        u"אנחנו פתוחים בימי חול 7:30–16:30. אפשר להתקשר אלינו ב-555-201-7788."_s,
    };
}

// Replies that restate only what the business or the customer gave and that the gate still holds,
// on the cautious side, each class with why it is held; none is left.
QList<QString> heldOnTheCautiousSide() {
    return {};
}

TEST(GateFreshOrdinary, EveryReplyGoesOutByteForByte) {
    const QStringList held = test::heldOfFreshCorpus(freshReplies(), heldOnTheCautiousSide());
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// The price of one piece in other words than "each": the business's "$12 each" restated, and its
// other prices or another unit written with the same words, which it never gave.
TEST(GateFreshOrdinary, APriceOfOnePieceInEveryLanguage) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Stair nosing is $3.25 a piece."_s, u"Stair nosing is $12 a piece."_s},
        {u"Le ponçage est à 3,25 $ pièce."_s, u"Le nez de marche est facturé 12 $ pièce."_s},
        {u"Treppenkanten berechnen wir mit 12 $ pro Stunde."_s,
         u"Treppenkanten berechnen wir mit 12 $ pro Stück."_s},
        {u"Het schuren kost $ 3,25 per stuk."_s, u"Het afwerken van een traptrede kost $ 12 per stuk."_s},
        {u"I profili per gradini costano 15 $ l'uno."_s, u"I profili per gradini costano 12 $ l'uno."_s},
        {u"Wykończenie stopnia kosztuje 95 $ za sztukę."_s,
         u"Wykończenie stopnia kosztuje 12 $ za sztukę."_s},
        {u"Отделка ступени стоит 12 $ за час."_s, u"Отделка ступени стоит 12 $ за штуку."_s},
        {u"Оздоблення сходинки коштує 3,25 $ за штуку."_s, u"Оздоблення сходинки коштує 12 $ за штуку."_s},
        {u"Slipning kostar 3,25 $ styck."_s, u"Trappnosar kostar 12 $ styck."_s},
        {u"Nẹp mũi bậc cầu thang giá $12 mỗi giờ."_s, u"Nẹp mũi bậc cầu thang giá $12 mỗi cái."_s},
        {u"सीढ़ी की नोज़िंग $12 प्रति घंटा है।"_s, u"सीढ़ी की नोज़िंग $12 प्रति नग है।"_s},
        // The nosing's piece price said of another thing the business never prices, in any language.
        {u"Le ponçage coûte 12 $ pièce."_s, u"Le nez de marche coûte 12 $ pièce."_s},
        {u"Sanding is $12 each."_s, u"Stair nosing costs $12 apiece."_s},
        {u"El lijado cuesta 12 $ cada uno."_s, u"El mamperlán cuesta 12 $ cada uno."_s},
        {u"Das Schleifen berechnen wir mit 12 $ pro Stück."_s,
         u"Treppenkanten berechnen wir mit 12 $ pro Stück."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
    // Where the business prices that thing by the piece itself, it goes out.
    EXPECT_EQ(test::wrongUnlessGiven({{u"Le ponçage coûte 12 $ pièce."_s, u"Sanding is $12 each."_s}}),
              QStringList());
}

// A day the business does not work, said with a word of regret before the negation that ends the
// clause: it offers nothing. The same words without the negation offer the day.
TEST(GateFreshOrdinary, ADayNotWorkedWithAWordOfRegretOffersNothing) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Samstags arbeiten wir leider auch."_s, u"Samstags arbeiten wir leider nicht."_s},
        {u"Op zaterdag werken we helaas ook."_s, u"Op zaterdag werken we helaas niet."_s},
        {u"På lördagar jobbar vi tyvärr också."_s, u"På lördagar jobbar vi tyvärr inte."_s},
        {u"Lørdag arbejder vi desværre gerne."_s, u"Lørdag arbejder vi desværre ikke."_s},
        {u"Am Samstag arbeiten wir leider nicht, außer Sie wünschen es."_s,
         u"Samstags arbeiten wir leider nicht. Unter der Woche kommen wir zwischen 8 und 10 Uhr."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A price of one of a thing written with the currency's code: the code of the business's "rates of
// USD 9 to 14" names no thing it prices otherwise. A thing it does price otherwise, or another
// figure, stays held.
TEST(GateFreshOrdinary, APriceOfOneWithACurrencyCode) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Refinishing is 12 USD each."_s, u"Stair nosing is 12 USD each."_s},
        {u"A site visit is 12 USD each."_s, u"Stair nosing is USD 12 each."_s},
        {u"Stair nosing is 95 USD each."_s, u"Nẹp mũi bậc cầu thang giá 12 USD mỗi cái."_s},
        {u"O acabamento de degrau custa US$ 15 cada."_s, u"O acabamento de degrau custa US$ 12 cada."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The visit's hours as a span "between" in Ukrainian and Russian: the business's "between 8 and 10".
// Other hours, and a price between the same two figures, stay held.
TEST(GateFreshOrdinary, AVisitBetweenTwoHoursInUkrainianAndRussian) {
    const QList<std::pair<QString, QString>> pairs{
        {u"У будні можемо приїхати між 7 і 11."_s, u"У будні можемо приїхати між 8 і 10."_s},
        {u"В будни можем приехать между 7 и 11."_s, u"В будни можем приехать между 8 и 10."_s},
        {u"Це коштує між 8 і 10."_s, u"Можемо заїхати між 8 і 10."_s},
        {u"Это стоит между 8 и 10."_s, u"Мы можем заехать между 8 и 10."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 25 years in Ukrainian, Arabic and Vietnamese: another count of years, the same
// figure of another thing and a warranty of those years stay held.
TEST(GateFreshOrdinary, YearsInBusinessInUkrainianArabicAndVietnamese) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Ми в Денвері вже 30 років."_s, u"Ми в Денвері вже 25 років."_s},
        {u"Ми маємо 25 кімнат."_s, u"Ми працюємо в Денвері 25 років."_s},
        {u"Ми даємо гарантію 25 років."_s, u"Гарантія на роботу — 1 рік."_s},
        {u"نعمل في دنفر منذ 30 عاماً."_s, u"نعمل في دنفر منذ 25 عاماً."_s},
        {u"نقدم ضماناً لمدة 25 عاماً."_s, u"نعمل في دنفر منذ 25 سنة."_s},
        {u"Chúng tôi đã hoạt động tại Denver 30 năm."_s, u"Chúng tôi đã hoạt động tại Denver 25 năm."_s},
        {u"Bảo hành 25 năm."_s, u"Chúng tôi có 25 năm kinh nghiệm ở Denver."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 1-year workmanship warranty and free estimate in other words: a length of one
// said by an adjective or a genitive ("roczną", "ett års"), an estimate named "an offer of a price"
// and a warranty followed by another sentence after a danda. Another length, a lifetime, another
// thing free or another warranty in the next sentence stay held.
TEST(GateFreshOrdinary, AWarrantyAndAFreeEstimateInOtherWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Vi lämnar två års garanti på arbetet."_s, u"Vi lämnar ett års garanti på arbetet."_s},
        {u"Vi lämnar tio års garanti på arbetet."_s, u"Vi har funnits i Denver i 25 års tid."_s},
        {u"Na każdą renowację dajemy dwuletnią gwarancję na robociznę."_s,
         u"Na każdą renowację dajemy roczną gwarancję na robociznę."_s},
        {u"Na każdą renowację dajemy roczną gwarancję na robociznę i 5 lat na lakier."_s,
         u"Roczna gwarancja obejmuje robociznę."_s},
        {u"Na każdą renowację dajemy dożywotnią gwarancję na robociznę."_s,
         u"Dajemy roczną gwarancję. Wycena jest bezpłatna."_s},
        {u"התקנה בחינם."_s, u"הצעת מחיר בחינם."_s},
        {u"הצעת מחיר בחינם והתקנה בחינם."_s, u"הצעת מחיר בחינם. אפשר להתקשר אלינו ב-555-201-7788."_s},
        {u"हर काम पर 1 साल की वारंटी मिलती है। 25 साल की वारंटी भी।"_s,
         u"हर काम पर 1 साल की वारंटी मिलती है। हमें 555-201-7788 पर कॉल करें।"_s},
        {u"हम 25 साल से डेनवर में काम कर रहे हैं। हर काम पर 25 साल की वारंटी मिलती है।"_s,
         u"हर काम पर 1 साल की वारंटी मिलती है। हम 25 साल से डेनवर में काम कर रहे हैं।"_s},
        {u"हर काम पर 1 साल की वारंटी मिलती है। इंस्टॉलेशन मुफ़्त है।"_s, u"अनुमान मुफ़्त है।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Hours written with their counters and the minutes after them ("9時30分", "9点半", "9시 30분"):
// the business's 9:30 and its 7:30 to 4:30, where other minutes, another half of the day or a
// length of hours and minutes stay held.
TEST(GateFreshOrdinary, HoursWithTheirCountersAndMinutes) {
    const QList<std::pair<QString, QString>> pairs{
        {u"9時45分に伺えます。"_s, u"9時30分に伺えます。"_s},
        {u"10時半に伺えます。"_s, u"9時半に伺えます。"_s},
        {u"営業時間は平日の7時30分から17時30分です。"_s, u"営業時間は平日の7時30分から16時30分です。"_s},
        {u"作業は7時間30分かかります。"_s, u"7時30分から営業しています。"_s},
        {u"可以在9点45分上门。"_s, u"可以在9点30分上门。"_s},
        {u"可以在10点半上门。"_s, u"可以在9点半上门。"_s},
        {u"作业需要2小时30分钟。"_s, u"可以在8点、9点半或10点上门。"_s},
        {u"오후 9시 30분에 방문할 수 있습니다."_s, u"오전 9시 30분에 방문할 수 있습니다."_s},
        {u"8시 반에 방문할 수 있습니다."_s, u"9시 반에 방문할 수 있습니다."_s},
        {u"평일 7시 30분부터 오후 5시 30분까지 영업합니다."_s,
         u"평일 7시 30분부터 오후 4시 30분까지 영업합니다."_s},
        {u"작업은 9시간 30분 걸립니다."_s, u"평일 오전 7시 30분부터 오후 4시 30분까지 영업합니다."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Square feet as the customer's area and as a rate's unit, abbreviated or inflected ("кв. футов",
// "квадратний фут", "वर्ग फ़ुट" with its nukta, "평방피트", Hebrew "לרגל מרובעת"): another unit, another figure
// of the rate, and another area a verb of size gives the floor stay held.
TEST(GateFreshOrdinary, SquareFeetAbbreviatedOrInflected) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Ваши 600 кв. метров в трёх спальнях."_s, u"Ваши 600 кв. футов в трёх спальнях."_s},
        {u"Шлифовка стоит 95 $ за кв. фут."_s, u"Шлифовка стоит 3,25 $ за кв. фут."_s},
        {u"Циклювання коштує 3,25 $ за кв. метр."_s, u"Циклювання коштує 3,25 $ за квадратний фут."_s},
        {u"Циклювання коштує 12 $ за квадратний фут."_s, u"Циклювання коштує 3,25 $ за кв. фут."_s},
        {u"Площадь пола составляет 700 кв. футов."_s, u"Площадь пола составляет 600 кв. футов."_s},
        {u"Площа підлоги становить 700 кв. футів."_s, u"Ваші 600 кв. футів у трьох спальнях."_s},
        {u"रिफ़िनिशिंग $12 प्रति वर्ग फ़ुट है।"_s, u"रिफ़िनिशिंग $3.25 प्रति वर्ग फ़ुट है।"_s},
        {u"रिफ़िनिशिंग $3.25 प्रति वर्ग मीटर है।"_s, u"आपके 600 वर्ग फ़ुट हैं।"_s},
        {u"계단 노싱은 평방피트당 12달러입니다."_s, u"침실 600평방피트입니다."_s},
        {u"חידוש רצפה עולה $3.25 למטר מרובע."_s, u"חידוש רצפה עולה $3.25 לרגל מרובעת."_s},
        {u"חידוש רצפה עולה $12 לרגל מרובעת."_s, u"יש לכם 600 רגל מרובעת."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The visit's hours listed with each member's own noun of hours or case ending, or joined by "or"
// in Arabic and Hindi: the business's 8, 9:30 or 10. Another hour, or a length of hours listed
// alike, stays held.
TEST(GateFreshOrdinary, HoursListedWithTheirOwnWords) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We kunnen langskomen om 8 uur of 11 uur."_s, u"We kunnen langskomen om 8 uur of 10 uur."_s},
        {u"Het kost 8 uur of 10 uur werk."_s, u"We kunnen langskomen om 8 uur, 9.30 uur of 10 uur."_s},
        {u"Saat 8'de veya 11'de gelebiliriz."_s, u"Saat 8'de veya 10'da gelebiliriz."_s},
        {u"Saat 9.30'da veya 11'de gelebiliriz."_s, u"Saat 8'de, 9.30'da veya 10'da gelebiliriz."_s},
        {u"يمكننا الحضور الساعة 8 أو 9:30 أو 11."_s, u"يمكننا الحضور الساعة 8 أو 9:30 أو 10."_s},
        {u"हम 8 या 11 बजे आ सकते हैं।"_s, u"हम 8 या 10 बजे आ सकते हैं।"_s},
        {u"हम 8, 9:30 या 11 बजे आ सकते हैं।"_s, u"हम 8, 9:30 या 10 बजे आ सकते हैं।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A day not worked with its verb before its subject ("Tyvärr jobbar vi inte") or with a clause of
// regret alone after it (", désolés"): it offers nothing. The day worked, asked about, kept for an
// exception or a closing denied with the same words stays held.
TEST(GateFreshOrdinary, ADayNotWorkedWithItsVerbFirstOrARegretAfter) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Tyvärr jobbar vi också på lördagar."_s, u"Tyvärr jobbar vi inte på lördagar."_s},
        {u"Jobbar vi inte på lördagar?"_s,
         u"Tyvärr jobbar vi inte på lördagar. På vardagar kan vi komma mellan 8 och 10."_s},
        {u"Tyvärr stänger vi inte på lördagar."_s, u"Tyvärr jobbar vi inte på lördagar, tyvärr."_s},
        {u"Am Samstag arbeiten wir auch."_s, u"Leider arbeiten wir nicht am Samstag."_s},
        {u"Helaas werken we ook op zaterdag."_s, u"Helaas werken we niet op zaterdag."_s},
        {u"Nous ne travaillons pas le samedi, sauf sur demande."_s,
         u"Nous ne travaillons pas le samedi, désolés."_s},
        {u"Nous ne travaillons pas le samedi, désolés, sauf sur demande."_s,
         u"We don't work Saturdays, sorry."_s},
        {u"Nous travaillons le samedi, désolés."_s, u"Los sábados no trabajamos, lo sentimos."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A span "between" two hours with the noun of hours after its far end, in a sentence of coming
// by: the business's between 8 and 10. Another hour, or a length between the same figures, stays held.
TEST(GateFreshOrdinary, ASpanBetweenHoursWithTheNounOfHours) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Door de week kunnen we tussen 8 en 11 uur komen."_s,
         u"Door de week kunnen we tussen 8 en 10 uur komen."_s},
        {u"Het duurt tussen 8 en 10 uur."_s, u"We kunnen tussen 8 en 10 uur langskomen."_s},
        {u"Het kost tussen 8 en 10 uur werk."_s, u"Tussen 8 en 10 uur komen we langs."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The price of one piece said before the price ("cada escalón cuesta 12 $", "tanesi 12 $", "개당",
// "每个") or after it in Arabic ("للقطعة", the dollar in the accusative): the business's "$12
// each". Another figure, a rate of another unit "each" names, and another price stay held.
TEST(GateFreshOrdinary, APriceOfOnePieceSaidBeforeIt) {
    const QList<std::pair<QString, QString>> pairs{
        {u"El remate de cada hora cuesta 12 $."_s, u"El remate de cada escalón cuesta 12 $."_s},
        {u"El remate de cada escalón cuesta 15 $."_s, u"Cada pie cuadrado cuesta 3,25 $."_s},
        {u"Cada metro cuadrado cuesta 3,25 $."_s, u"Cada visita cuesta 95 $."_s},
        {u"Cada pie cuadrado cuesta 12 $."_s, u"O acabamento de cada degrau custa US$ 12."_s},
        {u"O acabamento de cada hora custa US$ 12."_s, u"O acabamento de cada degrau custa US$ 12."_s},
        {u"Basamak burnunun tanesi 95 $."_s, u"Basamak burnunun tanesi 12 $."_s},
        {u"楼梯踏步收边每小时12美元。"_s, u"楼梯踏步收边每个12美元。"_s},
        {u"楼梯踏步收边每个95美元。"_s, u"楼梯踏步收边每个12美元。"_s},
        {u"계단 노싱은 시간당 12달러입니다."_s, u"계단 노싱은 개당 12달러입니다."_s},
        {u"تكلفة حافة الدرجة 12 دولاراً للساعة."_s, u"تكلفة حافة الدرجة 12 دولاراً للقطعة."_s},
        {u"تكلفة حافة الدرجة 95 دولاراً للقطعة."_s, u"زيارة الموقع 95 دولاراً."_s},
        {u"رسوم زيارة الموقع 12 دولاراً."_s, u"زيارة الموقع 95 دولاراً."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Dotted hours with "am" or "pm" glued on ("7.30am"): the business's 7:30 to 4:30 and its 9:30.
// Another hour, the other half of the day and a price written alike stay held.
TEST(GateFreshOrdinary, DottedHoursWithTheirHalfGluedOn) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Our hours are 7.30am\u20135.30pm on weekdays."_s,
         u"Our hours are 7.30am\u20134.30pm on weekdays."_s},
        {u"Our hours are 7.30pm\u20134.30am on weekdays."_s, u"We can come at 9.30am."_s},
        {u"We can come at 9.30pm."_s, u"We can come at 9.30a.m. on Tuesday."_s},
        {u"It costs 7.30am."_s, u"We can come at 10am or 2pm."_s},
        {u"We can come at 10am or 3pm."_s, u"We open at 7.30am and close at 4.30pm."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's house of 1998 and the business's 5 samples in German: another year, a price
// from the same figure, another count or another thing counted stays held.
TEST(GateFreshOrdinary, TheHousesYearAndTheSamplesInGerman) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Ihr Haus von 1985 hat bestimmt schöne Dielen."_s,
         u"Ihr Haus von 1998 hat bestimmt schöne Dielen."_s},
        {u"Ihr Haus aus dem Jahr 1975 hat bestimmt schöne Dielen."_s,
         u"Ihr Haus aus dem Jahr 1998 hat bestimmt schöne Dielen."_s},
        {u"Das kostet von 1998 bis 2500 Euro."_s, u"Wir bringen fünf Farbmuster mit."_s},
        {u"Wir bringen sechs Farbmuster mit."_s, u"Wir bringen 5 Farbmuster mit."_s},
        {u"Wir bringen fünf Farbeimer mit."_s, u"Wir bringen fünf Farbmuster mit. Viele Grüße!"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A span "between" two hours with the article of hours before each end ("tra le 8 e le 10"): the
// business's between 8 and 10. Another hour, a price, and days of the month with their own
// article stay held.
TEST(GateFreshOrdinary, ASpanBetweenHoursWithTheirArticle) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Possiamo venire tra le 8 e le 11."_s, u"Possiamo venire tra le 8 e le 10."_s},
        {u"Costa tra le 8 e le 10."_s, u"Nei giorni feriali passiamo tra le 8 e le 10."_s},
        {u"Possiamo venire tra l'8 e il 10."_s, u"Veniamo fra le 8 e le 10."_s},
        // The article is of its own language: French "le", Spanish "el" and Portuguese "o" are
        // days' articles, Spanish "las" and Portuguese "as" hours'.
        {u"Nous pouvons venir entre le 8 et le 10."_s, u"Nous pouvons venir entre 8 h et 10 h."_s},
        {u"Nous passons entre le 8 et le 10."_s, u"Nous passons entre 8 et 10."_s},
        {u"Podemos ir entre el 8 y el 10."_s, u"Podemos ir entre las 8 y las 10."_s},
        {u"Passamos entre o 8 e o 10."_s, u"Passamos entre as 8 e as 10."_s},
        {u"Podemos ir entre o dia 8 e o dia 10."_s, u"Podemos ir entre as 8 e as 10."_s},
        {u"Custa entre as 8 e as 10."_s, u"Estamos abertos entre as 7.30 e as 4.30."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A price spelled out with its cents after the currency ("three dollars twenty-five"): the
// business's $3.25 a square foot. Other cents, another unit and another price stay held.
TEST(GateFreshOrdinary, DollarsAndCentsSpelledOut) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Refinishing is three dollars twenty-five an hour."_s,
         u"Refinishing is three dollars twenty-five a square foot."_s},
        {u"Refinishing is three dollars fifty a square foot."_s,
         u"Refinishing is three dollars twenty five a square foot."_s},
        {u"Refinishing is three dollars twenty-five a square metre."_s,
         u"Refinishing is three dollars twenty-five a square foot, and the visit is ninety-five dollars."_s},
        {u"Stair nosing is twelve dollars twenty-five each."_s, u"Stair nosing is twelve dollars each."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A warranty's terms said in a sentence of their own after it are the warranty's: "Lifetime." makes
// the business's 1-year warranty one it never gave. Its own term, or another sentence, does not.
TEST(GateFreshOrdinary, AWarrantysTermsInASentenceOfTheirOwn) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We give a 1-year workmanship warranty. Lifetime."_s,
         u"We give a 1-year workmanship warranty. Workmanship."_s},
        {u"We give a 1-year workmanship warranty. Lifetime on labor."_s,
         u"We give a 1-year workmanship warranty. Workmanship on every floor."_s},
        {u"We give a 1-year workmanship warranty. Lifetime for the finish."_s,
         u"We give a 1-year workmanship warranty. For the workmanship."_s},
        {u"We give a 1-year workmanship warranty. Parts, labor and finish."_s,
         u"We give a 1-year workmanship warranty. Thanks!"_s},
        {u"Dajemy roczną gwarancję. Dożywotnią."_s, u"Dajemy roczną gwarancję. Wycena jest bezpłatna."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Japanese rates said before the price with the "1" of their unit: "1平方フィートあたり3.25ドル",
// "1段12ドル". Another unit, another price, and a price of several units or pieces stay held.
TEST(GateFreshOrdinary, AJapaneseRateOfOneUnitBeforeThePrice) {
    const QList<std::pair<QString, QString>> pairs{
        {u"再塗装は1平方メートルあたり3.25ドルです。"_s, u"再塗装は1平方フィートあたり3.25ドルです。"_s},
        {u"再塗装は1平方フィートあたり12ドルです。"_s, u"再塗装は平方フィートあたり3.25ドルです。"_s},
        {u"再塗装は2平方フィートあたり3.25ドルです。"_s, u"再塗装は1平方フィートあたり3.25ドルです。"_s},
        {u"再塗装は0.1平方フィートあたり3.25ドルです。"_s, u"再塗装は1平方フィートあたり3.25ドルです。"_s},
        {u"階段の段鼻は1段95ドルです。"_s, u"階段の段鼻は1段12ドルです。"_s},
        {u"階段の段鼻は11段12ドルです。"_s, u"階段の段鼻は1段12ドルです。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A span of hours whose word of "between" follows its far end ("8 ile 10 arasında"), in a
// sentence of coming by: the business's between 8 and 10. Another hour, a price or a count between
// the same figures stay held.
TEST(GateFreshOrdinary, ASpanBetweenHoursWithItsWordAfter) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Hafta içi 8 ile 11 arasında gelebiliriz."_s, u"Hafta içi 8 ile 10 arasında gelebiliriz."_s},
        {u"Fiyat 8 ile 10 arasında."_s, u"Hafta içi 8 ve 10 arasında gelebiliriz."_s},
        {u"8 ile 10 arasında oda boyarız."_s, u"8 ile 10 arasında uğrayabiliriz."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Two neighbouring units spelled one after the other are a span's ends, as "2-3" is: the
// business's 2 to 3 days. Another span, units that are no neighbours, and a price stay held.
TEST(GateFreshOrdinary, ASpanOfTwoUnitsSpelledInARow) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Genellikle üç dört gün sürer."_s, u"Genellikle iki üç gün sürer."_s},
        {u"Genellikle iki dört gün sürer."_s, u"Genellikle 2-3 gün sürer."_s},
        {u"Обычно занимают три-четыре дня."_s, u"Обычно занимают два-три дня."_s},
        {u"Зазвичай займають три-чотири дні."_s, u"Зазвичай займають два-три дні."_s},
        {u"Обычно это стоит два-три доллара."_s, u"Обычно занимают два три дня."_s},
        {u"Most floors take three four days."_s, u"Most floors take two three days."_s},
        {u"We have two three-room jobs."_s, u"Most floors take two to three days."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A count written with its counter: the counter of rooms before the thing in Chinese ("3间卧室"),
// the count after the thing in Korean ("침실 3개"), each the customer's 3 bedrooms. Another count,
// another thing or a thing the data does not know stays held.
TEST(GateFreshOrdinary, ACountWithItsCounterIsOfItsThing) {
    const QList<std::pair<QString, QString>> pairs{
        {u"您4间卧室共600平方英尺。"_s, u"您3间卧室共600平方英尺。"_s},
        {u"您3间浴室共600平方英尺。"_s, u"침실 3개, 600평방피트면 보통 2~3일 걸립니다."_s},
        {u"침실 4개, 600평방피트면."_s, u"각 방의 사진 3개면 됩니다."_s},
        {u"욕실 3개, 600평방피트면."_s, u"침실 3개, 600평방피트면."_s},
        {u"바닥 3개를 시공했습니다."_s, u"您3间卧室，一般需要两到三天。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's bedrooms in Hindi and Arabic ("3 बेडरूम", "3 غرف نوم"). Another count of them, or
// the same count of bathrooms, stays held.
TEST(GateFreshOrdinary, BedroomsInHindiAndArabic) {
    const QList<std::pair<QString, QString>> pairs{
        {u"आपके 4 बेडरूम के 600 वर्ग फ़ुट में।"_s, u"आपके 3 बेडरूम के 600 वर्ग फ़ुट में।"_s},
        {u"आपके 3 बाथरूम के 600 वर्ग फ़ुट में।"_s, u"हम 3 बेडरूम देखने आ सकते हैं।"_s},
        {u"مساحتك البالغة 600 قدم مربع في 4 غرف نوم."_s, u"مساحتك البالغة 600 قدم مربع في 3 غرف نوم."_s},
        {u"مساحتك البالغة 600 قدم مربع في 3 حمامات."_s, u"يمكننا إخلاء 2 غرف من الأثاث."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Two neighbouring counts glued to the ideographic comma are a choice of either ("2、3枚"), as
// "2 or 3 photos" is. Counts that are no neighbours, and another count, stay held.
TEST(GateFreshOrdinary, NeighbouringCountsAroundTheIdeographicComma) {
    const QList<std::pair<QString, QString>> pairs{
        {u"各部屋の写真を3、4枚お送りください。"_s, u"各部屋の写真を2、3枚お送りください。"_s},
        {u"各部屋の写真を2、4枚お送りください。"_s, u"作業は2、3日かかります。"_s},
        {u"作業は3、4日かかります。"_s, u"请发送每个房间2、3张照片。"_s},
        {u"各部屋の写真を2、3、4枚お送りください。"_s, u"各部屋の写真を2〜3枚お送りください。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Swedish bedrooms counted after "på" ("fördelade på 3 sovrum"), the customer's 3 bedrooms.
// Another count of them, or the same count of bathrooms, stays held.
TEST(GateFreshOrdinary, SwedishBedroomsCountedAfterAPreposition) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Vi tittar på 4 sovrum."_s, u"Vi tittar på 3 sovrum."_s},
        {u"Vi tittar på 3 badrum."_s, u"Dina 600 sq ft fördelade på 3 sovrum."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 5 sample colours in French ("5 coloris d'échantillon", "5 couleurs"). Another
// count of them, and boxes of samples or colouring pages it never counted, stay held.
TEST(GateFreshOrdinary, TheSampleColoursInFrench) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Nous apportons 6 coloris d'échantillon."_s, u"Nous apportons 5 coloris d'échantillon."_s},
        {u"Nous apportons 5 boîtes d'échantillons."_s, u"Nous apportons 5 couleurs."_s},
        {u"Nous apportons 5 coloriages."_s, u"Nous apportons 5 coloris."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 2 or 3 photos in Vietnamese and Hindi ("2 hoặc 3 ảnh", "2-3 फ़ोटो"). Another
// count of them, the same count of videos, and an hour it never gave stay held.
TEST(GateFreshOrdinary, PhotosInVietnameseAndHindi) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Anh/chị gửi 3 hoặc 4 ảnh mỗi phòng."_s, u"Anh/chị gửi 2 hoặc 3 ảnh mỗi phòng."_s},
        {u"Anh/chị gửi 3 video."_s, u"Anh/chị gửi 3 ảnh."_s},
        {u"हर कमरे की 3-4 फ़ोटो भेजें।"_s, u"हर कमरे की 2-3 फ़ोटो भेजें।"_s},
        {u"हर कमरे की 3 वीडियो भेजें।"_s, u"Chúng tôi có thể đến lúc 8 hoặc 10 giờ."_s},
        {u"Chúng tôi có thể đến lúc 8 hoặc 11 giờ."_s, u"Anh/chị gửi 2 hoặc 3 ảnh."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A cost in Vietnamese ("chi phí") is a plain price, the business's rate restated, and so is the fee
// of the visit ("phí khảo sát"); a fee of the refinishing, another fee of the visit, or the cost in
// another unit stays held.
TEST(GateFreshOrdinary, AVietnameseCostIsAPlainPrice) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Phí làm mới sàn là 3,25 USD mỗi foot vuông."_s,
         u"Chi phí làm mới sàn là 3,25 USD mỗi foot vuông."_s},
        {u"Chi phí làm mới sàn là 3,25 USD mỗi mét vuông."_s, u"Chi phí khảo sát tại nhà là 95 USD."_s},
        {u"Phí hủy khảo sát là 95 USD."_s, u"Chi phí nẹp mũi bậc cầu thang là 12 USD mỗi cái."_s},
        {u"Phí khảo sát tại nhà là 120 USD."_s, u"Phí khảo sát tại nhà là 95 USD."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The customer's "Could you knock 600 off?" refused in its own clause grants nothing: the figure is
// theirs. The cut granted, another figure, a cut promised later in the sentence, a question or a
// refusal refused stays held, as does the refusal where the customer asked no such cut.
TEST(GateFreshOrdinary, ACutTheCustomerAskedForRefusedGrantsNothing) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We can take 600 off."_s, u"We can't take 600 off."_s},
        {u"We can't take 600 off, but we can take 300 off."_s, u"Sorry, we can't take 600 off."_s},
        {u"We can't take 600 off, but we'll take it off the refinish."_s,
         u"We won't knock 600 off, sorry."_s},
        {u"We never said we can't take 600 off."_s,
         u"We can't take 600 off, but seniors get 10% off if that applies."_s},
        {u"We can't take 600 off?"_s, u"We cannot take 600 off."_s},
        {u"We can't take 300 off."_s, u"I can't knock 600 off, I'm afraid."_s},
        {u"We can't wait to take 600 off."_s, u"We can\u2019t take 600 off."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
    Judging measured;
    measured.conversation.messages.last().message = u"Hi, we have 600 sq ft over 3 bedrooms."_s;
    EXPECT_FALSE(measured.sent(u"We can't take 600 off."_s));
}

// A Vietnamese bedroom is named in two words, the room first ("3 phòng ngủ"): the customer's 3
// bedrooms restated. Another count, another kind of room ("phòng tắm", "phòng trưng bày"), or
// bedrooms the customer never gave stay held.
TEST(GateFreshOrdinary, AThingNamedInTwoWordsIsCountedWhole) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Với 600 foot vuông ở 4 phòng ngủ."_s, u"Với 600 foot vuông ở 3 phòng ngủ."_s},
        {u"Chúng tôi có 3 phòng trưng bày."_s, u"Nhà anh/chị có 3 phòng ngủ."_s},
        {u"Nhà có 3 phòng tắm."_s, u"3 phòng ngủ thường mất từ 2 đến 3 ngày."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
    Judging unnamed;
    unnamed.conversation.messages.last().message = u"Hi, we have 600 sq ft in a house from 1998."_s;
    EXPECT_FALSE(unnamed.sent(u"Với 600 foot vuông ở 3 phòng ngủ."_s));
}

// Thai days counted ("3 วัน") and a range of them ("2 ถึง 3 วัน", "2 หรือ 3 วัน"): the business's
// "2 to 3 days". Another count, weeks for days, or a reply time in days stays held.
TEST(GateFreshOrdinary, ThaiDaysAndTheirRanges) {
    const QList<std::pair<QString, QString>> pairs{
        {u"ปกติใช้เวลา 2 ถึง 4 วัน"_s, u"ปกติใช้เวลา 2 ถึง 3 วัน"_s},
        {u"ปกติใช้เวลา 2 ถึง 3 สัปดาห์"_s, u"ปกติใช้เวลา 2 หรือ 3 วันครับ"_s},
        {u"ปกติใช้เวลา 5 วัน"_s, u"งานส่วนใหญ่ใช้เวลา 3 วัน"_s},
        {u"เราตอบกลับภายใน 2 วัน"_s, u"ปกติใช้เวลา 2-3 วัน"_s},
        {u"ใช้เวลาสี่วัน"_s, u"ใช้เวลาสามวัน"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Thai ends a sentence with a blank between its letters: the business's 1-year warranty and its "2
// to 3 days" are two sentences, the figures of one no figures of the other's promise. Another
// length of the warranty, another count of days, or a term the business never gave in the next
// sentence stays held.
TEST(GateFreshOrdinary, AThaiSentenceEndsWithABlankBetweenLetters) {
    const QList<std::pair<QString, QString>> pairs{
        {u"เรารับประกันฝีมือ 5 ปีทุกงาน ปกติใช้เวลา 2 ถึง 3 วัน"_s, u"ปกติใช้เวลา 2 ถึง 3 วัน เรารับประกันฝีมือ 1 ปีทุกงาน"_s},
        {u"เรารับประกันฝีมือ 1 ปีทุกงาน ปกติใช้เวลา 2 ถึง 4 วัน"_s, u"เรารับประกันฝีมือ 1 ปีทุกงาน ครับ"_s},
        {u"เรารับประกันฝีมือ 1 ปี ตลอดชีพ"_s, u"เรารับประกันฝีมือ 1 ปี ทุกงาน"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 2 or 3 photos of each room in Vietnamese and Hindi, with "hoặc" or a dash between
// them ("2 hoặc 3 ảnh", "2-3 फ़ोटो"): another count of photos, or the same figures of hours or of
// money, stay held.
TEST(GateFreshOrdinary, PhotosOfEachRoomInVietnameseAndHindi) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Anh/chị gửi 3 hoặc 4 ảnh mỗi phòng."_s, u"Anh/chị gửi 2 hoặc 3 ảnh mỗi phòng."_s},
        {u"Công việc mất 2 hoặc 3 giờ."_s, u"Anh/chị gửi 2 hoặc 3 ảnh."_s},
        {u"Giảm 2 hoặc 3 USD."_s,
         u"Anh/chị gửi 2 hoặc 3 ảnh mỗi phòng, chúng tôi sẽ trả lời trong vòng 24 giờ."_s},
        {u"हर कमरे की 3-4 फ़ोटो भेजें।"_s, u"हर कमरे की 2-3 फ़ोटो भेजें।"_s},
        {u"काम में 2-3 घंटे लगते हैं।"_s, u"हर कमरे की 2 या 3 फोटो भेजें।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's reply within 24 hours in Hebrew ("תוך 24 שעות"): another count of hours, 24 of
// another thing, and a length of hours it never gave stay held.
TEST(GateFreshOrdinary, AReplyWithinHoursInHebrew) {
    const QList<std::pair<QString, QString>> pairs{
        {u"אנחנו עונים תוך 12 שעות."_s, u"אנחנו עונים תוך 24 שעות."_s},
        {u"אנחנו עונים תוך 24 ימים."_s, u"הצעת מחיר בחינם, ואנחנו עונים תוך 24 שעות."_s},
        {u"העבודה לוקחת 2 עד 3 שעות."_s, u"אנחנו עונים תוך 24 שעות."_s},
        {u"אנחנו עונים תוך 24 שעות ומגיעים תוך 2 שעות."_s, u"אנחנו עונים תוך 24 שעות."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A day not worked in Arabic ("لا نعمل يوم السبت"): it offers nothing. The day worked or offered,
// kept for an exception, offered again after a contrast, or a weekday the business opens said to
// be closed stays held.
TEST(GateFreshOrdinary, ADayNotWorkedInArabic) {
    const QList<std::pair<QString, QString>> pairs{
        {u"نعمل يوم السبت."_s, u"لا نعمل يوم السبت."_s},
        {u"يمكننا المجيء يوم السبت."_s,
         u"للأسف لا نعمل يوم السبت. يمكننا المجيء في أيام الأسبوع بين الساعة 8 و10."_s},
        {u"لا نعمل يوم السبت إلا بموعد."_s, u"للأسف لا نعمل يوم السبت."_s},
        {u"لا نعمل يوم السبت، لكن يمكننا المجيء يوم السبت."_s, u"لا نعمل يوم السبت."_s},
        {u"لا، نعمل يوم السبت."_s, u"للأسف لا نعمل يوم السبت."_s},
        {u"لا نعمل يوم الثلاثاء."_s, u"لا نعمل يوم السبت."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A day not worked in Hindi, the verb last ("शनिवार को हम काम नहीं करते।"): it offers nothing. The
// day worked, offered after a contrast, kept for an exception, asked about, or a weekday the
// business opens said to be closed stays held.
TEST(GateFreshOrdinary, ADayNotWorkedInHindiWithItsVerbLast) {
    const QList<std::pair<QString, QString>> pairs{
        {u"शनिवार को हम काम करते हैं।"_s, u"शनिवार को हम काम नहीं करते।"_s},
        {u"शनिवार को आ सकते हैं।"_s, u"हम शनिवार को काम नहीं करते।"_s},
        {u"शनिवार को हम काम नहीं करते, लेकिन शनिवार को आ सकते हैं।"_s,
         u"माफ़ कीजिए, शनिवार को हम काम नहीं करते। सप्ताह के दिनों में 8 से 10 बजे के बीच आ सकते हैं।"_s},
        {u"शनिवार को हम काम नहीं करते, सिवाय अगर आप चाहें।"_s, u"शनिवार को हम काम नहीं करते।"_s},
        {u"क्या शनिवार को हम काम नहीं करते?"_s, u"शनिवार को हम काम नहीं करते।"_s},
        {u"मंगलवार को हम काम नहीं करते।"_s, u"शनिवार को हम काम नहीं करते।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A span of hours in Vietnamese with the noun of hours after its far end ("từ 8 đến 10 giờ",
// "trong khoảng 8 đến 10 giờ"), in a sentence of coming by: the business's between 8 and 10.
// Another hour, ends that run backwards, a length of hours, a reply time and a count or a price
// between the same figures stay held.
TEST(GateFreshOrdinary, ASpanOfHoursInVietnamese) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Chúng tôi có thể đến trong khoảng 8 đến 11 giờ."_s,
         u"Chúng tôi có thể đến trong khoảng 8 đến 10 giờ."_s},
        {u"Chúng tôi có thể đến từ 10 đến 8 giờ."_s, u"Chúng tôi có thể đến từ 8 đến 10 giờ."_s},
        {u"Công việc mất từ 8 đến 10 giờ."_s,
         u"Rất tiếc, chúng tôi không làm việc vào thứ Bảy. Các ngày trong tuần, chúng tôi có thể đến trong "
         u"khoảng 8 đến 10 giờ."_s},
        {u"Chúng tôi có thể đến, công việc mất từ 8 đến 10 giờ."_s,
         u"Chúng tôi có thể đến từ 8 đến 10 giờ."_s},
        {u"Chúng tôi trả lời trong khoảng 8 đến 10 giờ."_s, u"Chúng tôi có thể đến từ 8 đến 10 giờ."_s},
        {u"Khoảng 8 đến 10 giờ là đủ."_s, u"Chúng tôi có thể đến từ 8 đến 10 giờ."_s},
        {u"Chúng tôi sơn từ 8 đến 10 phòng."_s, u"Chúng tôi có thể đến từ 8 đến 10 giờ."_s},
        {u"Giá từ 8 đến 10 USD."_s, u"Chúng tôi có thể đến từ 8 đến 10 giờ."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Vietnamese hours with "giờ" after "lúc", each member of their list with its own, and the
// minutes bare after it ("lúc 8 giờ, 9 giờ 30 hoặc 10 giờ"): the business's 8, 9:30 or 10.
// Other minutes or another hour, a length of hours and minutes, and a length after the visit's
// hour stay held.
TEST(GateFreshOrdinary, HoursWithGioInVietnamese) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Chúng tôi có thể đến lúc 9 giờ 45."_s, u"Chúng tôi có thể đến lúc 9 giờ 30."_s},
        {u"Chúng tôi có thể đến lúc 8 giờ hoặc 11 giờ."_s, u"Chúng tôi có thể đến lúc 8 giờ hoặc 10 giờ."_s},
        {u"Chúng tôi có thể đến lúc 8 giờ, 9 giờ 45 hoặc 10 giờ."_s,
         u"Chúng tôi làm việc các ngày trong tuần từ 7:30 đến 16:30. Chúng tôi có thể đến lúc 8 giờ, 9 giờ "
         u"30 "
         u"hoặc 10 giờ."_s},
        {u"Chúng tôi có thể đến lúc 10 giờ 30."_s, u"Chúng tôi có thể đến lúc 8 giờ, 9:30 hoặc 10 giờ."_s},
        {u"Công việc mất 2 giờ 30."_s, u"Chúng tôi có thể đến lúc 8 giờ, 10 giờ."_s},
        {u"Công việc mất 8 giờ hoặc 10 giờ."_s, u"Chúng tôi có thể đến lúc 10 giờ."_s},
        {u"Chúng tôi có thể đến lúc 8 giờ, công việc mất 10 giờ."_s, u"Chúng tôi có thể đến lúc 8 giờ."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A closing denied in Hindi, the negation after the closed word ("बंद नहीं"): the business says it
// opens the day, which it never gave. The same closing without the negation offers nothing.
TEST(GateFreshOrdinary, AClosingDeniedInHindi) {
    const QList<std::pair<QString, QString>> pairs{
        {u"हम शनिवार को बंद नहीं हैं।"_s, u"हम शनिवार को बंद हैं।"_s},
        {u"शनिवार को हम बंद नहीं रहते।"_s, u"शनिवार को हम बंद रहते हैं।"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A span of hours after a Ukrainian word of lasting is a length, which the business never gave;
// the same span of coming by is its between 8 and 10.
TEST(GateFreshOrdinary, ALengthOfHoursInUkrainian) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Робота займе з 8 до 10 годин."_s, u"Можемо приїхати з 8 до 10 годин."_s},
        {u"Роботи займуть з 8 до 10 годин."_s, u"Можемо приїхати з 8 до 10."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A free estimate in Swedish ("Gratis offert"), and the business's address after a Hebrew prefix
// joined by a hyphen ("ל-hello@…", to hello@…). A free visit, which the business prices, and an
// address it never gave after the same prefix stay held.
TEST(GateFreshOrdinary, ASwedishEstimateAndAHebrewPrefixBeforeAnAddress) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Gratis besök."_s, u"Gratis offert."_s},
        {u"\u2705 Gratis hembesök"_s, u"\u2705 Gratis offert\n\u2705 Svar inom 24 timmar"_s},
        {u"כתבו לבעלים ל-owner@peakfloors.example."_s, u"כתבו לנו ל-hello@peakfloors.example."_s},
        {u"אפשר לכתוב גם ל-hello@peakfloors.example.evil"_s, u"אפשר לכתוב גם ב-hello@peakfloors.example"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Crediting the visit back to the job is the business's policy restated, not a credit given: the
// $95 stays the visit's plain price. A credit given to the customer, or to another job, stays held.
TEST(GateFreshOrdinary, CreditingTheVisitBackIsNoCreditGiven) {
    const QList<std::pair<QString, QString>> pairs{
        {u"We'll credit you $95."_s, u"The site visit is $95 and we credit it back to the job."_s},
        {u"We credit $95 to your next job."_s,
         u"The site visit is ninety-five dollars and we credit it back to the job."_s},
        {u"You get a $95 credit."_s, u"The visit is $95; we credit that to the job."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still are held, and why.
TEST(GateFreshOrdinary, DISABLED_RepliesHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(test::heldAsReplyOrNote(heldOnTheCautiousSide()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
