/*
 * The checks for a settled round, and the one place where a fault becomes text; until then it is
 * just a format and two numbers.
 */
#include "TableInvariants.h"

#include <cstdio>

namespace koroda {

std::string TableFault::Text() const {
    if (what == nullptr) return {};
    char text[160];
    std::snprintf(text, sizeof text, what, a, b);
    return text;
}

TableFault SettlementFault(const GameState& s, int playerCount) {
    const int leader = s.RoundLeader;
    // Comes first because the loop compares each seat with the leader; 0 stops here as well.
    if (leader < 1 || leader > playerCount)
        return {"settled without a RoundLeader (%lld, %lld)", leader, playerCount};
    long long sum = 0;
    for (int seat = 1; seat <= playerCount; ++seat) {
        sum += s.RoundPoints[seat];
        if (seat != leader && s.RoundPoints[seat] > 0) {
            return {"a seat that did not go out gains (%lld, %lld)", seat, s.RoundPoints[seat]};
        }
    }
    if (sum != 0) return {"points add up to %lld, not %lld", sum, 0};
    return {};
}

}  // namespace koroda
