#pragma once
// Where the dice get their randomness: fractions in [0, 1).

#include <cstdint>
#include <random>

namespace koroda {

class Random {
public:
    virtual ~Random() = default;
    // Called at the start of every throw, before its first draw.
    virtual void Reseed() = 0;
    // A fraction in [0, 1).
    virtual double Next() = 0;
};

// A draw from 1 to n: the integer part of n times a fraction, plus 1.
inline int Draw(Random& random, int n) { return static_cast<int>(n * random.Next()) + 1; }

// The program's own source: reseeded from the clock before every throw.
class ClockRandom final : public Random {
public:
    void Reseed() override;
    double Next() override;

private:
    std::mt19937_64 generator_;
};

// A seeded source that never reseeds, so that the same seed repeats a game.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : generator_(seed) {}
    void Reseed() override {}
    double Next() override;

private:
    std::mt19937_64 generator_;
};

}  // namespace koroda
