#pragma once

#include "kit/app/OrvaneRoute.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace orvane {

// A recently visited place of a workspace, kept in the settings.
struct RecentItem {
    OrvaneRoute route;
    QString title;
    std::optional<QString> subtitle;
    QDateTime visitedAt;

    // The identity in lists: items of the same route are one place, whatever their titles.
    // Not stored.
    QString id() const { return QString::number(qHash(route)); }

    friend bool operator==(const RecentItem&, const RecentItem&) = default;
};

inline size_t qHash(const RecentItem& item, size_t seed = 0) {
    return qHashMulti(seed, item.route, item.title, item.subtitle.has_value(),
                      item.subtitle.value_or(QString()), item.visitedAt);
}

ORVANE_CODING(RecentItem, field("route", &RecentItem::route), field("title", &RecentItem::title),
              field("subtitle", &RecentItem::subtitle), field("visitedAt", &RecentItem::visitedAt))

} // namespace orvane
