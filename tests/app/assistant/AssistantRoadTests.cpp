// The assistant panel over its real provider and a model server on the loopback interface:
// what is typed goes out on the wire, what the server streams back shows in the panel.

#include "ai/history/ChatHistoryStore.h"
#include "ai/session/AssistantCopy.h"
#include "ai/session/AssistantSession.h"
#include "ai/session/Recap.h"
#include "app/assistant/AssistantModel.h"
#include "app/assistant/AssistantPanelView.h"
#include "app/assistant/chat/ChatMessageViews.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "app/assistant/chat/ConfirmCardView.h"
#include "app/assistant/chat/ScrollToBottomPill.h"
#include "app/assistant/ChatInputBar.h"
#include "app/shell/AppIntents.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/PendingIntent.h"
#include "design/views/MarkdownTextView.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "tests/ai/providers/ProviderTestSupport.h"
#include "tests/ai/session/FakeModel.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/IssueStoresFixture.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::AnswerHold;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;

constexpr int waitMs = 20'000;
const QString modelName = QStringLiteral("qwen3:8b");

// The two wire formats of model servers the settings can choose.
enum class Wire { ollama, openAI };

std::string wireName(const ::testing::TestParamInfo<Wire>& info) {
    return info.param == Wire::ollama ? "Ollama" : "OpenAICompatible";
}

QByteArray ollamaLine(const QJsonObject& message, bool done = false) {
    QJsonObject line{{"model", modelName}, {"done", done}};
    if (!message.isEmpty())
        line.insert("message", message);
    if (done)
        line.insert("done_reason", "stop");
    return test::compact(line) + "\n";
}

QByteArray openAIEvent(const QJsonObject& delta, std::optional<QString> finish = std::nullopt) {
    QJsonObject choice{{"index", 0}, {"delta", delta}};
    if (finish)
        choice.insert("finish_reason", *finish);
    return "data: " + test::compact({{"id", "x"}, {"choices", QJsonArray{choice}}}) + "\n\n";
}

const QByteArray openAIDone = "data: [DONE]\n\n";

// One chunk of streamed answer text.
QByteArray textPiece(Wire wire, const QString& text) {
    if (wire == Wire::ollama)
        return ollamaLine({{"role", "assistant"}, {"content", text}});
    return openAIEvent({{"content", text}});
}

// The pieces that finish a streamed reply.
QList<QByteArray> endPieces(Wire wire, const QString& reason = "stop") {
    if (wire == Wire::ollama)
        return {ollamaLine({}, true)};
    return {openAIEvent({}, reason), openAIDone};
}

// A streamed answer of several chunks.
ScriptedResponse streamedText(Wire wire, const QStringList& chunks) {
    QList<QByteArray> pieces;
    for (const QString& chunk : chunks)
        pieces.append(textPiece(wire, chunk));
    pieces.append(endPieces(wire));
    return test::streamOf(pieces, 5);
}

// A streamed reply that calls one tool.
ScriptedResponse toolCall(Wire wire, const QString& name, const QJsonObject& arguments) {
    if (wire == Wire::ollama) {
        const QJsonArray calls{
            QJsonObject{{"function", QJsonObject{{"name", name}, {"arguments", arguments}}}}};
        return test::streamOf({ollamaLine({{"role", "assistant"}, {"content", ""}, {"tool_calls", calls}}),
                               ollamaLine({}, true)});
    }
    const QJsonObject call{
        {"index", 0},
        {"id", "call_1"},
        {"function",
         QJsonObject{{"name", name}, {"arguments", QString::fromUtf8(test::compact(arguments))}}}};
    return test::streamOf(
        {openAIEvent({{"tool_calls", QJsonArray{call}}}), openAIEvent({}, "tool_calls"), openAIDone});
}

// The text of the last user message a chat request carried.
QString lastUserText(const QJsonObject& body) {
    const QJsonArray messages = body["messages"].toArray();
    for (qsizetype i = messages.size() - 1; i >= 0; --i)
        if (messages[i].toObject()["role"].toString() == "user")
            return messages[i].toObject()["content"].toString();
    return {};
}

// The finished answers a saved chat holds.
QStringList savedAnswers(const SavedChat& chat) {
    QStringList out;
    if (const std::optional<AssistantSnapshot> snapshot = AssistantHistoryModel::snapshotOf(chat))
        for (const AssistantItem& item : snapshot->items)
            if (const auto* answer = std::get_if<AssistantItem::Assistant>(&item.kind))
                out.append(answer->text);
    return out;
}

// A model server with one installed model: the probe, the model's details and one-shot
// questions answer by path; every streamed chat takes the next scripted reply.
class LoopbackModelServer {
public:
    explicit LoopbackModelServer(Wire wire)
        : wire(wire) {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    QString chatPath() const { return wire == Wire::ollama ? "/api/chat" : "/v1/chat/completions"; }
    QString probePath() const { return wire == Wire::ollama ? "/api/tags" : "/v1/models"; }

    QList<QJsonObject> chats() const {
        QList<QJsonObject> out;
        for (const RecordedRequest& request : server.requests()) {
            const QJsonObject body = test::bodyOf(request);
            if (request.path() == chatPath() && body["stream"].toBool())
                out.append(body);
        }
        return out;
    }
    int probes() const {
        return int(std::count_if(server.requests().begin(), server.requests().end(),
                                 [this](const RecordedRequest& r) { return r.path() == probePath(); }));
    }

    const Wire wire;
    TestHttpServer server;
    QList<ScriptedResponse> replies;
    std::shared_ptr<AnswerHold> probeHold; // holds the availability probe when set
    // Closes every streamed chat request unanswered (the network layer may send one again on a
    // fresh connection, so one dropped answer is not enough).
    bool dropChats = false;
    bool down = false; // the probe fails

private:
    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (path == probePath()) {
            const QJsonObject entry = wire == Wire::ollama
                                          ? QJsonObject{{"name", modelName}, {"size", 1}}
                                          : QJsonObject{{"id", modelName}, {"object", "model"}};
            ScriptedResponse list =
                down ? ScriptedResponse::json(503, R"({"error":"starting"})")
                     : ScriptedResponse::json(200, test::compact({{wire == Wire::ollama ? "models" : "data",
                                                                   QJsonArray{entry}}}));
            list.hold = probeHold;
            return list;
        }
        if (path == "/api/version")
            return ScriptedResponse::json(200, R"({"version":"0.9.2"})");
        if (path == "/api/show")
            return ScriptedResponse::json(200, R"({"capabilities":["completion","tools"]})");
        if (path == chatPath()) {
            if (test::bodyOf(request)["stream"].toBool()) {
                if (dropChats) {
                    ScriptedResponse gone;
                    gone.dropConnection = true;
                    return gone;
                }
                if (!replies.isEmpty())
                    return replies.takeFirst();
                return streamedText(wire, {"Nothing ", "more."});
            }
            // The warm-up and one-shot questions: an empty answer.
            const QJsonObject message{{"role", "assistant"}, {"content", ""}};
            if (wire == Wire::ollama)
                return ScriptedResponse::json(
                    200, test::compact({{"model", modelName}, {"message", message}, {"done", true}}));
            return ScriptedResponse::json(
                200,
                test::compact(
                    {{"choices", QJsonArray{QJsonObject{{"message", message}, {"finish_reason", "stop"}}}}}));
        }
        return ScriptedResponse::json(404, R"({"error":"not found"})");
    }
};

// A signed-in demo workspace whose assistant talks to the loopback model server through the
// provider the settings choose, and the panel over it.
class AssistantRoadTest : public ::testing::Test, public test::ShellFixture {
protected:
    virtual Wire wire() const { return Wire::ollama; }

    void SetUp() override {
        signIn({workspace("w1", "Alder")}, "w1", test::issueDirectory());
        server = std::make_unique<LoopbackModelServer>(wire());
        Settings* settings = app->settings();
        if (wire() == Wire::ollama) {
            settings->setAiProvider(AIProviderChoice::ollama);
            settings->setOllamaHost(server->server.baseUrl());
            settings->setOllamaModel(modelName);
        } else {
            settings->setAiProvider(AIProviderChoice::openAICompatible);
            settings->setLocalServerHost(server->server.baseUrl());
            settings->setLocalServerModel(modelName);
            // The context the server loads, as picked in the settings; the conservative budget
            // of an unknown one leaves no room for a second write in the same chat.
            settings->setLocalServerContextTokens(16384);
        }
        suite =
            std::make_shared<DefaultsSuite>("orvane.test.road" + QUuid::createUuid().toString(QUuid::Id128));
        makeAssistant();
    }
    void TearDown() override {
        panel.reset();
        if (assistant)
            test::await(assistant->resetForSignOut());
        test::settle();
    }

    // The real provider: no provider factory of the test's own.
    void makeAssistant() {
        AssistantModel::Options options;
        options.suite = suite;
        options.historyStore = std::make_shared<ChatHistoryStore>(dir.path() + "/" + historyFolder);
        assistant = std::make_unique<AssistantModel>(options);
    }

    // Configures and waits until a question can be typed.
    void configure() {
        assistant->configure(app->services());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return assistant->session() && assistant->history()->ready(); }, waitMs));
    }
    // Configures and waits until the server has been found and the chat started.
    void wake() {
        configure();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return assistant->availability() && assistant->availability()->isAvailable() &&
                       assistant->session()->state() != AssistantSessionState::starting;
            },
            waitMs));
    }

    void makePanel() {
        panel = std::make_unique<AssistantPanelView>(assistant.get(), app.get(), &router);
        panel->resize(360, 640);
        panel->show();
    }

    void type(const QString& question) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->inputBar()->isEnabled(); }, waitMs));
        QTest::keyClicks(panel->inputBar()->field(), question);
        ASSERT_TRUE(panel->inputBar()->sendButton()->isEnabled());
        panel->inputBar()->sendButton()->click();
    }

    QList<ChatRow> rows() const { return panel->rowsStack()->rows(); }
    bool hasUserRow(const QString& text) const {
        for (const ChatRow& row : rows())
            if (const auto* user = std::get_if<ChatRow::User>(&row.kind); user && user->text == text)
                return true;
        return false;
    }
    // A finished answer row with exactly this text.
    bool hasAnswer(const QString& text) const {
        for (const ChatRow& row : rows())
            if (const auto* answer = std::get_if<ChatRow::Assistant>(&row.kind))
                if (answer->text == text && !answer->streaming)
                    return true;
        return false;
    }
    std::optional<ChatRow::Assistant> streamingAnswer() const {
        for (const ChatRow& row : rows())
            if (const auto* answer = std::get_if<ChatRow::Assistant>(&row.kind); answer && answer->streaming)
                return *answer;
        return std::nullopt;
    }
    QList<ChatRow::Notice> errorNotices() const {
        QList<ChatRow::Notice> out;
        for (const ChatRow& row : rows())
            if (const auto* notice = std::get_if<ChatRow::Notice>(&row.kind);
                notice && notice->tone == OrvaneTone::bad)
                out.append(*notice);
        return out;
    }
    bool atRest() const {
        return assistant->session() && !assistant->session()->isResponding() &&
               !assistant->session()->turnInFlight();
    }
    // Asks, and waits for the finished answer.
    void ask(const QString& question, const QString& answer) {
        type(question);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer(answer) && atRest(); }, waitMs))
            << "no answer to " << question.toStdString();
    }

    QList<ConfirmCardView*> confirmCards() const {
        QList<ConfirmCardView*> out;
        for (ConfirmCardView* card : panel->findChildren<ConfirmCardView*>())
            if (card->isVisible())
                out.append(card);
        return out;
    }

    std::unique_ptr<LoopbackModelServer> server;
    std::shared_ptr<DefaultsSuite> suite;
    QString historyFolder = "history";
    std::unique_ptr<AssistantModel> assistant;
    MacRouter router;
    std::unique_ptr<AssistantPanelView> panel;
};

// The same road over each wire format.
class AssistantRoadWireTest : public AssistantRoadTest, public ::testing::WithParamInterface<Wire> {
protected:
    Wire wire() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Servers, AssistantRoadWireTest, ::testing::Values(Wire::ollama, Wire::openAI),
                         wireName);

// Every way a question enters, on the application's own composition: its services, its one
// assistant coordinator and its main window. The model answers with a tool call; the tool runs on
// the workspace and its answer goes back to the model in the next request.
struct QuestionEntry {
    enum class Way { panelInput, suggestionChip, desktopActionAtLaunch, desktopActionWithLink };
    const char* name;
    Way way;
    Wire wire;
    bool probeLate = false;     // the server's probe answers only after the question came in
    bool followUpFails = false; // the request that carries the tool's answer fails
};

std::string entryName(const ::testing::TestParamInfo<QuestionEntry>& info) {
    return info.param.name;
}

class QuestionEntryRoadTest : public ::testing::TestWithParam<QuestionEntry> {
protected:
    void SetUp() override {
        PendingIntent::shared().setRequest(std::nullopt);
        // A chat history of this test's own: the demo workspace is the same in every test.
        dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        const QuestionEntry entry = GetParam();
        server = std::make_unique<LoopbackModelServer>(entry.wire);
        if (entry.probeLate)
            server->probeHold = std::make_shared<AnswerHold>();
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.entry" + QUuid::createUuid().toString(QUuid::Id128)));
        if (entry.wire == Wire::ollama) {
            settings->setAiProvider(AIProviderChoice::ollama);
            settings->setOllamaHost(server->server.baseUrl());
            settings->setOllamaModel(modelName);
        } else {
            settings->setAiProvider(AIProviderChoice::openAICompatible);
            settings->setLocalServerHost(server->server.baseUrl());
            settings->setLocalServerModel(modelName);
            settings->setLocalServerContextTokens(16384);
        }
        LaunchOptions launch;
        launch.demoMode = true;
        app = std::make_unique<AppModel>(
            launch, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                    std::make_shared<InMemorySessionStorage>()});
        app->makeDemoBackend = [] { return ServiceAPI(DemoBackend::create()); };
        window = std::make_unique<MainWindowView>(app.get());
    }
    void TearDown() override {
        panel.reset();
        if (app && app->assistant())
            test::await(app->assistant()->resetForSignOut());
        window.reset();
        app.reset();
        PendingIntent::shared().setRequest(std::nullopt);
        test::settle();
        qputenv("XDG_DATA_HOME", dataHome);
    }

    void start() {
        test::await(app->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->services()->stores() != nullptr; }, waitMs));
    }
    // The chat is open and a question can be sent.
    void waitForChat() {
        AssistantModel* assistant = app->assistant();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return assistant->session() && assistant->history()->ready() && assistant->availability() &&
                       assistant->availability()->isAvailable() &&
                       assistant->session()->state() != AssistantSessionState::starting;
            },
            waitMs));
    }
    void showPanel() {
        panel = std::make_unique<AssistantPanelView>(app->assistant(), app.get(), window->router());
        panel->resize(360, 640);
        panel->show();
    }
    bool answered(const QString& text) const {
        const AssistantSession* session = app->assistant()->session();
        if (!session || session->isResponding() || session->turnInFlight())
            return false;
        for (const AssistantItem& item : session->items())
            if (const auto* answer = std::get_if<AssistantItem::Assistant>(&item.kind))
                if (answer->text == text && !answer->streaming)
                    return true;
        return false;
    }
    bool noticeSays(const QString& text) const {
        const AssistantSession* session = app->assistant()->session();
        if (!session || session->isResponding())
            return false;
        for (const AssistantItem& item : session->items())
            if (const auto* notice = std::get_if<AssistantItem::Notice>(&item.kind);
                notice && notice->text == text)
                return true;
        return false;
    }

    QTemporaryDir dir;
    QByteArray dataHome;
    std::unique_ptr<LoopbackModelServer> server;
    std::unique_ptr<AppModel> app;
    std::unique_ptr<MainWindowView> window;
    std::unique_ptr<AssistantPanelView> panel;
};

TEST_P(QuestionEntryRoadTest, TheToolsAnswerReachesTheModel) {
    using Way = QuestionEntry::Way;
    const QuestionEntry entry = GetParam();
    const QString question = "What is on my plate today?";
    server->replies.append(toolCall(entry.wire, "list_my_work", {}));
    if (entry.followUpFails)
        server->replies.append(ScriptedResponse::json(
            500, entry.wire == Wire::ollama ? R"({"error":"model runner crashed"})"
                                            : R"({"error":{"message":"model runner crashed"}})"));
    else
        server->replies.append(streamedText(entry.wire, {"You have ", "work today."}));

    QString asked = question;
    switch (entry.way) {
    case Way::panelInput:
    case Way::suggestionChip:
        start();
        waitForChat();
        showPanel();
        if (entry.way == Way::panelInput) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return panel->inputBar()->isEnabled(); }, waitMs));
            QTest::keyClicks(panel->inputBar()->field(), question);
            panel->inputBar()->sendButton()->click();
        } else {
            auto* chips = qobject_cast<ChatChipsRow*>(panel->suggestionsRow());
            ASSERT_TRUE(chips);
            ASSERT_FALSE(chips->buttons().isEmpty());
            const SuggestionChip first = StarterSuggestions::all().first();
            ASSERT_TRUE(first.send);
            asked = *first.send;
            chips->buttons().first()->click();
        }
        break;
    case Way::desktopActionAtLaunch:
        // As main() does with its own arguments, before the window can take the request.
        EXPECT_EQ(AppIntents::perform({"orvane", "--intent", "ask-orvane", "--question", question}),
                  QStringList{"orvane"});
        start();
        break;
    case Way::desktopActionWithLink: {
        start();
        waitForChat();
        // As main() does with the arguments a second start hands over: the action, then the links.
        const QStringList rest = AppIntents::perform(
            {"orvane", "--intent", "ask-orvane", "--question", question, "orvane://open/issues"});
        ASSERT_EQ(rest, (QStringList{"orvane", "orvane://open/issues"}));
        app->services()->handleOpenURL(QUrl(rest[1]));
        break;
    }
    }
    if (entry.probeLate) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->probes() > 0; }, waitMs));
        EXPECT_TRUE(server->chats().isEmpty());
        server->probeHold->release();
    }

    if (entry.followUpFails)
        ASSERT_TRUE(QTest::qWaitFor([&] { return noticeSays(AssistantCopy::generationNotice); }, waitMs));
    else
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered("You have work today."); }, waitMs));
    const QList<QJsonObject> chats = server->chats();
    ASSERT_EQ(chats.size(), 2);
    EXPECT_TRUE(lastUserText(chats[0]).contains(asked)) << lastUserText(chats[0]).toStdString();
    const QJsonArray messages = chats[1]["messages"].toArray();
    ASSERT_GE(messages.size(), 2);
    const QJsonObject call = messages[messages.size() - 2].toObject();
    EXPECT_EQ(call["tool_calls"].toArray().first()["function"]["name"].toString(), "list_my_work");
    const QJsonObject result = messages.last().toObject();
    EXPECT_EQ(result["role"].toString(), "tool");
    const QString content = result["content"].toString();
    EXPECT_FALSE(content.isEmpty());
    EXPECT_FALSE(content.contains("failed") || content.contains("unknown_tool") ||
                 content.contains("invalid_arguments"))
        << content.toStdString();
    EXPECT_TRUE(window->router()->assistantShown() || entry.way == Way::panelInput ||
                entry.way == Way::suggestionChip);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, QuestionEntryRoadTest,
    ::testing::Values(
        QuestionEntry{"PanelInput", QuestionEntry::Way::panelInput, Wire::ollama},
        QuestionEntry{"PanelInputFollowUpFails", QuestionEntry::Way::panelInput, Wire::openAI, false, true},
        QuestionEntry{"SuggestionChip", QuestionEntry::Way::suggestionChip, Wire::openAI},
        QuestionEntry{"DesktopActionAtLaunch", QuestionEntry::Way::desktopActionAtLaunch, Wire::ollama},
        QuestionEntry{"DesktopActionAtLaunchProbeLate", QuestionEntry::Way::desktopActionAtLaunch,
                      Wire::openAI, true},
        QuestionEntry{"DesktopActionWithLink", QuestionEntry::Way::desktopActionWithLink, Wire::openAI},
        QuestionEntry{"DesktopActionWithLinkFollowUpFails", QuestionEntry::Way::desktopActionWithLink,
                      Wire::ollama, false, true}),
    entryName);

TEST_P(AssistantRoadWireTest, TypedQuestionIsAnsweredFromAStreamedReply) {
    wake();
    makePanel();
    // The first chunk shows while the rest is held back.
    auto rest = std::make_shared<AnswerHold>();
    ScriptedResponse reply = streamedText(wire(), {"Two issues ", "are ", "open."});
    reply.pieces[1].hold = rest;
    server->replies.append(reply);

    type("What is open?");
    EXPECT_EQ(assistant->draft(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return streamingAnswer().has_value(); }, waitMs));
    EXPECT_EQ(streamingAnswer()->text, "Two issues ");
    EXPECT_FALSE(panel->thinkingLine()->isVisible());
    rest->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Two issues are open.") && atRest(); }, waitMs));
    EXPECT_FALSE(streamingAnswer());
    EXPECT_TRUE(hasUserRow("What is open?"));
    EXPECT_FALSE(panel->thinkingLine()->isVisible());

    // What went out: the installed model, streamed, with the question as the last user message.
    const QList<QJsonObject> chats = server->chats();
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(chats[0]["model"].toString(), modelName);
    EXPECT_TRUE(lastUserText(chats[0]).contains("What is open?"));
    EXPECT_EQ(server->server.requests().first().path(), server->probePath());
}

TEST_P(AssistantRoadWireTest, ConfirmedWriteSendsItsResultBackAndTheAnswerShows) {
    const auto created = [&](const QString& title) {
        return std::any_of(demo->issues.begin(), demo->issues.end(),
                           [&](const IssueListItem& item) { return item.issue.title == title; });
    };
    const struct {
        const char* name;
        bool apply;
        QString title;
        QString resultSays; // in the tool result the server receives
    } cases[] = {{"applied", true, "Fix the gutter", "Fix the gutter"},
                 {"cancelled", false, "Paint the barn", "cancel"}};

    wake();
    makePanel();
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString done = QStringLiteral("Done %1.").arg(++asked);
        server->replies.append(toolCall(wire(), "create_issue", {{"title", c.title}}));
        server->replies.append(streamedText(wire(), {"Done ", QStringLiteral("%1.").arg(asked)}));
        const qsizetype before = server->chats().size();

        type("Create an issue called " + c.title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !confirmCards().isEmpty(); }, waitMs));
        // Nothing is written, and nothing more asked of the model, before the answer.
        EXPECT_EQ(server->chats().size(), before + 1);
        EXPECT_FALSE(created(c.title));
        if (c.apply)
            confirmCards().first()->applyButton()->click();
        else
            confirmCards().first()->cancelButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer(done) && atRest(); }, waitMs));
        EXPECT_EQ(created(c.title), c.apply);
        EXPECT_TRUE(confirmCards().isEmpty());

        const QList<QJsonObject> chats = server->chats();
        ASSERT_EQ(chats.size(), before + 2);
        const QJsonArray messages = chats.last()["messages"].toArray();
        ASSERT_GE(messages.size(), 2);
        const QJsonObject call = messages[messages.size() - 2].toObject();
        EXPECT_EQ(call["role"].toString(), "assistant");
        EXPECT_EQ(call["tool_calls"].toArray().first()["function"]["name"].toString(), "create_issue");
        const QJsonObject result = messages.last().toObject();
        EXPECT_EQ(result["role"].toString(), "tool");
        if (wire() == Wire::ollama)
            EXPECT_EQ(result["tool_name"].toString(), "create_issue");
        else
            EXPECT_EQ(result["tool_call_id"].toString(),
                      call["tool_calls"].toArray().first()["id"].toString());
        EXPECT_TRUE(result["content"].toString().contains(c.resultSays, Qt::CaseInsensitive))
            << result["content"].toString().toStdString();
    }
}

// A card that asks for Apply is in sight whole, fields and buttons, when it arrives at the end
// of a chat taller than the panel, and again once its fields change; at the panel's height in
// a small and in a large window.
TEST_F(AssistantRoadTest, TheWriteCardIsInSightWholeAtTheEndOfALongChat) {
    const auto wholeInSight = [&](QWidget* card) {
        QWidget* viewport = panel->transcript()->viewport();
        const QRect place(card->mapTo(viewport, QPoint(0, 0)), card->size());
        return viewport->rect().contains(place);
    };
    const auto placeOf = [&](QWidget* card) {
        const QPoint top = card->mapTo(panel->transcript()->viewport(), QPoint(0, 0));
        return QStringLiteral("card at %1..%2 in a %3 px view")
            .arg(top.y())
            .arg(top.y() + card->height())
            .arg(panel->transcript()->viewport()->height())
            .toStdString();
    };
    const QString longAnswer = QStringLiteral("Here is what the workspace holds on that. ").repeated(12);
    wake();
    makePanel();
    // The same chat grows longer with each size.
    for (const int height : {600 - 52, 800 - 52}) {
        SCOPED_TRACE(height);
        panel->resize(360, height);
        for (int question = 0; question < 4; ++question) {
            server->replies.append(streamedText(wire(), {longAnswer, QString::number(question)}));
            ask(QStringLiteral("Question %1 about the work?").arg(question),
                longAnswer + QString::number(question));
        }
        ASSERT_GT(panel->transcript()->widget()->height(), panel->transcript()->viewport()->height() * 2);
        server->replies.append(toolCall(wire(), "create_issue", {{"title", "Fix the gutter"}}));
        server->replies.append(streamedText(wire(), {"Done."}));
        type("Create an issue called Fix the gutter");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !confirmCards().isEmpty(); }, waitMs));
        ConfirmCardView* card = confirmCards().first();
        // Scrolling and layout settle after the card arrives.
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeInSight(card); }, 2'000)) << placeOf(card);
        // quiet: time for what must not happen
        QTest::qWait(400);
        EXPECT_TRUE(wholeInSight(card)) << placeOf(card);

        // The person scrolls up to read, and the card's fields change: it comes back in sight.
        // The next round's card arrives while they are up there.
        panel->transcript()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        ASSERT_FALSE(wholeInSight(card));
        ChatToolStep step = card->step();
        step.details.append(ChatDetailLine{"Priority", "High", std::nullopt});
        card->setStep(step);
        EXPECT_TRUE(QTest::qWaitFor([&] { return wholeInSight(card); }, 2'000)) << placeOf(card);

        card->cancelButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Done.") && atRest(); }, waitMs));
    }
}

TEST_F(AssistantRoadTest, ChatIsThereAfterARestart) {
    const struct {
        const char* name;
        bool quits; // the quit path's save; otherwise only the save made at rest
    } cases[] = {{"saved on quit", true}, {"saved at rest", false}};
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString question = QStringLiteral("Question %1?").arg(++asked);
        const QString answer = QStringLiteral("Answer %1.").arg(asked);
        wake();
        makePanel();
        server->replies.append(streamedText(wire(), {"Answer ", QStringLiteral("%1.").arg(asked)}));
        ask(question, answer);
        if (c.quits) {
            test::await(assistant->history()->saveBeforeQuit());
        } else {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QList<SavedChat>& chats = assistant->history()->chats();
                    return !chats.isEmpty() && savedAnswers(chats.first()).contains(answer);
                },
                waitMs));
        }
        panel.reset();
        assistant.reset();
        test::settle();

        makeAssistant();
        wake();
        makePanel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer(answer); }, waitMs));
        EXPECT_TRUE(hasUserRow(question));
        EXPECT_EQ(server->chats().size(), asked); // restored from the history, not asked again
        panel.reset();
        test::await(assistant->history()->saveBeforeQuit());
    }

    // The restored chat goes on, with what came before.
    makePanel();
    server->replies.append(streamedText(wire(), {"One ", "is yours."}));
    ask("Which are mine?", "One is yours.");
    EXPECT_TRUE(hasAnswer("Answer 1."));
    EXPECT_TRUE(hasAnswer("Answer 2."));
}

// Quitting cuts the answer still streaming: after a restart the question is there, the part that
// had come is not shown as an answer, and the next question's history does not quote it.
TEST_P(AssistantRoadWireTest, QuittingWhileAnAnswerStreamsKeepsTheQuestionNotThePartialAnswer) {
    wake();
    makePanel();
    auto rest = std::make_shared<AnswerHold>();
    ScriptedResponse reply = streamedText(wire(), {"Two issues ", "are open."});
    reply.pieces[1].hold = rest;
    server->replies.append(reply);
    type("What is open?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return streamingAnswer().has_value(); }, waitMs));

    test::await(assistant->history()->saveBeforeQuit());
    panel.reset();
    assistant.reset();
    test::settle();
    rest->release();

    makeAssistant();
    wake();
    makePanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasUserRow("What is open?"); }, waitMs));
    // Nothing is left half streaming, and the chat takes the next question.
    EXPECT_FALSE(streamingAnswer());
    EXPECT_FALSE(panel->thinkingLine()->isVisible());
    for (const ChatRow& row : rows()) {
        if (const auto* answer = std::get_if<ChatRow::Assistant>(&row.kind)) {
            EXPECT_FALSE(answer->text.contains("Two issues")) << answer->text.toStdString();
        }
    }
    EXPECT_TRUE(savedAnswers(assistant->history()->chats().first()).isEmpty());
    server->replies.append(streamedText(wire(), {"Three ", "are closed."}));
    ask("And what is closed?", "Three are closed.");
    EXPECT_TRUE(hasUserRow("What is open?"));
    const QByteArray asked = test::compact(server->chats().last());
    EXPECT_TRUE(asked.contains("What is open?")) << asked.toStdString();
    EXPECT_FALSE(asked.contains("Two issues")) << asked.toStdString();
}

TEST_F(AssistantRoadTest, QuestionTypedBeforeTheProbeAnswersIsAnswered) {
    const struct {
        const char* name;
        bool probeFirst; // the probe's answer comes while the reply is still held, else after it
    } orders[] = {{"probe, then reply", true}, {"reply, then probe", false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        server->probeHold = std::make_shared<AnswerHold>();
        const int before = server->probes();
        configure();
        makePanel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->probes() > before; }, waitMs));
        EXPECT_FALSE(assistant->availability());

        auto reply = std::make_shared<AnswerHold>();
        ScriptedResponse answer = streamedText(wire(), {"Two issues ", "are open."});
        answer.hold = reply;
        server->replies.append(answer);
        type("What is open?");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->chats().size() == 1; }, waitMs));
        ASSERT_TRUE(hasUserRow("What is open?"));
        if (order.probeFirst) {
            server->probeHold->release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->activeModel().has_value(); }, waitMs));
            // Starting the chat once the server is found leaves the question waiting for its answer.
            test::settle();
            EXPECT_TRUE(assistant->session()->isResponding());
            EXPECT_TRUE(panel->thinkingLine()->isVisible());
            reply->release();
        } else {
            reply->release();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return hasAnswer("Two issues are open.") && atRest(); }, waitMs));
            server->probeHold->release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return assistant->activeModel().has_value(); }, waitMs));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Two issues are open.") && atRest(); }, waitMs));
        EXPECT_TRUE(assistant->availability() && assistant->availability()->isAvailable());
        EXPECT_TRUE(lastUserText(server->chats()[0]).contains("What is open?"));

        // The chat goes on.
        server->replies.append(streamedText(wire(), {"Three ", "are closed."}));
        ask("And what is closed?", "Three are closed.");
        EXPECT_TRUE(errorNotices().isEmpty());

        // The next order starts from a fresh chat on a fresh coordinator.
        panel.reset();
        test::await(assistant->resetForSignOut());
        assistant.reset();
        server->server.clear();
        historyFolder = "history-next";
        makeAssistant();
    }
}

TEST_F(AssistantRoadTest, QuestionFromOutsideWaitsForTheProbe) {
    server->probeHold = std::make_shared<AnswerHold>();
    configure();
    makePanel();
    server->replies.append(streamedText(wire(), {"Two issues ", "are open."}));
    auto submit = assistant->submitPendingQuestion("What is open?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->probes() > 0; }, waitMs));
    EXPECT_EQ(assistant->pendingQuestion(), "What is open?");
    server->probeHold->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Two issues are open.") && atRest(); }, waitMs));
    EXPECT_TRUE(hasUserRow("What is open?"));
    EXPECT_FALSE(assistant->pendingQuestion());
    EXPECT_EQ(assistant->draft(), "");
    test::await(std::move(submit));
}

TEST_F(AssistantRoadTest, QuestionFromOutsideWhileTheServerIsDownWaitsInTheDraft) {
    server->down = true;
    configure();
    makePanel();
    test::await(assistant->submitPendingQuestion("What is open?"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return panel->body() == AssistantPanelView::Body::unavailable; }, waitMs));
    EXPECT_EQ(assistant->draft(), "What is open?");
    EXPECT_TRUE(server->chats().isEmpty());

    // The server comes up: checking again brings the chat back with the question still typed.
    server->down = false;
    panel->bodyButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->body() == AssistantPanelView::Body::chat; }, waitMs));
    EXPECT_EQ(panel->inputBar()->field()->toPlainText(), "What is open?");
    server->replies.append(streamedText(wire(), {"Two issues ", "are open."}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->inputBar()->sendButton()->isEnabled(); }, waitMs));
    panel->inputBar()->sendButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Two issues are open.") && atRest(); }, waitMs));
    EXPECT_TRUE(hasUserRow("What is open?"));
}

// "Check again" shows that it is checking while the server is slow to answer, and says so when
// the model is still unavailable; a later check that finds it brings the chat back.
TEST_P(AssistantRoadWireTest, CheckAgainShowsItIsCheckingAndWhenTheModelIsStillUnavailable) {
    using Body = AssistantPanelView::Body;
    server->down = true;
    configure();
    makePanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->body() == Body::unavailable; }, waitMs));
    const QString sentence = panel->bodyMessage()->text();
    EXPECT_FALSE(panel->checkAgainNote()->isVisible());

    for (const bool comesUp : {false, true}) {
        SCOPED_TRACE(comesUp ? "the server comes up" : "still down");
        server->down = !comesUp;
        server->probeHold = std::make_shared<AnswerHold>();
        const int probes = server->probes();
        panel->bodyButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->probes() > probes; }, waitMs));
        EXPECT_TRUE(panel->checkingAgain());
        EXPECT_EQ(panel->bodyButton()->text(), "Checking…");
        EXPECT_FALSE(panel->bodyButton()->isEnabled());
        EXPECT_FALSE(panel->checkAgainNote()->isVisible());
        EXPECT_EQ(panel->body(), Body::unavailable);
        server->probeHold->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->checkingAgain(); }, waitMs));
        if (comesUp) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return panel->body() == Body::chat; }, waitMs));
            EXPECT_FALSE(panel->checkAgainNote()->isVisible());
        } else {
            EXPECT_EQ(panel->body(), Body::unavailable);
            EXPECT_EQ(panel->bodyMessage()->text(), sentence);
            EXPECT_TRUE(panel->checkAgainNote()->isVisible());
            EXPECT_EQ(panel->checkAgainNote()->text(), "Checked again: still unavailable.");
            EXPECT_EQ(panel->bodyButton()->text(), "Check again");
            EXPECT_TRUE(panel->bodyButton()->isEnabled());
        }
    }
}

TEST_F(AssistantRoadTest, LateReplyShowsThinkingMeanwhileAndStillLands) {
    wake();
    makePanel();
    auto late = std::make_shared<AnswerHold>();
    ScriptedResponse reply = streamedText(wire(), {"Two issues ", "are open."});
    reply.hold = late;
    server->replies.append(reply);

    type("What is open?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->chats().size() == 1; }, waitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->thinkingLine()->isVisible(); }, waitMs));
    EXPECT_TRUE(assistant->session()->isResponding());
    EXPECT_FALSE(streamingAnswer());
    late->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Two issues are open.") && atRest(); }, waitMs));
    EXPECT_FALSE(panel->thinkingLine()->isVisible());
}

TEST_F(AssistantRoadTest, QuestionTypedWhileAnAnswerIsHeldIsAnsweredNext) {
    wake();
    makePanel();
    auto late = std::make_shared<AnswerHold>();
    ScriptedResponse first = streamedText(wire(), {"Two issues ", "are open."});
    first.hold = late;
    server->replies.append(first);
    server->replies.append(streamedText(wire(), {"Three ", "are closed."}));

    type("What is open?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->chats().size() == 1; }, waitMs));
    type("And what is closed?");
    // The second question waits for the first answer, which comes while it waits.
    late->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer("Three are closed.") && atRest(); }, waitMs));
    EXPECT_TRUE(hasUserRow("And what is closed?"));
    EXPECT_TRUE(hasAnswer("Two issues are open."));
    const QList<QJsonObject> chats = server->chats();
    ASSERT_EQ(chats.size(), 2);
    EXPECT_TRUE(lastUserText(chats[1]).contains("And what is closed?"));
    EXPECT_TRUE(errorNotices().isEmpty());
}

// A question sent while an answer streams comes after that answer: the turn still answering
// ends (or, running on, is stopped) before the new question is put in, so each answer stays
// under its own question. Meanwhile the send button says so.
TEST_P(AssistantRoadWireTest, AQuestionSentWhileAnAnswerStreamsComesAfterThatAnswer) {
    enum class First { late, fails, runsOn };
    const struct {
        const char* name;
        First first;
        QString shows; // the first turn's item, between the two questions
    } cases[] = {{"first answer late", First::late, "A:First answer."},
                 {"first answer fails", First::fails, "N"},
                 {"first answer runs on", First::runsOn, "A:First"}};
    // The transcript from `from` on, one word per item: its kind and text.
    const auto items = [&](qsizetype from) {
        QStringList out;
        const QList<AssistantItem>& all = assistant->session()->items();
        for (qsizetype i = from; i < all.size(); ++i) {
            const AssistantItem& item = all[i];
            if (const auto user = item.userText())
                out.append("U:" + *user);
            else if (const auto* answer = std::get_if<AssistantItem::Assistant>(&item.kind))
                out.append((answer->streaming ? "S:" : "A:") + answer->text);
            else if (std::holds_alternative<AssistantItem::Notice>(item.kind))
                out.append("N");
        }
        return out;
    };
    wake();
    makePanel();
    QToolButton* send = panel->inputBar()->sendButton();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rest = std::make_shared<AnswerHold>();
        ScriptedResponse first = streamedText(wire(), {"First ", "answer."});
        if (c.first == First::fails) {
            first = test::streamOf({textPiece(wire(), "First "), QByteArray()}, 5);
            first.dropAfterPieces = true;
        }
        first.pieces[1].hold = rest;
        server->replies.append(first);
        const QString second = QStringLiteral("Second answer, ") + c.name + ".";
        server->replies.append(streamedText(wire(), {"Second ", second.mid(7)}));
        const qsizetype from = assistant->session()->items().size();
        const qsizetype chatsBefore = server->chats().size();

        type("First question?");
        ASSERT_TRUE(QTest::qWaitFor([&] { return streamingAnswer().has_value(); }, waitMs));
        EXPECT_EQ(send->toolTip(), ChatInputBar::sendAfterAnswerText);
        type("Second question?");
        test::spinEventLoop(std::chrono::milliseconds(300));
        // Still answering the first: the second waits below it.
        EXPECT_EQ(items(from), (QStringList{"U:First question?", "S:First "}));
        if (c.first != First::runsOn)
            rest->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hasAnswer(second) && atRest(); }, waitMs));
        EXPECT_EQ(items(from),
                  (QStringList{"U:First question?", c.shows, "U:Second question?", "A:" + second}));
        EXPECT_EQ(send->toolTip(), ChatInputBar::sendText);
        // The second question went to the model once the first turn was over.
        const QList<QJsonObject> chats = server->chats();
        ASSERT_EQ(chats.size(), chatsBefore + 2);
        EXPECT_TRUE(lastUserText(chats.last()).contains("Second question?"));
        rest->release();
    }
}

TEST_P(AssistantRoadWireTest, FailedReplyShowsAnErrorKeepsTheChatAndTheNextQuestionWorks) {
    ScriptedResponse serverError = ScriptedResponse::json(
        500, wire() == Wire::ollama ? R"({"error":"model runner crashed"})"
                                    : R"({"error":{"message":"model runner crashed"}})");
    ScriptedResponse dropped = test::streamOf({textPiece(wire(), "Half an ")}, 5);
    dropped.dropAfterPieces = true;
    // The body ends cleanly, but before the server's own end of the answer.
    const ScriptedResponse cutOff = test::streamOf({textPiece(wire(), "Half an ")}, 5);
    const QString host = server->server.baseUrl().authority();
    const QString cutOffSays = wire() == Wire::ollama
                                   ? "Ollama stopped before its answer was complete. Try again."
                                   : "The model server stopped before its answer was complete. Try again.";
    const struct {
        const char* name;
        std::optional<ScriptedResponse> reply; // none: every chat request is dropped unanswered
        QString says;
    } cases[] = {{"HTTP 500", serverError, AssistantCopy::generationNotice},
                 {"closed mid-stream", dropped, cutOffSays},
                 {"ended before the server's end", cutOff, cutOffSays},
                 {"closed before answering", std::nullopt, host}};

    wake();
    makePanel();
    server->replies.append(streamedText(wire(), {"Two issues ", "are open."}));
    ask("What is open?", "Two issues are open.");
    int failures = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            server->replies.append(*c.reply);
        server->dropChats = !c.reply;
        type("And the closed ones?");
        ASSERT_TRUE(QTest::qWaitFor([&] { return errorNotices().size() > failures && atRest(); }, waitMs));
        server->dropChats = false;
        ++failures;
        // A lost server is named; a server's own failure, or an answer it began and did not
        // finish, is said as such.
        EXPECT_TRUE(errorNotices().last().text.contains(c.says)) << errorNotices().last().text.toStdString();
        EXPECT_FALSE(panel->thinkingLine()->isVisible());
        EXPECT_FALSE(streamingAnswer());
        // What was there before stays.
        EXPECT_TRUE(hasUserRow("What is open?"));
        EXPECT_TRUE(hasAnswer("Two issues are open."));
        EXPECT_TRUE(hasUserRow("And the closed ones?"));
        EXPECT_FALSE(hasAnswer("Half an")); // a cut-off answer is not kept as one
    }

    server->replies.append(streamedText(wire(), {"Three ", "are closed."}));
    ask("Which are closed?", "Three are closed.");
    EXPECT_TRUE(hasAnswer("Two issues are open."));
}

} // namespace

// The chat in the app's own window, as main() composes it: while the person has scrolled up to
// read, the control that jumps to the end covers no line of text, at a small and a large window.
TEST(TranscriptInWindowTest, TheJumpControlCoversNoTextWhileScrolledUp) {
    // A chat history of this test's own: the demo workspace is the same in every test.
    QTemporaryDir dataDir;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    LoopbackModelServer server(Wire::ollama);
    test::DemoWindowFixture shell;
    shell.app->settings()->setAiProvider(AIProviderChoice::ollama);
    shell.app->settings()->setOllamaHost(server.server.baseUrl());
    shell.app->settings()->setOllamaModel(modelName);
    const QString longAnswer =
        QStringLiteral("The tiles wait for the grout colour, and the hood is priced for the week. ")
            .repeated(8);

    for (const QSize size : {QSize(960, 600), QSize(1800, 1100)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        if (!shell.window)
            shell.openWindow(size);
        // The window takes its own placement as the application starts; the size is set after.
        shell.window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell.window->size() == size; }, waitMs));
        shell.window->router()->setAssistantShown(true);
        AssistantPanelView* panel = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                panel = shell.window->findChild<AssistantPanelView*>();
                return panel && panel->isVisible() && panel->inputBar()->isEnabled();
            },
            waitMs));
        ChatTranscriptView* transcript = panel->transcript();
        QWidget* viewport = transcript->viewport();
        QScrollBar* bar = transcript->verticalScrollBar();
        // Enough answers to scroll through at either size.
        for (int question = 0; question < 16 && bar->maximum() < 2 * viewport->height(); ++question) {
            const QString answer = longAnswer + QString::number(question);
            server.replies.append(streamedText(Wire::ollama, {answer}));
            QTest::keyClicks(panel->inputBar()->field(), QStringLiteral("What is open? %1").arg(question));
            panel->inputBar()->sendButton()->click();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const AssistantSession* session = shell.app->assistant()->session();
                    if (!session || session->isResponding() || session->turnInFlight())
                        return false;
                    const QList<ChatRow> rows = panel->rowsStack()->rows();
                    const auto* last =
                        rows.isEmpty() ? nullptr : std::get_if<ChatRow::Assistant>(&rows.last().kind);
                    return last && last->text == answer && !last->streaming;
                },
                waitMs));
            test::settle();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, waitMs));
        ASSERT_GE(bar->maximum(), 2 * viewport->height());

        // Read from a few places above the end.
        for (const int value : {0, bar->maximum() / 3, bar->maximum() * 2 / 3}) {
            SCOPED_TRACE(value);
            bar->setValue(value);
            QWidget* control = nullptr;
            // The control shows, and has finished arriving.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    control = transcript->scrollControlWidget();
                    return control && control->isVisible() && !control->graphicsEffect();
                },
                waitMs));
            test::settle();
            const QRect controlPlace(control->mapTo(shell.window.get(), QPoint(0, 0)), control->size());
            int linesNearTheBottom = 0;
            QList<QWidget*> texts;
            for (QLabel* label : panel->rowsStack()->findChildren<QLabel*>())
                texts.append(label);
            for (MarkdownTextView* prose : panel->rowsStack()->findChildren<MarkdownTextView*>())
                texts.append(prose);
            for (QWidget* text : texts) {
                if (!text->isVisible() || text->width() == 0 || text->height() == 0)
                    continue;
                // Only the part of the text the view shows.
                const QRect shown =
                    QRect(text->mapTo(viewport, QPoint(0, 0)), text->size()) & viewport->rect();
                if (shown.isEmpty())
                    continue;
                if (shown.bottom() >= viewport->rect().bottom() - ScrollToBottomPill::diameter)
                    ++linesNearTheBottom;
                const QRect inWindow(viewport->mapTo(shell.window.get(), shown.topLeft()), shown.size());
                EXPECT_FALSE(inWindow.intersects(controlPlace))
                    << text->metaObject()->className() << " at " << inWindow.y() << ".." << inWindow.bottom()
                    << " under the control at " << controlPlace.y() << ".." << controlPlace.bottom();
            }
            // There was text where the control could have covered it.
            EXPECT_GT(linesNearTheBottom, 0);
        }
        // Back at the end, the control goes and nothing is left blank below the last answer.
        QTest::mouseClick(transcript->scrollControlWidget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return transcript->isAtBottom() && !transcript->scrollControlWidget() &&
                       bar->value() == bar->maximum();
            },
            waitMs));
        QWidget* last = panel->rowsStack()->rowView(panel->rowsStack()->rows().last().id());
        ASSERT_NE(last, nullptr);
        EXPECT_LE(last->mapTo(viewport, QPoint(0, last->height())).y(), viewport->height());
        EXPECT_GE(last->mapTo(viewport, QPoint(0, last->height())).y(), viewport->height() - 24);
    }
    test::await(shell.app->assistant()->resetForSignOut());
}

} // namespace orvane::ORVANE_TEST_FILE
