/*
 * Keeps the signed-in person's profile, session list and push device, and carries out changes to
 * their account. Refreshes read through readFenced; changes are described as RecordWrite values
 * and handed to the road that writes() gives. A method that shows a result notes m_person before
 * it waits, and sets the result only if the store still exists and m_person is the same.
 * personMaybeChanged empties the three values when the person differs, so one account's data is
 * not shown under another. Proofs and deletions set nothing here; they only answer or fail.
 */
#include "kit/stores/AccountStore.h"

#include "api/core/APIError.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/AbstractStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordKeys.h"
#include "kit/writes/RecordWrites.h"
#include "kit/writes/ShownRecords.h"

#include <algorithm>
#include <type_traits>

namespace orvane {

namespace {

const QString profileRecord = RecordKey::accountProfile();
const QString sessionsRecord = RecordKey::accountSessions();
const QString pushRecord = RecordKey::accountPushDevice();
const QString accountRecord = RecordKey::account();

// Turns a missing API into an authentication-required failure. The writes call it inside their
// steps, so there the failure comes out of the write itself.
std::shared_ptr<AccountAPI> required(std::shared_ptr<AccountAPI> api) {
    if (!api)
        throw APIError::server(ServerFailure::authenticationRequired());
    return api;
}

// A step nothing reads back whose answer was lost fails with `lost`; any other failure as it came.
template <class T>
QCoro::Task<T> lostAs(QCoro::Task<T> step, std::exception_ptr lost) {
    Attempt<T> done = co_await attempt([&] { return std::move(step); });
    if (done.failure && isLostInTransitFailure(done.failure))
        std::rethrow_exception(lost);
    if (done.failure)
        std::rethrow_exception(done.failure);
    // A void step has no answer to hand back, so this branch is left out for it.
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*done.answer);
}

using Listing = std::optional<AccountSessionsResponse>;

// A read of what the settings show, fenced by its writes on `road`: an answer asked before a
// write of it landed is asked again, so that a revoked session or a changed name never comes back
// from it. When writes kept landing past a few reads, it is read once more after them.
template <class Read>
QCoro::Task<RequestValue<Read>> readFenced(RecordWrites& road, Read read) {
    std::optional<Attempt<RequestValue<Read>>> fenced = co_await road.read(shownBy(u"AccountStore"), read);
    // No outcome at all differs from an outcome that holds a failure: only the first leads to
    // another read, this time without the fence. That is why read was passed on as a copy.
    if (!fenced) {
        RequestValue<Read> last = co_await read();
        co_return last;
    }
    co_return answerOrThrow(*fenced);
}

} // namespace

// m_person is initialised by person(), which reads m_session, so m_session must be declared first
// in the class. Without a session the person stays none.
AccountStore::AccountStore(std::function<std::shared_ptr<AccountAPI>()> api, SessionStore* session,
                           QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_session(session)
    , m_person(person()) {
    if (session)
        connect(session, &SessionStore::stateChanged, this, &AccountStore::personMaybeChanged);
}

// Asking for a proof deletes nothing, so this text can say so; unconfirmedDeletionFailure cannot,
// since that request may have been carried out.
std::exception_ptr AccountStore::unconfirmedProofFailure() {
    return std::make_exception_ptr(PresentableError(
        QStringLiteral("Identity not confirmed"),
        QStringLiteral("The connection was lost before Orvane answered. Nothing was deleted; enter your "
                       "password again to start over."),
        std::nullopt, false, std::nullopt));
}

std::exception_ptr AccountStore::unconfirmedDeletionFailure() {
    return std::make_exception_ptr(PresentableError(
        QStringLiteral("Deletion not confirmed"),
        QStringLiteral("The connection was lost before Orvane answered, so your account may have been "
                       "deleted. Sign in again to see whether it still exists."),
        std::nullopt, false, std::nullopt));
}

// Uses the session store's road while there is one, so the account's writes and fenced reads go by
// the same road as the session's. The cast is there because a const method has only a const this
// to pass.
RecordWrites& AccountStore::writes() const {
    if (m_session)
        return m_session->writes();
    return RecordWrites::of(static_cast<WorkspaceStore*>(nullptr), const_cast<AccountStore*>(this));
}

std::shared_ptr<AccountAPI> AccountStore::api() const {
    return m_api ? m_api() : nullptr;
}

// None without a session store, while nobody is signed in, or when the session carries no user.
std::optional<QString> AccountStore::person() const {
    if (!m_session)
        return std::nullopt;
    const std::optional<Session> session = m_session->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return session->user->id;
}

// A change of state need not mean another person; the same user id keeps the loaded values.
void AccountStore::personMaybeChanged() {
    const std::optional<QString> now = person();
    if (now == m_person)
        return;
    // Stored before the values are cleared: a slot that refreshes on one of these signals then
    // notes the new person, and an answer still on its way for the old one no longer matches.
    m_person = now;
    setProfile(std::nullopt);
    setSessions(std::nullopt);
    setPushDevice(std::nullopt);
}

// Emits only when the value differs, so setting an equal profile again wakes no observer. None
// stands for not loaded.
void AccountStore::setProfile(std::optional<AccountProfile> profile) {
    if (assignChanged(m_profile, std::move(profile)))
        Q_EMIT profileChanged();
}

void AccountStore::setSessions(std::optional<AccountSessionsResponse> sessions) {
    if (assignChanged(m_sessions, std::move(sessions)))
        Q_EMIT sessionsChanged();
}

void AccountStore::setPushDevice(std::optional<QString> token) {
    if (assignChanged(m_pushDevice, std::move(token)))
        Q_EMIT pushDeviceChanged();
}

// The answer is returned even when it is not shown. If A's profile is asked for and B signs in
// before it comes, madeFor is A and m_person is B, so the store is left alone and the caller still
// gets A's profile.
QCoro::Task<AccountProfile> AccountStore::refreshProfile() {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = required(api());
    // Captures the shared pointer and not the store, so the read does not depend on the store
    // still being there.
    const std::function<QCoro::Task<AccountProfile>()> read = [account] { return account->getAccount(); };
    const AccountProfile profile = co_await readFenced(writes(), read);
    if (self && self->m_person == madeFor)
        self->setProfile(profile);
    co_return profile;
}

QCoro::Task<AccountSessionsResponse> AccountStore::refreshSessions() {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = required(api());
    const std::function<QCoro::Task<AccountSessionsResponse>()> read = [account] {
        return account->listSessions();
    };
    const AccountSessionsResponse sessions = co_await readFenced(writes(), read);
    // The store may be gone after the wait, so it is reached only through self.
    if (self && self->m_person == madeFor)
        self->setSessions(sessions);
    co_return sessions;
}

QCoro::Task<AccountProfile> AccountStore::updateProfile(UpdateProfileInput input) {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = api();
    // The steps stand in order: send the change, read the profile back, test whether it holds each
    // value of input, show the result. The test lets a change be recognised in a profile that was
    // read back.
    RecordWrite<AccountProfile> write{
        profileRecord,
        QStringLiteral("your profile"),
        [account, input] { return required(account)->updateProfile(input); },
        [account] { return required(account)->getAccount(); },
        [input](const AccountProfile& held) { return holdsChanges(held, input); },
        [self, madeFor](const AccountProfile& held) {
            if (self && self->m_person == madeFor)
                self->setProfile(held);
        }};
    co_return co_await writes().write(std::move(write));
}

QCoro::Task<void> AccountStore::revokeSession(QString sessionId) {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = api();
    const auto gone = [sessionId](const AccountSession& session) { return session.id == sessionId; };
    // The list is read in the write's turn, so that an older list never lands after a newer one;
    // a list that cannot be read is shown as loading.
    RecordWrite<Listing> write{
        sessionsRecord,
        QStringLiteral("your signed-in sessions"),
        [account, sessionId]() -> QCoro::Task<Listing> {
            // A failed revocation fails this step. Once it has succeeded, a failed listing gives
            // none instead, so the revocation is not reported as failed.
            co_await required(account)->revokeSession(sessionId);
            Listing listed = co_await answerOrNone([&] { return account->listSessions(); });
            co_return listed;
        },
        [account]() -> QCoro::Task<Listing> {
            // Here a failed listing is thrown, since without a list nothing shows whether the
            // session is gone.
            const AccountSessionsResponse listed = co_await required(account)->listSessions();
            co_return listed;
        },
        [gone](const Listing& held) {
            // With b revoked, a list of a alone confirms it and a list of a and b does not. An
            // empty list confirms it too, but a missing one does not.
            return held && std::none_of(held->sessions.cbegin(), held->sessions.cend(), gone);
        },
        [self, madeFor](const Listing& held) {
            if (self && self->m_person == madeFor)
                self->setSessions(held);
        }};
    co_await writes().write(std::move(write));
}

QCoro::Task<void> AccountStore::revokeOtherSessions() {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = api();
    // Revoking the others a second time leaves the same sessions, so this step can be sent again.
    // The bool only gives it a value to return.
    const std::function<QCoro::Task<bool>()> revoke = [account]() -> QCoro::Task<bool> {
        co_await required(account)->revokeOtherSessions();
        co_return true;
    };
    RecordWrite<Listing> write{sessionsRecord,
                               QStringLiteral("your signed-in sessions"),
                               [account, revoke = resentOnceAfterLoss(revoke)]() -> QCoro::Task<Listing> {
                                   // Only the revocation is inside the resent step; the listing
                                   // stays outside it and may come back as none.
                                   co_await revoke();
                                   Listing listed =
                                       co_await answerOrNone([&] { return account->listSessions(); });
                                   co_return listed;
                               },
                               {},
                               {},
                               [self, madeFor](const Listing& held) {
                                   if (self && self->m_person == madeFor)
                                       self->setSessions(held);
                               }};
    co_await writes().write(std::move(write));
}

QCoro::Task<void> AccountStore::registerPushDevice(PushDeviceInput input) {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = api();
    // Answers with the token it registered, which is what the store then shows. input is copied
    // into the step, so a second sending carries the same token.
    const std::function<QCoro::Task<std::optional<QString>>()> send =
        [account, input]() -> QCoro::Task<std::optional<QString>> {
        co_await required(account)->registerPushDevice(input);
        co_return input.token;
    };
    RecordWrite<std::optional<QString>> write{pushRecord,
                                              QStringLiteral("this computer's notifications"),
                                              resentOnceAfterLoss(send),
                                              {},
                                              {},
                                              [self, madeFor](const std::optional<QString>& token) {
                                                  if (self && self->m_person == madeFor)
                                                      self->setPushDevice(token);
                                              }};
    co_await writes().write(std::move(write));
}

QCoro::Task<void> AccountStore::unregisterPushDevice() {
    QPointer<AccountStore> self(this);
    const std::optional<QString> madeFor = m_person;
    const std::shared_ptr<AccountAPI> account = api();
    // Answers with no token, which setPushDevice stores as no registered device. The write names
    // the same record as registration does.
    const std::function<QCoro::Task<std::optional<QString>>()> send =
        [account]() -> QCoro::Task<std::optional<QString>> {
        co_await required(account)->unregisterPushDevice();
        co_return std::nullopt;
    };
    RecordWrite<std::optional<QString>> write{pushRecord,
                                              QStringLiteral("this computer's notifications"),
                                              resentOnceAfterLoss(send),
                                              {},
                                              {},
                                              [self, madeFor](const std::optional<QString>& token) {
                                                  if (self && self->m_person == madeFor)
                                                      self->setPushDevice(token);
                                              }};
    co_await writes().write(std::move(write));
}

QCoro::Task<ReauthenticationProof>
AccountStore::reauthenticationProof(QString password, std::optional<QString> code, bool backup) {
    const std::shared_ptr<AccountAPI> account = api();
    // The three empty steps mean no read-back, no test and nothing to show: the proof goes to the
    // caller and is not kept here. A lost answer becomes unconfirmedProofFailure.
    RecordWrite<ReauthenticationProof> write{
        accountRecord,
        QStringLiteral("your account"),
        [account, password, code, backup] {
            return lostAs(required(account)->reauthenticationProof(password, code, backup),
                          unconfirmedProofFailure());
        },
        {},
        {},
        {}};
    co_return co_await writes().write(std::move(write));
}

QCoro::Task<void> AccountStore::deleteAccount(DeleteAccountInput input) {
    const std::shared_ptr<AccountAPI> account = api();
    // The bool only marks completion. Success clears nothing here; the values go when the session
    // store reports another person or none.
    RecordWrite<bool> write{accountRecord,
                            QStringLiteral("your account"),
                            [account, input]() -> QCoro::Task<bool> {
                                co_await lostAs(required(account)->deleteAccount(input),
                                                unconfirmedDeletionFailure());
                                co_return true;
                            },
                            {},
                            {},
                            {}};
    co_await writes().write(std::move(write));
}

QCoro::Task<void> AccountStore::deleteAccountWithProof(QString confirmEmail, QString proof) {
    const std::shared_ptr<AccountAPI> account = api();
    RecordWrite<bool> write{accountRecord,
                            QStringLiteral("your account"),
                            [account, confirmEmail, proof]() -> QCoro::Task<bool> {
                                // After a lost answer the account may already be gone, so the
                                // request is not wrapped for resending as the push device steps
                                // are; the failure asks the person to sign in and look.
                                co_await lostAs(
                                    required(account)->deleteAccountWithProof(confirmEmail, proof),
                                    unconfirmedDeletionFailure());
                                co_return true;
                            },
                            {},
                            {},
                            {}};
    co_await writes().write(std::move(write));
}

} // namespace orvane
