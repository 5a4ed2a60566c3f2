#pragma once
// What a round pays: the round scores count in whole thousands, every seat
// but the one that went out highest pays the difference to it, and a seat
// that never banked in the round pays double. The settlement of a round and
// the computers that play for it share this one rule.

#include <array>
#include <cstdint>

#include "Settings.h"

namespace koroda {

// A round score in whole thousands, rounded down toward minus infinity.
constexpr std::int64_t FlooredScore(std::int64_t score) {
    const std::int64_t q = score / 1000 - (score % 1000 < 0 ? 1 : 0);
    return q * 1000;
}

// The round as it ends, seats 1..count (element 0 unused).
struct RoundEnd {
    int count = 0;
    int leader = 0;
    std::array<std::int64_t, kSeats + 1> score{};
    std::array<bool, kSeats + 1> opened{};
};

// The points of every seat: 0 or less for the others, what they pay in all
// for the leader, so that the points add up to 0.
std::array<std::int64_t, kSeats + 1> SettlementPoints(const RoundEnd& end);

// The points of one seat alone.
std::int64_t SettlementPointsOf(const RoundEnd& end, int seat);

}  // namespace koroda
