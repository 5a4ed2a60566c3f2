// A computer's turn runs by itself at a pace a person can follow: every pause,
// the twelve ticks of the shake and every sound come at their set times.

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace koroda::testing {
namespace {

using Timeline = std::vector<std::string>;

class TurnPacingTest : public EngineTest {
protected:
    void Add(Timeline& t, std::int64_t at, const std::string& what) {
        t.push_back(TimelineEntry(at, what));
    }

    // The cup goes 2, 1, 3, 1 three times over, a tick every 100 ms; the last
    // tick arms nothing.
    std::int64_t Shake(Timeline& t, std::int64_t start) {
        Add(t, start, "pause 100");
        Add(t, start, "sound KARAKARA.WAV");
        const int frames[12] = {2, 1, 3, 1, 2, 1, 3, 1, 2, 1, 3, 1};
        for (int tick = 1; tick <= 12; ++tick) {
            Add(t, start + 100 * tick, "picCUP0=" + std::to_string(frames[tick - 1]));
            if (tick < 12) Add(t, start + 100 * tick, "pause 100");
        }
        return start + 1200;
    }

    // A computer's first turn of the game, from its start to the dice on the
    // table: 419 ms, 521 ms and 427 ms of pauses, then the shake.
    std::int64_t TurnStartToThrow(Timeline& t) {
        Add(t, 419, "cmdYAMETORI=off");
        Add(t, 419, "lblMESSAGE1=一郎の番です");
        Add(t, 419, "lblMESSAGE2=サイコロを振ります。");
        Add(t, 419, "cmdSAIFURU=off");
        Add(t, 419, "pause 521");
        Add(t, 940, "pause 427");
        Add(t, 1367, "lblSYOUKEI= 0");
        Add(t, 1367, "cmdYAMETORI=off");
        Add(t, 1367, "lblMESSAGE3=");
        return Shake(t, 1367);
    }

    Timeline Played() {
        return board.Timeline({"pause", "sound", "picCUP0", "lbl", "cmd", "lstTOKTEN", "Inform"});
    }
};

TEST_F(TurnPacingTest, ComputerTurnToABank) {
    Seats({AutoSteady, Manual});
    game.StartGame();
    board.ClearLog();
    random.Faces({1, 1, 1, 5, 3, 4});
    board.RunUntilIdle();

    Timeline want;
    const std::int64_t thrown = TurnStartToThrow(want);
    Add(want, thrown, "lblMESSAGE2=");
    Add(want, thrown, "lblMESSAGE3= 1050点です");
    Add(want, thrown, "sound DING.WAV");
    Add(want, thrown, "pause 425");
    Add(want, thrown + 425, "lblSYOUKEI= 1000");
    Add(want, thrown + 425, "lblSYOUKEI= 1050");
    Add(want, thrown + 425, "pause 500");
    Add(want, thrown + 925, "lblMESSAGE3=");
    Add(want, thrown + 925, "lblSYOUKEI= 1050");
    Add(want, thrown + 925, "lstTOKTEN(0)+=  1050");
    Add(want, thrown + 925, "pause 419");
    Add(want, thrown + 1344, "cmdYAMETORI=off");
    Add(want, thrown + 1344, "lblMESSAGE1=二郎の番です");
    Add(want, thrown + 1344, "lblMESSAGE2=サイコロを振って下さい。");
    Add(want, thrown + 1344, "cmdSAIFURU=on");
    EXPECT_EQ(Played(), want);
    EXPECT_EQ(thrown, 2567);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_TRUE(random.fractions.empty());
}

TEST_F(TurnPacingTest, ComputerTurnThrowingAgainIntoAPoka) {
    Seats({AutoNormal, Manual});
    game.StartGame();
    board.ClearLog();
    random.Faces({5, 2, 3, 4, 6, 2});
    random.Faces({2, 3, 4, 6, 2});
    board.RunUntilIdle();

    Timeline want;
    std::int64_t t = TurnStartToThrow(want);
    Add(want, t, "lblMESSAGE2=");
    Add(want, t, "lblMESSAGE3= 50点です");
    Add(want, t, "sound DING.WAV");
    Add(want, t, "pause 500");
    Add(want, t + 500, "lblSYOUKEI= 50");
    Add(want, t + 500, "pause 500");
    // Not opened and below 500: the five other dice go back into the cup.
    Add(want, t + 1000, "lblMESSAGE3=");
    Add(want, t + 1000, "pause 427");
    Add(want, t + 1427, "cmdYAMETORI=off");
    Add(want, t + 1427, "lblMESSAGE3=");
    t = Shake(want, t + 1427);
    Add(want, t, "lblMESSAGE2=");
    Add(want, t, "lblMESSAGE3=ポカです\uFF01\u3000 0点");
    Add(want, t, "sound KAN1.WAV");
    Add(want, t, "pause 1000");
    Add(want, t + 1000, "pause 419");
    Add(want, t + 1419, "cmdYAMETORI=off");
    Add(want, t + 1419, "lblMESSAGE1=二郎の番です");
    Add(want, t + 1419, "lblMESSAGE2=サイコロを振って下さい。");
    Add(want, t + 1419, "cmdSAIFURU=on");
    EXPECT_EQ(Played(), want);
    EXPECT_EQ(random.reseeds, 2);
    EXPECT_TRUE(random.fractions.empty());
    // The busted dice and the lost subtotal stay until the next throw.
    EXPECT_EQ(board.text(Text::lblSYOUKEI), " 50");
    EXPECT_EQ(board.text(Text::lblMESSAGE3), "ポカです\uFF01\u3000 0点");
    EXPECT_EQ(Row(DieRow::picSAI), (std::vector<int>{2, 3, 4, 6, 2, 0}));
}

// After an all-through a computer waits 1000 ms on the result, announces the
// re-throw and waits 423 ms more before the usual 427.
TEST_F(TurnPacingTest, ComputerAllThroughRethrow) {
    Seats({AutoNormal, Manual});
    game.StartGame();
    random.Faces({1, 1, 1, 5, 5, 5});
    board.RunUntilIdle(3 + 11);  // to the last tick of the first shake
    board.ClearLog();
    const std::int64_t t = board.Now() + 100;
    board.RunUntilIdle(4);

    Timeline want;
    Add(want, t, "picCUP0=1");
    Add(want, t, "lblMESSAGE2=");
    Add(want, t, "lblMESSAGE3=オール通しです\uFF01\u3000 1500点");
    Add(want, t, "sound BEL2.WAV");
    Add(want, t, "lblSYOUKEI= 1500");
    Add(want, t, "pause 1000");
    Add(want, t + 1000, "lblMESSAGE2=ｵｰﾙ通しなのでｻｲｺﾛを振ります。");
    Add(want, t + 1000, "cmdSAIFURU=off");
    Add(want, t + 1000, "pause 423");
    Add(want, t + 1423, "pause 427");
    Add(want, t + 1850, "cmdYAMETORI=off");
    Add(want, t + 1850, "lblMESSAGE3=");
    Add(want, t + 1850, "pause 100");
    Add(want, t + 1850, "sound KARAKARA.WAV");
    EXPECT_EQ(Played(), want);
    EXPECT_EQ(game.State().DiceToRoll, 6);
}

}  // namespace
}  // namespace koroda::testing
