/*
 * Shows the signed-in user as an avatar beside two lines of text and turns a click into a move to
 * the Account settings. The constructor builds the row once and calls render(), which runs again
 * on each change of the session's state. The avatar and both lines are read afresh from the
 * session each time, so no copy of the user is kept here that could go stale.
 */
#include "app/shell/AccountFooterView.h"

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Folds the ways of having no user (no app, no services, no session, a session without a user)
// into one nullopt, so callers test once.
std::optional<SessionUser> signedInUser(AppModel* app) {
    if (!app || !app->services())
        return std::nullopt;
    const auto session = app->services()->session()->state().session();
    return session ? session->user : std::nullopt;
}

} // namespace

AccountFooterView::AccountFooterView(AppModel* app, MacRouter* router, QWidget* parent)
    : QAbstractButton(parent)
    , m_app(app)
    , m_router(router) {
    setObjectName(QStringLiteral("AccountFooterView"));
    setToolTip(QStringLiteral("Settings"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(10, 8, 10, 8);
    m_row->setSpacing(8);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_first =
        plainTextLabel(QString(), OrvaneFont::subheadline(QFont::Medium), OrvaneColor::textPrimary, this);
    m_first->setObjectName(QStringLiteral("AccountFirstLine"));
    m_second = plainTextLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::textTertiary, this);
    m_second->setObjectName(QStringLiteral("AccountSecondLine"));
    // The labels lie over the button, so they let the mouse through for a press to reach it. The
    // ignored width lets a long name or address be cut instead of forcing the sidebar wider.
    for (QLabel* label : {m_first, m_second}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    lines->addWidget(m_first);
    lines->addWidget(m_second);
    m_row->addLayout(lines, 1);

    connect(this, &QAbstractButton::clicked, this, &AccountFooterView::openAccount);
    if (m_app && m_app->services())
        connect(m_app->services()->session(), &SessionStore::stateChanged, this, &AccountFooterView::render);
    render();
}

QString AccountFooterView::firstLine() const {
    const auto user = signedInUser(m_app);
    if (!user)
        return QStringLiteral("Account");
    // A user without a name shows the email here, and secondLine() repeats it below.
    return user->name.value_or(user->email);
}

QString AccountFooterView::secondLine() const {
    const auto user = signedInUser(m_app);
    return user ? user->email : QString();
}

void AccountFooterView::render() {
    const auto user = signedInUser(m_app);
    // The avatar gets its name and email when made, so a change of user needs a new one. Deleting
    // the old widget also takes it out of the row, and index 0 puts the new one ahead of the text.
    delete m_avatar;
    m_avatar = new AvatarView(user ? user->name : std::nullopt,
                              user ? std::optional<QString>(user->email) : std::nullopt, 22,
                              AvatarView::Style::chrome, this);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->insertWidget(0, m_avatar);
    m_first->setText(firstLine());
    m_second->setText(secondLine());
}

void AccountFooterView::openAccount() {
    if (!m_router)
        return;
    // The tab is set first, so the settings open on the account page rather than on the tab shown
    // last.
    m_router->setSettingsTab(SettingsTab::account);
    m_router->showSettings();
}

QSize AccountFooterView::sizeHint() const {
    // The height comes from the row's layout; with the fixed vertical policy it is the height the
    // footer keeps.
    return {200, QAbstractButton::sizeHint().height()};
}

void AccountFooterView::paintEvent(QPaintEvent*) {
    // A hairline along the top edge; the children draw the rest.
    QPainter painter(this);
    // One device pixel thick: at a pixel ratio of 2 the height is 0.5.
    painter.fillRect(QRectF(0, 0, width(), 1.0 / devicePixelRatioF()), OrvaneColor::hairline());
}

} // namespace orvane
