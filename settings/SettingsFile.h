#pragma once
// The settings file KORODA.INI in the working directory: fourteen lines of
// code page 932 text, each ended by CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <string>
#include <string_view>

#include "settings/Settings.h"

namespace koroda {

inline constexpr char kSettingsFileName[] = "KORODA.INI";

// A file can hold no more than this; the rest of a larger file is ignored, so
// that a stray huge file neither exhausts memory nor delays the start.
inline constexpr qsizetype kSettingsFileMaxBytes = 1024 * 1024;

// Fills every field but DialogCancelled from the file, or from the defaults
// where the file has nothing to say. Never fails: a missing, unreadable or
// malformed file gives valid settings.
void LoadSettings(Settings& settings);

// Replaces the file with the current settings. The old file stays as it was
// unless the new one was written completely; false when that did not happen.
bool SaveSettings(const Settings& settings);

// The file's content in memory, both ways. ParseSettings always gives valid
// settings (DialogCancelled 0); FormatSettings always gives fourteen CR LF lines.
Settings ParseSettings(QByteArrayView bytes);
QByteArray FormatSettings(const Settings& settings);

// A name as the file stores it: every control character and every character
// that code page 932 cannot hold becomes "?". A name equal to its stored form
// comes back from the file unchanged.
std::string StorableName(std::string_view name);

}  // namespace koroda
