#pragma once

#include <QDialog>
#include <QPointer>

#include "agent/approvals/AgentApprovalsModel.h"
#include "api/core/ServerEnvironment.h"

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace orvane {

class AgentDraftText;

// The sheet in which the person reads a draft the local agent left and approves it, rejects
// it or continues on the web. What it shows follows the approvals model's sheet phase, and
// only while the model's target is still this sheet's conversation.
class LocalAgentReviewSheet : public QDialog {
    Q_OBJECT
public:
    using Sheet = AgentApprovalsModel::Sheet;

    LocalAgentReviewSheet(AgentApprovalsModel* approvals, Sheet sheet, QWidget* parent = nullptr);

    // The controller's view of the application; read at the moment of use.
    std::function<bool()> isDemo;
    std::function<std::optional<ServerEnvironment>()> environment;
    // Opens a page in the browser; tests replace it.
    std::function<void(const QUrl&)> openUrl;

    const Sheet& sheet() const { return m_sheet; }
    // The phase on screen: the model's, or loading while the model shows another conversation.
    AgentApprovalsModel::Phase shownPhase() const;
    // The inquiry the web button opens, none when there is no button.
    std::optional<QString> webTarget() const;
    AgentDraftText* draftText() const { return m_draftText; }

    void approve();
    void rejectDraft();
    void openOnTheWeb();

    void reject() override;

Q_SIGNALS:
    // A load of the sheet's conversation started (the sourceVersion it was keyed by).
    void loadStarted(quint64 sourceVersion);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void modelChanged();
    void startLoadIfNeeded();
    void render();
    void dismiss();
    QWidget* buttonRow(QList<QPushButton*> trailing, bool withProgress);
    QPushButton* button(const QString& title, void (LocalAgentReviewSheet::*action)());

    QPointer<AgentApprovalsModel> m_approvals;
    Sheet m_sheet;
    std::optional<QString> m_loadKey;
    std::optional<std::pair<AgentApprovalsModel::Phase, bool>> m_rendered;
    bool m_dismissed = false;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    AgentDraftText* m_draftText = nullptr;
};

} // namespace orvane
