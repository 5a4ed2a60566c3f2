#pragma once
// The rules of play: turns, throws, taking dice, rounds and their settlement,
// loaded dice and the computer players. A Game acts on one GameState and the
// run's Settings and shows everything through its Board.
//
// Every procedure runs to its next pause and then asks the board to run the
// rest later, so nothing here ever waits. Each request carries the game's
// generation: a new game, or a confirmed change of players, moves it on and
// a step of the old chain is dropped when it comes due.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Board.h"
#include "ComputerMoves.h"
#include "GameEvents.h"
#include "GameState.h"
#include "Pace.h"
#include "RollTable.h"
#include "Settings.h"

namespace koroda {

class Random;
class SeatPolicy;

// Why a die is not taken.
enum class TakeRefusal {
    None,        // it is taken
    NotAsked,    // nobody is choosing dice now: no game, a throw awaited, a computer's turn
    Taken,       // already in the tray
    NoDie,       // no die was thrown at that position
    AllThrough,  // every die scored: the throw is forced
    NotScoring,  // the die scores nothing
};

class Game {
  public:
    // A game on a board that shows it and runs the steps it is asked to.
    // Headless play is the other way: HeadlessTable.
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
    // Why a click on picSAI(slot) would be ignored now, or None if it takes.
    TakeRefusal WhyNotTake(int slot) const;

    // Listeners are told what happens at the table; each must outlive the
    // game or be removed first.
    void AddListener(GameEvents* listener);
    void RemoveListener(GameEvents* listener);

    // A computer seat that chooses its moves by this policy instead of its
    // temperament; nullptr gives the seat back to its temperament. The
    // policy must outlive the game or be removed first. A person's seat
    // ignores it.
    void SetSeatPolicy(int seat, SeatPolicy* policy);
    // The policy a computer seat plays by, or nullptr where its temperament
    // plays it (and for a person's seat).
    const SeatPolicy* SeatPolicyOf(int seat) const;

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
    // Once a round: kept out of line, out of the way of the turns.
    [[gnu::noinline]] void StartRound();
    [[gnu::noinline]] void SettleRound();
    void AutoTakeAll();
    void AutoTakeMinimum();
    // A computer seat's decision after its move, by its temperament: bank or
    // throw on.
    void Decide();
    // A seat with a policy: its take, then its decision, at the pace of
    // AutoTakeMinimum and the decisions.
    void PolicyTake();

  private:
    friend class HeadlessTable;
    struct Headless {};
    // Headless play: the game keeps its pending step itself instead of
    // asking the board to run it, and HeadlessTable's loop runs it; a pause
    // or the shake only adds its length to TableTime. The thrown dice stay
    // in the game too, with its own record of the empty slots; `quiet` only
    // gets the message boxes (with empty texts), prompts and sounds.
    Game(Headless, Board& quiet, Settings& settings, Random& random);
    // Runs the step kept here, if any; false when none was left.
    bool RunNextStep() {
        if (pending_ == nullptr) return false;
        const Procedure next = pending_;
        pending_ = nullptr;
        phase_ = Phase::Idle;
        tableMs_ += pendingMs_;
        next(*this);
        return true;
    }
    // How long the steps run here would have taken at the table, in ms.
    std::int64_t TableTime() const { return tableMs_; }

    // A step of play: one of the procedures below, called through a plain
    // function made for it (Run), which costs less to keep and to call than
    // a pointer to a member.
    using Procedure = void (*)(Game&);
    template <void (Game::*Step)()>
    static void Run(Game& game) {
        (game.*Step)();
    }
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
    template <void (Game::*Step)()>
    void Later(int seat, int ms) {
        Later(seat, ms, &Run<Step>);
    }
    void Later(int seat, int ms, Procedure next) {
        pending_ = next;
        phase_ = Phase::Pausing;
        if (shows_) {
            AskBoardLater(PauseOf(seat, ms));
        } else {
            pendingMs_ = PauseOf(seat, ms);
        }
    }
    // A pause of ms in the turn of seat, at the computers' pace if a computer plays it.
    int PauseOf(int seat, int ms) const {
        if (pace_ == Pace::Standard || seat < 1 || seat > kSeats || !IsComputer(seat)) return ms;
        return Paced(pace_, ms);
    }
    // The board runs the step; out of line, since headless play never asks.
    [[gnu::noinline]] void AskBoardLater(int ms);
    [[gnu::noinline]] void AskBoardToShake(int tickMs);
    // The step the board runs: the pending procedure, if its game is still on.
    Step PendingStep() { return {&Game::RunPendingOf, this, generation_}; }
    static void RunPendingOf(void* game, std::uint32_t generation);
    void DropChain();
    void RunPending(std::uint32_t generation);

    void PlayWave(const char* name) {
        if (settings_.SoundOn == kTrue) PlayWaveNow(name);
    }
    [[gnu::noinline]] void PlayWaveNow(const char* name);
    // A fixed text, for a board that shows texts. What only such a board
    // gets is built out of line, out of the way of headless play.
    void ShowText(Text element, const char* text) {
        if (shows_) SetShownText(element, text);
    }
    [[gnu::noinline]] void SetShownText(Text element, const char* text);
    [[gnu::noinline]] void ShowNumber(Text element, std::int64_t n);
    // A message box; headless play gets empty texts.
    void Inform(const char* text, Icon icon, const char* title);
    void SetEnabled(Button button, bool enabled);
    void Await(Phase what);
    template <auto Event, typename... Args>
    void Tell(Args... args) {
        constexpr unsigned kind = kKindOf<Event>;
        static_assert(kind != 0, "an event of GameEvents");
        if ((heard_ & kind) == 0) return;
        for (GameEvents* listener : listeners_) {
            if (listener->Hears() & kind) (listener->*Event)(args...);
        }
    }
    void EmptyDice(DieRow row) {
        // The tray is only ever looked at; the thrown dice are read back.
        static constexpr std::array<int, 6> kEmpty{};
        if (shows_) {
            board_.ShowDice(row, kEmpty);
        } else if (row == DieRow::picSAI) {
            emptySlots_ = 0x3F;
        }
    }
    void TakeDie(int position);
    void AddTakenPoints(int points);
    void ShowSubtotal() {
        if (shows_) ShowNumber(Text::lblSYOUKEI, state_.TurnSubtotal);
    }
    void AppendHistory(int seat);
    void EndTurn();

    // The halves of procedures split at their pauses.
    void NextTurnAfterPause();
    [[gnu::noinline]] void ShowWhoseTurn();
    [[gnu::noinline]] void ShowOutcome(RollOutcome outcome, std::int16_t value);
    [[gnu::noinline]] void TellGoneOut(int seat);
    void RollDiceAfterPause();
    void ShakeDone();
    void JudgeRollSecondFanfare();
    // JudgeRoll on the dice packed in `thrown`, whose entry in the table is
    // `entry`; the packing is handed over in registers rather than read back
    // from where the throw was just packed.
    void Judge(PackedThrow thrown, const RollEntry& entry);
    // Judge on the dice in play, packed afresh if they have changed.
    void JudgeThrown();
    // The throw just judged handed over, its outcome and whether every die
    // scored as the judging found them (given, rather than read back).
    void HandOver(RollOutcome outcome, bool allThrough);
    // Out of line: an all-through and its penalty are the rarer way on, and
    // their message box would weigh on the common ones.
    [[gnu::noinline]] void HandOverAllThrough();
    void HandOverBust();
    void HandOverMove();
    void TakeAllAfterPause();
    void TakeMinimumAfterPause();
    void TakeByTemperament(Temperament temperament);
    // The dice in play packed: a throw is packed as it lands, and judging
    // it and the move that follows read the same packing.
    const PackedThrow& Thrown() { return thrown_.Of(state_.DieValue, state_.DiceToRoll); }
    // Their entry in the table, once Thrown() has checked them.
    const RollEntry& ThrownEntry() const { return thrown_.Entry(); }
    // emptySlots_ for the dice in play: the slots beyond them.
    void NoteThrownSlots() {
        const int n = std::clamp<int>(state_.DiceToRoll, 0, 6);
        emptySlots_ = static_cast<std::uint8_t>(0x3F & (0x3F << n));
    }
    void ApplyTake(const DiceTake& take);
    // A temperament's move step by step, for a board that shows it.
    [[gnu::noinline]] void ApplyTakeSteps(const TableTake& take, const PackedThrow& thrown,
                                          Temperament temperament);
    void DecideAfterPause();
    void ThrowAgain();
    void PolicyMoveAfterPause();
    void PolicyDecideAfterPause();
    void ThrowLoaded(int level);

    Board& board_;
    // Whether the board shows the game; headless play gets no text built,
    // no step handed to the board and no thrown die shown.
    const bool shows_;
    Settings& settings_;
    Random& random_;
    GameState state_;
    RollOutcome outcome_ = RollOutcome::Poka;
    // In headless play, the thrown-dice slots that are empty (bit s for
    // slot s), in place of the board's.
    std::uint8_t emptySlots_ = 0x3F;
    PackedDice thrown_;
    // A fair throw's fractions from a source with no stream of its own, kept
    // here rather than on the stack of every throw, which would have to be
    // guarded.
    std::array<double, 6> fractions_{};

    std::vector<GameEvents*> listeners_;
    unsigned heard_ = 0;  // the kinds some listener hears
    std::array<SeatPolicy*, kSeats + 1> policies_{};
    bool policyStops_ = false;
    std::uint32_t generation_ = 0;
    Procedure pending_ = nullptr;
    int pendingMs_ = 0;
    std::int64_t tableMs_ = 0;
    Phase phase_ = Phase::Idle;
    Pace pace_ = Pace::Standard;
};

}  // namespace koroda
