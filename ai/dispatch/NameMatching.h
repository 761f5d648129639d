#pragma once

#include "api/workspace/DirectoryRecords.h"
#include "kit/composer/IssueDraftResolution.h"
#include "kit/stores/PendingIssueDraft.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// Case and diacritics folded, only a-z and 0-9 kept, every other run one space, trimmed:
// "No-One" becomes "no one".
QString normalizeForMatching(const QString& text);
// The text before its first "@".
QString firstWord(const QString& text);

// NameResolution is the composer's record (kit/composer/IssueDraftResolution.h).

namespace DraftResolver {

// 3 for an equal name, 2 when every spoken word begins a word of the label, else 0; the
// best candidates above 0 are kept in list order. `extra` may raise a candidate's score.
template <class T>
NameResolution
resolveByName(const QString& name, const QList<T>& candidates, const std::function<QString(const T&)>& label,
              const std::function<QString(const T&)>& id, const std::function<int(const T&)>& extra = {});
int nameScore(const QString& normalisedName, const QString& label);

// A person: the words for the signed-in person first, then names, e-mail local parts.
NameResolution resolveAssignee(const QString& name, const QList<User>& users,
                               const std::optional<QString>& currentUserId);

} // namespace DraftResolver

template <class T>
NameResolution DraftResolver::resolveByName(const QString& name, const QList<T>& candidates,
                                            const std::function<QString(const T&)>& label,
                                            const std::function<QString(const T&)>& id,
                                            const std::function<int(const T&)>& extra) {
    const QString spoken = normalizeForMatching(name);
    int best = 0;
    QList<ResolvedField> kept;
    for (const T& candidate : candidates) {
        int score = nameScore(spoken, label(candidate));
        if (extra)
            score = std::max(score, extra(candidate));
        if (score <= 0 || score < best)
            continue;
        if (score > best) {
            best = score;
            kept.clear();
        }
        kept.append(ResolvedField{id(candidate), label(candidate)});
    }
    if (kept.isEmpty())
        return NameResolution{NameResolution::Unmatched{name}};
    if (kept.size() == 1)
        return NameResolution{NameResolution::Resolved{kept.first()}};
    return NameResolution{NameResolution::Ambiguous{name, kept}};
}

} // namespace orvane
