/*
 * Describes how mail and calendar interactions are reported to the service and what it answers,
 * with the JSON form of these types. A device fills items through the builders, puts them into one
 * or more inputs, and gets back a result that tells the outcome of items by position and the
 * totals per outcome. Plain fields are listed in ORVANE_CODING; types that need special care for a
 * list or a map add their own JsonCodec. Kind, source and client are strict on reading, while
 * outcomes go through LenientEnum.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/LenientEnum.h"

#include <array>
#include <optional>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

// Closed enumerations: a text outside the table fails the record that holds it.
enum class RecordedInteractionKind { emailSent, emailReceived, meeting };
// The order matters to sourceTable, which is indexed by these values. A new source has to be added
// there, at the same position, and in allRecordedInteractionSources.
enum class RecordedInteractionSource {
    gmail,
    googleCalendar,
    microsoftMail,
    microsoftCalendar,
    appleMail,
    appleCalendar,
    otherMail,
    otherCalendar
};
// toWire and label test only for mac and treat the other value as ios, so a third client needs its
// own branch in both.
enum class RecordingClient { mac, ios };

// recordedInteractionKindFromWire searches this array. A kind missing from it could be written but
// not read back. allRecordingClients plays the same part for clients.
inline constexpr std::array allRecordedInteractionKinds{RecordedInteractionKind::emailSent,
                                                        RecordedInteractionKind::emailReceived,
                                                        RecordedInteractionKind::meeting};
// Reading a source from the wire searches sourceTable, not this array. A source left out here
// would still be decoded, but missed by code that walks this list.
inline constexpr std::array allRecordedInteractionSources{
    RecordedInteractionSource::gmail,         RecordedInteractionSource::googleCalendar,
    RecordedInteractionSource::microsoftMail, RecordedInteractionSource::microsoftCalendar,
    RecordedInteractionSource::appleMail,     RecordedInteractionSource::appleCalendar,
    RecordedInteractionSource::otherMail,     RecordedInteractionSource::otherCalendar};
inline constexpr std::array allRecordingClients{RecordingClient::mac, RecordingClient::ios};

QString toWire(RecordedInteractionKind kind);
QString toWire(RecordedInteractionSource source);
QString toWire(RecordingClient client);
// These three lookups return nullopt for an unknown text and leave the decision to the caller; the
// codecs below turn it into an error.
std::optional<RecordedInteractionKind> recordedInteractionKindFromWire(const QString& text);
std::optional<RecordedInteractionSource> recordedInteractionSourceFromWire(const QString& text);
std::optional<RecordingClient> recordingClientFromWire(const QString& text);

// Text for people, not for matching: recordedInteractionSourceFromWire knows "gmail" but not
// "Gmail".
QString displayName(RecordedInteractionSource source);
bool isMail(RecordedInteractionSource source);
// A mail source takes sent and received mail, a calendar source meetings only.
bool accepts(RecordedInteractionSource source, RecordedInteractionKind kind);
QString label(RecordingClient client);

namespace coding {
// Shared decoding for enumerations in which an unknown text is an error. The codecs derived from
// it supply their own lookup and their own encode.
template <class E>
struct StrictEnumCodec {
    static constexpr const char* name = "String";
    static E decode(JsonRef value, const CodingPath& path, std::optional<E> (*fromWire)(const QString&)) {
        const QString text = JsonCodec<QString>::decode(value, path);
        if (const auto known = fromWire(text))
            return *known;
        // The error carries both the path and the offending text: a kind of "fax" gives a message
        // that ends in fax.
        throw DecodingError::dataCorrupted(
            path, QStringLiteral("Cannot initialize from invalid String value ") + text);
    }
};
} // namespace coding

template <>
struct JsonCodec<RecordedInteractionKind> : coding::StrictEnumCodec<RecordedInteractionKind> {
    // This two-argument decode hides the three-argument one of the base, so the base version is
    // called by its class name. It adds the lookup for this enumeration, as do the two codecs that
    // follow.
    static RecordedInteractionKind decode(JsonRef value, const CodingPath& path) {
        return StrictEnumCodec::decode(value, path, &recordedInteractionKindFromWire);
    }
    static QJsonValue encode(RecordedInteractionKind value) { return toWire(value); }
};
template <>
struct JsonCodec<RecordedInteractionSource> : coding::StrictEnumCodec<RecordedInteractionSource> {
    static RecordedInteractionSource decode(JsonRef value, const CodingPath& path) {
        return StrictEnumCodec::decode(value, path, &recordedInteractionSourceFromWire);
    }
    static QJsonValue encode(RecordedInteractionSource value) { return toWire(value); }
};
template <>
struct JsonCodec<RecordingClient> : coding::StrictEnumCodec<RecordingClient> {
    static RecordingClient decode(JsonRef value, const CodingPath& path) {
        return StrictEnumCodec::decode(value, path, &recordingClientFromWire);
    }
    static QJsonValue encode(RecordingClient value) { return toWire(value); }
};

// One mail or calendar interaction as the device reports it: addresses, times and
// identifiers only.
struct RecordedInteractionItem {
    // The default limit of normalizedAddresses. It applies to the recipients, the attendees and
    // the declined one by one, not to their sum.
    static constexpr qsizetype maxAddresses = 50;

    // Kind and source start with a valid value so that decode can create an item before its fields
    // are filled; the defaults say nothing about a real interaction.
    RecordedInteractionKind kind = RecordedInteractionKind::emailSent;
    RecordedInteractionSource source = RecordedInteractionSource::gmail;
    QDateTime occurredAt;
    std::optional<QString> messageId;
    std::optional<QString> eventUid;
    std::optional<QString> providerId;
    std::optional<QDateTime> occurrenceStart;
    std::optional<QString> from;
    // Unset and empty differ for these three lists: unset leaves the key out of the JSON, empty
    // writes an empty array, and equality tells them apart.
    std::optional<QList<QString>> to;
    std::optional<QList<QString>> attendees;
    std::optional<QList<QString>> declined;
    // The named builders set this and cancelled to true or leave them unset; an explicit false can
    // come through make or from decoded JSON.
    std::optional<bool> automated;
    std::optional<bool> cancelled;

    // Normalises identifiers, the sender and each given address list.
    static RecordedInteractionItem make(RecordedInteractionKind kind, RecordedInteractionSource source,
                                        QDateTime occurredAt, std::optional<QString> messageId,
                                        std::optional<QString> eventUid, std::optional<QString> providerId,
                                        std::optional<QDateTime> occurrenceStart, std::optional<QString> from,
                                        std::optional<QList<QString>> to,
                                        std::optional<QList<QString>> attendees,
                                        std::optional<QList<QString>> declined, std::optional<bool> automated,
                                        std::optional<bool> cancelled);
    static RecordedInteractionItem emailSent(RecordedInteractionSource source, QDateTime occurredAt,
                                             QList<QString> recipients, std::optional<QString> messageId = {},
                                             std::optional<QString> providerId = {});
    static RecordedInteractionItem emailReceived(RecordedInteractionSource source, QDateTime occurredAt,
                                                 std::optional<QString> sender,
                                                 std::optional<QString> messageId = {},
                                                 std::optional<QString> providerId = {},
                                                 bool automated = false);
    // attendees and declined are neighbouring lists of the same type, so swapping them compiles.
    // They are not compared with each other: an address in declined is not taken out of attendees.
    static RecordedInteractionItem meeting(RecordedInteractionSource source, QDateTime occurredAt,
                                           QList<QString> attendees, QList<QString> declined,
                                           std::optional<QString> eventUid = {},
                                           std::optional<QString> providerId = {},
                                           std::optional<QDateTime> occurrenceStart = {},
                                           bool cancelled = false);

    // Trimmed, kept only when 1 to `limit` characters long.
    static std::optional<QString> normalizedValue(const std::optional<QString>& value, qsizetype limit);
    // Trimmed, 3 to 320 characters, the first `keep` of them.
    static QList<QString> normalizedAddresses(const QList<QString>& addresses, qsizetype keep = maxAddresses);

    // Something the service can recognise a repeated report by.
    bool hasKey() const { return messageId || eventUid || providerId; }
    friend bool operator==(const RecordedInteractionItem&, const RecordedInteractionItem&) = default;
};
// The address lists are handled by the codec below: read whole, one bad address fails the item.
ORVANE_CODING(RecordedInteractionItem, field("kind", &RecordedInteractionItem::kind),
              field("source", &RecordedInteractionItem::source),
              field("occurredAt", &RecordedInteractionItem::occurredAt),
              field("messageId", &RecordedInteractionItem::messageId),
              field("eventUid", &RecordedInteractionItem::eventUid),
              field("providerId", &RecordedInteractionItem::providerId),
              field("occurrenceStart", &RecordedInteractionItem::occurrenceStart),
              field("from", &RecordedInteractionItem::from),
              field("automated", &RecordedInteractionItem::automated),
              field("cancelled", &RecordedInteractionItem::cancelled))

template <>
struct JsonCodec<RecordedInteractionItem> {
    // decode hands this name to requireObject, together with the path of the value.
    static constexpr const char* name = "RecordedInteractionItem";
    static RecordedInteractionItem decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const RecordedInteractionItem& item);
};

// The body of one upload.
struct RecordInteractionsInput {
    // The slice size used by batches. make does not apply it, so an input built directly keeps the
    // number of items it was given.
    static constexpr qsizetype maxItems = 200;
    static constexpr qsizetype maxMailboxAddresses = 5;

    RecordingClient client = RecordingClient::mac;
    QList<RecordedInteractionItem> items;
    std::optional<QList<QString>> mailboxAddresses; // none rather than empty

    static RecordInteractionsInput make(RecordingClient client, QList<RecordedInteractionItem> items,
                                        std::optional<QList<QString>> mailboxAddresses = std::nullopt);
    // Consecutive slices of at most `maxItems`; no items give no inputs.
    static QList<RecordInteractionsInput>
    batches(RecordingClient client, const QList<RecordedInteractionItem>& items,
            std::optional<QList<QString>> mailboxAddresses = std::nullopt);
    friend bool operator==(const RecordInteractionsInput&, const RecordInteractionsInput&) = default;
};
ORVANE_CODING(RecordInteractionsInput, field("client", &RecordInteractionsInput::client),
              field("items", &RecordInteractionsInput::items),
              field("mailboxAddresses", &RecordInteractionsInput::mailboxAddresses))

class RecordedInteractionOutcome : public LenientEnum<RecordedInteractionOutcome> {
public:
    // The values line up with wireValues by position: skippedMember is 5, and wireValues[5] is
    // skipped_member. unknown comes last and has no text there, so a new outcome goes before it,
    // at the same place in both lists.
    enum Case {
        recorded,
        duplicate,
        removed,
        unmatched,
        ambiguous,
        skippedMember,
        skippedAutomated,
        skippedCancelled,
        future,
        tooOld,
        invalid,
        unknown
    };
    static constexpr std::array wireValues{QLatin1StringView("recorded"),
                                           QLatin1StringView("duplicate"),
                                           QLatin1StringView("removed"),
                                           QLatin1StringView("unmatched"),
                                           QLatin1StringView("ambiguous"),
                                           QLatin1StringView("skipped_member"),
                                           QLatin1StringView("skipped_automated"),
                                           QLatin1StringView("skipped_cancelled"),
                                           QLatin1StringView("future"),
                                           QLatin1StringView("too_old"),
                                           QLatin1StringView("invalid")};
    using LenientEnum::LenientEnum;
};

// The service's answer for one item of a batch, by its position there.
struct RecordedItemOutcome {
    // Counts within its own upload. After batches, an index in the second answer belongs to an
    // item 200 places further on in the full list than the same index in the first.
    qint64 index = 0;
    RecordedInteractionOutcome outcome;
    std::optional<QString> reason;
    QList<QString> contacts;
    friend bool operator==(const RecordedItemOutcome&, const RecordedItemOutcome&) = default;
};
ORVANE_CODING(RecordedItemOutcome, field("index", &RecordedItemOutcome::index),
              field("outcome", &RecordedItemOutcome::outcome),
              tolerant("reason", &RecordedItemOutcome::reason),
              tolerantWhole("contacts", &RecordedItemOutcome::contacts))

template <>
struct JsonCodec<RecordedItemOutcome> {
    static constexpr const char* name = "RecordedItemOutcome";
    static RecordedItemOutcome decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const RecordedItemOutcome& outcome);
};

struct RecordedContact {
    QString id;
    QString name;
    friend bool operator==(const RecordedContact&, const RecordedContact&) = default;
};
ORVANE_CODING(RecordedContact, field("id", &RecordedContact::id), field("name", &RecordedContact::name))

struct RecordedSourceLatest {
    // Read strictly: a source text outside the table throws, so it cannot silently end up as the
    // default gmail.
    RecordedInteractionSource source = RecordedInteractionSource::gmail;
    std::optional<QDateTime> latestOccurredAt;
    friend bool operator==(const RecordedSourceLatest&, const RecordedSourceLatest&) = default;
};
ORVANE_CODING(RecordedSourceLatest, field("source", &RecordedSourceLatest::source),
              tolerant("latestOccurredAt", &RecordedSourceLatest::latestOccurredAt))

// The answer to one upload.
struct RecordedInteractionsResult {
    QString batchId;
    QHash<RecordedInteractionOutcome, qint64> counts; // empty when the service's map is malformed
    QList<RecordedItemOutcome> items;
    QList<RecordedContact> contacts;
    QList<RecordedSourceLatest> sources;

    // An outcome that the answer does not mention gives 0, and so does a malformed map, so a 0
    // alone does not tell the two apart.
    qint64 count(const RecordedInteractionOutcome& outcome) const { return counts.value(outcome, 0); }
    qint64 total() const;
    friend bool operator==(const RecordedInteractionsResult&, const RecordedInteractionsResult&) = default;
};
// counts is not listed because its keys are outcomes rather than plain texts; the codec below
// reads and writes it by hand. A field added to the struct is carried only if it is listed here or
// handled there.
ORVANE_CODING(RecordedInteractionsResult, field("batchId", &RecordedInteractionsResult::batchId),
              field("items", &RecordedInteractionsResult::items),
              field("contacts", &RecordedInteractionsResult::contacts),
              field("sources", &RecordedInteractionsResult::sources))

template <>
struct JsonCodec<RecordedInteractionsResult> {
    static constexpr const char* name = "RecordedInteractionsResult";
    static RecordedInteractionsResult decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const RecordedInteractionsResult& result);
};

// What the service holds from one source.
struct InteractionSourceStatus {
    RecordedInteractionSource source = RecordedInteractionSource::gmail;
    qint64 interactions = 0;
    qint64 contacts = 0;
    std::optional<QDateTime> latestOccurredAt;
    std::optional<QDateTime> lastRecordedAt;
    QList<QString> recordedBy;

    // The wire text serves as identity, so two statuses of the same source have the same id,
    // whatever their counts and dates.
    QString id() const { return toWire(source); }
    friend bool operator==(const InteractionSourceStatus&, const InteractionSourceStatus&) = default;
};
ORVANE_CODING(InteractionSourceStatus, field("source", &InteractionSourceStatus::source),
              tolerant("interactions", &InteractionSourceStatus::interactions, 0),
              tolerant("contacts", &InteractionSourceStatus::contacts, 0),
              tolerant("latestOccurredAt", &InteractionSourceStatus::latestOccurredAt),
              tolerant("lastRecordedAt", &InteractionSourceStatus::lastRecordedAt),
              tolerantWhole("recordedBy", &InteractionSourceStatus::recordedBy))

struct InteractionSourcesEnvelope {
    // Stands for the outer object of the answer; listInteractionSources returns only the list
    // inside.
    QList<InteractionSourceStatus> sources;
};
ORVANE_CODING(InteractionSourcesEnvelope, field("sources", &InteractionSourcesEnvelope::sources))

struct ForgetInteractionSourceResult {
    qint64 removed = 0;
    qint64 contacts = 0;
    // Not on the wire: the answer was a second copy's, after the first copy's was lost, so its
    // counts (what was left to remove) are not what this forgetting removed.
    bool countedByACopy = false;
    // Equality includes countedByACopy, so two results with the same counts differ when only one
    // was counted by a copy.
    friend bool operator==(const ForgetInteractionSourceResult&,
                           const ForgetInteractionSourceResult&) = default;
};
// countedByACopy is not listed, so decoding leaves it false and encoding drops it; code that knows
// the answer came from a copy has to set it afterwards.
ORVANE_CODING(ForgetInteractionSourceResult, field("removed", &ForgetInteractionSourceResult::removed),
              field("contacts", &ForgetInteractionSourceResult::contacts))

} // namespace orvane
