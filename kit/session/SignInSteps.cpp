/*
 * Runs the calls of sign-up and sign-in through one RecordWrites road per SignInSteps object, and
 * rewords the failure when an answer is lost on the way. The methods that need a turn wrap their
 * service call in a lambda and pass it to step(), which awaits the road and then decides which
 * failure the caller sees. The failure it builds for a lost answer can be recognised later with
 * isUnconfirmedSignInFailure(). Objects must be held by a shared_ptr, because a running step keeps
 * its owner alive that way.
 */
#include "kit/session/SignInSteps.h"

#include "kit/errors/PresentableError.h"
#include "kit/writes/RecordWrites.h"

namespace orvane {

namespace {

// Also the mark by which isUnconfirmedSignInFailure() knows the failure, so another
// PresentableError with this title would be taken for one.
const QString unconfirmedSignInTitle = QStringLiteral("Sign-in not confirmed");
const QString signInLine = QStringLiteral("sign-in");

// What the person can know after a step's answer was lost, and what starts it over: never the
// same code, token or proof sent again where the service may have used it.
QString afterLostAnswer(QStringView call) {
    // The keys are compared whole with the declared name of the write, so "exchange" does not
    // catch "exchangeCode". The tails start in lower case because they finish the sentence begun
    // in unconfirmedSignInFailure().
    static const QList<std::pair<QStringView, const char*>> told{
        {u"startSignUp", "a code may already be on its way. Try again to be sent a new one."},
        {u"resendCode", "a new code may already be on its way. Enter the newest code you receive."},
        {u"verifyCode", "your code may have been accepted. Try again to finish signing up."},
        {u"finishSignUp", "your account may have been made. Sign in to continue."},
        {u"signInWithApple", "signing in with Apple did not finish. Sign in with Apple again."},
        {u"completeAppleSignIn", "your account may have been made. Sign in with Apple again to finish."},
        {u"startProviderSignIn", "signing in did not finish. Try again."},
        {u"exchangeCode", "signing in did not finish. Try again."},
        {u"completeProviderSignIn", "your account may have been made. Try again to sign in."},
        {u"exchange", "signing in did not finish. Sign in again."},
        {u"verifyPasskeyRegistration", "your passkey may have been saved."},
        {u"verifyPasskeyAuthentication", "signing in did not finish. Try again."},
    };
    for (const auto& [name, tail] : told) {
        if (name == call)
            return QString::fromUtf8(tail);
    }
    // A call without a row, such as a newly declared or renamed one, still gets a usable sentence.
    return QStringLiteral("this step may have gone through. Start again.");
}

// Gives a void step a value to return, since step() keeps its answer in a std::optional<T>, which
// cannot hold void. A failure of the inner step passes through co_await unchanged.
QCoro::Task<bool> done(QCoro::Task<void> step) {
    co_await std::move(step);
    co_return true;
}

// The counterpart of done(): drops the bool again, while an exception still reaches the caller.
QCoro::Task<void> settled(QCoro::Task<bool> step) {
    co_await std::move(step);
}

} // namespace

// For "verifyCode" the text reads: The connection was lost before Orvane answered, so your code
// may have been accepted. Try again to finish signing up.
std::exception_ptr unconfirmedSignInFailure(QStringView call) {
    return std::make_exception_ptr(PresentableError(
        unconfirmedSignInTitle,
        QStringLiteral("The connection was lost before Orvane answered, so ") + afterLostAnswer(call),
        std::nullopt, false, std::nullopt));
}

// An exception_ptr can only be examined by rethrowing it, so the throw stays inside this function.
// Null and exceptions of other types give false.
bool isUnconfirmedSignInFailure(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const PresentableError& error) {
        return error.title() == unconfirmedSignInTitle;
    } catch (...) {
    }
    return false;
}

std::shared_ptr<SignInSteps> SignInSteps::over(std::shared_ptr<NativeAuthAPI> auth,
                                               std::shared_ptr<HandoffExchanger> exchanger) {
    return std::shared_ptr<SignInSteps>(new SignInSteps(std::move(auth), std::move(exchanger)));
}

SignInSteps::SignInSteps(std::shared_ptr<NativeAuthAPI> auth, std::shared_ptr<HandoffExchanger> exchanger)
    : m_auth(std::move(auth))
    , m_exchanger(std::move(exchanger))
    , m_road(std::make_unique<RecordWrites>()) {}

// Defined where RecordWrites is a complete type, which the unique_ptr needs in order to delete the
// road.
SignInSteps::~SignInSteps() = default;

template <class T>
QCoro::Task<T> SignInSteps::step(std::function<QCoro::Task<T>()> send) {
    // The caller may drop its SignInSteps while the road is awaited. Without this reference m_road
    // could be destroyed under the suspended coroutine. On an object not owned by a shared_ptr,
    // shared_from_this() throws.
    const std::shared_ptr<SignInSteps> keep = shared_from_this();
    // The step the request names, taken as it is built (before the call's first suspension).
    const auto sentAs = std::make_shared<std::optional<WriteKind>>();
    RecordWrite<T> write;
    // The steps share one record name, so to the road they are writes to the same record, not
    // separate ones.
    write.record = signInLine;
    write.what = QStringLiteral("signing in");
    // The write is moved into the road, so the lambda reports back through the shared cell sentAs
    // rather than through a local of this coroutine.
    write.send = [send = std::move(send), sentAs] {
        QCoro::Task<T> sending = send();
        if (const std::optional<RoadTurn> turn = WorkspacePin::standing())
            *sentAs = turn->write();
        return sending;
    };
    std::optional<T> answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_road->write(std::move(write));
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty sentAs means no write was named, for instance because the failure came before send
    // ran. There is then no declaration to judge by, and the failure goes out as it came.
    if (!failure || !*sentAs)
        co_return answerOrThrow(Attempt<T>{std::move(answer), failure});
    const WriteEndpoint& declared = declaredWrite(**sentAs);
    // All three conditions must hold: the write is sent once, declares no landing, and its answer
    // was lost in transit. A refusal by the service, for example, keeps its own error.
    if (declared.repeat == WriteRepeat::sendOnce && declared.landing == WriteLanding::none &&
        isLostInTransitFailure(failure))
        std::rethrow_exception(unconfirmedSignInFailure(declared.name));
    std::rethrow_exception(failure);
}

QCoro::Task<OnboardingCapabilities> SignInSteps::fetchCapabilities(CancellationToken cancel) {
    // A read: it needs no turn.
    return m_auth->fetchCapabilities(std::move(cancel));
}

QCoro::Task<SignUpProof> SignInSteps::startSignUp(SignUpRequest request, CancellationToken cancel) {
    // Captured by value because this method returns its task at once, and references to its
    // parameters would dangle if the road called the lambda later.
    return step<SignUpProof>([auth = m_auth, request, cancel] { return auth->startSignUp(request, cancel); });
}

QCoro::Task<OTPResendReceipt> SignInSteps::resendCode(QString email, QString proof,
                                                      CancellationToken cancel) {
    return step<OTPResendReceipt>(
        [auth = m_auth, email, proof, cancel] { return auth->resendCode(email, proof, cancel); });
}

QCoro::Task<HandoffExchangeResponse> SignInSteps::verifyCode(VerifyOTPRequest request,
                                                             CancellationToken cancel) {
    return step<HandoffExchangeResponse>(
        [auth = m_auth, request, cancel] { return auth->verifyCode(request, cancel); });
}

QCoro::Task<HandoffExchangeResponse> SignInSteps::finishSignUp(SignUpFinishRequest request,
                                                               CancellationToken cancel) {
    return step<HandoffExchangeResponse>(
        [auth = m_auth, request, cancel] { return auth->finishSignUp(request, cancel); });
}

QCoro::Task<AppleSignInOutcome> SignInSteps::signInWithApple(AppleSignInRequest request,
                                                             CancellationToken cancel) {
    return step<AppleSignInOutcome>(
        [auth = m_auth, request, cancel] { return auth->signInWithApple(request, cancel); });
}

QCoro::Task<HandoffExchangeResponse> SignInSteps::completeAppleSignIn(AppleCompleteRequest request,
                                                                      CancellationToken cancel) {
    return step<HandoffExchangeResponse>(
        [auth = m_auth, request, cancel] { return auth->completeAppleSignIn(request, cancel); });
}

QCoro::Task<ProviderSignInStart> SignInSteps::startProviderSignIn(ProviderSignInRequest request,
                                                                  CancellationToken cancel) {
    return step<ProviderSignInStart>(
        [auth = m_auth, request, cancel] { return auth->startProviderSignIn(request, cancel); });
}

QCoro::Task<AppleSignInOutcome> SignInSteps::exchangeCode(QString code, QString codeVerifier,
                                                          CancellationToken cancel) {
    return step<AppleSignInOutcome>([auth = m_auth, code, codeVerifier, cancel] {
        return auth->exchangeCode(code, codeVerifier, cancel);
    });
}

QCoro::Task<HandoffExchangeResponse> SignInSteps::completeProviderSignIn(ProviderCompleteRequest request,
                                                                         CancellationToken cancel) {
    return step<HandoffExchangeResponse>(
        [auth = m_auth, request, cancel] { return auth->completeProviderSignIn(request, cancel); });
}

QCoro::Task<PasskeyChallenge> SignInSteps::passkeyRegistrationOptions(CancellationToken cancel) {
    return step<PasskeyChallenge>(
        [auth = m_auth, cancel] { return auth->passkeyRegistrationOptions(cancel); });
}

QCoro::Task<void> SignInSteps::verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                         CancellationToken cancel) {
    // done() is called inside the lambda, so the request is not made until the road calls send.
    return settled(step<bool>(
        [auth = m_auth, request, cancel] { return done(auth->verifyPasskeyRegistration(request, cancel)); }));
}

QCoro::Task<PasskeyChallenge> SignInSteps::passkeyAuthenticationOptions(CancellationToken cancel) {
    return step<PasskeyChallenge>(
        [auth = m_auth, cancel] { return auth->passkeyAuthenticationOptions(cancel); });
}

QCoro::Task<HandoffExchangeResponse>
SignInSteps::verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                         CancellationToken cancel) {
    return step<HandoffExchangeResponse>(
        [auth = m_auth, request, cancel] { return auth->verifyPasskeyAuthentication(request, cancel); });
}

QCoro::Task<HandoffExchangeResponse> SignInSteps::exchange(QString code, QString codeVerifier,
                                                           CancellationToken cancel) {
    // Goes through the HandoffExchanger, unlike exchangeCode(), but takes its turn on the same
    // road and has its own row in the table of lost answers.
    return step<HandoffExchangeResponse>([exchanger = m_exchanger, code, codeVerifier, cancel] {
        return exchanger->exchange(code, codeVerifier, cancel);
    });
}

} // namespace orvane
