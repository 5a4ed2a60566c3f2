#pragma once
// Names a control for screen readers. Qt on Linux gives a combo box the text
// in its field as its name and names it through a label that is its buddy,
// so a combo box is given such a label too: hidden, it shows nothing, but a
// screen reader reads the box by it ("一人目の種類 手動"), not by its value
// alone.

class QString;
class QWidget;

namespace koroda::controls {

void SetSpokenName(QWidget* control, const QString& name);

}  // namespace koroda::controls
