#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/IssueRecords.h"
#include "kit/app/ComposerDraft.h"
#include "kit/composer/IssueDraftResolution.h"
#include "kit/composer/VoiceNote.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

namespace orvane {

class WorkspaceStore;
class WorkspaceStores;

// The moment a composer takes as now and the person's time zone; tests set both.
struct ComposerClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    QTimeZone timeZone = QTimeZone::systemTimeZone();
};

// The state and logic of one new-issue composer: the draft being edited (the workspace's saved
// composer draft), the create through the issue list with its queued comment, and the
// understanding of a spoken description into draft fields and voice notes.
//
// Held by a shared pointer: a create or an extraction keeps the model alive to its end, also
// when the window that made it has closed.
class ComposerModel : public QObject, public std::enable_shared_from_this<ComposerModel> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds extractionTimeout{15};

    using ExtractorFactory = std::function<std::shared_ptr<DraftExtractor>()>;

    using Clock = ComposerClock;

    ComposerModel(std::shared_ptr<WorkspaceStores> stores, WorkspaceStore* workspace,
                  std::optional<QString> seedTitle, ComposerClock clock = ComposerClock());

    const std::shared_ptr<WorkspaceStores>& stores() const { return m_stores; }
    WorkspaceStore* workspace() const;

    const ComposerDraft& draft() const { return m_draft; }
    void setDraft(ComposerDraft draft);
    // Changes the draft in place; one notification when anything changed.
    void editDraft(const std::function<void(ComposerDraft&)>& edit);

    bool createMore() const { return m_createMore; }
    void setCreateMore(bool value);
    bool creating() const { return m_creating; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<Issue>& created() const { return m_created; }
    void setCreated(std::optional<Issue> issue);
    const QList<VoiceNote>& voiceNotes() const { return m_voiceNotes; }
    bool extracting() const { return m_extracting; }

    // A title that is not blank, no create running and no spoken description being understood.
    bool canCreate() const;

    // None of these throws: failures land in `error` or in the voice notes.
    QCoro::Task<void> create();
    void discard();
    // The extractor is made by `makeExtractor` on the first call and kept.
    QCoro::Task<void> extract(QString transcript, ExtractorFactory makeExtractor);
    void applyVoiceNote(const VoiceNote& note, const std::optional<ResolvedField>& choice);
    void dismissVoiceNote(const VoiceNote& note);
    void applyPending(const PendingIssueDraft& pending, const std::optional<NameResolution>& assignee,
                      const std::optional<NameResolution>& project);

    // An empty draft keeping only `teamId`, stamped now.
    ComposerDraft freshDraft(const std::optional<QString>& teamId) const;

Q_SIGNALS:
    void changed(); // any property; the specific signals come first
    void draftChanged();
    void createMoreChanged();
    void creatingChanged();
    void errorChanged();
    void createdChanged();
    void voiceNotesChanged();
    void extractingChanged();

private:
    void notify(void (ComposerModel::*signal)());
    void setCreating(bool value);
    void setError(std::optional<QString> value);
    void setVoiceNotes(QList<VoiceNote> notes);
    void setExtracting(bool value);
    void saveDraft();
    std::optional<QString> currentUserId() const;

    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<WorkspaceStore> m_workspace;
    Clock m_clock;
    ComposerDraft m_draft;
    bool m_createMore = false;
    bool m_creating = false;
    std::optional<QString> m_error;
    std::optional<Issue> m_created;
    QList<VoiceNote> m_voiceNotes;
    bool m_extracting = false;
    // Notes the person dismissed while a create ran: a comment among them is not posted.
    QSet<QUuid> m_dismissedWhileCreating;
    std::shared_ptr<DraftExtractor> m_extractor;
};

} // namespace orvane
