// The computer seats' rules as plain functions: which dice each temperament
// sets aside, in which steps, and when it banks.

#include "ComputerMoves.h"

#include <bit>
#include <limits>

#include "GameState.h"
#include "RollTable.h"
#include "Settings.h"

namespace koroda {

namespace {
constexpr std::int32_t kAlways = 0;  // every subtotal is at least 0
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

// The subtotal a temperament needs to stop, by the number of dice set aside;
// the columns follow Temperament.
constexpr std::array<std::array<std::int32_t, 3>, 6> kStopThreshold{{
    //  Steady   Normal   Bold
    {kNever, kNever, kNever},  // 0: never reached; a move always takes a die
    {2000, kNever, kNever},
    {1000, 3000, 4000},
    {500, 2000, 2500},
    {350, 450, 800},
    {kAlways, 350, 500},
}};

std::uint8_t Bit(int position) {
    return static_cast<std::uint8_t>(1u << (position - 1));
}
}  // namespace

Temperament TemperamentOf(std::int16_t playKind) {
    return playKind == AutoSteady   ? Temperament::Steady
           : playKind == AutoNormal ? Temperament::Normal
                                    : Temperament::Bold;
}

int DiceTake::Points() const {
    int points = 0;
    for (int i = 0; i < count; ++i) points += steps[static_cast<std::size_t>(i)].points;
    return points;
}

int DiceTake::Dice() const {
    int dice = 0;
    for (int i = 0; i < count; ++i)
        dice += std::popcount(steps[static_cast<std::size_t>(i)].positions);
    return dice;
}

DiceTake StepsOf(const TableTake& take, const PackedThrow& thrown,
                 const std::array<std::int16_t, 7>& values, Temperament temperament) {
    DiceTake steps;
    unsigned rest = take.PositionsIn(thrown);
    if (take.setFace != 0) {
        const std::uint8_t set = thrown.PositionsOf(take.setFace);
        steps.Add(SetPoints(StoredValueOf(take.setFace), thrown.Count(take.setFace)), set);
        rest &= ~unsigned{set};
    }
    // Beside a set, and for Steady always, the single dice go one by one in
    // rising order; otherwise the move is one step (a pair of 1s together).
    if (take.setFace != 0 || temperament == Temperament::Steady) {
        for (; rest != 0; rest &= rest - 1) {
            const int p = std::countr_zero(rest) + 1;
            steps.Add(SinglePoints(values[static_cast<std::size_t>(p)]), Bit(p));
        }
    } else if (rest != 0) {
        steps.Add(take.points, static_cast<std::uint8_t>(rest));
    }
    return steps;
}

DiceTake TemperamentTake(Temperament temperament, const std::array<std::int16_t, 7>& values,
                         int n) {
    const PackedThrow thrown = PackThrow(values, n);
    return StepsOf(RollEntryOf(thrown.counts).take[static_cast<std::size_t>(temperament)], thrown,
                   values, temperament);
}

bool TemperamentStops(Temperament temperament, int takenCount, std::int32_t subtotal, bool opened) {
    // A seat that has not opened goes on until the turn could open it.
    if (subtotal < kOpeningMinimum && !opened) return false;
    const int taken = takenCount >= 0 && takenCount <= 5 ? takenCount : 0;
    return subtotal >=
           kStopThreshold[static_cast<std::size_t>(taken)][static_cast<std::size_t>(temperament)];
}

}  // namespace koroda
