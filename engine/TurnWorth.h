#pragma once
// A turn played for what its end brings to the round rather than for its
// points. The states of a turn are those of the turn values (the dice about
// to be thrown and the subtotal gathered), and so is the working back from
// high subtotals to low ones over every throw and its chance; only the
// worth of each way the turn can end comes from outside: banking each
// amount, a throw that scores nothing, a OnePoka, the cheat penalty. With
// the settlement of the round as those worths, the best play of a seat's
// last turn follows; with the values of the states after the turn, the
// best play of any turn.
//
// Subtotals above a top given by the caller are kept only as far as one
// throw can reach from it. There the seat banks at its first chance and an
// all-through throw counts as banked; turns get there so seldom, and bank
// so surely when they do, that this changes no worth below the top by a
// measurable amount.

#include <cstdint>
#include <functional>
#include <vector>

#include "TurnValues.h"

namespace koroda {

// What each way of ending the turn is worth to the seat that plays it.
struct TurnEnds {
    // The seat has opened in the round: it may bank any amount, and nothing
    // on the turn's first throw is a OnePoka.
    bool opened = true;
    double nothing = 0;  // a throw that scores nothing: the round score stays
    double onePoka = 0;  // the turn's first throw scores nothing, for an opened seat
    double caught = 0;   // the cheat penalty, with loaded dice only
    // Banking `amount` (a multiple of 50). Asked once for each amount from 0
    // up to the top and two throws' reach beyond, and again for a state
    // asked about beyond that; never for an amount the opening rule forbids
    // to bank.
    std::function<double(std::int32_t amount)> banks;
};

// One way to go on from a throw on the table.
struct TurnChoice {
    bool stop = false;
    UnitsTaken take;            // taken before throwing on; every unit when stopping
    int diceLeft = 0;           // thrown next, when not stopping
    std::int32_t subtotal = 0;  // banked when stopping, else the subtotal after the take
    double worth = 0;
};

// Every choice on a throw on the table, in the order TurnWorth::Choices
// gives them, each worth what `throwing` (dice left, subtotal after the
// take) and `banking` (the amount) say.
std::vector<TurnChoice> ChoicesOn(const ThrowOnTable& table, bool opened,
                                  const std::function<double(int, std::int32_t)>& throwing,
                                  const std::function<double(std::int32_t)>& banking);

class TurnWorth {
  public:
    // The dice are fair at cheat level 0, loaded at levels 1 to 4.
    TurnWorth(int cheatLevel, TurnEnds ends, std::int32_t top);

    // The worth of the whole turn, from its first throw of six dice.
    double Turn() const;
    // The worth of throwing `dice` dice with `subtotal` gathered, on any
    // throw but the turn's first.
    double Throw(int dice, std::int32_t subtotal) const;
    // Every choice on a throw on the table, each with its worth: banking
    // first where the opening rule allows it, then each way of taking units
    // and throwing the rest, fewest dice taken first.
    std::vector<TurnChoice> Choices(const ThrowOnTable& table) const;
    // The worth of banking `amount` now.
    double Banks(std::int32_t amount) const;

    // How the turn ends when played for the best worth from its start; the
    // chances add up to 1.
    struct EndChances {
        std::vector<double> banked;  // by amount / 50
        double nothing = 0;
        double onePoka = 0;
        double caught = 0;
    };
    EndChances Ends() const;

  private:
    // The throws of each number of dice at one cheat level, as the working
    // back reads them; made once for each level and shared.
    struct Throws;

    double Bank(int step) const;
    bool MayBank(int step) const { return ends_.opened || step * 50 >= kOpeningMinimum; }
    double At(int dice, int step) const;
    double Tail(int dice, int step) const;
    void Fill();

    const Throws& throws_;
    TurnEnds ends_;
    bool loaded_;
    int top_;                    // in steps of 50
    int kept_;                   // states kept: steps 0..kept_
    std::vector<double> bank_;   // by step, up to kept_ and one throw's reach
    std::vector<double> value_;  // value_[dice * (kept_ + 1) + step]
};

}  // namespace koroda
