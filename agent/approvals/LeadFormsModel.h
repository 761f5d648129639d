#pragma once

#include <QObject>

#include "agent/approvals/AgentInboxRecords.h"
#include "kit/writes/RecordWrites.h"

#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMap>
#include <QPointer>
#include <QSet>

namespace orvane {

class OrvaneClient;

// The text shown to the person for any error: the client's message for a service error,
// otherwise the error's own text.
QString errorMessage(std::exception_ptr error);

// The workspace's lead forms and agent-inbox connections as the service reports them, with
// per form a busy mark, an error and a notice. Read through the person's own client; without
// one (demo mode) nothing is loaded. Main thread only.
class LeadFormsModel : public QObject {
    Q_OBJECT
public:
    // The state of the last load of the form list.
    struct Load {
        enum class Kind { idle, loading, loaded, unavailable, notOwner, failed };
        Kind kind = Kind::idle;
        QString message; // failed

        static Load idle() { return {}; }
        static Load loading() { return {Kind::loading, {}}; }
        static Load loaded() { return {Kind::loaded, {}}; }
        static Load unavailable() { return {Kind::unavailable, {}}; }
        static Load notOwner() { return {Kind::notOwner, {}}; }
        static Load failed(QString message) { return {Kind::failed, std::move(message)}; }
        friend bool operator==(const Load&, const Load&) = default;
    };

    // Who answers a form.
    struct Responder {
        enum class Kind { people, thisComputer, otherAgent };
        Kind kind = Kind::people;
        QString name; // otherAgent
        friend bool operator==(const Responder&, const Responder&) = default;
    };

    explicit LeadFormsModel(QObject* parent = nullptr);

    const Load& load() const { return m_load; }
    const QList<LeadFormSummary>& forms() const { return m_forms; }
    const QList<InboxConnectionSummary>& connections() const { return m_connections; }
    const QSet<QString>& needsRepublish() const { return m_needsRepublish; }
    const QSet<QString>& busy() const { return m_busy; }
    const QMap<QString, QString>& errors() const { return m_errors; }
    const QMap<QString, QString>& notices() const { return m_notices; }
    const std::shared_ptr<OrvaneClient>& source() const { return m_source; }
    // Raised at every bind; work started before a bind drops its answer.
    quint64 sourceVersion() const { return m_sourceVersion; }

    // Binds to a client (none disables the model) and resets everything else.
    void bind(std::shared_ptr<OrvaneClient> client);
    // The write road of the person's workspace, which sends the assignments; without one, the
    // model's own, bound to no workspace.
    void setWrites(RecordWrites* road) { m_writes = road; }

    QCoro::Task<void> reload();
    QCoro::Task<void> reloadConnections();
    QCoro::Task<void> assignResponder(LeadFormSummary form, std::optional<QString> connectionId);

    void beginBusy(const QString& formId);
    void endBusy(const QString& formId);
    void setNotice(const std::optional<QString>& text, const QString& formId);
    // The controller records a failed monitoring step here.
    void setError(const std::optional<QString>& text, const QString& formId);

    Responder responderName(const LeadFormSummary& form, const std::optional<QString>& connectionId) const;
    bool responderLapsed(const LeadFormSummary& form, const std::optional<QString>& connectionId) const;
    bool isSubscribed(const QString& formId, const std::optional<QString>& connectionId) const;

    static Load loadState(std::exception_ptr error);

Q_SIGNALS:
    void changed();

private:
    const InboxConnectionSummary* connection(const QString& id) const;
    void setLoad(Load load);
    void setConnections(QList<InboxConnectionSummary> connections);
    RecordWrites& writes();

    Load m_load;
    QList<LeadFormSummary> m_forms;
    QList<InboxConnectionSummary> m_connections;
    QSet<QString> m_needsRepublish;
    QSet<QString> m_busy;
    QMap<QString, QString> m_errors;
    QMap<QString, QString> m_notices;
    std::shared_ptr<OrvaneClient> m_source;
    quint64 m_sourceVersion = 0;
    QPointer<RecordWrites> m_writes;
    QHash<QString, quint64> m_assignments; // per form, the newest assignment made
    QHash<QString, int> m_assigning;       // per form, the assignments on their way
};

} // namespace orvane
