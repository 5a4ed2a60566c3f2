/*
 * Sets a control's accessible name and, for a combo box with a parent, keeps a hidden buddy label
 * with the same text.
 */
#include "SpokenName.h"

#include <QComboBox>
#include <QLabel>

namespace koroda::controls {

void SetSpokenName(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (!qobject_cast<QComboBox*>(control) || !control->parentWidget()) return;
    // The label is found again by this name, so a second call changes its text instead of adding
    // another.
    const QString labelName = control->objectName() + QStringLiteral("_spoken");
    auto* label =
        control->parentWidget()->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(control->parentWidget());
        label->setObjectName(labelName);
        label->hide();
        label->setBuddy(control);
    }
    label->setText(name);
}

}  // namespace koroda::controls
