// The steps of signing up and signing in on the road: each sent by the sign-in steps the
// application's sign-in screens and session use, against a loopback service behind a relay that
// loses answers after the service acted.

#include "tests/kit/app/PageWriteRows.h"

#include "api/core/WriteEndpoints.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/AuthorizationPerformer.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInSteps.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/LosingRelay.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

const QDateTime kExpiry(QDate(2030, 1, 1), QTime(0, 0), QTimeZone::utc());
const QString kStepsBase = QStringLiteral("/mobile-connect");

// More copies than the network stack sends of one request.
constexpr int kEveryCopy = 10;

// The service's side of signing in: it takes every step it receives (a code, a token, a proof)
// and answers as it would; a session it makes carries the number of the request that made it.
// The signed-in person's reads are answered so that a session it gives can be checked.
class Service {
public:
    Service() {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    test::TestHttpServer server;
    QHash<QString, QByteArray> answers;     // by path: what a step taken answers
    std::optional<QString> refused;         // a path the service refuses
    std::shared_ptr<test::AnswerHold> hold; // when set, the next step's answer waits for it
    std::function<void()> onStep;           // told of every step as it arrives
    // When set, the next step is taken and answered with the first half of its answer's body, as
    // whole: what the client reads of a chunked answer cut short on its way.
    bool cut = false;

    int received(const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.method == "POST" && request.path() == path ? 1 : 0;
        return n;
    }

private:
    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (request.method == "GET")
            return read(path);
        if (onStep)
            onStep();
        if (refused == path)
            return ScriptedResponse::json(400, R"({"error":{"message":"The service refused this step."}})");
        QByteArray body = answers.value(path, "{}");
        body.replace("$n", QByteArray::number(received(path)));
        if (std::exchange(cut, false))
            body.truncate(body.size() / 2);
        ScriptedResponse response = ScriptedResponse::json(200, body);
        response.hold = std::exchange(hold, nullptr);
        return response;
    }

    static ScriptedResponse read(const QString& path) {
        if (path == "/api/session")
            return ScriptedResponse::json(
                200, OrvaneCoding::encode(SessionResponse{SessionUser{"u1", "ada@example.com", QString("Ada"),
                                                                      WorkspaceRole::owner, std::nullopt},
                                                          "ws1"}));
        if (path == "/api/workspaces")
            return ScriptedResponse::json(200, OrvaneCoding::encode(WorkspacesResponse{
                                                   "ws1", {{"ws1", "One", "one", WorkspaceRole::owner}}}));
        if (path == "/api/meta")
            return ScriptedResponse::json(200, OrvaneCoding::encode(test::directory("ws1")));
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }
};

// The person's browser: it signs in at once and comes back with a new one-time code each time.
class Browser : public WebAuthenticationRunner {
public:
    QCoro::Task<QUrl> authenticate(QUrl url, QString, bool) override {
        const QString state = QUrlQuery(url).queryItemValue("state");
        ++visits;
        co_return QUrl("orvane://auth/callback?code=" + QString(43, QLatin1Char(char('a' + visits))) +
                       "&state=" + state);
    }
    void cancel() override {}
    int visits = 0;
};

// One step as the application makes it.
struct Row {
    const char* call;
    const char* path;     // under the sign-in calls' base
    const char* answer;   // what the service answers when it takes the step
    bool signedIn;        // made by a signed-in person (saving a passkey)
    const char* readBack; // the case "read-back lost too": why it does not apply
    std::function<QCoro::Task<void>(AppServices&)> make;
};

const char* const kNothingReadsBack =
    "does not apply: nothing reads a sign-in step back; the person starts over";
const char* const kSession = R"({"token":"tok-$n","expiresAt":"2030-01-01T00:00:00.000Z"})";

// The steps' own arguments matter not to the road; each is sent as the screens send it.
template <class T>
QCoro::Task<void> made(QCoro::Task<T> step) {
    co_await std::move(step);
}

const QList<Row>& rows() {
    static const QList<Row> table{
        {"startSignUp", "/sign-up", R"({"proof":"p-$n","sent":true})", false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->startSignUp(SignUpRequest{})); }},
        {"resendCode", "/sign-up/resend", R"({"sent":true})", false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->resendCode("ada@example.com", "p-1")); }},
        {"verifyCode", "/sign-up/verify", kSession, false, kNothingReadsBack,
         [](AppServices& s) {
             return made(s.signInSteps()->verifyCode(VerifyOTPRequest{"ada@example.com", "123456", "p-1"}));
         }},
        {"finishSignUp", "/sign-up/finish", kSession, false, kNothingReadsBack,
         [](AppServices& s) {
             return made(s.signInSteps()->finishSignUp(SignUpFinishRequest{"ada@example.com", "p-1"}));
         }},
        {"signInWithApple", "/apple", kSession, false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->signInWithApple(AppleSignInRequest{})); }},
        {"completeAppleSignIn", "/apple/complete", kSession, false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->completeAppleSignIn(AppleCompleteRequest{})); }},
        {"startProviderSignIn", "/social", R"({"url":"https://id.example/start"})", false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->startProviderSignIn(ProviderSignInRequest{})); }},
        {"exchangeCode", "/exchange", kSession, false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->exchangeCode(QString(43, 'c'), "verifier")); }},
        {"completeProviderSignIn", "/social/complete", kSession, false, kNothingReadsBack,
         [](AppServices& s) {
             return made(s.signInSteps()->completeProviderSignIn(ProviderCompleteRequest{}));
         }},
        // The browser sign-in: the session trades the code the browser brought back.
        {"exchange", "/exchange", kSession, false, kNothingReadsBack,
         [](AppServices& s) { return s.session()->beginWebSignIn(); }},
        {"passkeyRegistrationOptions", "/passkey/register/options", R"({"options":{},"challenge":"ch-$n"})",
         true, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->passkeyRegistrationOptions()); }},
        {"verifyPasskeyRegistration", "/passkey/register/verify", "{}", true, kNothingReadsBack,
         [](AppServices& s) {
             return s.signInSteps()->verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest{});
         }},
        {"passkeyAuthenticationOptions", "/passkey/authenticate/options",
         R"({"options":{},"challenge":"ch-$n"})", false, kNothingReadsBack,
         [](AppServices& s) { return made(s.signInSteps()->passkeyAuthenticationOptions()); }},
        {"verifyPasskeyAuthentication", "/passkey/authenticate/verify", kSession, false, kNothingReadsBack,
         [](AppServices& s) {
             return made(s.signInSteps()->verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest{}));
         }},
    };
    return table;
}

bool isBrowserSignIn(const Row& row) {
    return QByteArray(row.call) == "exchange";
}

class SignInWriteRoadTest : public ::testing::Test {
protected:
    // A fresh installation, signed out, or signed in for a step a signed-in person makes.
    void begin(const Row& row) {
        services.reset();
        service.server.clear();
        service.answers.clear();
        service.answers.insert(kStepsBase + row.path, row.answer);
        service.refused.reset();
        service.hold.reset();
        service.onStep = nullptr;
        service.cut = false;
        relay.loseAnswers({}, 0);
        browser = std::make_shared<Browser>();
        dir = std::make_unique<QTemporaryDir>();
        const ServerEnvironment environment = ServerEnvironment::custom(relay.baseUrl());
        settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.signin" + QUuid::createUuid().toString(QUuid::Id128)));
        settings->setEnvironment(environment);
        services = std::make_unique<AppServices>(
            ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, settings,
            std::make_shared<DiskCache>(environment.id, dir->path()),
            std::make_shared<InMemorySessionStorage>(), browser, std::make_shared<AppleSignInCoordinator>(),
            std::make_shared<PasskeyCoordinator>());
        await(services->start());
        if (row.signedIn) {
            await(services->session()->adoptSession(HandoffExchangeResponse{"tok-saved", kExpiry}));
            ASSERT_TRUE(services->session()->state().isSignedIn());
        }
        service.server.clear();
    }

    // Makes the step and waits until the session has settled; what the person is told, empty
    // when the step went through.
    QString make(const Row& row) {
        QString told;
        try {
            await(row.make(*services));
        } catch (const std::exception& failure) {
            told = PresentableError::from(failure).message();
        }
        settle();
        if (isBrowserSignIn(row))
            told = signedOutWith();
        return told;
    }

    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !services->session()->state().isBusy(); }, 5000));
    }

    // Why the session says the person is signed out; empty when signed in.
    QString signedOutWith() const {
        const auto* out = services->session()->state().get<SessionState::SignedOut>();
        if (!out)
            return {};
        return out->reason ? out->reason->message().value_or(QString()) : QStringLiteral("(signed out)");
    }

    std::optional<QString> token() const {
        const std::optional<Session> session = services->session()->state().session();
        return session ? std::optional<QString>(session->token) : std::nullopt;
    }

    int received(const Row& row) const { return service.received(kStepsBase + row.path); }

    Service service;
    test::LosingRelay relay{service.server.baseUrl()};
    std::shared_ptr<Browser> browser;
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
};

} // namespace

// Every step, with its answer lost, late, and refused. A step that can be sent once reaches the
// service once and, its answer lost, tells the person it may have gone through and to start
// over, never that a code was wrong nor to check the connection; one safe to repeat may go
// twice. A second attempt's step waits for the first's answer. A refusal says the service's
// words. The session shows none of a step that did not answer.
TEST_F(SignInWriteRoadTest, EverySignInStepKeepsItsLineAndTellsTheTruth) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.call);
        const WriteEndpoint* declared = declaredWrite(QString::fromLatin1(row.call));
        ASSERT_NE(declared, nullptr);
        const bool safe = declared->repeat == WriteRepeat::safe;
        // Nothing reads a step back: the read-back case is the row's to explain.
        EXPECT_EQ(declared->landing, WriteLanding::none) << "give the row its read-back case";
        EXPECT_TRUE(QByteArray(row.readBack).startsWith("does not apply")) << row.readBack;
        const std::optional<QString> before =
            row.signedIn ? std::optional<QString>("tok-saved") : std::nullopt;

        {
            SCOPED_TRACE("answer lost");
            begin(row);
            const QString path = kStepsBase + row.path;
            relay.loseAnswers([path](const RecordedRequest& r) { return r.path() == path; },
                              safe ? kEveryCopy : 1);
            const QString told = make(row);
            if (safe) {
                EXPECT_GE(received(row), 1);
                EXPECT_LE(received(row), 2);
                EXPECT_EQ(told, PresentableError::offlineMessage);
            } else {
                EXPECT_EQ(received(row), 1);
                EXPECT_TRUE(told.startsWith("The connection was lost before Orvane answered, so "))
                    << told.toStdString();
                EXPECT_EQ(told,
                          PresentableError::from(unconfirmedSignInFailure(QString::fromLatin1(row.call)))
                              .message());
                EXPECT_FALSE(told.contains("not right") || told.contains("Check your connection"));
            }
            EXPECT_EQ(token(), before);
        }
        {
            SCOPED_TRACE("a success whose answer comes cut short");
            begin(row);
            service.cut = true;
            const QString told = make(row);
            if (safe) { // sent once more, and the second answer tells
                EXPECT_EQ(received(row), 2);
                EXPECT_EQ(told, QString()) << told.toStdString();
            } else if (!told.isEmpty()) { // taken, and nothing reads it back
                EXPECT_EQ(received(row), 1);
                EXPECT_EQ(told,
                          PresentableError::from(unconfirmedSignInFailure(QString::fromLatin1(row.call)))
                              .message());
                EXPECT_EQ(token(), before);
            } else { // a step that keeps nothing of its answer's body went through
                EXPECT_EQ(received(row), 1);
            }
        }
        {
            SCOPED_TRACE("answer late, a second attempt made meanwhile");
            begin(row);
            auto late = std::make_shared<test::AnswerHold>();
            service.hold = late;
            bool secondWaited = true;
            service.onStep = [&] {
                if (received(row) == 2)
                    secondWaited = late->released();
            };
            QCoro::Task<void> firstTask = row.make(*services);
            ASSERT_TRUE(QTest::qWaitFor([&] { return received(row) == 1; }, 5000));
            QCoro::Task<void> secondTask = row.make(*services);
            // The second step stays on the client while the first's answer is on its way.
            EXPECT_FALSE(QTest::qWaitFor([&] { return received(row) == 2; }, 100));
            late->release();
            EXPECT_NO_THROW(await(std::move(firstTask))) << "the late answer was taken";
            EXPECT_NO_THROW(await(std::move(secondTask)));
            settle();
            EXPECT_EQ(received(row), 2);
            EXPECT_TRUE(secondWaited) << "the second attempt's step went out before the first's answer";
            // The browser sign-in takes the newest attempt's session only.
            EXPECT_EQ(token(), isBrowserSignIn(row) ? std::optional<QString>("tok-2") : before);
        }
        {
            SCOPED_TRACE("refused");
            begin(row);
            service.refused = kStepsBase + row.path;
            EXPECT_EQ(make(row), "The service refused this step.");
            EXPECT_EQ(received(row), 1);
            EXPECT_EQ(token(), before);
        }
        {
            SCOPED_TRACE("taken");
            begin(row);
            EXPECT_EQ(make(row), QString());
            EXPECT_EQ(received(row), 1);
            EXPECT_EQ(token(), isBrowserSignIn(row) ? std::optional<QString>("tok-1") : before);
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::test {

QStringList signInRoadWriteCalls() {
    QStringList calls;
    for (const ORVANE_TEST_FILE::Row& row : ORVANE_TEST_FILE::rows())
        calls.append(QString::fromLatin1(row.call));
    return calls;
}

} // namespace orvane::test
