// Taking dice adds up to the judging: over every throw of one to six dice,
// setting aside every die that scores, by hand or by the steady computer that
// takes all, counts exactly the value the throw was judged at.

#include <bit>
#include <vector>

#include "EngineFixture.h"
#include "ReferenceRules.h"
#include "RollJudging.h"

namespace koroda::testing {
namespace {

class TakingPointsTest : public EngineTest {
  protected:
    TakingPointsTest() {
        Seats({Manual, AutoSteady});
        board.logging = false;
    }

    // Lays `faces` for `seat` at the start of a turn and judges them.
    Judgement Judge(int seat, const std::vector<int>& faces) {
        GameState& s = S();
        s.CurrentPlayer = static_cast<std::int16_t>(seat);
        s.TurnSubtotal = 0;
        s.TakenCount = 0;
        s.DiceToRoll = static_cast<std::int16_t>(faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            s.DieValue[i + 1] = StoredValueOf(faces[i]);
            board.ShowDie(DieRow::picSAI, static_cast<int>(i), faces[i]);
        }
        board.CancelPending();
        // Judged before the game goes on, which may take the dice away.
        const Judgement j = ClassifyRoll(s.DieValue, s.DiceToRoll, false);
        game.JudgeRoll();
        return j;
    }

    void ExpectAllCounted(const Judgement& j) {
        const GameState& s = game.State();
        EXPECT_EQ(s.RollTaken, j.value);
        EXPECT_EQ(s.TurnSubtotal, j.value);
        EXPECT_EQ(s.TakenCount, std::popcount(j.scorable));
    }
};

// Throws that score nothing end the turn, and throws in which every die
// scores are counted whole without taking: neither has dice to set aside.
bool HasDiceToTake(const Judgement& j) {
    return j.value != 0 && !j.allThrough;
}

TEST_F(TakingPointsTest, EveryScoringDieTakenAddsUpToTheJudgedValue) {
    for (int n = 1; n <= 6; ++n) {
        for (const std::vector<int>& faces : EveryThrowOf(n)) {
            SCOPED_TRACE(::testing::PrintToString(faces));

            const Judgement byHand = Judge(1, faces);
            if (!HasDiceToTake(byHand)) continue;
            ASSERT_TRUE(game.AwaitingPerson());
            for (int slot = 0; slot < n; ++slot) game.ClickDie(slot);
            ExpectAllCounted(byHand);

            const Judgement byComputer = Judge(2, faces);
            ASSERT_TRUE(board.HasPending());
            board.RunNext();
            ExpectAllCounted(byComputer);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace koroda::testing
