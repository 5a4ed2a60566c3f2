/*
 * Reads and writes the preferences as text in an INI file, opening it afresh for each call so that
 * nothing is cached here. Writing goes through Save, which reports whether the file took the
 * values; reading falls back to a default when the text is missing or unknown. The seat marks are
 * stored with the path of the settings file they belong to, and are filtered by the current
 * settings when read back.
 */
#include "PreferencesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "SettingsFile.h"

namespace koroda {
namespace {
const char kPaceKey[] = "computers/pace";
const char kBoardKey[] = "strategyBoard/open";
const char kMeijinFileKey[] = "meijin/settingsFile";

QString MeijinSeatKey(int seat) {
    return QStringLiteral("meijin/seat%1").arg(seat);
}

// KORODA.INI as the game reads and writes it: in the working directory.
QString SettingsFilePath() {
    return QFileInfo(QDir::current(), QLatin1String(kSettingsFileName)).absoluteFilePath();
}

// Writes the keys at once; QSettings locks the file and merges what another
// game wrote meanwhile.
bool Save(const QString& path, const QList<std::pair<QString, QVariant>>& values) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings file(path, QSettings::IniFormat);
    for (const auto& [key, value] : values) file.setValue(key, value);
    // setValue only changes memory; without the sync, status() could not yet tell of a failed
    // write.
    file.sync();
    return file.status() == QSettings::NoError;
}

bool Save(const QString& path, const char* key, const QVariant& value) {
    return Save(path, {{QLatin1String(key), value}});
}
}  // namespace

// Only clears marks, never sets one, so it can be run again after each change of the settings.
void KeepMarksWithKinds(MeijinMarks& marks, const Settings& settings) {
    marks[0] = false;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (settings.PlayKind[static_cast<std::size_t>(seat)] != AutoNormal) {
            marks[static_cast<std::size_t>(seat)] = false;
        }
    }
}

QString PreferencesFile::DefaultPath() {
    // Qt puts the application's name into this folder, so the name must be set before the path is
    // asked for.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

Pace PreferencesFile::ComputersPace() const {
    const QSettings file(m_path, QSettings::IniFormat);
    // Held in a variable because the string_view below borrows its bytes.
    const QByteArray key = file.value(QLatin1String(kPaceKey)).toString().toLatin1();
    return PaceFromKey(std::string_view(key.constData(), static_cast<std::size_t>(key.size())))
        .value_or(Pace::Standard);
}

bool PreferencesFile::SaveComputersPace(Pace pace) {
    return Save(m_path, kPaceKey, QLatin1String(InfoOf(pace).key));
}

bool PreferencesFile::StrategyBoardOpen() const {
    const QSettings file(m_path, QSettings::IniFormat);
    // Only the exact text "true" counts as open; a missing key reads as an empty string and so as
    // closed.
    return file.value(QLatin1String(kBoardKey)).toString() == QLatin1String("true");
}

bool PreferencesFile::SaveStrategyBoardOpen(bool open) {
    return Save(m_path, kBoardKey, QLatin1String(open ? "true" : "false"));
}

MeijinMarks PreferencesFile::MeijinSeats(const Settings& settings) const {
    MeijinMarks marks{};
    const QString ini = SettingsFilePath();
    const QSettings file(m_path, QSettings::IniFormat);
    // A key never saved reads as an empty string, which differs from the absolute path, so a first
    // run also returns with no marks.
    if (settings.File.unreadable || !QFileInfo(ini).isFile() ||
        file.value(QLatin1String(kMeijinFileKey)).toString() != ini) {
        return marks;
    }
    for (int seat = 1; seat <= kSeats; ++seat) {
        marks[static_cast<std::size_t>(seat)] =
            file.value(MeijinSeatKey(seat)).toString() == QLatin1String("true");
    }
    KeepMarksWithKinds(marks, settings);
    return marks;
}

bool PreferencesFile::SaveMeijinSeats(const MeijinMarks& marks) {
    // The path goes into the same Save as the marks, so that they are not left beside another
    // file's name. Unmarked seats are written as "false" to replace an older "true".
    QList<std::pair<QString, QVariant>> values{{QLatin1String(kMeijinFileKey), SettingsFilePath()}};
    for (int seat = 1; seat <= kSeats; ++seat) {
        values.append({MeijinSeatKey(seat),
                       QLatin1String(marks[static_cast<std::size_t>(seat)] ? "true" : "false")});
    }
    return Save(m_path, values);
}

}  // namespace koroda
