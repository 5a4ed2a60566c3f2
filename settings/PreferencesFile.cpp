#include "PreferencesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace koroda {
namespace {
const char kPaceKey[] = "computers/pace";
const char kBoardKey[] = "strategyBoard/open";

// Writes one key; QSettings locks the file and merges what another game
// wrote meanwhile.
bool Save(const QString& path, const char* key, const QVariant& value) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QLatin1String(key), value);
    file.sync();
    return file.status() == QSettings::NoError;
}
}  // namespace

QString PreferencesFile::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

Pace PreferencesFile::ComputersPace() const {
    const QSettings file(m_path, QSettings::IniFormat);
    const QByteArray key = file.value(QLatin1String(kPaceKey)).toString().toLatin1();
    return PaceFromKey(std::string_view(key.constData(), static_cast<std::size_t>(key.size())))
        .value_or(Pace::Standard);
}

bool PreferencesFile::SaveComputersPace(Pace pace) {
    return Save(m_path, kPaceKey, QLatin1String(InfoOf(pace).key));
}

bool PreferencesFile::StrategyBoardOpen() const {
    const QSettings file(m_path, QSettings::IniFormat);
    return file.value(QLatin1String(kBoardKey)).toString() == QLatin1String("true");
}

bool PreferencesFile::SaveStrategyBoardOpen(bool open) {
    return Save(m_path, kBoardKey, QLatin1String(open ? "true" : "false"));
}

}  // namespace koroda
