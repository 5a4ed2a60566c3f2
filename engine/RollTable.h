#pragma once
// A throw counted once and judged by one table. Everything the rules decide
// about a throw (its kind, its value, which faces score, what each
// temperament sets aside) depends only on how many dice show each face, and
// one to six dice share themselves among the faces in just 924 ways. So the
// answer for each is worked out once, from the rules (JudgeShare in
// RollJudging.h, TemperamentMove in ComputerMoves.h), and a throw is judged
// by packing its counts and looking them up; where the dice lie is packed
// beside the counts in the same pass.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "ComputerMoves.h"
#include "Faces.h"
#include "RollJudging.h"

namespace koroda {

// One throw packed: the counts, and for each face the positions showing it
// (face f's six bits from bit 6(f - 1), bit p - 1 of them for position p).
struct PackedThrow {
    FaceCounts counts = 0;
    std::uint64_t positions = 0;

    // What one die showing `face` (1 to 6) adds, at position p.
    static constexpr FaceCounts CountOfFace(int face) { return FaceCounts{1} << (3 * (face - 1)); }
    static constexpr std::uint64_t PositionOfFace(int face, int p) {
        return std::uint64_t{1} << (6 * (face - 1) + (p - 1));
    }
    int Count(int face) const { return CountOf(counts, face); }
    std::uint8_t PositionsOf(int face) const {
        return static_cast<std::uint8_t>((positions >> (6 * (face - 1))) & 0x3F);
    }
    // The same throw with only the dice at `kept` (bit p - 1 for position p).
    PackedThrow Only(std::uint8_t kept) const {
        PackedThrow t;
        t.positions = positions & (0x041041041ull * kept);
        for (int face = 1; face <= 6; ++face) {
            t.counts |= static_cast<FaceCounts>(std::popcount(t.PositionsOf(face)))
                        << (3 * (face - 1));
        }
        return t;
    }
    // The positions showing any of these faces.
    std::uint8_t PositionsOfAny(FaceSet faces) const {
        std::uint64_t x = positions & kFieldsOf[faces];
        x |= x >> 18;
        x |= x >> 12;
        x |= x >> 6;
        return static_cast<std::uint8_t>(x & 0x3F);
    }

  private:
    // The six position bits of every face in the set.
    static constexpr auto kFieldsOf = [] {
        std::array<std::uint64_t, 64> fields{};
        for (unsigned set = 0; set < 64; ++set) {
            for (int face = 1; face <= 6; ++face) {
                if (set & FaceBit(face)) fields[set] |= 0x3Full << (6 * (face - 1));
            }
        }
        return fields;
    }();
};

namespace detail {
// What one die of each stored value (2 to 6, and 10 for face 1) adds.
inline constexpr auto kCountBit = [] {
    std::array<FaceCounts, 11> add{};
    for (int face = 1; face <= 6; ++face) add[StoredValueOf(face)] = 1u << (3 * (face - 1));
    return add;
}();
inline constexpr auto kPositionBit = [] {
    std::array<std::uint64_t, 11> add{};
    for (int face = 1; face <= 6; ++face) add[StoredValueOf(face)] = 1ull << (6 * (face - 1));
    return add;
}();
}  // namespace detail

// The dice at positions 1..diceToRoll of stored values (face 1 as 10). The
// values beyond them are left out without a branch: how many dice are
// thrown changes from throw to throw.
inline PackedThrow PackThrow(const std::array<std::int16_t, 7>& values, int diceToRoll) {
    PackedThrow t;
#pragma GCC unroll 6
    for (int p = 1; p <= 6; ++p) {
        const auto v = static_cast<std::size_t>(values[static_cast<std::size_t>(p)]);
        const std::uint64_t in = p <= diceToRoll ? ~0ull : 0;
        t.counts += detail::kCountBit[v] & static_cast<FaceCounts>(in);
        t.positions |= (detail::kPositionBit[v] << (p - 1)) & in;
    }
    return t;
}

inline std::uint8_t TableTake::PositionsIn(const PackedThrow& thrown) const {
    const std::uint8_t fives = thrown.PositionsOf(5);
    return static_cast<std::uint8_t>(thrown.PositionsOfAny(faces) |
                                     (lowestFive ? fives & -fives : 0));
}

// The rules' answer for one way of sharing the dice among the faces: its
// judgement (JudgeShare), and each temperament's move (TemperamentMove),
// by Temperament; the move is empty for a throw that reaches none (one that
// scores nothing or with every die).
struct RollEntry : ShareJudgement {
    std::array<TableTake, 3> take{};
};

namespace detail {
// Entries are numbered by faces 4 to 6 (the counts' high nine bits), then by
// faces 1 to 3 (the low nine bits) among the shares that still fit.
struct RollIndex {
    std::array<std::uint16_t, 512> highBase;
    std::array<std::uint16_t, 512> lowRank;
};
extern const RollIndex kRollIndex;
extern const std::array<RollEntry, 924> kRollTable;
}  // namespace detail

inline const RollEntry& RollEntryOf(FaceCounts counts) {
    return detail::kRollTable[detail::kRollIndex.highBase[counts >> 9] +
                              detail::kRollIndex.lowRank[counts & 0x1FF]];
}

// The judgement of the dice at positions 1..diceToRoll packed in `thrown`,
// whose entry in the table is `e`; onePokaPossible as for ClassifyRoll.
inline Judgement JudgementOf(const RollEntry& e, PackedThrow thrown, int diceToRoll,
                             bool onePokaPossible) {
    Judgement j;
    j.outcome = OutcomeFor(e, diceToRoll, onePokaPossible);
    j.value = e.value;
    j.scorable = thrown.PositionsOfAny(e.scoring);
    j.allThrough = e.allThrough;
    return j;
}
inline Judgement JudgementOf(PackedThrow thrown, int diceToRoll, bool onePokaPossible) {
    return JudgementOf(RollEntryOf(thrown.counts), thrown, diceToRoll, onePokaPossible);
}

// A throw packed once, kept with the dice it was packed from: reading it
// again packs afresh only where the dice have changed since, as in a state
// prepared from outside, since comparing costs less than packing.
class PackedDice {
  public:
    // The dice at positions 1..diceToRoll of `values`, packed; Entry() is
    // then their entry in the table.
    const PackedThrow& Of(const std::array<std::int16_t, 7>& values, int diceToRoll) {
        if (diceToRoll != dice_ || std::memcmp(&values[1], &values_[1], 6 * sizeof values[1]) != 0)
            [[unlikely]] {
            Repack(values, diceToRoll);
        }
        return thrown_;
    }
    // For whoever throws, as the dice land: each position's value, then the
    // packing of the dice thrown, whose entry in the table it looks up.
    void Land(std::size_t position, std::int16_t value) { values_[position] = value; }
    PackedThrow Landed(FaceCounts counts, std::uint64_t positions, int diceToRoll) {
        thrown_.counts = counts;
        thrown_.positions = positions;
        dice_ = static_cast<std::int16_t>(diceToRoll);
        entry_ = &RollEntryOf(counts);
        return thrown_;
    }
    const RollEntry& Entry() const { return *entry_; }

  private:
    [[gnu::cold]] void Repack(const std::array<std::int16_t, 7>& values, int diceToRoll);

    PackedThrow thrown_;
    const RollEntry* entry_ = &RollEntryOf(0);
    std::array<std::int16_t, 7> values_{};
    std::int16_t dice_ = -1;
};

}  // namespace koroda
