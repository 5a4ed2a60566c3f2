#include "LastTurn.h"

#include <algorithm>

namespace koroda {

namespace {
// A turn this far past going out, or past the leader, always banks: one
// more throw can lose it all for a few hundred points.
constexpr std::int32_t kBeyondEveryone = 10000;
}  // namespace

TurnEnds LastTurnEnds(const RoundEnd& round, int seat) {
    const auto at = static_cast<std::size_t>(seat);
    const std::int64_t held = round.score[at];
    auto after = [round, seat, at](std::int64_t score, bool opened) {
        RoundEnd end = round;
        end.score[at] = score;
        end.opened[at] = opened;
        // Going out above the leader makes this seat the leader.
        const std::int64_t leading = round.score[static_cast<std::size_t>(round.leader)];
        if (score >= kGoingOut && (round.leader == 0 || score > leading)) end.leader = seat;
        return static_cast<double>(SettlementPointsOf(end, seat));
    };
    TurnEnds ends;
    ends.opened = round.opened[at];
    ends.nothing = after(held, round.opened[at]);
    ends.onePoka = after(held - kOnePokaCost, true);
    ends.caught = after(0, true);
    ends.banks = [after, held](std::int32_t amount) { return after(held + amount, true); };
    return ends;
}

std::int32_t LastTurnTop(const RoundEnd& round, int seat) {
    const std::int64_t leading =
        std::max<std::int64_t>(kGoingOut, round.score[static_cast<std::size_t>(round.leader)]);
    const std::int64_t top =
        leading + kBeyondEveryone - round.score[static_cast<std::size_t>(seat)];
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(top, kBeyondEveryone, 1 << 20));
}

}  // namespace koroda
