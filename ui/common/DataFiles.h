#pragma once

#include <QString>

namespace koroda {

// Where a sound or the help file is found: the working directory first, then
// the program's installed data folder, then beside the built program. Returns
// an empty string when it is nowhere.
QString FindDataFile(const QString& name);

}  // namespace koroda
