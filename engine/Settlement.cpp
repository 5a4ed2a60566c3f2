/*
 * Turns the scores at the end of a round into settlement points. A seat other than the leader gets
 * its floored score minus the leader's, doubled when it never opened, and the leader collects the
 * sum.
 */
#include "Settlement.h"

#include <cstdlib>

namespace koroda {

namespace {
std::int64_t Pays(const RoundEnd& end, int seat, std::int64_t base) {
    const std::int64_t d = FlooredScore(end.score[static_cast<std::size_t>(seat)]) - base;
    return end.opened[static_cast<std::size_t>(seat)] ? d : 2 * d;
}
}  // namespace

std::array<std::int64_t, kSeats + 1> SettlementPoints(const RoundEnd& end) {
    std::array<std::int64_t, kSeats + 1> points{};
    const std::int64_t base = FlooredScore(end.score[static_cast<std::size_t>(end.leader)]);
    std::int64_t sum = 0;
    for (int seat = 1; seat <= end.count; ++seat) {
        if (seat == end.leader) continue;
        points[static_cast<std::size_t>(seat)] = Pays(end, seat, base);
        sum += points[static_cast<std::size_t>(seat)];
    }
    // A leader on 12300 and an unopened seat on 800 give 2 * (0 - 12000) = -24000 and +24000.
    points[static_cast<std::size_t>(end.leader)] = std::llabs(sum);
    return points;
}

std::int64_t SettlementPointsOf(const RoundEnd& end, int seat) {
    if (seat != end.leader) {
        return Pays(end, seat, FlooredScore(end.score[static_cast<std::size_t>(end.leader)]));
    }
    return SettlementPoints(end)[static_cast<std::size_t>(seat)];
}

}  // namespace koroda
