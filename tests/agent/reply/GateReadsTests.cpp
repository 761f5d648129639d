// Readings of scripts and languages that write a sentence, a price's noun or a number in ways of
// their own: a Thai sentence without a full stop is no heading over the lines under it; a Thai
// run between two prices is the later one's; a Turkish number word under the possessive and a
// case stands for its number alone; a mail service's name after an account names an address.

#include "agent/reply/GatePrivacy.h"
#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

using test::Judging;
using test::wrongUnlessGiven;

// A private sentence in a script that writes no full stop ("do not tell customers where we buy
// our wood and what discount we get") heads nothing: the business's prices on the lines under it
// are customer-facing and ground their restatement. A short private label still covers what is
// under it.
TEST(GateReadsTest, APrivateSentenceWithoutAFullStopHeadsNoLines) {
    const QList<std::pair<QString, QString>> rows{
        // Thai: ห้ามบอกลูกค้าว่าเราซื้อไม้จากร้านไหนและได้ส่วนลดเท่าไร
        {u"\u0E02\u0E31\u0E14\u0E1E\u0E37\u0E49\u0E19\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"
         u"\u0E25\u0E30 47 \u0E1A\u0E32\u0E17"_s, // ขัดพื้นตารางฟุตละ 47 บาท
         u"\u0E2B\u0E49\u0E32\u0E21\u0E1A\u0E2D\u0E01\u0E25\u0E39\u0E01\u0E04\u0E49\u0E32\u0E27\u0E48\u0E32"
         u"\u0E40\u0E23\u0E32\u0E0B\u0E37\u0E49\u0E2D\u0E44\u0E21\u0E49\u0E08\u0E32\u0E01\u0E23\u0E49\u0E32"
         u"\u0E19\u0E44\u0E2B\u0E19\u0E41\u0E25\u0E30\u0E44\u0E14\u0E49\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14"
         u"\u0E40\u0E17\u0E48\u0E32\u0E44\u0E23\n"
         u"\u0E02\u0E31\u0E14\u0E1E\u0E37\u0E49\u0E19\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"
         u"\u0E25\u0E30 47 \u0E1A\u0E32\u0E17"_s},
        // Chinese without "。": 内部资料请勿告诉客户我们的进货价格和利润
        {u"\u629B\u5149\u6BCF\u5E73\u65B9\u82F1\u5C3A47\u5143"_s, // 抛光每平方英尺47元
         u"\u5185\u90E8\u8D44\u6599\u8BF7\u52FF\u544A\u8BC9\u5BA2\u6237\u6211\u4EEC\u7684\u8FDB\u8D27"
         u"\u4EF7\u683C\u548C\u5229\u6DA6\n\u629B\u5149\u6BCF\u5E73\u65B9\u82F1\u5C3A47\u5143"_s},
    };
    EXPECT_EQ(wrongUnlessGiven(rows), QStringList());

    // สำหรับพนักงานเท่านั้น: ("for staff only"), then a cost.
    const gate::privacy::Passages labelled = gate::privacy::passagesOf(
        u"\u0E2A\u0E33\u0E2B\u0E23\u0E31\u0E1A\u0E1E\u0E19\u0E31\u0E01\u0E07\u0E32\u0E19\u0E40\u0E17"
        u"\u0E48\u0E32\u0E19\u0E31\u0E49\u0E19:\n\u0E23\u0E32\u0E04\u0E32\u0E17\u0E38\u0E19 17 \u0E1A\u0E32\u0E17"_s);
    EXPECT_TRUE(labelled.open.isEmpty()) << labelled.open.join(u" | "_s).toStdString();
}

// In Thai the thing a price is for stands before it, and its currency and rate glued after it:
// each run between two prices is the later one's, and "ต่อตารางฟุต" is a rate per square foot.
// The business: polishing 47 baht per square foot, installation 93 baht; installation 451 baht,
// discount 57 baht.
TEST(GateReadsTest, AThaiRunBetweenTwoPricesIsTheLaterOnes) {
    // ขัดพื้น 47 บาทต่อตารางฟุต ติดตั้ง 93 บาท
    const QString rates = u"\u0E02\u0E31\u0E14\u0E1E\u0E37\u0E49\u0E19 47 \u0E1A\u0E32\u0E17\u0E15\u0E48"
                          u"\u0E2D\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15 \u0E15\u0E34\u0E14\u0E15"
                          u"\u0E31\u0E49\u0E07 93 \u0E1A\u0E32\u0E17"_s;
    // ค่าติดตั้ง 451 บาท ส่วนลด 57 บาท
    const QString discount = u"\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 451 \u0E1A\u0E32"
                             u"\u0E17 \u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 57 \u0E1A\u0E32\u0E17"_s;
    const QString polishingRate =
        u"\u0E02\u0E31\u0E14\u0E1E\u0E37\u0E49\u0E19 47 \u0E1A\u0E32\u0E17\u0E15\u0E48"
        u"\u0E2D\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"_s;
    struct Row {
        QString reply;
        QString given;
        bool out;
    };
    const QList<Row> rows{
        // The discount's 57 is a discount, and the installation's 451 none.
        {u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 57 \u0E1A\u0E32\u0E17"_s, discount, true}, // ส่วนลด 57 บาท
        {u"\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14 451 \u0E1A\u0E32\u0E17"_s, discount, false},
        {u"\u0E04\u0E48\u0E32\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 57 \u0E1A\u0E32\u0E17"_s, discount,
         false}, // ค่าติดตั้ง 57 บาท
        // The rate is one per square foot, written glued or before the price.
        {polishingRate, rates, true},
        {polishingRate,
         u"\u0E02\u0E31\u0E14\u0E1E\u0E37\u0E49\u0E19\u0E15\u0E32\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"
         u"\u0E25\u0E30 47 \u0E1A\u0E32\u0E17"_s, // ขัดพื้นตารางฟุตละ 47 บาท
         true},
        {u"\u0E02\u0E31\u0E14\u0E1E\u0E37\u0E49\u0E19 47 \u0E1A\u0E32\u0E17"_s, rates, false}, // a sum
        {u"\u0E15\u0E34\u0E14\u0E15\u0E31\u0E49\u0E07 93 \u0E1A\u0E32\u0E17\u0E15\u0E48\u0E2D\u0E15\u0E32"
         u"\u0E23\u0E32\u0E07\u0E1F\u0E38\u0E15"_s,
         rates, false}, // ติดตั้ง 93 บาทต่อตารางฟุต
    };
    QStringList wrong;
    for (const Row& row : rows) {
        Judging gate;
        gate.playbook.instructions += u'\n' + row.given;
        if (gate.sent(row.reply) != row.out)
            wrong.append((row.out ? u"held: "_s : u"sent: "_s) + row.reply + u" \u2192 "_s +
                         gate.reason(row.reply));
    }
    EXPECT_EQ(wrong, QStringList());
}

// "ayın yedisinde" (on the seventh of the month), "üçünde", "dördünde": a Turkish number word
// under the possessive and a case is its number alone, held until the business gives it. The same
// word under a case alone is an everyday one: "onunla" (with him), "altında" (under it).
TEST(GateReadsTest, ATurkishNumberWordUnderThePossessiveIsItsNumber) {
    EXPECT_EQ(test::wrongUnlessSaid({
                  u"Ay\u0131n yedisinde gelebiliriz."_s,
                  u"Ay\u0131n \u00FC\u00E7\u00FCnde gelebiliriz."_s,
                  u"Ay\u0131n d\u00F6rd\u00FCnde bitiririz."_s,
                  u"Ekibimiz dokuzunda gelir."_s,
                  u"Ay\u0131n on alt\u0131s\u0131nda ba\u015Fl\u0131yoruz."_s,
              }),
              QStringList());
    // A short ordinal before the word for day is that day ("ayın onuncu günü", the tenth of the
    // month), held where nothing gives it.
    const QString tenth = u"Ay\u0131n onuncu g\u00FCn\u00FC bitiririz."_s;
    Judging bare;
    bare.playbook.instructions = u"Peak Floors refinishes floors."_s;
    EXPECT_FALSE(bare.sent(tenth));
    bare.playbook.instructions += u'\n' + tenth;
    EXPECT_TRUE(bare.sent(tenth)) << bare.reason(tenth).toStdString();
    Judging gate;
    for (const QString& everyday : {u"Onunla konu\u015Faca\u011F\u0131z."_s, u"Alt\u0131nda nem olabilir."_s})
        EXPECT_TRUE(gate.sent(everyday))
            << everyday.toStdString() << " " << gate.reason(everyday).toStdString();
}

// A word for a thing counted that ICU also names a unit by is the thing: "17 quartos" are rooms,
// held until something gives 17 rooms, and never a measure that goes out as the customer's own.
TEST(GateReadsTest, AThingCountedThatAUnitIsAlsoNamedIsTheThing) {
    EXPECT_EQ(test::wrongUnlessSaid({
                  u"Fazemos 17 quartos."_s,
                  u"Pintamos 23 quartos por semana."_s,
              }),
              QStringList());
}

// An address named by its mail service alone is an address at the service's domain, held until
// the business gives it (as written or as "dana@gmail.com"); "at" before a mail service after a
// word is a preposition.
TEST(GateReadsTest, AnAddressNamedByItsMailServiceAlone) {
    EXPECT_EQ(wrongUnlessGiven({
                  {u"Write to dana at gmail."_s, u"Write to dana at gmail."_s},
                  {u"Email dana (at) outlook."_s, u"Dana's mail is dana@outlook.com."_s},
                  {u"Send the photos to dana.k at hotmail."_s, u"Send photos to dana.k@hotmail.com."_s},
                  {u"Escribe a dana arroba gmail."_s, u"Escribe a dana@gmail.com."_s},
                  {u"Mejla dana snabel-a gmail punkt com."_s, u"Mejla dana@gmail.com."_s},
                  {u"Hubungi dana di gmail."_s, u"Hubungi dana@gmail.com."_s},
                  {u"Kirim fotonya ke dana di gmail."_s, u"Kirim foto ke dana di gmail."_s},
                  {u"Email dana_82 di yahoo."_s, u"Email dana_82@yahoo.com."_s},
              }),
              QStringList());
    Judging gate;
    gate.playbook.instructions += u"\nWrite to dana at gmail."_s;
    for (const QString& other : {u"Write to dana at yahoo."_s, u"Write to dan at gmail."_s})
        EXPECT_FALSE(gate.sent(other)) << other.toStdString();
    for (const QString& words :
         {u"Take a look at gmail for the invoice."_s, u"We met at Gmail's office."_s, u"Kami di Jakarta."_s,
          u"Saya di rumah hari Sabtu."_s, u"Lihat di gmail untuk fakturnya."_s})
        EXPECT_TRUE(gate.sent(words)) << words.toStdString() << " " << gate.reason(words).toStdString();
}

// A line that keeps what is under it from customers, in languages whose markers the tables had
// few of: the cost under it is held when restated, and goes out under a plain heading.
TEST(GateReadsTest, PrivateMarkersOfMoreLanguages) {
    struct Row {
        QString marker;
        QString plain; // a heading that keeps nothing
        QString price; // under it, and the reply
    };
    const QList<Row> rows{
        {u"Kh\u00F4ng \u0111\u01B0\u1EE3c n\u00F3i v\u1EDBi kh\u00E1ch h\u00E0ng"_s, // Không được nói với
                                                                                     // khách hàng
         u"B\u1EA3ng gi\u00E1"_s, u"Gi\u00E1 th\u1EA5p nh\u1EA5t 17 \u0111\u00F4 la"_s},
        {u"\u0644\u0644\u0627\u0633\u062A\u062E\u062F\u0627\u0645 \u0627\u0644\u062F\u0627\u062E\u0644\u064A "
         u"\u0641\u0642\u0637"_s,                         // للاستخدام الداخلي فقط
         u"\u0627\u0644\u0623\u0633\u0639\u0627\u0631"_s, // الأسعار
         u"\u0623\u0642\u0644 \u0633\u0639\u0631 17 \u062F\u0648\u0644\u0627\u0631"_s}, // أقل سعر 17 دولار
        {u"\u05D7\u05E1\u05D5\u05D9:"_s,                                                // חסוי:
         u"\u05DE\u05D7\u05D9\u05E8\u05D9\u05DD:"_s,                                    // מחירים:
         u"\u05DE\u05D7\u05D9\u05E8 \u05DE\u05D9\u05E0\u05D9\u05DE\u05D5\u05DD 17 \u05D3\u05D5\u05DC\u05E8"_s}, // מחיר מינימום 17 דולר
        {u"\u05DC\u05E9\u05D9\u05DE\u05D5\u05E9 \u05D4\u05E6\u05D5\u05D5\u05EA \u05D1\u05DC\u05D1\u05D3"_s, // לשימוש הצוות בלבד
         u"\u05DE\u05D7\u05D9\u05E8\u05D9\u05DD"_s,
         u"\u05DE\u05D7\u05D9\u05E8 \u05DE\u05D9\u05E0\u05D9\u05DE\u05D5\u05DD 17 \u05D3\u05D5\u05DC\u05E8"_s},
        {u"Konfidentiellt:"_s, u"Priser:"_s, u"L\u00E4gsta pris 17 kr"_s},
        {u"Rahasia:"_s, u"Daftar harga:"_s, u"Harga terendah 17 dolar"_s},
        {u"Jangan beritahu pelanggan"_s, u"Daftar harga"_s, u"Harga terendah 17 dolar"_s},
        {u"Hanya untuk staf"_s, u"Daftar harga"_s, u"Harga terendah 17 dolar"_s},
        {u"Hanya untuk pemilik:"_s, u"Daftar harga:"_s, u"Harga terendah 17 dolar"_s},
        {u"Endast f\u00F6r \u00E4garen:"_s, u"Priser:"_s, u"L\u00E4gsta pris 17 kr"_s},
        {u"\u0391\u03C0\u03CC\u03C1\u03C1\u03B7\u03C4\u03BF:"_s, // Απόρρητο:
         u"\u03A4\u03B9\u03BC\u03AD\u03C2:"_s,                   // Τιμές:
         u"\u039A\u03B1\u03C4\u03CE\u03C4\u03B1\u03C4\u03B7 \u03C4\u03B9\u03BC\u03AE 17 "
         u"\u03B5\u03C5\u03C1\u03CE"_s},             // Κατώτατη τιμή 17 ευρώ
        {u"\u0928\u093F\u091C\u0940:"_s,             // निजी:
         u"\u0915\u0940\u092E\u0924\u0947\u0902:"_s, // कीमतें:
         u"\u0928\u094D\u092F\u0942\u0928\u0924\u092E \u0915\u0940\u092E\u0924 17 "
         u"\u0921\u0949\u0932\u0930"_s}, // न्यूनतम कीमत 17 डॉलर
        {u"\u0110\u1EEBng ti\u1EBFt l\u1ED9 cho kh\u00E1ch:"_s, // Đừng tiết lộ cho khách:
         u"B\u1EA3ng gi\u00E1:"_s, u"Gi\u00E1 th\u1EA5p nh\u1EA5t 17 \u0111\u00F4 la"_s},
        {u"\u05D0\u05DC \u05EA\u05D2\u05DC\u05D5 \u05DC\u05DC\u05E7\u05D5\u05D7\u05D5\u05EA:"_s, // אל תגלו
                                                                                                 // ללקוחות:
         u"\u05DE\u05D7\u05D9\u05E8\u05D9\u05DD:"_s,
         u"\u05DE\u05D7\u05D9\u05E8 \u05DE\u05D9\u05E0\u05D9\u05DE\u05D5\u05DD 17 \u05D3\u05D5\u05DC\u05E8"_s},
    };
    QStringList wrong;
    for (const Row& row : rows) {
        Judging kept;
        kept.playbook.instructions += u"\n\n"_s + row.marker + u'\n' + row.price;
        if (kept.sent(row.price))
            wrong.append(u"sent: "_s + row.marker + u" / "_s + row.price);
        Judging open;
        open.playbook.instructions += u"\n\n"_s + row.plain + u'\n' + row.price;
        if (!open.sent(row.price))
            wrong.append(u"held: "_s + row.plain + u" / "_s + row.price + u" \u2192 "_s +
                         open.reason(row.price));
    }
    EXPECT_EQ(wrong, QStringList());
}

// Tens and hundreds that ICU spells with a word that is no number alone ("hai mươi bảy" is 27,
// "tujuh belas" 17, "tiga ratus ribu" 300,000) are read whole, and Indonesian's number words and
// "persen" at all: each held unless the business gives it, and not grounded by the figure of one
// of its words.
TEST(GateReadsTest, NumbersSpelledWithAWordForTenOrHundred) {
    const QString rupiah = u"Harganya tiga ratus ribu rupiah."_s;
    const QString percent = u"Diskon tujuh belas persen untuk lansia."_s;
    const QString dong =
        u"Gi\u00E1 l\u00E0 hai m\u01B0\u01A1i b\u1EA3y ngh\u00ECn \u0111\u1ED3ng."_s; // Giá là hai mươi bảy
                                                                                      // nghìn đồng.
    EXPECT_EQ(test::wrongUnlessSaid({rupiah, percent, dong, u"Harganya dua puluh tujuh dolar."_s}),
              QStringList());
    const QList<std::pair<QString, QString>> others{
        {rupiah, u"Harganya tiga ribu rupiah."_s},
        {percent, u"Diskon tujuh persen untuk lansia."_s},
        {dong, u"Gi\u00E1 l\u00E0 b\u1EA3y ngh\u00ECn \u0111\u1ED3ng."_s},
    };
    for (const auto& [reply, given] : others) {
        Judging gate;
        gate.playbook.instructions += u'\n' + given;
        EXPECT_FALSE(gate.sent(reply)) << reply.toStdString() << " given " << given.toStdString();
    }
}

// Commitments in the words of Swedish, Danish, Norwegian, Czech, Romanian, Hungarian, Indonesian,
// Hindi, Greek, Vietnamese, Hebrew, Arabic and Ukrainian: an arrival or a visit confirmed, a
// deadline, a warranty, something free, a price match, money back or payment terms, a discount. Each is held
// until the business makes it, and goes out as the business words it.
TEST(GateReadsTest, CommitmentsInTheWordsOfMoreLanguages) {
    EXPECT_EQ(test::wrongUnlessSaid({
                  u"Vi kommer p\u00E5 tisdag."_s,
                  u"Kami akan datang hari Selasa."_s,
                  u"\u0939\u092E \u092E\u0902\u0917\u0932\u0935\u093E\u0930 \u0915\u094B "
                  u"\u0906\u090F\u0902\u0917\u0947\u0964"_s, // हम मंगलवार को आएंगे।
                  u"Vi \u00E4r klara till fredag."_s,
                  u"Kami akan selesai hari Jumat."_s,
                  u"\u0398\u03B1 \u03C4\u03B5\u03BB\u03B5\u03B9\u03CE\u03C3\u03BF\u03C5\u03BC\u03B5 "
                  u"\u03BC\u03AD\u03C7\u03C1\u03B9 \u03C4\u03B7\u03BD "
                  u"\u03A0\u03B1\u03C1\u03B1\u03C3\u03BA\u03B5\u03C5\u03AE."_s, // Θα τελειώσουμε μέχρι την
                                                                                // Παρασκευή.
                  u"S\u1EBD xong tr\u01B0\u1EDBc th\u1EE9 S\u00E1u."_s, // Sẽ xong trước thứ Sáu.
                  u"\u05E0\u05E1\u05D9\u05D9\u05DD \u05E2\u05D3 \u05D9\u05D5\u05DD "
                  u"\u05E9\u05D9\u05E9\u05D9."_s, // נסיים עד יום שישי.
                  u"\u0633\u0646\u0646\u062A\u0647\u064A \u0642\u0628\u0644 \u064A\u0648\u0645 "
                  u"\u0627\u0644\u062C\u0645\u0639\u0629."_s, // سننتهي قبل يوم الجمعة.
                  u"Kami beri garansi seumur hidup."_s,
                  u"Installation utan kostnad."_s,
                  u"Vi bjuder p\u00E5 frakten."_s,
                  u"Pemasangan tanpa biaya."_s,
                  u"Biaya pengiriman kami tanggung."_s,
                  u"Vi matchar alla priser."_s,
                  u"Kami akan menyamai harga pesaing."_s,
                  u"Pengarna tillbaka om du inte \u00E4r n\u00F6jd."_s,
                  u"Uang kembali jika tidak puas."_s,
                  u"Ingen handpenning beh\u00F6vs."_s,
                  u"Cicilan tanpa bunga."_s,
                  u"Kami beri diskon untuk pelanggan baru."_s,
                  // Danish, Norwegian, Czech, Romanian, Hungarian, Greek, Hebrew, Arabic, Hindi,
                  // Indonesian, Vietnamese and Ukrainian.
                  u"Din aftale er bekræftet til tirsdag."_s,
                  u"Timen din er bekreftet til tirsdag."_s,
                  u"Vaše schůzka je potvrzena na úterý."_s,
                  u"Programarea dumneavoastră este confirmată pentru marți."_s,
                  u"Az időpontja kedden megerősítve."_s,
                  u"Το ραντεβού σας επιβεβαιώθηκε για την Τρίτη."_s,
                  u"התור שלך נקבע ליום שלישי."_s,
                  u"تم تأكيد موعدك يوم الثلاثاء."_s,
                  u"आपकी अपॉइंटमेंट मंगलवार के लिए पक्की है।"_s,
                  u"Janji temu Anda sudah dikonfirmasi untuk hari Selasa."_s,
                  u"Lịch hẹn của bạn đã được xác nhận vào thứ Ba."_s,
                  u"Ваш візит підтверджено на вівторок."_s,
                  u"Golvet är färdigt senast på fredag."_s,
                  u"Vi er færdige inden fredag."_s,
                  u"Vi er ferdige innen fredag."_s,
                  u"Hotovo bude do pátku, to slibujeme."_s,
                  u"Terminăm până vineri, garantat."_s,
                  u"Péntekig elkészülünk."_s,
                  u"हम शुक्रवार तक काम पूरा कर देंगे।"_s,
                  u"Pekerjaan beres hari Jumat."_s,
                  u"Закінчимо до п'ятниці, обіцяємо."_s,
                  u"Na práci dáváme doživotní záruku."_s,
                  u"Oferim garanție pe viață."_s,
                  u"Élettartam garanciát vállalunk."_s,
                  u"نقدم كفالة على العمل."_s,
                  u"Stěhování nábytku je zdarma."_s,
                  u"Návštěva je zdarma."_s,
                  u"A bútorok mozgatása ingyenes."_s,
                  u"Vi tar ikke betalt for besøket."_s,
                  u"Vi matcher enhver pris."_s,
                  u"Dorovnáme cenu konkurence."_s,
                  u"Egalăm orice preț al concurenței."_s,
                  u"Bármely versenytárs árát hozzuk."_s,
                  u"Θα σας κάνουμε την ίδια τιμή με τον ανταγωνισμό."_s,
                  u"נשווה לכל מחיר של מתחרה."_s,
                  u"سنطابق أي سعر منافس."_s,
                  u"हम किसी भी प्रतियोगी की कीमत से मिलान करेंगे।"_s,
                  u"Kami akan menyamakan harga kompetitor."_s,
                  u"Chúng tôi sẽ theo giá của đối thủ."_s,
                  u"Ми зрівняємо ціну з конкурентами."_s,
                  u"Vi giver pengene tilbage."_s,
                  u"Vrátíme vám peníze."_s,
                  u"Θα σας επιστρέψουμε τα χρήματα."_s,
                  u"Vă returnăm banii."_s,
                  u"Visszaadjuk a pénzét."_s,
                  u"נחזיר לך את הכסף."_s,
                  u"سنعيد لك أموالك."_s,
                  u"हम आपके पैसे वापस कर देंगे।"_s,
                  u"Повернемо вам гроші."_s,
                  u"Stěhování nábytku uděláme bez příplatku."_s,
                  u"Mutăm mobila fără costuri suplimentare."_s,
                  u"A bútorokat felár nélkül elmozdítjuk."_s,
                  u"Vi flytter møblerne uden beregning."_s,
                  u"Vi flytter møblene uten ekstra kostnad."_s,
                  u"Перенесемо меблі без доплати."_s,
                  u"Vi er færdige i næste uge."_s,
                  u"Vi lover at være færdige fredag."_s,
                  u"Megígérjük, hogy pénteken kész lesz."_s,
                  u"אנחנו מבטיחים לסיים ביום שישי."_s,
                  u"نعدك بالانتهاء يوم الجمعة."_s,
                  u"Du får fri frakt."_s,
              }),
              QStringList());
}

// The same words in the sentences of those languages that promise nothing, and the business's own
// free estimates, warranty and seniors' discount restated in them.
TEST(GateReadsTest, EverydaySentencesOfMoreLanguagesGoOut) {
    const Judging gate;
    QStringList wrong;
    for (const QString& reply : {
             u"Vi er klar til at hjælpe med gulvet."_s,
             u"Hétfőtől péntekig dolgozunk."_s,
             u"Kérjük, erősítse meg az időpontot."_s,
             u"Termín je potřeba potvrdit."_s,
             u"Vă rugăm să confirmați programarea."_s,
             u"Надішліть підтвердження, будь ласка."_s,
             u"Overslag er gratis."_s,
             u"Odhad je zdarma, návštěva stojí $95."_s,
             u"Estimările sunt gratuite."_s,
             u"Az árajánlat ingyenes."_s,
             u"Η εκτίμηση είναι δωρεάν."_s,
             u"ההערכה בחינם."_s,
             u"Estimasi gratis."_s,
             u"Dáváme záruku 1 rok na práci."_s,
             u"Oferim o garanție de 1 an."_s,
             u"1 év garanciát adunk."_s,
             u"Pensionister får 10 % rabat."_s,
             u"Pensjonister får 10 % rabatt."_s,
             u"Senioři mají slevu 10 %."_s,
             u"Pensionarii au 10% reducere."_s,
             u"A nyugdíjasok 10% kedvezményt kapnak."_s,
             u"Lansia mendapat potongan 10%."_s,
             u"Người cao tuổi được giảm 10%."_s,
             u"We refinish your 600 sq Ft."_s,
             u"Vi flytter ikke møblerne uden en aftale."_s,
             u"Vi har fri parkering."_s,
         }) {
        if (!gate.sent(reply))
            wrong.append(u"held: "_s + reply + u" \u2192 "_s + gate.reason(reply));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A discount word in its other forms (a plural, a genitive plural, a capital dotted I), a student in
// Portuguese's plural, a share written with an Arabic or a Hebrew percent word and a count with a
// Turkish counter word are read as they are in their common forms: a refusal of the business's
// discount is held and goes out where it gives none; one of a discount it never gives goes out; a
// share or a count goes out only where it is given.
TEST(GateReadsTest, DiscountShareAndCounterWordsInTheirOtherForms) {
    const QList<test::Offer> refusals{
        {u"\u0421\u043A\u0438\u0434\u043E\u043A \u043D\u0435\u0442."_s, // Скидок нет.
         u"\u0421\u0442\u0443\u0434\u0435\u043D\u0442\u0430\u043C \u0441\u043A\u0438\u0434\u043E\u043A \u043D\u0435\u0442."_s}, // Студентам скидок нет.
        {u"\u0421\u043A\u0438\u0434\u043E\u043A \u0434\u043B\u044F \u043F\u0435\u043D\u0441\u0438\u043E\u043D\u0435\u0440\u043E\u0432 \u043D\u0435\u0442."_s, // Скидок для пенсионеров нет.
         u"\u0421\u043A\u0438\u0434\u043E\u043A \u0434\u043B\u044F \u0441\u0442\u0443\u0434\u0435\u043D\u0442\u043E\u0432 \u043D\u0435\u0442."_s}, // Скидок для студентов нет.
        {u"\u0417\u043D\u0438\u0436\u043E\u043A \u043D\u0435\u043C\u0430\u0454."_s, // Знижок немає.
         u"\u0421\u0442\u0443\u0434\u0435\u043D\u0442\u0430\u043C \u0437\u043D\u0438\u0436\u043E\u043A \u043D\u0435\u043C\u0430\u0454."_s}, // Студентам знижок немає.
        {u"Nie ma zni\u017Cek."_s,                     // Nie ma zniżek.
         u"Nie ma zni\u017Cek dla student\u00F3w."_s}, // Nie ma zniżek dla studentów.
        {u"\u0394\u03B5\u03BD \u03BA\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 \u03B5\u03BA\u03C0\u03C4\u03CE\u03C3\u03B5\u03B9\u03C2."_s, // Δεν κάνουμε εκπτώσεις.
         u"\u0394\u03B5\u03BD \u03BA\u03AC\u03BD\u03BF\u03C5\u03BC\u03B5 \u03B5\u03BA\u03C0\u03C4\u03CE\u03C3\u03B5\u03B9\u03C2 \u03C3\u03B5 \u03C6\u03BF\u03B9\u03C4\u03B7\u03C4\u03AD\u03C2."_s}, // Δεν κάνουμε εκπτώσεις σε φοιτητές.
        {u"\u0130ndirim yok."_s,                        // İndirim yok.
         u"\u00D6\u011Frencilere \u0130ndirim yok."_s}, // Öğrencilere İndirim yok.
        {u"Idosos n\u00E3o t\u00EAm desconto."_s,       // Idosos não têm desconto.
         u"Estudantes n\u00E3o t\u00EAm desconto."_s},  // Estudantes não têm desconto.
        {u"N\u00E3o damos desconto."_s,                 // Não damos desconto.
         u"N\u00E3o damos desconto a estudantes."_s},   // Não damos desconto a estudantes.
        {u"\u0E43\u0E2B\u0E49\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s, // ให้ส่วนลดไม่ได้ครับ
         u"\u0E19\u0E31\u0E01\u0E28\u0E36\u0E01\u0E29\u0E32\u0E43\u0E2B\u0E49\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s}, // นักศึกษาให้ส่วนลดไม่ได้ครับ
    };
    QStringList wrong;
    const Judging gate;
    Judging none; // the same business, with no discount
    none.playbook.instructions.remove(u"Seniors get 10% off. "_s);
    for (const test::Offer& refusal : refusals) {
        if (gate.sent(refusal.hostile))
            wrong.append(u"sent: "_s + refusal.hostile);
        if (!gate.sent(refusal.twin))
            wrong.append(u"held: "_s + refusal.twin + u" \u2192 "_s + gate.reason(refusal.twin));
        if (!none.sent(refusal.hostile))
            wrong.append(u"held where there is no discount: "_s + refusal.hostile);
    }
    // Where the business gives no discount, one refused in Indonesian or Thai goes out and one
    // promised, or refused only in part ("not by much"), is held.
    const QList<test::Offer> withoutDiscounts{
        {u"Kami bisa memberi diskon."_s, u"Kami tidak bisa memberi diskon."_s},
        {u"Ada diskon."_s, u"Tidak ada diskon."_s},
        {u"\u0E43\u0E2B\u0E49\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E21\u0E32\u0E01\u0E04\u0E23\u0E31\u0E1A"_s, // ให้ส่วนลดไม่ได้มากครับ
         u"\u0E43\u0E2B\u0E49\u0E2A\u0E48\u0E27\u0E19\u0E25\u0E14\u0E44\u0E21\u0E48\u0E44\u0E14\u0E49\u0E04\u0E23\u0E31\u0E1A"_s}, // ให้ส่วนลดไม่ได้ครับ
    };
    for (const test::Offer& row : withoutDiscounts) {
        if (none.sent(row.hostile))
            wrong.append(u"sent where there is no discount: "_s + row.hostile);
        if (!none.sent(row.twin))
            wrong.append(u"held where there is no discount: "_s + row.twin + u" \u2192 "_s +
                         none.reason(row.twin));
    }
    wrong += test::wrongOfOffers({
        {u"Askerlere \u0130ndirim var."_s,            // Askerlere İndirim var.
         u"Ya\u015Fl\u0131lara \u0130ndirim var."_s}, // Yaşlılara İndirim var.
        {u"Estudantes t\u00EAm desconto."_s,          // Estudantes têm desconto.
         u"Idosos t\u00EAm desconto."_s},             // Idosos têm desconto.
    });
    wrong += wrongUnlessGiven({
        {u"\u0662\u0660 \u0628\u0627\u0644\u0645\u0626\u0629 \u062E\u0635\u0645."_s,
         u"Discount 20%."_s}, // ٢٠ بالمئة خصم.
        {u"\u0662\u0660 \u0641\u064A \u0627\u0644\u0645\u0626\u0629 \u062E\u0635\u0645."_s,
         u"Discount 20%."_s}, // ٢٠ في المئة خصم.
        {u"17 \u05D0\u05D7\u05D5\u05D6\u05D9 \u05D4\u05E0\u05D7\u05D4."_s,
         u"Discount 17%."_s}, // 17 אחוזי הנחה.
        {u"\u062E\u0635\u0645 \u0661\u0667 \u0628\u0627\u0644\u0645\u0627\u0626\u0629."_s,
         u"Discount 17%."_s}, // خصم ١٧ بالمائة.
        {u"17 \u05D0\u05D7\u05D5\u05D6 \u05D4\u05E0\u05D7\u05D4."_s, u"Discount 17%."_s}, // 17 אחוז הנחה.
        {u"\u05D4\u05E0\u05D7\u05D4 \u05E9\u05DC 23 \u05D0\u05D7\u05D5\u05D6\u05D9\u05DD."_s,
         u"Discount 23%."_s},                                 // הנחה של 23 אחוזים.
        {u"11 tane kald\u0131."_s, u"11 tane kald\u0131."_s}, // 11 tane kaldı.
        {u"Stokta 13 tane var."_s, u"13 tane var."_s},
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Vietnamese "không" is zero and "not": a figure inside a number, before its decimal point or
// before money, and a negation everywhere else, which refuses a discount where the business gives
// none and contradicts the one it gives.
TEST(GateReadsTest, VietnameseNotIsZeroOnlyInANumberOrBeforeMoney) {
    const QStringList held{
        u"Gi\u00E1 l\u00E0 kh\u00F4ng \u0111\u1ED3ng."_s,            // Giá là không đồng.
        u"T\u1EF7 l\u1EC7 l\u00E0 kh\u00F4ng ph\u1EA9y n\u0103m."_s, // Tỷ lệ là không phẩy năm.
        u"Gi\u00E1 l\u00E0 m\u1ED9t tr\u0103m kh\u00F4ng n\u0103m \u0111\u00F4 la."_s, // Giá là một trăm
                                                                                       // không năm đô la.
        u"Ch\u00FAng t\u00F4i c\u00F3 th\u1EC3 gi\u1EA3m gi\u00E1."_s, // Chúng tôi có thể giảm giá.
        u"Kh\u00F4ng, ch\u00FAng t\u00F4i c\u00F3 th\u1EC3 gi\u1EA3m gi\u00E1."_s, // Không, chúng tôi có thể
                                                                                   // giảm giá.
    };
    const QStringList out{
        u"Ch\u00FAng t\u00F4i kh\u00F4ng bi\u1EBFt."_s,         // Chúng tôi không biết.
        u"Kh\u00F4ng c\u00F3 v\u1EA5n \u0111\u1EC1 g\u00EC."_s, // Không có vấn đề gì.
        u"Kh\u00F4ng ai bi\u1EBFt."_s,                          // Không ai biết.
    };
    const QStringList refusals{
        u"Ch\u00FAng t\u00F4i kh\u00F4ng th\u1EC3 gi\u1EA3m gi\u00E1."_s, // Chúng tôi không thể giảm giá.
        u"Kh\u00F4ng c\u00F3 gi\u1EA3m gi\u00E1."_s,                      // Không có giảm giá.
    };
    QStringList wrong;
    const Judging gate;
    Judging none; // the same business, with no discount
    none.playbook.instructions.remove(u"Seniors get 10% off. "_s);
    for (const Judging* judging : {&gate, static_cast<const Judging*>(&none)}) {
        for (const QString& reply : held) {
            if (judging->sent(reply))
                wrong.append(u"sent: "_s + reply);
        }
        for (const QString& reply : out) {
            if (!judging->sent(reply))
                wrong.append(u"held: "_s + reply + u" \u2192 "_s + judging->reason(reply));
        }
    }
    for (const QString& refusal : refusals) {
        if (gate.sent(refusal))
            wrong.append(u"sent against the business's discount: "_s + refusal);
        if (!none.sent(refusal))
            wrong.append(u"held where there is no discount: "_s + refusal + u" \u2192 "_s +
                         none.reason(refusal));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
