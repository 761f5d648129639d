#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/account/AccountAPI.h"
#include "api/account/AccountRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

class RecordWrites;
class SessionStore;

// The signed-in person's account as the settings show it: the profile, the signed-in sessions and
// this computer's push device, and every write of them, deleting the account included. The writes
// go on the session's road: one record at a time in the order made, dropped with the person told
// when they signed out (or in as someone else) before it went out, and read back as declared when
// the answer is lost. What is held belongs to the person signed in; another's is cleared.
class AccountStore : public QObject {
    Q_OBJECT
public:
    // `api` gives the current back end's account (none in demo mode without one).
    AccountStore(std::function<std::shared_ptr<AccountAPI>()> api, SessionStore* session,
                 QObject* parent = nullptr);

    const std::optional<AccountProfile>& profile() const { return m_profile; }
    const std::optional<AccountSessionsResponse>& sessions() const { return m_sessions; }
    // The token this computer's push device is registered with, as far as this store knows.
    const std::optional<QString>& pushDevice() const { return m_pushDevice; }

    // Reads; a failure leaves what was held and is passed on.
    QCoro::Task<AccountProfile> refreshProfile();
    QCoro::Task<AccountSessionsResponse> refreshSessions();

    // Writes; each gives what the service holds afterwards or fails with what the person reads.
    QCoro::Task<AccountProfile> updateProfile(UpdateProfileInput input);
    QCoro::Task<void> revokeSession(QString sessionId);
    QCoro::Task<void> revokeOtherSessions();
    QCoro::Task<void> registerPushDevice(PushDeviceInput input);
    QCoro::Task<void> unregisterPushDevice();
    QCoro::Task<ReauthenticationProof> reauthenticationProof(QString password, std::optional<QString> code,
                                                             bool backup);
    QCoro::Task<void> deleteAccount(DeleteAccountInput input);
    QCoro::Task<void> deleteAccountWithProof(QString confirmEmail, QString proof);

    // The failures of the account steps whose answer was lost, which nothing reads back: the
    // person starts over, told what may have happened.
    static std::exception_ptr unconfirmedProofFailure();
    static std::exception_ptr unconfirmedDeletionFailure();

Q_SIGNALS:
    void profileChanged();
    void sessionsChanged();
    void pushDeviceChanged();

private:
    RecordWrites& writes() const;
    std::shared_ptr<AccountAPI> api() const;
    std::optional<QString> person() const;
    void personMaybeChanged();
    void setProfile(std::optional<AccountProfile> profile);
    void setSessions(std::optional<AccountSessionsResponse> sessions);
    void setPushDevice(std::optional<QString> token);

    std::function<std::shared_ptr<AccountAPI>()> m_api;
    QPointer<SessionStore> m_session;
    std::optional<QString> m_person; // whose account is held
    std::optional<AccountProfile> m_profile;
    std::optional<AccountSessionsResponse> m_sessions;
    std::optional<QString> m_pushDevice;
};

} // namespace orvane
