// The program: the application object, Japanese for Qt's own texts, the
// font substitutions, and the game table.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include "EndRequests.h"
#include "Fonts.h"
#include "MainForm.h"
#include "ProgramIdentity.h"
#include "Random.h"
#include "StatisticsKeeper.h"
#include "WaveSoundPlayer.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

int main(int argc, char* argv[]) {
    koroda::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    koroda::IdentifyProgram();

    // Message-box buttons and text-box menus read Japanese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }
    koroda::InstallFontSubstitutions();

    koroda::Settings settings;
    koroda::ClockRandom random;
    koroda::WaveSoundPlayer sound;
    koroda::MAINFORM window(settings, random, sound);
    // A logout, a closed terminal or Ctrl+C end the game as its close box
    // does; a session manager's request to save keeps both files.
    koroda::EndRequests endRequests(&window, [&window, &settings] {
        window.statistics().SaveAtExit();
        koroda::SaveSettings(settings);
    });
    window.show();
    QTimer::singleShot(0, &sound, [&sound] { sound.LoadAll(); });
    return app.exec();
}
