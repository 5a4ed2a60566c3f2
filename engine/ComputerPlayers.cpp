// The computer seats: two ways of setting dice aside and three temperaments
// that decide, by how many dice are set aside, when a turn is worth banking.

#include <array>
#include <bit>
#include <limits>

#include "ComputerMoves.h"
#include "Game.h"

namespace koroda {

namespace {
constexpr int kTakeAllPause = 425;
constexpr int kTakeMinimumPause = 500;
constexpr int kDecidePause = 500;

constexpr std::int32_t kAlways = 0;  // every subtotal is at least 0
constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();

// The subtotal a temperament needs to stop, by the number of dice set aside;
// the columns follow Temperament.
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
Group LargestGroup(const std::array<std::int16_t, 7>& values, int n) {
    std::array<int, 7> count{};
    for (int p = 1; p <= n; ++p) ++count[FaceOf(values[p])];
    Group g;
    for (int face = 1; face <= 6; ++face) {
        if (count[face] > g.size) g = {face, count[face]};
    }
    return g;
}

std::uint8_t Bit(int position) {
    return static_cast<std::uint8_t>(1u << (position - 1));
}
}  // namespace

void Game::AutoTakeAll() {
    Later(state_.CurrentPlayer, kTakeAllPause, &Game::TakeAllAfterPause);
}

void Game::TakeAllAfterPause() {
    ApplyTake(TemperamentTake(Temperament::Steady, state_.DieValue, state_.DiceToRoll));
    Tell(&GameEvents::DiceTaken, static_cast<int>(state_.CurrentPlayer));
    DecideSteady();
}

void Game::AutoTakeMinimum() {
    Later(state_.CurrentPlayer, kTakeMinimumPause, &Game::TakeMinimumAfterPause);
}

void Game::TakeMinimumAfterPause() {
    GameState& s = state_;
    // The move's points are what RollTaken holds after it.
    s.RollTaken = 0;
    ApplyTake(TemperamentTake(Temperament::Normal, s.DieValue, s.DiceToRoll));
    Tell(&GameEvents::DiceTaken, static_cast<int>(s.CurrentPlayer));
    if (settings_.PlayKind[s.CurrentPlayer] == AutoNormal) {
        DecideNormal();
    } else {
        DecideBold();
    }
}

void Game::ApplyTake(const DiceTake& take) {
    for (int i = 0; i < take.count; ++i) {
        const TakeStep& step = take.steps[static_cast<std::size_t>(i)];
        AddTakenPoints(step.points);
        for (int p = 1; p <= 6; ++p) {
            if (step.positions & Bit(p)) TakeDie(p);
        }
    }
}

void Game::DecideSteady() {
    Later(state_.CurrentPlayer, kDecidePause, &Game::DecideSteadyAfterPause);
}
void Game::DecideNormal() {
    Later(state_.CurrentPlayer, kDecidePause, &Game::DecideNormalAfterPause);
}
void Game::DecideBold() {
    Later(state_.CurrentPlayer, kDecidePause, &Game::DecideBoldAfterPause);
}
void Game::DecideSteadyAfterPause() {
    Decide(Temperament::Steady);
}
void Game::DecideNormalAfterPause() {
    Decide(Temperament::Normal);
}
void Game::DecideBoldAfterPause() {
    Decide(Temperament::Bold);
}

void Game::Decide(Temperament temperament) {
    const GameState& s = state_;
    if (TemperamentStops(temperament, s.TakenCount, s.TurnSubtotal, s.Opened(s.CurrentPlayer))) {
        StopAndTake();
    } else {
        ThrowAgain();
    }
}

void Game::SetSeatPolicy(int seat, SeatPolicy* policy) {
    if (seat >= 1 && seat <= kSeats) policies_[static_cast<std::size_t>(seat)] = policy;
}

void Game::PolicyTake() {
    Later(state_.CurrentPlayer, kTakeMinimumPause, &Game::PolicyMoveAfterPause);
}

void Game::PolicyMoveAfterPause() {
    GameState& s = state_;
    SeatPolicy* policy = policies_[static_cast<std::size_t>(s.CurrentPlayer)];
    const PolicyMove move = policy->Choose(s, settings_);
    ApplyTake(move.take);
    policyStops_ = move.stop;
    Tell(&GameEvents::DiceTaken, static_cast<int>(s.CurrentPlayer));
    Later(state_.CurrentPlayer, kDecidePause, &Game::PolicyDecideAfterPause);
}

void Game::PolicyDecideAfterPause() {
    if (policyStops_) {
        StopAndTake();
    } else {
        ThrowAgain();
    }
}

void Game::ThrowAgain() {
    ShowText(Text::lblMESSAGE3, "");
    RollDice();
}

Temperament TemperamentOf(std::int16_t playKind) {
    return playKind == AutoSteady   ? Temperament::Steady
           : playKind == AutoNormal ? Temperament::Normal
                                    : Temperament::Bold;
}

int DiceTake::Points() const {
    int points = 0;
    for (int i = 0; i < count; ++i) points += steps[static_cast<std::size_t>(i)].points;
    return points;
}

int DiceTake::Dice() const {
    int dice = 0;
    for (int i = 0; i < count; ++i)
        dice += std::popcount(steps[static_cast<std::size_t>(i)].positions);
    return dice;
}

DiceTake TemperamentTake(Temperament temperament, const std::array<std::int16_t, 7>& values,
                         int n) {
    DiceTake take;
    std::uint8_t taken = 0;
    auto positionsOf = [&](int face) {
        std::uint8_t mask = 0;
        for (int p = 1; p <= n; ++p) {
            if (FaceOf(values[p]) == face) mask |= Bit(p);
        }
        return mask;
    };
    // Each 1 not yet taken, and each 5 too when fivesToo, one step each in
    // rising position order.
    auto singles = [&](bool fivesToo) {
        for (int p = 1; p <= n; ++p) {
            const bool wanted = values[p] == kStoredOne || (fivesToo && values[p] == 5);
            if ((taken & Bit(p)) == 0 && wanted) {
                take.Add(SinglePoints(values[p]), Bit(p));
                taken |= Bit(p);
            }
        }
    };

    const Group g = LargestGroup(values, n);
    if (g.size >= 3) {
        taken = positionsOf(g.face);
        take.Add(SetPoints(StoredValueOf(g.face), g.size), taken);
        // Steady takes the 5s outside the set too; the others throw them again.
        singles(temperament == Temperament::Steady);
        return take;
    }
    if (temperament == Temperament::Steady) {
        singles(true);
    } else if (g.face == 1 && g.size == 2) {
        take.Add(2 * SinglePoints(kStoredOne), positionsOf(1));
    } else if (const std::uint8_t ones = positionsOf(1); ones != 0) {
        take.Add(SinglePoints(kStoredOne), ones);
    } else {
        // Only 5s score; the one at the lowest position is taken.
        const std::uint8_t fives = positionsOf(5);
        take.Add(SinglePoints(5), static_cast<std::uint8_t>(fives & -fives));
    }
    return take;
}

bool TemperamentStops(Temperament temperament, int takenCount, std::int32_t subtotal, bool opened) {
    // A seat that has not opened goes on until the turn could open it.
    if (subtotal < kOpeningMinimum && !opened) return false;
    const int taken = takenCount >= 0 && takenCount <= 5 ? takenCount : 0;
    return subtotal >=
           kStopThreshold[static_cast<std::size_t>(taken)][static_cast<std::size_t>(temperament)];
}

}  // namespace koroda
