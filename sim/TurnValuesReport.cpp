/*
 * Prints what one turn is worth on average to each kind of player, once for a seat that has opened
 * and once for a seat still opening, then from where the expert stops in both cases. Each figure
 * comes from a TurnValues built for one level, player and opened state.
 */
#include "TurnValuesReport.h"

#include "TurnValues.h"

namespace koroda {

void PrintTurnValues(int cheatLevel, std::FILE* out) {
    struct Row {
        const char* name;
        TurnPlayer player;
    };
    constexpr Row kRows[] = {
        {"expert", TurnPlayer::Expert},
        {"steady", TurnPlayer::Steady},
        {"normal", TurnPlayer::Normal},
        {"bold", TurnPlayer::Bold},
    };
    std::fprintf(out, "turn values at cheat level %d (expected points per turn)\n", cheatLevel);
    std::fprintf(out, "%-6s  %9s  %9s\n", "kind", "opened", "opening");
    for (const Row& row : kRows) {
        const TurnValues opened(cheatLevel, row.player, true);
        const TurnValues opening(cheatLevel, row.player, false);
        std::fprintf(out, "%-6s  %9.2f  %9.2f\n", row.name, opened.Turn(), opening.Turn());
    }
    // The pairs built in the loop above are gone by now, so the expert's two are worked out again.
    const TurnValues opened(cheatLevel, TurnPlayer::Expert, true);
    const TurnValues opening(cheatLevel, TurnPlayer::Expert, false);
    for (const TurnValues* values : {&opened, &opening}) {
        std::fprintf(out, "expert stops (%s) from, by dice left to throw:",
                     values->Opened() ? "opened" : "opening");
        for (int dice = 1; dice <= 5; ++dice) {
            std::fprintf(out, "  %d: %d", dice, values->StopsFrom(dice));
        }
        std::fprintf(out, "\n");
    }
}

}  // namespace koroda
