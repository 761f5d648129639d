/*
 * Maps the recorded-interaction types to and from their wire texts and JSON, and tidies what a
 * device reports before it is uploaded. The named builders all pass through make, where texts and
 * addresses are trimmed and checked; an upload is then built from ready items, cut into batches if
 * needed. Decoding takes another route and fills the structs straight from JSON without that
 * tidying. One static table answers what is known about a source, and its rows must follow the
 * enumeration's order.
 */
#include "api/inbox/InteractionRecords.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

struct SourceInfo {
    RecordedInteractionSource source;
    QLatin1StringView wire;
    QLatin1StringView name;
    bool mail;
};

// Looked up by the numeric value of the enumerator, so the rows must stand in the order of
// RecordedInteractionSource: appleMail is 4 and takes the fifth row. If two rows were swapped,
// each of the two sources would get the other's wire text, name and mail flag, and it would still
// compile.
constexpr std::array sourceTable{
    SourceInfo{RecordedInteractionSource::gmail, "gmail"_L1, "Gmail"_L1, true},
    SourceInfo{RecordedInteractionSource::googleCalendar, "google_calendar"_L1, "Google Calendar"_L1, false},
    SourceInfo{RecordedInteractionSource::microsoftMail, "microsoft_mail"_L1, "Microsoft mail"_L1, true},
    SourceInfo{RecordedInteractionSource::microsoftCalendar, "microsoft_calendar"_L1, "Microsoft calendar"_L1,
               false},
    SourceInfo{RecordedInteractionSource::appleMail, "apple_mail"_L1, "Apple Mail"_L1, true},
    SourceInfo{RecordedInteractionSource::appleCalendar, "apple_calendar"_L1, "Apple Calendar"_L1, false},
    SourceInfo{RecordedInteractionSource::otherMail, "other_mail"_L1, "Other mail"_L1, true},
    SourceInfo{RecordedInteractionSource::otherCalendar, "other_calendar"_L1, "Other calendar"_L1, false},
};

const SourceInfo& info(RecordedInteractionSource source) {
    return sourceTable[static_cast<size_t>(source)];
}

// Both bounds are inclusive and count UTF-16 units after trimming. They apply to the sender, to
// the address lists of an item and to the mailbox addresses of an upload.
constexpr qsizetype minAddressLength = 3;
constexpr qsizetype maxAddressLength = 320;

} // namespace

QString toWire(RecordedInteractionKind kind) {
    switch (kind) {
    case RecordedInteractionKind::emailSent:
        return u"email_sent"_s;
    case RecordedInteractionKind::emailReceived:
        return u"email_received"_s;
    case RecordedInteractionKind::meeting:
        break;
    }
    return u"meeting"_s;
}

QString toWire(RecordedInteractionSource source) {
    return QString(info(source).wire);
}

QString toWire(RecordingClient client) {
    return client == RecordingClient::mac ? u"mac"_s : u"ios"_s;
}

// Compares against toWire instead of holding a second table, so the two directions cannot drift
// apart. The match is exact: "Meeting" gives nullopt.
std::optional<RecordedInteractionKind> recordedInteractionKindFromWire(const QString& text) {
    for (const auto kind : allRecordedInteractionKinds) {
        if (toWire(kind) == text)
            return kind;
    }
    return std::nullopt;
}

std::optional<RecordedInteractionSource> recordedInteractionSourceFromWire(const QString& text) {
    for (const auto& entry : sourceTable) {
        if (entry.wire == text)
            return entry.source;
    }
    return std::nullopt;
}

std::optional<RecordingClient> recordingClientFromWire(const QString& text) {
    for (const auto client : allRecordingClients) {
        if (toWire(client) == text)
            return client;
    }
    return std::nullopt;
}

QString displayName(RecordedInteractionSource source) {
    return QString(info(source).name);
}

bool isMail(RecordedInteractionSource source) {
    return info(source).mail;
}

bool accepts(RecordedInteractionSource source, RecordedInteractionKind kind) {
    // One comparison covers the four cases: gmail with emailSent is false != true, accepted; gmail
    // with meeting is true != true, refused; googleCalendar with meeting is true != false,
    // accepted; googleCalendar with emailSent is false != false, refused.
    return (kind == RecordedInteractionKind::meeting) != isMail(source);
}

QString label(RecordingClient client) {
    return client == RecordingClient::mac ? u"Orvane for Mac"_s : u"Orvane for iPhone"_s;
}

std::optional<QString> RecordedInteractionItem::normalizedValue(const std::optional<QString>& value,
                                                                qsizetype limit) {
    if (!value)
        return std::nullopt;
    // A cut identifier would be another identifier, so an overlong one counts as absent. The
    // length is measured after trimming: with a limit of 512, a text of 512 characters between
    // spaces is kept, and one of 513 gives nullopt.
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty() || trimmed.size() > limit)
        return std::nullopt; // dropped, never shortened
    return trimmed;
}

QList<QString> RecordedInteractionItem::normalizedAddresses(const QList<QString>& addresses, qsizetype keep) {
    QList<QString> out;
    for (const QString& address : addresses) {
        if (out.size() >= keep)
            break;
        const QString trimmed = address.trimmed();
        if (trimmed.size() >= minAddressLength && trimmed.size() <= maxAddressLength)
            out.append(trimmed);
    }
    return out;
}

namespace {
std::optional<QString> normalizedSender(const std::optional<QString>& from) {
    auto kept = RecordedInteractionItem::normalizedValue(from, maxAddressLength);
    // normalizedValue enforces only the upper bound, so the lower one is checked here: " ab " is
    // trimmed to two characters and becomes nullopt.
    if (kept && kept->size() < minAddressLength)
        return std::nullopt;
    return kept;
}
std::optional<QList<QString>> normalizedList(const std::optional<QList<QString>>& list) {
    if (!list)
        return std::nullopt;
    // A given list stays given even when no address in it passes: the result is then an empty
    // list, not nullopt.
    return RecordedInteractionItem::normalizedAddresses(*list);
}
} // namespace

RecordedInteractionItem RecordedInteractionItem::make(
    RecordedInteractionKind kind, RecordedInteractionSource source, QDateTime occurredAt,
    std::optional<QString> messageId, std::optional<QString> eventUid, std::optional<QString> providerId,
    std::optional<QDateTime> occurrenceStart, std::optional<QString> from, std::optional<QList<QString>> to,
    std::optional<QList<QString>> attendees, std::optional<QList<QString>> declined,
    std::optional<bool> automated, std::optional<bool> cancelled) {
    RecordedInteractionItem item;
    item.kind = kind;
    item.source = source;
    item.occurredAt = std::move(occurredAt);
    // Each identifier stands or falls alone: a messageId of 999 characters is dropped while the
    // rest of the item stays. If all three are dropped or missing, hasKey is false.
    item.messageId = normalizedValue(messageId, 998);
    item.eventUid = normalizedValue(eventUid, 1024);
    item.providerId = normalizedValue(providerId, 512);
    item.occurrenceStart = std::move(occurrenceStart);
    item.from = normalizedSender(from);
    item.to = normalizedList(to);
    item.attendees = normalizedList(attendees);
    item.declined = normalizedList(declined);
    item.automated = automated;
    item.cancelled = cancelled;
    return item;
}

RecordedInteractionItem RecordedInteractionItem::emailSent(RecordedInteractionSource source,
                                                           QDateTime occurredAt, QList<QString> recipients,
                                                           std::optional<QString> messageId,
                                                           std::optional<QString> providerId) {
    return make(RecordedInteractionKind::emailSent, source, std::move(occurredAt), std::move(messageId),
                std::nullopt, std::move(providerId), std::nullopt, std::nullopt, std::move(recipients),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

RecordedInteractionItem
RecordedInteractionItem::emailReceived(RecordedInteractionSource source, QDateTime occurredAt,
                                       std::optional<QString> sender, std::optional<QString> messageId,
                                       std::optional<QString> providerId, bool automated) {
    // Only true is recorded; false turns into nullopt, so automated is left unset for ordinary
    // mail.
    return make(RecordedInteractionKind::emailReceived, source, std::move(occurredAt), std::move(messageId),
                std::nullopt, std::move(providerId), std::nullopt, std::move(sender), std::nullopt,
                std::nullopt, std::nullopt, automated ? std::optional<bool>(true) : std::nullopt,
                std::nullopt);
}

RecordedInteractionItem
RecordedInteractionItem::meeting(RecordedInteractionSource source, QDateTime occurredAt,
                                 QList<QString> attendees, QList<QString> declined,
                                 std::optional<QString> eventUid, std::optional<QString> providerId,
                                 std::optional<QDateTime> occurrenceStart, bool cancelled) {
    // An empty declined list becomes nullopt, while empty attendees stay an empty list. The
    // emptiness test runs before the move, because the condition of ?: is evaluated first.
    // cancelled is kept only when true.
    return make(RecordedInteractionKind::meeting, source, std::move(occurredAt), std::nullopt,
                std::move(eventUid), std::move(providerId), std::move(occurrenceStart), std::nullopt,
                std::nullopt, std::move(attendees),
                declined.isEmpty() ? std::nullopt : std::optional<QList<QString>>(std::move(declined)),
                std::nullopt, cancelled ? std::optional<bool>(true) : std::nullopt);
}

RecordInteractionsInput RecordInteractionsInput::make(RecordingClient client,
                                                      QList<RecordedInteractionItem> items,
                                                      std::optional<QList<QString>> mailboxAddresses) {
    RecordInteractionsInput input;
    input.client = client;
    input.items = std::move(items);
    if (mailboxAddresses) {
        // If no mailbox address passes the checks, the field stays unset, unlike the lists of an
        // item. The items are not cut here; a longer list has to go through batches.
        auto kept = RecordedInteractionItem::normalizedAddresses(*mailboxAddresses, maxMailboxAddresses);
        if (!kept.isEmpty())
            input.mailboxAddresses = std::move(kept);
    }
    return input;
}

QList<RecordInteractionsInput>
RecordInteractionsInput::batches(RecordingClient client, const QList<RecordedInteractionItem>& items,
                                 std::optional<QList<QString>> mailboxAddresses) {
    QList<RecordInteractionsInput> out;
    // 450 items give slices of 200, 200 and 50, since mid stops at the end of the list. The
    // mailbox addresses are repeated in each slice, so each upload stands by itself.
    for (qsizetype start = 0; start < items.size(); start += maxItems)
        out.append(make(client, items.mid(start, maxItems), mailboxAddresses));
    return out;
}

namespace {
// Pairs each key with its member, so that reading and writing use the same keys. A new address
// list needs a row here, since these lists are not among the fields of ORVANE_CODING.
constexpr std::array addressLists{std::pair{"to"_L1, &RecordedInteractionItem::to},
                                  std::pair{"attendees"_L1, &RecordedInteractionItem::attendees},
                                  std::pair{"declined"_L1, &RecordedInteractionItem::declined}};
} // namespace

RecordedInteractionItem JsonCodec<RecordedInteractionItem>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    RecordedInteractionItem item;
    decodeFields(item, object, path);
    for (const auto& [key, member] : addressLists) {
        // An absent key and an explicit null both leave the member unset, while an empty array
        // sets it to an empty list. The key is added to the path so that an error can point to the
        // list.
        if (const auto list = object.member(key); list && !list->isNull())
            item.*member = coding::decodeWholeList<QString>(*list, path.key(key));
    }
    return item;
}

QJsonValue JsonCodec<RecordedInteractionItem>::encode(const RecordedInteractionItem& item) {
    QJsonObject object;
    encodeFields(item, object);
    for (const auto& [key, member] : addressLists) {
        // An unset list leaves no key and a given empty list is still written, so a round trip
        // through decode keeps the two apart.
        if (item.*member)
            object.insert(key, encodeValue(*(item.*member)));
    }
    return object;
}

qint64 RecordedInteractionsResult::total() const {
    // Adds up all outcomes, duplicates and unknown ones included, so it is not the number of newly
    // recorded items. Without counts it is 0.
    qint64 sum = 0;
    for (const qint64 value : counts)
        sum += value;
    return sum;
}

RecordedInteractionsResult JsonCodec<RecordedInteractionsResult>::decode(JsonRef value,
                                                                         const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    RecordedInteractionsResult result;
    decodeFields(result, object, path);
    // One bad count empties the map rather than failing the answer.
    if (const auto counts = decodeLossyIfPresent<QMap<QString, qint64>>(object, "counts"_L1, path)) {
        for (auto it = counts->begin(); it != counts->end(); ++it)
            result.counts.insert(RecordedInteractionOutcome::fromWire(it.key()), it.value());
    }
    return result;
}

QJsonValue JsonCodec<RecordedInteractionsResult>::encode(const RecordedInteractionsResult& result) {
    QJsonObject object;
    encodeFields(result, object);
    QJsonObject counts;
    for (auto it = result.counts.begin(); it != result.counts.end(); ++it)
        counts.insert(it.key().wireValue(), it.value());
    object.insert("counts"_L1, counts);
    return object;
}

RecordedItemOutcome JsonCodec<RecordedItemOutcome>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    RecordedItemOutcome outcome;
    decodeFields(outcome, object, path);
    return outcome;
}

QJsonValue JsonCodec<RecordedItemOutcome>::encode(const RecordedItemOutcome& outcome) {
    QJsonObject object;
    encodeFields(outcome, object);
    // An item without contacts carries no contacts key at all. The removal has to follow
    // encodeFields, which fills the object.
    if (outcome.contacts.isEmpty())
        object.remove(QLatin1StringView("contacts"));
    return object;
}

} // namespace orvane
