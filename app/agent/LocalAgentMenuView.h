#pragma once

#include <QPointer>
#include <QWidget>

#include "agent/store/AgentJournalRecords.h"
#include "app/agent/LocalAgentState.h"

#include <optional>
#include <QUrl>

class QScrollArea;
class QVBoxLayout;

namespace orvane {

class LocalAgentFollower;

class AgentResponderStore;
class AppModel;
class LocalAgentModel;

// The tray icon's panel: the agent's state and binding, the drafts waiting for approval with
// "Approve", "Reject" and "Review…", the five newest activity entries, and the commands to pause
// or resume the agent, sign in, open the main window, open the agent's settings and quit the
// application. It keeps no state: it draws the controller and its models, and each showing asks
// them for a refresh.
class LocalAgentMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 380;
    static constexpr int recentCount = 5;
    static constexpr int draftTextHeight = 110;
    static constexpr int frameWidth = 1;

    explicit LocalAgentMenuView(AppModel& app, QWidget* parent = nullptr);

    // Shows the panel with its corner at `at` (the cursor), moved so that it stays on screen.
    void popUp(const QPoint& at);
    // Where a panel of `size` goes for a click at `at` on a screen of `available`.
    static QPoint placement(const QPoint& at, const QSize& size, const QRect& available);

    // The store's five newest entries, newest first; none without a store.
    static QList<AgentActivityEntry> recentActivity(const AgentResponderStore* store);
    QString subtitle() const;
    static QString subtitle(bool isDemo, const QUrl& baseURL, const std::optional<QString>& workspaceName);
    // The one command for the state, or none.
    static std::optional<QString> stateCommand(const LocalAgentState& state);

    // Draws again from the models; the panel does so itself whenever one of them changes.
    void render();

protected:
    void showEvent(QShowEvent* event) override;

private:
    LocalAgentModel* agent() const;
    QWidget* header(QWidget* parent);
    QWidget* drafts(QWidget* parent);
    QWidget* commands(QWidget* parent);
    int contentHeight() const;
    // The content's height, at most the screen's, kept on screen.
    void fitToScreen();
    // Brings the main window forward and closes the panel.
    void openMainWindow();

    AppModel& m_app;
    LocalAgentFollower* m_follow = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace orvane
