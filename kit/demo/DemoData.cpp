#include "kit/demo/DemoData.h"

#include <QTimeZone>

namespace orvane::DemoData {

QDateTime anchor() {
    static const QDateTime value = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return value;
}

QDateTime date(double days) {
    return anchor().addSecs(static_cast<qint64>(days * 86400));
}

QDateTime dateHours(double hours) {
    return anchor().addSecs(static_cast<qint64>(hours * 3600));
}

CalendarDay today() {
    return CalendarDay::fromDate(anchor(), QTimeZone::systemTimeZone());
}

CalendarDay day(int offset) {
    return today().adding(offset, QTimeZone::systemTimeZone());
}

const Workspace& workspace() {
    static const Workspace value;
    return value;
}

const Team& team() {
    static const Team value;
    return value;
}

const User& currentUser() {
    static const User value;
    return value;
}

const User& teammate() {
    static const User value;
    return value;
}

const QList<User>& users() {
    static const QList<User> value;
    return value;
}

const QList<WorkflowStatus>& statuses() {
    static const QList<WorkflowStatus> value;
    return value;
}

const QList<Label>& labels() {
    static const QList<Label> value;
    return value;
}

const QList<DealStage>& dealStages() {
    static const QList<DealStage> value;
    return value;
}

const DeploymentInfo& deployment() {
    static const DeploymentInfo value;
    return value;
}

const WorkspaceMeta& meta() {
    static const WorkspaceMeta value;
    return value;
}

const SessionUser& sessionUser() {
    static const SessionUser value;
    return value;
}

const AccessibleWorkspace& accessibleWorkspace() {
    static const AccessibleWorkspace value;
    return value;
}

const MembersResponse& members() {
    static const MembersResponse value;
    return value;
}

const AccountProfile& account() {
    static const AccountProfile value;
    return value;
}

const AccountPreferences& preferences() {
    static const AccountPreferences value;
    return value;
}

const JSONValue& preferenceCapabilities() {
    static const JSONValue value;
    return value;
}

const AccountSessionsResponse& sessions() {
    static const AccountSessionsResponse value;
    return value;
}

} // namespace orvane::DemoData
