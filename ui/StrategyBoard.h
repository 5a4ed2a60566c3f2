#pragma once
// The strategy board (作戦ボード): a window beside the table that follows a
// person's turn as it happens and shows, at the seat's cheat level, the
// chance that the next throw scores nothing, what stopping now would bank,
// what throwing on is worth and what the expert would do. It only listens
// and reads: it never calls into the game, and the chain of play never
// waits for it. Of a computer's turn it shows only the result.

#include <QWidget>

#include "ExpertPolicy.h"
#include "Game.h"

class QLabel;
class QPushButton;

namespace koroda {

class SAKUSEN : public QWidget, public GameEvents {
    Q_OBJECT
  public:
    SAKUSEN(const Game& game, const Settings& settings, QWidget* parent = nullptr);

    // --- GameEvents ---
    void GameStarted() override;
    void TurnStarted(int seat) override;
    void ThrowJudged(int seat, RollOutcome outcome) override;
    void DiceTaken(int seat) override;
    void AwaitingPerson(int seat) override;
    void TurnEnded(int seat, TurnEnd how, std::int32_t amount) override;
    void PlayStopped() override;

  signals:
    // The window was closed by its close box, its button or Esc.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Refreshes from the game's state once the current step has finished, so
    // that the chain of play never pays for the working out.
    void RefreshSoon();
    void Refresh();
    void ShowPersonsThrow(int seat);
    void ShowPersonsChoice(int seat);
    void ShowNothingToAdvise(const QString& why);
    void Say(QLabel* label, const QString& text);

    const Game& m_game;
    const Settings& m_settings;
    ExpertPolicy m_expert;  // keeps the values it has worked out
    bool m_refreshQueued = false;
    bool m_stopped = false;  // no game goes on, until the next one starts

    QLabel* m_lblTEBAN = nullptr;
    QLabel* m_lblSAI = nullptr;
    QLabel* m_lblPOKA = nullptr;
    QLabel* m_lblYAME = nullptr;
    QLabel* m_lblFURU = nullptr;
    QLabel* m_lblMEIJIN = nullptr;
    QLabel* m_lblKEKKA = nullptr;
    QPushButton* m_cmdTOJIRU = nullptr;
};

// A number of points with two decimals, its whole part through NumText.
QString PointsText(double points);

}  // namespace koroda
