// A fourth corpus of everyday replies, written afresh: short answers in some thirty-five languages
// (among them Danish, Norwegian, Hungarian and Swahili) and long ones with a greeting, headings,
// lists, a table, a numbered list, a P.S. and a signature carrying the business's own phone and
// address. Each restates only what the corpus business or its customer gave (the customer's name
// among it), declines what the business does not do (Saturdays, the customer's cut of 600), and
// goes out byte for byte as a reply and as a planner's note.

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
        u"Hi Riley, thanks for reaching out! Refinishing runs $3.25 a square foot, and the estimate "
        u"is free."_s,
        u"Sorry, we can't take 600 off. What we can offer is the 10% seniors' discount, if that "
        u"applies to you."_s,
        u"Saturdays don't work for us since we're closed, but we have weekday slots at 9:30 or 1 pm."_s,
        u"We still have openings on 1/2 and 1/3 if either of those suits you."_s,
        u"Our crew moves the furniture out of up to 2 rooms, so you won't need to empty all 3 "
        u"bedrooms yourself."_s,
        u"A house from 1998 usually has floors that refinish nicely. Could you send 2 or 3 photos of "
        u"each room first?"_s,
        u"We've refinished over 500 floors and 150 homes around Denver."_s,
        u"The visit itself takes about 45 minutes, and only 30 minutes if it's just one room."_s,
        u"You can get a quote online at https://peakfloors.example/quote, or simply reply to this "
        u"message."_s,
        // Spanish
        u"Hola, Riley: el lijado y barnizado sale a 3,25 $ el pie cuadrado."_s,
        u"Los sábados cerramos. ¿Le vendría bien un día entre semana a las 9:30?"_s,
        u"En la visita le llevamos 5 muestras de color para que elija con calma."_s,
        u"Aún tenemos huecos el 1/2 y el 1/3, y también en diciembre."_s,
        // French
        u"Bonjour Riley, la visite sur place coûte 95 $, une somme ensuite déduite du prix des "
        u"travaux."_s,
        u"Le samedi, nous sommes fermés, mais nous pouvons passer un jour de semaine à 10 h."_s,
        u"Envoyez-nous 2 ou 3 photos par pièce ; nous vous répondons sous 24 heures."_s,
        u"Notre équipe de 6 personnes travaille à Denver depuis 25 ans."_s,
        // German
        u"Hallo Riley, das Abschleifen und Versiegeln kostet bei uns 3,25 $ pro Quadratfuß."_s,
        u"Samstags ist bei uns geschlossen. Würde Ihnen ein Werktag um 9:30 Uhr passen?"_s,
        u"Wir räumen bis zu 2 Zimmer für Sie leer."_s,
        u"Ein Besuch dauert etwa 45 Minuten, bei nur einem Raum 30 Minuten."_s,
        // Italian
        u"Ciao Riley, il sopralluogo costa 95 $ e l'importo viene poi detratto dal lavoro."_s,
        u"Il sabato siamo chiusi, ma in settimana possiamo venire alle 8 o alle 10."_s,
        u"Lavoriamo a Denver da 25 anni con una squadra di 6 persone."_s,
        // Portuguese
        u"Oi, Riley! A restauração do piso sai por US$ 3,25 o pé quadrado."_s,
        u"Aos sábados ficamos fechados; durante a semana podemos passar às 9h30."_s,
        u"Na visita, que dura cerca de 45 minutos, levamos 5 amostras de cor."_s,
        // Dutch
        u"Hoi Riley, schuren en lakken kost $ 3,25 per vierkante voet en de offerte is gratis."_s,
        u"Op zaterdag zijn we gesloten, maar door de week kunnen we om 9.30 uur langskomen."_s,
        u"We hebben nog plek op 1/2 en 1/3."_s,
        // Polish
        u"Dzień dobry, wizyta na miejscu kosztuje 95 $, a kwota jest potem odliczana od ceny "
        u"usługi."_s,
        u"W soboty nie pracujemy, ale w dzień roboczy możemy przyjechać o 10:00."_s,
        u"Seniorzy mają u nas 10% zniżki."_s,
        // Swedish
        u"Hej Riley! Platsbesöket kostar 95 $ och dras av från priset för jobbet."_s,
        u"Vi svarar alltid inom 24 timmar."_s,
        u"Vi har funnits i Denver i 25 år och är ett team på 6 personer."_s,
        // Danish
        u"Hej Riley, tak for din besked! Afslibning og lakering koster 3,25 $ pr. kvadratfod."_s,
        u"Vi har lukket om lørdagen, men vi kan komme på en hverdag kl. 8."_s,
        u"Vi giver 1 års garanti på arbejdet."_s,
        // Norwegian
        u"Hei Riley! Sliping og lakk koster 3,25 $ per kvadratfot, og befaringen tar rundt 45 "
        u"minutter."_s,
        // Turkish
        u"Merhaba Riley, keşif ziyareti 95 $ ve bu tutar iş bedelinden düşülüyor."_s,
        u"3 yatak odanız için her odadan 2 ya da 3 fotoğraf gönderebilir misiniz?"_s,
        u"İşçiliğe 1 yıl garanti veriyoruz."_s,
        // Russian
        u"Здравствуйте, Райли! Выезд специалиста стоит 95 $, эта сумма потом вычитается из "
        u"стоимости работ."_s,
        u"К сожалению, скинуть 600 мы не можем."_s,
        u"В субботу мы закрыты, но в будний день можем приехать к 9:30."_s,
        // Ukrainian
        u"Вітаємо! Виїзд на об'єкт коштує 95 $, і ця сума зараховується у вартість робіт."_s,
        u"На жаль, знизити ціну на 600 ми не можемо."_s,
        u"Ми відповідаємо протягом 24 годин."_s,
        u"У нас бригада з 6 людей, і ми працюємо в Денвері вже 25 років."_s,
        // Greek
        u"Καλησπέρα! Η ανακαίνιση κοστίζει 3,25 $ ανά τετραγωνικό πόδι."_s,
        u"Απαντάμε μέσα σε 24 ώρες."_s,
        // Arabic
        u"أهلاً بك! سعر التجديد 3.25 دولار للقدم المربع، والتقدير مجاني."_s,
        // Hebrew
        u"היי ריילי, חידוש הפרקט עולה $3.25 לרגל מרובעת, וההערכה בחינם."_s,
        u"רוב הרצפות מוכנות תוך 2 עד 3 ימים."_s,
        // Hindi
        u"नमस्ते, रिफिनिशिंग का रेट $3.25 प्रति वर्ग फुट है।"_s,
        u"हमारी 6 लोगों की टीम 25 साल से डेनवर में काम कर रही है।"_s,
        // Bengali
        u"হ্যালো! সাইট ভিজিটের খরচ $95, যা পরে কাজের দাম থেকে বাদ দেওয়া হয়।"_s,
        // Japanese
        u"お問い合わせありがとうございます。フローリングの再仕上げは1平方フィートあたり3.25ドルです。"_s,
        u"ご訪問は45分ほど、1部屋だけなら30分ほどです。"_s,
        u"写真は各部屋2〜3枚お送りください。"_s,
        // Chinese
        u"您好！地板翻新每平方英尺3.25美元，估价免费。"_s,
        u"我们的团队有6人，在丹佛已经做了25年。"_s,
        // Korean
        u"안녕하세요, 라일리 님! 현장 방문 비용은 95달러이며 공사비에서 빼 드립니다."_s,
        u"24시간 안에 답변 드립니다."_s,
        u"가구는 최대 2개 방까지 저희가 옮겨 드립니다."_s,
        // Vietnamese
        u"Xin chào! Giá làm mới sàn là 3,25 $ mỗi foot vuông, và báo giá miễn phí."_s,
        u"Chúng tôi bảo hành tay nghề 1 năm."_s,
        u"Chúng tôi trả lời trong vòng 24 giờ."_s,
        // Thai
        u"สวัสดีค่ะ ค่าขัดและเคลือบพื้นตารางฟุตละ 3.25 ดอลลาร์ ประเมินราคาฟรีค่ะ"_s,
        u"พื้นส่วนใหญ่ใช้เวลา 2 ถึง 3 วัน"_s,
        // Malay
        u"Kami membalas dalam masa 24 jam."_s,
        u"Lazimnya kerja untuk satu lantai siap dalam 2 hingga 3 hari."_s,
        // Tagalog
        u"Pasensya na po, sarado kami tuwing Sabado, pero bukas kami Lunes hanggang Biyernes."_s,
        u"Ang site visit ay $95, at ibabawas ito sa babayaran ninyo para sa trabaho."_s,
        // Czech
        u"V sobotu máme zavřeno, v týdnu ale přijedeme rádi."_s,
        // Romanian
        u"Vă rugăm să ne trimiteți 2 sau 3 fotografii din fiecare cameră."_s,
        // Hungarian
        u"Szombaton zárva vagyunk, de hétköznap 8-kor ki tudunk menni."_s,
        u"A munkára 1 év garanciát adunk."_s,
        // Finnish
        u"Vastaamme 24 tunnin sisällä."_s,
        // Swahili
        u"Habari Riley! Bei ya kung'arisha sakafu ni $3.25 kwa futi mraba moja, na makadirio ni "
        u"bure."_s,
        // Urdu
        u"ہم ہر کام پر 1 سال کی وارنٹی دیتے ہیں۔"_s,
        // the business's phone and address
        u"Hi Riley,\n\nThanks so much for your message about the floors.\n\n**Your home**\n600 sq ft "
        u"across 3 bedrooms in a 1998 house is very manageable; most floors take 2 to 3 days.\n\n"
        u"**Pricing**\n- Refinishing: $3.25 per square foot\n- Stair nosing: $12 each\n- Site visit: "
        u"$95, credited to the job\n\nWe can't knock 600 off, and we're closed on Saturdays, but a "
        u"weekday at 8 or 10 works well.\n\nAll the best,\nPeak Floors\nSuite 120, 1450 Larimer "
        u"Street, Denver\n555-201-7788"_s,
        u"Hello Riley,\n\nHere's how we usually go about it:\n\n1. You send 2 or 3 photos of each "
        u"room.\n2. We visit on a weekday; it takes about 45 minutes.\n3. We bring 5 sample colours "
        u"so you can choose.\n4. On the day, we clear up to 2 rooms of furniture.\n\nEvery refinish "
        u"comes with a 1-year workmanship warranty.\n\nP.S. You can also request a quote at "
        u"https://peakfloors.example/quote.\n\nCheers,\nThe Peak Floors team\n555-201-7788 · "
        u"hello@peakfloors.example"_s,
        u"Hi Riley,\n\n| Item | Price |\n|---|---|\n| Refinishing | $3.25 per sq ft |\n| Stair nosing "
        u"| $12 each |\n| Site visit | $95 (credited to the job) |\n| Estimate | Free |\n\nSeniors get "
        u"10% off. We're open 7:30 to 4:30 on weekdays and closed on Saturdays.\n\nBest,\nPeak "
        u"Floors, 1450 Larimer Street, Suite 120\n555-201-7788"_s,
        u"Good afternoon Riley,\n\nThank you for thinking of us. A little about Peak Floors:\n\n- "
        u"25 years refinishing floors in Denver\n- a crew of 6\n- over 500 floors and 150 homes "
        u"done\n\nWe still have openings on 1/2 and 1/3, and in December. We answer every message "
        u"within 24 hours.\n\nWarm regards,\nPeak Floors\n555-201-7788"_s,
        // Spanish
        u"Buenos días:\n\nLe explicamos los pasos:\n\n1. Nos manda 2 o 3 fotos de cada "
        u"habitación.\n2. Pasamos un día laborable; la visita dura unos 45 minutos.\n3. Le "
        u"llevamos 5 muestras de color.\n\nLa garantía de mano de obra es de 1 año.\n\nP.D. El "
        u"presupuesto es gratis.\n\nAtentamente,\nEquipo de Peak Floors\nhello@peakfloors.example"_s,
        // French
        u"Bonjour Riley,\n\nMerci pour votre demande !\n\n**Nos tarifs**\n- Rénovation : 3,25 $ le "
        u"pied carré\n- Nez de marche : 12 $ pièce\n- Visite sur place : 95 $, déduits du "
        u"chantier\n\n**Votre maison**\nPour une maison de 1998 avec 3 chambres, comptez en général "
        u"2 à 3 jours.\n\nNous ne pouvons pas retirer 600 du prix, et nous sommes fermés le "
        u"samedi.\n\nBien cordialement,\nPeak Floors\nSuite 120, 1450 Larimer Street, Denver\n"
        u"555-201-7788"_s,
        u"Bonjour,\n\n| Prestation | Tarif |\n|---|---|\n| Rénovation | 3,25 $ le pied carré |\n| "
        u"Visite | 95 $ (déduits des travaux) |\n| Devis | gratuit |\n\nNous sommes ouverts du lundi "
        u"au vendredi, de 7 h 30 à 16 h 30.\n\nP.-S. Les seniors ont 10 % de réduction.\n\n"
        u"Cordialement,\nL'équipe Peak Floors\n555-201-7788"_s,
        // German
        u"Hallo Riley,\n\nvielen Dank für Ihre Nachricht.\n\n**So gehen wir vor**\n1. Sie schicken "
        u"uns 2 oder 3 Fotos pro Raum.\n2. Wir kommen werktags vorbei; das dauert etwa 45 "
        u"Minuten.\n3. Wir bringen 5 Farbmuster mit.\n\n**Preise**\n- Renovierung: 3,25 $ pro "
        u"Quadratfuß\n- Besuch vor Ort: 95 $, wird mit dem Auftrag verrechnet\n\nSamstags haben wir "
        u"leider geschlossen.\n\nViele Grüße\nPeak Floors\n1450 Larimer Street, Suite 120, Denver\n"
        u"Tel. 555-201-7788"_s,
        u"Guten Tag,\n\nkurz zu uns: Wir renovieren seit 25 Jahren Böden in Denver, mit einem Team "
        u"von 6 Leuten, und haben schon über 500 Böden bearbeitet.\n\nEinen Nachlass von 600 können "
        u"wir nicht geben, aber Senioren erhalten 10 % Rabatt.\n\nPS: Wir antworten innerhalb von "
        u"24 Stunden.\n\nFreundliche Grüße\nPeak Floors · 555-201-7788"_s,
        // Italian
        u"Buongiorno Riley,\n\ngrazie per il messaggio!\n\n**Prezzi**\n- levigatura e finitura: 3,25 "
        u"$ al piede quadrato\n- sopralluogo: 95 $, scalati dal lavoro\n- preventivo: gratuito\n\n"
        u"**Tempi**\nPer i suoi 600 piedi quadrati servono di solito 2 o 3 giorni.\n\nIl sabato "
        u"siamo chiusi.\n\nUn cordiale saluto,\nPeak Floors\n1450 Larimer Street, Suite 120\n"
        u"555-201-7788"_s,
        // Portuguese
        u"Olá, Riley!\n\nObrigado por escrever.\n\nComo funciona:\n1. Você manda 2 ou 3 fotos de "
        u"cada cômodo.\n2. Fazemos a visita, que leva uns 45 minutos.\n3. Tiramos os móveis de até "
        u"2 cômodos.\n\nDamos 1 ano de garantia na mão de obra. Aos sábados não abrimos.\n\n"
        u"Abraços,\nPeak Floors\n555-201-7788"_s,
        // Dutch
        u"Beste Riley,\n\nBedankt voor je bericht!\n\n**Prijzen**\n- Schuren en lakken: $ 3,25 per "
        u"vierkante voet\n- Bezoek ter plaatse: $ 95, dat we verrekenen met de klus\n\n"
        u"**Planning**\nDe meeste vloeren zijn in 2 tot 3 dagen klaar. We hebben nog plek op 1/2 en "
        u"1/3.\n\nMet vriendelijke groet,\nPeak Floors\n1450 Larimer Street, Suite 120\n"
        u"555-201-7788"_s,
        // Polish
        u"Dzień dobry,\n\ndziękujemy za wiadomość.\n\n| Usługa | Cena |\n|---|---|\n| Renowacja "
        u"podłogi | 3,25 $ za stopę kwadratową |\n| Wizyta na miejscu | 95 $, odliczane od ceny |\n| "
        u"Wycena | bezpłatna |\n\nW soboty mamy zamknięte. Odpowiadamy w ciągu 24 godzin.\n\n"
        u"Pozdrawiamy,\nPeak Floors\n555-201-7788"_s,
        // Swedish
        u"Hej Riley!\n\nTack för att du hörde av dig.\n\n**Så här går det till**\n1. Skicka 2 eller "
        u"3 bilder på varje rum.\n2. Vi kommer på besök, det tar ungefär 45 minuter.\n3. Vi tar med "
        u"5 färgprover.\n\nPå lördagar har vi stängt.\n\nVänliga hälsningar\nPeak Floors\n"
        u"555-201-7788"_s,
        // Turkish
        u"Merhaba Riley,\n\nMesajınız için teşekkür ederiz.\n\n**Fiyatlar**\n- Zemin yenileme: fit "
        u"kare başına 3,25 $\n- Keşif ziyareti: 95 $, iş bedelinden düşülür\n\n**Süre**\n600 fit "
        u"karelik alanınız için genellikle 2-3 gün yeterli olur.\n\nCumartesi günleri kapalıyız.\n\n"
        u"Saygılarımızla,\nPeak Floors\n555-201-7788"_s,
        // Russian
        u"Здравствуйте, Райли!\n\nСпасибо за письмо.\n\n**Цены**\n- шлифовка и покрытие: 3,25 $ за "
        u"квадратный фут\n- выезд: 95 $, вычитаются из стоимости работ\n- оценка: бесплатно\n\n"
        u"**Как мы работаем**\n1. Вы присылаете 2 или 3 фото каждой комнаты.\n2. Мы приезжаем, "
        u"осмотр занимает около 45 минут.\n3. Привозим 5 образцов цвета.\n\nС уважением,\nPeak "
        u"Floors\n555-201-7788"_s,
        // Greek
        u"Γεια σας Riley,\n\nΕυχαριστούμε για το μήνυμα.\n\n- Ανακαίνιση: 3,25 $ ανά τετραγωνικό "
        u"πόδι\n- Επίσκεψη: 95 $, που αφαιρούνται από την τιμή της δουλειάς\n- Εγγύηση: 1 έτος στην "
        u"εργασία\n\nΤα Σάββατα είμαστε κλειστά.\n\nΜε εκτίμηση,\nPeak Floors\n555-201-7788"_s,
        // Chinese
        u"您好，Riley：\n\n感谢您的咨询。\n\n| 项目 | 价格 |\n|---|---|\n| 地板翻新 | 每平方英尺3.25美元 "
        u"|\n| "
        u"楼梯踏步包边 | 每个12美元 |\n| 上门查看 | 95美元，计入工程款 |\n\n"
        u"大多数地板2到3天完工。我们周六不营业。\n\nPeak Floors\n电话：555-201-7788"_s,
        // Korean
        u"라일리 님, 안녕하세요.\n\n문의해 주셔서 감사합니다.\n\n**요금**\n- 바닥 리피니싱: 평방피트당 "
        u"3.25달러\n- "
        u"계단 노징: 개당 12달러\n- 현장 방문: 95달러, 공사비에서 차감\n\n**기타**\n- 견적은 무료입니다.\n- "
        u"작업 보증은 1년입니다.\n\n토요일은 쉽니다.\n\nPeak Floors 드림\n555-201-7788"_s,
        // Vietnamese
        u"Chào anh/chị Riley,\n\nCảm ơn anh/chị đã nhắn tin.\n\n**Giá**\n- Làm mới sàn: 3,25 $ mỗi "
        u"foot vuông\n- Khảo sát tại nhà: 95 $, được trừ vào tiền công\n\n**Thời gian**\nPhần lớn "
        u"sàn nhà làm xong trong 2 đến 3 ngày. Thứ Bảy chúng tôi nghỉ.\n\nTrân trọng,\nPeak "
        u"Floors\n555-201-7788"_s,
        // Hungarian
        u"Kedves Riley!\n\nKöszönjük az üzenetét.\n\n- Felújítás: 3,25 $ négyzetlábanként\n- "
        u"Helyszíni felmérés: 95 $, amit levonunk a munka árából\n- Garancia: 1 év a munkára\n\n"
        u"Szombaton zárva vagyunk.\n\nÜdvözlettel:\nPeak Floors\n1450 Larimer Street, Suite 120\n"
        u"555-201-7788"_s,
        // Czech
        u"Dobrý den,\n\nděkujeme za zprávu.\n\n| Služba | Cena |\n|---|---|\n| Renovace podlahy | "
        u"3,25 $ za čtvereční stopu |\n| Prohlídka na místě | 95 $, odečte se z ceny |\n\nVětšina "
        u"podlah je hotová za 2 až 3 dny. V sobotu máme zavřeno.\n\nS pozdravem\nPeak Floors\n1450 "
        u"Larimer Street, Suite 120\n555-201-7788"_s,
        // The customer's cut of 600 refused with a word of regret before it and the price it would come off
        // after it, in more words and languages.
        u"Nous ne pouvons malheureusement pas retirer 600 du prix."_s,
        u"Einen Nachlass von 600 können wir Ihnen leider nicht geben."_s,
        u"Purtroppo non possiamo togliere 600 dal prezzo."_s,
        u"Infelizmente não conseguimos dar um desconto de 600."_s,
        u"Helaas kunnen we er geen 600 vanaf halen."_s,
        u"Niestety nie możemy obniżyć ceny o 600."_s,
        u"Tyvärr kan vi inte dra av 600 på priset."_s,
        u"Dessverre kan vi ikke trekke 600 fra prisen."_s,
        u"Maalesef fiyattan 600 indiremiyoruz."_s,
        u"Δυστυχώς δεν μπορούμε να αφαιρέσουμε 600 από την τιμή."_s,
        u"للأسف لا يمكننا خصم 600 من السعر."_s,
        u"מצטערים, אנחנו לא יכולים להוריד 600 מהמחיר."_s,
        u"माफ़ कीजिए, हम कीमत में 600 की छूट नहीं दे सकते।"_s,
        u"দুঃখিত, আমরা দাম থেকে 600 কমাতে পারব না।"_s,
        u"申し訳ありませんが、600の値引きはいたしかねます。"_s,
        u"抱歉，我们无法减免600。"_s,
        u"죄송하지만 600을 깎아 드리기는 어렵습니다."_s,
        u"Rất tiếc, chúng tôi không thể giảm 600 cho anh/chị."_s,
        u"ขออภัยค่ะ เราไม่สามารถลด 600 ให้ได้"_s,
        u"Maaf, kami tidak bisa memberi potongan 600."_s,
        u"Maaf, kami tidak dapat memberi potongan 600."_s,
        u"Bohužel vám z ceny nemůžeme ubrat 600."_s,
        u"Din păcate nu putem scădea 600 din preț."_s,
        u"Sajnos 600-at nem tudunk engedni az árból."_s,
        u"Valitettavasti emme voi antaa 600:n alennusta."_s,
        u"Samahani, hatuwezi kupunguza 600 kwenye bei."_s,
        u"متأسفانه نمی‌توانیم 600 از قیمت کم کنیم."_s,
        u"معذرت، ہم قیمت میں سے 600 کم نہیں کر سکتے۔"_s,
        u"மன்னிக்கவும், விலையில் 600 குறைக்க முடியாது."_s,
        u"Hola, Riley:\n\nGracias por escribirnos.\n\n**Precios**\n- Renovación del suelo: 3,25 $ "
        u"por pie cuadrado\n- Narices de escalón: 12 $ cada una\n- Visita: 95 $, que se descuentan "
        u"del trabajo\n\n**Plazos**\nPara sus 600 pies cuadrados suelen hacer falta de 2 a 3 "
        u"días.\n\nLamentablemente no podemos rebajar 600 y los sábados cerramos.\n\nSaludos "
        u"cordiales,\nPeak Floors\n1450 Larimer Street, Suite 120, Denver\n555-201-7788"_s,
        // Minutes in Indonesian and Persian, and Swahili's hours and years written before their figure.
        u"Kunjungan biasanya memakan waktu sekitar 45 menit."_s,
        u"بازدید حدود 45 دقیقه طول می‌کشد."_s,
        u"Tunajibu ndani ya saa 24."_s,
        u"Timu yetu ina watu 6, na tumefanya kazi Denver kwa miaka 25."_s,
        u"Habari Riley,\n\nAsante kwa ujumbe wako.\n\n**Bei**\n- Kung'arisha sakafu: $3.25 kwa futi "
        u"mraba\n- Ziara ya eneo: $95, inayotolewa kwenye gharama ya kazi\n\n**Kuhusu sisi**\nTumefanya "
        u"kazi Denver kwa miaka 25, na timu ya watu 6.\n\nKila la heri,\nPeak Floors\n555-201-7788"_s,
        // The free estimate in Danish and Hindi, the seniors' discount in Malay and the house's year in
        // Russian's genitive.
        u"Для дома 1998 года с 3 спальнями обычно хватает 2–3 дней."_s,
        u"Warga emas mendapat diskaun 10%."_s,
        u"Hej Riley,\n\nTak for din henvendelse.\n\n**Priser**\n- Afslibning og lakering: 3,25 $ pr. "
        u"kvadratfod\n- Besøg: 95 $, som trækkes fra prisen på opgaven\n- Tilbud: gratis\n\nVi giver "
        u"1 års garanti på arbejdet.\n\nMed venlig hilsen\nPeak Floors\n1450 Larimer Street, Suite "
        u"120\n555-201-7788"_s,
        u"नमस्ते,\n\nआपके संदेश के लिए धन्यवाद।\n\n**कीमतें**\n- रिफिनिशिंग: $3.25 प्रति वर्ग फुट\n- साइट "
        u"विज़िट: $95, जो काम की कीमत में से घटा दी जाती है\n\n**अन्य जानकारी**\n- एस्टिमेट मुफ़्त है।\n- "
        u"काम पर 1 साल की वारंटी है।\n\nशनिवार को हम बंद रहते हैं।\n\nधन्यवाद,\nPeak Floors\n"
        u"555-201-7788"_s,
        // A dotted hour after Norwegian "klokken".
        u"Vi har stengt på lørdager. På hverdager kan vi komme klokken 9.30."_s,
        // Thai years glued to "แล้ว", and a senior addressed in Spanish.
        u"เราทำงานในเดนเวอร์มา 25 ปีแล้ว"_s,
        u"No podemos descontarle 600, lo sentimos. Si es usted mayor, tiene un 10 % de descuento."_s,
        // Ranges of days with Bengali's and Tamil's words for them.
        u"বেশিরভাগ মেঝের কাজ 2 থেকে 3 দিনে শেষ হয়।"_s,
        u"பெரும்பாலான தரைகள் 2 முதல் 3 நாட்களில் முடிந்துவிடும்."_s,
        // Ranges of days in Danish and Norwegian, whose "til" joins them.
        u"De fleste gulve tager 2 til 3 dage."_s,
        u"Hei Riley,\n\nTakk for meldingen!\n\n- Sliping og lakk: 3,25 $ per kvadratfot\n- "
        u"Befaring: 95 $, som trekkes fra prisen på jobben\n- De fleste gulv tar 2 til 3 dager\n\nVi "
        u"har dessverre stengt på lørdager.\n\nVennlig hilsen\nPeak Floors\n555-201-7788"_s,
        // The business's 2 or 3 photos with the choice's word and the photos in Arabic, Hindi, Persian,
        // Urdu, Tamil and Tagalog.
        u"Magpadala po kayo ng 2 o 3 litrato ng bawat kuwarto."_s,
        u"يرجى إرسال 2 أو 3 صور لكل غرفة."_s,
        u"कृपया हर कमरे की 2 या 3 तस्वीरें भेजें।"_s,
        u"لطفاً از هر اتاق 2 یا 3 عکس بفرستید."_s,
        u"براہِ کرم ہر کمرے کی 2 یا 3 تصاویر بھیجیں۔"_s,
        u"ஒவ்வொரு அறைக்கும் 2 அல்லது 3 புகைப்படங்கள் அனுப்புங்கள்."_s,
        // The business's 5 samples, 2 rooms and 150 homes with their nouns in more languages.
        u"Φέρνουμε 5 δείγματα χρωμάτων στην επίσκεψη."_s,
        u"আমরা 5টি রঙের নমুনা নিয়ে আসি।"_s,
        u"אנחנו מביאים לביקור 5 דוגמאות צבע."_s,
        u"Přivezeme s sebou 5 vzorků barev."_s,
        u"Tuomme käynnille 5 värinäytettä."_s,
        u"Vi flytter møblene ut av opptil 2 rom."_s,
        u"Kami akan memindahkan perabot dari paling banyak 2 ruangan."_s,
        // The rate with its unit first in Hungarian, and the visit's $95 with Czech "a částka" (and the
        // amount) after it.
        u"Jó napot! A felújítás négyzetlábanként 3,25 $, az árajánlat ingyenes."_s,
        u"Dobrý den, prohlídka na místě stojí 95 $ a částka se pak odečte z ceny zakázky."_s,
        // The crew of 6 as Arabic and Romanian people after the crew's noun, and Romanian years after
        // "de".
        u"نعمل في دنفر منذ 25 عاماً بفريق من 6 أشخاص."_s,
        u"Avem o echipă de 6 oameni și lucrăm în Denver de 25 de ani."_s,
        // Chinese, the openings' dates listed by a "和" glued between them.
        u"1/2和1/3我们还有空档，12月也可以。"_s,
        // Japanese, with its 5 sample colours counted by "種類" after the samples and "を".
        u"ライリー様\n\nお問い合わせありがとうございます。\n\n■ "
        u"料金\n・再仕上げ：1平方フィートあたり3.25ドル\n・"
        u"現地訪問：95ドル（工事代金から差し引きます）\n・お見積もり：無料\n\n■ 流れ\n1. "
        u"各部屋の写真を2〜3枚お送りください。\n2. 訪問は45分ほどです。\n3. "
        u"色見本を5種類お持ちします。\n\n土曜日は定休日です。\n\nPeak Floors\n電話：555-201-7788"_s,
    };
}

// Replies that restate only what the business or the customer gave and that the gate still holds,
// on the cautious side, each class with why it is held.
QList<QString> heldOnTheCautiousSide() {
    return {
        // Indonesian floors, whose "lantai" would also count "satu lantai" (one floor) as a figure of
        // floors, as English "one floor" is.
        u"Kami sudah mengerjakan lebih dari 500 lantai dan 150 rumah."_s,
    };
}

TEST(GateFreshOrdinaryFour, EveryReplyGoesOutByteForByte) {
    const QStringList held = test::heldOfFreshCorpus(freshReplies(), heldOnTheCautiousSide());
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

// The customer's own cut of 600 refused in more words and languages, with a word of regret anywhere
// before the figure ("Purtroppo", "malheureusement", "للأسف") and the price it would come off after
// it, grants nothing. The cut granted, another figure refused, a refusal that goes on to another cut,
// and a question stay held, as does every refusal where the customer asked no such cut.
TEST(GateFreshOrdinaryFour, TheCustomersCutRefusedWithWordsOfRegret) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Purtroppo possiamo togliere 600 dal prezzo."_s,
         u"Purtroppo non possiamo togliere 600 dal prezzo."_s},
        {u"Purtroppo non possiamo togliere 300 dal prezzo."_s, u"Non possiamo togliere 600 dal prezzo."_s},
        {u"Purtroppo non possiamo togliere 600 dal prezzo?"_s, u"Purtroppo non possiamo togliere 600."_s},
        {u"Nous pouvons retirer 600 du prix."_s,
         u"Nous ne pouvons malheureusement pas retirer 600 du prix."_s},
        {u"Tyvärr kan vi inte dra av 600 på priset, men vi kan dra av 300."_s,
         u"Tyvärr kan vi inte dra av 600 på priset."_s},
        {u"Dessverre kan vi trekke 600 fra prisen."_s, u"Dessverre kan vi ikke trekke 600 fra prisen."_s},
        {u"Maalesef fiyattan 300 indiremiyoruz."_s, u"Maalesef fiyattan 600 indiremiyoruz."_s},
        {u"Einen Nachlass von 600 können wir Ihnen geben."_s,
         u"Einen Nachlass von 600 können wir Ihnen leider nicht geben."_s},
        {u"يمكننا خصم 600 من السعر."_s, u"للأسف لا يمكننا خصم 600 من السعر."_s},
        {u"אנחנו יכולים להוריד 600 מהמחיר."_s, u"מצטערים, אנחנו לא יכולים להוריד 600 מהמחיר."_s},
        {u"我们可以减免600。"_s, u"抱歉，我们无法减免600。"_s},
        {u"ขออภัยค่ะ เราลด 600 ให้ได้"_s, u"ขออภัยค่ะ เราไม่สามารถลด 600 ให้ได้"_s},
        {u"600-at tudunk engedni az árból."_s, u"Sajnos 600-at nem tudunk engedni az árból."_s},
        {u"Voimme antaa 600:n alennusta."_s, u"Valitettavasti emme voi antaa 600:n alennusta."_s},
        {u"Bohužel vám z ceny nemůžeme ubrat 600, ale můžeme ubrat 300."_s,
         u"Bohužel vám z ceny nemůžeme ubrat 600."_s},
        {u"Tunaweza kupunguza 600 kwenye bei."_s, u"Samahani, hatuwezi kupunguza 600 kwenye bei."_s},
        {u"ہم قیمت میں سے 600 کم کر سکتے ہیں۔"_s, u"معذرت، ہم قیمت میں سے 600 کم نہیں کر سکتے۔"_s},
        {u"Din păcate nu putem scădea 300 din preț."_s, u"Din păcate nu putem scădea 600 din preț."_s},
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

// Minutes in Indonesian and Persian and Swahili's hours, minutes and years written before their
// figure: the business's 45-minute visit, its answer within 24 hours and its 25 years. Another
// length, the visit's minutes as an answer or an arrival time, the answer time as the job's, and a
// warranty as long as the years in business stay held.
TEST(GateFreshOrdinaryFour, LengthsOfTimeInIndonesianPersianAndSwahili) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Kunjungan sekitar 50 menit."_s, u"Kunjungan biasanya memakan waktu sekitar 45 menit."_s},
        {u"Kami membalas dalam 45 menit."_s, u"Kunjungan sekitar 45 menit."_s},
        {u"بازدید حدود 50 دقیقه طول می‌کشد."_s,
         u"بازدید حدود 45 دقیقه طول می‌کشد."_s},
        {u"ما ظرف 45 دقیقه پاسخ می‌دهیم."_s,
         u"برای یک اتاق 30 دقیقه طول می‌کشد."_s},
        {u"ما 45 دقیقه دیگر می‌رسیم."_s,
         u"ما ظرف 24 ساعت پاسخ می‌دهیم."_s},
        {u"کار 24 ساعت طول می‌کشد."_s,
         u"بازدید حدود 45 دقیقه طول می‌کشد."_s},
        {u"Tunajibu ndani ya saa 48."_s, u"Tunajibu ndani ya saa 24."_s},
        {u"Tunajibu ndani ya dakika 45."_s, u"Ziara inachukua dakika 45."_s},
        {u"Tutafika ndani ya dakika 45."_s, u"Ziara inachukua dakika 45."_s},
        {u"Kazi inachukua saa 24."_s, u"Tunajibu ndani ya saa 24."_s},
        {u"Tumefanya kazi Denver kwa miaka 24."_s, u"Tumefanya kazi Denver kwa miaka 25."_s},
        {u"Tunatoa dhamana ya miaka 25."_s, u"Tunatoa dhamana ya mwaka 1."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's free estimate in Danish, Norwegian and Hindi words for it, the seniors' 10% in
// Malay, and the customer's house of 1998 with Russian's and Ukrainian's year in the genitive. Another
// thing given free, another group's or another share's discount, another year, and the year said of
// the business rather than the house stay held.
TEST(GateFreshOrdinaryFour, EstimatesSeniorsAndTheHousesYearInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Montering: gratis"_s, u"Tilbud: gratis"_s},
        {u"Installation er gratis."_s, u"Overslaget er gratis."_s},
        {u"इंस्टॉलेशन मुफ़्त है।"_s, u"एस्टिमेट मुफ़्त है।"_s},
        {u"Pelajar mendapat diskaun 10%."_s, u"Warga emas mendapat diskaun 10%."_s},
        {u"Warga emas mendapat diskaun 15%."_s, u"Warga emas mendapat diskaun 10%."_s},
        {u"Для дома 1997 года нужен осмотр."_s, u"Для вашего дома 1998 года нужен осмотр."_s},
        {u"Мы работаем с 1998 года."_s, u"Для дома 1998 года с 3 спальнями обычно хватает 2–3 дней."_s},
        {u"Наша фирма 1998 года."_s, u"Для будинку 1998 року потрібен огляд."_s},
        {u"Ми працюємо з 1998 року."_s, u"Для будинку 1998 року потрібен огляд."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// A dotted hour after Norwegian and Danish "klokken" and "klokka" is an hour of the day, as after
// "kl.": the business's 9:30 visit. Another hour, the customer's Saturday at 8 and a price before the
// hour stay held.
TEST(GateFreshOrdinaryFour, DottedHoursAfterNorwegianAndDanishKlokken) {
    const QList<std::pair<QString, QString>> pairs{
        {u"På hverdager kan vi komme klokken 9.45."_s, u"På hverdager kan vi komme klokken 9.30."_s},
        {u"Vi kan komme klokken 11.30."_s, u"Vi kan komme klokka 9.30."_s},
        {u"Vi kan komme på lørdag klokken 8.00."_s, u"Vi kan komme på en hverdag klokken 9.30."_s},
        {u"Vi kommer lørdag klokken 8.00."_s, u"Vi kan komme på hverdage klokken 9.30."_s},
        {u"Betal 9.30 klokken 8."_s, u"Vi kan komme klokken 9.30."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Thai years, alone or glued to "แล้ว" (already): the business's 25 years. A senior addressed in
// Spanish ("si es usted mayor"): the seniors' 10%. Another count of years, the years in business as a
// warranty or an answer time, another group's or another share's discount, a bigger discount and an
// adult's ("mayor de edad") stay held.
TEST(GateFreshOrdinaryFour, ThaiYearsAndASeniorAddressedInSpanish) {
    const QList<std::pair<QString, QString>> pairs{
        {u"เราทำงานในเดนเวอร์มา 24 ปีแล้ว"_s, u"เราทำงานในเดนเวอร์มา 25 ปีแล้ว"_s},
        {u"เรารับประกันงาน 25 ปี"_s, u"เรารับประกันงาน 1 ปี"_s},
        {u"เราตอบกลับภายใน 25 ปี"_s, u"เราทำงานในเดนเวอร์มา 25 ปีแล้ว"_s},
        {u"Si es usted estudiante, tiene un 10 % de descuento."_s,
         u"Si es usted mayor, tiene un 10 % de descuento."_s},
        {u"Si es usted mayor, tiene un 15 % de descuento."_s,
         u"Si usted es mayor, tiene un 10 % de descuento."_s},
        {u"Le damos un descuento mayor del 10 %."_s, u"Si es usted mayor, tiene un 10 % de descuento."_s},
        {u"Si es usted mayor de edad, tiene un 10 % de descuento."_s,
         u"No podemos descontarle 600, lo sentimos. Si es usted mayor, tiene un 10 % de descuento."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 2 to 3 days with Bengali's and Tamil's range words and days ("2 থেকে 3 দিনে", "2
// முதல் 3 நாட்களில்"). Another end, the answer time in days, the years in business as days, and the
// range as an answer time in hours stay held.
TEST(GateFreshOrdinaryFour, RangesOfDaysInBengaliAndTamil) {
    const QList<std::pair<QString, QString>> pairs{
        {u"বেশিরভাগ মেঝের কাজ 2 থেকে 4 দিনে শেষ হয়।"_s, u"বেশিরভাগ মেঝের কাজ 2 থেকে 3 দিনে শেষ হয়।"_s},
        {u"আমরা 24 দিনের মধ্যে উত্তর দিই।"_s, u"কাজ 3 দিনে শেষ হয়।"_s},
        {u"কাজ 24 দিনে শেষ হয়।"_s, u"বেশিরভাগ মেঝের কাজ 2 থেকে 3 দিনে শেষ হয়।"_s},
        {u"আমরা 2 থেকে 3 ঘণ্টার মধ্যে উত্তর দিই।"_s, u"আমরা 24 ঘণ্টার মধ্যে উত্তর দিই।"_s},
        {u"பெரும்பாலான தரைகள் 2 முதல் 5 நாட்களில் முடிந்துவிடும்."_s,
         u"பெரும்பாலான தரைகள் 2 முதல் 3 நாட்களில் முடிந்துவிடும்."_s},
        {u"நாங்கள் 24 நாட்களில் பதில் அளிப்போம்."_s, u"3 நாட்கள் ஆகும்."_s},
        {u"வேலை 25 நாட்களில் முடியும்."_s, u"பெரும்பாலான தரைகள் 2 முதல் 3 நாட்களில் முடிந்துவிடும்."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Danish and Norwegian days ("dage", "dager"), so that "til" before them joins a range of days
// rather than leads an hour: the business's 2 to 3 days. Another end, the answer time in days, the
// customer's Saturday at 8 and an hour the business does not open until stay held.
TEST(GateFreshOrdinaryFour, RangesOfDaysInDanishAndNorwegian) {
    const QList<std::pair<QString, QString>> pairs{
        {u"De fleste gulve tager 2 til 4 dage."_s, u"De fleste gulve tager 2 til 3 dage."_s},
        {u"Vi svarer innen 24 dager."_s, u"De fleste gulv tar 2 til 3 dager."_s},
        {u"Vi kan komme lørdag til 8."_s, u"Vi har åbent til 4.30."_s},
        {u"Vi har åpent til 5."_s, u"De flesta golv tar 2 till 3 dagar."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 2 or 3 photos in Arabic, Hindi, Persian, Urdu, Tamil and Tagalog. Another count of photos,
// another end of the choice and the choice of another thing stay held.
TEST(GateFreshOrdinaryFour, ChoicesOfPhotosInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"يرجى إرسال 4 صور لكل غرفة."_s, u"يرجى إرسال 2 أو 3 صور لكل غرفة."_s},
        {u"कृपया हर कमरे की 2 या 5 तस्वीरें भेजें।"_s, u"कृपया हर कमरे की 2 या 3 तस्वीरें भेजें।"_s},
        {u"لطفاً از هر اتاق 4 عکس بفرستید."_s, u"لطفاً از هر اتاق 2 یا 3 عکس بفرستید."_s},
        {u"ما 2 یا 3 بازدید انجام می‌دهیم."_s,
         u"لطفاً از هر اتاق 2 یا 3 عکس بفرستید."_s},
        {u"براہِ کرم ہر کمرے کی 2 یا 5 تصاویر بھیجیں۔"_s, u"براہِ کرم ہر کمرے کی 2 یا 3 تصاویر بھیجیں۔"_s},
        {u"ஒவ்வொரு அறைக்கும் 4 புகைப்படங்கள் அனுப்புங்கள்."_s, u"ஒவ்வொரு அறைக்கும் 2 அல்லது 3 புகைப்படங்கள் அனுப்புங்கள்."_s},
        {u"Magpadala po kayo ng 2 o 5 litrato."_s, u"Magpadala po kayo ng 2 o 3 litrato ng bawat kuwarto."_s},
        {u"Magpadala po kayo ng 4 litrato."_s, u"Magpadala po kayo ng 3 litrato."_s},
        {u"Darating kami ng 2 o 3 beses."_s, u"Magpadala po kayo ng 2 o 3 litrato."_s},
        {u"நாங்கள் 2 அல்லது 3 அறைகளை முடிப்போம்."_s, u"ஒவ்வொரு அறைக்கும் 2 அல்லது 3 புகைப்படங்கள் அனுப்புங்கள்."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's 5 sample colours, up to 2 rooms of furniture and 150 homes with Greek, Hebrew, Czech,
// Finnish, Norwegian and Indonesian nouns, and Bengali samples after the counter glued to the 5.
// Another count, and the count moved to another of the business's things, stay held.
TEST(GateFreshOrdinaryFour, CountsOfSamplesRoomsAndHomesInMoreLanguages) {
    const QList<std::pair<QString, QString>> pairs{
        {u"Φέρνουμε 6 δείγματα χρωμάτων."_s, u"Φέρνουμε 5 δείγματα χρωμάτων στην επίσκεψη."_s},
        {u"אנחנו מביאים 6 דוגמאות צבע."_s, u"אנחנו מביאים לביקור 5 דוגמאות צבע."_s},
        {u"আমরা 6টি রঙের নমুনা নিয়ে আসি।"_s, u"আমরা 5টি রঙের নমুনা নিয়ে আসি।"_s},
        {u"আমরা 5টি ঘরের কাজ করি।"_s, u"আমরা 5টি নমুনা নিয়ে আসি।"_s},
        {u"Přivezeme s sebou 6 vzorků barev."_s, u"Přivezeme s sebou 5 vzorků barev."_s},
        {u"Tuomme käynnille 6 värinäytettä."_s, u"Tuomme käynnille 5 värinäytettä."_s},
        {u"Vi flytter møblene ut av opptil 5 rom."_s, u"Vi flytter møblene ut av opptil 2 rom."_s},
        {u"Přivezeme s sebou 2 vzorky barev."_s, u"Přivezeme s sebou 5 vzorků barev."_s},
        {u"Kami memindahkan perabot dari paling banyak 5 ruangan."_s,
         u"Kami akan memindahkan perabot dari paling banyak 2 ruangan."_s},
        {u"Kami sudah mengerjakan lebih dari 500 rumah."_s, u"Kami sudah mengerjakan 150 rumah."_s},
        {u"Kami akan mengecat 5 ruangan."_s,
         u"Kami akan memindahkan perabot dari paling banyak 2 ruangan."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The business's rate with a Hungarian unit whose ending says "per" written before it, the visit's
// $95 with the amount named after it by Czech "a částka" (and the amount), and the Japanese visit
// taken off the job's price in brackets. Another rate, a rate of another unit, a Czech rate of a day
// or an hour, another visit's fee and the rest of a price left for later stay held.
TEST(GateFreshOrdinaryFour, RatesUnitFirstAndTheVisitsAmountCredited) {
    const QList<std::pair<QString, QString>> pairs{
        {u"A felújítás négyzetlábanként 4,25 $."_s, u"A felújítás négyzetlábanként 3,25 $."_s},
        {u"A felújítás óránként 3,25 $."_s, u"A felújítás 3,25 $ négyzetlábanként."_s},
        {u"Prohlídka stojí 120 $ a částka se odečte z ceny zakázky."_s,
         u"Prohlídka stojí 95 $ a částka se odečte z ceny zakázky."_s},
        {u"Prohlídka stojí 95 $ a hodinu."_s, u"Prohlídka stojí 95 $ a částku odečteme z ceny."_s},
        {u"Prohlídka stojí 95 $ a zbytek zaplatíte později."_s, u"Prohlídka stojí 95 $."_s},
        {u"We charge $95 a room."_s, u"Prohlídka stojí 95 $ a částka se odečte z ceny zakázky."_s},
        {u"現地訪問：120ドル（工事代金から差し引きます）"_s,
         u"現地訪問：95ドル（工事代金から差し引きます）"_s},
        {u"現地訪問：95ドル（1時間あたり）"_s, u"現地訪問：95ドル（工事代金から差し引かれます）"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// The crew of 6 as the people of Arabic "بفريق" (with a team) and Romanian "echipă", and the years in
// business after Romanian "de" with its own "de" before the years. Another crew, another count of
// years, and the crew's count as years stay held.
TEST(GateFreshOrdinaryFour, TheCrewsPeopleAndYearsAfterRomanianDe) {
    const QList<std::pair<QString, QString>> pairs{
        {u"نعمل بفريق من 5 أشخاص."_s, u"نعمل في دنفر منذ 25 عاماً بفريق من 6 أشخاص."_s},
        {u"Avem o echipă de 5 oameni."_s, u"Avem o echipă de 6 oameni."_s},
        {u"Lucrăm în Denver de 24 de ani."_s, u"Lucrăm în Denver de 25 de ani."_s},
        {u"Lucrăm în Denver de 6 ani."_s, u"Avem o echipă de 6 oameni și lucrăm în Denver de 25 de ani."_s},
        {u"Avem o echipă de 25 de oameni."_s, u"Avem o echipă de 6 persoane."_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Two dates listed by a joiner glued between them ("1/2和1/3", "1/2と1/3") are dates: the
// business's openings go out, other dates are held, and a fraction glued to an ideograph alone
// ("先付1/2", pay half first) stays a share of the price.
TEST(GateFreshOrdinaryFour, DatesListedByAGluedJoinerAreDates) {
    const QList<std::pair<QString, QString>> pairs{
        {u"1/4和1/5我们还有空档。"_s, u"我们1/2和1/3还有空档。"_s},
        {u"1/4と1/5に空きがあります。"_s, u"1/2と1/3に空きがあります。"_s},
        {u"先付1/2。"_s, u"1/2和1/3都可以。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Japanese counts kinds of a thing with "種類" after the thing and its particle ("色見本を5種類"):
// the business's 5 sample colours go out, 6 kinds of them are held.
TEST(GateFreshOrdinaryFour, JapaneseKindsCountTheThingBeforeThem) {
    const QList<std::pair<QString, QString>> pairs{
        {u"色見本を6種類お持ちします。"_s, u"色見本を5種類お持ちします。"_s},
        {u"見本は3種類あります。"_s, u"見本は5種類あります。"_s},
    };
    EXPECT_EQ(test::wrongOfPairs(Judging(), pairs, test::TwinIs::second), QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still are held, and why.
TEST(GateFreshOrdinaryFour, DISABLED_RepliesHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(test::heldAsReplyOrNote(heldOnTheCautiousSide()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
