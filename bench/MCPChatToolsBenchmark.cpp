// One large read in the agent chat: a 1 MB MCP tool result listing 5,000 issues goes through
// the chat's handle table and result compactor as the chat tool runtime sends it (segments,
// learning every record, then the compact text with handles for the model and the card's rows).
// Goal: under 20 ms per result. The text form includes reading the JSON; the structured form
// starts from the value; the last one is the model's text and the card alone, after learning.
// A Markdown result of 0.65, 1, 1.3, 2.6 and 4 MB has its UUIDs replaced by handles (goal: a 1 MB
// one under 10 ms, and time growing in step with the size: per character, 4 MB within 1.2 times
// 1 MB), and so has a hostile line of 200 KB in five shapes.

#include "agent/chat/MCPHandleTable.h"
#include "agent/chat/MCPResultCompactor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <QElapsedTimer>

namespace orvane::bench {

namespace {

constexpr int kRecords = 5000;

QString uuid(int kind, int index) {
    return QStringLiteral("%1-%2-4%3-8%4-%5")
        .arg(kind, 8, 16, QLatin1Char('0'))
        .arg(index % 0x10000, 4, 16, QLatin1Char('0'))
        .arg(index % 0x1000, 3, 16, QLatin1Char('0'))
        .arg(kind % 0x1000, 3, 16, QLatin1Char('0'))
        .arg(index, 12, 16, QLatin1Char('0'));
}

// 5,000 issues with their assignees and links: 1 MB.
QByteArray issueList() {
    QStringList items;
    items.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        const QString key = QStringLiteral("ORVN-%1").arg(i + 1);
        items.append(
            QStringLiteral(R"({"id":"%1","identifier":"%2","title":"Floor %3","status":"Todo",)"
                           R"("assigneeId":"%4","url":"https://orvane.example/issues/%2","revision":%5})")
                .arg(uuid(1, i), key, QString::number(i), uuid(2, i % 40))
                .arg(i % 9 + 1));
    }
    return QStringLiteral(R"({"issues":[%1],"hasMore":true,"nextCursor":"c2"})")
        .arg(items.join(QLatin1Char(',')))
        .toUtf8();
}

const QByteArray& resultText() {
    static const QByteArray text = issueList();
    return text;
}

void runResult(benchmark::State& state, const MCPCallToolResult& result) {
    const std::optional<QString> kind = QStringLiteral("issue");
    for (auto _ : state) {
        auto table = std::make_shared<MCPHandleTable>();
        const MCPResultCompactor compactor(ChatModelProfile::localServer(32768), table);
        const QList<MCPResultCompactor::Segment> segments = MCPResultCompactor::segments(result);
        compactor.learn(segments, kind);
        const QString json = compactor.compact(segments, kind);
        const auto card = MCPResultCompactor::presentation(segments, kind);
        if (!card || card->rows.size() != 50 || !json.contains(QLatin1StringView("\"id\":\"issue1\"")) ||
            !table->resolve(QStringLiteral("ORVN-5000")))
            state.SkipWithError("the result was not compacted");
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * resultText().size());
    state.SetLabel(QStringLiteral("%1 bytes").arg(resultText().size()).toStdString());
}

void BM_MCPChatLargeResultText(benchmark::State& state) {
    MCPCallToolResult result;
    result.content.append(MCPContent{QStringLiteral("text"), QString::fromUtf8(resultText())});
    runResult(state, result);
}
BENCHMARK(BM_MCPChatLargeResultText)->Unit(benchmark::kMillisecond);

void BM_MCPChatLargeResultStructured(benchmark::State& state) {
    MCPCallToolResult result;
    result.structuredContent = *MCPResultCompactor::parseJSONText(QString::fromUtf8(resultText()));
    runResult(state, result);
}
BENCHMARK(BM_MCPChatLargeResultStructured)->Unit(benchmark::kMillisecond);

void BM_MCPChatLargeResultCompactOnly(benchmark::State& state) {
    MCPCallToolResult result;
    result.structuredContent = *MCPResultCompactor::parseJSONText(QString::fromUtf8(resultText()));
    const std::optional<QString> kind = QStringLiteral("issue");
    const QList<MCPResultCompactor::Segment> segments = MCPResultCompactor::segments(result);
    auto table = std::make_shared<MCPHandleTable>();
    const MCPResultCompactor compactor(ChatModelProfile::localServer(32768), table);
    compactor.learn(segments, kind);
    for (auto _ : state) {
        const QString json = compactor.compact(segments, kind);
        const auto card = MCPResultCompactor::presentation(segments, kind);
        if (!card || !json.contains(QLatin1StringView("\"id\":\"issue1\"")))
            state.SkipWithError("the result was not compacted");
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_MCPChatLargeResultCompactOnly)->Unit(benchmark::kMillisecond);

// A Markdown list of issues as a text tool result gives it, of at least `bytes` bytes: per item
// its listed id, an assignee in the text, a link that must keep its id, and a quoted pair.
QString proseList(qsizetype bytes) {
    QString text;
    text.reserve(bytes + 256);
    for (int i = 0; text.size() < bytes; ++i) {
        const QString id = uuid(3, i);
        text += QStringLiteral("- `ORVN-%1` **Floor %1** (Todo)\n  - id: `%2`\n  - assigned to %3\n"
                               "  - see https://orvane.example/issues/%2\n  {\"projectId\": \"%4\"}\n")
                    .arg(QString::number(i + 1), id, uuid(2, i % 40), uuid(4, i % 25));
    }
    return text;
}

// The time is the rewrite's into a new table; the table's release afterwards (its hashes, out of
// the cache after a large text) is kept apart, as free_ms: a chat's table is released once, when
// the chat goes. ns_per_char is the rewrite's time per character, free_ns_per_char the release's.
void BM_MCPHandleRewriteProse(benchmark::State& state) {
    const QString text = proseList(state.range(0));
    const std::optional<QString> kind = QStringLiteral("issue");
    double rewriteNs = 0;
    double freeNs = 0;
    for (auto _ : state) {
        auto table = std::make_unique<MCPHandleTable>();
        QElapsedTimer rewrite;
        rewrite.start();
        const QString rewritten = table->rewriteProse(text, kind);
        rewriteNs += double(rewrite.nsecsElapsed());
        if (!rewritten.startsWith(QLatin1StringView("- `ORVN-1` **Floor 1** (Todo)\n  - id: `issue1`")) ||
            !rewritten.contains(QLatin1StringView("issues/00000003-")) ||
            !rewritten.contains(QLatin1StringView("\"projectId\": \"project1\"")))
            state.SkipWithError("the handles were not put in");
        benchmark::DoNotOptimize(rewritten);
        state.PauseTiming();
        QElapsedTimer release;
        release.start();
        table.reset();
        freeNs += double(release.nsecsElapsed());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.counters["ns_per_char"] = rewriteNs / double(state.iterations()) / double(text.size());
    state.counters["free_ms"] = freeNs / 1e6 / double(state.iterations());
    state.counters["free_ns_per_char"] = freeNs / double(state.iterations()) / double(text.size());
    state.SetLabel(QStringLiteral("%1 characters").arg(text.size()).toStdString());
}
BENCHMARK(BM_MCPHandleRewriteProse)
    ->Arg(650'000)
    ->Arg(1'000'000)
    ->Arg(1'300'000)
    ->Arg(2'600'000)
    ->Arg(4'000'000)
    ->Unit(benchmark::kMillisecond);

// One line of 200,000 characters that a tool result could hold, shaped to make a scan go back
// over what it has read: list-item openings that never close, a title's closing "**" only at
// the end of the line, unclosed quotes before ids, and runs that look like UUIDs.
QString hostileLine(int shape) {
    constexpr qsizetype size = 200'000;
    QString text;
    text.reserve(size + 64);
    int i = 0;
    while (text.size() < size) {
        switch (shape) {
        case 0: // kind items opened, never closed
            text += QStringLiteral("- [issue] **Floor ");
            break;
        case 1: // key items opened, never closed
            text += QStringLiteral("- `ORVN-%1` **Floor ").arg(i % 1000);
            break;
        case 2: // items whose only closing "**" ends the line, far away
            text += QStringLiteral("- [issue] **a** - `ORVN-1` **b** ");
            break;
        case 3: // unclosed quotes and pairs around ids
            text += QStringLiteral("\"key%1\": \"%2 \"note\" : \"").arg(i % 50).arg(uuid(5, i));
            break;
        default: // UUID-like runs, one character short, and links that end at once
            text += QStringLiteral("00000000-0000-0000-0000-00000000000 a://) %1 ").arg(uuid(6, i % 100));
            break;
        }
        ++i;
    }
    if (shape == 2)
        text += QStringLiteral("**\n  ");
    return text;
}

void BM_MCPHandleRewriteHostileLine(benchmark::State& state) {
    const QString text = hostileLine(int(state.range(0)));
    const std::optional<QString> kind = QStringLiteral("issue");
    for (auto _ : state) {
        MCPHandleTable table;
        const QString rewritten = table.rewriteProse(text, kind);
        benchmark::DoNotOptimize(rewritten);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    static const char* const names[] = {"kind items opened", "key items opened", "closed at the line's end",
                                        "unclosed quotes", "UUID-like runs"};
    state.SetLabel(names[state.range(0)]);
}
// Goal: each under 20 ms.
BENCHMARK(BM_MCPHandleRewriteHostileLine)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace orvane::bench
