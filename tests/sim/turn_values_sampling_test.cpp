// The exact turn values against the real table: seats of one kind play many
// rounds on the engine, and the mean change of a seat's round score per turn
// lies within three standard errors of the value worked out for the state
// the turn began in (opened or not, and the round score held).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "ExpertPolicy.h"
#include "Game.h"
#include "HeadlessTable.h"
#include "TurnValues.h"

namespace koroda {
namespace {

struct Tally {
    std::uint64_t turns = 0;
    double sum = 0;  // of (amount - exact value)
    double sumSquares = 0;

    void Add(double difference) {
        ++turns;
        sum += difference;
        sumSquares += difference * difference;
    }
    double Mean() const { return sum / static_cast<double>(turns); }
    double StdErr() const {
        const double n = static_cast<double>(turns);
        return std::sqrt((sumSquares - sum * sum / n) / (n - 1) / n);
    }
};

class Sampler final : public GameEvents {
  public:
    Sampler(const Game& game, int level, TurnPlayer player)
        : game_(game), level_(level), player_(player) {}

    void TurnStarted(int seat) override {
        opened_ = game_.State().Opened(seat);
        held_ = game_.State().RoundScore[static_cast<std::size_t>(seat)];
    }
    void TurnEnded(int, TurnEnd, std::int32_t amount) override {
        (opened_ ? opened : opening).Add(amount - Exact(opened_, opened_ ? held_ : 0));
    }

    Tally opened;
    Tally opening;

  private:
    double Exact(bool wasOpened, std::int32_t held) {
        // With fair dice nothing depends on the score held.
        if (level_ == 0) held = 0;
        auto& kept = values_[{wasOpened, held}];
        if (!kept) kept = std::make_unique<TurnValues>(level_, player_, wasOpened, held);
        return kept->Turn();
    }

    const Game& game_;
    int level_;
    TurnPlayer player_;
    bool opened_ = false;
    std::int32_t held_ = 0;
    std::map<std::pair<bool, std::int32_t>, std::unique_ptr<TurnValues>> values_;
};

struct Table {
    TurnPlayer player;
    int level;
    std::uint64_t rounds;
};

void Sample(const Table& t, std::uint64_t seed) {
    Settings settings = Settings::Defaults();
    settings.PlayerCount = 2;
    settings.SoundOn = kFalse;
    const std::int16_t kinds[] = {AutoNormal, AutoSteady, AutoNormal, AutoBold};
    for (int seat = 1; seat <= 2; ++seat) {
        settings.PlayKind[seat] = kinds[static_cast<int>(t.player)];
        settings.CheatLevel[seat] = static_cast<std::int16_t>(t.level);
    }
    SeededRandom random(seed);
    ExpertPolicy expert;
    HeadlessTable table(settings, random);
    Game& game = table.Game();
    if (t.player == TurnPlayer::Expert) {
        for (int seat = 1; seat <= 2; ++seat) game.SetSeatPolicy(seat, &expert);
    }
    Sampler sampler(game, t.level, t.player);
    game.AddListener(&sampler);
    std::uint64_t rounds = 0;
    table.onAsk = [&] { return ++rounds < t.rounds; };
    game.StartGame();
    table.Run();
    ASSERT_EQ(rounds, t.rounds);

    for (const Tally* tally : {&sampler.opened, &sampler.opening}) {
        const char* which = tally == &sampler.opened ? "opened" : "opening";
        ASSERT_GT(tally->turns, 2000u) << which;
        EXPECT_LT(std::abs(tally->Mean()), 3 * tally->StdErr())
            << "player " << static_cast<int>(t.player) << ", level " << t.level << ", " << which
            << ": " << tally->turns << " turns, mean off by " << tally->Mean() << " ± "
            << tally->StdErr();
    }
}

TEST(TurnValuesSampling, FairDiceEveryKind) {
    for (TurnPlayer player :
         {TurnPlayer::Expert, TurnPlayer::Steady, TurnPlayer::Normal, TurnPlayer::Bold}) {
        Sample({player, 0, 6000}, 11 + static_cast<std::uint64_t>(player));
    }
}

// Loaded dice bring the patterns of level 4 and the cheat penalty, whose
// cost is the round score held.
TEST(TurnValuesSampling, LoadedDice) {
    for (TurnPlayer player :
         {TurnPlayer::Expert, TurnPlayer::Steady, TurnPlayer::Normal, TurnPlayer::Bold}) {
        Sample({player, 2, 8000}, 21 + static_cast<std::uint64_t>(player));
        Sample({player, 4, 8000}, 31 + static_cast<std::uint64_t>(player));
    }
}

}  // namespace
}  // namespace koroda
