// The flow of a turn: passing the turn, shaking and throwing, the hand-over
// after a throw is judged, the forced re-throw after an all-through, banking,
// and the rule that decides at every turn end whether the round is over.

#include "Game.h"
#include "NumText.h"

namespace koroda {

namespace {
// Pauses between the steps of play, in milliseconds; they set the pace a
// person can follow.
constexpr int kTurnStartPause = 419;
constexpr int kComputerBeforeThrow = 521;
constexpr int kComputerRollPause = 427;
constexpr int kComputerRearmPause = 423;
constexpr int kComputerResultPause = 1000;
constexpr int kSixOfAKindFanfareGap = 1500;
}  // namespace

Game::Game(Board& board, Settings& settings, Random& random)
    : board_(board), shows_(!board.ShowsNothing()), settings_(settings), random_(random) {}

// Keeps the next step in the single pending_ slot and has the board call back after the pause. A
// second call before the first step has run replaces that step, so a method that calls this has to
// leave the rest of the turn to the callback.
void Game::Later(int seat, int ms, Procedure next) {
    pending_ = next;
    phase_ = Phase::Pausing;
    board_.After(PauseOf(seat, ms), PendingStep());
}

// Only a computer seat's pauses follow the chosen pace. People, and the seat 0 that NextTurn
// passes when there are no players, keep ms unchanged.
int Game::PauseOf(int seat, int ms) const {
    if (pace_ == Pace::Standard || seat < 1 || seat > kSeats || !IsComputer(seat)) return ms;
    return Paced(pace_, ms);
}

void Game::RunPendingOf(void* game, std::uint32_t generation) {
    static_cast<Game*>(game)->RunPending(generation);
}

void Game::RunPending(std::uint32_t generation) {
    // A callback from before DropChain carries an older generation and must do nothing, or a
    // dropped game would play on.
    if (generation != generation_ || pending_ == nullptr) return;
    const Procedure next = pending_;
    // Cleared before the step is run, because the step often sets the next one through Later;
    // clearing afterwards would wipe that out and stall the game.
    pending_ = nullptr;
    phase_ = Phase::Idle;
    (this->*next)();
}

void Game::AddListener(GameEvents* listener) {
    listeners_.push_back(listener);
}

void Game::RemoveListener(GameEvents* listener) {
    std::erase(listeners_, listener);
}

// The phase is set before the listeners hear of it, so a listener that answers at once with a
// click finds the game ready to accept it.
void Game::Await(Phase what) {
    phase_ = what;
    Tell(&GameEvents::AwaitingPerson, static_cast<int>(state_.CurrentPlayer));
}

void Game::Inform(const char* text, Icon icon, const char* title) {
    if (shows_) {
        board_.Inform(text, icon, title);
    } else {
        board_.Inform({}, icon, {});
    }
}

void Game::SetEnabled(Button button, bool enabled) {
    if (shows_) board_.SetEnabled(button, enabled);
}

void Game::EmptyDice(DieRow row) {
    // The tray is only ever looked at; the thrown dice are read back.
    if (!shows_ && row == DieRow::picTORI) return;
    for (int slot = 0; slot < 6; ++slot) board_.ShowDie(row, slot, kNoFace);
}

void Game::AppendHistory(int seat) {
    if (!shows_) {
        // Only the number of entries counts for a board that shows nothing.
        state_.History[seat].emplace_back();
        return;
    }
    // Right-aligned in six characters; a longer score is shown whole.
    std::string entry = NumberCell(state_.RoundScore[seat], 6);
    // The list gets the entry before the history does, since the move leaves the string without a
    // dependable content.
    board_.AppendToList(List::lstTOKTEN, seat, entry);
    state_.History[seat].push_back(std::move(entry));
}

void Game::ClearTurnDisplay() {
    // Ends a wait for a person, but leaves the phase of a running pause or shake alone.
    if (AwaitingPerson()) phase_ = Phase::Idle;
    SetEnabled(Button::cmdSAIFURU, false);
    SetEnabled(Button::cmdYAMETORI, false);
    ShowText(Text::lblMESSAGE1, "");
    ShowText(Text::lblMESSAGE2, "");
    ShowText(Text::lblMESSAGE3, "");
}

void Game::EndGameInProgress() {
    // Goes first, so that no pending step of the old game survives to act on the cleared display.
    DropChain();
    ClearTurnDisplay();
    Tell(&GameEvents::PlayStopped);
}

void Game::DropChain() {
    // Makes a callback already handed to the board stale, even if it still arrives after
    // CancelPending.
    ++generation_;
    pending_ = nullptr;
    const bool shaking = Shaking();
    phase_ = Phase::Idle;
    board_.CancelPending();
    // The board has dropped the shake with the pending step; a shake cut off
    // half-way would leave the cup tilted.
    if (shaking && shows_) board_.ShowCupFrame(1);
}

void Game::ClickThrow() {
    // A choice allows a throw once dice of this throw are taken.
    if (phase_ != Phase::AwaitThrow && phase_ != Phase::AwaitChoice) return;
    // Leaving the waiting phase before the throw starts makes a second click fail the check above.
    phase_ = Phase::Idle;
    RollDice();
}

void Game::ClickStop() {
    if (!AwaitingChoice()) return;
    // Remembered because the two waits differ: ClickThrow accepts AwaitChoice but not AwaitTake,
    // so a refusal must restore the same one.
    const Phase asked = phase_;
    phase_ = Phase::Idle;
    // Refused, the person is asked again as before.
    if (!StopAndTake()) Await(asked);
}

// Turns go round the seats from the round's starting offset, and a remainder of 0 means the last
// seat. With 4 players and offset 1, turn 1 is seat 2, turn 3 gives 4 % 4 = 0 and so seat 4, and
// turn 4 is seat 1.
int Game::SeatOfTurn(int turnNo) const {
    const int count = settings_.PlayerCount;
    const int seat = (state_.RoundStartOffset + (turnNo % count)) % count;
    return seat == 0 ? count : seat;
}

// With a PlayerCount of 0 SeatOfTurn is not asked, as it would divide by zero.
void Game::NextTurn() {
    // The opening pause belongs to the turn it opens.
    const int next = settings_.PlayerCount > 0 ? SeatOfTurn(state_.TurnNo + 1) : 0;
    Later(next, kTurnStartPause, &Game::NextTurnAfterPause);
}

void Game::NextTurnAfterPause() {
    GameState& s = state_;
    // Makes the first throw of the turn reset the displayed subtotal, so the last player's figure
    // stays in view until then.
    s.FreshTurn = kTrue;
    SetEnabled(Button::cmdYAMETORI, false);
    EmptyDice(DieRow::picTORI);
    s.TakenCount = 0;
    s.TurnSubtotal = 0;

    // Must rise before SeatOfTurn is asked, so that the seat is the one NextTurn timed its pause
    // for.
    s.TurnNo += 1;
    s.CurrentPlayer = static_cast<std::int16_t>(SeatOfTurn(s.TurnNo));
    if (shows_)
        board_.SetText(Text::lblMESSAGE1, settings_.PlayerName[s.CurrentPlayer] + "の番です");
    Tell(&GameEvents::TurnStarted, static_cast<int>(s.CurrentPlayer));

    if (IsComputer()) {
        ShowText(Text::lblMESSAGE2, "サイコロを振ります。");
        SetEnabled(Button::cmdSAIFURU, false);
        Later(state_.CurrentPlayer, kComputerBeforeThrow, &Game::RollDice);
    } else {
        ShowText(Text::lblMESSAGE2, "サイコロを振って下さい。");
        SetEnabled(Button::cmdSAIFURU, true);
        Await(Phase::AwaitThrow);
    }
}

void Game::RollDice() {
    Tell(&GameEvents::ThrowStarted, static_cast<int>(state_.CurrentPlayer));
    if (IsComputer()) {
        Later(state_.CurrentPlayer, kComputerRollPause, &Game::RollDiceAfterPause);
    } else {
        RollDiceAfterPause();
    }
}

void Game::RollDiceAfterPause() {
    GameState& s = state_;
    if (s.FreshTurn == kTrue) {
        if (shows_) board_.SetText(Text::lblSYOUKEI, NumText(0));
        s.FreshTurn = kFalse;
    }
    SetEnabled(Button::cmdYAMETORI, false);
    ShowText(Text::lblMESSAGE3, "");
    // With 2 dice set aside, 4 are thrown; after an all-through TakenCount is 0 and all six go
    // again.
    s.DiceToRoll = static_cast<std::int16_t>(6 - s.TakenCount);
    // The dice taken before an all-through leave the tray.
    if (s.TakenCount == 0) EmptyDice(DieRow::picTORI);
    EmptyDice(DieRow::picSAI);

    // The board runs the twelve ticks and hands back after the last.
    phase_ = Phase::Shaking;
    // Set directly instead of through Later because the end of the shake, not a timed pause,
    // brings the next step. The Shaking phase also tells DropChain to straighten the cup.
    pending_ = &Game::ShakeDone;
    board_.ShakeCup(PauseOf(s.CurrentPlayer, kCupTickMs), PendingStep());
    PlayWave("KARAKARA.WAV");
}

void Game::ShakeDone() {
    ThrowDice();
}

void Game::ThrowDice() {
    const int level = settings_.CheatLevel[state_.CurrentPlayer];
    random_.Reseed();
    // A level outside 1 to 4 throws fair dice.
    if (level >= 1 && level <= 4) {
        ThrowLoaded(level);
    } else {
        std::array<double, 6> fractions{};
        const int n = state_.DiceToRoll;
        random_.Fill(fractions.data(), n);
        for (int p = 1; p <= n; ++p) {
            const int face = DrawFrom(fractions[p - 1], 6);
            board_.ShowDie(DieRow::picSAI, p - 1, face);
            state_.DieValue[p] = StoredValueOf(face);
        }
    }
    JudgeRoll();
}

void Game::JudgeRoll() {
    GameState& s = state_;
    ShowText(Text::lblMESSAGE2, "");

    // A throw of nothing can be a OnePoka only for a seat that has opened and has no points yet in
    // this turn. After an all-through or a take the subtotal is above 0, so it is a plain Poka.
    const bool onePokaPossible = s.TurnSubtotal == 0 && s.Opened(s.CurrentPlayer);
    const Judgement j = ClassifyRoll(s.DieValue, s.DiceToRoll, onePokaPossible);
    outcome_ = j.outcome;
    s.RollValue = j.value;
    s.RollTaken = 0;
    s.AllThrough = j.allThrough ? kTrue : kFalse;
    // Bit p - 1 stands for position p, so 000101 marks positions 1 and 3. Going through all six
    // also overwrites flags left from a throw of more dice.
    for (int p = 1; p <= 6; ++p) s.DieScorable[p] = (j.scorable >> (p - 1)) & 1 ? kTrue : kFalse;

    if (shows_) board_.SetText(Text::lblMESSAGE3, OutcomeText(j.outcome, j.value));
    PlayWave(InfoOf(j.outcome).sound);
    Tell(&GameEvents::ThrowJudged, static_cast<int>(s.CurrentPlayer), j.outcome);
    if (j.outcome == RollOutcome::SixOfAKind) {
        // The sound is played a second time after the gap, and that step then hands over; going on
        // here as well would hand over twice.
        Later(state_.CurrentPlayer, kSixOfAKindFanfareGap, &Game::JudgeRollSecondFanfare);
        return;
    }
    HandOver();
}

void Game::JudgeRollSecondFanfare() {
    PlayWave(InfoOf(RollOutcome::SixOfAKind).sound);
    HandOver();
}

// Decides how the turn goes on after a judged throw. An all-through forces another throw or
// exposes a cheat, a Poka or OnePoka ends the turn, and any other throw goes to the person, the
// policy or the temperament.
void Game::HandOver() {
    GameState& s = state_;
    const int seat = s.CurrentPlayer;
    if (s.AllThrough == kTrue) {
        // An all-through counts whole at once, as nobody chooses dice from it. StopAndTake adds
        // just the last throw, so the value would be lost if it were not added here.
        s.TurnSubtotal += s.RollValue;
        if (s.TurnSubtotal > kCheatLimit && settings_.CheatLevel[seat] != 0) {
            Inform("てめー、いかさましてるな！\n\n死んでもらいます！", Icon::Exclamation, "警告！");
            // Taken before the score is cleared, because listeners are told the change: a score of
            // 12000 is reported as -12000. The turn's subtotal is never banked.
            const std::int32_t lost = -s.RoundScore[seat];
            s.RoundScore[seat] = 0;
            AppendHistory(seat);
            Tell(&GameEvents::TurnEnded, seat, TurnEnd::CheatPenalty, lost);
            EndTurn();
            return;
        }
        ShowSubtotal();
        if (IsComputer()) {
            Later(state_.CurrentPlayer, kComputerResultPause, &Game::AllThroughReroll);
        } else {
            AllThroughReroll();
        }
        return;
    }

    switch (outcome_) {
        case RollOutcome::Poka:
            // A Poka changes neither the round score nor the history; the turn's subtotal is
            // simply not banked.
            Tell(&GameEvents::TurnEnded, seat, TurnEnd::Poka, std::int32_t{0});
            // The same test as in EndTurn, repeated so that a computer's result stays in view for
            // a pause before the next turn.
            if (s.RoundLeader != 0 && s.TurnNo % settings_.PlayerCount == 0) {
                SettleRound();
            } else if (IsComputer()) {
                Later(state_.CurrentPlayer, kComputerResultPause, &Game::NextTurn);
            } else {
                NextTurn();
            }
            return;
        case RollOutcome::OnePoka:
            s.RoundScore[seat] -= kOnePokaCost;
            AppendHistory(seat);
            Tell(&GameEvents::TurnEnded, seat, TurnEnd::OnePoka, std::int32_t{-kOnePokaCost});
            // Without a leader the round cannot be over, so EndTurn is needed only once a seat has
            // gone out.
            if (s.RoundLeader != 0) {
                EndTurn();
            } else if (IsComputer()) {
                Later(state_.CurrentPlayer, kComputerResultPause, &Game::NextTurn);
            } else {
                NextTurn();
            }
            return;
        default:
            break;
    }

    const int kind = settings_.PlayKind[seat];
    // A Manual seat ignores a policy set for it, and a computer seat with one never reaches its
    // temperament.
    if (kind != Manual && policies_[static_cast<std::size_t>(seat)] != nullptr) {
        PolicyTake();
    } else if (kind == Manual) {
        SetEnabled(Button::cmdYAMETORI, true);
        // Throwing again stays barred until ClickDie has taken a die, while stopping is possible
        // at once.
        SetEnabled(Button::cmdSAIFURU, false);
        Await(Phase::AwaitTake);
    } else if (kind == AutoSteady) {
        AutoTakeAll();
    } else {
        AutoTakeMinimum();
    }
}

// Throws all six dice again with the subtotal kept. Stopping is not offered to a person here, so
// the points gained so far are at risk.
void Game::AllThroughReroll() {
    GameState& s = state_;
    s.TakenCount = 0;
    s.DiceToRoll = 6;
    if (IsComputer()) {
        ShowText(Text::lblMESSAGE2, "ｵｰﾙ通しなのでｻｲｺﾛを振ります。");
        SetEnabled(Button::cmdSAIFURU, false);
        Later(state_.CurrentPlayer, kComputerRearmPause, &Game::RollDice);
    } else {
        ShowText(Text::lblMESSAGE2, "ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。");
        SetEnabled(Button::cmdSAIFURU, true);
        SetEnabled(Button::cmdYAMETORI, false);
        Await(Phase::AwaitThrow);
    }
}

bool Game::StopAndTake() {
    GameState& s = state_;
    const int seat = s.CurrentPlayer;
    ShowText(Text::lblMESSAGE3, "");

    // The dice already taken plus the whole latest throw, taken or not. Held
    // in 32 bits: a long turn at fair dice can pass the 16-bit range.
    const std::int32_t amount = s.TurnSubtotal + s.RollValue - s.RollTaken;
    // Tested before any score changes, so a refused stop leaves the turn as it was.
    if (!s.Opened(seat) && amount < kOpeningMinimum) {
        Inform("500点以上ないとスタートできません。", Icon::Information, "注意");
        return false;
    }

    // The subtotal already holds RollTaken. With 450 so far, a throw worth 150 and 100 of it
    // taken, the bank is 450 + 150 - 100 = 500. RollTaken is not raised, so this may run only once
    // per throw.
    s.TurnSubtotal += s.RollValue - s.RollTaken;
    ShowSubtotal();
    s.RoundScore[seat] += s.TurnSubtotal;
    EmptyDice(DieRow::picSAI);
    EmptyDice(DieRow::picTORI);
    AppendHistory(seat);

    if (s.RoundScore[seat] >= kGoingOut) {
        // A later seat has to beat the leader's score; on a tie the one that went out first stays
        // leader.
        if (s.RoundLeader == 0 || s.RoundScore[s.RoundLeader] < s.RoundScore[seat]) {
            s.RoundLeader = static_cast<std::int16_t>(seat);
        }
        PlayWave("BEL2.WAV");
        if (shows_) {
            board_.Inform(settings_.PlayerName[seat] + "が上がりです。", Icon::Exclamation,
                          "Congratulation!");
        } else {
            board_.Inform({}, Icon::Exclamation, {});
        }
    }
    // Told before EndTurn, which may settle the round at once, so that the bank is counted ahead
    // of the settlement.
    Tell(&GameEvents::TurnEnded, seat, TurnEnd::Banked, s.TurnSubtotal);
    EndTurn();
    return true;
}

// With 3 players and a seat going out on turn 7, turns 8 and 9 are still played, and 9 % 3 == 0
// then settles the round.
void Game::EndTurn() {
    // The round is over once some seat has gone out and every seat has had
    // the same number of turns.
    if (state_.RoundLeader != 0 && state_.TurnNo % settings_.PlayerCount == 0) {
        SettleRound();
    } else {
        NextTurn();
    }
}

}  // namespace koroda
