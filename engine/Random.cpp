#include "Random.h"

#include <chrono>

namespace koroda {

namespace {
// 53 random bits make every double in [0, 1) on an even grid; never 1.0.
double Fraction(std::mt19937_64& generator) {
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}
}  // namespace

void ClockRandom::Reseed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
    generator_.seed(seq);
}

double ClockRandom::Next() { return Fraction(generator_); }

double SeededRandom::Next() { return Fraction(generator_); }

}  // namespace koroda
