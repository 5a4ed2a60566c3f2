// Where sounds and the help file are found, what a missing sound does, and
// the sounds loaded only once the table is up.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DataFiles.h"
#include "SoundEffects.h"
#include "WaveSoundPlayer.h"

using namespace koroda;

namespace {

// Sound effects that remember what they were asked.
struct Log {
    QStringList added;
    QStringList played;
    int made = 0;
};
class LoggedEffects final : public SoundEffects {
  public:
    explicit LoggedEffects(Log& log) : m_log(log) {}
    void Add(const QString& name, const QString&) override { m_log.added << name; }
    void Play(const QString& name) override { m_log.played << name; }
    void Stop() override {}

  private:
    Log& m_log;
};

// Empty files by the sounds' names in the working directory.
void SoundFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

}  // namespace

class SoundTest : public QObject {
    Q_OBJECT

  private slots:
    void workingDirectoryComesFirst() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The copy beside the program is found only while the working
        // directory has none.
        const QString name = "DING.WAV";
        const bool beside = QFile::exists(QCoreApplication::applicationDirPath() + "/" + name);
        if (beside)
            QCOMPARE(QFileInfo(FindDataFile(name)).absolutePath(),
                     QCoreApplication::applicationDirPath());
        QFile local(name);
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.close();
        QCOMPARE(FindDataFile(name), QDir(dir.path()).absoluteFilePath(name));
        QVERIFY(FindDataFile("NO-SUCH.WAV").isEmpty());
        QDir::setCurrent(old);
    }

    void aMissingSoundBeepsAndPlayGoesOn() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        int beeps = 0;
        WaveSoundPlayer player(nullptr, [&beeps] { ++beeps; });
        player.Play("NO-SUCH.WAV");
        player.Play("NO-SUCH.WAV");
        QCOMPARE(beeps, 2);
        QDir::setCurrent(old);
    }

    // A sound file far larger than any of the game's is not loaded: the beep
    // stands in for it, as for a missing one. The file is sparse, so making
    // it costs nothing.
    void aHugeSoundIsTreatedAsMissing() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        for (const char* name : {"PIRO2.WAV", "DING.WAV"}) {
            QFile file(QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qstrcmp(name, "DING.WAV") == 0 ? kSoundFileMaxBytes + 1
                                                               : qint64(1) << 30));
        }
        int beeps = 0;
        {
            WaveSoundPlayer player(nullptr, [&beeps] { ++beeps; });
            player.LoadAll();
            player.Play("PIRO2.WAV");
            player.Play("DING.WAV");
        }
        QCOMPARE(beeps, 2);
        QDir::setCurrent(old);
    }

    // Nothing of the sound effects is made before LoadAll; a sound asked for
    // before then plays once they are, the last one asked only. A missing
    // one beeps at once, as ever; so does every sound when the effects cannot
    // be made at all.
    void soundsAskedForBeforeLoadingPlayOnceLoaded() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        SoundFiles({"PIRO2.WAV", "DING.WAV", "CHIME.WAV"});
        for (const bool effects : {true, false}) {
            Log log;
            int beeps = 0;
            WaveSoundPlayer player(
                nullptr, [&beeps] { ++beeps; },
                [&log, effects]() -> std::unique_ptr<SoundEffects> {
                    ++log.made;
                    if (!effects) return nullptr;
                    return std::make_unique<LoggedEffects>(log);
                });
            player.Play("DING.WAV");
            player.Play("PIRO2.WAV");
            player.Play("NO-SUCH.WAV");
            QCOMPARE(beeps, 1);
            player.Play("CHIME.WAV");
            QCOMPARE(log.made, 0);
            QVERIFY(!player.Loaded());
            player.LoadAll();
            player.LoadAll();
            QCOMPARE(log.made, 1);
            QVERIFY(player.Loaded());
            player.Play("DING.WAV");
            if (effects) {
                log.added.sort();
                QCOMPARE(log.added, (QStringList{"CHIME.WAV", "DING.WAV", "PIRO2.WAV"}));
                QCOMPARE(log.played, (QStringList{"CHIME.WAV", "DING.WAV"}));
                QCOMPARE(beeps, 1);
            } else {
                QCOMPARE(beeps, 3);
            }
        }
        QDir::setCurrent(old);
    }

    // The module itself, as the program loads it: its effects take the
    // game's own sound files (no audio device needed, nothing beeps).
    void theSoundModuleLoads() {
        const QString module = QStringLiteral(KORODA_SOUND_MODULE);
        QVERIFY(LoadSoundModule(module));
        QVERIFY(!LoadSoundModule(QDir::current().filePath("no-such-module.so")));
        const QString old = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(KORODA_SOUNDS_FOLDER));
        int beeps = 0;
        {
            WaveSoundPlayer player(
                nullptr, [&beeps] { ++beeps; }, [&module] { return LoadSoundModule(module); });
            player.LoadAll();
            player.Play("KARAKARA.WAV");
            QTest::qWait(50);
            player.Play("DING.WAV");
        }
        QDir::setCurrent(old);
        QCOMPARE(beeps, 0);
    }
};

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
