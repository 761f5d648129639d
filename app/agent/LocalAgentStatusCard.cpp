/*
 * Builds the status and activity sections and rebuilds their rows whenever the followed agent or
 * the assistant reports a change. Each render empties both layouts, fills them from the current
 * model and its store, and then brings a background loop into line. That loop reloads the form
 * connections at intervals while the card is visible and the store has a connection id. Model and
 * store may be absent at any render and may vanish before a click, so rows test for them and
 * button handlers hold weak pointers.
 */
#include "app/agent/LocalAgentStatusCard.h"

#include "app/agent/LocalAgentFollower.h"

#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/approvals/LeadFormsModel.h"
#include "agent/flooring/WireEnum.h"
#include "agent/service/AgentResponderStore.h"
#include "api/core/Endpoint.h"
#include "api/core/WebAddresses.h"
#include "app/agent/LocalAgentActivityRow.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentStateIcon.h"
#include "app/agent/LocalAgentTexts.h"
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WebHandoff.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
using Kind = LocalAgentState::Kind;

namespace {

TokenLabel* cardText(const QString& text, const QFont& font, std::function<QColor()> color, QWidget* parent,
                     const QString& name = {}) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    // Names, summaries and error messages pass through here; as plain text, any markup in them is
    // shown as characters instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QPushButton* cardButton(const QString& title, const QString& name, bool small, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    if (small)
        button->setFont(OrvaneFont::subheadline());
    // Keeps the button at its size hint, so a row's spare width goes to the text beside it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// Empties a layout; widgets go later, since one of them may be the button whose click is
// being handled.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater leaves the widget alive until the event loop runs again, so it is hidden
            // now; otherwise the old row would stay visible among the new ones.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        // takeAt hands over ownership of the item. Deleting it does not delete a widget it held,
        // and for a nested layout the item is that layout itself, which is why it is emptied
        // first.
        delete item;
    }
}

// The host of the server's address, or the whole address without one.
QString serverLabel(const QUrl& url) {
    const QString host = url.host(QUrl::FullyEncoded);
    return host.isEmpty() ? url.toString(QUrl::FullyEncoded) : host;
}

// Picks the attentions that get their own row with a Dismiss button in renderStatus. A kind that
// is not listed gets no row.
bool showsAttentionRow(AgentAttention::Kind kind) {
    using A = AgentAttention::Kind;
    switch (kind) {
    case A::notAssignedResponder:
    case A::modelUnavailable:
    case A::conversationNeedsHuman:
    case A::actionsPaused:
    case A::inboxDisabled:
    case A::fileSetAside:
        return true;
    case A::insufficientScopes:
    case A::repeatedFailures:
    case A::workspaceChanged:
    case A::reconsentRequired:
        break;
    }
    return false;
}

// Takes the singular of a unit that forms its plural with "s": 1 gives "1 minute", 2 gives "2
// minutes".
QString unitText(qint64 count, const char* unit) {
    return QString::number(count) + u' ' + QString::fromLatin1(unit) + (count == 1 ? u""_s : u"s"_s);
}

} // namespace

// The demo test comes first, so a demo never names a server, whatever the other arguments say. A
// connected store without a workspace name gets the shorter sentence with only server and client.
QString LocalAgentStatusCard::bindingText(bool isDemo, const QUrl& baseURL, bool connected,
                                          const std::optional<QString>& workspaceName,
                                          const QString& clientName) {
    if (isDemo)
        return u"Bound to the demo workspace as "_s + clientName + u". Nothing leaves this computer."_s;
    const QString server = serverLabel(baseURL);
    if (!connected)
        return u"Not connected to "_s + server + u"."_s;
    if (workspaceName)
        return u"Bound to "_s + *workspaceName + u" on "_s + server + u" as "_s + clientName;
    return u"Bound to "_s + server + u" as "_s + clientName;
}

QString LocalAgentStatusCard::bindingText() const {
    const LocalAgentModel* model = agent();
    if (!model)
        return bindingText(false, QUrl(), false, std::nullopt, LocalAgentTexts::defaultClientName());
    const AgentResponderStore* store = model->store();
    // No connected workspace and a workspace without a name both end up as nullopt, and so read
    // the same.
    const auto workspace = model->connectedWorkspace();
    return bindingText(model->isDemo(), model->environment().baseURL, store && store->isConnected(),
                       workspace ? workspace->name : std::nullopt, model->connectedClientName());
}

// The first matching rule wins, so the order matters. The returned title is also what headerRow
// compares to choose the click handler: a title reworded here must be reworded there, or its
// button falls into the last branch and resumes the agent.
std::optional<QString> LocalAgentStatusCard::headerButton(bool aiEnabled, bool hasStore, bool connected,
                                                          bool workspaceChange,
                                                          const LocalAgentState& state) {
    const bool storeConnected = hasStore && connected;
    // Has to precede the needsAttention rule: with AI off and the store connected,
    // localAgentStateFor yields needsAttention, and the button would otherwise say "Reconnect".
    if (!aiEnabled && storeConnected)
        return u"Turn on AI"_s;
    // renderStatus shows two buttons of its own for a workspace change, so the header adds none.
    if (workspaceChange)
        return std::nullopt;
    if (state.kind() == Kind::needsAttention)
        return u"Reconnect"_s;
    // Must stand before the Resume rule, which would otherwise match this pause too.
    if (state.kind() == Kind::paused && state.pause() == LocalAgentState::Pause::signedOut)
        return std::nullopt;
    if (state.isWorking())
        return u"Pause"_s;
    // What is left without a button is a disconnected or authorizing state, or a pause or idle
    // state whose store is not connected.
    if (storeConnected && (state.kind() == Kind::paused || state.kind() == Kind::idle))
        return u"Resume"_s;
    return std::nullopt;
}

QString LocalAgentStatusCard::eventText(const std::optional<AgentActivityEntry>& entry,
                                        const QDateTime& now) {
    if (!entry)
        return u"None yet"_s;
    return entry->summary + u" · "_s + agentTimeText(entry->at, now);
}

const QString LocalAgentStatusCard::noFormsCheckedText = u"No forms monitored"_s;

// Words the distance between two times, in either direction: a time after `now` reads "in 5
// minutes" or "tomorrow". Units are cut, not rounded, so 119 seconds is "1 minute ago".
QString LocalAgentStatusCard::checkedText(const QDateTime& at, const QDateTime& now) {
    const qint64 seconds = at.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = std::abs(seconds);
    const auto relative = [past](const QString& amount) {
        return past ? amount + u" ago"_s : u"in "_s + amount;
    };
    if (span < 1)
        return u"now"_s;
    if (span < 60)
        return relative(unitText(span, "second"));
    // Tested before the calendar days, so 23:50 seen at 00:10 is "20 minutes ago" and not
    // "yesterday".
    if (span < 3600)
        return relative(unitText(span / 60, "minute"));
    // Counts changes of the local date, not stretches of 24 hours. From 23:00 to 01:00 the span is
    // 7200 seconds but days is 1, so the hour rule is passed over and the result is "yesterday".
    const qint64 days = at.toLocalTime().date().daysTo(now.toLocalTime().date());
    if (span < 86400 && days == 0)
        return relative(unitText(span / 3600, "hour"));
    // On a local day of 25 hours, when clocks go back, a span of 86400 seconds can still have days
    // 0. The lower bound of 1 makes that "yesterday" instead of "0 days ago". The sign is dropped
    // because `past` already holds the direction.
    const qint64 wholeDays = std::max<qint64>(1, std::abs(days));
    if (wholeDays == 1)
        return past ? u"yesterday"_s : u"tomorrow"_s;
    if (wholeDays < 7)
        return relative(unitText(wholeDays, "day"));
    if (wholeDays < 31) {
        // 7 to 13 days give 1 and read "last week"; 20 days give 2, and 30 days give 4.
        const qint64 weeks = wholeDays / 7;
        if (weeks == 1)
            return past ? u"last week"_s : u"next week"_s;
        return relative(unitText(weeks, "week"));
    }
    if (wholeDays < 365) {
        // Months are blocks of 30 days: 31 to 59 days read "last month", 60 days "2 months ago",
        // and 364 days "12 months ago".
        const qint64 months = std::max<qint64>(1, wholeDays / 30);
        if (months == 1)
            return past ? u"last month"_s : u"next month"_s;
        return relative(unitText(months, "month"));
    }
    // Years are blocks of 365 days, so 729 days is still "last year" and 730 is "2 years ago".
    const qint64 years = wholeDays / 365;
    if (years == 1)
        return past ? u"last year"_s : u"next year"_s;
    return relative(unitText(years, "year"));
}

// Returns the first match, which is the latest one as long as the list runs from newest to oldest;
// renderStatus takes its first entry as the last event on the same terms. A draft that still
// awaits approval counts as a reply.
std::optional<AgentActivityEntry> LocalAgentStatusCard::lastReply(const QList<AgentActivityEntry>& activity) {
    for (const AgentActivityEntry& entry : activity) {
        if (entry.kind == AgentActivityEntry::Kind::replied ||
            entry.kind == AgentActivityEntry::Kind::draftAwaitingApproval)
            return entry;
    }
    return std::nullopt;
}

LocalAgentStatusCard::LocalAgentStatusCard(AppModel& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    // Created before everything else because agent() reads through it, and the render() at the end
    // of this constructor calls agent(). The two row layouts must exist by then as well.
    m_follow = new LocalAgentFollower(
        m_app, LocalAgentFollower::Approvals::ignored, [this] { render(); }, this);
    setObjectName(u"LocalAgentStatusCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrvaneSpacing::sm);

    m_statusBox = new QGroupBox(u"Status"_s, this);
    m_statusBox->setObjectName(u"statusSection"_s);
    m_statusRows = new QVBoxLayout(m_statusBox);
    m_statusRows->setSpacing(OrvaneSpacing::md);
    column->addWidget(m_statusBox);
    // Made once and placed outside the status box, so clearing the rows leaves it alone;
    // renderStatus only changes its text and colour.
    m_footer = cardText(QString(), OrvaneFont::subheadline(), OrvaneColor::textSecondary, this, u"footer"_s);
    column->addWidget(m_footer);

    m_activityBox = new QGroupBox(u"Activity"_s, this);
    m_activityBox->setObjectName(u"activitySection"_s);
    m_activityRows = new QVBoxLayout(m_activityBox);
    m_activityRows->setSpacing(OrvaneSpacing::md);
    column->addSpacing(OrvaneSpacing::md);
    column->addWidget(m_activityBox);
    // Extra height goes below the sections, never between their rows.
    column->addStretch(1);

    // The footer depends on the assistant's remote server, so its changes must redraw the card
    // too. Without an assistant the footer is worded with no remote host.
    if (AssistantModel* assistant = m_app.assistant()) {
        connect(assistant, &AssistantModel::providerChanged, this, &LocalAgentStatusCard::render);
        connect(assistant, &AssistantModel::enabledChanged, this, &LocalAgentStatusCard::render);
    }
    render();
}

LocalAgentStatusCard::~LocalAgentStatusCard() {
    stopRefresh();
}

// The running loop has its own copy of the clock, and syncRefresh keeps a loop whose connection id
// is unchanged. The loop is therefore stopped first, so that the next one starts with the new
// clock.
void LocalAgentStatusCard::setClock(AgentClock clock) {
    m_clock = std::move(clock);
    stopRefresh();
    syncRefresh();
}

LocalAgentModel* LocalAgentStatusCard::agent() const {
    return m_follow->agent();
}

// Rows are replaced, not updated, so no pointer to a row widget may be kept from one call to the
// next.
void LocalAgentStatusCard::render() {
    renderStatus();
    renderActivity();
    syncRefresh();
}

// Without a model this shows the default disconnected state, for which headerButton returns no
// title.
QWidget* LocalAgentStatusCard::headerRow(QWidget* parent) {
    LocalAgentModel* model = agent();
    const LocalAgentState state = model ? model->state() : LocalAgentState();
    auto* header = new QWidget(parent);
    header->setObjectName(u"headerRow"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrvaneSpacing::lg);
    row->addWidget(new LocalAgentStateIcon(state, header), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(cardText(state.title(), OrvaneFont::body(QFont::DemiBold), OrvaneColor::textPrimary,
                              header, u"stateTitle"_s));
    lines->addWidget(cardText(bindingText(), OrvaneFont::subheadline(), OrvaneColor::textSecondary, header,
                              u"bindingLine"_s));
    row->addLayout(lines, 1);

    const AgentResponderStore* store = model ? model->store() : nullptr;
    const std::optional<QString> title =
        headerButton(model ? model->aiEnabled() : true, store, store && store->isConnected(),
                     model && model->workspaceChange().has_value(), state);
    if (!title)
        return header;
    auto* button = cardButton(*title, u"headerButton"_s, false, header);
    QPointer<LocalAgentModel> weak(model);
    // The title is the only link between headerButton and these handlers. The last branch takes
    // whatever the first three do not, which today is "Resume".
    if (*title == u"Turn on AI"_s) {
        connect(button, &QPushButton::clicked, this, [this] {
            // The main window moves the settings area to the AI page.
            m_app.setPendingShellAction(ShellAction::settingsPage(SettingsTab::ai));
        });
    } else if (*title == u"Reconnect"_s) {
        connect(button, &QPushButton::clicked, this, [weak] {
            if (weak)
                weak->reconnect();
        });
    } else if (*title == u"Pause"_s) {
        // Pausing goes to the store directly, while reconnecting and resuming go through the
        // model. The store is looked up at the click, since the model may no longer have the one
        // it had when the row was drawn.
        connect(button, &QPushButton::clicked, this, [weak] {
            if (weak && weak->store())
                weak->store()->pause();
        });
    } else {
        connect(button, &QPushButton::clicked, this, [weak] {
            if (weak)
                weak->resume();
        });
    }
    row->addWidget(button, 0, Qt::AlignTop);
    return header;
}

// Names the row `name` and its value label `name` plus "Value", so "model" yields "model" and
// "modelValue". The value takes the width that the label leaves free.
void LocalAgentStatusCard::addLabelled(const QString& name, const QString& label, const QString& value,
                                       std::function<QColor()> color, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrvaneSpacing::lg);
    row->addWidget(cardText(label, OrvaneFont::body(), OrvaneColor::textPrimary, line), 0, Qt::AlignTop);
    auto* shown = cardText(value, OrvaneFont::body(), std::move(color), line, name + u"Value"_s);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(shown, 1);
    m_statusRows->addWidget(line);
}

// Rows appear in the order of the tests below. Several can hold at once, and each of them copes
// with a missing model or store.
void LocalAgentStatusCard::renderStatus() {
    clear(m_statusRows);
    QWidget* box = m_statusBox;
    LocalAgentModel* model = agent();
    m_statusRows->addWidget(headerRow(box));
    // Captures locals by reference, so it may be called only within this method and must not be
    // handed to a signal.
    const auto addText = [&](const QString& name, const QString& text, std::function<QColor()> color) {
        m_statusRows->addWidget(cardText(text, OrvaneFont::subheadline(), std::move(color), box, name));
    };
    const LocalAgentState state = model ? model->state() : LocalAgentState();
    AgentResponderStore* store = model ? model->store() : nullptr;
    QPointer<LocalAgentModel> weak(model);

    // The title of this state leaves the message out, so it gets a line of its own.
    if (state.kind() == Kind::needsAttention)
        addText(u"attentionMessage"_s, state.text(), OrvaneColor::warn);
    if (const auto change = model ? model->workspaceChange() : std::nullopt) {
        auto* choices = new QWidget(box);
        choices->setObjectName(u"workspaceChoice"_s);
        auto* row = new QHBoxLayout(choices);
        row->setContentsMargins(0, 0, 0, 0);
        auto* answer =
            cardButton(u"Answer for “"_s + change->second + u"”"_s, u"answerForWorkspace"_s, false, choices);
        connect(answer, &QPushButton::clicked, this, [weak] {
            if (weak)
                weak->answerForCurrentWorkspace();
        });
        auto* again = cardButton(u"Connect again"_s, u"connectAgain"_s, false, choices);
        connect(again, &QPushButton::clicked, this, [weak] {
            if (weak)
                weak->connectAgain();
        });
        row->addWidget(answer);
        row->addWidget(again);
        row->addStretch(1);
        m_statusRows->addWidget(choices);
    }
    // headerButton offers nothing for this pause, so the notice is what tells the user why the
    // agent stands still.
    if (state.kind() == Kind::paused && state.pause() == LocalAgentState::Pause::signedOut)
        addText(u"signedOutNotice"_s, LocalAgentTexts::signedOutBody(), OrvaneColor::warn);
    // Reads the store's own attention, not the shown state, so this row can appear while the agent
    // is listening or paused.
    if (store && store->attention() && showsAttentionRow(store->attention()->kind())) {
        auto* line = new QWidget(box);
        line->setObjectName(u"attentionRow"_s);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        // Only a paused state counts as not answering, and the message is worded accordingly.
        const bool answering = state.kind() != Kind::paused;
        row->addWidget(cardText(store->attention()->message(answering), OrvaneFont::subheadline(),
                                OrvaneColor::warn, line, u"attentionRowText"_s),
                       1, Qt::AlignTop);
        auto* dismiss = cardButton(u"Dismiss"_s, u"dismiss"_s, true, line);
        // The handler needs this store and not just the model, so the store is tracked by a weak
        // pointer of its own.
        QPointer<AgentResponderStore> weakStore(store);
        connect(dismiss, &QPushButton::clicked, this, [weakStore] {
            if (weakStore)
                weakStore->dismissAttention();
        });
        row->addWidget(dismiss, 0, Qt::AlignTop);
        m_statusRows->addWidget(line);
    }
    if (const auto lapse = model ? model->signInLapseText() : std::nullopt) {
        const bool warn = lapse->second;
        addText(u"signInLapse"_s, lapse->first, warn ? OrvaneColor::warn : OrvaneColor::textSecondary);
    }
    if (const auto seen = model ? model->lastSeenText() : std::nullopt) {
        const bool stale = seen->second;
        addText(u"lastSeen"_s, seen->first, stale ? OrvaneColor::warn : OrvaneColor::textSecondary);
    }
    if (store && store->sweepOnly())
        addText(
            u"sweepOnly"_s,
            u"This Orvane server cannot deliver events to a computer yet, so the agent checks the monitored "
            u"forms every minute instead. Replies still work; a form’s responder can be set once a "
            u"connection id appears."_s,
            OrvaneColor::textSecondary);
    // A store can only have come from a model, so `model` is not null inside this block and is
    // used without a test.
    if (store && store->isConnected()) {
        const QList<AgentActivityEntry>& activity = store->activity();
        addLabelled(u"lastEvent"_s, u"Last event"_s,
                    eventText(activity.isEmpty() ? std::nullopt : std::optional(activity.first())),
                    OrvaneColor::textSecondary, box);
        addLabelled(u"lastReply"_s, u"Last reply"_s, eventText(lastReply(activity)),
                    OrvaneColor::textSecondary, box);
        // With no form monitored the agent has nothing to check, so "Not yet" would wait for ever.
        const QString checked = store->lastPollAt() ? checkedText(*store->lastPollAt(), m_clock.now())
                                : store->monitoredForms().isEmpty() ? noFormsCheckedText
                                                                    : u"Not yet"_s;
        addLabelled(u"lastChecked"_s, u"Last checked"_s, checked, OrvaneColor::textSecondary, box);
        // With AI off the provider's name is withheld, even if the store still has one; with AI
        // on, a missing name shows as a dash.
        const QString modelName =
            model->aiEnabled() ? store->providerName().value_or(u"—"_s) : u"None (AI is off)"_s;
        addLabelled(u"model"_s, u"Model"_s, modelName, OrvaneColor::textSecondary, box);
        if (const std::optional<QString> host = model->refusedModelHost())
            addText(
                u"refusedModelHost"_s,
                u"The model server at "_s + *host +
                    u" is outside this computer's network, so the agent sends it no inquiries: its model "
                    u"calls "
                    u"stay local. Flooring inquiries are answered from your rules, leads are still captured "
                    u"(with a follow-up when you must answer), and other inquiries are left for you. Chat "
                    u"still uses that server."_s,
                OrvaneColor::warn);
        if (store->lastError()) {
            addLabelled(u"lastError"_s, u"Last error"_s, *store->lastError(), OrvaneColor::bad, box);
            if (auto* value = findChild<TokenLabel*>(u"lastErrorValue"_s))
                value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
    }

    const AssistantModel* assistant = m_app.assistant();
    const std::optional<QString> remote = assistant ? assistant->remoteServerHost() : std::nullopt;
    const bool refused = model && model->refusedModelHost().has_value();
    // Runs on every render, also with no model, since the text needs only the remote host and
    // whether a model server was refused.
    m_footer->setText(LocalAgentModel::dataFlowText(remote, refused));
    m_footer->setColorSource(remote ? OrvaneColor::warn : OrvaneColor::textSecondary);
}

void LocalAgentStatusCard::renderActivity() {
    clear(m_activityRows);
    LocalAgentModel* model = agent();
    const AgentResponderStore* store = model ? model->store() : nullptr;
    const bool shown = store && !store->activity().isEmpty();
    // Hides the whole box, title included, when there is no store or no entry. The old rows are
    // already gone by then, so nothing stale returns when the box is shown again.
    m_activityBox->setVisible(shown);
    if (!shown)
        return;
    const bool demo = model->isDemo();
    QPointer<LocalAgentModel> weak(model);
    LocalAgentActivityRow::Open open;
    // In the demo `open` keeps its default value, so the rows are given no handler for web links.
    if (!demo)
        open = [weak](const AgentActivityLink& link) {
            if (weak)
                weak->openWebPath(link.path);
        };
    // mid() copes with a list shorter than activityRows and then returns all of it.
    for (const AgentActivityEntry& entry : store->activity().mid(0, activityRows)) {
        auto* line = new QWidget(m_activityBox);
        line->setObjectName(u"activityLine"_s);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrvaneSpacing::md);
        row->addWidget(new LocalAgentActivityRow(entry, false, open, line), 1);
        // Opening an inquiry leads to the web, so it needs a request id and is left out of the
        // demo. Reviewing a draft works inside the application through the approvals model, so it
        // needs only a conversation id and stays available in the demo.
        if (entry.kind == AgentActivityEntry::Kind::needsHuman && entry.requestId && !demo) {
            auto* button = cardButton(u"Open"_s, u"activityOpen"_s, true, line);
            ExternalLink::mark(button);
            connect(button, &QPushButton::clicked, this,
                    [this, requestId = *entry.requestId] { openInquiry(requestId); });
            row->addWidget(button, 0, Qt::AlignTop);
        } else if (entry.kind == AgentActivityEntry::Kind::draftAwaitingApproval && entry.conversationId) {
            auto* button = cardButton(u"Review…"_s, u"activityReview"_s, true, line);
            connect(button, &QPushButton::clicked, this,
                    [weak, sheet = AgentApprovalsModel::Sheet{*entry.conversationId, entry.requestId}] {
                        if (weak)
                            weak->approvals()->setSheet(sheet);
                    });
            row->addWidget(button, 0, Qt::AlignTop);
        }
        m_activityRows->addWidget(line);
    }
}

void LocalAgentStatusCard::openInquiry(const QString& requestId) {
    const LocalAgentModel* model = agent();
    if (!model)
        return;
    const ServerEnvironment& environment = model->environment();
    const QUrl url = WebAddresses::webURL(environment, u"/settings/discovery"_s,
                                          u"inquiry="_s + percentEncodePathComponent(requestId));
    // An address that does not belong to the configured server is not opened, and the click then
    // has no effect.
    if (linkMatchesServer(url, environment))
        open(url);
}

// The first handler that is set takes the address: the card's own, then the application's, and
// ExternalLink only when neither exists.
void LocalAgentStatusCard::open(const QUrl& url) {
    if (openUrl)
        openUrl(url);
    else if (m_app.openExternalURL)
        m_app.openExternalURL(url);
    else
        ExternalLink::open(url, this);
}

void LocalAgentStatusCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncRefresh();
}

// Qt also sends hide events when a window is minimised, and isVisible() can stay true then. The
// loop is therefore stopped outright instead of through syncRefresh.
void LocalAgentStatusCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopRefresh();
}

// Cancels before letting go of the source, since the loop holds a token from it and learns of the
// end that way. Clearing the key lets the next syncRefresh start again for the same connection.
// Calling this with no loop running does nothing.
void LocalAgentStatusCard::stopRefresh() {
    if (m_refresh)
        m_refresh->cancel();
    m_refresh.reset();
    m_refreshKey.reset();
}

// Starts, keeps or ends the loop so that one runs exactly when the card is visible and the store's
// identity has a connection id. It can be called at any time, and render does so after each
// rebuild.
void LocalAgentStatusCard::syncRefresh() {
    const AgentResponderStore* store = m_follow->agent() ? m_follow->agent()->store() : nullptr;
    const std::optional<QString> key =
        store && store->identity() ? store->identity()->connectionId : std::nullopt;
    if (!isVisible() || !key) {
        stopRefresh();
        return;
    }
    // Keeps the loop across renders of the same connection. Restarting it each time would begin
    // its sleep anew, and frequent renders could put off the reload for ever.
    if (m_refresh && key == m_refreshKey)
        return;
    stopRefresh();
    m_refresh.emplace();
    m_refreshKey = key;
    // The task is not awaited: a QCoro task starts at once, runs to its first suspension and
    // carries on after the returned object is dropped. From here on only the token and the card's
    // weak pointer tie it to this widget.
    refreshLoop(this, m_clock, m_refresh->token());
}

// The arguments are taken by value, so they live in the coroutine's frame for as long as it is
// suspended, even if the card is destroyed meanwhile. It sleeps first, so the first reload comes
// one interval after the start.
QCoro::Task<void> LocalAgentStatusCard::refreshLoop(QPointer<LocalAgentStatusCard> card, AgentClock clock,
                                                    CancellationToken token) {
    while (true) {
        if (token.isCancelled() || !card)
            co_return;
        try {
            co_await clock.sleep(connectionsRefresh, token);
        } catch (const std::exception&) {
            // A sleep cut short is looked at below: only a cancelled task ends.
        }
        // Everything may have changed during the sleep, so it is all tested again, with the card
        // before its follower is touched.
        if (token.isCancelled() || !card || !card->m_follow->agent())
            co_return;
        // Looked up again in each round instead of being kept across the sleep. If there are no
        // forms, this round is skipped and the loop goes on.
        QPointer<LeadFormsModel> forms(card->m_follow->agent()->leadForms());
        // Awaited before the next sleep, so reloads of one loop never overlap and the interval
        // counts from the end of the last one. The token is not passed on: a reload under way when
        // the loop is cancelled runs to its end, and the test at the top then finishes the loop.
        if (forms)
            co_await forms->reloadConnections();
    }
}

} // namespace orvane
