// The statistics count what the table plays: a scripted game of two people
// with every way a turn can end, checked after each settled round.

#include "Statistics.h"

#include <ostream>
#include <vector>

#include "EngineFixture.h"

namespace koroda {
// Failures show the counters by name.
void PrintTo(const NameStatistics& n, std::ostream* os) {
    auto best = [](const std::optional<std::int64_t>& v) {
        return v ? std::to_string(*v) : std::string("none");
    };
    *os << "{games " << n.games << ", rounds " << n.rounds << ", won " << n.roundsWon << ", turns "
        << n.turns << ", banks " << n.banks << ", pokas " << n.pokas << ", onePokas " << n.onePokas
        << ", cheat " << n.cheatPenalties << ", banked " << n.bankedPoints << ", turnPoints "
        << n.turnPoints << ", bestTurn " << best(n.bestTurn) << ", bestRound " << best(n.bestRound)
        << ", settlement " << n.settlementPoints << "}";
}
}  // namespace koroda

namespace koroda::testing {
namespace {

class StatisticsTest : public EngineTest {
  protected:
    StatisticsTest() {
        game.AddListener(&recorder);
        recorder.roundRecorded = [this] { afterRound.push_back(table); };
    }

    // The person at turn banks a throw as it lies.
    void BanksThrow(std::initializer_list<int> faces) {
        PersonThrows(faces);
        game.ClickStop();
        board.RunUntilIdle();
    }

    StatisticsTable table;
    StatisticsRecorder recorder{table, game.State(), settings};
    std::vector<StatisticsTable> afterRound;
};

TEST_F(StatisticsTest, EveryCounterOverAScriptedGame) {
    Start();
    // Round 1, 一郎 first.
    BanksThrow({1, 1, 1, 2, 3, 4});    // 一郎 banks 1000
    PersonThrows({2, 2, 3, 3, 4, 6});  // 二郎 has not opened: a Poka
    PersonThrows({2, 2, 3, 3, 4, 6});  // 一郎 has: a OnePoka, 0
    BanksThrow({5, 5, 5, 2, 3, 4});    // 二郎 banks 500
    PersonThrows({1, 1, 1, 1, 1, 1});  // 一郎: 10000, all six again
    board.answers.push_back(true);
    BanksThrow({1, 5, 2, 2, 3, 4});    // ... and banks 10150: out
    PersonThrows({2, 2, 3, 3, 4, 6});  // 二郎: a OnePoka, -500; settled
    ASSERT_EQ(afterRound.size(), 1u);

    // Round 2, 二郎 first.
    BanksThrow({1, 1, 1, 2, 3, 4});    // 二郎 banks 1000
    BanksThrow({1, 1, 1, 5, 2, 3});    // 一郎 banks 1050
    PersonThrows({1, 1, 1, 1, 1, 1});  // 二郎: 10000
    BanksThrow({1, 5, 2, 2, 3, 4});    // ... banks 10150: out with 11150
    // 一郎 now throws loaded dice and passes 13000: the penalty takes his 1050.
    settings.CheatLevel[1] = 1;
    for (const auto& faces :
         {std::vector<int>{1, 1, 1, 1, 1, 1}, std::vector<int>{4, 4, 4, 4, 4, 4}}) {
        random.Draws(8, {faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]});
        game.ClickThrow();
        board.RunUntilIdle();
    }
    ASSERT_TRUE(random.fractions.empty());
    ASSERT_EQ(afterRound.size(), 2u);
    EXPECT_EQ(board.scoreHistoryShown(), 1);

    const NameStatistics ichiroRound1{.games = 1,
                                      .rounds = 1,
                                      .roundsWon = 1,
                                      .turns = 3,
                                      .banks = 2,
                                      .onePokas = 1,
                                      .bankedPoints = 11150,
                                      .turnPoints = 10150,
                                      .bestTurn = 10150,
                                      .bestRound = 10150,
                                      .settlementPoints = 11000};
    const NameStatistics jiroRound1{.games = 1,
                                    .rounds = 1,
                                    .turns = 3,
                                    .banks = 1,
                                    .pokas = 1,
                                    .onePokas = 1,
                                    .bankedPoints = 500,
                                    .turnPoints = -500,
                                    .bestTurn = 500,
                                    .bestRound = -500,
                                    .settlementPoints = -11000};
    EXPECT_EQ(afterRound[0], (StatisticsTable{{"一郎", ichiroRound1}, {"二郎", jiroRound1}}));

    const NameStatistics ichiro{.games = 1,
                                .rounds = 2,
                                .roundsWon = 1,
                                .turns = 5,
                                .banks = 3,
                                .onePokas = 1,
                                .cheatPenalties = 1,
                                .bankedPoints = 12200,
                                .turnPoints = 10150,
                                .bestTurn = 10150,
                                .bestRound = 10150,
                                .settlementPoints = 0};
    const NameStatistics jiro{.games = 1,
                              .rounds = 2,
                              .roundsWon = 1,
                              .turns = 5,
                              .banks = 3,
                              .pokas = 1,
                              .onePokas = 1,
                              .bankedPoints = 11650,
                              .turnPoints = 10650,
                              .bestTurn = 10150,
                              .bestRound = 11150,
                              .settlementPoints = 0};
    EXPECT_EQ(table, (StatisticsTable{{"一郎", ichiro}, {"二郎", jiro}}));
    EXPECT_DOUBLE_EQ(*table["一郎"].PointsPerBank(), 12200.0 / 3);
    EXPECT_DOUBLE_EQ(*table["一郎"].PointsPerTurn(), 10150.0 / 5);
    EXPECT_DOUBLE_EQ(*table["二郎"].PointsPerTurn(), 10650.0 / 5);

    // A game given up before any round is settled is no game; its turns count.
    Start();
    BanksThrow({1, 1, 1, 2, 3, 4});
    Start();
    EXPECT_EQ(table["一郎"].games, 1);
    EXPECT_EQ(table["一郎"].turns, 6);
    EXPECT_EQ(table["一郎"].rounds, 2);
}

// A name that has never banked or played has no means to show.
TEST(NameStatisticsTest, NoMeansWithoutTurns) {
    NameStatistics n;
    EXPECT_FALSE(n.PointsPerBank());
    EXPECT_FALSE(n.PointsPerTurn());
    n.turns = 2;
    n.turnPoints = -1000;
    EXPECT_FALSE(n.PointsPerBank());
    EXPECT_DOUBLE_EQ(*n.PointsPerTurn(), -500.0);
}

}  // namespace
}  // namespace koroda::testing
