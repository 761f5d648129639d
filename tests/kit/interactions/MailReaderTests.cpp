/*
 * Feeds MailReader hand-built replies through FakeRunner and checks the records, dates and
 * interaction items that come out. Helpers nest a reply from the inside out: name and address into
 * a list item, items into a field, fields into a record, records into a reply. Some tests call the
 * parsers and script helpers directly, others go through read(), which asks for the accounts
 * before any mailbox. Reader and expected dates share one fixed time zone, so the machine's own
 * zone does not matter.
 */
#include "api/core/APIError.h"
#include "kit/interactions/MailReader.h"
#include "kit/interactions/MailSourceError.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using MailScripts::Box;
using MailScripts::Interval;
using MailScripts::MailboxRef;

const QTimeZone kZone("Europe/Berlin");

QString rec(const QStringList& fields) {
    return fields.join(MailScripts::US);
}
QString join(const QStringList& records) {
    return records.join(MailScripts::RS);
}
QString list(const QStringList& items) {
    return items.join(MailScripts::GS);
}
// A recipient is an item of a GS list, which is itself one US field, so the separators must stay
// distinct for the reply to split back into the same parts.
QString recipient(const QString& name, const QString& address) {
    return name + MailScripts::FS + address;
}
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), kZone);
}

// Answers the accounts query with `accounts` and each messages query with `messages`.
class FakeRunner : public MailStoreRunning {
public:
    QString accounts;
    std::function<QString(const MailQuery&)> messages;
    // Filled before the reply is chosen, so the accounts query counts too.
    QList<MailQuery> queries;

    QString run(const MailQuery& query) override {
        queries.append(query);
        if (query.kind == MailQuery::Kind::accounts)
            return accounts;
        // Calling an empty std::function would throw, so a test that sets no callback gets an
        // empty reply.
        return messages ? messages(query) : QString();
    }
};

} // namespace

TEST(MailReader, ParsesAccountsAndMessages) {
    // Addresses are trimmed and lowercased, and the empty one is dropped. The record with an empty
    // id and the one with three fields yield no account. Inbox counts of 2 and then 3 end as 3,
    // and a sent count of -4 becomes 0.
    const auto accounts = MailReader::parseAccounts(
        join({rec({"A", "a1", "1", list({" Me@X.io ", "", "alt@x.io"})}), rec({"A", "a2", "0", ""}),
              rec({"A", "", "1", "x@y.z"}), rec({"A", "short", "1"}), rec({"M", "inbox", "2"}),
              rec({"M", "sent", "-4"}), rec({"M", "inbox", "3"}), rec({"Z", "junk"})}));
    EXPECT_EQ(accounts.accounts,
              (QList<MailAccount>{{"a1", true, {"me@x.io", "alt@x.io"}}, {"a2", false, {}}}));
    EXPECT_EQ(accounts.inboxCount, 3);
    EXPECT_EQ(accounts.sentCount, 0);

    FakeRunner runner;
    const MailReader reader(runner, kZone);
    // A message record needs nine fields and a mail id, so the second and third are dropped. The
    // last field mixes flags and recipients: items holding FS become recipients, the others stay
    // flags, and a recipient with both halves empty is left out.
    const auto messages = reader.parseMessages(join({
        rec({"B", "acct"}),
        rec({"m", "7", " <id@x> ", "Ann <ann@x.io>", "2026-3-1-3660", "", "0", "1",
             list({"L", "P=bulk", recipient(" Bo ", " bo@x.io "), recipient("", "")})}),
        rec({"m", "8", "", "", "", "", "1", "0"}), // eight fields
        rec({"m", "", "", "", "", "", "0", "0", ""}),
    }));
    EXPECT_EQ(messages.accountId, "acct");
    ASSERT_EQ(messages.records.size(), 1);
    const MailMessageRecord& record = messages.records[0];
    EXPECT_EQ(record.mailId, "7");
    EXPECT_EQ(record.messageId, "<id@x>");
    EXPECT_EQ(record.sender, "Ann <ann@x.io>");
    // 3660 seconds after midnight is 01:01.
    EXPECT_EQ(record.dateSent, local(2026, 3, 1, 1, 1));
    EXPECT_EQ(record.dateReceived, std::nullopt);
    EXPECT_FALSE(record.isJunk);
    EXPECT_TRUE(record.isDeleted);
    EXPECT_EQ(record.flags, (QList<QString>{"L", "P=bulk"}));
    EXPECT_EQ(record.recipients, (QList<MailRecipient>{{"Bo", "bo@x.io"}}));
}

TEST(MailReader, DatesAndAutomatedMail) {
    FakeRunner runner;
    const MailReader reader(runner, kZone);
    // The form is year-month-day-seconds, with seconds from 0 to 86399, so 86400 is refused rather
    // than rolled into the next day. A part that is not a number is skipped: "2026-x-2-1-0" still
    // leaves four numbers, while "2026-2-1" has one too few.
    const struct {
        const char* text;
        std::optional<QDateTime> date;
    } dates[] = {
        {"2026-12-31-86399", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), kZone)},
        {"2026-13-1-0", std::nullopt},
        {"2026-2-0-0", std::nullopt},
        {"2026-2-32-0", std::nullopt},
        {"2026-2-30-0", std::nullopt},
        {"2026-2-1-86400", std::nullopt},
        {"2026-2-1", std::nullopt},
        {"2026-x-2-1-0", local(2026, 2, 1)},
        {"", std::nullopt},
    };
    for (const auto& c : dates)
        EXPECT_EQ(reader.parseDate(c.text), c.date) << c.text;

    // One matching flag is enough. L matches by itself, P= depends on its value, and A= matches
    // unless the value is empty or "no". Values are compared without regard to case or outer
    // blanks.
    const struct {
        QList<QString> flags;
        bool automated;
    } flags[] = {
        {{}, false},
        {{"L"}, true},
        {{"P= Bulk "}, true},
        {{"P=first-class"}, false},
        {{"A=no"}, false},
        {{"A= NO "}, false},
        {{"A="}, false},
        {{"A=auto-replied"}, true},
        {{"x", "P=list"}, true},
    };
    for (const auto& c : flags)
        EXPECT_EQ(MailReader::isAutomated(c.flags), c.automated) << c.flags.join(",").toStdString();
}

TEST(MailReader, MonthPiecesAndMailboxes) {
    // The span is cut at month starts in the given zone. Neighbouring pieces share their boundary,
    // and the outer ends keep their original times.
    const auto pieces = MailScripts::months({local(2026, 1, 20, 9), local(2026, 3, 10, 8)}, kZone);
    EXPECT_EQ(pieces, (QList<Interval>{{local(2026, 1, 20, 9), local(2026, 2, 1)},
                                       {local(2026, 2, 1), local(2026, 3, 1)},
                                       {local(2026, 3, 1), local(2026, 3, 10, 8)}}));
    EXPECT_TRUE(MailScripts::months({local(2026, 1, 1), local(2026, 1, 1)}, kZone).isEmpty());
    // An inbox count of 0 still gives one inbox entry, numbered 0, whereas the sent mailboxes are
    // numbered from 1.
    EXPECT_EQ(MailScripts::mailboxes(0, 2),
              (QList<MailboxRef>{{Box::inbox, 0}, {Box::sent, 1}, {Box::sent, 2}}));
    EXPECT_EQ(MailScripts::dateField(local(2026, 3, 1, 1, 1), kZone), "2026-3-1-3660");
}

TEST(MailReader, ReadsItemsOncePerMessageAndRanksOwnAddresses) {
    FakeRunner runner;
    runner.accounts =
        join({rec({"A", "work", "1", list({"me@work.io", "old@work.io"})}),
              rec({"A", "home", "1", list({"me@home.io", "ME@work.io", "bad"})}),
              rec({"A", "off", "0", list({"off@x.io"})}), rec({"M", "inbox", "3"}), rec({"M", "sent", "1"})});
    const QString when = "2026-3-2-36000";
    runner.messages = [&](const MailQuery& query) -> QString {
        if (query.mailbox == MailboxRef{Box::inbox, 1})
            return join({rec({"B", "work"}),
                         rec({"m", "1", "<shared@x>", "Ann <ANN@x.io>", when, when, "0", "0", list({"L"})}),
                         rec({"m", "2", "", "me@home.io", when, when, "0", "0", ""}),     // from myself
                         rec({"m", "3", "", "Spam <s@x.io>", when, when, "1", "0", ""}),  // junk
                         rec({"m", "4", "", "Cy <cy@x.io>", "", "", "0", "0", ""}),       // no date
                         rec({"m", "5", "", "Dee <dee@x.io>", "", when, "0", "0", ""})}); // received date
        // Message 9 has the same id as message 1 once blanks and angle brackets are gone, so it is
        // counted as read but gives no second item.
        if (query.mailbox == MailboxRef{Box::inbox, 2})
            return join({rec({"B", "home"}),
                         rec({"m", "9", " shared@x ", "Ann <ann@x.io>", when, when, "0", "0", ""}),
                         rec({"m", "10", "", "Eve <eve@x.io>", when, when, "0", "0", ""})});
        if (query.mailbox == MailboxRef{Box::inbox, 3})
            return join(
                {rec({"B", "off"}), rec({"m", "11", "", "Fay <fay@x.io>", when, when, "0", "0", ""})});
        // Reached here for the one sent mailbox. Bo's two spellings merge into one named
        // recipient. Message 22 has no valid recipient and gives no item, yet its sender still
        // counts for the ranking.
        return join(
            {rec({"B", "home"}),
             rec({"m", "20", "<s1>", "me@home.io", when, when, "0", "0",
                  list({recipient("Bo", "BO@x.io"), recipient("", "bo@x.io"), recipient("", "nope")})}),
             rec({"m", "21", "<s2>", "Me <me@home.io>", when, when, "0", "1", ""}), // deleted, counted
             rec({"m", "22", "<s3>", "old@work.io", when, when, "0", "0", list({recipient("", "x")})})});
    };
    const MailReader reader(runner, kZone);
    // Receives running totals, including records that give no item: 5, then 5 + 2 = 7, then 7 + 3
    // = 10.
    QList<qint64> progress;
    const auto result =
        reader.read({local(2026, 3, 1), local(2026, 3, 5)}, [&](qint64 n) { progress.append(n); }, {});

    ASSERT_EQ(result.items.size(), 4);
    EXPECT_EQ(result.items[0].from, "Ann <ann@x.io>");
    EXPECT_EQ(result.items[0].automated, true);
    EXPECT_EQ(result.items[0].providerId, "work:1");
    EXPECT_EQ(result.items[1].from, "Dee <dee@x.io>");
    // This message has no sent date, so the received one is used: 36000 seconds is 10:00.
    EXPECT_EQ(result.items[1].occurredAt, local(2026, 3, 2, 10));
    EXPECT_EQ(result.items[2].from, "Eve <eve@x.io>");
    EXPECT_EQ(result.items[2].messageId, std::nullopt);
    EXPECT_EQ(result.items[2].providerId, "home:10");
    EXPECT_EQ(result.items[3].kind, RecordedInteractionKind::emailSent);
    EXPECT_EQ(result.items[3].to, (QList<QString>{"Bo <bo@x.io>"}));
    // One inbox belongs to a turned-off account: skipped without progress.
    EXPECT_EQ(progress, (QList<qint64>{5, 7, 10}));
    EXPECT_EQ(result.ownAddresses, (QList<QString>{"me@home.io", "old@work.io", "me@work.io"}));
}

TEST(MailReader, FailuresEndTheRead) {
    FakeRunner runner;
    const MailReader reader(runner, kZone);
    runner.accounts = rec({"A", "a", "0", "me@x.io"});
    EXPECT_THROW(reader.read({local(2026, 1, 1), local(2026, 1, 2)}, {}, {}), MailSourceError);
    // With its one account turned off, the read fails right after the accounts query. This must be
    // checked before the reads below add queries.
    EXPECT_EQ(runner.queries.size(), 1);

    runner.accounts =
        rec({"A", "a", "1", list({"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io", "f@x.io"})});
    // An empty span gives no items but still reports own addresses, cut to the first five of six.
    const auto empty = reader.read({local(2026, 1, 1), local(2026, 1, 1)}, {}, {});
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_EQ(empty.ownAddresses, (QList<QString>{"a@x.io", "b@x.io", "c@x.io", "d@x.io", "e@x.io"}));

    try {
        // The third argument is asked whether to stop. Answering true ends the read with an
        // exception instead of a partial result.
        reader.read({local(2026, 1, 1), local(2026, 1, 2)}, {}, [] { return true; });
        ADD_FAILURE() << "expected cancellation";
    } catch (const APIError& error) {
        EXPECT_TRUE(error.isCancelled());
    }
}

} // namespace orvane::ORVANE_TEST_FILE
