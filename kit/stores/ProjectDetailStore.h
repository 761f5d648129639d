#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/crm/NoteRecords.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/ResumeContext.h"
#include "api/planning/PlanningInputs.h"
#include "api/planning/ProjectRecords.h"
#include "kit/cache/CacheKey.h"
#include "kit/stores/AbstractStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Done of scope, open and started, counted over a project's issues.
struct ProjectProgress {
    qint64 doneCount = 0;
    qint64 scopeCount = 0;
    qint64 openCount = 0;
    qint64 startedCount = 0;
    friend bool operator==(const ProjectProgress&, const ProjectProgress&) = default;
};

// Everything the project page shows of one project, and the page's writes.
class ProjectDetailStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 issuesLimit = 100;
    static constexpr qint64 notesLimit = 50;
    static constexpr qint64 updatesPageSize = 20;

    ProjectDetailStore(QString projectId, ServiceAPI api, std::shared_ptr<DiskCache> cache,
                       WorkspaceStore* workspace, SessionStore* session, QObject* parent = nullptr);

    const QString& projectId() const { return m_projectId; }
    const std::optional<ProjectDetail>& detail() const { return m_detail; }
    std::optional<Project> project() const {
        return m_detail ? std::optional<Project>(m_detail->project) : std::nullopt;
    }
    const QList<IssueListItem>& issues() const { return m_issues; }
    const QList<Note>& notes() const { return m_notes; }
    const std::optional<GenericResumeContext>& brief() const { return m_brief; }
    const LoadState& load() const { return m_load; }
    bool isLoadingOlderUpdates() const { return m_isLoadingOlderUpdates; }
    ProjectProgress progress() const;
    // Whether a write of the project is on its way or waits for its turn.
    bool hasWritesRunning() const { return m_writesRunning > 0; }

    // Told of every project a write of this store returns.
    std::function<void(const Project&)> onProjectChanged;

    // Never throw: failures land in load() or are dropped.
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> loadOlderUpdates();

    // Throw the service's error and change nothing.
    QCoro::Task<Project> update(UpdateProjectInput input);
    QCoro::Task<Project> setArchived(bool archived);
    QCoro::Task<ProjectMilestone> createMilestone(MilestoneInput input);
    QCoro::Task<ProjectMilestone> updateMilestone(QString id, UpdateMilestoneInput input);
    QCoro::Task<void> deleteMilestone(QString id);
    QCoro::Task<ProjectUpdate> postStatusUpdate(Health health, QString bodyMd);
    QCoro::Task<ProjectUpdate> editStatusUpdate(QString id, Health health, QString bodyMd);
    QCoro::Task<ProjectUpdate> setStatusUpdateArchived(QString id, bool archived);
    QCoro::Task<Note> createNote(QString title, QString bodyMd);

Q_SIGNALS:
    void changed();

private:
    // One read of what the page shows: the detail, and beside it its issues and notes (none when
    // their own request failed).
    struct Shown {
        ProjectDetail detail;
        std::optional<QList<IssueListItem>> issues;
        std::optional<QList<Note>> notes;
    };
    static QCoro::Task<Shown> fetchShown(ServiceAPI api, QString projectId);
    std::optional<CacheKey> cacheKey() const;
    QCoro::Task<ProjectUpdate> editUpdate(QString id, EditStatusUpdateInput input);
    // The project and its milestones as the person reads them in a message.
    QString projectNamed() const;
    QString milestoneNamed(const QString& id) const;
    // Reads the page again, while the store is there.
    std::function<QCoro::Task<void>()> refreshed();
    void patchDetail(const std::function<void(ProjectDetail&)>& patch);
    void upsertUpdate(const ProjectUpdate& update);
    void setDetail(std::optional<ProjectDetail> value);
    void setIssues(QList<IssueListItem> value);
    void setNotes(QList<Note> value);
    void setBrief(std::optional<GenericResumeContext> value);
    void setLoadingOlderUpdates(bool value);
    void updateLoad(const LoadTransition& transition) override;

    QString m_projectId;

    std::optional<ProjectDetail> m_detail;
    QList<IssueListItem> m_issues;
    QList<Note> m_notes;
    std::optional<GenericResumeContext> m_brief;
    LoadState m_load;
    bool m_isLoadingOlderUpdates = false;
    // Counts the details loaded whole (cache or service); a page of older updates asked for
    // under an earlier one is dropped.
    quint64 m_detailGeneration = 0;
    int m_writesRunning = 0;
};

} // namespace orvane
