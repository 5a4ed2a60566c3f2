/*
 * Makes a screen reader drop a control and meet it again, by reporting its interface destroyed and
 * then a new one created.
 */
#include "ScreenReaderShow.h"

#include <QAccessible>
#include <QWidget>

namespace koroda::controls {

namespace {
void Forget(QWidget* control) {
    if (QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(control)) {
        QAccessibleEvent gone(seen, QAccessible::ObjectDestroyed);
        // Sent while the interface still exists; deleting it afterwards makes the next query build
        // a new one.
        QAccessible::updateAccessibility(&gone);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(seen));
    }
}
void Introduce(QWidget* control) {
    QAccessibleEvent made(control, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&made);
}
}  // namespace

void SetVisibleForScreenReaders(QWidget* control, bool visible) {
    if (!visible || control->isVisible() || !QAccessible::isActive()) {
        control->setVisible(visible);
        return;
    }
    Forget(control);
    control->setVisible(true);
    // After showing, so that the new interface reports the control as visible.
    Introduce(control);
}

void TellScreenReadersAfresh(QWidget* control) {
    if (!QAccessible::isActive() || !control->isVisible()) return;
    Forget(control);
    Introduce(control);
}

}  // namespace koroda::controls
