// A long chat folded into the transcript: 250 turns (500 messages) with two tool cards each,
// the answers streamed as 20,000 cumulative snapshots in all, half of them after a tool call
// so that each is cut at the turn boundary. The counter gives the time per 1,000 snapshots
// (goal: under 20 ms).

#include "ai/session/AssistantTranscript.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

namespace orvane::bench {

namespace {

constexpr int turns = 250;
constexpr int snapshotsPerTurn = 80;
const char* const words[] = {" the",      " issue", " is",  " open", " and",
                             " assigned", " to",    " Ada", ".",     " It"};

struct Step {
    bool userMessage = false;
    QString text;
    AssistantEvent event;
};

QList<Step> script() {
    QList<Step> steps;
    for (int turn = 0; turn < turns; ++turn) {
        steps.append({true, QStringLiteral("Question %1 about the gutter").arg(turn), {}});
        QString answer;
        for (int i = 0; i < snapshotsPerTurn; ++i) {
            if (i == snapshotsPerTurn / 2) {
                for (int call = 0; call < 2; ++call)
                    steps.append({false,
                                  {},
                                  AssistantEvent::makeToolCall(QStringLiteral("c%1-%2").arg(turn).arg(call),
                                                               QStringLiteral("search_work"),
                                                               QStringLiteral("{\"query\":\"gutter\"}"))});
            }
            answer += QString::fromLatin1(words[i % 10]);
            steps.append({false, {}, AssistantEvent::makeText(answer)});
        }
        steps.append({false, {}, AssistantEvent::makeDone(answer)});
    }
    return steps;
}

void BM_TranscriptFold(benchmark::State& state) {
    const QList<Step> steps = script();
    for (auto _ : state) {
        AssistantTranscript transcript;
        for (const Step& step : steps) {
            if (step.userMessage)
                transcript.beginTurn(step.text);
            else
                transcript.apply(step.event);
        }
        benchmark::DoNotOptimize(transcript.items.size());
    }
    constexpr double snapshots = double(turns) * snapshotsPerTurn;
    state.counters["per1000Snapshots"] = benchmark::Counter(
        snapshots / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["items"] = double(turns * 2 + turns * 2);
}

} // namespace

BENCHMARK(BM_TranscriptFold)->Unit(benchmark::kMillisecond);

} // namespace orvane::bench
