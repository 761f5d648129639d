/*
 * Splits the waiting items into overdue and today, sorts each group, then adds the upcoming items
 * and the deals without a next step, leaving out any section that would be empty. isOverdue picks
 * the group; sortDate feeds precedes, which orders overdue and upcoming items and settles ties of
 * rank in today. Nothing is kept between calls, so the same list and instant give the same
 * sections.
 */
#include "kit/stores/ActionArranger.h"

#include <algorithm>

#include "kit/workspace/RelativeDate.h"

using namespace Qt::StringLiterals;

namespace orvane::ActionArranger {

namespace {

bool isInvoicePayment(const WaitingItem& item) {
    return item.type == WaitingItemType::payment && item.subjectKind == u"invoice"_s;
}

// Rank outweighs date: a reply waiting since noon still comes before a follow-up due at nine.
// Dates count only within one rank.
bool todayPrecedes(const WaitingItem& a, const WaitingItem& b) {
    const int rankA = todayRank(a.type);
    const int rankB = todayRank(b.type);
    if (rankA != rankB)
        return rankA < rankB;
    return precedes(a, b);
}

} // namespace

bool isOverdue(const WaitingItem& item, const QDateTime& now) {
    switch (item.type.kind()) {
    case WaitingItemType::inquiry:
    case WaitingItemType::reply: {
        const qint64 waitedMs = item.since.msecsTo(now);
        // Strictly more than 86,400,000 ms: an item waiting exactly 24 hours stays in today.
        return waitedMs > qint64(replyOverdueHours * 3600 * 1000);
    }
    case WaitingItemType::payment:
        // A payment owed on an invoice counts as overdue whatever its dates.
        return isInvoicePayment(item);
    case WaitingItemType::followUp:
        // Without a due instant a follow-up is never overdue.
        return item.dueAt && RelativeDate::isPastDue(*item.dueAt, now);
    case WaitingItemType::quote:
    case WaitingItemType::kickoff:
    case WaitingItemType::unknown:
        return false;
    }
    return false;
}

QDateTime sortDate(const WaitingItem& item) {
    // With since on 1 May and dueAt on 5 May, a follow-up sorts at 5 May but a quote at 1 May.
    if (item.type == WaitingItemType::followUp || isInvoicePayment(item))
        return item.dueAt.value_or(item.since);
    return item.since;
}

bool precedes(const WaitingItem& a, const WaitingItem& b) {
    const QDateTime dateA = sortDate(a);
    const QDateTime dateB = sortDate(b);
    if (dateA == dateB)
        return a.key < b.key;
    return dateA < dateB;
}

int todayRank(const WaitingItemType& type) {
    switch (type.kind()) {
    case WaitingItemType::inquiry:
    case WaitingItemType::reply:
        return 0;
    case WaitingItemType::followUp:
        return 1;
    case WaitingItemType::kickoff:
        return 2;
    // Only payments not owed on an invoice get this far; the others are already in overdue.
    case WaitingItemType::payment:
        return 3;
    case WaitingItemType::quote:
        return 4;
    case WaitingItemType::unknown:
        return 5;
    }
    return 5;
}

QList<ActionSection> arrange(const WaitingList& list, const QDateTime& now) {
    QList<WaitingItem> overdue;
    QList<WaitingItem> today;
    for (const WaitingItem& item : list.items)
        (isOverdue(item, now) ? overdue : today).append(item);
    std::stable_sort(overdue.begin(), overdue.end(), precedes);
    std::stable_sort(today.begin(), today.end(), todayPrecedes);

    QList<ActionSection> sections;
    if (!overdue.isEmpty())
        sections.append(ActionSection{ActionSection::Kind::overdue, std::move(overdue), {}});
    if (!today.isEmpty())
        sections.append(ActionSection{ActionSection::Kind::today, std::move(today), {}});
    if (list.upcoming && !list.upcoming->isEmpty()) {
        QList<WaitingItem> upcoming = *list.upcoming;
        std::stable_sort(upcoming.begin(), upcoming.end(), precedes);
        sections.append(ActionSection{ActionSection::Kind::comingUp, std::move(upcoming), {}});
    }
    // Deals keep the order they came in.
    if (list.noNextStep && !list.noNextStep->deals.isEmpty())
        sections.append(ActionSection{ActionSection::Kind::noNextStep, {}, list.noNextStep->deals});
    return sections;
}

} // namespace orvane::ActionArranger
