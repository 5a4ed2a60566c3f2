#pragma once
// What one seat's kind gains over the turn expert in the same seat, in
// settlement points a round: every round is played twice, once each way,
// with the same dice for the same throw of the same turn, so that the two
// plays differ only where the seat's choices make them differ.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Simulation.h"

namespace koroda {

// A mean and its standard error, kept as it grows.
struct GainStats {
    std::uint64_t rounds = 0;
    double mean = 0;
    double sumSquares = 0;  // of the deviations from the running mean

    void Add(double x);
    void Merge(const GainStats& other);
    double StdErr() const;
};

struct PairedGainResult {
    GainStats all;
    // By the seat's place in the round's order of play, first at index 0.
    std::vector<GainStats> byPlace;
    unsigned jobs = 1;
    std::chrono::nanoseconds elapsed{};
    std::string fault;  // empty when every check held both ways
};

// Seat `seat` (from 1) plays as `seats` says and again as the expert, the
// other seats as `seats` says, over `rounds` rounds on `jobs` tables at once
// with seeds from `seed` as PlayTables derives them.
PairedGainResult PairedGain(const std::vector<SeatSetup>& seats, int seat, std::uint64_t seed,
                            std::uint64_t rounds, unsigned jobs);

}  // namespace koroda
