#pragma once
// The two-seat values of 名人, found as the game finds its sounds and help
// (the working directory, the installed data folder, beside the program),
// and read only when a 名人 seat, the hint or the strategy board first
// needs them. A file missing or bad leaves 名人 playing by the last turns'
// settlement and the turn values.

#include <memory>

#include "TwoSeatTable.h"

namespace koroda {

std::shared_ptr<TwoSeatTableSource> TwoSeatValuesFromDataFiles();

}  // namespace koroda
