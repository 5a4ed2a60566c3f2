#include "Simulation.h"

#include <cmath>
#include <thread>

#include "ExpertPolicy.h"
#include "Game.h"
#include "RoundExpertPolicy.h"
#include "SilentBoard.h"
#include "TableInvariants.h"
#include "TwoSeatTableForPlay.h"

namespace koroda {

double SeatStats::StdErrPoints(std::uint64_t rounds) const {
    if (rounds < 2) return 0;
    const double n = static_cast<double>(rounds);
    return std::sqrt(sumSquares / (n - 1) / n);
}

SimResult PlayTable(const std::vector<SeatSetup>& seats, std::uint64_t seed, std::uint64_t rounds,
                    const TableHooks& hooks) {
    Settings settings = Settings::Defaults();
    const int count = static_cast<int>(seats.size());
    settings.PlayerCount = static_cast<std::int16_t>(count);
    settings.SoundOn = kFalse;
    for (int seat = 1; seat <= count; ++seat) {
        settings.PlayKind[seat] = seats[seat - 1].kind;
        settings.CheatLevel[seat] = seats[seat - 1].cheat;
    }

    SilentBoard board;
    SeededRandom seeded(seed);
    ExpertPolicy expert;
    RoundExpertPolicy meijin(TwoSeatTableForPlay());
    Game game(board, settings, hooks.dice ? *hooks.dice : seeded);
    for (int seat = 1; seat <= count; ++seat) {
        const std::int16_t kind = seats[seat - 1].kind;
        if (kind != kExpertSeat && kind != kMeijinSeat) continue;
        // Any computer kind hands the throw over; the policy chooses.
        settings.PlayKind[seat] = AutoNormal;
        game.SetSeatPolicy(seat, kind == kExpertSeat ? static_cast<SeatPolicy*>(&expert) : &meijin);
    }
    const GameState& s = game.State();
    if (hooks.begins) hooks.begins(s);

    SimResult result;
    result.seats.resize(seats.size());
    auto fail = [&](const std::string& where, const std::string& what) {
        if (result.fault.empty()) {
            result.fault = "round " + std::to_string(s.RoundNo) + ", " + where + ": " + what;
        }
    };

    // The outcomes come from the engine itself, never from its texts: the
    // silent board gets none.
    struct Tally final : GameEvents {
        const GameState& s;
        const int count;
        SimResult& result;
        const decltype(fail)& report;
        Tally(const GameState& state, int seats, SimResult& r, const decltype(fail)& f)
            : s(state), count(seats), result(r), report(f) {}

        void ThrowJudged(int, RollOutcome) override {
            ++result.throws;
            if (std::string fault = CheckThrow(s, count); !fault.empty()) {
                report("throw " + std::to_string(result.throws), fault);
            }
        }
        void TurnEnded(int seat, TurnEnd how, std::int32_t) override {
            if (how == TurnEnd::OnePoka) ++result.seats[seat - 1].onePokas;
            if (how == TurnEnd::CheatPenalty) ++result.seats[seat - 1].penalties;
        }
    } tally(s, count, result, fail);
    game.AddListener(&tally);

    board.onInform = [&](Icon) {
        if (std::string fault = CheckScores(s, count); !fault.empty()) fail("message box", fault);
    };
    board.onAsk = [&] {
        if (std::string fault = CheckSettlement(s, count); !fault.empty()) {
            fail("settlement", fault);
            return false;
        }
        ++result.rounds;
        result.turns += static_cast<std::uint64_t>(s.TurnNo);
        const double n = static_cast<double>(result.rounds);
        for (int seat = 1; seat <= count; ++seat) {
            SeatStats& stats = result.seats[seat - 1];
            if (seat == s.RoundLeader) ++stats.roundsWon;
            const double x = s.RoundPoints[seat];
            const double delta = x - stats.meanPoints;
            stats.meanPoints += delta / n;
            stats.sumSquares += delta * (x - stats.meanPoints);
        }
        if (hooks.settled) hooks.settled(s);
        return result.rounds < rounds;
    };

    const auto start = std::chrono::steady_clock::now();
    game.StartGame();
    // Checked after every step; the first fault stops play.
    while (board.RunNext()) {
        ++result.steps;
        if (std::string fault = CheckStep(s); !fault.empty()) fail("step", fault);
        if (!result.fault.empty()) board.CancelPending();
    }
    result.elapsed = std::chrono::steady_clock::now() - start;
    result.tableMs = board.Now();
    // The chain of play must only ever end at the last continue prompt.
    if (result.fault.empty() && result.rounds < rounds)
        fail("end", "play stopped before the round ended");
    for (int seat = 1; seat <= count; ++seat) result.seats[seat - 1].gameTotal = s.GameTotal[seat];
    return result;
}

std::uint64_t SeedOfJob(std::uint64_t seed, unsigned job) {
    if (job == 0) return seed;
    // SplitMix64's finaliser: neighbouring jobs get unrelated seeds.
    std::uint64_t z = seed + job * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Merge(SimResult& a, const SimResult& b) {
    const double na = static_cast<double>(a.rounds);
    const double nb = static_cast<double>(b.rounds);
    if (a.seats.size() < b.seats.size()) a.seats.resize(b.seats.size());
    for (std::size_t i = 0; i < b.seats.size(); ++i) {
        SeatStats& x = a.seats[i];
        const SeatStats& y = b.seats[i];
        if (na + nb > 0) {
            // Chan, Golub and LeVeque's pairwise update of mean and squares.
            const double delta = y.meanPoints - x.meanPoints;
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
                     unsigned jobs) {
    if (jobs < 1) jobs = 1;
    if (jobs > rounds) jobs = rounds > 0 ? static_cast<unsigned>(rounds) : 1;
    const auto start = std::chrono::steady_clock::now();
    std::vector<SimResult> tables(jobs);
    auto play = [&](unsigned job) {
        const std::uint64_t share = rounds / jobs + (job < rounds % jobs ? 1 : 0);
        tables[job] = PlayTable(seats, SeedOfJob(seed, job), share);
        if (jobs > 1 && !tables[job].fault.empty()) {
            tables[job].fault = "table " + std::to_string(job + 1) + ", " + tables[job].fault;
        }
    };
    if (jobs == 1) {
        play(0);
    } else {
        std::vector<std::jthread> threads;
        threads.reserve(jobs);
        for (unsigned job = 0; job < jobs; ++job) threads.emplace_back(play, job);
    }

    SimResult result;
    result.seats.resize(seats.size());
    for (const SimResult& table : tables) Merge(result, table);
    result.jobs = jobs;
    result.elapsed = std::chrono::steady_clock::now() - start;
    return result;
}

}  // namespace koroda
