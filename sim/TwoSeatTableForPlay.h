#pragma once
// The two-seat values that round experts play by in headless play: the file
// named by UseTwoSeatTable, or else the one the game itself finds (in the
// working directory, then in the installed data folder, then beside the
// program). It is read only when a round expert at a table of two first
// needs it, and then shared by every table.

#include <filesystem>
#include <memory>

#include "TwoSeatTable.h"

namespace koroda {

void UseTwoSeatTable(std::filesystem::path path);
std::shared_ptr<TwoSeatTableSource> TwoSeatTableForPlay();

}  // namespace koroda
