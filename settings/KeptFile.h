#pragma once
// The guards that every file the program keeps goes through, so that none of
// them can hold up the game, fill its memory or have the game replace what is
// not its own: a file is opened only once it is known to be a regular file
// (or a link to one), without waiting, and read only up to a limit; it is
// replaced only where it is a regular file, a link to one or nothing yet, by
// a new file written beside it and put in place whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace koroda {

struct KeptFileRead {
    enum class Outcome {
        Missing,     // nothing of that name, or a link to nothing
        Read,        // bytes hold the whole file
        TooLarge,    // a regular file over the limit: not read
        NotOurs,     // a folder, pipe, device or socket, or a link to one: not opened
        Unreadable,  // it could not be looked at, opened or read to its end
    };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
};

// Reads the file whole if it is a regular file of at most maxBytes; a pipe or
// a device that takes its place between the look and the open is opened
// without waiting and then refused.
KeptFileRead ReadKeptFile(const QString& path, qsizetype maxBytes);

struct KeptFileTarget {
    enum class Outcome {
        Ours,     // write to path
        NotOurs,  // anything else, or a link to anything else or to nothing: leave it
        Unknown,  // it could not be looked at
    };
    Outcome outcome = Outcome::Unknown;
    QString path;
};

// Where a save of `path` writes: the name itself where it is a regular file
// or where nothing is, the regular file at the end of a link (which then goes
// on naming it).
KeptFileTarget SaveTargetOf(const QString& path);

// Puts `bytes` in place of the file at `target`, or creates it: written
// beside it and renamed over it only when complete, so that on any failure
// the old file stays as it was. False when it was not written.
bool WriteKeptFile(const QString& target, QByteArrayView bytes);

}  // namespace koroda
