#pragma once
// A board for headless play: it draws nothing, plays nothing and waits for
// nothing. It keeps only what the engine reads back (which thrown-dice slots
// are empty) and the one pending step, which Run() executes from its own
// loop, so a table of computer seats plays as fast as the engine can and the
// stack stays flat however many rounds it plays.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Board.h"

namespace koroda {

class SilentBoard final : public Board {
  public:
    // Called once per throw, right after it is judged: the only text the
    // engine ever puts into lblMESSAGE3 that is not empty is a throw's result.
    std::function<void(const std::string& result)> onThrow;
    // Called after every step that Run() executes.
    std::function<void()> onStep;
    // Answers the continue prompt; without it every prompt is answered No.
    std::function<bool(const std::string& text, const std::string& title)> onAsk;
    std::function<void(const std::string& text, Icon icon, const std::string& title)> onInform;
    // Only reached when the settings have sound on.
    std::function<void(const std::string& name)> onWave;

    void SetText(Text element, const std::string& text) override {
        if (element == Text::lblMESSAGE3 && !text.empty() && onThrow) onThrow(text);
    }
    void SetSeatText(SeatText, int, const std::string&) override {}
    void SetEnabled(Button, bool) override {}
    void ShowDie(DieRow row, int slot, int face) override {
        if (row == DieRow::picSAI) thrown_[static_cast<std::size_t>(slot)] = face;
    }
    bool IsDieSlotEmpty(int slot) const override {
        return thrown_[static_cast<std::size_t>(slot)] == kNoFace;
    }
    void ShowSeat(int, bool) override {}
    void ClearList(List, int) override {}
    void AppendToList(List, int, const std::string&) override {}
    void ShowCupFrame(int) override {}

    void Inform(const std::string& text, Icon icon, const std::string& title) override {
        if (onInform) onInform(text, icon, title);
    }
    bool AskYesNo(const std::string& text, const std::string& title) override {
        return onAsk ? onAsk(text, title) : false;
    }
    void ShowScoreHistory() override {}
    void PlayWave(const std::string& name) override {
        if (onWave) onWave(name);
    }

    void After(int ms, std::function<void()> step) override {
        pending_ = std::move(step);
        pendingDelay_ = ms;
    }
    void CancelPending() override { pending_ = nullptr; }

    bool HasPending() const { return static_cast<bool>(pending_); }
    // Runs pending steps until none is left; returns how many ran.
    std::uint64_t Run() {
        std::uint64_t steps = 0;
        std::function<void()> step;
        while (pending_) {
            step.swap(pending_);
            now_ += pendingDelay_;
            step();
            step = nullptr;
            ++steps;
            if (onStep) onStep();
        }
        return steps;
    }
    // The table time that the steps run so far would have taken, in ms.
    std::int64_t Now() const { return now_; }

  private:
    std::function<void()> pending_;
    int pendingDelay_ = 0;
    std::int64_t now_ = 0;
    std::array<int, 6> thrown_{};
};

}  // namespace koroda
