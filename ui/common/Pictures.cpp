/*
 * Reads pictures from the program's resources and keeps each pixmap under its name, so that a
 * later request gets it from the cache instead of decoding the file again. Icons take both sizes
 * and bypass that cache.
 */
#include "Pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <utility>

#include "FirstPaint.h"

namespace koroda {

namespace {
QPixmap Load(const QString& name) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap;
    // On a dense screen the double picture is tried first; if it does not load, the plain one
    // takes its place.
    if (ratio > 1.0 && pixmap.load(":/pictures/" + name + "@2x.png")) {
        pixmap.setDevicePixelRatio(2.0);
    } else {
        pixmap.load(":/pictures/" + name + ".png");
    }
    // A picture that failed to load is kept too, as a null pixmap, and is not tried again.
    cache.insert(name, pixmap);
    return pixmap;
}

QIcon LoadIcon(const QString& name) {
    QIcon icon;
    icon.addFile(":/pictures/" + name + ".png");
    icon.addFile(":/pictures/" + name + "@2x.png");
    return icon;
}
}  // namespace

QPixmap FacePicture(int face) {
    return Load(QStringLiteral("face%1").arg(face));
}
QPixmap NoDiePicture() {
    return Load(QStringLiteral("nodie"));
}
QPixmap TraySlotPicture() {
    return Load(QStringLiteral("trayslot"));
}
QPixmap CupPicture(int frame) {
    return Load(QStringLiteral("cup%1").arg(frame));
}
QIcon WindowIcon() {
    // The program's and the table's, and every dialog's through them: a
    // picture read once.
    static const QIcon icon = LoadIcon(QStringLiteral("icon"));
    return icon;
}
QIcon AboutIcon() {
    return LoadIcon(QStringLiteral("about-icon"));
}

void SetPictureAfterFirstPaint(QLabel* box, std::function<QPixmap()> picture) {
    // picture() runs inside the callback, not here, which is what puts the reading off.
    AfterFirstPaint(box, [box, picture = std::move(picture)] { box->setPixmap(picture()); });
}

}  // namespace koroda
