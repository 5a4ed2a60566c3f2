#pragma once
// The statistics file in the desktop's data folder: JSON written atomically.
// Kept with the same care as KORODA.INI: a file that cannot be read is never
// overwritten, and a damaged one never stops the game: it is moved aside and
// the statistics start afresh.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "Statistics.h"

namespace koroda {

// A file larger than this is not ours; it is treated as damaged.
inline constexpr qsizetype kStatisticsFileMaxBytes = 8 * 1024 * 1024;

struct StatisticsLoad {
    enum class Outcome {
        NoFile,      // nothing there yet: a fresh table
        Read,        // the table as the file holds it
        SetAside,    // damaged: renamed to asidePath, a fresh table
        Unreadable,  // cannot be read or moved: a fresh table that is never written
    };
    Outcome outcome = Outcome::NoFile;
    StatisticsTable table;
    QString asidePath;
};

class StatisticsFile {
  public:
    // The file in the desktop's data folder for this program.
    static QString DefaultPath();

    explicit StatisticsFile(QString path = DefaultPath()) : m_path(std::move(path)) {}
    const QString& Path() const { return m_path; }

    StatisticsLoad Load();
    // Replaces the file with the table; the old file stays as it was unless
    // the new one was written completely. False when nothing was written,
    // also when the file could not be read at Load and is left alone.
    bool Save(const StatisticsTable& table);

  private:
    QString m_path;
    bool m_mayWrite = true;
};

// The file's content in memory, both ways. Parsing gives nothing for anything
// that is not a complete, valid statistics file.
QByteArray FormatStatistics(const StatisticsTable& table);
std::optional<StatisticsTable> ParseStatistics(QByteArrayView bytes);

}  // namespace koroda
