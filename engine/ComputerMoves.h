#pragma once
// The computer seats' rules as plain functions of a throw: which dice each
// temperament sets aside and when it banks. The game plays them, and the
// turn values evaluate them, from this one home.

#include <array>
#include <cstdint>

namespace koroda {

enum class Temperament { Steady, Normal, Bold };

// AutoSteady plays Steady, AutoNormal Normal, and every other computer kind Bold.
Temperament TemperamentOf(std::int16_t playKind);

// One step of setting dice aside: the points it adds to the turn and the
// positions it takes (bit p - 1 for position p), taken in rising order.
struct TakeStep {
    int points = 0;
    std::uint8_t positions = 0;
};

// A whole move, its steps in the order they are shown.
struct DiceTake {
    std::array<TakeStep, 6> steps{};
    int count = 0;

    void Add(int points, std::uint8_t positions) {
        steps[static_cast<std::size_t>(count++)] = {points, positions};
    }
    int Points() const;
    int Dice() const;
};

// The move of a temperament on a scoring throw that is not all-through:
// Steady takes every scoring die, Normal and Bold the fewest.
// values[1..diceToRoll] hold stored values.
DiceTake TemperamentTake(Temperament temperament, const std::array<std::int16_t, 7>& values,
                         int diceToRoll);

struct PackedThrow;
struct TableTake;
// The steps, in the order they are shown, of a temperament's move from the
// table on the throw packed in `thrown`.
DiceTake StepsOf(const TableTake& take, const PackedThrow& thrown,
                 const std::array<std::int16_t, 7>& values, Temperament temperament);

// Whether the temperament banks after its move, by the dice set aside in the
// turn so far and the subtotal without the dice left on the table.
bool TemperamentStops(Temperament temperament, int takenCount, std::int32_t subtotal, bool opened);

}  // namespace koroda
