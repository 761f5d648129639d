#include "kit/demo/DemoData.h"

// The seeded work items. Empty until they are written.

namespace orvane::DemoData {

const QList<Project>& projects() {
    static const QList<Project> value;
    return value;
}

const QList<ProjectMilestone>& milestones() {
    static const QList<ProjectMilestone> value;
    return value;
}

const QList<ProjectUpdate>& projectUpdates() {
    static const QList<ProjectUpdate> value;
    return value;
}

const QList<Cycle>& cycles() {
    static const QList<Cycle> value;
    return value;
}

const QList<Initiative>& initiatives() {
    static const QList<Initiative> value;
    return value;
}

const QList<InitiativeUpdate>& initiativeUpdates() {
    static const QList<InitiativeUpdate> value;
    return value;
}

const QList<IssueListItem>& issues() {
    static const QList<IssueListItem> value;
    return value;
}

const IssueListItem& triageIssue() {
    static const IssueListItem value;
    return value;
}

const QList<IssueComment>& comments() {
    static const QList<IssueComment> value;
    return value;
}

const QList<IssueRelation>& relations() {
    static const QList<IssueRelation> value;
    return value;
}

const QMap<QString, QStringList>& nextSteps() {
    static const QMap<QString, QStringList> value;
    return value;
}

const QList<NotificationInboxEntry>& notifications() {
    static const QList<NotificationInboxEntry> value;
    return value;
}

} // namespace orvane::DemoData
