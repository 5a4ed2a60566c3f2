#pragma once
// Once a seat has gone out, the round ends with the cycle, and what a turn
// is worth to the seat playing it is its own settlement: the round score it
// ends the turn with counts in whole thousands against the highest seat
// out, or, if it goes out higher still, every other seat pays it. The seats
// still to play in the cycle are taken as they stand, which makes this exact
// for the cycle's last seat.

#include <cstdint>

#include "Settlement.h"
#include "TurnWorth.h"

namespace koroda {

// The round as it stands (round.leader is the highest seat out) and the seat
// whose turn it is.
TurnEnds LastTurnEnds(const RoundEnd& round, int seat);

// Where the working back of such a turn can stop keeping states: far enough
// above everyone's score that the seat banks at its first chance.
std::int32_t LastTurnTop(const RoundEnd& round, int seat);

}  // namespace koroda
