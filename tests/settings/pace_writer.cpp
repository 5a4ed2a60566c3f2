// One game changing the computers' pace over and over, as a process of its
// own, so that a test can run two at once on one preferences file:
//
//   pace_writer TIMES
//
// Exits 1 when a save fails or the file, read back, is not a valid one.

#include <QCoreApplication>
#include <QSettings>
#include <cstdlib>

#include "PreferencesFile.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("koroda"));
    const int times = argc > 1 ? std::atoi(argv[1]) : 100;
    koroda::PreferencesFile preferences;
    for (int i = 0; i < times; ++i) {
        const koroda::Pace pace = koroda::kPaces[static_cast<std::size_t>(i) % 3].pace;
        // No window waits on this process: it may wait for the other's
        // save, as the game does only at its end.
        if (!preferences.SaveComputersPace(pace, 1000)) return 1;
        const QSettings file(preferences.Path(), QSettings::IniFormat);
        if (file.status() != QSettings::NoError) return 1;
        if (!koroda::PaceFromKey(file.value("computers/pace").toString().toStdString())) return 1;
    }
    return 0;
}
