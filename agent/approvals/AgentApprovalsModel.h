#pragma once

#include <QObject>

#include "agent/approvals/AgentApprovals.h"
#include "agent/store/AgentJournalRecords.h"
#include "kit/writes/RecordWrites.h"

#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <QMap>
#include <QPointer>

namespace orvane {

class OrvaneClient;

// The drafts of the local agent that wait for the person's approval: the short list the
// menu shows, the review sheet's state, notices, and the decisions in flight. Reads and
// decisions go through the person's own client; without one (demo mode) nothing is loaded.
// Main thread only.
class AgentApprovalsModel : public QObject {
    Q_OBJECT
public:
    using Failure = AgentApprovals::Failure;

    // The conversation the review sheet shows.
    struct Sheet {
        QString conversationId;
        std::optional<QString> requestId;
        friend bool operator==(const Sheet&, const Sheet&) = default;
    };

    // What the review sheet shows.
    struct Phase {
        enum class Kind { loading, ready, done, failed, nothing };
        Kind kind = Kind::loading;
        std::optional<AgentDraftReview> review; // ready
        std::optional<QString> notice;          // ready
        QString text;                           // done, nothing
        std::optional<Failure> failure;         // failed

        static Phase loading() { return {}; }
        static Phase ready(AgentDraftReview review, std::optional<QString> notice = std::nullopt) {
            return {Kind::ready, std::move(review), std::move(notice), {}, std::nullopt};
        }
        static Phase done(QString text) {
            return {Kind::done, std::nullopt, std::nullopt, std::move(text), {}};
        }
        static Phase failed(Failure failure) {
            return {Kind::failed, std::nullopt, std::nullopt, {}, std::move(failure)};
        }
        static Phase nothing(QString text) {
            return {Kind::nothing, std::nullopt, std::nullopt, std::move(text), {}};
        }
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // What this computer's journal holds of a conversation, read where the journal is kept (the
    // main thread): the agent's answers there, by which its drafts are known with or without the
    // client message id.
    using JournalRecord = std::function<std::optional<ConversationRecord>(const QString& conversationId)>;
    using WorkspaceMismatch = std::function<bool()>;
    using GrantWorkspaceName = std::function<std::optional<QString>()>;

    static const QString changedDraftNotice;
    static const QString approvedText;
    static const QString rejectedText;

    explicit AgentApprovalsModel(QObject* parent = nullptr);

    const std::optional<Sheet>& sheet() const { return m_sheet; }
    // A new conversation (or none) puts the phase back to loading.
    void setSheet(std::optional<Sheet> sheet);
    const Phase& sheetPhase() const { return m_sheetPhase; }
    const QList<AgentDraftReview>& pending() const { return m_pending; }
    const QMap<QString, QString>& rowNotices() const { return m_rowNotices; }
    const std::optional<QString>& menuNotice() const { return m_menuNotice; }
    const QSet<QString>& busy() const { return m_busy; }
    quint64 sourceVersion() const { return m_sourceVersion; }
    const std::shared_ptr<OrvaneClient>& source() const { return m_source; }

    void setJournalRecord(JournalRecord lookup) { m_journalRecord = std::move(lookup); }
    void setWorkspaceMismatch(WorkspaceMismatch check) { m_workspaceMismatch = std::move(check); }
    void setGrantWorkspaceName(GrantWorkspaceName name) { m_grantWorkspaceName = std::move(name); }
    // The write road of the person's workspace, which sends the decisions; without one, the
    // model's own, bound to no workspace.
    void setWrites(RecordWrites* road) { m_writes = road; }

    // Binds to a client (none disables the model): raises sourceVersion and clears pending,
    // row notices, the menu notice and busy. Work started before drops its results.
    void setSource(std::shared_ptr<OrvaneClient> client);

    QCoro::Task<void> loadSheet(QString conversationId);
    QCoro::Task<void> refreshPending(QList<QString> conversationIds);
    QCoro::Task<void> approve(AgentDraftReview review);
    QCoro::Task<void> reject(AgentDraftReview review);

Q_SIGNALS:
    void changed();

private:
    struct Read {
        std::optional<AgentDraftConversation> conversation;
        std::optional<Failure> failure;
    };
    static QCoro::Task<Read> read(std::shared_ptr<OrvaneClient> client, QString conversationId);
    // What a decision did in its turn on the conversation's line.
    struct Decided {
        std::optional<AgentApprovals::Check> check;     // an approval's check of the conversation
        std::optional<Failure> readFailure;             // that check could not read it: nothing sent
        std::optional<AgentDraftConversation> readBack; // after a lost answer
        bool landed = false;                            // the decision went out and the service took it
    };
    // The decision on the draft through the write road: an approval reads the conversation in its
    // turn, and goes only when the draft is still the one shown.
    QCoro::Task<void> decide(AgentDraftReview review, bool approving);
    RecordWrites& writes();
    std::optional<AgentDraftReview> reviewOf(const AgentDraftConversation& conversation) const;

    std::optional<Failure> mismatch() const;
    bool sheetShows(const QString& conversationId) const;
    void setSheetPhase(Phase phase);
    // Marks the conversation busy; false when the decision stops here: no source, one in
    // flight already, or another workspace (recorded as the failure).
    bool startDecision(const AgentDraftReview& review);
    void finishDecision(const QString& conversationId);
    void recordFailure(const AgentDraftReview& review, const Failure& failure);
    void recordDecision(const AgentDraftReview& review, bool approved);
    void replaceChanged(const AgentDraftReview& old, const AgentDraftReview& fresh, const QString& notice);
    void settle(const AgentDraftReview& review, const QString& text);
    void removeFromPending(const QString& identity);

    std::optional<Sheet> m_sheet;
    Phase m_sheetPhase;
    QList<AgentDraftReview> m_pending;
    QMap<QString, QString> m_rowNotices;
    std::optional<QString> m_menuNotice;
    QSet<QString> m_busy;
    quint64 m_sourceVersion = 0;
    std::shared_ptr<OrvaneClient> m_source;
    JournalRecord m_journalRecord;
    WorkspaceMismatch m_workspaceMismatch;
    GrantWorkspaceName m_grantWorkspaceName;
    QPointer<RecordWrites> m_writes;
};

} // namespace orvane
