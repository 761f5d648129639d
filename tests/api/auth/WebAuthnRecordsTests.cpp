/*
 * Checks passkey data in both directions: raw bytes turned into the JSON records that get sent,
 * and option JSON turned back into bytes. Base64URL lies under both, since the response
 * constructors encode byte arrays with it and the option readers decode challenges and ids through
 * it. The bytes fb ff recur because their encoding uses the two characters on which the alphabets
 * differ. Each test builds its own values, so none depends on another having run.
 */
#include "api/auth/WebAuthnRecords.h"

#include "tests/api/account/ClientFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::decodeJSON;
using test::encodeJSON;

TEST(Base64URL, BothAlphabetsAndStrictDecoding) {
    // The bits of fb ff split into 62, 63 and a zero-filled 60, which give "-", "_" and "8"; no
    // padding is written.
    EXPECT_EQ(Base64URL::encode(QByteArray::fromHex("fbff")), "-_8");
    EXPECT_EQ(Base64URL::encode({}), "");
    for (const char* text : {"-_8", "+/8="})
        EXPECT_EQ(Base64URL::decode(text), QByteArray::fromHex("fbff")) << text;
    // "abcde" leaves a single character after its first group of four, and six bits cannot fill a
    // byte. The others hold whitespace, padding before the end or a foreign character, which must
    // fail the decode, not be skipped.
    for (const char* text : {"abcde", "ab c", "ab\nc", "a=bc", "ab=c", "AQI*"})
        EXPECT_FALSE(Base64URL::decode(text).has_value()) << text;
    // Empty text is a successful decode to zero bytes, distinct from the empty optional that marks
    // bad input.
    EXPECT_EQ(Base64URL::decode(""), QByteArray());
}

TEST(WebAuthnCredentials, BuiltFromThePlatformsBytes) {
    const WebAuthnRegistrationResponse registration(QByteArray::fromHex("fbff"), "{}", "att");
    // "att" becomes "YXR0" and "{}" becomes "e30". The comparison is on exact text, so it also
    // fixes the sorted key order.
    EXPECT_EQ(encodeJSON(registration),
              R"({"authenticatorAttachment":"platform","clientExtensionResults":{},"id":"-_8","rawId":"-_8",)"
              R"("response":{"attestationObject":"YXR0","clientDataJSON":"e30","transports":["internal"]},)"
              R"("type":"public-key"})");
    EXPECT_EQ(OrvaneCoding::decode<WebAuthnRegistrationResponse>(encodeJSON(registration)), registration);

    // An empty user handle leaves the key out of the JSON altogether; it is not written as an
    // empty string.
    const WebAuthnAssertionResponse noHandle("id", "c", "a", "s", QByteArray());
    EXPECT_FALSE(encodeJSON(noHandle).contains("userHandle"));
    const WebAuthnAssertionResponse withHandle("id", "c", "a", "s", QByteArray::fromHex("0102"));
    EXPECT_EQ(withHandle.response.userHandle, "AQI");
    EXPECT_EQ(OrvaneCoding::decode<WebAuthnAssertionResponse>(encodeJSON(withHandle)), withHandle);

    // With only client data and a signature inside the response, decoding throws and no
    // half-filled record comes back.
    EXPECT_THROW(
        decodeJSON<WebAuthnAssertionResponse>(
            R"({"id":"a","rawId":"a","type":"public-key","clientExtensionResults":{},)"
            R"("authenticatorAttachment":"platform","response":{"clientDataJSON":"c","signature":"s"}})"),
        DecodingError);
}

TEST(PasskeyOptions, ReadOutOfTheServiceOptions) {
    const auto parse = [](const char* json) { return JSONValue::fromQJsonValue(OrvaneCoding::parse(json)); };
    EXPECT_FALSE(PasskeyRegistrationOptions::fromJSON(parse(R"({"challenge":"AQI"})")));
    // Here the user is complete, but the space makes the challenge undecodable, and that alone
    // rejects the options.
    EXPECT_FALSE(
        PasskeyRegistrationOptions::fromJSON(parse(R"({"challenge":"a b","user":{"id":"AQI","name":"n"}})")));
    EXPECT_FALSE(PasskeyRegistrationOptions::fromJSON(JSONValue()));

    const auto registration = PasskeyRegistrationOptions::fromJSON(
        parse(R"({"challenge":"AQI","user":{"id":"-_8","name":"ada","displayName":"Ada"},"rp":{"name":"O"},)"
              R"("excludeCredentials":[5,{"type":"public-key"},{"id":"AQI"}],)"
              R"("authenticatorSelection":{"userVerification":"preferred"}})"));
    ASSERT_TRUE(registration.has_value());
    EXPECT_EQ(registration->challenge, QByteArray::fromHex("0102"));
    EXPECT_EQ(registration->userID, QByteArray::fromHex("fbff"));
    EXPECT_EQ(registration->userName, "ada");
    EXPECT_FALSE(registration->relyingPartyID);
    // Of three entries, the number 5 and the object without an id are dropped, which leaves "AQI",
    // the bytes 01 02.
    EXPECT_EQ(registration->excludedCredentialIDs, QList{QByteArray::fromHex("0102")});
    EXPECT_EQ(registration->userVerification, "preferred");

    const auto assertion = PasskeyAssertionOptions::fromJSON(parse(
        R"({"challenge":"AQI","rpId":7,"allowCredentials":[{"id":"-_8"}],"userVerification":"required"})"));
    ASSERT_TRUE(assertion.has_value());
    // An rpId of the wrong type reads as absent and does not fail the rest, whereas a missing
    // challenge, tested last, rejects everything.
    EXPECT_FALSE(assertion->relyingPartyID);
    EXPECT_EQ(assertion->allowedCredentialIDs, QList{QByteArray::fromHex("fbff")});
    EXPECT_EQ(assertion->userVerification, "required");
    EXPECT_FALSE(PasskeyAssertionOptions::fromJSON(parse(R"({"rpId":"o.example"})")));
}

} // namespace orvane::ORVANE_TEST_FILE
