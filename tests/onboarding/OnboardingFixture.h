/*
 * Builds a separate onboarding environment for each test and tears it down again. SetUp creates
 * the parts in the order they need each other: settings and storage, then the session store, the
 * client that takes its token from that store, and the sign-in steps and capabilities over the
 * client. makeModel joins them into a model, which is given plain pointers to the session,
 * settings and capabilities and so must end before them. The fakes answer from public fields that
 * a test fills beforehand, and they record what they were asked. Session store and model read the
 * same clock member, so moving it moves time for both.
 */
#pragma once

// An onboarding model talking to the loopback server through the real client, with a session
// store that keeps its sessions in memory, settings in a private suite, a clock the test sets
// and scripted stand-ins for the browser, Sign in with Apple and passkeys.

#include "api/core/OrvaneClient.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/CapabilitiesStore.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInSteps.h"
#include "onboarding/model/OnboardingModel.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::test {

// The browser: answers with the callback the test chose, or the error it chose.
class FakeWebRunner : public WebAuthenticationRunner {
public:
    // Gets the page that was opened, so the answer can carry over values from its address. Left
    // unset, authenticate answers with an empty URL.
    std::function<QUrl(const QUrl& page)> callback;
    std::optional<HandoffSignInError> error;
    QList<QUrl> opened;

    QCoro::Task<QUrl> authenticate(QUrl url, QString, bool) override {
        // Recorded before the error is looked at, so a failed attempt is listed too.
        opened.append(url);
        // An error set by the test wins over the callback. Thrown inside a coroutine, it is kept
        // in the task and comes out where the caller awaits it.
        if (error)
            throw *error;
        QUrl answer = callback ? callback(url) : QUrl();
        co_return answer;
    }
    // Nothing to stop: authenticate runs to its end without suspending.
    void cancel() override {}
};

class FakeApple : public AppleSignInAuthorizing {
public:
    // Must be set before an authorize that is to succeed, which reads it unchecked; with a failure
    // set it is not read.
    std::optional<AppleCredential> credential;
    std::optional<AuthorizationFailure> failure;
    // The hashed nonces in the order they were asked for, failed attempts included.
    QList<QString> nonces;

    QCoro::Task<AppleCredential> authorize(QString hashedNonce) override {
        nonces.append(hashedNonce);
        if (failure)
            throw *failure;
        AppleCredential answer = *credential;
        co_return answer;
    }
    QCoro::Task<AppleCredentialState> credentialState(QString) override {
        co_return AppleCredentialState::unknown;
    }
    void cancel() override {}
};

class FakePasskeys : public PasskeyAuthorizing {
public:
    // Applies to registering and signing in alike, until the test clears it.
    std::optional<AuthorizationFailure> failure;
    int registrations = 0;
    int assertions = 0;

    QCoro::Task<WebAuthnRegistrationResponse> registerPasskey(PasskeyRegistrationOptions, QString) override {
        // Counted before the failure is thrown, so the number is of attempts, not of successes.
        ++registrations;
        if (failure)
            throw *failure;
        co_return WebAuthnRegistrationResponse("cred", "data", "attestation");
    }
    QCoro::Task<WebAuthnAssertionResponse> assertPasskey(PasskeyAssertionOptions, QString, bool) override {
        ++assertions;
        if (failure)
            throw *failure;
        co_return WebAuthnAssertionResponse("cred", "data", "auth", "sig", {});
    }
    void cancel() override {}
};

// The moment at which each test's clock starts. Fixed and in UTC, it gives the same deadlines on
// every machine and in every time zone.
inline const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

// Every question answered, the e-mail not yet typed.
inline OnboardingDraft answeredDraft() {
    // Stamped with the clock's starting time, so the draft counts as fresh and not as one that has
    // expired.
    OnboardingDraft draft = OnboardingDraft::fresh(kStart);
    draft.name = "Ada Lovelace";
    draft.role = SignupRole::founder;
    draft.workspaceName = "Granite Hill";
    draft.companySize = SignupCompanySize::upTo15;
    draft.industryChoice = SignupIndustry::construction;
    draft.clientType = SignupClientType::businesses;
    draft.useCase = SignupGoal::jobs;
    draft.work = {SignupWork::projects};
    draft.people = {SignupPeople::team};
    draft.tools = {SignupTool::spreadsheets};
    return draft;
}

class OnboardingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // serviceUrl is virtual and is called here, not in a constructor, so a derived fixture's
        // override is the one that runs.
        environment = ServerEnvironment::custom(serviceUrl());
        info = ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"};
        // A new name per test keeps runs side by side from reading each other's drafts.
        suiteName = "orvane.test.onboarding." + QUuid::createUuid().toString(QUuid::Id128);
        settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(suiteName));
        storage = std::make_shared<InMemorySessionStorage>();
        session = std::make_unique<SessionStore>(
            environment, info, storage, std::make_shared<DiskCache>(environment.id, dir.path()), web);
        // Replaces the store's own time, so the age of a sign-in follows the test's clock.
        session->now = [this] { return clock; };
        session->setState(SessionState::signedOut());
        // The client sends the session's token, as in the application.
        client = OrvaneClient::create(environment, info, session->tokenProvider());
        // Drops the request log, which would otherwise mix with the test output.
        client->setLogSink([](const RequestLogEntry&) {});
        // The steps go by the sign-in road, as the sign-in screen hands them to the model.
        steps = SignInSteps::over(client, client);
        capabilities =
            std::make_unique<CapabilitiesStore>(std::make_shared<InMemoryCapabilitiesCache>(), environment,
                                                client, true, true, CapabilitiesStore::Caching::previewOnly);
    }

    void TearDown() override {
        // The model goes first: while it lives it could save the draft again after the key was
        // removed.
        model.reset();
        settings->defaults().remove("onboardingDraft");
    }

    // A new model, as after a launch: it restores what the settings hold.
    OnboardingModel& makeModel() {
        // The old model ends before the new one is built. Assigning alone would keep both alive
        // for a moment over the same settings. References from earlier calls are dead from here
        // on.
        model.reset();
        model = std::make_unique<OnboardingModel>(
            OnboardingModel::Services{steps, session.get(), settings.get(), capabilities.get(), apple,
                                      passkeys, web, info, environment, "Test computer",
                                      DeviceTraits{"Computer", "a passkey"}},
            [this] { return clock; });
        return *model;
    }

    // Where the client finds the service.
    virtual QUrl serviceUrl() const { return server.baseUrl(); }

    void offerCapabilities(OnboardingCapabilities caps) { capabilities->showPreviewCapabilities(caps); }

    // Gives empty bytes when no draft is stored, so callers that search it for text check for
    // emptiness first.
    QByteArray savedJSON() const { return settings->onboardingDraft().value_or(QByteArray()); }

    // Declared first and so destroyed last, after the client that talks to it.
    TestHttpServer server;
    QTemporaryDir dir;
    ServerEnvironment environment;
    ClientInfo info;
    std::shared_ptr<OrvaneClient> client;
    std::shared_ptr<SignInSteps> steps;
    QString suiteName;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<InMemorySessionStorage> storage;
    // The same runner goes to the session store and to the model, so opened lists the pages of
    // both.
    std::shared_ptr<FakeWebRunner> web = std::make_shared<FakeWebRunner>();
    std::shared_ptr<FakeApple> apple = std::make_shared<FakeApple>();
    std::shared_ptr<FakePasskeys> passkeys = std::make_shared<FakePasskeys>();
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<CapabilitiesStore> capabilities;
    std::unique_ptr<OnboardingModel> model;
    QDateTime clock = kStart;
};

} // namespace orvane::test
