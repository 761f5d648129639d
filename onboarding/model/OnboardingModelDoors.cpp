// The sign-in doors besides e-mail: Sign in with Apple, the web providers through the
// person's browser, and passkeys.

#include "onboarding/model/OnboardingModel.h"

#include "api/core/APIError.h"
#include "kit/app/Settings.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInSteps.h"
#include "onboarding/model/OnboardingValidation.h"

namespace orvane {

namespace {

// Rethrowing is how the type behind an exception_ptr is found. Errors of another type, API errors
// without a server failure and failures without a code all give an empty result, which compares
// unequal to any specific code in the callers.
std::optional<APIErrorCode> serverCode(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        if (const ServerFailure* failure = apiError.serverFailure())
            return failure->code;
    } catch (...) {
    }
    return std::nullopt;
}

// The error as an authorisation failure of the platform, when it is one.
std::optional<AuthorizationFailure> authorizationFailure(std::exception_ptr error) {
    // A cancellation is returned like any other platform failure, so callers have to check its
    // kind before showing a message.
    try {
        std::rethrow_exception(error);
    } catch (const AuthorizationFailure& failure) {
        return failure;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

// The user ID is stored under the environment's ID, so signing in on one server doesn't overwrite
// the ID kept for another.
void OnboardingModel::recordAppleUser(const QString& userID) {
    if (m_services.settings)
        m_services.settings->setAppleUserID(m_services.environment.id, userID);
}

// ---- Sign in with Apple ----

QString OnboardingModel::makeAppleNonce() {
    // The raw value stays in the model and its hash goes into the authorization request.
    // handleAppleCredential later sends the raw value beside the identity token, so the two can be
    // matched. Each call replaces the previous nonce, so a credential must be handled before
    // another is made.
    m_rawNonce = AppleNonce::generate();
    return AppleNonce::sha256(*m_rawNonce);
}

void OnboardingModel::handleAppleFailure(const AuthorizationFailure& failure) {
    if (failure.kind() != AuthorizationFailure::Kind::cancelled)
        setError(failure.message());
}

// Busy is left off while Apple's sheet is open: handleAppleCredential switches it on itself and
// returns at once if it is already on, so setting it here would discard the credential.
QCoro::Task<void> OnboardingModel::signInWithApple(AppleDoor door) {
    if (m_isBusy)
        co_return;
    clearFailure();
    const QString hashed = makeAppleNonce();
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<AppleSignInAuthorizing> apple = m_services.apple;
    if (!apple)
        co_return;
    std::optional<AppleCredential> credential;
    std::exception_ptr error;
    try {
        credential = co_await apple->authorize(hashed);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // Platform failures go to handleAppleFailure, which keeps quiet about a cancellation; other
    // errors take the common route without a retry action. Past this block the credential is
    // present, so it can be dereferenced.
    if (error) {
        if (const std::optional<AuthorizationFailure> failure = authorizationFailure(error))
            handleAppleFailure(*failure);
        else
            applyFailure(error, {});
        co_return;
    }
    co_await handleAppleCredential(*credential, door);
}

// Exchanges the credential for either a session, which is handed over at once, or a continuation,
// which is kept in the draft until the answers are complete. Without a nonce from makeAppleNonce
// there is nothing to send, and the call does nothing.
QCoro::Task<void> OnboardingModel::handleAppleCredential(AppleCredential credential, AppleDoor door) {
    if (!m_rawNonce || m_isBusy)
        co_return;
    m_appleCredential = credential;
    clearFailure();
    setBusy(true);
    // Answers go along from the sign-up door alone. The copy is kept because, after the reply, it
    // shows whether the draft holds answers the server hasn't received yet.
    const std::optional<SentenceAnswers> sent =
        door == AppleDoor::signUp ? m_draft.answers() : std::optional<SentenceAnswers>();
    const std::optional<bool> tips = sent ? std::optional<bool>(m_draft.setupTipsOptIn) : std::nullopt;
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    std::exception_ptr error;
    AppleSignInOutcome outcome;
    try {
        AppleSignInRequest request{credential.identityToken,       *m_rawNonce, credential.fullName,
                                   m_services.clientInfo.platform, sent,        tips};
        outcome = co_await api->signInWithApple(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        // A retry opens the Apple door from the beginning, with a new nonce and a new credential,
        // instead of sending this credential again.
        applyFailure(error,
                     weakRetry([door](OnboardingModel* model) { return model->signInWithApple(door); }));
        setBusy(false);
        co_return;
    }
    if (const HandoffExchangeResponse* session = outcome.sessionResponse()) {
        recordAppleUser(credential.user);
        co_await handOverAndRest(*session);
        co_return;
    }
    setMode(Mode::apple());
    // The expiry is counted from the arrival of the reply on the local clock. The user ID travels
    // with the continuation so that finishAppleSignIn can record it later without the credential.
    updateDraft([&](OnboardingDraft& draft) {
        draft.apple =
            AppleContinuation{*outcome.continuation(), m_now().addSecs(AppleContinuation::lifetimeSeconds),
                              credential.email, credential.user};
    });
    // A name already typed wins over Apple's. Filling an empty one can also complete the answers,
    // so this must come before the comparison below.
    if (credential.fullName && m_draft.name.isEmpty()) {
        updateDraft([&credential](OnboardingDraft& draft) {
            draft.name = appleDisplayName(credential.fullName->givenName, credential.fullName->familyName);
        });
    }
    // Different answers mean there is something new to send. From the sign-in door nothing was
    // sent, so a draft that is already complete finishes at once; if it is incomplete, both sides
    // are empty and the person goes to the first open question. Answers the server has already
    // received are not sent again here.
    if (m_draft.answers() != sent) {
        // completeDoor returns immediately while the model is busy, so the flag has to drop before
        // the finishing call.
        setBusy(false);
        co_await finishAppleSignIn(*m_draft.apple);
        if (!self)
            co_return;
        // A field error at this point means an answer needs correcting, so the sign-in door has to
        // ask for the sentence after all.
        if (door == AppleDoor::signIn && m_fieldError)
            setNeedsSentence(true);
        setBusy(false);
        co_return;
    }
    sendToFirstOpenQuestion();
    if (door == AppleDoor::signIn)
        setNeedsSentence(true);
    setBusy(false);
}

QCoro::Task<void> OnboardingModel::finishAppleSignIn(AppleContinuation continuation) {
    // Returned, not awaited: GCC 12 can destroy closures made in the arguments of an awaited
    // call twice.
    return completeDoor(
        [api = m_services.api, token = continuation.token, tips = m_draft.setupTipsOptIn,
         platform = m_services.clientInfo.platform](const SentenceAnswers& answers) {
            // The closure owns its copies of the token, tips choice and platform. This function
            // isn't a coroutine itself, so its parameter is gone once the task has been returned,
            // while the request may still be running.
            return api->completeAppleSignIn(AppleCompleteRequest{token, answers, tips, platform});
        },
        [this](std::exception_ptr error) {
            const std::optional<APIErrorCode> code = serverCode(error);
            // An invalid or expired continuation starts the door over with the timeout message,
            // and an unconfirmed result does so with its own message. Other failures leave the
            // continuation in the draft, so corrected answers can still be sent with it.
            if (code == APIErrorCode(APIErrorCode::continuationInvalid) ||
                code == APIErrorCode(APIErrorCode::continuationExpired))
                expireAppleContinuation();
            else if (isUnconfirmedSignInFailure(error))
                expireAppleContinuation(PresentableError::from(error).message());
            else
                applyFailure(error, {});
        },
        [this, userID = continuation.userID] {
            recordAppleUser(userID);
            updateDraft([](OnboardingDraft& draft) { draft.apple.reset(); });
        });
}

// Returns the model to the e-mail mode at the account step, which is why the retry uses the
// sign-up door whichever door was opened first. That retry obtains a new credential and nonce,
// since the old credential is dropped here.
void OnboardingModel::expireAppleContinuation(const QString& message) {
    updateDraft([](OnboardingDraft& draft) { draft.apple.reset(); });
    setMode(Mode::email());
    setNeedsSentence(false);
    m_appleCredential.reset();
    setPath(pathTo(OnboardingStep::account()));
    setError(message);
    assign(m_webFallback, false);
    setRetryAction(
        weakRetry([](OnboardingModel* model) { return model->signInWithApple(AppleDoor::signUp); }));
}

// ---- web providers ----

QCoro::Task<void> OnboardingModel::signInWithProvider(WebSignInProvider provider, AppleDoor door) {
    if (m_isBusy)
        co_return;
    clearFailure();
    setBusy(true);
    // This is the PKCE pair: the challenge goes out with the start request, and the verifier stays
    // in this coroutine until exchangeCode sends it with the one-time code. The server can thus
    // tie the exchange to the party that began the sign-in.
    const QString verifier = MobileHandoff::makeCodeVerifier();
    const QString challenge = MobileHandoff::codeChallenge(verifier);
    const QString state = MobileHandoff::makeState();
    // The sign-in door sends neither answers nor the tips choice. The two are present or absent
    // together, as they are at the Apple door.
    const std::optional<SentenceAnswers> answers =
        door == AppleDoor::signUp ? m_draft.answers() : std::optional<SentenceAnswers>();
    const std::optional<bool> tips = answers ? std::optional<bool>(m_draft.setupTipsOptIn) : std::nullopt;
    // Built once for the several failure paths below. Running it calls this method again, so the
    // new attempt gets its own verifier, challenge and state.
    const Action retry = weakRetry(
        [provider, door](OnboardingModel* model) { return model->signInWithProvider(provider, door); });
    const QString name = displayName(provider);
    const QString unfinished =
        QStringLiteral("Signing in with ") + name + QStringLiteral(" didn't finish. Try again.");

    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    const std::shared_ptr<WebAuthenticationRunner> web = m_services.web;
    std::exception_ptr error;
    QUrl callbackURL;
    try {
        ProviderSignInRequest request{provider, challenge, state, m_services.clientInfo.platform,
                                      answers,  tips};
        const ProviderSignInStart start = co_await api->startProviderSignIn(request);
        // Throwing here sends a missing browser runner through the same handler as a window that
        // could not be opened.
        if (!web)
            throw HandoffSignInError::presentationUnavailable();
        const QString clientHeader = m_services.clientInfo.clientHeader();
        callbackURL = co_await web->authenticate(start.url, clientHeader, false);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const HandoffSignInError& handoff) {
            // Closing the window is a choice, so it leaves no message. A window that can't be
            // opened gets a message without a retry, and a failed attempt gets both. Other errors,
            // such as a refused start request, go to applyFailure.
            switch (handoff.kind()) {
            case HandoffSignInError::Kind::cancelled:
                break;
            case HandoffSignInError::Kind::presentationUnavailable:
                setError(signInWindowUnavailableMessage);
                break;
            case HandoffSignInError::Kind::failed:
                setError(handoff.message());
                setRetryAction(retry);
                break;
            }
        } catch (...) {
            applyFailure(error, retry);
        }
        setBusy(false);
        co_return;
    }

    // The state ties the callback to this attempt: a callback made for another one (or forged)
    // is refused like a broken one.
    const std::optional<HandoffCallback> callback = HandoffCallback::parse(callbackURL, state);
    const QString* code = callback ? callback->codeValue() : nullptr;
    // A usable callback carries either an error or a well-formed code. One with neither, or with a
    // malformed code, ends as unfinished and can be retried.
    if (!callback || (!code && !callback->errorValue()) ||
        (code && !MobileHandoff::isWellFormedCode(*code))) {
        setError(unfinished);
        setRetryAction(retry);
        setBusy(false);
        co_return;
    }
    // Reported errors return here, so from this point on `code` is not null and can be
    // dereferenced for the exchange.
    if (const std::optional<HandoffCallbackError> failure = callback->errorValue()) {
        showProviderCallbackFailure(*failure, provider, retry);
        setBusy(false);
        co_return;
    }

    AppleSignInOutcome outcome;
    try {
        const QString oneTimeCode = *code;
        outcome = co_await api->exchangeCode(oneTimeCode, verifier);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        bool handled = false;
        try {
            std::rethrow_exception(error);
        } catch (const APIError& apiError) {
            const ServerFailure* failure = apiError.serverFailure();
            // A failure without a code has only its message to go by, so that is shown directly.
            // For example, status 400 without a code is shown here, while status 429, or any
            // failure with a code, goes to applyFailure.
            if (failure && !failure->code && failure->status != 429) {
                setError(failure->message);
                setRetryAction(retry);
                handled = true;
            }
        } catch (...) {
        }
        if (!handled)
            applyFailure(error, retry);
        setBusy(false);
        co_return;
    }
    if (const HandoffExchangeResponse* session = outcome.sessionResponse()) {
        // A continuation left from an earlier attempt is of no use once a session exists, so it is
        // dropped before the hand-over.
        updateDraft([](OnboardingDraft& draft) { draft.provider.reset(); });
        co_await handOverAndRest(*session);
        co_return;
    }
    // The finishing step goes through completeDoor, which does nothing while busy is on.
    setBusy(false);
    const ProviderContinuation continuation{provider, *outcome.continuation(),
                                            m_now().addSecs(ProviderContinuation::lifetimeSeconds)};
    co_await continueProviderSignIn(continuation, door);
    // The model may have gone during the await, so the flag is reached through the weak pointer.
    if (self)
        self->setBusy(false);
}

// Stores the continuation first, so it survives in the draft while questions are still open.
// Complete answers are sent straight away, even if the start request already carried them;
// otherwise the person goes to the first open question.
QCoro::Task<void> OnboardingModel::continueProviderSignIn(ProviderContinuation continuation, AppleDoor door) {
    setMode(Mode::withProvider(continuation.provider));
    updateDraft([&continuation](OnboardingDraft& draft) { draft.provider = continuation; });
    if (m_draft.answers()) {
        QPointer<OnboardingModel> self = this;
        co_await finishProviderSignIn(continuation);
        // As at the Apple door, a field error left by the finishing call means the sign-in door
        // needs the sentence.
        if (self && door == AppleDoor::signIn && m_fieldError)
            setNeedsSentence(true);
        co_return;
    }
    sendToFirstOpenQuestion();
    if (door == AppleDoor::signIn)
        setNeedsSentence(true);
}

QCoro::Task<void> OnboardingModel::finishProviderSignIn(ProviderContinuation continuation) {
    // Returned, not awaited: GCC 12 can destroy closures made in the arguments of an awaited
    // call twice.
    return completeDoor(
        [api = m_services.api, token = continuation.token, tips = m_draft.setupTipsOptIn,
         platform = m_services.clientInfo.platform](const SentenceAnswers& answers) {
            return api->completeProviderSignIn(ProviderCompleteRequest{token, answers, tips, platform});
        },
        [this, provider = continuation.provider](std::exception_ptr error) {
            // This code says the continuation is unusable, so the person returns to the account
            // step with a timeout message and applyFailure is skipped.
            if (serverCode(error) == APIErrorCode(APIErrorCode::socialContinuationInvalid)) {
                expireProviderContinuation(provider);
                return;
            }
            // The service may have used the continuation: trying again starts the door over
            // rather than sending it a second time.
            if (isUnconfirmedSignInFailure(error)) {
                updateDraft([](OnboardingDraft& draft) { draft.provider.reset(); });
                setMode(Mode::email());
                setNeedsSentence(false);
            }
            // Even when the continuation is still in the draft, the retry goes back through the
            // browser from the sign-up door. It captures the provider by value because this
            // closure may run long after the call has ended.
            applyFailure(error, weakRetry([provider](OnboardingModel* model) {
                             return model->signInWithProvider(provider, AppleDoor::signUp);
                         }));
        },
        [this] { updateDraft([](OnboardingDraft& draft) { draft.provider.reset(); }); });
}

// The shared last step of the Apple and provider doors. Callers must have switched busy off and
// need complete answers in the draft; otherwise it returns without changing anything or calling a
// callback. The callbacks may hold the raw model pointer because they run after the check that the
// model still exists.
QCoro::Task<void> OnboardingModel::completeDoor(
    std::function<QCoro::Task<HandoffExchangeResponse>(const SentenceAnswers&)> complete,
    std::function<void(std::exception_ptr)> failed, std::function<void()> done) {
    if (m_isBusy)
        co_return;
    const std::optional<SentenceAnswers> answers = m_draft.answers();
    if (!answers)
        co_return;
    clearFailure();
    setBusy(true);
    QPointer<OnboardingModel> self = this;
    std::exception_ptr error;
    HandoffExchangeResponse response;
    try {
        // The callbacks are parameters taken by value, so they live in the coroutine's frame and
        // their captures remain valid across this await.
        response = co_await complete(*answers);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        // The callback runs while busy is still on, so the error and any reset of the door are in
        // place before the views see the model at rest.
        failed(error);
        setBusy(false);
        co_return;
    }
    done();
    co_await handOverAndRest(response);
}

// Turns an error carried by the callback into a message. A retry is offered where the same attempt
// may succeed later: provider unavailable, expired or failed. An unlinked or disallowed account
// needs a different action first, so those two get the message alone, and a cancellation gets
// nothing.
void OnboardingModel::showProviderCallbackFailure(HandoffCallbackError error, WebSignInProvider provider,
                                                  Action retry) {
    const QString name = displayName(provider);
    switch (error) {
    case HandoffCallbackError::cancelled:
        return;
    case HandoffCallbackError::accountNotLinked:
        setError(QStringLiteral("An account already uses this email. Sign in to it another way, then link ") +
                 name + QStringLiteral(" in Settings, under Connected accounts."));
        return;
    case HandoffCallbackError::notAllowed:
        setError(QStringLiteral("Orvane can't sign in with this ") + name +
                 QStringLiteral(" account here. Use another account, or contact support."));
        return;
    case HandoffCallbackError::providerUnavailable:
        setError(name +
                 QStringLiteral(" sign-in isn't available right now. Try again in a few minutes, or use "
                                "your email."));
        setRetryAction(std::move(retry));
        return;
    case HandoffCallbackError::expired:
        setError(QStringLiteral("Your ") + name + QStringLiteral(" sign-in timed out. Try again."));
        setRetryAction(std::move(retry));
        return;
    case HandoffCallbackError::failed:
        setError(QStringLiteral("Signing in with ") + name + QStringLiteral(" didn't finish. Try again."));
        setRetryAction(std::move(retry));
        return;
    }
}

// Clears the continuation and returns to the account step, as the Apple counterpart does, but sets
// no retry action: the person chooses a door again.
void OnboardingModel::expireProviderContinuation(WebSignInProvider provider) {
    updateDraft([](OnboardingDraft& draft) { draft.provider.reset(); });
    setMode(Mode::email());
    setNeedsSentence(false);
    setPath(pathTo(OnboardingStep::account()));
    setError(providerTimeoutMessage(provider));
    assign(m_webFallback, false);
}

// ---- passkeys ----

QCoro::Task<void> OnboardingModel::signInWithPasskey() {
    if (m_isBusy)
        co_return;
    // Without a relying party for this environment, or without a passkey service, the call ends
    // before any state changes.
    const std::optional<QString> relyingParty = PasskeyCoordinator::relyingPartyID(m_services.environment);
    if (!relyingParty || !m_services.passkeys)
        co_return;
    clearFailure();
    setBusy(true);
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    const std::shared_ptr<PasskeyAuthorizing> passkeys = m_services.passkeys;
    const ClientInfo::Platform platform = m_services.clientInfo.platform;
    std::exception_ptr error;
    HandoffExchangeResponse response;
    try {
        const PasskeyChallenge challenge = co_await api->passkeyAuthenticationOptions();
        // Unreadable options are thrown as a platform failure, so the handler below shows this
        // message and offers no retry.
        const std::optional<PasskeyAssertionOptions> options =
            PasskeyAssertionOptions::fromJSON(challenge.options);
        if (!options)
            throw AuthorizationFailure::failed(passkeyOptionsUnreadableMessage);
        WebAuthnAssertionResponse assertion =
            co_await passkeys->assertPasskey(*options, *relyingParty, false);
        // The challenge from the options reply goes back with the assertion, letting the server
        // match the signature to the request it issued.
        PasskeyAuthenticationVerifyRequest request{std::move(assertion), challenge.challenge, platform};
        response = co_await api->verifyPasskeyAuthentication(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        // A cancelled prompt stays silent and other platform failures show their message.
        // Remaining errors get a retry that starts from the top and so fetches a new challenge.
        if (const std::optional<AuthorizationFailure> failure = authorizationFailure(error)) {
            if (failure->kind() != AuthorizationFailure::Kind::cancelled)
                setError(failure->message());
        } else {
            applyFailure(error, weakRetry([](OnboardingModel* model) { return model->signInWithPasskey(); }));
        }
        setBusy(false);
        co_return;
    }
    co_await adopt(response);
    // Adopting the session is awaited too, so the model's existence has to be checked a second
    // time before its state changes.
    if (!self)
        co_return;
    // No passkey offer after a passkey sign-in, and the draft stays for a later sign-up.
    setFinished(true);
    setBusy(false);
}

// Registers a passkey while an offer is open. Success and a cancelled prompt both close the offer
// and finish the flow; other failures leave the offer in place, so the person can try again or
// decline.
QCoro::Task<void> OnboardingModel::savePasskey() {
    if (!m_passkeyOffer || m_isBusy)
        co_return;
    const std::optional<QString> relyingParty = PasskeyCoordinator::relyingPartyID(m_services.environment);
    if (!relyingParty || !m_services.passkeys)
        co_return;
    clearFailure();
    setBusy(true);
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    const std::shared_ptr<PasskeyAuthorizing> passkeys = m_services.passkeys;
    const QString deviceName = m_services.deviceName;
    std::exception_ptr error;
    try {
        const PasskeyChallenge challenge = co_await api->passkeyRegistrationOptions();
        const std::optional<PasskeyRegistrationOptions> options =
            PasskeyRegistrationOptions::fromJSON(challenge.options);
        if (!options)
            throw AuthorizationFailure::failed(passkeyOptionsUnreadableMessage);
        WebAuthnRegistrationResponse credential = co_await passkeys->registerPasskey(*options, *relyingParty);
        // The registration value from the options reply must be returned with the new credential
        // and its challenge. The device name was copied before the awaits, so no member is read
        // after the model may have gone.
        PasskeyRegistrationVerifyRequest request{std::move(credential), challenge.challenge,
                                                 challenge.registration, deviceName};
        co_await api->verifyPasskeyRegistration(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        if (const std::optional<AuthorizationFailure> failure = authorizationFailure(error)) {
            // Cancelling the system prompt counts as declining: the offer closes and the flow
            // finishes without an error.
            if (failure->kind() == AuthorizationFailure::Kind::cancelled) {
                assign(m_passkeyOffer, std::optional<PasskeyOffer>());
                setFinished(true);
            } else {
                setError(failure->message());
            }
        } else {
            applyFailure(error, {});
        }
        setBusy(false);
        co_return;
    }
    // Each of these changes emits changed() separately. Setting the saved flag first means that a
    // listener reacting to the finished state already sees that the passkey was saved.
    assign(m_passkeySaved, true);
    assign(m_passkeyOffer, std::optional<PasskeyOffer>());
    setFinished(true);
    setBusy(false);
}

// Ends the flow in the same state as a cancelled prompt in savePasskey, with passkeySaved left
// untouched.
void OnboardingModel::declinePasskeyOffer() {
    assign(m_passkeyOffer, std::optional<PasskeyOffer>());
    setFinished(true);
}

} // namespace orvane
