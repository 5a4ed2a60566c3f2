// koroda-sim as its users meet it: the program itself, run with arguments,
// judged by its exit status and what it prints.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Outcome Sim(const std::string& args) {
    const std::string out = ::testing::TempDir() + "koroda_sim_out.txt";
    const std::string err = ::testing::TempDir() + "koroda_sim_err.txt";
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
    std::string command = "'";
    command += KORODA_SIM;
    command += "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = Lines(out);
    o.err = Lines(err);
    return o;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

TEST(KorodaSimCommandLine, ABadArgumentIsNamedAndExitsWith2) {
    struct Case {
        const char* args;
        const char* named;
    };
    const Case cases[] = {
        {"--rounds 0", "--rounds"},
        {"--rounds ten", "--rounds"},
        {"--rounds", "--rounds"},
        {"--seats normal", "--seats"},
        {"--seats normal,steady,bold,normal,steady", "--seats"},
        {"--seats normal,wild", "--seats"},
        {"--cheat 1,2", "--cheat"},
        {"--seats bold,bold --cheat 0,5", "--cheat"},
        {"--seed -3", "--seed"},
        {"--jobs 0", "--jobs"},
        {"--jobs 4097", "--jobs"},
        {"--jobs two", "--jobs"},
        {"--jobs", "--jobs"},
        {"--fast", "--fast"},
        {"--turn-values --cheat 1,2", "--cheat"},
        {"--turn-values --cheat 5", "--cheat"},
        {"--seats meijin,bold --gain 3", "--gain"},
        {"--gain 0", "--gain"},
        {"--gain first", "--gain"},
        {"--two-seat-table", "--two-seat-table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = Sim(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(o.out.empty());
        ASSERT_EQ(o.err.size(), 1u);
        EXPECT_NE(o.err[0].find(c.named), std::string::npos) << o.err[0];
    }
}

TEST(KorodaSimCommandLine, CsvHasOneRowPerSeatAndASummary) {
    const Outcome o = Sim("--rounds 300 --seats bold,steady,normal --cheat 0,4,1 --seed 3 --csv");
    ASSERT_EQ(o.status, 0);
    ASSERT_EQ(o.out.size(), 5u);
    EXPECT_EQ(o.out[0],
              "seat,kind,cheat,rounds_won,mean_points,stderr_points,game_total,penalties,onepoka");
    const std::regex row(
        R"(\d,(normal|steady|bold),[0-4],\d+,-?\d+\.\d\d,\d+\.\d\d,-?\d+,\d+,\d+)");
    const char* kinds[] = {"bold", "steady", "normal"};
    const char* levels[] = {"0", "4", "1"};
    long wins = 0;
    long long total = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string& line = o.out[1 + i];
        EXPECT_TRUE(std::regex_match(line, row)) << line;
        const std::vector<std::string> cells = Split(line);
        ASSERT_EQ(cells.size(), 9u);
        EXPECT_EQ(cells[0], std::to_string(i + 1));
        EXPECT_EQ(cells[1], kinds[i]);
        EXPECT_EQ(cells[2], levels[i]);
        wins += std::stol(cells[3]);
        total += std::stoll(cells[6]);
    }
    EXPECT_EQ(wins, 300);
    EXPECT_EQ(total, 0);
    EXPECT_TRUE(std::regex_match(
        o.out[4],
        std::regex(
            R"(# rounds=300 turns=\d+ throws=\d+ elapsed_ms=\d+ throws_per_s=\d+ jobs=\d+)")))
        << o.out[4];
}

TEST(KorodaSimCommandLine, TheSameSeedGivesTheSameTable) {
    const Outcome a = Sim("--rounds 200 --seed 12345 --csv");
    const Outcome b = Sim("--rounds 200 --seed 12345 --csv");
    const Outcome c = Sim("--rounds 200 --seed 12346 --csv");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(a.out.size(), 5u);  // the default three seats
    // All but the summary, whose time differs from run to run.
    const std::vector<std::string> rowsA(a.out.begin(), a.out.end() - 1);
    EXPECT_EQ(rowsA, std::vector<std::string>(b.out.begin(), b.out.end() - 1));
    EXPECT_NE(rowsA, std::vector<std::string>(c.out.begin(), c.out.end() - 1));
}

// Each job is a table of its own, so the rows depend on the jobs as well as
// the seed, but never on how the threads happen to run.
TEST(KorodaSimCommandLine, TheSameSeedAndJobsGiveTheSameRows) {
    auto rows = [](const Outcome& o) {
        return std::vector<std::string>(o.out.begin(), o.out.end() - 1);
    };
    const Outcome a = Sim("--rounds 3000 --seed 12345 --jobs 4 --csv");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(a.out.size(), 5u);
    EXPECT_NE(a.out[4].find(" jobs=4"), std::string::npos) << a.out[4];
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(rows(Sim("--rounds 3000 --seed 12345 --jobs 4 --csv")), rows(a));
    const Outcome one = Sim("--rounds 3000 --seed 12345 --jobs 1 --csv");
    EXPECT_NE(rows(one), rows(a));
    long wins = 0;
    for (std::size_t i = 1; i <= 3; ++i) wins += std::stol(Split(a.out[i])[3]);
    EXPECT_EQ(wins, 3000);
    // More jobs than rounds: one table a round.
    const Outcome few = Sim("--rounds 2 --seed 1 --jobs 8 --csv");
    ASSERT_EQ(few.status, 0);
    EXPECT_NE(few.out.back().find(" jobs=2"), std::string::npos) << few.out.back();
}

TEST(KorodaSimCommandLine, TheTableReadsAsATable) {
    const Outcome o = Sim("--rounds 100 --seats normal,bold --seed 8");
    ASSERT_EQ(o.status, 0);
    ASSERT_GE(o.out.size(), 6u);
    EXPECT_NE(o.out[0].find("seed 8"), std::string::npos) << o.out[0];
    const std::regex seat(R"(\s+[12]\s+(normal|bold)\s+0\s+\d+\s+\d+\.\d%.*)");
    int rows = 0;
    for (const std::string& line : o.out) rows += std::regex_match(line, seat);
    EXPECT_EQ(rows, 2);
}

// The expert's exact values against each temperament's, and its stopping
// points, at one level; the expert plays at the table like any other seat.
TEST(KorodaSimCommandLine, TurnValuesAndAnExpertSeat) {
    const Outcome o = Sim("--turn-values --cheat 2");
    ASSERT_EQ(o.status, 0);
    ASSERT_EQ(o.out.size(), 8u);
    EXPECT_NE(o.out[0].find("cheat level 2"), std::string::npos) << o.out[0];
    const char* kinds[] = {"expert", "steady", "normal", "bold"};
    const std::regex value(R"((\w+)\s+(-?\d+\.\d\d)\s+(-?\d+\.\d\d))");
    double expert = 0;
    for (int i = 0; i < 4; ++i) {
        std::smatch m;
        const std::string& line = o.out[2 + static_cast<std::size_t>(i)];
        ASSERT_TRUE(std::regex_match(line, m, value)) << line;
        EXPECT_EQ(m[1], kinds[i]);
        if (i == 0) expert = std::stod(m[2]);
        // No temperament plays better than the best play.
        EXPECT_LE(std::stod(m[2]), expert) << line;
    }
    const std::regex stops(R"(expert stops \((opened|opening)\) from.*(  [1-5]: \d+){5})");
    EXPECT_TRUE(std::regex_match(o.out[6], stops)) << o.out[6];
    EXPECT_TRUE(std::regex_match(o.out[7], stops)) << o.out[7];

    const Outcome table = Sim("--rounds 200 --seats expert,bold --cheat 0,1 --seed 5 --csv");
    ASSERT_EQ(table.status, 0);
    ASSERT_EQ(table.out.size(), 4u);
    EXPECT_EQ(Split(table.out[1])[1], "expert");
    EXPECT_EQ(Split(table.out[2])[1], "bold");
}

// Every option the program names in its help has an entry of its own in
// the manual page, so that the two cannot drift apart.
TEST(KorodaSimCommandLine, TheManualPageDescribesEveryOption) {
    const Outcome help = Sim("--help");
    ASSERT_EQ(help.status, 0);
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (const std::string& line : help.out) {
        for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
            options.insert(it->str());
    }
    EXPECT_GE(options.size(), 7u);

    // An entry is a line ".B", ".BI" or ".BR" whose first word is the option,
    // each hyphen written as \-.
    std::set<std::string> entries;
    std::ifstream page(KORODA_SIM_MANPAGE);
    for (std::string line; std::getline(page, line);) {
        if (!line.starts_with(".B")) continue;
        const std::size_t from = line.find(' ');
        if (from == std::string::npos) continue;
        std::string word = line.substr(from + 1, line.find_first_of(" \"", from + 1) - from - 1);
        entries.insert(std::regex_replace(word, std::regex(R"(\\-)"), "-"));
    }
    for (const std::string& name : options) EXPECT_TRUE(entries.count(name)) << name;
}

// The round expert against the turn expert in the same seat, with the same
// dice both ways, at a table of three. Before anyone is out it plays for the
// round by the two-seat values, and the seats after the first to go out play
// their last turns for the settlement: it gains in every place, the first of
// the order too, where only the play before anyone is out differs.
TEST(KorodaSimCommandLine, TheRoundExpertGainsOverTheTurnExpert) {
    const Outcome o =
        Sim("--rounds 6000 --seats meijin,expert,expert --gain 1 --seed 23 --jobs 2 --csv");
    ASSERT_EQ(o.status, 0) << (o.err.empty() ? "" : o.err[0]);
    ASSERT_EQ(o.out.size(), 6u);
    EXPECT_EQ(o.out[0], "place,rounds,gain,stderr_gain");
    const std::vector<std::string> all = Split(o.out[1]);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], "all");
    EXPECT_EQ(all[1], "6000");
    const std::vector<std::string> first = Split(o.out[2]);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(first[1], "2000");
    for (const std::vector<std::string>* row : {&all, &first}) {
        const double gain = std::stod((*row)[2]);
        const double stdErr = std::stod((*row)[3]);
        std::printf("round expert over the turn expert, three seats, %s: %+.1f ± %.1f a round\n",
                    (*row)[0].c_str(), gain, stdErr);
        EXPECT_GT(stdErr, 0);
        EXPECT_GT(gain, 3 * stdErr) << (*row)[0];
    }
    EXPECT_TRUE(
        std::regex_match(o.out[5], std::regex(R"(# seat=1 kind=meijin elapsed_ms=\d+ jobs=2)")))
        << o.out[5];
}

// At a table of two the round expert plays every turn by the two-seat
// values found beside the program, and so differs from the turn expert
// before anyone has gone out; without them it plays as the turn expert
// until then, and the first seat of the order gains nothing.
TEST(KorodaSimCommandLine, TwoSeatsPlayByTheValuesAndWithoutThem) {
    const std::string run = "--rounds 200 --seats meijin,expert --gain 1 --seed 4 --jobs 2 --csv";
    const Outcome with = Sim(run);
    ASSERT_EQ(with.status, 0) << (with.err.empty() ? "" : with.err[0]);
    ASSERT_EQ(with.out.size(), 5u);
    EXPECT_NE(Split(with.out[2])[3], "0.00") << with.out[2];

    const Outcome without = Sim(run + " --two-seat-table '" + ::testing::TempDir() + "none.bin'");
    ASSERT_EQ(without.status, 0) << (without.err.empty() ? "" : without.err[0]);
    ASSERT_EQ(without.out.size(), 5u);
    EXPECT_EQ(without.out[2], "1,100,0.00,0.00");
}

}  // namespace
