// Working out every turn value of a seat, against judging and weighing every
// throw of one to six dice once (building the chances), which each value of
// the table repeats: the tables should cost a few milliseconds, so that the
// strategy board and the expert can work them out when they need them.

#include <benchmark/benchmark.h>

#include "TurnValues.h"

namespace koroda {
namespace {

void BM_ThrowChances(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ThrowChances(level));
}
BENCHMARK(BM_ThrowChances)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ExpertTurnValues(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const TurnValues values(level, TurnPlayer::Expert, true, 1000);
        benchmark::DoNotOptimize(values.Turn());
    }
}
BENCHMARK(BM_ExpertTurnValues)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_TemperamentTurnValues(benchmark::State& state) {
    for (auto _ : state) {
        const TurnValues values(0, TurnPlayer::Normal, true);
        benchmark::DoNotOptimize(values.Turn());
    }
}
BENCHMARK(BM_TemperamentTurnValues)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koroda
