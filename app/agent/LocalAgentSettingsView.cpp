#include "app/agent/LocalAgentSettingsView.h"

#include "agent/approvals/LeadFormsModel.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/LeadFormsSection.h"
#include "app/agent/LocalAgentBackgroundSection.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentPlaybookLink.h"
#include "app/agent/LocalAgentStatusCard.h"
#include "app/agent/LocalAgentTestReplySection.h"
#include "app/agent/PlaybookEditorView.h"
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/SheetOverlay.h"
#include "design/page/Spinner.h"
#include "design/theme/FocusRing.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/workspace/DateText.h"

#include <algorithm>
#include <limits>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

const QString LocalAgentSettingsView::description =
    u"This computer as the agent that answers your lead forms."_s;
// Named generically: the agent is one connected agent among others, whoever made them.
const QString LocalAgentSettingsView::demoConnectHint =
    u"In the demo, Connect connects this computer at once, without a browser, and its inquiries stay on "
    u"this computer."_s;
const QString LocalAgentSettingsView::disconnectTitle = u"Disconnect this computer’s agent?"_s;
const QString LocalAgentSettingsView::disconnectMessage =
    u"The agent stops answering your lead forms and this computer forgets its sign-in; connecting "
    u"again asks for your consent in the browser."_s;
const QString LocalAgentSettingsView::demoDisconnectMessage =
    u"The agent stops answering your lead forms; in the demo, connecting again connects this computer "
    u"at once, without a browser."_s;
const QString LocalAgentSettingsView::scopeUpgradeTitle =
    u"Give the local agent the same access as your other connected agents"_s;

namespace {

// Whether the last press while it lives came from the keyboard rather than a pointer.
class KeyAnswerWatch : public QObject {
public:
    explicit KeyAnswerWatch(QObject* parent)
        : QObject(parent) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool answered() const { return m_byKey; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            m_byKey = true;
        else if (event->type() == QEvent::MouseButtonPress)
            m_byKey = false;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_byKey = false;
};

TokenLabel* pageLabel(const QString& objectName, const QFont& font, std::function<QColor()> color,
                      QWidget* parent, const QString& text = QString()) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* pageButton(const QString& objectName, const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

QVBoxLayout* stack(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A labelled value: the label leading, the value trailing.
QWidget* labelledRow(const QString& objectName, const QString& title, QLabel** value, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        pageLabel(objectName + u"Label"_s, OrvaneFont::body(), OrvaneColor::textPrimary, row, title));
    layout->addStretch(1);
    *value = pageLabel(objectName + u"Value"_s, OrvaneFont::body(), OrvaneColor::textBody, row);
    (*value)->setWordWrap(false);
    (*value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(*value);
    return row;
}

// The connection's time: the abbreviated date and the short time, in this computer's zone.
QString connectedAtText(const QDateTime& at) {
    return DateText::withTime(at.toLocalTime(), DateText::Shape::monthDayYear);
}

QCoro::Task<void> disconnectThenReload(QPointer<LocalAgentModel> agent, std::function<void()> disconnected) {
    if (!agent)
        co_return;
    co_await agent->disconnect();
    if (disconnected)
        disconnected();
    if (!agent)
        co_return;
    QPointer<LeadFormsModel> forms(agent->leadForms());
    if (forms)
        co_await forms->reload();
}

} // namespace

LocalAgentSettingsView::LocalAgentSettingsView(AppModel* app, MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router) {
    setObjectName(u"LocalAgentSettingsView"_s);
    m_column = stack(this, OrvaneSpacing::lg); // the settings window gives every page its margins

    m_column->addWidget(pageLabel(u"pageDescription"_s, OrvaneFont::subheadline(), OrvaneColor::textSecondary,
                                  this, description));
    if (m_app) {
        m_statusCard = new LocalAgentStatusCard(*m_app, this);
        m_column->addWidget(m_statusCard);
    }

    // ---- Connection ----
    m_connection = new QGroupBox(u"Connection"_s, this);
    m_connection->setObjectName(u"connection"_s);
    QVBoxLayout* rows = stack(m_connection, OrvaneSpacing::md);
    rows->setContentsMargins(OrvaneSpacing::md, OrvaneSpacing::md, OrvaneSpacing::md, OrvaneSpacing::md);

    m_connectedRows = new QWidget(m_connection);
    m_connectedRows->setObjectName(u"connectedRows"_s);
    QVBoxLayout* connected = stack(m_connectedRows, OrvaneSpacing::md);
    connected->addWidget(labelledRow(u"connectedAs"_s, u"Connected as"_s, &m_connectedAs, m_connectedRows));
    m_sinceRow = labelledRow(u"since"_s, u"Since"_s, &m_since, m_connectedRows);
    connected->addWidget(m_sinceRow);
    m_missingScopes =
        pageLabel(u"missingScopes"_s, OrvaneFont::subheadline(), OrvaneColor::warn, m_connectedRows);
    connected->addWidget(m_missingScopes);

    m_scopeUpgrade = new QWidget(m_connectedRows);
    m_scopeUpgrade->setObjectName(u"scopeUpgrade"_s);
    QVBoxLayout* upgrade = stack(m_scopeUpgrade, 6);
    QFont heading = OrvaneFont::body();
    heading.setWeight(QFont::DemiBold);
    upgrade->addWidget(pageLabel(u"scopeUpgradeTitle"_s, heading, OrvaneColor::textPrimary, m_scopeUpgrade,
                                 scopeUpgradeTitle));
    upgrade->addWidget(pageLabel(
        u"scopeUpgradeText"_s, OrvaneFont::subheadline(), OrvaneColor::textSecondary, m_scopeUpgrade,
        u"This computer was connected with fewer permissions than Orvane now offers agents. Connect again "
        u"and approve them in the browser: the lead forms stay assigned to this computer and nothing that "
        u"waits is lost."_s));
    m_updateAccess = pageButton(u"updateAccess"_s, u"Update access…"_s, m_scopeUpgrade);
    m_updateAccess->setProperty("prominent", true);
    connect(m_updateAccess, &QPushButton::clicked, this, &LocalAgentSettingsView::connectAgent);
    upgrade->addWidget(m_updateAccess);
    connected->addWidget(m_scopeUpgrade);

    m_narrowedScopes = pageLabel(u"narrowedScopes"_s, OrvaneFont::subheadline(), OrvaneColor::textSecondary,
                                 m_connectedRows);
    connected->addWidget(m_narrowedScopes);
    m_disconnect = pageButton(u"disconnect"_s, u"Disconnect"_s, m_connectedRows);
    m_disconnect->setProperty("destructive", true);
    connect(m_disconnect, &QPushButton::clicked, this, &LocalAgentSettingsView::confirmDisconnect);
    connected->addWidget(m_disconnect);
    connected->addWidget(pageLabel(
        u"disconnectNote"_s, OrvaneFont::subheadline(), OrvaneColor::textSecondary, m_connectedRows,
        u"Disconnecting stops the agent and forgets its sign-in on this computer. Remove it from the "
        u"web’s Agents page too if you will not reconnect."_s));
    rows->addWidget(m_connectedRows);

    m_notConnectedRows = new QWidget(m_connection);
    m_notConnectedRows->setObjectName(u"notConnectedRows"_s);
    QVBoxLayout* notConnected = stack(m_notConnectedRows, OrvaneSpacing::md);
    m_signInHint =
        pageLabel(u"signInHint"_s, OrvaneFont::callout(), OrvaneColor::textBody, m_notConnectedRows);
    notConnected->addWidget(m_signInHint);
    auto* connectRow = new QHBoxLayout;
    connectRow->setSpacing(OrvaneSpacing::sm);
    m_connect = pageButton(u"connect"_s, u"Connect"_s, m_notConnectedRows);
    m_connect->setProperty("prominent", true);
    connect(m_connect, &QPushButton::clicked, this, &LocalAgentSettingsView::connectAgent);
    connectRow->addWidget(m_connect, 0, Qt::AlignVCenter);
    m_progress = makeSpinner(m_notConnectedRows);
    m_progress->setObjectName(u"connectProgress"_s);
    connectRow->addWidget(m_progress, 0, Qt::AlignVCenter);
    m_cancel = pageButton(u"cancel"_s, u"Cancel"_s, m_notConnectedRows);
    connect(m_cancel, &QPushButton::clicked, this, &LocalAgentSettingsView::cancelConnect);
    connectRow->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_openService = pageButton(u"openService"_s, u"Open Orvane in your browser"_s, m_notConnectedRows);
    ExternalLink::mark(m_openService);
    connect(m_openService, &QPushButton::clicked, this, &LocalAgentSettingsView::openService);
    connectRow->addWidget(m_openService, 0, Qt::AlignVCenter);
    connectRow->addStretch(1);
    notConnected->addLayout(connectRow);

    m_aiRow = new QWidget(m_notConnectedRows);
    m_aiRow->setObjectName(u"aiRow"_s);
    auto* aiLayout = new QHBoxLayout(m_aiRow);
    aiLayout->setContentsMargins(0, 0, 0, 0);
    aiLayout->addWidget(pageLabel(u"aiOff"_s, OrvaneFont::subheadline(), OrvaneColor::warn, m_aiRow,
                                  u"Turn on “Use AI in Orvane” in Settings › AI first. The agent composes "
                                  u"replies with the model chosen there."_s),
                        1);
    auto* openAI = pageButton(u"openAISettings"_s, u"Open Settings › AI"_s, m_aiRow);
    connect(openAI, &QPushButton::clicked, this, &LocalAgentSettingsView::openAISettings);
    aiLayout->addWidget(openAI, 0, Qt::AlignVCenter);
    notConnected->addWidget(m_aiRow);
    m_connectHint = pageLabel(u"connectHint"_s, OrvaneFont::subheadline(), OrvaneColor::textSecondary,
                              m_notConnectedRows, LocalAgentModel::connectHint());
    notConnected->addWidget(m_connectHint);
    rows->addWidget(m_notConnectedRows);

    m_listingHint = pageLabel(u"listingHint"_s, OrvaneFont::subheadline(), OrvaneColor::textSecondary,
                              m_connection, LocalAgentModel::webListingHint());
    rows->addWidget(m_listingHint);
    m_connectError = pageLabel(u"connectError"_s, OrvaneFont::subheadline(), OrvaneColor::bad, m_connection);
    m_connectError->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rows->addWidget(m_connectError);
    m_browserHint = pageLabel(u"browserHint"_s, OrvaneFont::subheadline(), OrvaneColor::warn, m_connection,
                              u"If the browser showed an error or a sign-in page, sign in to Orvane in your "
                              u"browser and press Connect again."_s);
    rows->addWidget(m_browserHint);
    m_openServiceAfterError =
        pageButton(u"openServiceAfterError"_s, u"Open Orvane in your browser"_s, m_connection);
    ExternalLink::mark(m_openServiceAfterError);
    connect(m_openServiceAfterError, &QPushButton::clicked, this, &LocalAgentSettingsView::openService);
    rows->addWidget(m_openServiceAfterError);
    m_openWebAgents = pageButton(u"openWebAgents"_s, u"Open Agents on the web"_s, m_connection);
    ExternalLink::mark(m_openWebAgents);
    connect(m_openWebAgents, &QPushButton::clicked, this, &LocalAgentSettingsView::openWebAgents);
    rows->addWidget(m_openWebAgents);
    m_column->addWidget(m_connection);

    m_connectedSlot = new QVBoxLayout;
    m_connectedSlot->setContentsMargins(0, 0, 0, 0);
    m_connectedSlot->setSpacing(OrvaneSpacing::lg);
    m_column->addLayout(m_connectedSlot);
    if (m_app) {
        m_background = new LocalAgentBackgroundSection(*m_app, this);
        m_column->addWidget(m_background);
    }
    m_column->addStretch(1);

    // Leaving the tab, or the settings, with unsaved playbook edits asks first.
    if (m_router)
        m_router->setLeaveGuard(this, [this] { return confirmLeave(); });
    if (m_app)
        connect(m_app, &AppModel::localAgentChanged, this, &LocalAgentSettingsView::bindAgent);
    bindAgent();
}

LocalAgentSettingsView::~LocalAgentSettingsView() = default;

LocalAgentModel* LocalAgentSettingsView::agent() const {
    return m_agent.data();
}

QDialog* LocalAgentSettingsView::disconnectConfirmation() const {
    return m_confirmDisconnect.data();
}

bool LocalAgentSettingsView::isConnected() const {
    return m_agent && m_agent->store() && m_agent->store()->isConnected();
}

bool LocalAgentSettingsView::confirmLeave() {
    return !m_editor || m_editor->confirmLeave();
}

// The controller is made after the window's first picture; the page follows it once it is.
void LocalAgentSettingsView::bindAgent() {
    LocalAgentModel* current = m_app ? m_app->localAgent() : nullptr;
    if (current == m_agent && (current || m_link))
        return;
    if (m_agent)
        disconnect(m_agent, nullptr, this, nullptr);
    m_agent = current;
    delete m_link;
    m_link = nullptr;
    if (m_agent) {
        m_link = new LocalAgentPlaybookLink(m_agent, this);
        connect(m_agent, &LocalAgentModel::changed, this, &LocalAgentSettingsView::render);
    }
    render();
}

void LocalAgentSettingsView::followStore() {
    AgentResponderStore* current = m_agent ? m_agent->store() : nullptr;
    if (current == m_store)
        return;
    disconnect(m_storeChanged);
    m_store = current;
    if (m_store)
        m_storeChanged =
            connect(m_store, &AgentResponderStore::changed, this, &LocalAgentSettingsView::render);
    // A rebuilt store: the lead forms follow the new one; the editor follows it through its link.
    if (m_leadForms)
        m_leadForms->setStore(m_store);
}

void LocalAgentSettingsView::render() {
    followStore();
    renderConnection();
    syncSections();
}

void LocalAgentSettingsView::renderConnection() {
    LocalAgentModel* model = agent();
    const bool connected = isConnected();
    const bool demo = model && model->isDemo();
    const bool aiOn = model && model->aiEnabled();
    const bool connecting = model && model->connecting();
    const std::optional<AgentIdentity> identity =
        connected ? m_store->identity() : std::optional<AgentIdentity>();

    m_connectedRows->setVisible(connected);
    m_notConnectedRows->setVisible(!connected);
    if (connected) {
        m_connectedAs->setText(model->connectedClientName());
        m_sinceRow->setVisible(identity->connectedAt.has_value());
        if (identity->connectedAt)
            m_since->setText(connectedAtText(*identity->connectedAt));
        const QList<QString> missing = identity->missingScopes();
        m_missingScopes->setVisible(!missing.isEmpty());
        if (!missing.isEmpty())
            m_missingScopes->setText(u"The consent left out "_s + missing.join(u", "_s) +
                                     u". Disconnect and connect again, keeping every permission ticked."_s);
        m_scopeUpgrade->setVisible(identity->scopeUpgradeAvailable && !demo);
        m_updateAccess->setText(connecting ? u"Waiting for the browser…"_s : u"Update access…"_s);
        m_updateAccess->setEnabled(aiOn && !connecting);
        const std::optional<QString> narrowed = LocalAgentModel::narrowedScopesText(identity->narrowedScopes);
        m_narrowedScopes->setVisible(narrowed.has_value());
        m_narrowedScopes->setText(narrowed.value_or(QString()));
    } else {
        m_signInHint->setVisible(!demo);
        if (model && !demo)
            m_signInHint->setText(u"Sign in to Orvane at "_s +
                                  LocalAgentModel::hostLabel(model->environment().baseURL) +
                                  u" in your default browser first, then press Connect."_s);
        m_connect->setText(connecting ? u"Waiting for the browser…"_s : u"Connect"_s);
        m_connect->setEnabled(model && aiOn && !connecting && model->store() &&
                              (demo || model->currentUserId().has_value()));
        m_progress->setVisible(connecting);
        m_cancel->setVisible(connecting);
        m_openService->setVisible(!demo);
        m_aiRow->setVisible(!aiOn);
        m_connectHint->setText(demo ? demoConnectHint : LocalAgentModel::connectHint());
    }
    // What connecting leads to on the web; the demo has no web side.
    m_listingHint->setVisible(!connected && !demo);

    const std::optional<QString> error = model ? model->connectError() : std::nullopt;
    m_connectError->setVisible(error.has_value());
    m_connectError->setText(error.value_or(QString()));
    const bool browserHint = error && LocalAgentModel::isBrowserStepFailure(error) && !demo;
    m_browserHint->setVisible(browserHint);
    // Not connected, the connect row already carries the button.
    m_openServiceAfterError->setVisible(browserHint && connected);
    m_openWebAgents->setVisible(!demo);
}

// The lead forms, the playbook editor and the test reply are there only while connected; they
// go with the connection and come back new with the next one. They are made on the turn after
// the one that asked for them, so the page's first picture does not wait for a hundred forms.
void LocalAgentSettingsView::syncSections() {
    const bool show = isConnected() && m_app;
    if (!show) {
        m_sectionsDue = false;
        delete m_leadForms;
        delete m_editor;
        delete m_testReply;
        m_leadForms = nullptr;
        m_editor = nullptr;
        m_testReply = nullptr;
        return;
    }
    if (m_leadForms || m_sectionsDue)
        return;
    m_sectionsDue = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_sectionsDue)
            return;
        m_sectionsDue = false;
        if (isConnected() && !m_leadForms)
            buildSections();
    });
}

void LocalAgentSettingsView::buildSections() {
    LocalAgentModel* model = agent();
    QPointer<LocalAgentModel> weak(model);
    LeadFormsSection::Agent access;
    access.isDemo = [weak] { return weak && weak->isDemo(); };
    access.aiEnabled = [weak] { return weak && weak->aiEnabled(); };
    access.environment = [weak]() -> std::optional<ServerEnvironment> {
        if (!weak)
            return std::nullopt;
        return weak->environment();
    };
    access.otherWorkspaceText = [weak]() -> std::optional<QString> {
        if (!weak || !weak->answersAnotherWorkspace())
            return std::nullopt;
        const auto workspace = weak->connectedWorkspace();
        return LocalAgentModel::otherWorkspaceText(workspace ? workspace->name : std::nullopt);
    };
    access.monitor = [weak](const LeadFormSummary& form, bool on) {
        if (weak)
            weak->monitorLeadForm(form, on);
    };
    access.setAsResponder = [weak](const LeadFormSummary& form) {
        if (weak)
            weak->setAsResponder(form);
    };
    m_leadForms = new LeadFormsSection(model->leadForms(), m_store, std::move(access), this);
    m_connectedSlot->addWidget(m_leadForms);
    m_editor = new PlaybookEditorView(m_link, this);
    m_connectedSlot->addWidget(m_editor);
    m_testReply = new LocalAgentTestReplySection(*m_app, this);
    m_connectedSlot->addWidget(m_testReply);
    keepTabOrderAsShown();
}

// Qt's Tab order is the order widgets were made in: the sections made now would come after the
// background section below them, and after whatever the window made meanwhile (the settings
// list's rows), so Tab from the connection card jumped past the lead forms and the playbook.
// The sections' controls go right after the card's, and the background section's after theirs.
void LocalAgentSettingsView::keepTabOrderAsShown() {
    if (!m_background)
        return;
    QWidget* const start = window();
    const auto inAny = [](QWidget* widget, std::initializer_list<QWidget*> blocks) {
        return std::any_of(blocks.begin(), blocks.end(),
                           [widget](QWidget* block) { return block && block->isAncestorOf(widget); });
    };
    QWidget* card = nullptr;
    QList<QWidget*> sections;
    QList<QWidget*> background;
    QWidget* widget = start;
    do {
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (m_connection && m_connection->isAncestorOf(widget))
                card = widget;
            else if (inAny(widget, {m_leadForms, m_editor, m_testReply}))
                sections.append(widget);
            else if (m_background->isAncestorOf(widget))
                background.append(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    if (sections.isEmpty())
        return;
    QWidget* last = card ? card : sections.takeFirst();
    for (QWidget* next : std::as_const(sections) + std::as_const(background)) {
        QWidget::setTabOrder(last, next);
        last = next;
    }
}

void LocalAgentSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !m_app)
        return;
    bindAgent();
    QPointer<LocalAgentModel> model = agent();
    if (!model)
        return;
    // Brings the agent in line with the services (nothing when they are unchanged), then reads
    // the lead forms again.
    model->bindServices(m_app->services(), m_app->assistant());
    model->leadForms()->reload();
}

// ---- focus ----

// Qt passes the focus of a control that is hidden or disabled to the next one in the chain, which
// may be in another section, and the page scrolls to it; a rebuilt row loses it the same way. On
// this page the focus stays in the card where it was.
bool LocalAgentSettingsView::focusNextPrevChild(bool next) {
    // The window's focus, also while another window is active (a disabled control passes it on
    // even then).
    QWidget* focused = window()->focusWidget();
    if (focused && isAncestorOf(focused) && (!focused->isVisibleTo(this) || !focused->isEnabled())) {
        keepFocusOf(focused);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void LocalAgentSettingsView::keepFocusOf(QWidget* leaving) {
    KeptFocus kept;
    kept.name = leaving->objectName();
    for (QWidget* up = leaving->parentWidget(); up && up != this; up = up->parentWidget()) {
        if (qobject_cast<QGroupBox*>(up) || up->parentWidget() == this) {
            kept.card = up;
            break;
        }
    }
    kept.centre = leaving->mapTo(this, leaving->rect().center());
    kept.keyboard = FocusRing::install().target() == leaving;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            kept.scroll = area->verticalScrollBar()->value();
            break;
        }
    }
    const bool pending = m_keptFocus.has_value();
    // Losing it again before it is placed (disabled, then hidden) keeps what the first loss saw.
    if (pending && m_keptFocus->name == kept.name) {
        kept.keyboard = kept.keyboard || m_keptFocus->keyboard;
        kept.scroll = m_keptFocus->scroll;
    }
    m_keptFocus = kept;
    // The controls that take its place are made by the rest of this turn and shown on the next
    // one (a layout shows a new control later): the focus goes on the turn after that.
    if (!pending)
        QTimer::singleShot(0, this,
                           [this] { QTimer::singleShot(0, this, &LocalAgentSettingsView::placeKeptFocus); });
}

namespace {

bool takesFocus(const QWidget* widget, const QWidget* page) {
    return widget && widget->isVisibleTo(page) && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

// The control that takes a named control's place: Connect and Disconnect stand for each other,
// Cancel for the Connect that waits for the browser.
QWidget* LocalAgentSettingsView::replacementFor(const QString& name) const {
    QList<QWidget*> candidates;
    if (name == u"connect"_s)
        candidates = {m_cancel, m_disconnect, m_updateAccess};
    else if (name == u"disconnect"_s || name == u"confirmDisconnect"_s)
        candidates = {m_connect, m_openService};
    else if (name == u"cancel"_s)
        candidates = {m_connect, m_disconnect};
    else if (name == u"updateAccess"_s)
        candidates = {m_disconnect};
    for (QWidget* candidate : candidates)
        if (takesFocus(candidate, this))
            return candidate;
    return nullptr;
}

// A window that was not active when the control went away (a dialog or the browser had it) heard
// of no focus to pass on; on its return Qt would pick the next control in the chain, so the
// page places it first.
bool LocalAgentSettingsView::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        QWidget* held = window()->focusWidget();
        if (held && isAncestorOf(held) && !takesFocus(held, this)) {
            keepFocusOf(held);
            placeKeptFocus();
        }
    }
    return QWidget::event(event);
}

void LocalAgentSettingsView::placeKeptFocus() {
    if (!m_keptFocus)
        return;
    KeptFocus kept = *std::exchange(m_keptFocus, std::nullopt);
    // Focus that moved on meanwhile (a click, a dialog) is left where it went.
    if (QWidget* focused = QApplication::focusWidget();
        focused && focused != this && focused->isVisible() && focused->isEnabled())
        return;
    QWidget* target = replacementFor(kept.name);
    // A rebuilt control comes back under its name; otherwise the nearest control in the card.
    QWidget* scope = kept.card ? kept.card.data() : this;
    if (!target && !kept.name.isEmpty())
        for (QWidget* same : scope->findChildren<QWidget*>(kept.name))
            if (takesFocus(same, this)) {
                target = same;
                break;
            }
    const auto nearest = [this, &kept](QWidget* in) -> QWidget* {
        QWidget* found = nullptr;
        int best = std::numeric_limits<int>::max();
        for (QWidget* candidate : in->findChildren<QWidget*>()) {
            if (!takesFocus(candidate, this))
                continue;
            const int distance =
                (candidate->mapTo(this, candidate->rect().center()) - kept.centre).manhattanLength();
            if (distance < best) {
                best = distance;
                found = candidate;
            }
        }
        return found;
    };
    if (!target)
        target = nearest(scope);
    // A card whose controls are all unavailable for a moment (Connect while the demo connects)
    // gets them back shortly: the focus waits for them a few seconds before it leaves the card.
    if (!target && kept.attempts < 30) {
        ++kept.attempts;
        m_keptFocus = kept;
        QTimer::singleShot(100, this, &LocalAgentSettingsView::placeKeptFocus);
        return;
    }
    if (!target)
        target = nearest(this);
    if (target)
        target->setFocus(kept.keyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
    if (kept.scroll >= 0)
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->verticalScrollBar()->setValue(kept.scroll);
                break;
            }
}

// ---- actions ----

void LocalAgentSettingsView::connectAgent() {
    if (m_agent)
        m_agent->connect();
}

void LocalAgentSettingsView::cancelConnect() {
    if (m_agent && m_agent->store())
        m_agent->store()->cancelConnect();
}

// Forgetting the sign-in cannot be undone here (connecting again goes through the browser), so
// it is asked first; only the destructive button disconnects.
void LocalAgentSettingsView::confirmDisconnect() {
    if (m_confirmDisconnect || !isConnected())
        return;
    // Asked inside the window, as the discard question is: a window of its own had its title cut
    // by the window manager.
    QDialog* prompt = promptInWindow(this, disconnectTitle,
                                     agent() && agent()->isDemo() ? demoDisconnectMessage : disconnectMessage,
                                     u"Disconnect"_s, u"Cancel"_s, true);
    prompt->setObjectName(u"disconnectConfirmation"_s);
    if (auto* accept = prompt->findChild<QPushButton*>(u"SheetPromptAccept"_s))
        accept->setObjectName(u"confirmDisconnect"_s);
    m_confirmDisconnect = prompt;
    // Put away from the keyboard (Escape), the question gives the focus back as a key would, so
    // Disconnect shows the ring; a click on Cancel gives it back without one.
    auto* byKey = new KeyAnswerWatch(prompt);
    connect(prompt, &QDialog::finished, this, [this, prompt, byKey](int result) {
        prompt->deleteLater();
        if (result == QDialog::Accepted) {
            disconnectAgent();
        } else if (byKey->answered() && m_disconnect && m_disconnect->hasFocus()) {
            m_disconnect->clearFocus();
            m_disconnect->setFocus(Qt::ShortcutFocusReason);
        }
    });
}

void LocalAgentSettingsView::disconnectAgent() {
    // The question had the focus when the rows changed, so Qt passed nothing on: Connect, which
    // takes Disconnect's place, gets it here (and so again when the window is active).
    QPointer<LocalAgentSettingsView> self(this);
    disconnectThenReload(m_agent, [self] {
        if (!self)
            return;
        QWidget* focused = self->window()->focusWidget();
        if (focused && focused != self->m_disconnect && focused->isVisible() && focused->isEnabled())
            return;
        if (QWidget* target = self->replacementFor(u"disconnect"_s))
            target->setFocus(Qt::OtherFocusReason);
    });
}

void LocalAgentSettingsView::openService() {
    if (m_agent)
        m_agent->openWebPath(u"/"_s);
}

void LocalAgentSettingsView::openWebAgents() {
    if (m_agent)
        m_agent->openWebPath(u"/settings/agents"_s);
}

void LocalAgentSettingsView::openAISettings() {
    if (m_router && m_router->settingsTab() != SettingsTab::ai)
        m_router->setSettingsTab(SettingsTab::ai);
}

} // namespace orvane
