#include "RollJudging.h"

#include "GameState.h"
#include "NumText.h"

namespace koroda {

namespace {

constexpr std::uint8_t kAllSix = 0x3F;

// Scores the 1s and 5s among the dice whose value is not `except`, and marks
// them and the dice of `except` scorable.
struct Singles {
    int points = 0;
    std::uint8_t scorable = 0;
    bool left = false;  // some die scores nothing
};

Singles ScoreSingles(const std::array<std::int16_t, 7>& values, int n, int except) {
    Singles s;
    for (int p = 1; p <= n; ++p) {
        const int v = values[p];
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << (p - 1));
        if (v == except) {
            s.scorable |= bit;
        } else if (v == kStoredOne) {
            s.points += 100;
            s.scorable |= bit;
        } else if (v == 5) {
            s.points += 50;
            s.scorable |= bit;
        } else {
            s.left = true;
        }
    }
    return s;
}

Judgement Whole(RollOutcome outcome, int value) {
    return {outcome, static_cast<std::int16_t>(value), kAllSix, true};
}

// A set (of `setValue`, worth `setPoints`) with the other 1s and 5s.
Judgement WithSingles(const std::array<std::int16_t, 7>& values, int n, int setValue,
                      int setPoints, RollOutcome outcome) {
    const Singles s = ScoreSingles(values, n, setValue);
    return {outcome, static_cast<std::int16_t>(setPoints + s.points), s.scorable, !s.left};
}

}  // namespace

Judgement ClassifyRoll(const std::array<std::int16_t, 7>& values, int n, bool onePokaPossible) {
    std::array<int, 11> count{};
    for (int p = 1; p <= n; ++p) ++count[values[p]];

    // Among equal counts the lowest stored value wins, so faces 2 to 6 come before face 1.
    int top = 0;
    int topValue = 0;
    int countsOfTwo = 0;
    int countsOfThree = 0;
    int otherTriple = 0;
    for (int v = 2; v <= 10; ++v) {
        if (count[v] > top) {
            top = count[v];
            topValue = v;
        }
        if (count[v] == 2) ++countsOfTwo;
        if (count[v] == 3) {
            ++countsOfThree;
            if (v != topValue) otherTriple = v;
        }
    }

    switch (top) {
        case 6:
            return Whole(RollOutcome::SixOfAKind, topValue * 1000);
        case 5:
            return WithSingles(values, n, topValue, topValue * 400, RollOutcome::FiveOfAKind);
        case 4:
            if (countsOfTwo > 0) return Whole(RollOutcome::NikoNiko, 2000);
            return WithSingles(values, n, topValue, topValue * 200, RollOutcome::FourOfAKind);
        case 3: {
            if (countsOfThree == 2) return Whole(RollOutcome::AllScoring, (topValue + otherTriple) * 100);
            Judgement j = WithSingles(values, n, topValue, topValue * 100, RollOutcome::Scoring);
            if (j.allThrough) j.outcome = RollOutcome::AllScoring;
            return j;
        }
        case 2:
            if (countsOfTwo == 3) return Whole(RollOutcome::NikoNiko, 2000);
            break;
        case 1:
            if (n == 6) return Whole(RollOutcome::Straight, 3000);
            onePokaPossible = false;
            break;
        default:
            break;
    }

    // Only single 1s and 5s can score.
    Judgement j = WithSingles(values, n, -1, 0, RollOutcome::Scoring);
    if (j.allThrough) {
        j.outcome = RollOutcome::AllScoring;
    } else if (j.value == 0) {
        j.outcome = (onePokaPossible && n == 6) ? RollOutcome::OnePoka : RollOutcome::Poka;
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
