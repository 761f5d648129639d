#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/stores/InboxStore.h"

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace orvane {

class AppModel;
class LoadStateView;
class PullDownButton;
class WorkspaceStores;

// One captured issue and the decisions on it: move it to the team's to-do or backlog status,
// cancel it, or assign it. After a decision it steps on to the neighbouring capture, so the
// whole inbox can be worked from the keyboard.
class TriagePane : public QWidget {
    Q_OBJECT
public:
    // What the pane shows under its load state.
    enum class Shown { capture, loading, decided };

    TriagePane(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores, QString issueId,
               QWidget* parent = nullptr);

    const QString& issueId() const { return m_issueId; }

    // The tone of the status pill for the type of the capture's status.
    static OrvaneTone statusTone(const std::optional<WorkflowStatusType>& type);
    // The capture after `issueId` in `order`, or the one before it when it is the last;
    // none when it is alone or not listed.
    static std::optional<QString> neighbourIn(const QStringList& order, const QString& issueId);

    std::optional<IssueListItem> capture() const;
    WorkspaceLookup::TriageTargets targets() const;
    // The captures in the inbox list's order: team group by team group.
    QStringList keyboardOrder() const;
    std::optional<QString> neighbour() const;

    // Starts a decision and returns at once; does nothing when the team lacks its status.
    void decide(TriageTarget target);
    // Starts an assignment (none unassigns); a failure goes to the application's error toast.
    void assign(const std::optional<QString>& userId);

    Shown shown() const { return m_shown; }
    // The load state view's choice: loading, error or the content above.
    bool showsLoadError() const;
    // The parts of the pane proper, for tests; null while the capture is not shown.
    QString statusText() const { return m_statusText; }
    OrvaneTone statusPillTone() const { return m_statusTone; }
    QStringList propertyValues() const { return m_propertyValues; }
    QPushButton* todoButton() const { return m_todoButton; }
    QPushButton* backlogButton() const { return m_backlogButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    PullDownButton* assignButton() const { return m_assignButton; }
    QToolButton* closeButton() const { return m_closeButton; }
    QPushButton* openIssueButton() const { return m_openIssueButton; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QWidget* contextView() const { return m_contextView; }

private:
    struct Snapshot {
        Shown shown = Shown::loading;
        std::optional<IssueListItem> capture;
        WorkspaceLookup::TriageTargets targets;
        std::optional<WorkflowStatus> status;
        std::optional<QString> decisionError;
        QList<User> users;
        QString teamName;
        QString creatorName;
        QString assigneeName;
        QString age;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    InboxStore* inbox() const;
    const WorkspaceLookup& lookup() const;
    Snapshot snapshot() const;
    void update();
    void rebuild(const Snapshot& snapshot);
    QWidget* buildCapture(const Snapshot& snapshot);
    QWidget* buildActionBar(const Snapshot& snapshot);
    void clearParts();
    void onPageKey();
    void step(int delta);
    void loadIfEmpty();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QString m_issueId;

    LoadStateView* m_loadView = nullptr;
    QWidget* m_holder = nullptr;
    QWidget* m_current = nullptr;
    std::optional<Snapshot> m_last;
    Shown m_shown = Shown::loading;

    QString m_statusText;
    OrvaneTone m_statusTone = OrvaneTone::info;
    QStringList m_propertyValues;
    QPushButton* m_todoButton = nullptr;
    QPushButton* m_backlogButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    PullDownButton* m_assignButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    QPushButton* m_openIssueButton = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_contextView = nullptr;
};

} // namespace orvane
