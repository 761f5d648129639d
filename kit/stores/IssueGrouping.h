#pragma once

// The issue list grouped by workflow status, and the remembered collapse state of each group.

#include "api/issues/IssueRecords.h"
#include "api/workspace/DirectoryRecords.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <optional>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

// One status header with its issues; no status for the issues whose status the directory
// does not know.
struct IssueGroup {
    static inline const QString unknownId = QStringLiteral("unknown");

    std::optional<WorkflowStatus> status;
    QList<IssueListItem> items;

    QString id() const { return status ? status->id : unknownId; }
    QString title() const { return status ? status->name : QStringLiteral("Unknown"); }
    std::optional<WorkflowStatusType> statusType() const {
        return status ? std::optional<WorkflowStatusType>(status->type) : std::nullopt;
    }

    friend bool operator==(const IssueGroup&, const IssueGroup&) = default;
};

// The collapse state lives in a set of texts: a group's id when the person collapsed it, and
// "!" + id when the person expanded a group that is collapsed by default.
struct IssueGrouping {
    // Groups in the directory's status order; the unknown group last.
    static QList<IssueGroup> group(const QList<IssueListItem>& items, const WorkspaceLookup& lookup);
    // Finished work (completed, canceled) starts collapsed.
    static bool isCollapsedByDefault(const std::optional<WorkflowStatus>& status);
    static bool isCollapsed(const std::optional<WorkflowStatus>& status, const QSet<QString>& marks);
    // At most one mark stays for the group, and only one that departs from its default.
    static QSet<QString> toggled(const std::optional<WorkflowStatus>& status, QSet<QString> marks);

    static QString groupId(const std::optional<WorkflowStatus>& status) {
        return status ? status->id : IssueGroup::unknownId;
    }
    static QString expandedMark(const QString& groupId) { return QLatin1Char('!') + groupId; }
};

} // namespace orvane
