#pragma once
// The settings file KORODA.INI in the working directory: fourteen lines of
// code page 932 text, each ended by CR LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string>
#include <string_view>

#include "Settings.h"

namespace koroda {

inline constexpr char kSettingsFileName[] = "KORODA.INI";

// Far beyond any file the game writes (a few hundred bytes), so that a long
// line is read whole; a larger file counts as unreadable, so that a stray
// huge file neither exhausts memory nor delays the start.
inline constexpr qsizetype kSettingsFileMaxBytes = 64 * 1024 * 1024;

// Fills every field but DialogCancelled from the file, or from the defaults
// where the file has nothing to say. Never fails: a missing, unreadable or
// malformed file gives valid settings. Only a regular file (or a link to one)
// is opened, and nothing it is can block the start.
void LoadSettings(Settings& settings);

struct SaveResult {
    enum class Fault {
        None,
        NotWritten,  // the new file could not be written or put in place
        NotOurs,     // KORODA.INI is no regular file (a folder, pipe, device,
                     // socket, a link to one or a dangling link): left alone
        NotRead,     // the file there could not be read at the start: left alone
    };
    Fault fault = Fault::None;
    explicit operator bool() const { return fault == Fault::None; }
};

// Replaces the file with the current settings: a regular file is replaced,
// or created where nothing is; a link to a regular file is written through
// and stays a link. The old file stays as it was unless the new one was
// written completely. Anything else of that name is never touched.
SaveResult SaveSettings(const Settings& settings);

// What the user is told when a save fails: why, and that the run's changes
// are lost. The pace's own message shares the title.
inline constexpr char kSettingsNotSavedTitle[] = "設定を保存できません";
QString SaveFailureText(const SaveResult& result);

// Called once at program start. Under a file-size limit (ulimit -f) the
// kernel ends a process whose write crosses it; with the signal ignored the
// write fails instead, the save reports it and the old file stays whole.
void IgnoreFileSizeSignal();

// The file's content in memory, both ways. ParseSettings always gives valid
// settings (DialogCancelled 0) and records the name lines as they stood;
// FormatSettings always gives fourteen CR LF lines, a name line as it stood
// while the name is unchanged.
Settings ParseSettings(QByteArrayView bytes);
QByteArray FormatSettings(const Settings& settings);

// A name as the file stores it: every control character and every character
// that code page 932 cannot hold becomes "?". A name equal to its stored form
// comes back from the file unchanged.
std::string StorableName(std::string_view name);

}  // namespace koroda
