/*
 * Answers the account calls of a back end from public fields a test sets beforehand, and writes
 * down what was asked. The overrides that can fail log the call first and only then look at their
 * failure switch, so a refused call still shows in the log. They are coroutines, so a scripted
 * failure travels in the returned task and is thrown where that task is awaited.
 */
#pragma once

// An account back end for the settings tests: answers are scripted, calls are recorded.

#include "api/account/AccountAPI.h"
#include "api/core/APIError.h"

#include <QStringList>

namespace orvane::test {

// Builds the error for the caller to throw; fromLatin1 reads the message byte by byte, so keep it
// to plain ASCII text.
inline APIError serverFailure(int status, const char* message) {
    ServerFailure failure;
    failure.status = status;
    failure.message = QString::fromLatin1(message);
    return APIError::server(failure);
}

// The account calls of a back end, scripted per test and recorded.
class FakeAccountAPI : public AccountAPI {
public:
    std::optional<AccountProfile> profile;                  // none: reading fails
    QList<std::optional<AccountSessionsResponse>> listings; // taken in order; none: listing fails
    bool failRevocation = false;
    bool failSave = false;
    // Call names in the order they were made; arguments follow after a space for the calls that
    // log them, so revoking "s2" reads "revokeSession s2".
    QStringList calls;
    QList<UpdateProfileInput> saves;

    QCoro::Task<AccountProfile> getAccount(CancellationToken) override {
        calls << QStringLiteral("getAccount");
        if (!profile)
            throw serverFailure(500, "boom");
        AccountProfile answer = *profile;
        co_return answer;
    }
    QCoro::Task<AccountProfile> updateProfile(UpdateProfileInput input, CancellationToken) override {
        calls << QStringLiteral("updateProfile");
        // Kept before the failure check, so a test can also inspect the input of a save that was
        // refused.
        saves << input;
        if (failSave)
            throw serverFailure(422, "That name is too long.");
        // The new name goes into a copy: profile itself stays as scripted, and a later getAccount
        // still answers the old name. With no profile set, a default one carries the name.
        AccountProfile answer = profile.value_or(AccountProfile{});
        answer.name = input.name;
        co_return answer;
    }
    QCoro::Task<AccountSessionsResponse> listSessions(CancellationToken) override {
        calls << QStringLiteral("listSessions");
        // Every call uses up one entry. With one listing queued, the first call answers and the
        // second fails, because an empty queue counts as a failure just like a queued none.
        std::optional<AccountSessionsResponse> next =
            listings.isEmpty() ? std::nullopt : listings.takeFirst();
        if (!next)
            throw serverFailure(500, "boom");
        AccountSessionsResponse answer = *next;
        co_return answer;
    }
    QCoro::Task<void> revokeSession(QString sessionId, CancellationToken) override {
        calls << QStringLiteral("revokeSession ") + sessionId;
        if (failRevocation)
            throw serverFailure(403, "Not allowed.");
        co_return;
    }
    QCoro::Task<void> revokeOtherSessions(CancellationToken) override {
        calls << QStringLiteral("revokeOtherSessions");
        if (failRevocation)
            throw serverFailure(403, "Not allowed.");
        co_return;
    }
    // These three succeed without leaving a trace in calls, so a test cannot tell from the log
    // whether they were made.
    QCoro::Task<void> deleteAccount(DeleteAccountInput, CancellationToken) override { co_return; }
    QCoro::Task<void> registerPushDevice(PushDeviceInput, CancellationToken) override { co_return; }
    QCoro::Task<void> unregisterPushDevice(CancellationToken) override { co_return; }
    QCoro::Task<std::optional<AccountSecurityStatus>> securityStatus(CancellationToken) override {
        calls << QStringLiteral("securityStatus");
        if (failStatus)
            throw serverFailure(500, "boom");
        // None is a valid answer here and reaches the caller as such, unlike a missing profile;
        // only failStatus makes this call fail.
        std::optional<AccountSecurityStatus> answer = status;
        co_return answer;
    }
    QCoro::Task<ReauthenticationProof> reauthenticationProof(QString password, std::optional<QString> code,
                                                             bool backup, CancellationToken) override {
        calls << QStringLiteral("reauthenticationProof");
        // The arguments are kept here because the log holds just the call's name. The braces fill
        // ProofRequest by position, so its field order must match.
        proofRequests.append({password, code, backup});
        if (failProof)
            throw serverFailure(401, "The password is not right.");
        ReauthenticationProof proof;
        proof.proof = QStringLiteral("proof-1");
        co_return proof;
    }
    QCoro::Task<void> deleteAccountWithProof(QString email, QString proof, CancellationToken) override {
        calls << QStringLiteral("deleteAccountWithProof ") + email + QLatin1Char(' ') + proof;
        co_return;
    }

    // Account security
    std::optional<AccountSecurityStatus> status;
    bool failStatus = false;
    bool failProof = false;
    struct ProofRequest {
        QString password;
        std::optional<QString> code;
        bool backup = false;
    };
    QList<ProofRequest> proofRequests;
};

} // namespace orvane::test
