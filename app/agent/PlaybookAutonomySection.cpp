/*
 * Edits the part of a playbook draft that says what the agent may do on its own. Each control
 * writes to the shared draft and calls changed(), which redraws everything through render() and
 * then emits edited(). The team list arrives separately: showing the section, or a change of the
 * connection facts in teamsTaskKey(), starts a load, and m_generation decides whether its answer
 * still counts. The agent's store is watched as well, because render() takes the write limits from
 * the saved playbook and not from the draft.
 */
#include "app/agent/PlaybookAutonomySection.h"

#include "agent/service/AgentResponderStore.h"
#include "app/agent/PlaybookAgentLink.h"
#include "design/page/PageChrome.h"
#include "design/page/Spinner.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace autonomy_parts {

const QString needsCapture = u"Needs “Capture leads”: it builds on the contact and deal the capture saves."_s;

QLabel* autonomyCaption(const QString& text, QWidget* parent,
                        std::function<QColor()> color = OrvaneColor::textSecondary) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    paletteWithToken(label, QPalette::WindowText, std::move(color));
    return label;
}

// A toggle with its title and, under it, the detail in secondary text.
QWidget* toggleRow(QCheckBox* toggle, QLabel* detail, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(toggle);
    // Indents the detail so it lines up with the toggle's title, not its box: a style with a 16
    // pixel indicator and 6 pixels of spacing gives 22.
    detail->setContentsMargins(toggle->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                   toggle->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
                               0, 0, 0);
    column->addWidget(detail);
    return row;
}

} // namespace autonomy_parts

using namespace autonomy_parts;

// The link may be null, and the section then works without a store or teams. The draft must not be
// null and must outlive the section, since render() and the handlers use it unchecked.
PlaybookAutonomySection::PlaybookAutonomySection(PlaybookAgentLink* link, PlaybookDraft* draft,
                                                 QWidget* parent)
    : QGroupBox(u"On its own"_s, parent)
    , m_link(link)
    , m_draft(draft) {
    setObjectName(u"PlaybookAutonomySection"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(OrvaneSpacing::md);

    m_capture = new QCheckBox(u"Capture leads"_s, this);
    m_captureDetail = autonomyCaption(
        u"Saves the buyer as a contact with a deal and a note, owned by you, with a next step due as set below."_s,
        this);
    layout->addWidget(toggleRow(m_capture, m_captureDetail, this));

    m_followUps = new QCheckBox(u"Create follow-up issues"_s, this);
    layout->addWidget(
        toggleRow(m_followUps,
                  autonomyCaption(u"Assigned to you when an inquiry is left for you, or when the model asks "
                                  "for one. The buyer’s words are quoted and marked unverified."_s,
                                  this),
                  this));

    m_quotes = new QCheckBox(u"Prepare quote drafts"_s, this);
    m_quotesDetail = autonomyCaption(QString(), this);
    layout->addWidget(toggleRow(m_quotes, m_quotesDetail, this));

    m_memory = new QCheckBox(u"Note new clients in company memory"_s, this);
    m_memoryDetail = autonomyCaption(QString(), this);
    layout->addWidget(toggleRow(m_memory, m_memoryDetail, this));

    m_teamRow = new QWidget(this);
    auto* teamRow = new QHBoxLayout(m_teamRow);
    teamRow->setContentsMargins(0, 0, 0, 0);
    auto* teamLabel = new QLabel(u"Follow-ups go to"_s, m_teamRow);
    m_teamPicker = new QComboBox(m_teamRow);
    m_teamPicker->setObjectName(u"FollowUpTeamPicker"_s);
    m_teamPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    teamLabel->setBuddy(m_teamPicker);
    m_spinner = makeSpinner(m_teamRow);
    teamRow->addWidget(teamLabel);
    teamRow->addWidget(m_teamPicker);
    teamRow->addWidget(m_spinner);
    teamRow->addStretch(1);
    layout->addWidget(m_teamRow);

    m_teamMessage = autonomyCaption(QString(), this, OrvaneColor::warn);
    m_teamMessage->setObjectName(u"TeamProblem"_s);
    layout->addWidget(m_teamMessage);

    m_errorRow = new QWidget(this);
    auto* errorRow = new QHBoxLayout(m_errorRow);
    errorRow->setContentsMargins(0, 0, 0, 0);
    m_errorText = autonomyCaption(QString(), m_errorRow, OrvaneColor::warn);
    m_errorText->setObjectName(u"TeamsLoadError"_s);
    m_tryAgain = new QPushButton(u"Try again"_s, m_errorRow);
    errorRow->addWidget(m_errorText, 1, Qt::AlignTop);
    errorRow->addWidget(m_tryAgain, 0, Qt::AlignTop);
    layout->addWidget(m_errorRow);

    auto* dueRow = new QHBoxLayout;
    auto* dueLabel = new QLabel(u"Next steps and follow-ups due within"_s, this);
    m_dueWithin = new QComboBox(this);
    m_dueWithin->setObjectName(u"DueWithinPicker"_s);
    dueLabel->setBuddy(m_dueWithin);
    dueRow->addWidget(dueLabel);
    dueRow->addWidget(m_dueWithin);
    dueRow->addStretch(1);
    layout->addLayout(dueRow);

    auto* footer = new QVBoxLayout;
    footer->setSpacing(4);
    m_limits = autonomyCaption(QString(), this);
    m_limits->setObjectName(u"AutonomyLimits"_s);
    footer->addWidget(m_limits);
    footer->addWidget(autonomyCaption(
        u"Replies still follow each lead form’s approval setting. The agent never sends a quote, never "
        u"approves a "
        "reply, and its model only suggests: every owner, team, date and price is filled in by Orvane for Linux."_s,
        this));
    layout->addLayout(footer);

    connect(m_capture, &QCheckBox::toggled, this, [this](bool on) {
        m_draft->captureLeads = on;
        changed();
    });
    connect(m_followUps, &QCheckBox::toggled, this, [this](bool on) {
        m_draft->followUps = on;
        changed();
    });
    // With capture off these show off, but the draft keeps their own values.
    connect(m_quotes, &QCheckBox::toggled, this, [this](bool on) {
        // Turning capture off and on again therefore brings back the earlier choice: with
        // quoteDrafts true, the box shows unchecked while capture is off and checked once it
        // returns.
        if (m_draft->captureLeads) {
            m_draft->quoteDrafts = on;
            changed();
        }
    });
    connect(m_memory, &QCheckBox::toggled, this, [this](bool on) {
        if (m_draft->captureLeads) {
            m_draft->memory = on;
            changed();
        }
    });
    // The activated signal comes only from a choice the person makes, so refilling the picker in
    // render() cannot write to the draft. An entry with no key holds an empty variant, which
    // becomes no team.
    connect(m_teamPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant key = m_teamPicker->itemData(index);
        m_draft->followUpTeamKey = key.isNull() ? std::nullopt : std::optional<QString>(key.toString());
        changed();
    });
    connect(m_dueWithin, &QComboBox::activated, this, [this](int index) {
        m_draft->followUpWithinHours = m_dueWithin->itemData(index).toLongLong();
        changed();
    });
    connect(m_tryAgain, &QPushButton::clicked, this, &PlaybookAutonomySection::loadTeams);
    if (m_link)
        connect(m_link, &PlaybookAgentLink::changed, this, [this] {
            // The store is looked up first, so that the redraw and the key comparison are followed
            // by updates from the right one.
            watchStore();
            render();
            restartIfKeyChanged();
        });
    watchStore();
    syncFromDraft();
}

// Follows the link's current store. The early return keeps a repeated call from connecting twice
// to the same store, which would run each redraw twice.
void PlaybookAutonomySection::watchStore() {
    AgentResponderStore* store = m_link ? m_link->store() : nullptr;
    if (store == m_watchedStore)
        return;
    // Drops every connection from the old store to this section, which also covers the lambda
    // connected below.
    if (m_watchedStore)
        disconnect(m_watchedStore, nullptr, this, nullptr);
    m_watchedStore = store;
    if (store)
        connect(store, &AgentResponderStore::changed, this, [this] {
            render();
            restartIfKeyChanged();
        });
}

// Joins the facts a team load depends on into one comparable string: connected, demo, workspace
// and client. A connected, non-demo agent in workspace "w1" with client "c1" gives
// "true|false|w1|c1"; without a link it is "false|false||".
QString PlaybookAutonomySection::teamsTaskKey() const {
    AgentResponderStore* store = m_link ? m_link->store() : nullptr;
    const bool connected = store && store->isConnected();
    const QString demo = m_link && m_link->isDemo() ? u"true"_s : u"false"_s;
    const QString workspace = m_link ? m_link->connectedWorkspaceId().value_or(QString()) : QString();
    const QString client = store && store->identity() ? store->identity()->clientId : QString();
    return QStringList{connected ? u"true"_s : u"false"_s, demo, workspace, client}.join(u'|');
}

void PlaybookAutonomySection::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is restored
    // after being minimised; they do not restart the load.
    if (event->spontaneous())
        return;
    cancelLoad();
    // Recorded even when loadTeams() returns at once for lack of a connection. When the store
    // connects later, the key's first part changes and restartIfKeyChanged() starts the load.
    m_runningKey = teamsTaskKey();
    loadTeams();
}

void PlaybookAutonomySection::hideEvent(QHideEvent* event) {
    QGroupBox::hideEvent(event);
    if (event->spontaneous())
        return;
    cancelLoad();
    // No key means the section is not showing, so changes of store or link no longer start loads
    // until the next showEvent().
    m_runningKey.reset();
}

// Called on each change of link or store, most of which need no new list; only a different key
// cancels the running load and starts another.
void PlaybookAutonomySection::restartIfKeyChanged() {
    if (!m_runningKey || !isVisible())
        return;
    const QString key = teamsTaskKey();
    if (key == *m_runningKey)
        return;
    cancelLoad();
    m_runningKey = key;
    loadTeams();
}

// A cancelled load only clears the progress; its answer, when it comes, is dropped.
void PlaybookAutonomySection::cancelLoad() {
    // Raised even when nothing is loading, so an answer from any earlier load fails the generation
    // check in runLoad().
    ++m_generation;
    if (m_loadingTeams) {
        m_loadingTeams = false;
        render();
    }
}

void PlaybookAutonomySection::loadTeams() {
    AgentResponderStore* store = m_link ? m_link->store() : nullptr;
    if (!store || !store->isConnected())
        return;
    // The new number also supersedes a load still under way, so "Try again" needs no cancelLoad()
    // first.
    runLoad(++m_generation);
}

// Runs synchronously up to the await, so the spinner shows before loadTeams() returns. If load 5
// is waiting when the section is hidden, the generation becomes 6 and the answer to 5 is ignored.
QCoro::Task<void> PlaybookAutonomySection::runLoad(quint64 generation) {
    QPointer<PlaybookAutonomySection> self(this);
    QPointer<PlaybookAgentLink> link = m_link;
    m_loadingTeams = true;
    render();
    std::optional<QList<PlaybookFields::Team>> loaded;
    std::optional<QString> failure;
    try {
        loaded = co_await link->workspaceTeams();
    } catch (const std::exception& error) {
        // The link may have been destroyed during the await, in which case the exception's own
        // text is used.
        failure = link ? link->errorText(error) : QString::fromUtf8(error.what());
    }
    // Checked before any member is touched, since the section itself may be gone. An outdated load
    // also leaves m_loadingTeams alone, because the flag may now belong to a newer load.
    if (!self || self->m_generation != generation)
        co_return;
    if (loaded) {
        self->m_teams = std::move(loaded);
        self->m_teamsError.reset();
    } else {
        // m_teams is not cleared, so a list read earlier stays available in the picker after a
        // failed reload.
        self->m_teamsError = failure;
    }
    self->m_loadingTeams = false;
    self->render();
}

// The common end of every edit by the person. It redraws before emitting edited(), so listeners
// find the dependent controls already settled.
void PlaybookAutonomySection::changed() {
    if (m_syncing)
        return;
    render();
    Q_EMIT edited();
}

// Shows a draft that was changed from outside; unlike changed(), it does not emit edited().
void PlaybookAutonomySection::syncFromDraft() {
    render();
}

void PlaybookAutonomySection::fillTeamPicker() {
    // Before the first successful load the options are built from an empty list together with the
    // draft's own key.
    const QList<PlaybookFields::TeamOption> options = PlaybookFields::teamOptions(
        m_teams.value_or(QList<PlaybookFields::Team>{}), m_draft->followUpTeamKey);
    const QSignalBlocker block(m_teamPicker);
    m_teamPicker->clear();
    // The first entry is selected when no option matches the draft's key.
    int current = 0;
    for (const PlaybookFields::TeamOption& option : options) {
        m_teamPicker->addItem(option.label, option.key ? QVariant(*option.key) : QVariant());
        // The draft may hold the key in raw or normalised form, so either one selects the option.
        if (option.key == PlaybookFields::normalizedTeamKey(m_draft->followUpTeamKey) ||
            option.key == m_draft->followUpTeamKey)
            current = m_teamPicker->count() - 1;
    }
    m_teamPicker->setCurrentIndex(current);
}

void PlaybookAutonomySection::fillDueWithin() {
    const QSignalBlocker block(m_dueWithin);
    m_dueWithin->clear();
    for (const qint64 hours : PlaybookFields::hourChoices(m_draft->followUpWithinHours)) {
        // Stored as a 64-bit value, so the activated handler reads back exactly the hours offered
        // here.
        m_dueWithin->addItem(PlaybookFields::hoursLabel(hours), QVariant::fromValue(hours));
        if (hours == m_draft->followUpWithinHours)
            m_dueWithin->setCurrentIndex(m_dueWithin->count() - 1);
    }
}

// Redraws every control from the draft, the saved playbook and the load state, and changes none of
// them. While it runs, m_syncing makes changed() return, so a redraw can neither recurse nor count
// as an edit.
void PlaybookAutonomySection::render() {
    m_syncing = true;
    const PlaybookDraft& d = *m_draft;
    {
        // m_syncing alone would not be enough: the toggle handlers write to the draft before they
        // reach changed(), so the signals themselves have to be blocked.
        const QSignalBlocker b1(m_capture), b2(m_followUps), b3(m_quotes), b4(m_memory);
        m_capture->setChecked(d.captureLeads);
        m_followUps->setChecked(d.followUps);
        m_quotes->setChecked(d.captureLeads && d.quoteDrafts);
        m_memory->setChecked(d.captureLeads && d.memory);
    }
    // The write limits are the saved playbook's: under one too small for a draft the toggle is
    // off, in the words a read of the file would use.
    AgentResponderStore* store = m_link ? m_link->store() : nullptr;
    const ResponderPlaybook::Autonomy saved =
        store ? store->playbook().autonomy : ResponderPlaybook::Autonomy{};
    // The question is put to a copy with quote drafts switched on, so the answer tells whether
    // they would be blocked even if the saved playbook has them off.
    ResponderPlaybook::Autonomy asked = saved;
    asked.quoteDrafts = true;
    const std::optional<QString> noRoom = asked.quoteDraftsBlocked();
    if (noRoom) {
        // Blocked again because the earlier blockers have ended. Otherwise, with capture on, this
        // would write false to the draft and lose the person's choice.
        const QSignalBlocker blocker(m_quotes);
        m_quotes->setChecked(false);
    }
    m_quotes->setEnabled(d.captureLeads && !noRoom);
    m_memory->setEnabled(d.captureLeads);
    m_quotesDetail->setText(!d.captureLeads ? needsCapture
                            : noRoom        ? *noRoom
                                     : u"From the rules’ estimate, on a flooring form set to quote, for a "
                                       "deal this inquiry started. You review and send it."_s);
    m_memoryDetail->setText(d.captureLeads
                                ? u"One line for a client this inquiry created, marked as provided by the "
                                  "buyer. Never your workspace’s memory."_s
                                : needsCapture);
    fillTeamPicker();
    m_teamRow->setEnabled(d.followUps);
    m_spinner->setVisible(m_loadingTeams);

    const std::optional<QString> problem =
        PlaybookFields::teamProblem(m_teams, d.followUpTeamKey, d.followUps);
    m_teamMessage->setText(problem.value_or(QString()));
    m_teamMessage->setVisible(problem.has_value());
    // A problem with the chosen team takes precedence over a load failure, so the two warnings
    // never show together, and neither error row nor retry appears while follow-ups are off.
    const bool showError = !problem && m_teamsError && d.followUps;
    m_errorText->setText(u"The workspace’s teams could not be read: "_s + m_teamsError.value_or(QString()));
    m_errorRow->setVisible(showError);
    m_tryAgain->setEnabled(!m_loadingTeams);

    fillDueWithin();
    // The period serves both the next steps of captured leads and the follow-up issues, so either
    // toggle is enough to enable it.
    m_dueWithin->setEnabled(d.captureLeads || d.followUps);

    // Quotes the saved limits, or the defaults without a store; edits to the draft do not alter
    // this sentence.
    m_limits->setText(PlaybookFields::limitsSentence(saved.maxWritesPerHour, saved.maxWritesPerDay));
    m_syncing = false;
}

} // namespace orvane
