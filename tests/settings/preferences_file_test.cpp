// Two games open at once, both changing the computers' pace: the preferences
// file stays one valid file with one valid choice in it (QSettings locks it
// and merges at every save).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "PreferencesFile.h"

class PreferencesFileTest : public QObject {
    Q_OBJECT

  private slots:
    // The game's own folders, as the writers find them.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("koroda")); }

    void twoGamesChangingThePace() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        QProcess a;
        QProcess b;
        for (QProcess* p : {&a, &b}) {
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QStringLiteral(KORODA_PACE_WRITER), {"150"});
        }
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        const QSettings file(koroda::PreferencesFile::DefaultPath(), QSettings::IniFormat);
        QCOMPARE(file.status(), QSettings::NoError);
        QCOMPARE(file.allKeys(), QStringList{"computers/pace"});
        QVERIFY(koroda::PaceFromKey(file.value("computers/pace").toString().toStdString()));
        // Nothing left behind: no lock, no half-written file.
        const QDir folder(QFileInfo(koroda::PreferencesFile::DefaultPath()).absolutePath());
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.ini"});
    }
};

QTEST_GUILESS_MAIN(PreferencesFileTest)
#include "preferences_file_test.moc"
