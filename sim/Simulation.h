#pragma once
// Headless play of a table of computer seats with the real engine on its
// headless table and a seeded random source: the same seats and seed always
// play the same rounds. Every throw, step and settlement is checked against
// TableInvariants; the first fault stops play.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameState.h"
#include "Random.h"

namespace koroda {

// Seat kinds beside the temperaments: the expert, which plays every throw
// by the exact turn values, and the round expert (名人), which plays for
// the round's settlement.
inline constexpr std::int16_t kExpertSeat = 100;
inline constexpr std::int16_t kMeijinSeat = 101;

struct SeatSetup {
    std::int16_t kind;   // AutoNormal, AutoSteady, AutoBold, kExpertSeat or kMeijinSeat
    std::int16_t cheat;  // 0 to 4
};

struct SeatStats {
    std::uint64_t roundsWon = 0;  // rounds in which the seat was RoundLeader
    double meanPoints = 0;        // of RoundPoints
    double sumSquares = 0;        // of RoundPoints' deviations from the running mean
    std::int64_t gameTotal = 0;
    std::uint64_t penalties = 0;
    std::uint64_t onePokas = 0;

    double StdErrPoints(std::uint64_t rounds) const;
};

struct SimResult {
    std::vector<SeatStats> seats;  // seat s at index s - 1
    unsigned jobs = 1;             // the tables that played
    std::uint64_t rounds = 0;
    std::uint64_t turns = 0;
    std::uint64_t throws = 0;
    std::uint64_t steps = 0;
    std::int64_t tableMs = 0;            // how long the tables would have taken at their own pace
    std::chrono::nanoseconds elapsed{};  // wall time, all tables together
    // What went wrong and where, empty when every check held.
    std::string fault;
};

struct RunProgress;

// What a caller may add to a table's play.
struct TableHooks {
    Random* dice = nullptr;                         // where the dice come from instead of the seed
    std::function<void(const GameState&)> begins;   // before the first round
    std::function<void(const GameState&)> settled;  // each round as it is settled
    RunProgress* progress = nullptr;                // counts each settled round and its throws
};

// Plays `rounds` rounds of one game and answers the last continue prompt No.
SimResult PlayTable(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds,
                    const TableHooks& hooks = {});

// The seed of table `job` (from 0) of a run: job 0 plays with the seed
// itself, so that one job plays the table a single game always played.
std::uint64_t SeedOfJob(std::uint64_t seed, unsigned job);

// Runs play(0) .. play(jobs - 1), each on a thread of its own when there
// are several, and returns once every one has.
void RunJobs(unsigned jobs, const std::function<void(unsigned job)>& play);

// Adds b's rounds to a's, as if one table had played them all: counts and
// totals add up, the means and spreads of the points combine exactly.
void Merge(SimResult& a, const SimResult& b);

// Plays `rounds` rounds on `jobs` independent tables, one thread each, with
// the seeds SeedOfJob(seed, 0..jobs - 1); the first tables take one round
// more when they do not divide evenly. The tables are merged in their order,
// so the same seed and jobs always give the same result. Never more tables
// than rounds. The first fault, by table, stops the result's play there.
SimResult PlayTables(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds,
                     unsigned jobs, RunProgress* progress = nullptr);

}  // namespace koroda
