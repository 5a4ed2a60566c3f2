#pragma once
// A random source that gives the fractions a test lists, in order, and
// counts how often it was reseeded.

#include <deque>
#include <initializer_list>
#include <stdexcept>

#include "Random.h"

namespace koroda::testing {

class ScriptedRandom final : public Random {
  public:
    void Reseed() override { ++reseeds; }
    double Next() override {
        if (fractions.empty()) {
            // Tests against a real window cannot stop its timers at the end
            // of the script; they give a fraction to go on with.
            if (whenEmpty >= 0.0) return whenEmpty;
            throw std::logic_error("the script has no more random fractions");
        }
        const double r = fractions.front();
        fractions.pop_front();
        return r;
    }

    // The fraction whose draw from 1 to n gives v.
    static double For(int v, int n) { return (v - 0.5) / n; }
    // The lowest and the highest fractions that still give v: a draw from
    // any other range than 1 to n gives something else at one of them.
    static double Low(int v, int n) { return (v - 1 + 0.001) / n; }
    static double High(int v, int n) { return (v - 0.001) / n; }
    // Fair throws of the given faces, one draw from 1 to 6 each.
    void Faces(std::initializer_list<int> faces) {
        for (int f : faces) fractions.push_back(For(f, 6));
    }
    void Draws(int n, std::initializer_list<int> values) {
        for (int v : values) fractions.push_back(For(v, n));
    }

    std::deque<double> fractions;
    double whenEmpty = -1.0;  // below 0: running out is a fault of the test
    int reseeds = 0;
};

}  // namespace koroda::testing
