#pragma once
// Which of the engine's board writes belong to the score history window, and
// what they become there. The main window passes every write through it
// first; the window is written whether it is showing or not.

#include <string>

#include "Board.h"

namespace koroda {

class SOTEN;

class ScoreHistoryFeed {
  public:
    explicit ScoreHistoryFeed(SOTEN& window) : m_window(window) {}

    // Each passes the write on when it is the window's, and says whether it was.
    bool SetText(Text element, const std::string& text);
    bool SetSeatText(SeatText element, int seat, const std::string& text);
    bool ClearList(List list);
    bool AppendToList(List list, const std::string& entry);

  private:
    SOTEN& m_window;
};

}  // namespace koroda
