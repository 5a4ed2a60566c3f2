#pragma once
// The judging of one throw: its kind, its value, which dice score and whether
// every die scores. Everything it decides depends only on how many dice show
// each face, so the rule is written once on those counts (JudgeShare); the
// table the game looks a throw up in (RollTable) is built from it. Pure, so
// that it can be checked over every throw.

#include <array>
#include <cstdint>
#include <string>

#include "Faces.h"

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

// A set of faces: bit f - 1 for face f.
using FaceSet = std::uint8_t;
constexpr FaceSet FaceBit(int face) {
    return static_cast<FaceSet>(1u << (face - 1));
}

// How many dice show each face: face f's count in bits 3(f - 1) to 3f - 1.
using FaceCounts = std::uint32_t;

constexpr int CountOf(FaceCounts counts, int face) {
    return static_cast<int>((counts >> (3 * (face - 1))) & 7);
}

// The dice of a throw shared among the faces: element f for face f 1..6.
using ShareOfDice = std::array<int, 7>;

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

// The rules' judgement of one share of dice among the faces.
struct ShareJudgement {
    // Poka when nothing scores: whether that costs 1000 depends on the turn,
    // not on the dice.
    RollOutcome outcome = RollOutcome::Poka;
    bool allThrough = false;
    FaceSet scoring = 0;  // the faces whose dice score
    // The face of the set among the dice that can be set aside whole (the
    // last of 2, 3, 4, 5, 6, 1 with three or more dice), 0 for none.
    std::uint8_t unitSetFace = 0;
    std::int16_t value = 0;
};

// The judging rules on a throw's counts. The largest count is found over the
// stored values 2, 3, ..., 10 in rising order, a strictly greater count
// winning, so faces 2 to 6 come before face 1 among equal counts.
constexpr ShareJudgement JudgeShare(const ShareOfDice& c) {
    int dice = 0;
    FaceSet present = 0;
    for (int face = 1; face <= 6; ++face) {
        dice += c[static_cast<std::size_t>(face)];
        if (c[static_cast<std::size_t>(face)] > 0) present |= FaceBit(face);
    }
    int top = 0;
    int topFace = 0;
    for (int face : {2, 3, 4, 5, 6, 1}) {
        if (c[static_cast<std::size_t>(face)] > top) {
            top = c[static_cast<std::size_t>(face)];
            topFace = face;
        }
    }
    auto facesCounting = [&](int k) {
        int faces = 0;
        for (int face = 1; face <= 6; ++face) faces += c[static_cast<std::size_t>(face)] == k;
        return faces;
    };

    ShareJudgement e;
    auto whole = [&](RollOutcome outcome, int value) {
        e.outcome = outcome;
        e.value = static_cast<std::int16_t>(value);
        e.scoring = present;
        e.allThrough = true;
    };
    // The set of setFace (none for 0), with the other 1s and 5s.
    auto setWithSingles = [&](int setFace) {
        int value = setFace != 0 ? SetPoints(StoredValueOf(setFace), top) : 0;
        FaceSet scoring = setFace != 0 ? FaceBit(setFace) : 0;
        for (int single : {1, 5}) {
            const int n = c[static_cast<std::size_t>(single)];
            if (single == setFace || n == 0) continue;
            value += n * SinglePoints(StoredValueOf(single));
            scoring |= FaceBit(single);
        }
        e.value = static_cast<std::int16_t>(value);
        e.scoring = scoring;
        e.allThrough = scoring == present;
    };

    if (top == 6) {
        whole(RollOutcome::SixOfAKind, SetPoints(StoredValueOf(topFace), 6));
    } else if (top == 5) {
        setWithSingles(topFace);
        e.outcome = RollOutcome::FiveOfAKind;
    } else if (top == 4 && facesCounting(2) > 0) {
        whole(RollOutcome::NikoNiko, 2000);
    } else if (top == 4) {
        setWithSingles(topFace);
        e.outcome = RollOutcome::FourOfAKind;
    } else if (top == 3 && facesCounting(3) == 2) {
        int other = 0;
        for (int face = 1; face <= 6; ++face) {
            if (face != topFace && c[static_cast<std::size_t>(face)] == 3) other = face;
        }
        whole(RollOutcome::AllScoring,
              SetPoints(StoredValueOf(topFace), 3) + SetPoints(StoredValueOf(other), 3));
    } else if (top == 3) {
        setWithSingles(topFace);
        e.outcome = e.allThrough ? RollOutcome::AllScoring : RollOutcome::Scoring;
    } else if (top == 2 && facesCounting(2) == 3) {
        whole(RollOutcome::NikoNiko, 2000);
    } else if (top == 1 && dice == 6) {
        whole(RollOutcome::Straight, 3000);
    } else {
        setWithSingles(0);
        e.outcome = e.allThrough  ? RollOutcome::AllScoring
                    : e.value > 0 ? RollOutcome::Scoring
                                  : RollOutcome::Poka;
    }

    for (int face : {2, 3, 4, 5, 6, 1}) {
        if (c[static_cast<std::size_t>(face)] >= 3) e.unitSetFace = static_cast<std::uint8_t>(face);
    }
    return e;
}

// The outcome of a throw of diceToRoll dice so judged, for its turn: a throw
// of six that scores nothing is a OnePoka where that would cost 1000.
constexpr RollOutcome OutcomeFor(const ShareJudgement& e, int diceToRoll, bool onePokaPossible) {
    return e.value == 0 && onePokaPossible && diceToRoll == 6 ? RollOutcome::OnePoka : e.outcome;
}

// JudgeShare on the dice of a throw, with the positions that score.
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
