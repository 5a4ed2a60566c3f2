#pragma once
// Statistics that outlast a run: for every name that has sat at the table,
// person or computer, what its games, rounds and turns came to. The recorder
// hears the game's events and counts; the file and the window live above.
//
// What each counter means:
// - games: games in which the name sat when their first round was settled
//   (a game abandoned before any round ends is not counted); after a reset,
//   the game in progress counts again once its next round is settled;
// - rounds: settled rounds in which the name sat;
// - roundsWon: settled rounds whose winner (RoundLeader, the seat the
//   continue prompt names, which always holds the highest round points)
//   bore the name;
// - turns: turns the name played to their end (a bank, a Poka, a OnePoka or
//   the cheat penalty); a turn cut off by a new game is not a turn;
// - banks, pokas, onePokas, cheatPenalties: turns that ended that way;
// - bankedPoints: the sum of the amounts banked;
// - turnPoints: the sum of what every turn changed the round score by: the
//   amount banked, 0 for a Poka, -1000 for a OnePoka, and for the cheat
//   penalty the round score lost;
// - bestTurn: the largest amount banked in one turn;
// - bestRound: the highest round score held when a round was settled;
// - settlementPoints: the sum of the round points of every settled round.
// Means: points per banked turn = bankedPoints / banks, points per turn =
// turnPoints / turns.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "GameEvents.h"
#include "GameState.h"
#include "Settings.h"

namespace koroda {

struct NameStatistics {
    std::int64_t games = 0;
    std::int64_t rounds = 0;
    std::int64_t roundsWon = 0;
    std::int64_t turns = 0;
    std::int64_t banks = 0;
    std::int64_t pokas = 0;
    std::int64_t onePokas = 0;
    std::int64_t cheatPenalties = 0;
    std::int64_t bankedPoints = 0;
    std::int64_t turnPoints = 0;
    std::optional<std::int64_t> bestTurn;
    std::optional<std::int64_t> bestRound;
    std::int64_t settlementPoints = 0;

    // Nothing when there is nothing to divide by.
    std::optional<double> PointsPerBank() const;
    std::optional<double> PointsPerTurn() const;

    bool operator==(const NameStatistics&) const = default;
};

// By name, as the settings give it.
using StatisticsTable = std::map<std::string, NameStatistics>;

class StatisticsRecorder : public GameEvents {
  public:
    StatisticsRecorder(StatisticsTable& table, const GameState& state, const Settings& settings)
        : table_(table), state_(state), settings_(settings) {}

    // Called once a settled round is counted, before the continue prompt:
    // the moment to keep the table.
    std::function<void()> roundRecorded;

    void TurnEnded(int seat, TurnEnd how, std::int32_t amount) override;
    void RoundSettled() override;
    // The statistics have been reset since this recorder counted the game in
    // progress: that count is gone with them.
    void TableReset() { gameCounted_ = false; }
    // Whether the round last settled counted the game in progress.
    bool RoundCountedGame() const { return roundCountedGame_; }

  private:
    StatisticsTable& table_;
    const GameState& state_;
    const Settings& settings_;
    // Whether the game in progress is counted in what the table adds up to.
    bool gameCounted_ = false;
    bool roundCountedGame_ = false;
};

}  // namespace koroda
