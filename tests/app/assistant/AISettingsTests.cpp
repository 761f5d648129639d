#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include "ai/models/ModelServerDetector.h"
#include "app/assistant/AssistantModel.h"
#include "app/assistant/ModelServerSection.h"
#include "app/assistant/ServerAddressSection.h"
#include "app/composer/ComposerAssistantAccess.h"
#include "app/settings/AssistantSettingsView.h"
#include "app/shell/AppModel.h"
#include "design/theme/OrvaneAppearance.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/Keychain.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

namespace orvane::ORVANE_TEST_FILE {

using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

class MemoryKeychain : public SessionKeychain {
public:
    QMap<QString, QByteArray> items;
    QCoro::Task<std::optional<QByteArray>> read(QString account) override {
        std::optional<QByteArray> data;
        if (items.contains(account))
            data = items.value(account);
        co_return data;
    }
    QCoro::Task<void> write(QByteArray data, QString account) override {
        items.insert(account, data);
        co_return;
    }
    QCoro::Task<void> deleteItem(QString account) override {
        items.remove(account);
        co_return;
    }
};

void serveOpenAIModels(TestHttpServer& server, const QByteArray& ids) {
    server.setHandler([ids](const test::RecordedRequest& request) {
        if (request.path() == "/v1/models")
            return ScriptedResponse::json(200, R"({"data":[)" + ids + "]}");
        return ScriptedResponse::json(404, "{}");
    });
}

void serveNothing(TestHttpServer& server) {
    server.setHandler([](const test::RecordedRequest&) { return ScriptedResponse::json(503, "{}"); });
}

class AISettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_shared<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.ai" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
        keychain = std::make_shared<MemoryKeychain>();
        app->modelServerKeychain = keychain;
    }

    // Shows the page with only the configured server to look at, none of the usual ones.
    static ModelServerSection* showLookingOnlyAtTheConfiguredServer(AssistantSettingsView& page) {
        ModelServerSection* section = page.modelServerSection();
        if (section)
            section->usualServers = QList<ModelServerDetector::Candidate>{};
        page.resize(700, 900);
        page.show();
        return section;
    }

    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppModel> app;
    std::shared_ptr<MemoryKeychain> keychain;
};

} // namespace

TEST_F(AISettingsTest, ASilentTypedInServerIsNeverReplacedButTheFoundOneIsOffered) {
    TestHttpServer typedIn;
    serveNothing(typedIn);
    TestHttpServer lmStudio;
    serveOpenAIModels(lmStudio, R"({"id":"qwen3-8b"})");
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(typedIn.baseUrl());

    ModelServerSection section(app.get());
    section.usualServers =
        QList<ModelServerDetector::Candidate>{{ModelServerKind::localServer, lmStudio.baseUrl()}};
    section.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.offered().has_value(); }, 8000));
    // Nothing was written: the person's address and provider stay.
    EXPECT_EQ(settings->ollamaHost(), typedIn.baseUrl());
    EXPECT_EQ(settings->aiProvider(), AIProviderChoice::ollama);
    auto* offerText = section.findChild<QLabel*>("offerText");
    EXPECT_TRUE(offerText->isVisibleTo(&section));
    EXPECT_TRUE(offerText->text().contains("isn’t answering"));

    // Taking the offer is the person's choice.
    section.findChild<QPushButton*>("useFoundServer")->click();
    EXPECT_EQ(settings->aiProvider(), AIProviderChoice::openAICompatible);
    EXPECT_EQ(settings->localServerHost(), lmStudio.baseUrl());
    EXPECT_EQ(settings->ollamaHost(), typedIn.baseUrl());
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.models() == QStringList{"qwen3-8b"}; }, 8000));
}

TEST_F(AISettingsTest, WithNoServerChosenAFoundServerIsTakenAtOnce) {
    TestHttpServer lmStudio;
    serveOpenAIModels(lmStudio, R"({"id":"m"})");
    TestHttpServer silentUsual;
    serveNothing(silentUsual);
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(silentUsual.baseUrl());
    // Nothing stored: the address stands for the default one nobody chose.
    settings->defaults().remove("aiProvider");
    settings->defaults().remove("ollamaHost");

    ModelServerSection section(app.get());
    // The configured address is one of the usual ones here.
    section.usualServers = QList<ModelServerDetector::Candidate>{
        {ModelServerKind::ollama, silentUsual.baseUrl()}, {ModelServerKind::localServer, lmStudio.baseUrl()}};
    bool needsModel = true;
    QObject::connect(&section, &ModelServerSection::needsModelChanged,
                     [&](bool value) { needsModel = value; });
    section.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings->aiProvider() == AIProviderChoice::openAICompatible; }, 8000));
    EXPECT_EQ(settings->localServerHost(), lmStudio.baseUrl());
    EXPECT_FALSE(section.offered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.looking() && section.models().has_value(); }, 8000));
    EXPECT_FALSE(needsModel);
}

TEST_F(AISettingsTest, AChosenPresetAtItsUsualAddressIsNeverReplacedButTheFoundOneIsOffered) {
    TestHttpServer silentPreset;
    serveNothing(silentPreset);
    TestHttpServer ollama;
    ollama.setHandler([](const test::RecordedRequest& request) {
        if (request.path() == "/api/tags")
            return ScriptedResponse::json(200,
                                          R"({"models":[{"name":"qwen3:8b","model":"qwen3:8b","size":1}]})");
        return ScriptedResponse::json(404, "{}");
    });
    // LM Studio (or llama.cpp, or Jan) chosen at what counts as its usual address.
    settings->setAiProvider(AIProviderChoice::openAICompatible);
    settings->setLocalServerHost(silentPreset.baseUrl());

    ModelServerSection section(app.get());
    section.usualServers = QList<ModelServerDetector::Candidate>{
        {ModelServerKind::localServer, silentPreset.baseUrl()}, {ModelServerKind::ollama, ollama.baseUrl()}};
    section.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.offered().has_value(); }, 8000));
    EXPECT_EQ(section.offered()->host, ollama.baseUrl());
    EXPECT_EQ(settings->aiProvider(), AIProviderChoice::openAICompatible);
    EXPECT_EQ(settings->localServerHost(), silentPreset.baseUrl());
    EXPECT_EQ(settings->ollamaHost(), Settings::defaultOllamaHost());
}

TEST_F(AISettingsTest, WithAIOffNothingAsksAModelServer) {
    TestHttpServer server;
    server.setHandler([](const test::RecordedRequest&) {
        return ScriptedResponse::json(200, R"({"models":[{"name":"m","model":"m","size":1}]})");
    });
    settings->setOllamaHost(server.baseUrl());
    app->assistant()->setEnabled(false);
    app->assistant()->configure(app->services());

    // Settings › AI, the server section left on the page, and the composer's voice draft.
    AssistantSettingsView page(app.get());
    page.resize(700, 900);
    page.show();
    ModelServerSection section(app.get());
    section.show();
    settings->setOllamaHost(QUrl(server.baseUrl().toString() + "/"));
    const ComposerAssistant composer = composerAssistant(app.get());
    // quiet: time for what must not happen
    QTest::qWait(300);
    EXPECT_FALSE(composer.isModelReady());
    EXPECT_EQ(composer.provider(), nullptr);
    EXPECT_FALSE(page.availability().has_value());
    EXPECT_TRUE(server.requests().isEmpty());

    // Turned on, the page asks the chosen server.
    page.findChild<QCheckBox*>("aiEnabled")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 8000));
}

TEST_F(AISettingsTest, NothingAnywhereShowsHelpAndAsksForAModel) {
    TestHttpServer silent;
    serveNothing(silent);
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(silent.baseUrl());
    ModelServerSection section(app.get());
    section.usualServers = QList<ModelServerDetector::Candidate>{};
    bool needsModel = false;
    QObject::connect(&section, &ModelServerSection::needsModelChanged,
                     [&](bool value) { needsModel = value; });
    section.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.notFound(); }, 8000));
    EXPECT_TRUE(needsModel);
    EXPECT_EQ(section.findChild<QLabel*>("serverName")->text(), "None found on this computer");
    EXPECT_TRUE(section.findChild<QWidget*>("helpBlock")->isVisibleTo(&section));
    QList<QUrl> opened;
    app->openExternalURL = [&](const QUrl& url) { opened.append(url); };
    for (const char* name : {"getOllama", "getLMStudio"})
        EXPECT_TRUE(section.findChild<QPushButton*>(name)->property("external").toBool()) << name;
    section.findChild<QPushButton*>("getOllama")->click();
    EXPECT_EQ(opened, QList<QUrl>{ModelServerDetector::ollamaDownloadPage()});
}

// The status line and the server section say the same about the server: when the section
// finds Ollama answering (a server started after the page first looked), the status follows
// instead of still saying that no server runs.
TEST_F(AISettingsTest, TheStatusLineFollowsTheServerTheSectionFinds) {
    TestHttpServer ollama;
    bool running = false;
    ollama.setHandler([&running](const test::RecordedRequest& request) {
        if (!running)
            return ScriptedResponse::json(503, "{}");
        if (request.path() == "/api/tags")
            return ScriptedResponse::json(200, R"({"models":[{"name":"m","model":"m","size":1}]})");
        if (request.path() == "/api/version")
            return ScriptedResponse::json(200, R"({"version":"0.9.0"})");
        return ScriptedResponse::json(404, "{}");
    });
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(ollama.baseUrl());
    settings->setOllamaModel("m");
    app->assistant()->configure(app->services());

    AssistantSettingsView page(app.get());
    ModelServerSection* section = showLookingOnlyAtTheConfiguredServer(page);
    ASSERT_TRUE(section);
    auto* status = page.findChild<QLabel*>("status");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return page.availability().has_value() && section->notFound(); }, 8000));
    // This page is where a server is got: the status points below, not to this page.
    EXPECT_EQ(status->text(), "No model server is running on this computer. Open Ollama or LM Studio if you "
                              "have one, or get one under Model server below.");

    running = true;
    section->findChild<QPushButton*>("lookAgain")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->models() == QStringList{"m"}; }, 8000));
    EXPECT_EQ(section->findChild<QLabel*>("serverName")->text(),
              ModelServerDetector::serverDisplayName(ModelServerKind::ollama, ollama.baseUrl()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("Available"); }, 8000))
        << status->text().toStdString();
    EXPECT_TRUE(app->assistant()->availability() && app->assistant()->availability()->isAvailable());

    // And back: the server stops, the section looks again, and the status says so too.
    running = false;
    section->findChild<QPushButton*>("lookAgain")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->notFound(); }, 8000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return status->text().startsWith("No model server is running on this computer."); }, 8000))
        << status->text().toStdString();
}

TEST_F(AISettingsTest, ThePageFollowsTheSwitchAndTheChoiceOfModel) {
    AssistantSettingsView page(app.get());
    int checks = 0;
    page.checkAvailability = [&]() -> QCoro::Task<ModelAvailability> {
        ++checks;
        co_return ModelAvailability::unavailable(
            ModelAvailability::UnavailableReason::ollamaUnreachable("http://localhost:11434"));
    };
    page.resize(700, 900);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.availability().has_value(); }, 5000));
    auto* status = page.findChild<QLabel*>("status");
    EXPECT_TRUE(status->text().startsWith("No model server is running on this computer."));

    // Nothing stored: AI on, a model server chosen, its sections shown.
    EXPECT_TRUE(page.aiEnabled());
    EXPECT_TRUE(page.usesModelServer());
    ASSERT_TRUE(page.modelServerSection());
    EXPECT_TRUE(page.modelServerSection()->isVisibleTo(&page));

    page.findChild<QCheckBox*>("aiEnabled")->click();
    EXPECT_FALSE(page.aiEnabled());
    EXPECT_FALSE(settings->defaults().boolean("aiEnabled"));
    EXPECT_TRUE(page.findChild<QLabel*>("aiEnabledNote")->text().startsWith("Off."));
    EXPECT_FALSE(page.modelServerSection()->isVisibleTo(&page));
    page.findChild<QCheckBox*>("aiEnabled")->click();
    EXPECT_TRUE(page.modelServerSection()->isVisibleTo(&page));

    // Picking what is already picked writes nothing.
    int writes = 0;
    QObject::connect(settings.get(), &Settings::changed,
                     [&](const QString& key) { writes += key == "aiProvider"; });
    page.setUsesModelServer(true);
    EXPECT_EQ(writes, 0);
    page.setUsesModelServer(false);
    EXPECT_EQ(settings->aiProvider(), AIProviderChoice::appleIntelligence);
    EXPECT_FALSE(page.modelServerSection()->isVisibleTo(&page));
    EXPECT_EQ(page.findChild<QLabel*>("privacy")->text(),
              "Dictation and the assistant run on this computer. Audio and conversations never leave it.");
    page.setUsesModelServer(true);
    EXPECT_EQ(settings->aiProvider(), AIProviderChoice::ollama); // always Ollama first
    EXPECT_GE(checks, 2);                                        // a new choice is checked again
}

TEST_F(AISettingsTest, ARemoteServerOverPlainHttpIsSaidToGetTheChatUnencrypted) {
    const struct {
        const char* host;
        bool shown;
        bool unencrypted;
    } cases[] = {{"http://10.0.0.2:11434", true, true},
                 {"https://models.example.com", true, false},
                 {"http://localhost:11434", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        settings->setOllamaHost(QUrl(c.host));
        ServerAddressSection section(app.get());
        section.show();
        section.setExpanded(true);
        auto* notice = section.findChild<QLabel*>("remoteNotice");
        EXPECT_EQ(notice->isVisibleTo(&section), c.shown);
        EXPECT_EQ(notice->text().contains(ServerAddressSection::plainHttpWarning), c.unencrypted);
    }
}

TEST_F(AISettingsTest, AnAddressIsCheckedConfirmedWhenRemoteAndItsKeyKept) {
    ServerAddressSection section(app.get());
    section.show();
    auto* address = section.findChild<QLineEdit*>("address");
    auto* connectButton = section.findChild<QPushButton*>("connect");
    section.setExpanded(true);

    QTest::keyClicks(address, "   ");
    ASSERT_TRUE(connectButton->isEnabled());
    connectButton->click();
    EXPECT_EQ(section.problem(), "Enter the server's URL, such as http://localhost:11434.");
    QTest::keyClick(address, Qt::Key_Backspace);
    EXPECT_FALSE(section.problem()); // typing clears the error

    // A remote address is asked about first; declining changes nothing.
    QStringList asked;
    section.confirmRemote = [&](const QString& title, const QString&) {
        asked.append(title);
        return false;
    };
    QStringList messages;
    section.confirmRemote = [&](const QString& title, const QString& message) {
        asked.append(title);
        messages.append(message);
        return false;
    };
    address->setText("http://10.0.0.2:11434");
    connectButton->click();
    EXPECT_EQ(asked, QStringList{"Send conversations to 10.0.0.2?"});
    EXPECT_EQ(settings->ollamaHost(), Settings::defaultOllamaHost());
    // Plain http to another computer: the question says the chat goes unencrypted; https not.
    address->setText("https://models.example.com");
    connectButton->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].endsWith(ServerAddressSection::plainHttpWarning));
    EXPECT_FALSE(messages[1].contains("unencrypted"));

    // A server on this computer on an unusual port is probed at once and taken for its kind.
    TestHttpServer server;
    serveOpenAIModels(server, R"({"id":"m"})");
    settings->defaults().set(ServerAddressSection::localServerConfirmedKey, "http://10.0.0.9:1234");
    address->setText(server.baseUrl().toString());
    connectButton->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings->aiProvider() == AIProviderChoice::openAICompatible; }, 8000));
    EXPECT_EQ(settings->localServerHost(), server.baseUrl());
    EXPECT_FALSE(settings->defaults().contains(ServerAddressSection::localServerConfirmedKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.connecting(); }, 2000));
    EXPECT_TRUE(section.findChild<QPushButton*>("usualPorts")->isVisibleTo(&section));

    // The key belongs to the configured server.
    auto* key = section.findChild<QLineEdit*>("key");
    QTest::keyClicks(key, "  sk-1 ");
    section.findChild<QPushButton*>("saveKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.hasKey(); }, 2000));
    EXPECT_EQ(keychain->items.value(QStringLiteral("127.0.0.1:%1").arg(server.port())), "sk-1");
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(key->placeholderText(), "Saved");
    EXPECT_TRUE(section.findChild<QPushButton*>("removeKey")->isVisibleTo(&section));
    section.findChild<QPushButton*>("removeKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.hasKey(); }, 2000));
    EXPECT_TRUE(keychain->items.isEmpty());

    section.findChild<QPushButton*>("usualPorts")->click();
    EXPECT_EQ(settings->localServerHost(), Settings::defaultLocalServerHost());
    EXPECT_EQ(settings->aiProvider(), AIProviderChoice::openAICompatible); // the choice of provider stays
}

// Every picker of the page holds its value inside its frame, in both appearances: the model
// names a server lists are long.
TEST_F(AISettingsTest, EveryPickerShowsItsValueInsideItsFrame) {
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    TestHttpServer lmStudio;
    serveOpenAIModels(lmStudio, R"({"id":"qwen3-4b-instruct-2507-q4_k_m"})");
    settings->setAiProvider(AIProviderChoice::openAICompatible);
    settings->setLocalServerHost(lmStudio.baseUrl());
    settings->setLocalServerModel("qwen3-4b-instruct-2507-q4_k_m");
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        SCOPED_TRACE(toWire(theme).toStdString());
        OrvaneAppearance::instance().setTheme(theme);
        AssistantSettingsView page(app.get());
        page.checkAvailability = []() -> QCoro::Task<ModelAvailability> {
            co_return ModelAvailability::unavailable(
                ModelAvailability::UnavailableReason::ollamaUnreachable("http://localhost:11434"));
        };
        page.resize(560, 1400); // beside the settings list of a window 960 wide
        page.show();
        ASSERT_TRUE(page.modelServerSection());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto& models = page.modelServerSection()->models();
                return models && !models->isEmpty();
            },
            8000));
        // The models that fit, with their own picker, open.
        if (auto* toggle = page.findChild<QToolButton*>("modelsToggle"); toggle && !toggle->isChecked())
            toggle->click();
        QTest::qWait(20);
        int checked = 0;
        for (QComboBox* picker : page.findChildren<QComboBox*>()) {
            if (!picker->isVisibleTo(&page) || picker->currentText().isEmpty())
                continue;
            ++checked;
            QStyleOptionComboBox option;
            option.initFrom(picker);
            option.editable = picker->isEditable();
            option.currentText = picker->currentText();
            option.frame = picker->hasFrame();
            const QRect field = picker->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, picker);
            EXPECT_GE(field.width(), picker->fontMetrics().horizontalAdvance(picker->currentText()))
                << picker->objectName().toStdString() << ": " << picker->currentText().toStdString();
            EXPECT_TRUE(picker->rect().contains(field)) << picker->objectName().toStdString();
        }
        EXPECT_GE(checked, 2);
    }
}

// The page names the model the assistant uses when it is not the stored one, in each state of
// the server section, and says nothing when they agree.
TEST_F(AISettingsTest, ThePageNamesTheModelTheAssistantUses) {
    const QString missing = "qwen3:4b-instruct-2507-q4_K_M isn\u2019t installed, so the assistant is using "
                            "llama3.2:3b. Pick a model to change that.";
    const struct {
        const char* state;
        AIProviderChoice provider;
        QString stored; // empty: none chosen, the default model
        bool running;
        QString note; // empty: no note
    } states[] = {
        {"default model missing", AIProviderChoice::ollama, {}, true, missing},
        {"stored model installed", AIProviderChoice::ollama, "llama3.2:3b", true, {}},
        {"no server", AIProviderChoice::ollama, {}, false, {}},
        {"OpenAI-compatible server", AIProviderChoice::openAICompatible, {}, true, {}},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        TestHttpServer server;
        const bool running = state.running;
        server.setHandler([running](const test::RecordedRequest& request) {
            if (!running)
                return ScriptedResponse::json(503, "{}");
            if (request.path() == "/api/tags")
                return ScriptedResponse::json(
                    200, R"({"models":[{"name":"llama3.2:3b","model":"llama3.2:3b","size":1}]})");
            if (request.path() == "/api/version")
                return ScriptedResponse::json(200, R"({"version":"0.9.0"})");
            if (request.path() == "/v1/models")
                return ScriptedResponse::json(200, R"({"data":[{"id":"llama3.2:3b"}]})");
            return ScriptedResponse::json(404, "{}");
        });
        settings->setAiProvider(state.provider);
        settings->setOllamaHost(server.baseUrl());
        settings->setLocalServerHost(server.baseUrl());
        if (state.stored.isEmpty())
            settings->defaults().remove("ollamaModel");
        else
            settings->setOllamaModel(state.stored);
        app->assistant()->configure(app->services());

        AssistantSettingsView page(app.get());
        ModelServerSection* section = showLookingOnlyAtTheConfiguredServer(page);
        ASSERT_TRUE(section);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return page.availability().has_value() && !section->looking() &&
                       (section->notFound() || section->models().has_value()) &&
                       (!running || app->assistant()->activeModel().has_value());
            },
            8000));
        auto* note = section->findChild<QLabel*>("activeModelNote");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->isVisibleTo(&page), !state.note.isEmpty());
        if (!state.note.isEmpty()) {
            EXPECT_EQ(note->text(), state.note);
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
