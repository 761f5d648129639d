/*
 * Checks how LocalMailSource and LocalMailStore turn mail kept on disk into recorded items.
 * makeFixture lays out a home folder with one message per rule, sourceAt builds a source that
 * looks only inside that folder, and the tests compare the items, own addresses and errors that
 * come out. Sandbox detection and date parsing are tested directly as free functions, with the
 * environment and file path passed in.
 */
#include "kit/interactions/LocalMailSource.h"
#include "kit/interactions/LocalMailStore.h"
#include "kit/interactions/MailSourceError.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// Midnight at the start of the day that the fixture's messages carry, all but one; the tests read
// the 24 hours from here.
const QDateTime kDay = QDateTime(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc());

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A home folder with a Maildir (inbox, Sent, Junk) and a Thunderbird profile keeping mbox
// files, as the two kinds of store look on disk.
void makeFixture(const QString& home) {
    // A Maildir is made of the folders tmp, new and cur; the writes below create the other two.
    QDir().mkpath(home + "/Maildir/tmp");
    write(home + "/Maildir/new/1772445600.M1P1.host",
          "From: Ann Lee <Ann@Example.com>\r\nTo: me@home.io\r\nDate: Mon, 2 Mar 2026 10:00:00 +0000\r\n"
          "Message-ID: <a1@example.com>\r\nSubject: never read\r\n\r\nBody\r\n");
    // In names under cur, the letters after "2," are flags: S means seen and T trashed. This
    // message is kept but counts as automated because of List-Unsubscribe.
    write(home + "/Maildir/cur/1772449200.M2P2.host:2,S",
          "From: Shop News <news@shop.example>\nTo: me@home.io\nDate: Mon, 2 Mar 2026 11:00:00 GMT\n"
          "Message-ID: <n1@shop.example>\nList-Unsubscribe: <mailto:off@shop.example>\n\nSale\n");
    // Left out because of its spam header, although it lies in the inbox and falls inside the
    // window.
    write(home + "/Maildir/cur/1772452800.M3P3.host:2,S",
          "From: spam@bad.example\nTo: me@home.io\nDate: Mon, 2 Mar 2026 12:00:00 +0000\nX-Spam-Flag: "
          "YES\n\nx\n");
    // Left out because of the T flag.
    write(home + "/Maildir/cur/1772456400.M4P4.host:2,ST",
          "From: gone@x.example\nDate: Mon, 2 Mar 2026 13:00:00 +0000\n\nx\n");
    // Covers the harder address forms: a quoted name with a comma, a header folded onto a second
    // line, an encoded name and a group whose members stand between a colon and a semicolon.
    write(home + "/Maildir/.Sent/cur/1772460000.M5P5.host:2,S",
          "From: Me <me@home.io>\nTo: \"Lee, Bo\" <bo@x.example>,\n =?UTF-8?B?w4lsYW4=?= <elan@x.example>\n"
          "Cc: team: cy@x.example;\nDate: Mon, 2 Mar 2026 14:00:00 +0000\nMessage-ID: <s1@home.io>\n\nHi\n");
    QDir().mkpath(home + "/Maildir/.Sent/new");
    // Nothing in the message marks it as junk, so only its folder can keep it out.
    write(home + "/Maildir/.Junk/cur/1772460000.M6P6.host:2,S",
          "From: junkfolder@x.example\nDate: Mon, 2 Mar 2026 14:00:00 +0000\n\nx\n");
    QDir().mkpath(home + "/Maildir/.Junk/new");

    const QString profile = home + "/.thunderbird/abc.default";
    write(profile + "/prefs.js", "user_pref(\"mail.identity.id1.useremail\", \"Me@Home.io\");\n");
    // In mbox a line starting with "From " opens a new message, so the body line is escaped with
    // ">" and must not split Dee's mail in two. The second message repeats the Message-ID of Ann's
    // mail in the Maildir, and the third lies outside the window.
    write(profile + "/Mail/Local Folders/Inbox",
          "From - Mon Mar  2 15:00:00 2026\nFrom: Dee <dee@x.example>\nDate: Mon, 2 Mar 2026 15:00:00 +0000\n"
          "Message-ID: <d1@x.example>\nPrecedence: bulk\n\nHello\n>From the body, escaped\n\n"
          "From - Mon Mar  2 16:00:00 2026\nFrom: Ann Lee <ann@example.com>\nDate: Mon, 2 Mar 2026 16:00:00 "
          "+0000\n"
          "Message-ID: <a1@example.com>\n\nthe same message again\n\n"
          "From - Sun Jan  4 09:00:00 2026\nFrom: old@x.example\nDate: Sun, 4 Jan 2026 09:00:00 "
          "+0000\n\nold\n");
    // Thunderbird keeps such index files beside its mbox files; this one holds no mail.
    write(profile + "/Mail/Local Folders/Inbox.msf", "// index\n");
    // The status is a hexadecimal set of flags. 0009 includes 0008, Thunderbird's mark for a
    // deleted message not yet compacted away, so only the mail to Fay is expected.
    write(
        profile + "/Mail/Local Folders/Sent",
        "From - Mon Mar  2 17:00:00 2026\nX-Mozilla-Status: 0009\nFrom: me@home.io\nTo: del@x.example\n"
        "Date: Mon, 2 Mar 2026 17:00:00 +0000\n\nx\n\n"
        "From - Mon Mar  2 18:00:00 2026\nX-Mozilla-Status: 0001\nFrom: me@home.io\nTo: Fay <fay@x.example>\n"
        "Date: Mon, 2 Mar 2026 18:00:00 +0000\nAuto-Submitted: no\n\nx\n");
}

// All places are set below the given home, the spool included, so mail on the machine running the
// tests is not read. The last argument answers the sandbox question with no, whatever the test
// itself runs in.
std::shared_ptr<LocalMailSource> sourceAt(const QString& home) {
    LocalMailStore::Places places;
    places.home = home;
    places.spoolUser = "nobody";
    places.spoolRoot = home + "/spool";
    return std::make_shared<LocalMailSource>(std::make_shared<LocalMailStore>(places, QTimeZone::utc()),
                                             QTimeZone::utc(), [] { return false; });
}

} // namespace

TEST(LocalMailStore, ReadsMaildirAndMboxHeadersIntoItems) {
    QTemporaryDir home;
    makeFixture(home.path());
    auto source = sourceAt(home.path());
    EXPECT_EQ(await(source->requestAccess()), InteractionSourceAccess::granted);
    QList<qint64> progress;
    const auto items =
        await(source->items({kDay, kDay.addDays(1)}, [&](qint64 n) { progress.append(n); }, {}));

    QList<QString> seen;
    // A received item shows its sender, a sent one its recipients joined with commas. Both mails
    // in Sent folders come after the received ones, even though the first was sent an hour before
    // Dee's.
    for (const auto& item : items)
        seen.append(toWire(item.kind) + " " +
                    (item.from ? *item.from : item.to.value_or(QList<QString>()).join(",")));
    EXPECT_EQ(seen, (QList<QString>{
                        "email_received Ann Lee <ann@example.com>",
                        "email_received Shop News <news@shop.example>",
                        "email_received Dee <dee@x.example>",
                        "email_sent Lee, Bo <bo@x.example>,Élan <elan@x.example>,cy@x.example",
                        "email_sent Fay <fay@x.example>",
                    }));
    // With no header that points to a machine, the value stays unset and is not false.
    EXPECT_EQ(items[0].automated, std::nullopt);
    // Ann's mail exists twice, at 10:00 and 16:00; the copy from 10:00 is the one that is kept.
    EXPECT_EQ(items[0].occurredAt, kDay.addSecs(10 * 3600));
    EXPECT_EQ(items[0].messageId, "<a1@example.com>");
    EXPECT_EQ(items[1].automated, true); // List-Unsubscribe
    EXPECT_EQ(items[2].automated, true); // Precedence: bulk
    // Fay's mail has "Auto-Submitted: no", which must not count as a sign of automation.
    EXPECT_EQ(items[4].automated, std::nullopt);
    EXPECT_FALSE(progress.isEmpty());
    // The address in prefs.js is in mixed case and comes back in lower case.
    EXPECT_EQ(await(source->ownAddresses()), QList<QString>{"me@home.io"});
}

TEST(LocalMailStore, NoMailSaysWhereItLooked) {
    // The home stays empty, so there is no store of either kind to find.
    QTemporaryDir home;
    auto source = sourceAt(home.path());
    const auto error = awaitError<MailSourceError>(source->items({kDay, kDay.addDays(1)}, {}, {}));
    EXPECT_EQ(error.kind(), MailSourceError::Kind::mailNotSetUp);
    for (const char* place : {"~/Maildir", "~/.thunderbird", "~/.local/share/evolution/mail/local", "~/mbox"})
        EXPECT_TRUE(error.message().contains(place)) << place;
    EXPECT_TRUE(error.message().startsWith("Mail is not set up on this computer"));
}

TEST(LocalMailStore, SandboxMarkers) {
    QTemporaryDir root;
    const QString info = root.filePath("flatpak-info");
    // Stands in for reading the environment: the returned function holds its own copy of the map
    // and gives a default QString for a name that isn't in it.
    const auto env = [](QHash<QString, QString> values) {
        return [values](const char* name) { return values.value(name); };
    };
    EXPECT_FALSE(runsInSandbox(env({}), info));
    EXPECT_TRUE(runsInSandbox(env({{"FLATPAK_ID", "app.orvane"}}), info));
    EXPECT_TRUE(runsInSandbox(env({{"SNAP", "/snap/orvane/1"}}), info));
    // The file must not exist before this point, or the first check would find a sandbox without
    // any variable set.
    write(info, "[Application]\n");
    EXPECT_TRUE(runsInSandbox(env({}), info));

    // The store is null, so the refusal has to come from the sandbox answer alone.
    LocalMailSource sandboxed(nullptr, QTimeZone::utc(), [] { return true; });
    EXPECT_EQ(await(sandboxed.requestAccess()), InteractionSourceAccess::restricted);
}

TEST(LocalMailStore, MailDates) {
    const QDateTime expected(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
    // Five spellings of 09:00 UTC: 10:00 at +0100 is one hour less, 04:00 EST is five hours more.
    // They also leave out the weekday, the comma or the seconds, add a comment in brackets and
    // shorten the year to 26.
    for (const char* text :
         {"Mon, 2 Mar 2026 10:00:00 +0100", "2 Mar 2026 09:00:00 GMT", "Mon, 02 Mar 2026 04:00 EST",
          "Mon,  2 Mar 2026 09:00:00 +0000 (UTC)", "Mon 2 Mar 26 09:00:00 Z"})
        EXPECT_EQ(parseMailDate(text), expected) << text;
    EXPECT_EQ(parseMailDate("yesterday"), std::nullopt);
    // Well formed, but February has no 31st; the date must be refused and not rolled over into
    // March.
    EXPECT_EQ(parseMailDate("Mon, 31 Feb 2026 10:00:00 +0000"), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE
