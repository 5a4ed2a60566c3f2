// The lookup: every share of one to six dice among the faces, judged and
// moved on by the rules once, when the program is built.

#include "RollTable.h"

namespace koroda {

namespace {

constexpr ShareOfDice Unpack(FaceCounts packed) {
    ShareOfDice c{};
    for (int face = 1; face <= 6; ++face) c[static_cast<std::size_t>(face)] = CountOf(packed, face);
    return c;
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
            const ShareOfDice c = Unpack(low | high << 9);
            RollEntry e{JudgeShare(c)};
            if (e.value > 0 && !e.allThrough) {
                for (Temperament t :
                     {Temperament::Steady, Temperament::Normal, Temperament::Bold}) {
                    e.take[static_cast<std::size_t>(t)] = TemperamentMove(c, t);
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
