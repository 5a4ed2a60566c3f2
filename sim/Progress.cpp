/*
 * Formats a run's progress and keeps it on one terminal line from a thread of its own. The
 * constructor starts the thread, which sleeps until the next time to show and then lets Show read
 * the shared counters and write over the old line. The destructor stops and joins the thread
 * before it wipes the line, so nothing is written after that.
 */
#include "Progress.h"

#include <algorithm>
#include <cmath>

namespace koroda {

namespace {
constexpr auto kFirstShown = std::chrono::seconds(1);
constexpr auto kBetweenShows = std::chrono::milliseconds(250);

// m:ss, or h:mm:ss; --:-- while nothing is known yet.
std::string Clock(double seconds) {
    if (seconds < 0) return "--:--";
    // Rounded before the form is chosen, so 3599.6 seconds shows as 1:00:00 and not as 60:00.
    const auto total = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}
}  // namespace

std::string ProgressText(std::uint64_t done, std::uint64_t rounds, double throwsPerSecond,
                         double secondsLeft) {
    const double share =
        rounds > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(rounds) : 100.0;
    char text[160];
    std::snprintf(text, sizeof text, "%llu of %llu rounds, %.1f%%, %.1f M throws/s, %s left",
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(rounds),
                  share, throwsPerSecond / 1e6, Clock(secondsLeft).c_str());
    return text;
}

ProgressLine::ProgressLine(const RunProgress& progress, std::uint64_t rounds, std::FILE* out)
    : progress_(progress), rounds_(rounds), out_(out) {
    const auto start = std::chrono::steady_clock::now();
    thread_ = std::jthread([this, start](std::stop_token stop) {
        std::unique_lock lock(mutex_);
        // A run that ends before this first time shows nothing, and the destructor then has
        // nothing to wipe.
        auto next = start + kFirstShown;
        for (;;) {
            // Wakes at the time to show, or at once when the run is over.
            wake_.wait_until(lock, stop, next, [] { return false; });
            if (stop.stop_requested()) return;
            Show(start);
            next += kBetweenShows;
            // A late wake-up is not made up for by showing twice.
            const auto now = std::chrono::steady_clock::now();
            if (next < now) next = now + kBetweenShows;
        }
    });
}

ProgressLine::~ProgressLine() {
    thread_.request_stop();
    // shown_ is written by the thread without a lock of its own, so it may be read only after the
    // join.
    thread_.join();
    if (shown_ > 0) {
        std::fprintf(out_, "\r%*s\r", static_cast<int>(shown_), "");
        std::fflush(out_);
    }
}

void ProgressLine::Show(std::chrono::steady_clock::time_point start) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Relaxed loads are enough: the two counts are only shown, and may come from slightly
    // different moments.
    const std::uint64_t done = progress_.rounds.load(std::memory_order_relaxed);
    const double throws = static_cast<double>(progress_.throws.load(std::memory_order_relaxed));
    // Assumes the rest goes at the average pace so far: 250 of 1000 rounds in 10 s leave 10 * 750
    // / 250 = 30 s. The subtraction is unsigned, so rounds_ has to be the full total that the
    // counter will reach.
    const double left =
        done > 0 ? seconds * static_cast<double>(rounds_ - done) / static_cast<double>(done) : -1;
    const std::string text = ProgressText(done, rounds_, throws / seconds, left);
    // Blanks over whatever is left of a longer line shown before.
    const int pad = shown_ > text.size() ? static_cast<int>(shown_ - text.size()) : 0;
    std::fprintf(out_, "\r%s%*s", text.c_str(), pad, "");
    std::fflush(out_);
    // Counts the blanks too, so the width never shrinks: a text of 50 after one of 54 leaves 54,
    // and the destructor wipes all of it.
    shown_ = text.size() + static_cast<std::size_t>(pad);
}

}  // namespace koroda
