/*
 * Sorts board writes by their element: a match is forwarded to the SOTEN window, anything else
 * returns false untouched.
 */
#include "ScoreHistoryFeed.h"

#include "SOTEN.h"

namespace koroda {

bool ScoreHistoryFeed::SetText(Text element, const std::string& text) {
    if (element != Text::lblSOTEN) return false;
    m_window.SetTotals(QString::fromStdString(text));
    return true;
}

bool ScoreHistoryFeed::SetSeatText(SeatText element, int seat, const std::string& text) {
    if (element != SeatText::ColumnHead) return false;
    // lblNAME(0..3): seat 1 heads the first column.
    m_window.SetColumnHead(seat - 1, QString::fromStdString(text));
    // Seat 5 becomes index 4, which SetColumnHead ignores, yet the write still counts as taken.
    return true;
}

bool ScoreHistoryFeed::ClearList(List list) {
    if (list != List::List1) return false;
    m_window.ClearRoundLines();
    return true;
}

bool ScoreHistoryFeed::AppendToList(List list, const std::string& entry) {
    if (list != List::List1) return false;
    // The entry must be UTF-8, since fromStdString decodes it as such.
    m_window.AppendRoundLine(QString::fromStdString(entry));
    return true;
}

}  // namespace koroda
