/*
 * Ranks the choices on the current throw twice, by what each brings the turn and by what it brings
 * the round's settlement, and picks the move from both. Choose calls Consider, which asks BasisFor
 * whether the round can be valued at all and, if so, WorthFor for the values. Those hold for a
 * whole turn, so the last set stays in turn_ until the key describing the turn changes. WorthFor
 * relies on BasisFor's answer for the same state, so BasisFor must come first.
 */
#include "RoundExpertPolicy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LastTurn.h"
#include "Settlement.h"
#include "TwoSeatRound.h"

namespace koroda {

namespace {
// Round worths this close are the same: their sums differ only by rounding.
constexpr double kSameWorth = 1e-6;

bool Loaded(std::int16_t level) {
    return level >= 1 && level <= 4;
}

// Clamped because the count bounds loops over arrays indexed by seat.
int CountOf(const Settings& settings) {
    return std::clamp<int>(settings.PlayerCount, 0, kSeats);
}

RoundEnd RoundNow(const GameState& s, int count) {
    RoundEnd round;
    round.count = count;
    round.leader = s.RoundLeader;
    for (int seat = 1; seat <= count; ++seat) {
        round.score[static_cast<std::size_t>(seat)] = s.RoundScore[static_cast<std::size_t>(seat)];
        round.opened[static_cast<std::size_t>(seat)] = s.Opened(seat);
    }
    return round;
}

// The state of a two-seat round at the start of the turn being played, if
// the values cover it.
std::optional<TwoSeatState> TwoSeatStateOf(const GameState& s) {
    if (s.RoundLeader != 0 || s.TurnNo < 1 || s.RoundStartOffset < 0 || s.RoundStartOffset > 1) {
        return std::nullopt;
    }
    // With an offset of 1, seat 2 plays first and seat 1 second. Odd turns are the first seat's,
    // so on turn 4 the current player must be seat 1, or the state is refused.
    const int first = s.RoundStartOffset + 1;
    const int second = 3 - first;
    const bool firstsTurn = s.TurnNo % 2 == 1;
    if (s.CurrentPlayer != (firstsTurn ? first : second)) return std::nullopt;
    const int a =
        TwoSeatRound::IndexOf(s.RoundScore[static_cast<std::size_t>(first)], s.Opened(first));
    const int b =
        TwoSeatRound::IndexOf(s.RoundScore[static_cast<std::size_t>(second)], s.Opened(second));
    // A negative index means the table has no entry for that score. The indices stay in order of
    // play, first seat then second, whoever's turn it is.
    if (a < 0 || b < 0) return std::nullopt;
    return TwoSeatState{firstsTurn ? TwoSeatTurn::First : TwoSeatTurn::Second, a, b};
}
}  // namespace

// The turn worked out last, and what it was worked out for.
struct RoundExpertPolicy::Turn {
    RoundBasis basis;
    int level;
    int seat;
    RoundEnd round;
    TwoSeatState state;
    std::unique_ptr<TurnWorth> worth;

    // Compares all that the values depend on; worth is the result and stays out.
    bool Same(const Turn& o) const {
        return basis == o.basis && level == o.level && seat == o.seat &&
               round.count == o.round.count && round.leader == o.round.leader &&
               round.score == o.round.score && round.opened == o.round.opened && state == o.state;
    }
};

RoundExpertPolicy::RoundExpertPolicy(std::shared_ptr<TwoSeatTableSource> twoSeats)
    : twoSeats_(std::move(twoSeats)) {}

// Defaulted here, where Turn is complete, because unique_ptr cannot delete an incomplete type.
RoundExpertPolicy::~RoundExpertPolicy() = default;

RoundBasis RoundExpertPolicy::BasisFor(const GameState& s, const Settings& settings) {
    const int count = CountOf(settings);
    const int seat = s.CurrentPlayer;
    if (count < 2 || seat < 1 || seat > count) return RoundBasis::TurnOnly;
    // A seat that is itself the leader falls through, and ends as TurnOnly because TwoSeatStateOf
    // accepts no round with a leader.
    if (s.RoundLeader >= 1 && s.RoundLeader <= count && s.RoundLeader != seat) {
        return RoundBasis::LastTurn;
    }
    if (count != 2 || !twoSeats_ || Loaded(settings.CheatLevel[1]) ||
        Loaded(settings.CheatLevel[2]) || !TwoSeatStateOf(s)) {
        return RoundBasis::TurnOnly;
    }
    // Read only now that a seat needs it.
    return twoSeats_->Get() ? RoundBasis::TwoSeats : RoundBasis::TurnOnly;
}

// Takes LastTurn or TwoSeats, not TurnOnly. The result belongs to turn_ and is valid until another
// turn is worked out.
const TurnWorth* RoundExpertPolicy::WorthFor(const GameState& s, const Settings& settings,
                                             RoundBasis basis) {
    const int count = CountOf(settings);
    const int seat = s.CurrentPlayer;
    const std::int16_t level = settings.CheatLevel[static_cast<std::size_t>(seat)];
    // Levels outside 1 to 4 all become 0, so they share one key. The dice on the table are left
    // out, which lets later throws of the same turn reuse the values.
    Turn key{basis, Loaded(level) ? level : 0, seat, RoundNow(s, count), {}, nullptr};
    // Dereferenced unchecked, since BasisFor answers TwoSeats only when this state exists.
    if (basis == RoundBasis::TwoSeats) key.state = *TwoSeatStateOf(s);
    if (turn_ && turn_->Same(key)) return turn_->worth.get();

    if (basis == RoundBasis::LastTurn) {
        key.worth = std::make_unique<TurnWorth>(key.level, LastTurnEnds(key.round, seat),
                                                LastTurnTop(key.round, seat));
    } else {
        const TwoSeatTable* table = twoSeats_->Get();
        key.worth = std::make_unique<TurnWorth>(0, TwoSeatTurnEnds(key.state, table->ValueOf()),
                                                TwoSeatTurnTop(key.state));
    }
    turn_ = std::make_unique<Turn>(std::move(key));
    return turn_->worth.get();
}

RoundAdvice RoundExpertPolicy::Consider(const GameState& s, const Settings& settings) {
    RoundAdvice advice;
    const std::optional<ThrowOnTable> table = TableOf(s);
    const int seat = s.CurrentPlayer;
    // The seat is checked before it indexes CheatLevel and RoundScore.
    if (!table || seat < 1 || seat > kSeats) return advice;
    const bool opened = s.Opened(seat);
    // The round score held when the turn began: nothing banks before its end.
    const TurnValues& values =
        expert_.ValuesFor(settings.CheatLevel[static_cast<std::size_t>(seat)], opened,
                          s.RoundScore[static_cast<std::size_t>(seat)]);

    advice.basis = BasisFor(s, settings);
    const TurnWorth* worth =
        advice.basis == RoundBasis::TurnOnly ? nullptr : WorthFor(s, settings, advice.basis);
    const std::vector<TurnChoice> choices = ChoicesOn(
        *table, opened,
        [&values](int dice, std::int32_t subtotal) { return values.Throw(dice, subtotal); },
        [](std::int32_t amount) { return static_cast<double>(amount); });

    const Advice turnAdvice = values.Advise(*table);
    // Marks the round's worth as not known under TurnOnly; the early return below keeps it out of
    // the comparisons, where NaN would make every test false.
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    for (const TurnChoice& c : choices) {
        RoundChoice r;
        r.stop = c.stop;
        r.take = c.take;
        r.diceLeft = c.diceLeft;
        r.subtotal = c.subtotal;
        r.turnWorth = c.worth;
        r.roundWorth = !worth   ? unknown
                       : c.stop ? worth->Banks(c.subtotal)
                                : worth->Throw(c.diceLeft, c.subtotal);
        const UnitsTaken& t = turnAdvice.take;
        if (c.stop == turnAdvice.stop &&
            (c.stop || (c.take.set == t.set && c.take.ones == t.ones && c.take.fives == t.fives))) {
            // The size before the push is the index this choice is about to get.
            advice.turnBest = advice.choices.size();
        }
        advice.choices.push_back(r);
    }
    advice.best = advice.turnBest;
    if (!worth || advice.choices.empty()) return advice;

    double most = -std::numeric_limits<double>::infinity();
    for (const RoundChoice& c : advice.choices) most = std::max(most, c.roundWorth);
    // Among the choices worth the most for the round, the turn expert's own,
    // or else the one worth most for the turn.
    const auto& turnsOwn = advice.choices[advice.turnBest];
    // If the most is 2.0, a turn choice worth 1.9999995 still counts as equal and is kept, while
    // one worth 1.99 gives way to the search below.
    if (turnsOwn.roundWorth >= most - kSameWorth) return advice;
    double turnMost = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < advice.choices.size(); ++i) {
        const RoundChoice& c = advice.choices[i];
        // Strictly greater, so the earlier choice wins when the turn worths are equal too.
        if (c.roundWorth >= most - kSameWorth && c.turnWorth > turnMost) {
            turnMost = c.turnWorth;
            advice.best = i;
        }
    }
    return advice;
}

PolicyMove RoundExpertPolicy::Choose(const GameState& s, const Settings& settings) {
    PolicyMove move;
    const RoundAdvice advice = Consider(s, settings);
    // Without choices there is nothing for best to index, so the default move is returned.
    if (advice.choices.empty()) return move;
    const RoundChoice& c = advice.choices[advice.best];
    move.stop = c.stop;
    move.take = TakeOf(s.DieValue, s.DiceToRoll, c.take);
    return move;
}

}  // namespace koroda
