// One flooring inquiry decided and validated by the rules: an inspection request over a 30-day
// horizon with openings on every day of the week, and an estimate request.
#include <benchmark/benchmark.h>

#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/playbook/ResponderPlaybook.h"

using namespace orvane;

namespace {

ResponderPlaybook weekPlaybook() {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    FlooringAvailability& availability = playbook.flooring.availability;
    availability.weekdayWindows.clear();
    for (qint64 day = 1; day <= 7; ++day)
        availability.weekdayWindows.append({day, 7 * 60, 19 * 60});
    availability.horizonDays = 30;
    availability.maxSlotsToOffer = 10;
    return playbook;
}

FlooringInquiry inquiry(FlooringInquiry::Intent intent, const QDateTime& now) {
    FlooringInquiry inquiry;
    inquiry.intent = intent;
    inquiry.project.location.postalCode = QStringLiteral("80211");
    inquiry.project.material = FlooringInquiry::Material::luxuryVinylPlank;
    inquiry.project.areaSqFt = 640;
    inquiry.project.subfloorCondition = FlooringInquiry::SubfloorCondition::apparentlyLevelAndDry;
    // A window late in the horizon, so the planner walks most of the 30 days to reach it.
    inquiry.preferredWindows = QList<FlooringInquiry::PreferredWindow>{
        {now.addDays(26), now.addDays(28), QStringLiteral("America/Denver")}};
    return inquiry;
}

void decide(benchmark::State& state, FlooringInquiry::Intent intent) {
    const ResponderPlaybook playbook = weekPlaybook();
    const QDateTime now =
        QDateTime::fromSecsSinceEpoch(1772470800, QTimeZone::utc()); // 2 March 2026, 10:00 MST
    const FlooringInquiry request = inquiry(intent, now);
    const AgentCalendar& calendar = AgentClock::calendar();
    for (auto _ : state) {
        auto decision = FlooringRulesEngine::evaluate(request, playbook, now, false, calendar);
        benchmark::DoNotOptimize(decision);
    }
}

void BM_FlooringInspectionOverThirtyDays(benchmark::State& state) {
    decide(state, FlooringInquiry::Intent::inspectionOptions);
}
BENCHMARK(BM_FlooringInspectionOverThirtyDays)->Unit(benchmark::kMicrosecond);

void BM_FlooringEstimate(benchmark::State& state) {
    decide(state, FlooringInquiry::Intent::preliminaryEstimate);
}
BENCHMARK(BM_FlooringEstimate)->Unit(benchmark::kMicrosecond);

} // namespace
