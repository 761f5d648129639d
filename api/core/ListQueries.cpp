/*
 * Turns the filters and page positions of list requests into name and value items, appended in a
 * fixed order. Unset optionals and empty lists add no item, and text passed through addText is
 * dropped when empty as well. Enumerations travel as their wire values, with several values of one
 * filter joined by commas into a single item.
 */
#include "api/core/ListQueries.h"

#include <QStringList>

namespace orvane {

namespace {

void addText(QList<QueryItem>& items, const char* name, const std::optional<QString>& value) {
    if (value && !value->isEmpty())
        items.append(QueryItem{QString::fromLatin1(name), *value});
}

// An empty list would give an empty string, so callers test for that first and leave the item out.
template <class E>
QString joinedWire(const QList<E>& values) {
    QStringList texts;
    texts.reserve(values.size());
    for (const auto& value : values)
        texts.append(value.wireValue());
    return texts.join(QLatin1Char(','));
}

} // namespace

QList<QueryItem> makeQueryItems(const QList<std::pair<QString, std::optional<QString>>>& pairs) {
    QList<QueryItem> items;
    for (const auto& [name, value] : pairs) {
        if (value && !value->isEmpty())
            items.append(QueryItem{name, *value});
    }
    return items;
}

QList<QueryItem> IssueListQuery::queryItems() const {
    QList<QueryItem> items;
    addText(items, "teamKey", teamKey);
    addText(items, "q", q);
    addText(items, "statusId", statusId);
    if (!statusTypes.isEmpty())
        items.append(QueryItem{QStringLiteral("statusTypes"), joinedWire(statusTypes)});
    // Going through addText means a priority whose wire value is empty is left out too.
    if (priority)
        addText(items, "priority", priority->wireValue());
    addText(items, "assigneeId", assigneeId);
    addText(items, "projectId", projectId);
    addText(items, "cycleId", cycleId);
    if (includeArchived)
        items.append(QueryItem{QStringLiteral("includeArchived"), QStringLiteral("true")});
    if (archivedOnly)
        items.append(QueryItem{QStringLiteral("archivedOnly"), QStringLiteral("true")});
    items.append(QueryItem{QStringLiteral("limit"), QString::number(limit)});
    // The keyset cursor wins over the offset: with offset 100 and a cursor both set, only the
    // cursor's items are sent.
    if (!before) {
        if (offset)
            items.append(QueryItem{QStringLiteral("offset"), QString::number(*offset)});
    } else {
        items.append(
            QueryItem{QStringLiteral("beforeUpdatedAt"), OrvaneCoding::formatISO8601(before->updatedAt)});
        addText(items, "beforeId", before->id);
    }
    return items;
}

QList<QueryItem> NotificationQuery::queryItems() const {
    QList<QueryItem> items{{QStringLiteral("filter"), filter.wireValue()},
                           {QStringLiteral("limit"), QString::number(limit)}};
    addText(items, "cursor", cursor);
    return items;
}

// Every state other than open is written as "snoozed", so a new enumerator needs its own branch
// here and in stateFromRaw.
QString WaitingQuery::rawValue(State state) {
    return state == State::open ? QStringLiteral("open") : QStringLiteral("snoozed");
}

// The match is exact and case-sensitive: "Open" gives no state.
std::optional<WaitingQuery::State> WaitingQuery::stateFromRaw(const QString& raw) {
    if (raw == QLatin1StringView("open"))
        return State::open;
    if (raw == QLatin1StringView("snoozed"))
        return State::snoozed;
    return std::nullopt;
}

QList<QueryItem> WaitingQuery::queryItems() const {
    QList<QueryItem> items{{QStringLiteral("view"), view.wireValue()},
                           {QStringLiteral("state"), rawValue(state)}};
    if (!types.isEmpty())
        items.append(QueryItem{QStringLiteral("types"), joinedWire(types)});
    if (!include.isEmpty())
        items.append(QueryItem{QStringLiteral("include"), include.join(QLatin1Char(','))});
    // Unlike the other queries here, this one may carry no limit at all.
    if (limit)
        items.append(QueryItem{QStringLiteral("limit"), QString::number(*limit)});
    return items;
}

QList<QueryItem> InvoiceListQuery::queryItems() const {
    QList<QueryItem> items;
    if (kind)
        items.append(QueryItem{QStringLiteral("kind"), kind->wireValue()});
    addText(items, "status", status);
    addText(items, "companyId", companyId);
    addText(items, "dealId", dealId);
    addText(items, "projectId", projectId);
    addText(items, "cursor", cursor);
    // Three states: unset sends nothing, while false is sent explicitly as "false", unlike the
    // flags of IssueListQuery, which are left out when false.
    if (archived)
        items.append(QueryItem{QStringLiteral("archived"),
                               *archived ? QStringLiteral("true") : QStringLiteral("false")});
    // Each bound stands alone, so a range may be open at either end; their order is not checked.
    if (from)
        items.append(QueryItem{QStringLiteral("from"), from->isoString()});
    if (until)
        items.append(QueryItem{QStringLiteral("until"), until->isoString()});
    items.append(QueryItem{QStringLiteral("limit"), QString::number(limit)});
    return items;
}

// Both items are always sent, a zero offset included: first() gives limit 50 and offset 0, and its
// next() gives limit 50 and offset 50.
QList<QueryItem> OffsetPage::queryItems() const {
    return {{QStringLiteral("limit"), QString::number(limit)},
            {QStringLiteral("offset"), QString::number(offset)}};
}

QList<QueryItem> HistoryCursor::queryItems(qint64 limit, const std::optional<HistoryCursor>& cursor) {
    QList<QueryItem> items{{QStringLiteral("limit"), QString::number(limit)}};
    if (cursor) {
        // The time and the identifier go out as a pair, and beforeId is appended even when empty,
        // which addText would not do.
        items.append(QueryItem{QStringLiteral("beforeCreatedAt"),
                               OrvaneCoding::formatISO8601(cursor->beforeCreatedAt)});
        items.append(QueryItem{QStringLiteral("beforeId"), cursor->beforeId});
    }
    return items;
}

} // namespace orvane
