#include "TwoSeatRound.h"

#include <algorithm>

#include "LastTurn.h"
#include "Settlement.h"

namespace koroda {

namespace {
using R = TwoSeatRound;

// The round as it stands in the second seat's last turn, seat 1 being the
// first seat, out and leading.
RoundEnd LastTurnRound(const TwoSeatState& s) {
    RoundEnd round;
    round.count = 2;
    round.leader = 1;
    round.score[1] = R::OutScoreAt(s.first);
    round.opened[1] = true;
    round.score[2] = R::ScoreAt(s.second);
    round.opened[2] = R::OpenedAt(s.second);
    return round;
}
}  // namespace

int TwoSeatRound::IndexOf(std::int32_t score, bool opened) {
    if (!opened) return score == 0 ? 0 : -1;
    if (score % kStep != 0 || score >= kGoingOut) return -1;
    return 1 + (std::max(score, kLowest) - kLowest) / kStep;
}

TwoSeatNext AfterTurn(const TwoSeatState& s, TwoSeatEnd how, std::int32_t amount) {
    TwoSeatNext next;
    if (s.turn == TwoSeatTurn::SecondLast) {
        // Its ends are settled by the last-turn rule; nothing leads on.
        next.settled = true;
        return next;
    }
    const bool first = s.turn == TwoSeatTurn::First;
    const int index = first ? s.first : s.second;
    const std::int32_t held = R::ScoreAt(index);
    std::int32_t score = held;
    bool opened = true;
    switch (how) {
        case TwoSeatEnd::Banked:
            score = held + amount;
            break;
        case TwoSeatEnd::Nothing:
            opened = R::OpenedAt(index);
            break;
        case TwoSeatEnd::OnePoka:
            score = held - kOnePokaCost;
            break;
        case TwoSeatEnd::Caught:
            score = 0;
            break;
    }

    if (score < kGoingOut) {
        const int after = R::IndexOf(std::max(score, R::kLowest), opened);
        next.state = first ? TwoSeatState{TwoSeatTurn::Second, after, s.second}
                           : TwoSeatState{TwoSeatTurn::First, s.first, after};
        return next;
    }
    if (first) {
        // The second seat still plays its turn of the cycle.
        next.state = {TwoSeatTurn::SecondLast,
                      std::min((score - kGoingOut) / R::kStep, R::kOutScores - 1), s.second};
        next.outScore = score;
        return next;
    }
    // The second seat goes out, alone, at the end of the cycle.
    RoundEnd end;
    end.count = 2;
    end.leader = 2;
    end.score[1] = R::ScoreAt(s.first);
    end.opened[1] = R::OpenedAt(s.first);
    end.score[2] = score;
    end.opened[2] = true;
    next.settled = true;
    next.points = static_cast<double>(SettlementPointsOf(end, 1));
    return next;
}

double ValueOf(const TwoSeatNext& next, const TwoSeatValueOf& values) {
    if (next.settled) return next.points;
    const TwoSeatState& s = next.state;
    if (s.turn != TwoSeatTurn::SecondLast || next.outScore <= R::kOutTop) return values(s);
    // Out above the top. The settlement counts the out score in whole
    // thousands, so the state is worth what the one a whole number of
    // thousands lower, at or just below the top, is worth, and each thousand
    // more adds what the last thousand below the top added there.
    constexpr std::int32_t kThousand = 1000;
    constexpr int kThousandSteps = kThousand / R::kStep;
    const std::int32_t thousands = (next.outScore - R::kOutTop + kThousand - 1) / kThousand;
    const int at = (next.outScore - thousands * kThousand - kGoingOut) / R::kStep;
    const double kept = values({s.turn, at, s.second});
    const double below = values({s.turn, at - kThousandSteps, s.second});
    return kept + thousands * (kept - below);
}

TurnEnds TwoSeatTurnEnds(const TwoSeatState& s, const TwoSeatValueOf& values) {
    if (s.turn == TwoSeatTurn::SecondLast) return LastTurnEnds(LastTurnRound(s), 2);
    // The values are the first seat's; the second seat plays for their negative.
    const double sign = s.turn == TwoSeatTurn::First ? 1 : -1;
    const int index = s.turn == TwoSeatTurn::First ? s.first : s.second;
    TurnEnds ends;
    ends.opened = R::OpenedAt(index);
    ends.nothing = sign * ValueOf(AfterTurn(s, TwoSeatEnd::Nothing), values);
    if (ends.opened) ends.onePoka = sign * ValueOf(AfterTurn(s, TwoSeatEnd::OnePoka), values);
    ends.caught = sign * ValueOf(AfterTurn(s, TwoSeatEnd::Caught), values);
    ends.banks = [s, values, sign](std::int32_t amount) {
        return sign * ValueOf(AfterTurn(s, TwoSeatEnd::Banked, amount), values);
    };
    return ends;
}

std::int32_t TwoSeatTurnTop(const TwoSeatState& s) {
    switch (s.turn) {
        case TwoSeatTurn::First:
            return R::kOutTop - R::ScoreAt(s.first);
        case TwoSeatTurn::Second:
            return R::kOutTop - R::ScoreAt(s.second);
        case TwoSeatTurn::SecondLast:
            break;
    }
    return LastTurnTop(LastTurnRound(s), 2);
}

double TwoSeatValue(const TwoSeatState& s, const TurnWorth& turn) {
    return s.turn == TwoSeatTurn::First ? turn.Turn() : -turn.Turn();
}

}  // namespace koroda
