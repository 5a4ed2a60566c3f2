// The table that judges a throw by its counts, held to the rules written
// plainly over every throw of one to six dice: the judgement, what each
// temperament sets aside and in which steps, and the units the expert
// chooses among.

#include <gtest/gtest.h>

#include <string>

#include "ReferenceRules.h"
#include "RollTable.h"
#include "TurnValues.h"

namespace koroda::testing {
namespace {

// Checks the engine's table lookup against the plainly written reference rules for every ordered
// throw of one to six dice. Each throw is turned into stored values and packed; its counts find
// the table entry, and its position masks turn the entry's scoring faces back into dice on the
// table. Throws that score with only some of their dice go on to two more comparisons: the steps
// each temperament takes, and the units the expert may choose among.
std::string Describe(const Faces& faces) {
    std::string s;
    for (int f : faces) s += std::to_string(f);
    return s;
}

// Slot 0 stays unused and die i goes to slot i + 1, so a throw of 5, 1 fills slots 1 and 2 and
// leaves 3 to 6 at zero.
std::array<std::int16_t, 7> Stored(const Faces& faces) {
    std::array<std::int16_t, 7> v{};
    for (std::size_t i = 0; i < faces.size(); ++i) v[i + 1] = StoredValueOf(faces[i]);
    return v;
}

// Reads just the first take.count entries, so that two takes compare equal whatever lies in the
// later slots.
std::vector<ReferenceStep> Steps(const DiceTake& take) {
    std::vector<ReferenceStep> steps;
    for (int i = 0; i < take.count; ++i) {
        const TakeStep& step = take.steps[static_cast<std::size_t>(i)];
        steps.push_back({step.points, step.positions});
    }
    return steps;
}

TEST(RollTable, AgreesWithTheRulesOnEveryThrow) {
    int throws = 0;
    for (int n = 1; n <= 6; ++n) {
        for (const Faces& faces : EveryThrowOf(n)) {
            SCOPED_TRACE(Describe(faces));
            const std::array<std::int16_t, 7> values = Stored(faces);
            const PackedThrow thrown = PackThrow(values, n);
            for (int face = 1; face <= 6; ++face) {
                std::uint8_t at = 0;
                for (int i = 0; i < n; ++i) {
                    // Bit i stands for the die at index i: for 5, 1, 5 the mask of face 5 is
                    // binary 101 and that of face 1 is 010.
                    if (faces[i] == face) at |= static_cast<std::uint8_t>(1u << i);
                }
                ASSERT_EQ(thrown.PositionsOf(face), at) << "face " << face;
                ASSERT_EQ(thrown.Count(face), std::popcount(at)) << "face " << face;
            }

            const RollEntry& e = RollEntryOf(thrown.counts);
            const Judgement want = ReferenceJudgement(faces, false);
            ASSERT_EQ(e.outcome, want.outcome);
            ASSERT_EQ(e.value, want.value);
            ASSERT_EQ(e.allThrough, want.allThrough);
            // The entry is found by counts alone and cannot know where the dice lie, so this
            // throw's own masks must supply the positions.
            ASSERT_EQ(thrown.PositionsOfAny(e.scoring), want.scorable);
            ++throws;

            // With nothing scoring, or every die scoring, there is no choice to make: the take
            // rows must be empty, and the comparisons below are skipped.
            if (want.value == 0 || want.allThrough) {
                for (const TableTake& take : e.take) EXPECT_EQ(take.dice, 0);
                continue;
            }
            for (Temperament t : {Temperament::Steady, Temperament::Normal, Temperament::Bold}) {
                SCOPED_TRACE("temperament " + std::to_string(static_cast<int>(t)));
                const std::vector<ReferenceStep> steps = ReferenceMove(t, faces);
                const DiceTake take = TemperamentTake(t, values, n);
                ASSERT_EQ(Steps(take), steps);
                const TableTake& row = e.take[static_cast<std::size_t>(t)];
                EXPECT_EQ(row.points, take.Points());
                EXPECT_EQ(row.dice, take.Dice());
            }

            // A set is set aside only whole; the 1s and 5s beside it one by one.
            ScoringUnits units;
            for (int face = 1; face <= 6; ++face) {
                const int k = thrown.Count(face);
                if (k >= 3) units = {StoredValueOf(face), k, 0, 0};
            }
            // A set of 1s or 5s already holds all dice of that face, so they must not be counted
            // again as singles. For 1, 1, 1, 5, 2 the set is three 1s, ones stays 0 and fives is
            // 1.
            if (units.setValue != kStoredOne) units.ones = thrown.Count(1);
            if (units.setValue != 5) units.fives = thrown.Count(5);
            const ScoringUnits got = UnitsOf(values, want.scorable, n);
            EXPECT_EQ(got.setValue, units.setValue);
            EXPECT_EQ(got.setCount, units.setCount);
            EXPECT_EQ(got.ones, units.ones);
            EXPECT_EQ(got.fives, units.fives);
        }
    }
    // The sum of 6 to the power n, 55986 in all; a generator that skipped or repeated throws would
    // otherwise pass unnoticed.
    EXPECT_EQ(throws, 6 + 36 + 216 + 1296 + 7776 + 46656);
}

}  // namespace
}  // namespace koroda::testing
