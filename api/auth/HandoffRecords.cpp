/*
 * Maps the web sign-in providers to and from their wire words and decodes the reply that names the
 * page to open. The provider list drives the lookup from text, and toWire supplies the words it
 * compares, so encoding and decoding share one spelling.
 */
#include "api/auth/HandoffRecords.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

// Built on first use and kept for the whole run, so the reference stays valid. A new provider must
// be added here too, or its wire word will not be recognised.
const QList<WebSignInProvider>& allWebSignInProviders() {
    static const QList<WebSignInProvider> all{WebSignInProvider::google, WebSignInProvider::microsoft};
    return all;
}

QString toWire(WebSignInProvider provider) {
    switch (provider) {
    case WebSignInProvider::google:
        return QStringLiteral("google");
    case WebSignInProvider::microsoft:
        return QStringLiteral("microsoft");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn about an unhandled provider.
    return {};
}

std::optional<WebSignInProvider> webSignInProviderFromWire(const QString& text) {
    for (WebSignInProvider provider : allWebSignInProviders()) {
        // The comparison is exact: "google" is found, "Google" is not.
        if (toWire(provider) == text)
            return provider;
    }
    return std::nullopt;
}

QString displayName(WebSignInProvider provider) {
    switch (provider) {
    case WebSignInProvider::google:
        return QStringLiteral("Google");
    case WebSignInProvider::microsoft:
        return QStringLiteral("Microsoft");
    }
    return {};
}

WebSignInProvider JsonCodec<WebSignInProvider>::decode(JsonRef value, const CodingPath& path) {
    if (!value.isString())
        coding::throwMismatch(path, "String", value);
    if (const auto provider = webSignInProviderFromWire(value.toString()))
        return *provider;
    throw DecodingError::dataCorrupted(
        path, QStringLiteral("Cannot initialize WebSignInProvider from invalid String value %1")
                  .arg(value.toString()));
}

ProviderSignInStart JsonCodec<ProviderSignInStart>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    const auto found = object.member("url"_L1);
    if (!found)
        throw DecodingError::keyNotFound(path, QStringLiteral("url"));
    // A null address is reported at the key's own path, a missing one at the enclosing object.
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key("url"_L1), QStringLiteral("URL"));
    const QString text = decodeValue<QString>(*found, path.key("url"_L1));
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throw DecodingError::dataCorrupted(path.key("url"_L1), QStringLiteral("Invalid URL string."));
    return ProviderSignInStart{url};
}

} // namespace orvane
