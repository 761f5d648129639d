#pragma once

#include <QObject>
#include <QPointer>

#include "ai/history/ChatHistoryStore.h"
#include "ai/session/ChatCheckpoint.h"
#include "kit/speech/SpeechOutcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

class AssistantSession;

// A piece of history work that any number of callers may wait for (a save, or the retiring of
// an old session); it settles once, when the work has run.
using ChatWork = SpeechOutcome<void>;

// The saved chats of the current workspace scope and the one shown in the session: restores
// the newest chat when bound, saves every snapshot the session reports at rest, switches and
// deletes chats, and saves before the binding changes or the application quits. Main thread.
class AssistantHistoryModel : public QObject {
    Q_OBJECT
public:
    static inline const QString openFailedText = QStringLiteral(
        "Chat history couldn’t be opened. This conversation is still available in this window.");
    static inline const QString saveFailedText =
        QStringLiteral("Chat history couldn’t be saved. It remains available in this window.");
    static inline const QString deleteFailedText =
        QStringLiteral("That chat couldn’t be deleted. Try again.");
    static inline const QString recoveredText =
        QStringLiteral("Chat history couldn’t be read, so it was set aside and a new one started.");
    // The notice with where the old file now lies.
    static QString recoveredTextKeptAt(const QString& keptAt);

    explicit AssistantHistoryModel(std::shared_ptr<ChatHistoryStore> store, QObject* parent = nullptr);
    ~AssistantHistoryModel() override;

    // --- observed ---
    const QList<SavedChat>& chats() const { return m_chats; } // newest first
    const QString& currentID() const { return m_currentID; }
    bool ready() const { return m_ready; }
    const std::optional<QString>& error() const { return m_error; }
    // Set once the history file could not be read and was moved aside for a fresh one; the
    // panel says so, with where the old file was kept, until the person dismisses it. Said
    // once for the life of the application.
    const std::optional<QString>& recoveryNotice() const { return m_recoveryNotice; }
    void dismissRecoveryNotice();
    // Chats whose save failed and that wait for the next chance to be written.
    qsizetype unsavedCount() const { return m_unsaved.size(); }

    // --- not observed ---
    ChatHistoryStore& store() const { return *m_store; }
    AssistantSession* session() const { return m_session; }
    const std::optional<QString>& scope() const { return m_scope; }
    qint64 revision() const { return m_revision; }
    // Set by the coordinator before each bind; called once the binding's load has finished.
    std::function<void()> onReady;

    // Binds to a session and scope and loads in a task, after `first` (the coordinator's
    // retire work) and every save started before.
    void bind(AssistantSession* session, std::optional<QString> scope,
              std::optional<ChatWork> first = std::nullopt);
    // Saves the current chat and unbinds; the save's work, or none.
    std::optional<ChatWork> saveNow();
    // None: a new, empty chat.
    void open(const std::optional<SavedChat>& chat);
    void remove(const SavedChat& chat);
    // Returns once the current chat (and every save before it) has been written.
    QCoro::Task<void> saveBeforeQuit();

    // The conversation a saved chat holds; none when it no longer reads.
    static std::optional<AssistantSnapshot> snapshotOf(const SavedChat& chat);
    static SavedChat record(const QString& id, const AssistantSnapshot& snapshot, const QDateTime& at);

Q_SIGNALS:
    void chatsChanged();
    void currentIDChanged();
    void readyChanged();
    void errorChanged();
    void recoveryNoticeChanged();

private:
    struct Unsaved {
        SavedChat chat;
        QString scope;
    };

    void scheduleSave(const AssistantSnapshot& snapshot, const QString& id,
                      const std::optional<QString>& scope);
    void observeSession();
    void sessionSnapshotChanged(const AssistantSnapshot& snapshot, const QString& id,
                                const std::optional<QString>& scope);
    ChatWork startWork(std::function<QCoro::Task<void>(std::optional<ChatWork> previous)> body);
    QCoro::Task<bool> writeUnsaved();
    QCoro::Task<std::optional<ChatHistoryStore::Failure>> write(SavedChat chat, QString scope);
    QCoro::Task<void> runBind(qint64 revision, QPointer<AssistantSession> session,
                              std::optional<QString> scope, std::optional<ChatWork> previous,
                              std::optional<ChatWork> first);
    QCoro::Task<void> runOpen(qint64 revision, QPointer<AssistantSession> session,
                              std::optional<SavedChat> chat);
    QCoro::Task<void> runRemove(qint64 revision, QPointer<AssistantSession> session, SavedChat chat,
                                QString scope);
    void noteRecovery();
    bool stillCurrent(qint64 revision, const AssistantSession* session) const;

    void setChats(QList<SavedChat> chats);
    void setCurrentID(QString id);
    void setReady(bool ready);
    void setError(std::optional<QString> error);

    QList<SavedChat> m_chats;
    QString m_currentID;
    bool m_ready = false;
    std::optional<QString> m_error;
    std::optional<QString> m_recoveryNotice;
    bool m_recoveryNoted = false;
    std::shared_ptr<ChatHistoryStore> m_store;
    QPointer<AssistantSession> m_session;
    std::optional<QString> m_scope;
    qint64 m_revision = 0;
    std::optional<ChatWork> m_work;
    QList<Unsaved> m_unsaved;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
