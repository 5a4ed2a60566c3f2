// Judging a throw: its kind, value, scoring dice, all-through flag, message
// and sound, checked case by case and against a scorer of our own over every
// possible throw.

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ReferenceRules.h"
#include "RollJudging.h"

namespace koroda::testing {
namespace {

using R = RollOutcome;

// Position 1 goes to index 1. Index 0 and the places past the throw stay 0, so {5, 5, 2} fills
// indexes 1 to 3 only. The array has room for six faces at most; a seventh would be written past
// its end.
std::array<std::int16_t, 7> Stored(const std::vector<int>& faces) {
    std::array<std::int16_t, 7> v{};
    for (std::size_t i = 0; i < faces.size(); ++i) v[i + 1] = StoredValueOf(faces[i]);
    return v;
}

// "110100": position 1 first; a mark for each die that scores.
std::uint8_t Mask(const std::string& marks) {
    // Position p lands in bit p - 1, so "110100" sets bits 0, 1 and 3 and gives 1 + 2 + 8 = 11,
    // the layout that Judgement's scorable is compared in.
    std::uint8_t m = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == '1') m |= static_cast<std::uint8_t>(1u << i);
    }
    return m;
}

// When a throw that scores nothing costs 1000.
enum class Context { FirstThrowOpened, FirstThrowNotOpened, LaterThrowOpened };

// One row serves two tests: the direct call to ClassifyRoll and the run through the game. A change
// to a row therefore changes what both of them demand.
struct Case {
    std::vector<int> faces;
    Context context;
    R outcome;
    int value;
    // One mark for each die thrown, no more: the game test reads a position beyond the end of the
    // string as a die that must not score.
    std::string scorable;
    bool allThrough;
    std::string text;
    std::string sound;
};

// The full-width marks are spelled out so that a half-width look-alike fails.
// clang-format off
const Case kCases[] = {
    {{1, 1, 1, 5, 5, 5}, Context::FirstThrowOpened, R::AllScoring, 1500, "111111", true,
     "オール通しです\uFF01\u3000 1500点", "BEL2.WAV"},
    {{2, 2, 2, 3, 3, 3}, Context::FirstThrowOpened, R::AllScoring, 500, "111111", true,
     "オール通しです\uFF01\u3000 500点", "BEL2.WAV"},
    {{2, 2, 3, 3, 4, 4}, Context::FirstThrowOpened, R::NikoNiko, 2000, "111111", true,
     "ニコニコです\uFF01\u30002000点\uFF01", "PAPA.WAV"},
    {{1, 1, 5, 5, 6, 6}, Context::FirstThrowOpened, R::NikoNiko, 2000, "111111", true,
     "ニコニコです\uFF01\u30002000点\uFF01", "PAPA.WAV"},
    {{2, 2, 2, 2, 1, 1}, Context::FirstThrowOpened, R::NikoNiko, 2000, "111111", true,
     "ニコニコです\uFF01\u30002000点\uFF01", "PAPA.WAV"},
    {{2, 2, 2, 2, 1, 5}, Context::FirstThrowOpened, R::FourOfAKind, 550, "111111", true,
     "\uFF14ぞろ目です\uFF01\u3000 550点\uFF01", "CHIME.WAV"},
    {{3, 2, 2, 5, 2, 2}, Context::FirstThrowOpened, R::FourOfAKind, 450, "011111", false,
     "\uFF14ぞろ目です\uFF01\u3000 450点\uFF01", "CHIME.WAV"},
    {{1, 1, 1, 1}, Context::LaterThrowOpened, R::FourOfAKind, 2000, "1111", true,
     "\uFF14ぞろ目です\uFF01\u3000 2000点\uFF01", "CHIME.WAV"},
    {{6, 6, 1, 6, 6, 6}, Context::FirstThrowOpened, R::FiveOfAKind, 2500, "111111", true,
     "\uFF15ぞろ目です\uFF01\u3000 2500点\uFF01", "CHIME.WAV"},
    {{6, 6, 6, 6, 6, 2}, Context::FirstThrowOpened, R::FiveOfAKind, 2400, "111110", false,
     "\uFF15ぞろ目です\uFF01\u3000 2400点\uFF01", "CHIME.WAV"},
    {{1, 1, 1, 1, 1}, Context::LaterThrowOpened, R::FiveOfAKind, 4000, "11111", true,
     "\uFF15ぞろ目です\uFF01\u3000 4000点\uFF01", "CHIME.WAV"},
    {{1, 2, 3, 4, 5, 6}, Context::FirstThrowOpened, R::Straight, 3000, "111111", true,
     "ストレートです\uFF01\u30003000点\uFF01", "PAPA.WAV"},
    {{4, 6, 1, 3, 5, 2}, Context::FirstThrowNotOpened, R::Straight, 3000, "111111", true,
     "ストレートです\uFF01\u30003000点\uFF01", "PAPA.WAV"},
    {{1, 2, 3, 4, 5}, Context::LaterThrowOpened, R::Scoring, 150, "10001", false,
     " 150点です", "DING.WAV"},
    {{1, 1, 1, 1, 1, 1}, Context::FirstThrowOpened, R::SixOfAKind, 10000, "111111", true,
     "オールぞろ目です\uFF01\u3000 10000点\uFF01", "PIRO2.WAV"},
    {{3, 3, 3, 3, 3, 3}, Context::FirstThrowOpened, R::SixOfAKind, 3000, "111111", true,
     "オールぞろ目です\uFF01\u3000 3000点\uFF01", "PIRO2.WAV"},
    {{2, 2, 3, 3, 4, 6}, Context::FirstThrowOpened, R::OnePoka, 0, "000000", false,
     "ワンポカです\uFF01\u3000\uFF0D1000点\uFF01", "KANE3.WAV"},
    {{6, 3, 2, 4, 3, 2}, Context::FirstThrowNotOpened, R::Poka, 0, "000000", false,
     "ポカです\uFF01\u3000 0点", "KAN1.WAV"},
    // After an all-through the subtotal is above 0: no OnePoka.
    {{2, 2, 3, 3, 4, 6}, Context::LaterThrowOpened, R::Poka, 0, "000000", false,
     "ポカです\uFF01\u3000 0点", "KAN1.WAV"},
    // Only a throw of six dice can cost 1000.
    {{2, 2, 3, 3, 4}, Context::FirstThrowOpened, R::Poka, 0, "00000", false,
     "ポカです\uFF01\u3000 0点", "KAN1.WAV"},
    {{5}, Context::LaterThrowOpened, R::AllScoring, 50, "1", true,
     "オール通しです\uFF01\u3000 50点", "BEL2.WAV"},
    {{3}, Context::LaterThrowOpened, R::Poka, 0, "0", false, "ポカです\uFF01\u3000 0点", "KAN1.WAV"},
    {{1, 1, 1, 5, 2, 3}, Context::FirstThrowOpened, R::Scoring, 1050, "111100", false,
     " 1050点です", "DING.WAV"},
    {{1, 5, 2, 2, 3, 4}, Context::FirstThrowOpened, R::Scoring, 150, "110000", false,
     " 150点です", "DING.WAV"},
    {{2, 2, 2, 1, 1, 3}, Context::FirstThrowOpened, R::Scoring, 400, "111110", false,
     " 400点です", "DING.WAV"},
    {{4, 4, 4, 1, 5}, Context::LaterThrowOpened, R::AllScoring, 550, "11111", true,
     "オール通しです\uFF01\u3000 550点", "BEL2.WAV"},
    {{5, 5, 2}, Context::LaterThrowOpened, R::Scoring, 100, "110", false, " 100点です", "DING.WAV"},
};
// clang-format on

bool OnePokaPossible(Context c) {
    // The number of dice is left out on purpose. ClassifyRoll gets it separately, and the row {2,
    // 2, 3, 3, 4} passes true here and still expects a plain Poka.
    return c == Context::FirstThrowOpened;
}

// Runs the faces together for failure output, so {4, 6, 1, 3, 5, 2} reads as 461352.
std::string Describe(const std::vector<int>& faces) {
    std::string s;
    for (int f : faces) s += std::to_string(f);
    return s;
}

TEST(ClassifyRoll, JudgesEachKindOfThrow) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c.faces));
        // The stored array has seven places whatever was thrown, so the count has to tell
        // ClassifyRoll where the throw ends.
        const Judgement j = ClassifyRoll(Stored(c.faces), static_cast<int>(c.faces.size()),
                                         OnePokaPossible(c.context));
        EXPECT_EQ(j.outcome, c.outcome);
        EXPECT_EQ(j.value, c.value);
        EXPECT_EQ(j.scorable, Mask(c.scorable));
        EXPECT_EQ(j.allThrough, c.allThrough);
        // The text is built from the judged outcome and value, not from the row's, so a wrong
        // judgement shows up here as well.
        EXPECT_EQ(OutcomeText(j.outcome, j.value), c.text);
        EXPECT_EQ(InfoOf(j.outcome).sound, c.sound);
    }
}

class JudgeRollTest : public EngineTest {};

// The same cases through the game: the state it leaves, and the first three
// things the board is told, in order.
TEST_F(JudgeRollTest, SetsTheStateAndTellsTheBoard) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c.faces));
        // The rows share one game. Without a fresh state, a seat opened by one row would still be
        // open for a FirstThrowNotOpened row after it.
        S() = GameState{};
        S().CurrentPlayer = 1;
        // A subtotal above 0 is what marks a later throw. With the next line it gives the three
        // contexts: 0 and opened, 0 and not opened, 500 and opened.
        S().TurnSubtotal = c.context == Context::LaterThrowOpened ? 500 : 0;
        if (c.context != Context::FirstThrowNotOpened) Open(1, 500);
        // The wrong values here and on the next line are deliberate: JudgeRoll has to reset
        // RollTaken and clear the marks itself, or the checks below fail.
        S().RollTaken = 123;
        S().DieScorable.fill(kTrue);
        S().DiceToRoll = static_cast<std::int16_t>(c.faces.size());
        S().DieValue = Stored(c.faces);
        board.ClearLog();

        game.JudgeRoll();

        const GameState& s = game.State();
        EXPECT_EQ(s.RollValue, c.value);
        EXPECT_EQ(s.RollTaken, 0);
        EXPECT_EQ(s.AllThrough, c.allThrough ? kTrue : kFalse);
        for (int p = 1; p <= 6; ++p) {
            // Dice out of play are checked too. For the throw {5} the marks are "1", so positions
            // 2 to 6 must have gone from kTrue to kFalse.
            const bool scores =
                p <= static_cast<int>(c.scorable.size()) && c.scorable[p - 1] == '1';
            EXPECT_EQ(s.DieScorable[p], scores ? kTrue : kFalse) << "position " << p;
        }
        const auto log = board.Log();
        // An assertion that stops the test, because the next check takes begin() + 3 and a shorter
        // log would be read past its end.
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
                  (std::vector<std::string>{"lblMESSAGE2=", "lblMESSAGE3=" + c.text,
                                            "sound " + c.sound}));
        // Drops whatever JudgeRoll scheduled to follow, so that no step of this row is still
        // waiting when the next one is set up.
        board.CancelPending();
    }
}

// Six alike: the fanfare plays twice, 1500 ms apart, before the turn goes on.
TEST_F(JudgeRollTest, SixAlikePlaysItsFanfareTwice) {
    S().CurrentPlayer = 1;
    S().DiceToRoll = 6;
    S().DieValue = Stored({4, 4, 4, 4, 4, 4});
    game.JudgeRoll();
    board.RunUntilIdle();
    // The number after @ is the board's time in milliseconds. The prompt to throw again shares
    // 1500 with the second fanfare, so the turn waited out the whole pause.
    EXPECT_EQ(board.Timeline({"sound", "pause", "lblMESSAGE2"}),
              (std::vector<std::string>{"@0 lblMESSAGE2=", "@0 sound PIRO2.WAV", "@0 pause 1500",
                                        "@1500 sound PIRO2.WAV",
                                        "@1500 lblMESSAGE2=ｵｰﾙ通しなのでｻｲｺﾛを振って下さい。"}));
    // Six 4s are worth 4000, and they reach the subtotal without a click on any die.
    EXPECT_EQ(game.State().TurnSubtotal, 4000);
}

TEST(ClassifyRoll, TwoSetsOfOnesAndFivesInEveryArrangement) {
    int arrangements = 0;
    for (int mask = 0; mask < 64; ++mask) {
        // Three set bits mean three 1s and three 5s; masks with any other count are passed over.
        if (std::popcount(static_cast<unsigned>(mask)) != 3) continue;
        std::vector<int> faces;
        // Bit p chooses the face at position p + 1, so mask 7 gives 1, 1, 1, 5, 5, 5. The shift
        // binds tighter than the &, and both bind tighter than the ?: choice.
        for (int p = 0; p < 6; ++p) faces.push_back(mask >> p & 1 ? 1 : 5);
        SCOPED_TRACE(Describe(faces));
        const Judgement j = ClassifyRoll(Stored(faces), 6, true);
        EXPECT_EQ(j.outcome, R::AllScoring);
        // Three 1s count 1000 and three 5s 500, wherever they lie.
        EXPECT_EQ(j.value, 1500);
        EXPECT_EQ(j.scorable, 0x3F);
        EXPECT_TRUE(j.allThrough);
        ++arrangements;
    }
    // Choosing 3 places out of 6 gives 20. The count shows that the filter above did not quietly
    // skip arrangements.
    EXPECT_EQ(arrangements, 20);
}

TEST(ClassifyRoll, AgreesWithTheReferenceOnEveryThrow) {
    int throws = 0;
    int failures = 0;
    for (int n = 1; n <= 6; ++n) {
        int total = 1;
        for (int i = 0; i < n; ++i) total *= 6;
        // Each code below 6 to the power n stands for one throw. The limit on failures keeps a
        // broken rule from flooding the output, and it also ends the loops for larger n.
        for (int code = 0; code < total && failures < 10; ++code) {
            std::vector<int> faces;
            // Reads the code as a number in base 6, lowest digit first. With two dice, code 8
            // gives 8 % 6 + 1 = 3, then 1 % 6 + 1 = 2.
            for (int i = 0, c = code; i < n; ++i, c /= 6) faces.push_back(c % 6 + 1);
            // One bit for each die thrown: four dice give 16 - 1 = 15, the lowest four bits.
            const std::uint8_t inPlay = static_cast<std::uint8_t>((1u << n) - 1);
            for (bool onePoka : {false, true}) {
                const Judgement j = ClassifyRoll(Stored(faces), n, onePoka);
                const Judgement want = ReferenceJudgement(faces, onePoka);
                const bool busted = j.outcome == R::Poka || j.outcome == R::OnePoka;
                // Besides matching the reference, a judgement must keep rules of its own, which
                // catch a mistake that both scorers share: an all-through marks every die in play,
                // no mark lies outside them, a value of 0 goes with a bust and only with one, and
                // OnePoka needs both the flag and six dice.
                const bool ok = j.outcome == want.outcome && j.value == want.value &&
                                j.scorable == want.scorable && j.allThrough == want.allThrough &&
                                (!j.allThrough || j.scorable == inPlay) &&
                                (j.scorable & ~inPlay) == 0 && (j.value == 0) == busted &&
                                (j.outcome != R::OnePoka || (onePoka && n == 6));
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << "throw " << Describe(faces) << " onePoka " << onePoka
                                  << ": got outcome " << static_cast<int>(j.outcome) << " value "
                                  << j.value << " scorable " << int{j.scorable} << " allThrough "
                                  << j.allThrough << "; want outcome "
                                  << static_cast<int>(want.outcome) << " value " << want.value
                                  << " scorable " << int{want.scorable};
                }
            }
            // Counted once for each throw, although each is judged twice, with onePoka off and on.
            ++throws;
        }
    }
    // The sum is 55986. A run cut short by the limit on failures would normally fall below it.
    EXPECT_EQ(throws, 6 + 36 + 216 + 1296 + 7776 + 46656);
}

}  // namespace
}  // namespace koroda::testing
