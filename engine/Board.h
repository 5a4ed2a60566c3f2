#pragma once
// The board the engine plays on: the named display elements of the game
// table and of the score history window, and the few operations that talk
// to the player or take time. The engine never blocks: a pause is a request
// to run the next step later, and the board runs it.

#include <array>
#include <cstdint>
#include <string>

namespace koroda {

// Text elements, by the names the windows give them.
enum class Text {
    lblKAISEN,    // the round caption
    lblJUNBAN,    // the order of play
    lblMESSAGE1,  // whose turn it is
    lblMESSAGE2,  // what to do next
    lblMESSAGE3,  // the result of the latest throw
    lblSYOUKEI,   // the turn subtotal
    lblSOTEN,     // the totals line of the score history window
};

// Text elements that exist once per seat.
enum class SeatText {
    Name,        // Text1..Text4, the name boxes
    Total,       // lblSOUKEI(0..3), the game totals
    ColumnHead,  // lblNAME(0..3) of the score history window
};

enum class Button { cmdSAIFURU, cmdYAMETORI };

// The two rows of die slots: the latest throw and the tray of taken dice.
enum class DieRow { picSAI, picTORI };

enum class List {
    lstTOKTEN,  // a seat's round history
    List1,      // the round lines of the score history window, of no seat (0)
};

enum class Icon { Information, Exclamation };

// A die slot showing no die.
inline constexpr int kNoFace = 0;

// The cup shake: twelve ticks 100 ms apart at the rules' pace, each showing a
// frame on picCUP0.
inline constexpr int kCupTicks = 12;
inline constexpr int kCupTickMs = 100;

// The frame of tick 1..12: 2, 1, 3, 1 three times over, so the cup ends upright.
constexpr int CupFrameAtTick(int tick) {
    constexpr int kByTickMod4[4] = {1, 2, 1, 3};
    return kByTickMod4[tick % 4];
}

// What a board runs once a pause or the shake is over: a plain function, its
// target and the game's generation at the time of asking. It is copied by
// value and allocates nothing, since a table of computer seats asks for
// millions of them a second.
struct Step {
    using Function = void (*)(void* target, std::uint32_t generation);
    Function function = nullptr;
    void* target = nullptr;
    std::uint32_t generation = 0;

    explicit operator bool() const { return function != nullptr; }
    void operator()() const { function(target, generation); }
};

// A board shows the game: headless play needs none (HeadlessTable).
//
// Seats are numbered 1 to 4 here as everywhere else in the engine; the board
// finds the controls of seat s at index s - 1 of its control arrays. Die
// slots keep the numbering of their control arrays, picSAI(0..5) and
// picTORI(0..5): the die at position p (1 to 6) lies in slot p - 1.
class Board {
  public:
    virtual ~Board() = default;

    virtual void SetText(Text element, const std::string& text) = 0;
    virtual void SetSeatText(SeatText element, int seat, const std::string& text) = 0;
    virtual void SetEnabled(Button button, bool enabled) = 0;
    // face is 1..6, or kNoFace to empty the slot.
    virtual void ShowDie(DieRow row, int slot, int face) = 0;
    // A whole row at once, slot i taking faces[i]: the same as ShowDie for
    // each slot in turn, which a board may do in one go.
    virtual void ShowDice(DieRow row, const std::array<int, 6>& faces) {
        for (int slot = 0; slot < 6; ++slot)
            ShowDie(row, slot, faces[static_cast<std::size_t>(slot)]);
    }
    // The one thing the engine reads back: whether a thrown-dice slot is empty.
    virtual bool IsDieSlotEmpty(int slot) const = 0;
    // The name box, history list and total of a seat.
    virtual void ShowSeat(int seat, bool visible) = 0;
    virtual void ClearList(List list, int seat) = 0;
    // The appended entry becomes the selected, visible one.
    virtual void AppendToList(List list, int seat, const std::string& entry) = 0;
    // picCUP0 takes the picture of cup frame 1, 2 or 3.
    virtual void ShowCupFrame(int frame) = 0;

    // Modal message boxes; they return once answered.
    virtual void Inform(const std::string& text, Icon icon, const std::string& title) = 0;
    virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;
    // Shows the score history window modally; returns once it is closed.
    virtual void ShowScoreHistory() = 0;

    // Starts a sound by its bare file name; the next sound cuts it off.
    virtual void PlayWave(const std::string& name) = 0;

    // Runs step once ms milliseconds have passed, from the board's own loop,
    // never from inside this call. The engine has already decided the pause,
    // the computers' pace included: the board waits exactly ms. At most one
    // step is pending: a new request replaces the one waiting.
    virtual void After(int ms, Step step) = 0;
    // Shakes the cup, kCupTicks ticks of tickMs each (kCupTickMs, or less at
    // the computers' pace) showing CupFrameAtTick, and runs done right after
    // the last one. The shake is the pending step meanwhile: After replaces
    // it, CancelPending drops it with done, and the next shake starts again
    // from its first tick.
    virtual void ShakeCup(int tickMs, Step done) = 0;
    // Drops the pending step or shake, if any.
    virtual void CancelPending() = 0;
};

}  // namespace koroda
