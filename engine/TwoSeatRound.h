#pragma once
// A round of two seats with fair dice, as a game between them: its states
// at the start of each turn, and where each end of a turn leads. Every
// state's value is the expected settlement of the seat that throws first in
// the round (the other seat's is its negative), each seat playing its turns
// for its own settlement. The values themselves are worked out once, by
// going over the states again and again until they hold still, and kept in
// a file (TwoSeatTable.h); a turn's best play then follows from the values
// of the states its ends lead to.
//
// A seat's round score is kept in steps of 50 from kLowest to the highest
// score short of going out, with one more state for a seat that has not
// opened yet (which holds 0). A score below kLowest (only a long run of
// OnePokas reaches one) counts as kLowest: a round seldom gets there, and
// then the 1000s lost matter far less than whether the seat can still win.

#include <cstdint>
#include <functional>

#include "GameState.h"
#include "TurnWorth.h"

namespace koroda {

// Whose turn it is within the cycle.
enum class TwoSeatTurn : std::uint8_t {
    First,       // the seat that throws first in the round
    Second,      // the other seat, the first one not out
    SecondLast,  // the other seat, the first one out: its last turn
};

struct TwoSeatRound {
    static constexpr std::int32_t kStep = 50;
    static constexpr std::int32_t kLowest = -5000;
    static constexpr std::int32_t kHighest = kGoingOut - kStep;
    // The scores of a seat not out: index 0 has not opened, index 1 holds
    // kLowest, and so on up to kHighest.
    static constexpr int kScores = 2 + (kHighest - kLowest) / kStep;
    // The first seat out, as its second seat's last turn begins: index 0
    // holds kGoingOut, and so on up to kOutTop. A higher score is valued by
    // the state whole thousands below it, at or just below kOutTop, and what
    // the thousand below that state changed.
    static constexpr std::int32_t kOutTop = 2 * kGoingOut;
    static constexpr int kOutScores = 1 + (kOutTop - kGoingOut) / kStep;

    // The index of a seat's score, -1 when it has none (a score off the
    // steps of 50, at or above going out, or an unopened seat holding points).
    static int IndexOf(std::int32_t score, bool opened);
    static std::int32_t ScoreAt(int index) {
        return index == 0 ? 0 : kLowest + (index - 1) * kStep;
    }
    static bool OpenedAt(int index) { return index != 0; }
    static std::int32_t OutScoreAt(int index) { return kGoingOut + index * kStep; }
};

// A state at the start of a turn. For SecondLast, `first` indexes the first
// seat's out score; otherwise both index scores of seats not out.
struct TwoSeatState {
    TwoSeatTurn turn = TwoSeatTurn::First;
    int first = 0;
    int second = 0;

    bool operator==(const TwoSeatState&) const = default;
};

// How a turn ends, as far as the round is concerned.
enum class TwoSeatEnd { Banked, Nothing, OnePoka, Caught };

// Where the end of a turn leads: another turn, or the settlement.
struct TwoSeatNext {
    bool settled = false;
    double points = 0;  // the first seat's, when settled
    TwoSeatState state;
    // For SecondLast beyond kOutTop: the first seat's out score.
    std::int32_t outScore = 0;
};

TwoSeatNext AfterTurn(const TwoSeatState& state, TwoSeatEnd how, std::int32_t amount = 0);

// The first seat's expected settlement at the start of a turn. Asked only
// for states within the indexes above.
using TwoSeatValueOf = std::function<double(const TwoSeatState&)>;

// The first seat's points where a turn's end leads, by `values`.
double ValueOf(const TwoSeatNext& next, const TwoSeatValueOf& values);

// What each end of the turn at `state` is worth to the seat playing it,
// and the subtotal above which it banks at its first chance.
TurnEnds TwoSeatTurnEnds(const TwoSeatState& state, const TwoSeatValueOf& values);
std::int32_t TwoSeatTurnTop(const TwoSeatState& state);

// The first seat's value of `state`: the turn played for its worth, turned
// to the first seat's points.
double TwoSeatValue(const TwoSeatState& state, const TurnWorth& turn);

}  // namespace koroda
