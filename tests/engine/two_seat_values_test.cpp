// The committed two-seat values hold still: a sample of them, worked out
// again from the values their turns lead to, as the round expert works out
// a turn at the table, comes out as kept. A file made by another version of
// the rules, or damaged on the way, fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TurnWorth.h"
#include "TwoSeatTable.h"

namespace koroda {
namespace {

TEST(TwoSeatValues, ASampleWorksOutAgainAsKept) {
    TwoSeatTableSource source(std::filesystem::path(KORODA_TWO_SEAT_VALUES));
    const TwoSeatTable* table = source.Get();
    ASSERT_NE(table, nullptr) << source.Problem();

    using R = TwoSeatRound;
    constexpr int N = R::kScores;
    // The round's start, the corners, and states spread over every kind.
    std::vector<TwoSeatState> sample = {
        {TwoSeatTurn::First, 0, 0},         {TwoSeatTurn::Second, 0, 0},
        {TwoSeatTurn::First, N - 1, N - 1}, {TwoSeatTurn::Second, N - 1, N - 1},
        {TwoSeatTurn::First, 1, 0},         {TwoSeatTurn::Second, 0, 1},
        {TwoSeatTurn::SecondLast, 0, 0},    {TwoSeatTurn::SecondLast, R::kOutScores - 1, N - 1},
    };
    for (int k = 0; k < 24; ++k) {
        sample.push_back({TwoSeatTurn::First, (k * 137 + 11) % N, (k * 71 + 5) % N});
        sample.push_back({TwoSeatTurn::Second, (k * 89 + 3) % N, (k * 173 + 29) % N});
        sample.push_back({TwoSeatTurn::SecondLast, (k * 53 + 7) % R::kOutScores, (k * 97) % N});
    }
    for (const TwoSeatState& s : sample) {
        const TurnWorth turn(0, TwoSeatTurnEnds(s, table->ValueOf()), TwoSeatTurnTop(s));
        // The values are kept to float precision, a few thousandths here.
        EXPECT_NEAR(TwoSeatValue(s, turn), table->At(s), 0.01)
            << "turn " << static_cast<int>(s.turn) << " at " << s.first << ", " << s.second;
    }
}

}  // namespace
}  // namespace koroda
