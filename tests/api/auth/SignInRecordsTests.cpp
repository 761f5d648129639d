/*
 * Pins the JSON form of the sign-in records: which keys may be missing, which wrong values are
 * forgiven and which raise DecodingError. The records go through the shared coder without a client
 * or server, by decodeJSON and encodeJSON or, for texts put together at run time, by OrvaneCoding
 * directly. Objects are written with sorted keys and no spaces, so the expected texts must keep
 * that form.
 */
#include "api/auth/AppleSignInRecords.h"
#include "api/auth/HandoffRecords.h"
#include "api/auth/PasskeyRecords.h"
#include "api/auth/SessionRecords.h"
#include "api/auth/SignUpRecords.h"

#include "tests/api/account/ClientFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::decodeJSON;
using test::encodeJSON;

TEST(OnboardingCapabilitiesCoding, FallbacksAndFailures) {
    const auto empty = decodeJSON<OnboardingCapabilities>("{}");
    EXPECT_EQ(empty, OnboardingCapabilities{});

    struct Case {
        // Holds raw JSON that is spliced in as it stands, so a string brings its own quotes.
        const char* termsVersion;
        QString expected;
    };
    // A string is kept and a whole number is turned into text, so 3 reads as "3". A bool, a
    // fraction or null gives the empty string without failing the record.
    for (const auto& c :
         QList<Case>{{"\"2026-10-06\"", "2026-10-06"}, {"3", "3"}, {"true", ""}, {"2.5", ""}, {"null", ""}}) {
        const QByteArray json = QByteArray(R"({"termsVersion":)") + c.termsVersion + "}";
        EXPECT_EQ(OrvaneCoding::decode<OnboardingCapabilities>(json).termsVersion, c.expected)
            << c.termsVersion;
    }
    // A link that is empty or not a string counts as absent, while a wrong type in passkeys or
    // legalNotice below fails the whole record.
    for (const char* url : {"\"\"", "5", "null"}) {
        const QByteArray json = QByteArray(R"({"termsUrl":)") + url + "}";
        EXPECT_FALSE(OrvaneCoding::decode<OnboardingCapabilities>(json).termsUrl) << url;
    }
    EXPECT_THROW(decodeJSON<OnboardingCapabilities>(R"({"passkeys":"yes"})"), DecodingError);
    EXPECT_THROW(decodeJSON<OnboardingCapabilities>(R"({"legalNotice":1})"), DecodingError);

    const auto full = decodeJSON<OnboardingCapabilities>(
        R"({"appleSignIn":true,"passkeys":true,"legalNotice":"By signing up…","termsUrl":"https://o.example/terms"})");
    EXPECT_EQ(full.termsUrl, QUrl("https://o.example/terms"));
    // Absent links are left out of the output, not written as null.
    EXPECT_FALSE(encodeJSON(empty).contains("Url"));
    EXPECT_EQ(OrvaneCoding::decode<OnboardingCapabilities>(encodeJSON(full)), full);
}

TEST(SignUpRecordsCoding, ProofReceiptAndRequests) {
    const auto proof = decodeJSON<SignUpProof>(R"({"proof":"p"})");
    // Both members are optionals, so this tests presence, not value. A missing sent counts as sent
    // in wasSent(), while an explicit false does not.
    EXPECT_FALSE(proof.sent || proof.reason);
    EXPECT_TRUE(proof.wasSent());
    // An unknown reason is dropped inside a proof and the proof stays usable, although
    // OTPDeliveryFailure decoded alone refuses the same word below.
    EXPECT_FALSE(decodeJSON<SignUpProof>(R"({"proof":"p","reason":"bounced"})").reason);
    EXPECT_FALSE(decodeJSON<SignUpProof>(R"({"proof":"p","sent":false})").wasSent());
    EXPECT_THROW(decodeJSON<SignUpProof>(R"({"sent":true})"), DecodingError);
    EXPECT_THROW(decodeJSON<SignUpProof>(R"({"proof":"p","sent":"yes"})"), DecodingError);
    EXPECT_EQ(encodeJSON(SignUpProof{"p", false, OTPDeliveryFailure::deliveryFailed}),
              R"({"proof":"p","reason":"delivery_failed","sent":false})");

    EXPECT_EQ(decodeJSON<OTPResendReceipt>("{}"), OTPResendReceipt{});
    EXPECT_EQ(decodeJSON<OTPResendReceipt>(R"({"sent":false,"reason":"rate_limited"})"),
              (OTPResendReceipt{false, OTPDeliveryFailure::rateLimited, std::nullopt}));
    EXPECT_THROW(decodeJSON<OTPResendReceipt>(R"({"proof":5})"), DecodingError);
    EXPECT_THROW(decodeJSON<OTPDeliveryFailure>(R"("bounced")"), DecodingError);

    // The opt-in is written even when it is false. AppleCompleteRequest, tested below, leaves the
    // key out when no value is given.
    SignUpRequest request;
    request.email = "a@b.c";
    EXPECT_TRUE(encodeJSON(request).contains(R"("setupTipsOptIn":false)"));
}

TEST(SessionRecordsCoding, OptionalPartsAndLenientLists) {
    const auto session =
        decodeJSON<SessionResponse>(R"({"user":{"id":"u","email":"e","role":"viewer"},"workspaceId":"w"})");
    EXPECT_FALSE(session.user.name || session.user.invoicingAccess);
    EXPECT_EQ(session.user.role.wireValue(), "viewer");
    EXPECT_THROW(decodeJSON<SessionResponse>(R"({"user":{"id":"u","email":"e"},"workspaceId":"w"})"),
                 DecodingError);
    // The wire word none maps to the enumerator noAccess. That differs from a missing key, which
    // leaves the optional empty.
    EXPECT_EQ(decodeJSON<SessionUser>(R"({"id":"u","email":"e","role":"member","invoicingAccess":"none"})")
                  .invoicingAccess,
              InvoicingAccess::noAccess);
    EXPECT_EQ(encodeJSON(SessionUser{"u", "e", std::nullopt, WorkspaceRole::owner}),
              R"({"email":"e","id":"u","role":"owner"})");

    for (const char* json :
         {R"({"currentWorkspaceId":"w"})", R"({"currentWorkspaceId":"w","workspaces":null})"})
        EXPECT_TRUE(decodeJSON<WorkspacesResponse>(json).workspaces.isEmpty());
    // Workspace b has no slug. It is dropped alone and the others are kept, so two entries remain
    // and index 1 is c.
    const auto list = decodeJSON<WorkspacesResponse>(
        R"({"currentWorkspaceId":"w","workspaces":[{"id":"a","name":"A","slug":"a","role":"owner"},)"
        R"({"id":"b","name":"B","role":"owner"},{"id":"c","name":"C","slug":"c","role":"member"}]})");
    ASSERT_EQ(list.workspaces.size(), 2);
    EXPECT_EQ(list.workspaces[1].id, "c");

    EXPECT_FALSE(decodeJSON<AccountWorkspacesResponse>(R"({"account":{"email":"e"}})").deployment);
    const auto account = decodeJSON<AccountWorkspacesResponse>(
        R"({"account":{"email":"e"},"deployment":{"profile":"cloud"}})");
    ASSERT_TRUE(account.deployment.has_value());
    EXPECT_FALSE(account.deployment->supportEmail);
}

TEST(AppleRecordsCoding, OutcomeAndRequests) {
    // A fragment without braces, so that each case can put its own keys in front. The time has a
    // fraction of a second, which must parse as well.
    const char* token = R"("token":"s","expiresAt":"2026-01-01T00:00:00.5Z")";
    const auto plain = OrvaneCoding::decode<AppleSignInOutcome>(QByteArray("{") + token + "}");
    ASSERT_NE(plain.sessionResponse(), nullptr);
    EXPECT_EQ(plain.sessionResponse()->token, "s");
    EXPECT_NE(OrvaneCoding::decode<AppleSignInOutcome>(QByteArray(R"({"needsAnswers":false,)") + token + "}")
                  .sessionResponse(),
              nullptr);
    // needsAnswers set to true wins over a token in the same answer. With false, or without the
    // key, the session is read.
    EXPECT_EQ(OrvaneCoding::decode<AppleSignInOutcome>(
                  QByteArray(R"({"needsAnswers":true,"continuation":"k",)") + token + "}"),
              AppleSignInOutcome::needsAnswers("k"));
    // In order: no continuation to go on with, a string where a bool belongs, and a token without
    // its expiry.
    for (const char* bad :
         {R"({"needsAnswers":true})", R"({"needsAnswers":"true","continuation":"k"})", R"({"token":"s"})"})
        EXPECT_THROW(decodeJSON<AppleSignInOutcome>(bad), DecodingError) << bad;

    EXPECT_TRUE(AppleFullName{}.isEmpty());
    EXPECT_TRUE((AppleFullName{QString(""), QString("")}.isEmpty()));
    // Empty strings count as no name, but a single space does not, so isEmpty() does not trim.
    EXPECT_FALSE((AppleFullName{QString(" "), std::nullopt}.isEmpty()));
    EXPECT_THROW(decodeJSON<AppleFullName>(R"({"givenName":1})"), DecodingError);

    // The record adds the platform itself; the caller gives only token and nonce.
    EXPECT_EQ(encodeJSON(AppleSignInRequest{"t", "n"}),
              R"({"identityToken":"t","nonce":"n","platform":"macos"})");
    const QByteArray complete = encodeJSON(AppleCompleteRequest{"k", SentenceAnswers{}});
    EXPECT_TRUE(complete.contains(R"("answers":{)"));
    EXPECT_FALSE(complete.contains("setupTipsOptIn"));
}

TEST(PasskeyRecordsCoding, OpaqueStateTravelsBackUnchanged) {
    // The options may be null, but the key must be there: the answer without it throws.
    const auto bare = decodeJSON<PasskeyChallenge>(R"({"options":null,"challenge":"c"})");
    EXPECT_TRUE(bare.options.isNull());
    EXPECT_FALSE(bare.registration);
    EXPECT_THROW(decodeJSON<PasskeyChallenge>(R"({"challenge":"c"})"), DecodingError);
    EXPECT_THROW(decodeJSON<PasskeyChallenge>(R"({"options":{},"challenge":1})"), DecodingError);

    const WebAuthnRegistrationResponse credential("id", "c", "a");
    EXPECT_FALSE(encodeJSON(PasskeyRegistrationVerifyRequest{credential, bare.challenge, bare.registration})
                     .contains("registration"));
    // The state may be an object, an array or a string, and goes back as it came. The texts are
    // compact and the object has one key, so encoding again gives the same bytes; a space added
    // here would fail the comparison.
    for (const char* state : {R"({"k":[1,"x"]})", R"([1,2])", R"("opaque")"}) {
        const auto challenge = OrvaneCoding::decode<PasskeyChallenge>(
            QByteArray(R"({"options":{},"challenge":"c","registration":)") + state + "}");
        const QByteArray body = encodeJSON(
            PasskeyRegistrationVerifyRequest{credential, challenge.challenge, challenge.registration});
        EXPECT_TRUE(body.contains(QByteArray(R"("registration":)") + state)) << state;
        EXPECT_FALSE(body.contains("\"name\""));
    }
    const auto assertion = OrvaneCoding::parse(encodeJSON(
        PasskeyAuthenticationVerifyRequest{WebAuthnAssertionResponse("id", "c", "a", "s", {}), "c"}));
    EXPECT_EQ(assertion.toObject().keys(), (QStringList{"challenge", "platform", "response"}));
}

TEST(ProviderRecordsCoding, ExchangeKeysAndProvider) {
    EXPECT_EQ(encodeJSON(HandoffExchangeRequest{"c", "v"}), R"({"code":"c","code_verifier":"v"})");
    EXPECT_EQ(displayName(WebSignInProvider::microsoft), "Microsoft");
    // Apple sign-in has its own calls, and apple is not a value of the web providers.
    EXPECT_THROW(decodeJSON<WebSignInProvider>(R"("apple")"), DecodingError);
    EXPECT_EQ(decodeJSON<ProviderSignInStart>(R"({"url":"https://id.example/x?a=1"})").url,
              QUrl("https://id.example/x?a=1"));
    EXPECT_THROW(decodeJSON<ProviderSignInStart>(R"({"url":"a b"})"), DecodingError);
}

} // namespace orvane::ORVANE_TEST_FILE
