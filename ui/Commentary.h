#pragma once
// What happens at the table, told to a screen reader as it happens, without
// the keyboard's focus moving: one line per event (a throw, a die taken, a
// bank, a computer's move, whose turn it is, the round's end), in the
// game's own words. Qt offers no announcement to a screen reader on this
// platform, and a changed name of a label is not spoken; what is spoken is a
// notification shown anew. So the lines go to hidden notifications of a
// pixel, each hidden, given its line and shown again.
//
// Whatever one step of play tells goes out as one line: each line a screen
// reader hears cuts off the one before, so a throw and the turn it ends, or
// a turn and its prompt, are joined. It only listens and reads the game's
// state; it holds no rule of its own.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "Board.h"
#include "Game.h"

class QFrame;
class QLabel;
class QWidget;

namespace koroda {

class Commentary : public QObject, public GameEvents {
    Q_OBJECT
  public:
    // The notification is placed on `table`; the board tells which dice of
    // the throw are still on it.
    // Its owner `parent` goes before the game does.
    Commentary(const Game& game, const Settings& settings, const Board& board, QWidget* table,
               QObject* parent);

    // The whole state of the table in one line: the round, whose turn it is,
    // the dice on the table and which of them score, the subtotal, and each
    // seat's round score, total and whether it has started.
    void SpeakState();
    // The last computer turn again, every line of it.
    void RepeatComputerTurn();
    // The hint, as it stands on `table`.
    void SpeakHint(const QWidget* table);
    // A die key that took nothing, and why.
    void RefusedTake(int slot);
    // A throw key while no throw is asked for, and why.
    void RefusedThrow();

    // The last line shown, and all shown since the table was made.
    QString LastLine() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }
    const QStringList& Shown() const { return m_shown; }

    // --- GameEvents ---
    void RoundStarted() override;
    void TurnStarted(int seat) override;
    void ThrowStarted(int seat) override;
    void ThrowJudged(int seat, RollOutcome outcome) override;
    void DiceTaken(int seat) override;
    void AwaitingPerson(int seat) override;
    void TurnEnded(int seat, TurnEnd how, std::int32_t amount) override;
    void RoundSettled() override;
    void PlayStopped() override;

  signals:
    // A line has been shown to the screen reader.
    void spoken(const QString& line);

  private:
    // Adds a part to the line of this step; the line goes out once the step
    // is over, or at once when `now`, before a message box takes the focus.
    void Say(const QString& part, bool now = false);
    void Flush();
    void Show(const QString& line);
    QString Name(int seat) const;
    bool IsComputer(int seat) const;
    // The dice still on the table, as "３ ６ １"; with `scoring`, only those
    // that score, by their positions ("1番 3番").
    QString FacesOnTable() const;
    QString ScoringPositions() const;

    const Game& m_game;
    const Settings& m_settings;
    const Board& m_board;
    // The lines take turns among a few notifications: a screen reader reads
    // a notification's line when it comes to its event, which may be after
    // the next line has been shown, so each line keeps an object of its own
    // until the reader has caught up.
    struct Notice {
        QFrame* frame = nullptr;
        QLabel* line = nullptr;
    };
    std::array<Notice, 4> m_notices{};
    std::size_t m_nextNotice = 0;
    QStringList m_pending;
    bool m_flushQueued = false;
    QStringList m_shown;
    // The lines of the computer turn going on, and of the last one ended.
    QStringList m_computerTurn;
    QStringList m_lastComputerTurn;
    // A round is being played (until the game stops).
    bool m_playing = false;
    // The turn has not thrown yet: its first prompt is the turn's own.
    bool m_freshTurn = false;
    // How many dice were in the tray before the last take.
    int m_takenBefore = 0;
    std::array<int, 6> m_thrownFaces{};
};

}  // namespace koroda
