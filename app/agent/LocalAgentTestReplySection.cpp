/*
 * Tries the saved playbook on two sample inquiries and shows both results in one group box. The
 * estimate path is synchronous: composeEstimate() builds a report and hands it to setEstimate().
 * The text path starts a coroutine in composeTextReply(), whose outcome comes back through
 * finishCompose(). Both paths store their state first and then call render(), which redraws the
 * widgets from m_estimate, m_generic, m_composing and the current agent. watchAgent() ties the
 * section to the application's present agent model and redraws whenever that model changes.
 */
#include "app/agent/LocalAgentTestReplySection.h"

#include "agent/flooring/WireEnum.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/service/AgentResponderStore.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "app/agent/LocalAgentModel.h"
#include "app/shell/AppModel.h"
#include "design/page/Spinner.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
using Outcome = ReplyComposer::GenericOutcome;

// The area, material and postcode are typed into this sentence and not read from
// SampleInquiries::estimateLVP(), so a change to that sample needs this text checked too.
const QString LocalAgentTestReplySection::footerText =
    u"The sample estimate is for 450 sq ft of luxury vinyl plank over carpet in 80211; the sample text "
    u"reply answers a kitchen-remodel enquiry with the model in Settings › AI. Both use the saved "
    u"playbook, and nothing is sent."_s;
// Shown by render() when a report exists but carries no decision.
const QString LocalAgentTestReplySection::flooringOffText =
    u"Flooring answers are off in the playbook, so this inquiry would be left for you."_s;

namespace {

// Plain text is forced because a QLabel otherwise detects rich text by itself: a model reply or
// JSON holding tags would be formatted instead of shown as written.
TokenLabel* sectionLabel(const QFont& font, std::function<QColor()> color, QWidget* parent) {
    auto* label = new TokenLabel(QString(), font, std::move(color), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void makeSelectable(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

} // namespace

// The text compose, on its own so that the window keeps running while the model works.
struct TestReplyCompose {
    // Every argument is taken by value, so the coroutine frame holds the provider, playbook and
    // token itself. The section comes as a QPointer because it may be destroyed before the model
    // answers.
    static QCoro::Task<void> run(QPointer<LocalAgentTestReplySection> section,
                                 std::shared_ptr<LanguageModelProvider> provider, ResponderPlaybook playbook,
                                 CancellationToken gone) {
        const ReplyComposer composer(std::move(provider), std::move(playbook), ReplyComposer::defaultTimeout);
        Outcome outcome = co_await composer.composeGeneric(SampleInquiries::genericConversation(), gone);
        // If the section went away during the await, the pointer is null here and the outcome is
        // dropped.
        if (section)
            section->finishCompose(std::move(outcome));
    }
};

LocalAgentTestReplySection::LocalAgentTestReplySection(AppModel& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    setObjectName(u"LocalAgentTestReplySection"_s);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(OrvaneSpacing::sm);

    auto* box = new QGroupBox(u"Test reply"_s, this);
    auto* rows = new QVBoxLayout(box);
    rows->setSpacing(OrvaneSpacing::md);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(OrvaneSpacing::md);
    m_estimateButton = new QPushButton(u"Compose a sample estimate"_s, box);
    m_estimateButton->setObjectName(u"composeEstimate"_s);
    m_textButton = new QPushButton(u"Compose a sample text reply"_s, box);
    m_textButton->setObjectName(u"composeTextReply"_s);
    m_spinner = makeSpinner(box);
    m_spinner->setObjectName(u"composing"_s);
    buttons->addWidget(m_estimateButton, 0, Qt::AlignVCenter);
    buttons->addWidget(m_textButton, 0, Qt::AlignVCenter);
    buttons->addWidget(m_spinner, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    rows->addLayout(buttons);

    m_estimateRows = new QWidget(box);
    auto* estimate = new QVBoxLayout(m_estimateRows);
    estimate->setContentsMargins(0, 0, 0, 0);
    estimate->setSpacing(OrvaneSpacing::sm);
    m_flooringOff = sectionLabel(OrvaneFont::callout(), OrvaneColor::warn, m_estimateRows);
    m_flooringOff->setObjectName(u"flooringOff"_s);
    m_flooringOff->setText(flooringOffText);
    estimate->addWidget(m_flooringOff);

    m_ruleRow = new QWidget(m_estimateRows);
    auto* ruleLine = new QHBoxLayout(m_ruleRow);
    ruleLine->setContentsMargins(0, 0, 0, 0);
    ruleLine->setSpacing(OrvaneSpacing::md);
    auto* ruleName = sectionLabel(OrvaneFont::body(), OrvaneColor::textPrimary, m_ruleRow);
    ruleName->setText(u"Rule"_s);
    // The fixed name stays on one line; only the rule text beside it may wrap.
    ruleName->setWordWrap(false);
    ruleLine->addWidget(ruleName);
    ruleLine->addStretch(1);
    m_rule = sectionLabel(OrvaneFont::body(), OrvaneColor::textSecondary, m_ruleRow);
    m_rule->setObjectName(u"rule"_s);
    m_rule->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ruleLine->addWidget(m_rule, 1);
    estimate->addWidget(m_ruleRow);

    m_summary = sectionLabel(OrvaneFont::callout(), OrvaneColor::textBody, m_estimateRows);
    m_summary->setObjectName(u"summary"_s);
    makeSelectable(m_summary);
    estimate->addWidget(m_summary);
    m_refusal = sectionLabel(OrvaneFont::subheadline(), OrvaneColor::bad, m_estimateRows);
    m_refusal->setObjectName(u"refusal"_s);
    estimate->addWidget(m_refusal);

    m_structuredToggle = new QToolButton(m_estimateRows);
    m_structuredToggle->setObjectName(u"structuredToggle"_s);
    m_structuredToggle->setText(u"Structured reply as sent"_s);
    m_structuredToggle->setCheckable(true);
    m_structuredToggle->setAutoRaise(true);
    m_structuredToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_structuredToggle->setArrowType(Qt::RightArrow);
    estimate->addWidget(m_structuredToggle, 0, Qt::AlignLeft);
    m_structuredArea = new QScrollArea(m_estimateRows);
    m_structuredArea->setObjectName(u"structuredArea"_s);
    // The label follows the area's width, so long lines wrap instead of scrolling sideways. Height
    // grows to 220 pixels at most, and a taller reply scrolls.
    m_structuredArea->setWidgetResizable(true);
    m_structuredArea->setMaximumHeight(220);
    // A scroll bar only once the reply is taller than the box, as elsewhere in the app.
    m_structuredArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_structuredArea->setFrameShape(QFrame::NoFrame);
    m_structured = sectionLabel(OrvaneFont::monospaced(OrvaneFont::Style::subheadline), OrvaneColor::textBody,
                                m_structuredArea);
    m_structured->setObjectName(u"structuredJSON"_s);
    m_structured->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeSelectable(m_structured);
    m_structuredArea->setWidget(m_structured);
    // Starts hidden to match the unchecked toggle and its right-pointing arrow; the handler below
    // keeps arrow and area in step from then on.
    m_structuredArea->hide();
    estimate->addWidget(m_structuredArea);
    connect(m_structuredToggle, &QToolButton::toggled, this, [this](bool open) {
        m_structuredToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_structuredArea->setVisible(open);
    });
    rows->addWidget(m_estimateRows);

    // Held as a TokenLabel, unlike the labels kept as QLabel, because render() swaps its colour
    // source according to the kind of outcome.
    m_outcome = sectionLabel(OrvaneFont::callout(), OrvaneColor::textBody, box);
    m_outcome->setObjectName(u"outcome"_s);
    makeSelectable(m_outcome);
    rows->addWidget(m_outcome);
    root->addWidget(box);

    m_footer = sectionLabel(OrvaneFont::subheadline(), OrvaneColor::textSecondary, this);
    m_footer->setObjectName(u"footer"_s);
    m_footer->setText(footerText);
    root->addWidget(m_footer);

    connect(m_estimateButton, &QPushButton::clicked, this, &LocalAgentTestReplySection::composeEstimate);
    connect(m_textButton, &QPushButton::clicked, this, &LocalAgentTestReplySection::composeTextReply);
    connect(&m_app, &AppModel::localAgentChanged, this, &LocalAgentTestReplySection::watchAgent);
    // Picks up an agent that already exists and does the first render(). It runs last because
    // render() touches the widgets built above.
    watchAgent();
}

LocalAgentTestReplySection::~LocalAgentTestReplySection() {
    // Signals the token that composeTextReply() handed to the coroutine, so a running compose can
    // stop early.
    m_gone.cancel();
}

// A wire text of "left_for_owner", for example, reads "left for owner", or "left for owner
// (downgraded)" when the decision was downgraded.
QString LocalAgentTestReplySection::ruleText(const FlooringDecision& decision) {
    QString text = wireText(decision.rule).replace(u'_', u' ');
    if (decision.downgraded)
        text += u" (downgraded)"_s;
    return text;
}

// Two violations, "price" with detail "too low" and "area" with detail "missing", give "The
// validator refused: price: too low; area: missing". An empty list leaves just the opening words,
// but render() hides the label in that case.
QString LocalAgentTestReplySection::refusalText(const QList<FlooringResultValidator::Violation>& violations) {
    QStringList parts;
    parts.reserve(violations.size());
    for (const FlooringResultValidator::Violation& violation : violations)
        parts.append(violation.rule() + u": "_s + violation.detail());
    return u"The validator refused: "_s + parts.join(u"; "_s);
}

// Moves the changed() connection from the former agent to the current one. On the first call
// m_agentChanged is a default connection, and disconnecting that does nothing. Without the
// disconnect, a replaced agent that still exists would go on triggering redraws, and a repeated
// call for the same agent would connect twice. With no agent, render() still runs and disables the
// text button.
void LocalAgentTestReplySection::watchAgent() {
    disconnect(m_agentChanged);
    m_agent = m_app.localAgent();
    if (m_agent)
        m_agentChanged =
            connect(m_agent, &LocalAgentModel::changed, this, &LocalAgentTestReplySection::render);
    render();
}

void LocalAgentTestReplySection::composeEstimate() {
    if (!m_agent || !m_agent->store())
        return;
    // The saved playbook, not what an editor holds unsaved.
    const ResponderPlaybook playbook = m_agent->store()->playbook();
    // Computed at once on this thread, so no busy state is needed, and the button can be pressed
    // again to replace the report.
    setEstimate(AgentResponderDiagnostics::flooringRulesReport(playbook, SampleInquiries::estimateLVP(),
                                                               QDateTime::currentDateTimeUtc(), true));
}

// The checks are repeated here although render() disables the button, because the method is public
// and the button's state covers neither the store nor the services.
void LocalAgentTestReplySection::composeTextReply() {
    if (m_composing || !m_agent || !m_agent->aiEnabled() || !m_agent->store() || !m_app.services())
        return;
    // A copy, so a playbook saved while the model works does not alter the compose in progress.
    ResponderPlaybook playbook = m_agent->store()->playbook();
    // Must be set before the coroutine starts. A QCoro task runs immediately up to its first real
    // suspension, so it could reach finishCompose() within the call below; setting the flag
    // afterwards would then leave the section busy for good.
    m_composing = true;
    render();
    auto provider = AssistantProviderFactory::makeProvider(*m_app.services()->settings());
    auto task =
        TestReplyCompose::run(QPointer(this), std::move(provider), std::move(playbook), m_gone.token());
    // The handle can be dropped: the coroutine keeps running without it and reports back through
    // finishCompose().
    Q_UNUSED(task);
}

// An empty report hides all the estimate rows.
void LocalAgentTestReplySection::setEstimate(std::optional<FlooringRulesReport> report) {
    m_estimate = std::move(report);
    render();
}

// Clears the busy flag before drawing, so the same render() hides the spinner, enables the button
// again and shows the outcome. Until this point the previous outcome, if there is one, stays on
// screen.
void LocalAgentTestReplySection::finishCompose(Outcome outcome) {
    m_generic = std::move(outcome);
    m_composing = false;
    render();
}

// Derives visibility and text entirely from the stored state, so it may be called at any time and
// in any order with the two compose paths. The estimate and the text outcome are independent, and
// drawing one leaves the other standing.
void LocalAgentTestReplySection::render() {
    const bool aiEnabled = m_agent && m_agent->aiEnabled();
    m_textButton->setEnabled(aiEnabled && !m_composing);
    m_spinner->setVisible(m_composing);

    m_estimateRows->setVisible(m_estimate.has_value());
    if (m_estimate) {
        const std::optional<FlooringDecision>& decision = m_estimate->decision;
        // A report without a decision shows only the flooring-off sentence; the rule, summary,
        // refusal and structured reply all need a decision.
        m_flooringOff->setVisible(!decision);
        m_ruleRow->setVisible(decision.has_value());
        m_summary->setVisible(decision.has_value());
        m_refusal->setVisible(decision && !m_estimate->violations.isEmpty());
        const bool structured = decision && m_estimate->structuredJSON;
        m_structuredToggle->setVisible(structured);
        // The toggle's own state is consulted so that a redraw, such as one caused by an agent
        // change, neither opens nor closes the reply the person left as it was.
        m_structuredArea->setVisible(structured && m_structuredToggle->isChecked());
        if (decision) {
            m_rule->setText(ruleText(*decision));
            m_summary->setText(decision->message());
            m_refusal->setText(refusalText(m_estimate->violations));
            m_structured->setText(m_estimate->structuredJSON.value_or(QString()));
        }
    }

    m_outcome->setVisible(m_generic.has_value());
    if (m_generic) {
        // The label is reused between composes, so each case sets the colour as well as the text;
        // otherwise a reply following a warning would keep the warning colour.
        switch (m_generic->kind) {
        case Outcome::Kind::reply:
            m_outcome->setText(m_generic->text);
            m_outcome->setColorSource(OrvaneColor::textBody);
            break;
        case Outcome::Kind::needsHuman:
            m_outcome->setText(u"The agent would leave this inquiry for you: "_s + m_generic->text);
            m_outcome->setColorSource(OrvaneColor::warn);
            break;
        case Outcome::Kind::modelUnavailable:
            m_outcome->setText(m_generic->text);
            m_outcome->setColorSource(OrvaneColor::warn);
            break;
        }
    }
}

} // namespace orvane
