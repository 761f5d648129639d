/*
 * Checks EvolutionCalendarSource against a real Evolution Data Server without touching the
 * calendars of the person running the tests. The outer test writes a calendar and a mail identity
 * into a temporary home, then starts this same test binary again under dbus-run-session with an
 * environment pointing there. The inner test does the reading, and is skipped unless the outer one
 * has set ORVANE_REAL_CALENDAR. The outer test judges it by exit code and printed output.
 */
#include "kit/interactions/EvolutionCalendarSource.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

const QDateTime kMarch(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());

// Each event covers one rule: meet-1 has an accepted guest, a room and a refusal, alone has no
// attendees and must be left out, and weekly-1 repeats twice. The expected values in ReadsMeetings
// depend on these lines.
const char* const kCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Orvane tests//EN
BEGIN:VEVENT
UID:meet-1
DTSTAMP:20260301T090000Z
DTSTART:20260302T100000Z
DTEND:20260302T110000Z
SUMMARY:Never read
ORGANIZER;CN=Me:mailto:me@example.org
ATTENDEE;CN=Ann Lee;PARTSTAT=ACCEPTED:mailto:Ann@Example.com
ATTENDEE;CN=Room 1;CUTYPE=ROOM:mailto:room@example.com
ATTENDEE;CN=Bo;PARTSTAT=DECLINED:mailto:bo@example.com
END:VEVENT
BEGIN:VEVENT
UID:alone
DTSTAMP:20260301T090000Z
DTSTART:20260303T100000Z
DTEND:20260303T110000Z
SUMMARY:Dentist
END:VEVENT
BEGIN:VEVENT
UID:weekly-1
DTSTAMP:20260301T090000Z
DTSTART:20260304T090000Z
DTEND:20260304T093000Z
RRULE:FREQ=WEEKLY;COUNT=2
ORGANIZER:mailto:cy@example.com
ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.org
ATTENDEE;CN=Cy:mailto:cy@example.com
END:VEVENT
END:VCALENDAR
)";

const char* const kIdentity = R"([Data Source]
DisplayName=Me
Enabled=true
Parent=

[Mail Identity]
Address=me@example.org
Name=Me
)";

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE returns from this helper only, so the calling test carries on after a failed
    // open, though it is marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Starts a private D-Bus session over a throwaway home with one local calendar file and runs
// RealCalendarSession inside it, where the calendar service is started on demand.
TEST(RealCalendar, ReadsALocalCalendarFile) {
    const QString session = QStandardPaths::findExecutable("dbus-run-session");
    if (session.isEmpty() || !QFileInfo::exists("/usr/libexec/evolution-source-registry") ||
        !QFileInfo::exists("/usr/libexec/evolution-calendar-factory"))
        FAIL() << "needs dbus-run-session and Evolution Data Server (evolution-source-registry and "
                  "evolution-calendar-factory in /usr/libexec): run scripts/setup.sh";
    QTemporaryDir home;
    const QString data = home.filePath("data");
    const QString config = home.filePath("config");
    const QString runtime = home.filePath("run");
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime directory that only its owner can enter.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    write(data + "/evolution/calendar/system/calendar.ics", kCalendar);
    write(config + "/evolution/sources/me.source", kIdentity);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", data);
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("ORVANE_REAL_CALENDAR", "1");
    // Drops the address of the surrounding desktop bus, so the child can only learn the one
    // dbus-run-session sets up.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(session,
                  {"--", QCoreApplication::applicationFilePath(), "--gtest_filter=RealCalendarSession.*"});
    // Starting the calendar services on demand can be slow; the limit is well above the 30 seconds
    // waitForFinished uses by default.
    ASSERT_TRUE(process.waitForFinished(100'000));
    const QString output = QString::fromUtf8(process.readAll());
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the inner test is skipped or the filter matches nothing, so the
    // output must show that one test really passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
}

TEST(RealCalendarSession, ReadsMeetings) {
    if (qEnvironmentVariable("ORVANE_REAL_CALENDAR") != "1")
        GTEST_SKIP() << "runs inside the private session that RealCalendar.ReadsALocalCalendarFile starts";
    auto source = std::make_shared<EvolutionCalendarSource>();
    EXPECT_EQ(source->currentAccess(), InteractionSourceAccess::notDetermined);
    ASSERT_EQ(await(source->requestAccess()), InteractionSourceAccess::granted);

    const auto items = await(source->items({kMarch, kMarch.addDays(20)}, {}, {}));
    // One meet-1 and two weekly-1 occurrences, on 4 and 11 March, both inside the window of 1 to
    // 21 March.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].eventUid, "meet-1");
    // One day plus ten hours after 1 March 00:00 UTC is 2 March 10:00, the DTSTART of meet-1.
    EXPECT_EQ(items[0].occurredAt, kMarch.addSecs(86'400 + 10 * 3600));
    // The address comes back in lower case, the room is dropped, and the guest who declined is
    // listed apart.
    EXPECT_EQ(items[0].attendees, QList<QString>{"Ann Lee <ann@example.com>"});
    EXPECT_EQ(items[0].declined, QList<QString>{"Bo <bo@example.com>"});
    EXPECT_EQ(items[1].eventUid, "weekly-1");
    EXPECT_EQ(items[2].eventUid, "weekly-1");
    // Cy is both organizer and attendee but is listed once.
    EXPECT_EQ(items[1].attendees, QList<QString>{"cy@example.com"});
    EXPECT_EQ(items[2].occurredAt, items[1].occurredAt.addDays(7));
    EXPECT_EQ(await(source->ownAddresses()), QList<QString>{"me@example.org"});
}

} // namespace orvane::ORVANE_TEST_FILE
