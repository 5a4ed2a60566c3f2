#include "KeptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace koroda {
namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

KeptFileRead ReadKeptFile(const QString& path, qsizetype maxBytes) {
    using Outcome = KeptFileRead::Outcome;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        return {errno == ENOENT ? Outcome::Missing : Outcome::Unreadable, {}};
    }
    if (!S_ISREG(st.st_mode)) return {Outcome::NotOurs, {}};
    if (st.st_size > maxBytes) return {Outcome::TooLarge, {}};
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return {Outcome::Unreadable, {}};
    if (::fstat(file.fd, &st) != 0) return {Outcome::Unreadable, {}};
    if (!S_ISREG(st.st_mode)) return {Outcome::NotOurs, {}};

    // One byte more than the limit tells a file that grew past it meanwhile.
    QByteArray bytes(std::min<qsizetype>(qsizetype(st.st_size), maxBytes) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) return {Outcome::TooLarge, {}};
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        // A file that fails halfway is not trusted at all.
        if (n < 0) return {Outcome::Unreadable, {}};
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    return {Outcome::Read, std::move(bytes)};
}

KeptFileTarget SaveTargetOf(const QString& path) {
    using Outcome = KeptFileTarget::Outcome;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT) return {Outcome::Unknown, {}};
        return {Outcome::Ours, path};
    }
    if (S_ISREG(st.st_mode)) return {Outcome::Ours, path};
    if (!S_ISLNK(st.st_mode)) return {Outcome::NotOurs, {}};
    // A link is followed to its end; the file there is replaced beside
    // itself, and the link goes on naming it.
    const std::unique_ptr<char, void (*)(void*)> real(::realpath(name.constData(), nullptr),
                                                      std::free);
    if (!real || ::stat(real.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {Outcome::NotOurs, {}};
    }
    return {Outcome::Ours, QFile::decodeName(real.get())};
}

bool WriteKeptFile(const QString& target, QByteArrayView bytes) {
    // Unbuffered, because a buffered QSaveFile takes a short write at commit
    // (a full disk, a size limit) for success and puts the cut file in place.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace koroda
