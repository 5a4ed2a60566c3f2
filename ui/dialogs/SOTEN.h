#pragma once
// The score history window: the round lines of the current game under the
// players' column heads, and the totals line below them. It is made once,
// hidden rather than destroyed, and written whether it is showing or not;
// the main window forwards the engine's writes to it.

#include <QDialog>
#include <array>

class QListWidget;
class QPushButton;

namespace koroda {

namespace controls {
class Label;
}

class SOTEN : public QDialog {
    Q_OBJECT
  public:
    explicit SOTEN(QWidget* parent = nullptr);

    void ClearRoundLines();
    // The new line becomes the selected, visible one (scrolled to when the
    // window is next shown, if it is hidden now).
    void AppendRoundLine(const QString& line);
    void SetColumnHead(int index, const QString& head);  // index 0..3
    void SetTotals(const QString& line);

    // Shows the window modally; returns once "了解(&R)" (or Enter) has
    // hidden it. Its place is the one it had when last hidden.
    void ShowModal();

    // Pixels from the left edge of List1 to the start of its text, which the
    // totals line and its heading follow so that the columns line up.
    int ListTextInset() const { return m_listTextInset; }

    // A close request from the window manager hides the window like "了解(&R)".
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // A line of points cells as a screen reader hears it: each seat's name
    // before its points.
    QString WithSeatNames(const QString& cells) const;
    QString SpokenRoundLine(const QString& line) const;
    // The window loads (and centres) when it is first written or shown.
    void EnsureLoaded();

    bool m_loaded = false;
    bool m_scrollPending = false;
    int m_listTextInset = 0;
    controls::Label* m_lblTITLE = nullptr;
    std::array<controls::Label*, 4> m_lblNAME{};
    QListWidget* m_List1 = nullptr;
    controls::Label* m_lblSOTEN = nullptr;
    QPushButton* m_Command1 = nullptr;
};

}  // namespace koroda
