#include "app/shell/AppModel.h"

#include "agent/approvals/AgentApprovalsModel.h"
#include "ai/models/OllamaHostPolicy.h"
#include "ai/models/OllamaModelDownloads.h"
#include "ai/session/AssistantSelfTest.h"
#include "api/core/SignalOrGone.h"
#include "app/agent/LocalAgentModel.h"
#include "app/assistant/AssistantModel.h"
#include "app/dictation/SpeechSelfTestRun.h"
#include "app/shell/AppUpdater.h"
#include "app/shell/BuildInformation.h"
#include "app/shell/ToastCenter.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/errors/PresentableError.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/Keychain.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInStubs.h"
#include "kit/workspace/WorkspaceStore.h"
#include "kit/writes/RecordWrites.h"

namespace orvane {

AppModel::AppModel(LaunchOptions launch, Parts parts, QObject* parent)
    : QObject(parent)
    , m_launch(std::move(launch)) {
    m_toasts = new ToastCenter(this);
    m_modelDownloads = new OllamaModelDownloads({}, this);
    modelServerKeychain = std::make_shared<Keychain>(Keychain::modelServerService);
    // Builds for this system carry no update feed: the updater stays without a controller.
    m_updater = new AppUpdater({}, {}, this);
    if (!parts.settings) {
        const QVariantMap information = parts.buildInformation.value_or(buildInformation());
        registerDefaultServer(information, parts.suite ? parts.suite->name() : Settings::suiteName);
    }
    m_makeLocalAgent = std::move(parts.makeLocalAgent);
    m_settings = parts.settings ? parts.settings : std::make_shared<Settings>(parts.suite);
    migrateModelServerHosts(*m_settings);
    if (m_launch.demoMode)
        m_settings->setDemoMode(true);
    if (m_launch.appearance)
        m_settings->setAppearance(*m_launch.appearance);
    if (!parts.cache)
        m_ownCache = std::make_shared<DiskCache>(ServerEnvironment::production().id);
    auto cache = parts.cache ? parts.cache : m_ownCache;
    auto storage = parts.storage ? parts.storage
                                 : std::make_shared<KeychainSessionStorage>(std::make_shared<Keychain>());
    m_services = new AppServices(
        ClientInfo::current(), m_settings, cache, storage, std::make_shared<HandoffSignIn>(),
        std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>(), this);
    // An edit dropped because the person left its workspace before it went out is told here,
    // whichever page made it: that page may be gone with the workspace.
    // So is what became of an edit whose answer came after the person left its workspace (or
    // signed out): its page went with that turn.
    const auto late = [this](RecordWrites::LateOutcome outcome, const QString& title,
                             const QString& message) {
        const OrvaneTone tone = outcome == RecordWrites::LateOutcome::landed   ? OrvaneTone::ok
                                : outcome == RecordWrites::LateOutcome::failed ? OrvaneTone::bad
                                                                               : OrvaneTone::warn;
        m_toasts->show(tone, title, message);
    };
    if (m_services->workspace()) {
        RecordWrites& road = RecordWrites::of(m_services->workspace(), m_services);
        connect(&road, &RecordWrites::writeDropped, m_toasts, [this](const QString& message) {
            m_toasts->show(OrvaneTone::bad, QStringLiteral("Change not sent"), message);
        });
        connect(&road, &RecordWrites::answeredAfterItsTurn, m_toasts, late);
    }
    // The account's own writes, dropped when the person signed out before they went out.
    connect(&m_services->session()->writes(), &RecordWrites::writeDropped, m_toasts,
            [this](const QString& message) {
                m_toasts->show(OrvaneTone::bad, QStringLiteral("Change not sent"), message);
            });
    connect(&m_services->session()->writes(), &RecordWrites::answeredAfterItsTurn, m_toasts, late);
    if (m_launch.onboardingPreview) {
        SignInPreview preview = makeSignInPreview();
        m_services->useSignInStubs(preview.nativeAuth, preview.capabilities, preview.providerSheet,
                                   preview.apple, preview.passkeys);
    }
    // The one recorder of this computer's mail and calendar (recordingOf), bound to the services.
    DeviceRecordingModel* recording = DeviceRecordingModel::makeDefault().release();
    recording->setParent(this);
    recording->bind(m_services);

    AssistantModel::Options assistant;
    // The settings' own suite, kept alive by the settings.
    assistant.suite = std::shared_ptr<DefaultsSuite>(m_settings, &m_settings->defaults());
    m_assistant = new AssistantModel(std::move(assistant), this);
    // The assistant records through the settings' recorder; a new scanner rebuilds its session.
    m_assistant->setRecording(recording);
    QPointer<AppModel> self(this);
    const auto reconfigure = [self] {
        if (!self || !self->m_started)
            return;
        // While the application starts, after the window's first picture.
        AfterFirstPaint::run(self, [self] {
            if (self)
                self->m_assistant->configure(self->m_services);
        });
    };
    recording->onScannerChange = reconfigure;
    // A sign-out, another workspace, server or back end: the chat shown is saved where it
    // belongs and the next scope's chats come back. Queued, so the change has settled.
    for (auto signal :
         {&AppServices::environmentChanged, &AppServices::apiChanged, &AppServices::isDemoChanged})
        connect(m_services, signal, this, reconfigure, Qt::QueuedConnection);
    connect(m_services->workspace(), &WorkspaceStore::currentIdChanged, this, reconfigure,
            Qt::QueuedConnection);
    prepareForSignOut = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->m_assistant->resetForSignOut();
    };
}

namespace {

// The assistant half of the launch self-test; its report is kept as the last self-test.
QCoro::Task<void> runAssistantSelfTest(QPointer<AssistantModel> assistant,
                                       AssistantSelfTest::Backends backends, std::optional<QString> output) {
    const QString report = co_await AssistantSelfTest::run(std::move(backends), std::move(output));
    if (assistant)
        assistant->setLastSelfTest(report);
}

} // namespace

AppModel::~AppModel() {
    if (m_ownCache)
        m_ownCache->close();
}

void AppModel::setPendingShellAction(std::optional<ShellAction> action) {
    if (m_pendingShellAction == action)
        return;
    m_pendingShellAction = std::move(action);
    Q_EMIT pendingShellActionChanged();
}

QCoro::Task<void> AppModel::start() {
    QPointer<AppModel> self(this);
    if (m_started)
        co_return;
    m_started = true;
    Q_EMIT startedChanged();
    QPointer<AppServices> services(m_services);
    // Demo mode is asked for per launch: the in-process back end with its signed-in person,
    // entered before the services start so no stored session is read from the keyring.
    if (m_launch.demoMode && makeDemoBackend) {
        co_await services->enterDemo(makeDemoBackend());
        if (!self)
            co_return;
    }
    co_await services->start();
    if (!self)
        co_return;
    // What the window's first picture does not need starts here, once it is painted: the
    // assistant's session (its tools' schemas) and the local agent.
    AfterFirstPaint::run(this, [this] {
        if (m_services)
            m_assistant->configure(m_services);
        startLocalAgent();
        if (m_launch.selfTest) {
            auto speech = runSpeechSelfTest(m_launch.selfTestOutput);
            Q_UNUSED(speech);
            if (m_assistant->enabled()) {
                auto assistant = runAssistantSelfTest(m_assistant, AssistantSelfTest::backends(*m_settings),
                                                      m_launch.selfTestOutput);
                Q_UNUSED(assistant);
            }
        }
    });
}

void AppModel::startLocalAgent() {
    if (m_localAgent)
        return;
    m_localAgent = m_makeLocalAgent ? m_makeLocalAgent(this) : new LocalAgentModel(this);
    QPointer<AppModel> self(this);
    QPointer<LocalAgentModel> agent(m_localAgent);
    m_assistant->onConfigure = [self, agent] {
        if (self && agent)
            agent->bindServices(self->m_services, self->m_assistant);
    };
    m_assistant->agentChat = [agent]() -> std::optional<AssistantModel::AgentChatLink> {
        if (!agent)
            return std::nullopt;
        return agent->chatLink();
    };
    openDraftReview = [agent](const QString& conversationId, const std::optional<QString>& requestId) {
        if (agent)
            agent->approvals()->setSheet(AgentApprovalsModel::Sheet{conversationId, requestId});
    };
    // After the hooks already installed: the assistant saves its chat, then the agent forgets
    // its connections.
    prepareForSignOut = [earlier = std::move(prepareForSignOut), agent]() -> QCoro::Task<void> {
        if (earlier)
            co_await earlier();
        if (agent)
            co_await agent->prepareForSignOut();
    };
    Q_EMIT localAgentChanged();
    m_localAgent->bindServices(m_services, m_assistant);
}

QCoro::Task<void> AppModel::signOut() {
    QPointer<AppModel> self(this);
    QPointer<AppServices> services(m_services);
    if (!services)
        co_return;
    if (services->isDemo()) {
        co_await services->exitDemo();
        co_return;
    }
    if (prepareForSignOut) {
        co_await prepareForSignOut();
        if (!self || !services)
            co_return;
    }
    QPointer<SessionStore> session(services->session());
    if (session)
        co_await session->signOut();
}

QCoro::Task<void> AppModel::switchServer(ServerEnvironment environment) {
    QPointer<AppModel> self(this);
    // A switch prepared while another runs would find the agent of a server not yet reached.
    const quint64 ticket = ++m_switchTickets;
    while (m_switchesDone + 1 < ticket) {
        co_await signalOrGone(this, &AppModel::serverSwitchFinished);
        if (!self)
            co_return;
    }
    QPointer<AppServices> services(m_services);
    // Choosing the current server changes nothing, so the agent is left running.
    if (services && services->environment() != environment) {
        if (QPointer<LocalAgentModel> agent(m_localAgent); agent) {
            co_await agent->prepareForServerChange();
            if (!self)
                co_return;
        }
        if (services)
            co_await services->switchEnvironment(std::move(environment));
        if (!self)
            co_return;
    }
    m_switchesDone = ticket;
    Q_EMIT serverSwitchFinished();
}

void AppModel::showError(std::exception_ptr error, const std::optional<QString>& title) {
    const PresentableError presentable = PresentableError::from(error);
    m_toasts->show(OrvaneTone::bad, title.value_or(presentable.title()), presentable.message());
}

void AppModel::registerDefaultServer(const QVariantMap& buildInformation, const QString& suiteName) {
    const QVariant named = buildInformation.value(QStringLiteral("OrvaneDefaultServer"));
    if (named.typeId() != QMetaType::QString)
        return;
    const QString staging = ServerEnvironment::staging().id;
    if (named.toString() != staging)
        return;
    DefaultsSuite::registerDefault(suiteName, QStringLiteral("environmentId"), staging);
}

void AppModel::migrateModelServerHosts(Settings& settings) {
    const auto recheck = [&](const QString& confirmationKey, const QUrl& stored, const QUrl& fallback) {
        const std::optional<QString> confirmed = settings.defaults().string(confirmationKey);
        const auto verdict = OllamaHostPolicy::hostVerdict(stored);
        switch (verdict.kind) {
        case OllamaHostPolicy::Verdict::Kind::loopback:
            return verdict.url;
        case OllamaHostPolicy::Verdict::Kind::remote:
            return confirmed && *confirmed == verdict.url.toString(QUrl::FullyEncoded) ? verdict.url
                                                                                       : fallback;
        case OllamaHostPolicy::Verdict::Kind::invalid:
            return fallback;
        }
        return fallback;
    };
    const QUrl ollama = recheck(QStringLiteral("ollamaRemoteHostConfirmed"), settings.ollamaHost(),
                                Settings::defaultOllamaHost());
    if (ollama != settings.ollamaHost())
        settings.setOllamaHost(ollama);
    const QUrl local = recheck(QStringLiteral("localServerRemoteHostConfirmed"), settings.localServerHost(),
                               Settings::defaultLocalServerHost());
    if (local != settings.localServerHost())
        settings.setLocalServerHost(local);
}

} // namespace orvane
