#pragma once
// The computers' pace as the user last chose it, kept in the desktop's
// configuration folder (never in KORODA.INI, which keeps its fourteen lines).

#include <QString>

#include "Pace.h"

namespace koroda {

// The file the choice lives in.
QString ComputersPaceFile();
// The standard pace when nothing (or nothing this program wrote) is stored.
Pace LoadComputersPace();
// False when the choice could not be written.
bool SaveComputersPace(Pace pace);

}  // namespace koroda
