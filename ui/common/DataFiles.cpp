/*
 * Finds the program's data files in a fixed list of folders, and reads files whole under a size
 * limit. FindDataFile takes the first readable regular file among the places that DataFilePlaces
 * builds. ReadRegularFile checks the path with IsRegularFileWithin, checks the opened descriptor
 * again, and hands over the bytes only when the whole read succeeded.
 */
#include "DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace koroda {

QStringList DataFilePlaces(const QString& name) {
    QStringList folders{QDir::currentPath()};
    // applicationDirPath needs the application object; before that exists only the working
    // directory is listed.
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        folders << programDir.filePath(QStringLiteral(KORODA_DATADIR_FROM_BIN));
        folders << programDir.path();
    }
    QStringList places;
    for (const QString& folder : folders)
        places << QFileInfo(QDir(folder), name).absoluteFilePath();
    return places;
}

QString FindDataFile(const QString& name) {
    for (const QString& place : DataFilePlaces(name)) {
        const QFileInfo file(place);
        if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
    return {};
}

bool IsRegularFileWithin(const QString& path, qint64 maxBytes) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size <= maxBytes;
}

bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    if (!IsRegularFileWithin(path, maxBytes)) return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The path may name another file by now, so the checks are repeated on the descriptor that is
    // read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
    // One byte more than the limit tells a file that grew past it meanwhile.
    QByteArray read(ok ? qsizetype(st.st_size) + 1 : 0, Qt::Uninitialized);
    qsizetype got = 0;
    while (ok) {
        if (got == read.size()) {
            if (read.size() > maxBytes) {
                ok = false;
                break;
            }
            // Reached when the file grew after fstat. With maxBytes 100 and a size of 30 the
            // buffer goes 31, 62, 101; once all 101 bytes are filled, the limit is passed.
            read.resize(qsizetype(std::min<qint64>(qint64(read.size()) * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, read.data() + got, std::size_t(read.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (!ok) return false;
    read.truncate(got);
    bytes = std::move(read);
    return true;
}

}  // namespace koroda
