#pragma once

#include <QPointer>
#include <QWidget>

#include "agent/approvals/LeadFormsModel.h"
#include "api/core/ServerEnvironment.h"

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orvane {

class AgentResponderStore;

// The "Lead forms" section of the local agent page: which of the workspace's lead forms this
// computer's agent monitors, who answers each, and what went wrong. It keeps no state: it
// draws the lead forms model and the agent store, and every action goes to the controller.
class LeadFormsSection : public QWidget {
    Q_OBJECT
public:
    // What the section asks of the local agent controller.
    struct Agent {
        std::function<bool()> isDemo;
        std::function<bool()> aiEnabled;
        std::function<std::optional<ServerEnvironment>()> environment;
        // The text shown in place of the forms while the agent answers another workspace.
        std::function<std::optional<QString>()> otherWorkspaceText;
        std::function<void(const LeadFormSummary&, bool on)> monitor;
        std::function<void(const LeadFormSummary&)> setAsResponder;
        // Opens a page in the browser; none opens it with the desktop's browser.
        std::function<void(const QUrl&)> openUrl;
    };

    static const QString waitingNotice;
    static const QString peopleFirst;
    // What stands in place of the forms before any are read: in demo mode, and otherwise.
    static const QString demoText;
    static const QString idleText;

    LeadFormsSection(LeadFormsModel* forms, AgentResponderStore* store, Agent agent,
                     QWidget* parent = nullptr);

    // The controller rebuilds its store when the person or server changes.
    void setStore(AgentResponderStore* store);
    // Draws again from the models; the section does so itself when either one changes.
    void render();

    std::optional<QString> connectionId() const;
    bool isMonitoring(const LeadFormSummary& form) const;
    void openLeadFormsOnTheWeb();

private:
    QWidget* row(const LeadFormSummary& form);
    QWidget* webButton(const QString& title, QWidget* parent);

    QPointer<LeadFormsModel> m_forms;
    QPointer<AgentResponderStore> m_store;
    QMetaObject::Connection m_storeChanged;
    Agent m_agent;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_refresh = nullptr;
};

} // namespace orvane
