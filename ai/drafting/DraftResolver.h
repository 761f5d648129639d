#pragma once

// Grounding and resolution of a model's issue draft: what the speaker did not say is dropped,
// spoken names are matched against the workspace, the spoken due date becomes a day. The name
// rules are the assistant's shared ones (`normalizeForMatching`, `DraftResolver::resolveByName`
// and `resolveAssignee` in ai/dispatch/NameMatching.h); this adds the rest of drafting's.

#include "ai/dispatch/NameMatching.h"
#include "ai/drafting/IssueDraft.h"
#include "kit/composer/IssueDraftResolution.h"

#include <optional>
#include <QList>
#include <QString>
#include <utility>

namespace orvane {

// The text before the first "@" (the whole text without one).
QString emailLocalPart(const QString& text);

struct DraftResolution {
    PendingIssueDraft draft;
    std::optional<NameResolution> assignee;
    std::optional<NameResolution> project;
    friend bool operator==(const DraftResolution&, const DraftResolution&) = default;
};

namespace DraftGrounding {

// Drops what the transcript does not support: priority words among the labels (they may set
// the priority instead), a project when "project" is never said, a comment when "comment" is
// never said.
IssueDraft ground(IssueDraft draft, const QString& transcript);

} // namespace DraftGrounding

namespace DraftResolver {

// 3 for an equal name, 2 when every spoken word begins a word of the name, else 0.
int matchScore(const QString& spoken, const QString& name);

// The workspace's own names of the labels that match (each once) and the spoken names that
// match none (as spoken, repeats kept). Labels match by their normalized name only.
std::pair<QList<QString>, QList<QString>> matchLabels(const QList<QString>& spoken,
                                                      const QList<Label>& labels);

DraftResolution resolve(const IssueDraft& draft, const QString& transcript, const ResolveContext& context);

} // namespace DraftResolver

} // namespace orvane
