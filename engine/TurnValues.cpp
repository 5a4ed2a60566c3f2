/*
 * Computes the expected change in round score from a turn, for given dice and a given way of
 * playing, and picks the best move from a position on the table. ThrowChances first sorts the
 * possible throws of 1 to 6 dice into groups with their chances. From these the TurnValues
 * constructor solves a straight line for high subtotals, then chooses a cap, then fills a table up
 * to that cap; each stage reads the one before, so the order matters. Value joins table and line,
 * and the public queries rest on it. TableOf turns the game state into the position that Advise
 * takes.
 */
#include "TurnValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "LoadedDice.h"
#include "RollJudging.h"
#include "RollTable.h"
#include "Settings.h"

namespace koroda {

namespace {
constexpr std::int32_t kStep = 50;  // every point value is a multiple of 50
// The table reaches at least this subtotal. The constructor doubles it while needed until it
// reaches or passes kLastCap, and each doubling stays a multiple of kStep.
constexpr std::int32_t kFirstCap = 40000;
constexpr std::int32_t kLastCap = 1 << 24;
constexpr int kOnePoka = -kOnePokaCost;
// A subtotal above every stop threshold of the temperaments.
constexpr std::int32_t kAboveEveryThreshold = 1 << 30;

using Counts = std::array<int, 7>;  // dice per face 1..6

double Factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

// Every way to share n dice among the faces 1..6, with its chance when each
// die is drawn by itself.
void EachCounts(int n, int face, Counts& c, const std::array<double, 7>& p, double chance,
                std::map<Counts, double>& out) {
    // The last face takes all the dice left over, so the counts add up to the number first asked
    // for.
    if (face == 6) {
        c[6] = n;
        double ways = 1;
        int total = 0;
        for (int f = 1; f <= 6; ++f) {
            ways /= Factorial(c[static_cast<std::size_t>(f)]);
            total += c[static_cast<std::size_t>(f)];
        }
        // Here chance already holds the factors of faces 1 to 5. The factorials count the orders:
        // two 1s and a 5 can fall in 3! / (2! * 1!) = 3 ways, which at fair dice makes 3 / 216.
        out[c] += chance * Factorial(total) * ways * std::pow(p[6], n);
        return;
    }
    for (int k = 0; k <= n; ++k) {
        c[static_cast<std::size_t>(face)] = k;
        EachCounts(n - k, face + 1, c, p, chance * std::pow(p[static_cast<std::size_t>(face)], k),
                   out);
    }
}

// Combines throws drawn die by die with the special patterns of loaded dice. The die-by-die share
// is what the patterns leave over, so all chances add up to 1. Entries are added to, not set,
// since the same counts can arise either way.
std::map<Counts, double> ThrowsOf(int level, int n) {
    std::array<double, 7> p{};
    for (int f = 1; f <= 6; ++f) p[static_cast<std::size_t>(f)] = FaceChance(level, f);
    const PatternChances patterns = LoadedPatterns(level, n);
    const double byDie = 1 - patterns.allAlike - patterns.threePairs - patterns.straight;

    std::map<Counts, double> throws;
    Counts c{};
    EachCounts(n, 1, c, p, byDie, throws);
    for (int f = 1; f <= 6; ++f) {
        Counts alike{};
        alike[static_cast<std::size_t>(f)] = n;
        throws[alike] += patterns.allAlike / 6;
    }
    // The pairs and the straight below put six dice into the counts whatever n is, so their
    // chances have to be 0 for fewer dice.
    if (patterns.threePairs > 0) {
        for (int a = 1; a <= 6; ++a) {
            for (int b = 1; b <= 6; ++b) {
                for (int e = 1; e <= 6; ++e) {
                    Counts pairs{};
                    for (int f : {a, b, e}) pairs[static_cast<std::size_t>(f)] += 2;
                    // The three faces are picked independently, 6 * 6 * 6 = 216 ways, and may
                    // coincide. Picks of 2, 2 and 4 mean four 2s and two 4s, reached in 3 orders
                    // and so with 3 / 216 of the pattern's chance.
                    throws[pairs] += patterns.threePairs / 216;
                }
            }
        }
    }
    if (patterns.straight > 0) throws[Counts{0, 1, 1, 1, 1, 1, 1}] += patterns.straight;
    // Impossible throws must go, because StoppingIsBestAbove looks at every group without weighing
    // its chance.
    std::erase_if(throws, [](const auto& t) { return t.second == 0; });
    return throws;
}

}  // namespace

int ScoringUnits::SetPoints() const {
    return setCount >= 3 ? koroda::SetPoints(setValue, setCount) : 0;
}

int ScoringUnits::Points() const {
    return SetPoints() + ones * SinglePoints(kStoredOne) + fives * SinglePoints(5);
}

namespace {
// The units among the dice packed in `thrown`: the table knows the set.
ScoringUnits UnitsIn(const PackedThrow& thrown) {
    ScoringUnits u;
    const int setFace = RollEntryOf(thrown.counts).unitSetFace;
    if (setFace != 0) {
        u.setValue = StoredValueOf(setFace);
        u.setCount = thrown.Count(setFace);
    }
    // The dice of a set are not counted again as singles: with a set of three 1s beside a 5, ones
    // stays 0 and fives is 1.
    if (setFace != 1) u.ones = thrown.Count(1);
    if (setFace != 5) u.fives = thrown.Count(5);
    return u;
}
}  // namespace

ScoringUnits UnitsOf(const std::array<std::int16_t, 7>& values, std::uint8_t scorable, int n) {
    return UnitsIn(PackThrow(values, n).Only(scorable));
}

ThrowChances::ThrowChances(int cheatLevel)
    : level_(cheatLevel >= 1 && cheatLevel <= 4 ? cheatLevel : 0) {
    for (int n = 1; n <= 6; ++n) {
        using Key =
            std::tuple<int, int, int, int, int, int, std::array<int, 3>, std::array<int, 3>>;
        // The key holds what the later sums read from a throw, apart from its chance and the
        // choices, which follow from the units. Throws with equal keys can therefore share one
        // group.
        std::map<Key, ThrowGroup> merged;
        for (const auto& [counts, chance] : ThrowsOf(level_, n)) {
            PackedThrow thrown;
            for (int f = 1; f <= 6; ++f) {
                // Each face has three bits, enough for a count up to 6. Two 1s and one 3 give 2 +
                // (1 << 6) = 66.
                thrown.counts |= static_cast<FaceCounts>(counts[static_cast<std::size_t>(f)])
                                 << (3 * (f - 1));
            }
            const RollEntry& e = RollEntryOf(thrown.counts);
            ThrowGroup g;
            g.value = e.value;
            g.kind = e.value == 0   ? ThrowGroup::Nothing
                     : e.allThrough ? ThrowGroup::AllThrough
                                    : ThrowGroup::Scoring;
            if (g.kind == ThrowGroup::Scoring) {
                // Every die of a set scores, so the units of the scoring
                // dice are those of the whole throw.
                g.units = UnitsIn(thrown);
                for (Temperament t :
                     {Temperament::Steady, Temperament::Normal, Temperament::Bold}) {
                    const TableTake& take = e.take[static_cast<std::size_t>(t)];
                    g.movePoints[static_cast<std::size_t>(t)] = take.points;
                    g.moveDice[static_cast<std::size_t>(t)] = take.dice;
                }
            }
            const ScoringUnits& u = g.units;
            const Key key{g.kind, g.value, u.setValue,   u.setCount,
                          u.ones, u.fives, g.movePoints, g.moveDice};
            // A throw that matches an existing group only adds its chance; the first one sets it.
            auto [it, fresh] = merged.try_emplace(key, g);
            if (!fresh)
                it->second.chance += chance;
            else
                it->second.chance = chance;
        }
        for (auto& [key, g] : merged) {
            if (g.kind == ThrowGroup::Scoring) {
                const ScoringUnits& u = g.units;
                // Lists the ways to take dice: the set whole or not at all, with any number of the
                // single 1s and 5s, but never nothing. One 1 and one 5 without a set give three
                // choices.
                for (int s = 0; s <= (u.setCount > 0 ? 1 : 0); ++s) {
                    for (int a = 0; a <= u.ones; ++a) {
                        for (int b = 0; b <= u.fives; ++b) {
                            if (s == 0 && a == 0 && b == 0) continue;
                            const std::pair<int, int> choice{s * u.setCount + a + b,
                                                             s * u.SetPoints() +
                                                                 a * SinglePoints(kStoredOne) +
                                                                 b * SinglePoints(5)};
                            // Choices with equal dice and points lead to the same position, so one
                            // of them is enough.
                            if (std::find(g.choices.begin(), g.choices.end(), choice) ==
                                g.choices.end()) {
                                g.choices.push_back(choice);
                            }
                        }
                    }
                }
            }
            groups_[static_cast<std::size_t>(n)].push_back(std::move(g));
        }
    }
}

double ThrowChances::NothingChance(int dice) const {
    double chance = 0;
    for (const ThrowGroup& g : Of(dice)) {
        if (g.kind == ThrowGroup::Nothing) chance += g.chance;
    }
    return chance;
}

// Rebuilds the position from the game state, or gives nothing when there is no throw to choose
// from or the figures do not fit together.
std::optional<ThrowOnTable> TableOf(const GameState& s) {
    const int n = s.DiceToRoll;
    if (n < 1 || n > 6 || s.AllThrough == kTrue || s.RollValue <= 0) return std::nullopt;
    std::uint8_t scorable = 0;
    for (int p = 1; p <= n; ++p) {
        if (s.DieScorable[static_cast<std::size_t>(p)] == kTrue) {
            scorable = static_cast<std::uint8_t>(scorable | (1u << (p - 1)));
        }
    }
    const ScoringUnits units = UnitsOf(s.DieValue, scorable, n);
    // The 6 - n dice not thrown were set aside earlier, and the rest of TakenCount came from this
    // throw. With 4 dice thrown and 3 taken in all, that is 3 - 2 = 1.
    const int taken = s.TakenCount - (6 - n);
    if (units.Points() != s.RollValue || taken < 0 || taken > n) return std::nullopt;

    // The units taken are the only ones whose points and dice match
    // RollTaken and the dice gone from the throw: a set has more dice than
    // the singles beside it could make up.
    for (int set = 0; set <= (units.setCount > 0 ? 1 : 0); ++set) {
        for (int a = 0; a <= units.ones; ++a) {
            for (int b = 0; b <= units.fives; ++b) {
                const int points =
                    set * units.SetPoints() + a * SinglePoints(kStoredOne) + b * SinglePoints(5);
                if (points != s.RollTaken || set * units.setCount + a + b != taken) continue;
                ThrowOnTable t;
                // TurnSubtotal already contains the points taken from this throw, so the units
                // taken are removed from t.left below; otherwise Advise would count them twice.
                t.subtotal = s.TurnSubtotal;
                t.diceOnTable = n - taken;
                t.left = units;
                if (set == 1) {
                    t.left.setValue = 0;
                    t.left.setCount = 0;
                }
                t.left.ones -= a;
                t.left.fives -= b;
                t.anyTaken = taken > 0;
                return t;
            }
        }
    }
    return std::nullopt;
}

TurnValues::TurnValues(int cheatLevel, TurnPlayer player, bool opened, std::int32_t heldScore)
    : chances_(cheatLevel), player_(player), opened_(opened), heldScore_(opened ? heldScore : 0) {
    SolveLine();
    // Only the expert's line assumes that banking is best above the cap, so only for the expert is
    // the cap raised until that holds.
    cap_ = kFirstCap;
    while (player_ == TurnPlayer::Expert && !StoppingIsBestAbove() && cap_ < kLastCap) cap_ *= 2;
    Fill();
}

double TurnValues::Value(int dice, std::int32_t subtotal) const {
    const std::size_t d = static_cast<std::size_t>(dice);
    // The table has one entry per 50 points, so 350 reads index 7; a negative subtotal reads index
    // 0.
    if (subtotal > cap_) return slope_[d] * subtotal + offset_[d];
    return table_[d][static_cast<std::size_t>(std::max(subtotal, 0) / kStep)];
}

double TurnValues::ScoringValue(const ThrowGroup& g, int dice, std::int32_t subtotal) const {
    const std::int32_t banks = subtotal + g.value;
    if (player_ == TurnPlayer::Expert) {
        // Starts at minus infinity because a seat that has not opened may be unable to bank, and
        // then even a poor choice has to win.
        double best = -std::numeric_limits<double>::infinity();
        if (opened_ || banks >= kOpeningMinimum) best = banks;
        for (const auto& [taken, points] : g.choices) {
            best = std::max(best, Value(dice - taken, subtotal + points));
        }
        return best;
    }
    // The players other than Expert are numbered one above their Temperament, which indexes the
    // move arrays.
    const auto t = static_cast<std::size_t>(static_cast<int>(player_) - 1);
    const int taken = g.moveDice[t];
    const std::int32_t after = subtotal + g.movePoints[t];
    // The second argument is the number of dice set aside in all: throwing 4 and taking 1 makes 6
    // - 4 + 1 = 3.
    if (TemperamentStops(static_cast<Temperament>(t), 6 - dice + taken, after, opened_)) {
        // Stopping banks the whole throw, as StopAndTake does, even if the move took less of it.
        return banks;
    }
    return Value(dice - taken, after);
}

double TurnValues::Outcome(const ThrowGroup& g, int dice, std::int32_t subtotal) const {
    switch (g.kind) {
        case ThrowGroup::Nothing:
            // The subtotal is lost and the round score stays, so the turn comes to 0. Turn handles
            // a first throw of nothing itself.
            return 0;
        case ThrowGroup::AllThrough: {
            const std::int32_t after = subtotal + g.value;
            // As in HandOver, loaded dice past the limit cost the seat its round score along with
            // the subtotal.
            if (chances_.CheatLevel() != 0 && after > kCheatLimit) return -heldScore_;
            return Value(6, after);
        }
        case ThrowGroup::Scoring:
            break;
    }
    return ScoringValue(g, dice, subtotal);
}

// Above the cap every state plays the same way whatever the subtotal, so
// each value is slope * subtotal + offset; the slopes and offsets are the
// fixed point of one throw's equations, reached by iterating them (each
// round trip through an all-through throw shrinks by its chance).
void TurnValues::SolveLine() {
    const bool loaded = chances_.CheatLevel() != 0;
    for (int round = 0; round < 100000; ++round) {
        std::array<double, 7> slope{};
        std::array<double, 7> offset{};
        for (int dice = 1; dice <= 6; ++dice) {
            double a = 0;
            double b = 0;
            for (const ThrowGroup& g : chances_.Of(dice)) {
                const double p = g.chance;
                if (g.kind == ThrowGroup::AllThrough) {
                    // Every subtotal above the cap is treated as past the cheat limit, so with
                    // loaded dice an all-through there costs the held score.
                    if (loaded) {
                        b -= p * heldScore_;
                    } else {
                        // The value after the throw is slope * (subtotal + g.value) + offset for
                        // six dice; the part that grows with the subtotal goes to a, the rest to
                        // b.
                        a += p * slope_[6];
                        b += p * (slope_[6] * g.value + offset_[6]);
                    }
                    continue;
                }
                // A throw of nothing is worth 0 and adds to neither sum.
                if (g.kind != ThrowGroup::Scoring) continue;
                // The expert is taken to bank here; StoppingIsBestAbove tests afterwards whether
                // that is right.
                bool stops = true;
                int taken = 0;
                int points = 0;
                if (player_ != TurnPlayer::Expert) {
                    const auto t = static_cast<std::size_t>(static_cast<int>(player_) - 1);
                    taken = g.moveDice[t];
                    points = g.movePoints[t];
                    stops = TemperamentStops(static_cast<Temperament>(t), 6 - dice + taken,
                                             kAboveEveryThreshold, opened_);
                }
                if (stops) {
                    // Banking yields subtotal + g.value, a line of slope 1.
                    a += p;
                    b += p * g.value;
                } else {
                    const std::size_t rest = static_cast<std::size_t>(dice - taken);
                    a += p * slope_[rest];
                    b += p * (slope_[rest] * points + offset_[rest]);
                }
            }
            slope[static_cast<std::size_t>(dice)] = a;
            offset[static_cast<std::size_t>(dice)] = b;
        }
        double change = 0;
        for (int dice = 1; dice <= 6; ++dice) {
            const std::size_t d = static_cast<std::size_t>(dice);
            // Offsets are in points and far larger than slopes, so they are scaled down before one
            // limit judges both.
            change = std::max(
                {change, std::abs(slope[d] - slope_[d]), std::abs(offset[d] - offset_[d]) / 1000});
        }
        // Replaced only after all six are done, so each round reads nothing but the results of the
        // round before.
        slope_ = slope;
        offset_ = offset;
        if (change < 1e-13) break;
    }
}

// Whether, at the cap, banking beats every way of throwing on. Throwing on
// from a higher subtotal only loses more (each slope is at most 1), so this
// holds for every subtotal above the cap too.
bool TurnValues::StoppingIsBestAbove() const {
    for (int dice = 1; dice <= 6; ++dice) {
        for (const ThrowGroup& g : chances_.Of(dice)) {
            if (g.kind != ThrowGroup::Scoring) continue;
            for (const auto& [taken, points] : g.choices) {
                const std::size_t rest = static_cast<std::size_t>(dice - taken);
                // With a slope above 1, throwing on would gain on banking as the subtotal grows,
                // so no cap could settle the matter.
                if (slope_[rest] > 1) return false;
                if (slope_[rest] * (cap_ + points) + offset_[rest] > cap_ + g.value) return false;
            }
        }
    }
    return true;
}

void TurnValues::Fill() {
    // Index last is the cap itself: a cap of 40000 gives last = 800 and 801 entries.
    const std::size_t last = static_cast<std::size_t>(cap_ / kStep);
    for (auto& column : table_) column.assign(last + 1, 0);
    // Runs from the cap downward because throwing on adds points, so the values needed lie at
    // higher subtotals, already filled or on the line.
    for (std::size_t i = last + 1; i-- > 0;) {
        const auto subtotal = static_cast<std::int32_t>(i) * kStep;
        for (int dice = 1; dice <= 6; ++dice) {
            double value = 0;
            for (const ThrowGroup& g : chances_.Of(dice)) {
                value += g.chance * Outcome(g, dice, subtotal);
            }
            table_[static_cast<std::size_t>(dice)][i] = value;
        }
    }
}

// For a seat that has opened this is below Throw(6, 0) by NothingChance(6) times the cost of a
// OnePoka.
double TurnValues::Turn() const {
    double value = 0;
    for (const ThrowGroup& g : chances_.Of(6)) {
        // Only the turn's first throw can be a OnePoka.
        const double outcome =
            g.kind == ThrowGroup::Nothing ? (opened_ ? kOnePoka : 0) : Outcome(g, 6, 0);
        value += g.chance * outcome;
    }
    return value;
}

double TurnValues::Throw(int dice, std::int32_t subtotal) const {
    // Clamping keeps the table index valid: 0 dice are valued as 1, and 7 as 6.
    return Value(std::clamp(dice, 1, 6), subtotal);
}

Advice TurnValues::Advise(const ThrowOnTable& table) const {
    Advice advice;
    const ScoringUnits& u = table.left;
    // Stopping counts the points already taken and everything still left of the throw.
    advice.banks = table.subtotal + u.Points();
    advice.mayStop = opened_ || advice.banks >= kOpeningMinimum;
    double best = -std::numeric_limits<double>::infinity();
    if (advice.mayStop) {
        advice.stop = true;
        best = advice.banks;
    }
    // On equal values the first found stands: banking, then the fewest dice.
    for (int set = 0; set <= (u.setCount > 0 ? 1 : 0); ++set) {
        for (int a = 0; a <= u.ones; ++a) {
            for (int b = 0; b <= u.fives; ++b) {
                const UnitsTaken take{set == 1, a, b};
                // Throwing on requires at least one die taken from this throw, now or before.
                if (take.Empty() && !table.anyTaken) continue;
                const int rest = table.diceOnTable - (set * u.setCount + a + b);
                // Taking every remaining die leaves nothing to throw, so that is no way of
                // throwing on.
                if (rest < 1) continue;
                const std::int32_t points =
                    set * u.SetPoints() + a * SinglePoints(kStoredOne) + b * SinglePoints(5);
                const double value = Value(rest, table.subtotal + points);
                // The margin keeps rounding noise from replacing an earlier choice of equal value.
                if (value > best + 1e-9) {
                    best = value;
                    advice.stop = false;
                    advice.take = take;
                }
            }
        }
    }
    // Whoever banks gets the whole throw, so the advice names every unit left.
    if (advice.stop) advice.take = {u.setCount > 0, u.ones, u.fives};
    // Stays minus infinity if the seat may not stop and no take leaves a die to throw.
    advice.value = best;
    return advice;
}

// Searches down from the cap for the highest subtotal where throwing on still beats stopping, and
// returns one step more. If throwing wins at 300 but not from 350 to the cap, the answer is 350.
// Without such a subtotal it is the lowest amount that can be banked.
std::int32_t TurnValues::StopsFrom(int diceLeft) const {
    const std::int32_t lowest = opened_ ? kStep : kOpeningMinimum;
    for (std::int32_t subtotal = cap_; subtotal >= lowest; subtotal -= kStep) {
        if (Throw(diceLeft, subtotal) > subtotal + 1e-9) return subtotal + kStep;
    }
    return lowest;
}

}  // namespace koroda
