/*
 * These records serve two browser routes that end in a session. A provider sign-in starts with a
 * request, gets back a page to open and, if answers are still needed, finishes with the complete
 * request. The code exchange sends the one-time code together with the verifier. Providers and the
 * start reply have hand-written codecs; the other records list their keys through ORVANE_CODING.
 */
#pragma once

// The records of the browser hand-off's code exchange and of the provider web sign-in
// (Google or Microsoft) that goes through the browser.

#include "api/auth/SentenceOptions.h"
#include "api/auth/SessionRecords.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

struct HandoffExchangeRequest {
    // Must be the code issued for the challenge derived from this same verifier, as PKCE requires.
    QString code;
    QString codeVerifier; // sent as "code_verifier"

    friend bool operator==(const HandoffExchangeRequest&, const HandoffExchangeRequest&) = default;
};
// The verifier's key is in snake case, unlike the camel case keys of the other records here.
ORVANE_CODING(HandoffExchangeRequest, field("code", &HandoffExchangeRequest::code),
              field("code_verifier", &HandoffExchangeRequest::codeVerifier))

enum class WebSignInProvider { google, microsoft };

const QList<WebSignInProvider>& allWebSignInProviders();
QString toWire(WebSignInProvider provider);
// The inverse of toWire; text that matches no provider gives none, which the JSON decoder turns
// into an error.
std::optional<WebSignInProvider> webSignInProviderFromWire(const QString& text);
// The name to show to people, such as "Google". It differs from the wire word in case, so it
// cannot be sent or looked up.
QString displayName(WebSignInProvider provider);

template <>
struct JsonCodec<WebSignInProvider> {
    static constexpr const char* name = "WebSignInProvider";
    static WebSignInProvider decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(WebSignInProvider value) { return toWire(value); }
};

struct ProviderSignInRequest {
    WebSignInProvider provider = WebSignInProvider::google;
    // The challenge goes out here while its verifier stays behind. The caller has to keep that
    // verifier for the later exchange, and keep the state to compare with the callback.
    QString codeChallenge;
    QString state;
    ClientInfo::Platform platform = ClientInfo::Platform::macos;
    std::optional<SentenceAnswers> answers;
    std::optional<bool> setupTipsOptIn;

    friend bool operator==(const ProviderSignInRequest&, const ProviderSignInRequest&) = default;
};
ORVANE_CODING(ProviderSignInRequest, field("provider", &ProviderSignInRequest::provider),
              field("codeChallenge", &ProviderSignInRequest::codeChallenge),
              field("state", &ProviderSignInRequest::state),
              field("platform", &ProviderSignInRequest::platform),
              field("answers", &ProviderSignInRequest::answers),
              field("setupTipsOptIn", &ProviderSignInRequest::setupTipsOptIn))

// The provider's sign-in page to open in the browser.
struct ProviderSignInStart {
    QUrl url;

    friend bool operator==(const ProviderSignInStart&, const ProviderSignInStart&) = default;
};

// Decoding only. The address must be non-empty and parse strictly, so a start record that was
// decoded holds a valid URL.
template <>
struct JsonCodec<ProviderSignInStart> {
    static constexpr const char* name = "ProviderSignInStart";
    static ProviderSignInStart decode(JsonRef value, const CodingPath& path);
};

struct ProviderCompleteRequest {
    QString continuation;
    // Required at this step, whereas the first request may leave the answers out.
    SentenceAnswers answers;
    std::optional<bool> setupTipsOptIn;
    ClientInfo::Platform platform = ClientInfo::Platform::macos;

    friend bool operator==(const ProviderCompleteRequest&, const ProviderCompleteRequest&) = default;
};
ORVANE_CODING(ProviderCompleteRequest, field("continuation", &ProviderCompleteRequest::continuation),
              field("answers", &ProviderCompleteRequest::answers),
              field("setupTipsOptIn", &ProviderCompleteRequest::setupTipsOptIn),
              field("platform", &ProviderCompleteRequest::platform))

} // namespace orvane
