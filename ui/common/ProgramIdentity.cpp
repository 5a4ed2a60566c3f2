#include "ProgramIdentity.h"

#include <QApplication>

#include "Pictures.h"

namespace koroda {

void IdentifyProgram() {
    QApplication::setApplicationName(QStringLiteral("koroda"));
    // No display name: Qt would append it to every window's title. The
    // desktop finds the program's name and icon through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KORODA_APP_ID));
}

void GiveProgramItsIcon() {
    QApplication::setWindowIcon(WindowIcon());
}

}  // namespace koroda
