/*
 * Holds the state of one new-issue composer: edits land in m_draft through setters that signal
 * only real changes, and saveDraft writes them to the draft store. A spoken description goes
 * through extract to applyPending, which merges it into the draft and leaves open points as voice
 * notes for applyVoiceNote or dismissVoiceNote to settle. create sends what the store holds, posts
 * a queued comment, then keeps what changed meanwhile as the next draft. Both coroutines share
 * members across their suspensions, so create copies what must stay fixed, and the creating and
 * extracting flags hold back a new create.
 */
#include "kit/composer/ComposerModel.h"

#include "kit/app/WorkspaceStores.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/SessionStore.h"
#include "kit/speech/TranscriptInsertion.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/stores/WorkStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

#include <algorithm>

namespace orvane {

namespace {

// The same issue to send: everything but the save stamp.
bool sameContent(ComposerDraft a, ComposerDraft b) {
    // Both parameters are copies, so aligning the stamps leaves the caller's drafts untouched.
    a.updatedAt = b.updatedAt;
    return a == b;
}

// `fresh` with every field of `now` that differs from `submitted`.
ComposerDraft changedSince(const ComposerDraft& submitted, const ComposerDraft& now, ComposerDraft fresh) {
    // Takes a pointer to member, so one generic lambda serves fields of different types. If only
    // the due date was edited after submitting, only the due date is carried over and the
    // submitted title stays behind.
    const auto keep = [&](auto member) {
        if (now.*member != submitted.*member)
            fresh.*member = now.*member;
    };
    // teamId and updatedAt are not carried here: they stay as `fresh` has them. A new draft field
    // has to be added to this list, or an edit made to it during a create is lost.
    keep(&ComposerDraft::title);
    keep(&ComposerDraft::descriptionMd);
    keep(&ComposerDraft::statusId);
    keep(&ComposerDraft::priority);
    keep(&ComposerDraft::assigneeId);
    keep(&ComposerDraft::projectId);
    keep(&ComposerDraft::cycleId);
    keep(&ComposerDraft::initiativeId);
    keep(&ComposerDraft::projectMilestoneId);
    keep(&ComposerDraft::labelNames);
    keep(&ComposerDraft::dueDate);
    keep(&ComposerDraft::estimate);
    return fresh;
}

} // namespace

// Starts from the stored draft. A seed title replaces that draft's content but keeps its team.
ComposerModel::ComposerModel(std::shared_ptr<WorkspaceStores> stores, WorkspaceStore* workspace,
                             std::optional<QString> seedTitle, Clock clock)
    : m_stores(std::move(stores))
    , m_workspace(workspace)
    , m_clock(std::move(clock)) {
    ComposerDraftStore* store = m_stores->composer();
    ComposerDraft draft = store->draft();
    if (seedTitle) {
        draft = freshDraft(draft.teamId);
        draft.title = *seedTitle;
    }
    // A draft without a team gets the scoped team, or else the first one in the lookup. With no
    // workspace or no teams it stays without one.
    if (!draft.teamId && m_workspace) {
        if (const auto& scoped = m_workspace->teamScope())
            draft.teamId = scoped->id;
        else if (!m_workspace->lookup().teams().isEmpty())
            draft.teamId = m_workspace->lookup().teams().first().id;
    }
    m_draft = std::move(draft);
    if (seedTitle)
        saveDraft();
    // A pending draft (one the assistant handed over) wins over the seed, and only the first
    // composer opened after it takes it.
    if (const auto pending = store->take())
        applyPending(*pending, std::nullopt, std::nullopt);
}

WorkspaceStore* ComposerModel::workspace() const {
    return m_workspace;
}

// Callers store the new value first, so listeners of either signal already read the new state.
void ComposerModel::notify(void (ComposerModel::*signal)()) {
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

ComposerDraft ComposerModel::freshDraft(const std::optional<QString>& teamId) const {
    ComposerDraft draft = ComposerDraft::empty(m_clock.now());
    draft.teamId = teamId;
    return draft;
}

// Equality here includes the save stamp, so a draft that differs only in updatedAt still notifies.
void ComposerModel::setDraft(ComposerDraft draft) {
    if (m_draft == draft)
        return;
    m_draft = std::move(draft);
    notify(&ComposerModel::draftChanged);
}

// The edit runs on a copy because setDraft compares against m_draft; editing the member directly
// would leave no difference to detect and no signal.
void ComposerModel::editDraft(const std::function<void(ComposerDraft&)>& edit) {
    ComposerDraft next = m_draft;
    edit(next);
    setDraft(std::move(next));
}

void ComposerModel::setCreateMore(bool value) {
    if (m_createMore == value)
        return;
    m_createMore = value;
    notify(&ComposerModel::createMoreChanged);
}

void ComposerModel::setCreating(bool value) {
    if (m_creating == value)
        return;
    m_creating = value;
    notify(&ComposerModel::creatingChanged);
}

void ComposerModel::setError(std::optional<QString> value) {
    if (m_error == value)
        return;
    m_error = std::move(value);
    notify(&ComposerModel::errorChanged);
}

void ComposerModel::setCreated(std::optional<Issue> issue) {
    if (m_created == issue)
        return;
    m_created = std::move(issue);
    notify(&ComposerModel::createdChanged);
}

void ComposerModel::setVoiceNotes(QList<VoiceNote> notes) {
    if (m_voiceNotes == notes)
        return;
    m_voiceNotes = std::move(notes);
    notify(&ComposerModel::voiceNotesChanged);
}

void ComposerModel::setExtracting(bool value) {
    if (m_extracting == value)
        return;
    m_extracting = value;
    notify(&ComposerModel::extractingChanged);
}

// The setters change memory only. The store sees an edit once this runs, which matters to create,
// whose input is built by the store.
void ComposerModel::saveDraft() {
    m_stores->composer()->save(m_draft);
}

// Empty when the workspace is gone, has no session store, nobody is signed in, or the session
// carries no user.
std::optional<QString> ComposerModel::currentUserId() const {
    if (!m_workspace || !m_workspace->session())
        return std::nullopt;
    const auto session = m_workspace->session()->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return session->user->id;
}

bool ComposerModel::canCreate() const {
    // While a spoken description is being understood the fields are about to change: a create
    // now would send what the person has already replaced.
    return !m_creating && !m_extracting && !m_draft.title.trimmed().isEmpty();
}

QCoro::Task<void> ComposerModel::create() {
    // No suspension lies between this check and setCreating(true), so a second call made while the
    // first one waits is turned away here.
    if (!canCreate())
        co_return;
    // Keeps the model alive across the awaits below, even if each outside owner lets go.
    auto self = shared_from_this();
    setCreating(true);
    setError(std::nullopt);
    // Must come before createInput, which takes no draft and works from the store's copy.
    saveDraft();
    // The reference point for changedSince: m_draft can be edited while the request is under way.
    const ComposerDraft submitted = m_draft;
    // The notes this create is for; a voice draft that finishes meanwhile brings the next
    // issue's, which stay.
    const QList<VoiceNote> submittedNotes = m_voiceNotes;
    // A create that failed returns before the clear at the end, so its dismissals may still be
    // here.
    m_dismissedWhileCreating.clear();
    std::optional<QString> teamKey;
    if (m_workspace) {
        if (const auto team = m_workspace->lookup().team(m_draft.teamId))
            teamKey = team->key;
    }
    const CreateIssueInput input = m_stores->composer()->createInput(teamKey);
    // The comment follows the create in the turn it was asked in, or not at all.
    QPointer<RecordWrites> road(&RecordWrites::of(m_workspace, this));
    // Taken before the first await, so that followUpDropped can later judge the comment by the
    // moment the create was asked for.
    const RecordWrites::Asked asked = road->asked();
    std::optional<Issue> issue;
    std::optional<QString> failure;
    try {
        issue = co_await m_stores->issues()->createIssue(input);
    } catch (...) {
        failure = PresentableError::from(std::current_exception()).message();
    }
    // The draft and the notes are left as they are, so the person can try again with the same
    // content.
    if (!issue) {
        setError(failure);
        setCreating(false);
        co_return;
    }
    m_stores->work()->applyIssueUpdate(*issue);
    // Only a comment queued when the create began, and not dismissed since, belongs on this issue.
    std::optional<QString> comment;
    // Goes through the copy taken at the start, which still lists notes dismissed since; hence the
    // check against the dismissed ids. The first comment that qualifies is the one posted.
    for (const VoiceNote& note : submittedNotes) {
        const auto* queued = std::get_if<VoiceNote::Comment>(&note.kind);
        if (queued && !m_dismissedWhileCreating.contains(note.id)) {
            comment = queued->text;
            break;
        }
    }
    const std::exception_ptr dropped =
        comment && road ? road->followUpDropped(asked, QStringLiteral("your comment on ") + issue->identifier)
                        : nullptr;
    // Only the comment is given up. The issue exists, so the steps below still run and `created`
    // is set along with the error.
    if (dropped) {
        // Created in the workspace the person left: the comment is not sent to the one they are in.
        setError(PresentableError::from(dropped).message());
    } else if (comment) {
        try {
            // The local shared pointer keeps the detail store alive while addComment is suspended.
            std::shared_ptr<IssueDetailStore> detail = m_stores->issues()->detailStore(issue->id);
            co_await detail->addComment(*comment);
        } catch (...) {
            // The issue is created either way; a lost comment is not worth failing it for.
        }
    }
    // Directly connected listeners run at this point, while m_draft still holds the submitted
    // fields and creating is still true.
    setCreated(*issue);
    // What changed while the create ran (a voice note applied, a dictation or a voice draft that
    // finished) is the start of the next issue; everything the created issue took goes, so a
    // second create never makes it again.
    const ComposerDraft next = changedSince(submitted, m_draft, freshDraft(m_draft.teamId));
    setDraft(next);
    // The two drafts are stamped at different moments, so a plain comparison could call an
    // untouched draft changed and save an empty one.
    if (sameContent(next, freshDraft(next.teamId)))
        m_stores->composer()->clear();
    else
        saveDraft();
    QList<VoiceNote> nextNotes = m_voiceNotes;
    // Matches by id, so a new note with the same text as a submitted one stays.
    nextNotes.removeIf([&](const VoiceNote& note) {
        return std::any_of(submittedNotes.begin(), submittedNotes.end(),
                           [&](const VoiceNote& submittedNote) { return submittedNote.id == note.id; });
    });
    setVoiceNotes(std::move(nextNotes));
    m_dismissedWhileCreating.clear();
    // Comes last because canCreate reads this flag: released before the draft was reset, the
    // submitted title would still be there and the same issue could be created twice.
    setCreating(false);
}

// The team survives, so the next issue starts where this one was. The stored draft is cleared too,
// or the next composer would bring the discarded text back.
void ComposerModel::discard() {
    setDraft(freshDraft(m_draft.teamId));
    setVoiceNotes({});
    m_stores->composer()->clear();
}

// The parameters are taken by value because a coroutine outlives the call, and references to the
// caller's objects could dangle after the first await.
QCoro::Task<void> ComposerModel::extract(QString transcript, ExtractorFactory makeExtractor) {
    auto self = shared_from_this();
    setExtracting(true);
    if (!m_extractor && makeExtractor)
        m_extractor = makeExtractor();
    // Awaited before the context is built, so that spoken project names are matched against the
    // refreshed list.
    co_await m_stores->projects()->restoreAndRefresh();

    ResolveContext context;
    if (m_workspace) {
        context.users = m_workspace->lookup().users();
        context.labels = m_workspace->lookup().labels();
    }
    context.currentUserId = currentUserId();
    context.projects = m_stores->projects()->projects();
    context.teamId = m_draft.teamId;
    context.now = m_clock.now();
    context.timeZone = m_clock.timeZone;

    std::optional<ResolvedIssueDraft> resolved;
    QString failure;
    try {
        // With no extractor and no factory this throws into the handler below, so a missing model
        // takes the same path as a failed extraction.
        if (!m_extractor)
            throw std::runtime_error("No language model to understand the description.");
        resolved = co_await m_extractor->extract(transcript, context);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    if (resolved) {
        applyPending(resolved->draft, resolved->assignee, resolved->project);
    } else {
        setVoiceNotes({VoiceNote::make(VoiceNote::Failed{failure})});
        // Nothing said is lost: the words go into the description.
        const QString description =
            TranscriptInsertion::insert(m_draft.descriptionMd, std::nullopt, transcript).value;
        editDraft([&](ComposerDraft& draft) { draft.descriptionMd = description; });
    }
    // Cleared only after the result is in the draft; until then canCreate stays false and the old
    // fields cannot be sent.
    setExtracting(false);
}

void ComposerModel::applyPending(const PendingIssueDraft& pending,
                                 const std::optional<NameResolution>& assignee,
                                 const std::optional<NameResolution>& project) {
    // Starts from the current draft, so fields the pending draft leaves out keep their values. The
    // title is the exception and is always replaced.
    ComposerDraft draft = m_draft;
    draft.title = pending.title;
    if (pending.descriptionMd)
        draft.descriptionMd = *pending.descriptionMd;
    if (pending.teamId)
        draft.teamId = pending.teamId;
    if (pending.priority)
        draft.priority = pending.priority;
    if (pending.assignee)
        draft.assigneeId = pending.assignee->id;
    if (pending.project)
        draft.projectId = pending.project->id;
    QList<QString> labels = draft.labelNames;
    for (const QString& name : pending.labelNames) {
        if (!labels.contains(name))
            labels.append(name);
    }
    // Runs from the back so that a removal does not shift entries still to be checked. With bug,
    // ui, bug, the entry at 2 is first found at 0 and removed, leaving bug, ui.
    for (qsizetype i = labels.size() - 1; i > 0; --i) {
        // Each name once (a stored list may repeat one).
        if (labels.indexOf(labels.at(i)) < i)
            labels.removeAt(i);
    }
    std::sort(labels.begin(), labels.end());
    draft.labelNames = labels;

    QList<VoiceNote> notes;
    // A phrase that gave no day becomes a note and leaves the draft's earlier due date in place.
    if (pending.dueDate) {
        if (const auto day = pending.dueDate->day())
            draft.dueDate = *day;
        else if (const auto spoken = pending.dueDate->spoken())
            notes.append(VoiceNote::make(VoiceNote::DateUnresolved{*spoken}));
    }
    // A resolved name adds no note: its id comes in through pending.assignee above. The same holds
    // for the project below.
    if (assignee) {
        if (const auto* several = std::get_if<NameResolution::Ambiguous>(&assignee->value))
            notes.append(VoiceNote::make(VoiceNote::MemberMatches{several->spoken, several->candidates}));
        else if (const auto* none = std::get_if<NameResolution::Unmatched>(&assignee->value))
            notes.append(VoiceNote::make(VoiceNote::MemberUnmatched{none->spoken}));
    }
    if (project) {
        if (const auto* several = std::get_if<NameResolution::Ambiguous>(&project->value))
            notes.append(VoiceNote::make(VoiceNote::ProjectMatches{several->spoken, several->candidates}));
        else if (const auto* none = std::get_if<NameResolution::Unmatched>(&project->value))
            notes.append(VoiceNote::make(VoiceNote::ProjectUnmatched{none->spoken}));
    }
    for (const QString& name : pending.unmatchedLabels)
        notes.append(VoiceNote::make(VoiceNote::LabelUnmatched{name}));
    if (pending.comment)
        notes.append(VoiceNote::make(VoiceNote::Comment{*pending.comment}));

    setDraft(std::move(draft));
    // Replaces the earlier notes instead of adding to them, so an unanswered point or queued
    // comment from a previous description goes.
    setVoiceNotes(std::move(notes));
    saveDraft();
}

void ComposerModel::applyVoiceNote(const VoiceNote& note, const std::optional<ResolvedField>& choice) {
    ComposerDraft draft = m_draft;
    // Without a choice this is empty, and for a member or project match the assignment below then
    // clears the field.
    const std::optional<QString> chosen = choice ? std::optional<QString>(choice->id) : std::nullopt;
    if (std::holds_alternative<VoiceNote::MemberMatches>(note.kind)) {
        draft.assigneeId = chosen;
    } else if (std::holds_alternative<VoiceNote::ProjectMatches>(note.kind)) {
        draft.projectId = chosen;
    } else if (const auto* label = std::get_if<VoiceNote::LabelUnmatched>(&note.kind)) {
        // The choice plays no part for a label: applying the note adds the spoken name itself.
        // Kinds not handled here leave the draft as it is and are only dismissed.
        if (!draft.labelNames.contains(label->name))
            draft.labelNames.append(label->name);
    }
    setDraft(std::move(draft));
    // `note` may refer to an element of m_voiceNotes, which this call replaces, so it must not be
    // read afterwards.
    dismissVoiceNote(note);
    saveDraft();
}

void ComposerModel::dismissVoiceNote(const VoiceNote& note) {
    // Removing the note from the list is not enough during a create, which reads its own copy of
    // the notes.
    if (m_creating)
        m_dismissedWhileCreating.insert(note.id);
    // Filtering a copy keeps m_voiceNotes intact while note.id, possibly inside it, is still being
    // compared.
    QList<VoiceNote> notes = m_voiceNotes;
    notes.removeIf([&](const VoiceNote& other) { return other.id == note.id; });
    setVoiceNotes(std::move(notes));
}

} // namespace orvane
