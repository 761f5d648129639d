/*
 * Keeps one review sheet in step with the approvals model's target. watchAgent() binds to the
 * current agent's model, and sync() runs on each change of it, leaving a visible sheet for the
 * same target alone and otherwise putting up a new one. A cleared target is not handled here: the
 * sheet closes itself.
 */
#include "app/agent/LocalAgentReviewPresenter.h"

#include "agent/approvals/AgentApprovalsModel.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentReviewSheet.h"
#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/SheetOverlay.h"

#include <QApplication>

namespace orvane {

LocalAgentReviewPresenter::LocalAgentReviewPresenter(AppModel& app, QWidget* window)
    : QObject(window)
    , m_app(app)
    , m_window(window) {
    connect(&m_app, &AppModel::localAgentChanged, this, &LocalAgentReviewPresenter::watchAgent);
    watchAgent();
}

LocalAgentReviewSheet* LocalAgentReviewPresenter::sheet() const {
    return m_sheet;
}

void LocalAgentReviewPresenter::watchAgent() {
    // The old connection is cut first; binding the same model again would otherwise run sync()
    // twice for each change.
    disconnect(m_approvalsChanged);
    LocalAgentModel* agent = m_app.localAgent();
    m_approvals = agent ? agent->approvals() : nullptr;
    if (m_approvals)
        m_approvalsChanged =
            connect(m_approvals, &AgentApprovalsModel::changed, this, &LocalAgentReviewPresenter::sync);
    sync();
}

void LocalAgentReviewPresenter::sync() {
    if (!m_approvals || !m_approvals->sheet() || !m_window)
        return;
    const AgentApprovalsModel::Sheet target = *m_approvals->sheet();
    if (m_sheet && m_sheet->isVisible() && m_sheet->sheet() == target)
        return;
    if (m_sheet) {
        // The target moved to another conversation: that sheet goes, without clearing it.
        m_sheet->hide();
        // WA_DeleteOnClose acts on closing, not on hiding, so the deletion is asked for here.
        m_sheet->deleteLater();
    }
    auto* sheet = new LocalAgentReviewSheet(m_approvals, target, m_window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<LocalAgentModel> agent(m_app.localAgent());
    sheet->isDemo = [agent] { return agent && agent->isDemo(); };
    sheet->environment = [agent]() -> std::optional<ServerEnvironment> {
        if (!agent)
            return std::nullopt;
        return agent->environment();
    };
    QPointer<AppModel> app(&m_app);
    sheet->openUrl = [app](const QUrl& url) {
        if (app && app->openExternalURL)
            app->openExternalURL(url);
        else
            ExternalLink::open(url, QApplication::activeWindow());
    };
    // Stored before the sheet is presented, because showing it starts a load whose changes may
    // call sync() again.
    m_sheet = sheet;
    SheetOverlay::present(sheet, m_window);
}

} // namespace orvane
