// How turns end: going out at 10000, the rule that closes a round once every
// seat has had as many turns, the cheat penalty, and the cost of a OnePoka.

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeadlessTable.h"

namespace koroda::testing {
namespace {

class TurnEndTest : public EngineTest {
  protected:
    // Loaded dice at level 1 draw from 1 to 8; 1 to 6 are the faces themselves.
    void LoadedThrow(std::initializer_list<int> faces) {
        random.Draws(8, faces);
        game.ClickThrow();
        board.RunUntilIdle();
    }

    std::size_t Count(const std::string& event) const {
        const auto log = board.Log();
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), event));
    }
};

enum class LastTurn { Banks, Pokas, OnePokas, Penalised };

// Seat 2 of 4 goes out in round 1: seats 3 and 4 still play, and the round is
// settled at the end of seat 4's turn, however that turn ends.
TEST_F(TurnEndTest, SeatInTheMiddleGoesOut) {
    for (LastTurn last :
         {LastTurn::Banks, LastTurn::Pokas, LastTurn::OnePokas, LastTurn::Penalised}) {
        SCOPED_TRACE(static_cast<int>(last));
        Seats({Manual, Manual, Manual, Manual});
        settings.CheatLevel[4] = last == LastTurn::Penalised ? 1 : 0;
        board.ClearLog();
        game.StartGame();
        Open(2, 9500);
        if (last == LastTurn::OnePokas || last == LastTurn::Penalised) Open(4, 2000);
        board.RunUntilIdle();

        PersonThrows({2, 2, 3, 3, 4, 6});  // seat 1 busts
        PersonThrows({5, 5, 5, 2, 3, 4});
        game.ClickStop();
        board.RunUntilIdle();
        ASSERT_EQ(game.State().RoundLeader, 2);
        EXPECT_EQ(board.messages().back().text, "二郎が上がりです。");
        EXPECT_EQ(board.messages().back().title, "Congratulation!");
        EXPECT_EQ(board.messages().back().kind, "exclamation");

        EXPECT_EQ(board.text(Text::lblMESSAGE1), "三郎の番です");
        PersonThrows({2, 2, 3, 3, 4, 6});
        EXPECT_EQ(board.text(Text::lblMESSAGE1), "四郎の番です");
        EXPECT_EQ(Count("sound BEL2.WAV"), 1u);
        EXPECT_EQ(board.Log({"AskYesNo"}).size(), 0u);

        switch (last) {
            case LastTurn::Banks:
                PersonThrows({5, 5, 5, 2, 3, 4});
                game.ClickStop();
                break;
            case LastTurn::Pokas:
                PersonThrows({2, 2, 3, 3, 4, 6});
                break;
            case LastTurn::OnePokas:
                PersonThrows({2, 2, 3, 3, 4, 6});
                EXPECT_EQ(game.State().History[4].back(), "  1000");
                break;
            case LastTurn::Penalised:
                LoadedThrow({1, 1, 1, 1, 1, 1});
                LoadedThrow({1, 2, 3, 4, 5, 6});
                LoadedThrow({2, 2, 2, 3, 3, 3});
                EXPECT_EQ(game.State().History[4].back(), "     0");
                break;
        }
        EXPECT_EQ(board.Log({"AskYesNo"}),
                  (std::vector<std::string>{
                      "AskYesNo[第 1回戦\u3000終了] \n二郎が勝ちました。\n\n勝ち点： " +
                      NumText(game.State().RoundPoints[2]) + "点\n続けますか？ -> No"}));
        EXPECT_EQ(game.State().TurnNo, 4);
        EXPECT_FALSE(board.HasPending());
        EXPECT_TRUE(random.fractions.empty());
    }
}

// Two seats out in the same cycle: the higher score leads, and on equal
// scores the first one stays; each hears the bell and is congratulated.
TEST_F(TurnEndTest, TwoSeatsOutInOneCycle) {
    struct Row {
        std::int32_t second;
        int leader;
    };
    for (const Row& row : {Row{9700, 2}, Row{9500, 1}}) {
        SCOPED_TRACE(row.second);
        Seats({Manual, Manual, Manual});
        board.ClearLog();
        game.StartGame();
        Open(1, 9500);
        Open(2, row.second);
        int leaderAtSettlement = -1;
        board.onAsk = [&](const std::string&, const std::string&) {
            leaderAtSettlement = game.State().RoundLeader;
            return false;
        };
        board.RunUntilIdle();

        PersonThrows({5, 5, 5, 2, 3, 4});
        game.ClickStop();
        board.RunUntilIdle();
        PersonThrows({5, 5, 5, 2, 3, 4});
        game.ClickStop();
        board.RunUntilIdle();
        EXPECT_EQ(game.State().RoundLeader, row.leader);
        PersonThrows({2, 2, 3, 3, 4, 6});

        EXPECT_EQ(leaderAtSettlement, row.leader);
        EXPECT_EQ(Count("sound BEL2.WAV"), 2u);
        EXPECT_EQ(
            board.Log({"Inform"}),
            (std::vector<std::string>{"Inform[Congratulation!,exclamation] 一郎が上がりです。",
                                      "Inform[Congratulation!,exclamation] 二郎が上がりです。"}));
        // A seat that went out with the same thousands as the leader pays nothing.
        EXPECT_EQ(game.State().RoundPoints[row.leader == 1 ? 2 : 1], 0);
    }
}

TEST_F(TurnEndTest, GoingOutTakesExactly10000) {
    for (std::int32_t before : {9499, 9500}) {
        SCOPED_TRACE(before);
        board.ClearLog();
        game.StartGame();
        Open(1, before);
        board.RunUntilIdle();
        PersonThrows({5, 5, 5, 2, 3, 4});
        game.ClickStop();
        const bool out = before + 500 >= 10000;
        EXPECT_EQ(game.State().RoundScore[1], before + 500);
        EXPECT_EQ(game.State().RoundLeader, out ? 1 : 0);
        EXPECT_EQ(Count("sound BEL2.WAV"), out ? 1u : 0u);
        EXPECT_EQ(board.Log({"Inform"}).size(), out ? 1u : 0u);
        // Seat 1 opens the cycle, so the round goes on either way.
        EXPECT_EQ(board.PendingDelay(), 419);
        EXPECT_EQ(board.Log({"AskYesNo"}).size(), 0u);
    }
}

// The last seat of the cycle going out ends the round at once.
TEST_F(TurnEndTest, LastSeatOfTheCycleGoingOutSettlesAtOnce) {
    Start();
    Open(2, 9800);
    PersonThrows({2, 2, 3, 3, 4, 6});
    PersonThrows({5, 5, 5, 2, 3, 4});
    board.ClearLog();
    game.ClickStop();
    EXPECT_EQ(board.Log({"sound", "Inform", "AskYesNo", "pause"}),
              (std::vector<std::string>{
                  "sound BEL2.WAV", "Inform[Congratulation!,exclamation] 二郎が上がりです。",
                  "AskYesNo[第 1回戦\u3000終了] \n二郎が勝ちました。\n\n勝ち点：  "
                  "20000点\n続けますか？ -> No"}));
}

// Loaded dice gathering more than 13000 in a turn through all-through throws
// are caught; fair dice are not.
TEST_F(TurnEndTest, CheatPenalty) {
    struct Row {
        int level;
        std::vector<std::vector<int>> throws;
        bool penalised;
    };
    const std::vector<std::vector<int>> to13000{{1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}};
    const std::vector<std::vector<int>> to13050{
        {1, 1, 1, 1, 1, 1}, {2, 2, 2, 3, 3, 3}, {2, 2, 2, 2, 1, 5}, {2, 2, 3, 3, 4, 4}};
    for (const Row& row : {Row{1, to13000, false}, Row{1, to13050, true}, Row{0, to13050, false},
                           Row{4, to13050, true}}) {
        SCOPED_TRACE(std::to_string(row.level) + " " + std::to_string(row.throws.size()));
        settings.CheatLevel[1] = static_cast<std::int16_t>(row.level);
        board.ClearLog();
        game.StartGame();
        Open(1, 4000);
        board.RunUntilIdle();
        for (const auto& faces : row.throws) {
            // Level 4 first draws for a special throw: 6 of 15 gives none.
            if (row.level == 4) random.Draws(15, {6});
            random.Draws(row.level == 0   ? 6
                         : row.level == 1 ? 8
                                          : 16,
                         {faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]});
            game.ClickThrow();
            board.RunUntilIdle(12);
            // Six alike plays its second fanfare before the hand-over.
            if (board.HasPending() && board.PendingDelay() == 1500) board.RunNext();
        }
        const GameState& s = game.State();
        ASSERT_TRUE(random.fractions.empty());
        if (!row.penalised) {
            EXPECT_TRUE(board.Log({"Inform"}).empty());
            EXPECT_EQ(s.RoundScore[1], 4000);
            EXPECT_EQ(board.text(Text::lblMESSAGE2), "ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。");
            EXPECT_TRUE(game.AwaitingPerson());
            continue;
        }
        EXPECT_EQ(s.TurnSubtotal, 13050);
        EXPECT_EQ(
            board.Log({"Inform"}),
            (std::vector<std::string>{
                "Inform[警告！,exclamation] てめー、いかさましてるな！\n\n死んでもらいます！"}));
        EXPECT_EQ(s.RoundScore[1], 0);
        EXPECT_EQ(s.History[1], (std::vector<std::string>{"  4000", "     0"}));
        EXPECT_EQ(board.list(List::lstTOKTEN, 1).back(), "     0");
        // The turn is over: the next seat's turn is on its way.
        EXPECT_FALSE(game.AwaitingPerson());
        EXPECT_EQ(board.PendingDelay(), 419);
        board.RunUntilIdle();
        EXPECT_EQ(board.text(Text::lblMESSAGE1), "二郎の番です");
        settings.CheatLevel[1] = 0;
    }
}

// The penalty's entry for 0 counts as having opened.
TEST_F(TurnEndTest, PenaltyOpensTheSeat) {
    settings.CheatLevel[1] = 1;
    Start();
    for (const auto& faces :
         {std::vector<int>{1, 1, 1, 1, 1, 1}, std::vector<int>{4, 4, 4, 4, 4, 4}}) {
        random.Draws(8, {faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]});
        game.ClickThrow();
        board.RunUntilIdle();
    }
    EXPECT_TRUE(game.State().Opened(1));
    EXPECT_EQ(game.State().History[1], (std::vector<std::string>{"     0"}));
}

// A computer's OnePoka waits 1000 ms on the result only while nobody is out;
// a Poka always does.
TEST_F(TurnEndTest, ComputerPauseAfterOnePokaAndPoka) {
    struct Row {
        bool opened;
        bool someoneOut;
        std::vector<std::string> pauses;
    };
    for (const Row& row :
         {Row{true, false, {"pause 1000", "pause 419"}}, Row{true, true, {"pause 419"}},
          Row{false, true, {"pause 1000", "pause 419"}}}) {
        SCOPED_TRACE(std::to_string(row.opened) + std::to_string(row.someoneOut));
        Seats({AutoNormal, Manual});
        game.StartGame();
        if (row.opened) Open(1, 500);
        if (row.someoneOut) {
            Open(2, 10000);
            S().RoundLeader = 2;
        }
        random.Faces({2, 2, 3, 3, 4, 6});
        board.RunUntilIdle(3 + 11);
        board.ClearLog();
        board.RunUntilIdle();

        EXPECT_EQ(board.Log({"pause", "sound"}).front(),
                  row.opened ? "sound KANE3.WAV" : "sound KAN1.WAV");
        auto pauses = board.Log({"pause"});
        EXPECT_EQ(pauses, row.pauses);
        if (row.opened) {
            EXPECT_EQ(game.State().RoundScore[1], -500);
            EXPECT_EQ(game.State().History[1].back(), "  -500");
        }
        EXPECT_EQ(board.text(Text::lblMESSAGE1), "二郎の番です");
    }
}

// Round scores are held in 32 bits: passing 32767 neither wraps nor loses
// points, and the history entry shows the score whole.
TEST_F(TurnEndTest, RoundScorePastSixteenBits) {
    struct Row {
        std::int32_t before;
        std::vector<int> faces;
        std::int32_t after;
        std::string entry;
    };
    for (const Row& row : {Row{32500, {5, 5, 5, 2, 3, 4}, 33000, " 33000"},
                           Row{99800, {1, 1, 1, 2, 3, 4}, 100800, "100800"}}) {
        SCOPED_TRACE(row.before);
        Seats({Manual, Manual});
        game.StartGame();
        Open(1, row.before);
        board.RunUntilIdle();
        random.Faces(
            {row.faces[0], row.faces[1], row.faces[2], row.faces[3], row.faces[4], row.faces[5]});
        game.ClickThrow();
        board.RunUntilIdle();
        game.ClickStop();
        EXPECT_EQ(game.State().RoundScore[1], row.after);
        EXPECT_EQ(game.State().History[1].back(), row.entry);
        EXPECT_EQ(game.State().RoundLeader, 1);
    }
}

// A score too long for its six characters keeps its minus sign: the entry
// grows rather than lose it.
TEST_F(TurnEndTest, LongNegativeScoreKeepsItsSign) {
    Seats({Manual, Manual});
    game.StartGame();
    Open(1, -99500);
    board.RunUntilIdle();
    random.Faces({2, 2, 3, 3, 4, 6});
    game.ClickThrow();
    board.RunUntilIdle();
    EXPECT_EQ(game.State().RoundScore[1], -100500);
    EXPECT_EQ(game.State().History[1].back(), "-100500");
}

// A turn that passes 32767 before it is banked is banked whole.
TEST_F(TurnEndTest, LongTurnBanksWhole) {
    Start();
    Open(1, 500);
    S().TurnSubtotal = 40000;
    S().TakenCount = 4;
    random.Faces({5, 3});
    game.ClickThrow();
    board.RunUntilIdle();
    game.ClickStop();
    EXPECT_EQ(game.State().RoundScore[1], 40550);
    EXPECT_EQ(game.State().History[1].back(), " 40550");
}

// Every turn and settlement counts seats, so a record whose count is out of
// range (PlayerCount 0, as a Settings is made before the file is read)
// starts no game, on a board or headless, and asks nobody; once the count
// is valid the same game starts as ever.
TEST(SeatCount, AnInvalidCountStartsNothing) {
    for (const int count : {0, 1, 5, -1}) {
        SCOPED_TRACE(count);
        Settings settings;
        settings.PlayerCount = static_cast<std::int16_t>(count);
        RecordingBoard board;
        ScriptedRandom dice;
        Game shown(board, settings, dice);
        HeadlessTable table(settings, dice);
        for (Game* game : {&shown, &table.Game()}) {
            game->StartGame();
            game->StartRound();
            EXPECT_EQ(board.RunUntilIdle() + table.Run(), 0u);
            EXPECT_FALSE(game->AwaitingPerson());
            EXPECT_EQ(game->State().RoundNo, 0);
        }
        EXPECT_TRUE(board.messages().empty());

        settings = Settings::Defaults();
        shown.StartGame();
        board.RunUntilIdle();
        EXPECT_EQ(shown.State().RoundNo, 1);
        EXPECT_TRUE(shown.AwaitingPerson());
    }
}

}  // namespace
}  // namespace koroda::testing
