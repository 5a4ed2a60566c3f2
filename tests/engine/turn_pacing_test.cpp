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
    std::int64_t Shake(Timeline& t, std::int64_t start, int tick = 100) {
        const std::string pause = "pause " + std::to_string(tick);
        Add(t, start, pause);
        Add(t, start, "sound KARAKARA.WAV");
        const int frames[12] = {2, 1, 3, 1, 2, 1, 3, 1, 2, 1, 3, 1};
        for (int k = 1; k <= 12; ++k) {
            Add(t, start + tick * k, "picCUP0=" + std::to_string(frames[k - 1]));
            if (k < 12) Add(t, start + tick * k, pause);
        }
        return start + 12 * tick;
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

// The computers' pace shortens every pause and cup tick of a computer's turn,
// the opening pause of NextTurn included, and nothing of a person's turn:
// the pauses before and inside the person's turn stay as they are.
struct PaceRow {
    Pace pace;
    // The computer's pauses at this pace.
    int opening, beforeThrow, roll, tick, fanfare, result, rearm, takeAll, decide;
};

class ComputersPaceTest : public TurnPacingTest, public ::testing::WithParamInterface<PaceRow> {};

TEST_P(ComputersPaceTest, AComputersTurnAndThePersonsAfterIt) {
    const PaceRow& p = GetParam();
    game.SetPace(p.pace);
    Seats({AutoSteady, Manual, AutoNormal});
    // Six 1s, then after the re-throw a 1 and a 5 taken: 10150 banks and goes out.
    random.Faces({1, 1, 1, 1, 1, 1});
    random.Faces({1, 5, 2, 2, 3, 4});
    game.StartGame();
    board.ClearLog();
    board.RunUntilIdle();

    Timeline want;
    std::int64_t t = p.opening;
    Add(want, t, "cmdYAMETORI=off");
    Add(want, t, "lblMESSAGE1=一郎の番です");
    Add(want, t, "lblMESSAGE2=サイコロを振ります。");
    Add(want, t, "cmdSAIFURU=off");
    Add(want, t, "pause " + std::to_string(p.beforeThrow));
    t += p.beforeThrow;
    Add(want, t, "pause " + std::to_string(p.roll));
    t += p.roll;
    Add(want, t, "lblSYOUKEI= 0");
    Add(want, t, "cmdYAMETORI=off");
    Add(want, t, "lblMESSAGE3=");
    t = Shake(want, t, p.tick);
    Add(want, t, "lblMESSAGE2=");
    Add(want, t, "lblMESSAGE3=オールぞろ目です\uFF01\u3000 10000点\uFF01");
    Add(want, t, "sound PIRO2.WAV");
    Add(want, t, "pause " + std::to_string(p.fanfare));
    t += p.fanfare;
    Add(want, t, "sound PIRO2.WAV");
    Add(want, t, "lblSYOUKEI= 10000");
    Add(want, t, "pause " + std::to_string(p.result));
    t += p.result;
    Add(want, t, "lblMESSAGE2=ｵｰﾙ通しなのでｻｲｺﾛを振ります。");
    Add(want, t, "cmdSAIFURU=off");
    Add(want, t, "pause " + std::to_string(p.rearm));
    t += p.rearm;
    Add(want, t, "pause " + std::to_string(p.roll));
    t += p.roll;
    Add(want, t, "cmdYAMETORI=off");
    Add(want, t, "lblMESSAGE3=");
    t = Shake(want, t, p.tick);
    Add(want, t, "lblMESSAGE2=");
    Add(want, t, "lblMESSAGE3= 150点です");
    Add(want, t, "sound DING.WAV");
    Add(want, t, "pause " + std::to_string(p.takeAll));
    t += p.takeAll;
    Add(want, t, "lblSYOUKEI= 10100");
    Add(want, t, "lblSYOUKEI= 10150");
    Add(want, t, "pause " + std::to_string(p.decide));
    t += p.decide;
    Add(want, t, "lblMESSAGE3=");
    Add(want, t, "lblSYOUKEI= 10150");
    Add(want, t, "lstTOKTEN(0)+= 10150");
    Add(want, t, "sound BEL2.WAV");
    Add(want, t, "Inform[Congratulation!,exclamation] 一郎が上がりです。");
    // The person's turn opens at the usual pace.
    Add(want, t, "pause 419");
    t += 419;
    Add(want, t, "cmdYAMETORI=off");
    Add(want, t, "lblMESSAGE1=二郎の番です");
    Add(want, t, "lblMESSAGE2=サイコロを振って下さい。");
    Add(want, t, "cmdSAIFURU=on");
    EXPECT_EQ(Played(), want);

    // The person's shake keeps its 100 ms ticks; the Poka hands over at once
    // to the computer of seat 3, whose turn opens at the computers' pace.
    board.ClearLog();
    random.Faces({2, 2, 3, 3, 4, 6});
    game.ClickThrow();
    board.RunUntilIdle(12);
    Timeline person;
    Add(person, t, "lblSYOUKEI= 0");
    Add(person, t, "cmdYAMETORI=off");
    Add(person, t, "lblMESSAGE3=");
    t = Shake(person, t);
    Add(person, t, "lblMESSAGE2=");
    Add(person, t, "lblMESSAGE3=ポカです\uFF01\u3000 0点");
    Add(person, t, "sound KAN1.WAV");
    Add(person, t, "pause " + std::to_string(p.opening));
    EXPECT_EQ(Played(), person);
}

INSTANTIATE_TEST_SUITE_P(
    EachPace, ComputersPaceTest,
    ::testing::Values(PaceRow{Pace::Standard, 419, 521, 427, 100, 1500, 1000, 423, 425, 500},
                      PaceRow{Pace::Fast, 210, 261, 214, 50, 750, 500, 212, 213, 250},
                      PaceRow{Pace::Fastest, 105, 130, 107, 25, 375, 250, 106, 106, 125}),
    [](const ::testing::TestParamInfo<PaceRow>& row) {
        return std::string(InfoOf(row.param.pace).key);
    });

}  // namespace
}  // namespace koroda::testing
