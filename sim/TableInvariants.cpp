#include "TableInvariants.h"

namespace koroda {

namespace {
std::string Say(const char* what, long long a, long long b) {
    return std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
}
}  // namespace

std::string CheckStep(const GameState& s) {
    if (s.TurnSubtotal < 0) return Say("TurnSubtotal below 0", s.TurnSubtotal, 0);
    if (s.RollTaken > s.RollValue)
        return Say("RollTaken above RollValue", s.RollTaken, s.RollValue);
    return {};
}

std::string CheckScores(const GameState& s, int playerCount) {
    if (std::string step = CheckStep(s); !step.empty()) return step;
    if (s.RoundLeader < 0 || s.RoundLeader > playerCount) {
        return Say("RoundLeader is no seat", s.RoundLeader, playerCount);
    }
    if (s.RoundLeader != 0 && s.RoundScore[s.RoundLeader] <= 9999) {
        return Say("RoundLeader has not gone out", s.RoundLeader, s.RoundScore[s.RoundLeader]);
    }
    return {};
}

std::string CheckThrow(const GameState& s, int playerCount) {
    if (s.CurrentPlayer < 1 || s.CurrentPlayer > playerCount) {
        return Say("CurrentPlayer is no seat", s.CurrentPlayer, playerCount);
    }
    if (s.DiceToRoll < 1 || s.DiceToRoll != 6 - s.TakenCount) {
        return Say("DiceToRoll is not 6 - TakenCount", s.DiceToRoll, s.TakenCount);
    }
    if (s.AllThrough == kTrue) {
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (s.DieScorable[p] != kTrue)
                return Say("all-through with a die that scores nothing", p, s.DieValue[p]);
        }
    }
    return CheckScores(s, playerCount);
}

std::string CheckSettlement(const GameState& s, int playerCount) {
    const int leader = s.RoundLeader;
    if (leader < 1 || leader > playerCount)
        return Say("settled without a RoundLeader", leader, playerCount);
    long long sum = 0;
    for (int seat = 1; seat <= playerCount; ++seat) {
        sum += s.RoundPoints[seat];
        if (seat != leader && s.RoundPoints[seat] > 0) {
            return Say("a seat that did not go out gains", seat, s.RoundPoints[seat]);
        }
    }
    if (sum != 0) return "points add up to " + std::to_string(sum) + ", not 0";
    return {};
}

}  // namespace koroda
