#pragma once
// The statistics of every name that plays, counted as the table plays and
// kept in the statistics file: read once the table is up, added to at the
// end of every round and at exit. Other games open at the same time add to
// the same file; this one adds only what it played itself.
//
// The file itself is looked at, read and written on a thread of its own: a
// save takes the file's lock, may read the whole file again after another
// game's save, and waits for the disk, all of which can take far longer
// than the windows may stand still (on a busy disk or a networked home
// folder). The window's thread only hands over what this run played since
// its last hand-over, and is given back, in its event loop, what came of it
// and the table as the file then holds it. Work on the file is done one
// piece at a time, in the order asked, so a save asked while another is
// under way is added to the next one. Another game's save holds the file's
// lock for a moment: what needs the lock is tried again shortly, on the
// file's thread. Problems with the file are told to the user over the table,
// never fatal. Made where the program is assembled; the table it counts is
// the game it is told to follow.

#include <QEventLoopLocker>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Game.h"
#include "Statistics.h"

class QWidget;

namespace koroda {

class StatisticsKeeper : public QObject {
    Q_OBJECT
  public:
    // Reads nothing yet: the file is read once the window it follows has
    // first been painted, or when it is first needed. A message about a
    // damaged, too large or unreadable one is shown then, over that window.
    explicit StatisticsKeeper(const Settings& settings);
    // Lets the work already asked for finish (a lock that another game holds
    // is not waited for any more), then ends the file's thread.
    ~StatisticsKeeper() override;

    // Counts what game plays from now on and tells its problems over
    // window, until StopFollowing; game must outlive that.
    void Follow(Game& game, QWidget* window);
    void StopFollowing();

    // Every name's statistics: the file as last heard of, with what this run
    // has played and not yet saved. Asks for a fresh look at the file too;
    // Changed tells when that has brought anything new.
    const StatisticsTable& Table();
    // Forgets every name's statistics, in this game and every other one;
    // done runs once that is done, or has failed and been told.
    void Reset(std::function<void()> done = {});
    // Adds what this run has played to the file, as soon as another game's
    // save lets it (when the desktop asks for the files to be kept).
    void Save();
    // At exit: keeps this run's part, and then tells done what to say to the
    // user when it could not be kept (empty otherwise). The program does not
    // end on its own meanwhile.
    void SaveAtExit(std::function<void(const QString& lost)> done);

  signals:
    // The file as last heard of has changed (another game's save, this
    // one's save or reset): Table() may now give something else.
    void Changed();

  private:
    class Worker;

    // Hears the game before the recorder does: what was played before each
    // event goes to the file's thread, which first looks whether another
    // game has reset the file since, and then forgets it.
    class ResetWatch : public GameEvents {
      public:
        explicit ResetWatch(StatisticsKeeper& keeper) : m_keeper(keeper) {}
        void TurnEnded(int, TurnEnd, std::int32_t) override { m_keeper.HandOver(Ask::Look); }
        void RoundSettled() override { m_keeper.HandOver(Ask::Look); }

      private:
        StatisticsKeeper& m_keeper;
    };

    enum class Ask { Load, Look, Save, Reset, SaveAtExit };
    // Gives the file's thread what this run played since the last hand-over,
    // with what to do with it.
    void HandOver(Ask ask);
    // Given back by the file's thread: the table as the file holds it, with
    // what that thread has been handed and not yet saved, up to the
    // hand-over numbered through.
    void Heard(std::uint64_t through, StatisticsTable table);
    void ResetDone();
    void ExitDone(const QString& lost);
    void Tell(const QString& text);
    void Show();

    const Settings& m_settings;
    Game* m_game = nullptr;
    QPointer<QWidget> m_window;
    QThread m_thread;
    // Lives on m_thread, which deletes it.
    Worker* m_worker = nullptr;
    // What this run has played since its last hand-over.
    StatisticsTable m_played;
    // Handed over and not yet heard of, by number.
    std::deque<std::pair<std::uint64_t, StatisticsTable>> m_handed;
    std::uint64_t m_lastHandOver = 0;
    // The file's thread's table as last heard.
    StatisticsTable m_heard;
    StatisticsTable m_shown;
    ResetWatch m_watch;
    std::optional<StatisticsRecorder> m_recorder;
    std::vector<std::function<void()>> m_resetDone;
    bool m_resetAsked = false;
    struct Exit {
        std::function<void(const QString&)> done;
        std::unique_ptr<QEventLoopLocker> keepRunning;
    };
    std::deque<Exit> m_exits;
};

}  // namespace koroda
