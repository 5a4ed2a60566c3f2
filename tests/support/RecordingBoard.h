#pragma once
// A Board that draws nothing and remembers everything: every change it is
// told, with the virtual time at which it happened, plus the current state of
// each element. Pauses advance a virtual clock; message boxes are answered
// from a script.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Board.h"
#include "Settings.h"

namespace koroda::testing {

class RecordingBoard : public Board {
  public:
    // --- Board ---
    void SetText(Text element, const std::string& text) override;
    void SetSeatText(SeatText element, int seat, const std::string& text) override;
    void SetEnabled(Button button, bool enabled) override;
    void ShowDie(DieRow row, int slot, int face) override;
    bool IsDieSlotEmpty(int slot) const override { return dice_[0][slot] == kNoFace; }
    void ShowSeat(int seat, bool visible) override;
    void ClearList(List list, int seat) override;
    void AppendToList(List list, int seat, const std::string& entry) override;
    void ShowCupFrame(int frame) override;
    void Inform(const std::string& text, Icon icon, const std::string& title) override;
    bool AskYesNo(const std::string& text, const std::string& title) override;
    void ShowScoreHistory() override;
    void PlayWave(const std::string& name) override;
    void After(int ms, Step step) override;
    // Each tick is a step of its own, logged like a pause, so that tests
    // see the shake's whole pace.
    void ShakeCup(int tickMs, Step done) override;
    void CancelPending() override;

    // --- driving the clock ---
    bool HasPending() const { return static_cast<bool>(pending_); }
    int PendingDelay() const { return pendingDelay_; }
    // A copy of the engine's step that is waiting (during a shake, the one
    // its last tick runs), to run it late as a slow timer might.
    Step PendingStep() const { return shakeDone_ ? shakeDone_ : pending_; }
    // Ticks of the running shake, 0 when none runs.
    int cupTicks() const { return cupTicks_; }
    // Advances the clock to the pending step (or tick) and runs it; false when none.
    bool RunNext();
    // Runs steps until none is pending or maxSteps have run; returns the count.
    std::size_t RunUntilIdle(std::size_t maxSteps = 1'000'000);
    std::int64_t Now() const { return now_; }

    // --- scripted answers ---
    // Answers of AskYesNo in order; once used up, `defaultAnswer` applies.
    std::deque<bool> answers;
    bool defaultAnswer = false;
    // Called at every AskYesNo before the script is read; may decide instead.
    std::function<bool(const std::string& text, const std::string& title)> onAsk;

    // --- what happened ---
    bool logging = true;
    struct Event {
        std::int64_t time;
        std::string what;
    };
    const std::vector<Event>& Events() const { return events_; }
    // The events' descriptions (without times) that start with any prefix.
    std::vector<std::string> Log(std::initializer_list<std::string_view> prefixes = {}) const;
    // "@time what" for every event, for whole-sequence comparisons.
    std::vector<std::string> Timeline(std::initializer_list<std::string_view> prefixes = {}) const;
    void ClearLog() { events_.clear(); }

    // --- current state (seats 1 to 4, as the Board numbers them) ---
    std::string text(Text element) const;
    std::string seatText(SeatText element, int seat) const;
    bool enabled(Button button) const { return enabled_[static_cast<int>(button)]; }
    int die(DieRow row, int slot) const { return dice_[static_cast<int>(row)][slot]; }
    const std::vector<std::string>& list(List list, int seat) const;
    bool seatVisible(int seat) const { return seatVisible_[static_cast<std::size_t>(seat)]; }
    int cupFrame() const { return cupFrame_; }
    struct Message {
        std::string text;
        std::string title;
        std::string kind;  // "information", "exclamation" or "question"
    };
    const std::vector<Message>& messages() const { return messages_; }
    int scoreHistoryShown() const { return scoreHistoryShown_; }
    std::size_t stepsRun() const { return stepsRun_; }

  private:
    // A seat outside 1..4 is a fault of the engine.
    static void CheckSeat(int seat);
    void Record(std::string what);
    static void CupTickOf(void* board, std::uint32_t);
    void CupTick();

    std::int64_t now_ = 0;
    Step pending_;
    int pendingDelay_ = 0;
    Step shakeDone_;
    int cupTicks_ = 0;
    int cupTickMs_ = kCupTickMs;
    std::size_t stepsRun_ = 0;

    std::vector<Event> events_;
    std::map<int, std::string> texts_;
    std::map<std::pair<int, int>, std::string> seatTexts_;
    std::array<bool, 2> enabled_{};
    std::array<std::array<int, 6>, 2> dice_{};
    std::map<std::pair<int, int>, std::vector<std::string>> lists_;
    std::array<bool, kSeats + 1> seatVisible_{true, true, true, true, true};
    int cupFrame_ = 1;
    std::vector<Message> messages_;
    int scoreHistoryShown_ = 0;
};

// One line of a timeline: "@time what".
std::string TimelineEntry(std::int64_t time, std::string_view what);

// The names the windows give the elements, for logs and messages; a seat's
// controls are numbered from 0 there (lblSOUKEI(0) is seat 1's), its name box
// from 1 (Text1).
std::string NameOf(Text element);
std::string NameOf(SeatText element, int seat);
std::string NameOf(Button button);

}  // namespace koroda::testing
