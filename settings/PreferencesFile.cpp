#include "PreferencesFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace koroda {
namespace {
const char kKey[] = "computers/pace";
}  // namespace

QString ComputersPaceFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

Pace LoadComputersPace() {
    const QSettings file(ComputersPaceFile(), QSettings::IniFormat);
    const QByteArray key = file.value(QLatin1String(kKey)).toString().toLatin1();
    return PaceFromKey(std::string_view(key.constData(), static_cast<std::size_t>(key.size())))
        .value_or(Pace::Standard);
}

bool SaveComputersPace(Pace pace) {
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QSettings file(ComputersPaceFile(), QSettings::IniFormat);
    file.setValue(QLatin1String(kKey), QLatin1String(InfoOf(pace).key));
    file.sync();
    return file.status() == QSettings::NoError;
}

}  // namespace koroda
