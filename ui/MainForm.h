#pragma once
// The game table: the first window and the one whose closing ends the
// program. It is the engine's Board: it shows what the engine tells it,
// hands the engine's pauses to the step timer, and turns clicks, keys and
// menu commands into the engine's inputs. It holds no rule of the game.
// What it works with (the settings, the sound, the step timer, the
// preferences and the statistics keeper) is made where the program is
// assembled and handed in; the game it makes itself, since the game plays
// on it.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "Board.h"
#include "Game.h"
#include "PreferencesFile.h"
#include "RoundExpertPolicy.h"
#include "Settings.h"
#include "SettingsFile.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;
class QShortcut;

namespace koroda {

namespace controls {
class Label;
}
class Commentary;
class HelpViewer;
class Hint;
class SAKUSEN;
class SOTEN;
class SoundPlayer;
class StatisticsKeeper;
class StepTimer;

class MAINFORM : public QMainWindow, public Board {
    Q_OBJECT
  public:
    // `twoSeats` gives 名人 its two-seat values when a seat, the hint or the
    // strategy board first needs them.
    MAINFORM(Settings& settings, Random& random, SoundPlayer& sound, StepTimer& steps,
             PreferencesFile& preferences, StatisticsKeeper& statistics,
             std::shared_ptr<TwoSeatTableSource> twoSeats, QWidget* parent = nullptr);
    ~MAINFORM() override;

    Game& game() { return *m_game; }
    SOTEN* scoreHistory();
    // The strategy board, once it has been opened in this run.
    SAKUSEN* strategyBoard() { return m_sakusen; }
    bool StrategyBoardOpen() const;
    Hint* hint() { return m_hint; }
    Commentary* commentary() { return m_commentary; }
    // Which seats 名人 plays.
    const MeijinMarks& MeijinSeats() const { return m_meijinMarks; }
    // KORODA.INI, and beside it in the preferences the seats 名人 plays, as
    // the program's end writes them. False in `marksSaved` when the marks
    // could not be written (they are not when KORODA.INI was not).
    SaveResult SaveSettingsFiles(bool* marksSaved = nullptr);
    // The client area's size in pixels: 9345 x 6465 twips.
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

  public slots:
    // The menu commands.
    void StartGameCommand();
    void PlayersCommand();
    void ScoreHistoryCommand();
    void StatisticsCommand();
    void SoundCommand();
    void CheatCommand();
    // Opens or closes the strategy board below the table, and keeps the
    // choice for the next start; it never holds the chain of play.
    void StrategyBoardCommand(bool open);
    void HelpCommand();
    void AboutCommand();
    void PaceCommand(Pace pace);
    // Shows on the table what 名人 would do, while a person chooses.
    void HintCommand();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void BuildPaceMenu(QMenu* options);
    void OpenStrategyBoard(bool open);
    void NameForScreenReaders();
    // The seats marked for 名人 play by its policy; every other seat by its kind.
    void SeatMeijin();
    // The chain of play waits while a window the user opened is showing.
    template <typename Open>
    void WhileHeld(Open open);
    void PressEnter();
    void TakeDieByKey(int slot);

    Settings& m_settings;
    SoundPlayer& m_sound;
    StepTimer& m_steps;
    PreferencesFile& m_preferences;
    StatisticsKeeper& m_statistics;
    // Made before the game and gone after it: seats play by the policy.
    std::shared_ptr<TwoSeatTableSource> m_twoSeats;
    RoundExpertPolicy m_meijin;
    MeijinMarks m_meijinMarks{};
    std::unique_ptr<Game> m_game;

    QWidget* m_client = nullptr;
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
    QAction* m_mnuSOUND = nullptr;
    QAction* m_mnuSAKUSEN = nullptr;
    QAction* m_mnuHINT = nullptr;
    Hint* m_hint = nullptr;
    Commentary* m_commentary = nullptr;
    SAKUSEN* m_sakusen = nullptr;
    QShortcut* m_closeBoard = nullptr;
    SOTEN* m_soten = nullptr;
    QPointer<HelpViewer> m_help;
};

}  // namespace koroda
