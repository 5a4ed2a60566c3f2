#pragma once
// The statistics of every name that plays, counted as the table plays and
// kept in the statistics file: read once the table is up, added to at the
// end of every round and at exit. Other games open at the same time add to
// the same file; this one adds only what it played itself.
//
// The file is the worker's (StatisticsWorker), on a thread of its own: the
// window's thread only hands over what this run played since its last
// hand-over, and is given back, in its event loop, what came of it and the
// table as the file then holds it. Problems with the file are told to the
// user over the table, never fatal. Made where the program is assembled;
// the table it counts is the game it is told to follow.

#include <QEventLoopLocker>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Game.h"
#include "Statistics.h"
#include "StatisticsWorker.h"

class QWidget;

namespace koroda {

class StatisticsKeeper : public QObject, private GameEvents {
    Q_OBJECT
  public:
    // Reads nothing yet: the file is read once the window it follows has
    // first been painted, or when it is first needed. A message about a
    // damaged, too large or unreadable one is shown then, over that window.
    explicit StatisticsKeeper(const Settings& settings);
    // Keeps what is left as SaveAtExit does, without waiting for anything.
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
    // At exit: keeps this run's part, in the file if another game's save
    // lets it at once, in a part of its own beside the file otherwise, and
    // then tells done what to say to the user when it could not be kept
    // (empty otherwise), within a moment whatever the file holds. The
    // program does not end on its own meanwhile.
    void SaveAtExit(std::function<void(const QString& lost)> done);

  signals:
    // The file as last heard of has changed (another game's save, this
    // one's save or reset): Table() may now give something else.
    void Changed();

  private:
    using Ask = StatisticsWorker::Ask;

    // What was played before each event goes to the worker first, which
    // looks whether another game has reset the file since, and then forgets
    // it; the event is counted after.
    void TurnEnded(int seat, TurnEnd how, std::int32_t amount) override;
    void RoundSettled() override;

    // Gives the worker what this run played since the last hand-over, with
    // what to do with it; the hand-over's number.
    std::uint64_t HandOver(Ask ask);
    // Given back by the worker: the table as the file holds it, with what
    // it has been handed and not yet saved, up to the hand-over numbered
    // through; a reset has emptied the statistics after hand-over
    // resetThrough (0: none).
    void Heard(std::uint64_t through, StatisticsTable table, std::uint64_t resetThrough);
    void ResetDone();
    void FinishExit();
    void Tell(const QString& text);
    void Show();

    const Settings& m_settings;
    Game* m_game = nullptr;
    QPointer<QWidget> m_window;
    // What this run has played since its last hand-over.
    StatisticsTable m_played;
    // Handed over and not yet heard of, by number.
    std::deque<std::pair<std::uint64_t, StatisticsTable>> m_handed;
    std::uint64_t m_lastHandOver = 0;
    // The hand-over that carried the count of the game in progress, 0 for
    // none: a reset after it takes the count with it.
    std::uint64_t m_gameCountedIn = 0;
    // The worker's table as last heard.
    StatisticsTable m_heard;
    StatisticsTable m_shown;
    std::optional<StatisticsRecorder> m_recorder;
    std::vector<std::function<void()>> m_resetDone;
    bool m_resetAsked = false;
    struct Exit {
        std::function<void(const QString&)> done;
        std::unique_ptr<QEventLoopLocker> keepRunning;
    };
    std::vector<Exit> m_exits;
    bool m_ended = false;
    // How long the end lets the worker try the file before it keeps what is
    // left beside it.
    QTimer m_exitBudget;
    std::unique_ptr<StatisticsWorker> m_worker;
};

}  // namespace koroda
