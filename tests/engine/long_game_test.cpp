// Four computer seats playing 2,000 rounds unattended: the chain of steps
// does not grow, and every round is settled soundly.

#include <cstdint>
#include <numeric>
#include <set>
#include <string>

#include "EngineFixture.h"

namespace koroda::testing {
namespace {

TEST(LongGame, TwoThousandRoundsOfComputerSeats) {
    constexpr std::int32_t kRounds = 2000;
    Settings settings = Settings::Defaults();
    settings.SoundOn = kFalse;
    settings.PlayerCount = 4;
    settings.PlayKind = {0, AutoNormal, AutoSteady, AutoBold, AutoNormal};
    settings.CheatLevel = {0, 0, 1, 4, 0};
    RecordingBoard board;
    board.logging = false;
    SeededRandom random(20240601);
    Game game(board, settings, random);

    std::vector<std::uintptr_t> stackAt;  // by round, from round 1
    int unbalanced = 0;
    int withoutLeader = 0;
    int badTitles = 0;
    board.onAsk = [&](const std::string&, const std::string& title) {
        volatile int local = 0;
        stackAt.push_back(reinterpret_cast<std::uintptr_t>(&local));
        const GameState& s = game.State();
        const auto& points = s.RoundPoints;
        if (std::accumulate(points.begin() + 1, points.end(), std::int64_t{0}) != 0) ++unbalanced;
        // The round scores are cleared by now; the leader's last entry is
        // the score it went out with.
        const int leader = s.RoundLeader;
        if (leader < 1 || leader > 4 || s.History[leader].empty() ||
            std::stoi(s.History[leader].back()) <= 9999) {
            ++withoutLeader;
        }
        if (title != "第" + NumText(s.RoundNo) + "回戦\u3000終了") ++badTitles;
        return s.RoundNo < kRounds;
    };

    game.StartGame();
    board.RunUntilIdle(100'000'000);

    EXPECT_FALSE(board.HasPending());
    EXPECT_EQ(game.State().RoundNo, kRounds);
    ASSERT_EQ(stackAt.size(), static_cast<std::size_t>(kRounds));
    EXPECT_EQ(unbalanced, 0);
    EXPECT_EQ(withoutLeader, 0);
    EXPECT_EQ(badTitles, 0);
    EXPECT_EQ(board.list(List::List1, 0).size(), static_cast<std::size_t>(kRounds));
    EXPECT_EQ(board.scoreHistoryShown(), 1);
    const auto& totals = game.State().GameTotal;
    EXPECT_EQ(std::accumulate(totals.begin() + 1, totals.end(), std::int64_t{0}), 0);

    // A round ends on one of a few paths (a bank after a decision, a bust
    // straight out of the shake, a penalty), each at its own fixed depth; a
    // chain that grew would sink by at least a frame a turn, some hundred
    // thousand frames by the last round.
    const std::set<std::uintptr_t> depths(stackAt.begin(), stackAt.end());
    EXPECT_LE(depths.size(), 8u);
    EXPECT_LE(*depths.rbegin() - *depths.begin(), 2048u);
    EXPECT_LE(stackAt.front() > stackAt.back() ? stackAt.front() - stackAt.back()
                                               : stackAt.back() - stackAt.front(),
              2048u);
}

}  // namespace
}  // namespace koroda::testing
