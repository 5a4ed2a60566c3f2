// The statistics file: what is written comes back, and a file that is not a
// complete statistics file never stops the game, is never overwritten unread
// and, when damaged, is kept aside. Games open at the same time each add
// their own part, and nothing is lost or counted twice.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "StatisticsFile.h"

namespace koroda {
namespace {

using Outcome = StatisticsSave::Outcome;

StatisticsTable Sample() {
    NameStatistics a{.games = 3,
                     .rounds = 17,
                     .roundsWon = 6,
                     .turns = 140,
                     .banks = 61,
                     .pokas = 70,
                     .onePokas = 5,
                     .cheatPenalties = 4,
                     .bankedPoints = 98765,
                     .turnPoints = -12345,
                     .bestTurn = 13000,
                     .bestRound = -2000,
                     .settlementPoints = -41000};
    NameStatistics big;
    big.turns = kStatisticsCountMax;  // the largest count the file holds
    big.turnPoints = -kStatisticsCountMax;
    StatisticsTable t;
    t["あなた"] = a;
    NameStatistics fresh;  // no best yet
    fresh.games = 1;
    fresh.rounds = 1;
    t["捨鉢一八"] = fresh;
    t[""] = big;
    t["\"引用\"\n\\改行"] = a;
    return t;
}

// One turn banked for each name.
StatisticsTable OneBank(std::initializer_list<const char*> names, std::int64_t points = 500) {
    StatisticsTable t;
    for (const char* name : names) {
        NameStatistics& n = t[name];
        n.turns = 1;
        n.banks = 1;
        n.bankedPoints = points;
        n.turnPoints = points;
        n.bestTurn = points;
    }
    return t;
}

TEST(StatisticsFormat, EveryValueComesBack) {
    const StatisticsTable t = Sample();
    EXPECT_EQ(ParseStatistics(FormatStatistics(t)), t);
    EXPECT_EQ(ParseStatistics(FormatStatistics({})), StatisticsTable{});
    QString mark = "x";
    EXPECT_EQ(ParseStatistics(FormatStatistics(t), &mark), t);
    EXPECT_EQ(mark, QString()) << "a file never reset has no mark";
    EXPECT_EQ(ParseStatistics(FormatStatistics(t, "a1b2"), &mark), t);
    EXPECT_EQ(mark, QString("a1b2"));
    QStringList merged{"x"};
    EXPECT_EQ(ParseStatistics(FormatStatistics(t, "a1b2"), &mark, &merged), t);
    EXPECT_EQ(merged, QStringList());
    EXPECT_EQ(ParseStatistics(FormatStatistics(t, "", {"run-1", "run-2"}), &mark, &merged), t);
    EXPECT_EQ(merged, QStringList({"run-1", "run-2"}));
}

TEST(StatisticsFormat, AnythingButAWholeValidFileIsRefused) {
    const QByteArray good = FormatStatistics(Sample());
    // Cut anywhere, the file is no longer whole.
    for (qsizetype cut :
         {qsizetype(0), qsizetype(1), good.size() / 3, good.size() / 2, good.size() - 2}) {
        EXPECT_FALSE(ParseStatistics(good.left(cut))) << "cut at " << cut;
    }
    const QByteArray one = R"({"format": "koroda-statistics", "version": 1, "names": [)";
    const QByteArray counters =
        R"("games": 1, "rounds": 1, "roundsWon": 0, "turns": 2, "banks": 1, "pokas": 1,
           "onePokas": 0, "cheatPenalties": 0, "bankedPoints": 500, "turnPoints": 500,
           "settlementPoints": -2000)";
    const QByteArray entry = R"({"name": "a", )" + counters + "}";
    ASSERT_TRUE(ParseStatistics(one + entry + "]}")) << "the cases below start from a good file";
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"a JSON array", "[]"},
        {"another format", R"({"format": "x", "version": 1, "names": []})"},
        {"a later version", R"({"format": "koroda-statistics", "version": 2, "names": []})"},
        {"names not a list", R"({"format": "koroda-statistics", "version": 1, "names": {}})"},
        {"a reset mark not a text",
         R"({"format": "koroda-statistics", "version": 1, "reset": 1, "names": []})"},
        {"an entry not an object", one + "1]}"},
        {"a name not a text", one + R"({"name": 1, )" + counters + "}]}"},
        {"a counter missing", one + R"({"name": "a", "games": 1}]}")},
        {"a negative count", one + R"({"name": "a", "games": -1, )" +
                                  counters.mid(12) + "}]}"},
        {"a fraction", one + R"({"name": "a", "games": 1.5, )" + counters.mid(12) + "}]}"},
        {"a count as text", one + R"({"name": "a", "games": "1", )" + counters.mid(12) + "}]}"},
        {"beyond exact integers",
         one + R"({"name": "a", "games": 18014398509481984, )" + counters.mid(12) + "}]}"},
        {"far beyond", one + R"({"name": "a", "games": 1e300, )" + counters.mid(12) + "}]}"},
        {"a best as text", one + R"({"name": "a", "bestTurn": "x", )" + counters + "}]}"},
        {"a name twice", one + entry + "," + entry + "]}"},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseStatistics(c.bytes)) << c.what;
}

// What a run adds: counts add and stop at the largest the file holds, bests
// take the larger, names of either side are kept.
TEST(StatisticsFormat, AddingHoldsAtTheLimits) {
    const std::int64_t max = kStatisticsCountMax;
    NameStatistics nearly;
    nearly.turns = max - 1;
    nearly.bankedPoints = max - 10;
    nearly.turnPoints = -max + 10;
    nearly.bestTurn = 4000;
    NameStatistics more;
    more.turns = 5;
    more.bankedPoints = 100;
    more.turnPoints = -100;
    more.bestTurn = 3000;
    more.bestRound = -500;
    StatisticsTable table{{"a", nearly}};
    AddStatistics(table, {{"a", more}, {"b", more}});
    EXPECT_EQ(table.at("a").turns, max);
    EXPECT_EQ(table.at("a").bankedPoints, max);
    EXPECT_EQ(table.at("a").turnPoints, -max);
    EXPECT_EQ(table.at("a").bestTurn, 4000);
    EXPECT_EQ(table.at("a").bestRound, -500);
    EXPECT_EQ(table.at("b"), more);
    EXPECT_EQ(ParseStatistics(FormatStatistics(table)), table);

    // Whatever a table holds, the writer writes only what the reader takes.
    NameStatistics wild;
    wild.games = -3;
    wild.rounds = std::int64_t{1} << 62;
    wild.settlementPoints = -(std::int64_t{1} << 62);
    wild.bestTurn = std::int64_t{1} << 60;
    const auto back = ParseStatistics(FormatStatistics({{"w", wild}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at("w").games, 0);
    EXPECT_EQ(back->at("w").rounds, max);
    EXPECT_EQ(back->at("w").settlementPoints, -max);
    EXPECT_EQ(back->at("w").bestTurn, max);
}

class StatisticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.filePath("data/koroda/statistics.json"); }
    QString Folder() const { return dir_.filePath("data/koroda"); }
    void Write(const QByteArray& bytes) { Write(Path(), bytes); }
    void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    QStringList Entries() const {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    StatisticsTable OnDisk() const {
        return ParseStatistics(Read(Path())).value_or(StatisticsTable{{"(not a file)", {}}});
    }

    QTemporaryDir dir_;
};

TEST_F(StatisticsFileTest, SavedTablesComeBack) {
    StatisticsFile file(Path());
    const StatisticsLoad none = file.Load();
    EXPECT_EQ(none.outcome, StatisticsLoad::Outcome::NoFile);
    EXPECT_TRUE(none.table.empty());
    // The data folder is made as needed, and the lock is gone afterwards.
    ASSERT_EQ(file.Add(Sample()).outcome, Outcome::Saved);
    EXPECT_EQ(Entries(), QStringList{"statistics.json"});
    EXPECT_EQ(file.Known(), Sample());

    StatisticsFile again(Path());
    const StatisticsLoad load = again.Load();
    EXPECT_EQ(load.outcome, StatisticsLoad::Outcome::Read);
    EXPECT_EQ(load.table, Sample());
    ASSERT_EQ(again.Reset().outcome, Outcome::Saved);
    EXPECT_EQ(StatisticsFile(Path()).Load().table, StatisticsTable{});
}

// A damaged file is renamed, bytes untouched, and a fresh table is saved in
// its place; a second damaged file does not take the first one's place.
TEST_F(StatisticsFileTest, DamagedFilesAreKeptAside) {
    const QByteArray good = FormatStatistics(Sample());
    const std::vector<QByteArray> damaged{good.left(good.size() / 2), "\xff\xfe garbage\n", ""};
    QStringList asides;
    for (const QByteArray& bytes : damaged) {
        Write(bytes);
        StatisticsFile file(Path());
        const StatisticsLoad load = file.Load();
        ASSERT_EQ(load.outcome, StatisticsLoad::Outcome::SetAside);
        EXPECT_TRUE(load.table.empty());
        EXPECT_FALSE(QFileInfo::exists(Path()));
        EXPECT_EQ(Read(load.asidePath), bytes);
        EXPECT_TRUE(load.asidePath.startsWith(Path() + ".bad-"));
        asides << load.asidePath;
        ASSERT_EQ(file.Add(OneBank({"あなた"})).outcome, Outcome::Saved);
        EXPECT_EQ(OnDisk().at("あなた").turns, 1);
    }
    asides.removeDuplicates();
    EXPECT_EQ(asides.size(), 3);

    // Damaged while the game runs: found at the next save, under the lock.
    StatisticsFile file(Path());
    ASSERT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Read);
    Write("{\"format\": \"koroda-stat");
    const StatisticsSave save = file.Add(OneBank({"b"}));
    ASSERT_EQ(save.outcome, Outcome::SetAside);
    EXPECT_EQ(Read(save.asidePath), QByteArray("{\"format\": \"koroda-stat"));
    EXPECT_EQ(OnDisk(), OneBank({"b"}));
}

// What cannot be read is left exactly as it is, and nothing is written over it.
TEST_F(StatisticsFileTest, UnreadableFilesAreNeverOverwritten) {
    ASSERT_TRUE(QDir().mkpath(Path()));
    {
        StatisticsFile file(Path());
        EXPECT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Unreadable) << "a folder";
        EXPECT_EQ(file.Add(Sample()).outcome, Outcome::LeftAlone);
        EXPECT_EQ(file.Reset().outcome, Outcome::LeftAlone);
        EXPECT_TRUE(QFileInfo(Path()).isDir());
        EXPECT_EQ(Entries(), QStringList{"statistics.json"});
    }
    ASSERT_TRUE(QDir().rmdir(Path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0644), 0);
    {
        StatisticsFile file(Path());
        EXPECT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Unreadable)
            << "a pipe with no writer";
        EXPECT_EQ(file.Add(Sample()).outcome, Outcome::LeftAlone);
        EXPECT_TRUE(QFileInfo(Path()).exists() && !QFileInfo(Path()).isFile());
    }
}

TEST_F(StatisticsFileTest, AFileWithoutReadPermissionIsNeverOverwritten) {
    const QByteArray good = FormatStatistics(Sample());
    Write(good);
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0), 0);
    QFile probe(Path());
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user reads any file";
    StatisticsFile file(Path());
    EXPECT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Unreadable) << "no permission";
    EXPECT_FALSE(file.Add({}).Done());
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0644), 0);
    EXPECT_EQ(Read(Path()), good);
}

TEST_F(StatisticsFileTest, ASaveThatCannotHappenSaysSo) {
    // A plain file where the data folder should be.
    QFile blocker(dir_.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StatisticsFile file(Path());
    EXPECT_EQ(file.Load().outcome, StatisticsLoad::Outcome::NoFile);
    EXPECT_EQ(file.Add(Sample()).outcome, Outcome::NotWritten);
    EXPECT_EQ(file.Reset().outcome, Outcome::NotWritten);
    EXPECT_TRUE(QFileInfo(dir_.filePath("data")).isFile());
}

// The reader and the writer share one limit. A table within it is written and
// read back; one that would pass it is not written, and the old file stays.
// A file over it is left where it is and never written over, well-formed or
// not: it is not ours to judge unread.
TEST_F(StatisticsFileTest, OneLimitForTheReaderAndTheWriter) {
    const StatisticsTable small = OneBank({"a"});
    const StatisticsTable grown = OneBank({"a", "bb"});
    const qsizetype limit = FormatStatistics(grown).size();
    const QByteArray old = FormatStatistics(small);

    struct Case {
        const char* what;
        QByteArray onDisk;  // empty: no file
        StatisticsLoad::Outcome load;
        StatisticsTable played;
        Outcome save;
    };
    QByteArray padded = old;
    padded.append(QByteArray(limit - old.size(), ' '));
    const std::vector<Case> cases{
        {"a sum exactly at the limit is written", old, StatisticsLoad::Outcome::Read,
         OneBank({"bb"}), Outcome::Saved},
        {"a sum a name larger is not", old, StatisticsLoad::Outcome::Read, OneBank({"bb", "c"}),
         Outcome::TableTooLarge},
        {"a file of exactly the limit is read",
         padded,
         StatisticsLoad::Outcome::Read,
         {},
         Outcome::Saved},
        {"a well-formed file one byte over is left alone",
         padded + " ",
         StatisticsLoad::Outcome::TooLarge,
         {},
         Outcome::LeftAlone},
        {"a damaged file over the limit is left alone too",
         QByteArray(limit + 1, 'x'),
         StatisticsLoad::Outcome::TooLarge,
         {},
         Outcome::LeftAlone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path());
        if (!c.onDisk.isEmpty()) Write(c.onDisk);
        StatisticsFile file(Path(), limit);
        EXPECT_EQ(file.Load().outcome, c.load);
        EXPECT_EQ(file.Add(c.played).outcome, c.save);
        if (c.save == Outcome::Saved) {
            StatisticsTable expected = small;
            AddStatistics(expected, c.played);
            EXPECT_EQ(OnDisk(), expected);
        } else {
            EXPECT_EQ(Read(Path()), c.onDisk) << "the old file stays, bytes untouched";
        }
        EXPECT_EQ(Entries(), QStringList{"statistics.json"}) << "nothing renamed or left behind";
        if (c.load == StatisticsLoad::Outcome::TooLarge) {
            EXPECT_EQ(file.Reset().outcome, Outcome::LeftAlone);
            EXPECT_EQ(Read(Path()), c.onDisk);
        }
    }

    // A file that grows past the limit while the game runs is left alone
    // from then on.
    Write(old);
    StatisticsFile file(Path(), limit);
    ASSERT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Read);
    Write(padded + " ");
    EXPECT_EQ(file.Add(OneBank({"a"})).outcome, Outcome::FileTooLarge);
    EXPECT_EQ(file.Add(OneBank({"a"})).outcome, Outcome::LeftAlone);
    EXPECT_EQ(Read(Path()), padded + " ");

    // The real limit, with a sparse file: read no further than its size.
    QFile::remove(Path());
    {
        QFile huge(Path());
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.write(old) > 0);
        ASSERT_TRUE(huge.resize(kStatisticsFileMaxBytes + 1));
    }
    StatisticsFile real(Path());
    EXPECT_EQ(real.Load().outcome, StatisticsLoad::Outcome::TooLarge);
    EXPECT_EQ(real.Add(small).outcome, Outcome::LeftAlone);
    EXPECT_EQ(QFileInfo(Path()).size(), kStatisticsFileMaxBytes + 1);
    EXPECT_EQ(Entries(), QStringList{"statistics.json"});
}

// Two games open at once, each saving what it played since its last save:
// with names of their own and with the same names, nothing is lost and
// nothing counted twice, in whatever order they save.
TEST_F(StatisticsFileTest, TwoGamesAddTheirOwnParts) {
    StatisticsFile a(Path());
    StatisticsFile b(Path());
    a.Load();
    b.Load();
    ASSERT_EQ(a.Add(OneBank({"A1", "A2", "A3", "A4"})).outcome, Outcome::Saved);
    ASSERT_EQ(b.Add(OneBank({"B1", "B2", "B3", "B4"})).outcome, Outcome::Saved);
    ASSERT_EQ(a.Add(OneBank({"A1", "共"}, 300)).outcome, Outcome::Saved);
    ASSERT_EQ(b.Add(OneBank({"共"}, 800)).outcome, Outcome::Saved);
    ASSERT_EQ(b.Add(OneBank({"共"}, 200)).outcome, Outcome::Saved);

    const StatisticsTable disk = OnDisk();
    EXPECT_EQ(disk.size(), 9u);
    EXPECT_EQ(disk.at("A1").turns, 2);
    EXPECT_EQ(disk.at("A1").bankedPoints, 800);
    EXPECT_EQ(disk.at("B4").turns, 1);
    EXPECT_EQ(disk.at("共").turns, 3);
    EXPECT_EQ(disk.at("共").bankedPoints, 1300);
    EXPECT_EQ(disk.at("共").bestTurn, 800);
    // Each knows the other's part after its own save, and after a look.
    EXPECT_EQ(b.Known(), disk);
    EXPECT_FALSE(a.Refresh()) << "another game's save is no reset";
    EXPECT_EQ(a.Known(), disk);
}

// A reset empties the file for every game: another open game adds nothing of
// what it played before the reset, and all that it plays after.
TEST_F(StatisticsFileTest, AResetIsForEveryGame) {
    StatisticsFile a(Path());
    StatisticsFile b(Path());
    a.Load();
    b.Load();
    ASSERT_EQ(a.Add(OneBank({"A"})).outcome, Outcome::Saved);
    ASSERT_EQ(b.Add(OneBank({"B"})).outcome, Outcome::Saved);
    // b plays on, unsaved, while a resets.
    ASSERT_EQ(a.Reset().outcome, Outcome::Saved);
    EXPECT_EQ(OnDisk(), StatisticsTable{});
    // Not noticed before b's save: what b played is from before the reset.
    EXPECT_EQ(b.Add(OneBank({"B"})).outcome, Outcome::ResetMeanwhile);
    EXPECT_EQ(OnDisk(), StatisticsTable{});
    // From now on b adds what it plays; and a, which reset, goes on too.
    ASSERT_EQ(b.Add(OneBank({"B"}, 700)).outcome, Outcome::Saved);
    ASSERT_EQ(a.Add(OneBank({"A"}, 900)).outcome, Outcome::Saved);
    StatisticsTable expected = OneBank({"B"}, 700);
    AddStatistics(expected, OneBank({"A"}, 900));
    EXPECT_EQ(OnDisk(), expected);

    // Noticed at a look between events: what comes after it is kept.
    ASSERT_EQ(a.Reset().outcome, Outcome::Saved);
    EXPECT_TRUE(b.Refresh());
    EXPECT_TRUE(b.Known().empty());
    EXPECT_FALSE(b.Refresh()) << "once";
    ASSERT_EQ(b.Add(OneBank({"B"})).outcome, Outcome::Saved);
    EXPECT_EQ(OnDisk(), OneBank({"B"}));

    // A file removed by hand is a reset too.
    ASSERT_TRUE(QFile::remove(Path()));
    EXPECT_TRUE(a.Refresh());
    ASSERT_EQ(a.Add(OneBank({"A"})).outcome, Outcome::Saved);
    EXPECT_EQ(OnDisk(), OneBank({"A"}));
}

// A game that could not wait for the lock leaves its part beside the file.
// The next save of any game adds it once, and names it in the file as added
// before removing it: a part still there after a save (the game saving died
// before it removed it) is not added again. A part of before a reset is not
// added after it; a damaged one is kept aside and stops nothing; anything
// else of a part's name (a pipe, a link) is never opened or removed.
TEST_F(StatisticsFileTest, PartsLeftBesideTheFileAreAddedOnce) {
    StatisticsFile a(Path());
    a.Load();
    ASSERT_EQ(a.Add(OneBank({"A"})).outcome, Outcome::Saved);
    const auto parts = [this] {
        return QDir(Folder()).entryList({"statistics.json.part-*"},
                                        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    };
    ASSERT_TRUE(WriteStatisticsPart(Path(), "run1-1", OneBank({"A", "B"}), a.Mark()));
    ASSERT_TRUE(WriteStatisticsPart(Path(), "run2-1", OneBank({"C"}), a.Mark()));
    EXPECT_EQ(parts(), QStringList({"statistics.json.part-run1-1", "statistics.json.part-run2-1"}));
    EXPECT_FALSE(WriteStatisticsPart(Path(), "../elsewhere", OneBank({"C"}), a.Mark()));
    const QByteArray kept = Read(Folder() + "/statistics.json.part-run1-1");
    ASSERT_TRUE(QDir().mkpath(Folder() + "/statistics.json.part-folder"));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(Folder() + "/statistics.json.part-pipe").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path(), Folder() + "/statistics.json.part-link"));

    StatisticsFile b(Path());
    b.Load();
    EXPECT_TRUE(b.PartsWaiting());
    ASSERT_EQ(b.Add({}).outcome, Outcome::Saved);
    StatisticsTable expected = OneBank({"A"});
    AddStatistics(expected, OneBank({"A", "B"}));
    AddStatistics(expected, OneBank({"C"}));
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(b.Known(), expected);
    EXPECT_EQ(parts(), QStringList({"statistics.json.part-folder", "statistics.json.part-link",
                                    "statistics.json.part-pipe"}));
    EXPECT_FALSE(b.PartsWaiting());

    // Back, as if its removal had not happened: named as added, so removed
    // without being added again, by a save and by a save of nothing alike.
    Write(Folder() + "/statistics.json.part-run1-1", kept);
    ASSERT_EQ(a.Add(OneBank({"A"})).outcome, Outcome::Saved);
    AddStatistics(expected, OneBank({"A"}));
    EXPECT_EQ(OnDisk(), expected);
    Write(Folder() + "/statistics.json.part-run1-1", kept);
    ASSERT_EQ(b.Add({}).outcome, Outcome::Saved);
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_FALSE(b.PartsWaiting());

    // Damaged: kept aside under a name that is no part's.
    Write(Folder() + "/statistics.json.part-bad-1", kept.left(kept.size() / 2));
    ASSERT_TRUE(WriteStatisticsPart(Path(), "good-1", OneBank({"D"}), b.Mark()));
    ASSERT_EQ(b.Add({}).outcome, Outcome::Saved);
    AddStatistics(expected, OneBank({"D"}));
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(QDir(Folder()).entryList({"statistics.json.part-bad-1.bad-*"}).size(), 1);

    // Of before a reset: forgotten by it, whether there at the reset or
    // written after it by a game that had not yet seen it.
    ASSERT_TRUE(WriteStatisticsPart(Path(), "before-1", OneBank({"E"}), b.Mark()));
    ASSERT_EQ(a.Reset().outcome, Outcome::Saved);
    EXPECT_FALSE(a.PartsWaiting());
    ASSERT_TRUE(WriteStatisticsPart(Path(), "late-1", OneBank({"E"}), b.Mark()));
    ASSERT_TRUE(WriteStatisticsPart(Path(), "after-1", OneBank({"F"}), a.Mark()));
    ASSERT_EQ(a.Add({}).outcome, Outcome::Saved);
    EXPECT_EQ(OnDisk(), OneBank({"F"}));
    EXPECT_FALSE(a.PartsWaiting());
}

// While another game saves, a save waits no longer than it was told and
// writes nothing; the lock of a game killed while saving is taken over.
TEST_F(StatisticsFileTest, TheLockOfAnotherGame) {
    StatisticsFile file(Path());
    file.Load();
    ASSERT_TRUE(QDir().mkpath(Folder()));
    {
        QLockFile held(Path() + ".lock");
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_EQ(file.Add(OneBank({"a"})).outcome, Outcome::Busy);
        EXPECT_EQ(file.Reset().outcome, Outcome::Busy);
        EXPECT_FALSE(QFileInfo::exists(Path()));
    }
    ASSERT_EQ(file.Add(OneBank({"a"})).outcome, Outcome::Saved);

    QProcess holder;
    holder.start(QStringLiteral(KORODA_STATISTICS_WRITER), {Path(), "--hold"});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << "the other game took the lock";
    EXPECT_EQ(file.Add(OneBank({"a"})).outcome, Outcome::Busy);
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(QFileInfo::exists(Path() + ".lock")) << "a killed game leaves its lock behind";
    ASSERT_EQ(file.Add(OneBank({"a"})).outcome, Outcome::Saved);
    EXPECT_EQ(OnDisk().at("a").turns, 2);
}

// Two processes saving as fast as they can, their saves interleaving.
TEST_F(StatisticsFileTest, TwoProcessesSavingAtOnce) {
    constexpr int kSaves = 60;
    const std::int64_t points = kSaves * (kSaves + 1) / 2;
    struct Case {
        const char* what;
        const char* prefixA;
        const char* prefixB;
    };
    for (const Case& c : {Case{"names of their own", "A", "B"}, Case{"the same names", "N", "N"}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path());
        QProcess a;
        QProcess b;
        a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        a.start(QStringLiteral(KORODA_STATISTICS_WRITER),
                {Path(), c.prefixA, "4", QString::number(kSaves)});
        b.start(QStringLiteral(KORODA_STATISTICS_WRITER),
                {Path(), c.prefixB, "4", QString::number(kSaves)});
        ASSERT_TRUE(a.waitForFinished(120000));
        ASSERT_TRUE(b.waitForFinished(120000));
        EXPECT_EQ(a.exitCode(), 0);
        EXPECT_EQ(b.exitCode(), 0);
        const StatisticsTable disk = OnDisk();
        const bool shared = std::string(c.prefixA) == c.prefixB;
        EXPECT_EQ(disk.size(), shared ? 4u : 8u);
        for (const auto& [name, n] : disk) {
            SCOPED_TRACE(name);
            EXPECT_EQ(n.turns, shared ? 2 * kSaves : kSaves);
            EXPECT_EQ(n.bankedPoints, shared ? 2 * points : points);
            EXPECT_EQ(n.bestTurn, kSaves);
        }
        EXPECT_EQ(Entries(), QStringList{"statistics.json"});
    }
}

}  // namespace
}  // namespace koroda
