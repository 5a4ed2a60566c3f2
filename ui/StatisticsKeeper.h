#pragma once
// The statistics of every name that plays, counted as the table plays and
// kept in the statistics file: read at start, added to at the end of every
// round and at exit. Other games open at the same time add to the same file;
// this one adds only what it played itself. Problems with the file are told
// to the user, never fatal. Made where the program is assembled; the table it
// counts is the game it is told to follow.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "Game.h"
#include "Statistics.h"
#include "StatisticsFile.h"

class QWidget;

namespace koroda {

class StatisticsKeeper : public QObject {
    Q_OBJECT
  public:
    // Reads the file; a message about a damaged, too large or unreadable one
    // is shown once the event loop runs, over the window it follows by then.
    explicit StatisticsKeeper(const Settings& settings);
    ~StatisticsKeeper() override;

    // Counts what game plays from now on and tells its problems over
    // window, until StopFollowing; game must outlive that.
    void Follow(Game& game, QWidget* window);
    void StopFollowing();

    // Every name's statistics: the file as last read, with what this run
    // has played and not yet saved.
    const StatisticsTable& Table();
    // Forgets every name's statistics, in this game and every other one.
    void Reset();
    // At exit (or when the desktop asks for the files to be kept): what to
    // tell the user when this run's part could not be kept, empty otherwise.
    QString SaveAtExit();

  private:
    // Hears the game before the recorder does: a reset made by another game
    // since the last event ends what this run had to add.
    class ResetWatch : public GameEvents {
      public:
        explicit ResetWatch(StatisticsKeeper& keeper) : m_keeper(keeper) {}
        void TurnEnded(int, TurnEnd, std::int32_t) override { m_keeper.CatchUp(); }
        void RoundSettled() override { m_keeper.CatchUp(); }

      private:
        StatisticsKeeper& m_keeper;
    };

    void CatchUp();
    void Save();
    // What is said of a save that left this run's part unsaved, once a run.
    void Told(const StatisticsSave& save);
    void TellLater(const QString& text);
    QString Where() const;

    const Settings& m_settings;
    Game* m_game = nullptr;
    QPointer<QWidget> m_window;
    StatisticsFile m_file;
    // What this run has played since its last save.
    StatisticsTable m_played;
    StatisticsTable m_shown;
    ResetWatch m_watch;
    std::optional<StatisticsRecorder> m_recorder;
    // Another game's save holds the lock for a moment: the round's save is
    // tried again shortly, without waiting on the window's thread.
    QTimer m_retry;
    bool m_toldFailure = false;
    bool m_toldTooLarge = false;
};

}  // namespace koroda
