// Loaded dice: levels 1 to 4 favour the scoring faces 1 and 5, and level 4
// sometimes hands the seat a whole pattern at once.

#include "LoadedDice.h"

#include <array>

#include "Game.h"
#include "Random.h"

namespace koroda {

namespace {
// The face each draw value gives, by level; a draw of 1 to 6 is its own face.
struct LoadedTable {
    int drawFrom;
    std::array<std::int8_t, 17> face;
};

constexpr LoadedTable kLoaded[5] = {
    {6, {0, 1, 2, 3, 4, 5, 6}},
    {8, {0, 1, 2, 3, 4, 5, 6, 1, 5}},
    {10, {0, 1, 2, 3, 4, 5, 6, 1, 1, 5, 5}},
    {12, {0, 1, 2, 3, 4, 5, 6, 1, 1, 1, 5, 5, 5}},
    {16, {0, 1, 2, 3, 4, 5, 6, 1, 1, 1, 5, 5, 5, 1, 5, 1, 5}},
};

constexpr int kSpecialDraw = 15;
constexpr std::array<int, 7> kStraightA{0, 6, 5, 2, 4, 1, 3};
constexpr std::array<int, 7> kStraightB{0, 3, 5, 6, 4, 2, 1};
}  // namespace

void Game::ThrowLoaded(int level) {
    GameState& s = state_;
    const int n = s.DiceToRoll;
    auto show = [&](int p, int face) {
        if (shows_) board_.ShowDie(DieRow::picSAI, p - 1, face);
        s.DieValue[p] = StoredValueOf(face);
    };

    if (level == 4) {
        const int b = Draw(random_, kSpecialDraw);
        if (b == 1 && n >= 3) {
            const int f = Draw(random_, 6);
            for (int p = 1; p <= n; ++p) show(p, f);
            return;
        }
        if ((b == 2 || b == 3) && n == 6) {
            for (int i = 1; i <= 3; ++i) {
                const int e = Draw(random_, 6);
                show(i, e);
                show(i + 3, e);
            }
            return;
        }
        if ((b == 4 || b == 5) && n == 6) {
            const auto& faces = b == 4 ? kStraightA : kStraightB;
            for (int p = 1; p <= 6; ++p) show(p, faces[p]);
            return;
        }
    }

    const LoadedTable& table = kLoaded[level];
    for (int p = 1; p <= n; ++p) show(p, table.face[Draw(random_, table.drawFrom)]);
}

double FaceChance(int level, int face) {
    const LoadedTable& table = kLoaded[level >= 1 && level <= 4 ? level : 0];
    int draws = 0;
    for (int v = 1; v <= table.drawFrom; ++v)
        draws += table.face[static_cast<std::size_t>(v)] == face;
    return static_cast<double>(draws) / table.drawFrom;
}

// The chances of the branches that ThrowLoaded takes on its draw b.
PatternChances LoadedPatterns(int level, int n) {
    PatternChances c;
    if (level != 4) return c;
    const double one = 1.0 / kSpecialDraw;
    if (n >= 3) c.allAlike = one;
    if (n == 6) {
        c.threePairs = 2 * one;
        c.straight = 2 * one;
    }
    return c;
}

}  // namespace koroda
