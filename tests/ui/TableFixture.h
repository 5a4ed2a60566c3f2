#pragma once
// What the window tests share: a game table of their own in a temporary
// working directory, a scripted random source and a sound player that only
// remembers what it was asked to play.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <memory>

#include "MainForm.h"
#include "ScriptedRandom.h"
#include "SoundPlayer.h"
#include "settings/SettingsFile.h"

namespace koroda::testing {

class FakeSound : public SoundPlayer {
  public:
    void Play(const QString& name) override { played << name; }
    QStringList played;
};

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
    }

    // From the test's cleanup().
    void TearDownTable() {
        m_window.reset();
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

    // The table, built, shown and active at the first use in a test.
    MAINFORM& Window() {
        if (!m_window) {
            m_window = std::make_unique<MAINFORM>(m_settings, *m_random, m_sound);
            m_window->show();
            m_window->activateWindow();
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(m_window.get());
        }
        return *m_window;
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
    FakeSound m_sound;
    std::unique_ptr<MAINFORM> m_window;
};

}  // namespace koroda::testing
