/*
 * Keeps one waiting step and runs it from the clock's single wake-up. Start and StartTicks both go
 * through Arm, which sets the wake-up or, while held, only notes the wait. Run then empties the
 * slot and calls the step; a run of ticks is a step that arms itself again until its count is
 * reached.
 */
#include "StepTimer.h"

#include <algorithm>
#include <utility>

namespace koroda {

PreciseClock::PreciseClock() {
    m_elapsed.start();
    // The table's Timer1, which drives the cup and every pause.
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Emptied before the call, so that wake can ask for the next wake-up without losing it.
        if (const std::function<void()> wake = std::exchange(m_wake, nullptr)) wake();
    });
}

void PreciseClock::WakeAfter(int ms, std::function<void()> wake) {
    m_wake = std::move(wake);
    m_timer.start(ms);
}

void PreciseClock::Cancel() {
    m_timer.stop();
    m_wake = nullptr;
}

StepTimer::StepTimer(StepClock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

StepTimer::~StepTimer() {
    // The waiting wake-up captures this, so the clock must still exist here to drop it.
    m_clock.Cancel();
}

void StepTimer::Start(int ms, Step step) {
    m_tick = nullptr;
    m_ticksDone = {};
    m_ticks = 0;
    Arm(ms, step);
}

void StepTimer::StartTicks(int count, int ms, std::function<void(int tick)> tick, Step done) {
    m_tick = std::move(tick);
    m_ticksDone = done;
    m_tickCount = count;
    m_tickMs = ms;
    m_ticks = 0;
    Arm(ms, {&StepTimer::TickOf, this, 0});
}

void StepTimer::Arm(int ms, Step step) {
    m_step = step;
    m_requestedMs = ms;
    m_startedAt = m_clock.Now();
    if (m_holds > 0) {
        m_heldRemaining = ms;
    } else {
        Wake(ms);
    }
}

void StepTimer::Cancel() {
    m_clock.Cancel();
    m_step = {};
    m_tick = nullptr;
    m_ticksDone = {};
    m_ticks = 0;
}

void StepTimer::Hold() {
    if (m_holds++ > 0) return;
    // Due at 1000 and held at 700 leaves 300; an overdue step keeps 0. Nested holds return above
    // and leave this figure alone.
    m_heldRemaining = m_step ? std::max<std::int64_t>(0, m_dueAt - m_clock.Now()) : 0;
    m_clock.Cancel();
}

void StepTimer::Resume() {
    if (m_holds == 0 || --m_holds > 0) return;
    if (m_step) Wake(static_cast<int>(m_heldRemaining));
}

void StepTimer::Wake(int ms) {
    m_dueAt = m_clock.Now() + ms;
    m_clock.WakeAfter(ms, [this] { Run(); });
}

void StepTimer::Run() {
    if (!m_step) return;
    // Taken out first, so that the step can arm its successor.
    const Step step = std::exchange(m_step, Step{});
    emit stepRun(m_requestedMs, m_clock.Now() - m_startedAt);
    step();
}

void StepTimer::TickOf(void* timer, std::uint32_t) {
    static_cast<StepTimer*>(timer)->Tick();
}

void StepTimer::Tick() {
    ++m_ticks;
    m_tick(m_ticks);
    if (m_ticks < m_tickCount) {
        Arm(m_tickMs, {&StepTimer::TickOf, this, 0});
        return;
    }
    // With a count of 3, ticks 1 and 2 arm again and 3 comes here; the run is cleared before done,
    // which may start another.
    m_tick = nullptr;
    m_ticks = 0;
    const Step done = std::exchange(m_ticksDone, Step{});
    done();
}

}  // namespace koroda
