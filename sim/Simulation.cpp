/*
 * Plays many rounds of the game without a display, checks the game state along the way, and
 * gathers per-seat statistics with their standard errors. PlayTables splits the rounds into
 * shares, RunJobs runs PlayTable once for each share, and Merge joins the results after all shares
 * have ended. Within a table the engine drives everything: its listener and prompt callbacks
 * update one SimResult, and the first fault recorded there stops play. Tables share no state
 * except the optional progress counters, which are atomic.
 */
#include "Simulation.h"

#include <cmath>
#include <thread>

#include "ExpertPolicy.h"
#include "HeadlessTable.h"
#include "Progress.h"
#include "RoundExpertPolicy.h"
#include "TableInvariants.h"
#include "TwoSeatTableForPlay.h"

namespace koroda {

// Dividing sumSquares by n - 1 gives the sample variance of a round's points, and dividing again
// by n gives that of their mean. One round has no spread to measure and would divide by zero, so
// fewer than two give 0.
double SeatStats::StdErrPoints(std::uint64_t rounds) const {
    if (rounds < 2) return 0;
    const double n = static_cast<double>(rounds);
    return std::sqrt(sumSquares / (n - 1) / n);
}

namespace {
// Notes the first fault of a table. Out of the way of the checks, which run
// at every step and almost never find one.
[[gnu::cold]] [[gnu::noinline]] void Fail(SimResult& result, const GameState& s,
                                          const std::string& where, const std::string& what) {
    // Later faults are dropped, so the text names the round and place where things first went
    // wrong.
    if (result.fault.empty()) {
        result.fault = "round " + std::to_string(s.RoundNo) + ", " + where + ": " + what;
    }
}
}  // namespace

SimResult PlayTable(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds,
                    const TableHooks& hooks) {
    Settings settings = Settings::Defaults();
    const int count = static_cast<int>(seats.size());
    settings.PlayerCount = static_cast<std::int16_t>(count);
    settings.SoundOn = kFalse;
    for (int seat = 1; seat <= count; ++seat) {
        // Settings and game state number seats from 1, the seats vector from 0; hence the seat - 1
        // throughout.
        settings.PlayKind[seat] = seats[seat - 1].kind;
        settings.CheatLevel[seat] = seats[seat - 1].cheat;
    }

    SeededRandom seeded(seed);
    ExpertPolicy expert;
    RoundExpertPolicy meijin(TwoSeatTableForPlay());
    HeadlessTable table(settings, hooks.dice ? *hooks.dice : seeded);
    Game& game = table.Game();
    for (int seat = 1; seat <= count; ++seat) {
        const std::int16_t kind = seats[seat - 1].kind;
        if (kind != kExpertSeat && kind != kMeijinSeat) continue;
        // Any computer kind hands the throw over; the policy chooses.
        settings.PlayKind[seat] = AutoNormal;
        // The two policies are different classes, so one branch is cast to the common base to give
        // the conditional a single type.
        game.SetSeatPolicy(seat, kind == kExpertSeat ? static_cast<SeatPolicy*>(&expert) : &meijin);
    }
    const GameState& s = game.State();
    if (hooks.begins) hooks.begins(s);

    SimResult result;
    result.seats.resize(seats.size());
    auto fail = [&](const std::string& where, const std::string& what) {
        Fail(result, s, where, what);
    };

    // The outcomes come from the engine itself, never from its texts: the
    // headless table gets none.
    struct Tally final : GameEvents {
        const GameState& s;
        const int count;
        SimResult& result;
        const decltype(fail)& report;
        Tally(const GameState& state, int seats, SimResult& r, const decltype(fail)& f)
            : GameEvents(kThrowJudged | kTurnEnded), s(state), count(seats), result(r), report(f) {}

        void ThrowJudged(int, RollOutcome) override {
            ++result.throws;
            if (ThrowFault(s, count)) [[unlikely]] {
                ReportThrow();
            }
        }
        // Works the fault out a second time for its text, so that ThrowJudged only has to test for
        // one.
        [[gnu::cold]] [[gnu::noinline]] void ReportThrow() {
            report("throw " + std::to_string(result.throws), ThrowFault(s, count).Text());
        }
        void TurnEnded(int seat, TurnEnd how, std::int32_t) override {
            if (how == TurnEnd::OnePoka) ++result.seats[seat - 1].onePokas;
            if (how == TurnEnd::CheatPenalty) ++result.seats[seat - 1].penalties;
        }
    } tally(s, count, result, fail);
    game.AddListener(&tally);

    table.onInform = [&](Icon) {
        if (const TableFault fault = ScoresFault(s, count)) fail("message box", fault.Text());
    };
    std::uint64_t throwsCounted = 0;
    table.onAsk = [&] {
        // Checked before anything is counted, so a round with a faulty settlement adds nothing to
        // the rounds or the seats' points. Returning false declines the next round.
        if (const TableFault fault = SettlementFault(s, count)) {
            fail("settlement", fault.Text());
            return false;
        }
        ++result.rounds;
        result.turns += static_cast<std::uint64_t>(s.TurnNo);
        if (RunProgress* progress = hooks.progress) {
            progress->rounds.fetch_add(1, std::memory_order_relaxed);
            // Adds only the throws since the last settled round, as result.throws is a running
            // total. Relaxed order is enough: the counters guard no other data.
            progress->throws.fetch_add(result.throws - throwsCounted, std::memory_order_relaxed);
            throwsCounted = result.throws;
        }
        const double n = static_cast<double>(result.rounds);
        for (int seat = 1; seat <= count; ++seat) {
            SeatStats& stats = result.seats[seat - 1];
            if (seat == s.RoundLeader) ++stats.roundsWon;
            // Welford's update: delta is taken from the old mean, the second factor from the new
            // one, so no points need storing. Points 10 then 20 give mean 10, squares 0, then mean
            // 15, squares 10 * 5 = 50; StdErrPoints(2) is then sqrt(50 / 1 / 2) = 5.
            const double x = s.RoundPoints[seat];
            const double delta = x - stats.meanPoints;
            stats.meanPoints += delta / n;
            stats.sumSquares += delta * (x - stats.meanPoints);
        }
        if (hooks.settled) hooks.settled(s);
        return result.rounds < rounds;
    };

    const auto start = std::chrono::steady_clock::now();
    // The chain runs here, step after step, checked after every one; the
    // first fault stops play.
    game.StartGame();
    result.steps = table.Run([&] {
        if (StepFault(s)) [[unlikely]] {
            fail("step", StepFault(s).Text());
        }
        // Also stops for faults noted during the step by the listener or the callbacks, not just
        // those found here.
        return result.fault.empty();
    });
    result.elapsed = std::chrono::steady_clock::now() - start;
    result.tableMs = table.TableTime();
    // The chain of play must only ever end at the last continue prompt.
    if (result.fault.empty() && result.rounds < rounds)
        fail("end", "play stopped before the round ended");
    for (int seat = 1; seat <= count; ++seat) result.seats[seat - 1].gameTotal = s.GameTotal[seat];
    return result;
}

void RunJobs(unsigned jobs, const std::function<void(unsigned job)>& play) {
    // A single job runs on the caller's thread. Otherwise the jthreads join when the vector is
    // destroyed, so the function returns only after every job has ended and what play refers to
    // stays alive that long.
    if (jobs == 1) return play(0);
    std::vector<std::jthread> threads;
    threads.reserve(jobs);
    for (unsigned job = 0; job < jobs; ++job) threads.emplace_back(play, job);
}

std::uint64_t SeedOfJob(std::uint64_t seed, unsigned job) {
    // Job 0 keeps the seed itself, so a run on one table repeats PlayTable with that seed.
    if (job == 0) return seed;
    // SplitMix64's finaliser: neighbouring jobs get unrelated seeds.
    std::uint64_t z = seed + job * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Merge(SimResult& a, const SimResult& b) {
    // Both counts are taken before a.rounds grows below, since every seat's update needs the old
    // ones.
    const double na = static_cast<double>(a.rounds);
    const double nb = static_cast<double>(b.rounds);
    if (a.seats.size() < b.seats.size()) a.seats.resize(b.seats.size());
    for (std::size_t i = 0; i < b.seats.size(); ++i) {
        SeatStats& x = a.seats[i];
        const SeatStats& y = b.seats[i];
        if (na + nb > 0) {
            // Chan, Golub and LeVeque's pairwise update of mean and squares.
            const double delta = y.meanPoints - x.meanPoints;
            // With mean 15 and squares 50 over 2 rounds, joined by one round of 30, delta is 15:
            // the mean becomes 15 + 15 * 1 / 3 = 20 and the squares 50 + 225 * 2 / 3 = 200, as if
            // all three had been played at one table. The mean must not move before delta is
            // taken.
            x.meanPoints += delta * nb / (na + nb);
            x.sumSquares += y.sumSquares + delta * delta * na * nb / (na + nb);
        }
        x.roundsWon += y.roundsWon;
        x.gameTotal += y.gameTotal;
        x.penalties += y.penalties;
        x.onePokas += y.onePokas;
    }
    a.rounds += b.rounds;
    a.turns += b.turns;
    a.throws += b.throws;
    a.steps += b.steps;
    a.tableMs += b.tableMs;
    if (a.fault.empty()) a.fault = b.fault;
}

SimResult PlayTables(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds,
                     unsigned jobs, RunProgress* progress) {
    if (jobs < 1) jobs = 1;
    // No more tables than rounds, so that no table gets an empty share when there are rounds to
    // play.
    if (jobs > rounds) jobs = rounds > 0 ? static_cast<unsigned>(rounds) : 1;
    const auto start = std::chrono::steady_clock::now();
    std::vector<SimResult> tables(jobs);
    auto play = [&](unsigned job) {
        // The first rounds % jobs tables take one round more: 10 rounds on 4 jobs make 3, 3, 2 and
        // 2.
        const std::uint64_t share = rounds / jobs + (job < rounds % jobs ? 1 : 0);
        TableHooks hooks;
        hooks.progress = progress;
        // Each job writes only its own element of a vector already at full size, so no lock is
        // needed.
        tables[job] = PlayTable(seats, SeedOfJob(seed, job), share, hooks);
        if (jobs > 1 && !tables[job].fault.empty()) {
            tables[job].fault = "table " + std::to_string(job + 1) + ", " + tables[job].fault;
        }
    };
    RunJobs(jobs, play);

    SimResult result;
    result.seats.resize(seats.size());
    // Merged in table order, not in order of finishing, so the sums and the fault kept do not
    // depend on thread timing.
    for (const SimResult& table : tables) Merge(result, table);
    result.jobs = jobs;
    // Time on the clock for the whole run, where tableMs is the sum over the tables.
    result.elapsed = std::chrono::steady_clock::now() - start;
    return result;
}

}  // namespace koroda
