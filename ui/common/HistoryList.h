#pragma once
// A list of entries that the program appends to and keeps the newest of in
// view and selected, while the keyboard is somewhere else. Qt tells a screen
// reader that an item view's current item has the focus whenever the current
// item changes, also when the view does not have the keyboard: a bank would
// then be heard as a list item taking the focus away from the table. This
// list says so only while it has the keyboard itself.

#include <QListWidget>

namespace koroda::controls {

class HistoryList : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

}  // namespace koroda::controls
