// A round's statistics save as the window's thread pays for it: the lock,
// the look at the file, the re-read when another game has saved since, the
// sum and the atomic write. The target: at most 10 ms at 1,000 names, also
// when every save must re-read the file. Prints each figure and whether the
// target is met (exit status 1 when it is missed).
//
//   koroda_statistics_bench [benchmark options]

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "StatisticsFile.h"

namespace {

using koroda::NameStatistics;
using koroda::StatisticsFile;
using koroda::StatisticsTable;

constexpr double kTargetMs = 10.0;

// Names as players type them, with every counter in use.
StatisticsTable Table(int names) {
    StatisticsTable t;
    for (int k = 0; k < names; ++k) {
        NameStatistics& n = t["プレーヤー" + std::to_string(k)];
        n.games = 40 + k;
        n.rounds = 300 + k;
        n.roundsWon = 75;
        n.turns = 4000 + k;
        n.banks = 1800;
        n.pokas = 2100;
        n.onePokas = 90;
        n.cheatPenalties = 3;
        n.bankedPoints = 1234567 + k;
        n.turnPoints = 987654 - k;
        n.bestTurn = 13950;
        n.bestRound = 12100;
        n.settlementPoints = -41000 + k;
    }
    return t;
}

// One round of four seats.
StatisticsTable Round() {
    StatisticsTable t;
    for (const char* name : {"あなた", "並野凡太", "堅物岩子", "捨鉢一八"}) {
        NameStatistics& n = t[name];
        n.rounds = 1;
        n.turns = 9;
        n.banks = 4;
        n.pokas = 5;
        n.bankedPoints = 6100;
        n.turnPoints = 6100;
        n.bestTurn = 2300;
        n.bestRound = 10150;
        n.settlementPoints = 2000;
    }
    return t;
}

// afterAnotherGame: another game saves between two of ours, so that every
// save of ours reads the whole file again. Only our save is timed.
void RoundSave(benchmark::State& state, bool afterAnotherGame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("statistics.json");
    StatisticsFile other(path);
    other.Load();
    other.Add(Table(static_cast<int>(state.range(0))));
    StatisticsFile mine(path);
    mine.Load();
    const StatisticsTable round = Round();
    const StatisticsTable othersRound = {{"ほかのゲーム", round.begin()->second}};
    for (auto _ : state) {
        if (afterAnotherGame) other.Add(othersRound);
        const auto start = std::chrono::steady_clock::now();
        const auto save = mine.Add(round);
        const auto end = std::chrono::steady_clock::now();
        if (save.outcome != koroda::StatisticsSave::Outcome::Saved) {
            state.SkipWithError("the save failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RoundSave(benchmark::State& state) {
    RoundSave(state, false);
}
void BM_RoundSaveAfterAnotherGame(benchmark::State& state) {
    RoundSave(state, true);
}
BENCHMARK(BM_RoundSave)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundSaveAfterAnotherGame)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

class TargetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed_ = true;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const auto items = run.counters.find("items_per_second");
            if (items == run.counters.end() || items->second.value <= 0) continue;
            Figure& f = ms_[run.run_name.str()];
            if (median || !f.median) f = {1e3 / items->second.value, median};
        }
    }

    bool Summarise() const {
        bool met = !failed_;
        for (const char* name :
             {"BM_RoundSave/1000/manual_time", "BM_RoundSaveAfterAnotherGame/1000/manual_time"}) {
            const auto it = ms_.find(name);
            if (it == ms_.end()) continue;
            const bool ok = it->second.ms <= kTargetMs;
            std::printf("%-48s %8.2f ms  target <= %.0f ms %s\n", name, it->second.ms, kTargetMs,
                        ok ? "met" : "MISSED");
            met = met && ok;
        }
        return met;
    }

  private:
    struct Figure {
        double ms = 0;
        bool median = false;
    };
    std::map<std::string, Figure> ms_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Summarise() ? 0 : 1;
}
