// Long unattended play by computer seats: whatever the dice do, the table
// must stay sound at every throw, step and settlement, and the same seed must
// play the same game.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "HeadlessTable.h"
#include "Settings.h"
#include "Simulation.h"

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

// A board that shows the game to nobody and runs the steps it is asked to
// in a loop of its own, the whole shake as one step, as a window would run
// them one after another.
class StepBoard final : public Board {
  public:
    std::function<bool()> onAsk;
    void SetText(Text, const std::string&) override {}
    void SetSeatText(SeatText, int, const std::string&) override {}
    void SetEnabled(Button, bool) override {}
    void ShowDie(DieRow row, int slot, int face) override {
        if (row == DieRow::picSAI) thrown_[static_cast<std::size_t>(slot)] = face;
    }
    bool IsDieSlotEmpty(int slot) const override {
        return thrown_[static_cast<std::size_t>(slot)] == kNoFace;
    }
    void ShowSeat(int, bool) override {}
    void ClearList(List, int) override {}
    void AppendToList(List, int, const std::string&) override {}
    void ShowCupFrame(int) override {}
    void Inform(const std::string&, Icon, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return onAsk(); }
    void ShowScoreHistory() override {}
    void PlayWave(const std::string&) override {}
    void After(int ms, Step step) override {
        pending_ = step;
        delay_ = ms;
    }
    void ShakeCup(int tickMs, Step done) override { After(kCupTicks * tickMs, done); }
    void CancelPending() override { pending_ = {}; }

    std::uint64_t Run() {
        std::uint64_t steps = 0;
        while (pending_) {
            const Step step = pending_;
            pending_ = {};
            now_ += delay_;
            step();
            ++steps;
        }
        return steps;
    }
    std::int64_t Now() const { return now_; }

  private:
    Step pending_;
    int delay_ = 0;
    std::int64_t now_ = 0;
    std::array<int, 6> thrown_{};
};

// Headless play keeps its steps in the game and runs them in a loop of its
// own; the chain is the very one a board that shows runs step by step, at
// the same table time, at whatever pace the computers play.
TEST(Soak, HeadlessPlayRunsTheBoardsChain) {
    struct Count final : GameEvents {
        std::uint64_t throws = 0;
        std::int64_t points = 0;
        void ThrowJudged(int, RollOutcome) override { ++throws; }
        void TurnEnded(int, TurnEnd, std::int32_t amount) override { points += amount; }
    };
    struct Played {
        std::uint64_t steps = 0;
        std::int64_t ms = 0;
        std::uint64_t throws = 0;
        std::int64_t points = 0;
        std::array<std::int64_t, 5> totals{};
    };
    auto play = [](bool headless, Pace pace) {
        Settings settings = Settings::Defaults();
        settings.PlayerCount = 3;
        settings.SoundOn = kFalse;
        settings.PlayKind = {0, AutoNormal, AutoSteady, AutoBold, 0};
        settings.CheatLevel = {0, 0, 3, 0, 0};
        SeededRandom random(42);
        StepBoard board;
        Game shown(board, settings, random);
        HeadlessTable table(settings, random);
        Game& game = headless ? table.Game() : shown;
        game.SetPace(pace);
        Count count;
        game.AddListener(&count);
        board.onAsk = table.onAsk = [&] { return game.State().RoundNo < 200; };
        Played p;
        game.StartGame();
        if (headless) {
            p.steps = table.Run();
            p.ms = table.TableTime();
        } else {
            p.steps = board.Run();
            p.ms = board.Now();
        }
        p.throws = count.throws;
        p.points = count.points;
        p.totals = game.State().GameTotal;
        return p;
    };
    std::int64_t standardMs = 0;
    for (const Pace pace : {Pace::Standard, Pace::Fast, Pace::Fastest}) {
        SCOPED_TRACE(InfoOf(pace).key);
        const Played byBoard = play(false, pace);
        const Played here = play(true, pace);
        EXPECT_EQ(here.steps, byBoard.steps);
        EXPECT_EQ(here.ms, byBoard.ms);
        EXPECT_EQ(here.throws, byBoard.throws);
        EXPECT_EQ(here.points, byBoard.points);
        EXPECT_EQ(here.totals, byBoard.totals);
        EXPECT_GT(here.throws, 10000u);
        // The same game, at the table in a half or a quarter of the time.
        if (pace == Pace::Standard) standardMs = here.ms;
        EXPECT_NEAR(static_cast<double>(here.ms),
                    static_cast<double>(standardMs) / InfoOf(pace).divisor,
                    0.01 * static_cast<double>(standardMs));
    }
}

// Tables merged are one table that played all their rounds: points of
// 1, 2, 3 and of 4, 5 have the mean 3 and the squared deviations 10.
TEST(Soak, MergedTablesCountAsOne) {
    SimResult a;
    a.rounds = 3;
    a.throws = 30;
    a.seats = {{1, 2.0, 2.0, 6000, 1, 2}};
    SimResult b;
    b.rounds = 2;
    b.throws = 20;
    b.seats = {{2, 4.5, 0.5, -3000, 0, 5}};
    b.fault = "later";
    Merge(a, b);
    EXPECT_EQ(a.rounds, 5u);
    EXPECT_EQ(a.throws, 50u);
    ASSERT_EQ(a.seats.size(), 1u);
    EXPECT_DOUBLE_EQ(a.seats[0].meanPoints, 3.0);
    EXPECT_DOUBLE_EQ(a.seats[0].sumSquares, 10.0);
    EXPECT_EQ(a.seats[0].roundsWon, 3u);
    EXPECT_EQ(a.seats[0].gameTotal, 3000);
    EXPECT_EQ(a.seats[0].penalties, 1u);
    EXPECT_EQ(a.seats[0].onePokas, 7u);
    EXPECT_EQ(a.fault, "later");
}

// Tables on threads play exactly the games they would play one by one.
TEST(Soak, TablesOnThreadsPlayTheirOwnSeeds) {
    const std::vector<SeatSetup> seats{{AutoNormal, 0}, {AutoBold, 4}};
    const SimResult together = PlayTables(seats, 5, 301, 3);
    ASSERT_EQ(together.fault, "");
    EXPECT_EQ(together.jobs, 3u);
    EXPECT_EQ(SeedOfJob(5, 0), 5u);
    SimResult alone;
    alone.seats.resize(seats.size());
    for (unsigned job = 0; job < 3; ++job) {
        EXPECT_NE(SeedOfJob(5, job + 1), SeedOfJob(5, job));
        Merge(alone, PlayTable(seats, SeedOfJob(5, job), job == 0 ? 101 : 100));
    }
    EXPECT_EQ(together.rounds, 301u);
    EXPECT_EQ(together.throws, alone.throws);
    EXPECT_EQ(together.turns, alone.turns);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        EXPECT_EQ(together.seats[i].gameTotal, alone.seats[i].gameTotal);
        EXPECT_EQ(together.seats[i].penalties, alone.seats[i].penalties);
        EXPECT_EQ(together.seats[i].meanPoints, alone.seats[i].meanPoints);
        EXPECT_EQ(together.seats[i].sumSquares, alone.seats[i].sumSquares);
    }
}

}  // namespace
}  // namespace koroda
