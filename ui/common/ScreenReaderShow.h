#pragma once
// Showing a control that a screen reader has already seen hidden. Qt tells
// the screen reader only that the control is now showing; the reader keeps
// the rest of the state it first read, which for a hidden control says it
// is not visible, so the control stays out of its reach until the reader
// starts again. Qt 6.4 sends no change of visibility, so the control is
// told to the reader as a new one instead: it leaves its parent's children
// and comes back under a fresh name, which the reader reads afresh.

class QWidget;

namespace koroda::controls {

void SetVisibleForScreenReaders(QWidget* control, bool visible);
// The same for a control shown with its window, which a screen reader may
// have seen while the window was hidden.
void TellScreenReadersAfresh(QWidget* control);

}  // namespace koroda::controls
