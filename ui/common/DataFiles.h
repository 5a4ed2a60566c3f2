#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace koroda {

// Where a sound or the help file is found: the working directory first, then
// the program's installed data folder, then beside the built program. Returns
// an empty string when it is nowhere.
QString FindDataFile(const QString& name);
// Every place looked at for `name`, in that order, whatever is there.
QStringList DataFilePlaces(const QString& name);

// Whether `path` names a regular file (or a link to one) of at most
// `maxBytes`. Looking never opens the file, so a pipe or a device of that name
// cannot block.
bool IsRegularFileWithin(const QString& path, qint64 maxBytes);

// Reads a regular file of at most `maxBytes` whole. False, and `bytes` left
// empty, for anything else: a pipe, a device, a folder, a larger file, an
// error halfway. The open cannot wait for a writer even if a pipe takes the
// file's place between the look and the open.
bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

}  // namespace koroda
