#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace orvane {

class AgentApprovalsModel;
class AppModel;
class LocalAgentReviewSheet;

// Shows the draft review sheet over the main window whenever the local agent's approvals model
// holds a target (set by the tray panel, the status card or a tapped notification), and a new
// one when the target moves to another conversation.
class LocalAgentReviewPresenter : public QObject {
    Q_OBJECT
public:
    LocalAgentReviewPresenter(AppModel& app, QWidget* window);

    LocalAgentReviewSheet* sheet() const;

private:
    void watchAgent();
    void sync();

    AppModel& m_app;
    QPointer<QWidget> m_window;
    QPointer<AgentApprovalsModel> m_approvals;
    QMetaObject::Connection m_approvalsChanged;
    QPointer<LocalAgentReviewSheet> m_sheet;
};

} // namespace orvane
