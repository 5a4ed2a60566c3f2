/*
 * Seeds the generators: ClockRandom from the clock, Xoshiro256 from one number.
 */
#include "Random.h"

#include <chrono>

namespace koroda {

void ClockRandom::Reseed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
    generator_.seed(seq);
}

double ClockRandom::Next() {
    return FractionOf(generator_());
}

Xoshiro256::Xoshiro256(std::uint64_t seed) {
    for (std::uint64_t& word : s_) {
        // Four different seeds through an invertible mix give four different words, so never the
        // all-zero state, which xoshiro256** cannot leave.
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

}  // namespace koroda
