#pragma once

#include <QPointer>
#include <QWidget>

#include "agent/core/AgentClock.h"
#include "agent/store/AgentJournalRecords.h"
#include "api/core/Cancellation.h"
#include "app/agent/LocalAgentState.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QUrl>

class QGroupBox;
class QVBoxLayout;

namespace orvane {

class LocalAgentFollower;

class AgentResponderStore;
class AppModel;
class LocalAgentModel;
class TokenLabel;

// The "Status" and "Activity" sections of the local agent page: what the agent does now, what
// it is bound to, what needs the person, the buttons that pause, resume or repair it, and its
// newest activity. It keeps nothing of its own: it draws the controller, its store and the
// assistant, and every button goes to them. While it is on screen and the agent holds an
// inbox connection it reads the workspace's connections again every 300 seconds.
class LocalAgentStatusCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int activityRows = 12;
    static constexpr std::chrono::seconds connectionsRefresh{300};

    explicit LocalAgentStatusCard(AppModel& app, QWidget* parent = nullptr);
    ~LocalAgentStatusCard() override;

    // The clock the connections refresh sleeps on; the live one unless a test drives it.
    void setClock(AgentClock clock);
    // Opens a page in the browser; the application's opener, else the desktop's, when empty.
    std::function<void(const QUrl&)> openUrl;

    // The header's line under the title.
    QString bindingText() const;
    static QString bindingText(bool isDemo, const QUrl& baseURL, bool connected,
                               const std::optional<QString>& workspaceName, const QString& clientName);
    // The one header button for these facts, or none.
    static std::optional<QString> headerButton(bool aiEnabled, bool hasStore, bool connected,
                                               bool workspaceChange, const LocalAgentState& state);
    static QString eventText(const std::optional<AgentActivityEntry>& entry,
                             const QDateTime& now = QDateTime::currentDateTime());
    // The time of the last inbox check relative to now ("5 minutes ago", "yesterday").
    static QString checkedText(const QDateTime& at, const QDateTime& now = QDateTime::currentDateTime());
    // "Last checked" while no form is monitored.
    static const QString noFormsCheckedText;
    // The newest entry that is a reply or a draft.
    static std::optional<AgentActivityEntry> lastReply(const QList<AgentActivityEntry>& activity);

    // Draws again from the models; the card does so itself whenever one of them changes.
    void render();
    // The connection the running refresh is for; none while none runs.
    const std::optional<QString>& refreshKey() const { return m_refreshKey; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    LocalAgentModel* agent() const;
    void renderStatus();
    void renderActivity();
    QWidget* headerRow(QWidget* parent);
    void addLabelled(const QString& name, const QString& label, const QString& value,
                     std::function<QColor()> color, QWidget* parent);
    void openInquiry(const QString& requestId);
    void open(const QUrl& url);
    // Starts the refresh for the current connection unless one already runs for it.
    void syncRefresh();
    void stopRefresh();
    static QCoro::Task<void> refreshLoop(QPointer<LocalAgentStatusCard> card, AgentClock clock,
                                         CancellationToken token);

    AppModel& m_app;
    LocalAgentFollower* m_follow = nullptr;
    AgentClock m_clock = AgentClock::live();

    QGroupBox* m_statusBox = nullptr;
    QVBoxLayout* m_statusRows = nullptr;
    TokenLabel* m_footer = nullptr;
    QGroupBox* m_activityBox = nullptr;
    QVBoxLayout* m_activityRows = nullptr;

    std::optional<CancellationSource> m_refresh;
    std::optional<QString> m_refreshKey;
};

} // namespace orvane
