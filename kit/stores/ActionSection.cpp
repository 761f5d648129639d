/*
 * Gives each section kind its raw name, title and description, and hashes whole sections.
 * kindFromRaw goes through allKinds and compares rawValue, so a new kind needs an entry in that
 * list as well as in the switches, or its name could not be read back.
 */
#include "kit/stores/ActionSection.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString ActionSection::rawValue(Kind kind) {
    switch (kind) {
    case Kind::overdue:
        return u"overdue"_s;
    case Kind::today:
        return u"today"_s;
    case Kind::comingUp:
        return u"comingUp"_s;
    case Kind::noNextStep:
        return u"noNextStep"_s;
    }
    return {};
}

// The match is exact and case-sensitive: "comingUp" finds its kind, the title "Coming up" gives
// nullopt.
std::optional<ActionSection::Kind> ActionSection::kindFromRaw(const QString& raw) {
    for (Kind kind : allKinds()) {
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

const QList<ActionSection::Kind>& ActionSection::allKinds() {
    // Built once on the first call, so the returned reference stays good for later callers.
    static const QList<Kind> kinds{Kind::overdue, Kind::today, Kind::comingUp, Kind::noNextStep};
    return kinds;
}

QString ActionSection::title(Kind kind) {
    switch (kind) {
    case Kind::overdue:
        return u"Overdue"_s;
    case Kind::today:
        return u"Today"_s;
    case Kind::comingUp:
        return u"Coming up"_s;
    case Kind::noNextStep:
        return u"No next step"_s;
    }
    return {};
}

QString ActionSection::description(Kind kind) {
    switch (kind) {
    case Kind::overdue:
        return u"Past due, or waiting longer than a day"_s;
    case Kind::today:
        return u"Replies owed now, then follow-ups by due time"_s;
    case Kind::comingUp:
        return u"Follow-ups due in the next 7 days"_s;
    case Kind::noNextStep:
        return u"Open deals with nothing planned next. Add a follow-up so none goes quiet."_s;
    }
    return {};
}

size_t qHash(const ActionSection& section, size_t seed) {
    // The sizes go in along with the keys, which marks where items end and deals begin. An item
    // changed under the same key keeps the hash but fails the equality test.
    size_t hash = qHashMulti(seed, ActionSection::rawValue(section.kind), section.items.size());
    for (const WaitingItem& item : section.items)
        hash = qHashMulti(hash, item.key);
    hash = qHashMulti(hash, section.deals.size());
    for (const NoNextStepDeal& deal : section.deals)
        hash = qHashMulti(hash, deal.id);
    return hash;
}

} // namespace orvane
