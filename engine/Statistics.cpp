/*
 * Adds up finished turns and settled rounds in a table that the recorder shares with its owner,
 * keyed by player name rather than by seat. Turn ends arrive one by one with their amount, while a
 * settlement is read from the live game state at the moment it is announced. The means are worked
 * out on demand from the stored sums.
 */
#include "Statistics.h"

#include <algorithm>
#include <set>

namespace koroda {

std::optional<double> NameStatistics::PointsPerBank() const {
    if (banks == 0) return std::nullopt;
    return static_cast<double>(bankedPoints) / static_cast<double>(banks);
}

std::optional<double> NameStatistics::PointsPerTurn() const {
    if (turns == 0) return std::nullopt;
    return static_cast<double>(turnPoints) / static_cast<double>(turns);
}

void StatisticsRecorder::TurnEnded(int seat, TurnEnd how, std::int32_t amount) {
    if (seat < 1 || seat > kSeats) return;
    // Looking up a name that is not in the table yet creates its entry with all counters at 0.
    NameStatistics& n = table_[settings_.PlayerName[static_cast<std::size_t>(seat)]];
    n.turns += 1;
    n.turnPoints += amount;
    switch (how) {
        case TurnEnd::Banked:
            n.banks += 1;
            n.bankedPoints += amount;
            // With no best yet, the amount is compared with itself and becomes the first best.
            n.bestTurn = std::max<std::int64_t>(n.bestTurn.value_or(amount), amount);
            break;
        case TurnEnd::Poka:
            n.pokas += 1;
            break;
        case TurnEnd::OnePoka:
            n.onePokas += 1;
            break;
        case TurnEnd::CheatPenalty:
            n.cheatPenalties += 1;
            break;
    }
}

void StatisticsRecorder::RoundSettled() {
    const int count = std::clamp<int>(settings_.PlayerCount, 0, kSeats);
    // Two seats of the same name are one player: its round and game count
    // once, its points and best round from either seat.
    std::set<std::string> counted;
    // After a reset in round 3, RoundNo is no longer 1 but the cleared flag still lets that
    // round's settlement count the game.
    const bool countGame = state_.RoundNo == 1 || !gameCounted_;
    gameCounted_ = true;
    roundCountedGame_ = countGame;
    for (std::size_t seat = 1; seat <= static_cast<std::size_t>(count); ++seat) {
        const std::string& name = settings_.PlayerName[seat];
        NameStatistics& n = table_[name];
        if (counted.insert(name).second) {
            n.rounds += 1;
            if (countGame) n.games += 1;
        }
        if (static_cast<int>(seat) == state_.RoundLeader) n.roundsWon += 1;
        n.settlementPoints += state_.RoundPoints[seat];
        const std::int64_t score = state_.RoundScore[seat];
        n.bestRound = std::max<std::int64_t>(n.bestRound.value_or(score), score);
    }
    // Called last so that the callback finds every seat's figures already added; it may be left
    // unset.
    if (roundRecorded) roundRecorded();
}

}  // namespace koroda
