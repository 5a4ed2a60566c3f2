// Loaded dice: the face each draw gives at each level, level 4's special
// throws and when they may happen, and what a throw leaves alone.

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace koroda::testing {
namespace {

class LoadedDiceTest : public EngineTest {
  protected:
    // Dice in play for the next throw; the positions above keep a 3.
    void Ready(int level, int dice) {
        settings.CheatLevel[1] = static_cast<std::int16_t>(level);
        S() = GameState{};
        S().CurrentPlayer = 1;
        S().DiceToRoll = static_cast<std::int16_t>(dice);
        S().DieValue.fill(3);
        for (int slot = 0; slot < 6; ++slot) board.ShowDie(DieRow::picSAI, slot, 3);
        random.fractions.clear();
        random.reseeds = 0;
        board.ClearLog();
    }

    std::vector<int> Thrown(int dice) const {
        std::vector<int> faces;
        for (int p = 1; p <= dice; ++p) faces.push_back(FaceOf(game.State().DieValue[p]));
        return faces;
    }

    // Whatever a throw did, it drew exactly what was scripted, reseeded once,
    // showed what it stored and left the dice out of play alone.
    void ExpectCleanThrow(int dice) {
        EXPECT_TRUE(random.fractions.empty());
        EXPECT_EQ(random.reseeds, 1);
        for (int p = 1; p <= 6; ++p) {
            const int face = FaceOf(game.State().DieValue[p]);
            if (p > dice) {
                EXPECT_EQ(game.State().DieValue[p], 3) << "position " << p;
            }
            EXPECT_EQ(board.die(DieRow::picSAI, p - 1), face) << "position " << p;
        }
        EXPECT_EQ(board.Log({"picSAI"}).size(), static_cast<std::size_t>(dice));
    }
};

// A draw of 1 to 6 is its own face; the values above favour 1 and 5.
TEST_F(LoadedDiceTest, FaceOfEveryDrawAtEachLevel) {
    struct Row {
        int level;
        int drawFrom;
        std::vector<int> faces;  // by draw value 1, 2, ...
    };
    const Row rows[] = {
        {0, 6, {1, 2, 3, 4, 5, 6}},
        {1, 8, {1, 2, 3, 4, 5, 6, 1, 5}},
        {2, 10, {1, 2, 3, 4, 5, 6, 1, 1, 5, 5}},
        {3, 12, {1, 2, 3, 4, 5, 6, 1, 1, 1, 5, 5, 5}},
        {4, 16, {1, 2, 3, 4, 5, 6, 1, 1, 1, 5, 5, 5, 1, 5, 1, 5}},
        // A level the game does not know throws fair dice.
        {5, 6, {1, 2, 3, 4, 5, 6}},
        {-1, 6, {1, 2, 3, 4, 5, 6}},
    };
    for (const Row& row : rows) {
        for (int v = 1; v <= row.drawFrom; ++v) {
            for (bool high : {false, true}) {
                const auto edge = high ? &ScriptedRandom::High : &ScriptedRandom::Low;
                SCOPED_TRACE("level " + std::to_string(row.level) + " draw " + std::to_string(v) +
                             (high ? " high" : " low"));
                Ready(row.level, 1);
                if (row.level == 4) random.fractions.push_back(edge(6, 15));
                random.fractions.push_back(edge(v, row.drawFrom));
                game.ThrowDice();
                EXPECT_EQ(Thrown(1), std::vector<int>{row.faces[v - 1]});
                EXPECT_EQ(game.State().DieValue[1], StoredValueOf(row.faces[v - 1]));
                ExpectCleanThrow(1);
            }
        }
    }
}

TEST_F(LoadedDiceTest, LevelFourSpecialThrows) {
    struct Row {
        const char* what;
        int b;
        int dice;
        int drawFrom;
        std::vector<int> draws;
        std::vector<int> faces;
    };
    const Row rows[] = {
        {"all alike on six dice", 1, 6, 6, {3}, {3, 3, 3, 3, 3, 3}},
        {"all alike on three dice", 1, 3, 6, {4}, {4, 4, 4}},
        {"no all alike on two dice", 1, 2, 16, {13, 14}, {1, 5}},
        {"three pairs", 2, 6, 6, {2, 4, 6}, {2, 4, 6, 2, 4, 6}},
        {"three pairs, equal draws", 3, 6, 6, {5, 5, 1}, {5, 5, 1, 5, 5, 1}},
        {"no pairs on five dice", 2, 5, 16, {7, 10, 2, 3, 4}, {1, 5, 2, 3, 4}},
        {"no pairs on five dice either", 3, 5, 16, {16, 15, 6, 6, 6}, {5, 1, 6, 6, 6}},
        {"first straight", 4, 6, 0, {}, {6, 5, 2, 4, 1, 3}},
        {"second straight", 5, 6, 0, {}, {3, 5, 6, 4, 2, 1}},
        {"no straight on five dice", 4, 5, 16, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 6}},
        {"no straight on five dice either", 5, 5, 16, {8, 9, 11, 12, 2}, {1, 1, 5, 5, 2}},
        {"plain draws", 15, 6, 16, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Row& row : rows) {
        for (bool high : {false, true}) {
            const auto edge = high ? &ScriptedRandom::High : &ScriptedRandom::Low;
            SCOPED_TRACE(std::string(row.what) + (high ? " high" : " low"));
            Ready(4, row.dice);
            random.fractions.push_back(edge(row.b, 15));
            for (int v : row.draws) random.fractions.push_back(edge(v, row.drawFrom));
            game.ThrowDice();
            EXPECT_EQ(Thrown(row.dice), row.faces);
            ExpectCleanThrow(row.dice);
        }
    }
}

TEST_F(LoadedDiceTest, SpecialThrowsAreJudgedAsUsual) {
    struct Row {
        int b;
        std::vector<int> draws;
        RollOutcome outcome;
        int value;
    };
    for (const Row& row :
         {Row{4, {}, RollOutcome::Straight, 3000}, Row{5, {}, RollOutcome::Straight, 3000},
          Row{1, {1}, RollOutcome::SixOfAKind, 10000},
          Row{2, {2, 3, 4}, RollOutcome::NikoNiko, 2000}}) {
        SCOPED_TRACE(row.b);
        Ready(4, 6);
        random.Draws(15, {row.b});
        for (int v : row.draws) random.Draws(6, {v});
        game.ThrowDice();
        EXPECT_EQ(game.State().RollValue, row.value);
        EXPECT_EQ(game.State().AllThrough, kTrue);
        EXPECT_EQ(board.text(Text::lblMESSAGE3),
                  OutcomeText(row.outcome, static_cast<std::int16_t>(row.value)));
        if (row.outcome == RollOutcome::SixOfAKind) {
            EXPECT_EQ(game.State().DieValue,
                      (std::array<std::int16_t, 7>{3, 10, 10, 10, 10, 10, 10}));
        }
    }
}

// Fair dice draw once per die from 1 to 6, and never a special throw: the
// first fraction here would be a pair throw's draw at level 4.
TEST_F(LoadedDiceTest, FairDiceNeverThrowAPattern) {
    Ready(0, 6);
    random.Faces({1, 2, 3, 4, 5, 6});
    game.ThrowDice();
    EXPECT_EQ(Thrown(6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ExpectCleanThrow(6);
}

TEST_F(LoadedDiceTest, OnlyTheDiceInPlayChange) {
    const int drawFrom[5] = {6, 8, 10, 12, 16};
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        Ready(level, 2);
        // At level 4 this would be the all-alike throw, were there three dice.
        if (level == 4) random.Draws(15, {1});
        random.Draws(drawFrom[level], {1, 5});
        game.ThrowDice();
        EXPECT_EQ(Thrown(2), (std::vector<int>{1, 5}));
        ExpectCleanThrow(2);
    }
}

// The cheat dialog may change a level mid-turn; the next throw obeys it.
TEST_F(LoadedDiceTest, ALevelChangedMidGameAppliesAtTheNextThrow) {
    Start();
    PersonThrows({1, 2, 3, 4, 6, 6});
    game.ClickDie(0);
    settings.CheatLevel[1] = 2;
    random.Draws(10, {7, 9, 8, 10, 3});
    game.ClickThrow();
    board.RunUntilIdle();
    EXPECT_TRUE(random.fractions.empty());
    EXPECT_EQ(Thrown(5), (std::vector<int>{1, 5, 1, 5, 3}));
    EXPECT_EQ(random.reseeds, 2);
}

}  // namespace
}  // namespace koroda::testing
