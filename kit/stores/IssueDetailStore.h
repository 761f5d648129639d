#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/inbox/FollowState.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueInputs.h"
#include "api/issues/ResumeContext.h"
#include "kit/cache/CacheKey.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/AttachmentsHolder.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <variant>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Which events an issue's activity feed shows.
enum class ActivityFilter { all, comments, changes };
QString rawValue(ActivityFilter filter);
std::optional<ActivityFilter> activityFilterFromRaw(const QString& raw);
const QList<ActivityFilter>& allActivityFilters();

// The parts of an issue a change can touch; pages mark the ones whose change is in flight.
enum class IssueField {
    title,
    description,
    status,
    priority,
    estimate,
    assignee,
    project,
    initiative,
    milestone,
    cycle,
    dueDate,
    labels,
    archived
};
inline size_t qHash(IssueField field, size_t seed = 0) {
    return ::qHash(static_cast<int>(field), seed);
}

// Everything the client shows about one issue: its detail (from the cache, then the service),
// the re-entry brief, the activity feed with its older pages, the follow state, the fields
// being saved and whether files can be uploaded; and the changes made from its page. Lives
// on the main thread; the issue list keeps one per recently opened issue. Its attachments
// section works through the AttachmentsHolder side.
class IssueDetailStore : public AbstractStore, public AttachmentsHolder {
    Q_OBJECT
public:
    static constexpr qint64 activityPageSize = 50;
    static inline const QString briefUnavailable = QStringLiteral("Brief unavailable.");

    IssueDetailStore(QString issueId, ServiceAPI api, std::shared_ptr<DiskCache> cache,
                     WorkspaceStore* workspace, SessionStore* session, QObject* parent = nullptr);

    const QString& issueId() const { return m_issueId; }
    const std::optional<IssueDetail>& detail() const { return m_detail; }
    const std::optional<IssueResumeContext>& brief() const { return m_brief; }
    const std::optional<PresentableError>& briefError() const { return m_briefError; }
    ActivityFilter activityFilter() const { return m_activityFilter; }
    void setActivityFilter(ActivityFilter filter); // fetches nothing
    const QSet<IssueField>& saving() const { return m_saving; }
    const LoadState& load() const { return m_load; }
    const std::optional<FollowState>& following() const { return m_following; }
    bool canUploadFiles() const override { return m_canUploadFiles; }
    bool isLoadingOlderActivity() const { return m_isLoadingOlderActivity; }
    // Whether a write of the issue is on its way or waits for its turn.
    bool hasWritesRunning() const { return !m_pendingWrites.isEmpty(); }

    std::optional<Issue> issue() const;
    QList<ActivityEvent> visibleActivity() const;
    // The detail's attachments as rows, in order; none without a detail.
    QList<AttachmentItem> attachmentItems() const override;
    // Always none: a failed detail load shows in load().
    std::optional<PresentableError> attachmentsError() const override { return std::nullopt; }
    QObject* holderObject() override { return this; }

    // None of these throws; failures land in load(), briefError() or are dropped.
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> reloadBrief();
    QCoro::Task<void> loadOlderActivity();
    QCoro::Task<void> loadFollowState();
    QCoro::Task<void> reloadAttachments() override { return refresh(); }
    // Puts an issue saved elsewhere into the detail; nothing without a detail.
    void applyIssue(const Issue& issue);
    // Another issue saved elsewhere: the page names it as it is now where it relates to it. Says
    // whether the page holds it.
    bool applyRelatedIssue(const Issue& issue);

    // Changes. Each sends one request, throws the service's error unchanged, and on success
    // brings the detail in line with the answer.
    QCoro::Task<Issue> update(UpdateIssueInput input, QSet<IssueField> fields);
    // The fields an input changes, to be shown as saving while it runs.
    static QSet<IssueField> fieldsChangedBy(const UpdateIssueInput& input);
    QCoro::Task<void> setLabels(QList<QString> names);
    // Adds and takes off labels by name, against the labels the service holds when the change is
    // sent (after the issue's earlier writes): never a copy of the rest as the page showed it.
    QCoro::Task<void> changeLabels(QList<QString> added, QList<QString> removed);
    QCoro::Task<void> setArchived(bool archived);
    QCoro::Task<IssueComment> addComment(QString body, std::optional<QString> parentCommentId = std::nullopt);
    QCoro::Task<void> editComment(QString id, QString body);
    QCoro::Task<void> archiveComment(QString id);
    QCoro::Task<void> restoreComment(QString id);
    QCoro::Task<void> linkRelation(QString targetIssueId, IssueRelationType relation);
    QCoro::Task<void> removeRelation(QString id);
    QCoro::Task<void> addAttachmentLink(QString title, QString url);
    // A new idempotency key for every file; a retry of a file whose upload failed sends its key.
    QCoro::Task<UploadOutcome> uploadAttachment(QByteArray data, QString filename);
    QCoro::Task<void> removeAttachment(QString id) override;
    QCoro::Task<void> setFollowing(bool following);

    // The attachments section's words for the two operations above.
    QCoro::Task<void> attachLink(QString title, QString url) override;
    // `processing` while the storage side still works on the file, `stored` otherwise.
    QCoro::Task<AttachmentUploadResult> storeFile(QByteArray data, QString filename) override;

Q_SIGNALS:
    void detailChanged();
    void briefChanged();
    void briefErrorChanged();
    void activityFilterChanged();
    void savingChanged();
    void loadChanged();
    void followingChanged();
    void canUploadFilesChanged();
    void isLoadingOlderActivityChanged();
    void attachmentItemsChanged(); // the detail or the upload flag changed

private:
    std::optional<CacheKey> cacheKey() const;
    QCoro::Task<void> changeComment(QString id, EditCommentInput input);
    // An update whose input `rebase` brings in line, when its turn comes, with what the service
    // holds then (none: sent as made).
    QCoro::Task<Issue> update(UpdateIssueInput input, QSet<IssueField> fields,
                              std::function<void(UpdateIssueInput&)> rebase);
    // `names` with `added` put on and `removed` taken off, by name alike in case.
    static QList<QString> labelsChanged(QList<QString> names, const QList<QString>& added,
                                        const QList<QString>& removed);
    // The comment in `detail` that a post of `input` by `author` made: one the thread did not hold
    // before (`known`), with this text and parent.
    static std::optional<IssueComment> postedComment(const IssueDetail& detail, const AddCommentInput& input,
                                                     const QSet<QString>& known,
                                                     const std::optional<QString>& author);
    // Sends one write of the page on the road (`what` as there); when its answer is lost
    // in transit the detail is read again, so the page shows what the service holds. `landed`
    // finds the write's outcome in the detail read again, none when it is not there.
    template <class Request>
    QCoro::Task<RequestValue<Request>>
    written(QString what, Request request,
            std::function<std::optional<RequestValue<Request>>(const IssueDetail&)> landed);
    // The answer of an update, or after its answer was lost the issue read again.
    using IssueAnswer = std::variant<Issue, IssueDetail>;
    static Issue issueOf(const IssueAnswer& answer);
    // The issue's writes are in line under this name; the person reads the issue as `issueNamed`.
    QString issueRecord() const;
    QString issueNamed() const;
    // For a removal: the record as the page held it, once the detail read again no longer has it.
    template <class T>
    std::function<std::optional<T>(const IssueDetail&)>
    removedFrom(std::function<QList<T>(const IssueDetail&)> records, const QString& id) const {
        std::optional<T> held;
        if (m_detail) {
            for (const T& record : records(*m_detail))
                if (record.id == id)
                    held = record;
        }
        return [records, id, held](const IssueDetail& detail) -> std::optional<T> {
            for (const T& record : records(detail))
                if (record.id == id)
                    return std::nullopt;
            return held;
        };
    }
    // Whether the issue as the service holds it already carries every change of `input`.
    static bool holdsWrite(const IssueDetail& held, const UpdateIssueInput& input);
    // Replaces one part of the detail, read afresh, when there is a detail.
    void patchDetail(const std::function<void(IssueDetail&)>& change);

    // The thread shows a posted comment and a changed field at once, before the service's own
    // event comes with the next refresh. Such events carry ids of their own, numbered so that a
    // refresh started before one was made does not drop it.
    ActivityEvent localEvent(const QString& summary) const;
    void noteLocalEvent(const QString& id);
    // The events an update adds to the thread: one per status, priority or assignee it changes.
    QList<ActivityEvent> changeEvents(const UpdateIssueInput& input, const Issue& before) const;
    // A refreshed detail's thread: its first page, the local events made since the refresh
    // began on top, and the older pages already loaded below.
    IssueDetail withThread(IssueDetail fresh, quint64 refreshStartedAt) const;

    void setDetail(std::optional<IssueDetail> value);
    void setBrief(std::optional<IssueResumeContext> value);
    void setBriefError(std::optional<PresentableError> value);
    void setSaving(QSet<IssueField> value);
    void setLoad(LoadState value);
    void updateLoad(const LoadTransition& transition) override;
    void setFollowingValue(std::optional<FollowState> value);
    void setCanUploadFiles(bool value);
    void setLoadingOlderActivity(bool value);

    QString m_issueId;

    std::optional<IssueDetail> m_detail;
    std::optional<IssueResumeContext> m_brief;
    std::optional<PresentableError> m_briefError;
    ActivityFilter m_activityFilter = ActivityFilter::all;
    QSet<IssueField> m_saving;
    LoadState m_load;
    std::optional<FollowState> m_following;
    bool m_canUploadFiles = false;
    bool m_isLoadingOlderActivity = false;
    bool m_checkedUploads = false;

    // Writes of the issue go to the service one at a time, in the order they were made, and
    // each one shows at once. What is shown is the service's latest issue and labels with the
    // writes still running applied on top, so an answer never hides a later choice and a
    // failed write takes back only its own fields.
    struct PendingWrite {
        quint64 ticket = 0;
        UpdateIssueInput input;
    };
    // The service's word arrives: remembered, and shown with the running writes on top.
    IssueDetail landed(IssueDetail detail);
    Issue withPendingWrites(Issue issue, std::optional<QList<Label>>* labels) const;
    void countSaving(const QSet<IssueField>& fields, int step);

    QList<PendingWrite> m_pendingWrites;
    std::optional<Issue> m_confirmedIssue;
    std::optional<QList<Label>> m_confirmedLabels;
    QHash<IssueField, int> m_savingCounts;
    quint64 m_nextWriteTicket = 0;

    QHash<QString, quint64> m_localEvents;        // id -> when it was made, in local steps
    QHash<QByteArray, QUuid> m_pendingUploadKeys; // by the file's name and bytes, until it is stored
    quint64 m_localStep = 0;
};

} // namespace orvane
