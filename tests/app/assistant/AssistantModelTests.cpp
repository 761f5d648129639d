/*
 * Drives the saved chat history and the assistant's coordinator against a real store in a
 * temporary folder, with a scripted model in place of a real one. The history tests bind a session
 * to a scope, push snapshots through its observer and read the store back to see what reached the
 * disk. The coordinator tests change settings, call configure and submit questions, and hold back
 * availability answers to fix the order in which things happen. Work runs asynchronously, so tests
 * poll, await or settle before they check, and both fixtures finish pending work before their
 * folder goes away.
 */
#include "ai/dispatch/OrvaneAssistantAPI.h"
#include "ai/history/ChatHistoryStore.h"
#include "ai/providers/AssistantAvailability.h"
#include "ai/session/AssistantSession.h"
#include "app/assistant/AssistantHistoryModel.h"
#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using test::settle;

// A scripted model whose availability answers wait until the test gives them, in any order;
// the last gate answers every later check too.
class GatedModel : public test::ScriptedModel {
public:
    // These are copies of outcomes that a test keeps, and a copy shares its state with the
    // original: setting the test's outcome resumes the check that waits on it here.
    std::deque<SpeechOutcome<ModelAvailability>> gates;
    int checks = 0;
    QCoro::Task<ModelAvailability> checkAvailability() override {
        ++checks;
        // Without gates the model is available at once, so tests that don't care about
        // availability need no script.
        if (gates.empty())
            co_return ModelAvailability::available();
        // The check takes its own copy before it suspends, so it keeps its gate even if the deque
        // changes while it waits.
        SpeechOutcome<ModelAvailability> gate = gates.front();
        // The last gate is never popped. With gates a and b, the first check waits on a, the
        // second and third on b.
        if (gates.size() > 1)
            gates.pop_front();
        ModelAvailability answer = co_await gate;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> resolvedModelName() override {
        std::optional<QString> name = QStringLiteral("scripted-4b");
        co_return name;
    }
};

// Options shared by both fixtures. The clock stays in the test's hands, because the fixture keeps
// the same shared pointer.
AssistantSession::Options quietOptions(std::shared_ptr<SpeechClock> clock) {
    AssistantSession::Options options;
    options.clock = std::move(clock);
    options.router =
        AssistantSession::RouterSettings{ToolRouter::Strategy::keywords, {ToolGroup::work}, 1, {}};
    // The callback is dropped and a plain QObject stands for the timer, so no broker timer fires
    // in the middle of a test.
    options.brokerTimers = [](std::chrono::milliseconds, std::function<void()>) {
        return std::make_unique<QObject>();
    };
    return options;
}

// Builds one question with its answer. The ids are fixed because the result serves both as stored
// content and as the expected value: a restored chat must compare equal item by item.
AssistantSnapshot chatOf(const QString& question, const QString& answer) {
    AssistantSnapshot snapshot;
    snapshot.items = {AssistantItem{"0", AssistantItem::User{question}},
                      AssistantItem{"1", AssistantItem::Assistant{answer, false}}};
    return snapshot;
}

// ---- the chat history model -----------------------------------------------------------

class AssistantHistoryModelTest : public ::testing::Test {
protected:
    // Declared first because the members below are initialised from its path, and so destroyed
    // last, after everything that may still use the folder.
    QTemporaryDir dir;
    // A path only: nothing is created here, which lets a test put a file or a damaged database
    // there before the first binding.
    QString folder = dir.filePath("history");
    std::shared_ptr<ChatHistoryStore> store = std::make_shared<ChatHistoryStore>(folder);
    QString scope = ChatHistoryStore::scopeKey("production", "u1", "w1");
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    std::shared_ptr<test::ScriptedModel> model = std::make_shared<test::ScriptedModel>();
    std::unique_ptr<AssistantSession> session = std::make_unique<AssistantSession>(
        model, std::make_shared<OrvaneAssistantAPI>(ServiceAPI(), std::nullopt), quietOptions(clock));
    // Declared after the session, so it is destroyed first and does not outlive the session it was
    // given as a raw pointer.
    AssistantHistoryModel history{store};

    // Every save and load still running is waited for: a late one would make the folder again
    // after the test removed it.
    void TearDown() override {
        // saveNow gives back work to wait for, or nothing. The coroutine takes the work by value,
        // so its frame owns a copy for as long as it is suspended.
        if (const std::optional<ChatWork> work = history.saveNow())
            test::await([](ChatWork work) -> QCoro::Task<void> { co_await work; }(*work));
        test::await(session->flushPendingWork());
        settle();
    }

    // Binding loads in the background. ready also turns true when the load fails, and the tests
    // with a blocked folder rely on that to get past this wait.
    void bindAndWait() {
        history.bind(session.get(), scope);
        ASSERT_TRUE(QTest::qWaitFor([&] { return history.ready(); }, 5000));
    }
    // Reads the store itself rather than the model's list, so a check on it proves what was
    // written. It looks in the fixture's scope, whatever scope the history is bound to.
    QList<SavedChat> stored() { return store->loadNow(scope).chats; }
};

TEST_F(AssistantHistoryModelTest, RestoresTheNewestChatAndSavesEachSnapshotUnderIt) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    store->saveNow(AssistantHistoryModel::record("OLD", chatOf("First?", "One."), now.addSecs(-60)), scope);
    store->saveNow(AssistantHistoryModel::record("NEW", chatOf("Second?", "Two."), now), scope);
    // The most recent of the three, but in another workspace's scope. If scopes were mixed, it
    // would be restored instead of NEW and the list would hold three chats.
    store->saveNow(AssistantHistoryModel::record("ELSEWHERE", chatOf("Other?", "Three."), now.addSecs(60)),
                   ChatHistoryStore::scopeKey("production", "u1", "w2"));

    bindAndWait();
    EXPECT_EQ(history.currentID(), "NEW");
    EXPECT_EQ(history.chats().size(), 2);
    EXPECT_EQ(session->items(), chatOf("Second?", "Two.").items);

    // The session at rest: the chat is saved under the current id and moves to the top.
    ASSERT_TRUE(session->onSnapshotChange);
    // The observer is called by hand, which saves a snapshot without running a question through
    // the model.
    session->onSnapshotChange(chatOf("Second?", "Two, and more."));
    // Polled while the save is under way, so it must cope with an empty list: it returns an empty
    // text then, and also when the last item is not an answer.
    const auto topAnswer = [&]() -> QString {
        if (history.chats().isEmpty())
            return {};
        const auto snapshot = AssistantHistoryModel::snapshotOf(history.chats().first());
        const auto* answer = std::get_if<AssistantItem::Assistant>(&snapshot->items.last().kind);
        return answer ? answer->text : QString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return topAnswer() == "Two, and more."; }, 5000));
    EXPECT_EQ(history.chats().first().id, "NEW");
    EXPECT_EQ(history.error(), std::nullopt);

    // An observer installed for another chat saves nothing under the new one.
    const auto staleObserver = session->onSnapshotChange;
    // Opening nullopt starts a new chat, with an id of its own and no items. The observer copied
    // above still belongs to NEW.
    history.open(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.ready(); }, 5000));
    EXPECT_NE(history.currentID(), "NEW");
    EXPECT_TRUE(session->items().isEmpty());
    staleObserver(chatOf("Stale?", "Stale."));
    // The stale call gets time to run and pending saves are written before the store is read.
    // Otherwise a wrong save could arrive after the check and go unseen.
    settle();
    test::await(history.saveBeforeQuit());
    for (const SavedChat& chat : stored())
        EXPECT_NE(chat.title, "Stale?");
}

TEST_F(AssistantHistoryModelTest, AFailedSaveIsReportedKeptAndWrittenAtTheNextChance) {
    // The history folder cannot be made: a file stands where it belongs.
    QFile blocker(folder);
    // Opening for writing creates an empty file at the folder's path, and it stays there after the
    // close, so no directory can be made under that name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    bindAndWait();
    // The failed load has already set an error, so the wait below looks for the save's own text
    // and not just for any error.
    EXPECT_EQ(history.error(), AssistantHistoryModel::openFailedText);
    session->onSnapshotChange(chatOf("Keep me?", "Kept."));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return history.error() == AssistantHistoryModel::saveFailedText; }, 5000));
    // The chat that could not be written stays in memory and is counted here until a later save
    // succeeds.
    EXPECT_EQ(history.unsavedCount(), 1);

    // The folder becomes usable; signing out (unbinding) writes what failed before.
    ASSERT_TRUE(QFile::remove(folder));
    // The returned work includes the retry, so it has to be awaited before the store is read.
    const std::optional<ChatWork> work = history.saveNow();
    ASSERT_TRUE(work.has_value());
    test::await([](ChatWork work) -> QCoro::Task<void> { co_await work; }(*work));
    const QList<SavedChat> chats = stored();
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(chats.first().title, "Keep me?");
    EXPECT_EQ(history.unsavedCount(), 0);
}

TEST_F(AssistantHistoryModelTest, AFailedSaveLeftBehindBySignOutIsWrittenOnTheNextBinding) {
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bindAndWait();
    // Still in flight when the person signs out: the save fails after the unbinding.
    session->onSnapshotChange(chatOf("Left behind?", "Yes."));
    // Called without waiting for the save just started, unlike in the test above, so that save
    // fails when the history is no longer bound.
    const std::optional<ChatWork> work = history.saveNow();
    ASSERT_TRUE(work.has_value());
    test::await([](ChatWork work) -> QCoro::Task<void> { co_await work; }(*work));
    EXPECT_EQ(history.error(), AssistantHistoryModel::saveFailedText); // said, not swallowed
    EXPECT_EQ(history.unsavedCount(), 1);

    ASSERT_TRUE(QFile::remove(folder));
    // The new binding belongs to another person and workspace, yet the chat must land in u1 and
    // w1, where stored() looks. A failed save therefore keeps the scope it was made for and does
    // not take the current one.
    history.bind(session.get(), ChatHistoryStore::scopeKey("production", "u2", "w9"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.ready(); }, 5000));
    EXPECT_EQ(history.unsavedCount(), 0);
    // Writing the leftover also clears the error it had caused.
    EXPECT_EQ(history.error(), std::nullopt);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().title, "Left behind?");
}

TEST_F(AssistantHistoryModelTest, ADamagedHistoryFileIsSetAsideAndANewOneStarted) {
    // The folder has to exist first, because opening a QFile does not create missing parent
    // directories.
    QDir().mkpath(folder);
    QFile damaged(QDir(folder).filePath("chats.sqlite3"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file has the store's name but lacks the header that an SQLite database begins with, so
    // it is not accepted as a database.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();

    bindAndWait();
    EXPECT_EQ(history.error(), std::nullopt);
    EXPECT_TRUE(history.chats().isEmpty());
    // The notice says where the old file was kept.
    const QStringList kept = QDir(folder).entryList({"chats.sqlite3.damaged-*"}, QDir::Files);
    // Exactly one file matches: the damaged one was renamed rather than deleted. The pattern
    // leaves its suffix open.
    ASSERT_EQ(kept.size(), 1);
    // entryList returns bare file names, so the folder is put in front again to get the path that
    // the notice shows.
    const QString keptAt = QDir(folder).filePath(kept.first());
    ASSERT_TRUE(history.recoveryNotice());
    EXPECT_EQ(*history.recoveryNotice(), AssistantHistoryModel::recoveredTextKeptAt(keptAt));
    // The notice shows the path in the platform's own form, with backslashes on Windows, while
    // QDir works with forward slashes.
    EXPECT_TRUE(history.recoveryNotice()->contains(QDir::toNativeSeparators(keptAt)));

    // The window goes on working: the next chat is saved in the fresh file.
    session->onSnapshotChange(chatOf("Still here?", "Yes."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.chats().size() == 1; }, 5000));
    EXPECT_EQ(stored().first().title, "Still here?");

    // Said once: dismissed, it does not come back with the next binding.
    history.dismissRecoveryNotice();
    EXPECT_EQ(history.recoveryNotice(), std::nullopt);
    // Ends the present binding, so that the next call makes a new one and would show the notice
    // again if it were still kept.
    history.saveNow();
    bindAndWait();
    EXPECT_EQ(history.recoveryNotice(), std::nullopt);
}

// ---- the coordinator ---------------------------------------------------------------------

class AssistantModelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // A random name for each test keeps stored settings from leaking between tests or between runs
    // at the same time. Id128 writes the UUID without braces and dashes.
    std::shared_ptr<DefaultsSuite> suite =
        std::make_shared<DefaultsSuite>("orvane.test.assistant" + QUuid::createUuid().toString(QUuid::Id128));
    // Settings and the assistant share this suite, so a test can check through it what the
    // assistant has stored.
    std::shared_ptr<Settings> settings = std::make_shared<Settings>(suite);
    std::unique_ptr<AppModel> app = std::make_unique<AppModel>(
        LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                         std::make_shared<InMemorySessionStorage>()});
    std::shared_ptr<test::ManualSpeechClock> clock = std::make_shared<test::ManualSpeechClock>();
    // The providers in the order they were built: the last is the one in use, and the size shows
    // how many rebuilds took place.
    QList<std::shared_ptr<GatedModel>> providers;
    std::unique_ptr<AssistantModel> assistant;

    void SetUp() override { make(); }
    void TearDown() override {
        // Signing out is awaited while the assistant still exists, so its pending work ends before
        // the object and the temporary folder are destroyed.
        if (assistant)
            test::await(assistant->resetForSignOut());
        assistant.reset();
        settle();
    }

    void make() {
        AssistantModel::Options options;
        options.suite = suite;
        options.historyStore = std::make_shared<ChatHistoryStore>(dir.filePath("history"));
        // Runs when the assistant builds a provider. It hands over the gates waiting in nextGates,
        // so they serve that one provider and a later one starts without any unless the test sets
        // new ones.
        options.makeProvider = [this](const Settings&) {
            auto provider = std::make_shared<GatedModel>();
            provider->gates = std::move(nextGates);
            // A deque that was moved from has no guaranteed content, so it is emptied explicitly.
            nextGates.clear();
            providers.append(provider);
            return provider;
        };
        options.sessionOptions = quietOptions(clock);
        assistant = std::make_unique<AssistantModel>(options);
    }
    // To be filled before the call that causes a rebuild, since gates set later reach only the
    // provider after that.
    std::deque<SpeechOutcome<ModelAvailability>> nextGates;
    AppServices* services() const { return app->services(); }
};

TEST_F(AssistantModelTest, AQuestionThatCannotBeAnsweredWaitsInTheDraftBesideWhatIsTyped) {
    // With AI off there is no session to send to, so a submitted question goes to the draft.
    assistant->setEnabled(false);
    assistant->configure(services());
    test::await(assistant->submitPendingQuestion("What is due today?"));
    EXPECT_EQ(assistant->draft(), "What is due today?");

    assistant->setDraft("Draft in progress  ");
    test::await(assistant->submitPendingQuestion("And tomorrow?"));
    // The trailing spaces of the typed text are trimmed and a blank line is put between, so the
    // question neither replaces nor runs into what was there.
    EXPECT_EQ(assistant->draft(), "Draft in progress\n\nAnd tomorrow?");
    EXPECT_EQ(assistant->pendingQuestion(), std::nullopt);

    // Without services the question is neither sent nor dropped: it stays pending.
    AssistantModel alone;
    test::await(alone.deliverPendingQuestion());
    EXPECT_TRUE(alone.draft().isEmpty());
}

TEST_F(AssistantModelTest, ConfigureRebuildsOnlyWhenItsKeyChanges) {
    int configured = 0;
    assistant->onConfigure = [&] { ++configured; };
    assistant->configure(services());
    AssistantSession* first = assistant->session();
    ASSERT_NE(first, nullptr);
    const qint64 generation = assistant->generation();
    assistant->configure(services());
    EXPECT_EQ(assistant->session(), first);
    EXPECT_EQ(assistant->generation(), generation);
    // The callback also runs when the key is unchanged: two calls so far, although there was one
    // build.
    EXPECT_EQ(configured, 2);

    // The context size is part of the key, so this change makes the next configure build a new
    // session and raise the generation by one.
    settings->setLocalServerContextTokens(32768);
    assistant->configure(services());
    EXPECT_EQ(assistant->generation(), generation + 1);
    EXPECT_NE(assistant->session(), first);

    // After a sign-out the same settings build a new session.
    test::await(assistant->resetForSignOut());
    EXPECT_EQ(assistant->session(), nullptr);
    assistant->configure(services());
    // The sign-out and the build after it add one between them: from generation + 1 to generation
    // + 2.
    EXPECT_EQ(assistant->generation(), generation + 2);
    EXPECT_NE(assistant->session(), nullptr);

    // Switching AI off keeps the provider and leaves no session.
    const auto provider = assistant->provider();
    // Takes effect at once, without another configure, and writes a false to the suite that
    // outlasts this object.
    assistant->setEnabled(false);
    EXPECT_EQ(assistant->session(), nullptr);
    EXPECT_EQ(assistant->availability(), std::nullopt);
    EXPECT_EQ(assistant->provider(), provider);
    EXPECT_FALSE(suite->object(AssistantModel::enabledKey).toBool());
}

TEST_F(AssistantModelTest, TheToolsFollowTheSidebarsTeamScopeWithinOneChat) {
    Team team;
    team.id = "t1";
    team.key = "ENG";
    services()->workspace()->setTeamScope(team);
    assistant->configure(services());
    AssistantSession* session = assistant->session();
    ASSERT_NE(session, nullptr);
    // The tool source holds its API through a shared base pointer, so a cast is needed to read the
    // team key.
    const auto api = std::dynamic_pointer_cast<OrvaneAssistantAPI>(session->toolSource().api);
    ASSERT_TRUE(api);
    EXPECT_EQ(api->teamKey(), "ENG");

    // "All teams": the same chat now lists every team's projects and cycles.
    services()->workspace()->setTeamScope(std::nullopt);
    assistant->configure(services());
    EXPECT_EQ(assistant->session(), session);
    // Read through the pointer taken before the change: the API object in use was updated in
    // place. The team scope is thus no part of the key, and changing it does not end the chat.
    EXPECT_EQ(api->teamKey(), std::nullopt);
}

// The chat road with the model's answers arriving in different orders: the availability
// answer after the question, an answer overtaken by a rebuild, and a failing one.
TEST_F(AssistantModelTest, TheChatRoadSendsTheQuestionOnceTheModelAnswersInAnyOrder) {
    SpeechOutcome<ModelAvailability> late;
    SpeechOutcome<ModelAvailability> first;
    // The first provider's check will wait on this gate until after the rebuild below.
    nextGates = {late};
    assistant->configure(services());
    settle();
    ASSERT_EQ(providers.size(), 1);

    // A rebuild before the first check answers; its own check answers after the question came.
    settings->setOllamaModel("other:1b");
    nextGates = {first};
    assistant->configure(services());
    const QString keyBefore = assistant->configuredKey();
    // Kept and not awaited yet: the task cannot finish until its gate is set, so waiting here
    // would block the test for good.
    auto asked = assistant->submitPendingQuestion("Summarise my week");
    settle();
    EXPECT_EQ(assistant->configuredKey(), keyBefore); // nothing changed for the question
    EXPECT_EQ(providers.size(), 2);
    // nullopt means that no answer has come yet, which differs from an answer saying unavailable.
    // The question stays pending in the meantime.
    EXPECT_EQ(assistant->availability(), std::nullopt);
    EXPECT_EQ(assistant->pendingQuestion(), "Summarise my week");

    // The overtaken answer says unavailable: it is dropped.
    late.setValue(ModelAvailability::unavailable(ModelAvailability::UnavailableReason::modelNotReady()));
    settle();
    // Had the old provider's answer counted, availability would hold a value here. An answer
    // matters only if it comes from the provider now in use.
    EXPECT_EQ(assistant->availability(), std::nullopt);
    EXPECT_EQ(assistant->pendingQuestion(), "Summarise my week");

    // The gate is set before the task is awaited, because the task depends on it.
    first.setValue(ModelAvailability::available());
    test::await(std::move(asked));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !providers.last()->conversations.isEmpty(); }, 5000));
    settle();
    EXPECT_EQ(assistant->activeModel(), "scripted-4b");
    EXPECT_TRUE(assistant->isReady());
    std::shared_ptr<test::ScriptedConversation> asking;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks for the conversation by the question's text instead of taking the first one.
            // contains is used because the prompt sent may hold more than the question.
            for (const auto& conversation : providers.last()->conversations) {
                if (!conversation->sent.isEmpty() && conversation->sent.last().contains("Summarise my week"))
                    asking = conversation;
            }
            return asking != nullptr;
        },
        5000));
    asking->done("Three issues closed.");
    settle();
    ASSERT_TRUE(assistant->session());
    EXPECT_EQ(assistant->session()->items().last().kind,
              AssistantItem::Kind(AssistantItem::Assistant{"Three issues closed.", false}));

    // A failing check: the next question is kept in the input rather than lost.
    SpeechOutcome<ModelAvailability> failing;
    // No configure is called after this change of model, yet the question must meet the new
    // provider, whose check waits on this gate.
    nextGates = {failing};
    settings->setOllamaModel("missing:7b");
    auto again = assistant->submitPendingQuestion("And next week?");
    failing.setValue(ModelAvailability::unavailable(
        ModelAvailability::UnavailableReason::ollamaModelMissing("missing:7b")));
    test::await(std::move(again));
    // The question moves from pending to the draft once the check has failed, so the person can
    // send it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->draft() == "And next week?"; }, 5000));
    // settled: a failed check leaves the assistant not ready until the next one
    EXPECT_FALSE(assistant->isReady());
    EXPECT_EQ(assistant->activeModel(), std::nullopt);
    EXPECT_EQ(assistant->draft(), "And next week?");
}

TEST_F(AssistantModelTest, TheRemoteNoticeComesBackOnlyForAnotherHost) {
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(QUrl("http://gpu-box.lan:11434"));
    AgentChatMode::Agent agent;
    agent.hasToolSource = true;
    agent.clientName = "Claude Desktop";
    // The agent is captured by value, so the callback does not depend on the local variable and
    // returns a fresh link on each call.
    assistant->agentChat = [agent]() -> std::optional<AssistantModel::AgentChatLink> {
        AssistantModel::AgentChatLink link;
        link.agent = agent;
        link.key = "agent-1";
        link.toolSource = [](const ChatModelProfile&) -> std::optional<AssistantToolSource> {
            return AssistantToolSource::native(
                std::make_shared<OrvaneAssistantAPI>(ServiceAPI(), std::nullopt));
        };
        return link;
    };
    assistant->configure(services());
    ASSERT_TRUE(assistant->chatMode().isAgent());
    EXPECT_EQ(assistant->remoteServerHost(), "gpu-box.lan");
    ASSERT_TRUE(assistant->remoteServerNotice());
    EXPECT_TRUE(assistant->remoteServerNotice()->contains("sent to gpu-box.lan, the model server"));
    assistant->acknowledgeRemoteNotice();
    EXPECT_EQ(assistant->remoteServerNotice(), std::nullopt);
    // Acknowledged hosts are stored by name alone, which is why the same host on port 9999 brings
    // no notice below while other.lan does.
    EXPECT_EQ(suite->object(AssistantModel::noticeHostsKey).toStringList(), QStringList{"gpu-box.lan"});

    settings->setOllamaHost(QUrl("http://other.lan:11434"));
    // No configure in between: the notice follows the current setting directly.
    EXPECT_TRUE(assistant->remoteServerNotice());
    settings->setOllamaHost(QUrl("http://gpu-box.lan:9999"));
    EXPECT_EQ(assistant->remoteServerNotice(), std::nullopt);
    settings->setOllamaHost(QUrl("http://localhost:11434"));
    // The person's own machine is not a remote server, so there is no host to name.
    EXPECT_EQ(assistant->remoteServerHost(), std::nullopt);

    // An agent without tools for this model: the person's own session, with the notice.
    assistant->agentChat = [agent]() -> std::optional<AssistantModel::AgentChatLink> {
        AssistantModel::AgentChatLink link;
        link.agent = agent;
        link.key = "agent-2";
        // hasToolSource is still true in this agent. The empty result for the given model profile
        // is what turns chat back to the native mode.
        link.toolSource = [](const ChatModelProfile&) -> std::optional<AssistantToolSource> {
            return std::nullopt;
        };
        return link;
    };
    assistant->configure(services());
    EXPECT_EQ(assistant->chatMode(), AgentChatMode::native(AssistantModel::noToolsNotice));
}

TEST(AssistantModelSettingsTest, AiEnabledStartsOnUnlessABoolSaysOff) {
    const auto suiteWith = [](std::optional<QVariant> value) {
        // A new suite for each row, so the value stored for one cannot decide the next. Without a
        // value the key stays missing, which is a case of its own.
        auto suite = std::make_shared<DefaultsSuite>("orvane.test.enabled" +
                                                     QUuid::createUuid().toString(QUuid::Id128));
        if (value)
            suite->set(AssistantModel::enabledKey, *value);
        return suite;
    };
    const struct {
        std::optional<QVariant> stored;
        bool enabled;
    } cases[] = {
        {std::nullopt, true}, {QVariant("false"), true}, {QVariant(false), false}, {QVariant(true), true}};
    for (const auto& c : cases) {
        AssistantModel::Options options;
        options.suite = suiteWith(c.stored);
        AssistantModel model(options);
        // The stored value is printed on a failure to tell the rows apart, with "missing" for the
        // row that stores nothing.
        EXPECT_EQ(model.enabled(), c.enabled)
            << (c.stored ? c.stored->toString() : QString("missing")).toStdString();
    }
    EXPECT_TRUE(AssistantModel().enabled()); // no suite at all
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
