/*
 * Estimates how much a seat gains over the expert by playing the same rounds twice and averaging
 * the differences. PairedGain splits the rounds among jobs, and each job calls Play once with the
 * seats as given and once with the expert in the seat. TurnKeyedRandom derives every throw from
 * the seed, round, turn and throw number, so a play that throws more often in one turn does not
 * shift the dice of later turns. The differences gather in a GainStats per job, and these are
 * merged once all jobs are done.
 */
#include "PairedGain.h"

#include <cmath>

namespace koroda {

namespace {
// Both the shifts and the odd multipliers can be undone, so two different inputs never give the
// same output.
std::uint64_t Mixed(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Dice that depend only on the round, the turn and the throw within the
// turn, so that both plays of a round throw the same dice as long as they
// throw at all.
class TurnKeyedRandom final : public Random {
  public:
    explicit TurnKeyedRandom(std::uint64_t seed) : seed_(seed), generator_(seed) {}
    // Must come before the first Reseed, which reads the state through this pointer. The state is
    // not owned and has to live as long as dice are thrown.
    void Watch(const GameState& s) { state_ = &s; }

    void Reseed() override {
        const std::int32_t round = state_->RoundNo;
        const std::int32_t turn = state_->TurnNo;
        throwInTurn_ = round == round_ && turn == turn_ ? throwInTurn_ + 1 : 0;
        round_ = round;
        turn_ = turn;
        // Mixing between the additions keeps the order of the parts: in a plain sum, round 1 turn
        // 2 and round 2 turn 1 would both add 3 * kGolden and throw the same dice.
        constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
        std::uint64_t key = Mixed(seed_ + static_cast<std::uint64_t>(round) * kGolden);
        key = Mixed(key + static_cast<std::uint64_t>(turn) * kGolden);
        generator_ = Xoshiro256(Mixed(key + throwInTurn_ * kGolden));
    }
    double Next() override { return FractionOf(generator_()); }

  private:
    std::uint64_t seed_;
    const GameState* state_ = nullptr;
    std::int32_t round_ = -1;
    std::int32_t turn_ = -1;
    std::uint64_t throwInTurn_ = 0;
    Xoshiro256 generator_;
};

// The settled hook fills points and place together, so the same index means the same round in
// both.
struct Played {
    std::vector<std::int32_t> points;  // the seat's, round by round
    std::vector<std::uint8_t> place;   // the seat's place in the round's order, from 0
    std::string fault;
};

Played Play(const std::vector<SeatSetup>& seats, int seat, std::uint64_t seed, std::uint64_t rounds,
            RunProgress* progress) {
    Played played;
    played.points.reserve(rounds);
    played.place.reserve(rounds);
    TurnKeyedRandom dice(seed);
    TableHooks hooks;
    // With these dice set, PlayTable does not use its own seeded generator.
    hooks.dice = &dice;
    hooks.progress = progress;
    hooks.begins = [&dice](const GameState& s) { dice.Watch(s); };
    const int count = static_cast<int>(seats.size());
    hooks.settled = [&](const GameState& s) {
        played.points.push_back(s.RoundPoints[static_cast<std::size_t>(seat)]);
        // Adding count before the second remainder keeps the place from going negative: seat 1
        // with offset 2 at four seats gives -2, then 2.
        played.place.push_back(
            static_cast<std::uint8_t>(((seat - 1 - s.RoundStartOffset) % count + count) % count));
    };
    played.fault = PlayTable(seats, seed, rounds, hooks).fault;
    return played;
}
}  // namespace

// Welford's update: one factor uses the mean before x, the other the mean after it. Adding 2 and
// then 4 gives mean 3 and sumSquares 2 * 1 = 2.
void GainStats::Add(double x) {
    ++rounds;
    const double delta = x - mean;
    mean += delta / static_cast<double>(rounds);
    sumSquares += delta * (x - mean);
}

void GainStats::Merge(const GainStats& o) {
    const double na = static_cast<double>(rounds);
    const double nb = static_cast<double>(o.rounds);
    // Two empty sides would divide 0 by 0. One empty side needs no special case.
    if (na + nb == 0) return;
    const double delta = o.mean - mean;
    mean += delta * nb / (na + nb);
    sumSquares += o.sumSquares + delta * delta * na * nb / (na + nb);
    rounds += o.rounds;
}

double GainStats::StdErr() const {
    if (rounds < 2) return 0;
    const double n = static_cast<double>(rounds);
    return std::sqrt(sumSquares / (n - 1) / n);
}

PairedGainResult PairedGain(const std::vector<SeatSetup>& seats, int seat, std::uint64_t seed,
                            std::uint64_t rounds, unsigned jobs, RunProgress* progress) {
    if (jobs < 1) jobs = 1;
    if (jobs > rounds) jobs = rounds > 0 ? static_cast<unsigned>(rounds) : 1;
    const auto start = std::chrono::steady_clock::now();
    std::vector<SeatSetup> asExpert = seats;
    asExpert[static_cast<std::size_t>(seat - 1)].kind = kExpertSeat;

    std::vector<PairedGainResult> tables(jobs);
    auto play = [&](unsigned job) {
        const std::uint64_t share = rounds / jobs + (job < rounds % jobs ? 1 : 0);
        const std::uint64_t jobSeed = SeedOfJob(seed, job);
        // Both plays count into the same progress, so a full run adds 2 * rounds to it.
        const Played mine = Play(seats, seat, jobSeed, share, progress);
        const Played theirs = Play(asExpert, seat, jobSeed, share, progress);
        PairedGainResult& r = tables[job];
        r.byPlace.resize(seats.size());
        r.fault = !mine.fault.empty() ? mine.fault : theirs.fault;
        if (!r.fault.empty() && jobs > 1)
            r.fault = "table " + std::to_string(job + 1) + ", " + r.fault;
        // A fault can end one play early; only rounds that both plays settled are compared.
        const std::size_t n = std::min(mine.points.size(), theirs.points.size());
        for (std::size_t i = 0; i < n; ++i) {
            const double gain = mine.points[i] - theirs.points[i];
            r.all.Add(gain);
            r.byPlace[mine.place[i]].Add(gain);
        }
    };
    RunJobs(jobs, play);

    PairedGainResult result;
    result.byPlace.resize(seats.size());
    for (const PairedGainResult& t : tables) {
        result.all.Merge(t.all);
        // Relies on every job having sized its byPlace, even when it settled no round.
        for (std::size_t p = 0; p < seats.size(); ++p) result.byPlace[p].Merge(t.byPlace[p]);
        if (result.fault.empty()) result.fault = t.fault;
    }
    result.jobs = jobs;
    result.elapsed = std::chrono::steady_clock::now() - start;
    return result;
}

}  // namespace koroda
