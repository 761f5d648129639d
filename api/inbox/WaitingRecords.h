/*
 * Defines the records behind the waiting list: the items with their actions, deals and amounts,
 * the counts, and the decision sent back about an item. Most types rely on their ORVANE_CODING
 * list alone. Four have a codec of their own: an action is a bare string, an item fills in its
 * type label, a list tells an absent upcoming from a null one, and a resolution is only written.
 * Optional details of an item are mostly tolerant, so a bad one costs that detail, while keys such
 * as key, type and since are plain fields.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace orvane {

// A person, contact or company named by identifier and display name.
struct NamedRef {
    QString id;
    QString name;
    friend bool operator==(const NamedRef&, const NamedRef&) = default;
};
ORVANE_CODING(NamedRef, field("id", &NamedRef::id), field("name", &NamedRef::name))

// An action offered on a waiting item. On the wire it is its id alone; the label is
// derived again on every read.
struct WaitingAction {
    // The only part that is sent. An action built as "complete" with the label "Done" reads back
    // with the label "Complete", and the two compare unequal because operator== includes the
    // label.
    QString id;
    QString label;

    // Leaves both id and label empty; no label is derived on this path.
    WaitingAction() = default;
    // Explicit, so a bare string does not silently turn into an action. Without a label, one is
    // derived from the id.
    explicit WaitingAction(QString id, std::optional<QString> label = std::nullopt);

    static WaitingAction complete() { return WaitingAction(QStringLiteral("complete")); }
    static WaitingAction reschedule() { return WaitingAction(QStringLiteral("reschedule")); }
    // Looks in the fixed table first, then builds a label from the words of the id, so ids new to
    // the client still show something readable.
    static QString labelFor(const QString& id);

    friend bool operator==(const WaitingAction&, const WaitingAction&) = default;
};

template <>
struct JsonCodec<WaitingAction> {
    // The wire form is a plain string, so the codec carries that name and not the C++ type's.
    static constexpr const char* name = "String";
    static WaitingAction decode(JsonRef value, const CodingPath& path) {
        // Goes through the constructor, which derives the label; setting id alone would leave the
        // label empty.
        return WaitingAction(JsonCodec<QString>::decode(value, path));
    }
    static QJsonValue encode(const WaitingAction& action) { return action.id; }
};

struct WaitingNextStep {
    QString id;
    QString title;
    QDateTime dueAt;
    friend bool operator==(const WaitingNextStep&, const WaitingNextStep&) = default;
};
ORVANE_CODING(WaitingNextStep, field("id", &WaitingNextStep::id), field("title", &WaitingNextStep::title),
              field("dueAt", &WaitingNextStep::dueAt))

// Money as the service formats it: decimal text, never a JSON number.
struct WaitingAmount {
    // Kept as text so the digits survive exactly: "10.50" would lose its last zero as a number.
    QString value;
    QString currency;
    friend bool operator==(const WaitingAmount&, const WaitingAmount&) = default;
};
ORVANE_CODING(WaitingAmount, field("value", &WaitingAmount::value),
              field("currency", &WaitingAmount::currency))

struct DealValue {
    // Text like WaitingAmount's value, but under the key amount. The two types are not
    // interchangeable on the wire, although both hold two strings.
    QString amount;
    QString currency;
    friend bool operator==(const DealValue&, const DealValue&) = default;
};
ORVANE_CODING(DealValue, field("amount", &DealValue::amount), field("currency", &DealValue::currency))

struct WaitingDeal {
    QString id;
    QString name;
    QString stageName;
    DealStageKind stageKind;
    // A deal may have no value at all, which is different from a value of zero.
    std::optional<DealValue> value;
    friend bool operator==(const WaitingDeal&, const WaitingDeal&) = default;
};
ORVANE_CODING(WaitingDeal, field("id", &WaitingDeal::id), field("name", &WaitingDeal::name),
              field("stageName", &WaitingDeal::stageName), field("stageKind", &WaitingDeal::stageKind),
              field("value", &WaitingDeal::value))

// An open deal with nothing planned next.
struct NoNextStepDeal {
    QString id;
    QString name;
    QString stageName;
    DealStageKind stageKind;
    std::optional<DealValue> value;
    std::optional<NamedRef> company;
    std::optional<NamedRef> contact;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    // When the deal entered its present stage, not when it was created.
    QDateTime stageEnteredAt;
    friend bool operator==(const NoNextStepDeal&, const NoNextStepDeal&) = default;
};
ORVANE_CODING(NoNextStepDeal, field("id", &NoNextStepDeal::id), field("name", &NoNextStepDeal::name),
              field("stageName", &NoNextStepDeal::stageName), field("stageKind", &NoNextStepDeal::stageKind),
              field("value", &NoNextStepDeal::value), field("company", &NoNextStepDeal::company),
              field("contact", &NoNextStepDeal::contact), field("ownerId", &NoNextStepDeal::ownerId),
              field("ownerName", &NoNextStepDeal::ownerName),
              field("stageEnteredAt", &NoNextStepDeal::stageEnteredAt))

struct NoNextStepSummary {
    // Sent separately from deals, and nothing here checks one against the other, so do not use it
    // as the length of the list.
    qint64 total = 0;
    QList<NoNextStepDeal> deals;
    friend bool operator==(const NoNextStepSummary&, const NoNextStepSummary&) = default;
};
ORVANE_CODING(NoNextStepSummary, field("total", &NoNextStepSummary::total),
              field("deals", &NoNextStepSummary::deals))

// How many items wait, in all and by type. A malformed `byType` costs only the map: the
// total stays as the service sent it.
struct WaitingCounts {
    qint64 total = 0;
    // Keyed by the type's wire text and not by WaitingItemType, so counts for types the client
    // does not know are kept too.
    QMap<QString, qint64> byType;

    // Gives no value when the map has no entry for the type, which also happens after a malformed
    // byType. Callers choose whether to show that as zero.
    std::optional<qint64> count(const WaitingItemType& type) const;
    friend bool operator==(const WaitingCounts&, const WaitingCounts&) = default;
};
ORVANE_CODING(WaitingCounts, field("total", &WaitingCounts::total),
              tolerant("byType", &WaitingCounts::byType, {}))

// One item waiting on the person; `key` is its identity.
struct WaitingItem {
    // Use this to match an item across reads. operator== compares every member, so the same item
    // with a new revision or title is unequal.
    QString key;
    WaitingItemType type;
    QString typeLabel; // derived from the type when the service sends none
    QString subjectId;
    QString subjectKind;
    QString title;
    QString detail;
    QDateTime since;
    std::optional<QDateTime> dueAt;
    std::optional<QString> ownerId;
    std::optional<QString> ownerName;
    bool reassigned = false;
    std::optional<NamedRef> contact;
    std::optional<QString> dealId;
    QString href;
    // The coding list repeats this fallback, and the two should stay the same. "open" is not in
    // the label table, so its label "Open" comes from the general rule.
    WaitingAction primaryAction = WaitingAction(QStringLiteral("open"));
    QList<WaitingAction> actions;
    std::optional<QString> channelLabel;
    std::optional<QString> excerpt;
    std::optional<QString> handle;
    std::optional<WaitingNextStep> nextStep;
    std::optional<WaitingAmount> amount;
    std::optional<qint64> revision;
    std::optional<ActivityKind> activityKind;
    std::optional<NamedRef> company;
    std::optional<WaitingDeal> deal;
    std::optional<QDateTime> snoozedUntil;

    const QString& id() const { return key; }
    // This and isConversation compare exact, case-sensitive text. Any other subjectKind makes both
    // false, so do not treat one as the opposite of the other.
    bool isFollowUp() const { return subjectKind == QLatin1StringView("follow_up"); }
    bool isConversation() const { return subjectKind == QLatin1StringView("conversation"); }
    // The label used when an item arrives without a usable typeLabel. Unknown types get their own
    // display title.
    static QString typeLabelFor(const WaitingItemType& type);

    friend bool operator==(const WaitingItem&, const WaitingItem&) = default;
};
// `typeLabel` is handled by the codec below: its default depends on `type`.
ORVANE_CODING(WaitingItem, field("key", &WaitingItem::key), field("type", &WaitingItem::type),
              field("subjectId", &WaitingItem::subjectId),
              tolerant("subjectKind", &WaitingItem::subjectKind, QString()),
              field("title", &WaitingItem::title), tolerant("detail", &WaitingItem::detail, QString()),
              field("since", &WaitingItem::since), tolerant("dueAt", &WaitingItem::dueAt),
              tolerant("ownerId", &WaitingItem::ownerId), tolerant("ownerName", &WaitingItem::ownerName),
              tolerant("reassigned", &WaitingItem::reassigned, false),
              tolerant("contact", &WaitingItem::contact), tolerant("dealId", &WaitingItem::dealId),
              tolerant("href", &WaitingItem::href, QString()),
              tolerant("primaryAction", &WaitingItem::primaryAction, WaitingAction(QStringLiteral("open"))),
              field("actions", &WaitingItem::actions), tolerant("channelLabel", &WaitingItem::channelLabel),
              tolerant("excerpt", &WaitingItem::excerpt), tolerant("handle", &WaitingItem::handle),
              tolerant("nextStep", &WaitingItem::nextStep), tolerant("amount", &WaitingItem::amount),
              tolerant("revision", &WaitingItem::revision),
              tolerant("activityKind", &WaitingItem::activityKind),
              tolerant("company", &WaitingItem::company), tolerant("deal", &WaitingItem::deal),
              tolerant("snoozedUntil", &WaitingItem::snoozedUntil))

template <>
struct JsonCodec<WaitingItem> {
    // This specialisation has to be declared before anything uses the codec for WaitingItem, which
    // is why it stands ahead of WaitingList and its list of items.
    static constexpr const char* name = "WaitingItem";
    static WaitingItem decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const WaitingItem& item);
};

// The answer of the waiting list.
struct WaitingList {
    // This default and those of canSeeEveryone and timeZone are repeated as fallbacks in the
    // coding list, so change them in both places.
    WaitingView view = WaitingView::mine;
    bool canSeeEveryone = false;
    QString timeZone = QStringLiteral("UTC");
    QList<WaitingItem> items;
    // Fallbacks apply at two levels: a bad byType empties only the map, while counts that cannot
    // be read as a whole become zero with an empty map. The items are kept either way.
    WaitingCounts counts;
    QList<NamedRef> members;
    std::optional<QList<WaitingItem>> upcoming; // absent: not asked for; null: asked, none
    std::optional<NoNextStepSummary> noNextStep;
    friend bool operator==(const WaitingList&, const WaitingList&) = default;
};
ORVANE_CODING(WaitingList, tolerant("view", &WaitingList::view, WaitingView::mine),
              tolerant("canSeeEveryone", &WaitingList::canSeeEveryone, false),
              tolerant("timeZone", &WaitingList::timeZone, QStringLiteral("UTC")),
              field("items", &WaitingList::items), tolerant("counts", &WaitingList::counts, WaitingCounts{}),
              field("members", &WaitingList::members), tolerant("noNextStep", &WaitingList::noNextStep))

template <>
struct JsonCodec<WaitingList> {
    static constexpr const char* name = "WaitingList";
    // Reads upcoming by hand after the shared fields. A list that is present but malformed goes
    // through the ordinary decodeValue, without the tolerant fallback that noNextStep has.
    static WaitingList decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const WaitingList& list);
};

struct WaitingCount {
    // The bare number behind waitingCount, which returns it without the record.
    qint64 waiting = 0;
    friend bool operator==(const WaitingCount&, const WaitingCount&) = default;
};
ORVANE_CODING(WaitingCount, field("waiting", &WaitingCount::waiting))

struct WaitingResolveResult {
    // The item as it stood before the decision; item holds what the answer gives for it
    // afterwards.
    WaitingItem before;
    // Can have no value, so test it before replacing a shown item with it.
    std::optional<WaitingItem> item;
    friend bool operator==(const WaitingResolveResult&, const WaitingResolveResult&) = default;
};
ORVANE_CODING(WaitingResolveResult, field("before", &WaitingResolveResult::before),
              field("item", &WaitingResolveResult::item))

// What the person decided about an item; only ever sent.
struct WaitingResolution {
    enum class Kind { snooze, noActionNeeded, reassign, unsnooze, replied };

    // Selects which of the members below is sent; encode ignores the others even if they are set.
    // The factories keep the pair matched, so prefer them to setting members one by one.
    Kind kind = Kind::replied;
    QDateTime until;               // snooze
    std::optional<QString> reason; // no action needed
    QString toUserId;              // reassign

    // The factories fill the struct by position: kind, until, reason, toUserId. A member added or
    // moved means changing each of these lists.
    static WaitingResolution snooze(QDateTime until) { return {Kind::snooze, std::move(until), {}, {}}; }
    // The reason may be omitted; the body then holds only the kind.
    static WaitingResolution noActionNeeded(std::optional<QString> reason = std::nullopt) {
        return {Kind::noActionNeeded, {}, std::move(reason), {}};
    }
    static WaitingResolution reassign(QString toUserId) {
        return {Kind::reassign, {}, {}, std::move(toUserId)};
    }
    static WaitingResolution unsnooze() { return {Kind::unsnooze, {}, {}, {}}; }
    static WaitingResolution replied() { return {Kind::replied, {}, {}, {}}; }

    friend bool operator==(const WaitingResolution&, const WaitingResolution&) = default;
};

template <>
struct JsonCodec<WaitingResolution> {
    // There is no decode beside it, because a resolution goes only from client to service.
    // describedFields gives its keys by hand, since this type has no coding list to take them
    // from.
    static QJsonValue encode(const WaitingResolution& resolution);
    static QList<FieldDescription> describedFields();
};

} // namespace orvane
