// A round's statistics save, at 1,000 and 10,000 names.
//
// BM_RoundSave*: the file's own work, which the statistics keeper does on a
// thread of its own: the lock, the look at the file, the re-read when
// another game has saved since, the sum and the atomic write.
//
// BM_KeeperRoundSaveAfterAnotherGame: what the window's thread pays for the
// same save through the keeper, another game having saved just before: the
// round's last throw through the game, which hands the round over (the
// engine's own work for the throw included, a few microseconds), and the
// receipt of every answer of the file's thread, the table as the file holds
// it included. The target: at most 10 ms at 1,000 names.
//
// Prints each figure; the window's thread's against its target (exit status
// 1 when it is missed), the file's work for information.
//
//   koroda_statistics_bench [benchmark options]

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "Game.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"
#include "StatisticsFile.h"
#include "StatisticsKeeper.h"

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
// Rounds of two people through the keeper, as the statistics keeper's test
// plays them: seat 1 goes out with a bank, seat 2 scores nothing.
void BM_KeeperRoundSaveAfterAnotherGame(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString path = StatisticsFile::DefaultPath();
    StatisticsFile other(path);
    other.Load();
    other.Add(Table(static_cast<int>(state.range(0))));
    const StatisticsTable othersRound = {{"ほかのゲーム", Round().begin()->second}};

    koroda::Settings settings = koroda::Settings::Defaults();
    settings.PlayerName[1] = "あなた";
    settings.PlayerName[2] = "並野凡太";
    settings.PlayKind[1] = koroda::Manual;
    settings.PlayKind[2] = koroda::Manual;
    settings.PlayerCount = 2;
    koroda::testing::RecordingBoard board;
    koroda::testing::ScriptedRandom random;
    koroda::Game game(board, settings, random);
    koroda::StatisticsKeeper keeper(settings);
    keeper.Follow(game, nullptr);
    int heard = 0;
    QObject::connect(&keeper, &koroda::StatisticsKeeper::Changed, [&heard] { ++heard; });
    auto play = [&](std::initializer_list<int> faces) {
        random.Faces(faces);
        game.ClickThrow();
        board.RunUntilIdle();
    };
    // The rounds of あなた in the file, -1 while it cannot be read.
    auto saved = [&path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::int64_t{-1};
        const auto table = koroda::ParseStatistics(file.readAll());
        if (!table || !table->count("あなた")) return std::int64_t{-1};
        return table->at("あなた").rounds;
    };
    std::int64_t rounds = 0;
    for (auto _ : state) {
        game.StartGame();
        board.RunUntilIdle();
        game.MutableState().RoundScore[1] = 9000;
        game.MutableState().History[1] = {"  9000"};
        play({1, 1, 1, 1, 1, 2});
        game.ClickStop();
        board.RunUntilIdle();
        other.Add(othersRound);
        QCoreApplication::processEvents();

        // Seat 2's throw ends the round.
        QElapsedTimer clock;
        clock.start();
        play({2, 2, 3, 3, 4, 6});
        qint64 ns = clock.nsecsElapsed();
        ++rounds;
        // The answers, however many, until the round is in the file: only the
        // turns of the event loop that took one count.
        for (;;) {
            const int before = heard;
            clock.start();
            QCoreApplication::processEvents();
            const qint64 took = clock.nsecsElapsed();
            if (heard == before) {
                // The file's thread's core is left to it meanwhile.
                QThread::usleep(200);
                continue;
            }
            ns += took;
            if (saved() == rounds) break;
        }
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_KeeperRoundSaveAfterAnotherGame)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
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
            std::printf("%-52s %8.2f ms  on the file's thread\n", name, it->second.ms);
        }
        const char* window = "BM_KeeperRoundSaveAfterAnotherGame/1000/manual_time";
        if (const auto it = ms_.find(window); it != ms_.end()) {
            const bool ok = it->second.ms <= kTargetMs;
            std::printf("%-52s %8.2f ms  on the window's thread, target <= %.0f ms %s\n", window,
                        it->second.ms, kTargetMs, ok ? "met" : "MISSED");
            met = met && ok;
        } else {
            std::printf("%-52s not measured\n", window);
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Summarise() ? 0 : 1;
}
