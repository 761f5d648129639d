/*
 * Owns the assistant's session and replaces it when something it was built from changes.
 * configure() joins those inputs into a key: an equal key keeps the conversation, while a new one
 * saves and retires the old session, chooses provider and chat mode, and binds the history to a
 * new session. A generation counter lets an availability check begun for an earlier configuration
 * drop its result. Questions from outside wait in m_pendingQuestion until the history is ready,
 * then go to the session or into the draft. Much of this runs in detached coroutines, which hold a
 * QPointer to the model and test it again after waiting.
 */
#include "app/assistant/AssistantModel.h"

#include "ai/dispatch/AssistantWorkspaceContext.h"
#include "ai/dispatch/OrvaneAssistantAPI.h"
#include "ai/history/ChatHistoryStore.h"
#include "ai/models/OllamaHostPolicy.h"
#include "ai/providers/AssistantAvailability.h"
#include "ai/providers/AssistantProviderFactory.h"
#include "ai/providers/FoundationModelProvider.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStore.h"
#include "kit/speech/TranscriptInsertion.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QTimer>

namespace orvane {

namespace {

// Runs a coroutine on the next turn of the event loop, owned by nobody: it checks its own
// guards after every suspension.
void later(QObject* context, std::function<QCoro::Task<void>()> work) {
    // The timer drops the call if `context` is destroyed first. The closure goes away once the
    // timer has fired, so `work` may read its captures up to its first suspension but not after
    // it.
    QTimer::singleShot(0, context, [work = std::move(work)] {
        // Destroying a QCoro task does not cancel it; the coroutine runs on to its end.
        auto task = work();
        Q_UNUSED(task);
    });
}

} // namespace

AssistantModel::AssistantModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options)) {
    // Gives m_provider an object to hold until configure() chooses one from the settings.
    m_provider = std::make_shared<FoundationModelProvider>(std::make_shared<UnavailableOnDeviceModel>());
    auto store = m_options.historyStore ? m_options.historyStore : std::make_shared<ChatHistoryStore>();
    m_history = new AssistantHistoryModel(std::move(store), this);
    // Anything but a stored Bool (nothing, another type, no suite) means on.
    if (m_options.suite) {
        const QVariant stored = m_options.suite->object(enabledKey);
        if (stored.typeId() == QMetaType::Bool)
            m_enabled = stored.toBool();
    }
}

AssistantModel::~AssistantModel() {
    // Sessions are children; the history lets go of them first.
    if (m_history)
        m_history->saveNow();
}

// The cast relies on configure() having stored an AppServices here; a null pointer stays null.
AppServices* AssistantModel::services() const {
    return static_cast<AppServices*>(m_services.data());
}

DeviceRecordingModel* AssistantModel::recording() const {
    return static_cast<DeviceRecordingModel*>(m_recording.data());
}

// Takes effect at the next configure(), because the recorder's scanner key is part of the
// configuration key.
void AssistantModel::setRecording(DeviceRecordingModel* recording) {
    m_recording = recording;
}

// ---- observed state -------------------------------------------------------------------

void AssistantModel::setAvailability(std::optional<ModelAvailability> value) {
    // An equal value sends no signal, so configure() and the resets can call this without checking
    // first. The plain setters below work the same way, apart from setSession().
    if (m_availability == value)
        return;
    m_availability = std::move(value);
    Q_EMIT availabilityChanged();
}

void AssistantModel::setActiveModel(std::optional<QString> value) {
    if (m_activeModel == value)
        return;
    m_activeModel = std::move(value);
    Q_EMIT activeModelChanged();
}

void AssistantModel::setChatMode(AgentChatMode value) {
    if (m_chatMode == value)
        return;
    m_chatMode = std::move(value);
    Q_EMIT chatModeChanged();
}

void AssistantModel::setLastSelfTest(std::optional<QString> value) {
    if (m_lastSelfTest == value)
        return;
    m_lastSelfTest = std::move(value);
    Q_EMIT lastSelfTestChanged();
}

void AssistantModel::setDraft(QString value) {
    if (m_draft == value)
        return;
    m_draft = std::move(value);
    Q_EMIT draftChanged();
}

void AssistantModel::setEnabled(bool value) {
    // The signal is sent on a real change, but the value is stored and configure() runs on each
    // call. Repeating the same value leaves the key as it was, so it does not by itself end the
    // chat.
    if (m_enabled != value) {
        m_enabled = value;
        Q_EMIT enabledChanged();
    }
    if (m_options.suite)
        m_options.suite->set(enabledKey, value);
    if (m_services)
        configure(services());
}

void AssistantModel::setSession(AssistantSession* session) {
    // The previous session is not deleted here: retire() still has work to flush from it. Callers
    // therefore read m_session before they call this.
    m_session = session;
    Q_EMIT sessionChanged(); // always: a new session is a new conversation
}

void AssistantModel::setPendingQuestion(std::optional<QString> value) {
    if (m_pendingQuestion == value)
        return;
    m_pendingQuestion = std::move(value);
    Q_EMIT pendingQuestionChanged();
}

// ---- configuration ----------------------------------------------------------------------

std::optional<QString> AssistantModel::historyScope(const AppServices* services) {
    if (!services || !services->workspace())
        return std::nullopt;
    const std::optional<WorkspaceScope> scope = services->workspace()->workspaceScope();
    if (!scope)
        return std::nullopt;
    // Demo chats get a scope of their own: an environment id of "x" becomes "x:demo", so they do
    // not mix with real ones under the same account and workspace.
    QString environment = services->environment().id;
    if (services->isDemo())
        environment += QStringLiteral(":demo");
    return ChatHistoryStore::scopeKey(environment, scope->accountId, scope->workspaceId);
}

// Describes what the session is built from, as fields in a fixed order joined by "|". Missing
// services or settings add an empty, zero or false field rather than skipping it, so positions do
// not shift. A new input of the session has to be added here too, or changing it would leave the
// old session running.
QString AssistantModel::configurationKey(AppServices* services,
                                         const std::optional<AgentChatLink>& link) const {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList fields;
    fields << historyScope(services).value_or(QString());
    fields << (m_recording ? recording()->scannerKey() : QString());
    fields << flag(m_enabled);
    const Settings* settings = services ? services->settings() : nullptr;
    fields << (settings ? toWire(settings->aiProvider()) : QString());
    fields << (settings ? settings->ollamaHost().toString(QUrl::FullyEncoded) : QString());
    fields << (settings ? settings->ollamaModel() : QString());
    fields << (settings ? settings->localServerHost().toString(QUrl::FullyEncoded) : QString());
    fields << (settings ? settings->localServerModel() : QString());
    fields << flag(services && services->isDemo());
    // The back end object's address: two objects alive at once never share it.
    fields << QString::number(services ? quintptr(services->api().owner().get()) : 0);
    // Without an agent to chat as, chat is the person's own whatever the link's key says; a
    // change there (the local agent arriving after the first paint, another person's agent)
    // must not end a chat that is under way.
    fields << (link && link->agent ? link->key : QString());
    fields << QString::number(settings ? settings->localServerContextTokens().value_or(0) : 0);
    return fields.join(QLatin1Char('|'));
}

std::shared_ptr<LanguageModelProvider> AssistantModel::makeProvider(const Settings& settings) const {
    // A factory given in the options takes precedence over the standard one.
    if (m_options.makeProvider)
        return m_options.makeProvider(settings);
    return AssistantProviderFactory::makeProvider(settings);
}

AssistantSession* AssistantModel::makeNativeSession(AppServices* services,
                                                    std::shared_ptr<LanguageModelProvider> provider) {
    std::shared_ptr<OrvaneAssistantAPI> api = OrvaneAssistantAPI::of(services);
    if (m_recording) {
        // The settings' recorder: its scanner and the readers it records from.
        DeviceRecordingModel* recorder = recording();
        OrvaneAssistantAPI::DeviceRecording recording;
        recording.scanner = recorder->scanner();
        // Sources are registered as functions that ask the recorder when they are called, so they
        // return null once it is gone. A kind is offered if the recorder has a source for it at
        // this moment.
        QPointer<DeviceRecordingModel> model(recorder);
        if (recorder->calendarSource()) {
            recording.sources.insert(DeviceRecordingKind::calendar,
                                     [model] { return model ? model->calendarSource() : nullptr; });
        }
        if (recorder->mailSource()) {
            recording.sources.insert(DeviceRecordingKind::mail,
                                     [model] { return model ? model->mailSource() : nullptr; });
        }
        // Has to happen before the session is built, since the API object is moved into it below.
        api->setDeviceRecording(std::move(recording));
    }
    auto* session =
        new AssistantSession(std::move(provider), std::move(api),
                             m_options.sessionOptions.value_or(AssistantSession::nativeOptions()), this);
    session->workspace = OrvaneAssistantAPI::workspaceOf(services);
    return session;
}

// Waits for the save, flushes the old session and then deletes it. The returned work shares its
// state with the copy the coroutine settles. With neither a session nor a save nothing suspends,
// so the work is already settled on return.
ChatWork AssistantModel::retire(AssistantSession* old, std::optional<ChatWork> save) {
    ChatWork done;
    QPointer<AssistantSession> session(old);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame and so outlive this function.
    auto run = [](QPointer<AssistantSession> session, std::optional<ChatWork> save,
                  ChatWork done) -> QCoro::Task<void> {
        if (save)
            co_await *save;
        if (session) {
            co_await session->flushPendingWork();
            // Emptied and unbound: nothing of it is needed any more.
            if (session)
                session->deleteLater();
        }
        // Reached with or without a session. The next bind() waits for this work, so leaving it
        // unsettled would keep the new chat's history from loading.
        done.setValue();
    };
    auto task = run(session, std::move(save), done);
    Q_UNUSED(task);
    return done;
}

void AssistantModel::configure(AppServices* services) {
    // Stored before the key is compared, so a call that changes nothing else still updates the
    // pointer.
    m_services = services;
    const std::optional<AgentChatLink> link = agentChat ? agentChat() : std::nullopt;
    // Must run before the key is built, because scannerKey() is one of its fields.
    if (m_recording)
        recording()->refreshScanner();
    const QString key = configurationKey(services, link);
    // Nothing relevant changed, so the session and its conversation stay. The callback and the
    // delivery of a waiting question still run.
    if (key == m_configuredKey) {
        if (onConfigure)
            onConfigure();
        startDelivery();
        return;
    }
    m_configuredKey = key;
    // Makes a refreshAvailability() that is still waiting discard its answer.
    ++m_generation;

    // Retire the old chat: saved first, then its conversation emptied, before the history
    // loads for the new session.
    std::optional<ChatWork> save = m_history->saveNow();
    // Read before setSession() below replaces it.
    AssistantSession* old = m_session;
    const ChatWork retired = retire(old, std::move(save));

    if (!m_enabled || !services || !services->settings()) {
        setSession(nullptr);
        setAvailability(std::nullopt);
        setActiveModel(std::nullopt);
        if (onConfigure)
            onConfigure();
        startDelivery();
        return;
    }

    m_provider = makeProvider(*services->settings());
    Q_EMIT providerChanged();

    // m_chatMode still holds the previous configuration's mode here. The new one is set further
    // down, once it is known whether the agent has tools.
    AgentChatMode mode = AgentChatMode::resolve(link ? link->agent : std::nullopt, m_chatMode.isAgent());
    AssistantSession* session = nullptr;
    if (mode.isAgent()) {
        const ChatModelProfile profile = ChatModelProfile::resolve(*m_provider);
        std::optional<AssistantToolSource> tools =
            link && link->toolSource ? link->toolSource(profile) : std::nullopt;
        if (tools) {
            // The agent's tools come with their own groups, vocabulary and turn limit.
            session = new AssistantSession(
                m_provider, std::move(*tools),
                m_options.sessionOptions.value_or(AssistantSession::toolSourceOptions()), this);
        } else {
            // Without tools the session stays null, so the chat falls back to a native session and
            // the mode carries the notice.
            mode = AgentChatMode::native(noToolsNotice);
        }
    }
    if (!session)
        session = makeNativeSession(services, m_provider);

    // The mode is set before the session, so whoever reacts to sessionChanged already reads the
    // matching mode.
    setChatMode(mode);
    setSession(session);

    QPointer<AssistantModel> self(this);
    // Set before bind(), whose load calls it. A question that arrives while the chat is being
    // restored is delivered from here.
    m_history->onReady = [self] {
        if (self)
            self->startDelivery();
    };
    // Passing `retired` makes the load wait until the old chat has been saved and flushed.
    m_history->bind(session, historyScope(services), retired);
    // The old answer belonged to the previous provider. Until the check below returns, isReady()
    // is false.
    setAvailability(std::nullopt);
    later(this, [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->refreshAvailability();
    });
    if (onConfigure)
        onConfigure();
    startDelivery();
}

// May be called repeatedly: a delivery takes the question out before it sends it, so a later run
// finds nothing to do.
void AssistantModel::startDelivery() {
    QPointer<AssistantModel> self(this);
    later(this, [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->deliverPendingQuestion();
    });
}

QCoro::Task<void> AssistantModel::refreshAvailability() {
    QPointer<AssistantModel> self(this);
    if (!m_enabled)
        co_return;
    // If the generation is 4 here and configure() raises it to 5 during the wait, the result is
    // dropped.
    const qint64 stamp = m_generation;
    AssistantAvailability::invalidate();
    // A reference of its own keeps this provider alive if configure() replaces m_provider during
    // the wait.
    std::shared_ptr<LanguageModelProvider> provider = m_provider;
    const ModelAvailability result = co_await AssistantAvailability::check(provider);
    if (!self || !self->m_enabled || self->m_generation != stamp)
        co_return;
    self->setAvailability(result);
    if (!result.isAvailable()) {
        self->setActiveModel(std::nullopt);
        co_return;
    }
    const std::optional<QString> name = co_await provider->resolvedModelName();
    if (!self || !self->m_enabled || self->m_generation != stamp)
        co_return;
    self->setActiveModel(name);
    // The session is started after the provider has proved available and its model name is known.
    if (self->m_session)
        self->m_session->start();
}

// ---- questions from outside ----------------------------------------------------------------

QCoro::Task<void> AssistantModel::submitPendingQuestion(QString question) {
    QPointer<AssistantModel> self(this);
    // Brings the session up to date first, so the question goes to the current configuration.
    // Without services it just waits.
    if (m_services)
        configure(services());
    // Replaces a question that is still waiting.
    setPendingQuestion(std::move(question));
    co_await deliverPendingQuestion();
    Q_UNUSED(self);
}

QCoro::Task<void> AssistantModel::deliverPendingQuestion() {
    QPointer<AssistantModel> self(this);
    if (!m_pendingQuestion || !m_services)
        co_return; // kept for later
    // An unknown or negative answer is checked once more before the question is given up to the
    // draft. Another delivery may take the question during that wait, hence the second look.
    if (!m_availability || !m_availability->isAvailable()) {
        co_await refreshAvailability();
        if (!self || !self->m_pendingQuestion)
            co_return;
    }
    // The history restores the chat into the session first; its onReady brings us back.
    if (self->m_enabled && !self->m_history->ready())
        co_return;
    const QString question = *self->m_pendingQuestion;
    // Cleared before sending, so overlapping deliveries from configure() and onReady cannot send
    // it twice. A disabled assistant also gets here, without waiting for the history, and its
    // question ends up in the draft.
    self->setPendingQuestion(std::nullopt);
    if (self->isReady() && self->m_session) {
        self->m_session->send(question);
        co_return;
    }
    // Not answerable now: the question waits in the input, after anything already typed.
    self->setDraft(TranscriptInsertion::insert(self->m_draft, std::nullopt, question).value);
}

// ---- sign-out ----------------------------------------------------------------------------

QCoro::Task<void> AssistantModel::resetForSignOut() {
    setDraft(QString());
    setPendingQuestion(std::nullopt);
    AssistantSession* old = m_session;
    std::optional<ChatWork> save = m_history->saveNow();
    setSession(nullptr);
    // With the key cleared, the next configure() builds a new session even if the inputs are the
    // same as before.
    m_configuredKey.clear();
    setAvailability(std::nullopt);
    const ChatWork retired = retire(old, std::move(save));
    // The caller resumes once the old chat has been saved and its session flushed. No member is
    // used after this wait.
    co_await retired;
}

void AssistantModel::resetForAccountChange() {
    setDraft(QString());
    setPendingQuestion(std::nullopt);
    AssistantSession* old = m_session;
    std::optional<ChatWork> save = m_history->saveNow();
    setSession(nullptr);
    m_configuredKey.clear();
    setAvailability(std::nullopt);
    // The same steps as for sign-out, but without waiting: the retirement finishes on its own.
    retire(old, std::move(save));
}

bool AssistantModel::isReady() const {
    return m_enabled && m_availability && m_availability->isAvailable();
}

// ---- remote-server notice ---------------------------------------------------------------

std::optional<QString> AssistantModel::remoteServerHost() const {
    if (!m_services || !services()->settings())
        return std::nullopt;
    const Settings& settings = *services()->settings();
    if (settings.aiProvider() == AIProviderChoice::appleIntelligence)
        return std::nullopt;
    // The on-device choice has already returned above; of the rest, openAICompatible has its own
    // address and the others use the Ollama one.
    const QUrl address = settings.aiProvider() == AIProviderChoice::openAICompatible
                             ? settings.localServerHost()
                             : settings.ollamaHost();
    if (OllamaHostPolicy::hostVerdict(address).kind == OllamaHostPolicy::Verdict::Kind::loopback)
        return std::nullopt;
    const QString host = address.host(QUrl::FullyDecoded);
    // An address without a host part is used whole, so the notice has something to name and its
    // acknowledgement something to store.
    return host.isEmpty() ? address.toString(QUrl::FullyEncoded) : host;
}

std::optional<QString> AssistantModel::remoteServerNotice() const {
    if (!m_chatMode.isAgent())
        return std::nullopt;
    const std::optional<QString> host = remoteServerHost();
    if (!host || noticeHosts().contains(*host))
        return std::nullopt;
    return QStringLiteral(
               "Chat acts as the local agent, so what it reads from Orvane (clients, deals, notes, "
               "memory and inquiries) and what you type are sent to ") +
           *host +
           QStringLiteral(", the model server you chose in Settings › AI. Nothing is changed in Orvane until "
                          "you press Apply.");
}

void AssistantModel::acknowledgeRemoteNotice() {
    const std::optional<QString> host = remoteServerHost();
    if (!host)
        return;
    // Remembered by host name, so another port on the same host does not bring the notice back,
    // while a different host does.
    QSet<QString> hosts = noticeHosts();
    hosts.insert(*host);
    saveNoticeHosts(hosts);
    // The stored hosts send no signal of their own; this one tells observers to ask for
    // remoteServerNotice() again.
    ++m_noticeRevision;
    Q_EMIT noticeRevisionChanged();
}

QSet<QString> AssistantModel::noticeHosts() const {
    // Without a suite no acknowledgement is remembered, so the notice keeps showing.
    if (!m_options.suite)
        return {};
    const QStringList stored = m_options.suite->object(noticeHostsKey).toStringList();
    return QSet<QString>(stored.begin(), stored.end());
}

void AssistantModel::saveNoticeHosts(const QSet<QString>& hosts) {
    if (!m_options.suite)
        return;
    QStringList sorted(hosts.begin(), hosts.end());
    // A QSet has no fixed order; sorting stores the same hosts as the same list each time.
    std::sort(sorted.begin(), sorted.end());
    m_options.suite->set(noticeHostsKey, sorted);
}

} // namespace orvane
