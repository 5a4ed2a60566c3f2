// Runs the benchmarks and then sets each against its reference from the same
// run, so that the figures compare like with like on whatever machine runs them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Shows the library's usual console output and keeps one ns-per-item figure for each benchmark
// name, worked out from its items_per_second counter. The library calls ReportRuns as results come
// in; Summarise reads only what was stored there, so main calls it once the benchmarks have run.
// Its answer becomes the exit status: 0 with no target missed, 1 otherwise, while unrecognised
// arguments end the program with 2.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the median stands for them all.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Other aggregates, such as the standard deviation, must not get through: they would
            // be stored as if they were speeds.
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const auto items = run.counters.find("items_per_second");
            if (items == run.counters.end() || items->second.value <= 0) continue;
            Figure& f = nsPerItem_[run.run_name.str()];
            // At 20,000,000 items a second this stores 1e9 / 20,000,000 = 50 ns. A median replaces
            // whatever is there; a single repetition never replaces a median.
            if (median || !f.median) f = {1e9 / items->second.value, median};
        }
    }

    // Returns false when a target is missed.
    bool Summarise() const {
        bool met = true;
        std::printf("\n%-44s %12s %12s %9s  %s\n", "measured against its reference", "ns/item",
                    "floor ns", "ratio", "target");
        auto line = [&](const char* what, const char* name, const char* floor, double maxRatio,
                        double maxNs) {
            const double ns = Get(name);
            const double floorNs = Get(floor);
            // Get gives 0 for a name with no stored figure, for instance one filtered out on the
            // command line. Its line is then left out and does not count as missed.
            if (ns <= 0 || floorNs <= 0) return;
            const double ratio = ns / floorNs;
            std::string target;
            bool ok = true;
            // A positive maxRatio decides alone and maxNs is ignored; 0 selects the limit in ns.
            // With maxRatio 5, 40 ns over a floor of 10 ns is 4.00, so met.
            if (maxRatio > 0) {
                target = "ratio <= " + std::to_string(static_cast<int>(maxRatio));
                ok = ratio <= maxRatio;
            } else {
                target = "<= " + std::to_string(static_cast<int>(maxNs)) + " ns";
                ok = ns <= maxNs;
            }
            std::printf("%-44s %12.2f %12.2f %9.2f  %s %s\n", what, ns, floorNs, ratio,
                        target.c_str(), ok ? "met" : "MISSED");
            met = met && ok;
        };
        line("judging a throw / table lookup, per throw", "BM_JudgeThrow", "BM_TableLookup", 5, 0);
        line("throw and judge / one bounded draw", "BM_ThrowAndJudge", "BM_BoundedDraw", 0, 1000);
        line("round of four seats / throw and judge", "BM_FourSeatRound", "BM_ThrowAndJudge", 0,
             1000);
        const double round = Get("BM_FourSeatRound");
        if (round > 0) std::printf("four-seat round: %.0f throws per second\n", 1e9 / round);
        return met;
    }

  private:
    struct Figure {
        double ns = 0;
        bool median = false;
    };
    double Get(const std::string& name) const {
        const auto it = nsPerItem_.find(name);
        return it == nsPerItem_.end() ? 0 : it->second.ns;
    }
    std::map<std::string, Figure> nsPerItem_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Summarise() ? 0 : 1;
}
