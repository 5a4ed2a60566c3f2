#pragma once
// The hint (ヒント): asked while a person chooses on a scoring throw, it
// shows on the table itself what 名人 would do: a mark under each die it
// would take, a line saying whether it throws on or stops, beside each of
// the two play buttons what that choice is worth with a line saying what
// the figures are, and why stopping banks nothing where it does not yet.
// Where the round changes the advice (a seat has gone out, or a table of
// two with fair dice) it plays and counts for the round, in settlement
// points; anywhere else for the turn, in points. It stays until the game
// moves on (a die taken, a throw, a stop, a new turn) or a menu command
// runs, and it is never asked for: unasked, nothing of it is on the table.
// Nothing of it takes the keyboard or a click, and it covers no text of
// the table with any font.

#include <QObject>
#include <array>

#include "Board.h"
#include "Game.h"
#include "RoundExpertPolicy.h"

class QWidget;

namespace koroda {

namespace controls {
class Label;
}

class Hint : public QObject, public GameEvents {
    Q_OBJECT
  public:
    // The marks and texts are placed on `table`, which keeps them; the board
    // tells which dice of the throw are still on it, and `meijin` what to do.
    Hint(const Game& game, const Settings& settings, const Board& board, RoundExpertPolicy& meijin,
         QWidget* table, QObject* parent);

    // Whether a person may ask now: after a scoring throw of theirs, until
    // they throw or stop.
    bool MayAsk() const;
    // Shows the advice, when a person may ask.
    void Show();
    // Takes it off the table.
    void Clear();
    bool Showing() const { return m_showing; }

    // --- GameEvents: whatever happens at the table moves the game on ---
    void GameStarted() override { Moved(); }
    void RoundStarted() override { Moved(); }
    void TurnStarted(int) override { Moved(); }
    void ThrowStarted(int) override { Moved(); }
    void ThrowJudged(int, RollOutcome) override { Moved(); }
    void DiceTaken(int) override { Moved(); }
    void AwaitingPerson(int) override { Moved(); }
    void TurnEnded(int, TurnEnd, std::int32_t) override { Moved(); }
    void RoundSettled() override { Moved(); }
    void PlayStopped() override { Moved(); }

  signals:
    // Whether a person may ask has changed.
    void mayAskChanged(bool mayAsk);

  private:
    void Moved();
    std::uint8_t DiceOnTable() const;
    void PlaceBelowTheTexts();

    const Game& m_game;
    const Settings& m_settings;
    const Board& m_board;
    RoundExpertPolicy& m_meijin;
    QWidget* m_table;
    bool m_showing = false;
    bool m_mayAsk = false;

    controls::Label* m_lblHINT = nullptr;
    controls::Label* m_lblHINTTANI = nullptr;
    controls::Label* m_lblHINTFURU = nullptr;
    controls::Label* m_lblHINTYAME = nullptr;
    controls::Label* m_lblHINTRIYUU = nullptr;
    std::array<QWidget*, 6> m_marks{};
};

}  // namespace koroda
