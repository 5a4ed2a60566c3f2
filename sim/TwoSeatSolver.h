#pragma once
// Works out the value of every turn-start state of a round of two seats
// with fair dice (engine/TwoSeatRound.h), each seat playing for its own
// settlement.
//
// The states form cycles (a throw of nothing hands the same scores to the
// other seat, a OnePoka goes back 1000), so the values are found by going
// over them until they hold still. Each full pass plays every state's turn
// for its best worth by the values so far, as the game will, and notes
// where that play ends: the chance of each state it leads to. Between full
// passes, the values follow from those chances alone, many times over at a
// small fraction of the cost, until they settle for that play; the next
// full pass then improves the play. Passes go from the highest scores
// down, so that most of what a state leads to is already worked out.

#include <cstdio>

#include "TwoSeatTable.h"

namespace koroda {

struct TwoSeatSolveReport {
    int fullPasses = 0;
    int quickPasses = 0;
    double lastChange = 0;  // the largest change of a value in the last full pass
};

// `threads` share each pass; progress goes to `log` when it is given.
TwoSeatTable::Values SolveTwoSeats(unsigned threads, std::FILE* log, TwoSeatSolveReport* report);

}  // namespace koroda
