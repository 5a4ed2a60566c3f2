#pragma once
// The computer seats' rules as plain functions of a throw: which dice each
// temperament sets aside and when it banks. The game plays them (through the
// table built from TemperamentMove), and the turn values evaluate them, from
// this one home.

#include <array>
#include <cstdint>

#include "RollJudging.h"

namespace koroda {

enum class Temperament { Steady, Normal, Bold };

struct PackedThrow;

// What a temperament's move sets aside: every die of `faces`, and with
// lowestFive the 5 at the lowest position as well. setFace is the face of a
// set of three or more taken as the move's first step, 0 when there is none.
struct TableTake {
    std::int16_t points = 0;
    std::uint8_t dice = 0;
    FaceSet faces = 0;
    std::uint8_t setFace = 0;
    bool lowestFive = false;

    // The positions of the dice it takes from the throw (RollTable.h).
    std::uint8_t PositionsIn(const PackedThrow& thrown) const;
};

// The computers' moves on a throw's counts, for a throw that scores and not
// with every die. The largest group is the face with the most dice, the
// first of 1, 2, ..., 6 among equals.
constexpr TableTake TemperamentMove(const ShareOfDice& c, Temperament temperament) {
    int size = 0;
    int group = 0;
    for (int face = 1; face <= 6; ++face) {
        if (c[static_cast<std::size_t>(face)] > size) {
            size = c[static_cast<std::size_t>(face)];
            group = face;
        }
    }
    TableTake t;
    auto add = [&](int face, int dice, int points) {
        t.faces |= FaceBit(face);
        t.dice = static_cast<std::uint8_t>(t.dice + dice);
        t.points = static_cast<std::int16_t>(t.points + points);
    };
    const int ones = c[1];
    const int fives = c[5];
    if (size >= 3) {
        t.setFace = static_cast<std::uint8_t>(group);
        add(group, size, SetPoints(StoredValueOf(group), size));
        // Steady takes the 5s outside the set too; the others throw them again.
        if (group != 1 && ones > 0) add(1, ones, ones * SinglePoints(kStoredOne));
        if (temperament == Temperament::Steady && group != 5 && fives > 0) {
            add(5, fives, fives * SinglePoints(5));
        }
    } else if (temperament == Temperament::Steady) {
        if (ones > 0) add(1, ones, ones * SinglePoints(kStoredOne));
        if (fives > 0) add(5, fives, fives * SinglePoints(5));
    } else if (group == 1 && size == 2) {
        add(1, 2, 2 * SinglePoints(kStoredOne));
    } else if (ones > 0) {
        // Then exactly one 1: two would be the largest group.
        add(1, 1, SinglePoints(kStoredOne));
    } else {
        // Only 5s score; the one at the lowest position is taken.
        t.lowestFive = true;
        t.dice = 1;
        t.points = static_cast<std::int16_t>(SinglePoints(5));
    }
    return t;
}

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

// The steps, in the order they are shown, of a temperament's move from the
// table on the throw packed in `thrown`.
DiceTake StepsOf(const TableTake& take, const PackedThrow& thrown,
                 const std::array<std::int16_t, 7>& values, Temperament temperament);

// Whether the temperament banks after its move, by the dice set aside in the
// turn so far and the subtotal without the dice left on the table.
bool TemperamentStops(Temperament temperament, int takenCount, std::int32_t subtotal, bool opened);

}  // namespace koroda
