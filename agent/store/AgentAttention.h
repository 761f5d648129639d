#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// Why the local agent needs the person: one case and its values, and one sentence for each.
struct AgentAttention {
    enum class Kind {
        reconsentRequired,
        insufficientScopes,
        notAssignedResponder,
        repeatedFailures,
        modelUnavailable,
        conversationNeedsHuman,
        inboxDisabled,
        workspaceChanged,
        actionsPaused,
        // One of the agent's own files could not be read whole and was moved aside; the agent
        // goes on with what could be read, or, for a playbook that did not read at all, holds
        // every inquiry and change for the person until a playbook is saved.
        fileSetAside,
    };

    static AgentAttention reconsentRequired();
    static AgentAttention insufficientScopes(QList<QString> missingTools);
    static AgentAttention notAssignedResponder(std::optional<QString> profileName, QString message);
    static AgentAttention repeatedFailures(QString message);
    static AgentAttention modelUnavailable(QString reason);
    static AgentAttention conversationNeedsHuman(QString conversationId, QString requestId, QString reason);
    static AgentAttention inboxDisabled();
    static AgentAttention workspaceChanged(QString previous, QString current);
    static AgentAttention actionsPaused(QString detail);
    // `fileName` is the file that could not be read ("journal.json"), `movedTo` the name it was
    // moved to in the same folder (none when it could not be moved). `holdsAgent`: nothing of
    // the file could be used, and the agent acts on nothing of its own until it is saved again.
    static AgentAttention fileSetAside(QString fileName, std::optional<QString> movedTo,
                                       bool holdsAgent = false);

    Kind kind() const { return m_kind; }

    // The case's values; those a case does not have are empty.
    const QList<QString>& missingTools() const { return m_list; }
    const std::optional<QString>& profileName() const { return m_optional; } // notAssignedResponder
    const std::optional<QString>& movedTo() const { return m_optional; }     // fileSetAside
    // The one text of repeatedFailures, notAssignedResponder (message), modelUnavailable
    // (reason), conversationNeedsHuman (reason), actionsPaused (detail), fileSetAside (file name).
    const QString& text() const { return m_text; }
    const QString& conversationId() const { return m_first; } // conversationNeedsHuman
    const QString& requestId() const { return m_second; }     // conversationNeedsHuman
    const QString& previous() const { return m_first; }       // workspaceChanged
    const QString& current() const { return m_second; }       // workspaceChanged
    bool holdsAgent() const { return m_holdsAgent; }          // fileSetAside

    // The sentence shown to the person. While the agent is paused nothing is answered, so what
    // it says goes on says so only once the agent resumes.
    QString message(bool answering = true) const;
    // The case and its values, for the log.
    QString debugDescription() const;

    friend bool operator==(const AgentAttention&, const AgentAttention&) = default;
    friend size_t qHash(const AgentAttention& attention, size_t seed);

private:
    explicit AgentAttention(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    QList<QString> m_list;
    std::optional<QString> m_optional;
    QString m_text;
    QString m_first;
    QString m_second;
    bool m_holdsAgent = false;
};

} // namespace orvane
