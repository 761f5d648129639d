/*
 * Checks model downloads from Ollama at two levels. The lower one folds lines of the JSON stream,
 * one after another, into a progress value and builds the pull request. The upper one runs whole
 * downloads against a scripted server and watches progress, signals and toasts. Downloads advance
 * only while the Qt event loop runs, so those tests start a pull, check the immediate state and
 * then wait for it to stop running.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "ai/models/OllamaModelDownloads.h"
#include "ai/models/OllamaPullProgress.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

namespace orvane::ORVANE_TEST_FILE {
using Phase = OllamaPullProgress::Phase;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Applies the lines in order to a fresh value. An error line throws out of here, so tests that
// expect one call apply themselves.
OllamaPullProgress fold(const QList<QByteArray>& lines) {
    OllamaPullProgress progress;
    for (const QByteArray& line : lines)
        progress.apply(line);
    return progress;
}

// One status line for a layer. The digest identifies the layer, so repeated calls with the same
// digest update one layer and a new digest adds another.
QByteArray layerLine(const char* digest, qint64 total, qint64 completed) {
    return QJsonDocument(
               QJsonObject{
                   {"status", "pulling"}, {"digest", digest}, {"total", total}, {"completed", completed}})
        .toJson(QJsonDocument::Compact);
}

struct Toasts {
    QList<std::tuple<OrvaneTone, QString, std::optional<QString>>> shown;
    // The callback holds a pointer to this object, so the Toasts must outlive every download that
    // was given it.
    OllamaModelDownloads::Toast sink() {
        return [this](OrvaneTone tone, const QString& title, const std::optional<QString>& body) {
            shown.append({tone, title, body});
        };
    }
};

// Each line is sent as a separate piece ending in a newline, so the reader meets the stream bit by
// bit as in a real download.
ScriptedResponse stream(int status, QList<QByteArray> lines, bool drop = false) {
    ScriptedResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "application/x-ndjson"}};
    for (const QByteArray& line : lines)
        response.pieces.append({5, line + "\n"});
    response.dropAfterPieces = drop;
    return response;
}

} // namespace

TEST(OllamaPullProgress, FoldsLayersAndStatuses) {
    EXPECT_EQ(fold({R"({"status":"pulling manifest"})"}).pullSummary(), "Starting…");
    // No layer has told its size yet, so there is no fraction, which is different from a fraction
    // of 0.
    EXPECT_FALSE(fold({R"({"status":"pulling manifest"})"}).fraction());

    // 500,000,000 of 2,500,000,000 bytes is 0.2, and the summary uses decimal gigabytes: 0.5 of
    // 2.5.
    auto one = fold({layerLine("a", 2'500'000'000, 500'000'000)});
    EXPECT_EQ(one.phase, Phase::downloading);
    EXPECT_EQ(one.totalBytes(), 2'500'000'000);
    EXPECT_EQ(one.completedBytes(), 500'000'000);
    EXPECT_DOUBLE_EQ(*one.fraction(), 0.2);
    EXPECT_EQ(one.pullSummary(), "0.5 of 2.5 GB");
    one.apply(layerLine("a", 2'500'000'000, 400'000'000)); // never goes down
    EXPECT_EQ(one.completedBytes(), 500'000'000);
    one.apply(layerLine("a", 2'500'000'000, 3'000'000'000)); // counts at most its size
    EXPECT_EQ(one.completedBytes(), 2'500'000'000);

    // Layers are summed before dividing: 1.0 GB done of 1.0 + 1.0 GB gives 0.5, even though the
    // first layer is complete.
    const auto two = fold({layerLine("a", 1'000'000'000, 1'000'000'000), layerLine("b", 1'000'000'000, 0)});
    EXPECT_DOUBLE_EQ(*two.fraction(), 0.5);
    EXPECT_EQ(two.pullSummary(), "1.0 of 2.0 GB");

    EXPECT_EQ(fold({layerLine("a", 0, 0)}).phase, Phase::starting); // total 0: a status line
    const auto verifying = fold({layerLine("a", 10, 10), R"({"status":"verifying sha256 digest"})"});
    EXPECT_EQ(verifying.phase, Phase::finishing);
    EXPECT_EQ(verifying.pullSummary(), "Checking the download…");
    // Success alone sets the fraction to 1, without any layer having been seen.
    const auto done = fold({R"({"status":"success"})"});
    EXPECT_EQ(done.pullSummary(), "Downloaded");
    EXPECT_DOUBLE_EQ(*done.fraction(), 1.0);
    // Status words are matched with their case, so "Success" doesn't end the download.
    EXPECT_EQ(fold({R"({"status":"Success"})"}).phase, Phase::starting);

    // Lines that aren't JSON, are blank, lack known fields or carry a size of the wrong type must
    // leave the value exactly as it was.
    const OllamaPullProgress before = fold({layerLine("a", 10, 5)});
    OllamaPullProgress after = before;
    for (const QByteArray& junk :
         {QByteArray("plain words"), QByteArray("{}"), QByteArray("   "),
          QByteArray(R"({"total":"12","digest":"a"})"), QByteArray(R"({"total":1.5})")})
        after.apply(junk);
    EXPECT_EQ(after, before);

    OllamaPullProgress failing = before;
    try {
        // The line carries both an error and a success status: the error wins, and it is raised
        // before anything in the progress changes.
        failing.apply(R"({"error":"pull model manifest: file does not exist","status":"success"})");
        // Reached only if apply returned normally.
        ADD_FAILURE() << "no failure raised";
    } catch (const OllamaPullProgress::Failure& failure) {
        EXPECT_EQ(failure.message(), "pull model manifest: file does not exist");
    }
    EXPECT_EQ(failing, before);
}

TEST(OllamaPullProgress, RequestAndInstalledRule) {
    const HTTPRequest request =
        OllamaPullProgress::makePullRequest(QUrl("http://localhost:11434"), "qwen3:8b");
    EXPECT_EQ(request.url, QUrl("http://localhost:11434/api/pull"));
    EXPECT_EQ(request.method, "POST");
    // The body is compared as exact bytes, so key order and the lack of spaces count too.
    EXPECT_EQ(*request.body, R"({"model":"qwen3:8b","stream":true})");
    ASSERT_EQ(request.headers.pairs().size(), 1);
    EXPECT_EQ(request.headers.pairs()[0].first, "Content-Type");

    // A name without a tag means ":latest", and case is ignored.
    EXPECT_TRUE(isModelInstalled("Llama3.2", {"llama3.2:latest"}));
    // The installed "qwen3" stands for "qwen3:latest", so neither entry satisfies the tag 8b.
    EXPECT_FALSE(isModelInstalled("qwen3:8b", {"qwen3:4b", "qwen3"}));
    EXPECT_TRUE(isModelInstalled("qwen3:4b-instruct-2507-q4_K_M", {"QWEN3:4B-INSTRUCT-2507-Q4_K_M"}));
    // Another tag of the same model is not enough: the missing tag means latest, not any.
    EXPECT_FALSE(isModelInstalled("llama3.2", {"llama3.2:3b"}));
}

TEST(OllamaModelDownloads, ASuccessfulPullCountsOnceAndSaysSo) {
    TestHttpServer server;
    server.enqueue(stream(200, {layerLine("a", 100, 50), layerLine("a", 100, 100),
                                R"({"status":"verifying sha256 digest"})", R"({"status":"success"})"}));
    OllamaModelDownloads downloads;
    Toasts toasts;
    // The spy is attached before the pull so that no signal can be missed.
    QSignalSpy finished(&downloads, &OllamaModelDownloads::finishedChanged);
    downloads.pull("qwen3:8b", server.baseUrl(), "Qwen3 8B", toasts.sink());
    // A second pull of a running model is dropped; the single toast and single request at the end
    // prove it.
    downloads.pull("qwen3:8b", server.baseUrl(), "Qwen3 8B", toasts.sink()); // already running
    ASSERT_TRUE(downloads.progress("qwen3:8b"));
    // The entry exists as soon as pull returns, before the event loop has handled any answer.
    EXPECT_EQ(downloads.progress("qwen3:8b")->phase, Phase::starting);

    // Runs the event loop until the download ends, for at most 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads.isRunning("qwen3:8b"); }, 5000));
    EXPECT_EQ(downloads.finished(), 1);
    EXPECT_EQ(finished.size(), 1);
    // Progress is removed once the download is over, so a finished model has no entry.
    EXPECT_FALSE(downloads.progress("qwen3:8b"));
    ASSERT_EQ(toasts.shown.size(), 1);
    EXPECT_EQ(toasts.shown[0],
              std::make_tuple(OrvaneTone::ok, QString("Qwen3 8B downloaded"), std::optional<QString>()));
    EXPECT_EQ(server.requests().size(), 1);
}

// Each failure gives one bad toast whose body tells the cause, and none counts as finished.
TEST(OllamaModelDownloads, FailuresSayWhyAndRemoteServersAreNotAsked) {
    struct Case {
        const char* name;
        ScriptedResponse response;
        QString body;
    };
    // The body comes from the server's error line if there is one, else from the HTTP status. A
    // stream with status 200 that ends without "success" is a failure too, even with all bytes
    // received.
    const QList<Case> cases = {
        {"error line", stream(404, {R"({"error":"pull model manifest: file does not exist"})"}),
         "pull model manifest: file does not exist"},
        {"empty 500", ScriptedResponse::json(500, ""), "Ollama answered with HTTP 500."},
        {"ends early", stream(200, {layerLine("a", 10, 10), R"({"status":"verifying sha256 digest"})"}),
         "Ollama stopped before the model finished downloading."},
    };
    // Server, downloads and toasts are new for each case, so counts can't carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.enqueue(c.response);
        OllamaModelDownloads downloads;
        Toasts toasts;
        downloads.pull("m", server.baseUrl(), "M", toasts.sink());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads.isRunning("m"); }, 5000));
        EXPECT_EQ(downloads.finished(), 0);
        ASSERT_EQ(toasts.shown.size(), 1);
        EXPECT_EQ(std::get<0>(toasts.shown[0]), OrvaneTone::bad);
        EXPECT_EQ(std::get<1>(toasts.shown[0]), "M didn’t download");
        EXPECT_EQ(std::get<2>(toasts.shown[0]), c.body);
    }

    OllamaModelDownloads downloads;
    Toasts toasts;
    // A remote address and an invalid one are both turned down inside pull itself, so the checks
    // can follow without waiting, and no toast appears.
    downloads.pull("m", QUrl("http://192.168.1.20:11434"), "M", toasts.sink());
    downloads.pull("m", QUrl("ftp://localhost"), "M", toasts.sink());
    EXPECT_FALSE(downloads.isRunning("m"));
    EXPECT_TRUE(downloads.active().isEmpty());
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST(OllamaModelDownloads, CancellingEndsQuietly) {
    TestHttpServer server;
    ScriptedResponse slow = stream(200, {layerLine("a", 100, 1)});
    // The success line is held back for a long pause, which leaves time to cancel while the
    // transfer is open.
    slow.pieces.append({3000, "{\"status\":\"success\"}\n"});
    server.enqueue(slow);
    OllamaModelDownloads downloads;
    Toasts toasts;
    downloads.pull("m", server.baseUrl(), "M", toasts.sink());
    // Waits until the first layer line has been applied. The entry is tested before it is read
    // because it may be absent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return downloads.progress("m") && downloads.progress("m")->phase == Phase::downloading; },
        3000));
    downloads.cancel("m");
    // The end of a cancelled download may come later through the event loop, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads.isRunning("m"); }, 3000));
    EXPECT_TRUE(downloads.active().isEmpty());
    // A cancelled download is neither a success nor a failure: no count and no toast.
    EXPECT_EQ(downloads.finished(), 0);
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST(OllamaModelDownloads, PublishesOnlyWhenTheBarMoves) {
    // One layer of 1 GB in 1,000 lines of 100 kB: a change of phase and 20 half-per-cent steps.
    QByteArray body;
    // The last line reaches 1000 × 100,000 = 100,000,000 bytes, a tenth of the layer. That is 10
    // per cent, or 20 steps of 0.5, and the change to downloading adds one: 21.
    for (int i = 1; i <= 1000; ++i)
        body += layerLine("a", 1'000'000'000, qint64(i) * 100'000) + "\n";
    TestHttpServer server;
    ScriptedResponse response;
    response.pieces.append({0, body});
    server.enqueue(response);
    OllamaModelDownloads downloads;
    int published = 0;
    // Signals in the starting phase are left out, and so is the one at the end, when the entry is
    // already gone.
    QObject::connect(&downloads, &OllamaModelDownloads::activeChanged, [&](const QString&) {
        if (downloads.progress("m") && downloads.progress("m")->phase != Phase::starting)
            ++published;
    });
    // The stream has no success line, so this pull ends as a failure, and it does so with an empty
    // toast callback.
    downloads.pull("m", server.baseUrl(), "M", {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads.isRunning("m"); }, 5000));
    EXPECT_EQ(published, 21);
}

} // namespace orvane::ORVANE_TEST_FILE
