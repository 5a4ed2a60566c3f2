// Where sounds and the help file are found, and what a missing sound does.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DataFiles.h"
#include "WaveSoundPlayer.h"

using namespace koroda;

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
};

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
