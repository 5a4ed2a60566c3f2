#pragma once
// The arrow keys move among a group of option buttons in their order, as on
// the desktop players know: Down and Right to the next, Up and Left to the
// one before, round from the last to the first, choosing each as the focus
// lands on it. Qt's own goes by where the buttons stand, so that Down does
// nothing in a row of them.

#include <QList>

class QAbstractButton;

namespace koroda::controls {

void ArrowsMoveAmong(const QList<QAbstractButton*>& options);

}  // namespace koroda::controls
