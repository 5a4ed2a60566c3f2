// The two-seat values against the real table. With both seats playing by
// them, the value of the state a turn starts in is what the round is
// expected to settle, so from each turn's start to the next one's (or to
// the settlement) the value changes by 0 on average, for each kind of turn.
// A rule of the round that the values get wrong (who throws next, when the
// round ends, the OnePoka, the opening rule, the settlement) shows as a mean
// change away from 0.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "Game.h"
#include "HeadlessTable.h"
#include "RoundExpertPolicy.h"
#include "TwoSeatTable.h"

namespace koroda {
namespace {

struct Tally {
    std::uint64_t turns = 0;
    double sum = 0;
    double sumSquares = 0;

    void Add(double x) {
        ++turns;
        sum += x;
        sumSquares += x * x;
    }
    double Mean() const { return sum / static_cast<double>(turns); }
    double StdErr() const {
        const double n = static_cast<double>(turns);
        return std::sqrt((sumSquares - sum * sum / n) / (n - 1) / n);
    }
};

class Sampler final : public GameEvents {
  public:
    Sampler(const GameState& s, const TwoSeatTable& table) : s_(s), table_(table) {}

    void RoundStarted() override { last_.reset(); }
    void TurnStarted(int) override { Step(ValueNow()); }
    void RoundSettled() override { Step(s_.RoundPoints[static_cast<std::size_t>(First())]); }

    std::array<Tally, 3> byTurn;

  private:
    int First() const { return s_.RoundStartOffset + 1; }

    struct Seen {
        TwoSeatTurn turn;
        double value;
    };
    // The first seat's value of the state the turn starts in.
    Seen ValueNow() const {
        const int first = First();
        const int second = 3 - first;
        const auto at = [&](int seat) {
            return TwoSeatRound::IndexOf(s_.RoundScore[static_cast<std::size_t>(seat)],
                                         s_.Opened(seat));
        };
        TwoSeatState state{TwoSeatTurn::First, at(first), at(second)};
        if (s_.TurnNo % 2 == 0) state.turn = TwoSeatTurn::Second;
        if (s_.RoundLeader != 0) {
            state.turn = TwoSeatTurn::SecondLast;
            const std::int32_t out = s_.RoundScore[static_cast<std::size_t>(first)];
            state.first =
                std::min((out - kGoingOut) / TwoSeatRound::kStep, TwoSeatRound::kOutScores - 1);
        }
        return {state.turn, table_.At(state)};
    }
    void Step(const Seen& now) {
        if (last_) byTurn[static_cast<std::size_t>(last_->turn)].Add(now.value - last_->value);
        last_ = now;
    }
    void Step(double settled) {
        if (last_) byTurn[static_cast<std::size_t>(last_->turn)].Add(settled - last_->value);
        last_.reset();
    }

    const GameState& s_;
    const TwoSeatTable& table_;
    std::optional<Seen> last_;
};

TEST(TwoSeatSampling, EachTurnKeepsTheRoundsValueOnAverage) {
    auto source =
        std::make_shared<TwoSeatTableSource>(std::filesystem::path(KORODA_TWO_SEAT_VALUES));
    ASSERT_NE(source->Get(), nullptr) << source->Problem();

    Settings settings = Settings::Defaults();
    settings.PlayerCount = 2;
    settings.SoundOn = kFalse;
    for (int seat = 1; seat <= 2; ++seat) {
        settings.PlayKind[seat] = AutoNormal;
        settings.CheatLevel[seat] = 0;
    }
    SeededRandom random(2024);
    RoundExpertPolicy meijin(source);
    HeadlessTable table(settings, random);
    Game& game = table.Game();
    for (int seat = 1; seat <= 2; ++seat) game.SetSeatPolicy(seat, &meijin);
    Sampler sampler(game.State(), *source->Get());
    game.AddListener(&sampler);
    constexpr std::uint64_t kRounds = 800;
    std::uint64_t rounds = 0;
    table.onAsk = [&] { return ++rounds < kRounds; };
    game.StartGame();
    table.Run();
    ASSERT_EQ(rounds, kRounds);

    const char* names[] = {"first seat's turns", "second seat's turns", "last turns"};
    for (std::size_t k = 0; k < 3; ++k) {
        const Tally& t = sampler.byTurn[k];
        ASSERT_GT(t.turns, 300u) << names[k];
        EXPECT_LT(std::abs(t.Mean()), 3.5 * t.StdErr())
            << names[k] << ": " << t.turns << " turns, the value moves by " << t.Mean() << " ± "
            << t.StdErr() << " on average";
        std::printf("%s: %llu turns, mean change %+.2f ± %.2f\n", names[k],
                    static_cast<unsigned long long>(t.turns), t.Mean(), t.StdErr());
    }
}

}  // namespace
}  // namespace koroda
