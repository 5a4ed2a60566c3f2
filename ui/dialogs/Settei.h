#pragma once
// The players dialog: how many seats play, their names and who plays them,
// 名人 among the computers.

#include <QDialog>
#include <array>

#include "PreferencesFile.h"
#include "Settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace koroda {

class Settei : public QDialog {
    Q_OBJECT
  public:
    // Builds the dialog afresh, shows it modally and destroys it once closed.
    // OK and the defaults button write settings and the 名人 marks; cancel
    // (also Esc) sets DialogCancelled to -1 and changes nothing else. The
    // caller resets DialogCancelled beforehand.
    static void Open(Settings& settings, MeijinMarks& meijin, QWidget* parent);

    Settei(Settings& settings, MeijinMarks& meijin, QWidget* parent = nullptr);
    // With marks of its own, none at opening.
    explicit Settei(Settings& settings, QWidget* parent = nullptr);

    // Esc, and a close request from the window manager, cancel.
    void reject() override;

  private:
    void BuildControls();
    void Load();
    void SelectPlayerCount(int option);
    void SetTabOrder(int checkedOption);
    void Command1_Click();
    void cmdSHOKI_Click();

    Settings& m_settings;
    MeijinMarks m_ownMarks{};
    MeijinMarks& m_meijin;
    std::array<QRadioButton*, 3> m_optNINZU{};
    std::array<QLabel*, 4> m_rowHeading{};
    std::array<QLineEdit*, 4> m_txtNAM{};
    std::array<QComboBox*, 4> m_cmbPLAY{};
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_cmdSHOKI = nullptr;
    QPushButton* m_Command2 = nullptr;
};

}  // namespace koroda
