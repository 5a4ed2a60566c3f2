// make-two-seat-table: works out the values of every turn-start state of a
// round of two seats with fair dice and writes them as the game reads them.
//
//   make-two-seat-table FILE [--threads N]

#include <sched.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "TwoSeatSolver.h"

namespace {

// Counts the CPUs in this process's affinity mask, so a run pinned to 4 of 16 cores starts 4
// threads by default, not 16.
unsigned CoresAvailable() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps the
    // default usable.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Written beside the file first, so that a reader never sees half a table.
bool WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    // Appended to the whole name, so table.bin becomes table.bin.part in the same directory, and
    // the rename stays within one file system.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so the check after it catches a failed open,
        // write or flush alike.
        out.close();
        if (!out) return false;
    }
    std::error_code error;
    // Replaces an existing table in one step; with the error_code a failure comes back as false
    // and does not throw.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    unsigned threads = CoresAvailable();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A trailing --threads without a value fails this test and ends in the usage message.
        if (arg == "--threads" && i + 1 < argc) {
            const std::string_view v = argv[++i];
            unsigned n = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character that is no digit, so 8x parses as 8 and only
            // the end check rejects it.
            if (ec != std::errc() || end != v.data() + v.size() || n < 1 || n > 1024) {
                std::fprintf(stderr, "make-two-seat-table: bad --threads '%s'\n", argv[i]);
                return 2;
            }
            threads = n;
        } else if (out.empty() && !arg.starts_with("-")) {
            out = arg;
        } else {
            std::fprintf(stderr, "usage: make-two-seat-table FILE [--threads N]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make-two-seat-table FILE [--threads N]\n");
        return 2;
    }

    // The time reported covers solving, encoding and writing.
    const auto start = std::chrono::steady_clock::now();
    koroda::TwoSeatSolveReport report;
    const koroda::TwoSeatTable::Values values = koroda::SolveTwoSeats(threads, stdout, &report);
    const std::vector<std::uint8_t> bytes = koroda::TwoSeatTable::Encode(values);
    if (!WriteWhole(out, bytes)) {
        std::fprintf(stderr, "make-two-seat-table: cannot write %s\n", out.c_str());
        // Exit status 1 means the file could not be written, 2 a bad command line.
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu bytes, %zu values, made in %.1f s on %u threads\n", out.c_str(),
                bytes.size(), koroda::TwoSeatTable::Entries(), seconds, threads);
    std::printf("first seat's expected settlement at the start of a round: %.2f\n",
                values.first[0]);
    return 0;
}
