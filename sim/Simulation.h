#pragma once
// Headless play of a table of computer seats with the real engine on a
// silent board and a seeded random source: the same seats and seed always
// play the same rounds. Every throw, step and settlement is checked against
// TableInvariants; the first fault stops play.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace koroda {

// A seat kind beside the temperaments: the expert, which plays every throw
// by the exact turn values.
inline constexpr std::int16_t kExpertSeat = 100;

struct SeatSetup {
    std::int16_t kind;   // AutoNormal, AutoSteady, AutoBold or kExpertSeat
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
    std::uint64_t rounds = 0;
    std::uint64_t turns = 0;
    std::uint64_t throws = 0;
    std::uint64_t steps = 0;
    std::int64_t tableMs = 0;  // how long the table would have taken at its own pace
    std::chrono::nanoseconds elapsed{};
    // What went wrong and where, empty when every check held.
    std::string fault;
};

// Plays `rounds` rounds of one game and answers the last continue prompt No.
SimResult PlayTable(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds);

}  // namespace koroda
