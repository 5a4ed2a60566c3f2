// One fair throw of six dice through the engine, from the draws to the
// judged result told to a listener, against one bare bounded draw.

#include <benchmark/benchmark.h>

#include "HeadlessTable.h"

namespace koroda {
namespace {

void BM_BoundedDraw(benchmark::State& state) {
    SeededRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(Draw(random, 6));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoundedDraw);

void BM_ThrowAndJudge(benchmark::State& state) {
    Settings settings = Settings::Defaults();
    settings.PlayerCount = 2;
    settings.SoundOn = kFalse;
    SeededRandom random(1);
    HeadlessTable table(settings, random);
    Game& game = table.Game();
    GameState& s = game.MutableState();
    // An opened seat on its turn's first throw, so that every outcome,
    // OnePoka included, can come up. A person's seat, so that the hand-over
    // stops at the choice instead of starting a move.
    s.CurrentPlayer = 1;
    s.History[1].push_back("   500");
    struct Judged final : GameEvents {
        std::uint64_t outcomes = 0;
        void ThrowJudged(int, RollOutcome outcome) override {
            outcomes += static_cast<std::uint64_t>(outcome);
        }
    } judged;
    game.AddListener(&judged);
    for (auto _ : state) {
        s.TakenCount = 0;
        s.DiceToRoll = 6;
        s.TurnSubtotal = 0;
        game.ThrowDice();
        // A OnePoka costs 1000 and adds an entry; keep the seat where it was.
        if (s.History[1].size() > 1) {
            s.History[1].resize(1);
            s.RoundScore[1] = 500;
        }
    }
    benchmark::DoNotOptimize(judged.outcomes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThrowAndJudge);

}  // namespace
}  // namespace koroda
