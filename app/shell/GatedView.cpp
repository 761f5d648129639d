/*
 * Shows a centred lock symbol, one sentence and two buttons while the session is held at a gate.
 * The sentence is derived from the session state, once at construction and again on each state
 * change, and no copy of the gate is kept. The buttons start coroutines that run on independently
 * of the view.
 */
#include "app/shell/GatedView.h"

#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A free coroutine with its argument by value: the pointer is copied into the coroutine's own
// frame, so the view may be destroyed while the sign-in is still waiting. QCoro tasks start at
// once and carry on when the returned task is dropped, as the click handlers do.
QCoro::Task<void> beginWebSignIn(QPointer<SessionStore> session) {
    if (session)
        co_await session->beginWebSignIn();
}

QCoro::Task<void> signOutOf(QPointer<AppModel> app) {
    if (app)
        co_await app->signOut();
}

} // namespace

GatedView::GatedView(AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    setObjectName(QStringLiteral("GatedView"));
    fillWithToken(this, [] { return OrvaneColor::background(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    // This stretch and its twin at the end share the spare height equally, which keeps the column
    // in the middle.
    outer->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(20);
    m_symbol = new QLabel(this);
    m_symbol->setObjectName(QStringLiteral("GateSymbol"));
    m_symbol->setAlignment(Qt::AlignCenter);
    // The symbol takes the line height of the large title font, so it follows that font's size
    // instead of a fixed number of pixels.
    const int symbolSize =
        QFontMetrics(OrvaneFont::font(OrvaneFont::Style::largeTitle, QFont::DemiBold)).height();
    const QPixmap lock = OrvaneSymbols::pixmap(QStringLiteral("lock.circle"), symbolSize,
                                               OrvaneColor::textFaint(), devicePixelRatioF());
    m_symbol->setPixmap(lock);
    // If no picture could be made the label is hidden, and the layout then reserves no space for
    // it above the message.
    m_symbol->setVisible(!lock.isNull());
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("GateMessage"));
    m_message->setFont(OrvaneFont::body());
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMaximumWidth(360);
    paletteWithToken(m_message, QPalette::WindowText, OrvaneColor::textStrong);
    column->addWidget(m_message, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_continue = new QPushButton(QStringLiteral("Continue on the web"), this);
    m_continue->setObjectName(QStringLiteral("ContinueOnWeb"));
    ExternalLink::mark(m_continue);
    m_continue->setDefault(true);
    m_signOut = new QPushButton(QStringLiteral("Sign out"), this);
    m_signOut->setObjectName(QStringLiteral("SignOut"));
    buttons->addStretch(1);
    buttons->addWidget(m_continue);
    buttons->addWidget(m_signOut);
    buttons->addStretch(1);
    column->addLayout(buttons);

    outer->addLayout(column);
    outer->addStretch(1);

    connect(m_continue, &QPushButton::clicked, this, &GatedView::continueOnWeb);
    connect(m_signOut, &QPushButton::clicked, this, &GatedView::signOut);
    // The services must already exist when the view is built for it to follow later changes.
    if (m_app && m_app->services())
        connect(m_app->services()->session(), &SessionStore::stateChanged, this, &GatedView::syncGate);
    // The signal reports changes only, so the gate already in force has to be read here once.
    syncGate();
}

// Empty without a model or services, and equally in any session state other than Gated.
std::optional<Gate> GatedView::gate() const {
    if (!m_app || !m_app->services())
        return std::nullopt;
    const SessionState& state = m_app->services()->session()->state();
    if (const auto* gated = std::get_if<SessionState::Gated>(&state.value))
        return gated->gate;
    return std::nullopt;
}

QString GatedView::message() const {
    // Returns what the label shows, which can be the last gate's sentence after the state has
    // moved on.
    return m_message->text();
}

void GatedView::syncGate() {
    // Between two gates the screen stays and only its sentence changes; the window replaces it
    // once the state leaves the gate.
    if (const std::optional<Gate> current = gate())
        m_message->setText(gateMessage(*current));
}

void GatedView::continueOnWeb() {
    if (m_app && m_app->services())
        beginWebSignIn(m_app->services()->session());
}

void GatedView::signOut() {
    if (m_app)
        signOutOf(m_app);
}

} // namespace orvane
