/*
 * Drives an AgentResponderStore through its public calls and through events passed to apply(),
 * against an agent folder, in-memory credentials, a scripted inbox transport and a clock that
 * starts at testNow(). Whatever a test wants restored (credentials, watched forms, journal,
 * playbook) has to be in place before build(), which creates the store and waits for its
 * restore(). The tests then read back status, attention, last error and the shared environment,
 * and compare the files in the folder. Tests that simulate a restart reset the store and call
 * build() again on the same folder.
 */
#include "agent/chat/MCPHandleTable.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/playbook/PlaybookValidation.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentConfigurationStore.h"
#include "agent/store/AgentJournalStore.h"
#include "tests/agent/reply/FakeReplyModel.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/responder/ResponderTestSupport.h"
#include "tests/agent/store/StoreTestFiles.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <sys/resource.h>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// Compared as a whole list with the scopes the store publishes, so the order counts as well as the
// members.
const QList<QString> allScopes{u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s, u"notes:read"_s};

// A sign-in that is valid at testNow(): registered a day before, issued at that moment and good
// for 30 days. It names workspace "ws-1", which must match the default handshake and watchForms()
// unless a test wants a workspace change.
MCPAgentCredentials storedCredentials(const QString& environmentId, QList<QString> scopes = allScopes) {
    MCPAgentCredentials c;
    c.environmentId = environmentId;
    c.registration = MCPClientRegistration{
        u"client-1"_s, u"Orvane for Linux (local agent)"_s, {}, {}, testNow().addDays(-1)};
    MCPOAuthTokens tokens;
    tokens.accessToken = u"access"_s;
    tokens.scopes = std::move(scopes);
    tokens.issuedAt = testNow();
    tokens.expiresAt = testNow().addDays(30);
    c.tokens = tokens;
    c.connectedAt = testNow();
    c.workspace = AgentWorkspace{u"ws-1"_s, u"Old Floors"_s};
    return c;
}

// What the service says of itself when the agent connects. The callers vary just the workspace;
// the version "1.2.3" is what the tests look for in the handshake and in the identity.
AgentHandshake handshakeFor(std::optional<QString> workspaceId, std::optional<QString> workspaceName) {
    AgentHandshake h;
    h.protocolVersion = u"2025-06-18"_s;
    h.serverVersion = u"1.2.3"_s;
    h.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s, u"send_inquiry_message"_s,
               u"reply_discovery_request"_s};
    h.supportsEvents = true;
    h.workspaceId = std::move(workspaceId);
    h.workspaceName = std::move(workspaceName);
    return h;
}

// A browser that never opens: connecting is driven against the real peer elsewhere.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// The store is given a raw pointer to the network manager, so that member has to outlive it. The
// store is declared last and is therefore destroyed first, and TearDown() resets it earlier still.
struct StoreTest : ::testing::Test {
    AgentFolder folder;
    ServerEnvironment environment{u"local-test"_s, QUrl(u"http://127.0.0.1:9"_s)};
    std::shared_ptr<InMemoryAgentCredentialStorage> storage =
        std::make_shared<InMemoryAgentCredentialStorage>();
    std::shared_ptr<FakeInboxTransport> transport = std::make_shared<FakeInboxTransport>();
    std::shared_ptr<InstantClock> clock = InstantClock::make(testNow());
    QNetworkAccessManager network;
    std::unique_ptr<AgentResponderStore> store;

    void SetUp() override {
        // Names the same workspace as the stored credentials, so a started agent gets to listening
        // instead of stopping over a changed workspace.
        transport->onHandshake = [] { return handshakeFor(u"ws-1"_s, u"Old Floors"_s); };
        transport->onSubscribe = [this](const MCPSubscribeRequest&) {
            MCPSubscription s;
            s.id = u"sub-"_s + QString::number(transport->subscribes.size());
            // Read from the clock when the request comes in, so the hour counts from the clock's
            // current time and not from SetUp().
            s.refreshBefore = clock->current.addSecs(3600);
            return s;
        };
        transport->onList = [](const ListInquiryConversationsArguments&) { return InboxConversationPage{}; };
        transport->pollDelayMs = 20;
        // A poll brings no events, just a new refresh time, so a listening agent has nothing to
        // answer and stays in that state until the test moves it.
        transport->onPoll = [this](const MCPPollRequest&) {
            MCPPollResult r;
            r.refreshBefore = clock->current.addSecs(3600);
            return r;
        };
    }
    void TearDown() override {
        // The store is still null if a test ended before build(). Otherwise the responder is
        // stopped before its store goes, and the short wait afterwards lets queued work finish
        // while the transport, clock and network manager still exist.
        if (store)
            store->responder()->stop();
        store.reset();
        QTest::qWait(30);
    }

    // Call it before build(): it replaces the storage object, and a store that is already built
    // would go on using the one it was given.
    void connected() {
        storage = std::make_shared<InMemoryAgentCredentialStorage>(
            QMap<QString, MCPAgentCredentials>{{environment.id, storedCredentials(environment.id)}});
    }
    // Writes the configuration a past run would have left, with the workspace adopted before its
    // forms are listed. The local stores end with this method, so they are gone before build()
    // opens the same folder.
    void watchForms(QList<MonitoredProfile> forms) {
        AgentJournalStore journal(folder.path);
        AgentConfigurationStore configuration(folder.path, [] { return false; });
        configuration.adoptWorkspace(u"ws-1"_s, u"Old Floors"_s);
        configuration.setMonitoredProfiles(std::move(forms));
    }
    // Returns once restore() has finished, so restored values can be checked straight away. With a
    // stored connection, the identity refresh that restoring starts may still be running at that
    // point.
    void build(std::shared_ptr<LanguageModelProvider> provider = nullptr) {
        store = std::make_unique<AgentResponderStore>(environment, ClientInfo::current(), std::move(provider),
                                                      storage, folder.path, std::make_shared<NoBrowser>(),
                                                      InstantClock::agentClock(clock), &network,
                                                      AgentResponderStore::Overrides{transport, nullptr});
        await(store->restore());
    }
    // Runs the event loop for up to three seconds until the kind matches. It doesn't look at
    // details such as the pause reason, so tests that care compare the full status afterwards.
    bool statusBecomes(AgentStatus::Kind kind) {
        return QTest::qWaitFor([&] { return store->status().kind() == kind; }, 3000);
    }
    // Everything that differs follows from n: entry(3) is "e-3" for "conv-3", three seconds after
    // testNow(). A higher n is thus a newer entry.
    AgentActivityEntry entry(int n) {
        AgentActivityEntry e;
        e.id = u"e-"_s + QString::number(n);
        e.at = testNow().addSecs(n);
        e.kind = AgentActivityEntry::Kind::replied;
        e.conversationId = u"conv-"_s + QString::number(n);
        e.summary = u"Replied."_s;
        return e;
    }
};

TEST_F(StoreTest, ANewStoreWithoutCredentialsStaysDisconnected) {
    build();
    EXPECT_EQ(store->status(), AgentStatus::disconnected());
    EXPECT_FALSE(store->isConnected());

    // Starting without a sign-in doesn't throw; the refusal shows up as the last error and the
    // status stays as it was.
    await(store->start());
    EXPECT_EQ(store->lastError(), u"Connect this computer to Orvane first."_s);
    EXPECT_EQ(store->status(), AgentStatus::disconnected());

    // Without an identity, states move nothing but the error and the attention.
    store->apply(AgentResponderEvent::stateChanged(AgentResponderState::listening()));
    EXPECT_EQ(store->status(), AgentStatus::disconnected());
    EXPECT_EQ(store->lastError(), std::nullopt);
    store->apply(AgentResponderEvent::stateChanged(
        AgentResponderState::needsAttention(AgentAttention::inboxDisabled())));
    EXPECT_EQ(store->status(), AgentStatus::disconnected());
    EXPECT_EQ(store->attention(), AgentAttention::inboxDisabled());
}

TEST_F(StoreTest, AFailedSignInEndsWhereTheIdentityLeavesIt) {
    // Nothing answers at the server's address, so the sign-in fails before any browser opens.
    build();
    EXPECT_FALSE(await(store->connect()));
    EXPECT_EQ(store->status(), AgentStatus::disconnected());
    ASSERT_TRUE(store->lastError().has_value());
    EXPECT_FALSE(store->lastError()->isEmpty());

    store.reset();
    // The same failure with a stored sign-in. The identity survives the failed attempt, so the
    // status goes back to idle instead of disconnected. The old store is gone by now, and the
    // credentials must be in place before the next one is built.
    connected();
    build();
    EXPECT_FALSE(await(store->connect()));
    EXPECT_EQ(store->status(), AgentStatus::idle());
    EXPECT_TRUE(store->isConnected());
    EXPECT_TRUE(store->lastError().has_value());
}

TEST_F(StoreTest, ActivityKeepsTheNewestFiftyNewestFirst) {
    {
        // The inner scope ends this journal before the store opens the same folder, so the entries
        // have to come back from disk.
        AgentJournalStore journal(folder.path);
        for (int n = 1; n <= 80; ++n)
            journal.appendActivity(entry(n));
    }
    build();
    ASSERT_EQ(store->activity().size(), 50);
    EXPECT_EQ(store->activity().first().id, u"e-80"_s);
    // Of entries 1 to 80 the newest 50 are kept, and 80 - 50 + 1 = 31 is the oldest of them.
    EXPECT_EQ(store->activity().last().id, u"e-31"_s);

    store->apply(AgentResponderEvent::activityAdded(entry(81)));
    ASSERT_EQ(store->activity().size(), 50);
    EXPECT_EQ(store->activity().first().id, u"e-81"_s);
    // Entry 81 pushes out 31, so the list now runs from 81 down to 32.
    EXPECT_EQ(store->activity().last().id, u"e-32"_s);
}

TEST_F(StoreTest, AJournalSetAsideAtLoadingIsShownOnce) {
    // Text that doesn't parse as JSON makes loading set the file aside and raise a notice that
    // carries the file's name.
    folder.write(u"journal.json"_s, "{not json");
    build();
    ASSERT_TRUE(store->attention().has_value());
    EXPECT_EQ(store->attention()->kind(), AgentAttention::Kind::fileSetAside);
    EXPECT_EQ(store->attention()->text(), u"journal.json"_s);
    store->dismissAttention();
    EXPECT_EQ(store->attention(), std::nullopt);
}

TEST_F(StoreTest, ObserversHearOnlyOfRealChanges) {
    build();
    QSignalSpy spy(store.get(), &AgentResponderStore::changed);
    store->apply(AgentResponderEvent::notice(AgentAttention::inboxDisabled()));
    // The same notice again changes nothing, so the count stays at 1. In the same way, of the two
    // dismissals below just the first finds something to clear and brings it to 2.
    store->apply(AgentResponderEvent::notice(AgentAttention::inboxDisabled()));
    EXPECT_EQ(spy.count(), 1);
    store->dismissAttention();
    store->dismissAttention();
    EXPECT_EQ(spy.count(), 2);
    // Neither event leaves the store different from before, so neither may emit the signal.
    store->apply(AgentResponderEvent::sweepOnlyChanged(false));
    store->apply(AgentResponderEvent::subscribed(u"form-1"_s, std::nullopt));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(StoreTest, StoredConnectionRunsPausesAndDisconnects) {
    connected();
    watchForms({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
    build();
    ASSERT_TRUE(store->isConnected());
    // Restoring a connection doesn't set the agent running; it waits in idle for start().
    EXPECT_EQ(store->status(), AgentStatus::idle());
    EXPECT_EQ(store->identity()->workspaceName, u"Old Floors"_s);
    // The scopes come from the stored tokens and must reach the shared environment before the
    // agent runs.
    EXPECT_EQ(store->shared()->agentic().grantedScopes, allScopes);
    ASSERT_EQ(store->monitoredForms().size(), 1);

    await(store->start());
    ASSERT_TRUE(statusBecomes(AgentStatus::Kind::listening));
    EXPECT_EQ(store->handshake()->serverVersion, u"1.2.3"_s);
    // The handshake updates the identity too: the stored credentials carried no server version.
    EXPECT_EQ(store->identity()->serverVersion, u"1.2.3"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->lastPollAt().has_value(); }, 3000));

    store->pause();
    ASSERT_TRUE(statusBecomes(AgentStatus::Kind::paused));
    EXPECT_EQ(store->status(), AgentStatus::paused(AgentPauseReason::user));

    // These two pauses differ just in the reason they leave behind, so they share one loop. Each
    // round restarts first, because the pause before it ended the listening.
    const std::pair<void (AgentResponderStore::*)(), AgentPauseReason> pauses[] = {
        {&AgentResponderStore::pauseOffline, AgentPauseReason::offline},
        {&AgentResponderStore::pauseForSignOut, AgentPauseReason::signedOut},
    };
    for (const auto& [pause, reason] : pauses) {
        store->restart();
        ASSERT_TRUE(statusBecomes(AgentStatus::Kind::listening));
        (store.get()->*pause)();
        // Waits for the whole status, since the kind alone would accept a pause with the wrong
        // reason.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->status() == AgentStatus::paused(reason); }, 3000));
    }

    store->restart();
    ASSERT_TRUE(statusBecomes(AgentStatus::Kind::listening));
    // Unlike the other pauses this one is a task that the caller can wait for.
    await(store->pauseForSleep());
    ASSERT_TRUE(statusBecomes(AgentStatus::Kind::paused));
    EXPECT_EQ(store->status(), AgentStatus::paused(AgentPauseReason::systemSleep));

    // With the first argument false the agent stops but the sign-in stays, so the status is idle
    // and not paused or disconnected.
    await(store->disconnect(false, false));
    EXPECT_EQ(store->status(), AgentStatus::idle());
    EXPECT_TRUE(store->isConnected());

    await(store->disconnect(true, false));
    EXPECT_EQ(store->status(), AgentStatus::disconnected());
    EXPECT_FALSE(store->isConnected());
    // With it true the tokens are removed, but the stored item itself remains and keeps the client
    // registration.
    ASSERT_TRUE(storage->item(environment.id).has_value());
    EXPECT_FALSE(storage->item(environment.id)->tokens.has_value());
    EXPECT_TRUE(storage->item(environment.id)->registration.has_value());
    // The shared environment has to drop the scopes as well, or its readers would still see the
    // grants of a connection that has ended.
    EXPECT_EQ(store->shared()->agentic().grantedScopes, QList<QString>());
}

TEST_F(StoreTest, RestartClearsOnlyANeedsAttentionNotice) {
    connected();
    build();
    // This notice arrives on its own and the state that follows is a pause, so restart() has no
    // needs-attention state to leave and must keep the notice.
    store->apply(AgentResponderEvent::notice(AgentAttention::inboxDisabled()));
    store->apply(AgentResponderEvent::stateChanged(AgentResponderState::paused(AgentPauseReason::user)));
    store->restart();
    EXPECT_EQ(store->attention(), AgentAttention::inboxDisabled());
    // Stops the run that restart() began, so that it can't report states of its own between the
    // ones applied below.
    store->responder()->stop();

    const AgentAttention attention = AgentAttention::repeatedFailures(u"Timed out."_s);
    // Here the attention comes with the state itself, so leaving that state by restart() takes the
    // notice away too.
    store->apply(AgentResponderEvent::stateChanged(AgentResponderState::needsAttention(attention)));
    EXPECT_EQ(store->status(), AgentStatus::needsAttention(attention));
    store->restart();
    EXPECT_EQ(store->attention(), std::nullopt);
}

// Every file write fails while it lives (as a full disk would), whoever runs the test.
struct WritesFail {
    rlimit previous{};
    WritesFail() {
        // Going over the limit raises this signal, which by default ends the process. Once it is
        // ignored, the write returns an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit tiny = previous;
        // Just the soft limit is lowered to 8 bytes. The hard limit stays, so the destructor can
        // raise the soft one again without special rights.
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~WritesFail() { setrlimit(RLIMIT_FSIZE, &previous); }
};

// Brings the store to the state connect leaves after the workspace changed under watched forms.
struct WorkspaceTest : StoreTest {
    const AgentAttention changedWorkspace =
        AgentAttention::workspaceChanged(u"Old Floors"_s, u"New Floors"_s);

    void SetUp() override {
        StoreTest::SetUp();
        // Has to follow the base SetUp(), which installs the handshake for "ws-1" and would
        // otherwise replace this one.
        transport->onHandshake = [] { return handshakeFor(u"ws-2"_s, u"New Floors"_s); };
        connected();
        watchForms({MonitoredProfile{u"form-1"_s, u"Floors"_s, testNow()}});
        {
            // Gives the old workspace a record and an activity entry, so that a reset has
            // something to clear and a failed reset something to keep.
            AgentJournalStore journal(folder.path);
            ConversationRecord record;
            record.conversationId = u"conv-old"_s;
            record.updatedAt = testNow();
            journal.upsertRecord(record);
            journal.appendActivity(entry(1));
        }
        build();
        // The responder isn't started here; both steps are played by hand. The handshake tells the
        // store of "ws-2" while the configuration still says "ws-1", and the attention then puts
        // the agent on hold.
        store->apply(AgentResponderEvent::handshakeStored(handshakeFor(u"ws-2"_s, u"New Floors"_s)));
        store->responder()->raiseAttention(changedWorkspace);
        ASSERT_TRUE(statusBecomes(AgentStatus::Kind::needsAttention));
        ASSERT_EQ(store->attention(), changedWorkspace);
    }
};

TEST_F(WorkspaceTest, AcceptingMovesTheAgentToTheNewWorkspace) {
    // A handle the agent chat minted names a record of the old workspace.
    const QString handle =
        store->chatHandles()->handle(u"11111111-1111-4111-8111-111111111111"_s, u"issue"_s);
    await(store->acceptWorkspace());
    // Forms, records and activity belong to "ws-1", so accepting has to clear them all as the
    // configuration moves on to "ws-2".
    EXPECT_EQ(store->configuration()->current().workspaceId, u"ws-2"_s);
    EXPECT_TRUE(store->configuration()->current().monitoredProfiles.isEmpty());
    EXPECT_FALSE(store->journal()->holdsRecords());
    EXPECT_TRUE(store->monitoredForms().isEmpty());
    EXPECT_TRUE(store->activity().isEmpty());
    EXPECT_EQ(store->attention(), std::nullopt);
    EXPECT_EQ(store->identity()->workspaceId, u"ws-2"_s);
    // A handle that still resolved would let the chat name a record of the workspace that was
    // left.
    EXPECT_EQ(store->chatHandles()->idForHandle(handle), std::nullopt);
    EXPECT_EQ(store->identity()->connectionId, std::nullopt);
    ASSERT_TRUE(statusBecomes(AgentStatus::Kind::idle));

    // Not waiting on a changed workspace: nothing happens.
    store->configuration()->setMonitoredProfiles({MonitoredProfile{u"form-2"_s, u"New"_s, testNow()}});
    await(store->acceptWorkspace());
    // A second reset would have emptied the list again, so the surviving "form-2" shows that the
    // call did nothing.
    EXPECT_EQ(store->configuration()->current().monitoredProfiles.size(), 1);
}

TEST_F(WorkspaceTest, AFailedResetKeepsTheNoticeAndTheOldFiles) {
    // What must hold after a failed accept, whichever file caused it: the notice still stands, the
    // error names the file, and the configuration in memory still has "ws-1" and its one form.
    // Without the notice the person could not accept again.
    const auto stillWaiting = [&](const char* file) {
        EXPECT_EQ(store->status(), AgentStatus::needsAttention(changedWorkspace));
        EXPECT_EQ(store->attention(), changedWorkspace);
        ASSERT_TRUE(store->lastError().has_value());
        EXPECT_TRUE(store->lastError()->contains(QString::fromLatin1(file)))
            << store->lastError()->toStdString();
        EXPECT_EQ(store->configuration()->current().workspaceId, u"ws-1"_s);
        EXPECT_EQ(store->configuration()->current().monitoredProfiles.size(), 1);
        EXPECT_EQ(store->monitoredForms().size(), 1);
    };
    {
        SCOPED_TRACE("the journal cannot be written");
        const QByteArray journal = folder.read(u"journal.json"_s);
        {
            // The limit is lifted at the end of this block, before the checks run and the journal
            // is read back.
            WritesFail full;
            await(store->acceptWorkspace());
        }
        stillWaiting("journal.json");
        EXPECT_TRUE(store->journal()->holdsRecords());
        EXPECT_EQ(store->activity().size(), 1);
        EXPECT_EQ(folder.read(u"journal.json"_s), journal);
        // Nothing written later carries the reset either.
        store->journal()->persist();
        // Writes out what the journal holds in memory. Equal bytes afterwards show that the reset
        // was undone there too and not just kept off the disk.
        store->journal()->flush();
        EXPECT_EQ(folder.read(u"journal.json"_s), journal);
    }
    {
        SCOPED_TRACE("the configuration cannot be written");
        const QString path = folder.file(u"configuration.json"_s);
        QFile::remove(path);
        // A directory at the file's path makes the configuration write fail while journal.json can
        // still be written, so the failure comes from the other of the two files. It is removed
        // again so that the last accept can succeed.
        QDir().mkpath(path);
        await(store->acceptWorkspace());
        QDir(path).removeRecursively();
        stillWaiting("configuration.json");
    }
    // Once the files can be written, accepting goes through.
    await(store->acceptWorkspace());
    EXPECT_EQ(store->attention(), std::nullopt);
    EXPECT_EQ(store->configuration()->current().workspaceId, u"ws-2"_s);
    EXPECT_FALSE(store->journal()->holdsRecords());
}

TEST_F(StoreTest, WatchedFormsFollowTheStoredList) {
    connected();
    QList<MonitoredProfile> forms;
    // Exactly as many forms as one computer may watch, so the next new one is refused.
    for (int i = 0; i < 25; ++i)
        forms.append(MonitoredProfile{u"f"_s + QString::number(i), u"Form"_s, testNow()});
    watchForms(forms);
    build();
    ASSERT_EQ(store->monitoredForms().size(), 25);

    const auto refused = awaitError<AgentResponderError>(store->watchForm(u"f-new"_s, u"New"_s));
    EXPECT_EQ(refused.message(),
              u"This computer can answer up to 25 lead forms. Stop watching one before adding another."_s);
    EXPECT_EQ(store->monitoredForms(), forms);

    // "f3" is already watched, so the limit doesn't stand in its way. Its entry is replaced and
    // moves from the fourth place to the last under the new name, and the count stays at 25.
    const std::optional<QString> connectionId = await(store->watchForm(u"f3"_s, u"Again"_s));
    ASSERT_EQ(store->monitoredForms().size(), 25);
    EXPECT_EQ(store->monitoredForms().last().profileId, u"f3"_s);
    EXPECT_EQ(store->monitoredForms().last().name, u"Again"_s);
    EXPECT_EQ(store->identity()->connectionId, connectionId);

    await(store->unwatchForm(u"f3"_s));
    // Unwatching a form that isn't in the list does nothing: 25 less "f3" leaves 24.
    await(store->unwatchForm(u"not-watched"_s));
    EXPECT_EQ(store->monitoredForms().size(), 24);

    // With 24 forms there is room for one more, so the error comes from the refused subscription
    // and not from the limit. The form must not stay in the list after it.
    transport->onSubscribe = [](const MCPSubscribeRequest&) -> MCPSubscription {
        throw MCPClientError::forbidden(u"refused"_s);
    };
    EXPECT_ANY_THROW(await(store->watchForm(u"f-bad"_s, u"Bad"_s)));
    EXPECT_EQ(store->monitoredForms().size(), 24);
}

TEST_F(StoreTest, SavingAPlaybookValidatesThenWritesThenActivates) {
    build();
    const ResponderPlaybook initial = store->playbook();

    ResponderPlaybook invalid = ResponderPlaybook::sampleFlooringContractor();
    invalid.guardrails.maxConsecutiveFailures = 0;
    // Filled from validated() itself, so the test compares with the real error and needn't repeat
    // its wording. A field that is still empty afterwards means validation let the playbook
    // through.
    PlaybookValidationError expected(u""_s, u""_s);
    try {
        invalid.validated();
    } catch (const PlaybookValidationError& e) {
        expected = e;
    }
    ASSERT_FALSE(expected.field().isEmpty());
    try {
        store->savePlaybook(invalid);
        FAIL();
    } catch (const PlaybookValidationError& e) {
        EXPECT_EQ(e, expected);
    }
    EXPECT_EQ(store->playbook(), initial);
    // Validation comes before writing, so a rejected playbook leaves no file behind.
    EXPECT_FALSE(folder.exists(u"playbook.json"_s));

    ResponderPlaybook sample = ResponderPlaybook::sampleFlooringContractor();
    // Validation trims the spaces around the text, so what is saved and activated is the validated
    // form and not the one passed in.
    sample.instructions = u"  Be brief.  "_s;
    store->savePlaybook(sample);
    EXPECT_EQ(store->playbook(), sample.validated());
    EXPECT_EQ(store->playbook().instructions, u"Be brief."_s);
    EXPECT_EQ(store->shared()->playbook(), sample.validated());
    const QByteArray saved = folder.read(u"playbook.json"_s);
    ASSERT_FALSE(saved.isEmpty());

    ResponderPlaybook next = sample;
    next.instructions = u"Be thorough."_s;
    try {
        // Lives inside the try block, so unwinding restores the limit before the handler runs its
        // checks.
        WritesFail full;
        store->savePlaybook(next);
        FAIL();
    } catch (const PlaybookValidationError& e) {
        // A failed write arrives as the same exception type as an invalid value, told apart by the
        // field "file", so a caller needs one handler for both.
        EXPECT_EQ(e.field(), u"file"_s);
        EXPECT_TRUE(e.message().startsWith(u"The playbook could not be saved: "_s))
            << e.message().toStdString();
    }
    // Writing comes before activating: after the failure the store, the shared environment and the
    // file all still have the earlier playbook.
    EXPECT_EQ(store->playbook(), sample.validated());
    EXPECT_EQ(store->shared()->playbook(), sample.validated());
    EXPECT_EQ(folder.read(u"playbook.json"_s), saved);

    // A new store for the folder starts with the saved playbook.
    store.reset();
    build();
    EXPECT_EQ(store->playbook(), sample.validated());
}

TEST_F(StoreTest, ADamagedPlaybookIsSetAsideAndHoldsTheAgentUntilAPlaybookIsSaved) {
    ResponderPlaybook sample = ResponderPlaybook::sampleFlooringContractor().validated();
    const QByteArray good = QJsonDocument(encodeValue(sample).toObject()).toJson();
    const QByteArray bom("\xEF\xBB\xBF");
    QByteArray misspelt = good;
    misspelt.replace("\"luxury_vinyl_plank\"", "\"luxury_vinyl_plnak\"");
    // Makes sure the replacement found the material; otherwise the misspelt cases would be testing
    // a good file.
    ASSERT_NE(misspelt, good);
    // Edits the JSON instead of the playbook, so that out-of-range numbers get into the file
    // without passing validation.
    const auto withAutonomy = [&](const char* key, const QJsonValue& value) {
        QJsonObject o = encodeValue(sample).toObject();
        QJsonObject autonomy = o.value("autonomy"_L1).toObject();
        autonomy.insert(QLatin1StringView(key), value);
        o.insert("autonomy"_L1, autonomy);
        return QJsonDocument(o).toJson();
    };
    // The playbooks expected once the out-of-range numbers are corrected: 1000 follow-ups become
    // 2, 3e15 hours become 168, and -4 writes per hour become 1 with follow-ups, quote drafts and
    // memory switched off.
    ResponderPlaybook twoFollowUps = sample;
    twoFollowUps.autonomy.maxFollowUpsPerConversation = 2;
    ResponderPlaybook weekOfHours = sample;
    weekOfHours.autonomy.followUpWithinHours = 168;
    ResponderPlaybook noWrites = sample;
    noWrites.autonomy.maxWritesPerHour = 1;
    noWrites.autonomy.followUps = noWrites.autonomy.quoteDrafts = noWrites.autonomy.memory = false;

    // The three outcomes of loading. A good file is used as it is. One that can't be read as a
    // playbook is set aside and the agent is held with its switches off. One that reads but has
    // numbers out of range is corrected and used, with the original set aside.
    enum class Expect { used, held, defaulted };
    struct Case {
        const char* name;
        QByteArray bytes;
        Expect expect;
        ResponderPlaybook playbook; // used, defaulted
    };
    const QList<Case> cases{
        {"plain", good, Expect::used, sample},
        {"byte-order mark", bom + good, Expect::used, sample},
        {"byte-order mark before what does not read", bom + "{\"tone\": friendly}", Expect::held, {}},
        {"misspelt material", misspelt, Expect::held, {}},
        {"misspelt material after a byte-order mark", bom + misspelt, Expect::held, {}},
        {"not an object", "[]", Expect::held, {}},
        {"empty file", "", Expect::held, {}},
        {"follow-ups beyond the editor's limit", withAutonomy("maxFollowUpsPerConversation", 1000),
         Expect::defaulted, twoFollowUps},
        {"follow-up hours that overflow a due time", withAutonomy("followUpWithinHours", 3e15),
         Expect::defaulted, weekOfHours},
        {"writes per hour below one", withAutonomy("maxWritesPerHour", -4), Expect::defaulted, noWrites},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store of the previous case goes before its folder does, so each case starts from a
        // folder holding just its own playbook file.
        store.reset();
        QDir(folder.path).removeRecursively();
        folder.write(u"playbook.json"_s, c.bytes);
        build();
        const QStringList aside = folder.setAside(u"playbook.json"_s);
        switch (c.expect) {
        case Expect::used:
            EXPECT_EQ(store->playbook(), c.playbook);
            EXPECT_EQ(store->attention(), std::nullopt);
            EXPECT_TRUE(aside.isEmpty());
            break;
        case Expect::held: {
            const ResponderPlaybook& held = store->shared()->playbook();
            EXPECT_TRUE(held.heldForPerson);
            EXPECT_FALSE(held.autonomy.captureLeads || held.autonomy.followUps || held.autonomy.quoteDrafts ||
                         held.autonomy.memory);
            EXPECT_EQ(store->playbook(), held);
            ASSERT_EQ(aside.size(), 1);
            // The file set aside must match the original byte for byte, byte-order mark included,
            // so that the person can still recover what they wrote.
            EXPECT_EQ(folder.read(aside.first()), c.bytes);
            EXPECT_FALSE(folder.exists(u"playbook.json"_s));
            ASSERT_TRUE(store->attention().has_value());
            // The third argument marks a notice that holds the agent; the corrected case further
            // down leaves it out.
            EXPECT_EQ(*store->attention(),
                      AgentAttention::fileSetAside(u"playbook.json"_s, aside.first(), true));
            EXPECT_TRUE(store->attention()->message().contains(u"Until you save the playbook again"_s));

            // Saving what the editor shows is the person's word again, and its switches stay off.
            store->savePlaybook(store->playbook());
            EXPECT_FALSE(store->shared()->playbook().heldForPerson);
            EXPECT_FALSE(store->shared()->playbook().autonomy.captureLeads);
            break;
        }
        case Expect::defaulted:
            EXPECT_EQ(store->playbook(), c.playbook);
            EXPECT_FALSE(store->playbook().heldForPerson);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(folder.read(aside.first()), c.bytes);
            ASSERT_TRUE(store->attention().has_value());
            EXPECT_EQ(*store->attention(), AgentAttention::fileSetAside(u"playbook.json"_s, aside.first()));
            // The tidied playbook is written back and reads without a notice next time.
            store.reset();
            build();
            EXPECT_EQ(store->playbook(), c.playbook);
            EXPECT_EQ(store->attention(), std::nullopt);
            break;
        }
    }
}

TEST_F(StoreTest, ProviderNamesAndTheSharedProvider) {
    auto model = std::make_shared<FakeReplyModel>();
    build(model);
    EXPECT_EQ(store->providerName(), u"Test model"_s);
    EXPECT_EQ(store->shared()->provider(), model);
    // Taking the provider away must reach the shared environment as well as the displayed name.
    store->setProvider(nullptr);
    EXPECT_EQ(store->providerName(), std::nullopt);
    EXPECT_EQ(store->shared()->provider(), nullptr);
    EXPECT_EQ(AgentResponderStore::providerDisplayName(nullptr), std::nullopt);
}

TEST_F(StoreTest, StoredReplyFindsTheAttemptsBody) {
    {
        AgentJournalStore journal(folder.path);
        ConversationRecord record;
        record.conversationId = u"conv-1"_s;
        record.updatedAt = testNow();
        ReplyAttempt attempt;
        attempt.id = u"att-1"_s;
        attempt.storedBody.message = u"We can come Tuesday."_s;
        attempt.startedAt = testNow();
        record.attempts.append(attempt);
        journal.upsertRecord(record);
    }
    build();
    // The lookup takes just the attempt's id, without the conversation it belongs to. An unknown
    // id gives no value instead of an error.
    EXPECT_EQ(await(store->storedReply(u"att-1"_s)), u"We can come Tuesday."_s);
    EXPECT_EQ(await(store->storedReply(u"att-2"_s)), std::nullopt);
}

TEST_F(StoreTest, OwnerReachesTheAgenticEnvironment) {
    connected();
    build();
    // Set after build(), so the owner has to reach a shared environment that already exists.
    store->setOwner(AgentOwner{u"user-1"_s, u"a@example.com"_s});
    const AgenticEnvironment agentic = store->shared()->agentic();
    EXPECT_EQ(agentic.owner, (AgentOwner{u"user-1"_s, u"a@example.com"_s}));
    EXPECT_EQ(agentic.clientName, u"Orvane for Linux (local agent)"_s);
}

// The refresh of the identity that a restored connection starts asks the service for its
// scopes; a store that goes away meanwhile (the application quits) ends it at once rather than
// leaving it waiting on the network, holding the sign-in, for as long as the answer takes.
TEST_F(StoreTest, AStoreThatGoesAwayEndsTheIdentityRefreshItStarted) {
    TestHttpServer service;
    const auto hold = std::make_shared<AnswerHold>();
    // The answer is held back until release(), so the refresh is still waiting when the store goes
    // away.
    service.setHandler([&](const RecordedRequest&) {
        ScriptedResponse late = ScriptedResponse::json(404, "{}");
        late.hold = hold;
        return late;
    });
    environment = ServerEnvironment{u"local-test"_s, service.baseUrl()};
    MCPAgentCredentials credentials = storedCredentials(environment.id);
    // Points the sign-in at the local test server, so the refresh sends its request there.
    credentials.endpoints = MCPOAuthEndpoints::fallback(environment.baseURL);
    storage = std::make_shared<InMemoryAgentCredentialStorage>(
        QMap<QString, MCPAgentCredentials>{{environment.id, credentials}});
    build();
    // Resetting before the request has arrived would not show whether a running one is ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.requests().isEmpty(); }, 3000));

    // A weak pointer, so the test itself doesn't keep the client alive. It is checked directly
    // after the reset, with no turn of the event loop between, so the release has to happen at
    // once.
    const std::weak_ptr<MCPOAuthClient> oauth = store->oauth();
    store.reset();
    EXPECT_TRUE(oauth.expired()) << "the refresh still holds the sign-in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.closedByClient() == 1; }, 1000))
        << "the refresh's request was left running";
    // Lets the server finish the answer it held back, with a moment to do so before the server and
    // the hold leave scope.
    hold->release();
    QTest::qWait(30);
}

} // namespace orvane::test::ORVANE_TEST_FILE
