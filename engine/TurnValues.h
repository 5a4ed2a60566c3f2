#pragma once
// The exact worth of a turn. A turn's state is small: the dice about to be
// thrown, the subtotal gathered, whether the seat has opened. So the value
// of every state, for the best possible play (the expert) or for a
// temperament's own rules, follows by working back from high subtotals to
// low ones over every throw and its chance.
//
// A value is the expected change of the seat's round score from that state
// to the end of the turn: a bank adds the turn's points, a throw that scores
// nothing adds 0, a OnePoka -1000, and the cheat penalty takes the round
// score the seat held when the turn began back to 0. For a seat that has
// not opened this is the expected amount banked (at least 500 or nothing).
//
// The subtotal has no upper bound (all-through throws force six dice again).
// Above a cap the table is not kept: there the expert stops at its first
// chance and each temperament's thresholds are all passed, so a value is a
// straight line in the subtotal, whose slope and offset solve a small linear
// system. The cap is raised until stopping at once really is best for the
// expert above it, so the line is exact, not an approximation.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ComputerMoves.h"
#include "GameState.h"

namespace koroda {

enum class TurnPlayer { Expert, Steady, Normal, Bold };

// The scoring dice of a throw as they can be set aside: a set of three or
// more only whole, single 1s and 5s one at a time.
struct ScoringUnits {
    std::int16_t setValue = 0;  // stored value of the set; 0 when there is none
    int setCount = 0;
    int ones = 0;   // 1s outside the set
    int fives = 0;  // 5s outside the set

    int SetPoints() const;
    int Points() const;
    int Dice() const { return setCount + ones + fives; }
};

// A choice among the units of a throw.
struct UnitsTaken {
    bool set = false;
    int ones = 0;
    int fives = 0;

    bool Empty() const { return !set && ones == 0 && fives == 0; }
};

// The units among the dice at positions 1..diceToRoll whose bit in
// `scorable` is set (bit p - 1 for position p).
ScoringUnits UnitsOf(const std::array<std::int16_t, 7>& values, std::uint8_t scorable,
                     int diceToRoll);

// Every throw of a number of dice that gives the thrower the same things to
// choose from, with their summed chance.
struct ThrowGroup {
    enum Kind { Nothing, AllThrough, Scoring };
    double chance = 0;
    Kind kind = Nothing;
    int value = 0;  // RollValue
    ScoringUnits units;
    // What each temperament's move takes from it (Steady, Normal, Bold).
    std::array<int, 3> movePoints{};
    std::array<int, 3> moveDice{};
    // Each different (dice, points) that a choice of units takes.
    std::vector<std::pair<int, int>> choices;
};

// The chances of every throw of one to six dice at a cheat level, loaded
// patterns included, each throw judged by JudgeRoll's own rules.
class ThrowChances {
  public:
    explicit ThrowChances(int cheatLevel);
    int CheatLevel() const { return level_; }
    const std::vector<ThrowGroup>& Of(int dice) const {
        return groups_[static_cast<std::size_t>(dice)];
    }
    // The chance that a throw of `dice` dice scores nothing.
    double NothingChance(int dice) const;

  private:
    int level_ = 0;
    std::array<std::vector<ThrowGroup>, 7> groups_;
};

// A scoring throw as it lies during the thrower's choice.
struct ThrowOnTable {
    std::int32_t subtotal = 0;  // TurnSubtotal: the turn so far with the dice taken
    int diceOnTable = 0;        // dice of the throw not taken yet
    ScoringUnits left;          // the scoring units among them
    bool anyTaken = false;      // a die of this throw is taken, so the rest may be thrown
};

// Reads the throw on the table from the game's state, working out which
// units were taken from RollTaken and TakenCount. Empty when the state holds
// no scoring throw awaiting a choice.
std::optional<ThrowOnTable> TableOf(const GameState& state);

// What the expert does with a throw on the table.
struct Advice {
    bool mayStop = false;    // the opening rule allows a bank now
    std::int32_t banks = 0;  // what stopping now banks
    bool stop = false;       // the best move is to bank
    UnitsTaken take;         // before throwing on: the units to take first
    double value = 0;        // the expected value of the best move
};

class TurnValues {
  public:
    // heldScore is the round score the seat holds when its turn begins; only
    // the cheat penalty depends on it, and a seat that has not opened holds 0.
    TurnValues(int cheatLevel, TurnPlayer player, bool opened, std::int32_t heldScore = 0);

    const ThrowChances& Chances() const { return chances_; }
    TurnPlayer Player() const { return player_; }
    bool Opened() const { return opened_; }

    // The value of a whole turn, from its first throw of six dice.
    double Turn() const;
    // The value of throwing `dice` dice with `subtotal` gathered, on any
    // throw but the turn's first.
    double Throw(int dice, std::int32_t subtotal) const;
    // The expert's best move on a throw on the table, by this table's values
    // (the expert's own when Player() is Expert).
    Advice Advise(const ThrowOnTable& table) const;
    // The expert's stopping rule: with `diceLeft` dice left to throw once
    // every scoring die is taken, it banks from this subtotal on.
    std::int32_t StopsFrom(int diceLeft) const;
    // The subtotal above which values follow the straight line.
    std::int32_t Cap() const { return cap_; }

  private:
    double Value(int dice, std::int32_t subtotal) const;
    double Outcome(const ThrowGroup& g, int dice, std::int32_t subtotal) const;
    double ScoringValue(const ThrowGroup& g, int dice, std::int32_t subtotal) const;
    void SolveLine();
    bool StoppingIsBestAbove() const;
    void Fill();

    ThrowChances chances_;
    TurnPlayer player_;
    bool opened_;
    std::int32_t heldScore_;
    std::int32_t cap_ = 0;
    // table_[dice][subtotal / 50] for subtotals up to cap_.
    std::array<std::vector<double>, 7> table_;
    // Above the cap: value = slope * subtotal + offset.
    std::array<double, 7> slope_{};
    std::array<double, 7> offset_{};
};

}  // namespace koroda
