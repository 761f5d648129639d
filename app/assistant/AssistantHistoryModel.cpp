/*
 * Keeps the chat list of one scope and a live session in step with a chat store. bind() waits for
 * earlier work, loads the list and restores its first chat; saveNow() does the reverse, queuing
 * the last save and then unbinding. Queued saves form a chain through m_work, each body awaiting
 * the one before it. The coroutines can outlive the model, so after suspending they check the
 * shared m_alive flag before touching members, and they compare m_revision, the session or the
 * scope where a rebinding would make their result stale.
 */
#include "app/assistant/AssistantHistoryModel.h"

#include <QDir>

#include "ai/session/AssistantSession.h"

#include <QUuid>

namespace orvane {

namespace {

QString newChatID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

AssistantHistoryModel::AssistantHistoryModel(std::shared_ptr<ChatHistoryStore> store, QObject* parent)
    : QObject(parent)
    , m_currentID(newChatID())
    , m_store(std::move(store)) {}

// Running coroutines hold their own copy of the m_alive pointer, so they can still read the flag
// once the model is gone. The session's callback captures this, hence its removal here.
AssistantHistoryModel::~AssistantHistoryModel() {
    *m_alive = false;
    if (m_session)
        m_session->onSnapshotChange = nullptr;
}

// ---- records ----------------------------------------------------------------------------

std::optional<AssistantSnapshot> AssistantHistoryModel::snapshotOf(const SavedChat& chat) {
    // A record that does not decode counts as nothing to restore: runBind() and runOpen() then go
    // on under a fresh chat identifier.
    try {
        return decodeValue<AssistantSnapshot>(QJsonValue(chat.snapshot));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

SavedChat AssistantHistoryModel::record(const QString& id, const AssistantSnapshot& snapshot,
                                        const QDateTime& at) {
    std::optional<QString> firstUserMessage;
    for (const AssistantItem& item : snapshot.items) {
        // The assignment is also the test, so the loop stops at the first item that has user text.
        // With items of no text, "Hi" and "More", the record gets "Hi"; with no user text at all
        // it gets an empty optional.
        if ((firstUserMessage = item.userText()))
            break;
    }
    return SavedChat::make(id, encodeValue(snapshot).toObject(), at, firstUserMessage);
}

// ---- observed state ---------------------------------------------------------------------

void AssistantHistoryModel::setChats(QList<SavedChat> chats) {
    // Like the setters below, this returns early on an equal value, so a signal always means a
    // real change.
    if (m_chats == chats)
        return;
    m_chats = std::move(chats);
    Q_EMIT chatsChanged();
}

void AssistantHistoryModel::setCurrentID(QString id) {
    if (m_currentID == id)
        return;
    m_currentID = std::move(id);
    Q_EMIT currentIDChanged();
}

void AssistantHistoryModel::setReady(bool ready) {
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged();
}

void AssistantHistoryModel::setError(std::optional<QString> error) {
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

QString AssistantHistoryModel::recoveredTextKeptAt(const QString& keptAt) {
    return recoveredText + QStringLiteral(" The old file was kept at ") + QDir::toNativeSeparators(keptAt) +
           QLatin1Char('.');
}

// Called after store operations, since any of them may be the first to reveal a recovery.
// m_recoveryNoted stays set after the notice is dismissed, so later calls do not bring it back.
void AssistantHistoryModel::noteRecovery() {
    if (m_recoveryNoted)
        return;
    const std::optional<ChatHistoryStore::Recovery> recovery = m_store->recovery();
    if (!recovery)
        return;
    m_recoveryNoted = true;
    m_recoveryNotice = recoveredTextKeptAt(recovery->keptAt);
    Q_EMIT recoveryNoticeChanged();
}

void AssistantHistoryModel::dismissRecoveryNotice() {
    if (!m_recoveryNotice)
        return;
    m_recoveryNotice.reset();
    Q_EMIT recoveryNoticeChanged();
}

// Both parts are needed: saveNow() raises the revision, while bind() replaces the session without
// raising it.
bool AssistantHistoryModel::stillCurrent(qint64 revision, const AssistantSession* session) const {
    return m_revision == revision && m_session == session;
}

// ---- saving -----------------------------------------------------------------------------

ChatWork AssistantHistoryModel::startWork(std::function<QCoro::Task<void>(std::optional<ChatWork>)> body) {
    // The new link takes its place in m_work before the body starts, because a QCoro task runs at
    // once up to its first suspension. Work started from then on queues behind this link. Nothing
    // here waits for the previous link; the body receives it and must await it itself.
    std::optional<ChatWork> previous = m_work;
    ChatWork done;
    m_work = done;
    // The body is passed as a parameter so that it lives in this coroutine's frame. A lambda
    // coroutine reads its captures from the lambda object, which would otherwise be destroyed when
    // startWork() returns, with the body still suspended.
    auto run = [](std::function<QCoro::Task<void>(std::optional<ChatWork>)> body,
                  std::optional<ChatWork> previous, ChatWork done) -> QCoro::Task<void> {
        co_await body(std::move(previous));
        done.setValue();
    };
    auto task = run(std::move(body), std::move(previous), done);
    Q_UNUSED(task);
    return done;
}

QCoro::Task<std::optional<ChatHistoryStore::Failure>> AssistantHistoryModel::write(SavedChat chat,
                                                                                   QString scope) {
    // Local copies keep the flag and the store valid across the await even if the model is
    // destroyed meanwhile. The save still finishes then and its result is returned, but no member
    // is touched.
    std::shared_ptr<bool> alive = m_alive;
    std::shared_ptr<ChatHistoryStore> store = m_store;
    const std::optional<ChatHistoryStore::Failure> failure = co_await store->save(chat, scope);
    if (!*alive)
        co_return failure;
    noteRecovery();
    // The newest state of a chat replaces any older one still waiting to be written.
    for (qsizetype i = m_unsaved.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the indexes still to be visited valid after a removal. Scope and
        // identifier must both match, as the list can hold chats of several scopes. On failure the
        // chat is appended again below, so repeated failures leave one entry for it, not several.
        if (m_unsaved[i].scope == scope && m_unsaved[i].chat.id == chat.id)
            m_unsaved.removeAt(i);
    }
    if (failure)
        m_unsaved.append(Unsaved{std::move(chat), std::move(scope)});
    co_return failure;
}

QCoro::Task<bool> AssistantHistoryModel::writeUnsaved() {
    std::shared_ptr<bool> alive = m_alive;
    // Iterates over a copy because write() removes from and appends to m_unsaved on each pass.
    const QList<Unsaved> waiting = m_unsaved;
    for (const Unsaved& unsaved : waiting) {
        co_await write(unsaved.chat, unsaved.scope);
        if (!*alive)
            co_return false;
    }
    // Judged by the list as it is now, so a chat that another write added during the awaits also
    // makes this false.
    co_return m_unsaved.isEmpty();
}

void AssistantHistoryModel::scheduleSave(const AssistantSnapshot& snapshot, const QString& id,
                                         const std::optional<QString>& scope) {
    if (!scope || snapshot.items.isEmpty())
        return; // an empty chat is never saved
    // The record is built now, not when its turn comes, so it holds the chat and the time of this
    // call however long the queue is. The session may show another chat by then.
    SavedChat chat = record(id, snapshot.settled(), QDateTime::currentDateTimeUtc());
    std::shared_ptr<bool> alive = m_alive;
    const QString key = *scope;
    startWork(
        [this, alive, chat = std::move(chat), key](std::optional<ChatWork> previous) -> QCoro::Task<void> {
            if (previous)
                co_await *previous;
            if (!*alive)
                co_return;
            // A save that failed before gets its next chance first.
            co_await writeUnsaved();
            if (!*alive)
                co_return;
            const std::optional<ChatHistoryStore::Failure> failure = co_await write(chat, key);
            if (!*alive)
                co_return;
            std::shared_ptr<ChatHistoryStore> store = m_store;
            // Reloads so that the visible list reflects what the store now holds. This happens
            // after a failed save too, but then only the recovery check makes use of it.
            const ChatHistoryStore::LoadResult loaded = co_await store->load(key);
            if (!*alive)
                co_return;
            noteRecovery();
            if (failure) {
                // Kept in memory and written at the next chance; said even when the binding has
                // moved on, so a chat left behind by a sign-out or a switch is never lost quietly.
                setError(saveFailedText);
                co_return;
            }
            // The save above belongs to its own scope and is wanted regardless, but its list must
            // not replace that of a scope bound since.
            if (m_scope != key)
                co_return;
            if (loaded.failure) {
                setError(saveFailedText);
                co_return;
            }
            setChats(loaded.chats);
            // A good save clears the error only when no other chat is still waiting to be written.
            setError(m_unsaved.isEmpty() ? std::nullopt : std::optional<QString>(saveFailedText));
        });
}

void AssistantHistoryModel::observeSession() {
    if (!m_session)
        return;
    std::shared_ptr<bool> alive = m_alive;
    // Identifier and scope are captured by value, so the callback can tell whether its chat is
    // still the current one. It therefore has to be installed again whenever m_currentID changes,
    // which is why callers set the identifier first.
    const QString id = m_currentID;
    const std::optional<QString> scope = m_scope;
    m_session->onSnapshotChange = [this, alive, id, scope](const AssistantSnapshot& snapshot) {
        if (*alive)
            sessionSnapshotChanged(snapshot, id, scope);
    };
}

void AssistantHistoryModel::sessionSnapshotChanged(const AssistantSnapshot& snapshot, const QString& id,
                                                   const std::optional<QString>& scope) {
    // A snapshot of a chat switched away from never lands under another chat's identifier.
    if (m_currentID != id || m_scope != scope)
        return;
    scheduleSave(snapshot, id, scope);
}

// ---- binding ----------------------------------------------------------------------------

void AssistantHistoryModel::bind(AssistantSession* session, std::optional<QString> scope,
                                 std::optional<ChatWork> first) {
    m_session = session;
    m_scope = scope;
    // Hands over the current revision, so a later saveNow() makes this binding stale. Passing
    // m_work lets the load wait for saves queued earlier and see their results.
    auto task =
        runBind(m_revision, QPointer<AssistantSession>(session), std::move(scope), m_work, std::move(first));
    Q_UNUSED(task);
}

QCoro::Task<void> AssistantHistoryModel::runBind(qint64 revision, QPointer<AssistantSession> session,
                                                 std::optional<QString> scope,
                                                 std::optional<ChatWork> previous,
                                                 std::optional<ChatWork> first) {
    std::shared_ptr<bool> alive = m_alive;
    // Kept only to compare identity in stillCurrent() and never dereferenced; calls go through the
    // QPointer, which becomes null if the session is destroyed.
    AssistantSession* const bound = session.data();
    if (previous)
        co_await *previous;
    if (first)
        co_await *first;
    if (!*alive)
        co_return;
    // Without a scope there is nothing to load, but the binding still completes: the list is
    // empty, the chat gets a new identifier and the model becomes ready.
    if (!scope) {
        if (!stillCurrent(revision, bound))
            co_return;
        setChats({});
        setCurrentID(newChatID());
        setError(std::nullopt);
    } else {
        co_await writeUnsaved();
        if (!*alive)
            co_return;
        std::shared_ptr<ChatHistoryStore> store = m_store;
        const ChatHistoryStore::LoadResult loaded = co_await store->load(*scope);
        if (!*alive)
            co_return;
        noteRecovery();
        if (!loaded.failure) {
            if (!stillCurrent(revision, bound))
                co_return;
            setChats(loaded.chats);
            std::optional<AssistantSnapshot> restored;
            if (!loaded.chats.isEmpty())
                restored = snapshotOf(loaded.chats.first());
            // An empty list, a first chat that does not decode and a destroyed session all lead to
            // a fresh identifier instead.
            if (restored && session) {
                setCurrentID(loaded.chats.first().id);
                co_await session->restore(*restored);
                if (!*alive)
                    co_return;
            } else {
                setCurrentID(newChatID());
            }
            setError(m_unsaved.isEmpty() ? std::nullopt : std::optional<QString>(saveFailedText));
        } else {
            if (m_revision != revision)
                co_return;
            setCurrentID(newChatID());
            setError(openFailedText);
        }
    }
    // The restore above suspends, so the binding may have changed since the earlier checks.
    // Observing begins only here, after the restore and with the final identifier in place for the
    // callback to capture.
    if (!stillCurrent(revision, bound))
        co_return;
    observeSession();
    setReady(true);
    if (onReady)
        onReady();
}

// Ends the binding as well as saving. The save is queued while m_session, m_currentID and m_scope
// still describe the chat, and they are cleared afterwards. The returned link is the end of the
// chain, so awaiting it covers everything queued here; it is empty if no work was ever started.
std::optional<ChatWork> AssistantHistoryModel::saveNow() {
    if (m_ready && m_session) {
        if (m_session->isApplyingWrite() && m_scope) {
            // The write lands first; the chat is saved as it stands afterwards.
            QPointer<AssistantSession> session(m_session);
            // Copied because the scope is reset below, before the write being waited for ends. For
            // the same reason the body calls write() with these values and reads no binding
            // members.
            const QString id = m_currentID;
            const QString scope = *m_scope;
            std::shared_ptr<bool> alive = m_alive;
            startWork(
                [this, alive, session, id, scope](std::optional<ChatWork> previous) -> QCoro::Task<void> {
                    if (previous)
                        co_await *previous;
                    if (!session || !*alive)
                        co_return;
                    co_await session->waitForCurrentWork();
                    if (!session || !*alive)
                        co_return;
                    co_await session->refreshCheckpoint();
                    if (!session || !*alive)
                        co_return;
                    const AssistantSnapshot snapshot = session->snapshot().settled();
                    if (snapshot.items.isEmpty())
                        co_return;
                    const std::optional<ChatHistoryStore::Failure> failure =
                        co_await write(record(id, snapshot, QDateTime::currentDateTimeUtc()), scope);
                    if (*alive && failure)
                        setError(saveFailedText);
                });
        } else {
            scheduleSave(m_session->snapshot(), m_currentID, m_scope);
        }
    }
    if (!m_unsaved.isEmpty()) {
        // What failed to be written before is not left behind by the unbinding.
        std::shared_ptr<bool> alive = m_alive;
        startWork([this, alive](std::optional<ChatWork> previous) -> QCoro::Task<void> {
            if (previous)
                co_await *previous;
            if (!*alive)
                co_return;
            const bool written = co_await writeUnsaved();
            if (*alive && !written)
                setError(saveFailedText);
        });
    }
    if (m_session)
        m_session->onSnapshotChange = nullptr;
    m_session = nullptr;
    // Makes a bind, open or remove still in progress stop at its next revision check.
    ++m_revision;
    setReady(false);
    setChats({});
    m_scope.reset();
    return m_work;
}

// ---- switching and deleting ---------------------------------------------------------------

void AssistantHistoryModel::open(const std::optional<SavedChat>& chat) {
    // An empty chat argument means starting a new one. Clearing readiness before the task starts
    // turns away a second open() or remove() until this one is done.
    if (!m_ready || !m_session || m_session->isApplyingWrite())
        return;
    setReady(false);
    auto task = runOpen(m_revision, QPointer<AssistantSession>(m_session), chat);
    Q_UNUSED(task);
}

QCoro::Task<void> AssistantHistoryModel::runOpen(qint64 revision, QPointer<AssistantSession> session,
                                                 std::optional<SavedChat> chat) {
    std::shared_ptr<bool> alive = m_alive;
    session->reset();
    co_await session->waitForCurrentWork();
    if (!session || !*alive)
        co_return;
    co_await session->refreshCheckpoint();
    if (!session || !*alive || m_revision != revision)
        co_return;
    // The order matters: the snapshot is taken while the session and m_currentID still belong to
    // the old chat. The callback is then removed before the restore, so the new content cannot be
    // reported under the old identifier.
    scheduleSave(session->snapshot(), m_currentID, m_scope); // the chat being left
    session->onSnapshotChange = nullptr;
    std::optional<AssistantSnapshot> restored;
    if (chat)
        restored = snapshotOf(*chat);
    if (restored)
        co_await session->restore(*restored);
    else
        co_await session->flushPendingWork();
    if (!session || !*alive || m_revision != revision)
        co_return;
    // The chat keeps its own identifier only if its snapshot decoded; otherwise the session
    // continues under a new one, and later saves do not overwrite the stored record.
    setCurrentID(restored ? chat->id : newChatID());
    observeSession();
    setReady(true);
    session->start();
}

void AssistantHistoryModel::remove(const SavedChat& chat) {
    if (!m_ready || !m_scope)
        return;
    if (m_session && m_session->isApplyingWrite())
        return;
    setReady(false);
    auto task = runRemove(m_revision, QPointer<AssistantSession>(m_session), chat, *m_scope);
    Q_UNUSED(task);
}

QCoro::Task<void> AssistantHistoryModel::runRemove(qint64 revision, QPointer<AssistantSession> session,
                                                   SavedChat chat, QString scope) {
    std::shared_ptr<bool> alive = m_alive;
    const bool hadSession = !session.isNull();
    if (session) {
        session->onSnapshotChange = nullptr;
        session->reset();
        co_await session->waitForCurrentWork();
        if (!*alive)
            co_return;
        if (session)
            co_await session->refreshCheckpoint();
        if (!*alive)
            co_return;
    }
    if (m_revision != revision)
        co_return;
    // Skipped when the deleted chat is the current one, since saving it would work against the
    // deletion.
    if (session && m_currentID != chat.id)
        scheduleSave(session->snapshot(), m_currentID, m_scope); // the current chat, before the deletion
    if (m_work) {
        // Waiting here lets a save of this chat that was queued earlier land before the deletion;
        // landing after it, the save would write the chat back. The copy is needed because m_work
        // can be replaced during the await.
        const ChatWork pending = *m_work;
        co_await pending;
        if (!*alive)
            co_return;
    }
    if (m_revision != revision)
        co_return;
    // Resumes observing and readiness on success and on failure alike, so a failed deletion does
    // not leave the model locked. After a rebinding it does nothing, as readiness then belongs to
    // the new binding.
    const auto settle = [this, revision] {
        if (m_revision != revision)
            return;
        observeSession();
        setReady(true);
    };
    std::shared_ptr<ChatHistoryStore> store = m_store;
    const std::optional<ChatHistoryStore::Failure> failure = co_await store->remove(chat.id, scope);
    if (!*alive)
        co_return;
    noteRecovery();
    if (failure) {
        setError(deleteFailedText);
        settle();
        co_return;
    }
    // The open chat was the one deleted, so whatever is written next needs an identifier of its
    // own and cannot recreate the deleted record.
    if (m_currentID == chat.id) {
        if (hadSession && session) {
            co_await session->flushPendingWork();
            if (!*alive)
                co_return;
        }
        setCurrentID(newChatID());
    }
    if (m_revision != revision)
        co_return;
    const ChatHistoryStore::LoadResult loaded = co_await store->load(scope);
    if (!*alive)
        co_return;
    if (loaded.failure) {
        setError(deleteFailedText);
        settle();
        co_return;
    }
    if (m_revision != revision)
        co_return;
    setChats(loaded.chats);
    settle();
}

// Finishes only when the queued saves and the last retry are done, so the caller has to await it
// before quitting. Unlike saveNow(), it leaves the binding in place.
QCoro::Task<void> AssistantHistoryModel::saveBeforeQuit() {
    std::shared_ptr<bool> alive = m_alive;
    QPointer<AssistantSession> session(m_session);
    if (session && m_ready) {
        // A write being applied is not reset but waited for, so the saved snapshot includes its
        // outcome.
        if (!session->isApplyingWrite())
            session->reset();
        co_await session->waitForCurrentWork();
        if (!*alive)
            co_return;
        if (session)
            co_await session->refreshCheckpoint();
        if (!*alive)
            co_return;
        if (session)
            scheduleSave(session->snapshot(), m_currentID, m_scope);
    }
    // Covers the save just scheduled as well as any older ones, because each link awaits the one
    // before it.
    if (m_work) {
        const ChatWork pending = *m_work;
        co_await pending;
        if (!*alive)
            co_return;
    }
    // Chats that could not be written before get one more try.
    co_await writeUnsaved();
}

} // namespace orvane
