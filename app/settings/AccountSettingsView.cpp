/*
 * Shows the signed-in person's profile and sessions, and lets them rename themselves, end
 * sessions, sign out or delete the account. Showing the page or a change of session leads to
 * `sessionIdentityMaybeChanged`, which redraws and, when visible, starts `load` for a user not yet
 * loaded. `load` and the actions are coroutines that work through the account store and put
 * results into `m_profile`, `m_sessions` and `m_error`. `render` draws everything but the session
 * list, which `renderSessions` rebuilds from `m_sessions`. The page can be destroyed during any
 * wait, so the coroutines hold guarded pointers and test them before touching it again.
 */
#include "app/settings/AccountSettingsView.h"

#include "app/settings/DeleteAccountSheet.h"
#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/Glyphs.h"
#include "kit/app/AppServices.h"
#include "kit/demo/DemoData.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/AccountStore.h"
#include "kit/workspace/RelativeDate.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Shown in place of a name, email, role or last-seen time that is absent.
const QString missing = QStringLiteral("\u2014");

// The colour goes into the label's own palette under `WindowText`, the role a `QLabel` draws its
// text with. It is fixed at creation and does not follow later colour changes.
QLabel* caption(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(OrvaneFont::subheadline());
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Empties a layout so that it can be filled again. Widgets belong to their parent widget and not
// to the layout, so dropping the items alone would leave them on the page; nested layouts are
// walked for the same reason.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // `deleteLater` lets a widget outlive the signal it is sending, in case a rebuild starts
        // from one of its own handlers.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // `takeAt` gives up ownership of the item. For a nested layout the item is the layout
        // itself, so this also frees the one just emptied.
        delete item;
    }
}

bool askToRevokeOthers(QWidget* parent) {
    return askInWindow(parent, AccountSettingsView::confirmOthersTitle,
                       AccountSettingsView::confirmOthersMessage, QStringLiteral("Sign out everywhere else"),
                       QStringLiteral("Cancel"), true);
}

} // namespace

AccountSettingsView::AccountSettingsView(AppModel* app, MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router) {
    setObjectName(QStringLiteral("AccountSettingsView"));
    // Looks the services up on each call instead of keeping an API object, so the page follows
    // whatever the app currently has. Without an app or services the result is an empty
    // `ServiceAPI`.
    currentAPI = [this]() -> ServiceAPI {
        return m_app && m_app->services() ? m_app->services()->api() : ServiceAPI();
    };
    // Held in a member so that the question can be replaced, as `currentAPI` and
    // `m_deleteSheetFactory` can.
    confirmRevokeOthers = askToRevokeOthers;
    m_store = new AccountStore(
        [this]() -> std::shared_ptr<AccountAPI> {
            const ServiceAPI backend = api();
            // The aliasing constructor points at the account part while sharing ownership of the
            // whole backend, so the backend stays alive as long as the store holds this pointer.
            // An empty backend gives null.
            return backend ? std::shared_ptr<AccountAPI>(backend.owner(), &backend.account()) : nullptr;
        },
        m_app && m_app->services() ? m_app->services()->session() : nullptr, this);
    m_deleteSheetFactory = [this](const std::optional<AccountProfile>& profile,
                                  std::function<void()> onDeleted, QWidget* parent) -> QDialog* {
        return new DeleteAccountSheet(m_app, profile, std::move(onDeleted), parent);
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0); // the settings window gives every page its margins
    root->setSpacing(OrvaneSpacing::lg);

    // Profile
    auto* profileBox = new QGroupBox(QStringLiteral("Profile"), this);
    auto* profile = new QVBoxLayout(profileBox);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_avatarSlot = new QWidget(profileBox);
    m_avatarSlot->setLayout(new QHBoxLayout);
    m_avatarSlot->layout()->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_avatarSlot, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_userName = new QLabel(profileBox);
    m_userName->setObjectName(QStringLiteral("userName"));
    m_userName->setFont(OrvaneFont::body(QFont::Medium));
    m_userEmail = caption(QString(), OrvaneColor::textMuted(), profileBox);
    m_userEmail->setObjectName(QStringLiteral("userEmail"));
    lines->addWidget(m_userName);
    lines->addWidget(m_userEmail);
    header->addLayout(lines, 1);
    profile->addLayout(header);

    auto* form = new QFormLayout;
    m_nameField = new QLineEdit(profileBox);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    // Each keystroke runs `render`, which compares the text with the current name to enable or
    // disable Save. `render` must therefore not write to this field.
    connect(m_nameField, &QLineEdit::textChanged, this, &AccountSettingsView::render);
    form->addRow(QStringLiteral("Name"), m_nameField);
    auto* saveRow = new QHBoxLayout;
    m_saveButton = new QPushButton(QStringLiteral("Save changes"), profileBox);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &AccountSettingsView::saveProfile);
    m_errorLabel = caption(QString(), OrvaneColor::danger(), profileBox);
    m_errorLabel->setObjectName(QStringLiteral("saveError"));
    // The button keeps its own width beside the error text.
    saveRow->addWidget(m_saveButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    saveRow->addWidget(m_errorLabel, 1, Qt::AlignVCenter);
    form->addRow(saveRow);
    m_role = new QLabel(profileBox);
    m_role->setObjectName(QStringLiteral("role"));
    form->addRow(QStringLiteral("Role"), m_role);
    profile->addLayout(form);
    root->addWidget(profileBox);

    // Sessions
    auto* sessionsBox = new QGroupBox(QStringLiteral("Sessions"), this);
    m_sessionsLayout = new QVBoxLayout(sessionsBox);
    root->addWidget(sessionsBox);

    // Sign out and deletion
    auto* accountBox = new QGroupBox(this);
    auto* account = new QVBoxLayout(accountBox);
    m_signOutButton = new QPushButton(accountBox);
    m_signOutButton->setObjectName(QStringLiteral("signOutButton"));
    connect(m_signOutButton, &QPushButton::clicked, this, &AccountSettingsView::signOut);
    m_deleteButton = new QPushButton(QStringLiteral("Delete account\u2026"), accountBox);
    m_deleteButton->setObjectName(QStringLiteral("deleteAccountButton"));
    connect(m_deleteButton, &QPushButton::clicked, this, &AccountSettingsView::openDeleteSheet);
    account->addWidget(m_signOutButton, 0, Qt::AlignLeft);
    account->addWidget(m_deleteButton, 0, Qt::AlignLeft);
    root->addWidget(accountBox);
    root->addStretch(1);

    // Either signal can change what the page shows. A session change may also need a new load,
    // while a change of demo mode only redraws.
    if (m_app && m_app->services()) {
        connect(m_app->services()->session(), &SessionStore::stateChanged, this,
                &AccountSettingsView::sessionIdentityMaybeChanged);
        connect(m_app->services(), &AppServices::isDemoChanged, this, &AccountSettingsView::render);
    }
    const std::optional<SessionUser> user = sessionUser();
    // Set after all widgets exist, because a changed text runs `render`, which touches most of
    // them. An empty name changes nothing and emits no signal, so `render` is also called
    // directly.
    m_nameField->setText(user && user->name ? *user->name : QString());
    render();
    renderSessions();
}

AccountSettingsView::~AccountSettingsView() = default;

QString AccountSettingsView::name() const {
    return m_nameField->text();
}

bool AccountSettingsView::isDemo() const {
    return m_app && m_app->services() && m_app->services()->isDemo();
}

// Empty without an app, without services, while signed out, or when the session carries no user.
// Callers handle all of these as one case.
std::optional<SessionUser> AccountSettingsView::sessionUser() const {
    if (!m_app || !m_app->services())
        return std::nullopt;
    const std::optional<Session> session = m_app->services()->session()->state().session();
    return session ? session->user : std::nullopt;
}

ServiceAPI AccountSettingsView::api() const {
    return currentAPI ? currentAPI() : ServiceAPI();
}

// The name that the field is compared with. A loaded or just saved profile wins over the session:
// with "Ana" in the profile and "Anna" in the session, "Ana" in the field counts as unchanged.
QString AccountSettingsView::currentName() const {
    if (m_profile && m_profile->name)
        return *m_profile->name;
    const std::optional<SessionUser> user = sessionUser();
    return user && user->name ? *user->name : QString();
}

void AccountSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page built while hidden has not loaded yet, since the visibility test held it back. The
    // widget already counts as visible here, so the load can start.
    sessionIdentityMaybeChanged();
}

// Runs on each session change and each showing of the page, so it has to be cheap to repeat.
void AccountSettingsView::sessionIdentityMaybeChanged() {
    render();
    if (!isVisible())
        return;
    const std::optional<SessionUser> user = sessionUser();
    const std::optional<QString> id = user ? std::optional<QString>(user->id) : std::nullopt;
    // `load` records the user id as it starts, not when it finishes. Showing the page again or
    // further changes for the same user therefore do not start a second load, while a different id
    // does.
    if (m_loadedFor && *m_loadedFor == id)
        return;
    load();
}

// Fills the page in stages: the session's name at once, then the profile, then the sessions.
QCoro::Task<void> AccountSettingsView::load() {
    QPointer<AccountSettingsView> self(this);
    // Numbers this load so that a later one can overtake it. If load 1 is waiting when the user
    // changes, load 2 raises the counter to 2; load 1 then resumes, finds that 1 is not 2, and
    // stops before its old answer replaces the new one.
    const quint64 generation = ++m_loadGeneration;
    const std::optional<SessionUser> user = sessionUser();
    m_loadedFor = user ? std::optional<QString>(user->id) : std::nullopt;
    m_nameField->setText(user && user->name ? *user->name : QString());

    // The demo has ready-made data, so no request is made and the coroutine ends without waiting.
    if (isDemo()) {
        m_profile = DemoData::account();
        setSessions(DemoData::sessions());
        render();
        co_return;
    }

    QPointer<AccountStore> store(m_store);
    if (!api())
        co_return;
    std::optional<AccountProfile> profile;
    try {
        profile = co_await store->refreshProfile();
    } catch (...) {
        // A profile that cannot be read leaves the header to the session's own details.
    }
    // `self` is tested first because `m_loadGeneration` is a member and cannot be read once the
    // page is gone.
    if (!self || generation != m_loadGeneration)
        co_return;
    m_profile = profile;
    if (m_profile)
        m_nameField->setText(m_profile->name.value_or(QString()));
    // Needed even after `setText`, which emits nothing when the loaded name equals the text
    // already there.
    render();

    std::optional<AccountSessionsResponse> sessions;
    try {
        sessions = co_await store->refreshSessions();
    } catch (...) {
    }
    // The second wait gives the page another chance to close or start a newer load, so both tests
    // are repeated.
    if (!self || generation != m_loadGeneration)
        co_return;
    setSessions(sessions);
}

// `m_saving` is set before the first wait, so a second call returns at once, and the `render`
// after it disables the button. Clearing `m_error` there removes the message of an earlier
// attempt.
QCoro::Task<void> AccountSettingsView::saveProfile() {
    if (m_saving)
        co_return;
    m_saving = true;
    m_error.reset();
    render();
    const QString name = this->name();
    // The page, the app and the store are guarded separately, because the app can outlive the page
    // and still has a toast to show.
    QPointer<AccountSettingsView> self(this);
    QPointer<AppModel> app(m_app);
    QPointer<AccountStore> store(m_store);
    UpdateProfileInput input;
    input.name = name; // as typed: surrounding spaces are the person's choice
    std::optional<AccountProfile> saved;
    std::exception_ptr failure;
    try {
        saved = co_await store->updateProfile(input);
    } catch (...) {
        // The exception is kept and turned into text later, once the page is known to exist.
        failure = std::current_exception();
    }
    // Comes before the test of `self`, so a successful save is announced even when the page has
    // been closed meanwhile.
    if (saved && app)
        app->toasts()->show(OrvaneTone::ok, QStringLiteral("Saved"));
    if (!self)
        co_return;
    // The saved profile becomes the new reference for `currentName`. If "Ana" was saved and the
    // field still says "Ana", Save turns off; if the person typed on to "Ana B" during the wait,
    // it is enabled again.
    if (saved)
        m_profile = saved;
    else
        m_error = PresentableError::from(failure).message();
    m_saving = false;
    render();
}

// Takes the session by value, so the coroutine has its own copy while the list that the row came
// from may be replaced.
QCoro::Task<void> AccountSettingsView::revoke(AccountSession session) {
    const QString sessionId = session.id;
    QPointer<AccountSettingsView> self(this);
    QPointer<AppModel> app(m_app);
    QPointer<AccountStore> store(m_store);
    std::exception_ptr failure;
    try {
        co_await store->revokeSession(sessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    // On failure the shown list stays as it was. The error goes to the app and not to the label
    // beside Save, which belongs to the profile form.
    if (failure) {
        if (app)
            app->showError(failure);
        co_return;
    }
    // The store read the list again in the revocation's turn.
    if (self && store)
        self->setSessions(store->sessions());
}

// Works like `revoke` but for the other sessions together. The confirmation has been asked by the
// button's handler, so calling this directly ends them without a question.
QCoro::Task<void> AccountSettingsView::revokeOthers() {
    QPointer<AccountSettingsView> self(this);
    QPointer<AppModel> app(m_app);
    QPointer<AccountStore> store(m_store);
    std::exception_ptr failure;
    try {
        co_await store->revokeOtherSessions();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (app)
            app->showError(failure);
        co_return;
    }
    if (self && store)
        self->setSessions(store->sessions());
    if (app)
        app->toasts()->show(OrvaneTone::ok, QStringLiteral("Signed out everywhere else"));
}

// Serves the button under both its labels, "Sign out" and "Leave the demo". The app is held by a
// local pointer because the page may go away while the call runs.
QCoro::Task<void> AccountSettingsView::signOut() {
    QPointer<AppModel> app(m_app);
    if (app)
        co_await app->signOut();
}

// Runs after the delete sheet reports success. It signs out through the session store directly,
// and `app` is tested again after each wait because it may be gone by then.
QCoro::Task<void> AccountSettingsView::finishDeletion() {
    QPointer<AppModel> app(m_app);
    if (!app)
        co_return;
    // An optional hook that has to finish before the session ends, so it is awaited ahead of the
    // sign-out.
    if (app->prepareForSignOut) {
        co_await app->prepareForSignOut();
        if (!app)
            co_return;
    }
    QPointer<SessionStore> session(app->services()->session());
    co_await session->signOut();
    if (!app)
        co_return;
    // The settings are a page of the main window, so the window stays: signing out has already
    // turned it to the sign-in screen.
    app->toasts()->show(OrvaneTone::ok, QStringLiteral("Your account was deleted"));
}

// `m_profile` may still be empty here if it has not loaded or could not be read, so the factory
// takes an optional. A factory that returns null opens nothing.
void AccountSettingsView::openDeleteSheet() {
    if (isDemo() || !m_deleteSheetFactory)
        return;
    QPointer<AccountSettingsView> self(this);
    QDialog* sheet = m_deleteSheetFactory(
        m_profile,
        [self] {
            // The sheet can call back after the page is gone; the guarded pointer then makes this
            // do nothing.
            if (self)
                self->finishDeletion();
        },
        this);
    if (!sheet)
        return;
    // Nothing here keeps a pointer to the sheet, so it deletes itself on closing. Both settings
    // are made before it is shown.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    SheetOverlay::present(sheet, this);
}

// Replaces the list and redraws it together, so the rows do not fall behind `m_sessions`. The
// signal comes last, when listeners already find the new state.
void AccountSettingsView::setSessions(std::optional<AccountSessionsResponse> sessions) {
    m_sessions = std::move(sessions);
    renderSessions();
    Q_EMIT stateChanged();
}

// Derives these widgets again from the session, `m_profile`, `m_saving`, `m_error` and demo mode.
// It leaves the session list alone, so typing a name does not rebuild those rows.
void AccountSettingsView::render() {
    const std::optional<SessionUser> user = sessionUser();
    const bool demo = isDemo();

    if (QLayout* slot = m_avatarSlot->layout()) {
        // The avatar is replaced on each pass, so the old one has to leave the slot first or they
        // would pile up side by side.
        clearLayout(slot);
        slot->addWidget(new AvatarView(user ? user->name : std::nullopt,
                                       user ? std::optional<QString>(user->email) : std::nullopt, 52,
                                       AvatarView::Style::chrome, m_avatarSlot));
    }
    m_userName->setText(user && user->name ? *user->name : missing);
    m_userEmail->setText(user ? user->email : missing);
    m_role->setText(user ? user->role.displayTitle() : missing);

    m_saveButton->setText(m_saving ? QStringLiteral("Saving\u2026") : QStringLiteral("Save changes"));
    // The names are compared exactly, so "Ana " with a trailing space differs from "Ana" and can
    // be saved.
    m_saveButton->setEnabled(!m_saving && name() != currentName() && !demo);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());

    m_signOutButton->setText(demo ? QStringLiteral("Leave the demo") : QStringLiteral("Sign out"));
    m_deleteButton->setEnabled(!demo);
    Q_EMIT stateChanged();
}

// Rebuilds the whole section on each call. An empty `m_sessions` means that no list is held and
// shows the loading line; a list without entries is a different case and shows no rows.
void AccountSettingsView::renderSessions() {
    clearLayout(m_sessionsLayout);
    QWidget* box = m_sessionsLayout->parentWidget();
    if (!m_sessions) {
        auto* loading = caption(QStringLiteral("Loading sessions\u2026"), OrvaneColor::textMuted(), box);
        loading->setObjectName(QStringLiteral("sessionsLoading"));
        m_sessionsLayout->addWidget(loading);
        return;
    }
    // Does not return: a response can carry both a reason and sessions, and both are then shown.
    if (m_sessions->unavailableReason) {
        auto* reason = caption(*m_sessions->unavailableReason, OrvaneColor::textMuted(), box);
        reason->setObjectName(QStringLiteral("sessionsUnavailable"));
        m_sessionsLayout->addWidget(reason);
    }
    const bool demo = isDemo();
    if (demo && !m_sessions->sessions.isEmpty()) {
        auto* note = caption(demoSessionsText, OrvaneColor::textSecondary(), box);
        note->setObjectName(QStringLiteral("demoSessionsNote"));
        m_sessionsLayout->addWidget(note);
    }
    // Taken once, so that the ages in all rows are measured from the same instant.
    const QDateTime moment = now();
    for (const AccountSession& session : m_sessions->sessions) {
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("sessionRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto* device = new QLabel(session.userAgent.value_or(QStringLiteral("Unknown device")), row);
        device->setObjectName(QStringLiteral("sessionDevice"));
        device->setFont(OrvaneFont::callout());
        // By default a `QLabel` guesses the format and would treat a device text that looks like
        // markup as rich text. This shows it as it is.
        device->setTextFormat(Qt::PlainText);
        // User agent strings can be very long. Ignoring the label's width hint keeps one from
        // widening the page; the label takes the width that is left and cuts off the rest.
        device->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* seen =
            caption(QStringLiteral("Last seen ") +
                        (session.lastSeenAt ? RelativeDate::shortText(*session.lastSeenAt, moment) : missing),
                    OrvaneColor::textFaint(), row);
        seen->setObjectName(QStringLiteral("sessionLastSeen"));
        // `caption` turns wrapping on, which this short line does not want.
        seen->setWordWrap(false);
        lines->addWidget(device);
        lines->addWidget(seen);
        layout->addLayout(lines, 1);
        // The session in use gets a tag and no button. Ending it is left to the sign-out button
        // below, which also takes the app through its own sign-out.
        if (session.current) {
            auto* tag = new PillView(QStringLiteral("This computer"), OrvaneTone::ok, row);
            tag->setObjectName(QStringLiteral("currentSessionTag"));
            layout->addWidget(tag, 0, Qt::AlignVCenter);
        } else {
            auto* end = new QPushButton(QStringLiteral("Sign out"), row);
            end->setObjectName(QStringLiteral("revokeSessionButton"));
            end->setFont(OrvaneFont::caption());
            end->setEnabled(!demo);
            if (demo)
                end->setToolTip(demoSessionsText);
            // The handler needs its own copy: `session` refers to an element of `m_sessions`,
            // which `setSessions` replaces while the button may still exist.
            const AccountSession target = session;
            connect(end, &QPushButton::clicked, this, [this, target] { revoke(target); });
            layout->addWidget(end, 0, Qt::AlignVCenter);
        }
        m_sessionsLayout->addWidget(row);
    }
    // The count includes the current session. With one entry there is nothing "else" to end and no
    // button; from two on it appears.
    if (m_sessions->sessions.size() >= 2) {
        auto* others = new QPushButton(QStringLiteral("Sign out everywhere else"), box);
        others->setObjectName(QStringLiteral("revokeOthersButton"));
        others->setEnabled(!demo);
        if (demo)
            others->setToolTip(demoSessionsText);
        // Ends the other sessions only after a yes. If `confirmRevokeOthers` has been left empty,
        // the click does nothing instead of going ahead unasked.
        connect(others, &QPushButton::clicked, this, [this] {
            if (confirmRevokeOthers && confirmRevokeOthers(this))
                revokeOthers();
        });
        m_sessionsLayout->addWidget(others, 0, Qt::AlignLeft);
    }
}

} // namespace orvane
