// The computer seats: which dice each move sets aside, and when each
// temperament banks.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ExpertPolicy.h"

namespace koroda::testing {
namespace {

constexpr int kThrowsAgain = -1;

class ComputerPlayersTest : public EngineTest {
  protected:
    // Seat 1 of the given kind, in the middle of its turn.
    void Seat(std::int16_t kind, bool opened, std::int32_t subtotal, int taken) {
        Seats({kind, Manual});
        S() = GameState{};
        S().CurrentPlayer = 1;
        S().TurnNo = 1;
        if (opened) Open(1, 1000);
        S().TurnSubtotal = subtotal;
        S().TakenCount = static_cast<std::int16_t>(taken);
        for (int slot = 0; slot < 6; ++slot) {
            board.ShowDie(DieRow::picTORI, slot, slot < taken ? 4 : kNoFace);
            board.ShowDie(DieRow::picSAI, slot, kNoFace);
        }
    }

    // Runs the pending decision; the amount banked, or kThrowsAgain.
    int Decision() {
        EXPECT_EQ(board.PendingDelay(), 500);
        const std::int32_t before = game.State().RoundScore[1];
        const std::size_t entries = game.State().History[1].size();
        board.RunNext();
        if (board.PendingDelay() == 427) {
            EXPECT_EQ(game.State().History[1].size(), entries);
            EXPECT_EQ(board.text(Text::lblMESSAGE3), "");
            return kThrowsAgain;
        }
        EXPECT_EQ(board.PendingDelay(), 419);
        EXPECT_EQ(game.State().History[1].size(), entries + 1);
        return game.State().RoundScore[1] - before;
    }
};

struct MoveCase {
    std::int16_t kind;
    bool opened;
    std::int32_t subtotal;  // before the throw
    int taken;              // dice set aside before the throw
    std::vector<int> faces;
    std::vector<int> order;  // positions taken, in the order taken
    int rollTaken;
    int rollValue;
    int decision;  // banked, or kThrowsAgain
};

const MoveCase kMoves[] = {
    {AutoSteady, true, 0, 0, {1, 1, 1, 5, 3, 4}, {1, 2, 3, 4}, 1050, 1050, 1050},
    {AutoNormal, true, 0, 0, {1, 1, 1, 5, 3, 4}, {1, 2, 3}, 1000, 1050, kThrowsAgain},
    {AutoBold, true, 0, 0, {1, 1, 1, 5, 3, 4}, {1, 2, 3}, 1000, 1050, kThrowsAgain},
    {AutoNormal, true, 0, 0, {5, 5, 2, 3, 4, 6}, {1}, 50, 100, kThrowsAgain},
    {AutoBold, true, 0, 0, {5, 5, 2, 3, 4, 6}, {1}, 50, 100, kThrowsAgain},
    {AutoSteady, true, 0, 0, {5, 5, 2, 3, 4, 6}, {1, 2}, 100, 100, kThrowsAgain},
    {AutoNormal, true, 0, 0, {2, 5, 1, 5, 3, 6}, {3}, 100, 200, kThrowsAgain},
    {AutoNormal, true, 0, 0, {1, 5, 1, 5, 3, 4}, {1, 3}, 200, 300, kThrowsAgain},
    {AutoNormal, true, 0, 0, {1, 1, 3, 3, 4, 6}, {1, 2}, 200, 200, kThrowsAgain},
    {AutoSteady, true, 0, 0, {2, 2, 2, 2, 1, 3}, {1, 2, 3, 4, 5}, 500, 500, 500},
    {AutoNormal, true, 0, 0, {2, 2, 2, 2, 1, 3}, {1, 2, 3, 4, 5}, 500, 500, 500},
    {AutoBold, true, 0, 0, {2, 2, 2, 2, 1, 3}, {1, 2, 3, 4, 5}, 500, 500, 500},
    // A stop banks the 5 left on the table as well.
    {AutoNormal, true, 1800, 0, {2, 2, 2, 5, 3, 4}, {1, 2, 3}, 200, 250, 2050},
    {AutoNormal, true, 0, 0, {2, 2, 2, 5, 3, 4}, {1, 2, 3}, 200, 250, kThrowsAgain},
    // The set first, then the single dice in rising order.
    {AutoSteady, true, 0, 0, {1, 5, 2, 2, 2, 3}, {3, 4, 5, 1, 2}, 350, 350, 350},
    {AutoNormal, true, 0, 0, {1, 5, 2, 2, 2, 3}, {3, 4, 5, 1}, 300, 350, kThrowsAgain},
    {AutoNormal, true, 0, 0, {5, 5, 5, 1, 3, 4}, {1, 2, 3, 4}, 600, 600, 600},
    {AutoBold, true, 0, 0, {6, 1, 6, 1, 6, 2}, {1, 3, 5, 2, 4}, 800, 800, 800},
    {AutoNormal, true, 0, 0, {3, 1, 1, 4, 1, 1}, {2, 3, 5, 6}, 2000, 2000, 2000},
    {AutoBold, true, 0, 0, {1, 1, 1, 1, 1, 3}, {1, 2, 3, 4, 5}, 4000, 4000, 4000},
    // Not opened: even a steady seat with five dice aside throws the last.
    {AutoSteady, false, 400, 4, {5, 3}, {1}, 50, 50, kThrowsAgain},
    {AutoSteady, true, 100, 4, {5, 3}, {1}, 50, 50, 150},
    {AutoSteady, false, 450, 4, {5, 3}, {1}, 50, 50, 500},
    // One die aside after an all-through: 8000 is no reason to stop.
    {AutoNormal, true, 8000, 0, {5, 2, 3, 4, 6, 2}, {1}, 50, 50, kThrowsAgain},
    // Any other kind plays boldly.
    {7, true, 0, 0, {2, 2, 2, 2, 1, 3}, {1, 2, 3, 4, 5}, 500, 500, 500},
    {7, true, 0, 0, {1, 1, 1, 5, 3, 6}, {1, 2, 3}, 1000, 1050, kThrowsAgain},
};

TEST_F(ComputerPlayersTest, Moves) {
    for (const MoveCase& c : kMoves) {
        std::string faces;
        for (int f : c.faces) faces += std::to_string(f);
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " throw " + faces + " subtotal " +
                     std::to_string(c.subtotal));
        Seat(c.kind, c.opened, c.subtotal, c.taken);
        for (std::size_t i = 0; i < c.faces.size(); ++i) {
            S().DieValue[i + 1] = StoredValueOf(c.faces[i]);
            board.ShowDie(DieRow::picSAI, static_cast<int>(i), c.faces[i]);
        }
        S().DiceToRoll = static_cast<std::int16_t>(c.faces.size());

        game.JudgeRoll();
        EXPECT_EQ(board.PendingDelay(), c.kind == AutoSteady ? 425 : 500);
        board.RunNext();

        const GameState& s = game.State();
        EXPECT_EQ(s.RollValue, c.rollValue);
        EXPECT_EQ(s.RollTaken, c.rollTaken);
        EXPECT_EQ(s.TurnSubtotal, c.subtotal + c.rollTaken);
        EXPECT_EQ(s.TakenCount, c.taken + static_cast<int>(c.order.size()));
        EXPECT_EQ(board.text(Text::lblSYOUKEI), NumText(s.TurnSubtotal));
        std::vector<int> tray(6, kNoFace);
        std::vector<int> left = c.faces;
        left.resize(6, kNoFace);
        for (int k = 0; k < c.taken; ++k) tray[k] = 4;
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            tray[c.taken + k] = c.faces[c.order[k] - 1];
            left[c.order[k] - 1] = kNoFace;
        }
        EXPECT_EQ(Row(DieRow::picTORI), tray);
        EXPECT_EQ(Row(DieRow::picSAI), left);

        EXPECT_EQ(Decision(), c.decision);
        board.CancelPending();
    }
}

// A seat with a policy takes and decides as the policy says, at the pace of
// AutoTakeMinimum and the decisions; without one it plays its temperament.
TEST_F(ComputerPlayersTest, APolicySeatPlaysItsOwnMoves) {
    ExpertPolicy expert;
    struct Case {
        int level;
        std::int32_t subtotal;
        int taken;
        std::vector<int> faces;
        std::vector<int> order;
        int decision;
    };
    const Case cases[] = {
        // The expert keeps one 5 of two and throws five dice, where a normal
        // seat would too but a steady one takes both.
        {0, 0, 0, {5, 5, 2, 3, 4, 6}, {1}, kThrowsAgain},
        // Above the cheat limit the last die is not worth the penalty.
        {1, 13000, 4, {1, 3}, {1}, 13100},
        // At the start of a turn the set of 2s, a 1 and a 5 are worth less
        // than the 1 with five dice to throw; at 5000 after an all-through
        // the expert takes them all and banks.
        {0, 0, 0, {2, 2, 2, 1, 5, 3}, {4}, kThrowsAgain},
        {0, 5000, 0, {2, 2, 2, 1, 5, 3}, {1, 2, 3, 4, 5}, 5350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtotal);
        Seat(AutoNormal, true, c.subtotal, c.taken);
        settings.CheatLevel[1] = static_cast<std::int16_t>(c.level);
        game.SetSeatPolicy(1, &expert);
        for (std::size_t i = 0; i < c.faces.size(); ++i) {
            S().DieValue[i + 1] = StoredValueOf(c.faces[i]);
            board.ShowDie(DieRow::picSAI, static_cast<int>(i), c.faces[i]);
        }
        S().DiceToRoll = static_cast<std::int16_t>(c.faces.size());
        game.JudgeRoll();
        EXPECT_EQ(board.PendingDelay(), 500);
        board.RunNext();
        EXPECT_EQ(game.State().TakenCount, c.taken + static_cast<int>(c.order.size()));
        for (int p : c.order) EXPECT_EQ(board.die(DieRow::picSAI, p - 1), kNoFace) << p;
        EXPECT_EQ(Decision(), c.decision);
        board.CancelPending();
    }

    game.SetSeatPolicy(1, nullptr);
    Seat(AutoNormal, true, 0, 0);
    for (int p = 1; p <= 6; ++p) {
        const int face = std::vector<int>{2, 2, 2, 1, 5, 3}[static_cast<std::size_t>(p - 1)];
        S().DieValue[p] = StoredValueOf(face);
        board.ShowDie(DieRow::picSAI, p - 1, face);
    }
    S().DiceToRoll = 6;
    game.JudgeRoll();
    board.RunNext();
    EXPECT_EQ(game.State().TakenCount, 4);  // the set and the 1: AutoTakeMinimum
    EXPECT_EQ(Decision(), kThrowsAgain);
}

// The subtotal each temperament needs to stop, by the number of dice aside.
TEST_F(ComputerPlayersTest, StopThresholds) {
    constexpr int kNever = -1;
    constexpr int kAlways = 0;
    struct Row {
        std::int16_t kind;
        int threshold[6];  // by TakenCount 1..5
    };
    const Row rows[] = {
        {AutoSteady, {0, 2000, 1000, 500, 350, kAlways}},
        {AutoNormal, {0, kNever, 3000, 2000, 450, 350}},
        {AutoBold, {0, kNever, 4000, 2500, 800, 500}},
    };
    for (const Row& row : rows) {
        for (int taken = 1; taken <= 5; ++taken) {
            const int threshold = row.threshold[taken];
            struct Probe {
                std::int32_t subtotal;
                bool stops;
            };
            std::vector<Probe> probes;
            if (threshold == kNever) {
                probes = {{1'000'000, false}};
            } else if (threshold == kAlways) {
                probes = {{0, true}, {50, true}};
            } else {
                probes = {{threshold, true}, {threshold - 1, false}};
            }
            for (const Probe& probe : probes) {
                SCOPED_TRACE("kind " + std::to_string(row.kind) + " taken " +
                             std::to_string(taken) + " subtotal " + std::to_string(probe.subtotal));
                Seat(row.kind, true, probe.subtotal, taken);
                S().DiceToRoll = static_cast<std::int16_t>(6 - taken);
                game.Decide();
                EXPECT_EQ(Decision(), probe.stops ? probe.subtotal : kThrowsAgain);
                board.CancelPending();
            }
        }
    }
}

// A seat that has not opened throws on below 500 whatever the table says,
// and banks from 500 on where the table lets it.
TEST_F(ComputerPlayersTest, OpeningComesFirst) {
    for (std::int32_t subtotal : {499, 500}) {
        SCOPED_TRACE(subtotal);
        Seat(AutoSteady, false, subtotal, 5);
        S().DiceToRoll = 1;
        game.Decide();
        EXPECT_EQ(Decision(), subtotal >= 500 ? subtotal : kThrowsAgain);
        board.CancelPending();
    }
}

}  // namespace
}  // namespace koroda::testing
