// Games and rounds: starting a game, starting a round with its order of play,
// and settling a round in whole thousands into the game totals.

#include "Game.h"
#include "NumText.h"
#include "Settlement.h"

namespace koroda {

namespace {
// Both the per-round rows and the totals row are built from cells of this width, so the figures of
// a seat line up between them.
constexpr std::size_t kPointsCell = 10;
// One more than a points cell: the extra column matches the blank that JoinCells puts between
// neighbours.
constexpr std::size_t kColumnHead = 11;

std::string PointsCell(std::int64_t value) {
    return NumberCell(value, kPointsCell);
}

// Four cells with one blank between neighbours.
std::string JoinCells(const std::array<std::string, 5>& cells) {
    // Element 0 is skipped because seats start at 1. Seats not in play have empty cells, so a row
    // for two seats ends in two blanks.
    return cells[1] + " " + cells[2] + " " + cells[3] + " " + cells[4];
}
}  // namespace

void Game::StartGame() {
    // Whatever was going on is abandoned.
    DropChain();
    // A record never brought into range (PlayerCount 0 before the settings
    // are loaded) starts nothing: every turn and settlement counts seats.
    if (!kPlayerCountRange.Contains(settings_.PlayerCount)) {
        ClearTurnDisplay();
        return;
    }

    GameState& s = state_;
    // StartRound adds 1 before it uses the number, so the first round is 1 and its start offset is
    // 0.
    s.RoundNo = 0;
    // StartRound leaves the totals alone, since they run on from round to round, so a new game has
    // to clear them here.
    s.GameTotal.fill(0);
    const int count = settings_.PlayerCount;
    if (shows_) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            board_.SetSeatText(SeatText::Name, seat, settings_.PlayerName[seat]);
        }
        board_.SetText(Text::lblSYOUKEI, "");
        board_.SetText(Text::lblMESSAGE1, "");
        board_.SetText(Text::lblMESSAGE2, "");
        board_.SetText(Text::lblMESSAGE3, "");
        for (int seat = 1; seat <= kSeats; ++seat) board_.SetSeatText(SeatText::Total, seat, "0");

        board_.ClearList(List::List1, 0);
        // All four heads are blanked, then only the seats in play are filled below; otherwise a
        // smaller table would keep names from a larger one.
        for (int seat = 1; seat <= kSeats; ++seat)
            board_.SetSeatText(SeatText::ColumnHead, seat, "");
        board_.SetText(Text::lblSOTEN, "");
    }

    // Seats 1 and 2 need no such call for the count: the range check above guarantees at least two
    // players.
    board_.ShowSeat(3, count >= 3);
    board_.ShowSeat(4, count >= 4);
    if (shows_) {
        for (int seat = 1; seat <= count; ++seat) {
            board_.SetSeatText(SeatText::ColumnHead, seat,
                               LeftCell(settings_.PlayerName[seat], kColumnHead));
        }
    }
    // Told before StartRound, so that listeners hear of the game before its first round.
    Tell<&GameEvents::GameStarted>();
    StartRound();
}

// Reached from StartGame for the first round and from SettleRound for each later one. It resets
// what belongs to a single round, then hands control to NextTurn.
void Game::StartRound() {
    GameState& s = state_;
    const int count = settings_.PlayerCount;
    if (!kPlayerCountRange.Contains(count)) return;
    s.RoundNo += 1;
    if (shows_) board_.SetText(Text::lblKAISEN, "第" + NumText(s.RoundNo) + "回戦");
    s.RoundLeader = 0;
    s.RoundScore.fill(0);
    EmptyDice(DieRow::picSAI);
    EmptyDice(DieRow::picTORI);
    // Every seat opens afresh in each round.
    for (int seat = 1; seat <= count; ++seat) {
        s.History[seat].clear();
        if (shows_) board_.ClearList(List::lstTOKTEN, seat);
    }

    // The first seat moves on by one each round.
    s.RoundStartOffset = static_cast<std::int16_t>((s.RoundNo - 1) % count);
    if (shows_) {
        std::string order;
        // Walks the cycle from the offset and wraps round. In round 2 with three players the
        // offset is 1, which gives seats 2, 3, 1.
        for (int k = 0; k < count; ++k) {
            if (k > 0) order += "，";
            order += settings_.PlayerName[(s.RoundStartOffset + k) % count + 1];
        }
        board_.SetText(Text::lblJUNBAN, order);
    }

    SetEnabled(Button::cmdYAMETORI, false);
    s.DiceToRoll = 6;
    s.TurnNo = 0;
    Tell<&GameEvents::RoundStarted>();
    NextTurn();
}

// Turns the round scores into points, adds them to the game totals, and lets the answer to the
// prompt decide between another round and the end of play. RoundLeader must already name a seat in
// play.
void Game::SettleRound() {
    GameState& s = state_;
    const int count = settings_.PlayerCount;
    const int leader = s.RoundLeader;
    s.RoundPoints.fill(0);

    RoundEnd end;
    end.count = count;
    end.leader = leader;
    for (int seat = 1; seat <= count; ++seat) {
        end.score[seat] = s.RoundScore[seat];
        end.opened[seat] = s.Opened(seat);
    }
    const std::array<std::int64_t, kSeats + 1> points = SettlementPoints(end);
    for (int seat = 1; seat <= count; ++seat) {
        s.RoundPoints[seat] = static_cast<std::int32_t>(points[seat]);
    }

    for (int seat = 1; seat <= count; ++seat) s.GameTotal[seat] += s.RoundPoints[seat];
    if (shows_) {
        std::array<std::string, 5> roundCells{};
        std::array<std::string, 5> totalCells{};
        for (int seat = 1; seat <= count; ++seat) {
            roundCells[seat] = PointsCell(s.RoundPoints[seat]);
            board_.SetSeatText(SeatText::Total, seat, NumText(s.GameTotal[seat]));
            totalCells[seat] = PointsCell(s.GameTotal[seat]);
        }
        board_.AppendToList(
            List::List1, 0,
            "第" + RightCell(NumText(s.RoundNo), 2) + "回戦" + JoinCells(roundCells));
        board_.SetText(Text::lblSOTEN, JoinCells(totalCells));
    }
    // The scores must still stand here: the statistics recorder reads RoundScore for the best
    // round, and clearing it first would give every seat 0.
    Tell<&GameEvents::RoundSettled>();
    s.RoundScore.fill(0);

    std::string prompt;
    std::string title;
    if (shows_) {
        prompt = "\n" + settings_.PlayerName[leader] + "が勝ちました。\n\n勝ち点： " +
                 NumText(s.RoundPoints[leader]) + "点\n続けますか？";
        title = "第" + NumText(s.RoundNo) + "回戦　終了";
    }
    // Asked even when nothing is shown, then with empty texts, because the answer still steers the
    // game.
    if (board_.AskYesNo(prompt, title)) {
        StartRound();
    } else {
        board_.ShowScoreHistory();
        ClearTurnDisplay();
        Tell<&GameEvents::PlayStopped>();
    }
}

}  // namespace koroda
