#pragma once
// The expert at the table: a seat policy that plays every throw by the exact
// turn values, taking the dice and stopping where the expected change of its
// round score is highest.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "SeatPolicy.h"
#include "TurnValues.h"

namespace koroda {

class ExpertPolicy final : public SeatPolicy {
  public:
    PolicyMove Choose(const GameState& state, const Settings& settings) override;

    // The expert's values for a seat at this cheat level, opened or not,
    // holding this round score; worked out once and kept.
    const TurnValues& ValuesFor(int cheatLevel, bool opened, std::int32_t heldScore);

  private:
    std::map<std::tuple<int, bool, std::int32_t>, std::unique_ptr<TurnValues>> values_;
};

// The dice of the throw at positions 1..diceToRoll that make up `take`, as a
// person's clicks would take them: the set whole, then single 1s and 5s at
// the lowest positions, each by itself. Only the positions whose bit is set
// in `onTable` (bit p - 1 for position p) count: the dice of this throw
// already taken are no longer there to take.
DiceTake TakeOf(const std::array<std::int16_t, 7>& values, int diceToRoll, const UnitsTaken& take,
                std::uint8_t onTable = 0x3F);

}  // namespace koroda
