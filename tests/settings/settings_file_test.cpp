#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsFile.h"

namespace koroda {

void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{sound " << s.SoundOn << ", count " << s.PlayerCount;
    for (int seat = 1; seat <= kSeats; ++seat) {
        *os << ", [" << seat << "] \"" << s.PlayerName[seat] << "\" kind " << s.PlayKind[seat]
            << " cheat " << s.CheatLevel[seat];
    }
    *os << ", cancelled " << s.DialogCancelled << "}";
}

namespace {

// The lines given, each ended by CR LF.
QByteArray Lines(std::initializer_list<std::string_view> lines) {
    QByteArray out;
    for (std::string_view line : lines) {
        out.append(line.data(), qsizetype(line.size()));
        out.append("\r\n");
    }
    return out;
}

QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// A file whose line `number` (from 1) holds `text` and whose earlier lines are empty.
QByteArray OnLine(int number, std::string_view text) {
    QByteArray out;
    for (int i = 1; i < number; ++i) out.append("\r\n");
    return out + Bytes(text) + "\r\n";
}

struct ParseCase {
    const char* what;
    QByteArray bytes;
    std::function<void(Settings&)> change;  // from the defaults
};

void ExpectParses(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings expected = Settings::Defaults();
        if (c.change) c.change(expected);
        EXPECT_EQ(ParseSettings(c.bytes), expected);
    }
}

// Line by line, the reading rules of the fourteen lines.
TEST(ParseSettings, ReadsEachLineByItsRule) {
    ExpectParses({
        {"an empty file gives the defaults", "", nullptr},
        {"line 1 holding -1 is on", Lines({"-1"}), nullptr},
        {"line 1 holding 0 is off", Lines({"0"}), [](Settings& s) { s.SoundOn = 0; }},
        {"line 1 empty is on", Lines({"", "3"}), [](Settings& s) { s.PlayerCount = 3; }},
        {"line 1 holding 1 is off", Lines({"1"}), [](Settings& s) { s.SoundOn = 0; }},
        {"line 1 holding a word is off", Lines({"on"}), [](Settings& s) { s.SoundOn = 0; }},
        {"line 1 holding blanks is off", Lines({"  "}), [](Settings& s) { s.SoundOn = 0; }},
        {"line 1: -1 after blanks and before text", Lines({"  -1 yes"}), nullptr},
        {"line 1: -1.0 is -1", Lines({"-1.0"}), nullptr},
        {"line 1: -1.5 is not -1", Lines({"-1.5"}), [](Settings& s) { s.SoundOn = 0; }},

        {"line 2 holding 0 gives 2", Lines({"-1", "0"}), nullptr},
        {"line 2 holding a word gives 2", Lines({"-1", "three"}), nullptr},
        {"line 2 holding 3", Lines({"-1", "3"}), [](Settings& s) { s.PlayerCount = 3; }},
        {"line 2: 2.5 rounds to even 2", Lines({"-1", "2.5"}), nullptr},
        {"line 2: 3.5 rounds to even 4", Lines({"-1", "3.5"}),
         [](Settings& s) { s.PlayerCount = 4; }},
        {"line 2: 2.5000001 rounds up", Lines({"-1", "2.5000001"}),
         [](Settings& s) { s.PlayerCount = 3; }},
        {"line 2: 3.4999 rounds down", Lines({"-1", "3.4999"}),
         [](Settings& s) { s.PlayerCount = 3; }},

        {"a name line of one blank is that blank", OnLine(3, " "),
         [](Settings& s) { s.PlayerName[1] = " "; }},
        {"a name keeps its blanks", OnLine(6, "  x  "),
         [](Settings& s) { s.PlayerName[4] = "  x  "; }},
        {"names are code page 932", OnLine(4, "\x81\x60\x81\x7c\x87\x40\xb1\xb2\x5c\x7e\x82\xa0"),
         [](Settings& s) { s.PlayerName[2] = "～－①ｱｲ\\~あ"; }},
        {"an empty name line gives the seat's name", Lines({"0", "4", "", "", "", "x"}),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 4;
             s.PlayerName[4] = "x";
         }},

        {"line 8 empty gives seat 2's default", OnLine(9, "1"),
         [](Settings& s) { s.PlayKind[3] = 1; }},
        {"line 8 holding 0 gives Manual", OnLine(8, "0"), [](Settings& s) { s.PlayKind[2] = 0; }},
        {"line 8 holding a word gives Manual", OnLine(8, "auto"),
         [](Settings& s) { s.PlayKind[2] = 0; }},
        {"line 8 holding blanks gives Manual", OnLine(8, " "),
         [](Settings& s) { s.PlayKind[2] = 0; }},
        {"line 7 holding 2.5 gives 2", OnLine(7, "2.5"), [](Settings& s) { s.PlayKind[1] = 2; }},
        {"line 13 holding 1.5 gives 2", OnLine(13, "1.5"),
         [](Settings& s) { s.CheatLevel[3] = 2; }},
        {"line 14 holding 4", OnLine(14, "4"), [](Settings& s) { s.CheatLevel[4] = 4; }},
        {"line 11 holding .5 gives even 0", OnLine(11, ".5"), nullptr},

        {"a file of three lines", Lines({"0", "3", "\x96\xbc"}),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 3;
             s.PlayerName[1] = "名";
         }},
        {"lines after the fourteenth are ignored",
         Lines({"0", "4", "a", "b", "c", "d", "3", "2", "1", "0", "1", "2", "3", "4", "-1", "x"}),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 4;
             s.PlayerName = {"", "a", "b", "c", "d"};
             s.PlayKind = {0, 3, 2, 1, 0};
             s.CheatLevel = {0, 1, 2, 3, 4};
         }},
    });
}

// What comes out of range is brought back by the record's rule for it: the
// nearest count, the seat's own kind, a fair die. Numbers far beyond 16 bits
// must not wrap round into a valid value.
TEST(ParseSettings, BringsOutOfRangeValuesBack) {
    ExpectParses({
        {"a count of 1 is 2", Lines({"-1", "1"}), nullptr},
        {"a count of -3 is 2", Lines({"-1", "-3"}), nullptr},
        {"a count of 9 is 4", Lines({"-1", "9"}), [](Settings& s) { s.PlayerCount = 4; }},
        {"a count of 65539 (3 in 16 bits) is 4", Lines({"-1", "65539"}),
         [](Settings& s) { s.PlayerCount = 4; }},
        {"a count of -65533 (3 in 16 bits) is 2", Lines({"-1", "-65533"}), nullptr},
        {"a count of thirty digits is 4", Lines({"-1", "123456789012345678901234567890"}),
         [](Settings& s) { s.PlayerCount = 4; }},
        {"a count of 4.5 rounds to 4", Lines({"-1", "4.5"}),
         [](Settings& s) { s.PlayerCount = 4; }},
        {"line 1 holding 65535 (-1 in 16 bits) is off", Lines({"65535"}),
         [](Settings& s) { s.SoundOn = 0; }},
        {"line 1 holding 4294967295 (-1 in 32 bits) is off", Lines({"4294967295"}),
         [](Settings& s) { s.SoundOn = 0; }},
        {"line 1 holding -(2^64 + 1) is off", Lines({"-18446744073709551617"}),
         [](Settings& s) { s.SoundOn = 0; }},
        {"kind 4 is the seat's default", OnLine(8, "4"), nullptr},
        {"kind 3.5 rounds to 4, the seat's default", OnLine(7, "3.5"), nullptr},
        {"kind -1 is the seat's default", OnLine(10, "-1"), nullptr},
        {"kind 65536 (0 in 16 bits) is the seat's default", OnLine(8, "65536"), nullptr},
        {"cheat 5 is 0", OnLine(11, "5"), nullptr},
        {"cheat -1 is 0", OnLine(12, "-1"), nullptr},
        {"cheat 4.5 rounds to 4", OnLine(13, "4.5"), [](Settings& s) { s.CheatLevel[3] = 4; }},
        {"cheat 4.51 rounds to 5, so 0", OnLine(13, "4.51"), nullptr},
        {"cheat 65539 (3 in 16 bits) is 0", OnLine(14, "65539"), nullptr},
    });
}

// Only blanks, a sign, digits and a decimal fraction make a number.
TEST(ParseSettings, NumberGrammar) {
    ExpectParses({
        {"a plus sign", Lines({"+0", "+3"}),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 3;
         }},
        {"a tab before the number", Lines({"\t-1", "\t3"}), [](Settings& s) { s.PlayerCount = 3; }},
        {"two signs are no number", Lines({"--1", "--3"}), [](Settings& s) { s.SoundOn = 0; }},
        {"a blank after the sign is no number", Lines({"- 1"}), [](Settings& s) { s.SoundOn = 0; }},
        {"a blank ends the number", Lines({"-1", "3 4"}), [](Settings& s) { s.PlayerCount = 3; }},
        {"no exponent: 4e-1 is 4", Lines({"-1", "4e-1"}), [](Settings& s) { s.PlayerCount = 4; }},
        {"no exponent: 3E2 is 3", Lines({"-1", "3E2"}), [](Settings& s) { s.PlayerCount = 3; }},
        {"no hexadecimal: 0x3 is 0", Lines({"-1", "0x3"}), nullptr},
        {"no hexadecimal: &H3 is 0", Lines({"-1", "&H3"}), nullptr},
        {"no hexadecimal cheat: 0x4 is 0", OnLine(11, "0x4"), nullptr},
        {"a point alone is no number", OnLine(7, "."), nullptr},
        {"a point ends the digits: 3. is 3", Lines({"-1", "3."}),
         [](Settings& s) { s.PlayerCount = 3; }},
        {"full-width digits are no number", Lines({"-1", "\x82\x52"}), nullptr},
        {"-0 is 0, so line 2 gives 2", Lines({"-1", "-0.0"}), nullptr},
    });
}

// Whatever the bytes, the settings are valid and every name is text the file
// can hold again.
TEST(ParseSettings, BadInputGivesValidSettings) {
    ExpectParses({
        {"an invalid byte in a name is ?", OnLine(3, "a\x80z"),
         [](Settings& s) { s.PlayerName[1] = "a?z"; }},
        {"a lead byte cut off by the line end is ?", OnLine(3, "a\x82"),
         [](Settings& s) { s.PlayerName[1] = "a?"; }},
        {"a lead byte cut off by the file end is ?", Bytes("\r\n\r\n\x82"),
         [](Settings& s) { s.PlayerName[1] = "?"; }},
        {"NUL in a name is ?", OnLine(4, std::string_view("a\0b", 3)),
         [](Settings& s) { s.PlayerName[2] = "a?b"; }},
        {"NUL after a lead byte", OnLine(4, std::string_view("\x82\0", 2)),
         [](Settings& s) { s.PlayerName[2] = "??"; }},
        {"control characters in a name are ?", OnLine(5, "\t\x1a\x1c\x7f"),
         [](Settings& s) { s.PlayerName[3] = "????"; }},
        {"NUL alone on line 1 is not empty", Bytes(std::string_view("\0\r\n", 3)),
         [](Settings& s) { s.SoundOn = 0; }},
        {"NUL ends a number", Lines({"-1", std::string_view("3\0004", 3)}),
         [](Settings& s) { s.PlayerCount = 3; }},
        {"a missing final line end", Bytes("0\r\n3"),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 3;
         }},
        {"LF alone ends a line", Bytes("0\n3\nx\n"),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 3;
             s.PlayerName[1] = "x";
         }},
        {"CR alone ends a line", Bytes("0\r3\rx"),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerCount = 3;
             s.PlayerName[1] = "x";
         }},
        {"LF CR is two line ends", Bytes("0\n\r3"),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerName[1] = "3";
         }},
        {"CR CR LF is two line ends", Bytes("0\r\r\n3"),
         [](Settings& s) {
             s.SoundOn = 0;
             s.PlayerName[1] = "3";
         }},
        {"line ends only", Bytes("\r\n\n\r"), nullptr},
    });
}

TEST(ParseSettings, TenMegabyteLines) {
    const qsizetype big = 10 * 1024 * 1024;
    QByteArray bytes = "0\r\n3" + QByteArray(big, ' ') + "\r\n";  // a count with 10 MB of blanks
    bytes += QByteArray(big / 2, 'x') + "\x82\xa0" + QByteArray(big / 2, '\x80') + "\r\n";
    bytes += "1." + QByteArray(big, '0') + "1\r\n";          // a name: the whole line
    bytes += "\r\n\r\n2." + QByteArray(big, '0') + "1\r\n";  // kind of seat 1: 2 and a bit

    const Settings s = ParseSettings(bytes);
    EXPECT_EQ(s.SoundOn, 0);
    EXPECT_EQ(s.PlayerCount, 3);
    EXPECT_EQ(s.PlayerName[1], std::string(big / 2, 'x') + "あ" + std::string(big / 2, '?'));
    EXPECT_EQ(s.PlayerName[2].size(), std::size_t(big + 3));
    EXPECT_EQ(s.PlayerName[3], kDefaults.PlayerName[3]);
    EXPECT_EQ(s.PlayKind[1], 2);
}

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    static void WriteFile(const QByteArray& bytes) {
        QFile file(kSettingsFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray ReadFile() {
        QFile file(kSettingsFileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    // Everything in the working folder, to see that no temporary file is left.
    QStringList Entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static Settings Loaded() {
        Settings s;
        LoadSettings(s);
        return s;
    }

    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(SettingsFileTest, LoadFillsEveryFieldButTheDialogFlag) {
    Settings s;
    s.PlayerCount = 9;
    s.PlayKind = {7, 7, 7, 7, 7};
    s.DialogCancelled = kTrue;
    LoadSettings(s);  // no file
    Settings expected = Settings::Defaults();
    expected.DialogCancelled = kTrue;
    EXPECT_EQ(s, expected);

    WriteFile(Lines({"0", "4"}));
    LoadSettings(s);
    EXPECT_EQ(s.SoundOn, 0);
    EXPECT_EQ(s.PlayerCount, 4);
    EXPECT_EQ(s.DialogCancelled, kTrue);
}

// Files that cannot be read as settings give the defaults and never stop or
// block the start.
TEST_F(SettingsFileTest, UnreadableFilesGiveTheDefaults) {
    WriteFile("");
    EXPECT_EQ(Loaded(), Settings::Defaults()) << "a file of length 0";

    ASSERT_TRUE(QFile::remove(kSettingsFileName));
    ASSERT_TRUE(QDir().mkdir(kSettingsFileName));
    EXPECT_EQ(Loaded(), Settings::Defaults()) << "a folder";

    ASSERT_TRUE(QDir().rmdir(kSettingsFileName));
    ASSERT_EQ(::mkfifo(kSettingsFileName, 0644), 0);
    EXPECT_EQ(Loaded(), Settings::Defaults()) << "a pipe with no writer";
}

// A line far longer than any real file is read whole, and the lines after it
// still count; a file over the limit is unreadable: the defaults for the run,
// and the file is left as it is at the end. The large file is sparse, so the
// test stays fast.
TEST_F(SettingsFileTest, ReadsLongLinesWholeAndRefusesFilesOverTheLimit) {
    const QByteArray head = Lines({"0", "3"});
    const qsizetype longLine = 2 * 1024 * 1024;
    WriteFile(head + QByteArray(longLine, 'x') + "\r\n" + Lines({"y", "z", "w", "1"}));
    Settings s = Loaded();
    EXPECT_EQ(s.SoundOn, 0);
    EXPECT_EQ(s.PlayerCount, 3);
    EXPECT_EQ(s.PlayerName[1], std::string(std::size_t(longLine), 'x'));
    EXPECT_EQ(s.PlayerName[4], "w");
    EXPECT_EQ(s.PlayKind[1], 1);

    const QByteArray small = Lines({"0", "3", "name"});
    for (const qsizetype size : {kSettingsFileMaxBytes, kSettingsFileMaxBytes + 1}) {
        SCOPED_TRACE(size);
        WriteFile(small);
        {
            QFile file(kSettingsFileName);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.resize(size));
        }
        s = Loaded();
        if (size == kSettingsFileMaxBytes) {
            EXPECT_EQ(s.SoundOn, 0) << "a file of exactly the limit is read";
            EXPECT_TRUE(SaveSettings(s));
            EXPECT_EQ(ReadFile().size(), FormatSettings(s).size());
        } else {
            Settings expected = Settings::Defaults();
            EXPECT_EQ(s, expected);
            EXPECT_EQ(SaveSettings(s).fault, SaveResult::Fault::NotRead);
            EXPECT_EQ(QFileInfo(kSettingsFileName).size(), size);
            EXPECT_TRUE(ReadFile().startsWith(small));
            EXPECT_EQ(Entries(), QStringList{kSettingsFileName});
        }
    }
}

TEST_F(SettingsFileTest, SavesFourteenCrLfLinesOfCodePage932) {
    Settings s = Settings::Defaults();
    s.SoundOn = kFalse;
    s.PlayerCount = 3;
    s.PlayerName = {"", "～－①", "ｱｲｳ", " A B ", ""};
    s.PlayKind = {0, 3, 2, 1, 0};
    s.CheatLevel = {0, 4, 3, 2, 1};
    s.DialogCancelled = kTrue;
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_EQ(ReadFile(), Lines({"0", "3", "\x81\x60\x81\x7c\x87\x40", "\xb1\xb2\xb3", " A B ", "",
                                 "3", "2", "1", "0", "4", "3", "2", "1"}));

    // An old file longer than the new one is replaced, not overwritten in part.
    WriteFile(
        Lines({"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x"}) +
        QByteArray(1000, 'x'));
    ASSERT_TRUE(SaveSettings(Settings::Defaults()));
    EXPECT_EQ(ReadFile(),
              Lines({"-1", "2", "\x82\xa0\x82\xc8\x82\xbd", "\x95\xc0\x96\xec\x96\x7d\x91\xbe",
                     "\x8c\x98\x95\xa8\x8a\xe2\x8e\x71", "\x8e\xcc\x94\xab\x88\xea\x94\xaa", "0",
                     "1", "2", "3", "0", "0", "0", "0"}));
    EXPECT_EQ(Entries(), QStringList{kSettingsFileName});

    // Sound plays only for -1, so anything else is saved as off.
    s.SoundOn = 1;
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_TRUE(ReadFile().startsWith("0\r\n3\r\n"));
}

TEST_F(SettingsFileTest, EveryValidValueSurvivesSaveAndLoad) {
    for (int v = 0; v <= 4; ++v) {
        SCOPED_TRACE(v);
        Settings s = Settings::Defaults();
        s.SoundOn = v % 2 == 0 ? kTrue : kFalse;
        s.PlayerCount = static_cast<std::int16_t>(2 + v % 3);
        for (int seat = 1; seat <= kSeats; ++seat) {
            s.PlayKind[seat] = static_cast<std::int16_t>((v + seat) % 4);
            s.CheatLevel[seat] = static_cast<std::int16_t>((v + seat) % 5);
        }
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(Loaded(), s);
    }

    Settings s = Settings::Defaults();
    for (const char* name : {"全角ＡＢＣ１２３", "ﾊﾝｶｸｶﾀｶﾅﾞﾟ", "～－①", "∥￢㈱髙", "\\~ !#$%&'()=|",
                             "　全角空白　", " ", "  x  "}) {
        SCOPED_TRACE(name);
        s.PlayerName[2] = name;
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(Loaded(), s);
    }
}

// Nothing a name holds can split a line or put bytes into the file that do not
// read back: control characters, and characters code page 932 lacks, become "?".
TEST_F(SettingsFileTest, NamesCannotBreakTheFile) {
    const struct {
        std::string name;
        std::string stored;
    } cases[] = {
        {"a\r\nb", "a??b"},      {"\r", "?"},       {std::string("a\0b", 3), "a?b"},
        {"\t\x1b\x7f", "???"},   {"\xc2\x85", "?"},  // NEL
        {"¥100", "?100"},        {"café", "caf?"},  {"😀x", "?x"},
        {"\xef\xbf\xbd", "?"},    // U+FFFD, which the converter would write as FC FC
        {"\xe2\x80\xa8", "?"},    // LINE SEPARATOR
        {"\xff\xfeok", "??ok"},   // not UTF-8
        {"\xed\xa0\x80", "???"},  // an encoded lone surrogate is no UTF-8 either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(StorableName(c.name), c.stored);
        Settings s = Settings::Defaults();
        s.PlayerName[3] = c.name;
        ASSERT_TRUE(SaveSettings(s));
        const QByteArray bytes = ReadFile();
        EXPECT_EQ(bytes.count("\r\n"), 14);
        EXPECT_EQ(bytes.count('\r'), 14);
        EXPECT_EQ(bytes.count('\n'), 14);
        s.PlayerName[3] = c.stored;
        EXPECT_EQ(Loaded(), s);
    }
}

// A name the player did not change goes back exactly as it was read, even
// where the game shows it differently; a changed name is encoded afresh.
TEST_F(SettingsFileTest, UnchangedNamesComeBackByteForByte) {
    const struct {
        const char* what;
        std::string line;
        std::string shown;
    } cases[] = {
        {"a tab", "a\tb", "a?b"},
        {"other control bytes", std::string("\x01\x1a\x1c\x7f\0z", 6), "?????z"},
        {"ED40, the second code of the character at FA5C", "\xed\x40", "纊"},
        {"a byte that does not decode", "a\x80z", "a?z"},
        {"a lead byte cut off by the line end", "x\x82", "x?"},
        {"blanks at both ends", "  x\t", "  x?"},
    };
    const auto fileWith = [](std::string_view name2) {
        return Lines({"0", "3", "A", name2, "C", "D", "1", "2", "3", "1", "0", "0", "0", "0"});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = fileWith(c.line);
        WriteFile(file);
        Settings s = Loaded();
        EXPECT_EQ(s.PlayerName[2], c.shown);
        s.CheatLevel[1] = 4;  // a change elsewhere does not touch the name
        ASSERT_TRUE(SaveSettings(s));
        QByteArray expected = file;
        expected.replace("0\r\n0\r\n0\r\n0\r\n", "4\r\n0\r\n0\r\n0\r\n");
        EXPECT_EQ(ReadFile(), expected);
        EXPECT_EQ(Loaded().File.nameBytes[2], c.line) << "and so on, run after run";

        s.PlayerName[2] = c.shown + "!";
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(Loaded().PlayerName[2], StorableName(c.shown + "!"));
    }

    // The character typed afresh takes its first code.
    WriteFile(Lines({"-1", "2", "\xed\x40"}));
    Settings s = Loaded();
    s.PlayerName[1] = "纊纊";
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_TRUE(ReadFile().startsWith("-1\r\n2\r\n\xfa\x5c\xfa\x5c\r\n"));
}

// The save writes a regular file or creates one, and writes through a link to
// a regular file; anything else named KORODA.INI, or behind such a link, is
// left exactly as it is.
TEST_F(SettingsFileTest, SaveReplacesOnlyARegularFile) {
    const QByteArray saved = FormatSettings(Settings::Defaults());

    // A dotfile manager's link into another folder.
    ASSERT_TRUE(QDir().mkdir("dotfiles"));
    ASSERT_TRUE(QFile::link("dotfiles/koroda.ini", kSettingsFileName));
    EXPECT_FALSE(SaveSettings(Settings::Defaults())) << "a dangling link";
    EXPECT_FALSE(QFileInfo::exists("dotfiles/koroda.ini"));
    {
        QFile target("dotfiles/koroda.ini");
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("old\r\n");
    }
    EXPECT_TRUE(SaveSettings(Settings::Defaults())) << "a link to a regular file";
    EXPECT_TRUE(QFileInfo(kSettingsFileName).isSymLink());
    EXPECT_EQ(ReadFile(), saved);
    EXPECT_EQ(QDir("dotfiles").entryList(QDir::Files | QDir::Hidden), QStringList{"koroda.ini"});
    ASSERT_TRUE(QFile::remove(kSettingsFileName));

    struct stat st {};
    const bool root = ::geteuid() == 0;
    // A node made here stands in for a real device: as root, the old save
    // replaced a link to /dev/null with a regular file.
    if (root) {
        ASSERT_EQ(::mknod("null", S_IFCHR | 0666, ::makedev(1, 3)), 0);
    }
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    ASSERT_TRUE(QDir().mkdir("folder"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* what;
        const char* node;  // made in place of KORODA.INI, or linked to from it
        mode_t type;
    } nodes[] = {
        {"a folder", "folder", S_IFDIR},
        {"a FIFO", "fifo", S_IFIFO},
        {"a device node", "null", S_IFCHR},
        {"a socket", "socket", S_IFSOCK},
    };
    for (const auto& n : nodes) {
        if (n.type == S_IFCHR && !root) {
            std::printf("skipped the device node: mknod needs root\n");
            continue;
        }
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(n.what) + (link ? " behind a link" : ""));
            if (link) {
                ASSERT_TRUE(QFile::link(n.node, kSettingsFileName));
            } else {
                ASSERT_EQ(::rename(n.node, kSettingsFileName), 0);
            }
            EXPECT_EQ(SaveSettings(Settings::Defaults()).fault, SaveResult::Fault::NotOurs);
            ASSERT_EQ(::lstat(kSettingsFileName, &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, link ? S_IFLNK : n.type);
            const char* behind = link ? n.node : kSettingsFileName;
            ASSERT_EQ(::lstat(behind, &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, n.type);
            if (link) {
                ASSERT_TRUE(QFile::remove(kSettingsFileName));
            } else {
                ASSERT_EQ(::rename(kSettingsFileName, n.node), 0);
            }
        }
    }
    ::close(sock);
    QStringList expected{"dotfiles", "fifo", "folder", "socket"};
    if (root) expected.insert(3, "null");
    EXPECT_EQ(Entries(), expected) << "no temporary file is left";
}

// Runs `child` in a process of its own and gives its exit status, or -1 when
// it was killed by a signal (which is put in `signal`).
int InChild(const std::function<int()>& child, int* signal = nullptr) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && signal) *signal = WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file the game may not read gives the defaults for the run and is not
// replaced at the end: the names and levels it holds are not lost. Root reads
// any file, so as root the test drops to another user in a child process.
TEST_F(SettingsFileTest, AFileThatCouldNotBeReadIsNeverOverwritten) {
    const QByteArray old = Lines({"0", "3", "keep me", "", "", "", "3", "3", "3", "0", "4"});
    WriteFile(old);
    ASSERT_EQ(::chmod(kSettingsFileName, 0200), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0777), 0);
        ASSERT_EQ(::chown(kSettingsFileName, 65534, 65534), 0);
    }
    const int status = InChild([root] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
        Settings s;
        LoadSettings(s);
        if (!(s == Settings::Defaults())) return 11;
        s.PlayerName[1] = "new";
        return SaveSettings(s).fault == SaveResult::Fault::NotRead ? 0 : 12;
    });
    EXPECT_EQ(status, 0) << "10: could not drop root, 11: not the defaults, 12: not refused";
    ASSERT_EQ(::chmod(kSettingsFileName, 0600), 0);
    EXPECT_EQ(ReadFile(), old);
    EXPECT_EQ(Entries(), QStringList{kSettingsFileName});
}

// Under a file-size limit the write fails and says so: the program lives on
// and the old file stays whole, once the signal that would end it is ignored.
TEST_F(SettingsFileTest, AFileSizeLimitIsAFailedSaveNotADeath) {
    const QByteArray old = Lines({"0", "3", "old"});
    WriteFile(old);
    int signal = 0;
    const int status = InChild(
        [] {
            IgnoreFileSizeSignal();
            rlimit limit{8, 8};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            return SaveSettings(Settings::Defaults()).fault == SaveResult::Fault::NotWritten ? 0
                                                                                             : 11;
        },
        &signal);
    EXPECT_EQ(signal, 0) << "killed by signal " << signal;
    EXPECT_EQ(status, 0) << "11: the save did not report the failure";
    EXPECT_EQ(ReadFile(), old);
    EXPECT_EQ(Entries(), QStringList{kSettingsFileName});
}

// A stray temporary file of an interrupted save is left alone by the next run:
// a file of the same pattern may just as well be the player's own.
TEST_F(SettingsFileTest, FilesBesideTheSettingsAreNotOurs) {
    WriteFile(Lines({"0"}));
    {
        QFile backup("KORODA.INI.backup");
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write("mine");
    }
    Settings s = Loaded();
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_EQ(Entries(), (QStringList{kSettingsFileName, "KORODA.INI.backup"}));
}

// Sets a limit on the size of any file this process writes, so that writing
// fails even for root; the signal that would end the process is ignored.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SettingsFileTest, FailedSaveReportsAndKeepsTheOldFile) {
    const QByteArray old = Lines({"0", "3", "old"});
    WriteFile(old);
    bool saved = true;
    {
        const FileSizeLimit limit(8);  // no assertion in here: its output could be cut too
        saved = bool(SaveSettings(Settings::Defaults()));
    }
    EXPECT_FALSE(saved) << "a write that fails halfway";
    EXPECT_EQ(ReadFile(), old);
    EXPECT_EQ(Entries(), QStringList{kSettingsFileName});

    ASSERT_TRUE(QFile::remove(kSettingsFileName));
    ASSERT_TRUE(QDir().mkdir(kSettingsFileName));
    EXPECT_FALSE(SaveSettings(Settings::Defaults())) << "a folder in the file's place";
    EXPECT_TRUE(QFileInfo(kSettingsFileName).isDir());
    EXPECT_EQ(Entries(), QStringList{kSettingsFileName});

    const QString gone = dir_.filePath("gone");
    ASSERT_TRUE(QDir().mkdir(gone));
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir().rmdir(gone));
    EXPECT_FALSE(SaveSettings(Settings::Defaults())) << "a working folder that was removed";
}

}  // namespace
}  // namespace koroda
