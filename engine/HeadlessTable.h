#pragma once
// Headless play: a game on a table that shows nothing, plays nothing and
// waits for nothing. The game keeps its pending step and the thrown dice
// itself, and Run() plays the chain in one loop, so a table of computer seats
// plays as fast as the engine can and the stack stays flat however many
// rounds it plays. This loop is the only one that plays a headless game;
// the other way to play is a Board that shows, whose own loop runs the steps
// the game asks it to run. What happens at the table is heard through the
// game's listeners.

#include <cstdint>
#include <functional>
#include <string>

#include "Board.h"
#include "Game.h"
#include "Random.h"

namespace koroda {

class HeadlessTable {
  public:
    HeadlessTable(Settings& settings, Random& random)
        : game_(Game::Headless{}, quiet_, settings, random) {}
    HeadlessTable(const HeadlessTable&) = delete;
    HeadlessTable& operator=(const HeadlessTable&) = delete;

    koroda::Game& Game() { return game_; }
    const koroda::Game& Game() const { return game_; }

    // Answers the continue prompt; without it every prompt is answered No.
    std::function<bool()> onAsk;
    // Called at every message box, which comes with empty texts.
    std::function<void(Icon icon)> onInform;
    // Only reached when the settings have sound on.
    std::function<void(const std::string& name)> onWave;

    // Runs the pending step, if any; false when none was left.
    bool Step() { return game_.RunNextStep(); }
    // Runs the chain until it stops (for a person's input, or at a continue
    // prompt answered No), calling afterStep after every step; afterStep
    // returning false stops the loop there. Returns how many steps ran.
    template <typename AfterStep>
    std::uint64_t Run(AfterStep&& afterStep) {
        std::uint64_t steps = 0;
        while (game_.RunNextStep()) {
            ++steps;
            if (!afterStep()) break;
        }
        return steps;
    }
    std::uint64_t Run() {
        return Run([] { return true; });
    }
    // How long the steps run so far would have taken at the table, in ms.
    std::int64_t TableTime() const { return game_.TableTime(); }
    // The face a board that shows would hold in thrown-dice slot 0..5,
    // kNoFace for an empty slot.
    int ThrownFace(int slot) const {
        if (slot < 0 || slot > 5 || (game_.emptySlots_ >> slot) & 1) return kNoFace;
        return FaceOf(game_.State().DieValue[static_cast<std::size_t>(slot + 1)]);
    }

  private:
    // What the game still tells a table that shows nothing: its message
    // boxes, prompts and sounds. Nothing else of it is ever called.
    class Quiet final : public Board {
      public:
        explicit Quiet(HeadlessTable& table) : table_(table) {}
        void SetText(Text, const std::string&) override {}
        void SetSeatText(SeatText, int, const std::string&) override {}
        void SetEnabled(Button, bool) override {}
        void ShowDie(DieRow, int, int) override {}
        bool IsDieSlotEmpty(int) const override { return true; }
        void ShowSeat(int, bool) override {}
        void ClearList(List, int) override {}
        void AppendToList(List, int, const std::string&) override {}
        void ShowCupFrame(int) override {}
        void Inform(const std::string&, Icon icon, const std::string&) override {
            if (table_.onInform) table_.onInform(icon);
        }
        bool AskYesNo(const std::string&, const std::string&) override {
            return table_.onAsk ? table_.onAsk() : false;
        }
        void ShowScoreHistory() override {}
        void PlayWave(const std::string& name) override {
            if (table_.onWave) table_.onWave(name);
        }
        void After(int, koroda::Step) override {}
        void ShakeCup(int, koroda::Step) override {}
        void CancelPending() override {}

      private:
        HeadlessTable& table_;
    };

    // The game first, where its hot state starts the object; the quiet
    // board is only bound to here, not called, until play begins.
    alignas(64) koroda::Game game_;
    Quiet quiet_{*this};
};

}  // namespace koroda
