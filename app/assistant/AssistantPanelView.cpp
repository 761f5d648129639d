/*
 * Draws the assistant side panel: a header over a stack of four bodies, of which bodyFor picks one
 * from the model's enabled flag, its availability and whether a session exists. Changes flow one
 * way: clicks call the model, the session or the router, and the signals these send back lead to
 * the render functions, which read the state afresh. Model and history signals mostly run the
 * whole render, while most session signals run just the part they concern. The widgets must exist
 * before bindSession and render run, since both write to them without null checks. bindSession
 * must also come before render when the session changes, because rendering reads the panel's own
 * m_session pointer.
 */
#include "app/assistant/AssistantPanelView.h"

#include "ai/chat/ChatRow.h"
#include "ai/models/AvailabilityText.h"
#include "ai/session/AssistantCopy.h"
#include "ai/session/AssistantSession.h"
#include "app/assistant/AssistantHistoryView.h"
#include "app/assistant/AssistantModel.h"
#include "app/assistant/chat/ChatMessageViews.h"
#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "app/assistant/chat/ScrollToBottomPill.h"
#include "app/assistant/ChatInputBar.h"
#include "app/dictation/DictationModel.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/theme/FocusRing.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/OrvaneRoute.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ComposerDraftStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

const QString agentHelp = QStringLiteral(
    "Chat uses the local agent’s connection: what you apply is saved as you via the agent, with a receipt "
    "and undo, and it cannot approve replies to buyers (use the menu bar or the web).");

// Characters as the person sees them.
int graphemeCount(const QString& text) {
    // Counts the boundaries after position 0, which equals the number of grapheme clusters. An "e"
    // followed by a combining accent has a QString size of 2 but counts as 1. Empty text gives -1
    // on the first call, so the result is 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

ChatToolStep::Status stepStatus(ToolCardState state) {
    // The switch has no default, so a compiler that checks enum switches can point at a newly
    // added state. The return after it covers a value outside the enum and shows it as running.
    // Only applied changes its name on the way, to done.
    switch (state) {
    case ToolCardState::running:
        return ChatToolStep::Status::running;
    case ToolCardState::proposed:
        return ChatToolStep::Status::proposed;
    case ToolCardState::applied:
        return ChatToolStep::Status::done;
    case ToolCardState::cancelled:
        return ChatToolStep::Status::cancelled;
    case ToolCardState::failed:
        return ChatToolStep::Status::failed;
    case ToolCardState::clarify:
        return ChatToolStep::Status::clarify;
    }
    return ChatToolStep::Status::running;
}

// The progress text the copy table gives a tool; none for a tool it does not know.
std::optional<QString> progressLine(const QString& tool) {
    // Asks the table for its names first, so an unknown tool yields no value rather than whatever
    // text the table would give. toolStep relies on that to choose its fallback label.
    if (!AssistantCopy::toolNames().contains(tool))
        return std::nullopt;
    return AssistantCopy::progressText(tool);
}

ChatChip chipOf(const SuggestionChip& chip) {
    return ChatChip{chip.label, chip.send, chip.fill, chip.navigate};
}

QToolButton* iconButton(const QString& label, const QString& symbol, const QString& help, QWidget* parent) {
    // The button shows no text, so the label serves as its accessible name, and also as the
    // tooltip when help is empty, as it is for "Chat history".
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(OrvaneSymbols::icon(symbol, OrvaneColor::textSecondary()));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(28, 28);
    button->setAccessibleName(label);
    button->setToolTip(help.isEmpty() ? label : help);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A text and an "OK" button on one line; the text wraps as far as it needs.
QWidget* noticeRow(TokenLabel** text, QPushButton** ok, QWidget* parent) {
    // Hands the label and the button back through the two pointers; both belong to the row, and
    // the row to the parent. The texts start empty and the caller connects the button, while
    // renderNotices later decides whether the row shows.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(OrvaneSpacing::md);
    *text = new TokenLabel(
        QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, row);
    (*text)->setWordWrap(true);
    // The label takes the spare width, and both parts align to the top so the button stays level
    // with the first line when the text wraps.
    layout->addWidget(*text, 1, Qt::AlignTop);
    *ok = new QPushButton(QStringLiteral("OK"), row);
    (*ok)->setFont(OrvaneFont::subheadline());
    layout->addWidget(*ok, 0, Qt::AlignTop);
    return row;
}

// A block with a hairline laid over its bottom edge.
class RuledBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // One device pixel in logical units: at a ratio of 2 the line is 0.5 thick, so a box 52
        // high is filled from 51.5 to 52.
        const qreal hairline = 1.0 / devicePixelRatioF();
        painter.fillRect(QRectF(0, height() - hairline, width(), hairline), OrvaneColor::hairline());
    }
};

} // namespace

AssistantPanelView::AssistantPanelView(AssistantModel* assistant, AppModel* app, MacRouter* router,
                                       QWidget* parent)
    : QWidget(parent)
    , m_assistant(assistant)
    , m_app(app)
    , m_router(router) {
    // Order matters here: build the widgets, connect the signals, then bind and render once by
    // hand, because signals report later changes and not the state the model already has.
    setObjectName(QStringLiteral("AssistantPanelView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());

    auto* bodies = new QWidget(this);
    m_bodies = new QStackedLayout(bodies);
    // The bodies are made without a parent and become children of the stack's widget when they are
    // added to the layout further down.
    m_offBody = buildMessageBody(&m_offMessage, &m_offButton);
    m_offMessage->setText(
        QStringLiteral("AI is off in Orvane. No model is loaded and nothing is sent to a model server."));
    m_offButton->setText(QStringLiteral("Turn on AI"));
    connect(m_offButton, &QPushButton::clicked, this, [this] {
        if (m_assistant)
            m_assistant->setEnabled(true);
    });
    m_unavailableBody = buildMessageBody(&m_unavailableMessage, &m_unavailableButton);
    m_unavailableButton->setText(QStringLiteral("Check again"));
    connect(m_unavailableButton, &QPushButton::clicked, this, [this] { checkAgain(); });
    m_checkAgainNote = new TokenLabel(
        QStringLiteral("Checked again: still unavailable."), OrvaneFont::subheadline(),
        [] { return OrvaneColor::textSecondary(); }, m_unavailableBody);
    m_checkAgainNote->setAlignment(Qt::AlignHCenter);
    m_checkAgainNote->hide();
    // The cast holds because buildMessageBody gives its body a QVBoxLayout. Inserting at the
    // button's index plus one puts the note right below the button and above the closing stretch.
    auto* unavailableLayout = static_cast<QVBoxLayout*>(m_unavailableBody->layout());
    unavailableLayout->insertWidget(unavailableLayout->indexOf(m_unavailableButton) + 1, m_checkAgainNote, 0,
                                    Qt::AlignHCenter);
    m_wakingBody = new LoadingRow(QStringLiteral("Waking the assistant…"));
    m_chatBody = buildChatPane();
    // The order in the stack carries no meaning, as renderBody selects a body by its widget and
    // not by index.
    for (QWidget* body : {m_offBody, m_unavailableBody, m_wakingBody, m_chatBody})
        m_bodies->addWidget(body);
    layout->addWidget(bodies, 1);

    if (m_assistant) {
        AssistantModel* model = m_assistant;
        // The note speaks of the check the person asked for, not of a later change.
        connect(model, &AssistantModel::availabilityChanged, this, [this] {
            if (!m_checkingAgain)
                m_stillUnavailable = false;
        });
        // Connected after the handler above on purpose: Qt calls the slots of one signal in the
        // order they were connected, so a stale note flag is already cleared when render reads it.
        for (auto signal : {&AssistantModel::enabledChanged, &AssistantModel::availabilityChanged,
                            &AssistantModel::chatModeChanged, &AssistantModel::noticeRevisionChanged})
            connect(model, signal, this, &AssistantPanelView::render);
        // Binding comes first, so that render reads the new session and not the one the panel held
        // before.
        connect(model, &AssistantModel::sessionChanged, this, [this] {
            bindSession();
            render();
        });
        // The draft lives in the model and the input bar reads it through a binding, so a change
        // made elsewhere, such as the clearing by "New chat", must be announced to the bar.
        connect(model, &AssistantModel::draftChanged, this, [this] {
            if (m_inputBar)
                m_inputBar->textChanged();
        });
        if (AssistantHistoryModel* history = model->history()) {
            connect(history, &AssistantHistoryModel::readyChanged, this, &AssistantPanelView::render);
            connect(history, &AssistantHistoryModel::errorChanged, this, &AssistantPanelView::render);
            connect(history, &AssistantHistoryModel::recoveryNoticeChanged, this,
                    &AssistantPanelView::render);
        }
    }
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] { update(); });
    bindSession();
    render();
}

// The popovers are looked up by object name and not through m_popover, because setHistoryShown
// clears that pointer before the hidden popover's delayed deletion has run.
AssistantPanelView::~AssistantPanelView() {
    // Every popover goes while the panel is still whole, one already closing too: their
    // destroyed handlers read the panel.
    qDeleteAll(findChildren<QFrame*>(QStringLiteral("AssistantHistoryPopover"), Qt::FindDirectChildrenOnly));
}

// --- derived values ---

QList<ChatEntry> AssistantPanelView::entries(const QList<AssistantItem>& items) {
    QList<ChatEntry> out;
    out.reserve(items.size());
    for (const AssistantItem& item : items) {
        // The lambda is instantiated for each alternative of the item's variant, so a new kind
        // that fits none of the first three branches must have a tone and a text, or this no
        // longer compiles.
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, AssistantItem::User>) {
                    out.append(ChatEntry::user(item.id, kind.text));
                } else if constexpr (std::is_same_v<K, AssistantItem::Assistant>) {
                    out.append(ChatEntry::assistant(item.id, kind.text, kind.streaming));
                } else if constexpr (std::is_same_v<K, AssistantItem::Tool>) {
                    out.append(ChatEntry::tool(toolStep(item.id, kind.card)));
                } else {
                    // Only the error tone becomes the bad tone; every other notice tone is shown
                    // as info.
                    out.append(ChatEntry::notice(
                        item.id, kind.tone == NoticeTone::error ? OrvaneTone::bad : OrvaneTone::info,
                        kind.text));
                }
            },
            item.kind);
    }
    return out;
}

ChatToolStep AssistantPanelView::toolStep(const QString& id, const ToolCard& card) {
    ChatToolStep step;
    step.id = id;
    // A cancelled card keeps saying what was being done, with the cancelled word in lower case
    // behind it. A tool the copy table does not know has no progress line, so its done text stands
    // in. Cards in other states word their own label through statusText.
    if (card.state == ToolCardState::cancelled) {
        step.label = progressLine(card.name).value_or(AssistantCopy::doneText(card.name)) +
                     QStringLiteral(" · ") + AssistantCopy::cancelled.toLower();
    } else {
        step.label = card.statusText();
    }
    step.status = stepStatus(card.state);
    // The summary lines come before the result lines in one flat list, and the order within each
    // is kept.
    for (const QList<ConfirmLine>* lines : {&card.summary, &card.result})
        for (const ConfirmLine& line : *lines)
            step.details.append(ChatDetailLine{line.label, line.value, line.note});
    // value_or returns a list by value, and the range-for keeps that temporary alive until the
    // loop ends.
    for (const SuggestionChip& chip : card.chips.value_or(QList<SuggestionChip>()))
        step.chips.append(chipOf(chip));
    // The error is passed on for a failed card alone. In any other state the message is the card's
    // question.
    step.message = card.state == ToolCardState::failed ? card.error : card.question;
    // Set for every state, cancelled included, and left without a value for a tool the copy table
    // does not know.
    step.heading = progressLine(card.name);
    step.tool = card.name;
    return step;
}

QString AssistantPanelView::followKey(const QList<ChatEntry>& entries, bool responding) {
    // Builds a text that changes when an entry is added, the last entry is another one, the
    // streamed answer grows by a visible character, or responding flips. Three entries ending in
    // id "a7" that streams "Hello" give "3|a7|5|true"; once streaming ends this becomes
    // "3|a7|0|true". An empty chat at rest gives "0||0|false". A tool step that changes its state
    // in place leaves the key as it was.
    int streamed = 0;
    if (!entries.isEmpty()) {
        if (const auto* answer = std::get_if<ChatEntry::Assistant>(&entries.last().kind);
            answer && answer->streaming)
            streamed = graphemeCount(answer->text);
    }
    return QStringList{QString::number(entries.size()), entries.isEmpty() ? QString() : entries.last().id(),
                       QString::number(streamed),
                       responding ? QStringLiteral("true") : QStringLiteral("false")}
        .join(QLatin1Char('|'));
}

bool AssistantPanelView::showsThinking(const QList<ChatEntry>& entries, AssistantSessionState state,
                                       bool waitsForApply) {
    // While a card waits for the person, or an answer is already growing on screen, the line would
    // add nothing or mislead, so these two cases win over the session state.
    if (waitsForApply || (!entries.isEmpty() && entries.last().isStreamingAssistant()))
        return false;
    if (state == AssistantSessionState::responding)
        return true;
    // During the start the line shows only when the last entry is a question from the person, who
    // is then waiting for an answer. A session that starts with an empty transcript shows no
    // thinking line.
    return !entries.isEmpty() && state == AssistantSessionState::starting &&
           std::holds_alternative<ChatEntry::User>(entries.last().kind);
}

AssistantPanelView::Body AssistantPanelView::bodyFor(bool enabled,
                                                     const std::optional<ModelAvailability>& availability,
                                                     bool hasSession) {
    // The order is the priority: switched off beats everything, and a known failure beats an
    // existing session. An availability not yet known does not block the chat, so enabled, no
    // availability and a session give chat. Waking remains for an enabled assistant that has no
    // session and no known failure.
    if (!enabled)
        return Body::off;
    if (availability && unavailableText(*availability))
        return Body::unavailable;
    if (hasSession)
        return Body::chat;
    return Body::waking;
}

// --- actions ---

void AssistantPanelView::handleChip(const ChatChip& chip) {
    // The three parts of a chip are independent checks and not alternatives, so a chip that
    // carries both a fill and a link does both, in this order. A send without a session is
    // dropped.
    if (chip.send && m_session)
        m_session->send(*chip.send);
    if (chip.fill) {
        // Stored before the bar is told, because the bar gets the text back through its prefill
        // binding.
        m_prefill = *chip.fill;
        if (m_inputBar)
            m_inputBar->prefillChanged();
    }
    if (chip.navigate)
        openLink(*chip.navigate);
}

void AssistantPanelView::openLink(const QString& path) {
    if (!m_app || !m_router || !m_app->services())
        return;
    // The path is turned into a route with the environment of the current services; a path that
    // gives no route is ignored without a message.
    const ServerEnvironment environment = m_app->services()->environment();
    const std::optional<OrvaneRoute> route = OrvaneRoute::fromPath(path, environment);
    if (!route)
        return;
    const std::optional<ContentSelection> item = ContentSelection::fromRoute(*route);
    // A route with no content selection has nothing to push, and while the sidebar is on settings
    // the router opens the route as a whole. In the remaining cases the item goes on the detail
    // stack, so the person keeps their place.
    if (m_router->sidebar().kind == SidebarItem::Kind::settings || !item) {
        m_router->open(*route, environment);
        return;
    }
    // Beside the panel, in the detail stack.
    m_router->push(*item);
}

QLabel* AssistantPanelView::recoveryNoticeText() const {
    return m_recoveryText;
}

void AssistantPanelView::openInComposer(const QString& callId) {
    if (!m_session)
        return;
    // Takes the draft out of the session by its call id. When the session gives none for that id,
    // nothing further happens and the composer stays closed.
    const std::optional<PendingIssueDraft> draft = m_session->moveToComposer(callId);
    if (!draft || !m_app || !m_app->services())
        return;
    const std::shared_ptr<WorkspaceStores>& stores = m_app->services()->stores();
    if (!stores)
        return;
    // Put into the store before the composer is opened, so the draft is already there when the
    // composer comes up.
    stores->composer()->setPendingVoiceDraft(*draft);
    if (m_router)
        m_router->openComposer(std::nullopt);
}

// --- building ---

QWidget* AssistantPanelView::buildHeader() {
    auto* header = new RuledBox(this);
    header->setObjectName(QStringLiteral("AssistantPanelHeader"));
    header->setMinimumHeight(headerMinimumHeight);
    auto* outer = new QVBoxLayout(header);
    outer->setContentsMargins(OrvaneSpacing::xl, 10, OrvaneSpacing::xl, 12);
    outer->setSpacing(0);
    auto* rowWidget = new QWidget(header);
    rowWidget->setMinimumHeight(32);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrvaneSpacing::md);
    auto* title = new TokenLabel(
        QStringLiteral("Assistant"), OrvaneFont::title(QFont::DemiBold),
        [] { return OrvaneColor::textPrimary(); }, rowWidget);
    row->addWidget(title, 0, Qt::AlignVCenter);

    // The badge is built empty: renderHeader fills in symbol, text and tooltip and hides it when
    // there is no session or AI is off.
    m_badge = new QWidget(rowWidget);
    m_badge->setObjectName(QStringLiteral("AssistantPrivacyBadge"));
    auto* badge = new QHBoxLayout(m_badge);
    badge->setContentsMargins(0, 0, 0, 0);
    badge->setSpacing(OrvaneSpacing::xs);
    m_badgeSymbol = new QLabel(m_badge);
    m_badgeSymbol->setAccessibleName(QString());
    badge->addWidget(m_badgeSymbol, 0, Qt::AlignVCenter);
    m_badgeText = new TokenLabel(
        QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, m_badge);
    // A server's host name can be long. Eliding the text lets the badge shrink instead of pushing
    // the three buttons out of the row.
    m_badgeText->setElided(true);
    badge->addWidget(m_badgeText, 1, Qt::AlignVCenter);
    m_badge->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_badge, 1, Qt::AlignVCenter);
    row->addStretch(0);

    m_historyButton = iconButton(QStringLiteral("Chat history"), QStringLiteral("clock.arrow.circlepath"),
                                 QString(), rowWidget);
    connect(m_historyButton, &QToolButton::clicked, this, [this] { setHistoryShown(true); });
    m_newChatButton = iconButton(QStringLiteral("New chat"), QStringLiteral("square.and.pencil"),
                                 QStringLiteral("New chat — this conversation stays in history"), rowWidget);
    connect(m_newChatButton, &QToolButton::clicked, this, [this] {
        if (!m_assistant)
            return;
        // Opening no conversation is how a new chat is asked for; the panel itself changes nothing
        // here and follows the signals that come back.
        if (AssistantHistoryModel* history = m_assistant->history())
            history->open(std::nullopt);
        // The model keeps one draft for the panel and not one for each conversation, so it has to
        // be emptied separately or the unsent text would appear in the new chat.
        m_assistant->setDraft(QString());
    });
    m_closeButton = iconButton(QStringLiteral("Hide the assistant"), QStringLiteral("xmark"),
                               QStringLiteral("Hide the assistant (Ctrl+Shift+A)"), rowWidget);
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (m_router)
            m_router->setAssistantShown(false);
    });
    for (QToolButton* button : {m_historyButton, m_newChatButton, m_closeButton})
        row->addWidget(button, 0, Qt::AlignVCenter);
    outer->addWidget(rowWidget);
    outer->addStretch(1);
    return header;
}

QWidget* AssistantPanelView::buildMessageBody(QLabel** message, QPushButton** button) {
    // Made without a parent, so the caller has to place the body in the stack, which then owns it.
    // The label and the button come back through the pointers for the caller to fill and connect.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(OrvaneSpacing::xxxl, OrvaneSpacing::xxxl, OrvaneSpacing::xxxl,
                               OrvaneSpacing::xxxl);
    layout->setSpacing(OrvaneSpacing::lg);
    layout->addStretch(1);
    auto* symbol = new QLabel(body);
    const int symbolSize = QFontMetrics(OrvaneFont::font(OrvaneFont::Style::largeTitle)).height();
    symbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("sparkles"), symbolSize,
                                            OrvaneColor::textTertiary(), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* text = new TokenLabel(
        QString(), OrvaneFont::body(), [] { return OrvaneColor::textSecondary(); }, body);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    // Added without an alignment so the layout gives the label the body's width and asks its
    // height for that width; an aligned label keeps its one-line hint and cuts the sentence.
    text->setMaximumWidth(360);
    layout->addWidget(text);
    auto* action = new QPushButton(body);
    layout->addWidget(action, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    *message = text;
    *button = action;
    return body;
}

QWidget* AssistantPanelView::buildChatPane() {
    // Builds the widgets of the chat body without deciding what shows; the render functions set
    // texts and visibility from the first render on. Like the message bodies, the pane has no
    // parent until it is added to the stack.
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Notices: the agent label, the remote-server notice and the native notice.
    m_notices = new RuledBox(pane);
    m_notices->setObjectName(QStringLiteral("AssistantNotices"));
    auto* notices = new QVBoxLayout(m_notices);
    notices->setContentsMargins(OrvaneSpacing::xl, OrvaneSpacing::md, OrvaneSpacing::xl, OrvaneSpacing::md);
    notices->setSpacing(OrvaneSpacing::sm);
    m_agentLabel = new QWidget(m_notices);
    auto* agent = new QHBoxLayout(m_agentLabel);
    agent->setContentsMargins(0, 0, 0, 0);
    agent->setSpacing(OrvaneSpacing::xs);
    auto* agentSymbol = new QLabel(m_agentLabel);
    agentSymbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("desktopcomputer"), 14, OrvaneColor::info(),
                                                 devicePixelRatioF()));
    agent->addWidget(agentSymbol, 0, Qt::AlignTop);
    m_agentText = new TokenLabel(
        QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::info(); }, m_agentLabel);
    m_agentText->setWordWrap(true);
    agent->addWidget(m_agentText, 1);
    m_agentLabel->setToolTip(agentHelp);
    notices->addWidget(m_agentLabel);
    QPushButton* remoteOK = nullptr;
    m_remoteNotice = noticeRow(&m_remoteText, &remoteOK, m_notices);
    m_remoteText->setColorSource([] { return OrvaneColor::warn(); });
    // The click only informs the model. The row disappears in a later renderNotices, once
    // remoteServerNotice gives no value, which is also why this button needs no member.
    connect(remoteOK, &QPushButton::clicked, this, [this] {
        if (m_assistant)
            m_assistant->acknowledgeRemoteNotice();
    });
    notices->addWidget(m_remoteNotice);
    m_nativeNotice = noticeRow(&m_nativeText, &m_nativeOK, m_notices);
    connect(m_nativeOK, &QPushButton::clicked, this, [this] {
        if (!m_assistant)
            return;
        // The mode is looked at again when the click arrives, so a chat that has meanwhile become
        // an agent chat is not switched back to native.
        const AgentChatMode& mode = m_assistant->chatMode();
        if (!mode.isAgent() && mode.notice && !mode.notice->isEmpty())
            m_assistant->setChatMode(AgentChatMode::native());
    });
    notices->addWidget(m_nativeNotice);
    m_recoveryNotice = noticeRow(&m_recoveryText, &m_recoveryOK, m_notices);
    m_recoveryNotice->setObjectName(QStringLiteral("AssistantRecoveryNotice"));
    m_recoveryText->setColorSource([] { return OrvaneColor::warn(); });
    // Makes the recovery text selectable with the mouse, so the person can copy it.
    m_recoveryText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_recoveryOK, &QPushButton::clicked, this, [this] {
        if (m_assistant && m_assistant->history())
            m_assistant->history()->dismissRecoveryNotice();
    });
    notices->addWidget(m_recoveryNotice);
    layout->addWidget(m_notices);

    m_contextHint = new TokenLabel(
        QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, pane);
    m_contextHint->setWordWrap(true);
    // The margins sit on the label and not on the layout, so a hidden hint takes its spacing with
    // it and leaves no gap above the transcript. The history error below does the same.
    m_contextHint->setContentsMargins(OrvaneSpacing::xl, OrvaneSpacing::md, OrvaneSpacing::xl,
                                      OrvaneSpacing::md);
    layout->addWidget(m_contextHint);

    m_historyError = new TokenLabel(
        QString(), OrvaneFont::subheadline(), [] { return OrvaneColor::warn(); }, pane);
    m_historyError->setWordWrap(true);
    m_historyError->setContentsMargins(OrvaneSpacing::xl, 0, OrvaneSpacing::xl, 0);
    layout->addWidget(m_historyError);

    // The transcript's content.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("AssistantTranscriptContent"));
    // The order from top to bottom is empty texts, rows, thinking line, suggestion chips when
    // there are some, and a stretch. renderSuggestions finds its place by the thinking line, so
    // new widgets must not come between that line and the chips.
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(OrvaneSpacing::xl, 10, OrvaneSpacing::xl, 10);
    m_contentLayout->setSpacing(OrvaneSpacing::xl);

    m_emptyTexts = new QWidget(content);
    auto* empty = new QVBoxLayout(m_emptyTexts);
    empty->setContentsMargins(0, OrvaneSpacing::xxl, 0, 0);
    empty->setSpacing(OrvaneSpacing::sm);
    auto* emptyTitle = new TokenLabel(
        AssistantCopy::askAnything, OrvaneFont::headline(), [] { return OrvaneColor::textPrimary(); },
        m_emptyTexts);
    emptyTitle->setWordWrap(true);
    empty->addWidget(emptyTitle);
    auto* emptySubtitle = new TokenLabel(
        AssistantCopy::approvalHint, OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); },
        m_emptyTexts);
    emptySubtitle->setWordWrap(true);
    empty->addWidget(emptySubtitle);
    m_contentLayout->addWidget(m_emptyTexts);

    // The callbacks below are kept by child widgets, which may call them late. They hold a guarded
    // pointer and test it, where a plain this could dangle.
    QPointer<AssistantPanelView> self(this);
    m_rows = new ChatRowsStack(
        {},
        [self](const ChatRow& row) -> QWidget* {
            // A row view is given the session that is current when the view is built and does not
            // follow later changes. That is why bindSession empties the stack when the session
            // changes.
            return new ChatRowView(
                row, self ? self->m_session.data() : nullptr,
                [self](const ChatChip& chip) {
                    if (self)
                        self->handleChip(chip);
                },
                [self](const QString& callId) {
                    if (self)
                        self->openInComposer(callId);
                });
        },
        [](QWidget* view, const ChatRow& row) {
            // Updates an existing view in place, which spares building a new one for each streamed
            // piece of text. False reports that the view is of another class and did not take the
            // row.
            auto* rowView = qobject_cast<ChatRowView*>(view);
            if (!rowView)
                return false;
            rowView->setRow(row);
            return true;
        },
        content);
    m_contentLayout->addWidget(m_rows);

    m_thinking = new ChatThinkingLine(AssistantCopy::thinking, content);
    m_contentLayout->addWidget(m_thinking);
    // The closing stretch takes the spare height, so a short conversation stays at the top instead
    // of spreading out.
    m_contentLayout->addStretch(1);

    m_transcript =
        new ChatTranscriptView(QVariant(QString()), content, [](std::function<void()> scrollToBottom) {
            return new ScrollToBottomPill(std::move(scrollToBottom));
        });
    layout->addWidget(m_transcript, 1);

    // Without an app model there is no dictation, and the input bar is given a null pointer.
    DictationModel* dictation = m_app ? DictationModel::of(m_app) : nullptr;
    // The two texts have different homes: the draft is kept in the model and outlives this panel,
    // while the prefill is kept in the panel and goes with it. The getters answer with an empty
    // string once their owner is gone, and the setters then do nothing.
    m_inputBar = new ChatInputBar(
        dictation,
        TextBinding{[self] { return self && self->m_assistant ? self->m_assistant->draft() : QString(); },
                    [self](const QString& text) {
                        if (self && self->m_assistant)
                            self->m_assistant->setDraft(text);
                    }},
        TextBinding{[self] { return self ? self->m_prefill : QString(); },
                    [self](const QString& text) {
                        if (self)
                            self->m_prefill = text;
                    }},
        [self](const QString& text) {
            if (self && self->m_session)
                self->m_session->send(text);
        },
        pane);
    layout->addWidget(m_inputBar);
    return pane;
}

// --- session ---

void AssistantPanelView::bindSession() {
    AssistantSession* session = m_assistant ? m_assistant->session() : nullptr;
    // Comparing the pointers alone is not enough. m_session is a guarded pointer that turns null
    // when its session is destroyed, so with no new session both sides are null although the old
    // rows and connections are still there. Connections left in the list reveal that case and the
    // cleanup goes ahead. On the first call without a session the list is empty and nothing needs
    // doing.
    if (session == m_session && (session || m_sessionConnections.isEmpty()))
        return;
    // Without this an earlier session that is still alive, for example while it saves, would go on
    // triggering renders here. Disconnecting a connection whose sender is gone has no effect.
    for (const QMetaObject::Connection& connection : m_sessionConnections)
        disconnect(connection);
    m_sessionConnections.clear();
    m_session = session;
    // Rows built for an earlier session act on that one: start the transcript afresh.
    m_entries.clear();
    // Cleared here and not left to renderTranscript, which returns at once without a session and
    // would leave the old conversation on screen.
    m_rows->setRows({});
    if (!session)
        return;
    m_sessionConnections << connect(session, &AssistantSession::transcriptChanged, this,
                                    &AssistantPanelView::renderTranscript);
    m_sessionConnections << connect(session, &AssistantSession::suggestionsChanged, this,
                                    &AssistantPanelView::renderSuggestions);
    // This one runs the whole render because the history and new chat buttons in the header depend
    // on it too.
    m_sessionConnections << connect(session, &AssistantSession::isApplyingWriteChanged, this,
                                    &AssistantPanelView::render);
    // These figures change the notice about the conversation's length and nothing in the rows, so
    // the transcript is left alone.
    for (auto signal :
         {&AssistantSession::cumulativeTokensChanged, &AssistantSession::latestContextUsageChanged,
          &AssistantSession::compactionCountChanged})
        m_sessionConnections << connect(session, signal, this, &AssistantPanelView::renderNotices);
}

// --- rendering ---

void AssistantPanelView::render() {
    // renderBody has to run before the test of m_body, because it sets that field. The chat parts
    // are skipped while another body shows, and the switch to chat brings a full render that
    // catches them up.
    renderHeader();
    renderBody();
    if (m_body == Body::chat) {
        renderNotices();
        renderTranscript();
        renderSuggestions();
    }
    renderInputEnabled();
}

QString AssistantPanelView::privacyBadgeText() const {
    return m_badgeText->text();
}

void AssistantPanelView::renderHeader() {
    const bool enabled = m_assistant && m_assistant->enabled();
    const bool showBadge = enabled && m_session;
    m_badge->setVisible(showBadge);
    if (showBadge) {
        const int size = QFontMetrics(OrvaneFont::subheadline()).height();
        using Kind = ModelAvailability::UnavailableReason::Kind;
        const std::optional<ModelAvailability>& availability = m_assistant->availability();
        // Only the two reasons that mean no server answered count here. With any other reason the
        // badge goes on to say where the conversation goes.
        const bool noServer = availability && availability->reason &&
                              (availability->reason->kind == Kind::ollamaUnreachable ||
                               availability->reason->kind == Kind::serverUnreachable);
        // Tested before the remote host, so an unreachable remote server reads "No model server"
        // and not "Sent to" its host.
        if (noServer) {
            // Nothing answers: the header claims no private, secured conversation there is not.
            m_badgeSymbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("exclamationmark.triangle.fill"),
                                                           size, OrvaneColor::warn(), devicePixelRatioF()));
            m_badgeText->setText(QStringLiteral("No model server"));
            m_badge->setToolTip(unavailableText(*availability).value_or(QString()));
        } else if (const std::optional<QString> host = m_assistant->remoteServerHost()) {
            m_badgeSymbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("exclamationmark.shield.fill"),
                                                           size, OrvaneColor::warn(), devicePixelRatioF()));
            // For a host called studio the badge reads "Sent to studio", and the tooltip explains
            // that this server was chosen in the settings.
            m_badgeText->setText(QStringLiteral("Sent to ") + *host);
            m_badge->setToolTip(QStringLiteral("Conversations go to ") + *host +
                                QStringLiteral(", the server you chose in Settings › AI."));
        } else {
            m_badgeSymbol->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("checkmark.shield.fill"), size,
                                                           OrvaneColor::ok(), devicePixelRatioF()));
            m_badgeText->setText(QStringLiteral("Private · Secured"));
            m_badge->setToolTip(m_session->privacyLine());
        }
        // The name sits on the badge as a whole and repeats the visible text, so a screen reader
        // hears the same statement in all three cases.
        m_badge->setAccessibleName(m_badgeText->text());
    }
    AssistantHistoryModel* history = m_assistant ? m_assistant->history() : nullptr;
    // Changing the conversation needs a history that is ready and a session that is not in the
    // middle of applying a write. The change signals of both lead to render, which turns the
    // buttons on again.
    const bool switchable = history && history->ready() && !(m_session && m_session->isApplyingWrite());
    m_historyButton->setEnabled(switchable);
    m_newChatButton->setEnabled(switchable);
}

void AssistantPanelView::renderBody() {
    // Without a model the panel behaves as if AI were off.
    const Body body =
        m_assistant ? bodyFor(m_assistant->enabled(), m_assistant->availability(), m_session) : Body::off;
    // bodyFor answers unavailable only when the availability has a value, so reading it here
    // holds. For every other body the flag is cleared, so a check that brought the model back
    // leaves no "still unavailable" note to turn up at the next failure.
    if (body == Body::unavailable)
        m_unavailableMessage->setText(unavailableText(*m_assistant->availability()).value_or(QString()));
    else
        m_stillUnavailable = false;
    m_unavailableButton->setEnabled(!m_checkingAgain);
    m_unavailableButton->setText(m_checkingAgain ? QStringLiteral("Checking…")
                                                 : QStringLiteral("Check again"));
    // The note needs a finished check that left the model unavailable; while a new check runs, the
    // button's "Checking…" takes its place.
    m_checkAgainNote->setVisible(m_stillUnavailable && !m_checkingAgain);
    m_body = body;
    m_bodies->setCurrentWidget(bodyWidget(body));
}

void AssistantPanelView::renderNotices() {
    if (!m_assistant)
        return;
    const AgentChatMode& mode = m_assistant->chatMode();
    const std::optional<QString> agent = mode.label();
    m_agentLabel->setVisible(agent.has_value());
    m_agentText->setText(agent.value_or(QString()));
    const std::optional<QString> remote = m_assistant->remoteServerNotice();
    m_remoteNotice->setVisible(remote.has_value());
    m_remoteText->setText(remote.value_or(QString()));
    const bool native = !mode.isAgent() && mode.notice.has_value();
    m_nativeNotice->setVisible(native);
    m_nativeText->setText(mode.notice.value_or(QString()));
    AssistantHistoryModel* history = m_assistant->history();
    const std::optional<QString> recovery = history ? history->recoveryNotice() : std::nullopt;
    m_recoveryNotice->setVisible(recovery.has_value());
    m_recoveryText->setText(recovery.value_or(QString()));
    // The box hides along with its last notice, since its margins and hairline would otherwise
    // remain as an empty strip.
    m_notices->setVisible(agent || remote || native || recovery);

    // The length hint and the history error stand outside the notice box, so they are shown or
    // hidden on their own and do not affect the box.
    const std::optional<QString> hint = m_session ? m_session->conversationLengthNotice() : std::nullopt;
    m_contextHint->setVisible(hint.has_value());
    m_contextHint->setText(hint.value_or(QString()));
    const std::optional<QString> error = history ? history->error() : std::nullopt;
    m_historyError->setVisible(error.has_value());
    m_historyError->setText(error.value_or(QString()));
}

void AssistantPanelView::renderTranscript() {
    if (!m_session)
        return;
    // The entries are rebuilt from the session's whole item list on every change, and folded into
    // rows afterwards. Emptiness, the thinking line and the follow key are judged on the unfolded
    // entries.
    m_entries = entries(m_session->items());
    m_emptyTexts->setVisible(m_entries.isEmpty());
    m_rows->setRows(ChatTranscriptFolding::fold(m_entries));
    m_thinking->setVisible(showsThinking(m_entries, m_session->state(), m_session->hasPendingCard()));
    // Set after the rows and the thinking line have changed, so that whatever a new key sets off
    // meets the new content.
    m_transcript->setFollowKey(QVariant(followKey(m_entries, m_session->isResponding())));
    // The input depends on whether the transcript is empty and on the session's state, so it has
    // to be looked at again with each transcript change.
    renderInputEnabled();
}

void AssistantPanelView::renderSuggestions() {
    // The old chips are always replaced and never updated. A click on one of them may have led
    // here and still be running inside the row, so the row is taken out and hidden now but deleted
    // later, from the event loop.
    if (m_chips) {
        m_contentLayout->removeWidget(m_chips);
        m_chips->hide();
        m_chips->deleteLater();
        m_chips = nullptr;
    }
    if (!m_session || m_session->suggestions().isEmpty())
        return;
    QList<ChatChip> chips;
    for (const SuggestionChip& chip : m_session->suggestions())
        chips.append(chipOf(chip));
    QPointer<AssistantPanelView> self(this);
    m_chips = new ChatChipsRow(chips, [self](const ChatChip& chip) {
        if (self)
            self->handleChip(chip);
    });
    // Below the thinking line, above the closing stretch.
    m_contentLayout->insertWidget(m_contentLayout->indexOf(m_thinking) + 1, m_chips);
}

void AssistantPanelView::renderInputEnabled() {
    AssistantHistoryModel* history = m_assistant ? m_assistant->history() : nullptr;
    // A starting session blocks the input only while its transcript is empty. With items already
    // on screen the person can go on typing during the start.
    const bool starting =
        m_session && m_session->state() == AssistantSessionState::starting && m_session->items().isEmpty();
    // Without a history, or before it is ready, nothing can be typed, whatever the session's
    // state.
    m_inputBar->setEnabled(history && history->ready() && !starting);
    m_inputBar->setAnswerInProgress(m_session && m_session->isResponding());
}

QWidget* AssistantPanelView::bodyWidget(Body body) const {
    switch (body) {
    case Body::off:
        return m_offBody;
    case Body::unavailable:
        return m_unavailableBody;
    case Body::waking:
        return m_wakingBody;
    case Body::chat:
        return m_chatBody;
    }
    return m_wakingBody;
}

QLabel* AssistantPanelView::bodyMessage() const {
    // The waking and chat bodies have no message of their own, and for them this gives the label
    // of the off body. A caller should therefore know which body is showing; bodyButton works the
    // same way.
    return m_body == Body::unavailable ? m_unavailableMessage : m_offMessage;
}

QPushButton* AssistantPanelView::bodyButton() const {
    return m_body == Body::unavailable ? m_unavailableButton : m_offButton;
}

QCoro::Task<void> AssistantPanelView::checkAgain() {
    // Both pointers are taken before the first wait. The panel and the model can each be destroyed
    // while the check runs, and this itself must not be touched after that.
    QPointer<AssistantPanelView> self(this);
    QPointer<AssistantModel> assistant = m_assistant;
    if (m_checkingAgain || !assistant)
        co_return;
    // The button waits disabled; the focus waits in its body rather than moving on to the
    // next control.
    const bool focused = m_unavailableButton->hasFocus();
    // Remembers whether the focus ring was on the button, so that giving the focus back can also
    // bring the ring back.
    const bool ringed = focused && FocusRing::install().target() == m_unavailableButton;
    // Must happen before renderBody disables the button, because Qt moves the focus away from a
    // widget that is being disabled.
    if (focused)
        m_unavailableBody->setFocus(Qt::OtherFocusReason);
    m_checkingAgain = true;
    m_stillUnavailable = false;
    // Renders only the body: the flags set above change the button's text and state and hide the
    // old note.
    renderBody();
    // Not tied to the panel: the check runs to its end even when the panel closes.
    co_await assistant->refreshAvailability();
    if (!self)
        co_return;
    // From here on the members are reached through the guarded pointer. Both flags are set before
    // render, which then either shows the note or, when another body is chosen, clears it.
    self->m_checkingAgain = false;
    self->m_stillUnavailable = true; // cleared when the check brought the model back
    self->render();
    // The focus returns only if the body still holds it. If the person moved to another control
    // during the check, or the chat has come up, it is left where it is. The tab reason is used
    // when the ring was showing before.
    if (focused && self->m_body == Body::unavailable && self->m_unavailableBody->hasFocus())
        self->m_unavailableButton->setFocus(ringed ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

// --- history popover ---

void AssistantPanelView::setHistoryShown(bool value) {
    // Also ends the loop that closing would cause: hiding the popover sends a hide event, whose
    // filter calls this function with false again.
    if (m_historyShown == value)
        return;
    m_historyShown = value;
    if (value) {
        showPopover();
    } else if (m_popover) {
        // The member is cleared before hide, so the event filter no longer recognises this
        // popover. Deletion is delayed because the call may come from the popover's own event or
        // from a button inside it.
        QWidget* popover = m_popover;
        m_popover = nullptr;
        popover->hide();
        popover->deleteLater();
    }
}

void AssistantPanelView::showPopover() {
    if (!m_assistant)
        return;
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(QStringLiteral("AssistantHistoryPopover"));
    // Closing must not delete the popover by itself, as setHistoryShown still hides it and
    // schedules its deletion.
    popover->setAttribute(Qt::WA_DeleteOnClose, false);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<AssistantPanelView> self(this);
    QPointer<AssistantModel> assistant = m_assistant;
    // The first callback empties the draft, for the same reason as "New chat" does; the second
    // closes the popover through the shared state, so the flag and the widget stay in step.
    layout->addWidget(new AssistantHistoryView(
        m_assistant->history(),
        [assistant] {
            if (assistant)
                assistant->setDraft(QString());
        },
        [self] {
            if (self)
                self->setHistoryShown(false);
        },
        popover));
    m_popover = popover;
    // Gives the popover its final size first, because the position below is worked out from its
    // width.
    popover->adjustSize();
    // Under the button, kept on the screen.
    QPoint at = m_historyButton->mapToGlobal(QPoint(m_historyButton->width() / 2, m_historyButton->height()));
    at.rx() -= popover->width() / 2;
    if (const QScreen* screen = m_historyButton->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps the popover between the left and right screen edges. On an area from 0 to 1439
        // with a popover 320 wide, a button centred at 1400 asks for 1240 and gets 1119. The inner
        // qMax keeps the upper bound from falling below the lower one when the popover is wider
        // than the screen. The height is not limited.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popover->width())));
    }
    popover->move(at);
    // Clicking outside closes the popup: the state follows.
    popover->installEventFilter(this);
    // The captured popover is only compared by address and never used, as it is being destroyed
    // when this runs. The comparison keeps an old popover's late deletion from clearing the
    // pointer to a newer one.
    connect(popover, &QObject::destroyed, this, [self, popover] {
        if (self && self->m_popover == popover)
            self->m_popover = nullptr;
    });
    popover->show();
}

// --- events ---

void AssistantPanelView::showEvent(QShowEvent* event) {
    // The check below is started without waiting for it. A QCoro task begins at once and runs on
    // after its handle is dropped, and the answer arrives through availabilityChanged, which
    // renders the panel.
    QWidget::showEvent(event);
    // Each time the panel comes on screen: ask the model once while its availability is unknown.
    if (m_assistant && !m_assistant->availability())
        m_assistant->refreshAvailability();
}

void AssistantPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OrvaneColor::windowBackground());
}

bool AssistantPanelView::eventFilter(QObject* watched, QEvent* event) {
    // A click outside closes the popup on its own; the state follows it.
    if (watched == m_popover && event->type() == QEvent::Hide)
        setHistoryShown(false);
    // The event is passed on and not consumed, so the popover still handles its own hiding.
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
