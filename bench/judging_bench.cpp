// Judging every six-dice throw as the game does (packing its counts and
// looking them up in the rules' table), against looking each one up in a
// table of whole judgements made beforehand: that lookup is the floor that
// no judging can beat. The table of the floor comes from the rule applied
// directly (ClassifyRoll).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "GameState.h"
#include "RollJudging.h"
#include "RollTable.h"

namespace koroda {
namespace {

constexpr int kThrows = 46656;  // 6^6

struct AllThrows {
    std::vector<std::array<std::int16_t, 7>> values;
    std::vector<Judgement> table;  // by Index(values)

    AllThrows() {
        values.resize(kThrows);
        table.resize(kThrows);
        for (int i = 0; i < kThrows; ++i) {
            int rest = i;
            for (int p = 1; p <= 6; ++p) {
                values[i][p] = StoredValueOf(rest % 6 + 1);
                rest /= 6;
            }
            table[i] = ClassifyRoll(values[i], 6, true);
        }
    }
};

const AllThrows& Throws() {
    static const AllThrows all;
    return all;
}

// Position p's face minus 1 is the p-th base-6 digit.
inline int Index(const std::array<std::int16_t, 7>& v) {
    int index = 0;
    for (int p = 6; p >= 1; --p) index = index * 6 + FaceOf(v[p]) - 1;
    return index;
}

void BM_TableLookup(benchmark::State& state) {
    const AllThrows& all = Throws();
    for (auto _ : state) {
        for (const auto& v : all.values) benchmark::DoNotOptimize(all.table[Index(v)]);
    }
    state.SetItemsProcessed(state.iterations() * kThrows);
}
BENCHMARK(BM_TableLookup);

void BM_JudgeThrow(benchmark::State& state) {
    const AllThrows& all = Throws();
    for (auto _ : state) {
        for (const auto& v : all.values)
            benchmark::DoNotOptimize(JudgementOf(PackThrow(v, 6), 6, true));
    }
    state.SetItemsProcessed(state.iterations() * kThrows);
}
BENCHMARK(BM_JudgeThrow);

}  // namespace
}  // namespace koroda
