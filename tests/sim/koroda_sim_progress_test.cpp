// koroda-sim's progress on a long run, as a person at a terminal sees it:
// the program itself with its standard error on a pseudo-terminal, and
// beside it the same run with standard error in a file, which must get
// nothing more than a short run gives it.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough to last well over a second on any machine that runs the tests.
constexpr const char* kRounds = "400000";

// Starts koroda-sim with its standard output thrown away and its standard
// error on `err`.
pid_t Start(int err) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        const char* argv[] = {KORODA_SIM, "--rounds", kRounds, "--seed", "1",
                              "--jobs",   "1",        "--csv", nullptr};
        execv(KORODA_SIM, const_cast<char* const*>(argv));
        _exit(127);
    }
    return child;
}

int ExitStatus(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Watched {
    int status = -1;
    std::string seen;                // every byte that reached the terminal
    std::vector<double> progressAt;  // seconds from the start to each progress line
    double seconds = 0;              // how long the run took
};

Watched WatchOnTerminal() {
    Watched w;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    // Held open here too, so that the terminal stays up until the child is
    // gone and all it wrote has been read.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);  // the bytes as written, with no line feeds turned into CR LF
    tcsetattr(slave, TCSANOW, &mode);

    const Clock::time_point start = Clock::now();
    const pid_t child = Start(slave);
    auto readWhatIsThere = [&](int timeoutMs) {
        pollfd p{master, POLLIN, 0};
        while (poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return;
            const double at = std::chrono::duration<double>(Clock::now() - start).count();
            for (ssize_t i = 0; i + 1 < n; ++i) {
                if (buffer[i] == '\r' && buffer[i + 1] >= '0' && buffer[i + 1] <= '9')
                    w.progressAt.push_back(at);
            }
            w.seen.append(buffer, static_cast<std::size_t>(n));
            timeoutMs = 0;
        }
    };
    for (;;) {
        readWhatIsThere(50);
        int raw = 0;
        if (waitpid(child, &raw, WNOHANG) == child) {
            w.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            w.status = ExitStatus(raw);
            break;
        }
    }
    readWhatIsThere(0);
    close(slave);
    close(master);
    return w;
}

TEST(KorodaSimProgress, ALongRunShowsItsProgressOnATerminalOnly) {
    // The same run with standard error in a file, played alongside.
    const std::string errFile = ::testing::TempDir() + "koroda_sim_progress_err.txt";
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(err, 0);
    const pid_t quiet = Start(err);
    close(err);

    const Watched w = WatchOnTerminal();
    int raw = 0;
    ASSERT_EQ(waitpid(quiet, &raw, 0), quiet);
    ASSERT_EQ(ExitStatus(raw), 0);
    ASSERT_EQ(w.status, 0);
    ASSERT_GT(w.seconds, 1.5) << "the run was too short to show anything";

    // In a file: the seed, as any run prints it, and nothing else.
    std::ifstream in(errFile);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "# seed=1\n");

    // On the terminal: the seed, then one line written over and over, and
    // at last blanks over it, so that nothing is left of it.
    ASSERT_EQ(w.seen.rfind("# seed=1\n", 0), 0u) << w.seen;
    const std::string progress = w.seen.substr(std::string("# seed=1\n").size());
    std::vector<std::string> shown;
    std::stringstream lines(progress);
    for (std::string line; std::getline(lines, line, '\r');) shown.push_back(line);
    ASSERT_GE(shown.size(), 3u) << progress;
    EXPECT_EQ(shown.front(), "");
    EXPECT_EQ(progress.back(), '\r');
    EXPECT_EQ(shown.back().find_first_not_of(' '), std::string::npos) << shown.back();

    const std::regex line(R"((\d+) of 400000 rounds, (\d+\.\d)%, \d+\.\d M throws/s, )"
                          R"((\d+:\d\d|--:--) left *)");
    long long before = 0;
    for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(shown[i], m, line)) << shown[i];
        const long long done = std::stoll(m[1]);
        EXPECT_GE(done, before);
        EXPECT_NEAR(std::stod(m[2]), 100.0 * static_cast<double>(done) / 400000, 0.06);
        before = done;
    }

    // From a second into the run on, at most four times a second.
    ASSERT_FALSE(w.progressAt.empty());
    EXPECT_GE(w.progressAt.front(), 1.0);
    EXPECT_LE(static_cast<double>(w.progressAt.size()), 4 * (w.seconds - 1) + 1);
}

}  // namespace
