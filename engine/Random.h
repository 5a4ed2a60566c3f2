#pragma once
// Where the dice get their randomness: fractions in [0, 1).

#include <array>
#include <cstdint>
#include <random>

namespace koroda {

// 53 random bits make every double in [0, 1) on an even grid; never 1.0.
constexpr double FractionOf(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// xoshiro256** (Blackman and Vigna): 256 bits of state, a period of
// 2^256 - 1, and a few shifts and one multiplication a number. Headless play
// draws millions a second, and std::mt19937_64 cost it an eighth of its time.
class Xoshiro256 {
  public:
    // The state comes from the seed through SplitMix64, so any seed, 0
    // included, starts it well.
    explicit Xoshiro256(std::uint64_t seed);
    std::uint64_t operator()() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

  private:
    static constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
        return (x << k) | (x >> (64 - k));
    }
    std::array<std::uint64_t, 4> s_{};
};

class Random {
  public:
    virtual ~Random() = default;
    // Called at the start of every throw, before its first draw.
    virtual void Reseed() = 0;
    // A fraction in [0, 1).
    virtual double Next() = 0;
    // The next `count` fractions at once, as `count` calls of Next give them.
    virtual void Fill(double* fractions, int count) {
        for (int i = 0; i < count; ++i) fractions[i] = Next();
    }
    // The stream every fraction comes from, for a source that is one
    // xoshiro256** stream and never reseeds; nullptr for any other. The
    // engine then draws a fair throw's fractions from it in line, each as
    // Next would give it, rather than through two calls a throw.
    Xoshiro256* Stream() const { return stream_; }

  protected:
    Xoshiro256* stream_ = nullptr;
};

// A draw from 1 to n: the integer part of n times a fraction, plus 1.
constexpr int DrawFrom(double fraction, int n) {
    return static_cast<int>(n * fraction) + 1;
}
inline int Draw(Random& random, int n) {
    return DrawFrom(random.Next(), n);
}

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
    explicit SeededRandom(std::uint64_t seed) : generator_(seed) { stream_ = &generator_; }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;
    void Reseed() override {}
    double Next() override { return FractionOf(generator_()); }
    void Fill(double* fractions, int count) override {
        for (int i = 0; i < count; ++i) fractions[i] = FractionOf(generator_());
    }

  private:
    Xoshiro256 generator_;
};

}  // namespace koroda
