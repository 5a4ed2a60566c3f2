#include "TwoSeatSolver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace koroda {

namespace {
using R = TwoSeatRound;
constexpr int N = R::kScores;

// A full pass changes no value by more than this once the play holds still.
constexpr double kSettled = 1e-6;
// Quick passes go on until no value changes by more than this.
constexpr double kQuickSettled = 1e-10;
constexpr int kMostFullPasses = 100;
// The first plays are poor ones (from values of 0, a seat hardly ever goes
// out); a better play comes sooner from another full pass than from
// settling such a play to the last digit.
constexpr int kMostQuickPasses = 200;

// Threads that share out the indexes of one job and wait for each other.
class Workers {
  public:
    explicit Workers(unsigned count) {
        for (unsigned i = 1; i < count; ++i) threads_.emplace_back([this] { Serve(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
    }

    // job(i) for every i below count; returns when all are done.
    void Run(std::size_t count, const std::function<void(std::size_t)>& job) {
        {
            std::lock_guard lock(mutex_);
            job_ = &job;
            count_ = count;
            next_ = 0;
            busy_ = static_cast<unsigned>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        Work();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

  private:
    void Work() {
        for (std::size_t i = next_++; i < count_; i = next_++) (*job_)(i);
    }
    void Serve() {
        unsigned seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
            }
            Work();
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    unsigned busy_ = 0;
    unsigned generation_ = 0;
    bool stop_ = false;
    std::vector<std::jthread> threads_;
};

// Where one state's turn leads by the play of the last full pass: a
// constant for the ends that settle the round or hand over to the second
// seat's last turn (whose values never change), and the chance of each
// state along one line of the other kind of turn: the First turn at
// (a, b) leads to Second turns (a', b), the Second turn to First turns (a, b').
struct Row {
    double constant = 0;
    int lo = 0;
    std::vector<double> chances;
};

std::size_t Cell(int a, int b) {
    return static_cast<std::size_t>(a) * N + static_cast<std::size_t>(b);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
}  // namespace

TwoSeatTable::Values SolveTwoSeats(unsigned threads, std::FILE* log, TwoSeatSolveReport* report) {
    const auto start = std::chrono::steady_clock::now();
    Workers workers(std::max(threads, 1u));
    TwoSeatTable::Values v;
    v.first.assign(static_cast<std::size_t>(N) * N, 0);
    v.second.assign(static_cast<std::size_t>(N) * N, 0);
    v.last.assign(static_cast<std::size_t>(R::kOutScores) * N, 0);
    const TwoSeatValueOf values = [&v](const TwoSeatState& s) {
        const std::size_t i = TwoSeatTable::IndexOf(s);
        const std::size_t pair = static_cast<std::size_t>(N) * N;
        if (i < pair) return v.first[i];
        if (i < 2 * pair) return v.second[i - pair];
        return v.last[i - 2 * pair];
    };
    auto turnOf = [&values](const TwoSeatState& s) {
        return TurnWorth(0, TwoSeatTurnEnds(s, values), TwoSeatTurnTop(s));
    };

    // The second seat's last turn ends the round, whatever it does.
    workers.Run(v.last.size(), [&](std::size_t i) {
        const TwoSeatState s{TwoSeatTurn::SecondLast, static_cast<int>(i / N),
                             static_cast<int>(i % N)};
        v.last[i] = TwoSeatValue(s, turnOf(s));
    });
    if (log) std::fprintf(log, "last turns: %.1f s\n", Seconds(start));

    std::vector<Row> firstRows(v.first.size());
    std::vector<Row> secondRows(v.second.size());
    // The row of the turn at `s`, played as `turn` plays it.
    auto rowOf = [&values](const TwoSeatState& s, const TurnWorth& turn) {
        const TurnWorth::EndChances ends = turn.Ends();
        std::vector<double> line(N, 0);
        Row row;
        auto add = [&](const TwoSeatNext& next, double chance) {
            if (chance == 0) return;
            if (next.settled || next.state.turn == TwoSeatTurn::SecondLast) {
                row.constant += chance * ValueOf(next, values);
            } else {
                line[static_cast<std::size_t>(
                    s.turn == TwoSeatTurn::First ? next.state.first : next.state.second)] += chance;
            }
        };
        for (std::size_t k = 0; k < ends.banked.size(); ++k) {
            add(AfterTurn(s, TwoSeatEnd::Banked, static_cast<std::int32_t>(k) * R::kStep),
                ends.banked[k]);
        }
        add(AfterTurn(s, TwoSeatEnd::Nothing), ends.nothing);
        add(AfterTurn(s, TwoSeatEnd::OnePoka), ends.onePoka);
        int lo = 0;
        int hi = N - 1;
        while (lo < hi && line[static_cast<std::size_t>(lo)] == 0) ++lo;
        while (hi > lo && line[static_cast<std::size_t>(hi)] == 0) --hi;
        row.lo = lo;
        row.chances.assign(line.begin() + lo, line.begin() + hi + 1);
        return row;
    };

    // The states of one diagonal a + b = d lead only to higher diagonals,
    // to themselves and, through OnePokas, to lower ones: highest first.
    auto cellsOf = [](int d, auto&& each) {
        for (int a = std::max(0, d - (N - 1)); a <= std::min(d, N - 1); ++a) each(a, d - a);
    };
    auto diagonalSize = [](int d) { return std::min(d, N - 1) - std::max(0, d - (N - 1)) + 1; };

    TwoSeatSolveReport r;
    for (;;) {
        const auto passStart = std::chrono::steady_clock::now();
        std::vector<double> changes(v.first.size(), 0);
        for (int d = 2 * (N - 1); d >= 0; --d) {
            const int a0 = std::max(0, d - (N - 1));
            workers.Run(static_cast<std::size_t>(diagonalSize(d)), [&](std::size_t k) {
                const int a = a0 + static_cast<int>(k);
                const int b = d - a;
                const std::size_t c = Cell(a, b);
                const TwoSeatState first{TwoSeatTurn::First, a, b};
                const TurnWorth firstTurn = turnOf(first);
                const double f = TwoSeatValue(first, firstTurn);
                double change = std::abs(f - v.first[c]);
                v.first[c] = f;
                firstRows[c] = rowOf(first, firstTurn);
                const TwoSeatState second{TwoSeatTurn::Second, a, b};
                const TurnWorth secondTurn = turnOf(second);
                const double g = TwoSeatValue(second, secondTurn);
                change = std::max(change, std::abs(g - v.second[c]));
                v.second[c] = g;
                secondRows[c] = rowOf(second, secondTurn);
                changes[c] = change;
            });
        }
        ++r.fullPasses;
        r.lastChange = *std::max_element(changes.begin(), changes.end());
        if (log) {
            std::fprintf(log, "full pass %d: %.1f s, largest change %.3g\n", r.fullPasses,
                         Seconds(passStart), r.lastChange);
            std::fflush(log);
        }
        if (r.lastChange < kSettled || r.fullPasses >= kMostFullPasses) break;

        // The values of this play, from the rows alone. A First row reads
        // down a column of the Second values: a copy turned on its side
        // keeps those reads side by side in memory.
        const auto quickStart = std::chrono::steady_clock::now();
        std::vector<double> secondByColumn(v.second.size());
        for (int a = 0; a < N; ++a) {
            for (int b = 0; b < N; ++b) secondByColumn[Cell(b, a)] = v.second[Cell(a, b)];
        }
        int quick = 0;
        double change = 0;
        do {
            change = 0;
            for (int d = 2 * (N - 1); d >= 0; --d) {
                cellsOf(d, [&](int a, int b) {
                    const std::size_t c = Cell(a, b);
                    const Row& fr = firstRows[c];
                    double f = fr.constant;
                    const double* column = &secondByColumn[Cell(b, fr.lo)];
                    for (std::size_t i = 0; i < fr.chances.size(); ++i) {
                        f += fr.chances[i] * column[i];
                    }
                    change = std::max(change, std::abs(f - v.first[c]));
                    v.first[c] = f;
                    const Row& sr = secondRows[c];
                    double g = sr.constant;
                    const double* row = &v.first[Cell(a, sr.lo)];
                    for (std::size_t i = 0; i < sr.chances.size(); ++i) g += sr.chances[i] * row[i];
                    change = std::max(change, std::abs(g - v.second[c]));
                    v.second[c] = g;
                    secondByColumn[Cell(b, a)] = g;
                });
            }
            ++quick;
        } while (change > kQuickSettled && quick < kMostQuickPasses);
        r.quickPasses += quick;
        if (log) {
            std::fprintf(log, "  %d quick passes: %.1f s, last change %.3g\n", quick,
                         Seconds(quickStart), change);
            std::fflush(log);
        }
    }
    if (log) {
        std::fprintf(log, "solved in %.1f s: %d full passes, %d quick passes\n", Seconds(start),
                     r.fullPasses, r.quickPasses);
    }
    if (report) *report = r;
    return v;
}

}  // namespace koroda
