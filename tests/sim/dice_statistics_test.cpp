// The dice, fair and loaded, against the chances they are meant to give:
// many seeded throws through the engine's own ThrowDice, judged by a
// chi-square test. The seed is fixed, so the verdict never changes from run
// to run; the threshold is that of a 0.1 % chance.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "Game.h"
#include "HeadlessTable.h"

namespace koroda {
namespace {

constexpr std::uint64_t kSeed = 20240611;
constexpr int kDraws = 600'000;

// Chi-square values that a true distribution passes with 99.9 % chance, by
// degrees of freedom.
constexpr double kCritical[] = {0, 10.828, 13.816, 16.266, 18.467, 20.515};

double ChiSquare(const std::vector<long>& observed, const std::vector<double>& chances) {
    long total = 0;
    for (long o : observed) total += o;
    double x2 = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double expected = chances[i] * static_cast<double>(total);
        const double d = static_cast<double>(observed[i]) - expected;
        x2 += d * d / expected;
    }
    return x2;
}

void ExpectFits(const std::vector<long>& observed, const std::vector<double>& chances) {
    double sum = 0;
    for (double c : chances) sum += c;
    ASSERT_NEAR(sum, 1.0, 1e-12);
    const double x2 = ChiSquare(observed, chances);
    EXPECT_LT(x2, kCritical[observed.size() - 1]) << "chi-square " << x2;
}

// Seat 1, a person, throws again and again with its dice at one level; the
// hand-over after each throw stops at the person's choice or leaves a step
// pending that is never run.
class Dice : public ::testing::Test {
  protected:
    Dice() {
        settings.PlayerCount = 2;
        settings.SoundOn = kFalse;
        settings.PlayKind[1] = Manual;
    }

    // The faces of one throw of n dice.
    std::array<int, 7> Throw(int level, int n) {
        settings.CheatLevel[1] = static_cast<std::int16_t>(level);
        GameState& s = game.MutableState();
        s.CurrentPlayer = 1;
        s.TakenCount = static_cast<std::int16_t>(6 - n);
        s.DiceToRoll = static_cast<std::int16_t>(n);
        s.TurnSubtotal = 0;
        game.ThrowDice();
        std::array<int, 7> faces{};
        for (int p = 1; p <= n; ++p) faces[p] = FaceOf(s.DieValue[p]);
        return faces;
    }

    // How often each face 1 to 6 comes up in kDraws dice thrown n at a time.
    std::vector<long> Faces(int level, int n) {
        std::vector<long> counts(6);
        for (int t = 0; t < kDraws / n; ++t) {
            const auto faces = Throw(level, n);
            for (int p = 1; p <= n; ++p) ++counts[faces[p] - 1];
        }
        return counts;
    }

    Settings settings = Settings::Defaults();
    SeededRandom random{kSeed};
    HeadlessTable table{settings, random};
    Game& game = table.Game();
};

// Chances of the faces 1, 2, 3, 4, 5, 6 given the chance of a 1 (= that of
// a 5) out of `of`; the other four faces share the rest evenly.
std::vector<double> Loaded(int oneAndFive, int of) {
    const double scoring = static_cast<double>(oneAndFive) / of;
    const double other = 1.0 / of;
    return {scoring, other, other, other, scoring, other};
}

// A seed repeats its fractions, and a batch of them is the same as as many
// single draws: fair throws take theirs in one batch, loaded ones one by one.
TEST(SeededFractions, RepeatAndBatchAsSingles) {
    SeededRandom a(kSeed);
    SeededRandom b(kSeed);
    SeededRandom other(kSeed + 1);
    std::array<double, 6> batch{};
    int differ = 0;
    for (int round = 0; round < 1000; ++round) {
        const int n = 1 + round % 6;
        a.Fill(batch.data(), n);
        for (int i = 0; i < n; ++i) {
            const double single = b.Next();
            ASSERT_EQ(batch[static_cast<std::size_t>(i)], single) << round;
            ASSERT_GE(single, 0.0);
            ASSERT_LT(single, 1.0);
            differ += other.Next() != single;
        }
    }
    EXPECT_GT(differ, 3400);
}

TEST_F(Dice, FairFacesAreEven) {
    ExpectFits(Faces(0, 6), std::vector<double>(6, 1.0 / 6));
}

TEST_F(Dice, LoadedLevelsFavourOneAndFive) {
    struct Level {
        int level;
        int oneAndFive;
        int of;
    };
    // Levels 1 to 3 on six dice; level 4 on two dice, which never brings a
    // special throw and so shows its per-die draws alone.
    const Level levels[] = {{1, 2, 8}, {2, 3, 10}, {3, 4, 12}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        ExpectFits(Faces(l.level, 6), Loaded(l.oneAndFive, l.of));
    }
    SCOPED_TRACE(4);
    ExpectFits(Faces(4, 2), Loaded(6, 16));
}

// The chance of each face of level 4's per-die draws.
constexpr std::array<double, 7> kLevel4 = {0,        6.0 / 16, 1.0 / 16, 1.0 / 16,
                                           1.0 / 16, 6.0 / 16, 1.0 / 16};

double SumOfPowers(int k) {
    double sum = 0;
    for (int f = 1; f <= 6; ++f) sum += std::pow(kLevel4[f], k);
    return sum;
}

TEST_F(Dice, Level4SpecialThrowsOfSixDice) {
    // What the throw shows. Per-die draws can show each pattern by chance,
    // so each pattern's chance is its special throw's plus that.
    enum { AllAlike, ThreePairs, StraightA, StraightB, Other };
    const std::array<int, 7> straightA{0, 6, 5, 2, 4, 1, 3};
    const std::array<int, 7> straightB{0, 3, 5, 6, 4, 2, 1};
    std::vector<long> seen(5);
    for (int t = 0; t < kDraws / 6; ++t) {
        const auto f = Throw(4, 6);
        if (f[1] == f[2] && f[2] == f[3] && f[3] == f[4] && f[4] == f[5] && f[5] == f[6]) {
            ++seen[AllAlike];
        } else if (f[1] == f[4] && f[2] == f[5] && f[3] == f[6]) {
            ++seen[ThreePairs];
        } else if (f == straightA) {
            ++seen[StraightA];
        } else if (f == straightB) {
            ++seen[StraightB];
        } else {
            ++seen[Other];
        }
    }

    const double perDie = 10.0 / 15;
    // Three equal draws for the pairs make six alike.
    const double alike = 1.0 / 15 + 2.0 / 15 * (6.0 / 216) + perDie * SumOfPowers(6);
    const double pairs =
        2.0 / 15 * (1 - 6.0 / 216) + perDie * (std::pow(SumOfPowers(2), 3) - SumOfPowers(6));
    double straightByChance = perDie;
    for (int f = 1; f <= 6; ++f) straightByChance *= kLevel4[f];
    const double straight = 1.0 / 15 + straightByChance;
    ExpectFits(seen, {alike, pairs, straight, straight, 1 - alike - pairs - 2 * straight});
}

TEST_F(Dice, Level4AllAlikeOfFiveDice) {
    std::vector<long> seen(2);  // all alike, not
    for (int t = 0; t < kDraws / 5; ++t) {
        const auto f = Throw(4, 5);
        const bool alike = f[1] == f[2] && f[2] == f[3] && f[3] == f[4] && f[4] == f[5];
        ++seen[alike ? 0 : 1];
    }
    const double alike = 1.0 / 15 + 14.0 / 15 * SumOfPowers(5);
    ExpectFits(seen, {alike, 1 - alike});
}

}  // namespace
}  // namespace koroda
