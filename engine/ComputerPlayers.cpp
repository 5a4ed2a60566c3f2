// The computer seats at the table: their moves and decisions played with
// the rules' pauses, by their temperaments (ComputerMoves) or a seat's policy.

#include "ComputerMoves.h"
#include "Game.h"
#include "RollTable.h"
#include "SeatPolicy.h"

namespace koroda {

namespace {
// Milliseconds at the standard pace; Later passes them through PauseOf, which rescales them for a
// computer's turn at another pace.
constexpr int kTakeAllPause = 425;
constexpr int kTakeMinimumPause = 500;
constexpr int kDecidePause = 500;

// Positions count from 1 and bits from 0, so position 3 gives 0x04.
std::uint8_t Bit(int position) {
    return static_cast<std::uint8_t>(1u << (position - 1));
}
}  // namespace

void Game::AutoTakeAll() {
    Later<&Game::TakeAllAfterPause>(state_.CurrentPlayer, kTakeAllPause);
}

// Listeners are told only after the take, since they read the updated state; Decide then merely
// schedules the next step.
void Game::TakeAllAfterPause() {
    TakeByTemperament(Temperament::Steady);
    Tell<&GameEvents::DiceTaken>(static_cast<int>(state_.CurrentPlayer));
    Decide();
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
    Decide();
}

// Looks the move up in the throw's table entry, indexed by the temperament's enum value. On 1 5 2
// 3 4 4, Steady's entry takes the 1 and the 5, Normal's only the 1.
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
    // Position p is slot p - 1, so the position mask fits emptySlots_ unchanged.
    emptySlots_ |= take.PositionsIn(thrown);
    s.TakenCount = static_cast<std::int16_t>(s.TakenCount + take.dice);
}

void Game::ApplyTakeSteps(const TableTake& take, const PackedThrow& thrown,
                          Temperament temperament) {
    ApplyTake(StepsOf(take, thrown, state_.DieValue, temperament));
}

// Each step's points go in before its dice are taken, in rising position: a mask of 0x05 takes
// positions 1 and 3.
void Game::ApplyTake(const DiceTake& take) {
    for (int i = 0; i < take.count; ++i) {
        const TakeStep& step = take.steps[static_cast<std::size_t>(i)];
        AddTakenPoints(step.points);
        for (int p = 1; p <= 6; ++p) {
            if (step.positions & Bit(p)) TakeDie(p);
        }
    }
}

void Game::Decide() {
    Later<&Game::DecideAfterPause>(state_.CurrentPlayer, kDecidePause);
}

void Game::DecideAfterPause() {
    const GameState& s = state_;
    const Temperament temperament = TemperamentOf(settings_.PlayKind[s.CurrentPlayer]);
    if (TemperamentStops(temperament, s.TakenCount, s.TurnSubtotal, s.Opened(s.CurrentPlayer))) {
        StopAndTake();
    } else {
        ThrowAgain();
    }
}

// A seat outside 1..kSeats is ignored. The pointer is kept without ownership.
void Game::SetSeatPolicy(int seat, SeatPolicy* policy) {
    if (seat >= 1 && seat <= kSeats) policies_[static_cast<std::size_t>(seat)] = policy;
}

const SeatPolicy* Game::SeatPolicyOf(int seat) const {
    if (seat < 1 || seat > kSeats || settings_.PlayKind[static_cast<std::size_t>(seat)] == Manual)
        return nullptr;
    return policies_[static_cast<std::size_t>(seat)];
}

void Game::PolicyTake() {
    Later<&Game::PolicyMoveAfterPause>(state_.CurrentPlayer, kTakeMinimumPause);
}

// The policy must still be set when the pause ends, because it is looked up here and not when the
// pause was asked for.
void Game::PolicyMoveAfterPause() {
    GameState& s = state_;
    SeatPolicy* policy = policies_[static_cast<std::size_t>(s.CurrentPlayer)];
    // Chosen before any die is taken, so the policy judges the throw as it landed.
    const PolicyMove move = policy->Choose(s, settings_);
    ApplyTake(move.take);
    // Kept in a member because the decision is carried out in a later step, after another pause.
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

}  // namespace koroda
