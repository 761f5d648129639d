/*
 * Turns waiting-list JSON into records and back where a plain field list is not enough, and works
 * out display labels. The item and list codecs first run the shared field coding, then deal with
 * the one key that needs its own rule: typeLabel, which depends on the type, and upcoming, where
 * absent and null differ. Resolutions are only encoded, with keys chosen by kind. Labels come from
 * fixed tables first and from the id or type itself otherwise.
 */
#include "api/inbox/WaitingRecords.h"

#include <array>
#include <QHash>
#include <QStringList>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Fixed wording for known ids. For link_existing it gives "Link to existing", where the general
// rule in labelFor would give "Link Existing".
const QHash<QString, QString>& actionLabels() {
    // Function-local static: built once, thread-safe.
    static const QHash<QString, QString> labels{
        {u"reply"_s, u"Reply"_s},
        {u"mark_replied"_s, u"Mark replied"_s},
        {u"save_as_new"_s, u"Save as new"_s},
        {u"link_existing"_s, u"Link to existing"_s},
        {u"not_business"_s, u"Not business"_s},
        {u"nudge_client"_s, u"Nudge client"_s},
        {u"extend_expiry"_s, u"Extend expiry"_s},
        {u"mark_lost"_s, u"Mark lost"_s},
        {u"start_work"_s, u"Start work"_s},
        {u"send_reminder"_s, u"Send reminder"_s},
        {u"record_payment"_s, u"Record payment"_s},
        {u"open_invoice"_s, u"Open invoice"_s},
        {u"complete"_s, u"Complete"_s},
        {u"reschedule"_s, u"Reschedule"_s},
    };
    return labels;
}

} // namespace

// The struct declares id before label, so id is already set when labelFor reads it; swapping those
// members would break this. Only a missing label is derived: a given one is kept even if empty.
WaitingAction::WaitingAction(QString actionId, std::optional<QString> givenLabel)
    : id(std::move(actionId))
    , label(givenLabel ? std::move(*givenLabel) : labelFor(id)) {}

QString WaitingAction::labelFor(const QString& id) {
    const auto found = actionLabels().constFind(id);
    if (found != actionLabels().constEnd())
        return *found;
    // Works on a copy, because replace edits in place and id is const. An id outside the table
    // such as send_quote becomes "Send Quote".
    QStringList words = QString(id).replace(u'_', u' ').split(u' ');
    for (QString& word : words) {
        // Doubled or outer underscores give empty words, which stay as they are, so the join keeps
        // their spaces.
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ');
}

std::optional<qint64> WaitingCounts::count(const WaitingItemType& type) const {
    // The map is keyed by wire text. A type without an entry gives no value, which is not the same
    // as a count of zero.
    const auto found = byType.constFind(type.wireValue());
    if (found == byType.constEnd())
        return std::nullopt;
    return *found;
}

QString WaitingItem::typeLabelFor(const WaitingItemType& type) {
    // Indexed by the type's kind, so the order must follow the enumerators. The assertion below
    // ties the size to them, with known kinds 0 to 5 and unknown at 6, but it cannot notice two
    // labels swapped.
    static const std::array<QString, 6> labels{
        u"New inquiry"_s,           u"Customer awaiting reply"_s, u"Quote awaiting decision"_s,
        u"Accepted, not started"_s, u"Delivered, not paid"_s,     u"Follow-up due"_s};
    static_assert(WaitingItemType::unknown == 6);
    const auto index = static_cast<size_t>(type.kind());
    // Kind 2 gives "Quote awaiting decision"; an unknown type has no slot here and uses its own
    // display title.
    if (type.isKnown() && index < labels.size())
        return labels[index];
    return type.displayTitle();
}

WaitingItem JsonCodec<WaitingItem>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    WaitingItem item;
    decodeFields(item, object, path);
    // Must follow decodeFields, since the fallback reads item.type. A label that was sent wins
    // over the derived one.
    const auto label = decodeLossyIfPresent<QString>(object, "typeLabel"_L1, path);
    item.typeLabel = label ? *label : WaitingItem::typeLabelFor(item.type);
    return item;
}

QJsonValue JsonCodec<WaitingItem>::encode(const WaitingItem& item) {
    QJsonObject object;
    encodeFields(item, object);
    // Written even when it was derived, so the encoded item does not show which case it was.
    object.insert("typeLabel"_L1, item.typeLabel);
    return object;
}

WaitingList JsonCodec<WaitingList>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    WaitingList list;
    decodeFields(list, object, path);
    // Absent means "not asked for"; null means asked for and empty.
    if (const auto upcoming = object.member("upcoming"_L1)) {
        if (upcoming->isNull())
            list.upcoming = QList<WaitingItem>{};
        else
            list.upcoming = decodeValue<QList<WaitingItem>>(*upcoming, path.key("upcoming"_L1));
    }
    return list;
}

QJsonValue JsonCodec<WaitingList>::encode(const WaitingList& list) {
    QJsonObject object;
    encodeFields(list, object);
    // No value leaves the key out, so it reads back as not asked for; an empty list is still
    // written and stays distinct.
    if (list.upcoming)
        object.insert("upcoming"_L1, encodeValue(*list.upcoming));
    return object;
}

QJsonValue JsonCodec<WaitingResolution>::encode(const WaitingResolution& resolution) {
    QJsonObject object;
    // Each kind writes only its own keys, so a leftover until on a reassign is not sent. There is
    // no default branch, which lets a compiler warn when a new kind is not handled.
    switch (resolution.kind) {
    case WaitingResolution::Kind::snooze:
        object.insert("kind"_L1, u"snooze"_s);
        object.insert("until"_L1, encodeValue(resolution.until));
        break;
    case WaitingResolution::Kind::noActionNeeded:
        object.insert("kind"_L1, u"no_action_needed"_s);
        // Without a reason the key is left out, not sent as null.
        if (resolution.reason)
            object.insert("reason"_L1, *resolution.reason);
        break;
    case WaitingResolution::Kind::reassign:
        object.insert("kind"_L1, u"reassign"_s);
        object.insert("toUserId"_L1, resolution.toUserId);
        break;
    case WaitingResolution::Kind::unsnooze:
        object.insert("kind"_L1, u"unsnooze"_s);
        break;
    case WaitingResolution::Kind::replied:
        object.insert("kind"_L1, u"replied"_s);
        break;
    }
    return object;
}

// Lists the keys of all kinds together, although one encoded resolution holds at most one of
// until, reason and toUserId. A key added to encode has to be added here by hand.
QList<FieldDescription> JsonCodec<WaitingResolution>::describedFields() {
    // The kind is the person's decision, only ever written by the client.
    return {fieldOfType<WaitingResolution::Kind>("kind"_L1), fieldOfType<QDateTime>("until"_L1),
            fieldOfType<std::optional<QString>>("reason"_L1), fieldOfType<QString>("toUserId"_L1)};
}

} // namespace orvane
