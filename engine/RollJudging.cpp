#include "RollJudging.h"

#include <bit>

#include "GameState.h"
#include "NumText.h"

namespace koroda {

namespace {

constexpr std::uint8_t kAllSix = 0x3F;

// Outcome of a throw that is not one of the whole patterns, by its largest
// count; below four the singles decide further.
constexpr std::array<RollOutcome, 7> kByLargestCount{
    RollOutcome::Scoring,    RollOutcome::Scoring,     RollOutcome::Scoring,
    RollOutcome::Scoring,    RollOutcome::FourOfAKind, RollOutcome::FiveOfAKind,
    RollOutcome::SixOfAKind,
};

Judgement Whole(RollOutcome outcome, int value) {
    return {outcome, static_cast<std::int16_t>(value), kAllSix, true};
}

// Each stored value has a field: four bits of a word for its count, six bits
// of another for the positions showing it. The fields run in the order that
// breaks ties between equal counts, faces 2 to 6 before face 1, so the
// lowest field wins.
constexpr std::array<std::int16_t, 6> kValueOfField{2, 3, 4, 5, 6, kStoredOne};
constexpr int kFieldOfFive = 3;
constexpr int kFieldOfOne = 5;
constexpr std::uint32_t kFields = 0x111111;  // a one in each count field
constexpr std::uint32_t kBit3s = 8 * kFields;

// What one die of each stored value adds: one to its field's count, and
// its field's bit for position 1.
constexpr auto kCountOf = [] {
    std::array<std::uint32_t, 11> add{};
    for (int field = 0; field < 6; ++field) add[kValueOfField[field]] = 1u << (4 * field);
    return add;
}();
constexpr auto kPositionOf = [] {
    std::array<std::uint64_t, 11> add{};
    for (int field = 0; field < 6; ++field) add[kValueOfField[field]] = 1ull << (6 * field);
    return add;
}();

// Bit 3 of each count field that holds k or more: a count of at most 6 plus
// 8 - k carries into bit 3 exactly then.
constexpr std::uint32_t AtLeast(std::uint32_t counts, int k) {
    return (counts + static_cast<std::uint32_t>(8 - k) * kFields) & kBit3s;
}

// How many count fields have bit 3 set.
constexpr int FieldsSet(std::uint32_t bit3s) {
    return static_cast<int>((((bit3s >> 3) * kFields) >> 20) & 0xF);
}

}  // namespace

// One pass over the dice gathers each value's count and positions; the rest
// is arithmetic on those, with few branches, since judging runs on every throw.
Judgement ClassifyRoll(const std::array<std::int16_t, 7>& values, int n, bool onePokaPossible) {
    std::uint32_t counts = 0;
    std::uint64_t where = 0;
#pragma GCC unroll 6
    for (int p = 1; p <= 6; ++p) {
        if (p > n) break;
        counts += kCountOf[values[p]];
        where |= kPositionOf[values[p]] << (p - 1);
    }
    auto count = [counts](int field) { return static_cast<int>((counts >> (4 * field)) & 0xF); };
    auto at = [where](int field) {
        return static_cast<std::uint8_t>((where >> (6 * field)) & 0x3F);
    };

    // The largest count is how many k there are that some field reaches.
    int top = 0;
#pragma GCC unroll 6
    for (int k = 1; k <= 6; ++k) top += AtLeast(counts, k) != 0;
    // With no dice every field counts 0 and field 0 is as good as any.
    const std::uint32_t largest = top == 0 ? kBit3s : AtLeast(counts, top);
    const int topField = std::countr_zero(largest) / 4;
    const int topValue = kValueOfField[topField];
    const int pairs = FieldsSet(AtLeast(counts, 2) & ~AtLeast(counts, 3));
    const std::uint32_t setsOfThree = AtLeast(counts, 3) & ~AtLeast(counts, 4);

    // Throws in which every die scores as one pattern.
    const bool nikoNiko = (top == 4 && pairs > 0) || (top == 2 && pairs == 3);
    const bool twoSets = top == 3 && FieldsSet(setsOfThree) == 2;
    const bool straight = top == 1 && n == 6;
    if (nikoNiko || twoSets || straight) {
        if (twoSets) {
            const int otherValue = kValueOfField[(std::bit_width(setsOfThree) - 1) / 4];
            return Whole(RollOutcome::AllScoring,
                         SetPoints(topValue, 3) + SetPoints(otherValue, 3));
        }
        return straight ? Whole(RollOutcome::Straight, 3000) : Whole(RollOutcome::NikoNiko, 2000);
    }

    // Otherwise a set of three or more with the other 1s and 5s, or the 1s
    // and 5s alone.
    const bool set = top >= 3;
    const int ones = set && topField == kFieldOfOne ? 0 : count(kFieldOfOne);
    const int fives = set && topField == kFieldOfFive ? 0 : count(kFieldOfFive);
    Judgement j;
    j.value = static_cast<std::int16_t>(SetPoints(topValue, top) + ones * SinglePoints(kStoredOne) +
                                        fives * SinglePoints(5));
    j.scorable =
        static_cast<std::uint8_t>(at(kFieldOfOne) | at(kFieldOfFive) | (set ? at(topField) : 0));
    j.allThrough = j.scorable == (1u << n) - 1;
    j.outcome = kByLargestCount[top];
    if (top < 4) {
        if (j.allThrough) {
            j.outcome = RollOutcome::AllScoring;
        } else if (j.value == 0) {
            j.outcome = onePokaPossible && n == 6 ? RollOutcome::OnePoka : RollOutcome::Poka;
        }
    }
    return j;
}

const OutcomeInfo& InfoOf(RollOutcome outcome) {
    static constexpr OutcomeInfo kTable[] = {
        /* SixOfAKind  */ {"オールぞろ目です！　", "点！", true, "PIRO2.WAV"},
        /* Straight    */ {"ストレートです！　3000点！", "", false, "PAPA.WAV"},
        /* NikoNiko    */ {"ニコニコです！　2000点！", "", false, "PAPA.WAV"},
        /* FiveOfAKind */ {"５ぞろ目です！　", "点！", true, "CHIME.WAV"},
        /* FourOfAKind */ {"４ぞろ目です！　", "点！", true, "CHIME.WAV"},
        /* OnePoka     */ {"ワンポカです！　－1000点！", "", false, "KANE3.WAV"},
        /* AllScoring  */ {"オール通しです！　", "点", true, "BEL2.WAV"},
        /* Poka        */ {"ポカです！　", "点", true, "KAN1.WAV"},
        /* Scoring     */ {"", "点です", true, "DING.WAV"},
    };
    return kTable[static_cast<int>(outcome)];
}

std::string OutcomeText(RollOutcome outcome, std::int16_t value) {
    const OutcomeInfo& info = InfoOf(outcome);
    std::string text(info.head);
    if (info.showsValue) {
        text += NumText(value);
        text += info.tail;
    }
    return text;
}

}  // namespace koroda
