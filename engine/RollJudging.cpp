/*
 * Judges a throw and words its message: the rules see only how many dice show each face, so the
 * scoring positions are recovered afterwards from the scoring faces.
 */
#include "RollJudging.h"

#include "NumText.h"

namespace koroda {

Judgement ClassifyRoll(const std::array<std::int16_t, 7>& values, int n, bool onePokaPossible) {
    ShareOfDice share{};
    for (int p = 1; p <= n; ++p) ++share[static_cast<std::size_t>(FaceOf(values[p]))];
    const ShareJudgement e = JudgeShare(share);
    Judgement j;
    j.outcome = OutcomeFor(e, n, onePokaPossible);
    j.value = e.value;
    j.allThrough = e.allThrough;
    for (int p = 1; p <= n; ++p) {
        // Dice showing 1, 3, 3, 3, 2 are worth 400 with faces 1 and 3 scoring, so bits 0 to 3 are
        // set.
        if (e.scoring & FaceBit(FaceOf(values[p]))) j.scorable |= FaceBit(p);
    }
    return j;
}

const OutcomeInfo& InfoOf(RollOutcome outcome) {
    // Indexed by the enumerator's number, so the rows must keep RollOutcome's order; the points
    // written into Straight and NikoNiko must match those JudgeShare gives.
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
    // A Poka's value of 0 is still shown, as a blank and 0.
    if (info.showsValue) {
        text += NumText(value);
        text += info.tail;
    }
    return text;
}

}  // namespace koroda
