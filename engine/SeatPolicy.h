#pragma once
// A computer seat that plays by a rule of its own instead of its temperament:
// after each scoring throw that is not all-through, the game asks the policy
// which dice to set aside and whether to bank. The game keeps its own
// pacing and display; the policy only chooses.

#include "ComputerMoves.h"
#include "GameState.h"
#include "Settings.h"

namespace koroda {

struct PolicyMove {
    // At least one scoring die, taken as a person's clicks would take it: a
    // set whole, single 1s and 5s one by one.
    DiceTake take;
    // Bank after the take. Only chosen where the opening rule allows it.
    bool stop = false;
};

class SeatPolicy {
  public:
    virtual ~SeatPolicy() = default;
    // The state is that of a scoring throw just judged, nothing taken yet.
    virtual PolicyMove Choose(const GameState& state, const Settings& settings) = 0;
};

}  // namespace koroda
