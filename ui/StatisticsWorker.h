#pragma once
// The statistics file's side of the keeper: owns the file and what this run
// has handed over and not yet added to it, on a thread of its own. A save
// takes the file's lock, may read the whole file again after another game's
// save, and waits for the disk, all of which can take far longer than the
// windows may stand still.
//
// Parts come in, numbered, in the order asked; the table comes out, through
// the listener, called on the worker's thread. Work is done one piece at a
// time, so a save asked while another waits for the lock is added to it.
// Another game's save holds the lock a moment: the one thing waiting for it
// (a save, however long, or a reset, for a second) is tried again shortly.
// The end of the run never waits: what it cannot add at once goes to a part
// file of this run beside the statistics file, which the next save of any
// game adds.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "Statistics.h"

namespace koroda {

class StatisticsWorker {
  public:
    // Called on the worker's thread; each only hands on what it is given to
    // the thread that listens. None is called once End() or the destructor
    // has begun.
    struct Listener {
        // The table as the file holds it with what has been handed over and
        // not yet added, up to the hand-over numbered through. resetThrough is
        // the last hand-over that a reset (this game's or another's) has
        // emptied the statistics after, 0 for none since the last report.
        std::function<void(std::uint64_t through, StatisticsTable table,
                           std::uint64_t resetThrough)>
            heard;
        // Something about the file the user is to be told.
        std::function<void(QString text)> tell;
        // A reset asked for is done, or has failed and been told.
        std::function<void()> resetDone;
        // The end's one try at adding what is left is over.
        std::function<void()> endTried;
    };

    enum class Ask {
        Look,   // whether another game has changed the file (the first reads it)
        Save,   // add what was played
        Reset,  // empty the statistics for every game
        End,    // one try at adding what is left, without waiting for the lock
    };

    // path: the statistics file.
    StatisticsWorker(QString path, Listener listener);
    // Ends the work: what is left is kept as by End(). The worker's thread is
    // let go without waiting for it if it is stuck on the disk; it touches
    // nothing of this object's any more.
    ~StatisticsWorker();
    StatisticsWorker(const StatisticsWorker&) = delete;
    StatisticsWorker& operator=(const StatisticsWorker&) = delete;

    // Hands over what was played since the last hand-over (numbered in
    // rising order), with what to do.
    void Take(Ask ask, std::uint64_t number, StatisticsTable played);
    // On the caller's thread, without waiting for the worker's: ends the work
    // on the file and keeps what has been handed over and not added in a
    // part of this run beside the file. What to tell the user about what
    // could not be kept, empty when nothing is lost (or the user has already
    // been told).
    QString End();

  private:
    struct Core;
    std::shared_ptr<Core> m_core;
    std::thread m_thread;
};

}  // namespace koroda
