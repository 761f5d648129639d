#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/inbox/NotificationRecords.h"
#include "api/issues/IssueRecords.h"
#include "api/workspace/WorkspaceMeta.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/NamedCases.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The three decisions on a captured issue.
enum class TriageTarget { todo, backlog, cancel };

// What a notification row says it is about.
enum class UpdateKind { mention, reminder, assigned, status, comment, update };

template <>
struct CaseNames<UpdateKind> {
    static constexpr bool named = true;
    static constexpr NamedCases<UpdateKind, 6> cases{{
        {UpdateKind::mention, QLatin1StringView("mention"), QLatin1StringView("Mention")},
        {UpdateKind::reminder, QLatin1StringView("reminder"), QLatin1StringView("Reminder")},
        {UpdateKind::assigned, QLatin1StringView("assigned"), QLatin1StringView("Assigned")},
        {UpdateKind::status, QLatin1StringView("status"), QLatin1StringView("Status")},
        {UpdateKind::comment, QLatin1StringView("comment"), QLatin1StringView("Comment")},
        {UpdateKind::update, QLatin1StringView("update"), QLatin1StringView("Update")},
    }};
};

inline const std::array<UpdateKind, 6>& allUpdateKinds() {
    return allCases<UpdateKind>();
}
inline std::optional<UpdateKind> updateKindFromRaw(const QString& raw) {
    return caseFromRaw<UpdateKind>(raw);
}
UpdateKind updateKind(const NotificationInboxEntry& entry);

// The captured issues of one team; issues of a team missing from the directory form groups
// without a team.
struct TriageGroup {
    std::optional<Team> team;
    QList<IssueListItem> items;

    static inline const QString unknownTeamId = QStringLiteral("unknown-team");
    QString id() const { return team ? team->id : unknownTeamId; }
    friend bool operator==(const TriageGroup&, const TriageGroup&) = default;
};

// The Inbox page's model: the person's notifications, cursor-paged and filtered, with the
// unread count, and the captured issues of the chosen team scope waiting for a decision.
class InboxStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 notificationPageSize = 50;
    static constexpr qint64 triageLimit = 100;
    static inline const QString noStatusForDecision =
        QStringLiteral(" wasn't changed: the team has no status for that decision.");
    static inline const QString notChanged = QStringLiteral(" wasn't changed: ");

    InboxStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
               SessionStore* session, QObject* parent = nullptr);

    const QList<IssueListItem>& triage() const { return m_triage; }
    const QList<NotificationInboxEntry>& notifications() const { return m_notifications; }
    const NotificationFilter& filter() const { return m_filter; }
    // A different filter reloads the first page; the same one does nothing.
    void setFilter(NotificationFilter filter);
    qint64 unreadCount() const { return m_unreadCount; }
    const std::optional<QString>& nextCursor() const { return m_nextCursor; }
    const LoadState& load() const { return m_load; }
    const std::optional<QString>& decisionError() const { return m_decisionError; }

    std::function<void(const Issue&)> onIssueChanged;

    qint64 badgeCount() const { return m_triage.size() + m_unreadCount; }
    QList<TriageGroup> triageGroups() const;
    WorkspaceLookup::TriageTargets triageTargets(const IssueListItem& item) const;

    // None of these throws but assign: failures land in load() or decisionError().
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> loadNotifications();
    QCoro::Task<void> loadMore();
    QList<Load> loads() override;
    QCoro::Task<void> refreshUnreadCount();
    QCoro::Task<void> setRead(QString id, bool read);
    QCoro::Task<void> markAllRead();
    QCoro::Task<void> decide(QString issueId, TriageTarget target);
    // Throws the service's error.
    QCoro::Task<void> assign(QString issueId, std::optional<QString> assigneeId);
    // Puts an issue saved elsewhere into its triage row while its status stays that row's; false
    // when the row's status changed, so that only the list read again tells whether it stays.
    bool applyIssueUpdate(const Issue& issue);

Q_SIGNALS:
    void changed();

private:
    const WorkspaceLookup& lookup() const;
    IssueListQuery triageQuery() const;
    // Sends an issue's change; after a lost answer the issue read again says what it holds.
    QCoro::Task<WriteOutcome<Issue>> updatedIssue(QString issueId, UpdateIssueInput input);
    void setTriage(QList<IssueListItem> value);
    void setNotifications(QList<NotificationInboxEntry> value);
    void setUnreadCount(qint64 value);
    // Shows entry `id` read at `readAt` (unread when none), with the unread count to match.
    void showReadMark(const QString& id, const std::optional<QDateTime>& readAt);
    // Shows every entry read, as marking them all at `at` left them.
    void showAllRead(const QDateTime& at);
    void setNextCursor(std::optional<QString> value);
    void setDecisionError(std::optional<QString> value);
    void updateLoad(const LoadTransition& transition) override;

    QList<IssueListItem> m_triage;
    QList<NotificationInboxEntry> m_notifications;
    NotificationFilter m_filter = NotificationFilter::all;
    qint64 m_unreadCount = 0;
    std::optional<QString> m_nextCursor;
    LoadState m_load;
    std::optional<QString> m_decisionError;
    // Bumped by every first-page load: a page answered for an older list is dropped.
    quint64 m_listGeneration = 0;
};

} // namespace orvane
