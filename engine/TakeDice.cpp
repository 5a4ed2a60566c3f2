// Taking dice by hand: a click on a scoring die moves it, or the whole set it
// belongs to, into the tray and adds its points to the turn.

#include <bit>

#include "Game.h"
#include "RollJudging.h"
#include "RollTable.h"

namespace koroda {

void Game::TakeDie(int position) {
    GameState& s = state_;
    if (shows_) {
        board_.ShowDie(DieRow::picSAI, position - 1, kNoFace);
        board_.ShowDie(DieRow::picTORI, s.TakenCount, FaceOf(s.DieValue[position]));
    } else {
        emptySlots_ |= static_cast<std::uint8_t>(1u << (position - 1));
    }
    s.TakenCount += 1;
}

// Points set aside count towards the turn, and RollTaken keeps the part of
// this throw's value already counted, so that stopping adds only the rest.
void Game::AddTakenPoints(int points) {
    state_.TurnSubtotal += points;
    state_.RollTaken = static_cast<std::int16_t>(state_.RollTaken + points);
    ShowSubtotal();
}

TakeRefusal Game::WhyNotTake(int slot) const {
    if (!AwaitingChoice() || slot < 0 || slot > 5) return TakeRefusal::NotAsked;
    const GameState& s = state_;
    const int p = slot + 1;
    const bool empty = shows_ ? board_.IsDieSlotEmpty(slot) : (emptySlots_ >> slot) & 1;
    // Tested in this order, as the rules test them.
    if (empty) return p > s.DiceToRoll ? TakeRefusal::NoDie : TakeRefusal::Taken;
    if (s.AllThrough == kTrue) return TakeRefusal::AllThrough;
    if (s.DieScorable[p] == kFalse) return TakeRefusal::NotScoring;
    if (p > s.DiceToRoll) return TakeRefusal::NoDie;
    return TakeRefusal::None;
}

void Game::ClickDie(int slot) {
    if (WhyNotTake(slot) != TakeRefusal::None) return;
    GameState& s = state_;
    const int p = slot + 1;

    ShowText(Text::lblMESSAGE3, "");
    SetEnabled(Button::cmdSAIFURU, true);
    phase_ = Phase::AwaitChoice;

    // Dice of this value already taken from the same throw still count, so
    // a single 1 can never be picked out of a set of three.
    const std::int16_t v = s.DieValue[p];
    const PackedThrow thrown = PackThrow(s.DieValue, s.DiceToRoll);
    const int face = FaceOf(v);
    if (const int n = thrown.Count(face); n >= 3) {
        AddTakenPoints(SetPoints(v, n));
        for (unsigned set = thrown.PositionsOf(face); set != 0; set &= set - 1) {
            TakeDie(std::countr_zero(set) + 1);
        }
    } else if (const int points = SinglePoints(v); points != 0) {
        AddTakenPoints(points);
        TakeDie(p);
    }
    Tell<&GameEvents::DiceTaken>(static_cast<int>(s.CurrentPlayer));
}

}  // namespace koroda
