#pragma once
// The rules of judging a throw and of the computers' moves written a second
// time, plainly and from the dice one by one, to hold the engine's tables to
// over every throw.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "ComputerMoves.h"
#include "RollJudging.h"

namespace koroda::testing {

// Faces 1..6 of positions 1..n, first position first.
using Faces = std::vector<int>;

// A scorer working from the pattern of counts rather than from the largest
// count.
inline Judgement ReferenceJudgement(const Faces& faces, bool onePokaPossible) {
    using R = RollOutcome;
    const int n = static_cast<int>(faces.size());
    const std::uint8_t all = static_cast<std::uint8_t>((1u << n) - 1);
    std::array<int, 7> count{};
    for (int f : faces) ++count[f];
    std::vector<int> pattern;
    for (int f = 1; f <= 6; ++f) {
        if (count[f] > 0) pattern.push_back(count[f]);
    }
    std::sort(pattern.rbegin(), pattern.rend());
    auto worth = [](int face) { return face == 1 ? 10 : face; };
    using P = std::vector<int>;

    if (pattern == P{6})
        return {R::SixOfAKind, static_cast<std::int16_t>(worth(faces[0]) * 1000), all, true};
    if (pattern == P{1, 1, 1, 1, 1, 1}) return {R::Straight, 3000, all, true};
    if (pattern == P{2, 2, 2} || pattern == P{4, 2}) return {R::NikoNiko, 2000, all, true};
    if (pattern == P{3, 3}) {
        int sum = 0;
        for (int f = 1; f <= 6; ++f) {
            if (count[f] == 3) sum += worth(f);
        }
        return {R::AllScoring, static_cast<std::int16_t>(sum * 100), all, true};
    }

    int setFace = 0;
    int value = 0;
    for (int f = 1; f <= 6; ++f) {
        if (count[f] >= 3) {
            setFace = f;
            value += worth(f) * (count[f] == 3 ? 100 : count[f] == 4 ? 200 : 400);
        }
    }
    std::uint8_t scorable = 0;
    for (int i = 0; i < n; ++i) {
        const int f = faces[i];
        if (f == setFace || f == 1 || f == 5) scorable |= static_cast<std::uint8_t>(1u << i);
        if (f != setFace) value += f == 1 ? 100 : f == 5 ? 50 : 0;
    }
    const bool allThrough = scorable == all;
    R outcome = R::Poka;
    if (setFace != 0 && count[setFace] == 5) {
        outcome = R::FiveOfAKind;
    } else if (setFace != 0 && count[setFace] == 4) {
        outcome = R::FourOfAKind;
    } else if (allThrough) {
        outcome = R::AllScoring;
    } else if (value > 0) {
        outcome = R::Scoring;
    } else if (onePokaPossible && n == 6) {
        outcome = R::OnePoka;
    }
    return {outcome, static_cast<std::int16_t>(value), scorable, allThrough};
}

// One step of a move: its points and the positions it takes.
struct ReferenceStep {
    int points;
    std::uint8_t positions;
    bool operator==(const ReferenceStep&) const = default;
};

// A computer's move on a throw that scores but not with every die, step by
// step as the dice are taken.
inline std::vector<ReferenceStep> ReferenceMove(Temperament temperament, const Faces& faces) {
    const int n = static_cast<int>(faces.size());
    auto bit = [](int i) { return static_cast<std::uint8_t>(1u << i); };
    // The largest group: the most dice of one face, the first of 1..6 among equals.
    int group = 0;
    int size = 0;
    for (int f = 1; f <= 6; ++f) {
        const int k = static_cast<int>(std::count(faces.begin(), faces.end(), f));
        if (k > size) group = f, size = k;
    }
    auto positionsOf = [&](int face) {
        std::uint8_t m = 0;
        for (int i = 0; i < n; ++i) {
            if (faces[i] == face) m |= bit(i);
        }
        return m;
    };
    std::vector<ReferenceStep> steps;
    const bool steady = temperament == Temperament::Steady;
    if (size >= 3) {
        const int worth = group == 1 ? 10 : group;
        steps.push_back({worth * (size == 3 ? 100 : size == 4 ? 200 : 400), positionsOf(group)});
        for (int i = 0; i < n; ++i) {
            if (faces[i] == group) continue;
            if (faces[i] == 1) steps.push_back({100, bit(i)});
            if (faces[i] == 5 && steady) steps.push_back({50, bit(i)});
        }
    } else if (steady) {
        for (int i = 0; i < n; ++i) {
            if (faces[i] == 1) steps.push_back({100, bit(i)});
            if (faces[i] == 5) steps.push_back({50, bit(i)});
        }
    } else if (group == 1 && size == 2) {
        steps.push_back({200, positionsOf(1)});
    } else if (positionsOf(1) != 0) {
        steps.push_back({100, positionsOf(1)});
    } else {
        const std::uint8_t fives = positionsOf(5);
        steps.push_back({50, static_cast<std::uint8_t>(fives & -fives)});
    }
    return steps;
}

// Every throw of n dice, as faces in positions 1..n.
inline std::vector<Faces> EveryThrowOf(int n) {
    std::vector<Faces> all{{}};
    for (int p = 0; p < n; ++p) {
        std::vector<Faces> longer;
        for (const Faces& faces : all) {
            for (int f = 1; f <= 6; ++f) {
                longer.push_back(faces);
                longer.back().push_back(f);
            }
        }
        all = std::move(longer);
    }
    return all;
}

}  // namespace koroda::testing
