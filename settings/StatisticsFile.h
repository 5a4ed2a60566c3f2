#pragma once
// The statistics file in the desktop's data folder: JSON written atomically.
// Kept with the same care as KORODA.INI: a file that cannot be read is never
// overwritten, and a damaged one never stops the game: it is moved aside and
// the statistics start afresh.
//
// Several games may be open at once, each adding to the same file. So a game
// never writes the table it read at its start: under a lock beside the file
// it reads the file again, adds what it played since its last save and puts
// the sum in place. A reset empties the file for every game; it gives the
// file a new reset mark, and a game that finds the mark changed knows that
// what it had not yet added was played before the reset.
//
// A game that ends while another holds the lock does not wait for it: it
// keeps what it has not added in a part file of its own beside the file
// (named for the run), written without the lock. The next save of any game,
// under the lock, adds every part that belongs to the file as it now stands
// and names it in the file as merged before removing it, so that a part is
// added exactly once even when a game dies between the two.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QLockFile;

#include "Statistics.h"

namespace koroda {

// The one set of limits that the reader and the writer share. The file is
// read whole, so it is bounded, far above any real file (some 400 bytes a
// name); a table that would be larger is not written.
inline constexpr qsizetype kStatisticsFileMaxBytes = 64 * 1024 * 1024;
// JSON numbers are doubles: up to 2^53 every integer is exact. The reader
// takes counts up to this (and down to its negative), and sums stop there.
inline constexpr std::int64_t kStatisticsCountMax = std::int64_t{1} << 53;

// Adds what a run played to a table, name by name: counts add, holding at
// kStatisticsCountMax; bests take the larger.
void AddStatistics(StatisticsTable& table, const StatisticsTable& played);

struct StatisticsLoad {
    enum class Outcome {
        NoFile,      // nothing there yet: a fresh table
        Read,        // the table as the file holds it
        SetAside,    // damaged: renamed to asidePath, a fresh table
        TooLarge,    // over the read limit: left as it is, a fresh table that is never written
        Unreadable,  // cannot be read or moved: a fresh table that is never written
        Busy,        // damaged, and another game holds the lock: nothing moved, a fresh
                     // table; try again, or the next save moves it aside
    };
    Outcome outcome = Outcome::NoFile;
    StatisticsTable table;
    QString asidePath;
};

struct StatisticsSave {
    enum class Outcome {
        Saved,           // the file holds what it held plus what was played
        ResetMeanwhile,  // another game reset the file since this one last looked:
                         // what was played before it is not added
        SetAside,        // the file had been damaged: renamed to asidePath, and a
                         // fresh one holds what was played
        Busy,            // another game is saving: nothing written, try again
        TableTooLarge,   // the sum would pass the read limit: nothing written
        NotWritten,      // the file could not be written; the old one stays
        FileTooLarge,    // the file there is over the read limit: left as it is
        Unreadable,      // the file there cannot be read: left as it is
        LeftAlone,       // the file is not written in this run (see Load)
    };
    Outcome outcome = Outcome::Saved;
    QString asidePath;
    // Whether what was played is now dealt with (in the file, or forgotten by
    // a reset); otherwise it is still to be added.
    bool Done() const {
        return outcome == Outcome::Saved || outcome == Outcome::ResetMeanwhile ||
               outcome == Outcome::SetAside;
    }
};

class StatisticsFile {
  public:
    // The file in the desktop's data folder for this program.
    static QString DefaultPath();

    explicit StatisticsFile(QString path = DefaultPath(),
                            qsizetype maxBytes = kStatisticsFileMaxBytes);
    const QString& Path() const { return m_path; }

    // Every write puts its complete new file in place through replace, which
    // the gate may refuse (false): then nothing is replaced, and the save
    // comes to NotWritten. Lets a caller on another thread take the part
    // being saved for itself at a moment of its choosing.
    using CommitGate = std::function<bool(const std::function<bool()>& replace)>;
    void SetCommitGate(CommitGate gate) { m_gate = std::move(gate); }

    // At the start of a run, without waiting for the lock: a save replaces
    // the file whole, so it is read while another game saves, and only a
    // damaged file needs the lock, to be moved aside (Busy without it). A
    // file that is over the limit or cannot be read is left alone, and
    // nothing is written for the rest of the run.
    StatisticsLoad Load();
    // The table as the file held it when this object last read or wrote it.
    const StatisticsTable& Known() const { return m_known; }
    // Moves on whenever Known() is replaced, so that whoever keeps a copy of
    // it knows when the copy is out of date without comparing tables.
    std::uint64_t KnownVersion() const { return m_knownVersion; }
    // Reads the file again if another game has changed it since; true when
    // that change was a reset (or the file was removed), so that what this
    // run has played and not yet added belongs to the time before it. Cheap
    // while nothing changed: one look at the file's identity.
    bool Refresh();
    // Adds what was played since the last save; Busy while another game
    // saves. Only a program with no window to keep responsive may sleep up
    // to lockWaitMs for the lock: the window's thread tries again later.
    StatisticsSave Add(const StatisticsTable& played, int lockWaitMs = 0);
    // Empties the file for every game, its waiting parts included; Busy
    // while another game saves.
    StatisticsSave Reset();
    // Whether parts of games that ended while the lock was taken wait beside
    // the file for the next save.
    bool PartsWaiting() const;
    // The reset mark of the file as last seen, which a part carries: a part
    // of before a reset is not added after it.
    const QString& Mark() const { return m_mark; }
    // The size of the file as last read or written, 0 for none.
    std::int64_t KnownSize() const { return m_identity.size; }
    // Whether this run may write the file at all (see Load).
    bool MayWrite() const { return m_mayWrite; }

    // Which file Known() came from: its identity when it was read or written.
    struct Identity {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        bool operator==(const Identity&) const = default;
    };

  private:
    struct Current;
    Current ReadCurrent() const;
    Identity IdentityNow() const;
    QString LockPath() const { return m_path + QStringLiteral(".lock"); }
    // Takes the lock for a save; what the save comes to when it cannot.
    std::optional<StatisticsSave> TakeLock(QLockFile& lock, int waitMs) const;
    void Adopt(StatisticsTable table, QString mark, Identity identity, QStringList merged = {});
    StatisticsSave Write(const StatisticsTable& table, const QString& mark,
                         const QStringList& merged = {});
    struct Parts;
    // Under the lock: the parts waiting beside the file, sorted by what
    // becomes of them.
    Parts TakeStockOfParts() const;

    QString m_path;
    qsizetype m_maxBytes;
    bool m_mayWrite = true;
    StatisticsTable m_known;
    std::uint64_t m_knownVersion = 0;
    QString m_mark;
    // The parts the file names as added, which may still be there.
    QStringList m_merged;
    Identity m_identity;
    CommitGate m_gate;
    // Whether m_mark is that of a file this object has looked at: a file
    // first seen later is its starting point, not a reset.
    bool m_seen = false;
};

// A part of a run that could not wait for the lock, written beside the file
// at path under a name of its own (id: letters, digits and '-'), with the
// reset mark of the file as the run last saw it. Written atomically, never
// over anything but a regular file; false when it could not be written.
bool WriteStatisticsPart(const QString& path, const QString& id, const StatisticsTable& part,
                         const QString& resetMark);

// The file's content in memory, both ways. Parsing gives nothing for anything
// that is not a complete, valid statistics file. The reset mark is empty for
// a file never reset; merged names the parts already added. Formatting holds
// every count within what parsing takes.
QByteArray FormatStatistics(const StatisticsTable& table, const QString& resetMark = {},
                            const QStringList& merged = {});
std::optional<StatisticsTable> ParseStatistics(QByteArrayView bytes, QString* resetMark = nullptr,
                                               QStringList* merged = nullptr);

}  // namespace koroda
