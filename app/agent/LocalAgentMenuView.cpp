/*
 * Builds the pop-up panel of the local agent and keeps it on the screen. Each change the follower
 * reports runs `render()`, which throws away the rows and builds them anew from the agent's
 * present state, so the rows hold nothing that must survive a change. Button handlers act on the
 * agent, its store or its approvals, and the signals those send bring the panel back to
 * `render()`. Size and position are settled apart from that: `popUp()` places the panel before it
 * shows, and `fitToScreen()` adjusts it after a rebuild while it is open.
 */
#include "app/agent/LocalAgentMenuView.h"

#include "app/agent/LocalAgentFollower.h"

#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/approvals/LeadFormsModel.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/AgentDraftText.h"
#include "app/agent/LocalAgentActivityRow.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentStateIcon.h"
#include "app/agent/LocalAgentTexts.h"
#include "app/shell/AppModel.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::Literals::StringLiterals;
using Kind = LocalAgentState::Kind;

namespace {

TokenLabel* panelText(const QString& text, const QFont& font, std::function<QColor()> color, QWidget* parent,
                      const QString& name) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    // Names, notices and error messages pass through here. Left to detect the format itself, a
    // label could read angle brackets in them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

// A translucent ink token as it shows on the panel's background. A fill paints over nothing
// beneath it: the translucent colour itself came out near black.
QColor onPanel(const QColor& line) {
    // Each channel is mixed by the line's alpha and the result is opaque: a black line at alpha
    // 0.25 on a white panel gives 0 × 0.25 + 1 × 0.75 = 0.75, a light grey.
    const QColor panel = OrvaneColor::windowBackground();
    const float a = line.alphaF();
    return QColor::fromRgbF(line.redF() * a + panel.redF() * (1 - a),
                            line.greenF() * a + panel.greenF() * (1 - a),
                            line.blueF() * a + panel.blueF() * (1 - a));
}

QColor hairlineOnPanel() {
    return onPanel(OrvaneColor::hairline());
}

QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(u"divider"_s);
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fillWithToken(line, hairlineOnPanel);
    return line;
}

QPushButton* panelButton(const QString& title, const QString& name, QWidget* parent, bool small = false) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    if (small)
        button->setFont(OrvaneFont::subheadline());
    return button;
}

// Empties a layout for the next build. `takeAt()` hands over the item but not its widget, so both
// have to be disposed of here; a spacer has neither widget nor inner layout, and deleting the item
// is enough.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deleted later, not now: a click on Approve can change the approvals and so rebuild
            // the panel while that very button is still sending its signal. Until the deletion
            // runs the old widget would stay visible among the new rows, hence the `hide()` before
            // it.
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

} // namespace

QList<AgentActivityEntry> LocalAgentMenuView::recentActivity(const AgentResponderStore* store) {
    if (!store)
        return {};
    // Takes entries from the front in the store's own order; a shorter list comes back whole.
    return store->activity().mid(0, recentCount);
}

// Demo mode wins over everything else. Otherwise the server is named by its host alone, without
// port or path, and by the whole address only when that has no host. Workspace "Sales" on host
// "localhost" gives "Sales on localhost"; without a workspace name it is just "localhost".
QString LocalAgentMenuView::subtitle(bool isDemo, const QUrl& baseURL,
                                     const std::optional<QString>& workspaceName) {
    if (isDemo)
        return u"Demo workspace · nothing leaves this computer"_s;
    const QString host = baseURL.host(QUrl::FullyEncoded);
    const QString server = host.isEmpty() ? baseURL.toString(QUrl::FullyEncoded) : host;
    return workspaceName ? *workspaceName + u" on "_s + server : server;
}

QString LocalAgentMenuView::subtitle() const {
    const LocalAgentModel* model = agent();
    if (!model)
        return subtitle(false, QUrl(), std::nullopt);
    const auto workspace = model->connectedWorkspace();
    return subtitle(model->isDemo(), model->environment().baseURL,
                    workspace ? workspace->name : std::nullopt);
}

// The text returned is also the key by which `commands()` chooses what the button does, so a
// changed wording has to be changed there too. A pause caused by a sign-out cannot simply be
// resumed and leads to signing in instead.
std::optional<QString> LocalAgentMenuView::stateCommand(const LocalAgentState& state) {
    switch (state.kind()) {
    case Kind::paused:
        if (state.pause() == LocalAgentState::Pause::signedOut)
            return u"Sign in to Orvane…"_s;
        return u"Resume"_s;
    case Kind::idle:
        return u"Resume"_s;
    case Kind::connecting:
    case Kind::listening:
    case Kind::handling:
        return u"Pause"_s;
    case Kind::disconnected:
    case Kind::authorizing:
    case Kind::needsAttention:
        break;
    }
    return std::nullopt;
}

// Each axis is decided by itself. `QRect::right()` is the last pixel inside, hence the + 1: on an
// area 1000 wide from 0, a panel 320 wide clicked at x = 900 would end at 1220, so its corner
// moves to 580.
QPoint LocalAgentMenuView::placement(const QPoint& at, const QSize& size, const QRect& available) {
    QPoint corner = at;
    if (available.isEmpty())
        return corner;
    // Below and right of the click when there is room, else above or left of it.
    if (corner.x() + size.width() > available.right() + 1)
        corner.setX(at.x() - size.width());
    if (corner.y() + size.height() > available.bottom() + 1)
        corner.setY(at.y() - size.height());
    // Flipping can overshoot the other edge: 600 high, clicked at y = 500 on an area 768 high, the
    // corner goes to -100 and is brought back to 0. The inner `max` keeps the upper bound from
    // falling below the lower, which `std::clamp` does not allow; a panel larger than the area
    // thus starts at its top left.
    corner.setX(std::clamp(corner.x(), available.left(),
                           std::max(available.left(), available.right() + 1 - size.width())));
    corner.setY(std::clamp(corner.y(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - size.height())));
    return corner;
}

LocalAgentMenuView::LocalAgentMenuView(AppModel& app, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_app(app) {
    m_follow = new LocalAgentFollower(
        m_app, LocalAgentFollower::Approvals::followed, [this] { render(); }, this);
    setObjectName(u"LocalAgentMenuView"_s);
    // Closing only hides the panel, so the next click on the tray icon can show the same object
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedWidth(panelWidth);
    // A borderless pop-up has no frame of the window manager's: the line around the
    // content is the panel's own, as strong as a text field's.
    fillWithToken(this, [] { return onPanel(OrvaneColor::borderStrong()); });
    auto* outer = new QVBoxLayout(this);
    // This margin leaves the panel's own fill uncovered all round, and that strip is the visible
    // line.
    outer->setContentsMargins(frameWidth, frameWidth, frameWidth, frameWidth);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_content->setObjectName(u"panelContent"_s);
    fillWithToken(m_content, [] { return OrvaneColor::windowBackground(); });
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(12, 12, 12, 12);
    m_rows->setSpacing(8);
    // The content has its layout by now, as `QScrollArea` needs for a widget whose size it
    // manages.
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll);

    // Has to come last, because it fills `m_rows`.
    render();
}

LocalAgentModel* LocalAgentMenuView::agent() const {
    return m_follow->agent();
}

// Without an agent it still gives a full header, drawn from a default state. The title and
// subtitle are always there; each further line appears only when its own condition holds, so
// several warnings can stand together.
QWidget* LocalAgentMenuView::header(QWidget* parent) {
    const LocalAgentModel* model = agent();
    const LocalAgentState state = model ? model->state() : LocalAgentState();
    const AgentResponderStore* store = model ? model->store() : nullptr;
    auto* header = new QWidget(parent);
    header->setObjectName(u"panelHeader"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new LocalAgentStateIcon(state, header), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    const auto line = [&](const QString& name, const QString& text, std::function<QColor()> color) {
        lines->addWidget(panelText(text, OrvaneFont::subheadline(), std::move(color), header, name));
    };
    lines->addWidget(panelText(state.title(), OrvaneFont::body(QFont::DemiBold), OrvaneColor::textPrimary,
                               header, u"stateTitle"_s));
    line(u"subtitle"_s, subtitle(), OrvaneColor::textSecondary);
    if (state.kind() == Kind::needsAttention)
        line(u"attentionMessage"_s, state.text(), OrvaneColor::warn);
    if (state.kind() == Kind::paused && state.pause() == LocalAgentState::Pause::signedOut)
        line(u"signedOutNotice"_s, LocalAgentTexts::signedOutBody(), OrvaneColor::warn);
    if (store && store->attention() && store->attention()->kind() == AgentAttention::Kind::actionsPaused)
        line(u"actionsPaused"_s, store->attention()->message(state.kind() != Kind::paused),
             OrvaneColor::warn);
    if (const auto seen = model ? model->lastSeenText() : std::nullopt) {
        const bool stale = seen->second;
        // This picks one of two colour functions, not a colour, and the label is given that
        // function. Whether the text counts as stale is settled until the next rebuild.
        line(u"lastSeen"_s, seen->first, stale ? OrvaneColor::warn : OrvaneColor::textSecondary);
    }
    if (const auto lapse = model ? model->signInLapseText() : std::nullopt) {
        const bool warn = lapse->second;
        line(u"signInLapse"_s, lapse->first, warn ? OrvaneColor::warn : OrvaneColor::textSecondary);
    }
    row->addLayout(lines, 1);
    return header;
}

// Returns null when there is nothing to approve and nothing to report, and the caller then leaves
// out the divider as well. A notice alone is enough to show the section.
QWidget* LocalAgentMenuView::drafts(QWidget* parent) {
    LocalAgentModel* model = agent();
    AgentApprovalsModel* approvals = model ? model->approvals() : nullptr;
    if (!approvals || (approvals->pending().isEmpty() && !approvals->menuNotice()))
        return nullptr;
    auto* section = new QWidget(parent);
    section->setObjectName(u"draftsSection"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(panelText(u"Waiting for your approval"_s, OrvaneFont::subheadline(QFont::Medium),
                                OrvaneColor::textSecondary, section, u"draftsTitle"_s));
    if (approvals->menuNotice())
        column->addWidget(panelText(*approvals->menuNotice(), OrvaneFont::subheadline(), OrvaneColor::warn,
                                    section, u"menuNotice"_s));
    // The handlers are tied to the panel, which can outlive the approvals, so they check a weak
    // pointer at the click. They also keep their own copy of the review, as the pending list may
    // have changed by then.
    QPointer<AgentApprovalsModel> weak(approvals);
    for (const AgentDraftReview& review : approvals->pending()) {
        auto* block = new QWidget(section);
        block->setObjectName(u"draftBlock"_s);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(6);
        blockColumn->addWidget(new AgentDraftText(review, draftTextHeight, block));
        const auto notice = approvals->rowNotices().constFind(review.conversationId);
        if (notice != approvals->rowNotices().cend())
            blockColumn->addWidget(
                panelText(*notice, OrvaneFont::subheadline(), OrvaneColor::warn, block, u"rowNotice"_s));
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        const bool busy = approvals->busy().contains(review.conversationId);
        auto* approve = panelButton(u"Approve"_s, u"approve"_s, block, true);
        // A draft that must be handled on the web can still be rejected or opened from here; only
        // approving is closed to it. While its conversation is busy, both decisions are disabled.
        approve->setEnabled(!busy && !review.mustUseWeb);
        connect(approve, &QPushButton::clicked, this, [weak, review] {
            if (weak)
                weak->approve(review);
        });
        auto* reject = panelButton(u"Reject"_s, u"reject"_s, block, true);
        reject->setEnabled(!busy);
        connect(reject, &QPushButton::clicked, this, [weak, review] {
            if (weak)
                weak->reject(review);
        });
        auto* open = panelButton(u"Review…"_s, u"review"_s, block, true);
        // The sheet is set before the window is asked for, so the choice of draft is already in
        // place when it opens. If the approvals are gone, the window opens all the same.
        connect(open, &QPushButton::clicked, this, [this, weak, review] {
            if (weak)
                weak->setSheet(AgentApprovalsModel::Sheet{review.conversationId, review.requestId});
            openMainWindow();
        });
        buttons->addWidget(approve);
        buttons->addWidget(reject);
        buttons->addStretch(1);
        buttons->addWidget(open);
        blockColumn->addLayout(buttons);
        // The draft's scrolling text tells no height for a width: keep the block's whole height.
        block->setMinimumHeight(block->sizeHint().height());
        column->addWidget(block);
    }
    return section;
}

QWidget* LocalAgentMenuView::commands(QWidget* parent) {
    LocalAgentModel* model = agent();
    const LocalAgentState state = model ? model->state() : LocalAgentState();
    auto* section = new QWidget(parent);
    section->setObjectName(u"commands"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const auto add = [&](const QString& title, const QString& name) {
        auto* button = panelButton(title, name, section);
        column->addWidget(button, 0, Qt::AlignLeft);
        return button;
    };
    QPointer<LocalAgentModel> weak(model);
    if (const std::optional<QString> command = stateCommand(state)) {
        QPushButton* button = add(*command, u"stateCommand"_s);
        // Compared by text with what `stateCommand()` returned; whatever matches neither test is
        // treated as Pause.
        if (*command == u"Sign in to Orvane…"_s) {
            connect(button, &QPushButton::clicked, this, &LocalAgentMenuView::openMainWindow);
        } else if (*command == u"Resume"_s) {
            // While AI is off the button stays visible but cannot be pressed.
            button->setEnabled(model && model->aiEnabled());
            connect(button, &QPushButton::clicked, this, [weak] {
                if (weak)
                    weak->resume();
            });
        } else {
            // The store is looked up at the click, not when the button is made, because the agent
            // may hold another one by then.
            connect(button, &QPushButton::clicked, this, [weak] {
                if (weak && weak->store())
                    weak->store()->pause();
            });
        }
    }
    connect(add(u"Open Orvane"_s, u"openOrvane"_s), &QPushButton::clicked, this,
            &LocalAgentMenuView::openMainWindow);
    connect(add(u"Local agent settings…"_s, u"agentSettings"_s), &QPushButton::clicked, this, [this] {
        // Left with the application first, so that the request is waiting when the main window
        // opens.
        m_app.setPendingShellAction(ShellAction::settingsPage(SettingsTab::agent));
        openMainWindow();
    });
    column->addSpacing(4);
    connect(add(u"Quit Orvane"_s, u"quitOrvane"_s), &QPushButton::clicked, this, [this] {
        // The panel closes before the application is asked to quit, and it closes even where no
        // quit function is set.
        close();
        if (m_app.quit)
            m_app.quit();
    });
    return section;
}

// Safe to call at any time after `m_rows` exists, and as often as changes arrive, because it
// starts from an empty layout.
void LocalAgentMenuView::render() {
    clear(m_rows);
    LocalAgentModel* model = agent();
    m_rows->addWidget(header(m_content));
    m_rows->addWidget(divider(m_content));
    // Parked after a sign-out, the agent still shows how it stands, but nothing of what it
    // did for its owner until the owner is back.
    const bool parked = model && model->signedOutWhileConnected();
    if (!parked) {
        if (QWidget* section = drafts(m_content)) {
            m_rows->addWidget(section);
            m_rows->addWidget(divider(m_content));
        }
        const QList<AgentActivityEntry> recent = recentActivity(model ? model->store() : nullptr);
        if (recent.isEmpty()) {
            m_rows->addWidget(
                panelText(u"Nothing yet. New inquiries on the forms this computer monitors appear here."_s,
                          OrvaneFont::subheadline(), OrvaneColor::textSecondary, m_content, u"noActivity"_s));
        }
        // Stays empty in demo mode and without an agent, so the rows then receive no function for
        // opening links.
        LocalAgentActivityRow::Open open;
        if (model && !model->isDemo()) {
            QPointer<LocalAgentModel> weak(model);
            open = [this, weak](const AgentActivityLink& link) {
                if (weak)
                    weak->openWebPath(link.path);
                close();
            };
        }
        for (const AgentActivityEntry& entry : recent)
            m_rows->addWidget(new LocalAgentActivityRow(entry, true, open, m_content));
        m_rows->addWidget(divider(m_content));
    }
    m_rows->addWidget(commands(m_content));
    // Takes up spare height, so the rows stay together at the top instead of spreading out.
    m_rows->addStretch(1);
    // The new rows show only once the events the layout posted for them have run; measured
    // before, they count for nothing and the panel would shrink to a strip.
    if (isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Asked again because the panel may have closed between the posting and the run.
                // With the panel as context, Qt drops the call if the panel is destroyed first.
                if (isVisible())
                    fitToScreen();
            },
            Qt::QueuedConnection);
}

// Takes the larger of two measures, the plain size hint and the layout's height at the real width,
// then adds the frame above and below. With hints of 300 and 340 and a frame of 1 the result is
// 342.
int LocalAgentMenuView::contentHeight() const {
    // Wrapped texts need the content's width to tell their height.
    const int width = panelWidth - 2 * frameWidth;
    const int byWidth = m_rows->hasHeightForWidth() ? m_rows->totalHeightForWidth(width) : 0;
    return std::max(m_content->sizeHint().height(), byWidth) + 2 * frameWidth;
}

// Follows a rebuild of an open panel. Its present corner stands in for the click, so it stays put
// as long as the new size fits there; a height beyond the screen is cut, and the content scrolls.
void LocalAgentMenuView::fitToScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown ? shown->availableGeometry() : QRect();
    const int wanted = contentHeight();
    resize(panelWidth, available.isEmpty() ? wanted : std::min(wanted, available.height()));
    if (!available.isEmpty())
        move(placement(pos(), size(), available));
}

// Closes the panel even where no function for opening the window is set.
void LocalAgentMenuView::openMainWindow() {
    if (m_app.openMainWindow)
        m_app.openMainWindow();
    close();
}

void LocalAgentMenuView::popUp(const QPoint& at) {
    const QScreen* screen = QGuiApplication::screenAt(at);
    // A point can lie on no screen, and then the primary one sets the limits.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const int wanted = contentHeight();
    resize(panelWidth, available.isEmpty() ? wanted : std::min(wanted, available.height()));
    // Comes after the resize, since `placement()` needs the final size, and before `show()`, so
    // the panel does not appear elsewhere first.
    move(placement(at, size(), available));
    show();
    raise();
    activateWindow();
}

void LocalAgentMenuView::showEvent(QShowEvent* event) {
    // The panel is kept between openings, so this asks for fresh data each time it is shown, not
    // just once. Changes that follow reach `render()` through the follower.
    QWidget::showEvent(event);
    // Not tied to the panel: the refresh runs to its end even when the panel closes first.
    if (LocalAgentModel* model = agent())
        model->refreshForMenu();
}

} // namespace orvane
