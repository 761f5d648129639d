// The reply gate's judgement in its shares, on the drafts of the reply benchmark: settling the
// text (remnants, data lines, spacing, links), the folded view, the reader's findings, the
// commitments, and the whole judgement beside them, so that a change in one share shows where.
#include <benchmark/benchmark.h>

#include "agent/reply/GateFindings.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/SampleInquiries.h"

using namespace orvane;

namespace {

QString draft(qsizetype length) {
    const QString sentence = QStringLiteral(
        "Thanks for reaching out!  A site visit is $95, and installation runs 9 to 14 per sq ft.\n\n\n"
        "Our FAQ is at https://floors.example.com/faq/kitchens and we visit 450 sq ft rooms every day. ");
    QString message;
    while (message.size() < length)
        message += sentence;
    message.truncate(length);
    return message;
}

const QList<QString>& allowed() {
    static const QList<QString> urls{QStringLiteral("floors.example.com/faq")};
    return urls;
}

void BM_ReplyGateShareSettle(benchmark::State& state) {
    ReplyGate::waitUntilPrepared();
    const QString text = draft(state.range(0));
    for (auto _ : state) {
        bool links = false, data = false;
        benchmark::DoNotOptimize(gate::settledWithoutRemovals(text, allowed(), &links, &data));
    }
}

void BM_ReplyGateShareView(benchmark::State& state) {
    ReplyGate::waitUntilPrepared();
    const QString text = draft(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(gate::View(text));
}

void BM_ReplyGateShareFindings(benchmark::State& state) {
    ReplyGate::waitUntilPrepared();
    const gate::View view(draft(state.range(0)));
    const gate::Context context{ResponderPlaybook::sampleFlooringContractor().flooring.servicePostalCodes};
    for (auto _ : state)
        benchmark::DoNotOptimize(gate::findingsOf(view, context));
}

// Both texts are read for commitments: the share of one judgement is half of it.
void BM_ReplyGateShareCommitments(benchmark::State& state) {
    ReplyGate::waitUntilPrepared();
    const QString text = draft(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplyGate::addsCommitment(text, text));
}

void draftSizes(benchmark::internal::Benchmark* run) {
    run->Arg(500)->Arg(1'200)->Arg(4'000)->ArgName("chars")->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_ReplyGateShareSettle)->Apply(draftSizes);
BENCHMARK(BM_ReplyGateShareView)->Apply(draftSizes);
BENCHMARK(BM_ReplyGateShareFindings)->Apply(draftSizes);
BENCHMARK(BM_ReplyGateShareCommitments)->Apply(draftSizes);
