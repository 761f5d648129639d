/*
 * Holds the short list of drafts awaiting approval, the state of one review sheet and the notices
 * beside them, and carries out the person's decisions. Loading reads a conversation, compares its
 * drafts with the local journal and puts the resulting review in the list or the sheet. A decision
 * marks its conversation busy, goes through the write road, and ends in one of the recording
 * methods, which bring list, notices and sheet into line. Coroutines here note the source version
 * at the start and compare it after each suspension before touching the model, because a rebind or
 * the model's destruction can happen in between.
 */
#include "agent/approvals/AgentApprovalsModel.h"

#include "agent/approvals/AgentInboxEndpoints.h"
#include "agent/responder/OwnAnswers.h"
#include "api/core/OrvaneClient.h"
#include "kit/errors/PresentableError.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

const QString AgentApprovalsModel::changedDraftNotice =
    u"The draft changed since it was shown. Read it again before approving."_s;
const QString AgentApprovalsModel::approvedText = u"Approved. The buyer’s agent has the reply now."_s;
const QString AgentApprovalsModel::rejectedText = u"Rejected. The buyer did not see it."_s;

namespace {

// A refresh reads at most this many conversations, one after the other.
constexpr qsizetype pendingLimit = 5;

// The conversation as the agent's own rule reads it: the messages with who wrote them, their
// state, text, ids and place.
InboxConversation inboxView(const AgentDraftConversation& conversation) {
    InboxConversation view;
    view.id = conversation.id;
    view.requestId = conversation.requestId;
    view.sequence = conversation.sequence;
    for (const AgentDraftMessage& message : conversation.messages) {
        InboxMessage m;
        m.id = message.id;
        m.clientMessageId = message.clientMessageId;
        m.sequence = message.sequence;
        // Role and state are converted from their wire strings here; reviewOf later compares the
        // typed state to tell a waiting draft from an answer that has moved on.
        m.senderRole = InboxMessage::SenderRole::fromWire(message.senderRole);
        m.state = InboxMessage::State::fromWire(message.state);
        m.message = message.message;
        view.messages.append(std::move(m));
    }
    return view;
}

} // namespace

AgentApprovalsModel::AgentApprovalsModel(QObject* parent)
    : QObject(parent) {}

void AgentApprovalsModel::setSheet(std::optional<Sheet> sheet) {
    if (sheet == m_sheet)
        return;
    // Only the conversation id decides whether the phase is reset. Going from {c1, no request} to
    // {c1, r7} keeps a review that is already loaded, while going to c2 or to no sheet returns to
    // loading. Nothing is read here; that takes a call to loadSheet.
    const bool otherConversation = (sheet ? std::optional<QString>(sheet->conversationId) : std::nullopt) !=
                                   (m_sheet ? std::optional<QString>(m_sheet->conversationId) : std::nullopt);
    m_sheet = std::move(sheet);
    if (otherConversation)
        m_sheetPhase = Phase::loading();
    Q_EMIT changed();
}

void AgentApprovalsModel::setSource(std::shared_ptr<OrvaneClient> client) {
    m_source = std::move(client);
    // Raised even when the same client is set again, so reads and decisions already running see a
    // different number when they resume and drop their results.
    ++m_sourceVersion;
    m_pending.clear();
    m_rowNotices.clear();
    m_menuNotice.reset();
    // Clearing the marks lets a decision start on the new source while an old one is still in
    // flight. The old one stops at its version check before finishDecision, so it cannot remove a
    // mark set since.
    m_busy.clear();
    Q_EMIT changed();
}

std::optional<AgentApprovals::Failure> AgentApprovalsModel::mismatch() const {
    // With no callback set there is no mismatch. The callback is asked on each call, so a
    // workspace switch is noticed at the next load or decision.
    if (!m_workspaceMismatch || !m_workspaceMismatch())
        return std::nullopt;
    return AgentApprovals::workspaceMismatch(m_grantWorkspaceName ? m_grantWorkspaceName() : std::nullopt);
}

bool AgentApprovalsModel::sheetShows(const QString& conversationId) const {
    return m_sheet && m_sheet->conversationId == conversationId;
}

void AgentApprovalsModel::setSheetPhase(Phase phase) {
    if (phase == m_sheetPhase)
        return;
    m_sheetPhase = std::move(phase);
    Q_EMIT changed();
}

QCoro::Task<AgentApprovalsModel::Read> AgentApprovalsModel::read(std::shared_ptr<OrvaneClient> client,
                                                                 QString conversationId) {
    // Exactly one of the two fields is set on return, so callers may dereference the conversation
    // once they have ruled out a failure. The client is passed by value: the coroutine's own share
    // keeps it alive if the model is rebound or destroyed during the request.
    Read outcome;
    try {
        Endpoint endpoint = AgentInboxEndpoints::conversation(conversationId);
        AgentDraftConversation conversation =
            co_await client->sendAndDecode<AgentDraftConversation>(std::move(endpoint));
        outcome.conversation = std::move(conversation);
    } catch (...) {
        outcome.failure = AgentApprovals::failure(std::current_exception());
    }
    co_return outcome;
}

RecordWrites& AgentApprovalsModel::writes() {
    // m_writes is a QPointer, so a road destroyed elsewhere reads as null and the fallback is used
    // instead of a dangling pointer.
    return m_writes ? *m_writes : RecordWrites::of(nullptr, this);
}

std::optional<AgentDraftReview>
AgentApprovalsModel::reviewOf(const AgentDraftConversation& conversation) const {
    // The journal's text of each draft the agent here wrote, by the draft's message id.
    QMap<QString, QString> journal;
    QSet<QString> known;
    if (m_journalRecord) {
        const std::optional<ConversationRecord> record = m_journalRecord(conversation.id);
        if (record) {
            const InboxConversation listed = inboxView(conversation);
            // The result is keyed by the journal's attempt id and gives the conversation message
            // that attempt became, which is why the loop below looks up attempt.id and not a
            // message id.
            const QHash<QString, InboxMessage> own = OwnAnswers::match(listed, *record);
            for (const ReplyAttempt& attempt : record->attempts) {
                const auto message = own.constFind(attempt.id);
                if (message == own.cend() || message->state != InboxMessage::State::draft)
                    continue;
                // Only attempts whose message is still a draft get this far, so an answer already
                // visible or rejected is not preferred by selectDraft.
                known.insert(message->id);
                journal.insert(message->id, attempt.storedBody.message);
            }
        }
    }
    const std::optional<AgentDraftMessage> draft = AgentApprovals::selectDraft(conversation, known);
    if (!draft)
        return std::nullopt;
    // Compared as the service may give a text back: a change of spacing alone is no edit.
    const auto journalText = journal.constFind(draft->id);
    // selectDraft falls back to the last draft when the journal knows none, so the chosen draft
    // may have no journal text. That must stay "none": false would tell the person that the
    // agent's text had been edited.
    const std::optional<bool> matches = journalText == journal.cend()
                                            ? std::nullopt
                                            : std::optional<bool>(OwnAnswers::comparable(*journalText) ==
                                                                  OwnAnswers::comparable(draft->message));
    std::optional<AgentDraftReview> review =
        AgentApprovals::makeReview(conversation, *draft, QLocale(), matches);
    return review;
}

QCoro::Task<void> AgentApprovalsModel::loadSheet(QString conversationId) {
    QPointer<AgentApprovalsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client)
        co_return;
    const quint64 version = m_sourceVersion;
    // Checked before the read, so a client bound to another workspace is not asked for this
    // conversation.
    if (const auto failure = mismatch()) {
        if (sheetShows(conversationId))
            setSheetPhase(Phase::failed(*failure));
        co_return;
    }
    const Read outcome = co_await read(client, conversationId);
    // A rebind since the read began makes its answer stale.
    if (!self || version != m_sourceVersion)
        co_return;
    if (outcome.failure) {
        if (sheetShows(conversationId))
            setSheetPhase(Phase::failed(*outcome.failure));
        co_return;
    }
    const std::optional<AgentDraftReview> review = reviewOf(*outcome.conversation);
    // The sheet may have moved on during the read: a late answer for c1 must not replace the
    // loading phase of c2. The version is compared again because reviewOf calls the journal
    // lookup, which is supplied from outside.
    if (!self || version != m_sourceVersion || !sheetShows(conversationId))
        co_return;
    if (review) {
        setSheetPhase(Phase::ready(*review));
    } else {
        setSheetPhase(Phase::nothing(outcome.conversation->isOpen()
                                         ? u"No draft is waiting in this conversation: it was approved or "
                                           "rejected already."_s
                                         : u"This conversation is closed."_s));
    }
}

QCoro::Task<void> AgentApprovalsModel::refreshPending(QList<QString> conversationIds) {
    QPointer<AgentApprovalsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!client) {
        if (!m_pending.isEmpty()) {
            m_pending.clear();
            Q_EMIT changed();
        }
        co_return;
    }
    const quint64 version = m_sourceVersion;
    if (const auto failure = mismatch()) {
        m_pending.clear();
        // The notice explains why waiting drafts are not listed, so with no ids to list it is
        // cleared instead.
        m_menuNotice = conversationIds.isEmpty() ? std::nullopt : std::optional<QString>(failure->message());
        Q_EMIT changed();
        co_return;
    }
    if (m_menuNotice) {
        m_menuNotice.reset();
        Q_EMIT changed();
    }
    QList<AgentDraftReview> collected;
    std::optional<QString> stopNotice;
    // QList::first requires a count no larger than the list, hence the minimum: 8 ids give the
    // first 5, 3 ids give all 3. The caller's order decides which are read.
    const QList<QString> ids = conversationIds.first(std::min(conversationIds.size(), pendingLimit));
    for (const QString& id : ids) {
        const Read outcome = co_await read(client, id);
        if (!self || version != m_sourceVersion)
            co_return;
        if (outcome.failure) {
            using Kind = Failure::Kind;
            // These two kinds end the whole refresh, while other failures skip one conversation.
            // If the second of three reads fails with signIn, the third is not read, and the list
            // holds at most the first one's draft, with the notice beside it.
            if (outcome.failure->kind == Kind::openOnWeb || outcome.failure->kind == Kind::signIn) {
                stopNotice = outcome.failure->message();
                break;
            }
            continue; // this conversation is left out; the others still count
        }
        const std::optional<AgentDraftReview> review = reviewOf(*outcome.conversation);
        if (!self || version != m_sourceVersion)
            co_return;
        if (review)
            collected.append(*review);
    }
    if (stopNotice)
        m_menuNotice = stopNotice;
    // Replaced in one step after the reads, so the menu keeps its former rows while they run.
    m_pending = collected;
    for (auto it = m_rowNotices.begin(); it != m_rowNotices.end();) {
        const bool listed = std::any_of(collected.cbegin(), collected.cend(), [&](const AgentDraftReview& r) {
            return r.conversationId == it.key();
        });
        // Notices of conversations without a row in the new list are dropped. erase returns the
        // next iterator, so the loop header must not advance it as well.
        it = listed ? std::next(it) : m_rowNotices.erase(it);
    }
    Q_EMIT changed();
}

bool AgentApprovalsModel::startDecision(const AgentDraftReview& review) {
    if (!m_source || m_busy.contains(review.conversationId))
        return false; // one decision per conversation at a time
    // On true the mark stays and the caller must end with finishDecision. On false no new mark is
    // left, and one that was already there still belongs to the decision that set it.
    m_busy.insert(review.conversationId);
    Q_EMIT changed();
    if (const auto failure = mismatch()) {
        recordFailure(review, *failure);
        finishDecision(review.conversationId);
        return false;
    }
    return true;
}

void AgentApprovalsModel::finishDecision(const QString& conversationId) {
    // The mark may already be gone after a rebind; then nothing changed and no signal is sent.
    if (m_busy.remove(conversationId))
        Q_EMIT changed();
}

QCoro::Task<void> AgentApprovalsModel::approve(AgentDraftReview review) {
    co_await decide(std::move(review), true);
}

QCoro::Task<void> AgentApprovalsModel::reject(AgentDraftReview review) {
    co_await decide(std::move(review), false);
}

QCoro::Task<void> AgentApprovalsModel::decide(AgentDraftReview review, bool approving) {
    QPointer<AgentApprovalsModel> self(this);
    const std::shared_ptr<OrvaneClient> client = m_source;
    if (!startDecision(review))
        co_return;
    const quint64 version = m_sourceVersion;
    const QString id = review.conversationId;
    const QString messageId = review.messageId;
    const auto send = [self, version, client, review, approving]() -> QCoro::Task<Decided> {
        // Taken as the send starts: the approval after the check goes to the workspace the check read.
        const std::optional<RoadTurn> turn = WorkspacePin::standing();
        Decided decided;
        qint64 sequence = 0;
        // Only an approval reads the conversation first, since the buyer would see its text. A
        // rejection is sent without a read or a sequence.
        if (approving) {
            const Read outcome = co_await read(client, review.conversationId);
            // Rebound meanwhile: the old client's approval goes no further.
            if (!self || version != self->m_sourceVersion)
                co_return decided;
            if (outcome.failure) {
                decided.readFailure = outcome.failure;
                co_return decided;
            }
            decided.check = AgentApprovals::check(review, *outcome.conversation, QLocale());
            // A changed, settled or stale check goes back with landed still false and nothing
            // sent; the switch at the end of decide turns it into what the person sees.
            if (decided.check->kind != AgentApprovals::Check::Kind::approve)
                co_return decided;
            // The sequence sent is the one the fresh check yields, not the one stored in the
            // review when it was shown.
            sequence = decided.check->expectedSequence;
        }
        // QCoro tasks start running as soon as they are called, so the request begins while the
        // pin is held. The pin ends with this inner function, before the co_await, so that other
        // work running during the wait is not pinned too.
        QCoro::Task<void> sending = [&] {
            std::optional<WorkspacePin> pin;
            if (turn)
                pin.emplace(*turn);
            return approving
                       ? AgentInboxEndpoints::approveDraft(client, review.conversationId, review.messageId,
                                                           sequence)
                       : AgentInboxEndpoints::rejectDraft(client, review.conversationId, review.messageId);
        }();
        co_await std::move(sending);
        // Reached only when the send did not throw; an exception leaves the coroutine and is the
        // write road's to handle.
        decided.landed = true;
        co_return decided;
    };
    // After a lost answer the conversation read again shows the draft sent (visible) or rejected.
    const auto reread = [client, id, messageId, approving]() -> QCoro::Task<Decided> {
        Endpoint endpoint = AgentInboxEndpoints::conversation(id);
        AgentDraftConversation conversation =
            co_await client->sendAndDecode<AgentDraftConversation>(std::move(endpoint));
        Decided decided;
        for (const AgentDraftMessage& message : conversation.messages) {
            if (message.id == messageId)
                decided.landed = message.state == (approving ? u"visible"_s : u"rejected"_s);
        }
        // Kept so that decide can explain a draft that did not end as asked. Moved only after the
        // loop, which still reads the messages.
        decided.readBack = std::move(conversation);
        co_return decided;
    };
    const QString what = u"the draft reply in \u201c%1\u201d"_s.arg(review.formName);
    // Keyed by the conversation and not by the draft, so decisions on two drafts of one
    // conversation share a key.
    RecordWrite<Decided> write{RecordKey::agentConversation(id),
                               what,
                               send,
                               reread,
                               [](const Decided& decided) { return decided.landed; },
                               {}};
    const WriteOutcome<Decided> outcome = co_await writes().outcomeOf(std::move(write));
    // After a rebind the busy mark is gone already and the answer belongs to the old source.
    if (!self || version != m_sourceVersion)
        co_return;
    const std::optional<Decided>& held = outcome.held;
    if (outcome.failure) {
        if (isUnconfirmedWriteFailure(outcome.failure)) {
            // The buyer may have the reply: the menu offers no Approve for it again until the
            // conversation is read again, and says why it went.
            const Failure failure = Failure::unconfirmed(approving);
            removeFromPending(review.identity());
            // Set before recordFailure, whose signal then covers the removed row and the menu
            // notice as well.
            m_menuNotice = failure.message();
            recordFailure(review, failure);
        } else if (isDroppedWriteFailure(outcome.failure)) {
            recordFailure(review, Failure::dropped(PresentableError::from(outcome.failure).message()));
        } else if (held && held->readBack) {
            // Read again after the lost answer, the draft is not as the decision would leave it.
            const AgentApprovals::Check now = AgentApprovals::check(review, *held->readBack, QLocale());
            // Settled means there is nothing left to decide, so the sheet says so instead of
            // showing an error. For other results the original write failure is reported.
            if (now.kind == AgentApprovals::Check::Kind::settled)
                settle(review, now.text);
            else
                recordFailure(review, AgentApprovals::failure(outcome.failure));
        } else {
            recordFailure(review, AgentApprovals::failure(outcome.failure));
        }
    } else if (held->readFailure) {
        recordFailure(review, *held->readFailure);
    } else if (held->landed) {
        // Tested before the check, because an approval that went out carries both: a check of kind
        // approve and landed set. That leaves the approve case in the switch below with nothing to
        // do.
        recordDecision(review, approving);
    } else if (held->check) {
        switch (held->check->kind) {
        case AgentApprovals::Check::Kind::changed:
            replaceChanged(review, *held->check->review, changedDraftNotice);
            break;
        case AgentApprovals::Check::Kind::settled:
            settle(review, held->check->text);
            break;
        case AgentApprovals::Check::Kind::stale:
            recordFailure(review, Failure::conversationChanged());
            break;
        case AgentApprovals::Check::Kind::approve:
            break;
        }
    }
    finishDecision(id);
}

void AgentApprovalsModel::recordFailure(const AgentDraftReview& review, const Failure& failure) {
    // One notice per conversation: a later failure replaces the earlier text.
    m_rowNotices.insert(review.conversationId, failure.message());
    Q_EMIT changed();
    if (!sheetShows(review.conversationId))
        return;
    // A changed conversation keeps the draft on screen, so the person can still reject it.
    if (failure.kind == Failure::Kind::conversationChanged)
        setSheetPhase(Phase::ready(review, failure.message()));
    else
        setSheetPhase(Phase::failed(failure));
}

void AgentApprovalsModel::removeFromPending(const QString& identity) {
    // The identity includes the message id, so removing "c1|m4" leaves a newer draft "c1|m5" in
    // place. No signal is sent here; callers emit after their other changes.
    m_pending.removeIf([&](const AgentDraftReview& r) { return r.identity() == identity; });
}

void AgentApprovalsModel::recordDecision(const AgentDraftReview& review, bool approved) {
    removeFromPending(review.identity());
    m_rowNotices.remove(review.conversationId);
    Q_EMIT changed();
    if (sheetShows(review.conversationId))
        setSheetPhase(Phase::done(approved ? approvedText : rejectedText));
}

void AgentApprovalsModel::replaceChanged(const AgentDraftReview& old, const AgentDraftReview& fresh,
                                         const QString& notice) {
    const QString identity = old.identity();
    // Searched by the old identity, because the fresh review may carry another message id. The row
    // is overwritten where it stands and keeps its position; a draft opened only in the sheet has
    // no row, and none is added.
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                    [&](const AgentDraftReview& r) { return r.identity() == identity; });
    if (found != m_pending.end())
        *found = fresh;
    m_rowNotices.insert(old.conversationId, notice);
    Q_EMIT changed();
    if (sheetShows(old.conversationId))
        setSheetPhase(Phase::ready(fresh, notice));
}

void AgentApprovalsModel::settle(const AgentDraftReview& review, const QString& text) {
    // Used when the draft was settled other than by this decision, so the sheet gets the check's
    // text and not the approved or rejected sentence.
    removeFromPending(review.identity());
    Q_EMIT changed();
    if (sheetShows(review.conversationId))
        setSheetPhase(Phase::nothing(text));
}

} // namespace orvane
