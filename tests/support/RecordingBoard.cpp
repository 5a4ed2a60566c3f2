/*
 * Stands in for the game's board in tests: each call that would draw, speak or wait is stored as
 * state and, while logging is on, written as a line of text with the virtual time. Time moves only
 * in RunNext, which adds the delay of the one pending step and runs it; that step usually
 * schedules the next, so a whole game plays without waiting. Tests read the result either as the
 * latest texts and lists or as the ordered log.
 */
#include "RecordingBoard.h"

#include <stdexcept>

namespace koroda::testing {

std::string NameOf(Text element) {
    switch (element) {
        case Text::lblKAISEN:
            return "lblKAISEN";
        case Text::lblJUNBAN:
            return "lblJUNBAN";
        case Text::lblMESSAGE1:
            return "lblMESSAGE1";
        case Text::lblMESSAGE2:
            return "lblMESSAGE2";
        case Text::lblMESSAGE3:
            return "lblMESSAGE3";
        case Text::lblSYOUKEI:
            return "lblSYOUKEI";
        case Text::lblSOTEN:
            return "lblSOTEN";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

std::string NameOf(SeatText element, int seat) {
    switch (element) {
        case SeatText::Name:
            return "Text" + std::to_string(seat);
        case SeatText::Total:
            // Seats count from 1 but these control indexes count from 0, so seat 1 gives
            // lblSOUKEI(0), while the name above keeps the seat number as it is.
            return "lblSOUKEI(" + std::to_string(seat - 1) + ")";
        case SeatText::ColumnHead:
            return "lblNAME(" + std::to_string(seat - 1) + ")";
    }
    return "?";
}

std::string NameOf(Button button) {
    return button == Button::cmdSAIFURU ? "cmdSAIFURU" : "cmdYAMETORI";
}

namespace {
std::string ListName(List list, int seat) {
    return list == List::List1 ? "List1" : "lstTOKTEN(" + std::to_string(seat - 1) + ")";
}
std::string RowName(DieRow row, int slot) {
    return (row == DieRow::picSAI ? "picSAI(" : "picTORI(") + std::to_string(slot) + ")";
}
bool Matches(const std::string& what, std::initializer_list<std::string_view> prefixes) {
    // No prefixes means no filter, so a plain Log() returns every event.
    if (prefixes.size() == 0) return true;
    for (std::string_view p : prefixes) {
        if (std::string_view(what).substr(0, p.size()) == p) return true;
    }
    return false;
}
}  // namespace

void RecordingBoard::CheckSeat(int seat) {
    // Callers check before they store anything, so a bad seat throws and leaves neither state nor
    // an event behind.
    if (seat < 1 || seat > kSeats) throw std::out_of_range("seat " + std::to_string(seat));
}

void RecordingBoard::Record(std::string what) {
    // With logging off only the event is dropped; the setters have already updated their state,
    // which stays readable.
    if (logging) events_.push_back({now_, std::move(what)});
}

void RecordingBoard::SetText(Text element, const std::string& text) {
    texts_[static_cast<int>(element)] = text;
    Record(NameOf(element) + "=" + text);
}

void RecordingBoard::SetSeatText(SeatText element, int seat, const std::string& text) {
    CheckSeat(seat);
    seatTexts_[{static_cast<int>(element), seat}] = text;
    Record(NameOf(element, seat) + "=" + text);
}

void RecordingBoard::SetEnabled(Button button, bool enabled) {
    enabled_[static_cast<int>(button)] = enabled;
    Record(NameOf(button) + (enabled ? "=on" : "=off"));
}

void RecordingBoard::ShowDie(DieRow row, int slot, int face) {
    if (slot < 0 || slot > 5) throw std::out_of_range("die slot " + std::to_string(slot));
    dice_[static_cast<int>(row)][slot] = face;
    Record(RowName(row, slot) + "=" +
           (face == kNoFace ? std::string("empty") : std::to_string(face)));
}

void RecordingBoard::ShowSeat(int seat, bool visible) {
    CheckSeat(seat);
    seatVisible_[static_cast<std::size_t>(seat)] = visible;
    Record("seat(" + std::to_string(seat) + (visible ? ")=shown" : ")=hidden"));
}

void RecordingBoard::ClearList(List list, int seat) {
    if (list == List::lstTOKTEN) CheckSeat(seat);
    // The seat is part of the key for List1 too, though its logged name leaves the seat out, so a
    // reader must pass the same seat as the writer.
    lists_[{static_cast<int>(list), seat}].clear();
    Record(ListName(list, seat) + " cleared");
}

void RecordingBoard::AppendToList(List list, int seat, const std::string& entry) {
    if (list == List::lstTOKTEN) CheckSeat(seat);
    lists_[{static_cast<int>(list), seat}].push_back(entry);
    Record(ListName(list, seat) + "+=" + entry);
}

void RecordingBoard::ShowCupFrame(int frame) {
    cupFrame_ = frame;
    Record("picCUP0=" + std::to_string(frame));
}

void RecordingBoard::Inform(const std::string& text, Icon icon, const std::string& title) {
    const std::string kind = icon == Icon::Information ? "information" : "exclamation";
    messages_.push_back({text, title, kind});
    Record("Inform[" + title + "," + kind + "] " + text);
}

bool RecordingBoard::AskYesNo(const std::string& text, const std::string& title) {
    messages_.push_back({text, title, "question"});
    // The callback comes first, then the queued answers in order, then the default; while onAsk is
    // set the queue is not used up.
    bool answer = defaultAnswer;
    if (onAsk) {
        answer = onAsk(text, title);
    } else if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    Record("AskYesNo[" + title + "] " + text + (answer ? " -> Yes" : " -> No"));
    return answer;
}

void RecordingBoard::ShowScoreHistory() {
    ++scoreHistoryShown_;
    Record("SOTEN shown");
}

void RecordingBoard::PlayWave(const std::string& name) {
    Record("sound " + name);
}

// There is a single slot: a new step replaces one still waiting, and any shake under way loses its
// final step.
void RecordingBoard::After(int ms, Step step) {
    pending_ = step;
    pendingDelay_ = ms;
    shakeDone_ = {};
    Record("pause " + std::to_string(ms));
}

void RecordingBoard::ShakeCup(int tickMs, Step done) {
    cupTickMs_ = tickMs;
    After(tickMs, {&RecordingBoard::CupTickOf, this, 0});
    // Must follow After, which clears shakeDone_.
    shakeDone_ = done;
    cupTicks_ = 0;
}

void RecordingBoard::CupTickOf(void* board, std::uint32_t) {
    static_cast<RecordingBoard*>(board)->CupTick();
}

// Each tick is a pending step of its own, so the final step runs kCupTicks * tickMs after
// ShakeCup, in the same RunNext as the last frame.
void RecordingBoard::CupTick() {
    ++cupTicks_;
    ShowCupFrame(CupFrameAtTick(cupTicks_));
    if (cupTicks_ < kCupTicks) {
        // Saved across After, which would otherwise wipe it.
        const Step done = shakeDone_;
        After(cupTickMs_, {&RecordingBoard::CupTickOf, this, 0});
        shakeDone_ = done;
        return;
    }
    cupTicks_ = 0;
    const Step done = shakeDone_;
    // Cleared before the call, because the final step may itself start a pause or another shake,
    // whose state must not be overwritten afterwards.
    shakeDone_ = {};
    done();
}

void RecordingBoard::CancelPending() {
    pending_ = {};
    shakeDone_ = {};
    cupTicks_ = 0;
}

bool RecordingBoard::RunNext() {
    if (!pending_) return false;
    const Step step = pending_;
    // The slot is emptied first so that the step can schedule its successor, and time moves before
    // it runs so that its events carry the new time: at 400 with a pause of 250, they are stamped
    // 650.
    pending_ = {};
    now_ += pendingDelay_;
    ++stepsRun_;
    step();
    return true;
}

// The limit stops a chain that keeps scheduling itself; a result equal to maxSteps may mean that a
// step is still waiting.
std::size_t RecordingBoard::RunUntilIdle(std::size_t maxSteps) {
    std::size_t run = 0;
    while (run < maxSteps && RunNext()) ++run;
    return run;
}

std::vector<std::string> RecordingBoard::Log(
    std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        if (Matches(e.what, prefixes)) out.push_back(e.what);
    }
    return out;
}

std::vector<std::string> RecordingBoard::Timeline(
    std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        if (Matches(e.what, prefixes)) out.push_back(TimelineEntry(e.time, e.what));
    }
    return out;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
std::string TimelineEntry(std::int64_t time, std::string_view what) {
    std::string entry = "@";
    entry += std::to_string(time);
    entry += ' ';
    entry += what;
    return entry;
}

std::string RecordingBoard::text(Text element) const {
    auto it = texts_.find(static_cast<int>(element));
    // A text never set reads the same as one set to empty.
    return it == texts_.end() ? std::string() : it->second;
}

std::string RecordingBoard::seatText(SeatText element, int seat) const {
    auto it = seatTexts_.find({static_cast<int>(element), seat});
    return it == seatTexts_.end() ? std::string() : it->second;
}

const std::vector<std::string>& RecordingBoard::list(List list, int seat) const {
    // Static, so that the reference returned for a list never touched stays valid.
    static const std::vector<std::string> kEmpty;
    auto it = lists_.find({static_cast<int>(list), seat});
    return it == lists_.end() ? kEmpty : it->second;
}

}  // namespace koroda::testing
