#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "agent/reply/ReplyComposer.h"
#include "agent/responder/AgentResponderDiagnostics.h"
#include "api/core/Cancellation.h"
#include "design/views/TokenLabel.h"

#include <optional>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace orvane {

class AppModel;
class LocalAgentModel;

// The "Test reply" section of the local agent page: the saved playbook tried on two built-in
// sample inquiries, a flooring estimate from the rules and a text reply from the model chosen
// in Settings › AI. It shows what the agent would answer; nothing is sent or recorded.
class LocalAgentTestReplySection : public QWidget {
    Q_OBJECT
public:
    explicit LocalAgentTestReplySection(AppModel& app, QWidget* parent = nullptr);
    ~LocalAgentTestReplySection() override;

    static const QString footerText;
    static const QString flooringOffText;

    // The rule's code with every "_" written as a space, and " (downgraded)" when it was.
    static QString ruleText(const FlooringDecision& decision);
    // "The validator refused: " and each violation as "rule: detail", joined by "; ".
    static QString refusalText(const QList<FlooringResultValidator::Violation>& violations);

    const std::optional<FlooringRulesReport>& estimate() const { return m_estimate; }
    const std::optional<ReplyComposer::GenericOutcome>& generic() const { return m_generic; }
    bool composing() const { return m_composing; }

    // The rules' answer to the sample flooring inquiry, at once; nothing without an agent store.
    void composeEstimate();
    // Starts the model's reply to the sample conversation; nothing without an agent store or
    // while one is being composed.
    void composeTextReply();
    // Shows a report in place of the current one.
    void setEstimate(std::optional<FlooringRulesReport> report);

    QPushButton* estimateButton() const { return m_estimateButton; }
    QPushButton* textButton() const { return m_textButton; }
    QWidget* spinner() const { return m_spinner; }
    QLabel* flooringOffLabel() const { return m_flooringOff; }
    QLabel* ruleLabel() const { return m_rule; }
    QLabel* summaryLabel() const { return m_summary; }
    QLabel* refusalLabel() const { return m_refusal; }
    QToolButton* structuredToggle() const { return m_structuredToggle; }
    QScrollArea* structuredArea() const { return m_structuredArea; }
    QLabel* structuredLabel() const { return m_structured; }
    QLabel* outcomeLabel() const { return m_outcome; }
    QLabel* footer() const { return m_footer; }

private:
    void watchAgent();
    void render();
    void finishCompose(ReplyComposer::GenericOutcome outcome);
    friend struct TestReplyCompose;

    AppModel& m_app;
    QPointer<LocalAgentModel> m_agent;
    QMetaObject::Connection m_agentChanged;
    std::optional<FlooringRulesReport> m_estimate;
    std::optional<ReplyComposer::GenericOutcome> m_generic;
    bool m_composing = false;
    // Cancelled when the section goes, so the model call ends with it.
    CancellationSource m_gone;

    QPushButton* m_estimateButton = nullptr;
    QPushButton* m_textButton = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_estimateRows = nullptr;
    QLabel* m_flooringOff = nullptr;
    QWidget* m_ruleRow = nullptr;
    QLabel* m_rule = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_refusal = nullptr;
    QToolButton* m_structuredToggle = nullptr;
    QScrollArea* m_structuredArea = nullptr;
    QLabel* m_structured = nullptr;
    TokenLabel* m_outcome = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace orvane
