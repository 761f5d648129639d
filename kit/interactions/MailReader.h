#pragma once

// Reads whom the person e-mailed and who wrote to them from a mail store, through a runner
// that answers two kinds of query in one text record format: the accounts with their
// addresses and mailbox counts, and the messages of one mailbox in one calendar month.
// Only addresses, names, dates, message identifiers and automated-mail marks are read.

#include "api/inbox/InteractionRecords.h"
#include "kit/interactions/InteractionDeviceSource.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

namespace orvane {

struct MailAccount {
    QString id;
    bool enabled = true;
    QList<QString> addresses; // trimmed, lower-cased
    friend bool operator==(const MailAccount&, const MailAccount&) = default;
};

struct MailRecipient {
    std::optional<QString> name;
    QString address;
    friend bool operator==(const MailRecipient&, const MailRecipient&) = default;
};

struct MailMessageRecord {
    QString mailId;
    std::optional<QString> messageId;
    std::optional<QString> sender;
    std::optional<QDateTime> dateSent;
    std::optional<QDateTime> dateReceived;
    bool isJunk = false;
    bool isDeleted = false;
    QList<MailRecipient> recipients;
    QList<QString> flags;
    friend bool operator==(const MailMessageRecord&, const MailMessageRecord&) = default;
};

// The queries a runner answers, and the record format of its answers. Records are separated
// by RS, fields by US, list items by GS, a recipient's name and address by FS:
//   "A" US id US enabled("1"/"0") US addresses joined by GS        one per account
//   "M" US "inbox"|"sent" US count of mailboxes in that box         two, inbox first
//   "B" US account id of the mailbox read (may be empty)            first of a messages answer
//   "m" US mail id US Message-ID US sender US date sent US date received US junk US deleted US extra
// A date is "Y-M-D-S" (S seconds since midnight) in the reader's time zone. The extra field
// is empty for junk or deleted mail; for an inbox it lists "L" (List-Unsubscribe present),
// "P=" + Precedence and "A=" + Auto-Submitted; for a sent mailbox the recipients.
namespace MailScripts {

inline constexpr QChar RS = QChar(30);
inline constexpr QChar US = QChar(31);
inline constexpr QChar GS = QChar(29);
inline constexpr QChar FS = QChar(28);

enum class Box { inbox, sent };

// Index 0 is the box itself; N of 1 or more is the N-th mailbox inside it.
struct MailboxRef {
    Box box = Box::inbox;
    int index = 0;
    friend bool operator==(const MailboxRef&, const MailboxRef&) = default;
};

using Interval = DateInterval;

// The interval cut at calendar month boundaries of the zone; none when it is empty.
QList<Interval> months(const Interval& interval, const QTimeZone& zone);
// The inbox's mailboxes, then the sent box's; a count of 0 or less reads the box itself.
QList<MailboxRef> mailboxes(int inboxCount, int sentCount);
// "Y-M-D-S" of a date in the zone; empty for none.
QString dateField(const std::optional<QDateTime>& date, const QTimeZone& zone);

} // namespace MailScripts

struct MailQuery {
    enum class Kind { accounts, messages };
    Kind kind = Kind::accounts;
    MailScripts::MailboxRef mailbox;
    MailScripts::Interval interval; // half-open: messages dated from start, before end
};

// Answers queries from the person's mail store. Runs on a worker thread; throws
// MailSourceError for the store's failures.
class MailStoreRunning {
public:
    virtual ~MailStoreRunning() = default;
    virtual QString run(const MailQuery& query) = 0;
};

class MailReader {
public:
    struct Result {
        QList<RecordedInteractionItem> items;
        QList<QString> ownAddresses; // at most five, most used for sending first
    };
    struct Accounts {
        QList<MailAccount> accounts;
        int inboxCount = 0;
        int sentCount = 0;
    };
    struct Messages {
        std::optional<QString> accountId;
        QList<MailMessageRecord> records;
    };

    static inline const QSet<QString> automatedPrecedences{QStringLiteral("bulk"), QStringLiteral("list"),
                                                           QStringLiteral("junk")};

    MailReader(MailStoreRunning& runner, QTimeZone zone)
        : m_runner(runner)
        , m_zone(std::move(zone)) {}

    // The items of the interval, oldest month first, each message once. Runs the queries one
    // after another on the calling thread; `progress` gets the running count of message
    // records after each mailbox. Throws MailSourceError, or APIError's cancelled case when
    // `isCancelled` says so before a mailbox.
    Result read(const MailScripts::Interval& interval, const std::function<void(qint64)>& progress,
                const std::function<bool()>& isCancelled) const;

    static Accounts parseAccounts(const QString& text);
    Messages parseMessages(const QString& text) const;
    std::optional<QDateTime> parseDate(const QString& text) const;
    static bool isAutomated(const QList<QString>& flags);
    static QList<QString> rankOwnAddresses(const QList<MailAccount>& accounts,
                                           const QHash<QString, int>& sentCounts);

private:
    MailStoreRunning& m_runner;
    QTimeZone m_zone;
};

} // namespace orvane
