#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/account/AccountRecords.h"
#include "api/auth/SessionRecords.h"
#include "kit/app/ServiceAPI.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AccountStore;
class AppModel;
class MacRouter;

// The account tab of the settings: who is signed in, the account's name, its signed-in
// sessions with a way to end one or all others, signing out (or leaving the demo) and the way
// to delete the account.
class AccountSettingsView : public QWidget {
    Q_OBJECT
public:
    // Makes the account deletion sheet for the loaded profile (`DeleteAccountSheet` unless
    // replaced); `onDeleted` runs after the service has deleted the account.
    using DeleteSheetFactory = std::function<QDialog*(const std::optional<AccountProfile>& profile,
                                                      std::function<void()> onDeleted, QWidget* parent)>;

    static inline const QString confirmOthersTitle = QStringLiteral("Sign out everywhere else?");
    // Why the demo's sessions cannot be signed out, shown beside them.
    static inline const QString demoSessionsText =
        QStringLiteral("The demo\u2019s sessions are samples: sign in to your own workspace to sign "
                       "other computers out.");
    static inline const QString confirmOthersMessage =
        QStringLiteral("Every other browser and device is signed out. This computer stays signed in. "
                       "Connected agents keep their own keys.");

    explicit AccountSettingsView(AppModel* app, MacRouter* router = nullptr, QWidget* parent = nullptr);
    ~AccountSettingsView() override;

    // The current back end; tests replace it.
    std::function<ServiceAPI()> currentAPI;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    // Answers the confirmation of ending every other session; tests replace it.
    std::function<bool(QWidget* parent)> confirmRevokeOthers;
    void setDeleteSheetFactory(DeleteSheetFactory factory) { m_deleteSheetFactory = std::move(factory); }

    const std::optional<AccountProfile>& profile() const { return m_profile; }
    const std::optional<AccountSessionsResponse>& sessions() const { return m_sessions; }
    QString name() const;
    bool saving() const { return m_saving; }
    const std::optional<QString>& error() const { return m_error; }
    bool isDemo() const;
    // The name the field is compared with: the profile's, else the session user's.
    QString currentName() const;

    QCoro::Task<void> load();
    // Each action runs to its end even when the view goes away; callers need not wait.
    QCoro::Task<void> saveProfile();
    QCoro::Task<void> revoke(AccountSession session);
    QCoro::Task<void> revokeOthers();
    QCoro::Task<void> signOut();
    QCoro::Task<void> finishDeletion();
    void openDeleteSheet();

Q_SIGNALS:
    // Emitted whenever the view's state has been redrawn (after loads and actions).
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<SessionUser> sessionUser() const;
    ServiceAPI api() const;
    void sessionIdentityMaybeChanged();
    void setSessions(std::optional<AccountSessionsResponse> sessions);
    void render();
    void renderSessions();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    AccountStore* m_store = nullptr; // the account's writes, on the current back end
    std::optional<AccountProfile> m_profile;
    std::optional<AccountSessionsResponse> m_sessions;
    bool m_saving = false;
    std::optional<QString> m_error;
    std::optional<std::optional<QString>> m_loadedFor; // the session user id the last load was for
    quint64 m_loadGeneration = 0;
    DeleteSheetFactory m_deleteSheetFactory;

    QWidget* m_avatarSlot = nullptr;
    QLabel* m_userName = nullptr;
    QLabel* m_userEmail = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_role = nullptr;
    QVBoxLayout* m_sessionsLayout = nullptr;
    QPushButton* m_signOutButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
};

} // namespace orvane
