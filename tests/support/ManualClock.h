#pragma once
// A clock that stands still until a test moves it on, for the window's step
// timer: a window test plays in virtual time, as the engine's tests do on
// the recording board, and a pause costs it nothing.

#include <cstdint>
#include <functional>
#include <utility>

#include "StepTimer.h"

namespace koroda::testing {

class ManualClock final : public StepClock {
  public:
    std::int64_t Now() const override { return m_now; }
    void WakeAfter(int ms, std::function<void()> wake) override {
        m_due = m_now + ms;
        m_wake = std::move(wake);
    }
    void Cancel() override { m_wake = nullptr; }

    bool Waiting() const { return static_cast<bool>(m_wake); }
    // Moves time on to the wake-up waiting and runs it; false when none waits.
    bool RunNext() {
        if (!m_wake) return false;
        m_now = m_due;
        std::exchange(m_wake, nullptr)();
        return true;
    }
    // Moves time on by ms, running every wake-up that comes due meanwhile.
    void Advance(std::int64_t ms) {
        const std::int64_t until = m_now + ms;
        while (m_wake && m_due <= until) RunNext();
        m_now = until;
    }

  private:
    std::int64_t m_now = 0;
    std::int64_t m_due = 0;
    std::function<void()> m_wake;
};

}  // namespace koroda::testing
