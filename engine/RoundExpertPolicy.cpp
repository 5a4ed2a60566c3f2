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
constexpr std::int16_t kHeaviestLoading = 4;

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

// The two-seat states of the seat whose turn it is, one against each other
// seat, at the start of its turn before anyone is out: it throws first
// against a seat later in the cycle, second against an earlier one. None
// when the values cannot cover the table as it stands.
std::vector<TwoSeatState> PairsOf(const GameState& s, int count) {
    const int seat = s.CurrentPlayer;
    if (s.RoundLeader != 0 || s.TurnNo < 1 || s.RoundStartOffset < 0 ||
        s.RoundStartOffset >= count) {
        return {};
    }
    auto place = [&s, count](int at) { return (at - 1 - s.RoundStartOffset + count) % count; };
    if (place(seat) != (s.TurnNo - 1) % count) return {};
    auto index = [&s](int at) {
        return TwoSeatRound::IndexOf(s.RoundScore[static_cast<std::size_t>(at)], s.Opened(at));
    };
    const int own = index(seat);
    if (own < 0) return {};
    std::vector<TwoSeatState> pairs;
    for (int other = 1; other <= count; ++other) {
        if (other == seat) continue;
        const int theirs = index(other);
        if (theirs < 0) return {};
        pairs.push_back(place(seat) < place(other)
                            ? TwoSeatState{TwoSeatTurn::First, own, theirs}
                            : TwoSeatState{TwoSeatTurn::Second, theirs, own});
    }
    return pairs;
}

// What the seat playing the turn at `state` expects of the round.
double OwnValue(const TwoSeatState& state, const TwoSeatTable& table) {
    return state.turn == TwoSeatTurn::First ? table.At(state) : -table.At(state);
}

// The ends of the turn as the two-seat values value them against the other
// seat the turn's player stands worst against at its start, what it stands
// to gain weighed by `gains`. Settlement sets each seat against the one that
// goes out highest, and the seat most likely to be that one is the one the
// player is expected to lose most to.
TurnEnds PairedEnds(const std::vector<TwoSeatState>& pairs, const TwoSeatTable& table,
                    double gains) {
    const auto strongest = std::min_element(pairs.begin(), pairs.end(),
                                            [&table](const TwoSeatState& a, const TwoSeatState& b) {
                                                return OwnValue(a, table) < OwnValue(b, table);
                                            });
    TurnEnds ends = TwoSeatTurnEnds(*strongest, table.ValueOf());
    if (gains == 1) return ends;
    auto weigh = [gains](double points) { return points > 0 ? gains * points : points; };
    ends.nothing = weigh(ends.nothing);
    ends.onePoka = weigh(ends.onePoka);
    ends.caught = weigh(ends.caught);
    ends.banks = [banks = std::move(ends.banks), weigh](std::int32_t amount) {
        return weigh(banks(amount));
    };
    return ends;
}

// How much more than the pair's values a seat's expected gains count at a
// table of `count`. A seat that goes out highest takes its points from every
// other seat, while one that loses pays only the seat out highest: the more
// seats, the more a round that goes its way brings against what one that
// goes against it costs, which the values of a pair alone leave out. Each
// seat beyond the pair adds 15 %, as measured against turn experts with fair
// dice (more loses again at three seats); with loaded dice anywhere the
// weighing was measured to cost, and the gains count as they are.
double GainsWeight(const Settings& settings, int count) {
    for (int seat = 1; seat <= count; ++seat) {
        if (Loaded(settings.CheatLevel[static_cast<std::size_t>(seat)])) return 1;
    }
    return 1 + 0.15 * (count - 2);
}
}  // namespace

// The turn worked out last, and what it was worked out for.
struct RoundExpertPolicy::Turn {
    RoundBasis basis;
    int level;
    int seat;
    double gains;
    RoundEnd round;
    std::vector<TwoSeatState> pairs;
    std::unique_ptr<TurnWorth> worth;

    bool Same(const Turn& o) const {
        return basis == o.basis && level == o.level && seat == o.seat && gains == o.gains &&
               round.count == o.round.count && round.leader == o.round.leader &&
               round.score == o.round.score && round.opened == o.round.opened && pairs == o.pairs;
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
    if (s.RoundLeader >= 1 && s.RoundLeader <= count && s.RoundLeader != seat) {
        return RoundBasis::LastTurn;
    }
    // The values are made for fair dice. Its own dice at the heaviest
    // loading, or at level 3 against a single other seat, are too far from
    // them: such a seat wins most rounds, by as much as its turns' points
    // bring, and values that take its next turns for fair ones lose more
    // than they gain. It plays for the turn until a seat is out.
    const std::int16_t level = settings.CheatLevel[static_cast<std::size_t>(seat)];
    if (level == kHeaviestLoading || (level == kHeaviestLoading - 1 && count == 2)) {
        return RoundBasis::TurnOnly;
    }
    if (!twoSeats_ || PairsOf(s, count).empty()) return RoundBasis::TurnOnly;
    // Read only now that a seat needs it.
    if (!twoSeats_->Get()) return RoundBasis::TurnOnly;
    return count == 2 ? RoundBasis::TwoSeats : RoundBasis::Opponents;
}

const TurnWorth* RoundExpertPolicy::WorthFor(const GameState& s, const Settings& settings,
                                             RoundBasis basis) {
    const int count = CountOf(settings);
    const int seat = s.CurrentPlayer;
    const std::int16_t level = settings.CheatLevel[static_cast<std::size_t>(seat)];
    Turn key{basis,
             Loaded(level) ? level : 0,
             seat,
             GainsWeight(settings, count),
             RoundNow(s, count),
             {},
             nullptr};
    if (basis != RoundBasis::LastTurn) key.pairs = PairsOf(s, count);
    if (turn_ && turn_->Same(key)) return turn_->worth.get();

    if (basis == RoundBasis::LastTurn) {
        key.worth = std::make_unique<TurnWorth>(key.level, LastTurnEnds(key.round, seat),
                                                LastTurnTop(key.round, seat));
    } else {
        key.worth = std::make_unique<TurnWorth>(key.level,
                                                PairedEnds(key.pairs, *twoSeats_->Get(), key.gains),
                                                TwoSeatTurnTop(key.pairs.front()));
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
