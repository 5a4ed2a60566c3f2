#pragma once
// What must hold on the table while computer seats play, checked from the
// outside by headless play and its tests. Each check gives what is wrong, or
// nothing when everything holds; the checks run at every step, so finding
// nothing wrong costs no text.

#include <string>

#include "GameState.h"
#include "Settings.h"

namespace koroda {

// The first thing found wrong, and the two numbers that show it.
struct TableFault {
    // A printf format taking both numbers; null when nothing is wrong.
    const char* what = nullptr;
    long long a = 0;
    long long b = 0;

    explicit operator bool() const { return what != nullptr; }
    // The fault in words, empty when there is none.
    std::string Text() const;
};

// Between any two steps of play, even while a round is being settled: the
// turn's points never go negative, and the dice taken from a throw are never
// worth more than the throw.
inline TableFault StepFault(const GameState& s) {
    if (s.TurnSubtotal < 0) return {"TurnSubtotal below 0 (%lld, %lld)", s.TurnSubtotal, 0};
    if (s.RollTaken > s.RollValue)
        return {"RollTaken above RollValue (%lld, %lld)", s.RollTaken, s.RollValue};
    return {};
}

// At any moment of play: the above, and a seat that went out holds more
// than 9999.
inline TableFault ScoresFault(const GameState& s, int playerCount) {
    if (TableFault step = StepFault(s)) return step;
    if (s.RoundLeader < 0 || s.RoundLeader > playerCount) {
        return {"RoundLeader is no seat (%lld, %lld)", s.RoundLeader, playerCount};
    }
    if (s.RoundLeader != 0 && s.RoundScore[s.RoundLeader] <= 9999) {
        return {"RoundLeader has not gone out (%lld, %lld)", s.RoundLeader,
                s.RoundScore[s.RoundLeader]};
    }
    return {};
}

// Right after a throw is judged: the scores above, and the throw itself
// (the dice thrown are those not set aside, an all-through throw scores
// with every die).
inline TableFault ThrowFault(const GameState& s, int playerCount) {
    if (s.CurrentPlayer < 1 || s.CurrentPlayer > playerCount) {
        return {"CurrentPlayer is no seat (%lld, %lld)", s.CurrentPlayer, playerCount};
    }
    if (s.DiceToRoll < 1 || s.DiceToRoll != 6 - s.TakenCount) {
        return {"DiceToRoll is not 6 - TakenCount (%lld, %lld)", s.DiceToRoll, s.TakenCount};
    }
    if (s.AllThrough == kTrue) {
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (s.DieScorable[p] != kTrue) {
                return {"all-through with a die that scores nothing (%lld, %lld)", p,
                        s.DieValue[p]};
            }
        }
    }
    return ScoresFault(s, playerCount);
}

// When a round has been settled: a seat went out, nobody but it gains, and
// the points of the round add up to 0.
TableFault SettlementFault(const GameState& s, int playerCount);

// The same checks in words, empty when everything holds.
inline std::string CheckStep(const GameState& s) {
    return StepFault(s).Text();
}
inline std::string CheckScores(const GameState& s, int playerCount) {
    return ScoresFault(s, playerCount).Text();
}
inline std::string CheckThrow(const GameState& s, int playerCount) {
    return ThrowFault(s, playerCount).Text();
}
inline std::string CheckSettlement(const GameState& s, int playerCount) {
    return SettlementFault(s, playerCount).Text();
}

}  // namespace koroda
