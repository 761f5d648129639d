// The agent's journal at its largest: 500 conversation records of two reply attempts each and
// 10,000 activity entries (and four times that), loaded from its file and saved whole again.
// A save runs with the event loop turning and a 1 ms probe timer counting the longest stall of
// the main thread; the write on the main thread, as the store once did it, is the yardstick.
#include <benchmark/benchmark.h>

#include "agent/store/AgentJournalStore.h"
#include "agent/store/AgentStoreFiles.h"
#include "bench/BenchApplication.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace orvane;

namespace {

AgentJournalStore::File largeJournal(int scale = 1) {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1772470800, QTimeZone::utc());
    const QString message = QStringLiteral("Thanks for reaching out about your floors. ").repeated(6);
    AgentJournalStore::File file;
    for (int i = 0; i < 500 * scale; ++i) {
        ConversationRecord record;
        record.conversationId = QStringLiteral("conv-%1").arg(i);
        record.requestId = QStringLiteral("req-%1").arg(i);
        record.profileId = QStringLiteral("profile-%1").arg(i % 7);
        record.profileName = QStringLiteral("Flooring quote");
        record.lastSeenSequence = 4;
        record.state = ReplyState::replied;
        record.updatedAt = start.addSecs(i * 60);
        for (int n = 0; n < 2; ++n) {
            ReplyAttempt attempt;
            attempt.id = QStringLiteral("attempt-%1-%2").arg(i).arg(n);
            attempt.expectedSequence = 2 + n;
            attempt.storedBody.message = message;
            attempt.outcome = n == 0 ? ReplyAttempt::Outcome::stale : ReplyAttempt::Outcome::replied;
            attempt.startedAt = record.updatedAt.addMSecs(-1500);
            attempt.finishedAt = record.updatedAt;
            attempt.providerID = QStringLiteral("ollama");
            attempt.tries = 1;
            record.attempts.append(ReplyAttempt::make(attempt));
        }
        file.records.insert(record.conversationId, record);
    }
    for (int i = 0; i < 10000 * scale; ++i) {
        AgentActivityEntry entry;
        entry.id = QStringLiteral("entry-%1").arg(i);
        entry.at = start.addSecs(i * 3);
        entry.kind = AgentActivityEntry::Kind::replied;
        entry.conversationId = QStringLiteral("conv-%1").arg(i % 500);
        entry.summary = QStringLiteral("Replied to a flooring inquiry from a returning customer");
        entry.links = QList<AgentActivityLink>{
            {QStringLiteral("Open inquiry"), QStringLiteral("/settings/discovery?inquiry=%1").arg(i % 500)}};
        file.activity.append(entry);
    }
    return file;
}

void BM_AgentJournalLoad(benchmark::State& state) {
    QTemporaryDir folder;
    agentfile::writeAtomically(folder.filePath(QStringLiteral("journal.json")),
                               AgentJournalStore::encode(largeJournal()));
    for (auto _ : state) {
        AgentJournalStore store(folder.path());
        benchmark::DoNotOptimize(store.file().activity.size());
    }
}
BENCHMARK(BM_AgentJournalLoad)->Unit(benchmark::kMillisecond);

// A record changed and saved, until the write is on the disk.
void BM_AgentJournalSave(benchmark::State& state) {
    bench::ensureApplication();
    QTemporaryDir folder;
    agentfile::writeAtomically(folder.filePath(QStringLiteral("journal.json")),
                               AgentJournalStore::encode(largeJournal(int(state.range(0)))));
    AgentJournalStore store(folder.path());
    bench::StallProbe probe;
    int n = 0;
    for (auto _ : state) {
        ConversationRecord record = *store.conversationRecord(QStringLiteral("conv-%1").arg(n++ % 500));
        record.lastSeenSequence += 1;
        store.upsertRecord(std::move(record));
        const quint64 before = store.saveQueue().writes();
        bench::spinUntil([&] { return store.saveQueue().writes() > before && store.saveQueue().idle(); });
    }
    state.counters["stall ms"] = probe.stallMs();
}
BENCHMARK(BM_AgentJournalSave)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the old road: the same save encoded and written on the main thread.
void BM_AgentJournalSaveOnMainThread(benchmark::State& state) {
    bench::ensureApplication();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.json"));
    AgentJournalStore::File file = largeJournal(int(state.range(0)));
    agentfile::writeAtomically(path, AgentJournalStore::encode(file));
    bench::StallProbe probe;
    int n = 0;
    for (auto _ : state) {
        file.records[QStringLiteral("conv-%1").arg(n++ % 500)].lastSeenSequence += 1;
        agentfile::writeAtomically(path, AgentJournalStore::encode(file));
        QCoreApplication::processEvents();
    }
    state.counters["stall ms"] = probe.stallMs();
    state.counters["yardstick of the old road"] = 1;
}
BENCHMARK(BM_AgentJournalSaveOnMainThread)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
