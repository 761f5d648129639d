/*
 * Turns one workspace directory into sorted lists and hash maps, then answers queries from them.
 * The constructor does all the building: it copies and sorts the lists first and indexes them
 * afterwards, so the maps inherit the sorted order when keys collide. Single-record queries go
 * through the maps and hand back copies, while the filtering queries walk the sorted lists and so
 * return display order without sorting again. Nothing changes after construction; a new directory
 * needs a new lookup.
 */
#include "kit/workspace/WorkspaceLookup.h"

#include <algorithm>
#include <QCollator>
#include <QLocale>
#include <QSet>

namespace orvane {

namespace {

// Names shown to the person sort as their locale expects, ignoring letter case.
QCollator displayCollator() {
    // The braces matter: with parentheses this line would declare a function instead of a
    // collator.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The first record with a key wins, where a plain insert would let the last one replace it. Given
// teams "Alpha" and "Beta" that share a key, in that order, the key finds "Alpha".
template <class T, class Key>
QHash<QString, T> indexFirst(const QList<T>& records, Key key) {
    QHash<QString, T> map;
    map.reserve(records.size());
    for (const T& record : records) {
        if (!map.contains(key(record)))
            map.insert(key(record), record);
    }
    return map;
}

template <class T>
std::optional<T> probe(const QHash<QString, T>& map, const std::optional<QString>& key) {
    if (!key)
        return std::nullopt;
    const auto found = map.constFind(*key);
    if (found == map.cend())
        return std::nullopt;
    return *found;
}

// Falls back to the email only when the name is absent; a name that is present but empty is
// returned as it is.
QString displayName(const User& user) {
    return user.name ? *user.name : user.email;
}

bool isCandidate(const WorkflowStatus& status, const std::optional<QString>& teamId) {
    return status.isActive() && (!status.teamId || (teamId && *status.teamId == *teamId));
}

} // namespace

WorkspaceLookup::WorkspaceLookup(const std::optional<WorkspaceMeta>& meta) {
    if (!meta)
        return;
    const QCollator collator = displayCollator();
    const auto ordered = [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    };

    m_teams = meta->teams;
    // The sort is stable, so names the collator holds equal, such as "Ops" and "ops", keep the
    // order they had in the directory.
    std::stable_sort(m_teams.begin(), m_teams.end(),
                     [&](const Team& a, const Team& b) { return ordered(a.name, b.name); });

    m_statuses = meta->statuses;
    std::stable_sort(m_statuses.begin(), m_statuses.end(),
                     [&](const WorkflowStatus& a, const WorkflowStatus& b) {
                         if (a.position != b.position)
                             return a.position < b.position;
                         return ordered(a.name, b.name);
                     });

    m_users = meta->users;
    std::stable_sort(m_users.begin(), m_users.end(),
                     [&](const User& a, const User& b) { return ordered(displayName(a), displayName(b)); });

    m_labels = meta->labels;
    std::stable_sort(m_labels.begin(), m_labels.end(),
                     [&](const Label& a, const Label& b) { return ordered(a.name, b.name); });

    // Archived stages are dropped before the indexing below, so stage() does not find them either,
    // whereas an archived status can still be found by its identifier.
    for (const DealStage& stage : meta->dealStages) {
        if (!stage.archivedAt)
            m_dealStages.append(stage);
    }
    std::stable_sort(m_dealStages.begin(), m_dealStages.end(),
                     [](const DealStage& a, const DealStage& b) { return a.position < b.position; });

    // Indexing has to follow the sorting, because indexFirst keeps whichever duplicate comes
    // first.
    m_statusesById = indexFirst(m_statuses, [](const WorkflowStatus& s) { return s.id; });
    m_usersById = indexFirst(m_users, [](const User& u) { return u.id; });
    m_teamsById = indexFirst(m_teams, [](const Team& t) { return t.id; });
    m_teamsByKey = indexFirst(m_teams, [](const Team& t) { return t.key; });
    m_labelsById = indexFirst(m_labels, [](const Label& l) { return l.id; });
    m_stagesById = indexFirst(m_dealStages, [](const DealStage& s) { return s.id; });
}

const WorkspaceLookup& WorkspaceLookup::empty() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const WorkspaceLookup lookup{std::optional<WorkspaceMeta>()};
    return lookup;
}

std::optional<Team> WorkspaceLookup::team(const std::optional<QString>& id) const {
    return probe(m_teamsById, id);
}

std::optional<Team> WorkspaceLookup::teamByKey(const std::optional<QString>& key) const {
    return probe(m_teamsByKey, key);
}

std::optional<User> WorkspaceLookup::user(const std::optional<QString>& id) const {
    return probe(m_usersById, id);
}

std::optional<WorkflowStatus> WorkspaceLookup::status(const std::optional<QString>& id) const {
    return probe(m_statusesById, id);
}

std::optional<WorkflowStatusType> WorkspaceLookup::statusType(const std::optional<QString>& statusId) const {
    if (!statusId)
        return std::nullopt;
    // Reads the map directly instead of through probe(), which would copy the whole status just to
    // return its type.
    const auto found = m_statusesById.constFind(*statusId);
    if (found == m_statusesById.cend())
        return std::nullopt;
    return found->type;
}

std::optional<Label> WorkspaceLookup::label(const std::optional<QString>& id) const {
    return probe(m_labelsById, id);
}

std::optional<DealStage> WorkspaceLookup::stage(const std::optional<QString>& id) const {
    return probe(m_stagesById, id);
}

QString WorkspaceLookup::userName(const std::optional<QString>& userId) const {
    if (!userId)
        return QStringLiteral("Unassigned");
    const auto found = m_usersById.constFind(*userId);
    if (found == m_usersById.cend())
        return QStringLiteral("Unknown");
    return displayName(*found);
}

QList<WorkflowStatus> WorkspaceLookup::statuses(const std::optional<QString>& teamId) const {
    QList<WorkflowStatus> result;
    for (const WorkflowStatus& status : m_statuses) {
        if (isCandidate(status, teamId))
            result.append(status);
    }
    return result;
}

QList<Label> WorkspaceLookup::labelsNamed(const QList<QString>& names) const {
    QSet<QString> wanted;
    for (const QString& name : names)
        wanted.insert(name.toLower());
    QList<Label> result;
    if (wanted.isEmpty())
        return result;
    // Walking the directory rather than the names gives its order and makes repeated names
    // harmless; several labels that share a wanted name are all returned.
    for (const Label& label : m_labels) {
        if (wanted.contains(label.name.toLower()))
            result.append(label);
    }
    return result;
}

// Works in three steps: keep the held labels still wanted, add a label for each name not yet
// covered, then sort. With "Bug" held and the names "bug" and "New", the held "Bug" stays, "bug"
// is skipped as placed, and "New" is looked up or made from its name.
QList<Label> WorkspaceLookup::labelsEdited(const QList<Label>& held, const QList<QString>& names) const {
    QSet<QString> wanted;
    for (const QString& name : names)
        wanted.insert(name.toLower());
    QList<Label> result;
    QSet<QString> placed; // the names already carried, lower-cased
    for (const Label& label : held) {
        if (wanted.contains(label.name.toLower())) {
            result.append(label);
            placed.insert(label.name.toLower());
        }
    }
    for (const QString& name : names) {
        const QString folded = name.toLower();
        if (placed.contains(folded))
            continue;
        // Marked at once, so "New" followed by "new" adds a label only for the first spelling.
        placed.insert(folded);
        QList<Label> known = labelsNamed({name});
        if (known.isEmpty()) {
            Label unplaced;
            unplaced.name = name;
            known.append(unplaced);
        }
        result.append(known);
    }
    // Shown in the directory's order; a label it does not know follows those it does, as it came.
    const auto position = [this](const Label& label) {
        for (qsizetype i = 0; i < m_labels.size(); ++i) {
            // A label made from a name alone has no identifier to match, so it takes the position
            // past the end: 3 in a directory of three labels. Labels tied there keep their order
            // thanks to the stable sort.
            if (!label.id.isEmpty() && m_labels[i].id == label.id)
                return i;
        }
        return m_labels.size();
    };
    std::stable_sort(result.begin(), result.end(),
                     [&](const Label& one, const Label& other) { return position(one) < position(other); });
    return result;
}

WorkspaceLookup::TriageTargets WorkspaceLookup::triageTargets(const std::optional<QString>& teamId) const {
    TriageTargets targets;
    for (const WorkflowStatus& status : m_statuses) {
        if (!isCandidate(status, teamId))
            continue;
        switch (status.type.kind()) {
        case WorkflowStatusType::unstarted:
            if (!targets.todo)
                targets.todo = status;
            break;
        case WorkflowStatusType::backlog:
            if (!targets.backlog)
                targets.backlog = status;
            break;
        case WorkflowStatusType::canceled:
            if (!targets.cancel)
                targets.cancel = status;
            break;
        default:
            break;
        }
    }
    return targets;
}

QList<Team> WorkspaceLookup::teamsWithoutTriage() const {
    QList<Team> result;
    for (const Team& team : m_teams) {
        const bool hasTriage =
            std::any_of(m_statuses.cbegin(), m_statuses.cend(), [&](const WorkflowStatus& s) {
                // A workspace-wide status is a candidate for every team, so a single active triage
                // status without a team leaves the result empty.
                return isCandidate(s, team.id) && s.type.kind() == WorkflowStatusType::triage;
            });
        if (!hasTriage)
            result.append(team);
    }
    return result;
}

} // namespace orvane
