// The practical limit for koroda-sim: the same turn rules for computer seats
// at fair dice, written as one bare loop with no board, no steps, no pauses,
// no checks and no state outside the loop's locals, on the same random
// fractions: a throw draws its dice, looks their counts up once in the
// engine's table, takes the temperament's dice and banks or throws on. With the same seed it plays
// exactly the rounds that koroda-sim --jobs 1 plays, so the two lines it prints compare like with
// like.
//
//   reference-sim [--rounds N] [--seed S]
//
// Seats: normal, steady, bold. Prints the line koroda-sim --csv ends with.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ComputerMoves.h"
#include "Random.h"
#include "RollTable.h"

namespace {

using koroda::FaceCounts;
using koroda::RollEntry;
using koroda::Temperament;
using Temperament::Bold;
using Temperament::Normal;
using Temperament::Steady;

constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();
// The subtotal a temperament needs to stop, by the dice set aside.
constexpr std::int32_t kStop[6][3] = {
    {kNever, kNever, kNever}, {2000, kNever, kNever}, {1000, 3000, 4000},
    {500, 2000, 2500},        {350, 450, 800},        {0, 350, 500},
};

constexpr int kSeats = 3;
constexpr std::size_t kColumn[kSeats + 1] = {0, static_cast<std::size_t>(Normal),
                                             static_cast<std::size_t>(Steady),
                                             static_cast<std::size_t>(Bold)};

struct Played {
    std::uint64_t turns = 0;
    std::uint64_t throws = 0;
    std::int64_t points = 0;
};

std::int64_t Floored(std::int64_t s) {
    return (s / 1000 - (s % 1000 < 0 ? 1 : 0)) * 1000;
}

// Every round in one function, its state in locals, so that the generator,
// the counters and the turn stay in registers: a throw is its draws, one
// lookup, the take and the bank, and nothing else.
Played Play(std::uint64_t seed, std::uint64_t rounds) {
    koroda::Xoshiro256 generator(seed);
    Played played;
    std::uint64_t throws = 0;
    for (std::uint64_t roundNo = 1; roundNo <= rounds; ++roundNo) {
        std::int32_t score[kSeats + 1] = {};
        bool opened[kSeats + 1] = {};
        const int offset = static_cast<int>((roundNo - 1) % kSeats);
        int leader = 0;
        int turn = 1;
        for (;; ++turn) {
            const int s = (offset + turn % kSeats) % kSeats;
            const int seat = s == 0 ? kSeats : s;
            const std::size_t column = kColumn[seat];
            int taken = 0;
            std::int32_t subtotal = 0;
            for (;;) {
                const int n = 6 - taken;
                FaceCounts counts = 0;
                for (int p = 1; p <= n; ++p) {
                    const int face = koroda::DrawFrom(koroda::FractionOf(generator()), 6);
                    counts += FaceCounts{1} << (3 * (face - 1));
                }
                ++throws;
                const RollEntry& e = koroda::RollEntryOf(counts);
                if (e.allThrough) {
                    subtotal += e.value;
                    taken = 0;
                    continue;
                }
                if (e.value == 0) {
                    // A OnePoka: nothing on the first throw of six dice of an opened seat.
                    if (n == 6 && subtotal == 0 && opened[seat]) score[seat] -= 1000;
                    break;
                }
                const koroda::TableTake& take = e.take[column];
                subtotal += take.points;
                taken += take.dice;
                if (subtotal < 500 && !opened[seat]) continue;
                if (subtotal < kStop[taken][column]) continue;
                score[seat] += subtotal + e.value - take.points;
                opened[seat] = true;
                break;
            }
            if (score[seat] >= 10000 && (leader == 0 || score[leader] < score[seat])) leader = seat;
            if (leader != 0 && turn % kSeats == 0) break;
        }
        played.turns += static_cast<std::uint64_t>(turn);
        // The settlement's sum keeps the compiler from dropping the round.
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (seat == leader) continue;
            const std::int64_t d = Floored(score[seat]) - Floored(score[leader]);
            played.points += opened[seat] ? d : 2 * d;
        }
    }
    played.throws = throws;
    return played;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t rounds = 10000;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: reference-sim [--rounds N] [--seed S]\n");
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const Played table = Play(seed, rounds);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf(
        "# rounds=%llu turns=%llu throws=%llu elapsed_ms=%lld throws_per_s=%.0f points=%lld\n",
        static_cast<unsigned long long>(rounds), static_cast<unsigned long long>(table.turns),
        static_cast<unsigned long long>(table.throws),
        static_cast<long long>(elapsed.count() * 1000),
        static_cast<double>(table.throws) / elapsed.count(), static_cast<long long>(table.points));
    return 0;
}
