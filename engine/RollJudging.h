#pragma once
// The judging of one throw: its kind, its value, which dice score and whether
// every die scores. Pure, so that it can be checked over every throw.

#include <array>
#include <cstdint>
#include <string>

#include "GameState.h"

namespace koroda {

// The points of a set: `count` dice (3 to 6) of one stored value. Fewer dice
// are no set and score nothing, which lets the judging use it unguarded.
constexpr int SetPoints(int storedValue, int count) {
    constexpr std::array<int, 7> kPerPoint{0, 0, 0, 100, 200, 400, 1000};
    return storedValue * kPerPoint[count];
}

// The points of a die that scores alone: a 1 or a 5.
constexpr int SinglePoints(int storedValue) {
    return storedValue == kStoredOne ? 100 : storedValue == 5 ? 50 : 0;
}

enum class RollOutcome : std::uint8_t {
    SixOfAKind,
    Straight,
    NikoNiko,
    FiveOfAKind,
    FourOfAKind,
    OnePoka,
    AllScoring,
    Poka,
    Scoring,
};

struct Judgement {
    RollOutcome outcome = RollOutcome::Poka;
    std::int16_t value = 0;
    // Bit p - 1 is set when the die at position p scores.
    std::uint8_t scorable = 0;
    bool allThrough = false;
};

// values[1..diceToRoll] hold stored values (face 1 as 10). onePokaPossible
// is whether a throw that scores nothing would cost 1000: the turn's first
// throw of six dice by a seat that has opened.
Judgement ClassifyRoll(const std::array<std::int16_t, 7>& values, int diceToRoll,
                       bool onePokaPossible);

// The fixed part of an outcome: its message is head + NumText(value) + tail,
// or head alone when the value is not shown.
struct OutcomeInfo {
    const char* head;
    const char* tail;
    bool showsValue;
    const char* sound;
};

const OutcomeInfo& InfoOf(RollOutcome outcome);

std::string OutcomeText(RollOutcome outcome, std::int16_t value);

}  // namespace koroda
