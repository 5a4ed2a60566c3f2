// The computer seats: two ways of setting dice aside and three temperaments
// that decide, by how many dice are set aside, when a turn is worth banking.

#include <array>
#include <limits>

#include "Game.h"

namespace koroda {

namespace {
constexpr int kTakeAllPause = 425;
constexpr int kTakeMinimumPause = 500;
constexpr int kDecidePause = 500;

constexpr std::int32_t kAlways = 0;  // every subtotal is at least 0
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

enum Temperament { Steady = 0, Normal = 1, Bold = 2 };

// The subtotal a temperament needs to stop, by the number of dice set aside.
constexpr std::array<std::array<std::int32_t, 3>, 6> kStopThreshold{{
    //  Steady   Normal   Bold
    {kNever, kNever, kNever},  // 0: never reached; a move always takes a die
    {2000, kNever, kNever},
    {1000, 3000, 4000},
    {500, 2000, 2500},
    {350, 450, 800},
    {kAlways, 350, 500},
}};

struct Group {
    int face = 0;
    int size = 0;
};

// The face with the most dice, the first of 1, 2, ..., 6 among equals.
Group LargestGroup(const GameState& s) {
    std::array<int, 7> count{};
    for (int p = 1; p <= s.DiceToRoll; ++p) ++count[FaceOf(s.DieValue[p])];
    Group g;
    for (int face = 1; face <= 6; ++face) {
        if (count[face] > g.size) g = {face, count[face]};
    }
    return g;
}
}  // namespace

void Game::AutoTakeAll() {
    Later(kTakeAllPause, &Game::TakeAllAfterPause);
}

void Game::TakeAllAfterPause() {
    GameState& s = state_;
    std::array<bool, 7> taken{};

    const Group g = LargestGroup(s);
    if (g.size >= 3) {
        AddTakenPoints(SetPoints(StoredValueOf(g.face), g.size));
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (FaceOf(s.DieValue[p]) == g.face) {
                taken[p] = true;
                TakeDie(p);
            }
        }
    }
    for (int p = 1; p <= s.DiceToRoll; ++p) {
        if (taken[p]) continue;
        const int points = SinglePoints(s.DieValue[p]);
        if (points == 0) continue;
        AddTakenPoints(points);
        taken[p] = true;
        TakeDie(p);
    }
    Tell(&GameEvents::DiceTaken, static_cast<int>(s.CurrentPlayer));
    DecideSteady();
}

void Game::AutoTakeMinimum() {
    Later(kTakeMinimumPause, &Game::TakeMinimumAfterPause);
}

void Game::TakeMinimumAfterPause() {
    GameState& s = state_;
    std::array<bool, 7> taken{};
    auto take = [&](int p) {
        taken[p] = true;
        TakeDie(p);
    };
    auto first = [&](std::int16_t value) {
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (s.DieValue[p] == value) return p;
        }
        return 0;
    };

    const Group g = LargestGroup(s);
    if (g.size >= 3) {
        // The set with every other 1; 5s outside the set are thrown again.
        AddTakenPoints(SetPoints(StoredValueOf(g.face), g.size));
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (FaceOf(s.DieValue[p]) == g.face) take(p);
        }
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (taken[p] || s.DieValue[p] != kStoredOne) continue;
            AddTakenPoints(SinglePoints(kStoredOne));
            take(p);
        }
    } else if (g.face == 1 && g.size == 2) {
        AddTakenPoints(2 * SinglePoints(kStoredOne));
        for (int p = 1; p <= s.DiceToRoll; ++p) {
            if (s.DieValue[p] == kStoredOne) take(p);
        }
    } else if (const int one = first(kStoredOne); one != 0) {
        AddTakenPoints(SinglePoints(kStoredOne));
        take(one);
    } else {
        AddTakenPoints(SinglePoints(5));
        take(first(5));
    }

    Tell(&GameEvents::DiceTaken, static_cast<int>(s.CurrentPlayer));
    if (settings_.PlayKind[s.CurrentPlayer] == AutoNormal) {
        DecideNormal();
    } else {
        DecideBold();
    }
}

void Game::DecideSteady() {
    Later(kDecidePause, &Game::DecideSteadyAfterPause);
}
void Game::DecideNormal() {
    Later(kDecidePause, &Game::DecideNormalAfterPause);
}
void Game::DecideBold() {
    Later(kDecidePause, &Game::DecideBoldAfterPause);
}
void Game::DecideSteadyAfterPause() {
    Decide(Steady);
}
void Game::DecideNormalAfterPause() {
    Decide(Normal);
}
void Game::DecideBoldAfterPause() {
    Decide(Bold);
}

void Game::Decide(int temperament) {
    const GameState& s = state_;
    // A seat that has not opened goes on until the turn could open it.
    if (s.TurnSubtotal < kOpeningMinimum && !s.Opened(s.CurrentPlayer)) {
        ThrowAgain();
        return;
    }
    const int taken = s.TakenCount >= 0 && s.TakenCount <= 5 ? s.TakenCount : 0;
    if (s.TurnSubtotal >= kStopThreshold[taken][temperament]) {
        StopAndTake();
    } else {
        ThrowAgain();
    }
}

void Game::ThrowAgain() {
    ShowText(Text::lblMESSAGE3, "");
    RollDice();
}

}  // namespace koroda
