#pragma once
// The round expert (名人): a seat policy that plays for the round's
// settlement, not only for the points of the turn.
//   - Once a seat has gone out, every seat still to play in the cycle plays
//     its turn for its own settlement, the seats after it taken as they
//     stand (LastTurn.h); for the cycle's last seat that is exact. The
//     seat's own dice count as they are, loaded or not, the cheat penalty
//     among the ends of its turn.
//   - Before anyone is out, every turn is played by the values of a round
//     of two seats with fair dice (TwoSeatTable.h), worked out once for
//     both seats playing so. At a table of two they are exact for fair dice.
//     At a table of three or four, the seat values its turn's ends against
//     the other seat it stands worst against as the turn begins, as if the
//     two of them played the round alone, it throwing first against a seat
//     later in the cycle and second against an earlier one. While every
//     seat's dice are fair, what it stands to gain there counts 15 % more
//     for each seat beyond two: one that goes out highest takes points from
//     every other seat, a losing one pays only that seat. Its own dice
//     count as they are, loaded or not, the cheat penalty among the ends of
//     its turn; the other seats' dice count as fair. A seat whose own dice
//     are loaded at level 4, or at level 3 at a table of two, plays as the
//     turn expert instead: it wins most rounds, by as much as its turns'
//     points bring, and values that take its next turns for fair ones cost
//     it more than they bring.
//   - Where the values are missing or bad, or cannot cover the state (a
//     score off the steps of 50), it plays as the turn expert does until a
//     seat goes out.
// Between choices that are worth the same for the round it takes the one
// the turn expert would.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ExpertPolicy.h"
#include "SeatPolicy.h"
#include "TurnWorth.h"
#include "TwoSeatTable.h"

namespace koroda {

// What the round's worth of the choices rests on.
enum class RoundBasis {
    TurnOnly,   // nothing of the round: the turn expert's values alone
    LastTurn,   // a seat has gone out: the settlement at the end of the cycle
    TwoSeats,   // the values of a two-seat round
    Opponents,  // three or four seats: the two-seat values against the strongest other seat
};

// One choice on a throw on the table, worth for the round and for the turn.
struct RoundChoice {
    bool stop = false;
    UnitsTaken take;  // taken before throwing on; every unit when stopping
    int diceLeft = 0;
    std::int32_t subtotal = 0;  // banked when stopping, else the subtotal after the take
    double roundWorth = 0;      // the seat's expected settlement points (not for TurnOnly)
    double turnWorth = 0;       // the turn expert's value: the expected change of the round score
};

struct RoundAdvice {
    RoundBasis basis = RoundBasis::TurnOnly;
    std::vector<RoundChoice> choices;  // banking first where allowed, then fewest dice taken
    std::size_t best = 0;              // the round expert's choice
    std::size_t turnBest = 0;          // the turn expert's choice
    // Whether playing for the round changes the choice.
    bool Differs() const { return best != turnBest; }
};

class RoundExpertPolicy final : public SeatPolicy {
  public:
    // `twoSeats` gives the two-seat values when a seat first needs them;
    // without it (or when it has none) two seats play by the other rules.
    explicit RoundExpertPolicy(std::shared_ptr<TwoSeatTableSource> twoSeats = nullptr);
    ~RoundExpertPolicy() override;

    PolicyMove Choose(const GameState& state, const Settings& settings) override;

    // Every choice on the throw on the table of the seat whose turn it is,
    // a person's too. Empty choices when there is no throw to choose on.
    RoundAdvice Consider(const GameState& state, const Settings& settings);

    // What the round's worth rests on in this state of the table.
    RoundBasis BasisFor(const GameState& state, const Settings& settings);

  private:
    struct Turn;
    const TurnWorth* WorthFor(const GameState& state, const Settings& settings, RoundBasis basis);

    ExpertPolicy expert_;
    std::shared_ptr<TwoSeatTableSource> twoSeats_;
    std::unique_ptr<Turn> turn_;  // the turn worked out last
};

}  // namespace koroda
