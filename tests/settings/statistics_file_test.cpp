// The statistics file: what is written comes back, and a file that is not a
// complete statistics file never stops the game, is never overwritten unread
// and, when damaged, is kept aside.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "StatisticsFile.h"

namespace koroda {
namespace {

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
    big.turns = 9007199254740991;  // the largest integer a JSON number holds exactly
    big.turnPoints = -9007199254740991;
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

TEST(StatisticsFormat, EveryValueComesBack) {
    const StatisticsTable t = Sample();
    EXPECT_EQ(ParseStatistics(FormatStatistics(t)), t);
    EXPECT_EQ(ParseStatistics(FormatStatistics({})), StatisticsTable{});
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
        {"an entry not an object", one + "1]}"},
        {"a name not a text", one + R"({"name": 1, )" + counters + "}]}"},
        {"a counter missing", one + R"({"name": "a", "games": 1}]}")},
        {"a negative count", one + R"({"name": "a", "games": -1, )" +
                                  counters.mid(12) + "}]}"},
        {"a fraction", one + R"({"name": "a", "games": 1.5, )" + counters.mid(12) + "}]}"},
        {"a count as text", one + R"({"name": "a", "games": "1", )" + counters.mid(12) + "}]}"},
        {"beyond exact integers",
         one + R"({"name": "a", "games": 1e300, )" + counters.mid(12) + "}]}"},
        {"a best as text", one + R"({"name": "a", "bestTurn": "x", )" + counters + "}]}"},
        {"a name twice", one + entry + "," + entry + "]}"},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseStatistics(c.bytes)) << c.what;
}

class StatisticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.filePath("data/koroda/statistics.json"); }
    QString Folder() const { return dir_.filePath("data/koroda"); }
    void Write(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile f(Path());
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

    QTemporaryDir dir_;
};

TEST_F(StatisticsFileTest, SavedTablesComeBack) {
    StatisticsFile file(Path());
    const StatisticsLoad none = file.Load();
    EXPECT_EQ(none.outcome, StatisticsLoad::Outcome::NoFile);
    EXPECT_TRUE(none.table.empty());
    // The data folder is made as needed.
    ASSERT_TRUE(file.Save(Sample()));
    EXPECT_EQ(Entries(), QStringList{"statistics.json"});

    StatisticsFile again(Path());
    const StatisticsLoad load = again.Load();
    EXPECT_EQ(load.outcome, StatisticsLoad::Outcome::Read);
    EXPECT_EQ(load.table, Sample());
    ASSERT_TRUE(again.Save({}));
    EXPECT_EQ(StatisticsFile(Path()).Load().table, StatisticsTable{});
}

// A damaged file is renamed, bytes untouched, and a fresh table is saved in
// its place; a second damaged file does not take the first one's place.
TEST_F(StatisticsFileTest, DamagedFilesAreKeptAside) {
    const QByteArray good = FormatStatistics(Sample());
    const std::vector<QByteArray> damaged{good.left(good.size() / 2), "\xff\xfe garbage\n",
                                          QByteArray(kStatisticsFileMaxBytes + 1, ' ')};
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
        NameStatistics one;
        one.turns = 1;
        ASSERT_TRUE(file.Save({{"あなた", one}}));
        EXPECT_EQ(StatisticsFile(Path()).Load().table.at("あなた").turns, 1);
    }
    asides.removeDuplicates();
    EXPECT_EQ(asides.size(), 3);
}

// What cannot be read is left exactly as it is, and nothing is written over it.
TEST_F(StatisticsFileTest, UnreadableFilesAreNeverOverwritten) {
    ASSERT_TRUE(QDir().mkpath(Path()));
    {
        StatisticsFile file(Path());
        EXPECT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Unreadable) << "a folder";
        EXPECT_FALSE(file.Save(Sample()));
        EXPECT_TRUE(QFileInfo(Path()).isDir());
        EXPECT_EQ(Entries(), QStringList{"statistics.json"});
    }
    ASSERT_TRUE(QDir().rmdir(Path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path()).constData(), 0644), 0);
    {
        StatisticsFile file(Path());
        EXPECT_EQ(file.Load().outcome, StatisticsLoad::Outcome::Unreadable)
            << "a pipe with no writer";
        EXPECT_FALSE(file.Save(Sample()));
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
    EXPECT_FALSE(file.Save({}));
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
    EXPECT_FALSE(file.Save(Sample()));
    EXPECT_TRUE(QFileInfo(dir_.filePath("data")).isFile());
}

}  // namespace
}  // namespace koroda
