// Long unattended play by computer seats: whatever the dice do, the table
// must stay sound at every throw, step and settlement, and the same seed must
// play the same game.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Simulation.h"
#include "settings/Settings.h"

namespace koroda {
namespace {

struct Table {
    const char* name;
    std::vector<SeatSetup> seats;
    std::uint64_t rounds;
};

// Two to four seats of every temperament, with fair dice and with every
// level of loaded dice, so that cheat penalties, OnePokas and going out all
// come up many times.
const Table kTables[] = {
    {"three fair seats", {{AutoNormal, 0}, {AutoSteady, 0}, {AutoBold, 0}}, 2000},
    {"two seats, one at level 4", {{AutoBold, 4}, {AutoNormal, 0}}, 2000},
    {"four seats at levels 1 to 4",
     {{AutoSteady, 1}, {AutoBold, 2}, {AutoNormal, 3}, {AutoSteady, 4}},
     1500},
};

TEST(Soak, EveryThrowStepAndSettlementHolds) {
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.name);
        const SimResult r = PlayTable(table.seats, 20240611, table.rounds);
        ASSERT_EQ(r.fault, "");
        EXPECT_EQ(r.rounds, table.rounds);
        // Each round's points add up to 0, so the game's totals do too.
        std::int64_t totals = 0;
        std::uint64_t wins = 0;
        for (const SeatStats& seat : r.seats) {
            totals += seat.gameTotal;
            wins += seat.roundsWon;
        }
        EXPECT_EQ(totals, 0);
        EXPECT_EQ(wins, table.rounds);
        EXPECT_GT(r.throws, r.turns);
        // Fair dice are never punished; the heaviest loading is caught often.
        for (std::size_t i = 0; i < table.seats.size(); ++i) {
            SCOPED_TRACE(i + 1);
            if (table.seats[i].cheat == 4) {
                EXPECT_GT(r.seats[i].penalties, 0u);
            } else if (table.seats[i].cheat == 0) {
                EXPECT_EQ(r.seats[i].penalties, 0u);
            }
        }
    }
}

TEST(Soak, TheSameSeedPlaysTheSameGame) {
    const std::vector<SeatSetup> seats{{AutoNormal, 0}, {AutoBold, 3}, {AutoSteady, 0}};
    const SimResult a = PlayTable(seats, 99, 300);
    const SimResult b = PlayTable(seats, 99, 300);
    const SimResult c = PlayTable(seats, 100, 300);
    ASSERT_EQ(a.fault, "");
    EXPECT_EQ(a.throws, b.throws);
    EXPECT_EQ(a.turns, b.turns);
    EXPECT_EQ(a.tableMs, b.tableMs);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        EXPECT_EQ(a.seats[i].gameTotal, b.seats[i].gameTotal);
        EXPECT_EQ(a.seats[i].roundsWon, b.seats[i].roundsWon);
        EXPECT_EQ(a.seats[i].onePokas, b.seats[i].onePokas);
    }
    EXPECT_NE(a.throws, c.throws);
}

}  // namespace
}  // namespace koroda
