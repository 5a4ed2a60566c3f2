// The computer seats: two ways of setting dice aside and three temperaments
// that decide, by how many dice are set aside, when a turn is worth banking.

#include <array>
#include <bit>
#include <limits>

#include "ComputerMoves.h"
#include "Game.h"
#include "RollTable.h"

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

std::uint8_t Bit(int position) {
    return static_cast<std::uint8_t>(1u << (position - 1));
}
}  // namespace

void Game::AutoTakeAll() {
    Later<&Game::TakeAllAfterPause>(state_.CurrentPlayer, kTakeAllPause);
}

void Game::TakeAllAfterPause() {
    TakeByTemperament(Temperament::Steady);
    Tell<&GameEvents::DiceTaken>(static_cast<int>(state_.CurrentPlayer));
    DecideSteady();
}

void Game::AutoTakeMinimum() {
    Later<&Game::TakeMinimumAfterPause>(state_.CurrentPlayer, kTakeMinimumPause);
}

void Game::TakeMinimumAfterPause() {
    GameState& s = state_;
    // The move's points are what RollTaken holds after it.
    s.RollTaken = 0;
    TakeByTemperament(Temperament::Normal);
    Tell<&GameEvents::DiceTaken>(static_cast<int>(s.CurrentPlayer));
    if (settings_.PlayKind[s.CurrentPlayer] == AutoNormal) {
        DecideNormal();
    } else {
        DecideBold();
    }
}

void Game::TakeByTemperament(Temperament temperament) {
    GameState& s = state_;
    const PackedThrow& thrown = Thrown();
    const TableTake& take = ThrownEntry().take[static_cast<std::size_t>(temperament)];
    if (shows_) {
        ApplyTakeSteps(take, thrown, temperament);
        return;
    }
    // Headless play sees only the dice leave the table, so the move's
    // points and dice go in at once rather than step by step.
    AddTakenPoints(take.points);
    emptySlots_ |= take.PositionsIn(thrown);
    s.TakenCount = static_cast<std::int16_t>(s.TakenCount + take.dice);
}

void Game::ApplyTakeSteps(const TableTake& take, const PackedThrow& thrown,
                          Temperament temperament) {
    ApplyTake(StepsOf(take, thrown, state_.DieValue, temperament));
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
    Later<&Game::DecideSteadyAfterPause>(state_.CurrentPlayer, kDecidePause);
}
void Game::DecideNormal() {
    Later<&Game::DecideNormalAfterPause>(state_.CurrentPlayer, kDecidePause);
}
void Game::DecideBold() {
    Later<&Game::DecideBoldAfterPause>(state_.CurrentPlayer, kDecidePause);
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
    Later<&Game::PolicyMoveAfterPause>(state_.CurrentPlayer, kTakeMinimumPause);
}

void Game::PolicyMoveAfterPause() {
    GameState& s = state_;
    SeatPolicy* policy = policies_[static_cast<std::size_t>(s.CurrentPlayer)];
    const PolicyMove move = policy->Choose(s, settings_);
    ApplyTake(move.take);
    policyStops_ = move.stop;
    Tell<&GameEvents::DiceTaken>(static_cast<int>(s.CurrentPlayer));
    Later<&Game::PolicyDecideAfterPause>(state_.CurrentPlayer, kDecidePause);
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

DiceTake StepsOf(const TableTake& take, const PackedThrow& thrown,
                 const std::array<std::int16_t, 7>& values, Temperament temperament) {
    DiceTake steps;
    unsigned rest = take.PositionsIn(thrown);
    if (take.setFace != 0) {
        const std::uint8_t set = thrown.PositionsOf(take.setFace);
        steps.Add(SetPoints(StoredValueOf(take.setFace), thrown.Count(take.setFace)), set);
        rest &= ~unsigned{set};
    }
    // Beside a set, and for Steady always, the single dice go one by one in
    // rising order; otherwise the move is one step (a pair of 1s together).
    if (take.setFace != 0 || temperament == Temperament::Steady) {
        for (; rest != 0; rest &= rest - 1) {
            const int p = std::countr_zero(rest) + 1;
            steps.Add(SinglePoints(values[static_cast<std::size_t>(p)]), Bit(p));
        }
    } else if (rest != 0) {
        steps.Add(take.points, static_cast<std::uint8_t>(rest));
    }
    return steps;
}

DiceTake TemperamentTake(Temperament temperament, const std::array<std::int16_t, 7>& values,
                         int n) {
    const PackedThrow thrown = PackThrow(values, n);
    return StepsOf(RollEntryOf(thrown.counts).take[static_cast<std::size_t>(temperament)], thrown,
                   values, temperament);
}

bool TemperamentStops(Temperament temperament, int takenCount, std::int32_t subtotal, bool opened) {
    // A seat that has not opened goes on until the turn could open it.
    if (subtotal < kOpeningMinimum && !opened) return false;
    const int taken = takenCount >= 0 && takenCount <= 5 ? takenCount : 0;
    return subtotal >=
           kStopThreshold[static_cast<std::size_t>(taken)][static_cast<std::size_t>(temperament)];
}

}  // namespace koroda
