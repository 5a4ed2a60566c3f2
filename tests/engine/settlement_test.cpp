// Games and rounds: the order of play, settling a round in whole thousands,
// the lines of the score history and the prompt to play on.

#include <numeric>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace koroda::testing {
namespace {

// Settles rounds whose scores and leader are written straight into the game state, then compares
// the points, totals, texts and messages with values worked out by hand. The order matters:
// StartGame resets the state, so scores, totals and round number are set after it, and the step it
// leaves pending is cancelled before the round is settled. SettleRound asks whether to play on and
// acts on the answer before it returns, so an answer has to be in place beforehand. The last test
// leaves settling aside and walks the turns of successive rounds.
class SettlementTest : public EngineTest {
  protected:
    // A round ready to be settled: the seats' scores, kNever for a seat
    // that never banked, and who went out.
    static constexpr std::int32_t kNever = -99999;

    // Scores go to seats 1, 2 and so on in list order. The player count is not touched here, so
    // the settings must already match the number of scores.
    void Round(int leader, std::initializer_list<std::int32_t> scores) {
        game.StartGame();
        board.CancelPending();
        int seat = 1;
        for (std::int32_t score : scores) {
            if (score == kNever) {
                // A score of 0 alone does not say that a seat never banked; the empty history
                // does. Both are needed, since a seat that banked 0 pays once and an unopened one
                // twice.
                S().RoundScore[seat] = 0;
                S().History[seat].clear();
            } else {
                Open(seat, score);
            }
            ++seat;
        }
        S().RoundLeader = static_cast<std::int16_t>(leader);
        // Dropping what the setup logged leaves just the lines of the settling for tests that
        // compare the log.
        board.ClearLog();
    }

    // Slot 0 belongs to no seat and is skipped; the other four are summed, whether or not a seat
    // is in play.
    std::int64_t PointsSum() const {
        const auto& p = game.State().RoundPoints;
        return std::accumulate(p.begin() + 1, p.end(), std::int64_t{0});
    }
};

// The leader's 10250 counts as 10000 and 4300 as 4000, so seat 1 pays 6000. Seat 3 never banked
// and pays 10000 twice over; seat 2 takes the sum, 26000.
TEST_F(SettlementTest, WorkedExample) {
    Seats({Manual, Manual, Manual});
    Round(2, {4300, 10250, kNever});

    game.SettleRound();

    const GameState& s = game.State();
    EXPECT_EQ(s.RoundPoints, (std::array<std::int32_t, 5>{0, -6000, 26000, -20000, 0}));
    EXPECT_EQ(s.GameTotal, (std::array<std::int64_t, 5>{0, -6000, 26000, -20000, 0}));
    // The round's scores are back at zero once SettleRound returns, while the points it worked out
    // can still be read.
    EXPECT_EQ(s.RoundScore, (std::array<std::int32_t, 5>{}));
    EXPECT_EQ(board.seatText(SeatText::Total, 1), "-6000");
    EXPECT_EQ(board.seatText(SeatText::Total, 2), " 26000");
    EXPECT_EQ(board.seatText(SeatText::Total, 3), "-20000");
    // clang-format off
    //                         1  2-3 4-5  6-15          16  17-26        27  28-37        38
    const std::string line = "第" " 1" "回戦" "     -6000" " " "     26000" " " "    -20000" " ";
    // clang-format on
    EXPECT_EQ(board.list(List::List1, 0), (std::vector<std::string>{line}));
    // Five characters of round label, then three cells of ten, each followed by a blank: 5 + 3 *
    // 11 = 38. The count is of characters, not bytes, as the label is not ASCII.
    EXPECT_EQ(CharCount(line), 38u);
    EXPECT_EQ(board.text(Text::lblSOTEN), "     -6000      26000     -20000 ");
    ASSERT_EQ(board.messages().size(), 1u);
    EXPECT_EQ(board.messages()[0].text, "\n二郎が勝ちました。\n\n勝ち点：  26000点\n続けますか？");
    EXPECT_EQ(board.messages()[0].title, "第 1回戦\u3000終了");
    EXPECT_EQ(board.messages()[0].kind, "question");
}

// Seats are charged in whole thousands below the leader's, rounded toward
// minus infinity; a seat that never banked pays double.
TEST_F(SettlementTest, Points) {
    struct Row {
        const char* what;
        int leader;
        std::vector<std::int32_t> scores;
        std::vector<std::int32_t> points;
    };
    const Row rows[] = {
        {"never banked pays double", 1, {10000, kNever}, {20000, -20000}},
        {"banked 0 pays once", 1, {10000, 0}, {10000, -10000}},
        {"negative scores floor down", 2, {-500, 10000}, {-11000, 11000}},
        {"a whole negative thousand stays", 2, {-1000, 10999}, {-11000, 11000}},
        {"9990 counts as 9000", 1, {10000, 9990}, {1000, -1000}},
        {"same thousands as the leader", 1, {10400, 10100, kNever}, {20000, 0, -20000}},
        {"below 0 after a OnePoka", 3, {kNever, -1000, 12345}, {-24000, -13000, 37000}},
        {"four seats", 4, {8999, 0, kNever, 15500}, {-7000, -15000, -30000, 52000}},
    };
    // Two rows traced: with -500 against 10000, the loser floors to -1000 and pays 11000. With
    // four seats, 15500 counts as 15000, so 8999 pays 7000, a banked 0 pays 15000 and the unopened
    // seat 30000, which gives the leader 52000.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        settings.PlayerCount = static_cast<std::int16_t>(row.scores.size());
        game.StartGame();
        board.CancelPending();
        for (std::size_t i = 0; i < row.scores.size(); ++i) {
            const int seat = static_cast<int>(i) + 1;
            if (row.scores[i] == kNever) {
                S().History[seat].clear();
                S().RoundScore[seat] = 0;
            } else {
                Open(seat, row.scores[i]);
            }
        }
        S().RoundLeader = static_cast<std::int16_t>(row.leader);
        game.SettleRound();
        for (std::size_t i = 0; i < row.points.size(); ++i) {
            EXPECT_EQ(game.State().RoundPoints[i + 1], row.points[i]) << "seat " << i + 1;
        }
        // What the leader takes is what the others pay. The sum also covers seats outside the row,
        // so points left over from a row with more seats would show up here.
        EXPECT_EQ(PointsSum(), 0);
    }
}

// The round line and the totals line, character for character.
TEST_F(SettlementTest, RoundAndTotalsLines) {
    // Round 100 shows the two limits of the number: the line has room for two digits and prints
    // 00, while the title prints it whole.
    struct Row {
        int seats;
        std::int32_t roundNo;
        std::vector<std::int64_t> totalsBefore;
        std::string line;
        std::string totals;
        std::string title;
    };
    // clang-format off
    const Row rows[] = {
        {2, 1, {0, 0},
         "第" " 1" "回戦" "     10000" " " "    -10000" " " "" " " "",
         "     10000" " " "    -10000" " " "" " " "", "第 1回戦\u3000終了"},
        {3, 10, {1000, 2000, -3000},
         "第" "10" "回戦" "     20000" " " "    -10000" " " "    -10000" " " "",
         "     21000" " " "     -8000" " " "    -13000" " " "", "第 10回戦\u3000終了"},
        {4, 100, {0, 0, 0, 0},
         "第" "00" "回戦" "     30000" " " "    -10000" " " "    -10000" " " "    -10000",
         "     30000" " " "    -10000" " " "    -10000" " " "    -10000", "第 100回戦\u3000終了"},
        // A total too long for its cell keeps every digit and its sign: a
        // positive one only loses its blank, a negative one widens the cell.
        {2, 1, {999990000, -1000000000},
         "第" " 1" "回戦" "     10000" " " "    -10000" " " "" " " "",
         "1000000000" " " "-1000010000" " " "" " " "", "第 1回戦\u3000終了"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seats);
        settings.PlayerCount = static_cast<std::int16_t>(row.seats);
        game.StartGame();
        board.CancelPending();
        S().RoundNo = row.roundNo;
        Open(1, 10000);
        for (int seat = 2; seat <= row.seats; ++seat) Open(seat, 0);
        // The totals must be set after StartGame, which puts them to 0. The row's list starts at
        // index 0 and the seats at 1, hence the shift.
        for (int seat = 1; seat <= row.seats; ++seat)
            S().GameTotal[seat] = row.totalsBefore[seat - 1];
        S().RoundLeader = 1;

        game.SettleRound();

        EXPECT_EQ(board.list(List::List1, 0), (std::vector<std::string>{row.line}));
        // Absent seats have empty cells but keep their separators: two seats give 5 + 2 * 10 + 3 =
        // 28 characters, and each further seat adds its cell of ten.
        EXPECT_EQ(CharCount(row.line), row.seats == 2 ? 28u : row.seats == 3 ? 38u : 48u);
        EXPECT_EQ(board.text(Text::lblSOTEN), row.totals);
        // The board is shared by all rows, so the latest message is the one this row's settling
        // asked.
        EXPECT_EQ(board.messages().back().title, row.title);
    }
}

// A column head is exactly 11 characters for a seat in play: the twelve-character name loses its
// last one, and shorter or empty names are filled with blanks. An absent seat's head is the empty
// string instead.
TEST_F(SettlementTest, StartGameShowsTheSeatsAndTheirHeads) {
    settings.PlayerName = {"", "あいうえおかきくけこさし", "", "ABCDEFGHIJK", "太郎"};
    struct Row {
        int seats;
        std::vector<std::string> heads;
        std::vector<bool> shown;
    };
    const std::string longHead = "あいうえおかきくけこさ";
    const std::string emptyHead(11, ' ');
    const Row rows[] = {
        {4,
         {longHead, emptyHead, "ABCDEFGHIJK", "太郎" + std::string(9, ' ')},
         {true, true, true, true}},
        {3, {longHead, emptyHead, "ABCDEFGHIJK", ""}, {true, true, true, false}},
        {2, {longHead, emptyHead, "", ""}, {true, true, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seats);
        settings.PlayerCount = static_cast<std::int16_t>(row.seats);
        // A finished round first, so that the reset shows.
        Open(1, 10000);
        S().RoundLeader = 1;
        game.SettleRound();

        game.StartGame();

        for (int seat = 1; seat <= 4; ++seat) {
            const auto i = static_cast<std::size_t>(seat - 1);
            EXPECT_EQ(board.seatText(SeatText::ColumnHead, seat), row.heads[i]) << seat;
            EXPECT_EQ(board.seatVisible(seat), row.shown[i]) << seat;
            // The name label keeps the full name and is filled for all four seats, even those that
            // are hidden.
            EXPECT_EQ(board.seatText(SeatText::Name, seat), settings.PlayerName[seat]) << seat;
            EXPECT_EQ(board.seatText(SeatText::Total, seat), "0") << seat;
            EXPECT_EQ(game.State().GameTotal[seat], 0);
        }
        EXPECT_EQ(CharCount(board.seatText(SeatText::ColumnHead, 1)), 11u);
        EXPECT_TRUE(board.list(List::List1, 0).empty());
        EXPECT_EQ(board.text(Text::lblSOTEN), "");
        EXPECT_EQ(board.text(Text::lblSYOUKEI), "");
        EXPECT_EQ(game.State().RoundNo, 1);
        EXPECT_EQ(board.text(Text::lblKAISEN), "第 1回戦");
        // Drops the start of play that StartGame queued, so that it cannot run into the next row.
        board.CancelPending();
    }
}

// Both scores count as 10000, so nobody pays and the leader takes nothing. A settled total of 0
// keeps the blank in the sign's place, unlike the bare 0 that StartGame shows.
TEST_F(SettlementTest, ATotalOfZeroReadsWithItsBlank) {
    Round(1, {10400, 10100});
    game.SettleRound();
    EXPECT_EQ(game.State().RoundPoints[2], 0);
    EXPECT_EQ(board.seatText(SeatText::Total, 2), " 0");
    EXPECT_EQ(board.seatText(SeatText::Total, 1), " 0");
}

TEST_F(SettlementTest, NoShowsTheHistoryThenIdles) {
    Round(1, {10000, 500});
    board.answers = {false};
    game.SettleRound();
    // The order is part of the check: the question comes first, then the score history opens, and
    // after that both buttons go off and the messages are cleared.
    EXPECT_EQ(
        board.Log({"AskYesNo", "SOTEN", "cmd", "lblMESSAGE"}),
        (std::vector<std::string>{"AskYesNo[第 1回戦\u3000終了] \n一郎が勝ちました。\n\n勝ち点：  "
                                  "10000点\n続けますか？ -> No",
                                  "SOTEN shown", "cmdSAIFURU=off", "cmdYAMETORI=off",
                                  "lblMESSAGE1=", "lblMESSAGE2=", "lblMESSAGE3="}));
    EXPECT_EQ(board.scoreHistoryShown(), 1);
    // Nothing is queued and no person is waited for, so the game stands still until something
    // starts it again.
    EXPECT_FALSE(board.HasPending());
    EXPECT_FALSE(game.AwaitingPerson());
    // The finished game stays readable until the next one starts.
    EXPECT_EQ(game.State().RoundNo, 1);
    EXPECT_EQ(game.State().GameTotal[1], 10000);
}

TEST_F(SettlementTest, YesStartsTheNextRound) {
    Round(1, {10000, 500});
    board.answers = {true};
    game.SettleRound();
    EXPECT_EQ(board.scoreHistoryShown(), 0);
    EXPECT_EQ(game.State().RoundNo, 2);
    EXPECT_EQ(board.text(Text::lblKAISEN), "第 2回戦");
    EXPECT_EQ(game.State().RoundLeader, 0);
    for (int seat = 1; seat <= 2; ++seat) {
        EXPECT_FALSE(game.State().Opened(seat)) << seat;
        EXPECT_TRUE(board.list(List::lstTOKTEN, seat).empty()) << seat;
        EXPECT_EQ(game.State().RoundScore[seat], 0) << seat;
    }
    // The first turn of the new round is only queued when SettleRound returns; the message naming
    // seat 2, which begins round 2, appears once the queue has run.
    EXPECT_EQ(board.PendingDelay(), 419);
    board.RunUntilIdle();
    EXPECT_EQ(board.text(Text::lblMESSAGE1), "二郎の番です");
}

// The first seat moves on by one each round.
TEST_F(SettlementTest, OrderOfPlay) {
    struct Row {
        int seats;
        std::vector<std::vector<int>> orders;  // rounds 1, 2, ...
    };
    const Row rows[] = {
        {2, {{1, 2}, {2, 1}, {1, 2}}},
        {3, {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {1, 2, 3}}},
        {4, {{1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3}, {1, 2, 3, 4}}},
    };
    settings.PlayKind.fill(Manual);
    for (const Row& row : rows) {
        settings.PlayerCount = static_cast<std::int16_t>(row.seats);
        for (std::size_t r = 0; r < row.orders.size(); ++r) {
            SCOPED_TRACE(std::to_string(row.seats) + " seats, round " + std::to_string(r + 1));
            // Set to one less than the round about to start, so r = 0 plays round 1.
            S().RoundNo = static_cast<std::int32_t>(r);
            game.StartRound();
            const std::vector<int>& order = row.orders[r];
            std::string names;
            for (int seat : order)
                names += (names.empty() ? "" : "\uFF0C") + std::string(kNames[seat]);
            EXPECT_EQ(board.text(Text::lblJUNBAN), names);
            EXPECT_EQ(game.State().RoundStartOffset, order[0] - 1);
            // Two whole cycles of turns.
            for (int turn = 0; turn < 2 * row.seats; ++turn) {
                // StartRound has already queued the first turn, so NextTurn is called only from
                // the second one on; calling it at once would skip a seat.
                if (turn > 0) game.NextTurn();
                board.RunNext();
                EXPECT_EQ(game.State().CurrentPlayer, order[turn % row.seats])
                    << "turn " << turn + 1;
            }
            // After two whole cycles the turn is with the last seat in the order, whose name the
            // message must show.
            EXPECT_EQ(board.text(Text::lblMESSAGE1),
                      std::string(kNames[order.back()]) + "の番です");
        }
    }
}

}  // namespace
}  // namespace koroda::testing
