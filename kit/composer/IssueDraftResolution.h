#pragma once

// What the new-issue composer hands to issue drafting and gets back: the names a spoken
// request resolves against, how each spoken name resolved, and the resolved draft. The
// drafting itself (a language model and the resolver) lives in the assistant module behind
// `DraftExtractor`, so the composer's logic stays free of it.

#include "api/planning/ProjectRecords.h"
#include "api/workspace/DirectoryRecords.h"
#include "kit/stores/PendingIssueDraft.h"

#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <variant>

namespace orvane {

// How one spoken name resolved among its candidates.
struct NameResolution {
    struct Resolved {
        ResolvedField field;
        friend bool operator==(const Resolved&, const Resolved&) = default;
    };
    // Two or more candidates share the best score, in the order of the candidate list.
    struct Ambiguous {
        QString spoken;
        QList<ResolvedField> candidates;
        friend bool operator==(const Ambiguous&, const Ambiguous&) = default;
    };
    struct Unmatched {
        QString spoken;
        friend bool operator==(const Unmatched&, const Unmatched&) = default;
    };
    std::variant<Resolved, Ambiguous, Unmatched> value;

    static NameResolution resolved(ResolvedField field) { return {Resolved{std::move(field)}}; }
    static NameResolution ambiguous(QString spoken, QList<ResolvedField> candidates) {
        return {Ambiguous{std::move(spoken), std::move(candidates)}};
    }
    static NameResolution unmatched(QString spoken) { return {Unmatched{std::move(spoken)}}; }

    // The id of a resolved name; none otherwise.
    std::optional<QString> resolvedId() const {
        if (const auto* r = std::get_if<Resolved>(&value))
            return r->field.id;
        return std::nullopt;
    }

    friend bool operator==(const NameResolution&, const NameResolution&) = default;
};

// What spoken names and dates are resolved against. `timeZone` is the person's: date phrases
// ("tomorrow") count days there.
struct ResolveContext {
    QList<User> users;
    std::optional<QString> currentUserId;
    QList<Project> projects;
    QList<Label> labels;
    std::optional<QString> teamId;
    QDateTime now;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
};

struct ResolvedIssueDraft {
    PendingIssueDraft draft;
    std::optional<NameResolution> assignee;
    std::optional<NameResolution> project;
    qint64 totalMs = 0;

    friend bool operator==(const ResolvedIssueDraft&, const ResolvedIssueDraft&) = default;
};

// Turns one transcript into a resolved draft; throws when the model fails, the time runs out
// or another extraction of the same extractor is still running.
class DraftExtractor {
public:
    virtual ~DraftExtractor() = default;
    virtual QCoro::Task<ResolvedIssueDraft> extract(QString transcript, ResolveContext context) = 0;
};

} // namespace orvane
