#pragma once
// The rules of play: turns, throws, taking dice, rounds and their settlement,
// loaded dice and the computer players. A Game acts on one GameState and the
// run's Settings and shows everything through its Board.
//
// Every procedure runs to its next pause and then asks the board to run the
// rest later, so nothing here ever waits. Each request carries the game's
// generation: a new game, or a confirmed change of players, moves it on and
// a step of the old chain is dropped when it comes due.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Board.h"
#include "ComputerMoves.h"
#include "GameEvents.h"
#include "GameState.h"
#include "NumText.h"
#include "Pace.h"
#include "Random.h"
#include "RollJudging.h"
#include "SeatPolicy.h"
#include "Settings.h"

namespace koroda {

class Game {
  public:
    Game(Board& board, Settings& settings, Random& random);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Commands from the window's menus.
    void StartGame();
    void ClearTurnDisplay();
    // A confirmed players dialog: the turn display is cleared and the game
    // in progress stops where it is; only a new game goes on.
    void EndGameInProgress();

    // A person's input. Each is taken only while the person is asked for
    // exactly that input; otherwise it is ignored at once, never queued.
    void ClickThrow();        // cmdSAIFURU
    void ClickStop();         // cmdYAMETORI
    void ClickDie(int slot);  // picSAI(slot), slot 0..5

    // Listeners are told what happens at the table; each must outlive the
    // game or be removed first.
    void AddListener(GameEvents* listener);
    void RemoveListener(GameEvents* listener);

    // A computer seat that chooses its moves by this policy instead of its
    // temperament; nullptr gives the seat back to its temperament. The
    // policy must outlive the game or be removed first. A person's seat
    // ignores it.
    void SetSeatPolicy(int seat, SeatPolicy* policy);

    const GameState& State() const { return state_; }
    GameState& MutableState() { return state_; }
    std::uint32_t Generation() const { return generation_; }
    // Whether the chain of play has stopped for a person's throw or choice.
    bool AwaitingPerson() const { return phase_ == Phase::AwaitThrow || AwaitingChoice(); }
    // Whether the person is to take dice, throw the rest or stop (rather than throw).
    bool AwaitingChoice() const {
        return phase_ == Phase::AwaitTake || phase_ == Phase::AwaitChoice;
    }
    bool Shaking() const { return phase_ == Phase::Shaking; }
    // How fast the computers play: every pause and cup tick of a computer's
    // turn goes at this pace, a person's turn at its own. The next pause
    // asked for already goes at a new pace.
    void SetPace(Pace pace) { pace_ = pace; }
    Pace CurrentPace() const { return pace_; }

    // The procedures of play, public so that tests can enter the rules at any
    // point with a prepared state.
    void NextTurn();
    void RollDice();
    void ThrowDice();
    void JudgeRoll();
    void AllThroughReroll();
    // False when the opening rule refused the bank: the turn goes on.
    bool StopAndTake();
    void StartRound();
    void SettleRound();
    void AutoTakeAll();
    void AutoTakeMinimum();
    void DecideSteady();
    void DecideNormal();
    void DecideBold();
    // A seat with a policy: its take, then its decision, at the pace of
    // AutoTakeMinimum and the decisions.
    void PolicyTake();

  private:
    using Procedure = void (Game::*)();
    // Where the chain of play stands.
    enum class Phase {
        Idle,         // nothing is pending and nobody is asked
        Pausing,      // a step waits on the board
        Shaking,      // the cup shakes; its last tick throws
        AwaitThrow,   // a person is to throw
        AwaitTake,    // a person is to take dice or stop, nothing taken from this throw yet
        AwaitChoice,  // a person has taken dice: take more, throw the rest or stop
    };

    bool IsComputer() const { return IsComputer(state_.CurrentPlayer); }
    bool IsComputer(int seat) const {
        return settings_.PlayKind[static_cast<std::size_t>(seat)] != Manual;
    }
    // The seat that plays turn turnNo of the round.
    int SeatOfTurn(int turnNo) const;
    // Runs next after a pause of ms in the turn of seat: the opening pause of
    // NextTurn belongs to the seat whose turn it opens, every other pause to
    // CurrentPlayer.
    void Later(int seat, int ms, Procedure next);
    // A pause of ms in the turn of seat, at the computers' pace if a computer plays it.
    int PauseOf(int seat, int ms) const;
    // The step the board runs: the pending procedure, if its game is still on.
    Step PendingStep() { return {&Game::RunPendingOf, this, generation_}; }
    static void RunPendingOf(void* game, std::uint32_t generation);
    void DropChain();
    void RunPending(std::uint32_t generation);

    void PlayWave(const char* name) {
        if (settings_.SoundOn == kTrue) board_.PlayWave(name);
    }
    // A fixed text, for a board that shows texts.
    void ShowText(Text element, const char* text) {
        if (shows_) board_.SetText(element, text);
    }
    // A message box; a board that shows nothing gets empty texts.
    void Inform(const char* text, Icon icon, const char* title);
    void SetEnabled(Button button, bool enabled);
    void Await(Phase what);
    template <typename Event, typename... Args>
    void Tell(Event event, Args... args) {
        for (GameEvents* listener : listeners_) (listener->*event)(args...);
    }
    void EmptyDice(DieRow row);
    void TakeDie(int position);
    void AddTakenPoints(int points);
    void ShowSubtotal() {
        if (shows_) board_.SetText(Text::lblSYOUKEI, NumText(state_.TurnSubtotal));
    }
    void AppendHistory(int seat);
    void EndTurn();

    // The halves of procedures split at their pauses.
    void NextTurnAfterPause();
    void RollDiceAfterPause();
    void ShakeDone();
    void JudgeRollSecondFanfare();
    void HandOver();
    void TakeAllAfterPause();
    void TakeMinimumAfterPause();
    void Decide(Temperament temperament);
    void ApplyTake(const DiceTake& take);
    void DecideSteadyAfterPause();
    void DecideNormalAfterPause();
    void DecideBoldAfterPause();
    void ThrowAgain();
    void PolicyMoveAfterPause();
    void PolicyDecideAfterPause();
    void ThrowLoaded(int level);

    Board& board_;
    // Whether the board shows texts at all; a silent one gets none built.
    const bool shows_;
    Settings& settings_;
    Random& random_;
    GameState state_;
    RollOutcome outcome_ = RollOutcome::Poka;

    std::vector<GameEvents*> listeners_;
    std::array<SeatPolicy*, kSeats + 1> policies_{};
    bool policyStops_ = false;
    std::uint32_t generation_ = 0;
    Procedure pending_ = nullptr;
    Phase phase_ = Phase::Idle;
    Pace pace_ = Pace::Standard;
};

}  // namespace koroda
