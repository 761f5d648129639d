#pragma once

// How the signed-in account proves who it is, and the requests that delete the account after
// a fresh proof: the records, the request descriptions and two small helpers.

#include "api/core/Coding.h"
#include "api/core/Endpoint.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

struct AccountSecurityStatus {
    bool hasPassword = false;
    bool mfaEnabled = false;

    friend bool operator==(const AccountSecurityStatus&, const AccountSecurityStatus&) = default;
};
ORVANE_CODING(AccountSecurityStatus, field("hasPassword", &AccountSecurityStatus::hasPassword),
              field("mfaEnabled", &AccountSecurityStatus::mfaEnabled))

// An opaque, short-lived token of the service, handed back once on the deletion request.
struct ReauthenticationProof {
    QString proof;

    friend bool operator==(const ReauthenticationProof&, const ReauthenticationProof&) = default;
};
ORVANE_CODING(ReauthenticationProof, field("proof", &ReauthenticationProof::proof))

// The body of the proof request.
struct ProofInput {
    QString purpose = QStringLiteral("account-delete");
    QString method = QStringLiteral("password");
    QString password;
    std::optional<QString> code;
    std::optional<bool> backup; // present exactly when `code` is

    friend bool operator==(const ProofInput&, const ProofInput&) = default;
};
ORVANE_CODING(ProofInput, field("purpose", &ProofInput::purpose), field("method", &ProofInput::method),
              field("password", &ProofInput::password), field("code", &ProofInput::code),
              field("backup", &ProofInput::backup))

namespace AccountSecurity {

inline const QString reauthenticationHeader = QStringLiteral("x-orvane-reauthentication");

// Removes spaces, tabs and the other space separators from both ends; line breaks stay.
QString trimHorizontal(const QString& text);

// "scheme://host[:port]" in lower case, the port only when it is not the scheme's default;
// none for anything but an http(s) address with a host.
std::optional<QString> webOrigin(const QUrl& url);

// Whether an address typed to confirm matches the account's: both trimmed, letter case
// ignored; a blank typed address never matches.
bool emailMatches(const QString& typed, const QString& expected);

// GET /security.
Endpoint securityStatusEndpoint();
// POST /security/proof with the password as typed and the trimmed code (a blank code is no
// code); "Origin" is the server's web origin when it has one.
Endpoint reauthenticationProofEndpoint(const QString& password, const std::optional<QString>& code,
                                       bool backup, const QUrl& serverBaseURL);
// POST /account/delete with the trimmed confirmation address; the proof goes, unchanged, in
// its own header.
Endpoint deleteAccountEndpoint(const QString& confirmEmail, const QString& proof);

} // namespace AccountSecurity

} // namespace orvane
