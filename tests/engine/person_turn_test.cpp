// A person's turn: throwing, taking dice by hand, stopping, the opening rule
// and the forced re-throw after an all-through.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HeadlessTable.h"

namespace koroda::testing {
namespace {

// Drives a person's turn from scripted dice and checks the score, the enabled buttons, the
// messages and the dice rows after each click. A test scripts the faces, clicks to throw, runs the
// board's pending steps until the game waits again, and then takes dice or stops. Running the
// steps matters, because a throw is only judged once the shake has played out, and clicks made
// before that are ignored. The later tests check that ignoring by comparing state and log around
// clicks made at the wrong moment, and by restarting or ending a game in mid-shake. One table of
// dice-taking cases serves both the board and headless play.
class PersonTurnTest : public EngineTest {
  protected:
    // Seat 1 is the person and seat 2 the computer; tests that need the computer to throw first
    // seat them the other way round.
    PersonTurnTest() { Seats({Manual, AutoNormal}); }
};

// A seat that has not banked in the round must bring at least 500.
TEST_F(PersonTurnTest, OpeningRuleRefuses450AndTakes500) {
    struct Row {
        std::vector<int> faces;
        bool banked;
    };
    // Three 4s and a 5 make 400 + 50 = 450, just under the limit. The other two rows reach exactly
    // 500, one by three 5s alone and one by 400 + 100, so the limit itself must be accepted.
    for (const Row& row : {Row{{4, 4, 4, 5, 2, 3}, false}, Row{{5, 5, 5, 2, 3, 4}, true},
                           Row{{4, 4, 4, 1, 2, 3}, true}}) {
        // The fourth face is 5, 2 or 1, which is enough to tell the rows apart in a failure.
        SCOPED_TRACE(row.faces[3]);
        Start();
        for (int f : row.faces) random.Faces({f});
        game.ClickThrow();
        board.RunUntilIdle();
        board.ClearLog();
        // Messages are counted from here, so that the checks below see only what the stop itself
        // brings up.
        const std::size_t shown = board.messages().size();

        game.ClickStop();

        if (row.banked) {
            EXPECT_TRUE(game.State().Opened(1));
            EXPECT_EQ(game.State().RoundScore[1], 500);
            EXPECT_EQ(board.messages().size(), shown);
            continue;
        }
        ASSERT_EQ(board.messages().size(), shown + 1);
        EXPECT_EQ(board.messages().back().text, "500点以上ないとスタートできません。");
        EXPECT_EQ(board.messages().back().kind, "information");
        EXPECT_EQ(board.messages().back().title, "注意");
        EXPECT_EQ(board.text(Text::lblMESSAGE3), "");
        // The order counts as well: the old points text is blanked before the notice appears, and
        // nothing else is touched.
        EXPECT_EQ(
            board.Log(),
            (std::vector<std::string>{
                "lblMESSAGE3=", "Inform[注意,information] 500点以上ないとスタートできません。"}));
        // A refused stop must leave no trace in the score: the seat stays unopened and the 450 is
        // not added to the subtotal, or it would be counted again later in the turn.
        EXPECT_FALSE(game.State().Opened(1));
        EXPECT_EQ(game.State().TurnSubtotal, 0);
        EXPECT_TRUE(game.AwaitingPerson());
        EXPECT_FALSE(board.HasPending());
        // Throwing stays disabled because no die of this throw has been taken yet; taking one is
        // what enables it.
        EXPECT_TRUE(board.enabled(Button::cmdYAMETORI));
        EXPECT_FALSE(board.enabled(Button::cmdSAIFURU));

        // The turn goes on: the 5 can still be taken and the rest thrown.
        game.ClickDie(3);
        EXPECT_EQ(game.State().TurnSubtotal, 50);
        // Only the 5 was taken, so the three 4s go back into the cup and five dice are thrown.
        // Three 1s bring 1000, and with the 50 already held the stop banks 1050 without a second
        // notice.
        random.Faces({1, 1, 1, 2, 3});
        game.ClickThrow();
        board.RunUntilIdle();
        game.ClickStop();
        EXPECT_EQ(game.State().RoundScore[1], 1050);
        EXPECT_EQ(board.messages().size(), shown + 1);
    }
}

// With no die clicked, the stop itself gathers what scores: 100 for the 1 and 50 for the 5. The
// 150 goes on top of the 500 already held, giving 650 in the score, the history and the list
// alike.
TEST_F(PersonTurnTest, StopWithoutTakingBanksTheWholeThrow) {
    Start();
    Open(1, 500);
    PersonThrows({1, 5, 2, 2, 3, 4});
    ASSERT_EQ(board.text(Text::lblMESSAGE3), " 150点です");
    game.ClickStop();
    EXPECT_EQ(game.State().TurnSubtotal, 150);
    EXPECT_EQ(game.State().RoundScore[1], 650);
    EXPECT_EQ(game.State().History[1].back(), "   650");
    EXPECT_EQ(board.list(List::lstTOKTEN, 1).back(), "   650");
    EXPECT_EQ(board.text(Text::lblSYOUKEI), " 150");
    EXPECT_EQ(Row(DieRow::picSAI), std::vector<int>(6, kNoFace));
    // A step is already scheduled, so play moves on from the bank without another click.
    EXPECT_EQ(board.PendingDelay(), 419);
}

// The 500 minimum applies only to a seat that has not opened. Here a lone 5 is banked on top of
// 500, and no notice appears.
TEST_F(PersonTurnTest, AnOpenedSeatMayBankFifty) {
    Start();
    Open(1, 500);
    PersonThrows({5, 2, 3, 4, 6, 6});
    game.ClickStop();
    EXPECT_EQ(game.State().RoundScore[1], 550);
    EXPECT_TRUE(board.messages().empty());
}

// Taking some dice and stopping banks those and the scoring dice left lying.
TEST_F(PersonTurnTest, StopAfterTakingBanksTheRestOfTheThrowToo) {
    // The click takes the 1 for 100, and the stop adds the 5 still lying for 50. The result is the
    // same 650 as stopping without a click, so nothing is lost or counted twice.
    Start();
    Open(1, 500);
    PersonThrows({1, 5, 2, 2, 3, 4});
    game.ClickDie(0);
    game.ClickStop();
    EXPECT_EQ(game.State().RoundScore[1], 650);
}

TEST_F(PersonTurnTest, AllThroughForcesSixDiceAgain) {
    Start();
    PersonThrows({1, 2, 3, 4, 6, 6});
    game.ClickDie(0);
    // Five dice are left after the 1 is taken. Three 5s bring 500 and two 1s bring 200, so with
    // the first 100 the subtotal is 800 and every die has scored.
    PersonThrows({5, 1, 5, 1, 5});
    EXPECT_EQ(game.State().TurnSubtotal, 800);
    EXPECT_EQ(board.text(Text::lblSYOUKEI), " 800");
    EXPECT_EQ(board.text(Text::lblMESSAGE2), "ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。");
    EXPECT_TRUE(board.enabled(Button::cmdSAIFURU));
    EXPECT_FALSE(board.enabled(Button::cmdYAMETORI));
    // The count is back at 0 so that six dice are thrown next, while the tray still shows the
    // taken 1 until that throw.
    EXPECT_EQ(game.State().TakenCount, 0);
    EXPECT_EQ(board.die(DieRow::picTORI, 0), 1);

    // Neither stopping nor taking a die is possible now.
    board.ClearLog();
    game.ClickStop();
    game.ClickDie(0);
    EXPECT_TRUE(board.Log().empty());
    EXPECT_EQ(game.State().RoundScore[1], 0);

    random.Faces({2, 3, 4, 6, 2, 1});
    game.ClickThrow();
    board.RunUntilIdle();
    EXPECT_TRUE(random.fractions.empty());
    EXPECT_EQ(game.State().DiceToRoll, 6);
    EXPECT_EQ(Row(DieRow::picSAI), (std::vector<int>{2, 3, 4, 6, 2, 1}));
    // The 1 taken before the all-through has left the tray.
    EXPECT_EQ(Row(DieRow::picTORI), std::vector<int>(6, kNoFace));
    EXPECT_EQ(game.State().TurnSubtotal, 800);
    // The last throw holds one scoring die, a 1, so the stop banks 800 + 100 = 900.
    game.ClickStop();
    EXPECT_EQ(game.State().RoundScore[1], 900);
}

// One throw, the clicks made on it and what must be left afterwards. In both rows a 0 stands for
// an empty slot; the tray fills from the left in the order taken, while thrown dice keep their
// places.
struct TakeCase {
    const char* what;
    std::vector<int> faces;
    std::vector<int> clicks;  // slots, in order
    int subtotal;
    std::vector<int> tray;
    std::vector<int> thrown;  // what picSAI shows afterwards
    // False only where no click took a die, since a throw needs at least one die set aside.
    bool throwEnabled;
    // Taking a die clears the points text, whereas a click on a die that does not score leaves it
    // standing.
    std::string message3;
};

// clang-format off
const TakeCase kTakeCases[] = {
    {"one die of three 2s takes the set", {3, 2, 4, 2, 6, 2}, {5}, 200,
     {2, 2, 2, 0, 0, 0}, {3, 0, 4, 0, 6, 0}, true, ""},
    {"one of three 1s takes all three", {1, 3, 1, 4, 1, 6}, {2}, 1000,
     {1, 1, 1, 0, 0, 0}, {0, 3, 0, 4, 0, 6}, true, ""},
    {"two 1s are taken one at a time", {1, 3, 1, 4, 6, 2}, {0}, 100,
     {1, 0, 0, 0, 0, 0}, {0, 3, 1, 4, 6, 2}, true, ""},
    {"and the second 1 scores 100 as well", {1, 3, 1, 4, 6, 2}, {0, 2}, 200,
     {1, 1, 0, 0, 0, 0}, {0, 3, 0, 4, 6, 2}, true, ""},
    {"four 5s beside two others", {5, 5, 3, 5, 5, 2}, {3}, 1000,
     {5, 5, 5, 5, 0, 0}, {0, 0, 3, 0, 0, 2}, true, ""},
    {"a die that does not score", {1, 3, 1, 4, 6, 2}, {1}, 0,
     {0, 0, 0, 0, 0, 0}, {1, 3, 1, 4, 6, 2}, false, " 200点です"},
    {"a slot already emptied", {1, 3, 1, 4, 6, 2}, {0, 0}, 100,
     {1, 0, 0, 0, 0, 0}, {0, 3, 1, 4, 6, 2}, true, ""},
    {"a 5 then a 1 fill the tray in that order", {5, 3, 1, 4, 6, 6}, {0, 2}, 150,
     {5, 1, 0, 0, 0, 0}, {0, 3, 0, 4, 6, 6}, true, ""},
};
// clang-format on

TEST_F(PersonTurnTest, TakingDiceByHand) {
    for (const TakeCase& c : kTakeCases) {
        SCOPED_TRACE(c.what);
        Start();
        // Drops draws left from the case before, which would otherwise be used ahead of this one's
        // faces.
        random.fractions.clear();
        for (int f : c.faces) random.Faces({f});
        game.ClickThrow();
        board.RunUntilIdle();
        ASSERT_TRUE(game.AwaitingPerson());
        ASSERT_TRUE(board.enabled(Button::cmdYAMETORI));

        for (int slot : c.clicks) game.ClickDie(slot);

        const GameState& s = game.State();
        // The expected count comes from the tray itself, so a case cannot contradict itself.
        int taken = 0;
        for (int f : c.tray) taken += f != kNoFace;
        EXPECT_EQ(s.TurnSubtotal, c.subtotal);
        EXPECT_EQ(s.RollTaken, c.subtotal);
        EXPECT_EQ(s.TakenCount, taken);
        EXPECT_EQ(Row(DieRow::picTORI), c.tray);
        EXPECT_EQ(Row(DieRow::picSAI), c.thrown);
        EXPECT_EQ(board.enabled(Button::cmdSAIFURU), c.throwEnabled);
        EXPECT_TRUE(board.enabled(Button::cmdYAMETORI));
        EXPECT_EQ(board.text(Text::lblMESSAGE3), c.message3);
        EXPECT_EQ(board.text(Text::lblSYOUKEI), NumText(c.subtotal));

        // What was not taken is thrown next.
        if (c.throwEnabled) {
            // These faces hold no 1, no 5 and no three alike, so however many of them are thrown,
            // from one to five, the throw busts. At least one die has been taken here, so the
            // index stays within the five.
            const int busting[5] = {2, 3, 4, 6, 2};
            for (int i = taken; i < 6; ++i) random.Faces({busting[i - taken]});
            game.ClickThrow();
            // Twelve steps cover just the shake and the throw that ends it. Running until idle
            // would carry play past the bust and change the dice count checked next.
            board.RunUntilIdle(12);
            EXPECT_EQ(s.DiceToRoll, 6 - taken);
            EXPECT_TRUE(random.fractions.empty());
        }
    }
}

// Headless play keeps the thrown dice in the game, and takes a person's dice
// by its own record of the empty slots just the same: a slot already emptied
// gives nothing, and what was not taken is thrown next.
TEST_F(PersonTurnTest, TakingDiceByHandInHeadlessPlay) {
    for (const TakeCase& c : kTakeCases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own dice and table, so nothing carries over and no draws need
        // clearing.
        ScriptedRandom dice;
        HeadlessTable table(settings, dice);
        Game& headless = table.Game();
        headless.StartGame();
        table.Run();
        for (int f : c.faces) dice.Faces({f});
        headless.ClickThrow();
        table.Run();
        ASSERT_TRUE(headless.AwaitingChoice());

        for (int slot : c.clicks) headless.ClickDie(slot);

        const GameState& s = headless.State();
        int taken = 0;
        for (int f : c.tray) taken += f != kNoFace;
        EXPECT_EQ(s.TurnSubtotal, c.subtotal);
        EXPECT_EQ(s.RollTaken, c.subtotal);
        EXPECT_EQ(s.TakenCount, taken);
        std::vector<int> row;
        for (int slot = 0; slot < 6; ++slot) row.push_back(table.ThrownFace(slot));
        EXPECT_EQ(row, c.thrown);
        if (c.throwEnabled) {
            const int busting[5] = {2, 3, 4, 6, 2};
            for (int i = taken; i < 6; ++i) dice.Faces({busting[i - taken]});
            headless.ClickThrow();
            ASSERT_TRUE(table.Step());  // the shake, then the throw
            EXPECT_EQ(s.DiceToRoll, 6 - taken);
            EXPECT_TRUE(dice.fractions.empty());
        }
    }
}

// Input is taken only while the chain waits for exactly that input.
TEST_F(PersonTurnTest, ClickingADieWhileAwaitingAThrowChangesNothing) {
    Start();
    ASSERT_TRUE(game.AwaitingPerson());
    // Dice that would score if this were the moment to take them.
    Lay({1, 1, 5, 2, 3, 4});
    // Position 0 is unused, so these flags mark the dice in slots 0 to 2. With the dice laid and
    // marked as takeable, only the wait for a throw can be what turns the clicks away.
    S().DieScorable = {0, kTrue, kTrue, kTrue, 0, 0, 0};
    S().AllThrough = kFalse;
    board.ClearLog();
    // This is a copy, so changes made by the clicks cannot reach the values compared against.
    const GameState before = game.State();

    for (int slot = 0; slot < 6; ++slot) game.ClickDie(slot);
    game.ClickStop();

    EXPECT_TRUE(board.Log().empty());
    EXPECT_EQ(game.State().TakenCount, before.TakenCount);
    EXPECT_EQ(game.State().TurnSubtotal, before.TurnSubtotal);
}

TEST_F(PersonTurnTest, ClickingDuringAComputersTurnChangesNothing) {
    Seats({AutoNormal, Manual});
    game.StartGame();
    random.Faces({1, 5, 2, 2, 3, 4});
    // Three steps lead up to the shake and twelve ticks make it up; stopping there leaves the
    // computer's move still to come.
    board.RunUntilIdle(3 + 12);  // judged; the computer's move is pending
    ASSERT_EQ(board.PendingDelay(), 500);
    ASSERT_FALSE(game.AwaitingPerson());
    board.ClearLog();
    const GameState before = game.State();

    for (int slot = 0; slot < 6; ++slot) game.ClickDie(slot);
    game.ClickThrow();
    game.ClickStop();

    EXPECT_TRUE(board.Log().empty());
    EXPECT_EQ(game.State().TakenCount, before.TakenCount);
    EXPECT_EQ(game.State().RollTaken, before.RollTaken);
    // The same delay is still pending and the dice were reseeded once, so the clicks neither
    // replaced the computer's step nor started a throw.
    EXPECT_EQ(board.PendingDelay(), 500);
    EXPECT_EQ(random.reseeds, 1);
}

TEST_F(PersonTurnTest, ASecondThrowDuringTheShakeChangesNothing) {
    Start();
    random.Faces({1, 5, 2, 2, 3, 4});
    game.ClickThrow();
    board.RunUntilIdle(5);
    ASSERT_TRUE(game.Shaking());
    board.ClearLog();

    game.ClickThrow();
    game.ClickStop();
    game.ClickDie(0);

    EXPECT_TRUE(board.Log().empty());
    EXPECT_EQ(board.cupTicks(), 5);
    // All six draws are still unused in mid-shake, because faces are drawn only when the shake
    // ends.
    EXPECT_EQ(random.fractions.size(), 6u);
    board.RunUntilIdle();
    // The log was cleared after tick 5, so 12 - 5 = 7 ticks remain. A second throw that restarted
    // the shake would show more.
    EXPECT_EQ(board.Log({"picCUP0"}).size(), 7u);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(game.State().RollValue, 150);
}

// A new game in the middle of a computer's shake: the old chain is gone for
// good, even if its step were still to come due, and the new one runs clean.
TEST_F(PersonTurnTest, NewGameDuringAComputersShake) {
    Seats({AutoNormal, Manual});
    game.StartGame();
    random.Faces({1, 5, 2, 2, 3, 4});
    board.RunUntilIdle(3 + 5);
    ASSERT_TRUE(game.Shaking());
    ASSERT_EQ(board.cupFrame(), 2);  // tick 5
    const std::uint32_t generation = game.Generation();
    // The step is kept so that it can be run by hand after the restart, as a late timer would run
    // it.
    const Step oldStep = board.PendingStep();
    ASSERT_TRUE(oldStep);

    game.StartGame();
    EXPECT_NE(game.Generation(), generation);
    EXPECT_FALSE(game.Shaking());
    EXPECT_EQ(board.cupTicks(), 0);
    EXPECT_EQ(board.cupFrame(), 1);
    EXPECT_EQ(board.PendingDelay(), 419);

    board.ClearLog();
    const GameState before = game.State();
    // The step belongs to the earlier generation, so it must do nothing: no tick, no board change,
    // and the new game's pending step stays in place.
    oldStep();
    EXPECT_TRUE(board.Log().empty());
    EXPECT_EQ(board.cupTicks(), 0);
    EXPECT_EQ(board.PendingDelay(), 419);

    // The new game's first turn: a whole shake of twelve ticks, one throw.
    board.RunUntilIdle(3 + 12);
    EXPECT_EQ(board.Log({"picCUP0"}).size(), 12u);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(game.State().RollValue, 150);
    EXPECT_EQ(game.State().RoundNo, 1);
}

TEST_F(PersonTurnTest, EndingTheGameLeavesNothingPending) {
    Seats({AutoNormal, Manual});
    game.StartGame();
    random.Faces({1, 5, 2, 2, 3, 4});
    board.RunUntilIdle(3 + 4);
    ASSERT_TRUE(game.Shaking());

    // Ending in mid-shake must drop the pending tick and also put the cup back to its resting
    // frame, with both buttons off and the messages blank.
    game.EndGameInProgress();

    EXPECT_FALSE(board.HasPending());
    EXPECT_FALSE(game.Shaking());
    EXPECT_EQ(board.cupTicks(), 0);
    EXPECT_EQ(board.cupFrame(), 1);
    EXPECT_FALSE(board.enabled(Button::cmdSAIFURU));
    EXPECT_FALSE(board.enabled(Button::cmdYAMETORI));
    EXPECT_FALSE(game.AwaitingPerson());
    for (Text t : {Text::lblMESSAGE1, Text::lblMESSAGE2, Text::lblMESSAGE3}) {
        EXPECT_EQ(board.text(t), "") << NameOf(t);
    }
    board.ClearLog();
    // With no game in progress, clicks must not start a new chain.
    game.ClickThrow();
    game.ClickStop();
    game.ClickDie(0);
    EXPECT_TRUE(board.Log().empty());
}

// Here the game is waiting for a click rather than running a step, so ending it must withdraw that
// wait; otherwise the dice still lying could be taken or banked.
TEST_F(PersonTurnTest, EndingTheGameWhileAPersonChooses) {
    Start();
    PersonThrows({1, 5, 2, 2, 3, 4});
    ASSERT_TRUE(game.AwaitingPerson());
    game.EndGameInProgress();
    EXPECT_FALSE(game.AwaitingPerson());
    EXPECT_FALSE(board.enabled(Button::cmdSAIFURU));
    EXPECT_FALSE(board.enabled(Button::cmdYAMETORI));
    board.ClearLog();
    game.ClickDie(0);
    game.ClickStop();
    EXPECT_TRUE(board.Log().empty());
    EXPECT_FALSE(board.HasPending());
}

}  // namespace
}  // namespace koroda::testing
