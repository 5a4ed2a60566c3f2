#pragma once
// The game table's face: the engine's Board. It shows what the engine tells
// it, hands the engine's pauses and the shake to the step timer, and says
// when a die, the throw button or the stop button is clicked or keyed. It
// knows no game: it is made before the game that plays on it and outlives
// it, and the window that holds both turns its clicks into the game's
// inputs. It holds no rule of the game.

#include <QWidget>
#include <array>

#include "Board.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace koroda {

namespace controls {
class Label;
}
class SOTEN;
class SoundPlayer;
class StepTimer;

class TableView : public QWidget, public Board {
    Q_OBJECT
  public:
    TableView(SoundPlayer& sound, StepTimer& steps, QWidget* parent = nullptr);

    SOTEN* scoreHistory();
    // The table's size in pixels: 9345 x 6465 twips.
    static QSize ClientSize();

    // --- Board ---
    void SetText(Text element, const std::string& text) override;
    void SetSeatText(SeatText element, int seat, const std::string& text) override;
    void SetEnabled(Button button, bool enabled) override;
    void ShowDie(DieRow row, int slot, int face) override;
    bool IsDieSlotEmpty(int slot) const override;
    void ShowSeat(int seat, bool visible) override;
    void ClearList(List list, int seat) override;
    void AppendToList(List list, int seat, const std::string& entry) override;
    void ShowCupFrame(int frame) override;
    void Inform(const std::string& text, Icon icon, const std::string& title) override;
    bool AskYesNo(const std::string& text, const std::string& title) override;
    void ShowScoreHistory() override;
    void PlayWave(const std::string& name) override;
    void After(int ms, Step step) override;
    void ShakeCup(int tickMs, Step done) override;
    void CancelPending() override;

  signals:
    // A die on the table (slot 0 to 5) was clicked or keyed; the game alone
    // knows whether anyone may take it now.
    void dieClicked(int slot);
    void throwClicked();
    void stopClicked();
    // A die key (1 to 6) was pressed: taken as a click, and a screen reader
    // may be told why it took nothing.
    void dieKeyPressed(int slot);
    // Return came while no throw may be made.
    void throwRefused();

  private:
    void BuildControls();
    void NameForScreenReaders();
    void PressEnter();
    void TakeDieByKey(int slot);

    SoundPlayer& m_sound;
    StepTimer& m_steps;

    controls::Label* m_lblKAISEN = nullptr;
    controls::Label* m_lblJUNBAN = nullptr;
    controls::Label* m_lblMESSAGE1 = nullptr;
    controls::Label* m_lblMESSAGE2 = nullptr;
    controls::Label* m_lblMESSAGE3 = nullptr;
    controls::Label* m_lblSYOUKEI = nullptr;
    QLabel* m_picCUP0 = nullptr;
    QPushButton* m_cmdSAIFURU = nullptr;
    QPushButton* m_cmdYAMETORI = nullptr;
    std::array<QLabel*, 6> m_picSAI{};
    std::array<QLabel*, 6> m_picTORI{};
    std::array<int, 6> m_saiFace{};
    std::array<QLineEdit*, 4> m_text{};
    std::array<QListWidget*, 4> m_lstTOKTEN{};
    std::array<controls::Label*, 4> m_lblSOUKEI{};
    SOTEN* m_soten = nullptr;
};

}  // namespace koroda
