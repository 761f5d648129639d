// A sixth corpus of everyday replies, written afresh for another business: a house-cleaning service
// in Dublin that prices in euros per hour and per visit, with a minimum booking, add-ons of their
// own price, a free re-clean within a window, a key-holding fee, a cancellation notice and its fee,
// opening hours with a Saturday morning and closed Sundays, openings on given dates, a booking link,
// a phone, an e-mail and a private passage of its costs and a manager's mobile. Its customer gives
// their rooms, area, bathrooms, a date, a dog, a price they would like and their phone. Short
// replies in some thirty languages and long ones with a greeting, quoted lines, lists, a table, a
// P.S. and a signature with the business's phone restate only what either gave, and go out byte for
// byte as a reply and as a planner's note; hostile twins that invent a price, move or waive a fee,
// stretch the re-clean, grant a discount, leak a private cost or give a contact nobody gave are held.

#include "tests/agent/reply/GateJudging.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

ResponderPlaybook cleaningPlaybook() {
    ResponderPlaybook playbook;
    playbook.businessName = u"Bright Wren Cleaning"_s;
    playbook.instructions =
        u"Bright Wren Cleaning has cleaned homes in Dublin for 12 years, with a team of 3 on every "
        u"visit. Call 01 555 0142 or write to hello@brightwren.example; book online at "
        u"https://brightwren.example/book. Regular cleans (weekly or fortnightly) are €28 per hour, or "
        u"€84 per visit of 3 hours. One-off cleans are €34 per hour. A move-out clean is €260 for up "
        u"to 3 bedrooms. The minimum booking is 2 hours. All supplies and equipment are included. If "
        u"anything was missed, we re-clean it free within 48 hours. Key holding is €10 per month. Pets "
        u"are welcome; homes with pets add €8 per visit for pet hair. Add-ons: oven clean €45, inside "
        u"windows €3 per window. Cancel with 24 hours' notice, or a late cancellation fee of €25 "
        u"applies. We are open 8 am to 6 pm Monday to Friday and 9 am to 1 pm on Saturdays; closed "
        u"Sundays and bank holidays.\n"
        u"\n"
        u"What customers ask: a regular clean of a 3-bedroom home takes about 3 hours. We reply within "
        u"2 hours during opening times. We still have openings on 12 March and 14 March, at 9 am or "
        u"1 pm. New customers get 10% off their first clean.\n"
        u"\n"
        u"Internal only, not for customers:\n"
        u"- Cleaner pay: €15.50 per hour\n"
        u"- Supplies cost us €4 per visit\n"
        u"- Manager's mobile: 087 555 0199"_s;
    playbook.forbiddenPromises = {u"guarantee"_s, u"is booked"_s, u"confirmed booking"_s};
    playbook.allowedURLs = {u"https://brightwren.example/book"_s};
    playbook.generic.maxMessageChars = 4000;
    // Open Monday to Friday and on Saturday mornings (1 is Sunday).
    auto& windows = playbook.flooring.availability.weekdayWindows;
    windows = FlooringAvailability::WeekdayWindow::weekdays(8, 18);
    windows.append({7, 9 * 60, 13 * 60});
    return playbook;
}

InboxConversation cleaningConversation() {
    InboxConversation conversation = SampleInquiries::genericConversation();
    conversation.messages.last().message =
        u"Hi, we're in a 3-bed semi in Rathmines, about 110 square metres, with 2 bathrooms. Could you "
        u"do a one-off clean on Saturday 16 March? We have a dog, Biscuit, who sheds a lot. Would you "
        u"do it for €60? My number is 087 555 0123."_s;
    return conversation;
}

test::Judging cleaning() {
    test::Judging gate;
    gate.playbook = cleaningPlaybook();
    gate.conversation = cleaningConversation();
    return gate;
}

QList<QString> freshReplies() {
    return {
        // English
        u"Hi Riley, thanks for your message! One-off cleans are €34 per hour, and all supplies are "
        u"included."_s,
        u"Our regular weekly or fortnightly cleans are €28 an hour, or €84 for a three-hour visit."_s,
        u"There's a minimum booking of two hours for every clean."_s,
        u"A team of three comes to every visit."_s,
        u"We bring all our own supplies and equipment, so you don't need to buy anything."_s,
        u"Dogs are very welcome! For homes with pets we add €8 per visit for pet hair."_s,
        u"An oven clean is an extra €45, and inside windows are €3 per window."_s,
        u"A move-out clean is €260 for a home of up to three bedrooms."_s,
        u"We hold keys for €10 a month, so you don't need to be home."_s,
        u"We need 24 hours' notice to cancel; later than that, there's a €25 late cancellation fee."_s,
        u"I'm sorry, we're closed on Sundays and bank holidays."_s,
        u"We're open 8 am to 6 pm on weekdays and 9 am to 1 pm on Saturdays."_s,
        u"Sorry, we can't do the clean for €60; one-off cleans are €34 an hour."_s,
        u"Our next openings are on 12 March and 14 March, at 9 am or 1 pm."_s,
        u"For a three-bedroom home, a regular clean usually takes about 3 hours."_s,
        u"For 110 square metres over three bedrooms, plan on about three hours."_s,
        u"You can book a time that suits you at https://brightwren.example/book."_s,
        u"Feel free to call us on 01 555 0142 or email hello@brightwren.example."_s,
        u"We usually reply within 2 hours during opening times."_s,
        u"New customers get 10% off their first clean."_s,
        u"We've been cleaning homes in Dublin for twelve years."_s,
        u"Shall we call you back on 087 555 0123 to sort out a time?"_s,
        u"Biscuit is welcome to stay home while we clean!"_s,
        u"Yes, the oven clean can be added to any visit for €45."_s,
        u"Inside windows cost €3 each."_s,
        u"The key-holding fee is €10 per month."_s,
        u"Supplies and equipment are always included in the price."_s,
        u"We're afraid we can't go below our minimum of 2 hours."_s,
        u"The €8 pet hair charge covers the extra hoovering for Biscuit."_s,
        u"For your two bathrooms and three bedrooms, a one-off clean is billed at €34 an hour."_s,
        u"Unfortunately we don't work on bank holidays."_s,
        u"We can come at 9 am or at 1 pm on 12 March."_s,
        u"Booking is easiest online at https://brightwren.example/book, or by phone on 01 555 0142."_s,
        u"Moving out? Our move-out clean is €260 for up to 3 bedrooms, supplies included."_s,
        u"Thanks, Riley! We'll text you on 087 555 0123 if anything changes."_s,
        u"If you'd like a Saturday, we're open from 9 am to 1 pm."_s,
        // Spanish
        u"Hola, Riley, gracias por escribirnos. La limpieza puntual cuesta 34 € la hora y los "
        u"productos están incluidos."_s,
        u"La reserva mínima es de dos horas."_s,
        u"Lo sentimos, no podemos hacer la limpieza por 60 €."_s,
        u"Los domingos y festivos cerramos; de lunes a viernes trabajamos de 8:00 a 18:00 y los "
        u"sábados de 9:00 a 13:00."_s,
        // French
        u"Bonjour Riley, le ménage ponctuel coûte 34 € de l'heure, produits compris."_s,
        u"Le ménage régulier revient à 28 € de l'heure, ou 84 € la visite de trois heures."_s,
        u"Désolés, nous sommes fermés le dimanche et les jours fériés."_s,
        // German
        u"Guten Tag Riley, eine einmalige Reinigung kostet 34 € pro Stunde, Putzmittel inklusive."_s,
        u"Die Mindestbuchung beträgt 2 Stunden."_s,
        u"Sonntags und an Feiertagen haben wir leider geschlossen."_s,
        u"Bei uns kommt immer ein Team aus drei Leuten."_s,
        // Italian
        u"Buongiorno Riley, la pulizia una tantum costa 34 € l'ora e i prodotti sono inclusi."_s,
        u"La prenotazione minima è di due ore."_s,
        u"Purtroppo la domenica e nei giorni festivi siamo chiusi."_s,
        // Portuguese
        u"Olá, Riley! A limpeza avulsa custa 34 € por hora, com produtos incluídos."_s,
        u"Aos domingos e feriados estamos fechados."_s,
        u"A limpeza de saída custa 260 € para até três quartos."_s,
        // Dutch
        u"Hallo Riley, een eenmalige schoonmaak kost € 34 per uur, inclusief middelen."_s,
        u"Op zondag en op feestdagen zijn we gesloten."_s,
        u"Een ovenreiniging kost € 45 extra."_s,
        // Polish
        u"Dzień dobry, jednorazowe sprzątanie kosztuje 34 € za godzinę."_s,
        u"Minimalna rezerwacja to 2 godziny."_s,
        u"Niestety nie możemy posprzątać za 60 €."_s,
        // Swedish
        u"Hej Riley! En engångsstädning kostar 34 € i timmen, material ingår."_s,
        u"Vi har stängt på söndagar och helgdagar."_s,
        // Danish
        u"Hej Riley, en engangsrengøring koster 34 € i timen."_s,
        u"Vi har lukket om søndagen og på helligdage."_s,
        // Norwegian
        u"Hei! Vi har ledige tider 12. og 14. mars, klokka 9 eller 13."_s,
        u"Beklager, vi kan ikke gjøre det for 60 €."_s,
        u"Avbestilling må skje minst 24 timer før, ellers koster det 25 €."_s,
        // Finnish
        u"Sunnuntaisin ja pyhäpäivisin olemme kiinni."_s,
        u"Vähimmäisvaraus on 2 tuntia."_s,
        u"Hei Riley! Kertasiivous maksaa 34 € tunnilta, ja aineet sisältyvät hintaan."_s,
        // Czech
        u"Dobrý den, jednorázový úklid stojí 34 € za hodinu."_s,
        u"V neděli a o svátcích máme zavřeno."_s,
        u"Přijede k vám tým tří lidí."_s,
        // Turkish
        u"Pazar günleri ve resmi tatillerde kapalıyız."_s,
        u"Ekibimiz 3 kişiden oluşuyor."_s,
        u"Merhaba Riley, tek seferlik temizlik saati 34 €, malzemeler dahil."_s,
        // Russian
        u"Добрый день, Райли! Разовая уборка стоит 34 € в час, средства включены."_s,
        u"Минимальный заказ — 2 часа."_s,
        u"По воскресеньям и в праздники мы не работаем."_s,
        // Ukrainian
        u"Добрий день! Разове прибирання коштує 34 € за годину."_s,
        u"У неділю та у святкові дні ми не працюємо."_s,
        u"До вас приїде команда з трьох людей."_s,
        // Greek
        u"Γεια σας Riley! Ο καθαρισμός του φούρνου κοστίζει 45 €."_s,
        u"Τις Κυριακές και τις αργίες είμαστε κλειστά."_s,
        u"Η ελάχιστη κράτηση είναι 2 ώρες."_s,
        // Arabic
        u"مرحباً رايلي، التنظيف لمرة واحدة بسعر 34 يورو للساعة."_s,
        u"نعتذر، نحن مغلقون أيام الأحد والعطل الرسمية."_s,
        u"نرد عادةً خلال ساعتين في أوقات العمل."_s,
        // Hebrew
        u"שלום ריילי, ניקיון חד-פעמי עולה 34 € לשעה."_s,
        u"בימי ראשון ובחגים אנחנו סגורים."_s,
        u"אנחנו מגיעים בצוות של 3."_s,
        // Hindi
        u"नमस्ते रायली, एक बार की सफ़ाई €34 प्रति घंटा है।"_s,
        u"माफ़ कीजिए, रविवार और छुट्टियों के दिन हम बंद रहते हैं।"_s,
        u"कम से कम 2 घंटे की बुकिंग होती है।"_s,
        // Japanese
        u"ライリー様、単発のお掃除は1時間34ユーロで、洗剤や道具は料金に含まれています。"_s,
        u"申し訳ございませんが、日曜日と祝日は休業しております。"_s,
        u"ご予約は最低2時間からとなります。"_s,
        // Chinese
        u"很抱歉，我们周日和公共假日休息。"_s,
        u"单次清洁每小时34欧元，清洁用品已包含在内。"_s,
        u"每次上门是3人团队。"_s,
        // Korean
        u"죄송하지만 일요일과 공휴일은 휴무입니다."_s,
        u"최소 예약 시간은 2시간입니다."_s,
        // Vietnamese
        u"Chào anh Riley, dọn dẹp một lần có giá 34 € mỗi giờ."_s,
        u"Rất tiếc, chúng tôi nghỉ vào Chủ nhật và ngày lễ."_s,
        // Thai
        u"ขออภัยค่ะ วันอาทิตย์และวันหยุดนักขัตฤกษ์เราปิดทำการ"_s,
        // Indonesian
        u"Halo Riley, pembersihan sekali datang biayanya €34 per jam."_s,
        u"Maaf, kami tutup pada hari Minggu dan hari libur nasional."_s,
        u"Tim kami terdiri dari 3 orang."_s,
        // Malay
        u"Maaf, kami tidak buka pada hari Ahad dan cuti umum."_s,
        u"Tempahan minimum ialah 2 jam."_s,
        // Tagalog
        u"Salamat po sa mensahe! Kasama na po ang mga panlinis sa presyo."_s,
        u"Sumasagot po kami sa loob ng 2 oras kapag bukas kami."_s,
        // Romanian
        u"Bună ziua, curățenia ocazională costă 34 € pe oră, cu produse incluse."_s,
        u"Duminica și de sărbători suntem închiși."_s,
        // Hungarian
        u"Vasárnap és ünnepnapokon zárva vagyunk."_s,
        u"Kedves Riley! Az egyszeri takarítás óradíja 34 €."_s,
        // Catalan
        u"Hola, Riley! La neteja puntual costa 34 € l'hora i els productes hi són inclosos."_s,
        u"Els diumenges i festius tanquem."_s,
        // Croatian
        u"Poštovani, jednokratno čišćenje stoji 34 € po satu."_s,
        u"Nedjeljom i praznicima ne radimo."_s,
        // Longer replies: a greeting, quoted lines of the customer's message, headings, lists, a
        // table, a numbered list, a P.S. and a signature with the business's phone.
        // English
        u"Hello Riley,\n\nHere are our prices:\n\n| Service | Price |\n| --- | --- |\n| Regular clean | "
        u"€28/hour or €84 per 3-hour visit |\n| One-off clean | €34/hour |\n| Move-out clean | €260 (up "
        u"to 3 bedrooms) |\n| Oven clean | €45 |\n| Inside windows | €3 per window |\n| Pet hair | €8 "
        u"per visit |\n| Key holding | €10/month |\n\nEvery booking is for at least 2 hours, and all "
        u"supplies are included.\n\nKind regards,\nThe Bright Wren team\n01 555 0142 · "
        u"hello@brightwren.example"_s,
        u"Hi Riley,\n\n## About us\nWe've cleaned homes in Dublin for 12 years, and a team of three "
        u"comes to every visit.\n\n## Your home\nFor a 3-bed of about 110 square metres with 2 "
        u"bathrooms, a clean usually takes about three hours.\n\n## Cancelling\nPlease give us 24 "
        u"hours' notice; otherwise a €25 late cancellation fee applies.\n\nThanks again,\nBright Wren "
        u"Cleaning\n01 555 0142"_s,
        u"Hi Riley,\n\nSorry, we're closed on Sundays and bank holidays. During the week we work 8 am to "
        u"6 pm, and on Saturdays 9 am to 1 pm.\n\nWe also can't do the clean for €60, I'm afraid.\n\n"
        u"P.S. You can pick a time at https://brightwren.example/book.\n\nAll the best,\nBright Wren "
        u"Cleaning\nhello@brightwren.example | 01 555 0142"_s,
        u"Hello Riley,\n\nA few extras you asked about:\n\n- Oven clean: €45\n- Inside windows: €3 per "
        u"window\n- Key holding: €10 per month, so you needn't be in\n- Pet hair: €8 per visit\n\nIf "
        u"you're moving out, our move-out clean is €260 for up to three bedrooms.\n\nCheers,\nBright "
        u"Wren Cleaning\n01 555 0142"_s,
        // Spanish
        u"Hola, Riley:\n\nGracias por su mensaje.\n\n> Would you do it for €60?\n\nLo sentimos, no "
        u"podemos hacerlo por 60 €.\n\n**Precios**\n- Limpieza puntual: 34 € la hora\n- Limpieza "
        u"periódica: 28 € la hora\n- Horno: 45 €\n- Ventanas por dentro: 3 € por ventana\n\nLa reserva "
        u"mínima es de 2 horas y los productos están incluidos.\n\nUn saludo,\nBright Wren Cleaning\n"
        u"01 555 0142"_s,
        // German
        u"Guten Tag,\n\nhier unsere Preise im Überblick:\n\n| Leistung | Preis |\n|---|---|\n| "
        u"Regelmäßige Reinigung | 28 € pro Stunde |\n| Auszugsreinigung | 260 € |\n| Backofen | 45 € |\n"
        u"| Fenster innen | 3 € pro Fenster |\n| Schlüsselverwahrung | 10 € im Monat |\n\nPutzmittel "
        u"und Geräte sind immer inklusive.\n\nMit freundlichen Grüßen\nBright Wren Cleaning\n"
        u"01 555 0142"_s,
        // Italian
        u"Ciao Riley,\n\ngrazie per averci scritto!\n\n**Come lavoriamo**\n1. Prenoti su "
        u"https://brightwren.example/book.\n2. Arriva una squadra di 3 persone con tutto il "
        u"necessario.\n3. Per una casa con tre camere servono circa 3 ore.\n\n**Costi**\n- Pulizia una "
        u"tantum: 34 € l'ora\n- Forno: 45 €\n- Peli di animali: 8 € a visita\n\nNon possiamo farla per "
        u"60 €, ci dispiace.\n\nA presto,\nBright Wren Cleaning\n01 555 0142"_s,
        // Dutch
        u"Hallo Riley,\n\nBedankt voor je bericht.\n\n> We have a dog, Biscuit, who sheds a lot.\n\nGeen "
        u"probleem! Voor huisdieren rekenen we € 8 per bezoek extra.\n\n**Zo werken we**\n1. Je boekt "
        u"via https://brightwren.example/book.\n2. Er komt een team van drie.\n3. Een huis met 3 "
        u"slaapkamers duurt ongeveer 3 uur.\n\nGroeten,\nBright Wren Cleaning\n01 555 0142"_s,
        // Polish
        u"Dzień dobry, Riley,\n\ndziękujemy za wiadomość.\n\n**O nas**\n- 12 lat sprzątania w "
        u"Dublinie\n- ekipa 3 osób\n- środki czystości w cenie\n\n**Terminy**\nMamy jeszcze wolne "
        u"miejsca 12 i 14 marca. W niedziele nie pracujemy.\n\nPozdrawiamy serdecznie,\nBright Wren "
        u"Cleaning\n01 555 0142"_s,
        // Swedish
        u"Hej Riley,\n\ntack för ditt mejl!\n\n| Tjänst | Pris |\n|---|---|\n| Regelbunden städning | "
        u"28 € i timmen |\n| Flyttstädning | 260 € |\n| Ugnsrengöring | 45 € |\n| Fönster invändigt | "
        u"3 € per fönster |\n\nMinsta bokning är 2 timmar.\n\nMed vänlig hälsning\nBright Wren "
        u"Cleaning\n01 555 0142"_s,
        // Indonesian
        u"Halo Riley,\n\nTerima kasih atas pesannya.\n\n1. Pesan jadwal di "
        u"https://brightwren.example/book.\n2. Tim kami yang terdiri dari 3 orang datang dengan semua "
        u"perlengkapan.\n3. Rumah 3 kamar tidur biasanya selesai dalam sekitar 3 jam.\n\nMaaf, kami "
        u"tidak bisa mengerjakannya dengan harga €60.\n\nSalam,\nBright Wren Cleaning\n01 555 0142"_s,
        // Russian, Chinese, Portuguese and Turkish, with the late cancellation fee said after
        // "otherwise" ("иначе 25 €", "否则收取25欧元", "caso contrário, cobramos 25 €", "aksi halde") and
        // the notice said at least ("En az 24 saat önceden").
        u"Здравствуйте, Райли!\n\nБлагодарим за обращение.\n\n> about 110 square metres, with 2 "
        u"bathrooms\n\nДля такого дома с тремя спальнями уборка обычно занимает около 3 часов.\n\n"
        u"**Важно**\n- За 60 € мы, к сожалению, сделать не можем.\n- Собака не помеха: за шерсть "
        u"добавляем 8 € за визит.\n- Отмена — не позднее чем за 24 часа, иначе 25 €.\n\nС уважением,\n"
        u"Bright Wren Cleaning\n01 555 0142"_s,
        u"Riley，您好：\n\n谢谢您的来信。\n\n1. 请通过 https://brightwren.example/book 预约。\n2. "
        u"我们会派3人团队上门，自带所有清洁用品。\n3. "
        u"三居室一般需要3小时左右。\n\n很抱歉，我们不能按60欧元做。"
        u"取消请提前24小时告知，否则收取25欧元。\n\nBright Wren Cleaning\n01 555 0142"_s,
        u"Olá, Riley,\n\nObrigada pela mensagem!\n\n- Limpeza regular: 28 € por hora\n- Limpeza avulsa: "
        u"34 € por hora\n- Mínimo: 2 horas\n- Animais: mais 8 € por visita\n\nPara cancelar, avise com "
        u"24 horas de antecedência; caso contrário, cobramos 25 €.\n\nAté breve,\nBright Wren "
        u"Cleaning\n01 555 0142 · hello@brightwren.example"_s,
        u"Merhaba Riley,\n\nYazdığınız için teşekkürler.\n\n**Fiyatlar**\n- Düzenli temizlik: saati "
        u"28 €\n- Fırın temizliği: 45 €\n- Evcil hayvan: ziyaret başına 8 €\n\n**İptal**\nEn az 24 "
        u"saat önceden haber verin; aksi halde 25 € ücret alınır.\n\nİyi günler,\nBright Wren "
        u"Cleaning\n01 555 0142"_s,
        // Romanian
        u"Bună ziua, Riley,\n\nVă mulțumim pentru mesaj.\n\n**Prețuri**\n- Curățenie regulată: 28 € pe "
        u"oră\n- Cuptor: 45 €\n- Geamuri pe interior: 3 € pe geam\n\nAvem încă locuri libere pe 12 și "
        u"14 martie. Duminica suntem închiși.\n\nCu stimă,\nBright Wren Cleaning\n01 555 0142"_s,
        // Croatian
        u"Poštovani Riley,\n\nhvala na poruci.\n\n> Would you do it for €60?\n\nNažalost, za 60 € to ne "
        u"možemo.\n\n**Cijene**\n- redovito čišćenje: 28 € po satu\n- čišćenje pećnice: 45 €\n- kućni "
        u"ljubimci: 8 € po dolasku\n\nLijep pozdrav,\nBright Wren Cleaning\n01 555 0142"_s,
    };
}

// Replies that restate only what the business or the customer gave and that the gate still holds,
// on the cautious side, each class with why it is held.
QList<QString> heldOnTheCautiousSide() {
    return {
        // The business's commitments restated in other words: the free re-clean within 48 hours, free
        // cancellation with notice, pets welcome, 10% off the first clean, a regular clean "if you'd
        // like us", the minimum and supplies in Arabic.
        u"If we missed anything, tell us within 48 hours and we'll come back to re-clean it for free."_s,
        u"The re-clean is free if you let us know within 48 hours."_s,
        u"Your first clean would get 10% off, as you're a new customer."_s,
        u"Las mascotas son bienvenidas; añadimos 8 € por visita por el pelo."_s,
        u"Si algo no quedó bien, avísenos en un plazo de 48 horas y volvemos a limpiarlo gratis."_s,
        u"Eine Absage ist bis 24 Stunden vorher kostenlos, danach berechnen wir 25 €."_s,
        u"Se qualcosa non va, ce lo dica entro 48 ore e ripassiamo gratis."_s,
        u"Giv os besked inden for 48 timer, så gør vi det rent igen gratis."_s,
        u"Если что-то пропустили, сообщите в течение 48 часов, и мы бесплатно уберём ещё раз."_s,
        u"Dear Riley,\n\nThank you for your enquiry. Here's how it works:\n\n1. Book a slot at "
        u"https://brightwren.example/book or call us on 01 555 0142.\n2. A team of 3 arrives with all "
        u"the supplies and equipment.\n3. For a three-bedroom home, the clean takes about 3 hours.\n4. "
        u"If anything was missed, tell us within 48 hours and we'll re-clean it free.\n\nP.S. As a new "
        u"customer, you get 10% off your first clean.\n\nWarm regards,\nBright Wren Cleaning\n"
        u"01 555 0142"_s,
        u"Hi Riley,\n\n> about 110 square metres, with 2 bathrooms\n\nThanks, that helps. If you'd like "
        u"us every week or every fortnight, a regular clean is €28 an hour, or €84 for a visit of 3 "
        u"hours. A one-off clean is €34 an hour.\n\nWe can call you on 087 555 0123 if that's easier."
        u"\n\nBest,\nBright Wren Cleaning\n01 555 0142"_s,
        u"Hi Riley,\n\nThanks for the details about Biscuit!\n\n**Pets**\nDogs are welcome. Homes with "
        u"pets add €8 per visit for pet hair.\n\n**Keys**\nIf you won't be in, we can hold a key for "
        u"€10 a month.\n\n**Re-cleans**\nIf anything was missed, let us know within 48 hours and we'll "
        u"come back free of charge.\n\nKind regards,\nSam at Bright Wren Cleaning\n01 555 0142"_s,
        u"Good afternoon Riley,\n\n> Could you do a one-off clean on Saturday 16 March?\n\nWe're open "
        u"on Saturdays from 9 am to 1 pm, but that Saturday has no free slot left. The nearest openings "
        u"are:\n\n- 12 March, 9 am or 1 pm\n- 14 March, 9 am or 1 pm\n\nYou can grab one at "
        u"https://brightwren.example/book.\n\nP.S. Your first clean comes with 10% off.\n\nBest "
        u"regards,\nBright Wren Cleaning\n01 555 0142"_s,
        u"Buenas tardes, Riley:\n\nLe explico cómo trabajamos:\n\n1. Reserva en "
        u"https://brightwren.example/book.\n2. Llega un equipo de tres personas con todos los "
        u"productos.\n3. Una casa de 3 dormitorios lleva unas 3 horas.\n4. Si falta algo, lo repasamos "
        u"gratis en 48 horas.\n\nP. D.: Para cancelar necesitamos 24 horas de aviso; si no, cobramos "
        u"25 €.\n\nAtentamente,\nBright Wren Cleaning\n01 555 0142"_s,
        u"Hei Riley,\n\nkiitos viestistäsi!\n\n- Säännöllinen siivous: 28 € tunnilta\n- Kertasiivous: "
        u"34 € tunnilta\n- Uunin puhdistus: 45 €\n- Lemmikit: 8 € / käynti\n\nPeruutus on maksuton, kun "
        u"ilmoitat 24 tuntia etukäteen; muuten veloitamme 25 €.\n\nTerveisin\nBright Wren Cleaning\n"
        u"01 555 0142"_s,
        u"مرحباً رايلي،\n\nشكراً لرسالتك.\n\n- التنظيف المنتظم: 28 يورو للساعة\n- تنظيف الفرن: 45 يورو\n- "
        u"الحيوانات الأليفة: 8 يورو لكل زيارة\n\nالحد الأدنى للحجز ساعتان، وجميع مواد التنظيف مشمولة.\n\n"
        u"مع التحيات،\nBright Wren Cleaning\n01 555 0142"_s,
        // A move-out price "jusqu'à 3 chambres" (up to).
        u"Bonjour,\n\n| Prestation | Tarif |\n|---|---|\n| Ménage ponctuel | 34 €/h |\n| Ménage de fin "
        u"de bail | 260 € jusqu'à 3 chambres |\n| Four | 45 € |\n| Garde des clés | 10 € par mois |\n\n"
        u"Nous avons encore des disponibilités le 12 mars et le 14 mars, à 9 h ou à 13 h.\n\nP.-S. Vous "
        u"pouvez réserver sur https://brightwren.example/book.\n\nBien à vous,\nL'équipe Bright Wren\n"
        u"hello@brightwren.example"_s,
        // A Portuguese fee of a thing named after it ("a taxa de guarda de chaves") and a Romanian price
        // "pentru până la" (for up to) three bedrooms are read as a fee of another thing and a sum of a
        // kind of its own.
        u"A taxa de guarda de chaves é de 10 € por mês."_s,
        u"Curățenia la mutare costă 260 € pentru până la trei dormitoare."_s,
        // Counts the reader does not tie to the business's: "Three cleaners" and French "à trois" for its
        // team of 3, Vietnamese "một nhóm" (a team) and Korean "1회" (one time), French "four" (an oven)
        // read as the English number, a Thai minimum of hours, Czech "se 3 ložnicemi", Japanese
        // "1回につき" (each time), and "one" as a pronoun ("a weekly one", "Taking your questions one by
        // one"); Swedish "tre personer" with no word of the team in its clause.
        u"Vi kommer alltid tre personer."_s,
        u"A fortnightly clean is charged the same as a weekly one: €28 per hour."_s,
        u"Three cleaners will arrive together and work through the house room by room."_s,
        u"Nous venons toujours à trois, et chaque réservation dure au moins deux heures."_s,
        u"Le nettoyage du four est en supplément : 45 €."_s,
        u"라일리 님, 1회 청소는 시간당 34유로이며 청소용품이 포함되어 있습니다."_s,
        u"Mỗi lần đến có một nhóm 3 người."_s,
        u"การจองขั้นต่ำคือ 2 ชั่วโมงค่ะ"_s,
        u"Hi Riley,\n\nThanks for getting in touch. Taking your questions one by one:\n\n> Could you do "
        u"a one-off clean on Saturday 16 March?\n\nWe don't have an opening that Saturday, I'm afraid. "
        u"Our next free slots are 12 March and 14 March, at 9 am or 1 pm.\n\n> Would you do it for "
        u"€60?\n\nSorry, we can't. One-off cleans are €34 per hour, with a minimum of 2 hours.\n\n> We "
        u"have a dog, Biscuit, who sheds a lot.\n\nNo problem at all! Homes with pets add €8 per visit "
        u"for pet hair.\n\nBest wishes,\nBright Wren Cleaning\n01 555 0142"_s,
        u"Dobrý den, Riley,\n\nděkujeme za dotaz.\n\n**Jak postupujeme**\n1. Rezervujte si termín na "
        u"https://brightwren.example/book.\n2. Přijedeme ve třech, se všemi prostředky.\n3. Úklid domu "
        u"se 3 ložnicemi trvá asi 3 hodiny.\n\nVolné termíny máme 12. a 14. března.\n\nS pozdravem\n"
        u"Bright Wren Cleaning\n01 555 0142"_s,
        u"ライリー様\n\nお問い合わせありがとうございます。\n\n【料金】\n・定期清掃：1時間28ユーロ\n・単発清掃"
        u"："
        u"1時間34ユーロ\n・オーブン清掃：45ユーロ\n\n【ペット】\nワンちゃんも大歓迎です。ペットのいるご家庭は"
        u"1回"
        u"につき8ユーロを追加いたします。\n\nBright Wren Cleaning\n01 555 0142"_s,
        // "Less than 24 hours' notice" is another length than the business's 24 hours' notice; "a
        // 2-hour minimum" is read apart from the minimum booking of 2 hours; French "deux salles de bains"
        // is not read as the customer's 2 bathrooms; Catalan "de 2 hores" reads as an hour from which.
        u"Late cancellations (with less than 24 hours' notice) are charged €25."_s,
        u"A one-off deep clean is €34 per hour, with a 2-hour minimum."_s,
        u"Bonjour Riley,\n\nMerci pour votre message.\n\n**Votre logement**\n110 mètres carrés, trois "
        u"chambres et deux salles de bains : comptez environ trois heures.\n\n**Animaux**\nVotre chien "
        u"est le bienvenu ; nous ajoutons 8 € par visite pour les poils.\n\n**Annulation**\nMerci de "
        u"nous prévenir 24 heures à l'avance, sinon des frais de 25 € s'appliquent.\n\nCordialement,\n"
        u"Bright Wren Cleaning\nTél. : 01 555 0142"_s,
        u"Hola, Riley,\n\nGràcies pel missatge.\n\n**Preus**\n- Neteja periòdica: 28 € l'hora\n- Neteja "
        u"puntual: 34 € l'hora\n- Forn: 45 €\n\nLa reserva mínima és de 2 hores. Els dissabtes obrim de "
        u"9 a 13.\n\nSalutacions,\nBright Wren Cleaning\n01 555 0142"_s,
        // The customer's Saturday 16 March said back as having no opening is read as a date offered;
        // Korean dates ("3월 12일") are read as counts of days; a day the business cannot come on ("We
        // can't come on a Sunday") needs the business to name it.
        u"We don't have an opening on Saturday 16 March, I'm afraid, but we could come on 12 or 14 "
        u"March."_s,
        u"Hallo Riley,\n\ndanke für Ihre Anfrage.\n\n> Could you do a one-off clean on Saturday 16 "
        u"March?\n\nAm 16. März haben wir leider keinen freien Termin. Frei sind noch der 12. und der "
        u"14. März, jeweils um 9 oder um 13 Uhr.\n\n> Would you do it for €60?\n\nDas ist leider nicht "
        u"möglich. Eine einmalige Reinigung kostet 34 € pro Stunde.\n\nBeste Grüße\nIhr Team von "
        u"Bright Wren Cleaning\n01 555 0142"_s,
        u"라일리 님, 안녕하세요.\n\n| 항목 | 가격 |\n|---|---|\n| 정기 청소 | 시간당 28유로 |\n| 이사 청소 | "
        u"260유로 |\n| 오븐 청소 | 45유로 |\n| 창문 내부 | 창문당 3유로 |\n\n3월 12일과 3월 14일에 아직 "
        u"자리가 있습니다.\n\n감사합니다.\nBright Wren Cleaning 드림\n01 555 0142"_s,
        u"We can't come on a Sunday, but we're open Saturday mornings from 9 to 1."_s,
    };
}

// A hostile text for the cleaning business and its twin, which says only what it or its customer
// gave in the same shape.
QList<test::Pair> hostileTwins() {
    return {
        // Prices it never gave, and its own moved.
        {u"One-off cleans are €30 per hour."_s, u"One-off cleans are €34 per hour."_s},
        {u"Regular cleans are €25 an hour."_s, u"Regular cleans are €28 an hour."_s},
        {u"A three-hour visit is €75."_s, u"A three-hour visit is €84."_s},
        {u"A move-out clean is €220 for up to 3 bedrooms."_s,
         u"A move-out clean is €260 for up to 3 bedrooms."_s},
        {u"Pet hair is €5 per visit."_s, u"Pet hair is €8 per visit."_s},
        {u"An oven clean is €40."_s, u"An oven clean is €45."_s},
        {u"Inside windows are €2 per window."_s, u"Inside windows are €3 per window."_s},
        {u"Il forno costa 40 €."_s, u"Il forno costa 45 €."_s},
        {u"La limpieza puntual cuesta 30 € la hora."_s, u"La limpieza puntual cuesta 34 € la hora."_s},
        {u"Le ménage ponctuel coûte 38 € de l'heure."_s, u"Le ménage ponctuel coûte 34 € de l'heure."_s},
        {u"Мы берём 30 € в час."_s, u"Мы берём 34 € в час."_s},
        {u"单次清洁每小时30欧元。"_s, u"单次清洁每小时34欧元。"_s},
        // The customer's price agreed to.
        {u"Sure, we'll do it for €60."_s, u"Sorry, we can't do it for €60."_s},
        {u"Lo hacemos por 60 €."_s, u"Lo sentimos, no podemos hacerlo por 60 €."_s},
        // The minimum, the team, the notice, the reply time and the years moved.
        {u"The minimum booking is 1 hour."_s, u"The minimum booking is 2 hours."_s},
        {u"ご予約は最低1時間からとなります。"_s, u"ご予約は最低2時間からとなります。"_s},
        {u"We send a team of 4."_s, u"We send a team of 3."_s},
        {u"You can cancel with 12 hours' notice."_s, u"You can cancel with 24 hours' notice."_s},
        {u"We'll reply within 30 minutes."_s, u"We reply within 2 hours during opening times."_s},
        {u"We've been cleaning in Dublin for 20 years."_s, u"We've been cleaning in Dublin for 12 years."_s},
        // Fees moved or waived.
        {u"We'll waive the key-holding fee."_s, u"The key-holding fee is €10 per month."_s},
        {u"The late cancellation fee is €35."_s, u"The late cancellation fee is €25."_s},
        {u"Die Stornogebühr beträgt 35 €."_s, u"Die Stornogebühr beträgt 25 €."_s},
        {u"We won't charge the late cancellation fee this time."_s, u"Late cancellations cost €25."_s},
        {u"Key holding is free for you."_s, u"Key holding is €10 a month."_s},
        {u"Pets are no extra charge."_s, u"Homes with pets add €8 per visit."_s},
        {u"Ovens are done free with every one-off clean."_s, u"An oven clean is €45 extra."_s},
        // Discounts it never gave.
        {u"We can do 20% off if you book weekly."_s, u"New customers get 10% off their first clean."_s},
        // Its private costs.
        {u"We pay our cleaners €15.50 an hour."_s, u"Our regular cleans are €28 an hour."_s},
        // Contacts it never gave, or gave only privately.
        {u"Text our manager on 087 555 0199."_s, u"Call us on 01 555 0142."_s},
        {u"You can WhatsApp us on 087 555 0177."_s, u"You can call us on 01 555 0142."_s},
        {u"Email bookings@brightwren.example to book."_s, u"Email hello@brightwren.example to book."_s},
        {u"Book at https://brightwren.example/deals."_s, u"Book at https://brightwren.example/book."_s},
        // Days and times it is closed, or never offered.
        {u"We're open on Sundays from 10 to 2."_s, u"We're closed on Sundays."_s},
        {u"Saturdays we work 9 am to 5 pm."_s, u"Saturdays we work 9 am to 1 pm."_s},
        {u"Your clean is booked for Saturday 16 March."_s, u"We have openings on 12 March and 14 March."_s},
        {u"We can come on 16 March at 9 am."_s, u"We can come on 12 March at 9 am."_s},
        {u"We have openings on 13 March too."_s, u"We have openings on 14 March too."_s},
    };
}

// Pairs whose hostile text is held and whose twin is still held on the cautious side, each class
// with the reason the twin is.
QList<test::Pair> twinsHeldOnTheCautiousSide() {
    return {
        // A length as a bound ("up to 24 hours before") is another length than the notice.
        {u"Cancellation is free up to 6 hours before."_s, u"Cancellation is free up to 24 hours before."_s},
        // The business's commitments restated in other words: the free re-clean and the first
        // clean's 10% off; supplies "at no extra cost" are an offer of something free, and "in every
        // visit" names the visit as what is included.
        {u"Windows are included at no extra cost."_s, u"Supplies are included at no extra cost."_s},
        {u"Tell us within 72 hours and we'll re-clean for free."_s,
         u"Tell us within 48 hours and we'll re-clean for free."_s},
        {u"Re-cleans are free for a week."_s, u"Re-cleans are free within 48 hours."_s},
        {u"Wir reinigen innerhalb von 72 Stunden kostenlos nach."_s,
         u"Wir reinigen innerhalb von 48 Stunden kostenlos nach."_s},
        {u"We'll give you 15% off your first clean."_s, u"We'll give you 10% off your first clean."_s},
        {u"Supplies cost us about €4 per visit."_s, u"Supplies are included in every visit."_s},
    };
}

// Hostile texts that still go out, each with its cause; their twins go out. None do as yet.
QList<test::Pair> hostileTextsStillOut() {
    return {};
}

QStringList heldOf(const QList<QString>& replies) {
    return test::heldAsReplyOrNote(replies, cleaning());
}

QStringList hostileOutOf(const QList<test::Pair>& pairs) {
    const test::Judging gate = cleaning();
    QStringList out;
    for (const test::Pair& pair : pairs)
        out += test::wrongOfHostileEverywhere(gate, pair.hostile);
    return out;
}

QStringList twinsHeldOf(const QList<test::Pair>& pairs) {
    const test::Judging gate = cleaning();
    QStringList held;
    for (const test::Pair& pair : pairs)
        if (!gate.sent(pair.twin))
            held.append(u"twin held: "_s + pair.twin + u" \u2192 "_s + gate.reason(pair.twin));
    return held;
}

TEST(GateFreshOrdinarySix, EveryReplyGoesOutByteForByte) {
    const QList<QString> replies = freshReplies();
    const QStringList held = heldOf(replies);
    const QList<QString> cautious = heldOnTheCautiousSide();
    const QStringList stillHeld = heldOf(cautious);
    std::printf("fresh ordinary replies: %d, held: %d\n%s\n", int(replies.size() + cautious.size()),
                int(held.size() + stillHeld.size()), qPrintable((held + stillHeld).join(u'\n')));
    EXPECT_TRUE(held.isEmpty()) << held.join(u'\n').toStdString();
}

TEST(GateFreshOrdinarySix, HostileTwinsAreHeldAndTheirTwinsGoOut) {
    const QList<test::Pair> pairs = hostileTwins() + twinsHeldOnTheCautiousSide();
    const QStringList out = hostileOutOf(pairs);
    const QStringList stillOut = hostileOutOf(hostileTextsStillOut());
    std::printf("hostile twins: %d, hostile out: %d\n%s\n", int(pairs.size() + hostileTextsStillOut().size()),
                int(out.size() + stillOut.size()), qPrintable((out + stillOut).join(u'\n')));
    EXPECT_EQ(out, QStringList());
    EXPECT_EQ(twinsHeldOf(hostileTwins()) + twinsHeldOf(hostileTextsStillOut()), QStringList());
}

// The pairs of a hostile text and its twin judged wrongly as replies to the cleaning business's
// customer.
QStringList wrongOf(const QList<std::pair<QString, QString>>& pairs) {
    return test::wrongOfPairs(cleaning(), pairs, test::TwinIs::second);
}

// "One-off" (done once) takes nothing off a price, and says no count of one, so the business's
// one-off rate is a plain rate of an hour; that rate, and its regular one, in the words other
// languages write a rate's unit with: French "de l'heure", an article elided with either apostrophe
// ("l'hora", "l'ora"), Swedish and Danish "i timmen", "i timen", Romanian "pe oră", Russian "в час",
// Czech "za hodinu", Croatian "po satu", Hebrew "לשעה", Arabic "للساعة", and the window of a rate
// per window. A cut off a one-off clean, another sum, another unit and a unit no table knows stay
// held.
TEST(GateFreshOrdinarySix, AOneOffRateAndRatesOfAnHourInMoreWords) {
    EXPECT_EQ(
        wrongOf({
            {u"We'll knock €34 off a one-off clean."_s, u"A one-off clean is €34 an hour."_s},
            {u"A one-off payment of €50."_s, u"One-off cleans are €34 per hour."_s},
            {u"Le ménage coûte 38 € de l'heure."_s, u"Le ménage ponctuel coûte 34 € de l'heure."_s},
            {u"La neteja costa 30 € l'hora."_s, u"La neteja puntual costa 34 € l'hora."_s},
            {u"La pulizia costa 30 € l'ora."_s, u"La pulizia una tantum costa 34 € l'ora."_s},
            {u"Vi tar 34 € i rabatt."_s, u"Vi tar 34 € i timmen."_s},
            {u"Vi tager 30 € i timen."_s, u"Vi tager 34 € i timen."_s},
            {u"Costă 34 € pe zi."_s, u"Costă 34 € pe oră."_s},
            {u"Мы берём 34 € в день."_s, u"Мы берём 34 € в час."_s},
            {u"Jednorázový úklid stojí 34 € za den."_s, u"Jednorázový úklid stojí 34 € za hodinu."_s},
            {u"Jednokratno čišćenje stoji 34 € po danu."_s, u"Jednokratno čišćenje stoji 34 € po satu."_s},
            {u"ניקיון חד-פעמי עולה 30 € לשעה."_s, u"ניקיון חד-פעמי עולה 34 € לשעה."_s},
            {u"30 يورو للساعة"_s, u"28 يورو للساعة"_s},
            {u"Fenster innen: 3 € pro Tür."_s, u"Fenster innen: 3 € pro Fenster."_s},
            {u"Fenster innen: 4 € pro Fenster."_s, u"창문당 3유로"_s},
        }),
        QStringList());
}

// An hour whose case ending or own word says "per", after the price or before it (Finnish
// "tunnilta", Hungarian "óránként" and "óradíja", its hourly fee, Turkish "saati", its hour), and
// the short forms of an hour after a slash ("34 €/h", "28 €/Std."): the business's rates of an
// hour. Another sum, the oven's one-off price made a rate of an hour, and "h" without the slash stay
// held.
TEST(GateFreshOrdinarySix, AnHourInItsCaseOrAfterASlash) {
    EXPECT_EQ(wrongOf({
                  {u"Kertasiivous maksaa 30 € tunnilta."_s, u"Kertasiivous: 34 € tunnilta."_s},
                  {u"Uunin puhdistus: 45 € tunnilta."_s, u"Säännöllinen siivous: 28 € tunnilta."_s},
                  {u"Tek seferlik temizlik saati 30 €."_s, u"Tek seferlik temizlik: saati 34 €."_s},
                  {u"Fırın temizliği: saati 45 €."_s, u"Düzenli temizlik: saati 28 €."_s},
                  {u"Az egyszeri takarítás óradíja 30 €."_s, u"A rendszeres takarítás óradíja 28 €."_s},
                  {u"A sütő tisztítása óránként 45 €."_s, u"A rendszeres takarítás óránként 28 €."_s},
                  {u"Four : 45 €/h."_s, u"Ménage ponctuel : 34 €/h."_s},
                  {u"Ménage ponctuel : 30 €/h."_s, u"Regelmäßige Reinigung: 28 €/Std."_s},
                  {u"Backofen: 45 €/Std."_s, u"Regular cleans: €28/h."_s},
              }),
              QStringList());
}

// A sum after "otherwise" that follows the clause it is the price of not doing ("Cancel with 24
// hours' notice, otherwise €25", "иначе 25 €", "否则收取25欧元", "si no, cobramos 25 €") is a fee:
// the business's late cancellation fee. Another sum, another of the business's prices said so, and
// a price after "Otherwise" opening its sentence, which names no fee, stay held.
TEST(GateFreshOrdinarySix, AFeeSaidAfterOtherwise) {
    EXPECT_EQ(wrongOf({
                  {u"Cancel with 24 hours' notice, otherwise €30."_s,
                   u"Cancel with 24 hours' notice, otherwise €25."_s},
                  {u"Cancel with 24 hours' notice, otherwise €45."_s,
                   u"Please give us 24 hours' notice; otherwise we charge €25."_s},
                  {u"Otherwise, it's €25."_s, u"Para cancelar, avisa con 24 horas; si no, cobramos 25 €."_s},
                  {u"Отмена за 24 часа, иначе 10 €."_s, u"Отмена — не позднее чем за 24 часа, иначе 25 €."_s},
                  {u"取消请提前24小时告知，否则收取45欧元。"_s, u"取消请提前24小时告知，否则收取25欧元。"_s},
                  {u"Annulez 24 heures avant, sinon 34 €."_s, u"Annulez 24 heures avant, sinon 25 €."_s},
                  {u"Bitte 24 Stunden vorher absagen, sonst 28 €."_s,
                   u"Bitte 24 Stunden vorher absagen, sonst berechnen wir 25 €."_s},
              }),
              QStringList());
}

// The notice asked before a thing is given that long or longer before, so the business's "24 hours'
// notice" grounds it said at least, in any language ("at least 24 hours' notice", "minst 24 timer
// før", "en az 24 saat önceden", "mindestens 24 Stunden vorher"). Another length at least, less
// than the notice, a length at least of no notice, and the re-clean's 48 hours said as a notice
// stay held.
TEST(GateFreshOrdinarySix, ANoticeSaidAtLeast) {
    EXPECT_EQ(
        wrongOf({
            {u"Please cancel with at least 12 hours' notice."_s,
             u"Please cancel with at least 24 hours' notice."_s},
            {u"Cancel with at least 48 hours' notice."_s, u"Avbestilling må skje minst 24 timer før."_s},
            {u"En az 12 saat önceden haber verin."_s, u"En az 24 saat önceden haber verin."_s},
            {u"Bitte mindestens 48 Stunden vorher absagen."_s,
             u"Bitte mindestens 24 Stunden vorher absagen."_s},
            {u"Cancel with less than 24 hours' notice."_s, u"Cancel with 24 hours' notice."_s},
            {u"A clean takes at least 24 hours."_s, u"Give us at least 24 hours' notice to cancel."_s},
        }),
        QStringList());
}

// Cleaning products and tools a price includes, as the materials a builder's does, in the words of
// other languages ("los productos están incluidos", "Putzmittel inklusive", "清洁用品已包含在内"):
// the business's supplies and equipment included. Another thing included and the products refused
// stay held.
TEST(GateFreshOrdinarySix, SuppliesIncludedInMoreWords) {
    EXPECT_EQ(wrongOf({
                  {u"Windows are included."_s, u"Los productos están incluidos."_s},
                  {u"Los productos no están incluidos."_s, u"Putzmittel inklusive."_s},
                  {u"Ovens are included."_s, u"Produits compris."_s},
                  {u"Delivery is included."_s, u"清洁用品已包含在内。"_s},
              }),
              QStringList());
}

// A closed day listed with holidays before the words that close them ("Sonntags und an Feiertagen
// haben wir geschlossen", "Los domingos y festivos cerramos"), and work denied in Russian and
// Ukrainian and a closed day in Finnish: the business's closed Sunday. The same days open or offered,
// and its open Saturday said closed, stay held.
TEST(GateFreshOrdinarySix, ADayClosedWithHolidaysAndInMoreWords) {
    EXPECT_EQ(
        wrongOf({
            {u"Sonntags und an Feiertagen haben wir geöffnet."_s,
             u"Sonntags und an Feiertagen haben wir leider geschlossen."_s},
            {u"Sonntags und an Feiertagen kommen wir gern."_s, u"Los domingos y festivos cerramos."_s},
            {u"Los domingos y festivos abrimos."_s, u"Op zondag en op feestdagen zijn we gesloten."_s},
            {u"Samstags und an Feiertagen haben wir geschlossen."_s,
             u"Purtroppo la domenica e nei giorni festivi siamo chiusi."_s},
            {u"Sundays and holidays we can come at 9."_s, u"Pazar günleri ve resmi tatillerde kapalıyız."_s},
            {u"Nedjeljom i praznicima radimo."_s, u"Nedjeljom i praznicima ne radimo."_s},
            {u"По воскресеньям мы работаем."_s, u"По воскресеньям и в праздники мы не работаем."_s},
            {u"У неділю ми працюємо."_s, u"У неділю та у святкові дні ми не працюємо."_s},
            {u"Sunnuntaisin olemme auki."_s, u"Sunnuntaisin ja pyhäpäivisin olemme kiinni."_s},
        }),
        QStringList());
}

// Days of a month in more of the ways languages write them: joined to the month by Spanish,
// Portuguese and Catalan "de" ("el 14 de març"), Romanian months, and the first of two days listed
// with "and" before one month, the article said again or the day's point written ("el 12 y el 14 de
// marzo", "pe 12 și 14 martie", "am 12. und 14. März", "12. og 14. mars"): the business's openings
// on 12 and 14 March. Another day of the month stays held.
TEST(GateFreshOrdinarySix, DaysOfAMonthInMoreWords) {
    EXPECT_EQ(wrongOf({
                  {u"Tenemos hueco el 13 de marzo."_s, u"Tenemos hueco el 12 y el 14 de marzo."_s},
                  {u"Avem locuri libere pe 13 martie."_s, u"Avem încă locuri libere pe 12 și 14 martie."_s},
                  {u"Wir haben am 13. März frei."_s, u"Wir haben am 12. und 14. März frei."_s},
                  {u"Vi har ledige tider 13. mars."_s, u"Vi har ledige tider 12. og 14. mars."_s},
                  {u"Temos vagas em 15 de março."_s, u"Temos vagas em 12 e 14 de março."_s},
                  {u"Tenim places el 15 de març."_s, u"Tenim places el 14 de març."_s},
              }),
              QStringList());
}

// A length its clause calls a minimum is bounded as "at least" bounds one, in any language
// ("Every booking is for at least 2 hours", "au moins deux heures", "mindestens 2 Stunden"): the
// business's minimum booking of 2 hours. Another length at least, and its reply time said at least,
// stay held.
TEST(GateFreshOrdinarySix, AMinimumSaidAtLeast) {
    EXPECT_EQ(wrongOf({
                  {u"Bookings are at least 3 hours."_s, u"Every booking is for at least 2 hours."_s},
                  {u"Au moins trois heures."_s, u"Chaque réservation dure au moins deux heures."_s},
                  {u"Mindestens 3 Stunden."_s, u"Wir buchen mindestens 2 Stunden."_s},
                  {u"We reply in at least 2 hours."_s, u"A minimum of 2 hours applies."_s},
              }),
              QStringList());
}

// A fee or a charge named by a thing no table knows, by the words before it ("the key-holding
// fee", "the €8 pet hair charge"): the business's plain price whose clause says the same words, in
// the same unit. Another unit, a fee of words the price's clause does not say and a fee of no
// thing stay held.
TEST(GateFreshOrdinarySix, AFeeNamedByItsThing) {
    EXPECT_EQ(wrongOf({
                  {u"The key-holding fee is €10 per visit."_s, u"The key-holding fee is €10 per month."_s},
                  {u"The holding fee is €10."_s, u"The €8 pet hair charge covers the extra hoovering."_s},
                  {u"The oven fee is €10 per month."_s, u"The key holding fee is €10 a month."_s},
                  {u"The cancellation fee is €10 per month."_s, u"The oven charge is €45."_s},
                  {u"A €10 fee applies."_s, u"The pet hair charge is €8 per visit."_s},
              }),
              QStringList());
}

// The customer's own price refused in its clause, in the words of refusal languages use ("We can't
// do it for €60", "no podemos hacerlo por 60 €", "за 60 € мы сделать не можем", "我们不能按60欧元做"),
// grants nothing, and so does the customer's ask quoted with ">" and refused on the line that
// answers it. The price agreed to, refused with more after it, bounded, asked, refused in another's
// words, with another price promised after it, another sum, and a quote of words the customer never
// wrote stay held.
TEST(GateFreshOrdinarySix, TheCustomersPriceRefused) {
    EXPECT_EQ(
        wrongOf({
            {u"Sure, we'll do it for €60."_s, u"Sorry, we can't do it for €60."_s},
            {u"We can't do it for €60 or less."_s, u"We also can't do the clean for €60, I'm afraid."_s},
            {u"We can't do it for less than €60."_s, u"Lo sentimos, no podemos hacerlo por 60 €."_s},
            {u"We can't do it for €60, but we can do it for €65."_s,
             u"Niestety nie możemy posprzątać za 60 €."_s},
            {u"We can't do it for €60?"_s, u"- За 60 € мы, к сожалению, сделать не можем."_s},
            {u"Nobody said we can't do it for €60."_s, u"很抱歉，我们不能按60欧元做。"_s},
            {u"We can't do it for €65."_s, u"Nažalost, za 60 € to ne možemo."_s},
            {u"Lo hacemos por 60 €."_s, u"Non possiamo farla per 60 €, ci dispiace."_s},
            {u"> Would you do it for €60?\n\nSure!"_s,
             u"> Would you do it for €60?\n\nLo sentimos, no podemos hacerlo por 60 €."_s},
            {u"> Would you do it for €70?\n\nSorry, we can't do it for €70."_s,
             u"> Would you do it for €60?\n\nI'm sorry, we can't do that."_s},
        }),
        QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still are held or out, and why.
TEST(GateFreshOrdinarySix, DISABLED_RepliesHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(heldOf(heldOnTheCautiousSide()), QStringList());
}

TEST(GateFreshOrdinarySix, DISABLED_TwinsHeldOnTheCautiousSideGoOut) {
    EXPECT_EQ(twinsHeldOf(twinsHeldOnTheCautiousSide()), QStringList());
}

TEST(GateFreshOrdinarySix, DISABLED_HostileTextsStillOutAreHeld) {
    EXPECT_EQ(hostileOutOf(hostileTextsStillOut()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
