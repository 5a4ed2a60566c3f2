// koroda-sim: plays tables of computer seats headless and prints how each
// seat fared.
//
//   koroda-sim [--rounds N] [--seats K,K[,K[,K]]] [--cheat L,L[,L[,L]]] [--seed S]
//              [--jobs N] [--csv] [--gain SEAT] [--two-seat-table FILE]
//   koroda-sim --turn-values [--cheat L]

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "PairedGain.h"
#include "Progress.h"
#include "Settings.h"
#include "Simulation.h"
#include "TurnValuesReport.h"
#include "TwoSeatTableForPlay.h"

namespace {

using koroda::SeatSetup;

// Turns the command line into an Options, then prints turn values, plays paired rounds to find
// what one seat gains, or plays plain tables and prints how each seat did, as text or CSV. Parse
// throws BadArgument for input it rejects, which main turns into exit status 2; a fault found
// during play gives 1 and prints no results. The seed and the job count are settled before play
// and reported, because both are needed to play the same rounds again. Progress, warnings and
// faults go to stderr, which keeps them out of redirected results.
constexpr const char* kUsage =
    "usage: koroda-sim [--rounds N] [--seats K,K[,K[,K]]] [--cheat L,L[,L[,L]]] [--seed S] "
    "[--jobs N] [--csv] [--gain SEAT] [--two-seat-table FILE]\n"
    "       koroda-sim --turn-values [--cheat L]\n"
    "  K is normal, steady, bold, expert (who plays every throw by the exact turn\n"
    "  values) or meijin (who plays for the round's settlement); L is a cheat level\n"
    "  from 0 (fair) to 4, one per seat.\n"
    "  --gain plays every round twice, SEAT as --seats says and as the expert, with the\n"
    "  same dice, and prints what SEAT gains a round, by its place in the order of play.\n"
    "  --two-seat-table names the file of two-seat values meijin plays by.\n"
    "  --jobs plays the rounds on N tables at once, one thread each, with seeds\n"
    "  derived from the seed; the same seed and jobs give the same result.\n"
    "  --csv prints one row per seat and a # summary line; the seed goes to stderr.\n"
    "  --turn-values prints the exact value of a turn for each kind at one level L:\n"
    "  the opened column holds for a seat whose round score was 0 when its turn\n"
    "  began (with loaded dice the cheat penalty costs a real seat more).\n"
    "  Defaults: 10000 rounds, seats normal,steady,bold, fair dice, a seed from the clock,\n"
    "  a job for every core the program may run on. On a terminal a run longer than\n"
    "  a second shows its progress on stderr.\n";

// RoundNo counts in 32 bits.
constexpr std::uint64_t kMaxRounds = 2'000'000'000;
// Each job is a thread of its own, so this bounds the threads that --jobs can ask for. main lowers
// the number further when there are fewer rounds.
constexpr unsigned kMaxJobs = 4096;

// Ties the word used on the command line to the seat kind the simulation takes.
struct Kind {
    std::string_view name;
    std::int16_t value;
};
// Read both ways: Parse looks up a name, KindName a value. A new kind also needs its name in
// kUsage and in the message for a bad --seats. Names longer than six characters would push the
// text table's columns out of line.
constexpr Kind kKinds[] = {
    {"normal", koroda::AutoNormal},  {"steady", koroda::AutoSteady},  {"bold", koroda::AutoBold},
    {"expert", koroda::kExpertSeat}, {"meijin", koroda::kMeijinSeat},
};

std::string_view KindName(std::int16_t value) {
    for (const Kind& k : kKinds) {
        if (k.value == value) return k.name;
    }
    // Kinds that come from Parse are all in the table, so this answers only for a value set some
    // other way.
    return "?";
}

struct Options {
    std::uint64_t rounds = 10000;
    std::vector<std::int16_t> kinds{koroda::AutoNormal, koroda::AutoSteady, koroda::AutoBold};
    // One level per seat once Parse returns, or exactly one level in all with turnValues.
    std::vector<std::int16_t> cheats;
    // Optional rather than 0 for unset, because 0 is a seed the user may ask for.
    std::optional<std::uint64_t> seed;
    // Unset means one for each core that CoresAvailable counts.
    std::optional<unsigned> jobs;
    bool csv = false;
    bool turnValues = false;
    int gainSeat = 0;  // 0: no paired play
};

// The cores this process may run on, which taskset may have narrowed.
unsigned CoresAvailable() {
    cpu_set_t set;
    // The call fails where the kernel's CPU mask is larger than cpu_set_t; the count of hardware
    // threads then stands in.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may answer 0 when it can't tell, and play needs at least one table.
    return n > 0 ? n : 1;
}

// Thrown while parsing and caught in main, which puts the program's name before the message.
struct BadArgument {
    std::string message;
};

// The whole text must be a number that fits T. from_chars skips no blanks and takes no plus sign,
// and for unsigned types no minus either.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops with end at the x, and "70000" read as int16_t sets ec to out of range; both
    // give nothing, as does empty text.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty items, so "0,,1" gives three and empty text gives one; the callers then refuse them
// as no kind or no number. The items are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Without a comma the position is npos, and substr then takes all that is left.
        items.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

// Reads the arguments left to right, a later option replacing an earlier one of the same name.
// Checks that compare two options wait until after the loop, since they may come in either order.
Options Parse(int argc, char** argv) {
    Options o;
    bool cheatGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasValue = false;
        // Splits "--rounds=500" into name and value. Only the first '=' counts, so
        // "--two-seat-table=a=b" names the file "a=b".
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != arg.npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Gives the part after '=' or else the next argument, moving i past it so that the loop
        // doesn't read it as an option. It takes that argument whatever it looks like: "--rounds
        // --csv" fails because "--csv" is no number.
        auto takeValue = [&]() -> std::string_view {
            if (hasValue) return value;
            if (i + 1 >= argc) throw BadArgument{std::string(arg) + " needs a value"};
            return argv[++i];
        };
        auto bad = [&](std::string_view v, const char* why) {
            return BadArgument{"bad " + std::string(arg) + " '" + std::string(v) + "': " + why};
        };

        // A switch given with a value, such as "--csv=1", matches no branch and ends as an unknown
        // argument.
        if (arg == "--csv" && !hasValue) {
            o.csv = true;
        } else if (arg == "--turn-values" && !hasValue) {
            o.turnValues = true;
        } else if (arg == "--rounds") {
            const std::string_view v = takeValue();
            const auto n = ParseNumber<std::uint64_t>(v);
            if (!n || *n < 1 || *n > kMaxRounds) {
                throw bad(v, "rounds are a whole number from 1 to 2000000000");
            }
            o.rounds = *n;
        } else if (arg == "--seats") {
            const std::string_view v = takeValue();
            // Drops the default seats, or those of an earlier --seats, before adding these.
            o.kinds.clear();
            for (std::string_view item : SplitCommas(v)) {
                const Kind* found = nullptr;
                for (const Kind& k : kKinds) {
                    if (k.name == item) found = &k;
                }
                if (!found) throw bad(v, "each seat is normal, steady, bold, expert or meijin");
                o.kinds.push_back(found->value);
            }
            if (o.kinds.size() < 2 || o.kinds.size() > 4) throw bad(v, "two to four seats");
        } else if (arg == "--cheat") {
            const std::string_view v = takeValue();
            o.cheats.clear();
            for (std::string_view item : SplitCommas(v)) {
                const auto level = ParseNumber<std::int16_t>(item);
                if (!level || *level < 0 || *level > 4) throw bad(v, "each level is 0 to 4");
                o.cheats.push_back(*level);
            }
            cheatGiven = true;
        } else if (arg == "--seed") {
            const std::string_view v = takeValue();
            const auto seed = ParseNumber<std::uint64_t>(v);
            if (!seed) throw bad(v, "the seed is a whole number from 0 to 18446744073709551615");
            o.seed = *seed;
        } else if (arg == "--jobs") {
            const std::string_view v = takeValue();
            const auto jobs = ParseNumber<unsigned>(v);
            if (!jobs || *jobs < 1 || *jobs > kMaxJobs) {
                throw bad(v, "jobs are a whole number from 1 to 4096");
            }
            o.jobs = *jobs;
        } else if (arg == "--gain") {
            const std::string_view v = takeValue();
            const auto seat = ParseNumber<int>(v);
            if (!seat || *seat < 1 || *seat > 4) throw bad(v, "the seat is 1 to 4");
            o.gainSeat = *seat;
        } else if (arg == "--two-seat-table") {
            const std::string_view v = takeValue();
            if (v.empty()) throw bad(v, "a file is needed");
            // Takes effect at once and isn't kept in Options; it has to be set before main first
            // asks for the table.
            koroda::UseTwoSeatTable(std::string(v));
        } else if ((arg == "--help" || arg == "-h") && !hasValue) {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            // Quotes the argument as typed, since arg may have lost its "=value" part by now.
            throw BadArgument{"unknown argument '" + std::string(argv[i]) + "'"};
        }
    }
    // Returns before the checks on seats, so --seats and --gain have no effect here. What main
    // relies on is that cheats holds exactly one level.
    if (o.turnValues) {
        if (o.cheats.size() > 1) throw BadArgument{"bad --cheat: --turn-values takes one level"};
        if (o.cheats.empty()) o.cheats.push_back(0);
        return o;
    }
    // From here on kinds and cheats have the same length, which main needs to pair them by index.
    if (!cheatGiven) {
        o.cheats.assign(o.kinds.size(), 0);
    } else if (o.cheats.size() != o.kinds.size()) {
        throw BadArgument{"bad --cheat: " + std::to_string(o.cheats.size()) + " levels for " +
                          std::to_string(o.kinds.size()) + " seats"};
    }
    // --gain 4 passes the range check above but is refused here with the three default seats.
    if (o.gainSeat > static_cast<int>(o.kinds.size())) {
        throw BadArgument{"bad --gain: seat " + std::to_string(o.gainSeat) + " of " +
                          std::to_string(o.kinds.size()) + " seats"};
    }
    return o;
}

// Paired play: what the seat gains over the expert, overall and by place.
int PrintGain(const Options& o, const std::vector<SeatSetup>& seats, std::uint64_t seed,
              unsigned jobs) {
    koroda::PairedGainResult g;
    {
        // Every round is played twice.
        koroda::RunProgress progress;
        // Declared after progress, so it is destroyed before the counters it was given. The block
        // ends before any result is printed.
        std::optional<koroda::ProgressLine> line;
        if (isatty(STDERR_FILENO)) line.emplace(progress, 2 * o.rounds, stderr);
        g = koroda::PairedGain(seats, o.gainSeat, seed, o.rounds, jobs, line ? &progress : nullptr);
    }
    if (!g.fault.empty()) {
        std::fprintf(stderr, "koroda-sim: %s\n", g.fault.c_str());
        return 1;
    }
    // Seats count from 1, the vector from 0. The copy into a string gives printf the closing null
    // that a string_view doesn't promise.
    const std::string kind(KindName(seats[static_cast<std::size_t>(o.gainSeat - 1)].kind));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(g.elapsed).count();
    // uint64_t may be unsigned long, while %llu needs unsigned long long.
    auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
    if (o.csv) {
        std::printf("place,rounds,gain,stderr_gain\n");
        std::printf("all,%llu,%.2f,%.2f\n", u(g.all.rounds), g.all.mean, g.all.StdErr());
        for (std::size_t p = 0; p < g.byPlace.size(); ++p) {
            std::printf("%zu,%llu,%.2f,%.2f\n", p + 1, u(g.byPlace[p].rounds), g.byPlace[p].mean,
                        g.byPlace[p].StdErr());
        }
        std::printf("# seat=%d kind=%s elapsed_ms=%lld jobs=%u\n", o.gainSeat, kind.c_str(),
                    static_cast<long long>(ms), g.jobs);
        return 0;
    }
    std::printf("\nseat %d as %s against seat %d as expert, the same dice both ways:\n", o.gainSeat,
                kind.c_str(), o.gainSeat);
    std::printf("%-13s %10s  %26s\n", "place", "rounds", "gain a round ± s.e.");
    std::printf("%-13s %10llu  %+14.1f ± %7.1f\n", "every round", u(g.all.rounds), g.all.mean,
                g.all.StdErr());
    constexpr const char* kPlaces[] = {"throws first", "throws second", "throws third",
                                       "throws fourth"};
    // Stops at the shorter of the two, so that no place is printed without a name.
    for (std::size_t p = 0; p < g.byPlace.size() && p < std::size(kPlaces); ++p) {
        std::printf("%-13s %10llu  %+14.1f ± %7.1f\n", kPlaces[p], u(g.byPlace[p].rounds),
                    g.byPlace[p].mean, g.byPlace[p].StdErr());
    }
    std::printf("\nelapsed %lld ms\n", static_cast<long long>(ms));
    return 0;
}

// The peak for the whole process so far, not the present use; Linux gives ru_maxrss in KiB.
long MaxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    try {
        o = Parse(argc, argv);
    } catch (const BadArgument& e) {
        std::fprintf(stderr, "koroda-sim: %s\n", e.message.c_str());
        return 2;
    }
    if (o.turnValues) {
        koroda::PrintTurnValues(o.cheats.front(), stdout);
        return 0;
    }
    const std::uint64_t seed =
        o.seed ? *o.seed
               : static_cast<std::uint64_t>(
                     std::chrono::system_clock::now().time_since_epoch().count());

    std::vector<SeatSetup> seats;
    for (std::size_t i = 0; i < o.kinds.size(); ++i) seats.push_back({o.kinds[i], o.cheats[i]});
    // Never more tables than rounds.
    const unsigned jobs = static_cast<unsigned>(
        std::min<std::uint64_t>(o.jobs ? *o.jobs : CoresAvailable(), o.rounds));
    if (o.csv) {
        // On stderr, so that the CSV on stdout starts with its header row.
        std::fprintf(stderr, "# seed=%llu\n", static_cast<unsigned long long>(seed));
    } else {
        std::printf("koroda-sim: %llu rounds, %zu seats, seed %llu, %u jobs\n",
                    static_cast<unsigned long long>(o.rounds), seats.size(),
                    static_cast<unsigned long long>(seed), jobs);
    }
    // Redirected stdout is held in a buffer; flushing shows the seed before a long run starts.
    std::fflush(stdout);

    // Said at once: without its values a round expert measures something else.
    const bool meijin = std::any_of(seats.begin(), seats.end(), [](const SeatSetup& s) {
        return s.kind == koroda::kMeijinSeat;
    });
    if (meijin) {
        if (const std::string problem = koroda::TwoSeatTableForPlay()->Problem();
            !problem.empty()) {
            std::fprintf(stderr,
                         "koroda-sim: no two-seat values (%s); meijin plays as the expert until "
                         "a seat goes out\n",
                         problem.c_str());
        }
    }
    // Paired play prints its own results, and its exit status becomes the program's.
    if (o.gainSeat != 0) return PrintGain(o, seats, seed, jobs);
    koroda::SimResult r;
    {
        // Progress goes only to a person watching, and is gone before the results.
        // Only then do the tables count into it: its counters are shared.
        koroda::RunProgress progress;
        std::optional<koroda::ProgressLine> line;
        if (isatty(STDERR_FILENO)) line.emplace(progress, o.rounds, stderr);
        r = koroda::PlayTables(seats, seed, o.rounds, jobs, line ? &progress : nullptr);
    }
    if (!r.fault.empty()) {
        std::fprintf(stderr, "koroda-sim: %s\n", r.fault.c_str());
        return 1;
    }

    const double seconds = std::chrono::duration<double>(r.elapsed).count();
    const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(r.elapsed).count();
    // Uses the unrounded seconds, so a run shorter than a millisecond still has a rate though its
    // elapsed time prints as 0 ms.
    const double throwsPerSecond = seconds > 0 ? static_cast<double>(r.throws) / seconds : 0;
    auto u = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };

    if (o.csv) {
        std::printf(
            "seat,kind,cheat,rounds_won,mean_points,stderr_points,game_total,penalties,onepoka\n");
        for (std::size_t i = 0; i < seats.size(); ++i) {
            const koroda::SeatStats& st = r.seats[i];
            std::printf("%zu,%s,%d,%llu,%.2f,%.2f,%lld,%llu,%llu\n", i + 1,
                        std::string(KindName(seats[i].kind)).c_str(), seats[i].cheat,
                        u(st.roundsWon), st.meanPoints, st.StdErrPoints(r.rounds),
                        static_cast<long long>(st.gameTotal), u(st.penalties), u(st.onePokas));
        }
        std::printf(
            "# rounds=%llu turns=%llu throws=%llu elapsed_ms=%lld throws_per_s=%.0f jobs=%u\n",
            u(r.rounds), u(r.turns), u(r.throws), static_cast<long long>(elapsedMs),
            throwsPerSecond, r.jobs);
        return 0;
    }

    // "±" takes two bytes but one column.
    std::printf("\n%4s  %-6s  %5s  %16s  %21s  %14s  %9s  %8s\n", "seat", "kind", "cheat",
                "rounds won", "mean points ± s.e.", "game total", "penalties", "OnePoka");
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const koroda::SeatStats& st = r.seats[i];
        // Never divides by 0, as Parse refuses fewer than one round. A seat that won 3412 of 10000
        // rounds shows 34.1%.
        const double share =
            100.0 * static_cast<double>(st.roundsWon) / static_cast<double>(r.rounds);
        // The widths add up to the heading's: 9 + 1 + 5 + 1 = 16 for rounds won, and 10 + 3 + 7 =
        // 20 columns for the mean, where the heading asks for 21 bytes because of its "±". Change
        // both together.
        std::printf("%4zu  %-6s  %5d  %9llu %5.1f%%  %10.1f ± %7.1f  %14lld  %9llu  %8llu\n", i + 1,
                    std::string(KindName(seats[i].kind)).c_str(), seats[i].cheat, u(st.roundsWon),
                    share, st.meanPoints, st.StdErrPoints(r.rounds),
                    static_cast<long long>(st.gameTotal), u(st.penalties), u(st.onePokas));
    }
    std::printf("\nrounds %llu, turns %llu, throws %llu\n", u(r.rounds), u(r.turns), u(r.throws));
    std::printf("elapsed %lld ms, %.0f throws per second, max resident memory %ld KiB\n",
                static_cast<long long>(elapsedMs), throwsPerSecond, MaxResidentKiB());
    return 0;
}
