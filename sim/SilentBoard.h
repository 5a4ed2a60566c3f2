#pragma once
// A board for headless play: it draws nothing, plays nothing and waits for
// nothing, and says so, so that the engine builds no texts for it. It keeps
// only what the engine reads back (which thrown-dice slots are empty) and
// the one pending step, which Run() executes from its own loop, so a table
// of computer seats plays as fast as the engine can and the stack stays flat
// however many rounds it plays. What happens at the table is heard through
// the game's listeners.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Board.h"

namespace koroda {

class SilentBoard final : public Board {
  public:
    // Answers the continue prompt; without it every prompt is answered No.
    std::function<bool()> onAsk;
    // Called at every message box.
    std::function<void(Icon icon)> onInform;
    // Only reached when the settings have sound on.
    std::function<void(const std::string& name)> onWave;

    bool ShowsNothing() const override { return true; }
    void SetText(Text, const std::string&) override {}
    void SetSeatText(SeatText, int, const std::string&) override {}
    void SetEnabled(Button, bool) override {}
    void ShowDie(DieRow row, int slot, int face) override {
        if (row == DieRow::picSAI) thrown_[static_cast<std::size_t>(slot)] = face;
    }
    void ShowDice(DieRow row, const std::array<int, 6>& faces) override {
        if (row == DieRow::picSAI) thrown_ = faces;
    }
    bool IsDieSlotEmpty(int slot) const override {
        return thrown_[static_cast<std::size_t>(slot)] == kNoFace;
    }
    void ShowSeat(int, bool) override {}
    void ClearList(List, int) override {}
    void AppendToList(List, int, const std::string&) override {}
    void ShowCupFrame(int) override {}

    void Inform(const std::string&, Icon icon, const std::string&) override {
        if (onInform) onInform(icon);
    }
    bool AskYesNo(const std::string&, const std::string&) override {
        return onAsk ? onAsk() : false;
    }
    void ShowScoreHistory() override {}
    void PlayWave(const std::string& name) override {
        if (onWave) onWave(name);
    }

    void After(int ms, Step step) override {
        pending_ = step;
        pendingDelay_ = ms;
    }
    // Nothing to show: the whole shake is one step, as long as its ticks.
    void ShakeCup(int tickMs, Step done) override { After(kCupTicks * tickMs, done); }
    void CancelPending() override { pending_ = {}; }

    bool HasPending() const { return static_cast<bool>(pending_); }
    // Runs the pending step, if any; false when none was left.
    bool RunNext() {
        if (!pending_) return false;
        const Step step = pending_;
        pending_ = {};
        now_ += pendingDelay_;
        step();
        return true;
    }
    // Runs pending steps until none is left; returns how many ran.
    std::uint64_t Run() {
        std::uint64_t steps = 0;
        while (RunNext()) ++steps;
        return steps;
    }
    // The table time that the steps run so far would have taken, in ms.
    std::int64_t Now() const { return now_; }

  private:
    Step pending_;
    int pendingDelay_ = 0;
    std::int64_t now_ = 0;
    std::array<int, 6> thrown_{};
};

}  // namespace koroda
