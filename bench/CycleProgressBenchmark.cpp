// A cycle of 5,000 issues over 90 days: its burn-up (headline counts and the daily points of
// three series) and its four breakdowns, as the cycle page computes them on each redraw.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include "app/planning/CycleProgress.h"

using namespace orvane;

namespace {

constexpr int issueCount = 5'000;
// Also bounds the creation times drawn in the fixture, so the issues spread out when the cycle
// gets longer.
constexpr int cycleDays = 90;

// The ids are the contract with the fixture: an issue drawn with state 2 gets status "s2", which
// resolves here to "completed". Reordering the types would part an issue's status from the
// timestamps it is given.
WorkspaceLookup directory() {
    WorkspaceMeta meta;
    const char* types[] = {"unstarted", "started", "completed", "canceled"};
    for (int i = 0; i < 4; ++i) {
        WorkflowStatus status;
        status.id = QStringLiteral("s%1").arg(i);
        status.name = QString::fromLatin1(types[i]);
        status.type = WorkflowStatusType::fromWire(QString::fromLatin1(types[i]));
        meta.statuses.append(status);
    }
    for (int i = 0; i < 12; ++i) {
        User user;
        user.id = QStringLiteral("u%1").arg(i);
        user.email = QStringLiteral("u%1@example.com").arg(i);
        meta.users.append(user);
    }
    return WorkspaceLookup(meta);
}

struct Fixture {
    Cycle cycle;
    QList<IssueListItem> items;
    QList<Project> projects;
    // Built by its initializer, before the constructor body runs.
    WorkspaceLookup lookup = directory();
    QDateTime now;

    Fixture() {
        // Nine in the morning local time, so the UTC instants depend on the machine's time zone.
        // The days are added before the conversion, which keeps the end at 09:00 local on 5 April
        // even across a clock change.
        const QDateTime start(QDate(2026, 1, 5), QTime(9, 0));
        cycle.id = QStringLiteral("c1");
        cycle.startsAt = start.toUTC();
        cycle.endsAt = start.addDays(cycleDays).toUTC();
        // A day past the end, so the whole cycle has elapsed.
        now = cycle.endsAt.addDays(1);
        // The fixed seed gives the same issues on each run. An extra draw, or one moved, changes
        // the values drawn after it.
        QRandomGenerator random(42);
        QList<Label> labels;
        for (int i = 0; i < 8; ++i)
            labels.append(Label{QStringLiteral("l%1").arg(i), QStringLiteral("Label %1").arg(i),
                                QStringLiteral("label-%1").arg(i), std::nullopt});
        for (int i = 0; i < 20; ++i) {
            Project project;
            project.id = QStringLiteral("p%1").arg(i);
            project.name = QStringLiteral("Project %1").arg(i);
            projects.append(project);
        }
        const char* priorities[] = {"none", "low", "medium", "high", "urgent"};
        for (int i = 0; i < issueCount; ++i) {
            IssueListItem item;
            Issue& issue = item.issue;
            issue.id = QStringLiteral("i%1").arg(i);
            const qint64 createdMinute = random.bounded(cycleDays * 24 * 60);
            // Creation runs from three days before the start (minute 0) to a minute short of day
            // 87 (minute 129,599), so some issues exist before the cycle opens.
            issue.createdAt = cycle.startsAt.addSecs(60 * createdMinute - 3 * 86400);
            const int state = int(random.bounded(4));
            issue.statusId = QStringLiteral("s%1").arg(state);
            // Canceled issues get a start too. The completion below dereferences this value, so
            // state 2 must stay within this condition.
            if (state >= 1)
                issue.startedAt = issue.createdAt.addSecs(3600 * random.bounded(48));
            if (state == 2)
                issue.completedAt = issue.startedAt->addSecs(3600 * random.bounded(96));
            if (state == 3)
                issue.canceledAt = issue.createdAt.addSecs(3600 * random.bounded(120));
            issue.assigneeId = QStringLiteral("u%1").arg(random.bounded(12));
            issue.priority = IssuePriority::fromWire(QString::fromLatin1(priorities[random.bounded(5)]));
            issue.projectId = QStringLiteral("p%1").arg(random.bounded(20));
            // Two independent draws, so both can be the same label.
            item.labels = {labels[random.bounded(8)], labels[random.bounded(8)]};
            items.append(item);
        }
    }
};

void BM_CycleBurnUpAndBreakdowns(benchmark::State& state) {
    // Built on the first call and kept for later ones, outside the timed loop.
    static const Fixture fixture;
    for (auto _ : state) {
        const CycleProgress progress =
            CycleProgress::make(fixture.cycle, fixture.items, fixture.now, fixture.lookup);
        benchmark::DoNotOptimize(progress.points.size());
        // Timed together with the burn-up, so the reported figure is the sum of all five
        // computations.
        for (auto kind : {CycleBreakdown::Kind::assignees, CycleBreakdown::Kind::labels,
                          CycleBreakdown::Kind::priority, CycleBreakdown::Kind::projects}) {
            const auto groups = CycleBreakdown::groups(kind, fixture.items, fixture.lookup, fixture.projects);
            benchmark::DoNotOptimize(groups.size());
        }
    }
}
BENCHMARK(BM_CycleBurnUpAndBreakdowns)->Unit(benchmark::kMillisecond);

} // namespace
