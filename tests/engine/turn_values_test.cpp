// The exact turn values: the chances behind them and states small enough to
// work out by hand. The sampling check against the real table is in
// tests/sim.

#include <gtest/gtest.h>

#include "ExpertPolicy.h"
#include "NumText.h"
#include "TurnValues.h"

namespace koroda {
namespace {

// The chance that a throw scores nothing: the dice all show 2, 3, 4 or 6 with
// no face three times (with six dice that leaves two pairs and two singles).
TEST(TurnValues, ChanceOfNothingMatchesCountingByHand) {
    struct Case {
        int level;
        int dice;
        double chance;
    };
    const Case cases[] = {
        {0, 1, 4.0 / 6},
        {0, 2, 16.0 / 36},
        {0, 3, 60.0 / 216},
        {0, 4, 204.0 / 1296},
        {0, 5, 600.0 / 7776},
        {0, 6, 1080.0 / 46656},
        {1, 1, 4.0 / 8},
        {3, 2, 4.0 * 4 / (12 * 12)},
        {4, 1, 4.0 / 16},
        // Level 4 with three to five dice: one throw in fifteen is all alike
        // and scores.
        {4, 3, 14.0 / 15 * 60 / (16 * 16 * 16)},
        // With six dice the patterns (five in fifteen) always score.
        {4, 6, 10.0 / 15 * 1080 / (16.0 * 16 * 16 * 16 * 16 * 16)},
    };
    for (const Case& c : cases) {
        const ThrowChances chances(c.level);
        EXPECT_NEAR(chances.NothingChance(c.dice), c.chance, 1e-12)
            << "level " << c.level << ", " << c.dice << " dice";
    }
}

TEST(TurnValues, EveryLevelsChancesAddUpAndScoringUnitsMakeTheThrowsValue) {
    for (int level = 0; level <= 4; ++level) {
        const ThrowChances chances(level);
        for (int dice = 1; dice <= 6; ++dice) {
            double sum = 0;
            for (const ThrowGroup& g : chances.Of(dice)) {
                sum += g.chance;
                if (g.kind == ThrowGroup::Scoring) {
                    EXPECT_EQ(g.units.Points(), g.value);
                    EXPECT_LT(g.units.Dice(), dice);
                }
            }
            EXPECT_NEAR(sum, 1, 1e-12) << "level " << level << ", " << dice << " dice";
        }
    }
}

// Above 13000 with loaded dice every all-through throw is the cheat penalty,
// so a throw of one or two dice ends the turn at once or after one stop. At
// level 1 a die scores with chance 1/2 (a 1 or a 5, equally likely).
//   One die: it scores (1/2) and is all-through: the penalty, -held.
//   Two dice: both score (1/4): the penalty; exactly one scores (1/2): every
//   player banks it (Steady, Normal and Bold stop with five dice set aside,
//   the expert rather than risk the last die), on average 13000 + 75; none
//   (1/4): 0.
TEST(TurnValues, LoadedDiceAboveTheCheatLimitWorkedByHand) {
    struct Case {
        int dice;
        std::int32_t held;
        double value;
    };
    const Case cases[] = {
        {1, 0, 0},
        {1, 1000, -500},
        {2, 0, 0.5 * 13075},
        {2, 1000, 0.5 * 13075 - 0.25 * 1000},
        {2, -2000, 0.5 * 13075 + 0.25 * 2000},
    };
    for (TurnPlayer player :
         {TurnPlayer::Expert, TurnPlayer::Steady, TurnPlayer::Normal, TurnPlayer::Bold}) {
        for (const Case& c : cases) {
            const TurnValues values(1, player, true, c.held);
            EXPECT_NEAR(values.Throw(c.dice, 13000), c.value, 1e-9)
                << "player " << static_cast<int>(player) << ", " << c.dice << " dice, held "
                << c.held;
        }
    }
}

// A throw of 1, 3 on two dice at 13000, level 1: banking 13100 beats the last
// die's even chance of the penalty.
TEST(TurnValues, TheExpertBanksRatherThanRiskThePenalty) {
    const TurnValues values(1, TurnPlayer::Expert, true, 4000);
    ThrowOnTable table;
    table.subtotal = 13000;
    table.diceOnTable = 2;
    table.left.ones = 1;
    const Advice advice = values.Advise(table);
    EXPECT_TRUE(advice.mayStop);
    EXPECT_TRUE(advice.stop);
    EXPECT_EQ(advice.banks, 13100);
    EXPECT_DOUBLE_EQ(advice.value, 13100);
}

// The expert weighs every way of taking the units: on 5, 5, 2, 3, 4, 6 at the
// start of a turn it keeps one 5 and throws five dice, which is worth more
// than banking 100 or throwing four dice with both 5s.
TEST(TurnValues, TheExpertTakesTheChoiceWorthMost) {
    const TurnValues values(0, TurnPlayer::Expert, true);
    ThrowOnTable table;
    table.subtotal = 0;
    table.diceOnTable = 6;
    table.left.fives = 2;
    const Advice advice = values.Advise(table);
    EXPECT_FALSE(advice.stop);
    EXPECT_EQ(advice.take.fives, 1);
    EXPECT_FALSE(advice.take.set);
    EXPECT_DOUBLE_EQ(advice.value, values.Throw(5, 50));
    EXPECT_GT(values.Throw(5, 50), values.Throw(4, 100));
    EXPECT_GT(values.Throw(5, 50), 100);

    // A seat that has not opened cannot bank 100 at all.
    const TurnValues opening(0, TurnPlayer::Expert, false);
    EXPECT_FALSE(opening.Advise(table).mayStop);
}

// Values above the cap follow the straight line; just below it the table
// must meet the line, or the tail would be wrong.
TEST(TurnValues, TheTableMeetsTheLineAtTheCap) {
    for (int level : {0, 2, 4}) {
        for (TurnPlayer player : {TurnPlayer::Expert, TurnPlayer::Normal}) {
            const TurnValues values(level, player, true, 1000);
            const std::int32_t cap = values.Cap();
            for (int dice = 1; dice <= 6; ++dice) {
                const double below = values.Throw(dice, cap - 50);
                const double at = values.Throw(dice, cap);
                const double above = values.Throw(dice, cap + 50);
                const double line = values.Throw(dice, cap + 100);
                EXPECT_NEAR(above - at, line - above, 1e-6) << level << " " << dice;
                EXPECT_NEAR(at - below, line - above, 1e-6) << level << " " << dice;
            }
        }
    }
}

// The throw on the table is read back from the state: which units the person
// has taken follows from RollTaken and TakenCount.
TEST(TurnValues, TheThrowOnTableIsReadFromTheState) {
    GameState s;
    s.DiceToRoll = 6;
    s.DieValue = {0, 10, 5, 2, 2, 2, 3};  // a set of 2s, a 1 and a 5: 350
    s.DieScorable = {0, kTrue, kTrue, kTrue, kTrue, kTrue, kFalse};
    s.RollValue = 350;
    s.TakenCount = 1;  // the 1 is taken
    s.RollTaken = 100;
    s.TurnSubtotal = 400;
    const std::optional<ThrowOnTable> table = TableOf(s);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->subtotal, 400);
    EXPECT_EQ(table->diceOnTable, 5);
    EXPECT_TRUE(table->anyTaken);
    EXPECT_EQ(table->left.setValue, 2);
    EXPECT_EQ(table->left.ones, 0);
    EXPECT_EQ(table->left.fives, 1);
    EXPECT_EQ(table->left.Points(), 250);

    // The set taken as well.
    s.TakenCount = 4;
    s.RollTaken = 300;
    ASSERT_TRUE(TableOf(s));
    EXPECT_EQ(TableOf(s)->left.setCount, 0);
    EXPECT_EQ(TableOf(s)->diceOnTable, 2);

    // Nothing to choose: a bust, or takes that match no units.
    s.RollTaken = 200;  // the set alone is three dice, not four
    EXPECT_FALSE(TableOf(s));
    s.RollValue = 0;
    EXPECT_FALSE(TableOf(s));
}

// The expert's dice as clicks would take them: the set whole, then singles
// from the lowest position.
TEST(TurnValues, TheExpertsTakeNamesTheDice) {
    const std::array<std::int16_t, 7> values{0, 5, 3, 10, 3, 3, 5};
    const DiceTake take = TakeOf(values, 6, {true, 1, 1});
    ASSERT_EQ(take.count, 3);
    EXPECT_EQ(take.steps[0].points, 300);
    EXPECT_EQ(take.steps[0].positions, 0b011010);
    EXPECT_EQ(take.steps[1].points, 50);
    EXPECT_EQ(take.steps[1].positions, 0b000001);
    EXPECT_EQ(take.steps[2].points, 100);
    EXPECT_EQ(take.steps[2].positions, 0b000100);
    EXPECT_EQ(take.Points(), 450);
    EXPECT_EQ(take.Dice(), 5);

    // A die a person has already taken from the throw is not there to take
    // again: with the 5 at position 1 gone, the other 5 is the one.
    const DiceTake rest = TakeOf(values, 6, {false, 0, 1}, 0b111110);
    ASSERT_EQ(rest.count, 1);
    EXPECT_EQ(rest.steps[0].positions, 0b100000);
}

}  // namespace
}  // namespace koroda
