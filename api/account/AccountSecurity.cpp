/*
 * Builds the requests for the security status, the proof and the proof-backed deletion, along with
 * the text and address helpers they rely on. Nothing is sent here: each builder returns an
 * Endpoint for OrvaneClient to send. The proof request has to come first, since its answer
 * supplies the proof that the deletion request carries.
 */
#include "api/account/AccountSecurity.h"

#include "api/account/AccountRecords.h"
#include "api/core/TextTrim.h"

namespace orvane::AccountSecurity {

QString trimHorizontal(const QString& text) {
    return trimmedWhere(text, isHorizontalSpace);
}

std::optional<QString> webOrigin(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))
        return std::nullopt;
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(host);
    const int port = url.port();
    const int defaultPort = scheme == QLatin1StringView("https") ? 443 : 80;
    // QUrl::port() gives -1 when the address names no port, hence the test for zero or more.
    if (port >= 0 && port != defaultPort)
        origin.setPort(port);
    if (!origin.isValid())
        return std::nullopt;
    return origin.toString(QUrl::FullyEncoded);
}

bool emailMatches(const QString& typed, const QString& expected) {
    const QString left = trimHorizontal(typed);
    // Without this check a blank typed address would equal a blank expected one.
    if (left.isEmpty())
        return false;
    return left.compare(trimHorizontal(expected), Qt::CaseInsensitive) == 0;
}

Endpoint securityStatusEndpoint() {
    return Endpoint::get(QStringLiteral("/security"));
}

Endpoint reauthenticationProofEndpoint(const QString& password, const std::optional<QString>& code,
                                       bool backup, const QUrl& serverBaseURL) {
    ProofInput input;
    input.password = password;
    // The backup flag is set together with the code, so a blank code drops both from the input.
    if (code) {
        const QString trimmed = trimHorizontal(*code);
        if (!trimmed.isEmpty()) {
            input.code = trimmed;
            input.backup = backup;
        }
    }
    Endpoint endpoint = Endpoint::json(WriteKind::reauthenticationProof, HTTPMethod::post,
                                       QStringLiteral("/security/proof"), input);
    if (const std::optional<QString> origin = webOrigin(serverBaseURL))
        endpoint.headers.insert(QStringLiteral("Origin"), *origin);
    return endpoint;
}

Endpoint deleteAccountEndpoint(const QString& confirmEmail, const QString& proof) {
    DeleteAccountInput input;
    input.confirmEmail = trimHorizontal(confirmEmail);
    Endpoint endpoint = Endpoint::json(WriteKind::deleteAccountWithProof, HTTPMethod::post,
                                       QStringLiteral("/account/delete"), input);
    endpoint.headers.insert(reauthenticationHeader, proof);
    return endpoint;
}

} // namespace orvane::AccountSecurity
