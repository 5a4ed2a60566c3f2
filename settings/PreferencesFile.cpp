#include "PreferencesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace koroda {
namespace {
const char kPaceKey[] = "computers/pace";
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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(QLatin1String(kPaceKey), QLatin1String(InfoOf(pace).key));
    file.sync();
    return file.status() == QSettings::NoError;
}

}  // namespace koroda
