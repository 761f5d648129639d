// Scrolling a long chat in the transcript view: 500 messages (250 questions and 250 Markdown
// answers) with two tool steps per turn, folded and drawn as the panel draws them, in a
// 420 × 800 view on the offscreen platform. One iteration moves the view 120 points and
// renders one frame (goal: under 8 ms per frame; measured about 5 ms on a quiet 8-core
// machine, 8.75 ms of CPU under a load of about 20).

#include "ai/chat/ChatRow.h"
#include "app/assistant/chat/ChatRowView.h"
#include "app/assistant/chat/ChatStyle.h"
#include "app/assistant/chat/ChatTranscriptView.h"
#include "app/assistant/chat/ScrollToBottomPill.h"
#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

namespace orvane::bench {

namespace {

constexpr int turns = 250;

QList<ChatEntry> transcript() {
    QList<ChatEntry> entries;
    for (int turn = 0; turn < turns; ++turn) {
        const QString n = QString::number(turn);
        entries << ChatEntry::user(QStringLiteral("u") + n,
                                   QStringLiteral("What changed on ORVN-%1 this week?").arg(n));
        for (int call = 0; call < 2; ++call) {
            ChatToolStep step;
            step.id = QStringLiteral("t%1-%2").arg(n).arg(call);
            step.label = call == 0 ? QStringLiteral("Searched work") : QStringLiteral("Read ORVN-%1").arg(n);
            step.status = ChatToolStep::Status::done;
            step.tool = call == 0 ? QStringLiteral("search_work") : QStringLiteral("get_issue");
            step.details = {{QStringLiteral("Found"), QStringLiteral("3 issues"), std::nullopt}};
            step.chips = {{QStringLiteral("Open ORVN-") + n, std::nullopt, std::nullopt,
                           QStringLiteral("/issues/") + n}};
            entries << ChatEntry::tool(step);
        }
        entries << ChatEntry::assistant(
            QStringLiteral("a") + n,
            QStringLiteral(
                "## ORVN-%1\n\nThe owner is **Ada**; the due date moved to `2027-01-%2`.\n\n"
                "- Checked the cycle\n- Read [the thread](https://example.com/%1)\n- Drafted a reply\n")
                .arg(n)
                .arg(10 + turn % 20),
            false);
    }
    return entries;
}

void BM_ChatTranscriptScrollFrame(benchmark::State& state) {
    ensureApplication();
    ChatMotion::setReduced(true);
    const QList<ChatRow> rows = ChatTranscriptFolding::fold(transcript());
    auto* stack = new ChatRowsStack(
        rows, [](const ChatRow& row) -> QWidget* { return new ChatRowView(row, nullptr, {}, {}); });
    ChatTranscriptView view(
        0, stack, [](std::function<void()> action) { return new ScrollToBottomPill(std::move(action)); });
    view.resize(420, 800);
    view.show();
    QCoreApplication::processEvents();
    // Every older row is built first, so each iteration is one frame of drawing only (the
    // building of older rows as the person scrolls up is counted by the reopening benchmark).
    stack->buildEarlierRows(stack->unbuiltRows());
    QCoreApplication::processEvents();
    view.scrollToBottom();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    QImage frame(view.size() * view.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(view.devicePixelRatioF());
    int value = bar->maximum();
    for (auto _ : state) {
        value -= 120;
        if (value < 0)
            value = bar->maximum();
        bar->setValue(value);
        QCoreApplication::processEvents();
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = double(rows.size());
    state.counters["contentHeight"] = double(bar->maximum() + view.viewport()->height());
    ChatMotion::setReduced(false);
}

} // namespace

BENCHMARK(BM_ChatTranscriptScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace orvane::bench
