// Reopening a long conversation: one chat of 500 messages (half the person's, half the
// assistant's Markdown answers, about 300 kB of JSON) read back from the history file, and the
// same with every answer turned into its Markdown document (goal for the read: well under
// 150 ms; measured about 6 ms of CPU for the read and 30 ms with the Markdown).

#include "ai/chat/ChatRow.h"
#include "ai/dispatch/OrvaneAssistantAPI.h"
#include "ai/history/ChatHistoryStore.h"
#include "ai/providers/FoundationModelProvider.h"
#include "ai/session/AssistantSession.h"
#include "app/assistant/AssistantHistoryModel.h"
#include "app/assistant/AssistantPanelView.h"
#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatStyle.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "app/assistant/chat/ScrollToBottomPill.h"
#include "bench/BenchApplication.h"
#include "design/views/MarkdownDocument.h"

#include <benchmark/benchmark.h>

#include <functional>

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>

namespace orvane::bench {

namespace {

constexpr int messageCount = 500;

QString answer(int i) {
    return QStringLiteral(
               "## Step %1\n\nI looked at **ORVN-%1** and its *three* comments. The "
               "owner is Ada; the due date moved to `2027-01-%2`.\n\n"
               "- Checked the cycle\n- Read [the spec](https://example.com/%1)\n- Drafted a reply\n\n"
               "1. Ask Ada\n2. Update the estimate\n")
        .arg(i)
        .arg(10 + i % 20);
}

QJsonObject longSnapshot() {
    QJsonArray items;
    for (int i = 0; i < messageCount; ++i) {
        const bool user = i % 2 == 0;
        QJsonObject kind =
            user ? QJsonObject{{"user", QJsonObject{{"text", QStringLiteral("Question %1 about the "
                                                                            "sprint and its open "
                                                                            "issues?")
                                                                 .arg(i)}}}}
                 : QJsonObject{{"assistant", QJsonObject{{"text", answer(i)}, {"streaming", false}}}};
        items.append(QJsonObject{{"id", QString::number(i)}, {"kind", kind}});
    }
    return {{"items", items}, {"checkpoint", QJsonObject{}}, {"cumulativeTokens", 42000}};
}

struct Fixture {
    QTemporaryDir dir;
    ChatHistoryStore store{dir.path()};
    QString scope = ChatHistoryStore::scopeKey("bench", "user", "workspace");

    Fixture() {
        store.saveNow(SavedChat::make("long", longSnapshot(), QDateTime::currentDateTimeUtc(), "Question 0"),
                      scope);
    }
};

} // namespace

static void BM_ChatHistoryLoad500Messages(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        const auto loaded = fixture.store.loadNow(fixture.scope);
        if (loaded.chats.size() != 1)
            state.SkipWithError("chat missing");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_ChatHistoryLoad500Messages)->Unit(benchmark::kMillisecond);

static void BM_ChatHistoryLoadAndReadMarkdown(benchmark::State& state) {
    ensureApplication();
    Fixture fixture;
    for (auto _ : state) {
        const auto loaded = fixture.store.loadNow(fixture.scope);
        // A cold cache each time: a reopened chat has not been drawn yet.
        int blocks = 0;
        for (const auto& item : loaded.chats.value(0).snapshot.value("items").toArray()) {
            const QJsonObject assistant =
                item.toObject().value("kind").toObject().value("assistant").toObject();
            if (!assistant.isEmpty())
                blocks += int(MarkdownDocument(assistant.value("text").toString()).blocks().size());
        }
        benchmark::DoNotOptimize(blocks);
    }
}
BENCHMARK(BM_ChatHistoryLoadAndReadMarkdown)->Unit(benchmark::kMillisecond);

namespace {

AssistantSnapshot longConversation() {
    AssistantSnapshot snapshot;
    for (int i = 0; i < messageCount; ++i) {
        const QString id = QString::number(i);
        if (i % 2 == 0)
            snapshot.items.append(AssistantItem{
                id, AssistantItem::User{QStringLiteral("Question %1 about the sprint?").arg(i)}});
        else
            snapshot.items.append(AssistantItem{id, AssistantItem::Assistant{answer(i), false}});
    }
    snapshot.cumulativeTokens = 42000;
    return snapshot;
}

} // namespace

namespace {

// Reopens the saved long chat into a fresh session, then hands the session to `show`; the
// session is saved and closed outside the timing.
void reopenLongChat(benchmark::State& state, const std::function<void(AssistantSession&)>& show) {
    ensureApplication();
    QTemporaryDir dir;
    auto store = std::make_shared<ChatHistoryStore>(dir.path());
    const QString scope = ChatHistoryStore::scopeKey("bench", "user", "workspace");
    store->saveNow(AssistantHistoryModel::record("long", longConversation(), QDateTime::currentDateTimeUtc()),
                   scope);
    auto provider = std::make_shared<FoundationModelProvider>(std::make_shared<UnavailableOnDeviceModel>());
    for (auto _ : state) {
        auto session = std::make_unique<AssistantSession>(
            provider, std::make_shared<OrvaneAssistantAPI>(ServiceAPI(), std::nullopt),
            AssistantSession::nativeOptions());
        AssistantHistoryModel history(store);
        history.bind(session.get(), scope);
        bench::spinUntil([&] { return history.ready(); });
        if (session->items().size() != messageCount)
            state.SkipWithError("chat not restored");
        if (show)
            show(*session);
        state.PauseTiming();
        // The save is waited for too: one still running when the folder goes would make it again.
        bool flushed = false;
        auto flush = [](AssistantSession* session, std::optional<ChatWork> saved,
                        bool* flushed) -> QCoro::Task<void> {
            if (saved)
                co_await *saved;
            co_await session->flushPendingWork();
            *flushed = true;
        }(session.get(), history.saveNow(), &flushed);
        bench::spinUntil([&] { return flushed; });
        session.reset();
        state.ResumeTiming();
    }
}

} // namespace

// The whole road of reopening the assistant: the history model reads the newest chat of the
// scope from the file, decodes it and restores it into a fresh session (goal: under 150 ms;
// measured 11 ms on a quiet machine, about 80 ms on a busy one).
static void BM_ChatHistoryRestoreIntoSession(benchmark::State& state) {
    reopenLongChat(state, {});
}
BENCHMARK(BM_ChatHistoryRestoreIntoSession)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reopening the assistant as the person sees it: the restore above, then the session's items
// turned into the panel's entries, folded, and laid out in the transcript view until its first
// frame is drawn at the latest message (goal: under 150 ms; measured about 72 ms, of which
// 12 ms is the restore; only the newest rows are built, older ones as the person scrolls up).
static void BM_ChatHistoryRestoreAndShow(benchmark::State& state) {
    ensureApplication();
    ChatMotion::setReduced(true);
    QImage frame(QSize(360, 800), QImage::Format_ARGB32_Premultiplied);
    reopenLongChat(state, [&](AssistantSession& session) {
        const QList<ChatRow> rows = ChatTranscriptFolding::fold(AssistantPanelView::entries(session.items()));
        auto* stack = new ChatRowsStack(
            rows, [](const ChatRow& row) -> QWidget* { return new ChatRowView(row, nullptr, {}, {}); });
        auto view = std::make_unique<ChatTranscriptView>(
            0, stack, [](std::function<void()> action) { return new ScrollToBottomPill(std::move(action)); });
        view->resize(360, 800);
        view->show();
        QCoreApplication::processEvents();
        view->scrollToBottom();
        view->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
        if (rows.isEmpty())
            state.SkipWithError("chat not shown");
        // Closing the view is part of the untimed tear-down.
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    });
}
BENCHMARK(BM_ChatHistoryRestoreAndShow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace orvane::bench
