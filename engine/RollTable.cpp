#include "RollTable.h"

namespace koroda {

namespace {

using Counts = std::array<int, 7>;  // dice per face 1..6

constexpr Counts Unpack(FaceCounts packed) {
    Counts c{};
    for (int face = 1; face <= 6; ++face) c[static_cast<std::size_t>(face)] = CountOf(packed, face);
    return c;
}

// The judging rules on a throw's counts. The largest count is found over the
// stored values 2, 3, ..., 10 in rising order, a strictly greater count
// winning, so faces 2 to 6 come before face 1 among equal counts.
constexpr RollEntry Judge(const Counts& c) {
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

    RollEntry e;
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

// The computers' moves on a throw's counts. The largest group is the face
// with the most dice, the first of 1, 2, ..., 6 among equals.
constexpr TableTake Move(const Counts& c, Temperament temperament) {
    int size = 0;
    int group = 0;
    for (int face = 1; face <= 6; ++face) {
        if (c[static_cast<std::size_t>(face)] > size) {
            size = c[static_cast<std::size_t>(face)];
            group = face;
        }
    }
    TableTake t;
    auto add = [&](int face, int dice, int points) {
        t.faces |= FaceBit(face);
        t.dice = static_cast<std::uint8_t>(t.dice + dice);
        t.points = static_cast<std::int16_t>(t.points + points);
    };
    const int ones = c[1];
    const int fives = c[5];
    if (size >= 3) {
        t.setFace = static_cast<std::uint8_t>(group);
        add(group, size, SetPoints(StoredValueOf(group), size));
        // Steady takes the 5s outside the set too; the others throw them again.
        if (group != 1 && ones > 0) add(1, ones, ones * SinglePoints(kStoredOne));
        if (temperament == Temperament::Steady && group != 5 && fives > 0) {
            add(5, fives, fives * SinglePoints(5));
        }
    } else if (temperament == Temperament::Steady) {
        if (ones > 0) add(1, ones, ones * SinglePoints(kStoredOne));
        if (fives > 0) add(5, fives, fives * SinglePoints(5));
    } else if (group == 1 && size == 2) {
        add(1, 2, 2 * SinglePoints(kStoredOne));
    } else if (ones > 0) {
        // Then exactly one 1: two would be the largest group.
        add(1, 1, SinglePoints(kStoredOne));
    } else {
        // Only 5s score; the one at the lowest position is taken.
        t.lowestFive = true;
        t.dice = 1;
        t.points = static_cast<std::int16_t>(SinglePoints(5));
    }
    return t;
}

// The counts of faces 1 to 3 (or 4 to 6) in the nine bits of a half.
constexpr int SumOfHalf(unsigned half) {
    return static_cast<int>((half & 7) + ((half >> 3) & 7) + ((half >> 6) & 7));
}
constexpr bool ValidHalf(unsigned half) {
    return SumOfHalf(half) <= 6;
}
// How many ways there are to share at most `dice` dice among three faces.
constexpr int SharesOfThree(int dice) {
    return (dice + 1) * (dice + 2) * (dice + 3) / 6;
}

constexpr detail::RollIndex MakeIndex() {
    detail::RollIndex index{};
    // The low half ranks its shares by their dice, fewest first, so that the
    // shares that fit beside a high half are the first ranks.
    int rank = 0;
    for (int dice = 0; dice <= 6; ++dice) {
        for (unsigned half = 0; half < 512; ++half) {
            if (SumOfHalf(half) == dice) index.lowRank[half] = static_cast<std::uint16_t>(rank++);
        }
    }
    int base = 0;
    for (unsigned half = 0; half < 512; ++half) {
        if (!ValidHalf(half)) continue;
        index.highBase[half] = static_cast<std::uint16_t>(base);
        base += SharesOfThree(6 - SumOfHalf(half));
    }
    return index;
}

constexpr std::array<RollEntry, 924> MakeTable(const detail::RollIndex& index) {
    std::array<RollEntry, 924> table{};
    for (unsigned high = 0; high < 512; ++high) {
        if (!ValidHalf(high)) continue;
        for (unsigned low = 0; low < 512; ++low) {
            if (SumOfHalf(low) + SumOfHalf(high) > 6) continue;
            const Counts c = Unpack(low | high << 9);
            RollEntry e = Judge(c);
            if (e.value > 0 && !e.allThrough) {
                for (Temperament t :
                     {Temperament::Steady, Temperament::Normal, Temperament::Bold}) {
                    e.take[static_cast<std::size_t>(t)] = Move(c, t);
                }
            }
            table[index.highBase[high] + index.lowRank[low]] = e;
        }
    }
    return table;
}

}  // namespace

namespace detail {
constinit const RollIndex kRollIndex = MakeIndex();
constinit const std::array<RollEntry, 924> kRollTable = MakeTable(MakeIndex());
}  // namespace detail

void PackedDice::Repack(const std::array<std::int16_t, 7>& values, int diceToRoll) {
    thrown_ = PackThrow(values, diceToRoll);
    entry_ = &RollEntryOf(thrown_.counts);
    values_ = values;
    dice_ = static_cast<std::int16_t>(diceToRoll);
}

}  // namespace koroda
