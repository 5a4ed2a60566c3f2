#pragma once
// koroda-sim --turn-values: the exact value of a turn for the expert and for
// each temperament, and the expert's stopping rule, at one cheat level.

#include <cstdio>

namespace koroda {

void PrintTurnValues(int cheatLevel, std::FILE* out);

}  // namespace koroda
