/*
 * Checks the recommended models section against a real AppModel built on throwaway settings, cache
 * and session storage. Tests write to the settings object the application shares, expand the
 * section, then find rows and their controls by object name. Memory fit and command text need no
 * server; the button states are tested with a scripted HTTP server in Ollama's place, so those
 * tests wait for its answer to reach the section.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "ai/models/OllamaModelDownloads.h"
#include "app/assistant/RecommendedModelsSection.h"
#include "app/shell/AppModel.h"
#include "design/views/TagView.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/TestHttpServer.h"

namespace orvane::ORVANE_TEST_FILE {

using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

class RecommendedModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh UUID in the suite name keeps one test's settings from reaching another.
        settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            "orvane.test.models" + QUuid::createUuid().toString(QUuid::Id128)));
        app = std::make_unique<AppModel>(
            LaunchOptions{}, AppModel::Parts{settings, std::make_shared<DiskCache>("production", dir.path()),
                                             std::make_shared<InMemorySessionStorage>()});
    }

    // Gives null when no such row exists. Callers look rows up afresh instead of keeping the
    // pointer across a state change.
    QWidget* row(RecommendedModelsSection& section, const char* id) {
        return section.findChild<QWidget*>(QStringLiteral("model:") + QLatin1String(id));
    }
    // Neither lookup is checked for null, so expand the section before calling this.
    QString fit(RecommendedModelsSection& section, const char* id) {
        return row(section, id)->findChild<TagView*>("fit")->text();
    }

    // Declared before the application so that it is destroyed after it, and the cache folder
    // outlives its user.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<AppModel> app;
};

} // namespace

TEST_F(RecommendedModelsTest, FitsFollowThisComputersMemory) {
    RecommendedModelsSection section(app.get());
    section.physicalMemory = 17'179'869'184; // 16 GiB
    section.setExpanded(true);
    EXPECT_EQ(fit(section, "qwen3-4b-instruct-2507"), "Fits");
    EXPECT_EQ(fit(section, "qwen3-8b"), "Tight");
    EXPECT_EQ(fit(section, "llama3.2-3b"), "Fits");
    EXPECT_TRUE(section.findChild<QLabel*>("memorySentence")
                    ->text()
                    .startsWith("This computer has 16 GB of memory."));

    // Half the memory, 8 GiB, moves both rows checked below down: the 4B model from Fits to Too
    // large, the 3B one from Fits to Tight.
    section.physicalMemory = 8ull << 30;
    // Collapsing and expanding again makes the rows take up the new memory figure.
    section.setExpanded(false);
    section.setExpanded(true);
    EXPECT_EQ(fit(section, "qwen3-4b-instruct-2507"), "Too large");
    EXPECT_EQ(fit(section, "llama3.2-3b"), "Tight");
}

TEST_F(RecommendedModelsTest, CommandsForEachServerApplication) {
    using Preset = LocalServerConfiguration::Preset;
    // Relies on the catalog's order: the second entry must be Qwen3 8B.
    const LocalModel& qwen8 = LocalModelCatalog::models()[1];
    // The server kind decides first: with Ollama the LM Studio preset has no effect on the
    // command.
    EXPECT_EQ(RecommendedModelsSection::command(qwen8, ModelServerKind::ollama, Preset::lmStudio),
              "ollama pull qwen3:8b");
    EXPECT_EQ(RecommendedModelsSection::command(qwen8, ModelServerKind::localServer, Preset::llamaCpp),
              "llama-server -hf lmstudio-community/Qwen3-8B-GGUF:Q4_K_M --jinja -c 16384 --port 8080");
    // LM Studio gets just the repository name to look up, not a command line.
    EXPECT_EQ(RecommendedModelsSection::command(qwen8, ModelServerKind::localServer, Preset::lmStudio),
              "lmstudio-community/Qwen3-8B-GGUF");
}

TEST_F(RecommendedModelsTest, AnOllamaServerOnThisComputerOffersDownloadsForWhatItLacks) {
    TestHttpServer ollama;
    ollama.setHandler([](const test::RecordedRequest& request) {
        // Listing only qwen3:8b makes llama3.2:3b the model this server lacks, which is what
        // brings up its download button.
        if (request.path() == "/api/tags")
            return ScriptedResponse::json(200, R"({"models":[{"name":"qwen3:8b"}]})");
        if (request.path() == "/api/pull") {
            // Success comes in a separate, later piece, so the pull is still running when the test
            // looks for the cancel button.
            ScriptedResponse slow;
            slow.pieces.append({0, "{\"status\":\"pulling manifest\"}\n"});
            slow.pieces.append({5000, "{\"status\":\"success\"}\n"});
            return slow;
        }
        return ScriptedResponse::json(404, "{}");
    });
    // Provider, host and model are set before the section exists, so its first query already goes
    // to the scripted server.
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(ollama.baseUrl());
    settings->setOllamaModel("qwen3:8b");
    RecommendedModelsSection section(app.get());
    section.setExpanded(true);
    section.show();
    // The list stays empty until the server has answered; only then can the section tell installed
    // models from missing ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.serverModels().has_value(); }, 5000));

    auto* qwen8 = row(section, "qwen3-8b");
    EXPECT_EQ(qwen8->findChild<QPushButton*>("use")->text(), "In use");
    EXPECT_FALSE(qwen8->findChild<QPushButton*>("use")->isEnabled());
    auto* download = row(section, "llama3.2-3b")->findChild<QPushButton*>("download");
    ASSERT_TRUE(download);
    download->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The row is looked up again on each poll and checked for null, since a state change
            // may replace it.
            return row(section, "llama3.2-3b") &&
                   row(section, "llama3.2-3b")->findChild<QPushButton*>("cancelDownload");
        },
        3000));
    EXPECT_EQ(row(section, "llama3.2-3b")->findChild<QLabel*>("pullSummary")->text(), "Starting…");
    row(section, "llama3.2-3b")->findChild<QPushButton*>("cancelDownload")->click();
    // Downloads are keyed by the Ollama name, llama3.2:3b, while rows use the catalog id,
    // llama3.2-3b. The download has to stop before the row can offer it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->modelDownloads()->isRunning("llama3.2:3b"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return row(section, "llama3.2-3b") &&
                   row(section, "llama3.2-3b")->findChild<QPushButton*>("download");
        },
        3000));
}

// With no model server answering, the chosen model is chosen, not in use.
TEST_F(RecommendedModelsTest, WithNoServerAnsweringTheChosenModelIsNotInUse) {
    // This server does answer, but with 404 to every request, so it never counts as a model
    // server.
    TestHttpServer notOllama;
    notOllama.setHandler([](const test::RecordedRequest&) { return ScriptedResponse::json(404, "{}"); });
    settings->setAiProvider(AIProviderChoice::ollama);
    settings->setOllamaHost(notOllama.baseUrl());
    settings->setOllamaModel("qwen3:8b");
    RecommendedModelsSection section(app.get());
    section.setExpanded(true);
    int renders = 0;
    // serverModels stays empty here and gives nothing to wait for, so the test counts state
    // changes instead. Connecting before show keeps the first one from being missed.
    QObject::connect(&section, &RecommendedModelsSection::stateChanged, [&] { ++renders; });
    section.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return renders > 0; }, 5000));
    EXPECT_FALSE(section.serverModels().has_value());
    auto* use = row(section, "qwen3-8b")->findChild<QPushButton*>("use");
    ASSERT_TRUE(use);
    EXPECT_EQ(use->text(), "Chosen");
    EXPECT_FALSE(use->isEnabled());
    // Other models can still be picked without a server; only the chosen row's button is disabled.
    EXPECT_EQ(row(section, "llama3.2-3b")->findChild<QPushButton*>("use")->text(), "Use");
}

} // namespace orvane::ORVANE_TEST_FILE
