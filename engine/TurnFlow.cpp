// The flow of a turn: passing the turn, shaking and throwing, the hand-over
// after a throw is judged, the forced re-throw after an all-through, banking,
// and the rule that decides at every turn end whether the round is over.

#include "Game.h"
#include "NumText.h"
#include "Random.h"
#include "RollTable.h"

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

// DieScorable for each set of scoring positions (bit p - 1 for position p).
constexpr auto kScorableFlags = [] {
    std::array<std::array<std::int16_t, 7>, 64> flags{};
    for (unsigned set = 0; set < 64; ++set) {
        for (unsigned p = 1; p <= 6; ++p) flags[set][p] = (set >> (p - 1)) & 1 ? kTrue : kFalse;
    }
    return flags;
}();
}  // namespace

Game::Game(Board& board, Settings& settings, Random& random)
    : board_(board), shows_(true), settings_(settings), random_(random) {}

Game::Game(Headless, Board& quiet, Settings& settings, Random& random)
    : board_(quiet), shows_(false), settings_(settings), random_(random) {}

void Game::AskBoardLater(int ms) {
    board_.After(ms, PendingStep());
}

void Game::AskBoardToShake(int tickMs) {
    board_.ShakeCup(tickMs, PendingStep());
}

void Game::PlayWaveNow(const char* name) {
    board_.PlayWave(name);
}

void Game::RunPendingOf(void* game, std::uint32_t generation) {
    static_cast<Game*>(game)->RunPending(generation);
}

void Game::RunPending(std::uint32_t generation) {
    if (generation != generation_ || pending_ == nullptr) return;
    const Procedure next = pending_;
    pending_ = nullptr;
    phase_ = Phase::Idle;
    next(*this);
}

void Game::AddListener(GameEvents* listener) {
    listeners_.push_back(listener);
    heard_ |= listener->Hears();
}

void Game::RemoveListener(GameEvents* listener) {
    std::erase(listeners_, listener);
    heard_ = 0;
    for (const GameEvents* l : listeners_) heard_ |= l->Hears();
}

void Game::Await(Phase what) {
    phase_ = what;
    Tell<&GameEvents::AwaitingPerson>(static_cast<int>(state_.CurrentPlayer));
}

void Game::SetShownText(Text element, const char* text) {
    board_.SetText(element, text);
}

void Game::ShowNumber(Text element, std::int64_t n) {
    board_.SetText(element, NumText(n));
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

void Game::AppendHistory(int seat) {
    if (!shows_) {
        // Only the number of entries counts in headless play.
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
    DropChain();
    ClearTurnDisplay();
    Tell<&GameEvents::PlayStopped>();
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

int Game::SeatOfTurn(int turnNo) const {
    const int count = settings_.PlayerCount;
    const int offset = state_.RoundStartOffset;
    if (turnNo < 0 || offset < 0) {
        const int seat = (offset + (turnNo % count)) % count;
        return seat == 0 ? count : seat;
    }
    // (offset + turnNo % count) % count in one remainder. A table has two to
    // four seats, and a remainder by a known count is a multiplication
    // rather than a division.
    const unsigned x = static_cast<unsigned>(offset) + static_cast<unsigned>(turnNo);
    unsigned seat = 0;
    switch (count) {
        case 2:
            seat = x % 2u;
            break;
        case 3:
            seat = x % 3u;
            break;
        case 4:
            seat = x % 4u;
            break;
        default:
            seat = x % static_cast<unsigned>(count);
            break;
    }
    return seat == 0 ? count : static_cast<int>(seat);
}

void Game::NextTurn() {
    // The opening pause belongs to the turn it opens.
    const int next = settings_.PlayerCount > 0 ? SeatOfTurn(state_.TurnNo + 1) : 0;
    Later<&Game::NextTurnAfterPause>(next, kTurnStartPause);
}

void Game::NextTurnAfterPause() {
    GameState& s = state_;
    s.FreshTurn = kTrue;
    SetEnabled(Button::cmdYAMETORI, false);
    EmptyDice(DieRow::picTORI);
    s.TakenCount = 0;
    s.TurnSubtotal = 0;

    s.TurnNo += 1;
    s.CurrentPlayer = static_cast<std::int16_t>(SeatOfTurn(s.TurnNo));
    if (shows_) ShowWhoseTurn();
    Tell<&GameEvents::TurnStarted>(static_cast<int>(s.CurrentPlayer));

    if (IsComputer()) {
        ShowText(Text::lblMESSAGE2, "サイコロを振ります。");
        SetEnabled(Button::cmdSAIFURU, false);
        Later<&Game::RollDice>(state_.CurrentPlayer, kComputerBeforeThrow);
    } else {
        ShowText(Text::lblMESSAGE2, "サイコロを振って下さい。");
        SetEnabled(Button::cmdSAIFURU, true);
        Await(Phase::AwaitThrow);
    }
}

void Game::ShowWhoseTurn() {
    board_.SetText(Text::lblMESSAGE1, settings_.PlayerName[state_.CurrentPlayer] + "の番です");
}

void Game::RollDice() {
    Tell<&GameEvents::ThrowStarted>(static_cast<int>(state_.CurrentPlayer));
    if (IsComputer()) {
        Later<&Game::RollDiceAfterPause>(state_.CurrentPlayer, kComputerRollPause);
    } else {
        RollDiceAfterPause();
    }
}

void Game::RollDiceAfterPause() {
    GameState& s = state_;
    if (s.FreshTurn == kTrue) {
        if (shows_) ShowNumber(Text::lblSYOUKEI, 0);
        s.FreshTurn = kFalse;
    }
    SetEnabled(Button::cmdYAMETORI, false);
    ShowText(Text::lblMESSAGE3, "");
    s.DiceToRoll = static_cast<std::int16_t>(6 - s.TakenCount);
    // The dice taken before an all-through leave the tray. Headless play is
    // never looked at while the cup shakes: its thrown dice change once,
    // when the throw lands.
    if (s.TakenCount == 0) EmptyDice(DieRow::picTORI);
    if (shows_) EmptyDice(DieRow::picSAI);

    // The board runs the twelve ticks and hands back after the last.
    phase_ = Phase::Shaking;
    pending_ = &Game::Run<&Game::ShakeDone>;
    const int tickMs = PauseOf(s.CurrentPlayer, kCupTickMs);
    if (shows_) {
        AskBoardToShake(tickMs);
    } else {
        // Nothing to show: the whole shake is one step, as long as its ticks.
        pendingMs_ = kCupTicks * tickMs;
    }
    PlayWave("KARAKARA.WAV");
}

void Game::ShakeDone() {
    ThrowDice();
}

void Game::ThrowDice() {
    const int level = settings_.CheatLevel[state_.CurrentPlayer];
    const int n = state_.DiceToRoll;
    if (level >= 1 && level <= 4) {
        random_.Reseed();
        ThrowLoaded(level);
        if (!shows_) NoteThrownSlots();
        JudgeThrown();
        return;
    }

    // Packed as the dice land, for the judging and the move that follow.
    // Each value is written die by die where it is kept, never copied whole
    // right after, which would wait for the single writes to land.
    FaceCounts counts = 0;
    std::uint64_t positions = 0;
    auto land = [&](int p, double fraction) {
        const int face = DrawFrom(fraction, 6);
        const std::int16_t value = StoredValueOf(face);
        state_.DieValue[static_cast<std::size_t>(p)] = value;
        thrown_.Land(static_cast<std::size_t>(p), value);
        counts += PackedThrow::CountOfFace(face);
        positions |= PackedThrow::PositionOfFace(face, p);
    };
    if (Xoshiro256* stream = random_.Stream()) {
        for (int p = 1; p <= n; ++p) land(p, FractionOf((*stream)()));
    } else {
        random_.Reseed();
        random_.Fill(fractions_.data(), n);
        for (int p = 1; p <= n; ++p) land(p, fractions_[static_cast<std::size_t>(p - 1)]);
    }
    const PackedThrow landed = thrown_.Landed(counts, positions, n);
    const RollEntry& entry = thrown_.Entry();
    if (shows_) {
        for (int p = 1; p <= n; ++p) {
            board_.ShowDie(DieRow::picSAI, p - 1,
                           FaceOf(state_.DieValue[static_cast<std::size_t>(p)]));
        }
    } else {
        NoteThrownSlots();
    }
    Judge(landed, entry);
}

void Game::JudgeRoll() {
    if (!shows_) NoteThrownSlots();
    JudgeThrown();
}

void Game::JudgeThrown() {
    const PackedThrow thrown = Thrown();
    Judge(thrown, ThrownEntry());
}

void Game::Judge(PackedThrow thrown, const RollEntry& entry) {
    GameState& s = state_;
    ShowText(Text::lblMESSAGE2, "");

    const bool onePokaPossible = s.TurnSubtotal == 0 && s.Opened(s.CurrentPlayer);
    const Judgement j = JudgementOf(entry, thrown, s.DiceToRoll, onePokaPossible);
    outcome_ = j.outcome;
    s.RollValue = j.value;
    s.RollTaken = 0;
    s.AllThrough = j.allThrough ? kTrue : kFalse;
    s.DieScorable = kScorableFlags[j.scorable & 0x3F];

    if (shows_) ShowOutcome(j.outcome, j.value);
    PlayWave(InfoOf(j.outcome).sound);
    Tell<&GameEvents::ThrowJudged>(static_cast<int>(s.CurrentPlayer), j.outcome);
    if (j.outcome == RollOutcome::SixOfAKind) {
        Later<&Game::JudgeRollSecondFanfare>(state_.CurrentPlayer, kSixOfAKindFanfareGap);
        return;
    }
    HandOver(j.outcome, j.allThrough);
}

void Game::ShowOutcome(RollOutcome outcome, std::int16_t value) {
    board_.SetText(Text::lblMESSAGE3, OutcomeText(outcome, value));
}

void Game::JudgeRollSecondFanfare() {
    PlayWave(InfoOf(RollOutcome::SixOfAKind).sound);
    HandOver(outcome_, state_.AllThrough == kTrue);
}

void Game::HandOver(RollOutcome outcome, bool allThrough) {
    if (allThrough) {
        HandOverAllThrough();
    } else if (outcome == RollOutcome::Poka || outcome == RollOutcome::OnePoka) {
        HandOverBust();
    } else {
        HandOverMove();
    }
}

void Game::HandOverAllThrough() {
    GameState& s = state_;
    const int seat = s.CurrentPlayer;
    s.TurnSubtotal += s.RollValue;
    if (s.TurnSubtotal > kCheatLimit && settings_.CheatLevel[seat] != 0) {
        Inform("てめー、いかさましてるな！\n\n死んでもらいます！", Icon::Exclamation, "警告！");
        const std::int32_t lost = -s.RoundScore[seat];
        s.RoundScore[seat] = 0;
        AppendHistory(seat);
        Tell<&GameEvents::TurnEnded>(seat, TurnEnd::CheatPenalty, lost);
        EndTurn();
        return;
    }
    ShowSubtotal();
    if (IsComputer()) {
        Later<&Game::AllThroughReroll>(state_.CurrentPlayer, kComputerResultPause);
    } else {
        AllThroughReroll();
    }
}

void Game::HandOverBust() {
    GameState& s = state_;
    const int seat = s.CurrentPlayer;
    if (outcome_ == RollOutcome::Poka) {
        Tell<&GameEvents::TurnEnded>(seat, TurnEnd::Poka, std::int32_t{0});
        if (s.RoundLeader != 0 && s.TurnNo % settings_.PlayerCount == 0) {
            SettleRound();
        } else if (IsComputer()) {
            Later<&Game::NextTurn>(state_.CurrentPlayer, kComputerResultPause);
        } else {
            NextTurn();
        }
        return;
    }
    s.RoundScore[seat] -= kOnePokaCost;
    AppendHistory(seat);
    Tell<&GameEvents::TurnEnded>(seat, TurnEnd::OnePoka, std::int32_t{-kOnePokaCost});
    if (s.RoundLeader != 0) {
        EndTurn();
    } else if (IsComputer()) {
        Later<&Game::NextTurn>(state_.CurrentPlayer, kComputerResultPause);
    } else {
        NextTurn();
    }
}

void Game::HandOverMove() {
    const int seat = state_.CurrentPlayer;
    const int kind = settings_.PlayKind[seat];
    if (kind != Manual && policies_[static_cast<std::size_t>(seat)] != nullptr) {
        PolicyTake();
    } else if (kind == Manual) {
        SetEnabled(Button::cmdYAMETORI, true);
        SetEnabled(Button::cmdSAIFURU, false);
        Await(Phase::AwaitTake);
    } else if (kind == AutoSteady) {
        AutoTakeAll();
    } else {
        AutoTakeMinimum();
    }
}

void Game::AllThroughReroll() {
    GameState& s = state_;
    s.TakenCount = 0;
    s.DiceToRoll = 6;
    if (IsComputer()) {
        ShowText(Text::lblMESSAGE2, "ｵｰﾙ通しなのでｻｲｺﾛを振ります。");
        SetEnabled(Button::cmdSAIFURU, false);
        Later<&Game::RollDice>(state_.CurrentPlayer, kComputerRearmPause);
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
    if (!s.Opened(seat) && amount < kOpeningMinimum) {
        Inform("500点以上ないとスタートできません。", Icon::Information, "注意");
        return false;
    }

    s.TurnSubtotal += s.RollValue - s.RollTaken;
    ShowSubtotal();
    s.RoundScore[seat] += s.TurnSubtotal;
    EmptyDice(DieRow::picSAI);
    EmptyDice(DieRow::picTORI);
    AppendHistory(seat);

    if (s.RoundScore[seat] >= kGoingOut) {
        if (s.RoundLeader == 0 || s.RoundScore[s.RoundLeader] < s.RoundScore[seat]) {
            s.RoundLeader = static_cast<std::int16_t>(seat);
        }
        PlayWave("BEL2.WAV");
        TellGoneOut(seat);
    }
    Tell<&GameEvents::TurnEnded>(seat, TurnEnd::Banked, s.TurnSubtotal);
    EndTurn();
    return true;
}

void Game::TellGoneOut(int seat) {
    if (shows_) {
        board_.Inform(settings_.PlayerName[seat] + "が上がりです。", Icon::Exclamation,
                      "Congratulation!");
    } else {
        board_.Inform({}, Icon::Exclamation, {});
    }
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
