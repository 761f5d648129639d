/*
 * Two requests and one outcome make up a sign-in that takes one or two steps. The first request
 * carries the identity and may already include the answers. If the outcome holds a continuation
 * instead of a session, the second request returns that continuation with the answers. The outcome
 * has a hand-written decoder because a flag in the reply decides which alternative is built.
 */
#pragma once

// Sign in with Apple: the identity sent to the service, and its answer, which is either a
// session or a request for the sign-up answers. The provider code exchange answers alike.

#include "api/auth/SentenceOptions.h"
#include "api/auth/SessionRecords.h"

#include <optional>
#include <QString>
#include <variant>

namespace orvane {

struct AppleFullName {
    std::optional<QString> givenName;
    std::optional<QString> familyName;

    // White space counts as a name; only absent or empty parts are empty.
    bool isEmpty() const {
        // A given name of "" with no family name is empty, while a single space in either part is
        // not.
        return (!givenName || givenName->isEmpty()) && (!familyName || familyName->isEmpty());
    }
    friend bool operator==(const AppleFullName&, const AppleFullName&) = default;
};
ORVANE_CODING(AppleFullName, field("givenName", &AppleFullName::givenName),
              field("familyName", &AppleFullName::familyName))

struct AppleSignInRequest {
    QString identityToken;
    QString nonce;
    std::optional<AppleFullName> fullName;
    ClientInfo::Platform platform = ClientInfo::Platform::macos;
    // Optional here, unlike in AppleCompleteRequest, because the service can ask for the answers
    // afterwards.
    std::optional<SentenceAnswers> answers;
    std::optional<bool> setupTipsOptIn;

    friend bool operator==(const AppleSignInRequest&, const AppleSignInRequest&) = default;
};
ORVANE_CODING(AppleSignInRequest, field("identityToken", &AppleSignInRequest::identityToken),
              field("nonce", &AppleSignInRequest::nonce), field("fullName", &AppleSignInRequest::fullName),
              field("platform", &AppleSignInRequest::platform),
              field("answers", &AppleSignInRequest::answers),
              field("setupTipsOptIn", &AppleSignInRequest::setupTipsOptIn))

// Either a session, or the continuation of a verified sign-in that still needs answers.
struct AppleSignInOutcome {
    struct NeedsAnswers {
        QString continuation;
        friend bool operator==(const NeedsAnswers&, const NeedsAnswers&) = default;
    };

    // Exactly one alternative is held. The session comes first, so a default-built outcome holds
    // an empty session response and not a continuation.
    std::variant<HandoffExchangeResponse, NeedsAnswers> value;

    static AppleSignInOutcome session(HandoffExchangeResponse response) { return {std::move(response)}; }
    static AppleSignInOutcome needsAnswers(QString continuation) {
        return {NeedsAnswers{std::move(continuation)}};
    }
    // Points into this outcome, or is null when answers are needed. The pointer must not outlive
    // the outcome or be used after another value is assigned to it.
    const HandoffExchangeResponse* sessionResponse() const {
        return std::get_if<HandoffExchangeResponse>(&value);
    }
    // Returns a copy, so the text stays usable after the outcome is gone; none means a session is
    // held.
    std::optional<QString> continuation() const {
        if (const auto* needs = std::get_if<NeedsAnswers>(&value))
            return needs->continuation;
        return std::nullopt;
    }

    friend bool operator==(const AppleSignInOutcome&, const AppleSignInOutcome&) = default;
};

template <>
struct JsonCodec<AppleSignInOutcome> {
    static constexpr const char* name = "AppleSignInOutcome";
    static AppleSignInOutcome decode(JsonRef value, const CodingPath& path);
};

// The second step, sent after an outcome that needs answers. It holds no identity token or nonce;
// the continuation stands for the sign-in already verified.
struct AppleCompleteRequest {
    QString continuation;
    SentenceAnswers answers;
    std::optional<bool> setupTipsOptIn;
    ClientInfo::Platform platform = ClientInfo::Platform::macos;

    friend bool operator==(const AppleCompleteRequest&, const AppleCompleteRequest&) = default;
};
ORVANE_CODING(AppleCompleteRequest, field("continuation", &AppleCompleteRequest::continuation),
              field("answers", &AppleCompleteRequest::answers),
              field("setupTipsOptIn", &AppleCompleteRequest::setupTipsOptIn),
              field("platform", &AppleCompleteRequest::platform))

} // namespace orvane
