// The program: the application object, Japanese for Qt's own texts, the
// font substitutions, and the game with what it works with: the settings
// read from KORODA.INI, the sound, the step timer on the precise clock, the
// preferences, the statistics and 名人; then the table, the game on it, and
// the window that holds both. Each is made before what points to it and so
// gone after it. Until the table is first drawn the program does only what
// that picture needs.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "EndRequests.h"
#include "FirstPaint.h"
#include "Fonts.h"
#include "Game.h"
#include "MainForm.h"
#include "MeijinSeating.h"
#include "PreferencesFile.h"
#include "ProgramIdentity.h"
#include "Random.h"
#include "RoundExpertPolicy.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "StatisticsKeeper.h"
#include "StepTimer.h"
#include "TableView.h"
#include "TwoSeatValues.h"
#include "WaveSoundPlayer.h"

int main(int argc, char* argv[]) {
    // First of all, so that a logout or Ctrl+C at any moment of the start,
    // before the table exists, ends the game as its close box does.
    koroda::CatchEndSignals();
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
    koroda::LoadSettings(settings);
    koroda::ClockRandom random;
    koroda::WaveSoundPlayer sound;
    koroda::PreciseClock clock;
    koroda::StepTimer steps(clock);
    // The desktop's folders are known once the program has its name.
    koroda::PreferencesFile preferences;
    koroda::StatisticsKeeper statistics(settings);
    // One 名人 plays the seats marked for it and advises in the hint and on
    // the strategy board.
    koroda::RoundExpertPolicy meijin(koroda::TwoSeatValuesFromDataFiles());
    koroda::TableView table(sound, steps);
    koroda::Game game(table, settings, random);
    koroda::MeijinSeating meijinSeats(settings, preferences, game, meijin);
    koroda::MAINFORM window(table, game, settings, sound, steps, preferences, statistics,
                            meijinSeats, meijin);
    // A logout, a closed terminal or Ctrl+C end the game as its close box
    // does; a session manager's request to save keeps both files.
    koroda::EndRequests endRequests(&window, [&statistics, &window] {
        statistics.Save();
        window.SaveSettingsFiles();
    });
    window.show();
    // Qt Multimedia, the sound server and the sound files are no part of the
    // table's first picture: they are loaded once it is drawn, as the
    // statistics file is read then, and the icon given.
    koroda::AfterFirstPaint(&window, [&sound] {
        koroda::GiveProgramItsIcon();
        sound.LoadAll();
    });
    return app.exec();
}
