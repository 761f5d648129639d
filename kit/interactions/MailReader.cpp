#include "kit/interactions/MailReader.h"

#include "api/core/APIError.h"
#include "kit/interactions/MailSourceError.h"
#include "kit/interactions/RecordedAddress.h"

#include <algorithm>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orvane {

namespace MailScripts {

QList<Interval> months(const Interval& interval, const QTimeZone& zone) {
    QList<Interval> pieces;
    if (!(interval.start < interval.end))
        return pieces;
    QDateTime cursor = interval.start;
    while (cursor < interval.end) {
        const QDate day = cursor.toTimeZone(zone).date();
        QDateTime next(QDate(day.year(), day.month(), 1).addMonths(1), QTime(0, 0), zone);
        if (!next.isValid() || next <= cursor)
            next = interval.end;
        next = std::min(next, interval.end);
        pieces.append({cursor, next});
        cursor = next;
    }
    return pieces;
}

QList<MailboxRef> mailboxes(int inboxCount, int sentCount) {
    QList<MailboxRef> refs;
    const auto add = [&refs](Box box, int count) {
        if (count <= 0) {
            refs.append({box, 0});
            return;
        }
        for (int i = 1; i <= count; ++i)
            refs.append({box, i});
    };
    add(Box::inbox, inboxCount);
    add(Box::sent, sentCount);
    return refs;
}

QString dateField(const std::optional<QDateTime>& date, const QTimeZone& zone) {
    if (!date || !date->isValid())
        return {};
    const QDateTime local = date->toTimeZone(zone);
    const QTime time = local.time();
    return u"%1-%2-%3-%4"_s.arg(local.date().year())
        .arg(local.date().month())
        .arg(local.date().day())
        .arg(time.hour() * 3600 + time.minute() * 60 + time.second());
}

} // namespace MailScripts

namespace {

using MailScripts::Box;

QList<QStringList> recordsOf(const QString& text) {
    QList<QStringList> records;
    for (const QString& record : text.split(MailScripts::RS, Qt::SkipEmptyParts))
        records.append(record.split(MailScripts::US, Qt::KeepEmptyParts));
    return records;
}

std::optional<QString> nonEmpty(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// A Message-ID without its angle brackets and blanks, for telling messages apart.
QString bareMessageId(const QString& id) {
    qsizetype first = 0;
    qsizetype last = id.size();
    const auto trimmable = [](QChar c) { return c == u'<' || c == u'>' || c == u' ' || c == u'\t'; };
    while (first < last && trimmable(id[first]))
        ++first;
    while (last > first && trimmable(id[last - 1]))
        --last;
    return id.mid(first, last - first);
}

} // namespace

MailReader::Accounts MailReader::parseAccounts(const QString& text) {
    Accounts result;
    for (const QStringList& fields : recordsOf(text)) {
        if (fields[0] == u"A"_s && fields.size() >= 4 && !fields[1].isEmpty()) {
            MailAccount account{fields[1], fields[2] == u"1"_s, {}};
            for (const QString& piece : fields[3].split(MailScripts::GS, Qt::SkipEmptyParts)) {
                const QString address = piece.trimmed().toLower();
                if (!address.isEmpty())
                    account.addresses.append(address);
            }
            result.accounts.append(std::move(account));
        } else if (fields[0] == u"M"_s && fields.size() >= 3) {
            bool ok = false;
            const int count = std::max(0, fields[2].toInt(&ok));
            if (fields[1] == u"inbox"_s)
                result.inboxCount = ok ? count : 0;
            else if (fields[1] == u"sent"_s)
                result.sentCount = ok ? count : 0;
        }
    }
    return result;
}

MailReader::Messages MailReader::parseMessages(const QString& text) const {
    Messages result;
    for (const QStringList& fields : recordsOf(text)) {
        if (fields[0] == u"B"_s && fields.size() >= 2) {
            result.accountId = fields[1].isEmpty() ? std::nullopt : std::optional<QString>(fields[1]);
        } else if (fields[0] == u"m"_s && fields.size() >= 9 && !fields[1].isEmpty()) {
            MailMessageRecord record;
            record.mailId = fields[1];
            record.messageId = nonEmpty(fields[2]);
            record.sender = nonEmpty(fields[3]);
            record.dateSent = parseDate(fields[4]);
            record.dateReceived = parseDate(fields[5]);
            record.isJunk = fields[6] == u"1"_s;
            record.isDeleted = fields[7] == u"1"_s;
            for (const QString& piece : fields[8].split(MailScripts::GS, Qt::SkipEmptyParts)) {
                const qsizetype separator = piece.indexOf(MailScripts::FS);
                if (separator < 0) {
                    record.flags.append(piece);
                    continue;
                }
                const QString address = piece.mid(separator + 1).trimmed();
                if (!address.isEmpty())
                    record.recipients.append({nonEmpty(piece.left(separator)), address});
            }
            result.records.append(std::move(record));
        }
    }
    return result;
}

std::optional<QDateTime> MailReader::parseDate(const QString& text) const {
    QList<int> numbers;
    for (const QString& piece : text.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (ok)
            numbers.append(value);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    const int month = numbers[1];
    const int day = numbers[2];
    const int seconds = numbers[3];
    if (month < 1 || month > 12 || day < 1 || day > 31 || seconds < 0 || seconds > 86399)
        return std::nullopt;
    const QDate date(numbers[0], month, day);
    if (!date.isValid())
        return std::nullopt;
    const QDateTime result(date, QTime(seconds / 3600, (seconds % 3600) / 60, seconds % 60), m_zone);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

bool MailReader::isAutomated(const QList<QString>& flags) {
    for (const QString& flag : flags) {
        if (flag == u"L"_s)
            return true;
        if (flag.startsWith(u"P="_s) && automatedPrecedences.contains(flag.mid(2).trimmed().toLower()))
            return true;
        if (flag.startsWith(u"A="_s)) {
            const QString value = flag.mid(2).trimmed().toLower();
            if (!value.isEmpty() && value != u"no"_s)
                return true;
        }
    }
    return false;
}

QList<QString> MailReader::rankOwnAddresses(const QList<MailAccount>& accounts,
                                            const QHash<QString, int>& sentCounts) {
    QList<QString> taken;
    for (const MailAccount& account : accounts) {
        if (!account.enabled)
            continue;
        for (const QString& address : account.addresses) {
            if (!taken.contains(address) && RecordedAddress::isValid(address))
                taken.append(address);
        }
    }
    std::stable_sort(taken.begin(), taken.end(), [&sentCounts](const QString& a, const QString& b) {
        return sentCounts.value(a, 0) > sentCounts.value(b, 0);
    });
    if (taken.size() > 5)
        taken.resize(5);
    return taken;
}

MailReader::Result MailReader::read(const MailScripts::Interval& interval,
                                    const std::function<void(qint64)>& progress,
                                    const std::function<bool()>& isCancelled) const {
    const Accounts found = parseAccounts(m_runner.run(MailQuery{MailQuery::Kind::accounts, {}, {}}));
    QList<MailAccount> enabled;
    QSet<QString> disabledIds;
    QSet<QString> own;
    for (const MailAccount& account : found.accounts) {
        if (!account.enabled) {
            disabledIds.insert(account.id);
            continue;
        }
        enabled.append(account);
        for (const QString& address : account.addresses)
            own.insert(address);
    }
    if (enabled.isEmpty())
        throw MailSourceError::noAccounts();

    QSet<QString> seenKeys;
    QHash<QString, int> sentCounts;
    Result result;
    qint64 messageCount = 0;
    const QList<MailScripts::MailboxRef> refs = MailScripts::mailboxes(found.inboxCount, found.sentCount);
    for (const MailScripts::Interval& month : MailScripts::months(interval, m_zone)) {
        for (const MailScripts::MailboxRef& ref : refs) {
            if (isCancelled && isCancelled())
                throw APIError::cancelled();
            const Messages messages =
                parseMessages(m_runner.run(MailQuery{MailQuery::Kind::messages, ref, month}));
            if (messages.accountId && disabledIds.contains(*messages.accountId))
                continue;
            const bool sentBox = ref.box == Box::sent;
            for (const MailMessageRecord& record : messages.records) {
                const std::optional<RecordedAddress::Parts> sender =
                    record.sender ? RecordedAddress::parse(*record.sender) : std::nullopt;
                if (sentBox && sender && own.contains(sender->address))
                    sentCounts[sender->address] += 1;
                if (record.isJunk || record.isDeleted)
                    continue;
                const std::optional<QDateTime> date = record.dateSent ? record.dateSent : record.dateReceived;
                if (!date)
                    continue;
                const QString providerId =
                    messages.accountId ? *messages.accountId + u':' + record.mailId : record.mailId;

                RecordedInteractionItem item;
                if (sentBox) {
                    QList<QString> to;
                    QSet<QString> addresses;
                    for (const MailRecipient& recipient : record.recipients) {
                        const QString address = recipient.address.toLower();
                        if (!RecordedAddress::isValid(address) || addresses.contains(address))
                            continue;
                        addresses.insert(address);
                        to.append(RecordedAddress::written(recipient.name, address));
                    }
                    if (to.isEmpty())
                        continue;
                    item = RecordedInteractionItem::emailSent(RecordedInteractionSource::appleMail, *date, to,
                                                              record.messageId, providerId);
                } else {
                    if (!sender || own.contains(sender->address))
                        continue;
                    item = RecordedInteractionItem::emailReceived(
                        RecordedInteractionSource::appleMail, *date,
                        RecordedAddress::written(sender->name, sender->address), record.messageId, providerId,
                        isAutomated(record.flags));
                }
                const QString key = toWire(item.kind) + u'|' +
                                    (item.messageId ? u"id:"_s + bareMessageId(*item.messageId)
                                                    : u"provider:"_s + item.providerId.value_or(QString()));
                if (seenKeys.contains(key))
                    continue;
                seenKeys.insert(key);
                result.items.append(std::move(item));
            }
            messageCount += messages.records.size();
            if (progress)
                progress(messageCount);
        }
    }
    result.ownAddresses = rankOwnAddresses(enabled, sentCounts);
    return result;
}

} // namespace orvane
