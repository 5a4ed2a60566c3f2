#pragma once
// The chances behind a throw at each cheat level, for whoever needs them
// exactly rather than by drawing.

namespace koroda {

// The chance that one die drawn by itself shows `face` (1..6) at `level`;
// a level outside 1 to 4 throws fair dice.
double FaceChance(int level, int face);

// Level 4's whole patterns and their chances with `diceToRoll` dice in play.
// Whatever is left is the chance of drawing every die by itself.
struct PatternChances {
    double allAlike = 0;    // each face equally likely
    double threePairs = 0;  // three faces drawn fairly, each shown twice
    double straight = 0;    // 1 to 6, in either fixed order
};
PatternChances LoadedPatterns(int level, int diceToRoll);

}  // namespace koroda
