// The preferences file: read and written in the form QSettings gives it, kept
// with the guards of every file the game keeps (only a regular file within
// its limit is read, only a regular file replaced), and shared by two games
// open at once, both changing the computers' pace: the file stays one valid
// file with one valid choice in it (each save locks it and merges).

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "PreferencesFile.h"
#include "SettingsFile.h"

using koroda::Pace;
using koroda::PreferencesFile;
using koroda::PreferencesSave;
using Fault = koroda::PreferencesFile::Fault;

namespace {

mode_t TypeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

}  // namespace

class PreferencesFileTest : public QObject {
    Q_OBJECT

  private slots:
    // The game's own folders, as the writers find them.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("koroda")); }

    void init() {
        m_home.emplace();
        QVERIFY(m_home->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->path()));
        m_path = PreferencesFile::DefaultPath();
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    }
    void cleanup() {
        QDir::setCurrent(m_home->path() + QStringLiteral("/.."));
        m_home.reset();
    }

    // A file QSettings wrote (earlier versions of the game) reads as it was
    // meant, and what a save writes reads back through QSettings, with every
    // key the game does not know kept. KORODA.INI's full name, which the
    // marks are kept with, is any text a folder's name can be.
    void readsAndWritesWhatQSettingsDoes() {
        const QString folder = m_home->path() + QString::fromUtf8(
                                                    "/名前 a,b;c=\"d\"\\e \x01"
                                                    "1\t#x ");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(folder));
        koroda::Settings settings = koroda::Settings::Defaults();  // seat 2 is AUTO-普通
        QVERIFY(koroda::SaveSettings(settings));
        const QString ini = QFileInfo(QDir::current(), "KORODA.INI").absoluteFilePath();
        {
            QSettings old(m_path, QSettings::IniFormat);
            old.setValue("computers/pace", "fast");
            old.setValue("strategyBoard/open", "true");
            old.setValue("meijin/settingsFile", ini);
            old.setValue("meijin/seat2", "true");
            old.setValue("other/list", QStringList{"x", "y z"});
            old.setValue("other/text", " 名人; \"x\" ");
            old.sync();
            QCOMPARE(old.status(), QSettings::NoError);
        }
        {
            const PreferencesFile read(m_path);
            QCOMPARE(read.FileFault(), Fault::None);
            QCOMPARE(read.ComputersPace(), Pace::Fast);
            QVERIFY(read.StrategyBoardOpen());
            QCOMPARE(read.MeijinSeats(settings),
                     (koroda::MeijinMarks{false, false, true, false, false}));
        }
        PreferencesFile written(m_path);
        QVERIFY(written.SaveComputersPace(Pace::Fastest));
        QVERIFY(written.SaveMeijinSeats({false, false, true, false, false}));
        QVERIFY(written.SaveStrategyBoardOpen(false));
        {
            const QSettings back(m_path, QSettings::IniFormat);
            QCOMPARE(back.status(), QSettings::NoError);
            QCOMPARE(back.value("computers/pace").toString(), QString("fastest"));
            QCOMPARE(back.value("strategyBoard/open").toString(), QString("false"));
            QCOMPARE(back.value("meijin/settingsFile").toString(), ini);
            QCOMPARE(back.value("meijin/seat2").toString(), QString("true"));
            QCOMPARE(back.value("meijin/seat3").toString(), QString("false"));
            QCOMPARE(back.value("other/list").toStringList(), (QStringList{"x", "y z"}));
            QCOMPARE(back.value("other/text").toString(), QString(" 名人; \"x\" "));
        }
        const PreferencesFile again(m_path);
        QCOMPARE(again.ComputersPace(), Pace::Fastest);
        QVERIFY(!again.StrategyBoardOpen());
        QCOMPARE(again.MeijinSeats(settings),
                 (koroda::MeijinMarks{false, false, true, false, false}));
    }

    // Anything but a regular file within the limit is neither opened (a pipe
    // would hold up the start, a device could be anything) nor replaced (as
    // root, a save once put a regular file in place of the device behind a
    // link): the run plays at the defaults, and every save leaves it alone.
    // The device node is one the test makes in its own folder, never a real
    // one that a failing guard would destroy.
    void leavesAnythingElseAsItIs_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("a FIFO") << "fifo" << false << Fault::NotOurs;
        QTest::newRow("a link to a FIFO") << "fifo" << true << Fault::NotOurs;
        QTest::newRow("a link to a device node") << "device" << true << Fault::NotOurs;
        QTest::newRow("a device node") << "device" << false << Fault::NotOurs;
        QTest::newRow("a folder") << "folder" << false << Fault::NotOurs;
        QTest::newRow("over the limit") << "large" << false << Fault::TooLarge;
        QTest::newRow("a link to a file over the limit") << "large" << true << Fault::TooLarge;
        QTest::newRow("at the limit") << "limit" << false << Fault::None;
        QTest::newRow("a link to a regular file") << "file" << true << Fault::None;
    }
    void leavesAnythingElseAsItIs() {
        QFETCH(QString, node);
        QFETCH(bool, linked);
        QFETCH(Fault, fault);
        const QString made = linked ? m_home->path() + "/" + node : m_path;
        const QByteArray name = QFile::encodeName(made);
        const QByteArray small = "[computers]\npace=fast\n";
        if (node == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (node == "device") {
            if (::mknod(name.constData(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) {
                QSKIP("mknod is not allowed here");
            }
        } else if (node == "folder") {
            QVERIFY(QDir().mkdir(made));
        } else {
            QFile file(made);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(small);
            // The rest a comment, or nothing (a sparse file, fast to make).
            const qsizetype size = koroda::kPreferencesFileMaxBytes + (node == "large" ? 1 : 0);
            if (node == "limit") {
                file.write(";" + QByteArray(size - small.size() - 2, 'x') + "\n");
            } else if (node == "large") {
                QVERIFY(file.resize(size));
            }
        }
        if (linked) QVERIFY(QFile::link(made, m_path));
        const mode_t type = TypeOf(made);
        const QByteArray before = node == "large" || node == "limit" ? [&] {
            QFile file(made);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }() : QByteArray();

        PreferencesFile preferences(m_path);
        QCOMPARE(preferences.FileFault(), fault);
        QCOMPARE(preferences.ComputersPace(), fault == Fault::None ? Pace::Fast : Pace::Standard);
        QVERIFY(!preferences.StrategyBoardOpen());
        if (node == "file") {
            // Written through the link, which goes on naming the file.
            QVERIFY(preferences.SaveComputersPace(Pace::Fastest));
            QCOMPARE(TypeOf(m_path), mode_t(S_IFLNK));
            QCOMPARE(PreferencesFile(made).ComputersPace(), Pace::Fastest);
        }
        if (fault == Fault::None) return;
        const auto leftAlone = [](PreferencesSave save) {
            return save.outcome == PreferencesSave::Outcome::LeftAlone;
        };
        QVERIFY(leftAlone(preferences.SaveComputersPace(Pace::Fastest)));
        QVERIFY(leftAlone(preferences.SaveStrategyBoardOpen(true)));
        QVERIFY(leftAlone(preferences.SaveMeijinSeats({false, true, true, true, true})));
        QCOMPARE(TypeOf(made), type);
        QCOMPARE(TypeOf(m_path), linked ? mode_t(S_IFLNK) : type);
        if (!before.isEmpty()) {
            QFile file(made);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll() == before);
        }
        // Nothing was written beside it either.
        QCOMPARE(
            QDir(QFileInfo(m_path).absolutePath())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"preferences.ini"});
        QVERIFY(!koroda::PreferencesFaultText(fault, m_path).isEmpty());
    }

    // A file that was fine at the start and is a pipe by the time of a save
    // is left alone from then on, and the run knows why.
    void aFileThatBecomesAPipeIsLeftAlone() {
        PreferencesFile preferences(m_path);
        QVERIFY(preferences.SaveComputersPace(Pace::Fast));
        QVERIFY(QFile::remove(m_path));
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        QCOMPARE(preferences.SaveComputersPace(Pace::Fastest).outcome,
                 PreferencesSave::Outcome::LeftAlone);
        QCOMPARE(preferences.FileFault(), Fault::NotOurs);
        QCOMPARE(TypeOf(m_path), mode_t(S_IFIFO));
    }

    void twoGamesChangingThePace() {
        QVERIFY(QDir(QFileInfo(m_path).absolutePath()).removeRecursively());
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

  private:
    std::optional<QTemporaryDir> m_home;
    QString m_path;
};

QTEST_GUILESS_MAIN(PreferencesFileTest)
#include "preferences_file_test.moc"
