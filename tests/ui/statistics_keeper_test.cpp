// Two games open at once, each with its own keeper of the one statistics
// file: each adds what its own table played, and a reset made in one is
// heard by the other at its next event, so that it adds only what it plays
// after the reset. The file is kept on a thread of its own, so what a keeper
// did is waited for, never assumed done when the call returns.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "Game.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"
#include "StatisticsFile.h"
#include "StatisticsKeeper.h"

using namespace koroda;

namespace {

// A game of two people on a board that shows nothing.
struct Table {
    explicit Table(const char* first, const char* second) {
        settings.PlayerName[1] = first;
        settings.PlayerName[2] = second;
        settings.PlayKind[1] = Manual;
        settings.PlayKind[2] = Manual;
        settings.PlayerCount = 2;
        keeper.Follow(game, nullptr);
    }

    void Throw(std::initializer_list<int> faces) {
        random.Faces(faces);
        game.ClickThrow();
        board.RunUntilIdle();
    }
    // Seat 1 goes out with 4000 on top of 9000 (a bank of seat 1's).
    void FirstGoesOut() {
        game.StartGame();
        board.RunUntilIdle();
        game.MutableState().RoundScore[1] = 9000;
        game.MutableState().History[1] = {"  9000"};
        Throw({1, 1, 1, 1, 1, 2});
        game.ClickStop();
        board.RunUntilIdle();
    }
    // Seat 2 scores nothing: the round is settled (and answered No).
    void SecondBusts() { Throw({2, 2, 3, 3, 4, 6}); }

    Settings settings = Settings::Defaults();
    testing::RecordingBoard board;
    testing::ScriptedRandom random;
    Game game{board, settings, random};
    StatisticsKeeper keeper{settings};
};

// The end of a run: what the keeper says once this run's part is kept.
QString SavedAtExit(StatisticsKeeper& keeper) {
    std::optional<QString> said;
    keeper.SaveAtExit([&said](const QString& lost) { said = lost; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(said.has_value(), 10000); }();
    return said.value_or(QStringLiteral("(not done)"));
}

StatisticsTable OnDisk() {
    QFile file(StatisticsFile::DefaultPath());
    if (!file.open(QIODevice::ReadOnly)) return {{"(no file)", {}}};
    return ParseStatistics(file.readAll()).value_or(StatisticsTable{{"(damaged)", {}}});
}

// A name's turns, -1 for a name not there.
std::int64_t Turns(const StatisticsTable& table, const char* name) {
    const auto it = table.find(name);
    return it == table.end() ? -1 : it->second.turns;
}

// Another game's process, holding the file's lock for ms milliseconds from
// when this returns (until killed for -1).
std::unique_ptr<QProcess> HoldTheLock(int ms) {
    auto holder = std::make_unique<QProcess>();
    QStringList arguments{StatisticsFile::DefaultPath(), "--hold"};
    if (ms >= 0) arguments << QString::number(ms);
    holder->start(KORODA_STATISTICS_WRITER, arguments);
    if (!holder->waitForStarted(10000)) return nullptr;
    while (!holder->canReadLine()) {
        if (!holder->waitForReadyRead(10000)) return nullptr;
    }
    if (holder->readLine() != "locked\n") return nullptr;
    return holder;
}

}  // namespace

class StatisticsKeeperTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

  private slots:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path()));
    }

    void twoGamesWithNamesOfTheirOwn() {
        Table a("A1", "A2");
        Table b("B1", "B2");
        a.FirstGoesOut();
        b.FirstGoesOut();
        b.SecondBusts();
        a.SecondBusts();
        QTRY_COMPARE(OnDisk().size(), std::size_t(4));
        const StatisticsTable disk = OnDisk();
        for (const char* name : {"A1", "A2", "B1", "B2"}) {
            QCOMPARE(disk.at(name).games, 1);
            QCOMPARE(disk.at(name).rounds, 1);
            QCOMPARE(disk.at(name).turns, 1);
        }
        QCOMPARE(disk.at("A1").bestTurn, std::optional<std::int64_t>(4000));
        // Each shows the other's names too, once it has looked at the file.
        QTRY_COMPARE(a.keeper.Table(), disk);
        QTRY_COMPARE(b.keeper.Table(), disk);
    }

    void twoGamesWithTheSameNames() {
        Table a("あなた", "並野凡太");
        Table b("あなた", "並野凡太");
        a.FirstGoesOut();
        b.FirstGoesOut();
        a.SecondBusts();
        b.SecondBusts();
        QCOMPARE(SavedAtExit(a.keeper), QString());
        QCOMPARE(SavedAtExit(b.keeper), QString());
        const StatisticsTable disk = OnDisk();
        QCOMPARE(disk.size(), std::size_t(2));
        QCOMPARE(disk.at("あなた").games, 2);
        QCOMPARE(disk.at("あなた").rounds, 2);
        QCOMPARE(disk.at("あなた").roundsWon, 2);
        QCOMPARE(disk.at("あなた").bankedPoints, 8000);
        QCOMPARE(disk.at("並野凡太").pokas, 2);
    }

    // b is in the middle of a round when a resets: the turn b ended before
    // the reset is not added, the rest of b's round is.
    void aResetInAnotherGame() {
        Table a("あなた", "並野凡太");
        Table b("あなた", "並野凡太");
        a.FirstGoesOut();
        a.SecondBusts();
        QTRY_COMPARE(Turns(OnDisk(), "あなた"), 1);
        b.FirstGoesOut();
        QTRY_COMPARE(Turns(b.keeper.Table(), "あなた"), 2);
        bool reset = false;
        a.keeper.Reset([&reset] { reset = true; });
        QTRY_VERIFY(reset);
        QVERIFY(a.keeper.Table().empty());
        QCOMPARE(OnDisk(), StatisticsTable{});
        b.SecondBusts();
        QTRY_COMPARE(Turns(OnDisk(), "並野凡太"), 1);
        const StatisticsTable disk = OnDisk();
        QCOMPARE(disk.at("あなた").turns, 0);
        QCOMPARE(disk.at("あなた").rounds, 1);
        QCOMPARE(disk.at("並野凡太").turns, 1);
        QCOMPARE(disk.at("並野凡太").pokas, 1);
        QTRY_COMPARE(a.keeper.Table(), disk);
        // Nothing of before the reset comes back at exit.
        QCOMPARE(SavedAtExit(b.keeper), QString());
        QCOMPARE(SavedAtExit(a.keeper), QString());
        QCOMPARE(OnDisk(), disk);
    }

    // Another game holds the file's lock as this one resets, and lets it go
    // 300 ms later. Nothing waits for it: the lock is let go only by the
    // event loop, which a wait would hold up. The reset lands once the lock
    // is free.
    void aResetWhileTheLockIsHeldForAMoment() {
        Table a("あなた", "並野凡太");
        a.FirstGoesOut();
        a.SecondBusts();
        a.FirstGoesOut();
        QTRY_COMPARE(Turns(OnDisk(), "あなた"), 1);
        QLockFile held(StatisticsFile::DefaultPath() + ".lock");
        QVERIFY(held.tryLock(0));
        QTimer::singleShot(300, [&held] { held.unlock(); });
        bool done = false;
        a.keeper.Reset([&done] { done = true; });
        QVERIFY(!done);
        QCOMPARE(OnDisk().at("あなた").turns, 1);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(OnDisk(), StatisticsTable{});
        QTRY_VERIFY(a.keeper.Table().empty());
    }

    // Another game holds the lock past this one's close, however long: the
    // close keeps what this game had not saved beside the file without
    // waiting, says nothing is lost, and the next save of a game that plays
    // on, or the next start, adds it, once.
    void aLockHeldPastTheClose_data() {
        QTest::addColumn<bool>("byTheNextStart");
        QTest::newRow("a game that plays on") << false;
        QTest::newRow("the next start") << true;
    }
    void aLockHeldPastTheClose() {
        QFETCH(bool, byTheNextStart);
        auto a = std::make_unique<Table>("あなた", "並野凡太");
        Table b("B1", "B2");
        a->FirstGoesOut();
        a->SecondBusts();
        a->FirstGoesOut();
        if (!byTheNextStart) b.FirstGoesOut();
        QTRY_COMPARE(Turns(OnDisk(), "あなた"), 1);
        const auto holder = HoldTheLock(-1);
        QVERIFY(holder);
        QElapsedTimer closing;
        closing.start();
        QCOMPARE(SavedAtExit(a->keeper), QString());
        // Far below the second the end gave a lock before.
        QVERIFY2(closing.elapsed() < 900, qPrintable(QString::number(closing.elapsed())));
        a.reset();
        const auto parts = [] {
            return QDir(QFileInfo(StatisticsFile::DefaultPath()).absolutePath())
                .entryList({"statistics.json.part-*"});
        };
        QCOMPARE(parts().size(), 1);
        QCOMPARE(Turns(OnDisk(), "あなた"), 1);
        if (!byTheNextStart) {
            // b's round waits for the lock meanwhile.
            b.SecondBusts();
            QTest::qWait(100);
            QCOMPARE(Turns(OnDisk(), "B1"), -1);
        }
        holder->kill();
        QVERIFY(holder->waitForFinished(10000));
        std::optional<Table> c;
        if (byTheNextStart) {
            QTest::qWait(100);
            QCOMPARE(parts().size(), 1);
            c.emplace("あなた", "C2");
            QTRY_COMPARE(Turns(c->keeper.Table(), "あなた"), 2);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Turns(OnDisk(), "あなた"), 2, 10000);
        QTRY_COMPARE(parts(), QStringList());
        const StatisticsTable disk = OnDisk();
        QCOMPARE(disk.at("あなた").rounds, 1);
        QCOMPARE(disk.at("あなた").games, 1);
        QCOMPARE(disk.at("あなた").bankedPoints, 8000);
        if (!byTheNextStart) {
            QCOMPARE(disk.at("B1").turns, 1);
            QCOMPARE(disk.at("B2").pokas, 1);
        }
        QCOMPARE(SavedAtExit(b.keeper), QString());
        if (c) QCOMPARE(SavedAtExit(c->keeper), QString());
        Table d("あなた", "D2");
        QTRY_COMPARE(d.keeper.Table(), disk);
        QCOMPARE(SavedAtExit(d.keeper), QString());
        QCOMPARE(OnDisk(), disk);
    }

    // The end does not wait for the disk: with a file of some 30 MB still
    // being read when the table closes, what this run played goes beside
    // it at once, and is added once by the next save.
    void anEndWhileALargeFileIsStillRead() {
        StatisticsTable many;
        for (int k = 0; k < 80000; ++k) many["プレーヤー" + std::to_string(k)].turns = 40 + k;
        QVERIFY(QDir().mkpath(QFileInfo(StatisticsFile::DefaultPath()).absolutePath()));
        {
            QFile file(StatisticsFile::DefaultPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = FormatStatistics(many);
            QCOMPARE(file.write(bytes), bytes.size());
        }
        auto a = std::make_unique<Table>("あなた", "並野凡太");
        // The turn's end has the file read.
        a->FirstGoesOut();
        QElapsedTimer closing;
        closing.start();
        QCOMPARE(SavedAtExit(a->keeper), QString());
        a.reset();
        QVERIFY2(closing.elapsed() < 900, qPrintable(QString::number(closing.elapsed())));
        const QStringList parts = QDir(QFileInfo(StatisticsFile::DefaultPath()).absolutePath())
                                      .entryList({"statistics.json.part-*"});
        QCOMPARE(parts.size(), 1);
        StatisticsFile next;
        QCOMPARE(next.Load().outcome, StatisticsLoad::Outcome::Read);
        QCOMPARE(next.Add({}).outcome, StatisticsSave::Outcome::Saved);
        const StatisticsTable disk = OnDisk();
        QCOMPARE(disk.size(), many.size() + 1);
        QCOMPARE(disk.at("あなた").turns, 1);
        QCOMPARE(disk.at("あなた").bankedPoints, 4000);
        QCOMPARE(disk.at("プレーヤー79999"), many.at("プレーヤー79999"));
        QVERIFY(!next.PartsWaiting());
    }

    // A reset in another game between two rounds of this one's: the game in
    // progress counts again with its next round, so that no name shows
    // rounds without a game.
    void theGameInProgressCountsAgainAfterAReset() {
        Table a("A1", "A2");
        Table b("あなた", "並野凡太");
        b.board.answers.push_back(true);
        b.FirstGoesOut();
        b.SecondBusts();
        QTRY_COMPARE(Turns(OnDisk(), "あなた"), 1);
        QCOMPARE(OnDisk().at("あなた").games, 1);
        bool reset = false;
        a.keeper.Reset([&reset] { reset = true; });
        QTRY_VERIFY(reset);
        // Round 2, the second seat first: it goes out, the first scores nothing.
        b.game.MutableState().RoundScore[2] = 9000;
        b.game.MutableState().History[2] = {"  9000"};
        b.Throw({1, 1, 1, 1, 1, 2});
        QTRY_VERIFY(!b.keeper.Table().count("あなた"));
        b.game.ClickStop();
        b.board.RunUntilIdle();
        b.Throw({2, 2, 3, 3, 4, 6});
        QCOMPARE(b.game.State().RoundNo, 2);
        QTRY_COMPARE(Turns(OnDisk(), "あなた"), 1);
        const StatisticsTable disk = OnDisk();
        QCOMPARE(disk.at("あなた").rounds, 1);
        QCOMPARE(disk.at("あなた").games, 1);
        QCOMPARE(disk.at("並野凡太").games, 1);
        // Counted once: the game's third round adds no game.
        QCOMPARE(SavedAtExit(b.keeper), QString());
        QCOMPARE(OnDisk().at("あなた").games, 1);
    }

    // Another game's process holds the lock while rounds end here: the
    // window's thread goes on (a timer of its own keeps its pace), and a
    // round that ends while the first save still waits joins it. Both land
    // once the lock is let go, each once, and the table shows each once
    // meanwhile.
    void roundsSavedWhileTheLockIsHeld() {
        Table a("あなた", "並野凡太");
        a.FirstGoesOut();
        a.SecondBusts();
        QTRY_COMPARE(Turns(OnDisk(), "あなた"), 1);
        const auto holder = HoldTheLock(1500);
        QVERIFY(holder);
        QElapsedTimer since;
        since.start();
        qint64 longestGap = 0;
        qint64 lastTick = 0;
        QTimer ticks;
        ticks.setInterval(20);
        connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, since.elapsed() - lastTick);
            lastTick = since.elapsed();
        });
        ticks.start();
        a.FirstGoesOut();
        a.SecondBusts();
        QTest::qWait(200);
        a.FirstGoesOut();
        a.SecondBusts();
        QCOMPARE(Turns(OnDisk(), "あなた"), 1);
        QCOMPARE(Turns(a.keeper.Table(), "あなた"), 3);
        QCOMPARE(a.keeper.Table().at("あなた").rounds, 3);
        QTRY_COMPARE_WITH_TIMEOUT(Turns(OnDisk(), "あなた"), 3, 10000);
        // The holder ended on its own, after its whole time.
        QVERIFY(holder->state() == QProcess::NotRunning || holder->waitForFinished(10000));
        QCOMPARE(holder->exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder->exitCode(), 0);
        ticks.stop();
        QVERIFY(lastTick >= 1000);
        // Far below the time the lock was held; a loaded machine can delay
        // a tick by a fair amount all the same.
        QVERIFY2(longestGap < 700, qPrintable(QString::number(longestGap)));
        const StatisticsTable disk = OnDisk();
        QCOMPARE(disk.at("あなた").rounds, 3);
        QCOMPARE(disk.at("あなた").games, 3);
        QCOMPARE(disk.at("並野凡太").pokas, 3);
        QTRY_COMPARE(a.keeper.Table(), disk);
        QCOMPARE(SavedAtExit(a.keeper), QString());
        QCOMPARE(OnDisk(), disk);
    }
};

QTEST_GUILESS_MAIN(StatisticsKeeperTest)
#include "statistics_keeper_test.moc"
