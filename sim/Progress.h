#pragma once
// How far a run of koroda-sim has got: counted by its tables as they play,
// and shown on a terminal while the run lasts.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace koroda {

// The rounds settled and throws played so far, by all tables together.
struct RunProgress {
    std::atomic<std::uint64_t> rounds{0};
    std::atomic<std::uint64_t> throws{0};
};

// "1234 of 10000 rounds, 12.3%, 14.2 M throws/s, 0:07 left"; a time left
// below 0 is not known yet.
std::string ProgressText(std::uint64_t done, std::uint64_t rounds, double throwsPerSecond,
                         double secondsLeft);

// Shows a run's progress on a terminal, one line written over in place:
// from a second into the run, at most four times a second, and wiped when
// the line is destroyed, before the results are printed.
class ProgressLine {
  public:
    ProgressLine(const RunProgress& progress, std::uint64_t rounds, std::FILE* out);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

  private:
    void Show(std::chrono::steady_clock::time_point start);

    const RunProgress& progress_;
    const std::uint64_t rounds_;
    std::FILE* const out_;
    std::size_t shown_ = 0;  // the length of the line on show
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;  // last: it uses everything above
};

}  // namespace koroda
