#pragma once
// The main window, whose closing ends the program. It holds the table (the
// engine's Board) and the game on it, both made before it and gone after
// it, and turns the table's clicks, the keys and the menu commands into the
// game's inputs; it holds no rule of the game. All it works with is made
// where the program is assembled and handed in.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include "PreferencesFile.h"
#include "SettingsFile.h"

class QAction;
class QMenu;
class QShortcut;

namespace koroda {

class Commentary;
class Game;
class HelpViewer;
class Hint;
class MeijinSeating;
class RoundExpertPolicy;
class SAKUSEN;
class SOTEN;
class SoundPlayer;
class StatisticsKeeper;
class StepTimer;
class TableView;

class MAINFORM : public QMainWindow {
    Q_OBJECT
  public:
    // `meijin` plays the seats `meijinSeats` marks, and advises in the hint.
    MAINFORM(TableView& table, Game& game, Settings& settings, SoundPlayer& sound, StepTimer& steps,
             PreferencesFile& preferences, StatisticsKeeper& statistics, MeijinSeating& meijinSeats,
             RoundExpertPolicy& meijin, QWidget* parent = nullptr);
    ~MAINFORM() override;

    Game& game() { return m_game; }
    TableView& table() { return m_table; }
    SOTEN* scoreHistory();
    SAKUSEN* strategyBoard() { return m_sakusen; }  // once opened in this run
    bool StrategyBoardOpen() const;
    Hint* hint() { return m_hint; }
    Commentary* commentary() { return m_commentary; }
    // Which seats 名人 plays.
    const MeijinMarks& MeijinSeats() const;
    // KORODA.INI and the 名人 seats, as the end writes them, during play (a
    // session manager's request); preferences held by another game are retried.
    SaveResult SaveSettingsFiles();
    // The client area's size in pixels: 9345 x 6465 twips.
    static QSize ClientSize();

  public slots:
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
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildMenus();
    void BuildPaceMenu(QMenu* options);
    void OpenStrategyBoard(bool open);
    // The chain of play waits while a window the user opened is showing.
    template <typename Open>
    void WhileHeld(Open open);
    // Tells the user when a preference could not be kept: what was lost for
    // a failed write, and once in a run why the file is left as it is. While
    // another game holds the file, it is tried again shortly.
    void Told(const PreferencesSave& save);
    void TellPreferencesFault();
    void TryPreferencesAgain();
    void TellPreferencesLost(const QString& lost);

    TableView& m_table;
    Game& m_game;
    Settings& m_settings;
    SoundPlayer& m_sound;
    StepTimer& m_steps;
    PreferencesFile& m_preferences;
    StatisticsKeeper& m_statistics;
    MeijinSeating& m_meijinSeats;
    RoundExpertPolicy& m_meijin;
    bool m_preferencesFaultTold = false;
    // One try at a time of what is pending; since the first that found it held.
    QTimer* m_preferencesRetry = nullptr;
    QElapsedTimer m_preferencesHeldSince;
    QAction* m_mnuSOUND = nullptr;
    QAction* m_mnuSAKUSEN = nullptr;
    QAction* m_mnuHINT = nullptr;
    Hint* m_hint = nullptr;
    Commentary* m_commentary = nullptr;
    SAKUSEN* m_sakusen = nullptr;
    QShortcut* m_closeBoard = nullptr;
    bool m_openBoardAtStart = false;
    QPointer<HelpViewer> m_help;
};

}  // namespace koroda
