// The agent's journal at its largest: 500 conversation records of two reply attempts each and
// 10,000 activity entries, loaded from its file and saved whole again.
#include <benchmark/benchmark.h>

#include "agent/store/AgentJournalStore.h"
#include "agent/store/AgentStoreFiles.h"

#include <QTemporaryDir>

using namespace orvane;

namespace {

AgentJournalStore::File largeJournal() {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1772470800, QTimeZone::utc());
    const QString message = QStringLiteral("Thanks for reaching out about your floors. ").repeated(6);
    AgentJournalStore::File file;
    for (int i = 0; i < 500; ++i) {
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
    for (int i = 0; i < 10000; ++i) {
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

void BM_AgentJournalSave(benchmark::State& state) {
    QTemporaryDir folder;
    agentfile::writeAtomically(folder.filePath(QStringLiteral("journal.json")),
                               AgentJournalStore::encode(largeJournal()));
    AgentJournalStore store(folder.path());
    for (auto _ : state)
        store.persist();
}
BENCHMARK(BM_AgentJournalSave)->Unit(benchmark::kMillisecond);

} // namespace
