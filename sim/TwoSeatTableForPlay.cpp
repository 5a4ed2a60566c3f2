/*
 * Keeps one source of two-seat values for the whole program behind a mutex: a caller may name its
 * file, or else the first request searches for it.
 */
#include "TwoSeatTableForPlay.h"

#include <mutex>
#include <system_error>

namespace koroda {

namespace {
std::mutex chosenMutex;
std::shared_ptr<TwoSeatTableSource> chosen;

std::filesystem::path Found() {
    std::error_code error;
    std::vector<std::filesystem::path> folders{std::filesystem::current_path(error)};
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(program.parent_path() / KORODA_DATADIR_FROM_BIN);
        folders.push_back(program.parent_path());
    }
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / kTwoSeatTableFile;
        // With an error code given, a folder that cannot be looked into counts as not found
        // instead of throwing.
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    // Not found: the source says so when it is first asked.
    return kTwoSeatTableFile;
}
}  // namespace

void UseTwoSeatTable(std::filesystem::path path) {
    std::lock_guard lock(chosenMutex);
    // Later callers get the new source; earlier holders keep theirs.
    chosen = std::make_shared<TwoSeatTableSource>(std::move(path));
}

std::shared_ptr<TwoSeatTableSource> TwoSeatTableForPlay() {
    std::lock_guard lock(chosenMutex);
    if (!chosen) chosen = std::make_shared<TwoSeatTableSource>(Found());
    return chosen;
}

}  // namespace koroda
