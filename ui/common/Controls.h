#pragma once
// Building blocks shared by the windows: a control placed at its twips
// rectangle with its font and name, the one kind of label every window uses,
// and the frame of a dialog that has no close box.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QWidget>

namespace koroda::controls {

// Title bar only: no close box, system menu, minimise or maximise button.
inline constexpr Qt::WindowFlags kNoCloseBoxFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Control arrays are named name_index, numbered from 0.
inline QString Indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

template <class Control>
Control* Place(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    control->setFont(font);
    return control;
}

// A label of one line of plain text: a player's name is shown as the
// characters typed, never as markup. A text wider than the label is drawn
// narrower, so that it is always shown whole; the label keeps its place and
// size. Blanks at the end of a text show nothing and need no room. Where a
// font's characters reach below the label, it grows downwards to hold them.
// A label hidden on purpose is measured when it is shown: measuring loads
// its font, and a label that may never show (the hint's) should not make the
// table wait for a font it does not draw.
class Label : public QLabel {
  public:
    explicit Label(QWidget* parent = nullptr);

    void SetText(const QString& text);

    // From now on the label sizes itself to its text, keeping its top-left
    // corner, but grows no wider than maxWidth pixels; text is its first,
    // measured once.
    void SizeToText(int maxWidth, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Fit();
    void FitHeight(const QString& inked);

    QFont m_fullWidth;
    int m_maxWidth = -1;
    int m_height = 0;     // as placed
    int m_ownHeight = 0;  // as the label last made itself
    int m_inkShift = 0;   // pixels the line is drawn lower than QLabel would
    bool m_fitting = false;
    bool m_fitWhenShown = false;
    bool m_measured = false;  // fitted to its height once
};

Label* PlaceLabel(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
                  const QString& text);

void SetTextColour(QWidget* control, const QColor& colour);

// A list shows at least `rows` rows whole: where its font's line is too tall
// for that (Noto CJK's is), the rows are drawn closer, each text centred in
// its row, where the characters still fit.
void ShowRowsWhole(QListWidget* list, int rows);

// A label that sizes itself to its text from the first on, keeping its
// top-left corner; by default it grows no further than the right edge of
// its parent.
Label* PlaceFittedLabel(QWidget* parent, const QString& name, const QRect& geometry,
                        const QFont& font, const QString& text, int maxWidth = -1);

// A modal window drawn without a minimise button, where the window manager
// offers one all the same (openbox keeps it whatever a window asks): being
// minimised is undone at once. The window manager would hide the table with
// it, and on a desktop without a taskbar nothing would bring either back.
void KeepFromMinimising(QWidget* window);

// The message box of every window: its text shown as plain text, wide
// enough for a title bar to show its whole title beside the window's icon
// and buttons, centred by its frame on the window it belongs to, and kept
// from being minimised. A question answers はい to Enter and いいえ to Esc.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
               QWidget* parent);

    void setVisible(bool visible) override;
};

// A modal message box with one OK button.
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                 const QString& text);

}  // namespace koroda::controls
