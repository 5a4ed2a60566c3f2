#pragma once
// What the window tests share: a game table of their own in a temporary
// working directory, assembled as the program assembles it, with a scripted
// random source, a sound player that only remembers what it was asked to
// play, and a step timer on a clock that the test moves on: the chain of
// play runs in virtual time, one step whenever the test says so.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <memory>

#include "Game.h"
#include "MainForm.h"
#include "ManualClock.h"
#include "MeijinSeating.h"
#include "PreferencesFile.h"
#include "RecordingSound.h"
#include "RoundExpertPolicy.h"
#include "ScriptedRandom.h"
#include "SettingsFile.h"
#include "StatisticsKeeper.h"
#include "StepTimer.h"
#include "TableView.h"
#include "TwoSeatValues.h"

namespace koroda::testing {

class TableFixture {
  protected:
    // From the test's init(): every test runs in a folder of its own, where
    // KORODA.INI lands.
    void SetUpTable() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        // The program's own files in the desktop's folders (the computers'
        // pace, the statistics) land here too, never in the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath("data")));
        NewRandom();
        m_settings = Settings{};
        m_sound.played.clear();
        m_steps = std::make_unique<StepTimer>(m_clock);
    }

    // From the test's cleanup().
    void TearDownTable() {
        CloseTable();
        m_statistics.reset();
        m_steps.reset();
        QDir::setCurrent(m_oldDir);
        m_dir.reset();
    }

    void NewRandom() {
        m_random = std::make_unique<ScriptedRandom>();
        // Twos once the script is used up: a real window's timers cannot stop
        // at the end of a script, and a chain nobody watches any more goes on
        // without a fault.
        m_random->whenEmpty = ScriptedRandom::For(2, 6);
    }

    // The table, built as the program builds it (KORODA.INI, the preferences
    // and the statistics read afresh), shown and active at the first use in
    // a test.
    MAINFORM& Window() {
        if (!m_window) {
            BuildTable();
            m_window->show();
            m_window->activateWindow();
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(m_window.get());
        }
        return *m_window;
    }

    // The table as the program builds it, not yet shown: 名人, the table,
    // the game on it, the seats 名人 plays, and the window that holds them.
    void BuildTable() {
        CloseTable();
        LoadSettings(m_settings);
        m_preferences = std::make_unique<PreferencesFile>();
        m_statistics = std::make_unique<StatisticsKeeper>(m_settings);
        m_meijin = std::make_unique<RoundExpertPolicy>(TwoSeatValuesFromDataFiles());
        m_table = std::make_unique<TableView>(m_sound, *m_steps);
        m_game = std::make_unique<Game>(*m_table, m_settings, *m_random);
        m_meijinSeats =
            std::make_unique<MeijinSeating>(m_settings, *m_preferences, *m_game, *m_meijin);
        m_window =
            std::make_unique<MAINFORM>(*m_table, *m_game, m_settings, m_sound, *m_steps,
                                       *m_preferences, *m_statistics, *m_meijinSeats, *m_meijin);
    }

    // The window and what it holds, gone in the reverse of their making, as
    // at the program's end; the next Window() builds them afresh.
    void CloseTable() {
        m_window.reset();
        m_meijinSeats.reset();
        m_game.reset();
        m_table.reset();
        m_meijin.reset();
    }

    // Whether a step of play or a tick of the shake is waiting on the timer.
    bool StepPending() const { return m_steps->Pending(); }

    // Plays on in virtual time, a step at a time with the window's events
    // handled after each, until done() holds; false when the chain of play
    // stops first, or has run maxSteps steps without it.
    template <class Done>
    bool PlayUntil(Done done, int maxSteps = 5000) {
        for (int step = 0; !done(); ++step) {
            if (step == maxSteps || !m_clock.RunNext()) return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

    template <class T>
    T* Find(const QString& name) {
        return Window().findChild<T*>(name);
    }

    void WriteSettingsFile(const QByteArray& bytes) {
        QFile f("KORODA.INI");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A settings file with one seat per kind (0 a person, 1 to 3 the computer).
    void Seats(std::initializer_list<int> kinds, bool sound = true) {
        Settings s = Settings::Defaults();
        s.SoundOn = sound ? kTrue : kFalse;
        s.PlayerCount = static_cast<std::int16_t>(kinds.size());
        int seat = 1;
        for (int kind : kinds) s.PlayKind[seat++] = static_cast<std::int16_t>(kind);
        WriteSettingsFile(FormatSettings(s));
    }

    // In a game of two people just started, あなた (seat 1) has 9000 and goes
    // out with the next throw and a stop (4000 more); seat 2 then busts.
    void FirstAboutToGoOut() {
        Window().game().MutableState().RoundScore[1] = 9000;
        Window().game().MutableState().History[1] = {"  9000"};
        m_random->Faces({1, 1, 1, 1, 1, 2});
        m_random->Faces({2, 2, 3, 3, 4, 6});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
    std::unique_ptr<ScriptedRandom> m_random;
    Settings m_settings;
    RecordingSound m_sound;
    ManualClock m_clock;
    std::unique_ptr<StepTimer> m_steps;
    std::unique_ptr<PreferencesFile> m_preferences;
    std::unique_ptr<StatisticsKeeper> m_statistics;
    // Made in this order, as the program makes them, and gone in reverse.
    std::unique_ptr<RoundExpertPolicy> m_meijin;
    std::unique_ptr<TableView> m_table;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<MeijinSeating> m_meijinSeats;
    std::unique_ptr<MAINFORM> m_window;
};

}  // namespace koroda::testing
