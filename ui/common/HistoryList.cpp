#include "HistoryList.h"

namespace koroda::controls {

void HistoryList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus()) {
        QListWidget::currentChanged(current, previous);
    } else {
        // What the list view adds to the item view's own is only the focus
        // event for the screen reader.
        QAbstractItemView::currentChanged(current, previous);
    }
}

}  // namespace koroda::controls
