// A whole round of four computer seats played headless.

#include <benchmark/benchmark.h>

#include "HeadlessTable.h"

namespace koroda {
namespace {

// Plays whole rounds on one table with sound off, starting from seed 1, and counts throws through
// a listener, so that the time can be given per throw rather than per round.
void BM_FourSeatRound(benchmark::State& state) {
    Settings settings = Settings::Defaults();
    settings.PlayerCount = 4;
    settings.SoundOn = kFalse;
    settings.PlayKind = {0, AutoNormal, AutoSteady, AutoBold, AutoNormal};
    SeededRandom random(1);
    HeadlessTable table(settings, random);
    Game& game = table.Game();
    struct Throws final : GameEvents {
        std::int64_t count = 0;
        void ThrowJudged(int, RollOutcome) override { ++count; }
    } throws;
    game.AddListener(&throws);
    for (auto _ : state) {
        game.StartGame();
        table.Run();  // the continue prompt is answered No
    }
    // The count runs on over all iterations, so it is the total this rate needs; kAvgIterations
    // divides the same total by the rounds played.
    state.SetItemsProcessed(throws.count);
    state.counters["throws_per_round"] =
        benchmark::Counter(static_cast<double>(throws.count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FourSeatRound);

}  // namespace
}  // namespace koroda
