/*
 * Tests the system sign-in from the platform's error codes up to the coordinators for Apple
 * sign-in and passkeys, without a real platform service. A scripted controller records each
 * request and keeps its delegate, and the test then completes or fails the request through that
 * delegate. The performer between them lets one request wait at a time, and the coordinators build
 * requests and turn credentials into the types the rest of the program uses. A last group covers
 * device names and the name of the biometric method.
 */
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/DeviceTraits.h"
#include "kit/session/PasskeyCoordinator.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// Stands in for the platform's authorization service: keeps the requests, and the test says
// how each one ends.
class ScriptedController : public AuthorizationController {
public:
    // Grows in step with preferImmediate, so the same index in both lists belongs to the same
    // call.
    QList<AuthorizationRequest> requests;
    QList<bool> preferImmediate;
    int cancels = 0;
    // Null until the first request, so complete and fail may be called only after one. It is kept
    // once a request has ended, which lets a test send a late report.
    AuthorizationControllerDelegate* delegate = nullptr;
    AppleCredentialState state = AppleCredentialState::unknown;

    void performRequest(AuthorizationRequest request, bool prefer,
                        AuthorizationControllerDelegate* d) override {
        requests.append(std::move(request));
        preferImmediate.append(prefer);
        delegate = d;
    }
    // Counts and reports nothing back. A caller that sees its request cancelled by a newer one
    // therefore got that from the performer and not from here.
    void cancel() override { ++cancels; }
    QCoro::Task<AppleCredentialState> appleCredentialState(QString) override { co_return state; }

    void complete(AuthorizationCredential credential) {
        delegate->didCompleteWithAuthorization(std::move(credential));
    }
    // Reports the error as an exception pointer, the form in which AuthorizationFailure::from
    // takes it.
    void fail(int code, const QString& description = "Platform said no.") {
        delegate->didCompleteWithError(
            std::make_exception_ptr(PlatformAuthorizationError(code, description)));
    }
};

AuthorizationFailure mapped(int code) {
    return AuthorizationFailure::from(
        std::make_exception_ptr(PlatformAuthorizationError(code, "Platform said no.")));
}

// Tells whether anything still waits on the performer's signal: a waiter left behind once a
// request has ended is never woken, so its coroutine is never freed.
class WatchedPerformer : public AuthorizationPerformer {
public:
    using AuthorizationPerformer::AuthorizationPerformer;
    bool hasWaiter() const {
        // QCoro waits for a signal by connecting to it, so a connection means a waiting coroutine.
        // isSignalConnected is protected in QObject, which is why this needs a subclass.
        return isSignalConnected(QMetaMethod::fromSignal(&AuthorizationPerformer::settled));
    }
};

} // namespace

TEST(AuthorizationFailureTests, mapsPlatformErrorsToTheTextsShown) {
    const auto notAvailable =
        AuthorizationFailure::unavailable("The system sign-in is not available right now.");
    struct Case {
        int code;
        AuthorizationFailure expected;
    };
    // Codes 1000, 1003 and 1005 share one general text, 1001 is a cancellation, and 1006 and 1010
    // have texts of their own. The rest, including the unknown 4242, keep the description that
    // came with the error.
    const QList<Case> cases{
        {1000, notAvailable},
        {1003, notAvailable},
        {1005, notAvailable},
        {1001, AuthorizationFailure::cancelled()},
        {1006, AuthorizationFailure::failed("This device already has a passkey for your account.")},
        {1010,
         AuthorizationFailure::unavailable("This device is not set up to create passkeys. Turn on a passcode "
                                           "and the keyring first.")},
        {1004, AuthorizationFailure::failed("Platform said no.")},
        {1002, AuthorizationFailure::failed("Platform said no.")},
        {4242, AuthorizationFailure::failed("Platform said no.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(mapped(c.code), c.expected);
    }
    const auto own = AuthorizationFailure::failed("A coordinator's own text.");
    // A failure that is already of this type passes through unchanged, so a coordinator's wording
    // is not replaced. Other exceptions become a failure with their what() text.
    EXPECT_EQ(AuthorizationFailure::from(std::make_exception_ptr(own)), own);
    EXPECT_EQ(AuthorizationFailure::from(std::make_exception_ptr(std::runtime_error("boom"))),
              AuthorizationFailure::failed("boom"));
}

TEST(AuthorizationPerformerTests, aNewRequestCancelsTheWaitingOne) {
    auto controller = std::make_shared<ScriptedController>();
    WatchedPerformer performer(controller);
    // Must not reach the controller while nothing runs, or the count of one further down would be
    // two.
    performer.cancel(); // nothing running: nothing happens
    EXPECT_EQ(controller->cancels, 0);

    auto first = performer.perform(AppleIDRequest{}, false);
    // Starting this request settles the first one; its caller gets a cancellation although the
    // controller never reported an end.
    auto second = performer.perform(PasskeyAssertionRequest{}, true);
    EXPECT_EQ(awaitError<AuthorizationFailure>(std::move(first)), AuthorizationFailure::cancelled());
    EXPECT_EQ(controller->cancels, 1);
    // Two entries show that both requests reached the controller, in order and each with its own
    // flag.
    EXPECT_EQ(controller->preferImmediate, (QList<bool>{false, true}));
    controller->complete(PasskeyAssertionCredential{"id", "{}", "auth", "sig", std::nullopt});
    EXPECT_TRUE(std::holds_alternative<PasskeyAssertionCredential>(await(std::move(second))));
    EXPECT_FALSE(performer.isRunning());
    // Checked after the first request was overtaken and the second completed, since either could
    // leave a waiter behind.
    EXPECT_FALSE(performer.hasWaiter());

    auto third = performer.perform(AppleIDRequest{}, false);
    // Cancelled by the platform this time, yet the caller sees the same failure as when a newer
    // request takes over.
    controller->fail(PlatformAuthorizationError::canceled); // the person closed the sheet
    EXPECT_EQ(awaitError<AuthorizationFailure>(std::move(third)), AuthorizationFailure::cancelled());
    controller->complete(OtherCredential{}); // a late report resumes nobody
    EXPECT_FALSE(performer.hasWaitingCaller());
    EXPECT_FALSE(performer.hasWaiter());
}

TEST(AuthorizationPerformerTests, linuxHasNoSignInServiceSoRequestsEndUnavailable) {
    // Built without a controller, so it uses the default one for this platform, which has no
    // service to ask.
    AppleSignInCoordinator apple;
    EXPECT_EQ(awaitError<AuthorizationFailure>(apple.authorize(AppleNonce::sha256("n"))).kind(),
              AuthorizationFailure::Kind::unavailable);
    // Asking for the state does not fail like a sign-in does; it answers unknown.
    EXPECT_EQ(await(apple.credentialState("001.user")), AppleCredentialState::unknown);
    PasskeyCoordinator passkeys;
    EXPECT_EQ(awaitError<AuthorizationFailure>(
                  passkeys.assertPasskey(PasskeyAssertionOptions{}, "orvane.example", false)),
              AuthorizationFailure::unavailable("The system sign-in is not available right now."));
    EXPECT_FALSE(EntitlementCheck::has(EntitlementCheck::appleSignIn));
    EXPECT_FALSE(EntitlementCheck::has(EntitlementCheck::associatedDomains));
}

TEST(AppleSignInTests, noncesAndDigests) {
    QSet<QString> seen;
    // The anchors fix the length at exactly 43 characters, and the set allows letters, digits, "_"
    // and "-", which need no escaping in a URL.
    const QRegularExpression nonceForm("^[A-Za-z0-9_-]{43}$");
    for (int i = 0; i < 50; ++i) {
        const QString nonce = AppleNonce::generate();
        EXPECT_TRUE(nonceForm.match(nonce).hasMatch()) << nonce.toStdString();
        seen.insert(nonce);
    }
    // A set drops duplicates, so 50 entries mean that no nonce came twice.
    EXPECT_EQ(seen.size(), 50);
    // The digest is over the nonce's text, in lower-case hex.
    EXPECT_EQ(AppleNonce::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(AppleSignInTests, authorizeAsksForNameAndEmailWithTheDigestAndConvertsTheCredential) {
    auto controller = std::make_shared<ScriptedController>();
    AppleSignInCoordinator apple(controller);
    auto signIn = apple.authorize("digest");
    // Holds without spinning the event loop, because authorize runs up to its first wait as soon
    // as it is called.
    ASSERT_EQ(controller->requests.size(), 1);
    // The digest arrives as it was given. authorize does not hash it, so the caller has to pass
    // the result of AppleNonce::sha256 and keep the nonce itself.
    EXPECT_EQ(std::get<AppleIDRequest>(controller->requests[0]),
              (AppleIDRequest{{AppleIDScope::fullName, AppleIDScope::email}, "digest"}));
    AppleIDNameComponents name{std::nullopt, QString("Lovelace")};
    // The token is bytes here and text in the result, and the missing given name stays missing; it
    // does not become an empty string.
    controller->complete(AppleIDCredential{QByteArray("id.token"), "001.ada", std::nullopt, name});
    const auto credential = await(std::move(signIn));
    EXPECT_EQ(credential, (AppleCredential{"id.token", "001.ada", std::nullopt,
                                           AppleFullName{std::nullopt, QString("Lovelace")}}));

    auto other = apple.authorize("digest");
    // A passkey credential is a valid completion of the wrong kind, so the coordinator itself has
    // to turn it into a failure.
    controller->complete(PasskeyAssertionCredential{});
    EXPECT_EQ(awaitError<AuthorizationFailure>(std::move(other)),
              AuthorizationFailure::failed("Apple did not return a sign-in credential."));
}

TEST(AppleSignInTests, credentialConversionRules) {
    const auto noToken = AuthorizationFailure::failed("Apple did not return an identity token.");
    // Missing, empty and undecodable: the bytes ff fe are not valid UTF-8. The three give the same
    // message, so callers need not tell them apart.
    for (const auto& token :
         QList<std::optional<QByteArray>>{std::nullopt, QByteArray(), QByteArray("\xff\xfe")}) {
        try {
            AppleCredential::fromPlatform(AppleIDCredential{token, "u", std::nullopt, std::nullopt});
            // Reached when nothing was thrown; without it, an accepted token would let the loop
            // pass silently.
            ADD_FAILURE() << "accepted a bad token";
        } catch (const AuthorizationFailure& failure) {
            EXPECT_EQ(failure, noToken);
        }
    }
    // An empty string counts as no name, so with the family name missing as well the whole full
    // name is left out.
    const AppleIDNameComponents blank{QString(""), std::nullopt};
    EXPECT_FALSE(
        AppleCredential::fromPlatform(AppleIDCredential{QByteArray("t"), "u", std::nullopt, blank}).fullName);
    // One part with text is enough to keep the name, and the empty given name is then passed on as
    // it is.
    const AppleIDNameComponents emptyGiven{QString(""), QString("Lovelace")};
    EXPECT_EQ(
        AppleCredential::fromPlatform(AppleIDCredential{QByteArray("t"), "u", QString("a@b.c"), emptyGiven})
            .fullName,
        (AppleFullName{QString(""), QString("Lovelace")}));
}

TEST(PasskeyCoordinatorTests, relyingPartyForAServer) {
    struct Case {
        const char* address;
        std::optional<QString> expected;
    };
    // The host is lower-cased and the scheme dropped. The two plain http addresses and the empty
    // one have no relying party, so passkeys cannot be offered there.
    const QList<Case> cases{
        {"https://App.Orvane.Example", QString("app.orvane.example")},
        {"http://localhost:8787", std::nullopt},
        {"http://devbox:8080", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(PasskeyCoordinator::relyingPartyID(ServerEnvironment{"x", QUrl(c.address)}), c.expected);
    }
    EXPECT_EQ(PasskeyCoordinator::relyingPartyID(ServerEnvironment::local()), std::nullopt);
}

TEST(PasskeyCoordinatorTests, checksTheRelyingPartyAndBuildsTheRequests) {
    auto controller = std::make_shared<ScriptedController>();
    PasskeyCoordinator coordinator(controller);

    PasskeyRegistrationOptions other;
    // Spelled with capitals so that the message can be seen to quote the name as the options gave
    // it.
    other.relyingPartyID = "Evil.Example";
    EXPECT_EQ(awaitError<AuthorizationFailure>(coordinator.registerPasskey(other, "orvane.example")),
              AuthorizationFailure::failed("This passkey belongs to a different server (Evil.Example)."));
    EXPECT_TRUE(controller->requests.isEmpty()); // refused before anything is shown

    PasskeyRegistrationOptions options;
    options.challenge = "ch";
    options.userID = "uid";
    options.userName = "ada@example.com";
    options.relyingPartyID = "ORVANE.example"; // case alone does not matter
    options.excludedCredentialIDs = {"c1", "c2"};
    options.userVerification = "required";
    auto created = coordinator.registerPasskey(options, "orvane.example");
    // The request carries the spelling of the coordinator's argument, "orvane.example", and not
    // the capitals from the options.
    EXPECT_EQ(std::get<PasskeyRegistrationRequest>(controller->requests.last()),
              (PasskeyRegistrationRequest{"orvane.example",
                                          "ch",
                                          "ada@example.com",
                                          "uid",
                                          UserVerificationPreference::required,
                                          {"c1", "c2"}}));
    // The empty last field makes this credential unusable, so registration fails although the
    // platform reported success.
    controller->complete(PasskeyRegistrationCredential{"id", "{}", std::nullopt});
    EXPECT_EQ(awaitError<AuthorizationFailure>(std::move(created)),
              AuthorizationFailure::failed("The passkey could not be created."));

    // Names no relying party at all, which is accepted; the request then takes it from the
    // argument.
    PasskeyAssertionOptions assertion;
    assertion.challenge = "ch2";
    // Since this is not the exact word "required", the request falls back to preferred and no
    // error is raised.
    assertion.userVerification = "Required"; // exact match only
    auto used = coordinator.assertPasskey(assertion, "orvane.example", true);
    EXPECT_EQ(std::get<PasskeyAssertionRequest>(controller->requests.last()),
              (PasskeyAssertionRequest{"orvane.example", "ch2", UserVerificationPreference::preferred, {}}));
    // The last argument of assertPasskey goes through to the controller unchanged.
    EXPECT_TRUE(controller->preferImmediate.last());
    controller->complete(PasskeyAssertionCredential{"id", "{}", "auth", "sig", std::nullopt});
    EXPECT_EQ(await(std::move(used)), WebAuthnAssertionResponse("id", "{}", "auth", "sig", std::nullopt));

    auto wrongKind = coordinator.assertPasskey(assertion, "orvane.example", false);
    controller->complete(AppleIDCredential{});
    EXPECT_EQ(awaitError<AuthorizationFailure>(std::move(wrongKind)),
              AuthorizationFailure::failed("No passkey was used."));
}

TEST(DeviceTraitsTests, namesWithFallbacks) {
    // White space is trimmed from both ends, and a name that is blank after that gives the
    // fallback.
    EXPECT_EQ(DeviceName::fromHostName("  devbox\n"), "devbox");
    EXPECT_EQ(DeviceName::fromHostName("   "), DeviceName::fallback);
    // The real host name differs between machines, so the test asks no more than that there is
    // one.
    EXPECT_FALSE(DeviceName::current().isEmpty());
    EXPECT_EQ(DeviceTraits::biometricNameFor(1), "Touch ID");
    EXPECT_EQ(DeviceTraits::biometricNameFor(4), "Optic ID");
    // A type without a name of its own here gets the general wording, which fits into a sentence
    // in the same place.
    EXPECT_EQ(DeviceTraits::biometricNameFor(3), "a passkey");
    EXPECT_EQ(DeviceTraits::current().biometricName, "a passkey"); // Linux has none
}

} // namespace orvane::ORVANE_TEST_FILE
