#pragma once
// The game table: the first window and the one whose closing ends the
// program. It is the engine's Board: it shows what the engine tells it, runs
// the engine's pending step from one timer, and turns clicks, keys and menu
// commands into the engine's inputs. It holds no rule of the game.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "Board.h"
#include "Game.h"
#include "settings/Settings.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace koroda {

class SoundPlayer;
class SOTEN;
class SAKUSEN;
class HelpViewer;

class MAINFORM : public QMainWindow, public Board {
    Q_OBJECT
  public:
    MAINFORM(Settings& settings, Random& random, SoundPlayer& sound, QWidget* parent = nullptr);
    ~MAINFORM() override;

    Game& game() { return *m_game; }
    SOTEN* scoreHistory() { return m_soten; }
    // The strategy board, once it has been opened in this run.
    SAKUSEN* strategyBoard() { return m_sakusen; }
    // The client area's size in pixels: 9345 x 6465 twips.
    static QSize ClientSize();

    // --- Board ---
    void SetText(Text element, const std::string& text) override;
    void SetSeatText(SeatText element, int index, const std::string& text) override;
    void SetEnabled(Button button, bool enabled) override;
    void ShowDie(DieRow row, int slot, int face) override;
    bool IsDieSlotEmpty(int slot) const override;
    void ShowSeat(int index, bool visible) override;
    void ClearList(List list, int index) override;
    void AppendToList(List list, int index, const std::string& entry) override;
    void ShowCupFrame(int frame) override;
    void Inform(const std::string& text, Icon icon, const std::string& title) override;
    bool AskYesNo(const std::string& text, const std::string& title) override;
    void ShowScoreHistory() override;
    void PlayWave(const std::string& name) override;
    void After(int ms, std::function<void()> step) override;
    void CancelPending() override;

    bool StepPending() const { return static_cast<bool>(m_step); }

  signals:
    // A pending step has come due: how long it was asked to wait and how long
    // it really waited, in milliseconds.
    void stepRun(int requestedMs, qint64 waitedMs);

  public slots:
    // The menu commands.
    void StartGameCommand();
    void PlayersCommand();
    void ScoreHistoryCommand();
    void SoundCommand();
    void CheatCommand();
    // Opens or closes the strategy board; it never holds the chain of play.
    void StrategyBoardCommand(bool open);
    void HelpCommand();
    void AboutCommand();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void NameForScreenReaders();
    void RunStep();
    // The chain of play waits while a window the user opened is showing.
    void HoldSteps();
    void ResumeSteps();
    void PressEnter();
    void TakeDieByKey(int slot);

    Settings& m_settings;
    SoundPlayer& m_sound;
    std::unique_ptr<Game> m_game;

    QWidget* m_client = nullptr;
    QLabel* m_lblKAISEN = nullptr;
    QLabel* m_lblJUNBAN = nullptr;
    QLabel* m_lblMESSAGE1 = nullptr;
    QLabel* m_lblMESSAGE2 = nullptr;
    QLabel* m_lblMESSAGE3 = nullptr;
    QLabel* m_lblSYOUKEI = nullptr;
    QLabel* m_picCUP0 = nullptr;
    QPushButton* m_cmdSAIFURU = nullptr;
    QPushButton* m_cmdYAMETORI = nullptr;
    std::array<QLabel*, 6> m_picSAI{};
    std::array<QLabel*, 6> m_picTORI{};
    std::array<int, 6> m_saiFace{};
    std::array<QLineEdit*, 4> m_text{};
    std::array<QListWidget*, 4> m_lstTOKTEN{};
    std::array<QLabel*, 4> m_lblSOUKEI{};
    QAction* m_mnuSOUND = nullptr;
    QAction* m_mnuSAKUSEN = nullptr;
    SAKUSEN* m_sakusen = nullptr;
    SOTEN* m_soten = nullptr;
    QPointer<HelpViewer> m_help;

    QTimer* m_timer = nullptr;
    std::function<void()> m_step;
    int m_stepDelay = 0;
    QElapsedTimer m_stepClock;
    int m_holds = 0;
    int m_heldRemaining = -1;
};

}  // namespace koroda
