#include <gtest/gtest.h>

#include "RollJudging.h"

namespace koroda {
namespace {

TEST(JudgeRoll, Smoke) {
    std::array<std::int16_t, 7> v{0, 10, 10, 10, 5, 5, 5};
    const Judgement j = ClassifyRoll(v, 6, false);
    EXPECT_EQ(j.outcome, RollOutcome::AllScoring);
    EXPECT_EQ(j.value, 1500);
}

}  // namespace
}  // namespace koroda
