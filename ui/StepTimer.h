#pragma once
// The one timer the chain of play runs on. The table hands it each pause and
// each tick of the shake that the engine asks for, and it runs the step once
// its time has come, from the event loop. While a window the user opened is
// showing, the step is held with what was left of its wait, and goes on
// when the window closes. Time comes from a StepClock: a precise one in the
// program, one that a test moves on by hand.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "Board.h"

namespace koroda {

// Where the step timer's time comes from, and its one wake-up.
class StepClock {
  public:
    virtual ~StepClock() = default;
    // Milliseconds since some fixed moment.
    virtual std::int64_t Now() const = 0;
    // Calls wake once, ms milliseconds from now, from the event loop, never
    // from inside this call; a new call replaces the wake-up waiting.
    virtual void WakeAfter(int ms, std::function<void()> wake) = 0;
    // Forgets the wake-up waiting, if any.
    virtual void Cancel() = 0;
};

// The program's clock: a precise timer on the monotonic clock, so that a
// pause lasts what it is asked to the millisecond.
class PreciseClock final : public StepClock {
  public:
    PreciseClock();
    std::int64_t Now() const override { return m_elapsed.elapsed(); }
    void WakeAfter(int ms, std::function<void()> wake) override;
    void Cancel() override;

  private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    std::function<void()> m_wake;
};

class StepTimer : public QObject {
    Q_OBJECT
  public:
    explicit StepTimer(StepClock& clock, QObject* parent = nullptr);
    ~StepTimer() override;

    // Runs step once ms milliseconds have passed; it replaces the step waiting.
    void Start(int ms, Step step);
    // Runs tick(1), tick(2) ... tick(count), ms milliseconds apart, and done
    // right after the last. The run is the step waiting meanwhile: Start
    // replaces it, Cancel drops it with done, and a new run starts afresh.
    void StartTicks(int count, int ms, std::function<void(int tick)> tick, Step done);
    // Drops the step waiting, if any.
    void Cancel();
    bool Pending() const { return static_cast<bool>(m_step); }
    // Ticks of the run going on, 0 when none goes on.
    int Ticks() const { return m_ticks; }
    // The step waits while the timer is held; holds nest, and the last
    // Resume lets the wait go on for what was left of it.
    void Hold();
    void Resume();

  signals:
    // A step has come due: how long it was asked to wait and how long it
    // really waited, held time included, in milliseconds.
    void stepRun(int requestedMs, qint64 waitedMs);

  private:
    void Arm(int ms, Step step);
    void Wake(int ms);
    void Run();
    static void TickOf(void* timer, std::uint32_t);
    void Tick();

    StepClock& m_clock;
    Step m_step;
    int m_requestedMs = 0;
    std::int64_t m_startedAt = 0;
    std::int64_t m_dueAt = 0;
    int m_holds = 0;
    std::int64_t m_heldRemaining = 0;

    std::function<void(int)> m_tick;
    Step m_ticksDone;
    int m_tickCount = 0;
    int m_tickMs = 0;
    int m_ticks = 0;
};

}  // namespace koroda
