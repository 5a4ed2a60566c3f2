#include "DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace koroda {

QString FindDataFile(const QString& name) {
    QStringList folders{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        folders << programDir.filePath(QStringLiteral(KORODA_DATADIR_FROM_BIN));
        folders << programDir.path();
    }
    for (const QString& folder : folders) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
    return {};
}

}  // namespace koroda
