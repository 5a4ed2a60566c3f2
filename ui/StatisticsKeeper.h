#pragma once
// The statistics of every name that plays, counted as the table plays and
// kept in the statistics file: read once the table is up, added to at the
// end of every round and at exit. Other games open at the same time add to
// the same file; this one adds only what it played itself. Another game's
// save holds the file's lock for a moment: nothing here waits for it, what
// needs the lock is tried again shortly from a timer, so that the windows
// go on meanwhile. Problems with the file are told to the user, never
// fatal. Made where the program is assembled; the table it counts is the
// game it is told to follow.

#include <QElapsedTimer>
#include <QEventLoopLocker>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Game.h"
#include "Statistics.h"
#include "StatisticsFile.h"

class QWidget;

namespace koroda {

class StatisticsKeeper : public QObject {
    Q_OBJECT
  public:
    // Reads nothing yet: the file is read once the window it follows has
    // first been painted, or when it is first needed. A message about a
    // damaged, too large or unreadable one is shown then, over that window.
    explicit StatisticsKeeper(const Settings& settings);
    ~StatisticsKeeper() override;

    // Counts what game plays from now on and tells its problems over
    // window, until StopFollowing; game must outlive that.
    void Follow(Game& game, QWidget* window);
    void StopFollowing();

    // Every name's statistics: the file as last read, with what this run
    // has played and not yet saved.
    const StatisticsTable& Table();
    // Forgets every name's statistics, in this game and every other one;
    // done runs once that is done, or has failed and been told (perhaps
    // before Reset returns).
    void Reset(std::function<void()> done = {});
    // Adds what this run has played to the file, now or as soon as another
    // game's save lets it (when the desktop asks for the files to be kept).
    void Save();
    // At exit: keeps this run's part, and then tells done what to say to the
    // user when it could not be kept (empty otherwise), perhaps before this
    // returns. The program does not end on its own meanwhile.
    void SaveAtExit(std::function<void(const QString& lost)> done);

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

    // Another game's save lasts a few milliseconds; a lock held for about a
    // second is given up.
    class Retry {
      public:
        Retry(QObject* owner, std::function<void()> again);
        // The second counts from now rather than from the first try that
        // found the lock taken.
        void Begin() { m_since.start(); }
        // After a try that found the lock taken: whether to try again, which
        // then happens shortly; false once the second is over.
        bool Again();
        // After a try that was the last one.
        void Stop();
        bool Pending() const { return m_timer.isActive(); }

      private:
        QTimer m_timer;
        QElapsedTimer m_since;
    };

    void EnsureLoaded();
    void CatchUp();
    void TryToReset();
    void TryToSaveAtExit();
    // What is said of a save that left this run's part unsaved, once a run.
    void Told(const StatisticsSave& save);
    void TellLater(const QString& text);
    QString Where() const;

    const Settings& m_settings;
    Game* m_game = nullptr;
    QPointer<QWidget> m_window;
    StatisticsFile m_file;
    bool m_loaded = false;
    // What this run has played since its last save.
    StatisticsTable m_played;
    StatisticsTable m_shown;
    ResetWatch m_watch;
    std::optional<StatisticsRecorder> m_recorder;
    Retry m_loadRetry;
    // The round's save is tried again until it lands, however long that is.
    QTimer m_saveRetry;
    Retry m_resetRetry;
    // While a reset waits: what was played before it was asked for, which it
    // forgets once done and which stays this run's if it fails.
    StatisticsTable m_beforeReset;
    std::vector<std::function<void()>> m_resetDone;
    Retry m_exitRetry;
    std::function<void(const QString&)> m_exitDone;
    std::unique_ptr<QEventLoopLocker> m_keepRunning;
    bool m_toldFailure = false;
    bool m_toldTooLarge = false;
};

}  // namespace koroda
