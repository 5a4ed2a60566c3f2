/*
 * Works out what each state of a turn is worth when the ends of the turn are valued by the
 * caller's own functions and numbers rather than by points. The constructor fills a table
 * backwards, from high subtotals to low, from the throw chances of a cheat level, and the queries
 * then read that table. Above a top subtotal the seat is taken to bank at its first chance, so
 * values are the best possible only if banking really is best there. A second pass runs forwards
 * over the filled table and gathers the chance of each way the turn can end.
 */
#include "TurnWorth.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <mutex>

#include "RollJudging.h"

namespace koroda {

namespace {
// Subtotals are counted in steps of this size so that they can index arrays directly: 1000 points
// is step 20.
constexpr std::int32_t kStep = 50;  // every point value is a multiple of 50
// The worth of a bank that is not allowed. Being minus infinity, it loses every std::max against a
// finite value, so no separate test is needed in the inner loops.
constexpr double kNever = -std::numeric_limits<double>::infinity();

// Whole division, so an amount between two steps falls to the lower one: 175 points gives step 3.
int StepsOf(std::int32_t points) {
    return static_cast<int>(points / kStep);
}
}  // namespace

// The throw chances of one cheat level, laid out flat for the loops in Fill(). Nothing here
// depends on how a turn's ends are valued, which is why one copy can serve every TurnWorth of that
// level.
struct TurnWorth::Throws {
    // Throws of one value, with their summed chance.
    struct ByValue {
        double chance;
        int value;  // in steps
    };
    struct Scoring {
        double chance;
        int value;  // in steps
        int set;    // its choices: choices[setStart[set] .. setStart[set + 1])
    };
    // What one way of setting dice aside costs and earns. The dice left to throw are the dice
    // thrown less this count.
    struct Choice {
        int dice;    // taken
        int points;  // in steps
    };
    struct Dice {
        double nothing = 0;
        std::vector<ByValue> allThrough;
        std::vector<Scoring> scoring;
        // The scoring throws by their value alone, for banking at once.
        std::vector<ByValue> banked;
        // Starts with a single 0, so there is one more entry than there are sets. With sets of 3
        // and 2 choices it reads {0, 3, 5}, and set 1 is choices[3..5).
        std::vector<std::size_t> setStart{0};
        std::vector<Choice> choices;
    };
    // Taken over all numbers of dice. It bounds how far above a state any lookup can land, and so
    // sets the table sizes.
    int reach = 0;  // the most one throw adds, in steps
    std::array<Dice, 7> dice;

    explicit Throws(const ThrowChances& chances);
    static const Throws& Of(int level);
};

TurnWorth::Throws::Throws(const ThrowChances& chances) {
    for (int d = 1; d <= 6; ++d) {
        Dice& at = dice[static_cast<std::size_t>(d)];
        for (const ThrowGroup& g : chances.Of(d)) {
            const int value = StepsOf(g.value);
            reach = std::max(reach, value);
            if (g.kind == ThrowGroup::Nothing) {
                at.nothing += g.chance;
            } else if (g.kind == ThrowGroup::AllThrough) {
                at.allThrough.push_back({g.chance, value});
            } else {
                std::vector<Choice> set;
                // The choices keep the order they have in the group, and the comparison below
                // depends on that order: the same choices listed differently would form a second
                // set, which costs time but changes no value.
                for (const auto& [taken, points] : g.choices)
                    set.push_back({taken, StepsOf(points)});
                // Throws that offer the same choices share the best of them.
                std::size_t found = 0;
                const auto same = [](const Choice& a, const Choice& b) {
                    return a.dice == b.dice && a.points == b.points;
                };
                for (; found + 1 < at.setStart.size(); ++found) {
                    const auto first =
                        at.choices.begin() + static_cast<std::ptrdiff_t>(at.setStart[found]);
                    const auto last =
                        at.choices.begin() + static_cast<std::ptrdiff_t>(at.setStart[found + 1]);
                    // The four-iterator form also compares lengths, so a set that is only the
                    // beginning of a longer one does not match it.
                    if (std::equal(set.begin(), set.end(), first, last, same)) break;
                }
                // No stored set matched. `found` is already the index the new set gets, so it
                // stays valid for the scoring entry pushed below.
                if (found + 1 == at.setStart.size()) {
                    at.choices.insert(at.choices.end(), set.begin(), set.end());
                    at.setStart.push_back(at.choices.size());
                }
                at.scoring.push_back({g.chance, value, static_cast<int>(found)});
                // Merges throws of equal value whatever their choices, as a seat that banks at
                // once gets the same from each. Two groups worth 2 steps with chances 0.1 and 0.05
                // become one entry of 0.15.
                auto sameValue = std::find_if(at.banked.begin(), at.banked.end(),
                                              [&](const ByValue& b) { return b.value == value; });
                if (sameValue == at.banked.end()) {
                    at.banked.push_back({g.chance, value});
                } else {
                    sameValue->chance += g.chance;
                }
            }
        }
    }
}

// Builds a level's throws on first use and keeps them until the program ends, so the reference can
// be held by any TurnWorth. call_once lets several threads ask for the same level at the same
// time. Levels outside 1 to 4 share slot 0.
const TurnWorth::Throws& TurnWorth::Throws::Of(int level) {
    const std::size_t l = level >= 1 && level <= 4 ? static_cast<std::size_t>(level) : 0;
    static std::array<std::once_flag, 5> once;
    static std::array<std::unique_ptr<const Throws>, 5> made;
    std::call_once(once[l], [l] {
        made[l] = std::make_unique<const Throws>(ThrowChances(static_cast<int>(l)));
    });
    return *made[l];
}

// Members are initialised in the order the class declares them, not the order written here, so
// throws_ and top_ must be declared before kept_. The table is kept one reach past the top because
// a throw at the top can lead that far: with top_ 60 and a reach of 40, kept_ is 100.
TurnWorth::TurnWorth(int cheatLevel, TurnEnds ends, std::int32_t top)
    : throws_(Throws::Of(cheatLevel)),
      ends_(std::move(ends)),
      loaded_(cheatLevel >= 1 && cheatLevel <= 4),
      // Above the top the seat must be free to bank.
      top_(StepsOf(std::max<std::int32_t>(top, kOpeningMinimum))),
      kept_(top_ + throws_.reach) {
    Fill();
}

// Reads the stored worth, which is kNever where the seat may not bank yet. Steps past the table
// lie above the opening minimum, so they go straight to the caller's function without that test.
double TurnWorth::Bank(int step) const {
    if (step >= 0 && static_cast<std::size_t>(step) < bank_.size()) {
        return bank_[static_cast<std::size_t>(step)];
    }
    return ends_.banks(step * kStep);
}

// The table holds one row of kept_ + 1 steps for each number of dice. With kept_ 100, two dice at
// step 5 are at 2 * 101 + 5 = 207.
double TurnWorth::At(int dice, int step) const {
    if (step > kept_) return Tail(dice, step);
    return value_[static_cast<std::size_t>(dice * (kept_ + 1) + step)];
}

// Beyond the top: bank at the first chance, an all-through throw as banked.
double TurnWorth::Tail(int d, int step) const {
    const Throws::Dice& dice = throws_.dice[static_cast<std::size_t>(d)];
    double value = dice.nothing * ends_.nothing;
    for (const Throws::ByValue& a : dice.allThrough) {
        const int after = step + a.value;
        // The cheat limit is tested only after an all-through throw and only at a loaded level. A
        // subtotal exactly on the limit is not caught.
        value += a.chance * (loaded_ && after * kStep > kCheatLimit ? ends_.caught : Bank(after));
    }
    for (const Throws::ByValue& b : dice.banked) value += b.chance * Bank(step + b.value);
    return value;
}

// Fills bank_ first, then the rows above the top, then the steps from the top down to 0. Each
// stage reads only what earlier ones have written, so the order must stay.
void TurnWorth::Fill() {
    const int reach = throws_.reach;
    // The tail rows bank from as high as kept_ and add up to one reach more, so bank_ extends that
    // much further than value_.
    bank_.resize(static_cast<std::size_t>(kept_ + reach + 1));
    for (int step = 0; step <= kept_ + reach; ++step) {
        bank_[static_cast<std::size_t>(step)] = MayBank(step) ? ends_.banks(step * kStep) : kNever;
    }
    const int stride = kept_ + 1;
    // Row 0 is never filled; it is there so that a number of dice indexes its row directly.
    value_.assign(static_cast<std::size_t>(7 * stride), 0);
    // Above the top, as Tail() works it out, one kind of throw at a time
    // over every step.
    const int limit = kCheatLimit / kStep;
    // Must give the same sums as Tail(), since At() passes from these rows to Tail() at kept_. A
    // change to one has to be made in the other. The limit in whole steps gives the same test as
    // comparing points, because steps are whole numbers.
    for (int d = 1; d <= 6; ++d) {
        const Throws::Dice& dice = throws_.dice[static_cast<std::size_t>(d)];
        double* tail = value_.data() + d * stride;
        for (int step = top_ + 1; step <= kept_; ++step) tail[step] = dice.nothing * ends_.nothing;
        for (const Throws::ByValue& a : dice.allThrough) {
            for (int step = top_ + 1; step <= kept_; ++step) {
                tail[step] += a.chance * (loaded_ && step + a.value > limit
                                              ? ends_.caught
                                              : bank_[static_cast<std::size_t>(step + a.value)]);
            }
        }
        for (const Throws::ByValue& b : dice.banked) {
            for (int step = top_ + 1; step <= kept_; ++step) {
                tail[step] += b.chance * bank_[static_cast<std::size_t>(step + b.value)];
            }
        }
    }

    // Where each choice leads, as an offset from the step of the throw.
    std::array<std::vector<std::ptrdiff_t>, 7> offsets;
    for (int d = 1; d <= 6; ++d) {
        for (const Throws::Choice& c : throws_.dice[static_cast<std::size_t>(d)].choices) {
            // Adding the current step to this offset gives the index of the next state. From six
            // dice, taking one die for 100 points gives 5 * stride + 2: the row for five dice, two
            // steps up.
            offsets[static_cast<std::size_t>(d)].push_back((d - c.dice) * stride + c.points);
        }
    }
    std::size_t mostSets = 0;
    for (const Throws::Dice& dice : throws_.dice)
        mostSets = std::max(mostSets, dice.setStart.size());
    // One buffer serves all numbers of dice, so it has room for the largest count of sets. Entries
    // are rewritten for each number of dice before they are read.
    std::vector<double> bestOf(mostSets);
    double* best = bestOf.data();
    const double* bank = bank_.data();
    double* value = value_.data();
    // A throw that scores moves the turn to a higher step, so going downwards means each value
    // read is already final. Nothing is read from the same step, so the order of the dice rows
    // does not matter.
    for (int step = top_; step >= 0; --step) {
        const double* six = value + 6 * stride + step;
        for (int d = 1; d <= 6; ++d) {
            const Throws::Dice& dice = throws_.dice[static_cast<std::size_t>(d)];
            double sum = dice.nothing * ends_.nothing;
            for (const Throws::ByValue& a : dice.allThrough) {
                // An all-through throw forces six dice again with no chance to bank, so its worth
                // is the six-dice value at the new subtotal, or the caught worth past the limit.
                sum +=
                    a.chance * (loaded_ && (step + a.value) * kStep > kCheatLimit ? ends_.caught
                                                                                  : six[a.value]);
            }
            const std::ptrdiff_t* offset = offsets[static_cast<std::size_t>(d)].data();
            const std::size_t sets = dice.setStart.size() - 1;
            // The best way of throwing on is found once for each distinct set here, and the many
            // throws sharing that set only look it up below.
            for (std::size_t c = 0; c < sets; ++c) {
                double b = kNever;
                for (std::size_t i = dice.setStart[c]; i < dice.setStart[c + 1]; ++i) {
                    b = std::max(b, value[step + offset[i]]);
                }
                best[c] = b;
            }
            // Two sums side by side: each addition need not wait for the last.
            double even = 0;
            double odd = 0;
            const Throws::Scoring* sc = dice.scoring.data();
            const std::size_t n = dice.scoring.size();
            std::size_t i = 0;
            for (; i + 1 < n; i += 2) {
                // The seat takes the better of banking the whole throw and throwing on. Before it
                // may bank, the first is kNever and throwing on wins.
                even += sc[i].chance * std::max(bank[step + sc[i].value], best[sc[i].set]);
                odd +=
                    sc[i + 1].chance * std::max(bank[step + sc[i + 1].value], best[sc[i + 1].set]);
            }
            if (i < n) even += sc[i].chance * std::max(bank[step + sc[i].value], best[sc[i].set]);
            value[d * stride + step] = sum + (even + odd);
        }
    }
}

// The table treats a throw of nothing as an ordinary miss, but on an opened seat's first throw it
// is a OnePoka. Only that share is exchanged: with a chance of 0.02, a miss worth 0 and a OnePoka
// worth -1000, the turn loses 20.
double TurnWorth::Turn() const {
    const double nothing = throws_.dice[6].nothing;
    return At(6, 0) + nothing * ((ends_.opened ? ends_.onePoka : ends_.nothing) - ends_.nothing);
}

// Out-of-range input is brought to the nearest state: 0 dice reads as 1, 7 as 6, and a negative
// subtotal as 0.
double TurnWorth::Throw(int dice, std::int32_t subtotal) const {
    return At(std::clamp(dice, 1, 6), std::max(StepsOf(subtotal), 0));
}

// Lists the legal moves on a throw, with the worth of each taken from the two functions passed in.
// Stopping comes first when it is allowed, followed by the throws. The list is not ordered by
// worth, so a caller wanting the best move must compare them.
std::vector<TurnChoice> ChoicesOn(const ThrowOnTable& table, bool opened,
                                  const std::function<double(int, std::int32_t)>& throwing,
                                  const std::function<double(std::int32_t)>& banking) {
    std::vector<TurnChoice> choices;
    const ScoringUnits& u = table.left;
    const std::int32_t banks = table.subtotal + u.Points();
    if (opened || banks >= kOpeningMinimum) {
        TurnChoice stop;
        stop.stop = true;
        // A bank takes every scoring unit still on the table, so there is only one way to stop.
        stop.take = {u.setCount > 0, u.ones, u.fives};
        stop.subtotal = banks;
        stop.worth = banking(banks);
        choices.push_back(stop);
    }
    const std::size_t throws = choices.size();
    for (int set = 0; set <= (u.setCount > 0 ? 1 : 0); ++set) {
        for (int a = 0; a <= u.ones; ++a) {
            for (int b = 0; b <= u.fives; ++b) {
                TurnChoice on;
                on.take = {set == 1, a, b};
                // At least one die of the throw must be set aside before the rest are thrown; an
                // empty choice is valid only if one was taken earlier.
                if (on.take.Empty() && !table.anyTaken) continue;
                on.diceLeft = table.diceOnTable - (set * u.setCount + a + b);
                // Taking every die leaves nothing to throw, so that choice can only be a bank.
                if (on.diceLeft < 1) continue;
                on.subtotal = table.subtotal + set * u.SetPoints() + a * SinglePoints(kStoredOne) +
                              b * SinglePoints(5);
                on.worth = throwing(on.diceLeft, on.subtotal);
                choices.push_back(on);
            }
        }
    }
    // Most dice left first, with the stop entry kept out of the sort. With four dice holding one 1
    // and two 5s, and nothing taken, the loops give 3, 2, 3, 2, 1 dice left, and this gives 3, 3,
    // 2, 2, 1. Being stable, it leaves ties in loop order, so taking a 5 precedes taking the 1.
    std::stable_sort(
        choices.begin() + static_cast<std::ptrdiff_t>(throws), choices.end(),
        [](const TurnChoice& x, const TurnChoice& y) { return x.diceLeft > y.diceLeft; });
    return choices;
}

std::vector<TurnChoice> TurnWorth::Choices(const ThrowOnTable& table) const {
    return ChoicesOn(
        table, ends_.opened,
        [this](int dice, std::int32_t subtotal) { return Throw(dice, subtotal); },
        [this](std::int32_t amount) { return Banks(amount); });
}

// Gives minus infinity for an amount the seat is not yet allowed to bank.
double TurnWorth::Banks(std::int32_t amount) const {
    return Bank(StepsOf(amount));
}

// Carries chance forwards from the first throw: `mass` holds the chance of reaching each state, in
// the same layout as value_, and every throw passes its share on to later states or to an end.
TurnWorth::EndChances TurnWorth::Ends() const {
    EndChances ends;
    ends.banked.assign(static_cast<std::size_t>(kept_ + throws_.reach + 1), 0);
    const int stride = kept_ + 1;
    std::vector<double> mass(static_cast<std::size_t>(7 * stride), 0);

    // Where a throw of `d` dice at `step`, reached with chance `m`, leads
    // when every choice is made as the working back made it.
    auto spread = [&](int d, int step, double m, bool first) {
        const Throws::Dice& dice = throws_.dice[static_cast<std::size_t>(d)];
        (first && ends_.opened ? ends.onePoka : ends.nothing) += m * dice.nothing;
        // Above the top both scoring and all-through throws end in a bank, matching how those rows
        // were valued. No mass is passed on from there, so none lands beyond the table.
        const bool tail = step > top_;
        for (const Throws::ByValue& a : dice.allThrough) {
            const int after = step + a.value;
            if (loaded_ && after * kStep > kCheatLimit) {
                ends.caught += m * a.chance;
            } else if (tail) {
                ends.banked[static_cast<std::size_t>(after)] += m * a.chance;
            } else {
                mass[static_cast<std::size_t>(6 * stride + after)] += m * a.chance;
            }
        }
        for (const Throws::Scoring& sc : dice.scoring) {
            const int banks = step + sc.value;
            // Stays -1 when banking is the move.
            std::ptrdiff_t chosen = -1;
            if (!tail) {
                double best = bank_[static_cast<std::size_t>(banks)];
                const auto set = static_cast<std::size_t>(sc.set);
                for (std::size_t i = dice.setStart[set]; i < dice.setStart[set + 1]; ++i) {
                    const Throws::Choice& c = dice.choices[i];
                    const std::ptrdiff_t to = (d - c.dice) * stride + step + c.points;
                    const double v = value_[static_cast<std::size_t>(to)];
                    // Strictly greater, so a tie between banking and throwing on counts as a bank,
                    // and among equal throws the first listed is kept.
                    if (v > best) {
                        best = v;
                        chosen = to;
                    }
                }
            }
            if (chosen < 0) {
                ends.banked[static_cast<std::size_t>(banks)] += m * sc.chance;
            } else {
                mass[static_cast<std::size_t>(chosen)] += m * sc.chance;
            }
        }
    };

    spread(6, 0, 1, true);
    // Upwards, the reverse of Fill(): mass moves only to higher steps, so a state has received all
    // of its chance by the time it is spread.
    for (int step = 0; step <= kept_; ++step) {
        for (int d = 1; d <= 6; ++d) {
            const double m = mass[static_cast<std::size_t>(d * stride + step)];
            if (m != 0) spread(d, step, m, false);
        }
    }
    return ends;
}

}  // namespace koroda
