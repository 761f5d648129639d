/*
 * Shows one conversation's draft and passes the person's decision to the approvals model. Showing
 * the sheet starts a load; the model's changes then come through modelChanged(), which loads again
 * if the source is new and lets render() rebuild the content from shownPhase(). The buttons call
 * back into the model or end in reject(), which clears the model's target. m_dismissed keeps those
 * two ways of closing, by the model and by the person, from setting each other off.
 */
#include "app/agent/LocalAgentReviewSheet.h"

#include "api/core/Endpoint.h"
#include "api/core/WebAddresses.h"
#include "app/agent/AgentDraftText.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/Spinner.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WebHandoff.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
using Phase = AgentApprovalsModel::Phase;

namespace {

TokenLabel* sheetLabel(const QString& text, const QFont& font, std::function<QColor()> color,
                       QWidget* parent) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    // Failure messages and notices come from the model, so any markup in them is shown as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

LocalAgentReviewSheet::LocalAgentReviewSheet(AgentApprovalsModel* approvals, Sheet sheet, QWidget* parent)
    : QDialog(parent)
    , m_approvals(approvals)
    , m_sheet(std::move(sheet)) {
    setWindowTitle(u"Review the agent’s reply"_s);
    setModal(true);
    // The sheet's own size is its smallest; a larger window gives the reply the room.
    setMinimumSize(560, 520);
    resize(560, 520);
    fillWithToken(this, OrvaneColor::windowBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(
        sheetLabel(u"Review the agent’s reply"_s, OrvaneFont::headline(), OrvaneColor::textPrimary, this));
    // Only this part is rebuilt by render(); the title above it stays.
    m_content = new QWidget(this);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(12);
    column->addWidget(m_content, 1);

    if (m_approvals)
        connect(m_approvals, &AgentApprovalsModel::changed, this, &LocalAgentReviewSheet::modelChanged);
    render();
}

// approve() and rejectDraft() read the phase through here as well, so a click cannot act on the
// review of another conversation.
Phase LocalAgentReviewSheet::shownPhase() const {
    // The model's phase belongs to the conversation it targets; another one's is never shown.
    if (!m_approvals || !m_approvals->sheet() ||
        m_approvals->sheet()->conversationId != m_sheet.conversationId)
        return Phase::loading();
    return m_approvals->sheetPhase();
}

// The request the sheet was opened with wins over the one in the loaded review. A sheet opened
// without one has no web button while loading, and gets it once a ready review brings an id such
// as "r7". An unset isDemo counts as not being the demo.
std::optional<QString> LocalAgentReviewSheet::webTarget() const {
    if (isDemo && isDemo())
        return std::nullopt;
    if (m_sheet.requestId)
        return m_sheet.requestId;
    const Phase phase = shownPhase();
    if (phase.kind == Phase::Kind::ready && phase.review && !phase.review->requestId.isEmpty())
        return phase.review->requestId;
    return std::nullopt;
}

void LocalAgentReviewSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    startLoadIfNeeded();
}

void LocalAgentReviewSheet::modelChanged() {
    if (!m_approvals)
        return;
    // The model dropped the target (or moved to none): the sheet goes with it.
    if (!m_approvals->sheet() && isVisible() && !m_dismissed) {
        m_dismissed = true;
        // The base version is called directly: the override exists to clear the model's target,
        // which is already gone.
        QDialog::reject();
        return;
    }
    // Loading comes before rendering, so that a phase changed by loadSheet() is the one drawn.
    if (isVisible())
        startLoadIfNeeded();
    render();
}

void LocalAgentReviewSheet::startLoadIfNeeded() {
    if (!m_approvals)
        return;
    // Keyed by conversation and source: a new source of drafts reads the open sheet again.
    const quint64 version = m_approvals->sourceVersion();
    // Conversation "c1" at version 3 gives "c1|3": further changes at version 3 load nothing, and
    // version 4 loads again.
    const QString key = m_sheet.conversationId + u"|"_s + QString::number(version);
    if (m_loadKey == key)
        return;
    // Kept before loadSheet() is called, because a change announced from inside it comes back here
    // and would start the same load again.
    m_loadKey = key;
    Q_EMIT loadStarted(version);
    m_approvals->loadSheet(m_sheet.conversationId);
}

QPushButton* LocalAgentReviewSheet::button(const QString& title, void (LocalAgentReviewSheet::*action)()) {
    auto* pushButton = new QPushButton(title, m_content);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // Reject or Approve. render() turns this on again for Done alone.
    pushButton->setAutoDefault(false);
    connect(pushButton, &QPushButton::clicked, this, action);
    return pushButton;
}

// Puts the web button, if there is a target, at the leading edge and the spinner and given buttons
// at the trailing one. The buttons are moved from m_content into the row, so the next render()
// hides and deletes them with it.
QWidget* LocalAgentReviewSheet::buttonRow(QList<QPushButton*> trailing, bool withProgress) {
    auto* rowWidget = new QWidget(m_content);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (webTarget()) {
        QPushButton* web = button(u"Open on the web"_s, &LocalAgentReviewSheet::openOnTheWeb);
        web->setObjectName(u"openOnWeb"_s);
        ExternalLink::mark(web);
        web->setParent(rowWidget);
        row->addWidget(web);
    }
    row->addStretch(1);
    if (withProgress)
        row->addWidget(makeSpinner(rowWidget));
    for (QPushButton* pushButton : trailing) {
        pushButton->setParent(rowWidget);
        row->addWidget(pushButton);
    }
    return rowWidget;
}

void LocalAgentReviewSheet::render() {
    const Phase phase = shownPhase();
    const bool busy = m_approvals && m_approvals->busy().contains(m_sheet.conversationId);
    // Busy belongs to the comparison because it changes the buttons while the phase stays ready:
    // going from ready and idle to ready and busy rebuilds, while a repeated change with the same
    // pair leaves the widgets, and the focus in them, alone.
    std::pair<Phase, bool> shown{phase, busy};
    if (m_rendered == shown)
        return;
    m_rendered = shown;

    // The label it points to is deleted below, and draftText() must not hand it out in phases that
    // have no draft.
    m_draftText = nullptr;
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        // A button may be the one whose click got here: it goes once the click is over.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // The old widgets live until the event loop runs again; without their names, a lookup
            // of "approve" or "close" finds the new button.
            widget->setObjectName(QString());
            for (QWidget* child : widget->findChildren<QWidget*>())
                child->setObjectName(QString());
            widget->deleteLater();
        }
        // takeAt() hands over the item, and deleting it does not delete its widget. A stretch has
        // no widget and ends here.
        delete item;
    }

    QPushButton* closeButton = nullptr;
    const auto makeClose = [&] {
        closeButton = button(u"Close"_s, &LocalAgentReviewSheet::dismiss);
        closeButton->setObjectName(u"close"_s);
        return closeButton;
    };
    const auto makeDone = [&] {
        QPushButton* done = button(u"Done"_s, &LocalAgentReviewSheet::dismiss);
        done->setObjectName(u"done"_s);
        done->setAutoDefault(true);
        done->setDefault(true);
        return done;
    };

    switch (phase.kind) {
    case Phase::Kind::loading:
        m_contentColumn->addWidget(new LoadingRow(u"Reading the draft from Orvane…"_s, m_content));
        m_contentColumn->addWidget(buttonRow({makeClose()}, false));
        break;
    case Phase::Kind::failed: {
        auto* message = sheetLabel(phase.failure ? phase.failure->message() : QString(),
                                   OrvaneFont::callout(), OrvaneColor::bad, m_content);
        message->setObjectName(u"phaseMessage"_s);
        m_contentColumn->addWidget(message);
        m_contentColumn->addWidget(buttonRow({makeClose()}, false));
        break;
    }
    case Phase::Kind::done:
    case Phase::Kind::nothing: {
        auto* message = sheetLabel(phase.text, OrvaneFont::callout(), OrvaneColor::textBody, m_content);
        message->setObjectName(u"phaseMessage"_s);
        m_contentColumn->addWidget(message);
        m_contentColumn->addWidget(buttonRow({makeDone()}, false));
        break;
    }
    case Phase::Kind::ready: {
        // A ready phase without a review shows an empty one; approve() and rejectDraft() then
        // return without acting.
        const AgentDraftReview review = phase.review.value_or(AgentDraftReview{});
        m_draftText = new AgentDraftText(review, std::nullopt, m_content);
        m_contentColumn->addWidget(m_draftText, 1);
        if (phase.notice) {
            auto* notice = sheetLabel(*phase.notice, OrvaneFont::subheadline(), OrvaneColor::warn, m_content);
            notice->setObjectName(u"phaseNotice"_s);
            m_contentColumn->addWidget(notice);
        }
        if (review.mustUseWeb)
            m_contentColumn->addWidget(
                sheetLabel(u"This reply has details this computer cannot show. Review it on the web."_s,
                           OrvaneFont::subheadline(), OrvaneColor::warn, m_content));
        QPushButton* rejectButton = button(u"Reject"_s, &LocalAgentReviewSheet::rejectDraft);
        rejectButton->setObjectName(u"reject"_s);
        rejectButton->setProperty("destructive", true);
        rejectButton->setEnabled(!busy);
        QPushButton* approveButton = button(u"Approve and send"_s, &LocalAgentReviewSheet::approve);
        approveButton->setObjectName(u"approve"_s);
        approveButton->setProperty("prominent", true);
        // A reply that must be reviewed on the web can still be rejected here, but not approved.
        approveButton->setEnabled(!busy && !review.mustUseWeb);
        m_contentColumn->addWidget(buttonRow({makeClose(), rejectButton, approveButton}, busy));
        break;
    }
    }
    // The draft takes the spare height when ready; in the other phases this stretch keeps the
    // content at the top.
    if (phase.kind != Phase::Kind::ready)
        m_contentColumn->addStretch(1);
}

// Checks again what the button's enabled state showed, since the method is public and the model
// may have moved on since the last render().
void LocalAgentReviewSheet::approve() {
    const Phase phase = shownPhase();
    if (!m_approvals || phase.kind != Phase::Kind::ready || !phase.review || phase.review->mustUseWeb ||
        m_approvals->busy().contains(m_sheet.conversationId))
        return;
    m_approvals->approve(*phase.review);
}

// Unlike approve(), this lets a review with mustUseWeb through.
void LocalAgentReviewSheet::rejectDraft() {
    const Phase phase = shownPhase();
    if (!m_approvals || phase.kind != Phase::Kind::ready || !phase.review ||
        m_approvals->busy().contains(m_sheet.conversationId))
        return;
    m_approvals->reject(*phase.review);
}

void LocalAgentReviewSheet::openOnTheWeb() {
    const std::optional<QString> target = webTarget();
    const std::optional<ServerEnvironment> server = environment ? environment() : std::nullopt;
    if (target && server) {
        const QUrl url = WebAddresses::webURL(*server, u"/settings/discovery"_s,
                                              u"inquiry="_s + percentEncodePathComponent(*target));
        // A URL that does not match the server is not opened, and the sheet closes all the same.
        if (linkMatchesServer(url, *server)) {
            if (openUrl)
                openUrl(url);
            else
                ExternalLink::open(url, this);
        }
    }
    dismiss();
}

// Goes through the virtual reject(), so Close, Done and the Escape key all clear the target in the
// same way.
void LocalAgentReviewSheet::dismiss() {
    reject();
}

void LocalAgentReviewSheet::reject() {
    if (!m_dismissed) {
        // Set before setSheet(), whose change would otherwise make modelChanged() close the
        // visible sheet a second time.
        m_dismissed = true;
        // Closing clears the model's target, unless it has moved to another conversation.
        if (m_approvals && m_approvals->sheet() &&
            m_approvals->sheet()->conversationId == m_sheet.conversationId)
            m_approvals->setSheet(std::nullopt);
    }
    QDialog::reject();
}

} // namespace orvane
