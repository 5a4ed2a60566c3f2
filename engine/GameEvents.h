#pragma once
// What happens at the table, told as it happens to whoever listens: the
// statistics, the strategy board, koroda-sim. A listener only looks: it reads
// the game's state but never calls back into the game, never shows a window
// and never waits, so the chain of play runs exactly as it would without it.
// Every event comes after the state it names has been written.

#include <cstdint>

#include "RollJudging.h"

namespace koroda {

// How a turn ended.
enum class TurnEnd {
    Banked,        // StopAndTake banked the turn
    Poka,          // a throw that scored nothing
    OnePoka,       // nothing on the first six-dice throw of an opened seat: -1000
    CheatPenalty,  // loaded dice caught: the round score went to 0
};

class GameEvents {
  public:
    virtual ~GameEvents() = default;

    // StartGame has reset the totals; round 1 starts next.
    virtual void GameStarted() {}
    // StartRound has numbered the round and fixed its order of play.
    virtual void RoundStarted() {}
    // NextTurn has picked CurrentPlayer (after its opening pause).
    virtual void TurnStarted(int /*seat*/) {}
    // RollDice has begun a throw of the seat's: the first of its turn, the
    // dice left after a choice to throw on, or six again after an
    // all-through. The cup shakes next (after a computer's pause).
    virtual void ThrowStarted(int /*seat*/) {}
    // JudgeRoll has set RollValue, DieScorable and AllThrough and shown the
    // result; the hand-over has not started yet.
    virtual void ThrowJudged(int /*seat*/, RollOutcome /*outcome*/) {}
    // Dice were set aside: one click of a person's, or a computer's whole move
    // (before its decision). TurnSubtotal, RollTaken and TakenCount are updated.
    virtual void DiceTaken(int /*seat*/) {}
    // The chain of play has stopped for a person's throw or choice.
    virtual void AwaitingPerson(int /*seat*/) {}
    // The turn is over. amount is what it added to the round score: the
    // banked TurnSubtotal, 0 for a Poka, -1000 for a OnePoka; for the cheat
    // penalty, the (negative or zero) change that set the round score to 0.
    virtual void TurnEnded(int /*seat*/, TurnEnd /*how*/, std::int32_t /*amount*/) {}
    // SettleRound has set RoundPoints and GameTotal; the continue prompt follows.
    // The round scores are those the round ended with.
    virtual void RoundSettled() {}
    // Play has stopped with no turn going on: No at the continue prompt, or
    // a confirmed change of players in the middle of a game.
    virtual void PlayStopped() {}
};

}  // namespace koroda
