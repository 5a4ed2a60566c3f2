#pragma once
// The board the engine plays on: the named display elements of the game
// table and of the score history window, and the few operations that talk
// to the player or take time. The engine never blocks: a pause is a request
// to run the next step later, and the board runs it.

#include <functional>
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

// Text elements that exist once per seat; the index is seat - 1.
enum class SeatText {
    Name,        // Text1..Text4, the name boxes
    Total,       // lblSOUKEI(0..3), the game totals
    ColumnHead,  // lblNAME(0..3) of the score history window
};

enum class Button { cmdSAIFURU, cmdYAMETORI };

// The two rows of die slots: the latest throw and the tray of taken dice.
enum class DieRow { picSAI, picTORI };

enum class List {
    lstTOKTEN,  // a seat's round history; the index is seat - 1
    List1,      // the round lines of the score history window; index 0
};

enum class Icon { Information, Exclamation };

// A die slot showing no die.
inline constexpr int kNoFace = 0;

class Board {
public:
    virtual ~Board() = default;

    virtual void SetText(Text element, const std::string& text) = 0;
    virtual void SetSeatText(SeatText element, int index, const std::string& text) = 0;
    virtual void SetEnabled(Button button, bool enabled) = 0;
    // face is 1..6, or kNoFace to empty the slot (slot 0..5).
    virtual void ShowDie(DieRow row, int slot, int face) = 0;
    // The one thing the engine reads back: whether a thrown-dice slot is empty.
    virtual bool IsDieSlotEmpty(int slot) const = 0;
    // The name box, history list and total of a seat (index seat - 1).
    virtual void ShowSeat(int index, bool visible) = 0;
    virtual void ClearList(List list, int index) = 0;
    // The appended entry becomes the selected, visible one.
    virtual void AppendToList(List list, int index, const std::string& entry) = 0;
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
    // never from inside this call. At most one step is pending: a new request
    // replaces the one waiting.
    virtual void After(int ms, std::function<void()> step) = 0;
    // Drops the pending step, if any.
    virtual void CancelPending() = 0;
};

}  // namespace koroda
