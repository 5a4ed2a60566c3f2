#pragma once
// The cheat dialog: each seat's level of loaded dice.

#include <QDialog>
#include <array>

#include "Settings.h"

class QComboBox;
class QPushButton;

namespace koroda {

namespace controls {
class Label;
}

class IKASAMFM : public QDialog {
    Q_OBJECT
  public:
    // Builds the dialog afresh, shows it modally and destroys it once closed.
    // OK writes all four CheatLevel values; cancel sets DialogCancelled to -1.
    static void Open(Settings& settings, QWidget* parent);

    explicit IKASAMFM(Settings& settings, QWidget* parent = nullptr);

    // A close request from the window manager cancels.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void Load();
    void cmdOK_Click();

    Settings& m_settings;
    std::array<controls::Label*, 4> m_lblNAME{};
    std::array<QComboBox*, 4> m_cmbIKASAMA{};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCANCEL = nullptr;
};

}  // namespace koroda
