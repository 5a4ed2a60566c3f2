// The checks that the soak relies on must themselves catch a broken table,
// or a soak that finds nothing proves nothing.

#include <gtest/gtest.h>

#include <functional>

#include "TableInvariants.h"

namespace koroda {
namespace {

// A sound table of three seats, mid-turn after the first throw: seat 2 went
// out with 10250, seat 1 has taken a 1 from a throw worth 150.
GameState SoundThrow() {
    GameState s;
    s.CurrentPlayer = 1;
    s.DiceToRoll = 6;
    s.TakenCount = 0;
    s.DieValue = {0, 10, 5, 2, 2, 3, 4};
    s.DieScorable = {0, kTrue, kTrue, 0, 0, 0, 0};
    s.RollValue = 150;
    s.RoundScore = {0, 4300, 10250, 0, 0};
    s.RoundLeader = 2;
    return s;
}

GameState SoundSettlement() {
    GameState s;
    s.RoundLeader = 2;
    s.RoundPoints = {0, -6000, 26000, -20000, 0};
    return s;
}

struct Fault {
    const char* what;
    std::function<void(GameState&)> breakIt;
};

TEST(TableInvariants, SoundTablesPass) {
    EXPECT_EQ(CheckThrow(SoundThrow(), 3), "");
    EXPECT_EQ(CheckStep(SoundThrow()), "");
    EXPECT_EQ(CheckSettlement(SoundSettlement(), 3), "");
}

TEST(TableInvariants, ABrokenThrowIsCaught) {
    const Fault faults[] = {
        {"dice thrown beside those taken", [](GameState& s) { s.TakenCount = 1; }},
        {"all-through with a dead die", [](GameState& s) { s.AllThrough = kTrue; }},
        {"taken more than thrown", [](GameState& s) { s.RollTaken = 200; }},
        {"negative subtotal", [](GameState& s) { s.TurnSubtotal = -50; }},
        {"leader below 10000", [](GameState& s) { s.RoundScore[2] = 9999; }},
        {"leader beyond the seats", [](GameState& s) { s.RoundLeader = 4; }},
        {"no seat's turn", [](GameState& s) { s.CurrentPlayer = 0; }},
    };
    for (const Fault& f : faults) {
        GameState s = SoundThrow();
        f.breakIt(s);
        EXPECT_NE(CheckThrow(s, 3), "") << f.what;
    }
}

TEST(TableInvariants, ABrokenSettlementIsCaught) {
    const Fault faults[] = {
        {"points do not add up", [](GameState& s) { s.RoundPoints[2] = 25000; }},
        {"a loser gains",
         [](GameState& s) {
             s.RoundPoints[1] = 1000;
             s.RoundPoints[2] = 19000;
         }},
        {"nobody went out", [](GameState& s) { s.RoundLeader = 0; }},
    };
    for (const Fault& f : faults) {
        GameState s = SoundSettlement();
        f.breakIt(s);
        EXPECT_NE(CheckSettlement(s, 3), "") << f.what;
    }
    GameState s = SoundSettlement();
    s.RoundPoints[2] = 25000;
    EXPECT_NE(CheckSettlement(s, 3).find("add up to -1000"), std::string::npos);
}

}  // namespace
}  // namespace koroda
