#pragma once
// What must hold on the table while computer seats play, checked from the
// outside by headless play and its tests. Each check returns what is wrong,
// or an empty text when everything holds.

#include <string>

#include "GameState.h"
#include "Settings.h"

namespace koroda {

// At any moment of play: the turn's points never go negative, the dice
// taken from a throw are never worth more than the throw, and a seat that
// went out holds more than 9999.
std::string CheckScores(const GameState& s, int playerCount);

// Right after a throw is judged: the scores above, and the throw itself
// (the dice thrown are those not set aside, an all-through throw scores
// with every die).
std::string CheckThrow(const GameState& s, int playerCount);

// Between any two steps of play, the part of CheckScores that holds even
// while a round is being settled.
std::string CheckStep(const GameState& s);

// When a round has been settled: a seat went out, nobody but it gains, and
// the points of the round add up to 0.
std::string CheckSettlement(const GameState& s, int playerCount);

}  // namespace koroda
