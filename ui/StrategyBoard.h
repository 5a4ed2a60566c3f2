#pragma once
// The strategy board (作戦ボード): a tool window of the table's, placed by
// the table below its frame (CentreOnScreen.h). It follows a person's turn
// as it happens and shows, at the seat's cheat level, the chance that the
// next throw scores nothing, what stopping now would bank, what throwing on
// is worth and what 定石 (the turn expert) would do, and, where playing for
// the round changes that, what 名人 (the round expert, as the hint and an
// AUTO-名人 seat play) does instead and what each of the two is worth for
// the round; of a computer's turn, what the seat did beside what 定石 would
// have done. It only listens and reads: it never calls into the game, never
// takes the keyboard, and the chain of play never waits for it.

#include <QFrame>
#include <optional>

#include "AdviceText.h"
#include "ExpertPolicy.h"
#include "Game.h"
#include "RoundExpertPolicy.h"

class QPushButton;

namespace koroda {

namespace controls {
class Label;
}

class SAKUSEN : public QFrame, public GameEvents {
    Q_OBJECT
  public:
    // `meijin` is the round expert the 名人 seats and the hint play by.
    SAKUSEN(const Game& game, const Settings& settings, RoundExpertPolicy& meijin,
            QWidget* parent = nullptr);

    // The board's height in pixels: its heading and its lines of advice.
    static int PanelHeight();

    // --- GameEvents ---
    void GameStarted() override;
    void TurnStarted(int seat) override;
    void ThrowStarted(int seat) override;
    void ThrowJudged(int seat, RollOutcome outcome) override;
    void DiceTaken(int seat) override;
    void AwaitingPerson(int seat) override;
    void TurnEnded(int seat, TurnEnd how, std::int32_t amount) override;
    void PlayStopped() override;

  signals:
    // Its close button was pressed.
    void closeRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    // The frame's close box closes it as its button does, so that the menu
    // and the kept choice follow.
    void closeEvent(QCloseEvent* event) override;

  private:
    // A computer's decision on one throw: the throw as it was judged, and
    // the table once the seat had taken its dice.
    struct ComputerMove {
        GameState judged;
        std::optional<GameState> taken;
        bool stopped;
    };
    // How the last turn ended, and a computer's decision to stop with it.
    struct TurnResult {
        int seat = 0;
        TurnEnd how = TurnEnd::Banked;
        std::int32_t amount = 0;
        std::optional<ComputerMove> stop;
    };

    // Refreshes from the game's state once the current step has finished, so
    // that the chain of play never pays for the working out.
    void RefreshSoon();
    void Refresh();
    void ShowPersonsThrow(int seat);
    void ShowPersonsChoice(int seat);
    void ShowComputersMove(int seat);
    void ShowResult();
    void ShowNothingToAdvise(const QString& why);
    // The expert's values for the seat at the state's cheat level, score
    // held and opening, and its advice on the throw of that state.
    const TurnValues& ValuesAt(int seat, const GameState& state);
    void Say(controls::Label* label, const QString& text);
    bool IsComputer(int seat) const;

    const Game& m_game;
    const Settings& m_settings;
    ExpertPolicy m_expert;       // 定石; keeps the values it has worked out
    RoundExpertPolicy& m_round;  // 名人, for what the round changes
    bool m_refreshQueued = false;
    bool m_stopped = false;                  // no game goes on, until the next one starts
    std::optional<ComputerMove> m_deciding;  // a computer's move not decided yet
    std::optional<ComputerMove> m_decided;   // its last decision in this turn
    std::optional<TurnResult> m_result;

    controls::Label* m_lblTEBAN = nullptr;
    controls::Label* m_lblSAI = nullptr;
    controls::Label* m_lblPOKA = nullptr;
    controls::Label* m_lblYAME = nullptr;
    controls::Label* m_lblFURU = nullptr;
    controls::Label* m_lblJOSEKI = nullptr;
    controls::Label* m_lblTE = nullptr;
    controls::Label* m_lblKEKKA = nullptr;
    controls::Label* m_lblSEISAN = nullptr;
    QPushButton* m_cmdTOJIRU = nullptr;
};

}  // namespace koroda
