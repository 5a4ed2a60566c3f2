#pragma once
// The statistics window: one row per name that has played, sortable by any
// column, and a reset that asks first. It is built afresh at every opening.
// The rows are a model's, shown by a view that draws only the rows in sight,
// so that a table of a hundred thousand names opens at once.

#include <QDialog>
#include <functional>

#include "Statistics.h"

class QLabel;
class QPushButton;
class QTableView;

namespace koroda {

class StatisticsRows;

class SEISEKI : public QDialog {
    Q_OBJECT
  public:
    // reset empties the table for good (and keeps the empty table); it is
    // called only once the user has confirmed, and calls done once it has
    // finished, at once or when another game lets it, the window going on
    // meanwhile.
    using Reset = std::function<void(std::function<void()> done)>;

    // Builds the window, shows it modally and destroys it once closed.
    static void Open(const StatisticsTable& table, Reset reset, QWidget* parent);

    SEISEKI(const StatisticsTable& table, Reset reset, QWidget* parent = nullptr);

    // The column heads, left to right.
    static QStringList ColumnHeads();

    // Shows the table again, as it now stands: the statistics file is read
    // away from the window, and what a look at it brings after the window
    // opened belongs in it too.
    void Refresh();

  private:
    void Fill();
    void FitToScreen();
    void ShowOrder(int column, Qt::SortOrder order);
    void ResetClicked();
    void ResetDone();

    const StatisticsTable& m_table;
    Reset m_reset;
    // A reset asked and not yet done: not offered again meanwhile.
    bool m_resetting = false;
    StatisticsRows* m_rows = nullptr;
    QTableView* m_grdSEISEKI = nullptr;
    QLabel* m_lblNONE = nullptr;
    QLabel* m_lblORDER = nullptr;
    QPushButton* m_cmdRESET = nullptr;
    QPushButton* m_cmdCLOSE = nullptr;
};

}  // namespace koroda
