/*
 * Makes the secrets of a browser sign-in, builds the page address that starts it and reads the
 * callback that ends it. The caller creates a verifier and a state, sends the challenge and state
 * out, and keeps the verifier for the exchange. Both callback parsers go through the same address
 * check and query splitter, then apply their own rules to code and state. Nothing is stored here,
 * so matching a callback to its attempt depends on the state the caller kept.
 */
#include "api/auth/MobileHandoff.h"

#include "api/core/Endpoint.h"
#include "api/core/RandomBytes.h"

#include <QCryptographicHash>
#include <QStringList>

namespace orvane {

namespace {

// 256 bits at 6 bits a character make 42.67, rounded up to 43.
constexpr qsizetype codeLength = 43; // 32 bytes in unpadded base64url

struct QueryItems {
    QList<std::pair<QString, std::optional<QString>>> items;

    bool isEmpty() const { return items.isEmpty(); }
    // Only the first item of a name counts. The outer optional: whether the item exists;
    // the inner one: whether it has a value ("name=" has an empty one, "name" none).
    std::optional<std::optional<QString>> first(QLatin1StringView name) const {
        for (const auto& [key, value] : items) {
            if (key == name)
                return value;
        }
        return std::nullopt;
    }
};

QueryItems queryItems(const QUrl& url) {
    QueryItems result;
    if (!url.hasQuery())
        return result;
    // The query stays encoded until it has been split, so an escaped "&" or "=" inside a value is
    // not taken for a separator. "code=a%3Db&flag" gives code with the value "a=b" and flag with
    // no value.
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return result;
    for (const QString& piece : query.split(QLatin1Char('&'))) {
        // Splitting at the first "=" leaves later ones in the value: "a=b=c" is a with "b=c".
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        const auto decode = [](const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
        if (equals < 0)
            result.items.append({decode(piece), std::nullopt});
        else
            result.items.append({decode(piece.left(equals)), decode(piece.mid(equals + 1))});
    }
    return result;
}

// Scheme "orvane" in any case, host "auth", path exactly "/callback", and some query.
std::optional<QueryItems> callbackItems(const QUrl& url) {
    if (!url.isValid() || url.scheme().toLower() != QLatin1StringView("orvane"))
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty() || host.toLower() != QLatin1StringView("auth"))
        return std::nullopt;
    // Compared in encoded form and with case, so "/Callback" and "/callback/" are both refused.
    if (url.path(QUrl::FullyEncoded) != QLatin1StringView("/callback"))
        return std::nullopt;
    QueryItems items = queryItems(url);
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

QString randomToken(qint64 bytes) {
    return base64URLEncoded(randomBytes(bytes));
}

} // namespace

QString MobileHandoff::makeCodeVerifier() {
    return randomToken(32);
}

QString MobileHandoff::makeState() {
    return randomToken(16);
}

QString MobileHandoff::codeChallenge(const QString& verifier) {
    // The text of the verifier is hashed, not the 32 bytes it was made from, as S256 requires.
    return base64URLEncoded(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

bool MobileHandoff::isWellFormedCode(const QString& code) {
    return code.size() == codeLength && !containsNonTokenCharacter(code);
}

std::optional<QUrl> MobileHandoff::startURL(const ServerEnvironment& server, const QString& challenge,
                                            const QString& state, ClientInfo::Platform platform) {
    // A copy, so the server's own base address is left unchanged.
    QUrl url = server.baseURL;
    if (!url.isValid())
        return std::nullopt;
    QString path = url.path(QUrl::FullyEncoded);
    // Trailing slashes go first so that the join makes a single one: "/app//" becomes
    // "/app/mobile-connect", and a bare "/" becomes "/mobile-connect".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The path is already encoded. Tolerant mode keeps its escapes, whereas the default decoded
    // mode would turn "%20" into "%2520".
    url.setPath(path + QStringLiteral("/mobile-connect"), QUrl::TolerantMode);
    url.setQuery(QStringLiteral("code_challenge=") + percentEncodePathComponent(challenge) +
                     QStringLiteral("&state=") + percentEncodePathComponent(state) +
                     QStringLiteral("&platform=") +
                     percentEncodePathComponent(ClientInfo::rawValue(platform)),
                 QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<MobileHandoff::CallbackParameters> MobileHandoff::parseCallback(const QUrl& url) {
    const auto items = callbackItems(url);
    if (!items)
        return std::nullopt;
    const auto code = items->first(QLatin1StringView("code"));
    // Three separate cases are refused: no code item, a bare "code" without "=", and a value of
    // the wrong shape. The order matters, because each test dereferences what the one before it
    // established.
    if (!code || !*code || !isWellFormedCode(**code))
        return std::nullopt;
    const auto state = items->first(QLatin1StringView("state"));
    if (!state || !*state || (*state)->isEmpty())
        return std::nullopt;
    return CallbackParameters{**code, **state};
}

QString toWire(HandoffCallbackError error) {
    switch (error) {
    case HandoffCallbackError::cancelled:
        return QStringLiteral("cancelled");
    case HandoffCallbackError::accountNotLinked:
        return QStringLiteral("account_not_linked");
    case HandoffCallbackError::notAllowed:
        return QStringLiteral("not_allowed");
    case HandoffCallbackError::providerUnavailable:
        return QStringLiteral("provider_unavailable");
    case HandoffCallbackError::expired:
        return QStringLiteral("expired");
    case HandoffCallbackError::failed:
        return QStringLiteral("failed");
    }
    return {};
}

std::optional<HandoffCallbackError> handoffCallbackErrorFromWire(const QString& text) {
    // A new error must be added to this list as well as to toWire, or its word will be read as
    // unknown.
    for (auto error : {HandoffCallbackError::cancelled, HandoffCallbackError::accountNotLinked,
                       HandoffCallbackError::notAllowed, HandoffCallbackError::providerUnavailable,
                       HandoffCallbackError::expired, HandoffCallbackError::failed}) {
        if (toWire(error) == text)
            return error;
    }
    return std::nullopt;
}

std::optional<HandoffCallback> HandoffCallback::parse(const QUrl& url, const QString& expectedState) {
    const auto items = callbackItems(url);
    // An empty expected state is refused up front; otherwise a callback with "state=" would match
    // it.
    if (!items || expectedState.isEmpty())
        return std::nullopt;
    // The state is checked before the error, so a callback belonging to another attempt cannot end
    // this one with a failure.
    const auto state = items->first(QLatin1StringView("state"));
    if (!state || !*state || **state != expectedState)
        return std::nullopt;
    // An error item with a value decides the result even if its word is unknown: "error=other" and
    // "error=" both become failed. A bare "error" has no value and is passed over, so the code is
    // still read.
    if (const auto error = items->first(QLatin1StringView("error")); error && *error)
        return HandoffCallback::error(
            handoffCallbackErrorFromWire(**error).value_or(HandoffCallbackError::failed));
    const auto code = items->first(QLatin1StringView("code"));
    if (!code || !*code || !MobileHandoff::isWellFormedCode(**code))
        return std::nullopt;
    return HandoffCallback::code(**code);
}

} // namespace orvane
