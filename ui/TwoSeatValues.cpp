/*
 * Builds the table source around a reader that finds the data file and returns its bytes, or
 * returns nothing and leaves the reason in `problem`.
 */
#include "TwoSeatValues.h"

#include <QByteArray>
#include <QString>

#include "DataFiles.h"

namespace koroda {

std::shared_ptr<TwoSeatTableSource> TwoSeatValuesFromDataFiles() {
    return std::make_shared<TwoSeatTableSource>(
        [](std::string& problem) -> std::optional<std::vector<std::uint8_t>> {
            const QString path = FindDataFile(QString::fromLatin1(kTwoSeatTableFile));
            if (path.isEmpty()) {
                problem = std::string(kTwoSeatTableFile) + ": not found";
                return std::nullopt;
            }
            QByteArray bytes;
            // A file over kMaxBytes and one that cannot be read fail alike here, so the message
            // names both.
            if (!ReadRegularFile(path, static_cast<qint64>(TwoSeatTable::kMaxBytes), bytes)) {
                problem = path.toStdString() + ": too large or unreadable";
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        });
}

}  // namespace koroda
